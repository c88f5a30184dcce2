// The "*NC_PATHS" section of the design file: one record per NC path of every
// layer with the saved locations of its lists; the same section inside a
// footprint or a placed symbol holds the paths of its NC data. Derived locations (pilot and
// perforation holes, symbol-drill copies, expanded and compensated routes)
// are never written; expansion rebuilds them after reading.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/dsn_items.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcsLineChars = 512;  // rest-of-line texts: at most 511 characters

// Location kinds that are saved: not the derived holes 7, 9 and 11.
bool ncs_saved_kind(int kind)
{
    return (kind >= 0 && kind <= 6) || kind == 8 || kind == 10;
}

// Kinds 7 and 8 are written neither: perforation holes are derived too.
bool ncs_written_kind(int kind)
{
    return (kind >= 0 && kind <= 6) || kind == 10;
}

bool ncs_has_saved_hit(ListHead* hits)
{
    for (auto* l = hits ? static_cast<NcLoc*>(hits->first) : nullptr; l; l = l->next)
        if (ncs_saved_kind(l->kind))
            return true;
    return false;
}

int ncs_write_loc(std::FILE* f, NcLoc* l)
{
    const char* record = dsn_keyword(DK_NC_LOC);
    const long x = l->x, y = l->y;
    NcArcData* a = nc_arc_data(l);
    switch (l->kind) {
    case 0: return std::fprintf(f, "%s %s %ld %ld \n", record, dsn_keyword(DK_POINT), x, y) < 0;
    case 1: return std::fprintf(f, "%s %s %ld %ld \n", record, dsn_keyword(DK_POINT + 1), x, y) < 0;
    case 2:
    case 6:
        if (l->kind == 6 && std::fprintf(f, "%s %s %ld %ld \n", record, dsn_keyword(DK_POINT + 5), x, y) < 0)
            return 1;
        return std::fprintf(f, "%s %s %ld %ld %ld %ld %ld %d\n", record, dsn_keyword(DK_POINT + 2), x, y,
                            long(a ? a->cx : 0), long(a ? a->cy : 0), long(a ? a->radius : 0),
                            a ? a->direction : 0) < 0;
    case 3: {
        MillTab* tab = nc_loc_tab_ref(l);
        return std::fprintf(f, "%s %s %ld %ld %d\n", record, dsn_keyword(DK_POINT + 3), x, y,
                            tab ? tab->id : 0) < 0;
    }
    case 4: return std::fprintf(f, "%s %s %ld %ld \n", record, dsn_keyword(DK_POINT + 4), x, y) < 0;
    case 5: return std::fprintf(f, "%s %s %ld %ld \n", record, dsn_keyword(DK_POINT + 5), x, y) < 0;
    case 10: return std::fprintf(f, "%s %s %ld %ld \n", record, dsn_keyword(DK_SYMBDRL_DEF), x, y) < 0;
    default: return 0;
    }
}

// The rest of the line without leading white space and trailing
// non-printable characters.
void ncs_read_rest(std::FILE* f, char* text, int size)
{
    char line[kNcsLineChars];
    if (!dsn_read_line(line, sizeof line, f))
        line[0] = '\0';
    const char* from = line;
    while (*from == ' ' || *from == '\t')
        ++from;
    str_copy_n(text, from, size);
    for (int n = int(std::strlen(text)); n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' '; --n)
        text[n - 1] = '\0';
}

// The location kind a word names; a point for any other word.
int ncs_loc_kind(const char* word)
{
    static const struct {
        int keyword, kind;
    } kinds[] = {{DK_POINT + 1, 1}, {DK_POINT + 2, 2}, {DK_POINT + 3, 3},
                 {DK_POINT + 4, 4}, {DK_POINT + 5, 5}, {DK_SYMBDRL_DEF, 10}};
    for (const auto& k : kinds)
        if (std::strcmp(word, dsn_keyword(k.keyword)) == 0)
            return k.kind;
    return 0;
}

