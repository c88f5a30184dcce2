// SYS_Transform: building (move, rotate, scale, mirror, placement, box fit),
// applying to points, lengths and angle spans, composing and inverting.
#include <cmath>

#include "sysmath.h"
#include "systrans.h"

namespace {

// The angle unit throughout is 1/324,000,000 of a half turn, so a right angle is 162,000,000
// units. The factor and its inverse below must change together, or conversions to and from radians
// stop matching.
constexpr double kPi = 3.141592653589793;
constexpr double kInvHalfTurn = 3.08641975308642e-9;  // 1 / 324,000,000
constexpr double kSystransHalfTurnUnits = 324000000.0;
constexpr double kSystransInvPi = 0.3183098861837907;

// Multiplies out without reducing to one turn, which is harmless for the sine and cosine taken by
// the callers: 162,000,000 gives pi / 2.
double angle_rad(long a)
{
    return a * kPi * kInvHalfTurn;
}

// Angle of (x, y) in 0 .. 2 pi, with exact values on the axes and diagonals.
double full_angle(double y, double x)
{
    // Testing y before x gives the zero vector the angle 0 rather than a quarter turn.
    if (y == 0)
        return x >= 0 ? 0.0 : kPi;
    if (x == 0)
        return y >= 0 ? kPi / 2 : 4.71238898038469;
    // The angle is first found in the first quadrant from the absolute values, then reflected by
    // the signs: (-1, 1) gives base pi / 4 and returns 3 pi / 4.
    double a = std::fabs(x), b = std::fabs(y);
    double base;
    if (a == b)
        base = 0.785398163397448279;
    else if (a > b)
        base = std::atan2(b, a);
    else
        base = kPi / 2 - std::atan2(a, b);
    if (x < 0 && y < 0)
        return base + kPi;
    if (x < 0 && y > 0)
        return kPi - base;
    if (x > 0 && y < 0)
        return 2 * kPi - base;
    return base;
}

long rad_to_units(double rad)
{
    return SYS_Trunc(rad * kSystransHalfTurnUnits * kSystransInvPi);
}

// Brings an angle into 0 .. 648,000,000 (the full turn itself stays).
long into_turn(long a)
{
    // Rounds the number of missing turns up, so one addition is enough: -1 becomes 647,999,999 and
    // -648,000,000 becomes 0.
    if (a < 0)
        a += ((-a + SYS_FULL_TURN - 1) / SYS_FULL_TURN) * SYS_FULL_TURN;
    // Also rounds up, but counts from the full turn, so multiples of it end on the full turn and
    // not on 0: 1,296,000,000 becomes 648,000,000, while 648,000,001 becomes 1.
    if (a > SYS_FULL_TURN)
        a -= ((a - SYS_FULL_TURN + SYS_FULL_TURN - 1) / SYS_FULL_TURN) * SYS_FULL_TURN;
    return a;
}

// Scales (u, v) to unit length when its squared length is not 1: divided by
// the length from `least` on, else replaced by (1, 0).
void unit_direction(double& u, double& v, double least)
{
    // Both this value and `least` are squared lengths, so a limit of 1e-9 refuses vectors shorter
    // than about 0.00003.
    double q = u * u + v * v;
    if (q == 1.0)
        return;
    if (q >= least) {
        double l = std::sqrt(q);
        u /= l;
        v /= l;
    } else {
        u = 1;
        v = 0;
    }
}

// A fresh transform rotating by (C, S) about c; the orientation is left to
// the caller.
void rotation_about(SYS_Transform& t, const SYS_Point& c, double C, double S)
{
    t = SYS_Transform();
    t.m11 = C;
    t.m12 = -S;
    t.m21 = S;
    t.m22 = C;
    // The offset is c minus the rotated c, which keeps c in place. With c = (10, 0) and a quarter
    // turn it is (10, -10), and (10, 0) maps to itself.
    t.dx = c.x - C * c.x + S * c.y;
    t.dy = c.y - S * c.x - C * c.y;
}

// A fresh mirror about a line through c, given by cos and sin of twice the
// line's angle.
void mirror_about(SYS_Transform& t, const SYS_Point& c, double C2, double S2)
{
    t = SYS_Transform();
    t.m11 = C2;
    t.m12 = S2;
    t.m21 = S2;
    t.m22 = -C2;
    // Chosen so that points on the line stay put: for a horizontal line through (0, 5), C2 is 1
    // and S2 is 0, dy becomes 10 and y maps to 10 - y.
    t.dx = c.x - C2 * c.x - S2 * c.y;
    t.dy = c.y - S2 * c.x + C2 * c.y;
    t.orientSign = -1;
    t.mirrorSign = -1;
}

}  // namespace

