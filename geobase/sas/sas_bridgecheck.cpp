// The solder-bridge check (copper pieces exposed in one mask opening whose
// gap closes when they grow by half the size), its two list filters, and
// the starved-thermal check (thermal windows the copper does not cover).
// The filters and the thermal check read a local scanner of both lists
// event by event: where a chain starts, the nearest chain below tells
// whether the start lies inside a polygon (a chain running with its
// polygon's point order bounds it from below).
#include <unordered_map>
#include <vector>

#include "lcc_array.h"
#include "sas_areas.h"
#include "sas_dffcheck.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "sdb_geom.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_profiler.h"
#include "sgu.h"

namespace {

constexpr uint32_t kBcInput0 = 0x600000u;    // copper
constexpr uint32_t kBcInput1 = 0xC000000u;   // mask openings, candidates, windows
constexpr uint32_t kBcKept = 0x80u;          // kept or seen
constexpr uint32_t kBcUncovered = 0x3000000u;
constexpr uint32_t kBcAreaBits = 0x0F600000u;
// The gaps are widened by this much so that they overlap the copper.
constexpr long kBcOverlap = 20;

short bcBridgeSensor = -1;
short bcOverSensor = -1;
short bcUnderSensor = -1;
short bcThermalSensor = -1;

// An outline with the voids that follow it in a list: the filters keep or
// drop them together, and a piece of copper is one outline.
struct BcPieces {
    std::unordered_map<const DBD_GeomData*, DBD_GeomHdr*> owner;           // polygon -> its outline
    std::unordered_map<const DBD_GeomHdr*, std::vector<DBD_GeomHdr*>> members;  // outline -> it and its voids

    explicit BcPieces(DBD_GeomHdr* list)
    {
        DBD_GeomHdr* outline = nullptr;
        for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
            g->GetData()->dataFlags &= ~kBcKept;
            if (!g->IsClockwise() || !outline)
                outline = g;
            owner[g->GetData()] = outline;
            members[outline].push_back(g);
        }
    }
    DBD_GeomHdr* Of(const DBD_GeomData* d) const
    {
        auto it = owner.find(d);
        return it == owner.end() ? nullptr : it->second;
    }
    void SetMark(const DBD_GeomHdr* outline, int on)
    {
        auto it = members.find(outline);
        if (it == members.end())
            return;
        for (DBD_GeomHdr* g : it->second) {
            DBD_GeomData* d = g->GetData();
            d->dataFlags = on ? d->dataFlags | kBcKept : d->dataFlags & ~kBcKept;
        }
    }
};

int BcMarked(const DBD_GeomHdr* g)
{
    return (g->GetData()->dataFlags & kBcKept) != 0;
}

// Polygons of the list whose mark is `drop` are deleted; the others keep
// their order and lose the mark.
void BcDropMarked(DBD_GeomHdr** list, int drop)
{
    std::vector<DBD_GeomHdr*> keep;
    for (DBD_GeomHdr* g = *list; g;) {
        DBD_GeomHdr* next = SAS_ListNext(g);
        if (BcMarked(g) == drop) {
            SAS_SetListNext(g, nullptr);
            g->Delete();
        } else {
            g->GetData()->dataFlags &= ~kBcKept;
            keep.push_back(g);
        }
        g = next;
    }
    *list = keep.empty() ? nullptr : SAS_LinkInOrder(keep);
}

// The staged events of a local scanner sorted and swept by the shared
// engine (without crossing tests unless asked), its slider at the start.
int BcSweep(SAS_Scan& scan, int crossings)
{
    scan.SortX();
    const long level = scan.editLevel;
    if (!crossings)
        scan.editLevel = 1;  // the no-crossing mark
    scan.Update();
    scan.editLevel = level;
    scan.slider.Init(&scan);
    scan.sliderRefs = 0;
    return scan.eventCount > 0;
}

// Stages every polygon of a list in the shared sweep's event array.
void BcStage(DBD_GeomHdr* list)
{
    UPD_Data* u = UPD_Data::Get();
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        if (AreaGeomEvents(g, u->inList) < 0)
            return;
}

// A local scanner of a copper list (input 0) and a second list (input 1),
// both counted with their point order.
int BcLoadPair(SAS_Scan& scan, DBD_GeomHdr* copper, DBD_GeomHdr* other, int crossings)
{
    UPD_Data::Get()->inList.Clear();
    SAS_Areas::SetFlags(copper, 0, 1);
    SAS_Areas::SetFlags(other, 1, 1);
    BcStage(copper);
    BcStage(other);
    return BcSweep(scan, crossings);
}

const DBD_GeomData* BcItemData(SAS_YSlider& sl, int pos)
{
    const SAS_YItem* it = sl.GetYItem(pos);
    return it && it->event ? it->event->GetNode() : nullptr;
}

