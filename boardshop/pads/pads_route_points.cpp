// PADS import: the route point lines of one connection. Each line is a
// vertex with its layer, width and flag word; words after them mark vias,
// arc centres, jumper ends, teardrops and thermals. The points become line
// and arc items of the net with round apertures of the trace width, vias of
// the net, jumper bodies and the thermal sites of the plane thermal step.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "fabrules/fabrules.h"
#include "pads/pads_trim.h"
#include "pads/td_teardrop.h"

namespace {

constexpr std::int32_t kPadsrpNoPadTrim = 4096;  // flag bit 12: no teardrop, no trimming
constexpr std::int32_t kPadsrpPinSnap = 3;       // a point this close to a pin is on it
constexpr int kPadsrpAnnular = 3;                // pads_shape_code("A")
constexpr int kPadsrpEnd = -1;                   // the line had the route end code
constexpr double kPadsrpPi = 3.14159265358979323846;

struct PadsrpState {
    AppState* app;
    NetRec* net;
    ListHead* items;
    ListHead* vertices;
    DrawAttr attr;
    PadsRoutePoint prev, cur;
    LayerRec* cur_layer;
    LayerRec* prev_layer;            // the previous point's layer
    bool arc_pending;
    bool arc_end_missing;            // "CW": the first end is the arc's end
    std::int32_t arc_sx, arc_sy, arc_ex, arc_ey, arc_cx, arc_cy;
    bool std_via;                    // a layer change asks for the standard via
    std::int32_t std_via_x, std_via_y;
    bool repeated;                   // the point repeats the last vertex
    const PadsConnection* connection;
};

bool padsrp_is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }

// the polyline so far as a line item of the net when it has two or more
// vertices and a layer; a new empty list follows
void padsrp_flush(PadsrpState* s)
{
    if (vtx_count(s->vertices) > 1 && s->attr.layer &&
        itm_add_line(s->app, s->items, s->vertices, &s->attr, s->net, 1)) {
        s->vertices = vtx_list_new();
        return;
    }
    vtx_list_free(s->vertices, 1);
    s->vertices = vtx_list_new();
}

double padsrp_degrees(std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y)
{
    double d = std::atan2(double(y) - cy, double(x) - cx) * 180.0 / kPadsrpPi;
    if (d < 0)
        d += 360.0;
    return d;
}

// how far the trace end at the point is pulled back, 0 when it is not on an
// annular pad
std::int32_t padsrp_trim_of(const PadsRoutePoint& p)
{
    if (!p.annular_end)
        return 0;
    return p.annular_at_a ? p.trim_a : p.annular_at_b ? p.trim_b : 0;
}

// Both ends of the pending arc pulled back from annular pads; the arc is
// left whole when a chord does not fit.
void padsrp_trim_arc(PadsrpState* s, std::int32_t first_trim, std::int32_t second_trim)
{
    // the first end is the previous point, the second the current one
    const std::int32_t t_start = s->arc_end_missing ? second_trim : first_trim;
    const std::int32_t t_end = s->arc_end_missing ? first_trim : second_trim;
    PadsTrimArc arc{s->arc_cx, s->arc_cy, geo_distance(s->arc_cx, s->arc_cy, s->arc_sx, s->arc_sy), 0, 0};
    if (arc.radius <= 0)
        return;
    arc.start = std::atan2(double(s->arc_sy) - arc.cy, double(s->arc_sx) - arc.cx);
    double end = std::atan2(double(s->arc_ey) - arc.cy, double(s->arc_ex) - arc.cx);
    if (end <= arc.start)
        end += 2 * kPadsrpPi;
    arc.sweep = end - arc.start;
    if (!pads_trim_arc_ends(&arc, t_start, t_end))
        return;
    // each coordinate rounded to the nearest unit
    s->arc_sx = arc.cx + std::int32_t(std::lround(arc.radius * std::cos(arc.start)));
    s->arc_sy = arc.cy + std::int32_t(std::lround(arc.radius * std::sin(arc.start)));
    s->arc_ex = arc.cx + std::int32_t(std::lround(arc.radius * std::cos(arc.start + arc.sweep)));
    s->arc_ey = arc.cy + std::int32_t(std::lround(arc.radius * std::sin(arc.start + arc.sweep)));
}

