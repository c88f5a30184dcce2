// Referenced objects into engine geometry: a reference list's union against
// shapely, the status of each kind of reference, the direction classes of
// two-vertex lines, and NC data (routes stroked by their tool, hits flashed,
// location lists as lines, NC references) against shapely's construction.
#include <cmath>

#include "edit/edit.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly_test_util.h"

namespace {

using poly_test::kMil;
using poly_test::ring;

double pfrt_area(AppState* app, PEGeom* geom) { return poly_test::engine_area(app, geom, 20.0); }

// Each line of expressions is evaluated as one Python expression and gives one area, in line
// order, so callers must collect their own areas in the same order. M has to equal kMil, because
// the expressions scale by M what the C++ side scales by kMil. The arc helper returns n + 1
// points, both ends included, so it can be joined to other coordinate lists.
std::vector<double> pfrt_shapely(const std::string& expressions)
{
    return poly_test::oracle(R"PY(
import sys, math
from shapely.geometry import Point, LineString, box
from shapely.ops import unary_union
M = 12700
def arc(cx, cy, r, a0, a1, n=720):
    return [(cx + r*math.cos(a0 + (a1-a0)*i/n), cy + r*math.sin(a0 + (a1-a0)*i/n)) for i in range(n+1)]
for line in open(sys.argv[1]):
    print(eval(line).area)
)PY",
                             expressions);
}

// A design with D10 to D13 (poly_test::Fixture), a rectangle D14, a padstack
// flashing D10 on layer 0 and tool 1 of 16 mil (a size no D-code has) in
// layer 0's table.
class PolyPeFromRefs : public poly_test::Fixture {
protected:
    // The base fixture runs first because everything below uses its state, its item list and its
    // aperture table. The padstack and its only entry are members, not heap objects, so TearDown
    // has nothing to free for them.
    void SetUp() override
    {
        poly_test::Fixture::SetUp();
        layer = lyr_find(state->current_list, 0);
        ASSERT_GE(apt_table_set_from_params(state->apertures, apt_index_of_dcode(14), 3, 30 * kMil, 10 * kMil, 0.0,
                                            nullptr, nullptr),
                  0);
        entry = PadstackLayerEntry{nullptr, layer, apt_index_of_dcode(10)};
        padstack.layers_first = padstack.layers_last = &entry;
        refs = lst_new_counted();
        pads = lst_new_counted();
        paths = lyr_nc_paths(layer);
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        // The table is created through the local list and then unlinked, so that from here on the
        // layer refers to it and the fixture alone frees it.
        nc_list_unlink(&tables, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 16 * kMil);
        lyr_put_tool_table(layer, table);
        undo_push_recording(0);
    }
    // The references go before the pads, paths and items they point to. The layer lets go of the
    // tool table before the table is freed, and the undo recording pushed at the end of SetUp is
    // popped before the base fixture takes the design down.
    void TearDown() override
    {
        ref_release_list(refs);
        lst_free_head(refs);
        pad_list_free_plain(pads);
        nc_path_list_release(state, layer, paths);
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_free(&table);
        undo_pop_recording();
        poly_test::Fixture::TearDown();
    }
    // Points are in engine units. Callers give either a width with dcode -1 or a D-code with width
    // -1. The D-code is turned into a table index here, and a negative one stays -1 instead of
    // being looked up.
    Item* line(std::initializer_list<DbPoint> points, int dcode, std::int32_t width, int flags = 0x80)
    {
        const DrawAttr a{layer, dcode < 0 ? -1 : apt_index_of_dcode(dcode), std::uint8_t(flags), width};
        return itm_add_line(state, items, ring(points, false), &a, nullptr, 0);
    }
    ItemRef* ref_to(Item* item) { return ref_make_item_to(refs, items, item); }

    LayerRec* layer = nullptr;
    PadstackLayerEntry entry{};
    Padstack padstack{};
    ListHead* refs = nullptr;
    ListHead* pads = nullptr;
    ListHead* paths = nullptr;
    NcToolTable* table = nullptr;
    ListHead tables{nullptr, nullptr, 0};
};

