// Teardrop generation of the PADS import: the pad under a route end found
// through the import's tables, the TeardropContext filled from it, the
// generator chosen by pad shape, trace kind and style, and the pad frame in
// which finger pads are worked.
#include <cmath>
#include <initializer_list>
#include <cstddef>
#include <cstring>

#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "pads/td_teardrop.h"
#include "model/angle_norm.h"

// Works out the teardrop for one route end at a time in a single shared context, so each call of
// pads_teardrop overwrites the result of the one before and calls must not overlap. Data goes from
// the import's records through td_setup into the context, then to td_outline or, by way of
// td_generate, to a generator that leaves its strokes there. The strokes are copied out to the
// caller at the end. td_frame_in and td_frame_out are inverses of each other apart from rounding.
TeardropContext g_teardrop;

namespace {

// Takes x and y by value, so the outputs may be the same variables, as the frame functions rely
// on. The angle is in radians, and a positive one turns counter-clockwise: (10, 0) by a quarter
// turn gives (0, 10).
void td_rotate(double x, double y, double a, double* ox, double* oy)
{
    *ox = x * std::cos(a) - y * std::sin(a);
    *oy = x * std::sin(a) + y * std::cos(a);
}

TdPoint td_rounded(double x, double y)
{
    TdPoint p{};
    // out-of-range values leave a point at the limit's side; the generators'
    // own rounding refuses what follows from it
    if (!td_round(x, &p.x))
        p.x = x < 0 ? -static_cast<std::int32_t>(kTdCoordLimit) : static_cast<std::int32_t>(kTdCoordLimit);
    if (!td_round(y, &p.y))
        p.y = y < 0 ? -static_cast<std::int32_t>(kTdCoordLimit) : static_cast<std::int32_t>(kTdCoordLimit);
    return p;
}

// an oval finger shorter than wide: a far end between the swapped cap
// centres is inside unless the segment to it crosses a cap's half circle
int td_short_oval_inside(std::int32_t cl, std::int32_t cr, std::int32_t hs, TdPoint end)
{
    // Draws a segment from the pad's origin to the trace's far end and tests it against a half
    // circle of radius hs around each cap centre; -1 from the crossing test is taken as no
    // crossing.
    TdPoint origin{0, 0}, p, q;
    for (std::int32_t cx : {cl, cr})
        if (td_segment_arc_cross(TdPoint{cx, 0}, kTdPi / 2, -kTdPi, hs, origin, end, &p, &q) != -1)
            return 0;
    return 1;
}

}  // namespace

// Clears what lies before strokes in the struct, so a member placed after that array would keep
// its old value. The nonzero defaults are set after the clearing.
void td_reset(TeardropContext* td)
{
    // the stroke array keeps its contents
    std::memset(static_cast<void*>(td), 0, offsetof(TeardropContext, strokes));
    td->level = -2;
    td->shape = 1;
    td->width_pct = 100;
    td->length_pct = 100;
    td->style = kTdStyleOutline;
}

// Expects p0 at the pad and p1 at the other end of the trace. Angles come in degrees and are kept
// in radians. The five values in group are used from index 1: width percent, length percent, style
// and the short trace flag.
void td_setup(TeardropContext* td, TdPoint p0, TdPoint p1, int is_arc, TdPoint centre, int clockwise,
              std::int32_t trace_width, TdPoint location, double angle_deg, int mirrored, TdPoint pin_offset,
              const PadsPadLayer* pad, const std::int32_t* group)
{
    td->level = pad->level;
    td->size = pad->size;
    td->shape = pad->shape;
    td->inner_diameter = pad->inner_diameter;
    td->orientation_deg = pad->orientation;
    td->length = pad->length;
    td->offset = pad->offset;
    td->drill = pad->drill;
    td->orientation = pad->orientation * kTdDegree;
    td->mirrored = mirrored;
    td->location = location;
    td->angle = angle_deg * kTdDegree;
    td->pin_offset = pin_offset;
    td->p0 = p0;
    td->p1 = p1;
    if (is_arc) {
        td->is_arc = 1;
        td->centre = centre;
        double a0 = td_direction(double(p0.y) - centre.y, double(p0.x) - centre.x);
        double a1 = td_direction(double(p1.y) - centre.y, double(p1.x) - centre.x);
        td->start = a0;
        // The plain difference of the two directions may have the wrong sign for the way the arc
        // runs. From 350 to 10 degrees it is -340: a clockwise arc keeps that, a counter-clockwise
        // one needs +20.
        double sweep = a1 - a0;
        if (clockwise) {
            sweep = angle_lower_to(sweep, kTdTwoPi, 0);
        } else {
            sweep = angle_raise(sweep, kTdTwoPi, 0);
        }
        td->sweep = sweep;
    } else {
        td->is_arc = 0;
        td->centre = TdPoint{0, 0};
        td->start = td->sweep = 0;
    }
    td->trace_width = td->width = trace_width;
    td->width_pct = group[1];
    td->length_pct = group[2];
    td->style = group[3];
    td->allow_short = group[4] ? 1 : 0;
    td->stroke_count = 0;
}

// Undoes the placement step by step from the outside in: location, mirroring, part angle, pin
// offset, pad orientation. With location (100, 0), angle 90 degrees, pin offset (10, 0) and no pad
// orientation, the point (100, 10) becomes (0, 10), then (10, 0), then the pad origin (0, 0).
TdPoint td_frame_in(const TeardropContext* td, TdPoint p)
{
    double x = double(p.x) - td->location.x, y = double(p.y) - td->location.y;
    if (td->mirrored)
        x = -x;
    td_rotate(x, y, -td->angle, &x, &y);
    x -= td->pin_offset.x;
    y -= td->pin_offset.y;
    td_rotate(x, y, -td->orientation, &x, &y);
    return td_rounded(x, y);
}

// Applies the same steps in the reverse order. Mirroring has to come after the part angle here
// because td_frame_in undoes it before that angle; a change to one function needs the matching
// change in the other.
TdPoint td_frame_out(const TeardropContext* td, TdPoint p)
{
    double x, y;
    td_rotate(p.x, p.y, td->orientation, &x, &y);
    x += td->pin_offset.x;
    y += td->pin_offset.y;
    td_rotate(x, y, td->angle, &x, &y);
    if (td->mirrored)
        x = -x;
    return td_rounded(x + td->location.x, y + td->location.y);
}

void td_to_pad_frame(const TeardropContext* td, TdFrameTrace* trace)
{
    trace->p0 = td_frame_in(td, td->p0);
    trace->p1 = td_frame_in(td, td->p1);
    trace->centre = TdPoint{0, 0};
    trace->start = trace->sweep = 0;
    if (!td->is_arc)
        return;
    trace->centre = td_frame_in(td, td->centre);
    // Measured anew from the converted points, so it agrees with their rounded positions.
    trace->start = td_direction(double(trace->p0.y) - trace->centre.y, double(trace->p0.x) - trace->centre.x);
    // Mirroring reverses the direction in which an arc runs; shifts and rotations do not.
    trace->sweep = td->mirrored ? -td->sweep : td->sweep;
}

