// The Tango PRO / ACCEL EDA import: the entry with its keep-until-success of
// the open design, the two passes over the file (layers first, then
// everything), the end processing, and the plane layers' areas and
// clearance pads.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <set>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {


// Pass 1: the layer definitions of the first "PCBDESIGN"; 1 in *found when
// there was one.
int tango_pass_layers(AccelReader* reader, int* found)
{
    *found = 0;
    for (;;) {
        int object = kAccelObjUnknown;
        if (accel_next_object(reader, &object) != kAccelOk)
            return kAccelOk;  // the end of the file, a top-level ")" or an error
        if (object != kAoPcbdesign) {
            if (accel_skip_object(reader) != kAccelOk)
                return kAccelOk;  // the end of the file
            int status = kAccelOk;
            if (tango_progress_step(reader, &status) != kAccelOk)
                return status;
            continue;
        }
        *found = 1;
        for (;;) {
            const int inner = accel_next_object(reader, &object);
            if (inner != kAccelOk)
                return kAccelOk;
            const int status = object == kAoLayerdef ? tango_read_layer_def(reader) : accel_skip_object(reader);
            if (status == kAccelNoMemory)
                return status;
            if (status != kAccelOk)
                return kAccelOk;  // a failing definition ends the walk
        }
    }
}

// Pass 2: every top-level object by its reader.
int tango_pass_all(AccelReader* reader)
{
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return reader->at_end && reader->type == kAccelTokEnd ? kAccelOk : next;
        int status = kAccelOk;
        switch (object) {
        case kAoAsciiheader: status = tango_read_header(reader, &g_tango.plane_clearance); break;
        case kAoLibrary: status = tango_read_library(reader, &g_tango.patterns, &g_tango.comp_defs); break;
        case kAoNetlist: status = tango_read_netlist(reader, &g_tango.comp_defs); break;
        case kAoPcbdesign: status = tango_read_pcb_design(reader, &g_tango.patterns); break;
        default:
            accel_message(kAccelImportModule, 100, kSeverityWarning, accel_object_name(object));
            return kAccelError;
        }
        if (status != kAccelOk)
            return status;
        if (tango_progress_step(reader, &status) != kAccelOk)
            return status;
    }
}

// The top and bottom layers of each kind paired as mirror partners, over
// any pairing they had.
void tango_pair_mirror_layers(AppState* app)
{
    static const int kPairs[][2] = {{0, 3}, {7, 8}, {11, 12}, {16, 17}, {19, 20}};
    for (const auto& pair : kPairs) {
        LayerRec* a = lyr_find_type(app->current_list, pair[0]);
        LayerRec* b = lyr_find_type(app->current_list, pair[1]);
        if (a && b) {
            lyr_put_partner(a, b);
            lyr_put_partner(b, a);
        }
    }
}

// The style record of a padstack in the list; null when none.
CadStyle* tango_style_of(Padstack* padstack, CadListHead* styles)
{
    for (auto* s = static_cast<CadStyle*>(styles ? styles->first : nullptr); s; s = s->next)
        if (s->padstack == padstack)
            return s;
    return nullptr;
}

// A padstack's flash at the point is on the plane net P of the layer: the
// plane area there decides, else the plane's own net.
bool tango_connected(LayerRec* layer, NetRec* plane_net, NetRec* net, std::int32_t x, std::int32_t y)
{
    if (Item* area = tango_plane_area_at(layer, x, y))
        return itm_owner(area) == net;
    return plane_net == net;
}

}  // namespace

Item* tango_plane_area_at(LayerRec* layer, std::int32_t x, std::int32_t y)
{
    if (!layer || !layer->item_index)
        return nullptr;
    for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node)) {
        Item* item = node->item;
        if (item && (item->kind & 63) == kItemPoly && item->u.poly.subtype == 2 && poly_point_in_item(x, y, item))
            return item;
    }
    return nullptr;
}

