// Points, double points, locations and positions: arithmetic, polar angle and
// radius, and their images under a transform.
#include <cmath>
#include <cstdlib>

#include "sysgeom.h"
#include "sysmath.h"
#include "systrans.h"

namespace {

// Angle units per radian, applied as the two factors (324,000,000 and 1/pi)
// in this order so that results match to the last unit.
constexpr double kHalfTurnUnits = 324000000.0;
constexpr double kInvPi = 0.3183098861837907;
constexpr double kSqrt2 = 1.4142135623730951;

int32_t saturate(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

long polar_angle(double x, double y)
{
    double theta = (x == 0 && y == 0) ? 0.0 : std::atan2(y, x);
    int32_t a = SYS_Trunc(theta * kHalfTurnUnits * kInvPi);
    if (a < 0)
        a += SYS_FULL_TURN;
    return a;
}

double length_of(double x, double y)
{
    if (x == 0)
        return std::fabs(y);
    if (y == 0)
        return std::fabs(x);
    if (std::fabs(x) == std::fabs(y))
        return std::fabs(x) * kSqrt2;
    return std::sqrt(x * x + y * y);
}

long reduce_turn(long a)
{
    return static_cast<long>(a % SYS_FULL_TURN);
}

}  // namespace

int32_t SYS_Round(double v)
{
    return saturate(v >= 0 ? v + 0.5 : v - 0.5);
}

int32_t SYS_Trunc(double v)
{
    return saturate(v);
}

// ---- SYS_Point ----

SYS_Point& SYS_Point::operator=(const SYS_DoublePoint& p)
{
    x = SYS_Round(p.x);
    y = SYS_Round(p.y);
    return *this;
}

SYS_Point::operator SYS_DoublePoint() const
{
    return SYS_DoublePoint(x, y);
}

SYS_Point SYS_Point::operator*(long k) const
{
    return SYS_Point(wrap32(static_cast<int64_t>(k) * x), wrap32(static_cast<int64_t>(k) * y));
}

SYS_Point SYS_Point::operator*(double f) const
{
    return SYS_Point(SYS_Trunc(x * f), SYS_Trunc(y * f));
}

SYS_Point SYS_Point::operator/(long d) const
{
    double dd = static_cast<double>(d);
    return SYS_Point(SYS_Round(x / dd), SYS_Round(y / dd));
}

double SYS_Point::Length() const
{
    return length_of(x, y);
}

double SYS_Point::Distance(const SYS_Point& p) const
{
    return length_of(static_cast<double>(x) - p.x, static_cast<double>(y) - p.y);
}

SYS_Point SYS_Point::Median(const SYS_Point& p) const
{
    int32_t sx = wrap32(static_cast<int64_t>(x) + p.x);
    int32_t sy = wrap32(static_cast<int64_t>(y) + p.y);
    return SYS_Point(SYS_Round(sx * 0.5), SYS_Round(sy * 0.5));
}

long SYS_Point::MLength() const
{
    return std::labs(static_cast<long>(x)) + std::labs(static_cast<long>(y));
}

long SYS_Point::MDistance(const SYS_Point& p) const
{
    return std::labs(static_cast<long>(x) - p.x) + std::labs(static_cast<long>(y) - p.y);
}

SYS_Point& SYS_Point::operator+=(const SYS_Point& p)
{
    x = wrap32(static_cast<int64_t>(x) + p.x);
    y = wrap32(static_cast<int64_t>(y) + p.y);
    return *this;
}

SYS_Point& SYS_Point::operator-=(const SYS_Point& p)
{
    x = wrap32(static_cast<int64_t>(x) - p.x);
    y = wrap32(static_cast<int64_t>(y) - p.y);
    return *this;
}

SYS_Point& SYS_Point::operator+=(long k)
{
    x = wrap32(static_cast<int64_t>(x) + k);
    y = wrap32(static_cast<int64_t>(y) + k);
    return *this;
}

SYS_Point& SYS_Point::operator-=(long k)
{
    x = wrap32(static_cast<int64_t>(x) - k);
    y = wrap32(static_cast<int64_t>(y) - k);
    return *this;
}

SYS_Point SYS_Point::operator+(const SYS_Point& p) const
{
    SYS_Point r(*this);
    return r += p;
}

SYS_Point SYS_Point::operator-(const SYS_Point& p) const
{
    SYS_Point r(*this);
    return r -= p;
}

SYS_Point SYS_Point::operator+(long k) const
{
    SYS_Point r(*this);
    return r += k;
}

SYS_Point SYS_Point::operator-(long k) const
{
    SYS_Point r(*this);
    return r -= k;
}

long SYS_Point::GetPolarAngle() const
{
    return polar_angle(x, y);
}

double SYS_Point::GetPolarRadius() const
{
    return SYS_DoublePoint(x, y).GetPolarRadius();
}

double SYS_Point::ScalarProduct(const SYS_Point& p) const
{
    return static_cast<double>(x) * p.x + static_cast<double>(y) * p.y;
}

double SYS_Point::VectorProduct(const SYS_Point& p) const
{
    return static_cast<double>(x) * p.y - static_cast<double>(y) * p.x;
}

void SYS_Point::Scale(double f)
{
    Scale(f, f);
}

void SYS_Point::Scale(double fx, double fy)
{
    x = SYS_Round(x * fx);
    y = SYS_Round(y * fy);
}

void SYS_Point::Transform(const SYS_Transform& t)
{
    t.Transform(this);
}

// ---- SYS_DoublePoint ----

int SYS_DoublePoint::IsValid() const
{
    const double lim = static_cast<double>(SYS_COORD_LIMIT);
    return x > -lim && x < lim && y > -lim && y < lim;
}

SYS_DoublePoint::operator SYS_Point() const
{
    return SYS_Point(SYS_Round(x), SYS_Round(y));
}

SYS_DoublePoint& SYS_DoublePoint::operator+=(const SYS_DoublePoint& p)
{
    x += p.x;
    y += p.y;
    return *this;
}

SYS_DoublePoint& SYS_DoublePoint::operator-=(const SYS_DoublePoint& p)
{
    x -= p.x;
    y -= p.y;
    return *this;
}

SYS_DoublePoint& SYS_DoublePoint::operator+=(double k)
{
    x += k;
    y += k;
    return *this;
}

SYS_DoublePoint& SYS_DoublePoint::operator-=(double k)
{
    x -= k;
    y -= k;
    return *this;
}

SYS_DoublePoint SYS_DoublePoint::operator+(const SYS_DoublePoint& p) const
{
    return SYS_DoublePoint(x + p.x, y + p.y);
}

SYS_DoublePoint SYS_DoublePoint::operator-(const SYS_DoublePoint& p) const
{
    return SYS_DoublePoint(x - p.x, y - p.y);
}

SYS_DoublePoint SYS_DoublePoint::operator+(double k) const
{
    return SYS_DoublePoint(x + k, y + k);
}

SYS_DoublePoint SYS_DoublePoint::operator-(double k) const
{
    return SYS_DoublePoint(x - k, y - k);
}

long SYS_DoublePoint::GetPolarAngle() const
{
    return polar_angle(x, y);
}

// Square root refined by one Newton step.
double SYS_DoublePoint::GetPolarRadius() const
{
    double s = x * x + y * y;
    double r = std::sqrt(s);
    if (r != 0)
        r = (r * r + s) / (2 * r);
    return r;
}

void SYS_DoublePoint::Scale(double f)
{
    x *= f;
    y *= f;
}

void SYS_DoublePoint::Scale(double fx, double fy)
{
    x *= fx;
    y *= fy;
}

void SYS_DoublePoint::Transform(const SYS_Transform& t)
{
    t.Transform(this);
}

// ---- SYS_Location ----

SYS_Location::SYS_Location(const SYS_Point& o, long a) : origin(o), orientation(static_cast<int32_t>(reduce_turn(a))) {}

SYS_Location::SYS_Location(long x, long y, long a)
    : origin(x, y), orientation(static_cast<int32_t>(reduce_turn(a)))
{
}

void SYS_Location::Initiate()
{
    origin.Initiate();
    orientation = 0;
}

int SYS_Location::IsValid() const
{
    return orientation >= -(SYS_FULL_TURN - 1) && orientation <= SYS_FULL_TURN - 1;
}

void SYS_Location::SetOrientation(long a)
{
    orientation = static_cast<int32_t>(reduce_turn(a));
}

void SYS_Location::Set(const SYS_Point& o, long a)
{
    origin = o;
    SetOrientation(a);
}

void SYS_Location::Set(long x, long y, long a)
{
    origin.Set(x, y);
    SetOrientation(a);
}

SYS_Location& SYS_Location::operator+=(const SYS_Location& l)
{
    origin += l.origin;
    orientation = static_cast<int32_t>(reduce_turn(static_cast<long>(orientation) + l.orientation));
    return *this;
}

SYS_Location SYS_Location::operator+(const SYS_Location& l) const
{
    SYS_Location r(*this);
    return r += l;
}

void SYS_Location::Transform(const SYS_Transform& t)
{
    t.Transform(&origin);
    long b = reduce_turn(t.GetOrientation() + reduce_turn(orientation));
    if (t.GetMirror()) {
        // 180 degrees minus b, kept non-negative but not reduced further.
        b = SYS_HALF_TURN - b < 0 ? SYS_THREE_HALF_TURNS - b : SYS_HALF_TURN - b;
    }
    orientation = static_cast<int32_t>(b);
}

// ---- SYS_Position ----

void SYS_Position::Initiate()
{
    SYS_Location::Initiate();
    mirror = 0;
}

int SYS_Position::IsValid() const
{
    return SYS_Location::IsValid() && (mirror == 0 || mirror == 1);
}

void SYS_Position::Set(const SYS_Point& o, long a, int m)
{
    SYS_Location::Set(o, a);
    mirror = (m != 0);
}

void SYS_Position::Set(long x, long y, long a, int m)
{
    SYS_Location::Set(x, y, a);
    mirror = (m != 0);
}

SYS_Position& SYS_Position::operator+=(const SYS_Position& p)
{
    SYS_Location::operator+=(p);
    if (p.mirror)
        mirror = !mirror;
    return *this;
}

SYS_Position SYS_Position::operator+(const SYS_Position& p) const
{
    SYS_Position r(*this);
    return r += p;
}

void SYS_Position::Transform(const SYS_Transform& t)
{
    SYS_Location::Transform(t);
    if (t.GetMirror())
        mirror = !mirror;
}
