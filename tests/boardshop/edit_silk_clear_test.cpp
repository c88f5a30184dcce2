// Clear silkscreen: lines over round and square pads cut back to the pad's
// outline grown by half the line width and the clearance, a line string
// split into its untouched parts and the surviving pieces, stubs not longer
// than the minimum dropped, flashes outside the D-code filter left alone,
// circles clipped as the line strings they become, a second run on a new
// "silk.gbr" layer, the silkscreen layer untouched and nothing left to undo;
// the result read back by gerbv and measured by shapely.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "photoplot/photoplot.h"

#include "edit_add_fixture.h"
#include "gerbv_util.h"
#include "poly_test_util.h"

namespace {

using edit_add_test::kMil;

constexpr int kSilkPadRound = 10;   // 60 mil round pad
constexpr int kSilkPadSquare = 12;  // 60 mil square pad
constexpr int kSilkLineDcode = 11;  // 10 mil round line
constexpr std::int32_t kSilkClear = 5 * kMil;
// a round pad's cut lies this far from its centre: r + w/2 + c
constexpr std::int32_t kSilkReach = 30 * kMil + 5 * kMil + kSilkClear;

struct SilkSeg {
    DbPoint a, b;
};

class EditSilkClear : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        set_aperture(kSilkPadRound, 1, 60 * kMil);
        set_aperture(kSilkLineDcode, 1, 10 * kMil);
        set_aperture(kSilkPadSquare, 2, 60 * kMil);
        silk = named_layer("SilkTop", 7);
        mask = named_layer("MaskTop", 11);
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    void set_aperture(int dcode, int type, std::int32_t size)
    {
        ASSERT_GE(apt_table_set_from_params(state->apertures, apt_index_of_dcode(dcode), type, size, size, 0.0,
                                            nullptr, nullptr),
                  0);
    }
    LayerRec* named_layer(const char* name, int type)
    {
        LayerRec* l = lyr_new_last(state->current_list);
        str_copy_n(l->name, name, sizeof l->name);
        lyr_put_type(l, type);
        l->status = 0;
        return l;
    }
    void line(std::vector<DbPoint> pts)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : pts)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{silk, apt_index_of_dcode(kSilkLineDcode), 0, -1};
        undo_push_recording(0);
        itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
    }
    void circle(std::int32_t cx, std::int32_t cy, std::int32_t r)
    {
        DrawAttr attr{silk, apt_index_of_dcode(kSilkLineDcode), 0, -1};
        undo_push_recording(0);
        itm_add_circle(state, dsn_item_list(state), cx, cy, r, &attr, nullptr, 1);
        undo_pop_recording();
    }
    void pad(std::int32_t x, std::int32_t y, int dcode = kSilkPadRound)
    {
        undo_push_recording(0);
        pad_create(state, dsn_pad_list(state), x, y, mask, apt_index_of_dcode(dcode), nullptr, 1);
        undo_pop_recording();
    }
    int run(const char* filter = nullptr, std::int32_t stub = 10 * kMil)
    {
        return silk_clear(state, silk->number, mask->number, kSilkClear, stub, filter);
    }
    // the layer named "silk.gbr" made by the n-th run (from 0)
    LayerRec* work(int n = 0)
    {
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            if (std::string(l->name) == "silk.gbr" && n-- == 0)
                return l;
        return nullptr;
    }
    std::vector<Item*> items_on(LayerRec* layer)
    {
        std::vector<Item*> out;
        for (LayerIndexNode* n = layer ? itm_index_first(layer->item_index) : nullptr; n; n = itm_index_next(n))
            if (Item* it = itm_index_item(n))
                out.push_back(it);
        return out;
    }
    // every segment of the layer's lines, in mils, sorted
    std::vector<std::vector<int>> lines_mils(LayerRec* layer)
    {
        std::vector<std::vector<int>> out;
        for (Item* it : items_on(layer)) {
            std::vector<int> pts;
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v)) {
                pts.push_back(int(std::lround(double(v->x) / kMil)));
                pts.push_back(int(std::lround(double(v->y) / kMil)));
            }
            out.push_back(pts);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<SilkSeg> segments(LayerRec* layer)
    {
        std::vector<SilkSeg> out;
        for (Item* it : items_on(layer)) {
            if (itm_kind(it) != 1)
                continue;
            VertexNode* prev = nullptr;
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v)) {
                if (prev)
                    out.push_back({vtx_location(prev), vtx_location(v)});
                prev = v;
            }
        }
        return out;
    }
    LayerRec* silk = nullptr;
    LayerRec* mask = nullptr;
};

TEST_F(EditSilkClear, LinesAreCutBackFromThePads)
{
    struct Case {
        const char* what;
        std::vector<DbPoint> line;  // mils
        int dcode;
        std::vector<std::vector<int>> want;  // lines in mils
    };
    const Case cases[] = {
        {"one segment over a round pad: two pieces",
         {{-200, 0}, {200, 0}},
         kSilkPadRound,
         {{-200, 0, -40, 0}, {40, 0, 200, 0}}},
        {"a line string: its untouched parts and the pieces",
         {{-200, 100}, {-200, 0}, {200, 0}, {200, 100}},
         kSilkPadRound,
         {{-200, 0, -40, 0}, {-200, 100, -200, 0}, {40, 0, 200, 0}, {200, 0, 200, 100}}},
        {"passing beside the pad out of reach: untouched",
         {{-200, 41}, {200, 41}},
         kSilkPadRound,
         {{-200, 41, 200, 41}}},
        {"over a square pad: cut at half its side plus reach",
         {{-200, 0}, {200, 0}},
         kSilkPadSquare,
         {{-200, 0, -40, 0}, {40, 0, 200, 0}}},
        {"ending inside the pad: one piece",
         {{-200, 0}, {10, 0}},
         kSilkPadRound,
         {{-200, 0, -40, 0}}},
        {"wholly inside the grown pad: dropped",
         {{-20, 0}, {20, 0}},
         kSilkPadRound,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<DbPoint> pts;
        for (DbPoint p : c.line)
            pts.push_back({p.x * kMil, p.y * kMil});
        line(pts);
        pad(0, 0, c.dcode);
        ASSERT_EQ(run(), 1);
        ASSERT_NE(work(), nullptr);
        EXPECT_EQ(lines_mils(work()), c.want);
        EXPECT_EQ(items_on(silk).size(), 1u) << "the silkscreen layer stays as it was";
        EXPECT_EQ(work()->type, 4);
        EXPECT_EQ(undo_count(state), 0) << "nothing to undo";
    }
}

TEST_F(EditSilkClear, AStubOfTheMinimumIsDroppedOneUnitLongerKept)
{
    const std::int32_t stub = 10 * kMil;
    struct Case {
        const char* what;
        std::int32_t beyond;  // line end past the cut
        std::size_t lines;
    };
    const Case cases[] = {
        {"exactly the minimum", stub, 1},
        {"one unit longer", stub + 1, 2},
        {"one unit shorter", stub - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        line({{-200 * kMil, 0}, {kSilkReach + c.beyond, 0}});
        pad(0, 0);
        ASSERT_EQ(run(nullptr, stub), 1);
        EXPECT_EQ(items_on(work()).size(), c.lines);
    }
}

TEST_F(EditSilkClear, FlashesOutsideTheDcodeFilterDoNotClip)
{
    struct Case {
        const char* filter;
        std::size_t lines;
    };
    const Case cases[] = {{"", 2}, {"10", 2}, {"11:20", 1}, {"-10", 1}, {"12, 10", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        TearDown();
        SetUp();
        line({{-200 * kMil, 0}, {200 * kMil, 0}});
        pad(0, 0);
        ASSERT_EQ(run(c.filter), 1);
        EXPECT_EQ(items_on(work()).size(), c.lines);
    }
}

TEST_F(EditSilkClear, ASecondRunMakesASecondLayerAndMissingLayersStopEarly)
{
    line({{-200 * kMil, 0}, {200 * kMil, 0}});
    pad(0, 0);
    ASSERT_EQ(run(), 1);
    ASSERT_EQ(run(), 1);
    ASSERT_NE(work(1), nullptr);
    EXPECT_NE(work(0), work(1));
    EXPECT_EQ(items_on(work(1)).size(), 2u);
    // an empty mask has no extents: the run ends with the stroked copy only
    LayerRec* empty = named_layer("Empty", 11);
    EXPECT_EQ(silk_clear(state, silk->number, empty->number, kSilkClear, 0, nullptr), 0);
    ASSERT_NE(work(2), nullptr);
    EXPECT_EQ(items_on(work(2)).size(), 1u);
    EXPECT_EQ(silk_clear(state, 99, mask->number, kSilkClear, 0, nullptr), 0);
    EXPECT_EQ(state->command->done, 1);
}

// Pads at 1 and 1.5 inch on a line over both, a diagonal near the first and
// a circle through its centre: every cut end at r + w/2 + c from its pad and
// no segment nearer (shapely), and gerbv reads the layer's RS-274-X
// without a word.
TEST_F(EditSilkClear, CutEndsLieAtTheReachAndGerbvReadsTheLayer)
{
    const std::int32_t in = 1000 * kMil;
    line({{in / 2, in}, {2 * in, in}});
    line({{800 * kMil, 850 * kMil}, {1200 * kMil, 1150 * kMil}});
    circle(in, 1200 * kMil, 200 * kMil);
    pad(in, in);
    pad(1500 * kMil, in);
    ASSERT_EQ(run(), 1);
    const std::vector<SilkSeg> segs = segments(work());
    ASSERT_GT(segs.size(), 5u);

    std::string input;
    for (const SilkSeg& s : segs)
        input += std::to_string(s.a.x) + " " + std::to_string(s.a.y) + " " + std::to_string(s.b.x) + " " +
                 std::to_string(s.b.y) + "\n";
    const std::vector<double> near = poly_test::oracle(R"PY(
import sys
from shapely.geometry import LineString, Point
segs = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
for c in ((12700000, 12700000), (19050000, 12700000)):
    print(min(LineString([(s[0], s[1]), (s[2], s[3])]).distance(Point(c)) for s in segs))
)PY",
                                                       input);
    if (near.empty())
        GTEST_SKIP() << "shapely is not installed";
    ASSERT_EQ(near.size(), 2u);
    for (double d : near)
        EXPECT_NEAR(d, kSilkReach, 2.0);
    // the horizontal line's cut ends lie on the reach
    int ends = 0;
    for (const SilkSeg& s : segs)
        for (DbPoint p : {s.a, s.b})
            for (std::int32_t cx : {in, 1500 * kMil})
                if (p.y == in && std::abs(std::abs(p.x - cx) - kSilkReach) <= 2)
                    ++ends;
    EXPECT_EQ(ends, 4);

    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick is missing";
    const std::string gbr = dir.file("silk.gbr");
    play("setup_fmtype@ 0, 1\nexportPCBgbrfile@ " + std::to_string(work()->number) + ", -1, 0, 0, 0, \"" + gbr +
         "\"\n");
    // its standard error stays empty; the picture is made
    const std::string png = gerbv_test::picture(gbr);
    EXPECT_FALSE(frame_test::read_file(png).empty());
}

TEST_F(EditSilkClear, TheCheckCommandsOpenTheirDialogsOnlyOutsideMacros)
{
    state->command->macro_running = 1;
    state->command->done = 0;
    EXPECT_EQ(silk_check_command(state), 1);
    EXPECT_EQ(state->command->done, 1);
    state->command->done = 0;
    EXPECT_EQ(sold_check_command(state), 1);
    EXPECT_EQ(state->command->done, 1);
    state->command->macro_running = 0;
    plat::expect_dialog("CHECK_SILK_DLG", {plat::ui::click(1999)});
    EXPECT_EQ(silk_check_command(state), 1);
    plat::expect_dialog("CHECK_SOLD_DLG", {plat::ui::click(1999)});
    EXPECT_EQ(sold_check_command(state), 1);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace
