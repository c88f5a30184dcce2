// Pick rows of NC data: single NC locations and whole NC paths on the
// filter's flash layers, from the board's or the panel's NC lists. A path is
// met by its steps (straight, or arcs for location kinds 2 and 6), its
// drill locations, its slot line, its circle or its extents by NC kind.
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"
#include "nc/nc.h"

namespace {

constexpr int kNcMill = 1;
constexpr int kNcDrillPlated = 2;
constexpr int kNcDrillUnplated = 3;
constexpr int kNcSlotA = 5;
constexpr int kNcSlotB = 6;
constexpr int kNcMillCircle = 7;
constexpr int kNcDrillCircle = 8;
constexpr int kLocArc = 2;
constexpr int kLocArcB = 6;
constexpr int kLocTab = 3;
constexpr int kLocPerforation = 8;
constexpr int kLocLine = 0;
constexpr int kLocLineB = 5;

bool served(AppState* app)
{
    PickContext c = pick_context(app);
    return c == PickContext::Board || c == PickContext::Panel;
}

// The first path, or the one after `path`, that the context picks from:
// every path of the layer on the board, only the panel-level ones (panel
// flag set) on the panel. Both live in the layer's one path list.
NcPath* next_path(AppState* app, LayerRec* layer, NcPath* path)
{
    if (pick_context(app) == PickContext::Board)
        return path ? nc_path_next(path)
                    : static_cast<NcPath*>(layer->nc_paths ? layer->nc_paths->first : nullptr);
    return nc_path_next_panel(nc_panel_paths(app, layer), path);
}

void pick_nc_slot_set(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (app && app->session) {
        std::int32_t* s = app->session->picked_segment;
        s[0] = x1;
        s[1] = y1;
        s[2] = x2;
        s[3] = y2;
    }
}

bool is_arc(int loc_kind) { return loc_kind == kLocArc || loc_kind == kLocArcB; }

// A mill step from a location to the next real one meets the box: an end
// inside, or the step crossing it (the ends, or the point twice, go into
// the slot). The location the step leaves decides its form: an arc start
// (kinds 2, 6) makes an arc, anything else a straight step. The area test
// takes only steps leaving a point or a plunge (0, 5) or an arc start.
bool step_meets(AppState* app, NcLoc* from, NcLoc* to, const Box& box, bool edges_only)
{
    DbPoint a = nc_loc_point(from), b = nc_loc_point(to);
    int kind = nc_loc_kind(from);
    if (is_arc(kind)) {
        ArcGeom arc{};
        if (!nc_step_arc(from, to, &arc))
            return false;
        if (!edges_only && geo_point_in_box(b.x, b.y, &box)) {
            pick_nc_slot_set(app, b.x, b.y, b.x, b.y);
            return true;
        }
        if (!edges_only && geo_point_in_box(a.x, a.y, &box)) {
            pick_nc_slot_set(app, a.x, a.y, a.x, a.y);
            return true;
        }
        if (!geo_box_meets_arc(&box, &arc))
            return false;
        pick_nc_slot_set(app, a.x, a.y, b.x, b.y);
        return true;
    }
    if (edges_only && kind != kLocLine && kind != kLocLineB)
        return false;
    if (geo_point_in_box(b.x, b.y, &box)) {
        pick_nc_slot_set(app, b.x, b.y, b.x, b.y);
        return true;
    }
    if (geo_point_in_box(a.x, a.y, &box) || geo_segment_meets_box(a.x, a.y, b.x, b.y, &box)) {
        pick_nc_slot_set(app, a.x, a.y, b.x, b.y);
        return true;
    }
    return false;
}

// Tabs are no step ends: every real location steps to the next real one.
bool mill_meets(AppState* app, NcPath* path, const Box& box, bool area_test)
{
    bool first = true;
    for (NcLoc* loc = nc_loc_first(path); loc; loc = nc_loc_next(loc)) {
        const int kind = nc_loc_kind(loc);
        if (kind == kLocTab || kind == kLocPerforation) {
            Box tab{};
            if (kind == kLocTab && !area_test && nc_tab_box(nc_loc_tab(loc), &tab) && geo_boxes_overlap(&tab, &box)) {
                DbPoint p = nc_loc_point(loc);
                pick_nc_slot_set(app, p.x, p.y, p.x, p.y);
                return true;
            }
            continue;
        }
        if (first && !area_test) {
            DbPoint p = nc_loc_point(loc);
            if (geo_point_in_box(p.x, p.y, &box)) {
                pick_nc_slot_set(app, p.x, p.y, p.x, p.y);
                return true;
            }
        }
        first = false;
        NcLoc* to = nc_loc_next_real(loc);
        if (to && step_meets(app, loc, to, box, area_test))
            return true;
    }
    return false;
}

bool drill_meets(AppState* app, NcPath* path, const Box& box)
{
    for (NcLoc* loc = nc_loc_first(path); loc; loc = nc_loc_next(loc)) {
        DbPoint p = nc_loc_point(loc);
        if (geo_point_in_box(p.x, p.y, &box)) {
            pick_nc_slot_set(app, p.x, p.y, p.x, p.y);
            return true;
        }
    }
    return false;
}

bool slot_meets(AppState* app, NcPath* path, const Box& box)
{
    DbPoint a{}, b{};
    if (!nc_path_slot(path, &a, &b))
        return false;
    if (geo_point_in_box(a.x, a.y, &box) || geo_point_in_box(b.x, b.y, &box) ||
        geo_segment_meets_box(a.x, a.y, b.x, b.y, &box)) {
        pick_nc_slot_set(app, a.x, a.y, b.x, b.y);
        return true;
    }
    return false;
}

// The find-one test of a path whose extents overlap the box.
bool path_hit(AppState* app, NcPath* path, const Box& box, const Box& extents)
{
    switch (nc_path_kind(path)) {
    case kNcMill:
    case kNcMillCircle:
        return mill_meets(app, path, box, false);
    case kNcDrillPlated:
    case kNcDrillUnplated:
    case kNcDrillCircle:
        return drill_meets(app, path, box);
    case kNcSlotA:
    case kNcSlotB:
        return slot_meets(app, path, box);
    default:  // drilled text and marks: the extents decide
        pick_nc_slot_set(app, extents.minx, extents.maxy, extents.maxx, extents.miny);
        return true;
    }
}

// The collector's further test of a path whose extents meet the area.
bool path_meets_area(AppState* app, NcPath* path, const Box& area)
{
    switch (nc_path_kind(path)) {
    case kNcMill:
        return mill_meets(app, path, area, true);
    case kNcDrillPlated:
    case kNcDrillUnplated:
        return drill_meets(app, path, area);
    case kNcSlotA:
    case kNcSlotB: {
        DbPoint a{}, b{};
        return nc_path_slot(path, &a, &b) && geo_segment_meets_box(a.x, a.y, b.x, b.y, &area);
    }
    case kNcMillCircle:
    case kNcDrillCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        return nc_path_circle(path, &c, &r) && geo_box_meets_circle(&area, c.x, c.y, r);
    }
    default:
        return true;
    }
}

