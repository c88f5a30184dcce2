// Text settings macro commands on the current style and "addtext@": height
// limits, capital heights through the font, the EFN height keyword of
// playback, TrueType text filled without an aperture.
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Database units in one mil; the limit of 126,873,000 checked below is 9990 of them.
constexpr std::int32_t kTextCmdsMil = 12700;

// Calls the macro commands directly, without points or keys, and reads the result from the current
// style or from the last item in the design. SetUp leaves the height at 0, so tests that check a
// height set it first.
class TextCmdsTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        plat::test_begin();
        state = cmd_test::make_state("TextCmdsTest");
        saved_design = state->design;
        saved_style = state->settings->text_style;
        saved_attr = state->attr;
        state->attr = &attr;
        design.words[4] = lst_new_counted();
        state->design = &design;
        ASSERT_TRUE(efn_write_simple(home.path().c_str()));
        FontRec* simple = font_get(state, "SIMPLE.EFN");
        state->settings->text_style = TextStyle{};
        state->settings->text_style.font = simple;
        state->settings->text_style.tab_size = 5;
        state->settings->text_style.x_scale = 1.0;
        ASSERT_EQ(font_load(state, simple, 0), 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::test_begin();
        ListHead* items = static_cast<ListHead*>(design.words[4]);
        for (Item* it = itm_first(items); it; it = itm_next(it))
            style_release(state, itm_text_style(it));
        itm_list_free(items);
        // Goes back before the fonts are freed, because the current style may still point at one
        // of them.
        state->settings->text_style = saved_style;
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        // A failing ASSERT leaves the test body at once, possibly with playback still on, so the
        // flag is cleared here and not only in the tests.
        state->command->macro_running = 0;
        txt_set_height_keyword(0);
        state->attr = saved_attr;
        state->design = saved_design;
        KorvelHomeTest::TearDown();
    }
    // Returns a reference, so a read after a command sees what that command has just changed.
    TextStyle& cur() { return state->settings->text_style; }
    Item* last_item() { return static_cast<Item*>(static_cast<ListHead*>(design.words[4])->last); }

    Design design{};
    DrawAttr attr{nullptr, -1, 0x80, 5000};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
    TextStyle saved_style{};
    DrawAttr* saved_attr = nullptr;
};

// The commands take whole numbers: angles in hundredths of a degree (27000 is 270) and the x scale
// in percent (150 is 1.5). A height of 200,000,000 is cut to 126,873,000 and not refused.
TEST_F(TextCmdsTest, SettersChangeTheCurrentStyleWithinLimits)
{
    mc_textheight(state, 200000000);
    EXPECT_EQ(cur().height, 126873000);
    mc_textangle(state, 27000);
    EXPECT_DOUBLE_EQ(cur().angle, 270.0);
    mc_textxscale(state, 150);
    EXPECT_DOUBLE_EQ(cur().x_scale, 1.5);
    mc_textjust(state, 0x21);
    // Fitting is a bit of its own beside the justification: 0x21 with 0x100 added gives 0x121, so
    // switching it on keeps the placement.
    mc_textfitting(state, 1);
    EXPECT_EQ(cur().just, 0x121);
    mc_textmirror(state, 1);
    // Mirror and vertical share the flags field, and setting the second must keep the first; both
    // together give 3.
    mc_textvertical(state, 1);
    EXPECT_EQ(cur().flags, 3);
    state->settings->modified[state->current_editor] = 0;
    mc_textcspace(state, 700);
    EXPECT_EQ(cur().char_space, 700);
    EXPECT_EQ(state->settings->modified[state->current_editor], 1);
    state->settings->modified[state->current_editor] = 0;
    // Setting the value that is already there must leave the modified flag at 0, so only a real
    // change marks the settings.
    mc_textcspace(state, 700);
    EXPECT_EQ(state->settings->modified[state->current_editor], 0);
}

// The command takes the height of a capital and stores the full height: 21 mils * 32 / 21 = 32
// mils.
TEST_F(TextCmdsTest, CapitalHeightGoesThroughTheFontAndTheLimit)
{
    // the built-in font: capital 21 of full 32
    mc_textcapheight(state, 21 * kTextCmdsMil);
    EXPECT_EQ(cur().height, 32 * kTextCmdsMil);
    EXPECT_EQ(txt_cap_mode(), 1);
    // The limit applies after the conversion. 100,000,000 is below the maximum itself, but as a
    // full height it would be about 152,381,000, so the maximum is stored.
    mc_textcapheight(state, 100000000);
    EXPECT_EQ(cur().height, kTextHeightMax);
    // Giving a plain height also leaves capital mode, which the command before it had switched on.
    mc_textheight(state, 110 * kTextCmdsMil);
    EXPECT_EQ(txt_cap_mode(), 0);
}

TEST_F(TextCmdsTest, PlaybackHeightKeywordScalesEfnTextBySixteenElevenths)
{
    mc_textheight(state, 110 * kTextCmdsMil);
    state->command->macro_running = 1;
    // The scaling needs both playback and this keyword: 110 * 16 / 11 = 160.
    txt_set_height_keyword(1);
    ASSERT_EQ(mc_addtext(state, 0, 0, 0, 0, "AB"), 1);
    EXPECT_EQ(itm_text_style(last_item())->height, 160 * kTextCmdsMil);
    txt_set_height_keyword(0);
    // The second text comes out at 110, which shows that the scaled height went only into the
    // first item's style and not into the current one.
    ASSERT_EQ(mc_addtext(state, 0, 0, 0, 0, "AB"), 1);
    EXPECT_EQ(itm_text_style(last_item())->height, 110 * kTextCmdsMil);
    EXPECT_STREQ(itm_text_string(last_item()), "AB");
}

