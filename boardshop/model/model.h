// Drawing data model: the records the rest of the program holds (list heads,
// boxes, item references, the pick table) and the services it calls on layers,
// items, pads, components, padstacks, attributes, the undo journal, geometry
// helpers and unit conversion. Coordinates are database units (2 nm).
#pragma once

#include <cstdint>
#include <cstdio>
#include "plat/types.h"

// Records of the frame.
struct AppState;
struct DrawAttr;
struct DrawAttrEx;

// Records of this subsystem that only its own code reads.
struct AttrRec;
struct CompPin;
struct Component;
struct Item;
struct LayerIndexNode;
struct LayerRec;
struct LayerSet;
struct PadNode;
struct Padstack;
struct RefNode;
struct VertexNode;
struct Via;
struct VertexNode;

// Records of other subsystems.
struct AlignPin;
struct Aperture;
struct Fixture;
struct FontRec;
struct FootprintDef;
struct MillTab;
struct NcLoc;
struct NcPath;
struct NcToolTable;
struct NetRec;
struct ProbePin;
struct SelectionFilter;
struct StepImage;
struct SymDrillHit;
struct SymDrillSeq;
struct SymbolInst;
using SymInst = SymbolInst;
struct TextStyle;

// List head of records that carry their own next (and previous) links. The
// counted form (drawn items, pads, vias, NC paths and tools, vertex lists)
// keeps the number of linked records; for the two-field form {first, last}
// (layers, nets, attribute lists, reference lists, test points, alignment
// pins, component lists) the count is kept too but means nothing. An empty
// head is all zeros.
struct ListHead {
    void* first;
    void* last;
    std::int32_t count;
};

// The design's layer sets, with the NC data layer that holds the
// through-hole drills (used with blind and buried sets).
struct LayerSetList {
    LayerSet* first;
    LayerSet* last;
    LayerRec* thru_drill;
};

// A box always in this order: left, top, right, bottom.
struct Box {
    std::int32_t minx;
    std::int32_t maxy;
    std::int32_t maxx;
    std::int32_t miny;
};

struct DbPoint {
    std::int32_t x;
    std::int32_t y;
};

// Typed reference to one pickable object, taken from a free list so that
// picking allocates nothing in the steady state.
struct ItemRef {
    std::int32_t kind;  // reference kind 1..58; 0 in a fresh reference
    void* w1;           // four record slots, filled as the kind says
    void* w2;
    void* w3;
    void* w4;
    ItemRef* next;      // next reference of its list (or of the free list)
    std::uint8_t drop;  // 1: the next purge removes it
};

// Pick routines: find-nearest gets a box {minx, maxy, maxx, miny} and returns
// one new reference or null; collect appends new references for an area to
// the list and returns how many it added (with no list, how many it would).
// crossing: non-zero also takes objects across the area's edge (the engine
// passes 0, 1 or the selection-mode bit 0x20); mode: 0 inside, 1 outside.
using PickFindFn = ItemRef* (*)(AppState* app, std::int32_t minx,
                                std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* filter);
using PickCollectFn = int (*)(AppState* app, std::int32_t minx,
                              std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, int crossing, int mode,
                              SelectionFilter* filter, ListHead* list);

struct PickRow {
    std::int32_t kind;  // pick kind 1..70; 0 ends the table
    PickFindFn find;
    PickCollectFn collect;
};

// One row per pickable kind, in picking order, ended by kind 0.
extern const PickRow pick_table[];
// The rows of pads without nets and with nets (12 and 32), which
// pick_collect_pads_both collects in one walk of the pads: for the first,
// the second later in its table; else null. The first row's pads go into
// `list` (their count returned), the second's into `net_list` (their count
// in *net_count).
const PickRow* pick_net_pads_row_after(const PickRow* pads_row);
int pick_collect_pads_both(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                           int mode, SelectionFilter* filter, ListHead* list, ListHead* net_list, int* net_count);
// Object snap at (x, y): the session's filter takes the displayed layers
// (not in the Cap editor) and a fresh pick cursor; 1 and the point when an
// object was snapped to.
int pick_object_snap(AppState* app, std::int32_t x, std::int32_t y, DbPoint* out);

// Nonzero while the highlight list is to be drawn.
extern int hilite_list_active;

// frees every attribute record of the list and empties it
int att_list_clear(ListHead* list);
// releases the program-wide key and menu assignment lists (shut-down)
void attr_lists_release();
// empties the key and menu assignment lists, or releases them when never
// filled
void attr_lists_reset();
// device dialog commands; the dialog procedure returns 0 after it
int device_dialog_command(plat::HWND dialog, int id, plat::LPARAM lparam,
                          int code);
// fills list box 1000 with the device names
int device_dialog_fill_list(plat::HWND dialog, ListHead* devices);
// sets the text limits of the device dialog's edit fields
int device_dialog_limit_fields(plat::HWND dialog);
// selects and shows the first device
int device_dialog_show_device(plat::HWND dialog, ListHead* devices);
// makes a layer the current drawing layer
int drawattr_set_layer(AppState* app, LayerRec* layer);
// binds a layer and its type (null unbinds)
int drawattrex_bind_layer(DrawAttrEx* attr, LayerRec* layer);
// empties the design's list of word 28 and frees its records
int dsn_list28_clear(AppState* app);
int dsn_word37_clear(AppState* app);
int dsn_word38_clear(AppState* app);
int dsn_word39_clear(AppState* app);
int dsn_word40_clear(AppState* app);
// cuts the text in place to a footprint name of at most 16 characters
int fp_name_cut(char* text);
// Geometry: points, boxes, lines and segments. Integer database units; each
// operation says how a double result is rounded, and every such result is
// first clamped to +/-715,000,000. Points come back through DbPoint outputs.
int geo_points_equal(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2);
// |dx| <= tol and |dy| <= tol
int geo_points_near(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2, std::int32_t tol);
// v between a and b, ends included, either order
int geo_in_range(std::int32_t a, std::int32_t b, std::int32_t v);
// each coordinate sum halved toward zero
void geo_midpoint(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, DbPoint* out);
// |dy| or |dx| on a shared axis, else the root truncated
std::int32_t geo_distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2);
double geo_distance_sq(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2);
double geo_distance_f(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2);
// the point d units from (x1, y1) toward (x0, y0) on a segment of that length
void geo_point_between(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t length, std::int32_t d,
                       DbPoint* out);
// the point d units from (x1, y1) toward (x0, y0); returns the length left
std::int32_t geo_point_toward(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              std::int32_t d, DbPoint* out);
// the point d units beyond (x1, y1) on the ray from (x0, y0)
void geo_extend_segment(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, std::int32_t d, DbPoint* out);
// the clockwise normal of p0->p1 with length d, rounded half away from zero
void geo_perpendicular_offset(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              std::int32_t d, std::int32_t* dx,
                              std::int32_t* dy);
// copies n + 1 points, each moved by (dx, dy)
void geo_points_offset(std::int32_t dx, std::int32_t dy, int n, DbPoint* out,
                       const DbPoint* in);
double geo_cross3(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2);
// +1 counter-clockwise turn, -1 clockwise, 0 straight
int geo_turn(std::int32_t x0, std::int32_t y0, std::int32_t x1,
             std::int32_t y1, std::int32_t x2, std::int32_t y2);
// sign of the triangle's signed area
int poly_turn_sign(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, std::int32_t x2, std::int32_t y2);
// 1 when the point is right of every edge k -> k + 1, k < n
int geo_convex_contains(const DbPoint* points, int n, std::int32_t x,
                        std::int32_t y);

// Boxes {minx, maxy, maxx, miny}.
Box* geo_box_set(Box* box, std::int32_t minx, std::int32_t maxy,
                 std::int32_t maxx, std::int32_t miny);
void geo_box_copy(Box* dst, const Box* src);
// {ll.x, ur.y, ur.x, ll.y}, not ordered
void geo_box_from_points(Box* box, DbPoint lower_left, DbPoint upper_right);
// the normalized box of two corners
void geo_box_from_corners(Box* out, std::int32_t x1, std::int32_t y1,
                          std::int32_t x2, std::int32_t y2);
void geo_minmax_points(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, DbPoint* min, DbPoint* max);
void geo_box_corners(const Box* box, DbPoint* lower_left,
                     DbPoint* upper_right);
DbPoint geo_box_center(const Box* box);
// {x - r, y + r, x + r, y - r}
Box* geo_box_around_point(Box* box, std::int32_t x, std::int32_t y,
                          std::int32_t r);
// {x - rx, y + ry, x + rx, y - ry}
Box* geo_box_around_point_xy(Box* box, std::int32_t x, std::int32_t y,
                             std::int32_t rx, std::int32_t ry);
void geo_circle_box(Box* out, std::int32_t cx, std::int32_t cy,
                    std::int32_t r);
// nothing for a null box
void geo_box_move(Box* box, std::int32_t dx, std::int32_t dy);
void geo_box_center_on(Box* box, std::int32_t x, std::int32_t y);
void geo_box_grow(Box* box, std::int32_t dx, std::int32_t dy);
void geo_box_add_point(Box* box, DbPoint point);
void geo_box_union(Box* box, const Box* other);
void geo_box_union_coords(Box* box, std::int32_t minx, std::int32_t maxy,
                          std::int32_t maxx, std::int32_t miny);
// inverted (minx > maxx or miny > maxy) when they do not overlap
void geo_box_intersect(Box* box, const Box* other);
void geo_box_normalize(Box* box);
// the closed ring ll, ul, ur, lr, ll
void geo_box_outline(const Box* box, DbPoint out[5]);
int geo_point_in_box(std::int32_t x, std::int32_t y, const Box* box);
int geo_point_on_box_edge(std::int32_t x, std::int32_t y, const Box* box);
int geo_segment_in_box(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, const Box* box);
// overlap or touch
int geo_boxes_overlap(const Box* a, const Box* b);
// 1 a inside b, 2 b inside a, 0 neither (edges included)
int geo_box_containment(const Box* a, const Box* b);
int geo_boxes_overlap_partly(const Box* a, const Box* b);

// Lines a x + b y + c = 0 and segments.
void geo_line_equation(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, double* a, double* b, double* c);
void geo_line_normalize(double* a, double* b, double* c);
// signed distance truncated; 0 for a = b = 0
std::int32_t geo_line_distance(std::int32_t x, std::int32_t y, double a,
                               double b, double c);
// 1 and the meeting point truncated; 0 for parallel lines
int geo_line_intersection(double a1, double b1, double c1, double a2,
                          double b2, double c2, DbPoint* out);
// within the segment's box widened by 1
int geo_point_in_segment_range(std::int32_t x, std::int32_t y,
                               std::int32_t x1, std::int32_t y1,
                               std::int32_t x2, std::int32_t y2);
int geo_point_on_segment(std::int32_t x, std::int32_t y, std::int32_t x1,
                         std::int32_t y1, std::int32_t x2, std::int32_t y2);
// 0 none, 1 crossing, 2 shared end (ends flag), -1 parallel (no ends flag)
int geo_segment_intersect_f(double ax0, double ay0, double ax1, double ay1,
                            double bx0, double by0, double bx1, double by1,
                            int ends, std::int32_t* x, std::int32_t* y);
int geo_segment_intersect_strict_f(double ax0, double ay0, double ax1,
                                   double ay1, double bx0, double by0,
                                   double bx1, double by1, int ends,
                                   std::int32_t* x, std::int32_t* y);
int geo_segment_intersect(std::int32_t ax0, std::int32_t ay0,
                          std::int32_t ax1, std::int32_t ay1,
                          std::int32_t bx0, std::int32_t by0,
                          std::int32_t bx1, std::int32_t by1, int ends,
                          DbPoint* out);
int geo_segments_cross(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1,
                       std::int32_t ay1, std::int32_t bx0, std::int32_t by0,
                       std::int32_t bx1, std::int32_t by1);
// 1 when the points lie on a line within the tolerance and factor
int geo_points_in_line(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t tol, double factor);
inline int geo_points_in_line(const DbPoint* p, std::int32_t tol,
                              double factor)
{
    return geo_points_in_line(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y,
                              tol, factor);
}
int geo_segment_crosses_box_edge(std::int32_t x0, std::int32_t y0,
                                 std::int32_t x1, std::int32_t y1,
                                 const Box* box);
// 0, 1 or 2 edges met, left, bottom, right, top; the first two points stored
int geo_segment_box_crossings(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              const Box* box, DbPoint* first,
                              DbPoint* second);
int geo_segment_meets_box(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                          std::int32_t y1, const Box* box);
// distance to the segment (clamp set) or its line; the foot in fx, fy
double geo_point_segment_distance_f(std::int32_t x, std::int32_t y,
                                    std::int32_t x1, std::int32_t y1,
                                    std::int32_t x2, std::int32_t y2,
                                    int clamp, double* fx, double* fy);
std::int32_t geo_point_segment_distance(std::int32_t x, std::int32_t y,
                                        std::int32_t x1, std::int32_t y1,
                                        std::int32_t x2, std::int32_t y2,
                                        int clamp, DbPoint* foot);
std::int32_t geo_polyline_length(const ListHead* list);
// crossings of two polylines, counted up to the limit
int geo_polylines_cross_count(const ListHead* a, const ListHead* b,
                              const Box* box_a, const Box* box_b, int limit);
int geo_polylines_cross(const ListHead* a, const ListHead* b,
                        const Box* box_a, const Box* box_b);
// 2 outline B inside A, 1 A inside B, else 0
int geo_polygon_containment(const ListHead* a, const ListHead* b,
                            const Box* box_a, const Box* box_b);
// the same for two polygon or line Items; 0 unless B's box lies in A's
int geo_item_polygon_containment(Item* a, Item* b);
// new vertex list: the outline swept by a w by h rectangle along the segment
ListHead* geo_segment_rect_outline(std::int32_t x0, std::int32_t y0,
                                   std::int32_t x1, std::int32_t y1,
                                   std::int32_t w, std::int32_t h);
// new closed vertex list: the band of width w along the segment, clockwise
ListHead* geo_segment_band_outline(std::int32_t x0, std::int32_t y0,
                                   std::int32_t x1, std::int32_t y1,
                                   std::int32_t w);

// Where two vertex rings meet (filled by the polygon merge); records of a
// counted ListHead.
struct TouchPoint {
    std::int32_t x;
    std::int32_t y;
    VertexNode* first;   // vertex of the first ring
    VertexNode* second;  // vertex of the second ring
    std::int32_t kind;
    TouchPoint* next;
    TouchPoint* prev;
};
// appends a point; null when memory is refused
TouchPoint* touch_point_add(ListHead* list, int kind, std::int32_t x,
                            std::int32_t y, VertexNode* first,
                            VertexNode* second);
// unlinks and frees a point; returns the next one
TouchPoint* touch_point_remove(ListHead* list, TouchPoint* point);
// frees every point and the head
void touch_list_free(ListHead* list);
int touch_point_get(const TouchPoint* point, int* kind, DbPoint* location,
                    VertexNode** first, VertexNode** second);

// Node of a singly linked list of values.
struct ValueNode {
    void* value;
    ValueNode* next;
};
// new node in front of *head; null when memory is refused
ValueNode* lst_push_value(ValueNode** head, void* value);

// Geometry: arcs, circles, angles and rotations. An arc runs
// counter-clockwise from its start to its end about its centre; start equal
// to end is the full circle; its radius is the distance centre to start.
struct ArcGeom {
    std::int32_t cx, cy;  // centre
    std::int32_t sx, sy;  // start
    std::int32_t ex, ey;  // end
};
// 1..4 counter-clockwise from (+, +)
int geo_quadrant(std::int32_t dx, std::int32_t dy);
void geo_arc_extents(Box* out, std::int32_t cx, std::int32_t cy,
                     std::int32_t r, std::int32_t sx, std::int32_t sy,
                     std::int32_t ex, std::int32_t ey);
// centre the midpoint, radius half the distance truncated; returns it
std::int32_t geo_circle_on_diameter(std::int32_t x0, std::int32_t y0,
                                    std::int32_t x1, std::int32_t y1,
                                    DbPoint* centre, std::int32_t* radius);
inline int geo_circle_diameter(std::int32_t x1, std::int32_t y1,
                               std::int32_t x2, std::int32_t y2,
                               DbPoint* centre, std::int32_t* radius)
{
    return geo_circle_on_diameter(x1, y1, x2, y2, centre, radius);
}
// 1, or 0 with the circle on the first two points for collinear points
int geo_circle_3_points(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        DbPoint* centre, std::int32_t* radius);
inline int geo_circle_3_points(const DbPoint* p, DbPoint* centre,
                               std::int32_t* radius)
{
    return geo_circle_3_points(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x,
                               p[2].y, centre, radius);
}
// circle through both points, centre on the horizontal (flag set) or
// vertical line through the first
int geo_circle_tangent_axis(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1, DbPoint* centre,
                            std::int32_t* radius, int horizontal);
int geo_point_on_arc(std::int32_t x, std::int32_t y, std::int32_t cx,
                     std::int32_t cy, std::int32_t sx, std::int32_t sy,
                     std::int32_t ex, std::int32_t ey);
// counter-clockwise length from the first point to the second
double geo_arc_length_f(std::int32_t cx, std::int32_t cy, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2);
std::int32_t geo_arc_length(std::int32_t cx, std::int32_t cy,
                            std::int32_t x1, std::int32_t y1,
                            std::int32_t x2, std::int32_t y2);
// dir 1: a clockwise arc
std::int32_t geo_arc_length_dir(std::int32_t cx, std::int32_t cy,
                                std::int32_t sx, std::int32_t sy,
                                std::int32_t ex, std::int32_t ey, int dir);
void geo_arc_midpoint(std::int32_t cx, std::int32_t cy, std::int32_t sx,
                      std::int32_t sy, std::int32_t ex, std::int32_t ey,
                      DbPoint* out);
void geo_arc_midpoint_dir(std::int32_t cx, std::int32_t cy, std::int32_t sx,
                          std::int32_t sy, std::int32_t ex, std::int32_t ey,
                          int dir, DbPoint* out);
double geo_arc_degrees(double length, double radius);
double geo_arc_degrees_at(std::int32_t cx, std::int32_t cy, std::int32_t x,
                          std::int32_t y, double length);
// (x, y) turned about the centre by an arc length; dir 1 clockwise
void geo_point_along_arc(std::int32_t cx, std::int32_t cy, std::int32_t x,
                         std::int32_t y, int dir, double length,
                         DbPoint* out);
int geo_flip_direction(int dir);
int geo_point_in_circle_boxed(std::int32_t x, std::int32_t y, std::int32_t cx,
                              std::int32_t cy, std::int32_t r);

// Angles in degrees unless named radians.
double geo_angle_deg(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1);
// angle at the vertex from p0 to p2, counter-clockwise, in [0, 360)
double geo_sweep_deg_p(std::int32_t x0, std::int32_t y0, std::int32_t vx,
                       std::int32_t vy, std::int32_t x2, std::int32_t y2);
double geo_sweep_ccw_deg(std::int32_t x0, std::int32_t y0, std::int32_t cx,
                         std::int32_t cy, std::int32_t x2, std::int32_t y2);
double geo_sweep_cw_deg(std::int32_t x0, std::int32_t y0, std::int32_t cx,
                        std::int32_t cy, std::int32_t x2, std::int32_t y2);
double geo_sweep_deg(std::int32_t x0, std::int32_t y0, std::int32_t cx,
                     std::int32_t cy, std::int32_t x2, std::int32_t y2,
                     int clockwise);
// radians
double geo_atan2_axis(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1);
double geo_angle_wrap(double value, double period);
// tolerance in radians
int geo_parallel(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t x3, std::int32_t y3, double tolerance);
int geo_perpendicular(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      double tolerance);
// (x cos - y sin, y cos + x sin), rounded half away from zero
DbPoint geo_rotate_cs(std::int32_t x, std::int32_t y, double cos_a,
                      double sin_a);
DbPoint geo_rotate_deg(std::int32_t x, std::int32_t y, double degrees);
DbPoint geo_rotate_about(std::int32_t cx, std::int32_t cy, std::int32_t x,
                         std::int32_t y, double degrees);
// dir 1 turns clockwise
DbPoint geo_rotate_about_dir(std::int32_t cx, std::int32_t cy, std::int32_t x,
                             std::int32_t y, double degrees, int dir);
// turned from the x axis to the direction (dx, dy)
DbPoint geo_rotate_by_direction(std::int32_t x, std::int32_t y,
                                std::int32_t dx, std::int32_t dy);
DbPoint geo_offset_by_direction(std::int32_t px, std::int32_t py,
                                std::int32_t x, std::int32_t y,
                                std::int32_t dx, std::int32_t dy);
// the same on doubles, unrounded (in and out)
void geo_rotate_cs_f(double* x, double* y, double cos_a, double sin_a);
void geo_rotate_by_direction_f(double* x, double* y, double dx, double dy);
void geo_offset_by_direction_f(double px, double py, double* x, double* y,
                               double dx, double dy);
void geo_swap_points_if(DbPoint* p, DbPoint* q, int flag);

// Crossings with circles and arcs: 0, 1 or 2 points from the first output on.
int geo_segment_circle_intersect(std::int32_t x0, std::int32_t y0,
                                 std::int32_t x1, std::int32_t y1,
                                 std::int32_t cx, std::int32_t cy,
                                 std::int32_t r, DbPoint* first,
                                 DbPoint* second);
// 1 when the segment meets the disc
int geo_segment_meets_circle(std::int32_t x0, std::int32_t y0,
                             std::int32_t x1, std::int32_t y1,
                             std::int32_t cx, std::int32_t cy,
                             std::int32_t r);
int geo_segment_arc_intersect(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              const ArcGeom* arc, DbPoint* first,
                              DbPoint* second);
int geo_segment_arc_intersect_dir(std::int32_t x0, std::int32_t y0,
                                  std::int32_t x1, std::int32_t y1,
                                  const ArcGeom* arc, int dir,
                                  DbPoint* first, DbPoint* second);
// -1 for the same circle
int geo_circle_circle_intersect(std::int32_t cx1, std::int32_t cy1,
                                std::int32_t r1, std::int32_t cx2,
                                std::int32_t cy2, std::int32_t r2,
                                DbPoint* first, DbPoint* second);
double geo_cos_law(double a, double b, double c);
int geo_circle_arc_intersect(std::int32_t cx, std::int32_t cy,
                             std::int32_t r, const ArcGeom* arc,
                             DbPoint* first, DbPoint* second);
int geo_arc_arc_intersect(const ArcGeom* a, const ArcGeom* b, DbPoint* first,
                          DbPoint* second);