uint32_t BcFlags(const DBD_GeomData* d)
{
    return d ? d->dataFlags : 0u;
}

// Replays a swept scanner's events in order: visit(slider, event, position
// of its item) for each.
template <class Visit>
void BcReplay(SAS_Scan& scan, Visit&& visit)
{
    SAS_YSlider& sl = scan.slider;
    sl.GetFirst();
    while (sl.idx < sl.evCount) {
        const XItem* e = sl.cur;
        const int pos = sl.GetNext();
        visit(sl, e, pos);
    }
}

// The nearest item below position pos whose geometry carries one of the
// bits; 0 when there is none.
int BcNearestBelow(SAS_YSlider& sl, int pos, uint32_t bits)
{
    for (int p = pos - 1; p >= 1; --p)
        if (BcFlags(BcItemData(sl, p)) & bits)
            return p;
    return 0;
}

// The direction of the chain at a position: 1 with its polygon's point
// order, -1 against it.
int BcItemDir(SAS_YSlider& sl, int pos)
{
    const SAS_YItem* it = sl.GetYItem(pos);
    return it && it->event ? it->event->GetDir() : -1;
}

void BcPushFront(DBD_GeomHdr** list, DBD_GeomHdr* g)
{
    SAS_SetListNext(g, *list);
    *list = g;
}

// The thermal group a window belongs to: the group node its node links to.
DB_GeomGroup* BcWindowGroup(DBD_GeomHdr* w)
{
    SYS_GeomNode* root = w->GetNode().GetRoot();
    if (!root || root->GetGeomType() != SGN_GROUP)
        return nullptr;
    return DB_GeomGroup::Of(DBD_GeomHdr::FromNode(root));
}

// A temporary copy of an uncovered window, linked to its thermal group.
void BcReportWindow(DBD_GeomHdr* w, DBD_GeomHdr** errors)
{
    DB_Poly* copy = DB_Poly::CreateTemp(0, w->GetPointCount());
    if (!copy)
        return;
    SGU::PolyCopy(*static_cast<DB_Poly*>(w), copy);
    if (DB_GeomGroup* g = BcWindowGroup(w))
        copy->GetNode().SetRoot(&g->GetNode());
    BcPushFront(errors, copy);
}

}  // namespace

void DFF_Check::SeparateLines(DBD_GeomHdr** copper, DBD_GeomHdr** mask)
{
    if (!sas_shared.engine || !copper || !mask || !*copper || !*mask)
        return;
    curTieTable = areaTieTable;
    BcPieces pieces(*copper), openings(*mask);
    // Opening -> the copper polygons found in it.
    std::unordered_map<const DBD_GeomHdr*, std::vector<DBD_GeomHdr*>> held;
    {
        SAS_Scan scan(0);
        if (!BcLoadPair(scan, *copper, *mask, 0))
            return;
        BcReplay(scan, [&](SAS_YSlider& sl, const XItem* e, int pos) {
            if (e->GetType() != 0 || e->GetDir() >= 1 || !(BcFlags(e->GetNode()) & kBcInput0))
                return;
            DBD_GeomData* d = e->GetNode();
            if (d->dataFlags & kBcKept)
                return;
            d->dataFlags |= kBcKept;
            const int below = BcNearestBelow(sl, pos, kBcInput1);
            if (DBD_GeomHdr* m = below ? openings.Of(BcItemData(sl, below)) : nullptr)
                held[m].push_back(d->GetHeader());
        });
    }
    // An opening with fewer than two pieces of copper goes, and so does a
    // piece in no kept opening; a void counts with its outline, not alone.
    for (auto& [outline, group] : openings.members) {
        auto it = held.find(outline);
        std::vector<const DBD_GeomHdr*> distinct;
        if (it != held.end())
            for (DBD_GeomHdr* g : it->second) {
                const DBD_GeomHdr* o = pieces.Of(g->GetData());
                bool seen = false;
                for (const DBD_GeomHdr* s : distinct)
                    seen = seen || s == o;
                if (!seen)
                    distinct.push_back(o);
            }
        if (distinct.size() < 2) {
            openings.SetMark(outline, 1);
            continue;
        }
        for (const DBD_GeomHdr* o : distinct)
            pieces.SetMark(o, 0);
    }
    BcDropMarked(copper, 1);
    BcDropMarked(mask, 1);
}

