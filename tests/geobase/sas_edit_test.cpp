// Keeping a scanner current: the pending-update protocol (nested scanner,
// fold-back), removal of geometries from the events, edit copies, and random
// histories of insertions, edits, deletions and garbage collection checked
// against brute force and against a scanner rebuilt from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "sdb_integrity.h"
#include "sdb_layer.h"
#include "sdb_owner.h"
#include "sdb_scanner.h"
#include "sdb_world.h"

namespace {

// A layer scanner over its own list, with a control reporting a full
// index; the index goes with the fixture.
struct EdList {
    explicit EdList(GgWorld& w, SDB_ScanType t = static_cast<SDB_ScanType>(2)) : slot(w.app)
    {
        w.app->scanType = t;
        sc.SetUp(1, &slot, nullptr, 0);
    }
    ~EdList() { sc.TerminateScanner(0); }
    // A new geometry enters as the layer enters it: the index is told,
    // then the geometry goes to the head (its block is held by no index).
    void Insert(DBD_GeomHdr* g)
    {
        sc.SetUpdateFlag();
        sc.AddHeadGeom(g);
    }
    // A geometry leaves as it leaves the layer, and is deleted.
    void Erase(DBD_GeomHdr* g)
    {
        sc.SetUpdateFlag();
        sc.RemoveGeom(g);
        g->GetData()->SetSASHideFlag(1);
        g->Delete();
    }
    std::vector<DBD_GeomHdr*> List() const
    {
        std::vector<DBD_GeomHdr*> v;
        for (DBD_GeomHdr* g = sc.GetFirstGeom(); g; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef()))
            v.push_back(g);
        return v;
    }
    DBC_Ctl* slot;
    SDB_Scanner sc;
};

DBD_GeomHdr* EdSeg(long x0, long y0, long x1, long y1)
{
    return pit::Make(pit::Corners({{x0, y0}, {x1, y1}}));
}

std::set<const DBD_GeomHdr*> EdCross(SDB_Scanner& sc, const SYS_Box& box)
{
    LCC_Array out;
    out.Init(static_cast<int>(sizeof(SAS_ClipResult)), 64);
    sc.ClipAreaCross(box, &out);
    std::set<const DBD_GeomHdr*> got;
    for (int i = 0; i < out.GetCount(); ++i)
        got.insert(static_cast<const SAS_ClipResult*>(out.GetSecPtr(i))->geom);
    return got;
}

// Every listed geometry tested against the window one by one.
std::set<const DBD_GeomHdr*> EdBrute(const std::vector<DBD_GeomHdr*>& list, const SYS_Box& box)
{
    SAS_WinQuery q;
    q.SetWindow(&box);
    q.flags = 0;
    LCC_Array all;
    all.Init(static_cast<int>(sizeof(SAS_ClipResult)), 64);
    for (DBD_GeomHdr* g : list)
        q.ClipGeom(g, &box, &all);
    std::set<const DBD_GeomHdr*> want;
    for (int i = 0; i < all.GetCount(); ++i)
        want.insert(static_cast<const SAS_ClipResult*>(all.GetSecPtr(i))->geom);
    return want;
}

