// Printing the print job list: the printer page in square units, the
// spooling document with its cancel window, the page header, the placing of
// each entry (aligned frame, fit, centre) into a PrintJob for the job
// drawing, and plots split into overlapping pages with their marks.
#include "display/print/prn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/printer.h"
#include "model/model.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// A print command prepares a PjCommand, opens a page and then a document on it, turns selected
// plot entries into PrintJobs, ends the document, closes the page and frees the plot list. Lengths
// are held in database units and cross to pixels through prn_px_to_db and prn_db_to_px. Filling a
// job may write scale, offsets and frame size back into its entry, so the order of steps within a
// command matters. Plots over several pages also share one tile table, which must be built before
// a tile is drawn and freed at the end of the command.
constexpr double kPjUnitsPerInch = 12700000.0;
// The reciprocal of 12,700,000, so one unit is 25.4 mm / 12,700,000, or 2 nanometres. The two
// constants must be changed together or the two conversions stop agreeing.
constexpr double kPjInchPerUnit = 7.874015748031496e-8;

// The table is malloc-family memory owned here; columns times rows is the bound prn_tile checks an
// index against.
struct PjTiles {
    PrintTile* table = nullptr;
    std::size_t bytes = 0;
    int columns = 0, rows = 0;
};
PjTiles g_pj_tiles;

// Null when the list has no such id, which the callers test before they touch the entry.
PlotEntry* pj_entry(std::int32_t id)
{
    return plot_find(plot_job_list(), id);
}

// The box is inside out, each minimum at the top of the range and each maximum at the bottom, so
// the first real extent merged into it replaces all four sides.
void pj_box_empty(Box* b)
{
    b->minx = 0x7FFFFFFF;
    b->maxy = -0x7FFFFFFF;
    b->maxx = -0x7FFFFFFF;
    b->miny = 0x7FFFFFFF;
}

// With no app or no such layer the answer is 0 and the box stays as the caller set it, so callers
// empty it first.
int pj_layer_extents(AppState* app, std::int32_t number, Box* box)
{
    LayerRec* layer = app ? lyr_find_existing(app->current_list, number) : nullptr;
    return layer ? sel_layer_extents(app, layer, box) : 0;
}

int pj_all_layers_extents(AppState* app, Box* box)
{
    pj_box_empty(box);
    int any = 0;
    // The results are joined with |= so that the walk goes on after the first layer with content;
    // stopping there would leave the box too small.
    for (LayerRec* l = app ? lyr_first(app->current_list) : nullptr; l; l = lyr_next(l))
        any |= sel_layer_extents(app, l, box);
    return any;
}

const char* pj_entry_name(AppState* app, std::int32_t id)
{
    // Negative ids stand for composites, stored as -1 minus the number: id -1 is composite 0 and
    // id -3 is composite 2. Zero and above are layer numbers.
    if (id < 0) {
        for (Composite* c = comp_first(app); c; c = comp_next(c))
            if (comp_number(c) == -1 - id)
                return comp_name(c);
        return "";
    }
    LayerRec* layer = app ? lyr_find_existing(app->current_list, id) : nullptr;
    return layer ? lyr_name(layer) : "";
}

void pj_date_text(char* out, int size)
{
    std::time_t now = std::time(nullptr);
    char buf[64] = {};
    // ctime ends its text with a newline, which would show up in the header, so the last character
    // is cut off. A null result becomes an empty text, and the length test then keeps the cut from
    // writing before the buffer.
    const char* text = std::ctime(&now);
    str_copy_n(buf, text ? text : "", sizeof buf);
    const std::size_t n = std::strlen(buf);
    if (n > 0)
        buf[n - 1] = 0;
    str_copy_n(out, buf, size);
}

// The documents of one command: named by the header text with the
// command's title in place of the date.
void pj_doc_name(AppState* app, const char* title, char* out, int size)
{
    prn_header_text(app, title, out, size);
}

// The print commands that make one document per page when the port is a
// file; otherwise one document.
struct PjCommand {
    PrintPage page{};
    int fill = 1;
    char name[300] = {};
};