Padstack* tango_clearance_padstack(AppState* app, Padstack* padstack, LayerRec* layer, std::int32_t clearance,
                                   CadListHead* styles)
{
    if (!padstack || !layer)
        return padstack;
    ApertureTable* table = app->apertures;
    const int dcode = pst_dcode_of_layer(padstack, layer);
    if (dcode != -1 && apt_table_entry_type(table, dcode) == 5 && !tango_is_custom_thermal(dcode))
        return padstack;
    CadStyle* style = tango_style_of(padstack, styles);
    const std::int32_t c = style && style->clearance != kCadClearanceNotSet ? style->clearance : clearance;
    const std::int32_t drill = cad_padstack_drill_size(app, padstack);
    const int round = apt_table_find_or_add_shape(table, 1, drill + c, drill + c, 0.0, nullptr, nullptr);
    if (round == -1)
        return padstack;
    Padstack* result = pst_with_layer_dcode(app, padstack, layer, round);
    return result ? result : padstack;
}

int tango_plane_clearances(AppState* app, std::int32_t clearance)
{
    auto* first = static_cast<CadLayerMapEntry*>(g_tango.layer_map.first);
    for (CadLayerMapEntry* e = cad_layer_map_next_of_type(first, kAkPlane); e;
         e = cad_layer_map_next_of_type(e->next, kAkPlane)) {
        LayerRec* layer = e->layer;
        if (!layer)
            continue;
        ListHead* loose = dsn_via_list(app);
        for (Via* via = loose ? static_cast<Via*>(loose->first) : nullptr; via; via = via->next)
            via->padstack = tango_clearance_padstack(app, via->padstack, layer, clearance, &g_tango.via_styles);
        for (NetRec* net = net_first(app); net; net = net_next(net)) {
            ListHead* vias = net_vias(net);
            for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next)
                if (!tango_connected(layer, e->net, net, via->x, via->y))
                    via->padstack =
                        tango_clearance_padstack(app, via->padstack, layer, clearance, &g_tango.via_styles);
        }
        for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
            LayerRec* on = layer;
            if (c->mirror != 0 && lyr_partner(layer))
                on = lyr_partner(layer);
            for (CompPin* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next) {
                if (pin->kind != 2 || !pin->padstack)
                    continue;
                DbPoint at{pin->x, pin->y};
                sel_component_place_point(c, &at);
                if (pin->net && tango_connected(on, e->net, pin->net, at.x, at.y))
                    continue;
                pin_set_padstack(pin,
                                 tango_clearance_padstack(app, pin->padstack, on, clearance, &g_tango.pad_styles));
            }
        }
    }
    return 0;
}

int tango_plane_areas(AppState* app)
{
    Box box{};
    if (!sel_all_extents(app, &box))
        return 0;
    std::set<const void*> nets;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        nets.insert(net);
    auto* first = static_cast<CadLayerMapEntry*>(g_tango.layer_map.first);
    for (CadLayerMapEntry* e = cad_layer_map_next_of_type(first, kAkPlane); e;
         e = cad_layer_map_next_of_type(e->next, kAkPlane)) {
        if (!e->net || !e->layer)
            continue;
        ListHead* corners = vtx_list_new();
        if (!corners)
            return 2;
        vtx_append(corners, box.minx, box.maxy, 0);
        vtx_append(corners, box.maxx, box.maxy, 0);
        vtx_append(corners, box.maxx, box.miny, 0);
        vtx_append(corners, box.minx, box.miny, 0);
        vtx_append(corners, box.minx, box.maxy, 0);
        const DrawAttr attr{e->layer, -1, 1, 0};
        Item* area = itm_add_poly(app, net_items(e->net), corners, &attr, poly_orientation(corners), 2, e->net, 1);
        if (!area) {
            vtx_list_free(corners, 1);
            return 2;
        }
        for (LayerIndexNode* node = itm_index_first(e->layer->item_index); node; node = itm_index_next(node)) {
            Item* item = node->item;
            if (item == area || !item || (item->kind & 63) != kItemPoly || item->u.poly.subtype != 2)
                continue;
            if (!node->owner || node->owner == e->net || !nets.count(node->owner))
                continue;
            ListHead* copy = geo_vertex_list_copy(item->u.poly.vertices);
            if (copy)
                tango_add_polygon(app, area->u.poly.voids, -area->u.poly.sense, nullptr, copy, e->layer, 2, 0);
        }
    }
    return 0;
}

