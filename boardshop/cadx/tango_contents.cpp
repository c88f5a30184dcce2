// A Tango PRO / ACCEL EDA "LAYERCONTENTS": the drawn objects of one layer
// handed to their readers, and the copper pours (outlines with voids and
// thermal lines, filled solid or hatched).
#include <cstring>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

int tango_contents_error(AccelReader* reader, int number)
{
    accel_message(kAccelImportModule, number, kSeverityError, reader->line);
    return kAccelError;
}

}  // namespace

int tango_read_layer_contents(AccelReader* reader, ListHead* list, ListHead* refdes, ListHead* devices,
                              int* has_refpoint, DbPoint* refpoint, int indexed)
{
    std::int32_t number = 0;
    if (accel_expect_object(reader, kAoLayernumref) != kAccelOk || accel_read_integer(reader, &number) != kAccelOk) {
        tango_contents_error(reader, 120);
        accel_skip_object(reader);
        return kAccelError;
    }
    const std::int32_t line = reader->token_line;
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    LayerRec* layer = nullptr;
    if (tango_layer_ref(reader, number, line, "LAYERCONTENTS", &layer) != kAccelOk)
        return kAccelError;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        switch (object) {
        case kAoArc: status = tango_read_arc(reader, list, layer, indexed); break;
        case kAoAttr:
            status = tango_read_attr(reader, "RefDes", "DevName", refdes, devices, 0.0, 0, layer);
            break;
        case kAoCopperpour: status = tango_read_copper_pour(reader, list, layer, indexed); break;
        case kAoCopperpour95: status = tango_read_copper_pour95(reader, list, layer, indexed); break;
        case kAoDimension: status = tango_read_dimension(reader, list, layer, indexed); break;
        case kAoField: status = tango_read_field(reader, list, layer, indexed); break;
        case kAoLine: status = tango_read_line(reader, list, layer, indexed); break;
        case kAoPcbpoly:
        case kAoPoly: status = tango_read_poly(reader, list, layer, indexed, nullptr); break;
        case kAoPlaneobj: status = tango_read_plane_obj(reader, list, layer, indexed); break;
        case kAoRefpoint: {
            std::int32_t x = 0, y = 0;
            status = accel_read_point(reader, &x, &y);
            if (status == kAccelOk) {
                *refpoint = DbPoint{x, y};
                *has_refpoint = 1;
                status = accel_close_object(reader);
            }
            break;
        }
        case kAoText: status = tango_read_text(reader, list, layer, indexed); break;
        case kAoDesignview:
        case kAoDetail:
        case kAoDiagram:
        case kAoFromto:
        case kAoGluepoint:
        case kAoInfopoint:
        case kAoLinekeepout:
        case kAoMetafile:
        case kAoPickpoint:
        case kAoPolycutout:
        case kAoPolykeepout:
        case kAoRoom:
        case kAoTable:
            // objects of the format the import takes nothing from
            if (!reader->quiet)
                import_skip(reader->line, "the %s object was passed over", accel_object_name(object));
            status = accel_skip_object(reader);
            break;
        case kAoPad:
        case kAoPattern:
        case kAoVia:
            accel_message(kAccelImportModule, 130, kSeverityWarning, accel_object_name(object), reader->line);
            return kAccelError;
        default: return tango_contents_error(reader, 122);
        }
        if (status != kAccelOk)
            return status;
    }
}

