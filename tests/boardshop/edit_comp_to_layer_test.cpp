// Composite to layer, both roads: a composite of a dark layer (a square pad,
// tracks, a polygon) and a clear layer (a flash inside the pad, a rectangle
// over a whole track, one across a track) turned into one layer. The
// results are measured against shapely's difference of the same shapes
// and, for the polygon-engine road, gerbv's pictures of the composite and
// the result compared with ImageMagick.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/dialogs.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include "e2e_util.h"
#include "edit_add_fixture.h"
#include "gerbv_util.h"
#include "poly_test_util.h"

namespace {

using edit_add_test::kMil;

constexpr int kCtTrack = 10;  // round 20 mil
constexpr int kCtPad = 11;    // square 400 mil
constexpr int kCtHole = 12;   // square 100 mil

// The shapes in mils, as the oracle reads them: "L w x y x y ..." a track,
// "B x0 y0 x1 y1" a box (a square flash or a polygon), dark before "CLEAR".
constexpr const char* kCtShapes = R"(L 20 1000 300 1800 300 1800 1200
L 20 2000 300 2200 300 2200 800
L 20 1000 1800 1300 1800
L 20 2000 1000 2300 1000 2300 1300
B 300 300 700 700
B 300 1400 700 2200
CLEAR
B 450 450 550 550
B 900 1700 1400 1900
B 1300 250 1400 350
B 600 1600 800 1700
)";

// shapely's area of the dark shapes less the clear ones, square mils
constexpr const char* kCtOracle = R"PY(
import sys
from shapely.geometry import LineString, box
from shapely.ops import unary_union
dark, clear, into = [], [], None
into = dark
for line in open(sys.argv[1]):
    w = line.split()
    if not w:
        continue
    if w[0] == 'CLEAR':
        into = clear
        continue
    n = list(map(float, w[1:]))
    if w[0] == 'L':
        pts = list(zip(n[1::2], n[2::2]))
        into.append(LineString(pts).buffer(n[0] / 2, 64))
    else:
        into.append(box(*n))
print(unary_union(dark).difference(unary_union(clear)).area)
)PY";

