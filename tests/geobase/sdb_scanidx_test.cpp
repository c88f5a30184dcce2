// The layer scanner's index and queries: building it, list upkeep with the
// index's cursors, the pieces one geometry gives a box, segment and corner
// queries, the nearest geometry, and the listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "sdb_geomiter.h"
#include "sdb_layer.h"
#include "sdb_owner.h"
#include "sdb_scanner.h"
#include "sdb_world.h"
#include "sfmfile.h"

namespace {

// The scan type is stored in the shared control, not in the scanner, so each new SiList sets it
// for the whole world. The slot is declared before the scanner because SetUp receives its address
// and it must outlive the scanner.
struct SiList {
    explicit SiList(GgWorld& w, int scanType = 2) : slot(w.app)
    {
        w.app->scanType = static_cast<SDB_ScanType>(scanType);
        sc.SetUp(1, &slot, nullptr, 0);
    }
    ~SiList() { sc.TerminateScanner(0); }
    DBC_Ctl* slot;
    SDB_Scanner sc;
};

// First and last are point indexes, both inclusive: one segment is [0,1] and a single point [0,0].
struct SiPiece {
    long first, last;
    bool operator==(const SiPiece&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints pieces as [1,2] instead of raw
// bytes.
void PrintTo(const SiPiece& p, std::ostream* os)
{
    *os << "[" << p.first << "," << p.last << "]";
}

std::vector<SiPiece> SiWindow(SDB_Scanner& sc, const SYS_Box& box)
{
    LCC_Array out;
    // The array stores whole records, so the element size must match the type that GetSecPtr is
    // cast to below.
    out.Init(static_cast<int>(sizeof(SAS_ClipResult)), 16);
    const long n = sc.ClipAreaWindow(box, &out);
    std::vector<SiPiece> v;
    for (int i = 0; i < out.GetCount(); ++i) {
        const auto* r = static_cast<const SAS_ClipResult*>(out.GetSecPtr(i));
        // A fresh piece has its cursor on its first point.
        EXPECT_EQ(r->cur, r->first);
        v.push_back({r->first, r->last});
    }
    EXPECT_EQ(n, static_cast<long>(v.size()));
    return v;
}

TEST(SdbScanIdx, PiecesOfOneGeometry)
{
    GgWorld w;
    struct Case {
        const char* name;
        std::vector<std::pair<long, long>> pts;
        bool filled;
        long width;
        SYS_Box box;
        // A filled outline gives all its points once it is hit, an unfilled one just the runs of
        // touched segments. In "two runs" the box meets the sides at x 100 and x 0 but not the top
        // at y 100, which splits the result into 1 to 2 and 3 to 4.
        std::vector<SiPiece> want;
    } cases[] = {
        {"open polyline touched at its last point", {{0, 0}, {100, 0}, {100, 100}}, false, 0, SYS_Box(100, 100, 120, 120),
         {{1, 2}}},
        {"filled square crossed by the box", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, true, 0,
         SYS_Box(50, -10, 60, 10), {{0, 4}}},
        {"same square unfilled", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, false, 0, SYS_Box(50, -10, 60, 10),
         {{0, 1}}},
        {"two runs", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, false, 0, SYS_Box(-10, 40, 110, 60),
         {{1, 2}, {3, 4}}},
        {"a run still open at the end", {{0, 0}, {50, 50}, {200, 50}, {200, 0}}, false, 0, SYS_Box(150, -10, 250, 60),
         {{1, 3}}},
        {"straight segment through the box", {{-100, 50}, {200, 60}}, false, 0, SYS_Box(0, 0, 100, 100), {{0, 1}}},
        {"diagonal across a corner", {{-10, 90}, {20, 120}}, false, 0, SYS_Box(0, 0, 100, 100), {{0, 1}}},
        {"diagonal missing a corner", {{-10, 100}, {0, 110}}, false, 0, SYS_Box(0, 0, 100, 100), {}},
        {"width reaches the box", {{0, 0}, {100, 0}}, false, 20, SYS_Box(0, 5, 10, 15), {{0, 1}}},
        {"one point inside", {{5, 5}}, false, 0, SYS_Box(0, 0, 10, 10), {{0, 0}}},
        {"one point outside", {{50, 5}}, false, 0, SYS_Box(0, 0, 10, 10), {}},
    };
    // Touching counts: the first diagonal follows y = x + 100 and meets the box at its corner (0,
    // 100). The second follows y = x + 110 and misses, although its bounding box touches that same
    // corner. With width 20 the line at y 0 reaches up to 10, past the box's lower edge at 5.
    for (const Case& c : cases) {
        // InitializeScanner is not called here, so the window query has to work without an index
        // built beforehand.
        SiList l(w);
        DB_Poly* p = pit::Make(pit::Corners(c.pts), c.width);
        p->SetFilledFlag(c.filled);
        l.sc.AddHeadGeom(p);
        EXPECT_EQ(SiWindow(l.sc, c.box), c.want) << c.name;
        l.sc.RemoveGeom(p);
    }
}

TEST(SdbScanIdx, CirclesAgainstTheBox)
{
    GgWorld w;
    struct Case {
        const char* name;
        SYS_Box box;
        // Unlike polygons, a circle must be closer than its radius. Corner (3, 4) is exactly 5
        // from the centre and gives nothing; (3, 3) has 9 + 9 = 18, below 25, and hits. Where the
        // box spans the centre's x, the distance is the vertical gap, 4.
        size_t want;
    } cases[] = {
        {"nearest corner exactly at the radius", SYS_Box(3, 4, 10, 10), 0},
        {"nearest corner inside", SYS_Box(3, 3, 10, 10), 1},
        {"box beside the centre", SYS_Box(-2, 4, 2, 10), 1},
        {"box beyond the circle's box", SYS_Box(6, -1, 10, 1), 0},
        {"box around the circle", SYS_Box(-10, -10, 10, 10), 1},
    };
    for (const Case& c : cases) {
        SiList l(w);
        DB_Circle* k = DB_Circle::Create(1, SYS_Point(0, 0), 5, 0);
        ASSERT_NE(k, nullptr);
        l.sc.AddHeadGeom(k);
        EXPECT_EQ(SiWindow(l.sc, c.box).size(), c.want) << c.name;
        l.sc.RemoveGeom(k);
    }
}

TEST(SdbScanIdx, SegmentAndCornerQueries)
{
    GgWorld w;
    SiList l(w);
    DB_Circle* k = DB_Circle::Create(1, SYS_Point(50, 50), 20, 0);
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {100, 0}, {100, 100}}));
    DB_Poly* b = pit::Make(pit::Corners({{200, 0}, {300, 0}}));
    // The circle goes in first, so the segment query meets it before the polygon it has to return.
    l.sc.AddTailGeom(k);
    l.sc.AddTailGeom(a);
    l.sc.AddTailGeom(b);
    ODB_PolyCrossIter it;
    // The circle yields a piece but is passed over.
    ASSERT_EQ(l.sc.ClipSegment(SYS_Box(40, -10, 60, 100), &it), 1);
    EXPECT_EQ(it.GetParent(), a);
    EXPECT_EQ(it.GetBegId(), 0);
    EXPECT_EQ(it.GetEndId(), 1);
    EXPECT_EQ(it.GetCurentId(), 0);
    // No piece at all gives 0; the iterator is not looked at afterwards.
    EXPECT_EQ(l.sc.ClipSegment(SYS_Box(400, 400, 500, 500), &it), 0);
    // A corner inside the box: the piece's second point.
    ASSERT_EQ(l.sc.ClipCorner(SYS_Box(90, -10, 110, 10), &it), 1);
    EXPECT_EQ(it.GetParent(), a);
    EXPECT_EQ(it.GetCurentId(), 1);
    // Crossed without a corner inside: none.
    EXPECT_EQ(l.sc.ClipCorner(SYS_Box(40, -10, 60, 10), &it), 0);
    ASSERT_EQ(l.sc.ClipCorner(SYS_Box(190, -10, 210, 10), &it), 1);
    EXPECT_EQ(it.GetParent(), b);
    // The end point of an open polyline counts as a corner too, here point 0 at (200, 0).
    EXPECT_EQ(it.GetCurentId(), 0);
}

