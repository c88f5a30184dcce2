// Garbage collection: after random creations, deletions and changes of
// geometries (arcs, marks, groups) and strings, a collection keeps every
// record's contents, compacts the data records to their used sizes,
// releases emptied pages and leaves a database that the integrity test
// accepts and that goes on working; the memory sizes and the fragmentation
// report (against a golden file).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "geom_describe.h"
#include "sdb_group.h"
#include "sdb_integrity.h"
#include "sdb_poly.h"
#include "sdb_string.h"
#include "sdb_world.h"
#include "sfmfile.h"

namespace {

// The application control of the test's records: owners and strings in
// 16-byte slots of pages of object type 1. Its second collection pass lets
// every record follow the moves; its integrity test names the strings.
struct GcApp final : DBC_Ctl {
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override
    {
        for (DBD_GeomParent* o : owners)
            if (o)
                o->UpdatePointers(nullptr);
        for (DBD_StringParent* s : strings)
            if (s)
                s->UpdatePointers(nullptr);
    }
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    long GetObjectCount() const override { return 0; }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest& test) override
    {
        test.SetCurrentCtl(this);
        for (DBD_StringParent* s : strings)
            if (s)
                s->TestRelation(test);
    }
    ~GcApp() override
    {
        for (DBD_GeomParent*& o : owners)
            if (o)
                o->~DBD_GeomParent();
        for (DBD_StringParent*& s : strings)
            if (s)
                s->~DBD_StringParent();
        slots.DeleteAllPages();
    }
    void* Slot()
    {
        void* s = slots.TakeSlot(ArenaRef(), 1, 16);
        std::memset(s, 0, 16);
        return s;
    }

    DBM_FixSlotList<DBM_ObjPageList> slots;
    std::vector<DBD_GeomParent*> owners;
    std::vector<DBD_StringParent*> strings;
};

struct GcWorld {
    GcWorld() : db(new GgDB(2, 4))
    {
        SDB::SetDefaultDB(db);
        app = new GcApp;
        *db->GetCtlSlot(1) = app;
        db->EnableDBUndo(1);
        db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    }
    ~GcWorld()
    {
        db->EnableDBUndo(0);
        delete app;
        *db->GetCtlSlot(1) = nullptr;
        delete db;
    }
    GgDB* db;
    GcApp* app;
};

// A readable picture of a geometry tree: kind, layer, flags, points with
// their arcs and marks.
void GcDescribe(std::ostream& os, const DBD_GeomHdr* g)
{
    geom_describe(os, g, true);
}

std::vector<std::string> GcSnapshot(const GcApp& app)
{
    std::vector<std::string> v;
    for (DBD_GeomParent* o : app.owners) {
        if (!o)
            continue;
        std::ostringstream os;
        if (DBD_GeomHdr* g = o->GetGeom())
            GcDescribe(os, g);
        v.push_back(os.str());
    }
    for (DBD_StringParent* s : app.strings)
        if (s)
            v.push_back(s->GetString());
    return v;
}

// Random geometry on a layer: a polygon with arcs and marks, a circle, or a
// group of two polygons and a sub-group.
struct GcMaker {
    std::mt19937 rng{20261215};
    long R(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }
    DBD_GeomHdr* Poly(long layer)
    {
        std::vector<SYS_Point> pts;
        const long n = R(2, 14);
        for (long i = 0; i < n; ++i)
            pts.push_back(SYS_Point(R(-100000, 100000), R(-100000, 100000)));
        if (R(0, 1))
            pts.push_back(pts.front());
        DB_Poly* p = DB_Poly::Create(static_cast<long>(pts.size()), layer, pts.data(), R(0, 6), 0);
        for (long i = 0; i + 1 < p->GetPointCount(); ++i) {
            if (R(0, 3) == 0) {
                p->SetMiscArcData(static_cast<int>(i), 1);
                DBD_GeomArc* a = p->GetArc(i);
                a->x = static_cast<int32_t>(R(-1000, 1000));
                a->y = static_cast<int32_t>(R(-1000, 1000));
                a->radius = static_cast<int32_t>(R(-5000, 5000));
            }
            if (R(0, 3) == 0)
                p->SetMiscGraData(static_cast<int>(i), static_cast<uint32_t>(R(1, 63)), 1);
        }
        p->SetWidth(R(0, 5000));
        return p;
    }
    DBD_GeomHdr* Any(long layer)
    {
        switch (R(0, 5)) {
        case 0:
            return DB_Circle::Create(layer, SYS_Point(R(-9, 9), R(-9, 9)), R(-500, 500), 0);
        case 1: {
            DB_GeomGroup* g = DB_GeomGroup::Create(0, layer, R(0, 3));
            DB_GeomGroup* s = DB_GeomGroup::Create(0, layer, 0);
            s->AddItm({DBM_Ref(&Poly(layer)->GetNode()), 0, 0});
            g->AddItm({DBM_Ref(&Poly(layer)->GetNode()), DBM_Ref(s), 0});
            g->AddItm({DBM_Ref(&Poly(layer)->GetNode()), 0, 0});
            return g;
        }
        default:
            return Poly(layer);
        }
    }
    std::string Text()
    {
        std::string s;
        for (long i = 0, n = R(0, 60); i < n; ++i)
            s += static_cast<char>('a' + R(0, 25));
        return s;
    }
};