// Copies field by field, so a field added to the class needs a line here, and usually in AddConv,
// SetRConv and operator== too.
SYS_Transform SYS_Transform::operator=(const SYS_Transform& t)
{
    m11 = t.m11;
    m12 = t.m12;
    dx = t.dx;
    m21 = t.m21;
    m22 = t.m22;
    dy = t.dy;
    orientSign = t.orientSign;
    orientRad = t.orientRad;
    orientation = t.orientation;
    mirrorSign = t.mirrorSign;
    mirrorOffsetRad = t.mirrorOffsetRad;
    mirrorOffset = t.mirrorOffset;
    scale = t.scale;
    return *this;
}

// The pointer is dereferenced without a test and must not be null.
SYS_Transform SYS_Transform::operator=(const SYS_Transform* t)
{
    return *this = *t;
}

SYS_Transform::SYS_Transform(const SYS_Position& pos, int mirrorFirst, int noMoveIn, int noMoveOut)
    : SYS_Transform(pos.origin.x, pos.origin.y, pos.orientation, pos.mirror, mirrorFirst, noMoveIn, noMoveOut)
{
}

SYS_Transform::SYS_Transform(const SYS_Point& origin, long angle, int mirror, int mirrorFirst, int noMoveIn,
                             int noMoveOut)
    : SYS_Transform(origin.x, origin.y, angle, mirror, mirrorFirst, noMoveIn, noMoveOut)
{
}

// Chains up to four steps: origin to zero, mirror, rotation, zero back to origin. With origin (10,
// 0) and a quarter turn, (12, 0) goes to (2, 0), (0, 2) and finally (10, 2).
SYS_Transform::SYS_Transform(long x, long y, long angle, int mirror, int mirrorFirst, int noMoveIn, int noMoveOut)
{
    if (!noMoveIn)
        SetMove(-x, -y);
    SYS_Transform yAxisMirror;
    // Direction (0, 1) is the y axis, so this step negates x and keeps y.
    yAxisMirror.SetMirror(SYS_Point(0, 0), 0.0, 1.0);
    // The order matters once there is an angle: with a quarter turn, (2, 0) ends at (0, -2) when
    // mirrored first and at (0, 2) when mirrored last.
    if (mirror && mirrorFirst)
        AddConv(yAxisMirror);
    if (angle != 0) {
        SYS_Transform rot;
        rot.SetRotate(SYS_Point(0, 0), angle);
        AddConv(rot);
    }
    if (mirror && !mirrorFirst)
        AddConv(yAxisMirror);
    if (!noMoveOut) {
        SYS_Transform back;
        back.SetMove(x, y);
        AddConv(back);
    }
}

// Replaces the whole transform; to append a move to an existing one, build it separately and use
// AddConv, as the constructor does.
void SYS_Transform::SetMove(double tx, double ty)
{
    *this = SYS_Transform();
    dx = tx;
    dy = ty;
}

void SYS_Transform::SetMove(long tx, long ty)
{
    SetMove(static_cast<double>(tx), static_cast<double>(ty));
}

void SYS_Transform::SetRotate(const SYS_Point& c, long a)
{
    double keepRad = orientRad;
    double th = angle_rad(a);
    rotation_about(*this, c, std::cos(th), std::sin(th));
    orientation = static_cast<int32_t>(a);
    orientRad = keepRad;
}

