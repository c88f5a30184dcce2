// The polygon-algebra map: layers, settings, queueing of inputs (with arc
// approximation and growth), the layer calculation that turns the area
// engine's boundary pieces into face cycles, point location, face
// iteration and the integrity test of a layer.
#include "sas_algb.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "sas_dump.h"
#include "sdb_database.h"
#include "sdb_layer.h"
#include "sysconv.h"
#include "sas_scan.h"
#include "sdb_debugdraw.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sdb_profiler.h"
#include "sgu.h"

namespace {

constexpr int kFacesPerPage = 2048;
constexpr int kIslandsPerPage = 1024;
constexpr double kArcDeviation = 381.0;  // arcs become straight pieces within this
constexpr long kMinLineGrowth = 100;     // open polylines are grown by at least this

// One dump counter for the whole library's integrity dumps.
int algb_dump_counter = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Layers.

LayerData::LayerData()
{
    islands.Init(static_cast<int>(sizeof(PolyList)), kIslandsPerPage);
}

// Clear runs first because it reaches the piece list through the scanner; only then can the
// scanner itself go.
LayerData::~LayerData()
{
    Clear();
    delete scan;
    scan = nullptr;
}

void LayerData::Clear()
{
    if (scan) {
        // The list head is saved before the scanner is cleared, and the scanner's list pointers
        // are nulled before the pieces are deleted, so the scanner never points at freed pieces.
        // The scanner object itself survives and is reused by the next calculation.
        DBD_GeomHdr* list = scan->listHead;
        scan->Clear();
        scan->listHead = nullptr;
        scan->listEnd = nullptr;
        SAS_DeleteList(list);
    }
    // The pages stay allocated for the next calculation, but each face pointer handed out earlier
    // is invalid from here on.
    faces.FreeAll();
    islands.FreeAll();
    outer.Clear();
    curPiece = nullptr;
    curFace = nullptr;
}

// ---------------------------------------------------------------------------
// Face records in the record arena.

void AlgbFaceStore::Init(int size, int n)
{
    // Old pages are released first, since their records were cut to the previous size and could
    // not be mixed with new ones.
    DelAll();
    const int min = static_cast<int>(sizeof(AreaVertex));
    // A record is at least as large as AreaVertex and is rounded up to a multiple of 8. For
    // example, a size of 61 gives (61 + 7) / 8 * 8 = 64.
    itemSize = ((size < min ? min : size) + 7) / 8 * 8;
    perPage = n > 0 ? n : 1;
}

// The first 8 bytes of a page are reserved for its link to the next page, so record 0 starts at
// offset 8 and record i at 8 + i * itemSize.
char* AlgbFaceStore::Record(Page* p, int i) const
{
    return reinterpret_cast<char*>(p) + 8 + static_cast<size_t>(i) * static_cast<size_t>(itemSize);
}

AreaVertex* AlgbFaceStore::NewItem()
{
    // A store on which Init has not run has no record size and hands out nothing.
    if (!itemSize)
        return nullptr;
    if (!freeList) {
        auto* p = static_cast<Page*>(DBM_ReservePage(8 + static_cast<uint64_t>(itemSize) * perPage));
        if (!p)
            return nullptr;
        p->next = pages;
        pages = p;
        // Threading from the last record down to the first leaves record 0 at the head, so a fresh
        // page is handed out in ascending address order.
        for (int i = perPage - 1; i >= 0; --i) {
            char* r = Record(p, i);
            *reinterpret_cast<char**>(r) = freeList;
            freeList = r;
        }
    }
    char* r = freeList;
    freeList = *reinterpret_cast<char**>(r);
    // A recycled record still holds its free-list link in its first bytes. Zeroing the full
    // itemSize also clears any bytes that lie beyond AreaVertex itself.
    std::memset(r, 0, static_cast<size_t>(itemSize));
    return new (r) AreaVertex;
}

// The record goes to the head of the free list, so the next NewItem returns the same memory. No
// destructor runs, and the link overwrites the start of the record at once.
void AlgbFaceStore::DelItem(AreaVertex* v)
{
    if (!v)
        return;
    char* r = reinterpret_cast<char*>(v);
    *reinterpret_cast<char**>(r) = freeList;
    freeList = r;
}

void AlgbFaceStore::FreeAll()
{
    // The old free list is dropped before every record of every page is threaded again. Keeping it
    // would enter the records that were already free a second time, and one record could then be
    // handed out twice.
    freeList = nullptr;
    for (Page* p = pages; p; p = p->next)
        for (int i = perPage - 1; i >= 0; --i) {
            char* r = Record(p, i);
            *reinterpret_cast<char**>(r) = freeList;
            freeList = r;
        }
}

void AlgbFaceStore::DelAll()
{
    while (pages) {
        // The link lives inside the page, so it has to be read before the page is released.
        Page* next = pages->next;
        DBM_ReleasePage(pages);
        pages = next;
    }
    freeList = nullptr;
}

// ---------------------------------------------------------------------------
// The map.

AlgbMap::AlgbMap()
{
    origin = SYS_Point(0, 0);
    mixedFace.Clear();
}

AlgbMap::~AlgbMap()
{
    DestroyLayers();
    // Queued inputs belong to the map even when no calculation took them.
    for (DBD_GeomHdr** list : {&engine.input0List, &engine.input0SecondList, &engine.input1List,
                               &engine.input1SecondList, &engine.plainList}) {
        SAS_DeleteList(*list);
        *list = nullptr;
    }
    // The engine is cleared only after its list heads were nulled above, so it finds no pointers
    // to deleted polygons.
    engine.Clear();
}

void AlgbMap::DestroyLayers()
{
    if (layers) {
        // The layers were built by placement new in arena memory, so their destructors have to be
        // called by hand before the block is given back.
        for (int i = 0; i < layerCount; ++i)
            layers[i].~LayerData();
        DBM_ArenaHeap::Free(layers, sizeof(LayerData) * static_cast<size_t>(layerCount));
    }
    layers = nullptr;
    delete[] stemTable;
    stemTable = nullptr;
    current = addressed = nullptr;
}

// Empties every layer and makes layer 0 current. The layer array and the stem table must exist and
// hold at least one entry. Scanner objects are kept, only their contents go.
void AlgbMap::InitLayers()
{
    for (int i = 0; i < layerCount; ++i) {
        LayerData& l = layers[i];
        stemTable[i] = nullptr;
        l.Clear();
        l.index = i;
        l.faces.Init(faceSize, kFacesPerPage);
        l.islands.Init(static_cast<int>(sizeof(PolyList)), kIslandsPerPage);
    }
    stemTable[0] = &layers[0];
    current = &layers[0];
    currentIndex = 0;
}

void AlgbMap::SetLayerNumber(int n)
{
    if (n < 0)
        n = 0;
    // A new block is built only when there is none yet or when more layers are wanted than before;
    // otherwise the existing one is reused. Results held by the layers are lost in both cases,
    // because InitLayers empties a reused block too.
    if (!layers || n > layerNumber) {
        DestroyLayers();
        const int count = n + extraLayers;
        // Layers live in the record arena: while faces are assigned, a
        // side may name a layer's outer face by reference.
        void* mem = DBM_ArenaHeap::Alloc(sizeof(LayerData) * static_cast<size_t>(count));
        // DestroyLayers has already nulled the array, so after a failed allocation GetLayer
        // returns null for every layer.
        if (!mem)
            return;
        layers = static_cast<LayerData*>(mem);
        for (int i = 0; i < count; ++i)
            new (&layers[i]) LayerData;
        layerCount = count;
        stemTable = new (std::nothrow) LayerData*[static_cast<size_t>(count)];
        if (!stemTable)
            return;
    }
    layerNumber = n;
    layerCount = n + extraLayers;
    InitLayers();
}

// Translates the caller's layer number through Index and checks the range afterwards. Null means
// no such layer, and the accessors below rely on that to turn calls with a bad number into no-ops.
LayerData* AlgbMap::GetLayer(int layer)
{
    const int i = Index(layer);
    if (!layers || i < 0 || i >= layerCount)
        return nullptr;
    return &layers[i];
}

// An unknown layer leaves the previous current layer in place.
void AlgbMap::SetCurrentLayer(int layer)
{
    LayerData* l = GetLayer(layer);
    if (!l)
        return;
    current = l;
    currentIndex = Index(layer);
}

void AlgbMap::Clear(int layer)
{
    // The value -3 resets all layers at once and makes layer 0 current. Other values clear one
    // layer and, as a side effect, make it current.
    if (layer == -3 && layers && stemTable) {
        InitLayers();
        return;
    }
    SetCurrentLayer(layer);
    if (LayerData* l = GetLayer(layer))
        l->Clear();
}

void AlgbMap::GetLayerBox(int layer, SYS_Box* box)
{
    LayerData* l = GetLayer(layer);
    // The layer is remembered as the addressed one even when the caller passes no box.
    if (l)
        addressed = l;
    if (!box)
        return;
    // A layer without scanner has an empty box.
    if (!l || !l->scan) {
        *box = SYS_Box::Void();
        return;
    }
    *box = SYS_Box(l->scan->xmin, l->scan->ymin, l->scan->xmax, l->scan->ymax);
}

void AlgbMap::SetDirection(double first, double second, int layer)
{
    LayerData* l = GetLayer(layer);
    if (!l)
        return;
    addressed = l;
    l->first = first;
    l->second = second;
}

void AlgbMap::GetDirection(int layer, double* first, double* second)
{
    LayerData* l = GetLayer(layer);
    if (!l)
        return;
    addressed = l;
    if (first)
        *first = l->first;
    if (second)
        *second = l->second;
}

void AlgbMap::GetBars(int layer, double* first, double* second, long* width)
{
    // The bar width belongs to the map and not to a layer. It is therefore written even for an
    // unknown layer, while first and second then keep the caller's values.
    GetDirection(layer, first, second);
    if (width)
        *width = barWidth;
}

unsigned AlgbMap::GetFlag(int layer)
{
    LayerData* l = GetLayer(layer);
    return l ? l->flags : 0;
}

void AlgbMap::NewFlag(int layer, unsigned bits)
{
    if (LayerData* l = GetLayer(layer))
        l->flags = bits;
}

void AlgbMap::SetFlag(int layer, unsigned bits)
{
    if (LayerData* l = GetLayer(layer))
        l->flags |= bits;
}

void AlgbMap::DelFlag(int layer, unsigned bits)
{
    if (LayerData* l = GetLayer(layer))
        l->flags &= ~bits;
}

// ---------------------------------------------------------------------------
// Input.

int AlgbMap::AddGeom(DBD_GeomHdr* g, short a, short b, short c)
{
    if (a)
        ++sideInputCount;
    return engine.AddGeom(g, a, b, c);
}

int AlgbMap::AddGeomCent(DBD_GeomHdr* g)
{
    if (!g)
        return 0;
    // The mark is set on the caller's polygon itself, before it is queued; both side values are 0
    // and only the last one is 1.
    g->GetData()->dataFlags |= kAlgbCentreFlag;
    return engine.AddGeom(g, 0, 0, 1);
}

namespace {

// Queues a temporary polygon; one the engine refuses is deleted.
int am_queue(AreaData& engine, DBD_GeomHdr* g, short a, short b, short c)
{
    // After a result of 0 the polygon no longer exists, so callers must not touch it once it has
    // been passed in here.
    const int r = engine.AddGeom(g, a, b, c);
    if (!r)
        g->Delete();
    return r;
}

// Replaces every arc of a polygon by straight pieces on the given side.
void am_flatten(DBD_GeomHdr* g, int side)
{
    if (!g || !g->HasArcs())
        return;
    ODB_PolyGeomIter it(&g->GetNode());
    it.ApproximateAllArcs(side, kArcDeviation);
}

}  // namespace

int AlgbMap::QueueHalfCircles(DBD_GeomHdr* g, long r, short a, short b, short c, int count)
{
    const auto* circle = static_cast<const DB_Circle*>(g);
    const SYS_Point centre = circle->GetCenter();
    int result = 0;
    // A circle goes in as two polygons of five points each. The lower half keeps the side values
    // and the upper half gets them negated: a = 1, b = 0 queues (1, 0) and then (-1, 0).
    for (int upper = 0; upper < 2; ++upper) {
        SYS_Point pts[5];
        if (upper)
            SGU::ApproxSASUpHalfCircleEx8(centre, r, pts);
        else
            SGU::ApproxSASDnHalfCircleEx8(centre, r, pts);
        DB_Poly* half = DB_Poly::CreateTemp(0, 5);
        if (!half)
            return result;
        half->SetTemp(5, pts);
        const short sa = upper ? static_cast<short>(-a) : a;
        const short sb = upper ? static_cast<short>(-b) : b;
        // Each half counts separately, so a circle with a nonzero a raises sideInputCount by 2
        // when counting is asked for.
        if (count && sa)
            ++sideInputCount;
        result = am_queue(engine, half, sa, sb, c);
    }
    return result;
}

// Who owns g afterwards depends on the path. Without growth, a polygon that is not a circle has
// its arcs straightened in place and is itself handed to the engine. Circles and grown outlines
// are only read; temporary polygons are queued in their stead and g stays with the caller.
int AlgbMap::AddGeom(DBD_GeomHdr* g, short a, short b, short c, long expand)
{
    expansion |= ExpOctagon;
    if (!expand) {
        if (!g)
            return 0;
        if (g->GetData()->IsCircle())
            return QueueHalfCircles(g, static_cast<const DB_Circle*>(g)->GetRadius(), a, b, c, 0);
        am_flatten(g, 0);
        return engine.AddGeom(g, a, b, c);
    }
    // From here on the result is 1 whether or not anything was queued: null, a shape that is
    // neither circle nor polygon, and a polygon without points all simply add nothing.
    if (!g)
        return 1;
    if (g->GetData()->IsCircle()) {
        QueueHalfCircles(g, static_cast<const DB_Circle*>(g)->GetRadius() + expand, a, b, c, 1);
        return 1;
    }
    if (!g->GetData()->IsPoly())
        return 1;
    const long m = g->GetPointCount();
    if (m < 1)
        return 1;
    const SYS_Point p0 = g->GetFirstPoint()->Get(), pn = g->GetLastPoint()->Get();
    if (p0 == pn) {
        // A closed outline grows outward whatever its orientation.
        const int s = SGU::VerticesOrder(g) >= 1 ? 1 : -1;
        // The expansion bits are a member and outlive the call, so each branch has to clear the
        // mode bit that the other branch may have left behind.
        expansion = (expansion & ~static_cast<unsigned>(ExpTwoSides)) | ExpClosed;
        DB_Poly* out = DB_Poly::CreateTemp(0, 2 * m + 3);
        if (!out)
            return 1;
        // The distance takes its sign from the vertex order. With expand = 200, s = 1 gives -200
        // and s = -1 gives 200, so growth points outward in both cases.
        const long dist = -(s * expand);
        ExpandNodeGeom(&g->GetNode(), dist, static_cast<SGU_ExpandMode>(expansion), &out->GetNode(), nullptr);
        // The side for straightening the arcs follows the sign of the distance, so it too adapts
        // to the orientation of the outline.
        am_flatten(out, dist > 0 ? -1 : 1);
        // The grown outline must be closed like its source, so the first point is repeated at the
        // end when the expansion left it open.
        if (out->GetPointCount() > 0 && !(out->GetFirstPoint()->Get() == out->GetLastPoint()->Get()))
            out->AddCorner(out->GetFirstPoint()->Get());
        // The side values are multiplied by the orientation, which makes both vertex orders count
        // alike: a = 1 is queued as 1 for s = 1 and as -1 for s = -1.
        const short sa = static_cast<short>(s * a), sb = static_cast<short>(s * b);
        if (sa)
            ++sideInputCount;
        am_queue(engine, out, sa, sb, c);
        return 1;
    }
    // An open polyline becomes the band around it, two sides.
    expansion = (expansion & ~static_cast<unsigned>(ExpClosed)) | ExpTwoSides | ExpOctagon;
    // Smaller growths, negative ones included, are lifted to the minimum: 40 becomes 100. From
    // here on expand is positive.
    if (expand < kMinLineGrowth)
        expand = kMinLineGrowth;
    DB_Poly* first = DB_Poly::CreateTemp(0, 2 * m + 3);
    DB_Poly* second = DB_Poly::CreateTemp(0, 2 * m + 3);
    // Both sides are needed to bound the band, so if one cannot be created the other is deleted
    // and nothing is queued.
    if (!first || !second) {
        if (first)
            first->Delete();
        if (second)
            second->Delete();
        return 1;
    }
    ExpandNodeGeom(&g->GetNode(), expand, static_cast<SGU_ExpandMode>(expansion), &first->GetNode(),
                   &second->GetNode());
    am_flatten(first, expand > 0 ? -1 : 1);
    am_flatten(second, expand > 0 ? 1 : -1);
    if (a)
        sideInputCount += 2;
    // The two sides enter with opposite signs, for a = 1 as 1 and -1, so that together they
    // enclose the band between them.
    am_queue(engine, second, a, b, c);
    am_queue(engine, first, static_cast<short>(-a), static_cast<short>(-b), c);
    return 1;
}

// ---------------------------------------------------------------------------
// Calculation.

int AlgbMap::UpdateLayer(int layer)
{
    // The index two past the regular layers stands for the stem calculation, which takes its own
    // path and reports 0 events.
    if (Index(layer) == layerNumber + 2) {
        static short stemSensor = -1;
        SttSensor timer("StemLayer", stemSensor);
        CreateStem1(nullptr);
        return 0;
    }
    static short updSensor = -1;
    SttSensor timer("UpdLayer", updSensor);
    LayerData* l = GetLayer(layer);
    if (!l)
        return 0;
    SetCurrentLayer(layer);
    // The old pieces and faces must be gone before the engine writes into the same scanner. The
    // scanner is created on the first calculation and reused later.
    l->Clear();
    if (!l->scan)
        l->scan = new SAS_Scan(0);
    engine.resultScan = l->scan;
    engine.decMode = decMode;
    engine.levelBase = 0;
    engine.CalculateArea3();
    SAS_DeleteList(engine.plainList);
    engine.plainList = nullptr;
    // The engine only borrows the layer's scanner for the calculation; the pointer is taken back
    // so that the engine does not hold on to something the layer owns.
    engine.resultScan = nullptr;
    engine.Clear();
    // Faces can be assigned only after the sectors are linked, because the assignment walks the
    // sector cycles. The layer at stemUnionIndex keeps its bare pieces and gets neither step.
    if (l->index != stemUnionIndex) {
        LinkSectors(l->scan);
        l->AssignFaces();
    }
    return static_cast<int>(l->scan->eventCount);
}

// Joins the sides of all pieces into cycles, one cycle per boundary of a face. Sector 0 is the
// left side, walked from first to last point; sector 1 is the right side, walked backward. At each
// point every arriving side is linked to the side that continues around the same face. The events
// must be sorted so that equal points are adjacent, with end events ahead of start events.
int LinkSectors(SAS_Scan* scan)
{
    if (!scan || scan->eventCount <= 0)
        return 0;
    // Every link is reset first, so the function can run again on a scanner whose pieces have
    // changed, as Join does. The mark on sector 1 is what later tells the two sides apart.
    for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g)) {
        AlgbPoly* p = AlgbPoly::Of(g);
        *p->GetSector(0) = AreaSector{0, 0};
        *p->GetSector(1) = AreaSector{AreaSector::kRightMark, 0};
    }
    const XItem* ev = scan->events.items;
    const long n = scan->eventCount;
    auto piece = [](const XItem& e) { return AlgbPoly::Of(e.GetNode()); };
    long i = 0;
    while (i < n) {
        const SYS_Point at = ev[i].GetPnt();
        long end = i + 1;
        while (end < n && ev[end].GetPnt() == at)
            ++end;
        // Incoming: up to the group's last end event; the rest leaves.
        long split = i;
        // If the group opens with a start event, nothing arrives here and split stays at i. With
        // types 1, 1, 0 from i = 4 the split is 6: events 4 and 5 arrive, event 6 leaves.
        if (ev[i].GetType() != 0)
            for (long k = i; k < end; ++k)
                if (ev[k].GetType() == 1)
                    split = k + 1;
        long in = i, out = split;
        // Counts the outgoing events already linked at this point. Subtracting it from an outgoing
        // order number makes that number comparable with the incoming ones.
        long consumed = 0;
        while (in < split || out < end) {
            long inEnd = in, outEnd = out;
            // Incoming pieces form one bundle when they share an order number, outgoing ones when
            // their numbers rise by exactly 1. Incoming 3, 3, 4 splits into (3, 3) and (4);
            // outgoing 3, 4, 6 splits into (3, 4) and (6).
            if (in < split)
                for (inEnd = in + 1; inEnd < split && ev[inEnd].ord == ev[in].ord; ++inEnd) {
                }
            if (out < end)
                for (outEnd = out + 1; outEnd < end && ev[outEnd].ord == ev[outEnd - 1].ord + 1; ++outEnd) {
                }
            const long p = in < split ? ev[in].ord : 0, q = out < end ? ev[out].ord : 0;
            // The bundle with the lower position goes first, and equal positions are taken
            // together. For incoming 3, 3, 4 and outgoing 3, 4, 6, the first round pairs (3, 3)
            // with (3, 4) and sets consumed to 2; then 6 - 2 = 4 pairs the 6 with the incoming 4.
            const int takeIn = in < split && (out >= end || p <= q - consumed);
            const int takeOut = out < end && (in >= split || q - consumed <= p);
            // Between two neighbouring incoming pieces lies a wedge of one face: the left side of
            // the lower one arrives here and goes on along the right side of the next.
            if (takeIn)
                for (long k = in; k + 1 < inEnd; ++k)
                    piece(ev[k])->GetSector(0)->SetNext(piece(ev[k + 1])->GetSector(1));
            // The same wedge between outgoing pieces, mirrored: the right side of the upper one
            // arrives here and the left side of its lower neighbour leaves.
            if (takeOut)
                for (long k = out; k + 1 < outEnd; ++k)
                    piece(ev[k + 1])->GetSector(1)->SetNext(piece(ev[k])->GetSector(0));
            // Where both bundles meet, the faces outside them run through the point: the last
            // incoming left side continues into the last outgoing left side, and the first
            // outgoing right side into the first incoming right side.
            if (takeIn && takeOut) {
                piece(ev[inEnd - 1])->GetSector(0)->SetNext(piece(ev[outEnd - 1])->GetSector(0));
                piece(ev[out])->GetSector(1)->SetNext(piece(ev[in])->GetSector(1));
            } else if (takeIn) {
                // With nothing leaving at this position, the face wraps around the end of the
                // bundle. A single piece is then linked from its left side to its own right side.
                piece(ev[inEnd - 1])->GetSector(0)->SetNext(piece(ev[in])->GetSector(1));
            } else {
                // The mirrored case: the face wraps around the start of an outgoing bundle that
                // has no incoming partner.
                piece(ev[out])->GetSector(1)->SetNext(piece(ev[outEnd - 1])->GetSector(0));
            }
            if (takeIn)
                in = inEnd;
            if (takeOut) {
                consumed += outEnd - out;
                out = outEnd;
            }
        }
        i = end;
    }
    return 1;
}

// Gives every side on one cycle the same face, so LinkSectors must have run before. A null face
// detaches the whole cycle.
void AssignFace(AlgbPoly* piece, int side, AreaVertex* face)
{
    if (!piece)
        return;
    AreaSector* start = piece->GetSector(side);
    // Only a call for a left side makes the piece the representative of the face and derives the
    // face type from it. SeekFace recognises faces by exactly this back pointer.
    if (face && side == 0) {
        start->SetVertex(face);
        face->poly = piece;
        face->flags = static_cast<unsigned>(AlgbSideType(piece, 0));
    }
    AreaSector* s = start;
    do {
        s->SetVertex(face);
        // The walk also ends at a side without successor, so a cycle that is not closed does not
        // loop forever or crash.
        s = s->GetNext();
    } while (s && s != start);
}

int AlgbSideType(const AlgbPoly* p, int i)
{
    const uint32_t bits = p->GetSideBits(i);
    const uint32_t freeBit = i ? kAlgbRightFree : kAlgbLeftFree;
    const uint32_t input0 = i ? kAlgbRightInput0 : kAlgbLeftInput0;
    // A side without bits counts as free, and the free bit outranks both inputs. If both input
    // bits are set, input 0 wins.
    if (!bits || (bits & freeBit))
        return kFaceFree;
    return (bits & input0) ? kFaceInput0 : kFaceInput1;
}

// ---------------------------------------------------------------------------
// Reading the faces.

AreaVertex* AlgbMap::GetVertex(SYS_Point* p, int layer)
{
    LayerData* l = GetLayer(layer);
    if (!p || !l || !l->scan || l->scan->eventCount <= 0)
        return nullptr;
    XItem* dn = nullptr;
    XItem* up = nullptr;
    if (l->scan->slider.GoDnUp(*p, dn, up) < 0)
        return nullptr;
    AlgbPoly* a = dn ? AlgbPoly::Of(dn->GetNode()) : nullptr;
    AlgbPoly* b = up ? AlgbPoly::Of(up->GetNode()) : nullptr;
    // Different neighbours mean that the point lies between pieces, so the face is the one on the
    // left side of the lower piece. The same piece both below and above means that the point lies
    // on it.
    if (a && a != b)
        return a->GetLeftVertex();
    if (a) {
        // On a piece: the side that is not a window of input 1.
        if (a->GetSideBits(0) == kAlgbLeftInput1 || a->GetSideBits(1) == kAlgbRightFree)
            return a->GetRightVertex();
        return a->GetLeftVertex();
    }
    // With nothing below the point, the right side of the piece above it names the face.
    return b ? b->GetRightVertex() : nullptr;
}

// The first piece from g on that represents its left face: the cursor
// moves there (or is cleared at the end of the list).
AreaVertex* AlgbMap::SeekFace(DBD_GeomHdr* g)
{
    for (; g; g = SAS_ListNext(g)) {
        AlgbPoly* p = AlgbPoly::Of(g);
        AreaVertex* v = p->GetLeftVertex();
        // Many pieces can share a face, but only its representative passes this test, so an
        // iteration reports each face once. Faces without such a piece are skipped.
        if (v && v->poly == p) {
            cursorPiece = p;
            cursorFace = v;
            return v;
        }
    }
    cursorPiece = nullptr;
    cursorFace = nullptr;
    return nullptr;
}

