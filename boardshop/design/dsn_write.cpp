// The design-file writer: the header section and the driver that writes the
// current editor's document section by section in the file's fixed order,
// and "Save Defaults", which writes the settings, tool tables and layers to
// the defaults file.
#include "design/design.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "checks/checks.h"
#include "display/display.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// one inch about the origin: the extents of a document without data
constexpr long kWrEmptyExtent = 12700000;

// The NC and panel editors have no case of their own, so their documents carry the DK_CAM word as
// well.
const char* dwr_mode_word(int editor)
{
    switch (editor) {
    case kEditorPart:
        return dsn_keyword(DK_FP);
    case kEditorCap:
        return dsn_keyword(DK_CAP);
    case kEditorSymbol:
        return dsn_keyword(DK_SYMB);
    default:
        return dsn_keyword(DK_CAM);
    }
}

void dwr_status(AppState* app, const char* text)
{
    if (app)
        ui_status_message(app, text);
}

// Shared by the full document and the defaults file, so a change to the table's keywords changes
// both.
int dwr_nc_tool_tables(AppState* app, std::FILE* stream)
{
    return nc_tables_write(app, stream, nc_tbl_list(app), DK_S_NC_TOOL_TBLS, DK_S_END_NC_TOOL_TBLS, DK_NC_TOOL_TBL,
                           DK_END_NC_TOOL_TBL, DK_NC_TOOL);
}

// The sections of the document, in the file's order, after the header.
int dwr_sections(AppState* app, std::FILE* f)
{
    // The design may be null. The writers below that take one of its fields then get a null
    // pointer instead.
    Design* d = app->design;
    // The chain runs left to right and stops at the first writer that returns non-zero. The order
    // of the calls is the order in the file, so moving a call moves its section.
    if (dsn_write_settings(app, f) || dsn_write_db_settings(app, f) || dsn_write_step_repeat(app, f)
        || dsn_write_notes(app, f) || dsn_write_fonts(app, f) || dsn_write_text_styles(app, f)
        || dwr_nc_tool_tables(app, f) || dsn_write_layers(app, f) || dsn_write_composites(app, f)
        || dsn_write_layer_sets(app, f) || dsn_write_drc_rules(app, f))
        return 1;
    dwr_status(app, "SAVE: Saving Apertures");
    // The first 0 is the library slot. The second is the argument that lib_write_file passes as 1
    // when the library is a file of its own. The CAPs go out ahead of the apertures, which can
    // draw with them.
    if (dsn_write_cap_library(app, 0, 0, f) || dsn_write_apertures2(app, f) || dsn_write_padstacks(app, f))
        return 1;
    dwr_status(app, "SAVE: Saving Graphics");
    // The second reset of a save, after the one in dsn_write: the CAP, aperture and padstack
    // writers have run in between.
    dsn_write_reset_attributes();
    if (dsn_write_graphic_section(app, dsn_item_list(app), f))
        return 1;
    dwr_status(app, "SAVE: Saving Mill Tabs");
    if (nc_tabs_write(nc_tab_list(app), f, DK_S_MILL_TABS, DK_MILL_TAB, DK_S_END_MILL_TABS))
        return 1;
    dwr_status(app, "SAVE: Saving Parts");
    if (dsn_write_fp_library(app, 0, 0, f) || dsn_write_component_list(app, dsn_component_list(app), f)
        || dsn_write_symbol_library(app, 0, 0, f))
        return 1;
    dwr_status(app, "SAVE: Saving DRC Part to Part Spacing Checks");
    if (p2p_section_write(f, drc_part_spacing_checks(app)))
        return 1;
    dwr_status(app, "SAVE: Saving Nets");
    if (dsn_write_nets(app, f))
        return 1;
    dwr_status(app, "SAVE: Saving NC Tool Paths");
    if (dsn_write_nc_paths(app, f))
        return 1;
    dwr_status(app, "SAVE: Saving Pads/Padstacks");
    int flag = 0;
    if (dsn_write_pads(pad_list_of_editor(app, &flag), f) || dsn_write_vias(dsn_via_list(app), f))
        return 1;
    dwr_status(app, "SAVE: Saving Marker Points");
    if (dsn_write_marker_points(f, d ? d->align_pins : nullptr) || park_positions_write(f, nullptr))
        return 1;
    dwr_status(app, "SAVE: Saving Test Fixture Rules");
    if (tf_rule_write(app, dsn_test_point_record(app), f)
        || fp_rules_write(d ? d->fp_rules : nullptr, f))
        return 1;
    dwr_status(app, "SAVE: Saving Test Fixture");
    if (tf_fixture_write(d ? d->top_fixture : nullptr, f))
        return 1;
    dwr_status(app, "SAVE: Saving Test Fixture");
    if (tf_fixture_write(d ? d->bottom_fixture : nullptr, f))
        return 1;
    if (dsn_write_error_lists(app, f) || dsn_write_drc_errors(app, f)
        || dsn_write_devices(app, f) || dsn_write_attributes(dsn_attr_list(app, 7), f)
        || vtext_section_write(app, f))
        return 1;
    // The panel sections come last, and only for a document with a panel. Any non-zero result
    // becomes 1.
    if (pnl_has_panel(app))
        return pnl_sections_write(app->panel, f) ? 1 : 0;
    return 0;
}

} // namespace

