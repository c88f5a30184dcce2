// Copying everything on one layer onto another with scaled and moved
// positions: Scale Layer (its dialog and "edit_scale@"), and the plain and
// stroked layer copies other commands make. Copies are not undoable: the
// journal is suspended and cleared around them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Mapped coordinates must stay well inside 32 bits (the database area).
constexpr double kLsLimit = 715000000.0;
// Degrees per chord, used when the setting holds a step below 1.
constexpr double kLsDefaultStep = 10.0;
// Reasons that ls_run hands back with a 0 result; ls_refused turns each into its message.
constexpr int kLsSameLayer = 1, kLsOutside = 2;
// the NC editor's edit operation that applies the session's edit transform in place
constexpr int kLsNcTransformOp = 5;

// The Scale Layer dialog's percentages, kept for the program run.
float g_ls_x_percent = 100.0f;
float g_ls_y_percent = 100.0f;

// The state of one copy job, passed by reference through all the steps. The layers and refs are
// borrowed, not owned. sectorized is an output: ls_sectorized sets it and ls_run reads it at the
// end to decide on the notice.
struct LsCopy {
    AppState* app;
    LayerRec* source;
    LayerRec* target;
    double sx, sy;
    std::int32_t ox, oy;
    ListHead* refs;  // a reference per made pad and item, when given
    bool sectorized;
};

// Halves round away from zero, because the cast alone truncates: 2.5 gives 3 and -2.5 gives -3.
std::int32_t ls_round(double v) { return std::int32_t(v >= 0.0 ? v + 0.5 : v - 0.5); }

// Scaling is about the database origin and the offset is added after it, unscaled: x = 1000 with
// sx = 0.5 and ox = 200 gives 700. The result must fit 32 bits, which is why ls_run calls ls_fits
// before any point is mapped.
DbPoint ls_map(const LsCopy& c, std::int32_t x, std::int32_t y)
{
    return DbPoint{ls_round(x * c.sx) + c.ox, ls_round(y * c.sy) + c.oy};
}

// The tolerance grows with the factor: around 1.0 a difference up to 0.000002 still counts as
// equal. The outcome decides whether ls_copy_items keeps arcs and circles as such or turns them
// into line strings.
bool ls_equal_scales(double sx, double sy) { return std::fabs(sx - sy) <= (std::fabs(sy) + 1.0) * 0.000001; }

// A step of zero, a negative one or one below a degree is replaced by the default, so the point
// count of a curve stays bounded.
double ls_step(AppState* app)
{
    const double step = app->settings->output.sect_angle;
    return step < 1.0 ? kLsDefaultStep : step;
}

// Whether (x, y) mapped stays inside the database area.
bool ls_inside(const LsCopy& c, std::int32_t x, std::int32_t y)
{
    // The sum is formed in double, so a coordinate that would overflow 32 bits is seen as too
    // large instead of wrapping into the valid range.
    const double mx = std::floor(x * c.sx + 0.5) + c.ox, my = std::floor(y * c.sy + 0.5) + c.oy;
    return std::fabs(mx) <= kLsLimit && std::fabs(my) <= kLsLimit;
}

// Two opposite corners are enough: each axis is only scaled and shifted, so every other point of
// the box lands between them, also when a negative factor swaps the corners.
bool ls_box_inside(const LsCopy& c, const Box& b)
{
    return ls_inside(c, b.minx, b.miny) && ls_inside(c, b.maxx, b.maxy);
}

// Every pad, item and NC location of the source maps inside the area.
bool ls_fits(const LsCopy& c, ListHead* pads)
{
    // This runs before anything is changed, so a single point outside refuses the whole copy and
    // leaves the target untouched.
    for (PadNode* p = pad_first_on_layer(pads, c.source); p; p = pad_next_on_layer(p, c.source))
        if (!ls_inside(c, p->x, p->y))
            return false;
    for (LayerIndexNode* n = itm_index_first(c.source->item_index); n; n = itm_index_next(n))
        if (Item* it = itm_index_item(n); it && !ls_box_inside(c, it->box))
            return false;
    ListHead* paths = c.source->nc_paths;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        for (auto* l = static_cast<NcLoc*>(nc_path_locs(p) ? nc_path_locs(p)->first : nullptr); l; l = l->next)
            if (!ls_inside(c, l->x, l->y))
                return false;
    return true;
}

