// Min-max polygons and the polygon container: the envelope of x-monotone
// runs inside an x window, merged run by run, and the sorted list of the
// runs to merge.
#include "sas_minmax.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "sas_order.h"
#include "sdb_database.h"
#include "sdb_poly.h"
#include "sgu.h"
#include "sysgeom.h"

namespace {

// Every entry's y extent is widened by this much; its width step.
constexpr long kMmOffset = 1143000L;
constexpr long kMmStep = 381000L;
// Longest line of the polyline file that is read; the rest is cut off.
constexpr size_t kMmLineMax = 127;

// The y range of a piece's curve between its ends, without margin.
void MmPieceRange(const Bnd_Seg* p, long& lo, long& hi)
{
    // An arc can bulge above or below both of its ends, so its range comes from the curve itself.
    // For the other kinds the two end points bound it.
    if (p->kind == GeomSeg::KindArc) {
        ArcYRange(p->start, p->end, p->GetCenter(), p->GetRadius(), lo, hi, 0);
        return;
    }
    lo = std::min(p->start.y, p->end.y);
    hi = std::max(p->start.y, p->end.y);
}

// At an end the stored y is returned as it is, so neighbouring pieces that share an end give the
// same value there and no rounding from Y_Value opens a gap. For a vertical piece this yields the
// y of its start.
long MmYAt(const Bnd_Seg* p, long x)
{
    if (x == p->start.x)
        return p->start.y;
    if (x == p->end.x)
        return p->end.y;
    long y = 0;
    p->Y_Value(x, &y);
    return y;
}

// A piece copied field by field, loose from any polygon: the envelope
// outlives the polygons its pieces came from.
void MmCopyPiece(Bnd_Seg* dst, const GeomSeg& src)
{
    // Only the GeomSeg part is copied, so src may be a walking SAS_Seg as well as a Bnd_Seg. The
    // pointers that came along, which could lead back into the source polygon, are cleared next.
    // The old next of dst is lost too, so a caller links the piece after this call and not before.
    std::memcpy(static_cast<void*>(static_cast<GeomSeg*>(dst)), &src, sizeof(GeomSeg));
    dst->geom = nullptr;
    dst->first = dst->last = dst->cur = nullptr;
    dst->next = nullptr;
}

// One number of the polyline file: in the coordinate range, else false.
bool MmReadNumber(const char*& s, long& v)
{
    char* end = nullptr;
    // strtoll sets errno only on failure, so an old ERANGE would otherwise reject a good number.
    // The limits are tested on the long long before the cast, since long may be narrower, and s
    // moves on only when the number is accepted.
    errno = 0;
    const long long r = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE || r < -SYS_COORD_LIMIT || r > SYS_COORD_LIMIT)
        return false;
    v = static_cast<long>(r);
    s = end;
    return true;
}

// n comma-separated numbers from the third character of a line.
bool MmReadNumbers(const std::string& line, long* v, int n)
{
    if (line.size() < 3)
        return false;
    // The key letter and one separator are skipped. "C 500, 600 ,70" with n = 3 gives 500, 600 and
    // 70: blanks before a comma are skipped here, those before a number by strtoll. Text after the
    // last number is not looked at.
    const char* s = line.c_str() + 2;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            while (*s == ' ')
                ++s;
            if (*s != ',')
                return false;
            ++s;
        }
        if (!MmReadNumber(s, v[i]))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// ContItem and the container

ContItem::ContItem() : next(nullptr), lowExt(0), highExt(0), step(0), offset(0) {}

// next is copied as well, so a copy points into the same list without being linked in it. Whoever
// stores a copy sets next anew.
ContItem::ContItem(const ContItem& o)
    : poly(o.poly), next(o.next), lowExt(o.lowExt), highExt(o.highExt), step(o.step), offset(o.offset)
{
}

ContItem& ContItem::operator=(const ContItem& o)
{
    poly = o.poly;
    next = o.next;
    lowExt = o.lowExt;
    highExt = o.highExt;
    step = o.step;
    offset = o.offset;
    return *this;
}

int ContCompareLow(const ContItem* a, const ContItem* b)
{
    // The values are compared and not subtracted, because a difference of two longs could overflow
    // or lose its sign when cut to int.
    return a->lowExt < b->lowExt ? -1 : a->lowExt > b->lowExt ? 1 : 0;
}

int ContCompareHigh(const ContItem* a, const ContItem* b)
{
    return a->highExt > b->highExt ? -1 : a->highExt < b->highExt ? 1 : 0;
}

PolyContainer::PolyContainer()
    : compare(nullptr), expMode(0), mixed(0), widthClass(-1), first(nullptr), cursor(nullptr), freeList(nullptr)
{
}

PolyContainer::~PolyContainer()
{
    bag.Free();
}

// expMode is left alone here and in Clear and DeleteAll, which is why Initiate can set it before
// calling Init. The compare function is reset, so a caller that needs the other one sets it
// afterwards, as IniBound does.
int PolyContainer::Init()
{
    first = cursor = freeList = nullptr;
    bag.Init(static_cast<int>(sizeof(ContItem)), 16);
    mixed = 0;
    compare = ContCompareLow;
    widthClass = -1;
    return 1;
}

int PolyContainer::Clear()
{
    compare = nullptr;
    first = cursor = freeList = nullptr;
    bag.Free();
    mixed = 0;
    widthClass = -1;
    return 1;
}

ContItem* PolyContainer::CreateItem()
{
    // A recycled slot still holds its old values, and its next leads into the free list. The list
    // head is therefore advanced first, and only then is the slot overwritten with a blank entry.
    if (ContItem* e = freeList) {
        freeList = e->next;
        *e = ContItem();
        return e;
    }
    if (bag.SecSize() < static_cast<int>(sizeof(ContItem)))
        bag.Init(static_cast<int>(sizeof(ContItem)), 16);
    void* slot = bag.Create(nullptr);
    return slot ? new (slot) ContItem : nullptr;
}

// The entry must already be out of the sorted list, and its successor saved, because next is
// reused here to chain the free slots. The memory stays in the bag.
void PolyContainer::DeleteItem(ContItem* e)
{
    e->next = freeList;
    freeList = e;
}

void PolyContainer::AddItm(ContItem* e)
{
    if (!e)
        return;
    ContItem* prev = nullptr;
    ContItem* at = first;
    while (at && compare && compare(e, at) < 0) {
        prev = at;
        at = at->next;
    }
    e->next = at;
    (prev ? prev->next : first) = e;
}

// The extent is stored with its margin: lo 2000000 and hi 3000000 with off 1143000 become 857000
// and 4143000. The first offset sets widthClass, and a later entry with another one sets mixed,
// which makes GetRezult work one offset at a time. mixed stays set until the container is emptied
// or initialised again.
void PolyContainer::AddEntry(const ODB_PolyGeomIter* it, long lo, long hi, long w, long off)
{
    if (!it)
        return;
    ContItem* e = CreateItem();
    if (!e)
        return;
    e->poly = *it;
    e->step = w;
    e->offset = off;
    e->lowExt = lo - off;
    e->highExt = hi + off;
    if (widthClass == -1)
        widthClass = off;
    else if (widthClass != off)
        mixed = 1;
    AddItm(e);
}

void PolyContainer::Add(const ODB_PolyGeomIter* it, long lo, long hi)
{
    AddEntry(it, lo, hi, kMmStep, kMmOffset);
}

void PolyContainer::Add(const ODB_PolyGeomIter* it)
{
    if (!it)
        return;
    long lo = 0, hi = 0;
    GeomYRange(*it, lo, hi);
    Add(it, lo, hi);
}

// The margin is the sum of both widths. With w = 381000 and d = 762000 it is 1143000, so such an
// entry falls in the same class as one from the plain Add and does not set mixed.
void PolyContainer::Add(const ODB_PolyGeomIter* it, long lo, long hi, long w, long d)
{
    AddEntry(it, lo, hi, w, w + d);
}

int PolyContainer::SetStart()
{
    // A null cursor stands before the first entry, so the next GetNextItem returns first.
    cursor = nullptr;
    return first ? 1 : 0;
}

int PolyContainer::GetNextItem(ContItem** out)
{
    // At the end of the list the cursor stays on the last entry and does not wrap round, so
    // calling again gives 0 until something is linked behind it or SetStart is called. out is not
    // written then.
    ContItem* n = cursor ? cursor->next : first;
    if (!n)
        return 0;
    cursor = n;
    if (out)
        *out = n;
    return 1;
}

int PolyContainer::GetNext(ODB_PolyGeomIter** out)
{
    ContItem* e = nullptr;
    if (!GetNextItem(&e))
        return 0;
    // The caller gets a pointer into the entry, not a copy. It is good only as long as the entry
    // is not deleted, since its slot may be reused.
    if (out)
        *out = &e->poly;
    return 1;
}

// Null for after removes the first entry. A cursor on the removed entry steps back to after, so a
// walk in progress goes on with the entry that followed the removed one.
void PolyContainer::DelNext(ContItem* after)
{
    ContItem* victim = after ? after->next : first;
    if (!victim)
        return;
    (after ? after->next : first) = victim->next;
    if (cursor == victim)
        cursor = after;
    DeleteItem(victim);
}

