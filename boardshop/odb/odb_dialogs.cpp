// The "Import ODB++ Errors" dialog over a job's error log, and the export's
// new-directory dialog.
#include <cstdio>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "odb/odb_dialogs.h"
#include "odb/odb_text.h"
#include "plat/display.h"
#include "plat/plat.h"

using namespace plat;

namespace {

enum {
    kOdbErrText = 1706,
    kOdbErrSave = 1292,
    kOdbErrOk = 1998,
    kOdbErrCancel = 1999,
    kOdbNewDirEdit = 1709,
    kOdbNewDirBrowse = 1710,
    kOdbNewDirOk = 1998,
    kOdbNewDirCancel = 1999,
    kOdbErrorLogKind = 1007,  // file kind of saved error logs
    kOdbImportRollback = 10981,
};

// The record the dialog procedure works on while the dialog is up.
struct OdbErrorsDialogRec {
    AppState* app;
    HWND window;
    OdbErrorLog* log;
    OdbErrorsStage stage;
    std::uint8_t* cancelled;
};
OdbErrorsDialogRec* g_odb_errors = nullptr;

void odb_errors_init(HWND dlg)
{
    OdbErrorsDialogRec* rec = g_odb_errors;
    rec->window = dlg;
    ui_window_center(dlg);
    if (rec->log->error_count() > 0) {
        const long size = rec->log->text_size();
        char* text = static_cast<char*>(mem_alloc(std::uint32_t(size)));
        if (text) {  // without memory the edit stays empty
            rec->log->text(text, size);
            SetDlgItemText(dlg, kOdbErrText, text);
            mem_free(text, std::uint32_t(size));
        }
    } else {
        EnableWindow(GetDlgItem(dlg, kOdbErrSave), FALSE);
    }
    SetFocus(GetDlgItem(dlg, kOdbErrOk));
}

void odb_errors_cancel(HWND dlg)
{
    OdbErrorsDialogRec* rec = g_odb_errors;
    if (rec->stage == OdbErrorsStage::kLoaded)
        cmd_macro_post(rec->app, kOdbImportRollback, 0, 0, 0, 0, 0, nullptr);
    else if (rec->cancelled)
        *rec->cancelled = 1;
    EndDialog(dlg, 0);
}

LRESULT odb_errors_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (!g_odb_errors)
        return FALSE;
    if (msg == WM_INITDIALOG) {
        odb_errors_init(dlg);
        return FALSE;  // the focus is set
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kOdbErrSave: {
        const char* path = ui_file_dialog(g_odb_errors->app, kOdbErrorLogKind, 1);
        if (path && *path)
            g_odb_errors->log->save(path);
        return TRUE;
    }
    case kOdbErrOk:
    case IDOK:
        EndDialog(dlg, 1);
        return TRUE;
    case kOdbErrCancel:
    case IDCANCEL:
        odb_errors_cancel(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void odb_errors_print(const OdbErrorLog& log, std::FILE* to)
{
    OdbEach<OdbErrorLine> each(log.lines());
    while (OdbErrorLine* line = each.Next())
        if (!line->text.empty())
            std::fprintf(to, "Import ODB++ Errors: %s\n", line->text.c_str());
    std::fprintf(to, "Import ODB++ Errors: %ld error(s) detected.\n", long(log.error_count()));
}

int odb_errors_dialog(AppState* app, OdbErrorLog* log, OdbErrorsStage stage, std::uint8_t* cancelled)
{
    if (!app || !log)
        return 0;
    // A batch run has no one to read the dialog, which it cancels: the
    // errors it holds go to standard error, where the run's messages are.
    if (run_mode() == RunMode::Batch && !display_active())
        odb_errors_print(*log, stderr);
    OdbErrorsDialogRec rec{app, nullptr, log, stage, cancelled};
    g_odb_errors = &rec;
    HWND owner = app->window ? app->window->main : nullptr;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    const LRESULT result = ui_dialog_modal(instance, "ODB_ERRORS_DLG", owner, odb_errors_proc);
    g_odb_errors = nullptr;
    return result == 1;
}

// ---- new directory ---------------------------------------------------------------------

OdbNewDirDialog::OdbNewDirDialog(HWND owner)
{
    dialog_window_bind(this, owner, "IDD_ODB_EXPORT_NEW_DIR");
}

DialogWindow* OdbNewDirDialog::dialog_window_delete(unsigned flags)
{
    if (!(flags & 1))
        return this;
    this->~OdbNewDirDialog();
    DialogWindow::operator delete(this, sizeof(OdbNewDirDialog));
    return nullptr;
}

LRESULT OdbNewDirDialog::on_init(HWND, WPARAM, LPARAM)
{
    center_on_screen();
    set_item_text(kOdbNewDirEdit, path);
    return 1;
}

LRESULT OdbNewDirDialog::on_command(HWND dlg, int id, HWND, int)
{
    switch (id) {
    case kOdbNewDirBrowse: {
        char folder[kOdbNewDirPathSize];
        item_text(kOdbNewDirEdit, folder, sizeof folder);
        if (ui_pick_folder(dlg, folder))
            set_item_text(kOdbNewDirEdit, folder);
        return 1;
    }
    case kOdbNewDirOk:
        item_text(kOdbNewDirEdit, path, sizeof path);
        EndDialog(dlg, 1);
        return 1;
    case IDOK:  // Enter moves on instead of closing
        ui_dlg_next_ctl(dlg);
        return 1;
    case kOdbNewDirCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}
