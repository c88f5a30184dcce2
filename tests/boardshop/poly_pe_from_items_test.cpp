// Design Items into engine geometry and back: unions of Item lists with their
// polarity (a clear Item cuts only what lies before it), line ends, arcs,
// polygons with voids and texts, each area against shapely's construction.
#include <cmath>
#include <functional>
#include <string>

#include "display/text/text_style.h"
#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::kMil;

// Fixes the last argument, so the areas compared below are all measured alike.
double pfi_test_area(AppState* app, PEGeom* geom) { return poly_test::engine_area(app, geom, 50.0); }

using PolyPeFromItems = poly_test::Fixture;

// Each case fills a list and gives the same shape as a shapely expression. The engine's areas are
// gathered first, then one Python run evaluates the expressions, and the two are matched by index.
TEST_F(PolyPeFromItems, ItemListUnionsAgainstShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    LayerRec* layer = lyr_find(state->current_list, 0);
    struct Case {
        const char* what;
        std::function<void(ListHead*)> fill;
        std::string shapely;  // the expected shape as a shapely expression
    };
    // The fields are layer, aperture index, flags and width. An index of -1 means the width draws
    // the line; flag 0x02 makes an Item clear and 0x80 gives round ends.
    const DrawAttr plain{layer, -1, 0, 0};
    const DrawAttr clear{layer, -1, 0x02, 0};
    const DrawAttr round_end{layer, -1, 0x80, 20 * kMil};
    const DrawAttr square_end{layer, -1, 0, 20 * kMil};
    // With an aperture given, the width is -1 and the aperture sets the shape. The cases below
    // expect D10 to be round and D13 square, both 10 mils across.
    const DrawAttr d10{layer, apt_index_of_dcode(10), 0, -1};
    const DrawAttr d13{layer, apt_index_of_dcode(13), 0, -1};
    // a text: the union of its strokes, each buffered by half the width
    const DrawAttr text_attr{layer, -1, 0x80, 2 * kMil};
    // A copy, so the new height does not reach the settings.
    TextStyle text_style = state->settings->text_style;
    text_style.height = 100 * kMil;
    auto add_text = [&](ListHead* l) {
        return itm_add_text(state, l, "K8", 0, 0, 0, 0, &text_style, &text_attr, nullptr, 0);
    };
    std::string text_shape = "unary_union([";
    {
        // The expected text is built from the strokes the program itself makes, so this case tests
        // the union of the strokes and not the shape of the letters. The Item is temporary; the
        // case adds the same text again.
        ListHead* l = lst_new_counted();
        undo_push_recording(0);
        Item* text = add_text(l);
        ASSERT_NE(text, nullptr);
        DbPoint start{}, pen{};
        ListHead* strokes = txt_stroke_item(state, &text_attr, text, &start, &pen, 1);
        ASSERT_NE(strokes, nullptr);
        ASSERT_GT(strokes->count, 2);
        for (Item* st = itm_first(strokes); st; st = itm_next(st)) {
            ASSERT_EQ(itm_kind(st), kItemLine);
            ASSERT_EQ(itm_width(st), 2 * kMil);
            std::string pts;
            for (VertexNode* v = vtx_first(itm_vertices(st)); v; v = vtx_next(v)) {
                const DbPoint p = vtx_location(v);
                // The trailing commas are valid in Python, both in the call and in the list.
                pts += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
            }
            text_shape += "shp(" + pts + "),";
        }
        txt_strokes_free(state, strokes);
        itm_list_delete_all(state, l, 0);
        undo_pop_recording();
        lst_free_head(l);
    }
    text_shape += "])";
    const Case cases[] = {
        {"text strokes with round ends", [&](ListHead* l) { add_text(l); }, text_shape},
        {"circle then a clear rectangle",
         [&](ListHead* l) {
             // The rectangle reaches beyond the circle, so only the part they share is removed.
             itm_add_circle(state, l, 0, 0, 100 * kMil, &plain, nullptr, 0);
             itm_add_rect_line(state, l, 0, -200 * kMil, 200 * kMil, 20 * kMil, &clear, nullptr, 0);
         },
         "Point(0,0).buffer(100*M, resolution=256).difference(box(0,-200*M,200*M,20*M))"},
        {"two overlapping circles then a clear rectangle over their overlap",
         [&](ListHead* l) {
             itm_add_circle(state, l, 0, 0, 100 * kMil, &plain, nullptr, 0);
             itm_add_circle(state, l, 50 * kMil, 0, 100 * kMil, &plain, nullptr, 0);
             // The rectangle lies inside both circles: its corner (50, 30) is about 58 mils from
             // the first centre. Cutting only the circle just before it would leave the area
             // filled by the other.
             itm_add_rect_line(state, l, 0, -30 * kMil, 50 * kMil, 30 * kMil, &clear, nullptr, 0);
         },
         "Point(0,0).buffer(100*M, resolution=256).union(Point(50*M,0).buffer(100*M, resolution=256))"
         ".difference(box(0,-30*M,50*M,30*M))"},
        {"a clear rectangle first cuts nothing",
         [&](ListHead* l) {
             // Nothing lies before the clear Item, and the circle that follows must stay whole.
             itm_add_rect_line(state, l, 0, -200 * kMil, 200 * kMil, 20 * kMil, &clear, nullptr, 0);
             itm_add_circle(state, l, 0, 0, 100 * kMil, &plain, nullptr, 0);
         },
         "Point(0,0).buffer(100*M, resolution=256)"},
        {"round line ends",
         [&](ListHead* l) {
             itm_add_line(state, l, poly_test::ring({{0, 0}, {300 * kMil, 0}, {300 * kMil, 200 * kMil}}, false),
                          &round_end, nullptr, 0);
         },
         "LineString([(0,0),(300*M,0),(300*M,200*M)]).buffer(10*M, resolution=256)"},
        {"square line ends",
         [&](ListHead* l) {
             // Without the round flag the line stops flush at 0 and 300 and gains no length from
             // its width.
             itm_add_line(state, l, poly_test::ring({{0, 0}, {300 * kMil, 0}}, false), &square_end, nullptr, 0);
         },
         "box(0,-10*M,300*M,10*M)"},
        {"line drawn with a round D-code",
         [&](ListHead* l) {
             itm_add_line(state, l, poly_test::ring({{0, 0}, {0, 300 * kMil}}, false), &d10, nullptr, 0);
         },
         "LineString([(0,0),(0,300*M)]).buffer(5*M, resolution=256)"},
        {"line drawn with a square D-code",
         [&](ListHead* l) {
             // A square aperture does reach past the ends by half its size, from -5 to 305, unlike
             // the plain width above.
             itm_add_line(state, l, poly_test::ring({{0, 0}, {0, 300 * kMil}}, false), &d13, nullptr, 0);
         },
         "box(-5*M,-5*M,5*M,305*M)"},
        {"arc of 90 degrees with width (round ends)",
         [&](ListHead* l) {
             // The attributes do not ask for round ends, yet an arc gets them: a disc of radius 10
             // is expected at each end of the quarter ring.
             itm_add_arc(state, l, 0, 0, 100 * kMil, 100 * kMil, 0, 0, 100 * kMil, &square_end, nullptr, 0);
         },
         "Point(0,0).buffer(110*M, resolution=1024).difference(Point(0,0).buffer(90*M, resolution=1024))"
         ".intersection(box(0,0,200*M,200*M)).union(Point(100*M,0).buffer(10*M, resolution=1024))"
         ".union(Point(0,100*M).buffer(10*M, resolution=1024))"},
        {"closed arc is a ring",
         [&](ListHead* l) {
             // The end is 5 units off the start in y. So small a gap still counts as closed and
             // gives the whole ring, not a sliver of arc.
             itm_add_arc(state, l, 0, 0, 100 * kMil, 100 * kMil, 0, 100 * kMil, 5, &square_end, nullptr, 0);
         },
         "Point(0,0).buffer(110*M, resolution=1024).difference(Point(0,0).buffer(90*M, resolution=1024))"},
        {"polygon with a void",
         [&](ListHead* l) {
             // A void goes into the polygon's own void list with sense -1, while the outline has
             // 1. The area left is 400 * 300 - 100 * 150 = 105000 square mils.
             Item* p = poly_add_from_vertices(state, l, box_ring(0, 0, 400 * kMil, 300 * kMil), &plain, 1, 0);
             poly_add_from_vertices(state, itm_poly_void_list(p), box_ring(100 * kMil, 100 * kMil, 200 * kMil,
                                                                            250 * kMil),
                                    &plain, -1, 0);
         },
         "box(0,0,400*M,300*M).difference(box(100*M,100*M,200*M,250*M))"},
    };
    std::string input;
    std::vector<double> ours;
    for (const Case& c : cases) {
        ListHead* list = lst_new_counted();
        undo_push_recording(0);
        c.fill(list);
        undo_pop_recording();
        PEGeom* g = pe_from_item_list(state, list);
        EXPECT_NE(g, nullptr) << c.what;
        // A failed conversion still adds an entry, so that ours stays in step with the expressions
        // and the comparison names the right case.
        ours.push_back(g ? pfi_test_area(state, g) : 0.0);
        pe_delete_geom(g);
        // The script evaluates one line at a time, so an expression must not contain a line break.
        input += c.shapely + "\n";
        undo_push_recording(0);
        itm_list_delete_all(state, list, 0);
        undo_pop_recording();
        lst_free_head(list);
    }
    // M must equal kMil. In shp a stroke whose points all coincide becomes a Point, which buffers
    // to a dot, and the buffer of M is half the 2 mil text width.
    const std::vector<double> ref = poly_test::oracle(R"PY(
import sys
from shapely.geometry import Point, LineString, box
from shapely.ops import unary_union
M = 12700
def shp(*p):
    g = Point(p[0]) if len(set(p)) == 1 else LineString(p)
    return g.buffer(M, resolution=256)
for line in open(sys.argv[1]):
    print(eval(line).area)
)PY",
                                                      input);
    ASSERT_EQ(ref.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], ref[i] * 0.001) << cases[i].what;
}

