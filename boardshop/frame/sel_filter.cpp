// The selection filter dialog, which posts one macro command per filter
// (range lists of D-codes, tool references and tab ids; polygon, text and NC
// path kinds), and the painting of the state buttons. Reads the filter bits
// and texts of the SessionState.
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "frame/plat_all.h"
#include "plat/font.h"

using namespace plat;

namespace {

struct SfBox {
    int control;
    int path;  // 0: object filter bits, 1: path filter bits
    int bit;
    const char* token;
};
// in the order the commands are issued
const SfBox kSfBoxes[] = {
    {1503, 0, 0x40, "set_polyraster_filter@"},   {1504, 0, 0x80, "set_polyvector_filter@"},
    {1505, 0, 0x100, "set_polyoutline_filter@"}, {1501, 0, 0x01, "set_textstroked_filter@"},
    {1502, 0, 0x02, "set_texttruetype_filter@"}, {1508, 1, 0x01, "set_millpath_filter@"},
    {1509, 1, 0x02, "set_millslot_filter@"},     {1510, 1, 0x04, "set_millcircle_filter@"},
    {1511, 1, 0x08, "set_pldrill_filter@"},      {1512, 1, 0x10, "set_upldrill_filter@"},
    {1513, 1, 0x20, "set_drilltext_filter@"},    {1514, 1, 0x40, "set_drillslot_filter@"},
    {1515, 1, 0x80, "set_drillcircle_filter@"},  {1516, 1, 0x100, "set_operatormsg_filter@"},
    {1517, 1, 0x200, "set_optionalstop_filter@"},
};
const struct {
    int control;
    int text;  // index into the SessionState's filter texts
    const char* token;
} kSfFields[] = {{1500, 0, "setbydcode@"}, {1506, 1, "setbytoolref@"}, {1507, 2, "setbytabid@"}};

int sf_macro_id(const char* token)
{
    std::uint32_t command = 0;
    cmd_token_command_of(cmd_token_find_by_name(token), &command);
    return int(command);
}

bool sf_bit(AppState* s, const SfBox& b)
{
    return (s->session->kind_masks[b.path] & b.bit) != 0;
}

void sf_apply(HWND dialog, AppState* s)
{
    for (const auto& f : kSfFields) {
        char text[80] = {};
        GetDlgItemText(dialog, f.control, text, 79);
        text[78] = 0;  // the first 78 characters
        ui_toolbar_post(s, sf_macro_id(f.token), 0, 0, 0, 0, 0, text, 1);
    }
    for (const SfBox& b : kSfBoxes) {
        bool on = IsDlgButtonChecked(dialog, b.control) == BST_CHECKED;
        if (on != sf_bit(s, b))
            ui_toolbar_post(s, sf_macro_id(b.token), on ? 1 : 0, 0, 0, 0, 0, nullptr, 1);
    }
}

LRESULT sf_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lp);
        AppState* s = reinterpret_cast<AppState*>(lp);
        ui_window_center(dialog);
        for (const SfBox& b : kSfBoxes)
            CheckDlgButton(dialog, b.control, sf_bit(s, b) ? BST_CHECKED : BST_UNCHECKED);
        for (const auto& f : kSfFields) {
            char text[80];
            str_copy_n(text, s->session->filter_texts[f.text], 80);
            text[79] = 0;
            SetDlgItemText(dialog, f.control, text);
        }
        ui_edit_select(dialog, 1500, 0, -1);
        SetFocus(GetDlgItem(dialog, 1500));
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    AppState* s = reinterpret_cast<AppState*>(GetWindowLongPtr(dialog, DWLP_USER));
    int id = LOWORD(wp);
    if (id >= 1501 && id <= 1517 && id != 1506 && id != 1507) {
        CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        return TRUE;
    }
    if (id == IDOK || id == 1998) {
        sf_apply(dialog, s);
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (id == IDCANCEL || id == 1999) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int ui_selection_filter_dialog(AppState* s)
{
    return int(ui_dialog_modal_param(s->window->instance, "SELECTION_FILTER_DLG", s->window->main, sf_proc,
                                     reinterpret_cast<LPARAM>(s)));
}

// ---- state buttons ------------------------------------------------------------------------

namespace {
HBRUSH g_state_brush;  // menu-coloured brush of their own while the toolbar is closed
}

void ui_state_button_draw(AppState* s, const DRAWITEMSTRUCT* item)
{
    const Settings* st = s->settings;
    int e = s->current_editor;
    int on = 0;
    const char* letter = "";
    switch (item->CtlID) {
    case 1310: on = st->object_snap[e]; letter = "Z"; break;
    case 1311: on = st->grid_snap[e]; letter = "S"; break;
    case 1312: on = st->grid_visible[e]; letter = "V"; break;
    case 1313: on = st->transparent; letter = "T"; break;
    case 1314: on = st->highlight; letter = "H"; break;
    default: return;
    }
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    HBRUSH brush = ui_toolbar_brush();
    if (!brush) {
        if (!g_state_brush)
            g_state_brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
        brush = g_state_brush;
    }
    FillRect(dc, &r, brush);
    HPEN black = CreatePen(PS_SOLID, 0, 0x000000);
    HPEN white = CreatePen(PS_SOLID, 0, 0xFFFFFF);
    HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, black);
    int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    auto line = [&](HPEN pen, int x1, int y1, int x2, int y2) {
        SelectObject(dc, pen);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    if (!on) {
        line(black, l, b, rr + 1, b);
        line(black, rr, t, rr, b + 1);
        line(white, l, t, rr, t);
        line(white, l, t, l, b);
        line(shadow, l + 1, b - 1, rr, b - 1);
        line(shadow, rr - 1, t + 1, rr - 1, b);
    } else {
        line(black, l, t, rr + 1, t);
        line(black, l, t, l, b + 1);
        line(white, l, b, rr + 1, b);
        line(white, rr, t, rr, b + 1);
        line(shadow, l + 1, t + 1, rr, t + 1);
        line(shadow, l + 1, t + 1, l + 1, b);
    }
    SelectObject(dc, old);
    DeleteObject(black);
    DeleteObject(white);
    DeleteObject(shadow);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SIZE size{};
    GetTextExtentPoint32(dc, letter, 1, &size);
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_colour = SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    int x = (r.left + r.right - size.cx) / 2;
    int y = (r.top + r.bottom) / 2 - tm.tmHeight / 2 - 1;
    TextOut(dc, x, y, letter, 1);
    SetTextColor(dc, old_colour);
    SetBkMode(dc, old_mode);
}