// Also heads the defaults file and the library files. Returns 0 when every line was written and 1
// at the first refusal. A null app is accepted and gets the fallback values below.
int dsn_write_header(AppState* app, std::FILE* stream, const char* database_name)
{
    Box box{};
    // Order is min x, min y, max x, max y, as on the DK_DB_EXT line. Without an app or any extents
    // the square from -12700000 to 12700000 stays, 25400000 units a side.
    long ext[4] = {-kWrEmptyExtent, -kWrEmptyExtent, kWrEmptyExtent, kWrEmptyExtent};
    if (app && sel_all_extents(app, &box)) {
        ext[0] = box.minx;
        ext[1] = box.miny;
        ext[2] = box.maxx;
        ext[3] = box.maxy;
    }
    // The settings' text, or "7.0" without settings. It is separate from kDsnFormatVersion, which
    // goes on the DK_DBVERSION line.
    const char* version = app && app->settings ? app->settings->version_text : "7.0";
    int editor = app ? app->current_editor : 0;
    if (dsn_write_head(stream, DK_S_STATUSB)
        || dsn_printf(stream, "%s %s\n", dsn_keyword(DK_MODE), dwr_mode_word(editor))
        || dsn_printf(stream, "%s %s\n", dsn_keyword(DK_DATABASE), database_name ? database_name : "")
        || dsn_printf(stream, "%s %s\n", dsn_keyword(DK_VERSION), version)
        || dsn_printf(stream, "%s %lf\n", dsn_keyword(DK_DBVERSION), kDsnFormatVersion)
        || dsn_printf(stream, "%s %ld %ld %ld %ld\n", dsn_keyword(DK_DB_EXT), ext[0], ext[1], ext[2], ext[3]))
        return 1;
    return dsn_write_end(stream, DK_S_END_STATUS);
}

// Returns 0 when written, 1 on failure. The stream stays open for the caller to close.
int dsn_write(AppState* app, std::FILE* stream, const char* file_name)
{
    if (!app || !stream)
        return 1;
    dsn_write_reset_attributes();
    // Read before the undo calls and put back at the end. Nothing returns in between, so a failed
    // save restores it too; a new early return would have to do the same.
    int recording = undo_recording();
    undo_clear_current(app);
    undo_clear_editor(app, app->current_editor);
    dwr_status(app, "SAVE: Saving Settings");
    int result = dsn_write_header(app, stream, file_name);
    if (!result)
        result = dwr_sections(app, stream);
    // Output may still sit in the buffer. Flushing forces it out, and a failed flush sets the
    // stream's error flag, which the next test reads.
    std::fflush(stream);
    if (std::ferror(stream))
        result = 1;
    dwr_status(app, msg_status_text(2));
    undo_set_recording(recording);
    return result ? 1 : 0;
}

// Returns 0 when written, -1 when the output could not be opened, and 1 when writing or closing
// failed. The callback returns 0 for success, and context is handed to it untouched.
int dsn_write_replacing(const char* path, int (*write)(void* context, std::FILE* stream), void* context)
{
    char temp[kPathSize];
    std::FILE* f = out_file_open(path, "w", temp);
    if (!f)
        return -1;
    int ok = !write(context, f);
    // Checked before the close, because ok tells out_file_close whether the output is good. ferror
    // also catches an earlier refused write that the callback did not report.
    if (std::fflush(f) != 0 || std::ferror(f))
        ok = 0;
    return out_file_close(f, temp, path, ok) ? 0 : 1;
}

namespace {

// header, settings with the composite view off, tool tables, the layer
// section and the layer maps
int dwr_defaults(void* context, std::FILE* f)
{
    auto* app = static_cast<AppState*>(context);
    Settings* s = app->settings;
    // The live settings are changed for the write, so both values are kept here and put back
    // below.
    int view = s ? s->composite_view : 0;
    int id = s ? s->composite_id : 0;
    if (s)
        s->composite_view = s->composite_id = 0;
    // The result is held rather than returned, so that the restore below runs after a failure too.
    int failed = dsn_write_header(app, f, "korvel.cam") || dsn_write_settings(app, f);
    if (s) {
        s->composite_view = view;
        s->composite_id = id;
    }
    // By now the user's composite view is back. After an earlier failure none of these writers is
    // called.
    return failed || dwr_nc_tool_tables(app, f) || dsn_write_layers_defaults(app, f) || dsn_write_layermaps(app, f);
}

}  // namespace

// The defaults file, written so that a failed write leaves the old defaults
// as they were.
int dsn_save_defaults(AppState* app)
{
    const char* path = path_defaults_file();
    // A null app gives -1 without touching the file, the same result as an output that could not
    // be opened.
    int result = app ? dsn_write_replacing(path, dwr_defaults, app) : -1;
    if (result < 0) {
        ui_message_box(app, "Could Not open defaults file", "Not saved");
        return 0;
    }
    if (result) {
        ui_message_box(app, "Disk Full !", "Save Default");
        return 1;
    }
    return 0;
}

// macro command 10191, "Save Defaults"
int mc_save_as_defaults(AppState* app)
{
    return dsn_save_defaults(app);
}
