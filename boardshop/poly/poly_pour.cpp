// Poly pour: a border polygon on a layer becomes the copper that may fill
// it, the border less a clearance around every flash and drawn Item of the
// layer that is not on the pour's net. Obstacles are copied, grouped into
// clusters of near neighbours through grid 0, grown and united per cluster,
// reversed, and united with the border in one engine call.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// the smallest piece kept, millions of square units: a 2-mil square
constexpr double kPourSmallestPiece = 645.16;
// clusters join obstacles closer than twice the clearance, but never farther
// apart than 1 mil, so that clusters stay small
constexpr std::int32_t kPourTouchCap = 12700;
// without a clearance obstacles still grow by this much, so that the pour
// never touches them
constexpr std::int32_t kPourZeroGrow = 2;
// the cancel dialog and the spinner are served once per this many records
constexpr int kPourPollEvery = 100;
constexpr int kPourDone = 0, kPourStopped = 9;

struct PourRun {
    std::int32_t clearance = 0;  // set by the caller before each pour
    int status = kPourDone;
    int go_on = 1;               // the last meter's answer; 0 after Cancel
    int phase = 0;               // spinner frame 0..3
};
PourRun g_pour;

// One obstacle: a reference to its temporary copy, its box and shape for
// the neighbour search, and whether a cluster has taken it.
struct PourObstacle {
    ItemRef* ref;
    Box box;
    ShapeRec shape;
    bool taken;
};

struct PourWork {
    AppState* app;
    ApertureTable* table;
    Item* border;
    ListHead* border_outline;
    LayerRec* layer;
    ListHead* result;
    ListHead* exclusions;
    NetRec* net;
    ListHead* temp_items;                        // copies of the layer's Items (journalled)
    ListHead* temp_pads;                         // copies of its flashes
    std::vector<PourObstacle> obstacles;
    std::unordered_map<const void*, int> index;  // copied Item or pad -> obstacle
    std::vector<PEGeom*> clusters;               // each cluster's reversed union
    std::int32_t clearance;
    Box border_box;                              // {min x, max y, max x, min y}
    int counter;                                 // records walked, for the polls
};

bool pour_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

Box pour_grown(Box b, std::int32_t dx, std::int32_t dy)
{
    b.minx -= dx;
    b.maxx += dx;
    b.miny -= dy;
    b.maxy += dy;
    return b;
}

std::int32_t pour_touch_distance(std::int32_t clearance)
{
    if (clearance == 0)
        return 1;
    return std::min<std::int64_t>(2LL * clearance, kPourTouchCap);
}

std::int32_t pour_grow_distance(std::int32_t clearance) { return clearance == 0 ? kPourZeroGrow : clearance; }

// every 100th record: the next spinner frame and the cancel dialog's answer;
// true when the user stopped the collection
bool pour_poll(PourWork& w)
{
    if (++w.counter % kPourPollEvery != 0)
        return false;
    poly_pour_spinner(w.app, 1);
    return ui_status_cancel_check(w.app) != 0;
}

// The pour net from the add commands' net name: none for "" and "[None]",
// a new "$Net%d" for "[New]", else the net of that name (made when missing).
NetRec* pour_settle_net(AppState* app)
{
    const char* name = ui_toolbar_kept_net_name();
    if (!name || !*name || std::strcmp(name, "[None]") == 0)
        return nullptr;
    char chosen[64];
    str_copy_n(chosen, std::strcmp(name, "[New]") == 0 ? net_next_generated_name(app) : name, sizeof chosen);
    NetRec* net = net_find_or_create(app, chosen);
    ui_toolbar_set_net_name(app, chosen);
    return net;
}

bool pour_excluded(PourWork& w, const void* object, bool flash)
{
    if (!w.exclusions)
        return false;
    for (auto* r = static_cast<ItemRef*>(w.exclusions->first); r; r = r->next) {
        if (flash) {
            if ((r->kind == 6 || r->kind == 13) && ref_pad(r) == object)
                return true;
            if ((r->kind == 7 || r->kind == 14) && ref_via(r) == object)
                return true;
        } else if (ref_item(r) == object || ref_void(r) == object) {
            return true;
        }
    }
    return false;
}

