// The NC editor's view toggles and the vertex and segment edits of mill
// paths that delete: NC Delete Vertex (1252) and NC Delete Segment (1255),
// with the list edits they share with the other vertex commands. Each
// change is one undo step; the compensated view is off while they run.
#include "nced/nced.h"

#include "display/draw/mode_draw.h"
#include "plat/msgbox.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kVeDrawNormal = 0, kVeDrawErase = 6;
constexpr int kVeRefPath = 45, kVeRefVertex = 46;
constexpr int kVeMissesForMessage = 3;
constexpr std::int32_t kVeNothing = 715000000;

bool ve_is_arc(const NcLoc* l) { return l && (l->kind == 2 || l->kind == 6); }
bool ve_is_real(const NcLoc* l) { return l && l->kind != 3 && l->kind != 8; }

// A replacement of a location at its place (arc data copied for arc kinds).
NcLoc* ve_insert_like(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y,
                      const NcLoc* arc_of)
{
    if ((kind == 2 || kind == 6) && arc_of && nc_arc_data(const_cast<NcLoc*>(arc_of))) {
        NcArcData* a = nc_arc_data(const_cast<NcLoc*>(arc_of));
        return nc_loc_insert_arc(app, list, after, kind, x, y, a->cx, a->cy, a->radius, a->direction, 0);
    }
    if (kind == 2 || kind == 6)
        kind = kind == 6 ? 5 : 0;
    return nc_loc_insert_after(app, list, after, kind, x, y);
}

}  // namespace

// ---- view toggles -------------------------------------------------------------------

int nc_compensation_data_flag() { return 1; }

int nced_view_compensation_toggle(AppState* app)
{
    const int on = app_nc_compensation(app) ? 0 : 1;
    app_nc_compensation_set(app, on);
    if (NcEditorState* nc = nc_add_settings(app))
        nc->hide_compensation = on ? 0 : 1;
    if (on)
        ui_menu_check(app, 1216);
    else
        ui_menu_uncheck(app, 1216);
    ui_redraw_view(app);
    return 1;
}

int nced_view_direction_toggle(AppState* app)
{
    app_nc_annotate_mill_set(app, app_nc_annotate_mill(app) ? 0 : 1);
    ui_redraw_view(app);
    return 1;
}

int nc_toggle_compensation_view(AppState* app) { return nced_view_compensation_toggle(app); }
int cmd_nc_view_path_direction(AppState* app) { return nced_view_direction_toggle(app); }

// ---- list edits -------------------------------------------------------------------------

int nced_segment_count(ListHead* list)
{
    auto* l = static_cast<NcLoc*>(list ? list->first : nullptr);
    if (l && !ve_is_real(l))
        l = nc_loc_next_real(l);
    int n = 0;
    for (NcLoc* next = l ? nc_loc_next_real(l) : nullptr; next; next = nc_loc_next_real(next))
        ++n;
    return n;
}

std::int32_t nced_nearest_segment(AppState* app, std::int32_t x, std::int32_t y, NcPath* path, NcLoc** start,
                                  DbPoint* nearest)
{
    (void)app;
    std::int32_t best = kVeNothing;
    *start = nullptr;
    ListHead* list = path && path->kind == 1 ? nc_mill_drawn_locs(path) : nullptr;
    auto* a = static_cast<NcLoc*>(list ? list->first : nullptr);
    if (a && !ve_is_real(a))
        a = nc_loc_next_real(a);
    for (; a; a = nc_loc_next_real(a)) {
        NcLoc* b = nc_loc_next_real(a);
        if (!b)
            break;
        DbPoint p{};
        std::int32_t d = kVeNothing;
        ArcGeom arc{};
        if (ve_is_arc(a) && nc_step_arc(a, b, &arc)) {
            d = geo_point_arc_distance(x, y, &arc, &p);
            if (d < 0)
                d = -d;
        } else {
            d = geo_point_segment_distance(x, y, a->x, a->y, b->x, b->y, 1, &p);
        }
        if (d < best) {
            best = d;
            *start = a;
            if (nearest)
                *nearest = p;
        }
    }
    return best;
}

