// Netlist extraction's net building blocks on a negative-plane fixture: a
// plane area without owner, thermal pads (loose and of a net), a via of a
// net without a flash on the plane, and a round clearance pad that keeps
// the plane away.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kNxTestMil = 12700;
constexpr int kNxTestRound = 10;    // 30 mil round: isolates
constexpr int kNxTestThermal = 11;  // 40/30 mil thermal: keeps the plane

class ChkNetExtract : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* plane = nullptr;
    std::vector<Padstack*> stacks;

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
        net_remove_all(state, net_list(state), 1);
        for (Padstack* ps : stacks)
            pst_free(ps);
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    static Box box(int x0, int y0, int x1, int y1)
    {
        return Box{x0 * kNxTestMil, y1 * kNxTestMil, x1 * kNxTestMil, y0 * kNxTestMil};
    }
    Item* area(NetRec* owner, const Box& b)
    {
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
        Padstack* ps = pst_new();
        ps->layer_set = -1;
        pst_set_layer_dcode(ps, top, kNxTestRound);
        stacks.push_back(ps);
        return via_create(state, net ? net_vias(net) : dsn_via_list(state), x_mil * kNxTestMil, 0, ps, net);
    }
    std::string names()
    {
        std::string out;
        for (NetRec* n = net_first(state); n; n = net_next(n))
            out += std::string(n->name) + ";";
        return out;
    }
    int owned_areas(NetRec* net)
    {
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
    EXPECT_EQ(net_items(sig)->first, a);
    EXPECT_EQ(net_pads(sig)->count, 2);
}

TEST_F(ChkNetExtract, FreePlaneAreasAreDeleted)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    area(gnd, box(0, 0, 10, 10));
    area(nullptr, box(20, 0, 30, 10));
    area(nullptr, box(40, 0, 50, 10));
    net_delete_free_plane_areas_all(state);
    EXPECT_EQ(owned_areas(gnd), 1);
    EXPECT_EQ(owned_areas(nullptr), 0);
    EXPECT_EQ(dsn_item_list(state)->count, 0);
}

TEST_F(ChkNetExtract, LooseViasGetGeneratedNets)
{
    Via* a = via(nullptr, 0);
    Via* b = via(nullptr, 100);
    EXPECT_EQ(net_loose_vias_to_nets(state), 0);
    net_renumber_generated(state);
    EXPECT_EQ(names(), "$Net0;$Net1;");
    EXPECT_EQ(dsn_via_list(state)->first, nullptr);
    ASSERT_NE(a->net, nullptr);
    EXPECT_STREQ(a->net->name, "$Net0");
    EXPECT_STREQ(b->net->name, "$Net1");
    EXPECT_EQ(net_vias(a->net)->first, a);
}

}  // namespace
