// Text in a started program: the variable text table through a whole design
// file, the current style's font after a load, the default font's name, and
// the text caret that marks the location while text is typed.
#include "design/design.h"
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "display/text/vartext.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/image.h"

#include "design_fixture.h"
#include "design_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The variable text section of a saved design, from its blank line to its end word.
std::string text_design_section(const std::string& saved)
{
    // The search starts at the blank line before the section, and the result stops short of the
    // end word. If the start is missing, the second search begins at npos and fails too, so the
    // function returns an empty string and substr never gets a bad position.
    std::size_t from = saved.find("\n\n*VARIABLETEXT\n");
    std::size_t to = saved.find("*END_VARIABLETEXT\n", from);
    return from == std::string::npos || to == std::string::npos ? std::string() : saved.substr(from, to - from);
}

// Works on the state of a started program instead of a hand-made design. Only the variable text
// table needs clearing here, and that has to happen while the base class still keeps the state
// alive.
class TextDesignTest : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        vartext_clear(state, vartext_table(state));
        design_test::StartedDesign::TearDown();
    }
    std::string saved_design()
    {
        // Returns the whole design file as text. dsn_write reports success with 0, while dsn_read,
        // used below, reports it with 1.
        return design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "t.pcb"), 0); });
    }
};

TEST_F(TextDesignTest, VariableTextWithBackslashAndReturnSurvivesTheDesignFile)
{
    // Adding an entry makes it the current one, and the change command acts on the current entry.
    // That is why each change follows its own add, and why "Rev" is left without a value.
    mc_add_variabletext_tab(state, "Job");
    mc_change_variabletext_tab(state, "C:\\jobs\r42");
    mc_add_variabletext_tab(state, "Rev");
    mc_add_variabletext_tab(state, "Size");
    mc_change_variabletext_tab(state, "6\" x 4\"");
    const std::string first = saved_design();
    // In the file a backslash is doubled, a return becomes the two characters \r, and a quote
    // inside a value gets a backslash. An entry without a value is written as "".
    EXPECT_NE(first.find("\n*VARIABLETEXT\nVARTEXTENTRY \"Job\" \"C:\\\\jobs\\r42\"\nVARTEXTENTRY \"Rev\" \"\"\n"
                         "VARTEXTENTRY \"Size\" \"6\\\" x 4\\\"\"\n*END_VARIABLETEXT\n"),
              std::string::npos)
        << first;
    // Emptied before reading, so the values found afterwards can only have come from the file.
    vartext_clear(state, vartext_table(state));
    std::FILE* f = design_test::stream_of(first);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    // Added as "Job" and found as "JOB": case does not count in the lookup.
    EXPECT_STREQ(vartext_value_of(state, "JOB"), "C:\\jobs\r42");
    // The entry is there but its value is null, so the "" in the file reads back as no value and
    // not as an empty string. Callers have to tell this from a missing entry with vartext_find.
    ASSERT_NE(vartext_find(vartext_table(state), "Rev"), nullptr);
    EXPECT_EQ(vartext_value_of(state, "Rev"), nullptr);
    EXPECT_STREQ(vartext_value_of(state, "Size"), "6\" x 4\"");
    // Writing what was read must give the same section again. Only this section is compared, not
    // the rest of the design file.
    EXPECT_EQ(text_design_section(saved_design()), text_design_section(first));
}

TEST_F(TextDesignTest, ChangeAfterTheCurrentEntryWasDeletedChangesNothing)
{
    mc_add_variabletext_tab(state, "Job");
    mc_change_variabletext_tab(state, "1");
    mc_add_variabletext_tab(state, "Date");
    // Deletes the entry added last, which is the current one, and does so in another case than it
    // was added. No other entry becomes current: the change below returns 0 and "Job" keeps its
    // "1".
    mc_delete_variabletext_tab(state, "DATE");
    const std::string before = saved_design();
    EXPECT_EQ(mc_change_variabletext_tab(state, "x"), 0);
    EXPECT_EQ(saved_design(), before);
    EXPECT_STREQ(vartext_value_of(state, "Job"), "1");
}

