// Polygon lists: conversion to and from geometry groups, the box polygon,
// polygon simplification, composite layers and the walk of a result list.
#include "sas_polylist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sas_area.h"
#include "sas_chainseq.h"
#include "sas_dump.h"
#include "sas_lowcross.h"
#include "sas_scan.h"
#include "sas_seg.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"

namespace {

// Moves polygons between linked lists and nested groups, simplifies them, and looks up which
// polygon lies around a point. Outlines run counterclockwise and voids clockwise, and a void
// follows its outline in a list; grouping depends on that order. InitScan loads a list into a
// scanner, from which GetBoundAtPoint and GetBoundsAtPoints get the chains below and above a point
// and pass them to PlBoundFrom. ComLayer owns its polygons, error polygons and scanner, and
// empties the scanner when its polygon list changes. PolyListIter and IslandIter find a polygon's
// group through its ring link.
constexpr long kPlCoordLimit = 1066800000L;
// Where a clamped box edge goes: inside the limit by the point tolerance.
constexpr long kPlClamped = 1066799996L;

void PlAppend(DBD_GeomHdr** head, DBD_GeomHdr** tail, DBD_GeomHdr* g)
{
    // Cuts g off from whatever followed it, so a caller walking g's old list has to read the next
    // link first.
    SAS_SetListNext(g, nullptr);
    if (*tail)
        SAS_SetListNext(*tail, g);
    else
        *head = g;
    *tail = g;
}

void PlFlatten(DB_GeomGroup* g, DBD_GeomHdr** head, DBD_GeomHdr** tail)
{
    if (!g)
        return;
    for (long i = 0; i < g->GetItmCount(); ++i) {
        DBD_GGroupData& it = g->GetItmDataPtr()[i];
        if (SYS_GeomNode* n = it.GetGeom()) {
            g->RecordModifyData(0);
            // The item gives up its polygon, so deleting the group later leaves the polygon alone.
            g->GetItmDataPtr()[i].geom = 0;
            PlAppend(head, tail, DBD_GeomHdr::FromNode(n));
        }
        // The children come right after their parent, which puts voids behind their outline: an
        // outline with two voids gives outline, void, void.
        PlFlatten(g->GetItmDataPtr()[i].GetChild(), head, tail);
    }
}

DB_GeomGroup* PlGroup(long room)
{
    return DB_GeomGroup::CreateTemp(0, room);
}

void PlAddItem(DB_GeomGroup* g, DBD_GeomHdr* geom, DB_GeomGroup* sub)
{
    g->AddItm(DBD_GGroupData{geom ? DBM_Ref(&geom->GetNode()) : 0u, sub ? DBM_Ref(sub) : 0u, 0u});
}

}  // namespace

DBD_GeomHdr* CreateGeomList(DB_GeomGroup* g)
{
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    PlFlatten(g, &head, &tail);
    return head;
}

DBD_GeomHdr* GroupVoids(DBD_GeomHdr* p)
{
    if (!p || p->GetNodeType() != SGN_POLYGON || p->IsClockwise())
        return p;
    long k = 0;
    // The run of voids ends at the next outline: for outline, void, void, outline the count is 2
    // and the last polygon stays out of the group.
    for (DBD_GeomHdr* q = SAS_ListNext(p); q && q->GetNodeType() == SGN_POLYGON && q->IsClockwise();
         q = SAS_ListNext(q))
        ++k;
    if (!k)
        return p;
    DB_GeomGroup* voids = PlGroup(k);
    DB_GeomGroup* top = PlGroup(1);
    if (!voids || !top)
        return p;
    long i = 0;
    for (DBD_GeomHdr* q = SAS_ListNext(p); i < k; q = SAS_ListNext(q), ++i)
        PlAddItem(voids, q, nullptr);
    PlAddItem(top, p, voids);
    return top;
}

