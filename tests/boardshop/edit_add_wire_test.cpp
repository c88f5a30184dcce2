// Add Wire through the command road (mouse events, macro replay, the
// toolbar's net-name box): a wire's net is made with its first segment,
// crossings ask which net to keep and leave vertices in both, a segment over
// two nets is refused, free pads, vias and pins join and cannot be taken
// back, a layer change leaves a via, pins without a pad on the layer refuse
// or are passed over, and a name typed during the command renames or merges.
#include <algorithm>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"

#include "edit_add_fixture.h"
#include "poly_test_util.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;
constexpr int kAwPad = 30;    // round 20 mil
constexpr int kAwTrack = 31;  // round 10 mil

// Prepares the state for wires: two electrical layers, a padstack with a pad on both, and a
// current attribute that draws 10-mil tracks on top. Helpers build other nets and parts with
// recording off, so an undo check sees only what a command did.
class EditAddWire : public edit_add_test::Fixture {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    Padstack* padstack = nullptr;
    LayerRec* bottom = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAwPad, 1, 20 * kMil, 0, 0.0, nullptr, nullptr),
                  kAwPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAwTrack, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kAwTrack);
        bottom = lyr_find(state->current_list, 1);
        ASSERT_NE(bottom, nullptr);
        lyr_put_type(bottom, 3);
        bottom->status = 0;
        padstack = pst_list_append_new(state->padstack_tables[0]);
        ASSERT_NE(padstack, nullptr);
        pst_set_layer_dcode(padstack, top, kAwPad);
        pst_set_layer_dcode(padstack, bottom, kAwPad);
        state->session->current_padstack = padstack;
        *state->attr = DrawAttr{top, kAwTrack, 0x80, -1};
        // Without object snap a click stays exactly where the test puts it. The one test about
        // snapping turns it on itself.
        state->settings->object_snap[kEditorCam] = 0;
        // Generated names are built from this counter, so the first new net of a test is "$Net7".
        state->settings->net_name_counter = 7;
    }
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        // The references are dropped from the test's list before the state gets its own list back
        // and before the base removes the design.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        state->session->current_padstack = nullptr;
        edit_add_test::Fixture::TearDown();
    }
    // a track of the net (made when missing) on the layer, in mils
    NetRec* track(const char* name, int x1, int y1, int x2, int y2, LayerRec* layer = nullptr)
    {
        NetRec* net = net_find_or_create(state, name);
        ListHead* v = vtx_list_new();
        vtx_append(v, x1 * kMil, y1 * kMil, 0);
        vtx_append(v, x2 * kMil, y2 * kMil, 0);
        const DrawAttr a{layer ? layer : top, kAwTrack, 0x80, -1};
        undo_push_recording(0);
        // The net is also passed as the line's owner, not just through its item list.
        itm_add_line(state, net->items, v, &a, net, 1);
        undo_pop_recording();
        return net;
    }
    // a component of one pin at (x, y) mils: a padstack pin, or a surface
    // pin on the top side
    CompPin* part_pin(int x_mil, int y_mil, bool padstack_pin)
    {
        // This list is a template. The component gets pins of its own from it, so the template is
        // freed at the end and the pin returned is the component's.
        ListHead* list = pin_list_new();
        // A padstack pin has the padstack and no aperture (-1). A surface pin has no padstack and
        // uses the 20-mil aperture directly.
        pin_create(state, list, padstack_pin ? padstack : nullptr, 0, 0, padstack_pin ? 2 : 1,
                   padstack_pin ? -1 : kAwPad, 0, "1");
        undo_push_recording(0);
        Component* c = cmp_create(state, dsn_component_list(state), nullptr, x_mil * kMil, y_mil * kMil, 0.0, 0,
                                  list, nullptr);
        undo_pop_recording();
        while (auto* p = static_cast<CompPin*>(list->first)) {
            // The head moves on before the pin is freed, because next cannot be read afterwards.
            list->first = p->next;
            pin_free(p);
        }
        lst_free_head(list);
        // The pointer belongs to the component and is good until the component is deleted.
        return static_cast<CompPin*>(c->pins->first);
    }
    void start() { cmd_start(state, 200); }
    std::string status() { return frame_ui::item_text(state->window->status_bar, 1106); }
    void point(int x_mil, int y_mil) { click(x_mil * kMil, y_mil * kMil, kEventPoint); }
    // The state may have no net list yet, which counts as no nets.
    int net_count() { return net_list(state) ? int(net_list(state)->count) : 0; }
    // the lines of a net in order, each as mils
    std::vector<Mils> lines(NetRec* net)
    {
        // Keeps the order of the net's item list. Tests that merge nets sort the result where that
        // order does not matter.
        std::vector<Mils> out;
        for (Item* i = itm_first(net->items); i; i = itm_next(i))
            out.push_back(mils(itm_vertices(i)));
        return out;
    }
    std::vector<std::string> boxes()
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                out.push_back(e.text);
        return out;
    }
};

