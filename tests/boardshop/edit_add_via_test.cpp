// Add Via: the via joins the net it touches (none, one track, a junction of
// two nets merged through ADDVIA_DLG or the recorded "AddVia_Ok@"), a
// thermal via joins a negative plane's area, placing empties the undo
// journal, and "AddVia_Ok@" merges net references only.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "poly/poly.h"

#include "edit_add_fixture.h"
#include "poly_test_util.h"

namespace {

using edit_add_test::kMil;
constexpr int kAvRound = 20, kAvThermal = 21, kAvTrack = 22;

// Runs Add Via with a padstack of its own that has a 20-mil round pad on the top layer. Tests that
// need a connection on another layer add that layer's aperture themselves.
class EditAddVia : public edit_add_test::Fixture {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    Padstack* padstack = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAvRound, 1, 20 * kMil, 0, 0.0, nullptr, nullptr),
                  kAvRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAvThermal, 5, 60 * kMil, 40 * kMil, 0.0, nullptr,
                                            nullptr),
                  kAvThermal);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAvTrack, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kAvTrack);
        // The padstack is appended to the state's table, so TearDown does not free it and just
        // takes it out of the session.
        padstack = pst_list_append_new(state->padstack_tables[0]);
        ASSERT_NE(padstack, nullptr);
        pst_set_layer_dcode(padstack, top, kAvRound);
        state->session->current_padstack = padstack;
    }
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        // Empties the test's own list while the state still points to it, before the saved one is
        // put back.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        state->session->current_padstack = nullptr;
        edit_add_test::Fixture::TearDown();
    }
    // a track of the net on the layer from (x1, y1) to (x2, y2) mils
    NetRec* track(const char* name, int x1, int y1, int x2, int y2, LayerRec* layer = nullptr)
    {
        NetRec* net = net_find_or_create(state, name);
        ListHead* v = vtx_list_new();
        vtx_append(v, x1 * kMil, y1 * kMil, 0);
        vtx_append(v, x2 * kMil, y2 * kMil, 0);
        // The default for the layer is null and not top, because a default argument cannot use a
        // non-static member.
        const DrawAttr a{layer ? layer : top, kAvTrack, 0x80, -1};
        // Push and pop put back whatever recording state was in force, so the helper can be called
        // at any point without the track becoming an undo step.
        undo_push_recording(0);
        itm_add_line(state, net->items, v, &a, nullptr, 0);
        undo_pop_recording();
        return net;
    }
    int via_count(ListHead* list) { return list ? list->count : 0; }
    std::vector<std::string> posted()
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro")
                out.push_back(e.text);
        return out;
    }
    // Runs the command from start to end with one click. Expected dialogs and boxes must be queued
    // before the call, since they come up inside it.
    void place(int x_mil, int y_mil)
    {
        cmd_start(state, 202);
        click(x_mil * kMil, y_mil * kMil, kEventPoint);
        cmd_event(state, 0, 0, kEventEnd);
    }
};

TEST_F(EditAddVia, OnAnEmptyBoardTheViaIsFreeAndEmptiesTheUndoList)
{
    // a line drawn first could be taken back
    state->attr->layer = top;
    play("add_line@\naxy@ 500, 500\naxy@ 600, 500\nend@\n");
    // Makes sure there is something to take back. Without this the check for 0 after placing would
    // prove nothing.
    ASSERT_EQ(undo_can_undo(state), 1);
    place(100, 100);
    ASSERT_EQ(via_count(dsn_via_list(state)), 1);
    Via* via = static_cast<Via*>(dsn_via_list(state)->first);
    EXPECT_EQ(via->net, nullptr);
    EXPECT_EQ(via->padstack, padstack);
    EXPECT_EQ(via->x, 100 * kMil);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    EXPECT_EQ(undo_can_undo(state), 0);
    EXPECT_EQ(selection.first, nullptr);
}

TEST_F(EditAddVia, OnOneTrackTheViaJoinsItsNetWithoutAQuestion)
{
    NetRec* a = track("A", 0, 0, 200, 0);
    track("FAR", 0, 500, 200, 500);
    // The click is 5 mils off the track's centre line, but the pad's radius is 10 mils, so the via
    // still touches A. FAR is almost 500 mils away and plays no part.
    place(100, 5);
    EXPECT_EQ(via_count(a->vias), 1);
    EXPECT_EQ(via_count(dsn_via_list(state)), 0);
    EXPECT_EQ(static_cast<Via*>(a->vias->first)->net, a);
}

