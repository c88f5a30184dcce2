// The library item dialogs driven headless: the item dialog's name check,
// its delete refusals and question, the Save As name rules and overwrite
// question, the symbol save's type, and the symbol type dialog; each posts
// exactly its macro lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

using plat::ui::check;
using plat::ui::click;
using plat::ui::select_text;
using plat::ui::type;

class DesignLibDialogs : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        state->part_library_slot = 0;
    }
    void TearDown() override
    {
        state->current_editor = kEditorCam;
        design_test::StartedDesign::TearDown();
    }
    static std::vector<std::string> posted()
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro")
                out.push_back(e.text);
        return out;
    }
    static std::vector<std::string> boxes()
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                out.push_back(e.text);
        return out;
    }
    plat::HWND owner() { return state->window ? state->window->main : nullptr; }
    // the entries of the toolbar's D-code list
    std::vector<std::string> dcode_bar()
    {
        std::vector<std::string> out;
        plat::HWND combo = plat::GetDlgItem(state->window->toolbar, 1105);
        const int n = int(plat::SendMessage(combo, plat::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = "";
            plat::SendMessage(combo, plat::CB_GETLBTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
};

// A name in another letter case is not the item's; a placed part is not
// deleted; OK opens the item as the library spells it.
TEST_F(DesignLibDialogs, ItemDialogRefusesOtherCaseAndPlacedPartsThenOpens)
{
    FootprintDef* placed = lib_fp_create(dsn_footprint_list(state, 0), "ABC");
    ASSERT_NE(placed, nullptr);
    placed->use_count = 1;
    lib_fp_create(dsn_footprint_list(state, 0), "FREE");
    plat::expect_dialog("LIBITEM_DLG", {type(kLibDlgName, "abc"), click(kLibDlgOk), type(kLibDlgName, "ABC"),
                                        click(kLibDlgDelete), select_text(kLibDlgList, "FREE"),
                                        click(kLibDlgDelete), select_text(kLibDlgList, "ABC"), click(kLibDlgOk)});
    plat::expect_box("Typed item name not in list", plat::kDefaultButton);
    plat::expect_box("Component is in use. Cannot delete.", plat::kDefaultButton);
    EXPECT_EQ(lib_item_dialog(state, owner(), 1, 0), 1);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Typed item name not in list", "Component is in use. Cannot delete."}));
    EXPECT_EQ(posted(), (std::vector<std::string>{"deletelibitem@ 0 FREE", "openlibitem@ 2 ABC"}));
    EXPECT_EQ(lib_footprint_find(dsn_footprint_list(state, 0), "FREE"), nullptr);
    EXPECT_EQ(lib_current_part(kEditorCam), placed);
    placed->use_count = 0;
}

// A CAP that an aperture uses is deleted once the question is answered OK;
// Cancel then closes without opening anything. An empty name is refused.
TEST_F(DesignLibDialogs, CapInUseIsDeletedAfterTheQuestion)
{
    LibList* caps = dsn_cap_list(state, cap_current_library());
    CapRec* cap = cap_add(caps, "CAPX");
    ASSERT_NE(cap, nullptr);
    const int index = apt_table_first_free(state->apertures);
    ASSERT_GE(index, 0);
    apt_table_define(state->apertures, index, apt_type_of_name("Custom"), 0, 0, 0.0, 0, "CAPX", caps);
    ASSERT_GE(apt_table_first_with_cap(state->apertures, cap), 0);
    state->ready = state->ready2 = 1;
    ui_toolbar_toggle(state, 0);  // the toolbar shown, its D-code list filled
    ASSERT_NE(state->window->toolbar, nullptr);
    mc_update_dcodebar(state);
    auto names_cap = [&] {
        for (const std::string& entry : dcode_bar())
            if (entry.find("CAPX") != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(names_cap());
    plat::expect_dialog("LIBITEM_DLG", {click(kLibDlgOk), select_text(kLibDlgList, "CAPX"), click(kLibDlgDelete),
                                        click(kLibDlgCancel)});
    plat::expect_box("Nothing selected", plat::kDefaultButton);
    plat::expect_box("Custom aperture being used\n\n Ok to delete?", plat::kDefaultButton);
    EXPECT_EQ(lib_item_dialog(state, owner(), 1, 1), 0);
    EXPECT_EQ(posted(), (std::vector<std::string>{"deletelibitem@ " + std::to_string(cap_current_library()) + " CAPX"}));
    EXPECT_EQ(cap_find(caps, "CAPX"), nullptr);
    // the D-code bar lost the CAP's aperture with it
    EXPECT_FALSE(names_cap());
    apt_table_clear(state->apertures, index);
    ui_toolbar_close(state);
}

// Save As: blank and spaced names are refused; an existing name asks before
// overwriting (Cancel ends the save); a new name is saved.
TEST_F(DesignLibDialogs, SaveDialogNameRulesAndOverwriteQuestion)
{
    state->current_editor = kEditorPart;
    lib_fp_create(dsn_footprint_list(state, 0), "OLD");
    plat::expect_dialog("LIBSAVE_DLG", {click(kLibDlgOk), type(kLibDlgName, "A B"), click(kLibDlgOk),
                                        select_text(kLibDlgList, "OLD"), click(kLibDlgOk)});
    plat::expect_box("Blank Name is Illegal", plat::kDefaultButton);
    plat::expect_box("Spaces are Illegal", plat::kDefaultButton);
    plat::expect_box("Footprint Already Exists. Overwrite?", plat::kEscape);
    EXPECT_EQ(lib_save_dialog(state, owner()), 0);
    EXPECT_TRUE(posted().empty());

    plat::expect_dialog("LIBSAVE_DLG", {type(kLibDlgName, "NEWP"), click(kLibDlgOk)});
    EXPECT_EQ(lib_save_dialog(state, owner()), 1);
    EXPECT_EQ(posted(), (std::vector<std::string>{"saveaslibitem@ NEWP"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The symbol save sets the chosen type before saving; the type dialog is
// preset from the document and sets the type chosen.
TEST_F(DesignLibDialogs, SymbolSaveAndSymbolTypeDialogsPostTheirTypes)
{
    state->current_editor = kEditorSymbol;
    auto* doc = static_cast<SymbolDef*>(state->design->words[14]);
    ASSERT_NE(doc, nullptr);
    sym_set_type(doc, 4);
    int preset_checked = 0;
    plat::expect_dialog("CHGSYMBOL_DLG",
                        {plat::ui::call([&](plat::HWND dlg) {
                             preset_checked = plat::IsDlgButtonChecked(dlg, kLibDlgPinningHole);
                         }),
                         check(kLibDlgTitleBlock), click(kLibDlgOk)});
    EXPECT_EQ(cmd_symbol_edit_change_symbol_type(state), 1);
    EXPECT_EQ(preset_checked, 1);
    EXPECT_EQ(sym_type(doc), 2);

    plat::expect_dialog("SYMSAVE_DLG", {type(kLibDlgName, "SYM1"), check(kLibDlgFiducial), click(kLibDlgOk)});
    EXPECT_EQ(lib_symbol_save_dialog(state, owner()), 1);
    EXPECT_EQ(posted(), (std::vector<std::string>{"SymSetType@ 2", "SymSetType@ 3", "saveaslibitem@ SYM1"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A symbol without a border: a negative spacing is refused and the dialog
// stays; "Add Border and Save" grows the items' extents by the spacing;
// "Cancel Save Operation" stops the save; a symbol with a border asks
// nothing.
TEST_F(DesignLibDialogs, SymbolBorderCheckRefusesNegativeSpacingAndAddsTheBorder)
{
    state->current_editor = kEditorSymbol;
    auto* doc = static_cast<SymbolDef*>(state->design->words[14]);
    ASSERT_NE(doc, nullptr);
    const Box none{0, 0, 0, 0};
    sym_box_set(doc, &none);
    Box items{};
    sym_items_box(doc, &items);
    const std::string spacing = unit_format_db_cur_trimmed(state, 254000);
    plat::expect_dialog("SYMBOL_OUTLINE_DLG",
                        {type(kLibDlgSpacing, "-1"), click(kLibDlgOk), type(kLibDlgSpacing, spacing), click(kLibDlgOk)});
    plat::expect_box("Border Spacing must be a non-negative number", plat::kDefaultButton);
    EXPECT_EQ(lib_symbol_border_check(state), 0);
    Box box{};
    ASSERT_EQ(sym_box(doc, &box), 1);
    EXPECT_EQ(box.minx, items.minx - 254000);
    EXPECT_EQ(box.maxy, items.maxy + 254000);
    EXPECT_EQ(box.maxx, items.maxx + 254000);
    EXPECT_EQ(box.miny, items.miny - 254000);
    // a border is set now: nothing is asked
    EXPECT_EQ(lib_symbol_border_check(state), 0);

    sym_box_set(doc, &none);
    plat::expect_dialog("SYMBOL_OUTLINE_DLG", {check(kLibDlgCancelSave), click(kLibDlgOk)});
    EXPECT_EQ(lib_symbol_border_check(state), 12);
    EXPECT_EQ(sym_box(doc, &box), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Asking for a symbol type the library lacks names the type and opens no
// dialog.
TEST_F(DesignLibDialogs, SymbolDialogForAMissingTypeSaysSo)
{
    plat::expect_box("There are no Fiducial(s) in your symbol library", plat::kDefaultButton);
    EXPECT_EQ(lib_symbol_dialog(state, owner(), 0, 3), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"There are no Fiducial(s) in your symbol library"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Draw To Symbol: a spacing of -1 and a name of blanks are refused, an
// existing name asks (Cancel keeps the dialog); OK gives the settings.
TEST_F(DesignLibDialogs, DrawToSymbolChecksSpacingNameAndOverwrite)
{
    SymbolListHead* own = dsn_symbol_list(state, 0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(sym_append_new(own, "TAKEN"), nullptr);
    const std::string spacing = unit_format_db_cur_trimmed(state, 127000);
    plat::expect_dialog("DRAW2SYMBOL_DLG",
                        {type(kLibDlgSpacing, "-1"), click(kLibDlgOk), type(kLibDlgSpacing, spacing),
                         type(kLibDlgSymbolName, "   "), click(kLibDlgOk), select_text(kLibDlgList, "TAKEN"),
                         click(kLibDlgOk), type(kLibDlgSymbolName, "NEWSYM"), check(kLibDlgTitleBlock),
                         select_text(kLibDlgTreatment, "All Layers of Type"), click(kLibDlgOk)});
    plat::expect_box("Border Spacing must be a non-negative number", plat::kDefaultButton);
    plat::expect_box("Symbol name cannot be all blanks", plat::kDefaultButton);
    plat::expect_box("Symbol already exists. Overwrite it?", plat::kEscape);
    int treatment = 0, border = 0, kind = 0;
    char name[64] = "";
    EXPECT_EQ(draw_to_symbol_dialog(state, owner(), &treatment, &border, &kind, name), 0);
    EXPECT_EQ(treatment, 3);
    EXPECT_EQ(border, 127000);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(name, "NEWSYM");
    EXPECT_EQ(boxes().size(), 3u);

    plat::expect_dialog("DRAW2SYMBOL_DLG", {click(kLibDlgCancel)});
    EXPECT_EQ(draw_to_symbol_dialog(state, owner(), &treatment, &border, &kind, name), 12);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
