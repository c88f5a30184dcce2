// PADS ASCII export: the entry and the driver that writes the sections in
// their fixed order. The route and part records are built in temporary
// files and joined behind the *PART* section; the target file is replaced
// only when the whole export succeeded.
#include <cstdio>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_export.h"

namespace {

// Looks up the message text and its help number by module and number, then fills in up to two
// strings. A null format or argument becomes an empty string, so callers may pass nullptr where a
// message takes no text.
void padsx_show(int module, int number, int severity, const char* format_arg, const char* second = nullptr)
{
    int help = 0;
    const char* format = msg_get(module, number, &help, nullptr, nullptr);
    char text[kPathSize + 512];
    str_format(text, sizeof text, format ? format : "", format_arg ? format_arg : "", second ? second : "");
    msg_show(text, severity, help);
}

// The same path for messages of this module whose one argument is an integer.
void padsx_show_number(int number, int severity, int value)
{
    int help = 0;
    const char* format = msg_get(kPadsxModule, number, &help, nullptr, nullptr);
    char text[512];
    str_format(text, sizeof text, format ? format : "", value);
    msg_show(text, severity, help);
}

// Turns the warning flags that the writers leave in g_padsx into messages. A flag is set many
// times but reported once, so a thousand clamped widths give one warning for the whole export.
void padsx_warnings(AppState* app)
{
    if (g_padsx.warn_polygon_split)
        padsx_show_number(3, kSeverityWarning, g_padsx.piece_limit);
    if (g_padsx.warn_width_clamped) {
        char mils[64];
        // Message 8 takes the same width twice, so the text is formatted once into a local buffer
        // and passed for both arguments.
        str_format(mils, sizeof mils, "%s", unit_format_db_cur_trimmed(app, kPadsxMaxWidth));
        padsx_show(kPadsxModule, 8, kSeverityWarning, mils, mils);
    }
    // 127000 is the 10 mil width that pads_put_text_record uses for texts whose font is not a
    // stroke font.
    if (g_padsx.warn_text_width)
        padsx_show(kPadsxModule, 18, kSeverityWarning, unit_format_db_cur_trimmed(app, 127000));
    if (g_padsx.warn_pad_clamped)
        padsx_show(kPadsxModule, 21, kSeverityWarning, unit_format_db_cur_trimmed(app, kPadsxMaxPad));
    if (g_padsx.warn_pad_small)
        padsx_show(kPadsxModule, 22, kSeverityWarning, nullptr);
    if (g_padsx.warn_unfilled_hatch)
        padsx_show(kPadsxModule, 4, kSeverityComment, nullptr);
}

// A temporary file; 0, else the message naming it (or its folder) and 2
// when no name could be made, 1 when it cannot be opened.
int padsx_temp(char* path, std::FILE** stream)
{
    const int status = cad_temp_file(path, kPathSize, stream);
    if (status)
        padsx_show(kPadsxModule, 109, kSeverityError, status == 2 ? "CX" : path);
    return status;
}

// Takes the stream by reference and nulls it, so a stream that was never opened or is already
// dropped is skipped and its path is not touched.
void padsx_drop_temp(std::FILE*& stream, const char* path)
{
    if (!stream)
        return;
    std::fclose(stream);
    std::remove(path);
    stream = nullptr;
}

// Copies a temporary file behind the main file; 1 after a failed write.
int padsx_join(std::FILE* from, std::FILE* to)
{
    // The file has just been written, so its position is at the end. Without the rewind nothing
    // would be copied, and C requires a repositioning between writing and reading one stream.
    std::rewind(from);
    if (path_copy_stream_lines(from, to) != 0) {
        pads_report_write_error();
        return 1;
    }
    return 0;
}

// Fills three streams at once: finished sections go to the main stream, while route and part
// records wait in their own files until their place in the section order is reached. The first
// non-zero status ends the work; the caller closes and removes both temporary files.
int padsx_parts_and_routes(AppState* app, std::int32_t drawn_items, std::FILE* stream, std::FILE* routes,
                           std::FILE* parts)
{
    if (int status = cad_export_components(app))
        return status;
    if (pads_put_line("*ROUTE*", routes))
        return 1;
    // Whatever the route writer puts on the main stream still falls under *LINES*, because *VIA*
    // is headed only afterwards. drawn_items is the last number given to a drawn item, handed on
    // as the writer's starting number.
    if (int status = pads_write_routes(app, drawn_items, routes, stream, parts))
        return status;
    if (pads_put_line("*VIA*  ITEMS", stream))
        return 1;
    if (int status = pads_write_vias(app, g_padsx.copper_count, stream))
        return status;
    // Via and pad parts are produced before the *PART* heading exists, hence the temporary file.
    if (int status = pads_write_via_parts(app, parts))
        return status;
    if (int status = pads_write_pad_parts(app, parts))
        return status;
    if (pads_put_line("*PARTDECAL*  ITEMS", stream))
        return 1;
    if (int status = pads_write_part_decals(app, stream))
        return status;
    if (int status = pads_write_stack_decals(app, stream))
        return status;
    if (int status = pads_write_pad_decals(app, stream))
        return status;
    if (pads_put_line("*PARTTYPE*   ITEMS", stream) || pads_write_part_types(stream) ||
        pads_write_stack_types(stream) || pads_write_pad_types(stream))
        return 1;
    if (pads_put_line("*PART*       ITEMS", stream))
        return 1;
    if (int status = pads_write_parts(app, stream))
        return status;
    // The waiting parts must follow pads_write_parts directly, while *PART* is still the open
    // section.
    return padsx_join(parts, stream);
}

}  // namespace

