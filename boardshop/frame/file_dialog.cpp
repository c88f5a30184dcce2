// The one wrapper of the platform's open and save dialogs. A file kind gives
// the filter, the default extension and, through its path slot, the start
// directory; afterwards the chosen file's directory is remembered for the
// kind's slot and its extension becomes the kind's current one. The result
// is one shared 5,220-byte buffer: a path, or for several files the
// directory and each name, NUL-separated, ending in two NULs. Names keep
// their case (file names here are case-sensitive); only an extension taken
// as a kind's current one is lower-cased.
#include "frame/frame.h"
#include "frame/plat_all.h"

#include <cstring>

using namespace plat;

namespace {

char g_result[kFileDialogBuffer];
char g_title[kPathSize];

bool is_open_mode(int mode)
{
    return mode == 0 || mode == 3;
}

// The first chosen file of a result: the path itself, or the directory
// joined with the first name. 0 when it does not fit.
int first_file(const char* result, char* out)
{
    const char* second = result + str_length(result) + 1;
    if (!*second)
        return str_length(result) < kPathSize ? (str_copy_n(out, result, kPathSize), 1) : 0;
    if (str_length(result) + 1 + str_length(second) >= kPathSize)
        return 0;
    str_copy_n(out, result, kPathSize);
    path_add_slash(out);
    str_append_n(out, second, kPathSize);
    return 1;
}

void remember(int kind, int mode, const char* file)
{
    char ext[kPathSize], dir[kPathSize];
    if (kind != 1000 && !(is_open_mode(mode) && kind == 1025)) {
        path_ext(file, ext);
        path_lower(ext);
        file_kind_set_ext(kind, ext);
    }
    path_dir_of(file, dir);
    path_strip_slash(dir);
    int slot = file_kind_dir_slot(kind, mode);
    if (slot)
        path_slot_remember(slot, dir);
    else
        path_last_file_dir_set(dir);
}

}  // namespace

int ui_query_save_changes() { return 1; }

char* ui_file_dialog(AppState* state, int kind, int mode)
{
    std::memset(g_result, 0, sizeof g_result);
    if (mode < 0 || mode > 3)
        return g_result;
    int major = 0;
    sys_os_version(&major, nullptr);
    if (state && state->window)
        state->window->file_dialog_open = 1;

    char filter[256];
    file_kind_filter(kind, mode, filter, sizeof filter);
    int slot = file_kind_dir_slot(kind, mode);
    char start[kPathSize];
    path_start_dir(state, slot ? path_slot_remembered(slot) : path_last_file_dir(), start);
    char def_ext[8];
    str_copy_n(def_ext, path_kind_ext(kind), sizeof def_ext);

    OPENFILENAME ofn;
    ofn.hwndOwner = state && state->window ? state->window->main : nullptr;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = mode == 0 ? 1 : 0;
    ofn.lpstrFile = g_result;
    ofn.nMaxFile = kFileDialogBuffer;
    g_title[0] = '\0';
    ofn.lpstrFileTitle = g_title;
    ofn.nMaxFileTitle = kPathSize;
    ofn.lpstrInitialDir = start;
    ofn.lpstrDefExt = def_ext;
    switch (mode) {
    case 0: ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY; break;
    case 3: ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT; break;
    case 1: ofn.Flags = OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT; break;
    default: ofn.Flags = OFN_NOREADONLYRETURN | OFN_HIDEREADONLY; break;
    }
    if (major >= 4 && is_open_mode(mode))
        ofn.Flags |= OFN_EXPLORER;

    BOOL chosen = is_open_mode(mode) ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
    if (!chosen) {
        std::memset(g_result, 0, sizeof g_result);
        if (state && state->window)
            state->window->file_dialog_open = 0;
        return g_result;
    }
    if (major < 4 && mode == 3) {
        // Older platforms separate several names by spaces.
        for (int i = 0; i + 1 < kFileDialogBuffer && g_result[i]; ++i)
            if (g_result[i] == ' ')
                g_result[i] = '\0';
    }
    if (state && state->window)
        state->window->file_dialog_open = 0;

    char file[kPathSize];
    if (!first_file(g_result, file)) {
        std::memset(g_result, 0, sizeof g_result);
        return g_result;
    }
    remember(kind, mode, file);
    if (!is_open_mode(mode) && !path_dir_exists(g_result)) {
        ui_message_box_style(state, "The directory you have entered does not exist.", "Save Error",
                             MB_OK | MB_ICONEXCLAMATION);
        std::memset(g_result, 0, sizeof g_result);
    }
    return g_result;
}

char* ui_file_dialog_modal(AppState* state, HWND window, int kind, int mode)
{
    EnableWindow(window, FALSE);
    char* result = ui_file_dialog(state, kind, mode);
    EnableWindow(window, TRUE);
    return result;
}

int ui_file_dialog_copy(AppState* state, char* destination, int kind, int mode)
{
    char* result = ui_file_dialog(state, kind, mode);
    if (!result[0])
        return 0;
    str_copy_n(destination, result, kPathSize);
    return 1;
}

namespace {

int pattern_dialog(AppState* state, char* destination, int size, const char* description, const char* pattern,
                   bool save)
{
    if (size < 4 || !description || !pattern || !std::strchr(pattern, '.'))
        return 0;
    char filter[256];
    str_format(filter, sizeof filter, "%s (%s)|%s|All files (*.*)|*.*|", description, pattern, pattern);
    for (char* c = filter; *c; ++c)
        if (*c == '|')
            *c = '\0';
    destination[0] = '\0';
    OPENFILENAME ofn;
    ofn.hwndOwner = state && state->window ? state->window->main : nullptr;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = destination;
    ofn.nMaxFile = DWORD(size);
    ofn.lpstrDefExt = std::strrchr(pattern, '.') + 1;  // "*.pal" gives "pal"
    ofn.Flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    BOOL chosen = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    if (!chosen)
        destination[0] = '\0';
    return chosen ? 1 : 0;
}

}  // namespace

int ui_open_dialog_pattern(AppState* state, char* destination, int size, const char* description,
                           const char* pattern)
{
    return pattern_dialog(state, destination, size, description, pattern, false);
}

int ui_save_dialog_pattern(AppState* state, char* destination, int size, const char* description,
                           const char* pattern)
{
    return pattern_dialog(state, destination, size, description, pattern, true);
}