TEST_F(PolyPeFromRefs, ReferenceListUnionAgainstShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // two overlapping horizontal traces, a vertical and a diagonal one
    ref_to(line({{0, 0}, {1000 * kMil, 0}}, -1, 20 * kMil));
    // The stretch from 500 to 1000 mil is covered twice but must count once, so the oracle has a
    // single line from 0 to 1500 mil.
    ref_to(line({{500 * kMil, 0}, {1500 * kMil, 0}}, -1, 20 * kMil));
    ref_to(line({{0, 0}, {0, 800 * kMil}}, -1, 20 * kMil));
    // This trace starts where the vertical one ends. Two round ends of equal width at (0, 800) mil
    // cover the same area as a round join, which is why the oracle can buffer both as one
    // three-point line.
    ref_to(line({{0, 800 * kMil}, {400 * kMil, 1200 * kMil}}, -1, 20 * kMil));
    // a pad of D11, vias on the layer and without one, a marker
    PadNode* pad = pad_new_unjournalled(pads, 2000 * kMil, 0, layer, apt_index_of_dcode(11));
    ref_make_pad_to(refs, pad);
    Via via{};
    via.x = 2000 * kMil;
    via.y = 500 * kMil;
    via.padstack = &padstack;
    // The via takes its shape from the padstack's entry for this layer, D10, and so adds a disc of
    // 5 mil radius at (2000, 500) mil. The same via without a layer, on the next line, adds
    // nothing.
    ref_make_via_on_layer_to(refs, nullptr, &via, layer);
    ref_make_via_to(refs, nullptr, &via);
    ref_make_marker_to(refs);
    // the last two segments of a round-ended trace, a D11 flash at a vertex
    Item* bent = line({{3000 * kMil, 0}, {3000 * kMil, 600 * kMil}, {3600 * kMil, 600 * kMil}, {3600 * kMil, 0}}, -1,
                      10 * kMil);
    // Starting at the second vertex leaves out the run from (3000, 0) to (3000, 600) mil. The
    // oracle's line therefore begins at (3000, 600).
    VertexNode* second = vtx_next(vtx_first(bent->u.line.vertices));
    ref_make_segment_to(refs, items, bent, second, vtx_last(bent->u.line.vertices));
    Item* drawn = line({{5000 * kMil, 0}, {5000 * kMil, 100 * kMil}}, 11, -1);
    line({{9000 * kMil, 0}, {9100 * kMil, 0}}, -1, 20 * kMil);  // not referenced: not in the union
    // Only the flash at the first vertex counts, not the 100 mil trace it belongs to: the oracle
    // has a lone disc of 10 mil radius at (5000, 0) mil.
    ref_make_vertex_to(refs, items, drawn, vtx_first(drawn->u.line.vertices));

    int status = -1;
    PEGeom* g = pe_from_ref_list(state, refs, &status);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(status, 1) << "the via without a layer and the marker are passed over";
    const double ours = pfrt_area(state, g);
    pe_delete_geom(g);
    // With resolution=256 a quarter circle has 256 segments, so shapely's discs fall short of the
    // true area by only about 6 parts in a million. The 0.1 percent tolerance below is thus almost
    // wholly left to the engine's own arcs.
    const std::vector<double> ref = pfrt_shapely(
        "unary_union([LineString([(0,0),(1500*M,0)]).buffer(10*M, resolution=256),"
        " LineString([(0,0),(0,800*M),(400*M,1200*M)]).buffer(10*M, resolution=256),"
        " Point(2000*M,0).buffer(10*M, resolution=256), Point(2000*M,500*M).buffer(5*M, resolution=256),"
        " LineString([(3000*M,600*M),(3600*M,600*M),(3600*M,0)]).buffer(5*M, resolution=256),"
        " Point(5000*M,0).buffer(10*M, resolution=256)])\n");
    ASSERT_EQ(ref.size(), 1u);
    EXPECT_NEAR(ours, ref[0], ref[0] * 0.001);
}

