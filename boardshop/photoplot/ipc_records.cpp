// IPC-D-350 records: the record buffer and its card rule, coordinate and
// size fields, scale records, image records, and the polygon records of a
// layer's polygon group with the IPC layers that carry their voids.
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"

namespace {

constexpr long long kIpcMaxCoordinate = 99999999;  // eight digits
constexpr long long kIpcMaxSize = 9999;            // four digits
constexpr int kIpcNcData = 21, kIpcTemporary = 13;
constexpr int kIpcPolyKind = 32;
constexpr int kIpcFreeLayerTest = 2;  // unnamed ("Layer_") and empty

// The record being built and the file's fault state. One IPC-D-350 file is
// written at a time.
struct IpcRecordState {
    std::string record;
    std::string subject;
    int failed = 0;
};
IpcRecordState g_ipc;

// A value that does not fit its field would shift every later column: the
// file is stopped and the user told which record and value.
void ipc_overflow(const char* what, long long value)
{
    if (g_ipc.failed)
        return;
    g_ipc.failed = 1;
    char text[240];
    str_format(text, int(sizeof text), "IPC-D-350 export stopped: the %s %lld of %s does not fit its field.", what,
               value, g_ipc.subject.empty() ? "a record" : g_ipc.subject.c_str());
    msg_show(text, 2, 0);
}

void ipc_put_coordinate(char letter, long long count, int scaled)
{
    long long magnitude = std::llabs(count);
    if (scaled)
        magnitude /= 10;
    if (magnitude > kIpcMaxCoordinate) {
        ipc_overflow("coordinate", count);
        magnitude = 0;
    }
    char field[16];
    std::snprintf(field, sizeof field, "%c%c%08lld", letter, count < 0 && magnitude ? '-' : ' ', magnitude);
    g_ipc.record += field;
}

const IpcExportEntry* ipc_entry_of(const IpcExportEntry* entries, int layer_number)
{
    for (const IpcExportEntry* e = entries; e; e = e->next)
        if (e->layer == layer_number)
            return e;
    return nullptr;
}

// A free layer named "IPC_%02d" by the exported layer's number, added to the
// entry's composite with the polarity; null when no layer can be had (the
// fault is reported and the file stopped: polygons would be lost).
LayerRec* ipc_take_layer(AppState* app, LayerRec* layer, const IpcExportEntry* entry, int polarity)
{
    LayerRec* ipc = lyr_find_free_or_new(app, app->current_list, kIpcFreeLayerTest, nullptr);
    if (!ipc) {
        if (!g_ipc.failed) {
            g_ipc.failed = 1;
            char text[160];
            str_format(text, int(sizeof text),
                       "IPC-D-350 export stopped: no free layer for the voided polygons of layer %d.",
                       lyr_number(layer) + 1);
            msg_show(text, 2, 0);
        }
        return nullptr;
    }
    char name[16];
    str_format(name, int(sizeof name), "IPC_%02d", lyr_number(layer));
    lyr_change_name(ipc, name);
    Composite* comp = comp_get_or_create(comp_list(app), entry->composite);
    // a composite made for a lone layer holds the layer itself too
    if (comp && comp_slot_of_layer(comp, layer) < 0)
        comp_append_layer(comp, layer, 1, 0);
    ipc_comp_insert_layer(app, comp, lyr_number(layer), ipc, polarity);
    return ipc;
}

int ipc_has_voids(Item* polygon)
{
    ListHead* voids = itm_poly_voids(polygon);
    return voids && itm_first(voids) ? 1 : 0;
}

}  // namespace

void ipc_reset()
{
    g_ipc.record.clear();
    g_ipc.subject.clear();
    g_ipc.failed = 0;
}

int ipc_card_failed() { return g_ipc.failed; }

void ipc_set_subject(const char* text) { g_ipc.subject = text ? text : ""; }

void ipc_record_begin(const char* text)
{
    g_ipc.record.clear();
    ipc_put_text(text);
}

void ipc_put_text(const char* text)
{
    if (text)
        g_ipc.record += text;
}

const char* ipc_record_text() { return g_ipc.record.c_str(); }

// The photoplot records go through the tester outputs' card writer; only
// the buffer (any length) and the failure's report (gbr_write_error) are
// this writer's own.
int ipc_flush_record(AppState* app, std::FILE* file)
{
    std::string out;
    out.swap(g_ipc.record);
    if (g_ipc.failed)
        return 1;
    if (!ipc_card_write(app, file, out.data(), out.size())) {
        g_ipc.failed = 1;
        return gbr_write_error(1);
    }
    return 0;
}

int ipc_write_record(AppState* app, std::FILE* file, const char* text)
{
    g_ipc.record.clear();
    ipc_put_text(text);
    return ipc_flush_record(app, file);
}

long long ipc_count(AppState* app, std::int32_t value)
{
    int unit = app && app->settings ? app->settings->unit_system : 0;
    int resolution = app && app->settings ? app->settings->resolution : 1;
    double count = unit_from_db_f(double(value), unit) * double(resolution > 0 ? resolution : 1);
    return std::llround(count);
}

int ipc_size_scaled(AppState* app, std::int32_t size) { return ipc_count(app, size) > kIpcMaxSize ? 1 : 0; }

