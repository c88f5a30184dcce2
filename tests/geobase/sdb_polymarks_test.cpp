// Polygon iterator: point marks kept in step with the record's summary flags
// through its container's interface node, and the overlay drawing of a
// record through the database's drawing surface.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sdb_geomiter.h"
#include "sdb_intnode.h"
#include "sdb_owner.h"
#include "uidraw.h"

namespace {

using pit::P;
using pit::Pt;

// What the container's node was asked, and the record flags it reports.
struct PmkLog {
    unsigned long flags = 0;  // the record's flags as the node answers them
    int partResult = 1;       // answer of the summary-flag call
    int endResult = 1;        // answer of the end call
    DBD_GeomHdr* geom = nullptr;  // the record whose summary flags the node keeps
    std::vector<std::string> calls;
};

struct PmkNode : DBR_IntNode {
    explicit PmkNode(PmkLog* log) : log(log) {}
    unsigned long ProcessGetGraFlag(long) override { return log->flags; }
    int ProcessPartFlag(unsigned long f, int on) override
    {
        log->calls.push_back("part " + std::to_string(f) + " " + std::to_string(on));
        log->flags = on ? log->flags | f : log->flags & ~f;
        if (log->geom)
            log->geom->SetFlags(on ? log->geom->GetFlags() | f : log->geom->GetFlags() & ~f);
        return log->partResult;
    }
    int ProcessEnd(unsigned long f, int on, SYS_EndType end) override
    {
        log->calls.push_back("end " + std::to_string(f) + " " + std::to_string(on) + " " + std::to_string(end));
        return log->endResult;
    }
    PmkLog* log;
};

// An application control whose records own geometries; its containers
// hold a node writing to the log.
struct PmkCtl final : DBC_Ctl {
    using DBC_Ctl::GetContainer;
    void GetContainer(const DBD_GeomParent*, ODB_Container* c) const override { *c = *new PmkNode(log); }
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    long GetObjectCount() const override { return 0; }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
    PmkLog* log = nullptr;
};

// A surface that runs the overlay when asked to redraw it and records the
// pen modes it is given.
struct PmkSurface : UI_DrawArea {
    void GetVP(SYS_Box& b) override { b = SYS_Box(-100, -100, 100, 100); }
    void RedrawDynamic(CDynamic* d, SYS_Box* box, int flag) override
    {
        ++redraws;
        lastBox = *box;
        lastFlag = flag;
        d->Redraw();
    }
    void PenMode(int m) override
    {
        modes.push_back(m);
        mode = m;
    }
    int GetPenMode() override { return mode; }
    int redraws = 0, lastFlag = -1, mode = 13;
    SYS_Box lastBox;
    std::vector<int> modes;
};

// A database drawing segments onto its surface: it notes the segment
// each geometry iterator stands on.
struct PmkDB final : DBS_Database {
    PmkDB() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
    UI_DrawArea* GetDrawArea() override { return &surface; }
    void Draw(const ODB_GeomIter& it) const override { drawn.push_back(it.GetCurentId()); }
    void Draw(const ODB_PolyGeomIter& it) const override { drawnPoly.push_back(it.GetCurentId()); }
    PmkSurface surface;
    mutable std::vector<long> drawn, drawnPoly;
};

struct PmkWorld {
    PmkWorld() : db(new PmkDB)
    {
        SDB::SetDefaultDB(db);
        ctl = new PmkCtl;
        ctl->log = &log;
    }
    ~PmkWorld()
    {
        for (DBD_GeomParent* o : owners)
            o->~DBD_GeomParent();
        slots.DeleteAllPages();
        delete ctl;
        delete db;
    }
    PmkWorld(const PmkWorld&) = delete;
    PmkWorld& operator=(const PmkWorld&) = delete;
    DB_Poly* Owned(const std::vector<Pt>& pts)
    {
        void* s = slots.TakeSlot(ctl->ArenaRef(), 1, 16);
        std::memset(s, 0, 16);
        auto* o = new (s) DBD_GeomParent;
        owners.push_back(o);
        o->SetGeometry(pit::Make(pts), 1, 0);
        log.geom = o->GetGeom();
        return static_cast<DB_Poly*>(o->GetGeom());
    }
    PmkLog log;
    PmkDB* db;
    PmkCtl* ctl;
    DBM_FixSlotList<DBM_ObjPageList> slots;
    std::vector<DBD_GeomParent*> owners;
};

const auto kPmkLine = pit::Corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

TEST(PolyMarks, WithoutContainerNothingIsSet)
{
    pit::Scope s;
    DB_Poly* g = pit::Make(kPmkLine);
    ODB_PolyGeomIter it(g->GetNode());
    EXPECT_EQ(it.SetSegSelected(1, 1), 1);
    EXPECT_EQ(pit::Marks(g, 0), 0u);
    EXPECT_EQ(it.IsSelected(5), 0);
}

TEST(PolyMarks, SelectionKeepsTheSummaryFlagInStep)
{
    PmkWorld w;
    DB_Poly* g = w.Owned(kPmkLine);
    ODB_PolyGeomIter it(g->GetNode());
    it.GoTo(1, 0);
    EXPECT_EQ(it.SetSegSelected(1, 1), 1);
    EXPECT_EQ(it.IsSegSelected(), 1);
    EXPECT_EQ(w.log.calls, std::vector<std::string>{"part 131072 1"});
    it.GetNext();
    EXPECT_EQ(it.SetCrnSelected(1, 0), 1);
    EXPECT_EQ(w.log.calls.size(), 1u);  // the node already reports the summary
    it.SetCrnSelected(0, 0);
    EXPECT_EQ(w.log.calls.size(), 1u);  // point 1 stays selected
    it.GetPrev();
    it.SetSegSelected(0, 0);
    EXPECT_EQ(w.log.calls.back(), "part 131072 0");
    EXPECT_EQ(w.log.flags & DBR_GRA_PART_SELECTED, 0u);
    EXPECT_EQ(it.IsSelected(-2), 0);
    w.log.flags = DBR_GRA_SELECTED;
    EXPECT_EQ(it.IsSelected(7), 1);
}

TEST(PolyMarks, ClearingOneErasedCornerClearsTheEraseSummary)
{
    PmkWorld w;
    DB_Poly* g = w.Owned(kPmkLine);
    ODB_PolyGeomIter it(g->GetNode());
    it.GoTo(1, 0);
    it.SetCrnErased(1, 0);
    it.GetNext();
    it.SetCrnErased(1, 0);
    EXPECT_EQ(w.log.calls, std::vector<std::string>{"part 524288 1"});
    it.SetCrnErased(0, 0);
    EXPECT_EQ(w.log.calls.back(), "part 524288 0");
    it.GetPrev();
    EXPECT_EQ(it.IsCrnErased(), 1);
    // Highlights count the points that stay marked.
    it.SetSegHighlighted(1, 0);
    it.GetNext();
    it.SetSegHighlighted(1, 0);
    it.SetSegHighlighted(0, 0);
    EXPECT_EQ(w.log.calls.back(), "part 2097152 1");
}

TEST(PolyMarks, EndsAreReportedAndRefusalsFail)
{
    PmkWorld w;
    DB_Poly* g = w.Owned(kPmkLine);
    ODB_PolyGeomIter it(g->GetNode());
    EXPECT_EQ(it.SetSegSelected(1, 1), 1);
    EXPECT_EQ(w.log.calls.front(), "end 1 1 0");
    it.GetLast();
    w.log.calls.clear();
    it.SetCrnSelected(1, 1);
    EXPECT_EQ(w.log.calls, std::vector<std::string>{"end 2 1 1"});
    w.log.endResult = 0;
    EXPECT_EQ(it.SetCrnSelected(0, 1), 0);
    w.log.endResult = 1;
    w.log.flags = 0;
    w.log.partResult = 0;
    it.GoTo(1, 0);
    EXPECT_EQ(it.SetSegSelected(1, 0), 0);
}

TEST(PolyMarks, OverlayDrawsEverySegmentInExclusiveOrMode)
{
    PmkWorld w;
    DB_Poly* g = w.Owned(kPmkLine);
    ODB_PolyGeomIter it(g->GetNode());
    it.DrawObject();
    EXPECT_EQ(w.db->surface.redraws, 1);
    EXPECT_EQ(w.db->surface.lastFlag, 1);
    EXPECT_EQ(w.db->surface.lastBox, SYS_Box(-100, -100, 100, 100));
    EXPECT_EQ(w.db->drawn, (std::vector<long>{0, 1, 2}));
    // The recorder's replay restores its own pen mode first.
    EXPECT_EQ(w.db->surface.modes, (std::vector<int>{13, 2, 13}));
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 5, 0);
    w.db->drawn.clear();
    static_cast<DB_Poly*>(static_cast<DBD_GeomHdr*>(c))->Draw();
    EXPECT_EQ(w.db->drawn, (std::vector<long>{0, 1}));
    it.GoTo(2, 0);
    it.Draw();
    EXPECT_EQ(w.db->drawnPoly, std::vector<long>{2});
}

}  // namespace