int geo_arc_arc_intersect_dir(const ArcGeom* a, int dir_a, const ArcGeom* b,
                              int dir_b, DbPoint* first, DbPoint* second);
int geo_line_circle_intersect(double a, double b, double c, std::int32_t cx,
                              std::int32_t cy, std::int32_t r, DbPoint* first,
                              DbPoint* second);
int geo_line_arc_intersect(double a, double b, double c, const ArcGeom* arc,
                           DbPoint* first, DbPoint* second);
int geo_line_arc_intersect_dir(double a, double b, double c,
                               const ArcGeom* arc, int dir, DbPoint* first,
                               DbPoint* second);
int geo_box_meets_disc(const Box* box, std::int32_t cx, std::int32_t cy,
                       std::int32_t r);
int geo_box_meets_circle(const Box* box, std::int32_t cx, std::int32_t cy,
                         std::int32_t r);
int geo_box_meets_arc(const Box* box, const ArcGeom* arc);
// new vertex list of the crossings with the edges left, top, right, bottom
ListHead* geo_box_circle_crossings(const Box* box, std::int32_t cx,
                                   std::int32_t cy, std::int32_t r);
ListHead* geo_box_arc_crossings(const Box* box, const ArcGeom* arc);
// 1 and no points when (x0, y0) lies within r of (x1, y1); else 0 and the
// two points where tangents from (x0, y0) touch the circle about (x1, y1)
int geo_tangent_points(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t r, DbPoint* first,
                       DbPoint* second);
// Thermal spoke gaps: a, b the inner and outer diameters, g the gap width.
void geo_thermal_gap_base(std::int32_t a, std::int32_t b, std::int32_t g,
                          double* y, double* xa, double* xb);
void geo_thermal_gap_points(std::int32_t a, std::int32_t b, std::int32_t g,
                            DbPoint* p1, DbPoint* p2, DbPoint* p3,
                            DbPoint* p4);
void geo_thermal_gap_points_45(std::int32_t a, std::int32_t b, std::int32_t g,
                               DbPoint* p1, DbPoint* p2, DbPoint* p3,
                               DbPoint* p4);

// Matrix3: an affine placement as a 3x3 matrix, row-major; x' = m0 x + m1 y
// + m2, y' = m3 x + m4 y + m5. Each building step premultiplies, so steps
// apply in the order they are called.
struct Matrix3 {
    double m[9];
};
Matrix3* m3_identity(Matrix3* matrix);
Matrix3* m3_reset(Matrix3* matrix);
Matrix3* m3_copy(Matrix3* matrix, const Matrix3* source);
// counter-clockwise
Matrix3* m3_set_rotation(Matrix3* matrix, double radians);
Matrix3* m3_set_translation(Matrix3* matrix, double tx, double ty);
// matrix = other x matrix
Matrix3* m3_premultiply(Matrix3* matrix, const Matrix3* other);
Matrix3* m3_rotate_rad(Matrix3* matrix, double radians);
Matrix3* m3_rotate_deg(Matrix3* matrix, double degrees);
Matrix3* m3_translate_f(Matrix3* matrix, double dx, double dy);
Matrix3* m3_translate(Matrix3* matrix, std::int32_t dx, std::int32_t dy);
void m3_apply_f(const Matrix3* matrix, double* x, double* y);
// rounded half away from zero
void m3_apply(const Matrix3* matrix, std::int32_t* x, std::int32_t* y);
void m3_apply_point(const Matrix3* matrix, DbPoint* point);
// the box of its two transformed corners, reordered
void m3_apply_box(const Matrix3* matrix, Box* box);

// Clipping to a box (screen redraw). A point on an edge counts as inside;
// interpolated coordinates are truncated.
// 1 and the visible part, first toward (x0, y0); 0 when nothing shows
int geo_clip_segment(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, const Box* box, DbPoint* first,
                     DbPoint* second);
// where the segment from the inside point to the outside point leaves
void geo_clip_exit_point(DbPoint inside, DbPoint outside, const Box* box,
                         DbPoint* out);
// fills the missing coordinate of the point on the line through two points
void geo_line_y_at_x(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, DbPoint* point);
void geo_line_x_at_y(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, DbPoint* point);
// 1 when a -> b runs the same way as the segment
int geo_same_order(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, std::int32_t ax, std::int32_t ay,
                   std::int32_t bx, std::int32_t by);
// corner 0 (minx, miny), 1 (minx, maxy), 2 (maxx, maxy), 3 (maxx, miny)
DbPoint geo_box_corner(const Box* box, int corner);
// new vertex list: the outline's part inside the box (vertex types 1 inside,
// 3 on the boundary, 0 closing); null when nothing remains
ListHead* geo_clip_polygon(const ListHead* list, const Box* box);
// grid_init on the first call, then grid_clear of both grids
void grid_index_reset();
// draws every entry of the highlight list; the list itself (references
// appended by the caller) and emptying it, which also turns it off
int hilite_list_draw(AppState* app);
ListHead* hilite_list();
void hilite_list_clear();
// copies {layer, D-code, flags, width}
int itm_attr_copy(DrawAttr* dst, const DrawAttr* src);
// deletes every record of a list
int lst_delete_all(AppState* app, ListHead* list);
// frees an empty head and returns null; else returns the head
ListHead* lst_free_if_empty(ListHead* head);
// frees every record of a list and empties it
int lst_free_records(ListHead* list);
// new empty two-field head; null when memory runs out
ListHead* lst_new();
// new zeroed counted head; never null (allocate-or-exit)
ListHead* lst_new_counted();
// new zeroed counted head; null when memory runs out
ListHead* lst_new_head();
// new zeroed two-field head; null when memory runs out
ListHead* lst_new_unchecked();
// sets the layer's NC tool table
int lyr_assign_tool_table(AppState* app, LayerRec* layer, NcToolTable* table);
// closes the layer bar and unchecks menu item 413
int lyr_bar_close(AppState* app);
// invalidates the layer list area of the layer bar
int lyr_bar_redraw(AppState* app);
// refreshes the open layer bar (end of every editor switch)
int lyr_bar_request_repaint(AppState* app);
inline int lyr_bar_refresh(AppState* app) { return lyr_bar_request_repaint(app); }
// sets the status and notifies the layer table when it changed
int lyr_change_status(LayerRec* layer, int status);
// the layer table changed: layer bar, views, session layer display
int lyr_changed_notify(AppState* app);
// The highest layer number: files and commands name no layer above it, so
// that a layer's number + 1 never overflows and its default name
// ("Layer_10000") fits the 15 characters of a name.
constexpr int kLayerNumberMax = 9999;
// the layer with that number, created when missing; null for a number below 0
// or above kLayerNumberMax
LayerRec* lyr_find(ListHead* layers, int number);
// the layer with that number, or null
LayerRec* lyr_find_existing(ListHead* layers, int number);
// on 1: every layer but the current one off; 0: the layers shown again
int lyr_isolate_current(AppState* app, int on);
// "L%d:%s" or "L%d(Neg):%s" with number + 1 and name
int lyr_label(LayerRec* layer, char* out);
// 0 NC Primary, 1 NC Secondary; 0 for other layers
int lyr_nc_subtype(LayerRec* layer);
// new layer numbered highest + 1; null when the highest is kLayerNumberMax
LayerRec* lyr_new_last(ListHead* layers);
// layer at a 0-based position, null when out of range
LayerRec* lyr_nth(ListHead* layers, int position);
// the layer's number, -1 for none
int lyr_number(LayerRec* layer);
// layer chooser: -2 cancelled, -1 "all", 0 "none" (new layer), else number + 1
int lyr_select_dialog(AppState* app, plat::HWND owner, int with_all,
                      int with_none);
// first non-empty layer set of the type, or null
LayerSet* lyr_set_find_by_type(LayerSetList* layer_sets, int type);
// first member node of a layer set
void* lyr_set_first_member(LayerSet* set);
// next member node
void* lyr_set_next_member(void* member);
// 0 on, 1 off, 2 reference, -1 for none
int lyr_status(LayerRec* layer);
// the layer's type code
int lyr_type(LayerRec* layer);
// first pad of a list, skipping flagged records
PadNode* pad_first(ListHead* list);
// the pad list of the current editor
ListHead* pad_list_of_editor(AppState* app, int* flag);
// clears the step-redo flag, greys item 301 unless redo is possible
int redo_menu_step_off(AppState* app);
// Padstack tables (model/padstacks.cpp): a chain of reusable records
// numbered from 0, with the NC tool table their drill tools refer to.
struct PadstackLayerEntry;
struct PadstackTable {
    Padstack* first;
    Padstack* last;
    NcToolTable* tools;
};
Padstack* pst_new();
// zeroes and initialises a record embedded elsewhere
Padstack* pst_init(Padstack* padstack);
// frees entries and attributes, not the record
int pst_release(Padstack* padstack);
void pst_free(Padstack* padstack);
int pst_clear(Padstack* padstack);
// a table of that many cleared records
PadstackTable* pst_table_new(int entries);
void pst_table_free(PadstackTable* table);
Padstack* pst_list_append_new(PadstackTable* table);
int pst_reset_all(PadstackTable* table);
// 0-based; an index below 1 gives the first
Padstack* pst_nth(PadstackTable* table, int index);
int pst_clear_nth(PadstackTable* table, int index);
// -1 when the layer has no entry
int pst_dcode_of_layer(Padstack* padstack, LayerRec* layer);
// D-code -1 removes the entry; a missing entry is appended
int pst_set_layer_dcode(Padstack* padstack, LayerRec* layer, int dcode);
int pst_remove_layer(Padstack* padstack, LayerRec* layer);
int pst_remove_entry(Padstack* padstack, PadstackLayerEntry* entry);
int pst_free_entries(Padstack* padstack);
// 1 when no entry has a D-code (also for null)
int pst_is_undefined(Padstack* padstack);
int pst_uses_layer(PadstackTable* table, LayerRec* layer);
int pst_uses_any_layer(AppState* app, Padstack* padstack);
// the second tool when set, else the first; 0 none
int pst_drill_tool(Padstack* padstack);
int pst_has_plated_drill(Padstack* padstack);
int pst_drill_override(Padstack* padstack, std::int32_t* size);
// sizes of 0 or less are ignored
int pst_set_drill_override(Padstack* padstack, std::int32_t size);
int pst_clear_drill_override(Padstack* padstack);
int pst_set_drill_tools(AppState* app, int index, int tool, int alt_tool, int unplated);
int pst_set_drill_tools_plated(AppState* app, int index, int tool, int alt_tool);
int pst_set_drill_tools_unplated(AppState* app, int index, int tool, int alt_tool);
int pst_is_plated(Padstack* padstack);
int pst_is_unplated(Padstack* padstack);
int pst_set_plated(Padstack* padstack);
int pst_set_unplated(Padstack* padstack);
int pst_is_used(Padstack* padstack);
int pst_set_used(Padstack* padstack, int used);
int pst_table_has_free(AppState* app);
int pst_any_used_plated_drill(PadstackTable* table);
int pst_any_used_unplated_drill(PadstackTable* table);
// index of the first padstack with a drill tool, -1 none
int pst_first_with_drill(PadstackTable* table);
// the name text, null for none
const char* pst_name(Padstack* padstack);
// keeps at most 15 characters
int pst_set_name(Padstack* padstack, const char* text);
int pst_set_name_nth(AppState* app, int index, const char* text);
int pst_layers_equal(Padstack* a, Padstack* b);
int pst_equal(Padstack* a, Padstack* b);
int pst_copy(Padstack* dst, Padstack* src);
Padstack* pst_find_layers_equal(PadstackTable* table, Padstack* padstack);
Padstack* pst_find_equal(PadstackTable* table, Padstack* padstack);
Padstack* pst_find_blank_unused(PadstackTable* table);
// union of the apertures flashed at (x, y)
Box* pst_extents(Box* out, AppState* app, Padstack* padstack, std::int32_t x, std::int32_t y);
ListHead* pst_attributes(Padstack* padstack);
// "%-4d %s" (number, name); stores the number in *entry
int pst_list_line(char* line, int line_size, Padstack* padstack, int* entry, int number);
// the record after it in its table, null at the end
Padstack* pst_next(Padstack* padstack);
// its number in the table from 0; -1 for null
int pst_number(Padstack* padstack);

// ==== Padstacks in the design, placed components, pins and the centroid
// ==== layer (model/padstacks_use.cpp, pst_list_dialog.cpp, components.cpp,
// ==== pins.cpp, centroid.cpp).
struct SrOffset;
// in_use set on every padstack a via or a padstack pin of the design uses
int pst_mark_used_all(AppState* app);
// clears the padstacks with D-codes that nothing uses
int pst_remove_unused(AppState* app);
// named after its D-code text on the first Top layer, else the first layer
// that gives one; at most 15 characters
int pst_name_from_dcode(AppState* app, Padstack* padstack);
// the layer with that number is created when missing
int pst_set_layer_dcode_nth(AppState* app, int index, int layer_number, int dcode);
// a D-code number; nothing for one outside the aperture table
int pst_set_layer_dcode_code(AppState* app, int index, int layer_number, int dcode_number);
// an equal padstack of the design's table, else a free record; null when full
Padstack* pst_find_or_add_from_via(AppState* app, Via* via);
Padstack* pst_find_or_add_without_layer(AppState* app, Padstack* padstack, LayerRec* layer);
LayerRec* pst_through_drill_layer(AppState* app);
// the drill layer of the layer's blind or buried set, unless the through one
LayerRec* pst_span_drill_layer(AppState* app, LayerRec* layer);
int pst_drill_layer_scan(AppState* app, int* blind, int* mcm, int* nc, LayerRec** drill_layer, LayerSet** mcm_set);
// the current padstack becomes the table's record at the index
int pst_select_current(AppState* app, int index);
// opens the modeless padstack list; mode is the opening command
plat::HWND pst_list_dialog(AppState* app, int mode);

// Components. A component of a shared footprint reads the footprint's lists.
// journalled; appended to the list when one is given
Component* cmp_create(AppState* app, ListHead* list, FootprintDef* footprint, std::int32_t x, std::int32_t y,
                      double rotation, int mirror, ListHead* pins, ListHead* graphics);
// not journalled, in no list
Component* cmp_new(AppState* app, FootprintDef* footprint, std::int32_t x, std::int32_t y, double rotation,
                   int mirror, ListHead* pins, ListHead* graphics);
Component* cmp_copy(AppState* app, Component* component);
// journals the component and its lists (flag: unindex its Items); returns
// the following component
Component* cmp_delete(AppState* app, ListHead* list, Component* component, int flag);
int cmp_list_delete_all(AppState* app, ListHead* list, int flag);
int cmp_free_unjournalled(AppState* app, Component* component);
// the design's components
Component* cmp_first(AppState* app);
Component* cmp_next(Component* component);
FootprintDef* cmp_footprint(Component* component);
int cmp_set_footprint(Component* component, FootprintDef* footprint);
ListHead* cmp_attributes(Component* component);
double cmp_rotation(Component* component);
int cmp_mirror(Component* component);
Component* cmp_set_mirror(Component* component, int mirror);
int cmp_group(Component* component);
Component* cmp_set_group(Component* component, int group);
Box cmp_box(Component* component);
Component* cmp_unhighlight(Component* component);
int cmp_is_shared(Component* component);
int cmp_has_own_pads(Component* component);
int cmp_is_transformed(Component* component);
// mirror code 0 or 3
int cmp_is_top(Component* component);
ListHead* cmp_pins(Component* component);
ListHead* cmp_graphics(Component* component);
ListHead* cmp_refdes_items(Component* component);
ListHead* cmp_device_items(Component* component);
ListHead* cmp_pads(Component* component);
// "" for a shared footprint; null when there is none
const char* cmp_refdes(Component* component);
const char* cmp_device_name(Component* component);
int cmp_set_refdes(Component* component, const char* text);
int cmp_set_device_name(Component* component, const char* text);
// case-sensitive
Component* cmp_find_by_footprint(ListHead* list, const char* name);
// ignoring case; an empty refdes never matches
Component* cmp_find_by_refdes(ListHead* list, const char* text);
int cmp_pin_index(Component* component, CompPin* pin);
int cmp_pin_is_top(Component* component, CompPin* pin);
// a footprint point mapped into place: about the anchor, mirror, rotation,
// then the placement offset
DbPoint cmp_place_point(Component* component, DbPoint point);
// the own pins placed, else the own graphics; inverted when empty
Box* cmp_pins_extents(Box* out, AppState* app, Component* component);
int cmp_item_box_placed(AppState* app, Component* component, Item* item, Box* out);
int cmp_unshare_pads(AppState* app, Component* component);
int cmp_delete_own_pads(AppState* app, Component* component);
int cmp_refresh_placed_pads(AppState* app, FootprintDef* footprint);
int cmp_replace_graphics(AppState* app, Component* component, ListHead* source);
int cmp_replace_graphics_all(AppState* app, FootprintDef* footprint);
// brings the components that use the footprint up to date
inline int cmp_users_update(AppState* app, FootprintDef* footprint)
{
    cmp_replace_graphics_all(app, footprint);
    return cmp_refresh_placed_pads(app, footprint);
}
// the centroid layer; include_copies adds the step-and-repeat copies
int cmp_centroid_layer(AppState* app, int include_copies);

// Pins. Names keep at most 7 characters.
ListHead* pin_list_new();
// a null name takes the list's next free number; journalled
CompPin* pin_create(AppState* app, ListHead* list, Padstack* padstack, std::int32_t x, std::int32_t y, int kind,
                    int smt_dcode, int side, const char* name);
// returns the next pin
CompPin* pin_delete(AppState* app, ListHead* list, CompPin* pin);
int pin_get(CompPin* pin, Padstack** padstack, DbPoint* location);
int pin_kind(CompPin* pin);
int pin_smt_side(CompPin* pin);
CompPin* pin_set_side(CompPin* pin, int side);
int pin_is_highlighted(CompPin* pin);
CompPin* pin_highlight(CompPin* pin);
CompPin* pin_unhighlight(CompPin* pin);
int pin_set_name(CompPin* pin, const char* text);
const char* pin_name(CompPin* pin);
CompPin* pin_set_smt_dcode(CompPin* pin, int dcode);
CompPin* pin_set_padstack(CompPin* pin, Padstack* padstack);
// -1 none
int pin_dcode_on_layer(CompPin* pin, LayerRec* layer);
// on the layer's mirror partner for a mirrored component
int pin_dcode_on_layer_placed(AppState* app, Component* component, CompPin* pin, LayerRec* layer);
LayerRec* pin_outer_layer(AppState* app, int mirrored, CompPin* pin);
LayerRec* pin_smt_layer(AppState* app, Component* component, CompPin* pin);
std::int32_t pin_assign_id(AppState* app, CompPin* pin);
int pin_id_raise(AppState* app, std::int32_t id);
int pin_id_reset(AppState* app);
// null for id 0
CompPin* pin_find_by_id(ListHead* list, std::int32_t id);
CompPin* pin_find_by_id_in_design(AppState* app, std::int32_t id);
// 0-based; null for a negative index
CompPin* pin_nth(ListHead* list, int index);
int pin_next_free_number(ListHead* list);
// advances a pin name in place (at most 7 characters): a leading number
// plus one with the rest of the name; else the last number in it, or "0"
// appended
void pin_name_next(char* name);

// Services of other subsystems these call.
// copies every Item of a list into another, journalled
int itm_list_copy(AppState* app, ListHead* from, ListHead* to);
// layer sets
LayerSet* lyr_set_find(LayerSetList* sets, int number);
void* lyr_set_member_of(LayerSet* set, int layer_number);
LayerSet* lyr_set_find_by_type_and_layer(LayerSetList* sets, int type, int layer_number);
LayerSet* lyr_set_first_nonempty(LayerSetList* sets);
LayerSet* lyr_set_next_nonempty(LayerSet* set);
int lyr_set_type(LayerSet* set);
LayerRec* lyr_set_drill(LayerSet* set);
// ==== end of padstacks in the design, components, pins and centroid layer

// Where references lie (model/refs_place.cpp).
// pins and pads: their location (placed); (0, 0) for other kinds
DbPoint ref_location(ItemRef* ref);
// 1 and the object's box; 0 for a kind without extents
int ref_extents(AppState* app, ItemRef* ref, Box* out);
// union of every reference's box; 0 as soon as one has none
int ref_list_extents(AppState* app, ListHead* list, Box* out);
// the point to snap to: 1 none, 7 on a highlighted object, 0 otherwise
int ref_snap_point(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, ItemRef* ref,
                   DbPoint* out);
inline int pick_hit_point(AppState* app, std::int32_t x, std::int32_t y, std::int32_t radius, ItemRef* ref,
                          DbPoint* point)
{
    return ref_snap_point(app, x, y, radius, ref, point);
}
// ref_snap_point, then moves the cursor there and shows its position
int pick_snap_cursor_to_ref(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, ItemRef* ref);
// 1 when the referenced pin or pad counts as a surface-mount feature
int ref_is_smd(AppState* app, LayerRec* layer, ItemRef* ref);

