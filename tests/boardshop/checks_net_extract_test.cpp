// Netlist extraction's net building blocks on a negative-plane fixture: a
// plane area without owner, thermal pads (loose and of a net), a via of a
// net without a flash on the plane, and a round clearance pad that keeps
// the plane away; which vias and pins reach the plane under the shared
// layer rule (an MCM set, a mirrored blind pin), and a flash narrower than
// the drill, which keeps the plane.
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

// Builds small boards around one negative plane layer and checks which nets end up owning the
// areas on it. The fixture readies the layers and two apertures; its helpers place pads, vias and
// parts along the x axis, in mils, with areas around them. Four of the tests then run
// net_plane_assign and read the outcome from the objects' net pointers and from owned_areas.
// Assignment can merge nets, so a NetRec pointer taken before it may have left the list. Padstacks
// and footprints stay with the fixture because the placed objects go on pointing at them.
constexpr std::int32_t kNxTestMil = 12700;
constexpr int kNxTestRound = 10;    // 30 mil round: isolates
constexpr int kNxTestThermal = 11;  // 40/30 mil thermal: keeps the plane

class ChkNetExtract : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* plane = nullptr;
    // Padstacks to free in TearDown. A test that calls pst_new itself must add its padstack here,
    // as the blind pin test does.
    std::vector<Padstack*> stacks;
    ListHead drill_tables{};
    NcToolTable* drills = nullptr;
    // What padstack table 0 held before the first drill() call; it has a meaning only while drills
    // is set.
    NcToolTable* saved_tools = nullptr;
    std::deque<FootprintDef> footprints;  // the parts refer to theirs

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->command->macro_running = 1;
        top = lyr_find(state->current_list, 0);
        top->type = 0;
        plane = lyr_find(state->current_list, 1);
        plane->type = 2;
        plane->negative = 1;
        // Both apertures must land on the asked index, since pads and padstacks refer to them by
        // number. A fatal failure here keeps the test body from running, though TearDown still
        // runs.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kNxTestRound, 1, 30 * kNxTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kNxTestRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kNxTestThermal, 5, 40 * kNxTestMil, 30 * kNxTestMil,
                                            0.0, nullptr, nullptr),
                  kNxTestThermal);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        // Nets go before the padstacks, because the vias in them hold pointers to the padstacks
        // freed next.
        net_remove_all(state, net_list(state), 1);
        for (Padstack* ps : stacks)
            pst_free(ps);
        // Table 0 gets its own tools back before the test's table is freed, so it never points at
        // freed tools. Tests without a drill() call skip this.
        if (drills) {
            state->padstack_tables[0]->tools = saved_tools;
            nc_tbl_free(&drills);
        }
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    static Box box(int x0, int y0, int x1, int y1)
    {
        // The larger y goes second and the smaller last: box(0, 0, 10, 20) becomes {0, 20, 10, 0}
        // times 12700.
        return Box{x0 * kNxTestMil, y1 * kNxTestMil, x1 * kNxTestMil, y0 * kNxTestMil};
    }
    Item* area(NetRec* owner, const Box& b)
    {
        // The list and the owner passed below must agree: an owned area goes into its net's items,
        // a free one into the design's list. The pad and via helpers follow the same rule.
        DrawAttr attr{plane, -1, 1, 0};
        ListHead* list = owner ? net_items(owner) : dsn_item_list(state);
        return itm_add_poly(state, list, vtx_list_from_box(&b), &attr, 1, 2, owner, 1);
    }
    PadNode* pad(NetRec* net, int x_mil, int index)
    {
        return pad_create(state, net ? net_pads(net) : dsn_pad_list(state), x_mil * kNxTestMil, 0, plane, index,
                          net, 1);
    }
    Via* via(NetRec* net, int x_mil)
    {
        // Each via gets a padstack of its own, so a flash or tool added later changes that via
        // alone. It starts with a flash on top only and therefore none on the plane.
        Padstack* ps = pst_new();
        ps->layer_set = -1;
        pst_set_layer_dcode(ps, top, kNxTestRound);
        stacks.push_back(ps);
        return via_create(state, net ? net_vias(net) : dsn_via_list(state), x_mil * kNxTestMil, 0, ps, net);
    }
    // the via's padstack drilled with a tool of the given size
    void drill(Via* v, int mil)
    {
        if (!drills) {
            // The table is made once, on the first call, and put in place of the one in use; later
            // calls add tools to it.
            drills = nc_tbl_add(state, &drill_tables, 1, 3, "Drills");
            saved_tools = state->padstack_tables[0]->tools;
            state->padstack_tables[0]->tools = drills;
        }
        NcTool* t = nc_tool_new();
        // Tools are numbered from 1 by taking the count before the append, and the padstack finds
        // its tool by that reference.
        t->reference = t->number = drills->tools.count + 1;
        t->type = 3;
        nc_tool_set_size(t, mil * kNxTestMil);
        nc_tool_append(drills, t);
        v->padstack->drill_tool = t->reference;
    }
    Component* part(Padstack* ps, int x_mil, int mirror)
    {
        // A deque keeps references to its elements valid while it grows at the end, so earlier
        // parts keep a good footprint when another is added.
        FootprintDef& footprint = footprints.emplace_back();
        std::snprintf(footprint.name, sizeof footprint.name, "P%d", x_mil);
        ListHead pins{};
        pin_create(state, &pins, ps, 0, 0, 2, -1, 0, "1");
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, x_mil * kNxTestMil, 0, 0.0,
                                  mirror, &pins, nullptr);
        // The local pins served only as the pattern for cmp_create. Tests read the part's pins
        // through first_pin, not from this list. The loop ends because pin_delete unlinks the
        // first pin each time.
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        return c;
    }
    static CompPin* first_pin(Component* c) { return static_cast<CompPin*>(cmp_pins(c)->first); }
    std::string names()
    {
        // Names come in list order, each closed by a semicolon, so one comparison checks the
        // order, the names and that no further net exists.
        std::string out;
        for (NetRec* n = net_first(state); n; n = net_next(n))
            out += std::string(n->name) + ";";
        return out;
    }
    int owned_areas(NetRec* net)
    {
        // Counts entries in the plane's index, not in the net's item list. With a null net it
        // counts the areas that have no owner.
        int n = 0;
        for (LayerIndexNode* node = itm_index_first(lyr_item_index(plane)); node; node = itm_index_next(node))
            n += node->owner == net;
        return n;
    }
};

