// The test driver's entry points for the platform's own modules: boxes,
// common dialogs, popup menus and help requests are answered or logged here.
#pragma once

#include <string>
#include <vector>

#include "plat/commdlg.h"
#include "plat/testdriver.h"
#include "win_internal.h"

namespace plat {

// A folder chosen in the folder dialog.
struct ITEMIDLIST {
    std::string path;
};

}  // namespace plat

namespace plat::detail {

void driver_log(const std::string& kind, const std::string& name, const std::string& caption, const std::string& text,
                long long result);
int driver_box(const std::string& text, const std::string& caption, UINT type);
// Tells the box observer of a box about to be shown, whoever answers it.
void driver_box_shown(const std::string& text, const std::string& caption, UINT type);
UINT driver_popup_menu();
// Runs one scripted action on the dialog; false (with a failure recorded) when it cannot be done.
bool run_action(HWND dlg, const std::string& dialog_name, const UiAction& a);
void menus_reset();
// The last common dialog's failure code (CommDlgExtendedError).
extern DWORD commdlg_error;
// Open and save dialogs: lpstrFile filled with the chosen paths (false, with
// the failure code, when they do not fit); the overwrite question of a save
// (true: go on); the dialog on the caller's template, or the platform's own
// without OFN_ENABLETEMPLATE (kind "open" or "save").
bool commdlg_fill_files(OPENFILENAME* ofn, std::vector<std::string> paths);
bool commdlg_confirm_overwrite(HWND owner, const OPENFILENAME* ofn);
BOOL commdlg_file_template_dialog(OPENFILENAME* ofn, const char* kind);
// answer_common_dialog for a dialog with a window of its own: the script's
// look runs on it before the answer is given.
CommonAnswer answer_common_on(const char* kind, const char* title, HWND dlg);
// The colour, folder and printer dialogs in windows a person answers (on a
// display): true when the choice was made (cc filled, the folder or the
// printer's name given back).
bool commdlg_color_window(CHOOSECOLOR* cc);
bool commdlg_folder_window(BROWSEINFO* bi, std::string* chosen);
bool commdlg_printer_window(HWND owner, const char* caption, std::string* device);

}  // namespace plat::detail
