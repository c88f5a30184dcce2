// Shared parts of the pick handlers (model/pick_*.cpp): the pick cursor kept
// in the selection filter's first six words, the editor contexts, the area
// decisions and every row's handlers. Private to model/ and its tests.
#pragma once

#include <cstdint>

#include "edit/edit.h"
#include "model/records.h"

// Words of the pick cursor.
constexpr int kPickCurLayer = 0;    // layer, or the list of the current object
constexpr int kPickCurOwner = 1;    // component, net, fixture, path, list head
constexpr int kPickCurRecord = 2;   // via, pin, item, vertex owner
constexpr int kPickCurElement = 3;  // pad, void, next vertex
constexpr int kPickCurVertex = 4;   // vertex of a vertex or segment pick

// Which data the current editor picks from.
enum class PickContext { None, Board, Panel, Part, Cap, Symbol };
PickContext pick_context(AppState* app);

// The cursor belongs to another row: the handler answers 0 at once.
bool pick_cursor_foreign(SelectionFilter* filter, int kind);
// true when resuming this row; otherwise the cursor has been reset
bool pick_cursor_begin(SelectionFilter* filter, int kind);
void pick_cursor_reset(SelectionFilter* filter);
template <class T>
T* pick_cursor_get(SelectionFilter* filter, int word)
{
    return reinterpret_cast<T*>(filter->cursor[word]);
}
void pick_cursor_set(SelectionFilter* filter, int word, const void* value);

// the filter selects the D-code of an aperture-table index
bool pick_dcode_ok(AppState* app, SelectionFilter* filter, int aperture);
// the area table: mode 0 inside, 1 outside; crossing non-zero also takes
// objects across the edge; partial: the object meets the area
bool pick_area_decide(int mode, int crossing, bool partial);
// objects tested as boxes
bool pick_box_decide(const Box* object, const Box* area, int crossing, int mode);
// point objects
bool pick_point_decide(std::int32_t x, std::int32_t y, const Box* area, int mode);
// A flash under a single pick: the pick box holds its location or meets the
// extent box of its aperture (an aperture-table index, -1 none) there, so a
// click anywhere on a large pad finds it. turned: the degrees the flash's
// owner is turned by; off the quarter turns the larger half-extent is taken
// both ways.
bool pick_flash_hit(AppState* app, int aperture, std::int32_t x, std::int32_t y, double turned, const Box* box);

// Appends a reference made by make() and counts it; with no list only counts.
template <class Make>
int pick_put(ListHead* list, Make make)
{
    if (!list)
        return 1;
    ItemRef* ref = make();
    return ref && ref_list_append(list, ref) ? 1 : 0;
}

// The drawn-item hit test; fills the picked-segment slot of the session.
bool pick_item_hit(AppState* app, Item* item, const Box* area, int crossing, int mode);

// Vertex, segment and item work on one item list (the rows walk the lists
// of the context). kind: the pick kind of the row.
int pick_collect_vertices_in(AppState* app, SelectionFilter* filter, ListHead* items, const Box* area, int kind,
                             ListHead* out);
int pick_collect_segments_in(AppState* app, SelectionFilter* filter, ListHead* items, const Box* area,
                             int crossing, ListHead* out);

// Row handlers, in table order.
#define KORVEL_PICK_ROW(name)                                                                                  \
    ItemRef* pick_find_##name(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,       \
                              std::int32_t miny, SelectionFilter* filter);                                  \
    int pick_collect_##name(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,          \
                            std::int32_t miny, int crossing, int mode, SelectionFilter* filter, ListHead* list)
KORVEL_PICK_ROW(align_pins_2);
KORVEL_PICK_ROW(align_pins_3);
KORVEL_PICK_ROW(align_pins_1);
KORVEL_PICK_ROW(align_pins_4);
KORVEL_PICK_ROW(fixture_points_1);
KORVEL_PICK_ROW(fixture_points_2);
KORVEL_PICK_ROW(test_points);
KORVEL_PICK_ROW(probe_pins);
KORVEL_PICK_ROW(tooling_pins);
KORVEL_PICK_ROW(pads);
KORVEL_PICK_ROW(net_pads);
KORVEL_PICK_ROW(comp_pads);
KORVEL_PICK_ROW(loose_vias);
KORVEL_PICK_ROW(net_vias);
KORVEL_PICK_ROW(comp_pins);
KORVEL_PICK_ROW(fp_pins);
KORVEL_PICK_ROW(line_vertices);
KORVEL_PICK_ROW(void_vertices);
KORVEL_PICK_ROW(poly_vertices);
KORVEL_PICK_ROW(line_segments);
KORVEL_PICK_ROW(void_segments);
KORVEL_PICK_ROW(poly_segments);
KORVEL_PICK_ROW(items);
KORVEL_PICK_ROW(net_items);
KORVEL_PICK_ROW(comp_graphics);
KORVEL_PICK_ROW(nets);
KORVEL_PICK_ROW(comp_refdes);
KORVEL_PICK_ROW(comp_devices);
KORVEL_PICK_ROW(components);
KORVEL_PICK_ROW(nc_locations);
KORVEL_PICK_ROW(nc_paths);
KORVEL_PICK_ROW(step_images);
KORVEL_PICK_ROW(symbols);
KORVEL_PICK_ROW(drill_sequences);
KORVEL_PICK_ROW(drill_hits);
#undef KORVEL_PICK_ROW
// the collector of the rows that have none
int pick_collect_none(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                      int crossing, int mode, SelectionFilter* filter, ListHead* list);
