// The check section on a rule database: controls of the nine types, lists
// written as records or into composite layers, layer operations written
// back, deletion by layer and type, the negative flag of layers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geobase/arena_hog.h"
#include "rc_section_world.h"
#include "sdb_memory.h"
#include "ssm.h"
#include "sas_area.h"
#include "sas_dump.h"
#include "sas_polylist.h"
#include "sdb_group.h"
#include "sdb_polyiter.h"

namespace {

using ScWorld = RcSectionWorld;

// A temporary square list, linked in order; `cw` marks voids.
DBD_GeomHdr* ScSquare(long x0, long y0, long x1, long y1, int cw = 0)
{
    SYS_Box b(x0, y0, x1, y1);
    DBD_GeomHdr* p = BoxToPoly(b);
    if (cw) {
        static_cast<DB_Poly*>(p)->InvertCW();
        p->SetClockwiseFlag(1);
    }
    return p;
}
DBD_GeomHdr* ScList(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

// Area of a record's geometry: outlines minus voids.
double ScArea(DB_DFF_Record* r)
{
    ODB_GeomGroupIter it;
    r->GetGeomParent().GetGeomGroupIter(it);
    double a = 0;
    auto one = [&](DBD_GeomHdr* g) {
        double s = 0;
        const long n = g->GetPointCount();
        for (long i = 0; i + 1 < n; ++i) {
            const DBD_GeomPoint* p = g->GetPoint(i);
            const DBD_GeomPoint* q = g->GetPoint(i + 1);
            s += static_cast<double>(p->x) * q->y - static_cast<double>(q->x) * p->y;
        }
        a += s / 2;
    };
    if (!it.IsValid())
        return 0;
    DBD_GeomHdr* head = it.GetParent();
    if (DB_GeomGroup::Of(head)) {
        for (int more = it.GetGlobalFirstGroup(); more; more = it.GetGlobalNextGroup())
            if (SYS_GeomNode* n = it.GetCurentGeom())
                one(DBD_GeomHdr::FromNode(n));
    } else {
        one(head);
    }
    return a;
}

template <class R>
std::vector<R*> ScRecords(ScWorld& w, long type)
{
    std::vector<R*> v;
    for (auto* r = static_cast<R*>(w.Ctl(type)->OnGetFirstHeader()); r; r = DBM_Addr<R>(r->GetNextRef()))
        v.push_back(r);
    return v;
}

TEST(DffSection, ControlsOfTheNineTypes)
{
    ScWorld w;
    for (long t = 1; t <= 9; ++t) {
        ASSERT_NE(w.Ctl(t), nullptr) << t;
        EXPECT_EQ(w.Ctl(t)->GetType(), t);
        EXPECT_EQ(w.Ctl(t)->GetDB(), w.db);
        EXPECT_EQ(static_cast<long>(w.Ctl(t)->GetScanType()), t == 3 ? 0 : 1);
        EXPECT_EQ(static_cast<long>(w.Ctl(t)->GetDRCType()), 0);
        EXPECT_EQ(static_cast<long>(w.Ctl(t)->GetIOType()), 0);
    }
    EXPECT_EQ(w.db->GetMaskExpansion(), 0);
    EXPECT_EQ(w.db->CreateCompositeLayer(4), -5);
    EXPECT_EQ(w.db->GetCompositeLayer(-4), -5);
    EXPECT_TRUE(DFF_Section::IsCompositeLayer(-1));
    EXPECT_FALSE(DFF_Section::IsCompositeLayer(0));
    // the check frame was built in the database: it has its result head
    EXPECT_NE(w.db->resultHead, nullptr);
}

// The records of a type selected as a whole, newest selection first; a
// record only in the selected prefix is passed over, and a registered handle
// stays registered with every record it reaches.
// Without memory for a control its type stays without one; the others are
// still made.
TEST(DffSection, ControlsMadeWhereMemoryAllowsTheOthersMissing)
{
    using CopperCtl = DBC_ObjCtl<ODB_DFF_Copper, DB_DFF_Copper, DB_DFF_CopperData>;
    using MaskCtl = DBC_ObjCtl<ODB_DFF_Mask, DB_DFF_Mask, DB_DFF_MaskData>;
    ASSERT_EQ(SSM::GetManager(), nullptr);
    auto* db = new RcSectionDB;
    void* a = DBM_ArenaHeap::Alloc(sizeof(CopperCtl));
    void* b = DBM_ArenaHeap::Alloc(sizeof(MaskCtl));
    ASSERT_TRUE(a && b);
    {
        ArenaHog hog;
        // the object heap's chunk and its free blocks of every small size
        // used up
        std::vector<std::pair<void*, size_t>> rest;
        for (size_t size = 16; size <= 16384; size += 16)
            while (void* p = DBM_ArenaHeap::Alloc(size))
                rest.push_back({p, size});
        // room for exactly the first two controls
        DBM_ArenaHeap::Free(a, sizeof(CopperCtl));
        DBM_ArenaHeap::Free(b, sizeof(MaskCtl));
        EXPECT_NO_THROW(DFF_Section::ConstructControllers());
        for (const auto& [p, size] : rest)
            DBM_ArenaHeap::Free(p, size);
    }
    EXPECT_NE(db->GetCtl(DFF_TYPE_COPPER), nullptr);
    EXPECT_NE(db->GetCtl(DFF_TYPE_MASK), nullptr);
    for (long t = DFF_TYPE_THERMALTEMPLATE; t <= DFF_TYPE_PINHOLE; ++t)
        EXPECT_EQ(db->GetCtl(t), nullptr) << t;
    db->DestructControllers();
    delete db;
    SDB::SetDefaultDB(nullptr);
}

TEST(DffSection, NextSelectedWalksTheWholeSelectionsNewestFirst)
{
    ScWorld w;
    std::vector<DB_DFF_Copper*> r;
    for (int i = 0; i < 5; ++i) {
        ODB_DFF_Copper h;
        ASSERT_TRUE(h.Create());
        r.push_back(h.GetRecord());
    }
    ODB_DFF_Copper h;
    EXPECT_EQ(w.db->GetNextSelected(&h), 0);  // nothing selected
    EXPECT_EQ(h.GetRecord(), nullptr);
    ODB_DFF_Copper(r[1]).SetSelected(1, 1);
    auto* ctl = static_cast<DBC_FixHdrCtl<DB_DFF_Copper>*>(w.Ctl(DFF_TYPE_COPPER));
    DFF_ProcessFlags(r[2], ctl, ctl, 0x10000, 1, 0);  // in the prefix, not whole
    ODB_DFF_Copper(r[3]).SetSelected(1, 1);
    ODB_DFF_Copper(r[0]).SetSelected(1, 1);
    ASSERT_EQ(ctl->sel_count, 4);
    ASSERT_EQ(ctl->sel_parent_count, 3);

    // from an empty handle: the three whole selections, newest first
    std::vector<DB_DFF_Copper*> seen;
    while (w.db->GetNextSelected(&h))
        seen.push_back(h.GetRecord());
    EXPECT_EQ(seen, (std::vector<DB_DFF_Copper*>{r[0], r[3], r[1]}));
    EXPECT_EQ(h.GetRecord(), nullptr);
    // a registered handle moves with its registration
    seen.clear();
    ODB_DFF_Copper reg(r[0]);
    reg.Register();
    while (reg.GetRecord()) {
        seen.push_back(reg.GetRecord());
        EXPECT_TRUE(reg.IsRegistered());
        DBR_IntNode* head = reg.GetRecord()->GetIntList().GetHead();
        int found = 0;
        for (DBR_IntNode* n = head; n; n = n->GetNextNode() == head ? nullptr : n->GetNextNode())
            found |= n == &reg;
        EXPECT_TRUE(found);
        if (!w.db->GetNextSelected(&reg))
            break;
    }
    EXPECT_EQ(seen, (std::vector<DB_DFF_Copper*>{r[0], r[3], r[1]}));
    // bound to the prefix's last record: nothing further
    ODB_DFF_Copper last(static_cast<DB_DFF_Copper*>(ctl->GetSelLast()));
    EXPECT_EQ(last.GetRecord(), r[1]);  // the oldest selection
    EXPECT_EQ(w.db->GetNextSelected(&last), 0);
    EXPECT_EQ(last.GetRecord(), nullptr);
    // another type with nothing selected
    ODB_DFF_PinHole p;
    EXPECT_EQ(w.db->GetNextSelected(&p), 0);
    EXPECT_EQ(w.db->GetDatabase(), w.db);
}

TEST(DffSection, SnapToGridTable)
{
    struct Row {
        long origin, pitch, value;
        int snapped;
        long out;
    } const rows[] = {
        {100, 50, 153, 1, 150}, {100, 50, 148, 1, 150}, {100, 50, 47, 1, 50},  {100, 50, 54, 1, 50},
        {100, 50, 130, 0, 30},  {0, 10, 105, 1, 100},   {0, 10, -105, 1, -100}, {100, 50, 100, 1, 100},
        {100, 0, 3, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        long out = -1;
        EXPECT_EQ(SnapToGrid(r.origin, r.pitch, r.value, &out), r.snapped);
        EXPECT_EQ(out, r.out);
    }
}

// The nine class-wide events exist from load, in type order, one per type.
TEST(DffSection, ClassEventsInTypeOrder)
{
    SCC_Notifier* e[] = {
        &DFF_ClassEvent<DB_DFF_Copper>::Event(),         &DFF_ClassEvent<DB_DFF_Mask>::Event(),
        &DFF_ClassEvent<DB_DFF_ThermalTemplate>::Event(), &DFF_ClassEvent<DB_DFF_Thermal>::Event(),
        &DFF_ClassEvent<DB_DFF_AcidTrap>::Event(),       &DFF_ClassEvent<DB_DFF_Sliver>::Event(),
        &DFF_ClassEvent<DB_DFF_SolderBridge>::Event(),   &DFF_ClassEvent<DB_DFF_StarvedThermal>::Event(),
        &DFF_ClassEvent<DB_DFF_PinHole>::Event(),
    };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(e[i], &dff_type_events[i]) << i;
}

TEST(DffSection, NegativeFlagOfLayersInsideTheDatabaseOnly)
{
    ScWorld w;
    w.db->SetNegativeLayer(2, 1);
    EXPECT_EQ(w.db->IsNegativeLayer(2), 1);
    EXPECT_EQ(w.db->IsNegativeLayer(1), 0);
    for (long layer : {4L, 100L, -3L}) {
        w.db->SetNegativeLayer(layer, 1);  // nothing to set
        EXPECT_EQ(w.db->IsNegativeLayer(layer), 0) << layer;
    }
    w.db->SetNegativeLayer(2, 0);
    EXPECT_EQ(w.db->IsNegativeLayer(2), 0);
}

TEST(DffSection, ObjectsWrittenAsRecordsWithTheirVoids)
{
    ScWorld w;
    // An outline with two voids, then a lone square.
    DBD_GeomHdr* list = ScList({ScSquare(0, 0, 1000, 1000), ScSquare(100, 100, 300, 300, 1),
                                ScSquare(500, 500, 700, 700, 1), ScSquare(2000, 0, 2500, 500)});
    EXPECT_EQ(w.db->WriteObjects(2, 1, list, 0), 1);
    auto rec = ScRecords<DB_DFF_Copper>(w, 1);
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0]->GetGeomParent().GetLayerNumber(), 2);
    EXPECT_DOUBLE_EQ(ScArea(rec[0]), 1000.0 * 1000 - 2 * 200.0 * 200);
    EXPECT_DOUBLE_EQ(ScArea(rec[1]), 500.0 * 500);
    EXPECT_NE(w.db->GetFirstGeom(2, 1), nullptr);
    EXPECT_EQ(w.db->GetFirstGeom(1, 1), nullptr);
    // Replace: the layer's old records of the type go first.
    EXPECT_EQ(w.db->WriteObjects(2, 1, ScSquare(0, 0, 10, 10), 1), 1);
    EXPECT_EQ(w.Count(1), 1);
    // Types without a writer consume the list and write nothing.
    EXPECT_EQ(w.db->WriteObjects(2, 3, ScSquare(0, 0, 10, 10), 0), 0);
    EXPECT_EQ(w.db->WriteObjects(2, 1, nullptr, 1), 0);
    EXPECT_EQ(w.Count(1), 1);
}

TEST(DffSection, CompositeLayersKeepListsAndErrors)
{
    ScWorld w;
    const long lay = w.db->CreateCompositeLayer(0);
    ComLyr* e = w.db->GetComDB().GetByLay(lay);
    DBD_GeomHdr* a = ScSquare(0, 0, 10, 10);
    DBD_GeomHdr* b = ScSquare(20, 0, 30, 10);
    EXPECT_EQ(w.db->WriteObjects(lay, 1, a, 0), 0);
    EXPECT_EQ(w.db->WriteObjects(lay, 2, b, 0), 0);
    EXPECT_EQ(w.db->GetFirstGeom(lay, 1), b);  // in front
    EXPECT_EQ(SAS_ListNext(b), a);
    // Results on a composite layer stay geometry; a rerun replaces them.
    w.db->SetCurrentLayer(lay);
    w.db->errorList = ScList({ScSquare(0, 0, 5, 5), ScSquare(6, 0, 9, 5)});
    EXPECT_EQ(w.db->WriteErrors(), 2);
    EXPECT_EQ(w.db->errorList, nullptr);
    DBD_GeomHdr* first = e->errList;
    w.db->errorList = ScSquare(0, 0, 3, 3);
    EXPECT_EQ(w.db->WriteErrors(), 1);
    EXPECT_NE(e->errList, first);
    EXPECT_EQ(SAS_ListNext(e->errList), nullptr);
    EXPECT_EQ(w.db->GetFirstGeom(lay, 5), e->errList);
    for (long t = 1; t <= 9; ++t)
        EXPECT_EQ(w.Count(t), 0);
    // Errors written without replace go in front of those there.
    DBD_GeomHdr* c = ScSquare(40, 0, 50, 10);
    w.db->WriteObjects(lay, 6, c, 0);
    EXPECT_EQ(e->errList, c);
    // Deleting a type below 5 empties both lists; 5 and above the errors.
    w.db->DeleteLayType(lay, 7);
    EXPECT_EQ(e->errList, nullptr);
    EXPECT_EQ(e->geomList, b);
    w.db->DeleteAll(lay);
    EXPECT_EQ(e->geomList, nullptr);
    EXPECT_EQ(e->id, -lay);
    // A composite number without entry does nothing.
    EXPECT_EQ(w.db->WriteObjects(-300, 1, ScSquare(0, 0, 1, 1), 1), 0);
    EXPECT_EQ(w.db->GetFirstGeom(-300, 1), nullptr);
}

TEST(DffSection, ErrorsWrittenAsRecordsOfTheWritersType)
{
    ScWorld w;
    struct Row {
        const char* name;
        DFF_Section::Writer writer;
        long type;
    };
    const Row rows[] = {
        {"acid trap", &DFF_Section::WriteAcidTrapError, 5},
        {"sliver", &DFF_Section::WriteSliverError, 6},
        {"solder bridge", &DFF_Section::WriteSolderBridgeError, 7},
        {"starved thermal", &DFF_Section::WriteStarvedThermalError, 8},
        {"pin hole", &DFF_Section::WritePinHoleError, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w.db->SetCurrentLayer(3);
        w.db->SetErrorWriter(r.writer);
        w.db->regionList = ScSquare(0, 0, 100, 100);
        w.db->errorList = ScList({ScSquare(0, 0, 5, 5), ScSquare(6, 0, 9, 5), ScSquare(20, 0, 29, 5)});
        EXPECT_EQ(w.db->WriteErrors(), 3);
        EXPECT_EQ(w.db->regionList, nullptr);
        EXPECT_EQ(w.Count(r.type), 3);
        for (auto* rec : ScRecords<DB_DFF_Record>(w, r.type))
            EXPECT_EQ(rec->GetGeomParent().GetLayerNumber(), 3);
    }
    w.db->errorList = nullptr;
    EXPECT_EQ(w.db->WriteErrors(), 0);
}

TEST(DffSection, DeletionByLayerAndType)
{
    ScWorld w;
    for (long layer : {1L, 2L}) {
        for (long type : {1L, 2L, 5L, 6L, 7L, 8L, 9L})
            w.db->WriteObjects(layer, type, ScSquare(0, 0, 10, 10), 0);
        ODB_DFF_Thermal th;
        th.Create();
        SYS_Box b(0, 0, 10, 10);
        th.SetGeometry(BoxToPoly(b), layer);
    }
    ODB_DFF_ThermalTemplate t;
    t.Create();
    auto counts = [&] {
        std::vector<long> v;
        for (long type = 1; type <= 9; ++type)
            v.push_back(w.Count(type));
        return v;
    };
    EXPECT_EQ(counts(), (std::vector<long>{2, 2, 1, 2, 2, 2, 2, 2, 2}));
    w.db->DeleteLayType(1, 6);
    w.db->DeleteLayType(1, 4);  // thermals and templates are not deleted by type
    w.db->DeleteLayType(1, 3);
    EXPECT_EQ(counts(), (std::vector<long>{2, 2, 1, 2, 2, 1, 2, 2, 2}));
    w.db->DeleteLayType(1, 9);
    EXPECT_EQ(counts(), (std::vector<long>{2, 2, 1, 2, 2, 1, 2, 2, 1}));
    // One layer: its records of every result type, pin holes too; the
    // templates stay.
    w.db->DeleteAll(2);
    EXPECT_EQ(counts(), (std::vector<long>{1, 1, 1, 1, 1, 0, 1, 1, 0}));
    w.db->DeleteAll(0);
    EXPECT_EQ(counts(), (std::vector<long>(9, 0)));
}

TEST(DffSection, MergeLeavesOneRecordPerOutlineWithItsHoles)
{
    ScWorld w;
    // Two overlapping squares and a ring (outline and void) apart.
    w.db->WriteObjects(1, 1, ScSquare(0, 0, 100, 100), 0);
    w.db->WriteObjects(1, 1, ScSquare(50, 50, 150, 150), 0);
    w.db->WriteObjects(1, 1, ScList({ScSquare(300, 0, 400, 100), ScSquare(320, 20, 380, 80, 1)}), 0);
    w.db->WriteObjects(2, 1, ScSquare(0, 0, 10, 10), 0);
    ASSERT_EQ(w.Count(1), 4);
    w.db->Merge(1, 1);
    std::vector<double> areas;
    for (auto* r : ScRecords<DB_DFF_Copper>(w, 1))
        if (r->GetGeomParent().GetLayerNumber() == 1)
            areas.push_back(std::fabs(ScArea(r)));
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 100.0 * 100 - 60.0 * 60, 1);
    EXPECT_NEAR(areas[1], 2 * 100.0 * 100 - 50.0 * 50, 1);
    EXPECT_EQ(w.Count(1), 3);  // layer 2's record stays
    // AddLayer copies layer 1's copper onto layer 3 without replacing.
    w.db->WriteObjects(3, 1, ScSquare(900, 900, 910, 910), 0);
    w.db->AddLayer(3, 1, 1);
    long onThree = 0;
    for (auto* r : ScRecords<DB_DFF_Copper>(w, 1))
        onThree += r->GetGeomParent().GetLayerNumber() == 3;
    EXPECT_GE(onThree, 3);
}

// The handles' deleters: by the layer of the geometry, every layer for 0,
// the check section's lists for a composite layer.
TEST(DffSection, HandlesDeleteByLayer)
{
    ScWorld w;
    for (long layer : {1L, 3L, 3L})
        for (long type : {1L, 2L, 5L, 6L, 7L, 8L, 9L})
            w.db->WriteObjects(layer, type, ScSquare(0, 0, 10, 10), 0);
    ODB_DFF_Copper::DeleteAll(3);
    ODB_DFF_Mask::DeleteAll(1);
    ODB_DFF_AcidTrap::DeleteAll(0);
    ODB_DFF_Sliver::DeleteAll(2);
    ODB_DFF_SolderBridge::DeleteAll(3);
    ODB_DFF_StarvedThermal::DeleteAll(1);
    ODB_DFF_PinHole::DeleteAll(0);
    std::vector<long> counts;
    for (long type : {1L, 2L, 5L, 6L, 7L, 8L, 9L})
        counts.push_back(w.Count(type));
    EXPECT_EQ(counts, (std::vector<long>{1, 2, 0, 3, 1, 2, 0}));
    for (auto* r : ScRecords<DB_DFF_Copper>(w, 1))
        EXPECT_EQ(r->GetGeomParent().GetLayerNumber(), 1);

    // Composite layers: copper and mask geometry goes to the layer's input
    // (both as type 1); deleting a type there empties the section's lists.
    const long lay = w.db->CreateCompositeLayer(2);
    ComLyr* e = w.db->GetComDB().GetByLay(lay);
    DBD_GeomHdr* a = ScSquare(0, 0, 10, 10);
    DBD_GeomHdr* b = ScSquare(20, 0, 30, 10);
    ODB_DFF_Copper().SetGeometry(a, lay);
    ODB_DFF_Mask().SetGeometry(b, lay);
    EXPECT_EQ(e->geomList, b);
    EXPECT_EQ(SAS_ListNext(b), a);
    e->errList = ScSquare(0, 0, 1, 1);
    ODB_DFF_Sliver::DeleteAll(lay);
    EXPECT_EQ(e->errList, nullptr);
    EXPECT_EQ(e->geomList, b);
    ODB_DFF_Copper::DeleteAll(lay);
    EXPECT_EQ(e->geomList, nullptr);
    EXPECT_EQ(w.Count(1), 1);
}

std::string ScRead(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DffSection, DebugDumpAndStatistics)
{
    ScWorld w;
    char dir[] = "/tmp/dff_section_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/dump.txt";
    std::ofstream(path) << "old contents\n";
    w.db->WriteObjects(1, 1, ScSquare(0, 0, 10, 10), 0);
    w.db->WriteObjects(2, 5, ScSquare(0, 0, 10, 10), 0);
    const long lay = w.db->CreateCompositeLayer(0);
    w.db->WriteObjects(lay, 1, ScSquare(0, 0, 10, 10), 0);
    w.db->CreateCompositeLayer(1);  // empty: not written
    w.db->Save(path.c_str());
    const std::string text = ScRead(path);
    EXPECT_EQ(text.find("old contents"), std::string::npos);
    EXPECT_NE(text.find("L 1DFF_Copper"), std::string::npos) << text;
    EXPECT_NE(text.find("L 2DFF_AcidTrap"), std::string::npos) << text;
    EXPECT_NE(text.find("L 0Composite"), std::string::npos) << text;
    EXPECT_EQ(text.find("L 1Composite"), std::string::npos) << text;
    int count = 0;
    DBD_GeomHdr* back = ReadPolys(path.c_str(), &count);
    EXPECT_EQ(count, 3);
    SAS_DeleteList(back);

    const std::string stats = std::string(dir) + "/stats.txt";
    DFF_PrintDBStatistics(stats.c_str());
    EXPECT_FALSE(ScRead(stats).empty());
    DFF_PrintDBStatistics(nullptr);
    DFF_PrintDBStatistics((std::string(dir) + "/no/such/dir/x.txt").c_str());
    std::remove(path.c_str());
    std::remove(stats.c_str());
    rmdir(dir);
}

// A starved region found by the check still leads to the thermal it came
// from: the new record joins that thermal's starved thermals.
TEST(DffSection, StarvedThermalJoinsTheThermalOfItsRegion)
{
    ScWorld w;
    ODB_DFF_ThermalTemplate t;
    ASSERT_TRUE(t.Create());
    t.AddCheckRegion(26, 100, 0, SYS_Point(0, 0));
    t.AddCheckRegion(26, 100, SYS_HALF_TURN, SYS_Point(0, 0));
    SYS_Location l;
    l.origin = SYS_Point(1000, 1000);
    l.orientation = 0;
    ODB_DFF_Thermal th;
    ASSERT_EQ(th.Create(t, l, 1), 1);
    DB_GeomGroup* g = DB_GeomGroup::Of(th.GetRecord()->GetGeomParent().GetGeom());
    ASSERT_NE(g, nullptr);
    DBD_GeomHdr* region = DBD_GeomHdr::FromNode(g->GetItmDataPtr()[1].GetGeom());
    w.db->SetCurrentLayer(1);
    w.db->WriteStarvedThermalError(region);
    ASSERT_EQ(w.Count(8), 1);
    EXPECT_EQ(th.GetDFF_StarvedThermalCount(), 1);
    auto* s = static_cast<DB_DFF_StarvedThermal*>(w.Ctl(8)->OnGetFirstHeader());
    EXPECT_EQ(s->GetThermal(), th.GetRecord());
    EXPECT_EQ(s->GetGeomParent().GetLayerNumber(), 1);
    // A polygon without such an owner leaves the record on its own.
    DBD_GeomHdr* loose = ScSquare(0, 0, 10, 10);
    w.db->WriteStarvedThermalError(loose);
    loose->Delete();
    EXPECT_EQ(w.Count(8), 2);
    EXPECT_EQ(th.GetDFF_StarvedThermalCount(), 1);
}

}  // namespace