void PolyContainer::DeleteChain(ContItem* chain)
{
    if (!chain)
        return;
    // The entry before the chain no longer leads into it.
    ContItem* prev = nullptr;
    for (ContItem* e = first; e && e != chain; e = e->next)
        prev = e;
    if (chain == first)
        first = nullptr;
    else if (prev && prev->next == chain)
        prev->next = nullptr;
    // The chain is cut off the list before its entries are recycled, since DeleteItem overwrites
    // their next. A cursor inside the chain falls back to the last entry that is kept, or to null
    // when the whole list goes.
    for (ContItem* e = chain; e;) {
        ContItem* n = e->next;
        if (cursor == e)
            cursor = prev;
        DeleteItem(e);
        e = n;
    }
}

// The entries go to the free list and the bag keeps its memory, so refilling is cheap. compare and
// expMode survive, while widthClass and mixed start again as for an empty container.
void PolyContainer::DeleteAll()
{
    for (ContItem* e = first; e;) {
        ContItem* n = e->next;
        DeleteItem(e);
        e = n;
    }
    first = cursor = nullptr;
    widthClass = -1;
    mixed = 0;
}

// Lines are told apart by their first character: '[' starts a polygon, 'P' adds a point, 'C' marks
// an arc by centre and radius, ']' closes the polygon and adds it; others are skipped. A malformed
// 'P' or 'C' line ends the reading, but polygons closed before it stay in the list and in the
// returned count.
int PolyContainer::CetPlines(const char* path)
{
    FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    int count = 0;
    std::vector<SYS_Point> pts;
    struct MmArc {
        long at;
        SYS_Point c;
        long r;
    };
    std::vector<MmArc> arcs;
    std::string line;
    bool malformed = false;
    int ch = 0;
    // EOF is tested only after the line has been handled, so a last line without a newline still
    // counts.
    while (!malformed && ch != EOF) {
        line.clear();
        while ((ch = std::fgetc(f)) != EOF && ch != '\n')
            if (line.size() < kMmLineMax)
                line.push_back(static_cast<char>(ch));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        long v[3] = {0, 0, 0};
        switch (line[0]) {
        case '[':
            pts.clear();
            arcs.clear();
            break;
        case 'P':
            if (!MmReadNumbers(line, v, 2)) {
                malformed = true;
                break;
            }
            pts.emplace_back(v[0], v[1]);
            break;
        case 'C':
            // The arc runs from the last point to the next one.
            if (!MmReadNumbers(line, v, 3) || pts.empty() || v[2] == 0) {
                malformed = true;
                break;
            }
            // The index is that of the point read last. After two points it is 1, and the arc
            // replaces the straight piece from point 1 to point 2.
            arcs.push_back({static_cast<long>(pts.size()) - 1, SYS_Point(v[0], v[1]), v[2]});
            break;
        case ']': {
            if (pts.empty())
                break;
            DB_Poly* g = DB_Poly::Create(static_cast<long>(pts.size()), 1, pts.data(), 0, 0);
            if (!g)
                break;
            // Arcs go in once all points are known. One that follows the last point has no end and
            // is dropped: with three points, index 2 fails 2 + 1 < 3.
            for (const MmArc& a : arcs)
                if (a.at + 1 < static_cast<long>(pts.size()))
                    g->InsertArc(a.at, a.c, a.r);
            ODB_PolyGeomIter it(&g->GetNode());
            long lo = 0, hi = 0;
            GeomYRange(it, lo, hi);
            AddEntry(&it, lo, hi, kMmStep, kMmOffset);
            ++count;
            // Without this a second ']' would add the same polygon again.
            pts.clear();
            arcs.clear();
            break;
        }
        default:
            break;
        }
    }
    std::fclose(f);
    return count;
}

int PolyContainer::OutPlines(const char*)
{
    int n = 0;
    for (ContItem* e = first; e; e = e->next)
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// MinMaxPoly

MinMaxPoly::MinMaxPoly()
    : result(nullptr), spare1(nullptr), spare2(nullptr), xmin(-SYS_COORD_LIMIT), xmax(SYS_COORD_LIMIT),
      ymin(-SYS_COORD_LIMIT), ymax(SYS_COORD_LIMIT), direction(1), envLow(0), envHigh(0), pointCount(0),
      pieceCount(0), envelope(nullptr), savedLow(0), savedHigh(0), savedPoints(0), savedPieces(0),
      savedEnvelope(nullptr), ownsContainer(0), container(nullptr), freePieces(nullptr), pending(nullptr),
      tail(nullptr), oldEnvelope(nullptr), transform(nullptr)
{
}

MinMaxPoly::~MinMaxPoly()
{
    Clear();
    bag.Free();
}

// g is taken by reference and set to null, so the member it stands for can't be deleted twice.
void MinMaxPoly::DeleteTemp(DBD_GeomHdr*& g)
{
    if (!g)
        return;
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->DeleteGeom(g);
    g = nullptr;
}

void MinMaxPoly::Clear()
{
    envLow = ymin;
    envHigh = ymax;
    DeleteTemp(result);
    DeleteTemp(spare1);
    DeleteTemp(spare2);
    // This releases the memory of every piece at once, so the piece lists are not walked but must
    // all be set to null below. A container lent through Add is neither emptied nor deleted here,
    // and the pointer to it is kept.
    bag.Free();
    if (ownsContainer && container) {
        container->Clear();
        delete container;
        container = nullptr;
    }
    ownsContainer = 0;
    freePieces = tail = envelope = nullptr;
    savedEnvelope = pending = oldEnvelope = nullptr;
}

// The two x values may come in either order: 900 and 100 give the window 100 to 900. The window
// must be set before the other Initiate runs, because IniBound lays the limit line from xmin to
// xmax.
void MinMaxPoly::Initiate(long x1, long x2, int dir)
{
    xmin = std::min(x1, x2);
    xmax = std::max(x1, x2);
    Initiate(dir, 0);
}

void MinMaxPoly::Initiate(int dir, int expMode)
{
    Clear();
    direction = dir >= 0 ? 1 : -1;
    bag.Init(static_cast<int>(sizeof(Bnd_Seg)), 256);
    if (!container) {
        container = new PolyContainer;
        ownsContainer = 1;
    }
    container->SetExpMode(expMode);
    // A lent container is emptied here as well, so it has to be filled after Initiate.
    container->Init();
    freePieces = nullptr;
    IniBound();
}

// Call this before Initiate. The limits take effect when IniBound lays the limit line at ymin or
// ymax, and the inverted range left here is replaced on the way.
void MinMaxPoly::SetMinMaxY(long lo, long hi)
{
    ymin = lo;
    ymax = hi;
    envLow = hi;
    envHigh = lo;
}

void MinMaxPoly::SetExpMode(int m)
{
    if (container)
        container->SetExpMode(m);
}

int MinMaxPoly::GetExpMode() const
{
    return container ? container->GetExpMode() : 0;
}

Bnd_Seg* MinMaxPoly::CreateSeg()
{
    // Only next is cleared on a reused piece; kind, ends and arc data are still those of its last
    // use. Each caller must fill it through Set or MmCopyPiece.
    if (Bnd_Seg* s = freePieces) {
        freePieces = s->next;
        s->next = nullptr;
        return s;
    }
    if (bag.SecSize() < static_cast<int>(sizeof(Bnd_Seg)))
        bag.Init(static_cast<int>(sizeof(Bnd_Seg)), 256);
    void* slot = bag.Create(nullptr);
    return slot ? new (slot) Bnd_Seg : nullptr;
}

void MinMaxPoly::DeleteSeg(Bnd_Seg* s)
{
    if (!s)
        return;
    s->next = freePieces;
    freePieces = s;
}

void MinMaxPoly::DeleteChain(Bnd_Seg* chain)
{
    while (chain) {
        Bnd_Seg* n = chain->next;
        DeleteSeg(chain);
        chain = n;
    }
}

void MinMaxPoly::DeleteBound()
{
    DeleteChain(envelope);
    envelope = tail = nullptr;
    pointCount = pieceCount = 0;
}

void MinMaxPoly::IniBound()
{
    // The current envelope is set aside, not freed. BoundCat must take it back before the next
    // round, or this assignment loses the only pointer to it.
    savedLow = envLow;
    savedHigh = envHigh;
    savedPoints = pointCount;
    savedPieces = pieceCount;
    savedEnvelope = envelope;
    // Each round starts from the limit line alone; the saved envelope is
    // merged back by BoundCat.
    envelope = tail = nullptr;
    Bnd_Seg* line = CreateSeg();
    if (!line)
        return;
    // With direction 1 the envelope is the lower edge of all runs, so it starts at the top limit
    // and is pulled down; with -1 it starts at ymin and is pushed up. Where no run covers the
    // window, this line remains.
    const long y = direction > 0 ? ymax : ymin;
    line->Set(xmin, y, xmax, y);
    envLow = envHigh = y;
    if (container)
        container->SetFun(direction > 0 ? ContCompareLow : ContCompareHigh);
    pointCount = pieceCount = 0;
    AddBound(line, 1);
}

// The piece belongs to the envelope after this call: it is linked in, or recycled when it has no
// length or was absorbed by the tail. The caller must not touch p again and must read p->next
// beforehand. With upd 0 the y range is left as it was.
void MinMaxPoly::AddBound(Bnd_Seg* p, int upd)
{
    if (!p)
        return;
    if (p->start == p->end) {
        DeleteSeg(p);
        return;
    }
    if (!envelope) {
        envelope = tail = p;
        pointCount = 2;
        pieceCount = 0;
    } else if (p->kind == GeomSeg::KindVertical && tail->kind == GeomSeg::KindVertical) {
        // One vertical join: the tail runs on to p's end.
        if (!(p->end == tail->start)) {
            tail->Set(tail->start.x, tail->start.y, p->end.x, p->end.y);
            long lo = 0, hi = 0;
            MmPieceRange(tail, lo, hi);
            envLow = std::min(envLow, lo);
            envHigh = std::max(envHigh, hi);
        }
        DeleteSeg(p);
        return;
    } else {
        tail->next = p;
        tail = p;
    }
    p->next = nullptr;
    // The count is 2 for the chain, plus 2 for each straight piece and 5 for each arc, so a line
    // and an arc give 9. PieceCount uses the same rule.
    pointCount += p->kind == GeomSeg::KindArc ? 5 : 2;
    ++pieceCount;
    if (upd) {
        p->UpdMinMax();
        long lo = 0, hi = 0;
        MmPieceRange(p, lo, hi);
        envLow = std::min(envLow, lo);
        envHigh = std::max(envHigh, hi);
    }
}

void MinMaxPoly::AddBound(SAS_Seg& s)
{
    Bnd_Seg* p = CreateSeg();
    if (!p)
        return;
    MmCopyPiece(p, s);
    AddBound(p, 1);
}

void MinMaxPoly::AddBound(SAS_Seg& s, SYS_Point& e)
{
    if (s.start == e)
        return;
    Bnd_Seg* p = CreateSeg();
    if (!p)
        return;
    MmCopyPiece(p, s);
    // A vertical piece is set up anew, since its direction can change with e. For other kinds only
    // the end moves and the curve data stay, so e has to lie on the piece.
    if (p->kind == GeomSeg::KindVertical)
        p->Set(p->start.x, p->start.y, e.x, e.y);
    else
        p->end = e;
    AddBound(p, 1);
}

void MinMaxPoly::CutSeg(Bnd_Seg* p, SYS_Point& q, Bnd_Seg** rest)
{
    Bnd_Seg* n = CreateSeg();
    if (!n)
        return;
    MmCopyPiece(n, *p);
    n->next = p->next;
    p->next = n;
    if (p->kind == GeomSeg::KindVertical) {
        // The rest is set first, because it needs the end of p that the next line overwrites.
        n->Set(q.x, q.y, p->end.x, p->end.y);
        p->Set(p->start.x, p->start.y, q.x, q.y);
    } else {
        n->start = q;
        p->end = q;
    }
    p->UpdMinMax();
    n->UpdMinMax();
    if (rest)
        *rest = n;
}

void MinMaxPoly::CutSeg(Bnd_Seg* p, long x, Bnd_Seg** rest)
{
    // A vertical piece has no single y at x, so it is cut at its end: p stays whole and the rest
    // has zero length.
    SYS_Point q(x, p->kind == GeomSeg::KindVertical ? p->end.y : MmYAt(p, x));
    CutSeg(p, q, rest);
}

// p itself is not changed and must span x0 to x1. An end that coincides with one of p keeps the
// stored point, and only a new end is computed from the curve. The bounds of the copy are brought
// up to date later by AddBound.
Bnd_Seg* MinMaxPoly::ClipPiece(const Bnd_Seg* p, long x0, long x1)
{
    Bnd_Seg* n = CreateSeg();
    if (!n)
        return nullptr;
    MmCopyPiece(n, *p);
    if (x0 != p->start.x)
        n->start = SYS_Point(x0, MmYAt(p, x0));
    if (x1 != p->end.x)
        n->end = SYS_Point(x1, MmYAt(p, x1));
    return n;
}

// The window is split into strips in which neither chain changes piece and the two do not cross,
// so one comparison per strip decides which is taken. Both chains must run from left to right.
// They are only read, and the new envelope is made of copies, so the caller frees both afterwards.
void MinMaxPoly::MergeInto(Bnd_Seg* old, Bnd_Seg* run)
{
    // Every x where either chain changes piece, and every crossing.
    std::vector<long> xs = {xmin, xmax};
    auto addX = [&xs, this](long x) {
        if (x > xmin && x < xmax)
            xs.push_back(x);
    };
    for (const Bnd_Seg* p = old; p; p = p->next) {
        addX(p->start.x);
        addX(p->end.x);
    }
    for (const Bnd_Seg* p = run; p; p = p->next) {
        addX(p->start.x);
        addX(p->end.x);
    }
    for (const Bnd_Seg* o = old; o; o = o->next) {
        if (o->kind == GeomSeg::KindVertical)
            continue;
        for (const Bnd_Seg* r = run; r; r = r->next) {
            if (r->kind == GeomSeg::KindVertical || r->end.x <= o->start.x)
                continue;
            if (r->start.x >= o->end.x)
                break;
            const long xl = std::max(o->start.x, r->start.x);
            SYS_Point pts[2];
            int n = 0;
            // PieceCrossing is given the piece that is lower at the left end of the common x range
            // first.
            if (MmYAt(o, xl) <= MmYAt(r, xl))
                PieceCrossing(*o, *r, pts, n, 2);
            else
                PieceCrossing(*r, *o, pts, n, 2);
            for (int i = 0; i < n && i < 2; ++i)
                addX(pts[i].x);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    envelope = tail = nullptr;
    pointCount = pieceCount = 0;
    // The range starts inverted, so the first piece added sets both bounds.
    envLow = LONG_MAX;
    envHigh = LONG_MIN;
    const Bnd_Seg* po = old;
    const Bnd_Seg* pr = run;
    const Bnd_Seg* lastSrc = nullptr;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const long x0 = xs[i], x1 = xs[i + 1];
        // Both pointers only move forward, as the strips do. Vertical pieces of the inputs are
        // passed over, because the steps are made afresh below from the pieces taken.
        while (po && (po->kind == GeomSeg::KindVertical || po->end.x <= x0))
            po = po->next;
        while (pr && (pr->kind == GeomSeg::KindVertical || pr->end.x <= x0))
            pr = pr->next;
        const Bnd_Seg* oo = po && po->start.x <= x0 && po->end.x >= x1 ? po : nullptr;
        const Bnd_Seg* rr = pr && pr->start.x <= x0 && pr->end.x >= x1 ? pr : nullptr;
        const Bnd_Seg* src = oo;
        if (rr) {
            long diff;
            if (!oo) {
                // Where the old chain has nothing, the product direction * diff becomes -1, so the
                // run wins in either direction.
                diff = -direction;
            } else if (x1 - x0 >= 2) {
                // The chains may meet at the ends of a strip, so they are compared inside it. A
                // strip of width 1 has no whole x inside, and the sums over both ends are used:
                // run 5 and 9 against old 7 and 8 gives 14 - 15 = -1, so the run is taken with
                // direction 1.
                const long xm = x0 + (x1 - x0) / 2;
                diff = MmYAt(rr, xm) - MmYAt(oo, xm);
            } else {
                diff = MmYAt(rr, x0) + MmYAt(rr, x1) - MmYAt(oo, x0) - MmYAt(oo, x1);
            }
            // The run is taken where it lies strictly nearer the limit line.
            if (direction * diff < 0)
                src = rr;
        }
        if (!src)
            continue;
        // A strip from the same source piece lengthens the tail, so cuts that came only from the
        // other chain vanish. A limit line from 0 to 1000 with a run above it from 300 to 600
        // stays one piece with direction 1, not three.
        if (src == lastSrc && tail && tail->kind != GeomSeg::KindVertical) {
            tail->end = x1 == src->end.x ? src->end : SYS_Point(x1, MmYAt(src, x1));
            tail->UpdMinMax();
            long lo = 0, hi = 0;
            MmPieceRange(tail, lo, hi);
            envLow = std::min(envLow, lo);
            envHigh = std::max(envHigh, hi);
            continue;
        }
        Bnd_Seg* piece = ClipPiece(src, x0, x1);
        if (!piece)
            break;
        // With direction 1, a line at y 100 from 0 to 1000 and a run at y 40 from 300 to 600 give
        // five pieces: level at 100, down at x 300, level at 40, up at x 600, level at 100.
        if (tail && !(tail->end == piece->start)) {
            // A step between the chains: a vertical piece joins them.
            if (Bnd_Seg* v = CreateSeg()) {
                v->Set(tail->end.x, tail->end.y, piece->start.x, piece->start.y);
                AddBound(v, 1);
            }
        }
        AddBound(piece, 1);
        lastSrc = src;
    }
}

// s is walked to the right and is used up by this call. Parts outside the window need no clipping
// here, since MergeInto makes strips only between xmin and xmax.
int MinMaxPoly::GetBound(SAS_Seg& s)
{
    if (s.start.x >= xmax)
        return static_cast<int>(pointCount);
    // The run from its current piece to the right, up to xmax.
    Bnd_Seg* run = nullptr;
    Bnd_Seg* last = nullptr;
    do {
        if (s.start.x >= xmax)
            break;
        Bnd_Seg* p = CreateSeg();
        if (!p)
            break;
        MmCopyPiece(p, s);
        (last ? last->next : run) = p;
        last = p;
    } while (s.GetNextRight(nullptr));
    oldEnvelope = envelope;
    MergeInto(oldEnvelope, run);
    // The old chain and the run are recycled only after the merge, which reads them to its end;
    // earlier, CreateSeg would hand out their pieces as new ones.
    DeleteChain(oldEnvelope);
    DeleteChain(run);
    oldEnvelope = nullptr;
    return static_cast<int>(pointCount);
}

int MinMaxPoly::BoundCat()
{
    if (!savedEnvelope)
        return static_cast<int>(pointCount);
    Bnd_Seg* cur = envelope;
    Bnd_Seg* saved = savedEnvelope;
    savedEnvelope = nullptr;
    // The saved envelope goes in as the old chain, so it wins where both are equal. The y range is
    // worked out again by the merge.
    MergeInto(saved, cur);
    DeleteChain(saved);
    DeleteChain(cur);
    return static_cast<int>(pointCount);
}

long MinMaxPoly::PieceCount(const Bnd_Seg* chain)
{
    long n = 2;
    for (const Bnd_Seg* p = chain; p; p = p->next)
        n += p->kind == GeomSeg::KindArc ? 5 : 2;
    return n;
}

int MinMaxPoly::BoundToPoly(ODB_PolyGeomIter& out, int, Bnd_Seg* chain)
{
    if (!chain)
        chain = envelope;
    if (!chain)
        return 0;
    std::vector<SYS_Point> pts;
    // n pieces give n + 1 points, so piece i runs from point i to point i + 1, and that index
    // places its arc below. Only the first start is written, so each piece has to begin where the
    // one before it ends.
    pts.push_back(chain->start);
    for (const Bnd_Seg* p = chain; p; p = p->next)
        pts.push_back(p->end);
    DB_Poly* g = DB_Poly::Create(static_cast<long>(pts.size()), 1, pts.data(), 0, 0);
    if (!g)
        return 0;
    long i = 0;
    for (const Bnd_Seg* p = chain; p; p = p->next, ++i)
        if (p->kind == GeomSeg::KindArc)
            g->InsertArc(i, p->GetCenter(), p->GetRadius());
    // The polygon from the previous call is deleted here, so an iterator filled by that call is no
    // longer usable unless result was cleared in between.
    DeleteTemp(result);
    result = g;
    out.SetParent(&g->GetNode());
    return 1;
}

// The pieces are copies and do not depend on the polygon, which may be deleted afterwards;
// ExpandBound relies on this. The returned chain belongs to the caller, who adds it to the
// envelope or recycles it.
Bnd_Seg* MinMaxPoly::PolyToBound(ODB_PolyGeomIter it)
{
    SAS_Seg w;
    if (!it.GetParent() || !w.Set(it))
        return nullptr;
    Bnd_Seg* head = nullptr;
    Bnd_Seg* last = nullptr;
    do {
        Bnd_Seg* p = CreateSeg();
        if (!p)
            break;
        MmCopyPiece(p, w);
        (last ? last->next : head) = p;
        last = p;
    } while (w.GetNextRight(nullptr));
    return head;
}

Bnd_Seg* MinMaxPoly::ExpandBound(Bnd_Seg* chain, long, int)
{
    ODB_PolyGeomIter src;
    if (!BoundToPoly(src, 0, chain))
        return nullptr;
    // The packed polygon is taken out of result, so it can be deleted below without leaving result
    // pointing at it.
    DBD_GeomHdr* packed = result;
    result = nullptr;
    DB_Poly* grown = DB_Poly::CreateTemp(0, 2 * packed->GetPointCount() + 3);
    Bnd_Seg* widened = nullptr;
    if (grown) {
        // Only the closed-contour and no-walk-back bits of the expand mode
        // reach the offset.
        const SGU_ExpandMode mode = static_cast<SGU_ExpandMode>(GetExpMode() & (8 | 16));
        // The sign follows the direction: -1143000 for direction 1 and 1143000 for -1. Of the
        // expand mode only two bits pass, so 25 becomes 24 and 1 becomes 0.
        ExpandNodeGeom(&packed->GetNode(), -(direction * kMmOffset), mode, &grown->GetNode(), nullptr);
        ODB_PolyGeomIter out(&grown->GetNode());
        if (grown->GetPointCount() > 0)
            widened = PolyToBound(out);
        grown->Delete();
    }
    DeleteTemp(packed);
    return widened;
}

// A polygon that can't change the envelope is turned away before it is queued. With direction 1
// and the limit line at 1000, lo = 1000 returns 0 and lo = 999 is accepted. Nothing is merged
// until GetRezult.
int MinMaxPoly::Add(const ODB_PolyGeomIter& it, long lo, long hi)
{
    if (direction > 0 ? !(lo < envHigh) : !(hi > envLow))
        return 0;
    if (!container)
        return 0;
    container->Add(&it, lo, hi);
    return 1;
}

int MinMaxPoly::Add(SYS_GeomNode* node)
{
    if (!node)
        return 0;
    ODB_PolyGeomIter it(node);
    if (!it.GetParent())
        return 0;
    long lo = 0, hi = 0;
    GeomYRange(it, lo, hi);
    return Add(it, lo, hi);
}

int MinMaxPoly::Add(const ODB_PolyGeomIter* it)
{
    if (!it || !it->GetParent())
        return 0;
    long lo = 0, hi = 0;
    GeomYRange(*it, lo, hi);
    return Add(*it, lo, hi);
}

int MinMaxPoly::Add(PolyContainer* c)
{
    if (!c)
        return 0;
    // The own container goes with all that was queued in it. The new one stays the caller's and
    // must live as long as it is used here, though GetRezult empties it.
    if (ownsContainer && container) {
        container->Clear();
        delete container;
    }
    container = c;
    ownsContainer = 0;
    return 1;
}

int MinMaxPoly::GetRezult(ODB_PolyGeomIter& out)
{
    auto reaches = [this](const ContItem* e) {
        return direction > 0 ? e->lowExt < envHigh : e->highExt > envLow;
    };
    auto merge = [this](ContItem* e) {
        SAS_Seg w;
        if (w.Set(e->poly))
            GetBound(w);
    };
    auto replaceByWidened = [this]() {
        // The widened chain is built before DeleteBound, because it is made from the envelope. The
        // next pointer is saved in the loop below, since AddBound relinks or recycles the piece.
        Bnd_Seg* w = ExpandBound(envelope, 0, 0);
        DeleteBound();
        envLow = LONG_MAX;
        envHigh = LONG_MIN;
        for (Bnd_Seg* p = w; p;) {
            Bnd_Seg* n = p->next;
            AddBound(p, 1);
            p = n;
        }
    };
    // One pass is enough when nothing is widened or all entries share one offset; in expand mode
    // the finished envelope is then widened once.
    if (!container || !container->expMode || !container->mixed) {
        if (container) {
            container->SetStart();
            ContItem* e = nullptr;
            while (container->GetNextItem(&e) && reaches(e))
                merge(e);
            if (container->expMode)
                replaceByWidened();
        }
    } else {
        // Each round handles the offset of the first entry: it starts from the limit line, merges
        // the entries of that class, widens the result and joins it with the envelope of the
        // earlier rounds. The first entry is either merged and removed or dropped with the chain
        // behind it, so the list shrinks and the loop ends.
        while (container->first) {
            IniBound();
            const long cls = container->first->offset;
            ContItem* prev = nullptr;
            ContItem* e = container->first;
            while (e) {
                if (!reaches(e)) {
                    container->DeleteChain(e);
                    break;
                }
                if (e->offset == cls) {
                    merge(e);
                    container->DelNext(prev);
                    e = prev ? prev->next : container->first;
                } else {
                    prev = e;
                    e = e->next;
                }
            }
            replaceByWidened();
            if (savedEnvelope)
                BoundCat();
        }
    }
    const int r = BoundToPoly(out, 0, envelope);
    // The polygon is the caller's now.
    result = nullptr;
    // The entries are used up, but the envelope stays for DrawBnd and for polygons added later,
    // until Initiate or Clear.
    if (container)
        container->DeleteAll();
    return r;
}

void MinMaxPoly::DrawBnd(SYS_Transform& t)
{
    for (Bnd_Seg* p = envelope; p; p = p->next)
        p->DrawSeg(t);
}
