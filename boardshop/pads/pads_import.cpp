// PADS ASCII import: the entry, the driver that runs the header probe, the
// LAYER DATA pass and the section loop, the finishing steps, and the small
// services the section readers share (messages, layers, nets).
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"
#include "plat/window.h"

PadsImport g_pads;

namespace {

// Warning n of pads_warn_once and its message number.
constexpr int kPadsWarnMessages[13] = {3, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 241, 242};

void padsi_unit_from_code(int code)
{
    switch (code) {
    case 2: g_pads.units = 0; break;
    case 3: g_pads.units = 2; break;
    case 4: g_pads.units = 1; break;
    case 5: g_pads.units = 3; break;
    default: break;
    }
}

void padsi_settings(void)
{
    char value[11] = {};
    g_pads.raster_poly = 1;
    if (ini_read("Interfaces", "PadsRasterPoly", "On", value, sizeof value) > 0)
        g_pads.raster_poly = std::strcmp(value, "On") == 0 ? 1 : 0;
    // inches; beyond 0.02 or not positive: half a thou
    g_pads.arc_tolerance = 6350.0;
    if (ini_read("Preferences", "Arc_Approximation_Tolerance", "0.0005", value, sizeof value) > 0) {
        double v = 0.0;
        if (field_parse_real(value, &v) && v > 0.0 && v <= 0.02)
            g_pads.arc_tolerance = v * 12700000.0;
    }
}

// The driver's action for a section line; 0 when the loop reads on.
int padsi_section(PadsReader* r, int code, bool* read_next)
{
    *read_next = false;
    using Reader = int (*)(PadsReader*);
    static const struct {
        int code;
        Reader read;
        const char* section;  // names the records of a damaged field
    } kReaders[] = {
        {9, pads_lines_read, "LINES"},      {10, pads_text_read, "TEXT"},
        {11, pads_read_via_section, "VIA"}, {12, pads_pour_read, "POUR"},
        {18, pads_route_read, "ROUTE"},     {20, pads_misc_read, "MISC"},
        {13, pads_read_decals, "PARTDECAL"}, {14, pads_read_part_types, "PARTTYPE"},
        {15, pads_read_parts, "PART"},      {24, pads_read_testpoints, "TESTPOINT"},
        {25, pads_read_jumpers, "JUMPER"},
    };
    if (code >= 2 && code <= 5) {
        padsi_unit_from_code(code);
        *read_next = true;
        return kPadsOk;
    }
    if (code == 6) {
        g_pads.section = "PCB";
        const int result = pads_read_pcb(r);
        return result ? result : pads_after_pcb(r->app);
    }
    if (code == 7) {
        g_pads.end_met = 1;
        return kPadsOk;
    }
    for (const auto& row : kReaders) {
        if (row.code != code)
            continue;
        if (pads_require_pcb(r))
            return kPadsFailed;
        g_pads.section = row.section;
        return row.read(r);
    }
    *read_next = true;
    return kPadsOk;
}

int padsi_section_loop(PadsReader* r)
{
    int result = kPadsOk;
    pads_next_line(r);
    while (!g_pads.end_met && result == kPadsOk && !r->at_end) {
        bool read_next = false;
        result = padsi_section(r, pads_keyword_code(r->line), &read_next);
        if (read_next)
            pads_next_line(r);
        if (result == kPadsOk && !r->at_end && !g_pads.end_met)
            result = pads_progress(r);
    }
    return result;
}

void padsi_clear_highlights(ListHead* items)
{
    for (Item* item = items ? static_cast<Item*>(items->first) : nullptr; item; item = item->next)
        item->kind &= 0x7f;  // bit 7: the import's copper mark
}

// After a successful read: layers with data On, planes, partners, unused
// layers and footprints gone, SMT pins derived.
void padsi_finish(AppState* app, int process_planes)
{
    cad_layers_on_with_data(app);
    if (process_planes)
        cad_negative_planes(app);
    app_mark_modified(app);
    pads_pair_partners(app);
    lyr_remove_unused(app);
    pads_add_zero_back(app);
    dsn_delete_unused_footprints(app);
    cad_footprint_pins_to_smt(dsn_footprints(app));
    cad_component_pins_to_smt(app, dsn_component_list(app));
    if (app->settings)
        app->settings->refresh_fonts = 0;
}

// A header keyword "PADS-POWERPCB-V..." carries its version as digits and
// points: one that holds anything else is damaged (a version this reader
// does not know reads as unrecognised, as the format says).
bool padsi_version_readable(const char* line)
{
    const char* key = nullptr;
    for (char mark : {'*', '!'}) {
        const char* open = std::strchr(line, mark);
        if (open && std::strchr(open + 1, mark)) {
            key = open + 1;
            break;
        }
    }
    static const char kPrefix[] = "PADS-POWERPCB-V";
    if (!key || std::strncmp(key, kPrefix, sizeof kPrefix - 1) != 0)
        return true;
    const char* v = key + sizeof kPrefix - 1;
    if (!(*v >= '0' && *v <= '9'))
        return false;
    for (; *v && *v != '-' && *v != '*' && *v != '!'; ++v)
        if (!((*v >= '0' && *v <= '9') || *v == '.'))
            return false;
    return true;
}

}  // namespace