// Status 0 comes with geometry, 1 means that the reference has nothing to add and is passed over,
// and 2 is a failure. Two kinds leave the caller's status untouched. The cases also show that 1
// and 2 both return no geometry, so a caller needs the status to tell them apart.
TEST_F(PolyPeFromRefs, StatusOfEachKind)
{
    Item* own = line({{0, 0}, {100 * kMil, 0}, {100 * kMil, 100 * kMil}}, -1, 10 * kMil);
    Item* rect_drawn = line({{0, 0}, {100 * kMil, 0}}, 14, -1);
    Item* square_drawn = line({{0, 0}, {100 * kMil, 0}}, 13, -1);
    Via via{};
    via.padstack = &padstack;
    CompPin pin{};
    pin.x = 50 * kMil;
    pin.smt_dcode = apt_index_of_dcode(10);
    CompPin bare{};
    bare.smt_dcode = -1;
    VertexNode* v0 = vtx_first(own->u.line.vertices);
    VertexNode* v2 = vtx_last(own->u.line.vertices);
    struct Case {
        const char* what;
        ItemRef* ref;
        int status;  // -1: left as it was (7)
        bool made;
    };
    // These references are made outside any list, and the loop below hands each one to refs. In
    // the segment cases a null end vertex means up to the last vertex. The segment from v2 to v0
    // fails because the walk goes forward from the last vertex and cannot meet the first.
    const Case cases[] = {
        {"an item", ref_make_item(items, own), 0, true},
        {"a footprint pin by its own D-code", ref_make_footprint_pin(nullptr, &pin), 0, true},
        {"a pin without a D-code", ref_make_footprint_pin(nullptr, &bare), 1, false},
        {"a via on a layer", ref_make_via_on_layer(nullptr, &via, layer), 0, true},
        {"a via without a layer", ref_make_via(nullptr, &via), 1, false},
        {"a vertex of an item without a D-code", ref_make_vertex(items, own, v0), 1, false},
        {"a segment with its own width", ref_make_segment(items, own, v0, v2), 0, true},
        {"a segment to the last vertex", ref_make_segment(items, own, v0, nullptr), 0, true},
        {"a segment drawn with a square D-code",
         ref_make_segment(items, square_drawn, vtx_first(square_drawn->u.line.vertices), nullptr), 0, true},
        {"a segment drawn with a rectangle D-code",
         ref_make_segment(items, rect_drawn, vtx_first(rect_drawn->u.line.vertices), nullptr), 2, false},
        {"a segment whose end is never met", ref_make_segment(items, own, v2, v0), 2, false},
        {"a marker", ref_make_marker(), 1, false},
        {"a fixture object", ref_make_fixture_obj2(nullptr, nullptr), -1, false},
        {"a symbol", ref_make_symbol(nullptr, nullptr), -1, false},
    };
    for (const Case& c : cases) {
        // 7 is a value that no case expects as a result, so finding it afterwards proves that the
        // call did not write the status.
        int status = 7;
        PEGeom* g = pe_from_ref(state, c.ref, &status);
        EXPECT_EQ(status, c.status < 0 ? 7 : c.status) << c.what;
        EXPECT_EQ(g != nullptr, c.made) << c.what;
        pe_delete_geom(g);
        // Appending gives the reference to refs, which frees it in TearDown and also builds the
        // mixed list for the last check.
        ref_list_append(refs, c.ref);
    }
    // one failed reference fails the list
    int status = 0;
    // The list holds references with status 0, 1 and 2 together. The failure wins over the skipped
    // ones, and the geometry already made for the good ones is not returned.
    EXPECT_EQ(pe_from_ref_list(state, refs, &status), nullptr);
    EXPECT_EQ(status, 2);
}