namespace {

struct TangoPour {
    int type = kAccelKeyUnknown;
    NetRec* net = nullptr;
    int width = -1;          // aperture-table index of the pour's width
    int thermal_width = -1;  // of the thermal lines
    std::int32_t spacing = 0, backoff = 0;
    ListHead* outline = nullptr;
};

// The pour header: type, net, width, spacing, backoff, the first outline
// that encloses an area and the thermal width on the way.
int tango_read_pour_header(AccelReader* reader, TangoPour& pour)
{
    if (accel_expect_object(reader, kAoPourtype) != kAccelOk || accel_read_keyword(reader, &pour.type) != kAccelOk)
        return tango_contents_error(reader, 401);
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    int object = kAccelObjUnknown;
    if (accel_next_object(reader, &object) != kAccelOk)
        return tango_contents_error(reader, 402);
    if (object == kAoNetnameref) {
        if (tango_read_net_name(reader, &pour.net) != kAccelOk)
            return tango_contents_error(reader, 403);
        if (accel_close_object(reader) != kAccelOk || accel_next_object(reader, &object) != kAccelOk)
            return tango_contents_error(reader, 402);
    }
    if (object == kAoWidth) {
        if (accel_read_width_aperture(reader, &pour.width) != kAccelOk)
            pour.width = -1;
        if (accel_close_object(reader) != kAccelOk || accel_next_object(reader, &object) != kAccelOk)
            return tango_contents_error(reader, 404);
    } else {
        tango_contents_error(reader, 406);
    }
    if (object != kAoPourspacing || accel_read_number(reader, &pour.spacing) != kAccelOk)
        return tango_contents_error(reader, 404);
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    if (accel_expect_object(reader, kAoPourbackoff) != kAccelOk ||
        accel_read_number(reader, &pour.backoff) != kAccelOk)
        return tango_contents_error(reader, 405);
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    for (;;) {
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            return tango_contents_error(reader, 409);
        if (next != kAccelOk)
            return kAccelError;
        if (object == kAoPouroutline || object == kAoPcbpoly) {
            NetRec* net = nullptr;
            const int status = tango_read_vertices(reader, &pour.outline, &net);
            if (status == kAccelOk)
                return kAccelOk;
            if (status != kAccelNoArea)
                return status;
        } else if (object == kAoThermalwidth) {
            if (accel_read_width_aperture(reader, &pour.thermal_width) != kAccelOk ||
                accel_close_object(reader) != kAccelOk)
                return kAccelError;
        } else if (accel_skip_object(reader) != kAccelOk) {
            return kAccelError;
        }
    }
}

// The fill settings of a pour on the layer; 1 after message 308 for a pour
// type that is none.
int tango_pour_settings(AccelReader* reader, const TangoPour& pour, LayerRec* layer, FillSettings& fill)
{
    std::memset(&fill, 0, sizeof fill);
    fill.word[kFwLayer] = layer ? layer->number : -1;
    fill.word[kFwClearance] = pour.backoff;
    fill.word[kFwMethod] = kFillVector;
    int first = 0, second = 0;
    switch (pour.type) {
    case kAkSolidpour: fill.word[kFwType] = kFillSolid; return kAccelOk;
    case kAkHatch45pour: first = 45; second = 135; break;
    case kAkHatch90pour: first = 0; second = 90; break;
    case kAkHorizpour: break;
    case kAkVertpour: first = 90; break;
    default:
        fill.word[kFwType] = kFillHatched;
        accel_message(kAccelImportModule, 308, kSeverityWarning, reader->line);
        return kAccelError;
    }
    fill.word[kFwType] = kFillHatched;
    const int dcode = pour.width >= 0 ? apt_dcode_of_index(pour.width) : 0;
    fill.word[kFwDcode] = dcode;
    // the two hatch families that have a spacing draw; a third would be
    // stepped at one unit
    for (int i = 0; i < 2; ++i)
        fill.word[kFwLineDcode + i] = dcode;
    fill.word[kFwLineAngle] = first;
    fill.word[kFwLineAngle + 1] = second;
    fill.word[kFwStep] = pour.spacing;
    fill.word[kFwStep + 1] = pour.spacing;
    return kAccelOk;
}

// A thermal of a pour: a line between its two points of the thermal width,
// owned by the pour's net; the rest of the thermal is passed over.
int tango_read_pour_thermal(AccelReader* reader, const TangoPour& pour, ListHead* list, LayerRec* layer)
{
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return tango_contents_error(reader, 150);
    for (int i = 0; i < 2; ++i) {
        std::int32_t x = 0, y = 0;
        if (accel_expect_object(reader, kAoPt) != kAccelOk || accel_read_point(reader, &x, &y) != kAccelOk ||
            accel_close_object(reader) != kAccelOk) {
            vtx_list_free(vertices, 1);
            return kAccelError;
        }
        vtx_append(vertices, x, y, 0);
    }
    const DrawAttr attr{layer, pour.thermal_width, 1, -1};
    if (!itm_add_line(reader->app, pour.net ? net_items(pour.net) : list, vertices, &attr, pour.net, 1))
        return tango_contents_error(reader, 150);
    return accel_skip_object(reader);
}

void tango_free_items(AppState* app, ListHead* items)
{
    itm_list_delete_all(app, items, 0);
}

// Every void cut out of each outline polygon it overlaps; a cut outline is
// replaced by its pieces.
void tango_cut_voids(AppState* app, ListHead* outlines, ListHead* voids)
{
    ListHead pieces{};
    for (Item* outline = static_cast<Item*>(outlines->first); outline;) {
        Item* next = outline->next;
        PEGeom* geom = pe_from_item(outline, app->apertures);
        bool cut = false;
        for (Item* hole = static_cast<Item*>(voids->first); hole && geom; hole = hole->next) {
            if (hole->box.minx > outline->box.maxx || hole->box.maxx < outline->box.minx ||
                hole->box.miny > outline->box.maxy || hole->box.maxy < outline->box.miny)
                continue;
            PEGeom* cutter = pe_from_item(hole, app->apertures);
            if (!cutter)
                continue;
            PEGeom* rest = pe_subtract(geom, cutter);
            pe_delete_geom(cutter);
            pe_delete_geom(geom);
            geom = rest;
            cut = true;
        }
        if (cut) {
            const DrawAttr attr{outline->layer, -1, 1, 0};
            if (geom)
                pe_geom_to_items(geom, &attr, 0, &pieces);
            itm_delete(app, outlines, outline, 0);
        }
        if (geom)
            pe_delete_geom(geom);
        outline = next;
    }
    itm_list_move(app, &pieces, outlines, 0);
}

// Fills or grows the pour's polygons and puts them on the layer, in the net
// or the target list; 9 when a hatch fill fails.
int tango_finish_pour(AccelReader* reader, const TangoPour& pour, ListHead* polygons, ListHead* list,
                      LayerRec* layer, FillSettings& fill, int indexed)
{
    AppState* app = reader->app;
    if (fill.word[kFwType] == kFillHatched) {
        ui_progress_close();
        const int filled = poly_fill_items(app, polygons, &fill, 0, 0);
        const long percent = g_tango.size > 0 ? g_tango.done * 100 / g_tango.size : 0;
        ui_progress(g_tango.title, int(percent > 100 ? 100 : percent));
        if (filled != 0) {
            tango_free_items(app, polygons);
            return kAccelCancelled;
        }
    } else if (pour.width >= 0) {
        const std::int32_t half = apt_size_x(apt_table_get(app->apertures, pour.width)) / 2;
        ListHead grown{};
        for (Item* item = static_cast<Item*>(polygons->first); item; item = item->next) {
            PEGeom* geom = pe_from_item(item, app->apertures);
            PEGeom* bigger = geom ? pe_over_under_poly(geom, half, 4, 1) : nullptr;
            const DrawAttr attr{item->layer, item->aperture, item->flags, item->width};
            if (bigger) {
                pe_geom_to_items(bigger, &attr, 0, &grown);
                if (bigger != geom)
                    pe_delete_geom(bigger);
            }
            if (geom)
                pe_delete_geom(geom);
        }
        tango_free_items(app, polygons);
        itm_list_move(app, &grown, polygons, 0);
    }
    for (Item* item = static_cast<Item*>(polygons->first); item; item = item->next)
        itm_set_layer(item, layer);
    if (pour.net)
        itm_list_move_to_owner(app, polygons, pour.net);
    else
        itm_list_move(app, polygons, list, indexed);
    return kAccelOk;
}

}  // namespace

