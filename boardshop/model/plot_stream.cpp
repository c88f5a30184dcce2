// The plot-stream builder: pen actions of plotter data (move, draw, flash,
// text, arc, polygon points) turned into line, arc, circle, text and polygon
// Items and pads of the design, journalled and indexed as drawn by hand.
// Works on PlotStream and the pending outline held in the session record.
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

PlotStream ps_g_state = {0, 0, kPsMove, 1, nullptr, 0, -1};

const PlotStreamServices kPsRealServices = {poly_outline_valid, poly_add_from_vertices, poly_split_cutlines,
                                            dff_expand_poly, sel_arc_to_points};
const PlotStreamServices* ps_svc = &kPsRealServices;

constexpr std::int32_t kPsThinSize = 12700;  // 1 mil: self-crossing outlines are kept as such lines

ListHead*& ps_pending(AppState* app) { return app->session->plot_outline; }

void ps_drop_pending(AppState* app)
{
    if (ps_pending(app))
        vtx_list_free(ps_pending(app), 1);
    ps_pending(app) = nullptr;
}

// a new pending outline holding the current point
void ps_start_outline(AppState* app)
{
    ps_drop_pending(app);
    ps_pending(app) = vtx_list_new();
    if (ps_pending(app))
        vtx_append(ps_pending(app), ps_g_state.x, ps_g_state.y, 0);
}

bool ps_setting_is_no(const char* section, const char* key)
{
    char value[16] = "";
    ini_read(section, key, "Yes", value, int(sizeof value));
    return std::strcmp(value, "No") == 0;
}

void ps_tag(Item* item, int tag)
{
    if (item)
        item->group = std::uint8_t(tag);
}

// ---- outline repair ----------------------------------------------------------

ListHead* ps_ring_of(const std::vector<DbPoint>& points, std::size_t from)
{
    ListHead* ring = vtx_list_new();
    if (!ring)
        return nullptr;
    for (std::size_t k = from; k < points.size(); ++k)
        vtx_append(ring, points[k].x, points[k].y, 0);
    vtx_append(ring, points[from].x, points[from].y, 0);
    return ring;
}

// The closed outline split into closed rings wherever the walk comes back to
// a point it has passed: each loop so closed becomes a ring of its own, the
// rest (holding the start) the first ring. Loops of fewer than three corners
// are spurs and dropped. False when a ring still crosses itself.
bool ps_polygon_fix(ListHead* outline, std::vector<ListHead*>* rings)
{
    std::vector<DbPoint> walk;
    std::vector<ListHead*> loops;
    int n = vtx_count(outline);
    VertexNode* v = vtx_first(outline);
    for (int k = 0; v && k < n - 1; ++k, v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        std::size_t at = walk.size();
        for (std::size_t j = walk.size(); j-- > 0;)
            if (walk[j].x == p.x && walk[j].y == p.y) {
                at = j;
                break;
            }
        if (at == walk.size()) {
            walk.push_back(p);
            continue;
        }
        if (walk.size() - at >= 3)
            loops.push_back(ps_ring_of(walk, at));
        walk.resize(at + 1);
    }
    if (walk.size() >= 3)
        rings->push_back(ps_ring_of(walk, 0));
    rings->insert(rings->end(), loops.begin(), loops.end());
    bool ok = !rings->empty();
    for (ListHead*& r : *rings)
        if (!r || !ps_svc->outline_valid(r))
            ok = false;
    return ok;
}

void ps_free_rings(std::vector<ListHead*>& rings, std::size_t from)
{
    for (std::size_t k = from; k < rings.size(); ++k)
        if (rings[k])
            vtx_list_free(rings[k], 1);
    rings.resize(from);
}

// Rings that could not be repaired are kept as thin lines.
void ps_rings_as_lines(AppState* app, std::vector<ListHead*>& rings, int tag)
{
    for (ListHead*& r : rings)
        if (r)
            ps_outline_as_line(app, r, tag);
    rings.clear();
}

ListHead* ps_copy(ListHead* vertices) { return geo_vertex_list_copy(vertices); }

