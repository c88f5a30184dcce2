// Macros on function keys and on the Macro menus: the "MacroFKeys" and
// "MacroMenus" sections read back with Python's configparser, "assign.mac"
// imported once, the entries of all eight Macro menus, what a key runs, and
// the two assignment dialogs driven headless.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/file_cmds.h"
#include "macro/macro.h"
#include "model/model.h"
#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::key;
using plat::ui::select;
using plat::ui::select_text;
using plat::ui::type;

// The path of the run request waiting to be carried out; "" when none.
std::string mkeyt_posted(AppState* app)
{
    if (!app->deferred_run || app->deferred_run->code != kDeferredMacroPlay || !app->deferred_run->buffer)
        return "";
    std::string path = app->deferred_run->buffer;
    app->deferred_run->code = 0;
    return path;
}

// The popup of a menu bar that holds Record (800) among its own items.
plat::HMENU mkeyt_macro_menu(plat::HMENU menu)
{
    for (int pos = 0, n = menu ? plat::GetMenuItemCount(menu) : 0; pos < n; ++pos) {
        plat::HMENU sub = plat::GetSubMenu(menu, pos);
        if (!sub)
            continue;
        for (int i = 0, m = plat::GetMenuItemCount(sub); i < m; ++i)
            if (!plat::GetSubMenu(sub, i) && plat::GetMenuItemID(sub, i) == 800)
                return sub;
        if (plat::HMENU deeper = mkeyt_macro_menu(sub))
            return deeper;
    }
    return nullptr;
}

class MacroKeys : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        frame_test::KorvelHomeTest::SetUp();
        app = cmd_test::make_state("MacroKeysWindow");
        res_register_macro_templates();
        if (!app->deferred_run)
            app_deferred_create(app);
        ui_menus_load_all(app);
        ui_menu_select_editor(app, "CAMEdMenu");
        app->current_editor = kEditorCam;
        key_assign_reset();
        macro_keys_release();
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unused_expectations().front();
        macro_menu_working().clear();
        macro_menus_install(app);
        macro_keys_release();
        key_assign_reset();
        app->current_editor = kEditorCam;
        app->command->relative_macro = 0;
        frame_test::KorvelHomeTest::TearDown();
        plat::test_begin();
    }
    std::string file(const std::string& name)
    {
        std::string path = home.file(name);
        frame_test::write_file(path, "' macro\n");
        return path;
    }
    std::string read_key(const char* section, const char* key_name)
    {
        char value[1024] = "";
        ini_read(section, key_name, "", value, sizeof value);
        return value;
    }
    // The items of the Macro menu after its Record Comment entry's block.
    std::vector<std::string> macro_items(int editor)
    {
        std::vector<std::string> out;
        plat::HMENU sub = mkeyt_macro_menu(ui_menu_of_editor(app, editor));
        if (sub) {
            for (int i = 0, m = plat::GetMenuItemCount(sub); i < m; ++i) {
                int id = int(plat::GetMenuItemID(sub, i));
                if (id < 811 || id > 818)
                    continue;
                char text[128] = "";
                plat::GetMenuString(sub, plat::UINT(i), text, sizeof text, plat::MF_BYPOSITION);
                out.push_back(std::to_string(id) + (text[0] ? std::string(" ") + text : std::string()));
            }
        }
        return out;
    }
    // Runs a Python check on the settings file; 0 when it passed.
    int python_check(const std::string& body)
    {
        std::string script = home.file("check.py");
        frame_test::write_file(script,
                               "import configparser, sys\n"
                               "c = configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform = str\n"
                               "c.read(sys.argv[1])\n" +
                                   body);
        return frame_test::run(std::string(KORVEL_PYTHON) + " '" + script + "' '" + path_settings_file() + "' '" +
                               home.path() + "'");
    }

    AppState* app = nullptr;
};

