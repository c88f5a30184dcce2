// Surfaces made into design polygons (solid or filled with draws of a
// D-code), the features of a user symbol made into a custom aperture's
// geometry, and polygon-engine geometry written back as features.
#include <cstdio>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_features.h"
#include "odb/odb_layermap.h"
#include "odb/odb_names.h"
#include "odb/odb_symcache.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

constexpr int kOdbSurfaceFlags = 0x81;  // solid, round ends
constexpr int kOdbNegativeFlag = 0x02;
constexpr int kOdbUndefinedShape = 29;
constexpr int kOdbDcodeFill = 1;        // polygon subtype: filled by drawn data
constexpr int kOdbPeCircle = 3, kOdbPeLine = 6, kOdbPeList = 7, kOdbPePoly = 8, kOdbPeRect = 9;

// One contour as engine geometry: a polygon for an island, a line for a
// hole, closed; an arc whose start is its end is a full circle.
PEGeom* odb_contour_geometry(const OdbContour* contour)
{
    PEGeom* g = contour->hole ? pe_new_line() : pe_new_poly();
    if (!g)
        return nullptr;
    const DbPoint start = point_to_db(OdbPointD{contour->x, contour->y});
    DbPoint at = start;
    pe_add_vtx(g, at.x, at.y);
    OdbListIter segments(&contour->segments);
    while (OdbNode* node = segments.Next()) {
        if (auto* arc = dynamic_cast<OdbArcSegment*>(node)) {
            const DbPoint e = point_to_db(OdbPointD{arc->xe, arc->ye});
            const DbPoint c = point_to_db(OdbPointD{arc->xc, arc->yc});
            pe_add_arc_to_line(g, c.x, c.y, geo_distance(c.x, c.y, e.x, e.y), at.x, at.y, e.x, e.y,
                               arc->clockwise ? 1 : 0);
            at = e;
        } else if (auto* line = dynamic_cast<OdbLineSegment*>(node)) {
            const DbPoint e = point_to_db(OdbPointD{line->x, line->y});
            if (e.x != at.x || e.y != at.y)
                pe_add_vtx(g, e.x, e.y);
            at = e;
        }
    }
    if (contour->hole) {
        if (at.x != start.x || at.y != start.y)
            pe_add_vtx(g, start.x, start.y);
    } else {
        pe_close_poly(g);
    }
    return g;
}

// Appends the items of engine geometry (curves cut by the aperture arc
// deviation) under the attributes.
int odb_geometry_items(PEGeom* geometry, const DrawAttr& attr, ListHead* items)
{
    if (!geometry)
        return 1;
    return pe_geom_to_items_aper(geometry, &attr, 0, items);
}

DrawAttr odb_symbol_attr(std::uint8_t negative)
{
    return DrawAttr{nullptr, -1, kOdbSurfaceFlags | (negative ? kOdbNegativeFlag : 0), 0};
}

// the shape a line or arc item draws with its aperture, as symbol items
int odb_stroke_items(const OdbImportTarget& t, Item* stroke, std::uint8_t negative, ListHead* items)
{
    PEGeom* shape = pe_from_item(stroke, t.app->apertures);
    const int ok = odb_geometry_items(shape, odb_symbol_attr(negative), items);
    pe_delete_geom(shape);
    return ok;
}

bool odb_is_empty_conversion(ListHead* items)
{
    Item* first = itm_first(items);
    if (!first)
        return true;
    return !itm_next(first) && itm_kind(first) == kItemPoly && vtx_count(itm_vertices(first)) <= 0;
}

// the D-code fill of one surface: rows of flashes one aperture apart (both
// alternating rows carry the D-code; a row of D-code 0 is left empty)
FillSettings odb_dcode_fill_settings(AppState* app, LayerRec* layer, int aperture)
{
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    Aperture* shape = apt_table_get(app->apertures, aperture);
    const int dcode = apt_dcode_of_index(aperture);
    s.word[kFwType] = kFillDcode;
    s.word[kFwMethod] = kFillVector;
    s.word[kFwLayer] = lyr_number(layer);
    s.word[kFwDcode] = dcode;
    s.word[kFwLineDcode] = dcode;
    s.word[kFwLineDcode + 1] = dcode;
    s.word[kFwLineDcode + 2] = 0;
    s.word[kFwRowOffset] = s.word[kFwRowOffset + 1] = s.word[kFwRowOffset + 2] = 0;
    const std::int32_t sx = apt_extent_width(shape), sy = apt_extent_height(shape);
    s.word[kFwStep] = sx > 0 ? sx : 1;
    s.word[kFwStep + 1] = sx > 0 ? sx : 1;
    s.word[kFwStep + 2] = sy > 0 ? sy : 1;
    return s;
}

