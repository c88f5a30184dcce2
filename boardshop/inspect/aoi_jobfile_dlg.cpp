// The job file dialog: the platform's file-open dialog over the job set-up
// folder, to create a job (the name proposed from the open design) or to
// open one. The chosen file's title becomes the job file name.
#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "plat/commdlg.h"

namespace {

constexpr int kAoiModeCreate = 0;
constexpr int kAoiModeOpen = 1;

int g_aoi_job_file_mode = kAoiModeCreate;

// the open design file's name without folder and extension; empty when the
// name has no extension
void aoi_design_title(plat::HWND window, char* out, int size)
{
    out[0] = 0;
    AppState* app = window ? app_state_of_window(window) : nullptr;
    if (!app)
        app = app_state_current();
    if (!app || app->current_editor < 0 || app->current_editor >= kEditorCount)
        return;
    const char* path = app->file_names[app->current_editor];
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return;
    const int n = static_cast<int>(dot - name) < size - 1 ? static_cast<int>(dot - name) : size - 1;
    std::memcpy(out, name, n);
    out[n] = 0;
}

}  // namespace

int aoi_job_file_mode()
{
    return g_aoi_job_file_mode;
}

int aoi_job_file_dialog(plat::HWND window, int mode)
{
    if (mode == kAoiModeCreate || mode == kAoiModeOpen)
        g_aoi_job_file_mode = mode;
    const bool create = g_aoi_job_file_mode == kAoiModeCreate;
    char dir[kPathSize];
    aoi_set_jobsetup_dir(dir);
    char file[kPathSize] = "";
    if (create)
        aoi_design_title(window, file, kPathSize);
    char* title = aoi_job_name();
    title[0] = 0;

    plat::OPENFILENAME ofn;
    ofn.hwndOwner = window;
    ofn.lpstrFilter = "Camtek Job Files(*.job)\0*.job\0\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPathSize;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = kAoiText;
    ofn.lpstrInitialDir = dir;
    ofn.lpstrTitle = create ? "Create a job" : "Open a job";
    if (create) {
        ofn.lpstrDefExt = "job";
        ofn.Flags = plat::OFN_PATHMUSTEXIST;
    } else {
        ofn.Flags = plat::OFN_PATHMUSTEXIST | plat::OFN_FILEMUSTEXIST;
    }
    return plat::GetOpenFileName(&ofn) ? 1 : 0;
}

int aoi_job_file_choose(plat::HWND window, int mode)
{
    return aoi_job_file_dialog(window, mode);
}
