// Library printouts: a whole CAP, part or symbol library printed as a
// catalogue, a header and then one square cell per item, the item drawn by
// the screen drawing code through a view that maps it onto its cell, its
// name below. The cell is one inch in the printer's logical units.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
#include "design/report.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

enum class LibpKind { Cap, Part, Symbol };

struct LibpLibrary {
    LibpKind kind;
    const char* document;
    const char* title;  // "%s": "Project" or "External"
};

const LibpLibrary kLibpCaps = {LibpKind::Cap, "Cap library printout", "Custom Apertures Report [ %s ]"};
const LibpLibrary kLibpParts = {LibpKind::Part, "Part library printout", "Part Footprint Report [ %s ]"};
const LibpLibrary kLibpSymbols = {LibpKind::Symbol, "Symbol library printout", "Symbol Report [ %s ]"};

// What the printout changes of the current editor's view, put back after.
struct LibpViewState {
    EditorView view;
    std::int32_t view_box[4];
    HDC dc;
    COLORREF background;
};

LibpViewState libp_view_save(AppState* app)
{
    LibpViewState s{};
    s.view = app->session->views[app->current_editor];
    std::memcpy(s.view_box, app->session->view_box, sizeof s.view_box);
    s.dc = app->window->dc;
    s.background = app->window->background;
    return s;
}

void libp_view_restore(AppState* app, const LibpViewState& s)
{
    app->session->views[app->current_editor] = s.view;
    std::memcpy(app->session->view_box, s.view_box, sizeof s.view_box);
    app->window->dc = s.dc;
    app->window->background = s.background;
}

// The catalogue's measures in logical units.
struct LibpLayout {
    int unit;       // logical units per inch
    int cell;       // C
    int gap;        // G
    int label;      // L
    int page_w, page_h;
    int line;       // H, of the 12-point font
    int row;        // R = H + G + C
    int pitch;      // P, the column pitch
};

// Pixels per inch when both resolutions are equal; else 1000 units per
// inch in an isotropic mapping, so that cells stay square.
void libp_map(HDC dc, LibpLayout* l)
{
    const int px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
    const int hr = GetDeviceCaps(dc, HORZRES), vr = GetDeviceCaps(dc, VERTRES);
    if (px == py || px <= 0 || py <= 0) {
        SetMapMode(dc, MM_TEXT);
        l->unit = px > 0 ? px : 1;
        l->page_w = hr;
        l->page_h = vr;
    } else {
        SetMapMode(dc, MM_ISOTROPIC);
        l->unit = 1000;
        l->page_w = hr / px * 1000;
        l->page_h = vr / py * 1000;
        SetWindowExtEx(dc, l->page_w, l->page_h, nullptr);
        SetViewportExtEx(dc, hr, vr, nullptr);
    }
    l->cell = l->unit;
    l->gap = l->unit / 10;
    l->label = int(l->unit * 0.02);
}

// Points in logical units: in the isotropic mapping a logical unit is a
// thousandth of an inch, not a device pixel, or the text would shrink with it.
HFONT libp_font(HDC dc, int points, int unit)
{
    TEXTMETRIC current{};
    GetTextMetrics(dc, &current);
    const int height = -(points * unit / 72);
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, current.tmCharSet, 0, 0, 0, 0, "Arial");
}

void libp_text(HDC dc, int x, int y, const char* text)
{
    TextOut(dc, x, y, text, int(std::strlen(text)));
}

// Extents narrower than a mil (a lone pad's point) are shown a tenth of an
// inch wide: the view's scale stays within what the flash images can hold.
constexpr std::int64_t kLibpMinExtent = 12700;
constexpr std::int64_t kLibpPointView = 1270000;

// The view centred on the extents, enlarged by one eighth, fitted into the
// device rectangle (w × h at x, y) at one scale for both axes.
void libp_view_fit(AppState* app, const Box& b, int x, int y, int w, int h)
{
    EditorView& v = app->session->views[app->current_editor];
    std::int64_t bw = std::int64_t(b.maxx) - b.minx, bh = std::int64_t(b.maxy) - b.miny;
    std::int64_t size = std::max(bw, bh);
    size += size / 8;
    if (size < kLibpMinExtent)
        size = kLibpPointView;
    if (size > 1400000000)
        size = 1400000000;
    // the longer side of the rectangle takes proportionally more of the world
    std::int64_t vw = size, vh = size;
    if (w > h && h > 0)
        vw = std::min<std::int64_t>(size * w / h, 2000000000);
    else if (h > w && w > 0)
        vh = std::min<std::int64_t>(size * h / w, 2000000000);
    v.cx = std::int32_t((std::int64_t(b.minx) + b.maxx) / 2);
    v.cy = std::int32_t((std::int64_t(b.miny) + b.maxy) / 2);
    v.width = std::int32_t(vw);
    v.height = std::int32_t(vh);
    v.area_cx = x + w / 2;
    v.area_cy = y + h / 2;
    v.area_w = w;
    v.area_h = h;
    std::int32_t* box = app->session->view_box;
    box[0] = std::int32_t(v.cx - vw / 2);
    box[1] = std::int32_t(v.cy + vh / 2);
    box[2] = std::int32_t(v.cx + vw / 2);
    box[3] = std::int32_t(v.cy - vh / 2);
}

void libp_view_cell(AppState* app, const Box& b, int x, int y, int cell)
{
    libp_view_fit(app, b, x, y, cell, cell);
}

class LibpPrinter {
  public:
    LibpPrinter(AppState* app, const LibpLibrary& library, int slot) : app_(app), library_(library), slot_(slot) {}

    int run()
    {
        saved_ = libp_view_save(app_);
        int height = 0, lines = 0;
        HWND owner = app_->window ? app_->window->main : nullptr;
        dc_ = rpt_print_begin(app_, owner, library_.document, &height, &lines);
        if (!dc_) {
            libp_view_restore(app_, saved_);
            return 0;
        }
        libp_map(dc_, &l_);
        app_->window->dc = dc_;
        app_->window->background = RGB(255, 255, 255);
        big_ = libp_font(dc_, 12, l_.unit);
        small_ = libp_font(dc_, 6, l_.unit);
        pen_ = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        old_font_ = SelectObject(dc_, big_);
        old_pen_ = SelectObject(dc_, pen_);
        old_brush_ = SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        TEXTMETRIC tm{};
        GetTextMetrics(dc_, &tm);
        l_.line = std::max(1, int(tm.tmHeight + tm.tmExternalLeading));
        l_.row = l_.line + l_.gap + l_.cell;
        // a page narrower than a cell and a gap prints one column
        const int columns = std::max(1, l_.page_w / std::max(1, l_.cell + l_.gap));
        l_.pitch = l_.page_w / columns;

        int ok = header() && cells();
        if (ok && !rpt_print_aborted())
            ok = EndPage(dc_) > 0 && EndDoc(dc_) > 0;
        else
            ok = 0;
        // a cancelled or failed job is taken back from the spooler
        if (!ok)
            AbortDoc(dc_);
        SelectObject(dc_, old_font_);
        SelectObject(dc_, old_pen_);
        SelectObject(dc_, old_brush_);
        DeleteObject(big_);
        DeleteObject(small_);
        DeleteObject(pen_);
        rpt_print_end(app_, dc_);
        libp_view_restore(app_, saved_);
        return ok;
    }

  private:
    void title(int at)
    {
        char text[96];
        std::snprintf(text, sizeof text, library_.title, slot_ == 0 ? "Project" : "External");
        libp_text(dc_, 0, at, text);
    }

    int header()
    {
        const int editor = slot_ == 0 ? kEditorCam : app_->current_editor;
        char text[kPathSize + 64];
        char date[32];
        std::snprintf(text, sizeof text, "Project file name%c: %s", '\t', app_->file_names[editor]);
        libp_text(dc_, 0, 0, text);
        std::snprintf(text, sizeof text, "Date%c%c: %s", '\t', '\t', rpt_date_text(date));
        libp_text(dc_, 0, l_.line, text);
        title(2 * l_.line);
        y_ = 2 * l_.line + 2 * l_.line + l_.gap;
        return 1;
    }

    // the next cell's place; a new row or page when it would not fit (a
    // row's first cell stays, so a page narrower than a cell prints one
    // column)
    int place()
    {
        if (x_ > 0 && x_ + l_.cell > l_.page_w) {
            x_ = 0;
            y_ += l_.row;
        }
        if (y_ + l_.cell > l_.page_h) {
            if (EndPage(dc_) <= 0 || rpt_print_aborted())
                return 0;
            StartPage(dc_);
            SelectObject(dc_, big_);
            title(0);
            SelectObject(dc_, small_);
            y_ = 2 * l_.line + l_.gap;
            x_ = 0;
        }
        return 1;
    }

    int cell(const char* name, const Box& box, void* item)
    {
        if (!place())
            return 0;
        SelectObject(dc_, pen_);
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        Rectangle(dc_, x_, y_, x_ + l_.cell, y_ + l_.cell);
        libp_view_cell(app_, box, x_, y_, l_.cell);
        switch (library_.kind) {
        case LibpKind::Cap: draw_library_cap(app_, static_cast<CapRec*>(item)); break;
        case LibpKind::Part: draw_library_footprint(app_, static_cast<FootprintDef*>(item)); break;
        case LibpKind::Symbol: draw_library_symbol(app_, static_cast<SymbolDef*>(item)); break;
        }
        SelectObject(dc_, small_);
        libp_text(dc_, x_, y_ + l_.cell + l_.label, name ? name : "");
        x_ += l_.pitch;
        return 1;
    }

    int cells()
    {
        SelectObject(dc_, small_);
        switch (library_.kind) {
        case LibpKind::Cap:
            for (CapRec* c = cap_first(dsn_cap_list(app_, slot_)); c; c = c->next) {
                Box b{};
                itm_list_extents(&b, app_, 1, c->geometry);
                if (!cell(cap_name(c), b, c))
                    return 0;
            }
            return 1;
        case LibpKind::Part:
            for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app_, slot_)); fp; fp = lib_fp_next(fp)) {
                Box b{};
                lib_fp_box(&b, fp);
                if (!cell(fp->name, b, fp))
                    return 0;
            }
            return 1;
        case LibpKind::Symbol: {
            SymbolListHead* list = dsn_symbol_list(app_, 0);
            for (auto* s = static_cast<SymbolDef*>(list ? list->first : nullptr); s; s = sym_next(s)) {
                Box b{};
                sym_items_box(s, &b);
                if (!cell(sym_name(s), b, s))
                    return 0;
            }
            return 1;
        }
        }
        return 1;
    }

    AppState* app_;
    const LibpLibrary& library_;
    int slot_;
    LibpViewState saved_{};
    LibpLayout l_{};
    HDC dc_ = nullptr;
    HFONT big_ = nullptr, small_ = nullptr;
    HPEN pen_ = nullptr;
    HGDIOBJ old_font_ = nullptr, old_pen_ = nullptr, old_brush_ = nullptr;
    int x_ = 0, y_ = 0;
};

int libp_slot(int slot) { return slot == 1 ? 1 : 0; }

}  // namespace

int mc_print_allcaps(AppState* app, int slot) { return LibpPrinter(app, kLibpCaps, libp_slot(slot)).run(); }

int mc_print_allparts(AppState* app, int slot) { return LibpPrinter(app, kLibpParts, libp_slot(slot)).run(); }

int mc_print_allsymbols(AppState* app) { return LibpPrinter(app, kLibpSymbols, 0).run(); }

// Print All in the Cap, Part and Symbol editors: the matching macro command
// with the editor's current slot; nothing in the other editors.
int cmd_library_print_all(AppState* app)
{
    switch (app->current_editor) {
    case kEditorCap:
        ui_status_message(app, "PRINT: Caps...");
        cmd_macro_post(app, 10603, libp_slot(cap_current_library()), 0, 0, 0, 0, "");
        break;
    case kEditorPart:
        ui_status_message(app, "PRINT: Parts...");
        cmd_macro_post(app, 10604, libp_slot(app->part_library_slot), 0, 0, 0, 0, "");
        break;
    case kEditorSymbol:
        ui_status_message(app, "PRINT: Symbols...");
        cmd_macro_post(app, 11178, 0, 0, 0, 0, 0, "");
        break;
    default:
        break;
    }
    if (app->command)
        app->command->done = 1;
    return 1;
}

int lib_item_preview(AppState* app, HDC dc, const RECT& area, int kind, void* item)
{
    if (!app || !app->window || !app->session || !dc)
        return 0;
    FillRect(dc, &area, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!item)
        return 1;
    Box b{};
    if (kind == 1)
        itm_list_extents(&b, app, 1, static_cast<CapRec*>(item)->geometry);
    else if (kind == 2)
        lib_fp_box(&b, static_cast<FootprintDef*>(item));
    else
        sym_items_box(static_cast<SymbolDef*>(item), &b);
    const LibpViewState saved = libp_view_save(app);
    app->window->dc = dc;
    app->window->background = RGB(0, 0, 0);
    libp_view_fit(app, b, area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (kind == 1)
        draw_library_cap(app, static_cast<CapRec*>(item));
    else if (kind == 2)
        draw_library_footprint(app, static_cast<FootprintDef*>(item));
    else
        draw_library_symbol(app, static_cast<SymbolDef*>(item));
    libp_view_restore(app, saved);
    return 1;
}