TEST_F(MacroKeys, LoadingKeepsPathsAndMenuCommandsAndDropsTheRest)
{
    std::string a = file("a.mac");
    file("bare.mac");
    ini_write("MacroFKeys", "F2", ("  " + a + "  ").c_str());
    ini_write("MacroFKeys", "F3", "bare.mac");
    ini_write("MacroFKeys", "ShiftF5", "idm_(410),Zoom In,extra");
    ini_write("MacroFKeys", "CtrlF12", "missing.mac");
    ini_write("MacroFKeys", "F4", "IDM_(99999999999999999999),Huge");
    ini_write("MacroFKeys", "F5", "IDM_(12x),Bad");
    ini_write("MacroFKeys", "F6", ("IDM_(5)," + std::string(80, 't')).c_str());
    ini_write("MacroFKeys", "F7", ("/" + std::string(300, 'p')).c_str());
    macro_keys_load(app);

    int kind = -1, command = -1;
    char path[600], text[100];
    ASSERT_NE(key_assign_get_live(1, &kind, &command, path, sizeof path, text, sizeof text), nullptr);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(std::string(path), a);
    ASSERT_NE(key_assign_get_live(2, &kind, &command, path, sizeof path, text, sizeof text), nullptr);
    EXPECT_EQ(std::string(path), home.file("bare.mac"));
    ASSERT_NE(key_assign_get_live(16, &kind, &command, path, sizeof path, text, sizeof text), nullptr);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(command, 410);
    EXPECT_STREQ(text, "Zoom In");
    for (int dropped : {35, 3, 4, 5, 6})
        EXPECT_EQ(key_assign_get_live(dropped, &kind, &command, path, sizeof path, text, sizeof text), nullptr)
            << dropped;
}

TEST_F(MacroKeys, SavedSectionsReadBackInOrder)
{
    std::string a = file("a.mac"), b = file("b.mac"), c = file("c.mac");
    key_assign_set_live(16, 0, "", 410, "View|Zoom In");
    key_assign_set_live(1, 1, a.c_str(), 0, "");
    key_assign_set_live(30, 0, "", 0, "no command");
    macro_menu_working() = {};
    for (auto& [t, p] : std::vector<std::pair<std::string, std::string>>{{"Zeta", b}, {"Alpha", c}, {"Mid", a}}) {
        MacroMenuEntry e{};
        str_copy_n(e.text, t.c_str(), sizeof e.text);
        str_copy_n(e.path, p.c_str(), sizeof e.path);
        macro_menu_working().push_back(e);
    }
    macro_menus_install(app);
    ini_write("MacroFKeys", "F9", "stale");
    EXPECT_EQ(macro_keys_save(), 1);
    EXPECT_EQ(python_check("k = c['MacroFKeys']\n"
                           "want = [('F2', sys.argv[2] + 'a.mac'), ('ShiftF5', 'IDM_(410),View|Zoom In')]\n"
                           "if list(k.items()) != want: print(list(k.items())); sys.exit(1)\n"
                           "m = c['MacroMenus']\n"
                           "if list(m.keys()) != ['Zeta', 'Alpha', 'Mid']: print(list(m.keys())); sys.exit(1)\n"
                           "sys.exit(0 if m['Alpha'] == sys.argv[2] + 'c.mac' else 1)\n"),
              0);
}

