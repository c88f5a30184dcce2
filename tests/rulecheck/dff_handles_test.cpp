// Record handles: binding and registration, graphic flags with the control's
// counters and selected prefix, pick points, and the data flag fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geobase/report_watch.h"
#include "rc_world.h"
#include "sdb_poly.h"

namespace {

TEST(DffHandles, CopyAndAssignKeepRegistrationWhereItWas)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    DB_DFF_Copper* b = w.copper->Create();
    ODB_DFF_Copper reg(a);
    reg.Register();
    ASSERT_TRUE(reg.IsRegistered());

    struct Row {
        const char* what;
        bool registered;
        DB_DFF_Copper* record;
        long aNodes, bNodes;
    };
    ODB_DFF_Copper copy(reg);
    ODB_DFF_Copper plain;
    plain = reg;  // unregistered target stays unregistered
    Row before[] = {
        {"copy", copy.IsRegistered() != 0, copy.GetRecord(), 1, 0},
        {"assigned", plain.IsRegistered() != 0, plain.GetRecord(), 1, 0},
    };
    for (const Row& r : before) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(r.registered);
        EXPECT_EQ(r.record, a);
    }
    EXPECT_EQ(a->GetIntList().GetCount(), 1);

    // A registered handle moves its registration with it.
    ODB_DFF_Copper other(b);
    reg = other;
    EXPECT_TRUE(reg.IsRegistered());
    EXPECT_EQ(reg.GetRecord(), b);
    EXPECT_EQ(a->GetIntList().GetCount(), 0);
    EXPECT_EQ(b->GetIntList().GetCount(), 1);
    EXPECT_FALSE(other.IsRegistered());
    // Moving to nothing unregisters; the handle ends empty.
    EXPECT_EQ(reg.Rebind(nullptr), 0);
    EXPECT_FALSE(reg.IsRegistered());
    EXPECT_EQ(b->GetIntList().GetCount(), 0);
}

TEST(DffHandles, DestroyedHandleLeavesNoNode)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    {
        ODB_DFF_Copper h(a);
        h.Register();
        EXPECT_EQ(a->GetIntList().GetCount(), 1);
    }
    EXPECT_EQ(a->GetIntList().GetCount(), 0);
    EXPECT_EQ(ODB_DFF_Copper(a).GetType(), 1);
    EXPECT_EQ(ODB_DFF_Thermal().GetType(), 4);
}

// Counters of the copper control, as one row.
struct RcCounts {
    int32_t sel, selParent, high, glue, light, pending;
    bool operator==(const RcCounts& o) const
    {
        return sel == o.sel && selParent == o.selParent && high == o.high && glue == o.glue && light == o.light &&
               pending == o.pending;
    }
};
RcCounts RcCountsOf(const RcCtl<DB_DFF_Copper>* c)
{
    return {c->sel_count, c->sel_parent_count, c->high_count, c->glue_count, c->light_count, c->pending_count};
}
void PrintTo(const RcCounts& c, std::ostream* os)
{
    *os << c.sel << "," << c.selParent << "," << c.high << "," << c.glue << "," << c.light << "," << c.pending;
}

// The flag hook as a layer of -2 reaches it (whole = 0).
void RcFlagsOnPart(ODB_DFF_Copper& h, unsigned long flags, int on)
{
    auto* c = static_cast<RcCtl<DB_DFF_Copper>*>(h.GetRecord()->GetCtl());
    DFF_ProcessFlags(h.GetRecord(), c, c, flags, on, 0);
}

