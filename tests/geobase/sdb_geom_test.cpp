// Geometry records: creation, misc records and their summary flags, the undo
// hook's copies, copies and dumps; polygon order, area against a densified
// outline (python3-shapely), reversal, the exchange format, circles, point
// buffers, growable vectors and arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "python_oracle.h"
#include "sdb_database.h"
#include "sdb_poly.h"
#include "sfmfile.h"
#include "test_tools.h"

namespace {

// Smallest concrete database for these tests: GetDB answers with the object itself and the base
// always gets 1 as its third argument, so a test chooses just types and layers.
struct GeomTestDB final : DBS_Database {
    GeomTestDB(long types, long layers) : DBS_Database(types, layers, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// A default database, optionally with undo on and a first checkpoint.
struct Fixture {
    explicit Fixture(int undo = 0) : db(new GeomTestDB(2, 3))
    {
        // The Create calls in the tests name no database, so the new one has to become the default
        // before any geometry is built.
        SDB::SetDefaultDB(db);
        if (undo) {
            db->EnableDBUndo(1);
            db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        }
    }
    ~Fixture()
    {
        // Runs in both modes, so it must also be harmless when undo was never switched on; it
        // comes first because the database object is gone after the delete.
        db->EnableDBUndo(0);
        delete db;
    }
    GeomTestDB* db;
};

// Plain coordinates, copied out so that whole outlines compare with == and the result stays valid
// after the geometry is edited. The misc references are dropped on purpose; tests that care about
// them read GetPoint(i)->misc themselves.
std::vector<SYS_Point> Points(const DBD_GeomHdr* g)
{
    std::vector<SYS_Point> v;
    for (long i = 0; i < g->GetPointCount(); ++i)
        v.push_back(g->GetPoint(i)->Get());
    return v;
}

// Coordinate units per mil. Areas come out in square mils, so the Python script further down
// divides by the same 38100 twice; the two must stay equal.
constexpr long kMil = 38100;

// Closed, counter-clockwise square: corners are points 0 to 3, and point 4 repeats point 0. Tests
// that count points therefore start from 5, not 4.
DB_Poly* Square(long layer = 1)
{
    const SYS_Point sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    return DB_Poly::Create(5, layer, sq, 0, 0);
}

TEST(GeometryRecords, RepeatedInputPointsMoveFiveUnits)
{
    Fixture f;
    const SYS_Point in[] = {{0, 0}, {0, 0}, {10, 0}};
    DBD_GeomHdr* g = DBD_GeomHdr::Create(36, 36, 1, in, SGN_POLYGON, 0);
    ASSERT_NE(g, nullptr);
    // The second input point repeats the first, so it is stored 5 units further along x, at (5,
    // 0). The third differs from its predecessor and stays where it was.
    EXPECT_EQ(Points(g), (std::vector<SYS_Point>{{0, 0}, {5, 0}, {10, 0}}));
    EXPECT_EQ(g->GetData()->header, DBM_Ref(g));
    EXPECT_EQ(g->GetNodeType(), SGN_POLYGON);
    EXPECT_EQ(g->GetData()->GetType(), 2);
    // Nothing owns this record yet: the parent type then reads 10000 and the parent control is
    // null.
    EXPECT_EQ(g->GetParentType(), 10000);
    EXPECT_EQ(g->GetParentCtl(), nullptr);
}

TEST(GeometryRecords, MarksSurviveAnArcAndComeBackWhenItGoes)
{
    Fixture f;
    DB_Poly* p = Square();
    p->SetMiscGraData(1, 1, 1);
    // The summary bit is or-ed in by hand, which keeps whatever flags SetMiscGraData has just put
    // in the header.
    p->SetFlags(p->GetFlags() | DBD_GH_PART_SELECTED);
    DBD_MiscGraData* marks = DBM_Addr<DBD_MiscGeomData>(p->GetPoint(1)->misc)->GetGraPtr();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->refCount, 1);
    p->SetMiscArcData(1, 1);
    EXPECT_TRUE(p->HasArcs());
    // A point has a single misc reference, so it must be read again after the arc is added: it now
    // names an arc record, and the earlier mark record hangs from that one through GetGraPtr.
    auto* m = DBM_Addr<DBD_MiscGeomData>(p->GetPoint(1)->misc);
    EXPECT_TRUE(m->IsArc());
    EXPECT_EQ(m->GetGraPtr(), marks);
    EXPECT_EQ(p->GetArcCount(), 1);
    EXPECT_EQ(p->GetSelectedCount(), 1);
    // Dropping the arc takes the arc record out of the chain, and misc names the mark record
    // directly again, at its old address.
    p->SetMiscArcData(1, 0);
    EXPECT_FALSE(p->HasArcs());
    EXPECT_EQ(DBM_Addr<DBD_MiscGraData>(p->GetPoint(1)->misc), marks);
    // Clearing the corner bit keeps the flag while the segment bit stays.
    p->SetMiscGraData(1, 2, 1);
    p->SetMiscGraData(1, 2, 0);
    EXPECT_TRUE(p->HasGra());
    // Over these calls the mark bits at point 1 go 1, 3, 1, 0. At 0 the record has nothing left to
    // hold, so both the header flag and the misc reference are cleared.
    p->SetMiscGraData(1, 1, 0);
    EXPECT_FALSE(p->HasGra());
    EXPECT_EQ(p->GetPoint(1)->misc, 0u);
}

TEST(GeometryRecords, HookCopiesOncePerCheckpointAndUndoRestoresTheBlock)
{
    Fixture f(1);
    DB_Poly* p = Square();
    p->InsertArc(0, SYS_Point(5, -5), 7);
    p->SetMiscGraData(2, 1, 1);
    // The arc and the marks are set before this checkpoint, so the block in use is older than it
    // and the next change has to copy.
    const long edit = f.db->RecordCheckpoint(SYS_String("edit"));
    const SYS_Ref before = p->GetDataRef();
    // Byte image of the used part of the block, taken before any edit, to prove later that the
    // recorded block was left untouched.
    std::vector<char> bytes(p->GetDataPtr(), p->GetDataPtr() + p->GetData()->GetUsedSize());
    DBD_MiscGraData* shared = DBM_Addr<DBD_MiscGeomData>(p->GetPoint(2)->misc)->GetGraPtr();
    // The hook returns 1 when it made a copy and 0 when the current block was already copied since
    // the last checkpoint; the second call below must leave the reference alone.
    EXPECT_EQ(p->RecordModifyData(0), 1);
    EXPECT_NE(p->GetDataRef(), before);
    EXPECT_TRUE(DBM_Addr<DBD_GeomData>(before)->IsSASHideFlag());
    // The recorded block and the copy name one mark record, each its own arc.
    EXPECT_EQ(shared->refCount, 2);
    // The old block is read through its saved reference because the header already points at the
    // copy. Different misc values at point 0 mean an arc changed in one block cannot alter the
    // other.
    EXPECT_NE(p->GetPoint(0)->misc, reinterpret_cast<const DBD_GeomPoint*>(DBM_Addr<DBD_GeomData>(before)->GetItems())->misc);
    const SYS_Ref copy = p->GetDataRef();
    EXPECT_EQ(p->RecordModifyData(0), 0);
    EXPECT_EQ(p->GetDataRef(), copy);
    // The three edits work on the copy. Six points after the insert, five after the first is
    // deleted, and the inserted (7, -3) moves up to index 0; Redo must bring back exactly that.
    p->SetCorner(3, SYS_Point(-4, 12));
    p->InsertCorner(1, SYS_Point(7, -3));
    p->Delete(0, 1);
    const long end = f.db->RecordCheckpoint(SYS_String("end"));
    f.db->Undo(edit);
    // Undo puts back the very block that was recorded, not an equal one, so the references are
    // compared before the bytes.
    ASSERT_EQ(p->GetDataRef(), before);
    EXPECT_EQ(std::vector<char>(p->GetDataPtr(), p->GetDataPtr() + p->GetData()->GetUsedSize()), bytes);
    f.db->Redo(end);
    EXPECT_EQ(p->GetPointCount(), 5);
    EXPECT_EQ(p->GetPoint(0)->Get(), SYS_Point(7, -3));
}

TEST(GeometryRecords, SharedMarkRecordIsFreedWithItsLastPoint)
{
    Fixture f(1);
    DB_Poly* p = Square();
    p->SetMiscGraData(0, 16, 1);
    DBD_GeomHdr* c = DBD_GeomHdr::Create(p, 1, 0, SGN_POLYGON, 0);
    EXPECT_EQ(c->GetPoint(0)->misc, 0u);  // a copy onto a layer carries no marks
    DBD_MiscGraData* g = DBM_Addr<DBD_MiscGraData>(p->GetPoint(0)->misc);
    f.db->RecordCheckpoint(SYS_String("width"));
    p->SetWidth(3);  // the recorded block and the copy name the record
    EXPECT_EQ(g->refCount, 2);
    // Taken just before the mark is cleared: an unchanged head afterwards shows that no record
    // went back to the list.
    const SYS_Ref freeHead = f.db->GetGraList().GetFreeHead();
    // Clears the mark in the current block alone. The count falls from 2 to 1 and the record has
    // to stay, since the recorded block still names it and an undo would need it.
    p->SetMiscGraData(0, 16, 0);
    EXPECT_EQ(g->refCount, 1);
    EXPECT_EQ(p->GetPoint(0)->misc, 0u);
    EXPECT_EQ(f.db->GetGraList().GetFreeHead(), freeHead);
}

TEST(GeometryRecords, DeletedGeometryGivesBackItsMiscRecords)
{
    Fixture f;
    DB_Poly* p = Square();
    // Point 2 gets an arc without marks and point 3 marks without an arc, so one record of each
    // kind is in use and the slot each list hands out next can be told by address.
    p->InsertArc(2, SYS_Point(5, 5), 3);
    p->SetMiscGraData(3, 4, 1);
    auto* arc = DBM_Addr<DBD_MiscGeomData>(p->GetPoint(2)->misc)->GetArcPtr();
    auto* marks = DBM_Addr<DBD_MiscGraData>(p->GetPoint(3)->misc);
    // The two pointers above were fetched first because the points cannot be read after this; from
    // here on they serve as addresses to compare and are not followed.
    p->Delete();
    // The slot lists are stacks: the records freed last come back first.
    EXPECT_EQ(f.db->CreateMiscArcData(), arc);
    EXPECT_EQ(f.db->CreateMiscGraData(), marks);
    // Without misc release the records stay with their new owner.
    DB_Poly* q = Square();
    q->InsertArc(1, SYS_Point(5, 5), 3);
    auto* kept = DBM_Addr<DBD_MiscGeomData>(q->GetPoint(1)->misc)->GetArcPtr();
    q->DeleteWithOutMisc();
    // If the arc record had been freed, it would be on top of the list and come back here. A
    // different address shows that it is still taken.
    EXPECT_NE(f.db->CreateMiscArcData(), kept);
}

TEST(GeometryRecords, CopyOfSelectedPolygonHasNoMiscRecords)
{
    Fixture f;
    DB_Poly* p = Square();
    p->SetMiscGraData(1, 1, 1);
    p->SetMiscGraData(2, 2, 1);
    // A null argument gives a temporary geometry. The outline is copied point by point, but the
    // marks at points 1 and 2 stay behind, so misc is 0 throughout.
    DBD_GeomHdr* t = p->Copy(nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsTempGeom());
    EXPECT_EQ(Points(t), Points(p));
    for (long i = 0; i < t->GetPointCount(); ++i)
        EXPECT_EQ(t->GetPoint(i)->misc, 0u);
    t->Delete();
}

TEST(GeometryRecords, DumpNamesSizesAndFlags)
{
    Fixture f;
    DB_Poly* p = DB_Poly::Create(4, 1, 6, 0);
    p->SetWidth(76200);
    char name[] = "/tmp/geobase_dump_XXXXXX";
    // mkstemp creates the file and returns an open descriptor. Just the name is needed, so the
    // descriptor is closed and SFM_File opens the file again itself.
    close(mkstemp(name));
    {
        SFM_File file(name);
        ASSERT_TRUE(file.Open("w"));
        p->Dump(&file);
        file.Close();
    }
    std::FILE* in = std::fopen(name, "r");
    char text[128] = {};
    std::fgets(text, sizeof text, in);
    std::fclose(in);
    std::remove(name);
    // The sizes fit 12 bytes a point: 4 points give u48, and 4 + 6 give s120. The width is printed
    // in mils, 76200 / 38100 = 2.
    EXPECT_STREQ(text, "s120 u48 w2 POLY SDB_DELETE ");
}

TEST(PolygonRecords, SquareOrderAreaAndReversal)
{
    Fixture f;
    DB_Poly* p = Square();
    EXPECT_EQ(p->VerticesOrder(), 2);
    EXPECT_GT(p->PolyArea(), 0);
    const double area = p->PolyArea();
    // InvertCW and InvertCCW return 1 when they had to reverse the outline and 0 when it already
    // ran that way, so a second InvertCW changes nothing.
    EXPECT_EQ(p->InvertCW(), 1);
    EXPECT_EQ(p->VerticesOrder(), -2);
    EXPECT_DOUBLE_EQ(p->PolyArea(), -area);
    EXPECT_EQ(p->InvertCW(), 0);
    EXPECT_EQ(p->InvertCCW(), 1);
    EXPECT_EQ(p->VerticesOrder(), 2);
    EXPECT_TRUE(p->IsClosed());
}

TEST(PolygonRecords, OrderCases)
{
    Fixture f;
    // The large V has a base of 20 mils and a height of 10, so 100 square mils and a clear sign.
    // The small one covers 10,000 square units, far below one square mil, and stays undecided.
    struct Case {
        const char* name;
        std::vector<SYS_Point> pts;
        // Expected VerticesOrder: 2 for counter-clockwise, -2 for clockwise, 0 when no order can
        // be told.
        int order;
    } cases[] = {
        {"one point", {{3, 3}}, 0},
        {"short segments", {{0, 0}, {3, 1}, {1, 3}, {0, 0}}, 0},
        // Equal slopes at the lowest corner: the area (square mils) decides.
        {"symmetric V, counter-clockwise", {{0, 0}, {10 * kMil, 10 * kMil}, {-10 * kMil, 10 * kMil}, {0, 0}}, 2},
        {"symmetric V, clockwise", {{0, 0}, {-10 * kMil, 10 * kMil}, {10 * kMil, 10 * kMil}, {0, 0}}, -2},
        {"symmetric V below 4 square mils", {{0, 0}, {100, 100}, {-100, 100}, {0, 0}}, 0},
        {"flat bottom clockwise", {{0, 0}, {0, 50}, {80, 50}, {80, 0}, {0, 0}}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB_Poly* p = DB_Poly::Create(static_cast<long>(c.pts.size()), 1, c.pts.data(), 0, 0);
        EXPECT_EQ(p->VerticesOrder(), c.order);
    }
}

TEST(PolygonRecords, ReversalMovesArcsToTheirNewStart)
{
    Fixture f;
    const SYS_Point pts[] = {{0, 0}, {20, 0}, {0, 0}};
    DB_Poly* p = DB_Poly::Create(3, 1, pts, 0, 0);
    p->InsertArc(0, SYS_Point(10, 0), 10);
    // An arc is stored at the point where its segment starts. Reversing three points turns segment
    // 0-1 into 1-2, so the arc moves from point 0 to point 1, and its radius changes from 10 to
    // -10 because it is now travelled the other way.
    p->Invert(0, -1);
    EXPECT_EQ(p->GetArc(0), nullptr);
    ASSERT_NE(p->GetArc(1), nullptr);
    EXPECT_EQ(p->GetArc(1)->radius, -10);
    EXPECT_EQ(p->GetArc(2), nullptr);
    EXPECT_EQ(p->GetArcCount(), 1);
}

TEST(PolygonRecords, ExchangeFormatRoundTrip)
{
    Fixture f;
    const SYS_Point pts[] = {{0, 0}, {20, 0}};
    DB_Poly* p = DB_Poly::Create(2, 2, pts, 0, 0);
    p->InsertArc(0, SYS_Point(10, 0), -10);
    std::FILE* tmp = std::tmpfile();
    p->OutPoly(tmp);
    // C streams need a repositioning call between writing and reading; the rewind further down
    // lets Create read the same text from the start.
    std::rewind(tmp);
    char text[256] = {};
    // fread returns the number of characters read, which is the index for the terminator; reading
    // one less than the buffer size leaves room for it.
    text[std::fread(text, 1, sizeof text - 1, tmp)] = 0;
    // The arc is a row of its own between its two end points: centre, then signed radius. Corner
    // rows have radius 0. The last row closes the list and is not read back as a corner.
    EXPECT_STREQ(text, "0,0,0\n10,0,-10\n20,0,0\n1066800000,1066800000,0\n");
    std::rewind(tmp);
    DB_Poly* q = DB_Poly::Create(tmp);
    ASSERT_NE(q, nullptr);
    // The text holds no layer, so the polygon written from layer 2 comes back on layer 1.
    EXPECT_EQ(static_cast<DBM_LayerPage*>(DBM_Page::Of(q))->GetLayerNumber(), 1);
    EXPECT_EQ(Points(q), Points(p));
    ASSERT_NE(q->GetArc(0), nullptr);
    EXPECT_EQ(q->GetArc(0)->radius, -10);
    std::fclose(tmp);
    std::FILE* empty = std::tmpfile();
    EXPECT_EQ(DB_Poly::Create(empty), nullptr);
    std::fclose(empty);
}

TEST(PolygonRecords, CirclesAndBuffersAndVectors)
{
    Fixture f;
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(100, 50), -38100, 0);
    // The radius is one mil, so the area is pi square mils. It stays positive although the
    // negative radius makes the circle clockwise.
    EXPECT_NEAR(c->CircleArea(), M_PI, 1e-12);
    EXPECT_EQ(c->VerticesOrder(), -2);
    EXPECT_EQ(c->InvertCCW(), 1);
    EXPECT_EQ(c->GetRadius(), 38100);
    c->SetRadius(-5);
    // The sign of the radius decides which side comes first: with -5, corner 0 lies at 100 + 5 and
    // corner 1 at 100 - 5.
    EXPECT_EQ(c->GetCorner(0), SYS_Point(105, 50));
    EXPECT_EQ(c->GetCorner(1), SYS_Point(95, 50));

    DB_PolyBuffer b;
    for (int i = 0; i < 40; ++i)
        b.AddPoint(SYS_Point(i, 0));
    EXPECT_EQ(b.pointCapacity, 40);
    // The 41st point no longer fits the first 40 and doubles the capacity; points[39] is read
    // afterwards to show that the contents survived the move.
    b.AddPoint(SYS_Point(40, 0));
    EXPECT_EQ(b.pointCapacity, 80);
    EXPECT_EQ(b.points[39].x, 39);
    b.Clear();
    b.AddPoint(SYS_Point(0, 0));
    // Arguments are the arc's end, its centre and its radius. The arc starts at the point added
    // before it, so it is found at index 0 and none at index 1.
    b.AddArc(SYS_Point(20, 0), SYS_Point(10, 0), 10);
    DB_Poly* t = DB_Poly::CreateTemp(b);
    EXPECT_TRUE(t->HasArcs());
    EXPECT_EQ(t->GetArc(0)->radius, 10);
    EXPECT_EQ(t->GetArc(1), nullptr);

    LCC_Vector<SYS_Point> v;
    std::vector<int> caps;
    for (int i = 0; i < 8; ++i) {
        v.Add(SYS_Point(i, -i));
        caps.push_back(v.GetCapacity());
    }
    // The values fit a growth to the needed count plus a quarter, rounded down: 4 gives 5, 6 gives
    // 7, 8 gives 10. Below 4 the quarter is 0, so the first three additions each reallocate.
    EXPECT_EQ(caps, (std::vector<int>{1, 2, 3, 5, 5, 7, 7, 10}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v[i], SYS_Point(i, -i));
}

TEST(PolygonRecords, ArraysCountFourByteEntries)
{
    Fixture f;
    std::vector<DB_ArrayItem*> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(DB_ArrayItem::Create(1));
    DB_Array* a = DB_Array::Create(4, 1, items.data());
    EXPECT_EQ(a->GetNodeType(), SGN_ARRAY);
    EXPECT_EQ(a->GetItemsCount(), 4);
    DB_ArrayItem* extra = DB_ArrayItem::Create(1);
    EXPECT_EQ(extra->GetNodeType(), SGN_ARRAYITEM);
    // Inserting at 1 moves the later items up by one, and the index stored in each item has to
    // follow, which the loop checks for the whole array.
    a->IncludeItem(1, extra);
    EXPECT_EQ(a->GetItemsCount(), 5);
    EXPECT_EQ(a->GetItem(1), &extra->GetNode());
    EXPECT_EQ(a->GetItem(5), nullptr);
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<DB_ArrayItem*>(DBD_GeomHdr::FromNode(a->GetItem(i)))->GetIndInArray(), i) << i;
    // The excluded item loses its owner and the rest close up: extra goes from 1 to 0 and items[3]
    // from 4 to 3.
    a->ExcludeItem(0);
    EXPECT_EQ(items[0]->GetArray(), nullptr);
    EXPECT_EQ(a->GetItemsCount(), 4);
    EXPECT_EQ(extra->GetIndInArray(), 0);
    EXPECT_EQ(items[3]->GetIndInArray(), 3);
    EXPECT_EQ(items[3]->GetArray(), &a->GetNode());
}

// Random polygons around the origin: corners at increasing angles and
// random distances, some edges replaced by shallow arcs.
struct RandomPoly {
    // Ends with a repeat of its first point, so it is one longer than hasArc and arcs, which have
    // one entry per edge.
    std::vector<SYS_Point> pts;
    std::vector<int> hasArc;
    std::vector<DBD_GeomArc> arcs;
};

RandomPoly MakeRandom(std::mt19937& rng, int clockwise)
{
    std::uniform_int_distribution<int> n(3, 9), rad(2000000, 4000000), coin(0, 2);
    std::uniform_real_distribution<double> bulge(-0.15, 0.15);
    RandomPoly r;
    const int k = n(rng);
    for (int i = 0; i < k; ++i) {
        // The jitter is under half a slot, so angles strictly increase. With k = 3 a slot is 120
        // degrees and neighbours are 60 to 180 degrees apart, which keeps the straight edges from
        // crossing.
        const double a = 2 * M_PI * (i + 0.5 * std::uniform_real_distribution<double>(0, 1)(rng)) / k;
        const double d = rad(rng);
        r.pts.push_back(SYS_Point(std::lround(d * std::cos(a)), std::lround(d * std::sin(a))));
    }
    // Reversed before the first corner is repeated and before arcs are chosen, so that the closing
    // point is right and each bulge is measured against the final direction of travel.
    if (clockwise)
        std::reverse(r.pts.begin(), r.pts.end());
    r.pts.push_back(r.pts.front());
    for (int i = 0; i < k; ++i) {
        const SYS_Point a = r.pts[i], b = r.pts[i + 1];
        const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        const double h = bulge(rng) * len;  // sagitta, signed
        // Two edges in three stay straight. Very flat arcs are refused too, since the radius grows
        // as the sagitta shrinks: at 2 percent of the chord it is already about 6.3 chords.
        if (coin(rng) || std::fabs(h) < 0.02 * len) {
            r.hasArc.push_back(0);
            // A blank entry keeps the arc index equal to the edge index.
            r.arcs.push_back({0, 0, 0});
            continue;
        }
        // Centre on the chord's normal so that the sagitta is |h|: a bulge to
        // the left of the travel (h > 0) has its centre on the right and
        // turns clockwise.
        const double half = len / 2, R = (half * half + h * h) / (2 * std::fabs(h));
        const double off = R - std::fabs(h);
        const double nx = -dy / len, ny = dx / len;  // left of the travel
        const double side = h > 0 ? -1 : 1;
        const long radius = std::lround(R) * (h > 0 ? -1 : 1);
        r.hasArc.push_back(1);
        r.arcs.push_back({static_cast<int32_t>(std::lround(mx + side * nx * off)),
                          static_cast<int32_t>(std::lround(my + side * ny * off)), static_cast<int32_t>(radius)});
    }
    return r;
}

// Reads a point count and rows of x, y, arc flag, centre and radius, up to a blank line. The end
// angle is first raised above the start angle, giving a counter-clockwise sweep; a negative radius
// takes a full turn off. With 0 to 90 degrees and radius -10 the sweep is -270. Prints sign, area
// and validity per polygon, in input order.
const char* kAreaOracle = R"(
import sys, math
try:
    from shapely.geometry import Polygon
except ImportError:
    print('no-shapely')
    sys.exit(0)
lines = open(sys.argv[1]).read().split('\n')
i = 0
out = []
while i < len(lines) and lines[i].strip():
    n = int(lines[i]); i += 1
    rows = [list(map(int, lines[i + j].split())) for j in range(n)]; i += n
    ring = []
    for j in range(n - 1):
        x0, y0, a, cx, cy, r = rows[j]
        x1, y1 = rows[j + 1][0], rows[j + 1][1]
        ring.append((x0, y0))
        if not a:
            continue
        s = math.atan2(y0 - cy, x0 - cx)
        e = math.atan2(y1 - cy, x1 - cx)
        if e < s: e += 2 * math.pi
        sw = e - s
        if r < 0: sw -= 2 * math.pi
        for k in range(1, 2048):
            t = s + sw * k / 2048
            ring.append((cx + abs(r) * math.cos(t), cy + abs(r) * math.sin(t)))
    p = Polygon(ring)
    sign = 1 if p.exterior.is_ccw else -1
    out.append('%d %.9f %d' % (sign, p.area / 38100.0 / 38100.0, 1 if p.is_valid else 0))
print('\n'.join(out))
)";

TEST(PolygonRecords, AreaAgreesWithDensifiedOutlineAndOrderWithItsSign)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    Fixture f;
    // The fixed seed repeats the same polygons from run to run, so a failure can be reproduced.
    std::mt19937 rng(32);
    std::vector<DB_Poly*> polys;
    std::ostringstream in;
    for (int t = 0; t < 60; ++t) {
        RandomPoly r = MakeRandom(rng, t % 2);
        DB_Poly* p = DB_Poly::Create(static_cast<long>(r.pts.size()), 1, r.pts.data(), 0, 0);
        in << r.pts.size() << "\n";
        for (size_t i = 0; i < r.pts.size(); ++i) {
            // The size test has to come first: the last point starts no edge, and hasArc has no
            // entry for it.
            const int a = i + 1 < r.pts.size() && r.hasArc[i];
            if (a)
                p->InsertArc(static_cast<long>(i), r.arcs[i].GetCenter(), r.arcs[i].radius);
            in << r.pts[i].x << " " << r.pts[i].y << " " << a << " " << (a ? r.arcs[i].x : 0) << " "
               << (a ? r.arcs[i].y : 0) << " " << (a ? r.arcs[i].radius : 0) << "\n";
        }
        polys.push_back(p);
    }
    const std::string text = oracle::RunPython(kAreaOracle, in.str());
    if (text.rfind("no-shapely", 0) == 0)
        GTEST_SKIP() << "python3 without shapely";
    std::istringstream answers(text);
    int compared = 0;
    for (DB_Poly* p : polys) {
        int sign = 0, valid = 0;
        double area = 0;
        // Answers are matched to polygons by position alone, so a missing one would shift the
        // rest; the test stops there.
        ASSERT_TRUE(answers >> sign >> area >> valid) << answers.str();
        // A bulge can make an outline cross itself, and then its area and sign have no clear
        // meaning to compare.
        if (!valid)
            continue;
        ++compared;
        // Densifying loses at most the arcs' sagitta over 2,048 pieces.
        EXPECT_NEAR(p->PolyArea(), sign * area, 1e-4 * area);
        EXPECT_EQ(p->VerticesOrder(), 2 * sign);
    }
    // Guards against a run in which so many outlines were skipped that the comparison proved
    // little.
    EXPECT_GT(compared, 50);
}

}  // namespace
