// PEList (owning list of geometries), the list scans and PEVertex. Every list
// operation applies to the members in order.
#include "pe_list.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

// ---- PEList ---------------------------------------------------------------

PEList::PEList(const PEList& o) : PEGeom(o) {
  prev = next = nullptr;
  for (const PEGeom* g = o.first; g; g = g->GetNext()) Add(g->Copy());
}

PEList::~PEList() { PEList::Clear(); }

PEList& PEList::operator=(const PEList& o) {
  // The members are owned: sharing the other list's chain would delete them
  // twice, so this list drops its own and takes copies. Its own links stay.
  if (this == &o) return *this;
  PEList::Clear();
  for (const PEGeom* g = o.first; g; g = g->GetNext()) PEList::Add(g->Copy());
  return *this;
}

void PEList::AppendRaw(PEGeom* g) {
  g->SetPrev(last);
  g->SetNext(nullptr);
  if (last)
    last->SetNext(g);
  else
    first = g;
  last = g;
  ++count;
}

void PEList::InsertRaw(PEGeom* g, PEGeom* before) {
  PEGeom* p = before->GetPrev();
  g->SetPrev(p);
  g->SetNext(before);
  before->SetPrev(g);
  if (p)
    p->SetNext(g);
  else
    first = g;
  ++count;
}

PEGeom* PEList::Unlink(PEGeom* g) {
  PEGeom* p = g->GetPrev();
  PEGeom* n = g->GetNext();
  if (p)
    p->SetNext(n);
  else
    first = n;
  if (n)
    n->SetPrev(p);
  else
    last = p;
  --count;
  return g;
}

void PEList::SpliceFrom(PEList& other) {
  if (!other.first) return;
  if (last) {
    last->SetNext(other.first);
    other.first->SetPrev(last);
  } else {
    first = other.first;
  }
  last = other.last;
  count += other.count;
  other.first = other.last = nullptr;
  other.count = 0;
}

void PEList::Clear() {
  while (first) {
    PEGeom* g = Unlink(first);
    delete g;
  }
}

void PEList::Add(PEGeom* g) {
  if (!g) return;
  g->SetPrev(nullptr);
  g->SetNext(nullptr);
  AppendRaw(g);
}

void PEList::Insert(PEGeom* g, PEGeom* before) {
  if (!g) return;
  if (!before) {
    Add(g);
    return;
  }
  InsertRaw(g, before);
}

PEGeom* PEList::Remove(PEGeom* g) { return g ? Unlink(g) : nullptr; }

PEGeom* PEList::Yank() { return first ? Remove(first) : nullptr; }

void PEList::Join(PEList* other, bool deleteOther) {
  if (!other) return;
  SpliceFrom(*other);
  if (deleteOther) delete other;
}

int PEList::HasCurve() const {
  for (const PEGeom* g = first; g; g = g->GetNext())
    if (int h = g->HasCurve()) return h;
  return 0;
}

PEGeom* PEList::Copy() const { return new PEList(*this); }

bool PEList::IsClosed() const {
  for (const PEGeom* g = first; g; g = g->GetNext())
    if (!g->IsClosed()) return false;
  return true;
}

GmBbox PEList::ApproxBounds() const {
  if (!first) return GmBbox();
  GmBbox b = first->ApproxBounds();
  for (const PEGeom* g = first->GetNext(); g; g = g->GetNext()) b.Adjust(g->ApproxBounds());
  return b;
}

GmBbox PEList::Bounds() const {
  if (!first) return GmBbox();
  GmBbox b = first->Bounds();
  for (const PEGeom* g = first->GetNext(); g; g = g->GetNext()) b.Adjust(g->Bounds());
  return b;
}

GmBbox PEList::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  if (!first) return GmBbox();
  GmBbox b = first->Extremes(left, top, right, bottom);
  for (const PEGeom* g = first->GetNext(); g; g = g->GetNext()) {
    GmPoint l, t, r, bt;
    b.Adjust(g->Extremes(l, t, r, bt));
    if (l.x < left.x) left = l;
    if (t.y > top.y) top = t;
    if (r.x > right.x) right = r;
    if (bt.y < bottom.y) bottom = bt;
  }
  return b;
}

PEGeom* PEList::Transform(const GmMatrix& m) const {
  PEList* l = new PEList;
  if (!l) return nullptr;
  for (const PEGeom* g = first; g; g = g->GetNext()) l->Add(g->Transform(m));
  return l;
}

void PEList::UniformTransform(const GmMatrix& m) {
  for (PEGeom* g = first; g; g = g->GetNext()) g->UniformTransform(m);
}

void PEList::Move(const GmPoint& offset) {
  for (PEGeom* g = first; g; g = g->GetNext()) g->Move(offset);
}

void PEList::Rotate(double deg) {
  for (PEGeom* g = first; g; g = g->GetNext()) g->Rotate(deg);
}

void PEList::Mirror(const GmPoint& p, zem_AXIS axis) {
  for (PEGeom* g = first; g; g = g->GetNext()) g->Mirror(p, axis);
}

