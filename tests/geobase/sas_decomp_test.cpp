// Decomposition of a result scanner into vertical strips: cuts from the
// lone vertices of hand-made boundaries (ends of dangling pieces, joints on
// another polyline) in each mode, at vertical ends and against bar lines,
// the boundary split where a cut ends, the events merged so that the
// slider replays them; and random dangling pieces in a frame whose strips,
// by shapely's polygonize, unite to the framed area.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_brt.h"
#include "sas_scan.h"

namespace {

using pit::P;
using pit::Pt;

struct DcLine {
    std::vector<Pt> pts;
    uint32_t flags;
    bool operator<(const DcLine& o) const
    {
        return std::lexicographical_compare(pts.begin(), pts.end(), o.pts.begin(), o.pts.end(),
                                            [](const Pt& a, const Pt& b) {
                                                return a.x != b.x ? a.x < b.x : a.y < b.y;
                                            });
    }
};

// A scanner laid out as the area calculation leaves its result: the
// polylines (input 0 above, free below) listed, swept without crossing tests,
// slider list data built.
struct DcScan {
    explicit DcScan(const std::vector<std::vector<Pt>>& lines)
    {
        std::vector<DBD_GeomHdr*> geoms;
        UPD_Data::Get()->inList.Clear();
        for (const std::vector<Pt>& l : lines) {
            DB_Poly* g = DB_Poly::CreateTemp(static_cast<long>(l.size()), 0);
            for (size_t i = 0; i < l.size(); ++i)
                g->GetFirstPoint()[i] = DBD_GeomPoint{static_cast<int32_t>(l[i].x), static_cast<int32_t>(l[i].y), 0};
            g->GetData()->dataFlags |= 0x1400002u;
            geoms.push_back(g);
            scan.LoadNode(&g->GetNode());
        }
        scan.SortX();
        scan.editLevel = 1;
        scan.Update();
        scan.editLevel = 0;
        scan.slider.Init(&scan);
        scan.slider.MakeListData();
        scan.mode = 2;
        scan.listHead = SAS_LinkInOrder(geoms);
    }
    ~DcScan()
    {
        scan.Clear();
        SAS_DeleteList(scan.listHead);
        scan.listHead = nullptr;
    }
    // The boundary polylines and the cuts (input 0 on both sides), each
    // sorted.
    void Read(std::vector<DcLine>& bounds, std::vector<DcLine>& cuts) const
    {
        bounds.clear();
        cuts.clear();
        for (DBD_GeomHdr* g = scan.listHead; g; g = SAS_ListNext(g)) {
            const uint32_t f = g->GetData()->GetFlags();
            ((f & 0xF600000u) == 0x600000u ? cuts : bounds).push_back({pit::Read(g), f});
        }
        std::sort(bounds.begin(), bounds.end());
        std::sort(cuts.begin(), cuts.end());
    }
    // Replays the events through the slider, checking every position, and
    // counts the geometries that start.
    int Replay() const
    {
        int depth = 1, starts = 0;
        for (long i = 0; i < scan.eventCount; ++i) {
            const XItem& e = scan.events.items[i];
            if (e.GetType() == 0) {
                EXPECT_TRUE(e.ord >= 1 && e.ord <= depth) << i;
                ++depth;
                ++starts;
            } else if (e.GetType() == 1) {
                EXPECT_TRUE(e.ord >= 1 && e.ord < depth) << i;
                --depth;
            }
            if (i > 0) {
                const XItem& f = scan.events.items[i - 1];
                const SYS_Point a = f.GetPnt(), b = e.GetPnt();
                EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.y <= b.y)) << "events out of order at " << i;
            }
        }
        EXPECT_EQ(depth, 1);
        // Every event's item, once replayed, is the geometry of its event.
        SAS_YSlider sl(const_cast<SAS_Scan*>(&scan));
        sl.MakeListData();
        sl.GetFirstL();
        for (long i = 0; i < scan.eventCount; ++i) {
            const XItem& e = scan.events.items[i];
            sl.GetNextL();
            if (e.GetType() == 0)
                EXPECT_EQ(sl.line.YItem(e.yInd)->event, &e);
        }
        return starts;
    }
    SAS_Scan scan{0};
};