// an obstacle entered in the list and in grid 0; the reference is the pour's
void pour_add_obstacle(PourWork& w, ItemRef* ref, const void* object)
{
    if (!ref)
        return;
    PourObstacle o{ref, Box{0, 0, 0, 0}, {}, false};
    if (!ref_extents(w.app, ref, &o.box) || !chk_item_to_shapes(w.app, ref, &o.shape)) {
        ref_release(ref);
        return;
    }
    ItemRef* filed = ref_copy(ref);
    if (!grid_insert(0, filed, &o.box))
        ref_release(filed);
    w.index[object] = int(w.obstacles.size());
    w.obstacles.push_back(o);
}

void pour_collect_flashes(PourWork& w)
{
    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int s = walk_flash_first(w.app, w.layer, &cursor, &f); s == kWalkDelivered;
         s = walk_flash_next(w.app, cursor, &f)) {
        if (pour_poll(w)) {
            g_pour.status = kPourStopped;
            walk_flash_free(cursor);
            return;
        }
        if (!apt_table_valid_index(w.table, f.aperture))
            continue;
        const Box b = pour_grown(Box{f.x, f.y, f.x, f.y}, apt_table_entry_size_x(w.table, f.aperture) + w.clearance,
                                 apt_table_entry_size_y(w.table, f.aperture) + w.clearance);
        if (!pour_boxes_meet(b, w.border_box))
            continue;
        if (poly_fill_state()->fill_to_border && !poly_point_inside(f.x, f.y, w.border_outline))
            continue;
        NetRec* net = walk_flash_net(cursor);
        if (net && net == w.net)
            continue;
        PadNode* pad = walk_flash_pad(cursor);
        Via* via = walk_flash_via(cursor);
        if ((pad && pour_excluded(w, pad, true)) || (via && pour_excluded(w, via, true)))
            continue;
        PadNode* copy = pad_new_unjournalled(w.temp_pads, f.x, f.y, w.layer, f.aperture);
        if (copy)
            pour_add_obstacle(w, ref_make_pad(copy), copy);
    }
}

// the crossing points of two polylines, segment against segment
std::vector<DbPoint> pour_crossings(ListHead* a, ListHead* b)
{
    std::vector<DbPoint> out;
    for (VertexNode* p = vtx_first(a); p && vtx_next(p); p = vtx_next(p)) {
        const DbPoint p0 = vtx_location(p), p1 = vtx_location(vtx_next(p));
        for (VertexNode* q = vtx_first(b); q && vtx_next(q); q = vtx_next(q)) {
            const DbPoint q0 = vtx_location(q), q1 = vtx_location(vtx_next(q));
            const double rx = double(p1.x) - p0.x, ry = double(p1.y) - p0.y;
            const double sx = double(q1.x) - q0.x, sy = double(q1.y) - q0.y;
            const double den = rx * sy - ry * sx;
            if (den == 0)
                continue;
            const double qpx = double(q0.x) - p0.x, qpy = double(q0.y) - p0.y;
            const double t = (qpx * sy - qpy * sx) / den, u = (qpx * ry - qpy * rx) / den;
            if (t < 0 || t > 1 || u < 0 || u > 1)
                continue;
            out.push_back(DbPoint{std::int32_t(std::lround(p0.x + t * rx)), std::int32_t(std::lround(p0.y + t * ry))});
        }
    }
    return out;
}

// 1 when two of the outlines' crossings lie more than 1 unit apart
bool pour_cross_twice(ListHead* a, ListHead* b)
{
    const std::vector<DbPoint> c = pour_crossings(a, b);
    for (std::size_t i = 1; i < c.size(); ++i)
        if (std::abs(c[i].x - c[0].x) > 1 || std::abs(c[i].y - c[0].y) > 1)
            return true;
    return false;
}

// A polygon around the whole border is no obstacle. false: go on with it;
// true: passed over (or the pour stopped, status 9).
bool pour_polygon_around_border(PourWork& w, Item* polygon, ListHead* outline)
{
    const DbPoint first = vtx_location(vtx_first(w.border_outline));
    if (poly_point_classify(first.x, first.y, outline) == 0 || pour_cross_twice(outline, w.border_outline))
        return false;
    for (Item* v = itm_first(itm_poly_voids(polygon)); v; v = itm_next(v))
        if (poly_point_inside_or_on(first.x, first.y, itm_vertices(v)))
            return true;
    if (ui_message_box_style(w.app, "Polygon must be inside polygon void.\nAbort processing?", "Poly Pour",
                             plat::MB_YESNO) == plat::IDYES)
        g_pour.status = kPourStopped;
    return true;
}

