// PEGeom: base behaviour of every geometry (relations, containment, crossings
// and booleans through edge lists) and the saved text form: writing blocks and
// the token reader that turns a saved text back into geometries.
#include "pe_geom.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <strings.h>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_polygraf.h"
#include "pe_seg.h"
#include "pe_util.h"

using namespace pe;

zem_CLOCKDIR PEGeom::GetDir() const { return zem_CKW; }

// The base adds nothing to the list and reports 0 results.
int PEGeom::Offset(double, CornerStyle_T, PEList&) const { return 0; }

// This default and the ones below answer false and leave their output point untouched, so a caller
// must test the result before using the point. GetMidPoint passes such a false straight on.
bool PEGeom::GetEndPoints(GmPoint[2]) const { return false; }
bool PEGeom::GetEndPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const { return false; }
bool PEGeom::GetVertexPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const { return false; }
bool PEGeom::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const { return false; }
bool PEGeom::GetTangentPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const { return false; }
bool PEGeom::GetCenterPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const { return false; }
bool PEGeom::GetPerpendicularPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const { return false; }

// Works for any geometry with a DistToPoint: the nearest point is a by-product of the distance,
// whose value is dropped. The first and last arguments play no part, which is why GetNearestPt can
// pass the pick twice and a null.
bool PEGeom::GetNearestPoint(const GmPoint&, const GmPoint& pick, GmPoint& out, GmPoint*) const {
  DistToPoint(pick, true, &out);
  return true;
}

bool PEGeom::GetNearestPt(const GmPoint& pick, GmPoint& out) const {
  return GetNearestPoint(pick, pick, out, nullptr);
}

// Borrows GetSegMidPoint with the origin standing in for both the previous point and the pick. A
// geometry that keeps the base GetSegMidPoint therefore answers false here and leaves out unset.
bool PEGeom::GetMidPoint(GmPoint& out) const {
  GmPoint origin(0, 0);
  return GetSegMidPoint(origin, origin, out, nullptr);
}

double PEGeom::GetLength() const { return 0.0; }
double PEGeom::GetArea() const { return 0.0; }

double PEGeom::Distance(const PEGeom* other, GmPoint& onThis, GmPoint& onOther) const {
  GeomDist gd;
  return gd.Distance(this, other, onThis, onOther);
}

// The distance goes through Trn before the comparison, so geometries count as touching when their
// gap comes out of Trn as 0, not only when it is exactly 0.0.
bool PEGeom::Touch(const PEGeom* other) const {
  GmPoint a, b;
  return Trn(Distance(other, a, b)) == 0;
}

// A geometry that does not override this holds no point, which also makes ContainsPointOfSegList
// false for it.
bool PEGeom::Contains(const GmPoint&, double) const { return false; }

// True as soon as one segment end lies inside or within 5.0 of the outline; an empty list gives
// false. The list must hold PESeg objects only, as the cast is unchecked. In a chained outline
// each start equals the previous end and is not tested again: four chained segments cost at most
// five Contains calls instead of eight.
bool PEGeom::ContainsPointOfSegList(const PEList& segs) const {
  // Stands for "no previous segment", so that the start of the first segment is tested too.
  GmPoint prevEnd(-kMaxCoord, -kMaxCoord);
  for (const PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    const auto* s = static_cast<const PESeg*>(g);
    GmPoint st = s->GetEndLoc(PESeg::Start);
    GmPoint en = s->GetEndLoc(PESeg::End);
    if (Contains(en, 5.0)) return true;
    if (st != prevEnd && Contains(st, 5.0)) return true;
    prevEnd = en;
  }
  return false;
}

