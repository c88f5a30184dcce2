// The poly pour commands: a drawn border poured around another net's
// track (area against the analytic difference), the pour swept with the
// border aperture, free copper undone in one step, "[New]" nets that empty
// the journal, the island setting of add_pouring@, a named net on a layer
// that is not electrical, the Part editor, picked borders, area fill, the
// plain polygon and CAM|Add|Polygon's start.
#include <cmath>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "plat/testdriver.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;

constexpr int kPourTrack = 10;  // aperture-table index of the 10-mil round track
constexpr int kPourDialogOk = 1998;  // the settings dialog's OK button
constexpr double kPourPi = 3.14159265358979323846;

// The shared setup for the pour tests. Each test draws on the top layer with the 10-mil aperture
// selected and a width of 7 mils, then changes only the fill settings it is about. The helpers
// take mils and scale them to database units. Free copper is looked for in the design's item list
// and net copper in the net's own list.
class EditAddPour : public edit_add_test::Fixture {
protected:
    LayerRec* target = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        // The table must hand back the index asked for, because the drawing attributes and track()
        // both name the aperture by that index.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kPourTrack, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kPourTrack);
        *state->attr = DrawAttr{top, kPourTrack, 0x80, 7 * kMil};
        state->settings->snap_distance[kEditorCam] = 5 * kMil;
        // The fill state is reached through one global accessor, so settings from an earlier test
        // would carry over without this reset. It has to come before the assignments below, which
        // it would otherwise wipe.
        poly_fill_state_reset();
        PolyFillState* st = poly_fill_state();
        st->current.word[kFwMethod] = kFillRaster;
        st->current.word[kFwClearance] = 10 * kMil;
        st->current.word[kFwLayer] = -1;
        st->add_mode = 0;
        EditorView& v = state->session->views[kEditorCam];
        // A view 3000 mils wide over an area of 1000 units gives 3 mils to the unit.
        v.cx = v.cy = 0, v.width = v.height = 3000 * kMil, v.area_w = v.area_h = 1000;
    }
    void TearDown() override
    {
        // A test may leave its command running. It is ended before the fill state is reset,
        // because ending a pour writes saved settings back, as the island test shows, and that
        // would otherwise land on the fresh state.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        ui_toolbar_set_net_name(state, "");
        poly_fill_state_reset();
        edit_add_test::Fixture::TearDown();
    }
    void event(int x_mil, int y_mil, int ev) { click(x_mil * kMil, y_mil * kMil, ev); }
    // a track of the net from (x1, y1) to (x2, y2), mils
    void track(NetRec* net, int x1, int y1, int x2, int y2)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1 * kMil, y1 * kMil, 0);
        vtx_append(v, x2 * kMil, y2 * kMil, 0);
        const DrawAttr a{top, kPourTrack, 0x80, -1};
        // The track is scenery, so it is added with undo recording off. The undo checks then see
        // the steps of the command under test and not this one.
        undo_push_recording(0);
        itm_add_line(state, net->items, v, &a, net, 1);
        undo_pop_recording();
    }
    // the square 0..side drawn point by point and closed with the right button
    void draw_square(int side)
    {
        // A pour command must already be waiting for its first point. The fourth corner is not
        // followed by a repeat of the first; the right button closes the ring, and the command
        // then waits for another border, so this can be called again.
        event(0, 0, kEventPoint);
        event(side, 0, kEventPoint);
        event(side, side, kEventPoint);
        event(0, side, kEventPoint);
        event(0, 0, kEventBack);
    }
    static int polygons(ListHead* list)
    {
        // Counts one list only. A pour that joined a net is missing from the design's list and has
        // to be counted in that net's items.
        int n = 0;
        for (Item* p = itm_first(list); p; p = itm_next(p))
            n += itm_kind(p) == kItemPoly;
        return n;
    }
    // square mils of the list's polygons
    static double area(ListHead* list)
    {
        // The factor 1e6 brings the item's area to square database units, and dividing by kMil
        // squared turns that into square mils. The square is formed in double so that it can't
        // overflow an int.
        double a = 0;
        for (Item* p = itm_first(list); p; p = itm_next(p))
            if (itm_kind(p) == kItemPoly)
                a += poly_item_area(p) * 1e6 / (double(kMil) * kMil);
        return a;
    }
    int net_count()
    {
        int n = 0;
        for (NetRec* net = net_first(state); net; net = net_next(net))
            ++n;
        return n;
    }
    std::string buffer() { return ui_toolbar_kept_net_name(); }
};

