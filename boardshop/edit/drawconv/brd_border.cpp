// Draw to Border (command 621): drawn lines and arcs picked one by one (their
// neighbours within a mil following on their own) are chained into one
// outline, shown closed and optionally grown by an offset in D2BDLG, and
// stored as the design's one-up border. Works on the picked ItemRefs, the
// chain (a vertex list) and the design's border vertex list; setting the
// border is not journalled.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// The dialog's Yes and Cancel buttons post these macros after EndDialog. Yes passes the offset as
// the first argument and Cancel passes zeros. No posts nothing, so the command carries on with the
// same picks.
constexpr int kBrdSetBorderMacro = 11175;  // Draw2Border_Set_Border@
constexpr int kBrdCancelMacro = 11176;     // Draw2Border_Cancel@
constexpr std::int32_t kBrdAdjoinReach = 12700;  // 1 mil: ends this close are adjoining
// Applies to both signs, in database units. At 12700 units to the mil it is about 56,299 mil, well
// inside the 32-bit range.
constexpr std::int32_t kBrdOffsetLimit = 715000000;
constexpr int kBrdDrawNormal = 0, kBrdDrawHighlight = 4, kBrdDrawErase = 6;
// D2BDLG's controls and answers
constexpr int kBrdMsg1 = 1001, kBrdMsg2 = 1002, kBrdOffsetEdit = 1003, kBrdUnitLabel = 1004, kBrdYes = 1005,
              kBrdNo = 1006, kBrdCancel = 1007;
constexpr int kBrdAnswerYes = 10, kBrdAnswerNo = 11, kBrdAnswerCancel = 12;

// The running command (one at a time) and the offset, kept for the program run.
struct BrdCommand {
    SelectionFilter* filter = nullptr;
    ListHead* picked = nullptr;  // ItemRefs in picking order
    ListHead* chain = nullptr;   // the chained outline
    int saved_snap = 0;
};
// Shared by the event handler, the dialog and the two finishing functions. The picked list is the
// source and the chain is derived from it, so each change to the picks must be followed by
// brd_rebuild_chain. brd_finish releases the filter, the picks and the chain.
BrdCommand g_brd;
std::int32_t g_brd_offset = 0;