AreaVertex* AlgbMap::GetFirstVertex(int layer)
{
    // The iteration cursor exists once per map, so starting a second iteration ends the first one.
    // The call also changes the current layer, which callers restore if they need it.
    SetCurrentLayer(layer);
    LayerData* l = GetLayer(layer);
    return SeekFace(l && l->scan ? l->scan->listHead : nullptr);
}

AreaVertex* AlgbMap::GetNextVertex()
{
    return cursorPiece ? SeekFace(SAS_ListNext(cursorPiece->GetHeader())) : nullptr;
}

MultiRegion* AlgbMap::GetMultiReg(int layer)
{
    // The returned region is a member of the map; its contents last only until the next call,
    // which empties it first.
    region.DelRegion();
    region.sliders.Free();
    region.sliderCount = 0;
    LayerData* l = GetLayer(layer);
    if (l && l->scan)
        region.AddScan(l->scan);
    return &region;
}

int AlgbMap::InitBar(BarHdrs* bars, int mainLayer, int localLayer)
{
    LayerData* m = GetLayer(mainLayer);
    LayerData* l = GetLayer(localLayer);
    if (!bars || !m || !l || !m->scan || !l->scan)
        return 0;
    // The bars only refer to the two scanners, so both layers must have been calculated before and
    // must stay alive while the bars are used.
    bars->SetMainScan(m->scan);
    bars->SetLocalScan(l->scan);
    SetCurrentLayer(mainLayer);
    return 1;
}

int AlgbMap::Join(BarHdrs* bars, int layer, int)
{
    if (!bars)
        return 0;
    static short joinSensor = -1;
    SttSensor timer("Join", joinSensor);
    bars->deleteDropped = 1;
    SetCurrentLayer(layer);
    // The bars work on the scanners set earlier by InitBar. Joining changes the pieces, so the
    // faces and islands built from the old ones are discarded and the links and faces are built
    // anew, in that order.
    bars->BarsJoint();
    LayerData* l = current;
    l->faces.FreeAll();
    l->islands.FreeAll();
    l->outer.Clear();
    LinkSectors(l->scan);
    l->AssignFaces();
    return 1;
}

// ---------------------------------------------------------------------------
// Integrity test.

namespace {

// Consecutive events at one point whose order numbers decrease.
long am_order_faults(const SAS_Scan* s)
{
    long faults = 0;
    for (long i = 1; i < s->eventCount; ++i) {
        const XItem& a = s->events.items[i - 1];
        const XItem& b = s->events.items[i];
        // LinkSectors forms its bundles in event order and relies on numbers that do not fall
        // within a point; numbers at different points are not compared.
        if (a.GetPnt() == b.GetPnt() && b.ord < a.ord)
            ++faults;
    }
    return faults;
}

std::string am_dump_path(const char* stem, int counter)
{
    return GeobaseDebugPath((std::string(stem) + std::to_string(counter)).c_str());
}

// Walks the cycle through a side: every next piece must begin where the
// previous one ended. 1 when the walk comes back to the start.
int am_cycle_ok(AlgbPoly* p, int side)
{
    AreaSector* start = p->GetSector(side);
    // The left side is walked forward and ends at the last point, the right side is walked
    // backward and ends at the first.
    SYS_Point endPt = side == 0 ? p->GetLastPoint()->Get() : p->GetFirstPoint()->Get();
    AreaSector* s = start;
    for (;;) {
        AreaSector* next = s->GetNext();
        if (!next)
            return 0;
        if (next == start)
            return 1;
        AlgbPoly* q = next->GetPoly();
        const SYS_Point begin = next->IsRight() ? q->GetLastPoint()->Get() : q->GetFirstPoint()->Get();
        if (!(begin == endPt))
            return 0;
        endPt = next->IsRight() ? q->GetFirstPoint()->Get() : q->GetLastPoint()->Get();
        s = next;
    }
}

int am_expected(uint32_t bits, uint32_t input1, uint32_t input0, uint32_t freeBits)
{
    // When several bits are set, input 1 outranks input 0, and input 0 outranks free. The values
    // 8, 2 and 1 match those of am_face_value so that the two can be compared directly.
    if (bits & input1)
        return 8;
    if (bits & input0)
        return 2;
    if (bits & freeBits)
        return 1;
    return 0;
}

int am_face_value(const AreaVertex* v)
{
    // A missing face counts like one of input 1. For a real face the highest flag decides: flags 6
    // contain 4 and give 8.
    if (!v)
        return 8;
    const unsigned t = v->flags;
    if (t & 4)
        return 8;
    if (t & 2)
        return 2;
    if (t & 1)
        return 1;
    return 0;
}

}  // namespace

int AlgbMap::IntegrityDump(SAS_Scan* s, AlgbPoly* p, int dumped)
{
    // If the layer test has already written a dump, the counter stays, so that all files of one
    // failure carry the same number.
    if (!dumped)
        ++algb_dump_counter;
    const std::string scanPath = am_dump_path("ScanM", algb_dump_counter);
    if (scanPath.empty())
        return 1;
    F_Poly(s->listHead, scanPath.c_str(), "L");
    const std::string vtxPath = am_dump_path("VtxPoly", algb_dump_counter);
    // Mode w starts the file with the piece itself; the faces on its two sides are then appended
    // to it.
    F_Poly(p->GetHeader(), vtxPath.c_str(), "w");
    if (p->GetLeftVertex())
        F_Vtx(p->GetLeftVertex(), vtxPath.c_str(), "a");
    if (p->GetRightVertex())
        F_Vtx(p->GetRightVertex(), vtxPath.c_str(), "a");
    return 1;
}

int AlgbMap::IntegrityTest(int layer)
{
    LayerData* l = GetLayer(layer);
    if (!l || !l->scan)
        return 1;
    SAS_Scan* s = l->scan;
    int dumped = 0;
    // Order faults only cause a dump; the test goes on and its result depends on the cycles and
    // face types below.
    if (am_order_faults(s)) {
        ++algb_dump_counter;
        dumped = 1;
        const std::string path = am_dump_path("scanA", algb_dump_counter);
        if (!path.empty())
            F_Poly(s->listHead, path.c_str(), "L");
    }
    for (DBD_GeomHdr* g = s->listHead; g; g = SAS_ListNext(g)) {
        AlgbPoly* p = AlgbPoly::Of(g);
        if (!am_cycle_ok(p, 0) || !am_cycle_ok(p, 1))
            return 0;
        const uint32_t f = p->GetFlags();
        AreaVertex* lf = p->GetLeftVertex();
        AreaVertex* rf = p->GetRightVertex();
        const int leftWant = am_expected(f & kAlgbLeftMask, kAlgbLeftInput1, kAlgbLeftInput0, 0x3000000u);
        // If the same face lies on both sides, it has a single type, so the right side is expected
        // to show the value derived from the left bits and not one from its own.
        const int rightWant = lf != rf
                                  ? am_expected(f & kAlgbRightMask, kAlgbRightInput1, kAlgbRightInput0, 0x3000000u)
                                  : leftWant;
        if (leftWant != am_face_value(lf) || rightWant != am_face_value(rf)) {
            IntegrityDump(s, p, dumped);
            return 0;
        }
    }
    return 1;
}

