// Areas named by a polygon list or a window-query slice (SAS_Areas): their
// marks as engine inputs and their events in the shared sweep.
#include "sas_areas.h"

#include <cstdint>
#include <vector>

#include "lcc_array.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sysgeom.h"
#include "sas_winquery.h"
#include "sdb_geom.h"
#include "sdb_group.h"

namespace {

// Both inputs' area bits (the window marks of the checks included).
constexpr uint32_t kSaAreaBits = 0x0F600000u;

// Every polygon of an area is counted alike: outlines and voids are told
// apart by their point order, so one bit per area keeps its voids out.
void SaMark(DBD_GeomHdr* g, int input, int inv)
{
    DBD_GeomData* d = g ? g->GetData() : nullptr;
    if (!d)
        return;
    const uint32_t with = input ? 0x8000000u : 0x400000u;
    const uint32_t against = input ? 0x4000000u : 0x200000u;
    d->dataFlags = (d->dataFlags & ~kSaAreaBits) | (inv >= 1 ? with : against);
}

DBD_GeomHdr* SaEntryGeom(LCC_Array* arr, int i)
{
    const auto* e = static_cast<const SAS_ClipResult*>(arr->GetSecPtr(i));
    return e ? e->geom : nullptr;
}

}  // namespace

void SAS_Areas::LoadPolyList(DBD_GeomHdr* l, int inv)
{
    list = l;
    inverted = inv;
    array = nullptr;
    start = count = 0;
}

void SAS_Areas::Clear()
{
    list = nullptr;
    array = nullptr;
    start = count = 0;
}

int SAS_Areas::SetFlags(LCC_Array* arr, int first, int n, int input, int inv)
{
    if (!arr)
        return 0;
    for (int i = first; i < first + n && i < arr->GetCount(); ++i)
        SaMark(SaEntryGeom(arr, i), input, inv);
    return 1;
}

int SAS_Areas::SetFlags(DBD_GeomHdr* l, int input, int inv)
{
    if (!l)
        return 0;
    for (DBD_GeomHdr* g = l; g; g = SAS_ListNext(g))
        SaMark(g, input, inv);
    return 1;
}

int SAS_Areas::SetFlags(int input, int inv)
{
    if (array)
        return SetFlags(array, start, count, input, inv);
    return SetFlags(list, input, inv);
}

int SAS_Areas::AddArrayToX(LCC_Array* arr, int first, int n)
{
    UPD_Data* u = sas_shared.engine ? UPD_Data::Get() : nullptr;
    if (!u || !arr || n <= 0)
        return 0;
    long added = 0;
    for (int i = first; i < first + n && i < arr->GetCount(); ++i) {
        DBD_GeomHdr* g = SaEntryGeom(arr, i);
        if (!g)
            continue;
        const long k = AreaGeomEvents(g, u->inList);
        if (k < 0)
            break;
        added += k;
    }
    return static_cast<int>(added);
}

void SAS_Areas::Delete()
{
    SAS_DeleteList(list);
    Clear();
}

int SAS_Areas::GetArea(SAS_Scan* scan, SYS_Box* box, LCC_Array* arr)
{
    if (!scan || !box)
        return 0;
    if (box->lowerLeft.x >= scan->xmax || box->upperRight.x <= scan->xmin || box->lowerLeft.y >= scan->ymax ||
        box->upperRight.y <= scan->ymin)
        return 0;
    if (box->lowerLeft.x <= scan->xmin && box->lowerLeft.y <= scan->ymin && box->upperRight.x >= scan->xmax &&
        box->upperRight.y >= scan->ymax) {
        list = scan->listHead;
        array = nullptr;
        start = count = 0;
        return 1;
    }
    if (!arr)
        return 1;
    const int before = arr->GetCount();
    scan->CrossLoc(box, arr);
    const int n = arr->GetCount() - before;
    if (n > 0) {
        array = arr;
        start = before;
        count = n;
    } else {
        array = nullptr;
        start = count = 0;
    }
    return 1;
}

int SAS_Areas::InProc()
{
    UPD_Data* u = sas_shared.engine ? UPD_Data::Get() : nullptr;
    if (!u || (!array && !list))
        return 0;
    if (proc && !proc->directEvents)
        u->inList.Clear();
    long n = 0;
    if (array) {
        n = AddArrayToX(array, start, count);
    } else {
        for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
            const long k = AreaGeomEvents(g, u->inList);
            if (k < 0)
                break;
            n += k;
        }
    }
    // Events staged here stay for the engine's next run.
    if (proc)
        proc->directEvents += n;
    return 1;
}

