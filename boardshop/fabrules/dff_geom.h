// Database geometry behind the fabrication-rule interface's RuleGeom: a
// RuleGeom pointer is the address of a temporary database geometry (or of
// the first of a list of them).
#pragma once

#include <cstdint>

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
