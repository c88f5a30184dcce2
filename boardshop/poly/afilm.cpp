// Autofilm: the kept spreading record and its macro commands, the film box
// commands, and the spreading of every displayed layer with data onto film
// layers in columns and rows, further films taken when one cannot hold all.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/afilm_records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr char kAfcSection[] = "Panelize Preferences";
constexpr char kAfcBorderKey[] = "Default_Border_Space";
constexpr char kAfcSpacingKey[] = "Default_Image_Space";
constexpr std::int32_t kAfcDefaultBorder = 12700000;   // 1 inch
constexpr std::int32_t kAfcDefaultSpacing = 6350000;   // 0.5 inch
constexpr std::int64_t kAfcMilStep = 12700;            // offsets in English units
constexpr std::int64_t kAfcMmStep = 5000;              // offsets in millimetre units (0.01 mm)
constexpr int kAfcNcLayerType = 21;
constexpr int kAfcOutlineLayerType = 6;
constexpr int kAfcGraphicLayerType = 4;

PanelizeRec* g_kept = nullptr;
PanelizeRec g_work{};
std::int32_t g_margin = 0;            // the outline margin in use
int g_film_number = 1;
std::int32_t g_border[2] = {kAfcDefaultBorder, kAfcDefaultBorder};
std::int32_t g_spacing[2] = {kAfcDefaultSpacing, kAfcDefaultSpacing};
int g_defaults_taken = 0;

void afc_record_init(PanelizeRec* r)
{
    std::memset(r, 0, sizeof *r);
    r->mode = kAfilmSpaceBetween;
    r->outline = 1;
    r->outline_v2 = 10;
    r->spare = -1;
    r->copies_mode = 4;
    r->copies_x = r->copies_y = 1.0;
    r->centre = 1;
}

// Working values as start-up and a reset of the design data leave them; the
// centre flag, copies and the record's margin keep their last values.
void afc_work_reset()
{
    g_work.mode = kAfilmSpaceBetween;
    g_work.outline = 1;
    g_work.outline_v2 = 10;
    g_work.copies_mode = 4;
    g_work.spread = g_work.target = 0;
    g_work.film_w = g_work.film_h = 0;
    g_work.space_x = g_work.space_y = 0;
    g_work.border_x = g_work.border_y = 0;
    g_work.outline_v3 = 0;
    g_work.film_fixed = 0;
    g_margin = 0;
    g_film_number = 1;
}

// "%ld:%ld" into a pair; 0 when the text holds no such pair
int afc_read_pair(const char* text, std::int32_t out[2])
{
    long x = 0, y = 0;
    if (std::sscanf(text, "%ld:%ld", &x, &y) != 2)
        return 0;
    out[0] = std::int32_t(x);
    out[1] = std::int32_t(y);
    return 1;
}

void afc_write_pair(const char* key, std::int32_t x, std::int32_t y)
{
    char text[48];
    std::snprintf(text, sizeof text, "%ld:%ld", long(x), long(y));
    ini_write(kAfcSection, key, text);
}

std::int64_t afc_div(std::int64_t a, std::int64_t b) { return b ? a / b : 0; }

LayerRec* afc_layer(AppState* app, int number) { return lyr_find_existing(app->current_list, number); }

// names a film layer that still has its default name, taking the next film number
void afc_name_film(AppState* app, LayerRec* film)
{
    if (!film || !lyr_has_default_name(app, film->number))
        return;
    str_format(film->name, sizeof film->name, "afilm%d.gbr", g_film_number);
    ++g_film_number;
}

// An NC data layer's image on a film: its pads and items and its paths
// drawn as photoplot data (hits as flashes, routes as lines and arcs of each
// tool's size, the tools taken from the layer's own table) on a scratch
// layer, copied from there moved by the offset; the scratch layer and its
// data go again. A film thus stays a photoplot layer and never takes drill
// data, whose tools its own table would not know.
int afc_copy_nc_image(AppState* app, LayerRec* source, LayerRec* film, std::int32_t ox, std::int32_t oy)
{
    LayerRec* scratch = lyr_new_last(app->current_list);
    if (!scratch)
        return 0;
    scratch->type = kAfcGraphicLayerType;
    lyr_copy_pads_items(app, scratch, source, nullptr);
    ListHead* paths = source->nc_paths;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (!p->panel)
            nced_path_to_gerber(app, nullptr, source, p, scratch);
    const int copied = lyr_copy_offset(app, scratch->number, film->number, ox, oy);
    pad_delete_on_layer_all(app, scratch);
    ListHead* items = dsn_item_list(app);
    for (LayerIndexNode* n = itm_index_first(scratch->item_index); n;) {
        LayerIndexNode* next = itm_index_next(n);
        if (Item* it = itm_index_item(n))
            itm_delete(app, items, it, 1);
        n = next;
    }
    lyr_delete(app, app->current_list, scratch);
    return copied;
}

