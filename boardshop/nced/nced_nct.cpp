// NC tool-table files (.nct): the table format (the lines of one table of
// the design file's tool-table section) and three older tool lists, read as
// a new table or into a table by replace, merge or append. Every read goes
// into a scratch table that takes the target's place only once the file was
// read to its end, so that a cut file leaves the target as it was.
#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kNctLineMax = 511;      // characters of a line that are read
constexpr int kNctToolNumbers = 15;   // numeric fields of a tool line, before the CAP name
constexpr int kNctMaxRef = 100;       // tool references run 1..100
const char* const kNctCaption = "NC Tool Table";

bool nct_playing(AppState* app) { return app && app->command && app->command->macro_running; }

int nct_format_of(const char* word)
{
    static const struct {
        const char* word;
        int format;
    } kNctFormats[] = {{"NC_TOOL_TBL", 1}, {"*DRILLTOOLS", 2}, {"*DRILLTOOLS1", 3}, {"#Tool", 4}};
    for (const auto& f : kNctFormats)
        if (std::strcmp(word, f.word) == 0)
            return f.format;
    return 0;
}

// The rest of the current line, bounded; false at the end of the file.
bool nct_line(std::FILE* f, char* out)
{
    int n = 0;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (n < kNctLineMax && c != '\r')
            out[n++] = static_cast<char>(c);
    }
    out[n] = 0;
    return any;
}

int nct_count_numbers(const char* line)
{
    long v;
    int count = 0;
    int used = 0;
    while (std::sscanf(line, "%ld%n", &v, &used) == 1) {
        ++count;
        line += used;
    }
    return count;
}

// How a tool read from a file meets the target's tools.
enum NctMode { kNctNew, kNctReplace, kNctOverwrite, kNctIgnore, kNctAppend };

// Puts a tool read from the file into the scratch table: a tool of the same
// reference is replaced in its place (kept under kNctIgnore); under
// kNctAppend the reference is moved up by offset and must be free and within
// 1..100. The tool is taken over or freed.
void nct_put(NcToolTable* table, NcTool* tool, NctMode mode, int offset)
{
    if (mode == kNctAppend) {
        const int reference = tool->reference + offset;
        if (tool->reference < 1 || reference > kNctMaxRef || nc_tool_find(table, reference)) {
            mem_free(tool, sizeof *tool);
            return;
        }
        tool->reference = reference;
    }
    NcTool* same = nc_tool_find(table, tool->reference);
    if (!same) {
        nc_tool_append(table, tool);
        return;
    }
    if (mode == kNctIgnore) {
        mem_free(tool, sizeof *tool);
        return;
    }
    NcTool* keep_next = same->next;
    *same = *tool;
    same->next = keep_next;
    mem_free(tool, sizeof *tool);
}

// Format-1 tool lines while the word is "NC_TOOL"; true when the list ended
// at another word (a cut file ends without one). A line without its fifteen
// numbers is skipped.
bool nct_read_tools(AppState* app, std::FILE* f, NcToolTable* table, const char* first, NctMode mode, int offset)
{
    char word[64];
    if (first && *first)
        str_copy_n(word, first, sizeof word);
    else if (!dsn_read_word(f, word, sizeof word))
        return false;
    while (std::strcmp(word, "NC_TOOL") == 0) {
        char line[kNctLineMax + 1];
        const bool whole = nct_line(f, line);
        if (nct_count_numbers(line) >= kNctToolNumbers)
            if (NcTool* t = nc_sect_read_tool_line(app, line))
                nct_put(table, t, mode, offset);
        if (!whole || !dsn_read_word(f, word, sizeof word))
            return false;
    }
    return true;
}

// The compensation block after a header whose flag is 1: read into the table
// (values) or skipped. A word that is no block keyword is handed back in
// pending for the tool loop. False when the block was cut.
bool nct_read_comp(std::FILE* f, NcToolTable* values, char* pending, int size)
{
    pending[0] = 0;
    char word[64];
    if (!dsn_read_word(f, word, sizeof word))
        return false;
    if (str_icompare(word, "NC_COMP_VALS") != 0) {
        str_copy_n(pending, word, size);
        return true;
    }
    std::int32_t v[kNcCompValues] = {};
    if (dsn_read_ints(f, v, kNcCompValues) != kNcCompValues)
        return false;
    if (values)
        std::memcpy(values->comp_values, v, sizeof v);
    return true;
}

struct NctHeader {
    int number = 0, kind = 0, flag = 0;
    char name[kNctLineMax + 1] = {};
};