void PEList::Scale(double factor) {
  for (PEGeom* g = first; g; g = g->GetNext()) g->Scale(factor);
}

PEGeom* PEList::Scale(double sx, double sy) const {
  PEList* l = new PEList;
  if (!l) return nullptr;
  for (const PEGeom* g = first; g; g = g->GetNext()) l->Add(g->Scale(sx, sy));
  return l;
}

void PEList::Reverse() {
  PEGeom* g = first;
  first = last;
  last = g;
  while (g) {
    PEGeom* n = g->GetNext();
    g->SetNext(g->GetPrev());
    g->SetPrev(n);
    g->Reverse();
    g = n;
  }
}

void PEList::Cleanup() {
  for (PEGeom* g = first; g; g = g->GetNext()) g->Cleanup();
}

PEGeom* PEList::Sectorize(double tol) const {
  PEList* l = new PEList;
  if (!l) return nullptr;
  for (const PEGeom* g = first; g; g = g->GetNext()) l->Add(g->Sectorize(tol));
  return l;
}

int PEList::MakeEdges(PEList& out) const {
  int n = 0;
  for (const PEGeom* g = first; g; g = g->GetNext()) n += g->MakeEdges(out);
  return n;
}

int PEList::MakeMonotoneEdges(PEList& out) const {
  int n = 0;
  for (const PEGeom* g = first; g; g = g->GetNext()) n += g->MakeMonotoneEdges(out);
  return n;
}

int PEList::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const {
  int n = 0;
  for (const PEGeom* g = first; g; g = g->GetNext()) n += g->MakePoly(width, corner, cap, out);
  return n;
}

int PEList::Offset(double dist, CornerStyle_T corner, PEList& out) const {
  int n = 0;
  for (const PEGeom* g = first; g; g = g->GetNext()) n += g->Offset(dist, corner, out);
  return n;
}

double PEList::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  double best = 0.0;
  bool have = false;
  GmPoint bestPt;
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    GmPoint q;
    double d = g->DistToPoint(p, true, &q);
    if (!have || std::fabs(d) < std::fabs(best)) {
      best = d;
      bestPt = q;
      have = true;
    }
  }
  if (have && wantNearest && nearest) *nearest = bestPt;
  return best;
}

double PEList::DistToAny(const PEGeom* other, GmPoint& onMember, GmPoint& onOther) const {
  double best = 0.0;
  bool have = false;
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    GmPoint a, b;
    double d = g->Distance(other, a, b);
    if (!have || std::fabs(d) < std::fabs(best)) {
      best = d;
      onMember = a;
      onOther = b;
      have = true;
    }
  }
  return best;
}

template <class Query>
bool PEList::SnapOverMembers(const GmPoint& pick, GmPoint& out, GmPoint* second, Query q) const {
  SnapPick best;
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    GmPoint r, s;
    if (q(g, r, s)) best.Offer(pick, r, s);
  }
  return best.Write(out, second);
}

#define PE_LIST_SNAP(Name)                                                                   \
  bool PEList::Name(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) \
      const {                                                                                \
    return SnapOverMembers(pick, out, second, [&](const PEGeom* g, GmPoint& r, GmPoint& s) { \
      return g->Name(from, pick, r, &s);                                                     \
    });                                                                                      \
  }
PE_LIST_SNAP(GetEndPoint)
PE_LIST_SNAP(GetVertexPoint)
PE_LIST_SNAP(GetSegMidPoint)
PE_LIST_SNAP(GetTangentPoint)
PE_LIST_SNAP(GetNearestPoint)
PE_LIST_SNAP(GetCenterPoint)
PE_LIST_SNAP(GetPerpendicularPoint)
#undef PE_LIST_SNAP

double PEList::GetLength() const {
  double s = 0.0;
  for (const PEGeom* g = first; g; g = g->GetNext()) s += g->GetLength();
  return s;
}

bool PEList::Touch(const PEGeom* other) const {
  for (const PEGeom* g = first; g; g = g->GetNext())
    if (g->Touch(other)) return true;
  return false;
}

bool PEList::Contains(const PEGeom* other) const {
  for (const PEGeom* g = first; g; g = g->GetNext())
    if (g->Contains(other)) return true;
  return false;
}

bool PEList::Contains(const GmPoint& p, double tol) const {
  for (const PEGeom* g = first; g; g = g->GetNext())
    if (g->Contains(p, tol)) return true;
  return false;
}

bool PEList::Overlaps(const PEGeom* other) const {
  for (const PEGeom* g = first; g; g = g->GetNext())
    if (g->Overlaps(other)) return true;
  return false;
}

void PEList::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "LIST: N=" << count << "\n";
  for (const PEGeom* g = first; g; g = g->GetNext()) g->Dump(os, indent + 1);
}

void PEList::SaveContents(std::ostream& os, int indent) const {
  for (const PEGeom* g = first; g; g = g->GetNext()) g->Save(os, indent + 1);
}

bool PEList::ReadContents(std::istream& is) {
  // Members up to the closing ")"; a member block that is not a geometry is
  // skipped. Text that ends before the ")" is truncated.
  while (!PeekBlockEnd(is)) {
    if (!is.good()) return false;
    PEGeom* g = PEGeom::Read(is);
    if (g) Add(g);
    if (!is.good() && !PeekBlockEnd(is)) return false;
  }
  return true;
}

// ---- scans ----------------------------------------------------------------

PEGeom* PEListScan::operator++() {
  if (!started) {
    started = 1;
    current = list ? list->GetFirst() : nullptr;
  } else if (current) {
    current = current->GetNext();
  }
  return current;
}

PELineVtxScan::PELineVtxScan(const PELine* line) : PEListScan(line) {}

PEVertex* PELineVtxScan::operator++() { return static_cast<PEVertex*>(PEListScan::operator++()); }

PEVertex* PELineVtxScan::GetCurr() const { return static_cast<PEVertex*>(current); }

PEVoidScan::PEVoidScan(const PEPoly* poly) : PEListScan(poly ? poly->GetVoids() : nullptr) {}

PELineScan::PELineScan(const PEPoly* p) : voidScan(p), poly(p) {}

const PEGeom* PELineScan::operator++() {
  if (!started) {
    started = 1;
    return poly;
  }
  return ++voidScan;
}

const PEGeom* PELineScan::GetCurr() const {
  if (!started) return nullptr;
  if (voidScan.InProgress() || voidScan.GetCurr()) return voidScan.GetCurr();
  return poly;
}

void PELineScan::Reset() {
  started = 0;
  voidScan.Reset();
}

// ---- PEVertex ---------------------------------------------------------------

void PEVertex::SaveContentsInline(std::ostream& os) const {
  os << ' ' << vtx.x << ' ' << vtx.y;
  switch (vtx.GetType()) {
    case GmVertex::VtxArc: os << " A"; break;
    case GmVertex::VtxBezier: os << " C"; break;
    case GmVertex::VtxEllArc: os << " E"; break;
    default: break;
  }
}

PEGeom* PEVertex::Copy() const { return new PEVertex(vtx); }

GmBbox PEVertex::ApproxBounds() const { return PointBox(GetLoc()); }
GmBbox PEVertex::Bounds() const { return PointBox(GetLoc()); }

GmBbox PEVertex::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  left = top = right = bottom = GetLoc();
  return PointBox(GetLoc());
}

PEGeom* PEVertex::Transform(const GmMatrix& m) const { return new PEVertex(m.Transform(vtx)); }

void PEVertex::UniformTransform(const GmMatrix& m) { vtx = m.Transform(vtx); }

void PEVertex::Move(const GmPoint& offset) { vtx.Move(offset); }
void PEVertex::Rotate(double deg) { vtx.Rotate(deg); }
void PEVertex::Mirror(const GmPoint& p, zem_AXIS axis) { vtx.Mirror(p, axis); }
void PEVertex::Scale(double factor) { vtx.Scale(factor, factor); }

PEGeom* PEVertex::Scale(double sx, double sy) const {
  PEVertex* v = new PEVertex(vtx);
  if (v) v->vtx.Scale(sx, sy);
  return v;
}

PEGeom* PEVertex::Sectorize(double) const { return Copy(); }

int PEVertex::MakePoly(long width, CornerStyle_T, EndCapStyle_T, PEList& out) const {
  PECircle c(GetLoc(), EvenWidth(width) / 2, zem_CKW);
  PEPoly* p = new PEPoly(c);
  if (!p) return 0;
  out.Add(p);
  return 1;
}

double PEVertex::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  if (wantNearest && nearest) *nearest = GetLoc();
  return GetLoc().Distance(p);
}

void PEVertex::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << vtx.x << " " << vtx.y;
  switch (vtx.GetType()) {
    case GmVertex::VtxArc: os << " A"; break;
    case GmVertex::VtxBezier: os << " C"; break;
    case GmVertex::VtxEllArc: os << " E"; break;
    default: break;
  }
}

void PEVertex::SaveContents(std::ostream& os, int indent) const {
  Indent(os, indent);
  SaveContentsInline(os);
  os << "\n";
}

bool PEVertex::ReadContents(std::istream& is) {
  long x = 0, y = 0;
  if (!ReadInt(is, x) || !ReadInt(is, y)) return false;
  GmVertex::Type t = GmVertex::VtxPlain;
  if (!PeekBlockEnd(is)) {
    if (!ReadToken(is)) return false;
    const char* tok = Token();
    if ((tok[0] == 'A' || tok[0] == 'a') && tok[1] == '\0')
      t = GmVertex::VtxArc;
    else if ((tok[0] == 'C' || tok[0] == 'c') && tok[1] == '\0')
      t = GmVertex::VtxBezier;
    else if ((tok[0] == 'E' || tok[0] == 'e') && tok[1] == '\0')
      t = GmVertex::VtxEllArc;
  }
  vtx = GmVertex(static_cast<int32_t>(x), static_cast<int32_t>(y), t);
  return true;
}
