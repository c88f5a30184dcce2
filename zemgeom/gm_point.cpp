// Integer and floating-point points: rounding rules, transforms, distances,
// direction angles and their text forms.
#include "GmPoint.h"
#include "GmVertex.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

// Halves go away from zero: 2.5 becomes 3.0 and -2.5 becomes -3.0 before the cut. NaN takes the
// second branch, stays NaN and ends as INT32_MIN, like a value out of range.
int32_t GmRoundToInt(double v)
{
    // Adding 0.5 on both sides of zero would not do, because truncation moves negative values up:
    // -2.7 + 0.5 = -2.2 would give -2, while -2.7 - 0.5 = -3.2 gives -3.
    return GmTruncToInt(v >= 0.0 ? v + 0.5 : v - 0.5);
}

int32_t GmTruncToInt(double v)
{
    // The range test is written so that NaN fails it as well.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    // Casting a double whose whole part does not fit is undefined, so this line relies on the
    // range test. Its open limits still admit values such as 2147483647.9, which becomes
    // 2147483647.
    return static_cast<int32_t>(v);
}

namespace {

void WriteTabs(std::ostream& os, int indent)
{
    for (int i = 0; i < indent; ++i)
        os << '\t';
}

// Direction of the vector (x, y) in degrees, 0 <= a < 360.
double VectorAngle(double x, double y)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double ax = std::fabs(x), ay = std::fabs(y);
    // Dividing the smaller by the larger component keeps f between 0 and 45, measured from the
    // nearer axis; the steps below unfold it into the full circle. For (1, 2) it is about 26.57,
    // and 90 - 26.57 = 63.43 is the angle from the x axis.
    double f = std::atan2(std::min(ax, ay), std::max(ax, ay)) * GmRadToDeg;
    if (ay > ax)
        f = 90.0 - f;
    if (x >= 0.0) {
        if (y >= 0.0)
            return f;
        // A direction a hair below +x would round up to a full turn.
        double a = 360.0 - f;
        return a < 360.0 ? a : 0.0;
    }
    // The left half-plane is measured from 180: (-1, 1) gives 180 - 45 = 135 and (-1, -1) gives
    // 180 + 45 = 225. On the negative x axis f is 0, so both forms agree.
    return y > 0.0 ? 180.0 - f : 180.0 + f;
}

template <class T>
void DumpPair(std::ostream& os, int indent, T x, T y)
{
    WriteTabs(os, indent);
    os << " (" << x << ", " << y << ")";
}

// Both values or neither: a short text leaves the pair unchanged.
template <class T>
bool ReadPair(std::istream& is, T& x, T& y)
{
    // Reading into locals first is what keeps x and y intact when the second number is missing,
    // malformed or too large for T.
    T rx, ry;
    if (!(is >> rx >> ry))
        return false;
    x = rx;
    y = ry;
    return true;
}

// Cross product (b - a) x (c - a) of integer points, exact: the differences
// fit 33 bits and their products 66, beyond what a double holds exactly.
__extension__ using GmWide = __int128;

// The sign tells the turn: with a = (0, 0), b = (1, 0) and c = (0, 1) the result is 1, a
// counterclockwise turn. It is 0 when the three points lie on one line.
GmWide ExactCross(const GmPoint& a, const GmPoint& b, const GmPoint& c)
{
    // The first operand is widened before the subtraction, as two int32 values of opposite sign
    // can differ by more than an int32 holds.
    int64_t bx = int64_t(b.x) - a.x, by = int64_t(b.y) - a.y;
    int64_t cx = int64_t(c.x) - a.x, cy = int64_t(c.y) - a.y;
    return GmWide(cy) * bx - GmWide(by) * cx;
}

// Callers pass the difference of two angles, so a step or two is enough: -450 would pass through
// -90 to 270. A value of exactly 360 is left as it is, since only larger ones are reduced.
double Wrap0To360(double d)
{
    while (d < 0.0)
        d += 360.0;
    while (d > 360.0)
        d -= 360.0;
    return d;
}

}  // namespace

// ---- GmPoint ---------------------------------------------------------------

GmPoint::GmPoint(const GmVertex& v) : x(v.x), y(v.y) {}
GmPoint::GmPoint(const GmThkVtx& v) : x(v.X()), y(v.Y()) {}
// Rounds to the nearest integer, whereas operator* below truncates; the two must not be swapped
// when coordinates have to stay the same.
GmPoint::GmPoint(const GmDPoint& p) : x(GmRoundToInt(p.x)), y(GmRoundToInt(p.y)) {}

bool GmPoint::Valid() const
{
    // Both limits are inclusive. Nothing in this file calls the test, so points that fail it still
    // pass through the transforms.
    return x >= -GmMaxCoord && x <= GmMaxCoord && y >= -GmMaxCoord && y <= GmMaxCoord;
}

GmPoint* GmPoint::Copy() const { return new GmPoint(*this); }

// The product is cut toward zero, unlike Scale: (3, -3) * 0.5 gives (1, -1), while Scale(0.5, 0.5)
// gives (2, -2).
GmPoint operator*(const GmPoint& p, double d)
{
    return GmPoint(GmTruncToInt(p.x * d), GmTruncToInt(p.y * d));
}

// GmWrapAdd stands in for a plain +, whose overflow on signed integers is undefined.
void GmPoint::Move(const GmPoint& offset)
{
    x = GmWrapAdd(x, offset.x);
    y = GmWrapAdd(y, offset.y);
}

// Turns about the origin in doubles and rounds once at the end. Repeated turns add up their
// rounding errors: (1, 0) turned by 45 degrees is (0.707, 0.707) and is stored as (1, 1).
void GmPoint::Rotate(double deg)
{
    GmDPoint d(*this);
    d.Rotate(deg);
    x = GmRoundToInt(d.x);
    y = GmRoundToInt(d.y);
}

void GmPoint::Mirror(const GmPoint& p, zem_AXIS axis)
{
    if (axis == zem_XAXIS)
        y = GmWrapSub(GmWrapAdd(p.y, p.y), y);
    else if (axis == zem_YAXIS)
        x = GmWrapSub(GmWrapAdd(p.x, p.x), x);
}

void GmPoint::Scale(double sx, double sy)
{
    x = GmRoundToInt(x * sx);
    y = GmRoundToInt(y * sy);
}

// The differences are taken in doubles so that far-apart points cannot overflow an int32.
double GmPoint::SqrDistance(const GmPoint& p) const
{
    double dx = double(p.x) - x, dy = double(p.y) - y;
    return dx * dx + dy * dy;
}

// Horizontal and vertical distances return the difference itself, without squaring and taking a
// root.
double GmPoint::Distance(const GmPoint& p) const
{
    double dx = double(p.x) - x, dy = double(p.y) - y;
    if (dy == 0.0)
        return std::fabs(dx);
    if (dx == 0.0)
        return std::fabs(dy);
    return std::sqrt(dx * dx + dy * dy);
}

double GmPoint::Magnitude() const
{
    return std::sqrt(double(x) * x + double(y) * y);
}

// The result is the larger of the two coordinate differences, not their sum: from (0, 0) to (3, 4)
// it is 4. 64 bits hold the widest difference of two int32 values.
int64_t GmPoint::ManhattanDelta(const GmPoint& p) const
{
    int64_t dx = std::llabs(int64_t(p.x) - x), dy = std::llabs(int64_t(p.y) - y);
    return std::max(dx, dy);
}

bool GmPoint::Collinear(const GmPoint& p1, const GmPoint& p2) const
{
    // The floating-point test's tolerance is below one unit, so for integer
    // points it means a cross product of exactly 0; computed exactly here,
    // as doubles would round it away for coordinates of some 10^8.
    return ExactCross(p1, *this, p2) == 0;
}

double GmPoint::AngleDegrees() const { return VectorAngle(x, y); }

// Straight down gives -90, and so does a point equal to this one, where the GmDPoint version gives
// 270 and 0. Other directions lie from 0 up to 360.
double GmPoint::SegmentAngleDegrees(const GmPoint& p) const
{
    if (p.x == x)
        return p.y > y ? 90.0 : -90.0;
    if (p.y == y)
        return p.x > x ? 0.0 : 180.0;
    return GmDPoint(*this).SegmentAngleDegrees(GmDPoint(p));
}

// Angle swept counterclockwise from the ray to p1 to the ray to p2, so the order of arguments
// matters: with p1 straight up (90) and p2 to the right (0), -90 wraps to 270.
double GmPoint::InternalAngleDegrees(const GmPoint& p1, const GmPoint& p2) const
{
    return Wrap0To360(SegmentAngleDegrees(p2) - SegmentAngleDegrees(p1));
}