std::vector<Pt> DcPts(const std::vector<std::pair<long, long>>& v)
{
    return pit::Corners(v);
}

// A frame: the lower chain, the upper chain over a peak and a dangling
// piece from a joint on the upper chain to a lone end inside; a second
// dangling piece rising vertically from a lone start and ending on the
// upper chain; a third ending on a vertical rise.
const std::vector<std::vector<Pt>> kDcFrame = {
    DcPts({{0, 0}, {1000, 0}}),
    DcPts({{0, 0}, {500, 1000}, {1000, 0}}),
    DcPts({{250, 500}, {600, 300}}),
    DcPts({{700, 100}, {700, 300}, {850, 300}}),
    DcPts({{100, 120}, {300, 50}, {400, 50}, {400, 150}}),
};

TEST(AreaDecomposition, CutsFromLoneVerticesByMode)
{
    pit::Scope s;
    struct Row {
        const char* name;
        int mode;
        std::vector<std::vector<std::pair<long, long>>> cuts;
    };
    // Vertices: (100, 120) start, (250, 500) joint, (400, 150) top of a
    // rise (up only), (600, 300) end, (700, 100) foot of a rise (down only),
    // (850, 300) joint. Joints on the upper chain get no upward cut (it
    // would have no length); (250, 500) and (400, 150) see a dangling piece
    // below and above them first.
    const std::vector<std::pair<long, long>> up100 = {{100, 120}, {100, 200}}, dn100 = {{100, 0}, {100, 120}},
                                             dn250 = {{250, 68}, {250, 500}}, up400 = {{400, 150}, {400, 414}},
                                             up600 = {{600, 300}, {600, 800}}, dn600 = {{600, 0}, {600, 300}},
                                             dn700 = {{700, 0}, {700, 100}}, dn850 = {{850, 0}, {850, 300}};
    const Row rows[] = {
        {"both", 2, {dn100, up100, dn250, up400, dn600, up600, dn700, dn850}},
        {"down only: the top of the rise still up", 1, {dn100, dn250, up400, dn600, dn700, dn850}},
        {"up only: the foot of the rise still down", -1, {up100, up400, up600, dn700}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DcScan d(kDcFrame);
        EXPECT_EQ(AreaDecomposition(&d.scan, r.mode), 6);
        std::vector<DcLine> bounds, cuts;
        d.Read(bounds, cuts);
        std::vector<std::vector<Pt>> got, want;
        for (const DcLine& c : cuts) {
            got.push_back(c.pts);
            EXPECT_EQ(c.flags & 0xF600000u, 0x600000u);
        }
        for (const auto& c : r.cuts)
            want.push_back(DcPts(c));
        std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return DcLine{a, 0} < DcLine{b, 0}; });
        EXPECT_EQ(got, want);
        EXPECT_EQ(d.Replay(), static_cast<int>(bounds.size() + cuts.size()));
        // Every cut ends on a polyline's point: the boundary was split there.
        for (const DcLine& c : cuts)
            for (const Pt& q : c.pts) {
                int ends = 0;
                for (const DcLine& b : bounds)
                    ends += (b.pts.front() == q) + (b.pts.back() == q);
                EXPECT_GE(ends, 1) << q.x << "," << q.y;
            }
    }
}

