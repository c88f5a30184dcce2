// The open and save dialogs on the program's template: folder and file lists
// over a real folder, the choice by name, and a hook procedure that sees the
// messages first, swallows them and ends the dialog itself.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// The dialog fills and reads its controls by these ids, so the template in SetUp and the steps of
// the tests have to use the same numbers.
constexpr int kFdtFolderText = 1088;
constexpr int kFdtFiles = 1120;
constexpr int kFdtFolders = 1121;
constexpr int kFdtName = 1152;

// Registers a template and builds a folder holding Sub, a.gbr and b.txt, with c.gbr inside Sub.
// The tests then adjust ofn, queue the steps and open the dialog; the steps have to be queued
// first because the call returns only when the dialog ends.
class FileTemplateTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        DialogTemplate t;
        t.name = "FILETPL";
        t.caption = "Pick";
        t.cx = 220;
        t.cy = 120;
        t.items = {
            {kFdtFolderText, "STATIC", "", 5, 5, 100, 9},
            {kFdtFolders, "LISTBOX", "", 5, 16, 100, 60, LBS_NOTIFY | WS_TABSTOP},
            {kFdtFiles, "LISTBOX", "", 110, 16, 100, 60, LBS_NOTIFY | WS_TABSTOP},
            {kFdtName, "EDIT", "", 110, 80, 100, 12, WS_TABSTOP},
            {1136, "COMBOBOX", "", 5, 80, 100, 40, CBS_DROPDOWNLIST | WS_TABSTOP},
            {IDOK, "BUTTON", "OK", 110, 100, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, "BUTTON", "Cancel", 160, 100, 40, 14, WS_TABSTOP},
        };
        register_dialog_template(t);
        dir = temp_directory() + "FileTpl" + std::to_string(++serial);
        std::filesystem::create_directories(dir + "/Sub");
        for (const char* name : {"/a.gbr", "/b.txt", "/Sub/c.gbr"})
            std::ofstream(dir + name) << "x";
        // The dialog takes its starting name from this buffer, so it must hold a terminated
        // string. Tests that need to see whether it was written put "keep" in it.
        std::memset(file, 0, sizeof file);
        ofn = OPENFILENAME{};
        // Pairs of label and pattern, each ended by a zero; the literal's own terminator supplies
        // the second zero that ends the list. Pairs count from 1, so index 1 means *.gbr, which
        // shows a.gbr and hides b.txt.
        ofn.lpstrFilter = "Gerber (*.gbr)\0*.gbr\0All files (*.*)\0*.*\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        // Points into dir, which must not be changed while ofn is in use.
        ofn.lpstrInitialDir = dir.c_str();
        ofn.Flags = OFN_ENABLETEMPLATE;
        ofn.lpTemplateName = "FILETPL";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        UiTest::TearDown();
    }
    static std::string text_of(HWND dlg, int id)
    {
        char buf[300] = {};
        GetDlgItemText(dlg, id, buf, int(sizeof buf));
        return buf;
    }
    // Counts every row of the list box, so for the folder list ".." is included.
    static int count_of(HWND dlg, int id) { return int(SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0)); }

    static inline int serial = 0;
    std::string dir;
    char file[300];
    OPENFILENAME ofn;
};