TEST_F(PolyPeFromItems, FlatConversionAndBoxes)
{
    LayerRec* layer = lyr_find(state->current_list, 0);
    ListHead* list = lst_new_counted();
    const DrawAttr plain{layer, -1, 0, 0};
    undo_push_recording(0);
    itm_add_rect_line(state, list, 0, 0, 1000 * kMil, 500 * kMil, &plain, nullptr, 0);
    Item* filled = poly_add_from_vertices(state, list, box_ring(0, 0, 10 * kMil, 10 * kMil), &plain, 1, 0);
    itm_poly_set_subtype(filled, 1);
    undo_pop_recording();
    PEGeom* out = nullptr;
    // The result 0 says that some Item was left out, but the output still holds the rectangle that
    // could be converted, and the caller has to delete it.
    EXPECT_EQ(pe_from_item_list_flat(list, &out), 0) << "a vector-filled polygon is not converted flat";
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pe_list_size(out), 1);
    pe_delete_geom(out);
    ListHead* empty = lst_new_counted();
    // An empty list counts as success. The handle still has its old, deleted value before the
    // call, so the null check shows that it is overwritten.
    EXPECT_EQ(pe_from_item_list_flat(empty, &out), 1);
    EXPECT_EQ(out, nullptr);
    lst_free_head(empty);
    undo_push_recording(0);
    itm_list_delete_all(state, list, 0);
    undo_pop_recording();
    lst_free_head(list);
    // The order is minx, maxy, maxx, miny, so 200 is the top and -50 the bottom.
    const Box b{-100, 200, 300, -50};
    PEGeom* poly = pe_poly_from_box(&b);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(pe_poly_direction(poly), 1);
    Box got{};
    pe_get_bounds(poly, &got);
    EXPECT_EQ(got.minx, -100);
    EXPECT_EQ(got.maxy, 200);
    pe_delete_geom(poly);
}

}  // namespace

