// Fill settings, fill classes and the fill macro commands; filling polygons
// with solid strokes, hatch lines, D-code flashes and borders, the progress
// meter's cancel, and the fills checked against shapely's geometry.
#include <cmath>
#include <cstdlib>
#include <set>

#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::kMil;
using poly_test::ring;

using PolyFill = poly_test::Fixture;

FillSettings pfill_settings(int type, int method, int dcode)
{
    FillSettings s{};
    fill_settings_defaults(&s, method, 1);
    s.word[kFwType] = type;
    s.word[kFwDcode] = dcode;
    return s;
}

std::vector<Item*> pfill_strokes(Item* polygon)
{
    std::vector<Item*> out;
    for (Item* s = itm_first(itm_poly_fill_lines(polygon)); s; s = itm_next(s))
        out.push_back(s);
    return out;
}

TEST(PolyFillSettings, DefaultsClassesAndMacroCommands)
{
    poly_fill_state_reset();
    FillSettings s{};
    for (std::int32_t& w : s.word)
        w = 77;
    fill_settings_defaults(&s, kFillVector, 0);
    EXPECT_EQ(s.word[kFwLineAngle + 1], 45);
    EXPECT_EQ(s.word[kFwStep + 2], 254000);
    EXPECT_EQ(s.word[kFwLayer], 77) << "kept without full";
    fill_settings_defaults(&s, kFillRaster, 1);
    EXPECT_EQ(s.word[kFwClearance], 254000);
    EXPECT_EQ(s.word[kFwDcode], 10);

    // the keyword commands: case does not matter, unknown words change nothing
    EXPECT_EQ(mc_polyfillpattern(nullptr, "hatched"), 1);
    EXPECT_EQ(poly_fill_state()->current.word[kFwType], 1);
    EXPECT_EQ(mc_polyfillpattern(nullptr, "LINES"), 0);
    EXPECT_EQ(poly_fill_state()->current.word[kFwType], 1);
    mc_polyfillmethod(nullptr, "Outline");
    EXPECT_EQ(poly_fill_state()->current.word[kFwMethod], 0);
    mc_polyaddtype(nullptr, "areafill");
    EXPECT_EQ(poly_fill_state()->add_mode, 2);
    mc_polyfilltoborder("Yes");
    mc_polydeleteislands("no");
    EXPECT_EQ(poly_fill_state()->fill_to_border, 1);
    EXPECT_EQ(poly_fill_state()->delete_islands, 0);
    EXPECT_EQ(poly_fill_state()->area_fill_resolution, 1);
    // the indexed commands: indexes outside 0..2 change nothing at all
    const FillSettings before = poly_fill_state()->current;
    for (int index : {-1, 3, 100}) {
        EXPECT_EQ(mc_polypatdcode(nullptr, index, 55), 0);
        EXPECT_EQ(mc_polypatangle(nullptr, index, 55), 0);
        EXPECT_EQ(mc_polypatoffset(nullptr, index, 55), 0);
        EXPECT_EQ(mc_polypatstep(nullptr, index, 55), 0);
    }
    EXPECT_EQ(std::memcmp(&before, &poly_fill_state()->current, sizeof before), 0);
    mc_polypatstep(nullptr, 2, 4444);
    EXPECT_EQ(poly_fill_state()->current.word[kFwStep + 2], 4444);
    poly_fill_state_reset();
}

TEST_F(PolyFill, FillClassTableAndWriterDcodes)
{
    Item* p = add_polygon(box_ring(0, 0, 100000, 100000));
    ASSERT_NE(p, nullptr);
    int c = -1;
    EXPECT_EQ(poly_fill_class(p, &c), 0);
    EXPECT_EQ(c, 0);
    ListHead* list = nullptr;
    EXPECT_EQ(poly_fill_voids(p, &list), 0);
    EXPECT_EQ(poly_fill_strokes(p, &list), 2);
    EXPECT_EQ(list, nullptr);
    itm_poly_set_subtype(p, 1);
    EXPECT_EQ(poly_fill_class(p, &c), 1) << "fill word 1 without settings has no class";
    EXPECT_EQ(poly_fill_outline(p, &list), 1);
    struct Case {
        int type, method, expected;
    } cases[] = {{kFillSolid, kFillVector, 1}, {kFillHatched, kFillVector, 2}, {kFillDcode, kFillVector, 3},
                 {kFillDcode, kFillOutline, 2}, {kFillSolid, kFillRaster, 1}};
    for (const Case& k : cases) {
        FillSettings s = pfill_settings(k.type, k.method, 10);
        FillSettings* copy = nullptr;
        fill_settings_dup(&copy, &s);
        if (FillSettings* old = itm_poly_set_fill_settings(p, copy))
            fill_settings_free(old);
        EXPECT_EQ(poly_fill_class(p, &c), 0);
        EXPECT_EQ(c, k.expected) << k.type << ' ' << k.method;
    }
    itm_poly_set_subtype(p, 2);
    EXPECT_EQ(poly_fill_class(p, &c), 0);
    EXPECT_EQ(c, 4);

    // the largest D-code: ties keep the earlier; lines below D10 do not stand for the polygon
    FillSettings h = pfill_settings(kFillHatched, kFillVector, 10);
    h.word[kFwLineDcode] = 13;  // 10 mil, as wide as D10
    h.word[kFwLineDcode + 1] = 11;
    h.word[kFwLineDcode + 2] = 11;
    EXPECT_EQ(fill_settings_update_largest(state, &h), 11);
    h.word[kFwLineDcode + 1] = 13;
    h.word[kFwLineDcode + 2] = 12;
    EXPECT_EQ(fill_settings_update_largest(state, &h), 10);
    EXPECT_EQ(fill_settings_largest_size(state, &h), 10 * kMil);
    itm_poly_set_subtype(p, 1);
    h.word[kFwLineDcode] = h.word[kFwLineDcode + 1] = h.word[kFwLineDcode + 2] = 5;
    FillSettings* copy = nullptr;
    fill_settings_dup(&copy, &h);
    fill_settings_free(itm_poly_set_fill_settings(p, copy));
    int dcode = 0;
    std::int32_t size = 0;
    EXPECT_EQ(poly_fill_dcode(state, p, &dcode, &size), 0);
    EXPECT_EQ(dcode, 10);
    EXPECT_EQ(size, 10 * kMil);
    EXPECT_EQ(poly_params_get(copy, 1), copy->word[0]) << "field n is word n - 1";
    EXPECT_EQ(poly_params_set(copy, 23, 1), 0);
}

TEST_F(PolyFill, RebuildAfterReadingRecomputesBoxAndLargestDcode)
{
    Item* p = add_polygon(box_ring(0, 0, 1000, 1000));
    ASSERT_NE(p, nullptr);
    FillSettings s = pfill_settings(kFillSolid, kFillVector, 11);
    FillSettings* copy = nullptr;
    fill_settings_dup(&copy, &s);
    fill_settings_free(itm_poly_set_fill_settings(p, copy));
    itm_poly_set_subtype(p, 1);
    vtx_set(vtx_first(itm_vertices(p)), -500, 0, 0);
    ASSERT_EQ(poly_fill_rebuild(state, p), 1);
    EXPECT_EQ(itm_box(p).minx, -500);
    EXPECT_EQ(copy->word[kFwLargest], 11);
    EXPECT_EQ(itm_poly_fill_lines(p)->count, 0) << "never filled again";
}

TEST_F(PolyFill, SolidFillOfA100MilSquareWithD10)
{
    Item* p = add_polygon(box_ring(0, 0, 100 * kMil, 100 * kMil));
    ASSERT_NE(p, nullptr);
    FillSettings s = pfill_settings(kFillSolid, kFillVector, 10);
    ASSERT_EQ(poly_fill_list(state, p, &s), 0);
    const std::vector<Item*> strokes = pfill_strokes(p);
    // 9-mil spacing from the bottom edge: 12 strokes below the top, then the border
    ASSERT_EQ(strokes.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        const std::vector<DbPoint> v = poly_test::points(itm_vertices(strokes[std::size_t(i)]));
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].y, i * 9 * kMil);
        EXPECT_EQ(v[0].x, 0);
        EXPECT_EQ(v[1].x, 100 * kMil);
        EXPECT_EQ(itm_aperture(strokes[std::size_t(i)]), apt_index_of_dcode(10));
        EXPECT_EQ(itm_width(strokes[std::size_t(i)]), -1);
    }
    EXPECT_EQ(vtx_count(itm_vertices(strokes.back())), 5) << "the border along the outline";
    EXPECT_EQ(itm_poly_subtype(p), 1);
    EXPECT_NE(itm_poly_fill_settings(p), &s) << "the polygon holds its own copy";
}

// Memory short for a stroke's vertex list: the fill fails (-1) and the
// program goes on; the strokes made before it stay.
TEST_F(PolyFill, AStrokeListThatCannotBeHadFailsTheFill)
{
    Item* p = add_polygon(box_ring(0, 0, 100 * kMil, 100 * kMil));
    ASSERT_NE(p, nullptr);
    FillSettings s = pfill_settings(kFillSolid, kFillVector, 10);
    ASSERT_EQ(poly_fill_list(state, p, &s), 0);
    const std::size_t before = pfill_strokes(p).size();
    ASSERT_EQ(before, 13u);
    // run apart, so that a fill that ends the program shows as its exit
    EXPECT_EXIT(
        {
            mem_kit_inject_failure(0);
            const int r = poly_fill_solid_and_border(state, p, &s);
            mem_kit_inject_failure(-1);
            std::exit(r == -1 && pfill_strokes(p).size() == before ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(PolyFill, ScanLineThroughAVertexTouchingIt)
{
    // a notch from the top edge down to (50, 45) mil, on the sixth scan line:
    // its neighbours both lie above, so the line only touches it
    Item* p = add_polygon(ring({{0, 0}, {0, 100 * kMil}, {40 * kMil, 100 * kMil}, {50 * kMil, 45 * kMil},
                                {60 * kMil, 100 * kMil}, {100 * kMil, 100 * kMil}, {100 * kMil, 0}}));
    ASSERT_NE(p, nullptr);
    FillSettings s = pfill_settings(kFillSolid, kFillVector, 10);
    s.word[kFwFlags] = kFillFlagNoBorder;
    ASSERT_EQ(poly_fill_list(state, p, &s), 0);
    int at45 = 0;
    for (Item* stroke : pfill_strokes(p)) {
        const std::vector<DbPoint> v = poly_test::points(itm_vertices(stroke));
        if (v[0].y != 45 * kMil)
            continue;
        ++at45;
        EXPECT_EQ(v[0].x, 0);
        EXPECT_EQ(v[1].x, 100 * kMil);
    }
    EXPECT_EQ(at45, 1);
}

TEST_F(PolyFill, HatchAnglesAndSpacing)
{
    auto hatch = [&](int angle, std::int32_t step) {
        Item* p = add_polygon(box_ring(0, 0, 100 * kMil, 100 * kMil));
        FillSettings s = pfill_settings(kFillHatched, kFillVector, 10);
        s.word[kFwLineDcode + 1] = s.word[kFwLineDcode + 2] = 0;
        s.word[kFwLineAngle] = angle;
        s.word[kFwStep] = step;
        s.word[kFwFlags] = kFillFlagNoBorder;
        EXPECT_EQ(poly_fill_list(state, p, &s), 0);
        std::vector<std::vector<DbPoint>> lines;
        for (Item* stroke : pfill_strokes(p))
            lines.push_back(poly_test::points(itm_vertices(stroke)));
        return lines;
    };
    const auto minus30 = hatch(-30, 10 * kMil), plus150 = hatch(150, 10 * kMil);
    ASSERT_FALSE(minus30.empty());
    ASSERT_EQ(minus30.size(), plus150.size());
    for (std::size_t i = 0; i < minus30.size(); ++i) {
        EXPECT_EQ(minus30[i][0].x, plus150[i][0].x);
        EXPECT_EQ(minus30[i][1].y, plus150[i][1].y);
        const double slope = double(minus30[i][1].y - minus30[i][0].y) / double(minus30[i][1].x - minus30[i][0].x);
        EXPECT_NEAR(slope, std::tan(150.0 * 3.141592653589793 / 180.0), 1e-3);
    }
    // 45 degrees: the step is measured along the box edge, so the lines lie s / sqrt 2 apart
    const auto d45 = hatch(45, 10 * kMil);
    ASSERT_GE(d45.size(), 3u);
    std::set<double> offsets;
    for (const auto& l : d45)
        offsets.insert((double(l[0].y) - double(l[0].x)) / std::sqrt(2.0));
    std::vector<double> sorted(offsets.begin(), offsets.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_NEAR(sorted[i] - sorted[i - 1], 10 * kMil / std::sqrt(2.0), 2.0);
    // 360 gives horizontal lines like 0
    const auto d360 = hatch(360, 10 * kMil), d0 = hatch(0, 10 * kMil);
    ASSERT_EQ(d360.size(), d0.size());
    for (const auto& l : d360)
        EXPECT_EQ(l[0].y, l[1].y);
}

TEST_F(PolyFill, DcodeFillSharesOneGridAndRefusesZeroSteps)
{
    Item* a = add_polygon(box_ring(0, 0, 100 * kMil, 60 * kMil));
    Item* b = add_polygon(box_ring(130 * kMil, 7 * kMil, 230 * kMil, 60 * kMil));
    ASSERT_TRUE(a && b);
    FillSettings s = pfill_settings(kFillDcode, kFillVector, 10);
    s.word[kFwLineDcode] = 12;
    s.word[kFwLineDcode + 1] = 0;  // row 2 places nothing but still advances
    s.word[kFwRowOffset] = 3 * kMil;
    s.word[kFwStep] = 15 * kMil;
    s.word[kFwStep + 2] = 10 * kMil;
    ASSERT_EQ(poly_fill_list(state, a, &s), 0);
    std::set<std::int64_t> xs_mod, ys_mod;
    int flashes = 0;
    for (Item* p : {a, b}) {
        EXPECT_EQ(itm_poly_fill_lines(p)->count, 0) << "a D-code fill draws no border";
        for (PadNode* f = static_cast<PadNode*>(itm_poly_fill_pads(p)->first); f; f = f->next) {
            ++flashes;
            xs_mod.insert(((f->x - (-2) - 3 * kMil) % (15 * kMil) + 15 * kMil) % (15 * kMil));
            ys_mod.insert(((f->y - (-2)) % (20 * kMil) + 20 * kMil) % (20 * kMil));
            EXPECT_EQ(f->dcode, apt_index_of_dcode(12));
        }
    }
    EXPECT_GT(flashes, 10);
    EXPECT_EQ(xs_mod.size(), 1u) << "both polygons on one X grid";
    EXPECT_EQ(ys_mod.size(), 1u) << "only row 1 rows, every other row";
    // a Y step (or a used row's X step) below 1 would never end: nothing placed, -1
    for (int word : {int(kFwStep) + 2, int(kFwStep)}) {
        Item* c = add_polygon(box_ring(0, 0, 10 * kMil, 10 * kMil));
        c->next = nullptr;
        FillSettings z = s;
        z.word[word] = 0;
        EXPECT_EQ(poly_fill_list(state, c, &z), -1) << word;
        EXPECT_EQ(itm_poly_fill_pads(c)->count, 0);
        EXPECT_EQ(vtx_count(itm_vertices(c)), 5) << "the outline stays";
    }
}

TEST_F(PolyFill, CancelInTheMeterKeepsTheStrokesMade)
{
    Item* p = add_polygon(box_ring(0, 0, 400 * kMil, 400 * kMil));
    FillSettings s = pfill_settings(kFillSolid, kFillVector, 12);  // 5 mil: 80 scan lines
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(poly_fill_list(state, p, &s), 1);
    const int made = itm_poly_fill_lines(p)->count;
    EXPECT_GE(made, 1);
    EXPECT_LT(made, 80) << "stopped at the first meter update after the cancel";
}

TEST_F(PolyFill, StrokesAndBorderCoverThePolygonGrownByHalfTheStroke)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    Item* p = add_polygon(ring({{0, 0}, {0, 80 * kMil}, {60 * kMil, 120 * kMil}, {130 * kMil, 40 * kMil},
                                {90 * kMil, 0}}));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(add_void(p, box_ring(30 * kMil, 20 * kMil, 60 * kMil, 50 * kMil)), nullptr);
    std::string input = std::to_string(5 * kMil) + "\n" + poly_test::coords(itm_vertices(p)) + "\n";
    for (Item* v = itm_first(itm_poly_voids(p)); v; v = itm_next(v))
        input += poly_test::coords(itm_vertices(v)) + "\n";
    for (int type : {kFillSolid, kFillHatched}) {
        // each run fills the same polygon afresh
        itm_list_delete_all(state, itm_poly_fill_lines(p), 0);
        FillSettings s = pfill_settings(type, kFillVector, 10);
        for (int i = 0; i < 3; ++i)
            s.word[kFwLineDcode + i] = 10;
        s.word[kFwLineAngle] = 0;
        s.word[kFwLineAngle + 1] = 90;
        s.word[kFwStep] = s.word[kFwStep + 1] = s.word[kFwStep + 2] = 9 * kMil;
        ASSERT_EQ(poly_fill_list(state, p, &s), 0);
        std::string strokes = "S\n";
        for (Item* st : pfill_strokes(p))
            strokes += poly_test::coords(itm_vertices(st)) + "\n";
        const std::vector<double> r = poly_test::oracle(R"PY(
import sys
from shapely.geometry import Polygon, LineString
from shapely.ops import unary_union
lines = open(sys.argv[1]).read().split('\n')
r = float(lines[0])
rings, strokes, part = [], [], 0
for line in lines[1:]:
    if line.strip() == 'S':
        part = 1
        continue
    if not line.strip():
        continue
    v = [float(s) for s in line.split()]
    pts = list(zip(v[0::2], v[1::2]))
    (strokes if part else rings).append(pts)
poly = Polygon(rings[0], rings[1:])
ref = poly.buffer(r, resolution=64)
ours = unary_union([LineString(s).buffer(r, resolution=64) for s in strokes if len(s) > 1])
print(ref.symmetric_difference(ours).area / ref.area)
)PY",
                                                        input + strokes);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_LT(r[0], 0.01) << "fill type " << type;
    }
}

}  // namespace
