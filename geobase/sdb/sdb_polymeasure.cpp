// Polygon iterator: splitting arcs into x-monotonic pieces, y at a given x,
// distances and the on-segment test, extents, moves and linear transforms,
// arc approximation, the arc validity test, comparison of two records, the
// text dump and drawing.
#include <cmath>
#include <initializer_list>

#include "sas_lowcross.h"
#include "sdb_database.h"
#include "sdb_polyiter.h"
#include "sgu.h"
#include "systrans.h"

namespace {

constexpr long kMonoMinDx = 4;      // an arc piece narrower in x than this is made straight
constexpr long kYAtXMargin = 4;     // margin of the y-at-x and on-segment boxes
constexpr long kEndHit = 5;         // ends closer than this in x and y are hits
// Bounds |d² - R²| / R for an arc end at distance d from the centre. Close to the circle that is
// about 2|d - R|, so 3.0 lets an end lie roughly 1.5 units off the radius.
constexpr double kArcValidRatio = 3.0;

long pm_labs(long v)
{
    return v < 0 ? -v : v;
}

// Half away from zero.
long pm_round(double v)
{
    // The cast truncates toward zero, so half is added away from zero first: 2.5 gives 3 and -2.5
    // gives -3.
    return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5);
}

// -1 below, 0 on, 1 above the centre line.
int pm_side(long y, long cy)
{
    return y < cy ? -1 : y > cy ? 1 : 0;
}

// The box of the segment from a (arc record arc, or none) to b.
SYS_Box pm_seg_box(const DBD_GeomPoint* a, const DBD_GeomArc* arc, const DBD_GeomPoint* b)
{
    SAS_Low_Cross lc;
    SYS_Box box;
    const SYS_Point pa = a->Get(), pb = b->Get();
    // Without an arc record the box is that of the chord alone; an arc can bulge past both ends,
    // so its centre and signed radius have to go in as well.
    if (arc) {
        const SYS_Point c = arc->GetCenter();
        lc.GetBox(&pa, &pb, &c, arc->radius, box);
    } else {
        lc.GetBox(&pa, &pb, box);
    }
    return box;
}

void pm_grow(SYS_Box* box, const DBD_GeomHdr* g, int withWidth)
{
    if (!withWidth)
        return;
    // Half the width goes on each side and the fraction is dropped: a width of 5 grows the box by
    // 2 each way.
    const long h = g->GetWidth() / 2;
    box->lowerLeft.x = static_cast<int32_t>(box->lowerLeft.x - h);
    box->lowerLeft.y = static_cast<int32_t>(box->lowerLeft.y - h);
    box->upperRight.x = static_cast<int32_t>(box->upperRight.x + h);
    box->upperRight.y = static_cast<int32_t>(box->upperRight.y + h);
}

SYS_Box pm_circle_box(const DBD_GeomHdr* g)
{
    const DBD_GeomCircle* c = reinterpret_cast<const DBD_GeomCircle*>(g->GetDataPtr());
    // The sign is removed so that the lower left corner stays below the upper right one for a
    // negative radius too.
    const long r = pm_labs(c->radius);
    return SYS_Box(c->x - r, c->y - r, c->x + r, c->y + r);
}

}  // namespace

// ---------------------------------------------------------------------------
// Monotonic arcs.

int ODB_PolyGeomIter::MakeMonoArcs()
{
    // Cuts the current segment's arc where its x direction turns and returns the number of corners
    // inserted: 0, 1 or 2. The current corner must start an arc. On return after a cut, the
    // current corner is the last one inserted. Arc values are copied into locals here because the
    // record is edited further down.
    const DBD_GeomArc* arc = ArcOf(m_cur);
    const long x0 = m_cur->x, y0 = m_cur->y, x1 = (m_cur + 1)->x, y1 = (m_cur + 1)->y;
    const long cx = arc->x, cy = arc->y, r = arc->radius, R = pm_labs(r);
    const int sp = pm_side(y0, cy), sq = pm_side(y1, cy);
    // An arc with both ends on the centre line is left whole, as a half circle from the leftmost
    // to the rightmost point already runs one way in x. A zero radius has nothing to split.
    if ((sp == 0 && sq == 0) || r == 0)
        return 0;
    // The rightmost and leftmost points of the circle, the only places where x along the arc turns
    // back.
    const SYS_Point Ep(cx + R, cy), Em(cx - R, cy);
    // The sign of the radius carries the direction: positive runs counterclockwise with y pointing
    // up.
    const int ccw = r > 0;
    SYS_Point split[2];
    int n = 0;
    auto one = [&](const SYS_Point& s) { split[n++] = s; };
    auto two = [&](const SYS_Point& s1, const SYS_Point& s2) {
        split[n++] = s1;
        split[n++] = s2;
    };
    if (sp < 0 && sq < 0) {
        if (ccw) {
            // In the lower half a counterclockwise arc runs to the right, so an end further left
            // means the long way round. With centre (0,0) and r = 5, going from (3,-4) to (-3,-4)
            // passes (5,0) and then (-5,0), giving two cuts; the reverse pair of ends gives none.
            // With equal x the y order decides: on the left side the short way runs downward.
            if (x0 > x1 || (x0 == x1 && (x0 < cx) == (y0 < y1)))
                two(Ep, Em);
        } else if (x0 < x1 || (x0 == x1 && (x0 < cx) == (y0 > y1))) {
            two(Em, Ep);
        }
    } else if (sp > 0 && sq > 0) {
        if (ccw) {
            // In the upper half the directions swap: counterclockwise runs to the left, so an end
            // further right is the long way and meets the leftmost point first.
            if (x0 < x1 || (x0 == x1 && (x0 < cx) == (y0 < y1)))
                two(Em, Ep);
        } else if (x0 > x1 || (x0 == x1 && (x0 < cx) == (y0 > y1))) {
            two(Ep, Em);
        }
    } else if (sp == 0) {
        // The arc starts at the leftmost point itself, which is already a corner. Counterclockwise
        // it enters the lower half, so an end below needs no cut, while an end above is reached
        // through the rightmost point.
        if (x0 < cx) {
            if (sq < 0) {
                if (!ccw)
                    one(Ep);
            } else if (ccw || sq == 0) {
                one(Ep);
            }
        } else if (x0 > cx) {
            if (sq > 0) {
                if (!ccw)
                    one(Em);
            } else if (ccw || sq == 0) {
                one(Em);
            }
        }
    } else if (sp > 0) {  // Q on the line or below
        if (ccw) {
            // From above, a counterclockwise arc goes down through the leftmost point. If it ends
            // exactly there, no cut is made, since that would add a second corner at the same
            // place.
            if (!(sq == 0 && x1 < cx))
                one(Em);
        } else if (!(sq == 0 && x1 > cx)) {
            one(Ep);
        }
    } else {  // P below, Q on the line or above
        if (ccw) {
            // From below, a counterclockwise arc goes up through the rightmost point, again unless
            // it ends there.
            if (!(sq == 0 && x1 > cx))
                one(Ep);
        } else if (!(sq == 0 && x1 < cx)) {
            one(Em);
        }
    }
    if (n == 0) {
        // An unsplit arc within one half and under 4 units wide in x becomes its chord, so a piece
        // from x = 100 to x = 102 turns straight.
        if (sp != 0 && sp == sq && pm_labs(x0 - x1) < kMonoMinDx)
            DelArc();
        return 0;
    }
    const SYS_Point centre(cx, cy);
    InsAfterCrn(split[0]);
    // The first piece goes on with the arc record of the current corner, so that record has to be
    // dropped, before stepping on, if the piece is too narrow.
    if (pm_labs(split[0].x - x0) < kMonoMinDx)
        DelArc();
    GetNext();
    if (n == 1) {
        // A last piece that is too narrow gets no arc record and so stays a straight segment.
        if (pm_labs(split[0].x - x1) >= kMonoMinDx)
            CreateArc(centre, r);
        return 1;
    }
    // The middle piece joins the two extreme points and is 2R wide; unlike the end pieces it gets
    // its arc without a width test.
    CreateArc(centre, r);
    InsAfterCrn(split[1]);
    GetNext();
    if (pm_labs(split[1].x - x1) >= kMonoMinDx)
        CreateArc(centre, r);
    return 2;
}