Box path_extents(NcPath* path)
{
    Box b{};
    nc_path_extents(path, &b);
    return b;
}

// The candidates of a row in walking order: (layer, path, location).
template <class Visit>
bool each_path(AppState* app, SelectionFilter* f, Visit visit)
{
    for (LayerRec* layer = edit_filter_first_flash_layer(f); layer; layer = edit_filter_next_flash_layer(f, layer)) {
        for (NcPath* path = next_path(app, layer, nullptr); path; path = next_path(app, layer, path))
            if (visit(layer, path))
                return true;
    }
    return false;
}

struct NcMark {
    LayerRec* layer;
    NcPath* path;
    NcLoc* loc;
};

template <class Candidates, class Make>
ItemRef* find_nc_row(AppState* app, SelectionFilter* f, int kind, Candidates candidates, Make make)
{
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    bool passed = !pick_cursor_begin(f, kind);
    NcMark mark{pick_cursor_get<LayerRec>(f, kPickCurLayer), pick_cursor_get<NcPath>(f, kPickCurOwner),
                pick_cursor_get<NcLoc>(f, kPickCurRecord)};
    if (!served(app)) {
        pick_cursor_reset(f);
        return nullptr;
    }
    ItemRef* found = nullptr;
    // every object is walked in order: a resumed pick passes the cursor's
    // object whether or not it lies in the new box
    bool hit = candidates([&](const NcMark& m, auto hits) {
        if (!passed) {
            passed = m.layer == mark.layer && m.path == mark.path && m.loc == mark.loc;
            return false;
        }
        if (!hits())
            return false;
        f->cursor_kind = kind;
        pick_cursor_set(f, kPickCurLayer, m.layer);
        pick_cursor_set(f, kPickCurOwner, m.path);
        pick_cursor_set(f, kPickCurRecord, m.loc);
        found = make(m);
        return true;
    });
    if (!hit || !found) {
        pick_cursor_reset(f);
        return nullptr;
    }
    return found;
}

}  // namespace