// The first operand is widened before the subtraction, so points at opposite ends of the 32-bit
// range don't overflow.
double brd_dist(DbPoint a, DbPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
bool brd_same(DbPoint a, DbPoint b) { return a.x == b.x && a.y == b.y; }

// A picked piece's points: a line's vertices, an arc sectorized within the
// arc deviation for its radius; nothing for other drawn items.
std::vector<DbPoint> brd_piece_points(Item* item)
{
    std::vector<DbPoint> pts;
    if (!item)
        return pts;
    if (itm_kind(item) == kItemLine) {
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            pts.push_back(vtx_location(v));
    } else if (itm_kind(item) == kItemArc) {
        DbPoint c{}, s{}, e{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &s, &e);
        const double step = sel_step_for_deviation(sel_arc_deviation(), r);
        // The temporary list belongs to this function and is freed once its points are copied. If
        // no list comes back the arc yields no points, which brd_attach accepts as an empty piece.
        if (ListHead* list = sel_arc_to_points(s.x, s.y, e.x, e.y, c.x, c.y, step, 0, nullptr, 0)) {
            for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
                pts.push_back(vtx_location(v));
            vtx_list_free(list, 1);
        }
    }
    return pts;
}

// a line's first and last point, an arc's start and end; false for others
bool brd_piece_ends(Item* item, DbPoint* first, DbPoint* last)
{
    if (!item)
        return false;
    if (itm_kind(item) == kItemLine) {
        ListHead* v = itm_vertices(item);
        VertexNode* f = vtx_first(v);
        if (!f)
            return false;
        // The last vertex is found by walking the list. A line with a single vertex reports that
        // vertex as both ends.
        VertexNode* l = f;
        for (VertexNode* n = vtx_next(f); n; n = vtx_next(n))
            l = n;
        *first = vtx_location(f);
        *last = vtx_location(l);
        return true;
    }
    if (itm_kind(item) == kItemArc) {
        DbPoint c{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, first, last);
        return true;
    }
    return false;
}

// The piece joined to the chain at the end the rules choose (coinciding
// joints keep one vertex).
void brd_attach(std::vector<DbPoint>& chain, std::vector<DbPoint> piece)
{
    if (piece.empty())
        return;
    if (chain.empty()) {
        chain = piece;
        return;
    }
    const DbPoint F = chain.front(), L = chain.back(), f = piece.front(), l = piece.back();
    bool front = false;
    if (brd_same(L, f)) {
    } else if (brd_same(F, l)) {
        front = true;
    } else if (brd_same(F, f)) {
        std::reverse(piece.begin(), piece.end());
        front = true;
    } else {
        // Index 0 and 1 measure from the chain's front, 2 and 3 from its back. In 0 and 3 the near
        // end of the piece is the wrong way round for joining, so the piece is reversed. On a tie
        // the lowest index wins.
        const double d[4] = {brd_dist(F, f), brd_dist(F, l), brd_dist(L, f), brd_dist(L, l)};
        const int best = int(std::min_element(d, d + 4) - d);
        if (best == 0 || best == 3)
            std::reverse(piece.begin(), piece.end());
        front = best < 2;
    }
    // Only an exactly coinciding vertex is dropped. Across a gap both ends stay, so a straight
    // segment bridges it: chain (0,0) (10,0) with piece (12,0) (20,0) keeps both (10,0) and
    // (12,0).
    if (front) {
        if (brd_same(piece.back(), chain.front()))
            piece.pop_back();
        chain.insert(chain.begin(), piece.begin(), piece.end());
    } else {
        auto from = piece.begin();
        if (brd_same(*from, chain.back()))
            ++from;
        chain.insert(chain.end(), from, piece.end());
    }
}

// The nearest distance from either of two points to a piece's ends; false
// when the piece has none.
bool brd_end_distance(Item* item, const DbPoint* points, int count, double* out)
{
    DbPoint f{}, l{};
    if (!brd_piece_ends(item, &f, &l))
        return false;
    double best = HUGE_VAL;
    for (int i = 0; i < count; ++i)
        best = std::min({best, brd_dist(points[i], f), brd_dist(points[i], l)});
    *out = best;
    return true;
}

// Greedy chaining: the first picked piece is the seed, and on each pass the unused piece with an
// end nearest to either end of the chain is attached. The gap has no upper limit here, so widely
// separated pieces are still joined. The order of picking matters, as it sets the seed and settles
// ties.
std::vector<DbPoint> brd_chain_points(ListHead* picked)
{
    std::vector<Item*> pieces;
    for (auto* r = picked ? static_cast<ItemRef*>(picked->first) : nullptr; r; r = r->next)
        pieces.push_back(ref_item(r));
    std::vector<DbPoint> chain;
    if (pieces.empty())
        return chain;
    std::vector<bool> used(pieces.size(), false);
    chain = brd_piece_points(pieces[0]);
    used[0] = true;
    for (;;) {
        std::size_t best = pieces.size();
        double best_d = HUGE_VAL;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (used[i])
                continue;
            double d = 0;
            // While the chain has no points, because the pieces so far gave none, the next unused
            // piece is taken as the new seed.
            if (chain.empty()) {
                d = 0;
            } else {
                const DbPoint ends[2] = {chain.front(), chain.back()};
                if (!brd_end_distance(pieces[i], ends, 2, &d)) {
                    used[i] = true;  // no ends: adds no vertices
                    continue;
                }
            }
            if (d < best_d) {
                best_d = d;
                best = i;
                // Coordinates are whole numbers, so a distance below 1 means the ends coincide and
                // no other piece can be nearer.
                if (d < 1.0)
                    break;
            }
        }
        // Nothing is left to attach. Each pass either stops here or marks a piece as used, so the
        // loop ends.
        if (best == pieces.size())
            break;
        used[best] = true;
        brd_attach(chain, brd_piece_points(pieces[best]));
    }
    return chain;
}

ListHead* brd_vertex_list(const std::vector<DbPoint>& pts)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : pts)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

void brd_chain_free()
{
    if (g_brd.chain)
        vtx_list_free(g_brd.chain, 1);
    // Cleared so that drawing, rebuilding and finishing see that there is no chain and don't touch
    // the freed list.
    g_brd.chain = nullptr;
}

DrawAttr brd_draw_attr(AppState* app)
{
    // A copy is changed, so the current drawing attributes of the application stay as they are.
    DrawAttr a = *app->attr;
    a.dcode = -1;
    a.width = 0;
    return a;
}

void brd_draw_chain(AppState* app, int mode)
{
    // A single vertex makes no segment, so there is nothing to draw or erase.
    if (!g_brd.chain || vtx_count(g_brd.chain) < 2)
        return;
    DrawAttr a = brd_draw_attr(app);
    draw_vertex_list(app, g_brd.chain, &a, mode);
}

void brd_rebuild_chain()
{
    // The old list is freed here, so anything drawn from it has to be erased before this call.
    brd_chain_free();
    g_brd.chain = brd_vertex_list(brd_chain_points(g_brd.picked));
}

// The layers a pick may take: those that are on, or only the first picked
// piece's layer once there is one.
void brd_restrict_filter(AppState* app)
{
    // The layer choice is reset first, so a layer allowed for an earlier pick doesn't linger after
    // the first piece has changed.
    edit_filter_reset_layers(app, g_brd.filter, 0);
    ItemRef* first = g_brd.picked ? static_cast<ItemRef*>(g_brd.picked->first) : nullptr;
    Item* item = first ? ref_item(first) : nullptr;
    if (item && item->layer)
        edit_filter_set_draw_layer(app, g_brd.filter, item->layer, 1);
    else
        edit_filter_layers_from_display(app, g_brd.filter);
}

// At one point: the accepted piece not yet picked whose nearest end is
// closest, joined to the picked list; false when there is none.
bool brd_adjoin_at(AppState* app, DbPoint p)
{
    // The search box reaches 1 mil to each side of the point, with its corners passed as left,
    // upper, right, lower.
    ListHead* found = pick_items_collect(app, p.x - kBrdAdjoinReach, p.y + kBrdAdjoinReach, p.x + kBrdAdjoinReach,
                                         p.y - kBrdAdjoinReach, 1, 0, g_brd.filter);
    if (!found)
        return false;
    ItemRef* best = nullptr;
    double best_d = HUGE_VAL;
    for (auto* r = static_cast<ItemRef*>(found->first); r; r = r->next) {
        double d = 0;
        if (ref_list_find(g_brd.picked, r) || !brd_end_distance(ref_item(r), &p, 1, &d))
            continue;
        if (d < best_d) {
            best_d = d;
            best = r;
            if (d < 1.0)
                break;
        }
    }
    bool added = false;
    if (best) {
        // The chosen reference is unlinked from the found list before that list is released, since
        // it has to live on in the picked list. If the append fails it belongs to neither list and
        // is released on its own.
        ref_list_remove(found, best);
        best->next = nullptr;
        added = ref_list_append(g_brd.picked, best) != nullptr;
        if (added)
            ref_highlight(best);
        else
            ref_release(best);
    }
    ref_release_list(found);
    lst_free_head(found);
    return added;
}

void brd_add_adjoining(AppState* app)
{
    ui_flash(app, "Adding adjoining data.");
    // Each round rebuilds the chain, because a piece added in the last round moves its ends. The
    // search stops when neither end gains a piece. Pieces already picked are skipped, so a closed
    // outline ends the loop as well.
    for (bool gained = true; gained;) {
        draw_ref_list(app, g_brd.picked, kBrdDrawHighlight);
        const std::vector<DbPoint> chain = brd_chain_points(g_brd.picked);
        if (chain.empty())
            break;
        gained = brd_adjoin_at(app, chain.back());
        // The call stands before the || so that the front end is searched even when the back end
        // has just gained a piece.
        gained = brd_adjoin_at(app, chain.front()) || gained;
    }
    ui_flash_close(app);
}

void brd_prompt(AppState* app)
{
    const bool none = !g_brd.picked || lst_is_empty(g_brd.picked);
    ui_status_message(app, none ? "Draw->Border: Select border element"
                                : "Draw->Border: Select additional border elements, Rt Btn to complete.");
}

// ---- D2BDLG -------------------------------------------------------------------------

struct BrdDialog {
    AppState* app;
    // The offset on entry, put back by Cancel. No leaves the offset last entered in place for the
    // next time the dialog opens.
    std::int32_t opened_offset;
    ListHead* shown;  // the display border
};

void brd_show_border(BrdDialog& d, int mode)
{
    if (!d.shown)
        return;
    DrawAttr a = brd_draw_attr(d.app);
    draw_vertex_list(d.app, d.shown, &a, mode);
}

void brd_free_shown(BrdDialog& d)
{
    if (d.shown)
        vtx_list_free(d.shown, 1);
    d.shown = nullptr;
}

void brd_write_offset(BrdDialog& d, HWND dlg)
{
    SetDlgItemText(dlg, kBrdOffsetEdit, unit_format_db_cur_trimmed(d.app, g_brd_offset));
}

// The display border with the current offset; false when the offset could
// not be applied (the closed chain is shown).
bool brd_compute_shown(BrdDialog& d)
{
    // The list is replaced, not updated, so a border on screen must be erased before this runs:
    // its vertices are gone afterwards.
    brd_free_shown(d);
    d.shown = vtx_list_new();
    return brd_offset_outline(d.app, g_brd.chain, d.shown, g_brd_offset) != 0;
}

void brd_zoom_to_shown(BrdDialog& d)
{
    // The box starts inside out, so the first vertex sets all four sides. If minx is still above
    // maxx there were no vertices, and the view is left alone.
    Box box{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (VertexNode* v = vtx_first(d.shown); v; v = vtx_next(v)) {
        box.minx = std::min(box.minx, v->x);
        box.maxx = std::max(box.maxx, v->x);
        box.miny = std::min(box.miny, v->y);
        box.maxy = std::max(box.maxy, v->y);
    }
    if (box.minx > box.maxx)
        return;
    // Worked in 64 bits because the width can exceed the 32-bit range. The margin is 5 percent of
    // the longer side on all four sides: a border 10,000,000 by 4,000,000 grows by 500,000 each
    // way.
    const std::int64_t side = std::max(std::int64_t(box.maxx) - box.minx, std::int64_t(box.maxy) - box.miny);
    const std::int64_t grow = side * 5 / 100;
    view_window(d.app, std::int32_t(box.minx - grow), std::int32_t(box.miny - grow), std::int32_t(box.maxx + grow),
                std::int32_t(box.maxy + grow));
}

// Runs when the edit field loses focus. The order is fixed: parse and check, erase the old border,
// store the offset, recompute, then show the result. The message comes last, when the field and
// the display already hold the offset in force.
void brd_offset_left(BrdDialog& d, HWND dlg)
{
    char text[81] = "";
    GetDlgItemText(dlg, kBrdOffsetEdit, text, sizeof text);
    double value = 0;
    int index = 0;
    num_parse_field(text, &value, &index);
    const double db = value * unit_factor(d.app->settings->unit_system);
    const char* message = nullptr;
    std::int32_t offset = 0;
    // Written as a negated range test so that a value that is not a number is rejected too. The
    // check is done on the double, before the conversion to 32 bits.
    if (!(db >= -kBrdOffsetLimit && db <= kBrdOffsetLimit))
        message = "Offset invalid, Offset reset to 0.";
    else
        offset = unit_to_db_cur(d.app, value);
    brd_show_border(d, kBrdDrawErase);
    g_brd_offset = offset;
    // With offset 0 the computation succeeds, so the message about an invalid entry is not
    // overwritten here. On failure the list already holds the unchanged chain, which matches the
    // offset of 0 set below.
    if (!brd_compute_shown(d)) {
        message = "Offset results in invalid border, Offset reset to 0.";
        g_brd_offset = 0;
    }
    brd_write_offset(d, dlg);
    brd_show_border(d, kBrdDrawHighlight);
    if (message)
        ui_message_box(d.app, message, "Draw to Border");
}

LRESULT brd_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* d = reinterpret_cast<BrdDialog*>(lp);
        // The offset is kept from an earlier use and may not suit this outline. It then falls back
        // to 0, which copies the chain as it is.
        if (!brd_compute_shown(*d)) {
            g_brd_offset = 0;
            brd_compute_shown(*d);
        }
        // The view is changed before the border is highlighted, so that the highlight is drawn in
        // the new view.
        brd_zoom_to_shown(*d);
        brd_show_border(*d, kBrdDrawHighlight);
        ui_place_center(d->app, dlg);
        SetDlgItemText(dlg, kBrdMsg1, "Set the One-Up border as displayed?");
        ListHead* border = dsn_border_outline(d->app);
        SetDlgItemText(dlg, kBrdMsg2,
                       border && vtx_count(border) > 0 ? "WARNING: Changing the One-Up border is not undoable!" : "");
        brd_write_offset(*d, dlg);
        SetDlgItemText(dlg, kBrdUnitLabel, unit_name_cur(d->app));
        return TRUE;
    }
    auto* d = reinterpret_cast<BrdDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    // Windows sends some messages before WM_INITDIALOG, when the pointer has not been stored yet.
    if (!d)
        return FALSE;
    // Reached after each of the answers, so the erase and the release are done here once and not
    // in the button cases.
    if (msg == WM_DESTROY) {
        brd_show_border(*d, kBrdDrawErase);
        brd_free_shown(*d);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    if (id == kBrdOffsetEdit && HIWORD(wp) == EN_KILLFOCUS) {
        brd_offset_left(*d, dlg);
        return TRUE;
    }
    switch (id) {
    case kBrdYes:
        EndDialog(dlg, kBrdAnswerYes);
        cmd_macro_post(d->app, kBrdSetBorderMacro, g_brd_offset, 0, 0, 0, 0, nullptr);
        return TRUE;
    case kBrdNo:
        EndDialog(dlg, kBrdAnswerNo);
        return TRUE;
    case kBrdCancel:
    // Windows sends IDCANCEL for Escape and the close box, so they act like the Cancel button.
    case IDCANCEL:
        g_brd_offset = d->opened_offset;
        EndDialog(dlg, kBrdAnswerCancel);
        cmd_macro_post(d->app, kBrdCancelMacro, 0, 0, 0, 0, 0, nullptr);
        return TRUE;
    default:
        return FALSE;
    }
}

