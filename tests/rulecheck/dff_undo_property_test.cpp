// Random use of the nine record types under user and temporary checkpoints:
// undo to the first checkpoint gives every record back at its address with
// its words and data, redo the last state; after every step the counters
// (selection, highlight, glue, light, pending reports) follow the records;
// after garbage collection the stores, rings and prefix are sound.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <type_traits>
#include <vector>

#include "rc_undo_world.h"

namespace {

// Live records of a control, in list order.
template <class C>
auto UpRecords(const C* c)
{
    using R = std::remove_pointer_t<decltype(c->GetFirstRecord())>;
    std::vector<R*> v;
    for (R* r = c->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef()))
        v.push_back(r);
    return v;
}

// Every record by address: its words with the list links, the undo marks
// and the bits a replay keeps as they are (selection, highlight, glue,
// light, pending report, reported selection) left out, then its data
// block's words.
using UpImage = std::map<SYS_Ref, std::vector<uint32_t>>;

template <class C>
void UpAdd(UpImage& image, const C* c)
{
    using R = std::remove_pointer_t<decltype(c->GetFirstRecord())>;
    for (R* r : UpRecords(c)) {
        std::vector<uint32_t> v = RcBytes(r, sizeof(R));
        v[0] &= ~(DFF_REC_UNDO_BITS | 0x1ff38000u);
        v[1] = v[2] = 0;
        for (uint32_t x : RcBytes(r->GetData(), sizeof(typename R::Data)))
            v.push_back(x);
        image[DBM_Ref(r)] = v;
    }
}

UpImage UpSnapshot(RcUndoWorld& w)
{
    UpImage image;
    UpAdd(image, w.copper);
    UpAdd(image, w.tmpl);
    UpAdd(image, w.thermal);
    UpAdd(image, w.starved);
    UpAdd(image, w.mask);
    UpAdd(image, w.acid);
    UpAdd(image, w.sliver);
    UpAdd(image, w.bridge);
    UpAdd(image, w.pinhole);
    return image;
}

struct UpSink : DBT_Reports {
    void Report(DBT_Problem& p) override { ids.push_back(p.GetId()); }
    std::vector<int> ids;
};

// Counters against the records' bits, the selected prefix at the list's
// front, the rings against their counts and owners, and the stores.
template <class C>
void UpCheckCounters(const C* c)
{
    int sel = 0, whole = 0, high = 0, glue = 0, light = 0, pending = 0;
    int prefix = 1;
    auto list = UpRecords(c);
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t s = list[i]->GetState();
        const bool inSet = s & (DBR_GRA_SELECT | DBR_GRA_PART_SELECTED);
        if (inSet) {
            ++sel;
            EXPECT_TRUE(prefix) << "selected record behind the prefix";
            if (static_cast<int>(i) + 1 == c->sel_count) {
                EXPECT_EQ(c->GetSelLast(), list[i]);
            }
        } else {
            prefix = 0;
        }
        whole += (s & DBR_GRA_SELECTED) != 0;
        high += (s & (DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED)) != 0;
        glue += (s & DBR_GRA_GLUED) != 0;
        light += (s & DBR_GRA_LIGHTED) != 0;
        pending += (s & DFF_REC_NOTIFY_KIND) != 0;
    }
    EXPECT_EQ(c->sel_count, sel);
    EXPECT_EQ(c->sel_parent_count, whole);
    EXPECT_EQ(c->high_count, high);
    EXPECT_EQ(c->glue_count, glue);
    EXPECT_EQ(c->light_count, light);
    EXPECT_EQ(c->pending_count, pending);
}

template <class P, class M>
void UpCheckRing(P* parent, M* first, int32_t count)
{
    int32_t n = 0;
    for (M* m = first; m && n <= count; m = m->GetRingNext() == first ? nullptr : m->GetRingNext()) {
        ++n;
        EXPECT_EQ(m->GetRingNext()->GetRingPrev(), m);
        if constexpr (std::is_same_v<M, DB_DFF_Thermal>)
            EXPECT_EQ(m->GetTemplate(), parent);
        else
            EXPECT_EQ(m->GetThermal(), parent);
    }
    EXPECT_EQ(n, count);
}

// With `stores`, the integrity test too: only while the undo log holds no
// data block (it keeps those of deleted records and replaced data).
// After garbage collection: the records fill the first pages, the free
// lists hold exactly the last page's tail, no page is empty.
template <class C>
void UpCheckCompact(C* c)
{
    using R = std::remove_pointer_t<decltype(c->GetFirstRecord())>;
    const long n = c->GetRecordCount();
    const long per = DFF_SlotsPerPage(sizeof(R));
    const long perData = DFF_SlotsPerPage(sizeof(typename R::Data));
    EXPECT_EQ(c->GetHeaderPageCount(), (n + per - 1) / per);
    EXPECT_EQ(c->CountFreeHeaders(), c->GetHeaderPageCount() * per - n);
    EXPECT_EQ(c->GetDataList().GetPageCount(), (n + perData - 1) / perData);
    EXPECT_EQ(c->GetDataList().CountFreeBlocks(), c->GetDataList().GetPageCount() * perData - n);
}

std::vector<DBC_Ctl*> UpControls(RcUndoWorld& w)
{
    return {w.copper, w.tmpl, w.thermal, w.starved, w.mask, w.acid, w.sliver, w.bridge, w.pinhole};
}

void UpCheckAll(RcUndoWorld& w, int stores)
{
    UpCheckCounters(w.copper);
    UpCheckCounters(w.tmpl);
    UpCheckCounters(w.thermal);
    UpCheckCounters(w.starved);
    UpCheckCounters(w.mask);
    UpCheckCounters(w.acid);
    UpCheckCounters(w.sliver);
    UpCheckCounters(w.bridge);
    UpCheckCounters(w.pinhole);
    for (DB_DFF_ThermalTemplate* t : UpRecords(w.tmpl))
        UpCheckRing(t, t->GetFirstThermal(), t->GetThermalCount());
    for (DB_DFF_Thermal* t : UpRecords(w.thermal)) {
        UpCheckRing(t, t->GetFirstStarved(), t->GetStarvedCount());
        if (DB_DFF_ThermalTemplate* owner = t->GetTemplate()) {
            EXPECT_NE(owner->GetThermalCount(), 0);
        }
    }
    if (!stores)
        return;
    UpSink sink;
    DBT_IntegrityTest test(&sink);
    test.GetPageMap().Init();
    for (DBC_Ctl* c : UpControls(w))
        c->TestIntegrity(test);
    EXPECT_TRUE(sink.ids.empty());
}

template <class T>
T* UpPick(std::mt19937& rng, const std::vector<T*>& v)
{
    return v.empty() ? nullptr : v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
}

// One random change of a record of one of the five plain types that have
// no relations (copper has its own cases below).
template <class H, class C>
void UpPlainStep(C* c, std::mt19937& rng)
{
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto list = UpRecords(c);
    auto* r = UpPick(rng, list);
    switch (roll(6)) {
    case 0: H().Create(); break;
    case 1: if (r) H(r).Delete(); break;
    case 2: if (r) H(r).SetDataFlag(1u << roll(31), roll(2)); break;
    case 3: if (r) H(r).SetSelected(roll(2), H().GetType()); break;
    case 4: if (r) H(r).SetGlued(roll(2), H().GetType()); break;
    default: if (r) H(r).SetLighted(roll(2), H().GetType()); break;
    }
}

// One random change.
void UpStep(RcUndoWorld& w, std::mt19937& rng)
{
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coppers = UpRecords(w.copper);
    auto tmpls = UpRecords(w.tmpl);
    auto thermals = UpRecords(w.thermal);
    auto starved = UpRecords(w.starved);
    switch (roll(11)) {
    case 0: {
        switch (roll(4)) {
        case 0: ODB_DFF_Copper().Create(); break;
        case 1: ODB_DFF_ThermalTemplate().Create(); break;
        case 2: ODB_DFF_Thermal().Create(); break;
        default: ODB_DFF_StarvedThermal().Create(); break;
        }
        break;
    }
    case 1: {
        switch (roll(4)) {
        case 0: if (auto* r = UpPick(rng, coppers)) ODB_DFF_Copper(r).Delete(); break;
        case 1: if (auto* r = UpPick(rng, tmpls)) ODB_DFF_ThermalTemplate(r).Delete(); break;
        case 2: if (auto* r = UpPick(rng, thermals)) r->Delete(); break;
        default: if (auto* r = UpPick(rng, starved)) ODB_DFF_StarvedThermal(r).Delete(); break;
        }
        break;
    }
    case 2: {
        switch (roll(4)) {
        case 0: if (auto* r = UpPick(rng, coppers)) ODB_DFF_Copper(r).SetDataFlag(1u << roll(31), roll(2)); break;
        case 1:
            if (auto* r = UpPick(rng, tmpls)) {
                ODB_DFF_ThermalTemplate h(r);
                roll(2) ? h.SetId(roll(1000)) : h.SetCenter(SYS_Point(roll(100), -roll(100)));
            }
            break;
        case 2:
            if (auto* r = UpPick(rng, thermals)) {
                SYS_Location l;
                l.origin = SYS_Point(roll(50), roll(50));
                l.orientation = roll(3600);
                ODB_DFF_Thermal(r).SetLocation(l);
            }
            break;
        default: if (auto* r = UpPick(rng, starved)) ODB_DFF_StarvedThermal(r).SetTieCount(roll(5)); break;
        }
        break;
    }
    case 3: {
        // Into one of the first two parents, so that rings grow long.
        auto* t = tmpls.empty() ? nullptr : tmpls[roll(tmpls.size() < 2 ? 1 : 2)];
        auto* m = UpPick(rng, thermals);
        if (t && m)
            ODB_DFF_ThermalTemplate(t).IncludeDFF_Thermal(ODB_DFF_Thermal(m));
        auto* th = thermals.empty() ? nullptr : thermals[roll(thermals.size() < 2 ? 1 : 2)];
        auto* s = UpPick(rng, starved);
        if (th && s && roll(2))
            ODB_DFF_Thermal(th).IncludeDFF_StarvedThermal(ODB_DFF_StarvedThermal(s));
        break;
    }
    case 4: {
        if (auto* m = UpPick(rng, thermals))
            if (DB_DFF_ThermalTemplate* t = m->GetTemplate())
                ODB_DFF_ThermalTemplate(t).ExcludeDFF_Thermal(ODB_DFF_Thermal(m));
        if (auto* s = UpPick(rng, starved))
            if (DB_DFF_Thermal* t = s->GetThermal())
                ODB_DFF_Thermal(t).ExcludeDFF_StarvedThermal(ODB_DFF_StarvedThermal(s));
        break;
    }
    case 5: {
        if (auto* r = UpPick(rng, coppers)) {
            ODB_DFF_Copper h(r);
            switch (roll(4)) {
            case 0: h.SetSelected(1, 1); break;
            case 1: h.SetSelected(0, 1); break;
            case 2: h.SetPartSelected(1); break;
            default: h.SetHighlighted(roll(2), 1); break;
            }
        }
        if (auto* r = UpPick(rng, thermals))
            ODB_DFF_Thermal(r).SetSelected(roll(2), 4);
        break;
    }
    case 6: {
        if (auto* r = UpPick(rng, coppers))
            ODB_DFF_Copper(r).SetGlued(roll(2), 1);
        if (auto* r = UpPick(rng, tmpls))
            ODB_DFF_ThermalTemplate(r).SetLighted(roll(2), 3);
        break;
    }
    case 7: w.Checkpoint(); break;
    case 8: w.db->RecordTempCheckpoint(); break;
    case 9: {
        switch (roll(5)) {
        case 0: UpPlainStep<ODB_DFF_Mask>(w.mask, rng); break;
        case 1: UpPlainStep<ODB_DFF_AcidTrap>(w.acid, rng); break;
        case 2: UpPlainStep<ODB_DFF_Sliver>(w.sliver, rng); break;
        case 3: UpPlainStep<ODB_DFF_SolderBridge>(w.bridge, rng); break;
        default: UpPlainStep<ODB_DFF_PinHole>(w.pinhole, rng); break;
        }
        break;
    }
    default: {
        // The pending reports of one type are sent.
        std::vector<DBC_Ctl*> ctls = UpControls(w);
        ctls[roll(static_cast<int>(ctls.size()))]->Notify();
        break;
    }
    }
}

TEST(DffUndoProperty, UndoToTheFirstCheckpointAndRedoToTheLast)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        RcUndoWorld w;
        w.db->EnableTempCheckpoint();
        // A first population, then the checkpoint undo goes back to.
        for (int i = 0; i < 40; ++i)
            UpStep(w, rng);
        const long firstNo = w.Checkpoint();
        const UpImage first = UpSnapshot(w);
        for (int i = 0; i < 300; ++i) {
            UpStep(w, rng);
            if (i % 23 == 22)
                w.Checkpoint();
        }
        const long lastNo = w.Checkpoint();
        UpCheckAll(w, 0);
        const UpImage last = UpSnapshot(w);
        // One checkpoint at a time, the counters checked after each.
        DBM_UndoPageList& log = w.db->GetUndoList();
        while (log.GetCheckpointNumber() != firstNo && log.IsUndoAvailable()) {
            DBU_Data* before = log.GetPosition();
            w.db->Undo(0);
            UpCheckAll(w, 0);
            if (log.GetPosition() == before)
                break;
        }
        EXPECT_EQ(log.GetCheckpointNumber(), firstNo);
        EXPECT_EQ(UpSnapshot(w), first);
        while (log.GetCheckpointNumber() != lastNo && log.IsRedoAvailable()) {
            DBU_Data* before = log.GetPosition();
            w.db->Redo(0);
            UpCheckAll(w, 0);
            if (log.GetPosition() == before)
                break;
        }
        EXPECT_EQ(log.GetCheckpointNumber(), lastNo);
        EXPECT_EQ(UpSnapshot(w), last);
        // Garbage collection keeps lists, rings, data and handles.
        ODB_DFF_Thermal held;
        held.GetLast();
        held.Register();
        DB_DFF_Thermal* heldBefore = held.GetRecord();
        const std::vector<uint32_t> heldData = heldBefore ? RcBytes(heldBefore->GetData(), 16) : std::vector<uint32_t>{};
        // The log gives its blocks back when undo is switched off.
        w.db->EnableDBUndo(0);
        UpCheckAll(w, 1);
        const std::vector<DBC_Ctl*> ctls = UpControls(w);
        for (DBC_Ctl* c : ctls)
            c->CollectGarbagePass1();
        for (DBC_Ctl* c : ctls)
            c->CollectGarbagePass2();
        for (DBC_Ctl* c : ctls)
            c->CollectGarbagePass3();
        UpCheckAll(w, 1);
        UpCheckCompact(w.copper);
        UpCheckCompact(w.tmpl);
        UpCheckCompact(w.thermal);
        UpCheckCompact(w.starved);
        UpCheckCompact(w.mask);
        UpCheckCompact(w.acid);
        UpCheckCompact(w.sliver);
        UpCheckCompact(w.bridge);
        UpCheckCompact(w.pinhole);
        if (heldBefore) {
            ASSERT_TRUE(held.IsValid());
            EXPECT_EQ(RcBytes(held.GetRecord()->GetData(), 16), heldData);
            EXPECT_EQ(held.GetRecord(), w.thermal->GetLastRecord());
        }
    }
}

}  // namespace