DBD_GeomHdr* ListToGroup(DBD_GeomHdr* list)
{
    if (!list || list->GetNodeType() == SGN_GROUP || !SAS_ListNext(list))
        return list;
    // The first polygon sets the direction of the upper level. With outline, void, void, outline,
    // void the top group gets two items, the first with two children and the second with one.
    const int firstCw = list->IsClockwise() ? 1 : 0;
    long same = 0, other = 0;
    for (DBD_GeomHdr* q = list; q; q = SAS_ListNext(q))
        ((q->IsClockwise() ? 1 : 0) == firstCw ? same : other) += 1;
    DB_GeomGroup* top = PlGroup(same);
    if (!top)
        return list;
    for (DBD_GeomHdr* q = list; q;) {
        DBD_GeomHdr* n = SAS_ListNext(q);
        DB_GeomGroup* sub = nullptr;
        if (n && (n->IsClockwise() ? 1 : 0) != firstCw) {
            sub = PlGroup(other);
            while (n && (n->IsClockwise() ? 1 : 0) != firstCw) {
                PlAddItem(sub, n, nullptr);
                n = SAS_ListNext(n);
            }
        }
        PlAddItem(top, q, sub);
        q = n;
    }
    return top;
}

// The caller's box is changed too: an upper coordinate of 2000000000 comes back as 1066799996,
// while one exactly at the limit stays as it is. An empty or inverted box gives null, after the
// clamping.
DBD_GeomHdr* BoxToPoly(SYS_Box& box)
{
    const auto clampLow = [](long v) { return static_cast<int32_t>(v < -kPlCoordLimit ? -kPlClamped : v); };
    const auto clampHigh = [](long v) { return static_cast<int32_t>(v > kPlCoordLimit ? kPlClamped : v); };
    box.lowerLeft.x = clampLow(box.lowerLeft.x);
    box.lowerLeft.y = clampLow(box.lowerLeft.y);
    box.upperRight.x = clampHigh(box.upperRight.x);
    box.upperRight.y = clampHigh(box.upperRight.y);
    if (box.lowerLeft.x >= box.upperRight.x || box.lowerLeft.y >= box.upperRight.y)
        return nullptr;
    DB_Poly* p = DB_Poly::CreateTemp(5, 0);
    if (!p)
        return nullptr;
    const SYS_Point pts[5] = {{box.lowerLeft.x, box.lowerLeft.y}, {box.upperRight.x, box.lowerLeft.y}, {box.upperRight.x, box.upperRight.y}, {box.lowerLeft.x, box.upperRight.y},
                              {box.lowerLeft.x, box.lowerLeft.y}};
    for (int i = 0; i < 5; ++i) {
        p->GetPoint(i)->x = pts[i].x;
        p->GetPoint(i)->y = pts[i].y;
    }
    p->SetClockwiseFlag(0);
    p->SetFilledFlag(1);
    return p;
}

