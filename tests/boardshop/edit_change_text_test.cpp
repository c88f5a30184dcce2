// The text changes: a fitted style moves the second point to the stroked
// length and refuses two-line text; the contents command posts the edited
// string (an emptied one deletes the text, the right button abandons the
// edit) and leaves the edited text's style current; Change Font posts the
// chosen round aperture also for shape fonts and refuses a square one;
// Change Text Style's dialog step by events (OK applies the edited style,
// Cancel clears the pick, multiple mode waits for group mode).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;

class EditChangeText : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        state->settings->text_style.height = 50 * kMil;
        state->settings->text_style.angle = 0;
        state->settings->text_style.just = kJustLeft | kJustBottom;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 5 * kMil, 0, 0.0, nullptr, nullptr), 0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 1, 2, 5 * kMil, 5 * kMil, 0.0, nullptr, nullptr), 1);
    }
    Item* text(const char* s, std::int32_t x = 0, std::int32_t y = 0)
    {
        DrawAttr attr{top, 0, 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_text(state, dsn_item_list(state), s, x, y, x, y, &state->settings->text_style, &attr,
                               nullptr, 1);
        undo_pop_recording();
        return i;
    }
    // the text given a style of its own height
    void give_height(Item* t, std::int32_t height)
    {
        TextStyle s{};
        style_copy(t->u.text.style, &s);
        s.height = height;
        TextStyle* shared = style_get_from(state, &s);
        style_release(state, t->u.text.style);
        t->u.text.style = shared;
    }
    int selected()
    {
        int n = 0;
        for (auto* r = static_cast<ItemRef*>(selection.first); r; r = r->next)
            ++n;
        return n;
    }
    // the height field of the style dialog, read while it is open
    plat::UiAction read_height(std::string* out)
    {
        return plat::ui::call([out](plat::HWND dlg) {
            char text[32] = "";
            plat::GetDlgItemText(dlg, kTextDlgHeight, text, sizeof text);
            *out = text;
        });
    }
    bool in_design(Item* item)
    {
        for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i))
            if (i == item)
                return true;
        return false;
    }
};

TEST_F(EditChangeText, FittedStyleUsesTheStrokedLengthAndRefusesTwoLines)
{
    Item* one = text("ABC", 10 * kMil, 20 * kMil);
    Item* two = text("AB\rCD", 0, 0);
    TextStyle& current = state->settings->text_style;
    current.just = kJustLeft | kJustBottom | kJustFitted;
    current.angle = 30.0;
    edit_sel_add(state, ref_make_item(dsn_item_list(state), one));
    edit_sel_add(state, ref_make_item(dsn_item_list(state), two));
    TextStyle* two_style = two->u.text.style;
    plat::expect_box("NO CHANGE - Cannot FIT Multiline Text", plat::IDOK);
    cmd_macro_exec(state, 10388, 0, 0, 0, 0, 0, nullptr);  // edit_chgtext_style@
    const double length = double(txt_string_width("ABC", &current));
    ASSERT_GT(length, 0.0);
    const double a = 30.0 * 3.14159265358979323846 / 180.0;
    EXPECT_EQ(one->u.text.x2, std::int32_t(10 * kMil + length * std::cos(a)));
    EXPECT_EQ(one->u.text.y2, std::int32_t(20 * kMil + length * std::sin(a)));
    EXPECT_TRUE(one->u.text.style->just & kJustFitted);
    EXPECT_EQ(two->u.text.style, two_style);
    EXPECT_EQ(two->u.text.x2, 0);
    EXPECT_EQ(selection.first, nullptr);
}