TEST_F(TextCmdsTest, LongTextIsCutWithAMessageAndTabsExpand)
{
    plat::expect_box("Input text is too long; truncated", plat::kDefaultButton);
    // 600 characters are cut to 511 and the text is still added, so a long input gives a box and
    // an item. That is one more than the 510 that can be typed.
    std::string text(600, 'A');
    ASSERT_EQ(mc_addtext(state, 0, 0, 0, 0, text.c_str()), 1);
    EXPECT_EQ(std::strlen(itm_text_string(last_item())), 511u);
    ASSERT_EQ(mc_addtext(state, 0, 0, 0, 0, "A\tB"), 1);
    EXPECT_STREQ(itm_text_string(last_item()), "A     B");
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(TextCmdsTest, TrueTypeTextIsFilledWithoutAnAperture)
{
    // Changes the fixture's own record, which state->attr already points at, so the command sees
    // the aperture without any further step.
    attr = DrawAttr{nullptr, 3, 0, -1};  // a square aperture's entry
    ASSERT_EQ(mc_textfontface(state, kFontTrueType, "DejaVu Sans"), 1);
    ASSERT_EQ(mc_addtext(state, 0, 0, 0, 0, "A"), 1);
    DrawAttr got{};
    itm_get_attr(last_item(), &got);
    // The item drops the aperture and gets width 0, because TrueType text is filled and not drawn
    // with a pen.
    EXPECT_EQ(got.dcode, -1);
    EXPECT_EQ(got.width, 0);
    EXPECT_EQ(font_is_truetype(itm_text_style(last_item())->font), 1);
}

// The 0x80 flag marks round ends. Without it a stroke font is refused and the running command is
// ended through done.
TEST_F(TextCmdsTest, StrokeFontsNeedRoundEnds)
{
    DrawAttr round_ends{nullptr, -1, 0x80, 5000};
    EXPECT_EQ(txt_check_round(state, &round_ends), 1);
    DrawAttr square_ends{nullptr, -1, 0, 5000};
    plat::expect_box("Stroked text must be drawn with round", plat::kDefaultButton);
    state->command->done = 0;
    EXPECT_EQ(txt_check_round(state, &square_ends), 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // during playback no box
    state->command->macro_running = 1;
    // Playback silences the box but still refuses. No box is announced here, so one would fail the
    // test in TearDown.
    EXPECT_EQ(txt_check_round(state, &square_ends), 0);
    state->command->done = 0;
    // With a TrueType font the same square ends pass, so the check depends on the font as well as
    // on the attributes.
    ASSERT_EQ(mc_textfontface(state, kFontTrueType, "DejaVu Sans"), 1);
    EXPECT_EQ(txt_check_round(state, &square_ends), 1);
}

TEST_F(TextCmdsTest, UnloadableFontAddsNothing)
{
    // One box is announced for both calls together. Choosing the font and adding text then give 0
    // and no item.
    plat::expect_box("Unable to load font!", plat::kDefaultButton);
    mc_textfont(state, "missing.efn");
    EXPECT_EQ(mc_addtext(state, 0, 0, 0, 0, "A"), 0);
    EXPECT_EQ(last_item(), nullptr);
}

TEST_F(TextCmdsTest, SymbolEditorAddsToTheSymbolWithItsLayerScope)
{
    SymbolDef* symbol = sym_new("SymbEd", 0, 0);
    ASSERT_NE(symbol, nullptr);
    // In the symbol editor new text goes to the symbol in slot 14, while the design's own list in
    // slot 4 must stay empty.
    design.words[14] = symbol;
    LayerRec layer{};
    const DrawAttrEx saved_ex = *state->attr_ex;
    *state->attr_ex = DrawAttrEx{2, 5, &layer, -1, 0x80, 4000};
    state->current_editor = kEditorSymbol;
    EXPECT_EQ(mc_add_variable_text_do(state, 100, 200, 100, 200, "JOB"), 1);
    // Editor and attributes are put back before the first ASSERT that follows. The attributes
    // point at a local layer and the fixture restores neither, so an early return would leave them
    // behind for other tests.
    state->current_editor = kEditorCam;
    *state->attr_ex = saved_ex;
    EXPECT_EQ(last_item(), nullptr);
    Item* item = itm_first(sym_items(symbol));
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(itm_text_string(item), "JOB");
    EXPECT_EQ(itm_text_is_variable(item), 1);
    DrawAttrEx got{};
    itm_get_attr_ex(item, &got);
    EXPECT_EQ(got.layer_spec, 2);
    EXPECT_EQ(got.layer_type, 5);
    EXPECT_EQ(got.layer, &layer);
    EXPECT_EQ(got.width, 4000);
    // The slot is emptied before the symbol is deleted, so the design never points at a deleted
    // symbol.
    design.words[14] = nullptr;
    sym_delete(state, &symbol);
}

}  // namespace