void ipc_put_size(AppState* app, const char* prefix, std::int32_t size, int scaled)
{
    long long count = ipc_count(app, size);
    long long written = scaled ? count / 10 : count;
    if (written > kIpcMaxSize || written < 0) {
        ipc_overflow("size", count);
        written = 0;
    }
    char field[24];
    std::snprintf(field, sizeof field, "%s%04lld", prefix ? prefix : "D", written);
    g_ipc.record += field;
}

int ipc_write_scale(AppState* app, std::FILE* file, int begin)
{
    return ipc_write_record(app, file, begin ? "P  SCALE 00100000" : "P  SCALE 00010000");
}

void ipc_put_xy(AppState* app, std::FILE* file, std::int32_t x, std::int32_t y, int scaled, int pair)
{
    if (pair == 2) {
        ipc_flush_record(app, file);
        g_ipc.record = "000" + std::string(27, ' ');
    }
    ipc_put_coordinate('X', ipc_count(app, x), scaled);
    ipc_put_coordinate('Y', ipc_count(app, y), scaled);
}

int ipc_write_polygon_record(AppState* app, ListHead* ring, int layer_number, std::FILE* file)
{
    char head[40];
    str_format(head, int(sizeof head), "142D0000L%02dS  NULL       G0   ", layer_number + 1);
    g_ipc.record = head;
    int pair = 0;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        ipc_put_xy(app, file, p.x, p.y, 0, pair);
        pair = pair == 2 ? 1 : pair + 1;
    }
    return ipc_flush_record(app, file);
}

int ipc_write_polygons(AppState* app, std::FILE* file, LayerRec* layer, ListHead* polygons, IpcExportEntry* entries)
{
    int voided = 0;
    for (Item* p = itm_first(polygons); p; p = itm_next(p))
        if (itm_kind(p) == kIpcPolyKind)
            voided |= ipc_has_voids(p);
    if (voided && entries) {
        if (const IpcExportEntry* entry = ipc_entry_of(entries, lyr_number(layer)))
            if (!ipc_take_layer(app, layer, entry, 1))
                return 0;
    }
    for (Item* p = itm_first(polygons); p && !g_ipc.failed; p = itm_next(p))
        if (itm_kind(p) == kIpcPolyKind)
            ipc_write_polygon_record(app, itm_vertices(p), lyr_number(layer), file);
    return voided;
}

int ipc_write_voids(AppState* app, std::FILE* file, LayerRec* layer, ListHead* polygons, IpcExportEntry* entries)
{
    const IpcExportEntry* entry = ipc_entry_of(entries, lyr_number(layer));
    if (!entry)
        return g_ipc.failed;
    LayerRec* ipc = ipc_take_layer(app, layer, entry, -1);
    if (!ipc)
        return 1;
    ipc_write_image(app, file, lyr_type(ipc), lyr_number(ipc));
    for (Item* p = itm_first(polygons); p && !g_ipc.failed; p = itm_next(p)) {
        if (itm_kind(p) != kIpcPolyKind)
            continue;
        for (Item* hole = itm_first(itm_poly_voids(p)); hole && !g_ipc.failed; hole = itm_next(hole))
            ipc_write_polygon_record(app, itm_vertices(hole), lyr_number(ipc), file);
    }
    ipc_write_image(app, file, lyr_type(layer), lyr_number(layer));
    return g_ipc.failed;
}

void ipc_comp_insert_layer(AppState* app, Composite* composite, int layer_number, LayerRec* new_layer,
                           int polarity)
{
    (void)app;
    if (!composite || !new_layer)
        return;
    CompositeLayer* before = nullptr;
    for (CompositeLayer* e = comp_layer_first(composite); e && !before; e = comp_layer_next(e))
        if (comp_layer_number(e) == layer_number)
            before = e;
    comp_append_layer(composite, new_layer, polarity, 0);
    // the new entry is the last; relink it before the layer's entry
    std::vector<CompositeLayer*> order;
    CompositeLayer* added = composite->last;
    for (CompositeLayer* e = composite->first; e; e = e->next) {
        if (e == added)
            continue;
        if (e == before)
            order.push_back(added);
        order.push_back(e);
    }
    if (!before)
        order.push_back(added);
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->slot = std::int32_t(i);
        order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
    }
    composite->first = order.front();
    composite->last = order.back();
}

int ipc_write_image(AppState* app, std::FILE* file, int layer_type, int layer_number)
{
    if (layer_type == kIpcNcData || layer_type == kIpcTemporary)
        return 0;
    int cond = 0, clear = 0;
    Composite* comp = comp_find(comp_list(app), comp_number_of_layer(comp_list(app), layer_number));
    for (CompositeLayer* e = comp_layer_first(comp); e; e = comp_layer_next(e)) {
        if (comp_layer_number(e) == layer_number) {
            cond = e->tag == 1;
            clear = comp_layer_polarity(e) == -1;
            break;
        }
    }
    char text[24];
    str_format(text, int(sizeof text), "P  IMAGE %s%s", cond ? "COND " : "NCON ", clear ? "NEG" : "POS");
    return ipc_write_record(app, file, text);
}