// Tells whether the trace's far end, with half its width around it, still lies within the pad, in
// which case td_generate makes no teardrop. Shapes it does not know give 0.
int td_end_inside(const TeardropContext* td)
{
    const std::int32_t w = td->trace_width;
    switch (td->shape) {
    case kTdRound:
    case kTdSquare:
    case kTdAnnular:
        // Size 60 with a trace 10 wide allows a distance of 30 - 5 = 25. Square pads are judged by
        // the same circle, not by their corners.
        return td_distance(td->p1, td->p0) <= td->size / 2 - w / 2 ? 1 : 0;
    case kTdOvalFinger:
    case kTdRectFinger: {
        TdFrameTrace t;
        td_to_pad_frame(td, &t);
        const std::int32_t hl = (td->length - w) / 2, hs = (td->size - w) / 2;
        // The box is the pad shrunk by half the trace width on each side and moved by the offset
        // along x. A nonzero result is taken as outside.
        if (td_in_box(td->offset - hl, -hs, td->offset + hl, hs, t.p1.x, t.p1.y) != 0)
            return 0;
        if (td->shape == kTdOvalFinger && td->length < td->size) {
            // When the finger is shorter than wide the cap centres change places. Length 40, size
            // 60, width 10 and offset 0 give hl 15 and hs 25, so cl is 10 and cr is -10. Far ends
            // strictly between them need the separate test.
            const std::int32_t cl = td->offset - hl + hs, cr = td->offset + hl - hs;
            if (cr < t.p1.x && t.p1.x < cl)
                return td_short_oval_inside(cl, cr, hs, t.p1);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Returns 1 when the generator reports a positive result and -1 otherwise. The outline style is
// refused because pads_teardrop handles it through td_outline.
int td_generate(TeardropContext* td)
{
    if ((td->style != kTdStyleLine && td->style != kTdStyleCurve) || td->trace_width < 1 || td->size < 1)
        return -1;
    if (td_end_inside(td) == 1)
        return -1;
    using Generator = int (*)(TeardropContext*);
    // columns: straight "L", straight "C", arc "L", arc "C"
    static const Generator round_family[4] = {td_round_seg_line, td_round_seg_curve, td_round_arc_line,
                                              td_round_arc_curve};
    static const Generator oval[4] = {td_oval_seg_line, td_oval_seg_curve, td_oval_arc_line, td_oval_arc_curve};
    static const Generator rect[4] = {td_rect_seg_line, td_rect_seg_curve, td_rect_arc_line, td_rect_arc_curve};
    const Generator* row = nullptr;
    switch (td->shape) {
    case kTdRound:
    case kTdSquare:
    case kTdAnnular:
        row = round_family;
        break;
    case kTdOvalFinger:
        row = oval;
        break;
    case kTdRectFinger:
        row = rect;
        break;
    default:
        return -1;
    }
    // Must match the column order of the tables: an arc adds 2 and the curve style adds 1, so an
    // arc with curve style takes column 3.
    const int column = (td->is_arc ? 2 : 0) + (td->style == kTdStyleCurve ? 1 : 0);
    return row[column](td) > 0 ? 1 : -1;
}

// Writes both end points first and the evenly spaced points between them after that. For n = 4 and
// x from 0 to 90 the order is 0, 90, 30, 60. At least q[0] is written, whatever n is.
void td_targets(TdPoint a, TdPoint b, int n, TdPoint* q)
{
    q[0] = a;
    if (n < 2)
        return;
    q[1] = b;
    for (int i = 2; i < n; ++i) {
        // The products are formed in 64 bits, as a coordinate times n can exceed 32; the division
        // drops the fraction.
        q[i].x = static_cast<std::int32_t>((std::int64_t(a.x) * (n - i) + std::int64_t(b.x) * (i - 1)) / (n - 1));
        q[i].y = static_cast<std::int32_t>((std::int64_t(a.y) * (n - i) + std::int64_t(b.y) * (i - 1)) / (n - 1));
    }
}

void td_stroke_from_arc(TeardropStroke* s, TdPoint start, TdPoint end, const TdArc* arc, int code)
{
    s->start = start;
    s->end = end;
    s->centre = TdPoint{0, 0};
    s->is_arc = 0;
    s->radius = 0;
    s->start_angle = 0;
    s->sweep = 0;
    // A nonzero code leaves a straight stroke, and arc is not read.
    if (code != 0)
        return;
    s->centre = arc->centre;
    s->radius = std::trunc(arc->radius + 0.5);
    s->start_angle = arc->start;
    s->sweep = arc->sweep;
    // A very large radius or a very small sweep makes the stroke straight although its centre,
    // radius and angles are filled in, so readers must go by is_arc.
    s->is_arc = s->radius > kTdMaxArcRadius || std::fabs(arc->sweep) < kTdMinArcSweep ? 0 : 1;
}

// Moves the second group of five values over the first; block must hold ten.
void pads_teardrop_shift(std::int32_t* block)
{
    for (int i = 0; i < 5; ++i)
        block[i] = block[i + 5];
}

// Returns 1 on each path, so the outcome is in *count, which stays -1 when no teardrop is made.
// The strokes array must have room for as many strokes as the generator makes.
int pads_teardrop(AppState* app, const PadsRouteSegment* segment, TdPoint outline[5], TeardropStroke* strokes,
                  int* count)
{
    *count = -1;
    TeardropContext* td = &g_teardrop;
    td_reset(td);
    // From here p is the route point at the pad and q the other end, whichever way the segment
    // runs.
    const PadsRoutePoint* p = segment->pad_end == 0 ? segment->point1 : segment->point2;
    const PadsRoutePoint* q = segment->pad_end == 0 ? segment->point2 : segment->point1;
    std::int32_t block[10];
    // td_setup reads only the first five values. They come from teardrop_p, unless the pad is at
    // the segment's start, where the shift puts teardrop_n in their place.
    std::memcpy(block, p->teardrop_p, sizeof p->teardrop_p);
    std::memcpy(block + 5, p->teardrop_n, sizeof p->teardrop_n);
    if (segment->pad_end == 0)
        pads_teardrop_shift(block);
    const int layer = segment->point1->layer_number;
    const std::int32_t width = segment->point1->width;
    const PadsConnection* c = segment->connection;

    const PadsPadLayer* pad = nullptr;
    TdPoint location{0, 0}, pin_offset{0, 0};
    double angle_deg = 0;
    int mirrored = 0;
    const char* via_name = nullptr;
    // The kind of point decides where the pad comes from: a via by name, a jumper through its via
    // if it has via ends, or a component pin. Any other point leaves pad null and ends without a
    // teardrop.
    if (p->kind == 1) {
        via_name = p->via_name;
    } else if (p->kind == 2) {
        const PadsJumperDef* jumper = pads_jumper_find(p->jumper_name);
        if (!jumper || !jumper->via_ends)
            return 1;
        via_name = jumper->via_name;
    } else if (p->kind == 0 && (p->at_pin_a || p->at_pin_b)) {
        Component* component = p->at_pin_a ? c->comp_a : c->comp_b;
        const char* pin_name = p->at_pin_a ? c->pin_a : c->pin_b;
        pad = pads_pin_pad(app, component, pin_name, layer, 0);
        if (pad) {
            DbPoint at = cmp_location(component);
            location = TdPoint{at.x, at.y};
            angle_deg = pads_part_angle(p->at_pin_a ? c->ref_a : c->ref_b);
            mirrored = cmp_is_top(component) ? 0 : 1;
            // If the pin is not found by name the offset stays zero and the pad is framed at the
            // component's location.
            if (CompPin* pin = cad_pin_by_name(cmp_pins(component), pin_name))
                pin_offset = TdPoint{pin->x, pin->y};
        }
    }
    if (via_name) {
        PadsViaDef* via = pads_via_find(via_name);
        if (via)
            pad = pads_pad_for_layer(app, via->pads, layer, 0);
        // a via's pad is framed at the via point
        location = TdPoint{p->x, p->y};
    }
    if (!pad)
        return 1;
    td_setup(td, TdPoint{p->x, p->y}, TdPoint{q->x, q->y}, p->is_arc, segment->centre, p->arc_cw, width, location,
             angle_deg, mirrored, pin_offset, pad, block);
    // Any style other than these three leaves *count at -1.
    if (td->style == kTdStyleOutline) {
        *count = td_outline(td, outline);
    } else if (td->style == kTdStyleLine || td->style == kTdStyleCurve) {
        if (td_generate(td) > 0) {
            *count = td->stroke_count;
            if (*count > 1)
                std::memcpy(strokes, td->strokes, sizeof(TeardropStroke) * static_cast<std::size_t>(*count));
        }
    }
    return 1;
}