void SYS_Transform::SetRotate(const SYS_Point& c, double cosv, double sinv)
{
    // The pair need not be of unit length: (3, 4) becomes (0.6, 0.8). A nearly zero pair means no
    // rotation.
    unit_direction(cosv, sinv, 1e-9);
    rotation_about(*this, c, cosv, sinv);
    // Must follow rotation_about, which resets the orientation fields.
    orientRad = full_angle(sinv, cosv);
    orientation = static_cast<int32_t>(rad_to_units(orientRad));
}

void SYS_Transform::SetScale(const SYS_Point& c, double s)
{
    *this = SYS_Transform();
    m11 = m22 = s;
    // Keeps c fixed: with c.x = 10 and s = 2, dx is -10, so 10 stays and 12 moves to 14.
    dx = c.x - c.x * s;
    dy = c.y - c.y * s;
    // A negative factor turns every direction round, hence the half turn. The scale keeps its
    // sign, so converted lengths turn negative as well.
    if (s < 0) {
        orientRad = kPi;
        orientation = SYS_HALF_TURN;
    }
    scale = s;
}

void SYS_Transform::SetMirror(const SYS_Point& c, long a)
{
    double keepRad = orientRad;
    // A mirror about a line at angle a sends direction t to 2a - t, so matrix and orientation both
    // use the doubled angle. It is doubled in 64 bits before being wrapped.
    double phi = 2 * angle_rad(a);
    mirror_about(*this, c, std::cos(phi), std::sin(phi));
    orientation = wrap32(2 * static_cast<int64_t>(a));
    orientRad = keepRad;
}

// The direction is normalised only when its squared length reaches 4; a
// shorter direction that is not of unit length falls back to the x axis.
void SYS_Transform::SetMirror(const SYS_Point& c, double ux, double uy)
{
    unit_direction(ux, uy, 4.0);
    // Double-angle formulas: cos and sin of twice the line's angle come straight from the
    // direction, with no arc tangent.
    double C2 = ux * ux - uy * uy, S2 = 2 * ux * uy;
    mirror_about(*this, c, C2, S2);
    orientRad = full_angle(S2, C2);
    orientation = static_cast<int32_t>(rad_to_units(orientRad));
}

void SYS_Transform::SetCoordSys(const SYS_Point& o, long a)
{
    // Rotating about o leaves o where it is, so the move that follows takes exactly o to zero.
    SetRotate(o, -a);
    SYS_Transform move;
    move.SetMove(-static_cast<long>(o.x), -static_cast<long>(o.y));
    AddConv(move);
}

void SYS_Transform::SetCoordSys(const SYS_Point& o, double u, double v)
{
    // With cosine -v and sine -u the direction (u, v) is turned onto the negative y axis: (1, 0)
    // becomes (0, -1).
    SetRotate(o, -v, -u);
    SYS_Transform move;
    move.SetMove(-static_cast<long>(o.x), -static_cast<long>(o.y));
    AddConv(move);
}

// Scales the rectangle spanned by p1 and p2 by the smaller ratio and centres
// it in box.
void SYS_Transform::SetBoxConv(const SYS_Point& p1, const SYS_Point& p2, const SYS_Box& box)
{
    SYS_Point c = box.GetCenter();
    SYS_Point m(wrap32(static_cast<int64_t>(p1.x) + p2.x) / 2, wrap32(static_cast<int64_t>(p1.y) + p2.y) / 2);
    // The ratios are signed, so p1 should be the lower left corner. A 50 by 20 rectangle in a 100
    // by 100 box gives 2 and 5; taking 2 makes it 100 by 40, which fits.
    double sx = (static_cast<double>(box.GetRight()) - box.GetLeft()) / (static_cast<double>(p2.x) - p1.x);
    double sy = (static_cast<double>(box.GetUpper()) - box.GetLower()) / (static_cast<double>(p2.y) - p1.y);
    double s = sx > sy ? sy : sx;
    SetScale(m, s);
    // SetScale kept m fixed, so adding c - m moves the rectangle's centre onto the box's centre.
    dx += static_cast<double>(c.x) - m.x;
    dy += static_cast<double>(c.y) - m.y;
}