int AlgbMap::IntegrityTest()
{
    // Covers the regular layers only; the extra ones behind them are not tested.
    for (int i = 0; i < layerNumber; ++i)
        if (!IntegrityTest(i))
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Debug output.

namespace {

// One cycle of a face as a "[" ... "]" polyline; arcs walked backward
// carry the negated radius.
void am_write_cycle(FILE* f, AlgbPoly* p, const AreaVertex* v)
{
    std::fputs("[\n", f);
    AreaSector* start = p->GetSector(p->GetVertexId(v));
    AreaSector* s = start;
    do {
        AlgbPoly* q = s->GetPoly();
        DBD_GeomHdr* g = q->GetHeader();
        const long n = g->GetPointCount();
        const int back = s->IsRight();
        for (long k = 0; k < n; ++k) {
            // A right side is written backward: with 4 points the indices run 3, 2, 1, 0.
            const long i = back ? n - 1 - k : k;
            if (k > 0) {
                // Arc i joins points i and i + 1. Going forward to point i it is arc i - 1, while
                // going backward from point 3 to point 2 it is arc 2.
                const long arcAt = back ? i : i - 1;
                if (const DBD_GeomArc* a = g->GetArc(arcAt))
                    std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(a->x), static_cast<long>(a->y),
                                 static_cast<long>(back ? -a->radius : a->radius));
            }
            const DBD_GeomPoint* pt = g->GetPoint(i);
            std::fprintf(f, "P %ld,%ld\n", static_cast<long>(pt->x), static_cast<long>(pt->y));
        }
        s = s->GetNext();
    } while (s && s != start);
    std::fputs("]\n", f);
}

}  // namespace

int AlgbMap::F_Vtx(AreaVertex* v, const char* path, const char* mode)
{
    if (!v || !path || !mode)
        return 0;
    FILE* f = nullptr;
    // In mode F the path argument is really an open FILE pointer. The caller keeps it, which is
    // why it is not closed at the end.
    if (mode[0] == 'F')
        f = reinterpret_cast<FILE*>(const_cast<char*>(path));
    else
        f = std::fopen(path, mode[0] == 'a' ? "a" : "w");
    if (!f)
        return 0;
    // Text after the mode letter replaces the label, so "aX" appends under the label X. Otherwise
    // the label is made of the type name and the layer.
    if (mode[0] && mode[1]) {
        std::fprintf(f, "L %s\n", mode + 1);
    } else {
        static const char* const kNames[] = {"STRANGER", "AREA", "SOFT", "STRANGER", "WIND"};
        const int t = v->GetVertexType();
        const char* name = t == 1 || t == 2 || t == 4 ? kNames[t] : "STRANGER";
        std::fprintf(f, "L %s%d\n", name, v->layer);
    }
    if (v->poly)
        am_write_cycle(f, v->poly, v);
    // The cycles of the islands follow the outer outline under the same label.
    for (PolyList* n = v->island; n; n = n->next)
        am_write_cycle(f, n->poly, v);
    if (mode[0] != 'F')
        std::fclose(f);
    return 1;
}

int AlgbMap::F_Level(int layer, const char* path, char*)
{
    if (!path)
        return 0;
    FILE* f = std::fopen(path, "w");
    if (!f)
        return 0;
    // The first opening only empties the file and proves that it can be written. It is closed
    // again because F_Vtx opens the same path itself for each face.
    std::fclose(f);
    const int from = layer < 0 ? 0 : Index(layer);
    const int to = layer < 0 ? layerCount : from + 1;
    for (int i = from; i < to && layers; ++i) {
        // When all layers are written, those without events are left out; a layer asked for by
        // number gets its heading even if it is empty.
        if (i >= layerCount || (layer < 0 && (!layers[i].scan || layers[i].scan->eventCount <= 0)))
            continue;
        if ((f = std::fopen(path, "a"))) {
            std::fprintf(f, ";Layer %d\n", i);
            std::fclose(f);
        }
        const int saved = currentIndex;
        for (AreaVertex* v = GetFirstVertex(i); v; v = GetNextVertex())
            F_Vtx(v, path, "a");
        SetCurrentLayer(saved);
    }
    return 1;
}