int ncs_read_loc(AppState* app, std::FILE* f, ListHead* list)
{
    char word[32];
    std::int32_t xy[2] = {0, 0};
    if (!dsn_read_word(f, word, sizeof word))
        return 0;
    // after the kind word x and y; an arc its centre, radius and direction,
    // a tab its number
    const int kind = ncs_loc_kind(word);
    const int fields = 2 + (kind == 2 ? 4 : kind == 3 ? 1 : 0);
    if (!dsn_record_line(f, dsn_keyword(DK_NC_LOC), fields, fields) || dsn_read_ints(f, xy, 2) != 2)
        return 0;
    switch (kind) {
    case 0: return nc_loc_append_point(app, list, xy[0], xy[1]) != nullptr;
    case 1: return nc_loc_append_hit(app, list, xy[0], xy[1]) != nullptr;
    case 2: {
        std::int32_t v[4] = {0, 0, 0, 0};
        if (dsn_read_ints(f, v, 4) != 4)
            return 0;
        return nc_loc_append_arc(app, list, xy[0], xy[1], v[0], v[1], v[2], v[3]) != nullptr;
    }
    case 3: {
        std::int32_t id = 0;
        if (!dsn_read_int(f, &id))
            return 0;
        MillTab* tab = nc_tab_find(nc_tab_list(app), dsn_map_mill_tab(id));
        return nc_loc_append_tab(app, list, xy[0], xy[1], tab) != nullptr;
    }
    case 4: return nc_loc_append_extract(app, list, xy[0], xy[1]) != nullptr;
    case 5: return nc_loc_append_plunge(app, list, xy[0], xy[1]) != nullptr;
    default: return kind == 10 && nc_loc_append_symbol_drill(app, list, xy[0], xy[1], nullptr) != nullptr;
    }
}

}  // namespace

// A mill path's plain points followed by a location at the same place (no
// mill tab) go.
int nc_path_drop_duplicate_points(AppState* app, NcPath* path)
{
    ListHead* list = nc_mill_drawn_locs(path);
    if (!list)
        return 0;
    for (auto* l = static_cast<NcLoc*>(list->first); l;) {
        NcLoc* next = l->next;
        if (l->kind == 0 && next && next->kind != 3 && next->x == l->x && next->y == l->y)
            nc_loc_delete(app, nullptr, list, &l);
        l = next;
    }
    return 1;
}


// ---- writing ------------------------------------------------------------------------

int nc_sect_write_path_head(std::FILE* f, int layer_number, NcPath* path)
{
    return std::fprintf(f, "%s %d %d %d %d %d %d %d %d %d ", dsn_keyword(DK_OPERATOR_MSG + path->kind),
                        layer_number, path->tool, path->feed_rate, path->comp_side, path->comp_index,
                        path->sequence, path->pilot_holes, path->pilot_tool, path->panel) < 0;
}

int nc_sect_write_locs(std::FILE* f, ListHead* list)
{
    if (std::fprintf(f, "%s\n", dsn_keyword(DK_NC_LOCS)) < 0)
        return 1;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next)
        if (ncs_written_kind(l->kind) && ncs_write_loc(f, l))
            return 1;
    return std::fprintf(f, "%s\n", dsn_keyword(DK_NC_LOCS + 1)) < 0;
}

namespace {

// The record's fields after its nine integers.
int ncs_write_body(std::FILE* f, NcPath* path)
{
    DbPoint at{}, end{};
    const char* text = nc_path_text(path);
    switch (path->kind) {
    case 1:
    case 2:
    case 3: {
        ListHead* list = path->kind == 1 ? nc_mill_drawn_locs(path) : nc_path_locs(path);
        return std::fprintf(f, "\n") < 0 || nc_sect_write_locs(f, list);
    }
    case 4:
        nc_path_text_xy(path, &at);
        return std::fprintf(f, "%ld %ld %d %s\n", long(at.x), long(at.y), nc_path_vertical(path),
                            text ? text : "") < 0;
    case 5:
    case 6:
        nc_path_slot(path, &at, &end);
        return std::fprintf(f, "%ld %ld %ld %ld\n", long(at.x), long(at.y), long(end.x), long(end.y)) < 0;
    case 7:
    case 8: {
        std::int32_t radius = 0;
        int outside = 0, direction = 0;
        nc_path_circle(path, &at, &radius);
        nc_path_circle_flags(path, &outside, &direction);
        return std::fprintf(f, "%ld %ld %ld %d %d\n", long(at.x), long(at.y), long(radius), outside, direction) <
               0;
    }
    case 9:
        nc_path_text_xy(path, &at);
        return std::fprintf(f, "%ld %ld\n", long(at.x), long(at.y)) < 0;
    default:
        nc_path_text_xy(path, &at);
        return std::fprintf(f, "%ld %ld %s\n", long(at.x), long(at.y), text ? text : "") < 0;
    }
}

}  // namespace

