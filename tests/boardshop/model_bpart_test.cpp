// Build Part: pin label steps, the macro commands' state, a build from
// labelled pads (bottom side turned to top), and the Create Part dialog
// posting its commands in order.
#include <cstring>
#include <string>
#include <vector>

#include "design_fixture.h"
#include "model/model.h"
#include "model/records.h"

namespace {

using plat::ui::check;
using plat::ui::click;
using plat::ui::type;

TEST(ModelBpartLabels, NextLabelTable)
{
    struct Row {
        const char* name;
        const char* label;
        const char* next;  // null: refused, unchanged
    };
    // Digits are counted up as a number, so they can grow: 9A gives 10A. The size 8 passed below
    // includes the terminator, leaving seven characters: PIN999 becomes PIN1000 and fits, while
    // PIN9999 would become PIN10000 with eight and is refused. A refused label must stay as it
    // was.
    const Row rows[] = {
        {"plain number", "1", "2"},
        {"leading number keeps its tail", "9A", "10A"},
        {"later number drops its tail", "P9X", "P10"},
        {"prefix grows", "PIN9", "PIN10"},
        {"no digits", "ABC", nullptr},
        {"eight characters refused", "PIN9999", nullptr},
        {"seven nines refused", "9999999", nullptr},
        {"seven characters fit", "PIN999", "PIN1000"},
        {"long digit run refused", "P99999999999999999999", nullptr},
    };
    for (const Row& r : rows) {
        // Larger than the limit under test, since the longest row has to fit before it can be
        // refused.
        char label[32];
        std::strcpy(label, r.label);
        int ok = bpart_next_label(label, 8);
        EXPECT_EQ(ok, r.next ? 1 : 0) << r.name;
        EXPECT_STREQ(label, r.next ? r.next : r.label) << r.name;
    }
}

class ModelBpart : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        // Type 0 makes a layer the top one and type 3 the bottom one; the build and the command
        // look at the type, not at the layer number.
        lyr_put_type(top, 0);
        lyr_put_type(bottom, 3);
    }
    void TearDown() override
    {
        // The name and side commands take no state, so what they set outlives a test unless it is
        // cancelled here. The labels were set with pad pointers of the design and are cleared
        // before the base fixture takes it down.
        mc_part_cancel(state);
        pinlbl_clear();
        design_test::StartedDesign::TearDown();
    }
    std::vector<std::string> part_commands()
    {
        std::vector<std::string> out;
        // rfind with position 0 tests only the start of the text, so this keeps the commands that
        // begin with "part".
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro" && e.text.rfind("part", 0) == 0)
                out.push_back(e.text);
        return out;
    }
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
};

TEST_F(ModelBpart, MacroCommandsSetTheBuildState)
{
    // The outer spaces are dropped before the cut; otherwise two of the 15 characters would be
    // blanks.
    mc_part_name("  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789  ");
    // cut as every footprint name of the design: 15 characters
    EXPECT_STREQ(bpart_name(), "ABCDEFGHIJKLMNO");
    mc_part_backside(1);
    EXPECT_EQ(bpart_bottom_side(), 1);
    mc_part_backside(0);
    EXPECT_EQ(bpart_bottom_side(), 0);
    int in_line = bpart_pins_in_line();
    mc_set_pininline(state);
    EXPECT_EQ(bpart_pins_in_line(), in_line ? 0 : 1);
    // The turn adds the step and wraps at a full circle: 350 + 20 = 370, which is stored as 10.
    state->settings->text_style.angle = 350.0;
    state->session->angles[1] = 20.0;
    mc_partname_Turn(state);
    EXPECT_DOUBLE_EQ(state->settings->text_style.angle, 10.0);
    mc_partname_Mirror(state, 1);
    EXPECT_TRUE(state->settings->text_style.flags & kStyleMirror);
    mc_partname_Mirror(state, 0);
    EXPECT_FALSE(state->settings->text_style.flags & kStyleMirror);
}