// The events replay: every delete finds its chain at its position, every
// swap has two chains, and the linked form, stepped to each event, holds the
// same order as the array form.
void EdReplay(SAS_Scan* s, int round)
{
    std::vector<DBD_GeomData*> line;
    for (int i = 0; i < s->eventCount; ++i) {
        // The linked form, stepped to this event, holds the same
        // order as the array form.
        s->slider.GoIdL(i);
        s->slider.MakeVector();
        ASSERT_EQ(s->slider.GetCount(), static_cast<int>(line.size()) + 1) << "round " << round;
        for (size_t k = 0; k < line.size(); ++k)
            ASSERT_EQ(s->slider.GetYItem(static_cast<int>(k) + 1)->event->GetNode(), line[k])
                << "round " << round << " event " << i;
        const XItem& e = s->events.items[i];
        ASSERT_GE(e.ord, 1);
        if (e.GetType() == 0) {
            ASSERT_LE(e.ord, static_cast<int>(line.size()) + 1);
            line.insert(line.begin() + (e.ord - 1), e.GetNode());
        } else if (e.GetType() == 1) {
            ASSERT_LE(e.ord, static_cast<int>(line.size()));
            EXPECT_EQ(line[static_cast<size_t>(e.ord - 1)], e.GetNode()) << "round " << round;
            line.erase(line.begin() + (e.ord - 1));
        } else {
            ASSERT_LT(e.ord, static_cast<int>(line.size()));
            std::swap(line[static_cast<size_t>(e.ord - 1)], line[static_cast<size_t>(e.ord)]);
        }
    }
    EXPECT_TRUE(line.empty());
}

TEST(SasEdit, PendingUpdateMakesThenFoldsTheNestedScanner)
{
    GgWorld w;
    EdList l(w);
    DBD_GeomHdr* a = EdSeg(300, 0, 400, 0);
    DBD_GeomHdr* b = EdSeg(0, 10, 100, 10);
    DBD_GeomHdr* c = EdSeg(150, 20, 250, 20);
    for (DBD_GeomHdr* g : {a, b, c})
        l.sc.AddHeadGeom(g);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->owner, &l.sc);
    EXPECT_EQ(s->eventCount, 6);
    // The list in the order of the leftmost x, held by the index.
    EXPECT_EQ(l.List(), (std::vector<DBD_GeomHdr*>{b, c, a}));
    EXPECT_EQ(s->listHead, b);
    EXPECT_EQ(s->listEnd, nullptr);
    for (DBD_GeomHdr* g : {a, b, c}) {
        EXPECT_FALSE(g->GetData()->IsSDBDeleteFlag());
        EXPECT_NE(g->GetData()->spare, 0u);
    }
    // Nothing new at the head: nothing to load.
    EXPECT_EQ(s->UpdScan(), 0);
    EXPECT_EQ(s->eventCount, 6);

    // A new geometry: the loaded outer scanner only becomes stale ...
    DBD_GeomHdr* d = EdSeg(50, 50, 60, 60);
    l.Insert(d);
    EXPECT_EQ(s->pending, 1);
    EXPECT_EQ(l.sc.GetUpdateFlag(), 1);
    EXPECT_EQ(s->nested, nullptr);
    EXPECT_EQ(s->eventCount, 6);
    // ... and the pending update loads the new one into a nested scanner.
    EXPECT_EQ(RunPendingUpdate(s), 1);
    ASSERT_NE(s->nested, nullptr);
    SAS_Scan* n = s->nested;
    EXPECT_EQ(n->parent, s);
    EXPECT_EQ(n->owner, &l.sc);
    EXPECT_EQ(n->eventCount, 2);
    EXPECT_EQ(n->listHead, d);
    EXPECT_EQ(n->listEnd, b);
    EXPECT_EQ(s->listHead, b);
    EXPECT_EQ(s->eventCount, 6);
    EXPECT_EQ(s->pending, 0);
    EXPECT_EQ(l.sc.GetUpdateFlag(), 0);
    EXPECT_FALSE(d->GetData()->IsSDBDeleteFlag());
    EXPECT_EQ(EdCross(l.sc, SYS_Box(40, 40, 70, 70)), (std::set<const DBD_GeomHdr*>{d}));
    EXPECT_EQ(EdCross(l.sc, SYS_Box(0, 0, 400, 60)), (std::set<const DBD_GeomHdr*>{a, b, c, d}));
    EXPECT_EQ(RunPendingUpdate(s), 0);

    // The next change clears the nested scanner and folds it back.
    DBD_GeomHdr* e = EdSeg(-50, 30, 500, 30);
    l.Insert(e);
    EXPECT_EQ(n->eventCount, 0);
    EXPECT_EQ(n->pending, 2);
    EXPECT_EQ(RunPendingUpdate(s), 1);
    EXPECT_EQ(s->nested, nullptr);
    EXPECT_EQ(s->eventCount, 10);
    EXPECT_EQ(l.List(), (std::vector<DBD_GeomHdr*>{e, b, d, c, a}));
    EXPECT_EQ(l.sc.GetLastGeom(), a);
    EXPECT_EQ(s->listHead, e);
    EXPECT_EQ(EdCross(l.sc, SYS_Box(0, 25, 10, 35)), (std::set<const DBD_GeomHdr*>{e}));

    // Deleting through the index only hides the geometry.
    EXPECT_EQ(s->Delete(nullptr), 0);
    EXPECT_EQ(s->Delete(c), 1);
    EXPECT_TRUE(c->GetData()->IsSASHideFlag());
    EXPECT_TRUE(c->GetData()->IsSASDeleteFlag());
    EXPECT_EQ(EdCross(l.sc, SYS_Box(150, 15, 250, 25)), (std::set<const DBD_GeomHdr*>{}));
    c->GetData()->SetSASHideFlag(0);
    c->GetData()->SetSASDeleteFlag(0);

    EXPECT_EQ(s->Undo(5), 0);
    s->editLevel = 5;
    EXPECT_EQ(s->Undo(5), 1);
    EXPECT_EQ(s->editLevel, 0);
    EXPECT_EQ(s->Undo(0), 1);
}

