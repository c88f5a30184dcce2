// The folder pickers: the platform's folder dialog with its start-up
// callback (caption, centring, the caller's folder, the selection's path as
// status text), and the classic picker on the save-file dialog: OK gives the
// folder the dialog is in, the file list chooses nothing, Cancel leaves the
// path.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "frame_ui_fixture.h"

namespace {

constexpr int kFpkFolderText = 1088;
constexpr int kFpkFiles = 1120;
constexpr int kFpkFolders = 1121;

class FolderPickerTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        board = home.path() + "Board";
        std::filesystem::create_directories(board + "/Gerbers");
        std::ofstream(board + "/Top.GBR") << "x";
    }
    std::string board;  // mixed case, as the user named it
};

TEST_F(FolderPickerTest, OkGivesTheCurrentFolderWithItsCase)
{
    char path[kPathSize];
    str_copy_n(path, (board + "/").c_str(), kPathSize);
    std::string shown;
    plat::RECT r{};
    plat::expect_dialog("WGetDirDlg", {
                                          plat::ui::call([&](plat::HWND dlg) {
                                              shown = frame_ui::item_text(dlg, kFpkFolderText);
                                              plat::GetWindowRect(dlg, &r);
                                          }),
                                          plat::ui::select_text(kFpkFolders, "Gerbers"),
                                          plat::ui::double_click(kFpkFolders),
                                          plat::ui::click(plat::IDOK),
                                      });
    EXPECT_EQ(ui_pick_folder_classic(main, path), 1);
    EXPECT_EQ(std::string(path), board + "/Gerbers");
    EXPECT_EQ(shown, board);
    // centred on the screen as the dialog utility places windows
    int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(r.left, ((plat::GetSystemMetrics(plat::SM_CXSCREEN) - w) / 2 + 4) & ~7);
    EXPECT_EQ(r.top, (plat::GetSystemMetrics(plat::SM_CYSCREEN) - h) / 2);
}

TEST_F(FolderPickerTest, OkAtTheStartGivesTheStartFolderWithoutItsSeparator)
{
    char path[kPathSize];
    str_copy_n(path, (board + "/").c_str(), kPathSize);
    plat::expect_dialog("WGetDirDlg", {plat::ui::click(plat::IDOK)});
    EXPECT_EQ(ui_pick_folder_classic(main, path), 1);
    EXPECT_EQ(std::string(path), board);
}

TEST_F(FolderPickerTest, CancelLeavesThePath)
{
    char path[kPathSize];
    str_copy_n(path, board.c_str(), kPathSize);
    plat::expect_dialog("WGetDirDlg", {plat::ui::select_text(kFpkFolders, "Gerbers"),
                                       plat::ui::double_click(kFpkFolders), plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(ui_pick_folder_classic(main, path), 0);
    EXPECT_EQ(std::string(path), board);
}

TEST_F(FolderPickerTest, DoubleClickInTheFileListChoosesNothing)
{
    char path[kPathSize];
    str_copy_n(path, (board + "/").c_str(), kPathSize);
    int files = 0;
    plat::expect_dialog("WGetDirDlg", {
                                          plat::ui::call([&](plat::HWND dlg) {
                                              files = int(plat::SendDlgItemMessage(dlg, kFpkFiles, plat::LB_GETCOUNT,
                                                                                   0, 0));
                                          }),
                                          plat::ui::select_text(kFpkFiles, "Top.GBR"),
                                          plat::ui::double_click(kFpkFiles),
                                          plat::ui::click(plat::IDCANCEL),
                                      });
    EXPECT_EQ(ui_pick_folder_classic(main, path), 0);
    EXPECT_EQ(files, 1);
    EXPECT_EQ(std::string(path), board + "/");
}

// What a person sees in the folder dialog: its caption and place, the
// selection and the status line, at the start and after choosing Gerbers.
struct FpkSeen {
    std::string caption, start_selection, start_status, status_after, fitted_after;
    plat::RECT r{};
};

std::function<void(plat::HWND)> fpk_look(FpkSeen* seen, std::string choose)
{
    return [seen, choose](plat::HWND dlg) {
        char caption[kPathSize] = {};
        plat::GetWindowText(dlg, caption, kPathSize);
        seen->caption = caption;
        plat::GetWindowRect(dlg, &seen->r);
        seen->start_selection = frame_ui::item_text(dlg, plat::kBrowseSelectionId);
        seen->start_status = frame_ui::item_text(dlg, plat::kBrowseStatusId);
        plat::SendMessage(dlg, plat::BFFM_SETSELECTION, plat::TRUE, reinterpret_cast<plat::LPARAM>(choose.c_str()));
        seen->status_after = frame_ui::item_text(dlg, plat::kBrowseStatusId);
        char fitted[kPathSize];
        seen->fitted_after = ui_fit_path_text(dlg, choose.c_str(), fitted);
    };
}

TEST_F(FolderPickerTest, TitledPickerCentresItsCaptionStartsOnTheFolderAndShowsTheSelection)
{
    // a folder too wide for the status line is shown shortened
    std::string wide = board + "/Gerbers/" + std::string(60, 'W');
    std::filesystem::create_directories(wide);
    char path[kPathSize];
    str_copy_n(path, board.c_str(), kPathSize);
    FpkSeen seen;
    plat::expect_folder("Choose the output folder", fpk_look(&seen, wide));
    EXPECT_EQ(ui_pick_folder_titled(main, "Output", "Choose the output folder", path), 1);
    EXPECT_EQ(std::string(path), wide);  // OK on the selection, case kept
    EXPECT_EQ(seen.caption, "Output");
    int w = seen.r.right - seen.r.left, h = seen.r.bottom - seen.r.top;
    EXPECT_EQ(seen.r.left, ((plat::GetSystemMetrics(plat::SM_CXSCREEN) - w) / 2 + 4) & ~7);
    EXPECT_EQ(seen.r.top, (plat::GetSystemMetrics(plat::SM_CYSCREEN) - h) / 2);
    EXPECT_EQ(seen.start_selection, board);
    EXPECT_EQ(seen.start_status, board);
    EXPECT_EQ(seen.status_after, seen.fitted_after);
    EXPECT_NE(seen.status_after, wide);
    EXPECT_NE(seen.status_after.find("..."), std::string::npos);

    // the script's folder is the choice; the caption is not kept for the next
    str_copy_n(path, board.c_str(), kPathSize);
    FpkSeen plain;
    plat::expect_folder("folder", fpk_look(&plain, board + "/Gerbers"), board + "/Gerbers");
    EXPECT_EQ(ui_pick_folder(main, path), 1);
    EXPECT_EQ(std::string(path), board + "/Gerbers");
    EXPECT_EQ(plain.caption, "Browse for Folder");
    EXPECT_EQ(plain.r.left, 0);
    EXPECT_EQ(plain.start_selection, board);
    EXPECT_EQ(plain.status_after, board + "/Gerbers");

    // a starting folder too wide for the status line is still selected
    str_copy_n(path, wide.c_str(), kPathSize);
    FpkSeen deep;
    plat::expect_folder("folder", fpk_look(&deep, wide), "", false);
    EXPECT_EQ(ui_pick_folder(main, path), 0);
    EXPECT_EQ(deep.start_selection, wide);
    EXPECT_NE(deep.start_status.find("..."), std::string::npos) << deep.start_status;
}

// Without a folder of its own (an empty field, or the working folder the
// program started in) the picker starts in the open design's folder.
TEST_F(FolderPickerTest, WithoutAFolderThePickerStartsInTheDesignsFolder)
{
    str_copy_n(state->file_names[kEditorCam], (board + "/demo.pcb").c_str(), kPathSize);
    std::string startup = path_startup_dir();
    if (!startup.empty() && startup.back() == '/')
        startup.pop_back();
    for (const std::string& given : {std::string(), startup}) {
        SCOPED_TRACE(given);
        char path[kPathSize];
        str_copy_n(path, given.c_str(), kPathSize);
        FpkSeen seen;
        plat::expect_folder("folder", fpk_look(&seen, board), "", false);
        EXPECT_EQ(ui_pick_folder(main, path), 0);
        EXPECT_EQ(seen.start_selection, board);
        EXPECT_EQ(std::string(path), given) << "a cancelled choice leaves the field";
    }
    // a folder of its own is where it starts
    char path[kPathSize];
    str_copy_n(path, (board + "/Gerbers").c_str(), kPathSize);
    FpkSeen own;
    plat::expect_folder("folder", fpk_look(&own, board), "", false);
    EXPECT_EQ(ui_pick_folder(main, path), 0);
    EXPECT_EQ(own.start_selection, board + "/Gerbers");
}

TEST_F(FolderPickerTest, CancelInTheFolderDialogLeavesThePath)
{
    char path[kPathSize];
    str_copy_n(path, board.c_str(), kPathSize);
    FpkSeen seen;
    plat::expect_folder("Pick", fpk_look(&seen, board + "/Gerbers"), "", false);
    EXPECT_EQ(ui_pick_folder_titled(main, "Caption", "Pick", path), 0);
    EXPECT_EQ(std::string(path), board);
    EXPECT_EQ(seen.status_after, board + "/Gerbers");
}

}  // namespace
