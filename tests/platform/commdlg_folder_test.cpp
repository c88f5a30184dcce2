// The folder dialog's window: the callback told when it starts and when the
// selection changes, selection and status text set by messages, the chosen
// folder given back.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// What the callback saw: "init", or "sel <path>"; and what it does on start.
struct FbtLog {
    // Kept in arrival order and compared as a whole, so an extra, missing or misplaced
    // notification fails a test just as a wrong path does.
    std::vector<std::string> calls;
    std::string select_on_start;  // sent as BFFM_SETSELECTION when not empty
    // Stays -1 when no selection was sent. The tests expect 1 for a selection that was taken and 0
    // for one that was refused, so neither can be confused with the start value.
    LRESULT select_result = -1;
    LPARAM data = 0;
};
// Global because the callback is a plain function. SetUp clears it before each test; a test that
// checks the log of a second dialog must assign a fresh FbtLog first, or the entries of both runs
// pile up.
FbtLog fbt_log;

// SendMessage delivers at once, so the selection sent on BFFM_INITIALIZED comes back into this
// function as BFFM_SELCHANGED before the outer call has returned. "init" is therefore logged
// before the message is sent; the other way round the log would read "sel" first.
int fbt_callback(HWND dlg, UINT msg, LPARAM lp, LPARAM data)
{
    fbt_log.data = data;
    if (msg == BFFM_INITIALIZED) {
        fbt_log.calls.push_back("init");
        // An empty string leaves the dialog with nothing selected, which the status text test
        // needs for its empty answer.
        if (!fbt_log.select_on_start.empty())
            fbt_log.select_result =
                SendMessage(dlg, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(fbt_log.select_on_start.c_str()));
    } else if (msg == BFFM_SELCHANGED) {
        // The item list in lp is only read for its path; this function neither keeps nor frees it.
        char path[260] = {};
        SHGetPathFromIDList(reinterpret_cast<LPITEMIDLIST>(lp), path);
        fbt_log.calls.push_back(std::string("sel ") + path);
    }
    return 0;
}

// Reads a control of the open dialog, so it is called from inside the scripted steps. Text beyond
// 299 characters is cut, as the last byte holds the terminator.
std::string fbt_text(HWND dlg, int id)
{
    char buf[300] = {};
    GetDlgItemText(dlg, id, buf, int(sizeof buf));
    return buf;
}

// Gives each test a real folder with one subfolder and one file, and a BROWSEINFO that a test may
// change before it calls run().
class FolderDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fbt_log = FbtLog{};
        // The counter keeps the folders of successive tests apart: FolderDlg1, FolderDlg2 and so
        // on. The first test rebuilds the expected display name from the same counter, so it must
        // not advance in between.
        dir = temp_directory() + "FolderDlg" + std::to_string(++serial);
        std::filesystem::create_directories(dir + "/Sub");
        std::ofstream(dir + "/a.gbr") << "x";
        bi = BROWSEINFO{};
        // The dialog writes the chosen item's bare name here. The buffer is a member, so it lives
        // as long as the bi that points to it.
        bi.pszDisplayName = name;
        bi.lpszTitle = "Output folder";
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        bi.lpfn = fbt_callback;
        // A marker value; the callback records what it receives as data, and the first test
        // expects this number back.
        bi.lParam = 77;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        UiTest::TearDown();
    }
    // The dialog's answer as a path; "" when nothing was chosen.
    std::string run()
    {
        // Blocks until the dialog closes, so the script that answers it must be queued with
        // expect_folder or expect_file beforehand. The returned item list belongs to the caller
        // and is freed once its path has been copied out.
        LPITEMIDLIST id = SHBrowseForFolder(&bi);
        if (!id)
            return "";
        char path[260] = {};
        EXPECT_TRUE(SHGetPathFromIDList(id, path));
        CoTaskMemFree(id);
        return path;
    }

    static inline int serial = 0;
    std::string dir;
    char name[260] = {};
    BROWSEINFO bi;
};

TEST_F(FolderDialogTest, CallbackSeesTheStartThenEachSelection)
{
    fbt_log.select_on_start = dir;
    std::string title, selected;
    // The lambda runs while the dialog is open, during run() below; the two strings are filled
    // only then and are checked afterwards.
    expect_folder("Output folder", [&](HWND dlg) {
        title = fbt_text(dlg, kBrowseTitleId);
        selected = fbt_text(dlg, kBrowseSelectionId);
    });
    EXPECT_EQ(run(), dir);  // OK on the selection made at the start
    EXPECT_EQ(fbt_log.calls, (std::vector<std::string>{"init", "sel " + dir}));
    EXPECT_EQ(fbt_log.select_result, 1);
    EXPECT_EQ(fbt_log.data, 77);
    EXPECT_EQ(title, "Output folder");
    EXPECT_EQ(selected, dir);
    // The display name is the last path component alone, while run() gives the whole path.
    EXPECT_STREQ(name, ("FolderDlg" + std::to_string(serial)).c_str());

    // the script's folder is picked as a person picks it: a new selection
    fbt_log = FbtLog{};
    fbt_log.select_on_start = dir;
    // The callback still selects dir at the start, and the script then moves to Sub, hence two
    // "sel" entries after "init".
    expect_file("folder", {dir + "/Sub"});
    EXPECT_EQ(run(), dir + "/Sub");
    EXPECT_EQ(fbt_log.calls, (std::vector<std::string>{"init", "sel " + dir, "sel " + dir + "/Sub"}));
}

