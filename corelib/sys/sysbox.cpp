// Boxes (accumulation, intersection, subtraction), segments, circles and arcs
// (angles, sweep, length, extreme points and bounding box).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sysgeom.h"
#include "sysmath.h"
#include "systrans.h"

namespace {

bool is_void(const SYS_Box& b)
{
    return b == SYS_Box::Void();
}

// One edge event of Clip: a coordinate and its weight (+-1 for this box,
// +-2 for the other box).
struct ClipEvent {
    int32_t at;
    int weight;
};

// Merged events along one axis: distinct coordinates and the code of each
// slab between neighbours (bit 1 inside this box, bit 2 inside the other).
struct ClipAxis {
    int32_t at[4];
    int code[3];
    int count = 0;  // distinct coordinates
};

ClipAxis clip_axis(int32_t lo, int32_t hi, int32_t otherFirst, int32_t otherSecond)
{
    ClipEvent ev[4] = {
        {lo, hi < lo ? -1 : 1},
        {hi, hi < lo ? 1 : -1},
        {otherFirst, otherSecond < otherFirst ? -2 : 2},
        {otherSecond, otherSecond < otherFirst ? 2 : -2},
    };
    std::stable_sort(ev, ev + 4, [](const ClipEvent& a, const ClipEvent& b) { return a.at < b.at; });
    ClipAxis axis;
    int weights[4];
    for (const ClipEvent& e : ev) {
        if (axis.count > 0 && axis.at[axis.count - 1] == e.at) {
            weights[axis.count - 1] += e.weight;
        } else {
            axis.at[axis.count] = e.at;
            weights[axis.count] = e.weight;
            ++axis.count;
        }
    }
    int sum = 0;
    for (int i = 0; i + 1 < axis.count; ++i) {
        sum += weights[i];
        axis.code[i] = sum;
    }
    return axis;
}

}  // namespace

// ---- SYS_Box ----

void SYS_Box::Set(const SYS_Point& p, long size)
{
    SYS_Point q = p + size;
    if (size >= 0)
        Set(p, q);
    else
        Set(q, p);
}

void SYS_Box::Combine(const SYS_Box& b)
{
    if (is_void(*this)) {
        *this = b;
        return;
    }
    if (is_void(b))
        return;
    lowerLeft.x = std::min(lowerLeft.x, b.lowerLeft.x);
    lowerLeft.y = std::min(lowerLeft.y, b.lowerLeft.y);
    upperRight.x = std::max(upperRight.x, b.upperRight.x);
    upperRight.y = std::max(upperRight.y, b.upperRight.y);
}

void SYS_Box::Increase(long x, long y)
{
    int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
    lowerLeft.x = std::min(lowerLeft.x, px);
    lowerLeft.y = std::min(lowerLeft.y, py);
    upperRight.x = std::max(upperRight.x, px);
    upperRight.y = std::max(upperRight.y, py);
}

void SYS_Box::Expand(long d)
{
    lowerLeft -= d;
    upperRight += d;
    Normalize();
}

void SYS_Box::Normalize()
{
    if (upperRight.x < lowerLeft.x)
        std::swap(upperRight.x, lowerLeft.x);
    if (upperRight.y < lowerLeft.y)
        std::swap(upperRight.y, lowerLeft.y);
}

SYS_Point SYS_Box::GetCenter() const
{
    return SYS_Point(wrap32(static_cast<int64_t>(lowerLeft.x) + upperRight.x) / 2,
                     wrap32(static_cast<int64_t>(lowerLeft.y) + upperRight.y) / 2);
}

void SYS_Box::SetCenter(SYS_Point c)
{
    int32_t w = static_cast<int32_t>(GetWidth());
    int32_t h = static_cast<int32_t>(GetHeight());
    lowerLeft.x = wrap32(static_cast<int64_t>(c.x) - w / 2);
    upperRight.x = wrap32(static_cast<int64_t>(lowerLeft.x) + w);
    lowerLeft.y = wrap32(static_cast<int64_t>(c.y) - h / 2);
    upperRight.y = wrap32(static_cast<int64_t>(lowerLeft.y) + h);
}

int SYS_Box::IsInclude(SYS_Point p) const
{
    return lowerLeft.x <= p.x && p.x <= upperRight.x && lowerLeft.y <= p.y && p.y <= upperRight.y;
}