void ODB_PolyGeomIter::MakeAllMonoArcs()
{
    if (!m_parent || m_last < m_first)
        return;
    // The position is kept as an index because splitting inserts corners and edits arc records,
    // which a pointer need not survive.
    const long keep = IndexOf(m_cur);
    m_cur = m_first;
    for (;;) {
        // MakeMonoArcs ends on the last cut point, so the GetNext below steps to the old end of
        // the arc and the new pieces are not split again. The last corner starts no segment and is
        // passed over.
        if (m_cur != m_last && ArcOf(m_cur))
            MakeMonoArcs();
        if (!GetNext())
            break;
    }
    // The index is restored only if it names a corner inside the range.
    if (keep >= IndexOf(m_first) && keep <= IndexOf(m_last))
        m_cur = At(keep);
}

// ---------------------------------------------------------------------------
// Y at x, distances, on-segment test.

int ODB_PolyGeomIter::GetYMinMax_for_x(long x, long* ymin, long* ymax) const
{
    // Returns 0 if the segment has no y at x, 1 for a single y, and 2 when both ends lie at x,
    // with ymin and ymax then spanning them. On 0 the outputs are not set to a meaningful y. An
    // arc must already be monotonic in x, since one y is given for it.
    const long x0 = m_cur->x, y0 = m_cur->y, x1 = (m_cur + 1)->x, y1 = (m_cur + 1)->y;
    int n = 0;
    if (x0 == x) {
        *ymin = *ymax = y0;
        n = 1;
    }
    if (x1 == x) {
        if (n == 0) {
            *ymin = *ymax = y1;
        } else {
            if (y1 < *ymin)
                *ymin = y1;
            if (y1 > *ymax)
                *ymax = y1;
        }
        ++n;
    }
    if (n == 2)
        return 2;
    const bool between = (x0 < x && x < x1) || (x1 < x && x < x0);
    if (const DBD_GeomArc* arc = ArcOf(m_cur)) {
        const long cx = arc->x, cy = arc->y, r = arc->radius, R = pm_labs(r);
        // This range test comes before the result for an end, so an arc end lying further out than
        // the margin gives 0 even when its x matches.
        if (pm_labs(x - cx) > R + kYAtXMargin)
            return 0;
        if (!between)
            return n;
        // Within 3 units of the centre's x the curve is almost flat, and the full radius serves as
        // the height.
        long h = R;
        if (pm_labs(x - cx) >= kYAtXMargin) {
            const double g = static_cast<double>(r) * r - static_cast<double>(x - cx) * (x - cx);
            // With r = 5 and x 4 units from the centre, g = 25 - 16 = 9 and the height is 3. Just
            // past the extreme point g turns negative; the height is then 0, which gives the
            // centre's y.
            h = g < 0 ? 0 : pm_round(std::sqrt(g));
        }
        // Counterclockwise with rising x, or clockwise with falling x, means the lower half of the
        // circle, so the height is taken off cy.
        const bool below = (x0 < x1 && r >= 0) || (x0 > x1 && r <= 0);
        *ymin = *ymax = below ? cy - h : cy + h;
        return 1;
    }
    if (n == 1)
        return 1;
    if (!between)
        return 0;
    // Interpolates from the second end: for (0,0) to (10,5) at x = 4, y = 5 + 5 * (4 - 10) / 10 =
    // 2. The strict between test has ruled out x0 == x1, so the divisor is not zero.
    const double y = y1 + static_cast<double>(y1 - y0) * static_cast<double>(x - x1) / static_cast<double>(x1 - x0);
    *ymin = *ymax = pm_round(y);
    return 1;
}

void ODB_PolyGeomIter::SQGetDistSegToPoint(const SYS_Point& p, double* sqDist, SYS_Point* nearest) const
{
    const SYS_Point a = m_cur->Get(), b = (m_cur + 1)->Get();
    if (const DBD_GeomArc* arc = ArcOf(m_cur))
        SGU::SQGetDistP_A(p, a, b, arc->GetCenter(), arc->radius, sqDist, nearest);
    else
        SGU::SQGetDistP_L(p, a, b, sqDist, nearest);
}

void ODB_PolyGeomIter::GetDistSegToPoint(const SYS_Point& p, double* dist, SYS_Point* nearest) const
{
    // dist first receives the squared distance and is then replaced by its root, so no second
    // variable is needed.
    SQGetDistSegToPoint(p, dist, nearest);
    *dist = std::sqrt(*dist);
}