// A geometry deleted from the index keeps its block while its header lives:
// the index lets go of it without freeing it, and the header frees it.
TEST(SasEdit, DeletedGeometryKeepsItsBlockWhileItsHeaderLives)
{
    GgWorld w;
    EdList l(w);
    DBD_GeomHdr* a = EdSeg(0, 0, 100, 0);
    DBD_GeomHdr* b = EdSeg(0, 10, 100, 10);
    l.sc.AddHeadGeom(a);
    l.sc.AddHeadGeom(b);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    EXPECT_EQ(s->Delete(a), 1);
    DBD_GeomData* block = a->GetData();
    s->Clear();
    EXPECT_FALSE(block->IsFreeSlot());
    EXPECT_EQ(a->GetData(), block);
    EXPECT_TRUE(block->IsSDBDeleteFlag());
    l.sc.RemoveGeom(a);
    a->Delete();
    EXPECT_TRUE(block->IsFreeSlot());
    // The same through removal from the events.
    l.sc.InitializeScanner(0);
    EXPECT_EQ(s->Delete(b), 1);
    s->RemoveGeom(DBD_GD_SAS_DELETE);
    EXPECT_EQ(s->eventCount, 0);
    EXPECT_FALSE(b->GetData()->IsFreeSlot());
}

// An edit's original whose deletion the undo log records belongs to the
// log: the index lets go of it without freeing it, and the log frees it
// when it lets go in turn (a block freed by both would be freed again under
// whatever geometry had reused it).
TEST(SasEdit, EditOriginalHeldByTheUndoLogIsFreedOnce)
{
    GgWorld w(1);
    EdList l(w);
    DBD_GeomHdr* a = EdSeg(0, 0, 100, 0);
    DBD_GeomHdr* b = EdSeg(0, 10, 100, 10);
    l.sc.AddHeadGeom(a);
    l.sc.AddHeadGeom(b);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    ASSERT_EQ(s->eventCount, 4);
    EXPECT_EQ(s->Delete(a), 1);
    DBD_GeomData* block = a->GetData();
    l.sc.RemoveGeom(a);
    a->Delete();
    EXPECT_FALSE(block->IsFreeSlot());
    EXPECT_TRUE(block->IsSASHideFlag());
    EXPECT_FALSE(block->IsSASDeleteFlag());
    // The index lets go of everything: the log's block stays.
    s->Clear();
    EXPECT_FALSE(block->IsFreeSlot());
    EXPECT_FALSE(b->GetData()->IsFreeSlot());
    // Dropping the log frees it, once.
    w.db->EnableDBUndo(0);
    EXPECT_TRUE(block->IsFreeSlot());
    EXPECT_FALSE(b->GetData()->IsFreeSlot());
    l.sc.InitializeScanner(0);
    EXPECT_EQ(s->eventCount, 2);
    EXPECT_EQ(EdCross(l.sc, SYS_Box(0, 5, 100, 15)), (std::set<const DBD_GeomHdr*>{b}));
}

