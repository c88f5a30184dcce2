// Teardrops of the PADS import: the context of one generation, the
// generators for round, finger and outline teardrops, and the front that
// finds the pad under a route end. The generators read and write only the
// context they are given.
#pragma once

#include <cstdint>

#include "pads/td_kernel.h"

struct AppState;
struct PadsConnection;
struct PadsPadLayer;
struct PadsRoutePoint;

constexpr int kTdMaxStrokes = 97;
// a stroke arc of a larger radius (300 mm) is drawn as a line
constexpr double kTdMaxArcRadius = 150000000.0;
// and one of a smaller sweep too
constexpr double kTdMinArcSweep = 0.001;
constexpr double kTdDegree = 0.017453292519943295;

// Teardrop styles of a parameter group.
constexpr int kTdStyleNone = 0;
constexpr int kTdStyleOutline = 1;  // "A"
constexpr int kTdStyleLine = 2;     // "L"
constexpr int kTdStyleCurve = 3;    // "C"

// Pad shape codes the generators know.
constexpr int kTdRound = 1;
constexpr int kTdSquare = 2;
constexpr int kTdAnnular = 3;
constexpr int kTdOvalFinger = 5;
constexpr int kTdRectFinger = 6;

struct TeardropStroke {
    TdPoint start, end, centre;
    std::int32_t is_arc;
    double radius;        // a whole number of design units
    double start_angle;   // radians
    double sweep;         // counter-clockwise positive
};

// One generation. Pad-frame points: a finger's length along x, its centre
// at x = offset.
struct TeardropContext {
    // the pad line under the trace end
    std::int32_t level, size, shape, inner_diameter;
    double orientation_deg;
    std::int32_t length, offset, drill;
    double orientation;          // radians
    // how the pad sits on the board
    std::int32_t mirrored;       // the part is on the bottom
    TdPoint location;            // the part's position
    double angle;                // the part's angle, radians
    TdPoint pin_offset;          // the pin inside the footprint
    // the trace: p0 at the pad, p1 the far end
    TdPoint p0, p1;
    std::int32_t is_arc;
    TdPoint centre;
    double start, sweep;         // sweep counter-clockwise positive
    std::int32_t trace_width;
    std::int32_t width;          // lowered by the generators' width limits
    std::int32_t width_pct, length_pct, style, allow_short;
    std::int32_t stroke_count;
    TeardropStroke strokes[kTdMaxStrokes];
};

// The route segment whose end gets a teardrop.
struct PadsRouteSegment {
    const PadsConnection* connection;
    const PadsRoutePoint* point1;  // the previous point
    const PadsRoutePoint* point2;  // the current point
    TdPoint centre;                // of an arc segment
    std::int32_t pad_end;          // 0 point 1 is at the pad, 1 point 2
};

extern TeardropContext g_teardrop;

void td_reset(TeardropContext* td);
// group: {present, width %, length %, style, "A" flag}
void td_setup(TeardropContext* td, TdPoint p0, TdPoint p1, int is_arc, TdPoint centre, int clockwise,
              std::int32_t trace_width, TdPoint location, double angle_deg, int mirrored, TdPoint pin_offset,
              const PadsPadLayer* pad, const std::int32_t* group);
int td_generate(TeardropContext* td);
int td_end_inside(const TeardropContext* td);
// a board point into the pad frame and back, rounded
TdPoint td_frame_in(const TeardropContext* td, TdPoint p);
TdPoint td_frame_out(const TeardropContext* td, TdPoint p);
// the trace of the context in the pad frame
struct TdFrameTrace {
    TdPoint p0, p1, centre;
    double start, sweep;
};
void td_to_pad_frame(const TeardropContext* td, TdFrameTrace* trace);

// the second point of an arc trace's tangent at n (centre c): its crossing
// with the x axis, or a point of an axis-parallel tangent
bool td_axis_point(TdPoint n, TdPoint c, TdPoint* g);
// stroke fans on round-family pads
int td_round_seg_line(TeardropContext* td);
int td_round_seg_curve(TeardropContext* td);
int td_round_arc_line(TeardropContext* td);
int td_round_arc_curve(TeardropContext* td);
// stroke fans on finger pads
int td_oval_seg_line(TeardropContext* td);
int td_oval_seg_curve(TeardropContext* td);
int td_oval_arc_line(TeardropContext* td);
int td_oval_arc_curve(TeardropContext* td);
int td_rect_seg_line(TeardropContext* td);
int td_rect_seg_curve(TeardropContext* td);
int td_rect_arc_line(TeardropContext* td);
int td_rect_arc_curve(TeardropContext* td);
int td_emit_finger(TeardropContext* td, TdPoint n, TdPoint a, TdPoint b, double w_span, std::int32_t w,
                   const TdPoint* reference);

// the stroke targets: n points over the span a-b
void td_targets(TdPoint a, TdPoint b, int n, TdPoint* q);
// a stroke record from a tangent arc (code 0) or a straight stroke (code 3)
void td_stroke_from_arc(TeardropStroke* s, TdPoint start, TdPoint end, const TdArc* arc, int code);

// outline teardrops: five points, 5 when made
int td_outline(const TeardropContext* td, TdPoint outline[5]);
int td_outline_points(TdPoint p1, TdPoint p0, std::int32_t size, std::int32_t w, TdPoint outline[5],
                      std::int32_t extra, std::int32_t* length, int is_arc);
int td_outline_centre(int shape, std::int32_t size, std::int32_t w, std::int32_t length, std::int32_t offset,
                      double orientation, double angle, int mirrored, TdPoint p1, TdPoint* p0);
// a path element: a point, or an arc about its centre
struct TdPathElement {
    int is_arc;
    TdPoint point;               // a point; an arc's centre
    double start, sweep;
};
int td_arc_reach(TdPathElement* path, double r, int arc_index, int point_index, TdPoint* out);
int td_angle_in_range(double t, double lo, double hi);
double td_direction_of(TdPoint p, TdPoint q);
int td_circle_meet(TdPoint p, double r1, TdPoint q, double r2, TdPoint* out1, TdPoint* out2, int allow);
double td_direction_signed(double dx, double dy);

// copies words 5..9 of a ten-word block over words 0..4
void pads_teardrop_shift(std::int32_t* block);
// the teardrop at the segment's pad end: count -1 or below 2 for none
int pads_teardrop(AppState* app, const PadsRouteSegment* segment, TdPoint outline[5], TeardropStroke* strokes,
                  int* count);