// the number of the symbol "r0" in the table, added when missing
int odb_stroke_symbol(OdbNameTable* table)
{
    for (int i = 0; i < table->count(); ++i)
        if (table->entries[size_t(i)] && table->entries[size_t(i)]->name.equals("r0"))
            return i;
    auto* entry = new OdbNameEntry;
    if (!entry)
        return -1;
    entry->lead = table->lead;
    entry->index = table->count();
    entry->name.assign("r0");
    table->entries.push_back(entry);
    return entry->index;
}

}  // namespace

// ---- surfaces ----------------------------------------------------------------------------------

PEGeom* odb_surface_geometry(const OdbRecordList& contours)
{
    PEGeom* list = pe_new_list();
    if (!list)
        return nullptr;
    PEGeom* island = nullptr;
    OdbEach<OdbContour> each(contours);
    while (OdbContour* contour = each.Next()) {
        PEGeom* g = odb_contour_geometry(contour);
        if (!g)
            continue;
        if (!contour->hole) {
            if (island)
                pe_add_geom(list, island);
            island = g;
        } else if (!island || !pe_add_void_line(island, g)) {
            // a hole before any island is ignored
            pe_delete_geom(g);
        }
    }
    if (island)
        pe_add_geom(list, island);
    return list;
}

int OdbSurfaceFeature::Import(const OdbImportTarget& t)
{
    created = nullptr;
    last_created = nullptr;
    created_count = 0;
    LayerRec* layer = nullptr;
    if (t.map && t.entry)
        layer = t.map->layer_for(t.entry, polarity ? kOdbClear : kOdbDark);
    if (!layer || !t.placements || !t.app)
        return 1;
    // filled with draws when the D-code holds a defined aperture
    const int aperture = dcode != 0 ? apt_index_of_dcode(dcode) : -1;
    Aperture* fill = aperture >= 0 ? apt_table_get(t.app->apertures, aperture) : nullptr;
    const bool dcode_fill = fill && apt_type(fill) != kOdbUndefinedShape;

    undo_push_recording(0);
    ListHead* shapes = lst_new_counted();
    PEGeom* geometry = odb_surface_geometry(contours);
    const DrawAttr base{layer, dcode_fill ? aperture : -1, kOdbSurfaceFlags, dcode_fill ? -1 : 0};
    int ok = odb_geometry_items(geometry, base, shapes) ? 1 : 0;
    pe_delete_geom(geometry);
    undo_pop_recording();
    if (odb_is_empty_conversion(shapes)) {
        itm_list_free(shapes);
        return ok;
    }
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        if (!p->items)
            continue;
        const int index = p->target == 1;
        int turned = dcode_fill ? aperture : -1;
        if (turned >= 0 && p->rotation % 360 != 0)
            turned = apt_table_find_or_add_rotated(t.app->apertures, turned, p->rotation);
        ListHead* moved = nullptr;
        if (!itm_list_copy_plain(shapes, &moved) || !moved) {
            ok = 0;
            continue;
        }
        if (p->transform)
            p->transform->apply_items(moved);
        const DrawAttr attr{layer, turned, kOdbSurfaceFlags, turned >= 0 ? -1 : 0};
        ListHead staged{};
        ListHead* into = dcode_fill ? &staged : p->items;
        const int copy_index = dcode_fill ? 0 : index;
        for (Item* shape = itm_first(moved); shape; shape = itm_next(shape)) {
            Item* made = itm_copy_offset(t.app, shape, into, &attr, -p->origin_x, -p->origin_y, copy_index);
            if (!made) {
                ok = 0;
                continue;
            }
            if (dcode_fill && itm_kind(made) == kItemPoly) {
                itm_poly_set_subtype(made, kOdbDcodeFill);
                for (Item* v = itm_first(itm_poly_voids(made)); v; v = itm_next(v))
                    itm_poly_set_subtype(v, 0);
            }
            if (!created)
                created = made;
            last_created = made;
            ++created_count;
        }
        itm_list_free(moved);
        if (dcode_fill) {
            FillSettings settings = odb_dcode_fill_settings(t.app, layer, turned);
            if (poly_fill_items(t.app, &staged, &settings, 0, 0) != 0)
                ok = 0;
            if (index)
                itm_list_move_indexed(t.app, &staged, p->items);
            else
                itm_list_splice_undo(t.app, &staged, p->items);
        }
    }
    itm_list_free(shapes);
    return ok;
}

// ---- user symbols ------------------------------------------------------------------------------