AreaData* SAS_Areas::Engine(const SAS_Areas* a, const SAS_Areas* b) const
{
    if (proc)
        return proc;
    if (a && a->proc)
        return a->proc;
    return b ? b->proc : nullptr;
}

void SAS_Areas::Load(AreaData* e, SAS_Areas* x, int input, int complement)
{
    // Polygons counted with their order on level 0 give the area; against
    // it on level 1, its complement.
    x->SetFlags(input, complement ? 0 : 1);
    AreaData* keep = x->proc;
    x->proc = e;
    x->InProc();
    x->proc = keep;
    if (input)
        e->level1 = complement;
    else
        e->level0 = complement;
}

int SAS_Areas::TakeResult(AreaData* e, int inv, int deleteOld)
{
    e->CrossArea();
    e->level0 = 0;
    e->level1 = 1;
    if (deleteOld)
        SAS_DeleteList(list);
    list = e->resultList;
    e->resultList = nullptr;
    array = nullptr;
    start = count = 0;
    inverted = inv;
    return 1;
}

// Each operation runs as a union of two listed areas or an intersection of
// two areas or complements, chosen so that the region the engine traces is
// bounded: an inverted result is computed as its complement's polygons.
int SAS_Areas::UniteArea(SAS_Areas* a, SAS_Areas* b)
{
    AreaData* e = Engine(a, b);
    if (!a || !b || !e)
        return 0;
    e->SetInput(1, 1, 1);
    e->SetInput(0, 0, 1);
    if (!a->inverted && !b->inverted) {
        Load(e, a, 0, 0);
        Load(e, b, 0, 0);
        return TakeResult(e, 0, 1);
    }
    // not (A or B) = not A and not B.
    Load(e, a, 0, a->inverted ? 0 : 1);
    Load(e, b, 1, b->inverted ? 0 : 1);
    return TakeResult(e, 1, 1);
}

int SAS_Areas::SubtrArea(SAS_Areas* a, SAS_Areas* b)
{
    AreaData* e = Engine(a, b);
    if (!a || !b || !e)
        return 0;
    e->SetInput(1, 1, 1);
    e->SetInput(0, 0, 1);
    if (a->inverted && !b->inverted) {
        // not (not A' and not B) = A' or B.
        Load(e, a, 0, 0);
        Load(e, b, 0, 0);
        return TakeResult(e, 1, 1);
    }
    Load(e, a, 0, a->inverted);
    Load(e, b, 1, b->inverted ? 0 : 1);
    return TakeResult(e, 0, 1);
}

int SAS_Areas::CrossArea(SAS_Areas* a, SAS_Areas* b)
{
    AreaData* e = Engine(a, b);
    if (!a || !b || !e)
        return 0;
    e->SetInput(1, 1, 1);
    e->SetInput(0, 0, 1);
    if (a->inverted && b->inverted) {
        Load(e, a, 0, 0);
        Load(e, b, 0, 0);
        return TakeResult(e, 1, 1);
    }
    Load(e, a, 0, a->inverted);
    Load(e, b, 1, b->inverted);
    return TakeResult(e, 0, 1);
}

int SAS_Areas::Expand(SAS_Areas* src, long d, int calc, int byWidth)
{
    if (!src)
        src = this;
    AreaData* e = Engine(src, nullptr);
    if (!e)
        return 0;
    e->SetInput(1, 1, 1);
    e->SetInput(0, 0, 1);
    // The complement of polygons grows where the polygons shrink.
    const long sign = src->inverted ? -1 : 1;
    const auto add = [&](DBD_GeomHdr* p) {
        long off = d;
        if (byWidth) {
            const long half = p->GetWidth() / 2;
            off = d == 0 ? half : d < 0 ? d - half : d + half;
        }
        e->AddPolygon(p, sign * off, 0, 0);
    };
    if (src->array) {
        for (int i = src->start; i < src->start + src->count && i < src->array->GetCount(); ++i)
            if (DBD_GeomHdr* g = SaEntryGeom(src->array, i))
                add(g);
    } else {
        for (DBD_GeomHdr* g = src->list; g; g = SAS_ListNext(g))
            add(g);
    }
    const int inv = src->inverted;
    // The offset copies are queued: the old list may go even when it was
    // the source.
    if (byWidth)
        Clear();
    else
        Delete();
    if (!calc) {
        list = e->tempList;
        e->tempList = nullptr;
        inverted = inv;
        return 1;
    }
    const int r = TakeResult(e, inv, 0);
    SAS_DeleteList(e->tempList);
    e->tempList = nullptr;
    return r;
}

