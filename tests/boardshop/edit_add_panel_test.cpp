// Panel > Add > Step Image and Panel > Add > Symbol: images of the design
// placed where clicked (the border's lower-left corner made the step origin
// when there is none), instances of a symbol chosen in the chooser or by the
// macro, turned by T, copied in from the library, refused without an NC
// layer for their drills; one undo step each. And the placement that the
// data model's walks map an instance's geometry through.
#include <string>
#include <vector>

#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
constexpr int kCmdStepImage = 266, kCmdAddSymbol = 265;
constexpr int kChooserOk = 1998, kChooserCancel = 1999;

class EditAddPanel : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        state->attr->width = 0;
        state->attr->dcode = -1;
        state->design->anchor_set = 0;
        lyr_set_clear_list(dsn_layer_sets(state));
    }
    void TearDown() override
    {
        state->current_editor = kEditorCam;
        state->design->anchor_set = 0;
        sym_list_clear(state, dsn_symbol_list(state, 0));
        sym_list_clear(state, dsn_symbol_list(state, 1));
        lyr_set_clear_list(dsn_layer_sets(state));
        edit_add_test::Fixture::TearDown();
    }
    std::vector<StepImage*> images()
    {
        std::vector<StepImage*> out;
        for (StepImage* i = pnl_first_image(state->panel); i; i = i->next)
            out.push_back(i);
        return out;
    }
    std::vector<SymInst*> instances()
    {
        std::vector<SymInst*> out;
        for (SymInst* i = pnl_first_symbol_inst(state->panel); i; i = i->next)
            out.push_back(i);
        return out;
    }
    // a symbol of a list with a box of 20 x 20 mils about its reference point
    SymbolDef* symbol(int list, const char* name)
    {
        SymbolDef* s = sym_append_new(dsn_symbol_list(state, list), name);
        const Box box{-10 * kMil, 10 * kMil, 10 * kMil, -10 * kMil};
        sym_box_set(s, &box);
        return s;
    }
    void stackup()
    {
        LayerSet* set = lyr_set_get(dsn_layer_sets(state), 1);
        lyr_set_put_type(set, 3);
        lyr_set_put_member(set, 1, top);
    }
};

TEST_F(EditAddPanel, StepImagesAtTheClicksEachItsOwnUndoStep)
{
    play("add_line@\naxy@ 100, 200\naxy@ 600, 500\nend@\n");
    state->current_editor = kEditorPanel;
    cmd_start(state, kCmdStepImage);
    EXPECT_EQ(state->design->anchor_set, 1);
    // the box follows the cursor
    EXPECT_EQ(state->session->feedback_kind, 41);
    EXPECT_EQ(state->session->p1x, 0);
    EXPECT_EQ(state->session->p1y, 0);
    click(1000 * kMil, 1000 * kMil, kEventPoint);
    click(3000 * kMil, 1000 * kMil, kEventPoint);
    cmd_event(state, 0, 0, kEventSuspend);
    EXPECT_EQ(state->session->feedback_kind, 0);
    cmd_event(state, 0, 0, kEventResume);
    EXPECT_EQ(state->session->feedback_kind, 41);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    std::vector<StepImage*> got = images();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->loc_x, 1000 * kMil);
    EXPECT_EQ(got[1]->loc_x, 3000 * kMil);
    EXPECT_EQ(got[1]->loc_y, 1000 * kMil);
    EXPECT_EQ(got[1]->angle, 0.0);
    EXPECT_EQ(got[1]->design, state->design);
    // each image is its own undo step
    undo_take_back(state);
    EXPECT_EQ(images().size(), 1u);
    // the highlight of the image the Find command stands on
    app_change_step_image_set(state, got[0]->id);
    EXPECT_EQ(stepimage_highlight_draw(state), 1);
    app_change_step_image_set(state, got[0]->id + 50);
    EXPECT_EQ(stepimage_highlight_draw(state), 0);
    EXPECT_EQ(stepimage_highlight_draw(nullptr), 0);
}

TEST_F(EditAddPanel, TheBorderGivesTheExtentsAndASetOriginStays)
{
    play("add_line@\naxy@ 100, 200\naxy@ 600, 500\nend@\n"
         "add_border@\naxy@ 50, 40\naxy@ 700, 40\naxy@ 700, 600\naxy@ 50, 600\nback@\n");
    state->current_editor = kEditorPanel;
    play("add_step_image@\naxy@ 2000, 0\nend@\n");
    EXPECT_EQ(state->design->anchor_x, 50 * kMil);
    EXPECT_EQ(state->design->anchor_y, 40 * kMil);
    ASSERT_EQ(images().size(), 1u);
    EXPECT_EQ(images()[0]->loc_x, 2000 * kMil);
    // a set origin is kept; the box follows the cursor relative to it
    state->design->anchor_x = 0;
    state->design->anchor_y = 0;
    cmd_start(state, kCmdStepImage);
    EXPECT_EQ(state->design->anchor_x, 0);
    EXPECT_EQ(state->session->p1x, 50 * kMil);
    EXPECT_EQ(state->session->p2y, 600 * kMil);
}

TEST_F(EditAddPanel, SymbolsChosenTurnedPlacedAndTakenBack)
{
    stackup();
    SymbolDef* fid = symbol(0, "FID");
    state->current_editor = kEditorPanel;
    plat::expect_dialog("SYMBOL_DLG", {plat::ui::type(1002, "FID"), plat::ui::click(kChooserOk)});
    cmd_start(state, kCmdAddSymbol);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(state->session->feedback_kind, 43);
    state->session->angles[1] = 90.0;
    EXPECT_EQ(mc_add_symbinst_turn(state), 1);
    click(1000 * kMil, 0, kEventPoint);
    click(2000 * kMil, 0, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(mc_add_symbinst_turn(state), 0) << "no placement runs";
    std::vector<SymInst*> got = instances();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->symbol, fid);
    EXPECT_EQ(got[0]->x, 1000 * kMil);
    EXPECT_EQ(got[0]->angle, 90.0);
    EXPECT_EQ(got[1]->x, 2000 * kMil);
    undo_take_back(state);
    EXPECT_EQ(instances().size(), 1u);
    // the chooser cancelled: the command ends at once
    plat::expect_dialog("SYMBOL_DLG", {plat::ui::click(kChooserCancel)});
    cmd_start(state, kCmdAddSymbol);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditAddPanel, ALibrarySymbolNamedInTheToolbarIsCopiedIntoTheDesign)
{
    stackup();
    symbol(0, "FID");
    SymbolDef* lib = symbol(1, "COUPON");
    state->current_editor = kEditorPanel;
    plat::expect_dialog("SYMBOL_DLG", {plat::ui::type(1002, "FID"), plat::ui::click(kChooserOk)});
    cmd_start(state, kCmdAddSymbol);
    // the toolbar's name changed while the command waited
    app_change_symbol_name_set(state, "COUPON");
    cmd_event(state, 0, 0, kEventSuspend);
    cmd_event(state, 0, 0, kEventResume);
    click(500 * kMil, 500 * kMil, kEventPoint);
    // a name no list holds places nothing
    app_change_symbol_name_set(state, "NONE");
    cmd_event(state, 0, 0, kEventSuspend);
    cmd_event(state, 0, 0, kEventResume);
    click(0, 0, kEventPoint);
    cmd_event(state, 0, 0, kEventEnd);
    SymbolDef* own = sym_find(dsn_symbol_list(state, 0), "COUPON");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, lib);
    ASSERT_EQ(instances().size(), 1u);
    EXPECT_EQ(instances()[0]->symbol, own);
    // played, the statement after the command's start names the symbol
    play("add_symbol@\nopenlibitem@ 3, \"COUPON\"\naxy@ 700, 700\nend@\n");
    ASSERT_EQ(instances().size(), 2u);
    EXPECT_EQ(instances()[1]->symbol, own);
    EXPECT_EQ(instances()[1]->x, 700 * kMil);
}

TEST_F(EditAddPanel, ASymbolWithDrillsNeedsAnNcLayer)
{
    stackup();
    SymbolDef* drilled = symbol(0, "PIN");
    DrillSpec spec{};
    spec.kind = 1;  // the smallest tool
    sym_hit_add(state, sym_drills(drilled), 0, 0, &spec, 2);
    state->current_editor = kEditorPanel;
    plat::expect_dialog("SYMBOL_DLG", {plat::ui::type(1002, "PIN"), plat::ui::click(kChooserOk)});
    cmd_start(state, kCmdAddSymbol);
    // no NC layer: the layer chooser offers none and nothing is placed
    plat::expect_dialog("LAYERSELECT_DLG", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_box("Requires an NC Layer for symbol", plat::IDOK);
    click(100 * kMil, 100 * kMil, kEventPoint);
    EXPECT_EQ(instances().size(), 0u);
    // the only NC layer takes the drills
    LayerRec* nc = lyr_find(state->current_list, 2);
    const int type = nc->type;
    lyr_put_type(nc, 21);
    click(100 * kMil, 100 * kMil, kEventPoint);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(instances().size(), 1u);
    EXPECT_NE(instances()[0]->nc_data, nullptr);
    lyr_put_type(nc, type);
}

TEST(SymInstPlacement, TheTransformTurnsAboutTheReferencePointOntoThePosition)
{
    SymbolDef def{};
    def.ref_x = 10;
    def.ref_y = 20;
    SymbolInst inst{};
    inst.symbol = &def;
    inst.x = 110;
    inst.y = 220;
    const struct {
        const char* name;
        double angle;
        DbPoint in, out;
    } rows[] = {
        {"unturned", 0.0, {20, 20}, {120, 220}},
        {"quarter turn", 90.0, {20, 20}, {110, 230}},
        {"half turn", 180.0, {10, 30}, {110, 210}},
        {"reference point", 45.0, {10, 20}, {110, 220}},
    };
    for (const auto& r : rows) {
        inst.angle = r.angle;
        EditTransform t{};
        ASSERT_EQ(sym_inst_transform(&inst, &t), 1) << r.name;
        EXPECT_EQ(t.dx, 100) << r.name;
        EXPECT_EQ(t.dy, 200) << r.name;
        EXPECT_EQ(t.cx, 10) << r.name;
        EXPECT_EQ(t.cy, 20) << r.name;
        EXPECT_EQ(t.angle, r.angle) << r.name;
        EXPECT_EQ(t.mirror, 0) << r.name;
        DbPoint p = r.in;
        sym_inst_map_point(&inst, &p);
        EXPECT_EQ(p.x, r.out.x) << r.name;
        EXPECT_EQ(p.y, r.out.y) << r.name;
        // the edit engine's mapping through the transform agrees
        DbPoint q = r.in;
        sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &q);
        EXPECT_EQ(q.x, r.out.x) << r.name;
        EXPECT_EQ(q.y, r.out.y) << r.name;
    }
    EditTransform t{1, 2, 3, 4, 5.0, 1};
    inst.symbol = nullptr;
    EXPECT_EQ(sym_inst_transform(&inst, &t), 0);
    EXPECT_EQ(t.dx, 0);
    EXPECT_EQ(t.angle, 0.0);
    EXPECT_EQ(sym_inst_transform(nullptr, &t), 0);
}

}  // namespace
