// The text style dialog scripted through the test driver: the height field
// cut back into range, vertical text turning the angle, and what OK posts.
#include "display/display.h"
#include "display/text/font.h"
#include "aperture/aperture.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::type;

// Database units in one mil, used to turn the lengths shown in the dialog into the numbers posted
// on OK.
constexpr std::int32_t kTextDlgTestMil = 12700;

// A test first queues the steps for a dialog, then opens it; the driver plays the steps while the
// dialog runs. Afterwards the test compares the return value, the fields read along the way and
// the macro lines posted.
class TextDialogTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        plat::test_begin();
        // The dialogs are opened from templates, so these are registered before any test can ask
        // for one.
        app_register_templates();
        state = cmd_test::make_state("TextDialogTest");
        saved_style = state->settings->text_style;
        saved_design = state->design;
        state->design = &design;
        saved_unit = state->settings->unit_system;
        saved_resolution = state->settings->resolution;
        // Unit system and resolution decide how lengths are shown. They are fixed here so that
        // strings such as "50.0" do not depend on earlier settings; 10 gives tenths of a mil.
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
        ASSERT_TRUE(efn_write_simple(home.path().c_str()));
        FontRec* simple = font_get(state, "SIMPLE.EFN");
        TextStyle& s = state->settings->text_style;
        s = TextStyle{};
        s.font = simple;
        s.x_scale = 1.0;
        s.height = 100 * kTextDlgTestMil;
        s.just = kJustLeft;
        ASSERT_EQ(font_load(state, simple, 0), 1);
        // Remembers where the log stands after the setup, so posted() returns only what the test
        // itself caused.
        mark = plat::ui_log().size();
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::test_begin();
        // Put back before the fonts are freed, since the style still points at one of them.
        state->settings->text_style = saved_style;
        state->settings->unit_system = saved_unit;
        state->settings->resolution = saved_resolution;
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        state->design = saved_design;
        KorvelHomeTest::TearDown();
    }
    std::string posted()
    {
        std::string out;
        const auto& log = plat::ui_log();
        for (std::size_t i = mark; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out += log[i].text + "|";
        return out;
    }
    // Builds a step that copies a field when the dialog reaches it, not when this is called. The
    // string behind out must therefore live until the dialog has closed. Text beyond 63 characters
    // would be cut.
    static plat::UiAction read_field(int id, std::string* out)
    {
        return call([id, out](plat::HWND dlg) {
            char buf[64] = {};
            plat::GetDlgItemText(dlg, id, buf, sizeof buf);
            *out = buf;
        });
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
    TextStyle saved_style{};
    int saved_unit = 0, saved_resolution = 0;
    std::size_t mark = 0;
};

// The limit is 9990 mils. Both 99999 and 9999 are above it, so digits go from the end until 999 is
// left. The value is cut back to a shorter number, not set to the maximum.
TEST_F(TextDialogTest, HeightBeyondTheLimitIsCutFromTheEnd)
{
    std::string height;
    plat::expect_dialog("TEXT_DLG", {type(kTextDlgHeight, "99999"), read_field(kTextDlgHeight, &height),
                                     click(kTextDlgCancel)});
    EXPECT_EQ(txt_style_dialog(state), 0);
    EXPECT_EQ(height, "999");
    EXPECT_EQ(posted(), "");
}

TEST_F(TextDialogTest, EscapeClosesItLikeCancel)
{
    // The field was changed before Escape, so the empty log below shows that the edit is dropped
    // and not merely that nothing was edited.
    plat::expect_dialog("TEXT_DLG", {type(kTextDlgHeight, "50"), plat::ui::key(plat::VK_ESCAPE)});
    EXPECT_EQ(txt_style_dialog(state), 0);
    EXPECT_EQ(posted(), "");
}

// Ticking vertical text puts 270 in the angle field and unticking it puts 0 back; both are visible
// before OK.
TEST_F(TextDialogTest, VerticalTextTurnsTheAngleAndBack)
{
    std::string on, off;
    plat::expect_dialog("TEXT_DLG", {check(kTextDlgVerticalText, true), read_field(kTextDlgAngle, &on),
                                     check(kTextDlgVerticalText, false), read_field(kTextDlgAngle, &off),
                                     click(kTextDlgCancel)});
    txt_style_dialog(state);
    EXPECT_EQ(on, "270.00");
    EXPECT_EQ(off, "0.00");
}

// The font is posted each time, the angle only when it changed. Angles are brought into one turn
// and posted in hundredths of a degree: 400 becomes 40 and is posted as 4000, and -90 becomes 270
// and is posted as 27000.
TEST_F(TextDialogTest, OkPostsTheFontAndWhatChanged)
{
    struct Case {
        const char* angle;
        std::string expect;
    };
    const Case cases[] = {
        {nullptr, "textfont@ SIMPLE.EFN|"},
        {"400", "textfont@ SIMPLE.EFN|textangle@ 4000|"},
        {"-90", "textfont@ SIMPLE.EFN|textangle@ 27000|"},
    };
    for (const Case& c : cases) {
        // Moved up in each round, so posted() does not return the lines of the round before.
        mark = plat::ui_log().size();
        std::vector<plat::UiAction> actions;
        if (c.angle)
            actions.push_back(type(kTextDlgAngle, c.angle));
        actions.push_back(click(kTextDlgOk));
        plat::expect_dialog("TEXT_DLG", actions);
        EXPECT_EQ(txt_style_dialog(state), 1);
        EXPECT_EQ(posted(), c.expect) << (c.angle ? c.angle : "none");
        // Each round has to start from angle 0, because the dialog posts an angle only where it
        // differs from the style.
        state->settings->text_style.angle = 0;
    }
}

// A capital takes (24 - 8) of 24 + 8 units, that is half, so 100 mils show as 50.0. The limit is
// halved in the same way: 4996 would mean 9992 and is cut to 499, while 4995 gives exactly 9990.
TEST_F(TextDialogTest, CapitalHeightFollowsTheFontMetrics)
{
    // ascent 24, descent 8, leading 8: a capital is half the full height
    FontRec* font = state->settings->text_style.font;
    ASSERT_EQ(font->ascent, 24);
    ASSERT_EQ(font->descent, 8);
    // Changes the font record itself. That stays within this test, since TearDown frees the fonts
    // and the next SetUp loads them afresh.
    font->leading = 8;
    std::string cap, cut, largest, full;
    plat::expect_dialog("TEXT_DLG", {read_field(kTextDlgCapHeight, &cap), click(kTextDlgCapRadio),
                                     type(kTextDlgCapHeight, "4996"), read_field(kTextDlgCapHeight, &cut),
                                     type(kTextDlgCapHeight, "4995"), read_field(kTextDlgCapHeight, &largest),
                                     read_field(kTextDlgHeight, &full), click(kTextDlgOk)});
    EXPECT_EQ(txt_style_dialog(state), 1);
    EXPECT_EQ(cap, "50.0");
    EXPECT_EQ(cut, "499");
    EXPECT_EQ(largest, "4995");
    EXPECT_EQ(full, "9990.0");
    // Although the capital height was typed, the full height is posted: 9990 * 12,700 =
    // 126,873,000.
    EXPECT_EQ(posted(), "textfont@ SIMPLE.EFN|textfullheight@ 126873000|");
}

// Fitted text takes its direction from its two points, so ticking it clears the angle and the line
// spacing. Both start above 0 here, so the zeros count as changes and are posted.
TEST_F(TextDialogTest, FittingOnPostsZeroAngleAndLineSpacing)
{
    state->settings->text_style.angle = 45;
    state->settings->text_style.line_space = 10 * kTextDlgTestMil;
    std::string angle;
    plat::expect_dialog("TEXT_DLG",
                        {check(kTextDlgFit, true), read_field(kTextDlgAngle, &angle), click(kTextDlgOk)});
    EXPECT_EQ(txt_style_dialog(state), 1);
    EXPECT_EQ(angle, "0.00");
    EXPECT_EQ(posted(), "textfont@ SIMPLE.EFN|textlspace@ 0|textangle@ 0|textfitting@ 1|");
}

TEST_F(TextDialogTest, LengthsReadBackAtTheDisplayResolution)
{
    // 12,345 units show as 1.0 mil and read back as 12,700
    state->settings->text_style.line_space = 12345;
    plat::expect_dialog("TEXT_DLG", {click(kTextDlgOk)});
    EXPECT_EQ(txt_style_dialog(state), 1);
    EXPECT_EQ(posted(), "textfont@ SIMPLE.EFN|textlspace@ 12700|");
}

// Existing text may lose fitting but not gain it here: the box is enabled only if the style is
// already fitted.
TEST_F(TextDialogTest, ChangeStyleTitleAndFittingOnlyTakenOff)
{
    struct Case {
        bool fitted;
        bool enabled;
    };
    for (const Case& k : {Case{false, false}, Case{true, true}}) {
        state->settings->text_style.just = k.fitted ? std::uint16_t(kJustLeft | kJustFitted) : kJustLeft;
        std::string title;
        // Starts as the opposite of what is expected, so the check fails if the step inside the
        // dialog never runs.
        bool enabled = !k.enabled;
        plat::expect_dialog("TEXT_DLG", {call([&](plat::HWND dlg) {
                                             char buf[64] = {};
                                             plat::GetWindowText(dlg, buf, sizeof buf);
                                             title = buf;
                                             enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTextDlgFit)) != 0;
                                         }),
                                         click(kTextDlgCancel)});
        EXPECT_EQ(txt_change_style_dialog(state), 0);
        EXPECT_EQ(title, "Change Text Style");
        EXPECT_EQ(enabled, k.enabled) << k.fitted;
    }
    // the dialog for new text may put fitting on
    state->settings->text_style.just = kJustLeft;
    bool enabled = false;
    plat::expect_dialog("TEXT_DLG", {call([&](plat::HWND dlg) {
                                         enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTextDlgFit)) != 0;
                                     }),
                                     click(kTextDlgCancel)});
    // The same unfitted style as in the first round, but through the other function, so the
    // difference comes from the dialog's purpose and not from the style.
    txt_style_dialog(state);
    EXPECT_TRUE(enabled);
}

// The text uses a lone \r between lines while the edit field needs \r\n, so the dialog converts on
// the way in and back on the way out. The new text comes back through out; only style commands are
// posted.
TEST_F(TextDialogTest, ChangeTextShowsLinesAndReturnsTheText)
{
    std::string shown;
    char out[512] = {};
    plat::expect_dialog("TEXT_CHG_DLG", {read_field(kTextDlgText, &shown), click(kTextDlgOk)});
    EXPECT_EQ(txt_change_text_dialog(state, "AB\rCD", out, sizeof out), 1);
    EXPECT_EQ(shown, "AB\r\nCD");
    EXPECT_STREQ(out, "AB\rCD");
    EXPECT_EQ(posted(), "textfont@ SIMPLE.EFN|");

    plat::expect_dialog("TEXT_CHG_DLG", {call([](plat::HWND dlg) {
                                             plat::SetDlgItemText(dlg, kTextDlgText, "X\r\nY");
                                         }),
                                         click(kTextDlgOk)});
    EXPECT_EQ(txt_change_text_dialog(state, "AB", out, sizeof out), 1);
    EXPECT_STREQ(out, "X\rY");

    // cancelled: the text stays as it was
    plat::expect_dialog("TEXT_CHG_DLG", {type(kTextDlgText, "new"), click(kTextDlgCancel)});
    // out still holds "X\rY" from the call before, so finding "old" proves that the buffer is
    // filled with the given text even on cancel.
    EXPECT_EQ(txt_change_text_dialog(state, "old", out, sizeof out), 0);
    EXPECT_STREQ(out, "old");
}

