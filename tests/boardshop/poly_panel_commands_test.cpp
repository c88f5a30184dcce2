// The panel's macro commands through the command executor: their effect on
// the panel model, their limits, nothing without a panel, and a panel built
// by commands that reads back to the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "poly/fill_settings.h"

#include "panel_fixture.h"

namespace {

using panel_test::kInch;

// Each test sends numbered commands through one executor and then reads the panel model directly.
// The arguments are positional and their meaning depends on the command number. Vent and symbol
// commands act on a current record that an earlier command selected, so the order of the calls
// within a test matters.
class PanelCommands : public panel_test::PanelFixture {
protected:
    // Arguments left out reach the command as 0, or as a null text, so a short call is the same as
    // one with trailing zeros.
    void run(int id, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0, const char* text = nullptr)
    {
        cmd_macro_exec(state, id, a1, a2, a3, a4, a5, text);
    }
    PanelParams* params() { return panel->params; }
};

TEST_F(PanelCommands, ParameterCommandsKeepTheirLimitsAndMarkTheirStep)
{
    // Out-of-range values are limited, not refused: 7 ends as 3 and -1 as 0.
    run(11034, 7);
    EXPECT_EQ(params()->rotation, 3);
    run(11034, -1);
    EXPECT_EQ(params()->rotation, 0);
    EXPECT_EQ(params()->defaults_done, 1);

    // Cleared first, so that the 1 read below can only come from the border command.
    params()->setup_done = 0;
    run(11025, kInch, kInch, kInch, kInch);
    EXPECT_EQ(params()->borders_differ, 0);
    EXPECT_EQ(params()->border, kInch);
    EXPECT_EQ(params()->setup_done, 1);
    // One differing side is enough to set borders_differ; the fourth argument is the bottom
    // border.
    run(11025, kInch, kInch, kInch, 2 * kInch);
    EXPECT_EQ(params()->borders_differ, 1);
    EXPECT_EQ(params()->border_bottom, 2 * kInch);

    run(11024, 10 * kInch, 9 * kInch);
    EXPECT_EQ(params()->width, 10 * kInch);
    EXPECT_EQ(params()->height, 9 * kInch);
    // The two values of a pair differ so that swapped arguments would show: min_spacing_y would
    // then read 11, not 12.
    run(11026, 11, 12);
    EXPECT_EQ(params()->min_spacing_y, 12);
    run(11035, 21, 22);
    EXPECT_EQ(params()->spacing_x, 21);
    run(11036, 4, 5);
    EXPECT_EQ(params()->copies_y, 5);
    run(11037, 0);
    EXPECT_EQ(params()->use_space_between, 0);
    // A flag argument is stored as 0 or 1, so 9 reads back as 1.
    run(11038, 9);
    EXPECT_EQ(params()->compute_copies, 1);
    // This command stores the opposite of its argument: 0 turns manual on, and a nonzero value
    // such as 2 turns it off.
    run(11039, 0);
    EXPECT_EQ(params()->manual, 1);
    run(11039, 2);
    EXPECT_EQ(params()->manual, 0);
}

TEST_F(PanelCommands, NothingHappensWithoutAPanel)
{
    PanelModel* kept = state->panel;
    // A copy by value; a pointer would show a change on both sides of the comparison.
    const PanelParams before = *kept->params;
    state->panel = nullptr;
    run(11024, 1, 2);
    run(11034, 2);
    run(11046, 0, 0, 0, 0, 0, "Vent");
    run(11042, 1, 2, 3, 4);
    run(11040);
    run(11183);
    run(11041);
    // The panel was only detached, not freed, so it goes back for the checks and for whatever runs
    // after the test body.
    state->panel = kept;
    EXPECT_EQ(std::memcmp(&before, kept->params, sizeof before), 0);
    EXPECT_EQ(panel->vents.count, 0);
    EXPECT_EQ(pnl_image_count(panel), 0);
}

TEST_F(PanelCommands, ImagesAreAddedEditedAndDeletedById)
{
    // Angles travel as whole hundredths of a degree: 4550 is 45.5.
    run(11042, 5, kInch, 2 * kInch, 4550);
    StepImage* im = pnl_image_by_id(panel, 5);
    ASSERT_NE(im, nullptr);
    EXPECT_DOUBLE_EQ(im->angle, 45.5);
    EXPECT_EQ(im->loc_y, 2 * kInch);
    // Id 0 asks for the next free id; with 5 taken, the new image gets 6.
    run(11042, 0, 0, 0, 0);
    EXPECT_NE(pnl_image_by_id(panel, 6), nullptr);
    // an id no image has changes nothing
    run(11045, 9, 1, 1, 100);
    EXPECT_EQ(im->loc_x, kInch);
    // Copied before the edit, because moving the image and turning it to 90 degrees must leave the
    // right edge of its box as it was.
    const Box box = im->box;
    run(11045, 5, 3 * kInch, 0, 9000);
    EXPECT_EQ(im->loc_x, 3 * kInch);
    EXPECT_DOUBLE_EQ(im->angle, 90.0);
    EXPECT_EQ(im->box.maxx, box.maxx);
    // im must not be used after this delete, so the remaining checks go by id and count. Image 6
    // is still there for 11044, which takes no id and empties the list.
    run(11043, 5);
    EXPECT_EQ(pnl_image_by_id(panel, 5), nullptr);
    run(11044);
    EXPECT_EQ(pnl_image_count(panel), 0);
}

TEST_F(PanelCommands, VentCommandsWorkOnTheCurrentVent)
{
    run(11049, 0, 0, 0, 0, 0, "Nowhere");
    EXPECT_EQ(panel->current_vent, nullptr);
    run(11059, 1);  // no current vent: nothing
    // Blanks around a name are dropped, so both calls name the same vent and the count stays 1.
    run(11046, 0, 0, 0, 0, 0, " Vent_A ");
    run(11046, 0, 0, 0, 0, 0, "Vent_A");
    ASSERT_EQ(panel->vents.count, 1);
    PanelVent* v = panel->current_vent;
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->name, "Vent_A");

