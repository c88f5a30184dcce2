// Slivers: the command's layer checks and dialog, the run on a copper neck
// through the rule database (list 1), and the mask sliver fill against
// shapely's union of the openings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "checks_shape_util.h"
#include "design_fixture.h"
#include "frame_ui_fixture.h"
#include "poly_test_util.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kSlMil = 12700;

// two 20,000 pads joined by a neck 1,600 wide from x 70,000 to 80,000
const std::vector<DbPoint> kSlNeck{{50000, 0},     {70000, 0},     {70000, 9200},  {80000, 9200},
                                   {80000, 0},     {100000, 0},    {100000, 20000}, {80000, 20000},
                                   {80000, 10800}, {70000, 10800}, {70000, 20000}, {50000, 20000}};

class Sliver : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        err_free_all(state);
        sliver_params_free();
        sliver_reset_settings();
        state->command->macro_running = 0;
        state->current_editor = kEditorCam;
        for (int n = 0; n < 4; ++n)
            if (LayerRec* other = lyr_find(state->current_list, n))
                other->status = 1;
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        state->settings->composite_view = 0;
        state->settings->unit_system = 0;
        err_close_panel(state);
        err_free_all(state);
        sliver_params_free();
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    Item* polygon(const std::vector<DbPoint>& pts, LayerRec* on)
    {
        const DrawAttr attr{on, -1, 0, 0};
        return itm_add_poly(state, dsn_item_list(state), chk_test::points_list(pts), &attr, 1, 0, nullptr, 1);
    }
    static std::vector<DbPoint> rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
};

// The layer checks before the dialog, each with its message and title.
TEST_F(Sliver, LayerChecksBeforeTheDialog)
{
    using namespace plat::ui;
    struct Case {
        const char* name;
        int mask_mode;
        bool composite;
        std::vector<int> on_types;
        const char* message;  // null: the dialog opens
    };
    const Case cases[] = {
        {"mask mode in composite view", 1, true, {11}, "No Mask Top or Mask Bot layers are on, nothing to check!"},
        {"mask mode without a mask layer on", 1, false, {0}, "No Mask Top or Mask Bot layers are on, nothing to check!"},
        {"mask mode with a mask layer on", 1, false, {12}, nullptr},
        {"copper mode with only mask layers", 0, false, {11, 12},
         "No layrs or composties are on that can be checked for slivers, nothing to check!"},
        {"copper mode with only mask layers, composite view", 0, true, {11}, nullptr},
        {"copper mode with a copper layer", 0, false, {11, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 4; ++n)
            lyr_find(state->current_list, n)->status = 1;
        int n = 0;
        for (int type : c.on_types)
            layer(n++, type);
        state->settings->composite_view = c.composite ? 1 : 0;
        if (c.message)
            plat::expect_box(c.message, plat::IDOK);
        else
            plat::expect_dialog("SliverDLG", {click(1009)});
        state->command->id = 1001 + c.mask_mode;
        sliver_command(state, 0, 0, 0, c.mask_mode);
        EXPECT_EQ(state->command->done, 1);
        EXPECT_EQ(plat::unexpected_report(), "");
    }
}

// First-use size in mils and millimetres, the caption and the Fix check box
// by mode, a size of 0 refused, OK posting the settings.
TEST_F(Sliver, DialogFirstUseModesAndRefusal)
{
    using namespace plat::ui;
    layer(0, 0);
    layer(1, 11);
    struct Case {
        const char* name;
        int unit, mask_mode;
        const char* size, *caption;
        bool fix_enabled;
    };
    const Case cases[] = {
        {"copper, mils", 0, 0, "8.0", "Copper Sliver Detection", false},
        {"mask, millimetres", 1, 1, "0.2", "Mask Sliver Detection", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sliver_reset_settings();
        state->settings->unit_system = c.unit;
        std::string size, caption;
        bool fix = false, fix_checked = false;
        plat::expect_dialog("SliverDLG", {call([&](plat::HWND dlg) {
                                              size = frame_ui::item_text(dlg, 1001);
                                              char text[80] = {};
                                              plat::GetWindowText(dlg, text, sizeof text);
                                              caption = text;
                                              fix = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1003));
                                              fix_checked = plat::IsDlgButtonChecked(dlg, 1003) != 0;
                                          }),
                                          click(1009)});
        EXPECT_EQ(sliver_dialog(state, c.mask_mode), 1009);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(fix, c.fix_enabled);
        EXPECT_EQ(fix_checked, c.fix_enabled);
    }
    state->settings->unit_system = 0;
    int focus = 0;
    plat::expect_dialog("SliverDLG", {type(1001, "0"), click(1008),
                                      call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }),
                                      type(1001, "5"), click(1006), click(1008)});
    plat::expect_box("Maximum size must be greater 0!", plat::IDOK);
    EXPECT_EQ(sliver_dialog(state, 0), 1006);
    EXPECT_EQ(focus, 1001);
    const TrapSliverParams* p = trap_sliver_params();
    EXPECT_EQ(p->size, 5 * kSlMil);
    EXPECT_EQ(p->restrict_layers, 0);
    EXPECT_EQ(p->fix, 0) << "copper mode passes no fix";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A copper neck is found on the copper layer and entered in list 1 without