// The pending arc ends at the current point: an arc item when its ends are
// half a mil apart or more.
void padsrp_complete_arc(PadsrpState* s, bool trim)
{
    if (s->arc_end_missing)
        s->arc_ex = s->cur.x, s->arc_ey = s->cur.y;
    else
        s->arc_sx = s->cur.x, s->arc_sy = s->cur.y;
    if (trim)
        padsrp_trim_arc(s, padsrp_trim_of(s->prev), padsrp_trim_of(s->cur));
    s->arc_pending = false;
    const std::int32_t radius = geo_distance(s->arc_cx, s->arc_cy, s->arc_ex, s->arc_ey);
    if (!td_points_apart_half_mil(s->arc_sx, s->arc_sy, s->arc_ex, s->arc_ey))
        return;
    const double turn = padsrp_degrees(s->arc_cx, s->arc_cy, s->arc_ex, s->arc_ey) -
                        padsrp_degrees(s->arc_cx, s->arc_cy, s->arc_sx, s->arc_sy);
    if (turn < 0 && std::fabs(turn) < 180.0) {
        std::swap(s->arc_sx, s->arc_ex);
        std::swap(s->arc_sy, s->arc_ey);
    }
    itm_add_arc(s->app, s->items, s->arc_cx, s->arc_cy, radius, s->arc_sx, s->arc_sy, s->arc_ex, s->arc_ey, &s->attr,
                s->net, 1);
}

// A straight segment pulled back from annular pads at its ends.
void padsrp_trim_line(PadsrpState* s)
{
    PadsTrimPoint p0{s->prev.x, s->prev.y}, p1{s->cur.x, s->cur.y};
    const bool start = s->prev.annular_at_a != 0;
    const bool end = s->cur.annular_at_b != 0;
    if (start)
        pads_trim_line_end(&p0, &p1, PadsTrimPoint{s->prev.x, s->prev.y}, s->prev.trim_a);
    if (end)
        pads_trim_line_end(&p0, &p1, PadsTrimPoint{s->cur.x, s->cur.y}, s->cur.trim_b);
    if (start) {
        vtx_list_free(s->vertices, 1);
        s->vertices = vtx_list_new();
        vtx_append(s->vertices, p0.x, p0.y, 0);
        vtx_append(s->vertices, p1.x, p1.y, 0);
        s->prev.x = p0.x, s->prev.y = p0.y;
    }
    if (end) {
        if (VertexNode* last = vtx_last(s->vertices))
            vtx_set(last, p1.x, p1.y, vtx_type(last));
        padsrp_flush(s);
        vtx_append(s->vertices, s->cur.x, s->cur.y, 0);
    }
}

// The aperture of the point's width and its layer: a change ends the
// polyline at the previous vertex and starts a new one there, so that the
// segment into the point has the point's width and layer.
void padsrp_aperture(PadsrpState* s)
{
    const int dcode =
        apt_table_find_or_add_shape(s->app->apertures, 1, s->cur.width, s->cur.width, 0.0, nullptr, nullptr);
    if (dcode == s->attr.dcode && s->cur_layer == s->attr.layer)
        return;
    if (vtx_count(s->vertices) > 1) {
        // a point that repeats the last vertex added none: the polyline
        // ends there whole
        VertexNode* last = vtx_last(s->vertices);
        DbPoint joint = vtx_location(last);
        if (!s->repeated) {
            joint = vtx_location(vtx_prev(last));
            vtx_remove(s->vertices, last, 0);
        }
        padsrp_flush(s);
        vtx_append(s->vertices, joint.x, joint.y, 0);
        if (s->cur_layer && g_pads.via_decal_seen && s->cur_layer != s->attr.layer) {
            s->std_via = true;
            s->std_via_x = joint.x, s->std_via_y = joint.y;
        }
    } else {
        vtx_list_free(s->vertices, 1);
        s->vertices = vtx_list_new();
    }
    vtx_append(s->vertices, s->cur.x, s->cur.y, 0);
    s->attr.layer = s->cur_layer;
    s->attr.dcode = dcode;
}

void padsrp_place_named(PadsrpState* s, const char* name, std::int32_t x, std::int32_t y)
{
    Padstack* padstack = nullptr;
    if (pads_via_padstack(name, &padstack) && padstack)
        pads_via_place(s->app, net_vias(s->net), x, y, padstack, s->net);
}

