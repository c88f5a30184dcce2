// The Add commands for drawn geometry: polylines, rectangles, circles by
// centre or through three points, and arcs by centre and angles, through
// three points or tangent from a point. Each builds line, circle or arc
// Items in the current editor's list from the points in the CommandState;
// with SECTORIZE on, circles and arcs become line Items of short segments.
#include "edit/add/add_common.h"

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

#include <cstdlib>

namespace {

constexpr int kShapeModeNormal = 0;

// the attributes Add Line started with (or last resumed with)
AddAttrs g_shape_line_saved{};

// The attributes the aperture checks look at: the layer-type form's in the
// Symbol editor.
DrawAttr shape_check_attr(AppState* app)
{
    if (app->current_editor == kEditorSymbol && app->attr_ex) {
        const DrawAttrEx* e = app->attr_ex;
        return DrawAttr{e->layer, e->dcode, e->flags, e->width};
    }
    return *app->attr;
}

// The attributes segments of a polyline in progress are drawn with.
DrawAttr shape_draw_attr(AppState* app, const AddAttrs* a)
{
    if (app->current_editor == kEditorSymbol)
        return DrawAttr{a->ex.layer, a->ex.dcode, a->ex.flags, a->ex.width};
    return a->attr;
}

// The current attributes for a new item; in the Cap editor rectangles and
// circles take width 0, lines and arcs the toolbar width.
AddAttrs shape_attrs(AppState* app, bool zero_cap_width)
{
    AddAttrs a = add_attrs_current(app);
    if (zero_cap_width && app->current_editor == kEditorCap)
        a.attr.width = 0;
    return a;
}

// The aperture check of a family: round and strict for circles and arcs,
// regular and lenient for lines and rectangles. 0 when the command ended.
bool shape_check(AppState* app, int kind)
{
    const DrawAttr a = shape_check_attr(app);
    if (kind == kAddKindCircle || kind == kAddKindArc)
        return add_check_round_aperture(app, &a, kind, 1, 0) != 0;
    return add_check_regular_aperture(app, &a, kind, 0, 0) != 0;
}

// Event 0 of every family.
void shape_start(AppState* app, int kind)
{
    CommandState* c = app->command;
    c->sub_state = 0;
    c->done = 0;
    if (!shape_check(app, kind)) {
        add_end_command(app);
        return;
    }
    app->session->flash_preview = 1;
    add_toolbar_for_command(app);
    add_start_layer_check(app);
    add_feedback_none(app);
}

void shape_suspend(AppState* app)
{
    add_feedback_none(app);
    app->session->flash_preview = 0;
    cmd_step_undo_off(app);
}

// Event 6: 0 when the strict check ended the command.
bool shape_resume(AppState* app, int kind)
{
    if (!shape_check(app, kind)) {
        add_end_command(app);
        return false;
    }
    app->session->flash_preview = 1;
    return true;
}

// The item is made; the command is ready for the next one.
void shape_made(AppState* app, Item* item)
{
    add_item_made(app, item);
    add_feedback_none(app);
    app->command->sub_state = 0;
}

bool shape_sectorize(AppState* app)
{
    return app->settings->output.sectorize == 1;
}

// A sectorized arc from s to e about c (a whole circle for equal ends) as a
// line Item; null when sectorizing is off or gives no points.
Item* shape_sector_line(AppState* app, DbPoint s, DbPoint e, DbPoint c, const AddAttrs* a, bool* tried)
{
    *tried = false;
    if (!shape_sectorize(app))
        return nullptr;
    ListHead* points = sel_arc_to_points(s.x, s.y, e.x, e.y, c.x, c.y, app->settings->output.sect_angle, 0, nullptr, 0);
    if (!points)
        return nullptr;
    *tried = true;
    return add_make_line(app, points, a);
}

// A whole circle about c through p: one undo step, the circle (or its
// sectorized line) made, the design modified even for a zero radius.
void shape_make_circle(AppState* app, DbPoint c, std::int32_t r, DbPoint p)
{
    undo_begin_step(app);
    const AddAttrs a = shape_attrs(app, true);
    Item* item = nullptr;
    if (r > 0) {
        bool tried = false;
        item = shape_sector_line(app, p, p, c, &a, &tried);
        if (!tried)
            item = add_make_circle(app, c.x, c.y, r, &a);
    }
    shape_made(app, item);
}

// An arc counter-clockwise from s to e about c: one undo step; nothing for
// a zero radius or an end on the centre.
void shape_make_arc(AppState* app, DbPoint c, std::int32_t r, DbPoint s, DbPoint e)
{
    undo_begin_step(app);
    AddAttrs a = shape_attrs(app, false);
    a.attr.flags &= ~1;
    a.ex.flags &= ~1;
    Item* item = nullptr;
    const bool on_centre = (s.x == c.x && s.y == c.y) || (e.x == c.x && e.y == c.y);
    if (r > 0 && !on_centre) {
        bool tried = false;
        item = shape_sector_line(app, s, e, c, &a, &tried);
        if (!tried)
            item = add_make_arc(app, c.x, c.y, r, s.x, s.y, e.x, e.y, &a);
    }
    shape_made(app, item);
}

DbPoint shape_p1(AppState* app)
{
    return DbPoint{app->command->p1x, app->command->p1y};
}

DbPoint shape_p2(AppState* app)
{
    return DbPoint{app->command->p2x, app->command->p2y};
}

void shape_set_p1(AppState* app, std::int32_t x, std::int32_t y)
{
    app->command->p1x = x;
    app->command->p1y = y;
}

void shape_set_p2(AppState* app, std::int32_t x, std::int32_t y)
{
    app->command->p2x = x;
    app->command->p2y = y;
}

// Event 4 of the two- and three-point families: one point back, or the end.
void shape_step_back(AppState* app, int kind_one)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        add_end_command(app);
        return;
    }
    --c->sub_state;
    if (c->sub_state == 1)
        add_feedback(app, kind_one, c->p1x, c->p1y);
    else
        add_feedback_none(app);
}