TEST_F(FolderDialogTest, SetSelectionTakesOnlyWhatExists)
{
    struct Case {
        std::string path;
        UINT flags;
        LRESULT result;
        std::string chosen;
    };
    // The same file appears twice with different flags: a.gbr is refused (0, nothing chosen) until
    // BIF_BROWSEINCLUDEFILES is set, and is then taken (1).
    const std::vector<Case> cases = {
        {dir + "/Sub", BIF_RETURNONLYFSDIRS, 1, dir + "/Sub"},
        {dir + "/None", BIF_RETURNONLYFSDIRS, 0, ""},
        {dir + "/a.gbr", BIF_RETURNONLYFSDIRS, 0, ""},
        {dir + "/a.gbr", BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES, 1, dir + "/a.gbr"},
    };
    for (const Case& c : cases) {
        fbt_log = FbtLog{};
        fbt_log.select_on_start = c.path;
        bi.ulFlags = c.flags;
        // Differs from the empty text that a refused selection leaves, so a step that never ran
        // cannot pass as a refusal.
        std::string selected = "unset";
        expect_folder("folder", [&](HWND dlg) { selected = fbt_text(dlg, kBrowseSelectionId); });
        EXPECT_EQ(run(), c.chosen) << c.path;
        EXPECT_EQ(fbt_log.select_result, c.result) << c.path;
        EXPECT_EQ(selected, c.chosen) << c.path;
    }

    // an item list selects as a path does
    ITEMIDLIST* sub = nullptr;
    fbt_log = FbtLog{};
    expect_file("folder", {dir + "/Sub"});
    sub = SHBrowseForFolder(&bi);
    ASSERT_NE(sub, nullptr);
    LRESULT by_item = -1;
    std::string selected;
    // Without the callback, the message sent from the step below is the one selection made by the
    // test's own code.
    bi.lpfn = nullptr;
    expect_folder("folder", [&](HWND dlg) {
        // FALSE as wParam says that lParam is an item list; the callback above passes TRUE because
        // it sends a path string.
        by_item = SendMessage(dlg, BFFM_SETSELECTION, FALSE, reinterpret_cast<LPARAM>(sub));
        selected = fbt_text(dlg, kBrowseSelectionId);
    });
    EXPECT_EQ(run(), dir + "/Sub");
    EXPECT_EQ(by_item, 1);
    EXPECT_EQ(selected, dir + "/Sub");
    // Freed only here, because the second dialog still reads the item list through the message.
    CoTaskMemFree(sub);
}

TEST_F(FolderDialogTest, StatusTextShowsOnTheStatusLineOnly)
{
    std::string status;
    bool has_line = false;
    expect_folder("folder", [&](HWND dlg) {
        SendMessage(dlg, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>("C:\\...\\x"));
        status = fbt_text(dlg, kBrowseStatusId);
        has_line = GetDlgItem(dlg, kBrowseStatusId) != nullptr;
    });
    EXPECT_EQ(run(), "");  // nothing selected: OK chooses nothing
    EXPECT_EQ(status, "C:\\...\\x");
    EXPECT_TRUE(has_line);

    // BIF_STATUSTEXT is dropped. The dialog must then have no status control at all, and sending
    // it a status text must do no harm.
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    expect_folder("folder", [&](HWND dlg) {
        SendMessage(dlg, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>("text"));
        has_line = GetDlgItem(dlg, kBrowseStatusId) != nullptr;
    });
    run();
    EXPECT_FALSE(has_line);
}

TEST_F(FolderDialogTest, CancelChoosesNothingAndTheAllocatorFreesTheChoice)
{
    fbt_log.select_on_start = dir;
    expect_folder("folder", nullptr, "", false);
    EXPECT_EQ(run(), "");
    // Cancelling does not undo the notification of the start selection; only the answer is empty.
    EXPECT_EQ(fbt_log.calls, (std::vector<std::string>{"init", "sel " + dir}));

    IMalloc* shell = nullptr;
    ASSERT_EQ(SHGetMalloc(&shell), S_OK);
    ASSERT_NE(shell, nullptr);
    expect_file("folder", {dir});
    LPITEMIDLIST id = SHBrowseForFolder(&bi);
    ASSERT_NE(id, nullptr);
    shell->Free(id);  // ASan reports a leak or a double free otherwise
    shell->Release();
}

}  // namespace
