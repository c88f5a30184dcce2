// The ACCEL ASCII export command and its driver: the file is written beside
// the target and put in its place only when the whole export succeeded; the
// library and design parts that need the styles met later are built in two
// scratch files and copied behind the style definitions.
#include <cctype>
#include <cstdio>

#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

struct AccelxScratch {
    char path[kPathSize] = "";
    std::FILE* file = nullptr;

    // 0, or 1 after message 1 when no scratch file can be made
    int open()
    {
        if (cad_temp_file(path, sizeof path, &file) == 0)
            return 0;
        file = nullptr;
        accel_message(kAccelExportModule, 1, kSeverityError);
        return 1;
    }
    ~AccelxScratch()
    {
        if (!file)
            return;
        std::fclose(file);
        std::remove(path);
    }
};

// Copies a scratch file, from its start, behind what the stream holds.
int accelx_join(std::FILE* from, std::FILE* to)
{
    std::rewind(from);
    if (path_copy_stream_lines(from, to) != 0) {
        accel_message(kAccelExportModule, 1, kSeverityError);
        return 1;
    }
    return 0;
}

void accelx_upper_refdes()
{
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* s = ctx ? ctx->shapes : nullptr; s; s = s->next)
        for (CadExportVariant* v = s->variants; v; v = v->next)
            for (CadComponentRecord* r = v->components; r; r = r->next)
                for (char* c = r->refdes; *c; ++c)
                    *c = char(std::toupper(static_cast<unsigned char>(*c)));
}

// The library's patterns and component definitions, the netlist and the
// design with its multilayer objects (the pads and vias copied from A).
int accelx_after_styles(AppState* app, int accel, std::FILE* pads, std::FILE* out)
{
    if (int status = accel_write_pattern_defs(app, 2, accel, out))
        return status;
    if (int status = accel_write_comp_defs(app, 2, out))
        return status;
    if (accel_write_close_at(out, 0) || accel_write_netlist(out, 0) ||
        accel_write_open_named(out, kAoPcbdesign, "PcbDesign_1", 0) || accel_write_design_header(out, 2) ||
        accel_write_layer_defs(out, 2) || accel_write_open_line(out, kAoMultilayer, 2) ||
        accel_write_placements(app, 4, out) || accelx_join(pads, out) || accel_write_close_at(out, 2))
        return 1;
    if (int status = accel_write_layer_contents(app, 2, accel, out))
        return status;
    return accel_write_close_at(out, 0);
}

int accelx_write(AppState* app, const char* path, int accel, std::FILE* out)
{
    if (accel_prepare(app) || accel_write_header(out, path, accel))
        return 1;
    AccelxScratch pads, rest;
    if (pads.open() || rest.open())
        return 1;
    if (cad_export_components(app) != 0) {
        accel_message(kAccelExportModule, 3, kSeverityNoMemory);
        return 2;
    }
    accelx_upper_refdes();
    if (int status = accel_merge_variants(app))
        return status;
    g_accelx.pad_number = 1;
    if (int status = accel_write_pads_vias(app, 4, pads.file))
        return status;
    if (int status = accelx_after_styles(app, accel, pads.file, rest.file))
        return status;
    if (accel_write_open_named(out, kAoLibrary, "Library_1", 0) || accel_write_pad_styles(app, 2, out) ||
        accel_write_via_styles(app, 2, out) || accel_write_text_styles(2, out) || accelx_join(rest.file, out))
        return 1;
    return 0;
}

}  // namespace

int accel_write_design(AppState* app, const char* path, int accel, std::FILE* out)
{
    // a device name on two footprints would make two definitions of one name
    if (cad_check_device_names(app))
        return 1;
    g_accelx.skipped_fill = 0;
    g_accelx.unstyled = 0;
    cad_check_nets(app);
    const int status = accelx_write(app, path, accel, out);
    accel_export_release();
    cad_unhighlight_pads(app);
    if (g_accelx.skipped_fill)
        accel_message(kAccelExportModule, 4, kSeverityComment);
    if (g_accelx.unstyled)
        accel_message(kAccelExportModule, 6, kSeverityComment);
    return status;
}

int accel_export_file(AppState* app, const char* path, int accel)
{
    char temp[kPathSize];
    std::FILE* out = path && *path ? out_file_open(path, "w", temp) : nullptr;
    if (!out) {
        accel_message(kAccelExportModule, 2, kSeverityError, path ? path : "");
        return 0;
    }
    ui_cursor_wait();
    ui_flash(app, "Exporting %s", path);
    undo_push_recording(0);
    accel_writer_bind(app);
    int status = accel_write_design(app, path, accel, out);
    undo_pop_recording();
    // the target is replaced only by a whole file
    if (!out_file_close(out, temp, path, status == 0) && status == 0) {
        accel_message(kAccelExportModule, 1, kSeverityError);
        status = 1;
    }
    ui_flash_close(app);
    ui_cursor_arrow();
    return status == 0 ? 1 : 0;
}