TEST_F(PolyPeFromRefs, PlacedPinsAndWholeVoids)
{
    // a placed pin on a layer is flashed where the component puts it; a
    // footprint pin where it stands
    Component part{};
    part.x = 1000 * kMil;
    part.y = 2000 * kMil;
    part.rotation = 90.0;
    CompPin pin{};
    pin.x = 100 * kMil;
    pin.kind = 1;
    pin.smt_dcode = apt_index_of_dcode(10);
    struct Case {
        ItemRef* ref;
        DbPoint centre;
    };
    // The component turns the pin's offset (100, 0) mil by 90 degrees to (0, 100) and adds its own
    // position (1000, 2000), which gives (1000, 2100). The footprint pin has no component, so it
    // stays at (100, 0).
    const Case cases[] = {
        {ref_make_comp_pin(&part, &pin), {1000 * kMil, 2100 * kMil}},
        {ref_make_footprint_pin(nullptr, &pin), {100 * kMil, 0}},
    };
    for (const Case& c : cases) {
        int status = -1;
        PEGeom* g = pe_from_ref(state, c.ref, &status);
        ASSERT_NE(g, nullptr) << c.ref->kind;
        EXPECT_EQ(status, 0);
        Box b{};
        pe_get_bounds(g, &b);
        EXPECT_NEAR((b.minx + b.maxx) / 2.0, c.centre.x, 1) << c.ref->kind;
        EXPECT_NEAR((b.miny + b.maxy) / 2.0, c.centre.y, 1) << c.ref->kind;
        EXPECT_NEAR(b.maxx - b.minx, 10.0 * kMil, 2) << c.ref->kind;
        pe_delete_geom(g);
        ref_list_append(refs, c.ref);
    }
    // The list is emptied but its head is kept, because the union below must hold only the plate
    // and the void, not the two pins.
    ref_release_list(refs);

    // a whole void cuts its area out of what the list covers
    const DrawAttr a = attr();
    Item* plate = poly_add_from_vertices(state, items, poly_test::box_ring(0, 0, 1000 * kMil, 1000 * kMil), &a, 1, 0);
    Item* holed = poly_add_from_vertices(state, items, poly_test::box_ring(0, 0, 500 * kMil, 500 * kMil), &a, 1, 0);
    Item* hole = poly_add_from_vertices(state, itm_poly_void_list(holed),
                                        poly_test::box_ring(100 * kMil, 100 * kMil, 300 * kMil, 400 * kMil), &a, -1, 0);
    ref_make_item_to(refs, items, plate);
    // The polygon that owns the void is not itself referenced as an item. The void lies inside the
    // plate, so it must be cut from the whole union and not just from its owner: 1000 x 1000 less
    // 200 x 300 leaves 940000 square mils. The tolerance below comes to one square mil.
    ref_make_void_whole_to(refs, items, holed, hole);
    int status = -1;
    PEGeom* g = pe_from_ref_list(state, refs, &status);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(status, 0);
    const double mil2 = double(kMil) * kMil;
    EXPECT_NEAR(pfrt_area(state, g), (1000.0 * 1000 - 200.0 * 300) * mil2, 1e-6 * 1e6 * mil2);
    pe_delete_geom(g);
}

TEST_F(PolyPeFromRefs, DirectionClassesOfTwoVertexLines)
{
    struct Case {
        DbPoint a, b;
        int vertices;
        int klass;
    };
    // Class 0 is horizontal, 1 rises at 45 degrees, 2 is vertical, 3 falls at 45 degrees and 4 is
    // everything else. Swapping the ends does not change the class: (0, 0) to (30, -30) and (0, 0)
    // to (-30, 30) are both 3. The match is exact, so (30, 31) is already 4, and a third vertex
    // gives 4 whatever the first segment does.
    const Case cases[] = {
        {{0, 5}, {100, 5}, 2, 0},     {{100, 5}, {0, 5}, 2, 0},   {{7, 0}, {7, -50}, 2, 2},
        {{0, 0}, {30, 30}, 2, 1},     {{30, 30}, {0, 0}, 2, 1},   {{0, 0}, {30, -30}, 2, 3},
        {{0, 0}, {-30, 30}, 2, 3},    {{0, 0}, {30, 31}, 2, 4},   {{0, 0}, {100, 0}, 3, 4},
    };
    for (const Case& c : cases) {
        Item* it = c.vertices == 2 ? line({c.a, c.b}, -1, 10) : line({c.a, c.b, {c.b.x, c.b.y + 10}}, -1, 10);
        ItemRef* r = ref_to(it);
        EXPECT_EQ(pe_line_direction_class(r), c.klass) << c.a.x << ',' << c.a.y << " -> " << c.b.x << ',' << c.b.y;
    }
    ItemRef* pad_ref = ref_make_pad_to(refs, pad_new_unjournalled(pads, 0, 0, layer, apt_index_of_dcode(10)));
    EXPECT_EQ(pe_line_direction_class(pad_ref), 4);
    const DrawAttr plain = attr();
    Item* circle = itm_add_circle(state, items, 0, 0, 100, &plain, nullptr, 0);
    EXPECT_EQ(pe_line_direction_class(ref_to(circle)), 4);
}

