// The design file's tool-table section ("*NC_TOOL_TBLS"): one header line per
// table, its compensation block when the table uses one, one line per tool
// and the table's end line. The same record readers serve the second pass
// that links custom apertures written after the section.
#include "aperture/aperture.h"
#include "design/design.h"
#include "model/fields.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kNcSectLineMax = 511; // characters of a header or tool line that are read
constexpr int kNcSectCompPerLine = 10;

// The rest of the current line, at most kNcSectLineMax characters; what lies
// beyond is dropped with the line end.
void ncsect_rest_of_line(std::FILE* f, char* out)
{
    int n = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        if (n < kNcSectLineMax)
            out[n++] = static_cast<char>(c);
    out[n] = 0;
}

bool ncsect_unprintable(unsigned char c)
{
    return c < ' ' || c == 0x7f;
}

} // namespace

// ---- writing ---------------------------------------------------------------------

int nc_sect_write_tool(std::FILE* f, NcTool* t, const char* tool_keyword)
{
    const char* cap = nc_tool_cap_name(t);
    return std::fprintf(f, "%s %d %d %d %ld %ld %ld %ld %d %d %d %d %ld %d %d %ld %s\n", tool_keyword,
                        t->reference, t->number, t->type, long(t->size), long(t->infeed), long(t->outfeed),
                        long(t->feed_rate), t->rpms, t->max_hits, t->link_tool, t->export_order,
                        long(t->colour), t->shape, t->use_size, long(t->display_size), cap ? cap : "") < 0
               ? 1
               : 0;
}

// "NC_COMP_VALS " and the 100 values, ten to a line.
int nc_sect_write_comp_values(std::FILE* f, NcToolTable* table)
{
    if (std::fprintf(f, "NC_COMP_VALS ") < 0)
        return 1;
    for (int i = 0; i < kNcCompValues; ++i) {
        if (std::fprintf(f, "%ld ", long(table->comp_values[i])) < 0)
            return 1;
        if ((i + 1) % kNcSectCompPerLine == 0 && std::fprintf(f, "\n") < 0)
            return 1;
    }
    return 0;
}

int nc_sect_write_tool_table(std::FILE* f, NcToolTable* table, const char* table_keyword,
                             const char* table_end, const char* tool_keyword)
{
    if (std::fprintf(f, "%s %d %d %d %s\n", table_keyword, table->number, table->kind,
                     table->use_comp ? 1 : 0, table->name ? table->name : "") < 0)
        return 1;
    if (table->use_comp && nc_sect_write_comp_values(f, table))
        return 1;
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next)
        if (nc_sect_write_tool(f, t, tool_keyword))
            return 1;
    return std::fprintf(f, "%s\n", table_end) < 0 ? 1 : 0;
}

int nc_sect_write_tool_tables(AppState*, std::FILE* f, ListHead* tables, const char* head, const char* end,
                              const char* table_keyword, const char* table_end, const char* tool_keyword)
{
    if (!f || !tables || !tables->first)
        return 0;
    if (std::fprintf(f, "%s\n", head) < 0)
        return 1;
    for (auto* t = static_cast<NcToolTable*>(tables->first); t; t = t->next)
        if (nc_sect_write_tool_table(f, t, table_keyword, table_end, tool_keyword))
            return 1;
    return std::fprintf(f, "%s\n", end) < 0 ? 1 : 0;
}

int nc_tables_write(AppState* app, std::FILE* stream, ListHead* tables, int head, int end, int table_keyword,
                    int table_end, int tool_keyword)
{
    return nc_sect_write_tool_tables(app, stream, tables, dsn_keyword(head), dsn_keyword(end),
                                     dsn_keyword(table_keyword), dsn_keyword(table_end),
                                     dsn_keyword(tool_keyword));
}

// ---- reading ---------------------------------------------------------------------

int nc_sect_read_table_header(std::FILE* f, int* number, int* kind, int* flag, char* name, int size)
{
    std::int32_t v[3];
    if (dsn_read_ints(f, v, 3) != 3)
        return 0;
    char line[kNcSectLineMax + 1];
    ncsect_rest_of_line(f, line);
    const char* start = line;
    while (*start == ' ' || *start == '\t')
        ++start;
    int n = int(std::strlen(start));
    while (n > 0 && ncsect_unprintable(static_cast<unsigned char>(start[n - 1])))
        --n;
    if (n == 0)
        return 0;
    *number = v[0];
    *kind = v[1];
    *flag = v[2];
    str_copy_n(name, start, n + 1 < size ? n + 1 : size);
    return 1;
}

int nc_sect_read_table_head(std::FILE* f, NcToolTable* table)
{
    int number = 0, kind = 0, flag = 0;
    char name[kNcSectLineMax + 1];
    if (!nc_sect_read_table_header(f, &number, &kind, &flag, name, sizeof name))
        return 0;
    table->number = number;
    table->kind = kind;
    table->use_comp = flag;
    nc_tbl_set_name(table, name);
    return 1;
}

