// Low-level crossing arithmetic of the scan-line engine: point positions on
// segments, rays and arcs, projections, crossings of lines, segments, rays,
// circles and arcs, arc boxes, lengths and angles, circle tangents and a few
// floating-point line constructions. Integer coordinates in; crossings are
// computed in double precision and rounded half away from zero (saturated
// to the 32-bit range). Every touching, end and tangency decision is made
// against the object's two tolerances.
#pragma once

#include <cstdint>

#include "sysgeom.h"

// Square root refined by one Newton step; 0 for 0 (and for negative input).
double l_sqrt(double v);

class SAS_Low_Cross {
public:
    static constexpr long kIntEps = 2;           // integer tolerance, units
    static constexpr double kFloatEps = 1e-5;    // floating tolerance; 0: exact mode
    static constexpr double kCoordLimit = 1066800000.0;

    SAS_Low_Cross();
    SAS_Low_Cross(const SAS_Low_Cross& o);
    SAS_Low_Cross& operator=(const SAS_Low_Cross& o);

    void SetEps(long e) { m_eps = e; }
    void SetEps(double e) { m_feps = e; }

    // Positions: 0 off, 1 and 3 at an end, 2 inside (kept as position).
    int PntPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int PntPosition0(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int PntRayPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int PntPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r);
    int PntPosition0(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r);

    SYS_Point Projection(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    SYS_Point Projection(const SYS_Point* p, const SYS_Point* c, long r);
    int IntPntLin(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int IntPntCir(const SYS_Point* p, const SYS_Point* c, long r);
    int IntPntSeg(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b);
    int IntPntArc(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r);

    // Crossings: counts (3: the lines coincide); out null uses the object's pair.
    int IntLinLin(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2, SYS_Point* out = nullptr);
    int IntSegSeg(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2, SYS_Point* out = nullptr);
    int IntRayRay(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2, SYS_Point* out = nullptr);
    int IntCirCir(const SYS_Point* c1, long r1, const SYS_Point* c2, long r2, int max, SYS_Point* out = nullptr);
    int IntCirLin(const SYS_Point* c, long r, const SYS_Point* a, const SYS_Point* b, int max, SYS_Point* out = nullptr);
    int IntArcArc(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* c1, long r1, const SYS_Point* a2,
                  const SYS_Point* b2, const SYS_Point* c2, long r2, int max, SYS_Point* out = nullptr);
    int IntArcSeg(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r, const SYS_Point* sa,
                  const SYS_Point* sb, int max, SYS_Point* out = nullptr);

    // Crossings of sweep segments (centre d0, d1 and signed radius d2 of an
    // arc piece; slope d0 and intercept d1 of a straight piece, kind 1 for a
    // vertical one at end.x); points stay unrounded in the crossing fields.
    template <class Seg>
    int IntCirCir(const Seg* s1, const Seg* s2);
    template <class Seg>
    int IntCirLin(const Seg* arc, const Seg* line);

    // The kernel: crossings of the working circle and the working line.
    int GetCrossPnt();

    void GetBox(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r, SYS_Box& box);
    void GetBox(const SYS_Point* a, const SYS_Point* b, SYS_Box& box);
    double GetLength(const SYS_Point* a, const SYS_Point* b);
    double GetLength(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r);
    void GetLine(const SYS_Point& a, const SYS_Point& b, double* A, double* B, double* C) const;
    static double sas_atan2(double y, double x);
    int GetAngles(double& start, double& sweep, const SYS_Point* c, long r, const SYS_Point* a, const SYS_Point* b);
    int GetAngles(long& start, long& sweep, const SYS_Point* c, long r, const SYS_Point* a, const SYS_Point* b);

    void GetTangent(const SYS_Circle& c1, const SYS_Circle& c2, SYS_Point* t1, SYS_Point* t2);
    void ShiftLine(const SYS_Point& p1, const SYS_Point& p2, double d);
    void GetOrthoLine(double x, double y, double dx, double dy);
    void Normalize(double* a, double* b, double* c);
    short IntLinLin(double& x, double& y, double a1, double b1, double c1, double a2, double b2, double c2);
    short IntLinCir(double& x1, double& y1, double& x2, double& y2, double a, double b, double c, double cx, double cy,
                    double r);
    short IntCirCir(double& x1, double& y1, double& x2, double& y2, double cx1, double cy1, double r1, double cx2,
                    double cy2, double r2);
    int GetCenterLine(const SYS_Point& p1, const SYS_Point& p2, double* a, double* b, double* c);
    int GetArc(const SYS_Point& a, const SYS_Point& b, const SYS_Point& m, SYS_Point* c, long* r);

    // Results of the last operations, read by callers.
    long GetEps() const { return m_eps; }
    double GetFloatEps() const { return m_feps; }
    double GetA() const { return m_a; }
    double GetB() const { return m_b; }
    double GetC() const { return m_c; }
    double GetCrossX(int i) const { return m_x[i]; }
    double GetCrossY(int i) const { return m_y[i]; }
    const SYS_Point* GetOutput() const { return m_out; }
    int GetCount() const { return m_count; }
    int GetPosition() const { return m_position; }

    // Rounding of the whole library's crossings: half away from zero,
    // saturated to the 32-bit coordinate range.
    static int32_t Round(double v);

private:
    int OnArc(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r) const;
    int Within(const SYS_Point* p, const SYS_Point* q) const;
    const SYS_Point* SharedEnd(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2);
    int LineDegenerate(double v) const { return v < m_feps || v == 0.0; }
    int FinishRounded(int n, int max, SYS_Point* out);
    // Circle-circle set-up of the kernel with the reference circle given.
    int CirCirKernel(double cax, double cay, double ra, double cbx, double cby, double rb);
    int KeepOnBoth(int n, SYS_Point* out, const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* c1, long r1,
                   const SYS_Point* a2, const SYS_Point* b2, const SYS_Point* c2, long r2);

    long m_eps;          // integer tolerance
    double m_feps;       // floating tolerance
    double m_cx, m_cy;   // working centre
    double m_a, m_b, m_c;  // working line (relative to the centre in the kernel)
    double m_R;          // working radius
    double m_x[2], m_y[2];  // crossings, absolute, unrounded
    SYS_Point m_pts[2];  // own output pair
    SYS_Point* m_out;    // array that received the last rounded crossings
    int m_count;         // count or code of the last crossing operation
    int m_position;      // code of the last position operation
};

// Centre of the arc of signed radius r from a to b (the shorter arc in r's
// direction): 1, or 0 without one.
int GetArcCenter(const SYS_Point* a, const SYS_Point* b, long r, SYS_Point* c);

// Diagnostic of the circle crossing at the coordinate limit; writes its
// report to path.
void TestCirCirAccuracy(const char* path = "d://test.txt");

template <class Seg>
int SAS_Low_Cross::IntCirCir(const Seg* s1, const Seg* s2)
{
    double r1 = s1->d2 < 0 ? -s1->d2 : s1->d2, r2 = s2->d2 < 0 ? -s2->d2 : s2->d2;
    if (r1 == r2 && s1->d0 == s2->d0 && s1->d1 == s2->d1)
        return 0;  // one circle: count and points stay as they were
    bool firstIsRef = r1 < r2 || (r1 == r2 && (s1->d1 < s2->d1 || (s1->d1 == s2->d1 && s1->d0 < s2->d0)));
    const Seg* ref = firstIsRef ? s1 : s2;
    const Seg* other = firstIsRef ? s2 : s1;
    return CirCirKernel(ref->d0, ref->d1, firstIsRef ? r1 : r2, other->d0, other->d1, firstIsRef ? r2 : r1);
}

template <class Seg>
int SAS_Low_Cross::IntCirLin(const Seg* arc, const Seg* line)
{
    m_cx = arc->d0;
    m_cy = arc->d1;
    m_R = arc->d2 < 0 ? -arc->d2 : arc->d2;
    if (line->kind == 1) {
        m_a = 1;
        m_b = 0;
        m_c = m_cx - line->end.x;
    } else {
        m_a = line->d0;
        m_b = -1;
        m_c = line->d0 * m_cx + line->d1 - m_cy;
    }
    return GetCrossPnt();
}
