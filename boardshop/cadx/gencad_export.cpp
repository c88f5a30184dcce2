// GenCAD export: the command, the driver that writes the sections in their
// fixed order (the routes and components built first in temporary files and
// joined behind the shapes they need), and the GenCAD names of the layers.
// The target file is replaced only when the whole export succeeded.
#include <cstdio>
#include <cstring>

#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// The codes are what lyr_type returns. Top is 0 and bottom 3, while gcx_inner takes 1, 2 and 14 as
// the inner copper layers.
constexpr int kGcxTop = 0;
constexpr int kGcxBottom = 3;
constexpr int kGcxSpanSet = 1;  // blind or buried via span
constexpr std::int32_t kGcxTenMils = 127000;

bool gcx_inner(int type) { return type == 1 || type == 2 || type == 14; }

// Every electrical inner layer named INNERn, GROUNDn, LAYERSETn or POWERn.
bool gcx_keep_names(ListHead* layers)
{
    // A board without inner layers never enters the test below and gets true, so its outer layers
    // are named in the keep-names branch.
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        if (!gcx_inner(lyr_type(l)))
            continue;
        std::int32_t number = 0;
        // Only the prefix decides and the number is ignored. One inner layer with another kind of
        // name makes the whole board go through renaming.
        const int prefix = gencad_layer_prefix(lyr_name(l), &number);
        if (prefix != kGcPrefixInner && prefix != kGcPrefixGround && prefix != kGcPrefixLayerset &&
            prefix != kGcPrefixPower)
            return false;
    }
    return true;
}

void gcx_enter(LayerRec* layer, const char* name)
{
    // The first name entered for a layer stays, so later passes may offer the same layer again
    // without harm. A null layer, such as a missing top, is passed over.
    if (layer && !cad_export_layer_find(g_gencad_export.layers, layer))
        cad_export_layer_add(&g_gencad_export.layers, name, 0, layer, 0);
}

void gcx_enter_numbered(LayerRec* layer, const char* prefix, int* counter)
{
    // This test comes before the counter moves, so a layer met twice uses up no number and the
    // sequence has no gaps.
    if (!layer || cad_export_layer_find(g_gencad_export.layers, layer))
        return;
    char name[32];
    str_format(name, sizeof name, "%s%d", prefix, ++*counter);
    cad_export_layer_add(&g_gencad_export.layers, name, 0, layer, 0);
}

// The members of a span set as INNERn, the outer copper layers left for
// their own words.
void gcx_enter_set(LayerSet* set, LayerRec* top, LayerRec* bottom, int* inner)
{
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next)
        if (m->layer && m->layer != top && m->layer != bottom)
            gcx_enter_numbered(m->layer, "INNER", inner);
}

bool gcx_set_holds(LayerSet* set, LayerRec* layer)
{
    for (LayerSetMember* m = set ? set->first : nullptr; m && layer; m = m->next)
        if (m->layer == layer)
            return true;
    return false;
}

int gcx_temp(char* path, std::FILE** out)
{
    const int status = cad_temp_file(path, kPathSize, out);
    if (status)
        accel_message(kGcExportModule, 102, 2, status == 2 ? "CX" : path);
    return status ? 1 : 0;
}

// Taking the pointer by reference lets it be cleared for the caller. A file that was never created
// is null and is left alone.
void gcx_drop_temp(std::FILE*& file, const char* path)
{
    if (!file)
        return;
    std::fclose(file);
    std::remove(path);
    file = nullptr;
}

int gcx_join(std::FILE* from, std::FILE* to)
{
    // The stream stands at its end after the section writers, so without this the copy would find
    // nothing to read.
    std::rewind(from);
    if (path_copy_stream_lines(from, to) != 0) {
        accel_message(kGcExportModule, 1, 2);
        return 1;
    }
    return 0;
}

// Sections into a file: the primitives write wherever `out` points.
template <typename... Writers>
int gcx_sections(AppState* app, std::FILE* file, Writers... writers)
{
    g_gencad_export.out = file;
    // The fold calls the writers from left to right and stops calling at the first nonzero status.
    // If the second of three returns 1, the third is not run and 1 is returned.
    int status = 0;
    ((status = status ? status : writers(app)), ...);
    return status;
}

void gcx_end_messages(AppState* app)
{
    if (g_gencad_export.inexact)
        accel_message(kGcExportModule, 3, 3);
    if (g_gencad_export.text_font)
        accel_message(kGcExportModule, 18, 3, unit_format_db_cur_trimmed(app, kGcxTenMils));
    if (g_gencad_export.unfilled)
        accel_message(kGcExportModule, 4, 4);
    if (g_gencad_export.polygon_skipped)
        accel_message(kGcExportModule, 27, 4);
}

}  // namespace

const char* gencad_layer_name(LayerRec* layer)
{
    // Null means the layer has no entry or an empty name. The entry belongs to the table that
    // gencad_export frees at its end, so the result must not be kept beyond that.
    CadLayerName* entry = cad_export_layer_find(g_gencad_export.layers, layer);
    return entry && entry->name[0] ? entry->name : nullptr;
}