void pour_collect_item(PourWork& w, ItemWalk* cursor, const WalkDesc& d)
{
    Item* item = walk_items_current(cursor);
    if (!item || item == w.border)
        return;
    const int kind = walk_desc_kind(&d);
    if (kind == kItemPoly && itm_poly_subtype(item) == 2)
        return;  // plane areas
    Box b{0, 0, 0, 0};
    walk_desc_extents(&b, w.app, &d);
    if (!pour_boxes_meet(pour_grown(b, w.clearance, w.clearance), w.border_box))
        return;
    auto* owner = static_cast<NetRec*>(walk_items_node_owner(cursor));
    if ((owner && owner == w.net) || pour_excluded(w, item, false))
        return;
    Component* component = walk_items_component(cursor);
    if (kind == kItemLine || kind == kItemPoly) {
        ListHead* vertices = walk_item_vertices_copy(cursor);
        if (!vertices)
            return;
        bool skip = false;
        if (poly_fill_state()->fill_to_border) {
            const DbPoint first = vtx_location(vtx_first(vertices));
            skip = poly_point_classify(first.x, first.y, w.border_outline) == 0 &&
                   !pour_cross_twice(vertices, w.border_outline);
        }
        if (!skip && kind == kItemPoly)
            skip = pour_polygon_around_border(w, item, vertices);
        DrawAttr a{};
        itm_get_attr(item, &a);
        a.layer = w.layer;
        Item* copy = skip ? nullptr
                     : kind == kItemLine ? itm_add_line(w.app, w.temp_items, vertices, &a, nullptr, 0)
                                         : itm_add_poly(w.app, w.temp_items, vertices, &a, 1, 0, nullptr, 0);
        if (!copy) {
            vtx_list_free(vertices, 1);
            return;
        }
        pour_add_obstacle(w, ref_make_item(w.temp_items, copy), copy);
        return;
    }
    Item* copy = itm_copy_transform(w.app, item, component, w.temp_items, nullptr, 0, 0, 0);
    if (copy)
        pour_add_obstacle(w, ref_make_item(w.temp_items, copy), copy);
}

void pour_collect_items(PourWork& w)
{
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int s = walk_items_first(w.app, w.layer, &cursor, &d); s == kWalkDelivered;
         s = walk_items_next(w.app, cursor, &d)) {
        if (pour_poll(w))
            g_pour.status = kPourStopped;
        if (g_pour.status != kPourStopped)
            pour_collect_item(w, cursor, d);
        if (g_pour.status == kPourStopped) {
            walk_items_free(cursor);
            break;
        }
    }
}

// the obstacle grown by the pour's growing distance, added to the list
void pour_take(PEGeom* list, PEGeom* geom, std::int32_t grow, int corner)
{
    if (!geom)
        return;
    PEGeom* grown = pe_over_under_poly(geom, grow, corner, 1);
    pe_delete_geom(geom);
    if (grown)
        pe_add_geom(list, grown);
}

void pour_convert(PourWork& w, const PourObstacle& o, PEGeom* list)
{
    const std::int32_t grow = pour_grow_distance(w.clearance);
    if (PadNode* pad = ref_pad(o.ref)) {
        PEGeom* part = pe_new_list();
        if (part && pe_add_pad_solid(w.app, pad, part))
            pour_take(list, part, grow, 1);
        else
            pe_delete_geom(part);
        return;
    }
    Item* item = ref_item(o.ref);
    if (!item)
        return;
    DrawAttr a{};
    itm_get_attr(item, &a);
    const bool with_aperture = a.width < 0 && a.dcode >= 0 && apt_table_valid_index(w.table, a.dcode);
    const int shape = with_aperture ? apt_table_entry_type(w.table, a.dcode) : 0;
    if (itm_kind(item) == kItemLine && (shape == 2 || shape == 3)) {
        // square and rectangular strokes: one swept outline per segment
        const std::int32_t hx = apt_table_entry_size_x(w.table, a.dcode) / 2;
        const std::int32_t hy = apt_table_entry_size_y(w.table, a.dcode) / 2;
        ListHead* vertices = itm_vertices(item);
        for (VertexNode* v = vtx_first(vertices); v && vtx_next(v); v = vtx_next(v)) {
            const DbPoint p = vtx_location(v), q = vtx_location(vtx_next(v));
            ListHead* outline = geo_segment_outline(p.x, p.y, q.x, q.y, hx, hy, 1);
            PEGeom* poly = vtx_count(outline) >= 4 ? pe_from_vertices(outline, 1) : nullptr;
            vtx_list_free(outline, 1);
            pour_take(list, poly, grow, 1);
        }
        return;
    }
    PEGeom* part = pe_from_item(item, w.table);
    if (part && (item->flags & 0x02))  // a clear Item is still an obstacle
        for (PEGeom* g = pe_first_geom(part); g; g = pe_next_geom(g))
            pe_reverse(g);
    pour_take(list, part, grow, 4);
}