// ---- Add Line --------------------------------------------------------------------------------

const char* line_prompt(int sub_state)
{
    return add_prompt_join("LINE", ": Enter", sub_state == 0 ? " first" : " next", " point");
}

void line_close(AppState* app)
{
    add_close_polyline(app, &g_shape_line_saved.attr, &g_shape_line_saved.ex);
}

void line_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        add_first_point(app, x, y, kFeedbackLine, 1);
        cmd_step_undo_on(app);
        return;
    }
    ListHead* work = add_work(app);
    const DbPoint last = work ? vtx_location(vtx_last(work)) : shape_p1(app);
    if (last.x != x || last.y != y) {
        if (!work)
            work = add_work_begin(app, last.x, last.y);
        if (work) {
            vtx_append(work, x, y, 0);
            const DrawAttr d = shape_draw_attr(app, &g_shape_line_saved);
            add_draw_segment(app, &d, last.x, last.y, x, y, kShapeModeNormal);
        }
    }
    shape_set_p1(app, x, y);
    add_feedback(app, kFeedbackLine, x, y);
}

void line_resume(AppState* app)
{
    CommandState* c = app->command;
    if (!shape_resume(app, kAddKindLine))
        return;
    const AddAttrs now = add_attrs_current(app);
    if (add_attrs_differ(&now, &g_shape_line_saved)) {
        if (ListHead* work = add_work(app)) {
            const DbPoint last = vtx_location(vtx_last(work));
            line_close(app);
            shape_set_p1(app, last.x, last.y);
            c->sub_state = 1;
        }
        g_shape_line_saved = now;
    }
    if (c->sub_state == 1) {
        add_feedback(app, kFeedbackLine, c->p1x, c->p1y);
        cmd_step_undo_on(app);
    }
}

// ---- Add Arc, 3 points and tangent -------------------------------------------------------------

// the arc through three points: the first two its ends, the third on it
void arc3_make(AppState* app, DbPoint a, DbPoint b, DbPoint m)
{
    DbPoint c{};
    std::int32_t r = 0;
    geo_circle_3_points(a.x, a.y, b.x, b.y, m.x, m.y, &c, &r);
    if (poly_turn_sign(m.x, m.y, a.x, a.y, b.x, b.y) > 0)
        shape_make_arc(app, c, r, b, a);
    else
        shape_make_arc(app, c, r, a, b);
}

// the tangent arc from a to b, or a straight line on a shared axis
void arctang_make(AppState* app, DbPoint a, DbPoint b)
{
    const std::int64_t dx = std::llabs(std::int64_t(b.x) - a.x), dy = std::llabs(std::int64_t(b.y) - a.y);
    if (dx == 0 && dy == 0) {
        app->command->sub_state = 0;
        add_feedback_none(app);
        return;
    }
    if (dx == 0 || dy == 0) {
        undo_begin_step(app);
        ListHead* v = vtx_list_new();
        Item* item = nullptr;
        if (v) {
            vtx_append(v, a.x, a.y, 0);
            vtx_append(v, b.x, b.y, 0);
            const AddAttrs at = shape_attrs(app, false);
            item = add_make_line(app, v, &at);
        }
        shape_made(app, item);
        return;
    }
    DbPoint c{};
    std::int32_t r = 0;
    geo_circle_tangent_axis(a.x, a.y, b.x, b.y, &c, &r, dx <= dy ? 1 : 0);
    if (poly_turn_sign(b.x, b.y, a.x, a.y, c.x, c.y) > 0)
        shape_make_arc(app, c, r, b, a);
    else
        shape_make_arc(app, c, r, a, b);
}