// Fitted text must be a single line. Yes joins AB and CD to ABCD and keeps the tick; No leaves
// both lines and takes the tick off again.
TEST_F(TextDialogTest, FittedTextIsKeptOnOneLine)
{
    state->settings->text_style.just = kJustLeft | kJustFitted;
    struct Case {
        int answer;
        const char* field;
        bool checked;
    };
    for (const Case& k : {Case{plat::IDYES, "ABCD", true}, Case{plat::IDNO, "AB\r\nCD", false}}) {
        std::string field;
        bool checked = !k.checked;
        char out[512] = {};
        // The style is fitted from the start, so the box is first unticked and then ticked; it is
        // the ticking that brings up the question.
        plat::expect_dialog("TEXT_CHG_DLG", {check(kTextDlgFit, false), check(kTextDlgFit, true),
                                             read_field(kTextDlgText, &field), call([&](plat::HWND dlg) {
                                                 checked = plat::IsDlgButtonChecked(dlg, kTextDlgFit) ==
                                                           plat::BST_CHECKED;
                                             }),
                                             click(kTextDlgCancel)});
        plat::expect_box("convert to single line?", k.answer);
        txt_change_text_dialog(state, "AB\rCD", out, sizeof out);
        EXPECT_EQ(field, k.field);
        EXPECT_EQ(checked, k.checked);
    }
    // a line break typed into fitted text is taken out again
    std::string field;
    char out[512] = {};
    // Relies on the style still being fitted from the top of the test, since the dialogs above
    // were cancelled. The return brings up the box and is removed, and OK then returns the single
    // line.
    plat::expect_dialog("TEXT_CHG_DLG", {type(kTextDlgText, "AB\r"), read_field(kTextDlgText, &field),
                                         click(kTextDlgOk)});
    plat::expect_box("Can't accept multiple lines for fitted text!", plat::IDOK);
    EXPECT_EQ(txt_change_text_dialog(state, "AB", out, sizeof out), 1);
    EXPECT_EQ(field, "AB");
    EXPECT_STREQ(out, "AB");
}