TEST(DffHandles, FlagTable)
{
    // Each row runs on a fresh record: the call, then the record's graphic
    // flags and the counters (prefix, whole, highlighted, glued, lighted,
    // pending: a selection change is pending only as the change its control
    // is told of, which this control counts elsewhere).
    struct Row {
        const char* what;
        void (*run)(ODB_DFF_Copper&);
        unsigned long flags;
        RcCounts counts;
    };
    const Row rows[] = {
        {"select layer -2", [](ODB_DFF_Copper& h) { RcFlagsOnPart(h, 0x10000, 1), RcFlagsOnPart(h, 0x10000, 1); }, 0x10000,
         {1, 0, 0, 0, 0, 0}},
        {"select twice", [](ODB_DFF_Copper& h) { h.SetSelected(1, 1), h.SetSelected(1, 1); }, 0x810000, {1, 1, 0, 0, 0, 0}},
        {"part select", [](ODB_DFF_Copper& h) { h.SetPartSelected(1); }, 0x820000, {1, 1, 0, 0, 0, 0}},
        {"select, deselect part",
         [](ODB_DFF_Copper& h) { h.SetSelected(1, 1), h.SetPartSelected(0); }, 0, {0, 0, 0, 0, 0, 0}},
        {"deselect clears every selection bit, ignores the rest",
         [](ODB_DFF_Copper& h) { h.SetPartSelected(1), RcFlagsOnPart(h, 0x410000, 1), h.SetSelected(0, 1); },
         0x400000, {0, 0, 0, 1, 0, 0}},
        {"highlight", [](ODB_DFF_Copper& h) { h.SetHighlighted(1, 1); }, 0x100000, {0, 0, 1, 0, 0, 0}},
        {"part highlight then highlight",
         [](ODB_DFF_Copper& h) { h.SetPartHighlighted(1), h.SetHighlighted(1, 1); }, 0x100000, {0, 0, 1, 0, 0, 0}},
        {"unhighlight part of a full highlight",
         [](ODB_DFF_Copper& h) { h.SetHighlighted(1, 1), h.SetPartHighlighted(0); }, 0x100000, {0, 0, 1, 0, 0, 0}},
        {"glue twice", [](ODB_DFF_Copper& h) { h.SetGlued(1, 1), h.SetGlued(1, 1); }, 0x400000, {0, 0, 0, 1, 0, 0}},
        {"light, unlight", [](ODB_DFF_Copper& h) { h.SetLighted(1, 1), h.SetLighted(0, 1); }, 0, {0, 0, 0, 0, 0, 0}},
        {"light", [](ODB_DFF_Copper& h) { h.SetLighted(1, 1); }, 0x8000, {0, 0, 0, 0, 1, 0}},
        {"erase, net colour", [](ODB_DFF_Copper& h) { h.SetErased(1, 1), h.SetViewNetColored(1, 1); }, 0x44000,
         {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RcWorld w;
        w.copper->Create();
        DB_DFF_Copper* rec = w.copper->Create();
        ODB_DFF_Copper h(rec);
        r.run(h);
        EXPECT_EQ(h.GetGraFlags(), r.flags);
        EXPECT_EQ(RcCountsOf(w.copper), r.counts);
        EXPECT_EQ(h.GetGraFlag(-2), r.flags);
        EXPECT_EQ(h.GetGraFlag(1), 0u);
        EXPECT_EQ(h.IsSelected(-2) != 0, (r.flags & 0x800000) != 0);
    }
}

TEST(DffHandles, SelectedRecordsLeadTheList)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    DB_DFF_Copper* b = w.copper->Create();
    DB_DFF_Copper* c = w.copper->Create();
    ODB_DFF_Copper hb(b), hc(c);
    hb.SetSelected(1, 1);
    hc.SetSelected(1, 1);
    EXPECT_EQ(RcWorld::List(w.copper), (std::vector<DB_DFF_Copper*>{c, b, a}));
    EXPECT_EQ(w.copper->GetSelLast(), b);
    EXPECT_EQ(w.copper->sel_count, 2);
    EXPECT_EQ(w.db->redraws, 2);
    // Selecting again moves nothing and counts nothing.
    hb.SetSelected(1, 1);
    EXPECT_EQ(RcWorld::List(w.copper), (std::vector<DB_DFF_Copper*>{c, b, a}));
    // Each change is told to the control, which keeps the pending reports.
    EXPECT_EQ(w.calls.notified, 3);
    EXPECT_EQ(w.copper->pending_count, 0);
    // Deselecting the prefix's last goes to the tail; its predecessor is last.
    SYS_Point p(1, 2);
    hb.SetPickPoint(&p, 1);
    EXPECT_EQ(b->GetIntList().GetCount(), 1);
    hb.SetSelected(0, 1);
    EXPECT_EQ(RcWorld::List(w.copper), (std::vector<DB_DFF_Copper*>{c, a, b}));
    EXPECT_EQ(w.copper->GetSelLast(), c);
    EXPECT_EQ(w.copper->sel_count, 1);
    EXPECT_EQ(w.calls.notified, 4);
    EXPECT_EQ(b->GetIntList().GetCount(), 0);  // pick point gone
}

// A request with a bit outside the graphic flags is refused before anything
// changes: the state word, the counters and the list stay.
TEST(DffHandles, ForeignBitRefusedBeforeAnyChange)
{
    struct Row {
        unsigned long flags;
        int on;
    };
    const Row rows[] = {{0x10000 | 0x1, 0}, {0x800000 | 0x1000000, 0}, {0x20000 | 0x2, 1},
                        {0x400000 | 0x10, 0}, {0x100000 | 0x80000000ul, 1}, {0x8000 | 0x100, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.flags);
        RcWorld w;
        DB_DFF_Copper* a = w.copper->Create();
        DB_DFF_Copper* b = w.copper->Create();
        ODB_DFF_Copper h(b);
        h.SetSelected(1, 1);
        h.SetGlued(1, 1);
        h.SetLighted(1, 1);
        RcCounts before = RcCountsOf(w.copper);
        uint32_t state = b->GetState();
        int notified = w.calls.notified;
        auto call = [&] { return DFF_ProcessFlags(b, w.copper, w.copper, r.flags, r.on, 1); };
        {
            ReportWatch watch;
            EXPECT_TRUE(ReportWatch::Throws(call));
            EXPECT_EQ(watch.Count("Invalid parameter"), 1);
        }
        // Without an assertion manager the refusal returns 0.
        EXPECT_EQ(call(), 0);
        EXPECT_EQ(RcCountsOf(w.copper), before);
        EXPECT_EQ(b->GetState(), state);
        EXPECT_EQ(RcWorld::List(w.copper), (std::vector<DB_DFF_Copper*>{b, a}));
        EXPECT_EQ(w.calls.notified, notified);
    }
}

TEST(DffHandles, PickPoints)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    ODB_DFF_Copper h(a);
    SYS_Point out(99, 99);
    EXPECT_EQ(h.GetPickPoint(&out), 0);
    // A null point is reported and nothing is stored or written.
    {
        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { h.SetPickPoint(nullptr, 1); }));
        EXPECT_TRUE(ReportWatch::Throws([&] { h.GetPickPoint(nullptr); }));
        EXPECT_EQ(watch.Count("Invalid parameter(s)"), 2);
    }
    h.SetPickPoint(nullptr, 1);
    EXPECT_EQ(h.GetPickPoint(nullptr), 0);
    EXPECT_EQ(a->GetIntList().GetCount(), 0);
    // Twice: one pick point holding the second point.
    SYS_Point p(3, 4), q(5, 6);
    h.SetPickPoint(&p, 1);
    h.SetPickPoint(&q, 1);
    EXPECT_EQ(a->GetIntList().GetCount(), 1);
    EXPECT_EQ(h.GetPickPoint(&out), 1);
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, 6);
    // A null point with a pick point present: still nothing written.
    EXPECT_EQ(h.GetPickPoint(nullptr), 0);
}

