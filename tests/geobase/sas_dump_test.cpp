// Text dumps in the geometry form and the polygon reader: a list written in
// mode "L" reads back equal, modes choose labels and flag lines, malformed
// files end the read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_area.h"
#include "sas_brt.h"
#include "sas_dump.h"
#include "sas_scan.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sdb_scanner.h"

namespace {

// mkstemp fills in the X's in place, so the name has to be a writable array. It also creates the
// file, and closing the descriptor at once leaves an empty file that the code under test reopens
// by path. The destructor removes it even when an ASSERT leaves the test early.
struct DumpTempFile {
    DumpTempFile()
    {
        char name[] = "/tmp/geobase_dump_XXXXXX";
        close(mkstemp(name));
        path = name;
    }
    ~DumpTempFile() { std::remove(path.c_str()); }
    // The file is read afresh at each call, so a test can compare the text after every rewrite or
    // append.
    std::string Text() const
    {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string path;
};

TEST(SasDump, FlagText)
{
    EXPECT_EQ(std::string(FlagText(0x3)), "-CIR-PLY");
    EXPECT_EQ(std::string(FlagText(0x80 | 0x800000 | 0x100000)), "-MRK-RIG-CEN");
    EXPECT_EQ(std::string(FlagText(0)), "");
}

TEST(SasDump, ListReadsBackEqual)
{
    pit::Scope scope;
    std::vector<pit::Pt> big;
    for (int i = 0; i < 5000; ++i)
        big.push_back(pit::P(i * 10, (i * 37) % 1000));
    // A polygon closed on its first point, one that begins with an arc from (100,0) to (0,100),
    // and 5000 points with a zigzag y, so that long input is covered as well.
    std::vector<std::vector<pit::Pt>> shapes = {
        pit::Corners({{0, 0}, {100, 0}, {100, 100}, {0, 0}}),
        {pit::A(100, 0, 0, 0, 100), pit::P(0, 100), pit::P(-50, 20)},
        big,
    };
    SDB_Scanner list;
    std::vector<DB_Poly*> polys;
    for (size_t i = 0; i < shapes.size(); ++i) {
        // Width (0, 7, 14) and spare (0x30, 0x31, 0x32) differ per polygon, so a dropped field or
        // a changed order shows up after reading.
        polys.push_back(pit::Make(shapes[i], static_cast<long>(i * 7)));
        polys.back()->GetData()->spare = 0x30u + static_cast<unsigned>(i);
        list.AddTailGeom(polys.back());
    }
    DumpTempFile file;
    // The return value is one less than the number of polygons written: 2 for three here, 0 for
    // the single polygon in the modes test.
    EXPECT_EQ(F_Poly(polys[0], file.path.c_str(), "L"), 2);
    int count = -1;
    DBD_GeomHdr* got = ReadPolys(file.path.c_str(), &count);
    ASSERT_EQ(count, 3);
    for (size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(pit::Read(got), shapes[i]) << i;
        EXPECT_EQ(got->GetWidth(), static_cast<long>(i * 7)) << i;
        EXPECT_EQ(got->GetData()->GetFlags(), polys[i]->GetData()->GetFlags()) << i;
        EXPECT_EQ(got->GetData()->spare, 0x30u + i) << i;
        // The polygons read are chained through their scan references in file order. The reference
        // of the last one resolves to null, which is checked after the loop.
        got = DBM_Addr<DBD_GeomHdr>(got->GetScanNextRef());
    }
    EXPECT_EQ(got, nullptr);
}

TEST(SasDump, ModesChooseLabelsAndFlagLines)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{1, 2}, {3, 4}}), 5);
    g->GetData()->spare = 9;
    const std::string flags = std::to_string(g->GetData()->GetFlags());
    // The header holds flags, spare and width in that order, here with spare 9 and width 5. The
    // flags come from the live polygon, so the test does not fix their value.
    const std::string body = "[ " + flags + ",9,5\nP 1,2\nP 3,4\n]\n";
    DumpTempFile file;
    // The first mode letter picks how the file is opened and the rest is the label. A bare "w"
    // starts anew with a flag line, "a_" appends with no label line at all, and "lname" appends
    // under "L name".
    EXPECT_EQ(F_Poly(g, file.path.c_str(), "w"), 0);
    const std::string flagLine = std::string("L O") + FlagText(g->GetData()->GetFlags()) + "\n";
    EXPECT_EQ(file.Text(), flagLine + body);
    F_Poly(g, file.path.c_str(), "a_");
    EXPECT_EQ(file.Text(), flagLine + body + body);
    F_Poly(g, file.path.c_str(), "lname");
    EXPECT_EQ(file.Text(), flagLine + body + body + "L name\n" + body);
    // a circle is its "C" line, and reads back as nothing
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(10, 20), 30, 0);
    F_Poly(c, file.path.c_str(), "w_");
    EXPECT_NE(file.Text().find("\nC 10,20,30\n]\n"), std::string::npos);
    int count = -1;
    EXPECT_EQ(ReadPolys(file.path.c_str(), &count), nullptr);
    EXPECT_EQ(count, 0);
    // A path that cannot be opened also gives 0, the same value as one polygon written.
    EXPECT_EQ(F_Poly(g, "/nonexistent/dir/x.txt", "w"), 0);
}