void SYS_Box::Move(SYS_Point d)
{
    lowerLeft += d;
    upperRight += d;
}

int SYS_Box::SetAsIntersection(SYS_Box a, SYS_Box b)
{
    lowerLeft.x = std::max(a.lowerLeft.x, b.lowerLeft.x);
    lowerLeft.y = std::max(a.lowerLeft.y, b.lowerLeft.y);
    upperRight.x = std::min(a.upperRight.x, b.upperRight.x);
    upperRight.y = std::min(a.upperRight.y, b.upperRight.y);
    if (lowerLeft.x < upperRight.x) {
        if (lowerLeft.y < upperRight.y)
            return 1;
        lowerLeft.y = upperRight.y;
        return 0;
    }
    lowerLeft.x = upperRight.x;
    return 0;
}

// Covers the part of other outside this box with at most four rectangles:
// slabs of other alone span other's whole height, slabs shared with this
// box contribute the pieces of other below and above it.
int SYS_Box::Clip(SYS_Box other, SYS_Box* out) const
{
    ClipAxis xs = clip_axis(lowerLeft.x, upperRight.x, other.lowerLeft.x, other.upperRight.x);
    ClipAxis ys = clip_axis(lowerLeft.y, upperRight.y, other.lowerLeft.y, other.upperRight.y);
    int pos = 0, count = 0;
    for (int i = 0; i + 1 < xs.count; ++i) {
        if (xs.code[i] == 2) {
            int first = -1, last = -1;
            for (int j = 0; j + 1 < ys.count; ++j) {
                if (ys.code[j] & 2) {
                    if (first < 0)
                        first = j;
                    last = j;
                }
            }
            if (first >= 0 && pos < 4) {
                out[pos] = SYS_Box(xs.at[i], ys.at[first], xs.at[i + 1], ys.at[last + 1]);
                out[pos].Normalize();
                ++count;
            }
            ++pos;
        } else if (xs.code[i] == 3) {
            for (int j = 0; j + 1 < ys.count; ++j) {
                if (ys.code[j] == 2 && pos < 4) {
                    out[pos] = SYS_Box(xs.at[i], ys.at[j], xs.at[i + 1], ys.at[j + 1]);
                    out[pos].Normalize();
                    ++pos;
                    ++count;
                }
            }
        }
    }
    return count;
}

void SYS_Box::Transform(const SYS_Transform& t)
{
    SYS_Point corners[4] = {lowerLeft, GetLowerRight(), upperRight, GetUpperLeft()};
    SYS_Box r(SYS_COORD_LIMIT, SYS_COORD_LIMIT, -SYS_COORD_LIMIT, -SYS_COORD_LIMIT);
    for (SYS_Point& c : corners) {
        t.Transform(&c);
        r.lowerLeft.x = std::min(r.lowerLeft.x, c.x);
        r.lowerLeft.y = std::min(r.lowerLeft.y, c.y);
        r.upperRight.x = std::max(r.upperRight.x, c.x);
        r.upperRight.y = std::max(r.upperRight.y, c.y);
    }
    *this = r;
}

// ---- SYS_Segment ----

SYS_Segment& SYS_Segment::operator+=(const SYS_Point& p)
{
    start += p;
    end += p;
    return *this;
}

SYS_Segment& SYS_Segment::operator-=(const SYS_Point& p)
{
    start -= p;
    end -= p;
    return *this;
}

SYS_Segment& SYS_Segment::operator+=(long k)
{
    start += k;
    end += k;
    return *this;
}

SYS_Segment& SYS_Segment::operator-=(long k)
{
    start -= k;
    end -= k;
    return *this;
}

SYS_Segment SYS_Segment::operator+(const SYS_Point& p) const
{
    SYS_Segment r(*this);
    return r += p;
}

SYS_Segment SYS_Segment::operator-(const SYS_Point& p) const
{
    SYS_Segment r(*this);
    return r -= p;
}

SYS_Segment SYS_Segment::operator+(long k) const
{
    SYS_Segment r(*this);
    return r += k;
}

SYS_Segment SYS_Segment::operator-(long k) const
{
    SYS_Segment r(*this);
    return r -= k;
}

double SYS_Segment::GetLength() const
{
    return SYS_DoublePoint(static_cast<double>(end.x) - start.x, static_cast<double>(end.y) - start.y)
        .GetPolarRadius();
}