// A format-1 body after its header, into the scratch table. A new table and
// replace take the header's kind, compensation flag and values; merge and
// append skip the values.
bool nct_read_format1_body(AppState* app, std::FILE* f, NcToolTable* scratch, const NctHeader& h, NctMode mode,
                           int offset)
{
    char pending[64] = {};
    const bool take_header = mode == kNctNew || mode == kNctReplace;
    if (take_header) {
        scratch->kind = h.kind;
        scratch->use_comp = h.flag;
    }
    if (h.flag && !nct_read_comp(f, take_header ? scratch : nullptr, pending, sizeof pending))
        return false;
    return nct_read_tools(app, f, scratch, pending, mode, offset);
}

// The display of a drill tool from the design's aperture entry: Round and
// Target take the aperture's X size as display size when it differs, Custom
// takes its CAP.
void nct_drill_display(AppState* app, NcTool* t, int entry)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if (!table || !apt_table_valid_index(table, entry) || apt_table_entry_undefined(table, entry))
        return;
    Aperture* a = apt_table_get(table, entry);
    if (!a)
        return;
    const int type = apt_type(a);
    if (type == 1 || type == 4) {
        nc_tool_set_shape(t, type);
        const std::int32_t x = apt_size_x(a);
        if (x != t->size) {
            nc_tool_set_use_size(t, 0);
            nc_tool_set_display_size(t, x);
        }
    } else if (type == 6) {
        nc_tool_set_shape(t, 6);
        nc_tool_set_cap(t, apt_cap(a));
    }
}

// Drill-tool records of formats 2 (reference, size, aperture entry) and 3
// (the export order too). True when the list ended at another word or at the
// end of the file after a whole record.
bool nct_read_drill_records(AppState* app, std::FILE* f, NcToolTable* scratch, int format, NctMode mode,
                            int offset)
{
    const char* keyword = format == 3 ? "*DRILLTOOL1" : "*DRILLTOOL";
    const int fields = format == 3 ? 4 : 3;
    char word[64];
    while (dsn_read_word(f, word, sizeof word) && std::strcmp(word, keyword) == 0) {
        std::int32_t v[4] = {};
        if (dsn_read_ints(f, v, fields) != fields)
            return false;
        const int reference = mode == kNctAppend ? v[0] + offset : v[0];
        if (mode == kNctAppend && (v[0] < 1 || nc_tool_find(scratch, reference)))
            continue;
        if (mode == kNctIgnore && nc_tool_find(scratch, reference))
            continue;
        NcTool* t = nc_tool_find_or_add_ref(scratch, reference);
        if (!t)
            continue;
        nc_tool_set_number(t, v[0]);
        nc_tool_set_size(t, v[1]);
        if (format == 3)
            nc_tool_set_export_order(t, mode == kNctAppend ? v[3] + offset : v[3]);
        if (mode == kNctAppend)
            continue;
        nc_tool_set_type(t, 3);
        nct_drill_display(app, t, v[2]);
    }
    return true;
}

