// Common dialogs: open and save with filters, default extension,
// multi-selection and the overwrite prompt; colour; folder browse. The
// answers come from the test driver.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "display_internal.h"
#include "drv_internal.h"
#include "plat/commdlg.h"
#include "plat/msgbox.h"

namespace plat {

namespace {

// Gives what follows the last slash of either kind: "/a/b.txt" gives "b.txt", a string without a
// slash comes back whole, and one that ends in a slash gives "".
std::string base_name(const std::string& p)
{
    std::size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Fills lpstrFile: one path, or the directory and the names of several.
bool fill_files(OPENFILENAME* ofn, std::vector<std::string> paths)
{
    // Only a last part with no dot at all gets the default extension. With "txt", "/a.b/note"
    // becomes "/a.b/note.txt", while "/a/note.old" stays as it is. This runs before the size
    // check, so the added characters count towards nMaxFile.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        for (std::string& p : paths)
            if (base_name(p).find('.') == std::string::npos)
                p += std::string(".") + ofn->lpstrDefExt;
    std::string out;
    // Without OFN_ALLOWMULTISELECT just the first path is written, however many came. The list
    // must not be empty, since front() is read here; file_dialog checks that before it calls.
    if (paths.size() == 1 || !(ofn->Flags & OFN_ALLOWMULTISELECT)) {
        out = paths.front();  // one path and its zero
    } else {
        // The directory is taken from the first path alone, so the other paths are expected to lie
        // in the same one. "/a/b.txt" leaves "/a/", which then loses its slash; a bare "/" keeps
        // it.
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
    // A list ends up as "/a", zero, "b.txt", zero, "c.txt", zero, zero. The empty name at the end
    // is how a reader finds the end of the list.
    out.push_back('\0');  // ends the path, or the list after its last name
    // out.size() already counts the zeros, so "/a/b.txt" needs an nMaxFile of 9, not 8. Nothing is
    // cut to fit: a short buffer fails the whole call.
    if (!ofn->lpstrFile || out.size() > ofn->nMaxFile) {
        detail::commdlg_error = FNERR_BUFFERTOOSMALL;
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            // The size needed goes into the first two bytes of the caller's buffer as a number,
            // not as text, capped at 65535. The caller can read it there and try again with a
            // larger buffer.
            WORD need = WORD(std::min<std::size_t>(out.size(), 0xFFFF));
            std::memcpy(ofn->lpstrFile, &need, sizeof need);
        }
        return false;
    }
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    const std::string& first = paths.front();
    std::string name = base_name(first);
    // For "/a/b.txt" the offset is 3, where "b.txt" begins. In a list strlen stops at the zero
    // after the directory, so one past it is the first name.
    ofn->nFileOffset = paths.size() == 1 ? WORD(first.size() - name.size()) : WORD(std::strlen(ofn->lpstrFile) + 1);
    std::size_t dot = name.rfind('.');
    // Points just past the last dot: for "/a/b.txt" that is 3 + 1 + 1 = 5, the "t". It is 0 when
    // the name has no dot or several paths were given.
    ofn->nFileExtension = paths.size() == 1 && dot != std::string::npos ? WORD(ofn->nFileOffset + dot + 1) : 0;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        // The title is cut to leave room for its zero; unlike the path, a long title does not make
        // the call fail.
        std::size_t n = std::min<std::size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    return true;
}

BOOL file_dialog(OPENFILENAME* ofn, const char* kind)
{
    // Cleared first so that a cancelled dialog reports 0 afterwards, which lets the caller tell it
    // from a failure such as a buffer that is too small.
    detail::commdlg_error = 0;
    if (!ofn)
        return FALSE;
    if ((ofn->Flags & OFN_ENABLETEMPLATE) || detail::display_on())  // a dialog with a window
        return detail::commdlg_file_template_dialog(ofn, kind);
    CommonAnswer a = answer_common_dialog(kind, ofn->lpstrTitle ? ofn->lpstrTitle : "");
    if (!a.ok || a.paths.empty() || !fill_files(ofn, a.paths))
        return FALSE;
    // The question must come after fill_files, because it looks up the path in lpstrFile, with the
    // default extension already added. When the person answers No, the call returns FALSE but
    // lpstrFile stays filled.
    if (std::strcmp(kind, "save") == 0 && !detail::commdlg_confirm_overwrite(ofn->hwndOwner, ofn))
        return FALSE;
    return TRUE;
}

}  // namespace

namespace detail {

// Opens the file-local fill_files to the rest of the platform code, so a dialog elsewhere can fill
// the structure by the same rules.
bool commdlg_fill_files(OPENFILENAME* ofn, std::vector<std::string> paths) { return fill_files(ofn, std::move(paths)); }

// True means the save may go on: the prompt was not requested, nothing exists at the path, or the
// person answered Yes.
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
    if (detail::display_on())  // a person chooses in the dialog's window
        return detail::commdlg_color_window(cc) ? TRUE : FALSE;
    CommonAnswer a = answer_common_dialog("color", "Color");
    if (!a.ok)
        return FALSE;
    // A slot outside 0 to 15 leaves the caller's custom colours alone; the chosen colour is
    // returned either way.
    if (a.custom_slot >= 0 && a.custom_slot < 16 && cc->lpCustColors)
        cc->lpCustColors[a.custom_slot] = a.color;
    cc->rgbResult = a.color;
    return TRUE;
}

namespace {

// The folder dialog's window while SHBrowseForFolder runs.
const char kFbrClass[] = "plat.browse_for_folder";
const char kFbrProp[] = "plat.browse_for_folder";

// Lives on the stack of SHBrowseForFolder. The window holds only a pointer to it, valid from
// SetProp to RemoveProp.
struct FbrRun {
    BROWSEINFO* bi = nullptr;
    std::string selection;  // "" until something is selected
};

FbrRun* fbr_run(HWND dlg) { return static_cast<FbrRun*>(GetProp(dlg, kFbrProp)); }

// Selects path when it names an existing folder (or a file, when files are
// shown) and tells the callback; false when nothing was selected.
bool fbr_select(HWND dlg, FbrRun* run, const std::string& path, bool must_exist)
{
    std::error_code ec;
    bool dir = std::filesystem::is_directory(path, ec);
    bool file = !dir && std::filesystem::exists(path, ec);
    // With must_exist false, any path that is not empty is accepted, which is how the scripted
    // answer is taken as given. With it true, a file passes only under BIF_BROWSEINCLUDEFILES.
    if (path.empty() || (must_exist && !dir && !(file && (run->bi->ulFlags & BIF_BROWSEINCLUDEFILES))))
        return false;
    run->selection = path;
    SetDlgItemText(dlg, kBrowseSelectionId, path.c_str());
    if (run->bi->lpfn) {
        // The item lives only for this call, so a callback that wants to keep the path must copy
        // it.
        ITEMIDLIST item{path};
        run->bi->lpfn(dlg, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item), run->bi->lParam);
    }
    return true;
}

LRESULT fbr_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    FbrRun* run = fbr_run(dlg);
    if (run && msg == BFFM_SETSELECTION) {
        if (!lp)
            return 0;
        // A nonzero wp says that lp is a plain string; zero says that it is an ITEMIDLIST.
        const char* path = wp ? reinterpret_cast<const char*>(lp) : reinterpret_cast<ITEMIDLIST*>(lp)->path.c_str();
        return fbr_select(dlg, run, path, true) ? 1 : 0;
    }
    if (run && msg == BFFM_SETSTATUSTEXT) {
        SetDlgItemText(dlg, kBrowseStatusId, lp ? reinterpret_cast<const char*>(lp) : "");
        return 0;
    }
    return DefWindowProc(dlg, msg, wp, lp);
}

HWND fbr_create(BROWSEINFO* bi)
{
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kFbrClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = fbr_proc;
        wc.lpszClassName = kFbrClass;
        RegisterClass(&wc);
    }
    HWND dlg = CreateWindowEx(0, kFbrClass, "Browse for Folder", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 320, 360,
                              bi->hwndOwner, nullptr, nullptr, nullptr);
    if (!dlg)
        return nullptr;
    auto child = [&](int id, const char* text, int y) {
        CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 8, y, 296, 20, dlg,
                       reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    };
    child(kBrowseTitleId, bi->lpszTitle ? bi->lpszTitle : "", 8);
    if (bi->ulFlags & BIF_STATUSTEXT)
        child(kBrowseStatusId, "", 32);
    child(kBrowseSelectionId, "", 56);
    return dlg;
}

}  // namespace

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi)
{
    if (!bi)
        return nullptr;
    if (detail::display_on()) {  // a person browses the folders in the dialog's window
        std::string chosen;
        if (!detail::commdlg_folder_window(bi, &chosen))
            return nullptr;
        if (bi->pszDisplayName) {
            std::string name = base_name(chosen);
            std::size_t n = std::min<std::size_t>(name.size(), 259);
            std::memcpy(bi->pszDisplayName, name.data(), n);
            bi->pszDisplayName[n] = 0;
        }
        return new ITEMIDLIST{chosen};
    }
    HWND dlg = fbr_create(bi);
    if (!dlg)
        return nullptr;
    FbrRun run;
    run.bi = bi;
    // The property has to be set before BFFM_INITIALIZED goes out: the callback may answer with
    // BFFM_SETSELECTION, and fbr_proc passes that to DefWindowProc while it finds no run.
    SetProp(dlg, kFbrProp, &run);
    if (bi->lpfn)
        bi->lpfn(dlg, BFFM_INITIALIZED, 0, bi->lParam);
    CommonAnswer a = detail::answer_common_on("folder", bi->lpszTitle ? bi->lpszTitle : "", dlg);
    // The script's folder is chosen as a person picks it in the tree.
    if (a.ok && !a.paths.empty())
        fbr_select(dlg, &run, a.paths.front(), false);
    // An accepted answer without a path keeps whatever the callback selected earlier; a refusal
    // drops that too. An empty result makes the call return null.
    std::string chosen = a.ok ? run.selection : std::string();
    RemoveProp(dlg, kFbrProp);
    DestroyWindow(dlg);
    if (chosen.empty())
        return nullptr;
    if (bi->pszDisplayName) {
        std::string name = base_name(chosen);
        std::size_t n = std::min<std::size_t>(name.size(), 259);
        std::memcpy(bi->pszDisplayName, name.data(), n);
        bi->pszDisplayName[n] = 0;
    }
    // The caller owns this block and gives it back through CoTaskMemFree or the Free of the
    // SHGetMalloc object.
    return new ITEMIDLIST{chosen};
}

BOOL SHGetPathFromIDList(LPITEMIDLIST id, char* path)
{
    // The caller's buffer is taken to hold 260 characters with the zero, so 259 is the longest
    // path that is copied.
    if (!id || !path || id->path.size() >= 260)
        return FALSE;
    std::memcpy(path, id->path.c_str(), id->path.size() + 1);
    return TRUE;
}

// Deletes p as an ITEMIDLIST, so it must be a pointer that SHBrowseForFolder returned, not other
// memory. Null does nothing.
void CoTaskMemFree(void* p) { delete static_cast<ITEMIDLIST*>(p); }

namespace {

struct FbrMalloc final : IMalloc {
    void Free(void* p) override { CoTaskMemFree(p); }
    unsigned long Release() override { return 1; }
};

}  // namespace

HRESULT SHGetMalloc(IMalloc** out)
{
    // One static object serves every caller and is never destroyed by them, which is why its
    // Release counts nothing and just returns 1.
    static FbrMalloc shell_malloc;
    if (!out)
        return -1;
    *out = &shell_malloc;
    return S_OK;
}

}  // namespace plat