    // Set by hand so that their clearing can be seen: an unknown pattern, 5, is stored as 0, and
    // choosing it also clears these three flags.
    v->no_partials = v->outline = v->offset_pattern = 1;
    run(11059, 5);
    EXPECT_EQ(v->pattern, 0);
    EXPECT_EQ(v->no_partials + v->outline + v->offset_pattern, 0);
    run(11059, 2);
    EXPECT_EQ(v->pattern, 2);

    run(11063, 3, 1, 5, 6, 100);  // line 3 does not exist
    EXPECT_EQ(v->hatch[2].width, 0);
    // 27000 is 270 degrees but 90.0 is stored; a hatch line has the same direction at either
    // angle.
    run(11063, 2, 0, 127000, 254000, 27000);
    EXPECT_EQ(v->hatch[2].enabled, 0);
    EXPECT_EQ(v->hatch[2].width, 127000);
    EXPECT_DOUBLE_EQ(v->hatch[2].angle, 90.0);

    run(11060, 1, 2, 254000, 1270000, 635000);
    EXPECT_EQ(v->dots[1].shape, 2);
    EXPECT_EQ(v->dots[1].x_offset, 635000);
    run(11060, 2, 2, 1, 1, 1);
    run(11061, 0, 0);
    EXPECT_EQ(v->dots[0].enabled, 0);
    run(11062, 999);
    EXPECT_EQ(v->dot_y_step, 999);

    // Each axis is limited by itself: -5 becomes 0 while 7 is kept.
    run(11182, -5, 7);
    EXPECT_EQ(v->pattern_offset_x, 0);
    EXPECT_EQ(v->pattern_offset_y, 7);
    run(11058, 9);
    EXPECT_EQ(v->polarity, 1);
    // The four widths are checked by their sum, 10 + 20 + 30 + 40. A missed command changes the
    // sum, but two commands that swapped fields would not.
    run(11053, 10);
    run(11054, 20);
    run(11055, 30);
    run(11179, 40);
    EXPECT_EQ(v->panel_offset + v->image_offset + v->symbol_offset + v->galvanic_width, 100);
    // The sum of 4 holds only if the 3 sent here is stored as 1, like the other flags.
    run(11056, 3);
    run(11057, 1);
    run(11180, 1);
    run(11181, 1);
    EXPECT_EQ(v->galvanic + v->offset_pattern + v->outline + v->no_partials, 4);

