// Polygon, circle and array records: creation forms, orientation and area,
// reversal, joining, the exchange format, the point buffer, and the item
// links of arrays.
#include "sdb_poly.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lcc_array.h"
#include "sas_lowcross.h"
#include "sdb_database.h"
#include "sgu.h"
#include "ssmcheck.h"

namespace {

// OutPoly writes this value as both x and y of the end line, and the reading Create takes it as
// the largest accepted size of x or y. It fits in 32 bits, so a value that passes the range check
// also fits the point fields.
constexpr long kSdbPolyBig = 1066800000;        // beyond every coordinate
constexpr double kMil = 38100.0;         // database units per mil
constexpr double kSdbPolyPi = 3.14159265358979323846;

// Returns the answer of SSM_Check, and callers leave before changing anything when it is false.
// The line is a parameter because __LINE__ has to be expanded at the call to report the caller's
// position.
int sdb_poly_check(bool cond, const char* message, int line)
{
    return SSM_Check(cond, message, "sdb/SDB_Poly", line);
}

// The arc record of a point, null for a straight segment (a point with a
// mark record only is straight).
const DBD_GeomArc* arc_of(const DBD_GeomPoint& p)
{
    DBD_MiscGeomData* m = DBM_Addr<DBD_MiscGeomData>(p.misc);
    return m ? m->GetArc() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Point buffer.

DB_PolyBuffer::DB_PolyBuffer(int pc, int ac)
    : pointCapacity(pc), arcCapacity(ac), points(new Point[static_cast<size_t>(pc)]),
      arcs(new DBD_GeomArc[static_cast<size_t>(ac)])
{
}

DB_PolyBuffer::~DB_PolyBuffer()
{
    delete[] points;
    delete[] arcs;
}

// Grows the array by 40 entries when it is full, so pointers into points do not survive a call.
// The -1 means that no arc starts here; AddArc replaces it when the next segment is an arc.
void DB_PolyBuffer::AddPoint(const SYS_Point& p)
{
    if (pointCount == pointCapacity) {
        Point* fresh = new Point[static_cast<size_t>(pointCapacity + 40)];
        std::memcpy(fresh, points, sizeof(Point) * static_cast<size_t>(pointCount));
        delete[] points;
        points = fresh;
        pointCapacity += 40;
    }
    points[pointCount++] = {p.x, p.y, -1};
}

// An arc belongs to its start point, so at least one point must already be in the buffer. After
// AddPoint(A) and AddArc(B, c, r), points[0].arc is 0 and points[1] is B with arc -1.
void DB_PolyBuffer::AddArc(const SYS_Point& end, const SYS_Point& centre, long r)
{
    if (!sdb_poly_check(pointCount > 0, "Bad parameter", __LINE__))
        return;
    if (arcCount == arcCapacity) {
        DBD_GeomArc* fresh = new DBD_GeomArc[static_cast<size_t>(arcCapacity + 20)];
        std::memcpy(fresh, arcs, sizeof(DBD_GeomArc) * static_cast<size_t>(arcCount));
        delete[] arcs;
        arcs = fresh;
        arcCapacity += 20;
    }
    arcs[arcCount] = {centre.x, centre.y, static_cast<int32_t>(r)};
    // The link must be set before AddPoint, while pointCount - 1 is still the arc's start and not
    // its end.
    points[pointCount - 1].arc = arcCount++;
    AddPoint(end);
}

// ---------------------------------------------------------------------------
// Polygon creation.

DB_Poly* DB_Poly::Create(const DBD_GeomHdr* src, long layer, long width, long depth)
{
    return static_cast<DB_Poly*>(DBD_GeomHdr::Create(src, layer, width, SGN_POLYGON, depth));
}

// Sizes are in bytes, 12 for each point, with room for extra more points. The used count covers
// the first n entries at once, but no coordinates are written here, so the caller has to fill
// them.
DB_Poly* DB_Poly::Create(long n, long layer, long extra, long depth)
{
    auto* p = static_cast<DB_Poly*>(DBD_GeomHdr::Create((n + extra) * 12, layer, SGN_POLYGON, depth));
    if (p)
        p->GetData()->SetUsedCount(static_cast<int32_t>(n));
    return p;
}

DB_Poly* DB_Poly::Create(long n, long layer, const SYS_Point* points, long extra, long depth)
{
    return static_cast<DB_Poly*>(DBD_GeomHdr::Create((n + extra) * 12, n * 12, layer, points, SGN_POLYGON, depth));
}

DB_Poly* DB_Poly::CreateTemp(long n, long extra)
{
    auto* p = static_cast<DB_Poly*>(DBD_GeomHdr::CreateTemp((n + extra) * 12, SGN_POLYGON));
    if (!p)
        return nullptr;
    // Clearing the whole allocation leaves every misc reference at 0, which means a point without
    // arc or marks. Entries that come into use later therefore do not start with stray references.
    std::memset(p->GetDataPtr(), 0, static_cast<size_t>(p->GetData()->GetAllocSize()));
    p->GetData()->SetUsedCount(static_cast<int32_t>(n));
    return p;
}

// Starts with no used points and room for the whole buffer, so that FillTemp normally finds enough
// space and keeps the block.
DB_Poly* DB_Poly::CreateTemp(const DB_PolyBuffer& buffer)
{
    DB_Poly* p = CreateTemp(0, buffer.pointCount);
    if (p)
        p->FillTemp(buffer);
    return p;
}

// Makes room without keeping the points: if the block is too small, a larger empty one takes its
// place. If the new block cannot be had, the old one stays, which is why callers test
// GetAllocCount again before writing.
void DB_Poly::ReserveTemp(long points)
{
    DBD_GeomData* d = GetData();
    if (points <= d->GetAllocCount())
        return;
    DBC_GeomCtl* ctl = GetGeomCtl();
    DBD_GeomData* nb = ctl->CreateData(points * 12);
    if (!nb)
        return;
    nb->CopyFrom(d, 0);
    nb->SetUsedCount(0);
    // The new block has to refer back to this header before m_data switches to it, since header
    // and data refer to each other.
    nb->header = DBM_Ref(this);
    // The old items are dropped: their misc records are gone already.
    d->SetUsedCount(0);
    ctl->DeleteData(d);
    m_data = DBM_Ref(nb);
}

// Overwrites the misc field of each entry without releasing what it referred to. Records from
// earlier contents must be gone before the call; ReplaceTemp sees to that, and a new polygon has
// none.
void DB_Poly::FillTemp(const DB_PolyBuffer& buffer)
{
    ReserveTemp(buffer.pointCount);
    DBD_GeomData* d = GetData();
    if (d->GetAllocCount() < buffer.pointCount)
        return;
    DBS_Database* db = GetDB();
    DBD_GeomPoint* pts = d->GetPoints();
    d->SetUsedCount(buffer.pointCount);
    for (int i = 0; i < buffer.pointCount; ++i) {
        const DB_PolyBuffer::Point& b = buffer.points[i];
        pts[i] = {b.x, b.y, 0};
        if (b.arc < 0)
            continue;
        // Without a database or a new record the point is still stored, and the segment that
        // starts there stays straight.
        DBD_MiscArcData* a = db ? db->CreateMiscArcData() : nullptr;
        if (!a)
            continue;
        a->SetGraLink(DBD_NO_GRA_LINK);
        a->centreX = buffer.arcs[b.arc].x;
        a->centreY = buffer.arcs[b.arc].y;
        a->radius = buffer.arcs[b.arc].radius;
        pts[i].misc = DBM_Ref(a);
    }
    if (buffer.arcCount)
        m_flags |= DBD_GH_ARCS;
}

// The misc records go first, because FillTemp may drop the old block and overwrites the references
// in it. The buffer holds its own coordinates and arcs, so it may have been filled from this same
// polygon.
void DB_Poly::ReplaceTemp(const DB_PolyBuffer& buffer)
{
    DeleteAllMiscData(0, 0);
    FillTemp(buffer);
}

// Produces straight segments throughout, since each entry is written with a misc reference of 0.
// The used count is raised after the entries are filled.
void DB_Poly::SetTemp(long n, const SYS_Point* points)
{
    DeleteAllMiscData(0, 0);
    ReserveTemp(n);
    DBD_GeomData* d = GetData();
    if (d->GetAllocCount() < n)
        return;
    for (long i = 0; i < n; ++i)
        d->GetPoints()[i] = {points[i].x, points[i].y, 0};
    d->SetUsedCount(static_cast<int32_t>(n));
}

void DB_Poly::MergeTemp(const LCC_ArrayPtr& polygons)
{
    const int k = polygons.GetCount();
    if (!sdb_poly_check(k >= 1, "Bad parameter", __LINE__))
        return;
    // Adjoining polygons share one point, so k polygons need the sum of their counts less k - 1.
    // For counts 4, 3 and 5 the total is 1 - 3 + 12 = 10.
    long total = 1 - k;
    for (int i = 0; i < k; ++i)
        total += static_cast<const DB_Poly*>(polygons.Get(i))->GetPointCount();
    DeleteAllMiscData(0, 0);
    ReserveTemp(total);
    DBD_GeomData* d = GetData();
    if (d->GetAllocCount() < total)
        return;
    long at = 0;
    for (int i = 0; i < k; ++i) {
        const DB_Poly* p = static_cast<const DB_Poly*>(polygons.Get(i));
        const long m = p->GetPointCount();
        // The last point of each polygon is the first point of the next.
        std::memcpy(d->GetPoints() + at, p->GetFirstPoint(), static_cast<size_t>(m) * 12);
        // Steps back by one so that the next copy overwrites the shared point. With counts 4, 3
        // and 5 the copies start at 0, 3 and 5. The entry that stays at a joint comes from the
        // later polygon, the one whose segment starts there.
        at += m - 1;
    }
    d->SetUsedCount(static_cast<int32_t>(total));
}

// ---------------------------------------------------------------------------
// Polygon edits.

void DB_Poly::SetMaxPointCount(long n)
{
    // A nonzero size asks RecordModifyData for a larger block, while 0 elsewhere journals the
    // change at the present size. A smaller n leaves the block as it is.
    if (n > GetData()->GetAllocCount())
        RecordModifyData(n * 12);
}

// The change is journalled before the misc records and the points go. An empty polygon returns
// early and adds nothing to the journal.
void DB_Poly::DeleteAllData()
{
    if (!GetPointCount())
        return;
    RecordModifyData(0);
    DeleteAllMiscData(0, 0);
    GetData()->SetUsedCount(0);
}

// GetPoint is called after RecordModifyData because journalling may move the data. The misc
// reference is untouched, so an arc that starts or ends at this corner keeps its old centre and
// radius until the caller sets them.
void DB_Poly::SetCorner(long id, const SYS_Point& p)
{
    RecordModifyData(0);
    GetPoint(id)->x = p.x;
    GetPoint(id)->y = p.y;
}

// Insert takes a byte offset and a byte count, hence the factor 12. The new point has no misc
// record, so the segment leaving it is straight.
void DB_Poly::InsertCorner(long id, const SYS_Point& p)
{
    const DBD_GeomPoint gp{p.x, p.y, 0};
    Insert(id * 12, 12, &gp);
}

// Turns the segment from id to id + 1 into an arc. If no arc record can be obtained, the segment
// stays straight.
void DB_Poly::InsertArc(long id, const SYS_Point& centre, long r)
{
    SetMiscArcData(id, 1);
    if (DBD_GeomArc* a = GetArc(id)) {
        a->x = centre.x;
        a->y = centre.y;
        a->radius = static_cast<int32_t>(r);
    }
}

// Reverses the points from..to in place, where a to of -1 stands for the last point. On an empty
// polygon that gives to = -1, the check fails and nothing changes.
void DB_Poly::Invert(long from, long to)
{
    if (to == -1)
        to = GetPointCount() - 1;
    if (!sdb_poly_check(from >= 0 && from <= to && to < GetPointCount(), "Bad parameter", __LINE__))
        return;
    RecordModifyData(0);
    // Whole entries are swapped, so an arc record travels with its point. For A, B, C with an arc
    // from A to B the result is C, B, A, with the record still on A at index 2.
    for (long i = from, j = to; i < j; ++i, --j) {
        DBD_GeomPoint t = *GetPoint(i);
        *GetPoint(i) = *GetPoint(j);
        *GetPoint(j) = t;
    }
    // Each arc starts again at its first point and keeps its shape.
    for (long p = from + 1; p <= to; ++p) {
        // The record found at p describes the segment from p - 1 to p and has to move down one
        // place. In C, B, A it goes from index 2 to index 1, so the arc now starts at B. The
        // radius changes sign because the arc is run the other way. Going upwards, each later step
        // writes to an entry that has already handed on its own arc.
        const DBD_GeomArc* a = GetArc(p);
        if (!a)
            continue;
        // Copied by value because the calls below change the arc records that a points into.
        const DBD_GeomArc moved = *a;
        SetMiscArcData(p - 1, 1);
        if (DBD_GeomArc* b = GetArc(p - 1))
            *b = {moved.x, moved.y, -moved.radius};
        SetMiscArcData(p, 0);
    }
}

// Reverses the whole polygon when VerticesOrder gives 2 and returns 1 if it did so. InvertCCW does
// the same for -2; other orders are left alone by both.
int DB_Poly::InvertCW()
{
    if (VerticesOrder() != 2)
        return 0;
    Invert(0, -1);
    return 1;
}

int DB_Poly::InvertCCW()
{
    if (VerticesOrder() != -2)
        return 0;
    Invert(0, -1);
    return 1;
}

// Three entries are the least that count as closed: A, B, A is closed, while A, A is not. The
// count is tested first, so the end points are not read on an empty polygon.
int DB_Poly::IsClosed() const
{
    const long n = GetPointCount();
    return n >= 3 && GetFirstPoint()->x == GetLastPoint()->x && GetFirstPoint()->y == GetLastPoint()->y;
}

int DB_Poly::GetFirstId(long& id) const
{
    if (!GetPointCount())
        return 0;
    id = 0;
    return 1;
}

int DB_Poly::GetLastId(long& id) const
{
    if (!GetPointCount())
        return 0;
    id = GetPointCount() - 1;
    return 1;
}

// Leaves id unchanged when there is no next point, so a loop begun with GetFirstId ends with id on
// the last point. With 5 points, id 4 returns 0.
int DB_Poly::GetNextId(long& id) const
{
    if (id + 1 >= GetPointCount())
        return 0;
    ++id;
    return 1;
}

int DB_Poly::GetPrevId(long& id) const
{
    if (id - 1 < 0)
        return 0;
    --id;
    return 1;
}

// ---------------------------------------------------------------------------
// Order, area and length.

int DB_Poly::VerticesOrder() const
{
    return SGU::VerticesOrder(this);
}

double DB_Poly::PolyArea() const
{
    return SGU::PolyArea(this);
}

// Adds up the segments between consecutive entries, so the closing side of an outline counts only
// if the last point repeats the first. Fewer than two points give 0.
double DB_Poly::GetLength() const
{
    SAS_Low_Cross lc;
    double sum = 0;
    const DBD_GeomPoint* pts = GetFirstPoint();
    for (long i = 0, n = GetPointCount(); i + 1 < n; ++i) {
        SYS_Point a = pts[i].Get(), b = pts[i + 1].Get();
        if (const DBD_GeomArc* arc = arc_of(pts[i])) {
            const SYS_Point c = arc->GetCenter();
            double start = 0, sweep = 0;
            lc.GetAngles(start, sweep, &c, arc->radius, &a, &b);
            // Radius and sweep are signed, hence the absolute value. A radius of 1000 swept by a
            // quarter turn, about 1.5708 radians, adds about 1570.8.
            sum += std::fabs(arc->radius * sweep);
        } else {
            sum += lc.GetLength(&a, &b);
        }
    }
    return sum;
}

// The node type decides whether the cast to DB_Poly is valid. Other types, circles included, give
// 0.
double DBD_GeomHdr::GetLength() const
{
    return GetNodeType() == SGN_POLYGON ? static_cast<const DB_Poly*>(this)->GetLength() : 0.0;
}

// ---------------------------------------------------------------------------
// Exchange format: "x,y,0" points, "cx,cy,r" arcs between their ends, and
// the end line.

void DB_Poly::OutPoly(FILE* file) const
{
    // An arc line stands between the lines of its two ends. A half circle from (0,0) to (200,0)
    // gives "0,0,0", then "100,0,100", then "200,0,0", then the end line. The third number tells
    // the kinds apart on reading: 0 is a point, anything else an arc.
    const DBD_GeomPoint* pts = GetFirstPoint();
    for (long i = 0, n = GetPointCount(); i < n; ++i) {
        if (i > 0)
            if (const DBD_GeomArc* a = arc_of(pts[i - 1]))
                std::fprintf(file, "%ld,%ld,%ld\n", long{a->x}, long{a->y}, long{a->radius});
        std::fprintf(file, "%ld,%ld,%ld\n", long{pts[i].x}, long{pts[i].y}, 0L);
    }
    std::fprintf(file, "%ld,%ld,%ld\n", kSdbPolyBig, kSdbPolyBig, 0L);
}

// Reads one polygon and consumes its end line, so repeated calls read successive polygons. Null
// means that no point came before the end, or that the record could not be created.
DB_Poly* DB_Poly::Create(FILE* file)
{
    DB_Poly* poly = nullptr;
    long x, y, r;
    SYS_Point last(0, 0), centre(0, 0);
    long pendingR = 0;
    char line[128];
    while (std::fgets(line, sizeof line, file)) {
        // A line of another form ends the polygon as the end line does.
        if (std::sscanf(line, "%ld,%ld,%ld", &x, &y, &r) != 3 || (x == kSdbPolyBig && y == kSdbPolyBig))
            break;
        if (x < -kSdbPolyBig || x > kSdbPolyBig || y < -kSdbPolyBig || y > kSdbPolyBig || r < INT32_MIN || r > INT32_MAX)
            break;
        if (r) {
            // The arc waits here because it can be attached only when its end point is known. Of
            // two arc lines in a row the later one counts, and one before the first point is
            // dropped.
            centre = SYS_Point(x, y);
            pendingR = r;
            continue;
        }
        const SYS_Point p(x, y);
        // A repeated point would make a segment of no length, so it is skipped along with any arc
        // waiting for it.
        if (poly && p == last) {
            pendingR = 0;
            continue;
        }
        if (!poly) {
            poly = Create(1, 1, &p, 0, 0);
            if (!poly)
                return nullptr;
        } else {
            poly->AddCorner(p);
            // The new corner is at count - 1 and the arc belongs to the point before it. After the
            // second point the count is 2 and the arc goes to index 0.
            if (pendingR)
                poly->InsertArc(poly->GetPointCount() - 2, centre, pendingR);
        }
        pendingR = 0;
        last = p;
    }
    return poly;
}

// ---------------------------------------------------------------------------
// Circles.

DB_Circle* DB_Circle::Create(long layer, long depth)
{
    // A circle is a single 12-byte entry of centre and radius, the size of one polygon point, so
    // its used count is 1.
    auto* c = static_cast<DB_Circle*>(DBD_GeomHdr::Create(12, layer, SGN_CIRCLE, depth));
    if (c)
        c->GetData()->SetUsedCount(1);
    return c;
}

DB_Circle* DB_Circle::Create(long layer, const SYS_Point& centre, long r, long depth)
{
    DB_Circle* c = Create(layer, depth);
    if (c)
        *c->GetItem() = {centre.x, centre.y, static_cast<int32_t>(r)};
    return c;
}

DB_Circle* DB_Circle::Create(const DBD_GeomHdr* src, long layer, long width, long depth)
{
    return static_cast<DB_Circle*>(DBD_GeomHdr::Create(src, layer, width, SGN_CIRCLE, depth));
}

DB_Circle* DB_Circle::CreateTemp()
{
    return CreateTemp(SYS_Point(0, 0), 0);
}

DB_Circle* DB_Circle::CreateTemp(const SYS_Point& centre, long r)
{
    auto* c = static_cast<DB_Circle*>(DBD_GeomHdr::CreateTemp(12, SGN_CIRCLE));
    if (!c)
        return nullptr;
    c->GetData()->SetUsedCount(1);
    *c->GetItem() = {centre.x, centre.y, static_cast<int32_t>(r)};
    return c;
}

DB_Circle* DB_Circle::CreateTemp(const DB_Circle* src)
{
    DB_Circle* c = CreateTemp();
    if (!c)
        return nullptr;
    DBD_GeomData* d = c->GetData();
    d->CopyFrom(src->GetData(), 12);
    // Set after the copy so that the block refers to the new circle and not to the source.
    d->header = DBM_Ref(c);
    c->m_flags |= src->m_flags & (DBD_GH_CLOCKWISE | DBD_GH_ARCS | DBD_GH_FILLED);
    return c;
}

void DB_Circle::SetCenter(const SYS_Point& centre)
{
    RecordModifyData(0);
    GetItem()->x = centre.x;
    GetItem()->y = centre.y;
}

void DB_Circle::SetRadius(long r)
{
    RecordModifyData(0);
    GetItem()->radius = static_cast<int32_t>(r);
}

void DB_Circle::SetCircle(const SYS_Point& centre, long r)
{
    RecordModifyData(0);
    *GetItem() = {centre.x, centre.y, static_cast<int32_t>(r)};
}

// The sign of the radius carries the direction: 500 gives 2 and -500 gives -2. A radius of 0 gives
// 0, for which InvertCW and InvertCCW both do nothing.
int DB_Circle::VerticesOrder() const
{
    const long r = GetRadius();
    return r > 0 ? 2 : r < 0 ? -2 : 0;
}

int DB_Circle::InvertCW()
{
    if (VerticesOrder() != 2)
        return 0;
    Invert();
    return 1;
}

int DB_Circle::InvertCCW()
{
    if (VerticesOrder() != -2)
        return 0;
    Invert();
    return 1;
}

// The result is in square mils. A radius of 76200 is 2 mils and gives about 12.566; squaring
// removes the sign.
double DB_Circle::CircleArea() const
{
    const double r = GetRadius() / kMil;
    return kSdbPolyPi * r * r;
}

// A circle is walked as the three corners 0, 1 and 2, so id 2 has no next.
int DB_Circle::GetNextId(long& id) const
{
    if (id != 0 && id != 1)
        return 0;
    ++id;
    return 1;
}

int DB_Circle::GetPrevId(long& id) const
{
    if (id != 1 && id != 2)
        return 0;
    --id;
    return 1;
}

// Corners 0 and 2 coincide, which closes the walk. For centre (100,50) and radius 20 they are at
// (80,50) and corner 1 is at (120,50); a negative radius swaps the two sides.
SYS_Point DB_Circle::GetCorner(long id) const
{
    const DBD_GeomCircle* c = GetItem();
    if (id == 0 || id == 2)
        return SYS_Point(long{c->x} - c->radius, c->y);
    if (id == 1)
        return SYS_Point(long{c->x} + c->radius, c->y);
    return SYS_Point(0, 0);
}

// ---------------------------------------------------------------------------
// Arrays.

DB_ArrayItem* DB_ArrayItem::Create(long layer)
{
    // The record is created as a polygon and its node type changed afterwards. Its 8 bytes hold
    // the reference to the array and the index in it.
    auto* item = static_cast<DB_ArrayItem*>(DBD_GeomHdr::Create(8, layer, SGN_POLYGON, 0));
    if (item)
        item->GetNode().SetGeomType(SGN_ARRAYITEM);
    return item;
}

void DB_ArrayItem::SetArray(SYS_GeomNode* node)
{
    RecordModifyData(0);
    GetArrayItemPtr()->array = DBM_Ref(node);
}

void DB_ArrayItem::SetIndInArray(long i)
{
    RecordModifyData(0);
    GetArrayItemPtr()->index = static_cast<int32_t>(i);
}

DB_Array* DB_Array::Create(long n, long layer, DB_ArrayItem* const* items)
{
    auto* a = static_cast<DB_Array*>(DBD_GeomHdr::Create(n * 4, layer, SGN_POLYGON, 0));
    if (!a)
        return nullptr;
    a->GetNode().SetGeomType(SGN_ARRAY);
    for (long i = 0; i < n; ++i) {
        a->GetItemsPtr()[i] = DBM_Ref(items[i]);
        if (items[i]) {
            items[i]->SetArray(&a->GetNode());
            items[i]->SetIndInArray(i);
        }
    }
    // The used count is in 12-byte entries, rounded up, and cannot give the number of 4-byte
    // references. Four items need 16 bytes, so (16 + 11) / 12 = 2 entries, which have room for
    // six. The exact count is therefore kept in workPoints[0].x.
    a->GetData()->workPoints[0].x = static_cast<int32_t>(n);
    a->GetData()->SetUsedCount(static_cast<int32_t>((n * 4 + 11) / 12));
    return a;
}

void DB_Array::SetItemsCount(long n)
{
    GetData()->workPoints[0].x = static_cast<int32_t>(n);
    GetData()->SetUsedCount(static_cast<int32_t>((n * 4 + 11) / 12));
}

// Null stands for an index out of range and also for an empty slot, which Create and IncludeItem
// accept.
SYS_GeomNode* DB_Array::GetItem(long n) const
{
    if (n < 0 || n >= GetItemsCount() || !GetItemsPtr()[n])
        return nullptr;
    return &DBM_Addr<DB_ArrayItem>(GetItemsPtr()[n])->GetNode();
}

void DB_Array::Renumber(long from)
{
    for (long i = from, n = GetItemsCount(); i < n; ++i)
        if (SYS_Ref r = GetItemsPtr()[i])
            DBM_Addr<DB_ArrayItem>(r)->SetIndInArray(i);
}

// Position n may equal the count, which appends. A null item takes a slot but has no links to set.
void DB_Array::IncludeItem(long n, DB_ArrayItem* item)
{
    const long count = GetItemsCount();
    if (!sdb_poly_check(n >= 0 && n <= count, "Bad parameter", __LINE__))
        return;
    const long need = (count + 1) * 4;
    RecordModifyData(need > GetData()->GetAllocSize() ? need : 0);
    // If the block is still too small after the request, the array is left as it was. The
    // references are fetched below, after the block may have moved.
    if (need > GetData()->GetAllocSize())
        return;
    SYS_Ref* refs = GetItemsPtr();
    std::memmove(refs + n + 1, refs + n, static_cast<size_t>(count - n) * 4);
    refs[n] = DBM_Ref(item);
    SetItemsCount(count + 1);
    if (item) {
        item->SetArray(&GetNode());
        item->SetIndInArray(n);
    }
    // The count has to be raised first, since Renumber runs up to GetItemsCount. Item n already
    // has its index.
    Renumber(n + 1);
}

// Unlinks the item from the array but does not delete it, and its old index stays in it. Taking
// item 1 out of 4 moves two references down, sets the count to 3 and renumbers from 1.
void DB_Array::ExcludeItem(long n)
{
    const long count = GetItemsCount();
    if (!sdb_poly_check(n >= 0 && n < count, "Bad parameter", __LINE__))
        return;
    if (SYS_Ref r = GetItemsPtr()[n])
        DBM_Addr<DB_ArrayItem>(r)->SetArray(nullptr);
    RecordModifyData(0);
    SYS_Ref* refs = GetItemsPtr();
    std::memmove(refs + n, refs + n + 1, static_cast<size_t>(count - n - 1) * 4);
    SetItemsCount(count - 1);
    Renumber(n);
}