// Every data record of a geometry or string control: capacity equal to the
// used size, except that the last record of a page may hold the page's
// tail; at most one free record per page, at its end.
template <class Ctl>
void GcCheckCompact(Ctl* ctl, long header, long item, long (*payload)(DBM_FlexBase*))
{
    auto& pages = ctl->GetDataList().GetPages();
    for (auto* p = pages.GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        int live = 0;
        while (end - rec >= header) {
            auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
            char* next = rec + header + s->GetCapacity() * item;
            if (s->IsFreeSlot()) {
                EXPECT_LT(end - next, header) << "a free record before the page tail";
            } else {
                ++live;
                if (end - next >= header || s->GetCapacity() * item - payload(s) >= 40) {
                    EXPECT_EQ(s->GetCapacity() * item, payload(s));
                }
            }
            rec = next;
        }
        EXPECT_GT(live, 0) << "an empty data page was kept";
    }
}

long GcGeomPayload(DBM_FlexBase* s)
{
    return s->GetUsed() * 12L;
}

long GcStringPayload(DBM_FlexBase* s)
{
    long n = s->GetUsed() < 4 ? 4 : s->GetUsed();
    return (n + 3) & ~3L;
}

// The first records that differ, readably.
void GcExpectSame(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    ASSERT_EQ(got.size(), want.size());
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < 3; ++i)
        if (got[i] != want[i]) {
            ADD_FAILURE() << "record " << i << "\n got  " << got[i] << "\n want " << want[i];
            ++shown;
        }
}

struct GcSink : DBT_Reports {
    void Report(DBT_Problem& p) override { found.push_back(static_cast<const char*>(p.GetDevMsg())); }
    std::vector<std::string> found;
};

TEST(GarbageCollection, RandomHistoryKeepsEveryRecord)
{
    GcWorld w;
    GcApp& app = *w.app;
    GcMaker mk;
    for (int step = 0; step < 60; ++step) {
        for (int op = 0; op < 25; ++op) {
            const long kind = mk.R(0, 9);
            if (kind <= 3 || app.owners.empty()) {
                auto* o = new (app.Slot()) DBD_GeomParent;
                const long layer = mk.R(0, 3);
                o->SetGeometry(mk.Any(layer), layer, 0);
                app.owners.push_back(o);
            } else if (kind == 4) {
                auto* s = new (app.Slot()) DBD_StringParent;
                s->SetString(SYS_String(mk.Text().c_str()));
                app.strings.push_back(s);
            } else {
                DBD_GeomParent*& o = app.owners[static_cast<size_t>(mk.R(0, static_cast<long>(app.owners.size()) - 1))];
                if (!o)
                    continue;
                switch (kind) {
                case 5:
                    o->~DBD_GeomParent();
                    o = nullptr;
                    break;
                case 6:
                    o->SetLayerNumber(mk.R(0, 3));
                    break;
                case 7:
                    o->SetGeometry(mk.Any(o->GetLayerNumber()), 0, 0);
                    break;
                default:
                    if (!app.strings.empty()) {
                        DBD_StringParent* s =
                            app.strings[static_cast<size_t>(mk.R(0, static_cast<long>(app.strings.size()) - 1))];
                        s->SetString(SYS_String(mk.Text().c_str()));
                    }
                    if (DBD_GeomHdr* g = o->GetGeom())
                        if (g->GetNodeType() == SGN_POLYGON && g->GetPointCount() > 1) {
                            g->SetMiscGraData(0, 2, mk.R(0, 1));
                            g->SetMiscArcData(0, static_cast<int>(mk.R(0, 1)));
                        }
                    break;
                }
            }
        }
        w.db->RecordCheckpoint(SYS_String(""));
    }
    const std::vector<std::string> before = GcSnapshot(app);
    const long headersBefore = w.db->GetLayer(1)->GetCount(0);
    const long allocatedBefore = w.db->GetLayer(1)->GetAllocatedSize();
    w.db->CollectGarbage();
    GcExpectSame(GcSnapshot(app), before);
    GcSink sink;
    DBT_IntegrityTest test(&sink);
    test.TestIntegrity();
    EXPECT_TRUE(sink.found.empty()) << sink.found.front();
    for (int l = 0; l < 4; ++l) {
        DBL_Layer* layer = w.db->GetLayer(l);
        GcCheckCompact(layer, 40, 12, GcGeomPayload);
        // Headers fill whole pages but the last.
        const long perPage = (DBM_PAGE_SIZE - DBM_PAGE_HEADER) / 24;
        EXPECT_EQ(layer->GetCount(0), (layer->GetGeomCount() + perPage - 1) / perPage);
        EXPECT_LE(layer->GetUsedSize(), layer->GetAllocatedSize());
    }
    GcCheckCompact(static_cast<DBC_StringCtl*>(w.db), 8, 1, GcStringPayload);
    EXPECT_LE(w.db->GetLayer(1)->GetCount(0), headersBefore);
    EXPECT_LT(w.db->GetLayer(1)->GetAllocatedSize(), allocatedBefore);
    // The database goes on working: new geometry in the collected pages,
    // replacements, deletions, and a second collection.
    for (int i = 0; i < 200; ++i) {
        DBD_GeomParent*& o = app.owners[static_cast<size_t>(i)];
        if (i % 3 == 0) {
            auto* n = new (app.Slot()) DBD_GeomParent;
            n->SetGeometry(mk.Any(i % 4), i % 4, 0);
            app.owners.push_back(n);
        } else if (o && i % 3 == 1) {
            o->SetGeometry(mk.Any(o->GetLayerNumber()), 0, 0);
        } else if (o) {
            o->~DBD_GeomParent();
            o = nullptr;
        }
    }
    w.db->RecordCheckpoint(SYS_String(""));
    const std::vector<std::string> again = GcSnapshot(app);
    w.db->CollectGarbage();
    GcExpectSame(GcSnapshot(app), again);
    sink.found.clear();
    test.TestIntegrity();
    EXPECT_TRUE(sink.found.empty());
}