// Returns the number of arcs and corners removed. The first and last corner stay, because a corner
// is dropped only from between two others.
int StraightenPoly(DBD_GeomHdr* poly, double tol)
{
    if (!poly || poly->GetNodeType() != SGN_POLYGON)
        return 0;
    DB_Poly* g = static_cast<DB_Poly*>(poly);
    SAS_Low_Cross lc;
    int changes = 0;
    long i = 1;
    while (i < g->GetPointCount()) {
        const SYS_Point a = g->GetCorner(i - 1), p = g->GetCorner(i);
        if (const DBD_GeomArc* arc = g->GetArc(i - 1)) {
            const double mx = (double(a.x) + p.x) / 2 - arc->x, my = (double(a.y) + p.y) / 2 - arc->y;
            // The arc's height over its chord is the radius minus the distance from the centre to
            // the chord's middle. With radius 100 and distance 98 the height is 2: the arc becomes
            // straight for tol 3 and stays for tol 1. A radius not above tol loses its arc
            // outright.
            const double keep = std::fabs(double(arc->radius)) - tol;
            if (keep > 0 && mx * mx + my * my < keep * keep) {
                ++i;
                continue;
            }
            g->DeleteArc(i - 1);
            ++changes;
        }
        // The corner before p, between two straight pieces.
        if (i >= 2 && !g->GetArc(i - 2)) {
            const SYS_Point b = g->GetCorner(i - 2);
            const double turn = (double(b.x) - a.x) * (double(a.x) - p.x) + (double(b.y) - a.y) * (double(a.y) - p.y);
            // A negative value means the path turns back on itself at a, and such a spike is kept.
            // For (0, 0), (50, 1), (100, 0) the value is 2499, and the middle corner goes if tol
            // is 1 or more.
            if (turn >= 0) {
                const SYS_Point f = lc.Projection(&a, &b, &p);
                const double dx = double(a.x) - f.x, dy = double(a.y) - f.y;
                if (dx * dx + dy * dy <= tol * tol) {
                    g->DeleteCorner(i - 1);
                    ++changes;
                    // p has moved to i - 1, so i already names the corner after it.
                    continue;
                }
            }
        }
        ++i;
    }
    return changes;
}

// ---------------------------------------------------------------------------
// Scanners over polygon lists.

std::vector<DBD_GeomHdr*> SAS_GeomsByInsertEvents(SAS_Scan* scan, uint32_t skip)
{
    // The mark lets a geometry in once even if it has several insert events. The marks are still
    // set on return, and the caller has to clear them.
    std::vector<DBD_GeomHdr*> order;
    for (long i = 0; i < scan->eventCount; ++i) {
        const XItem& e = scan->events.items[i];
        if (e.GetType() != 0 || !e.data)
            continue;
        DBD_GeomData* d = e.GetNode();
        DBD_GeomHdr* h = d->GetHeader();
        if (!h || (d->dataFlags & (skip | DBD_GD_SAS_MARK)))
            continue;
        d->SetSASMarkFlag(1);
        order.push_back(h);
    }
    return order;
}

namespace {

// The geometry list of a fully loaded scanner, rebuilt in the order of its
// insert events (each geometry once, linked forward and back); geometries
// no insert event names keep their order after them, so that none is lost.
// The scanner's y extent is widened by half the widest following geometry,
// its slicing set up again and every geometry given its slice mask.
void PlRelinkByEvents(SAS_Scan* scan, DBD_GeomHdr* list)
{
    std::vector<DBD_GeomHdr*> order = SAS_GeomsByInsertEvents(scan, 0);
    long widest = 0;
    for (size_t i = 1; i < order.size(); ++i)
        widest = std::max<long>(widest, order[i]->GetWidth());
    // This walk still needs the old links, so it comes before the new linking.
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        if (!g->GetData() || !g->GetData()->IsSASMarkFlag())
            order.push_back(g);
    scan->listHead = SAS_LinkInOrder(order);

    const long half = widest / 2;
    scan->ymin -= half;
    scan->ymax += half;
    scan->winQuery.margin = half;
    scan->winQuery.InitRng(scan->ymin, scan->ymax);
    for (DBD_GeomHdr* g : order) {
        DBD_GeomData* d = g->GetData();
        // Geometries that no insert event named carry no mark and are passed over.
        if (!d || !d->IsSASMarkFlag())
            continue;
        SAS_SetGeomMask(scan, g);
        d->SetSASMarkFlag(0);
    }
}

DBD_GeomHdr* PlEventPoly(const XItem* e)
{
    if (!e || !e->data)
        return nullptr;
    return e->GetNode()->GetHeader();
}

DBD_GeomHdr* PlItemPoly(SAS_YSlider& sl, int pos)
{
    SAS_YItem* it = sl.GetYItem(pos);
    return it ? PlEventPoly(it->event) : nullptr;
}

// The polygon of the chain at or below a point (position below) with the
// chain above it (position above); at(pos) gives the polygon of the chain
// at a position. With stepOut, from a void's chains out to the outline.
template <class ChainAt>
DBD_GeomHdr* PlBoundFrom(int below, int above, int stepOut, ChainAt at)
{
    if (below < 1 || above < 1)
        return nullptr;
    DBD_GeomHdr* b = at(below);
    DBD_GeomHdr* a = at(above);
    if (!a || !b)
        return nullptr;
    if (!stepOut || !b->IsClockwise())
        return b;
    if (!a->IsClockwise())
        return a;
    // Below a void's chain: its other chain further down, then what lies
    // below that, until a chain of an outline is met.
    int pos = below;
    DBD_GeomHdr* v = b;
    for (;;) {
        // For chains O, V, V, W, W, O from the bottom and a point between the third and fourth,
        // the search finds V's other chain at 2 and then O at 1. pos goes down each time, so the
        // loop ends.
        int other = pos - 1;
        while (other >= 1 && at(other) != v)
            --other;
        if (other <= 1)
            return nullptr;
        pos = other - 1;
        v = at(pos);
        if (!v)
            return nullptr;
        if (!v->IsClockwise())
            return v;
    }
}

// A scanner ready for point queries: prepared from the list when it holds
// no events (a simply loaded one is cleared first); null when it stays
// empty.
SAS_Scan* PlPointScan(SAS_Scan* scan, DBD_GeomHdr* list)
{
    if (!scan)
        return nullptr;
    if (scan->mode == 1)
        scan->Clear();
    if (!scan->eventCount && list)
        InitScan(scan, list, 59);
    return scan->eventCount ? scan : nullptr;
}

}  // namespace