// Token 5: an arc centre, a via name or a word that asks for nothing.
int padsrp_token5(PadsReader* r, PadsrpState* s)
{
    const char* t = r->tokens[5];
    if (g_pads.version >= 5 && padsrp_is(t, "R"))
        return kPadsOk;
    if (padsrp_is(t, "CW") || padsrp_is(t, "CCW")) {
        // a centre on the last vertex added none to remove
        if (!s->repeated)
            vtx_remove(s->vertices, vtx_last(s->vertices), 0);
        s->arc_cx = s->cur.x, s->arc_cy = s->cur.y;
        VertexNode* last = vtx_last(s->vertices);
        if (!last) {
            pads_message(19, kSeverityError, s->arc_cx, s->arc_cy, r->line_number);
            return kPadsFailed;
        }
        DbPoint first = vtx_location(last);
        if (s->prev.annular_end)
            first = DbPoint{s->prev.x, s->prev.y};
        s->cur.x = first.x, s->cur.y = first.y;
        padsrp_flush(s);
        s->arc_end_missing = padsrp_is(t, "CCW");
        if (s->arc_end_missing)
            s->arc_sx = first.x, s->arc_sy = first.y;
        else
            s->arc_ex = first.x, s->arc_ey = first.y;
        s->arc_pending = true;
        return kPadsOk;
    }
    static const char* const kPassive[] = {"TEARDROP", "THERMAL", "JUMPER", "REUSE"};
    for (const char* word : kPassive)
        if (str_icompare(t, word) == 0)
            return kPadsOk;
    Padstack* padstack = nullptr;
    if (!pads_via_padstack(t, &padstack)) {
        // a via the file does not define would be a hole lost: the import
        // fails and the open design stays
        if (!g_pads.error_shown)
            g_pads.error_line = r->line_number;
        pads_message(20, kSeverityError, r->tokens[0], r->line_number);
        return kPadsFailed;
    }
    padsrp_place_named(s, t, s->cur.x, s->cur.y);
    return kPadsOk;
}

// The teardrop at one end of the segment from the previous point to the
// current one (pad_end 0: the previous point's end).
void padsrp_teardrop(PadsReader* r, PadsrpState* s, int pad_end)
{
    PadsRouteSegment segment{s->connection, &s->prev, &s->cur, TdPoint{s->arc_cx, s->arc_cy}, pad_end};
    pads_route_teardrop(r, s->items, &s->attr, s->net, s->prev_layer, &segment);
}

bool padsrp_teardrops(const PadsrpState* s)
{
    return g_pads.teardrops_on && g_pads.version >= 5 && s->prev_layer;
}

// One point line; 1 after a reported fault.
int padsrp_line(PadsReader* r, PadsrpState* s, const PadsConnection* c)
{
    pads_route_point_init(&s->cur);
    std::int32_t layer = 0;
    long flags = 0;
    if (pads_tok_coord_pair(r, 0, &s->cur.x, &s->cur.y) || pads_tok_int_tn(r, 2, &layer) ||
        pads_tok_coord(r, 3, &s->cur.width) || pads_tok_long(r, 4, &flags) || flags < INT32_MIN ||
        flags > INT32_MAX) {
        pads_line_message(r, 17, kSeverityError);
        return kPadsFailed;
    }
    s->cur.flags = static_cast<std::int32_t>(flags);
    VertexNode* last = vtx_last(s->vertices);
    s->repeated = vtx_append(s->vertices, s->cur.x, s->cur.y, 0) == last && last;
    const bool end = layer == g_pads.layer_line_tokens;
    s->cur_layer = nullptr;
    if (end) {
        s->cur_layer = s->attr.layer;
    } else if (layer != 0) {
        s->cur_layer = pads_layer(s->app, layer);
        if (!s->cur_layer) {
            pads_message(18, kSeverityError, layer, r->line_number);
            return kPadsFailed;
        }
    }
    s->cur.layer_number = s->cur_layer ? s->cur_layer->number : -1;
    if (pads_route_point_parse(r, c, &s->prev, &s->cur, s->cur.layer_number))
        return kPadsFailed;
    if (g_pads.version >= 5 && s->prev.kind == 2)
        if (const PadsJumperDef* def = pads_jumper_find(s->prev.jumper_name))
            pads_jumper_body(r, s->prev.jumper_name, s->prev.x, s->prev.y, s->cur.x, s->cur.y, s->prev.jumper_start,
                             def, s->prev.width);
    // a teardrop at the previous point; a centre line is no segment end
    if (padsrp_teardrops(s) && s->prev.has_teardrop && s->prev.teardrop_n[0] && !(s->cur.flags & kPadsrpNoPadTrim) &&
        !s->cur.is_arc)
        padsrp_teardrop(r, s, 0);
    // the segment into the point takes its width and layer first, so that
    // a trimmed or completed piece is drawn with them
    padsrp_aperture(s);
    const bool ends = g_pads.version >= 5 && (s->prev.annular_end || s->cur.annular_end) &&
                      !(s->cur.flags & kPadsrpNoPadTrim);
    if (s->arc_pending)
        padsrp_complete_arc(s, ends);
    else if (ends)
        padsrp_trim_line(s);
    if (r->token_count > 5) {
        if (padsrp_token5(r, s))
            return kPadsFailed;
    } else if (s->std_via) {
        padsrp_place_named(s, "STANDARDVIA", s->std_via_x, s->std_via_y);
    }
    s->std_via = false;
    if (padsrp_teardrops(s) && s->cur.has_teardrop && s->cur.teardrop_p[0]) {
        if (s->prev.is_arc) {
            s->cur.is_arc = 1;
            s->cur.arc_cw = 1 - s->prev.arc_cw;
        }
        padsrp_teardrop(r, s, 1);
    }
    if (!s->arc_pending) {
        s->prev = s->cur;
        s->prev.is_arc = 0;
        s->prev_layer = s->cur_layer;
    } else {
        s->prev.is_arc = 1;
        s->prev.arc_cw = s->arc_end_missing ? 0 : 1;
    }
    return end ? kPadsrpEnd : kPadsOk;
}

// Pin and via association of a point: pads under it, trims and sites.
void padsrp_associate(AppState* app, const PadsConnection* c, const PadsRoutePoint* prev, PadsRoutePoint* p,
                      int layer)
{
    const PadsViaDef* via = p->kind == 1 ? pads_via_find(p->via_name) : nullptr;
    if (via) {
        const PadsPadLayer* pad = layer >= 0 ? pads_pad_for_layer(app, via->pads, layer, 0) : nullptr;
        if (pad && pad->shape == kPadsrpAnnular) {
            p->annular_end = p->annular_at_a = p->annular_at_b = 1;
            p->annular_inner = pad->inner_diameter;
            p->trim_a = p->trim_b = (pad->inner_diameter + p->width) / 2;
        }
        pads_thermal_site(1, p->via_name, c->net_name, p->x, p->y, layer >= 0 ? prev->layer_number : -1, layer,
                          p->has_thermal);
    }
    struct PinSide {
        Component* component;
        const char* ref;
        const char* pin;
        std::int32_t x, y;
        std::int32_t* at;
        std::int32_t* annular_at;
        std::int32_t* trim;
    };
    const PinSide sides[2] = {
        {c->comp_a, c->ref_a, c->pin_a, c->pin_a_pos.x, c->pin_a_pos.y, &p->at_pin_a, &p->annular_at_a, &p->trim_a},
        {c->comp_b, c->ref_b, c->pin_b, c->pin_b_pos.x, c->pin_b_pos.y, &p->at_pin_b, &p->annular_at_b, &p->trim_b},
    };
    for (const PinSide& side : sides) {
        if (!side.component || std::llabs(std::int64_t(p->x) - side.x) > kPadsrpPinSnap ||
            std::llabs(std::int64_t(p->y) - side.y) > kPadsrpPinSnap)
            continue;
        p->kind = 0;
        *side.at = 1;
        const PadsPadLayer* pad = layer >= 0 ? pads_pin_pad(app, side.component, side.pin, layer, 0) : nullptr;
        if (pad && pad->shape == kPadsrpAnnular) {
            p->annular_end = 1;
            *side.annular_at = 1;
            p->annular_inner = pad->inner_diameter;
            *side.trim = (pad->inner_diameter + p->width) / 2;
        }
        pads_thermal_site(0, side.ref, c->net_name, p->x, p->y, layer, -1, p->has_thermal);
    }
}

// A teardrop group after "P" or "N" at token k: present, percentages and style.
void padsrp_teardrop_group(PadsReader* r, int k, std::int32_t* group)
{
    group[0] = 1;
    long v = 0;
    group[1] = pads_tok_long(r, k + 1, &v) ? 0 : static_cast<std::int32_t>(v);
    group[2] = pads_tok_long(r, k + 2, &v) ? 0 : static_cast<std::int32_t>(v);
    if (k + 3 < r->token_count) {
        const char* style = r->tokens[k + 3];
        static const char* const kStyles[] = {"L", "C", "A", "LA", "CA"};
        for (const char* word : kStyles)
            if (padsrp_is(style, word)) {
                group[3] = pads_teardrop_style(style);
                group[4] = pads_teardrop_adjust(style);
            }
    }
}

}  // namespace

