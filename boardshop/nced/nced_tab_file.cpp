// Mill tab table files: a title line, a rule line, a unit line and one
// line per tab with its style, side, lengths in the written unit, counts,
// angle and name. "save_tab@" writes a tab list, "load_tab@" reads one,
// matching tabs by name; a line that does not read whole refuses the file.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/msgbox.h"

namespace {

constexpr const char* kTitleLine =
    " Id       Style         Side      Size      Tool Size   Num Perfs   Perf Size    Spacing     Offset    E/E "
    "Length   E/E Angle     Name\n";
constexpr const char* kRuleLine =
    "===  ================  ======  ==========  ==========  ==========  ==========  ==========  ==========  "
    "==========  ==========  ==========\n";
constexpr const char* kUnitWord = "Unit:";
constexpr int kLineChars = 512;   // a line of at most 511 characters
constexpr int kMaxTabId = 99;

// The unit words of the unit line, by unit code (0 mils .. 3 database units).
constexpr const char* kUnitWords[] = {"mils", "mm", "inches", "dbu"};

const char* style_word(int style)
{
    switch (style) {
    case 1: return "Break";
    case 2: return "Perforated";
    case 3: return "Angle";
    case 4: return "Perforated_Angle";
    default: return "Undefined";
    }
}

int unit_code(AppState* app)
{
    const int u = app && app->settings ? app->settings->unit_system : 0;
    return u >= 0 && u <= 3 ? u : 0;
}

int resolution(AppState* app)
{
    return app && app->settings ? app->settings->resolution : 10;
}

bool write_tab(std::FILE* f, MillTab* t, int unit, int res)
{
    // each length in its own buffer: the formatter's text lasts one call
    std::int32_t lengths[] = {t->width, t->cutter_size, t->hole_size, t->web, t->hole_offset, t->lead_length};
    char text[6][32];
    for (int i = 0; i < 6; ++i)
        std::snprintf(text[i], sizeof text[i], "%s", unit_format_db_trimmed(lengths[i], unit, res));
    return std::fprintf(f, "%3d  %16s  %6s  %10s  %10s  %10d  %10s  %10s  %10s  %10s  %10d  %s\n", t->id,
                        style_word(t->style), t->side == 1 ? "Right" : "Left", text[0], text[1], t->hole_count,
                        text[2], text[3], text[4], text[5], t->lead_angle, t->name) > 0;
}

// The fields of a tab line: id, style, side, size, tool size, perforation
// count, perforation size, spacing, offset, exit/entry length, exit/entry
// angle, then the name, which runs to the line end (one word or more).
constexpr int kTabfNameField = 11;
const FieldRecord kTabfLine = {"tab", kTabfNameField + 1, -1};
constexpr const char* kTabfStyleWords[] = {"Undefined", "Break", "Perforated", "Angle", "Perforated_Angle"};
constexpr const char* kTabfSideWords[] = {"Left", "Right"};

// A tab line read whole into a record and its name; 0 with the fault noted
// when a field does not read. A tab of style "Undefined" is no tab and
// gives *skip.
int tabf_parse_line(Fields* f, const char* line, int unit, MillTab* t, char* name, int name_size, bool* skip)
{
    *skip = false;
    if (!fields_check(f, &kTabfLine))
        return 0;
    std::int32_t id = 0;
    int style = 0, side = 0;
    if (!field_int(f, 0, "id", &id) || !field_keyword(f, 1, "style", kTabfStyleWords, 5, 0, &style) ||
        !field_keyword(f, 2, "side", kTabfSideWords, 2, 0, &side))
        return 0;
    struct Length {
        int field;
        const char* name;
        std::int32_t* out;
    } const lengths[] = {{3, "size", &t->width},          {4, "tool size", &t->cutter_size},
                         {6, "perforation size", &t->hole_size}, {7, "spacing", &t->web},
                         {8, "offset", &t->hole_offset},   {9, "exit/entry length", &t->lead_length}};
    for (const Length& l : lengths)
        if (!field_coord(f, l.field, l.name, unit_factor(unit), l.out))
            return 0;
    if (!field_int(f, 5, "perforation count", &t->hole_count) ||
        !field_int(f, 10, "exit/entry angle", &t->lead_angle))
        return 0;
    t->style = style;
    t->side = side;
    *skip = style == 0;
    // the name column runs to the line end: the text after the eleventh word
    const char* at = line;
    for (int i = 0; i < kTabfNameField; ++i) {
        while (*at && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        while (*at && !std::isspace(static_cast<unsigned char>(*at)))
            ++at;
    }
    while (*at && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    int n = static_cast<int>(std::strlen(at));
    while (n > 0 && std::isspace(static_cast<unsigned char>(at[n - 1])))
        --n;
    if (n >= name_size)
        n = name_size - 1;
    std::memcpy(name, at, static_cast<std::size_t>(n));
    name[n] = 0;
    return 1;
}

// The title line and the rule line carry nothing: the first word "Id", or
// only '=' and blanks.
bool tabf_heading_line(const Fields* f, const char* line)
{
    if (std::strcmp(field_text(f, 0), "Id") == 0)
        return true;
    for (const char* p = line; *p; ++p)
        if (*p != '=' && !std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// A tab read from the file, applied once the whole file has read.
struct TabfRead {
    MillTab values;
    char name[kLineChars];
};

void tabf_apply(ListHead* list, const TabfRead& r)
{
    MillTab probe{};
    nc_tab_set_name(&probe, r.name);
    MillTab* t = nc_tab_find_by_name(list, probe.name);
    if (!t) {
        const int id = nc_tab_max_id(list) + 1;
        if (id > kMaxTabId)
            return;
        t = nc_tab_new();
        if (!t)
            return;
        t->id = id;
        std::memcpy(t->name, probe.name, sizeof t->name);
        nc_tab_append(list, t);
    }
    const MillTab& read = r.values;
    t->style = read.style;
    t->side = read.side;
    t->width = read.width;
    t->cutter_size = read.cutter_size;
    t->hole_count = read.hole_count;
    t->hole_size = read.hole_size;
    t->web = read.web;
    t->hole_offset = read.hole_offset;
    t->lead_angle = read.lead_angle;
    t->lead_length = read.lead_length;
}

// Every line of the file read into tabs; 0 with the fault noted when a line
// does not read.
int tabf_read_lines(std::FILE* file, const char* path, int unit, std::vector<TabfRead>* out, ImportFault* fault)
{
    ImportLines lines{};
    import_lines_open(&lines, file);
    Fields f;
    f.file = path;
    f.fault = fault;
    int status = 0;
    while ((status = import_lines_next(&lines, fault)) == 1) {
        f.line = lines.number;
        f.record = nullptr;
        if (lines.length >= kLineChars) {
            status = import_fault(fault, lines.number, "the line is longer than %d characters", kLineChars - 1);
            break;
        }
        fields_split(&f, lines.text, FieldSyntax::kBlanks);
        if (fields_count(&f) == 0 || tabf_heading_line(&f, lines.text))
            continue;
        if (std::strcmp(field_text(&f, 0), kUnitWord) == 0) {
            f.record = "unit";
            if (!fields_expect(&f, 2, 2) || !field_keyword(&f, 1, "unit", kUnitWords, 4, 0, &unit)) {
                status = 0;
                break;
            }
            continue;
        }
        TabfRead r{};
        bool skip = false;
        if (!tabf_parse_line(&f, lines.text, unit, &r.values, r.name, sizeof r.name, &skip)) {
            status = 0;
            break;
        }
        if (!skip)
            out->push_back(r);
    }
    import_lines_close(&lines);
    return status == 0 && !fault->what[0] ? 1 : 0;
}

void tabf_report_unread(AppState* app, const char* path, const ImportFault& fault)
{
    char text[kPathSize + 320];
    if (fault.line > 0)
        std::snprintf(text, sizeof text, "The mill tab file %s could not be read: line %d: %s. The tabs were not changed.",
                      path, int(fault.line), fault.what);
    else
        std::snprintf(text, sizeof text, "The mill tab file %s could not be read: %s. The tabs were not changed.",
                      path, fault.what);
    ui_message_box_style(app, text, "Create Mill Tabs", plat::MB_OK | plat::MB_ICONHAND);
    app_note_error();
}

void report_unwritten(AppState* app, const char* path)
{
    char text[kPathSize + 64];
    std::snprintf(text, sizeof text, "The mill tab file %s could not be written.", path ? path : "");
    ui_message_box(app, text, "Create Mill Tabs");
    app_note_error();
}

ListHead* g_working = nullptr;   // the tab dialog's working list while it is open

// The list a tab file command works on: the dialog's working list for its
// own use, the design's list when a macro plays the command or no dialog
// is open.
ListHead* command_list(AppState* app)
{
    const bool playing = app && app->command && app->command->macro_running;
    return !playing && g_working ? g_working : nc_tab_list(app);
}

}  // namespace

void nced_tab_set_working_list(ListHead* list)
{
    g_working = list;
}

int nced_tab_file_write(AppState* app, ListHead* list, const char* path)
{
    char temp[kPathSize] = "";
    std::FILE* f = path && path[0] ? out_file_open(path, "w", temp) : nullptr;
    if (!f)
        return 0;
    const int unit = unit_code(app), res = resolution(app);
    bool ok = std::fputs(kTitleLine, f) >= 0 && std::fputs(kRuleLine, f) >= 0 &&
              std::fprintf(f, "%s %s\n", kUnitWord, kUnitWords[unit]) > 0;
    for (auto* t = static_cast<MillTab*>(list ? list->first : nullptr); t && ok; t = t->next)
        ok = write_tab(f, t, unit, res);
    ok = ok && std::fflush(f) == 0 && !std::ferror(f);
    return out_file_close(f, temp, path, ok ? 1 : 0);
}

int nced_tab_file_read(AppState* app, ListHead* list, const char* path)
{
    std::FILE* f = list && path && path[0] ? std::fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    // the whole file is read before the list changes: a damaged line leaves
    // the list as it was
    std::vector<TabfRead> read;
    ImportFault fault{};
    const int whole = tabf_read_lines(f, path, unit_code(app), &read, &fault);
    std::fclose(f);
    if (!whole) {
        tabf_report_unread(app, path, fault);
        return 0;
    }
    for (const TabfRead& r : read)
        tabf_apply(list, r);
    return 1;
}

int nced_save_tab_cmd(AppState* app, const char* path)
{
    if (nced_tab_file_write(app, command_list(app), path))
        return 1;
    report_unwritten(app, path);
    return 0;
}

int nced_load_tab_cmd(AppState* app, const char* path)
{
    ListHead* list = command_list(app);
    if (!nced_tab_file_read(app, list, path))
        return 0;
    if (list == nc_tab_list(app))
        app_mark_modified(app);
    return 1;
}
