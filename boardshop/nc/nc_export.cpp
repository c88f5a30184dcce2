// The NC export of one NC data layer as a drill (slot 1) or mill (slot 2)
// program: the preferences, the questions asked first, the NcWriter filled
// from the slot's settings, the used tools, header and tool definitions
// (generated or copied from files with filtering and renumbering), the
// reference point, the body passes, the end, the checked close and the
// report of tools the included files lacked.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <strings.h>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"
#include "nced/nced.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

namespace {

constexpr int kNcxLine = 80;          // header and tool file lines: 79 characters
constexpr int kNcxLayerNcData = 21;   // layer type of NC data
constexpr std::int32_t kNcxExcTolerance = 254;
constexpr std::int32_t kNcxSmTolerance = 2500;
constexpr double kNcxInch = 12700000.0;
constexpr double kNcxMm = 500000.0;

// The seven per-slot tool options of the settings, in this order.
enum NcxToolOption { kNcxDetect, kNcxAtc, kNcxPlunge, kNcxRetract, kNcxSpindle, kNcxMaxHits, kNcxDecimals };

struct NcxExport {
    AppState* app = nullptr;
    LayerRec* layer = nullptr;
    NcToolTable* table = nullptr;
    const char* file = nullptr;
    int slot = 1;       // 1 drill, 2 mill
    int m = 0;          // 0 drill, 1 mill value of the pairs
    int format = 5;
    const char* title = "Drill Export";
    NcUsedTools a{nullptr, nullptr, 0};
    NcUsedTools b{nullptr, nullptr, 0};
    NcWriter w{};
    int header_closed = 0;
    int gen_header = 0;  // the header is generated (chosen, or no header file named)
    int gen_tools = 0;   // the tool definitions are generated (chosen, or no tool file named)
    char end_of_header[kNcxLine] = "%";
};

const std::int32_t* ncx_tool_options(const Settings* s, int slot)
{
    return slot == 1 ? s->output.drill_tool : s->output.mill_tool;
}

bool ncx_yes(const char* section, const char* key, const char* def)
{
    char value[16] = "";
    ini_read(section, key, def, value, int(sizeof value));
    return strcasecmp(value, "Yes") == 0;
}

bool ncx_macro_running(AppState* app) { return app->command && app->command->macro_running; }

void ncx_cant_open(const char* name)
{
    msg_show(msg_printf(msg_text(468, 101), name ? name : ""), kSeverityError, 0);
}

// the line without its line end
void ncx_chomp(char* line)
{
    std::size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        line[--n] = '\0';
}

bool ncx_line_equals(const char* line, const char* text)
{
    char a[kNcxLine];
    str_copy_n(a, line, int(sizeof a));
    ncx_chomp(a);
    return strcasecmp(a, text) == 0;
}

// ---- questions ----

bool ncx_ask(NcxExport& x, const char* text)
{
    return ui_ask_ok_cancel(x.app, text, x.title) == 0;
}

NcPath* ncx_first_fitting(NcxExport& x, int type, bool (*test)(NcxExport&, NcPath*))
{
    ListHead* paths = lyr_nc_paths(x.layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        NcPathSelector sel{p->tool, type, 0, 3};
        if (nc_path_fits(paths, p, &sel) && test(x, p))
            return p;
    }
    return nullptr;
}

bool ncx_outside_circle(NcxExport&, NcPath* p)
{
    int outside = 0, dir = 0;
    return p->kind == 7 && nc_path_circle_flags(p, &outside, &dir) && outside;
}
bool ncx_undefined_tool(NcxExport& x, NcPath* p)
{
    return p->kind != 9 && p->kind != 10 && !nc_tool_find(x.table, p->tool);
}
bool ncx_drilled_circle(NcxExport&, NcPath* p) { return p->kind == 8; }
bool ncx_drilled_slot(NcxExport&, NcPath* p) { return p->kind == 6; }
bool ncx_no_feed(NcxExport& x, NcPath* p)
{
    if ((p->kind != 1 && p->kind != 5 && p->kind != 7) || p->feed_rate != 0)
        return false;
    NcTool* t = nc_tool_find(x.table, p->tool);
    return t && t->feed_rate < 1;
}

// the Excellon questions: 1 to go on, 0 when the user cancelled
int nc_export_check_exc(NcxExport& x, int type)
{
    char text[256];
    if (ncx_first_fitting(x, type, ncx_outside_circle) &&
        !ncx_ask(x, "Outside Circles found in data.\nExcellon does not support these.\nWill use arcs instead."))
        return 0;
    if (NcPath* p = ncx_first_fitting(x, type, ncx_undefined_tool)) {
        str_format(text, int(sizeof text), "Tool Ref %d not defined in table\nContinue?", int(p->tool));
        if (!ncx_ask(x, text))
            return 0;
    }
    return 1;
}

// the Sieb & Meyer questions: 1 to go on, 0 when the user cancelled
int nc_export_check_sm(NcxExport& x, int type)
{
    char text[256];
    if (ncx_first_fitting(x, type, ncx_drilled_circle) &&
        !ncx_ask(x, "Drilled Circles found in data.\nSieb and Meyer does not support these.\n"
                    "Will create drill hits instead."))
        return 0;
    if (ncx_first_fitting(x, type, ncx_drilled_slot) &&
        !ncx_ask(x, "Drilled Slots found in data.\nSieb and Meyer does not support these.\n"
                    "Will create drill hits instead."))
        return 0;
    if (NcPath* p = ncx_first_fitting(x, type, ncx_undefined_tool)) {
        str_format(text, int(sizeof text), "Tool Ref %d not defined in table\nContinue?", int(p->tool));
        if (!ncx_ask(x, text))
            return 0;
    }
    if (NcPath* p = ncx_first_fitting(x, type, ncx_no_feed)) {
        str_format(text, int(sizeof text), "Default feed rate not defined for Tool Ref %d\nContinue?", int(p->tool));
        if (!ncx_ask(x, text))
            return 0;
    }
    if (x.table && x.table->use_comp) {
        char label[96] = "";
        nc_tbl_label(x.table, label, int(sizeof label));
        str_format(text, int(sizeof text),
                   "A Compensation Index Table is associated with NC Tool Table: %s.\nSieb and Meyer format does "
                   "not support compensation indices,\nonly the compensation direction will be specified in the file.",
                   label);
        if (!ncx_ask(x, text))
            return 0;
    }
    return 1;
}

// ---- the writer from the slot's settings ----

void ncx_fill_writer(NcxExport& x, std::FILE* stream, int panel, int type)
{
    const Settings* s = x.app->settings;
    const OutputFormats& f = s->formats;
    const std::int32_t* opt = ncx_tool_options(s, x.slot);
    NcWriter& w = x.w;
    w = NcWriter{};
    w.state = x.app;
    w.stream = stream;
    w.layer = x.layer;
    w.board_only = panel ? 0 : 1;
    if (x.app->design && x.app->design->anchor_set) {
        w.origin_x = x.app->design->anchor_x;
        w.origin_y = x.app->design->anchor_y;
    }
    w.metric = f.unit[x.slot] != 0;
    w.decimal_resolution = w.metric ? 1000 : 10000;
    w.decimal_point = opt[kNcxDecimals] != 0;
    w.coord_mode = f.mode[x.slot] ? 2 : 1;
    w.zero_suppression = f.zero[x.slot];
    w.integer_digits = f.integer_digits[x.slot];
    w.decimal_digits = f.decimal_digits[x.slot];
    nc_out_scale_init(&w.scale, w.metric, w.decimal_digits);
    w.step_order = s->output.nc_sr[0];
    w.pattern = s->output.nc_sr[1] != 0;
    w.tool_type = type;
    w.arc_form = 2;
    w.end_of_line = 10;
    w.reset_on_tool_change = ncx_yes("ExcellonOptions", "Reset_Current_Point_To_Zero_On_Tool_Change_Exp", "No");
    w.modal = s->export_modal[x.slot] != 0;
    w.slot = x.slot;
    w.tool_words[0] = opt[kNcxPlunge] != 0;
    w.tool_words[1] = opt[kNcxRetract] != 0;
    w.tool_words[2] = opt[kNcxSpindle] != 0;
    w.tool_words[3] = opt[kNcxMaxHits] != 0;
    w.exc_version = s->output.excellon_ver[x.m];
    w.exc_t00 = s->output.excellon_t00[x.m] != 0;
    w.exc_detect = opt[kNcxDetect] != 0;
    w.exc_atc = opt[kNcxAtc] != 0;
}

// ---- used tools ----

void nc_used_tools_collect(NcxExport& x)
{
    x.a.state = x.app;
    x.a.slot = x.slot;
    ListHead* paths = lyr_nc_paths(x.layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (NcTool* t = nc_tool_find(x.table, p->tool))
            nc_used_tools_add(&x.a, t->reference, t->number, t->export_order);
}

// Each entry's link tool is added; entries added behind the walk are walked
// in turn.
void nc_used_tools_add_linked(NcxExport& x)
{
    for (NcUsedTool* e = x.a.first; e; e = e->next) {
        NcTool* linked = nc_tool_linked(x.table, nc_tool_find(x.table, e->reference));
        if (linked)
            nc_used_tools_add(&x.a, linked->reference, linked->number, linked->export_order);
    }
}

void ncx_tool_id_warning(NcxExport& x)
{
    int high = 1;
    for (NcUsedTool* e = x.a.first; e; e = e->next)
        high = e->number > high ? e->number : high;
    const bool excellon = nc_mill_format_excellon(x.app);
    if (!excellon && high > 30)
        ui_message_box(x.app,
                       "This design contains tool Ids over 30.  This may cause an error on your milling\nmachine.",
                       "Warning");
    else if (excellon && high >= 17)
        ui_message_box(x.app,
                       "All tool definitions over 17 will have a compensation index added which is\nequal to the "
                       "tool id",
                       "Warning");
}

}  // namespace

// ---- header and tool files ----

const char* nc_header_start_text(int format)
{
    switch (format) {
    case 6: return "%%1000";
    case 7: return "%%3000";
    default: return "M48";
    }
}

char* nc_header_file_name(AppState* app, int which)
{
    static char name[kPathSize];
    name[0] = '\0';
    if (app && app->settings && (which == 0 || which == 1))
        str_copy_n(name, app->settings->output.header[which], int(sizeof name));
    return name;
}

namespace {

// A tool line read from its first "T" as "T%d%c%lf": the tool number, one
// character and the size, each taken whole (the size is the run of number
// characters after the character). False when the text is not of that form.
bool ncx_tool_line_read(const char* t, int* number, double* size)
{
    if (*t != 'T')
        return false;
    const char* p = t + 1;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    std::int32_t n = 0;
    if (p == digits || !field_parse_int32(std::string_view(digits, std::size_t(p - digits)), kFieldIntegerStrict, &n))
        return false;
    if (*p == '\0' || *p == '\n')
        return false;
    ++p;  // the character between the number and the size
    const char* begin = p;
    while (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '+' || *p == '-')
        ++p;
    if ((*p == 'e' || *p == 'E') && (std::isdigit(static_cast<unsigned char>(p[1])) ||
                                     ((p[1] == '+' || p[1] == '-') && std::isdigit(static_cast<unsigned char>(p[2]))))) {
        p += 2;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
    }
    double v = 0;
    if (!field_parse_real(std::string_view(begin, std::size_t(p - begin)), &v))
        return false;
    *number = n;
    *size = v;
    return true;
}

// A tool line of an included file that does not read: told with the file
// and the line, as an error; the line is left out of the program.
void ncx_tool_line_refused(NcWriter* w, const char* source_name, int line_number, const char* line)
{
    char shown[kNcxLine];
    str_copy_n(shown, line, int(sizeof shown));
    ncx_chomp(shown);
    char text[kPathSize + 2 * kNcxLine + 120];
    std::snprintf(text, sizeof text,
                  "%s, line %d: the tool line \"%s\" does not read as a tool number and size. The line was left out.",
                  source_name && *source_name ? source_name : "The tool file", line_number, shown);
    ui_message_box_style(w->state, text, w->slot == 2 ? "Mill Export" : "Drill Export",
                         plat::MB_OK | plat::MB_ICONHAND);
    app_note_error();
}

}  // namespace

int nc_tools_file_copy(NcUsedTools* used, NcToolTable* table, int tool_type, std::FILE* source, NcWriter* w,
                       const char* end_of_header, int mode, int metric, const char* source_name)
{
    int closed = 0;
    char line[kNcxLine];
    const bool excellon = w->state && w->state->settings &&
                          w->state->settings->formats.type[w->slot] == 5;
    int line_number = 0;
    bool line_ended = true;  // a line longer than the buffer comes in pieces
    while (std::fgets(line, int(sizeof line), source)) {
        if (line_ended)
            ++line_number;
        line_ended = std::strchr(line, '\n') != nullptr;
        bool keep = true;
        char out[2 * kNcxLine];
        str_copy_n(out, line, int(sizeof out));
        if (mode != 0) {
            char packed[kNcxLine];
            int n = 0;
            for (const char* c = line; *c; ++c)
                if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '+' || *c == '.')
                    packed[n++] = char(std::toupper(static_cast<unsigned char>(*c)));
            packed[n] = '\0';
            if (packed[0] == 'T' && std::isdigit(static_cast<unsigned char>(packed[1]))) {
                const char* t = std::strpbrk(line, "Tt");
                int number = 0;
                double size = 0;
                bool read = t && ncx_tool_line_read(t, &number, &size);
                const double units = excellon ? size * (metric ? kNcxMm : kNcxInch) : size * 0.01 * kNcxMm;
                if (read && mode == 2 && !import_coord_ok(units))
                    read = false;
                if (!read) {
                    // a line of the form that does not read is damage, not another line
                    if (t && *t == 'T')
                        ncx_tool_line_refused(w, source_name, line_number, line);
                    number = 0;
                } else if (mode == 2) {
                    NcTool* found = nc_tool_find_near_size(table, std::int32_t(units + (units < 0 ? -0.5 : 0.5)),
                                                           excellon ? kNcxExcTolerance : kNcxSmTolerance,
                                                           tool_type);
                    number = found ? found->number : 0;
                    if (number > 0) {
                        const char* rest = std::strpbrk(t, "CcDd");
                        char before[kNcxLine];
                        str_copy_n(before, line, int(t - line) + 1);
                        str_format(out, int(sizeof out), "%sT%02d%s", before, number, rest ? rest : "");
                    }
                }
                NcUsedTool* e = nc_used_tools_find_number(used, number);
                keep = e != nullptr;
                if (e)
                    nc_used_tools_remove(used, e);
            }
        }
        if (keep)
            nc_write_text(w, out);
        if (end_of_header)
            closed = ncx_line_equals(line, end_of_header) ? 1 : 0;
    }
    return closed;
}

