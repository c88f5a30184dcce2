// What the Add Wire command and its segment connection share: the running
// wire's state and the connection of one new segment to the nets it meets.
#pragma once

#include <cstdint>

#include "frame/frame.h"
#include "model/model.h"

struct Item;
struct LayerRec;
struct ListHead;
struct NetRec;
struct VertexNode;

// The running wire (one for the whole program, reset at start).
struct WireState {
    NetRec* net = nullptr;       // the net the wire belongs to, none before its first segment
    Item* line = nullptr;        // the line being extended; its vertices are the current list
    LayerRec* layer = nullptr;   // the active layer the line was begun on
    int dcode = -1;              // the active D-code the line was begun with
    int take_back = 0;           // 1 while the last point may be taken back (event 7)
    int change_count = 0;        // vertices the line had when the last segment changed nets
    std::int32_t last_x = 0;     // the last point entered
    std::int32_t last_y = 0;
    int journal_off = 0;         // 1 while this command holds journal recording off
    VertexNode* seg_first = nullptr;  // while a segment connects: its first vertex
};

WireState& wire_state();

// Segment connection results.
constexpr int kWireRejected = -1;  // the segment is refused; the caller takes its vertex back
constexpr int kWireUnchanged = 0;  // no net membership changed
constexpr int kWireChanged = 1;    // nets merged or free objects joined the wire's net

// Connects the line's last segment (its last two vertices) on the layer:
// finds the one other net it touches, merges after the user's choice, and
// gathers the free pads, vias and component pins lying on it. The wire's
// net may change (merged into the other net).
int wire_connect_segment(AppState* app, LayerRec* layer);

// 1 when the layer type carries copper that nets connect through
int wire_layer_electrical(LayerRec* layer);

// A message box titled "Add Wire" with the exclamation icon, unless a macro
// plays.
void wire_warn(AppState* app, const char* text);

// The net's highlight on (drawn emphasised) or off (drawn normally).
void wire_highlight(AppState* app, NetRec* net, int on);

// Inserts a point lying on the line's last segment among the vertices
// between the segment's first and last vertex, in the order of travel; a
// point within 1 unit of a neighbour is not added again.
void wire_insert_on_segment(AppState* app, DbPoint p);

// The line's box refreshed from its vertices.
void wire_refresh_box(Item* line);