// Vias (model/vias.cpp): journalled creation and deletion in counted lists.
// appends a new via; allocation failure ends the program
Via* via_create(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, Padstack* padstack, NetRec* net);
// unlinks a via and journals or frees it; the via that followed
Via* via_delete(AppState* app, ListHead* list, Via* via);
int via_list_delete_all(AppState* app, ListHead* list);
// not journalled
int via_move_to_list(Via* via, ListHead* source, ListHead* destination);
int via_get(Via* via, DbPoint* location, Padstack** padstack, NetRec** net);
int via_set(Via* via, std::int32_t x, std::int32_t y, Padstack* padstack, NetRec* net);
DbPoint via_location(Via* via);
int via_work_mark(Via* via);
int via_set_work_mark(Via* via, int mark);
int via_is_highlighted(Via* via);
Via* via_highlight(Via* via);
Via* via_unhighlight(Via* via);
// the next number of the design's via counter
int via_assign_id(AppState* app, Via* via);
int via_id_raise(AppState* app, std::int32_t id);
int via_id_reset(AppState* app);
// null for id 0
Via* via_find_by_id(ListHead* list, std::int32_t id);
// Pin labels: one process-wide list; texts keep at most 7 characters.
// kind 6 pad, 7 via; an existing entry for the object gets the new text
int pinlbl_set(int kind, Via* via, PadNode* pad, const char* text);
void pinlbl_clear();
// the entry's text, null when none
const char* pinlbl_find(int kind, Via* via, PadNode* pad);
int pinlbl_count();
// 1 when not empty and every entry is a pad on a Bottom layer
int pinlbl_all_bottom_pads();
int pinlbl_set_numbering();
int pinlbl_clear_numbering();
int pinlbl_numbering();
// the loose vias first, then each net's vias; null for id 0
Via* via_find_by_id_in_design(AppState* app, std::int32_t id);
// the label's text at the pad or via, and the pad or the via's padstack in
// drawing mode 2
int pinlbl_draw(AppState* app, int kind, Via* via, PadNode* pad);
int pinlbl_draw_all(AppState* app);
// every label a pin of the footprint at its location minus the origin; with
// use_given 0 the origin is first the first label's via (0, 0 for a pad)
int pinlbl_to_pins(AppState* app, FootprintDef* footprint, DbPoint* origin, int use_given);
// QuickPart's pick list: one entry per picked pad (kind 6) or via (kind 7) in
// pick order, names of at most 7 characters; picking an entry again renames it.
int qp_pick_add(int kind, Via* via, PadNode* pad, const char* name);
int qp_pick_count();
void qp_pick_free();
// the entry's name, null when the object was not picked
const char* qp_pick_name(int kind, Via* via, PadNode* pad);
// the entry's name beside the pad or via, and the pad or the via's padstack,
// in drawing mode 2; drawn again it is erased
int qp_pick_mark(AppState* app, int kind, Via* via, PadNode* pad);
int qp_pick_mark_all(AppState* app);
// one pin of the footprint per entry, at its location minus the origin
int qp_pattern_pins(AppState* app, FootprintDef* footprint, const DbPoint* origin, int relative);
// Placed components as the pick rows read them.
// mirror code 0 or 3
// The layer item index, walked in order: its nodes, each node's Item and
// owner (the owning net, or null).
LayerIndexNode* itm_index_first(ListHead* head);
LayerIndexNode* itm_index_next(LayerIndexNode* node);
Item* itm_index_item(LayerIndexNode* node);
void* itm_index_node_owner(LayerIndexNode* node);
// new pin appended to the list and journalled; a null name takes the next
// free number
CompPin* pin_create(AppState* app, ListHead* list, Padstack* padstack, std::int32_t x, std::int32_t y, int kind,
                    int smt_dcode, int side, const char* name);
// Graphics-off switch: command 416 flips it, "view_SuppressGrphcs@" sets it;
// the "Graphics Off" box shows while it is on.
int view_toggle_graphics_off(AppState* app);
int view_set_graphics_off(AppState* app, int value);
inline int cmd_view_groffon(AppState* app) { return view_toggle_graphics_off(app); }
inline int mc_view_SuppressGrphcs(AppState* app, int a1) { return view_set_graphics_off(app, a1); }

// Shape distances (model/distances.cpp): signed database units, positive a
// gap, 0 touching, negative (where stated) inside; the two nearest points,
// first on the first shape, are not set when the shapes meet.
int feat_keep_min(std::int32_t d, DbPoint p, std::int32_t* best, DbPoint* best_point);
int feat_keep_min_pair(std::int32_t d, DbPoint p1, DbPoint p2, std::int32_t* best, DbPoint* best1, DbPoint* best2);
// 715000000 for fewer than two vertices
std::int32_t geo_point_polyline_distance(std::int32_t x, std::int32_t y, ListHead* vertices, DbPoint* nearest);
// negative inside
std::int32_t geo_point_box_distance(std::int32_t x, std::int32_t y, const Box* box, DbPoint* nearest);
// negative inside the arc's circle when the nearest point is on the arc
std::int32_t geo_point_arc_distance(std::int32_t x, std::int32_t y, const ArcGeom* arc, DbPoint* nearest);
std::int32_t geo_segment_segment_distance(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1, std::int32_t ay1,
                                          std::int32_t bx0, std::int32_t by0, std::int32_t bx1, std::int32_t by1,
                                          DbPoint* on_a, DbPoint* on_b);
// negative when both ends lie in the box
std::int32_t geo_segment_box_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      const Box* box, DbPoint* on_box, DbPoint* on_segment);
// negative when the segment lies inside the circle
std::int32_t geo_segment_circle_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                         std::int32_t cx, std::int32_t cy, std::int32_t r, DbPoint* on_segment,
                                         DbPoint* on_circle);
std::int32_t geo_segment_arc_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      const ArcGeom* arc, DbPoint* on_segment, DbPoint* on_arc);
std::int32_t geo_box_arc_distance(const Box* box, const ArcGeom* arc, DbPoint* on_box, DbPoint* on_arc);
// negative when one box contains the other
std::int32_t geo_box_box_distance(const Box* a, const Box* b, DbPoint* on_a, DbPoint* on_b);
// negative when one circle lies inside the other
std::int32_t geo_circle_circle_distance(std::int32_t c1x, std::int32_t c1y, std::int32_t r1, std::int32_t c2x,
                                        std::int32_t c2y, std::int32_t r2, DbPoint* on_1, DbPoint* on_2);
std::int32_t geo_circle_arc_distance(std::int32_t cx, std::int32_t cy, std::int32_t r, const ArcGeom* arc,
                                     DbPoint* on_arc, DbPoint* on_circle);
std::int32_t geo_arc_arc_distance(const ArcGeom* a, const ArcGeom* b, DbPoint* on_a, DbPoint* on_b);
// the same with direction flags: 1 a clockwise arc from start to end
std::int32_t geo_arc_arc_distance_dir(const ArcGeom* a, int dir_a, const ArcGeom* b, int dir_b, DbPoint* on_a,
                                      DbPoint* on_b);
// a round tool of diameter w, or a w by h rectangle (polygonal) at (tx, ty)
std::int32_t feat_point_tool_end_distance(std::int32_t x, std::int32_t y, int polygonal, std::int32_t w,
                                          std::int32_t h, std::int32_t tx, std::int32_t ty, DbPoint* nearest);
// a segment drawn with such a tool; the nearest point of the stroke
std::int32_t feat_point_stroke_distance(std::int32_t x, std::int32_t y, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1, int polygonal, std::int32_t w,
                                        std::int32_t h, DbPoint* nearest);
// NC features, closed point arrays and features drawn with apertures
// (model/distances_feat.cpp). A point array of n edges holds n + 1 points.
std::int32_t geo_point_ncloc_distance(std::int32_t x, std::int32_t y, NcLoc* loc);
// 1 with the distance stored; 0 (nothing stored) for kinds 1, 3 and above 6
int geo_point_ncpath_distance(std::int32_t x, std::int32_t y, NcLoc* loc, std::int32_t* distance);
// negative strictly inside the closed array; 715000000 for n < 1
std::int32_t geo_point_poly_points_distance(std::int32_t x, std::int32_t y, const DbPoint* points, int n,
                                            DbPoint* nearest);
// first point on the array, second on the segment; 0 for n < 1
std::int32_t geo_segment_poly_points_distance(const DbPoint* points, int n, std::int32_t x0, std::int32_t y0,
                                              std::int32_t x1, std::int32_t y1, DbPoint* on_poly,
                                              DbPoint* on_segment);
// two convex outlines placed at their offsets; 0 when they meet or one
// holds the other's nearest point
std::int32_t geo_poly_points_distance(const DbPoint* a, int na, DbPoint offset_a, const DbPoint* b, int nb,
                                      DbPoint offset_b, DbPoint* on_a, DbPoint* on_b);
std::int32_t feat_point_track_distance(std::int32_t x, std::int32_t y, ListHead* vertices, Aperture* aperture,
                                       DbPoint* nearest);
std::int32_t feat_box_stroke_distance(const Box* box, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                      std::int32_t y1, Aperture* aperture, DbPoint* on_box, DbPoint* on_stroke);
// negative results count as 0
std::int32_t feat_stroke_stroke_distance(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1, std::int32_t ay1,
                                         Aperture* a, std::int32_t bx0, std::int32_t by0, std::int32_t bx1,
                                         std::int32_t by1, Aperture* b, DbPoint* on_a, DbPoint* on_b);
// the ring of a circle (c, r) drawn with a round tool of width w; negative
// when the box lies in the ring's hole
std::int32_t feat_box_ring_distance(const Box* box, std::int32_t cx, std::int32_t cy, std::int32_t r,
                                    std::int32_t w, DbPoint* on_box, DbPoint* on_ring);
// a polyline drawn with a round tool of width w
std::int32_t feat_box_line_distance(const Box* box, ListHead* vertices, std::int32_t w, DbPoint* on_box,
                                    DbPoint* on_line);
// a rectangle {minx, maxy, maxx, miny} grown by w / 2
std::int32_t feat_box_rect_distance(const Box* box, const Box* rect, std::int32_t w, DbPoint* on_box,
                                    DbPoint* on_rect);
std::int32_t feat_box_item_list_distance(const Box* box, ListHead* items, DbPoint* on_box, DbPoint* on_item);
// the aperture's outline Items flashed at (x, y); 715000000 without any
std::int32_t feat_box_items_distance(const Box* box, Aperture* aperture, std::int32_t x, std::int32_t y,
                                     DbPoint* on_box, DbPoint* on_item);
std::int32_t feat_flash_stroke_distance(Aperture* flash, std::int32_t x, std::int32_t y, std::int32_t x0,
                                        std::int32_t y0, std::int32_t x1, std::int32_t y1, Aperture* stroke,
                                        DbPoint* on_flash, DbPoint* on_stroke);
std::int32_t feat_point_rect_band_distance(std::int32_t x, std::int32_t y, std::int32_t x0, std::int32_t y0,
                                           std::int32_t x1, std::int32_t y1, Aperture* aperture, DbPoint* nearest);

// Grid index (model/grid_index.cpp): grids 0 and 1, levels 0..3 of
// 1, 2 x 2, 4 x 4 and 8 x 8 cells over the extents given to grid_build.
struct GridCell;
int grid_alloc_levels();
void grid_cell_init(GridCell* cell, int grid, int level, int column, int row);
// once at program start; 0 when memory runs out
int grid_init();
// returns every filed reference to the free list
int grid_clear(int grid);
// empties the grid and lays its cells over the extents
int grid_build(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny);
GridCell* grid_root(int grid);
GridCell* grid_cell_at(int grid, int level, int row, int column);
// the point clamped into the extents; an axis narrower than 2^level is one band
int grid_point_index(int grid, std::int32_t x, std::int32_t y, int level, int* row, int* column);
GridCell* grid_cell_of_point(int grid, int level, std::int32_t x, std::int32_t y);
// the finest cell holding the whole box; null outside the extents
GridCell* grid_cell_for_box(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny);
int grid_insert(int grid, ItemRef* ref, const Box* box);
// files a copy under the object's box
int grid_insert_ref(AppState* app, int grid, ItemRef* ref);
// the first equal filed reference, unlinked; null when none
ItemRef* grid_remove(int grid, ItemRef* ref, const Box* box);
ItemRef* grid_remove_ref(AppState* app, int grid, ItemRef* ref);
GridCell* grid_next_cell(int grid, int level, int column, int row, int first_column, int last_column, int first_row,
                         int last_row);
// every reference filed in the cells the box touches, each once
ItemRef* spatial_grid_query_first(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                  std::int32_t miny, GridCell** cursor);
ItemRef* grid_query(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                    ItemRef* current, GridCell** cursor);
ListHead* grid_cell_refs(GridCell* cell);
int grid_cell_level(GridCell* cell);

// Item references (model/refs.cpp). Every operation accepts null references
// and lists; constructors give null when memory runs out.
struct RefGroup;
ItemRef* ref_alloc();
// every field zero (kind, the four words, link and flag); every reference
// the pool hands out, fresh or reused, has been cleared so
void ref_clear(ItemRef* ref);
ItemRef* ref_new(int kind, void* w1, void* w2, void* w3, void* w4);
ItemRef* ref_copy(ItemRef* ref);
// appends; releases the reference and gives null when that fails
ItemRef* ref_append_new(ListHead* list, ItemRef* ref);
ItemRef* ref_make_item(ListHead* list, Item* item);
ItemRef* ref_make_item_on_layer(ListHead* list, Item* item, LayerRec* layer);
ItemRef* ref_make_footprint_pin(FootprintDef* footprint, CompPin* pin);
ItemRef* ref_make_comp_pin(Component* component, CompPin* pin);
ItemRef* ref_make_comp_pin_on_layer(Component* component, CompPin* pin, LayerRec* layer);
ItemRef* ref_make_component(Component* component);
ItemRef* ref_make_net(NetRec* net);
ItemRef* ref_make_net_item(NetRec* net, Item* item);
ItemRef* ref_make_net_member(NetRec* net, void* member);
ItemRef* ref_make_pad(PadNode* pad);
ItemRef* ref_make_pad_on_layer(PadNode* pad, LayerRec* layer);
ItemRef* ref_make_via(ListHead* list, Via* via);
ItemRef* ref_make_via_on_layer(ListHead* list, Via* via, LayerRec* layer);
ItemRef* ref_make_marker();
ItemRef* ref_make_vertex(ListHead* list, Item* item, VertexNode* vertex);
ItemRef* ref_make_segment(ListHead* list, Item* item, VertexNode* start, VertexNode* end);
ItemRef* ref_make_comp_refdes(Component* component, Item* item);
ItemRef* ref_make_comp_device(Component* component, Item* item);
ItemRef* ref_make_comp_graphic(Component* component, Item* item);
ItemRef* ref_make_poly_vertex(ListHead* list, Item* item, VertexNode* vertex);
ItemRef* ref_make_poly_segment(ListHead* list, Item* item, VertexNode* start, VertexNode* end);
ItemRef* ref_make_void_vertex(ListHead* list, Item* item, Item* hole, VertexNode* vertex);
ItemRef* ref_make_void_vertex(ListHead* list, Item* item, Item* hole);
ItemRef* ref_make_void_segment(ListHead* list, Item* item, Item* hole, VertexNode* start);
ItemRef* ref_make_void_whole(ListHead* list, Item* item, Item* hole);
ItemRef* ref_make_comp_pad(Component* component, PadNode* pad);
ItemRef* ref_make_align_pin(AlignPin* pin);
ItemRef* ref_make_test_point(void* point, NetRec* net);
ItemRef* ref_make_fixture_obj(void* object, Fixture* fixture);
ItemRef* ref_make_fixture_point(void* point, Fixture* fixture);
ItemRef* ref_make_fixture_obj2(void* object, Fixture* fixture);
ItemRef* ref_make_nc_path(LayerRec* layer, NcPath* path);
ItemRef* ref_make_nc_vertex(LayerRec* layer, NcPath* path, NcLoc* location);
ItemRef* ref_make_symbol(ListHead* list, SymInst* instance);
ItemRef* ref_make_drill_seq(ListHead* list, SymDrillSeq* sequence);
ItemRef* ref_make_drill_hit(ListHead* list, SymDrillHit* hit);
ItemRef* ref_make_step_image(ListHead* list, StepImage* image);
// appending twins: the list to append to comes first
ItemRef* ref_make_item_to(ListHead* to, ListHead* list, Item* item);
ItemRef* ref_make_item_on_layer_to(ListHead* to, ListHead* list, Item* item, LayerRec* layer);
ItemRef* ref_make_comp_pin_to(ListHead* to, Component* component, CompPin* pin);
ItemRef* ref_make_comp_pin_on_layer_to(ListHead* to, Component* component, CompPin* pin, LayerRec* layer);
ItemRef* ref_make_component_to(ListHead* to, Component* component);
ItemRef* ref_make_pad_to(ListHead* to, PadNode* pad);
ItemRef* ref_make_pad_on_layer_to(ListHead* to, PadNode* pad, LayerRec* layer);
ItemRef* ref_make_via_to(ListHead* to, ListHead* list, Via* via);
ItemRef* ref_make_via_on_layer_to(ListHead* to, ListHead* list, Via* via, LayerRec* layer);
ItemRef* ref_make_marker_to(ListHead* to);
ItemRef* ref_make_comp_pad_to(ListHead* to, Component* component, PadNode* pad);
ItemRef* ref_make_footprint_pin_to(ListHead* to, FootprintDef* footprint, CompPin* pin);
ItemRef* ref_make_net_to(ListHead* to, NetRec* net);
ItemRef* ref_make_net_item_to(ListHead* to, NetRec* net, Item* item);
ItemRef* ref_make_net_member_to(ListHead* to, NetRec* net, void* member);
ItemRef* ref_make_vertex_to(ListHead* to, ListHead* list, Item* item, VertexNode* vertex);
ItemRef* ref_make_segment_to(ListHead* to, ListHead* list, Item* item, VertexNode* start, VertexNode* end);
ItemRef* ref_make_comp_refdes_to(ListHead* to, Component* component, Item* item);
ItemRef* ref_make_comp_device_to(ListHead* to, Component* component, Item* item);
ItemRef* ref_make_comp_graphic_to(ListHead* to, Component* component, Item* item);
ItemRef* ref_make_poly_vertex_to(ListHead* to, ListHead* list, Item* item, VertexNode* vertex);
ItemRef* ref_make_poly_segment_to(ListHead* to, ListHead* list, Item* item, VertexNode* start, VertexNode* end);
ItemRef* ref_make_void_vertex_to(ListHead* to, ListHead* list, Item* item, Item* hole, VertexNode* vertex);
ItemRef* ref_make_void_segment_to(ListHead* to, ListHead* list, Item* item, Item* hole, VertexNode* start);
ItemRef* ref_make_void_whole_to(ListHead* to, ListHead* list, Item* item, Item* hole);
ItemRef* ref_make_align_pin_to(ListHead* to, AlignPin* pin);
ItemRef* ref_make_test_point_to(ListHead* to, void* point, NetRec* net);
ItemRef* ref_make_fixture_obj_to(ListHead* to, void* object, Fixture* fixture);
ItemRef* ref_make_fixture_point_to(ListHead* to, void* point, Fixture* fixture);
ItemRef* ref_make_fixture_obj2_to(ListHead* to, void* object, Fixture* fixture);
ItemRef* ref_make_nc_path_to(ListHead* to, LayerRec* layer, NcPath* path);
ItemRef* ref_make_nc_vertex_to(ListHead* to, LayerRec* layer, NcPath* path, NcLoc* location);
ItemRef* ref_make_symbol_to(ListHead* to, ListHead* list, SymInst* instance);
ItemRef* ref_make_drill_seq_to(ListHead* to, ListHead* list, SymDrillSeq* sequence);
ItemRef* ref_make_drill_hit_to(ListHead* to, ListHead* list, SymDrillHit* hit);
ItemRef* ref_make_step_image_to(ListHead* to, ListHead* list, StepImage* image);
// returns one reference to the free list
int ref_release(ItemRef* ref);
// splices the whole list onto the free list and clears the head
int ref_release_list(ListHead* list);
// frees every reference of the free list
void ref_pool_free();
// appends at the end; null on a null list
ItemRef* ref_list_append(ListHead* list, ItemRef* ref);
// moves every reference; 0 without a destination
int ref_list_append_list(ListHead* source, ListHead* destination);
// unlinks a reference; null when absent
ItemRef* ref_list_remove(ListHead* list, ItemRef* ref);
ItemRef* ref_list_pop(ListHead* list);
// moves the references of one kind in order; the number moved
int ref_list_move_kind(ListHead* source, ListHead* destination, int kind);
int ref_list_count(ListHead* list);
// 1 for a null or empty list
int lst_is_empty(ListHead* list);
// kind and the four slots equal (links and drop marks aside)
int ref_equal(ItemRef* a, ItemRef* b);
// first equal reference, or null
ItemRef* ref_list_find(ListHead* list, ItemRef* ref);
int ref_mark_drop(ItemRef* ref);
int ref_unmark_drop(ItemRef* ref);
// unhighlights, unlinks and releases the marked references; 1 when any
int ref_list_purge(ListHead* list);
// the object slots of each kind; null when the kind carries none
Item* ref_item(ItemRef* ref);
int ref_set_item(ItemRef* ref, Item* item);
ListHead* ref_owner_list(ItemRef* ref);
Component* ref_component(ItemRef* ref);
FootprintDef* ref_footprint(ItemRef* ref);
CompPin* ref_pin(ItemRef* ref);
NetRec* ref_net(ItemRef* ref);
PadNode* ref_pad(ItemRef* ref);
int ref_set_pad(ItemRef* ref, PadNode* pad);
Via* ref_via(ItemRef* ref);
ListHead* ref_via_list(ItemRef* ref);
VertexNode* ref_vertex(ItemRef* ref);
VertexNode* ref_end_vertex(ItemRef* ref);
Item* ref_void(ItemRef* ref);
LayerRec* ref_stored_layer(ItemRef* ref);
AlignPin* ref_align_pin(ItemRef* ref);
void* ref_test_point(ItemRef* ref);
void* ref_fixture_obj(ItemRef* ref);
void* ref_fixture_obj2(ItemRef* ref);
Fixture* ref_fixture(ItemRef* ref);
void* ref_fixture_point(ItemRef* ref);
NcPath* ref_nc_path(ItemRef* ref);
NcLoc* ref_nc_vertex(ItemRef* ref);
SymInst* ref_symbol_instance(ItemRef* ref);
SymDrillSeq* ref_drill_sequence(ItemRef* ref);
SymDrillHit* ref_drill_hit(ItemRef* ref);
StepImage* ref_step_image(ItemRef* ref);
// the list slot of symbol, drill and step-image references
ListHead* ref_object_list(ItemRef* ref);
// the layer the referenced object lies on, or null
LayerRec* ref_object_layer(ItemRef* ref);
// the net of the referenced object, or null
NetRec* ref_item_net(ItemRef* ref);
// 1 when the kind is handled (also with an empty slot)
int ref_set_highlight(ItemRef* ref, int on);
int ref_highlight(ItemRef* ref);
int ref_unhighlight(ItemRef* ref);
// every reference of the list; an unhandled kind is passed over. 1 when
// every kind was handled, else 0
int ref_list_set_highlight(ListHead* list, int on);
int ref_list_highlight(ListHead* list);
int ref_list_unhighlight(ListHead* list);
int ref_is_highlighted(ItemRef* ref);
// groups of reference lists, each with a creator's tag
RefGroup* refgrp_add(ListHead* groups, int tag);
ListHead* refgrp_refs(RefGroup* group);
int refgrp_tag(RefGroup* group);
// frees the group and its list; returns the following group
RefGroup* refgrp_remove(ListHead* groups, RefGroup* group);
// frees every group and the head
int refgrp_free_all(ListHead* groups);
int refgrp_any_nonempty(ListHead* groups);
int refgrp_count_nonempty(ListHead* groups);
// draws the target marker at the last found position; setting and clearing it
int search_marker_draw(AppState* app);
void search_marker_set(std::int32_t x, std::int32_t y);
void search_marker_clear();
// recording off, then frees the current editor's journal
int undo_clear_current(AppState* app);
// greys Undo and Redo of that editor and frees its journal
int undo_clear_editor(AppState* app, int editor);
// undo steps of the current editor
int undo_count(AppState* app);
// redo steps of the current editor
int redo_count(AppState* app);
// clears the step-undo flag, greys item 300 unless undo is possible
int undo_menu_step_off(AppState* app);
// sets the step-undo flag and enables item 300
int undo_menu_step_on(AppState* app);
// restores the recording switch saved by the matching push
void undo_pop_recording();
// pushes the recording switch and sets it; 0 suspends recording
void undo_push_recording(int on);
// switches undo recording on (1) or off (0)
void undo_set_recording(int on);
// keeps the old editor's journal and makes the new one's current
int undo_switch_editor(AppState* app, int old_editor, int new_editor);
// Units and number text. Unit codes: 0 mils, 1 millimetres, 2 inches, 3
// database units (any other code counts as mils). Resolution: a power of ten
// 10 .. 10,000,000 giving 1 .. 7 decimals; any other value gives none. The
// formatters return text in static buffers valid until the next call (one
// buffer for all, one of its own for unit_format_whole).
double unit_factor(int unit);
double unit_from_db(std::int32_t value, int unit);
double unit_from_db_f(double value, int unit);
double unit_from_db_cur(AppState* app, std::int32_t value);
// rounded half away from zero; beyond +/-715,000,000 clamped and flagged
std::int32_t unit_to_db(double value, int unit);
std::int32_t unit_to_db_cur(AppState* app, double value);
std::int32_t unit_ratio_to_db(double numerator, int unit, double denominator);
// the value as a whole number of resolution steps
std::int32_t unit_from_db_steps(std::int32_t value, int unit, int resolution);
// 1 when the last conversion into database units was clamped
int unit_out_of_range();
// the first number of the text (0 when none) to database units
std::int32_t unit_parse_to_db(const char* text, int unit);
std::int32_t unit_parse_to_db_cur(AppState* app, const char* text);
// the first number of the text; its length (0 when none) and the index past it
int num_parse_field(const char* text, double* value, int* index);
// two numbers, the second repeating the first when missing; 0 when none
int num_parse_pair(const char* text, double* first, double* second);
int unit_parse_pair_to_db(const char* text, std::int32_t* x, std::int32_t* y,
                          int unit);