TEST_F(ChkNetExtract, PlaneAreaJoinsWhatItHolds)
{
    NetRec* vcc = net_create(state, net_list(state), "VCC");
    NetRec* sig = net_create(state, net_list(state), "SIG");
    Item* a = area(nullptr, box(-100, -100, 100, 100));
    // The area spans -100 to 100 mil, so the objects at -50, 0, 20 and 50 lie within it and the
    // pad at 500 does not.
    PadNode* loose = pad(nullptr, -50, kNxTestThermal);
    PadNode* of_vcc = pad(vcc, 50, kNxTestThermal);
    PadNode* clearance = pad(nullptr, 0, kNxTestRound);
    Via* v = via(sig, 20);
    PadNode* outside = pad(nullptr, 500, kNxTestThermal);

    EXPECT_EQ(net_plane_assign(state, plane, 1, 0), kNetExtractDone);
    // the area took $Net0, VCC merged into it, then it merged into SIG
    EXPECT_EQ(names(), "SIG;");
    EXPECT_EQ(loose->net, sig);
    EXPECT_EQ(of_vcc->net, sig);
    EXPECT_EQ(v->net, sig);
    EXPECT_EQ(clearance->net, nullptr) << "a round flash isolates the pad";
    EXPECT_EQ(outside->net, nullptr);
    EXPECT_EQ(owned_areas(sig), 1);
    // The very same item has moved from the design's list into the net's; it was not replaced by a
    // copy.
    EXPECT_EQ(net_items(sig)->first, a);
    EXPECT_EQ(net_pads(sig)->count, 2);
}

// MCM set {top, insulator, plane}: a via reaches the plane only through an
// opening on the insulator, so a via flashed on top alone stays off it
TEST_F(ChkNetExtract, McmViaReachesThePlaneOnlyThroughTheInsulator)
{
    LayerRec* insulator = lyr_find(state->current_list, 2);
    lyr_put_type(insulator, 18);
    LayerSet* mcm = lyr_set_get(dsn_layer_sets(state), 1);
    ASSERT_NE(mcm, nullptr);
    lyr_set_put_type(mcm, 0);
    lyr_set_put_member(mcm, 1, top);
    lyr_set_put_member(mcm, 2, insulator);
    lyr_set_put_member(mcm, 3, plane);
    NetRec* sig = net_create(state, net_list(state), "SIG");
    NetRec* gnd = net_create(state, net_list(state), "GND");
    area(nullptr, box(-100, -100, 100, 100));
    Via* top_only = via(sig, -20);
    Via* through = via(gnd, 20);
    // The flash on the insulator is the only difference in how the two padstacks are built, so it
    // alone decides the results below.
    pst_set_layer_dcode(through->padstack, insulator, kNxTestRound);

    EXPECT_EQ(pst_reaches_layer(state, top_only->padstack, plane), 0);
    EXPECT_EQ(net_plane_joins(state, top_only->padstack, plane), 0);
    EXPECT_EQ(net_plane_joins(state, through->padstack, plane), 1);
    EXPECT_EQ(net_plane_assign(state, plane, 1, 0), kNetExtractDone);
    EXPECT_EQ(top_only->net, sig);
    EXPECT_EQ(owned_areas(sig), 0);
    // The net is read from the via rather than compared with gnd, since merging may drop the net a
    // via began with, as happens to VCC in the first test.
    EXPECT_EQ(owned_areas(through->net), 1);
    EXPECT_NE(through->net, sig);
}

