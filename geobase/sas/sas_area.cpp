// The area engine: inputs queued as members of input 0 or 1 (offset on
// entry when asked), loaded as X events into the shared sweep, swept with
// counts per piece, and the bounding pieces traced into chains; union,
// intersection and difference publish the chains as polygon lists.
#include "sas_area.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "sas_boxgrid.h"
#include "sas_scan.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sgu.h"
#include "ssmcheck.h"

namespace {

// Chain ends closer than this in x and y are one end.
constexpr long kAreaEndSnap = 4;
// Circles and rings smaller than this radius are not queued.
constexpr long kAreaMinRadius = 4;
// Half width of a polyline drawn without one.
constexpr long kAreaMinHalfWidth = 100;
// Arcs of a result bulging less than this off their chords are written
// straight.
constexpr double kAreaFlatArc = 0.5;
// The area bits every input path clears.
constexpr uint32_t kAreaBitsKeep = 0xf09fffffu;

// One expander is built on the first call and shared by the AddPolygon calls. AddPolygon assigns a
// fresh SGU_Expand after each ExpandPolyGeom, so nothing from one geometry carries over to the
// next; a new caller has to do the same.
SGU_Expand& AreaExpander()
{
    static SGU_Expand e;
    return e;
}

// Pushes at the head, so a list built this way runs in the reverse of the order in which its
// members were queued.
void AreaLinkList(DBD_GeomHdr** head, DBD_GeomHdr* g)
{
    SAS_SetListNext(g, *head);
    *head = g;
}

// A closed three-point circle polygon of radius r (negative: clockwise).
DB_Poly* AreaCirclePoly(const SYS_Point& c, long r)
{
    // The points are leftmost, rightmost, leftmost, joined by two half circles, and the sign of r
    // sets the arcs' direction and the clockwise flag together. For c = (100, 50) and r = -10 the
    // points are (90, 50), (110, 50), (90, 50) and both arcs carry radius -10.
    DB_Poly* p = DB_Poly::CreateTemp(3, 0);
    if (!p)
        return nullptr;
    const long R = std::labs(r);
    DBD_GeomPoint* pts = p->GetFirstPoint();
    pts[0].x = c.x - R;
    pts[0].y = c.y;
    pts[1].x = c.x + R;
    pts[1].y = c.y;
    pts[2].x = c.x - R;
    pts[2].y = c.y;
    p->InsertArc(0, c, r);
    p->InsertArc(1, c, r);
    p->SetClockwiseFlag(r < 0);
    p->SetFilledFlag(1);
    return p;
}

// An exact match, where AreaNear allows a tolerance; a null p matches nothing.
int AreaSamePoint(const SYS_Point& a, const ChainPoint* p)
{
    return p && a.x == p->x && a.y == p->y;
}

int AreaNear(const ChainPoint* e, const SYS_Point& p)
{
    // The comparison is strict and made per axis: ends 3 apart in both x and y are one end, ends 4
    // apart in either are two.
    return std::labs(static_cast<long>(e->y) - p.y) < kAreaEndSnap &&
           std::labs(static_cast<long>(e->x) - p.x) < kAreaEndSnap;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists.

DBD_GeomHdr* SAS_ListNext(const DBD_GeomHdr* g)
{
    return g ? DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef()) : nullptr;
}

void SAS_SetListNext(DBD_GeomHdr* g, DBD_GeomHdr* next)
{
    // A stored reference of 0 ends a list, which is what SAS_ListNext turns back into null.
    g->SetScanNextRef(next ? DBM_Ref(next) : 0);
}

DBD_GeomHdr* SAS_LinkInOrder(const std::vector<DBD_GeomHdr*>& order)
{
    // A member's next link is set when its successor is visited, so the last one needs the extra
    // step after the loop to cut off whatever it pointed at before. An empty order gives a null
    // list.
    DBD_GeomHdr* prev = nullptr;
    for (DBD_GeomHdr* g : order) {
        g->SetScanPrevRef(prev ? DBM_Ref(prev) : 0);
        if (prev)
            SAS_SetListNext(prev, g);
        prev = g;
    }
    if (prev)
        SAS_SetListNext(prev, nullptr);
    return order.empty() ? nullptr : order.front();
}

void SAS_DeleteList(DBD_GeomHdr* list)
{
    while (list) {
        // The successor is read before the geometry is deleted, since the link lives in the
        // geometry itself.
        DBD_GeomHdr* n = SAS_ListNext(list);
        SAS_SetListNext(list, nullptr);
        list->Delete();
        list = n;
    }
}

int RemoveRedundantPoints(DBD_GeomHdr* g)
{
    return static_cast<int>(StraightenAxisRuns(g));
}

// ---------------------------------------------------------------------------
// Life cycle and inputs.

AreaData::AreaData()
{
    // Points, arcs and open-end cells come from this one pool, so its item size has to be the
    // largest of the three. A new kind of cell taken from pointMem must be added to this list.
    pointMem.Init(static_cast<int>(std::max({sizeof(ChainPoint), sizeof(ChainArc), sizeof(OpenEnd)})), 1024);
    nodeMem.Init(static_cast<int>(sizeof(AreaTreeNode)), 1024);
    Clear();
}

AreaData::~AreaData()
{
    // The global used for test hatching may point at this object's own pool; it is dropped here so
    // that it does not outlive the pool.
    if (AreaChainMem() == &pointMem)
        ForgetAreaChainMem();
    DeleteQueuedInputs();
    SAS_DeleteList(tempList);
    tempList = nullptr;
    if (resultScan) {
        resultScan->Clear();
        SAS_DeleteList(resultScan->listHead);
        resultScan->listHead = nullptr;
        delete resultScan;
    }
    if (ownBars)
        delete bars;
    // The moved inputs are deleted here only while the scan still heads its list with them;
    // another head means the list is not ours to delete. The question has to be settled before the
    // scan goes, because it reads scan->listHead.
    DBD_GeomHdr* moved = scan && scan->listHead == movedList ? movedList : nullptr;
    delete scan;
    SAS_DeleteList(moved);
    pointMem.DelAll();
    nodeMem.DelAll();
}

// Brings the object back to its starting state, and serves the constructor too, where it makes the
// scan. Queued inputs, temporary copies and polygons still listed in resultScan are deleted, while
// the scan and both pools are kept for reuse.
void AreaData::Clear()
{
    chkFunc = nullptr;
    visInfo.clear();
    if (ownBars)
        delete bars;
    ownBars = 0;
    bars = nullptr;
    barMask = 0;
    inputCount = resultCount = 0;
    levelBase = 0;
    DeleteQueuedInputs();
    if (resultScan) {
        resultScan->Clear();
        SAS_DeleteList(resultScan->listHead);
        resultScan->listHead = nullptr;
    }
    DBD_GeomHdr* moved = scan && scan->listHead == movedList ? movedList : nullptr;
    if (!scan)
        scan = new SAS_Scan(0);
    else
        scan->Clear();
    // The scan lets go of its list head before the moved geometries are deleted, so it is not left
    // pointing at them.
    scan->listHead = nullptr;
    // The inputs the multi-area sweep took over from tempList.
    SAS_DeleteList(moved);
    movedList = nullptr;
    slider = &scan->slider;
    SAS_DeleteList(tempList);
    tempList = nullptr;
    // FreeAll takes back every node, point and open-end cell at once, so the tree roots and both
    // open-end lists must be nulled with it or they would point into reused memory.
    pointMem.FreeAll();
    nodeMem.FreeAll();
    treeRoots = nullptr;
    openUp = openDown = nullptr;
    engine = nullptr;
    // With these levels nothing of input 0 and one layer of input 1 cover the whole plane.
    // IsBoundary asks for count1 of at least 1 when not subtracting, so a run fed with input 0
    // members alone gives their union.
    level0 = 0;
    level1 = 1;
    sign0 = sign1 = 1;
    curInput = 0;
    subtract = 0;
    // Events queued for a run that never came are dropped by the next run.
    directEvents = 0;
}

// Geometries queued on the input lists were handed over for a calculation,
// which deletes them after its sweep: those no run took are deleted here.
void AreaData::DeleteQueuedInputs()
{
    // tempList is not among these lists; Clear and the destructor delete it themselves.
    for (DBD_GeomHdr** list : {&input0List, &input0SecondList, &input1List, &input1SecondList, &plainList}) {
        SAS_DeleteList(*list);
        *list = nullptr;
    }
}

void AreaData::SetDecMode(int m)
{
    decMode = m;
}

// The level is the count the sweep starts from below the lowest piece, that is, how often the
// input covers the outside. The sign tells whether the member bits are taken as they are or
// reversed. The input named here also becomes the one AddGeomInt marks its geometries for.
int AreaData::SetInput(int which, int level, int sign)
{
    if (which) {
        level1 = level;
        sign1 = sign;
        curInput = 1;
    } else {
        level0 = level;
        sign0 = sign;
        curInput = 0;
    }
    return 1;
}

void AreaData::AddGeomInt(DBD_GeomHdr* geom, short side)
{
    if (!geom)
        return;
    DBD_GeomData* d = geom->GetData();
    // The mask clears the four input bits but leaves 0x800000 and 0x100000 standing, which AddGeom
    // and AddGeomCent rely on.
    d->dataFlags &= kAreaBitsKeep;
    if (side == 0)
        return;
    // Two bits per input: 0x400000 and 0x8000000 count a geometry with its orientation, 0x200000
    // and 0x4000000 against it. SetSegCounts turns them into the +1 or -1 of a piece.
    if (curInput == 0)
        d->dataFlags |= side > 0 ? 0x400000u : 0x200000u;
    else
        d->dataFlags |= side > 0 ? 0x8000000u : 0x4000000u;
    AreaLinkList(&tempList, geom);
}

// Queues prepared copies on tempList and leaves geom itself off the lists, so geom stays with the
// caller. Circles and closed polygons give one outline or two, open polylines a track. The result
// is 1 for a circle and 0 for the other types whether or not something was queued, so it does not
// tell success.
int AreaData::AddPolygon(DBD_GeomHdr* geom, long dist, short side, short orient)
{
    if (!geom)
        return 0;
    const int type = static_cast<int>(geom->GetNodeType());
    if (type == SGN_CIRCLE) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(geom->GetDataPtr());
        long r = c->radius;
        // Without a side the sign of the radius decides: a negative radius counts against.
        if (side == 0)
            side = r < 0 ? -1 : 1;
        r = std::labs(r);
        const long grow = static_cast<long>(side) * dist;
        const long R = r + grow;
        if (R >= kAreaMinRadius) {
            short s = side;
            // An unfilled circle counts as a band. With r = 100, dist = 10 and side 1, radius 110
            // is queued first and radius 90 after it, drawn clockwise: the band counts +1 and the
            // middle 0. With side -1 the first circle is 90 and the second 110; the flip to 1
            // makes the band count -1 and the middle again 0.
            if (!geom->IsFilled() && dist != 0 && s < 1)
                s = static_cast<short>(-s);
            if (DB_Poly* p = AreaCirclePoly(SYS_Point(c->x, c->y), R))
                AddGeomInt(p, s);
        }
        // A filled circle needs its one outline only, and with no offset the two circles of a band
        // would coincide and cancel.
        if (geom->IsFilled() || grow == 0)
            return 1;
        const long R2 = r - grow;
        if (R2 >= kAreaMinRadius)
            if (DB_Poly* p = AreaCirclePoly(SYS_Point(c->x, c->y), -R2))
                AddGeomInt(p, 1);
        return 1;
    }
    if (type != SGN_POLYGON)
        return 0;
    // Only a temporary geometry is rewritten in place. This comes before the points are counted
    // and the ends fetched, since both steps can change them.
    if (geom->IsTempGeom()) {
        RemoveRedundantPoints(geom);
        ODB_PolyGeomIter it(&geom->GetNode());
        it.MakeAllMonoArcs();
    }
    const long n = geom->GetPointCount();
    if (n < 2)
        return 0;
    const DBD_GeomPoint* f = geom->GetFirstPoint();
    const DBD_GeomPoint* l = geom->GetLastPoint();
    SGU_Expand& ex = AreaExpander();
    // The first point repeated exactly at the end makes a polygon closed; anything else is treated
    // as a polyline with a width.
    if (f->x == l->x && f->y == l->y) {
        // The side is meant relative to the inside, so it is multiplied by the orientation: side 1
        // on a clockwise polygon gives s = -1, and the clockwise pieces counted against their
        // direction still add +1 inside. With no side given the drawn direction is used as it is.
        const int o = orient ? orient : (SGU::VerticesOrder(geom) > 0 ? 1 : -1);
        const short s = static_cast<short>(side ? side * o : 1);
        auto offset = [&](long d) -> DB_Poly* {
            DB_Poly* p = DB_Poly::CreateTemp(0, 2 * n);
            if (!p)
                return nullptr;
            ODB_PolyGeomIter in(&geom->GetNode());
            ODB_PolyGeomIter out(&p->GetNode());
            ex.ExpandPolyGeom(&in, d, ExpClosed, &out, nullptr);
            ex = SGU_Expand();
            p->SetFilledFlag(1);
            // The expanded outline may come back without its closing point; it is added here,
            // because an open outline would leave chains in the sweep that never meet.
            const long k = p->GetPointCount();
            if (k > 1) {
                const DBD_GeomPoint* a = p->GetFirstPoint();
                const DBD_GeomPoint* b = p->GetLastPoint();
                if (a->x != b->x || a->y != b->y)
                    p->AddCorner(a->Get());
            }
            return p;
        };
        // With no offset a single filled copy is queued, even when the polygon is not filled: the
        // area counts and there is no band.
        if (dist == 0) {
            DB_Poly* p = DB_Poly::CreateTemp(0, n);
            if (!p)
                return 0;
            SGU::PolyCopy(*static_cast<DB_Poly*>(geom), p);
            p->SetFilledFlag(1);
            AddGeomInt(p, s);
            return 0;
        }
        // The two outlines are offset to opposite sides and counted with opposite signs, so an
        // unfilled polygon ends up as the band between them. A filled one stops after the first.
        if (DB_Poly* p = offset(-s * dist))
            AddGeomInt(p, s);
        if (geom->IsFilled())
            return 0;
        if (DB_Poly* p = offset(s * dist))
            AddGeomInt(p, static_cast<short>(-s));
        return 0;
    }
    // The half width is dist or, failing that, half the drawn width, and at least 100: a width of
    // 500 gives 250, a width of 120 gives 100 and not 60.
    long d = dist ? dist : geom->GetWidth() / 2;
    d = std::max(d, kAreaMinHalfWidth);
    DB_Poly* side0 = DB_Poly::CreateTemp(0, 2 * n + 8);
    DB_Poly* side1 = DB_Poly::CreateTemp(0, 2 * n + 8);
    if (!side0 || !side1) {
        if (side0)
            side0->Delete();
        if (side1)
            side1->Delete();
        return 0;
    }
    {
        ODB_PolyGeomIter in(&geom->GetNode());
        ODB_PolyGeomIter o0(&side0->GetNode());
        ODB_PolyGeomIter o1(&side1->GetNode());
        ex.ExpandPolyGeom(&in, d, ExpTwoSides, &o0, &o1);
        ex = SGU_Expand();
    }
    const auto pointsMatch = [](const DBD_GeomPoint* a, const DBD_GeomPoint* b) {
        return a->x == b->x && a->y == b->y;
    };
    // The two sides bound a track only if they start and end at the same points. If they do not,
    // the loop would stay open and its counts would leak past the ends, so both are given up and
    // nothing is queued.
    if (side0->GetPointCount() < 2 || side1->GetPointCount() < 2 ||
        !pointsMatch(side0->GetFirstPoint(), side1->GetFirstPoint()) ||
        !pointsMatch(side0->GetLastPoint(), side1->GetLastPoint())) {
        side0->Delete();
        side1->Delete();
        return 0;
    }
    side0->SetFilledFlag(1);
    side1->SetFilledFlag(1);
    // Side 0 runs left of the travel, side 1 right of it: the track is the
    // loop out along side 1 and back along side 0, so side 1 counts with its
    // order and side 0 against it.
    AddGeomInt(side0, -1);
    AddGeomInt(side1, 1);
    return 0;
}

