// The etching checks of the check frame: acid traps (the copper closed,
// what the closing filled in kept) and slivers (the copper opened, what the
// opening removed kept), their perimeter and corner filters, and the marking
// of sharp corners.
#include <cmath>
#include <vector>

#include "sas_dffcheck.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "sdb_geom.h"
#include "sdb_poly.h"
#include "sdb_profiler.h"

namespace {

// Cosine of one degree: a smaller turn is no bend.
constexpr double kEcBend = 0.99984769515;
// An arc of a radius this close to the erosion radius was made by the grow
// and shrink steps.
constexpr double kEcErosionArc = 80.0;
// Marker wedge radius, 10 mils.
constexpr double kEcMarker = 381000.0;
constexpr double kEcDiag = 0.7071067811865476;

// Profiler sensors, registered at their first start.
short ecTrapSensor = -1;
short ecTrapFilterSensor = -1;
short ecSliverSensor = -1;
short ecSliverFilterSensor = -1;
short ecAnglesSensor = -1;

struct EcDir {
    double x = 0, y = 0;
    int valid = 0;
};

// A unit direction, exact on the axes and the diagonals.
EcDir EcUnit(double dx, double dy)
{
    EcDir d;
    d.valid = 1;
    if (dy == 0) {
        d.x = dx > 0 ? 1.0 : -1.0;
    } else if (dx == 0) {
        d.y = dy > 0 ? 1.0 : -1.0;
    } else if (std::fabs(dx) == std::fabs(dy)) {
        d.x = dx > 0 ? kEcDiag : -kEcDiag;
        d.y = dy > 0 ? kEcDiag : -kEcDiag;
    } else {
        const double len = std::sqrt(dx * dx + dy * dy);
        d.x = dx / len;
        d.y = dy / len;
    }
    return d;
}

// The tangent of an arc at its point P, in the arc's direction of travel;
// none for an erosion arc when R is given (R > 0).
EcDir EcTangent(const DBD_GeomArc* a, const SYS_Point& P, double R)
{
    const double r = a->radius;
    if (R > 0 && ((r >= 1 && std::fabs(R - r) < kEcErosionArc) || (r < 1 && std::fabs(R + r) < kEcErosionArc)))
        return EcDir{};
    if (r >= 1)
        return EcUnit(double(a->y) - P.y, double(P.x) - a->x);
    return EcUnit(double(P.y) - a->y, double(a->x) - P.x);
}

// The corners of a polygon as (incoming, outgoing, point) in order, the
// first point's incoming direction that of the last piece.
template <class Visit>
void EcWalkCorners(DBD_GeomHdr* t, double R, Visit visit)
{
    const long n = t->GetPointCount();
    const auto pt = [&](long i) { return t->GetPoint(i)->Get(); };
    EcDir p;
    if (const DBD_GeomArc* a = t->GetArc(n - 2))
        p = EcTangent(a, pt(n - 1), R);
    else
        p = EcUnit(double(pt(n - 1).x) - pt(n - 2).x, double(pt(n - 1).y) - pt(n - 2).y);
    for (long i = 0; i + 1 < n; ++i) {
        EcDir d, next;
        if (const DBD_GeomArc* a = t->GetArc(i)) {
            d = EcTangent(a, pt(i), R);
            next = EcTangent(a, pt(i + 1), R);
        } else {
            d = next = EcUnit(double(pt(i + 1).x) - pt(i).x, double(pt(i + 1).y) - pt(i).y);
        }
        if (p.valid && d.valid && !visit(p, d, pt(i)))
            return;
        p = next;
    }
}

void EcPushFront(DBD_GeomHdr** list, DBD_GeomHdr* g)
{
    SAS_SetListNext(g, *list);
    *list = g;
}

// The region as groups: a polygon and the voids that follow it.
std::vector<std::vector<DBD_GeomHdr*>> EcGroups(DBD_GeomHdr* list)
{
    std::vector<std::vector<DBD_GeomHdr*>> groups;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        if (groups.empty() || !g->IsClockwise())
            groups.emplace_back();
        groups.back().push_back(g);
    }
    return groups;
}

}  // namespace

