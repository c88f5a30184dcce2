// Implicit lines, affine matrices and their decomposition into transform
// parameters.
#include "GmMatrix.h"

#include <cmath>

// ---- GmLCoord --------------------------------------------------------------

GmLCoord::GmLCoord(double a, double b, double c) : m_a(a), m_b(b), m_c(c) { Normalize(); }

// The line is a*x + b*y + c = 0, positive to the left of the direction from p1 to p2. For (0, 0)
// and (4, 0) this gives a = 0, b = 4, c = 0, so points above the x axis are positive.
GmLCoord::GmLCoord(const GmDPoint& p1, const GmDPoint& p2)
    : m_a(p1.y - p2.y), m_b(p2.x - p1.x), m_c(p1.x * p2.y - p2.x * p1.y)
{
    Normalize();
}

void GmLCoord::Normalize()
{
    // Scaling (a, b) to unit length makes a*x + b*y + c a true distance: 3, 4, 10 becomes 0.6,
    // 0.8, 2. Coincident points give a = b = 0, and the first test then avoids a division by zero.
    double s = m_a * m_a + m_b * m_b;
    if (std::fabs(s) >= GmEpsilon && std::fabs(s - 1.0) >= GmEpsilon) {
        double r = std::sqrt(s);
        m_a /= r;
        m_b /= r;
        m_c /= r;
    }
}

double GmLCoord::Distance(const GmDPoint& p) const { return std::fabs(SignedDistance(p)); }

int GmLCoord::PointOnLine(const GmDPoint& p, double tol) const
{
    double v = SignedDistance(p);
    if (std::fabs(v) <= tol)
        return 0;
    return v > 0.0 ? 1 : -1;
}

GmDPoint GmLCoord::Project(const GmDPoint& p) const
{
    // t is the position along the direction (b, -a); stepping -c along the normal then lands on
    // the line. For y = 3 (0, 1, -3) and the point (5, 9), t is 5 and the result is (5, 3). This
    // needs a unit normal.
    double t = m_b * p.x - m_a * p.y;
    return GmDPoint(m_b * t - m_a * m_c, -m_a * t - m_b * m_c);
}

bool GmLCoord::Intersect(const GmLCoord& line, GmDPoint& out) const
{
    // For unit normals this is the sine of the angle between the lines, so a value near zero means
    // parallel or coincident, and out stays untouched.
    double det = m_a * line.m_b - m_b * line.m_a;
    if (std::fabs(det) < GmEpsilon)
        return false;
    out = GmDPoint((m_b * line.m_c - line.m_b * m_c) / det, (line.m_a * m_c - m_a * line.m_c) / det);
    // A crossing beyond the coordinate range returns false too, but out has been written by then.
    return out.x >= -GmMaxCoord && out.x <= GmMaxCoord && out.y >= -GmMaxCoord &&
           out.y <= GmMaxCoord;
}

GmLCoord GmLCoord::ParallelThrough(const GmDPoint& p) const
{
    return GmLCoord(m_a, m_b, -(m_a * p.x + m_b * p.y));
}

GmLCoord GmLCoord::NormalThrough(const GmDPoint& p) const
{
    // The normal is turned by a quarter, and c is chosen so that p satisfies the new equation.
    return GmLCoord(m_b, -m_a, m_a * p.y - m_b * p.x);
}

// ---- GmXform ---------------------------------------------------------------

GmXform::GmXform(double xt, double yt, double angle, bool mirrored, double slant, double xs,
                 double ys, uint32_t mask, bool backwards)
    : m_xTrans(xt), m_yTrans(yt), m_angle(angle), m_mirrored(mirrored), m_slant(slant),
      m_xScale(xs), m_yScale(ys), m_mask(mask), m_backwards(backwards)
{
}

double GmNormalizeAngle(double deg, int32_t* nOut)
{
    // Four decimals kept, truncated; 3,600,000 steps make a full turn.
    const int64_t turn = 3600000;
    int64_t n = GmTruncToInt(deg * 10000.0);
    // The remainder of a negative number is not positive in C++, so negatives are mirrored around
    // the turn first: -90 is -900000 steps, which becomes 2700000, or 270 degrees.
    if (n > turn - 1)
        n = n % turn;
    else if (n < 0)
        n = (turn - 1) - (((turn - 1) - n) % turn);
    // The step count lets a caller test for an exact zero, as the slant does below.
    if (nOut)
        *nOut = static_cast<int32_t>(n);
    return static_cast<double>(n) / 10000.0;
}