// Format-4 lines "tool number, size, speed, unused[, reference]", starting
// with the rest of the "#Tool" line; a line of fewer than three numbers
// carries no tool.
bool nct_read_mill_lines(AppState* app, std::FILE* f, NcToolTable* scratch, NctMode mode, int offset)
{
    char line[kNctLineMax + 1];
    const int mm = nced_units_mm(app);
    while (nct_line(f, line)) {
        long v[5] = {};
        const int n = std::sscanf(line, "%ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3], &v[4]);
        if (n < 3)
            continue;
        int reference = int(n == 5 ? v[4] : v[0]);
        if (mode == kNctAppend) {
            reference += offset;
            if (reference <= offset || nc_tool_find(scratch, reference))
                continue;
        }
        if (mode == kNctIgnore && nc_tool_find(scratch, reference)) {
            reference = int(v[0]);
            if (n < 5 || nc_tool_find(scratch, reference))
                continue;
        }
        NcTool* t = nc_tool_find_or_add_ref(scratch, reference);
        if (!t)
            continue;
        nc_tool_set_number(t, int(v[0]));
        nc_tool_set_size(t, std::int32_t(v[1]));
        if (mode == kNctAppend)
            continue;
        nc_tool_set_type(t, 2);
        std::int32_t speed = 0;
        if (nced_rate_to_stored(app, mm, double(v[2]), &speed)) {
            nc_tool_set_infeed(t, speed);
            nc_tool_set_outfeed(t, speed);
        }
    }
    return true;
}

// The records after the first word of a file of the format into the
// scratch table; format 1's header already read into h.
bool nct_read_body(AppState* app, std::FILE* f, NcToolTable* scratch, int format, const NctHeader& h,
                   NctMode mode, int offset)
{
    if (mode == kNctReplace && format != 1)
        scratch->kind = format == 4 ? 2 : 3;
    switch (format) {
    case 1: return nct_read_format1_body(app, f, scratch, h, mode, offset);
    case 2:
    case 3: return nct_read_drill_records(app, f, scratch, format, mode, offset);
    case 4: return nct_read_mill_lines(app, f, scratch, mode, offset);
    default: return false;
    }
}

// The file opened and its format found (format 1 with its complete header:
// three numbers and a name); 0 when unrecognised.
int nct_open(const char* path, std::FILE** out, NctHeader* h)
{
    *out = nullptr;
    std::FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return -1;
    char word[64];
    int format = dsn_read_word(f, word, sizeof word) ? nct_format_of(word) : 0;
    if (format == 1 && !nc_sect_read_table_header(f, &h->number, &h->kind, &h->flag, h->name, sizeof h->name))
        format = 0;
    if (!format) {
        std::fclose(f);
        return 0;
    }
    *out = f;
    return format;
}

// The target's kind, compensation and tools exchanged with the scratch
// table's; number, name and place in the list stay.
void nct_take_over(NcToolTable* target, NcToolTable* scratch)
{
    const ListHead tools = target->tools;
    target->tools = scratch->tools;
    scratch->tools = tools;
    std::swap(target->kind, scratch->kind);
    std::swap(target->use_comp, scratch->use_comp);
    std::int32_t values[kNcCompValues];
    std::memcpy(values, target->comp_values, sizeof values);
    std::memcpy(target->comp_values, scratch->comp_values, sizeof values);
    std::memcpy(scratch->comp_values, values, sizeof values);
}

NcToolTable* nct_scratch_of(NcToolTable* target, NctMode mode)
{
    NcToolTable* scratch = nc_tbl_copy(target);
    if (scratch && mode == kNctReplace)
        while (scratch->tools.first) {
            auto* t = static_cast<NcTool*>(scratch->tools.first);
            nc_tool_remove(scratch, &t);
        }
    return scratch;
}

} // namespace

int nced_nct_format(const char* path)
{
    std::FILE* f = nullptr;
    NctHeader h;
    const int format = nct_open(path, &f, &h);
    if (f)
        std::fclose(f);
    return format < 0 ? 0 : format;
}

int nced_nct_write(AppState*, NcToolTable* table, const char* path)
{
    if (!table || !path || !*path)
        return 0;
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return 0;
    const int failed = nc_sect_write_tool_table(f, table, "NC_TOOL_TBL", "END_NC_TOOL_TBL", "NC_TOOL");
    return std::fclose(f) == 0 && !failed ? 1 : 0;
}

int nced_nct_read_into(AppState* app, NcToolTable* target, const char* path, int mode)
{
    if (!target || mode < kNctReplace || mode > kNctAppend)
        return 0;
    std::FILE* f = nullptr;
    NctHeader h;
    const int format = nct_open(path, &f, &h);
    if (format <= 0)
        return format;
    const NctMode m = static_cast<NctMode>(mode);
    NcToolTable* scratch = nct_scratch_of(target, m);
    const int offset = m == kNctAppend ? nc_tool_max_reference(target) : 0;
    const bool whole = scratch && nct_read_body(app, f, scratch, format, h, m, offset);
    std::fclose(f);
    if (whole)
        nct_take_over(target, scratch);
    nc_tbl_free(&scratch);
    if (!whole)
        return -2;
    if (format == 1 && h.flag && m != kNctReplace && !nct_playing(app))
        ui_message_box(app, "Compensation values from the table being merged were ignored!", kNctCaption);
    return 1;
}

namespace {

// The question for a clash of the loaded table's number and name with the
// design's tables; true to go on (the clashing tables renamed afterwards).
bool nct_clash_ok(AppState* app, ListHead* tables, const NctHeader& h, bool* number_clash, bool* name_clash)
{
    *number_clash = nc_tbl_find(tables, h.number) != nullptr;
    *name_clash = nc_tbl_find_by_name(tables, h.name) != nullptr;
    if ((!*number_clash && !*name_clash) || nct_playing(app))
        return true;
    char text[kNctLineMax + 160];
    if (*number_clash && *name_clash)
        std::snprintf(text, sizeof text,
                      "Table Id \"%d\" and name \"%s\" are already in use, create new Id and name?", h.number,
                      h.name);
    else if (*number_clash)
        std::snprintf(text, sizeof text, "Table Id \"%d\" is already in use, create new Id?", h.number);
    else
        std::snprintf(text, sizeof text, "Table name \"%s\" is already in use, create new name?", h.name);
    return ui_ask_yes_no(app, text, kNctCaption) == kAnswerYes;
}

void nct_rename_clashes(ListHead* tables, const NctHeader& h, bool number_clash, bool name_clash)
{
    if (number_clash)
        if (NcToolTable* t = nc_tbl_find(tables, h.number))
            t->number = nc_tbl_max_number(tables) + 1;
    if (name_clash)
        if (NcToolTable* t = nc_tbl_find_by_name(tables, h.name)) {
            char name[32];
            nc_tbl_default_name(tables, h.kind, name);
            nc_tbl_set_name(t, name);
        }
}

} // namespace