void GmPoint::Dump(std::ostream& os, int indent) const { DumpPair(os, indent, x, y); }

void GmPoint::Save(std::ostream& os) const { os << " " << x << " " << y; }

bool GmPoint::Read(std::istream& is) { return ReadPair(is, x, y); }

// ---- GmDPoint --------------------------------------------------------------

GmDPoint::GmDPoint(const GmVertex& v) : x(v.x), y(v.y) {}
GmDPoint::GmDPoint(const GmThkVtx& v) : x(v.X()), y(v.Y()) {}

GmDPoint* GmDPoint::Copy() const { return new GmDPoint(*this); }

void GmDPoint::Move(const GmDPoint& offset)
{
    x += offset.x;
    y += offset.y;
}

void GmDPoint::Rotate(double deg)
{
    double r = deg * GmDegToRad;
    double c = std::cos(r), s = std::sin(r);
    // Both new coordinates are computed from the old pair before either is stored; writing x first
    // would spoil ny.
    double nx = x * c - y * s;
    double ny = x * s + y * c;
    x = nx;
    y = ny;
}

void GmDPoint::Mirror(const GmDPoint& p, zem_AXIS axis)
{
    if (axis == zem_XAXIS)
        y = 2.0 * p.y - y;
    else if (axis == zem_YAXIS)
        x = 2.0 * p.x - x;
}

void GmDPoint::Scale(double sx, double sy)
{
    x *= sx;
    y *= sy;
}

double GmDPoint::SqrDistance(const GmDPoint& p) const
{
    double dx = p.x - x, dy = p.y - y;
    return dx * dx + dy * dy;
}

double GmDPoint::Distance(const GmDPoint& p) const { return std::sqrt(SqrDistance(p)); }

double GmDPoint::Norm() const { return std::sqrt(SqrNorm()); }

void GmDPoint::Normalize()
{
    double len = Norm();
    // A vector no longer than GmEpsilon is left as it is, which avoids dividing by zero; callers
    // cannot assume a length of 1 afterwards.
    if (len > GmEpsilon) {
        x /= len;
        y /= len;
    }
}

bool GmDPoint::Collinear(const GmDPoint& p1, const GmDPoint& p2) const
{
    GmDPoint a = p2 - *this, b = *this - p1;
    // The limit applies to the cross product itself and so depends on the lengths: (0, 0), (1,
    // 0.00001), (2, 0) gives 0.00002 and passes, the same shape 1000 times larger gives 20 and
    // fails.
    return std::fabs(a.x * b.y - a.y * b.x) < 0.0001;
}

double GmDPoint::AngleDegrees() const { return VectorAngle(x, y); }

double GmDPoint::SegmentAngleDegrees(const GmDPoint& p) const
{
    return VectorAngle(p.x - x, p.y - y);
}

double GmDPoint::InternalAngleDegrees(const GmDPoint& p1, const GmDPoint& p2) const
{
    return Wrap0To360(SegmentAngleDegrees(p2) - SegmentAngleDegrees(p1));
}

void GmDPoint::Dump(std::ostream& os, int indent) const { DumpPair(os, indent, x, y); }

// The number of digits written follows the stream's precision setting, so it decides how closely
// Read gets the values back.
void GmDPoint::Save(std::ostream& os) const { os << " " << x << " " << y; }

bool GmDPoint::Read(std::istream& is) { return ReadPair(is, x, y); }

// ---- free functions --------------------------------------------------------

zem_CLOCKDIR CalcDir(const GmDPoint& a, const GmDPoint& b, const GmDPoint& c)
{
    double cross = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
    // Three points on one line give 0 and therefore count as zem_CKW; the integer version decides
    // the same way.
    return cross > 0.0 ? zem_CCW : zem_CKW;
}

zem_CLOCKDIR CalcDir(const GmPoint& a, const GmPoint& b, const GmPoint& c)
{
    // The same sign test as for doubles, computed exactly.
    return ExactCross(a, b, c) > 0 ? zem_CCW : zem_CKW;
}

// Moves from p1 at t = 0 to p2 at t = 1, and beyond them for other t. With x values 10 and 20 and
// t = 0.25, 7.5 + 5 = 12.5 rounds to 13.
GmPoint Average(const GmPoint& p1, const GmPoint& p2, double t)
{
    return GmPoint(GmRoundToInt((1.0 - t) * p1.x + t * p2.x),
                   GmRoundToInt((1.0 - t) * p1.y + t * p2.y));
}
