// The fabrication check frame: parameters and their file, the region and
// error hooks, the window query of a check, and the list operations on the
// frame's area engine.
#include "sas_dffcheck.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lcc_array.h"
#include "sas_lowcross.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "sdb_geom.h"
#include "sdb_poly.h"

namespace {

// The area bits of both inputs in a geometry's data flag word.
constexpr uint32_t kDffAreaBits = 0x0F600000u;
// Units per mil, and half of it: sizes kept in mils grow by half a size.
constexpr double kDffHalfMil = 19050.0;

void DffSetBits(DBD_GeomHdr* list, DBD_GeomHdr* stop, uint32_t bit)
{
    // stop is exclusive, and a null stop runs to the end of the list. All of kDffAreaBits is
    // cleared before the one bit is set, so marking a polygon as area removes its window mark and
    // the reverse.
    for (DBD_GeomHdr* g = list; g && g != stop; g = SAS_ListNext(g)) {
        DBD_GeomData* d = g->GetData();
        d->dataFlags = (d->dataFlags & ~kDffAreaBits) | bit;
    }
}

void DffSwapBits(DBD_GeomHdr* list, uint32_t a, uint32_t b)
{
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        DBD_GeomData* d = g->GetData();
        const uint32_t f = d->dataFlags;
        if (!(f & (a | b)))
            continue;
        // Both bits are read from the saved word f, so they change places in one step: a polygon
        // with just a gets just b, and one with both keeps both.
        d->dataFlags = (f & ~(a | b)) | ((f & a) ? b : 0u) | ((f & b) ? a : 0u);
    }
}

}  // namespace

DFF_Check::DFF_Check()
{
    // The list head lives in the record arena: its node names itself by
    // arena reference, which a frame on the stack could not.
    resultHead = DBD_GeomHdr::CreateTemp(0, SGN_POLYGON);
    // Init follows the creation of the head because it also clears the head's next link.
    Init();
}

DFF_Check::~DFF_Check()
{
    // Slots may share one array, so the arrays already deleted are remembered and each is freed
    // once.
    LCC_Array* freed[3] = {};
    int n = 0;
    for (ArrSlice* s : {&crossSlot, &spareSlot, &thermalSlot}) {
        if (!s->arr)
            continue;
        bool seen = false;
        for (int i = 0; i < n; ++i)
            seen = seen || freed[i] == s->arr;
        if (!seen) {
            freed[n++] = s->arr;
            delete s->arr;
        }
        s->arr = nullptr;
    }
    for (DBD_GeomHdr** l : {&regionList, &maskRegionList, &thermalList, &errorList}) {
        SAS_DeleteList(*l);
        *l = nullptr;
    }
    // When the engine refers to the same scan as area, its link is cut here, before area itself is
    // destroyed.
    if (area.engine && area.engine->scan == area.scan)
        area.engine->scan = nullptr;
    // The head may still link to a result that was handed to a caller. The link is cut first so
    // that the head is deleted alone.
    if (resultHead) {
        SAS_SetListNext(resultHead, nullptr);
        resultHead->Delete();
    }
}

// Adds an arc of radius R to two straight pieces along lines at distance r from its centre. h is
// half the chord that such a line cuts from the circle, and a is the angle it takes from the arc
// at either end. R must not be smaller than r, or the root is not a number. For r = R = 100 and
// theta = pi / 2, h and a are 0 and the length is 157.08 + 200 = 357.08.
double DFF_Check::TrapLength(double r, double theta, double R)
{
    if (!(theta > 0 && theta < M_PI))
        return 0;
    const double h = std::sqrt(R * R - r * r);
    const double a = SAS_Low_Cross::sas_atan2(h, r);
    return R * (M_PI - theta - 2 * a) + 2 * (r * std::cos(theta / 2) / std::sin(theta / 2) - h);
}

