// Opens and antennas of one net on hand-laid fixtures: 20 mil round pads,
// 10 mil traces and vias, on a top and a bottom layer, in millimetres
// (500,000 database units) so that the log's locations read plainly.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "test_tools.h"

namespace {

// One mil is 0.0254 mm and 0.0254 x 500,000 is 12,700, so both constants count the same database
// unit and a fixture may mix positions laid in either.
constexpr std::int32_t kOpTestMm = 500000;
constexpr std::int32_t kOpTestMil = 12700;
constexpr int kOpTestPad = 10;    // 20 mil round
constexpr int kOpTestVia = 11;    // 30 mil round
constexpr int kOpTestThin = 12;   // 10 mil round, drawing aperture

// The mark layer service is a plain function that receives just the AppState, so the layer it
// answers sits at namespace scope. SetUp points it at layer 2 before it registers the service.
LayerRec* op_test_marks = nullptr;
LayerRec* op_test_mark_layer(AppState*) { return op_test_marks; }
LayerRec* op_test_no_layer(AppState*) { return nullptr; }

class ChkNetOpens : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    NetRec* net = nullptr;
    std::FILE* log = nullptr;
    // Padstacks made by stack(). They come from pst_new and are put in no design table, so
    // TearDown frees them from here.
    std::vector<Padstack*> stacks;
    // Passed by address to the checks, which fill in the layer when they first have something to
    // mark. A test can therefore tell from marks.layer whether the mark layer was fetched.
    DrawAttr marks{};

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        // With 1 the log prints millimetres; ThreeGroupsGiveTwoLinesFromTheLastFound sets 0 to get
        // inches.
        state->settings->unit_system = 1;
        top = layer(0, 0);
        bottom = layer(1, 3);
        op_test_marks = layer(2, 13);
        chk_set_mark_layer_service(op_test_mark_layer);
        aperture(kOpTestPad, 20);
        aperture(kOpTestVia, 30);
        aperture(kOpTestThin, 10);
        net = net_create(state, net_list(state), "GND");
        ASSERT_NE(net, nullptr);
        log = std::tmpfile();
        chk_log_set(log);
        marks = chk_mark_attr_init();
    }
    void TearDown() override
    {
        // The checks are given no log before the stream is closed, so they do not keep a pointer
        // to a closed FILE.
        chk_log_set(nullptr);
        std::fclose(log);
        chk_set_mark_layer_service(nullptr);
        // The nets go before the padstacks, because their vias still point at those padstacks.
        net_remove_all(state, net_list(state), 1);
        for (Padstack* ps : stacks)
            pst_free(ps);
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        // The layer is looked up, not created, so the number must be one the started design
        // already holds.
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        return l;
    }
    void aperture(int index, int mils)
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, index, 1, mils * kOpTestMil, 0, 0.0, nullptr, nullptr),
                  index);
    }
    PadNode* pad(std::int32_t x, std::int32_t y, LayerRec* on = nullptr, int index = kOpTestPad)
    {
        return pad_create(state, net_pads(net), x, y, on ? on : top, index, net, 1);
    }
    // a through padstack, with the via aperture on the given layers
    Padstack* stack(std::vector<LayerRec*> on)
    {
        // A layer missing from the list gets no aperture here. stack({}) thus gives a via with no
        // pad on any layer, and a plane left out gives a via without a flash on that plane.
        Padstack* ps = pst_new();
        ps->layer_set = -1;
        for (LayerRec* l : on)
            pst_set_layer_dcode(ps, l, kOpTestVia);
        stacks.push_back(ps);
        return ps;
    }
    Via* via(std::int32_t x, std::int32_t y, Padstack* ps) { return via_create(state, net_vias(net), x, y, ps, net); }
    Item* line(std::vector<DbPoint> points, LayerRec* on = nullptr, int index = kOpTestThin)
    {
        DrawAttr attr{on ? on : top, index, 0x80, -1};
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        return itm_add_line(state, net_items(net), v, &attr, net, 1);
    }
    std::string log_text()
    {
        // The stream was last written to, and C requires a flush or a reposition before it is
        // read. Reading leaves the position at the end, so a run that needs a log of its own goes
        // through log_reset first.
        std::fflush(log);
        std::rewind(log);
        std::string out;
        for (int c; (c = std::fgetc(log)) != EOF;)
            out += char(c);
        return out;
    }
    // the marks drawn: kinds of the items on the mark layer, in index order
    std::vector<Item*> mark_items()
    {
        std::vector<Item*> out;
        for (LayerIndexNode* n = itm_index_first(lyr_item_index(op_test_marks)); n; n = itm_index_next(n))
            out.push_back(n->item);
        return out;
    }
    bool any_marked()
    {
        // Bit 0x80 is the visited mark that the search sets on pads, vias and items. A mark left
        // behind would make a later search take that member as already reached, so the tests look
        // through the three lists after a run.
        for (auto* p = static_cast<PadNode*>(net_pads(net)->first); p; p = p->next)
            if (p->flags & 0x80)
                return true;
        for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next)
            if (v->flags & 0x80)
                return true;
        for (auto* i = static_cast<Item*>(net_items(net)->first); i; i = i->next)
            if (i->kind & 0x80)
                return true;
        return false;
    }
    int opens(int centre_line)
    {
        // A new log for each run keeps the lines of an earlier run out of the counts. The result
        // tells whether the run completed, not how many opens it found: it is 0 with opens
        // reported and 1 when there is no layer to mark them on.
        log_reset();
        return chk_net_opens(state, net, centre_line, &marks);
    }
    void log_reset()
    {
        std::fclose(log);
        // The old temporary file vanishes when closed, so the checks must be handed the new stream
        // before they write again.
        log = std::tmpfile();
        chk_log_set(log);
    }
};

// Groups are joined by one open line between neighbours in the order found, so n groups give n - 1
// lines and a single group gives none.
TEST_F(ChkNetOpens, OnePadIsOneGroup)
{
    pad(0, 0);
    EXPECT_EQ(opens(0), 0);
    EXPECT_EQ(log_text(), "");
    EXPECT_TRUE(mark_items().empty());
    EXPECT_EQ(marks.layer, nullptr) << "no mark layer is fetched without an open";
}

TEST_F(ChkNetOpens, PadsJoinedByAViaPadOnlyWithTrueShape)
{
    // 20 mil pads 24 mil either side of a via with a 30 mil pad: each pad
    // overlaps the via's pad by 1 mil
    pad(-24 * kOpTestMil, 0);
    pad(24 * kOpTestMil, 0);
    via(0, 0, stack({top, bottom}));
    EXPECT_EQ(opens(0), 0);
    EXPECT_EQ(log_text(), "");
    // In centre-line mode the 1 mil overlap of the pads' edges no longer counts: the via's
    // location is 24 mil from each pad's centre, outside its 10 mil radius. Pad, pad and via are
    // three groups, hence two lines.
    EXPECT_EQ(opens(1), 0);
    const std::string text = log_text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_FALSE(any_marked()) << "visited marks are cleared";
}

TEST_F(ChkNetOpens, TraceOverCentreOrEdgeOfAPad)
{
    // The pad's radius is 10 mil and the trace's half width 5, so true shapes touch up to an
    // offset of 15 mil: 14 joins and 16 does not. In centre-line mode the trace has no width, and
    // at 14 mil its centre line passes 4 mil outside the pad.
    const struct {
        const char* name;
        std::int32_t y;  // the trace's offset from the pad's centre, mils
        int centre_line;
        bool joined;
    } rows[] = {
        {"centre, true shape", 0, 0, true},
        {"centre, centre line", 0, 1, true},
        {"edge, true shape", 14, 0, true},
        {"edge, centre line", 14, 1, false},
        {"clear, true shape", 16, 0, false},
    };
    for (const auto& row : rows) {
        net_remove_all(state, net_list(state), 1);
        // The pad and line helpers add to the member net, so it has to be set again once the old
        // net has been removed.
        net = net_create(state, net_list(state), "GND");
        pad(0, 0);
        line({{-50 * kOpTestMil, row.y * kOpTestMil}, {50 * kOpTestMil, row.y * kOpTestMil}});
        EXPECT_EQ(opens(row.centre_line), 0) << row.name;
        // The result is 0 for joined and open rows alike; an empty log is what shows that pad and
        // trace form one group.
        EXPECT_EQ(log_text().empty(), row.joined) << row.name;
    }
}

TEST_F(ChkNetOpens, PadlessViaJoinsATraceAcrossItsDrill)
{
    via(0, 0, stack({}));
    line({{-kOpTestMm, 0}, {kOpTestMm, 0}});
    EXPECT_EQ(opens(0), 0);
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(opens(1), 0) << "the via's location lies on the trace";
    EXPECT_EQ(log_text(), "");
}

TEST_F(ChkNetOpens, ThreeGroupsGiveTwoLinesFromTheLastFound)
{
    pad(0, 0);
    pad(2 * kOpTestMm, 0);
    // This trace touches neither pad and forms the third group. It appears in the log by its first
    // vertex, (4 mm, 1 mm).
    line({{4 * kOpTestMm, kOpTestMm}, {5 * kOpTestMm, kOpTestMm}});
    EXPECT_EQ(opens(0), 0);
    EXPECT_EQ(log_text(), "Net GND Open: (4.000:1.000)-(2.000:0.000)\n"
                          "Net GND Open: (2.000:0.000)-(0.000:0.000)\n");
    const std::vector<Item*> lines = mark_items();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(marks.layer, op_test_marks);
    for (Item* i : lines) {
        EXPECT_EQ(i->kind & 0x3F, kItemLine);
        // 25,400 units is 2 mil.
        EXPECT_EQ(i->width, 25400);
    }
    // inches when the unit is mils
    state->settings->unit_system = 0;
    EXPECT_EQ(opens(0), 0);
    // The same open in inches: 4 / 25.4 is 0.157, 1 / 25.4 is 0.039 and 2 / 25.4 is 0.079.
    EXPECT_NE(log_text().find("(0.157:0.039)-(0.079:0.000)"), std::string::npos);
}

TEST_F(ChkNetOpens, NoMarkLayerWritesNothing)
{
    chk_set_mark_layer_service(op_test_no_layer);
    pad(0, 0);
    pad(kOpTestMm, 0);
    // Two pads 1 mm apart are an open, and the mark layer is asked for before the log line is
    // written. A null layer therefore ends the run with 1 and an empty log, yet the visited marks
    // are still cleared.
    EXPECT_EQ(opens(0), 1);
    EXPECT_EQ(log_text(), "");
    EXPECT_FALSE(any_marked());
}

TEST_F(ChkNetOpens, Antennas)
{
    const std::int32_t m = kOpTestMm;
    // a closed triangle: its end flashes touch
    line({{0, 0}, {m, 0}, {m, m}, {0, 0}});
    log_reset();
    EXPECT_EQ(chk_net_antennas(state, net, &marks), 0);
    EXPECT_EQ(log_text(), "");
    // an open two-vertex line touching nothing has two
    line({{4 * m, 0}, {6 * m, 0}});
    // one ending on a pad has one
    pad(10 * m, 0);
    line({{8 * m, 0}, {10 * m, 0}});
    // The triangle is still in the net for this run and still adds nothing. The line to the pad is
    // reported at its free end, 8 mm, and not at 10 mm where it meets the pad.
    log_reset();
    EXPECT_EQ(chk_net_antennas(state, net, &marks), 0);
    EXPECT_EQ(log_text(), "Net GND has antenna at 4.000:0.000\n"
                          "Net GND has antenna at 6.000:0.000\n"
                          "Net GND has antenna at 8.000:0.000\n");
    const std::vector<Item*> crosses = mark_items();
    // Three antennas, each marked by a cross of two lines.
    ASSERT_EQ(crosses.size(), 6u);
    // half-size 317,500 without a D-code: (x - r, y + r) to (x + r, y - r)
    const auto* v = static_cast<const VertexNode*>(itm_vertices(crosses[0])->first);
    // 4 mm is 2,000,000 units, so the first stroke runs from (1,682,500, 317,500) to (2,317,500,
    // -317,500).
    EXPECT_EQ(v->x, 4 * m - 317500);
    EXPECT_EQ(v->y, 317500);
    EXPECT_EQ(v->next->x, 4 * m + 317500);
    EXPECT_EQ(v->next->y, -317500);
}

TEST_F(ChkNetOpens, ShortMarkIsACircleOfTheApertureSize)
{
    log_reset();
    EXPECT_EQ(chk_mark_error(state, net, kOpTestMm, 0, kOpTestVia, &marks, 0), 0);
    EXPECT_EQ(log_text(), "Net GND short at 1.000:0.000\n");
    const std::vector<Item*> circles = mark_items();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->kind & 0x3F, kItemCircle);
    // The aperture's full size, 381,000 units, is used as the radius, so the circle is twice as
    // wide as the 30 mil flash it surrounds.
    EXPECT_EQ(circles[0]->u.circle.r, 30 * kOpTestMil);
}

// A negative plane joins what its plane area of the net holds: a thermal
// pad on the plane and a via through it, whose pad on top carries a trace
// to a second pad.
TEST_F(ChkNetOpens, PlaneAreaJoinsThermalPadAndVia)
{
    LayerRec* plane = layer(3, 2);
    const std::int32_t m = kOpTestMm;
    DrawAttr attr{plane, -1, 1, 0};
    // Box takes its values as minx, maxy, maxx, miny, so the larger y comes first.
    const Box whole{-10 * m, 10 * m, 10 * m, -10 * m};
    Item* area = itm_add_poly(state, net_items(net), vtx_list_from_box(&whole), &attr, 1, 2, net, 1);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 13, 5, 40 * kOpTestMil, 30 * kOpTestMil, 0.0, nullptr,
                                        nullptr),
              13);
    pad(2 * m, 2 * m, plane, 13);
    // The stack names top and bottom but not the plane. Having no flash on the plane is what lets
    // the via connect to the area around it.
    via(0, 0, stack({top, bottom}));
    pad(5 * m, 0);
    line({{0, 0}, {5 * m, 0}});
    EXPECT_EQ(opens(0), 0);
    EXPECT_EQ(log_text(), "");
    EXPECT_FALSE(any_marked());
    // a second area of the net away from both: its own group is never a
    // seed, so it reports nothing either
    const Box far{20 * m, 10 * m, 30 * m, 0};
    itm_add_poly(state, net_items(net), vtx_list_from_box(&far), &attr, 1, 2, net, 1);
    EXPECT_EQ(opens(0), 0);
    EXPECT_EQ(log_text(), "");
    // the via moved off the area: the thermal pad stands alone
    auto* moved = static_cast<Via*>(net_vias(net)->first);
    ASSERT_NE(moved, nullptr);
    // The area ends at x = -10 mm, so at -20 mm the via is clear of it. The trace added next ties
    // the via to the old trace on top, which leaves two groups, the thermal pad with its area and
    // the rest, and so one line.
    moved->x = -20 * m;
    line({{-20 * m, 0}, {0, 0}});
    EXPECT_EQ(opens(0), 0);
    const std::string text = log_text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("(2.000:2.000)"), std::string::npos) << text;
}

// Random pads and traces of one net: the number of groups equals the
// connected components of the touch graph that shapely and networkx find
// (exact centre-line distances against the sum of the radii).
constexpr const char* kOpOracleScript = R"PY(
import sys
import networkx as nx
from shapely.geometry import Point, LineString
shapes = []
for line in open(sys.argv[1]):
    w = line.split()
    if not w:
        continue
    v = [float(x) for x in w[1:]]
    if w[0] == 'P':
        shapes.append((Point(v[0], v[1]), v[2]))
    else:
        shapes.append((LineString([(v[0], v[1]), (v[2], v[3])]), v[4]))
g = nx.Graph()
g.add_nodes_from(range(len(shapes)))
for i in range(len(shapes)):
    for j in range(i + 1, len(shapes)):
        a, ra = shapes[i]
        b, rb = shapes[j]
        if a.distance(b) - ra - rb < 1:
            g.add_edge(i, j)
print(nx.number_connected_components(g))
)PY";

TEST_F(ChkNetOpens, RandomNetGroupsAgreeWithNetworkx)
{
    KORVEL_NEED_PYTHON_MODULE("networkx", "python3-networkx");
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    frame_test::TempDir dir;
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 rng(8126);
    std::uniform_int_distribution<std::int32_t> at(0, 2000 * kOpTestMil), step(-300 * kOpTestMil, 300 * kOpTestMil);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        net_remove_all(state, net_list(state), 1);
        net = net_create(state, net_list(state), "GND");
        std::ostringstream shapes;
        for (int i = 0; i < 120 + 40 * round; ++i) {
            // Braces evaluate their initialisers from left to right, so x is drawn before y on any
            // compiler; function arguments would not promise that order.
            const DbPoint p{at(rng), at(rng)};
            if (i % 3 == 0) {
                pad(p.x, p.y);
                // The script is given radii, not widths: 10 mil for a 20 mil pad and, below, 5 mil
                // for a 10 mil trace. Everything is laid on the top layer, so a plane distance is
                // enough to decide a touch.
                shapes << "P " << p.x << ' ' << p.y << ' ' << 10 * kOpTestMil << '\n';
            } else {
                const DbPoint q{p.x + step(rng), p.y + step(rng)};
                line({p, q});
                shapes << "L " << p.x << ' ' << p.y << ' ' << q.x << ' ' << q.y << ' ' << 5 * kOpTestMil << '\n';
            }
        }
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the script opens it.
        std::ofstream(dir.file("shapes.txt")) << shapes.str();
        std::ofstream(dir.file("oracle.py")) << kOpOracleScript;
        // Error output is captured too, so a failing script shows its message in the comparison
        // below.
        const std::string expected = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + dir.file("oracle.py") +
                                                       "' '" + dir.file("shapes.txt") + "' 2>&1");
        EXPECT_EQ(opens(0), 0);
        const std::string text = log_text();
        // One line fewer than there are groups is logged, hence the 1 added.
        const long groups = std::count(text.begin(), text.end(), '\n') + 1;
        EXPECT_EQ(std::to_string(groups) + "\n", expected);
    }
}

}  // namespace
