// PEGeom: the abstract base of every geometry of the polygon engine, its type
// ids, the list links, the operations that work on any pair of geometries
// through their edges, and the saved text form of geometries.
#pragma once

#include <iosfwd>

#include "GmBbox.h"
#include "GmPoint.h"
#include "GmVertex.h"
#include "pe_obj.h"

class GmMatrix;
class PEList;

enum PETypeId : int {
  PE_NONE = 0,
  PE_ARC = 1,
  PE_BEZIER = 2,
  PE_CIRCLE = 3,
  PE_ELLARC = 4,
  PE_ELLIPSE = 5,
  PE_LINE = 6,
  PE_LIST = 7,
  PE_POLY = 8,
  PE_RECT = 9,
  PE_SEG = 10,
  PE_VTX = 11
};

class PEGeom {
 public:
  enum RELATION_T : int { REL_APART = 0, REL_CONTAINS = 1, REL_CONTAINED = 2, REL_CROSSING = 3 };
  enum Side : int { SideInside = -1, SideOn = 0, SideOutside = 1 };
  enum CornerStyle_T : int { CornerRound = 0, CornerSquare = 1, CornerChamfer = 2 };
  enum EndCapStyle_T : int { EndCapFlat0 = 0, EndCapRound = 1, EndCapFlat = 2, EndCapSquare = 3 };

  PEGeom() = default;
  PEGeom(const PEGeom& o) : prev(o.prev), next(o.next) {}
  PEGeom& operator=(const PEGeom& o) {
    prev = o.prev;
    next = o.next;
    return *this;
  }
  virtual ~PEGeom() = default;

  // The virtual operations, in the order every geometry shares.
  virtual PETypeId GetGeomType() const = 0;
  virtual int HasCurve() const = 0;
  virtual PEGeom* Copy() const = 0;
  virtual bool IsClosed() const = 0;
  virtual zem_CLOCKDIR GetDir() const;
  virtual GmBbox ApproxBounds() const = 0;
  virtual GmBbox Bounds() const = 0;
  virtual GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const = 0;
  virtual PEGeom* Transform(const GmMatrix& m) const = 0;
  virtual void UniformTransform(const GmMatrix& m);
  virtual void Move(const GmPoint& offset) = 0;
  virtual void Rotate(double deg) = 0;
  virtual void Mirror(const GmPoint& p, zem_AXIS axis) = 0;
  virtual void Scale(double factor) = 0;
  virtual PEGeom* Scale(double sx, double sy) const = 0;
  virtual void Reverse() = 0;
  virtual bool Valid() const = 0;
  virtual void Cleanup() = 0;
  virtual PEGeom* Sectorize(double tol) const = 0;
  virtual int MakeEdges(PEList& out) const = 0;
  virtual int MakeMonotoneEdges(PEList& out) const = 0;
  virtual int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const = 0;
  virtual int Offset(double dist, CornerStyle_T corner, PEList& out) const;
  virtual double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const = 0;
  virtual bool GetEndPoints(GmPoint ends[2]) const;
  virtual bool GetEndPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  virtual bool GetVertexPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  virtual bool GetSegMidPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  virtual bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  virtual bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  virtual bool GetNearestPt(const GmPoint& pick, GmPoint& out) const;
  virtual bool GetCenterPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  virtual bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out,
                                     GmPoint* second) const;
  virtual double GetLength() const;
  virtual double GetArea() const;
  virtual double Distance(const PEGeom* other, GmPoint& onThis, GmPoint& onOther) const;
  virtual bool Touch(const PEGeom* other) const;
  virtual bool Contains(const PEGeom* other) const;
  virtual bool Contains(const GmPoint& p, double tol) const;
  virtual bool Overlaps(const PEGeom* other) const;
  virtual RELATION_T Relation(const PEGeom* other) const;
  virtual int Crossings(const PEGeom* other, PEList& out) const;
  virtual int Intersection(const PEGeom* other, PEList& out) const;
  virtual int Union(const PEGeom* other, PEList& out) const;
  virtual int Difference(const PEGeom* other, PEList& out) const;
  virtual void Dump(std::ostream& os, int indent) const = 0;
  virtual void Save(std::ostream& os, int indent) const;
  virtual void SaveContents(std::ostream& os, int indent) const = 0;
  // False when the text ended early or held something else than the block
  // contents of this class; the object then holds what was read so far.
  virtual bool ReadContents(std::istream& is) = 0;

  PEGeom* GetPrev() const { return prev; }
  void SetPrev(PEGeom* g) { prev = g; }
  PEGeom* GetNext() const { return next; }
  void SetNext(PEGeom* g) { next = g; }
  bool GetMidPoint(GmPoint& out) const;
  bool ContainsPointOfSegList(const PEList& segs) const;

  static const char* FindNameFromId(PETypeId id);
  static PETypeId FindIdFromName(const char* name);

  // Saved text: blocks "(" NAME contents ")", values and points as numbers.
  static void Indent(std::ostream& os, int count);
  static void SaveBlockStart(std::ostream& os, const char* name, int indent, bool newline);
  static void SaveBlockEnd(std::ostream& os, int indent, bool doIndent);
  static void SaveValue(std::ostream& os, const char* name, long value, int indent);
  static void SaveDouble(std::ostream& os, const char* name, double value, int indent);
  static void SavePoint(std::ostream& os, const char* name, const GmPoint& p, int indent);
  static void SaveDir(std::ostream& os, zem_CLOCKDIR dir, int indent);

  // Reading is token based; a token is "(", ")" or at most 79 other
  // characters. The token lives in a static buffer until the next read.
  static constexpr int kTokenMax = 79;
  static bool ReadToken(std::istream& is);
  static const char* Token();
  static bool ReadBlkStartChar(std::istream& is);
  static bool ReadBlkEndChar(std::istream& is);
  static bool ReadBlockEnd(std::istream& is);
  static bool PeekBlockEnd(std::istream& is);
  static bool ReadName(std::istream& is, const char* name);
  static bool ReadInt(std::istream& is, long& v);
  static bool ReadDbl(std::istream& is, double& v);
  static bool ReadNamedValue(std::istream& is, const char* name, long& v);
  static bool ReadNamedDouble(std::istream& is, const char* name, double& v);
  static bool ReadNamedPoint(std::istream& is, const char* name, GmPoint& p);
  static bool ReadDir(std::istream& is, zem_CLOCKDIR& dir);
  static PETypeId ReadBlockStart(std::istream& is);
  // A new geometry read from the next block, or null when the block is not a
  // geometry or is truncated or malformed. The caller owns the result. The
  // engine's status (ZemPE_GetLastStatus) says failed when memory ran out.
  static PEGeom* Read(std::istream& is);

  // Blocks nest at most this deep in a saved text; deeper text is refused.
  static constexpr int kMaxReadDepth = 200;

 protected:
  PEGeom* prev = nullptr;  // previous member of the holding list
  PEGeom* next = nullptr;  // next member of the holding list
};