namespace {

// copies the tool description files of the export's feature families
void nc_tools_files_include(NcxExport& x, int type)
{
    const OutputOptions& o = x.app->settings->output;
    for (int k = 0; k < 2; ++k) {
        if ((k == 0 && type == 2) || (k == 1 && type == 3))
            continue;
        const char* name = o.tools_file[k];
        if (!name[0])
            continue;
        std::FILE* f = std::fopen(name, "r");
        if (!f) {
            ncx_cant_open(name);
            continue;
        }
        if (x.header_closed)
            msg_show(msg_text(468, 202), kSeverityWarning, 0);
        x.header_closed = nc_tools_file_copy(&x.a, x.table, k == 0 ? 3 : 2, f, &x.w,
                                             x.format == 5 ? x.end_of_header : nullptr, o.parse_tools[k],
                                             x.w.metric, name);
        std::fclose(f);
    }
}

// Including a header or tool description file with none named would leave
// the program without its units, format or tool sizes, which no machine can
// run: what is missing is generated instead, and said once a program run.
void ncx_choose_sources(NcxExport& x, int type)
{
    const OutputOptions& o = x.app->settings->output;
    x.gen_header = o.generate_header[x.m] || !o.header[x.m][0];
    bool named = false;
    for (int k = 0; k < 2; ++k)
        if (!((k == 0 && type == 2) || (k == 1 && type == 3)) && o.tools_file[k][0])
            named = true;
    x.gen_tools = o.generate_tools[x.m] || !named;
    static bool said_header = false, said_tools = false;
    if (x.gen_header && !o.generate_header[x.m] && !said_header) {
        said_header = true;
        std::fprintf(stderr, "%s: no header file is named: the header is generated\n", x.title);
    }
    if (x.gen_tools && !o.generate_tools[x.m] && !said_tools) {
        said_tools = true;
        std::fprintf(stderr, "%s: no tool description file is named: the tool definitions are generated\n", x.title);
    }
}

void ncx_header(NcxExport& x)
{
    const OutputOptions& o = x.app->settings->output;
    const char* start = nc_header_start_text(x.format);
    if (x.gen_header) {
        if (x.format == 5)
            nc_exc_header(&x.w);
        else
            nc_write_text(&x.w, start);
        return;
    }
    const char* h = o.header[x.m];
    std::FILE* f = std::fopen(h, "r");
    if (!f) {
        ncx_cant_open(h);
        return;
    }
    char first[kNcxLine] = "";
    if (!std::fgets(first, int(sizeof first), f) || !ncx_line_equals(first, start)) {
        nc_write_text(&x.w, start);
        nc_write_eol(&x.w);
    }
    std::rewind(f);
    x.header_closed = nc_tools_file_copy(&x.a, x.table, x.w.tool_type, f, &x.w,
                                         x.format == 5 ? x.end_of_header : nullptr, 0, x.w.metric, h);
    std::fclose(f);
}

void ncx_reference_point(NcxExport& x, int origin_flag)
{
    DbPoint r{};
    if (!nc_panel_ref_point(x.app, x.slot, &r))
        return;
    if (origin_flag) {
        x.w.offset_x = r.x;
        x.w.offset_y = r.y;
        x.w.origin_x -= r.x;
        x.w.origin_y -= r.y;
        return;
    }
    x.w.next_absolute = 1;
    x.w.write_both_once = 1;
    nc_write_eol(&x.w);
    nc_write_text(&x.w, "G93");
    nc_write_xy(&x.w, r.x, r.y);
}

}  // namespace

