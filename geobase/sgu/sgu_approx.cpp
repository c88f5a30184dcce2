// Arcs and circles replaced by straight pieces: an arc by a chain of
// vertices within a given deviation (inscribed, circumscribed or balanced),
// a circle or half circle by a regular octagon, into a point array, a
// vector or a polygon through its iterator.
#include <cmath>
#include <vector>

#include "sas_lowcross.h"
#include "sdb_poly.h"
#include "sgu.h"

namespace {

constexpr double kSguApPi = 3.14159265358979323846;
// 1 - cos(45 degrees): the sagitta of a quarter-turn chord per unit radius.
constexpr double kSguApQuarterSagitta = 0.29289321881345254;
constexpr double kSguApTan = 0.4142135623731;  // tan 22.5 degrees
constexpr double kSguApCos = 0.9238795325113;  // cos 22.5 degrees
constexpr double kSguApSin = 0.3826834323651;  // sin 22.5 degrees

// The vertices of one arc in order; returns the step count n.
int sgu_ap_vertices(const SYS_Point& start, const SYS_Point& end, const SYS_Point& c, long r, int mode, double dev,
                    std::vector<SYS_Point>* out)
{
    const double R = std::fabs(static_cast<double>(r));
    const double tol = mode == 0 ? 2 * dev : dev;
    const double W = mode >= 0 ? std::trunc(R + dev) : R;  // working radius
    double step = kSguApPi / 2, f = 0;
    if (W * kSguApQuarterSagitta > tol) {
        step = 2 * std::acos(1 - tol / W);
        if (mode == 0)
            f = 2 * std::acos(1 - dev / R);  // the end pieces' angle
    }
    SAS_Low_Cross lc;
    lc.SetEps(SAS_Low_Cross::kIntEps);
    lc.SetEps(1e-5);
    double a0 = 0, sweep = 0;
    lc.GetAngles(a0, sweep, &c, r, &start, &end);
    double s = std::fabs(sweep) - (mode == 0 ? f : 0);
    if (s < 0)
        s = 0;
    const int n = static_cast<int>(s / step) + 1;
    step = s / n;
    if (sweep < 0)
        step = -step, f = -f;
    if (n < 2)
        return n;
    const double cs = std::cos(step), sn = std::sin(step);
    double dx = static_cast<double>(start.x) - c.x, dy = static_cast<double>(start.y) - c.y;
    int count = n - 1;
    if (mode >= 0) {
        count = n;
        if (f == 0) {
            // On the tangent at the start, at angle step / 2.
            const double t = std::tan(step / 2);
            const double x = dx - t * dy, y = dy + t * dx;
            dx = x, dy = y;
        } else {
            // Radius k R puts the circle midway between vertices and piece
            // midpoints.
            const double k = 2 / (1 + std::cos(step / 2)), h = (step + f) / 2;
            const double x = k * (dx * std::cos(h) - dy * std::sin(h)), y = k * (dx * std::sin(h) + dy * std::cos(h));
            dx = x, dy = y;
        }
    } else {
        const double x = dx * cs - dy * sn, y = dx * sn + dy * cs;
        dx = x, dy = y;
    }
    for (int k = 0; k < count; ++k) {
        out->push_back(SYS_Point(SYS_Round(c.x + dx), SYS_Round(c.y + dy)));
        const double x = dx * cs - dy * sn, y = dx * sn + dy * cs;
        dx = x, dy = y;
    }
    return n;
}

// An octagon point table: two letters a coordinate, "R", "T", "C", "S" or
// "0" after its sign, x then y; points separated by blanks.
struct SguApOctagon {
    const char* ccw;  // r > 0
    const char* cw;   // r < 0
    bool absolute;    // the ApproxSAS forms: one order for either sign
};

const SguApOctagon kSguApCircleEx8 = {"-R+T -R-T -T-R +T-R +R-T +R+T +T+R -T+R",
                                      "-R+T -T+R +T+R +R+T +R-T +T-R -T-R -R-T", false};
const SguApOctagon kSguApUpHalfEx8 = {"+R+0 +R+T +T+R -T+R -R+T -R+0", "-R+0 -R+T -T+R +T+R +R+T +R+0", false};
const SguApOctagon kSguApDnHalfEx8 = {"-R+0 -R-T -T-R +T-R +R-T +R+0", "+R+0 +R-T +T-R -T-R -R-T -R+0", false};
const SguApOctagon kSguApSASUpEx8 = {"-R-T -R+T -T+R +T+R +R+T", nullptr, true};
const SguApOctagon kSguApSASDnEx8 = {"-R-T -T-R +T-R +R-T +R+T", nullptr, true};
const SguApOctagon kSguApCircleIn8 = {"-C+S -C-S -S-C +S-C +C-S +C+S +S+C -S+C",
                                      "-C+S -S+C +S+C +C+S +C-S +S-C -S-C -C-S", false};
const SguApOctagon kSguApUpHalfIn8 = {"+C+0 +C+S +S+C -S+C -C+S -C+0", "-C+0 -C+S -S+C +S+C +C+S +C+0", false};
const SguApOctagon kSguApDnHalfIn8 = {"-C+0 -C-S -S-C +S-C +C-S +C+0", "+C+0 +C-S +S-C -S-C -C-S -C+0", false};
const SguApOctagon kSguApSASUpIn8 = {"-C-S -C+S -S+C +S+C +C+S", nullptr, true};
const SguApOctagon kSguApSASDnIn8 = {"-C-S -S-C +S-C +C-S +C+S", nullptr, true};

// One coordinate: centre + offset; R exact, T, C and S truncated toward
// zero after the double sum.
long sgu_ap_coord(long centre, char sign, char what, long r)
{
    const double R = std::fabs(static_cast<double>(r));
    const int k = sign == '-' ? -1 : 1;
    switch (what) {
    case 'R':
        return centre + k * static_cast<long>(R);
    case 'T':
        return SYS_Trunc(centre + k * R * kSguApTan);
    case 'C':
        return SYS_Trunc(centre + k * R * kSguApCos);
    case 'S':
        return SYS_Trunc(centre + k * R * kSguApSin);
    default:
        return centre;
    }
}

// Writes the octagon's points into pts; returns their count.
int sgu_ap_octagon(const SguApOctagon& o, const SYS_Point& c, long r, SYS_Point* pts)
{
    const char* t = o.absolute || r >= 0 ? o.ccw : o.cw;
    int n = 0;
    for (; *t; t += t[4] ? 5 : 4)
        pts[n++] = SYS_Point(sgu_ap_coord(c.x, t[0], t[1], r), sgu_ap_coord(c.y, t[2], t[3], r));
    return n;
}

// The iterator form: the points inserted before the current point, which
// is left on the last of them.
void sgu_ap_octagon_iter(const SguApOctagon& o, const SYS_Point& c, long r, ODB_PolyGeomIter* it)
{
    static SYS_Point pts[8];  // the function's own point array
    const int n = sgu_ap_octagon(o, c, r, pts);
    if (!it || !it->GetParent())
        return;
    SGU::InsertApproxPoints(it, pts, n, 1);
}

}  // namespace

void SGU::InsertApproxPoints(ODB_PolyGeomIter* it, const SYS_Point* pts, long k, int currentOnLast)
{
    const int empty = !it->m_first || it->m_last < it->m_first;
    const long f = empty ? 0 : it->IndexOf(it->m_first), l = empty ? -1 : it->IndexOf(it->m_last);
    const long c = it->IndexOf(it->m_cur);
    const long at = c >= 0 ? c : 0;
    std::vector<DBD_GeomPoint> items(static_cast<size_t>(k));
    for (long i = 0; i < k; ++i)
        items[static_cast<size_t>(i)] = {pts[i].x, pts[i].y, 0};
    it->m_parent->Insert(at * 12, k * 12, items.data());
    it->Place(f, l + k, currentOnLast ? at + k - 1 : c >= 0 ? c + k : -1);
}

int SGU::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius, int mode,
                        ODB_PolyGeomIter* it, double deviation)
{
    std::vector<SYS_Point> pts;
    const int n = sgu_ap_vertices(start, end, centre, radius, mode, deviation, &pts);
    if (it && it->GetParent() && !pts.empty())
        InsertApproxPoints(it, pts.data(), static_cast<long>(pts.size()), 0);
    return n;
}

int SGU::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius, int mode,
                        LCC_Vector<SYS_Point>* out, double deviation)
{
    std::vector<SYS_Point> pts;
    const int n = sgu_ap_vertices(start, end, centre, radius, mode, deviation, &pts);
    if (out)
        for (const SYS_Point& q : pts)
            out->Add(q);
    return n;
}

#define SGU_AP_OCTAGON(name, table)                                             \
    void SGU::name(const SYS_Point& centre, long radius, SYS_Point* pts)        \
    {                                                                           \
        sgu_ap_octagon(table, centre, radius, pts);                             \
    }                                                                           \
    void SGU::name(const SYS_Point& centre, long radius, ODB_PolyGeomIter* it)  \
    {                                                                           \
        sgu_ap_octagon_iter(table, centre, radius, it);                         \
    }

SGU_AP_OCTAGON(ApproximateCircleEx8, kSguApCircleEx8)
SGU_AP_OCTAGON(ApproximateUpHalfCircleEx8, kSguApUpHalfEx8)
SGU_AP_OCTAGON(ApproximateDnHalfCircleEx8, kSguApDnHalfEx8)
SGU_AP_OCTAGON(ApproxSASUpHalfCircleEx8, kSguApSASUpEx8)
SGU_AP_OCTAGON(ApproxSASDnHalfCircleEx8, kSguApSASDnEx8)
SGU_AP_OCTAGON(ApproximateCircleIn8, kSguApCircleIn8)
SGU_AP_OCTAGON(ApproximateUpHalfCircleIn8, kSguApUpHalfIn8)
SGU_AP_OCTAGON(ApproximateDnHalfCircleIn8, kSguApDnHalfIn8)
SGU_AP_OCTAGON(ApproxSASUpHalfCircleIn8, kSguApSASUpIn8)
SGU_AP_OCTAGON(ApproxSASDnHalfCircleIn8, kSguApSASDnIn8)

#undef SGU_AP_OCTAGON