int nc_sect_write_path(AppState*, std::FILE* f, int layer_number, NcPath* path)
{
    if (!f || !path || path->kind < 1 || path->kind > 10)
        return 0;
    if ((path->kind == 2 || path->kind == 3) && !ncs_has_saved_hit(nc_path_locs(path)))
        return 0;
    if (nc_sect_write_path_head(f, layer_number, path) || ncs_write_body(f, path))
        return 1;
    // a path of a step-and-repeat group ends with its number on a line of its
    // own; other paths write nothing more, as before the field existed
    const int sr = nc_path_sr(path);
    return sr && std::fprintf(f, "%s %d\n", dsn_keyword(DK_STEP_AND_REPEAT), sr) < 0;
}

int nc_paths_write(AppState* app, std::FILE* f, ListHead* layers)
{
    bool any = false;
    for (LayerRec* l = layers ? lyr_first(layers) : nullptr; l && !any; l = l->next)
        any = nc_layer_first_path(l) != nullptr;
    if (!any)
        return 0;
    if (std::fprintf(f, "%s\n", dsn_keyword(DK_S_NC_PATHS)) < 0)
        return 1;
    for (LayerRec* l = lyr_first(layers); l; l = l->next)
        for (NcPath* p = nc_layer_first_path(l); p; p = p->next)
            if (nc_sect_write_path(app, f, lyr_number(l), p))
                return 1;
    return std::fprintf(f, "%s\n\n", dsn_keyword(DK_S_END_NC_PATHS)) < 0;
}

int dsn_write_nc_paths(AppState* app, std::FILE* stream)
{
    return app ? nc_paths_write(app, stream, app->lists[0]) : 0;
}

// ---- reading ------------------------------------------------------------------------

int nc_sect_read_locs(AppState* app, std::FILE* f, ListHead* list)
{
    char word[32];
    if (!dsn_read_word(f, word, sizeof word) || std::strcmp(word, dsn_keyword(DK_NC_LOCS)) != 0) {
        dsn_fault(f, "an NC path's locations are missing");
        return 0;
    }
    while (dsn_read_word(f, word, sizeof word)) {
        if (std::strcmp(word, dsn_keyword(DK_NC_LOC)) != 0) {
            // the list's end word; any other word is no location
            if (std::strcmp(word, dsn_keyword(DK_END_NC_LOCS)) == 0)
                return 1;
            dsn_record_unknown(f, word);
            return 0;
        }
        ncs_read_loc(app, f, list);
    }
    dsn_fault(f, "the file ends inside the locations of an NC path");
    return 0;
}

// A record's integers after its keyword: the path made, not linked, and its
// layer (mapped, or made when missing).
NcPath* nc_sect_read_path_head(AppState* app, std::FILE* f, ListHead* layers, int kind, int version,
                               LayerRec** into)
{
    std::int32_t v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int n = version ? 9 : 8;
    if (kind < 1 || kind > 10 || dsn_read_ints(f, v, n) != n)
        return nullptr;
    LayerRec* layer = dsn_map_layer_or_create(layers, v[0]);
    if (!layer)
        return nullptr;
    const int tool = dsn_map_tool_table(v[1], v[0]);
    const int index = v[4] < 0 ? 0 : v[4];
    NcPath* path = nc_path_new(app, kind, tool, v[2], v[3], index, v[5], v[8]);
    if (!path)
        return nullptr;
    if (kind == 1 || kind == 5 || kind == 7) {
        path->pilot_holes = v[6];
        path->pilot_tool = v[7];
    }
    *into = layer;
    return path;
}