TEST(SdbScanIdx, BuildingTheIndex)
{
    GgWorld w;
    {
        // No DRC type: a DRC-only build leaves the scanner without index.
        SiList l(w);
        l.sc.AddHeadGeom(pit::Make(pit::Corners({{0, 0}, {10, 0}})));
        // Argument 1 asks for the DRC index only. It depends on drcType, not on the scan type,
        // which is already 2 here.
        l.sc.InitializeScanner(1);
        EXPECT_EQ(l.sc.GetScan(), nullptr);
        w.app->drcType = static_cast<SDB_DRCType>(1);
        l.sc.InitializeScanner(1);
        EXPECT_NE(l.sc.GetScan(), nullptr);
        w.app->drcType = SDB_DRC_NONE;
        // With the DRC type back at none, a DRC-only terminate leaves the index in place.
        l.sc.TerminateScanner(1);
        EXPECT_NE(l.sc.GetScan(), nullptr);
        // A scan type that became 0: the index goes.
        w.app->scanType = SDB_SCAN_NONE;
        l.sc.InitializeScanner(0);
        EXPECT_EQ(l.sc.GetScan(), nullptr);
    }
    {
        SiList l(w);
        l.sc.InitializeScanner(0);
        ASSERT_NE(l.sc.GetScan(), nullptr);
        // An empty list still gets an index, with no events in it.
        EXPECT_EQ(l.sc.GetScan()->eventCount, 0);
        EXPECT_EQ(l.sc.GetScan()->mode, 2);
    }
    {
        // A simple index for any other scan type.
        SiList l(w, 1);
        l.sc.AddHeadGeom(pit::Make(pit::Corners({{0, 0}, {10, 0}})));
        l.sc.InitializeScanner(0);
        ASSERT_NE(l.sc.GetScan(), nullptr);
        EXPECT_EQ(l.sc.GetScan()->mode, 1);
        // One segment makes two events, so the three one-segment polygons further down make 6.
        EXPECT_EQ(l.sc.GetScan()->eventCount, 2);
    }
    {
        // A polygon without points leaves the list; the others are listed
        // by their leftmost x, and a defective geometry is not loaded.
        SiList l(w);
        DB_Poly* right = pit::Make(pit::Corners({{500, 0}, {600, 10}}));
        DB_Poly* left = pit::Make(pit::Corners({{-50, 0}, {0, 10}}));
        DB_Poly* empty = pit::Make(pit::Corners({{5, 5}, {6, 6}}));
        // The polygon is created with two points and then emptied through its used count, so that
        // it is on the list when the index is built.
        empty->GetData()->SetUsedCount(0);
        DB_Poly* mid = pit::Make(pit::Corners({{100, 0}, {200, 10}}), 30);
        for (DBD_GeomHdr* g : {right, empty, left, mid})
            l.sc.AddTailGeom(g);
        l.sc.InitializeScanner(0);
        SAS_Scan* s = l.sc.GetScan();
        ASSERT_NE(s, nullptr);
        std::vector<DBD_GeomHdr*> order;
        // The walk follows the scanner's own links, so it shows that building the index reorders
        // the list itself: added as right, empty, left, mid, it now runs left, mid, right.
        for (DBD_GeomHdr* g = l.sc.GetFirstGeom(); g; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef()))
            order.push_back(g);
        EXPECT_EQ(order, (std::vector<DBD_GeomHdr*>{left, mid, right}));
        EXPECT_EQ(l.sc.GetLastGeom(), right);
        // The dropped polygon must not keep a link into the list it left.
        EXPECT_EQ(empty->GetScanNextRef(), 0u);
        // Half of the largest width, 30 / 2.
        EXPECT_EQ(s->winQuery.margin, 15);
        // Lowest y 0, less half the width 15, less 4, is -19. The top has no such extra: 10 + 15 =
        // 25.
        EXPECT_EQ(s->ymin, -19);  // pieces reach 4 below their lowest point
        EXPECT_EQ(s->ymax, 25);
        EXPECT_EQ(s->eventCount, 6);
        for (DBD_GeomHdr* g : order) {
            EXPECT_FALSE(g->GetData()->IsSDBDeleteFlag());
            EXPECT_FALSE(g->GetData()->IsSASMarkFlag());
        }
        // The band mask of the wide one covers its width.
        EXPECT_EQ(mid->GetData()->spare, s->winQuery.bands.DefMask(-15, 25));
        // Nearest geometry through the index.
        SYS_Point near;
        // The distance goes in as the search limit and comes out as the distance found.
        long dist = 1000;
        EXPECT_EQ(l.sc.GetNearPoly(SYS_Point(150, 100), &near, &dist), mid);
        // At x 150 the centre line is at y 5, about 94.5 from the point measured at right angles.
        // The half width of 15 is not taken off, which would give about 80.
        EXPECT_GE(dist, 90);
        EXPECT_LE(dist, 96);
    }
    {
        // Without index there is no nearest geometry.
        SiList l(w, 0);
        l.sc.AddTailGeom(pit::Make(pit::Corners({{0, 0}, {10, 0}})));
        SYS_Point near;
        long dist = 1000;
        EXPECT_EQ(l.sc.GetNearPoly(SYS_Point(3, 3), &near, &dist), nullptr);
        // The point is written even though nothing was found, so a caller has to test the returned
        // pointer, not the point.
        EXPECT_EQ(near, SYS_Point(3, -1066800000L));
    }
}

