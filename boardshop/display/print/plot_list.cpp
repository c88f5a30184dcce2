// The plot list: one entry per layer or composite to print with its page
// options, reached by id; the page sizes of an entry; and the tile layout
// that puts the selected entries side by side on one page at one scale.
#include "display/print/prn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"

namespace {

PlotList g_plot_job_list{nullptr, nullptr};

// One map from field to member serves both plot_get and plot_set. They use the pointer without a
// check, so a new PlotField value needs its own case here.
std::int32_t* plot_field_of(PlotEntry* e, PlotField field)
{
    switch (field) {
    case kPlotSelected: return &e->selected;
    case kPlotDrawPen: return &e->draw_pen;
    case kPlotFlashPen: return &e->flash_pen;
    case kPlotCentre: return &e->centre;
    case kPlotFit: return &e->fit;
    case kPlotRotate: return &e->rotate;
    case kPlotAlign: return &e->align;
    case kPlotMirror: return &e->mirror;
    case kPlotOffsetX: return &e->offset_x;
    case kPlotOffsetY: return &e->offset_y;
    case kPlotWidth: return &e->width;
    case kPlotHeight: return &e->height;
    case kPlotAlignedWidth: return &e->aligned_width;
    case kPlotAlignedHeight: return &e->aligned_height;
    }
    return nullptr;
}

// Tells plot_get what to answer for an id that is not listed: kPlotOff for a switch, -1 for a pen,
// offset or size.
bool plot_field_is_switch(PlotField field)
{
    switch (field) {
    case kPlotSelected: case kPlotCentre: case kPlotFit: case kPlotRotate: case kPlotAlign: case kPlotMirror:
        return true;
    default:
        return false;
    }
}

// The largest page-x and page-y extents of the selected entries' own data,
// swapped for rotated entries.
void plot_tile_extents(PlotList* list, double* x, double* y, int* n, double* smallest_scale)
{
    *x = *y = 0.0;
    *n = 0;
    *smallest_scale = 1.0;
    // Lets the first selected entry replace the starting 1.0, so that scales above 1 count too: 3
    // and 2 give 2, not 1.
    bool first = true;
    for (PlotEntry* e = list->first; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        ++*n;
        std::int32_t w = 0, h = 0;
        plot_data_size(e, &w, &h);
        // Width and height are maximised separately, so the cell may be larger than every entry:
        // 40 x 10 and 20 x 30 give 40 x 30.
        if (w > *x)
            *x = w;
        if (h > *y)
            *y = h;
        if (first || e->scale < *smallest_scale)
            *smallest_scale = e->scale;
        first = false;
    }
}

// The scale at which `count` equal cells of x by y fit across `room` with a
// gap before, between and after them; unbounded for an empty extent.
double plot_tile_fit(double room, int count, double extent)
{
    // An unbounded result leaves the decision to the other axis, because the caller takes the
    // smaller of the two.
    if (extent <= 0.0)
        return HUGE_VAL;
    // For a room of 20200000, three cells and an extent of 5000000, the four gaps take 12700000
    // and the scale is 7500000 / 15000000 = 0.5. The result is negative when the gaps alone are
    // wider than the room.
    return (room - (count + 1) * double(kPlotTileGap)) / (count * extent);
}

}  // namespace

PlotList* plot_job_list()
{
    return &g_plot_job_list;
}

int plot_list_add(PlotList* list, std::int32_t id, const char* name, std::int32_t selected, std::int32_t width,
                  std::int32_t height, std::int32_t aligned_width, std::int32_t aligned_height)
{
    if (!list)
        return 0;
    // The first entry with an id wins; the name and sizes of a later call are dropped and the
    // listed entry is left untouched.
    if (plot_find(list, id))
        return 1;
    // The zeroed memory already gives a null next, pens 0 and offsets 0, so these are not set
    // below.
    auto* e = static_cast<PlotEntry*>(std::calloc(1, sizeof(PlotEntry)));
    if (!e)
        return 0;
    str_copy_n(e->name, name ? name : "", kPlotNameSize);
    e->id = id;
    e->selected = selected;
    // The switches must be set explicitly, because kPlotOff is 2 and the zero from calloc would be
    // neither on nor off.
    e->centre = e->fit = e->rotate = e->align = e->mirror = kPlotOff;
    e->width = width;
    e->height = height;
    e->aligned_width = aligned_width;
    e->aligned_height = aligned_height;
    e->scale = 1.0;
    // Appending at the tail keeps the entries in the order they were added, which is also the
    // order the tile layout places them in.
    if (list->last)
        list->last->next = e;
    else
        list->first = e;
    list->last = e;
    return 1;
}

