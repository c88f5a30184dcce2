// Referenced objects united through the rule database: items, pads, line
// vertices and segments, polygons with voids and a void alone, per layer and
// read back as polygon items on their layers, compared by shapely with the
// same shapes built its own way; a gap closes narrower gaps between objects;
// an item grown by a distance; a composite merged and read back.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "fabrules/dff_database.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "test_tools.h"

namespace {

// Both constants are D-codes, used as aperture table entries in SetUp and as the dcode of pads,
// pins and padstack entries. The reference shapes work with half sizes: 10,000 as the disc radius
// and 15,000 as the square's half side.
constexpr int kFabUniRound = 10;   // a 20,000 round aperture
constexpr int kFabUniSquare = 12;  // a 30,000 square aperture

// Reads the text that items_case writes. A "case" line opens a case with its name and a shapely
// expression, "S" adds an outline, and "H" adds a void to the latest outline, so an H must follow
// its S. For each case it prints the name, the reference area, our area, the area where the two
// differ and the reference perimeter, in input order. swept() takes the convex hull of the
// square's corners at both ends of each segment, which is exactly the area a moved square covers.
const char* const kFabUniOracle = R"PY(
import sys
from shapely.geometry import LineString, MultiPoint, Point, Polygon, box
from shapely.ops import unary_union

def disc(x, y, r):
    return Point(x, y).buffer(r, resolution=512)

def path(pts, w):
    return LineString(pts).buffer(w / 2, resolution=512)

def swept(pts, hx, hy):
    parts = []
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        corners = [(px + sx * hx, py + sy * hy) for px, py in ((ax, ay), (bx, by)) for sx in (-1, 1) for sy in (-1, 1)]
        parts.append(MultiPoint(corners).convex_hull)
    return unary_union(parts)

cases = {}
order = []
cur = None
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == 'case':
        cur = [' '.join(w[2:]), [], None]
        cases[w[1]] = cur
        order.append(w[1])
    elif w[0] == 'S':
        v = [float(s) for s in w[1:]]
        cur[1].append([list(zip(v[0::2], v[1::2])), []])
    elif w[0] == 'H':
        v = [float(s) for s in w[1:]]
        cur[1][-1][1].append(list(zip(v[0::2], v[1::2])))
for name in order:
    expr, polys, _ = cases[name]
    ours = unary_union([Polygon(s, h) for s, h in polys]) if polys else Polygon()
    ref = eval(expr)
    print(name, ref.area, ours.area, ours.symmetric_difference(ref).area, ref.length)
)PY";