// A font from the design's list is kept, and any other pointer, null included, is replaced by the
// default font. The function returns 1 in all three cases, so its result does not tell whether the
// font was replaced.
TEST_F(TextDesignTest, CurrentStyleKeepsOnlyAFontOfTheDesign)
{
    FontRec* simple = font_find_simple(state);
    FontRec* other = font_get(state, "OTHER.EFN");
    ASSERT_NE(other, nullptr);
    TextStyle& cur = state->settings->text_style;
    cur.font = other;
    EXPECT_EQ(tstyle_ensure_current(state, 0), 1);
    EXPECT_EQ(cur.font, other);
    // a font record the design does not hold
    FontRec stray{};
    // This record lives on the stack and was never put in the font list, so it has to be
    // recognised by looking through the list, not by its contents.
    cur.font = &stray;
    EXPECT_EQ(tstyle_ensure_current(state, 0), 1);
    EXPECT_EQ(cur.font, simple);
    cur.font = nullptr;
    EXPECT_EQ(tstyle_ensure_current(state, 0), 1);
    EXPECT_EQ(cur.font, simple);
}

TEST_F(TextDesignTest, DefaultFontDescriptionNamesTheStrokeFontFile)
{
    // The buffer starts with longer text to show that the name replaces it completely and ends
    // where it should.
    char name[kPathSize] = "leftover text";
    EXPECT_EQ(font_default_desc(state, name, 0), name);
    EXPECT_STREQ(name, "SIMPLE.EFN");
    // The name leads back to the font already loaded, so asking for it does not create a second
    // record.
    EXPECT_EQ(font_get(state, name), font_find_simple(state));
}

// A face that cannot be found gives the item the default font. The shared record must keep its own
// face name, since other text uses it too, and no record may appear under the unknown name.
TEST_F(TextDesignTest, UnknownFontNameFallsBackToTheDefaultFontUnrenamed)
{
    FontRec* simple = font_find_simple(state);
    // This list does not belong to the design, so the test itself has to release the item's style
    // and free the list at the end.
    ListHead* list = lst_new_counted();
    TextStyle style{};
    style.font = simple;
    style.height = 100000;
    style.x_scale = 1.0;
    DrawAttr attr{nullptr, -1, 0x80, 2000};
    Item* item = itm_add_text(state, list, "A", 0, 0, 0, 0, &style, &attr, nullptr, 0);
    ASSERT_NE(item, nullptr);
    itm_text_set_font(state, item, 0, -1, "No Such Face");
    EXPECT_EQ(itm_text_style(item)->font, simple);
    EXPECT_STREQ(simple->face_name, "Simple");
    EXPECT_EQ(font_find_by_name(state, "No Such Face"), nullptr);
    style_release(state, itm_text_style(item));
    itm_list_free(list);
}

// ---- the text caret ------------------------------------------------------------------

constexpr std::int32_t kTextCaretMil = 12700;

