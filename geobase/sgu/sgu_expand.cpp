// The offset engine: lifecycle, offset vectors and pieces, corner
// classification, the corner protocol, ending and closing a contour, and
// whole-geometry offsets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sdb_geomiter.h"
#include "sdb_poly.h"
#include "sgu.h"
#include "sgu_expand_work.h"

using namespace sgu_exp;

// ---------------------------------------------------------------------------
// Lifecycle.

SGU_Expand::SGU_Expand(const SGU_Expand& o)
    : mode(o.mode), distance(o.distance), offset(o.offset), xDir(o.xDir), commonXDir(o.commonXDir),
      prevSeg(o.prevSeg), curSeg(o.curSeg), firstSeg(o.firstSeg), cornerCount(o.cornerCount), pastCount(o.pastCount)
{
    // The copy's iterators are assigned from the source's, but neither ownsResult nor walkIndex is
    // taken over, so the source keeps the duty to delete its temporary results.
    std::copy(o.pastSegs, o.pastSegs + kPastSegs, pastSegs);
    for (int k = 0; k < 2; ++k) {
        sideState[k] = o.sideState[k];
        result[k] = o.result[k];
    }
}

SGU_Expand& SGU_Expand::operator=(const SGU_Expand& o)
{
    // Self-assignment has to leave early, since the loop below clears the ownership flags and
    // would leave an owned temporary with nobody to delete it.
    if (this == &o)
        return *this;
    // The index describes the results held so far, which are replaced below, so it is reset before
    // they change.
    ResetWalkIndex(walkIndex);
    for (int k = 0; k < 2; ++k) {
        // An owned temporary is deleted before its iterator is overwritten, or it would be lost.
        // It stays when the source's iterator sits on the same geometry, because that geometry is
        // about to be used again.
        DBD_GeomHdr* own = ownsResult[k] ? result[k].GetParent() : nullptr;
        if (own && own != o.result[k].GetParent())
            own->Delete();
        // After the assignment this object owns neither result, whatever the source's flags say,
        // so the source must outlive the use of any temporary it owns.
        ownsResult[k] = 0;
        result[k] = o.result[k];
        sideState[k] = o.sideState[k];
    }
    mode = o.mode;
    distance = o.distance;
    offset = o.offset;
    xDir = o.xDir;
    commonXDir = o.commonXDir;
    prevSeg = o.prevSeg;
    curSeg = o.curSeg;
    firstSeg = o.firstSeg;
    cornerCount = o.cornerCount;
    pastCount = o.pastCount;
    std::copy(o.pastSegs, o.pastSegs + kPastSegs, pastSegs);
    return *this;
}

SGU_Expand::~SGU_Expand()
{
    // Geometries handed in by a caller have ownsResult 0 and stay alive; here just the temporaries
    // made by Initiate are deleted. The iterator is detached afterwards so that it does not keep
    // pointing at a deleted geometry.
    for (int k = 0; k < 2; ++k) {
        if (ownsResult[k] && result[k].GetParent())
            result[k].GetParent()->Delete();
        ownsResult[k] = 0;
        result[k] = ODB_PolyGeomIter();
    }
    DeleteWalkIndex(walkIndex);
}

// Lets code written for side 0 work on side 1 by mirroring the signed state: distance 100 with
// offset (0, 100) becomes -100 with (0, -100). A second call undoes the first, so calls must come
// in pairs on every path, early returns included, or the later corners are offset to the wrong
// side.
void SGU_Expand::FlipSide(int side)
{
    if (!side)
        return;
    distance = -distance;
    offset = Neg(offset);
}

// Resets the engine for a new contour and has to run before the first AddCorner. A given output is
// used in place; otherwise side 0, and side 1 in two-sided mode, gets a temporary that this object
// owns.
void SGU_Expand::Initiate(long d, SGU_ExpandMode m, int xDirFlag, ODB_PolyGeomIter* out0, ODB_PolyGeomIter* out1)
{
    if (!walkIndex)
        walkIndex = NewWalkIndex();
    ResetWalkIndex(walkIndex);
    // The sharp variant is produced inside ApproxMitre, which is reached through tests of
    // ExpOctagon, so the sharp flag has to bring the octagon flag with it.
    int bits = m;
    if (bits & ExpSharpMitre)
        bits |= ExpOctagon;
    mode = static_cast<SGU_ExpandMode>(bits);
    distance = d;
    cornerCount = 0;
    pastCount = 0;
    sideState[0] = sideState[1] = 0;
    xDir = xDirFlag;
    // commonXDir holds -2 while no segment has had a horizontal direction, then 0 or 1 while the
    // directions agree, and -1 once they have differed.
    commonXDir = -2;
    offset = Pt(0, 0);
    // An iterator without a parent geometry counts as not given, so its side falls back to a
    // temporary where one is needed.
    ODB_PolyGeomIter* given[2] = {out0 && out0->GetParent() ? out0 : nullptr,
                                  out1 && out1->GetParent() ? out1 : nullptr};
    const int two = (bits & ExpTwoSides) != 0;
    for (int k = 0; k < 2; ++k) {
        if (given[k]) {
            // A temporary from an earlier run is no longer needed once the caller supplies a
            // geometry, unless the caller passes in that same temporary.
            if (ownsResult[k] && result[k].GetParent() && result[k].GetParent() != given[k]->GetParent())
                result[k].GetParent()->Delete();
            ownsResult[k] = 0;
            result[k].SetParent(&given[k]->GetParent()->GetNode());
        } else if ((k == 0 || two) && !(ownsResult[k] && result[k].GetParent())) {
            DB_Poly* temp = DB_Poly::CreateTemp(0, kTempRoom);
            ownsResult[k] = temp != nullptr;
            if (temp)
                result[k].SetParent(&temp->GetNode());
            else
                result[k] = ODB_PolyGeomIter();
        }
        // Reused and given geometries may still hold points, and the corner code appends to what
        // is there.
        if (k == 0 || two)
            Clear(result[k]);
    }
}

