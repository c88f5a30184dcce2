// The simple load of a scanner: every geometry becomes one interval from its
// leftmost to its rightmost point (an insert and a delete event); chains,
// crossings and the Y order are not computed. The fabrication checks load
// their scanners this way.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "sas_scan.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_polyiter.h"
#include "sdb_scanner.h"

namespace {

int SimLoadOrderCmp(const void* a, const void* b)
{
    return SimXItemOrder(static_cast<const XItem*>(a), static_cast<const XItem*>(b));
}

DBD_GeomHdr* SimLoadNext(const DBD_GeomHdr* g)
{
    return DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef());
}

// The list's links set again in the members' order, the head keeping the
// reference before it.
void SimRelink(const std::vector<DBD_GeomHdr*>& members, SYS_Ref headPrev)
{
    for (size_t i = 0; i < members.size(); ++i) {
        members[i]->SetScanPrevRef(i ? DBM_Ref(members[i - 1]) : headPrev);
        members[i]->SetScanNextRef(i + 1 < members.size() ? DBM_Ref(members[i + 1]) : 0);
    }
}

}  // namespace

long SAS_Scan::AddSimNode(ODB_PolyGeomIter* it, SYS_Box& box, int)
{
    long left = 0, right = 0;
    const long result = GetBoxAndIdx(it, box, left, right);
    if (!result)
        return 0;
    DBD_GeomHdr* h = it->GetParent();
    const long half = h->GetWidth() / 2;
    winQuery.margin = std::max(winQuery.margin, half);
    // 64 bits: a wide geometry near the coordinate limit passes 32 bits.
    const long ylo = box.lowerLeft.y - half, yhi = box.upperRight.y + half;
    box.lowerLeft.y = static_cast<int32_t>(std::max<long>(ylo, INT32_MIN));
    box.upperRight.y = static_cast<int32_t>(std::min<long>(yhi, INT32_MAX));
    simRanges.push_back({h->GetData(), ylo, yhi});
    xmin = std::min<long>(xmin, box.lowerLeft.x);
    ymin = std::min(ymin, ylo);
    xmax = std::max<long>(xmax, box.upperRight.x);
    ymax = std::max(ymax, yhi);
    XItem* ev = events.Expand(2);
    if (!ev)
        return 0;
    XItem& in = ev[events.used - 2];
    XItem& out = ev[events.used - 1];
    in.data = out.data = h->GetData();
    in.info = out.info = 0;
    in.ord = out.ord = 0;
    in.yInd = in.yDwn = out.yInd = out.yDwn = 0;
    in.SetType(0);
    in.SetOffSet(static_cast<int>(left));
    in.SetDir(left == 0 ? 1 : 0);
    out.SetType(1);
    out.SetOffSet(static_cast<int>(right));
    out.SetDir(right != 0 ? 1 : 0);
    return result;
}

long SAS_Scan::LoadSimNode(DBD_GeomHdr* list)
{
    if (!list) {
        slider.Init(this);
        sliderRefs = 0;
        return 0;
    }
    const bool ownerList = owner && !nested;
    if (ownerList)
        owner->SetFirstGeom(list);
    else
        listHead = list;
    winQuery.margin = 0;
    SetEmptyExtent();
    mode = 0;
    Clear();
    simRanges.clear();

    // Preparation: axis-parallel runs straightened, arcs split into
    // monotonic parts. Splitting an arc may leave the polygon's list links
    // turned round, which would end the list there: the members are taken
    // first and linked again in their order after.
    std::vector<DBD_GeomHdr*> members;
    for (DBD_GeomHdr* g = list; g; g = SimLoadNext(g))
        members.push_back(g);
    const SYS_Ref headPrev = list->GetScanPrevRef();
    for (DBD_GeomHdr* g : members) {
        if (g->GetNodeType() != SGN_POLYGON)
            continue;
        StraightenAxisRuns(g);
        ODB_PolyGeomIter it(&g->GetNode());
        it.MakeAllMonoArcs();
    }
    SimRelink(members, headPrev);

    // Events. A block carrying "SAS_DELETE" is gone once it is handed back:
    // its geometry leaves the list and is never read again.
    long loaded = 0;
    for (DBD_GeomHdr* g = list, *next = nullptr; g; g = next) {
        next = SimLoadNext(g);
        DBD_GeomData* d = g->GetData();
        d->SetSASMarkFlag(0);
        d->SetSDBDeleteFlag(1);
        if (d->IsSASDeleteFlag()) {
            if (owner)
                owner->RemoveGeom(g);
            // A block its header still names is freed with the header.
            if (!SAS_BlockOwnedByHeader(d))
                d->DeleteData();
            continue;
        }
        ODB_PolyGeomIter it(&g->GetNode());
        SYS_Box box;
        if (AddSimNode(&it, box)) {
            ++loaded;
            d->SetSDBDeleteFlag(0);
        } else if (owner) {
            owner->RemoveGeom(g);
        }
    }

    mode = 1;
    if (!loaded) {
        listHead = nullptr;
        return 0;
    }
    listEnd = nullptr;
    eventCount = events.used;
    events.arr.Alloc(events.used, 1, 1);
    events.items = static_cast<XItem*>(events.arr.GetData());
    if (events.used > 1) {
        events.arr.SetSortFunction(SimLoadOrderCmp);
        events.arr.Sort();
    }
    winQuery.x1 = xmin;
    winQuery.y1 = ymin;
    winQuery.x2 = xmax;
    winQuery.y2 = ymax;
    winQuery.InitRng(ymin, ymax);
    for (const SimRange& r : simRanges)
        r.data->spare = static_cast<uint32_t>(winQuery.bands.DefMask(r.ylo, r.yhi));
    simRanges.clear();

    // The list relinked in the order of the insert events; each insert
    // stands at the top of the items active then.
    XItem* ev = events.items;
    DBD_GeomHdr* last = ev[0].GetNode()->GetHeader();
    ev[0].ord = 1;
    last->SetScanPrevRef(0);
    listHead = last;
    if (nested)
        nested->listEnd = last;
    if (ownerList)
        owner->SetFirstGeom(last);
    maxDepth = 2;
    long k = 2;
    for (long i = 1; i < eventCount; ++i) {
        if (ev[i].GetType() != 0) {
            --k;
            continue;
        }
        ev[i].ord = static_cast<int32_t>(k);
        ++k;
        maxDepth = std::max(maxDepth, k);
        DBD_GeomHdr* h = ev[i].GetNode()->GetHeader();
        last->SetScanNextRef(DBM_Ref(h));
        h->SetScanPrevRef(DBM_Ref(last));
        last = h;
    }
    last->SetScanNextRef(0);
    if (owner)
        owner->SetLastGeom(last);

    // Delete events take the position their block holds when they come.
    std::vector<DBD_GeomData*> active;
    active.reserve(static_cast<size_t>(maxDepth) + 1);
    for (long i = 0; i < eventCount; ++i) {
        DBD_GeomData* d = ev[i].GetNode();
        if (ev[i].GetType() == 0) {
            active.push_back(d);
            continue;
        }
        const auto at = std::find(active.begin(), active.end(), d);
        if (at == active.end())
            continue;
        ev[i].ord = static_cast<int32_t>(at - active.begin()) + 1;
        active.erase(at);
    }

    slider.Init(this);
    sliderRefs = 0;
    slider.MakeListData();
    slider.GetFirstL();
    SetDiSl(-5000);
    pending = 0;
    if (owner)
        owner->ClearUpdateFlag();
    return eventCount;
}