// a fix; a run restricted to mask layers finds nothing on a design without
// them.
TEST_F(Sliver, CopperNeckFoundInListOne)
{
    LayerRec* top = layer(0, 0);
    ASSERT_NE(polygon(kSlNeck, top), nullptr);
    cmd_macro_post(state, 11008, 2000, 0, 1, 1, 0, "");
    plat::expect_box("Fixed 0 of 1 Slivers found!", plat::IDOK);
    EXPECT_EQ(mc_sliver_layer(state), 1);
    ASSERT_EQ(err_count(1), 1);
    const ErrorRec* e = err_list_head(1)->first;
    EXPECT_EQ(e->owner, top);
    EXPECT_EQ(e->detail, 1);
    EXPECT_EQ(e->fix_state, 0) << "a copper sliver has no fix";
    EXPECT_EQ(e->fix_target, 0);
    EXPECT_LE(e->min_x, 70100) << "the box spans the neck";
    EXPECT_GE(e->max_x, 79900);
    EXPECT_LE(e->min_y, 9200);
    EXPECT_GE(e->max_y, 10800);
    cmd_macro_post(state, 11008, 2000, 1, 1, 1, 0, "");
    plat::expect_box("Found no new Slivers!", plat::IDOK);
    EXPECT_EQ(mc_sliver_layer(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Composite view on: the neck is found in the current composite's layer,
// owned by the composite.
TEST_F(Sliver, CopperNeckFoundInTheComposite)
{
    LayerRec* top = layer(0, 0);
    ASSERT_NE(polygon(kSlNeck, top), nullptr);
    state->settings->composite_view = 1;
    state->settings->composite_id = 0;
    Composite* c = comp_get_or_create(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    comp_append_layer(c, top, 1, 0);
    cmd_macro_post(state, 11008, 2000, 0, 1, 1, 0, "");
    plat::expect_box("Fixed 0 of 1 Slivers found!", plat::IDOK);
    EXPECT_EQ(mc_sliver_layer(state), 1);
    ASSERT_EQ(err_count(1), 1);
    const ErrorRec* e = err_list_head(1)->first;
    EXPECT_EQ(e->owner, c);
    EXPECT_LE(e->min_x, 70100) << "the box spans the neck";
    EXPECT_GE(e->max_x, 79900);
    EXPECT_LE(e->min_y, 9200);
    EXPECT_GE(e->max_y, 10800);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Mask mode: clicking Fix Slivers and Remove Old Slivers toggles them; the
// next opening shows them off and a click turns them on again.
TEST_F(Sliver, DialogCheckBoxesToggleWhenClicked)
{
    using namespace plat::ui;
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        bool fix_shown = !on, remove_shown = !on;
        plat::expect_dialog("SliverDLG", {call([&](plat::HWND dlg) {
                                              fix_shown = plat::IsDlgButtonChecked(dlg, 1003) != 0;
                                              remove_shown = plat::IsDlgButtonChecked(dlg, 1004) != 0;
                                          }),
                                          click(1003), click(1004), click(1008)});
        EXPECT_EQ(sliver_dialog(state, 1), 1005);
        EXPECT_EQ(fix_shown, !on);
        EXPECT_EQ(remove_shown, !on);
        const TrapSliverParams* p = trap_sliver_params();
        EXPECT_EQ(p->fix, on);
        EXPECT_EQ(p->remove_old, on);
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A mask layer holds the openings: the mask between two openings is a
// sliver when narrower than the size. The run finds the dam, fixes it with
// the mask sliver fill and enters it in list 1 with the fill as its target;
// run again, it finds nothing.
TEST_F(Sliver, MaskSliverRunFindsAndFixesTheDam)
{
    LayerRec* mask = layer(1, 11);
    ASSERT_NE(polygon(rect(0, 0, 400000, 400000), mask), nullptr);
    ASSERT_NE(polygon(rect(450000, 0, 850000, 400000), mask), nullptr);
    cmd_macro_post(state, 11008, 10 * kSlMil, 1, 1, 1, 0, "");
    plat::expect_box("Fixed 1 of 1 Slivers found!", plat::IDOK);
    EXPECT_EQ(mc_sliver_layer(state), 1);
    ASSERT_EQ(err_count(1), 1);
    const ErrorRec* e = err_list_head(1)->first;
    EXPECT_EQ(e->owner, mask);
    EXPECT_EQ(e->fix_state, 2);
    EXPECT_EQ(e->fix_kind, 5);
    ASSERT_NE(e->fix_target, 0);
    auto* fill = static_cast<Item*>(dsn_item_list(state)->last);
    EXPECT_EQ(e->fix_target, fill->id);
    EXPECT_EQ(fill->layer, mask);
    EXPECT_LE(e->min_x, 400000) << "the box spans the dam";
    EXPECT_GE(e->max_x, 450000);
    plat::expect_box("Found no new Slivers!", plat::IDOK);
    EXPECT_EQ(mc_sliver_layer(state), 0);
    EXPECT_EQ(err_count(1), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A negative plane: two clearances 1,600 apart leave a copper neck between
// them, found by a copper sliver run; the clearances themselves are wide.
TEST_F(Sliver, NegativePlaneNeckBetweenClearances)
{
    LayerRec* plane = layer(2, 2);
    ASSERT_NE(polygon(rect(0, 0, 50000, 20000), plane), nullptr);
    ASSERT_NE(polygon(rect(0, 21600, 50000, 40000), plane), nullptr);
    cmd_macro_post(state, 11008, 2000, 0, 1, 0, 0, "");
    plat::expect_box("Found 1 new Slivers!", plat::IDOK);
    EXPECT_EQ(mc_sliver_layer(state), 1);
    ASSERT_EQ(err_count(1), 1);
    const ErrorRec* e = err_list_head(1)->first;
    EXPECT_EQ(e->owner, plane);
    EXPECT_EQ(e->fix_state, 0);
    EXPECT_LE(e->min_y, 20000) << "the box spans the neck";
    EXPECT_GE(e->max_y, 21600);
    EXPECT_LT(e->min_x, 50000);
    EXPECT_GT(e->max_x, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// shapely: the openings' union before and after the fill, and the closing
// of the openings by d with round corners; prints the area the fill adds
// and the area the closing adds
const char* const kSlOracle = R"PY(
import sys
from shapely.geometry import Polygon
from shapely.ops import unary_union
lines = open(sys.argv[1]).read().split('\n')
def polys(line):
    out = []
    for part in line.split(';'):
        v = [int(t) for t in part.split()]
        if len(v) >= 6:
            out.append(Polygon(list(zip(v[0::2], v[1::2]))).buffer(0))
    return unary_union(out)
before, after, d = polys(lines[0]), polys(lines[1]), float(lines[2])
closed = before.buffer(d, 64).buffer(-d, 64)
print(after.area - before.area, closed.area - before.area)
)PY";

std::string sl_polys(ListHead* items, LayerRec* layer)
{
    std::ostringstream out;
    for (auto* it = items ? static_cast<Item*>(items->first) : nullptr; it; it = it->next)
        if (it->kind == kItemPoly && it->layer == layer)
            out << poly_test::coords(it->u.poly.vertices) << ";";
    return out.str();
}

// Two openings with a dam between them: a dam narrower than 2d closes, a
// wider one stays; the new item is journalled; not on a copper layer.
TEST_F(Sliver, MaskSliverFillClosesNarrowDamsOnly)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    LayerRec* mask = layer(1, 11);
    const std::int32_t size = 10 * kSlMil;            // r 63,500, d 69,850
    const std::int32_t two_d = 2 * 69850;
    struct Case {
        const char* name;
        std::int32_t dam;
        bool closes;
    };
    const Case cases[] = {
        {"dam 10 units narrower than 2d", two_d - 10, true},
        {"dam 10,000 wider than 2d", two_d + 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        const std::int32_t x1 = 400000 + c.dam;
        ASSERT_NE(polygon(rect(0, 0, 400000, 400000), mask), nullptr);
        ASSERT_NE(polygon(rect(x1, 0, x1 + 400000, 400000), mask), nullptr);
        const std::string before = sl_polys(dsn_item_list(state), mask);
        const Box sliver{400000, 220000, x1, 180000};
        std::int32_t id = 0;
        EXPECT_EQ(mask_sliver_fill(state, mask, size, &sliver, &id), 1);
        EXPECT_EQ(id, static_cast<Item*>(dsn_item_list(state)->last)->id);
        const std::vector<double> areas = poly_test::oracle(
            kSlOracle, before + "\n" + sl_polys(dsn_item_list(state), mask) + "\n69850\n");
        ASSERT_EQ(areas.size(), 2u);
        if (c.closes) {
            EXPECT_GT(areas[1], 0.0) << "the closing bridges the dam";
            EXPECT_NEAR(areas[0], areas[1], 0.02 * areas[1]) << "the fill adds what the closing adds";
        } else {
            // shapely's round buffers lose a few parts per million of the squares
            const double tolerance = 1e-5 * 2 * 400000.0 * 400000.0;
            EXPECT_NEAR(areas[1], 0.0, tolerance) << "the closing leaves a wide dam";
            EXPECT_NEAR(areas[0], 0.0, tolerance) << "the dam stays";
        }
        const int count = dsn_item_list(state)->count;
        undo_replay_back(state);
        EXPECT_EQ(dsn_item_list(state)->count, 2) << "Undo takes the fill back (" << count << " before)";
    }
    LayerRec* top = layer(0, 0);
    const Box sliver{0, 10, 10, 0};
    std::int32_t id = -1;
    EXPECT_EQ(mask_sliver_fill(state, top, size, &sliver, &id), 0);
    EXPECT_EQ(id, 0);
}

}  // namespace
