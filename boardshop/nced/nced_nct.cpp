// NC tool-table files (.nct): the table format (the lines of one table of
// the design file's tool-table section) and three older tool lists, read as
// a new table or into a table by replace, merge or append. Every read goes
// into a scratch table that takes the target's place only once the file was
// read to its end, so that a cut or damaged file leaves the target as it
// was; every field is read whole.
#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/msgbox.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

struct NctHeader {
    int number = 0, kind = 0, flag = 0;
    char name[kNctLineMax + 1] = {};
};

// The file read line by line; every field read whole. A line that does not
// read fails the whole read, naming the file, the line, the record and the
// field, and the target stays as it was.
struct NctReader {
    ImportLines lines{};
    Fields f;
    ImportFault fault{};
};

// The fields of each record, the keyword counted: a format-1 header
// (number, kind, flag, name to the line end), a tool line (15 numbers and
// the optional display CAP name), the drill records of formats 2 and 3, the
// first line of formats 2 to 4 (its rest carries nothing), a format-4 tool
// line (number, size, speed, an unused number, the optional reference).
const FieldRecord kNctHeader = {"NC_TOOL_TBL", 5, -1};
const FieldRecord kNctTool = {"NC_TOOL", 16, 17};
const FieldRecord kNctDrill = {"*DRILLTOOL", 4, 4};
const FieldRecord kNctDrill1 = {"*DRILLTOOL1", 5, 5};
const FieldRecord kNctListHead = {nullptr, 1, -1};
const FieldRecord kNctMill = {"mill tool", 3, 5};
constexpr int kNctCompKeyword = 1;  // fields of the compensation block's first line before its values

void nct_reader_open(NctReader* r, std::FILE* file, const char* path)
{
    import_lines_open(&r->lines, file);
    r->f.file = path;
    r->f.fault = &r->fault;
}

// The next line that holds a field, split by blanks: 1, 0 at the end of the
// file, -1 when it cannot be read (noted).
int nct_next(NctReader* r)
{
    for (;;) {
        const int got = import_lines_next(&r->lines, &r->fault);
        if (got != 1)
            return got;
        r->f.line = r->lines.number;
        r->f.record = nullptr;
        fields_split(&r->f, r->lines.text, FieldSyntax::kBlanks);
        if (fields_count(&r->f) > 0)
            return 1;
    }
}

bool nct_first_is(const NctReader* r, const char* word)
{
    return std::strcmp(field_text(&r->f, 0), word) == 0;
}

// A line the format needs next that the file does not have: noted.
int nct_missing(NctReader* r, int got, const char* what)
{
    if (got == 0)
        import_fault(&r->fault, 0, "the file ends before %s", what);
    return 0;
}

int nct_reference(NctReader* r, int i, int* out)
{
    std::int64_t v = 0;
    if (!field_int_in(&r->f, i, "reference", 1, kNctMaxRef, &v))
        return 0;
    *out = int(v);
    return 1;
}

// The format-1 header line: three whole numbers, then the rest of the line
// with its leading blanks skipped and its trailing non-printing characters
// removed as the name.
int nct_read_header(NctReader* r, NctHeader* h)
{
    if (!fields_check(&r->f, &kNctHeader))
        return 0;
    std::int32_t number = 0;
    std::int64_t kind = 0, flag = 0;
    if (!field_int(&r->f, 1, "table number", &number) || !field_int_in(&r->f, 2, "kind", 1, 3, &kind) ||
        !field_int_in(&r->f, 3, "compensation flag", 0, 1, &flag))
        return 0;
    const char* at = r->lines.text;
    for (int i = 0; i < 4; ++i) {
        while (*at == ' ' || *at == '\t')
            ++at;
        while (*at && *at != ' ' && *at != '\t')
            ++at;
    }
    while (*at == ' ' || *at == '\t')
        ++at;
    int n = int(std::strlen(at));
    while (n > 0 && (static_cast<unsigned char>(at[n - 1]) < ' ' || at[n - 1] == 0x7f))
        --n;
    if (n == 0)
        return field_fault(&r->f, 4, "table name", "is missing");
    if (n > kNctLineMax)
        return field_fault(&r->f, 4, "table name", "is longer than 511 characters");
    h->number = number;
    h->kind = int(kind);
    h->flag = int(flag);
    std::memcpy(h->name, at, std::size_t(n));
    h->name[n] = 0;
    return 1;
}