TEST(SdbScanIdx, ListUpkeepMovesTheCursors)
{
    GgWorld w;
    SiList l(w);
    // The polygons are added in order of x, so building the index keeps a, b, c and the cursor
    // starts at a.
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    DB_Poly* b = pit::Make(pit::Corners({{20, 0}, {30, 0}}));
    DB_Poly* c = pit::Make(pit::Corners({{40, 0}, {50, 0}}));
    for (DBD_GeomHdr* g : {a, b, c})
        l.sc.AddTailGeom(g);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    ASSERT_EQ(s->listHead, a);
    // The head added again: only the cursors on it move on.
    l.sc.AddHeadGeom(a);
    EXPECT_EQ(l.sc.GetFirstGeom(), a);
    EXPECT_EQ(s->listHead, b);
    // Set back by hand, because the removal of a below has to find the cursor on it.
    s->listHead = a;
    // A middle one to the tail; the index's list end finds it.
    l.sc.AddTailGeom(b);
    EXPECT_EQ(l.sc.GetLastGeom(), b);
    // Taking b out of the middle must join a directly to c before b is linked in at the end.
    EXPECT_EQ(DBM_Addr<DBD_GeomHdr>(a->GetScanNextRef()), c);
    EXPECT_EQ(s->listEnd, b);
    l.sc.RemoveGeom(a);
    l.sc.RemoveGeom(b);
    // The list is a, c, b before the removals. Each cursor steps to the successor of the geometry
    // that goes: the head from a to c, the end from b, which has none, to null.
    EXPECT_EQ(s->listHead, c);
    EXPECT_EQ(s->listEnd, nullptr);
    l.sc.RemoveGeom(c);
    EXPECT_EQ(l.sc.GetFirstGeom(), nullptr);
    EXPECT_EQ(l.sc.GetLastGeom(), nullptr);
    // A removed geometry has both links cleared, even when it was the last one on the list.
    EXPECT_EQ(c->GetScanNextRef(), 0u);
    EXPECT_EQ(c->GetScanPrevRef(), 0u);
}