// One piece of an outline split at its cut lines: its outline and voids,
// repaired, added to `target` (the design's Items or the current polygon's
// voids).
void ps_add_cut_piece(AppState* app, Item* piece, ListHead* target, bool design_list, int tag)
{
    PlotStream& ps = ps_g_state;
    int fill = ps.fill_mode;
    std::vector<ListHead*> rings;
    ListHead* copy = ps_copy(itm_vertices(piece));
    bool ok = copy && ps_polygon_fix(copy, &rings);
    if (copy)
        vtx_list_free(copy, 1);
    if (!ok) {
        ps_rings_as_lines(app, rings, tag);
        return;
    }
    bool split = rings.size() > 1;
    Item* poly = ps_svc->add_from_vertices(app, target, rings[0], app->attr, fill, design_list ? 1 : 0);
    rings[0] = nullptr;
    if (fill == 1 && poly) {
        ps_tag(poly, tag);
        ps.current_poly = poly;
        bool told = false;
        ListHead* voids = itm_poly_voids(piece);
        for (Item* v = voids ? itm_first(voids) : nullptr; v; v = itm_next(v)) {
            std::vector<ListHead*> vr;
            ListHead* vcopy = ps_copy(itm_vertices(v));
            bool vok = vcopy && ps_polygon_fix(vcopy, &vr);
            if (vcopy)
                vtx_list_free(vcopy, 1);
            if (!vok) {
                ps_rings_as_lines(app, vr, tag);
                continue;
            }
            std::size_t most = 0;
            for (std::size_t k = 1; k < vr.size(); ++k)
                if (vtx_count(vr[k]) > vtx_count(vr[most]))
                    most = k;
            ListHead* ring = vr[most];
            vr[most] = nullptr;
            ps_free_rings(vr, 0);
            DbPoint first = vtx_location(vtx_first(ring));
            if (split && !poly_point_inside(first.x, first.y, itm_vertices(poly))) {
                if (!told) {
                    char text[256];
                    std::snprintf(text, sizeof text,
                                  "Void at %s (%s) dropped from polygon;\n input may be self-intersecting",
                                  unit_format_xy_cur_trimmed(app, first.x, first.y), unit_name_cur(app));
                    ui_message_box(app, text, "Polygon");
                    told = true;
                }
                vtx_list_free(ring, 1);
                continue;
            }
            ps_svc->add_from_vertices(app, itm_poly_void_list(poly), ring, app->attr, -1, 0);
        }
    }
    for (std::size_t k = 1; k < rings.size(); ++k) {
        Item* more = ps_svc->add_from_vertices(app, target, rings[k], app->attr, fill, design_list ? 1 : 0);
        rings[k] = nullptr;
        if (fill == 1)
            ps_tag(more, tag);
    }
}

}  // namespace

PlotStream* ps_state() { return &ps_g_state; }

const PlotStreamServices* ps_set_services(const PlotStreamServices* services)
{
    const PlotStreamServices* before = ps_svc;
    ps_svc = services ? services : &kPsRealServices;
    return before;
}

// ---- attributes, flashes and thin lines ----------------------------------------

int ps_set_attr(AppState* app, int dcode, std::int32_t width)
{
    if (dcode >= 10)
        return attr_set_dcode(app, dcode);
    DrawAttr* attr = app->attr;
    // D-codes 0..9 are pen numbers, not apertures: the line has its own width
    attr->dcode = dcode >= 0 ? -1 : dcode;
    attr->width = width > 0 ? width : 0;
    attr->flags = 0x81;
    return 1;
}

PadNode* ps_flash_at(AppState* app, std::int32_t x, std::int32_t y, int tag)
{
    int reg = 0;
    ListHead* pads = pad_list_of_editor(app, &reg);
    PadNode* pad = pad_create(app, pads, x, y, app->attr->layer, app->attr->dcode, nullptr, reg);
    if (pad)
        pad_set_work_mark(pad, tag);
    return pad;
}

int ps_ensure_thin_aperture(AppState* app, std::int32_t, std::int32_t)
{
    PlotStream& ps = ps_g_state;
    // made once, and again when the table no longer holds it (a new design)
    if (ps.thin_made) {
        Aperture* held = apt_table_get(app->apertures, ps.thin_index);
        if (held && apt_type(held) == 1 && apt_size_x(held) == kPsThinSize)
            return 1;
    }
    Aperture* round = apt_create(1);
    if (!round)
        return 0;
    apt_set_size_x(round, kPsThinSize);
    ps.thin_index = apt_table_find_or_add(app->apertures, round);
    apt_delete(round);
    ps.thin_made = 1;
    return 1;
}

int ps_thin_attr(AppState* app, DrawAttr* out)
{
    if (!ps_g_state.thin_made)
        return 0;
    *out = *app->attr;
    out->dcode = ps_g_state.thin_index;
    // drawn with the aperture, not a width of its own
    out->width = -1;
    return 1;
}

Item* ps_outline_as_line(AppState* app, ListHead* vertices, int tag)
{
    DrawAttr attr{};
    ps_ensure_thin_aperture(app, 0, 0);
    if (!ps_thin_attr(app, &attr)) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    Item* line = itm_add_line(app, dsn_item_list(app), vertices, &attr, nullptr, 1);
    ps_tag(line, tag);
    return line;
}