int SAS_Areas::ExpandArea(SAS_Areas* src, long d, int calc)
{
    return Expand(src, d, calc, 0);
}

int SAS_Areas::ExpandByWidth(SAS_Areas* src, long d, int calc)
{
    return Expand(src, d, calc, 1);
}

// ---------------------------------------------------------------------------
// Loading an area into a scanner.

namespace {

// A geometry's parent link: its node's ring link.
SYS_GeomNode* SaParentLink(DBD_GeomHdr* g)
{
    return DBM_Addr<SYS_GeomNode>(g->GetNode().GetNextRef());
}

}  // namespace

int SAS_Areas::InitScan(SAS_Scan* scan, unsigned long flags)
{
    if (!scan || !list)
        return 0;
    if (!(flags & 1)) {
        if (scan->eventCount || scan->events.used)
            scan->Clear();
        scan->mode = 0;
        if (flags & 2)
            LinkVoids(list);
        scan->LoadSimNode(list);
        return 1;
    }
    // Full load swept by the shared engine, its slider bound.
    ::InitScan(scan, list, 2);
    if (flags & 8)
        SAS_Scan::CorrectGeomMask(scan);
    if (flags & 2) {
        LinkVoids(list);
        list = CreateScanList(scan);
    }
    if (flags & 4) {
        scan->slider.MakeListData();
        scan->slider.GetFirstL();
    }
    return 1;
}

DBD_GeomHdr* SAS_Areas::CreateScanList(SAS_Scan* scan)
{
    if (!scan || !scan->eventCount)
        return nullptr;
    const std::vector<DBD_GeomHdr*> order = SAS_GeomsByInsertEvents(scan, DBD_GD_SAS_HIDE | DBD_GD_SAS_DELETE);
    for (DBD_GeomHdr* g : order)
        g->GetData()->SetSASMarkFlag(0);
    scan->listHead = SAS_LinkInOrder(order);
    return scan->listHead;
}

DB_GeomGroup* SAS_Areas::LinkVoids(DBD_GeomHdr* l)
{
    if (!l)
        l = list;
    DB_GeomGroup* first = nullptr;
    DB_GeomGroup* last = nullptr;
    for (DBD_GeomHdr* g = l; g;) {
        DBD_GeomHdr* n = SAS_ListNext(g);
        if (g->IsClockwise() || g->GetNodeType() == SGN_GROUP) {
            g = n;
            continue;
        }
        long k = 0;
        for (DBD_GeomHdr* v = n; v && v->IsClockwise(); v = SAS_ListNext(v))
            ++k;
        if (!k) {
            g = n;
            continue;
        }
        DB_GeomGroup* grp = DB_GeomGroup::CreateTemp(0, k);
        if (!grp)
            break;
        grp->GetNode().SetRoot(SaParentLink(g));
        g->GetNode().SetRoot(&grp->GetNode());
        DBD_GeomHdr* v = n;
        for (long i = 0; i < k; ++i, v = SAS_ListNext(v)) {
            grp->AddItm(DBD_GGroupData{DBM_Ref(&v->GetNode()), 0u, 0u});
            v->GetNode().SetRoot(&grp->GetNode());
        }
        SAS_SetListNext(grp, nullptr);
        if (last)
            SAS_SetListNext(last, grp);
        else
            first = grp;
        last = grp;
        g = v;
    }
    return first;
}

int SAS_Areas::UnLinkVoids(DBD_GeomHdr* l)
{
    if (!l)
        l = list;
    for (DBD_GeomHdr* g = l; g; g = SAS_ListNext(g)) {
        // A node without parent links to itself.
        if (g->IsClockwise()) {
            g->GetNode().SetRoot(&g->GetNode());
            continue;
        }
        SYS_GeomNode* up = SaParentLink(g);
        DB_GeomGroup* grp = up ? DB_GeomGroup::Of(DBD_GeomHdr::FromNode(up)) : nullptr;
        if (!grp)
            continue;
        // Its members are the list's own voids: emptied before it goes.
        for (long i = 0; i < grp->GetItmCount(); ++i)
            grp->GetItmDataPtr()[i] = DBD_GGroupData{0u, 0u, 0u};
        SYS_GeomNode* former = SaParentLink(grp);
        g->GetNode().SetRoot(former ? former : &g->GetNode());
        grp->GetNode().SetRoot(&grp->GetNode());
        SAS_SetListNext(grp, nullptr);
        grp->Delete();
    }
    return 0;
}