TEST(AreaDecomposition, SplitsTheBoundaryWhereCutsEnd)
{
    pit::Scope s;
    DcScan d(kDcFrame);
    AreaDecomposition(&d.scan, 2);
    std::vector<DcLine> bounds, cuts;
    d.Read(bounds, cuts);
    std::vector<std::vector<Pt>> got;
    for (const DcLine& b : bounds)
        got.push_back(b.pts);
    // Split where the cuts end, arcs of none: the lower chain at x = 100,
    // 600, 700 and 850, the upper chain at 100 and 600, the dangling pieces
    // where the cuts from (250, 500) and (400, 150) reach them.
    const std::vector<std::vector<Pt>> want = {
        DcPts({{0, 0}, {100, 0}}),
        DcPts({{0, 0}, {100, 200}}),
        DcPts({{100, 0}, {600, 0}}),
        DcPts({{100, 120}, {250, 68}}),
        DcPts({{100, 200}, {500, 1000}, {600, 800}}),
        DcPts({{250, 68}, {300, 50}, {400, 50}, {400, 150}}),
        DcPts({{250, 500}, {400, 414}}),
        DcPts({{400, 414}, {600, 300}}),
        DcPts({{600, 0}, {700, 0}}),
        DcPts({{600, 800}, {1000, 0}}),
        DcPts({{700, 0}, {850, 0}}),
        DcPts({{700, 100}, {700, 300}, {850, 300}}),
        DcPts({{850, 0}, {1000, 0}}),
    };
    EXPECT_EQ(got, want);
    for (const DcLine& b : bounds)
        EXPECT_EQ(b.flags & 0xF600000u, 0x1400000u);
}

TEST(AreaDecomposition, HorizontalBarsStopCutsWithoutSplitting)
{
    pit::Scope s;
    BarHdrs bars;
    bars.SetBar(1, 0, 400, SYS_Point(0, 0), 0);
    sas_shared.bars = &bars;
    DcScan d(kDcFrame);
    AreaDecomposition(&d.scan, 2);
    sas_shared.bars = nullptr;
    std::vector<DcLine> bounds, cuts;
    d.Read(bounds, cuts);
    std::vector<std::vector<Pt>> got;
    for (const DcLine& c : cuts)
        got.push_back(c.pts);
    // Bar lines at 0, 400, 800: a cut reaching one stops there; a cut
    // ending on the boundary below the line splits it as before.
    const std::vector<std::vector<Pt>> want = {
        DcPts({{100, 0}, {100, 120}}), DcPts({{100, 120}, {100, 200}}), DcPts({{250, 400}, {250, 500}}),
        DcPts({{400, 150}, {400, 400}}), DcPts({{600, 0}, {600, 300}}), DcPts({{600, 300}, {600, 400}}),
        DcPts({{700, 0}, {700, 100}}), DcPts({{850, 0}, {850, 300}}),
    };
    EXPECT_EQ(got, want);
    // The upper chain is split only at x = 100: the other upward cuts end on
    // a bar line.
    int upper = 0;
    for (const DcLine& b : bounds)
        upper += b.pts == DcPts({{0, 0}, {100, 200}}) || b.pts == DcPts({{100, 200}, {500, 1000}, {1000, 0}});
    EXPECT_EQ(upper, 2);
    d.Replay();
}

TEST(AreaDecomposition, VerticalBarsMoveVerticesOntoTheirLines)
{
    pit::Scope s;
    // Vertical bar lines at x = 2 + 100 k: every vertex but the joints lies
    // 2 units from one and moves onto it; the point after a moved vertex is
    // not examined. The cuts' events still come in order.
    BarHdrs bars;
    bars.SetBar(0, 1, 100, SYS_Point(2, 0), 0);
    sas_shared.bars = &bars;
    DcScan d(kDcFrame);
    const int examined = AreaDecomposition(&d.scan, 2);
    sas_shared.bars = nullptr;
    EXPECT_EQ(examined, 3);
    std::vector<DcLine> bounds, cuts;
    d.Read(bounds, cuts);
    std::vector<std::vector<Pt>> got;
    for (const DcLine& c : cuts)
        got.push_back(c.pts);
    const std::vector<std::vector<Pt>> want = {
        DcPts({{102, 0}, {102, 120}}), DcPts({{102, 120}, {102, 204}}), DcPts({{402, 150}, {402, 413}}),
        DcPts({{702, 0}, {702, 100}}),
    };
    EXPECT_EQ(got, want);
    d.Replay();
}

