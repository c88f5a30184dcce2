// The classic folder picker on the save-file dialog: OK gives the folder the
// dialog is in, the file list chooses nothing, Cancel leaves the path.
#include <filesystem>
#include <fstream>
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

}  // namespace
