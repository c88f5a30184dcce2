// Record pages of the nine types through their typed controls: page
// capacities and sizes, free slots given out again, temporary records,
// stepping handles, the lighted walk, the interface-list operations of the
// handles and the words of new records and data blocks.
#include <gtest/gtest.h>

#include <vector>

#include "rc_undo_world.h"

namespace {

struct PlType {
    const char* name;
    long type;
    long perPage;   // header slots a page
    long usedOne;   // used size with one record
};

// What a typed control's stores say, through the controller table.
DBM_FixHdrBase* PlStore(RcUndoWorld& w, long type)
{
    return dynamic_cast<DBM_FixHdrBase*>(w.db->GetCtl(type));
}

TEST(DffPageList, PagesOfEveryType)
{
    // 16-byte page head; data blocks of 4 bytes (16,380 a page), 16 bytes
    // (4,095) for templates and thermals, 8 bytes (8,190) for starved ones.
    const PlType rows[] = {
        {"copper", 1, 2047, 16 + 32 + 65536 - 4 * 16379},
        {"mask", 2, 2047, 68},
        {"thermal template", 3, 1489, 16 + 44 + 65536 - 16 * 4094},
        {"thermal", 4, 1260, 16 + 52 + 65536 - 16 * 4094},
        {"acid trap", 5, 2047, 68},
        {"sliver", 6, 2047, 68},
        {"solder bridge", 7, 2047, 68},
        {"starved thermal", 8, 1489, 16 + 44 + 65536 - 8 * 8189},
        {"pin hole", 9, 2047, 68},
    };
    for (const PlType& t : rows) {
        SCOPED_TRACE(t.name);
        RcUndoWorld w;
        w.db->EnableDBUndo(0);
        DBC_Ctl* c = w.db->GetCtl(t.type);
        DBM_FixHdrBase* store = PlStore(w, t.type);
        ASSERT_TRUE(c && store);
        EXPECT_EQ(c->GetAllocatedSize(), 0);
        std::vector<void*> made;
        made.push_back(c->OnCreateObject());
        EXPECT_EQ(c->GetAllocatedSize(), 131072);
        EXPECT_EQ(c->GetUsedSize(), t.usedOne);
        while (static_cast<long>(made.size()) < t.perPage)
            made.push_back(c->OnCreateObject());
        EXPECT_EQ(store->GetHeaderPageCount(), 1);
        EXPECT_EQ(c->GetObjectCount(), t.perPage);
        made.push_back(c->OnCreateObject());
        EXPECT_EQ(store->GetHeaderPageCount(), 2);
        // A freed slot is the next one given out.
        void* gone = made[made.size() / 2];
        c->DeleteObject(gone);
        EXPECT_EQ(c->OnCreateObject(), gone);
        EXPECT_EQ(store->GetHeaderPageCount(), 2);
        // Temporary records take slots but are neither counted nor walked.
        const long count = c->GetObjectCount();
        void* temp = c->OnCreateTempObject();
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(c->GetObjectCount(), count);
        EXPECT_EQ(c->OnGetLastHeader(), gone);
        long walked = 0;
        for (auto* r = static_cast<DB_DFF_Record*>(c->OnGetFirstHeader()); r; r = DBM_Addr<DB_DFF_Record>(r->GetNextRef())) {
            EXPECT_NE(r, temp);
            ++walked;
        }
        EXPECT_EQ(walked, count);
        c->DeleteObject(temp);
        EXPECT_EQ(c->GetObjectCount(), count);
    }
}

// Handles step through the live records of their type and end unbound; a
// registered handle travels with the records it is bound to.
template <class H>
void PlStepping(RcUndoWorld& w, long type)
{
    DBC_Ctl* c = w.db->GetCtl(type);
    H h;
    EXPECT_EQ(h.GetNext(), 0);  // no record yet
    EXPECT_FALSE(h.IsValid());
    std::vector<void*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(c->OnCreateObject());
    c->OnCreateTempObject();
    EXPECT_EQ(h.GetFirst(), 1);
    h.Register();
    std::vector<void*> seen;
    do {
        seen.push_back(h.GetRecord());
        EXPECT_TRUE(h.IsRegistered());
        EXPECT_EQ(h.GetRecord()->GetIntList().GetHead(), &h);
    } while (h.GetNext());
    EXPECT_EQ(seen, made);
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(h.IsRegistered());
    for (void* r : made)
        EXPECT_TRUE(static_cast<DB_DFF_Record*>(r)->GetIntList().IsEmpty());
    // From unbound the walk starts again.
    EXPECT_EQ(h.GetNext(), 1);
    EXPECT_EQ(h.GetRecord(), made[0]);
}

TEST(DffPageList, HandlesStepThroughTheirType)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    PlStepping<ODB_DFF_Copper>(w, 1);
    PlStepping<ODB_DFF_Mask>(w, 2);
    PlStepping<ODB_DFF_ThermalTemplate>(w, 3);
    PlStepping<ODB_DFF_Thermal>(w, 4);
    PlStepping<ODB_DFF_AcidTrap>(w, 5);
    PlStepping<ODB_DFF_Sliver>(w, 6);
    PlStepping<ODB_DFF_SolderBridge>(w, 7);
    PlStepping<ODB_DFF_StarvedThermal>(w, 8);
    PlStepping<ODB_DFF_PinHole>(w, 9);
}