void gencad_name_layers(AppState* app)
{
    ListHead* layers = app->current_list;
    LayerRec* top = lyr_first_of_type(layers, kGcxTop);
    LayerRec* bottom = lyr_first_of_type(layers, kGcxBottom);
    int inner = 0;
    if (gcx_keep_names(layers)) {
        for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
            const int type = lyr_type(l);
            if (type == kGcxTop)
                gcx_enter(l, "TOP");
            else if (type == kGcxBottom)
                gcx_enter(l, "BOTTOM");
            else if (gcx_inner(type))
                gcx_enter(l, lyr_name(l));
        }
    } else {
        // renamed from the top down through the span sets
        LayerSetList* sets = dsn_layer_sets(app);
        // With span sets {top, A}, {B, C} and {C, bottom}, A becomes INNER1, B INNER2 and C
        // INNER3. The last set then adds nothing, because C already has its name.
        LayerSet* top_set = nullptr;
        LayerSet* bottom_set = nullptr;
        for (LayerSet* s = sets ? sets->first : nullptr; s; s = s->next) {
            if (s->type != kGcxSpanSet)
                continue;
            if (!top_set && gcx_set_holds(s, top))
                top_set = s;
            if (!bottom_set && gcx_set_holds(s, bottom))
                bottom_set = s;
        }
        gcx_enter(top, "TOP");
        gcx_enter_set(top_set, top, bottom, &inner);
        for (LayerSet* s = sets ? sets->first : nullptr; s; s = s->next)
            if (s->type == kGcxSpanSet && s != top_set && s != bottom_set)
                gcx_enter_set(s, top, bottom, &inner);
        // One set can hold both outer layers. It was then numbered as the top set and needs no
        // second pass.
        if (bottom_set != top_set)
            gcx_enter_set(bottom_set, top, bottom, &inner);
        gcx_enter(bottom, "BOTTOM");
    }
    int graphic = 0;
    // Inner layers outside every span set continue the same count, so after INNER3 comes INNER4.
    // Layers that already have a name are unaffected.
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        switch (lyr_type(l)) {
        case 1: case 2: case 14: gcx_enter_numbered(l, "INNER", &inner); break;
        case 4: case 18: gcx_enter_numbered(l, "LAYER", &graphic); break;
        // Unlike the numbered names, these are fixed words, so several layers can share one.
        case 7: case 16: gcx_enter(l, "SILKSCREEN_TOP"); break;
        case 8: case 17: gcx_enter(l, "SILKSCREEN_BOTTOM"); break;
        case 11: gcx_enter(l, "SOLDERMASK_TOP"); break;
        case 12: gcx_enter(l, "SOLDERMASK_BOTTOM"); break;
        case 19: gcx_enter(l, "SOLDERPASTE_TOP"); break;
        case 20: gcx_enter(l, "SOLDERPASTE_BOTTOM"); break;
        default: break;
        }
    }
}

// Returns 0 on success. The caller keeps ownership of the stream and closes it, whatever the
// outcome.
int gencad_export(AppState* app, std::FILE* out)
{
    // Clears the flags and layer table of the previous run, so it must come before the units and
    // the layer names are set.
    g_gencad_export = {};
    gencad_export_units(app);
    CadExportContext context;
    cad_export_begin(app, &context, 4, 21);
    cad_export_set_device_flag(0);
    gencad_name_layers(app);

    int status = cad_export_components(app);
    if (status) {
        g_gencad_export.no_entry = 1;
    } else {
        // the instances of the n-th variant over all shapes record n
        std::int32_t n = 0;
        // The count runs on across shapes. If the first shape has two variants and the second has
        // one, the components of that last variant record 3.
        for (CadExportShape* s = context.shapes; s; s = s->next)
            for (CadExportVariant* v = s->variants; v; v = v->next) {
                ++n;
                for (CadComponentRecord* c = v->components; c; c = c->next)
                    c->writer1 = n;
            }
        g_gencad_export.via_shapes = 1;
        status = gcx_sections(app, out, gencad_write_header, gencad_write_board);
    }
    char first_path[kPathSize] = "", second_path[kPathSize] = "";
    std::FILE* first = nullptr;
    std::FILE* second = nullptr;
    // If the first temporary file fails, the second is not tried and stays null, which the
    // clean-up below accepts.
    if (status == 0)
        status = gcx_temp(first_path, &first) || gcx_temp(second_path, &second);
    if (status == 0)
        status = gcx_sections(app, second, gencad_write_devices, gencad_write_signals, gencad_write_tracks,
                              gencad_write_layers, gencad_write_routes);
    if (status == 0)
        status = gcx_sections(app, first, gencad_write_components);
    // The output switches back to the target, where the header and board already stand. The joins
    // then append the components, followed by the devices through to the routes.
    if (status == 0)
        status = gcx_sections(app, out, gencad_write_pads, gencad_write_padstacks, gencad_write_shapes);
    if (status == 0)
        status = gcx_join(first, out) || gcx_join(second, out);
    // Reached on success and failure alike, so no temporary file outlives the export.
    gcx_drop_temp(first, first_path);
    gcx_drop_temp(second, second_path);
    g_gencad_export.out = nullptr;
    if (g_gencad_export.no_entry)
        accel_message(kGcExportModule, 103, 2);
    cad_unhighlight_pads(app);
    cad_export_free();
    cad_export_layer_free(&g_gencad_export.layers);
    gcx_end_messages(app);
    return status;
}

int gencad_export_file(AppState* app, const char* path)
{
    char temp[kPathSize];
    std::FILE* out = path && *path ? out_file_open(path, "w", temp) : nullptr;
    if (!out) {
        accel_message(kGcExportModule, 101, 2, path ? path : "");
        return 0;
    }
    ui_cursor_wait();
    ui_flash(app, "Exporting %s", path);
    // Must be matched by the pop below, so nothing between the two may return early.
    undo_push_recording(0);
    int status = gencad_export(app, out);
    undo_pop_recording();
    // The close is called first in the condition so that it also runs after a failed export. The
    // message is given only when the export itself succeeded and the close did not.
    if (!out_file_close(out, temp, path, status == 0) && status == 0) {
        accel_message(kGcExportModule, 1, 2);
        status = 1;
    }
    ui_flash_close(app);
    ui_cursor_arrow();
    // The result is turned round here: gencad_export gives 0 for success, this function gives 1.
    return status == 0 ? 1 : 0;
}