TEST_F(MacroKeys, AssignFileIsImportedOnceAndDeleted)
{
    std::string a = file("a.mac");
    file("b.mac");
    frame_test::write_file(home.file("assign.mac"),
                           "*fkeys 1 a.mac\n13 b.mac 5 gone.mac\n*menu rest of line\nFirst macro\na.mac\n"
                           "Missing\nnone.mac\nSecond macro\nb.mac\n\nafter\n");
    macro_keys_load(app);
    EXPECT_FALSE(frame_test::exists(home.file("assign.mac")));
    EXPECT_EQ(read_key("MacroFKeys", "F2"), a);
    EXPECT_EQ(read_key("MacroFKeys", "ShiftF2"), home.file("b.mac"));
    EXPECT_EQ(read_key("MacroFKeys", "F6"), "");
    EXPECT_EQ(read_key("MacroMenus", "First macro"), a);
    EXPECT_EQ(read_key("MacroMenus", "Second macro"), home.file("b.mac"));
    EXPECT_EQ(read_key("MacroMenus", "Missing"), "");
    EXPECT_EQ(macro_items(kEditorCam),
              (std::vector<std::string>{"818", "811 &1: First macro", "812 &2: Second macro"}));

    // Loaded again, the settings give the same, with no file to import.
    macro_keys_release();
    key_assign_reset();
    macro_keys_load(app);
    int kind = 0;
    EXPECT_EQ(attr_fkey_lookup(13, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(macro_menu_live().size(), 2u);
}

TEST_F(MacroKeys, AssignFileIsKeptWhenTheSettingsCannotBeWritten)
{
    file("a.mac");
    frame_test::write_file(home.file("assign.mac"), "*fkeys 1 a.mac\n");
    // A folder where the settings file should be: nothing can be written.
    ASSERT_EQ(mkdir(path_settings_file(), 0700), 0);
    macro_keys_load(app);
    EXPECT_TRUE(frame_test::exists(home.file("assign.mac")));
    int kind = 0;
    EXPECT_EQ(attr_fkey_lookup(1, &kind), 1);
    rmdir(path_settings_file());
}

TEST_F(MacroKeys, EmptyAssignFileIsDeletedAndTheSettingsAreRead)
{
    std::string a = file("a.mac");
    frame_test::write_file(home.file("assign.mac"), "");
    ini_write("MacroFKeys", "F3", a.c_str());
    macro_keys_load(app);
    EXPECT_FALSE(frame_test::exists(home.file("assign.mac")));
    int kind = 0;
    EXPECT_EQ(attr_fkey_lookup(2, &kind), 1);
}

TEST_F(MacroKeys, SevenEntriesShowSixItemsAndMoreInAllMenus)
{
    std::string a = file("a.mac");
    for (int i = 0; i < 7; ++i)
        ini_write("MacroMenus", ("Entry " + std::to_string(i + 1)).c_str(), a.c_str());
    ini_write("MacroMenus", std::string(80, 'L').c_str(), a.c_str());
    macro_keys_load(app);
    const std::vector<std::string> seven{"818",
                                         "811 &1: Entry 1",
                                         "812 &2: Entry 2",
                                         "813 &3: Entry 3",
                                         "814 &4: Entry 4",
                                         "815 &5: Entry 5",
                                         "816 &6: Entry 6",
                                         "817 More Macros..."};
    // Every editor's menu bar has its Macro menu where the entries go.
    std::vector<int> editors;
    for (int editor = 0; editor < kEditorCount; ++editor) {
        plat::HMENU bar = ui_menu_of_editor(app, editor);
        ASSERT_NE(bar, nullptr) << editor;
        EXPECT_EQ(ui_menu_macro_popup(app, editor), mkeyt_macro_menu(bar)) << editor;
        editors.push_back(editor);
    }
    for (int editor : editors)
        EXPECT_EQ(macro_items(editor), seven) << editor;
    // One deleted: six items and no "More Macros...".
    ASSERT_EQ(macro_menu_live().size(), 7u);
    macro_menu_working() = macro_menu_live();
    macro_menu_working().erase(macro_menu_working().begin());
    macro_menus_install(app);
    for (int editor : editors) {
        std::vector<std::string> items = macro_items(editor);
        ASSERT_EQ(items.size(), 7u) << editor << ": " << testing::PrintToString(items);
        EXPECT_EQ(items.back(), "816 &6: Entry 7");
    }
}

TEST_F(MacroKeys, MenuEntriesPostTheirMacro)
{
    std::string a = file("a.mac"), b = file("b.mac");
    for (int i = 0; i < 7; ++i)
        ini_write("MacroMenus", ("E" + std::to_string(i)).c_str(), (i == 6 ? b : a).c_str());
    macro_keys_load(app);
    EXPECT_EQ(cmd_macro_menu_entry(app, 812), 1);
    EXPECT_EQ(mkeyt_posted(app), a);
    plat::expect_dialog("MACROLIST_DLG", {select(1997, 6), click(1998)});
    EXPECT_EQ(cmd_macro_menu_entry(app, 817), 1);
    EXPECT_EQ(mkeyt_posted(app), b);
    plat::expect_dialog("MACROLIST_DLG", {click(1999)});
    EXPECT_EQ(cmd_macro_menu_entry(app, 817), 0);
}

TEST_F(MacroKeys, FunctionKeyRunsScriptsAndMenuCommands)
{
    std::string a = file("a.mac");
    key_assign_set_live(3, 1, a.c_str(), 0, "");
    key_assign_set_live(4, 0, "", 410, "Zoom");
    key_assign_set_live(5, 1, home.file("gone.mac").c_str(), 0, "");
    app->command->last_fkey_macro = 3;
    EXPECT_EQ(mac_fkey_run(app), 1);
    EXPECT_EQ(mkeyt_posted(app), a);

    // Nothing runs while a macro is recorded.
    plat::expect_file("save", {home.file("rec.scr")});
    cmd_macro_record(app);
    ASSERT_TRUE(mac_is_recording());
    EXPECT_EQ(mac_fkey_run(app), 0);
    mac_record_stop(app);

    app->command->last_fkey_macro = 5;
    plat::expect_box(home.file("gone.mac"), plat::kDefaultButton);
    EXPECT_EQ(mac_fkey_run(app), 0);

    app->command->last_fkey_macro = 4;
    EXPECT_EQ(mac_fkey_run(app), 1);
    app->current_editor = kEditorPart;
    plat::expect_box("Function keys mapped to menus are only available in the CAM editor", plat::kDefaultButton);
    EXPECT_EQ(mac_fkey_run(app), 0);

    app->command->last_fkey_macro = 36;
    EXPECT_EQ(mac_fkey_run(app), 0);
}

TEST_F(MacroKeys, AssignDialogEditsPagesAndSavesOnOk)
{
    std::string a = file("a.mac");
    file("bare.mac");
    key_assign_set_live(2, 1, a.c_str(), 0, "");
    bool plain_f1_off = false, plain_f10_off = false, shift_f1_on = false;
    std::string f3_shown;
    int picked = -1;
    plat::expect_dialog(
        "ASSIGN_DLG",
        {call([&](plat::HWND dlg) {
             plain_f1_off = !plat::IsWindowEnabled(plat::GetDlgItem(dlg, 300));
             plain_f10_off = !plat::IsWindowEnabled(plat::GetDlgItem(dlg, 409));
             char t[300] = "";
             plat::GetDlgItemText(dlg, 402, t, sizeof t);
             f3_shown = t;
         }),
         select(200, 1),
         call([&](plat::HWND dlg) { shift_f1_on = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 300)) != 0; }),
         // Shift+F1: a bare name completed with the macro directory.
         type(400, "bare.mac"), key(plat::VK_TAB),
         // Shift+F5: a menu command picked from the CAM editor's menus.
         click(424), click(304),
         // Shift+F6: a file that does not exist is not taken.
         type(405, "nothing.mac"), key(plat::VK_TAB),
         select(200, 0), click(442), click(1998)});
    plat::expect_dialog("BROWSEMENUDLG", {call([&](plat::HWND dlg) {
                                              picked = int(plat::SendDlgItemMessage(dlg, 8001, plat::LB_GETCOUNT, 0, 0));
                                          }),
                                          select(8001, 0), click(plat::IDOK)});
    path_slot_set(kPathSlotMacroLibrary, home.path().c_str());
    macro_keys_dialog(app);
    path_slot_set(kPathSlotMacroLibrary, "");
    EXPECT_TRUE(plain_f1_off);
    EXPECT_TRUE(plain_f10_off);
    EXPECT_TRUE(shift_f1_on);
    EXPECT_EQ(f3_shown, a);
    EXPECT_GT(picked, 10);
    EXPECT_EQ(read_key("MacroFKeys", "ShiftF1"), home.file("bare.mac"));
    EXPECT_EQ(read_key("MacroFKeys", "ShiftF6"), "");
    EXPECT_EQ(read_key("MacroFKeys", "F3"), "");  // deleted with its DEL button
    std::string menu = read_key("MacroFKeys", "ShiftF5");
    EXPECT_EQ(menu.rfind("IDM_(", 0), 0u) << menu;
    EXPECT_EQ(menu.find('&'), std::string::npos) << menu;
    EXPECT_EQ(menu.find('\t'), std::string::npos) << menu;
    int kind = 0;
    EXPECT_EQ(attr_fkey_lookup(16, &kind), 1);
    EXPECT_EQ(kind, 0);
}

