// Measure Point-Point and the Query window's object fields, driven as the
// dispatcher drives the commands (events 0, 1, 3, 4) on a headless job
// whose Query window is a plain dialog with the fields 1400..1436; Measure
// Object-Object picking tracks of a small design and drawing them
// highlighted in its view.
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design_fixture.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame_ui_fixture.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kMsTestMm = 500000;  // database units per millimetre

class ChkMeasure : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        plat::DialogTemplate t;
        t.name = "CHK_MEASURE_TEST_QUERY";
        t.caption = "Query";
        t.cx = 200;
        t.cy = 200;
        for (int id = 1400; id <= 1436; ++id) {
            if (id > 1416 && id < 1420)
                continue;
            plat::DialogItem item;
            item.id = id;
            item.cls = "STATIC";
            item.x = id < 1420 ? 5 : 80;
            item.y = 5 + 10 * ((id - 1400) % 20);
            item.cx = 70;
            item.cy = 9;
            t.items.push_back(item);
        }
        plat::register_dialog_template(t);
        query = plat::CreateDialogParam(nullptr, "CHK_MEASURE_TEST_QUERY", main, plain_proc, 0);
        state->window->query1 = query;
        state->command->id = 530;
    }
    void TearDown() override
    {
        state->window->query1 = nullptr;
        plat::DestroyWindow(query);
        frame_ui::Fixture::TearDown();
    }
    static plat::LRESULT plain_proc(plat::HWND, plat::UINT msg, plat::WPARAM, plat::LPARAM)
    {
        return msg == plat::WM_INITDIALOG ? 1 : 0;
    }
    std::string field(int id) { return frame_ui::item_text(query, id); }
    bool shown(int id) { return plat::IsWindowVisible(plat::GetDlgItem(query, id)) != 0; }
    void units(int unit, int resolution)
    {
        state->settings->unit_system = unit;
        state->settings->resolution = resolution;
    }
    plat::HWND query = nullptr;
};