TEST_F(EditAddPour, DrawnBorderPoursFreeCopperAroundAnotherNetInOneUndoStep)
{
    NetRec* b = net_find_or_create(state, "B");
    track(b, 200, 500, 800, 500);
    LayerRec* other = lyr_find(state->current_list, 1);
    ASSERT_NE(other, nullptr);
    // The status starts at 1 so that the 0 checked after the pour must come from the command.
    other->status = 1;
    poly_fill_state()->current.word[kFwLayer] = 1;
    play("add_poly_pouring@\naxy@ 0, 0\naxy@ 1000, 0\naxy@ 1000, 1000\naxy@ 0, 1000\nback@\nend@\n");
    ListHead* items = dsn_item_list(state);
    ASSERT_EQ(polygons(items), 1) << "the free pour, the border polygon gone";
    // the square less the track grown by half its width and the clearance
    const double expected = 1000.0 * 1000.0 - (600.0 * 30.0 + kPourPi * 15.0 * 15.0);
    // The track takes away 600 * 30 + pi * 225, about 18707 square mils, which leaves about
    // 981293. The tolerance is about 1963, so a pour that ignored the track or left out the
    // clearance would fail.
    EXPECT_NEAR(area(items), expected, expected * 0.002);
    EXPECT_EQ(polygons(b->items), 0);
    EXPECT_EQ(other->status, 0) << "the settings' target layer is switched on";
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    EXPECT_EQ(buffer(), "[None]");
    EXPECT_EQ(state->attr->width, 7 * kMil) << "the width comes back at the end";
    // One step has to remove the pour without bringing the drawn border back as a polygon, hence
    // zero polygons and not one.
    undo_take_back(state);
    EXPECT_EQ(polygons(items), 0);
}

TEST_F(EditAddPour, TheBorderIsSweptWithTheBorderAperture)
{
    PolyFillState* st = poly_fill_state();
    st->current.word[kFwMethod] = kFillOutline;
    // The setting holds a D-code while kPourTrack is a table index, so the index is converted
    // first.
    st->current.word[kFwDcode] = apt_dcode_of_index(kPourTrack);
    play("add_poly_pouring@\naxy@ 0, 0\naxy@ 1000, 0\naxy@ 1000, 1000\naxy@ 0, 1000\nback@\nend@\n");
    // the outer outline of the 10-mil stroke: 5 mils out, rounded corners
    const double expected = 1010.0 * 1010.0 - (4.0 - kPourPi) * 5.0 * 5.0;
    // The expected area is about 1020079 square mils with a tolerance of about 1020. A border
    // filled without the sweep would give 1000000 and fail.
    EXPECT_NEAR(area(dsn_item_list(state)), expected, 1010.0 * 1010.0 * 0.001);
}

TEST_F(EditAddPour, NewNetsPerPourEmptyTheJournalAndNoneStaysUndoable)
{
    cmd_start(state, 952);
    ASSERT_EQ(buffer(), "[None]") << "the toolbar starts the buffer at [None]";
    draw_square(200);
    EXPECT_EQ(undo_can_undo(state), 1);
    // Counted after the free pour, so the loop measures just the nets its own two pours create.
    const int before = net_count();
    for (int pour = 1; pour <= 2; ++pour) {
        // The first pass also shows the journal being emptied: the free pour left one step to
        // undo, and after a pour into a new net there is none.
        ui_toolbar_set_net_name(state, "[New]");
        draw_square(200);
        EXPECT_EQ(net_count(), before + pour) << "a new $Net per pour";
        EXPECT_EQ(undo_can_undo(state), 0) << "net changes are not undoable";
        EXPECT_EQ(buffer(), "[New]") << "the buffer is restored after the pour";
    }
    int poured_nets = 0;
    // rfind with position 0 tests for the prefix. Requiring exactly one polygon in each net rules
    // out both pours landing in the same new net.
    for (NetRec* n = net_first(state); n; n = net_next(n))
        if (std::string(net_get_name(n)).rfind("$Net", 0) == 0 && polygons(n->items) == 1)
            ++poured_nets;
    EXPECT_EQ(poured_nets, 2);
    EXPECT_EQ(polygons(dsn_item_list(state)), 1) << "the [None] pour stays free";
}

