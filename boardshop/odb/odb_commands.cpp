// The ODB++ menu commands and macro commands: loading a job tree (a
// directory or an archive), converting it into the design, opening an
// export job and writing the design out; the step dialog of an import.
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "nc/nc.h"
#include "odb/odb.h"
#include "odb/odb_dialogs.h"
#include "odb/odb_job.h"
#include "plat/display.h"
#include "plat/plat.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

using namespace plat;

OdbJob*& odb_import_job_slot();
OdbJob*& odb_export_job_slot();

namespace {

enum {
    kOdbMcImport = 10980,
    kOdbMcImportRollback = 10981,
    kOdbMcConvert = 10982,
    kOdbMcExport = 10983,
    kOdbMcExportInit = 10984,
    kOdbMcExportRollback = 10985,
    kOdbJobKind = 1032,
    kOdbImportPathSlot = 1003,
    kOdbExportPathSlot = 1004,
    kOdbDlgList = 1704,
    kOdbDlgPcb = 1707,
    kOdbDlgPanel = 1708,
    kOdbDlgOk = 1998,
    kOdbDlgCancel = 1999,
};

const char* const kOdbImportTitle = "ODB++ IMPORT";

// Boxes of data lost shown while the job now loaded was loading: they, and
// any shown while it converts, fail the conversion.
int g_odb_lost_in_load = 0;
const char* const kOdbExportTitle = "ODB++ EXPORT";

// an import refused or undone: the message names the job
void odb_cmd_refuse(AppState* app, const char* format, const char* path)
{
    char text[kPathSize + 200];
    std::snprintf(text, sizeof text, format, path);
    ui_message_box_style(app, text, kOdbImportTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// the design the job replaced, back as it was
void odb_cmd_restore(AppState* app, OdbJob* job)
{
    if (!job->kept_job)
        return;
    JobAside* kept = job->kept_job;
    job->kept_job = nullptr;
    undo_push_recording(0);
    app_job_give_back(app, kept);
    undo_pop_recording();
    mc_update_layerbar();
    mc_update_dcodebar(app);
    ui_redraw_view(app);
}

bool odb_cmd_macro_running(AppState* app)
{
    return app->command && app->command->macro_running;
}

void odb_cmd_finish(AppState* app)
{
    if (app->command)
        app->command->done = 1;
    ui_feedback_redraw(app);
}

void odb_cmd_status(AppState* app, const char* text)
{
    ui_status_message(app, text);
}

// the directory part of a path (no trailing separator)
std::string odb_cmd_dir_of(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t cut = p.find_last_of('/');
    if (cut == std::string::npos)
        return "";
    return cut == 0 ? "/" : p.substr(0, cut);
}

bool odb_cmd_is_dir(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void odb_cmd_remember(int slot, const std::string& dir)
{
    path_slot_set(slot, dir.c_str());
    path_keys_write();
}

// ---- the step dialog ------------------------------------------------------------------------

struct OdbStepDialogRec {
    AppState* app;
    const OdbRecordList* steps;
    int index;
    int panel;
    char* name;
    int size;
};
OdbStepDialogRec* g_odb_step_dialog = nullptr;

void odb_step_dialog_fill(HWND dlg, bool panel)
{
    std::vector<const char*> names;
    odb_step_names(*g_odb_step_dialog->steps, panel, &names);
    SendDlgItemMessage(dlg, kOdbDlgList, LB_RESETCONTENT, 0, 0);
    for (const char* n : names)
        SendDlgItemMessage(dlg, kOdbDlgList, LB_ADDSTRING, 0, LPARAM(n));
    g_odb_step_dialog->index = 0;
}

LRESULT odb_step_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    OdbStepDialogRec* rec = g_odb_step_dialog;
    if (!rec)
        return FALSE;
    if (msg == WM_INITDIALOG) {
        ui_window_center(dlg);
        CheckRadioButton(dlg, kOdbDlgPcb, kOdbDlgPanel, kOdbDlgPcb);
        EnableWindow(GetDlgItem(dlg, kOdbDlgPanel), odb_has_panel_step(*rec->steps) ? TRUE : FALSE);
        odb_step_dialog_fill(dlg, false);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kOdbDlgList:
        if (HIWORD(wp) == LBN_SELCHANGE) {
            const LRESULT sel = SendDlgItemMessage(dlg, kOdbDlgList, LB_GETCURSEL, 0, 0);
            if (sel >= 0)
                rec->index = int(sel);
        }
        return TRUE;
    case kOdbDlgPcb:
        rec->panel = 0;
        odb_step_dialog_fill(dlg, false);
        return TRUE;
    case kOdbDlgPanel:
        rec->panel = 1;
        odb_step_dialog_fill(dlg, true);
        return TRUE;
    case kOdbDlgOk:
    case IDOK: {
        std::vector<const char*> names;
        odb_step_names(*rec->steps, rec->panel != 0, &names);
        const char* chosen =
            rec->index >= 0 && size_t(rec->index) < names.size() ? names[size_t(rec->index)] : "";
        std::snprintf(rec->name, size_t(rec->size), "%s", chosen);
        EndDialog(dlg, 1);
        return TRUE;
    }
    case kOdbDlgCancel:
    case IDCANCEL:
        cmd_macro_post(rec->app, kOdbMcImportRollback, 0, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- export ---------------------------------------------------------------------------------

// Opens a new export job on the path (the pointer takes it).
OdbJob* odb_cmd_new_export(AppState* app, const char* path, int strip)
{
    odb_export_job_drop();
    auto* job = new OdbJob;
    if (!job) {
        ui_message_box(app, msg_status_text(7), kOdbExportTitle);
        return nullptr;
    }
    odb_export_job_slot() = job;
    if (!job->open(app, path, 1, strip)) {
        odb_export_job_drop();
        return nullptr;
    }
    return job;
}

// The export of the export job (export_odb@ and commands 192, 193).
int odb_cmd_run_export(AppState*)
{
    OdbJob* job = odb_export_job();
    if (!job)
        return 0;
    ui_cursor_wait();
    undo_push_recording(0);
    const int ok = job->export_all();
    odb_export_job_drop();
    undo_pop_recording();
    ui_cursor_arrow();
    return ok;
}

} // namespace

int odb_import_step_dialog(AppState* app, const OdbRecordList& steps, char* name, int size, int* panel)
{
    OdbStepDialogRec rec{app, &steps, 0, 0, name, size};
    g_odb_step_dialog = &rec;
    HWND owner = app->window ? app->window->main : nullptr;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    const LRESULT result = ui_dialog_modal(instance, "ODB_IMPORT_DLG", owner, odb_step_dialog_proc);
    g_odb_step_dialog = nullptr;
    *panel = rec.panel;
    return result == 1;
}

// ---- macro commands ---------------------------------------------------------------------------

// The open design is replaced only once the job tree has been read whole
// and accepted: a tree that cannot be read (a damaged archive, a missing
// file, errors the user declines) leaves it as it was.
int odb_import_load(AppState* app, const char* text)
{
    AppOpeningScope opening;
    ui_cursor_wait();
    odb_import_job_drop();
    const int lost_before = app_data_lost_boxes();
    g_odb_lost_in_load = 0;
    auto* job = new OdbJob;
    if (!job) {
        ui_message_box(app, msg_status_text(7), kOdbImportTitle);
        return 0;
    }
    odb_import_job_slot() = job;
    std::string path = text ? text : "";
    // the matrix file of a tree names the tree
    if (path.size() > 14 && strcasecmp(path.c_str() + path.size() - 14, "/matrix/matrix") == 0)
        path.erase(path.size() - 14);
    if (!job->open(app, path.c_str(), 0, 0)) {
        ui_message_box(app, msg_status_text(7), kOdbImportTitle);
        odb_import_job_drop();
        ui_cursor_arrow();
        return 0;
    }
    undo_push_recording(0);
    ui_cursor_wait();
    int ok = 0;
    if (!odb_looks_like_job(path.c_str())) {
        ui_message_box(app, "Path specified does not appear to be an ODB database.", kOdbImportTitle);
    } else {
        odb_cmd_status(app, "IMPORT ODB++: Loading...");
        // the open job is set aside until the conversion succeeds, and what
        // the load makes goes into the new one
        job->kept_job = app_job_set_aside(app);
        if (!job->kept_job) {
            odb_cmd_refuse(app, "The open design cannot be kept aside while %s is imported; nothing was imported.",
                           path.c_str());
        } else {
            if (job->cache)
                job->cache->bind(app->apertures);
            ok = job->Read();
            // a read that failed on the way keeps the errors found until
            // then: a batch run, which has no dialog for them, prints them
            if (!ok && job->own_context.log.error_count() > 0 && run_mode() == RunMode::Batch && !display_active())
                odb_errors_print(job->own_context.log, stderr);
            if (ok && job->own_context.log.error_count() > 0 &&
                !odb_errors_dialog(app, &job->own_context.log, OdbErrorsStage::kLoaded,
                                   &job->own_context.cancelled))
                ok = 0;
            if (!odb_import_job())
                ok = 0; // rolled back from the errors dialog, which gave the open job back
            if (ok && odb_import_job()->own_context.cancelled)
                ok = 0;
            if (ok) {
                // the new design is made outside the suspended recording, as
                // a new design always is
                OdbJob* loaded = odb_import_job();
                undo_pop_recording();
                file_new_design(app);
                undo_push_recording(0);
                // the layer mapping searches the new design's layers
                loaded->own_context.layer_map.bind(app);
            } else if (odb_import_job()) {
                odb_cmd_restore(app, odb_import_job());
            }
        }
        if (ok && !odb_cmd_macro_running(app))
            cmd_macro_post(app, kOdbMcConvert, 0, 0, 0, 0, 0, path.c_str());
    }
    g_odb_lost_in_load = app_data_lost_boxes() - lost_before;
    // during playback the loaded job waits for import_odb_convert2cam@ (or
    // a rollback); otherwise its work is done
    if (!(ok && odb_cmd_macro_running(app)))
        odb_import_job_drop();
    ui_cursor_arrow();
    undo_pop_recording();
    return ok;
}

int mc_import_odb_rollback(AppState* app)
{
    // a loaded job gives back the job it set aside
    OdbJob* job = odb_import_job();
    if (job && job->kept_job)
        odb_cmd_restore(app, job);
    odb_import_job_drop();
    return 1;
}

// A load that playback left waiting for its conversion gives the job it set
// aside back, as a rollback does.
int odb_import_playback_ended(AppState* app)
{
    if (!odb_import_job())
        return 0;
    return mc_import_odb_rollback(app);
}

int mc_import_odb_convert2cam(AppState* app, const char* text)
{
    AppOpeningScope opening;
    OdbJob* job = odb_import_job();
    if (!job)
        return 0;
    const int lost_before = app_data_lost_boxes() - g_odb_lost_in_load;
    undo_push_recording(0);
    ui_cursor_wait();
    odb_cmd_status(app, "IMPORT ODB++: Converting...");
    int ok = 1;
    char step_name[kOdbNameMax + 1] = "";
    int panel = 0;
    if (job->steps.count() >= 2) {
        ok = odb_import_step_dialog(app, job->steps, step_name, sizeof step_name, &panel);
        job = odb_import_job(); // Cancel rolled the import back
        if (ok && job) {
            job->choose_step(step_name);
            if (!panel && strcasecmp(step_name, "panel") == 0)
                ui_message_box(
                    app,
                    "Warning: loading a panel as a PCB will result \nin components and nets being flattened.",
                    kOdbImportTitle);
        }
    }
    if (ok && job) {
        // a macro may have run between the load and the conversion: a part
        // library read with its layers mapped merges into a new aperture table
        if (job->cache && job->cache->table() != app->apertures)
            job->cache->bind(app->apertures);
        job->place_step(step_name, panel);
        ok = job->convert();
        if (job->own_context.cancelled) {
            // a conversion the user cancelled leaves nothing of the job: the
            // design it replaced comes back
            odb_cmd_restore(app, job);
            ok = 0;
        } else if (!ok) {
            // nor does one that failed, which says so, naming the job
            odb_cmd_restore(app, job);
            ImportFault fault{};
            import_fault(&fault, 0, "its data cannot be converted");
            import_refuse("ODB++", text && *text ? text : job->path.c_str(), &fault);
        } else if (app_data_lost_boxes() > lost_before) {
            // a box told of data lost while the job loaded or converted: the
            // design it replaced comes back
            odb_cmd_restore(app, job);
            ImportFault fault{};
            import_fault(&fault, 0, "data were lost while it was read, as the warnings shown say");
            import_refuse("ODB++", text && *text ? text : job->path.c_str(), &fault);
            ok = 0;
        } else {
            app_job_drop_aside(app, job->kept_job);
            job->kept_job = nullptr;
            ui_flash(app, "%s", "Rendering NC data.");
            nc_expand_all(app);
            ui_flash_close(app);
            lyr_changed_notify(app);
            ui_toolbar_fill_dcodes(app);
            view_all(app);
        }
    }
    // the conversion ends the job's work
    if (odb_cmd_macro_running(app) || job)
        odb_import_job_drop();
    ui_cursor_arrow();
    undo_pop_recording();
    return ok && job ? 1 : 0;
}

int mc_export_odb_initinfo(AppState* app, const char* text)
{
    const std::string path = text ? text : "";
    const int compress = path.size() > 3 && strcasecmp(path.c_str() + path.size() - 3, "tgz") == 0;
    OdbJob* job = odb_cmd_new_export(app, path.c_str(), compress);
    if (!job) {
        cmd_macro_post(app, kOdbMcExportRollback, 0, 0, 0, 0, 0, nullptr);
        return 0;
    }
    job->own_context.compress_flag = std::uint8_t(compress);
    cmd_macro_post(app, kOdbMcExport, 0, 0, 0, 0, 0, path.c_str());
    return 1;
}

int mc_export_odb(AppState* app, const char*)
{
    return odb_cmd_run_export(app);
}

int mc_export_odb_rollback(AppState*)
{
    odb_export_job_drop();
    return 1;
}

// ---- menu commands ---------------------------------------------------------------------------

int cmd_odb_import_1(AppState* app)
{
    odb_cmd_status(app, "IMPORT ODB++: Select compressed job tree file OR job tree directory");
    const char* chosen = ui_file_dialog(app, kOdbJobKind, 0);
    const std::string path = chosen ? chosen : "";
    odb_cmd_remember(kOdbImportPathSlot, odb_cmd_dir_of(path));
    if (!path.empty()) {
        odb_cmd_status(app, "IMPORT ODB++: Open...");
        cmd_macro_post(app, kOdbMcImport, 0, 0, 0, 0, 0, path.c_str());
    }
    odb_cmd_finish(app);
    return 1;
}

int cmd_odb_import_2(AppState* app)
{
    odb_cmd_status(app, "IMPORT ODB++: Select compressed job tree file OR job tree directory");
    char folder[kPathSize] = "";
    ini_read("Preferences", "Import_Path", "", folder, sizeof folder);
    HWND owner = app->window ? app->window->main : nullptr;
    if (ui_pick_folder_titled(owner, kOdbImportTitle, "Browse for job tree directory.", folder) &&
        folder[0]) {
        odb_cmd_remember(kOdbImportPathSlot, odb_cmd_dir_of(folder));
        odb_cmd_status(app, "IMPORT ODB++: Open...");
        cmd_macro_post(app, kOdbMcImport, 0, 0, 0, 0, 0, folder);
    }
    odb_cmd_finish(app);
    return 1;
}

int cmd_odb_export_1(AppState* app)
{
    char folder[kPathSize] = "";
    const char* start = path_slot_get(kOdbExportPathSlot);
    std::snprintf(folder, sizeof folder, "%s", start ? start : "");
    HWND owner = app->window ? app->window->main : nullptr;
    if (ui_pick_folder_titled(owner, kOdbExportTitle, "Browse for job tree directory.", folder) &&
        odb_cmd_is_dir(folder)) {
        // the path keeps its case: another case names another directory here
        char question[kPathSize + 160];
        std::snprintf(
            question, sizeof question,
            "This command will delete the contents of the directory:\n%s\n then Export ODB data into it. "
            "Proceed?",
            folder);
        if (ui_ask_yes_no(app, question, kOdbExportTitle) == kAnswerYes) {
            remove_tree(folder);
            odb_cmd_remember(kOdbExportPathSlot, odb_cmd_dir_of(folder));
            if (odb_cmd_new_export(app, folder, 0))
                odb_cmd_run_export(app);
        }
    }
    odb_cmd_finish(app);
    return 1;
}

int odb_export_select(AppState* app)
{
    odb_cmd_status(app, "EXPORT ODB++: Select compressed job tree file OR job tree directory");
    HWND owner = app->window ? app->window->main : nullptr;
    auto* dialog = new OdbNewDirDialog(owner);
    if (!dialog) {
        odb_cmd_finish(app);
        return 0;
    }
    const char* start = path_slot_get(kOdbExportPathSlot);
    std::snprintf(dialog->path, sizeof dialog->path, "%s", start ? start : "");
    const bool chosen = dialog->run_modal() == 1 && dialog->path[0];
    const std::string path = dialog->path;
    dialog->dialog_window_delete(1);
    if (chosen) {
        odb_cmd_remember(kOdbExportPathSlot, odb_cmd_dir_of(path));
        odb_cmd_status(app, "EXPORT ODB++: Open...");
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            ui_message_box(app, "Directory specified already exits; terminating ODB export.",
                           kOdbExportTitle);
        } else if (odb_cmd_new_export(app, path.c_str(), 0)) {
            odb_cmd_run_export(app);
        }
    }
    odb_cmd_finish(app);
    return 1;
}

int cmd_odb_export_3(AppState* app)
{
    odb_cmd_status(app, "EXPORT ODB++: Select compressed job tree file OR job tree directory");
    const char* chosen = ui_file_dialog(app, kOdbJobKind, 1);
    const std::string path = chosen ? chosen : "";
    if (!path.empty()) {
        odb_cmd_remember(kOdbExportPathSlot, odb_cmd_dir_of(path));
        odb_cmd_status(app, "EXPORT ODB++: Open...");
        cmd_macro_post(app, kOdbMcExportInit, 0, 0, 0, 0, 0, path.c_str());
    }
    odb_cmd_finish(app);
    return 1;
}