// ---- the two- and three-point families ----------------------------------------------------------

// A family whose item takes two points: its check kind, the rubber band
// after the first point, what the second point makes and the prompt.
struct ShapeTwo {
    int kind;
    int feedback;
    void (*make)(AppState* app, DbPoint first, DbPoint second);
    const char* (*prompt)(int sub_state);
};

// A family whose item takes three points: the rubber bands after the first
// and the second.
struct ShapeThree {
    int kind;
    int feedback_one, feedback_two;
    void (*make)(AppState* app, DbPoint first, DbPoint second, DbPoint third);
    const char* (*prompt)(int sub_state);
};

void rect_make(AppState* app, DbPoint a, DbPoint b)
{
    undo_begin_step(app);
    const AddAttrs at = shape_attrs(app, true);
    Item* item = nullptr;
    if (app->current_editor == kEditorCap) {
        int index = 0;
        if (ListHead* items = add_items(app, &index))
            item = itm_add_rect_line(app, items, a.x, a.y, b.x, b.y, &at.attr, nullptr, index);
    } else if (ListHead* v = vtx_list_new()) {
        vtx_append(v, a.x, a.y, 0);
        vtx_append(v, b.x, a.y, 0);
        vtx_append(v, b.x, b.y, 0);
        vtx_append(v, a.x, b.y, 0);
        vtx_append(v, a.x, a.y, 0);
        item = add_make_line(app, v, &at);
    }
    shape_made(app, item);
}

void circle_make(AppState* app, DbPoint centre, DbPoint p)
{
    shape_make_circle(app, centre, geo_distance(centre.x, centre.y, p.x, p.y), p);
}

void circle3_make(AppState* app, DbPoint a, DbPoint b, DbPoint p)
{
    DbPoint centre{};
    std::int32_t r = 0;
    geo_circle_3_points(a.x, a.y, b.x, b.y, p.x, p.y, &centre, &r);
    shape_make_circle(app, centre, r, p);
}

// the arc from the start about the centre, ending on the ray toward p
void arc_make(AppState* app, DbPoint centre, DbPoint start, DbPoint p)
{
    const std::int32_t r = geo_distance(centre.x, centre.y, start.x, start.y);
    DbPoint end = centre;
    if (p.x != centre.x || p.y != centre.y)
        geo_point_toward(p.x, p.y, centre.x, centre.y, r, &end);
    shape_make_arc(app, centre, r, start, end);
}

const char* rect_prompt(int sub)
{
    return add_prompt_join("RECT", ": Enter", sub == 0 ? " first" : " second", " corner");
}

const char* circle_prompt(int sub)
{
    return sub == 0 ? add_prompt_join("CIRCLE", ": Enter", " center", " point")
                    : add_prompt_join("CIRCLE", ": Enter", " point", " on circle");
}

const char* circle3_prompt(int sub)
{
    return add_prompt_join5("CIRCLE", "-3Pts", ": Enter", sub == 0 ? " first" : sub == 1 ? " second" : " third",
                            " point");
}

const char* arc_prompt(int sub)
{
    return sub == 0   ? add_prompt_join("ARC", ": Enter", " center", " point")
           : sub == 1 ? add_prompt_join("ARC", ": Enter", " starting", " angle")
                      : add_prompt_join("ARC", ": Enter", " ending", " angle");
}

const char* arc3_prompt(int sub)
{
    return add_prompt_join5("ARC", "-3Pts", ": Enter", sub == 0 ? " first" : sub == 1 ? " second" : " third",
                            " point");
}

const char* arctang_prompt(int sub)
{
    return add_prompt_join5("ARC", "-Tang", ": Enter", sub == 0 ? " tangent" : " second", " point");
}