int tango_read_copper_pour(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    AppState* app = reader->app;
    TangoPour pour;
    int status = tango_read_pour_header(reader, pour);
    if (pour.outline)
        vtx_list_free(pour.outline, 1);
    if (status != kAccelOk)
        return status;
    int object = kAccelObjUnknown;
    const int next = accel_next_object(reader, &object);
    if (next == kAccelUnexpected) {
        g_tango.pour_flag = 1;
        return kAccelOk;
    }
    if (next != kAccelOk)
        return kAccelError;
    if (object != kAoFillpoly) {
        g_tango.pour_flag = 1;
        return accel_skip_object(reader) == kAccelOk ? accel_skip_object(reader) : kAccelError;
    }
    FillSettings fill;
    if (tango_pour_settings(reader, pour, layer, fill) != kAccelOk)
        return kAccelError;
    ListHead outlines{}, voids{};
    int first = 1;
    for (;;) {
        const int inner = accel_next_object(reader, &object);
        if (inner == kAccelUnexpected)
            break;
        if (inner != kAccelOk) {
            status = kAccelError;
            break;
        }
        if (object == kAoPoly || object == kAoPcbpoly) {
            ListHead* vertices = nullptr;
            NetRec* net = nullptr;
            status = tango_read_vertices(reader, &vertices, &net);
            if (status == kAccelNoArea) {
                status = kAccelOk;
                continue;
            }
            if (status != kAccelOk)
                break;
            if (net && net != pour.net)
                accel_message(kAccelImportModule, 450, kSeverityWarning, net->name,
                              pour.net ? pour.net->name : "");
            Item* made = tango_add_polygon(app, first ? &outlines : &voids, first ? 1 : -1, nullptr, vertices, layer,
                                           0, 0);
            if (!made) {
                status = tango_contents_error(reader, 150);
                break;
            }
            first = 0;
        } else if (object == kAoThermal) {
            status = tango_read_pour_thermal(reader, pour, list, layer);
            if (status != kAccelOk)
                break;
        } else if (tango_pass_over(reader, object, kAoFillpoly) != kAccelOk) {
            status = kAccelError;
            break;
        }
    }
    if (status == kAccelOk) {
        tango_cut_voids(app, &outlines, &voids);
        status = tango_finish_pour(reader, pour, &outlines, list, layer, fill, indexed);
        if (status == kAccelOk)
            status = accel_skip_object(reader);
    }
    tango_free_items(app, &outlines);
    tango_free_items(app, &voids);
    return status;
}