TEST_F(PolyPeFromRefs, NcRoutesAndHitsAgainstShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // a route: a straight cut, a half circle round (1000, 500) mil, an
    // extraction, then a second line begun by a plunge
    NcPath* route = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, route);
    ListHead* locs = nc_mill_expanded(route);
    nc_loc_append_point_plain(state, locs, 0, 0);
    // The arc starts at its own location (1000, 0) and ends at the next one appended, (1000,
    // 1000). The 0 before the last argument makes it run counterclockwise, like the oracle's arc
    // from -90 to 90 degrees; NcLocationsAsALine passes 1 there for clockwise.
    nc_loc_insert_arc(state, locs, static_cast<NcLoc*>(locs->last), 2, 1000 * kMil, 0, 1000 * kMil, 500 * kMil,
                      500 * kMil, 0, 0);
    nc_loc_append_point_plain(state, locs, 1000 * kMil, 1000 * kMil);
    // The tool still cuts on its way to the extraction point, so (0, 1000) belongs to the first
    // line. The plunge after it opens a new line, and nothing is cut between (0, 1000) and (3000,
    // 0) mil.
    nc_loc_append_extract(state, locs, 0, 1000 * kMil);
    nc_loc_append_plunge(state, locs, 3000 * kMil, 0);
    nc_loc_append_point_plain(state, locs, 3000 * kMil, 800 * kMil);
    // three hits, two of them overlapping
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, drill);
    NcLoc* hit = nc_drill_add_hit(state, drill, 5000 * kMil, 0);
    nc_drill_add_hit(state, drill, 5010 * kMil, 0);
    nc_drill_add_hit(state, drill, 6000 * kMil, 0);

    // Areas are pushed in the order of the oracle's lines: the route, the three hits, one hit
    // alone, then the union through references.
    std::vector<double> ours;
    PEGeom* cut = nc_path_cut_geometry(state, layer, route);
    ASSERT_NE(cut, nullptr);
    ours.push_back(pfrt_area(state, cut));
    pe_delete_geom(cut);
    PEGeom* holes = nc_path_cut_geometry(state, layer, drill);
    ASSERT_NE(holes, nullptr);
    ours.push_back(pfrt_area(state, holes));
    pe_delete_geom(holes);
    PEGeom* one = nc_loc_flash_geometry(state, layer, drill, hit);
    ASSERT_NE(one, nullptr);
    ours.push_back(pfrt_area(state, one));
    pe_delete_geom(one);
    // This lookup tells something only because SetUp gave the tool a size that no D-code has. With
    // a tool of 10 mil, D10 could be found here and hide or fake a leftover aperture.
    EXPECT_EQ(apt_table_find_params(state->apertures, 1, 16 * kMil, 16 * kMil, 0.0, nullptr, nullptr), -1)
        << "the tool's flash aperture is taken out of the table again";
    // the same through NC references, united
    ref_make_nc_path_to(refs, layer, route);
    // The reference names one hit, so the other two hits of the same path stay out of the union.
    ref_make_nc_vertex_to(refs, layer, drill, hit);
    int status = -1;
    PEGeom* both = pe_from_ref_list(state, refs, &status);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(status, 0);
    ours.push_back(pfrt_area(state, both));
    pe_delete_geom(both);

    const std::string route_shape =
        "unary_union([LineString([(0,0)] + arc(1000*M,500*M,500*M,-math.pi/2,math.pi/2) + [(0,1000*M)])"
        ".buffer(8*M, resolution=256), LineString([(3000*M,0),(3000*M,800*M)]).buffer(8*M, resolution=256)])";
    const std::vector<double> ref = pfrt_shapely(
        route_shape + "\n" +
        "unary_union([Point(5000*M,0).buffer(8*M, resolution=256), Point(5010*M,0).buffer(8*M, resolution=256),"
        " Point(6000*M,0).buffer(8*M, resolution=256)])\n"
        "Point(0,0).buffer(8*M, resolution=256)\n" +
        "unary_union([" + route_shape + ", Point(5000*M,0).buffer(8*M, resolution=256)])\n");
    ASSERT_EQ(ref.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], ref[i] * 0.001) << i;

    // what is not cut: an operator message path; a route location for a flash
    NcPath* message = nc_path_new(state, 10, 0, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, message);
    EXPECT_EQ(nc_path_cut_geometry(state, layer, message), nullptr);
    EXPECT_EQ(nc_loc_flash_geometry(state, layer, route, static_cast<NcLoc*>(locs->first)), nullptr);
}

