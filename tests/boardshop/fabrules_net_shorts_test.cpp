// The net short check on hand-laid nets in millimetres (500,000 database
// units): pads of two nets that touch or not (shapely decides contact),
// negative-plane and non-signal pads, traces through or beside a pad with
// either contact method, a text over a pad, a plane region claimed by one
// net's via and then shorted by another's, Undo of the claim, the meter
// threshold, and the log against a golden.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "poly_test_util.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kNsTestMm = 500000;
// One mil is 0.0254 mm, and 0.0254 x 500,000 is exactly 12,700, so sizes given in whole mils
// convert without rounding.
constexpr std::int32_t kNsTestMil = 12700;
constexpr int kNsTestPad = 10;     // 20 mil round
constexpr int kNsTestVia = 11;     // 30 mil round
constexpr int kNsTestThin = 12;    // 10 mil round, drawing aperture
constexpr int kNsTestSquare = 13;  // 20 mil square

// Gives each test an empty set of nets, four apertures, three prepared layers, a temporary log and
// a mark layer. A test lays pads, vias, traces or regions, calls check() for one net at a time,
// then compares the log text and the mark circles. Both pile up over successive check() calls, so
// the order of the calls is the order of the log lines. Tests with a table of cases call
// TearDown() and SetUp() themselves to start each case afresh.
class NetShorts : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* plane = nullptr;
    LayerRec* marks_layer = nullptr;
    std::FILE* log = nullptr;
    std::vector<Padstack*> stacks;
    DrawAttr marks{};

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        // With this value the log gives places in millimetres, which at_mm() reproduces. The
        // golden tests set it to 0 before they check.
        state->settings->unit_system = 1;
        top = layer(0, 0, "TOP");
        plane = layer(1, 2, "GND_PLANE");
        marks_layer = layer(2, 13, "NetCheck");
        aperture(kNsTestPad, 1, 20);
        aperture(kNsTestVia, 1, 30);
        aperture(kNsTestThin, 1, 10);
        aperture(kNsTestSquare, 2, 20);
        log = std::tmpfile();
        chk_log_set(log);
        // The marks take the checker's own default attributes; just the layer is replaced, so that
        // circles() can find them on marks_layer.
        marks = chk_mark_attr_init();
        marks.layer = marks_layer;
    }
    void TearDown() override
    {
        // The checker must let go of the log before it is closed, or it would be left holding a
        // dead FILE pointer.
        chk_log_set(nullptr);
        std::fclose(log);
        undo_clear_current(state);
        net_remove_all(state, net_list(state), 1);
        for (Padstack* ps : stacks)
            pst_free(ps);
        apt_table_reset(state->apertures);
        design_test::StartedDesign::TearDown();
    }
    // Creates nothing: it takes the layer that already has this number in the current list and
    // overwrites its type, status and name. A name too long for the field is cut by snprintf.
    LayerRec* layer(int number, int type, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        std::snprintf(l->name, sizeof l->name, "%s", name);
        return l;
    }
    // Width and height are equal, so 20 mils gives 254,000 by 254,000 units. ASSERT_EQ in a helper
    // returns from the helper alone; the test is marked failed but its body goes on.
    void aperture(int index, int shape, int mils)
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, index, shape, mils * kNsTestMil, mils * kNsTestMil, 0.0,
                                            nullptr, nullptr),
                  index);
    }
    NetRec* net(const char* name) { return net_create(state, net_list(state), name); }
    // The net is passed twice, once for the list that holds the pad and once as its owner. Without
    // the last arguments the pad is 20 mil round on TOP.
    PadNode* pad(NetRec* n, std::int32_t x, std::int32_t y, LayerRec* on = nullptr, int index = kNsTestPad)
    {
        return pad_create(state, net_pads(n), x, y, on ? on : top, index, n, 1);
    }
    // Sets an aperture for TOP alone, 30 mil round. The pointer is kept in stacks because the
    // fixture, not the caller, frees the padstack.
    Padstack* stack()
    {
        Padstack* ps = pst_new();
        ps->layer_set = -1;
        pst_set_layer_dcode(ps, top, kNsTestVia);
        stacks.push_back(ps);
        return ps;
    }
    Via* via(NetRec* n, std::int32_t x, std::int32_t y) { return via_create(state, net_vias(n), x, y, stack(), n); }
    // Builds the vertex list in the order of the points and adds it to the net as a trace on TOP.
    // The aperture sets the width: the default 10 mil reaches 63,500 units to either side of the
    // centre line.
    Item* line(NetRec* n, std::vector<DbPoint> points, int index = kNsTestThin)
    {
        DrawAttr attr{top, index, 0x80, -1};
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        return itm_add_line(state, net_items(n), v, &attr, n, 1);
    }
    // a free plane region: a fill-class 4 polygon of no net on the plane
    Item* region(const Box& b)
    {
        // No net is named here and the item goes into the design's own list. The claim test relies
        // on both: the owner starts null, and the item has to leave that list when a net takes it.
        DrawAttr attr{plane, -1, 1, 0};
        return itm_add_poly(state, dsn_item_list(state), vtx_list_from_box(&b), &attr, 1, 2, nullptr, 1);
    }
    // Prepares the extents anew for each call, so a region claimed by an earlier check is seen as
    // it now stands, and frees them afterwards. A centre_line of 1 selects the centre line method
    // and 0 the true shapes. The result is nonzero when the check was cancelled from the meter.
    int check(NetRec* n, int centre_line = 0)
    {
        int count = 0;
        ShortExtents* boxes = sel_short_prepare(state, &count);
        const int stopped = net_check_shorts(state, n, boxes, centre_line, &marks);
        sel_short_free(boxes);
        return stopped;
    }
    std::string log_text()
    {
        std::fflush(log);
        std::rewind(log);
        std::string out;
        // Reading runs to the end of the file, which leaves the stream placed for the next check
        // to append. C also allows writing straight after reading only when the read met end of
        // file, so stopping early would need a seek first.
        for (int c; (c = std::fgetc(log)) != EOF;)
            out += char(c);
        return out;
    }
    // Splits the log at its newlines; an empty log gives an empty vector, which is how the tests
    // state that no short was found.
    std::vector<std::string> log_lines()
    {
        std::vector<std::string> out;
        std::istringstream in(log_text());
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // the circles on the mark layer as "x,y r" in database units
    std::vector<std::string> circles()
    {
        std::vector<std::string> out;
        for (LayerIndexNode* n = itm_index_first(lyr_item_index(marks_layer)); n; n = itm_index_next(n))
            if (itm_kind(n->item) == kItemCircle)
                out.push_back(std::to_string(n->item->u.circle.cx) + "," + std::to_string(n->item->u.circle.cy) + " " +
                              std::to_string(n->item->u.circle.r));
        return out;
    }
    static std::string at_mm(double x, double y)
    {
        char s[64];
        std::snprintf(s, sizeof s, "%.3f:%.3f", x, y);
        return s;
    }
};

// ---- pad to pad, contact decided by shapely ----

struct NsPadCase {
    const char* name;
    int index_a, index_b;  // apertures
    std::int32_t dx, dy;   // B's centre from A's (database units)
};

// Whether the two flashes touch (distance below 1 unit), from shapely, exactly:
// a round flash as its centre, the distance less its radius. The aperture
// library measures between whole-unit nearest points, so oblique gaps of a
// unit or two may read 0 from one side: the cases keep clear of that band.
std::vector<double> ns_shapely_contacts(const std::vector<NsPadCase>& cases)
{
    // Each case becomes one input line, such as "r r 254000 0", and the script prints one 1 or 0
    // for it in the same order. The caller compares the sizes to notice an oracle that failed.
    std::ostringstream in;
    for (const NsPadCase& c : cases)
        in << (c.index_a == kNsTestSquare ? "s" : "r") << ' ' << (c.index_b == kNsTestSquare ? "s" : "r") << ' '
           << c.dx << ' ' << c.dy << '\n';
    // H is 127,000 units, half of 20 mil. Two rounds 254,000 apart leave 254,000 - 2 x 127,000 = 0
    // and touch; at 254,001 the gap is 1, which is not below 1, so they are apart. For the square
    // and round corner case the round's centre lies about 179,605 from the corner, leaving a gap
    // of about 52,605.
    const std::string script = R"PY(
import sys
from shapely.geometry import Point, box
H = 10 * 12700
def shape(kind, x, y):
    if kind == 's':
        return box(x - H, y - H, x + H, y + H), 0
    return Point(x, y), H
for line in open(sys.argv[1]):
    a, b, dx, dy = line.split()
    (sa, ra), (sb, rb) = shape(a, 0, 0), shape(b, float(dx), float(dy))
    d = sa.distance(sb) - ra - rb
    print(1 if d < 1 else 0)
)PY";
    return poly_test::oracle(script, in.str());
}

TEST_F(NetShorts, PadsOfTwoNetsThatTouchAreReportedOnceFromEachNet)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const std::int32_t w = 20 * kNsTestMil;  // both flashes' width
    // The x and y step at which two rounds touch on the diagonal: 254,000 / 1.41421 is 179,605
    // after rounding down. Two units less gives centres about 253,997 apart, which overlap; two
    // more gives about 254,003, a gap beyond the unreliable band.
    const std::int32_t diag = std::int32_t(std::floor(w / std::sqrt(2.0)));
    const std::vector<NsPadCase> cases = {
        {"round, touching along x", kNsTestPad, kNsTestPad, w, 0},
        {"round, overlapping", kNsTestPad, kNsTestPad, w - 3 * kNsTestMil, kNsTestMil},
        {"round, 1 unit apart", kNsTestPad, kNsTestPad, w + 1, 0},
        {"round, 2 units apart", kNsTestPad, kNsTestPad, w + 2, 0},
        {"round, diagonal just inside", kNsTestPad, kNsTestPad, diag - 2, diag - 2},
        {"round, diagonal just apart", kNsTestPad, kNsTestPad, diag + 2, diag + 2},
        {"square, edges touching", kNsTestSquare, kNsTestSquare, w, 5 * kNsTestMil},
        {"square, corners touching", kNsTestSquare, kNsTestSquare, w, w},
        {"square, 1 unit apart", kNsTestSquare, kNsTestSquare, 0, w + 1},
        {"square and round, corner gap", kNsTestSquare, kNsTestPad, w, w},
        {"square and round, face touching", kNsTestSquare, kNsTestPad, 0, w},
    };
    const std::vector<double> touch = ns_shapely_contacts(cases);
    ASSERT_EQ(touch.size(), cases.size()) << "the shapely oracle did not answer";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const NsPadCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() and will run TearDown() after the body, so the
        // pair inside the loop must come in this order to stay balanced.
        TearDown();
        SetUp();
        NetRec* a = net("A");
        NetRec* b = net("B");
        const std::int32_t ax = 2 * kNsTestMm, ay = 2 * kNsTestMm;
        pad(a, ax, ay, top, c.index_a);
        pad(b, ax + c.dx, ay + c.dy, top, c.index_b);
        // A check looks at one net against the others, so the same contact is found once from A
        // and once from B, giving two lines and two marks.
        EXPECT_EQ(check(a), 0);
        EXPECT_EQ(check(b), 0);
        if (touch[i] == 0) {
            EXPECT_EQ(log_text(), "");
            EXPECT_TRUE(circles().empty());
            continue;
        }
        // The short is placed midway between the two centres, rounded down to a whole unit. For a
        // dx of 254,000 that is 1,127,000 units, logged as 2.254; for 179,603 the middle is
        // 1,089,801.5 and the mark sits at 1,089,801.
        const double mx = (2 * ax + double(c.dx)) / 2, my = (2 * ay + double(c.dy)) / 2;
        const std::string where = at_mm(std::floor(mx) / kNsTestMm, std::floor(my) / kNsTestMm);
        EXPECT_EQ(log_lines(), (std::vector<std::string>{"Net A Pad to Pad Short at " + where + " Layer TOP",
                                                         "Net B Pad to Pad Short at " + where + " Layer TOP"}));
        // The mark's radius is the distance between the centres, rounded to the nearest unit:
        // 254,000 for pads side by side, 253,997 for the diagonal pair that just overlaps.
        const std::string mark = std::to_string(std::int32_t(std::floor(mx))) + "," +
                                 std::to_string(std::int32_t(std::floor(my))) + " " +
                                 std::to_string(std::lround(std::hypot(double(c.dx), double(c.dy))));
        EXPECT_EQ(circles(), (std::vector<std::string>{mark, mark}));
    }
}

TEST_F(NetShorts, OnlyPadsOnSignalLayersMeetPadToPad)
{
    struct Case {
        const char* name;
        int type;
        std::size_t lines;  // from the two nets' checks
    };
    // The pads overlap in every row, so the layer type alone decides the result: two lines, one
    // from each net, or none.
    const Case cases[] = {
        {"Top", 0, 2}, {"Internal", 1, 2}, {"Bottom", 3, 2}, {"Pos Plane", 14, 2},
        {"Neg Plane", 2, 0}, {"Silk top", 7, 0}, {"Mask top", 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LayerRec* l = layer(3, c.type, "L4");
        NetRec* a = net("A");
        NetRec* b = net("B");
        pad(a, 0, 0, l);
        pad(b, 15 * kNsTestMil, 0, l);  // overlapping by 5 mil
        EXPECT_EQ(check(a), 0);
        EXPECT_EQ(check(b), 0);
        EXPECT_EQ(log_lines().size(), c.lines);
    }
}

// ---- drawn items against pads ----

TEST_F(NetShorts, TheCentreLineMethodFindsOnlyTracesThroughThePadCentre)
{
    // The pad reaches 10 mil from its centre and the trace 5 mil from its line, so true shapes
    // meet up to 15 mil: 14 touches and 16 does not. At 14 mil the trace's centre line passes
    // outside the pad, so the centre line method finds nothing.
    struct Case {
        const char* name;
        std::int32_t trace_y;  // the 10 mil trace's centre line above the 20 mil pad's centre
        int centre_line;
        bool short_found;
    };
    const Case cases[] = {
        {"through the centre, centre line", 0, 1, true},
        {"grazing the edge, centre line", 14 * kNsTestMil, 1, false},
        {"through the centre, true shape", 0, 0, true},
        {"grazing the edge, true shape", 14 * kNsTestMil, 0, true},
        {"clear of the pad, true shape", 16 * kNsTestMil, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        NetRec* a = net("A");
        NetRec* b = net("B");
        pad(a, 0, 0);
        line(b, {{-kNsTestMm, c.trace_y}, {kNsTestMm, c.trace_y}});
        EXPECT_EQ(check(a, c.centre_line), 0);
        EXPECT_EQ(check(b, c.centre_line), 0);
        // The place is the pad's centre whichever net is checked. A trace 14 mil up would
        // otherwise show a y of 0.356.
        const std::vector<std::string> expected =
            c.short_found ? std::vector<std::string>{"Net A short at 0.000:0.000", "Net B short at 0.000:0.000"}
                          : std::vector<std::string>{};
        EXPECT_EQ(log_lines(), expected);
    }
}

TEST_F(NetShorts, ATextOverAPadIsAShortOnceTheirBoxesMeet)
{
    NetRec* a = net("A");
    NetRec* b = net("B");
    pad(a, 0, 0);
    DrawAttr attr{top, -1, 0x80, 2 * kNsTestMil};
    Item* text = itm_add_text(state, net_items(b), "X", -kNsTestMil, -kNsTestMil, 0, 0, &state->settings->text_style,
                              &attr, b, 1);
    ASSERT_NE(text, nullptr);
    // The centre line method is on here and the text is still reported. Just A is checked, hence
    // the single line.
    EXPECT_EQ(check(a, 1), 0);
    EXPECT_EQ(log_lines(), std::vector<std::string>{"Net A short at 0.000:0.000"});
}

// ---- plane regions ----

TEST_F(NetShorts, AViaClaimsAFreePlaneRegionAndAnotherNetsViaInItShortsToThePlane)
{
    NetRec* a = net("A");
    NetRec* b = net("B");
    // The box runs left, top, right, bottom: a 4 mm square from the origin that holds both vias,
    // at (1, 1) and (3, 3).
    Item* free_region = region(Box{0, 4 * kNsTestMm, 4 * kNsTestMm, 0});
    via(a, kNsTestMm, kNsTestMm);
    via(b, 3 * kNsTestMm, 3 * kNsTestMm);
    // Laying the nets may have marked the design as modified. Clearing that first means the flag
    // tested below can come only from the check.
    app_clear_modified_all(state);
    // The step opens after the nets and region are laid, so Undo takes back what the checks did,
    // the claim and the marks, and leaves the layout in place.
    undo_begin_step(state);

    // A has to be checked first: its via finds the region free and takes it. That claim is what
    // turns B's via into a short.
    EXPECT_EQ(check(a), 0);
    EXPECT_EQ(log_text(), "") << "claiming a free region is no short";
    LayerIndexNode* node = itm_index_first(lyr_item_index(plane));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->owner, a);
    EXPECT_EQ(itm_index_next(node), nullptr) << "one region on the plane";
    // The claim moves the item rather than copying it: the same pointer is now the net's one item,
    // and the plane's index still holds a single entry.
    EXPECT_EQ(net_items(a)->count, 1);
    EXPECT_EQ(itm_first(net_items(a)), node->item);
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        EXPECT_NE(itm_layer(it), plane) << "the region left the design's items";
    EXPECT_TRUE(app_is_modified(state, state->current_editor));

    EXPECT_EQ(check(b), 0);
    EXPECT_EQ(log_lines(), std::vector<std::string>{"Net B Short at 3.000:3.000 to plane layer GND_PLANE"});
    // The circle is centred on the via, with a radius of 317,500 units, or 25 mil.
    EXPECT_EQ(circles(), std::vector<std::string>{std::to_string(3 * kNsTestMm) + "," + std::to_string(3 * kNsTestMm) +
                                                  " 317500"});

    // Undo gives the region back to the design, free again
    undo_replay_back(state);
    // The index is read again after Undo, since the entry found earlier need not have survived the
    // replay.
    node = itm_index_first(lyr_item_index(plane));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->owner, nullptr);
    EXPECT_EQ(node->item, free_region);
    EXPECT_EQ(itm_index_next(node), nullptr);
    EXPECT_EQ(net_items(a)->count, 0);
    bool back = false;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        back = back || it == free_region;
    EXPECT_TRUE(back);
    EXPECT_TRUE(circles().empty()) << "the marks went with the step";
}

// ---- the meter ----

TEST_F(NetShorts, TheMeterShowsForMoreThanAHundredMembers)
{
    // The two counts sit on either side of the limit: 100 members run without the meter and 101
    // bring it up.
    for (int members : {100, 101}) {
        SCOPED_TRACE(members);
        TearDown();
        SetUp();
        NetRec* big = net("BIG");
        // The pads are 1 mm apart and 0.508 mm wide, so they do not even touch.
        for (int i = 0; i < members; ++i)
            pad(big, i * kNsTestMm, 0);
        // Cancel is queued only for the larger net. The checks below then prove both directions:
        // the queued answer was used, and for 100 members the dialog never appears in the UI log.
        if (members > 100)
            plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
        EXPECT_EQ(check(big), members > 100 ? 1 : 0) << "Cancel on the meter stops the check";
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(plat::ui_log_text().find("MeterDlgBox") != std::string::npos, members > 100)
            << plat::ui_log_text();
    }
}

// ---- the log ----

TEST_F(NetShorts, TheLogOfSeveralShortsMatchesTheGolden)
{
    NetRec* a = net("A");
    NetRec* b = net("B");
    NetRec* c = net("C");
    region(Box{0, 4 * kNsTestMm, 4 * kNsTestMm, 0});
    via(a, kNsTestMm, kNsTestMm);
    via(c, 3 * kNsTestMm, 3 * kNsTestMm);
    pad(a, 10 * kNsTestMm, 0);
    // The centres are 20 mil apart, the sum of the two 10 mil radii, so the pads just meet.
    pad(b, 10 * kNsTestMm + 20 * kNsTestMil, 0);  // touching A's pad
    line(c, {{20 * kNsTestMm, -kNsTestMm}, {20 * kNsTestMm, kNsTestMm}});
    pad(b, 20 * kNsTestMm, 0);  // under C's trace
    state->settings->unit_system = 0;
    // The order fixes the order of the log lines, and A must come before C so that it claims the
    // region before C's via is looked at.
    for (NetRec* n : {a, b, c})
        EXPECT_EQ(check(n), 0);
    EXPECT_EQ(log_text(),
              frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/golden/boardshop/fabrules_netcheck.err"));
}

// Over all nets each net meets the nets after it, so a pair is written once,
// from the earlier net.
TEST_F(NetShorts, TheAllNetsCheckWritesItsShortsToNetcheckErr)
{
    // The all-nets check reaches the short check through this table of functions. The nets below
    // hold two contacts, A with B and C with D.
    const ChkNetCheckServices services = {sel_short_prepare, sel_short_free, fab_net_short_check};
    frame_test::TempDir dir;
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The check writes netcheck.err into the current directory, so the test moves into a temporary
    // one and must move back before dir goes out of scope.
    std::filesystem::current_path(dir.path());
    plane->type = 4;  // no negative plane to analyse first
    NetRec* a = net("A");
    NetRec* b = net("B");
    NetRec* c = net("C");
    NetRec* d = net("D");
    pad(a, 0, 0);
    pad(b, 20 * kNsTestMil, 0);  // touching A's pad
    line(c, {{5 * kNsTestMm, -kNsTestMm}, {5 * kNsTestMm, kNsTestMm}});
    pad(d, 5 * kNsTestMm, 0);  // under C's trace
    state->settings->unit_system = 0;
    state->command->macro_running = 1;
    mc_setnetextrparm(0);
    mc_setnetcheckparms(nullptr, 1, 1, 0);
    // The table is a local passed by address, so the earlier one is kept and put back right after
    // the run, before services ceases to exist.
    const ChkNetCheckServices* before = chk_set_net_check_services(&services);
    EXPECT_EQ(chk_net_check_all(state), 1);
    chk_set_net_check_services(before);
    mc_setnetcheckparms(nullptr, 0, 0, 1);
    state->command->macro_running = 0;
    const std::string written = frame_test::read_file(dir.file("netcheck.err"));
    std::filesystem::current_path(cwd);
    // the log's header line and the program's line, then the shorts
    EXPECT_EQ(written.rfind("' Vantorix Net Check Log File Version: 1.0\n' ", 0), 0u) << written;
    // The inner search finds the end of the header line and the outer one the end of the program's
    // line, so the comparison starts at the third line. If there is no newline at all, npos + 1
    // wraps to 0 and the outer search fails too, which the next line catches.
    const std::size_t body = written.find('\n', written.find('\n') + 1);
    ASSERT_NE(body, std::string::npos) << written;
    EXPECT_EQ(written.substr(body + 1), frame_test::read_file(std::string(KORVEL_SOURCE_DIR) +
                                                              "tests/golden/boardshop/fabrules_netcheck_all.err"));
}

}  // namespace
