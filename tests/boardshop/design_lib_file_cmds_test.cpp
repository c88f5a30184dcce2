// The library editors' File commands through the command switch: the
// question to save a changed item before New and Open (each answer), Save
// of a named and an unnamed item, the symbol border check before a symbol
// save, the placed-part warning and its "keep showing" key, and the symbol
// library question on leaving the Symbol editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

using plat::ui::check;
using plat::ui::click;
using plat::ui::key;
using plat::ui::type;

class DesignLibFileCmds : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->part_library_slot = 0;
        ini_write("Show Messages", "Part_Edit_Save_Warning", "YES");
    }
    void TearDown() override
    {
        state->current_editor = kEditorCam;
        design_test::StartedDesign::TearDown();
    }
    // the boxes and macro lines the command produced, in order
    std::vector<std::string> events() const
    {
        std::vector<std::string> out;
        const std::vector<plat::UiLogEntry>& log = plat::ui_log();
        for (std::size_t i = from_; i < log.size(); ++i) {
            const plat::UiLogEntry& e = log[i];
            if (e.kind == "macro" || e.kind == "box")
                out.push_back(e.kind + ": " + e.text);
            else if (e.kind == "dialog")
                out.push_back("dialog: " + e.name);
        }
        return out;
    }
    // later events only
    void mark() { from_ = plat::ui_log().size(); }
    void edit(int editor, const char* name)
    {
        state->current_editor = editor;
        str_copy_n(state->file_names[editor], name, kPathSize);
        app_mark_modified_editor(state, editor);
        mark();
    }
    std::size_t from_ = 0;
};

constexpr const char* kClearing = "box: Part changed.  Save changes before clearing memory?";