void pads_message(int number, int severity, ...)
{
    int help = 0;
    const char* format = msg_get(kPadsModule, number, &help, nullptr, nullptr);
    char text[kPadsLineBuffer + 256];
    va_list args;
    va_start(args, severity);
    str_vformat(text, sizeof text, format ? format : "", args);
    va_end(args);
    // whatever path reported it, an import that showed an error is not
    // taken in
    if (severity <= kSeverityError)
        g_pads.error_shown = 1;
    msg_show(text, severity, help);
}

void pads_line_message(PadsReader* reader, int number, int severity)
{
    if (severity <= kSeverityError && !g_pads.error_shown)
        g_pads.error_line = reader->line_number;
    pads_message(number, severity, reader->line, reader->line_number);
}

void pads_warn_once(int n)
{
    if (n == 13) {
        std::memset(g_pads.warned, 0, sizeof g_pads.warned);
        return;
    }
    if (n < 0 || n > 12 || g_pads.warned[n])
        return;
    g_pads.warned[n] = 1;
    const bool optional = n == 2 || n == 3 || (n >= 5 && n <= 8);
    if (optional && !g_pads.full_mode)
        return;
    // terminal copper joined to its pads is how odd pad shapes come in (the
    // export writes them so): a note of a conversion that lost nothing, which
    // the frame's table of boxes lets a batch run pass
    pads_message(kPadsWarnMessages[n], kSeverityWarning);
}

LayerRec* pads_layer(AppState* app, int number)
{
    if (number == 0)
        return g_pads.zero_layer;
    if (number < 0 || number >= kPadsLayerCount)
        return nullptr;
    return lyr_find(app->current_list, number - 1);
}

NetRec* pads_net(AppState* app, const char* name)
{
    NetRec* net = net_find_or_create(app, name);
    if (!net)
        pads_message(24, kSeverityNoMemory, name);
    return net;
}

