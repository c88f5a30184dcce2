// What the Add command families share inside the editing subsystem: the
// course of an event, the layer checks, the work vertex list of the command
// in progress, and making, drawing and ending.
#pragma once

#include <cstdint>

#include "frame/cmd.h"
#include "frame/frame.h"

struct Item;
struct LayerRec;
struct ListHead;

// The attributes a family started with or makes its items with: the
// drawing attributes (the Cap form in the Cap editor) and the Symbol
// editor's layer-type form.
struct AddAttrs {
    DrawAttr attr;
    DrawAttrEx ex;
};

// The current attributes in both forms (add_attr_copy for the first).
AddAttrs add_attrs_current(AppState* app);
// 1 when either form differs
int add_attrs_differ(const AddAttrs* a, const AddAttrs* b);

// The start layer check: message 642/1 when the current layer takes no
// drawn data (the command goes on).
void add_start_layer_check(AppState* app);
// The point layer checks: 0 (after message 642/3 or 642/2) when the point
// is to be ignored.
int add_point_allowed(AppState* app);

// Rubber-band kinds the Add commands ask for.
constexpr int kFeedbackLine = 1, kFeedbackRect = 2, kFeedbackCircle = 3, kFeedbackCircle1 = 4, kFeedbackCircle2 = 5;
constexpr int kFeedbackArcStart = 6, kFeedbackArc1 = 7, kFeedbackArc2 = 8, kFeedbackTangent = 9;
constexpr int kFeedbackOutline = 11, kFeedbackArcCentre = 32;

// Rubber band of a kind anchored at the first point (and the second).
void add_feedback(AppState* app, int kind, std::int32_t x1, std::int32_t y1, std::int32_t x2 = 0,
                  std::int32_t y2 = 0);
void add_feedback_none(AppState* app);
// A first point taken: the command's first point, the rubber band of the
// kind from it, and the sub-state that follows.
void add_first_point(AppState* app, std::int32_t x, std::int32_t y, int kind, int next_sub_state);
// 1 while a macro file plays
int add_macro_playing(AppState* app);

// The work vertex list: the polyline or outline in progress, kept as the
// session's pending item so that repaints draw it. Null when none.
ListHead* add_work(AppState* app);
// a new work list holding the point (any previous one freed)
ListHead* add_work_begin(AppState* app, std::int32_t x, std::int32_t y);
// the list (the command's now) made the work list; 0 when none could be
// (the list freed)
int add_work_set(AppState* app, ListHead* list);
// The list handed over (the caller owns it now) and forgotten; null when none.
ListHead* add_work_take(AppState* app);
// frees and forgets the work list
void add_work_drop(AppState* app);
// one segment drawn in a mode (0 normal, 6 erased) with the attributes
void add_draw_segment(AppState* app, const DrawAttr* attr, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2, int mode);
// A point of an outline drawn point by point: the first starts the rubber
// band (sub-state 1); a later one joins the work list (a collinear run
// merged), its segment drawn with the current attributes, the outline band
// from the first point. 1 when the point was the first.
int add_outline_point(AppState* app, std::int32_t x, std::int32_t y);
// The rubber band of an outline in progress set again (a resumed command):
// the outline band with two or more points, else the line band from the
// first point in sub-state 1.
void add_outline_band_again(AppState* app);
// Takes back the last point of a polyline command (event 7): the first
// point becomes the vertex before it, with rubber band 1 from it (with
// `outline`, 11 while the list holds two or more vertices). With no list in
// sub-state 1 the command returns to sub-state 0.
void add_take_back_point(AppState* app, const DrawAttr* attr, int outline);

// The item list of the current editor and whether new items are indexed.
ListHead* add_items(AppState* app, int* index);
// Line, circle and arc items with the attributes (layer-type form in the
// Symbol editor), appended to the editor's list and journalled; the line
// takes the vertex list. Null when nothing was made.
Item* add_make_line(AppState* app, ListHead* vertices, const AddAttrs* a);
Item* add_make_circle(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r, const AddAttrs* a);
Item* add_make_arc(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx,
                   std::int32_t sy, std::int32_t ex, std::int32_t ey, const AddAttrs* a);
// A new item: the editor's modified flag set and, with screen drawing on,
// the item drawn (in the background mode on a clear layer of the composite
// shown).
void add_item_made(AppState* app, Item* item);
// the mode new data on the layer is drawn in: the background mode on a clear
// layer of the composite shown, else the normal one
int add_draw_mode_for_layer(AppState* app, LayerRec* layer);
// The end of a command: rubber band none, aperture cursor off, finished,
// the editor's normal toolbar.
void add_end_command(AppState* app);

// The course every event of an Add command takes: the rubber band erased,
// the event handled, the rubber band drawn again and, unless the command is
// finished or suspended, the prompt of the sub-state shown.
template <class Handle, class Prompt>
int add_event(AppState* app, int event, Handle handle, Prompt show_prompt)
{
    ui_feedback_erase(app);
    handle();
    ui_feedback_redraw(app);
    if (!app->command->done && event != kEventSuspend)
        show_prompt(app->command->sub_state);
    return 1;
}
