// Polygon Items and outline operations: point classification, closing,
// orientation, the self-crossing test over vertex runs, spike and collinear
// clean-up, creation, point-in-Item, areas and outline distances.
#include <cmath>

#include "checks/checks.h"
#include "poly/fill_settings.h"
#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::ring;

struct PiClassifyCase {
    const char* what;
    std::int32_t x, y;
    int expected;
};

TEST(PolyItems, PointClassificationOnSquareAndDiamond)
{
    ListHead* square = ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    const PiClassifyCase square_cases[] = {
        {"centre", 500, 500, 1},   {"left edge", 0, 500, -1}, {"right edge", 1000, 500, -1},
        {"top edge", 500, 1000, -1}, {"outside", 1500, 500, 0}, {"corner", 0, 0, -1},
    };
    for (const PiClassifyCase& c : square_cases)
        EXPECT_EQ(poly_point_classify(c.x, c.y, square), c.expected) << c.what;
    ListHead* diamond = ring({{0, -10}, {-10, 0}, {0, 10}, {10, 0}});
    const PiClassifyCase diamond_cases[] = {
        {"ray through a vertex", 5, 0, 1}, {"left of it", -20, 0, 0}, {"on a vertex", 10, 0, -1}};
    for (const PiClassifyCase& c : diamond_cases)
        EXPECT_EQ(poly_point_classify(c.x, c.y, diamond), c.expected) << c.what;
    vtx_list_free(square, 1);
    vtx_list_free(diamond, 1);
}

struct PiRectCase {
    const char* what;
    std::int32_t x1, y1, x2, y2;
    int inside, edges_meet;
};

TEST(PolyItems, RectanglesAgainstAnOutlineWithANotch)
{
    // a 1000 square with a notch from the top down to y = 600 between x 400 and 600
    ListHead* notched = ring({{0, 0}, {0, 1000}, {400, 1000}, {400, 600}, {600, 600}, {600, 1000}, {1000, 1000},
                              {1000, 0}});
    const PiRectCase cases[] = {
        {"inside, clear of the notch", 100, 100, 300, 300, 1, 0},
        {"around the notch's bottom", 300, 500, 700, 700, 0, 1},
        {"corners inside, an edge across", 350, 100, 650, 650, 0, 1},
        {"in the notch", 450, 700, 550, 900, 0, 0},
        {"over the whole outline", -10, -10, 1010, 1010, 0, 1},
        {"touching the left edge", 0, 100, 200, 200, 0, 1},
        {"outside", 2000, 2000, 2100, 2100, 0, 0},
    };
    for (const PiRectCase& c : cases) {
        EXPECT_EQ(poly_rect_inside(c.x1, c.y1, c.x2, c.y2, notched), c.inside) << c.what;
        EXPECT_EQ(poly_edges_meet_rect(c.x1, c.y1, c.x2, c.y2, notched), c.edges_meet) << c.what;
    }
    vtx_list_free(notched, 1);
}

TEST(PolyItems, ClosingMovesANearLastVertexOrAppendsTheFirst)
{
    ListHead* near = ring({{1000, 1000}, {0, 1000}, {0, 0}, {1001, 999}}, false);
    EXPECT_EQ(poly_close_vertices(near), 1);
    EXPECT_EQ(vtx_count(near), 4);
    EXPECT_EQ(vtx_location(vtx_last(near)).x, 1000);
    EXPECT_EQ(vtx_location(vtx_last(near)).y, 1000);
    ListHead* far = ring({{1000, 1000}, {0, 1000}, {0, 0}, {1002, 1000}}, false);
    EXPECT_EQ(poly_close_vertices(far), 1);
    EXPECT_EQ(vtx_count(far), 5);
    EXPECT_EQ(vtx_location(vtx_last(far)).x, 1000);
    ListHead* two = ring({{0, 0}, {5, 5}}, false);
    EXPECT_EQ(poly_close_vertices(two), 0);
    vtx_list_free(near, 1);
    vtx_list_free(far, 1);
    vtx_list_free(two, 1);
}