int OdbLineFeature::AddToSymbol(const OdbImportTarget& t, ListHead* items)
{
    if (!t.app)
        return 0;
    const int aperture = odb_feature_aperture(t, symbol, SymbolName(symbol), 0, 0, dcode);
    const DbPoint a = point_to_db(OdbPointD{xs, ys}), b = point_to_db(OdbPointD{xe, ye});
    if (aperture < 0)
        return 1;
    ListHead* work = lst_new_counted();
    ListHead* vertices = vtx_list_new();
    vtx_append(vertices, a.x, a.y, 0);
    // a zero-length stroke is the symbol's flash
    vtx_append(vertices, b.x == a.x && b.y == a.y ? b.x + 1 : b.x, b.y, 0);
    const DrawAttr attr{nullptr, aperture, kOdbSurfaceFlags, -1};
    Item* stroke = itm_add_line(t.app, work, vertices, &attr, nullptr, 0);
    const int ok = stroke ? odb_stroke_items(t, stroke, polarity, items) : 0;
    if (!stroke)
        vtx_list_free(vertices, 1);
    itm_list_free(work);
    return ok;
}

int OdbArcFeature::AddToSymbol(const OdbImportTarget& t, ListHead* items)
{
    if (!t.app)
        return 0;
    const int aperture = odb_feature_aperture(t, symbol, SymbolName(symbol), 0, 0, dcode);
    if (aperture < 0)
        return 1;
    const DbPoint c = point_to_db(OdbPointD{xc, yc});
    DbPoint s = point_to_db(OdbPointD{xs, ys}), e = point_to_db(OdbPointD{xe, ye});
    if (clockwise)
        std::swap(s, e);
    ListHead* work = lst_new_counted();
    const DrawAttr attr{nullptr, aperture, kOdbSurfaceFlags, -1};
    Item* stroke = itm_add_arc(t.app, work, c.x, c.y, geo_distance(c.x, c.y, e.x, e.y), s.x, s.y, e.x, e.y, &attr,
                               nullptr, 0);
    const int ok = stroke ? odb_stroke_items(t, stroke, polarity, items) : 0;
    itm_list_free(work);
    return ok;
}

int OdbPadFeature::AddToSymbol(const OdbImportTarget& t, ListHead* items)
{
    if (!t.app)
        return 0;
    const int aperture = odb_feature_aperture(t, symbol, SymbolName(symbol), odb_orient_rotation(orientation),
                                              odb_orient_mirrored(orientation), dcode);
    if (aperture < 0)
        return 1;
    const DbPoint at = point_to_db(OdbPointD{x, y});
    PEGeom* shape = pe_aperture_at(t.app, t.app->apertures, at.x, at.y, aperture);
    const int ok = odb_geometry_items(shape, odb_symbol_attr(polarity), items);
    pe_delete_geom(shape);
    return ok;
}

int OdbSurfaceFeature::AddToSymbol(const OdbImportTarget&, ListHead* items)
{
    PEGeom* geometry = odb_surface_geometry(contours);
    const int ok = odb_geometry_items(geometry, odb_symbol_attr(polarity), items);
    pe_delete_geom(geometry);
    return ok;
}

int OdbFeaturesFile::BuildSymbol(const OdbImportTarget& target, ListHead* items, const OdbTransform* transform)
{
    if (!items)
        return 0;
    // the symbol's items are its own: nothing of the making is journalled
    undo_push_recording(0);
    ListHead* made = lst_new_counted();
    int ok = 1;
    OdbEach<OdbFeature> each(features);
    while (OdbFeature* feature = each.Next())
        if (!feature->AddToSymbol(target, made))
            ok = 0;
    if (transform)
        transform->apply_items(made);
    itm_list_splice_undo(target.app, made, items);
    itm_list_free(made);
    undo_pop_recording();
    RebuildArray();
    return ok;
}

// ---- engine geometry to features ---------------------------------------------------------------

OdbContour* odb_contour_from_geometry(PEGeom* geometry, int hole)
{
    PEGeom* first = pe_first_vtx(geometry);
    if (!first)
        return nullptr;
    OdbContour* contour = new OdbContour;
    if (!contour)
        return nullptr;
    const OdbPointD start = point_to_inches(pe_vertex_to_point(first));
    contour->x = start.x;
    contour->y = start.y;
    contour->hole = std::uint8_t(hole ? 1 : 0);
    PELineSegScan* scan = pe_start_seg_scan(geometry);
    DbPoint s{}, e{}, c{};
    std::int32_t radius = 0;
    int dir = 0;
    for (int kind; scan && (kind = pe_next_segment(scan, &s, &e, &c, &radius, &dir)) != 0;) {
        const OdbPointD end = point_to_inches(e);
        if (kind == 2) {
            auto* arc = new OdbArcSegment;
            if (!arc)
                break;
            const OdbPointD centre = point_to_inches(c);
            arc->xe = end.x;
            arc->ye = end.y;
            arc->xc = centre.x;
            arc->yc = centre.y;
            arc->clockwise = std::uint8_t(dir ? 1 : 0);
            contour->segments.Add(arc);
        } else {
            auto* line = new OdbLineSegment;
            if (!line)
                break;
            line->x = end.x;
            line->y = end.y;
            contour->segments.Add(line);
        }
    }
    if (scan)
        pe_close_seg_scan(scan);
    return contour;
}