// A test collects references in refs, unites them, hands the result to keep() and describes it
// with items_case(). One run_oracle() call at the end then checks the cases gathered so far. The
// shared state is the text in input and the matching list in names, which have to grow together
// and in the same order.
class RuleDbUnion : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Undo recording stays off while the tests add and convert objects; TearDown turns it on
        // again.
        undo_set_recording(0);
        for (int n : {2, 3, 4}) {
            // The found layer is used at once, so the started design must already have layers 2, 3
            // and 4.
            layers[n] = lyr_find(state->current_list, n);
            layers[n]->type = 0;
        }
        ASSERT_GE(apt_table_set_from_params(state->apertures, kFabUniRound, 1, 20000, 20000, 0.0, nullptr, nullptr),
                  0);
        ASSERT_GE(apt_table_set_from_params(state->apertures, kFabUniSquare, 2, 30000, 30000, 0.0, nullptr, nullptr),
                  0);
        refs = lst_new();
        // chords within 6.35 units of their arcs, below the oracle's margin
        ini_write("Preferences", "Arc_Deviation", "0.0000005");
    }
    void TearDown() override
    {
        // The references are released before the list head that holds them is freed, and both go
        // before the base class takes the design down.
        ref_release_list(refs);
        lst_free_head(refs);
        for (ListHead* r : results)
            free_items(r);
        // A test that stops at a failed assertion between acquiring and releasing the database
        // leaves a use open. Counting down to zero here keeps it from reaching the next test,
        // which expects to start and end at zero.
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        apt_table_reset(state->apertures);
        // The setting is put back to a fixed value, not to one read in SetUp.
        ini_write("Preferences", "Arc_Deviation", "0.0005");
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    ListHead* points(const std::vector<std::pair<std::int32_t, std::int32_t>>& pts)
    {
        ListHead* l = vtx_list_new();
        for (auto [x, y] : pts)
            vtx_append(l, x, y, 0);
        return l;
    }
    // The caller picks one of two ways to give the thickness: aperture -1 with a real width, or a
    // D-code with width -1. The tests use (-1, 10000) for a line with its own width and
    // (kFabUniSquare, -1) for one drawn with the square.
    Item* line(int layer, const std::vector<std::pair<std::int32_t, std::int32_t>>& pts, int aperture,
               std::int32_t width, std::uint8_t flags)
    {
        DrawAttr attr{layers[layer], aperture, flags, width};
        return itm_add_line(state, dsn_item_list(state), points(pts), &attr, nullptr, 1);
    }
    // The outline is added with sign 1 to the design's items, and the hole with sign -1 to the new
    // polygon's own void list. An empty hole gives a plain polygon. The tests list the hole's
    // points in the opposite direction to the outline's.
    Item* polygon(int layer, const std::vector<std::pair<std::int32_t, std::int32_t>>& outline,
                  const std::vector<std::pair<std::int32_t, std::int32_t>>& hole)
    {
        DrawAttr attr{layers[layer], -1, 1, 0};
        Item* p = itm_add_poly(state, dsn_item_list(state), points(outline), &attr, 1, 0, nullptr, 1);
        if (p && !hole.empty())
            itm_add_poly(state, itm_poly_void_list(p), points(hole), &attr, -1, 0, nullptr, 0);
        return p;
    }
    // Null is accepted because keep() stores whatever a conversion returned, including null.
    static void free_items(ListHead* items)
    {
        if (!items)
            return;
        itm_list_free(items);
    }
    // Hands the list over to TearDown and passes it through, so it is freed even when an assertion
    // ends the test early. A test must not free a kept list itself, or it would be freed twice.
    ListHead* keep(ListHead* items)
    {
        results.push_back(items);
        return items;
    }
    static void write_ring(std::ostream& out, const char* tag, ListHead* vertices)
    {
        out << tag;
        for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
            out << ' ' << v->x << ' ' << v->y;
        out << '\n';
    }
    // the result's polygons on a layer as one case for the oracle
    void items_case(const std::string& name, ListHead* items, LayerRec* layer, const std::string& ref)
    {
        // The name must hold no blanks, since the script takes it as one word and run_oracle reads
        // it back the same way. The expression has to stay on this one line. A null or empty
        // result still writes its case, with no outlines, and then fails the area check.
        input << "case " << name << ' ' << ref << '\n';
        for (Item* i = items ? itm_first(items) : nullptr; i; i = itm_next(i)) {
            if (i->layer != layer || itm_kind(i) != kItemPoly)
                continue;
            write_ring(input, "S", itm_vertices(i));
            for (Item* v = itm_first(itm_poly_voids(i)); v; v = itm_next(v))
                write_ring(input, "H", itm_vertices(v));
        }
        names.push_back(name);
    }
    // Counts outlines, not voids: a polygon with a hole counts once. A null list counts as 0, so a
    // result can be passed in unchecked.
    static int count_on(ListHead* items, LayerRec* layer)
    {
        int n = 0;
        for (Item* i = items ? itm_first(items) : nullptr; i; i = itm_next(i))
            n += i->layer == layer && itm_kind(i) == kItemPoly;
        return n;
    }
    void run_oracle()
    {
        apt_test::Dir dir;
        const std::string in = dir.file("union.txt"), script = dir.file("union_oracle.py");
        // The unnamed streams are destroyed at the end of their statements, which closes and
        // flushes both files before Python opens them.
        std::ofstream(in) << input.str();
        std::ofstream(script) << kFabUniOracle;
        // Error output is joined to the normal output, so a Python traceback ends up in result and
        // is shown when the parsing below fails.
        const std::string result =
            apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + in + "' 2>&1");
        std::istringstream lines(result);
        for (const std::string& name : names) {
            std::string got;
            double ref_area = 0, area = 0, diff = 0, length = 0;
            ASSERT_TRUE(lines >> got >> ref_area >> area >> diff >> length) << result;
            EXPECT_EQ(got, name);
            // The allowance is a strip 6 units wide along the whole reference outline, so it grows
            // with the perimeter and not with the area. For a disc of radius 10,000 the perimeter
            // is about 62,832, which allows about 377,000 of an area of about 314,159,000, or 0.12
            // percent.
            EXPECT_LE(diff, 6.0 * length) << name << " area " << area << " want " << ref_area;
            // Two empty shapes would pass the difference check with 0 against 0; this catches
            // that.
            EXPECT_GT(area, 0.0) << name;
        }
    }

    std::map<int, LayerRec*> layers;
    ListHead* refs = nullptr;
    std::vector<ListHead*> results;
    std::ostringstream input;
    std::vector<std::string> names;
};