int unit_parse_pair_to_db_cur(AppState* app, const char* text,
                              std::int32_t* x, std::int32_t* y);
inline int unit_parse_grid_text(AppState* app, const char* text,
                                std::int32_t* x, std::int32_t* y)
{
    return unit_parse_pair_to_db_cur(app, text, x, y);
}
int unit_decimals(int resolution);
const char* unit_format_fixed(double value, int resolution);
// at least the resolution's decimals, more (up to 7) when the value has them
const char* unit_format_trimmed(double value, int resolution);
const char* unit_format_db(std::int32_t value, int unit, int resolution);
const char* unit_format_db_f(double value, int unit, int resolution);
const char* unit_format_db_trimmed(std::int32_t value, int unit,
                                   int resolution);
const char* unit_format_db_cur(AppState* app, std::int32_t value);
const char* unit_format_db_cur_trimmed(AppState* app, std::int32_t value);
// "x:y"
const char* unit_format_xy(std::int32_t x, std::int32_t y, int unit,
                           int resolution);
const char* unit_format_xy_trimmed(std::int32_t x, std::int32_t y, int unit,
                                   int resolution);
const char* unit_format_xy_cur_trimmed(AppState* app, std::int32_t x,
                                       std::int32_t y);
const char* unit_format_xy_cur(AppState* app, std::int32_t x, std::int32_t y);
// an area in square database units in square units
const char* unit_format_area(double area, int unit, int resolution);
// no decimals, in its own buffer
const char* unit_format_whole(std::int32_t value, int unit);
const char* unit_format_whole_cur(AppState* app, std::int32_t value);
// display names from the message file
const char* unit_name(int unit);
const char* unit_name_cur(AppState* app);
const char* unit_name_area(int unit);
// a x b, at most 10,000,000
std::int32_t unit_capped_product(std::int32_t a, std::int32_t b);
// 10 for mils, 100 for the others
int unit_default_resolution(int unit);
inline int unit_resolution(int unit_system)
{
    return unit_default_resolution(unit_system);
}
// make the unit (0..3; others refused) or the resolution current: the
// document is marked modified and the toolbar shows the new texts
int unit_set_current(AppState* app, int unit);
int unit_set_resolution(AppState* app, int resolution);
// frees every vertex and, when asked, the head
int vtx_list_free(ListHead* list, int free_head);
// new zeroed counted vertex list head
ListHead* vtx_list_new();

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// commands 385, 711, 712
int cmd_attribute_table(AppState* app, const char* arg);
// command 358
int cmd_edit_layers_add_layers(AppState* app);
// command 326
int cmd_edit_layers_reorder(AppState* app);
// commands 706, 707, 708, 709
int cmd_layer_sets_table(AppState* app, int arg);
// command 1250
int cmd_nced_edit_add_nc_data_layers(AppState* app);
// command 703
int cmd_tables_layers(AppState* app);
// command 705
int cmd_tables_layers_mapping(AppState* app);
// command 655
int cmd_util_bpart_create(AppState* app, int x, int y, int event);
// command 413
int lyr_bar_toggle(AppState* app, int as_command);
// macro command 10024
int lyr_change_properties(AppState* app, int a1, int a2, int a3, int a4,
                          int a5, const char* text);
// macro command 10001
int lyr_make_current(AppState* app, int a1);
// macro command 10573
int lyr_set_put_member(LayerSet* set, int a2, LayerRec* layer);
// macro command 10848
int mc_Add_Attribute(AppState* app, const char* text);
// macro command 10852
int mc_Add_Padstack_Attr(AppState* app, int a1, const char* text);
// macro command 10913
int mc_apply_layer_order(AppState* app);
// macro command 10851
int mc_Change_Attribute_Value(AppState* app, const char* text);
// macro command 10912
int mc_change_layer_position(AppState* app, int a1, int a2, int a3);
// macro command 10855
int mc_Change_Padstack_Attr_Value(AppState* app, const char* text);
// macro command 10623 "create_centroid_layer@"
inline int mc_create_centroid_layer(AppState* app, int a1) { return cmp_centroid_layer(app, a1); }
// macro command 10849
int mc_Delete_Attribute(AppState* app, const char* text);
// macro command 10853
int mc_Delete_Padstack_Attr(AppState* app, int a1, const char* text);
// macro command 10110
inline int mc_drill_assign(AppState* app, int a1, int a2, int a3)
{
    return pst_set_drill_tools_plated(app, a1, a2, a3);
}
// macro command 10494
inline int mc_drill_assign_upl(AppState* app, int a1, int a2, int a3)
{
    return pst_set_drill_tools_unplated(app, a1, a2, a3);
}
// macro command 10850
int mc_Edit_Attribute(AppState* app, const char* text);
// macro command 10509
int mc_edit_layerreorder(AppState* app, int a1);
// macro command 10094
int mc_edit_lmap(AppState* app, int a1, int a2);
// macro command 10508
int mc_edit_lmapdefaults(AppState* app);
// macro command 10507
int mc_edit_lmapreset(AppState* app);
// macro command 10025 "edit_padstack@"
inline int mc_edit_padstack(AppState* app, int a1, int a2, int a3)
{
    return pst_set_layer_dcode_nth(app, a1, a2, a3);
}
// macro command 10854
int mc_Edit_Padstack_Attr(AppState* app, int a1, const char* text);
// macro command 10468
inline int mc_edit_padstack_dcode(AppState* app, int a1, int a2, int a3)
{
    return pst_set_layer_dcode_code(app, a1, a2, a3);
}
// macro command 10026
inline int mc_edit_padstackname(AppState* app, int a1, const char* text)
{
    return pst_set_name_nth(app, a1, text);
}
// macro command 11164
int mc_edit_sym_layer(AppState* app, int a1, int a2, int a3);
// macro command 10869
int mc_export_cad_pads(AppState* app, int a1, const char* text);
// macro command 10868
int mc_import_cad_pads(AppState* app, const char* text);
// macro command 10911
int mc_init_layer_reorder(AppState* app);
// macro command 10154
int mc_layer_alloff(AppState* app, int a1);
// macro command 10153: layer a1 redrawn and the layer table's watchers
// told; 0 for a number no layer has
int mc_layer_display(AppState* app, int a1);
// macro command 10057
int mc_layer_kill(AppState* app);
// macro command 10412
int mc_layer_renumber(AppState* app);
// macro command 10056
int mc_layer_set(AppState* app);
// macro command 10513
int mc_layer_setimagepolarity(AppState* app, int a1, int a2);
// macro command 10571
int mc_layerset_add(LayerSetList* layer_sets, int a1, int a2,
                    const char* text);
// macro command 10572
int mc_layerset_delete(AppState* app, int a1);
// macro command 10575
int mc_layerset_view(AppState* app, int a1);
// macro command 11091
int mc_nc_set_layer_rank(LayerRec* layer, int a2);
// macro command 10577
inline int mc_padstack_remunused(AppState* app) { return pst_remove_unused(app); }
// macro command 10503
int mc_part_backside(int a1);
// macro command 10120
int mc_part_build(AppState* app);
// macro command 10121
int mc_part_cancel(AppState* app);
// macro command 10062
int mc_part_modify(AppState* app, int a1);
// macro command 10117
int mc_part_name(const char* text);
// macro command 10506
int mc_partname_Mirror(AppState* app, int a1);
// macro command 10505
int mc_partname_Turn(AppState* app);
// macro command 11165
int mc_set_layer_ords(AppState* app);
// macro command 10488
int mc_set_layermirrorstate(AppState* app, int a1, int a2);
// macro command 10295
int mc_set_pininline(AppState* app);
// macro command 10175
int mc_set_undostat(AppState* app, int a1);
// macro command 10002 "setpadstack@"
inline int mc_setpadstack(AppState* app, int a1) { return pst_select_current(app, a1); }
// macro command 10004 "setresolution@"
inline int mc_setresolution(AppState* app, int a1)
{
    return unit_set_resolution(app, a1);
}
// macro command 10152
int mc_settoplayer(AppState* app, int a1);
// macro command 10003 "setunit@"
inline int mc_setunit(AppState* app, int a1)
{
    return unit_set_current(app, a1);
}
// macro command 10353
int mc_view_layer_draw(LayerRec* layer, int a2);
// macro command 10352
int mc_view_layer_flash(LayerRec* layer, int a2);
// command 300
int undo_replay_back(AppState* app);
// command 301
int undo_replay_forward(AppState* app);

// ==== Records, lists, drawn items, vertex lists, pads, layers, attributes
// ==== and the undo journal. Null records are allowed everywhere: getters
// ==== give 0 (-1 for numbering fields, 31 for a type), setters do nothing.

// ---- journal ops and record kinds ----
constexpr int kUndoSentinel = 0;
constexpr int kUndoStepMarker = 1;
constexpr int kUndoDeleted = 2;
constexpr int kUndoCreated = 3;
constexpr int kUndoChanged = 4;
constexpr int kUndoTransformParams = 10;  // 12, 15, 16, 17: edit-engine op + 10
constexpr int kUndoItem = 1;
constexpr int kUndoCompPin = 3;
constexpr int kUndoComponent = 4;
constexpr int kUndoNet = 5;
constexpr int kUndoPad = 6;
constexpr int kUndoVia = 7;
constexpr int kUndoVertexLine = 9;
constexpr int kUndoItem2 = 12;
constexpr int kUndoPad2 = 13;
constexpr int kUndoVia2 = 14;
constexpr int kUndoCmpRefdesList = 15;
constexpr int kUndoCmpDeviceList = 16;
constexpr int kUndoCmpGraphicList = 17;
constexpr int kUndoIndexNode = 20;
constexpr int kUndoRefNode = 21;
constexpr int kUndoNetMemberNode = 24;
constexpr int kUndoNetItemList = 25;
constexpr int kUndoNetPinRefList = 26;
constexpr int kUndoNetViaList = 27;
constexpr int kUndoNetPadList = 28;
constexpr int kUndoCmpPinList = 29;
constexpr int kUndoVertexPoly = 30;
constexpr int kUndoVertexVoid = 32;
constexpr int kUndoVoid = 34;
constexpr int kUndoAlignPin = 36;
constexpr int kUndoTestPoint = 37;
constexpr int kUndoNetMemberList = 38;
constexpr int kUndoFixturePin = 39;
constexpr int kUndoFixturePinOwn = 41;
constexpr int kUndoErrorEntry = 42;
constexpr int kUndoCmpAttrs = 43;
constexpr int kUndoNetAttrs = 44;
constexpr int kUndoNcPath = 45;
constexpr int kUndoNcLoc = 46;
constexpr int kUndoMillTab = 49;
constexpr int kUndoSymInst = 50;
constexpr int kUndoSymDrillSeq = 51;
constexpr int kUndoSymDrillHit = 52;
constexpr int kUndoItemAttrEx = 56;
constexpr int kUndoPadDcode = 57;
constexpr int kUndoStepImage = 58;
constexpr int kUndoPanelSymbolLink = 59;
constexpr int kUndoPadScope = 60;  // a pad's destination: scope and scope type
constexpr int kUndoCmpRefdes = 61;  // a component's own reference-designator string
constexpr int kUndoCmpDevice = 62;  // a component's own device-name string
constexpr int kUndoFixturePinMove = 63;  // a fixture probe's tip point before a move
constexpr int kUndoNetMerge = 64;  // a net's members moved into another net by a merge
constexpr int kUndoAptEntry = 65;  // a D-code table entry a command defined
constexpr int kUndoBytes = 66;  // the bytes of a plain record (no pointers it owns) before a change

// ---- list heads and shared helpers ----
ListHead* lst_new_or_die_b();
void lst_free_head(ListHead* head);
std::uint8_t rec_flag_set_high(std::uint8_t flags);
std::uint8_t rec_flag_low7(std::uint8_t flags);
int rec_flag_high(std::uint8_t flags);
// a point as one 64-bit value: low half x, high half y
std::int64_t xy_pack(std::int32_t x, std::int32_t y);
std::int32_t xy_x(std::int64_t xy);
std::int32_t xy_y(std::int64_t xy);
// (x1 - x2, y1 - y2) of two packed points
std::int64_t apt_xy_delta(std::int64_t a, std::int64_t b);