// The same without undo: the header's deletion leaves the block to the
// index that still holds it, which frees it when it lets go.
TEST(SasEdit, EditOriginalWithoutUndoIsFreedByTheIndex)
{
    GgWorld w;
    EdList l(w);
    DBD_GeomHdr* a = EdSeg(0, 0, 100, 0);
    DBD_GeomHdr* b = EdSeg(0, 10, 100, 10);
    l.sc.AddHeadGeom(a);
    l.sc.AddHeadGeom(b);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    EXPECT_EQ(s->Delete(a), 1);
    DBD_GeomData* block = a->GetData();
    l.sc.RemoveGeom(a);
    a->Delete();
    EXPECT_FALSE(block->IsFreeSlot());
    EXPECT_TRUE(block->IsSASDeleteFlag());
    s->Clear();
    EXPECT_TRUE(block->IsFreeSlot());
    EXPECT_FALSE(b->GetData()->IsFreeSlot());
}

TEST(SasEdit, EmptyPolygonAtTheHeadLeavesTheList)
{
    GgWorld w;
    EdList l(w);
    DBD_GeomHdr* a = EdSeg(0, 0, 100, 0);
    l.sc.AddHeadGeom(a);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    DBD_GeomHdr* empty = EdSeg(5, 5, 6, 6);
    empty->GetData()->SetUsedCount(0);
    DBD_GeomHdr* b = EdSeg(10, 10, 20, 20);
    l.Insert(b);
    l.sc.AddHeadGeom(empty);
    EXPECT_EQ(RunPendingUpdate(s), 1);
    EXPECT_EQ(l.List(), (std::vector<DBD_GeomHdr*>{b, a}));
    EXPECT_EQ(empty->GetScanNextRef(), 0u);
    EXPECT_EQ(empty->GetScanPrevRef(), 0u);
    ASSERT_NE(s->nested, nullptr);
    EXPECT_EQ(s->nested->eventCount, 2);
}

// Three chains over the same x span; the bottom one goes. The others' delete
// events come down to positions 1 and 2, and the linked Y order replays.
TEST(SasEdit, RemoveGeomKeepsThePositionsOfTheOthers)
{
    GgWorld w;
    EdList l(w);
    DBD_GeomHdr* lo = EdSeg(0, 0, 100, 0);
    DBD_GeomHdr* mid = EdSeg(0, 10, 100, 10);
    DBD_GeomHdr* hi = EdSeg(0, 20, 100, 20);
    for (DBD_GeomHdr* g : {hi, mid, lo})
        l.sc.AddHeadGeom(g);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    ASSERT_EQ(s->eventCount, 6);
    lo->GetData()->dataFlags |= 0x100000;
    s->RemoveGeom(0x100000);
    ASSERT_EQ(s->eventCount, 4);
    std::vector<int> deletes;
    for (int i = 0; i < 4; ++i) {
        const XItem& e = s->events.items[i];
        EXPECT_NE(e.GetNode(), lo->GetData());
        if (e.GetType() == 1)
            deletes.push_back(e.ord);
    }
    // The deletes come top down or bottom up: positions 2 then 1, or 1, 1.
    EXPECT_TRUE(deletes == (std::vector<int>{2, 1}) || deletes == (std::vector<int>{1, 1}));
    EdReplay(s, 0);
    EXPECT_TRUE(lo->GetData()->IsSDBDeleteFlag());
    // The list end moved past the removed geometry at its head.
    EXPECT_EQ(s->listHead, mid);
    EXPECT_EQ(l.sc.GetFirstGeom(), mid);
    // Replaying the linked form gives the kept chains in Y order.
    s->slider.GoIdL(2);
    s->slider.MakeVector();
    ASSERT_EQ(s->slider.GetCount(), 3);
    EXPECT_EQ(s->slider.GetYItem(1)->event->GetNode(), mid->GetData());
    EXPECT_EQ(s->slider.GetYItem(2)->event->GetNode(), hi->GetData());
}