// Runs once per command, ahead of the prn_all_black calls in prn_job_fill. The name is kept in the
// command because several documents may be started under it.
void pj_begin(AppState* app, const char* fill, const char* title, PjCommand* c)
{
    prn_all_black_load();
    pj_doc_name(app, title, c->name, sizeof c->name);
    c->fill = prn_fill_mode(fill);
}

void pj_page_close(PrintPage* page)
{
    if (page->dc)
        plat::DeleteDC(page->dc);
    // Clearing the handle makes a second close do nothing and lets the same PrintPage be opened
    // again for the next document.
    page->dc = nullptr;
}

// A document whose pages could not be written: said once per document, and
// a batch run has failed. A stop asked for by the person is no failure.
int g_pj_failed = 0;

void pj_print_failed(AppState* app, int result)
{
    // Spooler calls answer above zero on success. The two abort codes mean a cancelled job, and
    // the flag, cleared in prn_doc_start, holds back a second message for the same document.
    if (result > 0 || result == plat::SP_APPABORT || result == plat::SP_USERABORT || g_pj_failed)
        return;
    g_pj_failed = 1;
    ui_message_box_style(app, "The printer could not write the pages of this document.", "Print",
                         plat::MB_OK | plat::MB_ICONHAND);
}

// prn_doc_start has already started page one, so the first call only clears the flag. Three pages
// thus give two EndPage and StartPage pairs here, and prn_doc_end ends the third page.
void pj_next_page(plat::HDC dc, bool* first)
{
    if (!*first) {
        pj_print_failed(app_state_current(), plat::EndPage(dc));
        plat::StartPage(dc);
    }
    *first = false;
}

}  // namespace

// Truncates toward zero: 300 pixels at 600 dpi are half an inch, 6,350,000 units. The 32-bit
// result holds about 169 inches. A null page or one without a resolution gives 0.
std::int32_t prn_px_to_db(const PrintPage* page, double px)
{
    if (!page || page->dpi <= 0)
        return 0;
    return std::int32_t(std::trunc(px * kPjUnitsPerInch / page->dpi));
}

// Also truncates, so 6,000,000 units at 600 dpi, 283.46 pixels, give 283. Because both directions
// drop the fraction, a length taken to units and back can come out one pixel short.
std::int32_t prn_db_to_px(const PrintPage* page, double db)
{
    return page ? std::int32_t(std::trunc(page->dpi * db * kPjInchPerUnit)) : 0;
}

// Case is ignored, and null or any other text falls to mode 1.
int prn_fill_mode(const char* text)
{
    if (text && !strcasecmp(text, "centerline"))
        return 0;
    if (text && !strcasecmp(text, "outline"))
        return 2;
    return 1;
}

// Gives a printer with unequal resolutions a logical unit of equal size both ways, based on the
// coarser axis. At 600 by 300 dpi and 4800 by 3300 pixels, the window is 2400 by 3300 units over
// the full viewport, so a unit is 1/300 inch on each axis. Returns that resolution, or 0 with the
// mapping untouched.
int prn_dc_square_units(plat::HDC dc)
{
    const int lx = plat::GetDeviceCaps(dc, plat::LOGPIXELSX), ly = plat::GetDeviceCaps(dc, plat::LOGPIXELSY);
    const int m = lx < ly ? lx : ly;
    if (m <= 0)
        return 0;
    const int hr = plat::GetDeviceCaps(dc, plat::HORZRES), vr = plat::GetDeviceCaps(dc, plat::VERTRES);
    // The mode has to be set before the extents, since Windows ignores extent calls in fixed modes
    // such as MM_TEXT.
    plat::SetMapMode(dc, plat::MM_ANISOTROPIC);
    plat::SetWindowExtEx(dc, int(long(hr) * m / lx), int(long(vr) * m / ly), nullptr);
    plat::SetViewportExtEx(dc, hr, vr, nullptr);
    return m;
}

