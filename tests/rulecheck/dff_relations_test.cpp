// Thermal relations through the handles: including and excluding members of
// the rings, walking them both ways, the owners, the data of the three
// types, and deletion cascading through the rings with undo.
#include <gtest/gtest.h>

#include <vector>

#include "rc_undo_world.h"

namespace {

// Thermals of a template in walk order, forward or backward.
std::vector<DB_DFF_Thermal*> RrWalk(const ODB_DFF_ThermalTemplate& t, int forward)
{
    std::vector<DB_DFF_Thermal*> v;
    ODB_DFF_Thermal h;
    while (forward ? t.GetNextDFF_Thermal(&h) : t.GetPrevDFF_Thermal(&h)) {
        v.push_back(h.GetRecord());
        if (v.size() > 10)
            break;
    }
    EXPECT_FALSE(h.IsValid());
    return v;
}

struct RrRings {
    explicit RrRings(RcUndoWorld& w)
    {
        for (int i = 0; i < 2; ++i) {
            t.emplace_back();
            EXPECT_EQ(t.back().Create(), 1);
        }
        for (int i = 0; i < 3; ++i) {
            th.emplace_back();
            EXPECT_EQ(th.back().Create(), 1);
        }
        (void)w;
    }
    std::vector<ODB_DFF_ThermalTemplate> t;
    std::vector<ODB_DFF_Thermal> th;
    DB_DFF_Thermal* R(int i) { return th[i].GetRecord(); }
};

TEST(DffRelations, IncludeExcludeAndWalks)
{
    RcUndoWorld w;
    RrRings g(w);
    ODB_DFF_ThermalTemplate& a = g.t[0];
    ODB_DFF_ThermalTemplate& b = g.t[1];
    // A new thermal belongs to no template; walks of an empty ring end at once.
    ODB_DFF_ThermalTemplate owner(a.GetRecord());
    EXPECT_EQ(g.th[0].GetOwningDFF_ThermalTemplate(&owner), 0);
    EXPECT_FALSE(owner.IsValid());
    EXPECT_TRUE(RrWalk(a, 1).empty());
    EXPECT_TRUE(RrWalk(a, 0).empty());
    // The first member links to itself.
    a.IncludeDFF_Thermal(g.th[0]);
    EXPECT_EQ(a.GetDFF_ThermalCount(), 1);
    EXPECT_EQ(g.R(0)->GetRingNext(), g.R(0));
    EXPECT_EQ(g.R(0)->GetRingPrev(), g.R(0));
    a.IncludeDFF_Thermal(g.th[1]);
    a.IncludeDFF_Thermal(g.th[2]);
    EXPECT_EQ(RrWalk(a, 1), (std::vector<DB_DFF_Thermal*>{g.R(0), g.R(1), g.R(2)}));
    EXPECT_EQ(RrWalk(a, 0), (std::vector<DB_DFF_Thermal*>{g.R(2), g.R(1), g.R(0)}));
    EXPECT_EQ(g.th[1].GetOwningDFF_ThermalTemplate(&owner), 1);
    EXPECT_EQ(owner.GetRecord(), a.GetRecord());
    // Including the last member changes nothing; the first becomes the last.
    a.IncludeDFF_Thermal(g.th[2]);
    EXPECT_EQ(RrWalk(a, 1), (std::vector<DB_DFF_Thermal*>{g.R(0), g.R(1), g.R(2)}));
    a.IncludeDFF_Thermal(g.th[0]);
    EXPECT_EQ(RrWalk(a, 1), (std::vector<DB_DFF_Thermal*>{g.R(1), g.R(2), g.R(0)}));
    EXPECT_EQ(a.GetDFF_ThermalCount(), 3);
    // Into another template: out of the first (its first moves on).
    b.IncludeDFF_Thermal(g.th[1]);
    EXPECT_EQ(a.GetDFF_ThermalCount(), 2);
    EXPECT_EQ(a.GetRecord()->GetFirstThermal(), g.R(2));
    EXPECT_EQ(RrWalk(b, 1), (std::vector<DB_DFF_Thermal*>{g.R(1)}));
    // Excluding a member of another template does nothing.
    a.ExcludeDFF_Thermal(g.th[1]);
    EXPECT_EQ(b.GetDFF_ThermalCount(), 1);
    EXPECT_EQ(g.R(1)->GetTemplate(), b.GetRecord());
    // Excluding the only member empties the ring and unlinks the member.
    b.ExcludeDFF_Thermal(g.th[1]);
    EXPECT_EQ(b.GetDFF_ThermalCount(), 0);
    EXPECT_EQ(b.GetRecord()->GetFirstThermal(), nullptr);
    EXPECT_EQ(g.R(1)->GetRingNext(), g.R(1));
    EXPECT_EQ(g.R(1)->GetTemplate(), nullptr);
}

// Excluding from an empty ring calls no undo hook.
TEST(DffRelations, ExcludeFromAnEmptyRingRecordsNothing)
{
    RcUndoWorld w;
    RrRings g(w);
    w.Checkpoint();
    const uint32_t before = g.t[0].GetRecord()->GetState() & DFF_REC_UNDO_BITS;
    DB_DFF_Thermal* m = g.R(0);
    g.t[0].GetRecord()->ExcludeThermal(m);
    EXPECT_EQ(g.t[0].GetRecord()->GetState() & DFF_REC_UNDO_BITS, before);
    EXPECT_EQ(m->GetState() & DFF_REC_UNDO_BITS, 0u);
}

TEST(DffRelations, StarvedThermalsOfAThermal)
{
    RcUndoWorld w;
    ODB_DFF_Thermal t;
    ASSERT_EQ(t.Create(), 1);
    std::vector<ODB_DFF_StarvedThermal> s(3);
    for (ODB_DFF_StarvedThermal& x : s) {
        ASSERT_EQ(x.Create(), 1);
        t.IncludeDFF_StarvedThermal(x);
    }
    EXPECT_EQ(t.GetDFF_StarvedThermalCount(), 3);
    ODB_DFF_StarvedThermal h;
    std::vector<DB_DFF_StarvedThermal*> order;
    while (t.GetPrevDFF_StarvedThermal(&h))
        order.push_back(h.GetRecord());
    EXPECT_EQ(order, (std::vector<DB_DFF_StarvedThermal*>{s[2].GetRecord(), s[1].GetRecord(), s[0].GetRecord()}));
    ODB_DFF_Thermal owner;
    EXPECT_EQ(s[1].GetOwningDFF_Thermal(&owner), 1);
    EXPECT_EQ(owner.GetRecord(), t.GetRecord());
    t.ExcludeDFF_StarvedThermal(s[1]);
    EXPECT_EQ(s[1].GetOwningDFF_Thermal(&owner), 0);
    EXPECT_FALSE(owner.IsValid());
    order.clear();
    while (t.GetNextDFF_StarvedThermal(&h))
        order.push_back(h.GetRecord());
    EXPECT_EQ(order, (std::vector<DB_DFF_StarvedThermal*>{s[0].GetRecord(), s[2].GetRecord()}));
}

// Data of the three types: initial values, setters recorded for undo.
TEST(DffRelations, DataAccessorsRecordTheirChange)
{
    RcUndoWorld w;
    ODB_DFF_ThermalTemplate t;
    ODB_DFF_Thermal th;
    ODB_DFF_StarvedThermal s;
    ASSERT_TRUE(t.Create() && th.Create() && s.Create());
    EXPECT_EQ(t.GetId(), -1);
    EXPECT_EQ(t.GetCenter(), SYS_Point(0, 0));
    EXPECT_EQ(th.GetLocation().origin, SYS_Point(0, 0));
    EXPECT_EQ(th.GetLocation().orientation, 0);
    EXPECT_EQ(s.GetTieCount(), 0);
    EXPECT_EQ(th.GetDFF_StarvedThermalCount(), 0);
    w.Checkpoint();
    t.SetId(12);
    t.SetCenter(SYS_Point(3, -4));
    SYS_Location l;
    l.origin = SYS_Point(7, 8);
    l.orientation = 450;
    th.SetLocation(l);
    s.SetTieCount(2);
    EXPECT_EQ(t.GetRecord()->GetState() & DFF_REC_NOTIFY_KIND, 3u << 24);
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_EQ(t.GetId(), -1);
    EXPECT_EQ(t.GetCenter(), SYS_Point(0, 0));
    EXPECT_EQ(th.GetLocation().origin, SYS_Point(0, 0));
    EXPECT_EQ(s.GetTieCount(), 0);
    w.db->Redo(0);
    EXPECT_EQ(t.GetId(), 12);
    EXPECT_EQ(t.GetCenter(), SYS_Point(3, -4));
    EXPECT_EQ(th.GetLocation().orientation, 450);
    EXPECT_EQ(s.GetTieCount(), 2);
}

// A template with two thermals of one starved thermal each: deleting it
// deletes five records, each recorded; undo brings back the rings.
TEST(DffRelations, TemplateDeletionCascadesAndUndoRestoresTheRings)
{
    RcUndoWorld w;
    ODB_DFF_ThermalTemplate t;
    ASSERT_EQ(t.Create(), 1);
    std::vector<ODB_DFF_Thermal> th(2);
    std::vector<ODB_DFF_StarvedThermal> s(2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(th[i].Create() && s[i].Create());
        t.IncludeDFF_Thermal(th[i]);
        th[i].IncludeDFF_StarvedThermal(s[i]);
    }
    // Every record's words but its list links (a record brought back joins
    // the list's tail), its state word as its graphic flags.
    std::vector<DB_DFF_Record*> recs{t.GetRecord(), th[0].GetRecord(), th[1].GetRecord(), s[0].GetRecord(),
                                     s[1].GetRecord()};
    const size_t sizes[] = {44, 52, 52, 44, 44};
    auto image = [&](size_t i) {
        std::vector<uint32_t> v = RcBytes(recs[i], sizes[i]);
        v[0] &= DFF_REC_GRA_MASK;
        v[1] = v[2] = 0;
        return v;
    };
    std::vector<std::vector<uint32_t>> before;
    for (size_t i = 0; i < recs.size(); ++i)
        before.push_back(image(i));
    w.Checkpoint();
    t.Delete();
    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(w.tmpl->GetRecordCount() + w.thermal->GetRecordCount() + w.starved->GetRecordCount(), 0);
    // Each of the five deletions was recorded: undo brings every record back
    // at its address with its rings and data.
    w.db->Undo(0);
    ASSERT_EQ(w.tmpl->GetRecordCount(), 1);
    ASSERT_EQ(w.thermal->GetRecordCount(), 2);
    ASSERT_EQ(w.starved->GetRecordCount(), 2);
    for (size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(image(i), before[i]) << i;
    ODB_DFF_ThermalTemplate back(static_cast<DB_DFF_ThermalTemplate*>(recs[0]));
    EXPECT_EQ(RrWalk(back, 1), (std::vector<DB_DFF_Thermal*>{th[0].GetRecord(), th[1].GetRecord()}));
    ODB_DFF_Thermal h;
    while (back.GetNextDFF_Thermal(&h))
        EXPECT_EQ(h.GetDFF_StarvedThermalCount(), 1);
    w.db->Redo(0);
    EXPECT_EQ(w.tmpl->GetRecordCount() + w.thermal->GetRecordCount() + w.starved->GetRecordCount(), 0);
}

}  // namespace

namespace {

// Every link word that a ring change writes is recorded before: undo gives
// back the ring of four after a member inside it left, and after a member
// moved to the end.
TEST(DffRelations, UndoRestoresRingsAfterExcludeAndMove)
{
    RcUndoWorld w;
    ODB_DFF_ThermalTemplate t;
    ASSERT_EQ(t.Create(), 1);
    std::vector<ODB_DFF_Thermal> th(4);
    std::vector<DB_DFF_Thermal*> order;
    for (ODB_DFF_Thermal& h : th) {
        ASSERT_EQ(h.Create(), 1);
        t.IncludeDFF_Thermal(h);
        order.push_back(h.GetRecord());
    }
    w.Checkpoint();
    t.ExcludeDFF_Thermal(th[2]);
    w.Checkpoint();
    t.IncludeDFF_Thermal(th[1]);
    w.Checkpoint();
    EXPECT_EQ(RrWalk(t, 1), (std::vector<DB_DFF_Thermal*>{order[0], order[3], order[1]}));
    w.db->Undo(0);
    EXPECT_EQ(RrWalk(t, 1), (std::vector<DB_DFF_Thermal*>{order[0], order[1], order[3]}));
    EXPECT_EQ(RrWalk(t, 0), (std::vector<DB_DFF_Thermal*>{order[3], order[1], order[0]}));
    w.db->Undo(0);
    EXPECT_EQ(RrWalk(t, 1), order);
    EXPECT_EQ(RrWalk(t, 0), (std::vector<DB_DFF_Thermal*>{order[3], order[2], order[1], order[0]}));
    EXPECT_EQ(t.GetDFF_ThermalCount(), 4);
}

}  // namespace