TEST_F(ModelBpart, BottomSideBuildLeavesNoSideOnePinAndAnExistingNameAddsNothing)
{
    ListHead* pads = dsn_pad_list(state);
    PadNode* a = pad_create(state, pads, 1000000, 0, bottom, -1, nullptr, 1);
    PadNode* b = pad_create(state, pads, 3000000, 0, bottom, -1, nullptr, 1);
    ASSERT_TRUE(a && b);
    pinlbl_set(6, nullptr, a, "1");
    pinlbl_set(6, nullptr, b, "2");
    mc_part_name("SOT2");
    mc_part_backside(1);
    ASSERT_EQ(bpart_build(state), 1);
    FootprintDef* fp = lib_footprint_find(dsn_footprint_list(state, 0), "SOT2");
    ASSERT_NE(fp, nullptr);
    std::vector<std::string> pins;
    // Both pads lie on the bottom layer, yet each pin must come out on side 0, because the build
    // turns the part over: x 1000000 becomes -1000000.
    for (auto* p = static_cast<CompPin*>(lib_fp_pins(fp)->first); p; p = p->next) {
        EXPECT_EQ(p->side, 0) << p->name;
        pins.push_back(std::string(p->name) + "@" + std::to_string(p->x));
    }
    // the part is seen from the top: x mirrored
    EXPECT_EQ(pins, (std::vector<std::string>{"1@-1000000", "2@-3000000"}));

    // A pad is labelled again so that the second build has a pin to work with and is refused for
    // its name.
    pinlbl_set(6, nullptr, a, "1");
    EXPECT_EQ(bpart_build(state), 0);
    int count = 0;
    for (FootprintDef* f = lib_fp_first(dsn_footprint_list(state, 0)); f; f = lib_fp_next(f))
        count += std::strcmp(lib_fp_name(f), "SOT2") == 0;
    EXPECT_EQ(count, 1);
}

TEST_F(ModelBpart, CreatePartRefusesAnExistingNameThenPostsSideNameAndBuild)
{
    ASSERT_NE(lib_fp_create(dsn_footprint_list(state, 0), "TAKEN"), nullptr);
    plat::expect_box("No VIAS in design", plat::IDNO);
    plat::expect_dialog("CREATE_PART1", {click(1100)});
    plat::expect_box("Footprint already exists.", plat::IDOK);
    plat::expect_box("Spaces are Illegal", plat::IDOK);
    // Three tries in one dialog: "TAKEN" exists already, "NEW PART" contains a space, and
    // "NEWPART" is accepted. The first two bring up a box and leave the dialog open. The tick at
    // 1002 is what becomes "part_backside@ 1".
    plat::expect_dialog("CREATE_PART_DLG", {type(1000, "TAKEN"), click(1998), type(1000, "NEW PART"), click(1998),
                                            type(1000, "NEWPART"), check(1002), click(1998)});
    state->command->id = 655;
    ASSERT_EQ(bpart_command(state, 0, 0, 0), 1);
    EXPECT_EQ(state->command->done, 0);
    bpart_command(state, 0, 0, 4);
    // Side and name have to come before the build, which reads both from the state they set.
    EXPECT_EQ(part_commands(), (std::vector<std::string>{"part_backside@ 1", "part_name@ NEWPART", "part_build@"}));
    EXPECT_NE(lib_footprint_find(dsn_footprint_list(state, 0), "NEWPART"), nullptr);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ModelBpart, NoTopLayerRefusesTheCommand)
{
    // With its type changed, the layer no longer counts as top. The refused command must still be
    // marked done, or it would stay the running command.
    lyr_put_type(top, 4);
    plat::expect_box("Top layer MUST exist - Please assign TOP layer", plat::IDOK);
    state->command->id = 655;
    EXPECT_EQ(bpart_command(state, 0, 0, 0), 0);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace
