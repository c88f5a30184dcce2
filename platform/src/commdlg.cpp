// Common dialogs: open and save with filters, default extension,
// multi-selection and the overwrite prompt; colour; folder browse. The
// answers come from the test driver.
#include <cstring>
#include <filesystem>

#include "drv_internal.h"
#include "plat/commdlg.h"
#include "plat/msgbox.h"

namespace plat {

struct ITEMIDLIST {
    std::string path;
};

namespace {

std::string base_name(const std::string& p)
{
    std::size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Fills lpstrFile: one path, or the directory and the names of several.
bool fill_files(OPENFILENAME* ofn, std::vector<std::string> paths)
{
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        for (std::string& p : paths)
            if (base_name(p).find('.') == std::string::npos)
                p += std::string(".") + ofn->lpstrDefExt;
    std::string out;
    if (paths.size() == 1 || !(ofn->Flags & OFN_ALLOWMULTISELECT)) {
        out = paths.front();  // one path and its zero
    } else {
        std::string dir = paths.front().substr(0, paths.front().size() - base_name(paths.front()).size());
        if (dir.size() > 1)
            dir.pop_back();
        out = dir;
        out.push_back('\0');
        for (const std::string& p : paths) {
            out += base_name(p);
            out.push_back('\0');
        }
    }
    out.push_back('\0');  // ends the path, or the list after its last name
    if (!ofn->lpstrFile || out.size() > ofn->nMaxFile) {
        detail::commdlg_error = FNERR_BUFFERTOOSMALL;
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            WORD need = WORD(std::min<std::size_t>(out.size(), 0xFFFF));
            std::memcpy(ofn->lpstrFile, &need, sizeof need);
        }
        return false;
    }
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    const std::string& first = paths.front();
    std::string name = base_name(first);
    ofn->nFileOffset = paths.size() == 1 ? WORD(first.size() - name.size()) : WORD(std::strlen(ofn->lpstrFile) + 1);
    std::size_t dot = name.rfind('.');
    ofn->nFileExtension = paths.size() == 1 && dot != std::string::npos ? WORD(ofn->nFileOffset + dot + 1) : 0;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::size_t n = std::min<std::size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    return true;
}

BOOL file_dialog(OPENFILENAME* ofn, const char* kind)
{
    detail::commdlg_error = 0;
    if (!ofn)
        return FALSE;
    if (ofn->Flags & OFN_ENABLETEMPLATE)
        return detail::commdlg_file_template_dialog(ofn, kind);
    CommonAnswer a = answer_common_dialog(kind, ofn->lpstrTitle ? ofn->lpstrTitle : "");
    if (!a.ok || a.paths.empty() || !fill_files(ofn, a.paths))
        return FALSE;
    if (std::strcmp(kind, "save") == 0 && !detail::commdlg_confirm_overwrite(ofn->hwndOwner, ofn))
        return FALSE;
    return TRUE;
}

}  // namespace

namespace detail {

bool commdlg_fill_files(OPENFILENAME* ofn, std::vector<std::string> paths) { return fill_files(ofn, std::move(paths)); }

bool commdlg_confirm_overwrite(HWND owner, const OPENFILENAME* ofn)
{
    if (!(ofn->Flags & OFN_OVERWRITEPROMPT) || !std::filesystem::exists(ofn->lpstrFile))
        return true;
    std::string text = std::string(ofn->lpstrFile) + " already exists.\nDo you want to replace it?";
    return MessageBox(owner, text.c_str(), ofn->lpstrTitle ? ofn->lpstrTitle : "Save As",
                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace detail

BOOL GetOpenFileName(OPENFILENAME* ofn) { return file_dialog(ofn, "open"); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return file_dialog(ofn, "save"); }
DWORD CommDlgExtendedError() { return detail::commdlg_error; }

namespace detail {
DWORD commdlg_error = 0;
}

BOOL ChooseColor(CHOOSECOLOR* cc)
{
    if (!cc)
        return FALSE;
    CommonAnswer a = answer_common_dialog("color", "Color");
    if (!a.ok)
        return FALSE;
    cc->rgbResult = a.color;
    return TRUE;
}

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi)
{
    if (!bi)
        return nullptr;
    CommonAnswer a = answer_common_dialog("folder", bi->lpszTitle ? bi->lpszTitle : "");
    if (!a.ok || a.paths.empty())
        return nullptr;
    if (bi->pszDisplayName) {
        std::string name = base_name(a.paths.front());
        std::size_t n = std::min<std::size_t>(name.size(), 259);
        std::memcpy(bi->pszDisplayName, name.data(), n);
        bi->pszDisplayName[n] = 0;
    }
    return new ITEMIDLIST{a.paths.front()};
}

BOOL SHGetPathFromIDList(LPITEMIDLIST id, char* path)
{
    if (!id || !path || id->path.size() >= 260)
        return FALSE;
    std::memcpy(path, id->path.c_str(), id->path.size() + 1);
    return TRUE;
}

void CoTaskMemFree(void* p) { delete static_cast<ITEMIDLIST*>(p); }

}  // namespace plat