TEST_F(EditAddPour, AddPouringForcesIslandRemovalForItsDuration)
{
    // The three "No" rows show that each way of leaving the command restores 0 after the forced 1.
    // The "Yes" row shows that the saved value is put back, since an ending that just cleared the
    // setting would give 0 there.
    const struct {
        const char* saved;
        int ending;  // 0 end, 1 right button, 2 another command starts
        int after;
    } cases[] = {
        {"No", 0, 0},
        {"No", 1, 0},
        {"No", 2, 0},
        {"Yes", 0, 1},
    };
    for (const auto& c : cases) {
        mc_polydeleteislands(c.saved);
        cmd_start(state, 951);
        EXPECT_EQ(poly_fill_state()->delete_islands, 1) << c.ending;
        if (c.ending == 2)
            cmd_start(state, 211);
        else
            cmd_event(state, 0, 0, c.ending == 1 ? kEventBack : kEventEnd);
        // When another command took over, that one is still waiting for points here and is ended
        // so the next row starts from a finished command.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(poly_fill_state()->delete_islands, c.after) << c.saved << " " << c.ending;
    }
}

TEST_F(EditAddPour, ANamedNetOnALayerThatIsNotElectricalPoursFree)
{
    lyr_put_type(top, 4);
    cmd_start(state, 952);
    ui_toolbar_set_net_name(state, "NETX");
    // The box is announced before the event that raises it, and is answered with its default
    // button. The refusal concerns the net alone: the copper is still poured, but free, and no net
    // is created.
    plat::expect_box("Target layer must be electrical!", plat::kDefaultButton);
    draw_square(300);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(net_find(state, "NETX"), nullptr);
    EXPECT_EQ(polygons(dsn_item_list(state)), 1);
    EXPECT_EQ(buffer(), "NETX");
}

TEST_F(EditAddPour, InThePartEditorAPourNeverJoinsANet)
{
    state->current_editor = kEditorPart;
    // The list depends on the current editor, so the editor is switched before it is asked for.
    ListHead* part = itm_list_of_editor(state, nullptr);
    ASSERT_NE(part, nullptr);
    const int nets = net_count();
    cmd_start(state, 952);
    ui_toolbar_set_net_name(state, "[New]");
    draw_square(300);
    EXPECT_EQ(polygons(part), 1);
    EXPECT_EQ(net_count(), nets);
    EXPECT_EQ(undo_can_undo(state), 1);
    // The command is ended and its polygon deleted while the Part editor is still current. Only
    // then does the editor go back to CAM for the teardown.
    cmd_event(state, 0, 0, kEventEnd);
    itm_list_delete_all(state, part, 0);
    state->current_editor = kEditorCam;
}

