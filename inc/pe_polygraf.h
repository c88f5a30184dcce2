// PolyGraf: the boolean engine of the polygon library (union, subtract,
// overlap, xor, merges of edge lists, fill sweeps) as the geometry classes
// call it. The engine's graph, queue and sweep records join this class when
// the engine is built; the geometry classes need only what is declared here.
#pragma once

#include "pe_obj.h"

class PEGeom;
class PEList;

enum PolyGraf_Op : int { PolyGraf_Union = 0, PolyGraf_Subtract = 1, PolyGraf_Overlap = 2, PolyGraf_Xor = 3 };

class PolyGraf {
 public:
  ZEMPE_POOLED(ObjPolyGraf)

  enum WhichSet : int { FirstSet = 0, SecondSet = 1 };
  using MeterFunc = int (*)(int);

  // A non-null meter replaces the static progress callback.
  explicit PolyGraf(MeterFunc meter);
  virtual ~PolyGraf();

  static void Start();
  static void Close();
  static void SetMeterCallback(MeterFunc meter);

  void Combine(const PEGeom* a, const PEGeom* b, PolyGraf_Op op, PEList& out);
  void MergeEdgesIntoPoly(PEList* first, PEList* second, bool consume, PEList& out);
  void MergeEdgesIntoLine(PEList* first, PEList* second, bool consume, PEList& out);
  void GenFills(const PEGeom* g, double spacing, PEList& out);
};
