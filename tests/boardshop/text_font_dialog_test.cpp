// The font list and font mapping dialogs scripted through the test driver:
// choosing, the name-mode button, a font that cannot be read, releasing the
// previewed fonts, and the mapping rows with their scroll bar.
#include "display/display.h"
#include "display/text/font.h"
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
using plat::ui::click;
using plat::ui::double_click;
using plat::ui::scroll;
using plat::ui::select_text;

class TextFontDialogTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        plat::test_begin();
        app_register_templates();
        state = cmd_test::make_state("TextFontDialogTest");
        saved_style = state->settings->text_style;
        saved_design = state->design;
        state->design = &design;
        font_search_forget();
        ASSERT_TRUE(efn_write_simple(home.path().c_str()));
        frame_test::write_file(home.file("alpha.efn"), "Alpha\n22\n72  'H'\nF0\nW5\nX0Y55\nX0Y70\nEOC\n");
        frame_test::write_file(home.file("beta.efn"), "Beta\n22\n72  'H'\nF0\nW5\nX0Y55\nX0Y70\nEOC\n");
        simple = font_get(state, "SIMPLE.EFN");
        alpha = font_get(state, "alpha.efn");
        beta = font_get(state, "beta.efn");
        TextStyle& s = state->settings->text_style;
        s = TextStyle{};
        s.font = simple;
        s.x_scale = 1.0;
        s.height = 100 * 12700;
        ASSERT_EQ(font_load(state, simple, 0), 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::test_begin();
        state->settings->text_style = saved_style;
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        while (TextStyle* st = style_list_first(state)) {
            style_unlink(state, st);
            style_free(state, st);
        }
        state->design = saved_design;
        font_search_forget();
        KorvelHomeTest::TearDown();
    }
    // The list box's entries that name this test's fonts (the search may
    // add the machine's TrueType faces).
    static plat::UiAction fdt_read_list(std::vector<std::string>* out)
    {
        return call([out](plat::HWND dlg) {
            out->clear();
            int n = int(plat::SendDlgItemMessage(dlg, kFontSelList, plat::LB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                char buf[256] = {};
                plat::SendDlgItemMessage(dlg, kFontSelList, plat::LB_GETTEXT, plat::WPARAM(i),
                                         reinterpret_cast<plat::LPARAM>(buf));
                std::string s = buf;
                if (s == "alpha" || s == "beta" || s == "Simple" || s == "Gone" || s == "alpha.efn" ||
                    s == "beta.efn" || s == "SIMPLE.EFN" || s == "gone.efn")
                    out->push_back(s);
            }
        });
    }
    static plat::UiAction fdt_read(int id, std::string* out)
    {
        return call([id, out](plat::HWND dlg) {
            char buf[256] = {};
            plat::GetDlgItemText(dlg, id, buf, sizeof buf);
            *out = buf;
        });
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
    TextStyle saved_style{};
    FontRec* simple = nullptr;
    FontRec* alpha = nullptr;
    FontRec* beta = nullptr;
};

TEST_F(TextFontDialogTest, ListsNamesByModeAndReturnsTheChosenFont)
{
    std::vector<std::string> faces, files, again;
    std::string mode_text, flipped_text;
    plat::expect_dialog("SELECTFONT_DLG",
                        {fdt_read_list(&faces), fdt_read(kFontSelMode, &mode_text), click(kFontSelMode),
                         fdt_read_list(&files), fdt_read(kFontSelMode, &flipped_text), click(kFontSelMode),
                         fdt_read_list(&again), select_text(kFontSelList, "beta"), click(plat::IDOK)});
    EXPECT_EQ(font_select_dialog(state, 1, 1), beta);
    EXPECT_EQ(faces, (std::vector<std::string>{"alpha", "beta", "Simple"}));
    EXPECT_EQ(files, (std::vector<std::string>{"alpha.efn", "beta.efn", "SIMPLE.EFN"}));
    EXPECT_EQ(again, faces);
    EXPECT_EQ(mode_text, "File Names");
    EXPECT_EQ(flipped_text, "Typefaces");
    // kept: the chosen font stays loaded
    EXPECT_EQ(beta->state & kFontLoaded, kFontLoaded);
}

TEST_F(TextFontDialogTest, OkWithoutSelectionAndCancelChooseNothing)
{
    // the current font is selected on opening: clear the selection first
    plat::expect_dialog("SELECTFONT_DLG",
                        {call([](plat::HWND dlg) {
                             plat::SendDlgItemMessage(dlg, kFontSelList, plat::LB_SETCURSEL, plat::WPARAM(-1), 0);
                         }),
                         click(plat::IDOK)});
    EXPECT_EQ(font_select_dialog(state, 1, 0), nullptr);
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "alpha"), click(plat::IDCANCEL)});
    EXPECT_EQ(font_select_dialog(state, 1, 0), nullptr);
    // a double click chooses and closes
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "alpha"), double_click(kFontSelList)});
    EXPECT_EQ(font_select_dialog(state, 1, 1), alpha);
}