TEST_F(EditAddPour, TakingBackPointsOfADrawnBorder)
{
    cmd_start(state, 952);
    event(0, 0, kEventPoint);
    event(500, 0, kEventPoint);
    event(900, 900, kEventPoint);
    // Takes back (900, 900). Had it stayed in the border, the area would be 350000 square mils and
    // not the 250000 expected below.
    cmd_event(state, 0, 0, kEventUndoStep);
    event(500, 500, kEventPoint);
    event(0, 500, kEventPoint);
    event(0, 0, kEventBack);
    ASSERT_EQ(polygons(dsn_item_list(state)), 1);
    EXPECT_NEAR(area(dsn_item_list(state)), 500.0 * 500.0, 500.0 * 500.0 * 0.002);
    // with only the first point entered, the take-back drops it
    event(0, 0, kEventPoint);
    cmd_event(state, 0, 0, kEventUndoStep);
    // Back at sub-state 0 no border is pending, so the right button that follows ends the command
    // instead of trying to close one.
    EXPECT_EQ(state->command->sub_state, 0);
    event(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditAddPour, PickedLinesOfARingArePouredAndAnOpenBorderIsRefused)
{
    poly_fill_state()->add_mode = 1;
    NetRec* b = net_find_or_create(state, "B");
    track(b, 0, 0, 400, 0);
    track(b, 400, 0, 400, 400);
    track(b, 400, 400, 0, 400);
    track(b, 0, 400, 0, 0);
    cmd_start(state, 952);
    ASSERT_EQ(state->command->done, 0);
    // The middle of each side, 200 mils from the nearest corner, so a pick meets one track and not
    // two that share an end.
    const int picks[4][2] = {{200, 0}, {400, 200}, {200, 400}, {0, 200}};
    // three sides make no closed border: refused, the command stays
    for (int i = 0; i < 3; ++i) {
        event(picks[i][0], picks[i][1], kEventPoint);
        // A pick raises the sub-state to 1 and the right button accepts it. A further right
        // button, with no pick waiting, asks for the border to be closed and poured.
        EXPECT_EQ(state->command->sub_state, 1) << i;
        event(0, 0, kEventBack);
    }
    plat::expect_box("Border not closed", plat::kDefaultButton);
    event(0, 0, kEventBack);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(polygons(dsn_item_list(state)), 0);
    // All four sides are picked again after the refusal, not just the one that was left out.
    for (const auto& p : picks) {
        event(p[0], p[1], kEventPoint);
        event(0, 0, kEventBack);
    }
    event(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 0) << "the command stays for the next border";
    // the ring's inside less half the track and the clearance on each side
    EXPECT_NEAR(area(dsn_item_list(state)), 370.0 * 370.0, 370.0 * 370.0 * 0.01);
    // right button with nothing picked ends the command
    event(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->settings->object_snap[kEditorCam], 0);
}

TEST_F(EditAddPour, AreaFillPoursInsideARingAndReportsAnOpenOne)
{
    poly_fill_state()->add_mode = 2;
    NetRec* b = net_find_or_create(state, "B");
    track(b, 0, 0, 400, 0);
    track(b, 400, 0, 400, 400);
    track(b, 400, 400, 0, 400);
    track(b, 0, 400, 0, 0);
    cmd_start(state, 952);
    ui_toolbar_set_net_name(state, "[New]");
    const int nets = net_count();
    // One point inside the ring is enough in this mode. The new net empties the undo journal here
    // just as it does for a drawn border.
    event(200, 200, kEventPoint);
    EXPECT_EQ(net_count(), nets + 1);
    EXPECT_EQ(buffer(), "[New]");
    EXPECT_EQ(undo_can_undo(state), 0);
    plat::expect_box("Border not closed.", plat::kDefaultButton);
    // This point lies outside the 400-mil ring, so no border encloses it and the command reports
    // that but keeps running.
    event(1200, 1200, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    event(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditAddPour, PlainPolygonClosesOntoItsFirstPointInOneUndoStep)
{
    play("add_polygon@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 100, 100\naxy@ 0, 0\nback@\nend@\n");
    ListHead* items = dsn_item_list(state);
    ASSERT_EQ(polygons(items), 1);
    Item* p = itm_first(items);
    // Three corners plus the closing vertex. The repeated first point and the right button after
    // it must not add a fifth.
    EXPECT_EQ(vtx_count(itm_vertices(p)), 4);
    EXPECT_EQ(poly_orientation(itm_vertices(p)), 1);
    // Half of a 100 by 100 square, so 5000 square mils.
    EXPECT_NEAR(area(items), 5000.0, 1.0);
    EXPECT_EQ(state->attr->width, 7 * kMil);
    undo_take_back(state);
    EXPECT_EQ(polygons(items), 0);
}

TEST_F(EditAddPour, AddPolygonOpensTheSettingsAndStartsThePour)
{
    // On a reference layer the command warns and finishes by itself, without opening the dialog or
    // handing over to the pour.
    top->status = 2;
    plat::expect_box("WARNING", plat::kDefaultButton);
    cmd_start(state, 208);
    EXPECT_NE(state->command->id, 952) << "a reference layer opens nothing";
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    top->status = 0;
    // The dialog's OK click is queued before the command starts. Once it is accepted, the current
    // command is the pour itself, still waiting for its first point, and TearDown ends it.
    plat::expect_dialog("PolygonDlgBox", {plat::ui::click(kPourDialogOk)});
    cmd_start(state, 208);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(state->command->id, 952);
    EXPECT_EQ(state->command->done, 0);
}

}  // namespace