int pads_read(AppState* app, int process_planes, std::FILE* file, int read_mode)
{
    g_pads.read_mode = read_mode;
    g_pads.full_mode = read_mode >= 1 && read_mode <= 3 ? 1 : 0;
    pads_warn_once(13);
    PadsReader* r = pads_reader_open(app, file);
    if (!r) {
        pads_message(44, kSeverityNoMemory);
        return kPadsFailed;
    }
    g_pads.via_decal_seen = 0;
    g_pads.pcb_seen = 0;
    g_pads.end_met = 0;
    g_pads.meter_closed = 0;
    g_pads.version = 0;
    g_pads.units = 0;
    g_pads.layer_line_tokens = 31;
    g_pads.zero_layer = g_pads.zero_back_layer = g_pads.silk_top_layer = nullptr;
    g_pads.layer_data_count = 0;
    g_pads.mixed_planes = 0;
    g_pads.teardrop_flags = 0;
    g_pads.error_shown = 0;
    g_pads.error_line = 0;
    g_pads.section = nullptr;
    g_pads.field_fault = ImportFault{};
    // the import's custom apertures and shapes belong to the new design: the
    // cache of an earlier import names another design's D-codes
    cad_shape_cache_reset();
    pads_scratch_reset(app);
    pads_via_list_free();
    pads_plane_nets_free();
    pads_thermal_sites_free();
    // texts: the current style, justified left and on the base line, 125 mil
    if (app->settings)
        g_pads.design_text_style = app->settings->text_style;
    g_pads.design_text_style.prev = g_pads.design_text_style.next = nullptr;
    g_pads.design_text_style.just = kJustLeft | kJustBase;
    g_pads.text_style = g_pads.design_text_style;
    // an empty box 28 inches each way, ready to take extents
    g_pads.limit_box = Box{355600000, -355600000, -355600000, 355600000};
    g_pads.text_style.height = 1587500;
    padsi_settings();

    // header probe: the first significant line sets the version
    pads_next_line(r);
    pads_rewind_file(r);
    std::fseek(file, 0, SEEK_END);
    g_pads.file_size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    g_pads.progress_step = g_pads.file_size / 20;
    g_pads.bytes_done = 0;
    g_pads.progress_title = "PADS In";
    ui_progress(g_pads.progress_title, 0);

    int result = kPadsOk;
    if (g_pads.version != 0) {
        pads_fonts_free();
        if (pads_read_layer_data(r)) {
            pads_message(211, kSeverityError);
            result = kPadsFailed;
        } else {
            const int font = pads_font_load(app, "ROMANSIM.FNT");
            if (font == 1) {
                pads_message(212, kSeverityError);
                result = kPadsFailed;
            } else if (font == 2) {
                result = kPadsNoMemory;
            }
        }
        g_pads.bytes_done = 0;
        pads_rewind_file(r);
        ui_progress(g_pads.progress_title, 0);
    }
    if (g_pads.version >= 5 && result == kPadsOk)
        pads_tables_reset();
    if (result == kPadsOk)
        result = padsi_section_loop(r);
    if (!g_pads.meter_closed && result != kPadsCancelled)
        ui_progress_close();
    if (result == kPadsOk)
        result = pads_plane_thermals(app, g_pads.thermal_width);
    if (result == kPadsOk && g_pads.error_shown)
        result = kPadsFailed;
    pads_reader_close(r);
    pads_via_list_free();
    pads_plane_nets_free();
    pads_thermal_sites_free();
    pads_footprint_pins_clear_nets(app);
    pads_scratch_reset(app);
    if (result != kPadsOk)
        app_job_reset(app);
    else
        padsi_finish(app, process_planes);
    if (g_pads.version != 0)
        pads_fonts_free();
    pads_layer_nets_free();
    // the tables go whatever the result, so that a refused file leaks nothing
    pads_tables_free();
    // the plot documents still read the layer names and associations
    if (result == kPadsOk && g_pads.version >= 5 && g_pads.full_mode)
        result = pads_cam_documents_run(app, file);
    if (result == kPadsOk && g_pads.error_shown)
        result = kPadsFailed;
    pads_layer_info_clear();
    padsi_clear_highlights(dsn_item_list(app));
    for (FootprintDef* fp = lib_fp_first(dsn_footprints(app)); fp; fp = fp->next)
        padsi_clear_highlights(fp->graphics);
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        padsi_clear_highlights(c->graphics);
    for (NetRec* net = net_first(app); net; net = net_next(net))
        padsi_clear_highlights(net_items(net));
    if (LayerRec* top = lyr_first_of_type(app->current_list, kPadsTypeRefdesTop))
        lyr_put_type(top, kPadsTypeGraphic);
    if (LayerRec* bottom = lyr_first_of_type(app->current_list, kPadsTypeRefdesBottom))
        lyr_put_type(bottom, kPadsTypeGraphic);
    if (!g_pads.meter_closed)
        ui_progress_close();
    return result;
}