SYS_Box SYS_Segment::GetBox() const
{
    SYS_Box b(start, end);
    b.Normalize();
    return b;
}

void SYS_Segment::Transform(const SYS_Transform& t)
{
    t.Transform(&start);
    t.Transform(&end);
}

// ---- SYS_Circle ----

SYS_Box SYS_Circle::GetBox() const
{
    return SYS_Box(center - radius, center + radius);
}

void SYS_Circle::Transform(const SYS_Transform& t)
{
    t.Transform(&center);
}

// ---- SYS_Arc ----

int SYS_Arc::IsValidArc() const
{
    const double r = circle.radius;
    for (const SYS_Point* p : {&start, &end}) {
        double ux = static_cast<double>(p->x) - circle.center.x;
        double uy = static_cast<double>(p->y) - circle.center.y;
        double d = ux * ux + uy * uy - r * r;
        double rounded = d >= 0 ? std::trunc(d + 0.5) : std::trunc(d - 0.5);
        if (std::fabs(rounded) > 1)
            return 0;
    }
    return 1;
}

long SYS_Arc::GetStartAngle() const
{
    return (start - circle.center).GetPolarAngle();
}

long SYS_Arc::GetEndAngle() const
{
    return (end - circle.center).GetPolarAngle();
}

long SYS_Arc::GetSizeAngle() const
{
    long d = GetEndAngle() - GetStartAngle();
    if (d > 0 && circle.radius < 0)
        d -= SYS_FULL_TURN;
    if (d < 0 && circle.radius > 0)
        d += SYS_FULL_TURN;
    return d;
}

double SYS_Arc::GetLength() const
{
    return GetSizeAngle() * 3.141592653589793 * 3.08641975308642e-9 * circle.radius;
}

// The next point of extreme x that the arc reaches from `from` before its end:
// -1 the leftmost point of the circle, +1 the rightmost, 0 none.
int SYS_Arc::GetXNearestExtrem(const SYS_Point& from, SYS_Point* out) const
{
    const int64_t cx = circle.center.x, cy = circle.center.y;
    const int64_t r = circle.radius, s = r >= 0 ? 1 : -1;
    *out = circle.center;
    int64_t u = s * (cy - from.y), v = s * (from.x - cx), w = s * (cy - end.y);
    if ((u < 0 || v == r) && (w > 0 || from.x <= end.x)) {
        out->x = wrap32(cx - std::llabs(r));
        return -1;
    }
    if ((u > 0 || v == -r) && (w < 0 || from.x >= end.x)) {
        out->x = wrap32(cx + std::llabs(r));
        return 1;
    }
    return 0;
}

int SYS_Arc::GetYNearestExtrem(const SYS_Point& from, SYS_Point* out) const
{
    const int64_t cx = circle.center.x, cy = circle.center.y;
    const int64_t r = circle.radius, s = r >= 0 ? 1 : -1;
    *out = circle.center;
    int64_t u = s * (from.x - cx), v = s * (cy - from.y), w = s * (end.x - cx);
    if ((u < 0 || v + r == 0) && (w > 0 || end.y >= from.y)) {
        out->y = wrap32(cy - std::llabs(r));
        return -1;
    }
    if ((u > 0 || v == r) && (w < 0 || end.y <= from.y)) {
        out->y = wrap32(cy + std::llabs(r));
        return 1;
    }
    return 0;
}

SYS_Box SYS_Arc::GetBox() const
{
    SYS_Box b(start, end);
    b.Normalize();
    SYS_Point q, q2;
    int e = GetXNearestExtrem(start, &q);
    if (e != 0) {
        (e < 0 ? b.lowerLeft.x : b.upperRight.x) = q.x;
        int e2 = GetXNearestExtrem(q, &q2);
        if (e2 != 0)
            (e2 < 0 ? b.lowerLeft.x : b.upperRight.x) = q2.x;
    }
    e = GetYNearestExtrem(start, &q);
    if (e != 0) {
        (e < 0 ? b.lowerLeft.y : b.upperRight.y) = q.y;
        int e2 = GetYNearestExtrem(q, &q2);
        if (e2 != 0)
            (e2 < 0 ? b.lowerLeft.y : b.upperRight.y) = q2.y;
    }
    return b;
}

void SYS_Arc::Transform(const SYS_Transform& t)
{
    t.Transform(&start);
    t.Transform(&end);
    circle.Transform(t);
}