// Queues g itself, not a copy: it is straightened and marked in place, and the list it joins now
// owns it. side0 wins when both sides are given. The result is the number of inputs queued so far,
// 0 when g is refused.
int AreaData::AddGeom(DBD_GeomHdr* g, short side0, short side1, short second)
{
    if (!g || g->GetPointCount() < 2)
        return 0;
    RemoveRedundantPoints(g);
    DBD_GeomData* d = g->GetData();
    d->dataFlags &= kAreaBitsKeep;
    if (side0) {
        d->dataFlags |= side0 < 1 ? 0x200000u : 0x400000u;
        if (second)
            d->dataFlags |= 0x100000u;
        AreaLinkList(second ? &input0SecondList : &input0List, g);
    } else if (side1) {
        d->dataFlags |= side1 < 0 ? 0x4000000u : 0x8000000u;
        if (second)
            d->dataFlags |= 0x100000u;
        AreaLinkList(second ? &input1SecondList : &input1List, g);
    } else {
        if (second)
            d->dataFlags |= 0x100000u;
        // With neither side given no input bit is set, so the pieces get no count and bound
        // nothing. Those marked 0x800000 still go to tempList, which UpdateAlg loads into the
        // sweep; the others go to plainList, which it does not load.
        AreaLinkList((d->dataFlags & 0x800000u) ? &tempList : &plainList, g);
    }
    return ++inputCount;
}

int AreaData::AddGeomCent(DBD_GeomHdr* g, short second)
{
    if (!g)
        return 0;
    // The mark must be set before the call, which reads it to choose the list; it outlives the
    // clearing of the area bits there.
    g->GetData()->dataFlags |= 0x800000u;
    return AddGeom(g, 0, 0, second);
}

namespace {

void AreaPushEvent(XItem* e, DBD_GeomHdr* g, int index, int dir)
{
    *e = XItem(&g->GetNode(), 0, 0);
    e->SetOffSet(index);
    e->SetDir(dir);
}

}  // namespace

