// Data analysis: the result set and its readers, the option flags, and the
// passes on a small board: narrowest trace and line, smallest pads, pitch,
// spacing between nets and drill to trace against shapely's distances of the
// buffered shapes; a design without nets; results read by a macro.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "edit/analysis/analysis.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"

#include "aperture_shape_util.h"
#include "test_tools.h"
#include "design_fixture.h"
#include "macro_test_util.h"

namespace {

constexpr std::int32_t kAnMil = 12700;
// D-code indexes: round 10, 8 and 4 mil draws, a 60 mil round pad, a 5 x 30
// mil rectangle and a 10 mil square
constexpr int kAnD10 = 10, kAnD8 = 11, kAnD4 = 12, kAnRound60 = 13, kAnRect = 14, kAnSquare = 15;

class Analysis : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* drills = nullptr;
    NcToolTable* table = nullptr;
    std::ostringstream shapes;  // the board as the oracle reads it

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            l->status = 1;
        top = layer(0, 0);
        state->settings->unit_system = 0;
        const struct {
            int index, type;
            std::int32_t x, y;
        } apertures[] = {{kAnD10, 1, 10, 0}, {kAnD8, 1, 8, 0},   {kAnD4, 1, 4, 0},
                         {kAnRound60, 1, 60, 0}, {kAnRect, 3, 5, 30}, {kAnSquare, 2, 10, 0}};
        for (const auto& a : apertures)
            ASSERT_EQ(apt_table_set_from_params(state->apertures, a.index, a.type, a.x * kAnMil, a.y * kAnMil, 0.0,
                                                nullptr, nullptr),
                      a.index);
        ana_set_do_pitch(1);
        ana_set_do_space(1);
        ana_set_do_annular(1);
        ana_set_do_drilltoline(1);
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        if (drills) {
            nc_path_list_release(state, drills, lyr_nc_paths(drills));
            lyr_put_tool_table(drills, nullptr);
            nc_tbl_free(&table);
        }
        EXPECT_EQ(plat::unexpected_report(), "");
        state->command->macro_running = 0;
        ana_set_do_pitch(1);
        ana_set_do_space(1);
        ana_results_reset();
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        return l;
    }
    NetRec* net(const char* name) { return net_create(state, net_list(state), name); }
    // a drill path of tool 3 of the size (mils) on NC layer 2, released at the end
    NcPath* drill_path(std::int32_t mils)
    {
        drills = layer(2, 21);
        ListHead tables{};
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        if (!table)
            return nullptr;
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(drills, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 3), mils * kAnMil);
        NcPath* path = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(drills), path);
        return path;
    }
    // a two-point line drawn with a round D-code, coordinates in mils
    void line(int index, std::int32_t diameter, int x0, int y0, int x1, int y1, NetRec* on = nullptr)
    {
        DrawAttr attr{top, index, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0 * kAnMil, y0 * kAnMil, 0);
        vtx_append(v, x1 * kAnMil, y1 * kAnMil, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, on, 1), nullptr);
        shapes << "L " << diameter * kAnMil << ' ' << x0 * kAnMil << ' ' << y0 * kAnMil << ' ' << x1 * kAnMil
               << ' ' << y1 * kAnMil << ' ' << (on ? net_get_name(on) : "-") << '\n';
    }
    void pad(int index, int x, int y, NetRec* on)
    {
        ASSERT_NE(pad_create(state, dsn_pad_list(state), x * kAnMil, y * kAnMil, top, index, on, 1), nullptr);
        const char* name = on ? net_get_name(on) : "-";
        if (index == kAnRound60)
            shapes << "C " << x * kAnMil << ' ' << y * kAnMil << ' ' << 60 * kAnMil << ' ' << name << '\n';
        else
            shapes << "R " << x * kAnMil << ' ' << y * kAnMil << ' ' << (index == kAnRect ? 5 : 10) * kAnMil << ' '
                   << (index == kAnRect ? 30 : 10) * kAnMil << ' ' << name << '\n';
    }
    AnalysisResult read(int measure)
    {
        AnalysisResult r{};
        EXPECT_EQ(analysis_result(measure, &r), 1);
        return r;
    }
};

// Right after a reset every record reads invalid with the cleared values;
// each option setter stores flag != 0 and returns it.
TEST_F(Analysis, ResetClearsEveryRecordAndOptionsStoreTheirFlag)
{
    ana_results_reset();
    for (int m = kAnalysisMinTrace; m <= kAnalysisMinDrill; ++m) {
        const AnalysisResult r = read(m);
        EXPECT_EQ(r.valid, 0) << m;
        EXPECT_EQ(r.size, 2147483647) << m;
        EXPECT_EQ(r.aperture, -1) << m;
        EXPECT_EQ(r.layer, nullptr) << m;
        EXPECT_EQ(r.net, nullptr) << m;
    }
    EXPECT_EQ(read(kAnalysisMinDrill).tool_ref, -1);
    EXPECT_EQ(analysis_pad_count(0), 0);
    EXPECT_EQ(analysis_pad_count(1), 0);
    AnalysisResult r{};
    EXPECT_EQ(analysis_result(kAnalysisMinDrill + 1, &r), 0);
    EXPECT_EQ(analysis_result(-1, &r), 0);
    int (*setters[])(int) = {ana_set_do_pitch, ana_set_do_space, ana_set_do_annular, ana_set_do_drilltoline};
    for (auto set : setters) {
        EXPECT_EQ(set(5), 1);
        EXPECT_EQ(set(0), 0);
        EXPECT_EQ(set(-1), 1);
    }
}

// The board below against shapely: the smallest gap between shapes of two
// different nets, and the smallest gap between a drill and any drawn item.
TEST_F(Analysis, PassesMatchShapelyDistancesOfTheBufferedShapes)
{
    NetRec* a = net("A");
    NetRec* b = net("B");
    line(kAnD10, 10, 0, 0, 1000, 0, a);
    line(kAnD10, 10, 0, 15, 1000, 15, a);  // 5 mils from the first: one net, never spacing
    line(kAnD8, 8, 0, 40, 800, 43, b);
    line(kAnD8, 8, 1200, 100, 1210, 600, b);
    line(kAnD4, 4, 3000, 0, 3100, 0);      // no net: the line record, no spacing
    pad(kAnRound60, 1500, 0, a);
    pad(kAnRect, 2000, 0, b);
    pad(kAnRect, 2040, 0, a);
    pad(kAnSquare, 2500, 0, a);
    pad(kAnSquare, 2500, 30, b);
    pad(kAnSquare, 2600, 0, nullptr);      // no net: not counted among the pads

    NcPath* path = drill_path(20);
    ASSERT_NE(path, nullptr);
    const DbPoint hits[] = {{500 * kAnMil, 80 * kAnMil}, {1300 * kAnMil, 300 * kAnMil}};
    for (DbPoint h : hits) {
        nc_drill_add_hit(state, path, h.x, h.y);
        shapes << "H " << h.x << ' ' << h.y << ' ' << 20 * kAnMil << '\n';
    }

    ASSERT_EQ(ana_run_whole(state), 1);

    const AnalysisResult trace = read(kAnalysisMinTrace);
    EXPECT_EQ(trace.valid, 1);
    EXPECT_EQ(trace.size, 8 * kAnMil);
    EXPECT_EQ(trace.aperture, kAnD8);
    EXPECT_EQ(trace.net, b);
    EXPECT_EQ(trace.layer, top);
    const AnalysisResult line_rec = read(kAnalysisMinLine);
    EXPECT_EQ(line_rec.valid, 1);
    EXPECT_EQ(line_rec.size, 4 * kAnMil);
    EXPECT_EQ(line_rec.x1, 3000 * kAnMil);
    EXPECT_EQ(line_rec.net, nullptr);

    const AnalysisResult round = read(kAnalysisMinPadRound);
    EXPECT_EQ(round.valid, 1);
    EXPECT_EQ(round.size, 60 * kAnMil);
    EXPECT_EQ(round.x1, 1500 * kAnMil);
    EXPECT_EQ(analysis_pad_count(0), 1);
    EXPECT_EQ(analysis_pad_count(1), 4);  // the net-less square is not counted
    const AnalysisResult width = read(kAnalysisMinPadSmtWidth), length = read(kAnalysisMinPadSmtLength),
                         area = read(kAnalysisMinPadSmtArea);
    EXPECT_EQ(width.size, 5 * kAnMil);
    EXPECT_EQ(width.aperture, kAnRect);
    EXPECT_EQ(length.size, 10 * kAnMil);
    EXPECT_EQ(length.aperture, kAnSquare);
    EXPECT_EQ(area.valid, 1);
    EXPECT_EQ(area.aperture, kAnSquare);  // 100 square mils against 150

    const AnalysisResult pitch = read(kAnalysisMinSmtPitch);
    EXPECT_EQ(pitch.valid, 1);
    EXPECT_EQ(pitch.size, 30 * kAnMil);
    EXPECT_EQ(pitch.x1, 2500 * kAnMil);
    EXPECT_EQ(pitch.x2, 2500 * kAnMil);

    const AnalysisResult drill = read(kAnalysisMinDrill);
    EXPECT_EQ(drill.valid, 1);
    EXPECT_EQ(drill.size, 20 * kAnMil);
    EXPECT_EQ(drill.tool_ref, 3);
    EXPECT_EQ(drill.layer, drills);

    const char* script = R"(import sys
from shapely.geometry import LineString, Point, box
items, nets, holes = [], [], []
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == 'L':
        v = [float(x) for x in w[1:6]]
        g = LineString([(v[1], v[2]), (v[3], v[4])]).buffer(v[0] / 2, 256)
        items.append(g)
        nets.append((g, w[6]))
    elif w[0] == 'C':
        v = [float(x) for x in w[1:4]]
        nets.append((Point(v[0], v[1]).buffer(v[2] / 2, 256), w[4]))
    elif w[0] == 'R':
        v = [float(x) for x in w[1:5]]
        nets.append((box(v[0] - v[2] / 2, v[1] - v[3] / 2, v[0] + v[2] / 2, v[1] + v[3] / 2), w[5]))
    else:
        v = [float(x) for x in w[1:4]]
        holes.append(Point(v[0], v[1]).buffer(v[2] / 2, 256))
spacing = min(g.distance(h) for i, (g, n) in enumerate(nets) for (h, m) in nets[i + 1:]
              if n != '-' and m != '-' and n != m)
d2t = min(h.distance(g) for h in holes for g in items)
print(spacing, d2t)
)";
    apt_test::Dir dir;
    const std::string py = dir.file("distances.py"), in = dir.file("in.txt"), out = dir.file("out.txt");
    std::ofstream(py) << script;
    std::ofstream(in) << shapes.str();
    const std::string cmd = std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + in + "' > '" + out + "'";
    double spacing = 0, d2t = 0;
    const bool oracle = std::system(cmd.c_str()) == 0;
    std::ifstream(out) >> spacing >> d2t;

    const AnalysisResult gap = read(kAnalysisMinSpacing), d2 = read(kAnalysisMinDrill2Trace);
    EXPECT_EQ(gap.valid, 1);
    EXPECT_EQ(gap.layer, top);
    EXPECT_EQ(d2.valid, 1);
    EXPECT_EQ(d2.layer, top);
    // the two closest points lie the measured distance apart
    EXPECT_NEAR(geo_distance(gap.x1, gap.y1, gap.x2, gap.y2), gap.size, 2);
    EXPECT_NEAR(geo_distance(d2.x1, d2.y1, d2.x2, d2.y2), d2.size, 2);
    if (!oracle)
        GTEST_SKIP() << "python3 with shapely is needed for the distance oracle";
    EXPECT_NEAR(gap.size, spacing, 2);
    EXPECT_NEAR(d2.size, d2t, 2);

}

// The annular ring of a drill in a pad: the distance between the pad's and
// the drill's outlines against shapely's boundary distance, the flag for a
// pad holding the hit or crossing the drill, and a D-code without an
// aperture; then the drills pass keeps the smallest ring of the hits that
// lie in a pad.
TEST_F(Analysis, AnnularRingMatchesShapelyBoundaryDistances)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const struct {
        const char* name;
        int index;
        std::int32_t tool, hx, hy;  // mils; the pad at the origin
        int flag;
        const char* pad;            // the pad for shapely, in mils
    } cases[] = {
        {"round-off-centre", kAnRound60, 20, 5, 3, 1, "Point(0, 0).buffer(30, 1024)"},
        {"square-off-centre", kAnSquare, 4, 1, 2, 1, "box(-5, -5, 5, 5)"},
        {"drill-crosses-rectangle", kAnRect, 20, 0, 0, 1, "box(-2.5, -15, 2.5, 15)"},
        {"drill-beside-pad", kAnRound60, 20, 50, 0, 0, "Point(0, 0).buffer(30, 1024)"},
        // a drill larger than its pad swallows it whole: no ring left
        {"drill-swallows-square", kAnSquare, 30, 1, 2, 1, "box(-5, -5, 5, 5)"},
        {"drill-swallows-round", kAnRound60, 80, 5, 3, 1, "Point(0, 0).buffer(30, 1024)"},
    };
    std::ostringstream in;
    std::vector<std::int32_t> got;
    for (const auto& c : cases) {
        DbPoint points[2]{};
        std::int32_t ring = -1;
        EXPECT_EQ(ana_ring_width(state, c.index, DbPoint{0, 0}, c.tool * kAnMil,
                                 DbPoint{c.hx * kAnMil, c.hy * kAnMil}, points, &ring),
                  c.flag)
            << c.name;
        EXPECT_GE(ring, 0) << c.name;
        // the closest points lie the ring apart
        EXPECT_NEAR(geo_distance(points[0].x, points[0].y, points[1].x, points[1].y), ring, 2) << c.name;
        got.push_back(ring);
        in << c.pad << ";Point(" << c.hx << ", " << c.hy << ").buffer(" << c.tool / 2.0 << ", 1024)\n";
    }
    // no aperture behind the D-code: far and not counted
    int empty = 20;
    while (apt_table_get(state->apertures, empty))
        ++empty;
    DbPoint points[2]{};
    std::int32_t far = 0;
    EXPECT_EQ(ana_ring_width(state, empty, DbPoint{0, 0}, 20 * kAnMil, DbPoint{0, 0}, points, &far), 0);
    EXPECT_EQ(far, 715000000);

    apt_test::Dir dir;
    const std::string py = dir.file("rings.py"), data = dir.file("rings.txt");
    std::ofstream(py) << "import sys\nfrom shapely.geometry import Point, box\n"
                         "for line in open(sys.argv[1]):\n"
                         "    pad, drill = [eval(e) for e in line.split(';')]\n"
                         "    touch = pad.boundary.intersects(drill.boundary) or drill.contains(pad)\n"
                         "    print(0.0 if touch else pad.boundary.distance(drill.boundary))\n";
    std::ofstream(data) << in.str();
    std::istringstream want(
        apt_test::capture(std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + data + "' 2>&1"));
    for (std::size_t i = 0; i < got.size(); ++i) {
        double mils = -1;
        ASSERT_TRUE(want >> mils) << want.str();
        EXPECT_NEAR(got[i], mils * kAnMil, 3) << cases[i].name;
    }

    // the pass: one hit in the round pad, one outside every pad
    pad(kAnRound60, 0, 0, nullptr);
    NcPath* path = drill_path(20);
    ASSERT_NE(path, nullptr);
    nc_drill_add_hit(state, path, 5 * kAnMil, 3 * kAnMil);
    nc_drill_add_hit(state, path, 2000 * kAnMil, 0);
    ASSERT_EQ(ana_run_whole(state), 1);
    const AnalysisResult ring = read(kAnalysisMinAnnularRing);
    EXPECT_EQ(ring.valid, 1);
    EXPECT_EQ(ring.size, got[0]);
    EXPECT_EQ(ring.aperture, kAnRound60);
    EXPECT_EQ(ring.layer, top);
    EXPECT_NEAR(geo_distance(ring.x1, ring.y1, ring.x2, ring.y2), ring.size, 2);
    // the option off: no ring measured
    ana_set_do_annular(0);
    ASSERT_EQ(ana_run_whole(state), 1);
    EXPECT_EQ(read(kAnalysisMinAnnularRing).valid, 0);
    ana_set_do_annular(1);

}

// Spacing between two draws 5 mils apart: measured in a design without nets,
// not between net-less objects once the design has nets, nor within one net.
TEST_F(Analysis, SpacingWithoutNetsMeasuresEveryPair)
{
    const struct {
        const char* name;
        int nets;  // 0 none in the design, 1 a net elsewhere, 2 both draws on one net
        int valid;
    } cases[] = {{"design without nets", 0, 1}, {"net-less draws in a design with nets", 1, 0},
                 {"draws of one net", 2, 0}};
    int number = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        top->status = 1;  // each case on a layer of its own
        top = layer(number++, 0);
        NetRec* on = c.nets ? net("N") : nullptr;
        line(kAnD10, 10, 0, 0, 100, 0, c.nets == 2 ? on : nullptr);
        line(kAnD10, 10, 0, 15, 100, 15, c.nets == 2 ? on : nullptr);
        ASSERT_EQ(ana_run_whole(state), 1);
        const AnalysisResult r = read(kAnalysisMinSpacing);
        EXPECT_EQ(r.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(r.size, 5 * kAnMil);
        }
    }
}

// The pitch record needs both the pitch and the spacing option.
TEST_F(Analysis, PitchNeedsThePitchAndTheSpacingOption)
{
    NetRec* a = net("A");
    pad(kAnSquare, 0, 0, a);
    pad(kAnSquare, 0, 30, a);
    const struct {
        int pitch, space, valid;
    } cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        ana_set_do_pitch(c.pitch);
        ana_set_do_space(c.space);
        ASSERT_EQ(ana_run_whole(state), 1);
        const AnalysisResult r = read(kAnalysisMinSmtPitch);
        EXPECT_EQ(r.valid, c.valid) << c.pitch << c.space;
        if (c.valid) {
            EXPECT_EQ(r.size, 30 * kAnMil);
        }
    }
}

// A macro runs the analysis and reads its findings through the system
// variables, in the current unit (mils); a box given upper-right first holds
// nothing, so the inside run finds no trace.
TEST_F(Analysis, MacroReadsTheFindingsThroughSystemVariables)
{
    NetRec* a = net("A");
    NetRec* b = net("B");
    line(kAnD10, 10, 0, 0, 1000, 0, a);
    line(kAnD8, 8, 0, 30, 1000, 30, b);
    mac_test::Sandbox box;
    mac_test::run(box,
                  "open \"out.txt\" for output as #1\n"
                  "analyze_data@\n"
                  "print #1, min_trace_valid!; \" \"; min_trace_netname!; \" \"; min_trace_dcode!\n"
                  "print #1, min_spacing_valid!; \" \"; min_spacing_size!; \" \"; min_spacing_layer!\n"
                  "analyze_data_in_box@ 2000, 2000, -100, -100\n"
                  "print #1, min_trace_valid!; \" \"; min_spacing_valid!\n"
                  "close #1\n",
                  state);
    const int dcode = apt_dcode_of_index(kAnD8);
    EXPECT_EQ(box.read("out.txt"), "1 B " + std::to_string(dcode) + "\n1 21.000000 0\n0 0\n");
    EXPECT_EQ(mac_test::error_reports(), "");
}

}  // namespace
