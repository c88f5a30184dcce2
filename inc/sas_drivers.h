// Developer drivers of the area algebra: they build an area problem from
// the geometries of a region, run it and leave the result in one
// process-wide output scanner, which they draw on the debug surface and
// dump into the debug folder (when one is set).
#pragma once

#include "sysgeom.h"

class SAS_Reg;
class SAS_Scan;
class SAS_YSlider;

SAS_Scan* GetOutScanner();
// The union of the sliders' scanners in a new output scanner (the previous
// one and its geometries are freed).
SAS_Scan* UniteTest(SAS_YSlider** sliders, int n);
// Offsets every geometry of the region by width on both sides, adds the
// rectangle p1-p2 as two boundary polylines and hatch lines at angle
// degrees through p3, and runs the multi-area calculation.
void MultiAlgTst(SAS_Reg* reg, long width, SYS_Point* p1, SYS_Point* p2, SYS_Point* p3, double angle);
void ClearAlgData();
// Grows the region's geometries by width into the tree-test engine, builds
// the outline tree and hatches it from p1; without a region it only clears
// that engine.
void AlgTreeTst(SAS_Reg* reg, long width, SYS_Point* p1, SYS_Point*, SYS_Point*, double);

// Not part of the library's interface; declared for its tests.
// MultiAlgTst on the two halves of p1-p2, joined through bars of width / 2
// whose flags alternate every k bars.
void BarJoinTest(SAS_Reg* reg, long width, SYS_Point* p1, SYS_Point* p2, int k, double angle);
// Hatch lines of the last MultiAlgTst, plus one.
int AlgHatchCounter();
// 1 when v lies less than 6 units from a grid line origin + j step, with
// origin plus the signed distance from that line in *out.
int NearGridLine(long v, long step, long origin, long* out);