    ASSERT_NE(lyr_find(state->lists[0], 0), nullptr);
    ASSERT_NE(lyr_find(state->lists[0], 1), nullptr);
    // Layer 0 is added twice but counted once, so the list holds no duplicates.
    run(11050, 0);
    run(11050, 1);
    run(11050, 0);
    EXPECT_EQ(v->layers.count, 2);
    run(11051, 0);
    EXPECT_EQ(v->layers.count, 1);
    run(11052);
    EXPECT_EQ(v->layers.count, 0);

    // Adding a vent also selects it, so Vent_A has to be selected again by name. Deleting the
    // current vent clears current_vent and leaves Vent_B; v must not be used after that.
    run(11046, 0, 0, 0, 0, 0, "Vent_B");
    run(11049, 0, 0, 0, 0, 0, "Vent_A");
    EXPECT_EQ(panel->current_vent, v);
    run(11047, 0, 0, 0, 0, 0, "Vent_A");
    EXPECT_EQ(panel->current_vent, nullptr);
    EXPECT_EQ(panel->vents.count, 1);
    run(11048);
    EXPECT_EQ(panel->vents.count, 0);
}

// A dot row or hatch line keeps its aperture while its shape and size stay;
// a new shape or size makes the next fill take an aperture of its own.
TEST_F(PanelCommands, ADotRowOrHatchLineOfANewSizeFillsWithANewAperture)
{
    run(11046, 0, 0, 0, 0, 0, "Vent_A");
    PanelVent* v = panel->current_vent;
    ASSERT_NE(v, nullptr);
    FillSettings fs{};
    // Asking for the fill settings is what gives a dot row or hatch line its aperture, so the
    // index is read only after this call. Pattern 1 uses the dot rows and pattern 2 the hatch
    // lines.
    auto fill = [&](int pattern) {
        v->pattern = pattern;
        pnl_vent_fill_settings(v, state, nullptr, &fs);
    };
    // The rows build on each other: same tells whether the aperture index must equal that of the
    // row before, so reordering them changes what is expected.
    const struct {
        const char* name;
        int shape, size, type, size_x, same;
    } dots[] = {
        {"first fill", 2, 254000, 2, 254000, 0},
        {"the same row again", 2, 254000, 2, 254000, 1},
        {"a new size", 2, 381000, 2, 381000, 0},
        {"a new shape", 1, 381000, 1, 381000, 0},
    };
    // No valid index is -1, so the first fill always counts as a new aperture.
    int before = -1;
    for (const auto& c : dots) {
        run(11060, 1, c.shape, c.size, 1270000, 0);
        fill(1);
        const int index = v->dots[1].aperture;
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(index == before, c.same == 1) << c.name;
        EXPECT_EQ(apt_type(apt_table_get(state->apertures, index)), c.type) << c.name;
        EXPECT_EQ(apt_size_x(apt_table_get(state->apertures, index)), c.size_x) << c.name;
        // The fill settings carry a D-code, not a table index, so the index is converted before
        // the comparison.
        EXPECT_EQ(fs.word[7], apt_dcode_of_index(index)) << c.name;
        before = index;
    }
    const struct {
        const char* name;
        int width, same;
    } lines[] = {{"first fill", 127000, 0}, {"the same width", 127000, 1}, {"a new width", 254000, 0}};
    // Started afresh, so that the first hatch line is not compared with the last dot row's
    // aperture.
    before = -1;
    for (const auto& c : lines) {
        run(11063, 0, 1, c.width, 1270000, 4500);
        fill(2);
        const int index = v->hatch[0].aperture;
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(index == before, c.same == 1) << c.name;
        EXPECT_EQ(apt_size_x(apt_table_get(state->apertures, index)), c.width) << c.name;
        before = index;
    }
}

