// Reading the face graph of the polygon-algebra map: the sides and cycle
// steps of a piece, the point walk over one piece, the walk over a whole
// face (outline cycle, island cycles, points and segments), point location
// inside a face and the consistency checks of a face.
#include "sas_algb.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "sas_lowcross.h"
#include "sdb_database.h"
#include "uidraw.h"
#include "sdb_debugdraw.h"
#include "sdb_polyiter.h"
#include "sgu.h"

// ---------------------------------------------------------------------------
// Sides.

AreaVertex* AreaSector::GetVertex() const
{
    // The face reference and the right-side mark share one word, so the mark is masked off before
    // the arena turns the reference into an address.
    return static_cast<AreaVertex*>(SYS_Arena::ToAddress(face & ~kRightMark));
}

// Keeps the right-side mark while the face changes, because GetPoly needs it to find the piece. A
// null v clears the reference and leaves just the mark.
void AreaSector::SetVertex(const AreaVertex* v)
{
    face = (face & kRightMark) | (v ? SYS_Arena::ToRef(v) : 0);
}

// Steps back from a side to the piece that holds it: GetSector puts side 0 at byte 24 and side 1
// at byte 32 of head. This works for a side stored inside a piece, not for a copy of one, and both
// places must change together if the layout does.
AlgbPoly* AreaSector::GetPoly() const
{
    // The left side is the first of the two, the right side the second.
    const char* head = reinterpret_cast<const char*>(this) - (IsRight() ? 32 : 24);
    return reinterpret_cast<AlgbPoly*>(const_cast<char*>(head));
}

// ---------------------------------------------------------------------------
// Pieces.

AlgbPoly::AlgbPoly()
{
    std::memset(head, 0, sizeof head);
    GetData()->dataFlags = 0x40;
    // Side 1 must carry its mark from the start, or GetPoly would subtract 24 instead of 32 and
    // miss the start of the piece.
    GetSector(1)->face = AreaSector::kRightMark;
}

AlgbPoly::~AlgbPoly()
{
    if (GetData()->GetUsedCount() > 0)
        GetData()->DeleteMiscData();
}

// Copies the raw head, side links included. The copy leads on to the same neighbours, but no
// neighbour's link is turned towards the copy.
AlgbPoly& AlgbPoly::operator=(const AlgbPoly& o)
{
    std::memcpy(head, o.head, sizeof head);
    return *this;
}

DBD_GeomPoint* AlgbPoly::GetLastPoint()
{
    DBD_GeomHdr* h = GetHeader();
    // Without a header the last point is counted from the first: 5 points give first + 4, and a
    // count of 0 gives the first point itself rather than null.
    return h ? h->GetLastPoint() : GetFirstPoint() + (GetCount() > 0 ? GetCount() - 1 : 0);
}

AreaSector* AlgbPoly::GetSector(int i)
{
    return reinterpret_cast<AreaSector*>(head + 24 + (i ? 8 : 0));
}

// Any v that is not the left face yields the left face, so v is expected to lie on this piece. If
// v is on both sides, the result is v again.
AreaVertex* AlgbPoly::GetFrontVtx(const AreaVertex* v) const
{
    return GetLeftVertex() == v ? GetRightVertex() : GetLeftVertex();
}

uint32_t AlgbPoly::GetVertexType(const AreaVertex* v) const
{
    return GetSideBits(GetVertexId(v));
}

// Returns this piece's own side i, not the next one; i is what moves on, to the side number within
// the next piece. Without a next side i keeps its value.
AreaSector* AlgbPoly::GetNextSectorId(int& i) const
{
    AreaSector* s = const_cast<AlgbPoly*>(this)->GetSector(i);
    AreaSector* n = s->GetNext();
    if (n)
        i = n->GetId();
    return s;
}

// Same pattern as GetNextSectorId, but it reads the link of the opposite side, which is how the
// backward steps in these classes are made.
AreaSector* AlgbPoly::GetPrevSectorId(int& i) const
{
    AreaSector* s = const_cast<AlgbPoly*>(this)->GetSector(i ? 0 : 1);
    AreaSector* n = s->GetNext();
    if (n)
        i = n->GetId();
    return s;
}

// A missing link also gives 0, the same value as side 0, so the result alone does not tell whether
// there is a next piece.
int AlgbPoly::GetNextPolyId(int i) const
{
    const AreaSector* n = GetSector(i)->GetNext();
    return n ? n->GetId() : 0;
}

int AlgbPoly::GetPrevPolyId(int i) const
{
    const AreaSector* n = GetSector(i ? 0 : 1)->GetNext();
    return n ? n->GetId() : 0;
}

namespace {

// One step along a side link, shared by the NextLeft and PrevRight overloads. *i becomes the side
// number in the reached piece and *front the face across that side. A missing link returns null,
// clears *front and leaves *i unchanged.
AlgbPoly* ap_follow(const AreaSector* s, int* i, AreaVertex** front)
{
    const AreaSector* n = s ? s->GetNext() : nullptr;
    if (!n) {
        if (front)
            *front = nullptr;
        return nullptr;
    }
    AlgbPoly* p = n->GetPoly();
    if (i)
        *i = n->GetId();
    if (front)
        *front = p->GetVertex(n->GetId() ? 0 : 1);
    return p;
}

}  // namespace

AlgbPoly* AlgbPoly::NextLeft(const AreaVertex* v) const
{
    return ap_follow(GetSector(GetVertexId(v)), nullptr, nullptr);
}

AlgbPoly* AlgbPoly::NextLeft(int* i) const
{
    return ap_follow(GetSector(*i), i, nullptr);
}

AlgbPoly* AlgbPoly::PrevRight(const AreaVertex* v) const
{
    return ap_follow(GetSector(GetVertexId(v) ? 0 : 1), nullptr, nullptr);
}

AlgbPoly* AlgbPoly::PrevRight(int* i) const
{
    return ap_follow(GetSector(*i ? 0 : 1), i, nullptr);
}

AlgbPoly* AlgbPoly::NextLeft(const AreaVertex* v, AreaVertex** front) const
{
    return ap_follow(GetSector(GetVertexId(v)), nullptr, front);
}

AlgbPoly* AlgbPoly::NextLeft(int* i, AreaVertex** front) const
{
    return ap_follow(GetSector(*i), i, front);
}

AlgbPoly* AlgbPoly::PrevRight(const AreaVertex* v, AreaVertex** front) const
{
    return ap_follow(GetSector(GetVertexId(v) ? 0 : 1), nullptr, front);
}

AlgbPoly* AlgbPoly::PrevRight(int* i, AreaVertex** front) const
{
    return ap_follow(GetSector(*i ? 0 : 1), i, front);
}

// A face on side 1 gets the points against data order. Side 0 is the left side, so either way the
// walk runs with the face v on its left.
void AlgbPoly::InitIter(const AreaVertex* v, AlgbPolyIter& it)
{
    it.SetAlgbPoly(this, GetVertexId(v) ? -1 : 1);
}

// ---------------------------------------------------------------------------
// Faces.

DBD_GeomHdr* AreaVertex::GetPolyHdr() const
{
    return poly->GetHeader();
}

// The flags are derived from the side of p that carries this face, so that side must already be
// set to this face. A null p clears the outline but keeps the old flags.
void AreaVertex::SetPoly(AlgbPoly* p)
{
    poly = p;
    if (p)
        flags = static_cast<unsigned>(AlgbSideType(p, p->GetVertexId(this)));
}

// Puts the node at the head, so islands end up in reverse order of insertion; InvertIslandList
// turns the list round.
void AreaVertex::InsertIsland(PolyList* node)
{
    if (!node)
        return;
    node->next = island;
    island = node;
}

// Relinks in place without allocating: A, B, C becomes C, B, A. The old head pointer runs down to
// null before the new head is stored.
void AreaVertex::InvertIslandList()
{
    PolyList* rev = nullptr;
    while (island) {
        PolyList* n = island->next;
        island->next = rev;
        rev = island;
        island = n;
    }
    island = rev;
}

namespace {

// Every piece of the cycle through a side, in cycle order.
std::vector<AreaSector*> av_cycle(AreaSector* start)
{
    std::vector<AreaSector*> v;
    AreaSector* s = start;
    // The start must not be null, since it is used before the test. A chain that ends in a null
    // link gives the sides met so far; otherwise the links must lead back to start, or the loop
    // does not end.
    do {
        v.push_back(s);
        s = s->GetNext();
    } while (s && s != start);
    return v;
}

AreaSector* av_side(AlgbPoly* p, const AreaVertex* v)
{
    return p->GetSector(p->GetVertexId(v));
}

}  // namespace

namespace {

// Runs a check on a face and, through the far sides of its island pieces,
// on every face nested inside it (each once); 0 at the first failure.
template <class Check>
int av_nested_all(const AreaVertex* top, Check check)
{
    // The top face is in seen from the beginning, so an island whose far side leads back to it is
    // not checked again. The explicit stack replaces recursion over the nesting.
    std::vector<const AreaVertex*> seen{top};
    std::vector<const AreaVertex*> todo{top};
    while (!todo.empty()) {
        const AreaVertex* v = todo.back();
        todo.pop_back();
        if (!check(v))
            return 0;
        // The walk moves on across island pieces alone. Faces that border v across its own outline
        // are not reached from here.
        for (PolyList* n = v->island; n; n = n->next)
            for (AreaSector* s : av_cycle(av_side(n->poly, v))) {
                AreaVertex* f = s->GetPoly()->GetVertex(s->GetId() ? 0 : 1);
                if (!f || f == v || f->IsFree() || std::find(seen.begin(), seen.end(), f) != seen.end())
                    continue;
                seen.push_back(f);
                todo.push_back(f);
            }
    }
    return 1;
}

}  // namespace

int AreaVertex::CheckCorrectFlags() const
{
    if (!poly)
        return 1;
    return av_nested_all(this, [](const AreaVertex* v) {
        // Each side of the outline needs at least one bit group that the face flags also claim.
        // With flags 5, a side with a bit of 0x3000000 or 0xc000000 passes, while a side with just
        // 0x200000 fails because flag 2 is not set.
        const unsigned t = v->flags;
        for (AreaSector* s : av_cycle(av_side(v->poly, v))) {
            const uint32_t m = s->GetPoly()->GetSideBits(s->GetId());
            const bool ok = ((m & 0x3000000u) && (t & 1)) || ((m & 0x600000u) && (t & 2)) ||
                            ((m & 0xc000000u) && (t & 4));
            if (!ok)
                return false;
        }
        return true;
    });
}

namespace {

struct SegRec {
    SYS_Point a, b, c;
    long r;  // 0 straight
};

// The segments of a piece in data order.
void av_segments(AlgbPoly* p, std::vector<SegRec>& out)
{
    DBD_GeomHdr* g = p->GetHeader();
    const long n = g->GetPointCount();
    // A piece of n points has n - 1 segments, so 0 or 1 point adds nothing.
    for (long i = 0; i + 1 < n; ++i) {
        SegRec s{g->GetPoint(i)->Get(), g->GetPoint(i + 1)->Get(), SYS_Point(0, 0), 0};
        if (const DBD_GeomArc* a = g->GetArc(i)) {
            s.c = a->GetCenter();
            s.r = a->radius;
        }
        out.push_back(s);
    }
}

int av_is_end(const SYS_Point& x, const SegRec& s)
{
    // Exact coordinate match, with no tolerance.
    return x == s.a || x == s.b;
}

// Two segments on one line share more than a point.
bool av_collinear_overlap(const SegRec& s, const SegRec& t)
{
    const double dx = double(s.b.x) - s.a.x, dy = double(s.b.y) - s.a.y;
    // Projects onto s without dividing by its length, so s itself spans 0 to its squared length.
    // For s from (0,0) to (10,0), a t from (10,0) to (20,0) gives 100 to 200 and lo = hi = 100, a
    // mere touch; a t starting at (5,0) gives lo 50, hi 100, an overlap. It looks along s alone,
    // so the caller must know that both lie on one line.
    auto along = [&](const SYS_Point& p) { return (double(p.x) - s.a.x) * dx + (double(p.y) - s.a.y) * dy; };
    const double t0 = along(t.a), t1 = along(t.b);
    const double lo = std::max(0.0, std::min(t0, t1)), hi = std::min(dx * dx + dy * dy, std::max(t0, t1));
    return hi > lo;
}

// 0 when two pieces of one outline overlap or cross other than at shared
// segment ends.
int av_pieces_apart(AlgbPoly* p, AlgbPoly* q)
{
    std::vector<SegRec> a, b;
    av_segments(p, a);
    av_segments(q, b);
    SAS_Low_Cross lc;
    for (SegRec& s : a)
        for (SegRec& t : b) {
            // Room for two points; the loop that reads them stops at two even if the result code
            // is higher.
            SYS_Point x[2];
            int r = 0;
            if (!s.r && !t.r)
                r = lc.IntSegSeg(&s.a, &s.b, &t.a, &t.b, x);
            else if (s.r && !t.r)
                r = lc.IntArcSeg(&s.a, &s.b, &s.c, s.r, &t.a, &t.b, 2, x);
            else if (!s.r && t.r)
                r = lc.IntArcSeg(&t.a, &t.b, &t.c, t.r, &s.a, &s.b, 2, x);
            else
                r = lc.IntArcArc(&s.a, &s.b, &s.c, s.r, &t.a, &t.b, &t.c, t.r, 2, x);
            // Result 3 from two straight segments is taken as both lying on one line. The points
            // in x are not used then; the projection test decides.
            if (!s.r && !t.r && r == 3) {
                // On one line: they may only follow each other.
                if (av_collinear_overlap(s, t))
                    return 0;
                continue;
            }
            // Curved pieces may meet twice, at their common ends only.
            for (int k = 0; k < r && k < 2; ++k)
                if (!(av_is_end(x[k], s) && av_is_end(x[k], t)))
                return 0;
        }
    return 1;
}

}  // namespace

// Returns 1 when the pieces stay apart and 0 when two of them cross or overlap, here or in a
// nested face.
int AreaVertex::SameCrossContour() const
{
    if (!poly)
        return 1;
    return av_nested_all(this, [](const AreaVertex* v) {
        const std::vector<AreaSector*> c = av_cycle(av_side(v->poly, v));
        // Tests each pair of the cycle once, so the cost grows with the square of the piece count.
        // A piece with both sides on this face appears twice in the cycle and is skipped against
        // itself, as it would overlap completely.
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j)
                if (c[i]->GetPoly() != c[j]->GetPoly() && !av_pieces_apart(c[i]->GetPoly(), c[j]->GetPoly()))
                    return false;
        return true;
    });
}

// Tests the first point of each island piece against the outline. A point on the outline gives 2,
// which is non-zero and so passes.
int AreaVertex::CheckIslandsIn() const
{
    AreaVertexIter it;
    if (!it.SetVertex(this, -1))
        return 1;
    for (PolyList* n = island; n; n = n->next)
        for (AreaSector* s : av_cycle(av_side(n->poly, this))) {
            SYS_Point p = s->GetPoly()->GetFirstPoint()->Get();
            if (!it.PointIsInOutline(p, 0))
                return 0;
        }
    return 1;
}

// Types other than the three tested here are drawn in whatever colour is current; the closing call
// sets colour 15 for later drawing.
void AreaVertex::D_Vtx() const
{
    const int t = GetVertexType();
    if (t == kFaceFree)
        D_Color(10);
    else if (t == kFaceInput0)
        D_Color(9);
    else if (t == kFaceInput1)
        D_Color(12);
    if (poly)
        for (AreaSector* s : av_cycle(av_side(poly, this)))
            ::D_Poly(s->GetPoly()->GetHeader());
    for (PolyList* n = island; n; n = n->next)
        for (AreaSector* s : av_cycle(av_side(n->poly, this)))
            ::D_Poly(s->GetPoly()->GetHeader());
    D_Color(15);
}

// ---------------------------------------------------------------------------
// Point walk over one piece.

namespace {

// The point walk shared by both iterators: first and last in data order,
// the current point, the direction.
DBD_GeomPoint* pw_first(DBD_GeomPoint* first, DBD_GeomPoint* last, DBD_GeomPoint*& cur, int dir)
{
    // Backward, an unset current point gives null. Forward, first is returned as it is, and that
    // is null for an empty piece.
    if (dir < 0 && !cur)
        return nullptr;
    cur = dir > 0 ? first : last;
    return cur;
}

DBD_GeomPoint* pw_last(DBD_GeomPoint* first, DBD_GeomPoint* last, DBD_GeomPoint*& cur, int dir)
{
    if (dir > 0 && !cur)
        return nullptr;
    cur = dir > 0 ? last : first;
    return cur;
}

DBD_GeomPoint* pw_step(DBD_GeomPoint* first, DBD_GeomPoint* last, DBD_GeomPoint*& cur, int dir, int by)
{
    // Direction and step combine into one sign: walking backward, GetNext moves by -1 and stops at
    // the first data point, GetPrev by +1 and stops at the last. At the end cur stays put, so the
    // walk can turn round from there.
    const int d = dir * by;
    if (!cur || cur == (d > 0 ? last : first))
        return nullptr;
    cur += d;
    return cur;
}

}  // namespace


AlgbPolyIter& AlgbPolyIter::operator=(const AlgbPolyIter& o)
{
    hdr = o.hdr;
    // The end points are read again from the header, while the current point is taken over from o.
    first = hdr ? hdr->GetFirstPoint() : nullptr;
    last = hdr && hdr->GetPointCount() > 0 ? hdr->GetLastPoint() : nullptr;
    cur = o.cur;
    poly = o.poly;
    dir = o.dir;
    return *this;
}

// A null piece returns 0 and leaves the iterator as it was. A piece without points returns 1 with
// a null current point. Direction 0 counts as forward.
int AlgbPolyIter::SetAlgbPoly(AlgbPoly* p, int d)
{
    if (!p)
        return 0;
    dir = d < 0 ? -1 : 1;
    poly = p;
    hdr = p->GetHeader();
    const long n = hdr ? hdr->GetPointCount() : 0;
    first = n > 0 ? hdr->GetFirstPoint() : nullptr;
    last = n > 0 ? hdr->GetLastPoint() : nullptr;
    cur = dir > 0 ? first : last;
    return 1;
}

uint32_t AlgbPolyIter::GetBoundType() const
{
    return poly ? poly->GetSideBits(dir > 0 ? 0 : 1) : 0;
}

DBD_GeomPoint* AlgbPolyIter::GetFirst()
{
    return pw_first(first, last, cur, dir);
}

DBD_GeomPoint* AlgbPolyIter::GetLast()
{
    return pw_last(first, last, cur, dir);
}

DBD_GeomPoint* AlgbPolyIter::GetNext()
{
    return pw_step(first, last, cur, dir, 1);
}

DBD_GeomPoint* AlgbPolyIter::GetPrev()
{
    return pw_step(first, last, cur, dir, -1);
}

int AlgbPolyIter::GetArc(SYS_Point* centre, long* radius) const
{
    if (!cur || !hdr)
        return 0;
    const long i = cur - first;
    // An arc record belongs to the data point where its segment starts. With 4 points, walking
    // backward from index 3 reads record 2; backward from index 0 gives -1 and forward from index
    // 3 gives 3, and both are refused as having no segment ahead.
    const long at = dir > 0 ? i : i - 1;
    if (at < 0 || at + 1 >= hdr->GetPointCount())
        return 0;
    const DBD_GeomArc* a = hdr->GetArc(at);
    if (!a)
        return 0;
    if (centre)
        *centre = a->GetCenter();
    // The same arc walked from its other end turns the other way, hence the changed sign;
    // CycleParity does the same when it swaps ends.
    if (radius)
        *radius = dir > 0 ? a->radius : -static_cast<long>(a->radius);
    return 1;
}

