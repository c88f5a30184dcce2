// The area handle (a shared, reference-counted engine made on first use)
// and the two arc point generators with the shared half-circle tables.
#include "sas_handle.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "sdb_geom.h"

// ---------------------------------------------------------------------------
// Handles.

AreaData* ReleaseArea(AreaData* d)
{
    if (!d)
        return nullptr;
    // A count of 2 drops to 1 and the caller gets the living engine back; a count of 1 ends in the
    // delete and a null result.
    if (--d->refCount > 0)
        return d;
    delete d;
    return nullptr;
}

SAS_Area& SAS_Area::operator=(const SAS_Area& o)
{
    if (o.m_data == m_data)  // the same share, or this handle itself
        return *this;
    // The new share is counted before the old one goes, so deleting the old engine cannot take the
    // new one with it. An empty o leaves this handle empty too.
    AreaData* d = o.m_data;
    if (d)
        ++d->refCount;
    ReleaseArea(m_data);
    m_data = d;
    return *this;
}

AreaData* SAS_Area::Engine()
{
    // A handle assigned from an empty one shares nothing: each makes its own engine here. When
    // memory runs out the result is null, so callers test it.
    if (!m_data) {
        m_data = new (std::nothrow) AreaData;
        if (m_data)
            m_data->refCount = 1;
    }
    return m_data;
}

int SAS_Area::AddPolygon(DBD_GeomHdr* g, long dist, short side, short orient)
{
    AreaData* d = Engine();
    return d ? d->AddPolygon(g, dist, side, orient) : 0;
}

int SAS_Area::AddGeom(DBD_GeomHdr* g, short side0, short side1, short second)
{
    AreaData* d = Engine();
    if (!d || !g || g->GetPointCount() < 2)
        return 0;
    // Counted before the engine answers, so a geometry it turns down counts as well; AddGeomCent
    // leaves this count alone.
    ++d->inputCount;
    return d->AddGeom(g, side0, side1, second);
}

int SAS_Area::AddGeomCent(DBD_GeomHdr* g, short second)
{
    AreaData* d = Engine();
    if (!d || !g)
        return 0;
    g->GetData()->dataFlags |= 0x800000u;
    return d->AddGeom(g, 0, 0, second);
}

// ---------------------------------------------------------------------------
// Rotation within a chord tolerance.

void ArcApx1::Start(const SYS_Point& start, const SYS_Point& endPt, const SYS_Point& c, long r)
{
    centre = c;
    stop = SYS_Point(endPt.x - 4, endPt.y);
    const double R = std::fabs(double(r));
    // A zero radius, or a chord tolerance that reaches across the whole
    // circle, fixes no step: such arcs get no inner point.
    if (R == 0 || tolerance >= 2 * R) {
        phase = -1;
        return;
    }
    // cs and sn belong to half the step angle, where the chord's greatest distance from the
    // circle, R - R * cs, equals the tolerance. The double-angle formulas give the full step. With
    // R = 1000 and tolerance 20, cs is 0.98 and cosStep 0.9208, a turn of about 23 degrees.
    const double cs = (R - tolerance) / R;
    const double sn = std::sqrt(1 - cs * cs);
    cosStep = 2 * cs * cs - 1;
    sinStep = 2 * sn * cs;
    if (r < 0)
        sinStep = -sinStep;
    v[0][0] = double(start.x) - c.x;
    v[0][1] = double(start.y) - c.y;
    phase = 0;
}

int ArcApx1::Next(SYS_Point* out)
{
    if (phase < 0 || !out)
        return 0;
    const double* a = v[phase];
    double* b = v[1 - phase];
    // The turn uses the unrounded offset, so truncating the output does not add up from point to
    // point. The slots of v alternate because both old coordinates go into each new one.
    b[0] = a[0] * cosStep - a[1] * sinStep;
    b[1] = a[0] * sinStep + a[1] * cosStep;
    phase = 1 - phase;
    // Truncated toward zero.
    *out = SYS_Point(static_cast<long>(centre.x + b[0]), static_cast<long>(centre.y + b[1]));
    // The point is written even when the result is 0. Only x is tested, which suits arcs running
    // to the right.
    return out->x < stop.x;
}

// ---------------------------------------------------------------------------
// The shared half-circle tables.

namespace {

constexpr double kApxPi = 3.14159265358979323846;
constexpr int kAskedSize = 1800;
constexpr int kFallbackSize = 1801;
constexpr double kStartTolerance = 38100.0;  // one mil until a tolerance is given

struct ApxTables {
    int n = 0;
    int half = 0;
    std::vector<double> cosv, sinv;
    std::vector<int16_t> below;  // first index whose sine lies below -(k + 1) / half
    double tolerance = kStartTolerance;
    int instances = 0;
};

ApxTables& apx_tables()
{
    static ApxTables t;
    return t;
}

}  // namespace

void ArcApx2::BuildTables(int n, double tol)
{
    ApxTables& t = apx_tables();
    if (n <= 0)
        n = t.n > 0 ? t.n : kFallbackSize;
    if (tol != 0)
        t.tolerance = tol;
    t.n = n;
    t.half = n / 2;
    const int half = t.half;
    const double step = kApxPi / (n - 1);
    t.cosv.assign(static_cast<size_t>(n), 0.0);
    t.sinv.assign(static_cast<size_t>(n), 0.0);
    for (int i = 1; i < half; ++i) {
        t.cosv[i] = std::cos(kApxPi + i * step);
        t.sinv[i] = std::sin(kApxPi + i * step);
    }
    // The right quarter mirrors the left about the lowest point: same sine, opposite cosine. The
    // middle and both ends are then set to exact values.
    for (int j = 1; j < half && half + j < n; ++j) {
        t.cosv[half + j] = -t.cosv[half - j];
        t.sinv[half + j] = t.sinv[half - j];
    }
    t.cosv[0] = -1, t.sinv[0] = 0;
    t.cosv[half] = 0, t.sinv[half] = -1;
    t.cosv[n - 1] = 1, t.sinv[n - 1] = 0;
    t.below.assign(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        // With n = 1800 and k = 449 the limit is -0.5, first passed at index 300. From k = half -
        // 1 on no sine is low enough and n - 1 is stored.
        const double limit = -double(k + 1) / half;
        int i = 0;
        while (i < n && !(t.sinv[i] < limit))
            ++i;
        t.below[k] = static_cast<int16_t>(i < n ? i : n - 1);
    }
}

int ArcApx2::TableSize()
{
    return apx_tables().n;
}

double ArcApx2::TableTolerance()
{
    return apx_tables().tolerance;
}

const double* ArcApx2::CosTable()
{
    return apx_tables().cosv.data();
}

const double* ArcApx2::SinTable()
{
    return apx_tables().sinv.data();
}

ArcApx2::ArcApx2()
{
    ApxTables& t = apx_tables();
    // The first living instance builds the tables; passing 0 keeps a tolerance that an earlier
    // BuildTables set.
    if (t.instances++ == 0)
        BuildTables(kAskedSize, 0);
}

ArcApx2::~ArcApx2()
{
    ApxTables& t = apx_tables();
    if (--t.instances == 0) {
        // Pointers handed out by CosTable and SinTable end here, while n and the tolerance stay.
        t.cosv.clear();
        t.cosv.shrink_to_fit();
        t.sinv.clear();
        t.sinv.shrink_to_fit();
        t.below.clear();
        t.below.shrink_to_fit();
    }
}

void ArcApx2::Start(const SYS_Point& start, const SYS_Point& endPt, const SYS_Point& c, long r)
{
    const ApxTables& t = apx_tables();
    centre = c;
    radius = r < 0 ? -r : r;
    signedR = r;
    index = end = 0;
    step = 1;
    // A zero radius gives no inner point.
    if (r == 0 || t.n == 0)
        return;
    auto at = [&](const SYS_Point& p) {
        long i = static_cast<long>((double(c.y) - p.y) / double(r) * t.half);
        return p.x > c.x ? t.n - i : i;
    };
    index = at(start);
    end = at(endPt);
    // For a tolerance of a thousandth of the radius and half = 900, 899.1 is cut to 899 and the
    // step is 2.
    step = 2 * (t.half - static_cast<long>((1 - t.tolerance / double(radius)) * t.half));
    if (step < 1)
        step = 1;
}

int ArcApx2::Next(SYS_Point* out)
{
    const ApxTables& t = apx_tables();
    // Stepping before the test leaves out the start index, and the test leaves out the end index.
    index += step;
    if (index >= end || index < 0 || index >= t.n || !out)
        return 0;
    *out = SYS_Point(centre.x + static_cast<long>(radius * t.cosv[index]),
                     centre.y + static_cast<long>(signedR * t.sinv[index]));
    return 1;
}