ItemRef* pick_find_nc_locations(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    return find_nc_row(
        app, f, 56,
        [&](auto offer) {
            return each_path(app, f, [&](LayerRec* layer, NcPath* path) {
                for (NcLoc* loc = nc_loc_first(path); loc; loc = nc_loc_next(loc)) {
                    if (offer(NcMark{layer, path, loc}, [&] {
                            DbPoint p = nc_loc_point(loc);
                            return edit_filter_nc_location_ok(app, f, path, loc) && geo_point_in_box(p.x, p.y, &box);
                        }))
                        return true;
                }
                return false;
            });
        },
        [](const NcMark& m) { return ref_make_nc_vertex(m.layer, m.path, m.loc); });
}

int pick_collect_nc_locations(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, int crossing, int mode, SelectionFilter* f, ListHead* list)
{
    if (!f || !served(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    each_path(app, f, [&](LayerRec* layer, NcPath* path) {
        // the location's box grown by the tool's radius
        std::int32_t grow = nc_path_tool_size(app, path) / 2;
        for (NcLoc* loc = nc_loc_first(path); loc; loc = nc_loc_next(loc)) {
            Box b{};
            if (nc_loc_is_highlighted(loc) || !edit_filter_nc_location_ok(app, f, path, loc) ||
                !nc_loc_extents(loc, &b))
                continue;
            b = Box{b.minx - grow, b.maxy + grow, b.maxx + grow, b.miny - grow};
            if (pick_box_decide(&b, &area, crossing, mode))
                n += pick_put(list, [&] { return ref_make_nc_vertex(layer, path, loc); });
        }
        return false;
    });
    return n;
}

ItemRef* pick_find_nc_paths(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    return find_nc_row(
        app, f, 45,
        [&](auto offer) {
            return each_path(app, f, [&](LayerRec* layer, NcPath* path) {
                return offer(NcMark{layer, path, nullptr}, [&] {
                    Box e = path_extents(path);
                    return edit_filter_nc_path_ok(app, f, path) && geo_boxes_overlap(&e, &box) &&
                           path_hit(app, path, box, e);
                });
            });
        },
        [](const NcMark& m) { return ref_make_nc_path(m.layer, m.path); });
}

int pick_collect_nc_paths(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                          std::int32_t miny, int crossing, int mode, SelectionFilter* f, ListHead* list)
{
    if (!f || !served(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    each_path(app, f, [&](LayerRec* layer, NcPath* path) {
        if (nc_path_is_highlighted(path) || !edit_filter_nc_path_ok(app, f, path))
            return false;
        Box e = path_extents(path);
        bool selected;
        if (!geo_boxes_overlap(&e, &area))
            selected = mode == 1;
        else if (geo_box_containment(&e, &area) == 1)
            selected = mode == 0;
        else if (geo_box_containment(&e, &area) == 2)  // the extents hold the whole area
            selected = crossing != 0 && path_meets_area(app, path, area);
        else
            selected = path_meets_area(app, path, area);
        if (selected)
            n += pick_put(list, [&] { return ref_make_nc_path(layer, path); });
        return false;
    });
    return n;
}