int tango_read_copper_pour95(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    AppState* app = reader->app;
    TangoPour pour;
    int status = tango_read_pour_header(reader, pour);
    if (pour.outline)
        vtx_list_free(pour.outline, 1);
    if (status != kAccelOk)
        return status;
    int object = kAccelObjUnknown;
    int next = accel_next_object(reader, &object);
    if (next == kAccelUnexpected || (next == kAccelOk && object != kAoIsland)) {
        g_tango.pour_flag = 1;
        return next == kAccelOk ? accel_skip_object(reader) == kAccelOk ? accel_skip_object(reader) : kAccelError
                                : kAccelOk;
    }
    if (next != kAccelOk)
        return kAccelError;
    FillSettings fill;
    if (tango_pour_settings(reader, pour, layer, fill) != kAccelOk)
        return kAccelError;
    while (next == kAccelOk && object == kAoIsland) {
        ListHead island{};
        Item* polygon = nullptr;
        if (accel_expect_object(reader, kAoIslandoutline) != kAccelOk)
            return tango_contents_error(reader, 253);
        status = tango_read_poly(reader, &island, layer, 0, &polygon);
        for (;;) {
            if (status != kAccelOk)
                break;
            const int inner = accel_next_object(reader, &object);
            if (inner == kAccelUnexpected)
                break;
            if (inner != kAccelOk) {
                status = kAccelError;
                break;
            }
            if (object == kAoCutout) {
                if (accel_expect_object(reader, kAoCutoutoutline) != kAccelOk) {
                    status = tango_contents_error(reader, 252);
                    break;
                }
                ListHead* vertices = nullptr;
                NetRec* net = nullptr;
                status = tango_read_vertices(reader, &vertices, &net);
                if (status == kAccelNoArea)
                    status = kAccelOk;
                else if (status == kAccelOk &&
                         (!polygon || !tango_add_polygon(app, itm_poly_voids(polygon), -1, nullptr, vertices, layer,
                                                         0, 0)))
                    status = tango_contents_error(reader, 150);
                if (status == kAccelOk)
                    status = accel_skip_object(reader);
            } else if (object == kAoThermal) {
                status = tango_read_pour_thermal(reader, pour, list, layer);
            } else {
                status = tango_pass_over(reader, object, kAoIsland);
            }
        }
        if (status == kAccelOk)
            status = tango_finish_pour(reader, pour, &island, list, layer, fill, indexed);
        tango_free_items(app, &island);
        if (status != kAccelOk)
            return status;
        next = accel_next_object(reader, &object);
        if (next == kAccelOk && object != kAoIsland) {
            if (accel_skip_object(reader) != kAccelOk)
                return kAccelError;
            next = accel_next_object(reader, &object);
        }
    }
    return next == kAccelUnexpected ? kAccelOk : kAccelError;
}