// One layer's data onto a film, moved by the offset.
int afc_copy_image(AppState* app, LayerRec* source, LayerRec* film, std::int32_t ox, std::int32_t oy)
{
    if (source->type == kAfcNcLayerType && film->type != kAfcNcLayerType)
        return afc_copy_nc_image(app, source, film, ox, oy);
    return lyr_copy_offset(app, source->number, film->number, ox, oy);
}

}  // namespace

// ---- the records ------------------------------------------------------------------------------

PanelizeRec* afilm_kept() { return g_kept; }

PanelizeRec* afilm_kept_make()
{
    if (!g_kept) {
        g_kept = static_cast<PanelizeRec*>(mem_alloc(sizeof(PanelizeRec)));
        if (g_kept)
            afc_record_init(g_kept);
    }
    return g_kept;
}

PanelizeRec* afilm_working() { return &g_work; }
std::int32_t afilm_margin_in_use() { return g_margin; }
int afilm_film_number() { return g_film_number; }

void afilm_defaults(std::int32_t border[2], std::int32_t spacing[2])
{
    border[0] = g_border[0];
    border[1] = g_border[1];
    spacing[0] = g_spacing[0];
    spacing[1] = g_spacing[1];
}

void afilm_read_defaults()
{
    char text[64];
    ini_read(kAfcSection, kAfcBorderKey, "", text, sizeof text);
    afc_read_pair(text, g_border);
    ini_read(kAfcSection, kAfcSpacingKey, "", text, sizeof text);
    afc_read_pair(text, g_spacing);
}

int afilm_defaults_taken() { return g_defaults_taken; }
void afilm_set_defaults_taken(int taken) { g_defaults_taken = taken; }

void autofilm_reset()
{
    if (g_kept)
        mem_free(g_kept, sizeof(PanelizeRec));
    g_kept = nullptr;
    g_defaults_taken = 0;
    afc_work_reset();
}

// The defaults are read again and count as taken, so that the next opening
// of the dialog keeps the record's border and spacing.
void autofilm_refresh()
{
    if (!g_kept)
        return;
    afilm_read_defaults();
    g_defaults_taken = 1;
}

// ---- the macro commands -------------------------------------------------------------------------

int mc_panel_spread(int spread, int target)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->spread = spread;
    r->target = target;
    return 1;
}

int mc_panel_dimension(int width, int height)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->film_w = width;
    r->film_h = height;
    r->film_fixed = 0;
    return 1;
}

int mc_panel_spacing(int border_x, int border_y, int space_x, int space_y, int mode)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->border_x = border_x;
    r->border_y = border_y;
    r->space_x = space_x;
    r->space_y = space_y;
    r->mode = kAfilmSpaceBetween + mode;
    g_border[0] = border_x;
    g_border[1] = border_y;
    g_spacing[0] = space_x;
    g_spacing[1] = space_y;
    afc_write_pair(kAfcBorderKey, border_x, border_y);
    afc_write_pair(kAfcSpacingKey, space_x, space_y);
    return 1;
}

int mc_panel_outline(int outline, int value2, int value3, int margin)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->outline = outline;
    r->outline_v2 = value2;
    r->outline_v3 = value3;
    r->margin = outline ? margin : 0;
    return 1;
}

int mc_panel_copies(int copies_x, int copies_y)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->copies_x = copies_x;
    r->copies_y = copies_y;
    return 1;
}

int mc_panel_mode(int mode)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->copies_mode = mode;
    return 1;
}

int mc_panel_centerimg(int flag)
{
    PanelizeRec* r = afilm_kept_make();
    if (!r)
        return 0;
    r->centre = flag;
    return 1;
}

