// The solder-bridge fix on small hand-laid designs. A 40 mil round copper pad
// sits at the origin under a 60 mil round mask opening; a 10 mil copper trace
// runs horizontally with its lower edge at height h, so the opening exposes
// the trace above h while the pad's copper ends at 20 mil: the copper gap
// inside the opening is h - 20 mil. Shaving cuts away the trace's part of the
// opening grown by half the gap; shapely builds the same shape for the area.
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"
#include "poly/poly.h"

#include "design_fixture.h"
#include "poly_test_util.h"

namespace {

constexpr std::int32_t kBfMil = poly_test::kMil;

constexpr int kBfPadD = 10;      // 40 mil round: the copper pad
constexpr int kBfOpeningD = 11;  // 60 mil round: the mask opening
constexpr int kBfSquareD = 12;   // 30 mil square: a surface-mount pad
constexpr int kBfSlotD = 13;     // 200 x 60 mil rectangle: an opening over two pads

class BridgeFix : public design_test::StartedDesign {
protected:
    LayerRec* copper = nullptr;
    LayerRec* mask = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        copper = layer(0, 0);
        mask = layer(1, 11);
        set_aperture(kBfPadD, 1, 40 * kBfMil, 40 * kBfMil);
        set_aperture(kBfOpeningD, 1, 60 * kBfMil, 60 * kBfMil);
        set_aperture(kBfSquareD, 2, 30 * kBfMil, 30 * kBfMil);
        set_aperture(kBfSlotD, 3, 200 * kBfMil, 60 * kBfMil);
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        undo_clear_current(state);
        apt_table_reset(state->apertures);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    void set_aperture(int dcode, int type, std::int32_t x, std::int32_t y)
    {
        ASSERT_GE(apt_table_set_from_params(state->apertures, apt_index_of_dcode(dcode), type, x, y, 0.0, nullptr,
                                            nullptr),
                  0);
    }
    PadNode* pad(LayerRec* on, std::int32_t x, std::int32_t y, int dcode)
    {
        return pad_create(state, dsn_pad_list(state), x, y, on, apt_index_of_dcode(dcode), nullptr, 1);
    }
    // a 10 mil copper trace from x0 to x1 whose lower edge is at height h
    void trace(std::int32_t x0, std::int32_t x1, std::int32_t h)
    {
        DrawAttr attr{copper, -1, 0x80, 10 * kBfMil};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, h + 5 * kBfMil, 0);
        vtx_append(v, x1, h + 5 * kBfMil, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    std::vector<PadNode*> pads_on(LayerRec* on)
    {
        std::vector<PadNode*> found;
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            if (p->layer == on)
                found.push_back(p);
        return found;
    }
    struct Outcome {
        int result;
        std::int32_t target, kind, extra;
    };
    Outcome fix(std::int32_t web, Box finding = Box{-5 * kBfMil, 30 * kBfMil, 5 * kBfMil, 20 * kBfMil})
    {
        Outcome o{};
        o.result = bridge_fix(state, mask, copper, web, &finding, &o.target, &o.kind, &o.extra, 0);
        return o;
    }
    static Box finding_at(std::int32_t x) { return Box{x - 5 * kBfMil, 30 * kBfMil, x + 5 * kBfMil, 20 * kBfMil}; }
    // the area of the mask flash's custom aperture in square mils, from the
    // aperture's items about the flash
    double flash_area(PadNode* p)
    {
        CapRec* cap = apt_cap(apt_table_get(state->apertures, p->dcode));
        if (!cap)
            return 0;
        PEGeom* g = pe_from_item_list(state, cap->geometry);
        const double area = poly_test::engine_area(state, g, 20.0) / (double(kBfMil) * kBfMil);
        pe_delete_geom(g);
        return area;
    }
};

// The opening shaved for a trace at height h (mils) with the gap g = h - 20:
// the circle less (trace inside circle) grown by g / 2 and cut to the circle,
// the piece holding the origin.
double bf_shapely_shaved_area(double h)
{
    const std::string script = R"PY(
import sys
from shapely.geometry import Point, box
for line in open(sys.argv[1]):
    h = float(line)
    o = Point(0, 0).buffer(30, 2048)
    t = box(-100, h, 100, h + 10).intersection(o)
    cut = t.buffer((h - 20) / 2, 2048).intersection(o)
    rest = o.difference(cut)
    parts = getattr(rest, 'geoms', [rest])
    print([p for p in parts if p.contains(Point(0, 0))][0].area)
)PY";
    std::vector<double> v = poly_test::oracle(script, std::to_string(h) + "\n");
    return v.empty() ? -1 : v[0];
}

TEST_F(BridgeFix, ANarrowGapIsShavedAndTheOpeningBecomesOneCustomFlash)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    PadNode* opening = pad(mask, 0, 0, kBfOpeningD);
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(pad(copper, 0, 0, kBfPadD), nullptr);
    trace(-100 * kBfMil, 100 * kBfMil, 25 * kBfMil);  // gap 5 mil

    const Outcome o = fix(6 * kBfMil);
    ASSERT_EQ(o.result, kBridgeFixMade);
    EXPECT_EQ(o.kind, 1) << "one mask pad was replaced";
    EXPECT_EQ(o.extra, kBfOpeningD);
    const std::vector<PadNode*> flashes = pads_on(mask);
    ASSERT_EQ(flashes.size(), 1u);
    PadNode* shaved = flashes[0];
    EXPECT_EQ(o.target, shaved->pad_id);
    EXPECT_EQ(shaved->x, 0);
    EXPECT_EQ(shaved->y, 0);
    EXPECT_NE(shaved->dcode, apt_index_of_dcode(kBfOpeningD));
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, shaved->dcode)), kAptCustom);

    const double expected = bf_shapely_shaved_area(25);
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(flash_area(shaved), expected, expected * 0.005);
    EXPECT_LT(flash_area(shaved), 0.97 * M_PI * 30 * 30) << "the cut is more than a sliver";

    // one undo step gives the opening back
    undo_replay_back(state);
    const std::vector<PadNode*> back = pads_on(mask);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->dcode, apt_index_of_dcode(kBfOpeningD));
}

// Each case is laid out 1000 mil further along x.
TEST_F(BridgeFix, OnlyGapsNarrowerThanTheWebAreShaved)
{
    const struct {
        std::int32_t web;
        int result;
    } rows[] = {
        {5 * kBfMil, kBridgeFixNotFixed},  // the gap is exactly the web
        {5 * kBfMil + 1, kBridgeFixMade},  // one unit more
        {4 * kBfMil, kBridgeFixNotFixed},
    };
    std::int32_t x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.web);
        PadNode* opening = pad(mask, x, 0, kBfOpeningD);
        pad(copper, x, 0, kBfPadD);
        trace(x - 100 * kBfMil, x + 100 * kBfMil, 25 * kBfMil);
        EXPECT_EQ(fix(row.web, finding_at(x)).result, row.result);
        bool kept = false;
        for (PadNode* p : pads_on(mask))
            kept = kept || p == opening;
        EXPECT_EQ(kept, row.result == kBridgeFixNotFixed) << "a refused fix leaves the opening as it was";
        x += 1000 * kBfMil;
    }
}

TEST_F(BridgeFix, RefusedCases)
{
    // two surface-mount pads under one opening, 3 mil below a trace
    pad(mask, 0, 0, kBfSlotD);
    pad(copper, -50 * kBfMil, 0, kBfSquareD);
    pad(copper, 50 * kBfMil, 0, kBfSquareD);
    trace(-100 * kBfMil, 100 * kBfMil, 18 * kBfMil);
    EXPECT_EQ(fix(6 * kBfMil, Box{-55 * kBfMil, 30 * kBfMil, -45 * kBfMil, 20 * kBfMil}).result, kBridgeFixNotFixed);
    EXPECT_EQ(pads_on(mask).size(), 1u);

    // no mask object near the finding
    Box far{900 * kBfMil, 1000 * kBfMil, 1000 * kBfMil, 900 * kBfMil};
    EXPECT_EQ(fix(6 * kBfMil, far).result, kBridgeFixNotFixed);
    // missing layers
    std::int32_t target = 7, kind = 7, extra = 7;
    EXPECT_EQ(bridge_fix(state, nullptr, copper, 6 * kBfMil, &far, &target, &kind, &extra, 0), kBridgeFixNotFixed);
    EXPECT_EQ(target, 0);
}

// Two overlapping mask pads make one opening: the fix replaces several
// objects, so outside a macro the user is asked; the answer decides, and a
// cleared "Show this message again" applies later fixes without asking.
TEST_F(BridgeFix, SeveralObjectsAskFirstUnlessTheQuestionWasTurnedOff)
{
    state->command->macro_running = 0;
    ini_write("Show Messages", "Solder_Bridge_Fix_Warning", "YES");
    auto lay_out = [&](std::int32_t x) {
        pad(mask, x - 5 * kBfMil, 0, kBfOpeningD);
        pad(mask, x + 5 * kBfMil, 0, kBfOpeningD);
        pad(copper, x, 0, kBfPadD);
        trace(x - 100 * kBfMil, x + 100 * kBfMil, 25 * kBfMil);
    };
    lay_out(0);
    lay_out(1000 * kBfMil);

    plat::expect_dialog("Solder Bridge Error Fix", {plat::ui::click(1003)});
    Outcome refused = fix(6 * kBfMil, finding_at(0));
    EXPECT_EQ(refused.result, kBridgeFixNotFixed);
    EXPECT_EQ(pads_on(mask).size(), 4u);

    plat::expect_dialog("Solder Bridge Error Fix", {plat::ui::check(1001, false), plat::ui::click(1002)});
    Outcome made = fix(6 * kBfMil, finding_at(0));
    EXPECT_EQ(made.result, kBridgeFixMade);
    EXPECT_EQ(made.kind, 5);
    EXPECT_EQ(made.extra, 0);
    char value[8] = "";
    ini_read("Show Messages", "Solder_Bridge_Fix_Warning", "YES", value, sizeof value);
    EXPECT_STREQ(value, "NO");
    EXPECT_EQ(pads_on(mask).size(), 3u);

    // no dialog now: an unexpected one fails the test
    EXPECT_EQ(fix(6 * kBfMil, finding_at(1000 * kBfMil)).result, kBridgeFixMade);
    EXPECT_EQ(pads_on(mask).size(), 2u);
    ini_write("Show Messages", "Solder_Bridge_Fix_Warning", "YES");
}

// A pad with an NC drill hit within a mil keeps the drill's circle exposed:
// the shaved opening reaches 22.5 mil above the pad's centre, so a 44 mil
// drill fits and a 46 mil one does not.
TEST_F(BridgeFix, ADrilledPadKeepsItsHoleExposed)
{
    LayerRec* nc = layer(5, 21);
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(nc, table);
    ListHead* paths = lyr_nc_paths(nc);
    const struct {
        std::int32_t drill;
        int result;
    } rows[] = {{44 * kBfMil, kBridgeFixMade}, {46 * kBfMil, kBridgeFixNotFixed}};
    std::int32_t x = 0;
    int tool = 1;
    undo_push_recording(0);
    for (const auto& row : rows) {
        nc_tool_set_size(nc_tool_find_or_add_ref(table, tool), row.drill);
        NcPath* drill = nc_path_new(state, 2, tool, 0, 0, 0, 0, 0);
        nc_path_append(state, paths, drill);
        nc_drill_add_hit(state, drill, x, kBfMil / 2);
        ++tool;
        x += 1000 * kBfMil;
    }
    undo_pop_recording();
    x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.drill);
        PadNode* opening = pad(mask, x, 0, kBfOpeningD);
        pad(copper, x, 0, kBfPadD);
        trace(x - 100 * kBfMil, x + 100 * kBfMil, 25 * kBfMil);
        EXPECT_EQ(fix(6 * kBfMil, finding_at(x)).result, row.result);
        bool kept = false;
        for (PadNode* p : pads_on(mask))
            kept = kept || p == opening;
        EXPECT_EQ(kept, row.result == kBridgeFixNotFixed);
        x += 1000 * kBfMil;
    }
    nc_path_list_release(state, nc, paths);
    lyr_put_tool_table(nc, nullptr);
    nc_tbl_free(&table);
}

}  // namespace