int nced_delete_first_segment(AppState* app, LayerRec* layer, ListHead* list)
{
    auto* first = static_cast<NcLoc*>(list->first);
    NcLoc* n = first ? nc_loc_next_real(first) : nullptr;
    if (!n)
        return 0;
    while (list->first != n) {
        auto* gone = static_cast<NcLoc*>(list->first);
        nc_loc_delete(app, layer, list, &gone);
    }
    NcLoc* made = ve_insert_like(app, list, nullptr, ve_is_arc(n) ? 6 : 5, n->x, n->y, n);
    if (!made)
        return 0;
    nc_loc_delete(app, layer, list, &n);
    for (NcLoc* l = made->next; l && l->x == made->x && l->y == made->y;) {
        NcLoc* next = l->next;
        if (l->kind == 3)
            nc_loc_delete(app, layer, list, &l);
        l = next;
    }
    return 1;
}

int nced_delete_last_segment(AppState* app, LayerRec* layer, ListHead* list)
{
    auto* last = static_cast<NcLoc*>(list->last);
    NcLoc* r = last ? nc_loc_prev_real(last) : nullptr;
    if (!r)
        return 0;
    while (list->last != r) {
        auto* gone = static_cast<NcLoc*>(list->last);
        nc_loc_delete(app, layer, list, &gone);
    }
    const DbPoint at{r->x, r->y};
    nc_loc_delete(app, layer, list, &r);
    return nc_loc_append_extract(app, list, at.x, at.y) != nullptr;
}

int nced_delete_middle_vertex(AppState* app, LayerRec* layer, ListHead* list, NcLoc* v)
{
    NcLoc* a = nc_loc_prev_real(v);
    NcLoc* b = nc_loc_next_real(v);
    if (!a || !b)
        return 0;
    while (a->next != b) {
        NcLoc* gone = a->next;
        nc_loc_delete(app, layer, list, &gone);
    }
    if (ve_is_arc(a)) {
        // the new segment A-B is straight; a plunge keeps being a plunge
        NcLoc* before = a->prev;
        const DbPoint at{a->x, a->y};
        const bool first = a->kind == 6;
        nc_loc_delete(app, layer, list, &a);
        if (first)
            nc_loc_insert_after(app, list, nullptr, 5, at.x, at.y);
        else if (!before || before->x != at.x || before->y != at.y)
            nc_loc_insert_after(app, list, before, 0, at.x, at.y);
    }
    return 1;
}

int nced_delete_segment(AppState* app, LayerRec* layer, NcPath* path, NcLoc* s)
{
    ListHead* list = nc_mill_drawn_locs(path);
    NcLoc* e = s ? nc_loc_next_real(s) : nullptr;
    if (!list || !e)
        return 0;
    if (s == list->first)
        return nced_delete_first_segment(app, layer, list);
    if (e == list->last)
        return nced_delete_last_segment(app, layer, list);
    NcPath* c = nc_path_copy(app, path, 0, 0, 0, 0, 0, 0, 0);
    if (!c)
        return 0;
    nc_path_insert_sorted(app, lyr_nc_paths(layer), c);
    const DbPoint sp{s->x, s->y};
    while (list->last != e) {
        auto* gone = static_cast<NcLoc*>(list->last);
        nc_loc_delete(app, layer, list, &gone);
    }
    nced_delete_last_segment(app, layer, list);
    ListHead* cl = nc_mill_drawn_locs(c);
    while (cl->first && (static_cast<NcLoc*>(cl->first)->x != sp.x || static_cast<NcLoc*>(cl->first)->y != sp.y)) {
        auto* gone = static_cast<NcLoc*>(cl->first);
        nc_loc_delete(app, layer, cl, &gone);
    }
    nced_delete_first_segment(app, layer, cl);
    nc_path_expand(app, layer, c);
    draw_nc_path(app, layer, c, kVeDrawNormal);
    return 1;
}