TEST_F(EditChangeText, ContentsAreEditedPostedDeletedOrAbandoned)
{
    Item* t = text("OLD", 0, 0);
    const TextStyle before = state->settings->text_style;
    // a text of another height: after the edit its style is the current one
    TextStyle tall{};
    style_copy(&state->settings->text_style, &tall);
    tall.height = 80 * kMil;
    TextStyle* tall_shared = style_get_from(state, &tall);
    style_release(state, t->u.text.style);
    t->u.text.style = tall_shared;
    struct Case {
        const char* name;
        const char* typed;  // replaces the edit buffer; null: the right button instead
        const char* string_after;
        bool deleted;
    } cases[] = {
        {"abandoned", nullptr, "OLD", false},
        {"edited", "NEW", "NEW", false},
        {"emptied", "", nullptr, true},
    };
    for (const Case& k : cases) {
        cmd_start(state, 330);
        click(5 * kMil, 5 * kMil, kEventPoint);
        ASSERT_EQ(state->command->sub_state, 1) << k.name;
        EXPECT_STREQ(txt_typing_buffer(), t->u.text.string) << k.name;
        const std::size_t from = plat::ui_log().size();
        if (!k.typed) {
            click(0, 0, kEventBack);
            for (const std::string& p : posted(from))
                EXPECT_NE(p.rfind("edit_chgtext", 0), 0u) << k.name << ": " << p;
            EXPECT_EQ(state->settings->text_style.height, before.height) << k.name;
            continue;
        }
        std::strcpy(txt_typing_buffer(), k.typed);
        click(0, 0, kEventPoint);
        EXPECT_EQ(posted(from), std::vector<std::string>{std::string("edit_chgtext_contents@ ") + k.typed})
            << k.name;
        EXPECT_EQ(in_design(t), !k.deleted) << k.name;
        if (!k.deleted)
            EXPECT_STREQ(t->u.text.string, k.string_after) << k.name;
        cmd_event(state, 0, 0, kEventEnd);
        if (!k.deleted)
            EXPECT_EQ(state->settings->text_style.height, 80 * kMil) << k.name;
    }
}

TEST_F(EditChangeText, FontChangeKeepsTheRoundApertureChosen)
{
    Item* t = text("A", 0, 0);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), t));
    FontRec* simple = font_find_simple(state);
    ASSERT_NE(simple, nullptr);
    // a shape font that is nowhere to be found: the text takes it, and is told
    plat::expect_box("Unable to load font!", plat::IDOK);
    cmd_macro_exec(state, 10607, kFontShp, 10, 0, 0, 0, "SomeShape");
    EXPECT_EQ(t->aperture, apt_index_of_dcode(10));
    ASSERT_NE(t->u.text.style->font, nullptr);
    EXPECT_EQ(t->u.text.style->font->kind, kFontShp);
    EXPECT_EQ(selection.first, nullptr);
    // the stroke font back, with the square aperture's D-code as a macro gives it
    edit_sel_add(state, ref_make_item(dsn_item_list(state), t));
    cmd_macro_exec(state, 10607, kFontEfn, 11, 0, 0, 0, simple->file_name);
    EXPECT_EQ(t->u.text.style->font, simple);
    EXPECT_EQ(t->aperture, apt_index_of_dcode(11));
}

// Change Font by events: a picked text opens the font chooser; a stroke font
// asks for its aperture, refuses a square one and posts a round one's D-code;
// a cancelled chooser clears the pick.
TEST_F(EditChangeText, FontCommandAsksFontThenRoundAperture)
{
    text("A", 0, 0);
    FontRec* simple = font_find_simple(state);
    ASSERT_NE(simple, nullptr);
    struct Case {
        const char* name;
        bool cancel_font;
        int dcode_row;  // in the D-code chooser: 0 the round D10, 1 the square D11
        bool refused;
    } cases[] = {{"round", false, 0, false}, {"square", false, 1, true}, {"font cancelled", true, 0, false}};
    for (const Case& k : cases) {
        cmd_start(state, 343);
        const std::size_t from = plat::ui_log().size();
        if (k.cancel_font) {
            plat::expect_dialog("SELECTFONT_DLG", {plat::ui::click(plat::IDCANCEL)});
        } else {
            plat::expect_dialog("SELECTFONT_DLG",
                                {plat::ui::select_text(kFontSelList, "Simple"), plat::ui::click(plat::IDOK)});
            plat::expect_dialog("DCODE_DLG", {plat::ui::select(1997, k.dcode_row), plat::ui::click(1998)});
            if (k.refused)
                plat::expect_box("Stroked text must be drawn with round", plat::IDOK);
        }
        click(5 * kMil, 5 * kMil, kEventPoint);
        std::vector<std::string> fonts;
        for (const std::string& p : posted(from))
            if (p.rfind("change_font@", 0) == 0)
                fonts.push_back(p);
        if (k.cancel_font || k.refused)
            EXPECT_TRUE(fonts.empty()) << k.name;
        else
            EXPECT_EQ(fonts, std::vector<std::string>{std::string("change_font@ 1 10 ") + simple->file_name})
                << k.name;
        if (k.cancel_font)
            EXPECT_EQ(selection.first, nullptr) << k.name;
        cmd_event(state, 0, 0, kEventEnd);
    }
}