int mc_panelization(AppState* app)
{
    if (!app || !g_kept || g_kept->spread != 1)
        return 0;
    // the working values: everything but the spare word
    const std::int32_t spare = g_work.spare;
    g_work = *g_kept;
    g_work.spare = spare;
    g_margin = g_work.mode == kAfilmSpaceBetween && g_work.outline == 1 ? g_work.margin : 0;
    undo_suspend_and_clear(app);
    const int ran = afilm_spread(app);
    undo_pop_recording();
    return ran;
}

// ---- the film box -----------------------------------------------------------------------------

int afilm_filmbox_place(int mode, std::int32_t w, std::int32_t h, std::int32_t out[4])
{
    switch (mode) {
    case 1:
        out[0] = 0, out[1] = h, out[2] = w, out[3] = 0;
        return 1;
    case 2:
        out[0] = 0, out[1] = 0, out[2] = w, out[3] = -h;
        return 2;
    case 4:
        out[0] = -w, out[1] = 0, out[2] = 0, out[3] = -h;
        return 4;
    case 5:
        out[0] = -w, out[1] = h, out[2] = 0, out[3] = 0;
        return 5;
    default: {
        const std::int32_t a = (w + 1) / 2, b = (h + 1) / 2;
        out[0] = -a, out[1] = h - b, out[2] = w - a, out[3] = -b;
        return 3;
    }
    }
}

int mc_setfilmbox(AppState* app, int left, int top, int right, int bottom)
{
    if (!app || !app->settings)
        return 0;
    Settings* s = app->settings;
    filmbox_history_add(s, right - left, top - bottom, s->output.filmbox_origin);
    s->film_box[0] = left;
    s->film_box[1] = top;
    s->film_box[2] = right;
    s->film_box[3] = bottom;
    app_mark_modified(app);
    return 1;
}

int mc_setfilmboxorigin(AppState* app, int mode)
{
    if (!app || !app->settings)
        return 0;
    Settings* s = app->settings;
    const std::int32_t w = std::abs(s->film_box[2] - s->film_box[0]);
    const std::int32_t h = std::abs(s->film_box[1] - s->film_box[3]);
    s->output.filmbox_origin = afilm_filmbox_place(mode, w, h, s->film_box);
    return 1;
}

int filmbox_draw(AppState* app, std::int32_t minx, std::int32_t miny, std::int32_t maxx, std::int32_t maxy)
{
    if (!app)
        return 0;
    DrawAttr attr{nullptr, -1, 0, 0};
    if (app->attr) {
        attr = *app->attr;
        attr.dcode = -1;
        attr.width = 0;
    }
    constexpr int kHighlight = 4;
    return draw_box(app, &attr, minx, miny, maxx, maxy, kHighlight);
}

// ---- counting and fitting -----------------------------------------------------------------------

int afilm_layer_takes_part(AppState* app, LayerRec* layer)
{
    return layer && layer->status == 0 && !lyr_is_unused(app, layer) ? 1 : 0;
}

int afilm_layer_count(AppState* app)
{
    int n = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        n += afilm_layer_takes_part(app, l);
    return n;
}

void afilm_images_per_film(const PanelizeRec* r, std::int64_t w, std::int64_t h, std::int32_t m, int* across,
                           int* down)
{
    std::int64_t a = 0, d = 0;
    if (r->centre) {
        a = afc_div(std::int64_t(r->film_w) - 2 * std::int64_t(r->border_x), w ? w : 1);
        d = afc_div(std::int64_t(r->film_h) - 2 * std::int64_t(r->border_y), h ? h : 1);
    } else {
        const std::int64_t avail_x = std::int64_t(r->film_w) - r->border_x;
        const std::int64_t avail_y = std::int64_t(r->film_h) - r->border_y;
        std::int64_t step_x = 0, step_y = 0;
        if (r->mode == kAfilmOffset) {
            step_x = r->space_x + (r->space_x < 1 ? w + 2 * std::int64_t(m) : 0);
            step_y = r->space_y + (r->space_y < 1 ? h + 2 * std::int64_t(m) : 0);
        } else {
            step_x = w + 2 * std::int64_t(m) + r->space_x;
            step_y = h + 2 * std::int64_t(m) + r->space_y;
        }
        a = avail_x / (step_x ? step_x : 1);
        d = avail_y / (step_y ? step_y : 1);
        // The last image needs only its own size after the last pitch. With
        // a pitch below 1 the images step by their size, and the room left
        // is measured after those steps (after the bare pitch it would
        // always seem to hold one more image, beyond the film).
        if (r->mode == kAfilmOffset) {
            if (w <= avail_x - (r->space_x < 1 ? step_x : r->space_x) * a)
                ++a;
            if (h <= avail_y - (r->space_y < 1 ? step_y : r->space_y) * d)
                ++d;
        }
    }
    auto clamp = [](std::int64_t v) { return int(v > 1000000 ? 1000000 : v < -1 ? -1 : v); };
    *across = clamp(a);
    *down = clamp(d);
}

