// The route graph of one net: nodes for pins, vias, trace junctions and
// trace ends, edges for the traces and arcs that join them. The PADS and
// CADIF writers walk it to turn loose copper into pin-to-pin connections.
#pragma once

#include <cstdint>

#include "model/model.h"

struct Item;
struct NetRec;
struct VertexNode;

constexpr int kRouteKindPin = 0;
constexpr int kRouteKindVia = 1;
constexpr int kRouteKindJunction = 2;
constexpr int kRouteKindEnd = 3;
constexpr int kRouteLayers = 51;
constexpr int kRouteTooDense = 23;

struct RouteEdge;

struct RouteLink {
    RouteEdge* edge;
    std::int32_t end;  // 0 the edge's end_a, 1 its end_b
    RouteLink* next;
};

struct RouteNode {
    std::int32_t kind;
    std::int32_t x, y;
    std::int32_t component;  // -3 while unnumbered
    std::int32_t visited;
    std::int32_t thermal;
    std::int32_t dcodes[kRouteLayers];  // aperture index per graph layer, -1 none
    void* ref;                          // PinRefNode (pin) or Via (via)
    std::int32_t layer;                 // junctions: the graph layer
    RouteLink* links;
    RouteNode* next;
};

struct RouteEdge {
    Item* item;
    std::int32_t layer;
    std::int32_t width;
    std::int32_t kind;  // polylines 1 free, 2 one end, 0 both; arcs 4, 5, 3
    std::int32_t used;
    RouteNode* end_a;
    RouteNode* end_b;
    VertexNode* first;
    VertexNode* last;
    DbPoint start, end, centre;
    std::int32_t removed;
    RouteEdge* next;
};

// The net the graph is built for, and how its layers are numbered: 0 PADS
// numbers, 3 the CADIF writer's numbers (through the hook), else the design
// layer numbers.
extern NetRec* route_current_net;
extern int route_layer_mode;
extern int (*route_cadif_layer)(LayerRec* layer);

int route_graph_build(AppState* app, std::int32_t* vertex_total, std::int32_t* pin_count, RouteEdge** edges,
                      RouteNode** nodes);
int route_graph_prepare(AppState* app, RouteEdge** edges, RouteNode** nodes);
int route_graph_attach(AppState* app, RouteEdge** edges, RouteNode** nodes);
RouteNode* route_end_node(std::int32_t x, std::int32_t y, RouteNode** nodes);
int route_link_all(RouteEdge* edges);
void route_drop_lone_junctions(RouteNode** nodes);
int route_components(RouteNode* nodes, RouteEdge* edges, std::int32_t* count);
void route_nodes_free(RouteNode* nodes);
void route_edges_free(RouteEdge* edges);
void route_edge_remove(RouteEdge* edge, RouteEdge** edges);
int route_pin_count(NetRec* net);
void route_name_list_add(char* list, const char* name, int* full);
int route_graph_layer(LayerRec* layer);
// the start (0) or end (1) point of an edge
DbPoint route_edge_point(const RouteEdge* edge, int end);
void route_edge_kind(RouteEdge* edge);
int route_vertex_count(const RouteEdge* edge);