void DFF_Check::CrsFilter(DBD_GeomHdr** copper, DBD_GeomHdr** candidates)
{
    if (!sas_shared.engine || !copper || !candidates || !*copper || !*candidates)
        return;
    curTieTable = areaTieTable;
    BcPieces pieces(*copper), gaps(*candidates);
    // Candidate -> the first copper piece it touches.
    std::unordered_map<const DBD_GeomHdr*, DBD_GeomHdr*> held;
    const auto contact = [&](DBD_GeomHdr* b, DBD_GeomHdr* c) {
        if (!b || !c)
            return;
        DBD_GeomHdr*& first = held[b];
        if (!first) {
            first = c;
        } else if (first != c) {
            gaps.SetMark(b, 1);
            pieces.SetMark(c, 1);
            pieces.SetMark(first, 1);
        }
    };
    {
        SAS_Scan scan(0);
        if (!BcLoadPair(scan, *copper, *candidates, 1))
            return;
        BcReplay(scan, [&](SAS_YSlider& sl, const XItem* e, int pos) {
            const int type = e->GetType();
            if (type == 2) {
                // A copper boundary and a candidate's cross.
                const DBD_GeomData* a = BcItemData(sl, pos);
                const DBD_GeomData* b = BcItemData(sl, pos + 1);
                if ((BcFlags(a) & kBcInput0) && (BcFlags(b) & kBcInput1))
                    contact(gaps.Of(b), pieces.Of(a));
                else if ((BcFlags(a) & kBcInput1) && (BcFlags(b) & kBcInput0))
                    contact(gaps.Of(a), pieces.Of(b));
                return;
            }
            if (type != 0 || !(BcFlags(e->GetNode()) & kBcInput1) || (e->GetNode()->dataFlags & kBcKept))
                return;
            // A candidate starting inside copper touches it.
            const int below = BcNearestBelow(sl, pos, kBcInput0);
            if (below && BcItemDir(sl, below) >= 1)
                contact(gaps.Of(e->GetNode()), pieces.Of(BcItemData(sl, below)));
        });
    }
    BcDropMarked(copper, 0);
    BcDropMarked(candidates, 0);
}

long DFF_Check::FindSolderBridges(long copperLayer, long maskLayer, SYS_Box* box, long size)
{
    curTieTable = areaTieTable;
    sizeMils1 = static_cast<double>(size / 38100);
    grow1 = static_cast<long>(static_cast<double>(size) * 0.5 - 4.0);
    reach1 = grow1 + kBcOverlap;
    SetMaskRegion(maskLayer, box);
    SetRegion(copperLayer, box);
    if (!regionList || !maskRegionList) {
        // Nothing can bridge: the list that came is not kept.
        if (maskRegionList != regionList)
            SAS_DeleteList(maskRegionList);
        SAS_DeleteList(regionList);
        regionList = maskRegionList = nullptr;
        return 0;
    }
    Statist::Start("Bridges", bcBridgeSensor, 0);
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p))
        StraightenPoly(p, 5.0);
    // The exposed copper: copper within the mask openings. A negative
    // layer's region reaches outward (its holes first): counted from 1
    // outside.
    MakeAreaList(regionList, 1, nullptr);
    MakeWinList(maskRegionList, 1, nullptr);
    area.tempList = regionList;
    area.input1SecondList = maskRegionList;
    area.level0 = negativeLayer ? 1 : 0;
    area.level1 = 0;
    regionList = RunDetached();
    area.input1SecondList = nullptr;
    area.level1 = 1;
    SeparateLines(&regionList, &maskRegionList);

    // The pieces grown by half the size and united: where they meet, the
    // gap between them closes.
    Statist::Start("OverB", bcOverSensor, 0);
    area.SetInput(0, 0, 1);
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p)) {
        p->SetFilledFlag(1);
        area.AddPolygon(p, grow1, 0, 0);
    }
    DBD_GeomHdr* r1 = RunDetached();
    Statist::End(bcOverSensor, 0);
    if (r1) {
        // Shrunk back a little further, less the copper: the closed gaps;
        // widened again so that each overlaps the copper it lies between.
        Statist::Start("UnderB", bcUnderSensor, 0);
        for (DBD_GeomHdr* p = r1; p; p = SAS_ListNext(p)) {
            p->SetFilledFlag(1);
            area.AddPolygon(p, -reach1, 0, 0);
        }
        SAS_DeleteList(r1);
        area.SetInput(0, 0, 1);
        area.SetInput(1, 0, 1);
        for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p))
            area.AddPolygon(p, 0, 0, 0);
        DBD_GeomHdr* r2 = TakeResult(1);
        area.SetInput(1, 1, 1);
        area.SetInput(0, 0, 1);
        for (DBD_GeomHdr* p = r2; p; p = SAS_ListNext(p)) {
            p->SetFilledFlag(1);
            area.AddPolygon(p, kBcOverlap, 0, 0);
        }
        DBD_GeomHdr* r3 = RunDetached();
        SAS_DeleteList(r2);
        CrsFilter(&regionList, &r3);
        errorList = r3;
        Statist::End(bcUnderSensor, 0);
    }
    Statist::End(bcBridgeSensor, 0);
    return WriteErrors();
}