// Without flag 2 the list is just handed to LoadSimNode and the other flags have no effect. In a
// full load 32 takes precedence over 4, and whatever the scanner held before is cleared.
int InitScan(SAS_Scan* scan, DBD_GeomHdr* list, unsigned long flags)
{
    if (!scan || !list)
        return 0;
    if (scan->eventCount || scan->events.used)
        scan->Clear();
    if (!(flags & 2)) {
        scan->LoadSimNode(list);
        return 1;
    }
    // Full load through the shared sweep: every geometry's insert events,
    // sorted, then swept (without crossing tests when bit 16 asks so).
    UPD_Data::Get()->inList.Clear();
    // A polygon's arcs split for the load may leave its list links turned
    // round: the members are taken first and linked again after.
    std::vector<DBD_GeomHdr*> members;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        members.push_back(g);
    const SYS_Ref headPrev = list->GetScanPrevRef();
    for (DBD_GeomHdr* g : members)
        scan->LoadNode(&g->GetNode());
    SAS_LinkInOrder(members);
    list->SetScanPrevRef(headPrev);
    scan->SortX();
    const long level = scan->editLevel;
    if (flags & 16)
        scan->editLevel = 1;
    scan->Update();
    scan->editLevel = level;
    scan->slider.Init(scan);
    scan->sliderRefs = 0;
    if (flags & 32)
        scan->SetDiSl(1);
    else if (flags & 4)
        scan->slider.MakeListData();
    scan->slider.GetFirstL();
    scan->mode = 2;
    if (flags & 8)
        PlRelinkByEvents(scan, list);
    return 1;
}

DBD_GeomHdr* GetBoundAtPoint(SYS_Point& p, SAS_Scan* scan, DBD_GeomHdr* list, int stepOut)
{
    if (!PlPointScan(scan, list))
        return nullptr;
    SAS_YSlider& sl = scan->slider;
    const int below = sl.Go(p);
    return PlBoundFrom(below, static_cast<int>(sl.above), stepOut, [&sl](int pos) { return PlItemPoly(sl, pos); });
}