int OdbFeaturesFile::ExportGeometry(PEGeom* geometry, int polarity)
{
    if (!geometry)
        return 1;
    const std::uint8_t negative = std::uint8_t(polarity == kOdbClear);
    auto surface_of = [&](OdbContour* island) -> OdbSurfaceFeature* {
        if (!island)
            return nullptr;
        auto* surface = new OdbSurfaceFeature;
        if (!surface) {
            delete island;
            return nullptr;
        }
        surface->polarity = negative;
        surface->dcode = 0;
        surface->contours.Add(island);
        return surface;
    };
    switch (pe_geom_type(geometry)) {
    case kOdbPeList: {
        int ok = 1;
        for (PEGeom* m = pe_first_geom(geometry); m; m = pe_next_geom(m))
            if (!ExportGeometry(m, polarity))
                ok = 0;
        return ok;
    }
    case kOdbPeCircle: {
        // a filled disc: one surface whose island is the circle
        Box b{};
        pe_get_bounds(geometry, &b);
        const DbPoint c{std::int32_t((std::int64_t(b.minx) + b.maxx) / 2),
                        std::int32_t((std::int64_t(b.miny) + b.maxy) / 2)};
        OdbSurfaceFeature* surface =
            surface_of(odb_contour_from_circle(c, std::int32_t((std::int64_t(b.maxx) - b.minx) / 2), 0));
        if (!surface)
            return 0;
        AddFeature(surface);
        return 1;
    }
    case kOdbPeRect:
    case kOdbPePoly: {
        OdbSurfaceFeature* surface = surface_of(odb_contour_from_geometry(geometry, 0));
        if (!surface)
            return 0;
        int ok = 1;
        if (pe_geom_type(geometry) == kOdbPePoly)
            for (PEGeom* v = pe_first_void(geometry); v; v = pe_next_void(v)) {
                OdbContour* hole = odb_contour_from_geometry(v, 1);
                if (hole)
                    surface->contours.Add(hole);
                else
                    ok = 0;
            }
        AddFeature(surface);
        return ok;
    }
    case kOdbPeLine: {
        PEGeom* first = pe_first_vtx(geometry);
        PEGeom* last = pe_last_vtx(geometry);
        const DbPoint a = pe_vertex_to_point(first), z = pe_vertex_to_point(last);
        if (first && last && first != last && a.x == z.x && a.y == z.y) {
            OdbSurfaceFeature* surface = surface_of(odb_contour_from_geometry(geometry, 0));
            if (!surface)
                return 0;
            AddFeature(surface);
            return 1;
        }
        // an open line: one stroke of the thinnest round symbol per segment
        const int symbol = odb_stroke_symbol(&symbol_names);
        PELineSegScan* scan = pe_start_seg_scan(geometry);
        DbPoint s{}, e{}, c{};
        std::int32_t radius = 0;
        int dir = 0;
        int ok = 1;
        for (int kind; scan && (kind = pe_next_segment(scan, &s, &e, &c, &radius, &dir)) != 0;) {
            const OdbPointD from = point_to_inches(s), to = point_to_inches(e);
            if (kind == 2) {
                auto* arc = new OdbArcFeature;
                if (!arc) {
                    ok = 0;
                    break;
                }
                const OdbPointD m = point_to_inches(c);
                arc->xs = from.x, arc->ys = from.y, arc->xe = to.x, arc->ye = to.y, arc->xc = m.x, arc->yc = m.y;
                arc->symbol = symbol;
                arc->polarity = negative;
                arc->clockwise = std::uint8_t(dir ? 1 : 0);
                AddFeature(arc);
            } else {
                auto* line = new OdbLineFeature;
                if (!line) {
                    ok = 0;
                    break;
                }
                line->xs = from.x, line->ys = from.y, line->xe = to.x, line->ye = to.y;
                line->symbol = symbol;
                line->polarity = negative;
                AddFeature(line);
            }
        }
        if (scan)
            pe_close_seg_scan(scan);
        return ok;
    }
    default:
        return 1;
    }
}