// A name that could not be read back as one vent name is refused.
TEST_F(PanelCommands, VentNamesWithBlanksOrOver79CharactersAreRefused)
{
    // 80 characters is the shortest length over the limit of 79.
    const std::string names[] = {"two words", std::string(80, 'x')};
    for (const std::string& name : names) {
        // The expected box has to be registered before the command that raises it, once for each
        // name.
        plat::expect_box("A vent name is one word (no blanks) of at most 79 characters.", plat::IDOK);
        run(11046, 0, 0, 0, 0, 0, name.c_str());
        EXPECT_EQ(panel->vents.count, 0) << name;
        EXPECT_EQ(panel->current_vent, nullptr) << name;
    }
    // A name refused without its message would leave an expectation unused and fail here.
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(PanelCommands, SymbolCommandsWorkOnTheCurrentSymbol)
{
    // A panel symbol refers to a definition by name, so the definition must exist first; an
    // unknown name adds nothing and selects nothing.
    SymbolDef* def = sym_append_new(app_symbol_list(state, 0), "Coupon");
    ASSERT_NE(def, nullptr);
    run(11027, 0, 0, 0, 0, 0, "Unknown");
    EXPECT_EQ(panel->current_symbol, nullptr);
    EXPECT_EQ(panel->symbols.count, 0);
    // A nonzero first argument is the id to use; the later call with 0 gets the next one, 5.
    run(11027, 4, 0, 0, 0, 0, "Coupon");
    PanelSymbol* s = panel->current_symbol;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, 4);
    // Mode 2 is kept, while 5 is out of range and becomes 0.
    run(11031, 10, 20, 2, 5);
    EXPECT_EQ(s->horz_mode, 2);
    EXPECT_EQ(s->vert_mode, 0);
    EXPECT_EQ(s->absolute, 0);
    // A horizontal mode of -1 makes the offsets absolute, and both modes then read 0 although 1
    // was sent for the vertical one.
    run(11031, 30, 40, -1, 1);
    EXPECT_EQ(s->absolute, 1);
    EXPECT_EQ(s->horz_mode + s->vert_mode, 0);
    EXPECT_EQ(s->offset_y, 40);
    run(11032, 4550);
    EXPECT_DOUBLE_EQ(s->angle, 45.5);
    run(11185, 7);
    EXPECT_EQ(s->nc_rank, 1);
    run(11185, 0);
    EXPECT_EQ(s->nc_rank, 0);
    run(11027, 0, 0, 0, 0, 0, "Coupon");
    EXPECT_EQ(panel->current_symbol->id, 5);
    run(11030, 4);
    EXPECT_EQ(panel->current_symbol, s);
    // Deleting the selected symbol clears the selection and does not move it to symbol 5, which
    // remains.
    run(11028, 4);
    EXPECT_EQ(panel->current_symbol, nullptr);
    EXPECT_EQ(panel->symbols.count, 1);
    run(11029);
    EXPECT_EQ(panel->symbols.count, 0);
    sym_remove(state, app_symbol_list(state, 0), def);
}

TEST_F(PanelCommands, TheAttributeTableFindsThePanelsAttributeList)
{
    EXPECT_EQ(pnl_attr_prepare(nullptr, "Panel"), 0);
    // The existing list is set aside so that the call has to create one. The new list is freed
    // before the old one returns, and the last call must keep the list it finds.
    ListHead* kept = panel->attributes;
    panel->attributes = nullptr;
    EXPECT_EQ(pnl_attr_prepare(state, "Panel"), 1);
    EXPECT_NE(pnl_attributes(state), nullptr);
    lst_free_head(panel->attributes);
    panel->attributes = kept;
    EXPECT_EQ(pnl_attr_prepare(state, "Panel"), 1);
    EXPECT_EQ(pnl_attributes(state), kept);
}