TEST(GarbageCollection, EmptiedControlReleasesItsPages)
{
    GcWorld w;
    DBL_Layer* l = w.db->GetLayer(2);
    std::vector<DBD_GeomHdr*> made;
    for (int i = 0; i < 3000; ++i)
        made.push_back(DB_Poly::Create(4, 2, 6, 0));
    EXPECT_EQ(l->GetCount(0), 2);
    for (DBD_GeomHdr* g : made)
        g->Delete();
    w.db->CollectGarbage();
    EXPECT_EQ(l->GetCount(0), 0);
    EXPECT_EQ(l->GetDataList().GetPages().GetCount(0), 0);
    EXPECT_EQ(l->GetAllocatedSize(), 0);
    EXPECT_EQ(l->GetUsedSize(), 0);
    // A header list without free slots keeps its headers where they are;
    // the block shrinks to its points and the page's rest is one free slot.
    DB_Poly* p = DB_Poly::Create(4, 2, 6, 0);
    const SYS_Ref where = DBM_Ref(p);
    w.db->CollectGarbage();
    EXPECT_EQ(DBM_Ref(p), where);
    EXPECT_EQ(p->GetData()->GetAllocCount(), 4);
    EXPECT_EQ(l->GetCount(0), 1);
    EXPECT_EQ(l->GetDataList().GetLargeHead(), DBM_Ref(p->GetData()) + 40 + 48);
}

TEST(GarbageCollection, ShortPageTailJoinsTheLastRecord)
{
    GcWorld w;
    w.db->EnableDBUndo(0);
    DBL_Layer* l = w.db->GetLayer(0);
    // Compacted: 60,040 + 4,840 + 604 = 65,484 bytes of a 65,520-byte page
    // body; the 36 left are three more points for the last block.
    DB_Poly* a = DB_Poly::Create(5000, 0, 0, 0);
    DB_Poly* b = DB_Poly::Create(400, 0, 10, 0);
    DB_Poly* c = DB_Poly::Create(47, 0, 2, 0);
    w.db->CollectGarbage();
    EXPECT_EQ(a->GetData()->GetAllocCount(), 5000);
    EXPECT_EQ(b->GetData()->GetAllocCount(), 400);
    EXPECT_EQ(c->GetData()->GetAllocCount(), 50);
    EXPECT_EQ(DBM_Page::Of(a->GetData()), DBM_Page::Of(c->GetData()));
    EXPECT_EQ(l->GetDataList().GetLargeHead(), 0u);
    EXPECT_EQ(l->GetDataList().GetPages().GetCount(0), 1);
    // With one point less the tail is 48 bytes: a free slot of one point.
    c->Delete(46, 1);
    w.db->CollectGarbage();
    EXPECT_EQ(c->GetData()->GetAllocCount(), 46);
    ASSERT_NE(l->GetDataList().GetLargeHead(), 0u);
    EXPECT_EQ(DBM_Addr<DBM_FlexBase>(l->GetDataList().GetLargeHead())->GetCapacity(), 0);
}