TEST(AreaDecomposition, NothingWithoutScannerModeOrLoneVertex)
{
    pit::Scope s;
    EXPECT_EQ(AreaDecomposition(nullptr, 2), 0);
    DcScan d(kDcFrame);
    EXPECT_EQ(AreaDecomposition(&d.scan, 0), 0);
    d.scan.mode = 1;
    EXPECT_EQ(AreaDecomposition(&d.scan, 2), 0);
    // A closed frame: every point carries two events.
    DcScan box({DcPts({{0, 0}, {100, 0}}), DcPts({{0, 0}, {50, 80}, {100, 0}})});
    const long events = box.scan.eventCount;
    EXPECT_EQ(AreaDecomposition(&box.scan, 2), 0);
    EXPECT_EQ(box.scan.eventCount, events);
    // A lone vertex with nothing above and no bar line is not cut upwards.
    DcScan lone({DcPts({{0, 0}, {100, 0}}), DcPts({{0, 0}, {100, 0}, {200, 50}})});
    EXPECT_EQ(AreaDecomposition(&lone.scan, -1), 1);
    std::vector<DcLine> bounds, cuts;
    lone.Read(bounds, cuts);
    EXPECT_TRUE(cuts.empty());
}

// The area calculation hands its result to the decomposition when asked: a
// result without lone vertices keeps its polylines and events.
TEST(AreaDecomposition, CalculationWithDecompositionModeKeepsAClosedResult)
{
    pit::Scope s;
    std::vector<std::vector<Pt>> lines[2];
    int events[2] = {0, 0};
    for (int mode : {0, 1}) {
        AreaData d;
        SAS_Scan result(0);
        DB_Poly* win = pit::Make(DcPts({{0, 0}, {1000, 0}, {1000, 900}, {0, 900}, {0, 0}}));
        win->SetFilledFlag(1);
        d.AddGeom(win, 0, -1, 0);
        DB_Poly* g = pit::Make(DcPts({{100, 100}, {600, 200}, {300, 700}, {100, 100}}));
        g->SetFilledFlag(1);
        d.AddGeom(g, 1, 0, 0);
        d.resultScan = &result;
        d.decMode = 2 * mode;
        events[mode] = d.CalculateArea3();
        for (DBD_GeomHdr* h = result.listHead; h; h = SAS_ListNext(h))
            lines[mode].push_back(pit::Read(h));
        result.Clear();
        SAS_DeleteList(result.listHead);
        result.listHead = nullptr;
        d.resultScan = nullptr;
    }
    EXPECT_EQ(events[0], 8);
    EXPECT_EQ(events[1], events[0]);
    EXPECT_EQ(lines[1], lines[0]);
}

// Per case: the frame's area, the area of the union of the faces shapely
// finds among all polylines, the symmetric difference of the two, the
// number of cuts that are not vertical, end off every boundary polyline or
// cross one, and the number of faces that are not vertical strips (a line
// at some x inside a face meets it in more than one stretch).
const char* const kDcOracle = R"PY(
import sys
from shapely.geometry import Polygon, LineString, Point
from shapely.ops import unary_union, polygonize
def finish(c):
    if c is None:
        return
    frame, bounds, cuts = c
    area = Polygon(frame)
    faces = list(polygonize(unary_union([LineString(b) for b in bounds + cuts])))
    got = unary_union(faces)
    bl = [LineString(b) for b in bounds]
    bad = 0
    for c in cuts:
        (x0, y0), (x1, y1) = c[0], c[-1]
        l = LineString(c)
        if len(c) != 2 or x0 != x1 or y0 >= y1:
            bad += 1
        elif any(min(b.distance(Point(q)) for b in bl) > 1 for q in (c[0], c[-1])):
            bad += 1
        elif any(l.crosses(b) for b in bl):
            bad += 1
    strips = 0
    for f in faces:
        x0, y0, x1, y1 = f.bounds
        for k in range(1, 8):
            x = x0 + (x1 - x0) * k / 8
            cut = f.intersection(LineString([(x, y0 - 1), (x, y1 + 1)]))
            if cut.geom_type != 'LineString' and not cut.is_empty:
                strips += 1
                break
    print('%.1f %.1f %.1f %d %d %d' % (area.area, got.area, got.symmetric_difference(area).area, bad, strips, len(cuts)))
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    k, v = l.split()[0], [float(a) for a in l.split()[1:]]
    pts = list(zip(v[0::2], v[1::2]))
    if k == 'C':
        finish(case)
        case = [pts, [], []]
    elif k == 'B':
        case[1].append(pts)
    elif k == 'X':
        case[2].append(pts)