namespace {

// One record after its keyword: the path, not linked, and its layer.
NcPath* ncs_read_record(AppState* app, std::FILE* f, ListHead* layers, int kind, int version, LayerRec** into)
{
    LayerRec* layer = nullptr;
    NcPath* path = nc_sect_read_path_head(app, f, layers, kind, version, &layer);
    if (!path)
        return nullptr;
    std::int32_t b[5] = {0, 0, 0, 0, 0};
    char text[kNcsLineChars];
    switch (kind) {
    case 1:
        nc_sect_read_locs(app, f, nc_mill_drawn_locs(path));
        nc_mill_mark_ends(app, path);
        nc_path_drop_duplicate_points(app, path);
        break;
    case 2:
    case 3: nc_sect_read_locs(app, f, nc_path_locs(path)); break;
    case 4:
    case 10:
        dsn_read_ints(f, b, kind == 4 ? 3 : 2);
        ncs_read_rest(f, text, sizeof text);
        nc_path_set_xy(path, b[0], b[1]);
        if (kind == 4)
            nc_path_set_vertical(path, b[2]);
        nc_path_set_text(path, text);
        break;
    case 5:
    case 6:
        dsn_read_ints(f, b, 4);
        nc_path_set_slot(path, b[0], b[1], b[2], b[3]);
        break;
    case 7:
    case 8:
        dsn_read_ints(f, b, 5);
        nc_path_set_circle(path, b[0], b[1], b[2], b[3], b[4]);
        break;
    default:
        dsn_read_ints(f, b, 2);
        nc_path_set_xy(path, b[0], b[1]);
        break;
    }
    *into = layer;
    return path;
}

}  // namespace

NcPath* nc_sect_read_path(AppState* app, std::FILE* f, ListHead* layers, int kind, int version)
{
    LayerRec* layer = nullptr;
    NcPath* path = ncs_read_record(app, f, layers, kind, version, &layer);
    if (path)
        nc_path_insert_sorted(app, lyr_nc_paths(layer), path);
    return path;
}

// The record keyword's kind and version; 0 for a word that is no record.
int nc_sect_path_keyword(const char* word, int* version)
{
    for (int kind = 1; kind <= 10; ++kind)
        if (std::strcmp(word, dsn_keyword(DK_OPERATOR_MSG + kind)) == 0) {
            *version = 1;
            return kind;
        }
    // the older records: DRILL_PATH is a plated drill path
    static const struct {
        int keyword, kind;
    } old[] = {{DK_MILL_PATH, 1},     {DK_DRILL_PATH, 2},      {DK_DRILL_PATH + 1, 2}, {DK_DRILL_PATH + 2, 3},
               {DK_DRILL_PATH + 3, 4}, {DK_DRILL_PATH + 4, 5}, {DK_DRILL_PATH + 5, 6}, {DK_DRILL_PATH + 6, 7},
               {DK_DRILL_PATH + 7, 8}, {DK_DRILL_PATH + 8, 9}, {DK_OPERATOR_MSG, 10}};
    for (const auto& o : old)
        if (std::strcmp(word, dsn_keyword(o.keyword)) == 0) {
            *version = 0;
            return o.kind;
        }
    return 0;
}

int nc_sect_read_sr(std::FILE* f, NcPath* path)
{
    std::int32_t n = 0;
    if (!dsn_read_int(f, &n))
        return 0;
    const int sr = dsn_check_sr_ref(n);
    return path ? nc_path_set_sr(path, sr) : 0;
}

int nc_paths_read(AppState* app, std::FILE* f, ListHead* layers)
{
    char word[64];
    NcPath* last = nullptr;  // the record a trailing step-and-repeat number belongs to
    while (dsn_read_word(f, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_END_NC_PATHS)) == 0)
            return 1;
        int version = 0;
        if (const int kind = nc_sect_path_keyword(word, &version)) {
            last = nc_sect_read_path(app, f, layers, kind, version);
        } else if (std::strcmp(word, dsn_keyword(DK_STEP_AND_REPEAT)) == 0) {
            nc_sect_read_sr(f, last);
        } else {
            dsn_record_unknown(f, word);
            return 0;
        }
    }
    return 0;
}

