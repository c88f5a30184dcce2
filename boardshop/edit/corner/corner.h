// Chamfer and fillet of line corners: the settings, the corner test, the
// fillet centre and the apply step the command and its tests share.
#pragma once

#include <cstdint>

struct AppState;
struct DbPoint;
struct ListHead;
struct VertexNode;

// One set for the program run.
struct CornerSettings {
    std::int32_t backoff = 1270000;  // chamfer distance along each leg
    std::int32_t radius = 1270000;   // fillet radius
    int min_angle = 75;              // degrees, inclusive
    int max_angle = 105;
    int chamfer = 1;                 // 1 chamfer, 0 fillet (the running command's)
    int nc = 0;                      // 1 for the NC commands
};
CornerSettings& corner_settings();

// The corner at V between P and N: the distance the work takes back along
// each leg (the backoff, or radius / tan(a/2) for a fillet), -1 when the
// corner fails the angle limits or a leg is too short (the leg from P needs
// twice the distance when P is itself selected).
std::int32_t corner_check(const VertexNode* p, const VertexNode* v, const VertexNode* n, bool prev_marked);
// The fillet centre from the tangent points A (neighbour N beyond it) and B
// (neighbour P beyond it): the crossing of the perpendiculars; false when
// there is none or it lies 1 mil or more off the radius from A or B.
bool corner_fillet_centre(const DbPoint& a, const DbPoint& n, const DbPoint& b, const DbPoint& p,
                          std::int32_t radius, DbPoint* centre);
// Works the selected line vertices (sub_state 0 single picking, 1 multiple,
// 2 window): joins, pad and junction checks, the corner test, then chamfer or
// fillet in one undo step. The vertices worked (items for a fillet).
int corner_apply(AppState* app, ListHead* selection, int sub_state);