TEST(DffPageList, NextLightedRecord)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    std::vector<DB_DFF_Sliver*> r;
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<DB_DFF_Sliver*>(w.sliver->OnCreateObject()));
    // A light bit the count does not know of is not walked to.
    r[1]->SetState(r[1]->GetState() | DBR_GRA_LIGHTED);
    EXPECT_EQ(w.sliver->GetNextLighted(nullptr), nullptr);
    r[1]->SetState(r[1]->GetState() & ~static_cast<uint32_t>(DBR_GRA_LIGHTED));
    ODB_DFF_Sliver(r[1]).SetLighted(1, 6);
    ODB_DFF_Sliver(r[3]).SetLighted(1, 6);
    EXPECT_EQ(w.sliver->light_count, 2);
    EXPECT_EQ(w.sliver->GetNextLighted(nullptr), r[1]);
    EXPECT_EQ(w.sliver->GetNextLighted(r[1]), r[3]);
    EXPECT_EQ(w.sliver->GetNextLighted(r[3]), nullptr);
}

// A node that answers one key with its own address and takes values for it.
struct PlNode final : DBR_IntNode {
    explicit PlNode(int key, int* deaths = nullptr) : key(key), deaths(deaths) {}
    ~PlNode() override
    {
        if (deaths)
            ++*deaths;
    }
    void* OnGetUserData(int k) override { return k == key ? this : nullptr; }
    int OnSetUserData(int k, void* v) override
    {
        if (k != key)
            return 0;
        value = v;
        return 1;
    }
    int key;
    int* deaths;
    void* value = nullptr;
};

TEST(DffPageList, InterfaceListOperationsOfHandles)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* a = static_cast<DB_DFF_AcidTrap*>(w.acid->OnCreateObject());
    auto* b = static_cast<DB_DFF_AcidTrap*>(w.acid->OnCreateObject());
    ODB_DFF_AcidTrap ha(a), hb(b);
    // Nothing to ask or remove on a record without nodes.
    EXPECT_EQ(ha.GetUserData(7), nullptr);
    ha.RemoveNode(7);
    EXPECT_TRUE(a->GetIntList().IsEmpty());

    int deaths = 0;
    auto* n7 = new PlNode(7, &deaths);
    auto* n8 = new PlNode(8, &deaths);
    ha.EnterNode(n7);
    ha.EnterNode(n8);
    EXPECT_EQ(a->GetIntList().GetCount(), 2);
    EXPECT_EQ(ha.GetUserData(8), n8);
    EXPECT_EQ(ha.GetUserData(9), nullptr);
    int v = 0;
    ha.SetUserData(8, &v);
    EXPECT_EQ(n8->value, &v);
    EXPECT_EQ(n7->value, nullptr);
    ha.RemoveNode(7);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a->GetIntList().GetHead(), n8);

    // A handle that is the only node of its record's list moves: that list
    // is left empty, the other gains it at its tail.
    ODB_DFF_AcidTrap moving(b);
    moving.Register();
    EXPECT_EQ(b->GetIntList().GetHead(), &moving);
    ha.EnterNode(&moving);
    EXPECT_TRUE(b->GetIntList().IsEmpty());
    EXPECT_EQ(a->GetIntList().GetCount(), 2);
    EXPECT_EQ(a->GetIntList().GetHead()->GetPrevNode(), &moving);
    // Enter self and leave the ring; unbinding leaves it too.
    hb.Register();
    EXPECT_EQ(b->GetIntList().GetHead(), &hb);
    hb.Unregister();
    EXPECT_TRUE(b->GetIntList().IsEmpty());
    hb.Register();
    hb.Unbind();
    EXPECT_FALSE(hb.IsValid());
    EXPECT_TRUE(b->GetIntList().IsEmpty());
    EXPECT_EQ(ha.GetControl(), w.acid);
    ha.RemoveNode(8);
    EXPECT_EQ(deaths, 2);
    a->GetIntList().Unregister(&moving);
}

TEST(DffPageList, WordsOfNewTemporaryThermalRecords)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* t = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateTempObject());
    auto* th = static_cast<DB_DFF_Thermal*>(w.thermal->OnCreateTempObject());
    auto* s = static_cast<DB_DFF_StarvedThermal*>(w.starved->OnCreateTempObject());
    ASSERT_TRUE(t && th && s);
    for (auto* r : {static_cast<DB_DFF_Record*>(t), static_cast<DB_DFF_Record*>(th), static_cast<DB_DFF_Record*>(s)})
        EXPECT_EQ(r->GetState(), DFF_REC_TEMPORARY);
    // The words behind the geometry owner and its spare word.
    const std::vector<uint32_t> tw = RcBytes(t, 44), thw = RcBytes(th, 52), sw = RcBytes(s, 44);
    EXPECT_EQ(std::vector<uint32_t>(tw.begin() + 8, tw.end()), (std::vector<uint32_t>{0, 0, 0}));
    const uint32_t self = DBM_Ref(th);
    EXPECT_EQ(std::vector<uint32_t>(thw.begin() + 8, thw.end()), (std::vector<uint32_t>{0, 0, self, self, 0}));
    const uint32_t sself = DBM_Ref(s);
    EXPECT_EQ(std::vector<uint32_t>(sw.begin() + 8, sw.end()), (std::vector<uint32_t>{sself, sself, 0}));
    EXPECT_EQ(RcBytes(t->GetData(), 16), (std::vector<uint32_t>{0, 0xffffffffu, 0, 0}));
    EXPECT_EQ(RcBytes(th->GetData(), 16), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(RcBytes(s->GetData(), 8), (std::vector<uint32_t>{0, 0}));
    // A template page holds 1,489 records: the 1,490th temporary one opens a
    // second page.
    for (int i = 1; i < 1489; ++i)
        w.tmpl->OnCreateTempObject();
    EXPECT_EQ(w.tmpl->GetHeaderPageCount(), 1);
    w.tmpl->OnCreateTempObject();
    EXPECT_EQ(w.tmpl->GetHeaderPageCount(), 2);
    EXPECT_EQ(w.tmpl->GetObjectCount(), 0);
}

}  // namespace