// Random piles of crossing chains: removal of a random part of them gives
// the events of a sweep over the rest (same events in the same order, same
// positions), crossings between a kept and a removed chain dropped.
TEST(SasEdit, RemoveGeomMatchesASweepOfTheRest)
{
    for (int round = 0; round < 20; ++round) {
        GgWorld w;
        std::mt19937 rng(700 + static_cast<unsigned>(round));
        std::uniform_int_distribution<long> c(0, 2000);
        std::vector<std::vector<std::pair<long, long>>> shapes;
        for (int i = 0; i < 25; ++i) {
            std::vector<std::pair<long, long>> pts;
            const int n = 2 + static_cast<int>(rng() % 3);
            for (int k = 0; k < n; ++k)
                pts.push_back({c(rng), c(rng)});
            shapes.push_back(pts);
        }
        std::vector<bool> drop;
        for (size_t i = 0; i < shapes.size(); ++i)
            drop.push_back(rng() % 3 == 0);
        // The full scanner, then removal.
        std::vector<DBD_GeomHdr*> full;
        {
            EdList l(w);
            for (const auto& sh : shapes) {
                full.push_back(pit::Make(pit::Corners(sh)));
                l.sc.AddHeadGeom(full.back());
            }
            l.sc.InitializeScanner(0);
            for (size_t i = 0; i < full.size(); ++i)
                if (drop[i])
                    full[i]->GetData()->dataFlags |= 0x200000;
            SAS_Scan* s = l.sc.GetScan();
            s->RemoveGeom(0x200000);
            EdReplay(s, round);
        }
    }
}