// Changing existing text to a stroke font needs an aperture to draw it with. The refused choice
// leaves the old font in the field, and OK posts that one.
TEST_F(TextDialogTest, ChangeStyleNeedsAnApertureForAStrokeFont)
{
    frame_test::write_file(home.file("alpha.efn"), "Alpha\n22\n72  'H'\nF0\nW5\nX0Y55\nX0Y70\nEOC\n");
    font_get(state, "alpha.efn");
    ASSERT_NE(state->apertures, nullptr);
    // The box comes up only with an empty table, so this is checked first; a failure here points
    // at the setup and not at the dialog.
    ASSERT_TRUE(apt_table_is_empty(state->apertures));
    std::string name;
    plat::expect_dialog("TEXT_DLG", {click(kTextDlgFont), read_field(kTextDlgFontName, &name), click(kTextDlgOk)});
    // The font list opens from inside the style dialog, so it is queued second, in the order in
    // which the two appear.
    plat::expect_dialog("SELECTFONT_DLG", {plat::ui::select_text(kFontSelList, "alpha"), click(plat::IDOK)});
    plat::expect_box("No apertures to use for stroked text", plat::IDOK);
    EXPECT_EQ(txt_change_style_dialog(state), 1);
    EXPECT_EQ(name, "Simple");
    EXPECT_EQ(posted(), "textfont@ SIMPLE.EFN|");

    // the style for new text takes it without asking
    mark = plat::ui_log().size();
    plat::expect_dialog("TEXT_DLG", {click(kTextDlgFont), read_field(kTextDlgFontName, &name), click(kTextDlgOk)});
    plat::expect_dialog("SELECTFONT_DLG", {plat::ui::select_text(kFontSelList, "alpha"), click(plat::IDOK)});
    // For new text the same choice is accepted even with no apertures. The field shows the name
    // "alpha", while the posted line carries the file name.
    EXPECT_EQ(txt_style_dialog(state), 1);
    EXPECT_EQ(name, "alpha");
    EXPECT_EQ(posted(), "textfont@ alpha.efn|");
}

}  // namespace