// The 100 compensation values after "NC_COMP_VALS", over as many lines as
// they take (ten to a line as written).
int nct_read_comp(NctReader* r, std::int32_t* values)
{
    int got = nct_next(r);
    if (got != 1)
        return nct_missing(r, got, "its compensation values");
    if (str_icompare(field_text(&r->f, 0), "NC_COMP_VALS") != 0) {
        r->f.record = "NC_COMP_VALS";
        return fields_fault(&r->f, "\"%.40s\" stands where the compensation values belong", field_text(&r->f, 0));
    }
    int n = 0;
    for (int first = kNctCompKeyword;; first = 0) {
        r->f.record = "NC_COMP_VALS";
        if (n + fields_count(&r->f) - first > kNcCompValues)
            return fields_fault(&r->f, "more than %d compensation values", kNcCompValues);
        for (int i = first; i < fields_count(&r->f); ++i)
            if (!field_length(&r->f, i, "compensation value", &values[n++]))
                return 0;
        if (n == kNcCompValues)
            return 1;
        got = nct_next(r);
        if (got != 1)
            return nct_missing(r, got, "its 100 compensation values");
    }
}

// A format-1 tool line checked whole: 15 whole numbers, the reference one
// of 1..100, the sizes ones the database holds.
int nct_tool_fields_ok(NctReader* r)
{
    static const char* const kNames[kNctToolNumbers] = {
        "reference",   "number",       "type",   "size",  "infeed",   "outfeed",  "feed rate",   "rpm",
        "max hits",    "link tool",    "export order", "colour", "shape", "use size", "display size"};
    if (!fields_check(&r->f, &kNctTool))
        return 0;
    std::int32_t v = 0;
    for (int i = 0; i < kNctToolNumbers; ++i)
        if (!field_int(&r->f, i + 1, kNames[i], &v))
            return 0;
    int reference = 0;
    return nct_reference(r, 1, &reference) && field_length(&r->f, 4, kNames[3], &v) &&
           field_length(&r->f, 15, kNames[14], &v);
}

// Format-1 tool lines while the first word is "NC_TOOL", then the table's
// end line.
int nct_read_tools(AppState* app, NctReader* r, NcToolTable* table, NctMode mode, int offset)
{
    for (;;) {
        const int got = nct_next(r);
        if (got != 1)
            return nct_missing(r, got, "its END_NC_TOOL_TBL line");
        if (!nct_first_is(r, "NC_TOOL"))
            break;
        if (!nct_tool_fields_ok(r))
            return 0;
        // the fields after the keyword
        const char* rest = r->lines.text;
        while (*rest == ' ' || *rest == '\t')
            ++rest;
        rest += std::strlen("NC_TOOL");
        NcTool* t = nc_sect_read_tool_line(app, rest);
        if (!t)
            return fields_fault(&r->f, "there is not enough memory for the tool");
        nct_put(table, t, mode, offset);
    }
    if (!nct_first_is(r, "END_NC_TOOL_TBL")) {
        r->f.record = "NC_TOOL";
        return fields_fault(&r->f, "\"%.40s\" stands where a tool line or END_NC_TOOL_TBL belongs",
                            field_text(&r->f, 0));
    }
    r->f.record = "END_NC_TOOL_TBL";
    return fields_expect(&r->f, 1, 1);
}