// Writes all sections to an open stream that the caller keeps and closes. Each step runs only
// while status is 0, but the cleanup at the end runs on every path.
int pads_write(AppState* app, int version, std::FILE* stream)
{
    cad_check_nets(app);
    const int highest = lyr_max_number(app->current_list);
    // Version 0 gives the flags 0 and 0, version 1 gives 1 and 0, version 2 or more gives 1 and 1.
    int status = pads_export_begin(app, highest, version != 0, version > 1);
    if (status == 2)
        padsx_show(2, 7, kSeverityError, nullptr);
    int copper = 0;
    if (status == 0)
        status = pads_layer_numbers(app, highest, &copper);
    if (status == 0)
        status = pads_write_header(app, stream, version, copper);
    if (status == 0)
        status = pads_put_line("*TEXT*       FREE TEXT", stream) || pads_write_texts(app, stream);
    std::int32_t drawn_items = 0;
    if (status == 0) {
        // a failed section line shows up again at the next write
        pads_put_line("*LINES*       ITEMS", stream);
        // The outline list belongs to this function and is freed even when writing it failed.
        ListHead* outline = cad_board_outline(app);
        status = pads_write_outline(outline, "BRD", 1, stream);
        if (outline)
            vtx_list_free(outline, 1);
        if (status == 0)
            status = pads_write_items(app, "LINES", "CAM", dsn_item_list(app), &drawn_items, stream);
    }
    // The null streams let the cleanup below run even if neither file was opened.
    char route_path[kPathSize] = "", part_path[kPathSize] = "";
    std::FILE* routes = nullptr;
    std::FILE* parts = nullptr;
    if (status == 0) {
        status = padsx_temp(route_path, &routes);
        if (status == 0)
            status = padsx_temp(part_path, &parts);
    }
    if (status == 0)
        status = padsx_parts_and_routes(app, drawn_items, stream, routes, parts);
    padsx_drop_temp(parts, part_path);
    // Routes were generated before the parts but are joined after them, so *ROUTE* ends up behind
    // *PART*.
    if (status == 0 && routes)
        status = padsx_join(routes, stream);
    padsx_drop_temp(routes, route_path);
    if (status == 0)
        status = pads_put_line("*POUR*", stream) || pads_put_line("*MISC*", stream) ||
                 pads_write_layer_data(app, stream);
    // The warnings are read from g_padsx after this call, so pads_export_end must leave the flags
    // and piece_limit in place.
    pads_export_end(highest);
    cad_unhighlight_pads(app);
    padsx_warnings(app);
    return status;
}

int pads_export(AppState* app, int version, const char* path)
{
    char temp[kPathSize];
    // On failure the function returns before the cursor, flash and undo state are changed, so
    // there is nothing to restore.
    std::FILE* stream = out_file_open(path, "w", temp);
    if (!stream) {
        padsx_show(kPadsxModule, 110, kSeverityError, path);
        return 1;
    }
    ui_cursor_wait();
    ui_flash(app, "Exporting %s", path);
    undo_push_recording(0);
    int status = pads_write(app, version, stream);
    undo_pop_recording();
    // A close failure is reported only if the export itself succeeded; otherwise the earlier
    // status is kept and returned.
    if (!out_file_close(stream, temp, path, status == 0) && status == 0) {
        pads_report_write_error();
        status = 1;
    }
    ui_flash_close(app);
    ui_cursor_arrow();
    return status;
}