TEST_F(RuleDbUnion, ReferencedObjectsUniteOnTheirLayers)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // layer 2: a round-ended line into a pad; a square-aperture line's first
    // vertex (a square flash) and its second segment (the square swept)
    Item* a = line(2, {{0, 0}, {300000, 0}}, -1, 10000, 0x80);
    // The pad is centred on the line's end at (300000, 0), so its disc overlaps the line's round
    // end and the two must merge.
    PadNode* pad = pad_create(state, dsn_pad_list(state), 300000, 0, layers[2], kFabUniRound, nullptr, 1);
    Item* b = line(2, {{0, 200000}, {100000, 200000}, {100000, 300000}}, kFabUniSquare, -1, 0x80);
    // layer 3: a polygon with a void
    Item* poly = polygon(3, {{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}},
                         {{50000, 50000}, {50000, 100000}, {100000, 100000}, {100000, 50000}});
    ASSERT_TRUE(a && pad && b && poly);
    ref_make_item_to(refs, dsn_item_list(state), a);
    ref_make_pad_to(refs, pad);
    VertexNode* b0 = vtx_first(itm_vertices(b));
    VertexNode* b1 = vtx_next(b0);
    ref_list_append(refs, ref_make_vertex(dsn_item_list(state), b, b0));
    // The line's first segment is deliberately left unreferenced. The flash ends at x = 15,000 and
    // the swept square begins at 100,000 - 15,000 = 85,000, so they stay two areas. If the whole
    // line were converted they would join and the count on layer 2 would drop to 2.
    ref_list_append(refs, ref_make_segment(dsn_item_list(state), b, b1, vtx_next(b1)));
    ref_make_item_to(refs, dsn_item_list(state), poly);

    ListHead* united = keep(dff_union_of_refs(state, static_cast<ItemRef*>(refs->first), 0, ""));
    ASSERT_NE(united, nullptr);
    // the line and the pad are one area, the flash and the swept square two
    EXPECT_EQ(count_on(united, layers[2]), 3);
    ASSERT_EQ(count_on(united, layers[3]), 1);
    int voids = 0;
    for (Item* i = itm_first(united); i; i = itm_next(i))
        for (Item* v = i->layer == layers[3] ? itm_first(itm_poly_voids(i)) : nullptr; v; v = itm_next(v))
            ++voids;
    EXPECT_EQ(voids, 1);
    items_case("layer-2", united, layers[2],
               "unary_union([path([(0, 0), (300000, 0)], 10000), disc(300000, 0, 10000), "
               "box(-15000, 185000, 15000, 215000), swept([(100000, 200000), (100000, 300000)], 15000, 15000)])");
    items_case("layer-3", united, layers[3],
               "box(0, 0, 200000, 200000).difference(box(50000, 50000, 100000, 100000))");
    // the database use was given back
    EXPECT_EQ(dff_db_use_count(), 0);
    run_oracle();
}

