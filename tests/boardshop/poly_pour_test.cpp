// Poly pour on small designs: the poured area against shapely's border less
// the grown off-net obstacles, the smallest piece kept, islands, fill to
// border, the polygon around the border, and Cancel at each of the four
// points leaving no result and no temporary Item.
#include <cstdio>
#include <string>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

using poly_test::kMil;

// border less the union of the obstacles: "B ring", "D x y r" (disc), "Q x0 y0
// x1 y1 grow" (rectangle grown with mitred corners), "L grow x y x y ..." (line
// grown with round ends); mils
const char* const kPourOracle = R"(
import sys
from shapely.geometry import Polygon, Point, LineString, box
from shapely.ops import unary_union
border = None
cuts = []
for line in open(sys.argv[1]):
    w = line.split()
    if not w:
        continue
    v = [float(t) for t in w[1:]]
    if w[0] == 'B':
        border = Polygon(list(zip(v[0::2], v[1::2])))
    elif w[0] == 'D':
        cuts.append(Point(v[0], v[1]).buffer(v[2], 256))
    elif w[0] == 'Q':
        cuts.append(box(v[0], v[1], v[2], v[3]).buffer(v[4], join_style=2))
    elif w[0] == 'L':
        cuts.append(LineString(list(zip(v[1::2], v[2::2]))).buffer(v[0], 256))
print(border.difference(unary_union(cuts)).area)
)";

class PolyPour : public poly_test::Fixture {
public:
    LayerRec* layer = nullptr;
    ListHead* design_items = nullptr;
    ListHead* design_pads = nullptr;

    void SetUp() override
    {
        poly_test::Fixture::SetUp();
        layer = lyr_find(state->current_list, 0);
        design_items = dsn_item_list(state);
        design_pads = dsn_pad_list(state);
        ui_toolbar_set_net_name(state, "GND");
        poly_pour_set_clearance(10 * kMil);
    }
    void TearDown() override
    {
        ui_toolbar_set_net_name(state, "");
        poly_pour_set_clearance(0);
        poly_test::Fixture::TearDown();
    }
    NetRec* net(const char* name) { return net_find_or_create(state, name); }
    // the border as the Add Polygon command leaves it: registered on the layer
    Item* border(ListHead* outline)
    {
        const DrawAttr a{layer, -1, 0x01, 0};
        Item* p = poly_add_from_vertices(state, design_items, outline, &a, 1, 1);
        EXPECT_NE(p, nullptr);
        return p;
    }
    void pad(std::int32_t x, std::int32_t y, int dcode, NetRec* on = nullptr)
    {
        ASSERT_NE(pad_create(state, design_pads, x * kMil, y * kMil, layer, apt_index_of_dcode(dcode), on, 1),
                  nullptr);
    }
    Item* trace(std::initializer_list<DbPoint> mils, int dcode, NetRec* on = nullptr)
    {
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : mils)
            vtx_append(v, p.x * kMil, p.y * kMil, 0);
        const DrawAttr a{layer, apt_index_of_dcode(dcode), 0x80, -1};
        return itm_add_line(state, design_items, v, &a, on, 1);
    }
    Item* polygon(ListHead* outline)
    {
        const DrawAttr a{layer, -1, 0x01, 0};
        return poly_add_from_vertices(state, design_items, outline, &a, 1, 1);
    }
    static ListHead* mil_box(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        return poly_test::box_ring(x0 * kMil, y0 * kMil, x1 * kMil, y1 * kMil);
    }
    // square mils of the result
    double result_area()
    {
        double a = 0;
        for (Item* p = itm_first(items); p; p = itm_next(p))
            a += poly_item_area(p) * 1e6 / (double(kMil) * kMil);
        return a;
    }
    int layer_items() { return lyr_item_index(layer) ? lyr_item_index(layer)->count : 0; }
};

TEST_F(PolyPour, AreaIsTheBorderLessTheGrownOffNetObstacles)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    Item* b = border(mil_box(0, 0, 1000, 800));
    NetRec* gnd = net("GND");
    NetRec* sig = net("SIG");
    pad(200, 200, 10, gnd);     // on the pour net: no clearance
    pad(400, 200, 10, sig);     // 10-mil round on another net
    pad(600, 200, 13);          // 10-mil square on no net
    pad(3000, 3000, 10);        // far outside the border
    trace({{100, 500}, {900, 500}}, 10);           // round 10 mil
    trace({{100, 650}, {900, 650}}, 11, gnd);      // on the pour net
    trace({{100, 350}, {500, 350}}, 13);           // square aperture
    // a plane polygon around the border whose void holds it: ignored, no question
    Item* around = polygon(mil_box(-500, -500, 1500, 1300));
    const DrawAttr va{layer, -1, 0x01, 0};
    ASSERT_NE(poly_add_from_vertices(state, itm_poly_voids(around), mil_box(-100, -100, 1100, 900), &va, -1, 0),
              nullptr);
    const int before = design_items->count;

    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(poly_pour_status(), 0);
    ASSERT_GE(items->count, 1);
    for (Item* p = itm_first(items); p; p = itm_next(p)) {
        DrawAttr a{};
        itm_get_attr(p, &a);
        EXPECT_EQ(a.layer, layer);
        EXPECT_EQ(a.dcode, -1);
        EXPECT_EQ(a.flags & 0x01, 0x01u);
    }
    EXPECT_EQ(design_items->count, before) << "the temporary copies are gone, the border stays";

    const std::string input = "B 0 0 0 800 1000 800 1000 0\n"
                              "D 400 200 15\n"
                              "Q 595 195 605 205 10\n"
                              "L 15 100 500 900 500\n"
                              "Q 95 345 505 355 10\n";
    const std::vector<double> expected = poly_test::oracle(kPourOracle, input);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_NEAR(result_area(), expected[0], expected[0] * 0.005);
    // no clearance round the pour net's pad, one round the other net's
    auto covered = [&](std::int32_t x, std::int32_t y) {
        for (Item* p = itm_first(items); p; p = itm_next(p))
            if (poly_point_in_item(x * kMil, y * kMil, p))
                return true;
        return false;
    };
    EXPECT_TRUE(covered(200, 200 + 14));
    EXPECT_FALSE(covered(400, 200 + 14));
    EXPECT_TRUE(covered(400, 200 + 16));
}

TEST_F(PolyPour, PiecesBelowTwoMilSquareAreDroppedAndExactlyTwoMilSquareKept)
{
    // a 10-mil square pad at x = 8 mil grown by 1 mil cuts x 2..14 mil: the
    // left piece is 2 x 2 mil, the right one 1.9 x 2 mil
    poly_pour_set_clearance(kMil);
    Item* b = border(poly_test::box_ring(0, 0, 15 * kMil + 9 * kMil / 10, 2 * kMil));
    pad(8, 1, 13);
    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    ASSERT_EQ(items->count, 1);
    EXPECT_NEAR(poly_item_area(itm_first(items)), 645.16, 1e-6);
    EXPECT_LE(itm_first(items)->box.maxx, 2 * kMil);
}

TEST_F(PolyPour, IslandsInsideARingOfTracesGoWithDeleteIslands)
{
    Item* b = border(mil_box(0, 0, 1000, 1000));
    trace({{300, 300}, {300, 700}, {700, 700}, {700, 300}, {300, 300}}, 10);
    for (int islands : {0, 1}) {
        poly_fill_state()->delete_islands = islands;
        EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
        EXPECT_EQ(items->count, islands ? 1 : 2) << islands;
        if (islands) {
            // the piece left touches the border
            DbPoint on_a{}, on_b{};
            EXPECT_EQ(chk_polygon_polygon_distance(state, itm_first(items), b, &on_a, &on_b), 0);
        }
    }
}

TEST_F(PolyPour, FillToBorderIgnoresAPadCentredOutsideTheBorder)
{
    Item* b = border(mil_box(0, 0, 100, 100));
    pad(104, 50, 10);  // its 15-mil clearance would reach 11 mil inside
    for (int to_border : {0, 1}) {
        poly_fill_state()->fill_to_border = to_border;
        EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
        ASSERT_EQ(items->count, 1);
        if (to_border)
            EXPECT_NEAR(result_area(), 100.0 * 100, 1.0);
        else
            EXPECT_LT(result_area(), 100.0 * 100 - 100);
    }
}

TEST_F(PolyPour, ClustersAndFillToBorderAgainstShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    struct Case {
        const char* name;
        int fill_to_border;
        void (*build)(PolyPour&);
        const char* cuts;  // oracle lines besides the border
    };
    const Case cases[] = {
        // 10-mil pads 2 mil apart: the touch distance is 1 mil, so two
        // clusters whose grown shapes overlap
        {"two clusters overlapping", 0,
         [](PolyPour& t) {
             t.pad(400, 500, 10);
             t.pad(412, 500, 10);
         },
         "D 400 500 15\nD 412 500 15\n"},
        {"a trace crossing the border twice counts with fill to border", 1,
         [](PolyPour& t) { t.trace({{-50, 500}, {1050, 500}}, 10); }, "L 15 -50 500 1050 500\n"},
        {"a trace from outside ending inside is passed over with fill to border", 1,
         [](PolyPour& t) { t.trace({{-50, 300}, {300, 300}}, 10); }, ""},
        {"the same trace cuts without fill to border", 0,
         [](PolyPour& t) { t.trace({{-50, 300}, {300, 300}}, 10); }, "L 15 -50 300 300 300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        poly_fill_state()->fill_to_border = c.fill_to_border;
        Item* b = border(mil_box(0, 0, 1000, 1000));
        c.build(*this);
        EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
        const std::string input = std::string("B 0 0 0 1000 1000 1000 1000 0\n") + c.cuts;
        const std::vector<double> expected = poly_test::oracle(kPourOracle, input);
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_NEAR(result_area(), expected[0], expected[0] * 0.001);
        itm_list_delete_all(state, items, 0);
        for (Item* t = itm_first(design_items); t;) {
            Item* next = itm_next(t);
            itm_delete(state, design_items, t, 1);
            t = next;
        }
        pad_list_delete_all(state, design_pads, 1);
    }
}

TEST_F(PolyPour, ZeroClearanceStillGrowsObstaclesByTwoUnits)
{
    poly_pour_set_clearance(0);
    Item* b = border(mil_box(0, 0, 100, 100));
    pad(50, 50, 10);  // radius 5 mil
    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    ASSERT_EQ(items->count, 1);
    Item* p = itm_first(items);
    const std::int32_t edge = 50 * kMil + 5 * kMil;
    EXPECT_FALSE(poly_point_in_item(edge + 1, 50 * kMil, p));
    EXPECT_TRUE(poly_point_in_item(edge + 4, 50 * kMil, p));
}

TEST_F(PolyPour, NewAsTheNetNameMakesTheNextGeneratedNetAndTheSpinnerRuns)
{
    ui_toolbar_set_net_name(state, "[New]");
    const int counter = state->settings->net_name_counter;
    char name[32];
    std::snprintf(name, sizeof name, "$Net%d", counter);
    Item* b = border(mil_box(0, 0, 100, 100));
    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    EXPECT_STREQ(ui_toolbar_kept_net_name(), name);
    EXPECT_NE(net_find(state, name), nullptr);
    EXPECT_EQ(state->settings->net_name_counter, counter + 1);
    EXPECT_EQ(std::string(ui_flash_last()).rfind("Thinking...", 0), 0u) << ui_flash_last();
    // "[None]": no net, so a pad on no net is still an obstacle
    ui_toolbar_set_net_name(state, "[None]");
    pad(50, 50, 10);
    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    EXPECT_LT(result_area(), 100.0 * 100 - 600);
    // the words are matched exactly: "[new]" is a net of that name
    const int before = state->settings->net_name_counter;
    ui_toolbar_set_net_name(state, "[new]");
    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    EXPECT_NE(net_find(state, "[new]"), nullptr);
    EXPECT_EQ(state->settings->net_name_counter, before);
    // four frames in turn; turning it off starts them again
    poly_pour_spinner(state, 0);
    const char* const frames[] = {" -+-  ", "  \\   ", "  |   ", "  /   ", " -+-  "};
    for (const char* f : frames) {
        poly_pour_spinner(state, 1);
        EXPECT_EQ(std::string(ui_flash_last()), std::string("Thinking...") + f);
    }
    poly_pour_spinner(state, 0);
    poly_pour_spinner(state, 1);
    EXPECT_EQ(std::string(ui_flash_last()), "Thinking... -+-  ");
    poly_pour_spinner(state, 0);
}

TEST_F(PolyPour, ExcludedObstaclesCutNothing)
{
    Item* b = border(mil_box(0, 0, 100, 100));
    pad(50, 50, 10);
    Item* t = trace({{10, 20}, {90, 20}}, 10);
    ListHead* exclusions = lst_new_counted();
    ref_make_item_to(exclusions, design_items, t);
    ref_append_new(exclusions, ref_make_pad(pad_last(design_pads)));
    EXPECT_EQ(poly_pour(state, b, layer, items, exclusions), 1);
    ASSERT_EQ(items->count, 1);
    EXPECT_NEAR(result_area(), 100.0 * 100, 1.0);
    ref_release_list(exclusions);
    lst_free_head(exclusions);
}

TEST_F(PolyPour, ABorderInsideAPolygonAsksWhetherToAbort)
{
    Item* b = border(mil_box(0, 0, 100, 100));
    polygon(mil_box(-50, -50, 150, 150));
    // No: the polygon is passed over and the pour goes on
    plat::expect_box("Polygon must be inside polygon void.\nAbort processing?", plat::IDNO);
    EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(items->count, 1);
    EXPECT_NEAR(result_area(), 100.0 * 100, 1.0);
}

// Cancel at each point where the pour may stop: nothing is poured and the
// temporary copies are gone.
TEST_F(PolyPour, CancelAtEachPointLeavesNoResultAndNoTemporaryItem)
{
    struct Case {
        const char* name;
        void (*script)();
        bool many_pads;
        bool around;
    };
    const Case cases[] = {
        {"cancel dialog during collection",
         [] { plat::expect_dialog("StatusCancelDlg", {plat::ui::click(plat::IDCANCEL)}); }, true, false},
        {"Yes to the void question",
         [] { plat::expect_box("Polygon must be inside polygon void.\nAbort processing?", plat::IDYES); }, false,
         true},
        {"Cancel while converting",
         [] { plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)}); }, false, false},
        {"Cancel while merging",
         [] {
             plat::expect_dialog("MeterDlgBox", {});
             plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item* b = border(mil_box(0, 0, 1000, 1000));
        const int pads = c.many_pads ? 150 : 3;
        for (int i = 0; i < pads; ++i)
            pad(50 + 6 * i, 500, 12);
        trace({{100, 100}, {900, 100}}, 10);
        Item* around = c.around ? polygon(mil_box(-50, -50, 1050, 1050)) : nullptr;
        const int items_before = design_items->count, index_before = layer_items();
        c.script();
        EXPECT_EQ(poly_pour_no_exclusions(state, b, layer, items), 0);
        EXPECT_EQ(poly_pour_status(), 9);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(items->count, 0);
        EXPECT_EQ(design_items->count, items_before);
        EXPECT_EQ(layer_items(), index_before);
        EXPECT_TRUE(plat::IsWindowEnabled(state->window->main));
        // the next case starts from an empty layer
        (void)around;
        for (Item* t = itm_first(design_items); t;) {
            Item* next = itm_next(t);
            itm_delete(state, design_items, t, 1);
            t = next;
        }
        pad_list_delete_all(state, design_pads, 1);
    }
}

}  // namespace
