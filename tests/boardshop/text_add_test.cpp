// Adding text on the canvas: location, typing keys and the buffer's limit, the
// posted "addtext@", variable text keys, and the height keyword of playback.
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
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

// Database units in one mil, so 100 * kTextAddTestMil is a text height of 1,270,000 units.
constexpr std::int32_t kTextAddTestMil = 12700;

// Each test drives the text command with events and keys, then looks at three results: the typing
// buffer, the lines posted to the macro log and the items in the design. The fixture puts its own
// design and drawing attributes into the shared state, so TearDown has to put the saved pointers
// back before these members go away.
class TextAddTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        plat::test_begin();
        state = cmd_test::make_state("TextAddTest");
        saved_design = state->design;
        saved_style = state->settings->text_style;
        saved_attr = state->attr;
        // The attributes point at the fixture's own layer, so a test can change layer.status in
        // the middle of a command and the next event meets the new value.
        attr.layer = &layer;
        state->attr = &attr;
        // Slot 4 holds the list that added text lands in. last_item, item_count and TearDown cast
        // it back to ListHead, so it must be a counted list before any of them runs.
        design.words[4] = lst_new_counted();
        state->design = &design;
        ASSERT_TRUE(efn_write_simple(home.path().c_str()));
        FontRec* simple = font_get(state, "SIMPLE.EFN");
        // The style is cleared first so that nothing of the earlier one remains. A cleared x_scale
        // would be 0, which is why 1.0 is set below, and a tab_size of 5 makes each accepted tab
        // add five spaces.
        state->settings->text_style = TextStyle{};
        state->settings->text_style.font = simple;
        state->settings->text_style.tab_size = 5;
        state->settings->text_style.x_scale = 1.0;
        state->settings->text_style.height = 100 * kTextAddTestMil;
        ASSERT_EQ(font_load(state, simple, 0), 1);
        state->command->id = 205;
        state->command->done = 0;
        state->command->sub_state = 0;
    }
    void TearDown() override
    {
        // A box that a test did not announce with expect_box fails the test here, so tests that
        // expect no box also check that none came up.
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::test_begin();
        ListHead* items = static_cast<ListHead*>(design.words[4]);
        // Each item's style is released while the items can still be walked. After itm_list_free
        // there would be no item left to read the style from.
        for (Item* it = itm_first(items); it; it = itm_next(it))
            style_release(state, itm_text_style(it));
        itm_list_free(items);
        // The current style still points at a font from the list below, so the saved style goes
        // back before those fonts are freed.
        state->settings->text_style = saved_style;
        // Takes the first font until none is left. Unlinking before freeing keeps the list from
        // pointing at a freed record when the loop asks for the first one again.
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        state->command->macro_running = 0;
        state->command->id = 0;
        state->command->sub_state = 0;
        // The keyword is set without passing a state, so restoring the state's pointers does not
        // reset it, and a value left at 1 could change heights in a later test.
        txt_set_height_keyword(0);
        state->attr = saved_attr;
        state->design = saved_design;
        KorvelHomeTest::TearDown();
    }
    // Gives null while the list is empty, so tests check the count or the pointer before they read
    // the item.
    Item* last_item() { return static_cast<Item*>(static_cast<ListHead*>(design.words[4])->last); }
    int item_count() { return static_cast<ListHead*>(design.words[4])->count; }
    // Feeds the keys one by one, as the keyboard would: '\r' arrives as 13 (Enter) and '\t' as 9.
    // The cast keeps characters above 127 from becoming negative key codes.
    void type(const char* keys)
    {
        for (const char* p = keys; *p; ++p)
            txt_type_key(state, static_cast<unsigned char>(*p));
    }
    // Joins the posted macro lines and ends each with '|'. Searching for " AB|" therefore also
    // proves that the line stops right after AB.
    std::string macro_lines()
    {
        std::string out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro")
                out += e.text + "|";
        return out;
    }

    Design design{};
    LayerRec layer{};
    // No aperture (dcode -1), a width of 5000 and the 0x80 flag for round ends, which stroke fonts
    // such as SIMPLE.EFN need.
    DrawAttr attr{nullptr, -1, 0x80, 5000};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
    TextStyle saved_style{};
    DrawAttr* saved_attr = nullptr;
};

