// Area algebra and polygon utilities as the geometry database and the
// scan-line engine use them: point-to-segment and point-to-arc distances,
// the on-arc projection test, linear transforms of a polygon, arc
// approximation by straight pieces, the point-in-polygon test, the order
// table of the scan slices, and the area and expansion objects.
#pragma once

#include <cstdint>

#include "sas_area.h"
#include "sas_handle.h"
#include "sdb_polyiter.h"
#include "sysgeom.h"
#include "systrans.h"

class DBD_GeomHdr;
class DB_Poly;
struct DBD_GeomArc;
class SAS_Low_Cross;
class ODB_GeomIter;
class SAS_YItem;
class SYS_GeomNode;

// Bits of a geometry's data flag word that the area algebra sets on its
// operands.
enum : uint32_t {
    SGU_OPERAND_A = 0x200000,
    SGU_OPERAND_B = 0x400000,
    SGU_OPERAND_C = 0x4000000,
    SGU_OPERAND_D = 0x8000000,
    SGU_CENTRE_MARK = 0x800000,
    SGU_LATER_OPERANDS = 0x1c800000,  // masks that pass over the second and
    SGU_LATER_OPERANDS_B = 0x600000,  // later operand lists
    SGU_LATER_OPERANDS_C = 0x3000000,
};

// The plain polygon utilities.
class SGU {
public:
    SGU() = default;
    SGU(const SGU&) = default;
    SGU& operator=(const SGU&) = default;

    // Orientation, area and point containment. VerticesOrder: 2
    // counter-clockwise, -2 clockwise, 0 undetermined (2 for any geometry
    // that is not a polygon); PolyArea: signed, in square mils.
    static int VerticesOrder(const DBD_GeomHdr* g);
    static double PolyArea(const DBD_GeomHdr* g);
    // The point-test tolerance of PntInElm; PtInPoly sets it.
    static void SetEps(long eps);
    static long GetEps();
    // 2 on the boundary within |tol| (at least 4), 1 inside, 0 outside.
    static int PtInPoly(const SYS_Point* p, const DBD_GeomHdr* g, long tol);
    // Whether the ray from p toward -y crosses the element from a to b
    // (a.x <= b.x for a straight one): 1 yes, 0 no, 2 p lies on it. Arc
    // ends may be clamped into the circle's x range.
    static int PntInElm(const SYS_Point* p, SYS_Point* a, SYS_Point* b, SYS_Point* centre, long radius);
    // 1 outside, 2 on an outline, 4 inside, 8 on a void's outline, 16
    // inside a void.
    static unsigned long PtInArea(const SYS_Point* p, const DBD_GeomHdr* g, long tol);
    static void PolyCopy(const DB_Poly& source, DB_Poly* target);
    static void PolyDel(DB_Poly* poly);
    static void LinConvPoly(ODB_PolyGeomIter* it, const SYS_Transform& t);