long DFF_Check::FindStarvedThermals(long layer, SYS_Box* box, long mode)
{
    thermalMode = mode;
    SetRegion(layer, box);
    SetThermalRegions(layer, box);
    Statist::Start("Thermals", bcThermalSensor, 0);
    const int slice = thermalSlot.arr && thermalSlot.count > 0;
    if (!regionList || (!thermalList && !slice)) {
        // The windows are the layer's own; only the copper list is ours.
        SAS_DeleteList(regionList);
        regionList = nullptr;
        Statist::End(bcThermalSensor, 0);
        return 0;
    }
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p))
        StraightenPoly(p, 5.0);
    std::vector<DBD_GeomHdr*> windows;
    if (slice) {
        for (long i = thermalSlot.start; i < thermalSlot.start + thermalSlot.count; ++i)
            if (const auto* e = static_cast<const SAS_ClipResult*>(thermalSlot.arr->GetSecPtr(static_cast<int>(i))))
                if (e->geom)
                    windows.push_back(e->geom);
    } else {
        for (DBD_GeomHdr* w = thermalList; w; w = SAS_ListNext(w))
            windows.push_back(w);
    }
    {
        // The local scanner runs on the shared engine whatever area run the
        // region hook made or did not make.
        SAS_Scan scan(0);
        UPD_Data::Get()->inList.Clear();
        SAS_Areas::SetFlags(regionList, 0, 1);
        BcStage(regionList);
        if (slice) {
            const int first = static_cast<int>(thermalSlot.start), n = static_cast<int>(thermalSlot.count);
            SAS_Areas::SetFlags(thermalSlot.arr, first, n, 1, 1);
            SAS_Areas::AddArrayToX(thermalSlot.arr, first, n);
        } else {
            SAS_Areas::SetFlags(thermalList, 1, 1);
            BcStage(thermalList);
        }
        BcSweep(scan, 1);
        BcReplay(scan, [&](SAS_YSlider& sl, const XItem* e, int pos) {
            const int type = e->GetType();
            if (type == 2) {
                // A window's outline crosses the copper boundary.
                DBD_GeomData* a = const_cast<DBD_GeomData*>(BcItemData(sl, pos));
                DBD_GeomData* b = const_cast<DBD_GeomData*>(BcItemData(sl, pos + 1));
                const int wa = (BcFlags(a) & kBcInput1) != 0, wb = (BcFlags(b) & kBcInput1) != 0;
                if (a && b && wa != wb)
                    (wa ? a : b)->dataFlags |= kBcUncovered;
                return;
            }
            DBD_GeomData* d = e->GetNode();
            if (type != 0 || e->GetDir() < 1 || !(BcFlags(d) & kBcInput1))
                return;
            // Where the window starts: outside copper when the copper chain
            // below runs against its polygon's order, or when none lies
            // below on a positive layer.
            const int below = BcNearestBelow(sl, pos, kBcInput0);
            if (below ? BcItemDir(sl, below) < 1 : !negativeLayer)
                d->dataFlags |= kBcUncovered;
        });
    }
    const auto uncovered = [](DBD_GeomHdr* w) { return (w->GetData()->dataFlags & kBcUncovered) == kBcUncovered; };
    if (mode <= 0) {
        for (DBD_GeomHdr* w : windows)
            if (uncovered(w))
                BcReportWindow(w, &errorList);
    } else {
        // Each thermal counts its windows down by the uncovered ones; a
        // thermal left with fewer than `mode` covered windows reports its
        // uncovered ones. The counts are then set back for the next run.
        for (DBD_GeomHdr* w : windows)
            if (uncovered(w))
                if (DB_GeomGroup* g = BcWindowGroup(w))
                    g->GetNode().SetIndex(static_cast<int16_t>(g->GetNode().GetIndex() - 1));
        for (DBD_GeomHdr* w : windows)
            if (uncovered(w))
                if (DB_GeomGroup* g = BcWindowGroup(w); g && g->GetNode().GetIndex() < mode)
                    BcReportWindow(w, &errorList);
        for (DBD_GeomHdr* w : windows)
            if (uncovered(w))
                if (DB_GeomGroup* g = BcWindowGroup(w))
                    g->GetNode().SetIndex(static_cast<int16_t>(g->GetItmCount()));
    }
    for (DBD_GeomHdr* w : windows)
        w->GetData()->dataFlags &= ~kBcAreaBits;
    Statist::End(bcThermalSensor, 0);
    return WriteErrors();
}