TEST(PolyItems, SelfCrossingTest)
{
    struct Case {
        const char* what;
        ListHead* outline;
        int simple;
    };
    // a long zigzag whose last edge cuts back across its first run of vertices
    ListHead* zigzag = vtx_list_new();
    for (int i = 0; i < 120; ++i)
        vtx_append(zigzag, i * 1000, (i % 2) * 1000, 0);
    vtx_append(zigzag, 119000, 50000, 0);
    vtx_append(zigzag, 500, -5000, 0);
    vtx_append(zigzag, 0, 0, 0);
    ListHead* long_simple = vtx_list_new();
    for (int i = 0; i < 120; ++i)
        vtx_append(long_simple, i * 1000, (i % 2) * 1000, 0);
    vtx_append(long_simple, 119000, 50000, 0);
    vtx_append(long_simple, 0, 50000, 0);
    vtx_append(long_simple, 0, 0, 0);
    Case cases[] = {
        {"figure eight", ring({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}), 0},
        {"square", box_ring(0, 0, 1000, 1000), 1},
        {"two triangles sharing only a vertex", ring({{0, 0}, {500, 500}, {1000, 0}, {1000, 1000}, {500, 500}, {0, 1000}}),
         1},
        {"crossing across vertex runs", zigzag, 0},
        {"long simple outline", long_simple, 1},
        {"two vertices", ring({{0, 0}, {10, 10}}, false), 0},
    };
    for (Case& c : cases) {
        EXPECT_EQ(poly_is_simple(c.outline), c.simple) << c.what;
        vtx_list_free(c.outline, 1);
    }
    ListHead* eight = ring({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    DbPoint at{0, 0};
    ASSERT_EQ(poly_find_self_crossing(eight, &at), 1);
    EXPECT_EQ(at.x, 500);
    EXPECT_EQ(at.y, 500);
    vtx_list_free(eight, 1);
}

TEST(PolyItems, SpikesThenCollinearVerticesAreRemoved)
{
    ListHead* four = ring({{0, 0}, {0, 1000}, {1000, 0}});
    EXPECT_EQ(poly_remove_spikes(four), 0);
    EXPECT_EQ(vtx_count(four), 4);
    // a spike out of the top edge at (500, 1000) to (500, 3000) and back
    ListHead* spiked = ring({{0, 0}, {0, 1000}, {500, 1000}, {500, 3000}, {501, 1000}, {1000, 1000}, {1000, 0}});
    poly_cleanup(spiked);
    EXPECT_EQ(poly_test::coords(spiked), " 0 0 0 1000 1000 1000 1000 0 0 0");
    // a spike at the ring's start: the last and first vertex go, the ring is closed again
    ListHead* start_spike = ring({{500, 3000}, {501, 1000}, {1000, 1000}, {1000, 0}, {0, 0}, {0, 1000}, {500, 1000}});
    poly_remove_spikes(start_spike);
    EXPECT_EQ(poly_is_simple(start_spike), 1);
    EXPECT_EQ(vtx_location(vtx_first(start_spike)).x, vtx_location(vtx_last(start_spike)).x);
    EXPECT_NEAR(std::fabs(poly_signed_area(start_spike)), 1000.0 * 1000.0, 2000.0);
    ListHead* straight = ring({{0, 0}, {0, 500}, {0, 1000}, {1000, 1000}, {1000, 0}});
    EXPECT_EQ(poly_remove_collinear(straight), 1);
    EXPECT_EQ(vtx_count(straight), 5);
    vtx_list_free(four, 1);
    vtx_list_free(spiked, 1);
    vtx_list_free(start_spike, 1);
    vtx_list_free(straight, 1);
}

using PolyItemsAdd = poly_test::Fixture;

TEST_F(PolyItemsAdd, CreationOrientsRefusesAndJournals)
{
    // a 1 x 1 square has area 1.0: degenerate
    ListHead* unit = box_ring(0, 0, 1, 1);
    EXPECT_EQ(poly_orientation(unit), 0);
    vtx_list_free(unit, 1);
    ListHead* ccw = ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(poly_orientation(ccw), -1);
    ListHead* cw = ring({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    EXPECT_EQ(poly_orientation(cw), 1);
    vtx_list_free(ccw, 1);
    vtx_list_free(cw, 1);
    const DrawAttr a{lyr_find(state->current_list, 0), 7, 0x02, 55};
    EXPECT_EQ(poly_add_from_vertices(state, items, box_ring(0, 0, 1, 1), &a, 1, 0), nullptr);
    EXPECT_EQ(poly_add_checked(state, items, ring({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}), &a, 1, 0), 0);
    Item* p = poly_add_from_vertices(state, items, ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}), &a, 1, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(poly_orientation(itm_vertices(p)), 1) << "reversed to the wanted orientation";
    EXPECT_EQ(itm_aperture(p), -1);
    EXPECT_EQ(itm_width(p), 0);
    EXPECT_EQ(itm_flags(p), 0x03);
    EXPECT_EQ(itm_poly_sense(p), 1);
    EXPECT_EQ(itm_box(p).maxx, 1000);
    EXPECT_EQ(items->count, 1);
    undo_replay_back(state);
    EXPECT_EQ(items->count, 0) << "undo takes the new polygon back";
}

// A box made into a polygon with the current drawing layer and flags, its
// corners from the lower left clockwise; unjournalled appends refuse a
// figure-eight too.
TEST_F(PolyItemsAdd, BoxesAndUnjournalledAppends)
{
    LayerRec* layer = lyr_find(state->current_list, 0);
    state->attr->layer = layer;
    state->attr->flags = 0x02;
    const Box box{100, 900, 700, 300};
    ASSERT_EQ(poly_add_box(state, items, &box, 1), 1);
    Item* p = static_cast<Item*>(items->last);
    EXPECT_EQ(poly_test::coords(itm_vertices(p)), " 100 300 100 900 700 900 700 300 100 300");
    EXPECT_EQ(itm_layer(p), layer);
    EXPECT_EQ(itm_flags(p), 0x03);
    EXPECT_EQ(itm_aperture(p), -1);
    ASSERT_EQ(poly_add_box(state, items, &box, -1), 1);
    EXPECT_EQ(poly_orientation(itm_vertices(static_cast<Item*>(items->last))), -1);
    EXPECT_EQ(poly_add_box(state, items, nullptr, 1), 0);

    ListHead* loose = lst_new_counted();
    const DrawAttr a = attr();
    EXPECT_EQ(poly_append_checked(loose, ring({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}), &a, 1), nullptr);
    Item* q = poly_append_checked(loose, box_ring(0, 0, 1000, 1000), &a, -1);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(poly_orientation(itm_vertices(q)), -1);
    EXPECT_EQ(itm_index_node(q), nullptr) << "not indexed";
    EXPECT_EQ(loose->count, 1);
    undo_push_recording(0);
    itm_list_delete_all(state, loose, 0);
    undo_pop_recording();
    lst_free_head(loose);
}

// A polygon indexed into a net's list is indexed under that net, so that
// clearing the layer's index deletes it from the net's list and leaves the
// design's list alone; the design's own list and void lists have no owner.
TEST_F(PolyItemsAdd, IndexedPolygonsCarryTheirListsNet)
{
    NetRec* net = net_create(state, net_list(state), "GND");
    ASSERT_NE(net, nullptr);
    LayerRec* layer = lyr_find(state->current_list, 0);
    const DrawAttr a{layer, -1, 0, 0};
    ASSERT_EQ(poly_add_checked(state, net_items(net), box_ring(0, 0, 1000, 1000), &a, 1, 1), 1);
    Item* on_net = static_cast<Item*>(net_items(net)->last);
    EXPECT_EQ(itm_owner(on_net), net);
    Item* on_design = poly_add_from_vertices(state, dsn_item_list(state), box_ring(0, 0, 500, 500), &a, 1, 1);
    ASSERT_NE(on_design, nullptr);
    EXPECT_EQ(itm_owner(on_design), nullptr);
    EXPECT_EQ(poly_list_owner(state, items), nullptr);
    const int design_count = dsn_item_list(state)->count;
    itm_index_clear(state, lyr_item_index(layer));
    EXPECT_EQ(net_items(net)->count, 0) << "the net's polygon left its own list";
    EXPECT_EQ(dsn_item_list(state)->count, design_count - 1);
}

// Cleaning goes by fill class: a raster polygon loses its spike, its
// collinear vertex and a void cleaned down to one vertex; a solid-filled one
// cleans its strokes and drops a stroke cleaned down to one vertex; a D-code
// filled one is left alone. Closing mends open outlines and voids of a list.
TEST_F(PolyItemsAdd, CleaningByFillClassAndClosingOpenRings)
{
    const DrawAttr a = attr();
    auto spiked = [] {
        return ring({{0, 0}, {0, 500}, {0, 1000}, {500, 1000}, {500, 3000}, {501, 1000}, {1000, 1000}, {1000, 0}});
    };
    auto filled = [&](int type) {
        Item* p = poly_add_from_vertices(state, items, spiked(), &a, 1, 0);
        FillSettings s{};
        s.word[kFwType] = type;
        s.word[kFwMethod] = kFillVector;
        p->u.poly.subtype = 1;
        fill_settings_dup(&p->u.poly.fill_settings, &s);
        itm_add_line(state, p->u.poly.fill_lines, ring({{0, 10}, {50, 10}, {100, 10}}, false), &a, nullptr, 0);
        Item* dot = itm_add_line(state, p->u.poly.fill_lines, ring({{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}}, false), &a,
                                 nullptr, 0);
        for (VertexNode* v = vtx_first(itm_vertices(dot)); v; v = vtx_next(v))
            v->x = v->y = 7;
        return p;
    };
    const char* const cleaned = " 0 0 0 1000 1000 1000 1000 0 0 0";
    Item* raster = add_polygon(spiked());
    ASSERT_NE(raster, nullptr);
    ASSERT_NE(add_void(raster, box_ring(200, 200, 400, 400)), nullptr);
    // a void collapsed onto one point (as a conversion may leave it)
    Item* collapsed = add_void(raster, box_ring(600, 600, 700, 700));
    ASSERT_NE(collapsed, nullptr);
    for (VertexNode* v = vtx_first(itm_vertices(collapsed)); v; v = vtx_next(v))
        v->x = v->y = 650;
    Item* solid = filled(kFillSolid);
    Item* dcode = filled(kFillDcode);
    EXPECT_EQ(poly_clean_item_list(state, items, kItemPoly, 0), 3);
    EXPECT_EQ(poly_test::coords(itm_vertices(raster)), cleaned);
    EXPECT_EQ(itm_poly_voids(raster)->count, 1) << "the collapsed void is deleted";
    EXPECT_EQ(vtx_count(itm_vertices(solid)), 9) << "a filled polygon's outline is not cleaned";
    ASSERT_EQ(solid->u.poly.fill_lines->count, 1) << "the one-vertex stroke is deleted";
    EXPECT_EQ(poly_test::coords(itm_vertices(itm_first(solid->u.poly.fill_lines))), " 0 10 100 10");
    EXPECT_EQ(dcode->u.poly.fill_lines->count, 2) << "D-code fills are left alone";
    EXPECT_EQ(vtx_count(itm_vertices(itm_first(dcode->u.poly.fill_lines))), 3);

    ListHead* open = lst_new_counted();
    Item* p = itm_poly_append(open, ring({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, false), &a, 1, 0);
    itm_poly_append(itm_poly_void_list(p), ring({{200, 200}, {400, 200}, {400, 400}, {200, 401}}, false), &a, -1, 0);
    EXPECT_EQ(poly_close_item_outlines(open), 1);
    EXPECT_EQ(poly_test::coords(itm_vertices(p)), " 0 0 0 1000 1000 1000 1000 0 0 0");
    EXPECT_EQ(poly_test::coords(itm_vertices(itm_first(itm_poly_voids(p)))), " 200 200 400 200 400 400 200 401 200 200");
    undo_push_recording(0);
    itm_list_delete_all(state, open, 0);
    undo_pop_recording();
    lst_free_head(open);
}

TEST_F(PolyItemsAdd, PointInItemAndAreaWithAVoid)
{
    Item* p = add_polygon(box_ring(0, 0, 10000, 10000));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(add_void(p, box_ring(2000, 2000, 4000, 5000)), nullptr);
    EXPECT_EQ(poly_point_in_item(3000, 3000, p), 0) << "inside the void";
    EXPECT_EQ(poly_point_in_item(2000, 3000, p), 1) << "on the void's edge";
    EXPECT_EQ(poly_point_in_item(0, 3000, p), 0) << "on the outline";
    EXPECT_EQ(poly_point_in_item(8000, 8000, p), 1);
    EXPECT_EQ(poly_point_in_item(12000, 8000, p), 0);
    EXPECT_NEAR(poly_item_area(p), 100.0 - 6.0, 1e-9);
    EXPECT_EQ(poly_item_area(nullptr), 0.0);
}

TEST(PolyItems, AreasAgainstShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const std::vector<std::vector<DbPoint>> rings = {
        {{0, 0}, {0, 254000}, {381000, 254000}, {381000, 0}},
        {{-5000, 3}, {120000, 77777}, {33000, 300000}, {-91000, 150000}},
        {{0, 0}, {100000, 0}, {100000, 100000}, {50000, 20000}, {0, 100000}},
    };
    std::string input;
    std::vector<double> ours;
    for (const auto& r : rings) {
        ListHead* list = poly_test::ring_of(r);
        ours.push_back(std::fabs(poly_outline_area(list)));
        input += poly_test::coords(list) + "\n";
        vtx_list_free(list, 1);
    }
    const std::vector<double> ref = poly_test::oracle(R"PY(
import sys
from shapely.geometry import Polygon
for line in open(sys.argv[1]):
    v = [float(s) for s in line.split()]
    print(Polygon(list(zip(v[0::2], v[1::2]))).area / 1e6)
)PY",
                                                      input);
    ASSERT_EQ(ref.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], ref[i] * 0.001) << i;
}

TEST(PolyItems, OutlineDistanceOfTwoSquares)
{
    ListHead* a = box_ring(0, 0, 1000, 1000);
    ListHead* b = box_ring(4000, 200, 5000, 800);
    DbPoint pa{}, pb{};
    VertexNode* va = nullptr;
    VertexNode* vb = nullptr;
    EXPECT_EQ(poly_outline_distance(nullptr, a, b, &pa, &pb, &va, &vb), 3000);
    EXPECT_EQ(pa.x, 1000);
    EXPECT_EQ(pb.x, 4000);
    ASSERT_NE(va, nullptr);
    EXPECT_EQ(vtx_location(va).x, 1000);
    ListHead* empty = vtx_list_new();
    EXPECT_EQ(poly_outline_distance(nullptr, a, empty, nullptr, nullptr, nullptr, nullptr), 715000000);
    vtx_list_free(a, 1);
    vtx_list_free(b, 1);
    vtx_list_free(empty, 1);
}

}  // namespace

namespace {

TEST(PolyItems, SelfCrossingsAndSharedStretchesGetCrossingVertices)
{
    ListHead* eight = ring({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    EXPECT_EQ(poly_split_self_crossings(eight), 1);
    EXPECT_EQ(poly_test::coords(eight), " 0 0 500 500 1000 1000 1000 0 500 500 0 1000 0 0");
    int marked = 0;
    for (VertexNode* v = vtx_first(eight); v; v = vtx_next(v))
        marked += (vtx_type(v) & 0x04) ? 1 : 0;
    EXPECT_EQ(marked, 2);
    // the bottom edge runs back along itself between x 400 and 600
    ListHead* along =
        ring({{0, 0}, {1000, 0}, {1000, 500}, {600, 500}, {600, 0}, {400, 0}, {400, -300}, {0, -300}});
    poly_split_self_crossings(along);
    EXPECT_EQ(poly_test::coords(along),
              " 0 0 400 0 600 0 1000 0 1000 500 600 500 600 0 400 0 400 -300 0 -300 0 0");
    ListHead* square = box_ring(0, 0, 1000, 1000);
    poly_split_self_crossings(square);
    EXPECT_EQ(vtx_count(square), 5);
    vtx_list_free(eight, 1);
    vtx_list_free(along, 1);
    vtx_list_free(square, 1);
}

}  // namespace