    // Squared distances. Get forms always write; Check forms take the best
    // squared distance so far and write only a strictly smaller one (1).
    static void SQGetDistP_P(const SYS_Point& p, const SYS_Point& q, double* sq);
    static int SQCheckDistP_P(const SYS_Point& p, const SYS_Point& q, double* best);
    static void SQGetDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* sq,
                             SYS_Point* nearest);
    static int SQCheckDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* best,
                              SYS_Point* nearest);
    static void SQGetDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r,
                             double* sq, SYS_Point* nearest);
    static int SQCheckDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r,
                              double* best, SYS_Point* nearest);
    static void SQGetDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                             double* sq, SYS_Point* pa, SYS_Point* pb);
    static int SQCheckDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                              double* best, SYS_Point* pa, SYS_Point* pb);
    static void SQGetDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                             const SYS_Point& c, long r, double* sq, SYS_Point* pl, SYS_Point* pa);
    static int SQCheckDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                              const SYS_Point& c, long r, double* best, SYS_Point* pl, SYS_Point* pa);
    static void SQGetDistA_A(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& c1, long r1,
                             const SYS_Point& b1, const SYS_Point& b2, const SYS_Point& c2, long r2, double* sq,
                             SYS_Point* p1, SYS_Point* p2);
    static int SQCheckDistA_A(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& c1, long r1,
                              const SYS_Point& b1, const SYS_Point& b2, const SYS_Point& c2, long r2, double* best,
                              SYS_Point* p1, SYS_Point* p2);
    static void GetBoxForArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r, SYS_Box* box);
    // (a - b) x (c - d) and (a - b) . (c - d).
    static double VectorProduct(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d);
    static double ScalarProduct(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d);
    // 1 when p lies in the arc's sector (not for p at the centre).
    static int IsPointProectToArc(const SYS_Point& p, const SYS_Point& start, const SYS_Point& end,
                                  const SYS_Point& centre, long radius);
    // Distances (not squared) from a point to a circle or polygon node.
    static void GetDistFromNodeToPoint(const SYS_GeomNode& node, const SYS_Point& p, double* dist,
                                       SYS_Point* nearest);
    static int CheckDistFromNodeToPoint(const SYS_GeomNode& node, const SYS_Point& p, double* dist,
                                        SYS_Point* nearest);
    static int IsPointInNode(const SYS_GeomNode& node, const SYS_Point& p, long tol);

    // Arc approximation: mode < 0 vertices on the arc, > 0 pieces tangent
    // to it, 0 balanced. Both forms return the step count n; the iterator
    // form inserts the vertices before the current point, the vector form
    // appends them.
    static int ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius,
                              int mode, ODB_PolyGeomIter* it, double deviation);
    static int ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius,
                              int mode, LCC_Vector<SYS_Point>* out, double deviation);
    // Octagons round a circle (Ex8, circumscribed) or in it (In8): 8 points
    // for a circle, 6 for a half, 5 for the x-monotone ApproxSAS halves.
    static void ApproximateCircleEx8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproximateCircleEx8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproximateUpHalfCircleEx8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproximateUpHalfCircleEx8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproximateDnHalfCircleEx8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproximateDnHalfCircleEx8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproxSASUpHalfCircleEx8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproxSASUpHalfCircleEx8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproxSASDnHalfCircleEx8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproxSASDnHalfCircleEx8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproximateCircleIn8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproximateCircleIn8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproximateUpHalfCircleIn8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproximateUpHalfCircleIn8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproximateDnHalfCircleIn8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproximateDnHalfCircleIn8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproxSASUpHalfCircleIn8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproxSASUpHalfCircleIn8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);
    static void ApproxSASDnHalfCircleIn8(const SYS_Point& c, long r, SYS_Point* pts);
    static void ApproxSASDnHalfCircleIn8(const SYS_Point& c, long r, ODB_PolyGeomIter* it);

    // Inserts k points without arc records before the iterator's current
    // point (at the start without one), keeping first and last valid; the
    // current point stays on its point, or moves to the last inserted one.
    static void InsertApproxPoints(ODB_PolyGeomIter* it, const SYS_Point* pts, long k, int currentOnLast);
    // Editing of polygon records (every change recorded for undo).
    // Mono parts: 1 or -1 (reversed to run toward +x) a part was written
    // at the front of target, 0 none left; the iterator stays on the turn.
    static int GetMonoPart(ODB_PolyGeomIter* it, DB_Poly* target);
    // 1 x never decreases, -1 never increases, 0 otherwise.
    static int IsMono(const ODB_PolyGeomIter& it);
    // Trims a mono part (toward -x when it is a void) to x1 <= x <= x2.
    static void PolyCut(long x1, long x2, DB_Poly* g);
    // Points first <= i < end (end -1: all) with their arcs, inserted
    // before index position (-1: appended).
    static void CopyPolyToPoly(long first, long end, long position, const DB_Poly& src, DB_Poly* dst);
    // Attaches src at the target's end: forward from its first point
    // (atEnd non-zero) or backward from its last one.
    static void JoinPoly(const DB_Poly& src, int atEnd, DB_Poly* dst);
    static void PolyGetLeftRight(const DB_Poly& g, SYS_Point* first, SYS_Point* last);
    static void PolyGetMinMax(const DB_Poly& g, long* ymin, long* ymax);
    // The y range on the vertical x of the first run of pieces meeting it.
    static void PolyXMinMax(const DB_Poly& g, long x, long* ymin, long* ymax);
    static void PolyAnimate(const DB_Poly& g);
    static void PolyReduceAligned(ODB_PolyGeomIter* it);
    static void RemoveSmallPieces(ODB_PolyGeomIter* it, long d);
    // 1 with the point that replaces the current one and the one before.
    static int GetReplacePoint(ODB_PolyGeomIter* it, SYS_Point* p, long d);
    // The crossing calculator shared by the offset code (tolerances 2 and
    // 1e-5, never changed).
    static SAS_Low_Cross& SharedCross();

};

