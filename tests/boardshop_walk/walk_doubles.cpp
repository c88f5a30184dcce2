// Test doubles of the panel model, the symbol instances and the NC data that
// the data model's walks read, and of the edit engine's replay that the undo
// journal calls. This program links them in place of those subsystems'
// own code (the first definition wins), so the walks run over a small panel
// the tests set up in walk_doubles::g.
#include "walk_doubles.h"

#include <cmath>

#include "display/display.h"
#include "edit/edit.h"
#include "nc/nc.h"
#include "aperture/aperture.h"
#include "model/records.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace walk_doubles {
// One panel serves the tests and the doubles alike. Image and instance pointers handed to the
// walks point into its vectors, so those must not be resized during a walk.
Panel g;
std::vector<Replay> replays;

// Mirrors about the centre, turns about it, then adds the offset. With 90 degrees about (500,
// -300), the point (1000, 2000) lies at (500, 2300) from the centre, turns to (-2300, 500) and
// ends at (-1800, 200). The same call with -90 brings it back to (1000, 2000).
void transform_item(Item* item, const EditTransform& t)
{
    const double a = t.angle * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    ListHead* list = itm_vertices(item);
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        double x = v->x - t.cx, y = v->y - t.cy;
        if (t.mirror == 1)
            y = -y;
        else if (t.mirror == 2)
            x = -x;
        // Rounding is needed because the cosine of a quarter turn is not exactly zero in floating
        // point; cutting off the fraction could lose a unit, and undo would miss the starting
        // point.
        v->x = std::int32_t(std::lround(t.cx + x * c - y * s)) + t.dx;
        v->y = std::int32_t(std::lround(t.cy + x * s + y * c)) + t.dy;
    }
}
}  // namespace walk_doubles

using walk_doubles::g;

ListHead* pnl_items(PanelModel*) { return &g.items; }
ListHead* pnl_pads(PanelModel*) { return &g.pads; }
// A panel without images answers null instead of an empty list. With images, the head itself is
// not filled in; the images are reached through pnl_first_image and pnl_image_next.
ListHead* pnl_image_list(PanelModel*) { return g.images.empty() ? nullptr : &g.image_head; }
StepImage* pnl_first_image(PanelModel*) { return g.images.empty() ? nullptr : &g.images[0]; }
// The position is worked out from the address, so the image must be an element of g.images.
StepImage* pnl_image_next(StepImage* image)
{
    std::size_t i = std::size_t(image - g.images.data()) + 1;
    return i < g.images.size() ? &g.images[i] : nullptr;
}
// The images are shifted but not turned, in agreement with the angle 0 reported by
// pnl_image_angle.
int pnl_image_apply(StepImage* image, DbPoint* p)
{
    p->x += image->dx;
    p->y += image->dy;
    return 1;
}
DbPoint pnl_image_offset(StepImage* image) { return DbPoint{image->dx, image->dy}; }
double pnl_image_angle(StepImage*) { return 0; }
DbPoint pnl_design_origin(PanelModel*) { return g.origin; }
// The panel has no symbols as such here, so these doubles answer empty; placed symbols are tested
// through the instances below.
void* pnl_first_symbol(PanelModel*) { return nullptr; }
void* pnl_symbol_next(void*) { return nullptr; }
int pnl_symbol_on_layer(void*, LayerRec*) { return 0; }
ListHead* pnl_symbol_items(PanelModel*, void*) { return nullptr; }
ListHead* pnl_symbol_items_b(void*) { return nullptr; }
SymInst* pnl_first_symbol_inst(PanelModel*) { return g.instances.empty() ? nullptr : &g.instances[0]; }
SymInst* sym_inst_next(SymInst* inst)
{
    std::size_t i = std::size_t(inst - g.instances.data()) + 1;
    return i < g.instances.size() ? &g.instances[i] : nullptr;
}
ListHead* sym_inst_items(SymInst* inst) { return &inst->items; }
ListHead* sym_inst_pads(SymInst* inst) { return &inst->pads; }
// The instance stands in as its own NC entry, which is why sym_nc_entry_paths can cast the handle
// straight back.
void* sym_inst_nc_entry(SymInst* inst, LayerRec* layer) { return inst->nc_layer == layer ? inst : nullptr; }
ListHead* sym_nc_entry_paths(void* entry) { return entry ? &static_cast<SymInst*>(entry)->nc_paths : nullptr; }
int sym_inst_transform(SymInst* inst, EditTransform* out)
{
    *out = EditTransform{inst->dx, inst->dy, 0, 0, 0, 0};
    return 1;
}
// Must shift by the same amounts as sym_inst_transform reports, or points and copied paths of one
// instance would drift apart.
int sym_inst_map_point(SymInst* inst, DbPoint* p)
{
    p->x += inst->dx;
    p->y += inst->dy;
    return 1;
}
double tstyle_angle(TextStyle*) { return 0; }
int tstyle_mirror(TextStyle*) { return 0; }
int tstyle_fitted(TextStyle*) { return 0; }

namespace {

// A null path starts at the head of the list; otherwise the search goes on behind the path and the
// list is not read. A negative panel value switches the filter off. On the test board, asking for
// 0 skips the panel path and gives the board path, then the milled one, then null.
NcPath* wd_next_where(ListHead* list, NcPath* path, int panel)
{
    auto* p = path ? path->next : (list ? static_cast<NcPath*>(list->first) : nullptr);
    while (p && panel >= 0 && p->panel != panel)
        p = p->next;
    return p;
}

}  // namespace

NcPath* nc_path_next_panel(ListHead* list, NcPath* path) { return wd_next_where(list, path, 1); }
NcPath* nc_path_next_pcb(ListHead* list, NcPath* path) { return wd_next_where(list, path, 0); }
NcPath* nc_path_next(ListHead* list, NcPath* path) { return wd_next_where(list, path, -1); }
int nc_path_kind(NcPath* path) { return path ? path->kind : 0; }
int nc_path_tool(NcPath* path) { return path ? path->tool : 0; }
NcLoc* nc_path_first_loc(NcPath* path) { return path && !path->locs.empty() ? &path->locs[0] : nullptr; }
// The end is known from the flag alone, with no check against the vector's size, so the final
// location of a path must carry it.
NcLoc* nc_loc_next(NcLoc* loc) { return loc->last ? nullptr : loc + 1; }
std::int64_t nc_loc_xy(NcLoc* loc) { return xy_pack(loc->x, loc->y); }
// Makes sizes that can be told from the tool number: tool 2 gives 2000.
std::int32_t nc_layer_tool_size(LayerRec*, int tool) { return tool * 1000; }
int nc_path_delete(AppState*, LayerRec*, ListHead*, NcPath** path)
{
    ++g.temp_deleted;
    // Fits only the copies that nced_path_edit makes with new. The board's static paths must not
    // come here.
    delete *path;
    *path = nullptr;
    return 1;
}

// Op 3 is the one operation handled. It returns a shifted copy under the session's transform as it
// stands at the call, so the walk has to set that transform beforehand.
NcPath* nced_path_edit(AppState* app, LayerRec*, NcPath* path, int op)
{
    if (op != 3)
        return nullptr;
    const EditTransform& t = app->session->edit_transform;
    g.seen_transforms.push_back(t);
    auto* copy = new NcPath(*path);
    // The copied link would still lead into the layer's list; clearing it makes the copy stand
    // alone.
    copy->next = nullptr;
    for (NcLoc& l : copy->locs) {
        // angle 0 and no mirror in these tests: the offset alone
        l.x += t.dx;
        l.y += t.dy;
    }
    return copy;
}

int nc_loc_kind(NcLoc* loc) { return loc->kind; }
NcLoc* nc_loc_next_real(NcLoc* loc) { return loc->last ? nullptr : loc + 1; }
// An arc ends where the following location begins, so a location of kind 2 or 6 must not be the
// last of its path.
int nc_arc_points(NcLoc* loc, DbPoint* start, DbPoint* end, DbPoint* centre)
{
    if (loc->kind != 2 && loc->kind != 6)
        return 0;
    *start = DbPoint{loc->x, loc->y};
    *end = DbPoint{loc[1].x, loc[1].y};
    *centre = DbPoint{loc->cx, loc->cy};
    return 1;
}

namespace {

// The tests pass a Tool under the Aperture type, so the functions below may be given nothing but
// such a Tool or null.
walk_doubles::Tool* wd_tool(Aperture* a) { return reinterpret_cast<walk_doubles::Tool*>(a); }

}  // namespace

int apt_is_polygonal(Aperture* a) { return a ? wd_tool(a)->polygonal : 0; }
std::int32_t apt_size_x(Aperture* a) { return a ? wd_tool(a)->w : 0; }
// A round tool has one size, so its width also answers for its height.
std::int32_t apt_size_y(Aperture* a) { return a ? (wd_tool(a)->polygonal ? wd_tool(a)->h : wd_tool(a)->w) : 0; }
ListHead* apt_outline_items(Aperture* a) { return a ? wd_tool(a)->outline : nullptr; }
// round flashes only in these tests: the distance to the centre less the radius
std::int32_t apt_distance_to_point(std::int32_t px, std::int32_t py, Aperture* a, std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest)
{
    // With no aperture a fixed distance is returned and closest is left unwritten.
    if (!a)
        return 715000000;
    return geo_point_toward(px, py, fx, fy, wd_tool(a)->w / 2, closest);
}

// Runs a journalled operation again on an Item, under the session's edit
// transform as undo and redo leave it.
int edit_engine_replay(AppState* app, int operation, int kind, void*, void* record)
{
    // Logged before the kind is checked, so replays also holds operations that are then turned
    // down with 0. The transform is stored by value, because the session's own is put back after
    // the replay.
    walk_doubles::replays.push_back({operation, app->session->edit_transform});
    if (kind != kUndoItem || !record)
        return 0;
    walk_doubles::transform_item(static_cast<Item*>(record), app->session->edit_transform);
    return 1;
}