TEST(GarbageCollection, LargeRecordsStayAndFollowMovedMarks)
{
    GcWorld w;
    w.db->EnableDBUndo(0);
    GcApp& app = *w.app;
    // Small strings and a large one; the small ones before it go away.
    std::vector<DBD_StringParent*> small;
    for (int i = 0; i < 50; ++i) {
        auto* sp = new (app.Slot()) DBD_StringParent;
        sp->SetString(SYS_String(std::string(static_cast<size_t>(10 + i), 'x').c_str()));
        small.push_back(sp);
    }
    auto* big = new (app.Slot()) DBD_StringParent;
    const std::string text(70000, 'q');
    big->SetString(SYS_String(text.c_str()));
    app.strings.push_back(big);
    const DBD_StringData* bigBlock = big->GetStringHdr()->GetData();
    for (int i = 0; i < 50; ++i)
        if (i % 2)
            small[static_cast<size_t>(i)]->~DBD_StringParent();
        else
            app.strings.push_back(small[static_cast<size_t>(i)]);
    // A large polygon whose mark records move.
    DB_Poly* filler = DB_Poly::Create(3, 1, 0, 0);
    for (int i = 0; i < 3; ++i)
        filler->SetMiscGraData(i, 4, 1);
    DB_Poly* large = DB_Poly::Create(7000, 1, 0, 0);
    large->SetMiscGraData(6999, 2, 1);
    large->SetMiscArcData(10, 1);
    large->GetArc(10)->radius = 77;
    large->SetMiscGraData(10, 1, 1);
    filler->Delete();
    const std::vector<std::string> before = GcSnapshot(app);
    w.db->CollectGarbage();
    GcExpectSame(GcSnapshot(app), before);
    EXPECT_EQ(big->GetStringHdr()->GetData(), bigBlock);
    EXPECT_EQ(std::string(big->GetString()), text);
    auto* m = DBM_Addr<DBD_MiscGeomData>(large->GetPoint(6999)->misc);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetGraPtr()->GetMarks(), 2u);
    auto* a = DBM_Addr<DBD_MiscGeomData>(large->GetPoint(10)->misc);
    ASSERT_NE(a->GetArc(), nullptr);
    EXPECT_EQ(a->GetArc()->radius, 77);
    EXPECT_EQ(a->GetGraPtr()->GetMarks(), 1u);
    GcSink sink;
    DBT_IntegrityTest test(&sink);
    test.TestIntegrity();
    EXPECT_TRUE(sink.found.empty());
    large->Delete();
}

std::string GcRead(const char* path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(GarbageCollection, FragmentationReportAndSizes)
{
    GcWorld w;
    w.db->EnableDBUndo(0);  // deleted blocks go straight back to the free lists
    DBL_Layer* l = w.db->GetLayer(3);
    std::vector<DB_Poly*> p;
    for (int i = 0; i < 4; ++i)
        p.push_back(DB_Poly::Create(4, 3, 6 - 2 * i, 0));
    p[1]->Delete();
    p[3]->Delete();
    // Two pages; free: 2,728 header slots of 24 bytes, the blocks of 8 and
    // 4 points (40-byte heads), and the page's tail behind the last block.
    EXPECT_EQ(l->GetAllocatedSize(), 2 * 65536);
    const long tail = 40 + 12 * reinterpret_cast<DBM_FlexBase*>(DBM_Addr<char>(l->GetDataList().GetLargeHead()))->GetCapacity();
    EXPECT_EQ(tail, 64996);
    EXPECT_EQ(l->GetUsedSize(), 2 * 65536 - 2728 * 24 - (40 + 96) - (40 + 48) - tail);
    char name[] = "/tmp/geobase_frag_XXXXXX";
    close(mkstemp(name));
    {
        SFM_File file(name);
        ASSERT_TRUE(file.Open("w"));
        l->PrintFragmentation(&file);
        w.db->CollectGarbage();
        l->PrintFragmentation(&file);
        static_cast<DBC_Ctl*>(l)->PrintStatistics(&file);
        file.Close();
    }
    const std::string got = GcRead(name);
    std::remove(name);
    const std::string golden = GcRead(KORVEL_TEST_GOLDEN "/geobase/gc_fragmentation.txt");
    EXPECT_EQ(got, golden);
    // After the collection: two headers at the front, two blocks as big as
    // their points, the rest of the page one free record.
    EXPECT_EQ(p[0]->GetData()->GetAllocCount(), 4);
    EXPECT_EQ(l->GetUsedSize(), 16 + 2 * 24 + 16 + 2 * (40 + 48));
}

}  // namespace