// ---- vertex lists ----
VertexNode* vtx_first(ListHead* list);
VertexNode* vtx_last(ListHead* list);
VertexNode* vtx_next(VertexNode* v);  // 0 after the last
VertexNode* vtx_prev(VertexNode* v);  // 0 before the first
VertexNode* vtx_next_get(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type);
VertexNode* vtx_prev_get(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type);
VertexNode* vtx_get(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type);
DbPoint vtx_location(VertexNode* v);
int vtx_type(VertexNode* v);
VertexNode* vtx_set_type(VertexNode* v, int type);
VertexNode* vtx_set(VertexNode* v, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_move_by(VertexNode* v, std::int32_t dx, std::int32_t dy);
int vtx_is_marked(VertexNode* v);
VertexNode* vtx_mark(VertexNode* v, int on);
int vtx_list_first_marked(ListHead* list);
int vtx_count(ListHead* list);  // -1 for no list
VertexNode* vtx_dup(VertexNode* v);  // an unlinked copy
VertexNode* vtx_append(ListHead* list, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_append_node(ListHead* list, VertexNode* v);
int vtx_append_merge_collinear(ListHead* list, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_insert_after(ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_insert_before(ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_remove(ListHead* list, VertexNode* v, int keep);
VertexNode* vtx_relink(ListHead* list, VertexNode* v, VertexNode* prev, VertexNode* next);
VertexNode* vtx_unlink_at(ListHead* list, VertexNode* v, VertexNode* prev, VertexNode* next);
int vtx_list_recount(ListHead* list);
int vtx_list_reverse(ListHead* list);
int vtx_list_append_list(ListHead* to, ListHead* from);
int vtx_list_join(ListHead* to, ListHead* from);
int vtx_list_prepend(ListHead* list, ListHead* other);
ListHead* vtx_list_split_after(ListHead* list, VertexNode* v);
ListHead* vtx_list_split_at(ListHead* list, VertexNode* v);
// the vertices after v as a new list; *holder freed and cleared when fewer
// than two vertices stay; 0 for a part of fewer than two
ListHead* vtx_list_split_remove(ListHead** holder, VertexNode* v);
int vtx_list_drop_type(ListHead** holder, int type);
ListHead* vtx_list_from_box(const Box* box);
Box* vtx_list_extents_from(Box* out, ListHead* list, VertexNode* from);
int geo_vertex_list_extents(ListHead* list, Box* out);
int vtx_ring_close(ListHead* list);
ListHead* vtx_list_new_scratch();
VertexNode* vtx_append_scratch(ListHead* list, std::int32_t x, std::int32_t y, int type);
// vtx_append_scratch on a cell the caller owns (a list that lives no
// longer than its cells, nothing to free); the last vertex when the point
// repeats it, the cell unused
VertexNode* vtx_append_cell(ListHead* list, VertexNode* cell, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_insert_after_scratch(ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y, int type);
VertexNode* vtx_remove_scratch(ListHead* list, VertexNode* v, int keep);
int vtx_list_free_scratch(ListHead* list, int free_head);
VertexNode* vtx_delete(AppState* app, ListHead* items, Item* item, int is_void, ListHead* list, VertexNode* v);
VertexNode* vtx_insert_undo(AppState* app, ListHead* items, Item* item, int is_void, ListHead* list,
                            VertexNode* v, std::int32_t x, std::int32_t y, int type);
Item* itm_line_delete_vertex(AppState* app, ListHead* items, Item* line, int is_void, ListHead* list,
                             VertexNode* v);

// ---- drawn items ----
void geo_arc_normalize(std::int32_t* cx, std::int32_t* cy, std::int32_t* r, std::int32_t* sx, std::int32_t* sy,
                       std::int32_t* ex, std::int32_t* ey);
Item* itm_new(int kind, const DrawAttr* attr);
Item* itm_line_new(ListHead* vertices, const DrawAttr* attr);
Item* itm_rect_line_new(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const DrawAttr* attr);
Item* itm_circle_new(std::int32_t cx, std::int32_t cy, std::int32_t r, const DrawAttr* attr);
Item* itm_arc_new(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                  std::int32_t ex, std::int32_t ey, const DrawAttr* attr);
Item* itm_text_new(const char* text, std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2,
                   TextStyle* style, const DrawAttr* attr);
Item* itm_poly_new(ListHead* vertices, const DrawAttr* attr, int sense, int subtype);
Item* itm_list_append(ListHead* list, Item* item);  // the previous last Item
Item* itm_list_append_undo(AppState* app, ListHead* list, Item* item);
int itm_list_unlink(ListHead* list, Item* item, Item** prev, Item** next);
int itm_list_unlink_at(ListHead* list, Item* item, Item* prev, Item* next);
int itm_list_relink(ListHead* list, Item* item, Item* prev, Item* next);
int itm_move_to_list(Item* item, ListHead* from, ListHead* to);
Item* itm_line_append(ListHead* list, ListHead* vertices, const DrawAttr* attr);
Item* itm_rect_line_append(ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const DrawAttr* attr);
Item* itm_circle_append(ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, const DrawAttr* attr);
Item* itm_arc_append(ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx,
                     std::int32_t sy, std::int32_t ex, std::int32_t ey, const DrawAttr* attr);
Item* itm_text_append(ListHead* list, const char* text, std::int32_t x, std::int32_t y, std::int32_t x2,
                      std::int32_t y2, TextStyle* style, const DrawAttr* attr);
Item* itm_poly_append(ListHead* list, ListHead* vertices, const DrawAttr* attr, int sense, int subtype);
Item* itm_add_line(AppState* app, ListHead* list, ListHead* vertices, const DrawAttr* attr, void* owner, int index);
Item* itm_add_rect_line(AppState* app, ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, const DrawAttr* attr, void* owner, int index);
Item* itm_add_circle(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r,
                     const DrawAttr* attr, void* owner, int index);
Item* itm_add_arc(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx,
                  std::int32_t sy, std::int32_t ex, std::int32_t ey, const DrawAttr* attr, void* owner, int index);
Item* itm_add_text(AppState* app, ListHead* list, const char* text, std::int32_t x, std::int32_t y,
                   std::int32_t x2, std::int32_t y2, TextStyle* style, const DrawAttr* attr, void* owner, int index);
Item* itm_add_poly(AppState* app, ListHead* list, ListHead* vertices, const DrawAttr* attr, int sense, int subtype,
                   void* owner, int index);
Item* itm_add_line_ex(AppState* app, ListHead* list, ListHead* vertices, const DrawAttrEx* ex);
Item* itm_add_poly_ex(AppState* app, ListHead* list, ListHead* vertices, int sense, int subtype,
                      const DrawAttrEx* ex);
Item* itm_add_text_ex(AppState* app, ListHead* list, const char* text, std::int32_t x, std::int32_t y,
                      std::int32_t x2, std::int32_t y2, TextStyle* style, const DrawAttrEx* ex);
Item* itm_add_rect_line_ex(AppState* app, ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                           std::int32_t y2, const DrawAttrEx* ex);
Item* itm_add_circle_ex(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r,
                        const DrawAttrEx* ex);
Item* itm_add_arc_ex(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r,
                     std::int32_t sx, std::int32_t sy, std::int32_t ex_, std::int32_t ey, const DrawAttrEx* ex);
// unlinks an item (unindexing it when asked), journals it or frees it;
// returns the Item that followed
Item* itm_delete(AppState* app, ListHead* list, Item* item, int unindex);
void itm_free(Item* item);
void itm_free_with_style(AppState* app, Item* item);
Item* itm_unlink_free(ListHead* list, Item* item);
int itm_list_free_items(ListHead* list);
int itm_list_free(ListHead* list);
int itm_list_delete_all(AppState* app, ListHead* list, int unindex);
// deletes every Item with recording suspended, then frees the head
int itm_list_delete_and_free(AppState* app, ListHead* list, int unindex);
Item* itm_set_attr(const DrawAttr* attr, Item* item);
DrawAttr* itm_get_attr(Item* item, DrawAttr* out);
DrawAttr* itm_attr(Item* item, DrawAttr* out);
int itm_attr_and_kind(Item* item, DrawAttr* out);
Item* itm_set_attr_ex(const DrawAttrEx* ex, Item* item);
DrawAttrEx* itm_get_attr_ex(Item* item, DrawAttrEx* out);
int attrx_copy(DrawAttrEx* dst, const DrawAttrEx* src);
DrawAttrEx* attrx_set_layer(DrawAttrEx* ex, LayerRec* layer);
Item* itm_set_layer(Item* item, LayerRec* layer);
Item* itm_set_scope(Item* item, int scope);
int itm_is_scoped(Item* item);
LayerRec* itm_layer(Item* item);
int itm_scope(Item* item);
int itm_scope_type(Item* item);
int itm_aperture(Item* item);
int itm_flags(Item* item);
std::int32_t itm_width(Item* item);
std::int32_t itm_id(Item* item);
Item* itm_first(ListHead* list);
Item* itm_next(Item* item);
Item* itm_prev(Item* item);
LayerIndexNode* itm_index_prev(Item* item);
Item* itm_set_index_prev(Item* item, LayerIndexNode* node);
int itm_on_layer(Item* item, LayerRec* layer);
Item* itm_find_on_layer(ListHead* list, LayerRec* layer);
Item* itm_next_on_layer(Item* item, LayerRec* layer);
int itm_kind(Item* item);
int itm_is_highlighted(Item* item);
Item* itm_highlight(Item* item);
Item* itm_unhighlight(Item* item);
ListHead* itm_vertices(Item* item);
ListHead* itm_get_vertices(Item* item);
Box itm_box(Item* item);
Item* itm_set_box(Item* item, const Box* box);
Box itm_rect_box(Item* item);
int itm_rect_corners(Item* item, DbPoint* lower_left, DbPoint* upper_right);
std::int32_t itm_circle_get(Item* item, DbPoint* centre, std::int32_t* r);
std::int32_t itm_arc_get(Item* item, DbPoint* centre, std::int32_t* r, DbPoint* start, DbPoint* end);
DbPoint itm_text_origin(Item* item);
DbPoint itm_text_point2(Item* item);
int itm_text_is_variable(Item* item);
Item* itm_text_set_variable(Item* item, int variable);
TextStyle* itm_text_style(Item* item);
const char* itm_text_string(Item* item);
const char* itm_text_value(AppState* app, Item* item);
const char* itm_text_get(AppState* app, Item* item, DbPoint* origin, DbPoint* point2, TextStyle* style_copy);
// the shown text copied into buffer (size characters with the terminator)
const char* itm_text_copy_out(AppState* app, Item* item, char* buffer, int size, DbPoint* origin,
                              DbPoint* point2, TextStyle* style_copy);
int itm_poly_subtype(Item* item);
int itm_poly_is_plain(Item* item);
int itm_poly_is_pattern(Item* item);
int itm_poly_is_plane(Item* item);
ListHead* itm_poly_fill_lines(Item* item);
ListHead* itm_poly_fill_pads(Item* item);
ListHead* itm_poly_voids(Item* item);
int itm_poly_flags(Item* item);
int itm_poly_has_flag(Item* item, int mask);
Item* itm_poly_set_flag(Item* item, int mask);
int itm_poly_sense(Item* item);
int itm_group(Item* item);
Item* itm_set_group(Item* item, int group);
Item* itm_line_set_vertices(Item* item, ListHead* vertices);
Item* itm_rect_set(Item* item, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
Item* itm_circle_set(Item* item, std::int32_t cx, std::int32_t cy, std::int32_t r);
Item* itm_arc_set(Item* item, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                  std::int32_t ex, std::int32_t ey);
Item* itm_text_set_string(Item* item, const char* text);
Item* itm_text_update(AppState* app, Item* item, std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2,
                      TextStyle* style);
Item* itm_text_set_font(AppState* app, Item* item, int mode, int dcode, const char* font_name);
Box* geo_box_grow_by_aperture(Aperture* aperture, Box* box);
Box* geo_box_grow_by_dcode(AppState* app, int aperture, Box* box);
Box* itm_extents(Box* out, AppState* app, Item* item);
Box* itm_list_extents(Box* out, AppState* app, int mode, ListHead* list);
Box* itm_list_extents_strokes(Box* out, ListHead* list);
std::int64_t itm_ref_point(AppState* app, Item* item);
ListHead* itm_list_of_editor(AppState* app, int* index);
std::int32_t itm_id_assign(AppState* app, Item* item);
int itm_id_raise(AppState* app, std::int32_t id);
int itm_id_reset(AppState* app);
Item* itm_find_by_id_in_list(ListHead* list, std::int32_t id);
Item* itm_find_by_id(AppState* app, std::int32_t id);
Item* itm_set_layer_deep(Item* item, LayerRec* layer);
int itm_list_set_layer_deep(ListHead* list, LayerRec* layer);

// ---- pads and reference lists ----
ListHead* design_pads(AppState* app);
PadNode* pad_next(PadNode* pad);
PadNode* pad_last(ListHead* list);
int pad_on_layer(PadNode* pad, LayerRec* layer);
PadNode* pad_first_on_layer(ListHead* list, LayerRec* layer);
PadNode* pad_next_on_layer(PadNode* pad, LayerRec* layer);
PadNode* pad_find_by_id(ListHead* list, std::int32_t id);
PadNode* pad_find_by_id_in_editor(AppState* app, std::int32_t id);
PadNode* pad_list_append(ListHead* list, PadNode* pad, PadNode** previous_last);
PadNode* pad_create(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode,
                    NetRec* net, int reg);
PadNode* pad_create_plain(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode);
PadNode* pad_new_unjournalled(ListHead* list, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode);
int pad_list_copy(AppState* app, ListHead* dst, ListHead* src, int reg);
std::int32_t pad_assign_id(AppState* app, PadNode* pad);
int pad_id_raise(AppState* app, std::int32_t id);
int pad_id_reset(AppState* app);
DbPoint pad_location(PadNode* pad);
PadNode* pad_set_location(PadNode* pad, std::int32_t x, std::int32_t y);
int pad_dcode(AppState* app, PadNode* pad);
PadNode* pad_set_dcode(PadNode* pad, int dcode);
Aperture* pad_aperture(AppState* app, PadNode* pad);
PadNode* pad_set(PadNode* pad, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode, NetRec* net);
int pad_get(AppState* app, PadNode* pad, DbPoint* at, LayerRec** layer, int* dcode, NetRec** net);
LayerRec* pad_layer(PadNode* pad);
NetRec* pad_net(PadNode* pad);
PadNode* pad_next_raw(PadNode* pad);
std::int32_t pad_id(PadNode* pad);
RefNode* pad_layer_ref(PadNode* pad);
int pad_layer_scope(PadNode* pad);
PadNode* pad_set_scope(PadNode* pad, int scope, int type);
int pad_has_scope(PadNode* pad);
int pad_scope_type(PadNode* pad);
int pad_scope_get(PadNode* pad, int* scope, LayerRec** layer, int* type);
int pad_work_mark(PadNode* pad);
PadNode* pad_set_work_mark(PadNode* pad, int mark);
int pad_is_highlighted(PadNode* pad);
PadNode* pad_highlight(PadNode* pad);
PadNode* pad_unhighlight(PadNode* pad);
int pad_has_teardrop_mark(PadNode* pad);
PadNode* pad_set_teardrop_mark(PadNode* pad, int on);
int pad_is_removed(PadNode* pad);
PadNode* pad_set_removed(PadNode* pad, int removed);
int pad_list_set_layer(ListHead* list, LayerRec* layer);
// unlinks a pad, unregisters it when asked, journals it or frees it;
// returns the pad that followed
PadNode* pad_delete(AppState* app, ListHead* list, PadNode* pad, int unregister);
int pad_delete_on_layer(AppState* app, ListHead* list, LayerRec* layer);
int pad_delete_on_layer_all(AppState* app, LayerRec* layer);
int pad_list_purge(AppState* app, ListHead* list);
int pad_purge_all(AppState* app);
int pad_list_delete_all(AppState* app, ListHead* list, int unregister);
int pad_list_free(AppState* app, ListHead* list, int unregister);
int pad_list_free_plain(ListHead* list);  // no journal; frees the head
void pad_free(PadNode* pad);
int pad_move_to_list(PadNode* pad, ListHead* src, ListHead* dst);
int pad_list_splice(ListHead* src, ListHead* dst, NetRec* net);
int pad_list_splice_to_layer(AppState* app, ListHead* src, ListHead* dst, LayerRec* layer, NetRec* net);
int pad_list_splice_registered(AppState* app, ListHead* src, ListHead* dst, NetRec* net);
int pad_list_unlink(ListHead* list, PadNode* pad, PadNode** prev, PadNode** next);
int pad_list_relink(ListHead* list, PadNode* pad, PadNode* prev, PadNode* next);
int pad_list_unlink_between(ListHead* list, PadNode* pad, PadNode* prev, PadNode* next);
int pad_list_unlink_node(ListHead* list, PadNode* prev, PadNode* pad);
int pad_list_append_node(ListHead* list, PadNode* pad);
int pad_record_change(AppState* app, PadNode* pad);
int pin_record_change(AppState* app, ListHead* list, CompPin* pin);
ListHead* ref_node_list_new();
RefNode* pad_ref_first(ListHead* list);
RefNode* pad_ref_next(RefNode* node);
RefNode* pad_ref_last(ListHead* list);
void* ref_node_rec(RefNode* node);
RefNode* ref_node_append(AppState* app, ListHead* list, void* record);
RefNode* pad_ref_add(AppState* app, PadNode* pad, LayerRec* layer);
RefNode* ref_node_remove(AppState* app, ListHead* list, RefNode* node);
int pad_ref_purge(AppState* app, ListHead* list);
int ref_node_list_clear(AppState* app, ListHead* list);
int ref_node_relink(ListHead* list, RefNode* node, RefNode* prev, RefNode* next);
int ref_node_unlink_between(ListHead* list, RefNode* node, RefNode* prev, RefNode* next);
int poly_free_ref_chain(ListHead* head);
void ref_node_free(RefNode* node);

// ---- attributes ----
AttrRec* att_add(ListHead* list, const char* category, const char* key, const char* value);
AttrRec* att_find(ListHead* list, const char* category, const char* key);
AttrRec* att_remove(ListHead* list, AttrRec* attr);
int att_put_category(AttrRec* attr, const char* text);  // 1 when memory runs out
int att_put_key(AttrRec* attr, const char* text);
int att_put_value(AttrRec* attr, const char* text);
const char* att_category(AttrRec* attr);
const char* att_key(AttrRec* attr);
const char* att_value(AttrRec* attr);
AttrRec* att_first(ListHead* list);
AttrRec* att_next(AttrRec* attr);
int att_list_copy_into(ListHead* to, ListHead* from);
int att_list_append_list(ListHead* to, ListHead* from);
int att_list_free(ListHead* list);

// Attribute editor (model/att_edit.cpp). The macro commands' text joins
// category and key with a backquote, each backquote inside them doubled; each
// part keeps at most 79 characters.
constexpr int kAttPairPart = 79;
constexpr int kAttPairText = 2 * 2 * kAttPairPart + 2;
// design word of the board attributes
constexpr int kDsnBoardAttributes = 7;
// controls of ATTRIBUTEDLG (ADDATTRIBDLG has the three fields, OK and Cancel)
constexpr int kAttDlgCategory = 1001;
constexpr int kAttDlgKey = 1002;
constexpr int kAttDlgValue = 1003;
constexpr int kAttDlgList = 1004;
constexpr int kAttDlgAdd = 1005;
constexpr int kAttDlgDelete = 1006;
// 0 when the text did not fit
int att_pair_encode(const char* category, const char* key, char* out, int size);
// both buffers hold kAttPairPart + 1; 0 without a separating backquote
int att_pair_decode(const char* text, char* category, char* key);
// ATTRIBUTEDLG on a copy; OK replaces the list's contents; 1 after OK
int att_edit_dialog(AppState* app, plat::HWND owner, ListHead* list, const char* kind);
// the same, OK posting the changes as attribute macro commands
int att_edit_recorded(AppState* app, ListHead* list, const char* kind);
// Board, Footprint and Panel tables; nothing while a macro plays
int att_table_command(AppState* app, ListHead* list, const char* kind);
// the list of "Board", "Footprint" or "Panel"
ListHead* att_table_list(AppState* app, const char* kind);
// commands 380 (mode 1, components) and 381 (mode 2, nets)
int att_change_command(AppState* app, int x, int y, int event, int mode);
inline int cmd_edit_attributes_component(AppState* app, int x, int y, int event, int arg)
{
    return att_change_command(app, x, y, event, arg);
}
// ATTRIBUTEDLG and ADDATTRIBDLG (boardshop/res/)
void res_register_attribute_templates();

// ---- layers ----
// A layer filter: mode 1 any layer, 2 electrical, 3 of the type, 4 of the
// type and the reference layer's type index; the reference always matches.
struct LayerFilter {
    int mode;
    int type;
    LayerRec* reference;
};
// The type-grouped layer walk.
struct LayerTypeWalk {
    ListHead* list;
    LayerRec* last;  // the layer last returned
    int pass;
    int slot_count;
    int* slots;      // type or class codes, -1 empty
};
const char* lyr_name(LayerRec* layer);
const char* lyr_file_name(LayerRec* layer);
int lyr_export_flag(LayerRec* layer);
int lyr_mirror_flag(LayerRec* layer);
int lyr_negative_flag(LayerRec* layer);
int lyr_marked(LayerRec* layer);
int lyr_flash_visible(LayerRec* layer);
int lyr_draw_visible(LayerRec* layer);
int lyr_flash_color(LayerRec* layer);
int lyr_draw_color(LayerRec* layer);
int lyr_type_index(LayerRec* layer);  // -1 for none
int lyr_work(LayerRec* layer);
LayerRec* lyr_partner(LayerRec* layer);
LayerRec* lyr_first(ListHead* list);
LayerRec* lyr_next(LayerRec* layer);
LayerRec* lyr_prev(LayerRec* layer);
ListHead* lyr_pad_refs(LayerRec* layer);
ListHead* lyr_item_index(LayerRec* layer);
ListHead* lyr_nc_paths(LayerRec* layer);
NcToolTable* lyr_tool_table(LayerRec* layer);
int lyr_change_number(LayerRec* layer, int number);
int lyr_set_number(LayerRec* layer, int number);
int lyr_change_name(LayerRec* layer, const char* text);
int lyr_change_flash_color(LayerRec* layer, int color);
int lyr_change_draw_color(LayerRec* layer, int color);
int lyr_change_flash_visible(LayerRec* layer, int visible);
int lyr_change_draw_visible(LayerRec* layer, int visible);
LayerRec* lyr_put_number(LayerRec* layer, int number);
LayerRec* lyr_put_partner(LayerRec* layer, LayerRec* partner);
LayerRec* lyr_put_file_name(LayerRec* layer, const char* name);
LayerRec* lyr_put_export_flag(LayerRec* layer, int value);
LayerRec* lyr_put_marked(LayerRec* layer, int value);
LayerRec* lyr_put_mirror_flag(LayerRec* layer, int value);
LayerRec* lyr_put_negative_flag(LayerRec* layer, int value);
LayerRec* lyr_put_type_index(LayerRec* layer, int index);
LayerRec* lyr_put_type(LayerRec* layer, int type);
LayerRec* lyr_put_nc_subtype(LayerRec* layer, int subtype);
int lyr_put_tool_table(LayerRec* layer, NcToolTable* table);  // 1 when it changed
LayerRec* lyr_put_work(LayerRec* layer, int value);
int lyr_max_number(ListHead* list);
int lyr_delete(AppState* app, ListHead* list, LayerRec* layer);
LayerRec* lyr_find_by_name(ListHead* list, const char* text);
LayerRec* lyr_find_type(ListHead* list, int type);
LayerRec* lyr_first_of_type(ListHead* list, int type);
LayerRec* lyr_first_top(ListHead* list);
LayerRec* lyr_first_bottom(ListHead* list);
LayerRec* lyr_first_border(ListHead* list);
LayerRec* lyr_next_of_type_after(LayerRec* layer, int type);
LayerRec* lyr_next_of_type(ListHead* list, int type, int* number);
LayerRec* lyr_temporary(AppState* app, ListHead* list);
LayerRec* lyr_first_on(ListHead* list);
LayerRec* lyr_next_on(LayerRec* layer);
LayerRec* lyr_first_visible(ListHead* list);
LayerRec* lyr_next_visible(LayerRec* layer);
int lyr_is_visible(LayerRec* layer);
int lyr_count(ListHead* list);
int lyr_position(ListHead* list, LayerRec* layer);
int lyr_any_mirrored(ListHead* list);
int lyr_any_nc_on(AppState* app);
LayerRec* lyr_single_nc(AppState* app);
LayerRec* lyr_single_drill_nc(AppState* app);
LayerRec* lyr_find_by_type_index(ListHead* list, int type, int index);
LayerRec* lyr_get_by_type_index(ListHead* list, int type, int index);
int lyr_max_type_index(ListHead* list, int type);
LayerRec* lyr_find_by_label(ListHead* list, const char* label);
LayerRec* lyr_find_free_or_new(AppState* app, ListHead* list, int test, LayerRec* after);
LayerRec* lyr_find_free_or_new_ex(AppState* app, ListHead* list, int test, LayerRec* after, int create);
int lyr_has_default_name(AppState* app, int number);
int lyr_is_named(LayerRec* layer);
int lyr_take_of_type(AppState* app, int type, int create);
int lyr_filter_match(int mode, LayerRec* reference, int type, LayerRec* layer);
LayerRec* lyr_filter_first(ListHead* list, const LayerFilter* filter);
LayerRec* lyr_filter_next(LayerRec* layer, const LayerFilter* filter);
LayerRec* lyr_copy_props(LayerRec* to, LayerRec* from);
ListHead* lyr_list_copy(ListHead* list);
int lyr_list_restore(ListHead* list, ListHead* copy, int create);
int lyr_list_clear(AppState* app, ListHead* list);
int lyr_list_free_head(ListHead* list);
int lyr_clear_export_flags(ListHead* list);
int lyr_mark_all(ListHead* list, int value);
int lyr_list_clear_work(ListHead* list, int value);
int lyr_all_off_keep_ref(ListHead* list);
// the current layer: of DrawAttr, in the Symbol editor of DrawAttrEx
LayerRec* lyr_current_id(AppState* app);
int lyr_current_number(AppState* app);
LayerRec* lyr_top(AppState* app);
int lyr_set_top(AppState* app, int number);
int lyr_set_type_and_index(AppState* app, int number, int type, int index);
int lyr_set_mirror(AppState* app, int number, int value);
int lyr_set_negative(AppState* app, int number, int value);
int lyr_redraw_number(AppState* app, int number);
int lyr_stackup_ordinals(AppState* app);
// 1 when nothing of the design lies on the layer (also for none); the
// Symbol editor's variant asks its own documents
int lyr_is_unused(AppState* app, LayerRec* layer);
int lyr_is_unused_in_editor(AppState* app, LayerRec* layer);
// The same question for many layers at once, answered in one pass over the
// design (model/layer_use.cpp): the layers given (null: every layer of the
// current list) as lyr_is_unused sees them, or lyr_is_unused_in_editor with
// in_editor set. Null when memory runs out; lyr_use_is_unused then asks
// layer by layer. The caller frees the record with lyr_use_free.
struct LayerUse;
LayerUse* lyr_use_new(AppState* app, LayerRec* const* layers, int count, int in_editor);
void lyr_use_free(LayerUse* use);
// 1 in use, 0 unused, -1 not among the layers of the record (or no record)
int lyr_use_state(LayerUse* use, LayerRec* layer);
// the layers the items lie on (their own layer) count as in use as well
void lyr_use_mark_items(LayerUse* use, ListHead* items);
// the record's answer for the layer; a layer it does not hold is asked alone
int lyr_use_is_unused(AppState* app, LayerUse* use, LayerRec* layer, int in_editor);
int lyr_remove_unused(AppState* app);
// the table's used flags set from the layer's items and pads; the largest
// Round or Square X size, the largest dimension of those (0 when none)
int lyr_mark_apertures(AppState* app, int number);
std::int32_t lyr_max_round_aperture(AppState* app, int number);
std::int32_t lyr_max_aperture_dimension(AppState* app, int number);
// the layer-set list's through-drill layer
LayerSetList* lyr_sets_put_thru_drill(LayerSetList* sets, LayerRec* layer);
const char* lyr_type_name(int type, int subtype);
const char* lyr_type_name_at(int position);
int lyr_type_code_at(int position);
int lyr_type_position(int type);
const char* lyr_class_name(int code);
int lyr_is_plain_type(int code);
const char* lyr_type_of_layer_name(LayerRec* layer);
int lyr_type_in(int type, int wanted);
int lyr_matches(LayerRec* layer, int wanted, int subtype);
int lyr_is_not_nc(LayerRec* layer);
int lyr_parse_type(const char* text, int* subtype);
int lyr_type_before(int type_a, int subtype_a, int type_b, int subtype_b);
int lyr_label_with_type(LayerRec* layer, char* out);  // out: 64 characters
LayerRec* lyr_name_from_type(LayerRec* layer);
int lyr_list_names_from_type(ListHead* list);
LayerTypeWalk* lyr_type_walk_new(ListHead* list, int slots);
int lyr_type_walk_add(LayerTypeWalk* walk, int code);
LayerRec* lyr_type_walk_next(LayerTypeWalk* walk);
void lyr_type_walk_free(LayerTypeWalk* walk);

// ---- the undo journal ----
int undo_init(AppState* app);
int undo_recording();
// journals a record; 0 when recording is off (the caller keeps what it offered)
int undo_record(AppState* app, int op, int kind, void* owner, void* record, void* before, void* after);
int undo_begin_step(AppState* app);
int undo_forget_owner(int kind, void* owner);  // records of the kind lose the owner
int undo_record_attr(AppState* app, Item* item);
int undo_record_attr_ex(AppState* app, Item* item);
int undo_record_pad_dcode(AppState* app, PadNode* pad);
// The D-code table entries a command defines: marked before it, journalled
// after it (Undo makes each undefined again, keeping its aperture for Redo).
// undo_record_apertures_added frees the marks and gives the count recorded.
struct UndoAptMarks;
UndoAptMarks* undo_aperture_marks(AppState* app);
int undo_record_apertures_added(AppState* app, UndoAptMarks* marks);
// the `size` bytes at `at` (a plain record that owns no pointers, such as
// the panel's parameters) before a change; Undo and Redo exchange them. 1
// recorded
int undo_record_bytes(AppState* app, void* at, std::size_t size);
// a pad's destination (scope and scope type) before a change; 1 recorded
int undo_record_pad_scope(AppState* app, PadNode* pad);
// a component's own reference-designator (device 0) or device-name string
// before a change; 1 recorded
int undo_record_cmp_name(AppState* app, Component* component, int device);
int undo_record_nc_path(AppState* app, LayerRec* layer, NcPath* path);
int undo_record_tab(AppState* app, NcPath* path, NcLoc* loc);
// a tooling point (kUndoAlignPin), test point (kUndoTestPoint) or fixture
// probe (kUndoFixturePinMove, owner its pin list) moved in place: its point
// before the move, and the machine positions that moved with it (null:
// none), which follow it back and forth; 1 recorded
struct ParkPoint;
int undo_record_point_move(AppState* app, int kind, ListHead* owner, void* record, std::int32_t old_x,
                           std::int32_t old_y, ParkPoint* follow_start, ParkPoint* follow_end);
int undo_record_transform_params(AppState* app);
int undo_take_back(AppState* app);
int undo_drop_step(AppState* app);
int undo_can_undo(AppState* app);
int undo_can_redo(AppState* app);
int undo_menu_undo_on(AppState* app);
int undo_menu_undo_off(AppState* app);
int undo_menu_redo_off(AppState* app);
int undo_suspend_and_clear(AppState* app);
// recording off until the caller's matching undo_pop_recording, and the
// journals of the editors that share the design cleared
int undo_clear_all(AppState* app);
// clears every editor's journal (the job reset frees every editor's
// document) without touching the recording stack
int undo_journals_clear(AppState* app);
int undo_clear_other_editors(AppState* app);
// empties every journal and the recording stack (start-up)
inline int undo_journals_reset(AppState* app) { return undo_init(app); }
int undo_set_enabled(AppState* app, int value);
int undo_journal_length(int editor);

// Names the frame's interface uses for some of the above.
inline LayerRec* lyr_find_or_add_typed(ListHead* layers, int type, int index)
{
    return lyr_get_by_type_index(layers, type, index);
}
inline LayerRec* lyr_find_typed(ListHead* layers, int type, int index)
{
    return lyr_find_by_type_index(layers, type, index);
}
inline int lyr_max_index_of_type(ListHead* layers, int type) { return lyr_max_type_index(layers, type); }
inline int lyr_list_rename(ListHead* layers) { return lyr_list_names_from_type(layers); }
inline int lyr_set_index(LayerRec* layer, int index) { return lyr_put_type_index(layer, index) ? 1 : 0; }

// Placed components, their pins and vias, the layer item index, the layer
// bar and layer sets: built with their own Parts.
int pin_list_relink(ListHead* list, CompPin* pin, CompPin* prev, CompPin* next);
int pin_list_unlink_between(ListHead* list, CompPin* pin, CompPin* prev, CompPin* next);
void pin_free(CompPin* pin);
void* pin_change_copy_new(CompPin* pin);
int pin_swap_change(CompPin* pin, Padstack** padstack, void* copy);
void pin_change_copy_free(void* copy);
Padstack* pin_padstack(CompPin* pin);
int cmp_list_relink(ListHead* list, Component* component, Component* prev, Component* next);
int cmp_list_unlink_between(ListHead* list, Component* component, Component* prev, Component* next);
void cmp_free(AppState* app, Component* component);
int cmp_set_list(Component* component, int kind, ListHead* list);
int cmp_set_attrs(Component* component, ListHead* list);
int via_list_relink(ListHead* list, Via* via, Via* prev, Via* next);
int via_list_unlink_between(ListHead* list, Via* via, Via* prev, Via* next);
void via_free(Via* via);
int via_swap_padstack(Via* via, Padstack** padstack);
int itm_index_relink(ListHead* head, LayerIndexNode* node, LayerIndexNode* prev, LayerIndexNode* next);
int itm_index_unlink_at(ListHead* head, LayerIndexNode* node, LayerIndexNode* prev, LayerIndexNode* next);
void itm_index_node_free(LayerIndexNode* node);
// frees the index nodes of a layer, leaving its head empty
int itm_index_free(ListHead* head);
LayerRec* lyr_set_member_layer(void* member);
LayerSet* lyr_set_put_type(LayerSet* set, int type);
LayerSet* lyr_set_put_drill_layer(LayerSet* set, LayerRec* layer);

// ==== Layer item index and the walks over everything on a layer
// ==== (model/item_index.cpp, walk_items.cpp, walk_flash.cpp). A walk step
// ==== answers 0 (delivered), 15 (finished; the cursor has been freed) or 2
// ==== (no memory; nothing left allocated).
struct EditTransform;
struct ItemWalk;
struct FlashWalk;
struct FlashAllWalk;
struct PadstackWalk;
struct NcHitWalk;
constexpr int kWalkDelivered = 0;
constexpr int kWalkNoMemory = 2;
constexpr int kWalkEnd = 15;
constexpr int kWalkTextSize = 516;  // 515 characters and the terminator

// One drawn element as a walk delivers it, mapped into board (or panel)
// coordinates. The text's style stays the Item's own; the mapped angle and
// flags are kept beside it.
struct WalkDesc {
    std::int32_t aperture;
    std::uint32_t flags;
    std::int32_t width;
    std::uint8_t kind;
    Box box;
    std::int32_t id;
    std::int32_t vertex_count;     // lines and polygons
    Box rect;                      // rectangle {min x, max y, max x, min y}
    DbPoint centre;                // circle and arc
    DbPoint start, end;            // arc, counter-clockwise
    DbPoint origin, point2;        // text
    std::int32_t poly_flags, sense, subtype;
    std::int32_t radius;
    char text[kWalkTextSize];      // the shown text, cut to 515 characters
    TextStyle* style;              // the Item's style (not owned)
    double text_angle;             // degrees, 0 <= a < 360
    std::uint8_t text_mirror;
    std::uint8_t text_fitted;
};
// A flash: the pad, via or pin id as its tag.
struct WalkFlash {
    std::int32_t x, y;
    std::int32_t aperture;
    std::uint32_t tag;
};
struct WalkVertex {
    std::int32_t x, y;
    int type;
};
struct WalkPadstack {
    std::int32_t x, y;
    Padstack* padstack;
};
struct WalkNcHit {
    std::int32_t x, y;
    std::int32_t tool_size;
    std::int32_t tool;
};

// The index: a sentinel node first, then one node per registered Item.
ListHead* itm_index_new();
int itm_index_init(ListHead* head);
LayerIndexNode* itm_index_last(ListHead* head);
// appends a node (journalled); returns the node before it
LayerIndexNode* itm_index_append_node(AppState* app, ListHead* head, Item* item, void* owner);
// registers the Item on the layer and stores its index_prev
LayerIndexNode* itm_index_add(AppState* app, Item* item, LayerRec* layer, void* owner);
int itm_index_remove(AppState* app, ListHead* head, LayerIndexNode* node);
// takes a registered Item out of its layer's index
int itm_unindex(AppState* app, Item* item);
int itm_index_clear(AppState* app, ListHead* head);
LayerIndexNode* itm_index_node(Item* item);
void* itm_owner(Item* item);
// sets the owner word of a registered Item's index node (a net, or null)
Item* itm_set_owner(Item* item, void* owner);
int itm_list_move_to_owner(AppState* app, ListHead* list, void* owner);
int itm_list_move_indexed(AppState* app, ListHead* from, ListHead* to);
int itm_list_move(AppState* app, ListHead* from, ListHead* to, int index);

// Item walk starts: (state, layer, cursor out, description out).
int walk_items_first(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_items_first_panel(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_items_first_panel_b(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_items_first_steps(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_items_first_one_step(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_items_first_in_box(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc, std::int32_t left,
                            std::int32_t top, std::int32_t right, std::int32_t bottom);
int walk_items_next(AppState* app, ItemWalk* cursor, WalkDesc* desc);
inline int walk_items_next_p1(AppState* app, ItemWalk* cursor, WalkDesc* desc)
{
    return walk_items_next(app, cursor, desc);
}
inline int walk_items_next_steps(AppState* app, ItemWalk* cursor, WalkDesc* desc)
{
    return walk_items_next(app, cursor, desc);
}
inline int walk_items_next_one_step(AppState* app, ItemWalk* cursor, WalkDesc* desc)
{
    return walk_items_next(app, cursor, desc);
}
inline int walk_items_next_in_box(AppState* app, ItemWalk* cursor, WalkDesc* desc)
{
    return walk_items_next(app, cursor, desc);
}
int walk_any_items_first(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_any_items_next(AppState* app, ItemWalk* cursor, WalkDesc* desc);
int walk_any_items_first_steps(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc);
int walk_any_items_next_steps(AppState* app, ItemWalk* cursor, WalkDesc* desc);
void walk_items_free(ItemWalk* cursor);
Item* walk_items_current(ItemWalk* cursor);
void* walk_items_node_owner(ItemWalk* cursor);
void* walk_items_panel_symbol(ItemWalk* cursor);
SymInst* walk_items_symbol_inst(ItemWalk* cursor);
// the panel vent whose Item the walk delivered last; null for other Items
struct PanelVent;
PanelVent* walk_items_vent(ItemWalk* cursor);
Component* walk_items_component(ItemWalk* cursor);
int walk_desc_kind(const WalkDesc* desc);
std::int32_t walk_desc_width(AppState* app, const WalkDesc* desc);
Box* walk_desc_extents(Box* out, AppState* app, const WalkDesc* desc);
// vertices of the current Item (and of the current fill sub-item), mapped
int walk_item_vertex_first(ItemWalk* cursor, WalkVertex* out);
int walk_item_vertex_next(ItemWalk* cursor, WalkVertex* out);
inline int walk_item_vertex_first_b(ItemWalk* c, WalkVertex* out) { return walk_item_vertex_first(c, out); }
inline int walk_item_vertex_next_b(ItemWalk* c, WalkVertex* out) { return walk_item_vertex_next(c, out); }
int walk_poly_fill_line_first(AppState* app, ItemWalk* cursor, WalkDesc* desc);
int walk_poly_fill_line_next(AppState* app, ItemWalk* cursor, WalkDesc* desc);
int walk_poly_fill_poly_first(AppState* app, ItemWalk* cursor, WalkDesc* desc);
int walk_poly_fill_poly_next(AppState* app, ItemWalk* cursor, WalkDesc* desc);
int walk_fill_item_vertex_first(ItemWalk* cursor, WalkVertex* out);
int walk_fill_item_vertex_next(ItemWalk* cursor, WalkVertex* out);
int walk_poly_fill_pad_first(AppState* app, ItemWalk* cursor, WalkFlash* out);
int walk_poly_fill_pad_next(AppState* app, ItemWalk* cursor, WalkFlash* out);
ListHead* walk_item_vertices_copy(ItemWalk* cursor);
inline ListHead* walk_item_vertices_copy_b(ItemWalk* cursor) { return walk_item_vertices_copy(cursor); }
ListHead* walk_fill_item_vertices_copy(ItemWalk* cursor);
// a polygon Item in the list from the walk's current polygon, mapped
Item* walk_poly_to_item(AppState* app, const DrawAttr* attr, ItemWalk* cursor, ListHead* list);
ListHead* walk_poly_to_new_list(AppState* app, const DrawAttr* attr, ItemWalk* cursor);
// every Item (new list) and every flash (new pad list) of every layer as the
// panel step walks deliver them
ListHead* pnl_flatten_items(AppState* app);
ListHead* pnl_flatten_flashes(AppState* app);
inline ListHead* walk_fill_item_vertices_copy_b(ItemWalk* cursor) { return walk_fill_item_vertices_copy(cursor); }

// Flash walks: (state, layer, cursor out, output out).
int walk_flash_first(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
int walk_flash_first_panel(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
// the same walk from the loose vias on: every flash but the layer's registered pads
int walk_flash_first_after_pads(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
int walk_flash_first_steps(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
int walk_flash_first_one_step(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
int walk_flash_first_in_box(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out, std::int32_t left,
                            std::int32_t top, std::int32_t right, std::int32_t bottom);
int walk_flash_next(AppState* app, FlashWalk* cursor, WalkFlash* out);
inline int walk_flash_next_p1(AppState* app, FlashWalk* c, WalkFlash* out) { return walk_flash_next(app, c, out); }
inline int walk_flash_next_steps(AppState* app, FlashWalk* c, WalkFlash* out) { return walk_flash_next(app, c, out); }
inline int walk_flash_next_one_step(AppState* app, FlashWalk* c, WalkFlash* out)
{
    return walk_flash_next(app, c, out);
}
inline int walk_flash_next_in_box(AppState* app, FlashWalk* c, WalkFlash* out) { return walk_flash_next(app, c, out); }
int walk_any_flash_first(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
int walk_any_flash_next(AppState* app, FlashWalk* cursor, WalkFlash* out);
int walk_any_flash_first_steps(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out);
int walk_any_flash_next_steps(AppState* app, FlashWalk* cursor, WalkFlash* out);
void walk_flash_free(FlashWalk* cursor);
PadNode* walk_flash_pad(FlashWalk* cursor);
CompPin* walk_flash_pin(FlashWalk* cursor);
Component* walk_flash_component(FlashWalk* cursor);
Via* walk_flash_via(FlashWalk* cursor);
NetRec* walk_flash_net(FlashWalk* cursor);
// flashes, then the fill pads of the layer's polygons
int walk_flash_all_first(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out);
int walk_flash_all_first_panel(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out);
int walk_flash_all_first_steps(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out);
int walk_flash_all_first_one_step(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out);
int walk_flash_all_next(AppState* app, FlashAllWalk* cursor, WalkFlash* out);
inline int walk_flash_all_next_panel(AppState* app, FlashAllWalk* c, WalkFlash* out)
{
    return walk_flash_all_next(app, c, out);
}
inline int walk_flash_all_next_steps(AppState* app, FlashAllWalk* c, WalkFlash* out)
{
    return walk_flash_all_next(app, c, out);
}
inline int walk_flash_all_next_one_step(AppState* app, FlashAllWalk* c, WalkFlash* out)
{
    return walk_flash_all_next(app, c, out);
}
int walk_any_flash_all_first(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out);
int walk_any_flash_all_next(AppState* app, FlashAllWalk* cursor, WalkFlash* out);
int walk_any_flash_all_first_steps(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out);
int walk_any_flash_all_next_steps(AppState* app, FlashAllWalk* cursor, WalkFlash* out);
void walk_flash_all_free(FlashAllWalk* cursor);
void* walk_flash_all_panel_symbol(FlashAllWalk* cursor);
// the panel vent of the polygon whose fill pad was delivered last; null for
// other flashes
PanelVent* walk_flash_all_vent(FlashAllWalk* cursor);
// every via and padstack pin with its padstack
int walk_padstacks_first(AppState* app, PadstackWalk** cursor, WalkPadstack* out);
int walk_padstacks_first_steps(AppState* app, PadstackWalk** cursor, WalkPadstack* out);
int walk_padstacks_next(AppState* app, PadstackWalk* cursor, WalkPadstack* out);
void walk_padstacks_free(PadstackWalk* cursor);
NetRec* walk_padstack_net(PadstackWalk* cursor);
Component* walk_padstack_component(PadstackWalk* cursor);
// every drill hit of an NC layer
int walk_nc_hits_first(AppState* app, LayerRec* layer, NcHitWalk** cursor, WalkNcHit* out);
int walk_nc_hits_next(AppState* app, NcHitWalk* cursor, WalkNcHit* out);
void walk_nc_hits_free(AppState* app, NcHitWalk* cursor);

// ==== Copying, moving, rotating and comparing Items (model/items_copy.cpp).
// Copies make new Items and vertex lists; a rectangle is copied as a line.
// no journal; texts are not copied; *to is made when null
int itm_list_copy_plain(ListHead* from, ListHead** to);
// no journal; a new list of everything but texts and filled polygons, moved
// by (+dx, +dy)
ListHead* itm_list_copy_offset_plain(ListHead* from, std::int32_t dx, std::int32_t dy);
// journalled copy moved by (-dx, -dy); attr (when set) replaces the Item's
Item* itm_copy_offset(AppState* app, Item* item, ListHead* to, const DrawAttr* attr, std::int32_t dx,
                      std::int32_t dy, int index);
// journalled copy mapped through the component's placement, then moved by
// (-dx, -dy)
Item* itm_copy_transform(AppState* app, Item* item, Component* placement, ListHead* to, const DrawAttr* attr,
                         std::int32_t dx, std::int32_t dy, int index);
// journalled copy registered in its layer's index, every point p mapped to
// (round(p.x sx) + ox, round(p.y sy) + oy), halves away from zero, radii
// scaled by sx; attr (when set) replaces the Item's
Item* itm_copy_scaled(AppState* app, Item* item, ListHead* to, const DrawAttr* attr, double sx, double sy,
                      std::int32_t ox, std::int32_t oy);
// each Item copied and moved by (+dx, +dy)
int itm_list_copy_offset(AppState* app, ListHead* from, ListHead* to, std::int32_t dx, std::int32_t dy);
// a journalled copy mirrored by the edit engine (flag: about x, else y)
ListHead* itm_list_copy_mirrored(AppState* app, ListHead* list, int flag);
ListHead* geo_vertex_list_copy(ListHead* list);
ListHead* geo_vertex_list_copy_offset(ListHead* list, std::int32_t dx, std::int32_t dy);
ListHead* geo_vertex_list_copy_placed(ListHead* list, Component* placement, std::int32_t dx, std::int32_t dy);
ListHead* geo_vertex_list_copy_transformed(ListHead* list, std::int32_t dx, std::int32_t dy, std::int32_t cx,
                                           std::int32_t cy, double angle, int mirror);
int vtx_list_move_by(ListHead* list, std::int32_t dx, std::int32_t dy);
// moves every Item to the end of the other list, without journal
int itm_list_splice(ListHead* from, ListHead* to);
// the same, recording each moved Item as created
int itm_list_splice_undo(AppState* app, ListHead* from, ListHead* to);
// rotation about (cx, cy) in degrees, in place; boxes are left as they were
int itm_vertices_rotate(ListHead* list, std::int32_t cx, std::int32_t cy, double angle);
// 0 for a rectangle, a text or a filled polygon
int itm_rotate(Item* item, std::int32_t cx, std::int32_t cy, double angle);
int itm_rotate_with_text(AppState* app, Item* item, std::int32_t cx, std::int32_t cy, double angle);
// 0 when some Item could not be turned (the others are)
int itm_list_rotate(ListHead* list, std::int32_t cx, std::int32_t cy, double angle);
int itm_list_rotate_with_text(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, double angle);
int vtx_list_equal(ListHead* a, ListHead* b);
// 1 equal, 0 not, 2 no memory
int itm_list_equal_sets(ListHead* a, ListHead* b);
int itm_rect_equal(Item* a, Item* b);
int itm_circle_equal(Item* a, Item* b);
int itm_arc_equal(Item* a, Item* b);
int attr_flags_width_equal(const DrawAttr* a, const DrawAttr* b);
int itm_list_has_negative(ListHead* list);
int itm_label_point(Item* item, DbPoint* out);
// the four corners of the band of half-width d around the segment; 0 for a
// segment of zero length
int geo_segment_rect_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t d,
                             DbPoint out[4]);
// new vertex list: the ends, the band (mode other than 1) or the swept
// rx by ry rectangle (mode 1)
ListHead* geo_segment_outline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t rx,
                              std::int32_t ry, int mode);
// the design's stored outline (Design word 33), null when none
ListHead* dsn_outline(AppState* app);
// puts another vertex list in the board outline's place for a moment; the
// one it replaced (the caller puts it back the same way)
ListHead* dsn_outline_exchange(AppState* app, ListHead* vertices);
int dsn_set_outline(AppState* app, ListHead* vertices);

// ---- read by the macro language's system variables ----------------------------
// 1 when the layer holds no data and no NC tool table uses it (also for none).
int lyr_is_empty_in_editor(AppState* app, LayerRec* layer);
// The number of the first layer of that type, switched on; -1 when none.
int lyr_border_layer(AppState* app, int type, int create);
// 1 and the point the object-snap search finds for the position, else 0.
int snap_object_point(AppState* app, std::int32_t x, std::int32_t y, DbPoint* out);
// Flashes (kind 0) or draws (kind 1: one per segment) with the aperture on
// the layer, or on every layer of the current list for null.
long walk_aperture_uses(AppState* app, LayerRec* layer, int aperture, int kind);
// Flashes (kind 0) or drawn items (kind 1: a polygon counts over its
// outline) on the layer whose aperture has the aperture's shape type (and
// for custom apertures the same name).
long walk_aperture_type_uses(AppState* app, LayerRec* layer, int aperture, int kind);
// The vertex list of the design's one-up border (design word 33); null when
// there is none. Replacing it frees the old list and keeps the new one.
ListHead* dsn_border_outline(AppState* app);
void dsn_border_replace(AppState* app, ListHead* outline);
// ==== Layer sets and the stackup (model/layer_sets.cpp). Types: 0 MCM
// ==== technology, 1 blind/buried via span, 2 user, 3 stackup; 4 answers
// ==== "no set". Members are kept in ascending order; an empty slot has no
// ==== layer. Empty sets (no member with a layer) are skipped by the walks.
struct LayerSetMember {
    LayerSetMember* next;
    LayerRec* layer;       // null: an empty slot
    std::int32_t order;    // 1 or more, unique within the set
};
struct LayerSet {
    LayerSet* next;
    LayerSetMember* first;
    LayerSetMember* last;
    LayerRec* drill;       // NC data layer drilling a blind/buried span
    std::int32_t type;
    std::int32_t number;   // 1 or more, unique within the list
    char name[16];
};
LayerSet* lyr_set_find_by_name(LayerSetList* sets, const char* text);
int lyr_set_containing(LayerSetList* sets, int layer_number);
void* lyr_set_last_member(LayerSet* set);
int lyr_set_member_count(LayerSet* set);
int lyr_set_order_of(LayerSet* set, LayerRec* layer);  // -1 when absent
int lyr_set_is_empty(LayerSet* set);
int lyr_set_number(LayerSet* set);                     // -1 for none
const char* lyr_set_name(LayerSet* set);
int lyr_set_free_number(LayerSetList* sets);
int lyr_set_free_order(LayerSet* set);
LayerSet* lyr_set_find_equal(LayerSetList* sets, LayerSet* set);
int lyr_set_first_set_number(LayerSetList* sets);     // -2 when none
// labels; out holds 64 characters (the list label 96)
int lyr_set_label(LayerSet* set, char* out);
int lyr_set_hotkey_text(LayerSet* set, char* out);
int lyr_set_list_label(LayerSet* set, char* out);
int lyr_set_parse_label(const char* text);            // -1 when not a label
// the set of that number, created in number order when missing; 0 below 1
LayerSet* lyr_set_get(LayerSetList* sets, int number);
int lyr_set_remove_layer(LayerSet* set, LayerRec* layer);
int lyr_set_renumber_members(LayerSet* set);
int lyr_set_put_name(LayerSet* set, const char* text);
int lyr_set_copy(LayerSet* from, LayerSet* to);
int lyr_set_delete(LayerSetList* sets, int number);
int lyr_set_clear_list(LayerSetList* sets);
int lyr_set_clear_all(AppState* app);
// all layers of the list Off, then the members On; the first member's
// layer number, -1 for no set or no member
int lyr_set_show(AppState* app, ListHead* layers, LayerSet* set);
// the macro commands that turn the design's sets into the working ones,
// posted through cmd_macro_post; 1 when any was posted
int lyr_set_record_changes(AppState* app, LayerSetList* design, LayerSetList* working);
// the consistency check of the sets against the layer list (message boxes)
int lyr_set_check(AppState* app, ListHead* layers, LayerSetList* sets);
// the macro commands' names of the model's operations
inline LayerSet* lyr_set_at(LayerSetList* sets, int number) { return lyr_set_get(sets, number); }
inline int lyr_set_set_name(LayerSet* set, const char* text) { return lyr_set_put_name(set, text); }
// ==== Layer chooser and the Set/Kill Layer dialogs (model/layer_pick.cpp).
// Layer chooser parameters: the marked layers of the current list are
// offered; results are number + 1, -1 for the "all" entry, 0 for "none".
struct LayerPickParams {
    std::int32_t multi;        // multi-select form
    std::int32_t with_all;
    std::int32_t with_none;
    std::int32_t preselect;    // layer number to select, -1 none
    std::int32_t* results;     // multi-select: the chosen entries' results
    std::int32_t count;
    const char* template_name; // null: "LAYERSELECT_DLG"
    plat::HWND owner;
    std::int32_t set_list;     // list the non-empty layer sets instead
};
constexpr int kLyrPickList = 1100;
constexpr int kLyrOnOffText = 1101;
// runs the chooser: -2 nothing chosen, else the (first) entry's result;
// release the results of a multi-select form with lyr_pick_release
int lyr_pick_dialog(AppState* app, LayerPickParams* params);
void lyr_pick_release(LayerPickParams* params);
int lyr_select_one(AppState* app, plat::HWND owner);
LayerRec* lyr_pick_nc_layer(AppState* app);
int lyr_set_pick_dialog(AppState* app, plat::HWND owner);
// Set Layer (off 0) and Kill Layer (off 1)
int lyr_on_off_dialog(AppState* app, int off);
// the layers a Set/Kill Layer text names, in list order; *first gets the
// first layer named by the text (-1 none), *missing the first single
// number that names no layer (0 none)
int lyr_on_off_parse(ListHead* layers, const char* text, int* out, int capacity, int* first, int* missing);
void res_register_layer_templates();
void res_register_layer_more_templates();
// ==== Layer Table (model/layer_table.cpp): the layer list edited on a
// ==== working copy, its differences recorded as layer macro commands.
constexpr int kLyrTblRows = 16;
constexpr int kLyrTblNumber = 1200;  // + row, for each column
constexpr int kLyrTblName = 1220;
constexpr int kLyrTblType = 1240;
constexpr int kLyrTblDraw = 1260;
constexpr int kLyrTblFlash = 1280;
constexpr int kLyrTblStatus = 1300;
constexpr int kLyrTblActive = 1320;
constexpr int kLyrTblTop = 1340;
constexpr int kLyrTblData = 1360;
constexpr int kLyrTblScroll = 1380;
constexpr int kLyrTblAdd = 1381;
constexpr int kLyrTblToggle = 1382;
constexpr int kLyrTblBySet = 1383;
constexpr int kLyrTblRedraw = 1384;
constexpr int kLyrTblStatusText = 1385;
constexpr int kLyrToolTblList = 1386;
// LAYEREDIT_DLG; 1 when a colour, visibility or status changed at OK
int lyr_table_dialog(AppState* app, plat::HWND owner);
// "CAM|Tables|Layers"
int lyr_table_command(AppState* app);
// 0 applied, 1 refused with a message, 13 nothing changed
int lyr_change_type_with_rules(AppState* app, plat::HWND owner, ListHead* list, LayerRec* layer, int type,
                               ListHead* real_list, int subtype);
// the tool table for a layer becoming NC data; null for none
NcToolTable* lyr_choose_tool_table(AppState* app, plat::HWND owner, LayerRec* layer);
// "NCED|Edit|Add NC Data Layers" (ADD_NCDATA_LYR_DLG, model/layer_nc_add.cpp)
constexpr int kLyrNcCount = 1387;
constexpr int kLyrNcPrimary = 1388;
constexpr int kLyrNcSecondary = 1389;
constexpr int kLyrNcTables = 1390;
int lyr_add_nc_layers(AppState* app);
// ==== Function-key assignment store (model/key_store.cpp): the live list
// ==== the input dispatcher consults and the working list the assignment
// ==== dialog edits. Key index = page * 12 + key 0..11 (page 0 plain,
// ==== 1 Shift, 2 Ctrl). Kind 1 is a script, any other a menu command.
struct KeyAssignment {
    KeyAssignment* next;
    std::int32_t group;
    std::int32_t subgroup;
    std::int32_t kind;
    std::int32_t key;
    std::int32_t command;
    char script[261];        // at most 260 characters
    std::uint8_t flag;
    char description[80];    // at most 79 characters
};
struct KeyAssignList {
    KeyAssignment* first;
    KeyAssignment* last;
};
KeyAssignList* key_assign_live();
KeyAssignList* key_assign_working();
void key_assign_reset();
void key_assign_release();
// 1 when memory runs out or the list is missing, else 0
int key_assign_set(KeyAssignList* list, int group, int subgroup, int kind, int key, int command,
                   const char* script, const char* description);
int key_assign_set_live(int key, int kind, const char* script, int command, const char* description);
int key_assign_set_working(int key, int kind, const char* script, int command, const char* description);
// the record, or null when there is none (kind 1, command 0, empty texts)
// or the script path does not fit script_size; a bare script name gets the
// macro library folder (else the program folder) in front
KeyAssignment* key_assign_get(KeyAssignList* list, int group, int subgroup, int key, int* kind, int* command,
                              char* script, int script_size, char* description, int description_size);
KeyAssignment* key_assign_get_live(int key, int* kind, int* command, char* script, int script_size,
                                   char* description, int description_size);
KeyAssignment* key_assign_get_working(int key, int* kind, int* command, char* script, int script_size,
                                      char* description, int description_size);
// the kind of the live record; 0 when the key has none
int key_assign_kind(int key, int* kind);
int key_assign_remove_working(int key);
int key_assign_load_working();
int key_assign_commit();
int key_assign_copy(KeyAssignList* from, KeyAssignList* to);
// ==== Layer reorder playback (model/layer_order.cpp): the entries the
// ==== reorder macro commands collect, applied in position order.
struct LayerOrderEntry {
    LayerOrderEntry* next;
    std::int32_t new_number;
    std::int32_t position;   // sort key; 2147483647 until given
    LayerRec* layer;
};
int lyr_apply_order(AppState* app);
int lyr_renumber_all(AppState* app);
int lyr_move_current(AppState* app, int position);
// ==== Fields the design file stores (model/dsn_fields.cpp): step-and-repeat
// ==== numbers (1..255, 0 none), identifiers, pin padstack numbers and nets,
// ==== placements and polygon fill parameters. Null records read as 0.
struct FillSettings;
int itm_sr(Item* item);
Item* itm_set_sr(Item* item, int number);
Item* itm_set_id(Item* item, std::int32_t id);
Item* itm_poly_set_subtype(Item* item, int subtype);
FillSettings* itm_poly_fill_settings(Item* item);
// returns the record it replaced (the caller frees it)
FillSettings* itm_poly_set_fill_settings(Item* item, FillSettings* settings);
// the polygon's void, fill-line and fill-pad lists, made when missing
ListHead* itm_poly_void_list(Item* item);
ListHead* itm_poly_fill_line_list(Item* item);
ListHead* itm_poly_fill_pad_list(Item* item);
int pad_sr(PadNode* pad);
PadNode* pad_set_sr(PadNode* pad, int number);
PadNode* pad_set_id(PadNode* pad, std::int32_t id);
// the stored aperture index, -1 none
int pad_dcode_raw(PadNode* pad);
int via_sr(Via* via);
Via* via_set_sr(Via* via, int number);
std::int32_t via_id(Via* via);
Via* via_set_id(Via* via, std::int32_t id);
Via* via_next(Via* via);
Padstack* via_padstack(Via* via);
int cmp_sr(Component* component);
Component* cmp_set_sr(Component* component, int number);
DbPoint cmp_location(Component* component);
Component* cmp_set_placement(Component* component, std::int32_t x, std::int32_t y, double rotation, int mirror);
// the component's own lists (never the shared footprint's); pads and
// attributes made when missing
ListHead* cmp_own_graphics(Component* component);
ListHead* cmp_own_pins(Component* component);
ListHead* cmp_own_pads(Component* component);
ListHead* cmp_own_refdes_items(Component* component);
ListHead* cmp_own_device_items(Component* component);
ListHead* cmp_own_attributes(Component* component);
// -1 none
int pin_pst_number(CompPin* pin);
CompPin* pin_set_pst_number(CompPin* pin, int number);
std::int32_t pin_id(CompPin* pin);
CompPin* pin_set_id(CompPin* pin, std::int32_t id);
NetRec* pin_net(CompPin* pin);
CompPin* pin_set_net(CompPin* pin, NetRec* net);
int pin_smt_dcode(CompPin* pin);
DbPoint pin_location(CompPin* pin);
CompPin* pin_next(CompPin* pin);
// a padstack's layer entries, its two drill tools, layer set and plating byte
PadstackLayerEntry* pst_entry_first(Padstack* padstack);
PadstackLayerEntry* pst_entry_next(PadstackLayerEntry* entry);
LayerRec* pst_entry_layer(PadstackLayerEntry* entry);
int pst_entry_dcode(PadstackLayerEntry* entry);
int pst_tools(Padstack* padstack, int* tool, int* alt_tool);
Padstack* pst_set_tools(Padstack* padstack, int tool, int alt_tool);
int pst_layer_set(Padstack* padstack);
Padstack* pst_set_layer_set(Padstack* padstack, int number);
int pst_unplated_flag(Padstack* padstack);
Padstack* pst_set_unplated_flag(Padstack* padstack, int flag);
// made when missing
ListHead* pst_attribute_list(Padstack* padstack);
// ==== end of the design file's fields

// ==== device library (model/devices.cpp, model/device_dialogs.cpp)
struct DeviceRec;
struct DevicePin;
// the design's device library, a list of DeviceRec
ListHead* dsn_device_list(AppState* app);
// 0 when the name cannot be stored
DeviceRec* dev_add(ListHead* list, const char* name);
// exact byte comparison; the first match
DeviceRec* dev_find(ListHead* list, const char* name);
DeviceRec* dev_find_or_add(ListHead* list, const char* name);
// unlinks and frees the device; the device after it
DeviceRec* dev_remove(ListHead* list, DeviceRec* device);
int dev_list_clear(ListHead* list);
// clears the list and frees its head (allocated with mem_alloc)
int dev_list_free(ListHead* list);
// 0 when memory ran out (what was copied stays)
int dev_list_copy(ListHead* to, ListHead* from);
// Field setters: the old text freed, a copy of the new one stored, null
// clears; 0 when the copy could not be made (the field unchanged).
int dev_set_name(DeviceRec* device, const char* text);
int dev_set_part_name(DeviceRec* device, const char* text);
int dev_set_type(DeviceRec* device, const char* text);
int dev_set_style(DeviceRec* device, const char* text);
int dev_set_package(DeviceRec* device, const char* text);
int dev_set_value(DeviceRec* device, const char* text);
int dev_set_tolerance(DeviceRec* device, const char* text);
int dev_set_neg_tolerance(DeviceRec* device, const char* text);
int dev_set_pos_tolerance(DeviceRec* device, const char* text);
int dev_set_volts(DeviceRec* device, const char* text);
int dev_set_description(DeviceRec* device, const char* text);
// fields 1 to 10 (part name .. description) in that order
int dev_set_fields(DeviceRec* device, const char* const texts[10]);
// fields 1 to 12: ten texts, the pin list and the attribute list (zeros for
// a null device)
int dev_get_fields(DeviceRec* device, void* out[12]);
const char* dev_name(DeviceRec* device);
DeviceRec* dev_next(DeviceRec* device);
ListHead* dev_pins(DeviceRec* device);
ListHead* dev_attributes(DeviceRec* device);
DevicePin* dev_pin_add(ListHead* pins, const char* name);
DevicePin* dev_pin_find(ListHead* pins, const char* name);
DevicePin* dev_pin_find_or_add(ListHead* pins, const char* name);
DevicePin* dev_pin_remove(ListHead* pins, DevicePin* pin);
int dev_pin_set_name(DevicePin* pin, const char* text);
int dev_pin_set_description(DevicePin* pin, const char* text);
int dev_pin_set_function(DevicePin* pin, const char* text);
int dev_pin_set_all(DevicePin* pin, const char* name, const char* description, const char* function);
int dev_pins_copy(ListHead* to, ListHead* from);
int dev_pin_list_clear(ListHead* pins);
int dev_pin_list_free(ListHead* pins);
// byte comparison where a missing text sorts before any text
int dev_str_compare(const char* a, const char* b);
// Device dialog "DeviceDlg" and pin dialog "DevPinsDlg".
constexpr int kDevDlgList = 1000;
constexpr int kDevDlgAdd = 1001;
constexpr int kDevDlgDelete = 1002;
constexpr int kDevDlgName = 1003;        // 1003..1013: the eleven fields
constexpr int kDevDlgDescription = 1013;
constexpr int kDevDlgPins = 1014;
constexpr int kDevDlgAttributes = 1015;
constexpr int kDevDlgOk = 1998;
constexpr int kDevDlgCancel = 1999;
constexpr int kDevPinDlgList = 1000;
constexpr int kDevPinDlgName = 1001;
constexpr int kDevPinDlgDescription = 1002;
constexpr int kDevPinDlgFunction = 1003;
constexpr int kDevPinDlgAdd = 1004;
constexpr int kDevPinDlgDelete = 1005;
constexpr int kDevPinTextLimit = 24;
// The command (710): the library edited on a copy, OK posting the changes
// as device macro commands.
int dev_library_edit(AppState* app);
inline int cmd_table_devices(AppState* app) { return dev_library_edit(app); }
// Posts the differences of the working copy against the design's library.
int dev_record_changes(AppState* app, ListHead* working);
// "DevPinsDlg" on a copy of the pins; OK replaces them; 1 after OK
int dev_pins_dialog(AppState* app, plat::HWND owner, ListHead* pins);
struct DevPinWork;
// The pin dialog's services for its list and button handlers: the fields
// taken into the current pin (0 keeps the dialog where it is), the current
// pin shown, and the controls enabled when there is one.
int dev_pins_take_edits(plat::HWND dialog, DevPinWork* work);
inline int devpin_validate(plat::HWND dialog, DevPinWork* work) { return dev_pins_take_edits(dialog, work); }
void dev_pins_show(plat::HWND dialog, DevPinWork* work);
void dev_pins_enable(plat::HWND dialog, DevPinWork* work);
// frees a working copy made by devpin_work_new
void dev_pin_work_free(DevPinWork* work);
void res_register_device_templates();
// ==== end of device library

// ==== Build Part (model/bpart.cpp)
// the command (655): events 0 start, 1 point, 3 end, 4 right button, 5
// suspend, 6 resume
int bpart_command(AppState* app, int x, int y, int event);
// builds the footprint named by "part_name@"; 0 when the name exists
int bpart_build(AppState* app);
// The next pin label: a leading number grows by one keeping what follows
// ("9A" -> "10A"); otherwise the first digit run grows and what follows is
// dropped ("P9X" -> "P10"). 0 (label unchanged) without digits or when the
// result would not fit in 7 characters or size - 1.
int bpart_next_label(char* label, int size);
// the anchor mark again after a view redraw
void bpart_redraw_anchor(AppState* app);
// the text the placement feedback shows ("REF", "DEVNAME"), null when none
const char* bpart_place_text();
int bpart_bottom_side();
int bpart_pins_in_line();
const char* bpart_name();
void res_register_bpart_templates();
// ==== end of Build Part
// ==== CAD import and export helpers (model/cad_names.cpp, cad_shapes.cpp,
// ==== cad_geometry.cpp, cad_export_names.cpp): the tool set the readers and
// ==== writers of foreign CAD formats share. The tables are process-wide and
// ==== live only while one import or export runs.
struct CapRec;
struct NameAlias {
    char* foreign;       // the foreign name, at most the table's buffer size - 1
    char* short_name;    // the name the design uses
    std::int32_t changed;  // 0 equal; else -1 or 1, the sign of foreign against short
    NameAlias* next;
};
struct NameAliasIndex;  // the table's texts by hash, cad_names.cpp
struct NameAliasTable {
    NameAlias* first;  // newest first
    NameAliasIndex* index;  // kept in step with the list by every add and free
};
// Scratch tables the readers keep: a head {first, last}, appended at the end.
struct CadListHead {
    void* first;
    void* last;
};
struct CadNumMap {
    std::int32_t key, key2, value, value2;
    CadNumMap* next;
};
constexpr int kCadNameMapChars = 32;
struct CadNameMap {
    char name[kCadNameMapChars];  // at most 31 characters
    std::int32_t values[4];
    CadNameMap* next;
};
constexpr int kCadNamePairChars = 64;
struct CadNamePair {
    char name[kCadNamePairChars];   // at most 63 characters
    char name2[kCadNamePairChars];  // at most 63 characters
    std::int32_t value;
    CadNamePair* next;
};
// The CAD dispatchers by format: 1-4 PADS (export versions 0-3), 5 CADIF,
// 6 Board Station (import), 9 Tango PRO, 10 ACCEL, 11 GenCAD; the format is
// noted as the settings' last CAD file kind (1020 + format). The import's
// result is 1 when the file was imported, 0 when it failed or the format has
// no importer; the export's is the translator's, 0 for a format without one.
int cad_import_dispatch(AppState* app, int format, int flag, const char* path);
int cad_export_dispatch(AppState* app, int format, const char* path);
// the macro command "import_cad_pads@": format 1, flag 1
int cad_import_pads(AppState* app, const char* file_name);
// short names: the name rewritten in place; returns the buffer
char* cad_short_name(char* name, NameAliasTable* table, int buffer_size, int maximum);
char* cad_short_net_name(char* name);        // maximum 16, buffer 54
char* cad_short_footprint_name(char* name);  // maximum 16, buffer 54
char* cad_short_layer_name(char* name);      // maximum 16, buffer 31
char* cad_short_pin_name(char* name);        // maximum 8, buffer 24
char* cad_short_device_name(char* name, int maximum);  // buffer 54
NameAliasTable* cad_net_names();
NameAliasTable* cad_footprint_names();
NameAliasTable* cad_layer_names();
NameAliasTable* cad_pin_names();
NameAliasTable* cad_device_names();
NameAliasTable* cad_plain_aliases();
// frees every alias of the table and empties it (reset and free alike)
void cad_alias_table_free(NameAliasTable* table);
inline void cad_alias_table_reset(NameAliasTable* table) { cad_alias_table_free(table); }
char* cad_name_cut15(char* text);
NameAlias* cad_alias_get_or_add(const char* name, const char* alias);
const char* cad_alias_of(const char* name);
// scratch tables
int cad_num_map_add(std::int32_t key, std::int32_t key2, std::int32_t value, std::int32_t value2, CadListHead* list);
CadNumMap* cad_num_map_find(CadListHead* list, std::int32_t key);
std::int32_t cad_num_map_value(CadListHead* list, std::int32_t key);
CadNumMap* cad_num_map_find_pair(CadListHead* list, std::int32_t key2, std::int32_t key);
std::int32_t cad_num_map_value_pair(CadListHead* list, std::int32_t key2, std::int32_t key);
CadNumMap* cad_num_map_find_key2(CadNumMap* first, std::int32_t key2);
void cad_num_map_free(CadListHead* list);
void cad_name_map_add(const char* name, std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                      CadListHead* list);
CadNameMap* cad_name_map_find(const char* name, CadListHead* list);
CadNameMap* cad_name_map_find_value(std::int32_t value, CadListHead* list);
void cad_name_map_free(CadListHead* list);
void cad_name_pair_add(const char* name, const char* name2, std::int32_t value, CadListHead* list);
CadNamePair* cad_name_pair_find(const char* name, CadListHead* list);
CadNamePair* cad_name_pair_find_second(const char* name, CadListHead* list);
void cad_name_pair_free(CadListHead* list);
void cad_list_head_clear(CadListHead* list);
// lookups
Component* cad_component_by_refdes(ListHead* components, const char* text);
// The same answers through a hash, for a reader's many lookups in one list:
// parts appended to the list are taken in at the next lookup. Only for a
// list from which no part is removed and whose parts keep their designators
// while the index lives.
struct CadRefdesIndex;
CadRefdesIndex* cad_refdes_index_new(ListHead* components);  // null without memory
void cad_refdes_index_free(CadRefdesIndex* index);
Component* cad_refdes_index_find(CadRefdesIndex* index, const char* text);
CompPin* cad_pin_by_name(ListHead* pins, const char* text);
int cad_connect_pin(AppState* app, NetRec* net, const char* refdes, const char* pin_name);
// cad_connect_pin with the part found through the index (a walk of the
// design's parts without one)
int cad_connect_pin_indexed(AppState* app, CadRefdesIndex* parts, NetRec* net, const char* refdes,
                            const char* pin_name);
// 0 and "name/second" when that has at most 15 characters, else 1 unchanged
int cad_join_names(char* name, const char* second);
DbPoint geo_polar_offset(std::int32_t x, std::int32_t y, double radius, double angle);
double geo_deg_to_rad(double degrees);
double geo_rad_to_deg(double radians);
// export geometry: new vertex lists the caller frees (vtx_list_free)
ListHead* cad_rect_outline(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny);
ListHead* cad_board_outline(AppState* app);
ListHead* cad_polyline_clean(ListHead* list, std::int32_t tolerance);
// a new closed list without the corners closer than `distance` to the corner
// kept before them; null when fewer than three corners remain
ListHead* cad_vertices_thinned(ListHead* list, std::int32_t distance);
void cad_drop_collinear(ListHead* list);
int cad_apart(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t tolerance);
int cad_abs_gt(std::int32_t a, std::int32_t b, std::int32_t tolerance);
std::int32_t cad_abs_diff(std::int32_t a, std::int32_t b);
DbPoint cad_rect_corner(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, std::int32_t side,
                        double angle, int which);
int cad_snap_coord(std::int32_t* value, std::int32_t target);
int cad_snap_point(DbPoint* point, std::int32_t x, std::int32_t y);
// an angle in degrees brought into 0 <= a < 360
double cad_angle_reduce(double angle);
// ---- CAD export: the records built once per export for the writers ----
struct ApertureTable;
struct CadDcodeChild {
    CadDcodeChild* next;
    std::int32_t rotation;  // whole degrees
    std::int32_t mirror;
    std::int32_t dcode;
    std::int32_t number;  // from the context's sequence counter
};
struct CadDcodeGroup {
    std::int32_t dcode;
    CadDcodeChild* children;
    CadDcodeGroup* next;
};
struct CadPadEntry {
    CadDcodeChild* child;
    LayerRec* layer;
    CadPadEntry* next;
};
struct CadPadstackRecord {
    std::int32_t number;  // position in the record list; -1 until numbered
    CadPadEntry* pads;    // newest first
    std::int32_t pad_count;
    CadDcodeChild* inner;  // the collapsed inner-layer pad, or null
    std::int32_t drill_size;  // database units, 0 none
    std::int32_t drill_kind;  // NC path kind 2 or 3
    LayerSet* layer_set;      // null for a through padstack
    ListHead* attributes;     // the padstack's; null for an SMT pin
    CadPadstackRecord* next;
};
struct CadPadstackGroupEntry {
    std::int32_t rotation;
    std::int32_t mirror;
    CadPadstackRecord* record;
    CadPadstackGroupEntry* next;
};
struct CadPadstackGroup {
    Padstack* padstack;  // null for an SMT pin
    std::int32_t dcode;  // -1 for a padstack pin
    LayerRec* layer;     // the SMT pin's layer
    CadPadstackGroupEntry* entries;  // newest first
    CadPadstackGroup* next;
};
struct CadPinEntry {
    std::int32_t number;  // 1, 2, 3 ... in list order
    std::int32_t x, y;    // footprint coordinates
    CadPadstackRecord* record;
    std::int32_t code1, code2;
    std::int32_t list_flag;  // 0 the pin list, 1 the footprint's second pin list
    CadPinEntry* next;
    std::int32_t pin_kind;  // the pin's: 1 surface (one aperture), 2 padstack
    std::int32_t side;      // surface pins: 1 bottom
};
constexpr int kCadRefdesChars = 16;
struct CadComponentRecord {
    std::int32_t number;
    std::int32_t writer1, writer2;  // -1 until the writer sets them
    Component* component;
    char refdes[kCadRefdesChars];  // at most 15 characters
    char* device_name;             // owned
    std::int32_t device_size;      // the text's buffer size
    CadComponentRecord* next;
};
struct CadExportVariant {
    CadComponentRecord* components;  // newest first
    char name[24];
    CadPinEntry* pins;  // in pin order
    CadExportVariant* next;
};
struct CadExportShape {
    FootprintDef* footprint;
    char name[20];
    CadExportVariant* variants;  // newest first
    CadExportShape* next;
};
struct CadViaRecord {
    Padstack* padstack;  // null for a loose pad written as a via
    char name[12];       // "VIA:%d"
    CadPadstackRecord* record;
    CadViaRecord* next;
};
// A block of a writer's own list: the writer allocates it (mem_alloc) with
// this head first and its full size in it; the context frees it.
struct CadWriterBlock {
    CadWriterBlock* next;
    std::uint32_t size;
};
struct CadExportContext {
    AppState* app;
    std::int32_t mode;  // PADS 0..3, ACCEL 2, CADIF 3, GenCAD 4
    CadExportShape* shapes;
    CadPadstackRecord* records;  // newest first
    CadDcodeGroup* dcode_groups;
    std::int32_t sequence;
    CadPadstackGroup* padstack_groups;
    CadViaRecord* vias;
    CadWriterBlock* writer_lists[2];
    std::int32_t max_name;     // characters + 1 the target format allows
    std::int32_t device_flag;  // set: device names shortened to 13 characters
};
int cad_export_pads(AppState* app, int version, const char* file_name);
int cad_export_begin(AppState* app, CadExportContext* context, int mode, int max_name);
void cad_export_set_device_flag(int value);
CadExportContext* cad_export_current();
void cad_export_free();
void cad_export_number_record(CadPadstackRecord* record);
int cad_export_refdes_used(const char* text);
char* cad_unique_name(char* buffer, int size, const char* prefix, std::int32_t* counter);
const char* cad_shape_refdes_prefix(CadExportShape* shape);
CadPadstackGroupEntry* cad_pin_padstack_record(AppState* app, Component* component, CompPin* pin);
int cad_padstack_record_fill(AppState* app, Padstack* padstack, NetRec* net, std::int32_t x, std::int32_t y,
                             int rotation, int mirror, CadPadEntry** pads, CadDcodeChild** inner, std::int32_t* count,
                             std::int32_t* drill_size, std::int32_t* drill_kind, LayerSet** layer_set);
int cad_padstack_record_equal(const CadPadstackRecord* a, const CadPadstackRecord* b);
CadDcodeChild* cad_export_dcode_child(AppState* app, int dcode, int rotation, int mirror);
CadExportShape* cad_export_shape_get(CadExportShape** list, FootprintDef* footprint, int number);
CadExportShape* cad_export_shape_find(CadExportShape* list, FootprintDef* footprint);
int cad_export_components(AppState* app);
CadComponentRecord* cad_export_component_record(Component* component, CadExportShape** shape);
CadViaRecord* cad_via_record(Via* via, std::int32_t* counter);
const char* cad_via_name(Via* via, std::int32_t* counter);
CadViaRecord* cad_pad_via_record(PadNode* pad, NetRec* net, std::int32_t* counter);
// The record of a one-layer padstack of a loose pad's D-code on its layer
// (no other layer's pads, no drill), found or added among the via records.
CadViaRecord* cad_pad_record(PadNode* pad, std::int32_t* counter);
std::int32_t cad_padstack_drill_size(AppState* app, Padstack* padstack);
// ---- CAD export name tables and writer services ----
struct CadLayerName {
    char name[24];
    std::int32_t writer_number;
    LayerRec* layer;
    std::int32_t writer_code;
    CadLayerName* next;  // insertion order
};
struct CadStyleName {
    char name[40];
    std::int32_t width;
    TextStyle* style;
    std::int32_t height;
    std::int32_t writer_number;
    CadStyleName* next;  // newest first
};
struct CadKeyedRecord {
    std::int32_t key;
    const char* text;  // compared by identity
    std::int32_t value;
    void* writer1;
    void* writer2;
    CadKeyedRecord* next;  // newest first
};
struct CadTextNode {
    const char* text;  // not copied: the caller keeps it alive
    CadTextNode* next;
};
void lst_head_clear(void** head);
CadLayerName* cad_export_layer_add(CadLayerName** list, const char* name, int writer_number, LayerRec* layer,
                                   int writer_code);
CadLayerName* cad_export_layer_find(CadLayerName* list, LayerRec* layer);
void cad_export_layer_free(CadLayerName** list);
CadStyleName* cad_export_style_name(CadStyleName** list, TextStyle* style, std::int32_t width, int writer_number,
                                    int unit);
CadStyleName* cad_export_style_find(CadStyleName* list, TextStyle* style, std::int32_t width);
int cad_export_style_count(CadStyleName* list, std::int32_t width, std::int32_t height);
void cad_export_style_free(CadStyleName** list);
char* cad_size_text(std::int32_t value, int unit, char* out, int size);
CadTextNode* cad_text_set_get_or_add(const char* text, CadTextNode** set);
CadTextNode* cad_text_set_find(const char* text, CadTextNode* first);
CadTextNode* cad_text_set_add(const char* text, CadTextNode** set);
void cad_text_set_free(CadTextNode** set);
CadKeyedRecord* cad_keyed_get_or_add(std::int32_t key, const char* text, CadKeyedRecord** list);
CadKeyedRecord* cad_keyed_find(std::int32_t key, const char* text, CadKeyedRecord* first);
void cad_keyed_free(CadKeyedRecord** list);
int cad_layer_exportable(LayerRec* layer);
int cad_export_layer_counts(ListHead* layers, int* electrical, int* total);
int cad_plane_net_code(LayerRec* layer, NetRec** net);
std::int32_t cad_item_width(Item* item, ApertureTable* table);
// The anchor of a text from its extents box, its height h, its rotation
// (degrees, 0..360) and its mirror flag: a corner of the box moved along
// an edge by the sine or cosine of the rotation within its quadrant, times h.
DbPoint cad_text_origin(const Box& box, std::int32_t height, double rotation, int mirrored);
int cad_check_device_names(AppState* app);
int cad_unhighlight_pads(AppState* app);
// 0 open, 1 cannot be opened, 2 no buffer or no name
int cad_temp_file(char* path, int size, std::FILE** out);
// ---- CAD import: pad shapes, padstacks and layer sets ----
struct CadShapeCacheEntry {
    CadShapeCacheEntry* next;
    std::int32_t type;  // 2 Square, 3 Rectangle, 4 Target, 5 Thermal, 6 Custom, 9 Oblong
    double angle;       // degrees
    std::int32_t mirror;
    std::int32_t dx, dy;  // offset of the shape from the pad centre
    std::int32_t s1, s2;
    CapRec* source;  // the shape a Custom request copies
    std::int32_t dcode;
};
CadShapeCacheEntry* cad_shape_cache_first();
int cad_shape_cap_counter();
CadShapeCacheEntry* cad_shape_cache_find(int type, double angle, int mirror, std::int32_t dx, std::int32_t dy,
                                         std::int32_t s1, std::int32_t s2, CapRec* source);
// -1 on failure
int cad_shape_dcode(AppState* app, int type, std::int32_t s1, std::int32_t s2, CapRec* source, std::int32_t dx,
                    std::int32_t dy, double angle, int mirror);
// both free the entries and set the shape counter to 0
void cad_shape_cache_reset();
void cad_shape_cache_free();
// mode 0 turn (as apt_rotated_index), 1 turn and mirror, 2 mirror after a
// half turn; pst_rotated is null when the turned padstack or one of its
// apertures cannot be stored (full tables)
int pst_rotated_dcode(AppState* app, int dcode, double angle, int mode);
Padstack* pst_rotated(AppState* app, Padstack* padstack, double angle, int mode);
int cad_rotate_component_pads(AppState* app, Component* component, double angle, int mode);
Padstack* pst_find_or_add(AppState* app, Padstack* templ, const char* name);
Padstack* pst_with_layer_dcode(AppState* app, Padstack* padstack, LayerRec* layer, int dcode);
int pst_set_drill_size(AppState* app, std::int32_t size, Padstack* padstack);
// the given set (in no list) is freed with its members
LayerSet* lyr_set_find_or_add(AppState* app, LayerSet* set);
// ---- CAD import finishing passes and searches ----
struct LibList;
int cad_layers_on_with_data(AppState* app);
int cad_negative_planes(AppState* app);
int cad_plane_polygons_to_nets(AppState* app, LayerRec* layer);
NetRec* cad_plane_polygon_net(AppState* app, LayerRec* layer, Item* polygon);
int cad_check_nets(AppState* app);
int cad_split_tracks_at_vias(AppState* app, NetRec* net);
int cad_split_tracks_at_pins(AppState* app, NetRec* net);
int cad_split_tracks_at_crossings(AppState* app, NetRec* net);
// the steps on plain lists: the line Items of the list (of one layer when
// given) whose extents overlap the box take the point; the number inserted
int cad_split_lines_at(AppState* app, ListHead* items, const Box* box, std::int32_t x, std::int32_t y,
                       LayerRec* only_layer);
int cad_split_lines_at_vias(AppState* app, ListHead* items, ListHead* vias);
int cad_split_lines_at_pin(AppState* app, ListHead* items, Component* component, CompPin* pin);
int cad_split_line_crossings(AppState* app, ListHead* items);
int cad_footprint_pins_to_smt(LibList* footprints);
int cad_component_pins_to_smt(AppState* app, ListHead* components);
int pst_smt_pads(Padstack* padstack, int* top, int* bottom);
int cad_within(std::int32_t a, std::int32_t b, std::int32_t tolerance);
PadNode* cad_pad_near(std::int32_t x, std::int32_t y, LayerRec* layer, std::int32_t tolerance);
PadNode* cad_pad_near_next(std::int32_t x, std::int32_t y, LayerRec* layer, std::int32_t tolerance,
                           RefNode** cursor);
int cad_drill_hit_on_layer(std::int32_t x, std::int32_t y, LayerRec* layer, std::int32_t tolerance,
                           std::int64_t* location, std::int32_t* tool_size, int* tool, int* kind);
int cad_drill_hit_near_kind(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                            std::int32_t* tool_size, int* kind);
int cad_drill_hit_near(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, std::int32_t* tool_size);
// ==== end of the CAD helpers
// ==== Layer mapping (model/layer_map.cpp): mirror partners and the import
// ==== mapping tables importers fill and show.
struct ImportLayerTarget {
    ImportLayerTarget* next;
    LayerRec* layer;
};
struct ImportLayerMap {
    char name[32];               // the layer's name in the imported file
    ImportLayerTarget* targets;  // newest first
    std::int32_t present;        // the entry is in use
    std::int32_t count;          // number of targets
};
constexpr int kLmapRows = 16;
constexpr int kLmapNumber = 1400;  // + row, for each column
constexpr int kLmapName = 1420;
constexpr int kLmapType = 1440;
constexpr int kLmapTarget = 1460;
constexpr int kLmapScroll = 1480;
constexpr int kLmapDefault = 1481;
constexpr int kLmapByNum = 1482;
constexpr int kLmapImpRows = 10;
constexpr int kLmapImpNumber = 1500;
constexpr int kLmapImpName = 1510;
constexpr int kLmapImpTarget = 1520;
constexpr int kLmapImpOne = 1530;
constexpr int kLmapImpMany = 1540;
constexpr int kLmapImpScroll = 1550;
constexpr int kLmapImpEdit = 1551;
constexpr int kLmapImpSourceHead = 1552;
constexpr int kLmapImpOwnHead = 1553;
constexpr int kLmapSelRows = 10;
constexpr int kLmapSelCheck = 1560;
constexpr int kLmapSelScroll = 1570;
constexpr int kLmapSelToggle = 1571;
constexpr int kLmapSelHead = 1572;
// 1 for types with a counterpart on the other side, and for Border
int lyr_type_has_mirror(int type);
int lyr_map_defaults(ListHead* list, int force);
int lyr_map_reset(AppState* app);
// partner -1: the layer's own; both layers made when missing
int lyr_map_set(AppState* app, int number, int partner);
int lyr_map_by_type(ListHead* list, ListHead* other);
// LMAP_DLG on a copy of the current list; 1 when anything was recorded
int lyr_map_dialog(AppState* app, plat::HWND owner);
// "CAM|Tables|Layers Mapping"
int lyr_map_command(AppState* app);
// count entries, cleared; null (after a message) when memory runs out
ImportLayerMap* lyr_import_map_new(int count);
void lyr_import_map_free(ImportLayerMap* entries, int count);
// 2 when memory runs out, else 0
int lyr_import_map_add(ImportLayerMap* entry, LayerRec* layer);
int lyr_import_map_clear(ImportLayerMap* entry);
// the name bounded to the field
int lyr_import_map_put_name(ImportLayerMap* entry, const char* name);
// LYRMAP_DLG: the entries after OK, null after Cancel; the caller owns them
ImportLayerMap* lyr_import_map_dialog(AppState* app, const char* source, ImportLayerMap* entries, int count);
// ==== end of layer mapping
// ==== Reorder Layers dialog (model/layer_reorder_dlg.cpp)
constexpr int kLyrReorderCommand = 326;
constexpr int kLshfRows = 16;
constexpr int kLshfList = 1600;
constexpr int kLshfScroll = 1601;
constexpr int kLshfHeadName = 1602;
constexpr int kLshfHeadType = 1603;
constexpr int kLshfRenumber = 1604;
constexpr int kLshfChangeNumber = 1605;
constexpr int kLshfHelp = 1606;
constexpr int kLshfDelayText = 1607;
constexpr int kLshfOldNumber = 1608;
constexpr int kLshfNewNumber = 1609;
// "CAM|Edit|Layers|Reorder" (LYRSHFLDLG)
int lyr_reorder_command(AppState* app);
// the dialog point in the middle of a visible row (for scripted clicks);
// returns the row height
int lyr_reorder_row_point(plat::HWND dialog, int row, int* x, int* y);
// ==== end of the Reorder Layers dialog
// ==== Layer bar (model/layer_bar.cpp): LYRBARDLG docked at the left edge
constexpr int kLbarRedraw = 1650;
constexpr int kLbarAddLayer = 1651;
constexpr int kLbarAllOn = 1652;
constexpr int kLbarAllOff = 1653;
constexpr int kLbarDown = 1654;
constexpr int kLbarUp = 1655;
constexpr unsigned kLbarRepaintMessage = 9999;
int lyr_bar_is_open(AppState* app);
int lyr_bar_width(AppState* app);  // pixels, 0 when closed
// repaints the old and new current rows, scrolling the new one into view
int lyr_bar_current_changed(AppState* app, LayerRec* old_current);
// "layer_alloff@": 0 all on, else all off but the current layer
int lyr_all_on_off(AppState* app, int off);
// the "Add Lyr" button (also command 358)
int lyr_bar_add_layers(AppState* app);
// the first visible row, -1 when closed
int lyr_bar_first_row(AppState* app);
// a bar point inside a visible row: zone 1 number cell, 2 draw triangle,
// 3 flash triangle (for scripted clicks); 0 when closed
int lyr_bar_row_point(AppState* app, int row, int zone, int* x, int* y);
// ==== end of the layer bar
// ==== Layer-set editors (model/layer_set_dlg.cpp)
constexpr int kLsetRows = 10;
constexpr int kLsetOrder = 1700;  // + row
constexpr int kLsetLayer = 1710;  // + row
constexpr int kLsetScroll = 1720;
constexpr int kLsetList = 1721;
constexpr int kLsetName = 1722;
constexpr int kLsetHotkey = 1723;
constexpr int kLsetDrill = 1724;
constexpr int kLsetDrillText = 1725;
constexpr int kLsetThru = 1726;
constexpr int kLsetThruText = 1727;
constexpr int kLsetAdd = 1728;
constexpr int kLsetDelete = 1729;
constexpr int kLsetReset = 1730;
constexpr int kLsetCheck = 1731;
// type 0 MCM, 1 blind/buried, 2 user, 3 stackup; 1 when anything was recorded
int lyr_set_dialog(AppState* app, int type);
// asks for the stackup and opens its editor; 1 when a stackup exists after
int lyr_stackup_required(AppState* app);
// ==== end of the layer-set editors
// ==== Plot-stream builder (model/plot_stream.cpp)
// Pen actions of plotter data turned into drawn Items and pads of the
// design. Points are database units; `tag` goes into the group field of the
// Items (the work mark of the pads) each primitive makes; voids get none.
enum PlotStreamLast : int {
    kPsMove = 0, kPsDraw = 1, kPsFlash = 2, kPsArc = 3, kPsFillMove = 4, kPsPolyPoint = 5, kPsText = 7
};
struct PlotStream {
    std::int32_t x, y;       // current pen point
    int last;                // the last primitive, PlotStreamLast
    int fill_mode;           // 1: new polygons are filled areas, else voids
    Item* current_poly;      // the last filled polygon made; voids join it
    int thin_made;           // the 1-mil round aperture exists
    int thin_index;          // its aperture-table index
};
// the builder's state, one per program run (the pending outline is
// app->session->plot_outline)
PlotStream* ps_state();
int ps_flush(AppState* app, int tag);
int ps_move(AppState* app, std::int32_t x, std::int32_t y, int dcode, std::int32_t width, int tag);
int ps_move_fill(AppState* app, std::int32_t x, std::int32_t y, int dcode, int tag, int fill_mode);
int ps_draw(AppState* app, std::int32_t x, std::int32_t y, int dcode, std::int32_t width, int tag);
int ps_poly_point(AppState* app, std::int32_t x, std::int32_t y, int tag);
int ps_flash_dcode(AppState* app, std::int32_t x, std::int32_t y, int dcode, int tag);
int ps_text(AppState* app, std::int32_t x, std::int32_t y, const char* text, int tag);
// direction 4 counter-clockwise, 5 clockwise
int ps_arc(AppState* app, DbPoint centre, DbPoint start, DbPoint end, int direction, int dcode, std::int32_t width,
           int tag);
int ps_set_attr(AppState* app, int dcode, std::int32_t width);
PadNode* ps_flash_at(AppState* app, std::int32_t x, std::int32_t y, int tag);
int ps_flush_line(AppState* app, int tag);
int ps_flush_polygon(AppState* app, int tag);
int ps_ensure_thin_aperture(AppState* app, std::int32_t x, std::int32_t y);
// 0, nothing written, before the thin aperture exists
int ps_thin_attr(AppState* app, DrawAttr* out);
// the outline (taken over) as a line drawn with the thin aperture
Item* ps_outline_as_line(AppState* app, ListHead* vertices, int tag);
int ps_items_set_flag(ListHead* items, int tag);
// The polygon and rule services the builder calls, settable for tests
// (null restores the real ones); answers the table used before.
struct PlotStreamServices {
    int (*outline_valid)(ListHead* vertices);
    Item* (*add_from_vertices)(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr,
                               int orientation, int reg);
    int (*split_cutlines)(AppState* app, const DrawAttr* attr, ListHead* vertices, ListHead* out, int mode,
                          double scale, int flags);
    ListHead* (*expand_poly)(ListHead* vertices, std::int32_t distance, int mode);
    ListHead* (*arc_to_points)(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                               std::int32_t cx, std::int32_t cy, double step, int skip_start, ListHead* list,
                               int circumscribe);
};
const PlotStreamServices* ps_set_services(const PlotStreamServices* services);
// The node list of the test-point code: a head {first, last, two words},
// nodes linked through their fourth field.
struct PsNode {
    void* words[3];
    PsNode* next;
};
struct PsList {
    PsNode* first;
    PsNode* last;
    std::int32_t word2, word3;
};
PsList* ps_list_new();
PsNode* ps_list_push_front(PsList* list, PsNode* node);
PsNode* ps_list_push_back(PsList* list, PsNode* node);
PsNode* ps_list_remove(PsList* list, PsNode* node);
int ps_list_count(const PsList* list);
// ==== end of the plot-stream builder