// A via flashes its padstack's D-code on the reference's layer, a pin and
// a component pad their D-codes where the component places them; an NC path
// is converted whole (a disc of its tool at every hit), an NC vertex is one
// disc of the tool.
TEST_F(RuleDbUnion, ViasPinsPadsAndNcReferencesUniteOnTheirLayers)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // These references point at local objects and at NC data freed at the end of the test. They
    // have a list of their own because refs is released in TearDown, after those objects are gone.
    ListHead* mine = lst_new();
    PadstackLayerEntry entry{nullptr, layers[2], kFabUniRound};
    Padstack padstack{};
    padstack.layers_first = padstack.layers_last = &entry;
    Via via{};
    via.x = 500000;
    via.y = 100000;
    via.padstack = &padstack;
    ref_list_append(mine, ref_make_via_on_layer(nullptr, &via, layers[2]));
    // a surface pin and a component pad placed by a component turned by 90
    Component part{};
    // The turn is counterclockwise and comes before the shift by the component's position. The pin
    // at (100000, 0) turns to (0, 100000) and lands on (700000, 100000). The pad at (0, 50000)
    // turns to (-50000, 0) and lands on (650000, 0), so its square runs from 635,000 to 665,000 in
    // x.
    part.x = 700000;
    part.rotation = 90.0;
    CompPin pin{};
    pin.x = 100000;
    pin.kind = 1;
    pin.smt_dcode = kFabUniRound;
    ref_list_append(mine, ref_make_comp_pin_on_layer(&part, &pin, layers[2]));
    PadNode pad{};
    pad.y = 50000;
    pad.dcode = kFabUniSquare;
    pad.layer = layers[2];
    ref_list_append(mine, ref_make_comp_pad(&part, &pad));
    // layer 3's NC data: tool 1 of 40,000
    ListHead tables{nullptr, nullptr, 0};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    // The table is taken out of the local list before the layer gets it, so it no longer hangs on
    // a list head that lives on the stack.
    nc_list_unlink(&tables, table);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 40000);
    lyr_put_tool_table(layers[3], table);
    ListHead* paths = lyr_nc_paths(layers[3]);
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, drill);
    nc_drill_add_hit(state, drill, 0, 0);
    nc_drill_add_hit(state, drill, 200000, 0);
    NcPath* other = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, other);
    NcLoc* hit = nc_drill_add_hit(state, other, 600000, 0);
    // This hit is not referenced and must not show up. Two discs from the whole path and one from
    // the single vertex make the 3 expected on layer 3.
    nc_drill_add_hit(state, other, 900000, 0);
    ref_list_append(mine, ref_make_nc_path(layers[3], drill));
    ref_list_append(mine, ref_make_nc_vertex(layers[3], other, hit));

    ListHead* united = keep(dff_union_of_refs(state, static_cast<ItemRef*>(mine->first), 0, ""));
    ASSERT_NE(united, nullptr);
    EXPECT_EQ(count_on(united, layers[2]), 3);
    EXPECT_EQ(count_on(united, layers[3]), 3);
    items_case("via-pin-and-pad", united, layers[2],
               "unary_union([disc(500000, 100000, 10000), disc(700000, 100000, 10000), "
               "box(635000, -15000, 665000, 15000)])");
    items_case("nc-path-and-vertex", united, layers[3],
               "unary_union([disc(0, 0, 20000), disc(200000, 0, 20000), disc(600000, 0, 20000)])");
    run_oracle();
    // Clean-up runs from user to used: first the references, then the paths they name, then the
    // layer's link to the tool table, and last the table itself. Freeing the table earlier would
    // leave the layer pointing at freed memory.
    ref_release_list(mine);
    lst_free_head(mine);
    nc_path_list_release(state, layers[3], paths);
    lyr_put_tool_table(layers[3], nullptr);
    nc_tbl_free(&table);
}

TEST_F(RuleDbUnion, AVoidAloneAndUnconvertibleKindsGiveNothing)
{
    Item* poly = polygon(3, {{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}},
                         {{50000, 50000}, {50000, 100000}, {100000, 100000}, {100000, 50000}});
    ASSERT_NE(poly, nullptr);
    Item* hole = itm_first(itm_poly_voids(poly));
    ASSERT_NE(hole, nullptr);
    // a void turned round unites to nothing; a vertex of a line drawn with
    // its own width has no D-code to flash; a net reference is no object
    ref_list_append(refs, ref_make_void_whole(dsn_item_list(state), poly, hole));
    Item* own = line(2, {{0, 0}, {100000, 0}}, -1, 10000, 0x80);
    ref_list_append(refs, ref_make_vertex(dsn_item_list(state), own, vtx_first(itm_vertices(own))));
    ref_make_net_to(refs, net_create(state, net_list(state), "N"));
    // With nothing to convert the result is null, not an empty list. The same holds for a null
    // first reference, and in both cases the database use is given back.
    EXPECT_EQ(dff_union_of_refs(state, static_cast<ItemRef*>(refs->first), 0, ""), nullptr);
    EXPECT_EQ(dff_union_of_refs(state, nullptr, 0, ""), nullptr);
    EXPECT_EQ(dff_db_use_count(), 0);
}

TEST_F(RuleDbUnion, AGapClosesNarrowerGapsOnly)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // two pads 4,000 apart, a third 40,000 from the second
    for (std::int32_t x : {0, 24000, 84000})
        ref_make_pad_to(refs, pad_create(state, dsn_pad_list(state), x, 0, layers[4], kFabUniRound, nullptr, 1));
    ItemRef* first = static_cast<ItemRef*>(refs->first);
    EXPECT_EQ(count_on(keep(dff_union_of_refs(state, first, 0, "")), layers[4]), 3);
    // The pads have radius 10,000, so centres 24,000 apart leave a gap of 4,000, which 6,000
    // closes, while the gap of 40,000 stays open. The reference does the same by growing the discs
    // by 6,000 and shrinking them back, which fills the neck between the first two. The same
    // references serve both unions.
    ListHead* closed = keep(dff_union_of_refs(state, first, 6000, ""));
    EXPECT_EQ(count_on(closed, layers[4]), 2);
    items_case("gap-6000", closed, layers[4],
               "unary_union([disc(0, 0, 10000), disc(24000, 0, 10000), disc(84000, 0, 10000)])"
               ".buffer(6000, resolution=512).buffer(-6000, resolution=512)");
    run_oracle();
}