// Adds one event for each stretch of the outline that keeps one direction, placed where the
// stretch has its low end. Returns the number added, 0 when there is nothing to sweep, or -1 when
// the array cannot grow; events added before such a failure stay in the array.
long AreaGeomEvents(DBD_GeomHdr* g, XItemArr& arr)
{
    DBD_GeomData* d = g->GetData();
    if (!d)
        return 0;
    if (d->IsCircle()) {
        XItem* e = arr.Expand(2);
        if (!e)
            return -1;
        // Expand has already raised used and returns the start of the array, so the new items are
        // the last two.
        e += arr.used - 2;
        e[0] = XItem(&g->GetNode(), 0, 0);
        e[0].SetDir(1);
        e[1] = XItem(&g->GetNode(), 0, 2);
        e[1].SetDir(-1);
        return 2;
    }
    if (d->GetUsedCount() < 2)
        return 0;
    RemoveRedundantPoints(g);
    {
        ODB_PolyGeomIter it(&g->GetNode());
        it.MakeAllMonoArcs();
    }
    // The geometry was just straightened and its arcs split, so data, count and points are fetched
    // again; values from before would not match.
    d = g->GetData();
    const int n = d->GetUsedCount();
    const DBD_GeomPoint* pts = d->GetPoints();
    long added = 0;
    int prev = 0;
    // A forward stretch is entered at its first vertex, a backward one at its last. With steps to
    // the right as 1, the outline (0,0), (5,-5), (10,0), (5,5), (0,0) has directions 1, 1, -1, -1
    // and a final 0: vertex 0 gets an event with direction 1, vertex 2 gets none, vertex 4 gets
    // one with direction -1. A vertex where backward turns into forward gets both.
    for (int i = 0; i < n; ++i) {
        const int dir = i + 1 < n ? SAS_StepDir(pts[i].Get(), pts[i + 1].Get()) : 0;
        if (dir == prev)
            continue;
        if (dir == 1 || prev == -1) {
            const int k = (dir == 1 ? 1 : 0) + (prev == -1 ? 1 : 0);
            XItem* e = arr.Expand(k);
            if (!e)
                return -1;
            e += arr.used - k;
            if (dir == 1)
                AreaPushEvent(e++, g, i, 1);
            if (prev == -1)
                AreaPushEvent(e, g, i, -1);
            added += k;
        }
        // A step without direction does not end the stretch, so prev keeps the last real
        // direction.
        if (dir != 0)
            prev = dir;
    }
    return added;
}

namespace {

// Area bits from a pair of sides: input 0 when side0 is given, else input
// 1; with or against the geometry's orientation by the side's sign.
void AreaSetSideBits(DBD_GeomHdr* g, short side0, short side1)
{
    // side0 decides alone when it is not 0. Otherwise the geometry belongs to input 1, and a side1
    // of 0 counts as against, so callers should give one of the two.
    DBD_GeomData* d = g->GetData();
    d->dataFlags &= kAreaBitsKeep;
    if (side0)
        d->dataFlags |= side0 < 1 ? 0x200000u : 0x400000u;
    else
        d->dataFlags |= side1 < 1 ? 0x4000000u : 0x8000000u;
}

}  // namespace

void AreaData::AddListEvents(DBD_GeomHdr* list)
{
    // Needs engine to be set, as UpdateAlg does before calling. When the array cannot grow, the
    // rest of the list is left out.
    XItemArr& arr = engine->inList;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        if (AreaGeomEvents(g, arr) < 0)
            return;
}

// Unlike the four-argument form this queues nothing: the events are made at once and g stays with
// the caller, who has to keep it alive until the sweep has run. A circle returns 0 although its
// two events are added.
int AreaData::AddGeom(DBD_GeomHdr* g, short side0, short side1)
{
    if (!g || g->GetPointCount() < 2)
        return 0;
    ++inputCount;
    XItemArr* arr = scan ? &scan->events : nullptr;
    const long n = AddGeomEvents(arr, g, side0, side1);
    // A count other than 0 tells UpdateAlg that the events already in the engine's array belong to
    // the coming run and must not be cleared.
    directEvents += n;
    if (g->GetData()->IsCircle())
        return 0;
    return static_cast<int>(n > 0 ? n : 0);
}

long AddGeomEvents(XItemArr* arr, DBD_GeomHdr* g, short side0, short side1)
{
    if (!g || !g->GetData())
        return 0;
    AreaSetSideBits(g, side0, side1);
    UPD_Data* u = UPD_Data::Get();
    // While the shared sweep data exists its input array is used and arr is ignored; arr is the
    // fallback.
    XItemArr* out = u ? &u->inList : arr;
    if (!out)
        return 0;
    const long n = AreaGeomEvents(g, *out);
    return n > 0 ? n : 0;
}

long LoadGeomSides(SAS_Scan* scan, DBD_GeomHdr* g, short side0, short side1)
{
    if (!scan || !g || !g->GetData())
        return 0;
    AreaSetSideBits(g, side0, side1);
    return scan->LoadNode(&g->GetNode());
}

// ---------------------------------------------------------------------------
// The sweep.

void AreaData::SetSegCounts(SAS_Seg* s)
{
    // Works out how the counts change on going up across the piece. A forward piece (dir 1) marked
    // 0x400000 with sign0 = 1 gives delta0 = 1; marked 0x200000 it gives -1, and a sign0 of 0 or
    // less reverses both. At most one of delta0 and delta1 is set, which IsBoundary, Change and
    // WriteSegment depend on.
    InitCounts(s);
    const uint32_t f = s->GetData() ? s->GetData()->GetFlags() : 0u;
    const int dir = s->dir >= 1 ? 1 : -1;
    s->delta0 = s->delta1 = 0;
    if (f & (0x200000u | 0x400000u)) {
        const bool with = ((f & 0x400000u) && sign0 > 0) || ((f & 0x200000u) && sign0 <= 0);
        s->delta0 = with ? dir : -dir;
    } else if (f & (0x4000000u | 0x8000000u)) {
        const bool with = ((f & 0x8000000u) && sign1 > 0) || ((f & 0x4000000u) && sign1 <= 0);
        s->delta1 = with ? dir : -dir;
    }
}

// The counts of a piece are those just above it. It bounds the result where its own input goes
// from 0 to 1 or back while the other input lets the result exist there. Of two overlapping
// members, the lower edge of the first gives count0 = 1 and is a boundary; the lower edge of the
// second, inside the first, gives 2 and is not.
int AreaData::IsBoundary(const SAS_Seg* s) const
{
    if (s->delta0) {
        if (subtract ? s->count1 != 0 : s->count1 < 1)
            return 0;
        return (s->count0 == 1 && s->delta0 == 1) || (s->count0 == 0 && s->delta0 == -1);
    }
    if (s->delta1)
        return s->count0 >= 1 && ((s->count1 == 1 && s->delta1 == 1) || (s->count1 == 0 && s->delta1 == -1));
    return 0;
}

// Tells what happens to the result on going up across the piece: 1, the result begins above it;
// -1, it ends. When subtracting, entering input 1 leaves the result, hence the reversed sign.
int AreaData::Change(const SAS_Seg* s) const
{
    if (s->delta0)
        return s->delta0;
    return subtract ? -s->delta1 : s->delta1;
}

// Brings counts and chains up to date at the current point, once the events at that point are
// done. The first pass ends the chains of pieces through the point, the second recounts from low
// to high and starts new ones.
void AreaData::Flush()
{
    AreaSweep* e = engine;
    const int top = static_cast<int>(e->active.size()) - 1;
    // active[0] is the bottom piece that carries the starting counts. The range begins at 1 so
    // that active[i - 1] exists in the second pass.
    int lo = std::max(e->touchLow, 1), hi = std::min(e->touchHigh, top);
    const SYS_Point p = e->cur;
    // Neighbours that pass through the point get a vertex there too, so
    // that chains meeting at the point all have it.
    if (lo <= hi) {
        while (lo > 1 && CmpPntSeg(e->active[lo - 1], p) == 0)
            --lo;
        while (hi < top && CmpPntSeg(e->active[hi + 1], p) == 0)
            ++hi;
    }
    // Pieces through the point break their chains there; the others only
    // have their counts brought up to date.
    std::vector<char>& through = flushThrough;
    through.assign(static_cast<size_t>(std::max(hi - lo + 1, 0)), 0);
    for (int i = lo; i <= hi; ++i) {
        SAS_Seg* s = e->active[i];
        if ((s->start.x != p.x || s->start.y != p.y) && CmpPntSeg(s, p) != 0)
            continue;
        through[static_cast<size_t>(i - lo)] = 1;
        // Every chain arriving at the point has to be ended before one is started: the ends left
        // open by this pass are what InsertBranch looks for in the next.
        if (s->branch)
            WriteSegment(s, 1, p);
        if (s->start.x != p.x || s->start.y != p.y)
            e->MoveStart(s);
    }
    for (int i = lo; i <= hi; ++i) {
        SAS_Seg* s = e->active[i];
        const SAS_Seg* b = e->active[i - 1];
        // The counts build on the piece below, so the pass must run upward. With 1 below and
        // delta0 = -1 the count above this piece is 0.
        s->count0 = b->count0 + s->delta0;
        s->count1 = b->count1 + s->delta1;
        // A piece that does not pass through the point keeps the chain it has, and a piece without
        // length is not written since it would add nothing but a repeated point.
        if (through[static_cast<size_t>(i - lo)] && !s->branch && IsBoundary(s) &&
            (s->start.x != s->end.x || s->start.y != s->end.y))
            WriteSegment(s, 0, p);
    }
    e->ResetTouched();
}