TEST_F(FileTemplateTest, ListsTheFolderAndTakesTheChosenFile)
{
    std::string seen_dir, seen_sub;
    // -1 is no possible count, so a step that did not run shows up in the checks.
    int files = -1, folders = -1, sub_files = -1;
    // The steps run in order on the open dialog: the counts are read, Sub is entered and read,
    // ".." leads back, and a.gbr is taken. If ".." did not return to the first folder, a.gbr could
    // not be selected, since Sub holds only c.gbr.
    expect_dialog("FILETPL", {
                                 ui::call([&](HWND dlg) {
                                     seen_dir = text_of(dlg, kFdtFolderText);
                                     files = count_of(dlg, kFdtFiles);  // the Gerber type: a.gbr only
                                     folders = count_of(dlg, kFdtFolders);  // ".." and Sub
                                 }),
                                 ui::select_text(kFdtFolders, "Sub"),
                                 ui::double_click(kFdtFolders),
                                 ui::call([&](HWND dlg) {
                                     seen_sub = text_of(dlg, kFdtFolderText);
                                     sub_files = count_of(dlg, kFdtFiles);
                                 }),
                                 ui::select_text(kFdtFolders, ".."),
                                 ui::double_click(kFdtFolders),
                                 ui::select_text(kFdtFiles, "a.gbr"),
                                 ui::click(IDOK),
                             });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(seen_dir, dir);
    EXPECT_EQ(files, 1);
    EXPECT_EQ(folders, 2);
    EXPECT_EQ(seen_sub, dir + "/Sub");
    EXPECT_EQ(sub_files, 1);
    EXPECT_EQ(std::string(file), dir + "/a.gbr");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileTemplateTest, CancelAndAFolderNameChooseNothing)
{
    std::string after_sub;
    // OK on a folder's name moves into it and leaves the dialog open, so the script still needs
    // Cancel to finish.
    expect_dialog("FILETPL", {
                                 ui::type(kFdtName, "Sub"),
                                 ui::click(IDOK),  // a folder's name opens it
                                 ui::call([&](HWND dlg) { after_sub = text_of(dlg, kFdtFolderText); }),
                                 ui::click(IDCANCEL),
                             });
    // Set after the steps are queued but before the dialog opens. It serves as the starting name,
    // and a cancelled dialog must give it back untouched.
    std::strcpy(file, "keep");
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(after_sub, dir + "/Sub");
    EXPECT_STREQ(file, "keep");
}

TEST_F(FileTemplateTest, RefusedOverwriteAndMissingFileKeepTheDialogOpen)
{
    ofn.Flags |= OFN_OVERWRITEPROMPT;
    std::string name_after_no;
    expect_dialog("FILETPL", {
                                 ui::type(kFdtName, "a.gbr"),
                                 ui::click(IDOK),
                                 ui::call([&](HWND) { name_after_no = file; }),
                                 ui::type(kFdtName, "new.gbr"),
                                 ui::click(IDOK),
                             });
    // Answers the question raised by the first OK, as a.gbr exists in the folder. new.gbr does not
    // exist, so the second OK raises no question and one queued answer is enough.
    expect_box("already exists", IDNO);
    std::strcpy(file, "keep");
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(name_after_no, "keep");  // the caller's buffer as it was
    EXPECT_EQ(std::string(file), dir + "/new.gbr");

    // Assigned rather than added, so the overwrite prompt is off for the second half. After the
    // "File not found" box the dialog is still open, which is why the steps end with Cancel.
    ofn.Flags = OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST;
    expect_dialog("FILETPL", {ui::type(kFdtName, "none.gbr"), ui::click(IDOK), ui::click(IDCANCEL)});
    expect_box("File not found", IDOK);
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

// What a hook saw, and whether it swallows the file list and takes OK.
struct FdtHookLog {
    // True makes the hook keep the file list's messages and OK to itself; false lets it record
    // them and pass them on.
    bool swallow = true;
    LPARAM init_param = 0;
    std::vector<int> file_list_codes;
    int oks = 0;
    std::string name_at_ok;
};
// Shared with a plain hook function. SetUp does not clear it, so a test that uses fdt_hook assigns
// a fresh log first.
FdtHookLog g_fdt_hook;

// Sees each message before the dialog does. A nonzero result marks the message as handled and
// keeps it from the dialog; FALSE lets the dialog go on with it.
UINT_PTR fdt_hook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // For a hook, lParam of WM_INITDIALOG is the address of the caller's OPENFILENAME, which
        // the test compares with &ofn.
        g_fdt_hook.init_param = lp;
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    // The low word of wParam is the control, the high word its notification code. Other codes from
    // the list, such as focus changes, pass through unrecorded.
    if (LOWORD(wp) == kFdtFiles && (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_DBLCLK)) {
        g_fdt_hook.file_list_codes.push_back(HIWORD(wp));
        return g_fdt_hook.swallow ? TRUE : FALSE;
    }
    if (LOWORD(wp) == IDOK) {
        ++g_fdt_hook.oks;
        char name[300] = {};
        GetDlgItemText(dlg, kFdtName, name, int(sizeof name));
        g_fdt_hook.name_at_ok = name;
        if (!g_fdt_hook.swallow)
            return FALSE;
        // A nonzero lParam ends the dialog with success, and zero makes it a cancel, as
        // AbortCarryingZeroIsACancel shows. Posted and not sent, so the hook returns from the OK
        // command before the dialog ends. When the message arrives here, IDABORT matches neither
        // branch and passes through.
        PostMessage(dlg, WM_COMMAND, IDABORT, 1);
        return TRUE;
    }
    return FALSE;
}

