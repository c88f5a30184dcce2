// Mill tabs (MillTab): the design's list of tab definitions, their ids and
// names, the width rule, extents, the opposite-side twin, the record lines of
// the design file's mill-tab section and the tab macro commands.
#include "design/design.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kNcTabMaxId = 99;
constexpr int kNcTabNameMax = kMillTabNameChars - 3; // 29 characters
constexpr std::int32_t kNcTabMil = 12700;            // database units per mil

MillTab* nctab_first(ListHead* list)
{
    return list ? static_cast<MillTab*>(list->first) : nullptr;
}

MillTab* nctab_alloc()
{
    auto* t = static_cast<MillTab*>(mem_alloc(sizeof(MillTab)));
    if (t)
        std::memset(static_cast<void*>(t), 0, sizeof *t);
    return t;
}

} // namespace

MillTab* nc_tab_new()
{
    return nctab_alloc();
}

ListHead* nc_tab_list(AppState* app)
{
    return app && app->design ? app->design->mill_tabs : nullptr;
}

int nc_tab_is_perforated(MillTab* tab)
{
    return tab && (tab->style == 2 || tab->style == 4) ? 1 : 0;
}
int nc_tab_is_exit_entry(MillTab* tab)
{
    return tab && (tab->style == 3 || tab->style == 4) ? 1 : 0;
}

const char* nc_tab_style_name(int style)
{
    static const char* const names[] = {"Break", "Perforated", "Exit/Entry", "Perforated Exit/Entry"};
    return style >= 1 && style <= 4 ? names[style - 1] : "Unknown";
}

MillTab* nc_tab_find(ListHead* list, int id)
{
    for (MillTab* t = nctab_first(list); t; t = t->next)
        if (t->id == id)
            return t;
    return nullptr;
}

MillTab* nc_tab_find_by_name(ListHead* list, const char* name)
{
    if (!name)
        return nullptr;
    for (MillTab* t = nctab_first(list); t; t = t->next)
        if (std::strncmp(t->name, name, sizeof t->name) == 0)
            return t;
    return nullptr;
}

int nc_tab_max_id(ListHead* list) { return nc_list_max(nctab_first(list), &MillTab::id); }

int nc_tab_append(ListHead* list, MillTab* tab)
{
    if (!list || !tab)
        return 0;
    nc_list_append(list, tab);
    return 1;
}

int nc_tab_remove(ListHead* list, MillTab* tab)
{
    if (!list || !tab)
        return 0;
    if (!nc_list_unlink(list, tab))
        return 0;
    mem_free(tab, sizeof *tab);
    return 1;
}

int nc_tab_delete_id(ListHead* list, int id)
{
    return nc_tab_remove(list, nc_tab_find(list, id));
}

int nc_tab_list_clear(ListHead* list)
{
    if (!list)
        return 0;
    for (MillTab* t = nctab_first(list); t;) {
        MillTab* next = t->next;
        mem_free(t, sizeof *t);
        t = next;
    }
    *list = ListHead{nullptr, nullptr, 0};
    return 1;
}

int nc_tab_list_free(ListHead** list)
{
    if (!list || !nc_tab_list_clear(*list))
        return 0;
    mem_free(*list, sizeof(ListHead));
    *list = nullptr;
    return 1;
}

// A name is one word in the tab's record: white space becomes "_".
int nc_tab_set_name(MillTab* tab, const char* text)
{
    if (!tab)
        return 0;
    if (!text || !*text) {
        std::snprintf(tab->name, sizeof tab->name, "TAB_%d", tab->id);
        return 1;
    }
    int n = 0;
    for (; text[n] && n < kNcTabNameMax; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        tab->name[n] = c <= ' ' ? '_' : static_cast<char>(c);
    }
    tab->name[n] = 0;
    return 1;
}

MillTab* nc_tab_add(AppState*, ListHead* list)
{
    if (!list)
        return nullptr;
    const int id = nc_tab_max_id(list) + 1;
    if (id > kNcTabMaxId)
        return nullptr;
    MillTab* t = nctab_alloc();
    if (!t)
        return nullptr;
    t->id = id;
    nc_tab_append(list, t);
    return t;
}