int afilm_fit_test(AppState* app, const PanelizeRec* r)
{
    const std::int64_t w = std::int64_t(r->data_box.maxx) - r->data_box.minx;
    const std::int64_t h = std::int64_t(r->data_box.maxy) - r->data_box.miny;
    const std::int32_t m = r->mode == kAfilmSpaceBetween && r->outline == 1 ? r->margin : 0;
    int across = 0, down = 0;
    afilm_images_per_film(r, w, h, m, &across, &down);
    if (across < 1 || down < 1)
        return 3;
    return std::int64_t(afilm_layer_count(app)) <= std::int64_t(across) * down ? 1 : 2;
}

void afilm_grid_for_count(int count, int* across, int* down)
{
    for (int i = 1; i <= *across; ++i)
        for (int j = 1; j <= *down; ++j)
            if (std::int64_t(i) * j >= count) {
                *across = i;
                *down = j;
                return;
            }
}

AfilmPlacement afilm_placement(const PanelizeRec* r, const Box& data, const Box& film, int across, int down,
                               std::int32_t m)
{
    const std::int64_t w = std::int64_t(data.maxx) - data.minx, h = std::int64_t(data.maxy) - data.miny;
    const std::int64_t fw = std::int64_t(film.maxx) - film.minx, fh = std::int64_t(film.maxy) - film.miny;
    AfilmPlacement p{};
    if (r->centre) {
        p.pitch_x = afc_div(fw - 2 * std::int64_t(r->border_x), across);
        p.pitch_y = afc_div(fh - 2 * std::int64_t(r->border_y), down);
        p.dx = (p.pitch_x - w) / 2 - data.minx + film.minx + r->border_x + m;
        p.dy = (p.pitch_y - h) / 2 - data.miny + film.miny + r->border_y + m;
    } else {
        p.pitch_x = 2 * std::int64_t(m) + r->space_x + (r->mode == kAfilmSpaceBetween ? w : 0);
        p.pitch_y = 2 * std::int64_t(m) + r->space_y + (r->mode == kAfilmSpaceBetween ? h : 0);
        p.dx = (fw - (across - 1) * p.pitch_x - 2 * std::int64_t(m) - w) / 2 - data.minx + film.minx + m;
        p.dy = (fh - (down - 1) * p.pitch_y - 2 * std::int64_t(m) - h) / 2 - data.miny + film.miny + m;
    }
    return p;
}

std::int64_t afilm_round_offset(std::int64_t value, int metric)
{
    const std::int64_t step = metric ? kAfcMmStep : kAfcMilStep;
    const std::int64_t mag = (value < 0 ? -value : value) + step / 2;
    const std::int64_t rounded = mag / step * step;
    return value < 0 ? -rounded : rounded;
}

// ---- the spreading ----------------------------------------------------------------------------