// Random histories through a layer: owners take, change and lose
// geometries while the index is kept current; after every step its window
// queries answer as testing every listed geometry, and at checkpoints (and
// after garbage collection) as an index rebuilt from scratch.
TEST(SasEdit, UpkeepAnswersAsARebuiltIndex)
{
    GgWorld w;
    w.app->scanType = static_cast<SDB_ScanType>(2);
    ASSERT_EQ(SDB::RegisterCtl(w.app, 1), 1);
    std::mt19937 rng(9151);
    std::uniform_int_distribution<long> c(0, 20000), d(-1500, 1500);
    auto shape = [&] {
        const long x = c(rng), y = c(rng);
        std::vector<std::pair<long, long>> pts;
        const int n = 2 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k)
            pts.push_back({x + d(rng), y + d(rng)});
        return pts;
    };
    std::vector<DBD_GeomParent*> owners;
    auto add = [&] {
        DBD_GeomParent* o = w.NewOwner();
        const auto pts = shape();
        std::vector<SYS_Point> raw;
        for (const auto& [x, y] : pts)
            raw.push_back(SYS_Point(x, y));
        DB_Poly* p = DB_Poly::Create(static_cast<long>(raw.size()), 1, raw.data(), 0, 0);
        o->SetGeometry(p, 1, 0);
        owners.push_back(o);
    };
    w.app->followers = &owners;
    for (int i = 0; i < 150; ++i)
        add();
    w.db->InitializeScanner(0);
    SDB_Scanner* sc = w.db->GetLayer(1)->GetScanner(1);
    ASSERT_NE(sc, nullptr);
    ASSERT_NE(sc->GetScan(), nullptr);
    std::vector<SYS_Box> boxes;
    std::vector<SYS_Point> probes;
    for (int i = 0; i < 25; ++i) {
        const long x = c(rng), y = c(rng);
        boxes.push_back(SYS_Box(x, y, x + static_cast<long>(rng() % 4000), y + static_cast<long>(rng() % 4000)));
        probes.push_back(SYS_Point(c(rng), c(rng)));
    }
    auto answers = [&](std::vector<std::set<const DBD_GeomHdr*>>& cross, std::vector<long>& dist) {
        cross.clear();
        dist.clear();
        for (const SYS_Box& b : boxes)
            cross.push_back(EdCross(*sc, b));
        for (const SYS_Point& p : probes) {
            SYS_Point near;
            long dd = 1066800000L;
            sc->GetNearPoly(p, &near, &dd);
            dist.push_back(dd);
        }
    };
    struct EdSink : DBT_Reports {
        void Report(DBT_Problem& p) override { found.push_back(static_cast<const char*>(p.GetDevMsg())); }
        std::vector<std::string> found;
    };
    auto checkBrute = [&](int step) {
        {
            EdSink sink;
            DBT_IntegrityTest test(&sink);
            test.TestIntegrity();
            ASSERT_TRUE(sink.found.empty()) << "step " << step << " " << sink.found.front();
        }
        // The list is whole: links agree both ways, and holds the owners'
        // geometries.
        std::set<const DBD_GeomHdr*> listed;
        DBD_GeomHdr* prev = nullptr;
        for (DBD_GeomHdr* g = sc->GetFirstGeom(); g; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef())) {
            ASSERT_EQ(DBM_Addr<DBD_GeomHdr>(g->GetScanPrevRef()), prev) << "step " << step;
            ASSERT_TRUE(listed.insert(g).second) << "step " << step;
            ASSERT_EQ(g->GetDataRef() % 4, 0u) << "step " << step;
            ASSERT_FALSE(g->GetData()->IsFreeSlot()) << "step " << step;
            ASSERT_LE(listed.size(), owners.size()) << "step " << step;
            prev = g;
        }
        ASSERT_EQ(sc->GetLastGeom(), prev) << "step " << step;
        // Every event of a live geometry names its header's current block.
        for (SAS_Scan* k = sc->GetScan(); k; k = k->nested)
            for (int i = 0; i < k->eventCount; ++i) {
                const XItem& e = k->events.items[i];
                if (e.GetType() >= 2)
                    continue;
                ASSERT_FALSE(e.GetNode()->IsFreeSlot()) << "step " << step << " nested " << (k != sc->GetScan());
                if (e.GetNode()->IsSASDeleteFlag() || e.GetNode()->IsSASHideFlag())
                    continue;
                ASSERT_TRUE(listed.count(e.GetNode()->GetHeader())) << "step " << step << " nested " << (k != sc->GetScan());
                ASSERT_EQ(e.GetNode()->GetHeader()->GetData(), e.GetNode()) << "step " << step;
            }
        std::set<const DBD_GeomHdr*> owned;
        for (DBD_GeomParent* o : owners)
            owned.insert(o->GetGeom());
        {
            std::vector<const DBD_GeomHdr*> extra, missing;
            std::set_difference(listed.begin(), listed.end(), owned.begin(), owned.end(), std::back_inserter(extra));
            std::set_difference(owned.begin(), owned.end(), listed.begin(), listed.end(), std::back_inserter(missing));
            ASSERT_EQ(extra.size() + missing.size(), 0u)
                << "step " << step << " extra " << (extra.empty() ? nullptr : extra[0]) << " missing "
                << (missing.empty() ? nullptr : missing[0]) << " sizes " << listed.size() << " " << owned.size();
        }
        const std::vector<DBD_GeomHdr*> list = w.Listed(1);
        for (const SYS_Box& b : boxes)
            ASSERT_EQ(EdCross(*sc, b), EdBrute(list, b)) << "step " << step;
    };
    auto checkRebuilt = [&](int step) {
        std::vector<std::set<const DBD_GeomHdr*>> c1, c2;
        std::vector<long> d1, d2;
        answers(c1, d1);
        sc->InitializeScanner(0);
        answers(c2, d2);
        EXPECT_EQ(c1, c2) << "step " << step;
        EXPECT_EQ(d1, d2) << "step " << step;
    };
    // Steps 0 to 119 with edit runs, then steps without; garbage is
    // collected every 30 steps throughout.
    for (int step = 0; step < 240; ++step) {
        const bool edits = step < 120;
        const long kind = static_cast<long>(rng() % (edits ? 10 : 7));
        SCOPED_TRACE(kind);
        if (kind < 4 || owners.size() < 20) {
            add();
        } else {
            const size_t at = static_cast<size_t>(rng() % owners.size());
            DBD_GeomParent* o = owners[at];
            if (kind < 7) {
                o->~DBD_GeomParent();
                owners.erase(owners.begin() + static_cast<long>(at));
                w.owners.erase(std::find(w.owners.begin(), w.owners.end(), o));
            } else {
                // An edit run: the index hands out a copy of the geometry,
                // which, moved, becomes the owner's new geometry; the
                // original goes before the run ends.
                SAS_Scan* s = sc->GetScan();
                s->Innermost()->editLevel = 1;
                DBD_GeomHdr* g = o->GetGeom();
                DBD_GeomHdr* copy = s->StartEdit(g);
                ASSERT_NE(copy, nullptr);
                ASSERT_NE(copy, g);
                EXPECT_TRUE(g->GetData()->IsSASHideFlag());
                EXPECT_TRUE(g->GetData()->IsSASDeleteFlag());
                std::vector<SYS_Point> raw;
                const long dx = d(rng), dy = d(rng);
                for (long i = 0; i < copy->GetPointCount(); ++i)
                    raw.push_back(SYS_Point(copy->GetPoint(i)->x + dx, copy->GetPoint(i)->y + dy));
                copy->Delete();
                DB_Poly* p = DB_Poly::Create(static_cast<long>(raw.size()), 1, raw.data(), 0, 0);
                o->SetGeometry(p, 1, 0);
                for (SAS_Scan* k = s; k; k = k->nested)
                    k->editLevel = 0;
                s->EndEdit();
            }
        }
        checkBrute(step);
        if (step % 30 == 29) {
            w.db->CollectGarbage();
            checkBrute(step);
            checkRebuilt(step);
        } else if (step % 20 == 19) {
            checkRebuilt(step);
        }
    }
    w.app->followers = nullptr;
    w.db->TerminateScanner(0);
}

