// The ODB++ errors dialog and the new-directory dialog, scripted: Save
// disabled for an empty log, Save, OK, Enter, both Cancel modes; Browse, OK,
// Enter and Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "odb/odb_dialogs.h"
#include "odb/odb_text.h"

#include "frame_ui_fixture.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::key;
using plat::ui::type;

class OdbDialogs : public frame_ui::Fixture {
protected:
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
    OdbErrorLog log;
    frame_test::TempDir dir;
};

}  // namespace

TEST_F(OdbDialogs, EmptyLogDisablesSave)
{
    bool save_enabled = true;
    std::string text = "unset";
    plat::expect_dialog("ODB_ERRORS_DLG", {call([&](plat::HWND d) {
                                               save_enabled = plat::IsWindowEnabled(plat::GetDlgItem(d, 1292));
                                               text = frame_ui::item_text(d, 1706);
                                               EXPECT_EQ(plat::GetDlgItem(d, 1998), plat::GetFocus());
                                           }),
                                           click(1998)});
    EXPECT_EQ(1, odb_errors_dialog(state, &log, OdbErrorsStage::kLoaded, nullptr));
    EXPECT_FALSE(save_enabled);
    EXPECT_EQ("", text);
    std::vector<char> buffer(size_t(log.text_size()));
    log.text(buffer.data(), log.text_size());
    EXPECT_STREQ("  \r\n 0 error(s) detected.", buffer.data());
}

TEST_F(OdbDialogs, SaveThenOk)
{
    log.add_file_header("job/matrix/matrix");
    log.add_line_error(4, "Invalid name");
    const std::string path = dir.file("errors.txt");
    std::string text;
    plat::expect_dialog("Import ODB++ Errors",
                        {call([&](plat::HWND d) { text = frame_ui::item_text(d, 1706); }), click(1292), click(1998)});
    plat::expect_file("save", {path});
    EXPECT_EQ(1, odb_errors_dialog(state, &log, OdbErrorsStage::kLoaded, nullptr));
    EXPECT_NE(std::string::npos, text.find(" LINE: 4; Invalid name \r\n"));
    EXPECT_NE(std::string::npos, text.find(" 1 error(s) detected."));
    EXPECT_EQ("\nFILE: job/matrix/matrix\n\nLINE: 4; Invalid name\n\n1 error(s) detected.\n",
              frame_test::read_file(path));
}

TEST_F(OdbDialogs, EnterIsOk)
{
    log.add_error("Component outline missing");
    plat::expect_dialog("ODB_ERRORS_DLG", {key(plat::VK_RETURN)});
    EXPECT_EQ(1, odb_errors_dialog(state, &log, OdbErrorsStage::kLoaded, nullptr));
}

TEST_F(OdbDialogs, CancelAfterLoadingDiscardsTheJob)
{
    log.add_error("x");
    const std::size_t from = plat::ui_log().size();
    std::uint8_t cancelled = 0;
    plat::expect_dialog("ODB_ERRORS_DLG", {click(1999)});
    EXPECT_EQ(0, odb_errors_dialog(state, &log, OdbErrorsStage::kLoaded, &cancelled));
    const std::vector<std::string> macros = posted(from);
    ASSERT_EQ(1u, macros.size());
    EXPECT_NE(std::string::npos, macros[0].find("import_odb_rollback@"));
    EXPECT_EQ(0, cancelled);
}

// The running conversion still uses the job: Cancel only marks it cancelled.
TEST_F(OdbDialogs, CancelAfterConvertingOnlySetsTheFlag)
{
    log.add_error("x");
    const std::size_t from = plat::ui_log().size();
    std::uint8_t cancelled = 0;
    plat::expect_dialog("ODB_ERRORS_DLG", {key(plat::VK_ESCAPE)});
    EXPECT_EQ(0, odb_errors_dialog(state, &log, OdbErrorsStage::kConverted, &cancelled));
    EXPECT_TRUE(posted(from).empty());
    EXPECT_EQ(1, cancelled);
}

TEST_F(OdbDialogs, NewDirectoryBrowseAndOk)
{
    auto* dialog = new OdbNewDirDialog(main);
    std::snprintf(dialog->path, sizeof dialog->path, "%s", "/old/place");
    const std::string chosen = dir.path() + "jobs";
    std::string shown;
    plat::expect_dialog("IDD_ODB_EXPORT_NEW_DIR",
                        {call([&](plat::HWND d) { shown = frame_ui::item_text(d, 1709); }), click(1710),
                         call([&](plat::HWND d) { EXPECT_EQ(chosen, frame_ui::item_text(d, 1709)); }),
                         type(1709, chosen + "/new_job"),
                         key(plat::VK_RETURN),  // moves on to Browse, the dialog stays
                         call([&](plat::HWND d) { EXPECT_EQ(plat::GetDlgItem(d, 1710), plat::GetFocus()); }),
                         click(1998)});
    plat::expect_folder("folder", [](plat::HWND) {}, chosen);
    EXPECT_EQ(1, dialog->run_modal());
    EXPECT_EQ("/old/place", shown);
    EXPECT_EQ(chosen + "/new_job", dialog->path);
    dialog->dialog_window_delete(1);
}

TEST_F(OdbDialogs, NewDirectoryCancelKeepsTheBuffer)
{
    auto* dialog = new OdbNewDirDialog(main);
    std::snprintf(dialog->path, sizeof dialog->path, "%s", "/keep/me");
    plat::expect_dialog("ODB++ Export New Directory", {type(1709, "/other"), click(1999)});
    EXPECT_EQ(0, dialog->run_modal());
    EXPECT_STREQ("/keep/me", dialog->path);
    dialog->dialog_window_delete(1);
}

// What a batch run prints of the dialog: each line of the log that is not
// blank and the count, each after the dialog's title.
TEST_F(OdbDialogs, PrintedLogHoldsEveryLineAndTheCount)
{
    log.add_file_header("job/steps/pcb/layers/top/features");
    log.add_line_error(20, "Invalid integer value \"X\"");
    log.add_error("Unknown symbol \"rX\"");
    const std::string path = dir.file("printed.txt");
    std::FILE* to = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, to);
    odb_errors_print(log, to);
    std::fclose(to);
    EXPECT_EQ("Import ODB++ Errors: FILE: job/steps/pcb/layers/top/features\n"
              "Import ODB++ Errors: LINE: 20; Invalid integer value \"X\"\n"
              "Import ODB++ Errors: Unknown symbol \"rX\"\n"
              "Import ODB++ Errors: 2 error(s) detected.\n",
              frame_test::read_file(path));
}