void SYS_Transform::Transform(SYS_Point* p) const
{
    // Both coordinates are read first because p->x is overwritten before p->y is computed.
    double x = p->x, y = p->y;
    p->x = SYS_Round(m11 * x + m12 * y + dx);
    p->y = SYS_Round(m21 * x + m22 * y + dy);
}

SYS_Point SYS_Transform::Transform(const SYS_Point& p) const
{
    SYS_Point r(p);
    Transform(&r);
    return r;
}

void SYS_Transform::Transform(SYS_DoublePoint* p) const
{
    double x = p->x, y = p->y;
    p->x = m11 * x + m12 * y + dx;
    p->y = m21 * x + m22 * y + dy;
}

SYS_DoublePoint SYS_Transform::Transform(const SYS_DoublePoint& p) const
{
    SYS_DoublePoint r(p);
    Transform(&r);
    return r;
}

SYS_Point SYS_Transform::operator-(SYS_Point p) const
{
    // Works on a copy because SetRConv is not const and can change the object it inverts.
    SYS_Transform self(*this), inv;
    self.SetRConv(inv);
    inv.Transform(&p);
    return p;
}

// Only the scale matters for a length; rotation and offsets play no part.
void SYS_Transform::Convert(long& length) const
{
    length = SYS_Round(length * scale);
}

// The same for lengths and angles held in 32-bit words.
void SYS_Transform::Convert(int& length) const
{
    long l = length;
    Convert(l);
    length = static_cast<int>(l);
}

void SYS_Transform::Convert(int& angle, int& span) const
{
    long a = angle, s = span;
    Convert(a, s);
    angle = static_cast<int>(a);
    span = static_cast<int>(s);
}

long SYS_Transform::operator+(long length) const
{
    return SYS_Round(length * scale);
}

// Undoes operator+ up to rounding; the scale must not be zero.
long SYS_Transform::operator-(long length) const
{
    return SYS_Round(length / scale);
}

// Carries a start angle and a signed sweep through the transform: a mirror
// reverses the sweep and reflects the start angle.
void SYS_Transform::Convert(long& angle, long& span) const
{
    long a = into_turn(angle);
    // Without a reflection the sum stays in integers. With orientSign -1 and orientation
    // 324,000,000, a start of 54,000,000 (30 degrees) becomes 270,000,000 (150 degrees).
    if (std::fabs(orientSign - 1) > 1e-9)
        a = SYS_Round(orientSign * a + orientation);
    else
        a = a + orientation;
    angle = into_turn(a);
    long s = SYS_Trunc(span * mirrorSign + mirrorOffset);
    // A sweep beyond a full turn in either direction becomes one positive full turn.
    if (s > SYS_FULL_TURN || s < -SYS_FULL_TURN)
        s = SYS_FULL_TURN;
    span = s;
}

// This transform first, then p.
void SYS_Transform::AddConv(const SYS_Transform& p)
{
    // Later lines need the old values of fields already overwritten. Only this side is copied, so
    // p must not be the same object.
    SYS_Transform t(*this);
    m11 = t.m11 * p.m11 + t.m21 * p.m12;
    m12 = t.m12 * p.m11 + t.m22 * p.m12;
    // The first offset passes through p's matrix before p's own is added: a move by 10 followed by
    // a doubling about zero gives 20, the reverse order 10.
    dx = t.dx * p.m11 + t.dy * p.m12 + p.dx;
    m21 = t.m21 * p.m22 + t.m11 * p.m21;
    m22 = t.m22 * p.m22 + t.m12 * p.m21;
    dy = t.dy * p.m22 + t.dx * p.m21 + p.dy;
    orientSign = t.orientSign * p.orientSign;
    orientRad = t.orientRad * p.orientSign + p.orientRad;
    // The earlier orientation takes p's sign before p's is added, matching the order in which
    // Convert would apply the two. The sum is formed in 64 bits and then wrapped.
    orientation = wrap32(static_cast<int64_t>(SYS_Trunc(t.orientation * p.orientSign)) + p.orientation);
    mirrorSign = t.mirrorSign * p.mirrorSign;
    mirrorOffsetRad = t.mirrorOffsetRad * p.mirrorSign + p.mirrorOffsetRad;
    mirrorOffset = wrap32(static_cast<int64_t>(SYS_Trunc(t.mirrorOffset * p.mirrorSign)) + p.mirrorOffset);
    scale = t.scale * p.scale;
}

// Writes the inverse into out; 0 when a factor is too close to zero, out then
// keeping what was written so far.
int SYS_Transform::SetRConv(SYS_Transform& out)
{
    // Resets out before this object is read, so out must be a different object.
    out.SetMove(0L, 0L);
    double det = m11 * m22 - m12 * m21;
    // For a plain scale the determinant is its square, so a factor of 1e-7 (1e-14) is already
    // refused.
    if (std::fabs(det) < 1e-12)
        return 0;
    out.m11 = m22 / det;
    out.m12 = -m12 / det;
    // The inverse matrix applied to the negated offset: scale 2 with dx 20 gives -10, and 20 maps
    // back to 0.
    out.dx = (dy * m12 - dx * m22) / det;
    out.m21 = -m21 / det;
    out.m22 = m11 / det;
    out.dy = (dx * m21 - dy * m11) / det;
    if (std::fabs(orientSign) < 1e-12)
        return 0;
    out.orientSign = std::fabs(orientSign - 1) < 1e-12 ? orientSign : 1 / orientSign;
    out.orientRad = -orientRad;
    out.orientation = wrap32(-static_cast<int64_t>(orientation));
    if (std::fabs(mirrorSign) < 1e-12)
        return 0;
    out.mirrorSign = 1 / mirrorSign;
    out.mirrorOffsetRad = -mirrorOffsetRad;
    out.mirrorOffset = wrap32(-static_cast<int64_t>(mirrorOffset));
    if (std::fabs(scale) < 1e-12) {
        // This path changes the source as well as failing, one reason why callers with a const
        // transform pass a copy.
        scale = 1.0;
        return 0;
    }
    out.scale = 1 / scale;
    return 1;
}

void SYS_Transform::RConv()
{
    // The temporary is needed because SetRConv clears its target before reading the source.
    SYS_Transform inv;
    SetRConv(inv);
    *this = inv;
}

// Appends the inverse of p, so it undoes an AddConv(p) that came last, up to rounding.
void SYS_Transform::SubConv(const SYS_Transform& p)
{
    SYS_Transform src(p), inv;
    src.SetRConv(inv);
    AddConv(inv);
}

SYS_Transform SYS_Transform::operator+(const SYS_Transform& p) const
{
    SYS_Transform r(*this);
    r.AddConv(p);
    return r;
}

SYS_Transform SYS_Transform::operator-(const SYS_Transform& p) const
{
    SYS_Transform r(*this);
    r.SubConv(p);
    return r;
}

// Exact comparison with no tolerance: a transform composed with another and then reduced by it
// again may differ in the last bits and compare unequal.
short SYS_Transform::operator==(const SYS_Transform& t) const
{
    return m11 == t.m11 && m12 == t.m12 && m21 == t.m21 && m22 == t.m22 && dx == t.dx && dy == t.dy &&
           orientSign == t.orientSign && orientation == t.orientation && orientRad == t.orientRad &&
           mirrorSign == t.mirrorSign && mirrorOffsetRad == t.mirrorOffsetRad && mirrorOffset == t.mirrorOffset &&
           scale == t.scale;
}