class EditCompToLayerRun : public edit_add_test::Fixture {
protected:
    LayerRec* dark = nullptr;
    LayerRec* clear = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        comp_list_free_all(comp_list(state));
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kCtTrack, 1, 20 * kMil, 0, 0.0, nullptr, nullptr),
                  kCtTrack);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kCtPad, 2, 400 * kMil, 0, 0.0, nullptr, nullptr),
                  kCtPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kCtHole, 2, 100 * kMil, 0, 0.0, nullptr, nullptr),
                  kCtHole);
        dark = graphic(1, "Pos");
        clear = graphic(2, "Neg");
        undo_push_recording(0);
        track(dark, {{1000, 300}, {1800, 300}, {1800, 1200}});
        track(dark, {{2000, 300}, {2200, 300}, {2200, 800}});
        track(dark, {{1000, 1800}, {1300, 1800}});
        // drawn with a width of its own, not with the aperture
        track(dark, {{2000, 1000}, {2300, 1000}, {2300, 1300}}, 20);
        pad_create(state, dsn_pad_list(state), 500 * kMil, 500 * kMil, dark, kCtPad, nullptr, 1);
        rect(dark, 300, 1400, 700, 2200);
        pad_create(state, dsn_pad_list(state), 500 * kMil, 500 * kMil, clear, kCtHole, nullptr, 1);
        rect(clear, 900, 1700, 1400, 1900);
        rect(clear, 1300, 250, 1400, 350);
        rect(clear, 600, 1600, 800, 1700);
        undo_pop_recording();
        ASSERT_EQ(comp_edit(state, 0, 0, dark->number, 1, "Stack"), 1);
        ASSERT_EQ(comp_edit(state, 0, 1, clear->number, -1, nullptr), 1);
        comp_set_background(comp_find(comp_list(state), 0), -1);
    }
    void TearDown() override
    {
        comp_list_free_all(comp_list(state));
        edit_add_test::Fixture::TearDown();
    }
    LayerRec* graphic(int number, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        lyr_put_type(l, 4);
        lyr_change_name(l, name);
        l->status = 0;
        return l;
    }
    // a round-ended track of D10, or of its own width in mils
    void track(LayerRec* l, std::vector<std::pair<int, int>> points, int width = -1)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : points)
            vtx_append(v, x * kMil, y * kMil, 0);
        const DrawAttr a{l, width < 0 ? kCtTrack : -1, 0x80, width < 0 ? -1 : width * kMil};
        itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
    }
    void rect(LayerRec* l, int x0, int y0, int x1, int y1)
    {
        ListHead* v = vtx_list_new();
        const int xs[5] = {x0, x1, x1, x0, x0}, ys[5] = {y0, y0, y1, y1, y0};
        for (int i = 0; i < 5; ++i)
            vtx_append(v, xs[i] * kMil, ys[i] * kMil, 0);
        const DrawAttr a{l, -1, 0, 0};
        itm_add_poly(state, dsn_item_list(state), v, &a, 1, 0, nullptr, 1);
    }
    std::vector<Item*> on(LayerRec* l)
    {
        std::vector<Item*> out;
        for (Item* it : items())
            if (it->layer == l)
                out.push_back(it);
        return out;
    }
    // the polygons' area on the layer (outlines less voids), square mils
    double poly_area(LayerRec* l)
    {
        double area = 0;
        for (Item* it : on(l))
            if (itm_kind(it) == kItemPoly)
                area += poly_item_area(it) * 1e6 / (double(kMil) * kMil);
        return area;
    }
    // the boxes shown, as "caption: text", from the log entry `from` on
    std::vector<std::string> boxes(std::size_t from = 0)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "box")
                out.push_back(log[i].caption + ": " + log[i].text);
        return out;
    }
    // the layer's lines as {vertex count, one end, the other} in mils, the
    // lower end first, sorted
    std::vector<std::vector<int>> lines(LayerRec* l)
    {
        std::vector<std::vector<int>> out;
        for (Item* it : on(l))
            if (itm_kind(it) == kItemLine) {
                VertexNode* f = vtx_first(itm_vertices(it));
                VertexNode* e = vtx_last(itm_vertices(it));
                std::pair<int, int> a{f->x / kMil, f->y / kMil}, b{e->x / kMil, e->y / kMil};
                if (b < a)
                    std::swap(a, b);
                out.push_back({vtx_count(itm_vertices(it)), a.first, a.second, b.first, b.second});
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    double oracle_area()
    {
        const std::vector<double> v = poly_test::oracle(kCtOracle, kCtShapes);
        return v.size() == 1 ? v[0] : -1.0;
    }
};

TEST_F(EditCompToLayerRun, AMissingCompositeIsNamedByEitherRoad)
{
    struct Row {
        const char* name;
        int (*run)(AppState*, int, int);
        const char* box;
    } const rows[] = {
        {"rule database", [](AppState* s, int c, int t) { return mc_composite2layer(s, c, t, 0); },
         "Composite to Layer: Composite specified, C5, does not exist!"},
        {"polygon engine", [](AppState* s, int c, int t) { return mc_conv_composite2layer(s, c, t); },
         "Convert Composite to Layer: Composite specified, C5, does not exist!"},
    };
    const int layers = lyr_count(state->current_list);
    for (const Row& r : rows) {
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Composite specified, C5, does not exist!", plat::IDOK);
        state->command->done = 0;
        EXPECT_EQ(r.run(state, 4, -1), 0) << r.name;
        EXPECT_EQ(boxes(from), std::vector<std::string>{r.box}) << r.name;
        EXPECT_EQ(state->command->done, 1) << r.name;
        EXPECT_EQ(lyr_count(state->current_list), layers) << r.name;
    }
}

// The pad keeps a hole, the covered track goes, the crossed track and
// polygon are cut, the untouched three-vertex track comes back as one line;
// the area is shapely's and gerbv draws the result as it draws the composite.
TEST_F(EditCompToLayerRun, TheEngineRoadCutsTheClearDataOutOfANewLayer)
{
    const int highest = lyr_max_number(state->current_list);
    plat::expect_box("Convert Composite to Layer Completed!", plat::IDOK);
    play("conv_composite2layer@ 0, -1\n");
    EXPECT_EQ(state->command->done, 1);
    LayerRec* result = lyr_find_existing(state->current_list, highest + 1);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(lyr_name(result), "FromC1");
    EXPECT_EQ(result->draw_color, (result->flash_color + 1) % 16);
    ASSERT_EQ(boxes().size(), 1u);
    char label[40];
    lyr_label(result, label);
    EXPECT_EQ(boxes()[0], std::string("Convert Composite to Layer: Convert Composite to Layer Completed!\n\nOriginal "
                                      "composite layers are untouched.\nResult is on Layer ") +
                              label + ".");
    // the composite's layers are untouched
    EXPECT_EQ(on(dark).size(), 5u);
    EXPECT_EQ(on(clear).size(), 3u);
    // the untouched track split and joined again; the crossed one's second
    // segment stays a line; the covered short track is gone; the track of
    // its own width keeps it, in single segments (a joined line would be
    // drawn with no D-code)
    EXPECT_EQ(lines(result), (std::vector<std::vector<int>>{{2, 1800, 300, 1800, 1200},
                                                            {2, 2000, 1000, 2300, 1000},
                                                            {2, 2300, 1000, 2300, 1300},
                                                            {3, 2000, 300, 2200, 800}}));
    for (Item* it : on(result)) {
        if (itm_kind(it) == kItemLine) {
            EXPECT_EQ(it->width < 0 ? it->aperture : it->width, it->width < 0 ? kCtTrack : 20 * kMil);
        }
    }
    // the pad: a polygon with one void of the hole's size
    int holed = 0;
    for (Item* it : on(result)) {
        if (itm_kind(it) != kItemPoly || !itm_poly_voids(it) || !itm_first(itm_poly_voids(it)))
            continue;
        ++holed;
        EXPECT_NEAR(poly_item_area(it) * 1e6 / (double(kMil) * kMil), 400.0 * 400 - 100 * 100, 10.0);
    }
    EXPECT_EQ(holed, 1);
    // lines counted as their strokes: the whole area against shapely's
    const double expected = oracle_area();
    if (expected < 0)
        GTEST_SKIP() << "shapely is not installed";
    double area = poly_area(result);
    for (Item* it : on(result))
        if (itm_kind(it) == kItemLine) {
            ListHead* v = itm_vertices(it);
            double length = 0;
            for (VertexNode* a = vtx_first(v), *b = vtx_next(a); b; a = b, b = vtx_next(b))
                length += std::hypot(double(b->x - a->x), double(b->y - a->y)) / kMil;
            area += length * 20 + 3.14159265 * 10 * 10;
        }
    EXPECT_NEAR(area, expected, expected * 0.005);

    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick is missing";
    const std::string composite = dir.file("composite.gbr"), converted = dir.file("converted.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, dark->number, 0, composite.c_str(), 0), 0);
    ASSERT_EQ(gbr_export_sr274x(state, result->number, -1, converted.c_str(), 0), 0);
    const e2e_test::E2ePictureDiff d = e2e_test::e2e_compare_pictures(
        gerbv_test::picture(composite), gerbv_test::picture(converted));
    EXPECT_TRUE(d.agree()) << d.counts << " first only " << d.first_only << ", second only " << d.second_only;
    EXPECT_GT(d.first_dark, 1000);
}

// Onto a layer that holds data: its data stays, the result is added, no
// working layer is left; a dark background surrounds the result by 2.5 inch.
TEST_F(EditCompToLayerRun, OntoATargetWithDataAndUnderADarkBackground)
{
    undo_push_recording(0);
    track(top, {{0, 2400}, {100, 2400}});
    undo_pop_recording();
    const int layers = lyr_count(state->current_list);
    plat::expect_box("Convert Composite to Layer Completed!", plat::IDOK);
    ASSERT_EQ(mc_conv_composite2layer(state, 0, top->number), 1);
    EXPECT_EQ(lyr_count(state->current_list), layers);
    EXPECT_EQ(lyr_max_number(state->current_list), clear->number);
    ASSERT_GT(on(top).size(), 3u);
    EXPECT_EQ(lines(top), (std::vector<std::vector<int>>{{2, 0, 2400, 100, 2400},
                                                         {2, 1800, 300, 1800, 1200},
                                                         {2, 2000, 1000, 2300, 1000},
                                                         {2, 2300, 1000, 2300, 1300},
                                                         {3, 2000, 300, 2200, 800}}));
    EXPECT_NE(boxes()[0].find("Result is on Layer L1:"), std::string::npos) << boxes()[0];

    Box all{};
    sel_box_empty(&all);
    ASSERT_EQ(sel_all_extents(state, &all), 1);
    comp_set_background(comp_find(comp_list(state), 0), 1);
    plat::expect_box("Convert Composite to Layer Completed!", plat::IDOK);
    ASSERT_EQ(mc_conv_composite2layer(state, 0, -1), 1);
    LayerRec* result = lyr_find_existing(state->current_list, lyr_max_number(state->current_list));
    Box frame{};
    sel_box_empty(&frame);
    int polygons = 0;
    for (Item* it : on(result))
        if (itm_kind(it) == kItemPoly) {
            ++polygons;
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v)) {
                frame.minx = std::min(frame.minx, v->x), frame.maxx = std::max(frame.maxx, v->x);
                frame.miny = std::min(frame.miny, v->y), frame.maxy = std::max(frame.maxy, v->y);
            }
        }
    EXPECT_GT(polygons, 0);
    EXPECT_EQ(frame.minx, all.minx - 6350000);
    EXPECT_EQ(frame.maxx, all.maxx + 6350000);
    EXPECT_EQ(frame.miny, all.miny - 6350000);
    EXPECT_EQ(frame.maxy, all.maxy + 6350000);
}

