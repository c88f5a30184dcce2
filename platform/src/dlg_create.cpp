// Dialog templates and making a dialog from one: the registry of templates
// by name, the template's font and the dialog units it gives, the dialog
// window class, its controls and WM_INITDIALOG with the first tab stop.
#include <algorithm>
#include <cstring>
#include <list>
#include <type_traits>
#include <vector>

#include "plat/font.h"
#include "plat/gdi.h"
#include "font_internal.h"
#include "gdi_internal.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

std::list<DialogTemplate>& templates()
{
    static std::list<DialogTemplate> all;
    return all;
}

int mul_div(int v, int num, int den)
{
    long long p = (long long)v * num;
    return int(p >= 0 ? (p + den / 2) / den : (p - den / 2) / den);
}

// Where a dialog of the template goes (its window rectangle's top-left): a
// child at its place in the parent; DS_CENTER centred on the screen's work
// area, DS_CENTERMOUSE on the pointer, DS_ABSALIGN at the template's screen
// position; a template that gives no position (0, 0) with an owner opens
// centred over the owner's top-level window, as message boxes do; otherwise
// the template's position counts from the owner's client area (from the
// screen's origin without an owner). A top-level dialog is then moved as far
// as needed to lie wholly on the screen. A procedure that places its dialog
// itself moves it from there.
POINT dialog_position(const DialogTemplate* t, DWORD style, HWND owner, int w, int h, int base_x, int base_y)
{
    POINT at{mul_div(t->x, base_x, 4), mul_div(t->y, base_y, 8)};
    if (style & WS_CHILD)
        return at;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (style & DS_CENTER) {
        at = POINT{(sw - w) / 2, (sh - h) / 2};
    } else if (style & DS_CENTERMOUSE) {
        POINT cursor{};
        GetCursorPos(&cursor);
        at = POINT{cursor.x - w / 2, cursor.y - h / 2};
    } else if (owner && !(style & DS_ABSALIGN) && t->x == 0 && t->y == 0) {
        RECT around{0, 0, sw, sh};
        HWND top = top_level(owner);
        if (top && IsWindowVisible(top) && !IsIconic(top))
            GetWindowRect(top, &around);
        at = POINT{(around.left + around.right - w) / 2, (around.top + around.bottom - h) / 2};
    } else if (owner && !(style & DS_ABSALIGN)) {
        ClientToScreen(owner, &at);
    }
    at.x = std::max(0, std::min<int>(at.x, sw - w));
    at.y = std::max(0, std::min<int>(at.y, sh - h));
    return at;
}

}  // namespace