TEST_F(TextFontDialogTest, CancelReleasesEveryPreviewedFontNothingUses)
{
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "alpha"), select_text(kFontSelList, "beta"),
                                           click(plat::IDCANCEL)});
    EXPECT_EQ(font_select_dialog(state, 1, 1), nullptr);
    EXPECT_EQ(alpha->state & kFontLoaded, 0);
    EXPECT_EQ(beta->state & kFontLoaded, 0);
    EXPECT_EQ(simple->state & kFontLoaded, kFontLoaded);  // the default font stays

    // without the keep switch even the chosen font is released
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "alpha"), click(plat::IDOK)});
    EXPECT_EQ(font_select_dialog(state, 1, 0), alpha);
    EXPECT_EQ(alpha->state & kFontLoaded, 0);
}

TEST_F(TextFontDialogTest, MissingFontLeavesTheListAndTheDesign)
{
    FontRec* gone = font_get(state, "gone.efn");
    ASSERT_NE(gone, nullptr);
    font_set_face_name(gone, "Gone");
    state->settings->text_style.font = gone;
    std::vector<std::string> before, after;
    plat::expect_dialog("SELECTFONT_DLG", {fdt_read_list(&before), select_text(kFontSelList, "alpha"),
                                           select_text(kFontSelList, "Gone"),
                                           fdt_read_list(&after), click(plat::IDOK)});
    plat::expect_box("Problem reading font Gone", plat::IDOK);
    // OK with the entry gone: nothing is selected, so nothing is chosen
    EXPECT_EQ(font_select_dialog(state, 1, 0), nullptr);
    EXPECT_EQ(before, (std::vector<std::string>{"alpha", "beta", "Gone", "Simple"}));
    EXPECT_EQ(after, (std::vector<std::string>{"alpha", "beta", "Simple"}));
    EXPECT_EQ(font_find_by_file(state, "gone.efn"), nullptr);
    EXPECT_EQ(state->settings->text_style.font, simple);
    bool titled = false;
    for (const auto& e : plat::ui_log())
        if (e.kind == "box" && e.text == "Problem reading font Gone")
            titled = e.caption == "Font Mapping";
    EXPECT_TRUE(titled);
}