// Finishes one new item. A null item, from a copy that failed, is passed over, so the rest of the
// layer is still copied.
void ls_note(LsCopy& c, ListHead* list, Item* made)
{
    if (!made)
        return;
    // The new item starts with group and sr at 0, whatever values it was made with.
    made->group = 0;
    made->sr = 0;
    if (c.refs)
        ref_append_new(c.refs, ref_make_item(list, made));
}

// A circle's or arc's points at the sectorization step: a circle from
// (cx - r, cy) (circle_left) or (cx + r, cy) around and back, an arc from
// its start to its end; null for other items.
ListHead* ls_curve_points(AppState* app, Item* it, bool circle_left)
{
    // The step is an angle, so a large and a small curve with the same sweep are cut into the same
    // number of pieces.
    const double step = ls_step(app);
    if (itm_kind(it) == kItemCircle) {
        const ItemCircle& ci = it->u.circle;
        // Start and end are the same point, which stands for the full turn. The side matters only
        // for where the line string begins: scaled copies start on the left, stroked copies on the
        // right.
        const std::int32_t x = circle_left ? ci.cx - ci.r : ci.cx + ci.r;
        return sel_arc_to_points(x, ci.cy, x, ci.cy, ci.cx, ci.cy, step, 0, nullptr, 0);
    }
    if (itm_kind(it) == kItemArc) {
        const ItemArc& a = it->u.arc;
        // The end is worked out from centre, radius and the stored end point instead of being used
        // as stored.
        const DbPoint end = sel_point_toward(a.cx, a.cy, a.r, a.ex, a.ey);
        return sel_arc_to_points(a.sx, a.sy, end.x, end.y, a.cx, a.cy, step, 0, nullptr, 0);
    }
    return nullptr;
}

// An arc or circle under unequal scales: a line string of the sectorized
// curve with every point mapped.
Item* ls_sectorized(LsCopy& c, ListHead* list, Item* it, const DrawAttr& attr)
{
    // The points are made in source coordinates and mapped afterwards. Unequal factors turn a
    // circle into an ellipse, which the mapped points can follow but a circle record with one
    // radius cannot.
    ListHead* points = ls_curve_points(c.app, it, true);
    if (!points)
        return nullptr;
    for (VertexNode* v = vtx_first(points); v; v = vtx_next(v)) {
        const DbPoint p = ls_map(c, v->x, v->y);
        v->x = p.x;
        v->y = p.y;
    }
    // Makes ls_run tell the user that curves have become line strings.
    c.sectorized = true;
    return itm_add_line(c.app, list, points, &attr, nullptr, 1);
}

// A polygon's voids, fill lines and fill pads belong to the target too.
void ls_poly_parts_to_target(Item* poly, LayerRec* target)
{
    // These parts carry layer pointers of their own, so setting the layer of the polygon alone
    // does not move them.
    for (Item* v = itm_first(itm_poly_voids(poly)); v; v = itm_next(v))
        v->layer = target;
    for (Item* f = itm_first(itm_poly_fill_lines(poly)); f; f = itm_next(f))
        f->layer = target;
    ListHead* pads = itm_poly_fill_pads(poly);
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next)
        p->layer = target;
}

// Copies each item registered on the source into the design's common item list. The walk relies on
// source and target being different, which both callers of this function check first.
void ls_copy_items(LsCopy& c)
{
    ListHead* items = dsn_item_list(c.app);
    const bool equal = ls_equal_scales(c.sx, c.sy);
    // the copies are registered on the target only, so the walk never meets them
    for (LayerIndexNode* n = itm_index_first(c.source->item_index); n; n = itm_index_next(n)) {
        Item* it = itm_index_item(n);
        if (!it)
            continue;
        // Aperture, flags and width are handed on as they are; only the layer is replaced.
        const DrawAttr attr{c.target, it->aperture, it->flags, it->width};
        const int kind = itm_kind(it);
        Item* made = nullptr;
        // With equal factors a circle stays a circle, so the normal scaled copy serves and no
        // sectorizing is needed.
        if ((kind == kItemCircle || kind == kItemArc) && !equal)
            made = ls_sectorized(c, items, it, attr);
        else
            made = itm_copy_scaled(c.app, it, items, &attr, c.sx, c.sy, c.ox, c.oy);
        if (made && kind == kItemPoly)
            ls_poly_parts_to_target(made, c.target);
        ls_note(c, items, made);
    }
}