int brd_dialog(AppState* app)
{
    BrdDialog d{app, g_brd_offset, nullptr};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    const auto answer =
        DialogBoxParam(instance, "D2BDLG", app_main_window(), brd_dialog_proc, reinterpret_cast<LPARAM>(&d));
    // Does nothing when WM_DESTROY has already freed the list, as the pointer is then null.
    brd_free_shown(d);
    return int(answer);
}

void brd_end_points(AppState* app)
{
    // With a macro running no dialog is shown and the chain stays open; brd_set_border closes it
    // when it is called.
    if (!g_brd.chain || vtx_count(g_brd.chain) == 0 || app->command->macro_running) {
        brd_draw_chain(app, kBrdDrawHighlight);
        return;
    }
    VertexNode* first = vtx_first(g_brd.chain);
    const int open_count = vtx_count(g_brd.chain);
    vtx_append(g_brd.chain, first->x, first->y, 0);
    // The counts are compared to learn whether the append really added a vertex, so that No
    // removes just that one and leaves the rest of the outline alone.
    const bool closed_here = vtx_count(g_brd.chain) > open_count;
    const int answer = brd_dialog(app);
    // No returns to picking, so the closing vertex is taken off by rebuilding the list without its
    // last point. The chain is tested again because it may have been freed while the dialog was
    // up.
    if (answer == kBrdAnswerNo && g_brd.chain && closed_here) {
        std::vector<DbPoint> pts;
        for (VertexNode* v = vtx_first(g_brd.chain); v; v = vtx_next(v))
            pts.push_back(vtx_location(v));
        pts.pop_back();
        brd_chain_free();
        g_brd.chain = brd_vertex_list(pts);
    }
    ui_redraw_view(app);
    brd_draw_chain(app, kBrdDrawHighlight);
}

}  // namespace

// Appends to out and doesn't clear it, so the caller passes a new list. Returns 1 when the offset
// was applied or is 0. Returns 0 with the unchanged outline in out when the expansion doesn't give
// exactly one polygon, or with nothing done when out is null.
int brd_offset_outline(AppState* app, ListHead* vertices, ListHead* out, std::int32_t offset)
{
    (void)app;
    if (!out)
        return 0;
    const auto copy_into = [out](ListHead* from) {
        for (VertexNode* v = vtx_first(from); v; v = vtx_next(v))
            vtx_append(out, v->x, v->y, 0);
    };
    if (offset == 0) {
        copy_into(vertices);
        return 1;
    }
    // The expansion makes temporary items that must not enter the undo record. Recording is
    // restored only after they have been deleted, and each push needs its pop.
    undo_push_recording(0);
    ListHead* grown = dff_expand_poly(vertices, offset, 1);
    int ok = 0;
    Item* poly = grown ? itm_first(grown) : nullptr;
    // More than one polygon means the offset split the outline, and a border must be a single
    // loop.
    if (poly && !itm_next(poly)) {
        copy_into(itm_vertices(poly));
        ok = 1;
    }
    if (grown) {
        itm_list_delete_all(app, grown, 0);
        lst_free_head(grown);
    }
    undo_pop_recording();
    if (!ok)
        copy_into(vertices);
    return ok;
}