namespace {

// A proper crossing of b with a: b's ends lie strictly on opposite sides of a
// and the two have a crossing point.
bool EndsStraddle(const PESeg* a, const PESeg* b) {
  // PointOnSeg gives a signed side, or 0 for a point within 5.0 of the segment. Sides 1 and -1
  // multiply to -1 and count; an end lying on a makes the product 0, so mere touching does not.
  // The test is one-sided: it says nothing about where a's ends lie relative to b.
  return a->PointOnSeg(b->GetEndLoc(PESeg::Start), 5.0) * a->PointOnSeg(b->GetEndLoc(PESeg::End), 5.0) < 0;
}

bool HaveCrossing(const PESeg* a, const PESeg* b) {
  SegXs xs;
  return a->SegCrossings(b, xs) > 0;
}

// Every end of every segment lies inside the holder or within the on-edge
// tolerance of its outline. Without it, one end just inside (an outline that
// dips into the holder by less than the tolerance has no proper crossing)
// would make the holder contain a geometry lying almost wholly outside it.
bool HoldsEveryEnd(const PEGeom* holder, const PEList& segs) {
  // An empty list passes, since no end fails. Contains and Relation therefore also ask
  // ContainsPointOfSegList, which is false for an empty list, before they report containment.
  for (const PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    const auto* s = static_cast<const PESeg*>(g);
    if (!holder->Contains(s->GetEndLoc(PESeg::Start), 5.0) || !holder->Contains(s->GetEndLoc(PESeg::End), 5.0))
      return false;
  }
  return true;
}

// Some end of the segments lies inside the holder farther than the on-edge
// tolerance from all of the holder's edges.
bool HasDeepEnd(const PEGeom* holder, const PEList& holderEdges, const PEList& segs) {
  // Contains alone also accepts points on the outline, so each edge is checked as well, and a
  // point within 5.0 of one of them is not deep.
  auto deep = [&](const GmPoint& p) {
    if (!holder->Contains(p, 5.0)) return false;
    for (const PEGeom* e = holderEdges.GetFirst(); e; e = e->GetNext())
      if (static_cast<const PESeg*>(e)->PointOnSeg(p, 5.0) == 0) return false;
    return true;
  };
  for (const PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    const auto* s = static_cast<const PESeg*>(g);
    if (deep(s->GetEndLoc(PESeg::Start)) || deep(s->GetEndLoc(PESeg::End))) return true;
  }
  return false;
}

}  // namespace

// Runs from cheap to costly: bounding boxes first, then segment ends, then each pair of edges. A
// null or an open holder gives false.
bool PEGeom::Contains(const PEGeom* other) const {
  if (!other || !IsClosed()) return false;
  if (!ApproxBounds().Contains(other->ApproxBounds())) return false;
  PEList mine, theirs;
  MakeEdges(mine);
  other->MakeEdges(theirs);
  if (!ContainsPointOfSegList(theirs) || !HoldsEveryEnd(this, theirs)) return false;
  // Held ends are not enough when the holder is concave. In a U-shaped holder a straight edge from
  // one arm to the other has both ends inside but passes through the gap; it straddles and crosses
  // the inner walls, so the answer is false.
  for (const PEGeom* gb = theirs.GetFirst(); gb; gb = gb->GetNext())
    for (const PEGeom* ga = mine.GetFirst(); ga; ga = ga->GetNext()) {
      auto* a = static_cast<const PESeg*>(ga);
      auto* b = static_cast<const PESeg*>(gb);
      if (EndsStraddle(a, b) && HaveCrossing(a, b)) return false;
    }
  return true;
}

// Looser than Relation: a single end of either geometry held by the other is enough, and that also
// catches one lying wholly inside the other, where no edges cross.
bool PEGeom::Overlaps(const PEGeom* other) const {
  if (!other || !ApproxBounds().Overlaps(other->ApproxBounds())) return false;
  PEList mine, theirs;
  MakeEdges(mine);
  other->MakeEdges(theirs);
  if (mine.IsEmpty() || theirs.IsEmpty()) return false;
  if (ContainsPointOfSegList(theirs) || other->ContainsPointOfSegList(mine)) return true;
  // Reached when neither holds an end of the other, as with two bars forming a plus sign. Here a
  // crossing counts without the EndsStraddle condition that Contains and Relation add.
  for (const PEGeom* ga = mine.GetFirst(); ga; ga = ga->GetNext())
    for (const PEGeom* gb = theirs.GetFirst(); gb; gb = gb->GetNext())
      if (HaveCrossing(static_cast<const PESeg*>(ga), static_cast<const PESeg*>(gb))) return true;
  return false;
}

namespace {

// The holder's voids may cut the inner geometry out of the holder again.
PEGeom::RELATION_T VoidCheck(const PEGeom* holder, const PEGeom* inner, PEGeom::RELATION_T r) {
  // Only a PE_POLY can have voids, so for other types the relation stands as found. r is
  // REL_CONTAINS or REL_CONTAINED, depending on which side of Relation the holder was.
  if (holder->GetGeomType() != PE_POLY) return r;
  const PEList* voids = static_cast<const PEPoly*>(holder)->GetVoids();
  if (!voids || voids->IsEmpty()) return r;
  PEGeom::RELATION_T result = r;
  // Stops at the first void that changes the result. A void that holds the inner geometry whole
  // makes the two apart, and one whose outline it crosses makes them crossing; a void lying apart
  // from it or wholly inside it leaves r as it was.
  for (const PEGeom* v = voids->GetFirst(); v && result == r; v = v->GetNext()) {
    PEList edges;
    v->MakeEdges(edges);
    // The void's edges are rebuilt as a polygon of their own, so that Relation treats the hole as
    // a filled area.
    PELine line(edges);
    PEPoly vp(line);
    PEGeom::RELATION_T rel = vp.Relation(inner);
    if (rel == PEGeom::REL_CONTAINS)
      result = PEGeom::REL_APART;
    else if (rel == PEGeom::REL_CROSSING)
      result = PEGeom::REL_CROSSING;
  }
  return result;
}

}  // namespace

// Settles the answer in a fixed order: separate boxes, mutual containment, proper crossings, full
// containment, ends both deep inside and outside, and last a test edge by edge. Later steps rely
// on the earlier ones having found nothing, so they cannot be reordered freely.
PEGeom::RELATION_T PEGeom::Relation(const PEGeom* other) const {
  if (!other) return REL_APART;
  GmBbox b1 = ApproxBounds(), b2 = other->ApproxBounds();
  if (!OverlapsNotTouching(b1, b2)) return REL_APART;
  PEList m1, m2;
  MakeMonotoneEdges(m1);
  other->MakeMonotoneEdges(m2);
  // Only a first hint: the box fits and at least one end is held. The result REL_CONTAINS also
  // needs holds1 further down.
  bool c1 = IsClosed() && b1.Contains(b2) && ContainsPointOfSegList(m2);
  bool c2 = other->IsClosed() && b2.Contains(b1) && other->ContainsPointOfSegList(m1);
  // Both can be true only when the boxes are equal. Two identical outlines end here, as each holds
  // the other's corners within the tolerance, and are reported as REL_CROSSING, not as
  // containment.
  if (c1 && c2) return REL_CROSSING;
  for (const PEGeom* ga = m1.GetFirst(); ga; ga = ga->GetNext()) {
    auto* a = static_cast<const PESeg*>(ga);
    // An edge of this geometry outside the other's box cannot cross it, so the whole inner loop is
    // saved.
    if (!OverlapsNotTouching(a->Bounds(), b2)) continue;
    for (const PEGeom* gb = m2.GetFirst(); gb; gb = gb->GetNext()) {
      auto* b = static_cast<const PESeg*>(gb);
      // Asked both ways, so an edge that merely ends on the other one, or shares a corner with it,
      // is not a crossing.
      if (EndsStraddle(a, b) && EndsStraddle(b, a) && HaveCrossing(a, b)) return REL_CROSSING;
    }
  }
  // Containment needs every end of the inner geometry held. An outline with
  // ends deep inside the other and ends clearly outside it crosses the
  // other's outline, though only within the tolerance of a vertex (where no
  // crossing is proper).
  const bool holds1 = IsClosed() && HoldsEveryEnd(this, m2);
  const bool holds2 = other->IsClosed() && HoldsEveryEnd(other, m1);
  if (c1 && holds1) return VoidCheck(this, other, REL_CONTAINS);
  if (c2 && holds2) return VoidCheck(other, this, REL_CONTAINED);
  if (IsClosed() && !holds1 && HasDeepEnd(this, m1, m2)) return REL_CROSSING;
  if (other->IsClosed() && !holds2 && HasDeepEnd(other, m2, m1)) return REL_CROSSING;
  // What remains is decided by how many of the other's edges this geometry contains: a mixture
  // means crossing, while all or none means apart. For an open geometry Contains is false
  // throughout, so the answer is REL_APART.
  bool some = false, all = true;
  for (const PEGeom* gb = m2.GetFirst(); gb; gb = gb->GetNext()) {
    if (Contains(gb))
      some = true;
    else
      all = false;
  }
  return (some && !all) ? REL_CROSSING : REL_APART;
}

// Appends each distinct crossing point to out as a PEVertex and returns how many were added. Null,
// separate boxes or a side without edges give 0 and leave out alone.
int PEGeom::Crossings(const PEGeom* other, PEList& out) const {
  if (!other || !ApproxBounds().Overlaps(other->ApproxBounds())) return 0;
  PEList mine, theirs;
  MakeEdges(mine);
  other->MakeEdges(theirs);
  if (mine.IsEmpty() || theirs.IsEmpty()) return 0;
  // Points are gathered here first so that duplicates are sought among this call's points only,
  // not among those out already held. Where an outline is crossed exactly at a corner, both edges
  // meeting there can report the same point, and it is kept once.
  PEList found;
  for (const PEGeom* ga = mine.GetFirst(); ga; ga = ga->GetNext())
    for (const PEGeom* gb = theirs.GetFirst(); gb; gb = gb->GetNext()) {
      SegXs xs;
      int n = static_cast<const PESeg*>(ga)->SegCrossings(static_cast<const PESeg*>(gb), xs);
      for (int i = 0; i < n; ++i) {
        GmPoint p = xs.GetXPt(i);
        bool seen = false;
        for (const PEGeom* v = found.GetFirst(); v && !seen; v = v->GetNext())
          seen = static_cast<const PEVertex*>(v)->GetLoc() == p;
        if (!seen) found.Add(new PEVertex(p, GmVertex::VtxPlain));
      }
    }
  // Counted before Join hands the points over to out.
  int n = static_cast<int>(found.Count());
  out.Join(&found, false);
  return n;
}

// Returns the growth of out, not its size: with 3 geometries before and 5 after, the answer is 2.
// Combine has to run between Start and Close. b may be null, as Union passes it on unchecked.
int pe::RunBoolean(const PEGeom* a, const PEGeom* b, int op, PEList& out) {
  unsigned before = out.Count();
  PolyGraf engine(nullptr);
  PolyGraf::Start();
  engine.Combine(a, b, static_cast<PolyGraf_Op>(op), out);
  PolyGraf::Close();
  return static_cast<int>(out.Count() - before);
}

// Finds the points where tangents from centre + v touch the circle. With r = 300 and v = (500, 0),
// D is 500 and s is 400, giving centre + (180, 240) and centre + (180, -240). v must not be zero,
// because D is a divisor.
void pe::TangentCandidates(const GmPoint& centre, double r, const GmDPoint& v, GmPoint cand[2]) {
  double D = v.Norm();
  double sq = D * D - r * r;
  // For a point on or inside the circle the root would be of zero or a negative number; s becomes
  // 0 and both candidates coincide.
  double s = sq > 0 ? std::sqrt(sq) : 0.0;
  for (int k = 0; k < 2; ++k) {
    double ss = k == 0 ? s : -s;
    cand[k] = centre + GmPoint(Trn(((r / D) * v.x - (ss / D) * v.y) * r / D), Trn(r * ((ss / D) * v.x + (r / D) * v.y) / D));
  }
}

// Finds the two points where the line through the centre along v meets the circle, the one on v's
// side first. With r = 100 and v = (30, 40), D is 50 and the offset is (60, 80). v must not be
// zero here either.
void pe::RadialCandidates(const GmPoint& centre, double r, const GmDPoint& v, GmPoint cand[2]) {
  double D = v.Norm();
  GmPoint off(Trn(v.x * r / D), Trn(v.y * r / D));
  cand[0] = centre + off;
  cand[1] = centre - off;
}

// Like Difference, needs two closed geometries; otherwise it returns 0 without touching out. The
// results are added to what out already holds, and their number is returned.
int PEGeom::Intersection(const PEGeom* other, PEList& out) const {
  if (!IsClosed() || !other || !other->IsClosed()) return 0;
  return RunBoolean(this, other, PolyGraf_Overlap, out);
}

// Unlike Intersection and Difference, accepts a null other, in which case the engine works on this
// geometry alone. An open other is still refused.
int PEGeom::Union(const PEGeom* other, PEList& out) const {
  if (!IsClosed() || (other && !other->IsClosed())) return 0;
  return RunBoolean(this, other, PolyGraf_Union, out);
}

int PEGeom::Difference(const PEGeom* other, PEList& out) const {
  if (!IsClosed() || !other || !other->IsClosed()) return 0;
  return RunBoolean(this, other, PolyGraf_Subtract, out);
}

// Splits the matrix into move, rotation, mirror and scale and applies them one by one. Only the X
// scale is read, so the matrix must scale both axes alike.
void PEGeom::UniformTransform(const GmMatrix& m) {
  GmXform x(m);
  GmPoint t(Trn(x.GetXTranslation()), Trn(x.GetYTranslation()));
  double s = x.GetXScale();
  // The two branches run the same steps in opposite orders, and the order matters. For a scale of
  // 2 about the origin, a move by (10, 0) and the point (5, 0), scaling first gives (20, 0) and
  // moving first gives (30, 0).
  if (x.IsBackwards()) {
    Scale(s);
    if (x.IsMirroredInX()) Mirror(GmPoint(0, 0), zem_YAXIS);
    Rotate(x.GetAngle());
    Move(t);
  } else {
    Move(t);
    Rotate(x.GetAngle());
    if (x.IsMirroredInX()) Mirror(GmPoint(0, 0), zem_YAXIS);
    Scale(s);
  }
}

// ---- names ----------------------------------------------------------------

namespace {

struct NameEntry {
  PETypeId id;
  const char* name;
};

// Serves both writing and reading, so changing a name makes texts saved with the old one
// unreadable. The array size is spelled out and must match the rows: a spare row would hold a null
// name, which strcasecmp cannot take.
const NameEntry kNames[12] = {{PE_NONE, ""},      {PE_ARC, "ARC"},      {PE_BEZIER, "CURVE4P"},
                              {PE_CIRCLE, "CIRCLE"}, {PE_ELLARC, "ELLARC"}, {PE_ELLIPSE, "ELLIPSE"},
                              {PE_RECT, "RECT"},  {PE_SEG, "SEG"},      {PE_LINE, "LINE"},
                              {PE_LIST, "LIST"},  {PE_POLY, "POLYPOLY"}, {PE_VTX, "VTX"}};

}  // namespace

// An id missing from the table still yields a valid string, so Save can stream the result without
// a null check.
const char* PEGeom::FindNameFromId(PETypeId id) {
  for (const NameEntry& e : kNames)
    if (e.id == id) return e.name;
  return "";
}

// Ignores case. POLY needs its own line because the table lists only POLYPOLY for PE_POLY, while
// Save writes either name depending on whether there are voids.
PETypeId PEGeom::FindIdFromName(const char* name) {
  if (strcasecmp(name, "POLY") == 0) return PE_POLY;
  for (const NameEntry& e : kNames)
    if (e.id != PE_NONE && strcasecmp(name, e.name) == 0) return e.id;
  return PE_NONE;
}

// ---- writing --------------------------------------------------------------

void PEGeom::Indent(std::ostream& os, int count) {
  for (int i = 0; i < count; ++i) os << '\t';
}

// Leaves the line open when newline is false, so that SaveValue, SaveDouble and SavePoint can put
// their values and the closing bracket on the same line, as in "(NAME 5)".
void PEGeom::SaveBlockStart(std::ostream& os, const char* name, int indent, bool newline) {
  Indent(os, indent);
  os << '(' << name;
  if (newline) os << '\n';
}

void PEGeom::SaveBlockEnd(std::ostream& os, int indent, bool doIndent) {
  if (doIndent) Indent(os, indent);
  os << ")\n";
}

void PEGeom::SaveValue(std::ostream& os, const char* name, long value, int indent) {
  SaveBlockStart(os, name, indent, false);
  os << ' ' << value << ")\n";
}

void PEGeom::SaveDouble(std::ostream& os, const char* name, double value, int indent) {
  SaveBlockStart(os, name, indent, false);
  os << ' ' << value << ")\n";
}

void PEGeom::SavePoint(std::ostream& os, const char* name, const GmPoint& p, int indent) {
  SaveBlockStart(os, name, indent, false);
  os << ' ' << p.x << ' ' << p.y << ")\n";
}

// Ends without a line break, unlike the other writers; the token reader skips whitespace, so it
// does not depend on one.
void PEGeom::SaveDir(std::ostream& os, zem_CLOCKDIR dir, int indent) {
  Indent(os, indent);
  os << "(DIR" << (dir == zem_CKW ? " CKW)" : " CCW)");
}

// Writes the name line, the contents one level deeper and the closing bracket. Read finds the type
// again through FindIdFromName, so the name written here must be one that it knows.
void PEGeom::Save(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << '(';
  if (GetGeomType() == PE_POLY) {
    const PEList* v = static_cast<const PEPoly*>(this)->GetVoids();
    os << ((v && !v->IsEmpty()) ? "POLYPOLY" : "POLY");
  } else {
    os << FindNameFromId(GetGeomType());
  }
  os << '\n';
  SaveContents(os, indent + 1);
  Indent(os, indent);
  os << ")\n";
}

// ---- reading --------------------------------------------------------------

namespace {

// One buffer shared by all the readers: each ReadToken overwrites it, so text obtained from Token
// must be used or copied before the next read.
char g_token[PEGeom::kTokenMax + 1];  // the last token read
int g_readDepth = 0;                   // blocks being read by Read

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips whitespace; false when the text has ended.
bool SkipSpace(std::istream& is) {
  // Peeks before taking, so the first character that is not whitespace stays in the stream for the
  // caller.
  for (;;) {
    int c = is.peek();
    if (c == std::char_traits<char>::eof()) return false;
    if (!IsSpace(c)) return true;
    is.get();
  }
}

}  // namespace

const char* PEGeom::Token() { return g_token; }

// Brackets are tokens of their own even without spaces around them: "(VAL 5)" gives "(", "VAL",
// "5" and ")". A token ended by the end of the text still counts as read; the next call then
// fails.
bool PEGeom::ReadToken(std::istream& is) {
  g_token[0] = '\0';
  if (!is.good() || !SkipSpace(is)) return false;
  int c = is.get();
  if (c == '(' || c == ')') {
    g_token[0] = static_cast<char>(c);
    g_token[1] = '\0';
    return true;
  }
  int n = 0;
  g_token[n++] = static_cast<char>(c);
  // Stops at kTokenMax characters, leaving room for the final zero in the buffer. The rest of a
  // longer word comes back as the next token.
  while (n < kTokenMax) {
    c = is.peek();
    if (c == std::char_traits<char>::eof() || IsSpace(c) || c == '(' || c == ')') break;
    g_token[n++] = static_cast<char>(is.get());
  }
  g_token[n] = '\0';
  // A token cut at the length limit leaves the next character in the text.
  if (is.eof()) is.clear(std::ios::eofbit);
  return n > 0;
}

// Passes over everything up to the next opening bracket, closing brackets included. Called at the
// end of a block, it would run on into whatever follows; PeekBlockEnd lets a reader check for that
// first.
bool PEGeom::ReadBlkStartChar(std::istream& is) {
  while (ReadToken(is))
    if (std::strcmp(g_token, "(") == 0) return true;
  return false;
}

// The very next token must be the closing bracket. Any other token is used up all the same and
// gives false.
bool PEGeom::ReadBlkEndChar(std::istream& is) { return ReadToken(is) && std::strcmp(g_token, ")") == 0; }

bool PEGeom::ReadBlockEnd(std::istream& is) { return ReadBlkEndChar(is); }

// Takes nothing but whitespace. The answer is also false at the end of the text, so a loop waiting
// for true needs a second way to stop.
bool PEGeom::PeekBlockEnd(std::istream& is) {
  if (!is.good() || !SkipSpace(is)) return false;
  return is.peek() == ')';
}

// A name that does not match has already been taken from the stream, so a failed call cannot be
// followed by a try with another name.
bool PEGeom::ReadName(std::istream& is, const char* name) {
  return ReadToken(is) && strcasecmp(g_token, name) == 0;
}

bool PEGeom::ReadInt(std::istream& is, long& v) {
  if (!ReadToken(is)) return false;
  // Values are signed 32-bit in every record; a number outside that range
  // or without digits is malformed text.
  errno = 0;
  char* endp = nullptr;
  // Read as long long so that the range check works even where long has only 32 bits. Only the
  // leading number counts: "12.5" gives 12, while "abc" leaves endp at the start and is refused.
  long long r = std::strtoll(g_token, &endp, 10);
  if (endp == g_token || errno == ERANGE || r < INT32_MIN || r > INT32_MAX) return false;
  v = static_cast<long>(r);
  return true;
}

bool PEGeom::ReadDbl(std::istream& is, double& v) {
  if (!ReadToken(is)) return false;
  errno = 0;
  char* endp = nullptr;
  double r = std::strtod(g_token, &endp);
  // strtod accepts "inf" and "nan" without a range error, so they are refused separately.
  if (endp == g_token || errno == ERANGE || !std::isfinite(r)) return false;
  v = r;
  return true;
}

// Reads a whole block such as "(NAME 5)". After a false the stream has moved on, and v may already
// hold the new value if only the closing bracket was missing.
bool PEGeom::ReadNamedValue(std::istream& is, const char* name, long& v) {
  return ReadBlkStartChar(is) && ReadName(is, name) && ReadInt(is, v) && ReadBlockEnd(is);
}

bool PEGeom::ReadNamedDouble(std::istream& is, const char* name, double& v) {
  return ReadBlkStartChar(is) && ReadName(is, name) && ReadDbl(is, v) && ReadBlockEnd(is);
}

bool PEGeom::ReadNamedPoint(std::istream& is, const char* name, GmPoint& p) {
  // Read into locals first, so p changes only when the whole block was good.
  long x = 0, y = 0;
  if (!(ReadBlkStartChar(is) && ReadName(is, name) && ReadInt(is, x) && ReadInt(is, y) && ReadBlockEnd(is)))
    return false;
  p = GmPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
  return true;
}

bool PEGeom::ReadDir(std::istream& is, zem_CLOCKDIR& dir) {
  if (!(ReadBlkStartChar(is) && ReadName(is, "DIR") && ReadToken(is))) return false;
  if (strcasecmp(g_token, "CKW") == 0)
    dir = zem_CKW;
  else if (std::strcmp(g_token, "CCW") == 0)
    dir = zem_CCW;
  else
    return false;
  return ReadBlockEnd(is);
}

// PE_NONE means either that no block was found or that its name is unknown. On success the stream
// stands just after the name, ready for ReadContents.
PETypeId PEGeom::ReadBlockStart(std::istream& is) {
  if (!ReadBlkStartChar(is) || !ReadToken(is)) return PE_NONE;
  return FindIdFromName(g_token);
}

namespace {

// The caller owns the new object. PE_NONE has no class and gives null.
PEGeom* NewOfType(PETypeId t) {
  switch (t) {
    case PE_ARC: return new PEArc;
    case PE_BEZIER: return new PEBezier;
    case PE_CIRCLE: return new PECircle;
    case PE_ELLARC: return new PEEllarc;
    case PE_ELLIPSE: return new PEEllipse;
    case PE_LINE: return new PELine;
    case PE_LIST: return new PEList;
    case PE_POLY: return new PEPoly;
    case PE_RECT: return new PERect;
    case PE_SEG: return new PESeg;
    case PE_VTX: return new PEVertex;
    default: return nullptr;
  }
}

// One block and the blocks inside it.
PEGeom* ReadBlock(std::istream& is) {
  // The failure counter is compared with this earlier value instead of with zero, so a shortage
  // before this read does not spoil it. One in a nested block changes the count for the enclosing
  // blocks too, and they are all dropped.
  const uint32_t outOfMemory = ZemPEObj::m_OutOfMemory;
  PETypeId t = PEGeom::ReadBlockStart(is);
  // The depth limit keeps deeply nested text from exhausting the stack: with kMaxReadDepth blocks
  // already open, a further one is not created.
  PEGeom* g = (t != PE_NONE && g_readDepth < PEGeom::kMaxReadDepth) ? NewOfType(t) : nullptr;
  if (!g) {
    PEGeom::ReadBlockEnd(is);
    return nullptr;
  }
  ++g_readDepth;
  bool ok = false;
  try {
    ok = g->ReadContents(is);
  } catch (const std::bad_alloc&) {
    ++ZemPEObj::m_OutOfMemory;
  }
  // Reached after success, failure and bad_alloc alike, so the depth is back to 0 when the
  // outermost block is done; Read depends on that to recognise the next outermost call.
  --g_readDepth;
  // A truncated or malformed block yields nothing rather than half an object,
  // and so does one whose parts could not all be had for want of memory.
  if (!ok || !PEGeom::ReadBlockEnd(is) || ZemPEObj::m_OutOfMemory != outOfMemory) {
    delete g;
    return nullptr;
  }
  return g;
}

}  // namespace

// The outermost read sets the engine's status: failed when memory ran out
// anywhere inside (the answer is then null), else ok, also when the text is
// damaged and the answer null for that.
PEGeom* PEGeom::Read(std::istream& is) {
  // Taken before ReadBlock raises the depth. Reads made from inside a block see a depth above 0
  // and leave the status to the outer call.
  const bool outermost = g_readDepth == 0;
  const uint32_t outOfMemory = ZemPEObj::m_OutOfMemory;
  PEGeom* g = ReadBlock(is);
  if (outermost)
    PolyGraf::SetLastStatus(ZemPEObj::m_OutOfMemory == outOfMemory ? PolyGraf::StatusOk : PolyGraf::StatusFailed);
  return g;
}