// ---- the frame the path edit commands share ------------------------------------------

namespace {
NcedEditFrame g_nced_edit_frame;
}  // namespace

int nced_edit_frame_begin(AppState* app, NcedEditFrame* frame, FilterAcceptFn accept, int kinds)
{
    *frame = NcedEditFrame{};
    app->command->done = 0;
    frame->filter = edit_filter_new(app);
    if (!frame->filter)
        return 0;
    edit_filter_set_all_kinds(app, frame->filter, 0);
    if (kinds & 1)
        edit_filter_set_nc_paths(app, frame->filter, 1);
    if (kinds & 2)
        edit_filter_set_nc_locations(app, frame->filter, 1);
    edit_filter_nc_layers_only(app, frame->filter);
    if (accept)
        edit_filter_set_accept(frame->filter, accept, nullptr, 1);
    nc_comp_suppress(app, nullptr);
    frame->saved_snap = app_snap_object_value(app);
    app_snap_object_set(app, 1);
    frame->active = 1;
    return 1;
}

void nced_edit_frame_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, 0.5833);
    ui_toolbar_add(app, 1128);
    ui_toolbar_arrange(app);
}

void nced_edit_frame_end(AppState* app, NcedEditFrame* frame)
{
    app->command->done = 1;
    if (frame->filter)
        edit_filter_free(app, frame->filter);
    if (frame->active) {
        app_snap_object_set(app, frame->saved_snap);
        nc_comp_restore(app);
    }
    *frame = NcedEditFrame{};
}