// ---------------------------------------------------------------------------
// Walk over a face.

AreaVertexIter& AreaVertexIter::operator=(const AreaVertexIter& o)
{
    hdr = o.hdr;
    first = hdr ? hdr->GetFirstPoint() : nullptr;
    last = hdr && hdr->GetPointCount() > 0 ? hdr->GetLastPoint() : nullptr;
    cur = o.cur;
    face = o.face;
    piece = o.piece;
    curIsland = o.curIsland;
    stemSlot = o.stemSlot;
    stemBase = o.stemBase;
    layerRange = o.layerRange;
    dir = o.dir;
    layer = o.layer;
    return *this;
}

bool AreaVertexIter::operator==(const AreaVertexIter& o) const
{
    return hdr == o.hdr && cur == o.cur && face == o.face && piece == o.piece && curIsland == o.curIsland &&
           stemSlot == o.stemSlot && stemBase == o.stemBase && layerRange == o.layerRange && dir == o.dir &&
           layer == o.layer;
}

// Attaches the face but not the points: GetFirstOutlinePiece or GetFirstIslandPiece has to follow
// before the point walk. A negative layerArg means the face's own layer.
int AreaVertexIter::SetVertex(const AreaVertex* v, long layerArg)
{
    face = const_cast<AreaVertex*>(v);
    curIsland = nullptr;
    stemSlot = stemBase = nullptr;
    layerRange = nullptr;
    layer = layerArg;
    if (!v)
        return 0;
    piece = v->poly;
    side = startSide = piece ? av_side(piece, v) : nullptr;
    if (layerArg < 0)
        layer = v->layer;
    return 1;
}

AreaVertex* AreaVertexIter::GetFrontVtx() const
{
    if (!side)
        return nullptr;
    return side->GetPoly()->GetVertex(side->GetId() ? 0 : 1);
}

// Restarts at the outline and resets the round's end mark, but leaves the point walk where it was.
// GetFirstOutlinePiece does both.
AlgbPoly* AreaVertexIter::GetFirstPoly()
{
    if (!face || !face->poly)
        return nullptr;
    piece = face->poly;
    side = startSide = av_side(piece, face);
    return piece;
}

AlgbPoly* AreaVertexIter::GetFirstPoly(int* s)
{
    AlgbPoly* p = GetFirstPoly();
    if (p && s)
        *s = side->GetId();
    return p;
}

AlgbPoly* AreaVertexIter::GetFirstPoly(AreaVertex** front)
{
    AlgbPoly* p = GetFirstPoly();
    if (front)
        *front = p ? GetFrontVtx() : nullptr;
    return p;
}

// Ends with null when the next side is the one the round began at, and stays on the last piece, so
// calling again gives null again. The current point and direction do not follow; use GetNextPiece
// for that.
AlgbPoly* AreaVertexIter::GetNextLeft()
{
    AreaSector* n = side ? side->GetNext() : nullptr;
    if (!n || n == startSide)
        return nullptr;
    side = n;
    piece = n->GetPoly();
    return piece;
}

AlgbPoly* AreaVertexIter::GetNextLeft(int* s)
{
    AlgbPoly* p = GetNextLeft();
    if (p && s)
        *s = side->GetId();
    return p;
}

AlgbPoly* AreaVertexIter::GetNextLeft(AreaVertex** front)
{
    AlgbPoly* p = GetNextLeft();
    if (front)
        *front = p ? GetFrontVtx() : nullptr;
    return p;
}

// Goes back through the link of the opposite side. There is no test against startSide, so the
// caller must notice when the round is complete.
AlgbPoly* AreaVertexIter::GetPrevRight()
{
    if (!side)
        return nullptr;
    AreaSector* other = side->GetPoly()->GetSector(side->GetId() ? 0 : 1);
    AreaSector* n = other->GetNext();
    if (!n)
        return nullptr;
    side = n;
    piece = n->GetPoly();
    return piece;
}

AlgbPoly* AreaVertexIter::GetPrevRight(int* s)
{
    AlgbPoly* p = GetPrevRight();
    if (p && s)
        *s = side->GetId();
    return p;
}

AlgbPoly* AreaVertexIter::GetPrevRight(AreaVertex** front)
{
    AlgbPoly* p = GetPrevRight();
    if (front)
        *front = p ? GetFrontVtx() : nullptr;
    return p;
}

PolyList* AreaVertexIter::GetFirstIsland()
{
    curIsland = face ? face->island : nullptr;
    return curIsland;
}

PolyList* AreaVertexIter::GetNextIsland()
{
    if (curIsland)
        curIsland = curIsland->next;
    return curIsland;
}

// Moves startSide to the island's first side, so GetNextLeft and GetNextPiece now go round the
// island instead of the outline.
AlgbPoly* AreaVertexIter::GetIslandPoly()
{
    if (!curIsland || !curIsland->poly)
        return nullptr;
    piece = curIsland->poly;
    side = startSide = av_side(piece, face);
    return piece;
}

AlgbPoly* AreaVertexIter::GetIslandPoly(int* s)
{
    AlgbPoly* p = GetIslandPoly();
    if (p && s)
        *s = side->GetId();
    return p;
}

AlgbPoly* AreaVertexIter::GetIslandPoly(AreaVertex** front)
{
    AlgbPoly* p = GetIslandPoly();
    if (front)
        *front = p ? GetFrontVtx() : nullptr;
    return p;
}

// Sets up the point walk and leaves side and piece to the callers. Unlike the AlgbPolyIter method,
// a null piece clears the walk, and the result tells whether there is a point to start from.
int AreaVertexIter::SetAlgbPoly(AlgbPoly* p, int d)
{
    dir = d < 0 ? -1 : 1;
    hdr = p ? p->GetHeader() : nullptr;
    const long n = hdr ? hdr->GetPointCount() : 0;
    first = n > 0 ? hdr->GetFirstPoint() : nullptr;
    last = n > 0 ? hdr->GetLastPoint() : nullptr;
    cur = dir > 0 ? first : last;
    return cur != nullptr;
}

// Moves side, piece and point walk together, with the right side walked backward. It leaves
// startSide alone, so the end test in GetNextPiece keeps working. A piece without points is still
// returned, with a null current point.
AlgbPoly* AreaVertexIter::Bind(AreaSector* s)
{
    if (!s)
        return nullptr;
    side = s;
    piece = s->GetPoly();
    SetAlgbPoly(piece, s->IsRight() ? -1 : 1);
    return piece;
}

int AreaVertexIter::GetFirstOutlinePiece()
{
    if (!GetFirstPoly())
        return 0;
    return SetAlgbPoly(piece, side->IsRight() ? -1 : 1);
}

int AreaVertexIter::GetNextPiece()
{
    AreaSector* n = side ? side->GetNext() : nullptr;
    if (!n || n == startSide)
        return 0;
    Bind(n);
    return 1;
}

int AreaVertexIter::GetPrevPiece()
{
    if (!side)
        return 0;
    AreaSector* n = side->GetPoly()->GetSector(side->GetId() ? 0 : 1)->GetNext();
    if (!n)
        return 0;
    Bind(n);
    return 1;
}

int AreaVertexIter::GetFirstIslandPiece()
{
    if (!GetIslandPoly())
        return 0;
    return SetAlgbPoly(piece, side->IsRight() ? -1 : 1);
}

// Picks the side by walking direction, not by the current side. The direction must therefore
// belong to this piece, as after GetFirstOutlinePiece or GetNextPiece; GetNextLeft changes the
// piece but not the direction.
uint32_t AreaVertexIter::GetBoundType() const
{
    return piece ? piece->GetSideBits(dir < 0 ? 1 : 0) : 0;
}

// Point and segment walk.

DBD_GeomPoint* AreaVertexIter::GetFirst()
{
    return pw_first(first, last, cur, dir);
}

DBD_GeomPoint* AreaVertexIter::GetLast()
{
    return pw_last(first, last, cur, dir);
}

DBD_GeomPoint* AreaVertexIter::GetNext()
{
    return pw_step(first, last, cur, dir, 1);
}

DBD_GeomPoint* AreaVertexIter::GetPrev()
{
    return pw_step(first, last, cur, dir, -1);
}

// A segment is named by the point where it starts in walking direction. A piece with a single
// point has none and gives null.
DBD_GeomPoint* AreaVertexIter::GetFirstSeg()
{
    if (!first || last == first || (dir < 0 && !cur))
        return nullptr;
    cur = dir > 0 ? first : last;
    return cur;
}

DBD_GeomPoint* AreaVertexIter::GetLastSeg()
{
    if (!first || last == first)
        return nullptr;
    // With 5 points at indices 0 to 4, the last segment starts at index 3 walking forward and at
    // index 1 walking backward.
    cur = dir > 0 ? last - 1 : first + 1;
    return cur;
}

// Expects the current point to be the start of a segment, as GetFirstSeg and GetLastSeg leave it.
// The stop test knows just the start of the last segment, not the end point that GetNext can
// reach.
DBD_GeomPoint* AreaVertexIter::GetNextSeg()
{
    if (!cur || IsLastSeg())
        return nullptr;
    cur += dir;
    return cur;
}

DBD_GeomPoint* AreaVertexIter::GetPrevSeg()
{
    if (!cur || IsFirstSeg())
        return nullptr;
    cur -= dir;
    return cur;
}

int AreaVertexIter::IsFirst() const
{
    return cur && cur == (dir > 0 ? first : last);
}

int AreaVertexIter::IsLast() const
{
    return cur && cur == (dir > 0 ? last : first);
}

int AreaVertexIter::IsFirstSeg() const
{
    return cur && first != last && cur == (dir > 0 ? first : last);
}

int AreaVertexIter::IsLastSeg() const
{
    return cur && first != last && cur == (dir > 0 ? last - 1 : first + 1);
}

// Ids are positions in data order. For 5 points walked backward the first id is 4 and GetLastId
// gives 0.
int AreaVertexIter::GetFirstId(long* id) const
{
    if (!cur || !id)
        return 0;
    *id = dir > 0 ? 0 : static_cast<long>(last - first);
    return 1;
}

int AreaVertexIter::GetLastId(long* id) const
{
    if (!cur || !id)
        return 0;
    *id = dir > 0 ? static_cast<long>(last - first) : 0;
    return 1;
}

// Looks ahead without moving: at index 2 the next id is 3 going forward and 1 going backward.
int AreaVertexIter::GetNextId(long* id) const
{
    if (!cur || !id || IsLast())
        return 0;
    *id = static_cast<long>(cur - first) + dir;
    return 1;
}

int AreaVertexIter::GetPrevId(long* id) const
{
    if (!cur || !id || IsFirst())
        return 0;
    *id = static_cast<long>(cur - first) - dir;
    return 1;
}

DBD_GeomPoint* AreaVertexIter::GetPrevPointPtr() const
{
    return cur && !IsFirst() ? cur - dir : nullptr;
}

DBD_GeomPoint* AreaVertexIter::GetNextPointPtr() const
{
    return cur && !IsLast() ? cur + dir : nullptr;
}

int AreaVertexIter::GetPrevPoint(SYS_Point* p) const
{
    const DBD_GeomPoint* q = GetPrevPointPtr();
    if (!q || !p)
        return 0;
    *p = q->Get();
    return 1;
}

int AreaVertexIter::GetNextPoint(SYS_Point* p) const
{
    const DBD_GeomPoint* q = GetNextPointPtr();
    if (!q || !p)
        return 0;
    *p = q->Get();
    return 1;
}

// The arc of the segment starting at the current point in walking
// direction: walking backward, the arc record of the previous data point.
DBD_GeomArc* AreaVertexIter::SegArc() const
{
    // Refusing the last point also keeps the backward index from reaching -1, since walking
    // backward the last point is data index 0.
    if (!cur || !hdr || IsLast())
        return nullptr;
    const long i = static_cast<long>(cur - first);
    return hdr->GetArc(dir > 0 ? i : i - 1);
}

int AreaVertexIter::GetArc(SYS_Point* centre, long* radius) const
{
    const DBD_GeomArc* a = SegArc();
    if (!a)
        return 0;
    if (centre)
        *centre = a->GetCenter();
    if (radius)
        *radius = a->radius;
    return 1;
}

int AreaVertexIter::GetArcCenter(SYS_Point* centre) const
{
    return GetArc(centre, nullptr);
}

int AreaVertexIter::GetArcRadius(long* radius) const
{
    return GetArc(nullptr, radius);
}

// Does nothing on a straight segment, so it cannot turn one into an arc.
void AreaVertexIter::SetArcCenter(const SYS_Point& c)
{
    if (!SegArc())
        return;
    // Positions are saved as indices because pointers into the data may not survive the recording
    // call. The arc is also looked up again afterwards, not kept from the test above.
    const long i = static_cast<long>(cur - first), f = 0, l = static_cast<long>(last - first);
    hdr->RecordModifyData(0);
    // Recording may have moved the data block.
    first = hdr->GetFirstPoint() + f;
    last = hdr->GetFirstPoint() + l;
    cur = hdr->GetFirstPoint() + i;
    DBD_GeomArc* a = SegArc();
    a->x = static_cast<int32_t>(c.x);
    a->y = static_cast<int32_t>(c.y);
}

void AreaVertexIter::SetArcRadius(const long& r)
{
    if (!SegArc())
        return;
    // Same order as in SetArcCenter: save indices, record, rebuild the pointers, and then write
    // through a fresh arc pointer.
    const long i = static_cast<long>(cur - first), l = static_cast<long>(last - first);
    hdr->RecordModifyData(0);
    first = hdr->GetFirstPoint();
    last = first + l;
    cur = first + i;
    SegArc()->radius = static_cast<int32_t>(r);
}

// Combines the extents of the outline pieces; islands are not visited. It moves the iterator's
// side and piece, and a face without an outline gives 0 with a void box.
int AreaVertexIter::GetBox(SYS_Box* box)
{
    if (!box)
        return 0;
    *box = SYS_Box::Void();
    if (!GetFirstPoly())
        return 0;
    do {
        ODB_PolyGeomIter it(&piece->GetHeader()->GetNode());
        SYS_Box b = SYS_Box::Void();
        it.GetExtents(&b, 0);
        box->Combine(b);
    } while (GetNextLeft());
    return 1;
}

// Parity walk of one cycle: 2 on the boundary, else 1 outside, 0 inside
// (the parity starts at 1 and flips at every element the point passes).
int AreaVertexIter::CycleParity(AreaSector* start, const SYS_Point& p)
{
    int parity = 1;
    AreaSector* s = start;
    do {
        AlgbPoly* q = s->GetPoly();
        DBD_GeomHdr* g = q->GetHeader();
        const long n = g->GetPointCount();
        for (long i = 0; i + 1 < n; ++i) {
            SYS_Point a = g->GetPoint(i)->Get(), b = g->GetPoint(i + 1)->Get();
            SYS_Point c(0, 0);
            long r = 0;
            if (const DBD_GeomArc* arc = g->GetArc(i)) {
                c = arc->GetCenter();
                r = arc->radius;
            }
            // The element test gets its ends ordered by x. Swapping them reverses the arc's sense,
            // so the radius changes sign to keep the same curve.
            if (a.x > b.x) {
                std::swap(a, b);
                r = -r;
            }
            const int res = SGU::PntInElm(&p, &a, &b, &c, r);
            if (res == 2)
                return 2;
            // One flip turns 1 into 0, inside; no flip or two flips leave 1, outside. The order
            // and direction of the pieces do not matter.
            parity ^= res;
        }
        s = s->GetNext();
    } while (s && s != start);
    return parity;
}

int AreaVertexIter::PointIsInOutline(SYS_Point& p, long eps)
{
    // Values from -3 to 3 are raised to 4, so the 0 passed by CheckIslandsIn becomes 4, while -4
    // or 10 stays. The setting is made in SGU before the element tests and is not put back.
    SGU::SetEps(eps > -4 && eps < 4 ? 4 : eps);
    if (!face || !face->poly)
        return 0;
    const int r = CycleParity(av_side(face->poly, face), p);
    // Turns the parity into the answer for callers: 0 outside, 1 inside, 2 on the boundary.
    return r == 2 ? 2 : (r == 0 ? 1 : 0);
}

// Outside or on the outline is already the final answer. A point inside must also lie outside each
// island: on an island's boundary it gives 2, within one it gives 0. The island tests use the
// tolerance that PointIsInOutline has set.
int AreaVertexIter::PointIsInArea(SYS_Point& p, long eps)
{
    const int out = PointIsInOutline(p, eps);
    if (out != 1)
        return out;
    for (PolyList* n = face->island; n; n = n->next) {
        const int r = CycleParity(av_side(n->poly, face), p);
        if (r == 2)
            return 2;
        if (r == 0)
            return 0;
    }
    return 1;
}

// Counts sides over the outline and all islands, so a piece with this face on both sides in one
// cycle counts twice. The iterator's position is not changed.
int AreaVertexIter::GetNumPoly()
{
    if (!face)
        return 0;
    int count = 0;
    if (face->poly)
        count += static_cast<int>(av_cycle(av_side(face->poly, face)).size());
    for (PolyList* n = face->island; n; n = n->next)
        count += static_cast<int>(av_cycle(av_side(n->poly, face)).size());
    return count;
}

AreaVertex* AreaVertexIter::GetCommonArea() const
{
    return stemSlot ? static_cast<const VertexList*>(stemSlot)->face : nullptr;
}

// The face's slot is taken as element number id of a row of slots, so going back by id gives the
// start of the row. With id 3 the base lies three slots before the face's own. Without a
// layerRange, as SetVertex leaves it, the result is null.
VertexList* AreaVertexIter::GetFirstLayList()
{
    stemSlot = face && layerRange && layerRange->id >= 0 ? face->stemList : nullptr;
    stemBase = stemSlot ? static_cast<VertexList*>(stemSlot) - layerRange->id : nullptr;
    return static_cast<VertexList*>(stemBase);
}

// The chain links slots, not rows, so the base is worked out anew from the same id after each
// step.
VertexList* AreaVertexIter::GetNextLayList()
{
    if (!stemSlot || !layerRange)
        return nullptr;
    stemSlot = static_cast<VertexList*>(stemSlot)->next;
    stemBase = stemSlot ? static_cast<VertexList*>(stemSlot) - layerRange->id : nullptr;
    return static_cast<VertexList*>(stemBase);
}

int AreaVertexIter::GetLayerRange(int* firstSlot, int* lastSlot) const
{
    if (!layerRange)
        return 0;
    if (firstSlot)
        *firstSlot = layerRange->first;
    if (lastSlot)
        *lastSlot = layerRange->last;
    return 1;
}

// The index counts from the row's base, not from the range's first slot: 0 up to and including
// last is accepted. GetFirstLayList must have set the base.
AreaVertex* AreaVertexIter::GetLayerVtx(int i) const
{
    if (!stemBase || !layerRange || i < 0 || i > layerRange->last)
        return nullptr;
    return static_cast<const VertexList*>(stemBase)[i].face;
}

void AreaVertex::D_VtxZ() const
{
    DBS_Database* db = SDB::GetDefaultDB();
    UI_DrawArea* area = db ? db->GetDrawArea() : nullptr;
    if (area) {
        SYS_Box vp = SYS_Box::Void();
        area->GetVP(vp);
        area->EraseRect(vp);
        AreaVertexIter it;
        it.SetVertex(this, -1);
        SYS_Box box = SYS_Box::Void();
        // The width test keeps a void box from being used to fit the view. The margin grows with
        // the face: a width of 100 passes 200 to Expand.
        if (it.GetBox(&box) && box.GetWidth() >= 0) {
            box.Expand(2 * box.GetWidth());
            area->FitRectToWindow(box);
        }
    }
    // Runs even without a database or draw area; these are needed just for clearing and fitting
    // the window.
    D_Vtx();
}