namespace {

// The chain memory of the last area run, for test hatching.
LCC_PageMem* areaChainMem = nullptr;

}  // namespace

LCC_PageMem* AreaChainMem()
{
    return areaChainMem;
}

void ForgetAreaChainMem()
{
    areaChainMem = nullptr;
}

// Runs the sweep and leaves the chains as a tree under treeRoots. Returns 0 without an engine or
// scan, or when there are no events; 1 otherwise. It does not make polygons: ArrangeTree and then
// MakeResultList have to follow.
int AreaData::UpdateAlg()
{
    engine = UPD_Data::Get() ? sas_shared.engine : nullptr;
    if (!engine || !scan)
        return 0;
    areaChainMem = &pointMem;
    resultCount = 0;
    lostChains = 0;
    AreaSweep* e = engine;
    // Events queued geometry by geometry stay; anything else left in the
    // engine's array is stale.
    if (!directEvents)
        e->inList.Clear();
    directEvents = 0;
    if (input1SecondList)
        AddListEvents(input1SecondList);
    if (input1List)
        AddListEvents(input1List);
    if (input0SecondList)
        AddListEvents(input0SecondList);
    if (input0List)
        AddListEvents(input0List);
    AddListEvents(tempList);
    // Events must reach the sweep by x and then by y. The sort is stable, so events at one point
    // keep the order in which the lists were loaded: input 1 before input 0, the temporary list
    // last.
    std::stable_sort(e->inList.items, e->inList.items + e->inList.used, [](const XItem& a, const XItem& b) {
        const SYS_Point p = a.GetPnt(), q = b.GetPnt();
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    e->Init(scan);
    e->target = this;
    pointMem.FreeAll();
    nodeMem.FreeAll();
    treeRoots = nullptr;
    openUp = openDown = nullptr;
    // The bottom piece stands for the outside. It holds the starting levels, changes no count and
    // carries no chain.
    e->bottom.count0 = level0;
    e->bottom.count1 = level1;
    e->bottom.delta0 = e->bottom.delta1 = 0;
    e->bottom.branch = nullptr;
    // With nothing to sweep the input array is emptied and the engine detached from the scan, so
    // that it does not hold on to them until the next run.
    if (e->inCount == 0) {
        e->inList.Clear();
        e->Init(nullptr);
        return 0;
    }
    e->ResetTouched();
    int kind = e->NextEvent();
    e->cur = e->next;
    while (kind >= 0) {
        e->cur = e->next;
        switch (kind) {
        case AreaSweep::EvStart:
            // The counts of the starting pieces are set before they go in among the active ones,
            // so Flush finds their deltas ready.
            for (SAS_Seg* s : e->group)
                SetSegCounts(s);
            e->X_Insert(e->cur);
            e->GetSegments();
            break;
        case AreaSweep::EvEnd:
        case AreaSweep::EvContinue: {
            SAS_Seg* s = e->active[e->evPos];
            // The chain must get its point here, while the piece is still in place: after the
            // deletion or replacement nothing would lead back to the chain.
            if (s->branch)
                WriteSegment(s, 1, e->cur);
            if (kind == AreaSweep::EvEnd)
                e->X_Delete(e->evPos);
            else
                e->ReplaceSeg();
            break;
        }
        default: {
            AreaCross* c = e->HeadCross();
            // Both pieces end their chains at the crossing and start again from it. Flush then
            // decides with the new counts which of them bound the result beyond it.
            for (SAS_Seg* s : {c->low, c->high}) {
                if (s->branch)
                    WriteSegment(s, 1, e->cur);
                e->MoveStart(s);
            }
            if (c->live)
                e->P_Delete();
            else
                e->P_Skip();
            break;
        }
        }
        kind = e->NextEvent();
        // Events at one point are taken together and flushed once. In between, the counts are half
        // updated and would show boundaries that do not exist.
        if (kind >= 0 && e->next.x == e->cur.x && e->next.y == e->cur.y)
            continue;
        Flush();
    }
    e->inList.Clear();
    e->Init(nullptr);
    // A chain that never closed has one open end on each list, so counting openUp alone counts it
    // once.
    for (OpenEnd* c = openUp; c; c = c->next)
        ++lostChains;
    return 1;
}

// The three operations share this body. The subtract mark must stay set until the result list is
// made, since ReachesOutward, IsBoundary and WriteSegment read it, and it is cleared again so that
// CreateTree runs without it.
int AreaData::RunOperation(int sub)
{
    AreaSweep* e = UPD_Data::Get() ? sas_shared.engine : nullptr;
    if (!e || !scan)
        return 0;
    subtract = sub;
    UpdateAlg();
    ArrangeTree();
    MakeResultList(treeRoots);
    resultList = resultHead;
    inputCount = resultCount = 0;
    subtract = 0;
    // lostChains also holds the breaks found by SplitChain and the voids without an owner. The
    // result is already published when the check is made.
    if (lostChains) {
        if (!SSM_AssertFailed("Boundary chains lost", "sas/sas_area", __LINE__, static_cast<SSM_FailureType>(2),
                              static_cast<int>(lostChains)))
            SSM_Throw();
    }
    return 1;
}

int AreaData::UniteArea()
{
    // The same run as CrossArea; what differs is the starting levels. With the members in input 0
    // and level1 = 1, input 1 covers everything and the common area is the union. With both levels
    // 0 it is the real intersection of the inputs.
    return RunOperation(0);
}

int AreaData::CrossArea()
{
    return RunOperation(0);
}

int AreaData::SubtrArea()
{
    return RunOperation(1);
}

// Like RunOperation without subtraction, but returns the result as a group and does not set
// resultList. Null means no engine, no scan or an empty result.
DB_GeomGroup* AreaData::CreateTree()
{
    AreaSweep* e = UPD_Data::Get() ? sas_shared.engine : nullptr;
    if (!e || !scan)
        return nullptr;
    UpdateAlg();
    // Cleared before MakeResultList, so that resultCount afterwards holds the number of polygons
    // it linked.
    inputCount = resultCount = 0;
    ArrangeTree();
    MakeResultList(treeRoots);
    return TreeToGroup(treeRoots);
}

int AreaData::ReachesOutward() const
{
    // Applies the test for being inside the result to the starting levels: true when the outside
    // itself belongs to the result, whose chains then bound holes at the top.
    return level0 >= 1 && (subtract ? level1 == 0 : level1 >= 1);
}

namespace {

// Sibling lists of the chain tree, linked both ways.
void TreeLinkHead(AreaTreeNode** head, AreaTreeNode* n)
{
    // The link helpers change the sibling links only; parent and level are up to the caller.
    n->prev = nullptr;
    n->next = *head;
    if (*head)
        (*head)->prev = n;
    *head = n;
}

void TreeLinkAfter(AreaTreeNode* s, AreaTreeNode* n)
{
    n->prev = s;
    n->next = s->next;
    if (s->next)
        s->next->prev = n;
    s->next = n;
}

void TreeUnlinkHead(AreaTreeNode** head)
{
    // The list must not be empty. The node's own links are cleared so that it can be linked in
    // elsewhere.
    AreaTreeNode* n = *head;
    *head = n->next;
    if (*head)
        (*head)->prev = nullptr;
    n->next = n->prev = nullptr;
}

}  // namespace

void AreaData::ArrangeTree()
{
    // A region reaching outward has the holes of the outside as its top
    // chains: the islands inside them come up beside them, so that the
    // flattening leaves outlines whose children are voids, as for a region
    // bounded all round.
    if (ReachesOutward())
        for (AreaTreeNode* r = treeRoots; r; r = r->next)
            while (AreaTreeNode* c = r->child) {
                // A lifted child is put right after r, so the outer loop comes to it next and
                // lifts its children too. In this case the chains all end up as roots, and
                // MakeResultList finds the owners of the voids by testing which outline holds
                // them.
                TreeUnlinkHead(&r->child);
                c->parent = nullptr;
                c->level = r->level;
                TreeLinkAfter(r, c);
            }
    FlattenTree(treeRoots, 1);
}

// ---------------------------------------------------------------------------
// Chains and the tree.

AreaTreeNode* AreaData::NewNode()
{
    void* m = nodeMem.NewItem();
    if (!m)
        return nullptr;
    // Pool memory comes back as it was left, so the node is reset to its defaults before use.
    AreaTreeNode* n = static_cast<AreaTreeNode*>(m);
    *n = AreaTreeNode{};
    return n;
}

ChainPoint* AreaData::NewPoint(const SYS_Point& p)
{
    ChainPoint* c = static_cast<ChainPoint*>(pointMem.NewItem());
    if (!c)
        return nullptr;
    c->x = static_cast<int32_t>(p.x);
    c->y = static_cast<int32_t>(p.y);
    c->next = nullptr;
    c->arc = nullptr;
    return c;
}

void AreaData::Park(OpenEnd** list, AreaTreeNode* n)
{
    // The cell goes to the head of the list, so the searches in InsertBranch and DeleteBranch meet
    // the newest open ends first.
    OpenEnd* c = static_cast<OpenEnd*>(pointMem.NewItem());
    if (!c)
        return;
    c->node = n;
    c->next = *list;
    *list = c;
}

// Starts a chain at pt when hasBranch is 0; otherwise carries the piece's chain on to pt and
// releases it there. A change of 1 extends the chain at its last point, a change of -1 at its
// first, so a finished chain runs with the result on its left.
int AreaData::WriteSegment(SAS_Seg* seg, int hasBranch, const SYS_Point& pt)
{
    if (!seg)
        return 0;
    // InsertBranch and DeleteBranch read the change from delta0, so a piece of input 1 lends it
    // its own for the length of the call. It must be 0 again at the end, or Flush would add it to
    // count0.
    const int in1 = seg->delta0 == 0 && seg->delta1 != 0;
    if (in1)
        seg->delta0 = subtract ? -seg->delta1 : seg->delta1;
    if (!hasBranch) {
        InsertBranch(seg, pt);
    } else if (AreaTreeNode* n = seg->branch) {
        const int arc = seg->kind == GeomSeg::KindArc;
        if (seg->delta0 > 0) {
            ChainPoint* l = n->last;
            if (!AreaSamePoint(pt, l)) {
                if (ChainPoint* p = NewPoint(pt)) {
                    l->arc = nullptr;
                    // An arc is stored at the point where it starts, here the old last point. One
                    // spanning less than 4 in x is written as a straight piece.
                    if (arc && pt.x - l->x >= 4) {
                        if (ChainArc* a = static_cast<ChainArc*>(pointMem.NewItem())) {
                            *a = ChainArc{static_cast<int32_t>(seg->d0), static_cast<int32_t>(seg->d1),
                                          static_cast<int32_t>(seg->d2), 1};
                            l->arc = a;
                        }
                    }
                    l->next = p;
                    n->last = p;
                }
            }
        } else {
            ChainPoint* f = n->first;
            if (!AreaSamePoint(pt, f)) {
                if (ChainPoint* p = NewPoint(pt)) {
                    // The chain is walked against the sweep here, from the new first point back to
                    // the old one. The arc therefore starts at the new point and its radius
                    // changes sign: a piece with radius 50 is stored with -50.
                    if (arc && pt.x - f->x >= 4) {
                        if (ChainArc* a = static_cast<ChainArc*>(pointMem.NewItem())) {
                            *a = ChainArc{static_cast<int32_t>(seg->d0), static_cast<int32_t>(seg->d1),
                                          -static_cast<int32_t>(seg->d2), 1};
                            p->arc = a;
                        }
                    }
                    p->next = f;
                    n->first = p;
                }
            }
        }
        DeleteBranch(seg, pt);
    }
    if (in1)
        seg->delta0 = 0;
    return 0;
}

int AreaData::InsertBranch(SAS_Seg* seg, const SYS_Point& pt)
{
    const int ch = seg->delta0;
    if (!ch)
        return 0;
    // A piece with change 1 will add to the end of a chain, so it needs one whose last point waits
    // at pt; a piece with change -1 needs a waiting first point.
    OpenEnd** list = ch > 0 ? &openUp : &openDown;
    for (OpenEnd** pp = list; *pp; pp = &(*pp)->next) {
        AreaTreeNode* m = (*pp)->node;
        const ChainPoint* e = ch > 0 ? m->last : m->first;
        if (!AreaNear(e, pt))
            continue;
        seg->branch = m;
        if (ch > 0)
            m->highSeg = seg;
        else
            m->lowSeg = seg;
        // The end now belongs to the piece, so its cell goes: an end is either held by a piece or
        // parked, not both.
        OpenEnd* cell = *pp;
        *pp = cell->next;
        pointMem.DelItem(cell);
        return 1;
    }
    if (seg->branch)
        return 0;
    AreaTreeNode* n = NewNode();
    if (!n)
        return 0;
    // A new chain has a single point serving as both ends. The piece takes one of them, and the
    // other is parked below for a second piece leaving the same point.
    n->first = n->last = NewPoint(pt);
    seg->branch = n;
    if (ch > 0)
        n->highSeg = seg;
    else
        n->lowSeg = seg;
    AreaTreeNode* b = nullptr;
    const SAS_Seg* below = nullptr;
    // The nearest piece below that carries a chain settles the place in the tree: the new chain
    // starts either inside that chain or beside it.
    for (int i = static_cast<int>(seg->ord) - 1; i >= 1 && !b; --i)
        if (engine->active[i]->branch) {
            below = engine->active[i];
            b = below->branch;
        }
    if (b) {
        // An orient of 1 is an outline, -1 a void. Above the lower edge of an outline (1 * 1) or
        // of a void (-1 * -1) lies its inside, so the new chain is its child with the opposite
        // orient. Above an upper edge (1 * -1) the chain is already left, and the new one is its
        // sibling with the same orient.
        if (b->orient * Change(below) > 0) {
            n->parent = b;
            TreeLinkHead(&b->child, n);
            n->orient = static_cast<int16_t>(-b->orient);
        } else {
            n->parent = b->parent;
            TreeLinkAfter(b, n);
            n->orient = b->orient;
        }
    } else {
        TreeLinkHead(&treeRoots, n);
        // With no chain below, a change of 1 starts an outline, and a change of -1 starts a hole
        // in a result that reaches outward.
        n->orient = static_cast<int16_t>(ch > 0 ? 1 : -1);
    }
    Park(ch > 0 ? &openDown : &openUp, n);
    return 1;
}

// Gives up the piece's hold on its chain at pt. If the opposite end of a chain waits there, the
// two are joined, or the loop is closed when it is the same chain; if none does, the end is parked
// for a later piece.
int AreaData::DeleteBranch(SAS_Seg* seg, const SYS_Point& pt)
{
    const int ch = seg->delta0;
    if (!ch)
        return 0;
    AreaTreeNode* n = seg->branch;
    seg->branch = nullptr;
    if (!n)
        return 0;
    OpenEnd** list = ch > 0 ? &openDown : &openUp;
    if (ch > 0)
        n->highSeg = nullptr;
    else
        n->lowSeg = nullptr;
    for (OpenEnd** pp = list; *pp; pp = &(*pp)->next) {
        AreaTreeNode* m = (*pp)->node;
        const ChainPoint* e = ch > 0 ? m->first : m->last;
        if (!AreaNear(e, pt))
            continue;
        OpenEnd* cell = *pp;
        // The chain has met its own other end: the loop is finished and the node stays in the tree
        // as it is.
        if (m == n) {
            *pp = cell->next;
            pointMem.DelItem(cell);
            return 1;
        }
        if (m->orient == n->orient) {
            // Unlink the cell first: the link may redirect cells of the
            // deleted node.
            *pp = cell->next;
            pointMem.DelItem(cell);
            // The order of the points is fixed by ch: with 1, n's points come before m's,
            // otherwise after them. The sign of orient only settles which of the two nodes
            // survives.
            if (ch > 0) {
                if (m->orient > 0)
                    LinkTreeNodes(m, n, -1);
                else
                    LinkTreeNodes(n, m, 1);
            } else {
                if (m->orient > 0)
                    LinkTreeNodes(n, m, -1);
                else
                    LinkTreeNodes(m, n, 1);
            }
            return 1;
        }
        // Chains of unlike orient join only when one is the other's parent, and then the parent
        // survives. With any other pair the search goes on.
        if (n->parent == m || m->parent == n) {
            *pp = cell->next;
            pointMem.DelItem(cell);
            if (ch > 0) {
                if (n->parent == m)
                    LinkTreeNodes(m, n, -1);
                else
                    LinkTreeNodes(n, m, 1);
            } else {
                if (n->parent == m)
                    LinkTreeNodes(m, n, 1);
                else
                    LinkTreeNodes(n, m, -1);
            }
            return 1;
        }
    }
    Park(ch > 0 ? &openUp : &openDown, n);
    return 1;
}

// Joins b's chain to a's and deletes node b. The two meeting points are one place, so the first
// point of the following chain is dropped and its arc passes to the point before it: b = P, Q and
// a = Q, R with dir -1 give P, Q, R.
void AreaData::LinkTreeNodes(AreaTreeNode* a, AreaTreeNode* b, int dir)
{
    if (dir <= 0) {
        // b's chain, then a's.
        ChainPoint* af = a->first;
        if (af != a->last) {
            b->last->next = af->next;
            b->last->arc = af->arc;
        } else {
            // a held a single point, the one about to be dropped, so its last point has to be b's.
            a->last = b->last;
        }
        pointMem.DelItem(af);
        a->first = b->first;
        // The far end of b now belongs to a. Either a piece holds it and must be pointed at a, or
        // it is parked and its cell must name a; otherwise a later join would reach the deleted
        // node.
        a->lowSeg = b->lowSeg;
        if (a->lowSeg) {
            a->lowSeg->branch = a;
        } else {
            for (OpenEnd* c = openDown; c; c = c->next)
                if (c->node == b)
                    c->node = a;
        }
    } else {
        // a's chain, then b's.
        ChainPoint* bf = b->first;
        if (bf != b->last) {
            a->last->next = bf->next;
            a->last->arc = bf->arc;
            a->last = b->last;
        }
        pointMem.DelItem(bf);
        a->highSeg = b->highSeg;
        if (a->highSeg) {
            a->highSeg->branch = a;
        } else {
            for (OpenEnd* c = openUp; c; c = c->next)
                if (c->node == b)
                    c->node = a;
        }
    }
    // b's children.
    AreaTreeNode* kids = b->child;
    b->child = nullptr;
    // With like orient b's children lie inside the joined chain. With unlike orient one chain was
    // the other's parent, so b's children have the orient of a and become its siblings.
    if (a->orient == b->orient) {
        while (kids) {
            AreaTreeNode* k = kids;
            kids = k->next;
            k->parent = a;
            TreeLinkHead(&a->child, k);
        }
    } else {
        while (kids) {
            AreaTreeNode* k = kids;
            kids = k->next;
            k->parent = a->parent;
            TreeLinkAfter(a, k);
        }
    }
    // Nodes of the tree below b that point at it as parent were moved above;
    // b may still be someone's recorded parent only through a's children.
    DelTreeNode(b);
}

void AreaData::DelTreeNode(AreaTreeNode* n)
{
    // Finished outlines stay in the list of roots, so a search from the
    // head would make every merge cost as many nodes as the sweep has left
    // behind it.
    if (AreaTreeNode* p = n->prev) {
        p->next = n->next;
        if (n->next)
            n->next->prev = p;
        nodeMem.DelItem(n);
        return;
    }
    // Without a predecessor the node heads its list, so the search ends at the first step. Chain
    // and children must have been moved away before, as they are not freed here.
    AreaTreeNode** pp = n->parent ? &n->parent->child : &treeRoots;
    for (; *pp; pp = &(*pp)->next)
        if (*pp == n) {
            *pp = n->next;
            if (n->next)
                n->next->prev = nullptr;
            nodeMem.DelItem(n);
            return;
        }
}

ChainPoint* AreaData::DelChain(ChainPoint* p)
{
    while (p) {
        ChainPoint* n = p->next;
        // The arc is freed when its last reference goes. The null result lets a caller clear its
        // pointer in the same statement.
        if (p->arc && --p->arc->refs <= 0)
            pointMem.DelItem(p->arc);
        pointMem.DelItem(p);
        p = n;
    }
    return nullptr;
}

AreaTreeNode* AreaData::DelTree(AreaTreeNode* n)
{
    while (n) {
        AreaTreeNode* next = n->next;
        // Recursion goes down the levels only; siblings are taken by the loop, so a long list of
        // outlines does not deepen the stack.
        DelTree(n->child);
        DelChain(n->first);
        nodeMem.DelItem(n);
        n = next;
    }
    return nullptr;
}

// Leaves two levels: outlines and their voids. With outline A holding void B, B holding island C
// and C holding void D, C moves up beside A and the result is A with B, C with D. depth only
// switches the work off when below 1.
void FlattenTree(AreaTreeNode* roots, int depth)
{
    if (!roots || depth < 1)
        return;
    const int16_t level = roots->level;
    AreaTreeNode* parent = roots->parent;
    for (AreaTreeNode* r = roots; r; r = r->next) {
        r->level = level;
        for (AreaTreeNode* c = r->child; c; c = c->next) {
            // Islands go in right after r, so the outer loop visits them and unrolls deeper
            // nesting as well.
            while (AreaTreeNode* g = c->child) {
                TreeUnlinkHead(&c->child);
                g->parent = parent;
                g->level = level;
                TreeLinkAfter(r, g);
            }
            c->level = static_cast<int16_t>(level + 1);
        }
    }
}

DB_Poly* ChainToPoly(ChainPoint* p, int snapClose)
{
    long n = 0;
    for (ChainPoint* q = p; q; q = q->next)
        ++n;
    // Fewer than two points make no polygon, and null is returned.
    if (n < 2)
        return nullptr;
    DB_Poly* g = DB_Poly::CreateTemp(n, 0);
    if (!g)
        return nullptr;
    DBD_GeomPoint* pts = g->GetFirstPoint();
    long i = 0;
    for (ChainPoint* q = p; q; q = q->next, ++i) {
        pts[i].x = q->x;
        pts[i].y = q->y;
        pts[i].misc = 0;
    }
    // A closed chain repeats its first point exactly.
    ChainPoint* last = p;
    while (last->next)
        last = last->next;
    // The last point is overwritten by the first when they lie less than 4 apart, as chains are
    // joined with that tolerance.
    if (snapClose && AreaNear(p, SYS_Point(last->x, last->y))) {
        pts[n - 1].x = p->x;
        pts[n - 1].y = p->y;
    }
    i = 0;
    for (ChainPoint* q = p; q; q = q->next, ++i)
        if (q->arc && q->next)
            g->InsertArc(i, SYS_Point(q->arc->x, q->arc->y), q->arc->radius);
    return g;
}

namespace {

// Signed area of a closed chain loop, arcs included.
double AreaLoopArea(const std::vector<ChainPoint*>& v)
{
    double a = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const ChainPoint* p = v[i];
        const ChainPoint* q = v[(i + 1) % n];
        // Half the cross product of each side, positive for a counterclockwise loop. The last
        // point is paired with the first, so the loop must not repeat its first point.
        a += (double(p->x) * q->y - double(q->x) * p->y) / 2;
        if (const ChainArc* c = p->arc) {
            const double s = std::atan2(double(p->y) - c->y, double(p->x) - c->x);
            double w = std::atan2(double(q->y) - c->y, double(q->x) - c->x) - s;
            // atan2 gives angles in one turn only; the sweep is brought to the sign of the radius,
            // up to a full turn either way.
            if (c->radius > 0 && w <= 0)
                w += 2 * M_PI;
            if (c->radius < 0 && w >= 0)
                w -= 2 * M_PI;
            const double r = c->radius;
            // Adds the area between arc and chord. A half circle of radius 10 has w = pi and adds
            // 50 * pi, about 157.1; with radius -10 it takes the same amount away.
            a += r * r / 2 * (w - std::sin(w));
        }
    }
    return a;
}

// An arc from p to q that bulges less than half a unit off its chord. Its
// ends are rounded points, up to a unit off the circle, so such an arc can
// cross a neighbouring piece that meets it at a sharp angle: it is written
// straight.
bool AreaFlatArc(const ChainPoint& p, const ChainPoint& q, const ChainArc& c)
{
    const double r = std::fabs(double(c.radius));
    const double s = std::atan2(double(p.y) - c.y, double(p.x) - c.x);
    double w = std::atan2(double(q.y) - c.y, double(q.x) - c.x) - s;
    if (c.radius > 0 && w <= 0)
        w += 2 * M_PI;
    if (c.radius < 0 && w >= 0)
        w -= 2 * M_PI;
    // The bulge is r * (1 - cos(w / 2)). For r = 100 and w = 0.2 that is about 0.4996, written
    // straight; for w = 0.3 it is about 1.12 and the arc stays. An arc of half a turn or more is
    // kept however small it is.
    return std::fabs(w) < M_PI && r * (1 - std::cos(w / 2)) < kAreaFlatArc;
}

// A closed temporary polygon of a loop.
DB_Poly* AreaLoopPoly(const std::vector<ChainPoint*>& v)
{
    const long n = static_cast<long>(v.size());
    DB_Poly* g = DB_Poly::CreateTemp(n + 1, 0);
    if (!g)
        return nullptr;
    DBD_GeomPoint* pts = g->GetFirstPoint();
    for (long i = 0; i <= n; ++i) {
        pts[i].x = v[static_cast<size_t>(i % n)]->x;
        pts[i].y = v[static_cast<size_t>(i % n)]->y;
        pts[i].misc = 0;
    }
    for (long i = 0; i < n; ++i)
        if (const ChainArc* c = v[static_cast<size_t>(i)]->arc)
            if (!AreaFlatArc(*v[static_cast<size_t>(i)], *v[static_cast<size_t>((i + 1) % n)], *c))
                g->InsertArc(i, SYS_Point(c->x, c->y), c->radius);
    return g;
}

// Splits a closed loop that passes a point more than once into simple
// rings, appended to rings.
void AreaSimpleRings(const std::vector<ChainPoint*>& loop, std::vector<std::vector<ChainPoint*>>* rings)
{
    // For A B C D B E the second B closes the ring B C D; the path goes back to A and continues
    // with B E, which leaves A B E. The rings hold the chain's own points, not copies, so they are
    // valid only as long as the chains are.
    std::vector<ChainPoint*> path;
    std::map<std::pair<int32_t, int32_t>, size_t> at;
    for (ChainPoint* p : loop) {
        const auto key = std::make_pair(p->x, p->y);
        const auto it = at.find(key);
        if (it == at.end()) {
            at.emplace(key, path.size());
            path.push_back(p);
            continue;
        }
        // The stretch since the point's first visit closes a ring; the
        // point goes on from its second visit (with that visit's arc).
        const size_t j = it->second;
        rings->push_back(std::vector<ChainPoint*>(path.begin() + static_cast<long>(j), path.end()));
        // The points of the finished ring are forgotten, or a later visit to one of them would
        // refer to a place no longer on the path.
        for (size_t k = j; k < path.size(); ++k)
            at.erase(std::make_pair(path[k]->x, path[k]->y));
        path.resize(j);
        at.emplace(key, path.size());
        path.push_back(p);
    }
    // What remains is appended even when it is empty or a single point; callers have to check the
    // size.
    rings->push_back(std::move(path));
}

struct AreaBox {
    double x0, y0, x1, y1;
};

// The extents of a loop, each arc taken as its whole circle.
AreaBox AreaLoopBox(const std::vector<ChainPoint*>& loop)
{
    // Starts inverted so that the first point sets all four limits; an empty loop keeps this
    // inverted box.
    AreaBox b{1e300, 1e300, -1e300, -1e300};
    const auto take = [&](double x0, double y0, double x1, double y1) {
        b.x0 = std::min(b.x0, x0);
        b.y0 = std::min(b.y0, y0);
        b.x1 = std::max(b.x1, x1);
        b.y1 = std::max(b.y1, y1);
    };
    for (const ChainPoint* p : loop) {
        take(p->x, p->y, p->x, p->y);
        if (const ChainArc* a = p->arc) {
            const double r = std::fabs(double(a->radius));
            take(a->x - r, a->y - r, a->x + r, a->y + r);
        }
    }
    return b;
}

// A point of the loop strictly inside the outline, when one is.
int AreaLoopInside(const std::vector<ChainPoint*>& loop, const DBD_GeomHdr* outline)
{
    for (const ChainPoint* p : loop) {
        const SYS_Point q(p->x, p->y);
        // A result of 2 is a point on the border, which decides nothing, so the next one is tried.
        // The first point off the border answers for the whole loop, and a loop lying wholly on
        // the border counts as not inside.
        const int k = SGU::PtInPoly(&q, outline, 0);
        if (k != 2)
            return k == 1;
    }
    return 0;
}

// The points of an outline with their places on it, sorted by point and
// then place: the places of a point on the outline are found without
// walking the outline.
struct AreaPointPlace {
    int32_t x, y;
    size_t at;
    bool operator<(const AreaPointPlace& o) const
    {
        return x != o.x ? x < o.x : y != o.y ? y < o.y : at < o.at;
    }
};

std::vector<AreaPointPlace> AreaPlacesOf(const std::vector<ChainPoint*>& loop)
{
    std::vector<AreaPointPlace> places;
    places.reserve(loop.size());
    for (size_t k = 0; k < loop.size(); ++k)
        places.push_back({loop[k]->x, loop[k]->y, k});
    std::sort(places.begin(), places.end());
    return places;
}

// The first two places on the outline, in its order, whose points lie on the
// void, the second at another point of the void than the first: at[] on
// the outline, in[] on the void (a point's first place on the void). The
// number found, at most 2.
int AreaTouchingPoints(const std::vector<AreaPointPlace>& outline, const std::vector<ChainPoint*>& v, size_t at[2],
                       size_t in[2])
{
    std::map<std::pair<int32_t, int32_t>, size_t> onVoid;
    // emplace keeps the first entry, so a point met twice on the void stands for its first place.
    for (size_t k = 0; k < v.size(); ++k)
        onVoid.emplace(std::make_pair(v[k]->x, v[k]->y), k);
    // (place on the outline, place on the void) of every shared point.
    std::vector<std::pair<size_t, size_t>> shared;
    for (const auto& [xy, k] : onVoid) {
        auto p = std::lower_bound(outline.begin(), outline.end(), AreaPointPlace{xy.first, xy.second, 0});
        for (; p != outline.end() && p->x == xy.first && p->y == xy.second; ++p)
            shared.emplace_back(p->at, k);
    }
    std::sort(shared.begin(), shared.end());
    int n = 0;
    for (const auto& [o, k] : shared) {
        // A second touch at the same point of the void cannot part the area, so the search goes on
        // to a different one.
        if (n == 1 && k == in[0])
            continue;
        at[n] = o;
        in[n] = k;
        if (++n == 2)
            break;
    }
    return n;
}

}  // namespace

// Splits a chain where it passes a point twice (chains merge where areas
// touch at a corner), so that every polygon is a simple ring; loops without
// area (spikes along coincident pieces) are dropped.
void AreaData::SplitChain(AreaTreeNode* node, std::vector<std::vector<ChainPoint*>>* loops)
{
    ChainPoint* last = node->first;
    while (last && last->next)
        last = last->next;
    if (!last || !AreaNear(node->first, SYS_Point(last->x, last->y)))
        ++lostChains;
    std::vector<ChainPoint*> path;
    for (ChainPoint* p = node->first; p; p = p->next) {
        if (p == last && path.size() > 0 && AreaNear(path.front(), SYS_Point(p->x, p->y)))
            break;  // the closing repeat of the first point
        if (!path.empty() && path.back()->x == p->x && path.back()->y == p->y) {
            // Two equal points in a row are one vertex; what leaves it is the later one's arc, so
            // the kept point takes that over.
            path.back()->arc = p->arc;
            continue;
        }
        path.push_back(p);
    }
    AreaSimpleRings(path, loops);
}

// Makes one polygon per chain as it stands, with the direction taken from the tree. Unlike
// MakeResultList it neither splits chains at repeated points nor drops spikes.
void AreaData::TreeToPolys(AreaTreeNode* roots)
{
    for (AreaTreeNode* n = roots; n; n = n->next) {
        if (DB_Poly* p = ChainToPoly(n->first)) {
            p->SetFilledFlag(1);
            p->SetClockwiseFlag(n->orient < 1);
            n->poly = p;
        }
        if (n->child)
            TreeToPolys(n->child);
    }
}

// Turns the arranged tree into polygons in four steps: split the chains and sort outlines from
// voids by signed area, give the pending voids to an outline or make them holes, part outlines
// that their voids touch twice, then link the list and fill resultGroups. Each group keeps the
// loops beside the polygons because the later steps work on points.
void AreaData::MakeResultList(AreaTreeNode* roots)
{
    struct Group {
        DBD_GeomHdr* outline;
        std::vector<DBD_GeomHdr*> voids;
        std::vector<ChainPoint*> loop;                    // the outline's points
        std::vector<std::vector<ChainPoint*>> voidLoops;  // each void's points
    };
    std::vector<Group> groups;
    std::vector<DBD_GeomHdr*> holes;  // of a region reaching outward, listed first
    // Top-level voids of a region reaching outward that no outline of their
    // own node holds: a hole of the outside, or a void of an island met
    // elsewhere in the tree; decided once every outline is made.
    std::vector<std::pair<DB_Poly*, std::vector<ChainPoint*>>> pending;
    const int outward = ReachesOutward();
    std::vector<std::vector<ChainPoint*>> loops;
    const auto add = [&](std::vector<ChainPoint*>& loop, std::vector<size_t>& outlinesOfNode) {
        if (loop.size() < 2)
            return;
        const double area = AreaLoopArea(loop);
        if (std::fabs(area) < 1.0)
            return;  // a spike
        DB_Poly* p = AreaLoopPoly(loop);
        if (!p)
            return;
        p->SetFilledFlag(1);
        p->SetClockwiseFlag(area < 0);
        if (area > 0) {
            // The group is remembered by index, as pointers into groups would go stale when it
            // grows.
            outlinesOfNode.push_back(groups.size());
            groups.push_back(Group{p, {}, loop, {}});
            return;
        }
        // A void: of the outline of its node that holds it, else of the
        // last outline made; a top chain of a region reaching outward held
        // by none of its node's outlines is a hole of the outside.
        size_t owner = groups.empty() ? 0 : groups.size() - 1;
        bool held = false;
        for (size_t g : outlinesOfNode)
            if (AreaLoopInside(loop, groups[g].outline)) {
                owner = g;
                held = true;
                break;
            }
        if (outward && !held) {
            pending.emplace_back(p, loop);
            return;
        }
        // With no outline at all nothing can own the void: it is deleted and counted as lost.
        if (groups.empty()) {
            p->Delete();
            ++lostChains;
            return;
        }
        groups[owner].voids.push_back(p);
        groups[owner].voidLoops.push_back(loop);
    };
    for (AreaTreeNode* r = roots; r; r = r->next) {
        std::vector<size_t> outlines;
        loops.clear();
        SplitChain(r, &loops);
        // Outlines first, so that the voids find them.
        for (auto& l : loops)
            if (l.size() >= 2 && AreaLoopArea(l) > 0)
                add(l, outlines);
        for (auto& l : loops)
            if (l.size() >= 2 && AreaLoopArea(l) <= 0)
                add(l, outlines);
        r->poly = outlines.empty() ? nullptr : groups[outlines.front()].outline;
        if (outlines.empty())
            continue;
        for (AreaTreeNode* c = r->child; c; c = c->next) {
            loops.clear();
            SplitChain(c, &loops);
            // An island found here starts a group of its own but is not entered among the node's
            // outlines, so it does not become a candidate owner for the voids that follow.
            std::vector<size_t> none;
            for (auto& l : loops) {
                if (l.size() < 2)
                    continue;
                const double area = AreaLoopArea(l);
                if (area > 0) {
                    add(l, none);  // an island touching its void
                    continue;
                }
                if (std::fabs(area) < 1.0)
                    continue;
                DB_Poly* p = AreaLoopPoly(l);
                if (!p)
                    continue;
                p->SetFilledFlag(1);
                p->SetClockwiseFlag(1);
                size_t owner = outlines.front();
                // A node's only outline owns its voids whatever the test says.
                if (outlines.size() > 1)
                    for (size_t g : outlines)
                        if (AreaLoopInside(l, groups[g].outline)) {
                            owner = g;
                            break;
                        }
                groups[owner].voids.push_back(p);
                groups[owner].voidLoops.push_back(l);
                if (!c->poly)
                    c->poly = p;
            }
        }
    }
    // The innermost outline holding a pending void owns it; none: a hole.
    std::vector<AreaBox> outlineBoxes;
    std::vector<double> outlineAreas;
    if (!pending.empty())
        for (const Group& g : groups) {
            outlineBoxes.push_back(AreaLoopBox(g.loop));
            outlineAreas.push_back(AreaLoopArea(g.loop));
        }
    // Only an outline whose box holds the void's can hold it.
    SAS_BoxGrid holders;
    for (const AreaBox& o : outlineBoxes)
        holders.Add(o.x0, o.y0, o.x1, o.y1);
    holders.Build();
    std::vector<uint32_t> near;
    for (auto& [p, loop] : pending) {
        const AreaBox b = AreaLoopBox(loop);
        // groups.size() stands for no owner found.
        size_t owner = groups.size();
        double ownerArea = 0;
        // The grid gives the outlines whose boxes may hold the void's corner; the full box test
        // and the point test follow, the costly one last.
        holders.At(b.x0, b.y0, &near);
        for (const uint32_t c : near) {
            const size_t g = c;
            const AreaBox& o = outlineBoxes[g];
            if (o.x0 > b.x0 || o.y0 > b.y0 || o.x1 < b.x1 || o.y1 < b.y1)
                continue;
            const double a = outlineAreas[g];
            // The smallest holding outline is the innermost: for a void in an island of area
            // 10,000 that itself lies within an outline of area 1,000,000, the island wins.
            if ((owner == groups.size() || a < ownerArea) && AreaLoopInside(loop, groups[g].outline)) {
                owner = g;
                ownerArea = a;
            }
        }
        if (owner == groups.size()) {
            holes.push_back(p);
            continue;
        }
        groups[owner].voids.push_back(p);
        groups[owner].voidLoops.push_back(loop);
    }
    // A void touching its outline at two or more points parts the area:
    // the outline from one touching point to the next with the void from
    // there back makes one outline, the rest of both the other; voids of
    // the group go to the part that holds them.
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        std::vector<AreaPointPlace> places;  // of the group's outline; empty: to be made
        for (size_t vi = 0; vi < groups[gi].voids.size();) {
            const std::vector<ChainPoint*>& o = groups[gi].loop;
            const std::vector<ChainPoint*>& v = groups[gi].voidLoops[vi];
            // Sorted once per outline and kept while the outline stands, since a group may have
            // many voids to test.
            if (places.empty())
                places = AreaPlacesOf(o);
            size_t at[2] = {0, 0}, in[2] = {0, 0};
            const int shared = AreaTouchingPoints(places, v, at, in);
            if (shared < 2) {
                ++vi;
                continue;
            }
            std::vector<ChainPoint*> part[2];
            // Say the outline is A B C D and the void B E D F, touching at B and D. Part 0 takes B
            // C from the outline and D F from the void; part 1 takes D A and B E. The void's
            // direction is opposite to the outline's, so both parts run counterclockwise.
            for (int h = 0; h < 2; ++h) {
                const size_t oa = at[h], ob = at[1 - h], va = in[h], vb = in[1 - h];
                for (size_t k = oa; k != ob; k = (k + 1) % o.size())
                    part[h].push_back(o[k]);
                for (size_t k = vb; k != va; k = (k + 1) % v.size())
                    part[h].push_back(v[k]);
            }
            // A part without area would mean the void only runs along the outline; the void is
            // then left as it is.
            if (AreaLoopArea(part[0]) < 1.0 || AreaLoopArea(part[1]) < 1.0) {
                ++vi;
                continue;
            }
            // Each part passes a further touching point twice: simple rings.
            std::vector<std::vector<ChainPoint*>> rings;
            for (const std::vector<ChainPoint*>& q : part)
                AreaSimpleRings(q, &rings);
            std::vector<DBD_GeomHdr*> keepVoids;
            std::vector<std::vector<ChainPoint*>> keepLoops;
            for (size_t k = 0; k < groups[gi].voids.size(); ++k) {
                if (k == vi) {
                    groups[gi].voids[k]->Delete();
                    continue;
                }
                keepVoids.push_back(groups[gi].voids[k]);
                keepLoops.push_back(groups[gi].voidLoops[k]);
            }
            groups[gi].outline->Delete();
            std::vector<size_t> made;
            for (std::vector<ChainPoint*>& q : rings) {
                const double area = AreaLoopArea(q);
                if (std::fabs(area) < 1.0)
                    continue;
                DB_Poly* p = AreaLoopPoly(q);
                if (!p)
                    continue;
                p->SetFilledFlag(1);
                p->SetClockwiseFlag(area < 0);
                if (area < 0) {
                    keepVoids.push_back(p);
                    keepLoops.push_back(q);
                    continue;
                }
                // The first new outline takes the old group's slot and the others go to the end,
                // where the outer loop still reaches them and tests their voids in turn.
                const size_t g = made.empty() ? gi : groups.size();
                if (g == gi)
                    groups[gi] = Group{p, {}, q, {}};
                else
                    groups.push_back(Group{p, {}, q, {}});
                made.push_back(g);
            }
            if (made.empty()) {
                // Nothing of area left: the group's voids go with it.
                for (DBD_GeomHdr* k : keepVoids)
                    k->Delete();
                groups.erase(groups.begin() + static_cast<long>(gi));
                // The group that follows has moved into this slot. For the first group the index
                // wraps around and the loop's increment brings it back to 0.
                --gi;
                break;
            }
            // A void found in none of the new outlines goes to the first one, so that no polygon
            // is left without an owner.
            for (size_t k = 0; k < keepVoids.size(); ++k) {
                size_t owner = made.front();
                for (size_t g : made)
                    if (AreaLoopInside(keepLoops[k], groups[g].outline)) {
                        owner = g;
                        break;
                    }
                groups[owner].voids.push_back(keepVoids[k]);
                groups[owner].voidLoops.push_back(keepLoops[k]);
            }
            places.clear();  // the group has another outline now
            // The slot now holds another outline with other voids, so testing starts over.
            vi = 0;
        }
    }
    resultGroups.clear();
    DBD_GeomHdr* prev = nullptr;
    // The list runs through the holes first, then each outline followed directly by its voids.
    const auto link = [&](DBD_GeomHdr* p) {
        SAS_SetListNext(p, nullptr);
        if (prev)
            SAS_SetListNext(prev, p);
        prev = p;
        ++resultCount;
    };
    // A hole is entered like an outline with no voids, so TreeToGroup can read both alike.
    for (DBD_GeomHdr* h : holes) {
        link(h);
        resultGroups.push_back(h);
        resultGroups.push_back(nullptr);
        resultGroups.push_back(nullptr);
    }
    for (Group& g : groups) {
        link(g.outline);
        for (DBD_GeomHdr* v : g.voids)
            link(v);
        resultGroups.push_back(g.outline);
        resultGroups.push_back(nullptr);
        for (DBD_GeomHdr* v : g.voids)
            resultGroups.push_back(v);
        resultGroups.push_back(nullptr);
    }
    resultHead = !holes.empty() ? holes.front() : groups.empty() ? nullptr : groups.front().outline;
}