finish(case)
)PY";

TEST(AreaDecomposition, RandomDanglingPiecesGiveStripsThatUniteToTheFrame)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    std::mt19937 rng(9121);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 24; ++t) {
        // A frame with sloped sides over [0, 2000]; its lower and upper
        // chain meet at both ends.
        const long top = 1800 + static_cast<long>(rng() % 400);
        const std::vector<std::pair<long, long>> frame = {
            {0, 900}, {300, 0}, {1700, 0}, {2000, 900}, {1600, top}, {400, top}, {0, 900}};
        std::vector<std::vector<Pt>> lines = {DcPts({{0, 900}, {300, 0}, {1700, 0}, {2000, 900}}),
                                              DcPts({{0, 900}, {400, top}, {1600, top}, {2000, 900}})};
        // Dangling pieces in bands of their own, x-monotone, some of them
        // with vertical steps, at x distinct from every other vertex.
        std::vector<long> used;
        auto freshX = [&](long lo, long hi) {
            for (;;) {
                const long x = lo + static_cast<long>(rng() % static_cast<unsigned>(hi - lo));
                if (std::none_of(used.begin(), used.end(), [&](long u) { return std::labs(u - x) < 3; })) {
                    used.push_back(x);
                    return x;
                }
            }
        };
        const int bands = 3 + t % 5;
        for (int b = 0; b < bands; ++b) {
            const long y0 = 250 + b * (1400 / bands), h = 1400 / bands - 60;
            const long xa = freshX(500, 1000), xb = freshX(1050, 1500);
            std::vector<std::pair<long, long>> v = {{xa, y0 + static_cast<long>(rng() % h)}};
            if (rng() % 2)
                v.push_back({xa, y0 + static_cast<long>(rng() % h)});
            const long xm = freshX(xa + 5, xb - 5);
            v.push_back({xm, y0 + static_cast<long>(rng() % h)});
            v.push_back({xb, y0 + static_cast<long>(rng() % h)});
            if (rng() % 2)
                v.push_back({xb, y0 + static_cast<long>(rng() % h)});
            std::sort(v.begin(), v.end());
            lines.push_back(DcPts(v));
        }
        DcScan d(lines);
        AreaDecomposition(&d.scan, 2 - 3 * (t % 3 == 2) - (t % 3 == 1));
        std::vector<DcLine> bounds, cuts;
        d.Read(bounds, cuts);
        EXPECT_EQ(d.Replay(), static_cast<int>(bounds.size() + cuts.size()));
        text << "C";
        for (const auto& [x, y] : frame)
            text << " " << x << " " << y;
        text << "\n";
        for (const DcLine& b : bounds) {
            text << "B";
            for (const Pt& q : b.pts)
                text << " " << q.x << " " << q.y;
            text << "\n";
        }
        for (const DcLine& c : cuts) {
            text << "X";
            for (const Pt& q : c.pts)
                text << " " << q.x << " " << q.y;
            text << "\n";
        }
        ++cases;
    }
    std::istringstream in(oracle::RunPython(kDcOracle, text.str()));
    double area = 0, got = 0, diff = 0;
    int bad = 0, strips = 0, ncuts = 0, seen = 0, total = 0;
    while (in >> area >> got >> diff >> bad >> strips >> ncuts) {
        SCOPED_TRACE("case " + std::to_string(seen));
        EXPECT_LE(diff, 1.0);
        EXPECT_EQ(bad, 0);
        // Both ways, every face is a strip; one way, dangling pieces still
        // stand in some faces.
        if (seen % 3 == 0)
            EXPECT_EQ(strips, 0);
        total += ncuts;
        ++seen;
    }
    EXPECT_EQ(seen, cases);
    EXPECT_GT(total, 4 * cases);
}

}  // namespace
