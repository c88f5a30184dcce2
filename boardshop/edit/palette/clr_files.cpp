// The palette beyond its store: well separated colours for numbered things,
// the settings file's "Colors" keys, palette files (.pal, 100 bytes, a
// checksum over the first 96), File > Setup > Colors through the system's
// colour dialog, and the colour picker (COLOR_DLG, COLOR_DLG2).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "edit/edit.h"
#include "edit/palette/clr_custom.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "plat/profile.h"

using namespace plat;

namespace {

// Moves the 16 palette colours between the palette store, the settings file, a 100-byte palette
// file and two kinds of dialog. Saving builds the complete file image in memory first; loading
// checks the complete image before it sets a single colour, then writes the settings as well. The
// picker runs cf_proc as a modal dialog over a CfPicker owned by the caller and returns a palette
// index or a negative code. Its Save and Load buttons do not touch files themselves but post a
// macro with the chosen path.
constexpr int kCfColours = 16;
constexpr int kCfHeaderBytes = 32;
constexpr int kCfChecksumAt = 96;
constexpr int kCfFileBytes = 100;
constexpr char kCfMagic[] = "Color_Table";
constexpr int kCfBox = 3000, kCfShowHide = 2122, kCfCancel = 1999, kCfSave = 2123, kCfLoad = 2124;
constexpr int kCfPathChars = 260;

std::uint32_t cf_le32(const unsigned char* p)
{
    // Built byte by byte, so the result depends neither on the machine's byte order nor on the
    // alignment of p.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void cf_put32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

int cf_score(std::uint32_t colour)
{
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    // A nearly pure primary is weighted tenfold, which lifts it above all mixtures: red 255, 0, 0
    // scores 2550, while white scores only 765.
    if (r >= 241 && g < 5 && b < 5)
        return 10 * r + g + b;
    if (g >= 241 && r < 5 && b < 5)
        return 10 * g + r + b;
    if (b >= 241 && r < 5 && g < 5)
        return 10 * b + r + g;
    return r + g + b;
}

// The whole file image of the current palette.
void cf_image(unsigned char* out)
{
    std::memset(out, 0, kCfFileBytes);
    // The size includes the terminating zero, which the loader's string comparison relies on to
    // end the match.
    std::memcpy(out, kCfMagic, sizeof kCfMagic);
    out[16] = 1;  // major version
    cf_put32(out + 20, kCfChecksumAt);
    cf_put32(out + 24, 1);  // written by this program
    for (int i = 0; i < kCfColours; ++i)
        cf_put32(out + kCfHeaderBytes + 4 * i, clr_palette_color(i));
    // Summed last, when header and colours are in place. 96 bytes of at most 255 add up to 24480
    // at most, so the sum cannot overflow.
    std::uint32_t sum = 0;
    for (int i = 0; i < kCfChecksumAt; ++i)
        sum += out[i];
    cf_put32(out + kCfChecksumAt, sum);
}

// ---- the picker ---------------------------------------------------------------------

struct CfPicker {
    // The dialog keeps a pointer to this struct, so it must outlive the dialog; a local variable
    // will do because DialogBoxParam returns only after the dialog closes.
    AppState* app;
    const POINT* at;  // where to open, null: centred
    int show_state;   // 0 hidden ("Show"), 1 shown ("Hide"), 3 no button
    int save_flag, load_flag;  // 3 hides the button
    const char* title;
    // Set around the nested file dialog, so that Show/Hide and Cancel are swallowed while it is
    // up.
    bool file_dialog_open;
};

void cf_paint(HWND dlg)
{
    for (int i = 0; i < kCfColours; ++i) {
        HWND box = GetDlgItem(dlg, kCfBox + i);
        if (!box)
            continue;
        RECT r;
        GetClientRect(box, &r);
        HDC dc = GetDC(box);
        HBRUSH brush = CreateSolidBrush(clr_palette_color(i));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(box, dc);
    }
}

// The file dialogs of Save and Load; the chosen path posted.
void cf_file(HWND dlg, CfPicker* p, bool save)
{
    char path[kCfPathChars + 1] = "";
    OPENFILENAME ofn;
    ofn.hwndOwner = dlg;
    ofn.lpstrFilter = "Color palettes\0*.pal\0\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = kCfPathChars;
    ofn.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    p->file_dialog_open = true;
    const BOOL chosen = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    p->file_dialog_open = false;
    // A cancelled dialog or an empty path posts nothing.
    if (!chosen || !path[0])
        return;
    cmd_macro_post(p->app, save ? 10441 : 10440, 0, 0, 0, 0, 0, path);
    if (!save) {
        InvalidateRect(dlg, nullptr, TRUE);
        cf_paint(dlg);
    }
}

LRESULT cf_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores the pointer, so messages that arrive earlier must not use p.
    auto* p = reinterpret_cast<CfPicker*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        p = reinterpret_cast<CfPicker*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        if (p->at) {
            RECT r;
            GetWindowRect(dlg, &r);
            // Only the position changes; width and height come from the current window rectangle.
            MoveWindow(dlg, p->at->x, p->at->y, r.right - r.left, r.bottom - r.top, TRUE);
        } else {
            ui_window_center(dlg);
        }
        if (p->show_state == 3)
            ShowWindow(GetDlgItem(dlg, kCfShowHide), SW_HIDE);
        if (p->save_flag == 3)
            ShowWindow(GetDlgItem(dlg, kCfSave), SW_HIDE);
        if (p->load_flag == 3)
            ShowWindow(GetDlgItem(dlg, kCfLoad), SW_HIDE);
        SetDlgItemText(dlg, kCfShowHide, p->show_state == 0 ? "Show" : "Hide");
        SetWindowText(dlg, p->title ? p->title : "");
        cf_paint(dlg);
        return TRUE;
    }
    case WM_PAINT:
        cf_paint(dlg);
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id >= kCfBox && id < kCfBox + kCfColours && HIWORD(wp) == STN_CLICKED) {
            // A click on a colour box closes the picker with the box's index, 0 to 15. The
            // negative results are -1 for cancel, -2 for Hide and -3 for Show.
            EndDialog(dlg, id - kCfBox);
            return TRUE;
        }
        if (id == kCfSave || id == kCfLoad) {
            cf_file(dlg, p, id == kCfSave);
            return TRUE;
        }
        if (p->file_dialog_open)
            return TRUE;
        if (id == kCfShowHide) {
            EndDialog(dlg, p->show_state == 1 ? -2 : -3);
            return TRUE;
        }
        if (id == kCfCancel || id == IDCANCEL) {
            EndDialog(dlg, -1);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int clr_pick_distinct(int n)
{
    // Any number is folded to a rank from 0 to 15: 18 and -18 both give 2, the third-best colour.
    const int k = std::abs(n) % kCfColours;
    bool marked[kCfColours] = {};
    int found = 0;
    // Each round takes the best-scoring colour not yet marked, so the last of the k + 1 rounds
    // yields rank k. Equal scores go to the lower index.
    for (int round = 0; round <= k; ++round) {
        int best = -1, best_score = 0;
        for (int i = 0; i < kCfColours; ++i) {
            const int s = cf_score(clr_palette_color(i));
            if (!marked[i] && s > best_score) {
                best = i;
                best_score = s;
            }
        }
        // Black scores 0 and never beats the starting score, so when only black entries are left
        // the answer falls back to index 0.
        found = best < 0 ? 0 : best;
        if (best >= 0)
            marked[best] = true;
    }
    return found;
}

int clr_palette_save_ini()
{
    const char* file = path_settings_file();
    for (int i = 0; i < kCfColours; ++i) {
        char key[16], value[16];
        str_format(key, sizeof key, "Color_%02d", i + 1);
        // Red sits in the low byte of the value, so pure red is written as 0000FF. The key numbers
        // run from 01 to 16 for indices 0 to 15.
        str_format(value, sizeof value, "%06lX", static_cast<unsigned long>(clr_palette_color(i)));
        WritePrivateProfileString("Colors", key, value, file);
    }
    return 1;
}

const char* clr_layer_title(int layer_number, int draws)
{
    // One static buffer serves all calls; the text is valid only until the next call.
    static char title[64];
    str_format(title, sizeof title, "Colors for %s on Layer %d", draws ? "Draws" : "Flashes", layer_number);
    return title;
}

int clr_palette_save_file(const char* path)
{
    if (!path || !path[0])
        return 0;
    unsigned char image[kCfFileBytes];
    cf_image(image);
    // written to a temporary beside it and put in place only when whole
    char temp[kPathSize] = "";
    std::FILE* f = out_file_open(path, "wb", temp);
    const bool written = f && std::fwrite(image, 1, sizeof image, f) == sizeof image;
    // The file is closed even after a short write, with 0 passed so that out_file_close knows the
    // data is incomplete. If the file did not open, the close is skipped.
    if (!f || !out_file_close(f, temp, path, written ? 1 : 0) || !written) {
        char text[kCfPathChars + 64];
        str_format(text, sizeof text, "Unable to save the palette file %s", path);
        ui_message_box_style(nullptr, text, "Palette Save Error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        return 0;
    }
    return 1;
}

int clr_palette_load_file(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    // The extra byte exposes files that are too long: they read as 101 bytes and fail the exact
    // size test below.
    unsigned char image[kCfFileBytes + 1];
    const std::size_t got = std::fread(image, 1, sizeof image, f);
    std::fclose(f);
    // The header fields are read next, so at least these 32 bytes must be present.
    if (got < std::size_t(kCfHeaderBytes))
        return 0;
    if (std::strncmp(reinterpret_cast<const char*>(image), kCfMagic, 16) != 0)
        return 0;
    const unsigned major = unsigned(image[16]) | unsigned(image[17]) << 8;
    const unsigned minor = unsigned(image[18]) | unsigned(image[19]) << 8;
    if (major > 1 || minor > 0)
        return 0;
    // Bit 0 of the word at 24 marks a file from this platform; cf_image writes 1 there.
    if (!(cf_le32(image + 24) & 1)) {
        ui_message_box_style(nullptr, "This Color palette file is for UNIX not Windows", "Palette Load Error",
                             MB_OK | MB_TASKMODAL);
        return 0;
    }
    // only the layout this program writes: the checksum at 96 of 100 bytes
    if (got != std::size_t(kCfFileBytes) || cf_le32(image + 20) != std::uint32_t(kCfChecksumAt))
        return 0;
    std::uint32_t sum = 0;
    for (int i = 0; i < kCfChecksumAt; ++i)
        sum += image[i];
    if (sum != cf_le32(image + kCfChecksumAt))
        return 0;
    // Reached only when every check has passed, so a refused file leaves the palette as it was.
    for (int i = 0; i < kCfColours; ++i)
        clr_palette_set(i, cf_le32(image + kCfHeaderBytes + 4 * i));
    clr_palette_save_ini();
    return 1;
}

int mc_savecolors(const char* text) { return clr_palette_save_file(text); }

int mc_loadcolors(const char* text) { return clr_palette_load_file(text); }

// Slot k of the dialog shows this palette index, so slot 8 shows index 1. Both directions use the
// table and each index occurs once, so a round trip loses nothing.
constexpr int kCfCustomOrder[kCfColours] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};

void clr_custom_from_palette(std::uint32_t custom[16])
{
    for (int k = 0; k < kCfColours; ++k)
        custom[k] = clr_palette_color(kCfCustomOrder[k]);
}

void clr_palette_from_custom(const std::uint32_t custom[16])
{
    for (int k = 0; k < kCfColours; ++k)
        clr_palette_set(kCfCustomOrder[k], custom[k]);
}

int clr_setup_colors(AppState* app)
{
    COLORREF custom[kCfColours];
    clr_custom_from_palette(custom);
    HWND owner = app && app->window ? app->window->main : nullptr;
    CHOOSECOLOR cc;
    cc.hwndOwner = owner;
    // Opens with palette index 0 as the current colour, which CC_RGBINIT makes the dialog take
    // over.
    cc.rgbResult = custom[0];
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (owner)
        EnableWindow(owner, FALSE);
    const BOOL ok = ChooseColor(&cc);
    if (owner)
        EnableWindow(owner, TRUE);
    // Only the custom colours are taken back; the colour selected on closing, rgbResult, is not
    // used. Cancel leaves palette and settings alone.
    if (ok) {
        clr_palette_from_custom(custom);
        clr_palette_save_ini();
        if (app && app->window && app->window->layer_bar) {
            lyr_changed_notify(app);
            ui_redraw_view(app);
        }
    }
    if (owner)
        SetFocus(owner);
    // Set on cancel as well, since the command is over once the dialog closes.
    if (app && app->command)
        app->command->done = 1;
    return ok ? 1 : 0;
}

int cmd_file_setup_colors(AppState* app) { return clr_setup_colors(app); }

int clr_pick_dialog_ex(AppState* app, HWND parent, const POINT* at, int show_state, int save_flag, int load_flag,
                       const char* title)
{
    CfPicker p{app, at, show_state, save_flag, load_flag, title, false};
    // The plain template is used only when both buttons are unwanted; if just one flag is 3, the
    // full template opens and cf_proc hides that button.
    const char* name = save_flag == 3 && load_flag == 3 ? "COLOR_DLG2" : "COLOR_DLG";
    HINSTANCE instance = app && app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, name, parent, cf_proc, reinterpret_cast<LPARAM>(&p)));
}

int clr_pick_dialog(AppState* app, HWND parent, const POINT* at, int show_state, const char* title)
{
    return clr_pick_dialog_ex(app, parent, at, show_state, 1, 1, title);
}

int clr_pick_dialog_nohide(AppState* app, HWND parent, const POINT* at, const char* title)
{
    return clr_pick_dialog_ex(app, parent, at, 3, 1, 1, title);
}

int clr_pick_dialog_plain(AppState* app, HWND parent, const POINT* at, const char* title)
{
    // 3 in all three places removes Show/Hide, Save and Load, leaving the results 0 to 15 and -1.
    return clr_pick_dialog_ex(app, parent, at, 3, 3, 3, title);
}