int tango_check_whole(AppState* app, std::FILE* stream, ImportFault* fault)
{
    AccelReader* reader = accel_reader_new(app, stream);
    if (!reader) {
        std::rewind(stream);
        return import_fault(fault, 0, "there is not enough memory to read it");
    }
    reader->quiet = 1;
    int header = kAccelKeyUnknown;
    if (accel_read_keyword(reader, &header) != kAccelOk || (header != kAkTangoproAscii && header != kAkAccelAscii))
        import_fault(fault, reader->line, "it is not a Tango PRO or ACCEL EDA file");
    int depth = 0, design = 0;
    std::int32_t opened = 0;
    bool top_name = false;
    while (!fault->what[0]) {
        const std::int32_t line = reader->line;
        if (accel_lex(reader) != kAccelOk) {
            import_fault(fault, reader->line, "the file ends inside a quoted text");
            break;
        }
        const int type = reader->type;
        if (type == kAccelTokEnd)
            break;
        if (top_name && type == kAccelTokWord && accel_object_index(reader->text) == kAoPcbdesign)
            design = 1;
        top_name = false;
        if (type == kAccelTokOpen) {
            if (depth == 0) {
                opened = line;
                top_name = true;
            }
            ++depth;
        } else if (type == kAccelTokClose && --depth < 0) {
            import_fault(fault, reader->line, "a \")\" closes no object");
        } else if (type == kAccelTokInteger || type == kAccelTokReal) {
            // no number of the format comes near this; coordinates are
            // checked again against the design's range as they are read
            double v = 0.0;
            if (!field_parse_real(reader->text, &v))
                import_fault(fault, reader->line, "%.40s is not a number", reader->text);
            else if (!(std::fabs(v) <= 1e9))
                import_fault(fault, reader->line, "the number %.40s is out of range", reader->text);
        }
    }
    if (depth > 0)
        import_fault(fault, reader->line, "the file ends inside the object opened in line %d", opened);
    if (!design)
        import_fault(fault, 0, "it holds no PCB design");
    accel_reader_free(reader);
    std::rewind(stream);
    return fault->what[0] ? 0 : 1;
}

// The reader's line where the last run of tango_import_stream failed; 0
// when it did not or no line is known.
static std::int32_t g_tango_failed_line = 0;
// Where the run of tango_import_stream notes the first damaged value: the
// import's fault while tango_import_file runs, else the run's own.
static ImportFault* g_tango_fault = nullptr;

