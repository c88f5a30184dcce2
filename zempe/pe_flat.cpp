// The flat interface, first half: life cycle, creation, building of lines,
// polygons, voids and lists, walks and queries, copy, delete and save.
// Every function tests its handles for null and for the kind it needs and
// then answers 0, null or nothing.
#include <fstream>

#include "ZemPE.h"
#include "pe_curves.h"
#include "pe_flat_guard.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_seg.h"
#include "pe_util.h"

namespace {

// Null has no kind, and only the exact kind matches, so a polygon does not pass as PE_LINE. The
// static casts further down are valid only after this test.
bool Is(const PEGeom* g, PETypeId t) { return g && g->GetGeomType() == t; }
// The test to use before a cast to PELine: the vertex, arc, close and scan functions treat a
// polygon's outline as a line.
bool IsLineOrPoly(const PEGeom* g) { return Is(g, PE_LINE) || Is(g, PE_POLY); }
// Coordinates are cut to 32 bits, so a caller's long must lie in the int32_t range to keep its
// value.
GmPoint Pt(long x, long y) { return GmPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
GmPoint Pt(const cs_POINTREC& p) { return Pt(p.x, p.y); }
// A null target means the caller does not want this value, which makes each point output of the
// interface optional.
void Put(cs_POINTREC* out, const GmPoint& p) {
  if (!out) return;
  out->x = p.x;
  out->y = p.y;
}
PEList* AsList(PEGeom* g) { return Is(g, PE_LIST) ? static_cast<PEList*>(g) : nullptr; }
PEPoly* AsPoly(PEGeom* g) { return Is(g, PE_POLY) ? static_cast<PEPoly*>(g) : nullptr; }

// An arc is appended as its ends when it is flat enough to be a chord.
void AppendArc(PELine* line, PEArc& arc) {
  // Both ends are added, the start too, because nothing here knows whether the line already ends
  // at the arc's start.
  if (arc.IsFlat(10.0)) {
    line->AddVertex(arc.GetEndLoc(PESeg::Start), GmVertex::VtxPlain);
    line->AddVertex(arc.GetEndLoc(PESeg::End), GmVertex::VtxPlain);
  } else {
    line->AddSeg(arc);
  }
}

// A closed kind that becomes an island polygon of its own.
PEPoly* IslandFrom(PEGeom* g) {
  // The new polygon is built from the shape and does not take it over; AddIsland deletes the shape
  // afterwards.
  switch (g->GetGeomType()) {
    case PE_CIRCLE: return new PEPoly(*static_cast<PECircle*>(g));
    case PE_ELLIPSE: return new PEPoly(*static_cast<PEEllipse*>(g));
    case PE_LINE: return new PEPoly(*static_cast<PELine*>(g));
    case PE_RECT: return new PEPoly(*static_cast<PERect*>(g));
    default: return nullptr;
  }
}

// Takes over member on every path: it ends up in the list, is replaced by a polygon made from it,
// or is deleted. The list is made only when the first island turns up, so a void without islands
// leaves the caller's pointer alone.
void AddIsland(PEList*& islands, PEGeom** out, PEGeom* member) {
  if (!islands) {
    islands = new PEList();
    if (out) *out = islands;
  }
  // A polygon goes in as it is and keeps its own voids.
  if (Is(member, PE_POLY)) {
    if (islands) islands->Add(member);
    else delete member;
    return;
  }
  PEPoly* p = IslandFrom(member);
  delete member;
  if (p && islands) islands->Add(p);
  else delete p;
}

}  // namespace

// ---- life cycle -------------------------------------------------------------------

void ZemPE_StartZemPE() {
  // Start and close mirror each other: the object layer comes up first and goes down last, with
  // the PolyGraf layer inside it.
  ZemPEObj::Start();
  PolyGraf::Start();
  PolyGraf::SetMeterCallback(nullptr);
}

void ZemPE_CloseZemPE() {
  // The callback is dropped before the engine closes, so the caller's function is not left
  // registered.
  PolyGraf::SetMeterCallback(nullptr);
  PolyGraf::Close();
  ZemPEObj::Close();
}

void ZemPE_SetMeterCallback(ZemPE_MeterFunc meter) { PolyGraf::SetMeterCallback(meter); }

// The cast relies on both status enumerations using the same values. FlatOp sets the status to ok
// when a guarded operation begins, so read it before starting the next one.
ZemPE_Status ZemPE_GetLastStatus() { return static_cast<ZemPE_Status>(PolyGraf::LastStatus()); }

// ---- creation ------------------------------------------------------------------------

PEGeom* ZemPE_NewPELine() { return new PELine(); }
PEGeom* ZemPE_NewPEPoly() { return new PEPoly(); }
PEGeom* ZemPE_NewPEList() { return new PEList(); }

PEGeom* ZemPE_NewPECircle(cs_POINTREC c, long r, zem_CLOCKDIR dir) { return new PECircle(Pt(c), r, dir); }

PEGeom* ZemPE_NewPEEllipse(cs_POINTREC c, long majorR, long minorR, double angle, zem_CLOCKDIR dir) {
  return new PEEllipse(Pt(c), majorR, minorR, angle, dir);
}

// ---- building ---------------------------------------------------------------------------

int ZemPE_AddVtx(PEGeom* line, long x, long y) {
  if (!IsLineOrPoly(line)) return 0;
  static_cast<PELine*>(line)->AddVertex(x, y, GmVertex::VtxPlain);
  return 1;
}

int ZemPE_AddArcToLine(PEGeom* line, long cx, long cy, long r, long sx, long sy, long ex, long ey,
                       zem_CLOCKDIR dir) {
  // A zero radius is refused before an arc is built from it.
  if (!IsLineOrPoly(line) || r == 0) return 0;
  PEArc arc(Pt(cx, cy), r, Pt(sx, sy), Pt(ex, ey), dir);
  AppendArc(static_cast<PELine*>(line), arc);
  return 1;
}

int ZemPE_AddArc3PToLine(PEGeom* line, long sx, long sy, long mx, long my, long ex, long ey) {
  if (!IsLineOrPoly(line)) return 0;
  // The arc runs from s through m to e; centre, radius and direction follow from the three points
  // instead of being given.
  PEArc arc(Pt(sx, sy), Pt(mx, my), Pt(ex, ey));
  AppendArc(static_cast<PELine*>(line), arc);
  return 1;
}

int ZemPE_ClosePoly(PEGeom* line) {
  if (!IsLineOrPoly(line)) return 0;
  static_cast<PELine*>(line)->Close();
  return 1;
}

// ---- voids -------------------------------------------------------------------------------

int ZemPE_AddVoidLine(PEGeom* poly, PEGeom* geom) {
  PEPoly* p = AsPoly(poly);
  return p ? p->AddVoid(geom) : 0;
}

int ZemPE_AddVoidCircle(PEGeom* poly, long cx, long cy, long r) {
  PEPoly* p = AsPoly(poly);
  if (!p) return 0;
  // PEPoly::AddVoid leaves a refused geometry with its caller, hence the delete below when it
  // answers 0.
  PECircle* c = new PECircle(Pt(cx, cy), r, zem_CCW);
  if (!c) return 0;
  if (!p->AddVoid(c)) {
    delete c;
    return 0;
  }
  return 1;
}

int ZemPE_AddVoid(PEGeom* poly, PEGeom* geom, PEGeom** islandsOut) {
  if (!geom) return 0;
  PEPoly* target = AsPoly(poly);
  // A list is not unpacked here; ZemPE_AddVoids does that and calls this function for each member.
  if (!target || Is(geom, PE_LIST)) {
    delete geom;
    return 0;
  }
  switch (geom->GetGeomType()) {
    case PE_CIRCLE:
    case PE_ELLIPSE:
    case PE_LINE:
    case PE_RECT: return target->AddVoid(geom);
    // Only the outline of a polygon becomes a void. Its own voids are solid areas inside the new
    // hole, so they are handed back as islands: a ring added as a void cuts out its whole outer
    // shape, and its inner hole comes back as an island polygon.
    case PE_POLY: {
      PEPoly* src = static_cast<PEPoly*>(geom);
      if (src->GetVoidCount() > 0) {
        // The pointer is read before it is written, so the caller must set it to null or to a
        // valid geometry. An existing list is extended, which lets ZemPE_AddVoids gather the
        // islands of many members in one list.
        PEList* islands = islandsOut && Is(*islandsOut, PE_LIST) ? static_cast<PEList*>(*islandsOut) : nullptr;
        while (PEGeom* v = src->GetVoids()->Yank()) {
          // A void entry can itself be a list. Its members are moved out first, so that deleting
          // the list does not take them along.
          if (Is(v, PE_LIST)) {
            PEList* vl = static_cast<PEList*>(v);
            while (PEGeom* m = vl->Yank()) AddIsland(islands, islandsOut, m);
            delete vl;
          } else {
            AddIsland(islands, islandsOut, v);
          }
        }
      }
      // The outline is a separate object, owned here until target accepts it, so it outlives the
      // deletion of src.
      PELine* outline = src->Outline();
      int r = 0;
      if (outline) {
        r = target->AddVoid(outline);
        if (!r) delete outline;
      }
      delete src;
      return r;
    }
    default: delete geom; return 0;
  }
}

int ZemPE_AddVoids(PEGeom* poly, PEGeom* geom, PEGeom** islands) {
  if (!geom) return 0;
  if (!AsPoly(poly)) {
    delete geom;
    return 0;
  }
  if (!Is(geom, PE_LIST)) return ZemPE_AddVoid(poly, geom, islands);
  PEList* l = static_cast<PEList*>(geom);
  // One refused member turns the answer to 0 but does not stop the loop, so the others are still
  // added. An empty list answers 1.
  int all = 1;
  while (PEGeom* m = l->Yank())
    if (!ZemPE_AddVoid(poly, m, islands)) all = 0;
  return all;
}

int ZemPE_HasVoids(PEGeom* geom) {
  PEPoly* p = AsPoly(geom);
  return p && p->GetVoidCount() > 0 ? 1 : 0;
}

PEGeom* ZemPE_VoidList(PEGeom* poly) {
  PEPoly* p = AsPoly(poly);
  // This is the polygon's own list, not a copy: it must not be deleted by the caller, and changes
  // to it change the polygon.
  return p ? p->GetVoids() : nullptr;
}

PEGeom* ZemPE_FirstVoid(PEGeom* poly) {
  PEPoly* p = AsPoly(poly);
  return p && p->GetVoids() ? p->GetVoids()->GetFirst() : nullptr;
}

PEGeom* ZemPE_NextVoid(PEGeom* v) { return v ? v->GetNext() : nullptr; }

// ---- lists ----------------------------------------------------------------------------------

int ZemPE_AddGeom(PEGeom* list, PEGeom* geom) {
  // Takes over geom on success. A list is dissolved: its members move across in order and its
  // shell is deleted, so its handle is dead afterwards. On 0 geom stays with the caller.
  PEList* l = AsList(list);
  if (!l || !geom) return 0;
  if (Is(geom, PE_LIST)) {
    PEList* src = static_cast<PEList*>(geom);
    while (PEGeom* m = src->Yank()) l->Add(m);
    delete src;
  } else {
    l->Add(geom);
  }
  return 1;
}

int ZemPE_Remove(PEGeom* list, PEGeom* member) {
  PEList* l = AsList(list);
  if (!l || !member) return 0;
  // Remove only unlinks the member, which then belongs to the caller. Whether it really is in this
  // list is not tested here.
  l->Remove(member);
  return 1;
}

PEGeom* ZemPE_YankGeom(PEGeom* list) {
  PEList* l = AsList(list);
  return l ? l->Yank() : nullptr;
}

// When 0 is answered nothing was joined and second still exists, even if deleteSecond was set.
int ZemPE_Join(PEGeom* first, PEGeom* second, int deleteSecond) {
  if (!first || !second) return 0;
  PETypeId t = first->GetGeomType();
  if (t == PE_LIST) {
    if (!Is(second, PE_LIST) && !IsLineOrPoly(second)) return 0;
    static_cast<PEList*>(first)->Join(static_cast<PEList*>(second), deleteSecond != 0);
    return 1;
  }
  if (IsLineOrPoly(first)) {
    if (!IsLineOrPoly(second)) return 0;
    static_cast<PELine*>(first)->Join(static_cast<PEList*>(second), deleteSecond != 0);
    return 1;
  }
  return 0;
}

long ZemPE_GetListSize(PEGeom* list) {
  PEList* l = AsList(list);
  return l ? static_cast<long>(l->Count()) : 0;
}

PEGeom* ZemPE_FirstGeom(PEGeom* list) {
  PEList* l = AsList(list);
  return l ? l->GetFirst() : nullptr;
}

PEGeom* ZemPE_LastGeom(PEGeom* list) {
  PEList* l = AsList(list);
  return l ? l->GetLast() : nullptr;
}

// The walk follows the link inside the member, so fetch the next one before removing or deleting
// the current one.
PEGeom* ZemPE_NextGeom(PEGeom* member) { return member ? member->GetNext() : nullptr; }

PEListScan* ZemPE_StartListScan(PEGeom* list) {
  PEList* l = AsList(list);
  // The scan is an object of its own that the caller ends with ZemPE_CloseListScan.
  return l ? new PEListScan(l) : nullptr;
}

PEGeom* ZemPE_NextListMember(PEListScan* scan) { return scan ? ++(*scan) : nullptr; }

PEGeom* ZemPE_ExtractPolyFromSinglePolyList(PEGeom* list) {
  PEList* l = AsList(list);
  // Unless the list holds exactly one member and that is a polygon, it is left untouched. On
  // success the polygon belongs to the caller and the emptied list remains.
  if (!l || l->Count() != 1 || !Is(l->GetFirst(), PE_POLY)) return nullptr;
  return l->Yank();
}

// ---- vertices and segments ----------------------------------------------------------------------

PEGeom* ZemPE_FirstVtx(PEGeom* line) {
  return IsLineOrPoly(line) ? static_cast<PELine*>(line)->GetFirstVtx() : nullptr;
}

PEGeom* ZemPE_LastVtx(PEGeom* line) {
  return IsLineOrPoly(line) ? static_cast<PELine*>(line)->GetLastVtx() : nullptr;
}

PEGeom* ZemPE_NextVtx(PEGeom* vtx) { return Is(vtx, PE_VTX) ? vtx->GetNext() : nullptr; }

void ZemPE_GetVtxLoc(PEGeom* vtx, cs_POINTREC* out) {
  if (Is(vtx, PE_VTX)) Put(out, static_cast<PEVertex*>(vtx)->GetLoc());
}

cs_POINTREC ZemPE_PEVertex2Pt(PEGeom* vtx) {
  // Anything but a vertex answers (0, 0), which looks the same as a vertex at the origin.
  cs_POINTREC r{0, 0};
  if (Is(vtx, PE_VTX)) Put(&r, static_cast<PEVertex*>(vtx)->GetLoc());
  return r;
}

PELineSegScan* ZemPE_StartSegScan(PEGeom* line) {
  return IsLineOrPoly(line) ? new PELineSegScan(static_cast<const PELine*>(line)) : nullptr;
}

// Answers 0 at the end, 1 for a straight piece and 2 for an arc. Centre, radius and direction are
// written only with 2, so after 1 they still hold whatever the caller had in them.
int ZemPE_NextSegment(PELineSegScan* scan, cs_POINTREC* start, cs_POINTREC* end, cs_POINTREC* centre, long* radius,
                      zem_CLOCKDIR* dir) {
  if (!scan) return 0;
  PESeg* s = ++(*scan);
  if (!s) return 0;
  Put(start, s->GetEndLoc(PESeg::Start));
  Put(end, s->GetEndLoc(PESeg::End));
  if (s->GetGeomType() != PE_ARC) return 1;
  const PEArc* a = static_cast<const PEArc*>(s);
  Put(centre, a->GetCenter());
  if (radius) *radius = a->GetRadius();
  if (dir) *dir = a->GetDir();
  return 2;
}

// ---- queries --------------------------------------------------------------------------------------

PETypeId ZemPE_GetGeomType(PEGeom* geom) { return geom ? geom->GetGeomType() : PE_NONE; }

int ZemPE_HasCurve(PEGeom* geom) { return geom ? geom->HasCurve() : 0; }

void ZemPE_GetBounds(PEGeom* geom, cs_POINTREC* ll, cs_POINTREC* ur) {
  GmBbox b = geom ? geom->Bounds() : GmBbox();
  // Null geometry gives two zero points instead of the corners of a default box.
  Put(ll, geom ? b.LowerLeft() : GmPoint(0, 0));
  Put(ur, geom ? b.UpperRight() : GmPoint(0, 0));
}

void ZemPE_GetSeg(PEGeom* seg, cs_POINTREC* start, cs_POINTREC* end) {
  if (!Is(seg, PE_SEG)) return;
  Put(start, static_cast<PESeg*>(seg)->GetEndLoc(PESeg::Start));
  Put(end, static_cast<PESeg*>(seg)->GetEndLoc(PESeg::End));
}

void ZemPE_GetRect(PEGeom* rect, cs_POINTREC corners[4]) {
  // The caller's array must have room for four points.
  if (!Is(rect, PE_RECT) || !corners) return;
  GmPoint pts[4];
  static_cast<PERect*>(rect)->GetPointList(pts);
  for (int i = 0; i < 4; ++i) Put(&corners[i], pts[i]);
}

int ZemPE_RectIsAxisAligned(PEGeom* rect) {
  // Anything that is not a rectangle, null included, answers 1, so test the kind first where that
  // matters.
  return Is(rect, PE_RECT) ? static_cast<PERect*>(rect)->AxisAligned() : 1;
}

void ZemPE_GetArc(PEGeom* arc, cs_POINTREC* centre, long* radius, cs_POINTREC* first, cs_POINTREC* second) {
  if (!Is(arc, PE_ARC)) return;
  const PEArc* a = static_cast<const PEArc*>(arc);
  Put(centre, a->GetCenter());
  if (radius) *radius = a->GetRadius();
  GmPoint f, s;
  // The ends are asked for in counterclockwise order, so first and second need not be the arc's
  // own start and end.
  a->GetEndsSorted(f, s, zem_CCW);
  Put(first, f);
  Put(second, s);
}

void ZemPE_GetCircle(PEGeom* circle, cs_POINTREC* centre, long* radius) {
  if (!Is(circle, PE_CIRCLE)) return;
  Put(centre, static_cast<PECircle*>(circle)->GetCenter());
  if (radius) *radius = static_cast<PECircle*>(circle)->GetRadius();
}

// A polygon's direction is computed, a closed line's is read from the line. Open lines, other
// kinds and null answer zem_CKW, so that value alone does not prove a clockwise shape.
zem_CLOCKDIR ZemPE_PolyDirection(PEGeom* geom) {
  if (Is(geom, PE_POLY)) return static_cast<PEPoly*>(geom)->ComputeDirection();
  if (Is(geom, PE_LINE) && geom->IsClosed()) return geom->GetDir();
  return zem_CKW;
}

// ---- copy, reverse, delete, save ----------------------------------------------------------------------

PEGeom* ZemPE_Copy(PEGeom* geom) {
  // Null in gives null out with status ok; null with status failed means memory ran out.
  return pe::FlatNew<PEGeom>([&] { return geom ? geom->Copy() : nullptr; });
}

void ZemPE_Reverse(PEGeom* geom) {
  if (geom) geom->Reverse();
}

void ZemPE_DeleteGeom(PEGeom* geom) { delete geom; }
void ZemPE_DeleteGeom(PEListScan* scan) { delete scan; }
void ZemPE_DeleteGeom(PELineSegScan* scan) { delete scan; }
void ZemPE_CloseListScan(PEListScan* scan) { delete scan; }
void ZemPE_CloseSegScan(PELineSegScan* scan) { delete scan; }

void ZemPE_Save(PEGeom* geom, const char* fileName) {
  if (!geom || !fileName) return;
  // The value is a dummy: the guard is used here only to keep std::bad_alloc from reaching the
  // caller and to set the status.
  pe::FlatValue(0, [&] {
    // An existing file of that name is emptied as soon as it is opened.
    std::ofstream os(fileName, std::ios::out | std::ios::trunc);
    if (os) geom->Save(os, 0);
    return 0;
  });
}
