// Measure Point-Point and the Query window's object fields, driven as the
// dispatcher drives the commands (events 0, 1, 3, 4) on a headless job
// whose Query window is a plain dialog with the fields 1400..1436.
#include "checks/checks.h"
#include "frame_ui_fixture.h"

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

}  // namespace