TEST_F(MacroKeys, AssignDialogCancelLeavesTheLiveMap)
{
    std::string a = file("a.mac");
    key_assign_set_live(2, 1, a.c_str(), 0, "");
    // Enter moves on to the next field instead of closing.
    plat::expect_dialog("ASSIGN_DLG", {click(442), key(plat::VK_RETURN), click(1999)});
    macro_keys_dialog(app);
    int kind = 0;
    EXPECT_EQ(attr_fkey_lookup(2, &kind), 1);
    EXPECT_EQ(read_key("MacroFKeys", "F3"), "");
}

TEST_F(MacroKeys, MenuItemDialogAddsEditsDeletesAndInstalls)
{
    std::string a = file("a.mac"), b = file("b.mac");
    ini_write("MacroMenus", "Old", a.c_str());
    macro_keys_load(app);
    std::string shown_path;
    plat::expect_dialog("MENU_ITEM_DLG",
                        {call([&](plat::HWND dlg) {
                             char t[300] = "";
                             plat::GetDlgItemText(dlg, 504, t, sizeof t);
                             shown_path = t;
                         }),
                         click(501), click(501), click(501), select(500, 1), click(503), click(1998)});
    // Added before the selected entry, with the file's name as its text.
    plat::expect_dialog("ADD_MENU_ITEM_DLG", {type(602, b), key(plat::VK_TAB), click(1998)});
    plat::expect_dialog("ADD_MENU_ITEM_DLG", {type(600, "Gone"), type(602, home.file("none.mac")), click(1998)});
    plat::expect_box(home.file("none.mac"), plat::kDefaultButton);
    plat::expect_dialog("ADD_MENU_ITEM_DLG", {click(1999)});
    plat::expect_dialog("EDIT_MENU_ITEM_DLG", {type(600, "Renamed"), click(1998)});
    macro_menus_dialog(app);
    EXPECT_EQ(shown_path, a);
    EXPECT_EQ(macro_items(kEditorCam), (std::vector<std::string>{"818", "811 &1: b.mac", "812 &2: Renamed"}));
    EXPECT_EQ(python_check("m = c['MacroMenus']\n"
                           "sys.exit(0 if list(m.items()) == [('b.mac', sys.argv[2] + 'b.mac'), "
                           "('Renamed', sys.argv[2] + 'a.mac')] else print(list(m.items())) or 1)\n"),
              0);

    plat::expect_dialog("MENU_ITEM_DLG", {click(502), click(502), click(1999)});
    macro_menus_dialog(app);
    EXPECT_EQ(macro_menu_live().size(), 2u);
    plat::expect_dialog("MENU_ITEM_DLG", {click(502), click(1998)});
    macro_menus_dialog(app);
    EXPECT_EQ(macro_items(kEditorCam), (std::vector<std::string>{"818", "811 &1: Renamed"}));
}

}  // namespace
