// The IPC-D-350 body of one exported layer: its image record, on the first
// layer of the file a definition of every used aperture, the layer's plain
// polygons as one group (voids on IPC layers of the composite), the drawn
// items as feature records with layer and net fields, and each flash as
// its aperture's outline moved to the flash.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/ipc_feature.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

// The table's entries by the net name they hold.
struct IpcNetAliasIndex {
    std::unordered_map<std::string, IpcNetAlias*> by_net;
};

void ipc_alias_index_free(IpcNetAliasIndex* index) { delete index; }

namespace {

constexpr int kIlyrLine = 1, kIlyrRect = 2, kIlyrCircle = 4, kIlyrArc = 8, kIlyrText = 16, kIlyrPoly = 32;
constexpr int kIlyrNegative = 0x02;
constexpr int kIlyrTemporary = 13;
constexpr std::uint32_t kIlyrOutlined = 0x04;  // a pattern fill's outline is written too
constexpr std::int32_t kIlyrThinStroke = 12700;  // 1 mil, the stroke of outline-font text

// The file being written: its layers with their composites, the net
// aliases, and whether the aperture definitions are still due.
struct IlyrExport {
    int active = 0;
    int definitions_due = 1;
    std::vector<IpcExportEntry> entries;
    IpcNetAliasTable aliases{};
};
IlyrExport g_ilyr;

struct IlyrCtx {
    AppState* app;
    std::FILE* file;
    LayerRec* layer;
    IpcNetAliasTable* aliases;
    int flattened;    // a panel: its own data and every step image's design
};

// the layer's items: the design's, or a panel's flattened
int ilyr_items_first(const IlyrCtx& c, ItemWalk** items, WalkDesc* desc)
{
    return c.flattened ? walk_items_first_steps(c.app, c.layer, items, desc)
                       : walk_items_first(c.app, c.layer, items, desc);
}

// the alias of a net already in the table; null when it has none yet (a
// name too long for the table's field never has one)
const char* ipc_net_alias(IpcNetAliasTable* table, const char* net)
{
    if (!table || !table->index)
        return nullptr;
    const auto at = table->index->by_net.find(net);
    return at == table->index->by_net.end() ? nullptr : at->second->alias;
}

// the next automatic net number as the net's alias, kept in the table
const char* ipc_new_net_alias(AppState* app, IpcNetAliasTable* table, const char* net)
{
    auto* a = new IpcNetAlias{};
    str_copy_n(a->net, net, int(sizeof a->net));
    int number = app && app->settings ? app->settings->net_name_counter++ : 0;
    std::snprintf(a->alias, sizeof a->alias, "%6d", number % 1000000);
    a->next = table->first;
    table->first = a;
    ++table->count;
    if (!table->index)
        table->index = new IpcNetAliasIndex();
    // the newest entry of a name answers, as the walk from the head found it
    table->index->by_net[a->net] = a;
    return a->alias;
}

std::string ilyr_net_field(const IlyrCtx& c, Item* item)
{
    auto* net = item ? static_cast<NetRec*>(itm_owner(item)) : nullptr;
    const char* name = net ? net_get_name(net) : nullptr;
    if (!name || !name[0] || !c.aliases)
        return "S  NULL";
    const char* alias = ipc_net_alias(c.aliases, name);
    if (!alias)
        alias = ipc_new_net_alias(c.app, c.aliases, name);
    char field[16];
    std::snprintf(field, sizeof field, "S%6.6s", alias);
    return field;
}

std::string ilyr_layer_field(int number)
{
    char field[8];
    std::snprintf(field, sizeof field, "L%02d", (number + 1) % 100);
    return field;
}

Aperture* ilyr_aperture(AppState* app, int index)
{
    return app && app->apertures && index >= 0 ? apt_table_get(app->apertures, index) : nullptr;
}

std::int32_t ilyr_width(AppState* app, int index)
{
    Aperture* a = ilyr_aperture(app, index);
    return a ? apt_size_x(a) : 0;
}

const char* ilyr_end_code(AppState* app, int index)
{
    Aperture* a = ilyr_aperture(app, index);
    int type = a ? apt_type(a) : 0;
    return type == kAptSquare || type == kAptRectangle ? "       G1   " : "       G0   ";
}

int ilyr_stroke(const IlyrCtx& c, ListHead* vertices, int aperture, Item* item)
{
    if (!vertices) {
        msg_show("Out of memory writing a line.", 2, 0);
        return 1;
    }
    std::vector<DbPoint> pts;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        pts.push_back(vtx_location(v));
    vtx_list_free(vertices, 1);
    std::string fields = ilyr_layer_field(lyr_number(c.layer)) + ilyr_net_field(c, item);
    return ipc_feature_line(c.app, c.file, pts.data(), int(pts.size()), ilyr_width(c.app, aperture), fields.c_str(),
                            ilyr_end_code(c.app, aperture));
}

// "X"/"Y", the sign, the angle in ten-thousandths of a degree
std::string ilyr_angle_field(char letter, double degrees)
{
    long long value = (long long)std::trunc(degrees * 10000.0);
    char field[24];
    std::snprintf(field, sizeof field, "%c%c%08lld", letter, value < 0 ? '-' : ' ', std::llabs(value));
    return field;
}

double ilyr_direction(DbPoint from, DbPoint to)
{
    double a = std::atan2(double(to.y) - from.y, double(to.x) - from.x) * 180.0 / M_PI;
    return a < 0.0 ? a + 360.0 : a;
}

// "122" arc record: a circle runs from 0 to 360 degrees
int ilyr_arc(const IlyrCtx& c, const WalkDesc* d, Item* item)
{
    std::int32_t width = ilyr_width(c.app, d->aperture);
    int scaled = ipc_size_scaled(c.app, width);
    if (scaled)
        ipc_write_scale(c.app, c.file, 1);
    const int temporary = lyr_type(c.layer) == kIlyrTemporary;
    ipc_record_begin("122");
    ipc_put_size(c.app, "D", width, scaled);
    ipc_put_text(temporary ? "L00" : ilyr_layer_field(lyr_number(c.layer)).c_str());
    ipc_put_text(ilyr_net_field(c, item).c_str());
    ipc_put_text(ilyr_end_code(c.app, d->aperture));
    ipc_put_xy(c.app, c.file, d->centre.x, d->centre.y, scaled, 0);
    double start = 0.0, end = 360.0;
    if (d->kind == kIlyrArc) {
        start = ilyr_direction(d->centre, d->start);
        end = ilyr_direction(d->centre, d->end);
    }
    ipc_put_text(ilyr_angle_field('X', start).c_str());
    ipc_put_text(ilyr_angle_field('Y', end).c_str());
    ipc_flush_record(c.app, c.file);
    long long radius = ipc_count(c.app, d->radius);
    if (scaled)
        radius /= 10;
    char tail[64];
    std::snprintf(tail, sizeof tail, "000%27sX %08lldY %08d", "", radius, 10000);
    ipc_write_record(c.app, c.file, tail);
    if (scaled)
        ipc_write_scale(c.app, c.file, 0);
    return ipc_card_failed();
}

// a filled box: a square-ended stroke as wide as the box's smaller side
// along its centre line, its ends half that width inside the box
int ilyr_box(const IlyrCtx& c, const Box& b, Item* item)
{
    std::int32_t w = b.maxx - b.minx, h = b.maxy - b.miny;
    std::int32_t cx = b.minx + w / 2, cy = b.miny + h / 2;
    DbPoint pts[2];
    if (w > h) {
        pts[0] = DbPoint{b.minx + h / 2, cy};
        pts[1] = DbPoint{b.maxx - h / 2, cy};
    } else {
        pts[0] = DbPoint{cx, b.miny + w / 2};
        pts[1] = DbPoint{cx, b.maxy - w / 2};
    }
    std::string fields = ilyr_layer_field(lyr_number(c.layer)) + ilyr_net_field(c, item);
    return ipc_feature_line(c.app, c.file, pts, 2, w < h ? w : h, fields.c_str(), "       G1   ");
}

int ilyr_text(const IlyrCtx& c, const WalkDesc* d, Item* item)
{
    if (!item)
        return ipc_card_failed();
    TextStyle* style = itm_text_style(item);
    FontRec* font = style ? tstyle_font(style) : nullptr;
    // outline-font text is stroked 1 mil wide: the table's Round aperture of
    // that size, or one added for this record and taken out again
    int aperture = d->aperture, added = -1;
    if (font && font->kind == kFontTrueType && c.app->apertures) {
        aperture = apt_table_find_params(c.app->apertures, kAptRound, kIlyrThinStroke, kIlyrThinStroke, 0.0, nullptr,
                                         nullptr);
        if (aperture < 0)
            aperture = added = apt_table_set_from_params(c.app->apertures, apt_table_first_free(c.app->apertures),
                                                         kAptRound, kIlyrThinStroke, kIlyrThinStroke, 0.0, nullptr,
                                                         nullptr);
        if (aperture < 0) {
            msg_show("No free D-code is left for the stroke of a TrueType text.", 2, 0);
            return 1;
        }
    }
    std::int32_t stroke = ilyr_width(c.app, aperture);
    if (stroke <= 0)
        stroke = kIlyrThinStroke;
    if (added >= 0)
        apt_table_clear(c.app->apertures, added);
    const int fitted_temporary = d->text_fitted && lyr_type(c.layer) == kIlyrTemporary;
    std::string field = fitted_temporary ? "L00" : ilyr_layer_field(lyr_number(c.layer));
    return ipc_feature_text(c.app, c.file, item, stroke, field.c_str());
}

int ilyr_fill_strokes(const IlyrCtx& c, ItemWalk* cursor, Item* item)
{
    WalkDesc stroke{};
    int r = 0;
    for (int step = walk_poly_fill_line_first(c.app, cursor, &stroke); step == kWalkDelivered && !r;
         step = walk_poly_fill_line_next(c.app, cursor, &stroke))
        r = ilyr_stroke(c, walk_fill_item_vertices_copy(cursor), stroke.aperture, item);
    return r;
}

int ilyr_item(const IlyrCtx& c, WalkDesc* d, ItemWalk* cursor)
{
    Item* item = walk_items_current(cursor);
    switch (d->kind) {
    case kIlyrLine:
        return ilyr_stroke(c, walk_item_vertices_copy(cursor), d->aperture, item);
    case kIlyrCircle:
    case kIlyrArc:
        return ilyr_arc(c, d, item);
    case kIlyrRect:
        return ilyr_box(c, d->rect, item);
    case kIlyrText:
        return ilyr_text(c, d, item);
    case kIlyrPoly:
        return d->subtype == 1 ? ilyr_fill_strokes(c, cursor, item) : 0;
    default:
        return 0;
    }
}

// The plain polygons of the layer as one group.
int ilyr_polygons(const IlyrCtx& c, IpcExportEntry* entries)
{
    ListHead* group = lst_new_counted();
    if (!group) {
        msg_show("Out of memory writing a polygon.", 2, 0);
        return 1;
    }
    int error = 0;
    ItemWalk* items = nullptr;
    WalkDesc desc{};
    for (int step = ilyr_items_first(c, &items, &desc); step == kWalkDelivered;
         step = walk_items_next(c.app, items, &desc)) {
        if (error || desc.kind != kIlyrPoly || desc.subtype != 0 || walk_items_vent(items))
            continue;
        ListHead* polys = gbr_walk_polygon_list(c.app, items);
        if (!polys) {
            msg_show("Out of memory writing a polygon.", 2, 0);
            error = 1;
            continue;
        }
        while (Item* p = itm_first(polys))
            itm_move_to_list(p, polys, group);
        itm_list_free(polys);
    }
    if (!error && itm_first(group) && ipc_write_polygons(c.app, c.file, c.layer, group, entries) == 1)
        ipc_write_voids(c.app, c.file, c.layer, group, entries);
    itm_list_free(group);
    return error || ipc_card_failed();
}

// A flash: the aperture's outline Items moved to it, clear Items between
// image records, the layer's image again after them.
int ilyr_flash(const IlyrCtx& c, const WalkFlash& flash)
{
    Aperture* a = ilyr_aperture(c.app, flash.aperture);
    ListHead* outline = a ? apt_outline_items(a) : nullptr;
    if (!outline || !itm_first(outline))
        return ipc_card_failed();
    ListHead* placed = lst_new_counted();
    if (!placed || !itm_list_copy_offset(c.app, outline, placed, flash.x, flash.y)) {
        if (placed)
            itm_list_free(placed);
        msg_show("Out of memory writing a flash.", 2, 0);
        return 1;
    }
    int negative = 0;
    for (Item* item = itm_first(placed); item && !ipc_card_failed(); item = itm_next(item)) {
        int neg = (itm_flags(item) & kIlyrNegative) ? 1 : 0;
        if (neg && !negative)
            ipc_write_record(c.app, c.file, "P  IMAGE NCON NEG");
        else if (!neg && negative)
            ipc_write_image(c.app, c.file, lyr_type(c.layer), lyr_number(c.layer));
        negative = neg;
        ipc_write_layer(c.app, c.file, item, lyr_number(c.layer), c.aliases);
    }
    if (negative)
        ipc_write_image(c.app, c.file, lyr_type(c.layer), lyr_number(c.layer));
    itm_list_free(placed);
    return ipc_card_failed();
}

// The clear side of the layer's image for a vent's voids (or its fill when
// outlined), then its own image again.
int ilyr_clear_image(const IlyrCtx& c) { return ipc_write_record(c.app, c.file, "P  IMAGE NCON NEG"); }
int ilyr_own_image(const IlyrCtx& c)
{
    ipc_write_image(c.app, c.file, lyr_type(c.layer), lyr_number(c.layer));
    return ipc_card_failed();
}

// A vent polygon's void rings as polygon records in the clear image.
int ilyr_vent_voids(const IlyrCtx& c, ListHead* voids)
{
    if (!itm_first(voids))
        return ipc_card_failed();
    ilyr_clear_image(c);
    for (Item* hole = itm_first(voids); hole && !ipc_card_failed(); hole = itm_next(hole))
        ipc_write_polygon_record(c.app, itm_vertices(hole), lyr_number(c.layer), c.file);
    return ilyr_own_image(c);
}

// The panel's vents on the layer, as the photoplot layer writer's vent step
// has them: a vent line as its line record; a plain vent polygon as its
// outline, its voids clear; a pattern-filled one as its outline when it is
// marked as outlined (the fill then clear), its fill strokes and fill pads
// (each pad as its aperture's outline), its voids clear; the layer's image
// again after every clear part.
int ilyr_vents(const IlyrCtx& c)
{
    if (!pnl_vents_use_layer(c.app->panel, c.layer))
        return 0;
    int error = 0;
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int step = walk_items_first_panel_b(c.app, c.layer, &items, desc); step == kWalkDelivered;
         step = walk_items_next(c.app, items, desc)) {
        if (error || !walk_items_vent(items))
            continue;
        if (desc->kind == kIlyrLine) {
            error = ilyr_item(c, desc, items);
        } else if (desc->kind == kIlyrPoly && desc->subtype == 0) {
            ListHead* polys = gbr_walk_polygon_list(c.app, items);
            if (!polys) {
                msg_show("Out of memory writing a polygon.", 2, 0);
                error = 1;
                continue;
            }
            for (Item* poly = itm_first(polys); poly && !error; poly = itm_next(poly)) {
                ipc_write_polygon_record(c.app, itm_vertices(poly), lyr_number(c.layer), c.file);
                error = ilyr_vent_voids(c, itm_poly_voids(poly));
            }
            itm_list_free(polys);
        } else if (desc->kind == kIlyrPoly && desc->subtype == 1) {
            Item* poly = walk_items_current(items);
            const bool outlined = (desc->flags & kIlyrOutlined) != 0;
            if (outlined) {
                ListHead* outline = walk_item_vertices_copy(items);
                if (!outline) {
                    msg_show("Out of memory writing a polygon.", 2, 0);
                    error = 1;
                    continue;
                }
                ipc_write_polygon_record(c.app, outline, lyr_number(c.layer), c.file);
                vtx_list_free(outline, 1);
                ilyr_clear_image(c);
            }
            error = ilyr_fill_strokes(c, items, poly);
            WalkFlash pad{};
            for (int st = walk_poly_fill_pad_first(c.app, items, &pad); st == kWalkDelivered && !error;
                 st = walk_poly_fill_pad_next(c.app, items, &pad))
                error = ilyr_flash(c, pad);
            if (outlined && !error)
                error = ilyr_own_image(c);
            // vents lie on the panel as stored: the void rings are in place
            if (!error)
                error = ilyr_vent_voids(c, itm_poly_void_list(poly));
        }
    }
    delete desc;
    return error || ipc_card_failed();
}