TEST_F(FileTemplateTest, HookSwallowsTheFileListAndEndsTheDialogItself)
{
    g_fdt_hook = FdtHookLog{};
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = fdt_hook;
    std::string name_after_clicks;
    // With both list messages swallowed, the double click neither fills the name field nor presses
    // OK, so the script has to click OK itself.
    expect_dialog("FILETPL", {
                                 ui::select_text(kFdtFiles, "a.gbr"),
                                 ui::double_click(kFdtFiles),
                                 ui::call([&](HWND dlg) { name_after_clicks = text_of(dlg, kFdtName); }),
                                 ui::click(IDOK),
                             });
    std::strcpy(file, "keep");
    EXPECT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(g_fdt_hook.init_param, reinterpret_cast<LPARAM>(&ofn));
    EXPECT_EQ(g_fdt_hook.file_list_codes, (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(name_after_clicks, "keep");  // the name given; the dialog never saw the selection
    EXPECT_EQ(g_fdt_hook.oks, 1);
    EXPECT_STREQ(file, "keep");  // ended by the hook: no file given back
}

TEST_F(FileTemplateTest, HookThatPassesLeavesTheDialogItsOwnHandling)
{
    g_fdt_hook = FdtHookLog{};
    g_fdt_hook.swallow = false;
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = fdt_hook;
    // No OK in the script: the dialog turns the double click into an OK command of its own, which
    // the hook counts once and lets through. By then the name field already holds a.gbr.
    expect_dialog("FILETPL", {ui::select_text(kFdtFiles, "a.gbr"), ui::double_click(kFdtFiles)});
    EXPECT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), dir + "/a.gbr");  // the double click chose it, through OK
    EXPECT_EQ(g_fdt_hook.oks, 1);
    EXPECT_EQ(g_fdt_hook.name_at_ok, "a.gbr");
}

TEST_F(FileTemplateTest, AbortCarryingZeroIsACancel)
{
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = [](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> UINT_PTR {
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
            PostMessage(dlg, WM_COMMAND, IDABORT, 0);
            return TRUE;
        }
        return FALSE;
    };
    // The same file is selected and OK pressed as in a successful choice, so only the zero in the
    // abort message makes the call fail and leaves the buffer empty.
    expect_dialog("FILETPL", {ui::select_text(kFdtFiles, "a.gbr"), ui::click(IDOK)});
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "");
}

TEST_F(FileTemplateTest, WithoutTheTemplateFlagTheScriptAnswersAndNoHookRuns)
{
    // Static so that a lambda without captures can count in it, which it must be to convert to the
    // hook's function pointer. Zeroed below because a static keeps its value when the test is
    // repeated in one process.
    static int calls;
    calls = 0;
    // Replaces the flags and so drops OFN_ENABLETEMPLATE; the template name that SetUp left in ofn
    // is then without effect.
    ofn.Flags = OFN_ENABLEHOOK;
    ofn.lpfnHook = [](HWND, UINT, WPARAM, LPARAM) -> UINT_PTR {
        ++calls;
        return TRUE;
    };
    expect_file("open", {"/data/x.gbr"});
    EXPECT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "/data/x.gbr");
    EXPECT_EQ(calls, 0);
}

TEST_F(FileTemplateTest, MissingTemplateFails)
{
    ofn.lpTemplateName = "NO_SUCH_TEMPLATE";
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // FALSE alone would look like a cancel, for which the extended error is zero; this code tells
    // the missing template apart.
    EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
    EXPECT_NE(unexpected_report(), "");
    test_begin();  // the failure was the point
}

}  // namespace