TEST_F(PolyPeFromRefs, NcLocationsAsALine)
{
    // a full circle (its arc ends within 10 units; clockwise to a point just
    // below its start, which alone would be a sliver) and a straight run to
    // the end location
    ListHead* holder = lst_new_counted();
    ListHead& list = *holder;
    // The arc starts at (1000, 0) round the origin and the next location is (1000, -8). The ends
    // are 8 units apart, inside the limit of 10, so the arc is taken as a full circle. Read
    // literally, it would be an 8-unit sliver and minx would stay near 1000 instead of reaching
    // -1000.
    nc_loc_insert_arc(state, &list, nullptr, 2, 1000, 0, 0, 0, 1000, 1, 0);
    nc_loc_append_point_plain(state, &list, 1000, -8);
    nc_loc_append_point_plain(state, &list, 3000, -8);
    NcLoc* end = nc_loc_append_point_plain(state, &list, 3000, 500);
    nc_loc_append_point_plain(state, &list, 9000, 9000);  // past the end: not taken
    PEGeom* g = pe_from_nc_locs(static_cast<NcLoc*>(list.first), end);
    ASSERT_NE(g, nullptr);
    Box b{};
    pe_get_bounds(g, &b);
    EXPECT_EQ(b.minx, -1000) << "the circle goes all the way round";
    EXPECT_EQ(b.maxx, 3000);
    EXPECT_EQ(b.maxy, 1000);
    EXPECT_EQ(b.miny, -1000);
    DbPoint last = pe_vertex_to_point(pe_last_vtx(g));
    EXPECT_EQ(last.x, 3000);
    EXPECT_EQ(last.y, 500);
    pe_delete_geom(g);
    nc_loc_list_free(state, nullptr, &holder);
}

// A pick table of one row: the draws of the test's list on the filter's
// layers whose box meets the area; the areas asked for are kept.
ListHead* g_pfrt_items = nullptr;
// A pick row holds a plain function with no argument for test data, so the list to search and the
// areas asked for pass through these globals. A test must set the list and clear the areas before
// it installs the table.
std::vector<Box> g_pfrt_areas;

// The corners arrive as minx, maxy, maxx, miny, which is also the field order of Box. Boxes that
// merely touch the area are taken, since only strict comparisons reject. References are appended
// to whatever the list already holds, and the return value counts just the new ones.
int pfrt_collect(AppState*, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, int, int,
                 SelectionFilter* filter, ListHead* list)
{
    g_pfrt_areas.push_back(Box{minx, maxy, maxx, miny});
    int n = 0;
    for (Item* it = itm_first(g_pfrt_items); it; it = itm_next(it)) {
        const Box& b = it->box;
        if (!edit_filter_has_draw_layer(filter, it->layer) || b.minx > maxx || b.maxx < minx || b.miny > maxy ||
            b.maxy < miny)
            continue;
        ref_make_item_to(list, g_pfrt_items, it);
        ++n;
    }
    return n;
}

// The table is installed without a length, so the row with a null function marks its end.
const PickRow kPfrtRows[] = {{11, nullptr, pfrt_collect}, {0, nullptr, nullptr}};

