// The drawing-layer guards: which layer each editor tests, the reference
// layer's message, and the two messages a caller asks for.
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

class FabrulesDrawLayerGuard : public design_test::StartedDesign {
protected:
    LayerRec drawn{}, typed{};
    DrawAttr attr{&drawn, -1, 0, 0};
    DrawAttrEx attr_ex{0, 31, &typed, -1, 0, 0};
    DrawAttr* saved_attr = nullptr;
    DrawAttrEx* saved_ex = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_attr = state->attr;
        saved_ex = state->attr_ex;
        state->attr = &attr;
        state->attr_ex = &attr_ex;
    }
    void TearDown() override
    {
        state->attr = saved_attr;
        state->attr_ex = saved_ex;
        state->current_editor = kEditorCam;
        design_test::StartedDesign::TearDown();
    }
};

// Editor, the type of the drawing attributes' layer and of the layer-type
// attributes' layer, and whether drawn data may go there.
struct GuardCase {
    const char* name;
    int editor;
    int drawn_type, typed_type;
    int takes;
};

const GuardCase kGuardCases[] = {
    {"CAM editor, NC layer", kEditorCam, 21, 0, 0},
    {"CAM editor, copper", kEditorCam, 0, 21, 1},
    {"NC editor, NC layer", kEditorNc, 21, 0, 0},
    {"Panel editor, NC layer", kEditorPanel, 21, 0, 0},
    {"Part editor always", kEditorPart, 21, 21, 1},
    {"Cap editor always", kEditorCap, 21, 21, 1},
    {"Symbol editor, layer-type NC", kEditorSymbol, 0, 21, 0},
    {"Symbol editor, layer-type copper", kEditorSymbol, 21, 0, 1},
};

TEST_F(FabrulesDrawLayerGuard, NcLayersTakeNoDrawnDataButInThePartAndCapEditors)
{
    for (const GuardCase& k : kGuardCases) {
        state->current_editor = k.editor;
        drawn.type = k.drawn_type;
        typed.type = k.typed_type;
        EXPECT_EQ(draw_layer_not_nc(state), k.takes) << k.name;
        EXPECT_EQ(lyr_current_takes_data(state), k.takes) << k.name;
    }
    // no layer at all passes
    state->current_editor = kEditorCam;
    attr.layer = nullptr;
    EXPECT_EQ(draw_layer_not_nc(state), 1);
}

TEST_F(FabrulesDrawLayerGuard, ReferenceLayerIsRefusedWithMessageThree)
{
    state->current_editor = kEditorCam;
    EXPECT_EQ(draw_layer_is_ref(state), 0);
    drawn.status = 2;
    plat::expect_box("reference layer", plat::kDefaultButton);
    EXPECT_EQ(draw_layer_is_ref(state), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // the Symbol editor asks of its layer-type layer
    state->current_editor = kEditorSymbol;
    EXPECT_EQ(draw_layer_is_ref(state), 0);
    // silent while a macro plays
    state->current_editor = kEditorCam;
    state->command->macro_running = 1;
    EXPECT_EQ(draw_layer_is_ref(state), 1);
    state->command->macro_running = 0;
}

TEST_F(FabrulesDrawLayerGuard, MessagesOneAndTwoBySelector)
{
    plat::expect_box("holds NC data", plat::kDefaultButton);
    EXPECT_EQ(draw_layer_message(0), 1);
    plat::expect_box("cannot take drawn data", plat::kDefaultButton);
    EXPECT_EQ(lyr_warn_message(1), 1);
    EXPECT_EQ(draw_layer_message(2), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

}  // namespace