// Takes a picture of the window before any command runs and compares later pictures with it byte
// by byte. Equal means no caret is visible, so nothing else may draw in between.
class TextCaretTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->ready = state->ready2 = 1;
        plat::MoveWindow(main, 0, 0, 320, 240, plat::TRUE);
        plat::RECT r{};
        plat::GetClientRect(main, &r);
        view_window_resized(state, r.right, r.bottom);
        // The view is 200 mils in each direction, so the 50 mil text height set below covers a
        // quarter of it and the caret is large enough to change pixels.
        view_set_size(state, 2540000, 2540000, state->current_editor);
        saved_style = state->settings->text_style;
        // Copied by value, because the next line overwrites the shared record itself. TearDown
        // must copy it back, or the record would keep pointing at this fixture's layer.
        saved_attr = *state->attr;
        *state->attr = DrawAttr{&layer, -1, 0x80, 5000};
        state->settings->text_style.height = 50 * kTextCaretMil;
        state->settings->text_style.x_scale = 1.0;
        state->command->done = 0;
        state->command->sub_state = 0;
        // the pointer's own feedback off, so that only the caret draws
        saved_drawing = state->session->drawing_enabled;
        state->session->drawing_enabled = 0;
        // Taken last, once the window size, the view and the drawing switch are settled; a change
        // to them after this point would show up as a difference.
        base = text_caret_pixels();
    }
    void TearDown() override
    {
        *state->attr = saved_attr;
        state->settings->text_style = saved_style;
        state->session->drawing_enabled = saved_drawing;
        state->command->done = 0;
        state->command->sub_state = 0;
        design_test::StartedDesign::TearDown();
    }
    // Saves the window as a bitmap file and returns all its bytes. Each call writes to the same
    // file, so only the returned copy lasts.
    std::vector<unsigned char> text_caret_pixels()
    {
        std::string path = home.file("caret.bmp");
        EXPECT_TRUE(plat::SaveBitmapBMP(plat::GetWindowBitmap(main), path.c_str()));
        std::string bytes = frame_test::read_file(path);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    LayerRec layer{};
    TextStyle saved_style{};
    DrawAttr saved_attr{};
    std::int32_t saved_drawing = 1;
    std::vector<unsigned char> base;
};

TEST_F(TextCaretTest, LocationShowsTheCaretUntilTheTextIsDone)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 100000, -50000, kEventPoint);
    ASSERT_EQ(state->command->sub_state, 1);
    EXPECT_NE(text_caret_pixels(), base);
    // what is shown is exactly the text cursor at the location: drawing it
    // once more leaves the window as it was
    ui_draw_text_cursor(state, 100000, -50000);
    EXPECT_EQ(text_caret_pixels(), base);
    // The cursor is drawn by toggling, so the check above has erased it. Drawing it again puts the
    // screen back to what the command believes is there; otherwise its next erase would draw a
    // caret.
    ui_draw_text_cursor(state, 100000, -50000);

    // a second location without text moves the caret
    txt_add_command(state, -200000, 150000, kEventPoint);
    // Erasing at the new location alone gives the empty picture, which also proves that the caret
    // at the old location is gone.
    ui_draw_text_cursor(state, -200000, 150000);
    EXPECT_EQ(text_caret_pixels(), base);
    ui_draw_text_cursor(state, -200000, 150000);

    // suspended the caret goes, resumed it comes back
    txt_add_command(state, 0, 0, kEventSuspend);
    EXPECT_EQ(text_caret_pixels(), base);
    txt_add_command(state, 0, 0, kEventResume);
    EXPECT_NE(text_caret_pixels(), base);

    txt_add_command(state, 0, 0, kEventEnd);
    EXPECT_EQ(text_caret_pixels(), base);
}

// The picture is compared only after the end event. If Escape or the step back erased the caret
// and the end event toggled it once more, it would be visible again and the comparison would fail.
TEST_F(TextCaretTest, EscapeAndStepBackTakeTheCaretAway)
{
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 100000, 100000, kEventPoint);
    txt_type_key(state, 27);
    EXPECT_EQ(state->command->sub_state, 0);
    txt_add_command(state, 0, 0, kEventEnd);
    EXPECT_EQ(text_caret_pixels(), base);

    // The first run has ended, so done is cleared before the command starts a second time in the
    // same test.
    state->command->done = 0;
    txt_add_command(state, 0, 0, kEventStart);
    txt_add_command(state, 100000, 100000, kEventPoint);
    txt_add_command(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->sub_state, 0);
    txt_add_command(state, 0, 0, kEventEnd);
    EXPECT_EQ(text_caret_pixels(), base);
}

}  // namespace