void plot_list_free(PlotList* list)
{
    if (!list)
        return;
    for (PlotEntry* e = list->first; e;) {
        // The link is read before the entry that holds it is freed.
        PlotEntry* next = e->next;
        std::free(e);
        e = next;
    }
    // Clearing both ends makes the list empty and usable again, and a second call harmless.
    list->first = list->last = nullptr;
}

PlotEntry* plot_find(PlotList* list, std::int32_t id)
{
    for (PlotEntry* e = list ? list->first : nullptr; e; e = e->next)
        if (e->id == id)
            return e;
    return nullptr;
}

int plot_count_selected(PlotList* list)
{
    int n = 0;
    for (PlotEntry* e = list ? list->first : nullptr; e; e = e->next)
        n += e->selected == kPlotOn;
    return n;
}

// A composite's id is -1 minus its number, so -id is the number plus one. Composite 0 has id -1
// and is shown as "C1:", just as layer 0 is shown as "1:". A label that is too long is cut to
// size.
char* plot_entry_label(const PlotEntry* entry, char* out, int size)
{
    if (!out || size <= 0)
        return out;
    if (!entry)
        out[0] = 0;
    else if (entry->id < 0)
        std::snprintf(out, std::size_t(size), "C%d:%s", -entry->id, entry->name);
    else
        std::snprintf(out, std::size_t(size), "%d:%s", entry->id + 1, entry->name);
    return out;
}

std::int32_t plot_get(PlotList* list, std::int32_t id, PlotField field)
{
    PlotEntry* e = plot_find(list, id);
    if (!e)
        return plot_field_is_switch(field) ? kPlotOff : -1;
    return *plot_field_of(e, field);
}

void plot_set(PlotList* list, std::int32_t id, PlotField field, std::int32_t value)
{
    if (PlotEntry* e = plot_find(list, id))
        *plot_field_of(e, field) = value;
}

double plot_scale(PlotList* list, std::int32_t id)
{
    PlotEntry* e = plot_find(list, id);
    return e ? e->scale : 1.0;
}

void plot_scale_set(PlotList* list, std::int32_t id, double scale)
{
    if (PlotEntry* e = plot_find(list, id))
        e->scale = scale;
}

void plot_set_selected(PlotList* list, std::int32_t id, std::int32_t selected)
{
    PlotEntry* e = plot_find(list, id);
    if (!e)
        return;
    e->selected = selected;
    // Any value but kPlotOn counts as deselecting. Scale, pens and the other switches are kept for
    // when the entry is selected again.
    if (selected != kPlotOn) {
        e->centre = kPlotOff;
        e->offset_x = e->offset_y = 0;
    }
}

std::int32_t plot_first_selected(PlotList* list, std::int32_t id)
{
    PlotEntry* from = plot_find(list, id);
    for (PlotEntry* e = from; e; e = e->next)
        if (e->selected == kPlotOn)
            return e->id;
    // Reached when nothing from id onward is selected, or id is not listed; searching from the
    // head wraps the search round to the earlier entries.
    for (PlotEntry* e = list ? list->first : nullptr; e; e = e->next)
        if (e->selected == kPlotOn)
            return e->id;
    return -1;
}

// Align chooses which pair of sizes is used, then rotate swaps that pair: a 30 x 20 entry aligned
// to 40 x 25 and rotated gives 25 x 40.
void plot_size(const PlotEntry* entry, std::int32_t* w, std::int32_t* h)
{
    std::int32_t a = entry->align == kPlotOn ? entry->aligned_width : entry->width;
    std::int32_t b = entry->align == kPlotOn ? entry->aligned_height : entry->height;
    *w = entry->rotate == kPlotOn ? b : a;
    *h = entry->rotate == kPlotOn ? a : b;
}