TEST_F(PanelCommands, TheRepanelizeMenuCommandsEndAtOnce)
{
    for (int which : {612, 614}) {
        // Reset on each pass, so that a 1 left by the first command cannot pass for the second.
        state->command->done = 0;
        EXPECT_EQ(cmd_panelize(state, which), 1);
        EXPECT_EQ(state->command->done, 1) << which;
    }
}

// Size, borders, auto-calculation, a placed symbol, a dot vent and a hatch
// vent, all by command: the saved block reads back and saves the same bytes.
TEST_F(PanelCommands, APanelBuiltByCommandsReadsBackToTheSameBytes)
{
    SymbolDef* def = sym_append_new(app_symbol_list(state, 0), "Fiducial");
    ASSERT_NE(def, nullptr);
    const Box box{0, kInch / 10, kInch / 10, 0};
    sym_box_set(def, &box);
    ASSERT_NE(lyr_find(state->lists[0], 0), nullptr);
    ASSERT_NE(lyr_find(state->lists[0], 1), nullptr);
    // Size, borders and spacing come before 11040, which places the images from them.
    run(11024, 12 * kInch, 10 * kInch);
    run(11025, kInch / 2, kInch / 2, kInch / 2, kInch / 2);
    run(11037, 1);
    run(11035, kInch / 10, kInch / 10);
    run(11038, 1);
    run(11039, 1);
    run(11040);
    EXPECT_GT(pnl_image_count(panel), 0);
    run(11027, 0, 0, 0, 0, 0, "Fiducial");
    run(11031, kInch / 4, kInch / 4, 2, 2);
    run(11041);
    EXPECT_EQ(pnl_symbol_inst_count(panel), 1);
    // Each 11046 makes its vent current, so the commands after it belong to that vent until the
    // next 11046.
    run(11046, 0, 0, 0, 0, 0, "Dots");
    run(11059, 1);
    run(11060, 0, 1, 254000, 1270000, 0);
    run(11062, 1270000);
    run(11050, 0);
    run(11046, 0, 0, 0, 0, 0, "Hatch");
    run(11059, 2);
    run(11063, 0, 1, 127000, 2540000, 4500);
    run(11053, kInch / 10);
    run(11050, 1);

    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_sections_write(panel, f), 0);
    const std::string first = panel_test::stream_text(f);
    // The vents were given layers 0 and 1 but the text must contain VENTLAYER 2: the number in the
    // file is one higher.
    std::fclose(f);
    for (const char* part : {"*PE_SYMBOLS\n", "*PE_VENT Dots\n", "*PE_VENT Hatch\n", "*SYMBOLINSTS", "*PE_IMAGES\n",
                             "VENTLAYER 2\n"})
        EXPECT_NE(first.find(part), std::string::npos) << part << "\n" << first;

    // Carried over the reset by value, so that both writes start from the same parameters whether
    // or not the sections hold them.
    const PanelParams params = *panel->params;
    pnl_model_reset(panel);
    *panel->params = params;
    std::FILE* in = panel_test::text_stream(first);
    // The reader expects its first section word to have been read already. The width 63 leaves
    // room for the closing zero in the 64 bytes.
    char word[64] = "";
    ASSERT_EQ(std::fscanf(in, "%63s", word), 1);
    ASSERT_EQ(pnl_sections_read(panel, in, word, nullptr), 1);
    std::fclose(in);
    ASSERT_NE(panel->symbols.first, nullptr);
    EXPECT_NE(panel->symbols.first->instance, nullptr);  // linked to its read instance
    std::FILE* again = std::tmpfile();
    ASSERT_EQ(pnl_sections_write(panel, again), 0);
    // Equal text shows that nothing written was lost or changed in reading; it cannot show a field
    // that the writer leaves out.
    EXPECT_EQ(panel_test::stream_text(again), first);
    std::fclose(again);
    // The panel's symbol refers to def, so the panel is emptied before the definition is removed.
    pnl_model_reset(panel);
    sym_remove(state, app_symbol_list(state, 0), def);
}

}  // namespace