void nced_edit_frame_miss(AppState* app, NcedEditFrame* frame, const char* text, const char* title)
{
    if (++frame->misses < kVeMissesForMessage)
        return;
    frame->misses = 0;
    if (!app->command->macro_running)
        ui_message_box_style(app, text, title, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

ItemRef* nced_edit_frame_pick(AppState* app, NcedEditFrame* frame, std::int32_t x, std::int32_t y)
{
    edit_filter_range_reset(frame->filter);
    return pick_item_near(app, x, y, app_snap_distance(app), frame->filter);
}

void nced_edit_frame_changed(AppState* app, NcedEditFrame* frame)
{
    app_mark_modified(app);
    if (frame && frame->filter)
        edit_filter_range_reset(frame->filter);
    edit_filter_range_reset(edit_filter_current(app));
}

namespace {

// real vertices of mill paths only
int ve_accept_vertex(AppState*, ItemRef* ref, void*)
{
    auto* path = static_cast<NcPath*>(ref->w2);
    auto* loc = static_cast<NcLoc*>(ref->w3);
    return ref->kind == kVeRefVertex && path && path->kind == 1 && ve_is_real(loc);
}

int ve_accept_path(AppState*, ItemRef* ref, void*)
{
    auto* path = static_cast<NcPath*>(ref->w2);
    return (ref->kind == kVeRefPath || ref->kind == kVeRefVertex) && path && path->kind == 1;
}

// One undo step around an edit of the path.
template <class Edit>
void ve_change(AppState* app, LayerRec* layer, NcPath* path, Edit edit)
{
    undo_begin_step(app);
    draw_nc_path(app, layer, path, kVeDrawErase);
    const int done = edit();
    nc_path_expand(app, layer, path);
    draw_nc_path(app, layer, path, kVeDrawNormal);
    if (done)
        nced_edit_frame_changed(app, &g_nced_edit_frame);
}

int ve_common_events(AppState* app, int event)
{
    switch (event) {
    case 3:
    case 4:
        nced_edit_frame_end(app, &g_nced_edit_frame);
        return 1;
    case 6:
        if (g_nced_edit_frame.filter)
            edit_filter_nc_layers_only(app, g_nced_edit_frame.filter);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int nced_delete_vertex_cmd(AppState* app, int x, int y, int event)
{
    static const char* const title = "NC Delete Vertex";
    if (event == 0) {
        if (!nced_edit_frame_begin(app, &g_nced_edit_frame, ve_accept_vertex, 2)) {
            nced_edit_frame_end(app, &g_nced_edit_frame);
            return 1;
        }
        nced_edit_frame_toolbar(app);
    } else if (!g_nced_edit_frame.active || ve_common_events(app, event)) {
        return 1;
    } else if (event == 1) {
        ItemRef* ref = nced_edit_frame_pick(app, &g_nced_edit_frame, x, y);
        if (!ref) {
            nced_edit_frame_miss(app, &g_nced_edit_frame,
                                 "Cannot find deletable vertex within the snap box,\nnote that vertices created by "
                                 "mill tabs are not deletable!\n\nCheck filter and ensure layer is on and object snap "
                                 "is set.",
                                 title);
        } else {
            g_nced_edit_frame.misses = 0;
            auto* layer = static_cast<LayerRec*>(ref->w1);
            auto* path = static_cast<NcPath*>(ref->w2);
            auto* v = static_cast<NcLoc*>(ref->w3);
            ref_release(ref);
            ListHead* list = nc_mill_drawn_locs(path);
            if (nced_segment_count(list) < 2) {
                if (!app->command->macro_running)
                    ui_message_box(app,
                                   "No vertices can be deleted from this path because the result would be a single "
                                   "point!",
                                   title);
            } else {
                ve_change(app, layer, path, [&] {
                    if (v == list->first)
                        return nced_delete_first_segment(app, layer, list);
                    if (v == list->last)
                        return nced_delete_last_segment(app, layer, list);
                    return nced_delete_middle_vertex(app, layer, list, v);
                });
            }
        }
    }
    ui_status_message(app, "NC Delete Vertex - Select vertex to delete...");
    return 1;
}

int nced_delete_segment_cmd(AppState* app, int x, int y, int event)
{
    static const char* const title = "NC Delete Segment";
    if (event == 0) {
        if (!nced_edit_frame_begin(app, &g_nced_edit_frame, ve_accept_path, 3)) {
            nced_edit_frame_end(app, &g_nced_edit_frame);
            return 1;
        }
        nced_edit_frame_toolbar(app);
    } else if (!g_nced_edit_frame.active || ve_common_events(app, event)) {
        return 1;
    } else if (event == 1) {
        ItemRef* ref = nced_edit_frame_pick(app, &g_nced_edit_frame, x, y);
        if (!ref) {
            nced_edit_frame_miss(
                app, &g_nced_edit_frame,
                "Cannot find deletable segment, check filter and ensure layer is on and object snap is set.", title);
        } else {
            g_nced_edit_frame.misses = 0;
            auto* layer = static_cast<LayerRec*>(ref->w1);
            auto* path = static_cast<NcPath*>(ref->w2);
            ref_release(ref);
            NcLoc* s = nullptr;
            nced_nearest_segment(app, x, y, path, &s, nullptr);
            if (nced_segment_count(nc_mill_drawn_locs(path)) <= 1 || !s) {
                if (!app->command->macro_running)
                    ui_message_box(app, "Cannot delete last segment of a mill path!\nUse Edit->Delete to delete a path.",
                                   title);
            } else {
                ve_change(app, layer, path, [&] { return nced_delete_segment(app, layer, path, s); });
            }
        }
    }
    ui_status_message(app, "NC Delete Segment - Select segment to delete...");
    return 1;
}

int cmd_nc_edit_delete_millvtx(AppState* app, int x, int y, int event)
{
    return nced_delete_vertex_cmd(app, x, y, event);
}
int cmd_nc_edit_delete_millseg(AppState* app, int x, int y, int event)
{
    return nced_delete_segment_cmd(app, x, y, event);
}