TEST_F(EditAddWire, AWireInEmptySpaceGetsTheNextGeneratedNetWithItsSecondPoint)
{
    // one click and the right button: neither a line nor a net
    play("add_wire@\naxy@ 0, 0\nback@\nend@\n");
    EXPECT_EQ(net_count(), 0);
    play("add_wire@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 100, 100\nback@\nend@\n");
    ASSERT_EQ(net_count(), 1);
    NetRec* net = net_first(state);
    // The abandoned wire above used up no number: the name is still "$Net7", and the counter moves
    // to 8 with this wire.
    EXPECT_STREQ(net->name, "$Net7");
    EXPECT_EQ(state->settings->net_name_counter, 8);
    EXPECT_EQ(lines(net), (std::vector<Mils>{{{0, 0}, {100, 0}, {100, 100}}}));
    Item* line = itm_first(net->items);
    EXPECT_EQ(itm_layer(line), top);
    EXPECT_EQ(itm_aperture(line), kAwTrack);
    EXPECT_EQ(itm_owner(line), net);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    // the wire is not in the journal
    EXPECT_EQ(undo_can_undo(state), 0);
}

TEST_F(EditAddWire, StartingOnANonElectricalLayerEndsTheCommand)
{
    LayerRec* graphic = lyr_find(state->current_list, 2);
    ASSERT_NE(graphic, nullptr);
    lyr_put_type(graphic, 4);
    state->attr->layer = graphic;
    plat::expect_box("Active layer must be electrical!", plat::kDefaultButton);
    start();
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(state->command->done, 1);
    // a journal kept: recording was never switched off
    play("add_line@\naxy@ 500, 500\naxy@ 600, 500\nend@\n");
    EXPECT_EQ(undo_can_undo(state), 1);
}

// The dialog opens with the wire's own net chosen, so keep_other needs a tick on the other button
// before OK.
struct CrossingCase {
    const char* name;
    bool keep_other;  // the crossed net's name chosen
};

TEST_F(EditAddWire, CrossingAnotherNetsLineMergesWithAVertexInBoth)
{
    for (const CrossingCase& k : {CrossingCase{"own name kept", false}, CrossingCase{"other name kept", true}}) {
        SCOPED_TRACE(k.name);
        // Removes the net left from the round before, so that a count of 1 afterwards means the
        // two nets of this round were merged.
        net_remove_all(state, net_list(state), 1);
        // A runs along x = 50 from y = -50 to 50 and the wire along y = 0 from 0 to 100, so they
        // cross at (50, 0). That point must turn up in both lines.
        NetRec* a = track("A", 50, -50, 50, 50);
        std::vector<plat::UiAction> actions;
        if (k.keep_other)
            actions.push_back(plat::ui::check(1001));
        actions.push_back(plat::ui::click(1));
        plat::expect_dialog("MERGE_NET_DLG", actions);
        start();
        point(0, 0);
        point(100, 0);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_TRUE(plat::unused_expectations().empty());
        ASSERT_EQ(net_count(), 1);
        NetRec* left = net_first(state);
        // With the other name chosen the surviving record must be A itself, not a new net of that
        // name.
        if (k.keep_other)
            EXPECT_EQ(left, a);
        else
            EXPECT_EQ(std::string(left->name).rfind("$Net", 0), 0u) << left->name;
        // Which line comes first depends on the net that was kept, so both results are sorted
        // before they are compared.
        std::vector<Mils> got = lines(left);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<Mils>{{{0, 0}, {50, 0}, {100, 0}}, {{50, -50}, {50, 0}, {50, 50}}}));
    }
}