void ls_copy_pads(LsCopy& c, ListHead* pads)
{
    // All layers share one pad list and the copies go into that same list, so its end is noted
    // before the first copy is made. On an empty list the loop does not run.
    PadNode* last = pad_last(pads);
    for (PadNode* p = pad_first_on_layer(pads, c.source); p; p = pad_next_on_layer(p, c.source)) {
        const DbPoint at = ls_map(c, p->x, p->y);
        // Only the position is mapped. The D-code is the source pad's own, so a scale of 2 doubles
        // the spacing of pads but not their size.
        PadNode* made = pad_create(c.app, pads, at.x, at.y, c.target, p->dcode, nullptr, 1);
        if (made) {
            made->sr = 0;
            if (c.refs)
                ref_append_new(c.refs, ref_make_pad(made));
        }
        if (p == last)
            break;  // the copies follow it
    }
}

void ls_copy_nc(LsCopy& c)
{
    // A source without NC paths returns here, before the target's list is asked for.
    ListHead* from = c.source->nc_paths;
    if (!from || !from->first)
        return;
    ListHead* to = lyr_nc_paths(c.target);
    NcPath* last = static_cast<NcPath*>(from->last);
    for (auto* p = static_cast<NcPath*>(from->first); p; p = p->next) {
        // Paths with panel set are left out. Each copy is expanded only after it stands in the
        // target's list.
        if (!p->panel)
            if (NcPath* made = nc_path_copy_scaled_into(c.app, to, p, c.sx, c.sy, c.ox, c.oy))
                nc_path_expand(c.app, c.target, made);
        if (p == last)
            break;  // a copy onto the same list follows it
    }
}

// A placed symbol definition's NC data for the source layer, placed as its
// component is placed, then mapped onto the target.
void ls_copy_symbol_nc(LsCopy& c)
{
    ListHead* to = lyr_nc_paths(c.target);
    if (!to || !c.app->session)
        return;
    // edit is a reference to the session's own transform, which nced_path_edit works from. It is
    // borrowed for each turned path and put back at once, so the editor's transform is unchanged
    // afterwards.
    EditTransform& edit = c.app->session->edit_transform;
    const EditTransform saved = edit;
    for (Component* comp = cmp_first(c.app); comp; comp = cmp_next(comp)) {
        FootprintDef* fp = comp->footprint;
        // Only definitions with shared equal to 1 and with NC data of their own take part.
        if (!fp || fp->shared != 1 || !fp->nc_data)
            continue;
        ListHead* paths = nc_data_entry_paths(nc_data_entry_find(fp->nc_data, c.source));
        // Rotations under a thousandth of a degree count as none; without a mirror either,
        // shifting the path is enough.
        const bool turn = std::fabs(comp->rotation) >= 0.001 || comp->mirror != 0;
        for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p; p = p->next) {
            // A temporary copy moves the anchor onto the component's position: anchor (100, 0) and
            // component (5000, 2000) shift the path by (4900, 2000). The definition itself stays
            // as it is, since other components may use it.
            NcPath* placed = nc_path_copy_at(p, comp->x - fp->anchor_x, comp->y - fp->anchor_y);
            if (!placed)
                continue;
            if (turn) {
                // The turn is about the component's position and comes before the scaling. With
                // unequal factors the reverse order would give a different shape.
                edit = EditTransform{0, 0, comp->x, comp->y, comp->rotation, comp->mirror};
                nced_path_edit(c.app, c.target, placed, kLsNcTransformOp);
                edit = saved;
            }
            if (NcPath* made = nc_path_copy_scaled_into(c.app, to, placed, c.sx, c.sy, c.ox, c.oy))
                nc_path_expand(c.app, c.target, made);
            // The temporary path is freed whether or not the scaled copy was made.
            nc_path_free(c.app, c.target, &placed);
        }
    }
}

// The copy itself; 0 with the reason when refused.
int ls_run(LsCopy& c, int* reason)
{
    ListHead* pads = dsn_pad_list(c.app);
    // Both refusals come before the journal is cleared, so a refused copy costs the user no undo
    // steps.
    if (c.source == c.target) {
        *reason = kLsSameLayer;
        return 0;
    }
    if (!ls_fits(c, pads)) {
        *reason = kLsOutside;
        return 0;
    }
    undo_suspend_and_clear(c.app);
    // Type 21 is NC Data. A target of another type becomes NC Data and takes over the source's
    // tool table before the paths arrive; a target that already is NC Data keeps its own table.
    if (c.source->type == 21 && c.target->type != 21) {
        lyr_put_type(c.target, 21);
        lyr_put_tool_table(c.target, lyr_tool_table(c.source));
    }
    ls_copy_pads(c, pads);
    ls_copy_items(c);
    ls_copy_nc(c);
    ls_copy_symbol_nc(c);
    lyr_change_status(c.target, 0);
    if (c.sectorized)
        ui_message_box_timed_excl(c.app, "Arcs/Circles sectorized to allow different/nx and y scales",
                                  msg_status_text(3), 30);
    app_mark_modified(c.app);
    // Ends the suspension begun above. Any new early return between the two calls must also make
    // this call.
    undo_pop_recording();
    return 1;
}

