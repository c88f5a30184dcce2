// The pin-hole check (voids that close when the copper grows by half the
// size) and the silkscreen-over-pads check (silkscreen grown by half the
// clearance, cut with the pads) of the check frame.
#include <cmath>

#include "sas_dffcheck.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "sdb_geom.h"
#include "sdb_profiler.h"

namespace {

// Profiler sensors, registered at their first start.
short vcPinHoleSensor = -1;
short vcSilkSensor = -1;

void VcPushFront(DBD_GeomHdr** list, DBD_GeomHdr* g)
{
    SAS_SetListNext(g, *list);
    *list = g;
}

// The extreme of one arc across a horizontal (axis 1) or vertical (axis 0)
// chord, relative to the chord, on the side the arc's travel puts it.
double VcArcExtreme(const DBD_GeomArc* a, int increasing, int axis, long base)
{
    if (!a)
        return 0;
    const double c = axis ? a->y : a->x;
    return (increasing ? c - a->radius : c + a->radius) - static_cast<double>(base);
}

}  // namespace

int TwoArcVoidTest(DBD_GeomHdr* p, long g)
{
    if (!p || p->GetPointCount() < 3)
        return 0;
    const SYS_Point a = p->GetPoint(0)->Get(), b = p->GetPoint(1)->Get();
    double first = 0, second = 0;
    if (a.y == b.y) {
        first = VcArcExtreme(p->GetArc(0), a.x < b.x, 1, b.y);
        second = VcArcExtreme(p->GetArc(1), b.x < a.x, 1, b.y);
    } else if (a.x == b.x) {
        first = VcArcExtreme(p->GetArc(0), a.y < b.y, 0, a.x);
        second = VcArcExtreme(p->GetArc(1), b.y < a.y, 0, a.x);
    } else {
        return -1;
    }
    return std::fabs(first - second) <= 2.0 * static_cast<double>(g) ? 1 : 0;
}

long DFF_Check::FindPinHoles(long layer, SYS_Box* box, long size)
{
    sizeMils2 = static_cast<double>(size / 38100);
    const long g = size > 8 ? static_cast<long>(static_cast<double>(size) * 0.5 - 4.0) : 0;
    grow2 = g;
    reach2 = g + 20;
    SetRegion(layer, box);
    if (!regionList)
        return 0;
    Statist::Start("PinHoles", vcPinHoleSensor, 0);
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p))
        StraightenPoly(p, 5.0);
    area.level0 = 0;
    area.level1 = 1;
    area.curInput = 0;
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p)) {
        if (!p->IsClockwise())
            continue;
        if (g == 0) {
            if (DBD_GeomHdr* copy = p->Copy(nullptr))
                VcPushFront(&errorList, copy);
            continue;
        }
        if (p->GetPointCount() < 3)
            continue;
        // A circular void across an axis-parallel chord is measured; any
        // other void is shrunk and seen to close.
        const int circular = p->GetPointCount() == 3 ? TwoArcVoidTest(p, g) : -1;
        if (circular >= 0) {
            if (circular)
                if (DBD_GeomHdr* copy = p->Copy(nullptr))
                    VcPushFront(&errorList, copy);
            continue;
        }
        // The void's inside as an area, shrunk by g (side 1 counts it
        // positive whatever its order): nothing left when the copper grown
        // by g closes it.
        p->SetFilledFlag(1);
        area.AddPolygon(p, -g, 1, 0);
        DBD_GeomHdr* r = RunDetached();
        if (!r) {
            if (DBD_GeomHdr* copy = p->Copy(nullptr))
                VcPushFront(&errorList, copy);
        } else {
            SAS_DeleteList(r);
        }
    }
    const long written = WriteErrors();
    Statist::End(vcPinHoleSensor, 0);
    return written;
}

long DFF_Check::FindSilkScreenOverPads(long silkLayer, long padLayer, long clearance)
{
    curTieTable = areaTieTable;
    grow1 = static_cast<long>(static_cast<double>(clearance) * 0.5 - 4.0);
    SetRegion(padLayer, nullptr);
    maskRegionList = regionList;
    regionList = nullptr;
    SetRegion(silkLayer, nullptr);
    if (!regionList || !maskRegionList) {
        // Nothing to compare: the list that came is not kept.
        SAS_DeleteList(regionList);
        SAS_DeleteList(maskRegionList);
        regionList = maskRegionList = nullptr;
        return 0;
    }
    Statist::Start("SilkScreen", vcSilkSensor, 0);
    area.curInput = 0;
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p)) {
        StraightenPoly(p, 5.0);
        p->SetFilledFlag(1);
        area.AddPolygon(p, grow1, 0, 0);
    }
    MakeWinList(maskRegionList, 1, nullptr);
    area.input1SecondList = maskRegionList;
    area.level0 = negativeLayer ? 1 : 0;
    area.level1 = 0;
    errorList = RunDetached();
    area.input1SecondList = nullptr;
    area.level1 = 1;
    const long written = WriteErrors();
    Statist::End(vcSilkSensor, 0);
    return written;
}
