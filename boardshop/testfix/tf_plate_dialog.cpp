// "Plate Config" (TFPLATE_CONFIG): one fixture's size, grid spacing and
// plate stack, edited on working copies eight plate rows at a time with a
// preview of the stack; OK rebuilds the fixture from them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/controls.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

// The rows on screen. A row's controls are numbered base plus row, so the thickness fields run
// from 5001 to 5008 and the fourth row is 5004.
constexpr int kPcRows = 8;
constexpr int kPcLabelDims = 1001;
constexpr int kPcHeight = 1002;
constexpr int kPcWidth = 1003;
constexpr int kPcLabelGrid = 1004;
constexpr int kPcSpacingX = 1005;
constexpr int kPcSpacingY = 1006;
constexpr int kPcCount = 1007;
constexpr int kPcClear = 1008;
constexpr int kPcUnit = 1009;
constexpr int kPcDouble = 1010;
constexpr int kPcId = 2001;
constexpr int kPcType = 3001;
constexpr int kPcMaterial = 4001;
constexpr int kPcThick = 5001;
constexpr int kPcBreakout = 6001;
constexpr int kPcScroll = 7001;
constexpr int kPcOk = 7002;
constexpr int kPcCancel = 7003;
constexpr int kPcPreview = 7004;
constexpr int kPcSpacing = 4;                 // plate type Spacing
constexpr std::int32_t kPcMaxSize = 715000000;  // the database limit
constexpr std::int32_t kPcMinSpacing = 317500;  // 25 mil
constexpr std::int32_t kPcMaxSpacing = 2540000; // 200 mil

// The dialog's whole state, in a single static instance, so one such dialog can be open at a time.
// Edits go to the working plates and the controls; the fixture itself is changed in pc_ok alone.
struct PcState {
    AppState* app = nullptr;
    Fixture* fixture = nullptr;
    const char* title = "";
    ListHead plates{};         // working plates
    // Allocated before the dialog opens and freed after it closes, both in tf_plate_dialog.
    FixtureGrid* grid = nullptr;  // working grid
    // The fixture's size when the dialog opened. A refused entry falls back to it, not to an
    // earlier accepted entry.
    std::int32_t width = 0, height = 0;
    ScrollBarList scroll{};
} pc;

// Returns up to 127 characters, or an empty string when there is no text to get.
std::string pc_text(HWND dlg, int id)
{
    char text[128] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// the dimension unit: millimetres when working metric, else inches
int pc_dim_unit() { return pc.app->settings->unit_system == 1 ? 1 : 2; }

// A negative scroll position is treated as the top.
int pc_first_row() { return std::max(0, ui_scroll_pos(&pc.scroll, kPcScroll)); }

// Turns a visible row into a one-based plate number: scrolled down by 3, row 2 asks for plate 6.
// Rows past the end of the stack get null.
FixturePlate* pc_row_plate(int row) { return tf_plate_find(&pc.plates, pc_first_row() + row + 1); }

void pc_enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE); }

// Fills the visible rows from the working plates. Unsaved text in the controls is overwritten, so
// pc_collect_rows has to run first wherever edits must survive.
void pc_show_rows(HWND dlg)
{
    for (int r = 0; r < kPcRows; ++r) {
        FixturePlate* p = pc_row_plate(r);
        const bool spacing = p && p->type == kPcSpacing;
        // Blanked first, so a row without a plate doesn't keep the text of the plate it showed
        // before.
        for (int base : {kPcId, kPcType, kPcThick, kPcBreakout})
            SetDlgItemText(dlg, base + r, "");
        SendDlgItemMessage(dlg, kPcMaterial + r, CB_SETCURSEL, WPARAM(-1), 0);
        if (p) {
            char id[16];
            std::snprintf(id, sizeof id, "%d", int(p->id));
            SetDlgItemText(dlg, kPcId + r, id);
            SetDlgItemText(dlg, kPcType + r, tf_plate_type_name(p->type));
            SetDlgItemText(dlg, kPcThick + r, unit_format_db_cur(pc.app, p->thick));
            // A spacing plate has no material or breakout: both stay blank here and are disabled
            // below.
            if (!spacing) {
                SetDlgItemText(dlg, kPcBreakout + r, unit_format_db_cur(pc.app, p->breakout));
                SendDlgItemMessage(dlg, kPcMaterial + r, CB_SELECTSTRING, WPARAM(-1),
                                   LPARAM(tf_plate_material_name(p->material)));
            }
        }
        for (int base : {kPcId, kPcType, kPcThick})
            pc_enable(dlg, base + r, p != nullptr);
        pc_enable(dlg, kPcMaterial + r, p && !spacing);
        pc_enable(dlg, kPcBreakout + r, p && !spacing);
    }
}

// Takes the visible rows back into the working plates. It must run before the scroll position
// moves, because the same row then stands for another plate.
void pc_collect_rows(HWND dlg)
{
    for (int r = 0; r < kPcRows; ++r) {
        FixturePlate* p = pc_row_plate(r);
        if (!p)
            continue;
        if (p->type != kPcSpacing) {
            char material[32] = "";
            const int sel = int(SendDlgItemMessage(dlg, kPcMaterial + r, CB_GETCURSEL, 0, 0));
            // With nothing selected the plate keeps the material it had.
            if (sel >= 0) {
                SendDlgItemMessage(dlg, kPcMaterial + r, CB_GETLBTEXT, WPARAM(sel), LPARAM(material));
                p->material = tf_plate_material_parse(material);
            }
            p->breakout = unit_parse_to_db_cur(pc.app, pc_text(dlg, kPcBreakout + r).c_str());
        }
        p->thick = unit_parse_to_db_cur(pc.app, pc_text(dlg, kPcThick + r).c_str());
    }
}

// the stack from the control's top edge down, scaled to its height, over
// the left two thirds of its width
void pc_draw_preview(HWND dlg)
{
    HWND ctl = GetDlgItem(dlg, kPcPreview);
    if (!ctl)
        return;
    RECT r{};
    GetClientRect(ctl, &r);
    HDC dc = GetDC(ctl);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    const std::int64_t total = tf_plates_total_thick(&pc.plates);
    // An empty stack, or one of zero thickness, leaves the control black and avoids dividing by
    // zero.
    if (total > 0) {
        const int height = r.bottom - r.top;
        const int right = r.left + (r.right - r.left) * 2 / 3;
        int y = r.top;
        for (auto* p = static_cast<FixturePlate*>(pc.plates.first); p; p = p->next) {
            // Multiplied in 64 bits before the division. Plates of 100, 50 and 100 in a control
            // 200 high get 80, 40 and 80 pixels. Fractions are dropped, so a thin strip at the
            // bottom may stay black.
            const int h = int(std::int64_t(p->thick) * height / total);
            COLORREF colour = 0;
            bool fill = true;
            switch (p->type) {
            case 1: colour = RGB(0, 255, 0); break;
            case 2: colour = RGB(255, 0, 0); break;
            case 3: colour = RGB(255, 255, 0); break;
            // Other types, Spacing among them, are not painted and show as a black gap.
            default: fill = false; break;
            }
            if (fill) {
                RECT band{r.left, y, right, y + h};
                HBRUSH brush = CreateSolidBrush(colour);
                FillRect(dc, &band, brush);
                // A brush is made for each painted band and must be released again, or repeated
                // redraws would use up GDI handles.
                DeleteObject(brush);
            }
            y += h;
        }
    }
    ReleaseDC(ctl, dc);
}

// Called after the position has changed. The WM_VSCROLL case has collected the edits by then, so
// the rows can be refilled.
void pc_scrolled(HWND dlg, void*, int, int, int)
{
    pc_show_rows(dlg);
    pc_draw_preview(dlg);
}

void pc_error(const char* text) { ui_message_box_style(nullptr, text, "Error", MB_OK); }

void pc_set_dim(HWND dlg, int id, std::int32_t value)
{
    SetDlgItemText(dlg, id, unit_format_db(value, pc_dim_unit(), pc.app->settings->resolution));
}

void pc_init(HWND dlg)
{
    ui_window_center(dlg);
    SetWindowText(dlg, pc.title);
    char label[128];
    std::snprintf(label, sizeof label, "%s (%s)", "Fixture Dimensions", unit_name(pc_dim_unit()));
    SetDlgItemText(dlg, kPcLabelDims, label);
    pc_set_dim(dlg, kPcWidth, pc.width);
    pc_set_dim(dlg, kPcHeight, pc.height);
    std::snprintf(label, sizeof label, "%s (%s)", "Fixture Grid Spacings", unit_name_cur(pc.app));
    SetDlgItemText(dlg, kPcLabelGrid, label);
    SetDlgItemText(dlg, kPcSpacingX, unit_format_db_cur(pc.app, pc.grid->spacing_x));
    SetDlgItemText(dlg, kPcSpacingY, unit_format_db_cur(pc.app, pc.grid->spacing_y));
    CheckDlgButton(dlg, kPcDouble, pc.grid->double_density ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(dlg, kPcUnit, unit_name_cur(pc.app));
    char count[16];
    // The field counts pairs of plates: a stack of 8 shows as 4.
    std::snprintf(count, sizeof count, "%d", tf_plate_count(&pc.plates) / 2);
    SetDlgItemText(dlg, kPcCount, count);
    // The count can be typed only for a fixture without plates. Otherwise the stack has to be
    // cleared first, and pc_clear then enables the field.
    pc_enable(dlg, kPcCount, pc.fixture->plates.first == nullptr);
    // The lists must be filled before pc_show_rows, which picks the material by its text.
    for (int r = 0; r < kPcRows; ++r)
        for (const char* m : {"Lexan", "Mylar"})
            SendDlgItemMessage(dlg, kPcMaterial + r, CB_ADDSTRING, 0, LPARAM(m));
    // Registered ahead of pc_show_rows, which reads the scroll position to find the plates.
    ui_scroll_register(&pc.scroll, dlg, kPcScroll, 2, 0, kPcRows, tf_plate_count(&pc.plates), nullptr, pc_scrolled);
    pc_show_rows(dlg);
}

// Replaces the working stack with new default plates, two for each one counted, so 4 gives 8. This
// happens whenever the field loses focus with a valid number, even the same one, and earlier plate
// edits are then lost.
void pc_count_left(HWND dlg)
{
    char* end = nullptr;
    const std::string text = pc_text(dlg, kPcCount);
    const long n = std::strtol(text.c_str(), &end, 10);
    // Accepts a whole number from 1 to 16. Trailing characters, as in "4x", are refused; the field
    // then shows 0 and the plates stay as they were.
    if (text.empty() || *end || n < 1 || n > 16) {
        SetDlgItemText(dlg, kPcCount, "0");
        return;
    }
    // Noted before the clear, because the scroll range is adjusted by the difference: from 4
    // plates to 6 it grows by 2.
    const int before = tf_plate_count(&pc.plates);
    tf_plates_clear(&pc.plates);
    for (int k = 0; k < 2 * n; ++k)
        tf_plate_append(&pc.plates, tf_plate_new());
    // Types and thicknesses are given out over the finished stack, so this comes after the
    // appends.
    tf_plates_assign_types(&pc.plates);
    tf_plates_default_thick(&pc.plates);
    const int after = int(2 * n);
    if (after > before)
        ui_scroll_grow(&pc.scroll, kPcScroll, after - before);
    else
        ui_scroll_shrink(&pc.scroll, kPcScroll, before - after);
    ui_scroll_set_pos(&pc.scroll, kPcScroll, 0);
    pc_show_rows(dlg);
    pc_draw_preview(dlg);
}

// width or height in the dimension unit; refused: the remembered value back
void pc_dim_left(HWND dlg, int id)
{
    const std::int32_t v = unit_parse_to_db(pc_text(dlg, id).c_str(), pc_dim_unit());
    // A valid entry is not stored here; pc_ok parses the field again.
    if (v >= 1 && v <= kPcMaxSize)
        return;
    pc_error(id == kPcWidth ? "Invalid input for test fixture width" : "Invalid input for test fixture height");
    pc_set_dim(dlg, id, id == kPcWidth ? pc.width : pc.height);
    SetFocus(GetDlgItem(dlg, id));
}

void pc_spacing_left(HWND dlg, int id)
{
    const std::int32_t v = unit_parse_to_db_cur(pc.app, pc_text(dlg, id).c_str());
    if (v >= kPcMinSpacing && v <= kPcMaxSpacing)
        return;
    pc_error(id == kPcSpacingX ? "Invalid input for grid spacing on x" : "Invalid input for grid spacing on y");
    // The value put back is the one from the working grid, which no edit changes while the dialog
    // is open.
    SetDlgItemText(dlg, id, unit_format_db_cur(pc.app, id == kPcSpacingX ? pc.grid->spacing_x : pc.grid->spacing_y));
}

// A refused thickness puts the plate's own value back into the field, so
// that collecting the rows later does not take the refused text.
void pc_thick_left(HWND dlg, int row)
{
    FixturePlate* p = pc_row_plate(row);
    if (!p)
        return;
    const std::int32_t v = unit_parse_to_db_cur(pc.app, pc_text(dlg, kPcThick + row).c_str());
    if (v >= 1) {
        // Stored at once, so that the preview drawn next already shows the new thickness.
        p->thick = v;
        pc_draw_preview(dlg);
        return;
    }
    pc_error("Invalid input for plate thickness");
    SetDlgItemText(dlg, kPcThick + row, unit_format_db_cur(pc.app, p->thick));
    SetFocus(GetDlgItem(dlg, kPcThick + row));
}

void pc_clear(HWND dlg)
{
    if (ui_message_box_style(nullptr, "Do you want all the plate definitions to be cleared.", "Confirm",
                             MB_OKCANCEL) != IDOK)
        return;
    // The scroll range has to shrink while the plates still exist, because the amount is their
    // count.
    ui_scroll_shrink(&pc.scroll, kPcScroll, tf_plate_count(&pc.plates));
    tf_plates_clear(&pc.plates);
    pc_show_rows(dlg);
    pc_draw_preview(dlg);
    // With the stack empty, a new count may be entered.
    pc_enable(dlg, kPcCount, true);
}

// 1 when the dialog's values would rebuild the fixture as it stands
bool pc_unchanged(std::int32_t width, std::int32_t height, std::int32_t sx, std::int32_t sy, int dbl)
{
    Fixture* f = pc.fixture;
    // Compares against the first grid. A fixture without one counts as changed, so OK will build
    // it.
    auto* g = static_cast<FixtureGrid*>(f->grids.first);
    if (width != f->width || height != f->height || !g || g->spacing_x != sx || g->spacing_y != sy ||
        (g->double_density != 0) != (dbl != 0))
        return false;
    auto* a = static_cast<FixturePlate*>(f->plates.first);
    auto* b = static_cast<FixturePlate*>(pc.plates.first);
    // Walks both stacks in step, and they must also end together. Plate ids are not compared.
    for (; a && b; a = a->next, b = b->next)
        if (a->type != b->type || a->thick != b->thick || a->breakout != b->breakout || a->material != b->material)
            return false;
    return !a && !b;
}

// Reads the controls, leaves early when nothing changed, checks the breakouts, and then empties
// and refills the fixture. The checks have to stay ahead of the first clear, because the pins are
// removed without undo and can't be brought back.
void pc_ok(HWND dlg)
{
    AppState* app = pc.app;
    Fixture* f = pc.fixture;
    const std::int32_t width = unit_parse_to_db(pc_text(dlg, kPcWidth).c_str(), pc_dim_unit());
    const std::int32_t height = unit_parse_to_db(pc_text(dlg, kPcHeight).c_str(), pc_dim_unit());
    const std::int32_t sx = unit_parse_to_db_cur(app, pc_text(dlg, kPcSpacingX).c_str());
    const std::int32_t sy = unit_parse_to_db_cur(app, pc_text(dlg, kPcSpacingY).c_str());
    const int dbl = IsDlgButtonChecked(dlg, kPcDouble) == BST_CHECKED ? 1 : 0;
    // Brings in the last edits of the visible rows, which the comparison and the breakout check
    // below rely on.
    pc_collect_rows(dlg);
    // OK on what the fixture already is keeps its probes, drills and errors
    if (pc_unchanged(width, height, sx, sy, dbl)) {
        EndDialog(dlg, 1);
        return;
    }
    // A breakout equal to the spacing passes; one above either spacing keeps the dialog open with
    // the fixture untouched.
    for (auto* p = static_cast<FixturePlate*>(pc.plates.first); p; p = p->next)
        if (p->breakout > sx || p->breakout > sy) {
            ui_message_box_style(nullptr, "Plate breakout value should not exceed grid size.", "Warning", MB_OK);
            return;
        }
    // From here on the fixture is changed. What was built on the old plates goes first, then the
    // plates themselves.
    tf_grids_clear(&f->grids);
    tf_plate_layers_remove(app, f);
    tf_errors_clear(&f->errors);
    tf_pins_clear(app, &f->probes);
    tf_pins_clear(app, &f->stiffeners);
    tf_plates_clear(&f->plates);
    tf_fixture_set_width(f, width);
    tf_fixture_set_height(f, height);
    FixtureGrid* grid = tf_grid_new();
    tf_grid_set_spacing(grid, sx, sy);
    grid->double_density = dbl;
    tf_grid_append(&f->grids, grid);
    for (auto* p = static_cast<FixturePlate*>(pc.plates.first); p; p = p->next) {
        FixturePlate* copy = tf_plate_new();
        // The plate is copied through its text form, and the id is then replaced by the next one
        // free in the fixture's list. It must be taken before the append, so that the new plate
        // isn't counted.
        tf_plate_parse(copy, tf_plate_text(p));
        copy->id = tf_next_id(&f->plates);
        tf_plate_append(&f->plates, copy);
    }
    tf_fixture_fit_plates(app, f);
    mc_bn_pins_rebuild(app, f->side, 0);
    mc_bn_pins_rebuild(app, f->side, 1);
    // Comes last because it works from the new plates and the new grid entry.
    tf_grids_regenerate(tf_plate_grid(&f->plates), &f->grids);
    EndDialog(dlg, 1);
}

LRESULT pc_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        pc_init(dlg);
        return 1;
    // Edits are collected before the scroll is handled, while the rows still match their plates.
    case WM_VSCROLL:
        pc_collect_rows(dlg);
        return ui_scroll_message(&pc.scroll, dlg, msg, wp, lp);
    case WM_PAINT:
        pc_collect_rows(dlg);
        pc_draw_preview(dlg);
        // Returning 0 leaves the rest of the painting to the dialog manager, which also validates
        // the window.
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        // Fields are checked as they lose focus; the control id selects the check, and for a
        // thickness field the offset from the base gives the row.
        if (code == EN_KILLFOCUS) {
            if (id == kPcCount)
                pc_count_left(dlg);
            else if (id == kPcWidth || id == kPcHeight)
                pc_dim_left(dlg, id);
            else if (id == kPcSpacingX || id == kPcSpacingY)
                pc_spacing_left(dlg, id);
            else if (id >= kPcThick && id < kPcThick + kPcRows)
                pc_thick_left(dlg, id - kPcThick);
            return 1;
        }
        // The dialog's own OK button is kPcOk, not IDOK. Enter, which sends IDOK, therefore moves
        // to the next control instead of closing the dialog.
        if (id == kPcClear)
            pc_clear(dlg);
        else if (id == kPcOk)
            pc_ok(dlg);
        else if (id == kPcCancel)
            EndDialog(dlg, 0);
        else if (id == IDOK)
            ui_dlg_next_ctl(dlg);
        return 1;
    }
    case WM_DESTROY:
        ui_scroll_free_all(&pc.scroll);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

// Runs the dialog on copies of the fixture's plates and grid spacing. Returns 1 when it was closed
// with OK, and 0 on cancel, on a missing fixture or application state, or when the dialog can't be
// created.
int tf_plate_dialog(HWND window, Fixture* fixture, const char* title)
{
    AppState* app = app_state_of_window(window);
    if (!app || !fixture)
        return 0;
    pc.app = app;
    pc.fixture = fixture;
    pc.title = title ? title : "";
    tf_plates_clear(&pc.plates);
    tf_plates_copy(&pc.plates, &fixture->plates);
    pc.grid = tf_grid_new();
    // Without a grid in the fixture the working grid keeps the values from tf_grid_new.
    if (auto* g = static_cast<FixtureGrid*>(fixture->grids.first)) {
        tf_grid_copy_spacing(pc.grid, g);
        pc.grid->double_density = g->double_density;
    }
    pc.width = fixture->width;
    pc.height = fixture->height;
    // Modal: the call returns after the dialog has closed, so the working copies stay valid
    // throughout and can be released right after it.
    const LRESULT result = DialogBoxParam(nullptr, "TFPLATE_CONFIG", window, pc_proc, 0);
    tf_plates_clear(&pc.plates);
    tf_grid_free(pc.grid);
    pc.grid = nullptr;
    return result == 1 ? 1 : 0;
}