TEST_F(PolyPeFromRefs, LayerAndCompositeAreasAgainstShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // layer 0: the square (0, 0)-(1000, 1000) mil; layer 1: a disc of 200 mil round (1000, 1000) mil
    LayerRec* second = lyr_find(state->current_list, 1);
    const DrawAttr on_first{layer, -1, 0, 0};
    const DrawAttr on_second{second, -1, 0, 0};
    poly_add_from_vertices(state, items, poly_test::box_ring(0, 0, 1000 * kMil, 1000 * kMil), &on_first, 1, 0);
    itm_add_circle(state, items, 1000 * kMil, 1000 * kMil, 200 * kMil, &on_second, nullptr, 0);
    g_pfrt_items = items;
    g_pfrt_areas.clear();
    pick_set_table(kPfrtRows);
    const Box box{-500 * kMil, 900 * kMil, 900 * kMil, -500 * kMil};

    std::vector<double> ours;
    ListHead* picked = nullptr;
    // The list pointer starts null and the call creates the list, which the test must release and
    // free itself. The box stops at 900 mil, so the area is 900 x 900 mil although the reference
    // names the whole square.
    PEGeom* square = pe_layer_area_refs(state, layer, &box, &picked);
    ASSERT_NE(square, nullptr);
    ours.push_back(pfrt_area(state, square));
    pe_delete_geom(square);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(ref_list_count(picked), 1) << "only the square lies on layer 0";
    ASSERT_EQ(g_pfrt_areas.size(), 1u);
    // The pick area is wider than the box by the layer's largest aperture dimension, while the
    // geometry returned is still clipped to the box itself.
    const std::int32_t grow = lyr_max_aperture_dimension(state, 0);
    EXPECT_EQ(g_pfrt_areas[0].minx, box.minx - grow);
    EXPECT_EQ(g_pfrt_areas[0].maxy, box.maxy + grow);
    // a second call appends to the list
    pe_delete_geom(pe_layer_area_refs(state, layer, &box, &picked));
    EXPECT_EQ(ref_list_count(picked), 2);
    ref_release_list(picked);
    lst_free_head(picked);

    // a dark background with the clear layer first, then the dark one
    comp_edit(state, 0, 0, 1, -1, "dark");
    comp_edit(state, 0, 1, 0, 1, nullptr);
    // Rows apply in order over the background. The dark square comes after the clear disc and
    // restores the disc's corner inside the box, so the full 1400 x 1400 mil remain. With the rows
    // swapped, the corner near (900, 900) mil would be missing.
    comp_set_background(comp_get_or_create(comp_list(state), 0), 1);
    comp_edit(state, 0, 2, 7, 1, nullptr);  // no such layer: passed over
    // a clear background, the dark layer, then the clear one
    comp_edit(state, 1, 0, 0, 1, "clear");
    comp_edit(state, 1, 1, 1, -1, nullptr);
    // Here the clear disc comes last and does cut the corner, about 3150 square mils out of
    // 810000. That is more than the 0.1 percent tolerance, so a wrong row order would show.
    comp_set_background(comp_get_or_create(comp_list(state), 1), -1);
    for (int n = 0; n < 2; ++n) {
        PEGeom* g = pe_composite_area(state, comp_get_or_create(comp_list(state), n), &box);
        ASSERT_NE(g, nullptr) << n;
        ours.push_back(pfrt_area(state, g));
        pe_delete_geom(g);
    }
    // The pick table is global and its row reads this test's item list, so it is taken out before
    // the fixture frees those items.
    pick_set_table(nullptr);
    comp_list_free_all(comp_list(state));

    const std::vector<double> ref = pfrt_shapely(
        "box(0,0,1000*M,1000*M).intersection(box(-500*M,-500*M,900*M,900*M))\n"
        "box(-500*M,-500*M,900*M,900*M).difference(Point(1000*M,1000*M).buffer(200*M, resolution=256)"
        ".difference(box(0,0,1000*M,1000*M)))\n"
        "box(0,0,1000*M,1000*M).difference(Point(1000*M,1000*M).buffer(200*M, resolution=256))"
        ".intersection(box(-500*M,-500*M,900*M,900*M))\n");
    ASSERT_EQ(ref.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], ref[i] * 0.001) << i;
}

}  // namespace