int ps_items_set_flag(ListHead* items, int tag)
{
    for (Item* it = items ? itm_first(items) : nullptr; it; it = itm_next(it))
        ps_tag(it, tag);
    return 1;
}

// ---- finishing outlines ----------------------------------------------------------

int ps_flush_line(AppState* app, int tag)
{
    PlotStream& ps = ps_g_state;
    ps.current_poly = nullptr;
    ListHead* outline = ps_pending(app);
    ps_pending(app) = nullptr;
    if (!outline)
        return 0;
    if (vtx_count(outline) == 1) {
        DbPoint p = vtx_location(vtx_first(outline));
        vtx_list_free(outline, 1);
        return ps_flash_at(app, p.x, p.y, tag) != nullptr;
    }
    Item* line = itm_add_line(app, dsn_item_list(app), outline, app->attr, nullptr, 1);
    ps_tag(line, tag);
    return line != nullptr;
}

int ps_flush_polygon(AppState* app, int tag)
{
    PlotStream& ps = ps_g_state;
    ListHead* outline = ps_pending(app);
    ps_pending(app) = nullptr;
    if (!outline)
        return 0;
    if (!poly_close_vertices(outline)) {
        vtx_list_free(outline, 1);
        return 0;
    }
    bool into_void = ps.fill_mode != 1 && ps.current_poly;
    if (!ps_setting_is_no("Photoplotter", "UsePolyEngine")) {
        // the rule library cleans the outline of its self-crossings
        ListHead* copy = ps_copy(outline);
        vtx_list_free(outline, 1);
        RuleDb* db = dff_db_acquire();
        ListHead* clean = copy ? ps_svc->expand_poly(copy, 0, 1) : nullptr;
        if (copy)
            vtx_list_free(copy, 1);
        for (Item* it = clean ? itm_first(clean) : nullptr; it; it = itm_next(it))
            itm_set_layer(it, app->attr->layer);
        if (clean && itm_first(clean)) {
            if (into_void) {
                itm_list_splice_undo(app, clean, itm_poly_void_list(ps.current_poly));
            } else {
                ps_items_set_flag(clean, tag);
                ps.current_poly = itm_first(clean);
                int index = 0;
                ListHead* to = itm_list_of_editor(app, &index);
                if (index)
                    itm_list_move_indexed(app, clean, to);
                else
                    itm_list_splice_undo(app, clean, to);
            }
        }
        if (clean)
            itm_list_free(clean);
        dff_db_release(db);
        return 1;
    }
    ListHead* design = dsn_item_list(app);
    if (!ps_setting_is_no("Preferences", "Remove_Cutlines")) {
        ListHead* pieces = lst_new_counted();
        if (pieces) {
            ps_svc->split_cutlines(app, app->attr, outline, pieces, 0, 1.0, 0);
            ListHead* target = into_void ? itm_poly_void_list(ps.current_poly) : design;
            bool design_list = target == design;
            for (Item* piece = itm_first(pieces); piece; piece = itm_next(piece))
                ps_add_cut_piece(app, piece, target, design_list, tag);
            itm_list_free(pieces);
        }
        vtx_list_free(outline, 1);
        return 1;
    }
    if (!ps_svc->outline_valid(outline)) {
        ps_outline_as_line(app, outline, tag);
        return 1;
    }
    if (ps.fill_mode == 1) {
        Item* poly = ps_svc->add_from_vertices(app, design, outline, app->attr, 1, 1);
        ps_tag(poly, tag);
        ps.current_poly = poly;
    } else if (ps.current_poly) {
        ps_svc->add_from_vertices(app, itm_poly_void_list(ps.current_poly), outline, app->attr, ps.fill_mode, 0);
    } else {
        ps_svc->add_from_vertices(app, design, outline, app->attr, ps.fill_mode, 1);
    }
    return 1;
}

// ---- the primitives ----------------------------------------------------------------

int ps_flush(AppState* app, int tag)
{
    if (ps_g_state.last == kPsDraw)
        return ps_flush_line(app, tag);
    if (ps_g_state.last == kPsPolyPoint)
        return ps_flush_polygon(app, tag);
    return 0;
}

int ps_move(AppState* app, std::int32_t x, std::int32_t y, int dcode, std::int32_t width, int tag)
{
    ps_flush(app, tag);
    ps_set_attr(app, dcode, width);
    ps_g_state.x = x;
    ps_g_state.y = y;
    ps_g_state.last = kPsMove;
    return 1;
}

