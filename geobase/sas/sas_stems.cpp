// Stems of the polygon-algebra map: records tying together the faces of
// the stem layers that lie over one place, made on the V grid inside the
// stem layer's faces or at given points; the slot accessors, and the via
// test over a face's stems.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "sas_algb.h"
#include "sas_hatchgrid.h"
#include "sas_order.h"
#include "sas_scan.h"
#include "sas_update.h"
#include "sdb_profiler.h"

namespace {

constexpr long kStemBound = 1066800000;

// Smallest position of the grid through origin with step s at or above v.
long GridAtOrAbove(double v, long origin, long s)
{
    const double k = std::ceil((v - static_cast<double>(origin)) / static_cast<double>(s));
    return origin + static_cast<long>(k) * s;
}

// One piece where it crosses a vertical: its y range there (lo < hi only
// for a vertical segment on that line).
struct Crossing {
    double lo;
    double hi;
    AlgbPoly* piece;
};

// Height of the segment from a to b at x (a.x < x < b.x); an arc (centre c,
// signed radius r) runs on its lower half for r > 0, on its upper otherwise.
double SegmentY(const DBD_GeomPoint& a, const DBD_GeomPoint& b, const DBD_GeomArc* arc, long x)
{
    if (arc) {
        const double r = arc->radius, dx = static_cast<double>(x - arc->x);
        const double h = std::sqrt(std::max(0.0, r * r - dx * dx));
        return arc->radius > 0 ? arc->y - h : arc->y + h;
    }
    return a.y + static_cast<double>(x - a.x) * (b.y - a.y) / static_cast<double>(b.x - a.x);
}

// The y range of an x-monotone piece at x; 0 when it does not reach x.
int PieceRange(AlgbPoly* p, long x, double* lo, double* hi)
{
    DBD_GeomHdr* h = p->GetHeader();
    if (!h || h->GetData()->IsCircle())
        return 0;
    const long n = h->GetPointCount();
    if (n < 1 || h->GetFirstPoint()->x > x || h->GetLastPoint()->x < x)
        return 0;
    int any = 0;
    auto add = [&](double y) {
        *lo = any ? std::min(*lo, y) : y;
        *hi = any ? std::max(*hi, y) : y;
        any = 1;
    };
    for (long i = 0; i < n; ++i) {
        const DBD_GeomPoint& a = *h->GetPoint(i);
        if (a.x == x)
            add(a.y);
        if (i + 1 < n) {
            const DBD_GeomPoint& b = *h->GetPoint(i + 1);
            if (a.x < x && x < b.x)
                add(SegmentY(a, b, h->GetArc(i), x));
        }
    }
    return any;
}

int Usable(const AreaVertex* f)
{
    return f && f->GetVertexType() != kFaceInput1;
}

// A sweep over one scanner's pieces column by column (increasing x): the
// pieces crossing each vertical in y order, and the face at a point.
class LayerCursor {
public:
    LayerCursor(SAS_Scan* scan, int slotIndex) : slot(slotIndex)
    {
        if (scan)
            for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g))
                if (g->GetPointCount() > 0 && !g->GetData()->IsCircle()) {
                    pieces.push_back(AlgbPoly::Of(g));
                    firstX = std::min(firstX, static_cast<long>(g->GetFirstPoint()->x));
                    lastX = std::max(lastX, static_cast<long>(g->GetLastPoint()->x));
                }
        std::stable_sort(pieces.begin(), pieces.end(), [](AlgbPoly* a, AlgbPoly* b) {
            return a->GetHeader()->GetFirstPoint()->x < b->GetHeader()->GetFirstPoint()->x;
        });
    }

    long FirstX() const { return firstX; }
    long LastX() const { return lastX; }
    int Empty() const { return pieces.empty(); }

    const std::vector<Crossing>& Column(long x)
    {
        if (have && x == colX)
            return col;
        while (next < pieces.size() && pieces[next]->GetHeader()->GetFirstPoint()->x <= x)
            active.push_back(pieces[next++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [x](AlgbPoly* p) { return p->GetHeader()->GetLastPoint()->x < x; }),
                     active.end());
        col.clear();
        for (AlgbPoly* p : active) {
            Crossing c{0, 0, p};
            if (PieceRange(p, x, &c.lo, &c.hi))
                col.push_back(c);
        }
        std::stable_sort(col.begin(), col.end(), [](const Crossing& a, const Crossing& b) {
            return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi;
        });
        colX = x;
        have = 1;
        return col;
    }

    // The face at a point on a grid: below a piece its right face, on it
    // the free side where the other is covered by input 0; never a face of
    // type 4.
    AreaVertex* FaceAt(long x, long y)
    {
        const std::vector<Crossing>& c = Column(x);
        const double py = static_cast<double>(y);
        for (const Crossing& k : c) {
            if (k.hi < py - 0.5)
                continue;
            AreaVertex* r = k.piece->GetRightVertex();
            AreaVertex* l = k.piece->GetLeftVertex();
            if (py < k.lo - 0.5)
                return Usable(r) ? r : nullptr;
            if (!Usable(r))
                return Usable(l) ? l : nullptr;
            if (r->GetVertexType() != kFaceInput0)
                return r;
            return l && l->GetVertexType() == kFaceFree ? l : r;
        }
        return nullptr;
    }

    // The face at a point as a scanner fill sees it: below the piece at
    // or above the point its right face, above the highest piece its left
    // face, on a piece the face of lower type value (a missing one 8).
    AreaVertex* FillFaceAt(long x, long y)
    {
        const std::vector<Crossing>& c = Column(x);
        if (c.empty())
            return nullptr;
        const double py = static_cast<double>(y);
        for (const Crossing& k : c) {
            if (k.hi < py - 0.5)
                continue;
            AreaVertex* r = k.piece->GetRightVertex();
            AreaVertex* l = k.piece->GetLeftVertex();
            if (py < k.lo - 0.5)
                return r;
            const int tr = r ? r->GetVertexType() : 8, tl = l ? l->GetVertexType() : 8;
            return tl < tr ? l : r;
        }
        return c.back().piece->GetLeftVertex();
    }

    int slot;

private:
    std::vector<AlgbPoly*> pieces;  // by first x
    size_t next = 0;
    std::vector<AlgbPoly*> active;
    std::vector<Crossing> col;
    long colX = 0;
    int have = 0;
    long firstX = kStemBound;
    long lastX = -kStemBound;
};

}  // namespace

// ---------------------------------------------------------------------------
// The stem store and slot accessors.

int AlgbMap::UpdStemSize()
{
    if (!layers || !stemTable)
        return 0;
    int k = 0;
    layers[0].stemId = 0;
    stemTable[0] = &layers[0];
    for (int i = 0; i < layerNumber; ++i)
        if (layers[i].flags & 1) {
            layers[i].stemId = ++k;
            stemTable[k] = &layers[i];
        }
    stemLayerCount = k;
    // Every layer's faces read their stems through its slot: the stem
    // layers' own, slot 0 for the stem layer.
    for (int i = 0; i < layerNumber + 3; ++i)
        layers[i].stemRange = StemLayerRange{1, static_cast<int16_t>(k),
                                             i == layerNumber + 2 ? 0 : (layers[i].stemId >= 1 ? layers[i].stemId : -1)};
    if (k > 0) {
        addressed = &layers[layerNumber + 1];
        stemUnionIndex = layerNumber + 1;
    } else {
        // Without stem layers every layer gets faces.
        stemUnionIndex = -1;
    }
    stemDataOffset = (k + 1) * static_cast<int>(sizeof(VertexList));
    // The application part holds at least the position; records stay
    // pointer-aligned.
    int extra = std::max(stemExtraSize, static_cast<int>(sizeof(SYS_Point)));
    extra = (extra + 7) / 8 * 8;
    stems.DelAll();
    stems.Init(stemDataOffset + extra, 5120);
    return k;
}

int AlgbMap::GetStemId(int layer)
{
    LayerData* l = GetLayer(layer);
    return l ? l->stemId : -1;
}

const StemLayerRange* AlgbMap::GetStemRange(int layer)
{
    LayerData* l = GetLayer(layer);
    return l ? &l->stemRange : nullptr;
}

VertexList* AlgbMap::NewStem()
{
    return static_cast<VertexList*>(stems.NewItem(1));
}

void AlgbMap::DeleteStem(VertexList* stem)
{
    if (stem)
        stems.DelItem(stem);
}

void AlgbMap::FreeAllStem()
{
    stems.FreeAll();
}

void AlgbMap::DeleteAllStem()
{
    stems.DelAll();
}

VertexList* AlgbMap::GetFirstStem()
{
    return static_cast<VertexList*>(stems.GetFirstItem());
}

VertexList* AlgbMap::GetNextStem()
{
    return static_cast<VertexList*>(stems.GetNextItem());
}

int AlgbMap::SetStemVertex(VertexList* stem, AreaVertex* face, int layer)
{
    const int id = GetStemId(layer);
    if (id < 0 || !stem)
        return 0;
    stem[id].face = face;
    stem[id].next = face ? static_cast<VertexList*>(face->GetStemList()) : nullptr;
    if (face)
        face->SetStemList(&stem[id]);
    return 1;
}

AreaVertex* AlgbMap::GetStemVertex(VertexList* stem, int layer)
{
    const int id = GetStemId(layer);
    return id < 0 || !stem ? nullptr : stem[id].face;
}

int AlgbMap::SetStemPosition(VertexList* stem, const SYS_Point& p)
{
    std::memcpy(reinterpret_cast<char*>(stem) + stemDataOffset, &p, sizeof p);
    return 1;
}

SYS_Point AlgbMap::GetStemPosition(VertexList* stem)
{
    SYS_Point p;
    std::memcpy(&p, reinterpret_cast<const char*>(stem) + stemDataOffset, sizeof p);
    return p;
}

VertexList* AlgbMap::GetTopStem(VertexList* slot, int layer)
{
    const int id = GetStemId(layer);
    return id < 0 || !slot ? nullptr : slot - id;
}

void AlgbMap::InvertStemList()
{
    for (int i = 1; i <= stemLayerCount; ++i)
        for (AreaVertex* f = GetFirstVertex(stemTable[i]->index); f; f = GetNextVertex()) {
            VertexList* rev = nullptr;
            for (auto* s = static_cast<VertexList*>(f->GetStemList()); s;) {
                VertexList* n = s->next;
                s->next = rev;
                rev = s;
                s = n;
            }
            f->SetStemList(rev);
        }
}

VertexList* AreaVertex::GetStemByPoint(const SYS_Point& p, int id, int k) const
{
    for (auto* slot = static_cast<VertexList*>(stemList); slot; slot = slot->next) {
        VertexList* stem = slot - id;
        SYS_Point pos;
        std::memcpy(static_cast<void*>(&pos), static_cast<const void*>(stem + k + 1), sizeof pos);
        if (pos.x == p.x && pos.y == p.y)
            return stem + 1;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Making stems.

int AlgbMap::InsertStemIfNew(VertexList* stem, int slots, int first)
{
    if (first >= 0 && first < slots) {
        int i = first;
        while (i < slots && !stem[i].face)
            ++i;
        if (i < slots) {
            int seen = 0;
            for (auto* s = static_cast<VertexList*>(stem[i].face->GetStemList()); s && seen < 2; s = s->next, ++seen) {
                const VertexList* other = s - i;
                int same = 1;
                for (int j = 1; j < slots && same; ++j)
                    same = other[j].face == stem[j].face;
                if (same)
                    return 0;
            }
        }
    }
    for (int j = 0; j < slots; ++j) {
        AreaVertex* f = stem[j].face;
        stem[j].next = f ? static_cast<VertexList*>(f->GetStemList()) : nullptr;
        if (f)
            f->SetStemList(&stem[j]);
    }
    return 1;
}

int AlgbMap::StemLayerCalc(int keepPlain)
{
    stemChain = nullptr;
    LayerData* sl = GetLayer(-2);
    if (!sl)
        return 0;
    SetCurrentLayer(-2);
    sl->Clear();
    FreeAllStem();
    for (int i = 1; i <= stemLayerCount; ++i) {
        const LayerData* l = stemTable[i];
        if (l->scan && l->scan->eventCount <= 0 && !(l->flags & 16))
            return 0;
    }
    if (!sl->scan)
        sl->scan = new (std::nothrow) SAS_Scan(0);
    if (!sl->scan)
        return 0;
    engine.levelBase = 0;
    engine.resultScan = sl->scan;
    if (!keepPlain) {
        SAS_DeleteList(engine.plainList);
        engine.plainList = nullptr;
    }
    curTieTable = areaTieTable;
    engine.CalculateArea3();
    curTieTable = stemTieTable;
    SAS_DeleteList(engine.plainList);
    engine.plainList = nullptr;
    engine.resultScan = nullptr;
    engine.Clear();
    if (sl->scan->eventCount <= 0) {
        sideInputCount = 0;
        return 0;
    }
    LinkSectors(sl->scan);
    sl->AssignFaces();
    return 1;
}

int AlgbMap::CreateStem1(SAS_Scan*)
{
    if (!StemLayerCalc(1))
        return 0;
    static short sensor = -1;
    SttSensor timer("LinkStt", sensor);
    const int k = stemLayerCount;
    const long gx = vGrid[0], gy = vGrid[1];
    if (gx < 1 || gy < 1) {
        // No grid: no grid points.
        sideInputCount = 0;
        return 0;
    }
    std::vector<LayerCursor> cursors;
    cursors.emplace_back(GetLayer(-2)->scan, 0);
    for (int i = 1; i <= k; ++i)
        if (stemTable[i]->scan)
            cursors.emplace_back(stemTable[i]->scan, i);
    LayerCursor& base = cursors[0];
    VertexList* stem = NewStem();
    std::vector<double> ys;
    for (long x = GridAtOrAbove(static_cast<double>(base.FirstX()), origin.x, gx); stem && x <= base.LastX(); x += gx) {
        const std::vector<Crossing>& col = base.Column(x);
        if (col.empty())
            continue;
        ys.clear();
        for (const Crossing& c : col)
            ys.push_back(c.lo < c.hi && !Usable(c.piece->GetLeftVertex()) ? c.hi : c.lo);
        const long yEnd = GridAtOrAbove(ys.back(), origin.y, gy);
        size_t j = 0;
        for (long y = GridAtOrAbove(ys.front(), origin.y, gy); stem && y < yEnd; y += gy) {
            while (j < ys.size() && !(static_cast<double>(y) < ys[j]))
                ++j;
            if (j < 1 || j >= ys.size())
                continue;
            AreaVertex* face = col[j].piece->GetRightVertex();
            if (!Usable(face))
                continue;
            std::memset(static_cast<void*>(stem), 0, static_cast<size_t>(stems.GetItemSize()));
            stem[0].face = face;
            SetStemPosition(stem, SYS_Point(x, y));
            for (size_t c = 1; c < cursors.size(); ++c)
                stem[cursors[c].slot].face = cursors[c].FaceAt(x, y);
            if (InsertStemIfNew(stem, k + 1, 1))
                stem = NewStem();
        }
    }
    DeleteStem(stem);
    sideInputCount = 0;
    return 0;
}

void AlgbMap::FillStems(SAS_Scan* scan, VertexList* chain, int slot, int slots)
{
    if (slot < 0 || slot >= slots)
        return;
    if (!scan || scan->eventCount < 3) {
        for (VertexList* s = chain; s; s = s[0].next)
            s[slot].face = nullptr;
        return;
    }
    LayerCursor cursor(scan, slot);
    for (VertexList* s = chain; s; s = s[0].next) {
        const SYS_Point p = GetStemPosition(s);
        s[slot].face = p.x > cursor.LastX() ? nullptr : cursor.FillFaceAt(p.x, p.y);
    }
}

VertexList* AlgbMap::CreateStemsByPoints(StemHead* points, int n)
{
    if (!points || n <= 0 || !layers)
        return nullptr;
    std::vector<StemHead*> order;
    for (int i = 0; i < n; ++i)
        order.push_back(&points[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const StemHead* a, const StemHead* b) { return a->x != b->x ? a->x < b->x : a->y < b->y; });
    SetCurrentLayer(-2);
    const int k = stemLayerCount;
    std::vector<VertexList*> made;
    VertexList* chain = nullptr;
    for (size_t i = order.size(); i-- > 0;) {
        VertexList* stem = NewStem();
        if (!stem)
            continue;
        SetStemPosition(stem, SYS_Point(order[i]->x, order[i]->y));
        stem[0].next = chain;
        chain = stem;
        made.insert(made.begin(), stem);
    }
    std::vector<int> filled;
    for (int i = 1; i <= k; ++i)
        if (stemTable[i]->scan) {
            FillStems(stemTable[i]->scan, chain, i, k + 1);
            filled.push_back(i);
        }
    mixedFace.Clear();
    mixedFace.NewFlag(kFaceInput0);
    for (size_t m = 0; m < made.size(); ++m) {
        VertexList* stem = made[m];
        int mixed = 0, named = 0;
        for (int i : filled) {
            const AreaVertex* f = stem[i].face;
            if (!f || f->GetVertexType() == kFaceInput0 || f->GetVertexType() == kFaceInput1)
                mixed = 1;
            if (f)
                ++named;
        }
        stem[0].face = mixed ? &mixedFace : nullptr;
        // The second word of slot 0 keeps the face given with the point.
        stem[0].next = reinterpret_cast<VertexList*>(order[m]->face);
        if (named > 1) {
            for (int i : filled)
                if (AreaVertex* f = stem[i].face) {
                    stem[i].next = static_cast<VertexList*>(f->GetStemList());
                    f->SetStemList(&stem[i]);
                }
        } else {
            DeleteStem(stem);
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The via test.

int AlgbMap::ViasCanBePlaced(AreaVertex* a, AreaVertex* b, const SYS_Point pts[], int marks[], int n)
{
    if (n <= 0 || !pts || !marks)
        return 0;
    long xmin = kStemBound, xmax = -kStemBound;
    for (int i = 0; i < n; ++i) {
        marks[i] = 0;
        xmin = std::min(xmin, static_cast<long>(pts[i].x));
        xmax = std::max(xmax, static_cast<long>(pts[i].x));
    }
    if (!a)
        return 0;
    const int ia = GetStemId(a->GetLayerNumber());
    const int ib = b ? GetStemId(b->GetLayerNumber()) : 0;
    if (ia < 0 || ib < 0)
        return 0;
    SAS_HatchCrossVtx& cross = SAS_SharedHatchCross();
    int count = 0;
    for (auto* slot = static_cast<VertexList*>(a->GetStemList()); slot && count < n; slot = slot->next) {
        VertexList* stem = slot - ia;
        if (b && stem[ib].face != b)
            continue;
        cross.SetCrossVtx(stem, stemLayerCount + 1, origin.x, vGrid[0], xmin, xmax);
        long x = 0, y1 = 0, y2 = 0;
        for (int ok = cross.GetFirstVert(&x); ok; ok = cross.GetNextVert(&x))
            while (cross.GetNextPiece(&y1, &y2))
                for (int i = 0; i < n; ++i)
                    if (!marks[i] && pts[i].x == x && pts[i].y >= y1 && pts[i].y <= y2) {
                        marks[i] = 1;
                        ++count;
                    }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Linking sweep stems to a stem layer.

void AlgbMap::SetStemDirection(VertexList* slot, long dx, long dy)
{
    std::memcpy(static_cast<void*>(&slot->face), &dx, sizeof dx);
    std::memcpy(static_cast<void*>(&slot->next), &dy, sizeof dy);
}

void AlgbMap::GetStemDirection(const VertexList* slot, long* dx, long* dy)
{
    std::memcpy(dx, &slot->face, sizeof *dx);
    std::memcpy(dy, &slot->next, sizeof *dy);
}

namespace {

// Slope of a piece where it leaves x to the right (the tangent of an arc).
double PieceSlopeAt(AlgbPoly* p, long x)
{
    DBD_GeomHdr* h = p->GetHeader();
    const long n = h->GetPointCount();
    for (long i = 0; i + 1 < n; ++i) {
        const DBD_GeomPoint& a = *h->GetPoint(i);
        const DBD_GeomPoint& b = *h->GetPoint(i + 1);
        if (a.x <= x && x < b.x) {
            if (const DBD_GeomArc* arc = h->GetArc(i)) {
                const double y = SegmentY(a, b, arc, x);
                const double dy = y - arc->y;
                if (dy != 0)
                    return -(static_cast<double>(x) - arc->x) / dy;
            }
            return static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
        }
    }
    return 0;
}

}  // namespace

namespace {

// The highest piece of the cursor's column below p; a piece through p is
// below when slope is at least its own, a vertical through p is above.
AlgbPoly* PieceBelow(LayerCursor& cursor, const SYS_Point& p, double slope)
{
    const double py = p.y;
    AlgbPoly* below = nullptr;
    for (const Crossing& c : cursor.Column(p.x)) {
        // Pieces ending at p's x are behind the sweep.
        if (c.piece->GetHeader()->GetLastPoint()->x <= p.x)
            continue;
        int isBelow;
        if (c.lo < c.hi)
            isBelow = c.hi < py - 0.5;
        else if (std::fabs(c.lo - py) <= 0.5)
            isBelow = slope >= PieceSlopeAt(c.piece, p.x);
        else
            isBelow = c.lo < py;
        if (isBelow)
            below = c.piece;
    }
    return below;
}

}  // namespace

int AlgbMap::LinkStems0(LayerData* layer)
{
    static short sensor = -1;
    SttSensor timer("LinkStems0", sensor);
    if (!layer || !layer->scan || layer->scan->eventCount <= 0)
        return 0;
    // Slot 0 is the stem layer's own.
    const int id = layer->stemId;
    if (id < 1 || id > stemLayerCount)
        return 0;
    // The stem layer's faces by the first point of their representative
    // piece, left to right, so one sweep of the layer serves them all.
    struct Entry {
        AreaVertex* face;
        SYS_Point p;
        double slope;
    };
    std::vector<Entry> entries;
    for (AreaVertex* f = GetFirstVertex(-2); f; f = GetNextVertex()) {
        AlgbPoly* rep = f->GetPoly();
        if (!rep || !f->GetStemList() || rep->GetCount() < 1)
            continue;
        const SYS_Point p = rep->GetHeader()->GetFirstPoint()->Get();
        entries.push_back({f, p, PieceSlopeAt(rep, p.x)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.p.x < b.p.x; });
    LayerCursor cursor(layer->scan, id);
    for (const Entry& e : entries) {
        VertexList* stem = static_cast<VertexList*>(e.face->GetStemList());
        AlgbPoly* below = PieceBelow(cursor, e.p, e.slope);
        AreaVertex* f = below ? below->GetLeftVertex() : nullptr;
        if (f) {
            stem[id].face = f;
            stem[id].next = static_cast<VertexList*>(f->GetStemList());
            f->SetStemList(&stem[id]);
        } else {
            stem[id] = VertexList{nullptr, nullptr};
        }
    }
    return 0;
}

int AlgbMap::LinkStems1(LayerData* layer)
{
    static short sensor = -1;
    SttSensor timer("LinkStems1", sensor);
    if (!layer)
        return 0;
    // Slot 0 is the stem layer's own (and links the chain).
    const int id = layer->stemId, k = stemLayerCount;
    if (id < 1 || id > k)
        return 0;
    if (!layer->scan || layer->scan->eventCount <= 0) {
        if (id != 0)
            for (VertexList* s = stemChain; s; s = s[0].next)
                s[id] = VertexList{nullptr, nullptr};
        return 0;
    }
    LayerCursor cursor(layer->scan, id);
    for (VertexList* s = stemChain; s; s = s[0].next) {
        long dx = 0, dy = 0;
        GetStemDirection(&s[k], &dx, &dy);
        const double slope = dx != 0 ? static_cast<double>(dy) / static_cast<double>(dx)
                                     : (dy < 1 ? -static_cast<double>(kStemBound) : static_cast<double>(kStemBound));
        AlgbPoly* below = PieceBelow(cursor, GetStemPosition(s), slope);
        AreaVertex* f = below ? below->GetLeftVertex() : nullptr;
        if (f) {
            s[id].face = f;
            s[id].next = static_cast<VertexList*>(f->GetStemList());
            f->SetStemList(&s[id]);
        } else {
            s[id] = VertexList{nullptr, nullptr};
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Stems by a sweep over the overlay of the stem layers.

namespace {

// One segment of a boundary piece: from a to b (a.x <= b.x), straight or on
// an arc.
struct OverlaySeg {
    DBD_GeomPoint a;
    DBD_GeomPoint b;
    const DBD_GeomArc* arc;
};

double OverlayY(const OverlaySeg& s, double x)
{
    if (s.a.x == s.b.x)
        return s.a.y;
    if (s.arc) {
        const double r = s.arc->radius, dx = x - s.arc->x;
        const double h = std::sqrt(std::max(0.0, r * r - dx * dx));
        return s.arc->radius > 0 ? s.arc->y - h : s.arc->y + h;
    }
    return s.a.y + (x - s.a.x) * static_cast<double>(s.b.y - s.a.y) / static_cast<double>(s.b.x - s.a.x);
}

// Slope of a segment where it leaves x to the right.
double OverlaySlope(const OverlaySeg& s, double x)
{
    if (s.a.x == s.b.x)
        return static_cast<double>(kStemBound);
    if (s.arc) {
        const double dy = OverlayY(s, x) - s.arc->y;
        if (dy != 0)
            return -(x - s.arc->x) / dy;
        return s.arc->radius > 0 ? -static_cast<double>(kStemBound) : static_cast<double>(kStemBound);
    }
    return static_cast<double>(s.b.y - s.a.y) / static_cast<double>(s.b.x - s.a.x);
}

// x values where a line y = k x + m meets the circle (cx, cy, r).
void LineCircleX(double k, double m, double cx, double cy, double r, std::vector<double>& out)
{
    const double A = 1 + k * k, B = 2 * (k * (m - cy) - cx), C = cx * cx + (m - cy) * (m - cy) - r * r;
    const double d = B * B - 4 * A * C;
    if (d < 0)
        return;
    const double s = std::sqrt(d);
    out.push_back((-B - s) / (2 * A));
    out.push_back((-B + s) / (2 * A));
}

// The points where two segments meet, rounded to the grid of units.
void SegCrossings(const OverlaySeg& s, const OverlaySeg& t, std::vector<SYS_Point>& out)
{
    const double lo = std::max(s.a.x, t.a.x), hi = std::min(s.b.x, t.b.x);
    if (lo > hi)
        return;
    const bool sv = s.a.x == s.b.x, tv = t.a.x == t.b.x;
    if (sv || tv) {
        // A vertical meets the other where that one passes its x.
        if (sv && tv)
            return;
        const OverlaySeg& v = sv ? s : t;
        const OverlaySeg& o = sv ? t : s;
        const double y = OverlayY(o, v.a.x);
        if (y >= std::min(v.a.y, v.b.y) && y <= std::max(v.a.y, v.b.y))
            out.push_back(SYS_Point(v.a.x, std::lround(y)));
        return;
    }
    std::vector<double> xs;
    auto line = [](const OverlaySeg& q, double* k, double* m) {
        *k = static_cast<double>(q.b.y - q.a.y) / static_cast<double>(q.b.x - q.a.x);
        *m = q.a.y - *k * q.a.x;
    };
    if (!s.arc && !t.arc) {
        double k1, m1, k2, m2;
        line(s, &k1, &m1);
        line(t, &k2, &m2);
        if (k1 != k2)
            xs.push_back((m2 - m1) / (k1 - k2));
    } else if (!s.arc || !t.arc) {
        const OverlaySeg& l = s.arc ? t : s;
        const DBD_GeomArc* c = s.arc ? s.arc : t.arc;
        double k, m;
        line(l, &k, &m);
        LineCircleX(k, m, c->x, c->y, c->radius, xs);
    } else {
        const double c1x = s.arc->x, c1y = s.arc->y, r1 = s.arc->radius;
        const double c2x = t.arc->x, c2y = t.arc->y, r2 = t.arc->radius;
        const double C = c1x * c1x - c2x * c2x + c1y * c1y - c2y * c2y - r1 * r1 + r2 * r2;
        if (c1y != c2y)
            LineCircleX(-(c1x - c2x) / (c1y - c2y), C / (2 * (c1y - c2y)), c1x, c1y, r1, xs);
        else if (c1x != c2x)
            xs.push_back(C / (2 * (c1x - c2x)));
    }
    for (double x : xs) {
        if (x < lo - 1e-9 || x > hi + 1e-9)
            continue;
        const double y1 = OverlayY(s, x), y2 = OverlayY(t, x);
        if (std::fabs(y1 - y2) <= 1.0)
            out.push_back(SYS_Point(std::lround(x), std::lround(y1)));
    }
}

// A boundary piece of one source with its count change crossed upward.
struct OverlayPiece {
    AlgbPoly* poly;
    int src;
    int change;
    std::vector<OverlaySeg> segs;
    long x1, x2;
};

// Where a piece stands at an event point p: 0 not active, 1 below p, 2
// through p, 3 above p; its y, the slope and segment it leaves p on.
struct OverlayAt {
    int where;
    double y;
    double slope;
    const OverlaySeg* seg;
};

OverlayAt PieceAtPoint(const OverlayPiece& pc, const SYS_Point& p, double tol)
{
    OverlayAt r{0, 0, 0, nullptr};
    const long x = p.x;
    if (x < pc.x1 || x > pc.x2)
        return r;
    // A piece starting at p's x above p is not inserted yet.
    if (pc.segs.front().a.x == x && pc.segs.front().a.y > p.y)
        return r;
    for (size_t i = 0; i < pc.segs.size(); ++i) {
        const OverlaySeg& s = pc.segs[i];
        if (s.b.x < x)
            continue;
        if (s.a.x == s.b.x) {
            const long lo = std::min(s.a.y, s.b.y), hi = std::max(s.a.y, s.b.y);
            if (p.y < lo)
                return OverlayAt{3, static_cast<double>(lo), static_cast<double>(kStemBound), &s};
            if (p.y < hi)
                return OverlayAt{2, static_cast<double>(p.y), static_cast<double>(kStemBound), &s};
            continue;
        }
        if (s.a.x <= x && x < s.b.x) {
            const double y = OverlayY(s, static_cast<double>(x)), slope = OverlaySlope(s, static_cast<double>(x));
            const double py = p.y;
            if (std::fabs(y - py) <= tol * std::max(1.0, std::fabs(slope)))
                return OverlayAt{2, py, slope, &s};
            return OverlayAt{y < py ? 1 : 3, y, slope, &s};
        }
        // The segment ends at x: the piece goes on from there, or ends.
        if (i + 1 == pc.segs.size() && s.b.y > p.y)
            return OverlayAt{3, static_cast<double>(s.b.y), OverlaySlope(s, static_cast<double>(x)), &s};
    }
    return r;
}

int SegKind(const OverlaySeg* s)
{
    return s->a.x == s->b.x ? 1 : s->arc ? 4 : 2;
}

// Two segments on different curves: different kinds, lines of different
// slope, or arcs of a different centre or radius.
int DifferentCurves(const OverlayAt& a, const OverlayAt& b)
{
    const int ka = SegKind(a.seg), kb = SegKind(b.seg);
    if (ka != kb)
        return 1;
    if (ka == 2) {
        const OverlaySeg &s = *a.seg, &t = *b.seg;
        return static_cast<double>(s.b.y - s.a.y) * static_cast<double>(t.b.x - t.a.x) !=
               static_cast<double>(t.b.y - t.a.y) * static_cast<double>(s.b.x - s.a.x);
    }
    if (ka == 4)
        return a.seg->arc->x != b.seg->arc->x || a.seg->arc->y != b.seg->arc->y ||
               a.seg->arc->radius != b.seg->arc->radius;
    return 0;
}

}  // namespace

void UPD_Data::ClearSources()
{
    for (int j = 0; slTable && j <= kMaxSources; ++j)
        slTable[j] = nullptr;
    srcCount = 0;
}

VertexList* UPD_Data::IntScaners(AlgbMap* map)
{
    static short sensor = -1;
    SttSensor timer("IntScaners", sensor);
    if (!map || !slTable)
        return nullptr;
    const int k = map->stemLayerCount;
    // Slot k keeps a stem's direction and slot 0 the chain: they must differ.
    if (k < 1 || srcCount != k + 1)
        return nullptr;
    std::vector<OverlayPiece> pieces;
    for (int j = 0; j < srcCount; ++j) {
        SAS_Scan* s = slTable[j] ? slTable[j]->scan : nullptr;
        if (!s)
            continue;
        for (DBD_GeomHdr* g = s->listHead; g; g = SAS_ListNext(g)) {
            const long n = g->GetPointCount();
            if (n < 2 || g->GetData()->IsCircle())
                continue;
            OverlayPiece pc;
            pc.poly = AlgbPoly::Of(g);
            pc.src = j;
            // Crossed upward, a piece with its free side above lowers the
            // count and one with it below raises it: outside, where every
            // source is covered by input 1, the count is the bottom's 1, and
            // it is 0 where exactly one source is free.
            pc.change = (AlgbSideType(pc.poly, 1) == kFaceFree ? 1 : 0) - (AlgbSideType(pc.poly, 0) == kFaceFree ? 1 : 0);
            for (long i = 0; i + 1 < n; ++i)
                pc.segs.push_back(OverlaySeg{*g->GetPoint(i), *g->GetPoint(i + 1), g->GetArc(i)});
            pc.x1 = g->GetFirstPoint()->x;
            pc.x2 = g->GetLastPoint()->x;
            if (pc.x1 > pc.x2)
                continue;
            pieces.push_back(std::move(pc));
        }
    }
    // Event points: every point of a piece, and every crossing of two pieces
    // of different sources (a loose point, rounded).
    struct Event {
        SYS_Point p;
        int loose;
    };
    std::vector<Event> events;
    for (const OverlayPiece& pc : pieces)
        for (const OverlaySeg& s : pc.segs) {
            events.push_back({SYS_Point(s.a.x, s.a.y), 0});
            events.push_back({SYS_Point(s.b.x, s.b.y), 0});
        }
    std::vector<SYS_Point> cross;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const OverlayPiece &u = pieces[i], &v = pieces[j];
            if (u.src == v.src || u.x2 < v.x1 || v.x2 < u.x1)
                continue;
            for (const OverlaySeg& s : u.segs)
                for (const OverlaySeg& t : v.segs)
                    SegCrossings(s, t, cross);
        }
    for (const SYS_Point& c : cross)
        events.push_back({c, 1});
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.p.x != b.p.x ? a.p.x < b.p.x : a.p.y != b.p.y ? a.p.y < b.p.y : a.loose > b.loose;
    });
    VertexList* head = nullptr;
    VertexList* tail = nullptr;
    std::vector<std::pair<OverlayAt, const OverlayPiece*>> column;
    for (size_t e = 0; e < events.size(); ++e) {
        if (e > 0 && events[e].p.x == events[e - 1].p.x && events[e].p.y == events[e - 1].p.y)
            continue;
        const SYS_Point p = events[e].p;
        const double tol = events[e].loose ? 1.0 : 0.5;
        column.clear();
        for (const OverlayPiece& pc : pieces) {
            const OverlayAt at = PieceAtPoint(pc, p, tol);
            if (at.where)
                column.push_back({at, &pc});
        }
        // The order just right of p: by height, pieces through p by the
        // slope they leave it on (a vertical highest).
        std::stable_sort(column.begin(), column.end(), [](const auto& a, const auto& b) {
            return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.slope < b.first.slope;
        });
        int count = 1;
        for (size_t i = 0; i < column.size(); ++i) {
            count += column[i].second->change;
            if (i + 1 >= column.size())
                break;
            const OverlayAt &a = column[i].first, &b = column[i + 1].first;
            // Both pieces of the pair go through p: the range the point changed.
            if (a.where != 2 || b.where != 2 || count != 0 || SegKind(a.seg) == 1 || !DifferentCurves(a, b))
                continue;
            VertexList* stem = map->NewStem();
            if (!stem)
                break;
            AlgbMap::SetStemDirection(&stem[k], a.seg->b.x - p.x, a.seg->b.y - p.y);
            for (size_t j = i + 1; j-- > 0;)
                if (column[j].second->src == 0) {
                    stem[0].face = column[j].second->poly->GetLeftVertex();
                    break;
                }
            map->SetStemPosition(stem, p);
            stem[0].next = nullptr;
            if (tail)
                tail[0].next = stem;
            else
                head = stem;
            tail = stem;
        }
    }
    return head;
}

int AlgbMap::CreateStem0()
{
    if (!StemLayerCalc(0))
        return 0;
    UPD_Data* engine2 = UPD_Data::Get();
    if (!engine2)
        return 0;
    engine2->ClearSources();
    engine2->AddScan(GetLayer(-2)->scan);
    if (sideInputCount != 0)
        for (int i = 1; i <= stemLayerCount; ++i)
            if (stemTable[i]->scan)
                engine2->AddScan(stemTable[i]->scan);
    stemChain = engine2->IntScaners(this);
    engine2->ClearSources();
    for (int i = 1; i <= stemLayerCount; ++i)
        LinkStems1(stemTable[i]);
    // Each stem joins its stem-layer face; the chain links give way to the
    // face's list.
    for (VertexList* s = stemChain; s;) {
        VertexList* n = s[0].next;
        AreaVertex* f = s[0].face;
        s[0].next = f ? static_cast<VertexList*>(f->GetStemList()) : nullptr;
        if (f)
            f->SetStemList(&s[0]);
        s = n;
    }
    stemChain = nullptr;
    sideInputCount = 0;
    return 0;
}