TEST_F(EditAddVia, AJunctionOfTwoNetsAsksAndMergesIntoTheNetFoundLast)
{
    track("A", 0, 0, 200, 0);
    NetRec* b = track("B", 100, -100, 100, 100);
    // The list box must hold both nets before OK is pressed, so the check runs as the first action
    // while the dialog is open.
    plat::expect_dialog("ADDVIA_DLG", {plat::ui::call([](plat::HWND dialog) {
                                           EXPECT_EQ(plat::SendDlgItemMessage(dialog, 1997, plat::LB_GETCOUNT, 0, 0),
                                                     2);
                                       }),
                                       plat::ui::click(1)});
    place(100, 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(net_find(state, "A"), nullptr);
    // The pointer is compared as well as the name: B's record survives and takes over A's track,
    // giving 1 + 1 = 2 items.
    ASSERT_EQ(net_find(state, "B"), b);
    EXPECT_EQ(via_count(b->vias), 1);
    EXPECT_EQ(b->items->count, 2);
    const std::vector<std::string> lines = posted();
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tests for a prefix, so whatever follows the command name is not
    // compared.
    EXPECT_EQ(lines.back().rfind("AddVia_Ok@", 0), 0u) << lines.back();
}

TEST_F(EditAddVia, AnotherNetsNameIsRefusedAndCancelMakesNoVia)
{
    track("A", 0, 0, 200, 0);
    track("B", 100, -100, 100, 100);
    track("C", 0, 900, 200, 900);
    // C exists but does not touch the via at (100, 0), so it is not a valid answer. The dialog
    // stays open after the box, which is why a second button, Cancel, is needed to leave it.
    plat::expect_dialog("ADDVIA_DLG", {plat::ui::type(10169, "C"), plat::ui::click(1), plat::ui::click(2)});
    plat::expect_box("Invalid Net Name!", plat::kDefaultButton);
    place(100, 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_NE(net_find(state, "A"), nullptr);
    EXPECT_NE(net_find(state, "B"), nullptr);
    EXPECT_EQ(via_count(dsn_via_list(state)), 0);
    EXPECT_EQ(selection.first, nullptr);
}

TEST_F(EditAddVia, UnderAMacroTheRecordedOkDecidesWithoutADialog)
{
    track("A", 0, 0, 200, 0);
    NetRec* b = track("B", 100, -100, 100, 100);
    play("add_via@\naxy@ 100, 0\nAddVia_Ok@ 100, 0\nend@\n");
    EXPECT_EQ(net_find(state, "A"), nullptr);
    EXPECT_EQ(via_count(b->vias), 1);
}

TEST_F(EditAddVia, OkMergesNetReferencesOnly)
{
    NetRec* a = track("A", 0, 0, 200, 0);
    NetRec* b = track("B", 0, 300, 200, 300);
    Item* line = itm_first(a->items);
    // The selection is filled by hand with net A, a line of A and net B. The line is passed over
    // and the last net reference, B, is the one kept.
    edit_sel_add(state, ref_make_net(a));
    edit_sel_add(state, ref_make_item(a->items, line));
    edit_sel_add(state, ref_make_net(b));
    // The tracks lie at y = 0 and y = 300 and the via at (50, 50) touches neither, so the
    // selection decides the merge and not the geometry.
    mc_AddVia_Ok(state, 50 * kMil, 50 * kMil);
    EXPECT_EQ(net_find(state, "A"), nullptr);
    EXPECT_EQ(b->items->count, 2);
    EXPECT_EQ(via_count(b->vias), 1);
    EXPECT_EQ(selection.first, nullptr);
}

TEST_F(EditAddVia, AThermalViaJoinsTheNegativePlaneAreaUnderIt)
{
    LayerRec* plane = lyr_find(state->current_list, 1);
    ASSERT_NE(plane, nullptr);
    lyr_put_type(plane, 2);
    NetRec* gnd = net_find_or_create(state, "GND");
    const DrawAttr a{plane, -1, 1, 0};
    undo_push_recording(0);
    Item* area =
        poly_add_from_vertices(state, gnd->items, poly_test::box_ring(0, 0, 1000 * kMil, 1000 * kMil), &a, 1, 0);
    undo_pop_recording();
    ASSERT_NE(area, nullptr);
    area->u.poly.subtype = 2;
    // a plain round clearance on the plane: no connection
    pst_set_layer_dcode(padstack, plane, kAvRound);
    // Both vias lie inside the 1000-mil square of GND. What differs between them is the aperture
    // the padstack has on the plane layer, first round and then thermal.
    place(500, 500);
    EXPECT_EQ(via_count(gnd->vias), 0);
    EXPECT_EQ(via_count(dsn_via_list(state)), 1);
    // a thermal on the plane connects
    pst_set_layer_dcode(padstack, plane, kAvThermal);
    // Placed away from the first via at (500, 500), which remains among the free ones, so the two
    // cannot touch each other.
    place(600, 600);
    EXPECT_EQ(via_count(gnd->vias), 1);
}

}  // namespace