int brd_finish(AppState* app)
{
    if (g_brd.filter)
        edit_filter_free(app, g_brd.filter);
    g_brd.filter = nullptr;
    if (g_brd.picked) {
        // The pieces are redrawn normally while the list still holds them; after the release there
        // is nothing left to redraw from.
        draw_ref_list(app, g_brd.picked, kBrdDrawNormal);
        ref_list_unhighlight(g_brd.picked);
        ref_release_list(g_brd.picked);
        lst_free_head(g_brd.picked);
    }
    g_brd.picked = nullptr;
    brd_chain_free();
    app->settings->object_snap[app->current_editor] = g_brd.saved_snap;
    app->command->done = 1;
    return 1;
}

int brd_set_border(AppState* app, std::int32_t offset)
{
    // Without a chain the command still ends and its state is released; the 0 tells the caller
    // that no border was set.
    if (!g_brd.chain || vtx_count(g_brd.chain) == 0) {
        brd_finish(app);
        return 0;
    }
    VertexNode* first = vtx_first(g_brd.chain);
    VertexNode* last = first;
    for (VertexNode* v = vtx_next(first); v; v = vtx_next(v))
        last = v;
    // After Yes the dialog has left the chain closed already. When it comes here open, as under a
    // macro, the first point is repeated at the end.
    if (!brd_same(vtx_location(first), vtx_location(last)))
        vtx_append(g_brd.chain, first->x, first->y, 0);
    g_brd_offset = offset;
    ListHead* border = vtx_list_new();
    // The result is not tested: if the offset can't be applied, border holds the closed chain
    // without it, and that is what gets stored.
    brd_offset_outline(app, g_brd.chain, border, offset);
    dsn_border_replace(app, border);
    app_mark_modified(app);
    ui_redraw_view(app);
    // Comes last because it frees the chain that the border was built from.
    brd_finish(app);
    return 1;
}

std::int32_t brd_offset() { return g_brd_offset; }

int brd_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        g_brd.filter = edit_filter_new(app);
        g_brd.picked = lst_new();
        if (!g_brd.filter || !g_brd.picked) {
            brd_finish(app);
            return 0;
        }
        edit_filter_set_all_kinds(app, g_brd.filter, 0);
        edit_filter_set_kind(app, g_brd.filter, 11, 1);
        edit_filter_reset_layers(app, g_brd.filter, 0);
        edit_filter_layers_from_display(app, g_brd.filter);
        // The object snap setting is saved before it is overridden for picking, and brd_finish
        // puts it back.
        g_brd.saved_snap = app->settings->object_snap[app->current_editor];
        app->settings->object_snap[app->current_editor] = 1;
        break;
    case kEventPoint: {
        if (!g_brd.filter)
            return 0;
        edit_filter_range_reset(g_brd.filter);
        brd_restrict_filter(app);
        if (!pick_toggle(app, x, y, app_snap_distance(app), 0, 1, g_brd.filter, g_brd.picked))
            break;
        // The old chain is erased before the picks change, while its vertices still exist.
        brd_draw_chain(app, kBrdDrawErase);
        draw_ref_list(app, g_brd.picked, kBrdDrawNormal);
        bool dropped = false;
        for (auto* r = static_cast<ItemRef*>(g_brd.picked->first); r; r = r->next)
            dropped = dropped || r->drop;
        // When the click took a piece out, neighbours are not searched, since the search could
        // pick the same piece up again at once. The filter is set anew because the first piece,
        // which fixes the layer, may be the one removed.
        if (dropped) {
            ref_list_purge(g_brd.picked);
            brd_restrict_filter(app);
        } else {
            brd_add_adjoining(app);
        }
        brd_rebuild_chain();
        brd_draw_chain(app, kBrdDrawHighlight);
        break;
    }
    case kEventEnd:
    case kEventBack:
        brd_end_points(app);
        break;
    case kEventSuspend:
        brd_draw_chain(app, kBrdDrawErase);
        break;
    case kEventResume:
        brd_draw_chain(app, kBrdDrawHighlight);
        break;
    default:
        break;
    }
    // No prompt once the command has finished or while it is suspended.
    if (!c->done && event != kEventSuspend)
        brd_prompt(app);
    return 1;
}

// The list stays owned by the command. The next pick rebuilds it and brd_finish frees it, so
// callers must not free it or hold on to the pointer.
ListHead* brd_chain() { return g_brd.chain; }
