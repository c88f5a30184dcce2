// Helpers shared by the polygon tests: vertex rings from point lists, a
// journalled-items fixture with round D-codes in the aperture table, rings
// written for the shapely oracle and the oracle's answers read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

#include "aperture_shape_util.h"
#include "test_tools.h"
#include "tools_journal_fixture.h"

namespace poly_test {

constexpr std::int32_t kMil = 12700;

// a vertex list of the points, closed by repeating the first when asked
inline ListHead* ring(std::initializer_list<DbPoint> points, bool close = true)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : points)
        vtx_append(list, p.x, p.y, 0);
    if (close && points.size() > 0)
        vtx_append(list, points.begin()->x, points.begin()->y, 0);
    return list;
}

inline ListHead* ring_of(const std::vector<DbPoint>& points)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : points)
        vtx_append(list, p.x, p.y, 0);
    if (!points.empty())
        vtx_append(list, points.front().x, points.front().y, 0);
    return list;
}

inline ListHead* box_ring(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    return ring({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

inline std::vector<DbPoint> points(ListHead* list)
{
    std::vector<DbPoint> p;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        p.push_back(vtx_location(v));
    return p;
}

// "x y x y ..." of a vertex list
inline std::string coords(ListHead* list)
{
    std::ostringstream out;
    for (const DbPoint& p : points(list))
        out << ' ' << p.x << ' ' << p.y;
    return out.str();
}

// A started design with journalling and round D-codes D10 (10 mil), D11
// (20 mil), D12 (5 mil) and a square D13 (10 mil) in its table.
class Fixture : public tools_test::JournalledItems {
protected:
    void SetUp() override
    {
        tools_test::JournalledItems::SetUp();
        poly_fill_state_reset();
        set_aperture(10, 1, 10 * kMil);
        set_aperture(11, 1, 20 * kMil);
        set_aperture(12, 1, 5 * kMil);
        set_aperture(13, 2, 10 * kMil);
    }
    void TearDown() override
    {
        poly_fill_state_reset();
        tools_test::JournalledItems::TearDown();
    }
    void set_aperture(int dcode, int type, std::int32_t size)
    {
        ASSERT_GE(apt_table_set_from_params(state->apertures, apt_index_of_dcode(dcode), type, size, size, 0.0,
                                            nullptr, nullptr),
                  0);
    }
    DrawAttr attr() const { return DrawAttr{lyr_find(state->current_list, 0), -1, 0, 0}; }
    Item* add_polygon(ListHead* outline)
    {
        const DrawAttr a = attr();
        return poly_add_from_vertices(state, items, outline, &a, 1, 0);
    }
    Item* add_void(Item* polygon, ListHead* outline)
    {
        const DrawAttr a = attr();
        return poly_add_from_vertices(state, itm_poly_void_list(polygon), outline, &a, -1, 0);
    }
};

// the area of an engine geometry in square units: cut into sectors within
// the deviation and converted back to polygon Items (outline less voids)
inline double engine_area(AppState* app, PEGeom* geom, double deviation)
{
    ListHead* items = lst_new_counted();
    undo_push_recording(0);
    PEGeom* flat = pe_sectorize(geom, deviation);
    pe_geom_to_items(flat, nullptr, 0, items);
    pe_delete_geom(flat);
    double area = 0;
    for (Item* p = itm_first(items); p; p = itm_next(p))
        area += poly_item_area(p) * 1e6;
    itm_list_delete_all(app, items, 0);
    undo_pop_recording();
    lst_free_head(items);
    return area;
}

// Runs the oracle script on the input text; the numbers it prints.
inline std::vector<double> oracle(const std::string& script, const std::string& input)
{
    apt_test::Dir dir;
    const std::string py = dir.file("oracle.py"), in = dir.file("in.txt"), out = dir.file("out.txt");
    std::ofstream(py) << script;
    std::ofstream(in) << input;
    const std::string cmd = std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + in + "' > '" + out + "'";
    std::vector<double> values;
    if (std::system(cmd.c_str()) != 0)
        return values;
    std::ifstream read(out);
    for (double v; read >> v;)
        values.push_back(v);
    return values;
}

}  // namespace poly_test
