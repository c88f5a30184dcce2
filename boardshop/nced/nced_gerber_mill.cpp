// Gerber to NC mill: the lines, arcs and circles of a drawn layer become
// mill paths and milled circles of an NC data layer. The items that pass the
// D-code filter are copied onto the target layer, cleaned (sectorized arcs
// made true arcs, redundant data removed), turned into paths with one mill
// tool per aperture size, joined end to end, shown one by one in their
// property dialogs, and the copies removed again; the target layer's own
// items stay. The conversion clears the undo journals and cannot be undone.
#include "nced/nced.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "tools/tools.h"

namespace {

constexpr int kG2mLayerTypeNc = 21;
constexpr int kG2mTableMill = 2;
constexpr int kG2mToolMill = 2;
constexpr int kG2mEntries = 9990;                 // aperture-table entries
constexpr int kG2mMillFileKind = 1003;
constexpr int kG2mItemLine = kItemLine, kG2mItemCircle = kItemCircle, kG2mItemArc = kItemArc;
// The lengths here share one unit, 12700 to the mil: 63500 / 12700 = 5 mil and 1270000 / 12700 =
// 100 mil.
constexpr std::int32_t kG2mArcFit = 63500;        // 5 mil: sectorized arcs fitted this close
constexpr std::int32_t kG2mRedundant = 1270;      // 0.1 mil: items this close are one
constexpr std::int32_t kG2mNoAperture = 1270000;  // 100 mil for an entry without an aperture
constexpr int kG2mMaxReference = 100;

// Shared by the whole program and kept between conversions; it is read once per finished path,
// just before the path goes into the layer.
int g_g2m_fix_errors = 0;  // "Correct Errors Caused by Compensation", for the program run

// the kind without the highlight mark
int g2m_kind(const Item* item)
{
    // Keeps the low six bits, so 0x41 and 0x01 both compare as kind 1.
    return item->kind & 0x3F;
}

bool g2m_convertible(const Item* item)
{
    const int kind = g2m_kind(item);
    return kind == kG2mItemLine || kind == kG2mItemCircle || kind == kG2mItemArc;
}

// The range test has to come before the lookup: flags holds kG2mEntries bytes, so only apertures 0
// to 9989 may index it.
bool g2m_passes(const Item* item, const std::vector<std::uint8_t>& flags)
{
    return item->aperture >= 0 && item->aperture < kG2mEntries && flags[std::size_t(item->aperture)];
}

// Returns a snapshot in list order, so callers can add items to the design list or delete from it
// while they walk the result.
std::vector<Item*> g2m_items_of(AppState* app, LayerRec* layer)
{
    std::vector<Item*> out;
    ListHead* items = dsn_item_list(app);
    for (auto* it = items ? static_cast<Item*>(items->first) : nullptr; it; it = it->next)
        if (it->layer == layer)
            out.push_back(it);
    return out;
}

// Step 4: journalled copies of the source's lines, circles and arcs.
void g2m_copy_items(AppState* app, LayerRec* source, LayerRec* target, const std::vector<std::uint8_t>& flags)
{
    ListHead* items = dsn_item_list(app);
    // The copies go into the same design list that is being read, so walking the snapshot keeps a
    // new copy from being met as a source item.
    for (Item* it : g2m_items_of(app, source)) {
        if (!g2m_convertible(it) || !g2m_passes(it, flags))
            continue;
        // Only the layer changes; aperture, flags and width come from the original, and the offset
        // is zero. The aperture must survive because the tool size is derived from it later.
        const DrawAttr attr{target, it->aperture, it->flags, it->width};
        itm_copy_offset(app, it, items, &attr, 0, 0, 1);
    }
}

// An aperture number with no table entry still gets a usable tool size, the 100 mil default.
std::int32_t g2m_tool_size(AppState* app, int aperture)
{
    Aperture* a = apt_table_get(app->apertures, aperture);
    return a ? apt_nc_tool_size(a) : kG2mNoAperture;
}

// A new Mill tool of that size with the smallest free reference and the
// number above the table's highest.
NcTool* g2m_add_mill_tool(NcToolTable* table, std::int32_t size)
{
    // With references 1, 2 and 4 taken the search stops at 3. When 1 to 100 are all taken it
    // reaches 101 and no tool is made.
    int reference = 1;
    while (reference <= kG2mMaxReference && nc_tool_find(table, reference))
        ++reference;
    if (reference > kG2mMaxReference)
        return nullptr;
    NcTool* t = nc_tool_new();
    if (!t)
        return nullptr;
    t->reference = reference;
    // Computed before the append, so the new tool does not count towards its own maximum.
    t->number = nc_tool_max_number(table) + 1;
    t->type = kG2mToolMill;
    nc_tool_set_size(t, size);
    nc_tool_append(table, t);
    return t;
}

// Step 7: one path per copied item, in the temporary list.
void g2m_build_paths(AppState* app, const std::vector<Item*>& copies, NcToolTable* working,
                     const std::vector<std::uint8_t>& flags, ListHead* temp)
{
    const int panel = nced_panel_mode(app);
    for (Item* it : copies) {
        if (!g2m_convertible(it) || !g2m_passes(it, flags))
            continue;
        // Items of equal size share one tool. The reference stored in the path belongs to the
        // working table and has to be translated before the path goes into the layer.
        NcTool* tool = nc_tool_find_or_add(working, g2m_tool_size(app, it->aperture), kG2mToolMill);
        if (!tool)
            continue;
        // Circles become closed paths of kind 7, which are never joined; lines and arcs become
        // kind 1, the only kind the join passes look at.
        const int kind = g2m_kind(it) == kG2mItemCircle ? 7 : 1;
        NcPath* p = nc_path_new(app, kind, tool->reference, 0, 0, 0, 0, panel);
        if (!p)
            continue;
        if (kind == 7) {
            nc_path_set_circle(p, it->u.circle.cx, it->u.circle.cy, it->u.circle.r, 0, 0);
        } else if (g2m_kind(it) == kG2mItemArc) {
            const ItemArc& a = it->u.arc;
            ListHead* drawn = nc_mill_drawn_locs(p);
            // An arc takes two locations: the first holds the start with centre and radius, the
            // second is a plain point for the end.
            nc_loc_append_arc(app, drawn, a.sx, a.sy, a.cx, a.cy, a.r, 0);
            nc_loc_append_point(app, drawn, a.ex, a.ey);
        } else {
            ListHead* vertices = it->u.line.vertices;
            ListHead* drawn = nc_mill_drawn_locs(p);
            auto* v = vertices ? static_cast<VertexNode*>(vertices->first) : nullptr;
            // Stops at the list's count or at a null link, whichever comes first; a line of four
            // vertices gives four locations.
            for (int i = 0; v && i < vertices->count; ++i, v = v->next)
                nc_loc_append_point(app, drawn, v->x, v->y);
        }
        nc_path_append(app, temp, p);
    }
}

// Kind 2 is an arc inside a path, kind 6 an arc that opens one. The kind sits on the location
// where the arc starts, not where it ends.
bool g2m_is_arc(const NcLoc* loc)
{
    return loc && (loc->kind == 2 || loc->kind == 6);
}

// The point halfway along the arc that starts at loc.
bool g2m_arc_middle(NcLoc* loc, DbPoint* out)
{
    DbPoint s{}, e{}, c{};
    if (!nc_arc_points(loc, &s, &e, &c))
        return false;
    // nc_arc_points gives the counter-clockwise start and end
    double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    // The end angle must lie beyond the start for the average to fall on the arc. From 90 to -90
    // degrees the end becomes 270 and the middle 180; without the turn the middle would be 0, on
    // the opposite side. Equal angles count as a full circle.
    if (a1 <= a0)
        a1 += 2 * M_PI;
    const double m = (a0 + a1) / 2, r = nc_arc_radius(loc);
    *out = DbPoint{std::int32_t(std::lround(c.x + r * std::cos(m))), std::int32_t(std::lround(c.y + r * std::sin(m)))};
    return true;
}

// The arc starting at loc refitted through three points.
void g2m_refit(NcLoc* loc, DbPoint a, DbPoint b, DbPoint c)
{
    // Circumcentre of the three points. For (10,0), (0,10), (-10,0), d is 400, both numerators are
    // 0, and the result is centre (0,0) with radius 10. The sums are done in double because
    // squared coordinates would overflow 32 bits.
    const double d = 2.0 * (double(a.x) * (double(b.y) - c.y) + double(b.x) * (double(c.y) - a.y) +
                            double(c.x) * (double(a.y) - b.y));
    // d is zero when the points lie on one line or two of them coincide. No circle fits then, and
    // the arc keeps its old centre and radius.
    if (std::fabs(d) < 1e-9)
        return;
    const double a2 = double(a.x) * a.x + double(a.y) * a.y, b2 = double(b.x) * b.x + double(b.y) * b.y,
                 c2 = double(c.x) * c.x + double(c.y) * c.y;
    const double ux = (a2 * (double(b.y) - c.y) + b2 * (double(c.y) - a.y) + c2 * (double(a.y) - b.y)) / d;
    const double uy = (a2 * (double(c.x) - b.x) + b2 * (double(a.x) - c.x) + c2 * (double(b.x) - a.x)) / d;
    nc_arc_set_center(loc, std::int32_t(std::lround(ux)), std::int32_t(std::lround(uy)));
    nc_arc_set_radius(loc, std::int32_t(std::lround(std::hypot(ux - a.x, uy - a.y))));
}

// Steps back over locations of kinds 3 and 8 to the one where the preceding segment starts;
// nullptr when there is none.
NcLoc* g2m_prev_real(NcLoc* loc)
{
    for (NcLoc* p = loc ? loc->prev : nullptr; p; p = p->prev)
        if (p->kind != 3 && p->kind != 8)
            return p;
    return nullptr;
}

// Moves the end of list a (at last) and the start of list b (at first) onto
// one junction point: the midpoint of two straight ends, the arc's end when
// one side is an arc, the midpoint with both arcs refitted when both are.
void g2m_merge_junction(NcLoc* last, NcLoc* first)
{
    if (last->x == first->x && last->y == first->y)
        return;
    // The two sides are tested differently because a segment's kind is stored at its start: list
    // a's last segment starts at the real location before last, while list b's first segment
    // starts at first itself.
    NcLoc* a_arc = g2m_prev_real(last);
    const bool a_is_arc = g2m_is_arc(a_arc), b_is_arc = g2m_is_arc(first);
    // The sum is formed in 64 bits, since two large 32-bit coordinates could overflow. Halves are
    // cut towards zero: 10 and 13 give 11.
    const DbPoint mid{std::int32_t((std::int64_t(last->x) + first->x) / 2),
                      std::int32_t((std::int64_t(last->y) + first->y) / 2)};
    if (!a_is_arc && !b_is_arc) {
        nc_loc_set_xy(last, mid.x, mid.y);
        nc_loc_set_xy(first, mid.x, mid.y);
    } else if (b_is_arc && !a_is_arc) {
        // The straight side gives way, because moving an arc's end would leave its centre and
        // radius no longer matching its points.
        nc_loc_set_xy(last, first->x, first->y);
    } else if (a_is_arc && !b_is_arc) {
        nc_loc_set_xy(first, last->x, last->y);
    } else {
        // The middles and the outer ends are taken before the junction moves. Each arc is then
        // refitted through its fixed outer end, its old middle and the new junction, so its bulge
        // stays close to what it was.
        DbPoint am{}, bm{}, bend{};
        const bool ok_a = g2m_arc_middle(a_arc, &am), ok_b = g2m_arc_middle(first, &bm);
        NcLoc* b_end = nc_loc_next_real(first);
        if (b_end)
            nc_loc_pos(b_end, &bend);
        const DbPoint astart{a_arc->x, a_arc->y};
        nc_loc_set_xy(last, mid.x, mid.y);
        nc_loc_set_xy(first, mid.x, mid.y);
        if (ok_a)
            g2m_refit(a_arc, astart, am, mid);
        if (ok_b && b_end)
            g2m_refit(first, mid, bm, bend);
    }
}

// b's locations appended to a with the junction merged; b ends empty.
void g2m_append(AppState* app, ListHead* a, ListHead* b)
{
    auto* last = static_cast<NcLoc*>(a->last);
    auto* first = static_cast<NcLoc*>(b->first);
    // After the merge last and first share one position, so last is removed and first stays, as it
    // carries the kind of the segment that follows. Lists of three and two locations join into
    // four. With either list empty nothing is merged or removed.
    if (last && first) {
        g2m_merge_junction(last, first);
        nc_loc_delete(app, nullptr, a, &last);
    }
    nc_loc_list_copy_into(app, a, b);
    nc_loc_delete_list(app, nullptr, b);
}

// Gives 0 when the table lacks the path's tool, which reduces any tolerance derived from it to 0.
// The table must be the one the path's reference was taken from.
std::int32_t g2m_path_tool_size(NcToolTable* table, NcPath* p)
{
    NcTool* t = nc_tool_find(table, p->tool);
    return t ? t->size : 0;
}

// The distance is cut to a whole number before the test, so 25.9 passes a tolerance of 25. At
// tolerance 0 only coinciding points pass, as different whole-number positions are at least 1
// apart.
bool g2m_near(const NcLoc* a, const NcLoc* b, std::int32_t tolerance)
{
    const double d = std::hypot(double(a->x) - b->x, double(a->y) - b->y);
    return std::int64_t(d) <= tolerance;
}

// A join keeps the settings of just one path, so two paths may join only if tool, feed rate,
// compensation, panel and pilot settings all agree.
bool g2m_same_kind(const NcPath* p, const NcPath* q)
{
    return p->tool == q->tool && p->feed_rate == q->feed_rate && p->comp_side == q->comp_side &&
           p->comp_index == q->comp_index && p->panel == q->panel && p->pilot_holes == q->pilot_holes &&
           p->pilot_tool == q->pilot_tool;
}

// What the join helpers share. The table has to be the one the tool references in the listed paths
// refer to.
struct G2mJoin {
    AppState* app;
    LayerRec* layer;
    NcToolTable* table;
    ListHead* paths;
};

// Unlinks before freeing, so the list never holds a freed path. The caller's pointer is dead
// afterwards.
void g2m_drop(G2mJoin& j, NcPath* q)
{
    nc_path_unlink(j.paths, q);
    nc_path_free(j.app, j.layer, &q);
}

// The offset may be negative; the clean-up is given its magnitude.
void g2m_cleanup(G2mJoin& j, NcPath* p)
{
    const std::int32_t d = nc_path_comp_offset(j.app, j.table, p);
    nced_loc_cleanup(j.app, j.layer, nc_mill_drawn_locs(p), d < 0 ? -d : d);
}

// The four end pairings of p and q, in their order; 1 when joined.
int g2m_try_pair(G2mJoin& j, NcPath* p, NcPath* q, std::int32_t tolerance)
{
    ListHead* a = nc_mill_drawn_locs(p);
    ListHead* b = nc_mill_drawn_locs(q);
    auto* pf = static_cast<NcLoc*>(a->first);
    auto* pl = static_cast<NcLoc*>(a->last);
    auto* qf = static_cast<NcLoc*>(b->first);
    auto* ql = static_cast<NcLoc*>(b->last);
    // A path without locations has no ends to compare and is left alone.
    if (!pf || !qf)
        return 0;
    // Start meets start: p is reversed so that the shared point becomes its end. With p from A to
    // B and q from A to C, the result runs B, A, C.
    if (g2m_near(pf, qf, tolerance)) {
        nced_loc_reverse(j.app, a);
        g2m_append(j.app, a, b);
        g2m_cleanup(j, p);
        g2m_drop(j, q);
        return 1;
    }
    // Start of p meets end of q: p is added to q without reversing either, so here q survives and
    // p is the one freed.
    if (g2m_near(pf, ql, tolerance)) {
        g2m_append(j.app, b, a);
        g2m_drop(j, p);
        return 1;
    }
    if (g2m_near(pl, qf, tolerance)) {
        g2m_append(j.app, a, b);
        g2m_drop(j, q);
        return 1;
    }
    // End meets end: q is reversed first. With p from A to B and q from C to B, the result runs A,
    // B, C.
    if (g2m_near(pl, ql, tolerance)) {
        nced_loc_reverse(j.app, b);
        g2m_append(j.app, a, b);
        g2m_cleanup(j, p);
        g2m_drop(j, q);
        return 1;
    }
    return 0;
}

// One pass over every ordered pair: 1 after the first join (the pass is
// then started again), 0 when none joined, -1 when cancelled.
int g2m_join_pass(G2mJoin& j, bool quarter)
{
    for (auto* p = static_cast<NcPath*>(j.paths->first); p; p = p->next) {
        if (p->kind != 1)
            continue;
        // The wider tolerance is a quarter of p's tool size: a 10 mil tool, 127000, bridges gaps
        // up to 31750, or 2.5 mil.
        const std::int32_t tolerance = quarter ? g2m_path_tool_size(j.table, p) / 4 : 0;
        for (auto* q = static_cast<NcPath*>(j.paths->first); q; q = q->next) {
            if (q == p || q->kind != 1 || !g2m_same_kind(p, q))
                continue;
            // A join frees p or q, so neither loop may go on and the caller has to start over from
            // the head of the list. Cancelling is checked only here, after a join.
            if (g2m_try_pair(j, p, q, tolerance))
                return ui_status_cancel_check(j.app) ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

int nced_g2m_fix_errors()
{
    return g_g2m_fix_errors;
}

// Any non-zero value is stored as 1.
int mc_gerber2mill_set_fix_errors(int on)
{
    g_g2m_fix_errors = on ? 1 : 0;
    return 1;
}

// Joins exact matches until none are left, and only then bridges gaps, so that a near end is not
// taken while an exact partner is available. Returns 1 when nothing more joins and 0 on a cancel
// or a missing app or list; after a cancel the paths remaining in the list still belong to the
// caller.
int nced_g2m_join(AppState* app, LayerRec* layer, NcToolTable* table, ListHead* paths)
{
    if (!app || !paths)
        return 0;
    G2mJoin j{app, layer, table, paths};
    for (;;) {
        int r;
        while ((r = g2m_join_pass(j, false)) == 1) {
        }
        if (r < 0)
            return 0;
        // Gap joins can move ends onto new positions, so if any took place the exact passes run
        // again. This must end, because each join removes one path.
        bool joined = false;
        while ((r = g2m_join_pass(j, true)) == 1)
            joined = true;
        if (r < 0)
            return 0;
        if (!joined)
            return 1;
    }
}

int nced_g2m_close_ends(AppState* app, NcToolTable* table, NcPath* path)
{
    ListHead* drawn = nc_mill_drawn_locs(path);
    // Below three locations the path is a single segment, and pulling its ends together would
    // collapse a short line to nothing.
    if (!drawn || drawn->count < 3)
        return 0;
    auto* first = static_cast<NcLoc*>(drawn->first);
    auto* last = static_cast<NcLoc*>(drawn->last);
    if (!g2m_near(last, first, g2m_path_tool_size(table, path) / 4))
        return 0;
    // The path's own end and start are treated like the junction of two lists, with both locations
    // kept. Ends that already coincide are left as they are and still count as closed.
    g2m_merge_junction(last, first);
    (void)app;
    return 1;
}

// The tool a converted path is milled with: the target table's tool of the
// path's own size (Either or Mill), else its first Either or Mill tool.
NcTool* nced_g2m_tool_for(NcToolTable* table, std::int32_t size)
{
    // A size of 0 or less, as from a reference not found in its table, skips the search by size.
    // The result may be nullptr if the table has no millable tool at all.
    NcTool* t = size > 0 ? nc_tool_find_by_size(table, size, kG2mToolMill) : nullptr;
    return t ? t : nc_tool_first_millable(table);
}

// Returns the number of paths placed in the target layer. Paths are built against a temporary
// working table and held in a private list, then circles are placed, open paths are joined and
// placed, and everything temporary is released at the end. A failed step skips ahead to that
// release instead of returning early.
int nced_gerber_to_mill(AppState* app, int source_number, int target_number, int table_number, int remove_redundant,
                        int convert_arcs, const char* dcodes)
{
    if (!app)
        return 0;
    ListHead* layers = app->current_list;
    LayerRec* source = lyr_find_existing(layers, source_number);
    if (!source)
        return 0;
    // From here on every exit has to restore the view and call undo_pop_recording, as both returns
    // below do.
    undo_clear_all(app);
    ViewRecord view{};
    view_save(app, &view);
    ui_status_message(app, "Gerber Data to Mill Data");
    // A negative number asks for a new layer, and a number that matches no layer is handled the
    // same way. The created flag decides later whether an unused result may be deleted.
    LayerRec* target = target_number >= 0 ? lyr_find_existing(layers, target_number) : nullptr;
    const bool created = !target;
    if (created)
        target = nced_new_nc_layer(layers, kG2mMillFileKind);
    if (!target) {
        view_restore(app, &view);
        undo_pop_recording();
        return 0;
    }

    std::vector<std::uint8_t> flags(kG2mEntries, 0);
    edit_range_list_parse(flags.data(), kG2mEntries, dcodes ? dcodes : "", 1);
    // the layer's own items are told apart from the copies by this list
    std::unordered_set<Item*> own;
    for (Item* it : g2m_items_of(app, target))
        own.insert(it);
    g2m_copy_items(app, source, target, flags);

    bool clean = true;
    if (convert_arcs) {
        // A zero result stops the conversion: with clean false no working table is made, and only
        // the final release of copies and layer runs.
        clean = s2a_convert_layer(app, target, s2a_arc_type(), kG2mArcFit) != 0;
        draw_layer(app, target, 0);
    }
    if (clean && remove_redundant) {
        Box box{};
        sel_box_empty(&box);
        // A layer without extents has nothing to clean and counts as success; only a zero result
        // from the removal itself stops the conversion.
        clean = !sel_layer_extents(app, target, &box) ||
                cln_redundant_data_remove(app, target, &box, kG2mRedundant, 0, 0) != 0;
        draw_layer(app, target, 0);
    }
    // Gathered after the clean-up steps, so the list holds the items as those steps left them and
    // not the ones first copied.
    std::vector<Item*> copies;
    for (Item* it : g2m_items_of(app, target))
        if (!own.count(it))
            copies.push_back(it);

    int converted = 0;
    ListHead* tables = nc_tbl_list(app);
    NcToolTable* working = nullptr;
    NcToolTable* chosen = nullptr;
    ListHead temp{nullptr, nullptr, 0};
    if (clean)
        working = nc_tbl_add_default(app, tables, kG2mTableMill);
    if (working) {
        lyr_assign_tool_table(app, target, working);
        // A number with no table behind it leaves the working table as the layer's final one.
        chosen = nc_tbl_find(tables, table_number);
        if (!chosen)
            chosen = working;
        g2m_build_paths(app, copies, working, flags, &temp);
    }
    if (working && temp.first) {
        nced_g2m_props_reset();
        // Only a chosen table without a single millable tool is filled, with one tool for each in
        // the working table. A table that has some is left as it is, and sizes it lacks fall back
        // to its first millable tool.
        if (chosen != working && !nc_tool_first_millable(chosen))
            for (NcTool* t = static_cast<NcTool*>(working->tools.first); t; t = t->next)
                g2m_add_mill_tool(chosen, t->size);
        lyr_assign_tool_table(app, target, chosen);
        // While a macro runs the property dialogs are skipped and every path is accepted as built.
        const bool playing = app->command && app->command->macro_running;

        // milled circles first
        for (auto* p = static_cast<NcPath*>(temp.first); p;) {
            // Read before p is unlinked or freed, after which its own link can no longer be
            // followed.
            NcPath* next = p->next;
            if (p->kind != 7) {
                p = next;
                continue;
            }
            nc_path_unlink(&temp, p);
            // Translates the reference by way of the size: the working table turns it into a size,
            // the chosen table turns that into its own reference. A 127000 tool that is 1 in the
            // first and 5 in the second becomes 5.
            NcTool* tool = nced_g2m_tool_for(chosen, g2m_path_tool_size(working, p));
            p->tool = tool ? tool->reference : 0;
            DbPoint c{};
            std::int32_t r = 0;
            int outside = 0, direction = 0;
            nc_path_circle(p, &c, &r);
            nc_path_circle_flags(p, &outside, &direction);
            // Centre and radius are snapped, while the side and direction read just before are
            // handed back unchanged.
            nc_path_set_circle(p, nc_mill_snap(app, c.x), nc_mill_snap(app, c.y), nc_mill_snap(app, r), outside,
                               direction);
            // Turning down a circle's dialog discards that circle only, and the loop goes on.
            if (playing || nced_g2m_circle_props(app, source, target, p)) {
                nc_path_insert_sorted(app, lyr_nc_paths(target), p);
                nc_path_expand(app, target, p);
                draw_layer(app, target, 0);
                app_mark_modified(app);
                ++converted;
            } else {
                nc_path_free(app, target, &p);
            }
            p = next;
        }

        ui_status_cancel_open(app, "Joining Paths");
        ui_status_message(app, "Joining Paths");
        // Joining uses the working table, because the paths in temp still carry its references.
        const bool joined = nced_g2m_join(app, target, working, &temp) != 0;
        ui_status_cancel_close(app);
        // A cancelled join drops the open paths still in temp; the circles placed earlier stay and
        // count as converted.
        if (joined) {
            // Ends are closed for all paths before any reference is translated, since the gap
            // allowed depends on the tool size in the working table.
            for (auto* p = static_cast<NcPath*>(temp.first); p; p = p->next) {
                nced_g2m_close_ends(app, working, p);
                nc_locs_round_to_output(app, nc_mill_drawn_locs(p));
            }
            // Each turn unlinks the first path, which is then either freed or handed to the layer,
            // so the loop ends with temp empty.
            while (auto* p = static_cast<NcPath*>(temp.first)) {
                nc_path_unlink(&temp, p);
                NcTool* tool = nced_g2m_tool_for(chosen, g2m_path_tool_size(working, p));
                p->tool = tool ? tool->reference : 0;
                ListHead* drawn = nc_mill_drawn_locs(p);
                // A path without locations is dropped without showing a dialog, and so is one
                // whose dialog is turned down.
                if (!drawn->first || (!playing && !nced_g2m_mill_props(app, source, target, p))) {
                    nc_path_free(app, target, &p);
                    continue;
                }
                auto* first = static_cast<NcLoc*>(drawn->first);
                auto* last = static_cast<NcLoc*>(drawn->last);
                // Marks the ends: kind 6 opens with an arc, 5 with a straight segment, and 4
                // closes the path. A path of one location keeps its opening kind, as the closing
                // one would overwrite it.
                first->kind = g2m_is_arc(first) ? 6 : 5;
                if (last != first)
                    last->kind = 4;
                // The correction needs all three: the option on, a compensation side set, and a
                // path for which no self-crossing is reported.
                if (g_g2m_fix_errors && p->comp_side != 0 && !nced_path_self_crossings(drawn, nullptr))
                    nced_comp_correct_path(app, target, p);
                nc_path_insert_sorted(app, lyr_nc_paths(target), p);
                // The offset is looked up in the chosen table now, because p->tool was translated
                // above.
                const std::int32_t d = nc_path_comp_offset(app, chosen, p);
                nced_loc_cleanup(app, target, drawn, d < 0 ? -d : d);
                nc_path_expand(app, target, p);
                app_mark_modified(app);
                ++converted;
            }
        }
    }
    // Frees whatever was not placed, such as the open paths after a cancelled join.
    while (auto* p = static_cast<NcPath*>(temp.first)) {
        nc_path_unlink(&temp, p);
        nc_path_free(app, target, &p);
    }
    // The working table stays only if it became the layer's own table and at least one path was
    // placed.
    if (working && (chosen != working || !converted))
        nc_tbl_delete(app, tables, &working);
    // only the copies go; items the layer had before stay
    ListHead* items = dsn_item_list(app);
    for (Item* it : copies)
        itm_delete(app, items, it, 1);
    // A layer made for this run is removed again if nothing ended up in it; a layer that existed
    // before is kept.
    if (!converted && created)
        lyr_delete(app, layers, target);
    nced_tool_table_menu_rebuild(app);
    view_restore(app, &view);
    undo_pop_recording();
    return converted;
}

// The arguments follow the order the dialog posts: source, target, table, redundant, arcs,
// D-codes. The result is 1 even if nothing was converted.
int mc_nc_gerber_to_mill(AppState* app, int a1, int a2, int a3, int a4, int a5, const char* text)
{
    nced_gerber_to_mill(app, a1, a2, a3, a4, a5, text);
    return 1;
}