// Gives an arc to the segment whose end has not arrived yet, so it must be called before the
// AddCorner that supplies that end. AddCorner zeroes the radius again after each segment, so
// without this call the next one is straight.
void SGU_Expand::AddArc(const SYS_Point& centre, long radius)
{
    if (cornerCount <= 1) {
        // Up to the first corner the pending segment is the first one. It is held twice because
        // prevSeg moves on with the corners, while firstSeg is needed again when the contour is
        // closed.
        prevSeg.circle = SYS_Circle(centre, radius);
        firstSeg.circle = prevSeg.circle;
    } else {
        curSeg.circle = SYS_Circle(centre, radius);
    }
}

// ---------------------------------------------------------------------------
// Offset geometry.

void SGU_Expand::GetOffset(const SYS_Point& dir, long d, long h, SYS_Point* out)
{
    // The result is dir turned clockwise by 90 degrees and scaled to length d. Directions parallel
    // to an axis are handled without a division, so their offsets are exact: dir (0, 5) with d 10
    // gives (10, 0).
    if (dir.x == 0) {
        *out = dir.y > 0 ? Pt(d, 0) : Pt(-d, 0);
        return;
    }
    if (dir.y == 0) {
        *out = dir.x > 0 ? Pt(0, -d) : Pt(0, d);
        return;
    }
    // General case: for dir (3, 4), d 10 and h 0 the length is 5, k is 2 and the offset is (8,
    // -6).
    const double dx = dir.x, dy = dir.y;
    double k;
    // A nonzero h stands for the length of dir, which saves the square root for arcs. It is used
    // just when it is at least |d|, so that k stays within -1 to 1; for smaller radii the length
    // is measured from dir itself.
    if (h != 0 && Abs(h) >= Abs(d))
        k = static_cast<double>(d) / static_cast<double>(Abs(h));
    else if (Abs(dir.x) == Abs(dir.y))
        k = static_cast<double>(d) / (std::fabs(dx) * 1.414213562373);
    else
        k = static_cast<double>(d) / std::sqrt(dx * dx + dy * dy);
    *out = Pt(Round(dy * k), Round(-dx * k));
}

void SGU_Expand::GetStartOffset(const SYS_Arc& piece)
{
    // GetOffset takes directions that point back along the path, as GetEndBackDir yields them, so
    // the start direction is negated. A positive distance then lies to the left of travel: heading
    // (1, 0) with distance 10 gives (0, 10).
    GetOffset(Neg(GetStartDir(piece)), distance, Radius(piece), &offset);
}

// On entry o is the offset at the start of the piece, on return the one at its end, ready for the
// next corner. Returns 0 when the offset arc has vanished and out is not set.
int SGU_Expand::GetExpandSegment(const SYS_Arc& piece, long d, SYS_Point* o, SYS_Arc* out)
{
    const long r = Radius(piece);
    if (!r) {
        *out = Piece(Add(piece.start, *o), Add(piece.end, *o), Pt(0, 0), 0);
        return 1;
    }
    // The offset goes towards the centre and beyond it: radius 50 at distance 80 would give -30,
    // an arc turned inside out. Nothing is produced, but o is still moved to the end of the piece
    // so that the next corner starts from the right offset.
    if ((r > 0) == (d > 0) && Abs(d) > Abs(r)) {
        GetOffset(GetEndBackDir(piece), d, r, o);
        return 0;
    }
    // The start must be taken before the next call overwrites o with the end offset.
    const SYS_Point s = Add(piece.start, *o);
    GetOffset(GetEndBackDir(piece), d, r, o);
    const SYS_Point e = Add(piece.end, *o);
    const SYS_Point& c = Centre(piece);
    // Arcs with ends less than about 4 units apart become straight, as do those with nearly equal
    // x in both ends and one end level with the centre. Otherwise the radius is r - d: 100 at
    // distance 30 gives 70, and -100 gives -130.
    const bool flat = Near(s, e, 4) || (Abs(long(s.x) - e.x) < 4 && (Abs(long(s.y) - c.y) < 4 || Abs(long(e.y) - c.y) < 4));
    *out = flat ? Piece(s, e, Pt(0, 0), 0) : Piece(s, e, c, r - d);
    return 1;
}