void center_dialog_over(HWND dlg, HWND over)
{
    RECT r{}, around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!GetWindowRect(dlg, &r))
        return;
    if (over && IsWindow(over) && IsWindowVisible(over) && !IsIconic(over))
        GetWindowRect(over, &around);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = (around.left + around.right - w) / 2, y = (around.top + around.bottom - h) / 2;
    x = std::max(0, std::min<int>(x, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::max(0, std::min<int>(y, GetSystemMetrics(SM_CYSCREEN) - h));
    SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool is_dialog(HWND h) { return win(h) && win(h)->dialog; }

HWND dialog_of(HWND ctl)
{
    for (Window* w = win(ctl); w; w = win(w->parent))
        if (w->dialog && w->self != ctl)
            return w->self;
    return nullptr;
}

// The template's font: its face at its size in points on the 96-pixel-per-
// inch screen.
HFONT template_font(const DialogTemplate* t)
{
    LOGFONT lf;
    lf.lfHeight = -mul_div(t->font_size > 0 ? t->font_size : 8, 96, 72);
    lf.lfWeight = FW_NORMAL;
    std::size_t n = std::min(t->font.size(), std::size_t(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, t->font.data(), n);
    lf.lfFaceName[n] = 0;
    return CreateFontIndirect(&lf);
}

// Dialog base units of a font: the average width of the 52 letters,
// rounded, and the character cell height.
POINT measure_base_units(HFONT font)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE ext{0, 0};
    TEXTMETRIC tm;
    GetTextExtentPoint32(dc, kLetters, 52, &ext);
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    POINT units{(ext.cx / 26 + 1) / 2, tm.tmHeight};
    if (units.x <= 0 || units.y <= 0)
        units = POINT{6, 13};
    return units;
}

// The base units measured for a logical font, kept while the list of faces
// stays the same: a program opens the same few templates again and again
// (a progress meter for every step of a long command).
POINT base_units(HFONT font)
{
    static_assert(std::has_unique_object_representations_v<LOGFONT>, "compared as bytes");
    struct Known {
        LOGFONT lf;
        unsigned generation;
        POINT units;
    };
    static std::vector<Known> known;
    LOGFONT lf{};
    if (GetObject(font, int(sizeof lf), &lf) != int(sizeof lf))
        return measure_base_units(font);
    const unsigned generation = faces_generation();
    for (const Known& k : known)
        if (k.generation == generation && std::memcmp(&k.lf, &lf, sizeof lf) == 0)
            return k.units;
    POINT units = measure_base_units(font);
    if (faces_generation() != generation)
        return units;
    std::erase_if(known, [&](const Known& k) { return k.generation != generation; });
    constexpr std::size_t kKnownFonts = 16;
    if (known.size() == kKnownFonts)
        known.erase(known.begin());
    known.push_back(Known{lf, generation, units});
    return units;
}

// The same font in the dialog text face; the font given is deleted.
HFONT in_dialog_text_face(HFONT font)
{
    LOGFONT lf{};
    GetObject(font, int(sizeof lf), &lf);
    DeleteObject(font);
    std::size_t n = std::min(std::strlen(kDialogTextFace), std::size_t(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, kDialogTextFace, n);
    lf.lfFaceName[n] = 0;
    return CreateFontIndirect(&lf);
}

HWND create_dialog(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    if (!t || (owner && !IsWindow(owner)))
        return nullptr;
    // Dialog units follow the template's font. Its texts are drawn in it
    // when its face is installed; a Windows face this platform lacks is
    // drawn in the dialog text face at the template's size, while the units
    // stay those of the face the name resolves to (the default face): so
    // every dialog keeps its size, and its texts, in that face's cell, take
    // the narrower letters its layout was made for.
    HFONT font = template_font(t);
    POINT units = base_units(font);
    int base_x = units.x, base_y = units.y;
    if (!face_installed(t->font.c_str()))
        font = in_dialog_text_face(font);
    DWORD style = t->style & ~WS_VISIBLE;
    bool child = (style & WS_CHILD) != 0;
    if (!child)
        style |= WS_POPUP;
    DWORD exstyle = t->exstyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    RECT r{0, 0, mul_div(t->cx, base_x, 4), mul_div(t->cy, base_y, 8)};
    AdjustWindowRect(&r, style | ((exstyle & WS_EX_DLGMODALFRAME) ? WS_DLGFRAME : 0), FALSE);
    int w = r.right - r.left, h = r.bottom - r.top;
    POINT at = dialog_position(t, style, owner, w, h, base_x, base_y);
    HWND dlg = CreateWindowEx(exstyle, "#32770", t->caption.c_str(), style, at.x, at.y, w, h, owner, nullptr, inst,
                              nullptr);
    if (!dlg) {
        DeleteObject(font);
        return nullptr;
    }
    auto state = std::make_unique<DialogState>();
    state->font = font;
    state->proc = proc;
    state->name = t->name;
    state->modal = modal;
    state->base_x = base_x;
    state->base_y = base_y;
    win(dlg)->dialog = std::move(state);
    SendMessage(dlg, WM_SETFONT, WPARAM(font), FALSE);
    bool have_default = false;
    for (const DialogItem& it : t->items) {
        DWORD s = ((it.style | WS_CHILD | WS_VISIBLE) & ~it.not_style);
        int x = mul_div(it.x, base_x, 4), y = mul_div(it.y, base_y, 8);
        int cx = mul_div(it.cx, base_x, 4), cy = mul_div(it.cy, base_y, 8);
        HWND c = CreateWindowEx(it.exstyle | WS_EX_NOPARENTNOTIFY, it.cls.c_str(), it.text.c_str(), s, x, y, cx, cy,
                                dlg, reinterpret_cast<HMENU>(std::intptr_t(it.id)), inst, nullptr);
        if (!c) {
            DestroyWindow(dlg);
            return nullptr;
        }
        SendMessage(c, WM_SETFONT, WPARAM(font), FALSE);
        if (!have_default && same_name(it.cls, "BUTTON") && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            win(dlg)->dialog->def_id = it.id;
            have_default = true;
        }
    }
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT focus = SendMessage(dlg, WM_INITDIALOG, WPARAM(first), param);
    if (!IsWindow(dlg))
        return nullptr;
    if (focus) {
        // The procedure may have disabled or hidden the first tab stop: the
        // focus goes to the first that can take it now, else to the dialog
        // itself, so that the keys (Escape) still reach the dialog.
        first = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (first)
            SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(first), TRUE);
        else
            SetFocus(dlg);
    }
    return dlg;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

void register_dialog_template(const DialogTemplate& t)
{
    for (DialogTemplate& have : templates())
        if (same_name(have.name, t.name)) {
            have = t;
            return;
        }
    templates().push_back(t);
}

const DialogTemplate* find_dialog_template(const char* name)
{
    std::string key = resource_key(name);
    for (const DialogTemplate& t : templates())
        if (same_name(t.name, key))
            return &t;
    return nullptr;
}

std::vector<std::string> dialog_template_names()
{
    std::vector<std::string> names;
    for (const DialogTemplate& t : templates())
        names.push_back(t.name);
    return names;
}

BOOL MapDialogRect(HWND dlg, RECT* r)
{
    Window* w = win(dlg);
    if (!w || !w->dialog || !r)
        return FALSE;
    r->left = mul_div(r->left, w->dialog->base_x, 4);
    r->right = mul_div(r->right, w->dialog->base_x, 4);
    r->top = mul_div(r->top, w->dialog->base_y, 8);
    r->bottom = mul_div(r->bottom, w->dialog->base_y, 8);
    return TRUE;
}

LONG GetDialogBaseUnits() { return LONG(MAKELONG(6, 13)); }

}  // namespace plat