// A group: its entries numbered, each geometry in the plain polygon form,
// sub-groups one level deeper.
TEST(SasDump, GroupForm)
{
    pit::Scope scope;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {1, 1}}));
    DB_Poly* b = pit::Make(pit::Corners({{2, 2}, {3, 3}}));
    DB_GeomGroup* sub = DB_GeomGroup::Create(0, 1, 2);
    sub->AddItm({DBM_Ref(&b->GetNode()), 0, 0});
    DB_GeomGroup* top = DB_GeomGroup::Create(0, 1, 2);
    // One entry carries both the geometry a and the sub-group, so the dump writes a first, then
    // the nested block, and closes both groups at the end. The number after ";{" and "L" goes from
    // 1 to 2 with the depth.
    top->AddItm({DBM_Ref(&a->GetNode()), DBM_Ref(sub), 0});
    DumpTempFile file;
    EXPECT_EQ(F_Poly(top, file.path.c_str(), "wTop"), -1);
    // Both corners have x equal to y, so one number per point is enough.
    auto body = [](DB_Poly* g, int x0, int x1) {
        return "[ " + std::to_string(g->GetData()->GetFlags()) + ",0,0\nP " + std::to_string(x0) + "," +
               std::to_string(x0) + "\nP " + std::to_string(x1) + "," + std::to_string(x1) + "\n]\n";
    };
    EXPECT_EQ(file.Text(), ";/////////////////\nL Top\n;{ 1\n;0\nL 1\n" + body(a, 0, 1) +
                               ";/////////////////\n;{ 2\n;0\nL 2\n" + body(b, 2, 3) + ";}\n;}\n");
}