// Reads the compensation block of a table that uses one. A word that is not
// the block's keyword is left in pending for the tool loop (1 returned), so
// that a missing block costs no tool.
int nc_sect_read_comp_values(std::FILE* f, NcToolTable* table, char* pending, int size)
{
    pending[0] = 0;
    if (!table->use_comp)
        return 0;
    char word[64];
    if (!dsn_read_word(f, word, sizeof word))
        return 0;
    if (str_icompare(word, "NC_COMP_VALS") != 0) {
        str_copy_n(pending, word, size);
        return 1;
    }
    std::int32_t values[kNcCompValues] = {};
    const int n = dsn_read_ints(f, values, kNcCompValues);
    std::memcpy(table->comp_values, values, sizeof(std::int32_t) * std::size_t(n));
    return 0;
}

int nc_sect_skip_comp_values(std::FILE* f, int flag)
{
    if (!flag)
        return 0;
    char word[64];
    if (!dsn_read_word(f, word, sizeof word) || str_icompare(word, "NC_COMP_VALS") != 0)
        return 0;
    std::int32_t values[kNcCompValues];
    dsn_read_ints(f, values, kNcCompValues);
    return 1;
}

// A tool with the defaults, its fields set in line order through the setters;
// fields missing from the line keep the defaults. Null when memory runs out.
NcTool* nc_sect_read_tool_line(AppState* app, const char* line)
{
    NcTool* t = nc_tool_new();
    if (!t)
        return nullptr;
    // the leading whole numbers, at most 15, then the custom-aperture name
    std::int32_t v[15] = {};
    char cap[kCapNameBytes] = {};
    Fields f;
    fields_split(&f, line, FieldSyntax::kBlanks);
    int n = 0;
    while (n < 15 && n < fields_count(&f) && field_parse_int32(field_view(&f, n), kFieldIntegerStrict, &v[n]))
        ++n;
    if (n == 15 && fields_count(&f) > 15) {
        str_copy_n(cap, field_text(&f, 15), int(sizeof cap));
        n = 16;
    }
    using IntSetter = int (*)(NcTool*, int);
    static const IntSetter kNcSectSetters[15] = {
        nc_tool_set_reference, nc_tool_set_number,    nc_tool_set_type,         nc_tool_set_size,
        nc_tool_set_infeed,    nc_tool_set_outfeed,   nc_tool_set_feed_rate,    nc_tool_set_rpms,
        nc_tool_set_max_hits,  nc_tool_set_link_tool, nc_tool_set_export_order, nc_tool_set_colour,
        nc_tool_set_shape,     nc_tool_set_use_size,  nc_tool_set_display_size};
    for (int i = 0; i < n && i < 15; ++i)
        kNcSectSetters[i](t, int(v[i]));
    if (n == 16) {
        CapRec* found = cap_find(cap_library(app, 0), cap);
        if (found && found != t->cap)
            nc_tool_set_cap(t, found);
    }
    return t;
}

namespace {

// How a tool read into a table meets a tool of the same reference.
enum NcSectToolMode { kNcSectReplace, kNcSectKeep, kNcSectOffset };

void ncsect_add_tool(NcToolTable* table, NcTool* tool, NcSectToolMode mode, int offset)
{
    if (mode == kNcSectOffset) {
        const int reference = tool->reference + offset;
        if (reference < 1 || reference > 100 || nc_tool_find(table, reference)) {
            mem_free(tool, sizeof *tool);
            return;
        }
        tool->reference = reference;
    }
    if (NcTool* same = nc_tool_find(table, tool->reference)) {
        if (mode == kNcSectKeep) {
            mem_free(tool, sizeof *tool);
            return;
        }
        nc_tool_remove(table, &same);
    }
    nc_tool_append(table, tool);
}

// A design file's tool line: the 15 numbers of a tool, each whole and
// within 32 bits, the reference one of the table's 1..100 and the size one
// the database holds, then the optional custom-aperture name. 0 with the
// fault in *fault otherwise.
int ncsect_tool_fields_ok(const char* line, const char* tool_keyword, ImportFault* fault)
{
    static const char* const kNames[15] = {"reference", "number", "type", "size", "infeed", "outfeed",
                                           "feed rate", "rpm", "max hits", "link tool", "export order",
                                           "colour", "shape", "use size", "display size"};
    Fields f;
    f.fault = fault;
    f.record = tool_keyword;
    if (!fields_split(&f, line, FieldSyntax::kBlanks) || !fields_expect(&f, 15, 16))
        return 0;
    std::int32_t v = 0;
    for (int i = 0; i < 15; ++i)
        if (!field_int(&f, i, kNames[i], &v))
            return 0;
    std::int64_t checked = 0;
    return field_int_in(&f, 0, kNames[0], 1, 100, &checked) && field_coord(&f, 3, kNames[3], 1.0, &v);
}

// Tool lines while the word is the tool keyword; the word that ends them is
// consumed. first: a word already read, or empty.
int ncsect_read_tools(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword,
                      const char* first, NcSectToolMode mode, int offset)
{
    char word[64];
    if (first && *first)
        str_copy_n(word, first, sizeof word);
    else if (!dsn_read_word(f, word, sizeof word))
        return 0;
    int count = 0;
    while (std::strcmp(word, tool_keyword) == 0) {
        char line[kNcSectLineMax + 1];
        const long at = std::ftell(f);
        ncsect_rest_of_line(f, line);
        // a line short of its numbers or with one that does not read fails
        // a design's load; a tool file read on its own keeps the defaults
        ImportFault fault{};
        if (!ncsect_tool_fields_ok(line, tool_keyword, &fault))
            dsn_fault_at(f, at, "%s", fault.what);
        if (NcTool* t = nc_sect_read_tool_line(app, line)) {
            ncsect_add_tool(table, t, mode, offset);
            ++count;
        }
        if (!dsn_read_word(f, word, sizeof word))
            break;
    }
    return count;
}

// The compensation block and the tools of one table block.
void ncsect_read_table_body(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword)
{
    char pending[64];
    nc_sect_read_comp_values(f, table, pending, sizeof pending);
    ncsect_read_tools(app, f, table, tool_keyword, pending, kNcSectReplace, 0);
}

void ncsect_release(NcToolTable* scratch)
{
    for (auto* t = static_cast<NcTool*>(scratch->tools.first); t;) {
        NcTool* next = t->next;
        mem_free(t, sizeof *t);
        t = next;
    }
    scratch->tools = ListHead{nullptr, nullptr, 0};
    str_free_slot(&scratch->name);
}

} // namespace

int nc_sect_read_tools(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword)
{
    return table ? ncsect_read_tools(app, f, table, tool_keyword, nullptr, kNcSectReplace, 0) : 0;
}

int nc_sect_read_tools_keep(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword)
{
    return table ? ncsect_read_tools(app, f, table, tool_keyword, nullptr, kNcSectKeep, 0) : 0;
}

int nc_sect_read_tools_offset(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword,
                              int offset)
{
    return table ? ncsect_read_tools(app, f, table, tool_keyword, nullptr, kNcSectOffset, offset) : 0;
}

NcToolTable* nc_sect_read_table(AppState* app, std::FILE* f, ListHead* tables, const char* tool_keyword)
{
    NcToolTable head{};
    nc_sect_read_table_head(f, &head);
    // a number the list already holds: the new table comes after the highest
    const int number = nc_tbl_find(tables, head.number) ? nc_tbl_max_number(tables) + 1 : head.number;
    NcToolTable* table = nc_tbl_add(app, tables, number, head.kind, head.name ? head.name : "");
    NcToolTable* into = table ? table : &head;
    into->use_comp = head.use_comp;
    ncsect_read_table_body(app, f, into, tool_keyword);
    ncsect_release(&head);
    return table;
}

int nc_sect_read_tool_tables(AppState* app, std::FILE* f, ListHead* tables, const char* table_keyword,
                             const char* tool_keyword)
{
    char word[64];
    while (dsn_read_word(f, word, sizeof word) && std::strcmp(word, table_keyword) == 0)
        nc_sect_read_table(app, f, tables, tool_keyword);
    return 1;
}

// The second pass: each block's compensation values and tools go into the
// table of that number again, now that the custom apertures exist.
int nc_sect_reread_table(AppState* app, std::FILE* f, ListHead* tables, const char* tool_keyword)
{
    NcToolTable scratch{};
    nc_sect_read_table_head(f, &scratch);
    NcToolTable* existing = nc_tbl_find(tables, scratch.number);
    if (existing) {
        const std::int32_t use_comp = existing->use_comp;
        existing->use_comp = scratch.use_comp;
        ncsect_read_table_body(app, f, existing, tool_keyword);
        existing->use_comp = use_comp;
    } else {
        ncsect_read_table_body(app, f, &scratch, tool_keyword);
    }
    ncsect_release(&scratch);
    return existing ? 1 : 0;
}

int nc_sect_reread_tool_tables(AppState* app, std::FILE* f, ListHead* tables, const char* table_keyword,
                               const char* tool_keyword)
{
    char word[64];
    while (dsn_read_word(f, word, sizeof word) && std::strcmp(word, table_keyword) == 0)
        nc_sect_reread_table(app, f, tables, tool_keyword);
    return 1;
}

int nc_tables_read(AppState* app, std::FILE* stream, ListHead* tables, int table_keyword, int tool_keyword)
{
    return nc_sect_read_tool_tables(app, stream, tables, dsn_keyword(table_keyword),
                                    dsn_keyword(tool_keyword));
}

int nc_tables_link(AppState* app, std::FILE* stream, ListHead* tables, int table_keyword, int tool_keyword)
{
    return nc_sect_reread_tool_tables(app, stream, tables, dsn_keyword(table_keyword),
                                      dsn_keyword(tool_keyword));
}

int nc_tables_need_link(AppState* app)
{
    ListHead* tables = nc_tbl_list(app);
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
        if (nc_tbl_has_custom_shape(t))
            return 1;
    return 0;
}

int nc_tables_order_ok(AppState* app)
{
    ListHead* tables = nc_tbl_list(app);
    int ok = 1;
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
        if (!nced_export_order_repair(t))
            ok = 0;
    return ok;
}