// File New in a changed Part editor: Cancel does nothing, No clears, Yes
// saves the named part first, an unchanged editor is not asked.
TEST_F(DesignLibFileCmds, FileNewAsksToSaveAChangedItem)
{
    struct Case {
        int answer;
        std::vector<std::string> want;
    } cases[] = {
        {plat::IDCANCEL, {kClearing}},
        {plat::IDNO, {kClearing, "macro: newlibitem@"}},
        {plat::IDYES, {kClearing, "macro: saveaslibitem@ P1", "macro: newlibitem@"}},
    };
    for (const Case& c : cases) {
        edit(kEditorPart, "P1");
        plat::expect_box("File New", c.answer);
        cmd_start(state, 180);
        EXPECT_EQ(events(), c.want) << c.answer;
        EXPECT_TRUE(state->command->done);
    }
    EXPECT_NE(lib_footprint_find(dsn_footprint_list(state, 0), "P1"), nullptr);
    EXPECT_STREQ(state->file_names[kEditorPart], "");
    // cleared by New: nothing to ask
    mark();
    cmd_start(state, 180);
    EXPECT_EQ(events(), (std::vector<std::string>{"macro: newlibitem@"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// File Open in a changed Cap editor names the CAP; Yes on an unnamed CAP
// goes through Save As, whose Cancel stops the command.
TEST_F(DesignLibFileCmds, FileOpenAsksThenShowsTheItemDialog)
{
    edit(kEditorCap, "");
    plat::expect_box("File Open", plat::IDYES);
    plat::expect_dialog("LIBSAVE_DLG", {click(kLibDlgCancel)});
    cmd_start(state, 181);
    EXPECT_EQ(events(), (std::vector<std::string>{"box: CAP changed.  Save changes before opening?",
                                                  "dialog: LIBSAVE_DLG"}));

    edit(kEditorCap, "");
    plat::expect_box("File Open", plat::IDNO);
    plat::expect_dialog("LIBITEM_DLG", {click(kLibDlgCancel)});
    cmd_start(state, 181);
    EXPECT_EQ(events(), (std::vector<std::string>{"box: CAP changed.  Save changes before opening?",
                                                  "dialog: LIBITEM_DLG"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Save Part of a part two components use warns; Cancel stops; OK with the
// check box cleared saves and turns the warning off for the next save.
TEST_F(DesignLibFileCmds, SavingAPlacedPartWarnsUntilTurnedOff)
{
    FootprintDef* used = lib_fp_create(dsn_footprint_list(state, 0), "USED");
    ASSERT_NE(used, nullptr);
    used->use_count = 2;
    edit(kEditorPart, "USED");
    plat::expect_dialog("ZemMessageBox", {key(plat::VK_ESCAPE)});
    cmd_start(state, 105);
    EXPECT_EQ(events(), (std::vector<std::string>{"dialog: ZemMessageBox"}));

    mark();
    plat::expect_dialog("ZemMessageBox", {click(1001), key(plat::VK_RETURN)});
    cmd_start(state, 105);
    EXPECT_EQ(events(), (std::vector<std::string>{"dialog: ZemMessageBox", "macro: saveaslibitem@ USED"}));
    char value[8] = "";
    ini_read("Show Messages", "Part_Edit_Save_Warning", "YES", value, int(sizeof value));
    EXPECT_STREQ(value, "NO");

    mark();
    cmd_start(state, 105);
    EXPECT_EQ(events(), (std::vector<std::string>{"macro: saveaslibitem@ USED"}));
    // a part nobody places saves without a word
    ini_write("Show Messages", "Part_Edit_Save_Warning", "YES");
    used->use_count = 0;
    mark();
    cmd_start(state, 105);
    EXPECT_EQ(events(), (std::vector<std::string>{"macro: saveaslibitem@ USED"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A symbol save runs the border check first: cancelling it saves nothing;
// Save As in the Symbol editor asks too before its dialog.
TEST_F(DesignLibFileCmds, SymbolSavesCheckTheBorderFirst)
{
    auto* doc = static_cast<SymbolDef*>(state->design->words[14]);
    ASSERT_NE(doc, nullptr);
    const Box none{0, 0, 0, 0};
    sym_box_set(doc, &none);
    edit(kEditorSymbol, "S1");
    plat::expect_dialog("SYMBOL_OUTLINE_DLG", {check(kLibDlgCancelSave), click(kLibDlgOk)});
    cmd_start(state, 109);
    EXPECT_EQ(events(), (std::vector<std::string>{"dialog: SYMBOL_OUTLINE_DLG"}));

    mark();
    plat::expect_dialog("SYMBOL_OUTLINE_DLG", {check(kLibDlgAsIs), click(kLibDlgOk)});
    plat::expect_dialog("SYMSAVE_DLG", {type(kLibDlgName, "S2"), click(kLibDlgOk)});
    cmd_start(state, 110);
    const std::vector<std::string> got = events();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "dialog: SYMBOL_OUTLINE_DLG");
    EXPECT_EQ(got.back(), "macro: saveaslibitem@ S2");

    // an unnamed symbol's File Save is a Save As: the check comes first too
    sym_box_set(doc, &none);
    edit(kEditorSymbol, "");
    plat::expect_dialog("SYMBOL_OUTLINE_DLG", {check(kLibDlgCancelSave), click(kLibDlgOk)});
    cmd_start(state, 109);
    EXPECT_EQ(events(), (std::vector<std::string>{"dialog: SYMBOL_OUTLINE_DLG"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Leaving the Symbol editor with an unsaved symbol library asks about the
// library after the item; Cancel on either stops.
TEST_F(DesignLibFileCmds, ExitingTheSymbolEditorAsksAboutTheLibrary)
{
    edit(kEditorSymbol, "S1");
    app_clear_modified(state, kEditorSymbol);
    lib_symbols_changed(state);
    plat::expect_box("Symbols changed", plat::IDCANCEL);
    EXPECT_EQ(lib_ask_save(state, "Exit", 1), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "box: Symbols have been changed and not saved to the library.\nUnused Symbols are not "
                            "save to the PCB file.\nSave changes to library?"}));
    mark();
    plat::expect_box("Symbols changed", plat::IDNO);
    EXPECT_EQ(lib_ask_save(state, "Exit", 1), 1);
    // other editors are never asked
    edit(kEditorCam, "");
    EXPECT_EQ(lib_ask_save(state, "Exit", 1), 1);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