int CornerFilter(DBD_GeomHdr* t, double c, long R, int turnSign)
{
    if (!t || t->GetNodeType() != SGN_POLYGON || t->GetPointCount() < 3)
        return 0;
    int bends = 0, sharp = 0;
    const double side = turnSign ? 1.0 : -1.0;
    EcWalkCorners(t, static_cast<double>(R), [&](const EcDir& p, const EcDir& d, const SYS_Point&) {
        const double dot = d.x * p.x + d.y * p.y;
        if (dot < kEcBend)
            ++bends;
        if (dot < c && (d.y * p.x - d.x * p.y) * side > 0) {
            sharp = 1;
            return false;
        }
        return true;
    });
    return sharp || bends != 1 ? 1 : 0;
}

DBD_GeomHdr* DFF_Check::RunDetached()
{
    area.CrossArea();
    SAS_DeleteList(area.tempList);
    area.tempList = nullptr;
    DBD_GeomHdr* r = area.resultList;
    area.resultList = nullptr;
    return r;
}

int DFF_Check::FirstPass(const std::vector<DBD_GeomHdr*>& group, int first, int skip, long offset, DBD_GeomHdr** r1)
{
    for (DBD_GeomHdr* p : group) {
        p->SetFilledFlag(1);
        area.AddPolygon(p, offset, 0, 0);
    }
    if (first) {
        area.level0 = negativeLayer ? 1 : 0;
    } else if (skip) {
        SAS_DeleteList(area.tempList);
        area.tempList = nullptr;
        return 0;
    } else {
        area.level0 = 0;
    }
    *r1 = RunDetached();
    if (*r1)
        return 1;
    // The group vanished: all of it is reported.
    for (DBD_GeomHdr* p : group)
        if (DBD_GeomHdr* copy = p->Copy(nullptr))
            EcPushFront(&errorList, copy);
    return 0;
}

void DFF_Check::FilterCandidates(DBD_GeomHdr* r2, double lenLimit, double c, long reach)
{
    if (lenLimit == 0) {
        DBD_GeomHdr* tail = r2;
        while (SAS_ListNext(tail))
            tail = SAS_ListNext(tail);
        SAS_SetListNext(tail, errorList);
        errorList = r2;
        return;
    }
    // Candidates are outlines traced counter-clockwise on a negative layer
    // too (its region reaches outward, but the pieces are bounded): a sharp
    // corner turns left on both.
    const int turnSign = 1;
    for (DBD_GeomHdr* t = r2, *next = nullptr; t; t = next) {
        next = SAS_ListNext(t);
        if ((lenRatio != 0 && t->GetLength() <= lenLimit) || !CornerFilter(t, c, reach, turnSign))
            t->Delete();
        else
            EcPushFront(&errorList, t);
    }
}

long DFF_Check::FindAcidTraps(long layer, SYS_Box* box, long size, long angle)
{
    curTieTable = areaTieTable;
    sizeMils1 = static_cast<double>(size / 38100);
    grow1 = static_cast<long>(static_cast<double>(size) * 0.5 - 4.0);
    reach1 = grow1 + 20;
    margin = 20;
    SetAngle(angle);
    Statist::Start("DFF_Trap", ecTrapSensor, 0);
    double c = 0.0;
    if (angle == 0) {
        lenLimit1 = static_cast<double>(grow1) * lenRatio;
    } else {
        c = std::cos(M_PI - angle1);
        lenLimit1 = TrapLength(static_cast<double>(grow1), angle1, static_cast<double>(reach1)) + 16;
        if (lenRatio != 0)
            lenLimit1 *= lenRatio;
    }
    SetRegion(layer, box);
    if (!regionList) {
        Statist::End(ecTrapSensor, 0);
        return 0;
    }
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p))
        StraightenPoly(p, 5.0);
    area.curInput = 0;
    const std::vector<std::vector<DBD_GeomHdr*>> groups = EcGroups(regionList);
    for (size_t k = 0; k < groups.size(); ++k) {
        const std::vector<DBD_GeomHdr*>& group = groups[k];
        DBD_GeomHdr* r1 = nullptr;
        if (!FirstPass(group, k == 0, group.front()->GetPointCount() < 4, grow1, &r1))
            continue;
        // The closing less the group itself: the group's copies remove area.
        for (DBD_GeomHdr* p : group)
            area.AddPolygon(p, 0, 0, 0);
        InverseArea(area.tempList);
        for (DBD_GeomHdr* q = r1; q; q = SAS_ListNext(q)) {
            q->SetFilledFlag(1);
            area.AddPolygon(q, -reach1, 0, 0);
        }
        SAS_DeleteList(r1);
        area.level0 = 0;
        DBD_GeomHdr* r2 = RunDetached();
        if (r2) {
            Statist::Start("FilterTrap", ecTrapFilterSensor, 0);
            FilterCandidates(r2, lenLimit1, c, reach1);
            Statist::End(ecTrapFilterSensor, 0);
        }
    }
    const long written = WriteErrors();
    Statist::End(ecTrapSensor, 0);
    return written;
}

long DFF_Check::FindSlivers(long layer, SYS_Box* box, long width)
{
    curTieTable = areaTieTable;
    sizeMils2 = static_cast<double>(width / 38100);
    grow2 = static_cast<long>(static_cast<double>(width) * 0.5 - 4.0);
    reach2 = grow2 + 20;
    double c = 0.0;
    if (angle2 != 0) {
        c = std::cos(M_PI - angle2);
        lenLimit2 = TrapLength(static_cast<double>(grow2), angle2, static_cast<double>(reach2)) + 16;
        if (lenRatio != 0)
            lenLimit2 *= lenRatio;
    } else {
        lenLimit2 = static_cast<double>(grow2) * lenRatio;
    }
    SetRegion(layer, box);
    if (!regionList)
        return 0;
    for (DBD_GeomHdr* p = regionList; p; p = SAS_ListNext(p))
        StraightenPoly(p, 5.0);
    Statist::Start("Sliver", ecSliverSensor, 0);
    area.curInput = 0;
    const std::vector<std::vector<DBD_GeomHdr*>> groups = EcGroups(regionList);
    for (size_t k = 0; k < groups.size(); ++k) {
        const std::vector<DBD_GeomHdr*>& group = groups[k];
        DBD_GeomHdr* r1 = nullptr;
        if (!FirstPass(group, k == 0, group.size() == 1 && group.front()->GetPointCount() < 4, -grow2, &r1))
            continue;
        // The group less its opening: the opening's copies remove area.
        for (DBD_GeomHdr* q = r1; q; q = SAS_ListNext(q)) {
            q->SetFilledFlag(1);
            area.AddPolygon(q, reach2, 0, 0);
        }
        InverseArea(area.tempList);
        SAS_DeleteList(r1);
        for (DBD_GeomHdr* p : group)
            area.AddPolygon(p, 0, 0, 0);
        area.level0 = 0;
        DBD_GeomHdr* r2 = RunDetached();
        if (r2) {
            Statist::Start("FilterSliv", ecSliverFilterSensor, 0);
            FilterCandidates(r2, lenLimit2, c, reach2);
            Statist::End(ecSliverFilterSensor, 0);
        }
    }
    const long written = WriteErrors();
    Statist::End(ecSliverSensor, 0);
    return written;
}

long DFF_Check::CheckMinAngle(DBD_GeomHdr* list, double& angle, DBD_GeomHdr** markers)
{
    if (!list)
        return 0;
    Statist::Start("DFF_Angles", ecAnglesSensor, 0);
    const int left = angle > 0;
    const double c = left ? std::cos(M_PI - angle) : std::cos(angle + M_PI);
    const auto toInt = [](double v) { return static_cast<int32_t>(v + (v < 0 ? -0.5 : 0.5)); };
    long count = 0;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        if (g->GetNodeType() != SGN_POLYGON || g->GetPointCount() < 3)
            continue;
        EcWalkCorners(g, 0.0, [&](const EcDir& p, const EcDir& d, const SYS_Point& P) {
            const double cross = p.x * d.y - p.y * d.x;
            const double dot = p.x * d.x + p.y * d.y;
            if (!(dot < c && (left ? cross > 0 : cross < 0)))
                return true;
            ++count;
            if (!markers)
                return true;
            DB_Poly* m = DB_Poly::CreateTemp(4, 0);
            if (!m)
                return true;
            const SYS_Point q1(toInt(P.x + kEcMarker * d.x), toInt(P.y + kEcMarker * d.y));
            const SYS_Point q2(toInt(P.x - kEcMarker * p.x), toInt(P.y - kEcMarker * p.y));
            const SYS_Point pts[4] = {P, q1, q2, P};
            for (int i = 0; i < 4; ++i) {
                m->GetPoint(i)->x = pts[i].x;
                m->GetPoint(i)->y = pts[i].y;
            }
            m->InsertArc(1, P, static_cast<long>(left ? kEcMarker : -kEcMarker));
            EcPushFront(markers, m);
            return true;
        });
    }
    Statist::End(ecAnglesSensor, 0);
    return count;
}