void ls_refused(AppState* app, int reason)
{
    if (reason == kLsSameLayer)
        ui_message_box(app, "Target Layer cannot be same as Template Layer", "Scale Layer");
    else if (reason == kLsOutside)
        ui_message_box(app, "The scaled data would lie outside the database area; nothing was copied.",
                       "Scale Layer");
}

// Looks up the layer numbers in the current list and runs the copy. An unknown number gives 0
// without a message; other refusals are shown unless quiet is set.
int ls_copy_numbers(AppState* app, int source, int target, double sx, double sy, std::int32_t ox, std::int32_t oy,
                    ListHead* refs, bool quiet)
{
    LayerRec* from = lyr_find(app->current_list, source);
    LayerRec* to = lyr_find(app->current_list, target);
    if (!from || !to)
        return 0;
    LsCopy c{app, from, to, sx, sy, ox, oy, refs, false};
    int reason = 0;
    const int ok = ls_run(c, &reason);
    if (!ok && !quiet)
        ls_refused(app, reason);
    return ok;
}

// ---- the Scale Layer dialog ----

constexpr int kLsTemplateButton = 1000, kLsTemplateText = 1001, kLsTargetButton = 1002, kLsTargetText = 1003,
              kLsXEdit = 1004, kLsYEdit = 1005, kLsOk = 1998, kLsCancel = 1999;
// percent x 1,000,000 must fit the macro's integer arguments
constexpr double kLsMaxPercent = 2147.0;

// Lives on the stack of cmd_edit_layers_scale. The dialog is modal, so the pointer kept in the
// window stays valid as long as the dialog exists.
struct LsDialog {
    AppState* app;
    LayerRec* source;
    LayerRec* target;
};

// A null layer counts as having no data.
bool ls_has_data(AppState* app, LayerRec* layer) { return layer && !lyr_is_unused_in_editor(app, layer); }

void ls_show_layer(HWND dlg, int id, LayerRec* layer)
{
    // Without a layer the field is cleared.
    char text[64] = "";
    if (layer)
        lyr_label(layer, text);
    SetDlgItemText(dlg, id, text);
}

void ls_show_percent(HWND dlg, int id, float value)
{
    // Room for the longest float: sign, 39 digits, point, 6 decimals and the terminator make 48.
    char text[48];
    std::snprintf(text, sizeof text, "%.6lf", double(value));
    SetDlgItemText(dlg, id, text);
}

// Text that does not start with a number leaves the old value, and the field is rewritten from
// what was kept. The value is a float, so a typed 33.3 comes back as 33.299999.
void ls_read_percent(HWND dlg, int id, float* value)
{
    char text[33] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    double v = 0.0;
    if (std::sscanf(text, "%lf", &v) == 1)
        *value = float(v);
    ls_show_percent(dlg, id, *value);
}

// The first empty layer named "Layer_...", else a new one after the highest.
LayerRec* ls_default_target(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (std::strncmp(l->name, "Layer_", 6) == 0 && !ls_has_data(app, l))
            return l;
    return lyr_new_last(app->current_list);
}

// A layer from the chooser; null when cancelled or none chosen.
LayerRec* ls_choose(AppState* app, HWND dlg)
{
    // The chooser's result is one above the layer number: 1 means layer 0, and 0 or less means no
    // choice.
    const int n = lyr_select_dialog(app, dlg, 0, 0);
    return n > 0 ? lyr_find(app->current_list, n - 1) : nullptr;
}

// Kinds 1, 5 and 7 are the ones treated as mill data, which ls_ok refuses to scale unequally.
bool ls_has_mill(LayerRec* layer)
{
    ListHead* paths = layer->nc_paths;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (p->kind == 1 || p->kind == 5 || p->kind == 7)
            return true;
    return false;
}