// a pin blind from top to the plane: on a mirrored part it is drilled from
// the bottom and its span is the bottom one, which misses the plane
TEST_F(ChkNetExtract, MirroredBlindPinTakesTheSpanOfItsSide)
{
    LayerRec* inner = lyr_find(state->current_list, 2);
    LayerRec* bottom = lyr_find(state->current_list, 3);
    lyr_put_type(inner, 1);
    lyr_put_type(bottom, 3);
    // The partner links tie top and bottom in both directions, giving the mirrored part an
    // opposite side. They are cleared again at the end of the test.
    top->partner = bottom;
    bottom->partner = top;
    LayerSetList* sets = dsn_layer_sets(state);
    LayerSet* upper = lyr_set_get(sets, 2);
    LayerSet* lower = lyr_set_get(sets, 3);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    lyr_set_put_type(upper, 1);
    lyr_set_put_member(upper, 1, top);
    lyr_set_put_member(upper, 2, plane);
    lyr_set_put_type(lower, 1);
    lyr_set_put_member(lower, 1, inner);
    lyr_set_put_member(lower, 2, bottom);
    Padstack* blind = pst_new();
    stacks.push_back(blind);
    // Set 2 is {top, plane}. The upright pin uses it as it stands, while the mirrored one takes
    // set 3, {inner, bottom}.
    blind->layer_set = 2;
    pst_set_layer_dcode(blind, top, kNxTestRound);
    area(nullptr, box(-100, -100, 100, 100));
    Component* upright = part(blind, -50, 0);
    Component* mirrored = part(blind, 50, 1);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(mirrored, nullptr);

    EXPECT_EQ(net_plane_assign(state, plane, 1, 0), kNetExtractDone);
    // Null must be ruled out first, because owned_areas(nullptr) would count the free areas
    // instead of failing.
    ASSERT_NE(first_pin(upright)->net, nullptr);
    EXPECT_EQ(owned_areas(first_pin(upright)->net), 1);
    EXPECT_EQ(first_pin(mirrored)->net, nullptr);
    top->partner = bottom->partner = nullptr;
}

// a round flash on the plane narrower than the drill is drilled away and
// keeps the plane; one at least as wide as the drill isolates
TEST_F(ChkNetExtract, PlaneFlashNarrowerThanTheDrillJoinsThePlane)
{
    NetRec* narrow_net = net_create(state, net_list(state), "NARROW");
    NetRec* wide_net = net_create(state, net_list(state), "WIDE");
    NetRec* equal_net = net_create(state, net_list(state), "EQUAL");
    area(nullptr, box(-100, -100, 100, 100));
    Via* narrow = via(narrow_net, -40);
    Via* wide = via(wide_net, 0);
    Via* equal = via(equal_net, 40);
    for (Via* v : {narrow, wide, equal})
        pst_set_layer_dcode(v->padstack, plane, kNxTestRound);
    // The plane flash is 30 mil in all three cases. A 40 mil drill removes it and the via joins;
    // 20 leaves a ring and isolates; 30 is the boundary, where equal still isolates.
    drill(narrow, 40);
    drill(wide, 20);
    drill(equal, 30);

    EXPECT_EQ(net_plane_joins(state, narrow->padstack, plane), 1);
    EXPECT_EQ(net_plane_joins(state, wide->padstack, plane), 0);
    EXPECT_EQ(net_plane_joins(state, equal->padstack, plane), 0);
    EXPECT_EQ(net_plane_assign(state, plane, 1, 0), kNetExtractDone);
    EXPECT_EQ(owned_areas(narrow->net), 1);
    EXPECT_EQ(wide->net, wide_net);
    EXPECT_EQ(owned_areas(wide_net), 0);
    EXPECT_EQ(equal->net, equal_net);
    EXPECT_EQ(owned_areas(equal_net), 0);
}

TEST_F(ChkNetExtract, FreePlaneAreasAreDeleted)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    area(gnd, box(0, 0, 10, 10));
    // Two free areas show that the deletion goes on after the first one it finds.
    area(nullptr, box(20, 0, 30, 10));
    area(nullptr, box(40, 0, 50, 10));
    net_delete_free_plane_areas_all(state);
    EXPECT_EQ(owned_areas(gnd), 1);
    // Both places are checked: the layer's index here and the design's item list next.
    EXPECT_EQ(owned_areas(nullptr), 0);
    EXPECT_EQ(dsn_item_list(state)->count, 0);
}

TEST_F(ChkNetExtract, LooseViasGetGeneratedNets)
{
    Via* a = via(nullptr, 0);
    Via* b = via(nullptr, 100);
    EXPECT_EQ(net_loose_vias_to_nets(state), 0);
    // Names are compared only after renumbering, so the test does not depend on the numbers given
    // at first.
    net_renumber_generated(state);
    EXPECT_EQ(names(), "$Net0;$Net1;");
    EXPECT_EQ(dsn_via_list(state)->first, nullptr);
    ASSERT_NE(a->net, nullptr);
    EXPECT_STREQ(a->net->name, "$Net0");
    EXPECT_STREQ(b->net->name, "$Net1");
    EXPECT_EQ(net_vias(a->net)->first, a);
}

}  // namespace