// A format-1 body after its header, into the scratch table. A new table and
// replace take the header's kind, compensation flag and values; merge and
// append skip the values.
int nct_read_format1_body(AppState* app, NctReader* r, NcToolTable* scratch, const NctHeader& h, NctMode mode,
                          int offset)
{
    const bool take_header = mode == kNctNew || mode == kNctReplace;
    if (take_header) {
        scratch->kind = h.kind;
        scratch->use_comp = h.flag;
    }
    if (h.flag) {
        std::int32_t values[kNcCompValues] = {};
        if (!nct_read_comp(r, values))
            return 0;
        if (take_header)
            std::memcpy(scratch->comp_values, values, sizeof values);
    }
    return nct_read_tools(app, r, scratch, mode, offset);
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
// (the export order too), until the first line of another word or the end
// of the file.
int nct_read_drill_records(AppState* app, NctReader* r, NcToolTable* scratch, int format, NctMode mode,
                           int offset)
{
    const FieldRecord& kind = format == 3 ? kNctDrill1 : kNctDrill;
    int got = 0;
    while ((got = nct_next(r)) == 1 && nct_first_is(r, kind.kind)) {
        int file_reference = 0;
        std::int32_t size = 0, entry = 0, order = 0;
        if (!fields_check(&r->f, &kind) || !nct_reference(r, 1, &file_reference) ||
            !field_length(&r->f, 2, "size", &size) || !field_int(&r->f, 3, "aperture entry", &entry) ||
            (format == 3 && !field_int(&r->f, 4, "export order", &order)))
            return 0;
        const int reference = mode == kNctAppend ? file_reference + offset : file_reference;
        if (mode == kNctAppend && nc_tool_find(scratch, reference))
            continue;
        if (mode == kNctIgnore && nc_tool_find(scratch, reference))
            continue;
        NcTool* t = nc_tool_find_or_add_ref(scratch, reference);
        if (!t)
            continue;  // appended past the hundredth reference
        nc_tool_set_number(t, file_reference);
        nc_tool_set_size(t, size);
        if (format == 3)
            nc_tool_set_export_order(t, mode == kNctAppend ? order + offset : order);
        if (mode == kNctAppend)
            continue;
        nc_tool_set_type(t, 3);
        nct_drill_display(app, t, entry);
    }
    return got >= 0 ? 1 : 0;
}

// A format-4 line holds a tool when any of its fields is a number; a line
// of words only (a heading) carries none.
bool nct_mill_line_has_numbers(const Fields* f)
{
    double v = 0;
    for (int i = 0; i < fields_count(f); ++i)
        if (field_parse_real(field_view(f, i), &v))
            return true;
    return false;
}

// Format-4 lines "tool number, size, speed, unused[, reference]", starting
// with the rest of the "#Tool" line.
int nct_read_mill_lines(AppState* app, NctReader* r, NcToolTable* scratch, NctMode mode, int offset)
{
    const int mm = nced_units_mm(app);
    // the first line's rest: its fields after "#Tool"
    bool first = true;
    for (;;) {
        if (first) {
            first = false;
            std::vector<std::string> rest;
            for (int i = 1; i < fields_count(&r->f); ++i)
                rest.emplace_back(field_text(&r->f, i));
            std::vector<const char*> texts;
            for (const std::string& t : rest)
                texts.push_back(t.c_str());
            fields_set(&r->f, texts.data(), int(texts.size()));
            if (texts.empty())
                continue;
        } else {
            const int got = nct_next(r);
            if (got != 1)
                return got == 0 ? 1 : 0;
        }
        if (!nct_mill_line_has_numbers(&r->f))
            continue;
        std::int32_t number = 0, size = 0, speed = 0, unused = 0;
        int file_reference = 0;
        const int n = fields_count(&r->f);
        if (!fields_check(&r->f, &kNctMill) || !field_int(&r->f, 0, "tool number", &number) ||
            !field_length(&r->f, 1, "size", &size) || !field_int(&r->f, 2, "speed", &speed) ||
            (n >= 4 && !field_int(&r->f, 3, "fourth number", &unused)))
            return 0;
        if (n == 5) {
            if (!nct_reference(r, 4, &file_reference))
                return 0;
        } else if (number < 1 || number > kNctMaxRef) {
            return field_fault(&r->f, 0, "tool number", "is no tool reference of 1 to 100");
        } else {
            file_reference = number;
        }
        std::int32_t rate = 0;
        if (!nced_rate_to_stored(app, mm, double(speed), &rate))
            return field_fault(&r->f, 2, "speed", "is no feed rate the tool can hold");
        int reference = file_reference;
        if (mode == kNctAppend) {
            reference += offset;
            if (nc_tool_find(scratch, reference))
                continue;
        }
        if (mode == kNctIgnore && nc_tool_find(scratch, reference)) {
            reference = number;
            if (n < 5 || reference < 1 || reference > kNctMaxRef || nc_tool_find(scratch, reference))
                continue;
        }
        NcTool* t = nc_tool_find_or_add_ref(scratch, reference);
        if (!t)
            continue;  // appended past the hundredth reference
        nc_tool_set_number(t, number);
        nc_tool_set_size(t, size);
        if (mode == kNctAppend)
            continue;
        nc_tool_set_type(t, 2);
        nc_tool_set_infeed(t, rate);
        nc_tool_set_outfeed(t, rate);
    }
}

// The records after the first line of a file of the format into the
// scratch table; format 1's header already read into h.
int nct_read_body(AppState* app, NctReader* r, NcToolTable* scratch, int format, const NctHeader& h,
                  NctMode mode, int offset)
{
    if (mode == kNctReplace && format != 1)
        scratch->kind = format == 4 ? 2 : 3;
    switch (format) {
    case 1: return nct_read_format1_body(app, r, scratch, h, mode, offset);
    case 2:
    case 3: return nct_read_drill_records(app, r, scratch, format, mode, offset);
    case 4: return nct_read_mill_lines(app, r, scratch, mode, offset);
    default: return 0;
    }
}

// The file opened and its format found by its first word: -1 not opened,
// 0 unrecognised (closed), else the format with the reader at the first
// line (format 1: its header read into h; a header that does not read is
// noted and gives -2).
int nct_open(const char* path, std::FILE** out, NctReader* r, NctHeader* h)
{
    *out = nullptr;
    std::FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return -1;
    nct_reader_open(r, f, path);
    const int got = nct_next(r);
    int format = got == 1 ? nct_format_of(field_text(&r->f, 0)) : 0;
    if (got < 0)
        format = -2;
    else if (format == 1 && !nct_read_header(r, h))
        format = -2;
    else if (format > 1 && !fields_check(&r->f, &kNctListHead))
        format = -2;
    if (format == 0) {
        import_lines_close(&r->lines);
        std::fclose(f);
        return 0;
    }
    *out = f;
    return format;
}

void nct_close(std::FILE* f, NctReader* r)
{
    import_lines_close(&r->lines);
    if (f)
        std::fclose(f);
}

// A file that did not read: told with the file, the line and what was wrong.
void nct_report(AppState* app, const char* path, const ImportFault& fault)
{
    char text[kNctLineMax + kPathSize + 320];
    if (fault.line > 0)
        std::snprintf(text, sizeof text, "Tool data in file %s could not be read: line %d: %s. Nothing was loaded.",
                      path, int(fault.line), fault.what);
    else
        std::snprintf(text, sizeof text, "Tool data in file %s could not be read: %s. Nothing was loaded.", path,
                      fault.what);
    ui_message_box_style(app, text, kNctCaption, plat::MB_OK | plat::MB_ICONHAND);
    app_note_error();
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
    std::FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    NctReader r;
    nct_reader_open(&r, f, path);
    const int format = nct_next(&r) == 1 ? nct_format_of(field_text(&r.f, 0)) : 0;
    nct_close(f, &r);
    return format;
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
    NctReader r;
    NctHeader h;
    const int format = nct_open(path, &f, &r, &h);
    if (format == -2) {
        nct_close(f, &r);
        nct_report(app, path, r.fault);
        return -2;
    }
    if (format <= 0)
        return format;
    const NctMode m = static_cast<NctMode>(mode);
    NcToolTable* scratch = nct_scratch_of(target, m);
    const int offset = m == kNctAppend ? nc_tool_max_reference(target) : 0;
    const bool whole = scratch && nct_read_body(app, &r, scratch, format, h, m, offset) && !r.fault.what[0];
    nct_close(f, &r);
    if (whole)
        nct_take_over(target, scratch);
    nc_tbl_free(&scratch);
    if (!whole) {
        nct_report(app, path, r.fault);
        return -2;
    }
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
    NctReader r;
    NctHeader h;
    const int format = tables ? nct_open(path, &f, &r, &h) : -1;
    result = format;
    if (format == -2) {
        nct_close(f, &r);
        nct_report(app, path, r.fault);
        return nullptr;
    }
    if (format <= 0)
        return nullptr;
    bool number_clash = false, name_clash = false;
    if (format == 1 && !nct_clash_ok(app, tables, h, &number_clash, &name_clash)) {
        nct_close(f, &r);
        result = -3;
        return nullptr;
    }
    NcToolTable empty{};
    NcToolTable* scratch = nc_tbl_copy(&empty);
    if (scratch)
        scratch->kind = format == 4 ? 2 : format == 1 ? h.kind : 3;
    const bool whole = scratch && nct_read_body(app, &r, scratch, format, h, kNctNew, 0) && !r.fault.what[0];
    nct_close(f, &r);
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
    } else {
        nct_report(app, path, r.fault);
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
