// The pad location index of the cleanup tools (pad removal, teardrops):
// flash positions of one layer grouped by aperture.
#pragma once

#include <cstdint>
#include <limits>

struct AppState;
struct Aperture;
struct Box;
struct CompPin;
struct Component;
struct DbPoint;
struct ItemWalk;
struct LayerRec;
struct PadNode;
struct Padstack;
struct Via;

// Flash positions of one layer, grouped by aperture (compared by identity),
// each group's columns in ascending x and each column's rows in ascending y.
// Records come from the frame's memory layer and are freed with their sizes.
struct PadLocRow {
    PadLocRow* next;
    std::int32_t y;
    std::int32_t mark;  // 0; 1 once isolated pad removal has seen the pad
};
struct PadLocColumn {
    PadLocColumn* next;
    std::int32_t x;
    PadLocRow* first;  // may be empty once rows were taken
    PadLocRow* last;
};
struct PadLocColumnIndex;  // the columns by x, kept beside the list
struct PadLocColumnList {
    PadLocColumn* first;
    PadLocColumn* last;
    PadLocColumnIndex* index;  // null until the first insert
};
struct PadLocGroup {
    PadLocGroup* next;
    Aperture* aperture;
    std::int32_t half_x;  // aperture sizes / 2, truncated
    std::int32_t half_y;
    PadLocColumnList columns;
};
// a stored position with its group, as the range walks see it
struct PadLocHit {
    std::int32_t x, y;
    PadLocGroup* group;
};
// Results of the adders: 0 stored, 2 out of memory, 7 already present within
// the tolerance, 8 no aperture (or not on the layer).
constexpr int kPadLocStored = 0;
constexpr int kPadLocNoMemory = 2;
constexpr int kPadLocPresent = 7;
constexpr int kPadLocNoAperture = 8;
constexpr int kPadLocEmpty = 15;
// the aperture's group, made in front when missing; null without memory
PadLocGroup* padloc_group_of(PadLocGroup** groups, Aperture* aperture);
// points within tol of a column's x (a row's y) share it
int padloc_insert(PadLocColumnList* columns, std::int32_t x, std::int32_t y, std::int32_t tol);
int padloc_add(AppState* app, PadLocGroup** groups, Aperture* aperture, std::int32_t x, std::int32_t y);
int padloc_add_tol(AppState* app, PadLocGroup** groups, Aperture* aperture, std::int32_t x, std::int32_t y,
                   std::int32_t tol);
int padloc_add_pad(AppState* app, PadLocGroup** groups, PadNode* pad, LayerRec* layer);
int padloc_add_pad_tol(AppState* app, PadLocGroup** groups, PadNode* pad, LayerRec* layer, std::int32_t tol);
int padloc_add_padstack(AppState* app, PadLocGroup** groups, std::int32_t x, std::int32_t y, Padstack* padstack,
                        LayerRec* layer);
int padloc_add_padstack_tol(AppState* app, PadLocGroup** groups, std::int32_t x, std::int32_t y,
                            Padstack* padstack, LayerRec* layer, std::int32_t tol);
int padloc_add_via(AppState* app, PadLocGroup** groups, Via* via, LayerRec* layer);
int padloc_add_via_tol(AppState* app, PadLocGroup** groups, Via* via, LayerRec* layer, std::int32_t tol);
// the pin placed by its component. Top side: skipped (0) when a pin layer is
// given and is not the layer. Bottom side: the pin layer's D-code, or without
// one every layer whose partner is the layer (0 when none is).
int padloc_add_pin(AppState* app, PadLocGroup** groups, Component* component, CompPin* pin, LayerRec* layer,
                   LayerRec* pin_layer);
int padloc_add_pin_tol(AppState* app, PadLocGroup** groups, Component* component, CompPin* pin,
                       LayerRec* layer, LayerRec* pin_layer, std::int32_t tol);
// empties *out and adds the selection's pins, pads and vias of the layer;
// every visited object loses its highlight. The first adder result that
// stops the run (2), else 0.
int padloc_from_selection(AppState* app, LayerRec* layer, PadLocGroup** out);
PadLocColumn* padloc_column_first(PadLocColumnList* columns, std::int32_t x);
PadLocColumn* padloc_column_next(PadLocColumn* column, std::int32_t xmax);
PadLocRow* padloc_row_first(PadLocColumn* column, std::int32_t y);
PadLocRow* padloc_row_next(PadLocRow* row, std::int32_t ymax);
// unlinks and frees the row; the row after it
PadLocRow* padloc_row_delete(PadLocColumn* column, PadLocRow* row);
// takes one position out: 0, or 15 when nothing is left (empty columns met
// on the way are freed)
int padloc_pop_any(PadLocGroup** groups, DbPoint* out);
void padloc_free(PadLocGroup** groups);
Box* padloc_pad_box(const PadLocHit* hit, Box* out);
// 1 when the segment meets the pad: its box for Rectangle and Square
// apertures, else the circle of half its X size
int padloc_segment_hits_pad(const PadLocHit* hit, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2);
// the current item's vertices, placed; the count (out has room for all)
int padloc_line_points(ItemWalk* walk, DbPoint* out);

// Calls visit(column, row, hit) for every indexed pad of the group inside
// the box; visit returns false to stop. A visited row may be deleted by
// the visitor only through the returned "next" protocol, so the walk takes
// the next row first.
template <class Visit>
inline bool padloc_walk_box(PadLocGroup* g, std::int64_t minx, std::int64_t miny, std::int64_t maxx,
                            std::int64_t maxy, Visit visit)
{
    auto clamp = [](std::int64_t v) {
        return std::int32_t(v < std::numeric_limits<std::int32_t>::min()   ? std::numeric_limits<std::int32_t>::min()
                              : v > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                             : v);
    };
    const std::int32_t x0 = clamp(minx), x1 = clamp(maxx), y0 = clamp(miny), y1 = clamp(maxy);
    PadLocColumn* c = padloc_column_first(&g->columns, x0);
    if (c && c->x > x1)
        return true;
    for (; c; c = padloc_column_next(c, x1)) {
        PadLocRow* r = padloc_row_first(c, y0);
        if (r && r->y > y1)
            continue;
        while (r) {
            PadLocRow* next = padloc_row_next(r, y1);
            if (!visit(c, r, PadLocHit{c->x, r->y, g}))
                return false;
            r = next;
        }
    }
    return true;
}