// Classifies the corner between a and b for the side at distance d. 0 means they run on smoothly,
// 1 that this side is inside the turn and its pieces overlap, -1 that it is outside and needs a
// join, 2 that the path doubles back. Heading right and then up with d positive gives cross < 0
// and so 1.
int SGU_Expand::IsNeedsReduceAngle(const SYS_Arc& a, const SYS_Arc& b, long d, double* crossOut)
{
    const SYS_Point va = GetEndBackDir(a), vb = GetStartDir(b);
    const double cross = Cross(va, vb), dot = Dot(va, vb);
    if (crossOut)
        *crossOut = cross;
    // va points backwards, so a negative dot product means the path goes on roughly ahead, and
    // ratio is the tangent of the turning angle.
    if (dot < 0) {
        const double ratio = std::fabs(cross / dot);
        const bool smallArc = (Radius(a) && Abs(d) > Abs(Radius(a))) || (Radius(b) && Abs(d) > Abs(Radius(b)));
        // Near an arc smaller than the distance the offset piece vanishes or is greatly stretched,
        // so a much smaller bend already counts as a corner there.
        const double limit = smallArc ? 0.00015 : 0.015;
        // A bend opens a gap of about ratio times |d| between the offset pieces, and the second
        // test holds it to 1200 units. At distance 200000 the bound is 0.006, tighter than 0.015;
        // it takes over beyond 80000. Testing d == 0 first avoids dividing by zero.
        if (ratio <= limit && (d == 0 || ratio <= 1200.0 / static_cast<double>(Abs(d))))
            return 0;
    }
    // Straight continuation has returned 0 above, so a zero cross product here means a reversal or
    // a direction without length.
    if (cross == 0)
        return 2;
    return (cross < 0) == (d > 0) ? 1 : -1;
}

// ---------------------------------------------------------------------------
// Corners.

void SGU_Expand::AddCorner(const SYS_Point& p)
{
    // Works one segment behind the input: the corner at prevSeg.end can be shaped just when p
    // completes curSeg and its direction is known. Each call therefore writes the join at the
    // previous corner and then the offset of curSeg, and leaves offset at the end of curSeg.
    const int two = (mode & ExpTwoSides) != 0;
    if (cornerCount == 0) {
        commonXDir = -2;
        prevSeg = firstSeg = Piece(p, p, Pt(0, 0), 0);
        curSeg = prevSeg;
        cornerCount = 1;
        return;
    }
    if (cornerCount == 1) {
        // A second point within a unit of the first gives no usable direction and is dropped. An
        // arc announced for it is cleared too, or it would stick to the next segment.
        if (Near(p, prevSeg.start, 1)) {
            prevSeg.circle.radius = 0;
            firstSeg.circle.radius = 0;
            return;
        }
        // 1 means towards smaller x. A vertical first segment leaves xDir as it was set before the
        // call, and the caps of an open path depend on it.
        if (p.x < prevSeg.start.x)
            xDir = commonXDir = 1;
        else if (p.x > prevSeg.start.x)
            xDir = commonXDir = 0;
        prevSeg.end = firstSeg.end = curSeg.start = p;
        curSeg.circle.radius = 0;
        KeepPastSeg(prevSeg);
        // The order matters: the first corner writes the start cap and sets offset, from which
        // AddExpandSegment then places the end of the first piece.
        AddExpandFirstCorner((mode & ExpClosed) != 0);
        const int vanished = AddExpandSegment();
        // State -1 marks a side on which the first piece vanished, so its result ends at the start
        // cap. The state becomes 1 at the next corner. An arc can vanish on just one side, so a
        // single return value is enough.
        if (vanished == -1)
            sideState[0] = -1;
        else if (vanished == -2)
            sideState[1] = -1;
        cornerCount = 2;
        return;
    }
    // A corner within 3 units of the last one is merged into it instead of making a tiny segment:
    // x 10 and 12 become 11. prevSeg keeps its old end, and cornerCount does not grow. Summing in
    // double avoids integer overflow.
    if (Near(p, curSeg.start, 3)) {
        curSeg.start = Pt(Round((double(curSeg.start.x) + p.x) / 2), Round((double(curSeg.start.y) + p.y) / 2));
        curSeg.circle.radius = 0;
        return;
    }
    if (p.x != curSeg.start.x) {
        xDir = p.x < curSeg.start.x ? 1 : 0;
        if (commonXDir == -2)
            commonXDir = xDir;
        else if (commonXDir != xDir)
            commonXDir = -1;
    }
    curSeg.end = p;
    double cross = 0;
    const int t = IsNeedsReduceAngle(prevSeg, curSeg, distance, &cross);
    // At a real turn a side whose first piece vanished goes over to state 1, so that what follows
    // is fitted to the start cap by trimming instead of being appended to it.
    if (t != 0) {
        if (sideState[0] == -1)
            sideState[0] = 1;
        if (two && sideState[1] == -1)
            sideState[1] = 1;
    }
    SYS_Point save;
    switch (t) {
    case 1:
        // Side 0 is inside the turn. Its pieces overlap, so no join is made, and state 1 sends the
        // following pieces through the trimming.
        sideState[0] = 1;
        if (!two) {
            GetStartOffset(curSeg);
            AddSegment(0);
        } else {
            // Side 1 gets the join. AddMitre also moves offset to the start of curSeg, so it must
            // come before the save; the restore then lets both sides start from that same offset,
            // although AddSegment moves it on.
            AddMitre(1);
            save = offset;
            AddSegment(1);
            offset = save;
            AddSegment(0);
        }
        break;
    case -1:
        // Mirror of the case above: side 0 is outside and gets the join, side 1 is inside and is
        // trimmed.
        if (!two) {
            AddMitre(0);
            AddSegment(0);
        } else {
            sideState[1] = 1;
            AddMitre(0);
            save = offset;
            AddSegment(0);
            offset = save;
            AddSegment(1);
        }
        break;
    case 2:
        if (!two) {
            AddMitre(0);
            AddSegment(0);
        } else {
            // On a reversal both sides need a join. Each join starts from the offset at the end of
            // prevSeg, so here the save comes before the first AddMitre and not after it.
            save = offset;
            AddMitre(0);
            AddSegment(0);
            offset = save;
            AddMitre(1);
            AddSegment(1);
        }
        break;
    default: {
        // At a smooth corner the pieces normally meet without a join. The exception is a side
        // where the first piece has vanished or curSeg will: there even a slight bend outwards
        // leaves a gap of its own, which is filled with a join.
        const long r = Radius(curSeg);
        const bool small = r && Abs(distance) > Abs(r);
        const bool vanish0 = small && (r > 0) == (distance > 0);
        const bool vanish1 = small && (r > 0) != (distance > 0);
        if ((sideState[0] == -1 || vanish0) && cross != 0 && (cross > 0) == (distance > 0)) {
            if (sideState[0] == -1)
                sideState[0] = 1;
            AddMitre(0);
        } else if (two && (sideState[1] == -1 || vanish1) && cross != 0 && (cross < 0) == (distance > 0)) {
            if (sideState[1] == -1)
                sideState[1] = 1;
            AddMitre(1);
        } else {
            // No join is needed, so offset is set directly. In the branches above AddMitre has
            // already set it to the same place, the start of curSeg, which the code after them
            // relies on.
            GetStartOffset(curSeg);
            for (int& s : sideState)
                if (s == -1)
                    s = 1;
        }
        if (!two) {
            AddSegment(0);
        } else {
            save = offset;
            AddSegment(0);
            offset = save;
            AddSegment(1);
        }
        break;
    }
    }
    // The finished segment becomes the previous one, and the next starts at its end. Its radius is
    // zeroed so that it is straight unless AddArc is called.
    prevSeg = curSeg;
    KeepPastSeg(prevSeg);
    curSeg.start = curSeg.end;
    curSeg.circle.radius = 0;
    ++cornerCount;
}