// Change Text Style by events, single picking: the picked text lends its
// style to the style dialog; OK posts what the dialog changed and then
// edit_chgtext_style@, which gives the text the edited style; Cancel posts
// edit_chgtext_clearsel@. Either way the pick is cleared, the command keeps
// picking and the user's own style is current again.
TEST_F(EditChangeText, StyleDialogStepAppliesTheEditedStyleOrClears)
{
    Item* t = text("ABC", 0, 0);
    give_height(t, 80 * kMil);
    struct Case {
        const char* name;
        bool ok;
        std::int32_t height_after;
        const char* last_post;
    } cases[] = {{"ok", true, 100 * kMil, "edit_chgtext_style@"},
                 {"cancel", false, 100 * kMil, "edit_chgtext_clearsel@"}};
    cmd_start(state, 329);
    EXPECT_EQ(status(), "[TEXT: Single] Select Item..Press 'W' for Group Mode, 'A' for All");
    for (const Case& k : cases) {
        const std::int32_t shown_height = t->u.text.style->height;
        std::string shown;
        if (k.ok)
            plat::expect_dialog("TEXT_DLG", {read_height(&shown), plat::ui::type(kTextDlgHeight, "100"),
                                             plat::ui::click(kTextDlgOk)});
        else
            plat::expect_dialog("TEXT_DLG", {read_height(&shown), plat::ui::click(kTextDlgCancel)});
        const std::size_t from = plat::ui_log().size();
        click(5 * kMil, 5 * kMil, kEventPoint);
        EXPECT_EQ(shown, unit_format_db(shown_height, 0, 1)) << k.name;
        const std::vector<std::string> p = posted(from);
        ASSERT_FALSE(p.empty()) << k.name;
        EXPECT_EQ(p.back(), k.last_post) << k.name;
        if (!k.ok)
            EXPECT_EQ(p.size(), 1u) << k.name;
        EXPECT_EQ(t->u.text.style->height, k.height_after) << k.name;
        EXPECT_EQ(state->settings->text_style.height, 50 * kMil) << k.name;
        EXPECT_EQ(selection.first, nullptr) << k.name;
        EXPECT_FALSE(state->command->done) << k.name;
        EXPECT_EQ(state->command->sub_state, 0) << k.name;
    }
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->settings->text_style.height, 50 * kMil);
}

// In multiple mode the right button does nothing; group mode switched on
// (a transparent command) lets it open the dialog for everything picked, and
// every picked text takes the first one's style.
TEST_F(EditChangeText, StyleInMultipleModeAppliesOnlyInGroupMode)
{
    Item* first = text("ABC", 0, 0);
    Item* second = text("DEF", 0, 200 * kMil);
    give_height(first, 80 * kMil);
    state->session->select_mode = 0x40 | 1;
    cmd_start(state, 329);
    EXPECT_EQ(state->command->sub_state, 1);
    EXPECT_EQ(status(), "[TEXT: Multiple] Select Item..");
    click(5 * kMil, 5 * kMil, kEventPoint);
    click(5 * kMil, 205 * kMil, kEventPoint);
    EXPECT_EQ(selected(), 2);
    std::size_t from = plat::ui_log().size();
    click(0, 0, kEventBack);
    EXPECT_TRUE(posted(from).empty());
    EXPECT_EQ(selected(), 2);
    EXPECT_FALSE(state->command->done);
    cmd_start(state, 350);  // group mode on: back in the style command, window corners
    ASSERT_EQ(state->command->id, 329);
    EXPECT_EQ(state->command->sub_state, 2);
    EXPECT_EQ(status(), "[TEXT: Window] Select 1st Corner..'C'=Xing 'W'=Sngle 'A'=All");
    std::string shown;
    plat::expect_dialog("TEXT_DLG", {read_height(&shown), plat::ui::click(kTextDlgOk)});
    from = plat::ui_log().size();
    click(0, 0, kEventBack);
    EXPECT_EQ(shown, unit_format_db(80 * kMil, 0, 1));
    ASSERT_FALSE(posted(from).empty());
    EXPECT_EQ(posted(from).back(), "edit_chgtext_style@");
    EXPECT_EQ(first->u.text.style->height, 80 * kMil);
    EXPECT_EQ(second->u.text.style->height, 80 * kMil);
    EXPECT_EQ(selection.first, nullptr);
    EXPECT_EQ(state->settings->text_style.height, 50 * kMil);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->session->select_mode & 0xC0, 0);
}

}  // namespace