// Clusters: each obstacle not yet taken starts one, which then takes every
// obstacle nearer than the touch distance to any of its members.
void pour_cluster(PourWork& w)
{
    const std::int32_t touch = pour_touch_distance(w.clearance);
    const int total = int(w.obstacles.size());
    int done = 0;
    ui_progress("Converting Graphics...", 0);
    for (int start = 0; start < total && g_pour.go_on == 1; ++start) {
        if (w.obstacles[start].taken)
            continue;
        std::vector<int> members{start};
        w.obstacles[start].taken = true;
        for (std::size_t m = 0; m < members.size(); ++m) {
            PourObstacle& member = w.obstacles[members[m]];
            const Box q = pour_grown(member.box, touch, touch);
            GridCell* cell = nullptr;
            for (ItemRef* r = spatial_grid_query_first(0, q.minx, q.maxy, q.maxx, q.miny, &cell); r;
                 r = grid_query(0, q.minx, q.maxy, q.maxx, q.miny, r, &cell)) {
                const void* object = ref_pad(r) ? static_cast<const void*>(ref_pad(r)) : ref_item(r);
                const auto found = w.index.find(object);
                if (found == w.index.end())
                    continue;
                PourObstacle& other = w.obstacles[found->second];
                if (other.taken || !pour_boxes_meet(q, other.box))
                    continue;
                DbPoint on_a{}, on_b{};
                if (chk_shape_distance(w.app, &member.shape, &other.shape, &on_a, &on_b) < touch) {
                    other.taken = true;
                    members.push_back(found->second);
                }
            }
        }
        PEGeom* list = pe_new_list();
        if (!list)
            break;
        for (int i : members)
            pour_convert(w, w.obstacles[i], list);
        // the engine consumes a list with members, whatever the outcome
        PEGeom* united = nullptr;
        if (pe_first_geom(list))
            united = pe_merge(list, 1);
        else
            pe_delete_geom(list);
        if (united) {
            pe_reverse(united);
            w.clusters.push_back(united);
        }
        done += int(members.size());
        g_pour.go_on = ui_progress("Converting Graphics...", int(double(done) / double(total) * 100.0)) ? 1 : 0;
    }
    if (!ui_progress("Converting Graphics...", -1))
        g_pour.go_on = 0;
}

int pour_meter(int percent)
{
    g_pour.go_on = ui_progress("Merging Polygons...", percent) ? 1 : 0;
    return g_pour.go_on;
}