void GetBoundsAtPoints(const SYS_Point* pts, long n, SAS_Scan* scan, DBD_GeomHdr* list, int stepOut,
                       DBD_GeomHdr** out)
{
    // Points for which nothing is found keep this null, among them those right of the last event.
    for (long i = 0; i < n; ++i)
        out[i] = nullptr;
    if (n <= 0 || !PlPointScan(scan, list) || !scan->slider.scan)
        return;
    const SAS_YSlider& sl = scan->slider;
    const XItem* ev = sl.scan->events.items;
    const long evCount = sl.evCount;
    // Each point's place in the event sequence, as the slider's Go finds it:
    // the first event at or right of p.x, then the events at p.x below p and
    // an insert at or above p.
    std::vector<std::pair<long, long>> order;  // (events before the point, point)
    order.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const SYS_Point& p = pts[i];
        long t = sl.Xind(p.x, 0, static_cast<int>(evCount) - 1, 0);
        if (t >= evCount)
            continue;
        while (t < evCount) {
            const SYS_Point q = ev[t].GetPnt();
            if (q.x != p.x)
                break;
            if (q.y < p.y) {
                ++t;
                continue;
            }
            // An insert at or above p at the same x is counted as passed, so a chain that begins
            // there is already present.
            if (ev[t].GetType() == 0)
                ++t;
            break;
        }
        order.emplace_back(t, i);
    }
    // Sorted by event place, the points can be served in one forward pass; the second number puts
    // the answer back at the caller's index. Places 5, 2 and 9 are served as 2, 5, 9.
    std::sort(order.begin(), order.end());
    // One pass over the events; each point is located when the sweep has
    // reached its place.
    SAS_ChainSeq seq;
    seq.Reserve(scan->maxDepth);
    long at = 0;
    auto chainAt = [&seq](int pos) { return PlEventPoly(seq.At(pos)); };
    for (const auto& [t, i] : order) {
        for (; at < t; ++at)
            seq.Apply(ev + at);
        int above = 0;
        const int below = seq.Locate(pts[i], above);
        out[i] = PlBoundFrom(below, above, stepOut, chainAt);
    }
}

// ---------------------------------------------------------------------------
// Composite layers.

ComLayer::~ComLayer()
{
    DelAll();
}

// Forgets the pointers without deleting anything, so it suits a layer that holds nothing yet.
void ComLayer::InitComLayer()
{
    geomList = errList = nullptr;
    scanner = nullptr;
}

void ComLayer::ClearComErrors()
{
    SAS_DeleteList(errList);
    errList = nullptr;
}

void ComLayer::ClearScan()
{
    if (scanner) {
        // The event count goes to zero before Clear; when ClearComLayer calls this, it has already
        // deleted the polygons of the layer.
        scanner->eventCount = 0;
        scanner->Clear();
    }
}

void ComLayer::ClearComLayer()
{
    SAS_DeleteList(geomList);
    geomList = nullptr;
    ClearComErrors();
    ClearScan();
}

void ComLayer::DelAll()
{
    SAS_DeleteList(geomList);
    geomList = nullptr;
    ClearComErrors();
    if (scanner) {
        scanner->eventCount = 0;
        delete scanner;
        scanner = nullptr;
    }
}

// A group is used up: its polygons come back as a list and the group itself is deleted, so the
// caller's pointer to it is dead. Other lists pass through unchanged.
DBD_GeomHdr* FlattenGroupArg(DBD_GeomHdr* list)
{
    DB_GeomGroup* g = DB_GeomGroup::Of(list);
    if (!g)
        return list;
    DBD_GeomHdr* flat = CreateGeomList(g);
    g->Delete();
    return flat;
}

// Adds copies in front of the present polygons. A plain list stays with the caller, but a group is
// taken apart and deleted.
DBD_GeomHdr* ComLayer::CopyList(DBD_GeomHdr* list)
{
    if (!list)
        return geomList;
    ClearScan();
    const int group = list->GetNodeType() == SGN_GROUP;
    list = FlattenGroupArg(list);
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (DBD_GeomHdr* q = list; q; q = SAS_ListNext(q))
        if (DBD_GeomHdr* c = q->Copy(nullptr))
            PlAppend(&head, &tail, c);
    // A flattened group's polygons were the group's: they go with it.
    if (group)
        SAS_DeleteList(list);
    if (!head)
        return geomList;
    SAS_SetListNext(tail, geomList);
    geomList = head;
    return geomList;
}