int ps_move_fill(AppState* app, std::int32_t x, std::int32_t y, int, int tag, int fill_mode)
{
    ps_flush(app, tag);
    ps_set_attr(app, -1, 0);
    ps_g_state.x = x;
    ps_g_state.y = y;
    ps_g_state.fill_mode = fill_mode;
    ps_g_state.last = kPsFillMove;
    return 1;
}

int ps_draw(AppState* app, std::int32_t x, std::int32_t y, int dcode, std::int32_t width, int)
{
    PlotStream& ps = ps_g_state;
    if (!ps_pending(app) || ps.last == kPsMove)
        ps_start_outline(app);
    ps_set_attr(app, dcode, width);
    ps.x = x;
    ps.y = y;
    if (ps_pending(app))
        vtx_append(ps_pending(app), x, y, 0);
    ps.last = kPsDraw;
    return 1;
}

int ps_poly_point(AppState* app, std::int32_t x, std::int32_t y, int)
{
    PlotStream& ps = ps_g_state;
    if (!ps_pending(app) || ps.last == kPsMove || ps.last == kPsFillMove)
        ps_start_outline(app);
    ps_set_attr(app, -1, 0);
    ps.x = x;
    ps.y = y;
    if (ps_pending(app))
        vtx_append(ps_pending(app), x, y, 0);
    ps.last = kPsPolyPoint;
    return 1;
}

int ps_flash_dcode(AppState* app, std::int32_t x, std::int32_t y, int dcode, int tag)
{
    ps_flush(app, tag);
    attr_set_dcode(app, dcode);
    ps_g_state.x = x;
    ps_g_state.y = y;
    ps_g_state.last = kPsFlash;
    return ps_flash_at(app, x, y, tag) != nullptr;
}

int ps_text(AppState* app, std::int32_t x, std::int32_t y, const char* text, int tag)
{
    ps_flush(app, tag);
    Item* item = itm_add_text(app, dsn_item_list(app), text, x, y, x, y, &app->settings->text_style, app->attr,
                              nullptr, 1);
    ps_tag(item, tag);
    ps_g_state.last = kPsText;
    return item != nullptr;
}

int ps_arc(AppState* app, DbPoint centre, DbPoint start, DbPoint end, int direction, int dcode, std::int32_t width,
           int tag)
{
    ps_flush(app, tag);
    ps_set_attr(app, dcode, width);
    ps_g_state.last = kPsArc;
    // stored counter-clockwise from start to end
    if (direction == 5) {
        DbPoint t = start;
        start = end;
        end = t;
    }
    std::int32_t r = geo_distance(centre.x, centre.y, start.x, start.y);
    ListHead* list = dsn_item_list(app);
    Item* item = nullptr;
    if (app->settings->output.sectorize) {
        ListHead* points = ps_svc->arc_to_points(start.x, start.y, end.x, end.y, centre.x, centre.y,
                                                 app->settings->output.sect_angle, 0, nullptr, 0);
        if (points)
            item = itm_add_line(app, list, points, app->attr, nullptr, 1);
    } else if (start.x == end.x && start.y == end.y) {
        item = itm_add_circle(app, list, centre.x, centre.y, r, app->attr, nullptr, 1);
    } else {
        item = itm_add_arc(app, list, centre.x, centre.y, r, start.x, start.y, end.x, end.y, app->attr, nullptr, 1);
    }
    ps_tag(item, tag);
    return item != nullptr;
}

// ---- the node list ----------------------------------------------------------------------

PsList* ps_list_new()
{
    auto* list = static_cast<PsList*>(mem_alloc(sizeof(PsList)));
    if (list)
        *list = PsList{nullptr, nullptr, 0, 0};
    return list;
}

PsNode* ps_list_push_front(PsList* list, PsNode* node)
{
    if (!list || !node)
        return nullptr;
    node->next = list->first;
    list->first = node;
    if (!list->last)
        list->last = node;
    return node;
}

PsNode* ps_list_push_back(PsList* list, PsNode* node)
{
    if (!list || !node)
        return nullptr;
    node->next = nullptr;
    if (list->last)
        list->last->next = node;
    else
        list->first = node;
    list->last = node;
    return node;
}

PsNode* ps_list_remove(PsList* list, PsNode* node)
{
    if (!list || !node)
        return nullptr;
    PsNode* prev = nullptr;
    for (PsNode* n = list->first; n; prev = n, n = n->next) {
        if (n != node)
            continue;
        (prev ? prev->next : list->first) = n->next;
        if (list->last == n)
            list->last = prev;
        n->next = nullptr;
        return n;
    }
    return nullptr;
}

int ps_list_count(const PsList* list)
{
    int n = 0;
    for (const PsNode* p = list ? list->first : nullptr; p; p = p->next)
        ++n;
    return n;
}
