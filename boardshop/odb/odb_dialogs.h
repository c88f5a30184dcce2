// The ODB++ exchange's dialogs: the read errors of a job ("Import ODB++
// Errors") and the new directory of an export.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/dialogs.h"

struct AppState;
class OdbErrorLog;

// Where the errors dialog is shown from, which decides what Cancel does.
enum class OdbErrorsStage {
    kLoaded,     // after the job was read: Cancel discards the job (import_odb_rollback@)
    kConverted,  // after a step's conversion: the running conversion still uses the job, so
                 // Cancel only sets the cancelled flag; the job goes when the command ends
};
// The log's lines, as the dialog shows them, one per line of the stream.
void odb_errors_print(const OdbErrorLog& log, std::FILE* to);
// Shows the log; 1 when the user chose OK (or Enter), 0 for Cancel.
int odb_errors_dialog(AppState* app, OdbErrorLog* log, OdbErrorsStage stage, std::uint8_t* cancelled);

constexpr int kOdbNewDirPathSize = 4096;

// Asks for the path and name of a new export directory; the caller fills
// path, runs it modally and reads path back when it returned 1.
class OdbNewDirDialog final : public DialogWindow {
public:
    explicit OdbNewDirDialog(plat::HWND owner);
    DialogWindow* dialog_window_delete(unsigned flags) override;
    plat::LRESULT on_init(plat::HWND window, plat::WPARAM focus, plat::LPARAM param) override;
    plat::LRESULT on_command(plat::HWND window, int id, plat::HWND control, int code) override;
    char path[kOdbNewDirPathSize] = "";
};