int afilm_spread(AppState* app)
{
    Settings* s = app->settings;
    const PanelizeRec& r = g_work;
    const int e = app->current_editor;
    app_mark_modified(app);
    s->view_options[e].film_box = 1;
    if (s->composite_view)
        composite_view_off(app);
    ui_cursor_wait();

    afc_name_film(app, afc_layer(app, r.target));

    Box data{};
    sel_box_empty(&data);
    const int n = afilm_layer_count(app);
    if (!sel_displayed_extents(app, &data) || n < 1) {
        ui_cursor_arrow();
        return 0;
    }
    const std::int64_t w = std::int64_t(data.maxx) - data.minx, h = std::int64_t(data.maxy) - data.miny;
    int across = 0, down = 0;
    afilm_images_per_film(&r, w, h, g_margin, &across, &down);
    if (across < 1 || down < 1) {
        ui_cursor_arrow();
        return 0;
    }
    afilm_grid_for_count(n, &across, &down);
    mc_setfilmboxorigin(app, s->output.filmbox_origin);
    const Box film{s->film_box[0], s->film_box[1], s->film_box[2], s->film_box[3]};
    const AfilmPlacement p = afilm_placement(&r, data, film, across, down, g_margin);
    const int metric = s->unit_system == 1;
    const std::int64_t dx = afilm_round_offset(p.dx, metric), dy = afilm_round_offset(p.dy, metric);

    LayerRec* first = lyr_find(app->current_list, r.target);
    afc_name_film(app, first);
    LayerRec* current = first;
    int c = 0, row = 0, copied = 0;
    for (LayerRec* l = lyr_first(app->current_list); l && current && l != first; l = l->next) {
        if (!afilm_layer_takes_part(app, l))
            continue;
        afc_copy_image(app, l, current, std::int32_t(c * p.pitch_x + dx), std::int32_t(row * p.pitch_y + dy));
        ++row;
        ++copied;
        if (row == down) {
            row = 0;
            ++c;
        }
        if (c == across) {
            if (copied >= n)
                break;
            c = 0;
            current = lyr_find_free_or_new_ex(app, app->current_list, 2, current, 1);
            afc_name_film(app, current);
        }
    }

    lyr_all_off_keep_ref(app->current_list);
    if (first) {
        lyr_make_current(app, first->number);
        for (LayerRec* l = first; l; l = l->next)
            l->status = 0;
    }
    lyr_changed_notify(app);
    view_all(app);
    ui_cursor_arrow();
    return 1;
}

// ---- extents used elsewhere ---------------------------------------------------------------------

int afilm_marked_extents(Box* out, AppState* app, int mark)
{
    if (!out)
        return 0;
    sel_box_empty(out);
    if (!app)
        return 0;
    int found = 0;
    int flag = 0;
    for (PadNode* pad = pad_first(pad_list_of_editor(app, &flag)); pad; pad = pad_next(pad)) {
        if (pad->work_mark != mark)
            continue;
        Aperture* a = apt_table_get(app->apertures, pad->dcode);
        const std::int32_t rx = a ? apt_size_x(a) / 2 : 0, ry = a ? apt_size_y(a) / 2 : 0;
        geo_box_union_coords(out, pad->x - rx, pad->y + ry, pad->x + rx, pad->y - ry);
        found = 1;
    }
    if (ListHead* items = dsn_item_list(app))
        for (Item* it = static_cast<Item*>(items->first); it; it = it->next) {
            if (it->group != mark)
                continue;
            Box b{};
            itm_extents(&b, app, it);
            geo_box_union(out, &b);
            found = 1;
        }
    if (ListHead* comps = dsn_component_list(app))
        for (Component* cp = static_cast<Component*>(comps->first); cp; cp = cp->next) {
            if (cp->group != mark)
                continue;
            geo_box_union(out, &cp->box);
            found = 1;
        }
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        if (l->type != kAfcNcLayerType || !l->nc_paths || !l->nc_paths->first)
            continue;
        Box b{};
        sel_box_empty(&b);
        nc_layer_extents(&b, app, l, 0, 0);
        if (b.minx <= b.maxx) {
            geo_box_union(out, &b);
            found = 1;
        }
    }
    return found;
}

int afilm_outline_extents(AppState* app, Box* out)
{
    if (!out)
        return 0;
    sel_box_empty(out);
    if (!app)
        return 0;
    int outline_data = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->type == kAfcOutlineLayerType && !lyr_is_unused(app, l))
            outline_data = 1;
    if (!outline_data)
        return sel_all_extents(app, out);
    int found = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->type == kAfcOutlineLayerType)
            found |= sel_layer_extents(app, l, out);
    return found;
}

void afilm_job_spans(JobSpans* spans)
{
    job_span(spans, g_kept, kJobMoved);
    job_span(spans, g_defaults_taken, kJobCopied);
    job_span(spans, g_work, kJobCopied);
    job_span(spans, g_margin, kJobCopied);
    job_span(spans, g_film_number, kJobCopied);
}