int ilyr_definitions(AppState* app, std::FILE* file, IpcNetAliasTable* aliases)
{
    if (!app->apertures)
        return 0;
    Ipc350Writer writer{app, file, aliases, nullptr};
    int highest = apt_table_highest_used(app->apertures);
    for (int i = 0; i <= highest && !ipc_card_failed(); ++i)
        if (apt_table_is_used(app->apertures, i))
            if (Aperture* a = apt_table_get(app->apertures, i))
                ipc_define_aperture(&writer, a, apt_dcode_of_index(i));
    return ipc_card_failed();
}

// The composite a lone layer is exported for: the first holding it, else
// the first free number, made (with the layer) once voids need IPC layers.
int ilyr_lone_composite(AppState* app, LayerRec* layer)
{
    int number = comp_number_of_layer(comp_list(app), lyr_number(layer));
    return number >= 0 ? number : comp_first_free_number(comp_list(app));
}

}  // namespace

void ipc_export_begin(AppState* app, int composite, LayerRec* layer)
{
    ipc_export_end();
    ipc_reset();
    g_ilyr.active = 1;
    g_ilyr.definitions_due = 1;
    if (composite >= 0) {
        Composite* comp = comp_find(comp_list(app), composite);
        for (CompositeLayer* e = comp_layer_first(comp); e; e = comp_layer_next(e))
            if (comp_layer_number(e) >= 0)
                g_ilyr.entries.push_back(IpcExportEntry{nullptr, comp_layer_number(e), composite});
    } else if (layer) {
        g_ilyr.entries.push_back(IpcExportEntry{nullptr, lyr_number(layer), ilyr_lone_composite(app, layer)});
    }
    for (size_t i = 0; i + 1 < g_ilyr.entries.size(); ++i)
        g_ilyr.entries[i].next = &g_ilyr.entries[i + 1];
}