// ---- footprints and placed symbols ----------------------------------------------------

namespace {

// One path of a kind (its keyword read) into a symbol's NC data, on the
// layer its record names; a mill path loses its repeated points. With an
// instance (drill paths only) every location is linked to it. 0 when the
// record cannot be read or placed.
NcPath* nc_sym_read_path(AppState* app, std::FILE* f, ListHead* layers, ListHead* data, int kind, int version,
                         SymbolInst* instance)
{
    LayerRec* layer = nullptr;
    NcPath* path = ncs_read_record(app, f, layers, kind, version, &layer);
    if (!path)
        return nullptr;
    ListHead* paths = nc_data_layer_entry(data, layer);
    if (!paths || !nc_path_append(app, paths, path)) {
        nc_path_free(app, nullptr, &path);
        return nullptr;
    }
    if (instance)
        nc_data_link_path(path, instance);
    return path;
}

}  // namespace

int nc_paths_read_owner(AppState* app, std::FILE* f, ListHead* layers, ListHead* data, SymbolInst* instance)
{
    char word[64];
    NcPath* last = nullptr;  // null after a record that was skipped or not made
    bool passing = false;    // in a record a placed symbol does not take
    while (dsn_read_word(f, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_END_NC_PATHS)) == 0)
            return 1;
        if (std::strcmp(word, dsn_keyword(DK_STEP_AND_REPEAT)) == 0) {
            nc_sect_read_sr(f, last);
            continue;
        }
        int version = 0;
        const int kind = nc_sect_path_keyword(word, &version);
        if (!kind) {
            // the words of a record passed over; any other word is no record
            if (passing)
                continue;
            dsn_record_unknown(f, word);
            return 0;
        }
        last = nullptr;
        passing = instance && kind != 2 && kind != 3;
        if (!passing)
            last = nc_sym_read_path(app, f, layers, data, kind, version, instance);
    }
    dsn_fault(f, "the file ends inside an NC paths section");
    return 0;
}

int nc_paths_write_owner(AppState* app, std::FILE* f, ListHead* data)
{
    bool any = false;
    for (auto* e = data ? static_cast<NcSymbolNcEntry*>(data->first) : nullptr; e && !any; e = e->next)
        any = e->paths && e->paths->first;
    if (!any)
        return 0;
    if (std::fprintf(f, "%s\n", dsn_keyword(DK_S_NC_PATHS)) < 0)
        return 1;
    for (auto* e = static_cast<NcSymbolNcEntry*>(data->first); e; e = e->next)
        for (auto* p = e->paths ? static_cast<NcPath*>(e->paths->first) : nullptr; p; p = p->next)
            if (nc_sect_write_path(app, f, lyr_number(e->layer), p))
                return 1;
    return std::fprintf(f, "%s\n\n", dsn_keyword(DK_S_END_NC_PATHS)) < 0;
}

int dsn_read_nc_paths(AppState* app, std::FILE* stream)
{
    return nc_paths_read(app, stream, app ? dsn_read_layers(app) : nullptr);
}

int dsn_read_owner_nc_paths(AppState* app, FootprintDef* footprint, std::FILE* stream)
{
    return nc_paths_read_owner(app, stream, dsn_read_layers(app), lib_fp_nc_data(footprint), nullptr);
}

int dsn_write_owner_nc_paths(AppState* app, FootprintDef* footprint, std::FILE* stream)
{
    return nc_paths_write_owner(app, stream, lib_fp_nc_data(footprint));
}

int dsn_read_instance_drill_paths(AppState* app, SymbolInst* instance, std::FILE* stream)
{
    return nc_paths_read_owner(app, stream, dsn_read_layers(app), sym_inst_nc_data(instance), instance);
}

int dsn_write_owner_nc_paths(AppState* app, ListHead* nc_data, std::FILE* stream)
{
    return nc_paths_write_owner(app, stream, nc_data);
}