void AlgbMap::TestTimeIterator(int layer)
{
    // Walks all outlines and islands of the layer 10000 times with empty loop bodies, so only the
    // iterators do work. It moves the face cursor and the current layer.
    for (int round = 0; round < 10000; ++round)
        for (AreaVertex* v = GetFirstVertex(layer); v; v = GetNextVertex()) {
            AreaVertexIter it;
            it.SetVertex(v, -1);
            if (it.GetFirstOutlinePiece())
                do {
                    for (DBD_GeomPoint* p = it.GetFirst(); p; p = it.GetNext()) {
                    }
                } while (it.GetNextPiece());
            for (it.GetFirstIsland(); it.curIsland; it.GetNextIsland())
                if (it.GetFirstIslandPiece())
                    do {
                        for (DBD_GeomPoint* p = it.GetFirst(); p; p = it.GetNext()) {
                        }
                    } while (it.GetNextPiece());
        }
}

namespace {

void am_put_point(FILE* f, const SYS_Convert& conv, const SYS_Point& origin, long x, long y)
{
    char bx[SYS_Convert::BufferSize], by[SYS_Convert::BufferSize];
    conv.Base2Str(bx, x - origin.x);
    conv.Base2Str(by, y - origin.y);
    std::fprintf(f, "(%s,%s)", bx, by);
}

void am_put_length(FILE* f, const SYS_Convert& conv, long v)
{
    char b[SYS_Convert::BufferSize];
    conv.Base2Str(b, v);
    std::fputs(b, f);
}

}  // namespace

int AlgbMap::PutPolyline(DBD_GeomHdr* g, const char* path, const char* mode)
{
    if (!g || !path || !mode)
        return 0;
    // Mode L writes the whole list from g on into a new file and returns the number of polygons.
    // Any other mode goes to fopen unchanged, writes g alone and returns 0, which is also the
    // result for a failure.
    const int list = mode[0] == 'L';
    FILE* f = std::fopen(path, list ? "w" : mode);
    if (!f)
        return 0;
    DBS_Database* db = SDB::GetDefaultDB();
    const SYS_Point origin = db ? db->GetOrigin() : SYS_Point(0, 0);
    // The converter gets a zero origin because am_put_point already subtracts the database origin.
    // Without a database the output is in mils around (0, 0).
    const SYS_Convert conv(db ? db->GetUnitType() : SYS_UNIT_MILS, SYS_Point(0, 0));
    const DBL_Layer* pageLayer = g->GetData()->GetLayer();
    std::fprintf(f, "------------------\n");
    std::fprintf(f, "  * Layer %ld\n", pageLayer ? const_cast<DBL_Layer*>(pageLayer)->GetLayerNumber() : 0L);
    int written = 0;
    for (DBD_GeomHdr* h = g; h; h = list ? SAS_ListNext(h) : nullptr) {
        if (h->GetData()->IsCircle()) {
            const auto* c = static_cast<const DB_Circle*>(h);
            std::fprintf(f, "Circle:  Center ");
            am_put_point(f, conv, origin, c->GetCenter().x, c->GetCenter().y);
            std::fprintf(f, "  Radius ");
            am_put_length(f, conv, c->GetRadius());
            std::fprintf(f, "\n");
        } else {
            const long n = h->GetPointCount();
            for (long i = 0; i < n; ++i) {
                if (i > 0) {
                    // The arc that leads to point i has index i - 1 and is printed between the two
                    // points; a straight segment leaves just a line break there.
                    if (const DBD_GeomArc* a = h->GetArc(i - 1)) {
                        std::fprintf(f, "Arc ");
                        am_put_point(f, conv, origin, a->x, a->y);
                        std::fprintf(f, "  Radius ");
                        am_put_length(f, conv, a->radius);
                        std::fprintf(f, "\n");
                    } else {
                        std::fprintf(f, "\n");
                    }
                }
                am_put_point(f, conv, origin, h->GetPoint(i)->x, h->GetPoint(i)->y);
            }
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "\n");
        ++written;
    }
    std::fclose(f);
    return list ? written : 0;
}

void AlgbMap::D_Level(int layer)
{
    // The sign selects the drawing style and the absolute value the layer, so layer 0 can be drawn
    // only in the non-negative style.
    const int index = layer < 0 ? -layer : layer;
    const int saved = currentIndex;
    for (AreaVertex* v = GetFirstVertex(index); v; v = GetNextVertex()) {
        const int t = v->GetVertexType();
        D_Color(t == kFaceFree ? 10 : t == kFaceInput0 ? 9 : t == kFaceInput1 ? 12 : 13);
        AreaVertexIter it;
        it.SetVertex(v, -1);
        int side = 0;
        // For a non-negative layer a right side is drawn only if the piece has no left face, so a
        // piece between two faces is not drawn twice. A negative layer draws every side that the
        // walk meets.
        for (AlgbPoly* p = it.GetFirstPoly(&side); p; p = it.GetNextLeft(&side))
            if (layer < 0 || side == 0 || !p->GetLeftVertex())
                ::D_Poly(p->GetHeader());
        for (it.GetFirstIsland(); it.curIsland; it.GetNextIsland())
            for (AlgbPoly* p = it.GetIslandPoly(&side); p; p = it.GetNextLeft(&side))
                if (side == 0)
                    ::D_Poly(p->GetHeader());
    }
    D_Color(15);
    SetCurrentLayer(saved);
}