TEST(SdbScanIdx, DumpNumbersTheList)
{
    GgWorld w;
    SiList l(w);
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    DB_Poly* b = pit::Make(pit::Corners({{20, 0}, {30, 0}}));
    l.sc.AddTailGeom(b);
    l.sc.AddTailGeom(a);
    l.sc.InitializeScanner(0);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "korvel_sdb_scanidx_dump.txt";
    auto dump = [&] {
        {
            // The inner block destroys the file object before the text is read back, so that all
            // output has reached the disk.
            SFM_File f(path.c_str(), "w");
            l.sc.Dump(&f);
        }
        std::ifstream in(path);
        std::stringstream t;
        t << in.rdbuf();
        return t.str();
    };
    // A line shows the node's old index, an arrow, then the position in the list. The listing also
    // stores that position as the new index, so it changes the geometries: 7-->0 in the first dump
    // becomes 0-->0 in the second.
    a->GetNode().SetIndex(7);
    b->GetNode().SetIndex(3);
    const std::string first = dump();
    EXPECT_EQ(first.rfind("\nScanner 1\n    7-->    0 h:", 0), 0u) << first;
    EXPECT_NE(first.find("SCAN_First[0] SDB_First \n"), std::string::npos) << first;
    EXPECT_NE(first.find("    3-->    1 h:"), std::string::npos) << first;
    EXPECT_NE(first.find("SDB_Last \n"), std::string::npos) << first;
    const std::string second = dump();
    EXPECT_NE(second.find("    0-->    0 h:"), std::string::npos) << second;
    EXPECT_NE(second.find("    1-->    1 h:"), std::string::npos) << second;
    std::filesystem::remove(path);
    l.sc.TerminateScanner(0);
    l.sc.RemoveGeom(a);
    l.sc.RemoveGeom(b);
    SFM_File f(path.c_str(), "w");
    l.sc.Dump(&f);
    // Closed explicitly, because the size is taken while f is still in scope. An empty scanner
    // without an index writes nothing, not even its heading.
    f.Close();
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

}  // namespace