const ShapeTwo kShapesCmdRect{kAddKindRect, kFeedbackRect, rect_make, rect_prompt};
const ShapeTwo kShapesCmdCircle{kAddKindCircle, kFeedbackCircle, circle_make, circle_prompt};
const ShapeTwo kShapesCmdArcTang{kAddKindArc, kFeedbackTangent, arctang_make, arctang_prompt};
const ShapeThree kShapesCmdCircle3{kAddKindCircle, kFeedbackCircle1, kFeedbackCircle2, circle3_make, circle3_prompt};
const ShapeThree kShapesCmdArc{kAddKindArc, kFeedbackArcCentre, kFeedbackArcStart, arc_make, arc_prompt};
const ShapeThree kShapesCmdArc3{kAddKindArc, kFeedbackArc1, kFeedbackArc2, arc3_make, arc3_prompt};

// The common events of both families; 1 when the event was one of them.
bool shape_common_event(AppState* app, int kind, int feedback_one, int event)
{
    switch (event) {
    case kEventStart: shape_start(app, kind); return true;
    case kEventEnd: add_end_command(app); return true;
    case kEventBack: shape_step_back(app, feedback_one); return true;
    case kEventSuspend: shape_suspend(app); return true;
    default: return false;
    }
}

int shape_two_points(AppState* app, int x, int y, int event, const ShapeTwo& t)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            if (shape_common_event(app, t.kind, t.feedback, event))
                return;
            if (event == kEventPoint && add_point_allowed(app)) {
                if (c->sub_state == 0) {
                    add_first_point(app, x, y, t.feedback, 1);
                } else {
                    t.make(app, shape_p1(app), DbPoint{x, y});
                }
            } else if (event == kEventResume && shape_resume(app, t.kind) && c->sub_state == 1) {
                add_feedback(app, t.feedback, c->p1x, c->p1y);
            }
        },
        [&](int sub) { add_show_prompt(app, t.prompt(sub)); });
}

int shape_three_points(AppState* app, int x, int y, int event, const ShapeThree& t)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            if (shape_common_event(app, t.kind, t.feedback_one, event))
                return;
            if (event == kEventPoint && add_point_allowed(app)) {
                if (c->sub_state == 0) {
                    add_first_point(app, x, y, t.feedback_one, 1);
                } else if (c->sub_state == 1) {
                    shape_set_p2(app, x, y);
                    add_feedback(app, t.feedback_two, c->p1x, c->p1y, x, y);
                    c->sub_state = 2;
                } else {
                    t.make(app, shape_p1(app), shape_p2(app), DbPoint{x, y});
                }
            } else if (event == kEventResume && shape_resume(app, t.kind)) {
                if (c->sub_state == 1)
                    add_feedback(app, t.feedback_one, c->p1x, c->p1y);
                else if (c->sub_state == 2)
                    add_feedback(app, t.feedback_two, c->p1x, c->p1y, c->p2x, c->p2y);
            }
        },
        [&](int sub) { add_show_prompt(app, t.prompt(sub)); });
}

}  // namespace

// ---- handlers -------------------------------------------------------------------------------------

int add_line_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                g_shape_line_saved = add_attrs_current(app);
                shape_start(app, kAddKindLine);
                break;
            case kEventPoint:
                if (add_point_allowed(app))
                    line_point(app, x, y);
                break;
            case kEventEnd:
                line_close(app);
                cmd_step_undo_off(app);
                add_end_command(app);
                break;
            case kEventBack:
                if (c->sub_state == 1) {
                    line_close(app);
                    add_feedback_none(app);
                    cmd_step_undo_off(app);
                    c->sub_state = 0;
                } else {
                    add_end_command(app);
                }
                break;
            case kEventSuspend: shape_suspend(app); break;
            case kEventResume: line_resume(app); break;
            case kEventUndoStep: {
                const DrawAttr d = shape_draw_attr(app, &g_shape_line_saved);
                add_take_back_point(app, &d, 0);
                break;
            }
            default: break;
            }
        },
        [&](int sub) { add_show_prompt(app, line_prompt(sub)); });
}


int add_rect_cmd(AppState* app, int x, int y, int event) { return shape_two_points(app, x, y, event, kShapesCmdRect); }
int add_circle_cmd(AppState* app, int x, int y, int event) { return shape_two_points(app, x, y, event, kShapesCmdCircle); }
int add_arctang_cmd(AppState* app, int x, int y, int event)
{
    return shape_two_points(app, x, y, event, kShapesCmdArcTang);
}
int add_circle3_cmd(AppState* app, int x, int y, int event)
{
    return shape_three_points(app, x, y, event, kShapesCmdCircle3);
}
int add_arc_cmd(AppState* app, int x, int y, int event) { return shape_three_points(app, x, y, event, kShapesCmdArc); }
int add_arc3_cmd(AppState* app, int x, int y, int event) { return shape_three_points(app, x, y, event, kShapesCmdArc3); }