TEST_F(RuleDbUnion, TheMeterCancelsTheConversion)
{
    ref_make_pad_to(refs, pad_create(state, dsn_pad_list(state), 0, 0, layers[2], kFabUniRound, nullptr, 1));
    ref_make_pad_to(refs, pad_create(state, dsn_pad_list(state), 0, 0, layers[2], kFabUniRound, nullptr, 1));
    // The answer to the meter has to be queued before the union starts. Cancelling gives null, the
    // same answer as having nothing to unite, and the use count must return to zero on this path
    // too.
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(dff_union_of_refs(state, static_cast<ItemRef*>(refs->first), 0, "Uniting"), nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(dff_db_use_count(), 0);
    // without a database the selection conversion does nothing
    EXPECT_EQ(dff_load_refs(state, static_cast<ItemRef*>(refs->first), ""), 0);
}

TEST_F(RuleDbUnion, AnItemGrownByADistance)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // a line drawn with the round aperture, grown by 5,000; a polygon shrunk
    Item* a = line(2, {{0, 0}, {200000, 100000}}, kFabUniRound, -1, 0x80);
    Item* poly = polygon(3, {{0, 0}, {200000, 0}, {200000, 200000}, {0, 200000}}, {});
    ASSERT_TRUE(a && poly);
    // The distance is added on each side: the 20,000 aperture becomes a path 20,000 + 2 * 5,000 =
    // 30,000 wide.
    ListHead* grown = keep(dff_expand_item(state, a, 5000, 0));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(count_on(grown, layers[2]), 1);
    items_case("line-grown", grown, layers[2], "path([(0, 0), (200000, 100000)], 30000)");
    // A negative distance moves the outline inward, so the square from 0 to 200,000 becomes one
    // from 20,000 to 180,000 with its corners still sharp.
    ListHead* shrunk = keep(dff_grow_polygon(state, poly, -20000, 0));
    ASSERT_NE(shrunk, nullptr);
    items_case("polygon-shrunk", shrunk, layers[3], "box(20000, 20000, 180000, 180000)");
    EXPECT_EQ(dff_db_use_count(), 0);
    run_oracle();
}

// A composite (a square less a smaller one, beside a second square)
// converted, then merged and read back as polygons on the target layer.
TEST_F(RuleDbUnion, ACompositeMergedAndReadBack)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    Item* big = polygon(2, {{0, 0}, {400000, 0}, {400000, 400000}, {0, 400000}}, {});
    Item* small = polygon(3, {{100000, 100000}, {200000, 100000}, {200000, 200000}, {100000, 200000}}, {});
    Item* beside = polygon(4, {{300000, 300000}, {600000, 300000}, {600000, 600000}, {300000, 600000}}, {});
    ASSERT_TRUE(big && small && beside);
    Composite* comp = comp_get_or_create(comp_list(state), 0);
    ASSERT_NE(comp, nullptr);
    comp_set_background(comp, -1);
    // The signs 1, -1 and 1 add, cut and add. The cut square lies clear of the last one, so the
    // hole stays open. The two added squares overlap between 300,000 and 400,000, which is why one
    // polygon is expected.
    comp_append_layer(comp, layers[2], 1, 0);
    comp_append_layer(comp, layers[3], -1, 0);
    comp_append_layer(comp, layers[4], 1, 0);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    // not converted yet: nothing to merge
    EXPECT_EQ(dff_extract_composite(state, layers[2], comp, nullptr), nullptr);
    // A successful load is reported here by a negative number, so a test for non-zero or for a
    // positive count would misread it.
    ASSERT_LT(dff_load_composite(state, comp, 0, ""), 0);
    ListHead* merged = keep(dff_extract_composite(state, layers[2], comp, nullptr));
    // The merged polygons are still counted and written out after this release, so they must not
    // depend on the database. The last check needs the release as well: with no use left, the
    // extraction returns null.
    dff_db_release(db);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(count_on(merged, layers[2]), 1);
    items_case("composite", merged, layers[2],
               "box(0, 0, 400000, 400000).difference(box(100000, 100000, 200000, 200000))"
               ".union(box(300000, 300000, 600000, 600000))");
    run_oracle();
    EXPECT_EQ(dff_extract_composite(state, layers[2], comp, nullptr), nullptr) << "no database";
}

}  // namespace
