// The section dispatcher of a design load: after the settings pass, every
// word of the file is compared with the section heads of one table, in
// order; a head calls its reader, any other word is passed over. Sections
// whose subsystem has no reader yet are skipped to their end word.
#include "design/design.h"
#include "design/dsn_items.h"

#include <cstring>

#include "frame/frame.h"
#include "checks/checks.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "display/display.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

namespace {

constexpr int kDsptHeadsMax = 6;
constexpr int kDsptWordSize = 128;   // the longest word is 127 characters

using DsptReader = int (*)(AppState* app, std::FILE* stream, int head);

// One row: the section heads it takes, the reader, and the reader's result
// that stops the load (-1 none). A row without reader skips its section to
// the end keyword.
struct DsptRow {
    int heads[kDsptHeadsMax];
    int head_count;
    DsptReader reader;
    int stop;
    int end;
    int exact;   // heads compared with case
};

// ---- readers of the table --------------------------------------------------

int dspt_db_settings(AppState* app, std::FILE* f, int) { return dsn_read_db_settings(app, f); }
int dspt_notes(AppState* app, std::FILE* f, int) { return dsn_read_notes(app, f); }

int dspt_fonts(AppState* app, std::FILE* f, int)
{
    if (app->settings && app->settings->refresh_fonts)
        return dsn_read_font_headers(app, f, 1);
    return dsn_read_fonts(app, f);
}

int dspt_tstyle(AppState* app, std::FILE* f, int) { return dsn_read_text_styles(app, f); }

int dspt_graphic(AppState* app, std::FILE* f, int)
{
    return dsn_read_graphic_section(app, dsn_item_list(app), nullptr, f, 0, 0, nullptr);
}

int dspt_apertures(AppState* app, std::FILE* f, int head)
{
    if (head == DK_S_APERTURES)
        return dsn_read_apertures(app, 0, f);
    if (head == DK_S_APERTURES1)
        return dsn_read_apertures1(app, 0, f);
    return dsn_read_apertures2(app, 0, f);
}

int dspt_drc_rules(AppState* app, std::FILE* f, int head)
{
    return head == DK_S_DRC_RULES1 ? dsn_read_drc_rules(app, f) : dsn_read_drc_rules_old(app, f);
}

int dspt_drc_errors(AppState* app, std::FILE* f, int) { return dsn_read_drc_errors(app, f); }

int dspt_fp_library(AppState* app, std::FILE* f, int)
{
    char name[kDsptWordSize];
    dsn_read_word(f, name, sizeof name);  // the list's name: the design's list keeps its own
    return dsn_read_fp_library(app, 0, f);
}

int dspt_cap_library(AppState* app, std::FILE* f, int)
{
    char name[kDsptWordSize];
    dsn_read_word(f, name, sizeof name);
    return dsn_read_cap_library(app, 0, f);
}

int dspt_symbol_library(AppState* app, std::FILE* f, int)
{
    char name[kDsptWordSize];
    dsn_read_word(f, name, sizeof name);  // the design's list keeps its own name
    return dsn_read_symbol_library(app, 0, 1, f);
}

int dspt_marker_points(AppState* app, std::FILE* f, int)
{
    // the design's own points; a panel block reads the panel's
    return dsn_read_marker_points(app, f, app && app->design ? app->design->align_pins : nullptr);
}

int dspt_component(AppState* app, std::FILE* f, int) { return dsn_read_component(app, 0, f); }
int dspt_nets(AppState* app, std::FILE* f, int) { return dsn_read_nets(app, 0, nullptr, f); }

int dspt_pads(AppState* app, std::FILE* f, int head)
{
    int flag = 0;
    ListHead* pads = pad_list_of_editor(app, &flag);
    int teardrop = (head == DK_S_PADTDROPS1 || head == DK_S_PADTDROPS) ? 64 : 0;
    if (head == DK_S_PADS1 || head == DK_S_PADTDROPS1)
        return dsn_read_pads(app, pads, nullptr, f, teardrop, 0);
    return dsn_read_pads_old(app, pads, nullptr, f, teardrop, 0);
}

int dspt_drill_holes(AppState* app, std::FILE* f, int head)
{
    if (head == DK_S_PADDRILLHOLES1)
        return dsn_read_drill_holes(app, f, 0, nullptr);
    return dsn_read_drill_holes_old(app, f, 0, nullptr);
}

int dspt_vias(AppState* app, std::FILE* f, int head)
{
    if (head == DK_S_VIAS1)
        return dsn_read_vias(app, dsn_via_list(app), nullptr, 0, f);
    return dsn_read_vias_old(app, dsn_via_list(app), nullptr, 0, f);
}

int dspt_layers(AppState* app, std::FILE* f, int head)
{
    int form = head == DK_S_LAYERS ? 0 : head - DK_S_LAYERSWDF + 1;
    dsn_read_layer_records(app, app->lists[0], nc_tbl_list(app), f, form);
    if (form <= 3)
        dsn_layer_default_tool_tables(app);
    return 1;
}

int dspt_files(AppState* app, std::FILE* f, int head)
{
    switch (head) {
    case DK_S_LAYERMAPS:
        return dsn_read_layermaps(app, f);
    case DK_S_FILES2:
        return dsn_read_files2(app, f);
    case DK_S_FILES1:
        return dsn_read_files1(app, f);
    default:
        return dsn_read_files(app, f);
    }
}

int dspt_composites(AppState* app, std::FILE* f, int head)
{
    if (head == DK_S_COMPOSITES)
        return dsn_read_composites(app, f);
    return dsn_read_composite_states(app, f);
}

int dspt_old_tools(AppState* app, std::FILE* f, int head) { return dsn_read_old_tools(app, f, head); }

int dspt_layer_sets(AppState* app, std::FILE* f, int) { return dsn_read_layer_sets(app, f); }

int dspt_padstacks(AppState* app, std::FILE* f, int head)
{
    if (head == DK_S_PADSTKS)
        return dsn_read_padstacks(app, 0, f);
    return dsn_read_padstacks_old(app, 0, f);
}

// pairs of an integer and a word while an integer can be read
int dspt_function_keys(AppState*, std::FILE* f, int)
{
    std::int32_t key = 0;
    char word[kDsptWordSize];
    while (dsn_read_int(f, &key))
        if (!dsn_read_word(f, word, sizeof word))
            return 0;
    return 1;
}

int dspt_attributes(AppState* app, std::FILE* f, int)
{
    return dsn_read_attributes(dsn_attr_list(app, 7), f);
}

int dspt_devices(AppState* app, std::FILE* f, int) { return dsn_read_devices(dsn_device_list(app), f); }

int dspt_step_repeat(AppState* app, std::FILE* f, int) { return dsn_read_step_repeat(app, f); }

int dspt_p2p(AppState* app, std::FILE* f, int)
{
    return p2p_section_read(app, f, dsn_footprints(app), drc_part_spacing_checks(app), 0);
}

int dspt_error_lists(AppState* app, std::FILE* f, int) { return err_sections_read(app, f); }

int dspt_old_error_list(AppState* app, std::FILE* f, int head) { return dsn_read_old_error_section(app, f, head); }

int dspt_old_errors(AppState* app, std::FILE* f, int head)
{
    switch (head) {
    case DK_S_ACID_TRAP_ERROR:
        return acid_errors_read(app, f, DK_ACID_TRAP_ERROR);
    case DK_S_SLIVER_ERROR:
        return sliver_errors_read(app, f, DK_SLIVER_ERROR);
    case DK_S_STARVED_THERMAL_ERROR:
        return starved_errors_read(app, f, DK_STARVED_THERMAL_ERROR);
    case DK_S_BRIDGE_ERROR:
        return bridge_errors_read(app, f, DK_BRIDGE_ERROR);
    default:
        return lyrcmp_errors_read(app, f, DK_LYR_COMPARE_ERROR);
    }
}

int dspt_fixture_rules(AppState* app, std::FILE* f, int) { return tf_rule_read(app, dsn_test_point_record(app), f); }

int dspt_mill_tabs(AppState* app, std::FILE* f, int) { return nc_tabs_read(app, nc_tab_list(app), f, DK_MILL_TAB); }

int dspt_tool_tables(AppState* app, std::FILE* f, int)
{
    return nc_tables_read(app, f, nc_tbl_list(app), DK_NC_TOOL_TBL, DK_NC_TOOL);
}

int dspt_nc_paths(AppState* app, std::FILE* f, int)
{
    return dsn_read_nc_paths(app, f);
}

int dspt_park_positions(AppState*, std::FILE* f, int) { return park_positions_read(f, nullptr); }

#define DSPT_H1(a) {a}, 1
#define DSPT_H2(a, b) {a, b}, 2
#define DSPT_H3(a, b, c) {a, b, c}, 3
#define DSPT_H4(a, b, c, d) {a, b, c, d}, 4

// The open road's table, in the order heads are tried.
const DsptRow kDsptRows[] = {
    {DSPT_H1(DK_S_DB_SETTINGS), dspt_db_settings, -1, 0, 0},
    {DSPT_H1(DK_S_NOTES), dspt_notes, -1, 0, 0},
    {DSPT_H1(DK_S_FONTS), dspt_fonts, -1, 0, 0},
    {DSPT_H1(DK_S_TSTYLE), dspt_tstyle, -1, 0, 0},
    {DSPT_H1(DK_S_GRAPHIC), dspt_graphic, 9, 0, 0},
    {DSPT_H3(DK_S_APERTURES, DK_S_APERTURES1, DK_S_APERTURES2), dspt_apertures, -1, 0, 0},
    {DSPT_H1(DK_S_FP_LIBRARY), dspt_fp_library, 0, 0, 0},
    {DSPT_H1(DK_S_SYMBOL_LIBRARY), dspt_symbol_library, 0, 0, 0},
    {DSPT_H1(DK_S_DRC_PART2PART_CHECKS), dspt_p2p, 0, 0, 0},
    {DSPT_H1(DK_S_CAP_LIBRARY), dspt_cap_library, -1, 0, 0},
    {DSPT_H1(DK_S_CMP), dspt_component, -1, 0, 0},
    {DSPT_H1(DK_S_NETS), dspt_nets, -1, 0, 0},
    {DSPT_H4(DK_S_PADS, DK_S_PADS1, DK_S_PADTDROPS1, DK_S_PADTDROPS), dspt_pads, 9, 0, 0},
    {DSPT_H2(DK_S_PADDRILLHOLES1, DK_S_PADDRILLHOLES), dspt_drill_holes, 9, 0, 0},
    {DSPT_H2(DK_S_VIAS1, DK_S_VIAS), dspt_vias, -1, 0, 0},
    {{DK_S_LAYERS, DK_S_LAYERSWDF, DK_S_LAYERSWID, DK_S_LAYERSWID2, DK_S_LAYERSWID3, DK_S_LAYERSWID4}, 6,
     dspt_layers, -1, 0, 0},
    {DSPT_H4(DK_S_LAYERMAPS, DK_S_FILES2, DK_S_FILES1, DK_S_FILES), dspt_files, -1, 0, 0},
    {DSPT_H2(DK_S_COMPOSITES, DK_S_COMPOSITE_STATES), dspt_composites, -1, 0, 0},
    {DSPT_H1(DK_S_LAYER_SETS), dspt_layer_sets, -1, 0, 0},
    {DSPT_H2(DK_S_PADSTACKS, DK_S_PADSTKS), dspt_padstacks, -1, 0, 0},
    {DSPT_H2(DK_S_MILLTOOLS, DK_S_MILLTOOLS1), dspt_old_tools, -1, 0, 0},
    {DSPT_H2(DK_S_DRILLTOOLS, DK_S_DRILLTOOLS1), dspt_old_tools, -1, 0, 0},
    {DSPT_H1(DK_S_ERROR_LISTS), dspt_error_lists, -1, 0, 0},
    {DSPT_H3(DK_S_ACID_TRAP_ERROR, DK_S_SLIVER_ERROR, DK_S_STARVED_THERMAL_ERROR), dspt_old_errors, -1, 0, 0},
    {DSPT_H2(DK_S_BRIDGE_ERROR, DK_S_LYR_COMPARE_ERROR), dspt_old_errors, -1, 0, 0},
    {DSPT_H3(DK_S_ACID_TRAPS2, DK_S_ACID_TRAPS1, DK_S_ACID_TRAPS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H3(DK_S_SLIVERS2, DK_S_SLIVERS1, DK_S_SLIVERS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H2(DK_S_BRIDGES1, DK_S_BRIDGES), dspt_old_error_list, -1, 0, 0},
    {DSPT_H2(DK_S_LYR_COMPARE1, DK_S_LYR_COMPARE), dspt_old_error_list, -1, 0, 0},
    {DSPT_H3(DK_S_STARVED_THERMALS2, DK_S_STARVED_THERMALS1, DK_S_STARVED_THERMALS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H2(DK_S_DRILL_ERRORS1, DK_S_DRILL_ERRORS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H2(DK_S_MILL_ERRORS1, DK_S_MILL_ERRORS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H1(DK_S_SILKSCR_ERRORS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H1(DK_S_ELECSOLD_ERRORS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H1(DK_S_PART2PART_ERRORS), dspt_old_error_list, -1, 0, 0},
    {DSPT_H1(DK_S_FUNCTION_KEYS), dspt_function_keys, -1, 0, 0},
    {DSPT_H1(DK_S_ATTRIBUTES), dspt_attributes, -1, 0, 0},
    {DSPT_H1(DK_S_DEVICES), dspt_devices, -1, 0, 0},
    {DSPT_H1(DK_S_STEP_AND_REPEAT), dspt_step_repeat, -1, 0, 0},
    // the panel reader is offered the word here, before the DRC rules
    {DSPT_H2(DK_S_DRC_RULES, DK_S_DRC_RULES1), dspt_drc_rules, -1, 0, 0},
    {DSPT_H1(DK_S_DRC_ERRORS), dspt_drc_errors, -1, 0, 0},
    {DSPT_H1(DK_S_MARKER_POINTS), dspt_marker_points, -1, 0, 1},
    {DSPT_H1(DK_S_TESTFIXTURE_RULE), dspt_fixture_rules, -1, 0, 0},
    {DSPT_H1(DK_S_MILL_TABS), dspt_mill_tabs, -1, 0, 0},
    {DSPT_H1(DK_S_NC_TOOL_TBLS), dspt_tool_tables, -1, 0, 0},
    {DSPT_H1(DK_S_NC_PATHS), dspt_nc_paths, -1, 0, 0},
    {DSPT_H1(DK_S_PARK_POSITIONS), dspt_park_positions, -1, 0, 0},
};

#undef DSPT_H1
#undef DSPT_H2
#undef DSPT_H3
#undef DSPT_H4

// The fixture sections and flying-probe rules have heads and ends that are
// not in the keyword table.
int dspt_skip_words(std::FILE* f, const char* end)
{
    char word[kDsptWordSize];
    while (dsn_read_word(f, word, sizeof word))
        if (std::strcmp(word, end) == 0)
            return 1;
    return 0;
}

int dspt_row_take(AppState* app, std::FILE* f, const DsptRow& row, const char* word, int* stop, int* result)
{
    for (int i = 0; i < row.head_count; ++i) {
        const char* head = dsn_keyword(row.heads[i]);
        if (row.exact ? std::strcmp(word, head) != 0 : str_icompare(word, head) != 0)
            continue;
        if (!row.reader) {
            *result = dsn_skip_section(f, row.end);
            return 1;
        }
        *result = row.reader(app, f, row.heads[i]);
        *stop = row.stop >= 0 && *result == row.stop;
        return 1;
    }
    return 0;
}

// The reader's result, or -1 when the word heads no section of the table.
int dspt_offer(AppState* app, std::FILE* f, const char* word, int* stop)
{
    *stop = 0;
    int result = -1;
    for (const DsptRow& row : kDsptRows) {
        if (row.heads[0] == DK_S_DRC_RULES && app && app->panel) {
            char buffer[kDsptWordSize];
            if (pnl_sections_read(app->panel, f, word, buffer))
                return 1;
        }
        if (dspt_row_take(app, f, row, word, stop, &result))
            return result;
    }
    if (std::strcmp(word, "Test_Fixture_Component_Side") == 0 || std::strcmp(word, "Test_Fixture_Solder_Side") == 0) {
        const int side = std::strcmp(word, "Test_Fixture_Component_Side") == 0 ? 1 : 2;
        Design* d = app ? app->design : nullptr;
        Fixture* fixture = d ? (side == 1 ? d->top_fixture : d->bottom_fixture) : nullptr;
        if (!fixture)
            return dspt_skip_words(f, "End_of_Test_Fixture");
        result = tf_fixture_read(app, fixture, f);
        tf_fixture_set_side(fixture, side);
        return result;
    }
    if (std::strcmp(word, "FPRULE") == 0) {
        Design* d = app ? app->design : nullptr;
        FpRule* rules = d ? d->fp_rules : nullptr;
        return rules ? fp_rules_read(rules, f) : dspt_skip_words(f, "END_FPRULE");
    }
    if (app && vtext_section_read(app, f, word))
        return 1;
    if (!app && str_icompare(word, dsn_keyword(DK_S_VARIABLETEXT)) == 0)
        return dsn_skip_section(f, DK_S_END_VARIABLETEXT);
    return -1;
}

} // namespace

int dsn_dispatch_word(AppState* app, std::FILE* stream, const char* word, int* stop)
{
    return dspt_offer(app, stream, word, stop);
}

namespace {

// The end of the file inside a section: the rest of the section is missing.
void dspt_fault_cut(std::FILE* stream, const char* section)
{
    dsn_fault_section(section);
    dsn_fault(stream, "the file ends inside section %s; the rest of the design is missing", section);
}

} // namespace

// A file whose last line has no line end is whole when that line is a
// section's end word.
int dsn_stream_ends_whole(std::FILE* stream)
{
    const long pos = std::ftell(stream);
    char last[kDsptWordSize] = {};
    char word[kDsptWordSize];
    long back = 0;
    if (std::fseek(stream, 0, SEEK_END) == 0) {
        const long size = std::ftell(stream);
        back = size > kDsptWordSize ? size - kDsptWordSize : 0;
    }
    std::fseek(stream, back, SEEK_SET);
    while (dsn_read_word(stream, word, sizeof word))
        str_copy_n(last, word, int(sizeof last));
    std::clearerr(stream);
    std::fseek(stream, pos, SEEK_SET);
    const std::size_t n = std::strlen(last);
    const bool end_word = std::strncmp(last, "*END", 4) == 0 || (n > 4 && std::strcmp(last + n - 4, "_END") == 0);
    return (end_word && dsn_keyword_known(last)) || std::strcmp(last, "End_of_Test_Fixture") == 0 ||
           std::strcmp(last, "END_FPRULE") == 0;
}

int dsn_read_sections(AppState* app, std::FILE* stream)
{
    if (!app || !stream)
        return 0;
    dsn_load_begin_sections(app);
    std::rewind(stream);
    dsn_fault_section(dsn_keyword(DK_S_SETTINGS));
    int mode = dsn_read_settings(app, stream);
    if (mode == -1)
        return 0;
    char word[kDsptWordSize];
    // the word readers mark the end only when a read finds nothing there, so
    // a section read whole leaves the stream short of it. The settings pass
    // also reads to the end of a file that has no settings section.
    if (std::feof(stream)) {
        bool cut = false;
        std::rewind(stream);
        while (!cut && dsn_read_word(stream, word, sizeof word))
            cut = str_icompare(word, dsn_keyword(DK_S_SETTINGS)) == 0;
        std::fseek(stream, 0, SEEK_END);
        if (cut || !dsn_stream_ends_line(stream)) {
            dspt_fault_cut(stream, dsn_keyword(cut ? DK_S_SETTINGS : DK_S_STATUSB));
        } else {
            // every design file holds its settings: one without them is not
            // a design the program wrote, or lost its first sections
            dsn_fault_section(dsn_keyword(DK_S_SETTINGS));
            dsn_fault(stream, "the file has no %s section: it is no whole design", dsn_keyword(DK_S_SETTINGS));
        }
    }
    dsn_load_after_settings(app);
    char last_head[kDsptWordSize] = {};
    const bool ends_line = dsn_stream_ends_line(stream) != 0;
    while (!dsn_faulted()) {
        dsn_fault_section("");
        if (!dsn_read_word(stream, word, sizeof word)) {
            if (!ends_line && !dsn_stream_ends_whole(stream)) {
                // the last line has no line end: the file was cut short
                dsn_fault_section(last_head);
                std::fseek(stream, 0, SEEK_END);
                dsn_fault(stream, "the file ends inside a line: it was cut short and the rest of the "
                                  "design is missing");
                break;
            }
            dsn_load_at_end(app);
            return 1;
        }
        if (!dsn_progress_step(stream)) {
            dsn_load_finish(app);
            return 0;
        }
        int stop = 0;
        dsn_fault_section(word);
        const int taken = dspt_offer(app, stream, word, &stop);
        if (taken != -1)
            str_copy_n(last_head, word, int(sizeof last_head));
        if (taken == -1 && !dsn_faulted()) {
            // a record of the format here is the rest of a section whose
            // reader stopped short of its end
            // (the component list's own head and end hold no records: the
            // components inside are sections of their own)
            const bool list_frame = str_icompare(word, dsn_keyword(DK_S_CMP_LIST)) == 0 ||
                                    str_icompare(word, dsn_keyword(DK_S_END_CMP_LIST)) == 0;
            if (list_frame)
                ;
            else if (dsn_keyword_known(word))
                dsn_fault(stream, "the record %s stands outside its section", word);
            else
                // the program writes no word between sections: one here is
                // the rest of a section whose head was damaged or lost
                dsn_fault(stream, "\"%.60s\" stands outside any section", word);
        }
        if (!dsn_faulted() && std::feof(stream))
            dspt_fault_cut(stream, word);
        if (stop) {
            dsn_load_finish(app);
            return 0;
        }
    }
    dsn_load_finish(app);
    return 0;
}

// ---- library files -----------------------------------------------------------

int dsn_library_next_word(std::FILE* stream, char* word, int size)
{
    if (dsn_faulted())
        return 0;
    dsn_fault_section("");
    if (dsn_read_word(stream, word, size))
        return 1;
    if (!dsn_stream_ends_line(stream) && !dsn_stream_ends_whole(stream)) {
        std::fseek(stream, 0, SEEK_END);
        dsn_fault(stream, "the file ends inside a line: it was cut short and the rest of the library is missing");
    }
    return 0;
}

void dsn_library_require(std::FILE* stream, bool found, int head)
{
    if (found || dsn_faulted())
        return;
    dsn_fault_section("");
    dsn_fault(stream, "the file has no %s section: it is no library of the kind", dsn_keyword(head));
}

void dsn_library_after_section(std::FILE* stream, const char* head)
{
    if (dsn_faulted() || !std::feof(stream))
        return;
    dsn_fault_section(head);
    dsn_fault(stream, "the file ends inside section %s; the rest of the library is missing", head);
}