// ---------------------------------------------------------------------------
// Ending and closing.

void SGU_Expand::Finish()
{
    // Ends the contour once the last corner has been fed. Without corners it writes nothing, which
    // ExpandPolyGeom uses for circles it has written itself.
    const int two = (mode & ExpTwoSides) != 0, oct = (mode & ExpOctagon) != 0;
    if (cornerCount == 0)
        return;
    // A single point has no direction, so each side gets a half circle between the leftmost and
    // the rightmost point at the distance. The opposite signs of the radius put the two halves on
    // opposite sides; together they surround the point.
    if (cornerCount == 1) {
        const SYS_Point p = prevSeg.start;
        const long ad = Abs(distance);
        for (int k = 0; k < (two ? 2 : 1); ++k) {
            ODB_PolyGeomIter& it = result[k];
            if (!it.GetParent() || ad == 0)
                continue;
            Append(it, Pt(long(p.x) - ad, p.y));
            Append(it, Pt(long(p.x) + ad, p.y));
            MakeCleanArc(it, 0, p, k ? distance : -distance);
        }
        return;
    }
    // An open path gets an end cap on each side. In two-sided mode the ends of both sides are then
    // trimmed to their crossings, which needs both caps in place.
    if (!(mode & ExpClosed)) {
        AddLastCorner(0);
        if (two) {
            AddLastCorner(1);
            TryToCloseStart();
            TryToCloseEnd();
        }
        return;
    }
    // The closing corner is classified like any other, with the last segment before it and the
    // first one after it. The inside is closed by a crossing or by trimming, the outside by a
    // joint.
    curSeg = firstSeg;
    double cross = 0;
    const int t = IsNeedsReduceAngle(prevSeg, curSeg, distance, &cross);
    if (t == 1) {
        if (oct) {
            // The octagon start cap's pieces lie before the first offset
            // piece: the crossing of the last pieces with the first ones
            // closes the result where it exists, else the closing segment
            // is trimmed in.
            TryToClose(0);
            sideState[0] = 1;
            // The test on equal ends skips a result that TryToClose has already closed, and the
            // count skips one it has emptied.
            if (Count(result[0]) > 1 && !Same(Last(result[0]), First(result[0])))
                sideState[0] = AddWithReduceSegment(Last(result[0]), First(result[0]), Pt(0, 0), 0, distance,
                                                    &result[0]);
        } else {
            TryToClose(0);
        }
        if (two)
            AddLastCornerTang(1);
    } else if (t == -1) {
        if (two && !oct) {
            TryToClose(1);
        } else if (two) {
            sideState[1] = 1;
            if (Count(result[1]) > 1) {
                // AddWithReduceSegment receives the signed distance of its side, so side 1 has to
                // be flipped round the call.
                FlipSide(1);
                sideState[1] = AddWithReduceSegment(Last(result[1]), First(result[1]), Pt(0, 0), 0, distance,
                                                    &result[1]);
                FlipSide(1);
            }
        }
        AddLastCornerTang(0);
    } else {
        // On a smooth continuation or a reversal neither side is inside the turn, so both get the
        // closing joint.
        if (two)
            AddLastCornerTang(1);
        AddLastCornerTang(0);
    }
    CloseAtFirst(0);
    if (two)
        CloseAtFirst(1);
}

// A closed contour's result must end where it starts: when its last point
// is one of its first points the points before that one are a start stub
// that the closing joint went round; otherwise the closing segment is
// added.
void SGU_Expand::CloseAtFirst(int side)
{
    // Makes the first and last point equal. It runs after the joints because those may have moved
    // either end.
    ODB_PolyGeomIter& it = result[side];
    const long n = Count(it);
    if (n < 2)
        return;
    const SYS_Point last = Last(it);
    if (Same(last, First(it)))
        return;
    // The limit n - 2 leaves at least three points after the deletion. For points S, T, A, B, C, A
    // the last equals the one at k = 2, so S and T go and A, B, C, A remains.
    for (long k = 1; k < 4 && k < n - 2; ++k) {
        if (!Same(At(it, k), last))
            continue;
        for (long i = 0; i < k; ++i)
            DeleteAt(it, 0);
        ToLastSeg(it);
        return;
    }
    Append(it, First(it));
}

// Box of a piece, an arc by its whole circle.
static void ExpPieceBox(const SYS_Arc& p, long* x0, long* y0, long* x1, long* y1)
{
    // The whole circle may be larger than the arc but not smaller, so a box test can keep a pair
    // that does not cross but cannot discard one that does.
    const long r = Abs(Radius(p));
    if (r) {
        *x0 = long(Centre(p).x) - r, *x1 = long(Centre(p).x) + r;
        *y0 = long(Centre(p).y) - r, *y1 = long(Centre(p).y) + r;
        return;
    }
    *x0 = std::min<long>(p.start.x, p.end.x), *x1 = std::max<long>(p.start.x, p.end.x);
    *y0 = std::min<long>(p.start.y, p.end.y), *y1 = std::max<long>(p.start.y, p.end.y);
}

// Closes the side inside the closing corner by finding where its beginning crosses its end and
// cutting off what lies outside the crossing. A result left too small to enclose anything is
// emptied.
void SGU_Expand::TryToClose(int side)
{
    ODB_PolyGeomIter& it = result[side];
    if (!it.GetParent())
        return;
    FlipSide(side);
    const long n = Count(it);
    // Box of the segments from..to (arcs by their circles).
    auto boxOf = [&](long from, long to, long* b) {
        // An upper bound below the lower one marks a box that is still empty.
        b[0] = b[1] = 0, b[2] = b[3] = -1;
        for (long k = from; k <= to; ++k) {
            long x0, y0, x1, y1;
            ExpPieceBox(SegAt(it, k), &x0, &y0, &x1, &y1);
            if (b[2] < b[0]) {
                b[0] = x0, b[1] = y0, b[2] = x1, b[3] = y1;
            } else {
                b[0] = std::min(b[0], x0), b[1] = std::min(b[1], y0);
                b[2] = std::max(b[2], x1), b[3] = std::max(b[3], y1);
            }
        }
    };
    // Whether segment k lies apart from the box b by more than a
    // crossing reaches.
    auto apart = [&](long k, const long* b) {
        long x0, y0, x1, y1;
        ExpPieceBox(SegAt(it, k), &x0, &y0, &x1, &y1);
        return x0 > b[2] + 60 || x1 < b[0] - 60 || y0 > b[3] + 60 || y1 < b[1] - 60;
    };
    // Cuts the result to segment i from the crossing x to segment j.
    auto cut = [&](long i, long j, const SYS_Arc& a, const SYS_Arc& b, const SYS_Point& x) {
        // The tail is cut before the front, so that the indexes i and j still fit. Segment j runs
        // from point j to j + 1: with n = 10 and j = 6 the points 8 and 9 go and point 7 becomes
        // the crossing. Changes made directly on the geometry are followed by SetParent, which
        // attaches the iterator anew.
        DBD_GeomHdr* g = it.GetParent();
        if (n - 1 > j + 1) {
            NoteEdit(it, j + 2);
            g->Delete(j + 2, n - 2 - j);
            it.SetParent(&g->GetNode());
        }
        // A crossing on a segment's far end drops that segment instead
        // of leaving it with no length.
        if (Same(x, b.start) && j > i + 2) {
            DropArcAt(it, j);
            DeleteAt(it, j + 1);
        } else {
            SetAt(it, j + 1, x);  // tells segment j's change too
            Seat(it, j);
            // Once its end has moved, an arc whose ends lie within 5 units in x is made straight.
            if (it.IsArc() && Abs(long(x.x) - b.start.x) < 5)
                it.DelArc();
        }
        // A crossing on the far end of segment i drops that segment as well, and the result then
        // starts at its end, which already is the crossing. Otherwise point i stays as the first
        // point and is moved to the crossing.
        const long drop = Same(x, a.end) ? i + 1 : i;
        if (drop > 0) {
            NoteFrontDrop(it, drop);
            g->Delete(0, drop);
            it.SetParent(&g->GetNode());
        }
        if (drop == i) {
            SetAt(it, 0, x);
            Seat(it, 0);
            if (it.IsArc() && Abs(long(x.x) - a.end.x) < 5)
                it.DelArc();
        }
    };
    // The first crossing of a start segment i with an end segment j
    // closes the result: first the first three start segments against the
    // last three segments; then, where the offset cuts deep into the
    // contour's beginning or end (a shrink that trims away a whole stretch
    // of it next to the start), any later start segment against the last
    // three, and the first three against any earlier end segment.
    bool closed = false;
    // A cut makes n and the indexes stale, so each loop has to stop as soon as a pair succeeds;
    // the breaks and the tests of closed see to that.
    auto tryPair = [&](long i, long j) {
        const SYS_Arc a = SegAt(it, i), b = SegAt(it, j);
        SYS_Point x;
        if (!GetCross(a, b, &x))
            return false;
        cut(i, j, a, b, x);
        closed = true;
        return true;
    };
    // The bound j > i + 1 excludes neighbouring segments, which share a point and would otherwise
    // count as crossing there.
    for (long i = 0; i < 3 && i < n - 3 && !closed; ++i)
        for (long j = n - 2; j > i + 1 && j >= n - 4; --j)
            if (tryPair(i, j))
                break;
    if (!closed && n > 7) {
        long endBox[4], startBox[4];
        // The boxes of both ends let segments that lie far away be skipped without calculating
        // crossings, which matters as these loops can run over the whole result.
        boxOf(n - 4, n - 2, endBox);
        boxOf(0, 2, startBox);
        for (long i = 3; i < n - 3 && !closed; ++i) {
            if (apart(i, endBox))
                continue;
            for (long j = n - 2; j > i + 1 && j >= n - 4; --j)
                if (tryPair(i, j))
                    break;
        }
        for (long j = n - 5; j > 3 && !closed; --j) {
            if (apart(j, startBox))
                continue;
            for (long i = 0; i < 3 && i + 1 < j; ++i)
                if (tryPair(i, j))
                    break;
        }
    }
    // An unclosed result needs at least 4 points and a closed one at least 3. Three points without
    // arcs are a line there and back, so that result is emptied as well.
    const long m = Count(it);
    if ((!closed && m < 4) || (closed && (m < 3 || (m == 3 && !it.HasArcs()))))
        Clear(it);
    ToLastSeg(it);
    FlipSide(side);
}

// AddExpandFirstCorner begins both sides at one common point, so they differ here just when
// trimming has changed a start. The first segments are then cut at their crossing. Where that is
// the end of a segment its first point is deleted, to avoid a segment without length.
void SGU_Expand::TryToCloseStart()
{
    ODB_PolyGeomIter &a = result[0], &b = result[1];
    if (Count(a) < 2 || Count(b) < 2 || Same(First(a), First(b)))
        return;
    SYS_Point x;
    const SYS_Arc sa = SegAt(a, 0), sb = SegAt(b, 0);
    if (GetCross(sa, sb, &x)) {
        if (Same(x, sa.end))
            DeleteAt(a, 0);
        else
            SetAt(a, 0, x);
        if (Same(x, sb.end))
            DeleteAt(b, 0);
        else
            SetAt(b, 0, x);
    }
    ToLastSeg(a);
    ToLastSeg(b);
}

void SGU_Expand::TryToCloseEnd()
{
    ODB_PolyGeomIter &a = result[0], &b = result[1];
    const long na = Count(a), nb = Count(b);
    if (na < 2 || nb < 2 || Same(Last(a), Last(b)))
        return;
    // The last two segments of each side are tried, from the end backwards, and the first crossing
    // found cuts both sides. Without a crossing both stay as they are.
    for (long ia = na - 2; ia >= 0 && ia >= na - 3; --ia) {
        for (long ib = nb - 2; ib >= 0 && ib >= nb - 3; --ib) {
            const SYS_Arc sa = SegAt(a, ia), sb = SegAt(b, ib);
            SYS_Point x;
            if (!GetCross(sa, sb, &x))
                continue;
            // Points go from the back, so the lower indexes remain valid.
            for (long k = na - 1; k > ia + 1; --k)
                DeleteAt(a, k);
            for (long k = nb - 1; k > ib + 1; --k)
                DeleteAt(b, k);
            // A crossing at the start of a segment drops that segment, unless it is the only one
            // left, since a side should keep two points.
            if (Same(x, sa.start) && ia > 0)
                DeleteAt(a, ia + 1);
            else
                SetAt(a, ia + 1, x);
            if (Same(x, sb.start) && ib > 0)
                DeleteAt(b, ib + 1);
            else
                SetAt(b, ib + 1, x);
            ToLastSeg(a);
            ToLastSeg(b);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Whole geometries and reading the results.

int SGU_Expand::GetStartXDir(ODB_PolyGeomIter* it)
{
    // The first point with a different x decides: 1 when it is smaller, else 0. An empty or wholly
    // vertical path gives 0, the same values as xDir uses.
    if (!it->GetFirst())
        return 0;
    const long x0 = it->GetPoint().x;
    while (it->GetNext())
        if (it->GetPoint().x != x0)
            return it->GetPoint().x < x0 ? 1 : 0;
    return 0;
}

// With dir positive this is the start direction; otherwise the path is read from its last point
// backwards.
int SGU_Expand::GetWalkXDir(ODB_PolyGeomIter* it, int dir)
{
    if (dir > 0)
        return GetStartXDir(it);
    if (!it->GetFirst())
        return 0;
    it->GetLast();
    const long x0 = it->GetPoint().x;
    while (it->GetPrev())
        if (it->GetPoint().x != x0)
            return it->GetPoint().x < x0 ? 1 : 0;
    return 0;
}

void SGU_Expand::ExpandPolyGeom(ODB_PolyGeomIter* input, long d, SGU_ExpandMode m, ODB_PolyGeomIter* out0,
                                ODB_PolyGeomIter* out1)
{
    ODB_PolyGeomIter* given[2] = {out0 && out0->GetParent() ? out0 : nullptr,
                                  out1 && out1->GetParent() ? out1 : nullptr};
    // The results are written through other iterators, so the caller's are attached to their
    // geometries again at the end to see the new points.
    auto rebind = [&] {
        for (ODB_PolyGeomIter* g : given)
            if (g)
                g->SetParent(&g->GetParent()->GetNode());
    };
    const int two = (m & ExpTwoSides) != 0;
    // A full circle as two arcs from its leftmost point.
    auto circle = [&](int side, const SYS_Point& c, long rad, long signedR) {
        ODB_PolyGeomIter& it = result[side];
        if (!it.GetParent())
            return;
        Append(it, Pt(long(c.x) - rad, c.y));
        Append(it, Pt(long(c.x) + rad, c.y));
        // Each arc is set right after its end point is added, because Count(it) - 2 names the
        // segment just completed.
        MakeCleanArc(it, Count(it) - 2, c, signedR);
        Append(it, Pt(long(c.x) - rad, c.y));
        MakeCleanArc(it, Count(it) - 2, c, signedR);
    };
    // Circles and single points have no corners to classify, so their results are written
    // directly.
    const bool isCircle = input->IsCircle();
    if (isCircle || input->GetPointCount() == 1) {
        SYS_Point c(0, 0);
        long r = 0;
        if (isCircle)
            input->GetCircle(&c, &r);
        else if (input->GetFirst())
            c = input->GetPoint();
        const long v = -r;
        Initiate(d, m, v < 0, given[0], given[1]);
        // For r 100 and d 30 side 0 gets radius 130 and side 1 gets 70. A side whose radius would
        // be zero or less stays empty.
        if (v < 0) {
            if (r + d > 0)
                circle(0, c, r + d, -(r + d));
            if (two && r > d)
                circle(1, c, r - d, -(r - d));
        } else {
            // A single point has r 0: d -50 gives a circle of radius 50 on side 0, d 50 gives one
            // on side 1 in two-sided mode.
            if (d <= -1)
                circle(0, c, -d, -d);
            if (two && d >= 1)
                circle(1, c, d, d);
        }
        cornerCount = 0;
        rebind();
        Finish();
        return;
    }
    Initiate(d, m, GetStartXDir(input), given[0], given[1]);
    if (!input->GetFirst()) {
        input->Invalidate();
        return;
    }
    // The corners, each with the arc of the segment ending at it.
    std::vector<SYS_Arc> pts;
    // All corners are read before the first is fed, so feeding does not depend on the position of
    // the input iterator.
    do {
        SYS_Arc q(input->GetPoint(), input->GetPoint(), Pt(0, 0), 0);
        if (input->IsPrevArc()) {
            long r = 0;
            input->GetPrevArc(&q.circle.center, &r);
            q.circle.radius = static_cast<int32_t>(r);
        }
        pts.push_back(q);
    } while (input->GetNext());
    // xDir is set before AddCorner, which shapes the caps with it, and the arc is announced before
    // the corner that ends it. A vertical step keeps the previous direction.
    auto feed = [&](const SYS_Point& p, const SYS_Arc* arcTo, const SYS_Point& from) {
        if (p.x < from.x)
            xDir = 1;
        else if (p.x > from.x)
            xDir = 0;
        if (arcTo && Radius(*arcTo))
            AddArc(Centre(*arcTo), Radius(*arcTo));
        AddCorner(p);
    };
    AddCorner(pts[0].start);
    for (size_t k = 1; k < pts.size(); ++k)
        feed(pts[k].start, &pts[k], pts[k - 1].start);
    Finish();
    // This looks at the finished results, so it has to follow Finish; an open path encloses
    // nothing that could collapse.
    if (m & ExpClosed)
        DropCollapsedShrink(input->GetParent(), d, two);
    rebind();
}

// A closed contour shrunk by more than it holds leaves, after the local
// trimming, a residue that runs the other way round (or encloses
// nothing), most of it nearer the contour than the distance. A side that
// shrinks the contour is emptied when the distance reaches half the
// contour's width or height (no disc of that radius fits in), or when its
// result runs the other way round and most of up to 64 of its points,
// spread over it, lie nearer the contour than the distance (4 units
// tolerance) while none of them lies inside it at the distance.
void SGU_Expand::DropCollapsedShrink(DBD_GeomHdr* input, long d, int two)
{
    // The sign of the area tells which way round the contour runs. Without an area there is no
    // inside, and the results are left alone.
    const double inArea = input ? SGU::PolyArea(input) : 0;
    const long n = input ? input->GetPointCount() : 0;
    if (inArea == 0 || n < 2)
        return;
    long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (long i = 0; i < n; ++i) {
        const SYS_Point p = input->GetPoint(i)->Get();
        if (!i || p.x < x0)
            x0 = p.x;
        if (!i || p.x > x1)
            x1 = p.x;
        if (!i || p.y < y0)
            y0 = p.y;
        if (!i || p.y > y1)
            y1 = p.y;
        if (const DBD_GeomArc* a = input->GetArc(i)) {
            // Arcs may bulge beyond their ends: the circle's box bounds them.
            const long R = Abs(a->radius);
            x0 = std::min(x0, long(a->x) - R), x1 = std::max(x1, long(a->x) + R);
            y0 = std::min(y0, long(a->y) - R), y1 = std::max(y1, long(a->y) + R);
        }
    }
    // Distance from p to the input contour.
    auto distance = [&](const SYS_Point& p) {
        double best = 1e300;
        for (long i = 0; i + 1 < n; ++i) {
            const SYS_Point a = input->GetPoint(i)->Get(), b = input->GetPoint(i + 1)->Get();
            double sq = 0;
            SYS_Point q(0, 0);
            if (const DBD_GeomArc* arc = input->GetArc(i))
                SGU::SQGetDistP_A(p, a, b, SYS_Point(arc->x, arc->y), arc->radius, &sq, &q);
            else
                SGU::SQGetDistP_L(p, a, b, &sq, &q);
            best = std::min(best, sq);
        }
        return std::sqrt(best);
    };
    for (int side = 0; side < (two ? 2 : 1); ++side) {
        // Side 1 lies at -d. A side shrinks the contour when the signs of its distance and of the
        // contour's area agree; other sides are skipped.
        const long ds = side ? -d : d;
        DBD_GeomHdr* g = result[side].GetParent();
        const long m = Count(result[side]);
        if (!g || !ds || (inArea > 0) != (ds > 0) || !m)
            continue;
        // A contour 100 wide is gone at distance 50, since 2 * 50 reaches the full width.
        const double reach = 2.0 * Abs(ds);
        bool collapsed = reach >= double(x1) - x0 || reach >= double(y1) - y0;
        const double outArea = SGU::PolyArea(g);
        if (!collapsed && (outArea == 0 || (outArea > 0) != (inArea > 0))) {
            // A sampled point inside the contour at the full distance from
            // it shows that a disc of that radius fits: the true result is
            // not empty, however wrong the residue, and is never dropped.
            long near = 0, seen = 0;
            bool fits = false;
            const long eps = SGU::GetEps();  // PtInPoly sets it
            // The division rounds down: 200 points give step 3 and 67 samples, while 127 points
            // give step 1.
            const long step = m > 64 ? m / 64 : 1;
            for (long i = 0; i < m && !fits; i += step, ++seen) {
                const SYS_Point p = g->GetPoint(i)->Get();
                const double dist = distance(p);
                // A point counts as near below |ds| - 4, while fitting is accepted from |ds| - 2,
                // so rounding errors do not decide either test. One fitting point ends the
                // sampling.
                near += dist < double(Abs(ds)) - 4;
                fits = dist >= double(Abs(ds)) - 2 && SGU::PtInPoly(&p, input, 0) == 1;
            }
            SGU::SetEps(eps);
            collapsed = !fits && 2 * near > seen;
        }
        if (collapsed)
            Clear(result[side]);
    }
}

void SGU_Expand::GetGeomIter(ODB_GeomIter* it, int side)
{
    DBD_GeomHdr* g = side == 0 || side == 1 ? result[side].GetParent() : nullptr;
    it->SetParent(g ? &g->GetNode() : nullptr);
}

void SGU_Expand::GetPolyGeomIter(ODB_PolyGeomIter* it, int side)
{
    DBD_GeomHdr* g = side == 0 || side == 1 ? result[side].GetParent() : nullptr;
    if (g)
        it->SetParent(&g->GetNode());
    else
        *it = ODB_PolyGeomIter();
}

// Joins both sides into one contour that runs along one side and back along the other. The joined
// points replace the result of side 1 - side and the other side is reversed in the process, so it
// is meant to be called once, after any separate reading of the sides.
void SGU_Expand::GetJoinPolyGeomIter(ODB_PolyGeomIter* it, int side)
{
    ODB_PolyGeomIter &s = result[side & 1], &o = result[1 - (side & 1)];
    // With one side missing there is nothing to join, and the iterator is set to the result of
    // side 1 - side, detached if that is the missing one.
    if (!s.GetParent() || !o.GetParent()) {
        GetPolyGeomIter(it, 1 - (side & 1));
        return;
    }
    const long ns = Count(s);
    if (ns > 0 && Count(o) > 0) {
        NoteEdit(s, 0);
        NoteEdit(o, 0);
        static_cast<DB_Poly*>(s.GetParent())->Invert(0, ns - 1);
        s.SetParent(&s.GetParent()->GetNode());
        s.GetFirst();
        o.GetFirst();
        o.GetLast();
        // The reversed side goes in before the last point of o, which is deleted afterwards, so
        // the seam does not keep that point twice.
        o.InsBefore(&s, -1, 0);
        o.SetParent(&o.GetParent()->GetNode());
        DeleteAt(o, Count(o) - 1);
        ToLastSeg(o);
    }
    it->SetParent(&o.GetParent()->GetNode());
}