TEST(DffHandles, DataFields)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    ODB_DFF_Copper h(a);
    struct Row {
        DFF_DataField field;
        uint32_t start, value, expect;
    };
    const Row rows[] = {
        {{0xf0, 4, 24}, 0, 3, 0x30},
        {{0xf0, 4, 24}, 0x10f, 3, 0x13f},
        {{0xf0, 4, 24}, 0, 0x1f, 0xf0},               // kept to the field
        {{0x70000000, 28, 1}, 0, 0xf, 0x70000000},    // never bit 31
        {{0xf0000000, 28, 0}, 0, 0xf, 0x70000000},    // the mark is not part of a field
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expect);
        a->GetData()->SetWord(r.start);
        h.SetDataField(r.field, r.value);
        EXPECT_EQ(a->GetData()->GetWord(), r.expect);
        a->GetData()->SetWord(r.start);
        h.SetDataFieldMasked(r.field, r.value);
        EXPECT_EQ(a->GetData()->GetWord(), r.expect);
    }
    a->GetData()->SetWord(0xf0);
    EXPECT_EQ(h.GetSignedDataField({0xf0, 4, 24}), -1);
    EXPECT_EQ(h.GetDataField({0xf0, 4, 24}), 15u);
    a->GetData()->SetWord(0x70);
    EXPECT_EQ(h.GetSignedDataField({0xf0, 4, 24}), 7);

    a->GetData()->SetWord(0);
    h.SetDataFlag(0x80000001u, 1);
    EXPECT_EQ(a->GetData()->GetWord(), 1u);
    h.SetDataFlags(0xffffffffu);
    EXPECT_EQ(a->GetData()->GetWord(), 0x7fffffffu);
    EXPECT_EQ(h.GetDataFlags(), 0x7fffffffu);
    EXPECT_TRUE(h.TestDataFlag(0x4));
    h.SetDataFlag(0x4, 0);
    EXPECT_FALSE(h.TestDataFlag(0x4));
    // Setters record the data change once per checkpoint.
    EXPECT_EQ(w.calls.data, 1);
}

}  // namespace