int ODB_PolyGeomIter::SQCheckDistSegToPoint(const SYS_Point& p, double* sqLimit, SYS_Point* nearest) const
{
    const SYS_Point a = m_cur->Get(), b = (m_cur + 1)->Get();
    if (const DBD_GeomArc* arc = ArcOf(m_cur))
        return SGU::SQCheckDistP_A(p, a, b, arc->GetCenter(), arc->radius, sqLimit, nearest);
    return SGU::SQCheckDistP_L(p, a, b, sqLimit, nearest);
}

int ODB_PolyGeomIter::CheckDistSegToPoint(const SYS_Point& p, double* limit, SYS_Point* nearest) const
{
    // The limit is squared into a local, so the caller's value stays as it was when the check
    // fails; on success it is replaced by the root of the value left in sq.
    double sq = *limit * *limit;
    if (!SQCheckDistSegToPoint(p, &sq, nearest))
        return 0;
    *limit = std::sqrt(sq);
    return 1;
}

// Returns 1 at the start corner, 3 at the end corner, 2 in between and 0 for a miss. The start is
// tested first, so it wins when both ends are near the point.
int ODB_PolyGeomIter::IsPointInSeg(const SYS_Point& p, long tolerance) const
{
    const SYS_Point P = m_cur->Get(), Q = (m_cur + 1)->Get();
    auto hit = [&p](const SYS_Point& e) { return pm_labs(p.x - e.x) < kEndHit && pm_labs(p.y - e.y) < kEndHit; };
    const double tol2 = static_cast<double>(tolerance * tolerance);
    if (const DBD_GeomArc* arc = ArcOf(m_cur)) {
        if (hit(P))
            return 1;
        if (hit(Q))
            return 3;
        const long cx = arc->x, cy = arc->y, r = arc->radius, R = pm_labs(r);
        // A cheap reject by the box of the whole circle, made before the squared distance is
        // worked out.
        if (p.x < cx - R - kYAtXMargin || p.x > cx + R + kYAtXMargin || p.y < cy - R - kYAtXMargin ||
            p.y > cy + R + kYAtXMargin)
            return 0;
        const double d2 = static_cast<double>(p.x - cx) * (p.x - cx) + static_cast<double>(p.y - cy) * (p.y - cy);
        if (std::fabs(d2 - static_cast<double>(r) * r) > tol2)
            return 0;
        // The point is near the circle by now, but it may still lie on the part of it that the arc
        // does not cover.
        return SGU::IsPointProectToArc(p, P, Q, arc->GetCenter(), r) > 0 ? 2 : 0;
    }
    const long m = kYAtXMargin;
    // The margin of 4 matches the end test, which accepts differences of up to 4, so this reject
    // cannot throw out a point that hits an end.
    if ((p.x < P.x - m && p.x < Q.x - m) || (p.x > P.x + m && p.x > Q.x + m) || (p.y < P.y - m && p.y < Q.y - m) ||
        (p.y > P.y + m && p.y > Q.y + m))
        return 0;
    if (hit(P))
        return 1;
    if (hit(Q))
        return 3;
    return std::fabs(SGU::VectorProduct(p, P, Q, P)) < tol2 ? 2 : 0;
}

// ---------------------------------------------------------------------------
// Extents.

void ODB_PolyGeomIter::GetExtents(SYS_Box* box, int withWidth)
{
    // With no corners the box is left untouched and the current position is cleared.
    if (!m_parent || m_last < m_first) {
        m_cur = nullptr;
        return;
    }
    if (IsCircle()) {
        *box = pm_circle_box(m_parent);
        pm_grow(box, m_parent, withWidth);
        return;
    }
    // Starting from the first corner's own point gives a record with a single corner a box too.
    // The walk uses m_cur itself, so the caller's position is lost.
    m_cur = m_first;
    *box = SYS_Box(m_cur->Get(), m_cur->Get());
    for (; m_cur + 1 <= m_last; ++m_cur) {
        box->Combine(pm_seg_box(m_cur, ArcOf(m_cur), m_cur + 1));
        // Stopping here leaves the current corner at the start of the last segment, not on the
        // last corner.
        if (m_cur + 1 == m_last)
            break;
    }
    pm_grow(box, m_parent, withWidth);
}

// A circle has no segments of its own: its box is the whole circle's.
void ODB_PolyGeomIter::GetSegExtents(SYS_Box* box, int withWidth) const
{
    if (!m_parent)
        return;
    if (IsCircle()) {
        *box = pm_circle_box(m_parent);
        pm_grow(box, m_parent, withWidth);
        return;
    }
    // The last corner starts no segment; the box is then left as the caller passed it.
    if (!m_cur || m_cur == m_last)
        return;
    *box = pm_seg_box(m_cur, ArcOf(m_cur), m_cur + 1);
    pm_grow(box, m_parent, withWidth);
}

void ODB_PolyGeomIter::GetCrnExtents(SYS_Box* box, int withWidth)
{
    if (!m_parent)
        return;
    if (IsCircle()) {
        GetExtents(box, withWidth);
        return;
    }
    if (!m_cur)
        return;
    *box = SYS_Box(m_cur->Get(), m_cur->Get());
    // An arc record belongs to the corner that starts the segment, so the incoming arc is looked
    // up on the previous corner. The first corner has only an outgoing segment and the last only
    // an incoming one.
    if (m_cur != m_first)
        *box = pm_seg_box(m_cur - 1, ArcOf(m_cur - 1), m_cur);
    if (m_cur != m_last)
        box->Combine(pm_seg_box(m_cur, ArcOf(m_cur), m_cur + 1));
    pm_grow(box, m_parent, withWidth);
}

// ---------------------------------------------------------------------------
// Moves and transforms.

void ODB_PolyGeomIter::Move(const SYS_Point& delta)
{
    if (!m_parent || m_last < m_first) {
        m_cur = nullptr;
        return;
    }
    RecordModifyData();
    m_cur = m_first;
    if (IsCircle()) {
        SetCircleCenter(GetCircleCenter() + delta);
        return;
    }
    for (;;) {
        // The change is recorded ahead of the writes to each corner; keep that order when adding
        // edits.
        RecordModifyData();
        m_cur->x += delta.x;
        m_cur->y += delta.y;
        // The centre moves along with the corners, and the radius stays. Otherwise the ends would
        // no longer lie on the circle.
        if (DBD_GeomArc* a = ArcOf(m_cur)) {
            a->x += delta.x;
            a->y += delta.y;
        }
        if (m_cur == m_last)
            break;
        ++m_cur;
    }
}

void ODB_PolyGeomIter::MoveSeg(const SYS_Point& delta)
{
    if (!m_parent)
        return;
    if (IsCircle()) {
        SetCircleCenter(GetCircleCenter() + delta);
        return;
    }
    if (!m_cur)
        return;
    RecordModifyData();
    m_cur->x += delta.x;
    m_cur->y += delta.y;
    if (DBD_GeomArc* a = ArcOf(m_cur)) {
        a->x += delta.x;
        a->y += delta.y;
    }
    // On the last corner just that point moves. Elsewhere both ends move, so the neighbouring
    // segments stretch, while their arc records are left alone.
    if (m_cur != m_last) {
        (m_cur + 1)->x += delta.x;
        (m_cur + 1)->y += delta.y;
    }
}

void ODB_PolyGeomIter::LinConvGeom(const SYS_Transform& t)
{
    RecordModifyData();
    SGU::LinConvPoly(this, t);
}

// Maps the current segment as MoveSeg moves it: its start point, its arc
// (radius negated under a mirroring transform, so the arc keeps its shape)
// and its end point; a circle is mapped whole.
void ODB_PolyGeomIter::LinConvSeg(const SYS_Transform& t)
{
    if (!m_parent)
        return;
    if (IsCircle()) {
        SGU::LinConvPoly(this, t);
        return;
    }
    if (!m_cur)
        return;
    RecordModifyData();
    // Convert works in place, so the point is mapped in a copy and then written back into the
    // record.
    SYS_Point p = m_cur->Get();
    t.Convert(p);
    m_cur->x = p.x;
    m_cur->y = p.y;
    if (DBD_GeomArc* a = ArcOf(m_cur)) {
        SYS_Point c = a->GetCenter();
        long r = a->radius;
        t.Convert(c);
        t.Convert(r);
        a->x = c.x;
        a->y = c.y;
        a->radius = static_cast<int32_t>(t.GetMirror() ? -r : r);
    }
    if (m_cur != m_last) {
        SYS_Point q = (m_cur + 1)->Get();
        t.Convert(q);
        (m_cur + 1)->x = q.x;
        (m_cur + 1)->y = q.y;
    }
}

// ---------------------------------------------------------------------------
// Arc approximation.

int ODB_PolyGeomIter::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre,
                                     long radius, int mode, double tolerance)
{
    return SGU::ApproximateArc(start, end, centre, radius, mode, this, tolerance);
}

int ODB_PolyGeomIter::ApproximateAllArcs(int mode, double tolerance)
{
    if (!GetFirst())
        return 0;
    int total = 0;
    for (;;) {
        if (m_cur != m_last && ArcOf(m_cur)) {
            // Copied by value, as DelArc on this corner removes the record before its centre and
            // radius are used.
            const DBD_GeomArc a = *ArcOf(m_cur);
            const SYS_Point P = m_cur->Get(), Q = (m_cur + 1)->Get();
            DelArc();
            // The points are generated with the current corner on Q, the end of the former arc,
            // rather than on P.
            GetNext();
            // The sign of mode follows the arc's direction: mode 1 is passed as 1 for radius 50
            // and as -1 for radius -50. The overloads for a single arc pass mode unchanged.
            total += ApproximateArc(P, Q, a.GetCenter(), a.radius, a.radius > 0 ? mode : -mode, tolerance);
            continue;  // Q may start an arc of its own
        }
        if (!GetNext())
            break;
    }
    return total;
}

int ODB_PolyGeomIter::ApproximateArc(int mode, LCC_Vector<SYS_Point>* out, double tolerance) const
{
    // Returns 0 and adds nothing to out when the current corner starts no segment or the segment
    // is straight.
    if (!m_cur || m_cur == m_last)
        return 0;
    const DBD_GeomArc* a = ArcOf(m_cur);
    if (!a)
        return 0;
    return SGU::ApproximateArc(m_cur->Get(), (m_cur + 1)->Get(), a->GetCenter(), a->radius, mode, out, tolerance);
}

int ODB_PolyGeomIter::ApproximateAllArcs(int mode, LCC_Vector<SYS_Point>* out, double tolerance)
{
    if (!GetFirst())
        return 0;
    // Points are appended to what out already holds, and the result counts corners as well as arc
    // points: five corners without arcs return 5. The version that edits the polygon counts arc
    // points alone.
    const int before = out->GetCount();
    for (;;) {
        out->Add(m_cur->Get());
        if (m_cur == m_last)
            break;
        if (const DBD_GeomArc* a = ArcOf(m_cur))
            SGU::ApproximateArc(m_cur->Get(), (m_cur + 1)->Get(), a->GetCenter(), a->radius,
                                a->radius > 0 ? mode : -mode, out, tolerance);
        ++m_cur;
    }
    return out->GetCount() - before;
}

int ODB_PolyGeomIter::IsArcValid() const
{
    // The current corner must start an arc; the record is used without a null test.
    const DBD_GeomArc* a = ArcOf(m_cur);
    const double R = std::fabs(static_cast<double>(a->radius)), r2 = static_cast<double>(a->radius) * a->radius;
    for (const DBD_GeomPoint* e : {m_cur, m_cur + 1}) {
        const double dx = static_cast<double>(e->x) - a->x, dy = static_cast<double>(e->y) - a->y;
        // With R = 100, an end at distance 101 gives 201 / 100 = 2.01 and passes, while one at 102
        // gives 4.04 and fails. R is tested for zero first, ahead of the division.
        if (R == 0 || std::fabs(dx * dx + dy * dy - r2) / R > kArcValidRatio)
            return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Comparison.

int ODB_PolyGeomIter::CompareGeometry(ODB_PolyGeomIter& other, long tolerance)
{
    // Returns 1 if both records have the same shape within tolerance, else 0. Both iterators'
    // current positions move during the walk.
    if (!IsValid() || !other.IsValid())
        return 0;
    auto near = [tolerance](const DBD_GeomPoint* a, const DBD_GeomPoint* b) {
        // The tolerance applies to x and y separately, so the accepted area is a square, not a
        // circle.
        return pm_labs(long{a->x} - b->x) <= tolerance && pm_labs(long{a->y} - b->y) <= tolerance;
    };
    if (IsCircle() || other.IsCircle()) {
        if (!IsCircle() || !other.IsCircle())
            return 0;
        const DBD_GeomCircle* a = reinterpret_cast<const DBD_GeomCircle*>(m_parent->GetDataPtr());
        const DBD_GeomCircle* b = reinterpret_cast<const DBD_GeomCircle*>(other.m_parent->GetDataPtr());
        return pm_labs(long{a->x} - b->x) <= tolerance && pm_labs(long{a->y} - b->y) <= tolerance &&
               pm_labs(long{a->radius} - b->radius) <= tolerance;
    }
    if (!GetFirst())
        return 0;
    if (m_parent->GetPointCount() != other.m_parent->GetPointCount())
        return 0;
    other.GetFirst();
    // The other record may start at a different corner. The search does not stop at a hit, so the
    // last near corner is taken, and both walks then go forward from there.
    if (!near(m_cur, other.m_cur)) {
        DBD_GeomPoint* found = nullptr;
        for (DBD_GeomPoint* q = other.m_first + 1; q <= other.m_last; ++q)
            if (near(m_cur, q))
                found = q;
        if (!found)
            return 0;
        other.m_cur = found;
    }
    // A closed contour repeats its first point as its last: its walk runs
    // over the distinct points, from the one before the last back to the
    // first, whose arc record is the closing segment's. The last point of
    // this record starts no segment, so no arc is compared there.
    const int otherClosed = other.m_first != other.m_last && other.m_first->x == other.m_last->x &&
                            other.m_first->y == other.m_last->y;
    auto arcsAgree = [tolerance](const DBD_GeomArc* a, const DBD_GeomArc* b) {
        if ((a != nullptr) != (b != nullptr))
            return false;
        // Radii are compared with their signs, so 50 and -50 differ by 100 and arcs bending
        // opposite ways do not match under a small tolerance.
        return !a || (pm_labs(long{a->radius} - b->radius) <= tolerance && pm_labs(long{a->x} - b->x) <= tolerance &&
                      pm_labs(long{a->y} - b->y) <= tolerance);
    };
    // The first segment's arc too: a half circle is not its chord.
    if (m_cur != m_last) {
        DBD_GeomPoint* start = other.m_cur;
        if (start == other.m_last)
            start = otherClosed ? other.m_first : nullptr;
        if (!arcsAgree(ArcOf(m_cur), start ? ArcOf(start) : nullptr))
            return 0;
    }
    for (;;) {
        if (m_cur == m_last)
            return 1;
        ++m_cur;
        // For a closed other record A B C A entered at B, the walk goes to C, then from the
        // closing A straight to the first A, then to B. This matches B C A B without meeting A
        // twice.
        if (other.m_cur == other.m_last)
            other.m_cur = other.m_first;
        else if (++other.m_cur == other.m_last && otherClosed)
            other.m_cur = other.m_first;
        if (!near(m_cur, other.m_cur))
            return 0;
        if (m_cur == m_last)
            continue;
        if (!arcsAgree(ArcOf(m_cur), ArcOf(other.m_cur)))
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Dump and drawing.

void ODB_PolyGeomIter::DumpObject(FILE* file) const
{
    // At least two corners are needed for a segment; a circle or a single point falls short of
    // that unless its range holds two.
    if (!m_parent || !m_cur || m_last - m_first < 1) {
        std::fputs("Invalid or Empty segment\n", file);
        return;
    }
    int k = 0;
    // Each line reads p + 1, so the loop stops before the last corner: a record of five corners
    // prints SEG 0 to SEG 3.
    for (const DBD_GeomPoint* p = m_first; p < m_last; ++p, ++k) {
        std::fprintf(file, "SEG %d\t", k);
        std::fprintf(file, "(%d,%d ", p->x, p->y);
        std::fprintf(file, "%d,%d) ", (p + 1)->x, (p + 1)->y);
        if (const DBD_GeomArc* a = ArcOf(p))
            std::fprintf(file, "ARC(C:%d,%d R:%d)", a->x, a->y, a->radius);
        std::fputs("\n", file);
    }
}

void ODB_PolyGeomIter::Draw() const
{
    if (!m_parent)
        return;
    // Drawing goes through the record's database; a record that has none is not drawn.
    if (DBS_Database* db = m_parent->GetDB())
        db->Draw(*this);
}

void ODB_PolyGeomIter::DrawObject() const
{
    // Draws the whole record instead of handing this iterator to the database. The cast is
    // unchecked, so the parent must really be a DB_Poly.
    if (m_parent)
        static_cast<DB_Poly*>(m_parent)->Draw();
}