// OK's checks in order; 1 when the dialog may close.
bool ls_ok(LsDialog& d, HWND dlg)
{
    // The first check that fails supplies the message. The dialog then stays open with its layers
    // and percentages kept.
    const char* refusal = nullptr;
    const bool source_nc = d.source && d.source->type == 21;
    if (!d.source || d.source == d.target)
        refusal = "Target Layer cannot be same as Template Layer";
    else if (source_nc && ls_has_data(d.app, d.target) && d.target->type != 21)
        refusal = "When Source Layer is type NC Data and Target layer has data\nTarget Layer must be of type NC Data";
    else if (source_nc && ls_has_mill(d.source) &&
             std::fabs(double(g_ls_x_percent) - double(g_ls_y_percent)) > 0.000001)
        refusal = "Source Layer cannot contain Mill data\nwhen x and y scale factors differ";
    else if (std::fabs(g_ls_x_percent) > kLsMaxPercent || std::fabs(g_ls_y_percent) > kLsMaxPercent)
        refusal = "Scale factors must lie between -2147 and 2147 percent";
    if (refusal) {
        ui_message_box(d.app, refusal, "Scale Layer");
        return false;
    }
    EndDialog(dlg, 1);
    // The copy is not made here but posted as a macro command with integer arguments. 50 percent
    // travels as 50,000,000, and the limit of 2147 percent as 2,147,000,000, just below the
    // largest int of 2,147,483,647. mc_edit_scale takes the same units.
    cmd_macro_post(d.app, 10104, lyr_number(d.source), lyr_number(d.target),
                   int(double(g_ls_x_percent) * 1000000.0), int(double(g_ls_y_percent) * 1000000.0), 0, nullptr);
    return true;
}