void DFF_Check::Init()
{
    curTieTable = areaTieTable;
    area.Clear();
    negativeLayer = 0;
    regionList = maskRegionList = thermalList = errorList = nullptr;
    lenRatio = 0.9;
    sizeMils1 = sizeMils2 = 5.0;
    margin = 20;
    // With 5.0 mils this gives 5 * 19050 - 4 = 95246, and reach1 becomes 95266 with the margin of
    // 20.
    grow1 = static_cast<long>(sizeMils1 * kDffHalfMil - 4);
    grow2 = static_cast<long>(sizeMils2 * kDffHalfMil - 4);
    reach1 = grow1 + margin;
    reach2 = grow2 + margin;
    angle1 = angle2 = M_PI / 4;
    paramX = 0;
    // The arrays are kept for reuse and just emptied; the destructor frees them.
    for (ArrSlice* s : {&crossSlot, &spareSlot, &thermalSlot}) {
        if (s->arr)
            s->arr->SetCount(0);
        s->start = s->count = 0;
    }
    paramT = 1;
    paramS = paramB = paramR = paramA = paramV = paramP = paramO = 0;
    // grow, reach and the angles must be set before this point. The positive margin keeps reach
    // above grow, as TrapLength requires.
    lenLimit1 = TrapLength(static_cast<double>(grow1), angle1, static_cast<double>(reach1)) + 16;
    lenLimit2 = TrapLength(static_cast<double>(grow2), angle2, static_cast<double>(reach2)) + 16;
    if (resultHead)
        SAS_SetListNext(resultHead, nullptr);
    hdrListTarget = nullptr;
}

void DFF_Check::SetAngle(long a)
{
    // Magnitudes above 100 are first brought 100 closer to zero; smaller ones are taken as they
    // are.
    if (a > 100)
        a -= 100;
    else if (a < -100)
        a += 100;
    // The factor equals pi / 324000000, so a = 81000100 drops to 81000000 above and gives pi / 4.
    angle1 = angle2 = static_cast<double>(a) * M_PI * 3.08641975308642e-9;
}

// Returns 1 once the file could be opened, even if no line in it was usable, and 0 for a null path
// or a failed open. Parameters that the file does not mention keep their values.
int DFF_Check::GetDffParam(const char* path)
{
    FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    char line[256];
    for (;;) {
        std::memset(line, 0, sizeof line);
        // A line longer than 255 characters is read in pieces, and each further piece is treated
        // as a line with its own key letter.
        if (!std::fgets(line, sizeof line, f))
            break;
        if (char* nl = std::strchr(line, '\n'))
            *nl = 0;
        // The number follows the key letter directly. sscanf skips blanks, so "F45" and "F 45"
        // read the same.
        const char* rest = line + 1;
        double v = 0;
        int k = 0;
        long* intKey = nullptr;
        switch (line[0]) {
        case 'F':
            // The angle is given in degrees in the file and kept in radians: 45 becomes about
            // 0.7854.
            if (std::sscanf(rest, "%lf", &v) == 1)
                angle1 = angle2 = v * 0.017453292519943295;
            break;
        case 'D':
            if (std::sscanf(rest, "%lf", &v) == 1)
                sizeMils1 = sizeMils2 = v;
            break;
        case 'L':
            if (std::sscanf(rest, "%lf", &v) == 1)
                lenRatio = v;
            break;
        case 'M': intKey = &thermalMode; break;
        case 'T': intKey = &paramT; break;
        case 'S': intKey = &paramS; break;
        case 'B': intKey = &paramB; break;
        case 'P': intKey = &paramP; break;
        case 'R': intKey = &paramR; break;
        case 'A': intKey = &paramA; break;
        case 'X': intKey = &paramX; break;
        case 'O': intKey = &paramO; break;
        case 'V': intKey = &paramV; break;
        case 'N': intKey = &negativeLayer; break;
        default: break;
        }
        // The integer keys share this one conversion; a line without a readable number leaves the
        // parameter unchanged.
        if (intKey && std::sscanf(rest, "%d", &k) == 1)
            *intKey = k;
    }
    std::fclose(f);
    return 1;
}

int DFF_Check::SetRegion(long, SYS_Box*)
{
    return 0;
}

int DFF_Check::SetMaskRegion(long, SYS_Box*)
{
    return 0;
}

int DFF_Check::SetThermalRegions(long, SYS_Box*)
{
    return 0;
}

int DFF_Check::WriteErrors()
{
    return 0;
}

// The returned entries live in crossSlot's array, which the frame owns. The next call empties and
// refills it, so a caller must be done with them by then and must not free them.
SAS_ClipResult* DFF_Check::GetIters(SYS_Box* box, SAS_Scan* scan, int& count)
{
    count = 0;
    if (!box || !scan)
        return nullptr;
    if (!crossSlot.arr) {
        crossSlot.arr = new LCC_Array;
        crossSlot.arr->Init(static_cast<int>(sizeof(SAS_ClipResult)), 4096);
    }
    crossSlot.arr->SetCount(0);
    scan->CrossLoc(box, crossSlot.arr);
    count = crossSlot.arr->GetCount();
    crossSlot.start = 0;
    crossSlot.count = count;
    // An empty result returns null, so callers can test either the pointer or count.
    return count ? static_cast<SAS_ClipResult*>(crossSlot.arr->GetSecPtr(0)) : nullptr;
}

// Builds a rectangle whose axis leaves p at the given angle, begins start units along it and has
// half the width on either side. For p = (0, 0), angle 0, start 10, length 100 and width 20 the
// corners are (10, 10), (10, -10), (110, -10) and (110, 10). The caller owns the polygon.
DBD_GeomHdr* DFF_Check::CreateReg(SYS_Point* p, double angle, double start, double length, double width)
{
    if (!p)
        return nullptr;
    const double s = std::sin(angle), c = std::cos(angle);
    // The cast truncates toward zero, and each corner is computed from the truncated one before
    // it, so slanted rectangles may be off by small amounts.
    const auto tr = [](double v) { return static_cast<int32_t>(v); };
    SYS_Point q[5];
    q[0] = SYS_Point(tr(c * start + p->x - 0.5 * s * width), tr(s * start + p->y + 0.5 * c * width));
    q[1] = SYS_Point(tr(q[0].x + s * width), tr(q[0].y - c * width));
    q[2] = SYS_Point(tr(q[1].x + c * length), tr(q[1].y + s * length));
    q[3] = SYS_Point(tr(q[2].x - s * width), tr(q[2].y + c * width));
    // The start point is copied rather than computed, so the outline closes exactly despite the
    // truncation.
    q[4] = q[0];
    DB_Poly* poly = DB_Poly::CreateTemp(5, 0);
    if (!poly)
        return nullptr;
    for (int i = 0; i < 5; ++i) {
        poly->GetPoint(i)->x = q[i].x;
        poly->GetPoint(i)->y = q[i].y;
    }
    // The corners run counter-clockwise, and the flag has to agree with that order.
    poly->SetClockwiseFlag(0);
    poly->SetFilledFlag(1);
    return poly;
}

DBD_GeomHdr* DFF_Check::CreateReg(SYS_Point* p, double angle, double length, double width)
{
    return CreateReg(p, angle, 0.0, length, width);
}

void DFF_Check::MakeAreaList(DBD_GeomHdr* list, int sign, DBD_GeomHdr* stop)
{
    // A sign of 1 or more selects the 0x400000 bit; zero and negative signs both select 0x200000.
    DffSetBits(list, stop, sign >= 1 ? 0x400000u : 0x200000u);
}

void DFF_Check::MakeWinList(DBD_GeomHdr* list, int sign, DBD_GeomHdr* stop)
{
    DffSetBits(list, stop, sign >= 1 ? 0x8000000u : 0x4000000u);
}

void DFF_Check::InverseArea(DBD_GeomHdr* list)
{
    // Exchanges the two marks that MakeAreaList sets, so a second call restores the list.
    DffSwapBits(list, 0x200000u, 0x400000u);
}

void DFF_Check::InverseWindow(DBD_GeomHdr* list)
{
    DffSwapBits(list, 0x4000000u, 0x8000000u);
}

// ---------------------------------------------------------------------------
// List operations.

void DFF_Check::QueueList(DBD_GeomHdr* list, long offset, int byWidth)
{
    // With byWidth each polygon grows by half its own width on top of the common offset, so lines
    // of different widths in one list get different offsets.
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        area.AddPolygon(g, offset + (byWidth ? g->GetWidth() / 2 : 0), 0, 0);
}

// Runs the engine over everything queued so far and detaches the result from area, so that the
// next operation cannot touch it. The caller owns the returned list; resultHead merely links to it
// until the next result replaces it.
DBD_GeomHdr* DFF_Check::TakeResult(int subtract)
{
    if (subtract)
        area.SubtrArea();
    else
        area.CrossArea();
    SAS_DeleteList(area.tempList);
    area.tempList = nullptr;
    DBD_GeomHdr* r = area.resultList;
    area.resultList = nullptr;
    if (resultHead)
        SAS_SetListNext(resultHead, r);
    return r;
}

DBD_GeomHdr* DFF_Check::Merge(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    if (!a && !b)
        return nullptr;
    // This pair of settings is the frame's resting state, which Subtract and Cross put back when
    // they finish. Both lists are then queued under the same input, which makes the result their
    // union.
    area.SetInput(1, 1, 1);
    area.SetInput(0, 0, 1);
    QueueList(a, 0, 1);
    QueueList(b, 0, 1);
    return TakeResult(0);
}

DBD_GeomHdr* DFF_Check::Subtract(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    if (!a)
        return nullptr;
    area.SetInput(0, 0, 1);
    QueueList(a, 0, 1);
    // The input is switched between the two QueueList calls, so the order matters: a is queued
    // under the first setting and b under the second.
    area.SetInput(1, 0, 1);
    QueueList(b, 0, 1);
    DBD_GeomHdr* r = TakeResult(1);
    // CreateList and AddBox choose no input of their own, so the resting state must be back before
    // returning.
    area.SetInput(1, 1, 1);
    area.SetInput(0, 0, 1);
    return r;
}

DBD_GeomHdr* DFF_Check::Cross(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    if (!a)
        return nullptr;
    // Without b the result is a itself, not a new list. A caller that deletes its operands
    // afterwards must treat this case apart, as Consume does.
    if (!b)
        return a;
    area.SetInput(0, 0, 1);
    QueueList(a, 0, 1);
    area.SetInput(1, 0, 1);
    QueueList(b, 0, 1);
    DBD_GeomHdr* r = TakeResult(0);
    area.SetInput(1, 1, 1);
    area.SetInput(0, 0, 1);
    return r;
}

DBD_GeomHdr* DFF_Check::Expand(DBD_GeomHdr* list, long grow, long shrink, int byWidth)
{
    if (!list)
        return nullptr;
    area.SetInput(1, 1, 1);
    area.SetInput(0, 0, 1);
    // The two passes add up to grow: with grow = 30 and shrink = -10 the outlines move out by 40,
    // are merged, and then come back by 10.
    QueueList(list, grow - shrink, byWidth);
    DBD_GeomHdr* r = TakeResult(0);
    if (shrink == 0 || !r)
        return r;
    // The widths went into the first pass, so byWidth is 0 here; otherwise they could be added
    // twice.
    QueueList(r, shrink, 0);
    // r is deleted before the engine runs, so this order depends on AddPolygon not holding on to
    // the polygons it was given.
    SAS_DeleteList(r);
    return TakeResult(0);
}

DBD_GeomHdr* DFF_Check::Expand(DBD_GeomHdr** p, long grow, long shrink, int byWidth)
{
    if (!p)
        return nullptr;
    DBD_GeomHdr* in = FlattenGroupArg(*p);
    DBD_GeomHdr* r = Expand(in, grow, shrink, byWidth);
    // The list form of Expand does not hand its input back, so the operand can be deleted whatever
    // the result; *p then takes over the new list.
    SAS_DeleteList(in);
    *p = r;
    return r;
}

// The consuming forms: op 0 union, 1 difference, 2 intersection.
DBD_GeomHdr* DFF_Check::Consume(DBD_GeomHdr** a, DBD_GeomHdr** b, int op)
{
    if (!a || !b)
        return nullptr;
    // Groups are flattened first because the list forms walk plain next links; from here on la and
    // lb stand for the operands.
    DBD_GeomHdr* la = FlattenGroupArg(*a);
    DBD_GeomHdr* lb = FlattenGroupArg(*b);
    // Nothing to cut with: a stays whole (the list form hands a itself
    // back, which must not be deleted as an operand).
    if (op == 2 && !lb) {
        *a = la;
        return la;
    }
    // An empty la makes the difference and the intersection null, and lb is still consumed below.
    DBD_GeomHdr* r = op == 0 ? Merge(la, lb) : op == 1 ? Subtract(la, lb) : Cross(la, lb);
    SAS_DeleteList(la);
    SAS_DeleteList(lb);
    *a = r;
    *b = nullptr;
    return r;
}

DBD_GeomHdr* DFF_Check::Merge(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return Consume(a, b, 0);
}

DBD_GeomHdr* DFF_Check::Subtract(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return Consume(a, b, 1);
}

DBD_GeomHdr* DFF_Check::Cross(DBD_GeomHdr** a, DBD_GeomHdr** b)
{
    return Consume(a, b, 2);
}

DB_GeomGroup* DFF_Check::MergeToGroup(DBD_GeomHdr** p)
{
    if (!p)
        return nullptr;
    DBD_GeomHdr* in = FlattenGroupArg(*p);
    area.SetInput(1, 1, 1);
    area.SetInput(0, 0, 1);
    QueueList(in, 0, 1);
    // The tree does not pass through TakeResult, so the temporary list has to be dropped here.
    DB_GeomGroup* tree = area.CreateTree();
    SAS_DeleteList(area.tempList);
    area.tempList = nullptr;
    SAS_DeleteList(in);
    *p = tree;
    return tree;
}

DBD_GeomHdr* DFF_Check::CreateList()
{
    // Evaluates what was queued directly, for instance by AddBox, under the input settings in
    // force.
    return TakeResult(0);
}

int DFF_Check::AddBox(SYS_Box& box, long offset, int side)
{
    DBD_GeomHdr* poly = BoxToPoly(box);
    if (!poly)
        return 0;
    if (offset == 0 && side != 0) {
        // On this path the polygon is handed to the engine and not deleted here, unlike the offset
        // path below, where it is deleted after queueing.
        area.AddGeomInt(poly, static_cast<short>(side));
        return 1;
    }
    // Side 0 queues nothing; the box polygon goes either way.
    if (offset != 0)
        area.AddPolygon(poly, offset, static_cast<short>(side), 1);
    poly->Delete();
    return 1;
}

DBD_GeomHdr* DFF_Check::Merge(ComLayer& layer)
{
    // The layer's scan is cleared before the geometry under it is replaced. The old list is
    // deleted after the merge has read it, and the returned list still belongs to the layer.
    layer.ClearScan();
    DBD_GeomHdr* old = layer.geomList;
    layer.geomList = Merge(old, nullptr);
    SAS_DeleteList(old);
    return layer.geomList;
}

DBD_GeomHdr* DFF_Check::Subtract(ComLayer& layer, DBD_GeomHdr* list)
{
    layer.ClearScan();
    DBD_GeomHdr* old = layer.geomList;
    // list is not consumed and stays with the caller; just the layer's own old geometry is
    // deleted.
    layer.geomList = Subtract(old, list);
    SAS_DeleteList(old);
    return layer.geomList;
}

int DFF_Check::DeletePolyList(DBD_GeomHdr* list)
{
    SAS_DeleteList(list);
    return 0;
}

void DFF_Check::CreateHdrList(DB_GeomGroup* group)
{
    // Init leaves hdrListTarget null, so this does nothing until a target has been set.
    if (hdrListTarget)
        SAS_SetListNext(hdrListTarget, CreateGeomList(group));
}