// The first point sets the location and the next one, with text in the buffer, posts. The buffer
// keeps both returns while typing goes on; they are dropped only on posting.
TEST_F(TextAddTest, TrailingReturnsAreDroppedFromThePostedText)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 1000, 2000, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 1);
    type("AB\r\r");
    EXPECT_STREQ(txt_typing_buffer(), "AB\r\r");
    // This point only ends the text. Its 9000 9000 does not become the location: the posted line
    // still starts with 1000 2000.
    txt_add_command(state, 9000, 9000, kEventPoint);
    ASSERT_EQ(item_count(), 1);
    EXPECT_STREQ(itm_text_string(last_item()), "AB");
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_STREQ(txt_typing_buffer(), "");
    std::string lines = macro_lines();
    // rfind with position 0 can match only at the very start, so this checks what the log begins
    // with.
    EXPECT_EQ(lines.rfind("addtext@ 1000 2000 ", 0), 0u) << lines;
    EXPECT_NE(lines.find(" AB|"), std::string::npos) << lines;
}

TEST_F(TextAddTest, SecondLocationWithoutTextMovesTheLocation)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 1000, 2000, kEventPoint);
    // With an empty buffer there is nothing to post, so p1x and p1y simply take the new point and
    // no macro line appears.
    txt_add_command(state, 3000, 4000, kEventPoint);
    EXPECT_EQ(item_count(), 0);
    EXPECT_EQ(macro_lines(), "");
    EXPECT_EQ(state->command->p1x, 3000);
    EXPECT_EQ(state->command->p1y, 4000);
    type("C");
    txt_add_command(state, 0, 0, kEventPoint);
    ASSERT_EQ(item_count(), 1);
    DbPoint a{}, b{};
    itm_text_get(state, last_item(), &a, &b, nullptr);
    EXPECT_EQ(a.x, 3000);
    EXPECT_EQ(a.y, 4000);
    // the pen went past the character
    EXPECT_GT(b.x, 3000);
}

// The buffer takes 510 typed characters and refuses the 511th with a box. An Enter at the limit is
// refused silently, so the two kinds of key need separate checks.
TEST_F(TextAddTest, TheBufferHoldsFiveHundredTenTypedCharacters)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 0, 0, kEventPoint);
    type(std::string(510, 'x').c_str());
    EXPECT_EQ(std::strlen(txt_typing_buffer()), 510u);
    plat::expect_box("Text buffer is full", plat::kDefaultButton);
    txt_type_key(state, 'y');
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(std::strlen(txt_typing_buffer()), 510u);
    // Enter is ignored without a message; Backspace makes room again
    txt_type_key(state, 13);
    EXPECT_EQ(std::strlen(txt_typing_buffer()), 510u);
    // Backspace leaves 509 characters, so the Enter after it is stored as number 510, at index
    // 509.
    txt_type_key(state, 8);
    txt_type_key(state, 13);
    EXPECT_EQ(std::strlen(txt_typing_buffer()), 510u);
    EXPECT_EQ(txt_typing_buffer()[509], '\r');
}

// Follows the length through the limit. "A" and a tab make 6 characters and 501 more make 507.
// Another tab would give 512 and is refused whole, with no part of its spaces added. After a
// Backspace the length is 506, and 506 + 5 = 511 is accepted.
TEST_F(TextAddTest, TabAddsSpacesUnlessTheBufferWouldFill)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 0, 0, kEventPoint);
    type("A\t");
    EXPECT_STREQ(txt_typing_buffer(), "A     ");
    // a tab may bring the buffer to 511 characters, never to 512
    type(std::string(501, 'x').c_str());
    plat::expect_box("Text buffer is full", plat::kDefaultButton);
    txt_type_key(state, 9);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(std::strlen(txt_typing_buffer()), 507u);
    txt_type_key(state, 8);
    txt_type_key(state, 9);
    EXPECT_EQ(std::strlen(txt_typing_buffer()), 511u);
}