// On 1 the caller owns the device context and must hand it to pj_page_close; on 0 there is none to
// close. The page is wiped without looking at it, so a context still open in it would be lost.
int prn_page_open(PrintPage* page)
{
    std::memset(page, 0, sizeof *page);
    page->dc = prn_create_dc();
    if (!page->dc)
        return 0;
    const int lx = plat::GetDeviceCaps(page->dc, plat::LOGPIXELSX);
    if (lx == plat::GetDeviceCaps(page->dc, plat::LOGPIXELSY)) {
        page->dpi = lx;
        page->width_px = plat::GetDeviceCaps(page->dc, plat::HORZRES);
        page->height_px = plat::GetDeviceCaps(page->dc, plat::VERTRES);
    } else {
        page->dpi = prn_dc_square_units(page->dc);
        // In this branch width_px and height_px are logical units, not device pixels. They then
        // match the dpi stored above, which the conversions rely on.
        plat::POINT p{plat::GetDeviceCaps(page->dc, plat::HORZRES), plat::GetDeviceCaps(page->dc, plat::VERTRES)};
        plat::DPtoLP(page->dc, &p, 1);
        page->width_px = p.x;
        page->height_px = p.y;
    }
    return 1;
}

// On 1 the document and its first page are open, and the caller must finish with prn_doc_end. On 0
// no cancel window is left up, and only the page remains to be closed.
int prn_doc_start(AppState* app, plat::HDC dc, const char* name)
{
    if (!print_abort_open(app, dc, name))
        return 0;
    plat::DOCINFO doc;
    doc.cbSize = 20;
    doc.lpszDocName = name;
    // Reset before StartDoc, so that a failed start of this document is reported even if an
    // earlier document had already failed.
    g_pj_failed = 0;
    const int started = plat::StartDoc(dc, &doc);
    if (started <= 0) {
        print_abort_close(app, 1);
        pj_print_failed(app, started);
        return 0;
    }
    print_abort_spooling(app);
    plat::StartPage(dc);
    return 1;
}

void prn_doc_end(AppState* app, plat::HDC dc)
{
    print_set_progress("");
    print_set_status("Cancel Spooling");
    // The page must end before the document does. EndDoc is called even when EndPage failed, so
    // the job is closed in either case.
    const int ended = plat::EndPage(dc);
    const int done = plat::EndDoc(dc);
    pj_print_failed(app, ended);
    // After a cancelled EndPage the flag is still clear, so an EndDoc error that merely follows
    // from the cancel would be reported without this test.
    if (ended > 0)
        pj_print_failed(app, done);
    print_abort_close(app, 0);
}

void prn_progress_layer(const char* name)
{
    char text[64];
    // The prefix takes 16 of the 63 usable characters, so a name longer than 47 is cut.
    std::snprintf(text, sizeof text, "Plotting Layer: %s", name ? name : "");
    print_set_progress(text);
}

int prn_abort_requested()
{
    return print_abort_requested();
}

char* prn_header_text(AppState* app, const char* middle, char* out, int size)
{
    char editor[96] = {}, file[kPathSize] = {};
    ui_title_editor_name(app, editor);
    // The mask keeps the editor index within 0 to 7.
    const char* design = app ? app->file_names[app->current_editor & 7] : "";
    if (design && *design)
        path_name_ext(design, file);
    else
        str_copy_n(file, "(Untitled)", sizeof file);
    const char* version = app && app->settings ? app->settings->version_text : "";
    std::snprintf(out, std::size_t(size), "%s V %s : %s - %s", editor, version, middle ? middle : "", file);
    return out;
}