NcToolTable* nced_nct_load_new_table(AppState* app, const char* path, int* status)
{
    int dummy = 0;
    int& result = status ? *status : dummy;
    ListHead* tables = nc_tbl_list(app);
    std::FILE* f = nullptr;
    NctHeader h;
    const int format = tables ? nct_open(path, &f, &h) : -1;
    result = format;
    if (format <= 0)
        return nullptr;
    bool number_clash = false, name_clash = false;
    if (format == 1 && !nct_clash_ok(app, tables, h, &number_clash, &name_clash)) {
        std::fclose(f);
        result = -3;
        return nullptr;
    }
    NcToolTable empty{};
    NcToolTable* scratch = nc_tbl_copy(&empty);
    if (scratch)
        scratch->kind = format == 4 ? 2 : format == 1 ? h.kind : 3;
    const bool whole = scratch && nct_read_body(app, f, scratch, format, h, kNctNew, 0);
    std::fclose(f);
    NcToolTable* table = nullptr;
    if (whole) {
        if (format == 1) {
            nct_rename_clashes(tables, h, number_clash, name_clash);
            table = nc_tbl_add(app, tables, h.number, h.kind, h.name);
        } else {
            table = nc_tbl_add_default(app, tables, scratch->kind);
        }
        if (table)
            nct_take_over(table, scratch);
    }
    nc_tbl_free(&scratch);
    result = table ? 1 : whole ? 0 : -2;
    return table;
}

// ---- renumbering repeats ------------------------------------------------------------

int nced_tool_renumber_duplicate_numbers(NcToolTable* table)
{
    int changed = 0;
    for (NcTool* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next)
        for (NcTool* e = static_cast<NcTool*>(table->tools.first); e != t; e = e->next)
            if (e->number == t->number) {
                t->number = nc_tool_max_number(table) + 1;
                changed = 1;
                break;
            }
    return changed;
}

int nced_tool_renumber_duplicate_orders(NcToolTable* table)
{
    int changed = 0;
    for (NcTool* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next)
        for (NcTool* e = static_cast<NcTool*>(table->tools.first); e != t; e = e->next)
            if (e->export_order == t->export_order) {
                t->export_order = nc_tool_max_export_order(table) + 1;
                changed = 1;
                break;
            }
    return changed;
}

// ---- macro commands ---------------------------------------------------------------------

int nced_cmd_nc_save_table(AppState* app, int table_number, const char* path)
{
    return nced_nct_write(app, nc_tbl_find(nc_tbl_list(app), table_number), path);
}

int nced_cmd_nc_load_table(AppState* app, const char* path)
{
    if (!nced_nct_load_new_table(app, path, nullptr))
        return 0;
    app_mark_modified(app);
    return 1;
}

int nced_cmd_nc_load_table_mode(AppState* app, int table_number, const char* path, int mode)
{
    ListHead* tables = nc_tbl_list(app);
    if (nced_nct_format(path) == 0)
        return 0;
    const bool existed = nc_tbl_find(tables, table_number) != nullptr;
    NcToolTable* target = nc_tbl_find_or_add_number(app, tables, table_number);
    if (!target)
        return 0;
    if (nced_nct_read_into(app, target, path, mode) != 1) {
        if (!existed)
            nc_tbl_delete(app, tables, &target);
        return 0;
    }
    nced_tool_renumber_duplicate_numbers(target);
    nced_tool_renumber_duplicate_orders(target);
    app_mark_modified(app);
    return 1;
}

int mc_nc_load_table_replace(AppState* app, int table_number, const char* path)
{
    return nced_cmd_nc_load_table_mode(app, table_number, path, kNctReplace);
}

int mc_nc_load_table_overwrite(AppState* app, int table_number, const char* path)
{
    return nced_cmd_nc_load_table_mode(app, table_number, path, kNctOverwrite);
}

int mc_nc_load_table_ignore(AppState* app, int table_number, const char* path)
{
    return nced_cmd_nc_load_table_mode(app, table_number, path, kNctIgnore);
}

int mc_nc_load_table_append(AppState* app, int table_number, const char* path)
{
    return nced_cmd_nc_load_table_mode(app, table_number, path, kNctAppend);
}
