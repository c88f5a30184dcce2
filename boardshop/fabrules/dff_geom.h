// Database geometry behind the fabrication-rule interface's RuleGeom: a
// RuleGeom pointer is the address of a temporary database geometry (or of
// the first of a list of them).
#pragma once

#include <cstdint>
#include <vector>

#include "sysgeom.h"

class DBD_GeomHdr;
struct ListHead;
struct RuleGeom;

DBD_GeomHdr* rul_hdr(RuleGeom* geom);
RuleGeom* rul_tag(DBD_GeomHdr* geom);

// A closed five-point rectangle from (x1, y2) round to (x1, y2),
// anticlockwise when (x1, y1) is the upper left corner, the other way round
// with flip.
RuleGeom* rul_rect_temp(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t width,
                        int filled, int flip);
// (0, 0), (0, -r * factor), an arc of radius r about the origin to
// (r * factor, 0), (0, 0).
RuleGeom* rul_quarter_sector_temp(std::int32_t r, int filled, double factor);
// The geometry of a list's node by position; null past the end.
RuleGeom* rul_list_geom(const ListHead* list, int index);
// Replaces the geometry of a list's node (null allowed: the node then
// holds nothing).
void rul_list_set_geom(ListHead* list, int index, RuleGeom* geom);

// Board objects as rule database geometry.
struct AppState;
struct Item;
struct Aperture;
struct NcPath;
// An item as temporary geometry drawn with the width: a line with round
// caps (flag 0x80) one path, without them one rectangle per segment; a
// rectangle of the box; a circle filled (flag 0x01) as a disc of radius +
// width / 2, else a ring of the width while narrower than the diameter; an
// arc path; a plain polygon or plane area its outline with its voids; null
// for texts, pattern-filled polygons and without a rule database.
RuleGeom* dff_item_geom(AppState* app, Item* item, std::int32_t width, int flags);
// The converters store what they make as copper (copper 1) or mask
// records of the database layer: 1 when anything was stored.
// An item by its kind; with polarity a negative polygon turns round.
int dff_convert_item(AppState* app, Item* item, long layer, int copper, int polarity);
// The aperture's geometry list moved to the flash position.
int dff_convert_flash(AppState* app, Aperture* aperture, std::int32_t x, std::int32_t y, long layer, int copper);
// A disc of the tool's diameter at the location.
int dff_convert_nc_loc(std::int32_t x, std::int32_t y, std::int32_t tool_size, long layer, int copper);
// An NC path: discs at drilled locations, swept runs for milled slots,
// circles and the cuts of a mill path.
int dff_convert_nc_path(AppState* app, NcPath* path, std::int32_t tool_size, long layer, int copper);

// A program box {min x, max y, max x, min y} as the check section's box
// {left, lower, right, upper} and back; degrees in the section's angle
// units (x 1,800,000, toward zero).
struct Box;
SYS_Box dff_box_to_section(const Box* box);
Box dff_box_from_section(const SYS_Box& box);
long dff_angle_units(double degrees);

// Reading geometry back. The arc deviation of the settings ("Arc_Deviation"
// of "Preferences", inches) in database units: 6,350 for a value that is
// not a positive number. The angle step (degrees) that keeps chords of an
// arc of the radius within the deviation; always positive.
double dff_arc_deviation();
double dff_arc_step(double radius, double deviation);
// A geometry list as new items on the layer (D-code -1, flags 0x81, width
// 0): circles as circle items, outlines as polygons of the subtype (0
// plain, 2 plane area) with arcs as chords (mode 0) or enclosing tangent
// polylines (mode 1), each void in the first polygon holding its first
// point; under a meter with a title. Null when nothing was made.
struct LayerRec;
ListHead* dff_geom_to_items(AppState* app, DBD_GeomHdr* list, LayerRec* layer, int mode, int subtype,
                            const char* title);

// The referenced objects into their layers' database layers as copper (the
// selection conversion); the layers met are added to the list once each. 1
// when the meter was cancelled, else 0.
struct ItemRef;
int dff_load_refs_on(AppState* app, ItemRef* first, const char* title, std::vector<LayerRec*>* layers);
// The composite's key in the check section's composite table.
struct Composite;
long dff_composite_key(AppState* app, Composite* composite);