namespace {

// Two overlapping squares and one far away go in. The merge works in place and leaves two
// polygons.
TEST_F(PolyPeFromItems, MergingAListKeepsOuterOutlinesOnly)
{
    const DrawAttr a = attr();
    undo_push_recording(0);
    Item* holed = poly_add_from_vertices(state, items, box_ring(0, 0, 1000 * kMil, 1000 * kMil), &a, 1, 0);
    // This void lies clear of the second square, which starts at 500. It vanishes because the
    // merge drops voids, not because something covers it.
    poly_add_from_vertices(state, itm_poly_void_list(holed), box_ring(100 * kMil, 100 * kMil, 300 * kMil, 300 * kMil),
                           &a, -1, 0);
    poly_add_from_vertices(state, items, box_ring(500 * kMil, 500 * kMil, 1500 * kMil, 1500 * kMil), &a, 1, 0);
    poly_add_from_vertices(state, items, box_ring(3000 * kMil, 0, 3100 * kMil, 100 * kMil), &a, 1, 0);
    undo_pop_recording();
    ASSERT_EQ(poly_merge_item_list(state, items), 1);
    ASSERT_EQ(items->count, 2);
    double area = 0;
    for (Item* p = itm_first(items); p; p = itm_next(p)) {
        EXPECT_EQ(itm_kind(p), kItemPoly);
        EXPECT_EQ(itm_poly_voids(p)->count, 0);
        area += poly_item_area(p);
    }
    // Item areas come in millions of square units, so this converts from square mils.
    const double mil2 = double(kMil) * kMil / 1e6;
    // The overlap of 500 by 500 counts once and the void is not subtracted: 1000000 + 1000000 -
    // 250000 + 10000 = 1760000 square mils.
    EXPECT_NEAR(area, (1000.0 * 1000 + 1000.0 * 1000 - 500.0 * 500 + 100.0 * 100) * mil2, 1e-6 * area);

    // a polygon with a void through the engine's union: the same area, the void kept
    ListHead* out = lst_new_counted();
    Item* q = itm_first(items);
    // The void from 600 to 700 lies inside the merged outline, so the test relies on that polygon
    // being first in the list.
    poly_add_from_vertices(state, itm_poly_void_list(q), box_ring(600 * kMil, 600 * kMil, 700 * kMil, 700 * kMil), &a,
                           -1, 0);
    // The union writes to out and leaves q in place, which allows its area to be compared below.
    ASSERT_EQ(poly_item_union_items(state, q, out), 1);
    double out_area = 0;
    int voids = 0;
    for (Item* p = itm_first(out); p; p = itm_next(p)) {
        out_area += poly_item_area(p);
        voids += itm_poly_voids(p)->count;
    }
    EXPECT_NEAR(out_area, poly_item_area(q), 1e-6 * out_area);
    EXPECT_EQ(voids, 1);
    undo_push_recording(0);
    // The test made out itself, so it empties the list before freeing the head; items belongs to
    // the fixture.
    itm_list_delete_all(state, out, 0);
    undo_pop_recording();
    lst_free_head(out);
}

}  // namespace