// Mode bits of the offset engine.
enum SGU_ExpandMode : int {
    ExpSharpMitre = 1,   // outer joins and caps of straight pieces are sharp mitres (implies ExpOctagon)
    ExpTwoSides = 2,     // also build side 1, offset by the negated distance
    ExpOctagon = 4,      // joins and caps are straight pieces on the octagon round the corner
    ExpClosed = 8,       // the contour is closed: no caps, the last segment joins the first
    ExpNoWalkBack = 16,  // overlap removal never looks behind the result's last piece
};

struct SGU_ExpWalkIndex;

// The offset engine: grows or shrinks one contour (polygon, polyline,
// circle or single point) by a signed distance, positive to the left of
// travel, into one result polygon per side. Corners come one by one
// (Initiate, AddArc before the corner ending an arc, AddCorner, Finish), or
// a whole geometry goes through ExpandPolyGeom.
class SGU_Expand {
public:
    SGU_Expand() = default;
    // A copy shares the source's result polygons but owns none of them.
    SGU_Expand(const SGU_Expand& o);
    SGU_Expand& operator=(const SGU_Expand& o);
    // Deletes the result polygons the engine made itself.
    ~SGU_Expand();

    void Initiate(long dist, SGU_ExpandMode mode, int xDirFlag, ODB_PolyGeomIter* out0, ODB_PolyGeomIter* out1);
    void AddCorner(const SYS_Point& p);
    void AddArc(const SYS_Point& centre, long radius);
    void Finish();
    void GetGeomIter(ODB_GeomIter* it, int side);
    void GetPolyGeomIter(ODB_PolyGeomIter* it, int side);
    void GetJoinPolyGeomIter(ODB_PolyGeomIter* it, int side);
    void ExpandPolyGeom(ODB_PolyGeomIter* source, long dist, SGU_ExpandMode mode, ODB_PolyGeomIter* out0,
                        ODB_PolyGeomIter* out1);
    static int GetStartXDir(ODB_PolyGeomIter* it);
    static int GetWalkXDir(ODB_PolyGeomIter* it, int dir);
    // 1 when piece 1 lies above piece 2 over their common x range, -1 below,
    // 0 undecided.
    static int GetOrder(const SYS_Arc& p1, const SYS_Arc& p2);
    // 1 with x when the pieces cross or touch (within 2 units), else 0.
    int GetCross(const SYS_Arc& a, const SYS_Arc& b, SYS_Point* x);
    // Turn at the joint of a's current segment end and b's current segment
    // start: 1, -1 (against sign, or doubling back) or 0 (straight on).
    static int GetJointTurn(ODB_PolyGeomIter* a, ODB_PolyGeomIter* b, int sign);
    // Debugging driver: offsets the first polygon of exp.txt in the debug
    // folder (GeobaseDebugPath) by its width on both sides, closed, and
    // writes side 1's result to out1.txt and side 0's to out2.txt there.
    // Nothing happens without the folder or the file.
    void ExpandFile();

protected:
    // Offset geometry and corner classification.
    static void GetOffset(const SYS_Point& dir, long d, long lengthHint, SYS_Point* out);
    void GetStartOffset(const SYS_Arc& piece);
    static int GetExpandSegment(const SYS_Arc& piece, long d, SYS_Point* offset, SYS_Arc* out);
    static int IsNeedsReduceAngle(const SYS_Arc& a, const SYS_Arc& b, long d, double* cross);
    void TryToClose(int side);
    void TryToCloseStart();
    void TryToCloseEnd();
    // Joins and caps.
    void AddMitre(int side);
    static void GetMitreCorner(const SYS_Arc& a, const SYS_Arc& b, long d, SYS_Point* offset, SYS_Arc* arc);
    int GetApproxMitreCorner(const SYS_Arc& a, const SYS_Arc& b, SYS_Point* buf);
    int ApproxMitre(const SYS_Point& f1, const SYS_Point& f2, const SYS_Point& p1, const SYS_Point& p2,
                    const SYS_Point& c, long d, SYS_Point* buf, int sharp);
    static int GetNumberOfPart(const SYS_Point& v, const SYS_Point& p, const SYS_Point& c);
    void AddExpandFirstCorner(int closed);
    int AddExpandSegment();
    void AddLastCorner(int side);
    void AddLastCornerTang(int side);
    void GetExpandLastCorner(const SYS_Arc& last, SYS_Arc* arc);
    int GetAppoxLastCorner(const SYS_Arc& last, SYS_Point* buf);
    int GetAppoxLastCornerTang(const SYS_Arc& last, SYS_Point* buf);
    void GetExpandLastCornerTang(const SYS_Arc& last, SYS_Arc* arc);
    // Pieces and overlap removal.
    void AddSegment(int side);
    int AddWithReduceSegment(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r, long d,
                             ODB_PolyGeomIter* result);
    int CompareExpandSegments(ODB_PolyGeomIter* result, const SYS_Point& s, const SYS_Point& e, const SYS_Point& c,
                              long r, long d, SYS_Point* x);
    // Writing into a result.
    void AddJoinArc(int side, const SYS_Arc& arc);
    void AddJoinPoints(int side, const SYS_Point* buf, int n);
    void CloseAtFirst(int side);
    // Empties each result side that shrinks the closed input contour to
    // nothing (a residue running the other way round).
    void DropCollapsedShrink(DBD_GeomHdr* input, long d, int two);
    // Side-1 work runs on the negated distance and offset: called on entry
    // and again on return.
    void FlipSide(int side);

    SGU_ExpandMode mode = static_cast<SGU_ExpandMode>(0);  // mode bits as given (sharp adds octagon)
    long distance = 0;                // signed offset distance of side 0
    int sideState[2] = {0, 0};        // per side: 0 appending, 1 trimming, -1 last piece vanished
    SYS_Point offset{0, 0};           // running offset vector of side 0 at the current position
    int xDir = 0;                     // 1 when the current input segment runs toward smaller x
    int commonXDir = -2;              // -2 no segment yet, 0/1 all segments one x way, -1 mixed
    SYS_Arc prevSeg;                  // previous input segment
    SYS_Arc curSeg;                   // current input segment (its radius set by AddArc)
    SYS_Arc firstSeg;                 // first input segment, kept for closing
    long cornerCount = 0;             // corners taken so far
    int ownsResult[2] = {0, 0};       // per side: the result polygon is the engine's temporary
    ODB_PolyGeomIter result[2];       // per side: result polygon, current point on its last segment's start
    // Pieces and joins being trimmed: a piece lying wholly within |d| of
    // one of the input segments taken so far is no part of the offset.
    int bandTest = 0;
    static constexpr int kPastSegs = 48;
    SYS_Arc pastSegs[kPastSegs];      // the last input segments taken (a ring)
    long pastCount = 0;               // input segments taken since Initiate
    void KeepPastSeg(const SYS_Arc& seg) { pastSegs[pastCount++ % kPastSegs] = seg; }
    // Whether the piece lies wholly within |distance| of an input segment
    // kept in pastSegs, or of curSeg too when withCur is set.
    bool InInputBand(const SYS_Arc& piece, int withCur) const;
    // Boxes and directions of the result segments, so that a long walk
    // back skips the segments that cannot stop it (scratch memory, made on
    // the first Initiate, never shared by copies).
    SGU_ExpWalkIndex* walkIndex = nullptr;
};

// Tangents and line and circle intersections of the polygon utilities
// (tolerance 4 units); results are truncated toward zero.
namespace SGU_Bridge {
// 0 outside, 1 at a, 3 at b, 2 between.
int PntSegPosition(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b);
// 0 outside, 1 at a, 3 at b, 2 on the arc's side of the chord.
int PntArcPosition(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r);
// 0 none, 1 the crossing in out, 3 the lines coincide.
int IntLineLine(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2, SYS_Point* out);
// 0, 1 or 2 crossings (two ordered by x, then y).
int IntLineCircle(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& centre, long r, SYS_Point* out1,
                  SYS_Point* out2);
// 0, 1 or 2 crossings, 3 the same circle.
int IntCircleCircle(const SYS_Point& c1, long r1, const SYS_Point& c2, long r2, SYS_Point* out1, SYS_Point* out2);
// Solutions of the working line against the working circle that the two
// routines above set, relative to the circle's centre; ordered non-zero
// sorts two solutions by x, then y.
int SolveLineCircle(double* x1, double* y1, double* x2, double* y2, int ordered);
// 1 with the touching point on the arc (starting at the iterator's point)
// of a tangent from p.
int PointArcTangent(const ODB_PolyGeomIter& arc, const SYS_Point& p, SYS_Point* out);
// 1 with the touching points of a common tangent of the two arcs; 0 when
// none touches both, with the first arc's end and the second's start.
int ArcArcTangent(const ODB_PolyGeomIter& arc1, const ODB_PolyGeomIter& arc2, SYS_Point* t1, SYS_Point* t2);
// Binds the iterator again to its polygon's (possibly moved) points, on
// the point of the given index (none when out of range).
void ReseatIter(ODB_PolyGeomIter* it, long index);
// For a joint that turns against d (GetJointTurn -1) between the pieces
// starting at a and at b (consecutive on one polygon): a straight piece
// and an arc meet on the tangent from the straight piece's far end, two
// arcs on their common tangent; an arc no tangent reaches goes. 1 when the
// polygon changed; both iterators are reseated on their indices.
int BridgeJoint(long d, ODB_PolyGeomIter* a, ODB_PolyGeomIter* b);
// A straight piece shorter than |d| between two arcs, with a joint turning
// against d, becomes the arcs' common tangent: 1 when it changed.
int BridgeArcGap(long d, ODB_PolyGeomIter* a, ODB_PolyGeomIter* seg, ODB_PolyGeomIter* b);
// Copies the source into target (arcs turning against d straightened),
// bridging each joint that turns against d as it comes and stepping back
// one joint after each change; a closed contour's start joint last.
void TangentBridge(ODB_PolyGeomIter* source, long d, DB_Poly* target);
}  // namespace SGU_Bridge

// The number of faults of a polygon: points outside the coordinate range,
// equal neighbours, arc ends more than 4 units off their circle, zero
// radii, arcs whose ends lie within 4 units of each other; 0 for anything
// but a polygon.
int CountPolyProblems(const DBD_GeomHdr* g);
// Makes a faulty polygon's arcs consistent with their ends (equal
// neighbours removed, each centre moved onto its chord's bisector, arcs
// that cannot be fixed made straight); the number of changes, 0 when the
// polygon has no fault.
int RepairArcs(DBD_GeomHdr* g);

// Offsets the input node with one engine kept for all calls; a result
// node that is null or holds no record is left to the engine's temporary.
void ExpandNodeGeom(const SYS_GeomNode* input, long distance, SGU_ExpandMode mode, SYS_GeomNode* result,
                    SYS_GeomNode* second);