GmXform::GmXform(const GmMatrix& m)
{
    m_mask = MaskDefault;
    // Must match the order in which the steps are taken apart here, so that GmMatrix(const
    // GmXform&) builds them up again correctly.
    m_backwards = true;
    // The images of (0, 0), (1, 0), (0, 1) and (1, 1) give the translation
    // and, less the translation, the vectors U, V and W. The vectors are
    // taken from the matrix's linear part directly: subtracting the
    // translated images would lose their low bits to a large translation.
    m_xTrans = m.Get(2, 0);
    m_yTrans = m.Get(2, 1);
    GmDPoint u(m.Get(0, 0), m.Get(0, 1));
    GmDPoint v(m.Get(1, 0), m.Get(1, 1));
    GmDPoint w = u + v;

    double theta = std::atan2(u.y, u.x);
    double c = std::cos(theta), s = std::sin(theta);
    // Turns by -theta, which lays U on the positive x axis and leaves V showing mirror, slant and
    // height.
    auto unrotate = [c, s](GmDPoint& q) { q = GmDPoint(q.x * c + q.y * s, q.y * c - q.x * s); };
    unrotate(v);
    unrotate(w);

    double angle = theta * GmRadToDeg;
    if (v.y > 0.0) {
        m_mirrored = false;
    } else {
        // V pointing down means a reflection. PreMirror negates x while the flip here is in y, and
        // the two differ by a half turn, hence the added 180. Rows (1, 0) and (0, -1) give
        // mirrored, 180 degrees and unit scales.
        m_mirrored = true;
        v.y = -v.y;
        w.y = -w.y;
        angle += 180.0;
    }
    m_angle = GmNormalizeAngle(angle);

    int32_t n = 0;
    m_slant = GmNormalizeAngle(std::atan2(v.x, v.y) * GmRadToDeg, &n);
    if (n != 0)
        m_mask |= MaskSlant;

    // W is U + V, so this difference is the length of U, and W's height is that of V. Rows (2, 0)
    // and (3, 3) give slant 45 and scales 2 and 3.
    m_xScale = w.x - v.x;
    m_yScale = w.y;
}

GmXform* GmXform::Copy() const { return new GmXform(*this); }

// Inverts each step and flips the order, since a chain is undone from its last step. The mirror is
// its own inverse and stays; both scales must be nonzero.
void GmXform::Invert()
{
    m_xTrans = -m_xTrans;
    m_yTrans = -m_yTrans;
    m_angle = 360.0 - m_angle;
    m_slant = -m_slant;
    m_xScale = 1.0 / m_xScale;
    m_yScale = 1.0 / m_yScale;
    m_backwards = !m_backwards;
}

bool GmXform::IsUniform() const
{
    // Scales decomposed from a matrix carry a few units of rounding in their
    // last place, so equal means equal to one part in 10^12 (or within 2^-52
    // near zero): that moves no point of the coordinate range by a
    // thousandth of a unit, while a rotation stays a rotation.
    const double scale = std::fmax(std::fabs(m_xScale), std::fabs(m_yScale));
    const double tol = std::fmax(GmEpsilon, 1e-12 * scale);
    // Mirroring and translation are not looked at, so a mirrored transform can still be uniform.
    return std::fabs(m_slant) < GmEpsilon && std::fabs(m_xScale - m_yScale) < tol;
}

// ---- GmMatrix --------------------------------------------------------------

GmMatrix::GmMatrix() { MakeIdentity(); }

GmMatrix::GmMatrix(const double m[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_m[r][c] = m[r][c];
}

GmMatrix::GmMatrix(const GmXform& x)
{
    MakeIdentity();
    // A step whose mask bit is clear is skipped, whatever its parameter holds.
    const uint32_t mask = x.GetMask();
    auto translate = [&] {
        if (mask & GmXform::MaskTranslate)
            PreTranslate(x.GetXTranslation(), x.GetYTranslation());
    };
    auto rotate = [&] {
        if (mask & GmXform::MaskRotate)
            PreRotate(x.GetAngle());
    };
    auto mirror = [&] {
        if (mask & GmXform::MaskMirror)
            PreMirror(x.IsMirroredInX());
    };
    auto slant = [&] {
        if (mask & GmXform::MaskSlant)
            PreShearX(x.GetSlant());
    };
    auto scale = [&] {
        if (mask & GmXform::MaskScale)
            PreScale(x.GetXScale(), x.GetYScale());
    };
    // Each pre-operation comes before everything applied so far, so the
    // step applied last here acts first on a point.
    if (x.IsBackwards()) {
        // Order changes the result: with a translation of (10, 0) and a scale of 2, (1, 0) goes to
        // (12, 0) here and to (22, 0) in the other branch.
        translate();
        rotate();
        mirror();
        slant();
        scale();
    } else {
        scale();
        slant();
        mirror();
        rotate();
        translate();
    }
}

GmMatrix::~GmMatrix() = default;

GmMatrix* GmMatrix::Copy() const { return new GmMatrix(*this); }

void GmMatrix::MakeIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_m[r][c] = r == c ? 1.0 : 0.0;
}

double GmMatrix::CalcDeterminant() const
{
    const auto& m = m_m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void GmMatrix::PostTranslate(double dx, double dy)
{
    m_m[2][0] += dx;
    m_m[2][1] += dy;
}

void GmMatrix::PostRotate(double deg)
{
    double r = deg * GmDegToRad;
    double c = std::cos(r), s = std::sin(r);
    // The translation row is turned too, because this rotation acts after the existing transform.
    for (auto& row : m_m) {
        double a = row[0], b = row[1];
        row[0] = c * a - s * b;
        row[1] = c * b + s * a;
    }
}

void GmMatrix::PostScale(double sx, double sy)
{
    for (auto& row : m_m) {
        row[0] *= sx;
        row[1] *= sy;
    }
}

void GmMatrix::PreTranslate(double dx, double dy)
{
    // The offset passes through the linear part first: under a scale of 2, PreTranslate(5, 0)
    // moves the result by 10, PostTranslate by 5.
    m_m[2][0] += dx * m_m[0][0] + dy * m_m[1][0];
    m_m[2][1] += dx * m_m[0][1] + dy * m_m[1][1];
}

void GmMatrix::PreRotate(double deg)
{
    double r = deg * GmDegToRad;
    double c = std::cos(r), s = std::sin(r);
    // The translation row stays as it is, since turning about the origin beforehand does not move
    // the origin.
    for (int col = 0; col < 2; ++col) {
        double r0 = m_m[0][col], r1 = m_m[1][col];
        m_m[0][col] = c * r0 + s * r1;
        m_m[1][col] = c * r1 - s * r0;
    }
}

void GmMatrix::PreMirror(bool flag)
{
    if (flag)
        PreScale(-1.0, 1.0);
}

void GmMatrix::PreScale(double sx, double sy)
{
    m_m[0][0] *= sx;
    m_m[0][1] *= sx;
    m_m[1][0] *= sy;
    m_m[1][1] *= sy;
}

void GmMatrix::PreShearX(double deg)
{
    double t = std::tan(deg * GmDegToRad);
    // x gains tan(deg) times y, so 45 degrees takes (0, 1) to (1, 1) on an identity matrix.
    m_m[1][0] += t * m_m[0][0];
    m_m[1][1] += t * m_m[0][1];
}

GmMatrix GmMatrix::Multiply(const GmMatrix& n) const
{
    // Points are row vectors, so the product applies this matrix first and n second. The separate
    // result allows n to be this same matrix.
    GmMatrix p;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.m_m[r][c] = m_m[r][0] * n.m_m[0][c] + m_m[r][1] * n.m_m[1][c] + m_m[r][2] * n.m_m[2][c];
    return p;
}

GmMatrix GmMatrix::Inverse() const
{
    // The inverse goes through the decomposition, so angle and slant are carried to four decimals.
    GmXform x(*this);
    x.Invert();
    return GmMatrix(x);
}

void GmMatrix::Transform(double x, double y, double& ox, double& oy) const
{
    // x and y are taken by value, so the outputs may be the caller's input variables.
    ox = x * m_m[0][0] + y * m_m[1][0] + m_m[2][0];
    oy = x * m_m[0][1] + y * m_m[1][1] + m_m[2][1];
}

GmDPoint GmMatrix::Transform(const GmDPoint& p) const
{
    GmDPoint o;
    Transform(p.x, p.y, o.x, o.y);
    return o;
}

GmPoint GmMatrix::Transform(const GmPoint& p) const
{
    GmDPoint o = Transform(GmDPoint(p));
    // Fractions are cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return GmPoint(GmTruncToInt(o.x), GmTruncToInt(o.y));
}

GmVertex GmMatrix::Transform(const GmVertex& v) const
{
    return GmVertex(Transform(v.GetLoc()), v.GetType());
}

GmThkVtx GmMatrix::Transform(const GmThkVtx& v) const
{
    // The matrix moves the location alone; the widths are passed on unscaled.
    return GmThkVtx(Transform(v.GetVtx()), v.GetStartWidth(), v.GetEndWidth());
}

bool GmMatrix::IsUniform() const { return GmXform(*this).IsUniform(); }