LRESULT ls_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // Keeps the LsDialog pointer passed to DialogBoxParam, so that later messages can find it.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* d = reinterpret_cast<LsDialog*>(lp);
        ui_place_center(d->app, dlg);
        ls_show_layer(dlg, kLsTemplateText, d->source);
        ls_show_layer(dlg, kLsTargetText, d->target);
        ls_show_percent(dlg, kLsXEdit, g_ls_x_percent);
        ls_show_percent(dlg, kLsYEdit, g_ls_y_percent);
        SetFocus(GetDlgItem(dlg, kLsXEdit));
        // FALSE tells Windows to leave the focus where it was just set.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<LsDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    const int id = LOWORD(wp);
    const int code = HIWORD(wp);
    if ((id == kLsXEdit || id == kLsYEdit) && code == EN_SETFOCUS) {
        // Selects the whole text, so typing replaces the old value.
        SendDlgItemMessage(dlg, id, EM_SETSEL, 0, -1);
        return TRUE;
    }
    if ((id == kLsXEdit || id == kLsYEdit) && code == EN_KILLFOCUS) {
        // The percentage is stored as soon as the field is left, so it survives even when the
        // dialog is then cancelled.
        ls_read_percent(dlg, id, id == kLsXEdit ? &g_ls_x_percent : &g_ls_y_percent);
        return TRUE;
    }
    switch (id) {
    case kLsTemplateButton:
        if (LayerRec* l = ls_choose(d->app, dlg)) {
            d->source = l;
            ls_show_layer(dlg, kLsTemplateText, l);
        }
        return TRUE;
    case kLsTargetButton:
        if (LayerRec* l = ls_choose(d->app, dlg)) {
            // Asked before the target is taken over; any answer but yes keeps the former target
            // and its label.
            if (ls_has_data(d->app, l) &&
                ui_ask_yes_no(d->app, "Target Layer has data on it\nEdit Layer Scale Not Undoable",
                              msg_status_text(12)) != kAnswerYes)
                return TRUE;
            d->target = l;
            ls_show_layer(dlg, kLsTargetText, l);
        }
        return TRUE;
    case IDOK:
        // Enter moves on to the next control, which takes a typed value
        SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
        return TRUE;
    case kLsOk:
        // a value typed last is taken even when the focus never left it
        ls_read_percent(dlg, kLsXEdit, &g_ls_x_percent);
        ls_read_percent(dlg, kLsYEdit, &g_ls_y_percent);
        // The result is not needed here, because ls_ok closes the dialog itself when its checks
        // pass.
        ls_ok(*d, dlg);
        return TRUE;
    case kLsCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// Factors are plain ratios, 1.0 for full size, and keep their sign, unlike those of mc_edit_scale.
int lyr_copy_scaled(AppState* app, int source, int target, double sx, double sy, std::int32_t ox, std::int32_t oy)
{
    return ls_copy_numbers(app, source, target, sx, sy, ox, oy, nullptr, false);
}

// Copies pads and items in place, without NC data. Factors of 1 and no offset keep each position,
// so no area check is made.
int lyr_copy_pads_items(AppState* app, LayerRec* target, LayerRec* source, ListHead* refs)
{
    if (!app || !target || !source)
        return 0;
    LsCopy c{app, source, target, 1.0, 1.0, 0, 0, refs, false};
    // Tested before the journal is cleared, so that this refusal changes nothing.
    if (source == target)
        return 0;
    undo_suspend_and_clear(app);
    ls_copy_pads(c, dsn_pad_list(app));
    ls_copy_items(c);
    undo_pop_recording();
    return 1;
}

ListHead* lyr_copy_collect(AppState* app, LayerRec* target, LayerRec* source)
{
    // An empty list means that nothing was copied or that the copy was refused; null means that no
    // list could be made.
    ListHead* refs = lst_new();
    if (refs)
        lyr_copy_pads_items(app, target, source, refs);
    return refs;
}

int lyr_copy_offset(AppState* app, int source, int target, std::int32_t ox, std::int32_t oy)
{
    return lyr_copy_scaled(app, source, target, 1.0, 1.0, ox, oy);
}

// Copies at full size, then replaces circles, arcs and texts on the target by line work. The
// second pass walks the whole target, so such items that were there before the copy are converted
// too.
int lyr_copy_stroked(AppState* app, int source, int target)
{
    if (!lyr_copy_scaled(app, source, target, 1.0, 1.0, 0, 0))
        return 0;
    LayerRec* layer = lyr_find(app->current_list, target);
    ListHead* items = dsn_item_list(app);
    undo_push_recording(0);
    for (LayerIndexNode* n = itm_index_first(layer->item_index); n;) {
        // Taken first, because the current item may be deleted below.
        LayerIndexNode* next = itm_index_next(n);
        Item* it = itm_index_item(n);
        const int kind = it ? itm_kind(it) : 0;
        const DrawAttr attr{layer, it ? it->aperture : -1, it ? it->flags : std::uint8_t(0), it ? it->width : 0};
        bool replaced = false;
        if (kind == kItemCircle || kind == kItemArc) {
            ListHead* points = ls_curve_points(app, it, false);
            // Stays false when no points or no line could be made, and the curve is then kept.
            replaced = points && itm_add_line(app, items, points, &attr, nullptr, 1);
        } else if (kind == kItemText) {
            TextStyle* style = itm_text_style(it);
            DbPoint start{}, pen{};
            // Without a style or a loadable font there are no strokes, and the text stays as it
            // is.
            ListHead* strokes =
                style && font_load_glyphs(app, style->font) ? txt_stroke_item(app, &attr, it, &start, &pen, 1) : nullptr;
            // The strokes are a temporary list: each is copied into the design, then the list is
            // freed.
            for (Item* s = itm_first(strokes); s; s = itm_next(s))
                itm_copy_offset(app, s, items, &attr, 0, 0, 1);
            replaced = strokes != nullptr;
            if (strokes)
                txt_strokes_free(app, strokes);
        }
        // The original goes only after its replacement exists, and not before attr and the strokes
        // have been taken from it.
        if (replaced)
            itm_delete(app, items, it, 1);
        n = next;
    }
    undo_pop_recording();
    return 1;
}

int mc_edit_scale(AppState* app, int source, int target, int x_percent, int y_percent)
{
    // Undoes the factor of 1,000,000 and the percent in one step: 50,000,000 becomes 0.5. The sign
    // is dropped, so -50,000,000 gives 0.5 as well.
    const double sx = std::fabs(x_percent * 0.00000001), sy = std::fabs(y_percent * 0.00000001);
    const int ok = ls_copy_numbers(app, source, target, sx, sy, 0, 0, nullptr, false);
    ui_redraw_view(app);
    return ok;
}

int cmd_edit_layers_scale(AppState* app, int event)
{
    CommandState* c = app->command;
    if (event == kEventStart) {
        c->done = 0;
        // While a macro runs no dialog opens. Otherwise the dialog starts with the current layer
        // as source, and OK posts the real work, so the command is done as soon as the dialog
        // closes.
        if (!c->macro_running) {
            LsDialog d{app, app->attr->layer, ls_default_target(app)};
            HINSTANCE instance = app->window ? app->window->instance : nullptr;
            DialogBoxParam(instance, "LAYERSCALE_DLG", app_main_window(), ls_proc, reinterpret_cast<LPARAM>(&d));
        }
    }
    c->done = 1;
    return 1;
}