// Works from resultGroups and not from its argument, so MakeResultList must have run before.
DB_GeomGroup* AreaData::TreeToGroup(AreaTreeNode*)
{
    // resultGroups: outline, 0, its voids, 0, for each outline.
    std::vector<std::pair<DBD_GeomHdr*, std::vector<DBD_GeomHdr*>>> outs;
    for (size_t i = 0; i < resultGroups.size();) {
        std::pair<DBD_GeomHdr*, std::vector<DBD_GeomHdr*>> o{resultGroups[i], {}};
        // Steps over the outline and the null behind it; the voids run up to the next null. For A,
        // 0, v1, v2, 0, B, 0, 0 this gives A with v1 and v2, and B with none.
        i += 2;
        while (i < resultGroups.size() && resultGroups[i])
            o.second.push_back(resultGroups[i++]);
        ++i;
        outs.push_back(std::move(o));
    }
    const long n = static_cast<long>(outs.size());
    if (!n)
        return nullptr;
    DB_GeomGroup* g = DB_GeomGroup::CreateTemp(0, n);
    if (!g)
        return nullptr;
    for (auto& o : outs) {
        DB_GeomGroup* sub = nullptr;
        if (!o.second.empty()) {
            sub = DB_GeomGroup::CreateTemp(0, static_cast<long>(o.second.size()));
            for (DBD_GeomHdr* v : o.second)
                sub->AddItm(DBD_GGroupData{DBM_Ref(&v->GetNode()), 0u, 0u});
        }
        // The second reference names the group of voids, or is 0 for an outline without voids.
        g->AddItm(DBD_GGroupData{DBM_Ref(&o.first->GetNode()), sub ? DBM_Ref(sub) : 0u, 0u});
    }
    return g;
}