MillTab* nc_tab_create(AppState* app, ListHead* list, std::int32_t cutter, int side, const char* name)
{
    MillTab* t = nc_tab_add(app, list);
    if (!t)
        return nullptr;
    t->style = 4;
    t->side = side;
    t->cutter_size = cutter;
    t->hole_count = 3;
    t->hole_size = cutter / 4;
    t->web = cutter / 4;
    t->hole_offset = 63500; // 5 mil
    t->lead_angle = 0;
    t->width = nc_tab_width(t);
    t->lead_angle = 125;
    t->lead_length = cutter;
    nc_tab_set_name(t, name);
    return t;
}

namespace {

// Every field after the link.
void nctab_copy_fields(MillTab* to, const MillTab* from)
{
    MillTab* next = to->next;
    *to = *from;
    to->next = next;
}

} // namespace

MillTab* nc_tab_copy(MillTab* tab)
{
    if (!tab)
        return nullptr;
    MillTab* c = nctab_alloc();
    if (c)
        nctab_copy_fields(c, tab);
    return c;
}

ListHead* nc_tab_list_copy(ListHead* list)
{
    if (!list)
        return nullptr;
    auto* copy = static_cast<ListHead*>(mem_alloc(sizeof(ListHead)));
    if (!copy)
        return nullptr;
    *copy = ListHead{nullptr, nullptr, 0};
    for (MillTab* t = nctab_first(list); t; t = t->next) {
        MillTab* c = nc_tab_copy(t);
        if (!c) {
            nc_tab_list_free(&copy);
            return nullptr;
        }
        nc_tab_append(copy, c);
    }
    return copy;
}

int nc_tab_label(MillTab* tab, char* buffer)
{
    if (!tab || !buffer)
        return 0;
    char name[kMillTabNameChars];
    str_copy_n(name, tab->name, sizeof name);
    std::snprintf(buffer, kMillTabNameChars + 16, "%02d:%s", tab->id, name);
    return 1;
}

int nc_tab_label_parse(const char* text)
{
    int id = 0;
    return text && std::sscanf(text, "%d:", &id) == 1 ? id : 0;
}

// The uncut length that keeps the router a web away from the outer holes,
// rounded up to whole mils (an exact multiple gains one mil too).
std::int32_t nc_tab_width_for(MillTab* tab, std::int32_t cutter)
{
    if (!tab)
        return 0;
    const double h = cutter / 2;
    const double p = tab->hole_size / 2;
    const double a = tab->web + p + h;
    const double b = h - tab->hole_offset - p;
    // holes that reach past the router's far side leave no gap to measure
    if (a * a < b * b)
        return tab->width;
    const double q = std::trunc(-2.0 * (std::sqrt(a * a - b * b) - h));
    double length = double(tab->hole_size + tab->web) * (tab->hole_count - 1) - q;
    if (nc_tab_is_exit_entry(tab) && tab->lead_angle < 0)
        length += std::trunc(2.0 * tab->lead_length * std::cos(-tab->lead_angle * M_PI / 180.0));
    return std::int32_t((std::trunc(length / kNcTabMil) + 1) * kNcTabMil);
}

std::int32_t nc_tab_width(MillTab* tab)
{
    return tab ? nc_tab_width_for(tab, tab->cutter_size) : 0;
}