TEST(SasDump, MalformedFilesEndTheRead)
{
    pit::Scope scope;
    DumpTempFile file;
    {
        // The inner scope closes the stream, which flushes the text before the reader opens the
        // file. The last polygon is well formed, yet the count stays 1: neither it nor the broken
        // one before it is returned.
        std::ofstream out(file.path);
        out << "[ 2,0,0\nP 0,0\nP 10,10\n]\n"
            << "junk line\n"
            << "[\nP 5,5\nP 2000000000,5\nP 7,7\n]\n"
            << "[\nP 1,1\nP 2,2\n]\n";
    }
    int count = -1;
    DBD_GeomHdr* g = ReadPolys(file.path.c_str(), &count);
    EXPECT_EQ(count, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(pit::Read(g), pit::Corners({{0, 0}, {10, 10}}));
    // The count still holds 1 from the read above, so 0 shows that a failed open resets it.
    EXPECT_EQ(ReadPolys("/nonexistent/file", &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(SasDump, EventsOfAScanner)
{
    pit::Scope scope;
    UPD_Data::Get()->inList.Clear();
    SAS_Scan s;
    DB_Poly* polys[] = {pit::Make(pit::Corners({{0, 0}, {10, 10}})), pit::Make(pit::Corners({{0, 10}, {10, 0}}))};
    s.LoadPolyArr(polys, 2);
    // Two inserts at x 0, the crossing at (5,5) and two deletes at x 10. Item 3 is the first
    // delete: past the crossing the falling line is the lower one, so it ends at (10,0) with
    // position 1.
    ASSERT_EQ(s.eventCount, 5);
    DumpTempFile file;
    FILE* f = std::fopen(file.path.c_str(), "w");
    EXPECT_EQ(PrintXi(&s.events.items[3], f), 0);
    // Closing flushes the buffered line; Text() reads through a separate stream.
    std::fclose(f);
    EXPECT_EQ(file.Text(), "; DEL dir 1 off  1 ord  1 {10,0}\n");
    EXPECT_EQ(F_Scan(&s, file.path.c_str(), "w"), 5);
    const std::string text = file.Text();
    EXPECT_EQ(text.substr(0, 5), "L Xi\n");
    EXPECT_NE(text.find("INS dir 1 off  0 ord  1\nP 0,0\nP 10,10\n]\n"), std::string::npos);
    EXPECT_NE(text.find("; CRS dir 0 off  0 ord  1 {5,5}\n"), std::string::npos);
    // The range is given by two pointers, the second one past the last of the five events.
    F_Xarr(0, s.events.items, s.events.items + 5, file.path.c_str(), "w", "events");
    const std::string arr = file.Text();
    EXPECT_EQ(arr.substr(0, 7), "events\n");
    EXPECT_NE(arr.find("CRS id"), std::string::npos);
    EXPECT_NE(arr.find(" 5, 5\n"), std::string::npos);
}

// Chains of the area algebra: (0,0) to (10,0), an arc about (10,10) to
// (20,10), then (20,20); and a second chain (5,5) to (6,6).
struct DumpChains {
    // The points link to each other by address inside this object, so a copy would still point
    // into the original. An arc hangs on the point where it starts.
    DumpChains()
    {
        a[0] = ChainPoint{0, 0, &a[1], nullptr};
        a[1] = ChainPoint{10, 0, &a[2], &arc};
        a[2] = ChainPoint{20, 10, &a[3], nullptr};
        a[3] = ChainPoint{20, 20, nullptr, nullptr};
        b[0] = ChainPoint{5, 5, &b[1], nullptr};
        b[1] = ChainPoint{6, 6, nullptr, nullptr};
    }
    ChainArc arc{10, 10, 10, 1};
    ChainPoint a[4];
    ChainPoint b[2];
};

// The C line follows the start point of its arc and gives centre and radius.
constexpr const char* kDumpChainA = "[\nP 0,0\nP 10,0\nC 10,10,10\nP 20,10\nP 20,20\n]\n";
constexpr const char* kDumpChainB = "[\nP 5,5\nP 6,6\n]\n";

TEST(SasDump, PointChainsAndChainLists)
{
    pit::Scope scope;
    DumpChains c;
    DumpTempFile file;
    // Points are counted, not lines: chain a has five lines between its brackets but returns 4.
    EXPECT_EQ(F_Cpt(c.a, file.path.c_str(), "w"), 4);
    EXPECT_EQ(file.Text(), kDumpChainA);
    EXPECT_EQ(F_Cpt(c.b, file.path.c_str(), "a"), 2);
    EXPECT_EQ(file.Text(), std::string(kDumpChainA) + kDumpChainB);

    ChainRec second{c.b, nullptr, nullptr, 0x2};
    ChainRec first{c.a, &second, nullptr, 0x1 | 0x80};
    // "w" writes the first chain alone, while "L" follows the next links; both replace the earlier
    // text.
    EXPECT_EQ(F_Chains(&first, file.path.c_str(), "w"), 1);
    EXPECT_EQ(file.Text(), std::string("L -CIR-MRK\n") + kDumpChainA);
    EXPECT_EQ(F_Chains(&first, file.path.c_str(), "L"), 2);
    EXPECT_EQ(file.Text(), std::string("L -CIR-MRK\n") + kDumpChainA + "L -PLY\n" + kDumpChainB);

    // a chain file is the geometry form: the reader gives one polygon per chain
    int count = 0;
    DBD_GeomHdr* got = ReadPolys(file.path.c_str(), &count);
    EXPECT_EQ(count, 2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetPointCount(), 4);
    EXPECT_EQ(F_Cpt(nullptr, file.path.c_str(), "w"), 0);
    EXPECT_EQ(F_Chains(&first, "/nonexistent/dir/x", "L"), 0);
}

TEST(SasDump, ChainLinksDrawTheLinkedPoints)
{
    DumpChains c;
    ChainPoint* below = &c.b[1];
    ChainLinkRec second{c.b, nullptr, nullptr, nullptr, 0x2};
    // The link is a pointer to a point pointer. It is drawn as a two-point polyline from the
    // chain's first point (0,0) to (6,6), ahead of the chain itself.
    ChainLinkRec first{c.a, &second, &below, nullptr, 0x1};
    DumpTempFile file;
    EXPECT_EQ(F_ChainLinks(&first, file.path.c_str(), 0), 1);
    EXPECT_EQ(file.Text(), std::string("L DN\n[\nP 0,0\nP 6,6\n]\nL -CIR\n") + kDumpChainA);
    first.lower = nullptr;
    second.upper = &below;
    // With 1 as the last argument the walk goes on to the second record. The result 2 counts
    // chains; the extra UP segment is not included.
    EXPECT_EQ(F_ChainLinks(&first, file.path.c_str(), 1), 2);
    EXPECT_EQ(file.Text(), std::string("L -CIR\n") + kDumpChainA + "L UP\n[\nP 5,5\nP 6,6\n]\nL -PLY\n" + kDumpChainB);
}

TEST(SasDump, TreeSetsLevelsAndWritesNodesDepthFirst)
{
    DumpChains c;
    // The empty braces null every link, which is what ends the walk at the leaves.
    AreaTreeNode root{}, child{}, sibling{};
    root.first = c.a;
    root.orient = 1;
    root.child = &child;
    root.next = &sibling;
    child.first = c.b;
    child.orient = -1;
    sibling.first = c.b;
    sibling.orient = 1;
    DumpTempFile file;
    // The walk stores the level in each node: the child gets one more than its parent, the sibling
    // the same. The result is 1 although three nodes are written, so it is no node count.
    EXPECT_EQ(F_Tree(&root, 0, file.path.c_str(), "w"), 1);
    EXPECT_EQ(root.level, 0);
    EXPECT_EQ(child.level, 1);
    EXPECT_EQ(sibling.level, 0);
    EXPECT_EQ(file.Text(), std::string("; 0 1\nL 0\n") + kDumpChainA + "; 1 -1\nL 1\n" + kDumpChainB +
                               "; 0 1\nL 0\n" + kDumpChainB);
    EXPECT_EQ(F_Tree(nullptr, 0, file.path.c_str(), "w"), 0);
}

// Without a drawing surface nothing is drawn, but the walks still count.
TEST(SasDump, DebugDrawingCountsWithoutASurface)
{
    DumpChains c;
    // D_Cpt counts segments, so four points give 3, where F_Cpt returns 4 for the same chain.
    EXPECT_EQ(D_Cpt(c.a), 3);
    EXPECT_EQ(D_Cpt(c.b), 1);
    EXPECT_EQ(D_Cpt(nullptr), 0);
    EXPECT_EQ(D_Scan(nullptr, 2), 0);
    pit::Scope scope;
    UPD_Data::Get()->inList.Clear();
    SAS_Scan s;
    DB_Poly* polys[] = {pit::Make(pit::Corners({{0, 0}, {10, 10}})), pit::Make(pit::Corners({{0, 10}, {10, 0}}))};
    s.LoadPolyArr(polys, 2);
    EXPECT_EQ(D_Scan(&s, 3), 5);
    D_Xi(&s.events.items[0]);
}

}  // namespace