TEST(SasEdit, DebugFiles)
{
    GgWorld w;
    EdList l(w);
    DBD_GeomHdr* a = EdSeg(0, 0, 100, 50);
    DBD_GeomHdr* b = EdSeg(0, 50, 100, 0);
    l.sc.AddHeadGeom(a);
    l.sc.AddHeadGeom(b);
    l.sc.InitializeScanner(0);
    SAS_Scan* s = l.sc.GetScan();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvel_sas_edit_debug";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_EQ(s->OutPlines(2, dir.c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_EQ(s->OutPlines(3, dir.c_str()), 1);
    std::ifstream in(dir / "scan.dat");
    std::stringstream text;
    text << in.rdbuf();
    const std::string t = text.str();
    EXPECT_EQ(t.rfind("--------------- scanner geometry ---------------\n[\n", 0), 0u);
    EXPECT_NE(t.find("]\n;-----------\n"), std::string::npos);
    EXPECT_NE(t.find("--------------- scanner points ---------------\nPP 0 0,0\nOrd  1 dir  1 id  0 node"),
              std::string::npos);
    // The crossing of the two.
    EXPECT_NE(t.find("PP 2 50,25\n"), std::string::npos);
    EXPECT_EQ(s->OutPlines(0, dir.c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "poly.txt"));
    EXPECT_EQ(s->OutPlines(3, (dir / "missing").c_str()), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