void pads_route_point_init(PadsRoutePoint* p)
{
    *p = PadsRoutePoint{};
    p->kind = 3;
    p->layer_number = -1;
    p->teardrop_p[3] = p->teardrop_n[3] = 1;
}

int pads_route_point_parse(PadsReader* r, const PadsConnection* c, const PadsRoutePoint* prev, PadsRoutePoint* p,
                           int layer)
{
    bool faulty = false;
    for (int k = 5; k < r->token_count; ++k) {
        if (!padsrp_is(r->tokens[k], "JUMPER"))
            continue;
        p->kind = 2;
        if (r->token_count > k + 2) {
            // a name too long for the jumper table cannot be found there
            if (pads_tok_name(r, k + 1, p->jumper_name, sizeof p->jumper_name)) {
                pads_line_message(r, 17, kSeverityError);
                return kPadsFailed;
            }
            const char end = r->tokens[k + 2][0];
            if (end == 'S' || end == 'E')
                p->jumper_start = end == 'S' ? 1 : 0;
            else
                faulty = true;
        }
        break;
    }
    if (r->token_count >= 6) {
        const char* t = r->tokens[5];
        const bool centre = padsrp_is(t, "CW") || padsrp_is(t, "CCW");
        if (centre) {
            str_copy_n(p->via_name, t, sizeof p->via_name);
        } else if (pads_tok_name(r, 5, p->via_name, sizeof p->via_name)) {
            pads_line_message(r, 17, kSeverityError);
            return kPadsFailed;
        }
        if (r->token_count == 6 && centre)
            p->is_arc = 1;
        else if (!faulty && p->kind != 2 && pads_via_find(p->via_name))
            p->kind = 1;
    }
    for (int k = 5; k < r->token_count; ++k) {
        if (!padsrp_is(r->tokens[k], "TEARDROP"))
            continue;
        p->has_teardrop = 1;
        for (int g = k + 1; g < r->token_count;) {
            if (padsrp_is(r->tokens[g], "P") || padsrp_is(r->tokens[g], "N")) {
                padsrp_teardrop_group(r, g, r->tokens[g][0] == 'P' ? p->teardrop_p : p->teardrop_n);
                g += 2;
            } else {
                ++g;
            }
        }
        break;
    }
    for (int k = 5; k < r->token_count; ++k)
        if (padsrp_is(r->tokens[k], "THERMAL"))
            p->has_thermal = 1;
    padsrp_associate(r->app, c, prev, p, layer);
    return kPadsOk;
}

int pads_via_place(AppState* app, ListHead* vias, std::int32_t x, std::int32_t y, Padstack* padstack, NetRec* net)
{
    for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next)
        if (std::llabs(std::int64_t(v->x) - x) <= 1 && std::llabs(std::int64_t(v->y) - y) <= 1 &&
            (v->padstack == padstack || pst_equal(v->padstack, padstack)))
            return 0;
    return via_create(app, vias, x, y, padstack, net) ? 0 : 1;
}

int pads_read_route_points(PadsReader* r, NetRec* net, const PadsConnection* c)
{
    if (!net)
        return kPadsFailed;
    PadsrpState s{};
    s.app = r->app;
    s.connection = c;
    s.net = net;
    s.items = net_items(net);
    s.vertices = vtx_list_new();
    s.attr = DrawAttr{nullptr, -1, 1, -1};
    pads_route_point_init(&s.prev);
    RuleDb* db = dff_db_acquire();
    int result = kPadsOk;
    for (;;) {
        if (r->at_end) {
            pads_line_message(r, 17, kSeverityError);
            result = kPadsFailed;
            break;
        }
        result = padsrp_line(r, &s, c);
        if (result == kPadsFailed)
            break;
        pads_next_line(r);
        if (result == kPadsrpEnd) {
            result = kPadsOk;
            break;
        }
    }
    if (result == kPadsFailed) {
        vtx_list_free(s.vertices, 1);
        dff_db_release(db);
        return kPadsFailed;
    }
    padsrp_flush(&s);
    vtx_list_free(s.vertices, 1);
    dff_db_release(db);
    return kPadsOk;
}
