// The short forms item references, picking and the data model's walks read
// NC paths and locations through: points packed into one value (x in the low
// half, y in the high half), first locations, highlight marks.
#include <cstdint>

#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

std::int64_t ncf_pack(DbPoint p)
{
    return std::int64_t(std::uint32_t(p.x)) | (std::int64_t(std::uint32_t(p.y)) << 32);
}

NcLoc* ncf_first(ListHead* list)
{
    return list ? static_cast<NcLoc*>(list->first) : nullptr;
}

}  // namespace

int nc_path_kind(NcPath* path)
{
    return path ? path->kind : 0;
}

int nc_path_sr(NcPath* path)
{
    return path ? path->sr : 0;
}

int nc_path_set_sr(NcPath* path, int number)
{
    if (!path)
        return 0;
    path->sr = std::uint8_t(number >= 0 && number <= 255 ? number : 0);
    return 1;
}

int nc_path_tool(NcPath* path)
{
    return path ? path->tool : 0;
}

// A mill path's drawn route, the location list of the other kinds.
NcLoc* nc_path_first_loc(NcPath* path)
{
    ListHead* drawn = nc_mill_drawn_locs(path);
    return ncf_first(drawn ? drawn : nc_path_locs(path));
}

NcLoc* nc_loc_first(NcPath* path)
{
    return nc_path_first_loc(path);
}

NcLoc* nc_loc_next(NcLoc* loc)
{
    return loc ? loc->next : nullptr;
}

int nc_loc_kind(NcLoc* loc)
{
    return loc ? loc->kind : 0;
}

std::int64_t nc_loc_xy(NcLoc* loc)
{
    DbPoint p{0, 0};
    nc_loc_pos(loc, &p);
    return ncf_pack(p);
}

DbPoint nc_loc_point(NcLoc* loc)
{
    DbPoint p{0, 0};
    nc_loc_pos(loc, &p);
    return p;
}

int nc_arc_points(NcLoc* loc, std::int64_t* start, std::int64_t* end, std::int64_t* centre)
{
    DbPoint s{}, e{}, c{};
    if (!nc_arc_points(loc, &s, &e, &c))
        return 0;
    if (start)
        *start = ncf_pack(s);
    if (end)
        *end = ncf_pack(e);
    if (centre)
        *centre = ncf_pack(c);
    return 1;
}

int nc_step_arc(NcLoc* from, NcLoc* to, ArcGeom* out)
{
    DbPoint s{}, e{}, c{};
    if (!out || !to || nc_loc_next_real(from) != to || !nc_arc_points(from, &s, &e, &c))
        return 0;
    *out = ArcGeom{c.x, c.y, s.x, s.y, e.x, e.y};
    return 1;
}

NcLoc* nc_drill_hits(NcPath* path)
{
    return path && (path->kind == 2 || path->kind == 3) ? ncf_first(nc_path_locs(path)) : nullptr;
}

NcLoc* nc_circle_locs(NcPath* path)
{
    return path && (path->kind == 7 || path->kind == 8) ? ncf_first(nc_path_locs(path)) : nullptr;
}

std::int64_t nc_slot_start(NcPath* path)
{
    DbPoint s{0, 0};
    nc_path_slot(path, &s, nullptr);
    return ncf_pack(s);
}

std::int64_t nc_slot_end(NcPath* path)
{
    DbPoint e{0, 0};
    nc_path_slot(path, nullptr, &e);
    return ncf_pack(e);
}

std::int64_t nc_mark_xy(NcPath* path)
{
    DbPoint p{0, 0};
    if (path && (path->kind == 9 || path->kind == 10))
        nc_path_text_xy(path, &p);
    return ncf_pack(p);
}

std::int64_t nc_text_xy(NcPath* path)
{
    DbPoint p{0, 0};
    if (path && path->kind == 4)
        nc_path_text_xy(path, &p);
    return ncf_pack(p);
}

NcPath* nc_path_next_pcb(NcPath* path)
{
    return path ? nc_path_next_pcb(nullptr, path) : nullptr;
}

NcPath* nc_path_next_of_kind(NcPath* path, int kind)
{
    return path ? nc_path_next_of_kind(nullptr, path, kind) : nullptr;
}

int nc_loc_extents(NcLoc* loc, Box* out)
{
    if (!loc || !out)
        return 0;
    nc_loc_extents(out, nullptr, loc, 0);
    return out->minx <= out->maxx ? 1 : 0;
}

int nc_path_highlight(NcPath* path, int on)
{
    if (!path)
        return 0;
    path->mark = on ? 1 : 0;
    return 1;
}

int nc_path_is_highlighted(NcPath* path)
{
    return path && path->mark ? 1 : 0;
}

int nc_loc_highlight(NcLoc* loc, int on)
{
    if (!loc)
        return 0;
    loc->mark = on ? 1 : 0;
    return 1;
}

int nc_loc_is_highlighted(NcLoc* loc)
{
    return loc && loc->mark ? 1 : 0;
}

// Board and panel paths share the layer's one list; panel copies carry the
// panel flag, so the panel walks read the same list as the board walks.
ListHead* nc_panel_paths(AppState*, LayerRec* layer)
{
    return lyr_nc_paths(layer);
}

int nc_path_list_remove(ListHead* list, void* record)
{
    return nc_path_unlink(list, static_cast<NcPath*>(record));
}

// The drill layer asked by path kind: 2 plated, 3 unplated.
int nc_drill_layer_find(AppState* app, int value)
{
    return nc_first_layer_with_kind(app, value);
}