void pads_view_setup(AppState* app, double scale)
{
    plat::RECT client{};
    if (app->window && app->window->main)
        plat::GetClientRect(app->window->main, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    if (width == 0)
        width = 640;
    if (height == 0)
        height = 480;
    if (g_pads.first_import && scale <= 1.0)
        scale = 500.0;
    g_pads.first_import = 0;
    if (scale < 1.0)
        scale = 1.0;
    const double extent = 715000000.0 / scale;
    const double ratio = static_cast<double>(std::abs(height) / std::abs(width));
    if (ratio <= 1.0)
        view_set_size(app, static_cast<std::int32_t>(extent), static_cast<std::int32_t>(ratio * extent), kEditorCam);
    else
        view_set_size(app, static_cast<std::int32_t>(extent / ratio), static_cast<std::int32_t>(extent), kEditorCam);
}

// The whole file read before the design is touched: lines within the limit,
// a *PCB* section, and its end: the *END* line that ends the read (what
// follows it is not read) or, in a file without one, the layer data block of
// its *MISC* section closed by its last line (as this program's export ends
// a file) with a line feed after it; 0 with the fault noted when not.
int pads_check_whole(std::FILE* file, ImportFault* fault)
{
    ImportLines lines;
    import_lines_open(&lines, file);
    int pcb = 0, end = 0, status = 0;
    int misc = 0, depth = 0, layer_data = 0, closed = 0;
    while (!end && (status = import_lines_next(&lines, fault)) == 1) {
        const int code = pads_keyword_code(lines.text);
        if (!pcb && !padsi_version_readable(lines.text)) {
            import_fault(fault, lines.number, "the version of its header line cannot be read");
            status = -1;
            break;
        }
        pcb |= code == 6;
        end = code == 7;
        if (code == 20)
            misc = 1;
        else if (code != 0)
            misc = layer_data = depth = 0;
        // the line without its blanks
        const char* text = lines.text;
        std::size_t length = lines.length;
        while (length && (*text == ' ' || *text == '\t'))
            ++text, --length;
        while (length && (text[length - 1] == ' ' || text[length - 1] == '\t'))
            --length;
        if (length == 0)
            continue;
        closed = 0;
        if (misc && !layer_data && depth == 0 && length == 10 && std::strncmp(text, "LAYER DATA", 10) == 0) {
            layer_data = 1;
        } else if (layer_data && length == 1 && *text == '{') {
            ++depth;
        } else if (layer_data && length == 1 && *text == '}' && depth > 0) {
            closed = --depth == 0;
            if (closed)
                layer_data = 0;
        }
    }
    const std::int32_t last = lines.number;
    const int unended = lines.unended;
    import_lines_close(&lines);
    std::rewind(file);
    if (status < 0)
        return 0;
    if (!pcb)
        return import_fault(fault, 0, "the *PCB* section is missing");
    if (!end && unended)
        return import_fault(fault, last, "the file ends inside a line: it is cut short");
    if (!end && !closed)
        return import_fault(fault, last, "the file ends before its *END* line: it is cut short");
    return 1;
}

int pads_import(AppState* app, int process_planes, int read_mode, const char* file_name)
{
    std::FILE* file = file_name ? std::fopen(file_name, "r") : nullptr;
    if (!file) {
        pads_message(246, kSeverityError, file_name ? file_name : "");
        return 0;
    }
    ImportFault fault{};
    if (!pads_check_whole(file, &fault)) {
        std::fclose(file);
        return import_refuse("PADS", file_name, &fault);
    }
    ImportGuard guard;
    if (!import_guard_begin(app, &guard, "PADS", file_name)) {
        std::fclose(file);
        return 0;
    }
    dsn_defaults_read(app);
    ui_cursor_wait();
    undo_push_recording(0);
    const int result = pads_read(app, process_planes, file, read_mode);
    std::fclose(file);
    // the first damaged field, where one was met, says where it went wrong
    if (result != kPadsOk && g_pads.field_fault.what[0])
        fault = g_pads.field_fault;
    if (result != kPadsOk && g_pads.error_line > 0)
        import_fault(&fault, g_pads.error_line, "its data cannot be converted");
    const int imported = import_guard_end(
        app, &guard, result == kPadsOk ? kImportDone : result == kPadsCancelled ? kImportCancelled : kImportFailed,
        &fault);
    if (imported) {
        view_set_center(app, g_pads.window_centre_x - g_pads.origin_x, g_pads.window_centre_y - g_pads.origin_y);
        pads_view_setup(app, g_pads.scale);
    }
    mc_update_layerbar();
    mc_update_dcodebar(app);
    ui_indicators_refresh(app);
    if (imported)
        cmd_view_all(app, 0, 0, 0);
    ui_redraw_view(app);
    undo_pop_recording();
    ui_cursor_arrow();
    return imported;
}
