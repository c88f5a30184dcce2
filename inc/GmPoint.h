// Integer and floating-point points and vectors of the geometry library, the
// two rounding rules that turn doubles into database units, and the turn
// direction of three points. Database units: signed 32-bit, y grows upward.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <iosfwd>

class GmVertex;
class GmThkVtx;

// Turn direction of three points; also the saved direction of arcs.
enum zem_CLOCKDIR : int { zem_CCW = 0, zem_CKW = 1 };

// Axis of a reflection through a point: zem_XAXIS reflects y, zem_YAXIS x.
enum zem_AXIS : int { zem_XAXIS = 0, zem_YAXIS = 1 };

// Largest coordinate magnitude of a valid point or box side.
constexpr int32_t GmMaxCoord = 715000000;

// Degrees <-> radians with the library's fixed factors.
constexpr double GmDegToRad = 0.017453292519943295;
constexpr double GmRadToDeg = 57.29577951308232;

// Smallest length or determinant the library treats as non-zero (2^-52).
constexpr double GmEpsilon = 2.220446049250313e-16;

// Rounded: half away from zero. Truncated: toward zero. A value outside the
// 32-bit range (or NaN) gives INT32_MIN, the integer-indefinite value that
// the hardware conversion produces, instead of undefined behaviour.
int32_t GmRoundToInt(double v);
int32_t GmTruncToInt(double v);

// 32-bit two's complement arithmetic without signed overflow.
inline int32_t GmWrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t GmWrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

class GmDPoint;

class GmPoint {
public:
    int32_t x = 0;
    int32_t y = 0;

    GmPoint() = default;
    GmPoint(int32_t px, int32_t py) : x(px), y(py) {}
    GmPoint(const GmVertex& v);
    GmPoint(const GmThkVtx& v);
    // Both coordinates rounded.
    explicit GmPoint(const GmDPoint& p);
    GmPoint(const GmPoint&) = default;
    GmPoint& operator=(const GmPoint&) = default;

    int32_t X() const { return x; }
    int32_t Y() const { return y; }
    void SetX(int32_t v) { x = v; }
    void SetY(int32_t v) { y = v; }

    bool Valid() const;
    // A new heap copy; the caller deletes it.
    GmPoint* Copy() const;
    // Within tol in x and in y (inline: the sweeps ask it per crossing).
    bool SameAs(const GmPoint& p, int32_t tol) const
    {
        return std::fabs(double(x) - p.x) <= tol && std::fabs(double(y) - p.y) <= tol;
    }

    bool operator==(const GmPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const GmPoint& p) const { return !(*this == p); }
    bool operator<(const GmPoint& p) const { return x < p.x || (x == p.x && y < p.y); }
    bool operator>(const GmPoint& p) const { return p < *this; }
    GmPoint operator+(const GmPoint& p) const { return GmPoint(GmWrapAdd(x, p.x), GmWrapAdd(y, p.y)); }
    GmPoint operator-(const GmPoint& p) const { return GmPoint(GmWrapSub(x, p.x), GmWrapSub(y, p.y)); }

    void Move(const GmPoint& offset);
    void Rotate(double deg);
    void Mirror(const GmPoint& p, zem_AXIS axis);
    void Scale(double sx, double sy);

    double SqrDistance(const GmPoint& p) const;
    double Distance(const GmPoint& p) const;
    double Magnitude() const;
    int64_t ManhattanDelta(const GmPoint& p) const;
    int64_t ManhattanDistance(const GmPoint& p) const
    {
        return std::llabs(int64_t(p.x) - x) + std::llabs(int64_t(p.y) - y);
    }
    bool Collinear(const GmPoint& p1, const GmPoint& p2) const;

    double AngleDegrees() const;
    // Straight down, and p equal to this point, give -90 (not 270).
    double SegmentAngleDegrees(const GmPoint& p) const;
    double InternalAngleDegrees(const GmPoint& p1, const GmPoint& p2) const;

    void Dump(std::ostream& os, int indent) const;
    void Save(std::ostream& os) const;
    // False, and the point unchanged, when the stream holds no two integers.
    bool Read(std::istream& is);
};

// (x*d, y*d), each truncated.
GmPoint operator*(const GmPoint& p, double d);

class GmDPoint {
public:
    double x = 0.0;
    double y = 0.0;

    GmDPoint() = default;
    GmDPoint(double px, double py) : x(px), y(py) {}
    GmDPoint(const GmPoint& p) : x(p.x), y(p.y) {}
    GmDPoint(const GmVertex& v);
    GmDPoint(const GmThkVtx& v);
    GmDPoint(const GmDPoint&) = default;
    GmDPoint& operator=(const GmDPoint&) = default;

    double X() const { return x; }
    double Y() const { return y; }
    void SetX(double v) { x = v; }
    void SetY(double v) { y = v; }
    GmDPoint* Copy() const;

    bool operator==(const GmDPoint& p) const { return x == p.x && y == p.y; }
    GmDPoint operator+(const GmDPoint& p) const { return GmDPoint(x + p.x, y + p.y); }
    GmDPoint operator-(const GmDPoint& p) const { return GmDPoint(x - p.x, y - p.y); }

    void Move(const GmDPoint& offset);
    void Rotate(double deg);
    void Mirror(const GmDPoint& p, zem_AXIS axis);
    void Scale(double sx, double sy);

    double DotProduct(const GmDPoint& v) const { return x * v.x + y * v.y; }
    double SqrDistance(const GmDPoint& p) const;
    double Distance(const GmDPoint& p) const;
    double SqrNorm() const { return x * x + y * y; }
    double Norm() const;
    void Normalize();
    bool Collinear(const GmDPoint& p1, const GmDPoint& p2) const;

    double AngleDegrees() const;
    double SegmentAngleDegrees(const GmDPoint& p) const;
    double InternalAngleDegrees(const GmDPoint& p1, const GmDPoint& p2) const;

    void Dump(std::ostream& os, int indent) const;
    void Save(std::ostream& os) const;
    bool Read(std::istream& is);
};

zem_CLOCKDIR CalcDir(const GmDPoint& a, const GmDPoint& b, const GmDPoint& c);
zem_CLOCKDIR CalcDir(const GmPoint& a, const GmPoint& b, const GmPoint& c);

// ((1-t)*p1 + t*p2), each coordinate rounded.
GmPoint Average(const GmPoint& p1, const GmPoint& p2, double t);
