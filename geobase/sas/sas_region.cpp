// Region queries: the region's boundaries, the query over one scanner's
// slider (pieces under way at the region's left end, then the insert events
// up to its right end), the crossing tests of pieces against boundary chains,
// the output lists, and the query over several scanners.
#include "sas_region.h"

#include "sas_lowcross.h"
#include "sas_scan.h"
#include "sdb_debugdraw.h"
#include "sdb_geom.h"
#include "sdb_geomiter.h"
#include "sdb_polyiter.h"
#include "sdb_profiler.h"
#include "sgu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Half-height of the default visible y window: until SetVisYMin or SetVisYMax narrows it, the
// window runs from -kRegFar to kRegFar.
constexpr long kRegFar = 1066800000L;

// Rounds halves away from zero, so that both signs behave alike: 2.5 gives 3 and -2.5 gives -3. A
// plain floor(v + 0.5) would turn -2.5 into -2 and shift mirrored arcs against each other.
long RegRound(double v)
{
    return static_cast<long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Valid for arc pieces alone: there d0 and d1 hold the centre, while CrossPieces reads the same
// two fields of a straight piece as slope and intercept.
SYS_Point RegCentre(const GeomSeg& s)
{
    return SYS_Point(RegRound(s.d0), RegRound(s.d1));
}

DBD_GeomHdr* RegHdrOf(SYS_GeomNode* n)
{
    return n ? DBD_GeomHdr::FromNode(n) : nullptr;
}

// A closed geometry: its first corner equals its last.
int RegClosed(const DBD_GeomHdr* g)
{
    const DBD_GeomData* d = g->GetData();
    if (!d || d->GetUsedCount() <= 0)
        return 0;
    // A circle is stored as one arc item without corner points, so it has to be answered before
    // the first and last points are compared.
    if (d->IsCircle())
        return 1;
    return g->GetFirstPoint()->Get() == g->GetLastPoint()->Get();
}

// Writes one geometry as a bracketed list of P (point) and C (arc) lines. A circle becomes two
// half turns: centre 100,50 with radius -20 gives the points 80,50, then 120,50, then 80,50 again,
// with the same C line between them.
void RegWritePoly(FILE* f, DBD_GeomHdr* g)
{
    DBD_GeomData* d = g->GetData();
    std::fputs("[\n", f);
    if (d->IsCircle()) {
        const auto* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        const long r = c->radius;
        // The end points need the magnitude of the radius; the C lines keep its sign.
        const long ar = r < 0 ? -r : r;
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(c->x) - ar, static_cast<long>(c->y));
        std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(c->x), static_cast<long>(c->y), r);
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(c->x) + ar, static_cast<long>(c->y));
        std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(c->x), static_cast<long>(c->y), r);
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(c->x) - ar, static_cast<long>(c->y));
    } else {
        for (long i = 0; i < g->GetPointCount(); ++i) {
            // Arc i - 1 joins points i - 1 and i, so its line has to come out between the two. A
            // null arc means a straight edge and writes nothing.
            if (i > 0)
                if (const DBD_GeomArc* a = g->GetArc(i - 1))
                    std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(a->x), static_cast<long>(a->y),
                                 static_cast<long>(a->radius));
            const DBD_GeomPoint* p = g->GetPoint(i);
            std::fprintf(f, "P %ld,%ld\n", static_cast<long>(p->x), static_cast<long>(p->y));
        }
    }
    std::fputs("]\n", f);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and binding

SAS_Reg::SAS_Reg()
    : bandMask(0xFFFFFFFFu), visMask(0xFFFFFFFFu), queryMask(0xFFFFFFFFu), dn(nullptr), up(nullptr),
      leftLink(nullptr), rightLink(nullptr), xmin(0), ymin(0), xmax(0), ymax(0), slider(nullptr),
      itemCur(nullptr), upItem(nullptr), dnItem(nullptr), eventX(0), visYMin(-kRegFar), visYMax(kRegFar),
      topIndex(0), belowCount(0), crossCount(0), firstCross(nullptr), nodeBag(nullptr), outHead(nullptr),
      outTail(nullptr), freeNodes(nullptr), nodeCount(0), visAboveHead(nullptr), visBelowHead(nullptr),
      aboveTail(nullptr), belowTail(nullptr), neaAboveHead(nullptr), neaBelowHead(nullptr), sweepStart(0),
      sweepEnd(0), savedTop(0), savedBelow(0), pendUp(nullptr), pendDn(nullptr),
      expMode(static_cast<SGU_ExpandMode>(2))
{
    crossPts.Init(static_cast<int>(sizeof(SAS_RegCrossPnt)), 2048);
    crossPoint[0] = crossPoint[1] = SYS_Point(0, 0);
    Clear();
}

SAS_Reg::~SAS_Reg()
{
    Clear();
}

// Resets what belongs to one slider and one query. The boundary chains, the box, the y window and
// the output lists survive, which lets MultiRegion::Cross run one region over several sliders and
// gather a single list.
void SAS_Reg::Clear()
{
    bandMask = 0xFFFFFFFFu;
    slider = nullptr;
    itemCur = upItem = dnItem = nullptr;
    crossCount = 0;
    firstCross = nullptr;
    topIndex = belowCount = 0;
    sweepStart = sweepEnd = 0;
    savedTop = savedBelow = 0;
    crossPts.Free();
}

// Turns the y ranges of the box and of the visible window into band bits. The result depends on
// the range last given to bands.InitRng, so it has to be redone after a change of that range or of
// ymin and ymax.
void SAS_Reg::SetMasks()
{
    bandMask = static_cast<uint32_t>(bands.DefMask(ymin, ymax));
    visMask = static_cast<uint32_t>(bands.DefMask(visYMin, visYMax));
}

void SAS_Reg::SetSld(SAS_YSlider* s)
{
    // A null slider is ignored and leaves the former binding in place.
    if (!s)
        return;
    Clear();
    slider = s;
    SAS_Scan* scan = s->scan;
    if (scan) {
        // The pending update has to run before the scan's extents are read, because both the band
        // range and the default box below are taken from them.
        RunPendingUpdate(scan);
        bands.InitRng(scan->ymin, scan->ymax);
        // With no boundary set, the box falls back to the whole scan. xmax is kept 4 units short
        // of the right edge, as in UpdBound: an edge at 1000 gives 996, and RunQuery stops at the
        // first event beyond that.
        if (!dn && !up) {
            xmin = scan->xmin;
            ymin = scan->ymin;
            xmax = scan->xmax - 4;
            ymax = scan->ymax;
        }
    }
    SetMasks();
}

void SAS_Reg::SetVisYMin(long y)
{
    // Only visMask follows the window. The box and bandMask, which PassesFilter tests, stay as
    // they are.
    visYMin = y;
    visMask = static_cast<uint32_t>(bands.DefMask(visYMin, visYMax));
}

void SAS_Reg::SetVisYMax(long y)
{
    visYMax = y;
    visMask = static_cast<uint32_t>(bands.DefMask(visYMin, visYMax));
}

void SAS_Reg::SetVisYMinMax(long lo, long hi)
{
    visYMin = lo;
    visYMax = hi;
    visMask = static_cast<uint32_t>(bands.DefMask(visYMin, visYMax));
}

// ---------------------------------------------------------------------------
// Boundaries

void SAS_Reg::ReplaceDn(Bnd_Seg* c)
{
    // The old chain goes back to pieces and the region takes over c, which must come from the same
    // pieces. Box, links and masks are not touched, so the caller has to follow with UpdBound once
    // its chains are complete.
    pieces.DelChn(dn);
    dn = c;
}

void SAS_Reg::ReplaceUp(Bnd_Seg* c)
{
    pieces.DelChn(up);
    up = c;
}

void SAS_Reg::SetDn(const DBD_GeomHdr* g)
{
    if (!g)
        return;
    ReplaceDn(pieces.PolyToBound(*g));
    // Box, links and masks are worked out when both chains are present. After the first of a SetDn
    // and SetUp pair they still describe the former state.
    if (up)
        UpdBound();
}

void SAS_Reg::SetDn(const XItem* xi)
{
    if (!xi)
        return;
    ReplaceDn(pieces.PolyToBound(xi));
    if (up)
        UpdBound();
}

void SAS_Reg::SetUp(const DBD_GeomHdr* g)
{
    if (!g)
        return;
    ReplaceUp(pieces.PolyToBound(*g));
    if (dn)
        UpdBound();
}

void SAS_Reg::SetUp(const XItem* xi)
{
    if (!xi)
        return;
    ReplaceUp(pieces.PolyToBound(xi));
    if (dn)
        UpdBound();
}

// Builds the region from two arcs that both run left to right, the lower with radius r and the
// upper with -r. Centre 100,50 and r = 20 give arcs from x 80 to 120 and the box 80,26 to 116,70.
void SAS_Reg::SetCir(const SYS_Point& c, long r)
{
    Bnd_Seg* lo = pieces.NewSeg();
    Bnd_Seg* hi = pieces.NewSeg();
    ReplaceDn(lo);
    ReplaceUp(hi);
    const long x0 = static_cast<long>(c.x) - r, x1 = static_cast<long>(c.x) + r;
    if (lo)
        SetArcPiece(lo, x0, c.y, x1, c.y, c.x, c.y, r);
    if (hi)
        SetArcPiece(hi, x0, c.y, x1, c.y, c.x, c.y, -r);
    // The two halves meet in a point at both ends, so there is no vertical side to link.
    leftLink = rightLink = nullptr;
    xmin = x0;
    ymin = static_cast<long>(c.y) - r - 4;
    xmax = x1 - 4;
    ymax = static_cast<long>(c.y) + r;
    SetMasks();
}

// Hands the entries of all five lists to the free list. The tails must be reset along with the
// heads, since appending trusts a non-null tail. Marks on the geometries stay; CloseOut finds its
// geometries through outHead, so it has to run before this.
void SAS_Reg::FreeAllLists()
{
    DelChn(outHead);
    DelChn(visAboveHead);
    DelChn(visBelowHead);
    DelChn(neaAboveHead);
    DelChn(neaBelowHead);
    outHead = outTail = nullptr;
    visAboveHead = visBelowHead = aboveTail = belowTail = nullptr;
    neaAboveHead = neaBelowHead = nullptr;
    nodeCount = 0;
}

void SAS_Reg::Initiate(const SYS_Point& c, long r)
{
    ReplaceDn(nullptr);
    ReplaceUp(nullptr);
    FreeAllLists();
    // A positive r gives a circle. Otherwise the region is a single horizontal piece: r = -10 at x
    // 100 runs from 90 to 110, and r = 0 shrinks to the point itself. With up left null, Cross
    // then treats it as one boundary.
    if (r > 0) {
        SetCir(c, r);
        return;
    }
    Bnd_Seg* s = pieces.NewSeg();
    if (s)
        s->Set(static_cast<long>(c.x) + r, c.y, static_cast<long>(c.x) - r, c.y);
    dn = s;
    UpdBound();
}

// Builds the region around a geometry grown by d. A circle becomes a larger circle; a lone point
// becomes a circle or, for mode 0, a horizontal piece. Mode 0 otherwise follows the run as a
// single chain, and other modes build a band with an upper and a lower chain. Missing or empty
// data leaves the region without boundaries.
void SAS_Reg::Initiate(ODB_PolyGeomIter& g, long d, int mode)
{
    DBD_GeomHdr* h = g.GetParent();
    ReplaceDn(nullptr);
    ReplaceUp(nullptr);
    FreeAllLists();
    leftLink = rightLink = nullptr;
    if (!h || !h->GetData())
        return;
    DBD_GeomData* data = h->GetData();
    seg.SetItem(data, 0, 1);
    if (data->IsCircle()) {
        const auto* c = reinterpret_cast<const DBD_GeomArc*>(data->GetItems());
        // The sign of the stored radius is dropped first, so that adding d enlarges the circle for
        // either sign.
        const long r = c->radius < 0 ? -static_cast<long>(c->radius) : static_cast<long>(c->radius);
        SetCir(SYS_Point(c->x, c->y), r + d);
        return;
    }
    const long n = data->GetUsedCount();
    if (n <= 0)
        return;
    if (n == 1) {
        const SYS_Point p = h->GetFirstPoint()->Get();
        if (mode) {
            SetCir(p, d);
            return;
        }
        Bnd_Seg* s = pieces.NewSeg();
        if (s)
            s->Set(static_cast<long>(p.x) - d, p.y, static_cast<long>(p.x) + d, p.y);
        dn = s;
        UpdBound();
        return;
    }
    // Arcs split into x-monotone parts in place, the iterator's position kept.
    g.MakeAllMonoArcs();
    ODB_PolyGeomIter first(&h->GetNode());
    first.GetFirst();
    if (mode == 0) {
        Bnd_Seg* c = pieces.PolyToBound(first);
        dn = c;
        // The chain is lengthened by d at both ends with level pieces. A run from 100,40 to 300,60
        // with d = 10 gets a head from 90,40 to 100,40 and a tail from 300,60 to 310,60. If a
        // piece cannot be made, the chain stays without that extension.
        if (c && d != 0) {
            Bnd_Seg* head = pieces.NewSeg();
            if (head) {
                head->Set(static_cast<long>(c->start.x) - d, c->start.y, c->start.x, c->start.y);
                head->next = c;
                dn = head;
            }
            Bnd_Seg* last = c;
            while (last->next)
                last = last->next;
            Bnd_Seg* tail = pieces.NewSeg();
            if (tail) {
                tail->Set(last->end.x, last->end.y, static_cast<long>(last->end.x) + d, last->end.y);
                last->next = tail;
            }
        }
        UpdBound();
        return;
    }
    // A band of half-width d around the run holding the first corner.
    SAS_Seg w;
    w.Set(first);
    // The direction of the run has to be known before GetNRight is called, as the walk below feeds
    // the expander from left to right. If there is no piece to step to, the region stays empty.
    w.dir = static_cast<short>(FindMonoRunStart(w, 0));
    if (!w.GetNRight(nullptr))
        return;
    expander.Initiate(d, expMode, 0, nullptr, nullptr);
    expander.AddCorner(w.start);
    do {
        // An arc is announced between its two corners, so it must be added before the end corner.
        if (w.kind == GeomSeg::KindArc)
            expander.AddArc(RegCentre(w), RegRound(w.d2));
        expander.AddCorner(w.end);
    } while (w.GetNRight(nullptr));
    expander.Finish();
    // Output 0 becomes the upper chain and output 1 the lower. The second of the two calls finds
    // the other chain in place and triggers UpdBound.
    for (int k = 0; k < 2; ++k) {
        ODB_GeomIter out;
        expander.GetGeomIter(&out, k);
        DBD_GeomHdr* o = out.GetParent();
        if (!o)
            continue;
        // The expanded outline may hold arcs that turn back in x. They are split here because the
        // queries walk chains from left to right by the end x of their pieces.
        if (o->GetData() && o->GetData()->IsPoly()) {
            ODB_PolyGeomIter oi(&o->GetNode());
            oi.MakeAllMonoArcs();
        }
        if (k == 0)
            SetUp(o);
        else
            SetDn(o);
    }
}

// Recomputes box, links and masks from the chains. Two chains that both end at x 300 give an xmax
// of 296.
void SAS_Reg::UpdBound()
{
    if (dn) {
        SYS_Point lo = dn->start, hi = dn->start;
        Bnd_SegArr::ExpandBox(dn, lo, hi);
        xmin = lo.x;
        ymin = lo.y;
        xmax = static_cast<long>(hi.x) - 4;
        ymax = hi.y;
    }
    if (!up) {
        leftLink = rightLink = nullptr;
    } else {
        SYS_Point lo(static_cast<int32_t>(xmin), static_cast<int32_t>(ymin));
        SYS_Point hi(static_cast<int32_t>(xmax), static_cast<int32_t>(ymax));
        // Without a lower chain the stored box belongs to an earlier state, so the growth starts
        // afresh from the upper chain's first point.
        if (!dn)
            lo = hi = up->start;
        Bnd_SegArr::ExpandBox(up, lo, hi);
        xmin = lo.x;
        ymin = lo.y;
        xmax = static_cast<long>(hi.x) - 4;
        ymax = hi.y;
        leftLink = nullptr;
        if (dn) {
            Bnd_Seg* l = pieces.LinkLL(dn, up);
            if (l) {
                // A vertical link stays apart as the region's left side, which phase B of RunQuery
                // tests on its own. A slanted link is put in front of the chain whose start it
                // ends at, and so becomes an ordinary boundary piece.
                if (l->kind == GeomSeg::KindVertical) {
                    leftLink = l;
                } else if (l->end == dn->start) {
                    l->next = dn;
                    dn = l;
                } else {
                    l->next = up;
                    up = l;
                }
            }
            // This runs after a slanted left link may have replaced the head of dn or up, so it
            // sees the final chains.
            Bnd_Seg* r = pieces.LinkRR(dn, up);
            rightLink = r && r->kind == GeomSeg::KindVertical ? r : nullptr;
        }
    }
    // Comes last because bandMask is derived from the ymin and ymax just stored.
    SetMasks();
}

// Takes the upper chain first. Unlike ReplaceDn and ReplaceUp it does not hand the former chains
// back to pieces.
void SAS_Reg::UpdBound(Bnd_Seg* upChain, Bnd_Seg* dnChain)
{
    up = upChain;
    dn = dnChain;
    UpdBound();
}

void SAS_Reg::UpdInfo(Bnd_Seg* upChain, Bnd_Seg* dnChain, SYS_Point* min, SYS_Point* max)
{
    up = upChain;
    dn = dnChain;
    // A box given by the caller is stored as it is, with no 4 units taken off xmax. A null corner
    // keeps the former values.
    if (min) {
        xmin = min->x;
        ymin = min->y;
    }
    if (max) {
        xmax = max->x;
        ymax = max->y;
    }
    // No links are built here; they are read off the chains. A vertical first piece of up is the
    // left side and a vertical last piece of dn is the right side.
    if (up && dn) {
        leftLink = up->kind == GeomSeg::KindVertical ? up : nullptr;
        Bnd_Seg* last = dn;
        while (last->next)
            last = last->next;
        rightLink = last->kind == GeomSeg::KindVertical ? last : nullptr;
    } else if (up) {
        // A lone upper chain moves to dn, because RunQuery returns at once when dn is null.
        dn = up;
        up = nullptr;
        leftLink = rightLink = nullptr;
    } else {
        leftLink = rightLink = nullptr;
    }
    // The band range must be set before the masks below are computed. queryMask is set here as
    // well, so WriteNea can pick a side without a query having run first.
    if (slider && slider->scan)
        bands.InitRng(slider->scan->ymin, slider->scan->ymax);
    bandMask = queryMask = static_cast<uint32_t>(bands.DefMask(ymin, ymax));
    visMask = static_cast<uint32_t>(bands.DefMask(visYMin, visYMax));
}

// Two geometries replace both boundaries. With just g1, a positive side makes the given chain the
// lower boundary and g1 the upper; any other side does the reverse. Without g1 nothing but the
// band range changes.
void SAS_Reg::UpdInfo(Bnd_Seg* a, Bnd_Seg* b, int side, const DBD_GeomHdr* g1, const DBD_GeomHdr* g2)
{
    if (slider && slider->scan)
        bands.InitRng(slider->scan->ymin, slider->scan->ymax);
    if (!g1)
        return;
    if (g2) {
        // Both pointers are cleared first, so SetDn does not combine the new lower chain with the
        // former upper one.
        dn = up = nullptr;
        SetDn(g1);
        SetUp(g2);
        return;
    }
    SYS_Point lo, hi;
    if (side > 0) {
        dn = a ? a : b;
        up = nullptr;
        Bnd_SegArr::MinMaxBox(dn, lo, hi);
    } else {
        up = b ? b : a;
        dn = nullptr;
        Bnd_SegArr::MinMaxBox(up, lo, hi);
    }
    // Both a and b may be null; lo and hi are then not used and the box stays as it was.
    if (dn || up) {
        xmin = lo.x;
        ymin = lo.y;
        xmax = static_cast<long>(hi.x) - 4;
        ymax = hi.y;
    }
    if (side > 0)
        SetUp(g1);
    else
        SetDn(g1);
}

// ---------------------------------------------------------------------------
// Queries

int SAS_Reg::PassesFilter(const DBD_GeomData* d) const
{
    // The geometry's band bits must share at least one bit with the region's. This cheap test
    // drops geometries at other heights before their pieces are examined.
    if (!d || !(d->spare & bandMask))
        return 0;
    // A geometry already marked as crossed is skipped, so its other pieces cost no further
    // crossing tests. Hidden ones are skipped too.
    return (d->GetFlags() &
            (static_cast<uint32_t>(SAS_REG_CROSS) | static_cast<uint32_t>(DBD_GD_SAS_HIDE))) == 0;
}

// Kind 2 goes to the near lists, other kinds to the output list. WriteNode copies crossPoint[0],
// so for those kinds the point has to be set before this call.
void SAS_Reg::Found(int kind, DBD_GeomHdr* g)
{
    if (kind == 2)
        WriteNea(g);
    else
        WriteNode(g);
}

namespace {

void RegMark(int kind, DBD_GeomData* d, uint32_t set, uint32_t clear)
{
    // The near query leaves the marks alone because WriteNea reads SAS_REG_BELOW, set by an
    // earlier query, to choose its list.
    if (kind == 2)
        return;
    d->dataFlags = (d->dataFlags | set) & ~clear;
}

} // namespace

// Runs the query in four phases. Kind 1 tests a single chain held in dn, kind 0 tests the area
// between dn and up, and kind 2 does the same but writes the near lists. Kinds 0 and 2 need both
// chains, which Cross and NeaCross check beforehand.
void SAS_Reg::RunQuery(int kind)
{
    const int one = kind == 1, nea = kind == 2;
    // Reads belowCount as the previous query left it, before it is overwritten below. SetSld
    // zeroes it, so the containment test of phase A is off in the first query after a slider is
    // bound.
    const int armed = !nea && belowCount != 0;
    // Stays -1 when the query returns early, which tells that no sweep took place.
    sweepStart = -1;
    if (!slider || !slider->scan || slider->evCount <= 0 || !dn)
        return;
    const SYS_Point st = dn->start;
    long bc = slider->GoL(st);
    if (slider->idx >= slider->evCount)
        return;
    if (bc < 0)
        bc = 0;
    belowCount = bc;
    slider->ClearClipData();
    slider->line.MakeVector();
    // Pieces sit at 1 to n - 1 and slot 0 is not read. With bc = 3, phase A takes 1 to 3 and the
    // later phases start at 4.
    const int n = slider->line.count;
    itemCur = n > 1 ? slider->line.GetItem(1) : nullptr;
    topIndex = bc;

    // Phase A: pieces below the start point.
    int pos = 1;
    for (; pos <= bc && pos < n; ++pos) {
        itemCur = slider->line.GetItem(pos);
        XItem* e = itemCur->event;
        DBD_GeomData* d = e ? e->GetNode() : nullptr;
        if (!PassesFilter(d))
            continue;
        DBD_GeomHdr* g = d->GetHeader();
        seg.SetItem(e, nullptr);
        seg.GoToX(st.x);
        SYS_Point p = st;
        if (CrossBsgSeg(dn, seg, p, 0)) {
            // The point of the hit was left in crossPoint[0] by the crossing test.
            Found(kind, g);
        } else if (armed && g && RegClosed(g) && SGU::PtInPoly(&st, g, 0)) {
            // No edge crosses the chain, yet the start point lies inside this closed geometry, so
            // it surrounds that end of the region. The start point itself serves as the reported
            // point.
            crossPoint[0] = st;
            Found(kind, g);
        } else {
            RegMark(kind, d, SAS_REG_BELOW, SAS_REG_ABOVE);
        }
    }
    pos = static_cast<int>(bc) + 1;

    // Phase B: pieces above the start point, below the left link's top.
    if (!one && leftLink && leftLink->start.y < leftLink->end.y) {
        const long lx = leftLink->start.x;
        if (!nea)
            crossPoint[0].x = static_cast<int32_t>(xmin);
        for (; pos < n; ++pos) {
            itemCur = slider->line.GetItem(pos);
            XItem* e = itemCur->event;
            DBD_GeomData* d = e ? e->GetNode() : nullptr;
            // A geometry outside the region's bands ends this phase. It is stepped over first, so
            // phase C begins with the next piece.
            if (!d || !(d->spare & bandMask)) {
                ++pos;
                break;
            }
            // The crossed mark is not tested here, so a geometry may be found twice; SAS_REG_PROCS
            // in WriteNode prevents a second entry.
            if (d->IsSASHideFlag())
                continue;
            seg.SetItem(e, nullptr);
            seg.GoToX(lx);
            long y = 0;
            seg.Y_Value(lx, &y);
            // The piece meets the left side below its top end, so it enters the region there. For
            // a side reaching up to y 60, a piece at 45 is found and one at exactly 60 is not.
            if (y < leftLink->end.y) {
                if (!nea)
                    crossPoint[0].y = static_cast<int32_t>(y);
                Found(kind, d->GetHeader());
                topIndex = pos;
                continue;
            }
            // Leaves the phase without advancing pos, so phase C tests this same piece against the
            // upper chain, which it may still meet further right.
            RegMark(kind, d, SAS_REG_ABOVE, SAS_REG_BELOW);
            break;
        }
    }

    // Phase C: the remaining pieces up to the top.
    Bnd_Seg* cc = one ? dn : up;
    // These pieces start above the chain in cc, hence side 1. That chain is the upper one, or dn
    // when there is just one boundary.
    for (; pos < n; ++pos) {
        itemCur = slider->line.GetItem(pos);
        XItem* e = itemCur->event;
        DBD_GeomData* d = e ? e->GetNode() : nullptr;
        if (!PassesFilter(d))
            continue;
        seg.SetItem(e, nullptr);
        seg.GoToX(st.x);
        SYS_Point p = cc->start;
        if (CrossBsgSeg(cc, seg, p, 1)) {
            Found(kind, d->GetHeader());
            if (!one)
                topIndex = pos;
        } else {
            RegMark(kind, d, SAS_REG_ABOVE, SAS_REG_BELOW);
        }
    }
    // With a single boundary there is no area between chains, so the top equals the count below.
    if (one)
        topIndex = bc;

    sweepStart = slider->idx;
    savedTop = topIndex;
    savedBelow = belowCount;

    // Phase D: the insert events up to the region's right end.
    Bnd_Seg* dc = dn;
    Bnd_Seg* uc = one ? nullptr : up;
    while (slider->idx < slider->evCount) {
        XItem* e = slider->cur;
        eventX = e->GetX();
        if (eventX > xmax)
            break;
        // Chain pieces that end left of the event are done with. One that ends exactly at eventX
        // is kept, since a geometry starting there can still touch it.
        while (dc && dc->end.x < eventX)
            dc = dc->next;
        while (uc && uc->end.x < eventX)
            uc = uc->next;
        if (!dc || (!one && !uc))
            break;
        // Events of other types bring no new piece, but they still advance the slider at the end
        // of the loop.
        DBD_GeomData* d = e->GetType() == 0 ? e->GetNode() : nullptr;
        if (d && PassesFilter(d)) {
            DBD_GeomHdr* g = d->GetHeader();
            if (one) {
                seg.SetItem(e, nullptr);
                seg.GoToX(dc->start.x);
                // The sign tells where the piece starts: negative below the chain, positive above,
                // zero on it. Zero is already a hit; otherwise the sign picks the side for the
                // crossing test and the mark set when it fails.
                const int o = PntSegOrder(seg.start, *dc);
                SYS_Point p = dc->start;
                if (o == 0) {
                    crossPoint[0] = seg.start;
                    Found(kind, g);
                } else if (CrossBsgSeg(dc, seg, p, o < 0 ? 0 : 1)) {
                    Found(kind, g);
                } else if (o < 0) {
                    RegMark(kind, d, SAS_REG_BELOW, SAS_REG_ABOVE);
                } else {
                    RegMark(kind, d, SAS_REG_ABOVE, SAS_REG_BELOW);
                }
            } else {
                seg.SetItem(e, nullptr);
                seg.GoToX(uc->start.x);
                // The upper chain is asked first. A start above it can only be a hit by crossing
                // down into it; a start below it still has to be compared with the lower chain.
                int o = PntSegOrder(seg.start, *uc);
                if (o == 0) {
                    if (!nea)
                        crossPoint[0] = seg.start;
                    Found(kind, g);
                } else if (o > 0) {
                    SYS_Point p = uc->start;
                    if (CrossBsgSeg(uc, seg, p, 1))
                        Found(kind, g);
                    else
                        RegMark(kind, d, SAS_REG_ABOVE, SAS_REG_BELOW);
                } else {
                    // The piece is loaded again because GoToX has just positioned it for the upper
                    // chain.
                    seg.SetItem(e, nullptr);
                    seg.GoToX(dc->start.x);
                    o = PntSegOrder(seg.start, *dc);
                    SYS_Point p = dc->start;
                    // Below the upper chain and on or above the lower one means that the piece
                    // starts inside the region, so no crossing test is needed.
                    if (o >= 0) {
                        if (!nea)
                            crossPoint[0] = seg.start;
                        Found(kind, g);
                    } else if (CrossBsgSeg(dc, seg, p, 0)) {
                        Found(kind, g);
                    } else {
                        RegMark(kind, d, SAS_REG_BELOW, SAS_REG_ABOVE);
                    }
                }
            }
        }
        slider->GetNextL();
    }
    sweepEnd = slider->idx;
}

void SAS_Reg::Cross()
{
    static short regSensor = 0;
    SttSensor timer("SAS_Reg", regSensor);
    // Kept for WriteNea, which compares a geometry's bands with those of the last query.
    queryMask = bandMask;
    if (!up) {
        if (dn)
            RunQuery(1);
        return;
    }
    if (!dn) {
        // The move from up to dn is lasting: after the query the region has a lower chain only.
        dn = up;
        up = nullptr;
        RunQuery(1);
        return;
    }
    RunQuery(0);
}

// Tests against the lower chain alone, even when an upper one is set.
void SAS_Reg::CrossOneBound()
{
    static short oneSensor = 0;
    SttSensor timer("SAS_Reg", oneSensor);
    queryMask = bandMask;
    if (dn)
        RunQuery(1);
}

void SAS_Reg::NeaCross()
{
    if (!dn || !up)
        return;
    static short neaSensor = 0;
    SttSensor timer("SAS_Reg", neaSensor);
    queryMask = bandMask;
    RunQuery(2);
}

// ---------------------------------------------------------------------------
// Crossing tests

int SAS_Reg::CrossBsgSeg(Bnd_Seg* chain, SAS_Seg& s, SYS_Point&, int side)
{
    Bnd_Seg* b = chain;
    // Chain pieces that end at or before the start of s are passed over; if none is left, there is
    // nothing to meet.
    while (b && b->end.x <= s.start.x)
        b = b->next;
    if (!b)
        return 0;
    // A circle that is not part of a polygon has no neighbouring pieces to step to, so it is
    // tested as a whole.
    if (!s.isPoly && s.dir >= 1)
        return CrossCircleChain(s, b);
    for (;;) {
        int r = 0;
        if (side == 0) {
            if (s.yLow < b->yHigh)
                r = CrossPieces(s, *b);
        } else if (b->yLow < s.yHigh) {
            r = CrossPieces(*b, s);
        }
        if (r)
            return r;
        // Walks the two piece lists like a merge. Bit 1 means that the chain piece ends first and
        // bit 2 that s does; with 3 both advance. The walk ends without a hit when either side
        // runs out.
        const int w = SegEndOrder(*b, s);
        if (w & 1)
            b = b->next;
        if ((w & 2) && !s.GetNRight(nullptr))
            return 0;
        if (!b)
            return 0;
    }
}