namespace {

std::int32_t nctab_round(double v)
{
    return std::int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

void nctab_extend_x(Box* box, std::int32_t lo, std::int32_t hi)
{
    box->minx = lo < box->minx ? lo : box->minx;
    box->maxx = hi > box->maxx ? hi : box->maxx;
}

void nctab_extend_y(Box* box, std::int32_t lo, std::int32_t hi)
{
    box->miny = lo < box->miny ? lo : box->miny;
    box->maxy = hi > box->maxy ? hi : box->maxy;
}

} // namespace

// In tab-local coordinates: x along the route, centred on the tab.
int nc_tab_box(AppState*, MillTab* tab, std::int32_t tool_size, Box* out)
{
    if (!tab || !out)
        return 0;
    const std::int32_t g = (tool_size + 1) / 2;
    const std::int32_t e = g + tab->width / 2;
    *out = Box{-e, g, e, -g};
    if (nc_tab_is_exit_entry(tab)) {
        const double angle = (tab->side > 0 ? -tab->lead_angle : tab->lead_angle) * M_PI / 180.0;
        const double u = double(tab->lead_length) + g; // from the pivot (-e, 0)
        const std::int32_t px = nctab_round(-e + u * std::cos(angle));
        const std::int32_t py = nctab_round(u * std::sin(angle));
        const std::int32_t ax = px < 0 ? -px : px;
        nctab_extend_x(out, -ax, ax);
        nctab_extend_y(out, py < 0 ? py : 0, py > 0 ? py : 0);
    }
    if (nc_tab_is_perforated(tab)) {
        const std::int32_t r = tab->hole_size / 2;
        std::int32_t d = r - tab->hole_offset + g;
        if (tab->side <= 0)
            d = -d;
        nctab_extend_y(out, d - r, d + r);
    }
    return 1;
}

// The square around (x, y) that holds the box whichever way the route runs.
int nc_tab_extents(AppState* app, MillTab* tab, std::int32_t x, std::int32_t y, std::int32_t tool_size,
                   Box* out)
{
    Box b{};
    if (!out || !nc_tab_box(app, tab, tool_size, &b))
        return 0;
    std::int32_t half = 0;
    for (std::int32_t v : {b.minx, b.maxy, b.maxx, b.miny}) {
        const std::int32_t a = v < 0 ? -v : v;
        half = a > half ? a : half;
    }
    *out = Box{x - half, y + half, x + half, y - half};
    return 1;
}

int nc_tab_box(MillTab* tab, Box* out)
{
    return nc_tab_extents(nullptr, tab, 0, 0, tab ? tab->cutter_size : 0, out);
}

namespace {

// Equal in everything a route cuts, the side and cutter size left out.
bool nctab_same_cut(const MillTab* a, const MillTab* b)
{
    return a->style == b->style && a->width == b->width && a->hole_count == b->hole_count &&
           a->hole_size == b->hole_size && a->web == b->web && a->hole_offset == b->hole_offset &&
           a->lead_angle == b->lead_angle && a->lead_length == b->lead_length;
}

// A copy of the tab appended with the next id; null when ids run out.
MillTab* nctab_append_copy(ListHead* list, MillTab* tab)
{
    const int id = nc_tab_max_id(list) + 1;
    if (id > kNcTabMaxId)
        return nullptr;
    MillTab* c = nc_tab_copy(tab);
    if (!c)
        return nullptr;
    c->id = id;
    nc_tab_append(list, c);
    return c;
}

} // namespace

MillTab* nc_tab_opposite(AppState* app, MillTab* tab)
{
    if (!tab)
        return nullptr;
    if (tab->style == 1)
        return tab;
    ListHead* list = nc_tab_list(app);
    for (MillTab* t = nctab_first(list); t; t = t->next)
        if ((t->side != 0) != (tab->side != 0) && nctab_same_cut(t, tab) &&
            t->cutter_size == tab->cutter_size)
            return t;
    char name[kMillTabNameChars + 16];
    std::snprintf(name, sizeof name, "%.*s_OppSide", kNcTabNameMax, tab->name);
    MillTab* twin = nctab_append_copy(list, tab);
    if (twin) {
        twin->side = tab->side ? 0 : 1;
        nc_tab_set_name(twin, name);
    }
    return twin;
}

int nc_tab_same(MillTab* a, MillTab* b)
{
    return a && b && a->side == b->side && nctab_same_cut(a, b) ? 1 : 0;
}

MillTab* nc_tab_find_or_add_same(AppState* app, MillTab* tab)
{
    if (!tab)
        return nullptr;
    ListHead* list = nc_tab_list(app);
    for (MillTab* t = nctab_first(list); t; t = t->next)
        if (nc_tab_same(t, tab))
            return t;
    MillTab* c = nctab_append_copy(list, tab);
    if (c)
        nc_tab_set_name(c, nullptr);
    return c;
}

NcTool* nc_tab_perf_tool(NcToolTable* table, MillTab* tab)
{
    if (!nc_tab_is_perforated(tab))
        return nullptr;
    NcTool* t = nc_tool_find_by_size(table, tab->hole_size, 3);
    return t ? t : nc_tool_find_by_size(table, tab->hole_size, 2);
}

NcTool* nc_tab_perf_tool_of_layer(LayerRec* layer, MillTab* tab)
{
    return layer ? nc_tab_perf_tool(layer->tool_table, tab) : nullptr;
}

int nc_tab_in_use_path(NcPath* path, MillTab* tab)
{
    if (!path || !tab || path->kind != 1)
        return 0;
    // tab locations of the drawn route, perforation holes of the derived ones
    for (ListHead* list : {nc_mill_drawn_locs(path), nc_mill_expanded(path), nc_mill_compensated(path)})
        for (auto* loc = static_cast<NcLoc*>(list->first); loc; loc = loc->next)
            if (nc_loc_tab_ref(loc) == tab)
                return 1;
    return 0;
}

int nc_tab_in_use_layer(LayerRec* layer, MillTab* tab)
{
    ListHead* paths = layer ? lyr_nc_paths(layer) : nullptr;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (nc_tab_in_use_path(p, tab))
            return 1;
    return 0;
}

int nc_tab_in_use(AppState* app, MillTab* tab)
{
    if (!app || !tab)
        return 0;
    for (LayerRec* l = app->lists[0] ? lyr_nth(app->lists[0], 0) : nullptr; l; l = l->next)
        if (nc_tab_in_use_layer(l, tab))
            return 1;
    return 0;
}

// ---- the design file's record lines ------------------------------------------

int nc_tab_write(ListHead* list, std::FILE* stream, const char* section, const char* line, const char* end)
{
    if (!list || !list->first || !stream)
        return 0;
    if (std::fprintf(stream, "%s\n", section) < 0)
        return 1;
    for (MillTab* t = nctab_first(list); t; t = t->next) {
        char name[kMillTabNameChars];
        str_copy_n(name, t->name, sizeof name);
        if (!*name)
            std::snprintf(name, sizeof name, "TAB_%d", t->id);
        if (std::fprintf(stream, "%s %d %d %d %ld %ld %d %ld %ld %ld %d %ld %s\n", line, t->id, t->style,
                         t->side, long(t->width), long(t->cutter_size), t->hole_count, long(t->hole_size),
                         long(t->web), long(t->hole_offset), t->lead_angle, long(t->lead_length), name) < 0)
            return 1;
    }
    return std::fprintf(stream, "%s\n", end) < 0 ? 1 : 0;
}

// Reads records while the next word is the line keyword; the first other word
// (the section's end word) is consumed. 0 when a record did not parse.
int nc_tab_read(AppState*, ListHead* list, std::FILE* stream, const char* line)
{
    if (!list || !stream || !line)
        return 0;
    char word[64];
    while (dsn_read_word(stream, word, sizeof word) && str_equal(word, line)) {
        std::int32_t v[11];
        char name[kMillTabNameChars];
        if (dsn_read_ints(stream, v, 11) != 11 || !dsn_read_word(stream, name, sizeof name))
            return 0;
        // the style and side as written, the lengths ones the database holds
        if (v[1] < 0 || v[1] > 4 || v[2] < 0 || v[2] > 1) {
            dsn_fault(stream, "%s record: the style %ld or side %ld is none a tab has", line, long(v[1]),
                      long(v[2]));
            return 0;
        }
        for (int i : {3, 4, 6, 7, 8, 10})
            if (!import_coord_ok(double(v[i]))) {
                dsn_fault(stream, "%s record: the length %ld lies beyond the database", line, long(v[i]));
                return 0;
            }
        MillTab* t = nctab_alloc();
        if (!t)
            continue;
        t->id = v[0];
        t->style = v[1];
        t->side = v[2];
        t->width = v[3];
        t->cutter_size = v[4];
        t->hole_count = v[5];
        t->hole_size = v[6];
        t->web = v[7];
        t->hole_offset = v[8];
        t->lead_angle = v[9];
        t->lead_length = v[10];
        nc_tab_set_name(t, name);
        nc_tab_append(list, t);
    }
    return 1;
}

int nc_tabs_write(ListHead* tabs, std::FILE* stream, int head, int record_keyword, int end)
{
    return nc_tab_write(tabs, stream, dsn_keyword(head), dsn_keyword(record_keyword), dsn_keyword(end));
}

int nc_tabs_read(AppState* app, ListHead* tabs, std::FILE* stream, int record_keyword)
{
    if (nc_tab_read(app, tabs, stream, dsn_keyword(record_keyword)))
        return 1;
    return dsn_skip_section(stream, DK_S_END_MILL_TABS);
}

// ---- macro commands: the tab id first; no undo record ---------------------------

namespace {

// The tab with that id, made when missing with the cutter size given; null
// for an id outside 1..99 or when it cannot be made.
MillTab* nctab_for_command(AppState* app, int id, std::int32_t cutter)
{
    if (id < 1 || id > kNcTabMaxId)
        return nullptr;
    ListHead* list = nc_tab_list(app);
    if (MillTab* t = nc_tab_find(list, id))
        return t;
    MillTab* t = nc_tab_create(app, list, cutter, 0, nullptr);
    if (t) {
        t->id = id;
        nc_tab_set_name(t, nullptr);
    }
    return t;
}

void nctab_perforation(MillTab* t, int on)
{
    if (!on) {
        t->style = t->style == 2 ? 1 : t->style == 4 ? 3 : t->style;
        return;
    }
    t->style = t->style == 1 ? 2 : t->style == 3 ? 4 : t->style;
    t->width = nc_tab_width(t);
}

} // namespace

int mc_set_tab(AppState* app, int id, int width, int cutter, int side, const char* name)
{
    MillTab* t = nctab_for_command(app, id, width);
    if (!t)
        return 0;
    t->width = width;
    t->cutter_size = cutter;
    t->side = side;
    nc_tab_set_name(t, name);
    return 1;
}

int mc_set_tab_perforation1(AppState* app, int id, int on, int count, int size)
{
    MillTab* t = nctab_for_command(app, id, 4 * size);
    if (!t)
        return 0;
    t->hole_count = count;
    t->hole_size = size;
    nctab_perforation(t, on);
    return 1;
}

int mc_set_tab_perforation2(AppState* app, int id, int on, int web, int offset)
{
    MillTab* t = nctab_for_command(app, id, 4 * web);
    if (!t)
        return 0;
    t->web = web;
    t->hole_offset = offset;
    nctab_perforation(t, on);
    return 1;
}

int mc_set_tab_angle(AppState* app, int id, int on, int angle, int length)
{
    MillTab* t = nctab_for_command(app, id, length);
    if (!t)
        return 0;
    t->lead_angle = angle;
    t->lead_length = length;
    if (on)
        t->style = t->style == 1 ? 3 : t->style == 2 ? 4 : t->style;
    else
        t->style = t->style == 3 ? 1 : t->style == 4 ? 2 : t->style;
    return 1;
}

// Tab locations and perforation holes point at their definition, so a tab
// that a route still places is kept.
int mc_delete_tab(AppState* app, int id)
{
    ListHead* list = nc_tab_list(app);
    MillTab* t = nc_tab_find(list, id);
    if (!t)
        return 0;
    if (nc_tab_in_use(app, t)) {
        char text[96];
        std::snprintf(text, sizeof text, "Mill tab %d is placed on a route and is not deleted.", id);
        msg_show(text, kSeverityWarning, 0);
        return 0;
    }
    return nc_tab_remove(list, t);
}