char* nc_file_kind_ext(int kind, char* out, int size)
{
    if (!out || size < 1)
        return out;
    const char* ext = file_kind_default_ext(kind);
    int n = 0;
    while (ext && ext[n] && ext[n] != ' ' && n < size - 1) {
        out[n] = ext[n];
        ++n;
    }
    out[n] = '\0';
    return out;
}

int nc_panel_ref_point(AppState* app, int slot, DbPoint* out)
{
    if (!app || !out)
        return 0;
    if (AlignPin* pin = align_pin_next_of_kind(tf_align_pin_list(app), slot == 1 ? 3 : 2, nullptr)) {
        *out = DbPoint{pin->x, pin->y};
        return 1;
    }
    const int panel = app->current_editor == kEditorPanel || (app->current_editor == kEditorNc && nced_panel_mode(app));
    MachineOffset* set = app_machine_offsets(app, panel);
    if (set && slot >= 0 && slot < 3 && set[slot].number != 0) {
        *out = DbPoint{set[slot].x, set[slot].y};
        return 1;
    }
    return 0;
}

int nc_missing_tools_report(AppState* app, const char* output, LayerRec* layer, NcUsedTools* used, int m)
{
    if (!app || !used || !used->first || !output)
        return 0;
    char name[kPathSize];
    str_copy_n(name, output, int(sizeof name));
    path_strip_ext(name);
    char ext[16] = "";
    nc_file_kind_ext(1007, ext, int(sizeof ext));
    str_append_n(name, ".", int(sizeof name));
    str_append_n(name, ext[0] ? ext : "err", int(sizeof name));
    std::FILE* f = std::fopen(name, "w");
    if (!f)
        return 0;
    NcToolTable* table = lyr_tool_table(layer);
    const double unit = app->settings->formats.unit[m + 1] ? kNcxMm : kNcxInch;
    std::fprintf(f, "In exporting your mill file %s\n", output);
    std::fprintf(f, "The following tool definitions were used in your file but were not found\n");
    std::fprintf(f, "in your included tools file %s\n", app->settings->output.tools_file[m]);
    std::fprintf(f, "\nTool         Size\n===================\n");
    for (NcUsedTool* e = used->first; e; e = e->next) {
        NcTool* t = nc_tool_find(table, e->reference);
        std::fprintf(f, " %-3d        %0.3lf\n", int(e->number), t ? t->size / unit : 0.0);
    }
    std::fclose(f);
    ui_run_text_editor(name);
    return 1;
}

int nc_delete_redundant_hits(AppState* app, int layer_number)
{
    if (!app || !ncx_yes("DrillParams", "Delete_Redundant_Drill_Hits", "Yes"))
        return 0;
    // the drill analysis in its duplicate-removal form: redundant hits only,
    // with their fix on and the coincident-hit fix off for the call
    int delete_redundant = 0, delete_smaller = 0;
    nc_drill_search_options(&delete_redundant, &delete_smaller);
    nc_set_drill_search_options(1, 0);
    const int done = app->command ? app->command->done : 0;
    const int removed = nc_drill_error_search(app, layer_number, 0, 0, 1, 0);
    if (app->command)
        app->command->done = done;  // the search ends a command; the export is none
    nc_set_drill_search_options(delete_redundant, delete_smaller);
    LayerRec* layer = lyr_find_existing(app->current_list, layer_number);
    if (removed > 0 && layer) {
        char label[64] = "", text[200];
        lyr_label(layer, label);
        str_format(text, int(sizeof text),
                   "Deleted %d duplicate drill hits on layer %s\nUse Info | Find | Drill errors to review changes",
                   removed, label);
        ui_message_box_timed(app, text, "Drill Export", 0, 10);
    }
    return removed;
}

int nc_export_run(AppState* app, int layer_number, const char* file, int slot, int panel, int origin_flag)
{
    if (!app || !app->settings)
        return 0;
    NcxExport x;
    x.app = app;
    x.file = file;
    x.slot = slot == 2 ? 2 : 1;
    x.m = x.slot - 1;
    x.format = app->settings->formats.type[x.slot];
    if (x.format == 5) {
        ini_read("MillParams", "ExcellonEndOfHeader", "%", x.end_of_header, int(sizeof x.end_of_header));
        ini_write("MillParams", "ExcellonEndOfHeader", x.end_of_header);
    }
    x.title = x.slot == 2 ? "Mill Export" : "Drill Export";
    const int type = x.slot == 1 ? 3 : (app->settings->output.include_drills ? 1 : 2);
    if (x.slot == 1 || app->settings->output.include_drills)
        nc_delete_redundant_hits(app, layer_number);
    // looked up without making the layer; one that is not NC data is reported
    x.layer = lyr_find_existing(app->current_list, layer_number);
    if (!x.layer || lyr_type(x.layer) != kNcxLayerNcData) {
        char label[64] = "";
        if (x.layer)
            lyr_label(x.layer, label);
        else
            str_format(label, int(sizeof label), "L%d", layer_number + 1);
        msg_show(msg_printf("Layer %s is not an NC data layer: nothing was exported.", label), kSeverityError, 0);
        return 0;
    }
    x.table = lyr_tool_table(x.layer);
    if (!ncx_macro_running(app) && !(x.format == 5 ? nc_export_check_exc(x, type) : nc_export_check_sm(x, type)))
        return kAnswerCancel;
    std::FILE* stream = file ? std::fopen(file, "w+") : nullptr;
    if (!stream) {
        ncx_cant_open(file);
        return 0;
    }
    ncx_fill_writer(x, stream, panel, type);
    undo_push_recording(0);
    nc_used_tools_collect(x);
    if (x.format == 5)
        nc_used_tools_add_linked(x);
    if (!ncx_macro_running(app) && x.slot == 2)
        ncx_tool_id_warning(x);
    nc_used_tools_copy(&x.b, &x.a);
    ncx_choose_sources(x, type);
    ncx_header(x);
    if (x.format == 5) {
        if (x.gen_tools) {
            if (x.header_closed)
                msg_show(msg_text(468, 202), kSeverityWarning, 0);
            nc_exc_tool_defs(&x.w, &x.a, x.table);
        } else {
            nc_tools_files_include(x, type);
        }
        if (!x.header_closed)
            nc_write_text(&x.w, x.end_of_header);
        ncx_reference_point(x, origin_flag);
    }
    x.w.arc_form = ncx_yes("MillParams", "UseArcIJ", "No") ? 1 : 2;
    if (x.format == 5)
        x.w.negate_ij = ncx_yes("MillParams", "ExcellonNegateArcIJ", "No");
    ListHead* paths = lyr_nc_paths(x.layer);
    int drill_mode = 1, first_line = 1;
    for (int pass : {3, 2}) {
        if ((pass == 3 && type == 2) || (pass == 2 && type == 3))
            continue;
        x.w.tool_type = pass;
        if (x.format == 5)
            nc_exc_body(&x.w, paths, x.table, &x.b, &drill_mode, pass);
        else
            nc_sm_body(&x.w, paths, x.table, &x.b, pass, &first_line);
    }
    x.w.tool_type = type;
    if (x.format != 5) {
        if (x.gen_tools) {
            if (x.format == 7)
                nc_sm_tool_table(&x.w, &x.a, x.table);
        } else {
            nc_write_eol(&x.w);
            nc_write_text(&x.w, "$");
            nc_write_eol(&x.w);
            nc_tools_files_include(x, type);
            nc_write_eol(&x.w);
            nc_write_text(&x.w, "$");
            nc_write_eol(&x.w);
        }
    } else {
        nc_exc_end(&x.w);
    }
    // a failed close is a failed write
    if (std::fclose(stream) != 0)
        nc_write_failed(&x.w);
    if (!x.gen_tools && !ncx_macro_running(app))
        nc_missing_tools_report(app, file, x.layer, &x.a, x.m);
    nc_used_tools_free(&x.a);
    nc_used_tools_free(&x.b);
    undo_pop_recording();
    return x.w.write_error || x.w.format_stop ? 0 : 1;
}

int nc_export_layer(AppState* app, int layer_number, const char* file, int slot, int panel)
{
    int origin_flag = 0;
    if (app && app->settings)
        origin_flag = app->settings->output.exc_offset[slot == 2 ? 1 : 0] == 1;
    return nc_export_run(app, layer_number, file, slot, panel, origin_flag);
}

int nc_export_mill(AppState* app, int layer_number, const char* file, int panel)
{
    return nc_export_layer(app, layer_number, file, 2, panel);
}

int mc_drill_out(AppState* app, int layer_number, const char* file, int slot, int panel)
{
    return nc_export_layer(app, layer_number, file, slot, panel);
}