// Paints a white strip across the top of the page and writes the line on it. It has to come after
// the artwork, which would otherwise be drawn over the strip.
void prn_header_print(AppState* app, plat::HDC dc, const char* text, std::int32_t id, int per_layer)
{
    if (!prn_header() || !dc)
        return;
    char line[400];
    if (per_layer)
        std::snprintf(line, sizeof line, "%s : %s", text, pj_entry_name(app, id));
    else
        str_copy_n(line, text, sizeof line);
    plat::POINT origin{};
    plat::SetViewportOrgEx(dc, 0, 0, &origin);
    // Strip and text are measured in device pixels, so the scaled mapping of a printer with
    // unequal resolutions must be off while they are drawn.
    const int old_map = plat::SetMapMode(dc, plat::MM_TEXT);
    plat::TEXTMETRIC tm;
    plat::GetTextMetrics(dc, &tm);
    const int band = tm.tmHeight + tm.tmExternalLeading;
    // Without a pen the rectangle has no border, and with R2_COPYPEN the white replaces what lies
    // below, whatever raster mode the drawing left set.
    plat::HGDIOBJ old_pen = plat::SelectObject(dc, plat::GetStockObject(plat::NULL_PEN));
    plat::HGDIOBJ old_brush = plat::SelectObject(dc, plat::GetStockObject(plat::WHITE_BRUSH));
    const int old_rop = plat::SetROP2(dc, plat::R2_COPYPEN);
    plat::Rectangle(dc, 0, 0, plat::GetDeviceCaps(dc, plat::HORZRES), band);
    plat::SetROP2(dc, old_rop);
    plat::SelectObject(dc, old_pen);
    plat::SelectObject(dc, old_brush);
    plat::TextOut(dc, tm.tmAveCharWidth, 0, line, int(std::strlen(line)));
    plat::SetMapMode(dc, old_map);
    plat::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

void prn_page_header(AppState* app, plat::HDC dc, std::int32_t id, int per_layer)
{
    char date[64], text[400];
    pj_date_text(date, sizeof date);
    prn_header_text(app, date, text, sizeof text);
    prn_header_print(app, dc, text, id, per_layer);
}

void prn_header_scaled(AppState* app, plat::HDC dc, std::int32_t id, int per_layer, double scale)
{
    char date[64], base[400], text[420];
    pj_date_text(date, sizeof date);
    prn_header_text(app, date, base, sizeof base);
    std::snprintf(text, sizeof text, "(%0.2lf:1) %s", scale, base);
    prn_header_print(app, dc, text, id, per_layer);
}

// Joins the unscaled extents of the selected layers into one frame; composites, with ids below
// zero, are left out. When nothing contributes, the answer is 0 and the box is still inside out.
int prn_selected_extents(AppState* app, Box* out)
{
    pj_box_empty(out);
    int any = 0;
    for (PlotEntry* e = plot_job_list()->first; e; e = e->next)
        if (e->selected == kPlotOn && e->id >= 0)
            any |= pj_layer_extents(app, e->id, out);
    return any;
}

// An entry without an unscaled width or height keeps its scale.
void prn_fit_to_page(std::int32_t id, const PrintPage* page)
{
    PlotEntry* e = pj_entry(id);
    if (!e)
        return;
    std::int32_t w = 0, h = 0;
    plot_size(e, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    // The smaller ratio wins so that both sides fit: a plot of 5 by 5 inches on a page of 10 by 8
    // gives 2.0 and 1.6, and the scale becomes 1.6.
    const double sx = double(prn_px_to_db(page, page->width_px)) / w;
    const double sy = double(prn_px_to_db(page, page->height_px)) / h;
    e->scale = sx < sy ? sx : sy;
}

// Right and bottom are built from the converted size, not from a converted far edge, so the pixel
// size does not change with the offset. An unknown id gives an all-zero rectangle.
void prn_entry_page_rect(std::int32_t id, const PrintPage* page, plat::RECT* out)
{
    *out = plat::RECT{};
    PlotEntry* e = pj_entry(id);
    if (!e)
        return;
    std::int32_t w = 0, h = 0;
    plot_scaled_size(e, &w, &h);
    out->left = prn_db_to_px(page, e->offset_x);
    out->top = prn_db_to_px(page, e->offset_y);
    out->right = out->left + prn_db_to_px(page, w);
    out->bottom = out->top + prn_db_to_px(page, h);
}

// Works from the size at the current scale, so a fit must come first. On a page 4800 pixels wide,
// a plot of 3000 gets an offset of 900; one of 5400 gets -300 and hangs over equally on both
// sides.
void prn_centre_on_page(std::int32_t id, const PrintPage* page)
{
    PlotEntry* e = pj_entry(id);
    if (!e)
        return;
    plat::RECT r;
    prn_entry_page_rect(id, page, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    e->offset_x = prn_px_to_db(page, (page->width_px - w) / 2);
    e->offset_y = prn_px_to_db(page, (page->height_px - h) / 2);
}

// Writes to the entry as well as to the job: the aligned frame, the scale and the offsets stay
// changed afterwards. An unknown id leaves the job zeroed, without a device context.
void prn_job_fill(AppState* app, std::int32_t id, const PrintPage* page, PrintJob* job, int fill_mode)
{
    PlotEntry* e = pj_entry(id);
    std::memset(job, 0, sizeof *job);
    if (!e)
        return;
    // The shared frame is stored before fit and centre ask for the entry's size.
    if (e->align == kPlotOn) {
        Box b;
        prn_selected_extents(app, &b);
        e->aligned_width = b.maxx - b.minx;
        e->aligned_height = b.maxy - b.miny;
    }
    // Fitting includes centring, so the centre setting matters only when fit is off.
    if (e->fit == kPlotOn) {
        prn_fit_to_page(id, page);
        prn_centre_on_page(id, page);
    } else if (e->centre == kPlotOn) {
        prn_centre_on_page(id, page);
    }
    job->dc = page->dc;
    // Pixels per database unit, about 0.0000472 at 600 dpi. The entry's own scale travels
    // separately as the zoom.
    job->scale = page->dpi * kPjInchPerUnit;
    job->zoom = e->scale;
    job->origin_x = e->offset_x;
    job->origin_y = e->offset_y;
    job->width_px = page->width_px;
    job->height_px = page->height_px;
    job->draw_colour = prn_pen_colour(e->draw_pen);
    job->flash_colour = prn_pen_colour(e->flash_pen);
    job->fill_mode = fill_mode;
    job->y_up = page->y_up;
    job->rotated = e->rotate == kPlotOn ? 1 : 0;
    job->mirrored = e->mirror == kPlotOn ? 1 : 0;
    job->fixed_colours = prn_all_black();
}

// Expects a job already set up by prn_job_fill and adds the number and the source box.
void prn_draw_entry(AppState* app, std::int32_t id, PrintJob* job)
{
    PlotEntry* e = pj_entry(id);
    if (!e)
        return;
    Box b;
    if (id < 0) {
        job->number = -1 - id;
        pj_all_layers_extents(app, &b);
    } else {
        job->number = id;
        // Aligned layers all take the frame of the whole selection, which keeps them in register
        // with each other; otherwise a layer is framed by its own extents.
        if (e->align == kPlotOn) {
            prn_selected_extents(app, &b);
        } else {
            pj_box_empty(&b);
            pj_layer_extents(app, id, &b);
        }
    }
    // The order is left, top, right, bottom with y upward, so the maximum y comes second.
    job->box[0] = b.minx;
    job->box[1] = b.maxy;
    job->box[2] = b.maxx;
    job->box[3] = b.miny;
    if (id < 0)
        draw_composite_job(app, job);
    else
        draw_layer_job(app, job);
}

void prn_plot_entry(AppState* app, const PrintPage* page, int fill_mode, std::int32_t id)
{
    prn_progress_layer(id < 0 ? "" : pj_entry_name(app, id));
    PrintJob job;
    prn_job_fill(app, id, page, &job, fill_mode);
    prn_draw_entry(app, id, &job);
}

// Takes the largest width and the largest height separately, since the entries share one tile
// grid: 10 by 4 and 6 by 8 inches need 10 by 8.
void prn_tiles_extents(Box* out)
{
    std::int32_t w = 0, h = 0;
    for (PlotEntry* e = plot_job_list()->first; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        std::int32_t a = 0, b = 0;
        plot_scaled_size(e, &a, &b);
        if (a > w)
            w = a;
        if (b > h)
            h = b;
    }
    out->minx = 0;
    out->maxy = h;
    out->maxx = w;
    out->miny = 0;
}

int prn_tiles_count(const PrintPage* page, std::int32_t w, std::int32_t h, int* columns, int* rows)
{
    *columns = *rows = 0;
    if (!page || page->width_px <= 0 || page->height_px <= 0)
        return 0;
    const std::int32_t uw = prn_px_to_db(page, page->width_px - page->dpi / 2);
    const std::int32_t uh = prn_px_to_db(page, page->height_px - page->dpi / 2);
    // A page no larger than the half-inch overlap holds no tile.
    if (uw <= 0 || uh <= 0)
        return 0;
    *columns = w / uw + 1;
    *rows = h / uh + 1;
    return *columns * *rows;
}

// Needs a page, columns and rows that prn_tiles_count has accepted. The previous table is gone
// even when the allocation fails and 0 is returned.
int prn_tiles_table(const PrintPage* page, std::int32_t w, std::int32_t h, int columns, int rows)
{
    prn_tiles_free();
    const std::int32_t uw = prn_px_to_db(page, page->width_px - page->dpi / 2);
    const std::int32_t uh = prn_px_to_db(page, page->height_px - page->dpi / 2);
    const std::int32_t half = prn_px_to_db(page, page->dpi / 2);
    // Centres the plot on the joined sheets, which span all the steps plus one overlap. Two
    // columns of 7.5 inches cover 15.5, so a 10-inch plot starts 2.75 inches in. The product is
    // formed in double because it can exceed 32 bits.
    const std::int32_t x0 = std::int32_t((double(uw) * columns - w + half) / 2);
    const std::int32_t y0 = std::int32_t((double(uh) * rows - h + half) / 2);
    const std::size_t n = std::size_t(columns) * std::size_t(rows);
    auto* table = static_cast<PrintTile*>(std::calloc(n, sizeof(PrintTile)));
    if (!table)
        return 0;
    for (std::size_t i = 0; i < n; ++i) {
        PrintTile& t = table[i];
        // Tiles run row by row: with three columns, index 5 is column 2 of row 1.
        t.column = int(i % std::size_t(columns));
        t.row = int(i / std::size_t(columns));
        // Each column shifts the plot back by one step, so in that example the second page draws
        // it from -4.75 inches.
        t.x_offset = x0 - t.column * uw;
        t.y_offset = y0 - t.row * uh;
        t.neighbours = (t.column > 0 ? kTileLeft : 0) | (t.row > 0 ? kTileAbove : 0) |
                       (t.column < columns - 1 ? kTileRight : 0) | (t.row < rows - 1 ? kTileBelow : 0);
    }
    g_pj_tiles.table = table;
    g_pj_tiles.bytes = n * sizeof(PrintTile);
    g_pj_tiles.columns = columns;
    g_pj_tiles.rows = rows;
    return 1;
}

// Returns the number of pages, or 0 when the page cannot be tiled or memory runs out; callers
// looping up to the count then draw nothing.
int prn_tiles_make(const PrintPage* page)
{
    Box b;
    prn_tiles_extents(&b);
    int columns = 0, rows = 0;
    const int count = prn_tiles_count(page, b.maxx, b.maxy, &columns, &rows);
    if (count >= 1 && !prn_tiles_table(page, b.maxx, b.maxy, columns, rows))
        return 0;
    return count;
}

// The pointer is good only until the table is rebuilt or freed.
const PrintTile* prn_tile(int index)
{
    const int n = g_pj_tiles.columns * g_pj_tiles.rows;
    return g_pj_tiles.table && index >= 0 && index < n ? &g_pj_tiles.table[index] : nullptr;
}

void prn_tiles_free()
{
    std::free(g_pj_tiles.table);
    // Resetting the counts along with the pointer makes prn_tile answer null until a new table is
    // made.
    g_pj_tiles = PjTiles{};
}

void prn_tile_marks(const PrintPage* page, int index)
{
    const PrintTile* t = prn_tile(index);
    if (!t || !page->dc)
        return;
    // A quarter inch is the middle of the overlap, so marks on adjoining pages fall on the same
    // spot of the plot. At 600 dpi and 4800 pixels, the right mark is at 4650; the next page
    // starts at 4500 and has its left mark at 150.
    const int q = page->dpi / 4;
    plat::HPEN pen = plat::CreatePen(plat::PS_DOT, 1, 0x000000);
    plat::HGDIOBJ old = plat::SelectObject(page->dc, plat::ToObj(pen));
    // With a black pen this mode inverts what is already there, so the marks show on dark artwork
    // as well as on blank paper.
    const int old_rop = plat::SetROP2(page->dc, plat::R2_MERGEPENNOT);
    auto line = [&](int x1, int y1, int x2, int y2) {
        plat::MoveToEx(page->dc, x1, y1, nullptr);
        plat::LineTo(page->dc, x2, y2);
    };
    if (t->neighbours & kTileLeft)
        line(q, 0, q, page->height_px);
    if (t->neighbours & kTileAbove)
        line(0, q, page->width_px, q);
    if (t->neighbours & kTileRight)
        line(page->width_px - q, 0, page->width_px - q, page->height_px);
    if (t->neighbours & kTileBelow)
        line(0, page->height_px - q, page->width_px, page->height_px - q);
    plat::SetROP2(page->dc, old_rop);
    // The pen must be out of the device context before it is deleted.
    plat::SelectObject(page->dc, old);
    plat::DeleteObject(plat::ToObj(pen));
}

void prn_plot_tile(AppState* app, const PrintPage* page, int fill_mode, int index, std::int32_t id)
{
    PlotEntry* e = pj_entry(id);
    const PrintTile* t = prn_tile(index);
    if (!e || !t)
        return;
    // Fit or centre would make prn_job_fill overwrite the tile's offsets, so both are switched
    // off, while align gives every layer the same frame. These settings stay in the entry.
    e->centre = kPlotOff;
    e->rotate = kPlotOff;
    e->fit = kPlotOff;
    e->align = kPlotOn;
    e->offset_x = t->x_offset;
    e->offset_y = t->y_offset;
    prn_plot_entry(app, page, fill_mode, id);
}

int prn_tiled(AppState* app, const char* fill)
{
    PjCommand c;
    pj_begin(app, fill, "Plot Tiled", &c);
    PlotList* list = plot_job_list();
    if (prn_page_open(&c.page)) {
        if (prn_doc_start(app, c.page.dc, c.name)) {
            // The layout needs the open page for its size, and must run before the loop uses the
            // entries.
            plot_tile_layout(list, prn_px_to_db(&c.page, c.page.width_px), prn_px_to_db(&c.page, c.page.height_px));
            for (PlotEntry* e = list->first; e; e = e->next) {
                if (e->selected != kPlotOn)
                    continue;
                prn_progress_layer(e->id < 0 ? "" : pj_entry_name(app, e->id));
                // Left on, either setting would move the entry away from the place the layout gave
                // it.
                e->fit = e->centre = kPlotOff;
                PrintJob job;
                prn_job_fill(app, e->id, &c.page, &job, c.fill);
                prn_draw_entry(app, e->id, &job);
            }
            prn_page_header(app, c.page.dc, -1, 0);
            prn_doc_end(app, c.page.dc);
        }
        pj_page_close(&c.page);
    }
    // The list is used up whether or not anything was printed, and the command still answers 1.
    plot_list_free(list);
    return 1;
}

int prn_plot_separate(AppState* app, const char* fill)
{
    PjCommand c;
    pj_begin(app, fill, "Plot Separate Sheet", &c);
    PlotList* list = plot_job_list();
    if (prn_port_is_file()) {
        for (PlotEntry* e = list->first; e; e = e->next) {
            // The selection is tested first, so no page is opened for an entry that is skipped.
            if (e->selected != kPlotOn || !prn_page_open(&c.page))
                continue;
            if (!prn_doc_start(app, c.page.dc, c.name)) {
                pj_page_close(&c.page);
                break;
            }
            prn_plot_entry(app, &c.page, c.fill, e->id);
            prn_page_header(app, c.page.dc, e->id, 1);
            prn_doc_end(app, c.page.dc);
            pj_page_close(&c.page);
            // Asked only once the document and page are closed, so leaving the loop holds nothing
            // open.
            if (prn_abort_requested())
                break;
        }
    } else if (prn_page_open(&c.page)) {
        if (prn_doc_start(app, c.page.dc, c.name)) {
            bool first = true;
            for (PlotEntry* e = list->first; e; e = e->next) {
                if (e->selected != kPlotOn)
                    continue;
                pj_next_page(c.page.dc, &first);
                prn_plot_entry(app, &c.page, c.fill, e->id);
                prn_page_header(app, c.page.dc, e->id, 1);
            }
            prn_doc_end(app, c.page.dc);
        }
        pj_page_close(&c.page);
    }
    plot_list_free(list);
    return 1;
}

int prn_plot_same(AppState* app, const char* fill)
{
    PjCommand c;
    pj_begin(app, fill, "Plot Same Sheet", &c);
    PlotList* list = plot_job_list();
    if (prn_page_open(&c.page)) {
        if (prn_doc_start(app, c.page.dc, c.name)) {
            // The entries are drawn over one another on a single page, and the one header follows
            // the last of them.
            for (PlotEntry* e = list->first; e; e = e->next)
                if (e->selected == kPlotOn)
                    prn_plot_entry(app, &c.page, c.fill, e->id);
            prn_page_header(app, c.page.dc, -1, 0);
            prn_doc_end(app, c.page.dc);
        }
        pj_page_close(&c.page);
    }
    plot_list_free(list);
    return 1;
}

// Each selected entry on pages of its own (`same` 0), or all of them on
// each page (`same` 1), the plot split into tiles.
static int prn_plot_multi(AppState* app, const char* fill, const char* title, int same)
{
    PjCommand c;
    pj_begin(app, fill, title, &c);
    PlotList* list = plot_job_list();
    auto entries_of_page = [&](PlotEntry* only, int t) {
        for (PlotEntry* e = list->first; e; e = e->next)
            if (e->selected == kPlotOn && (!only || e == only))
                prn_plot_tile(app, &c.page, c.fill, t, e->id);
        // Only the first tile of a plot carries the header.
        if (t == 0)
            prn_page_header(app, c.page.dc, -1, 0);
        // Drawn last, since the marks invert the finished artwork.
        prn_tile_marks(&c.page, t);
    };
    if (prn_port_is_file()) {
        int pages = 0;
        if (prn_page_open(&c.page)) {
            // This page is opened only to measure the paper for the table; on a file port each
            // tile then opens a page and document of its own.
            pages = prn_tiles_make(&c.page);
            pj_page_close(&c.page);
        }
        bool stop = false;
        // For the same-sheet case e stays null, which entries_of_page reads as all selected
        // entries, and the break at the end of the body limits the loop to one pass.
        for (PlotEntry* e = same ? nullptr : list->first; !stop && (same || e); e = same ? nullptr : e->next) {
            if (!same && e->selected != kPlotOn)
                continue;
            for (int t = 0; t < pages && !stop; ++t) {
                if (!prn_page_open(&c.page)) {
                    if (!same)
                        stop = true;
                    continue;
                }
                if (prn_doc_start(app, c.page.dc, c.name)) {
                    entries_of_page(e, t);
                    prn_doc_end(app, c.page.dc);
                } else if (same) {
                    stop = true;
                }
                pj_page_close(&c.page);
                // Once set, stop ends both the tile loop and the entry loop.
                stop = stop || prn_abort_requested();
            }
            if (same)
                break;
        }
    } else if (prn_page_open(&c.page)) {
        if (prn_doc_start(app, c.page.dc, c.name)) {
            const int pages = prn_tiles_make(&c.page);
            bool first = true;
            for (PlotEntry* e = same ? nullptr : list->first; same || e; e = same ? nullptr : e->next) {
                if (!same && e->selected != kPlotOn)
                    continue;
                // Each entry goes through the whole grid, which was sized for the largest selected
                // one, so two entries on four tiles make eight pages.
                for (int t = 0; t < pages; ++t) {
                    pj_next_page(c.page.dc, &first);
                    entries_of_page(e, t);
                }
                if (same)
                    break;
            }
            prn_doc_end(app, c.page.dc);
        }
        pj_page_close(&c.page);
    }
    prn_tiles_free();
    plot_list_free(list);
    return 1;
}

int prn_plot_multi_separate(AppState* app, const char* fill)
{
    return prn_plot_multi(app, fill, "Plot Multiple Separate Sheet", 0);
}

int prn_plot_multi_same(AppState* app, const char* fill)
{
    return prn_plot_multi(app, fill, "Plot Multiple Same Sheet", 1);
}

// The command's text is the fill name that prn_fill_mode reads, so an empty or unknown word prints
// in mode 1.
int mc_PlotSeparateSheets(AppState* app, const char* text)
{
    return prn_plot_separate(app, text);
}

int mc_PlotSameSheet(AppState* app, const char* text)
{
    return prn_plot_same(app, text);
}

int mc_PlotMultipleSeparate(AppState* app, const char* text)
{
    return prn_plot_multi_separate(app, text);
}

int mc_PlotMultipleSame(AppState* app, const char* text)
{
    return prn_plot_multi_same(app, text);
}
