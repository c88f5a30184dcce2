// The frame of the fabrication checks: one area engine, the check
// parameters, the polygon lists a check works on and the errors it finds.
// A derived class (the rule library's check section) supplies the regions
// and takes the errors through four hooks; the list operations (merge,
// subtract, intersect, expand) also serve callers that only want those.
#pragma once

#include "sas_area.h"
#include "sysgeom.h"

class ComLayer;
class DB_GeomGroup;
class DBD_GeomHdr;
class LCC_Array;
class SAS_Scan;
struct SAS_ClipResult;

// Whether an etching candidate keeps its place: 1 when it has a corner
// sharper than c (cosine of the turn; turning left with turnSign 1, right
// with 0) or not exactly one bend of more than a degree; arcs of radius
// within 80 of the erosion radius R count as no corner.
int CornerFilter(DBD_GeomHdr* t, double c, long R, int turnSign);

// A void of two points joined by two arcs across a horizontal or vertical
// chord: 1 when its width across the chord is at most 2 g, 0 when wider;
// -1 for an oblique chord (the caller shrinks such a void instead).
int TwoArcVoidTest(DBD_GeomHdr* p, long g);

class DFF_Check {
public:
    // A stretch of a window-query array.
    struct ArrSlice {
        LCC_Array* arr = nullptr;
        long start = 0;
        long count = 0;
    };

    DFF_Check();
    virtual ~DFF_Check();
    DFF_Check(const DFF_Check&) = delete;
    DFF_Check& operator=(const DFF_Check&) = delete;

    // Tie table 2, the engine cleared, the parameters at their defaults.
    void Init();
    // a in 1/1,800,000 degree, folded into -100..100 when just beyond.
    void SetAngle(long a);
    void SetLenRatio(double& r) { lenRatio = r; }
    // Reads "F", "D", "L", "M", "T", "S", "B", "P", "R", "A", "X", "O", "V"
    // and "N" lines of a parameter file; 0 when it cannot be opened.
    int GetDffParam(const char* path);

    // The hooks: the region of a layer inside a box (the whole layer for
    // none) into regionList, the mask region into maskRegionList, the
    // thermal windows into thermalList or thermalSlot; WriteErrors consumes
    // errorList and gives the number of errors written.
    virtual int SetRegion(long layer, SYS_Box* box);
    virtual int SetMaskRegion(long layer, SYS_Box* box);
    virtual int SetThermalRegions(long layer, SYS_Box* box);
    virtual int WriteErrors();

    // The window-query entries of a scanner for a box (in crossSlot's
    // array); none, count 0, without box or scanner.
    SAS_ClipResult* GetIters(SYS_Box* box, SAS_Scan* scan, int& count);
    // A counter-clockwise rectangle of the given width along the direction
    // angle (radians) from p, from start to start + length.
    DBD_GeomHdr* CreateReg(SYS_Point* p, double angle, double start, double length, double width);
    DBD_GeomHdr* CreateReg(SYS_Point* p, double angle, double length, double width);

    // Area bits of the polygons from list up to stop (none: to the end):
    // input 0 (MakeAreaList) or input 1 (MakeWinList), with the orientation
    // when sign >= 1, else against it; the inverses exchange the two.
    static void MakeAreaList(DBD_GeomHdr* list, int sign, DBD_GeomHdr* stop);
    static void MakeWinList(DBD_GeomHdr* list, int sign, DBD_GeomHdr* stop);
    static void InverseArea(DBD_GeomHdr* list);
    static void InverseWindow(DBD_GeomHdr* list);

    // List operations; the operands are left as they are and the result
    // belongs to the caller (polygons grow by half their width first).
    DBD_GeomHdr* Merge(DBD_GeomHdr* a, DBD_GeomHdr* b);
    DBD_GeomHdr* Subtract(DBD_GeomHdr* a, DBD_GeomHdr* b);
    // a itself when b is none.
    DBD_GeomHdr* Cross(DBD_GeomHdr* a, DBD_GeomHdr* b);
    // Every polygon offset by grow - shrink (plus half its width when
    // byWidth), united; with shrink the union is grown back by shrink.
    DBD_GeomHdr* Expand(DBD_GeomHdr* list, long grow, long shrink, int byWidth);
    // Consuming forms: a group operand is flattened and deleted first, the
    // operands are deleted and the result replaces *p or *a (*b = 0).
    DBD_GeomHdr* Expand(DBD_GeomHdr** p, long grow, long shrink, int byWidth);
    DBD_GeomHdr* Merge(DBD_GeomHdr** a, DBD_GeomHdr** b);
    DBD_GeomHdr* Subtract(DBD_GeomHdr** a, DBD_GeomHdr** b);
    // With *b none, *a is left whole and returned.
    DBD_GeomHdr* Cross(DBD_GeomHdr** a, DBD_GeomHdr** b);
    // The union as a group tree of outlines with their voids; the input
    // polygons are deleted and *p is the tree.
    DB_GeomGroup* MergeToGroup(DBD_GeomHdr** p);
    // A run over whatever is queued in the engine.
    DBD_GeomHdr* CreateList();
    // Queues the box (clamped in place) on the current input, offset when
    // offset is not 0; 0 for an empty box.
    int AddBox(SYS_Box& box, long offset, int side);
    // The layer's list replaced by its union, or by it less list.
    DBD_GeomHdr* Merge(ComLayer& layer);
    DBD_GeomHdr* Subtract(ComLayer& layer, DBD_GeomHdr* list);
    int DeletePolyList(DBD_GeomHdr* list);
    void CreateHdrList(DB_GeomGroup* group);

    // The checks of etching faults: acid traps (narrow inward gaps, found by
    // closing the copper) and slivers (narrow copper, found by opening it),
    // both filtered by perimeter and corner angle; size and width in the
    // caller's unit, angle in 1/1,800,000 degree (0: corners sharper than a
    // right angle). The number of errors WriteErrors wrote.
    long FindAcidTraps(long layer, SYS_Box* box, long size, long angle);
    long FindSlivers(long layer, SYS_Box* box, long width);
    // Voids of the copper that close when it grows by half the size (every
    // void for a size of 8 or less); silkscreen polygons that come closer
    // than the clearance to pads (the parts of the grown silkscreen over
    // them). The number of errors WriteErrors wrote.
    long FindPinHoles(long layer, SYS_Box* box, long size);
    // Gaps narrower than the size between copper pieces exposed in one mask
    // opening (the copper grown by half the size closes them), each touching
    // two pieces. The number of errors WriteErrors wrote.
    long FindSolderBridges(long copperLayer, long maskLayer, SYS_Box* box, long size);
    // Thermal windows the copper does not cover wholly: every one (mode 0),
    // or those of thermals left with fewer than mode covered windows. The
    // number of errors WriteErrors wrote; each error links to its window's
    // thermal group.
    long FindStarvedThermals(long layer, SYS_Box* box, long mode);
    // The bridge check's filters. SeparateLines keeps the mask openings that
    // hold two or more copper pieces and the pieces inside them; CrsFilter
    // keeps the candidates that touch two or more copper pieces and those
    // pieces. An outline's voids go with it; the rest is deleted.
    void SeparateLines(DBD_GeomHdr** copper, DBD_GeomHdr** mask);
    void CrsFilter(DBD_GeomHdr** copper, DBD_GeomHdr** candidates);
    long FindSilkScreenOverPads(long silkLayer, long padLayer, long clearance);
    // The corners of the list's polygons sharper than angle (radians; a
    // negative angle: corners turning right), each given a wedge marker at
    // the front of *markers; their number.
    long CheckMinAngle(DBD_GeomHdr* list, double& angle, DBD_GeomHdr** markers);

    // Perimeter of the trap a clean wedge of opening theta leaves when grown
    // by r and shrunk back with reach R = r + 20; 0 unless 0 < theta < pi.
    static double TrapLength(double r, double theta, double R);

    AreaData area;
    long negativeLayer = 0;
    DBD_GeomHdr* regionList = nullptr;
    DBD_GeomHdr* maskRegionList = nullptr;
    DBD_GeomHdr* thermalList = nullptr;
    DBD_GeomHdr* errorList = nullptr;
    double lenLimit1 = 0;   // perimeter limit of acid-trap candidates
    double lenLimit2 = 0;   // of sliver candidates
    double lenRatio = 0.9;  // applied to both limits; 0: no perimeter test
    long grow1 = 0;         // acid traps, solder bridges
    long grow2 = 0;         // slivers, pin holes
    long reach1 = 0;        // grow + margin
    long reach2 = 0;
    long margin = 20;
    double angle1 = 0;      // minimum corner angles, radians
    double angle2 = 0;
    long paramX = 0;
    long thermalMode = 0;
    ArrSlice crossSlot;
    ArrSlice spareSlot;
    ArrSlice thermalSlot;
    long paramT = 1;
    long paramS = 0, paramB = 0, paramR = 0, paramA = 0, paramV = 0, paramP = 0, paramO = 0;
    double sizeMils1 = 5.0;  // last size / 38,100 (units of 2 nm per mil)
    double sizeMils2 = 5.0;
    DBD_GeomHdr* resultHead = nullptr;     // its list link: the latest result list
    DBD_GeomHdr* hdrListTarget = nullptr;  // receives CreateHdrList's list

private:
    void QueueList(DBD_GeomHdr* list, long offset, int byWidth);
    DBD_GeomHdr* TakeResult(int subtract);
    DBD_GeomHdr* Consume(DBD_GeomHdr** a, DBD_GeomHdr** b, int op);
    // The candidates of R2 that pass the perimeter and corner filters go to
    // the front of errorList; the others are deleted.
    void FilterCandidates(DBD_GeomHdr* r2, double lenLimit, double c, long reach);
    // The first pass of an etching check over one group (a polygon and its
    // voids): each polygon queued with the offset, the group's level set
    // (the first group's from negativeLayer) or the group skipped, and the
    // run; 1 with its result in *r1, 0 when the group was skipped or
    // vanished (then reported whole).
    int FirstPass(const std::vector<DBD_GeomHdr*>& group, int first, int skip, long offset, DBD_GeomHdr** r1);
    // A run of the engine: its result detached, the queued copies deleted.
    DBD_GeomHdr* RunDetached();
};