void ipc_export_end()
{
    g_ilyr.active = 0;
    g_ilyr.entries.clear();
    ipc_alias_table_free(&g_ilyr.aliases);
}

int ipc_write_layer_body(AppState* app, std::FILE* file, LayerRec* layer, int flattened)
{
    if (!app || !layer)
        return 0;
    const int own = !g_ilyr.active;
    if (own)
        ipc_export_begin(app, -1, layer);
    // the records have no step and repeat: a panel is written flattened
    IlyrCtx c{app, file, layer, &g_ilyr.aliases, flattened};
    char subject[40];
    str_format(subject, int(sizeof subject), "layer %d", lyr_number(layer) + 1);
    ipc_set_subject(subject);
    ipc_write_image(app, file, lyr_type(layer), lyr_number(layer));
    if (g_ilyr.definitions_due) {
        g_ilyr.definitions_due = 0;
        ilyr_definitions(app, file, &g_ilyr.aliases);
        ipc_set_subject(subject);
    }
    IpcExportEntry* entries = g_ilyr.entries.empty() ? nullptr : &g_ilyr.entries.front();
    // a panel's vents first, as the photoplot layer writer has them
    int error = flattened ? ilyr_vents(c) : 0;
    if (!error)
        error = ilyr_polygons(c, entries);
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int step = ilyr_items_first(c, &items, desc); step == kWalkDelivered;
         step = walk_items_next(app, items, desc)) {
        if (error || walk_items_vent(items) || (desc->kind == kIlyrPoly && desc->subtype != 1))
            continue;
        error = ilyr_item(c, desc, items);
    }
    delete desc;
    FlashAllWalk* flashes = nullptr;
    WalkFlash flash{};
    for (int step = flattened ? walk_flash_all_first_steps(app, layer, &flashes, &flash)
                              : walk_flash_all_first(app, layer, &flashes, &flash);
         step == kWalkDelivered;
         step = walk_flash_all_next(app, flashes, &flash))
        if (!error && !walk_flash_all_vent(flashes))
            error = ilyr_flash(c, flash);
    if (own)
        ipc_export_end();
    return error || ipc_card_failed() ? 1 : 0;
}