// Ignores align, unlike plot_size; the tile layout measures its cells with this one.
void plot_data_size(const PlotEntry* entry, std::int32_t* w, std::int32_t* h)
{
    *w = entry->rotate == kPlotOn ? entry->height : entry->width;
    *h = entry->rotate == kPlotOn ? entry->width : entry->height;
}

// Starts from plot_size, so align and rotate are already applied. Fractions are cut off toward
// zero.
void plot_scaled_size(const PlotEntry* entry, std::int32_t* w, std::int32_t* h)
{
    std::int32_t a = 0, b = 0;
    plot_size(entry, &a, &b);
    *w = std::int32_t(a * entry->scale);
    *h = std::int32_t(b * entry->scale);
}

// Tries every row count for the best common scale (never above the smallest
// scale set before), then places the entries row by row, each centred in its
// cell. At least one entry goes in a row, and an empty extent divides
// nothing, so that a page too small for one entry and its gaps still gets a
// layout and the placement loop ends.
void plot_tile_layout(PlotList* list, std::int32_t page_w, std::int32_t page_h)
{
    if (!list)
        return;
    double x = 0.0, y = 0.0, common = 1.0;
    int n = 0;
    plot_tile_extents(list, &x, &y, &n, &common);
    if (n == 0)
        return;
    // Starts below every finite value, so that even a negative fit, from a page smaller than its
    // gaps, is taken as a candidate.
    double best = -HUGE_VAL;
    for (int k = 1; k <= n; ++k) {
        // The columns needed for n entries in k rows, rounded up: 5 entries in 2 rows need 3
        // columns. The tighter of the two axes then limits the scale for this k.
        const int r = (n + k - 1) / k;
        const double sx = plot_tile_fit(page_w, r, x);
        const double sy = plot_tile_fit(page_h, k, y);
        const double s = sx < sy ? sx : sy;
        if (s > best)
            best = s;
    }
    double s = best < common ? best : common;
    // Three decimals, cut and not rounded, so that the scale does not grow past the fit: 0.6667
    // becomes 0.666. A result of zero or below is raised to 0.001, which keeps the scale positive.
    s = std::trunc(s * 1000.0) / 1000.0;
    if (s <= 0.0)
        s = 0.001;
    for (PlotEntry* e = list->first; e; e = e->next)
        if (e->selected == kPlotOn)
            e->scale = s;

    const double cell_x = x * s, cell_y = y * s;
    // The row length is worked out again from the final scale, which may be smaller than the best
    // fit and leave room for more. A page width of 20200000 and cells of 2500000 give 17025000 /
    // 5675000 = 3 entries.
    long per_row = cell_x + kPlotTileGap > 0.0 ? long(std::trunc((page_w - double(kPlotTileGap)) / (kPlotTileGap + cell_x))) : n;
    if (per_row < 1)
        per_row = 1;
    const long rows = (n + per_row - 1) / per_row;
    // The space left over is shared equally among the gaps, one more than there are cells:
    // (20200000 - 7500000) / 4 = 3175000.
    const std::int32_t gx = std::int32_t(std::trunc((page_w - per_row * cell_x) / double(per_row + 1)));
    const std::int32_t gy = std::int32_t(std::trunc((page_h - rows * cell_y) / double(rows + 1)));
    double cx = gx, cy = gy;
    long in_row = 0;
    for (PlotEntry* e = list->first; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        e->offset_x = std::int32_t(std::trunc((cell_x - e->width * s) / 2.0 + cx));
        e->offset_y = std::int32_t(std::trunc((cell_y - e->height * s) / 2.0 + cy));
        // A full row sends x back to the first gap and moves y down by one cell and one gap;
        // otherwise x moves on by one cell and one gap.
        if (++in_row == per_row) {
            in_row = 0;
            cx = gx;
            cy += std::trunc(gy + cell_y);
        } else {
            cx += std::trunc(gx + cell_x);
        }
    }
}