// Returns 0 for no contact, 1 for a crossing point and 3 for pieces that run along each other. A
// non-zero result leaves the point in crossPoint[0].
int SAS_Reg::CrossPieces(const GeomSeg& a, const GeomSeg& b)
{
    if (a.yHigh < b.yLow || b.yHigh < a.yLow)
        return 0;
    const GeomSeg* f = &a;
    const GeomSeg* s = &b;
    // Puts the higher kind into f, so that mixed pairs need handling in one order only: arc first,
    // then straight, then vertical.
    if (b.kind > a.kind)
        std::swap(f, s);
    if (f->kind == GeomSeg::KindArc) {
        const SYS_Point cf = RegCentre(*f);
        const long rf = RegRound(f->d2);
        SYS_Point out[2];
        SAS_Low_Cross lc;
        int k;
        if (s->kind == GeomSeg::KindArc) {
            const SYS_Point cs = RegCentre(*s);
            const long rs = RegRound(s->d2);
            // Arcs whose centre and signed radius agree within 4 units count as the same curve.
            // The sign matters: the two halves of a circle of radius 20 carry 20 and -20, differ
            // by 40 and are not merged.
            if (std::labs(static_cast<long>(cs.x) - cf.x) <= 4 &&
                std::labs(static_cast<long>(cs.y) - cf.y) <= 4 && std::labs(rs - rf) <= 4) {
                crossPoint[0] = f->start;
                return 3;
            }
            k = lc.IntCirCir(&cf, rf, &cs, rs, 2, out);
        } else {
            k = lc.IntCirLin(&cf, rf, &s->start, &s->end, 2, out);
        }
        if (k == 1) {
            // A single contact is a rounded point that may just miss both pieces. If a start point
            // of one piece lies on the other, that exact corner is used instead.
            SYS_Point p = out[0];
            if (s->PntPosition(&f->start))
                p = f->start;
            else if (f->PntPosition(&s->start))
                p = s->start;
            if (f->PntOnSeg(&p) && s->PntOnSeg(&p)) {
                crossPoint[0] = p;
                return 1;
            }
            return 0;
        }
        if (k == 2) {
            for (int i = 0; i < 2; ++i)
                if (f->PntOnSeg(&out[i]) && s->PntOnSeg(&out[i])) {
                    crossPoint[0] = out[i];
                    return 1;
                }
        }
        return 0;
    }
    if (f->kind == GeomSeg::KindStraight && s->kind == GeomSeg::KindStraight) {
        const double k1 = f->d0, b1 = f->d1, k2 = s->d0, b2 = s->d1;
        if (std::fabs(k1 - k2) <= 0.001) {
            // Parallel: an overlap when the pieces lie on one line and share
            // an x stretch.
            const double off = k1 * static_cast<double>(s->start.x) + b1 - static_cast<double>(s->start.y);
            // Measures how far s starts from the line of f. With slope 0.5 and intercept 10, a
            // start at 40,31 gives 20 + 10 - 31 = -1, which still counts as the same line.
            if (std::fabs(off) > 2)
                return 0;
            // A shared stretch begins at the start lying further right and must not begin after
            // the nearer end. Pieces over x 0 to 100 and 40 to 160 meet from 40 on, so the start
            // at 40 is reported.
            const SYS_Point later = s->start.x >= f->start.x ? s->start : f->start;
            if (later.x > std::min(f->end.x, s->end.x))
                return 0;
            crossPoint[0] = later;
            return 3;
        }
        // The parallel case has returned by now, so the divisor is not near zero. For y = x and y
        // = -x + 100 this gives -100 / -2 = 50. The lines are endless, hence the check of both
        // pieces below.
        const double x = (b1 - b2) / (k2 - k1);
        const double y = k1 * x + b1;
        const SYS_Point p(static_cast<int32_t>(SAS_Low_Cross::Round(x)),
                          static_cast<int32_t>(SAS_Low_Cross::Round(y)));
        if (f->PntOnSeg(&p) && s->PntOnSeg(&p)) {
            crossPoint[0] = p;
            return 1;
        }
        return 0;
    }
    if (s->kind == GeomSeg::KindVertical && f->kind != GeomSeg::KindVertical) {
        const long vx = s->start.x;
        long y = 0;
        // The low end is excluded and the high end reaches almost 4 units further. For a vertical
        // piece from y 20 to 60, 21 and 63 are hits while 20 and 64 are not.
        if (vx <= f->end.x && vx >= f->start.x && f->Y_Value(vx, &y) && y > s->yLow && y < s->yHigh + 4) {
            crossPoint[0] = SYS_Point(static_cast<int32_t>(vx), static_cast<int32_t>(y));
            return 1;
        }
        return 0;
    }
    if (f->kind == GeomSeg::KindVertical && s->kind == GeomSeg::KindVertical) {
        // The y ranges are known to overlap from the test at the top. The point is put 4 units
        // above the higher of the two low ends: 10 to 50 against 30 to 80 gives 34.
        if (std::labs(static_cast<long>(f->start.x) - s->start.x) < 4) {
            crossPoint[0] = SYS_Point(f->start.x, static_cast<int32_t>(std::max(f->yLow, s->yLow) + 4));
            return 3;
        }
    }
    return 0;
}

// Tests the full circle of s against the chain pieces within its x extent. The sign of the radius
// is dropped because both halves count.
int SAS_Reg::CrossCircleChain(const GeomSeg& s, Bnd_Seg* chain)
{
    const SYS_Point c = RegCentre(s);
    const long r = std::labs(RegRound(s.d2));
    Bnd_Seg* b = chain;
    while (b && b->end.x < s.start.x)
        b = b->next;
    SAS_Low_Cross lc;
    for (; b && b->start.x <= s.end.x; b = b->next) {
        SYS_Point out[2];
        int k;
        SYS_Point bc;
        long br = 0;
        if (b->kind == GeomSeg::KindArc) {
            bc = RegCentre(*b);
            br = RegRound(b->d2);
            k = lc.IntCirCir(&c, r, &bc, br, 2, out);
        } else {
            k = lc.IntCirLin(&c, r, &b->start, &b->end, 2, out);
        }
        for (int i = 0; i < k && i < 2; ++i) {
            // The intersection routines work on the piece's whole circle or line, so a point
            // counts only if it lies on the piece itself.
            const int on = b->kind == GeomSeg::KindArc ? lc.PntPosition(&out[i], &b->start, &b->end, &bc, br)
                                                       : lc.PntPosition(&out[i], &b->start, &b->end);
            if (on) {
                crossPoint[0] = out[i];
                return 1;
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Output

NodeList* SAS_Reg::NewListItem()
{
    // Recycled entries are used before the bag is asked for a new one. Null comes back when there
    // is no bag or it cannot deliver, and callers must check for it.
    NodeList* e = freeNodes;
    if (e) {
        freeNodes = e->next;
    } else {
        if (!nodeBag)
            return nullptr;
        e = static_cast<NodeList*>(nodeBag->Create(nullptr));
        if (!e)
            return nullptr;
        e->node = nullptr;
        e->point = SYS_Point(0, 0);
    }
    e->next = nullptr;
    return e;
}

void SAS_Reg::DelListItem(NodeList* e)
{
    if (!e)
        return;
    // The entry is not given back to the bag but kept on freeNodes for reuse. Its next pointer is
    // overwritten here, so the caller has to unlink it beforehand.
    e->node = nullptr;
    e->next = freeNodes;
    freeNodes = e;
}

void SAS_Reg::DelChn(NodeList* list)
{
    while (list) {
        // The successor is read first because DelListItem redirects next to the free list.
        NodeList* n = list->next;
        DelListItem(list);
        list = n;
    }
}

void SAS_Reg::WriteNode(DBD_GeomHdr* g)
{
    // Without a node bag there is nowhere to put an entry: no output.
    if (!g || !nodeBag)
        return;
    DBD_GeomData* d = g->GetData();
    // The crossed mark replaces any above or below mark from an earlier phase, even for a geometry
    // that is already listed.
    d->dataFlags = (d->dataFlags & ~(SAS_REG_BELOW | SAS_REG_ABOVE)) | SAS_REG_CROSS;
    if (d->dataFlags & SAS_REG_PROCS)
        return;
    NodeList* e = NewListItem();
    if (!e)
        return;
    // Set only once an entry exists. From then on the geometry is not listed again, so the entry
    // keeps the point of the first hit.
    d->dataFlags |= SAS_REG_PROCS;
    e->node = g;
    e->point = crossPoint[0];
    if (outTail)
        outTail->next = e;
    else
        outHead = e;
    outTail = e;
    ++nodeCount;
}

void SAS_Reg::WriteNode(SYS_GeomNode* n)
{
    WriteNode(RegHdrOf(n));
}

void SAS_Reg::WriteNea(DBD_GeomHdr* g)
{
    if (!g)
        return;
    DBD_GeomData* d = g->GetData();
    // A geometry already handled, or a transparent one, is counted but gets no entry.
    if ((d->dataFlags & SAS_REG_PROCS) || IsTransparent(d)) {
        ++nodeCount;
        return;
    }
    int below;
    // With no band in common the geometry lies wholly to one side and the masks decide: 0x03
    // against a queryMask of 0x30 is smaller, so it goes below, while 0xC0 goes above. With shared
    // bands, the mark from an earlier query decides.
    if (!(d->spare & queryMask))
        below = d->spare < queryMask;
    else
        below = (d->dataFlags & SAS_REG_BELOW) != 0;
    if (!AppendNea(g, below))
        return;
    d->dataFlags |= SAS_REG_PROCS;
    ++nodeCount;
}

void SAS_Reg::WriteNea(SYS_GeomNode* n)
{
    WriteNea(RegHdrOf(n));
}

NodeList* SAS_Reg::AppendNea(DBD_GeomHdr* g, int below)
{
    NodeList* e = NewListItem();
    if (!e)
        return nullptr;
    e->node = g;
    // Binding references to one pair of pointers lets the same append code serve both lists.
    NodeList*& head = below ? neaBelowHead : neaAboveHead;
    NodeList*& tail = below ? belowTail : aboveTail;
    if (tail)
        tail->next = e;
    else
        head = e;
    tail = e;
    return e;
}

// Places the geometry in the upper list whatever its bands or marks say, without marking or
// counting it.
void SAS_Reg::WriteUpNea(DBD_GeomHdr* g)
{
    AppendNea(g, 0);
}

void SAS_Reg::WriteUpNea(SYS_GeomNode* n)
{
    WriteUpNea(RegHdrOf(n));
}

void SAS_Reg::WriteDnNea(DBD_GeomHdr* g)
{
    AppendNea(g, 1);
}

void SAS_Reg::WriteDnNea(SYS_GeomNode* n)
{
    WriteDnNea(RegHdrOf(n));
}

int SAS_Reg::IsTransp(DBD_GeomData* d) const
{
    // Here the crossed mark is what makes a geometry count as transparent.
    return d && (d->GetFlags() & SAS_REG_CROSS) ? 1 : 0;
}

void SAS_Reg::CloseOut()
{
    if (!nodeBag)
        return;
    // Clears marks on the listed geometries only. Those found to lie above or below keep theirs,
    // which WriteNea reads in a later near query.
    for (NodeList* e = outHead; e; e = e->next)
        if (e->node)
            e->node->GetData()->dataFlags &= ~SAS_REG_MARKS;
}

void SAS_Reg::PrintOut(FILE* f)
{
    if (!f)
        return;
    std::fprintf(f, ";ll %ld,%ld\n", xmin, ymin);
    // The box is printed even without a node bag; the geometries need one.
    std::fprintf(f, ";ur %ld,%ld\n", xmax, ymax);
    if (!nodeBag)
        return;
    for (NodeList* e = outHead; e; e = e->next) {
        if (!e->node)
            continue;
        RegWritePoly(f, e->node);
        std::fflush(f);
    }
}

void SAS_Reg::DrawOut()
{
    if (!nodeBag)
        return;
    NodeList* lists[] = {outHead, visAboveHead, visBelowHead, neaAboveHead, neaBelowHead};
    for (NodeList* l : lists)
        for (NodeList* e = l; e; e = e->next)
            if (e->node)
                D_Poly(e->node);
}

void SAS_Reg::DrawBnd()
{
    for (Bnd_Seg* s = dn; s; s = s->next)
        D_Seg(*s);
    // The left link leads into the chain whose start is its upper end.
    for (Bnd_Seg* s = leftLink ? leftLink : up; s; s = s->next)
        D_Seg(*s);
}

// ---------------------------------------------------------------------------
// Box regions

void BoxToReg(SYS_Point* ll, SYS_Point* ur, long r, SAS_Reg* reg)
{
    if (!ll || !ur || !reg)
        return;
    // The old chains are handed back before new pieces are drawn from the same store, and the
    // pointers are cleared so nothing refers to them in between.
    reg->pieces.DelChn(reg->dn);
    reg->pieces.DelChn(reg->up);
    reg->dn = reg->up = nullptr;
    Bnd_Seg* lower = nullptr;
    Bnd_Seg* upper = nullptr;
    BoxToChains(*ll, *ur, r, reg->pieces, lower, upper);
    reg->dn = lower;
    reg->up = upper;
    reg->UpdBound();
}

// ---------------------------------------------------------------------------
// Several scanners

MultiRegion::MultiRegion() : cursor(nullptr), sliderCount(0)
{
    sliders.Init(static_cast<int>(sizeof(SliderItem)), 16);
    bag.Init(static_cast<int>(sizeof(NodeList)), 256);
    // The base class starts with no node bag and then writes no output. Pointing it at the member
    // bag is what makes queries collect entries.
    nodeBag = &bag;
}

MultiRegion::~MultiRegion()
{
    // The entries die with the bag.
    outHead = outTail = freeNodes = nullptr;
    visAboveHead = visBelowHead = aboveTail = belowTail = neaAboveHead = neaBelowHead = nullptr;
    cursor = nullptr;
    // Cleared before the bag is freed, so the base destructor, which runs later, sees no pointer
    // to it.
    nodeBag = nullptr;
    bag.Free();
    sliders.Free();
}

int MultiRegion::AddScan(SAS_Scan* s)
{
    if (!s)
        return 0;
    return AddSlider(&s->slider);
}

int MultiRegion::AddSlider(SAS_YSlider* s)
{
    if (!s)
        return 0;
    // One slider per scan is accepted, as a second one would repeat the same query. Duplicates
    // return 0; otherwise the result is the new count, so the first slider gives 1.
    for (int i = 0; i < sliders.GetCount(); ++i)
        if (static_cast<SliderItem*>(sliders.GetSecPtr(i))->slider->scan == s->scan)
            return 0;
    const SliderItem item{s, 0};
    if (!sliders.Create(&item, 1, 16))
        return 0;
    sliderCount = sliders.GetCount();
    return static_cast<int>(sliderCount);
}

void MultiRegion::DropChains()
{
    if (dn || up) {
        // Empties the whole store at once, so the chain and link pointers into it must be cleared
        // together.
        pieces.DelAll();
        dn = up = nullptr;
        leftLink = rightLink = nullptr;
    }
}

int MultiRegion::SetBoxRegion(SYS_Point* ll, SYS_Point* ur, long r)
{
    if (!ll || !ur)
        return 0;
    DropChains();
    BoxToReg(ll, ur, r, this);
    // The 1 says that the arguments were usable, not that chains were made.
    return 1;
}

int MultiRegion::SetCircleRegion(SYS_Point* c, long r)
{
    if (!c)
        return 0;
    DropChains();
    Initiate(*c, r);
    return 1;
}

int MultiRegion::SetMonoRegion(ODB_PolyGeomIter* g, long d, int mode)
{
    if (!g)
        return 0;
    DropChains();
    Initiate(*g, d, mode);
    return 1;
}

int MultiRegion::SetMonoRegion(DBD_GeomHdr* g, long d, int mode)
{
    if (!g)
        return 0;
    // The former region is dropped before the geometry is checked, so a call that fails on empty
    // data leaves no boundaries behind.
    DropChains();
    if (!g->GetData() || g->GetData()->GetUsedCount() <= 0)
        return 0;
    ODB_PolyGeomIter it(&g->GetNode());
    if (!it.GetFirst())
        return 0;
    Initiate(it, d, mode);
    return 1;
}

void MultiRegion::DelRegion()
{
    pieces.DelChn(dn);
    pieces.DelChn(up);
    dn = up = nullptr;
    leftLink = rightLink = nullptr;
}

int MultiRegion::SetDn(const DBD_GeomHdr* g)
{
    if (!g)
        return 0;
    SAS_Reg::SetDn(g);
    return 1;
}

int MultiRegion::SetDn(const XItem* xi)
{
    if (!xi)
        return 0;
    SAS_Reg::SetDn(xi);
    return 1;
}

int MultiRegion::SetUp(const DBD_GeomHdr* g)
{
    if (!g)
        return 0;
    SAS_Reg::SetUp(g);
    return 1;
}

int MultiRegion::SetUp(const XItem* xi)
{
    if (!xi)
        return 0;
    SAS_Reg::SetUp(xi);
    return 1;
}

int MultiRegion::Cross()
{
    // The boundaries stay while the sliders change, and hits from all scans go to one list. The
    // marks are left on until the loop ends, so a geometry found in several scans is listed once.
    for (int i = 0; i < sliders.GetCount(); ++i) {
        belowCount = 0;
        SetSld(static_cast<SliderItem*>(sliders.GetSecPtr(i))->slider);
        SAS_Reg::Cross();
    }
    int n = 0;
    for (NodeList* e = outHead; e; e = e->next) {
        if (e->node)
            e->node->GetData()->dataFlags &= ~SAS_REG_MARKS;
        // Counts the whole list, including entries left by an earlier call. DelOut has to be
        // called between queries to start from an empty list.
        ++n;
    }
    return n;
}

DBD_GeomHdr* MultiRegion::GetFirst()
{
    cursor = outHead;
    return cursor ? cursor->node : nullptr;
}

DBD_GeomHdr* MultiRegion::GetNext()
{
    // Past the end the cursor stays null, so further calls keep returning null until GetFirst
    // restarts the walk.
    if (cursor)
        cursor = cursor->next;
    return cursor ? cursor->node : nullptr;
}

NodeList* MultiRegion::GetFirstItem()
{
    cursor = outHead;
    return cursor;
}

NodeList* MultiRegion::GetNextItem()
{
    if (cursor)
        cursor = cursor->next;
    return cursor;
}

SYS_Point* MultiRegion::GetIntPoint()
{
    // Points into the current entry itself, so it must not be used after DelOut has released the
    // list.
    return cursor ? &cursor->point : nullptr;
}

void MultiRegion::DelOut()
{
    DelChn(outHead);
    outHead = outTail = nullptr;
    // The cursor would otherwise point at an entry on the free list, and GetNext would walk from
    // there into recycled ones.
    cursor = nullptr;
}