namespace {

struct RcRedrawDB final : DBS_Database {
    RcRedrawDB() : DBS_Database(10, 4, 1) {}
    DBS_Database* GetDB() override { return this; }
    void Redraw(SYS_Box& b) override { boxes.push_back(b); }
    std::vector<SYS_Box> boxes;
};

TEST(DffHandles, RedrawAsksTheControlsDatabase)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    ODB_DFF_Copper h(a);
    RcRedrawDB* other = new RcRedrawDB;
    SDB::SetDefaultDB(other);
    SYS_Box box(1, 2, 3, 4);
    h.Redraw(&box, 1);
    h.Redraw(nullptr, 1);  // no extents: nothing
    ASSERT_EQ(other->boxes.size(), 1u);
    EXPECT_EQ(other->boxes[0].upperRight.y, 4);
    SDB::SetDefaultDB(w.db);
    delete other;
}

// Interface undo entries: the first names the record and its control, the
// next continues the chain; the destroyed handle empties them.
TEST(DffHandles, InterfaceEntries)
{
    RcWorld w;
    w.db->EnableDBUndo(1);
    w.db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    DB_DFF_Copper* a = w.copper->Create();
    DBU_Data* first = nullptr;
    DBU_Data* second = nullptr;
    {
        ODB_DFF_Copper h(a);
        h.Register();
        h.OnDeleteInterface();  // nothing recorded yet: nothing
        EXPECT_EQ(h.GetInterfaceEntry(), nullptr);
        h.OnRecordHeader();
        first = h.GetInterfaceEntry();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetObject(), a);
        EXPECT_EQ(first->GetCtl(), w.copper);
        EXPECT_EQ(first->GetFlags() & 0x600, 0x200u);
        EXPECT_EQ(first->GetValue(), h.GetUndoName());  // the name that lasts, not the table slot
        EXPECT_NE(first->GetValue(), 0u);
        h.OnDeleteInterface();
        second = h.GetInterfaceEntry();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        EXPECT_EQ(second->GetFlags() & 0x600, 0x600u);
        EXPECT_EQ(second->GetCtl(), w.copper);
        EXPECT_EQ(second->GetValue(), DBM_Ref(first));
    }
    EXPECT_EQ(first->GetFlags() & 0x80, 0x80u);
    EXPECT_EQ(second->GetFlags() & 0x80, 0x80u);
    // With recording off a handle keeps no entry.
    w.db->EnableDBUndo(0);
    ODB_DFF_Copper h2(a);
    h2.OnRecordHeader();
    EXPECT_EQ(h2.GetInterfaceEntry(), nullptr);
}

TEST(DffHandles, BindByGeometry)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    DB_Poly* g = DB_Poly::CreateTemp(0, 4);
    a->GetGeomParent().SetGeometry(g, 1, 0);
    DBD_GeomHdr* owned = a->GetGeomParent().GetGeom();
    ASSERT_NE(owned, nullptr);
    ODB_DFF_Copper h;
    EXPECT_EQ(h.SetByGeometry(*owned), 1);
    EXPECT_EQ(h.GetRecord(), a);
    ODB_DFF_Mask m;
    EXPECT_EQ(m.SetByGeometry(*owned), 0);
    EXPECT_FALSE(m.IsValid());
    DB_Poly* loose = DB_Poly::CreateTemp(0, 4);
    EXPECT_EQ(h.SetByGeometry(*loose), 0);
    EXPECT_EQ(h.GetRecord(), a);
    loose->Delete();
}

}  // namespace

// The libraries compile the handle code with argument checks only: an
// unbound handle's unregistering and the group question report nothing here
// (the program's full-check copy reports both).
TEST(DffHandles, ArgumentCheckBuildMakesNoStateChecks)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    ReportWatch watch;
    ODB_DFF_Copper unbound;
    unbound.Unregister();
    EXPECT_EQ(unbound.ODB_DFF_Copper::Base::GetGroupHandle(), nullptr);
    {
        ODB_DFF_Copper h(a);
        h.Register();
        EXPECT_EQ(h.ODB_DFF_Copper::Base::GetGroupHandle(), nullptr);
        h.Unbind();
    }
    EXPECT_TRUE(watch.messages.empty());
    EXPECT_EQ(a->GetIntList().GetCount(), 0);
}