TEST_F(ChkMeasure, PointPointFieldsInMillimetres)
{
    units(1, 1000);
    chk_measure_points(state, 0, 0, 0);
    chk_measure_points(state, 0, 0, 1);
    chk_measure_points(state, kMsTestMm, 2 * kMsTestMm, 1);
    EXPECT_EQ(field(1400), "pt1:");
    EXPECT_EQ(field(1405), "angle(deg):");
    EXPECT_EQ(field(1420), "0.000:0.000");
    EXPECT_EQ(field(1421), "1.000:2.000");
    EXPECT_EQ(field(1422), "1.000");
    EXPECT_EQ(field(1423), "2.000");
    EXPECT_EQ(field(1424), "2.236");
    EXPECT_EQ(field(1425), "63.43");
    EXPECT_FALSE(shown(1406)) << "fields after the angle are hidden";
    EXPECT_FALSE(shown(1426));
    EXPECT_EQ(state->command->sub_state, 2);
    // a further point moves the second point; the first stays
    chk_measure_points(state, -kMsTestMm, 0, 1);
    EXPECT_EQ(field(1420), "0.000:0.000");
    EXPECT_EQ(field(1421), "-1.000:0.000");
    EXPECT_EQ(field(1425), "180.00");
    chk_measure_points(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(ChkMeasure, EqualPointsAndInchesAtFourDecimals)
{
    units(0, 10);
    chk_measure_points(state, 0, 0, 0);
    chk_measure_points(state, 12700000, 0, 1);
    chk_measure_points(state, 12700000, 0, 1);
    EXPECT_EQ(field(1420), "1.0000:0.0000");
    EXPECT_EQ(field(1424), "0.0000");
    EXPECT_EQ(field(1425), "0.00");
    // a step back from the second point shows the labels alone again
    chk_measure_points(state, 0, 0, 4);
    EXPECT_EQ(state->command->sub_state, 1);
    EXPECT_EQ(field(1404), "dist:");
    EXPECT_FALSE(shown(1420));
    EXPECT_FALSE(shown(1424));
}

TEST_F(ChkMeasure, ObjectFieldsAndNoData)
{
    units(1, 1000);
    const std::int32_t anchor[2] = {0, 0};
    ui_feedback_set(state, 35, anchor, nullptr);
    chk_measure_show_objects(state, 0, DbPoint{0, 0}, DbPoint{0, 0});
    EXPECT_EQ(field(1404), "dist:");
    EXPECT_EQ(field(1424), "0.000");
    EXPECT_FALSE(shown(1420)) << "overlapping objects show no points";
    EXPECT_FALSE(shown(1425));
    EXPECT_EQ(state->session->feedback_kind, 0) << "the feedback line is removed";

    chk_measure_show_objects(state, kMsTestMm, DbPoint{0, 0}, DbPoint{kMsTestMm, 0});
    EXPECT_EQ(field(1421), "1.000:0.000");
    EXPECT_EQ(field(1424), "1.000");
    EXPECT_EQ(state->session->feedback_kind, 37);

    chk_measure_show_no_data(state, 0, 1);
    EXPECT_EQ(field(1400), "On this");
    EXPECT_EQ(field(1420), "current layer,");
    EXPECT_EQ(field(1401), "Obj.1");
    EXPECT_EQ(field(1421), "has no data");
    EXPECT_FALSE(shown(1402));
    chk_measure_show_no_data(state, 1, 0);
    EXPECT_EQ(field(1401), "Obj.2");
    chk_measure_show_no_data(state, 0, 0);
    EXPECT_EQ(field(1402), "Obj.2");
    EXPECT_EQ(field(1422), "has no data");
}

// The program's own Query window: it opens as a caption alone and must grow
// to show the fields Measure writes (the dist: row and its value at least).
class ChkMeasureQueryWindow : public frame_ui::Fixture {
protected:
    void TearDown() override
    {
        query_close_dialog(state);
        frame_ui::Fixture::TearDown();
    }
    plat::RECT rect(plat::HWND w)
    {
        plat::RECT r{};
        plat::GetWindowRect(w, &r);
        return r;
    }
    // the field lies inside the window and is shown
    bool visible_in_window(int id)
    {
        plat::HWND w = state->window->query1;
        plat::HWND c = plat::GetDlgItem(w, id);
        if (!c || !plat::IsWindowVisible(c))
            return false;
        const plat::RECT d = rect(w), f = rect(c);
        return f.top >= d.top && f.bottom <= d.bottom;
    }
};

TEST_F(ChkMeasureQueryWindow, TheWindowShowsEveryFieldWritten)
{
    state->command->id = 530;
    state->settings->unit_system = 0;
    state->settings->resolution = 10;
    chk_measure_points(state, 0, 0, 0);
    ASSERT_NE(state->window->query1, nullptr);
    EXPECT_TRUE(visible_in_window(1404)) << "the labels alone, before the first point";
    chk_measure_points(state, 0, 0, 1);
    chk_measure_points(state, 12700000, 0, 1);
    for (int id : {1400, 1404, 1405, 1420, 1424, 1425})
        EXPECT_TRUE(visible_in_window(id)) << "field " << id;
    EXPECT_EQ(frame_ui::item_text(state->window->query1, 1424), "1.0000");

    state->command->id = 531;
    chk_measure_show_objects(state, 12700000, DbPoint{0, 0}, DbPoint{12700000, 0});
    for (int id : {1400, 1403, 1404, 1424})
        EXPECT_TRUE(visible_in_window(id)) << "object field " << id;
    EXPECT_FALSE(visible_in_window(1405));
}

// Object-Object through the command dispatcher: horizontal tracks 10 units
// wide (10 pixels in the view) at y = 100,000 (A), 200,000 (B) and
// 50,000 (C), from x = 50,000 to 350,000, and a vertical track D crossing
// A at x = 200,000; distances in millimetres at resolution 1000.
class ChkMeasureObjects : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    int dcode = -1;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        top = lyr_find(state->current_list, 0);
        lyr_put_type(top, 0);
        top->status = 0;
        top->flash_visible = top->draw_visible = 1;
        state->attr->layer = top;
        state->current_editor = kEditorCam;
        state->settings->snap_distance[kEditorCam] = 3000;
        state->settings->unit_system = 1;
        state->settings->resolution = 1000;
        draw_test::window_open(state, main);
        draw_test::view_set(state, state->current_editor);
        draw_test::redraw_plain(state);
        draw_test::window_fill(state);
        dcode = apt_table_find_or_add_shape(state->apertures, 1, 10000, 10000, 0.0, nullptr, nullptr);
    }
    void TearDown() override
    {
        if (state->command->id == 531 && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        draw_test::window_close(state, main);
        design_test::StartedDesign::TearDown();
    }
    Item* track(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        DrawAttr attr{top, dcode, 0, -1};
        Item* item = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        draw_item(state, item, 0);
        return item;
    }
    std::string field(int id) { return frame_ui::item_text(state->window->query1, id); }
    bool shown(int id) { return plat::IsWindowVisible(plat::GetDlgItem(state->window->query1, id)) != 0; }
    int selected()
    {
        int n = 0;
        for (auto* r = static_cast<ItemRef*>(selection.first); r; r = r->next)
            ++n;
        return n;
    }
    void click(std::int32_t x, std::int32_t y) { cmd_event(state, x, y, kEventPoint); }
};

TEST_F(ChkMeasureObjects, PicksMeasuresAndRedrawsTheSelection)
{
    ASSERT_GE(dcode, 0);
    Item* a = track(50000, 100000, 350000, 100000);
    Item* b = track(50000, 200000, 350000, 200000);
    Item* c = track(50000, 50000, 350000, 50000);
    ASSERT_TRUE(a && b && c);
    const auto plain = draw_test::window_shot(state);
    cmd_start(state, 531);
    ASSERT_EQ(state->command->id, 531);
    // the first object: selected and drawn highlighted
    click(100000, 100000);
    EXPECT_EQ(state->command->sub_state, 1);
    ASSERT_EQ(selected(), 1);
    EXPECT_TRUE(itm_is_highlighted(a));
    const auto first_lit = draw_test::window_shot(state);
    EXPECT_GT(draw_test::shots_differ(plain, first_lit), 2000) << "the picked track is drawn highlighted";
    // the second: 100,000 apart less the two half widths
    click(100000, 200000);
    EXPECT_EQ(state->command->sub_state, 2);
    ASSERT_NE(state->window->query1, nullptr);
    EXPECT_EQ(field(1404), "dist:");
    EXPECT_EQ(field(1424), "0.180");
    EXPECT_EQ(field(1423), "0.180");
    EXPECT_TRUE(itm_is_highlighted(b));
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(state->session->feedback_kind, 37);
    // a third object replaces the second, which is drawn normally again
    click(100000, 50000);
    EXPECT_FALSE(itm_is_highlighted(b));
    EXPECT_TRUE(itm_is_highlighted(c));
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(field(1424), "0.080");
    // the end draws the selection normally: the view is as before the command
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(itm_is_highlighted(a));
    EXPECT_EQ(draw_test::shots_differ(plain, draw_test::window_shot(state)), 0);
    EXPECT_EQ(state->window->query1, nullptr);
}

TEST_F(ChkMeasureObjects, FirstObjectAgainAndObjectsUnderOnePoint)
{
    // picks go on from the object the last pick found, in the order the
    // tracks were added: A, E (short, above A), D (crossing A)
    ASSERT_GE(dcode, 0);
    Item* a = track(50000, 100000, 350000, 100000);
    Item* e = track(50000, 220000, 150000, 220000);
    Item* d = track(200000, 20000, 200000, 280000);
    ASSERT_TRUE(a && e && d);
    cmd_start(state, 531);
    click(100000, 100000);
    ASSERT_EQ(selected(), 1);
    click(100000, 220000);
    EXPECT_EQ(field(1424), "0.220");
    // A itself again (the pick starting afresh): the fields are cleared, A stays first
    cmd_event(state, 0, 0, kEventResume);
    click(100000, 100000);
    EXPECT_FALSE(shown(1424));
    EXPECT_EQ(state->session->feedback_kind, 0);
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(itm_is_highlighted(a));
    EXPECT_FALSE(itm_is_highlighted(e));
    EXPECT_EQ(static_cast<ItemRef*>(selection.first)->drop, 0) << "the first object is not dropped";
    EXPECT_EQ(state->command->sub_state, 2);
    // where A and D cross, a pick that meets A again goes on to D: touching
    click(200000, 100000);
    EXPECT_EQ(field(1424), "0.000");
    EXPECT_FALSE(shown(1420)) << "touching objects show no points";
    EXPECT_TRUE(itm_is_highlighted(d));
    // a step back empties the selection; another ends the command
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(state->command->sub_state, 0);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace
