// Copper area: the tile count of a known pad, the saved report, the union of
// tracks, pads and a polygon against shapely's union area, a dark composite
// with a clear entry, drill sums and cleared holes, and the checks that
// refuse a run (a box, the last total 0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/report.h"
#include "edit/copper/copper.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"
#include "poly/poly.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "macro_test_util.h"

namespace {

// Copper is put on the layers of an open design as pads, tracks, polygons and drill hits, measured
// by counting pixels at a given resolution, and the total is compared with an area worked out
// another way. Lengths are in units of which 12,700 make a mil. Each run replaces one shared
// total, read by copper_last_total(), so a test reads it straight after its own run, and a refused
// or cancelled run must leave 0 there. The same measurement is then reached through the saved
// report, the panel, a macro and the dialog. Boxes and dialogs have to be announced before the
// call that opens them.
constexpr std::int32_t kCuMil = 12700;
constexpr std::int32_t kCuInch = 1000 * kCuMil;
// Places in the aperture table, filled in SetUp: a 60 mil round, an 80 mil square and a 1 inch
// square.
constexpr int kCuRound = 10, kCuSquare = 11, kCuInchSquare = 12;

// Sets up a design in which only the two layers a test draws on are measured, with the apertures
// in place and no report window. The settings it changes live in the shared state, so a test that
// changes them further puts them back itself.
class CopperArea : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        // Status 1 keeps a layer out of the measurement. This has to run before the layer() calls
        // below, which set their two layers back to 0.
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            l->status = 1;
        top = layer(0, 0);
        bottom = layer(1, 3);
        state->settings->unit_system = 0;
        state->settings->composite_view = 0;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kCuRound, 1, 60 * kCuMil, 0, 0.0, nullptr, nullptr),
                  kCuRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kCuSquare, 2, 80 * kCuMil, 0, 0.0, nullptr, nullptr),
                  kCuSquare);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kCuInchSquare, 2, kCuInch, 0, 0.0, nullptr, nullptr),
                  kCuInchSquare);
        state->command->macro_running = 1;  // no report window, as during playback
    }
    void TearDown() override
    {
        // Whatever the test driver recorded as unexpected, such as a box nobody announced, fails
        // the test here even if its own checks passed.
        EXPECT_EQ(plat::unexpected_report(), "");
        state->command->macro_running = 0;
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Gives an existing layer its type and also switches it on for measuring; a layer that should
    // stay out needs its status set to 1 afterwards.
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        return l;
    }
    void pad(LayerRec* on, std::int32_t x, std::int32_t y, int index)
    {
        ASSERT_NE(pad_create(state, dsn_pad_list(state), x, y, on, index, nullptr, 1), nullptr);
    }
    void track(LayerRec* on, std::vector<DbPoint> points, std::int32_t width)
    {
        DrawAttr attr{on, -1, 0x80, width};
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    // Takes the outline without its closing point and repeats the first point itself, so the
    // points must not be empty.
    void polygon(LayerRec* on, std::vector<DbPoint> points)
    {
        DrawAttr attr{on, -1, 0, 0};
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        vtx_append(v, points[0].x, points[0].y, 0);
        ASSERT_NE(itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1), nullptr);
    }
    // the total of a run at the resolution over the 1000 mil scan box, in square units
    double measured(std::int32_t resolution, int drill = 0, std::int32_t thickness = 0)
    {
        EXPECT_EQ(mc_copper(state, resolution, kCuInch, drill, thickness), 0);
        // The total is in square inches while the unit system is 0. One square inch is about
        // 1.6e14 square units, far beyond 32 bits, so the product is taken in double.
        return copper_last_total() * double(kCuInch) * double(kCuInch);
    }
};

TEST_F(CopperArea, OneInchPadAtFiveMilsSavesOnePointZeroSquareInches)
{
    // The pad lies away from the origin, so the scan has to follow the extents of the copper. At 5
    // mils it is 200 pixels a side: 40,000 pixels of 25 square mils make exactly one square inch.
    pad(top, 3 * kCuInch, 2 * kCuInch, kCuInchSquare);
    apt_test::Dir dir;
    const std::string path = dir.file("copper.rpt");
    ASSERT_EQ(mc_report_copper_save(state, 5 * kCuMil, kCuInch, 0, 0, path.c_str()), 0);
    std::ifstream in(path);
    std::string line, top_line, totals;
    while (std::getline(in, line)) {
        if (line.rfind("L1:", 0) == 0)
            top_line = line;
        if (line.find("Totals:") != std::string::npos)
            totals = line;
    }
    // The blank in front belongs to the search: without it a value such as 11.0000 would match
    // too.
    EXPECT_NE(top_line.find(" 1.0000"), std::string::npos) << top_line;
    EXPECT_NE(totals.find(" 1.0000"), std::string::npos) << totals;
    EXPECT_DOUBLE_EQ(copper_last_total(), 1.0);
}

TEST_F(CopperArea, MetricReportsSquareMillimetres)
{
    pad(top, 0, 0, kCuInchSquare);
    state->settings->unit_system = 1;
    // measured() multiplies by the square inch whatever the unit; dividing by it again leaves the
    // reported figure, 25.4 x 25.4 = 645.16.
    const double mm2 = measured(5 * kCuMil) / (double(kCuInch) * kCuInch);  // the total as reported
    EXPECT_NEAR(mm2, 645.16, 0.001);
}

// Tracks, pads and a polygon overlapping one another: the union's area as
// shapely computes it, within the union's perimeter times the pixel size.
TEST_F(CopperArea, LayerOfTracksPadsAndPolygonMatchesTheUnionArea)
{
    struct Track {
        std::vector<DbPoint> points;
        std::int32_t width;
    };
    const std::vector<Track> tracks = {
        {{{0, 0}, {1500 * kCuMil, 0}}, 10 * kCuMil},
        {{{200 * kCuMil, -300 * kCuMil}, {200 * kCuMil, 700 * kCuMil}, {900 * kCuMil, 1300 * kCuMil}}, 25 * kCuMil},
        {{{-100 * kCuMil, 500 * kCuMil}, {1700 * kCuMil, 610 * kCuMil}}, 8 * kCuMil},
    };
    struct Flash {
        std::int32_t x, y;
        int index;
    };
    // The last two pads overlap each other and others sit on track corners and ends, so adding up
    // the single areas would give too much.
    const std::vector<Flash> flashes = {
        {0, 0, kCuRound}, {1500 * kCuMil, 0, kCuSquare}, {200 * kCuMil, 700 * kCuMil, kCuRound},
        {1200 * kCuMil, 1200 * kCuMil, kCuSquare}, {1230 * kCuMil, 1210 * kCuMil, kCuRound}};
    const std::vector<DbPoint> poly = {
        {1000 * kCuMil, 100 * kCuMil}, {1400 * kCuMil, 150 * kCuMil}, {1300 * kCuMil, 450 * kCuMil}};
    // The same shapes go to the script as text, one to a line: a letter, then the numbers in
    // database units. Both sides thus work from the same integers.
    std::ostringstream text;
    for (const Track& t : tracks) {
        track(top, t.points, t.width);
        text << "L " << t.width;
        for (DbPoint p : t.points)
            text << ' ' << p.x << ' ' << p.y;
        text << '\n';
    }
    for (const Flash& f : flashes) {
        pad(top, f.x, f.y, f.index);
        text << (f.index == kCuRound ? "C " : "S ") << f.x << ' ' << f.y << ' '
             << (f.index == kCuRound ? 60 : 80) * kCuMil << '\n';
    }
    polygon(top, poly);
    text << "P";
    for (DbPoint p : poly)
        text << ' ' << p.x << ' ' << p.y;
    text << '\n';
    // A track line carries its width first, so its x values start at index 1; a polygon line has
    // no width and starts at 0. Round shapes are drawn with 256 segments to a quarter circle,
    // which keeps the script's own error far below a pixel.
    const char* script = R"(import sys
from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union
shapes = []
for line in open(sys.argv[1]):
    w = line.split()
    v = [float(x) for x in w[1:]]
    if w[0] == 'L':
        shapes.append(LineString(list(zip(v[1::2], v[2::2]))).buffer(v[0] / 2, 256))
    elif w[0] == 'C':
        shapes.append(Point(v[0], v[1]).buffer(v[2] / 2, 256))
    elif w[0] == 'S':
        shapes.append(box(v[0] - v[2] / 2, v[1] - v[2] / 2, v[0] + v[2] / 2, v[1] + v[2] / 2))
    elif w[0] == 'P':
        shapes.append(Polygon(list(zip(v[0::2], v[1::2]))))
u = unary_union(shapes)
print(u.area, u.length)
)";
    apt_test::Dir dir;
    const std::string py = dir.file("union.py"), in = dir.file("in.txt"), out = dir.file("out.txt");
    std::ofstream(py) << script;
    std::ofstream(in) << text.str();
    const std::string cmd = std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + in + "' > '" + out + "'";
    // A non-zero exit also covers a Python without shapely, so the test is skipped there and not
    // failed.
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "python3 with shapely is needed for the union oracle";
    double area = 0, perimeter = 0;
    std::ifstream(out) >> area >> perimeter;
    // If the output could not be read the area is 0, and the comparison below would mean nothing.
    ASSERT_GT(area, 0);
    for (std::int32_t resolution : {kCuMil, 2 * kCuMil}) {
        const double got = measured(resolution);
        // Only pixels crossed by the outline can be counted wrongly, which bounds the error by the
        // perimeter times the pixel size; at 2 mils the allowance is twice that at 1 mil.
        EXPECT_NEAR(got, area, perimeter * resolution) << "resolution " << resolution;
    }
}

TEST_F(CopperArea, APolygonWithAVoidCountsItsRingAndKeepsItsVertices)
{
    // an outline running clockwise, as a design file may hold it
    const std::vector<DbPoint> outline = {
        {0, 0}, {0, 500 * kCuMil}, {500 * kCuMil, 500 * kCuMil}, {500 * kCuMil, 0}};
    polygon(top, outline);
    Item* p = itm_first(dsn_item_list(state));
    ASSERT_NE(p, nullptr);
    ListHead* hole = vtx_list_new();
    // The void is a 200 mil square given with its closing point and running the other way round
    // from the outline.
    for (DbPoint q : {DbPoint{100 * kCuMil, 100 * kCuMil}, DbPoint{300 * kCuMil, 100 * kCuMil},
                      DbPoint{300 * kCuMil, 300 * kCuMil}, DbPoint{100 * kCuMil, 300 * kCuMil},
                      DbPoint{100 * kCuMil, 100 * kCuMil}})
        vtx_append(hole, q.x, q.y, 0);
    DrawAttr attr{top, -1, 0, 0};
    ASSERT_NE(poly_add_from_vertices(state, itm_poly_void_list(p), hole, &attr, -1, 0), nullptr);
    // Taken after the void is added and before the run, so a difference can only come from the
    // measuring.
    std::vector<DbPoint> before;
    for (VertexNode* v = vtx_first(p->u.poly.vertices); v; v = vtx_next(v))
        before.push_back(vtx_location(v));
    const double got = measured(5 * kCuMil);
    // 250,000 less 40,000 square mils leaves 210,000. The two rings are 2,000 + 800 = 2,800 mils
    // long, and half a 5 mil pixel along them allows 7,000 square mils.
    EXPECT_NEAR(got, 500.0 * 500 * kCuMil * kCuMil - 200.0 * 200 * kCuMil * kCuMil, 2800.0 * 5 * kCuMil * kCuMil / 2);
    // counting draws the polygon; it does not turn it round
    std::vector<DbPoint> after;
    for (VertexNode* v = vtx_first(p->u.poly.vertices); v; v = vtx_next(v))
        after.push_back(vtx_location(v));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x) << i;
        EXPECT_EQ(after[i].y, before[i].y) << i;
    }
}

TEST_F(CopperArea, DarkCompositeWithAClearEntryCountsTheTilesLessThatCopper)
{
    pad(top, 0, 0, kCuInchSquare);
    // The bottom layer is not in the composite, so its pad adds no copper to the result; it only
    // widens the area that is scanned.
    pad(bottom, 2 * kCuInch, 0, kCuInchSquare);  // spreads the extents: two tiles
    Composite* c = comp_get_or_create(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    comp_set_background(c, 1);
    // Background 1 fills the tiles with copper and the entry's -1 cuts the top pad out of it.
    comp_append_layer(c, top, -1, 0);
    state->settings->composite_view = 1;
    state->settings->composite_id = 0;
    const std::int32_t p = 5 * kCuMil;
    const double total = measured(p);
    // tiles of 201 pixels: the extents (3 inches wide with the flashes, 1 high) take 3 x 1
    const double tile = 201.0 * p;
    // A tile is 201 x 5 = 1,005 mils a side. Three of them hold 3,030,075 square mils, and less
    // the one inch pad that is about 2.03 square inches.
    EXPECT_NEAR(total, 3 * tile * tile - double(kCuInch) * kCuInch, 1e-3 * tile * tile);
    state->settings->composite_view = 0;
}

TEST_F(CopperArea, RefusedRunsSayWhyAndLeaveTheTotalZero)
{
    pad(top, 0, 0, kCuInchSquare);
    struct Refusal {
        const char* name;
        std::int32_t resolution, side;
        bool composite_without_layer;
        const char* box;
    };
    // The side divided by the resolution may be 2,000 pixels at most: 12,700,000 / 6,340 is about
    // 2,003 and is refused, while 6,350 gives exactly 2,000 and passes at the end of the test.
    const Refusal cases[] = {
        {"resolution 0", 0, kCuInch, false, "Resolution must be greater than 0!"},
        {"resolution below 0", -63500, kCuInch, false, "Resolution must be greater than 0!"},
        {"2000 pixels a side", 6340, kCuInch, false, "Resolution must be > 0.5 for this Box Size"},
        {"composite without a layer", 5 * kCuMil, kCuInch, true, "The composite holds no layer"},
    };
    for (const Refusal& r : cases) {
        // A good run comes before each refusal, so the total is 1 and the 0 afterwards must come
        // from the refused run.
        ASSERT_EQ(mc_copper(state, 5 * kCuMil, kCuInch, 0, 0), 0) << r.name;
        ASSERT_GT(copper_last_total(), 0.9) << r.name;
        if (r.composite_without_layer) {
            comp_get_or_create(comp_list(state), 3);
            state->settings->composite_view = 1;
            state->settings->composite_id = 3;
        }
        plat::expect_box(r.box, 1);
        EXPECT_EQ(mc_copper(state, r.resolution, r.side, 0, 0), 1) << r.name;
        EXPECT_EQ(copper_last_total(), 0.0) << r.name;
        EXPECT_EQ(plat::unused_expectations().size(), 0u) << r.name;
        // Composite view has to go off again, or the run after the loop would meet the composite
        // without a layer as well.
        state->settings->composite_view = 0;
    }
    // 0.5 mil over 1000 mils is 2000 pixels: still accepted
    EXPECT_EQ(mc_copper(state, 6350, kCuInch, 0, 0), 0);
    EXPECT_NEAR(copper_last_total(), 1.0, 1e-9);
}

// The panel: the one-up copper once per step image, plus the panel's own.
TEST_F(CopperArea, PanelCountsTheBoardOncePerImageAndAddsItsOwnCopper)
{
    pad(top, 0, 0, kCuInchSquare);
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    // The images stand 2 inches apart and the pad is 1 inch wide, so the three copies do not
    // overlap.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(pnl_image_add_at(state, i * 2 * kCuInch, 0, 0.0), nullptr);
    // the panel's own pads are not registered on the design's layers
    ASSERT_NE(pad_create(state, pnl_pads(panel), 0, 4 * kCuInch, top, kCuSquare, nullptr, 0), nullptr);
    const std::int32_t p = 5 * kCuMil;
    ASSERT_EQ(mc_panelcopper(state, p, kCuInch, 0, 0), 0);
    const double panel_pad = 80.0 * 80.0 / 1e6;  // square inches
    // Three images of one square inch plus 80 x 80 mils make 3.0064. The allowance is the small
    // pad's perimeter, 320 mils, times the 5 mil pixel.
    EXPECT_NEAR(copper_last_total(), 3 * 1.0 + panel_pad, 4 * 80.0 * 5 / 1e6);
    pnl_model_reset(panel);
}

TEST_F(CopperArea, AValueWiderThanItsColumnIsShownWhole)
{
    // The width in "%7.4f" is a minimum, so a huge area gives a longer text, here 29 characters,
    // and the report must not cut it to the column.
    const std::string wide = "123456789012345678901234.0000";  // "%7.4f" of an area beyond 10^23
    rpt_copper_begin(0, 0, "Sq In");
    ASSERT_EQ(rpt_copper_add("L1:Top", wide.c_str(), "", ""), 0);
    ASSERT_EQ(rpt_copper_totals(wide.c_str(), "", ""), 0);
    apt_test::Dir dir;
    const std::string path = dir.file("wide.rpt");
    // This call returns 1 when the file is written, whereas mc_report_copper_save returns 0 on
    // success.
    ASSERT_EQ(rpt_copper_save(state, path.c_str()), 1);
    std::ifstream in(path);
    std::string line;
    int whole = 0;
    while (std::getline(in, line))
        whole += line.find(wide) != std::string::npos ? 1 : 0;
    // Once in the layer's row and once in the totals.
    EXPECT_EQ(whole, 2);
}

// A macro measures and reads the total through "copperarea!"; a refused run
// (resolution 0) gives 0 there, not the previous total.
TEST_F(CopperArea, MacroReadsTheTotalAndARefusedRunGivesZero)
{
    pad(top, 0, 0, kCuInchSquare);
    mac_test::Sandbox box;
    plat::expect_box("Resolution must be greater than 0!", plat::IDOK);
    // The script goes on after the refused run, and its second print# shows the 0 that run left
    // behind.
    mac_test::run(box,
                  "open \"out.txt\" for output as #1\n"
                  "copper@ 5, 1000, 0, 0, 0\n"  // lengths in the current unit, mils
                  "print #1, copperarea!\n"
                  "copper@ 0, 1000, 0, 0, 0\n"
                  "print #1, copperarea!\n"
                  "close #1\n",
                  state);
    EXPECT_EQ(box.read("out.txt"), "1.000000\n0.000000\n");
    EXPECT_EQ(mac_test::error_reports(), "");
}

// Cancel in the progress meter stops the run: a box says so, no report is
// written and the last total is 0.
TEST_F(CopperArea, CancelInTheMeterWritesNothingAndZeroesTheTotal)
{
    pad(top, 0, 0, kCuInchSquare);
    // A finished run first, so that the 0 after Cancel is not just the starting value.
    ASSERT_EQ(mc_copper(state, 5 * kCuMil, kCuInch, 0, 0), 0);
    ASSERT_GT(copper_last_total(), 0.9);
    state->command->macro_running = 0;
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_box("Copper area computation cancelled.", plat::IDOK);
    apt_test::Dir dir;
    const std::string path = dir.file("cancelled.rpt");
    EXPECT_EQ(mc_report_copper_save(state, 5 * kCuMil, kCuInch, 0, 0, path.c_str()), 1);
    EXPECT_EQ(copper_last_total(), 0.0);
    // The file must not exist at all; an empty report would fail here too.
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
    state->command->macro_running = 1;
}

// The macro lines posted since a given place in the driver's log. Callers note the log's size
// before they start the command, so lines from earlier steps are not counted.
std::vector<std::string> copper_posted(std::size_t from)
{
    std::vector<std::string> out;
    const auto& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "macro")
            out.push_back(log[i].text);
    return out;
}

// A check that runs at its place in a dialog's list of actions, so it sees the field as the
// actions before it left it. The text is held as a pointer and must live until the dialog has run;
// string literals do.
plat::UiAction copper_shows(int id, const char* want)
{
    return plat::ui::call([id, want](plat::HWND dlg) {
        char text[64] = "";
        plat::GetDlgItemText(dlg, id, text, sizeof text);
        EXPECT_STREQ(text, want) << "control " << id;
    });
}

plat::UiAction copper_enabled(int id, bool want)
{
    return plat::ui::call([id, want](plat::HWND dlg) {
        EXPECT_EQ(plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0, want) << "control " << id;
    });
}

// The dialog: its first values, the number checks that keep it open with a
// box, the 2000-pixel limit, and the one macro line its OK posts.
TEST_F(CopperArea, DialogChecksItsNumbersThenPostsTheMacroLine)
{
    state->command->macro_running = 0;
    // The boxes belong to the two rejected entries: "abc" is no number and the field returns to
    // 5.0, while 0.49 mil over 1,000 mils is about 2,040 pixels and stays as typed.
    plat::expect_box("Resolution must be a real number!", plat::IDOK);
    plat::expect_box("Resolution must be > 0.5 for this Box Size", plat::IDOK);
    plat::expect_dialog("COPPER_DLG",
                        {copper_shows(1000, "5.0"), copper_shows(1005, "62.0"), copper_shows(1004, "inches"),
                         copper_enabled(1002, false), copper_enabled(1005, false),
                         plat::ui::type(1000, "abc"), plat::ui::click(1998), copper_shows(1000, "5.0"),
                         plat::ui::type(1000, "0.49"), plat::ui::click(1998), copper_shows(1000, "0.49"),
                         plat::ui::select(1003, 2), plat::ui::type(1000, "1"), plat::ui::click(1998)});
    // the posted line runs and shows its report
    plat::expect_dialog("REPORT_COPAREA_DLG", {plat::ui::click(kRptClose)});
    std::size_t from = plat::ui_log().size();
    cmd_start(state, 1023);
    // The posted line is in database units: 1 mil is 12,700, the chosen 2,000 mil box 25,400,000
    // and the 62 mil thickness 787,400. 2,000 mils at 1 mil is exactly the 2,000 pixels allowed.
    EXPECT_EQ(copper_posted(from), (std::vector<std::string>{"copper@ 12700 25400000 0 787400"}));
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
    // Cancel posts nothing; the values stay for the next opening
    plat::expect_dialog("COPPER_DLG", {copper_shows(1000, "1.0"), plat::ui::click(1999)});
    // The place in the log is taken anew, or the line posted by the first opening would be counted
    // again.
    from = plat::ui_log().size();
    cmd_start(state, 1023);
    EXPECT_TRUE(copper_posted(from).empty());
    state->command->macro_running = 1;
}

// The panel command shows the same dialog under its own caption; Cancel
// posts nothing.
TEST_F(CopperArea, PanelDialogHasItsOwnCaption)
{
    state->command->macro_running = 0;
    char caption[64] = "";
    // The caption is captured by reference, which works because the dialog runs and closes inside
    // cmd_start, while the array still exists.
    plat::expect_dialog("COPPER_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                           plat::GetWindowText(dlg, caption, sizeof caption);
                                       }),
                                       plat::ui::click(1999)});
    const std::size_t from = plat::ui_log().size();
    cmd_start(state, 1029);
    EXPECT_STREQ(caption, "Panel Copper Area");
    EXPECT_TRUE(copper_posted(from).empty());
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
    state->command->macro_running = 1;
}

struct DrillSumCase {
    const char* name;
    std::int32_t tool_size;
    long hits;
    long long sum;
};

// The rounding is done for one hole before multiplying: 12,700 becomes 13 and three hits give 39,
// where rounding the product would give 38. A tool below 500 units counts as 0 however many hits
// it has.
TEST(CopperDrillSum, DiametersInThousandsOfUnitsRoundedHalfUp)
{
    const DrillSumCase cases[] = {
        {"1 mil, 3 hits", 12700, 3, 39},
        {"1,499 units", 1499, 1, 1},
        {"1,500 units", 1500, 1, 2},
        {"below 500 units", 499, 7, 0},
        {"no hits", 12700, 0, 0},
    };
    for (const DrillSumCase& c : cases)
        EXPECT_EQ(copper_path_drill_sum(c.tool_size, c.hits), c.sum) << c.name;
}

// Adds a drill layer with a 50 mil tool and one empty plated path, to which a test adds its hits.
class CopperDrills : public CopperArea {
protected:
    LayerRec* drills = nullptr;
    NcToolTable* table = nullptr;
    NcPath* plated = nullptr;

    void SetUp() override
    {
        CopperArea::SetUp();
        drills = layer(2, 21);
        drills->status = 1;  // the NC layer is not measured itself
        ListHead tables{};
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        // The table is created in a list that is local to this method, so it has to be unlinked
        // before the method returns; after that the layer refers to it and TearDown frees it.
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(drills, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 50 * kCuMil);
        plated = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(drills), plated);
    }
    void TearDown() override
    {
        // The order matters: the paths go first, then the layer lets go of the table, and only
        // then is the table freed, so the layer does not point at freed memory during the base
        // class's teardown.
        nc_path_list_release(state, drills, lyr_nc_paths(drills));
        lyr_put_tool_table(drills, nullptr);
        nc_tbl_free(&table);
        CopperArea::TearDown();
    }
};

TEST_F(CopperDrills, HolesAreClearedAndTheirBarrelsAdded)
{
    pad(top, 0, 0, kCuInchSquare);
    // Hits at -300, 0 and 300 mils lie well inside the one inch pad and clear of one another, so
    // each removes a full circle.
    for (int i = 0; i < 3; ++i)
        nc_drill_add_hit(state, plated, (i - 1) * 300 * kCuMil, 0);
    // 50 mil tool: (635,000 + 500) / 1000 = 635 a hit
    EXPECT_EQ(copper_drill_sum(state), 3 * 635);
    const std::int32_t p = kCuMil;
    const double with_holes = measured(p, 1, 62 * kCuMil);
    // Three circles of 25 mil radius, about 5,890 square mils.
    const double holes = 3 * 3.141592653589793 * 25.0 * kCuMil * 25.0 * kCuMil;
    // the plate less the holes, and half the barrel copper on each of Top and Bottom
    const double barrel = 62.0 * kCuMil * (2 * (3 * 635 / 2)) * 1000.0 * 3.141592653589793;
    // Halving is done in whole numbers: 1,905 / 2 is 952, so both sides together count 1,904 and
    // not 1,905. The barrels add about 29,200 square mils, more than the holes take away, so the
    // total grows. The allowance is the three hole edges times one pixel.
    EXPECT_NEAR(with_holes, double(kCuInch) * kCuInch - holes + barrel, 3 * 2 * 3.141592653589793 * 25 * kCuMil * p);
    // The same design without the drill option: holes and barrels are left out and the plain plate
    // remains.
    EXPECT_NEAR(measured(p), double(kCuInch) * kCuInch, 1.0);
}

}  // namespace
