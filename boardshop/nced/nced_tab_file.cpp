// Mill tab table files: a title line, a rule line, a unit line and one
// line per tab with its style, side, lengths in the written unit, counts,
// angle and name. "save_tab@" writes a tab list, "load_tab@" reads one,
// matching tabs by name.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

namespace {

constexpr const char* kTitleLine =
    " Id       Style         Side      Size      Tool Size   Num Perfs   Perf Size    Spacing     Offset    E/E "
    "Length   E/E Angle     Name\n";
constexpr const char* kRuleLine =
    "===  ================  ======  ==========  ==========  ==========  ==========  ==========  ==========  "
    "==========  ==========  ==========\n";
constexpr const char* kUnitWord = "Unit:";
constexpr int kLineChars = 512;   // a line of at most 511 characters
constexpr int kFieldChars = 64;   // the longest column word read
constexpr int kFieldCount = 11;   // the columns before the name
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

int style_of_word(const char* word)
{
    for (int s = 1; s <= 4; ++s)
        if (std::strcmp(word, style_word(s)) == 0)
            return s;
    return 0;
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

// The next white-space-delimited word of the line at *at, copied into out
// (kFieldChars bytes); false when there is none or it does not fit.
bool next_word(const char** at, char* out)
{
    const char* p = *at;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    int n = 0;
    while (p[n] && !std::isspace(static_cast<unsigned char>(p[n]))) {
        if (n >= kFieldChars - 1)
            return false;
        out[n] = p[n];
        ++n;
    }
    out[n] = 0;
    *at = p + n;
    return n > 0;
}

bool whole_number(const char* word, std::int32_t* out)
{
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word, &end, 10);
    if (end == word || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

bool length_of(const char* word, int unit, std::int32_t* out)
{
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word, &end);
    if (end == word || *end || errno == ERANGE)
        return false;
    *out = unit_to_db(v, unit);
    return !unit_out_of_range();
}

// One tab line read into a record (id, next and name untouched) and its
// name; false when the line is not a tab line.
bool parse_tab_line(const char* line, int unit, MillTab* t, char* name, int name_size)
{
    char words[kFieldCount][kFieldChars];
    const char* at = line;
    for (auto& w : words)
        if (!next_word(&at, w))
            return false;
    std::int32_t id = 0;
    if (!whole_number(words[0], &id))
        return false;
    t->style = style_of_word(words[1]);
    if (t->style == 0)
        return false;
    t->side = std::strcmp(words[2], "Right") == 0 ? 1 : 0;
    const int lengths[] = {3, 4, 6, 7, 8, 9};
    std::int32_t* fields[] = {&t->width, &t->cutter_size, &t->hole_size, &t->web, &t->hole_offset, &t->lead_length};
    for (int i = 0; i < 6; ++i)
        if (!length_of(words[lengths[i]], unit, fields[i]))
            return false;
    if (!whole_number(words[5], &t->hole_count) || !whole_number(words[10], &t->lead_angle))
        return false;
    // the name column runs to the line end
    while (*at && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    int n = static_cast<int>(std::strlen(at));
    while (n > 0 && std::isspace(static_cast<unsigned char>(at[n - 1])))
        --n;
    if (n == 0)
        return false;
    if (n >= name_size)
        n = name_size - 1;
    std::memcpy(name, at, static_cast<std::size_t>(n));
    name[n] = 0;
    return true;
}

// The unit named by a unit line, -1 when the line is none.
int unit_line(const char* line)
{
    const char* at = line;
    while (*at == ' ' || *at == '\t')
        ++at;
    if (std::strncmp(at, kUnitWord, std::strlen(kUnitWord)) != 0)
        return -1;
    at += std::strlen(kUnitWord);
    char word[kFieldChars];
    if (!next_word(&at, word))
        return -1;
    for (int u = 0; u < 4; ++u)
        if (std::strcmp(word, kUnitWords[u]) == 0)
            return u;
    return -1;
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
    int unit = unit_code(app);
    char line[kLineChars];
    while (std::fgets(line, sizeof line, f)) {
        if (!std::strchr(line, '\n') && !std::feof(f)) {
            // longer than a line may be: the rest is dropped with it
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
            continue;
        }
        const int u = unit_line(line);
        if (u >= 0) {
            unit = u;
            continue;
        }
        MillTab read{};
        char name[kLineChars];
        if (!parse_tab_line(line, unit, &read, name, sizeof name))
            continue;
        MillTab probe{};
        nc_tab_set_name(&probe, name);
        MillTab* t = nc_tab_find_by_name(list, probe.name);
        if (!t) {
            const int id = nc_tab_max_id(list) + 1;
            if (id > kMaxTabId)
                continue;
            t = nc_tab_new();
            if (!t)
                continue;
            t->id = id;
            std::memcpy(t->name, probe.name, sizeof t->name);
            nc_tab_append(list, t);
        }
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
    std::fclose(f);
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