namespace {

std::string SiLayerDump(DBL_Layer* l, long type)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "korvel_sdb_layer_dump.txt";
    {
        SFM_File f(path.c_str(), "w");
        l->Dump(&f, type);
    }
    std::ifstream in(path);
    std::stringstream t;
    t << in.rdbuf();
    std::filesystem::remove(path);
    return t.str();
}

TEST(SdbScanIdx, LayerDump)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    const SYS_Point pts[2] = {SYS_Point(0, 0), SYS_Point(10, 0)};
    o->SetGeometry(DB_Poly::Create(2, 2, pts, 0, 0), 2, 0);
    DBL_Layer* two = w.db->GetLayer(2);
    DBL_Layer* three = w.db->GetLayer(3);
    ASSERT_NE(two, nullptr);
    const std::string all = SiLayerDump(two, -1);
    EXPECT_EQ(all.rfind("Layer 2\n\nScanner 1\n", 0), 0u) << all;
    // The only geometry is both ends of the list, so its line has both marks.
    EXPECT_NE(all.find("SDB_First SDB_Last \n\n"), std::string::npos) << all;
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.substr(all.size() - 2), "\n\n");
    // The first listing numbered the geometry 0.
    const std::string one = SiLayerDump(two, 1);
    EXPECT_EQ(one.rfind("Layer 2\n\nScanner 1\n    0-->    0 h:", 0), 0u) << one;
    // The lengths are compared from the arrow on, because the index printed before it differs: the
    // first listing replaced it with 0. It also shows that type -1 listed nothing beyond type 1.
    EXPECT_EQ(one.size(), all.size() - all.find("-->") + one.find("-->"));
    // A type or layer without geometry leaves out the layer heading as well.
    EXPECT_EQ(SiLayerDump(two, 0), "");
    EXPECT_EQ(SiLayerDump(three, -1), "");
}

}  // namespace