// What another net has on the wire's segment, each merged after the
// question and met where the wire gets a vertex.
struct MemberCase {
    const char* name;
    int kind;                  // 0 via, 1 pad, 2 padstack pin, 3 arc, 4 polygon
    std::vector<int> inserted;  // x in mils of the vertices met, in order of travel
};

TEST_F(EditAddWire, AnotherNetsMembersOnTheSegmentMergeAndBecomeVertices)
{
    const MemberCase cases[] = {
        {"via", 0, {50}},
        {"pad", 1, {40}},
        {"padstack pin", 2, {60}},
        {"arc crossed twice", 3, {22, 78}},
        {"polygon touched", 4, {}},
    };
    for (const MemberCase& k : cases) {
        SCOPED_TRACE(k.name);
        net_remove_all(state, net_list(state), 1);
        // Removing the nets does not remove components, and a pin left at (60, 10) would lie on
        // the wire in the following rounds.
        cmp_list_delete_all(state, dsn_component_list(state), 1);
        NetRec* n = net_find_or_create(state, "N");
        const DrawAttr a{top, kAwTrack, 0x80, -1};
        undo_push_recording(0);
        switch (k.kind) {
        case 0: via_create(state, n->vias, 50 * kMil, 10 * kMil, padstack, n); break;
        case 1: pad_create(state, n->pads, 40 * kMil, 10 * kMil, top, kAwPad, n, 1); break;
        case 2: {
            CompPin* pin = part_pin(60, 10, true);
            Component* c = cmp_first(state);
            // The pin's component is needed for the reference, so this walks to the last one in
            // the list. After the clearing above it is the one just made.
            while (cmp_next(c))
                c = cmp_next(c);
            // A connection is stored on both sides, as the pin's net and as a reference in the
            // net's list.
            pin_set_net(pin, n);
            ref_list_add_node(state, n->pin_refs, c, pin);
            break;
        }
        // The arc is centred at (50, 0) with a radius of 30 mils and the wire runs at y = 10. They
        // meet at 50 minus and plus the root of 900 - 100, about 28.3, which gives x = 21.7 and
        // 78.3, or 22 and 78 when rounded.
        case 3: itm_add_arc(state, n->items, 50 * kMil, 0, 30 * kMil, 80 * kMil, 0, 20 * kMil, 0, &a, n, 1); break;
        default:
            // The box spans 90 to 120 mils in x and -20 to 40 in y, so the wire's end at (100, 10)
            // lies inside it. The nets merge, but the wire gets no extra vertex.
            itm_add_poly(state, n->items, poly_test::box_ring(90 * kMil, -20 * kMil, 120 * kMil, 40 * kMil), &a, 1, 0,
                         n, 1);
            break;
        }
        undo_pop_recording();
        plat::expect_dialog("MERGE_NET_DLG", {plat::ui::click(1)});
        start();
        point(0, 10);
        point(100, 10);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_TRUE(plat::unused_expectations().empty());
        ASSERT_EQ(net_count(), 1);
        NetRec* wire = net_first(state);
        EXPECT_STRNE(wire->name, "N");
        Item* line = nullptr;
        // After the merge the net also holds N's arc or polygon, so the wire is picked out by its
        // kind.
        for (Item* i = itm_first(wire->items); i; i = itm_next(i))
            if (itm_kind(i) == kItemLine)
                line = i;
        ASSERT_NE(line, nullptr);
        // in mils, rounded: crossings fall between grid points
        std::vector<int> xs;
        for (VertexNode* v = vtx_first(itm_vertices(line)); v; v = vtx_next(v)) {
            EXPECT_NEAR(v->y, 10 * kMil, 1);
            // Adding half a mil before the integer division rounds to the nearest mil, which works
            // because no x here is negative.
            xs.push_back(int((v->x + kMil / 2) / kMil));
        }
        // The whole sequence is compared, ends included, so a doubled or missing vertex fails as
        // well as a misplaced one.
        std::vector<int> want{0};
        want.insert(want.end(), k.inserted.begin(), k.inserted.end());
        want.push_back(100);
        EXPECT_EQ(xs, want);
    }
}

TEST_F(EditAddWire, UnderAMacroTheMergeKeepsTheWiresNetWithoutADialog)
{
    track("A", 50, -50, 50, 50);
    // The macro holds no answer to the merge question and no dialog is queued. The wire's net is
    // kept, the same choice as plain OK in the dialog.
    play("add_wire@\naxy@ 0, 0\naxy@ 100, 0\nend@\n");
    ASSERT_EQ(net_count(), 1);
    EXPECT_STREQ(net_first(state)->name, "$Net7");
    EXPECT_EQ(net_first(state)->items->count, 2);
}

TEST_F(EditAddWire, TheNetNameBoxOffersANewNetAndTheDesignsNets)
{
    track("GND", 500, 500, 600, 500);
    track("VCC", 500, 600, 600, 600);
    // The state is marked ready before the toolbar is opened, because the test needs a real
    // toolbar window to read the box from.
    state->ready = state->ready2 = 1;
    ui_toolbar_toggle(state, 0);
    plat::HWND tb = state->window->toolbar;
    ASSERT_NE(tb, nullptr);
    start();
    std::vector<std::string> entries;
    // Read while the command is running, since it is the command that fills the box.
    const int n = int(plat::SendDlgItemMessage(tb, 1122, plat::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[32] = {};
        plat::SendDlgItemMessage(tb, 1122, plat::CB_GETLBTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
        entries.push_back(text);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"[New]", "GND", "VCC"}));
    EXPECT_EQ(frame_ui::item_text(tb, 1122), "[New]");
    cmd_event(state, 0, 0, kEventEnd);
    ui_toolbar_close(state);
}

TEST_F(EditAddWire, CancellingTheMergeRejectsTheSegment)
{
    track("A", 50, -50, 50, 50);
    plat::expect_dialog("MERGE_NET_DLG", {plat::ui::click(2)});
    start();
    point(0, 0);
    point(100, 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // the wire goes on from its first point
    point(0, 100);
    // The rejected segment must leave no trace: A has no vertex at (50, 0), and the wire goes from
    // (0, 0) straight to (0, 100).
    cmd_event(state, 0, 0, kEventEnd);
    NetRec* a = net_find(state, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(lines(a), (std::vector<Mils>{{{50, -50}, {50, 50}}}));
    ASSERT_EQ(net_count(), 2);
    NetRec* wire = net_next(a);
    EXPECT_EQ(lines(wire), (std::vector<Mils>{{{0, 0}, {0, 100}}}));
}

TEST_F(EditAddWire, ASegmentOverTwoNetsIsRefusedAndTheWireKeepsItsLastPoint)
{
    track("A", 150, -50, 150, 50);
    track("B", 180, -50, 180, 50);
    plat::expect_box("Cannot merge with multiple nets!", plat::kDefaultButton);
    start();
    point(0, 0);
    point(100, 0);
    // The segment from 100 to 200 crosses A at 150 and B at 180. It is refused as a whole, so
    // neither net is merged and no merge dialog comes up.
    point(200, 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    point(100, 100);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(net_count(), 3);
    // The wire's net was made after A and B, so it is the third in the list.
    NetRec* wire = net_next(net_next(net_first(state)));
    EXPECT_EQ(lines(wire), (std::vector<Mils>{{{0, 0}, {100, 0}, {100, 100}}}));
}

TEST_F(EditAddWire, FreePadsAndViasOnASegmentJoinAndCannotBeTakenBack)
{
    undo_push_recording(0);
    // Pad and via belong to no net and start out in the design's own lists, both on the line y = 0
    // that the wire will follow.
    PadNode* pad = pad_create(state, design_pads(state), 50 * kMil, 0, top, kAwPad, nullptr, 1);
    Via* via = via_create(state, dsn_via_list(state), 80 * kMil, 0, padstack, nullptr);
    undo_pop_recording();
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(via, nullptr);
    // the plain segment to (0, 40) is taken back, the one that gathered
    // the pad and the via is not
    play("add_wire@\naxy@ 0, 0\naxy@ 0, 40\ncmd_undo@\naxy@ 100, 0\ncmd_undo@\nend@\n");
    ASSERT_EQ(net_count(), 1);
    NetRec* net = net_first(state);
    EXPECT_EQ(lines(net), (std::vector<Mils>{{{0, 0}, {50, 0}, {80, 0}, {100, 0}}}));
    EXPECT_EQ(pad->net, net);
    // The same object is expected in the net's list and gone from the free one, so joining moves
    // the pad and does not copy it.
    EXPECT_EQ(pad_first(net->pads), pad);
    EXPECT_EQ(pad_first(design_pads(state)), nullptr);
    EXPECT_EQ(via->net, net);
    EXPECT_EQ(net->vias->first, via);
    EXPECT_EQ(dsn_via_list(state)->count, 0);
}

TEST_F(EditAddWire, TakeBackFollowsThePointsUntilNetsChange)
{
    track("A", 50, -50, 50, 50);
    plat::expect_dialog("MERGE_NET_DLG", {plat::ui::click(1)});
    start();
    point(0, 0);
    // undo_mark tells whether a point can be taken back. The first point alone cannot.
    EXPECT_EQ(state->command->undo_mark, 0);
    // This segment merges with A. Points can be taken back down to this one but not past it, since
    // that would mean undoing the merge.
    point(100, 0);
    point(100, 100);
    point(0, 100);
    EXPECT_EQ(state->command->undo_mark, 1);
    // a transparent command in between keeps it
    cmd_suspend(state);
    EXPECT_EQ(state->command->undo_mark, 0);
    cmd_resume(state);
    EXPECT_EQ(state->command->undo_mark, 1);
    // Two points follow the merge. The first step back removes (0, 100) and leaves the mark at 1,
    // and the second removes (100, 100) and clears it.
    click(0, 0, kEventUndoStep);
    EXPECT_EQ(state->command->undo_mark, 1);
    click(0, 0, kEventUndoStep);
    // back at the merge: no further
    EXPECT_EQ(state->command->undo_mark, 0);
    // With the mark at 0 this step must do nothing, so the wire still ends at (100, 0).
    click(0, 0, kEventUndoStep);
    // the wire goes on from the point left
    point(200, 0);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(net_count(), 1);
    std::vector<Mils> got = lines(net_first(state));
    std::sort(got.begin(), got.end());
    // The wire goes on in a straight line to (200, 0), and (100, 0) is not kept as a vertex. The
    // crossing at (50, 0) stays in both lines.
    EXPECT_EQ(got, (std::vector<Mils>{{{0, 0}, {50, 0}, {200, 0}}, {{50, -50}, {50, 0}, {50, 50}}}));
}

TEST_F(EditAddWire, ChangingTheLayerLeavesAViaInTheWiresNet)
{
    // A line lies on one layer, so the change at (100, 0) ends the first line there and starts a
    // second at the same point on the bottom. The via with the session's padstack joins them.
    play("add_wire@\naxy@ 0, 0\naxy@ 100, 0\nsetlayer@ 1\naxy@ 100, 100\nback@\nend@\n");
    ASSERT_EQ(net_count(), 1);
    NetRec* net = net_first(state);
    EXPECT_EQ(lines(net), (std::vector<Mils>{{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}}));
    EXPECT_EQ(itm_layer(itm_first(net->items)), top);
    EXPECT_EQ(itm_layer(itm_next(itm_first(net->items))), bottom);
    ASSERT_EQ(net->vias->count, 1);
    auto* via = static_cast<Via*>(net->vias->first);
    EXPECT_EQ(via->x, 100 * kMil);
    EXPECT_EQ(via->y, 0);
    EXPECT_EQ(via->padstack, padstack);
    EXPECT_EQ(via->net, net);
}

TEST_F(EditAddWire, PinsOfAnotherNetWithoutAPadOnTheLayer)
{
    // the surface pin sits on the top side; the wire runs on the bottom
    NetRec* other = net_find_or_create(state, "P");
    CompPin* smd = part_pin(50, 0, false);
    CompPin* through = part_pin(50, 100, true);
    pin_set_net(smd, other);
    pin_set_net(through, other);
    // Takes the padstack's pad off the bottom layer, so neither pin now has one where the wire
    // runs.
    pst_set_layer_dcode(padstack, bottom, -1);
    state->attr->layer = bottom;
    plat::expect_box("Must have pad on layer to connect to padstack!", plat::kDefaultButton);
    start();
    point(0, 0);
    // Passes the surface pin at (50, 0). That pin has nothing on this layer, so it is ignored: no
    // box, no merge and no vertex.
    point(100, 0);
    point(100, 100);
    // Runs through the padstack pin at (50, 100), which does bring up the box. The segment is
    // dropped and the wire ends at (100, 100).
    point(0, 100);
    EXPECT_TRUE(plat::unused_expectations().empty());
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(net_count(), 2);
    NetRec* wire = net_next(net_first(state));
    EXPECT_EQ(lines(wire), (std::vector<Mils>{{{0, 0}, {100, 0}, {100, 100}}}));
    EXPECT_EQ(pin_net(smd), other);
}

TEST_F(EditAddWire, AFreePinOnTheSegmentJoinsTheWiresNet)
{
    CompPin* pin = part_pin(50, 0, false);
    start();
    point(0, 0);
    point(100, 0);
    cmd_event(state, 0, 0, kEventEnd);
    NetRec* net = net_first(state);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(pin_net(pin), net);
    // The pin knows its net and the net must also list the pin. Checking one side would miss a
    // half-made connection.
    EXPECT_NE(net_pin_ref_find(net, pin), nullptr);
    EXPECT_EQ(lines(net), (std::vector<Mils>{{{0, 0}, {50, 0}, {100, 0}}}));
}

TEST_F(EditAddWire, StartingNearATrackWithObjectSnapContinuesItsNet)
{
    NetRec* a = track("A", 0, 0, 100, 0);
    state->settings->object_snap[kEditorCam] = 1;
    app_snap_distance_set(state, 10 * kMil);
    start();
    // The click is 4 mils from the track's end and the snap distance is 10, so the wire starts at
    // (100, 0) and joins A without a question. The new segment becomes a line of its own.
    point(100, 4);
    point(100, 100);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(net_count(), 1);
    EXPECT_EQ(lines(a), (std::vector<Mils>{{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}}));
}

TEST_F(EditAddWire, StartingOnAnUnconnectedPinGivesItANewNet)
{
    CompPin* pin = part_pin(0, 0, false);
    play("add_wire@\naxy@ 0, 0\naxy@ 0, 100\nend@\n");
    ASSERT_EQ(net_count(), 1);
    NetRec* net = net_first(state);
    EXPECT_STREQ(net->name, "$Net7");
    // The pin is at the wire's first point, where no net exists yet. It joins once the second
    // point has made one.
    EXPECT_EQ(pin_net(pin), net);
    EXPECT_EQ(lines(net), (std::vector<Mils>{{{0, 0}, {0, 100}}}));
}

TEST_F(EditAddWire, ANameChosenBeforeTheWireNamesItsNet)
{
    track("GND", 500, 500, 600, 500);
    // a new name makes a net of that name; an existing one asks
    play("add_wire@\nsetnetname@ \"VCC\"\naxy@ 0, 0\naxy@ 100, 0\nback@\nsetnetname@ \"GND\"\naxy@ 0, 100\n"
         "axy@ 100, 100\nend@\n");
    NetRec* vcc = net_find(state, "VCC");
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(lines(vcc), (std::vector<Mils>{{{0, 0}, {100, 0}}}));
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(lines(gnd), (std::vector<Mils>{{{500, 500}, {600, 500}}, {{0, 100}, {100, 100}}}));
    EXPECT_EQ(net_count(), 2);
}

TEST_F(EditAddWire, DecliningToJoinAChosenNetMakesANewOne)
{
    NetRec* gnd = track("GND", 500, 500, 600, 500);
    plat::expect_box("Net GND exists, merge to it?", plat::IDNO);
    start();
    // Sends the net-name box's change as the toolbar would, before the wire has any point.
    ui_toolbar_post(state, 10169, 0, 0, 0, 0, 0, "GND", 1);
    point(0, 0);
    point(100, 0);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_TRUE(plat::unused_expectations().empty());
    ASSERT_EQ(net_count(), 2);
    EXPECT_EQ(gnd->items->count, 1);
    NetRec* wire = net_next(gnd);
    // After No the chosen name is dropped and the wire falls back to a generated one, while GND
    // keeps its single track.
    EXPECT_STREQ(wire->name, "$Net7");
    EXPECT_EQ(lines(wire), (std::vector<Mils>{{{0, 0}, {100, 0}}}));
}

TEST_F(EditAddWire, ANameRecordedDuringTheWireRenamesItsNetOnReplay)
{
    play("add_wire@\naxy@ 0, 0\naxy@ 100, 0\nsetnetname@ \"SIG\"\naxy@ 100, 100\nend@\n");
    ASSERT_EQ(net_count(), 1);
    EXPECT_STREQ(net_first(state)->name, "SIG");
    // The name is used up by the wire. The box goes back to "[New]", so the next wire does not
    // inherit "SIG".
    EXPECT_STREQ(add_net_name_buffer(), "[New]");
}

// An answer of 0 means that no box is expected. The net count includes GND, so 1 means merged and
// 2 means the wire still has a net of its own.
struct RenameCase {
    const char* name;
    const char* typed;
    int answer;
    const char* wire_net;  // the net the wire ends in
    int nets;
};

TEST_F(EditAddWire, ANameTypedDuringTheWireRenamesOrMerges)
{
    const RenameCase cases[] = {
        {"a new name renames", "SIG", 0, "SIG", 2},
        {"an existing name, No keeps the wire's", "GND", plat::IDNO, "$Net7", 2},
        {"an existing name, Yes merges", "GND", plat::IDYES, "GND", 1},
    };
    for (const RenameCase& k : cases) {
        SCOPED_TRACE(k.name);
        net_remove_all(state, net_list(state), 1);
        // The counter is set back in each round, otherwise the case that keeps the wire's name
        // would not find "$Net7" again.
        state->settings->net_name_counter = 7;
        track("GND", 500, 500, 600, 500);
        if (k.answer)
            plat::expect_box("Net GND exists, merge to it?", k.answer);
        start();
        point(0, 0);
        point(100, 0);
        // The name arrives after the first segment, when the wire's net already exists. It
        // therefore has to be renamed or merged, not just created under that name.
        ui_toolbar_post(state, 10169, 0, 0, 0, 0, 0, k.typed, 1);
        EXPECT_TRUE(plat::unused_expectations().empty());
        point(100, 100);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(net_count(), k.nets);
        NetRec* net = net_find(state, k.wire_net);
        ASSERT_NE(net, nullptr);
        // The point added after the name change must extend the same line. back() finds it in the
        // merged case too, where GND's own track comes first.
        EXPECT_EQ(lines(net).back(), (Mils{{0, 0}, {100, 0}, {100, 100}}));
    }
}

TEST_F(EditAddWire, ThePromptFollowsTheWire)
{
    // The prompt is read from the status bar, so the bar has to be open before the command starts.
    ui_statbar_toggle(state, 0);
    state->settings->status_field_mode = 0;
    start();
    EXPECT_EQ(status(), "WIRE: Enter first point...");
    point(0, 0);
    EXPECT_EQ(status(), "WIRE: Enter next point...");
    // The right button works in two stages. With a wire begun it drops back to the first-point
    // prompt, and with none it ends the command.
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(status(), "WIRE: Enter first point...");
    EXPECT_EQ(state->command->done, 0);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace
