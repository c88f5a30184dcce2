// Y-band masks and the window test of one geometry: the worked cases, and
// random polylines against shapely's intersects with the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sdb_scanner.h"
#include "test_tools.h"

namespace {

TEST(SasWinQuery, BandRanges)
{
    // A default range covers the coordinates -1066800000 to 1066800000, cut into 32 slices:
    // 2133600000 / 32 = 66675000 for each.
    BitRange whole;
    EXPECT_EQ(whole.bits, 32);
    EXPECT_EQ(whole.step, 66675000L);
    EXPECT_EQ(whole.lo, -1066800000L);
    // The steps below agree with (hi - lo - 1) / 32 + 1 in truncating division, which rounds a
    // width up to whole slices. For 0 to 3169 this is 3168 / 32 + 1 = 100. For the empty range 5
    // to 5 it is 0 + 1 = 1, so the step is not zero there. For 100 to 0 it is -101 / 32 + 1 = -3 +
    // 1 = -2, so a reversed range keeps a negative step.
    BitRange r;
    // The whole coordinate range: its width does not fit 32 bits.
    r.InitRng(-1066800000L, 1066800000L);
    EXPECT_EQ(r.step, 66675000L);
    r.InitRng(5, 5);
    EXPECT_EQ(r.step, 1);
    r.InitRng(100, 0);
    EXPECT_EQ(r.step, -2);
    r.InitRng(0, 3169);
    EXPECT_EQ(r.step, 100);
    // The masks are taken on the last range set above, which starts at 0 with slices of 100.
    // DefMask sets a bit for each slice from that of a to that of b, and DefMinMask for those
    // strictly between the two. So 150 to 420 touches slices 1 to 4, giving 0x1E, and has 2 and 3
    // inside, giving 0xC. For -50 to 250, rounding down would put -50 in slice -1 and make slice 0
    // an inner one, with 0x3 instead of 0x2.
    struct {
        const char* name;
        long a, b;
        unsigned long mask, inner;
    } cases[] = {
        {"slices 1 to 4", 150, 420, 0x1Eul, 0xCul},
        {"upside down", 420, 150, 0, 0},
        {"wider than the range", -500, 99999, 0xFFFFFFFFul, 0xFFFFFFFFul},
        {"below the range", -500, -200, 0, 0},
        {"inside one slice", 110, 190, 0x2ul, 0},
        // slices are found by truncation toward zero: -50 is in slice 0
        {"from below into slice 2", -50, 250, 0x7ul, 0x2ul},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.DefMask(c.a, c.b), c.mask) << c.name;
        EXPECT_EQ(r.DefMinMask(c.a, c.b), c.inner) << c.name;
    }
    // The text has 32 digits with the lowest bit first, then a space, then the label, so "ab"
    // gives 32 + 1 + 2 = 35 characters. A null label counts as an empty one and leaves 33. PrnText
    // gives the text of the latest prn_bits call, so it has to be read before the next one.
    EXPECT_EQ(BitRange::prn_bits(0x5, "ab"), 35);
    EXPECT_EQ(std::string(BitRange::PrnText()), "10100000000000000000000000000000 ab");
    EXPECT_EQ(BitRange::prn_bits(0, nullptr), 33);
    std::string zeros(32, '0');
    zeros += ' ';
    EXPECT_EQ(std::string(BitRange::PrnText()), zeros);
}

TEST(SasWinQuery, WindowFromABox)
{
    SAS_WinQuery q;
    // The range has to be set before SetWindow, which works out the window's y mask from it. Here
    // the step is 3198 / 32 + 1 = 100.
    q.InitRng(0, 3199);
    // The margin is applied inside SetWindow, so a change takes effect with the next window set.
    q.margin = 10;
    // The same box twice, with its corners given in both orders. SetWindow has to put them in
    // order before it adds the margin: with b taken as it stands, x1 would come from 100 and x2
    // from 0.
    const SYS_Box a(0, 0, 100, 200), b(100, 200, 0, 0);
    q.SetWindow(&b);
    EXPECT_EQ(q.x1, -10);
    EXPECT_EQ(q.y1, -10);
    EXPECT_EQ(q.x2, 110);
    EXPECT_EQ(q.y2, 210);
    q.SetWindow(&a);
    EXPECT_EQ(q.x1, -10);
    EXPECT_EQ(q.y2, 210);
    // The margin grows all sides equally, so the centre stays that of the bare box.
    EXPECT_EQ(q.centre, SYS_Point(50, 100));
    // The corners form a closed outline of five points: index 2 lies opposite index 0, and index 4
    // repeats index 0, so that the four edges can be read as pairs of neighbours.
    EXPECT_EQ(q.corners[2], SYS_Point(110, 210));
    EXPECT_EQ(q.corners[4], q.corners[0]);
    // With the margin the window runs from y -10 to 210. -10 / 100 truncates to slice 0 and 210 /
    // 100 gives slice 2, so bits 0 to 2 are set.
    EXPECT_EQ(q.mask, 0x7ul);
    // Clamped before the margin is added.
    const SYS_Box big(-2000000000L, -2000000000L, 2000000000L, 2000000000L);
    q.SetWindow(&big);
    // The limit is 1066800000, and the margin of 10 then goes beyond it. Clamping after the margin
    // would give -1066800000 here.
    EXPECT_EQ(q.x1, -1066800010L);
    EXPECT_EQ(q.x2, 1066800010L);
}

// A run of a geometry as a pair of corner indices, both included: {0, 1} is the segment from
// corner 0 to corner 1. The defaulted comparison lets whole vectors of runs be compared at once.
struct WqRes {
    int first, last;
    bool operator==(const WqRes&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print the runs when an expectation
// fails. Without it they would appear as raw bytes.
void PrintTo(const WqRes& r, std::ostream* os)
{
    *os << "[" << r.first << "," << r.last << "]";
}

// Results of one geometry against the window (0, 0)-(100, 100).
std::vector<WqRes> WqClip(DBD_GeomHdr* g, unsigned flags, int* ret = nullptr)
{
    SAS_WinQuery q;
    const SYS_Box box(0, 0, 100, 100);
    q.SetWindow(&box);
    q.flags = flags;
    // LCC_Array holds untyped elements, so it is told the size of one element first, and GetSecPtr
    // below has to be cast back to that same type.
    LCC_Array out;
    out.Init(static_cast<int>(sizeof(SAS_ClipResult)), 16);
    const int r = q.ClipGeom(g, &box, &out);
    if (ret)
        *ret = r;
    std::vector<WqRes> v;
    for (int i = 0; i < out.GetCount(); ++i) {
        const auto* c = static_cast<const SAS_ClipResult*>(out.GetSecPtr(i));
        // Each result names the geometry it came from, and its running position cur starts at the
        // first corner of the run.
        EXPECT_EQ(c->geom, g);
        EXPECT_EQ(c->cur, c->first);
        v.push_back({c->first, c->last});
    }
    return v;
}

// The return value is the number of runs found, or -1 for the two geometries that lie wholly right
// of the window, set apart from the 0 of a plain miss. In the first case the segments 0-1 and 2-3
// cross the window while 1-2 runs along x = 150, so there are two runs. With flags 2 the same
// corners come back as one run, 0 to 3. Touching an edge or a corner counts as meeting.
TEST(SasWinQuery, PolygonRuns)
{
    pit::Scope scope;
    struct {
        const char* name;
        std::vector<std::pair<long, long>> pts;
        unsigned flags;
        std::vector<WqRes> want;
        int ret;
    } cases[] = {
        {"through the window twice", {{-50, 20}, {150, 20}, {150, 80}, {-50, 80}}, 0, {{0, 1}, {2, 3}}, 2},
        {"every segment meets", {{10, 10}, {90, 10}, {50, 90}, {10, 10}}, 0, {{0, 3}}, 1},
        {"corner on the edge", {{100, 100}, {200, 200}}, 0, {{0, 1}}, 1},
        {"along an edge", {{-50, 0}, {150, 0}}, 0, {{0, 1}}, 1},
        {"crossing a corner", {{-20, 70}, {20, 110}}, 0, {{0, 1}}, 1},
        {"missing a corner", {{-20, 95}, {15, 130}}, 0, {}, 0},
        {"right of the window", {{200, 0}, {300, 50}}, 0, {}, -1},
        {"every geometry whole", {{-50, 20}, {150, 20}, {150, 80}, {-50, 80}}, 2, {{0, 3}}, 1},
        {"single point inside", {{50, 50}}, 0, {{0, 0}}, 1},
        {"single point right", {{150, 50}}, 0, {}, -1},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(pit::Corners(c.pts));
        // 99 is no result that any case expects, so a return value that was not stored shows up.
        int ret = 99;
        EXPECT_EQ(WqClip(g, c.flags, &ret), c.want) << c.name;
        EXPECT_EQ(ret, c.ret) << c.name;
    }
    // An arc bulging into the window from outside it (counter-clockwise,
    // through the bottom of its circle), and the same arc the other way.
    DB_Poly* arc = pit::Make({pit::A(-20, 150, 40, 150, 60), pit::P(100, 150)});
    EXPECT_EQ(WqClip(arc, 0), (std::vector<WqRes>{{0, 1}}));
    DB_Poly* flat = pit::Make({pit::A(-20, 150, 40, 150, -60), pit::P(100, 150)});
    EXPECT_EQ(WqClip(flat, 0), (std::vector<WqRes>{}));
}

// The corner (100, 100) is sqrt(200), about 14.14, away from the centre (110, 110). A radius of 20
// reaches it and 14 does not, although both bounding boxes overlap the window. With its centre at
// y = 115, the third disc gets down to 95 and meets the upper edge. Right of the window again
// gives -1, and below it gives 0.
TEST(SasWinQuery, Circles)
{
    pit::Scope scope;
    struct {
        const char* name;
        long x, y, r;
        int ret;
    } cases[] = {
        {"disc covers a corner", 110, 110, 20, 1},
        {"misses the corner", 110, 110, 14, 0},
        {"centre in the x band", 50, 115, 20, 1},
        {"right of the window", 150, 50, 10, -1},
        {"below the window", 50, -30, 20, 0},
    };
    for (const auto& c : cases) {
        DB_Circle* g = DB_Circle::Create(1, SYS_Point(c.x, c.y), c.r, 0);
        ASSERT_NE(g, nullptr);
        int ret = 99;
        const auto got = WqClip(g, 0, &ret);
        EXPECT_EQ(ret, c.ret) << c.name;
        // A circle that meets the window gives one result, and one that returns 0 or -1 has to
        // leave the array empty.
        EXPECT_EQ(got.size(), c.ret == 1 ? 1u : 0u) << c.name;
    }
}

// Picks line i, counted from 0, out of the input text, so that a failed case is shown with its
// window and corners.
std::string WqLine(const std::string& text, size_t i)
{
    std::istringstream in(text);
    std::string line;
    for (size_t k = 0; k <= i; ++k)
        std::getline(in, line);
    return line;
}

// Random polylines against shapely: a geometry gives a result exactly when it
// meets the window. Corners lie on a grid of 10 and window edges between its
// lines, so that nothing lies within the tolerance of an edge.
TEST(SasWinQuery, RandomPolylinesMatchShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    pit::Scope scope;
    std::mt19937 rng(11);
    std::uniform_int_distribution<long> c(0, 100);
    std::uniform_int_distribution<int> len(2, 5);
    std::ostringstream text;
    std::vector<int> got;
    for (int i = 0; i < 300; ++i) {
        // Edges end in 5 while corners end in 0. The sizes below are multiples of 10, from 10 to
        // 300, so the far edges end in 5 too.
        const long wx = c(rng) * 10 + 5, wy = c(rng) * 10 + 5;
        const long ww = (c(rng) % 30 + 1) * 10, wh = (c(rng) % 30 + 1) * 10;
        std::vector<std::pair<long, long>> pts;
        const int n = len(rng);
        for (int k = 0; k < n; ++k)
            pts.push_back({c(rng) * 10, c(rng) * 10});
        DB_Poly* g = pit::Make(pit::Corners(pts));
        SAS_WinQuery q;
        const SYS_Box box(wx, wy, wx + ww, wy + wh);
        q.SetWindow(&box);
        q.flags = 0;
        LCC_Array out;
        out.Init(static_cast<int>(sizeof(SAS_ClipResult)), 16);
        q.ClipGeom(g, &box, &out);
        // A geometry may give several runs, but shapely answers yes or no, so the count is reduced
        // to 0 or 1.
        got.push_back(out.GetCount() > 0 ? 1 : 0);
        text << wx << " " << wy << " " << wx + ww << " " << wy + wh;
        for (const auto& [x, y] : pts)
            text << " " << x << " " << y;
        text << "\n";
    }
    // Each input line holds the window's four bounds and then the corners. If all corners coincide
    // the script tests a single point instead of a line. It prints 1 when the geometry meets the
    // window shrunk by 3, 0 when it misses the window grown by 3, and -1 in between. The smallest
    // window is 10 wide, so shrinking still leaves 4.
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import LineString, box
for line in open(sys.argv[1]):
    v = [float(t) for t in line.split()]
    b = box(v[0], v[1], v[2], v[3])
    pts = list(zip(v[4::2], v[5::2]))
    g = LineString(pts) if len(set(pts)) > 1 else None
    if g is None:
        g = LineString([pts[0], pts[0]]).centroid
    # within the segment tests' tolerance of the window's outline either
    # answer holds
    if g.intersects(b.buffer(-3)):
        print(1)
    elif not g.intersects(b.buffer(3)):
        print(0)
    else:
        print(-1)
)PY",
                                              text.str());
    // RunPython hands back its error as text, which has to be caught before the text is read as a
    // list of numbers.
    ASSERT_EQ(out.find("python failed"), std::string::npos) << out;
    std::istringstream in(out);
    int hits = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        int want = -1;
        in >> want;
        // Undecided cases, marked -1, are skipped, and they don't count as hits either.
        if (want >= 0) {
            EXPECT_EQ(got[i], want) << "case " << i << ": " << WqLine(text.str(), i);
        }
        hits += want > 0 ? 1 : 0;
    }
    // Agreement would say little if nearly all geometries met the window or nearly all missed it,
    // so both outcomes have to be well represented among the 300.
    EXPECT_GT(hits, 30);
    EXPECT_LT(hits, 270);
}

// A query on a loaded scanner (geometries under way at the window's left
// edge from the slider, later ones from the x-ordered list) finds exactly the
// geometries that testing every geometry finds.
TEST(SasWinQuery, CrossLocMatchesTestingEveryGeometry)
{
    pit::Scope scope;
    // This list hangs on an object reached through a static Get, so entries from elsewhere could
    // still be in it. It is emptied before the scan is loaded.
    UPD_Data::Get()->inList.Clear();
    std::mt19937 rng(23);
    std::uniform_int_distribution<long> c(0, 20000), d(-1500, 1500);
    struct Item {
        long minX;
        std::vector<std::pair<long, long>> pts;
    };
    std::vector<Item> items;
    for (int i = 0; i < 200; ++i) {
        Item it;
        const long x = c(rng), y = c(rng);
        const int n = 2 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k)
            it.pts.push_back({x + d(rng), y + d(rng)});
        it.minX = it.pts[0].first;
        for (const auto& p : it.pts)
            it.minX = std::min(it.minX, p.first);
        items.push_back(it);
    }
    // Linked at the head of the layer's list from right to left, so that
    // the list runs in the order of the geometries' leftmost x.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.minX > b.minX; });
    // The array keeps the sorted order, rightmost geometry first, while adding at the head turns
    // the linked list round. So polys.back() is the list's first geometry and polys[size - 2] the
    // second, which is checked further down.
    std::vector<DB_Poly*> polys;
    SDB_Scanner list;
    for (const Item& it : items) {
        polys.push_back(pit::Make(pit::Corners(it.pts)));
        list.AddHeadGeom(polys.back());
    }
    SAS_Scan s;
    ASSERT_EQ(s.LoadPolyArr(polys.data(), static_cast<int>(polys.size())), 1);
    // The bands have to be laid over the loaded y range before the loop below derives each
    // geometry's mask from them. Masks made with another range would not be comparable with the
    // window's.
    s.winQuery.InitRng(s.ymin, s.ymax);
    for (size_t i = 0; i < polys.size(); ++i) {
        long lo = items[i].pts[0].second, hi = lo;
        for (const auto& p : items[i].pts) {
            lo = std::min(lo, p.second);
            hi = std::max(hi, p.second);
        }
        DBD_GeomData* dd = polys[i]->GetData();
        dd->SetSDBDeleteFlag(0);
        // The spare word carries the geometry's y bands, from its lowest to its highest corner.
        dd->spare = static_cast<uint32_t>(s.winQuery.bands.DefMask(lo, hi));
    }
    s.listHead = polys.back();
    s.listEnd = nullptr;
    // Index -1 and index eventCount, one step outside the events on either side, answer with the
    // ends of the scan's x range.
    EXPECT_EQ(s.X(-1), s.xmin);
    EXPECT_EQ(s.X(static_cast<int>(s.eventCount)), s.xmax);
    EXPECT_EQ(s.X(0), s.events.items[0].GetX());
    EXPECT_FALSE(s.IsEmpty());
    ASSERT_EQ(DBM_Addr<DBD_GeomHdr>(polys.back()->GetScanNextRef()), polys[polys.size() - 2]);
    // The slider is built from the scan, so this follows the loading of the events and the setting
    // of the list's ends and masks, and comes before the first query.
    s.slider.Init(&s);
    s.slider.MakeListData();
    int total = 0;
    for (int round = 0; round < 40; ++round) {
        const long x = c(rng), y = c(rng);
        const SYS_Box box(x, y, x + static_cast<long>(rng() % 4000), y + static_cast<long>(rng() % 4000));
        LCC_Array out;
        out.Init(static_cast<int>(sizeof(SAS_ClipResult)), 64);
        s.CrossLoc(&box, &out);
        std::vector<const DBD_GeomHdr*> got, want;
        for (int i = 0; i < out.GetCount(); ++i)
            got.push_back(static_cast<const SAS_ClipResult*>(out.GetSecPtr(i))->geom);
        // The reference query is a fresh object with its default bands, independent of the scan's
        // own. It tests all 200 geometries one by one.
        SAS_WinQuery q;
        q.SetWindow(&box);
        q.flags = 0;
        LCC_Array all;
        all.Init(static_cast<int>(sizeof(SAS_ClipResult)), 64);
        for (DB_Poly* g : polys)
            q.ClipGeom(g, &box, &all);
        for (int i = 0; i < all.GetCount(); ++i)
            want.push_back(static_cast<const SAS_ClipResult*>(all.GetSecPtr(i))->geom);
        // The two searches may meet the geometries in different orders, so both lists are sorted.
        // Repeated entries are kept: a geometry with two runs has to appear twice on both sides.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "round " << round;
        total += static_cast<int>(want.size());
        // no mark outlives the query
        for (DB_Poly* g : polys)
            EXPECT_FALSE(g->GetData()->IsSASMarkFlag());
    }
    // Guards against forty rounds that agree because they found next to nothing.
    EXPECT_GT(total, 40);
    // clearing lets go of the margin too
    s.winQuery.margin = 5;
    s.Clear();
    EXPECT_EQ(s.winQuery.margin, 0);
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