// A meter cancelled while the composite is read leaves no layer and no
// item behind, and says so under the road's title.
TEST_F(EditCompToLayerRun, ACancelledConversionLeavesNoLayer)
{
    struct Row {
        const char* name;
        int (*run)(AppState*);
        const char* box;
    } const rows[] = {
        {"rule database", [](AppState* s) { return mc_composite2layer(s, 0, -1, 0); },
         "Composite to Layer: Conversion process aborted!"},
        {"polygon engine", [](AppState* s) { return mc_conv_composite2layer(s, 0, -1); },
         "Convert Composite to Layer: Conversion process aborted!"},
    };
    const int layers = lyr_count(state->current_list);
    const std::size_t before = items().size();
    for (const Row& r : rows) {
        const std::size_t from = plat::ui_log().size();
        plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
        plat::expect_box("Conversion process aborted!", plat::IDOK);
        state->command->done = 0;
        EXPECT_EQ(r.run(state), 0) << r.name;
        EXPECT_EQ(boxes(from), std::vector<std::string>{r.box}) << r.name;
        EXPECT_EQ(state->command->done, 1) << r.name;
        EXPECT_EQ(lyr_count(state->current_list), layers) << r.name;
        EXPECT_EQ(items().size(), before) << r.name;
    }
}

// The rule-database road: polygons of shapely's area on a new layer, the
// message naming it; an empty composite makes nothing.
TEST_F(EditCompToLayerRun, TheRuleDatabaseRoadMergesIntoPolygons)
{
    const int highest = lyr_max_number(state->current_list);
    plat::expect_box("Convert Composite Completed!", plat::IDOK);
    // the recorded token's third (length) word is ignored
    play("composite2layer@ 0, -1, 7\n");
    EXPECT_EQ(state->command->done, 1);
    EXPECT_STREQ(ui_flash_last(), "Merging Data: C1: Stack");
    LayerRec* result = lyr_find_existing(state->current_list, highest + 1);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(lyr_name(result), "FromC1");
    char text[160];
    std::snprintf(text, sizeof text,
                  "Composite to Layer: Convert Composite Completed!\n\nOriginal composite layers are "
                  "untouched.\nResultant layer is Layer %d.",
                  highest + 2);
    EXPECT_EQ(boxes(), std::vector<std::string>{text});
    for (Item* it : on(result))
        EXPECT_EQ(itm_kind(it), kItemPoly);
    const double expected = oracle_area();
    if (expected < 0)
        GTEST_SKIP() << "shapely is not installed";
    EXPECT_NEAR(poly_area(result), expected, expected * 0.005);

    LayerRec* empty = graphic(5, "Empty");
    ASSERT_EQ(comp_edit(state, 1, 0, empty->number, 1, "Nothing"), 1);
    plat::expect_box("No polygons found in composite!", plat::IDOK);
    const int layers = lyr_count(state->current_list);
    EXPECT_EQ(mc_composite2layer(state, 1, -1, 0), 0);
    EXPECT_EQ(lyr_count(state->current_list), layers);

    // a dark background: a frame half an inch beyond the composite's data
    Box data{};
    sel_box_empty(&data);
    ASSERT_EQ(sel_layer_extents(state, dark, &data), 1);
    sel_layer_extents(state, clear, &data);
    comp_set_background(comp_find(comp_list(state), 0), 1);
    plat::expect_box("Convert Composite Completed!", plat::IDOK);
    ASSERT_EQ(mc_composite2layer(state, 0, -1, 0), 1);
    LayerRec* framed = lyr_find_existing(state->current_list, lyr_max_number(state->current_list));
    Box frame{};
    sel_box_empty(&frame);
    for (Item* it : on(framed))
        for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v)) {
            frame.minx = std::min(frame.minx, v->x), frame.maxx = std::max(frame.maxx, v->x);
            frame.miny = std::min(frame.miny, v->y), frame.maxy = std::max(frame.maxy, v->y);
        }
    EXPECT_EQ(frame.minx, data.minx - 1270000);
    EXPECT_EQ(frame.maxx, data.maxx + 1270000);
    EXPECT_EQ(frame.miny, data.miny - 1270000);
    EXPECT_EQ(frame.maxy, data.maxy + 1270000);
}

}  // namespace