TEST_F(TextFontDialogTest, MapRowsScrollAndTakeAChosenFont)
{
    FontMapTable* table = fontmap_table_new(25);
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 25; ++i) {
        std::string name = "imported" + std::to_string(i + 1);
        ASSERT_EQ(fontmap_set_name(table, i, name.c_str()), 1);
        ASSERT_EQ(fontmap_set_font(table, i, simple), 1);
    }
    std::string title, prefix, first_number, first_name, first_font, top_number, last_number, last_name, picked,
        picked_file;
    bool last_button = false;
    plat::expect_dialog(
        "FONTMAP_DLG",
        {call([&title](plat::HWND dlg) {
             char buf[128] = {};
             plat::GetWindowText(dlg, buf, sizeof buf);
             title = buf;
         }),
         fdt_read(kFontMapPrefix, &prefix), fdt_read(kFontMapNumber, &first_number),
         fdt_read(kFontMapName, &first_name), fdt_read(kFontMapFont, &first_font),
         scroll(kFontMapScroll, plat::SB_PAGEDOWN), scroll(kFontMapScroll, plat::SB_PAGEDOWN), fdt_read(kFontMapNumber, &top_number),
         fdt_read(kFontMapNumber + 9, &last_number), fdt_read(kFontMapName + 9, &last_name),
         call([&last_button](plat::HWND dlg) {
             last_button = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kFontMapButton + 9)) != 0;
         }),
         click(kFontMapButton + 2), fdt_read(kFontMapFont + 2, &picked), click(kFontSelMode),
         fdt_read(kFontMapFont + 2, &picked_file), click(kFontMapOk)});
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "alpha"), click(plat::IDOK)});
    EXPECT_EQ(font_map_dialog(state, "DXF", table), 1);
    EXPECT_EQ(title, "DXF Font Mapping");
    EXPECT_EQ(prefix, "DXF");
    EXPECT_EQ(first_number, " 1  ");
    EXPECT_EQ(first_name, "imported1");
    EXPECT_EQ(first_font, "Simple");
    EXPECT_EQ(top_number, "16  ");
    EXPECT_EQ(last_number, "25  ");
    EXPECT_EQ(last_name, "imported25");
    EXPECT_TRUE(last_button);
    // row 2 of the scrolled view is pair 18
    EXPECT_EQ(picked, "alpha");
    EXPECT_EQ(picked_file, "alpha.efn");
    EXPECT_EQ(fontmap_font(table, 17), alpha);
    EXPECT_EQ(fontmap_font(table, 16), simple);

    plat::expect_dialog("FONTMAP_DLG", {click(kFontMapCancel)});
    EXPECT_EQ(font_map_dialog(state, "DXF", table), 0);
    fontmap_table_free(table);
}

TEST_F(TextFontDialogTest, ShortMapEmptiesAndDisablesTheRowsBeyondIt)
{
    FontMapTable* table = fontmap_table_new(3);
    ASSERT_NE(table, nullptr);
    fontmap_set_name(table, 0, "a");
    std::string number, name;
    bool enabled2 = false, enabled3 = true;
    plat::expect_dialog("FONTMAP_DLG", {fdt_read(kFontMapNumber + 3, &number), fdt_read(kFontMapName + 3, &name),
                                        call([&](plat::HWND dlg) {
                                            enabled2 = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kFontMapButton + 2)) != 0;
                                            enabled3 = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kFontMapButton + 3)) != 0;
                                        }),
                                        plat::ui::key(plat::VK_ESCAPE)});
    EXPECT_EQ(font_map_dialog(state, "DXF", table), 0);
    EXPECT_EQ(number, "");
    EXPECT_EQ(name, "");
    EXPECT_TRUE(enabled2);
    EXPECT_FALSE(enabled3);
    fontmap_table_free(table);
}

TEST_F(TextFontDialogTest, PreviewPutsTheViewBackAndLeavesNoText)
{
    EditorView before = state->session->views[state->current_editor];
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "alpha"), plat::ui::wait(2),
                                           select_text(kFontSelList, "beta"), plat::ui::wait(2),
                                           click(plat::IDCANCEL)});
    EXPECT_EQ(font_select_dialog(state, 1, 0), nullptr);
    const EditorView& after = state->session->views[state->current_editor];
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.area_w, before.area_w);
    EXPECT_EQ(after.area_cx, before.area_cx);
    // the sample text and its style are gone again
    EXPECT_EQ(style_list_first(state), nullptr);
}

TEST(TextFontMapTable, AccessorsRefuseIndexesOutsideTheTable)
{
    FontMapTable* table = fontmap_table_new(2);
    ASSERT_NE(table, nullptr);
    FontRec* font = reinterpret_cast<FontRec*>(table);  // any address: only compared
    for (int i : {-1, 2}) {
        EXPECT_EQ(fontmap_set_name(table, i, "x"), 0);
        EXPECT_EQ(fontmap_name(table, i), nullptr);
        EXPECT_EQ(fontmap_set_font(table, i, font), 0);
        EXPECT_EQ(fontmap_font(table, i), nullptr);
    }
    EXPECT_EQ(fontmap_set_name(nullptr, 0, "x"), 0);
    EXPECT_EQ(fontmap_font(nullptr, 0), nullptr);
    EXPECT_EQ(fontmap_set_name(table, 1, "name"), 1);
    EXPECT_STREQ(fontmap_name(table, 1), "name");
    EXPECT_EQ(fontmap_set_font(table, 1, font), 1);
    EXPECT_EQ(fontmap_font(table, 1), font);
    fontmap_table_free(table);
}

}  // namespace