int tango_import_stream(AppState* app, int flag, std::FILE* stream)
{
    (void)flag;
    g_tango_failed_line = 0;
    g_accel_errors_shown = 0;
    tango_context_reset(app);
    AccelReader* reader = accel_reader_new(app, stream);
    if (!reader) {
        accel_message(kAccelImportModule, 44, kSeverityNoMemory);
        return kAccelError;
    }
    g_tango.reader = reader;
    ImportFault own{};
    reader->fault = g_tango_fault ? g_tango_fault : &own;
    int header = kAccelKeyUnknown;
    const int word = accel_read_keyword(reader, &header);
    if (word != kAccelOk || (header != kAkTangoproAscii && header != kAkAccelAscii)) {
        accel_message(kAccelImportModule, 178, kSeverityError);
        tango_free_context();
        return kAccelError;
    }
    const char* title = header == kAkTangoproAscii ? "Import Tango PRO File" : "Import ACCEL EDA File";
    tango_progress_start(stream, "Reading Layer Information", &g_tango.meter_closed);
    std::snprintf(g_tango.title, sizeof g_tango.title, "Reading Layer Information");
    accel_reader_reset(reader, stream);
    accel_read_keyword(reader, &header);
    int found = 0;
    int status = tango_pass_layers(reader, &found);
    if (status != kAccelCancelled)
        ui_progress_close();
    if (status == kAccelOk && !found) {
        accel_message(kAccelImportModule, 177, kSeverityError);
        status = kAccelError;
    }
    if (status == kAccelOk) {
        std::snprintf(g_tango.title, sizeof g_tango.title, "%s", title);
        tango_progress_start(stream, g_tango.title, &g_tango.meter_closed);
        accel_reader_reset(reader, stream);
        accel_read_keyword(reader, &header);
        status = tango_pass_all(reader);
        // every component of the netlist is placed by the design
        if (status == kAccelOk)
            status = tango_check_placements(reader);
        if (status != kAccelCancelled)
            ui_progress_close();
    }
    // whatever path reported an error or met a damaged value, the import is
    // not taken in
    if (status == kAccelOk && (g_accel_errors_shown || reader->fault->what[0]))
        status = kAccelError;
    if (status != kAccelOk) {
        g_tango_failed_line = reader->fault->what[0] ? reader->fault->line : reader->line;
        tango_free_context();
        return status;
    }
    const int cut = reader->text_cut;
    // the file's coordinates count from its workspace corner: the design's
    // origin goes back to the relative origin the header gave
    if (g_tango.has_origin && (g_tango.origin_x || g_tango.origin_y))
        sel_offset_all(app, -g_tango.origin_x, -g_tango.origin_y);
    LibList* parts = dsn_footprint_list(app, 0);
    cad_footprint_pins_to_smt(parts);
    cad_component_pins_to_smt(app, dsn_component_list(app));
    tango_plane_clearances(app, g_tango.plane_clearance);
    tango_plane_areas(app);
    const int pour_flag = g_tango.pour_flag;
    tango_free_context();
    tango_clear_pin_nets(parts);
    cad_layers_on_with_data(app);
    cad_check_nets(app);
    app_mark_modified(app);
    tango_pair_mirror_layers(app);
    if (cut)
        accel_message(kAccelImportModule, 304, kSeverityWarning, kAccelTextBytes);
    if (pour_flag)
        accel_message(kAccelImportModule, 305, kSeverityComment);
    return kAccelOk;
}

int tango_import_file(AppState* app, int flag, const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        // a file that cannot be opened is reported (it used to fail silently)
        accel_message(kAccelImportModule, 179, kSeverityError, path ? path : "");
        return 0;
    }
    ImportFault fault{};
    if (!tango_check_whole(app, file, &fault)) {
        std::fclose(file);
        return import_refuse("Tango PRO / ACCEL EDA", path, &fault);
    }
    ImportGuard guard;
    if (!import_guard_begin(app, &guard, "Tango PRO / ACCEL EDA", path)) {
        std::fclose(file);
        return 0;
    }
    dsn_defaults_read(app);
    ui_cursor_wait();
    undo_suspend_and_clear(app);
    g_tango_fault = &fault;
    const int status = tango_import_stream(app, flag, file);
    g_tango_fault = nullptr;
    std::fclose(file);
    if (status != kAccelOk && g_tango_failed_line > 0)
        import_fault(&fault, g_tango_failed_line, "its data cannot be converted");
    const int imported = import_guard_end(
        app, &guard, status == kAccelOk ? kImportDone : status == kAccelCancelled ? kImportCancelled : kImportFailed,
        &fault);
    ui_toolbar_fill_dcodes(app);
    ui_indicators_sync(app);
    lyr_bar_redraw(app);
    if (imported)
        view_all(app);
    undo_pop_recording();
    ui_cursor_arrow();
    return imported;
}