DBD_GeomHdr* ComLayer::CopyList(ComLayer* other)
{
    return other ? CopyList(other->geomList) : geomList;
}

// Takes the polygons over without copying: adding A, B to a layer with C gives A, B, C, and the
// layer then deletes them.
DBD_GeomHdr* ComLayer::AddList(DBD_GeomHdr* list)
{
    if (!list)
        return geomList;
    ClearScan();
    list = FlattenGroupArg(list);
    if (!list)
        return geomList;
    DBD_GeomHdr* tail = list;
    while (SAS_ListNext(tail))
        tail = SAS_ListNext(tail);
    SAS_SetListNext(tail, geomList);
    geomList = list;
    return geomList;
}

DBD_GeomHdr* ComLayer::AddList(ComLayer* other)
{
    if (!other)
        return geomList;
    DBD_GeomHdr* h = AddList(other->geomList);
    // The polygons now belong to this layer; left in other they would be deleted twice.
    other->geomList = nullptr;
    other->ClearScan();
    return h;
}

// The first part written starts with L unless the caller appends, a later part with l. With id 3
// and append 0 the modes are L2Composite and l2CompError; without polygons the errors get
// L2CompError.
void ComLayer::Save(const char* path, int append)
{
    if (!path)
        return;
    char mode[64];
    int written = 0;
    if (geomList) {
        std::snprintf(mode, sizeof mode, append ? "l%ld%s" : "L%ld%s", id - 1, "Composite");
        F_Poly(geomList, path, mode);
        written = 1;
    }
    if (errList) {
        std::snprintf(mode, sizeof mode, (!written && !append) ? "L%ld%s" : "l%ld%s", id - 1, "CompError");
        F_Poly(errList, path, mode);
    }
}

// ---------------------------------------------------------------------------
// The walk of a result list.

void PolyListIter::SetParent(DBD_GeomHdr* list)
{
    head = current = list;
    voidCursor = voidEnd = 0;
    groupNode = nullptr;
}

// Prepares the voids of the current outline. Following the ring ends at a group node, at null or
// back at the start, and only a group with a single item is used, as GroupVoids builds it.
int PolyListIter::GetGroupRange()
{
    voidCursor = voidEnd = 0;
    groupNode = nullptr;
    if (!current)
        return 0;
    // The ring link of a group member leads to its group's node.
    const SYS_GeomNode* own = &current->GetNode();
    const SYS_GeomNode* n = DBM_Addr<SYS_GeomNode>(own->GetNextRef());
    while (n && n != own && n->GetGeomType() != SGN_GROUP)
        n = DBM_Addr<SYS_GeomNode>(n->GetNextRef());
    if (!n || n == own)
        return 0;
    DB_GeomGroup* g = DB_GeomGroup::Of(DBD_GeomHdr::FromNode(n));
    if (!g || g->GetItmCount() != 1)
        return 0;
    groupNode = g->GetItmDataPtr()[0].GetChild();
    if (!groupNode)
        return 0;
    voidEnd = groupNode->GetItmCount();
    return 1;
}

DBD_GeomHdr* PolyListIter::GetFirstPoly()
{
    current = head;
    groupNode = nullptr;
    voidCursor = voidEnd = 0;
    if (!head || head->IsTempGeom())
        return current;
    while (current && current->IsClockwise())
        current = SAS_ListNext(current);
    GetGroupRange();
    return current;
}

