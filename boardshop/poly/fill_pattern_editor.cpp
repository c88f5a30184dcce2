// The pattern editor ("EditPolyDlgBox"): the rows of a D-code pattern or the
// lines of a hatch pattern of the fill dialogs' working record, a preview,
// and the pattern file's Open, New, Save and Save As. While it runs, a hatch
// record holds line widths in words 6-8; OK turns them back into the D-codes
// of round apertures of those diameters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "poly/fill_dialogs.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

using namespace plat;

namespace {

constexpr int kPeHatch = 1000, kPeDcodeRadio = 1001, kPeCol1 = 1005, kPeCol2 = 1006, kPeCol3 = 1008,
              kPeField0 = 1010, kPeOpen = 1021, kPeNew = 1022, kPeSave = 1023, kPeSaveAs = 1024,
              kPeFrame = 1025, kPeLine1 = 1030, kPeLine2 = 1031, kPeLine3 = 1032, kPeOk = 1998,
              kPeCancel = 1999;
// a hatch line whose D-code has no size is drawn this wide (5 mil)
constexpr std::int32_t kPeNoSizeWidth = 63500;
constexpr int kPeMargin = 10;  // pixels between the frame and the preview

struct PeDialog {
    FillSettings entry;       // restored by Cancel
    FillSettings baseline;    // compared on OK, to ask about saving
    char entry_name[kFillPatternNameSize];
    bool hatched;
};
PeDialog pe_dlg{};

FillDialogWork& pe_w() { return fill_dialog_work(); }

// What a field edits: its word, and whether it is a length, a D-code or an
// angle, with its limits.
enum PeKind { kPeLength, kPeLengthOrZero, kPeDcodeField, kPeAngle };
struct PeField {
    int id;
    int word;
    PeKind kind;
};
const PeField kPeDcodeFields[] = {
    {1010, kFwLineDcode, kPeDcodeField},     {1011, kFwStep, kPeLength},
    {1012, kFwRowOffset, kPeLengthOrZero},   {1013, kFwLineDcode + 1, kPeDcodeField},
    {1014, kFwStep + 1, kPeLength},          {1015, kFwRowOffset + 1, kPeLengthOrZero},
    {1016, kFwStep + 2, kPeLength},
};
const PeField kPeHatchFields[] = {
    {1010, kFwLineDcode, kPeLengthOrZero},   {1011, kFwStep, kPeLength},
    {1012, kFwLineAngle, kPeAngle},          {1013, kFwLineDcode + 1, kPeLengthOrZero},
    {1014, kFwStep + 1, kPeLength},          {1015, kFwLineAngle + 1, kPeAngle},
    {1016, kFwLineDcode + 2, kPeLengthOrZero}, {1017, kFwStep + 2, kPeLength},
    {1018, kFwLineAngle + 2, kPeAngle},
};

template <typename F>
void pe_each_field(F f)
{
    if (pe_dlg.hatched)
        for (const PeField& x : kPeHatchFields)
            f(x);
    else
        for (const PeField& x : kPeDcodeFields)
            f(x);
}

// each hatch line's D-code as its aperture's larger dimension
void pe_widths_from_dcodes(AppState* app, FillSettings& s)
{
    for (int i = 0; i < 3; ++i) {
        const int dcode = s.word[kFwLineDcode + i];
        std::int32_t width = 0;
        if (dcode >= 10) {
            width = fill_dcode_max_dimension(app, dcode);
            if (width < 1)
                width = kPeNoSizeWidth;
        }
        s.word[kFwLineDcode + i] = width;
    }
}

// each nonzero width as the D-code of a round aperture that wide
void pe_dcodes_from_widths(AppState* app, FillSettings& s)
{
    for (int i = 0; i < 3; ++i) {
        const std::int32_t width = s.word[kFwLineDcode + i];
        if (width <= 0 || !app)
            continue;
        const int index = apt_table_find_or_add_shape(app->apertures, 1, width, width, 0.0, nullptr, nullptr);
        s.word[kFwLineDcode + i] = index >= 0 ? apt_dcode_of_index(index) : 0;
    }
}

void pe_title(HWND dlg)
{
    char shown[kPathSize];
    char title[kPathSize + 32];
    fill_dialog_short_name(pe_w().name, shown);
    std::snprintf(title, sizeof title, "Edit Pattern - %s", shown[0] ? shown : "Untitled");
    SetWindowText(dlg, title);
}

void pe_show_field(HWND dlg, const PeField& f)
{
    const std::int32_t v = pe_w().work.word[f.word];
    if (f.kind == kPeLength || f.kind == kPeLengthOrZero)
        fill_dialog_show_length(pe_w().app, dlg, f.id, v);
    else
        fill_dialog_show_int(dlg, f.id, v);
}

void pe_read_field(HWND dlg, const PeField& f)
{
    FillDialogWork& w = pe_w();
    std::int32_t& word = w.work.word[f.word];
    if (f.kind == kPeLength || f.kind == kPeLengthOrZero) {
        std::int32_t v = word;
        if (fill_dialog_read_length(w.app, dlg, f.id, &v) && (v > 0 || (v == 0 && f.kind == kPeLengthOrZero)))
            word = v;
    } else {
        const int v = fill_dialog_read_int(dlg, f.id);
        if (f.kind == kPeAngle ? v >= -360 && v <= 360 : v == 0 || fill_dialog_dcode_accepted(w.app, v))
            word = v;
    }
}

void pe_redraw(HWND dlg);

// the captions, buttons and fields of the layout, and the preview
void pe_layout(HWND dlg)
{
    const bool mm = fill_dialog_unit(pe_w().app) != 0;
    const bool h = pe_dlg.hatched;
    CheckRadioButton(dlg, kPeHatch, kPeDcodeRadio, h ? kPeHatch : kPeDcodeRadio);
    EnableWindow(GetDlgItem(dlg, kPeHatch), h ? 1 : 0);
    EnableWindow(GetDlgItem(dlg, kPeDcodeRadio), h ? 0 : 1);
    if (h) {
        SetDlgItemText(dlg, kPeCol1, mm ? "Step (mm)" : "Step (mils)");
        SetDlgItemText(dlg, kPeCol2, "Angle");
        SetDlgItemText(dlg, kPeCol3, mm ? "Size (mm)" : "Size (mils)");
        SetDlgItemText(dlg, kPeLine3, "Line 3");
    } else {
        SetDlgItemText(dlg, kPeCol1, mm ? "X-Step (mm)" : "X-Step (mils)");
        SetDlgItemText(dlg, kPeCol2, mm ? "X-Offset (mm)" : "X-Offset (mils)");
        SetDlgItemText(dlg, kPeCol3, "Dcode");
        SetDlgItemText(dlg, kPeLine3, "Y-Step");
    }
    EnableWindow(GetDlgItem(dlg, kPeLine1), h ? 0 : 1);
    EnableWindow(GetDlgItem(dlg, kPeLine2), h ? 0 : 1);
    EnableWindow(GetDlgItem(dlg, kPeLine3), 0);
    for (int id : {1017, 1018}) {
        HWND field = GetDlgItem(dlg, id);
        if (!h)
            SetDlgItemText(dlg, id, "");
        EnableWindow(field, h ? 1 : 0);
        ShowWindow(field, h ? SW_SHOW : SW_HIDE);
    }
    pe_each_field([&](const PeField& f) { pe_show_field(dlg, f); });
    pe_title(dlg);
    pe_redraw(dlg);
}

void pe_redraw(HWND dlg)
{
    HWND frame = GetDlgItem(dlg, kPeFrame);
    if (!frame)
        return;
    RECT r{};
    GetClientRect(frame, &r);
    HDC dc = GetDC(frame);
    if (!dc)
        return;
    fill_pattern_preview(pe_w().app, dc, r, pe_w().work, pe_dlg.hatched ? 1 : 0);
    ReleaseDC(frame, dc);
}

void pe_init(HWND dlg)
{
    FillDialogWork& w = pe_w();
    ui_place_center(w.app, dlg);
    pe_dlg.entry = w.work;
    str_copy_n(pe_dlg.entry_name, w.name, int(sizeof pe_dlg.entry_name));
    pe_dlg.hatched = w.work.word[kFwType] == kFillHatched;
    if (pe_dlg.hatched)
        pe_widths_from_dcodes(w.app, w.work);
    pe_dlg.baseline = w.work;
    pe_layout(dlg);
}

void pe_line_button(HWND dlg, int row)
{
    FillDialogWork& w = pe_w();
    const int dcode = dcode_dialog(w.app, dlg, 1);
    if (dcode < 0)
        return;
    const int id = row == 0 ? 1010 : 1013;
    fill_dialog_show_int(dlg, id, dcode);
    pe_each_field([&](const PeField& f) { pe_read_field(dlg, f); });
    pe_layout(dlg);
    if (dcode > 0)
        fill_dialog_round_warning(w.app, dlg, dcode, row == 0 ? "Line 1 Dcode" : "Line 2 Dcode");
}

void pe_open(HWND dlg)
{
    FillDialogWork& w = pe_w();
    char chosen[kFillPatternNameSize];
    if (!fill_dialog_choose_pattern(w.app, dlg, 0, chosen))
        return;
    // the working record's type, with D-codes, is what the file must match
    FillSettings typed = w.work;
    typed.word[kFwType] = pe_dlg.hatched ? kFillHatched : kFillDcode;
    FillSettings copy{};
    if (fill_dialog_read_pattern(w.app, dlg, chosen, typed, &copy)) {
        if (pe_dlg.hatched)
            pe_widths_from_dcodes(w.app, copy);
        w.work = copy;
        w.loaded = 1;
        str_copy_n(w.name, chosen, int(sizeof w.name));
        pe_dlg.baseline = w.work;
    }
    pe_layout(dlg);
}

void pe_new(HWND dlg)
{
    FillDialogWork& w = pe_w();
    const int type = w.work.word[kFwType];
    w.name[0] = '\0';
    fill_settings_defaults(&w.work, kFillVector, 1);
    w.work.word[kFwType] = type;
    if (pe_dlg.hatched)
        pe_widths_from_dcodes(w.app, w.work);
    pe_dlg.baseline = w.work;
    pe_layout(dlg);
}

void pe_written(HWND dlg)
{
    char shown[kPathSize];
    MessageBox(dlg, fill_dialog_short_name(pe_w().name, shown), "File Written!", MB_OK | MB_ICONINFORMATION);
}

void pe_save(HWND dlg, bool as)
{
    FillDialogWork& w = pe_w();
    if (as || !w.name[0]) {
        char chosen[kFillPatternNameSize];
        if (!fill_dialog_choose_pattern(w.app, dlg, 1, chosen))
            return;
        str_copy_n(w.name, chosen, int(sizeof w.name));
    }
    if (!fill_pattern_write(w.app, w.name, &w.work))
        return;
    pe_title(dlg);
    pe_written(dlg);
    pe_dlg.baseline = w.work;
}

void pe_ok(HWND dlg)
{
    FillDialogWork& w = pe_w();
    pe_each_field([&](const PeField& f) { pe_read_field(dlg, f); });
    if (std::memcmp(&w.work, &pe_dlg.baseline, sizeof w.work) != 0 &&
        MessageBox(dlg, "Do you wish to save changes?", "Pattern not saved", MB_YESNO | MB_ICONQUESTION) == IDYES)
        pe_save(dlg, false);
    if (pe_dlg.hatched)
        pe_dcodes_from_widths(w.app, w.work);
    EndDialog(dlg, 1);
}

void pe_cancel(HWND dlg)
{
    FillDialogWork& w = pe_w();
    w.work = pe_dlg.entry;
    str_copy_n(w.name, pe_dlg.entry_name, int(sizeof w.name));
    EndDialog(dlg, 0);
}

LRESULT pe_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        pe_init(dlg);
        return TRUE;
    }
    if (msg == WM_PAINT) {
        pe_redraw(dlg);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    const int code = HIWORD(wp);
    if (id >= kPeField0 && id <= 1018) {
        if (code == EN_KILLFOCUS)
            pe_each_field([&](const PeField& f) {
                if (f.id == id) {
                    pe_read_field(dlg, f);
                    pe_show_field(dlg, f);
                    pe_redraw(dlg);
                }
            });
        return TRUE;
    }
    switch (id) {
    case IDOK:
        SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
        return TRUE;
    case kPeLine1:
    case kPeLine2:
        if (!pe_dlg.hatched)
            pe_line_button(dlg, id - kPeLine1);
        return TRUE;
    case kPeOpen:
        pe_open(dlg);
        return TRUE;
    case kPeNew:
        pe_new(dlg);
        return TRUE;
    case kPeSave:
    case kPeSaveAs:
        pe_save(dlg, id == kPeSaveAs);
        return TRUE;
    case kPeOk:
        if (!pe_w().file_dialog)
            pe_ok(dlg);
        return TRUE;
    case kPeCancel:
    case IDCANCEL:
        if (!pe_w().file_dialog)
            pe_cancel(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

// Preview drawing.

void pe_preview_dcode(AppState* app, HDC dc, const RECT& r, const FillSettings& s)
{
    const std::int32_t step1 = s.word[kFwStep], step2 = s.word[kFwStep + 1], ystep = s.word[kFwStep + 2];
    const std::int32_t off1 = s.word[kFwRowOffset], off2 = s.word[kFwRowOffset + 1];
    if (step1 <= 0 || step2 <= 0 || ystep < 0 || off1 < 0 || off2 < 0)
        return;
    const int width = r.right - r.left - 2 * kPeMargin;
    if (width <= 0)
        return;
    const double scale = double(std::max<std::int64_t>(4LL * step1 + off1, 4LL * ystep)) / width;
    SelectObject(dc, GetStockObject(WHITE_PEN));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, white);
    for (int k = 0; k < 4; ++k) {
        const int row = k % 2;
        const int dcode = s.word[kFwLineDcode + row];
        if (dcode == 0)
            continue;
        const std::int32_t step = row ? step2 : step1, offset = row ? off2 : off1;
        const int index = apt_index_of_dcode(dcode);
        const bool square = app && apt_table_valid_index(app->apertures, index) &&
                            apt_table_entry_type(app->apertures, index) == 2;
        int size = int(fill_dcode_max_dimension(app, dcode) / scale);
        if (size < 5)
            size = 2;
        const int cy = r.bottom - kPeMargin - int(k * ystep / scale);
        for (int j = 0; j < 4; ++j) {
            const int cx = r.left + kPeMargin + int((offset + double(j) * step) / scale);
            const int x0 = cx - size / 2, y0 = cy - size / 2;
            if (square)
                Rectangle(dc, x0, y0, x0 + size, y0 + size);
            else
                Ellipse(dc, x0, y0, x0 + size, y0 + size);
        }
    }
    SelectObject(dc, old);
    DeleteObject(white);
}

void pe_preview_hatch(HDC dc, const RECT& r, const FillSettings& s)
{
    std::int32_t largest = 1;
    for (int i = 0; i < 3; ++i)
        largest = std::max(largest, s.word[kFwStep + i] > 0 ? s.word[kFwStep + i] : 1);
    const int width = r.right - r.left - 2 * kPeMargin;
    if (width <= 0)
        return;
    const double scale = 4.0 * largest / width;
    const double x0 = r.left + kPeMargin, y0 = r.bottom - kPeMargin;
    const double reach = 2.0 * (r.right - r.left + r.bottom - r.top);
    for (int i = 0; i < 3; ++i) {
        const std::int32_t w = s.word[kFwLineDcode + i];
        const int angle = s.word[kFwLineAngle + i];
        if (w < 1 || angle < -360 || angle > 360)
            continue;
        const std::int32_t step = s.word[kFwStep + i] > 0 ? s.word[kFwStep + i] : 1;
        HPEN pen = CreatePen(PS_SOLID, std::max(1, int(w / scale)), RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, pen);
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double dx = std::cos(a), dy = -std::sin(a);  // screen y grows downward
        const double nx = -dy, ny = dx;                      // across the lines
        for (int k = -6; k < 6; ++k) {
            const double shift = k * step / scale;
            const double sx = x0 + nx * shift, sy = y0 + ny * shift;
            MoveToEx(dc, int(std::lround(sx - dx * reach)), int(std::lround(sy - dy * reach)), nullptr);
            LineTo(dc, int(std::lround(sx + dx * reach)), int(std::lround(sy + dy * reach)));
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

}  // namespace

void fill_pattern_preview(AppState* app, HDC dc, const RECT& frame, const FillSettings& settings, int hatched)
{
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &frame, black);
    DeleteObject(black);
    if (hatched)
        pe_preview_hatch(dc, frame, settings);
    else
        pe_preview_dcode(app, dc, frame, settings);
}

int fill_pattern_editor(HWND owner)
{
    FillDialogWork& w = fill_dialog_work();
    if (!w.polygon_open) {
        w.app = app_state_current();
        fill_settings_get_current(&w.work);
    }
    HINSTANCE instance = w.app && w.app->window ? w.app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "EditPolyDlgBox", owner, pe_proc, 0)) == 1 ? 1 : 0;
}