// Escape throws away the text and the location in one step and the command goes on. kEventBack
// goes one step at a time: the first takes back the location, the second, with no location left,
// sets done.
TEST_F(TextAddTest, EscapeDropsTheTextAndStepBackTheLocation)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 500, 500, kEventPoint);
    type("AB");
    txt_type_key(state, 27);
    EXPECT_STREQ(txt_typing_buffer(), "");
    EXPECT_EQ(state->command->sub_state, 0);
    txt_add_command(state, 500, 500, kEventPoint);
    txt_add_command(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 0);
    txt_add_command(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(item_count(), 0);
}

// Fitted text needs two points, so sub_state reaches 2 before typing. Enter then posts at once
// instead of being stored, and the item ends at the second point (b.x is 10000), not where the pen
// would stop.
TEST_F(TextAddTest, FittedTextPostsBothPointsOnEnter)
{
    state->settings->text_style.just = kJustFitted;
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 0, 0, kEventPoint);
    txt_add_command(state, 10000, 0, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 2);
    type("FIT\r");
    ASSERT_EQ(item_count(), 1);
    DbPoint a{}, b{};
    itm_text_get(state, last_item(), &a, &b, nullptr);
    EXPECT_EQ(b.x, 10000);
    EXPECT_STREQ(itm_text_string(last_item()), "FIT");
    EXPECT_STREQ(txt_typing_buffer(), "");
}

TEST_F(TextAddTest, ReferenceLayerRefusesThePoint)
{
    txt_add_command(state, 0, 0, kEventStart);
    // Set after the start event, so it is the point that gets refused. sub_state stays 0 and the
    // command still waits for a location.
    layer.status = 2;
    plat::expect_box(msg_severity_word(kSeverityError), plat::kDefaultButton);
    txt_add_command(state, 100, 100, kEventPoint);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(state->command->sub_state, 0);
}

TEST_F(TextAddTest, VariableTextRefusesBlanksAndReturns)
{
    state->command->id = 228;
    txt_add_variable_command(state, 0, 0, kEventStart);
    txt_add_variable_command(state, 0, 0, kEventPoint);
    // The boxes are announced in the order the keys cause them, first for the blank, then for the
    // return. The accepted 'V' afterwards shows that a refused key does not end the command.
    plat::expect_box("Spaces and Tabs are Not allowed in Variable Text", plat::kDefaultButton);
    plat::expect_box("Carriage Returns are Not allowed in Variable Text", plat::kDefaultButton);
    txt_type_variable_key(state, ' ');
    txt_type_variable_key(state, 13);
    EXPECT_TRUE(plat::unused_expectations().empty());
    txt_type_variable_key(state, 'V');
    txt_add_variable_command(state, 0, 0, kEventPoint);
    ASSERT_EQ(item_count(), 1);
    EXPECT_NE(macro_lines().find("add_variable_text_do@"), std::string::npos) << macro_lines();
}

// Height 110 becomes 160 (110 * 16 / 11) under kTokenTextHeight and stays 110 under
// kTokenTextFullHeight.
TEST_F(TextAddTest, PlaybackHeightTokenDecidesTheEfnScale)
{
    struct Case {
        std::uint32_t token;
        std::int32_t expect_mils;
    };
    const Case cases[] = {{kTokenTextHeight, 160}, {kTokenTextFullHeight, 110}};
    for (const Case& c : cases) {
        std::uint32_t command = 0;
        // Both tokens give command 10031, so the number alone cannot tell them apart. This call
        // has to leave the difference behind for the text added later, and must therefore come
        // before the posts.
        cmd_token_command_of(c.token, &command);
        ASSERT_EQ(command, 10031u);
        state->command->macro_running = 1;
        cmd_macro_post(state, int(command), 110 * kTextAddTestMil, 0, 0, 0, 0, nullptr);
        cmd_macro_post(state, 10050, 0, 0, 0, 0, 0, "AB");
        state->command->macro_running = 0;
        // If the second round added nothing, this would still find the first round's item, but its
        // height of 160 would then fail the check for 110.
        ASSERT_NE(last_item(), nullptr);
        EXPECT_EQ(itm_text_style(last_item())->height, c.expect_mils * kTextAddTestMil) << c.token;
    }
}

}  // namespace