DBD_GeomHdr* PolyListIter::GetNextPoly()
{
    if (!current)
        return nullptr;
    // Temporary polygons are walked in plain list order, voids included.
    if (current->IsTempGeom()) {
        current = SAS_ListNext(current);
        return current;
    }
    if (groupNode && voidCursor < voidEnd) {
        // current stays on the outline while its voids are handed out, so GetGeomExtents without a
        // polygon still measures the outline.
        SYS_GeomNode* n = groupNode->GetItmDataPtr()[voidCursor++].GetGeom();
        return n ? DBD_GeomHdr::FromNode(n) : nullptr;
    }
    do
        current = SAS_ListNext(current);
    while (current && current->IsClockwise());
    GetGroupRange();
    return current;
}

void PolyListIter::GetGeomExtents(SYS_Box& box, DBD_GeomHdr* poly) const
{
    if (!poly)
        poly = current;
    if (!poly)
        return;
    ODB_PolyGeomIter it(&poly->GetNode());
    it.GetExtents(&box, 1);
}

void PolyListIter::Save(const char* path)
{
    if (!path)
        return;
    if (FILE* f = std::fopen(path, "w"))
        std::fclose(f);
    // A copy walks the list, so the caller's own position is not disturbed.
    PolyListIter it(*this);
    int running = 0, outline = 0, inOutline = 0;
    for (DBD_GeomHdr* g = it.GetFirstPoly(); g; g = it.GetNextPoly()) {
        ++running;
        if (FILE* f = std::fopen(path, "a")) {
            if (g->IsClockwise()) {
                // An outline with two voids and then a second outline give Outline1, Void{1,1},
                // Void{1,2}, Outline2, with running numbers 1 to 4.
                ++inOutline;
                std::fprintf(f, ";%d Void{%d,%d}\n", running, outline, inOutline);
            } else {
                ++outline;
                inOutline = 0;
                std::fprintf(f, ";%d Outline%d\n", running, outline);
            }
            std::fclose(f);
        }
        F_Poly(g, path, "a");
    }
}

// ---------------------------------------------------------------------------
// The other members of a group.

IslandIter& IslandIter::operator=(const IslandIter& o)
{
    if (this == &o)
        return *this;
    group = o.group;
    first = last = nullptr;
    // The bounds are worked out again from the group, with first one place before the items and
    // last on the final item.
    if (DB_GeomGroup* g = DB_GeomGroup::Of(group)) {
        first = g->GetItmDataPtr() - 1;
        last = first + g->GetItmCount();
    }
    cursor = o.cursor;
    node = o.node;
    return *this;
}

// Accepts a group of any size, and NextIsland then starts at its first item without skipping hdr's
// own. On failure the earlier group and cursor remain, though node is null.
int IslandIter::SetStart(DBD_GeomHdr* hdr)
{
    node = nullptr;
    if (!hdr)
        return 0;
    // The ring link of a group member leads to its group's node.
    SYS_GeomNode* own = &hdr->GetNode();
    SYS_GeomNode* n = DBM_Addr<SYS_GeomNode>(own->GetNextRef());
    while (n && n != own && n->GetGeomType() != SGN_GROUP)
        n = DBM_Addr<SYS_GeomNode>(n->GetNextRef());
    if (!n || n == own)
        return 0;
    node = n;
    group = DBD_GeomHdr::FromNode(n);
    DB_GeomGroup* g = DB_GeomGroup::Of(group);
    first = g->GetItmDataPtr() - 1;
    last = first + g->GetItmCount();
    cursor = first;
    return 1;
}

int IslandIter::NextIsland(DBD_GeomHdr** out)
{
    if (!cursor || cursor >= last)
        return 0;
    // Stepping comes before reading because the cursor starts one place before the items: three
    // items give three results, and the fourth call returns 0.
    ++cursor;
    node = cursor->GetGeom();
    // An item without a polygon still returns 1, with null in out.
    if (out)
        *out = node ? DBD_GeomHdr::FromNode(node) : nullptr;
    return 1;
}