// the border less the clusters, as polygon Items in the result list
void pour_unite(PourWork& w)
{
    g_pour.status = kPourStopped;
    if (g_pour.go_on != 1)
        return;
    PEGeom* list = pe_new_list();
    if (!list)
        return;
    PEGeom* border = pe_from_item(w.border, w.table);
    if (border)
        pe_add_geom(list, border);
    for (PEGeom*& c : w.clusters) {
        pe_add_geom(list, c);
        c = nullptr;
    }
    // a Cancel pressed while the engine reported nothing counts at the close
    pe_set_meter_callback(pour_meter);
    pour_meter(0);
    PEGeom* united = nullptr;
    if (pe_first_geom(list))
        united = pe_merge(list, 1);
    else
        pe_delete_geom(list);
    if (!ui_progress("Merging Polygons...", -1))
        g_pour.go_on = 0;
    pe_set_meter_callback(nullptr);
    if (!united)
        return;
    if (g_pour.go_on == 1) {
        const DrawAttr attr{w.layer, -1, 0x01, 0};
        pe_geom_to_items(united, &attr, 0, w.result);
        const int islands = poly_fill_state()->delete_islands;
        for (Item* p = itm_first(w.result); p;) {
            Item* next = itm_next(p);
            bool drop = itm_kind(p) != kItemPoly || poly_item_area(p) < kPourSmallestPiece;
            if (!drop && islands) {
                DbPoint a{}, b{};
                const std::int32_t d = chk_polygon_polygon_distance(w.app, p, w.border, &a, &b);
                drop = d != 0 && d != kChkNothing;
            }
            if (drop)
                itm_delete(w.app, w.result, p, 0);
            p = next;
        }
        g_pour.status = kPourDone;
    }
    pe_delete_geom(united);
}

void pour_release(PourWork& w)
{
    for (PEGeom* c : w.clusters)
        pe_delete_geom(c);
    w.clusters.clear();
    Box extents = w.border_box;
    Box layer_box{0, 0, 0, 0};
    if (sel_layer_extents(w.app, w.layer, &layer_box))
        extents = layer_box;
    grid_build(0, extents.minx, extents.maxy, extents.maxx, extents.miny);
    itm_list_delete_all(w.app, w.temp_items, 0);
    lst_free_head(w.temp_items);
    pad_list_free_plain(w.temp_pads);
    for (PourObstacle& o : w.obstacles)
        ref_release(o.ref);
    w.obstacles.clear();
}

}  // namespace

void poly_pour_spinner(AppState* app, int on)
{
    static const char* const kFrames[4] = {" -+-  ", "  \\   ", "  |   ", "  /   "};
    if (!on) {
        g_pour.phase = 0;
        ui_flash_close(app);
        return;
    }
    ui_flash(app, "Thinking...%s", kFrames[g_pour.phase]);
    g_pour.phase = (g_pour.phase + 1) % 4;
}

void poly_pour_set_clearance(std::int32_t clearance) { g_pour.clearance = clearance; }

int poly_pour_status() { return g_pour.status; }

int poly_pour(AppState* app, Item* polygon, LayerRec* layer, ListHead* result, ListHead* exclusions)
{
    g_pour.go_on = 1;
    g_pour.status = kPourDone;
    if (result)
        itm_list_delete_all(app, result, 0);
    if (!app || !polygon || !layer || !result) {
        g_pour.status = kPourStopped;
        return 0;
    }
    PourWork w{};
    w.app = app;
    w.table = app->apertures;
    w.border = polygon;
    w.border_outline = itm_vertices(polygon);
    w.layer = layer;
    w.result = result;
    w.exclusions = exclusions;
    w.clearance = g_pour.clearance;
    w.temp_items = lst_new_counted();
    w.temp_pads = lst_new_counted();
    itm_extents(&w.border_box, app, polygon);
    Box extents = w.border_box;
    Box layer_box{0, 0, 0, 0};
    if (sel_layer_extents(app, layer, &layer_box)) {
        geo_box_union(&layer_box, &w.border_box);
        extents = layer_box;
    }
    if (!grid_build(0, extents.minx, extents.maxy, extents.maxx, extents.miny)) {
        grid_init();
        grid_build(0, extents.minx, extents.maxy, extents.maxx, extents.miny);
    }

    poly_pour_spinner(app, 1);
    ui_status_cancel_open(app, "Poly Pour");
    w.net = pour_settle_net(app);
    pour_collect_flashes(w);
    if (g_pour.status != kPourStopped)
        pour_collect_items(w);
    ui_status_cancel_close(app);
    poly_pour_spinner(app, 0);

    if (g_pour.status != kPourStopped) {
        pour_cluster(w);
        pour_unite(w);
    }
    if (g_pour.status == kPourStopped)
        itm_list_delete_all(app, result, 0);
    pour_release(w);
    return g_pour.status == kPourDone ? 1 : 0;
}

int poly_pour_no_exclusions(AppState* app, Item* polygon, LayerRec* layer, ListHead* result)
{
    return poly_pour(app, polygon, layer, result, nullptr);
}
