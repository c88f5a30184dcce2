// Axis-aligned integer boxes: accumulation, growing and shrinking, quarter
// turns, point distances, touch and overlap tests and the text forms.
#include "GmBbox.h"
#include "GmVertex.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <utility>

// A box is four integer sides with y growing upward, and the constructors taking coordinates or
// corners swap sides that arrive in the wrong order. Rotate, Mirror and Scale lean on that: they
// transform two opposite corners and rebuild the box from them. To gather an extent, call
// MakeDegenerate, then Adjust for each point or box; Valid then tells whether the result is
// usable. Points on the sides count as contained, and boxes that share just an edge count as
// overlapping.
GmBbox::GmBbox(int32_t l, int32_t b, int32_t r, int32_t t)
    : left(l), top(t), right(r), bottom(b)
{
    Cleanup();
}

GmBbox::GmBbox(const GmPoint& p1, const GmPoint& p2)
    : left(p1.x), top(p2.y), right(p2.x), bottom(p1.y)
{
    Cleanup();
}

GmBbox* GmBbox::Copy() const { return new GmBbox(*this); }

void GmBbox::PolyPoints(GmPoint out[5]) const
{
    // The first corner is repeated to close the outline, which runs clockwise.
    out[0] = GmPoint(left, bottom);
    out[1] = GmPoint(left, top);
    out[2] = GmPoint(right, top);
    out[3] = GmPoint(right, bottom);
    out[4] = GmPoint(left, bottom);
}

void GmBbox::MakeDegenerate()
{
    // Sides are inverted on purpose, so the first adjusted point replaces all four: after (5, 7),
    // left and right are 5, and bottom and top are 7.
    left = bottom = GmMaxCoord;
    right = top = -GmMaxCoord;
}

void GmBbox::MakeMaximum()
{
    left = bottom = -GmMaxCoord;
    right = top = GmMaxCoord;
}

bool GmBbox::Valid() const
{
    return left <= right && bottom <= top && left >= -GmMaxCoord && bottom >= -GmMaxCoord &&
           right <= GmMaxCoord && top <= GmMaxCoord;
}

void GmBbox::Cleanup()
{
    if (right < left)
        std::swap(left, right);
    if (top < bottom)
        std::swap(top, bottom);
}

void GmBbox::Adjust(const GmPoint& p)
{
    // These tests are independent rather than else-if, because the first point after
    // MakeDegenerate has to move both sides of an axis.
    if (p.x < left)
        left = p.x;
    if (p.x > right)
        right = p.x;
    if (p.y < bottom)
        bottom = p.y;
    if (p.y > top)
        top = p.y;
}

void GmBbox::Adjust(const GmBbox& box)
{
    // A degenerate box has its corners at the opposite coordinate limits, so merging them would
    // stretch this box over the whole range.
    if (!box.Valid())
        return;
    Adjust(box.LowerLeft());
    Adjust(box.UpperRight());
}

namespace {

// Integer centre, each division truncating toward zero.
void CollapseToCentre(GmBbox& b)
{
    // The sum is taken in 64 bits because two 32-bit sides can overflow. Sides 2 and 5 give 3, and
    // -5 and -2 give -3.
    int32_t cx = static_cast<int32_t>((int64_t(b.left) + b.right) / 2);
    int32_t cy = static_cast<int32_t>((int64_t(b.bottom) + b.top) / 2);
    b.left = b.right = cx;
    b.bottom = b.top = cy;
}

}  // namespace

void GmBbox::Inflate(int32_t d)
{
    Inflate(GmPoint(d, d));
}

void GmBbox::Inflate(const GmPoint& d)
{
    if ((d.x < 0 && int64_t(Width()) < -int64_t(d.x)) ||
        (d.y < 0 && int64_t(Height()) < -int64_t(d.y))) {
        CollapseToCentre(*this);
        return;
    }
    left = GmWrapSub(left, d.x);
    right = GmWrapAdd(right, d.x);
    bottom = GmWrapSub(bottom, d.y);
    top = GmWrapAdd(top, d.y);
}

void GmBbox::Inflate(const GmBbox& deltas)
{
    // The deltas are added side by side with their signs, so a left of -2 and a right of 3 widen
    // the box by 5.
    left = GmWrapAdd(left, deltas.left);
    top = GmWrapAdd(top, deltas.top);
    right = GmWrapAdd(right, deltas.right);
    bottom = GmWrapAdd(bottom, deltas.bottom);
}

int GmBbox::OverUnder(int32_t d, GmBbox& out) const
{
    if (d < 0 && (int64_t(Width()) < -int64_t(d) || int64_t(Height()) < -int64_t(d)))
        return 0;
    // The corners go in as upper left and lower right, so the constructor receives top and bottom
    // exchanged and its Cleanup swaps them.
    out = GmBbox(GmPoint(GmWrapSub(left, d), GmWrapAdd(top, d)),
                 GmPoint(GmWrapAdd(right, d), GmWrapSub(bottom, d)));
    return 1;
}

// Converting before multiplying avoids overflow of the 32-bit product.
double GmBbox::Area() const { return double(Width()) * double(Height()); }

double GmBbox::GetDiagonalLength() const
{
    double w = Width(), h = Height();
    return std::sqrt(w * w + h * h);
}

void GmBbox::Move(const GmPoint& offset)
{
    left = GmWrapAdd(left, offset.x);
    right = GmWrapAdd(right, offset.x);
    top = GmWrapAdd(top, offset.y);
    bottom = GmWrapAdd(bottom, offset.y);
}

int GmBbox::Rotate(double deg)
{
    // Whole quarter turns alone are applied: 135 degrees turns the box by 90, 60 leaves it alone.
    // The return value is the angle really used.
    int32_t n = GmTruncToInt(deg * (1.0 / 90.0));
    if (n == 0)
        return 0;
    int applied = static_cast<int>(int64_t(n) * 90);
    GmPoint ll = LowerLeft(), ur = UpperRight();
    ll.Rotate(applied);
    ur.Rotate(applied);
    *this = GmBbox(ll, ur);
    return applied;
}

void GmBbox::Mirror(const GmPoint& p, zem_AXIS axis)
{
    GmPoint ll = LowerLeft(), ur = UpperRight();
    ll.Mirror(p, axis);
    ur.Mirror(p, axis);
    *this = GmBbox(ll, ur);
}

void GmBbox::Scale(double sx, double sy)
{
    GmPoint ll = LowerLeft(), ur = UpperRight();
    ll.Scale(sx, sy);
    ur.Scale(sx, sy);
    *this = GmBbox(ll, ur);
}

double GmBbox::Distance(const GmPoint& p) const
{
    // Beyond a corner the distance runs to that corner; beside a side it is the straight gap to
    // it.
    if (p.x < left) {
        if (p.y < bottom)
            return p.Distance(LowerLeft());
        if (p.y > top)
            return p.Distance(UpperLeft());
        return double(left) - p.x;
    }
    if (p.x > right) {
        if (p.y < bottom)
            return p.Distance(LowerRight());
        if (p.y > top)
            return p.Distance(UpperRight());
        return double(p.x) - right;
    }
    if (p.y < bottom)
        return double(bottom) - p.y;
    if (p.y > top)
        return double(p.y) - top;
    // Inside, the four differences are zero or negative, and the largest belongs to the nearest
    // side. For a box from 0 to 10 both ways, (3, 5) gives -3, and a point on a side gives 0.
    double d = double(left) - p.x;
    d = std::fmax(d, double(p.x) - right);
    d = std::fmax(d, double(bottom) - p.y);
    d = std::fmax(d, double(p.y) - top);
    return d;
}

double GmBbox::Distance(const GmBbox& box) const
{
    double d = Distance(box.LowerLeft());
    d = std::fmin(d, Distance(box.UpperLeft()));
    d = std::fmin(d, Distance(box.UpperRight()));
    d = std::fmin(d, Distance(box.LowerRight()));
    return d;
}

double GmBbox::Distance(const GmVertex& v) const { return Distance(GmPoint(v)); }
double GmBbox::Distance(const GmThkVtx& v) const { return Distance(GmPoint(v)); }

bool GmBbox::Touch(const GmBbox& o) const
{
    // Contact needs a shared side coordinate and ranges that meet on the other axis, ends
    // included, so boxes meeting at one corner touch.
    if (left == o.right || right == o.left)
        return top >= o.bottom && o.top >= bottom;
    if (bottom == o.top || top == o.bottom)
        return right >= o.left && o.right >= left;
    return false;
}

bool GmBbox::Touch(const GmPoint& p) const
{
    // True on the outline alone; interior points do not touch.
    return ((p.x == left || p.x == right) && bottom <= p.y && p.y <= top) ||
           ((p.y == bottom || p.y == top) && left <= p.x && p.x <= right);
}

bool GmBbox::Touch(const GmVertex& v) const { return Touch(GmPoint(v)); }
bool GmBbox::Touch(const GmThkVtx& v) const { return Touch(GmPoint(v)); }

bool GmBbox::Contains(const GmBbox& o) const
{
    return o.left >= left && o.right <= right && o.bottom >= bottom && o.top <= top;
}

bool GmBbox::Contains(const GmPoint& p) const
{
    return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
}

bool GmBbox::Contains(const GmVertex& v) const { return Contains(GmPoint(v)); }
bool GmBbox::Contains(const GmThkVtx& v) const { return Contains(GmPoint(v)); }

bool GmBbox::Overlaps(const GmBbox& o) const
{
    return right >= o.left && left <= o.right && top >= o.bottom && bottom <= o.top;
}

void GmBbox::Dump(std::ostream& os, int indent) const
{
    for (int i = 0; i < indent; ++i)
        os << '\t';
    os << " [" << left << ", " << top << ", " << right << ", " << bottom << "]";
}

void GmBbox::Save(std::ostream& os) const
{
    // Writes the sides in the order Read expects, separated by blanks.
    os << " " << left << " " << top << " " << right << " " << bottom;
}

bool GmBbox::Read(std::istream& is)
{
    // Reading into locals leaves the box unchanged when the input fails. The sides are stored as
    // read, without reordering, so a degenerate box survives saving and reading.
    int32_t l, t, r, b;
    if (!(is >> l >> t >> r >> b))
        return false;
    left = l;
    top = t;
    right = r;
    bottom = b;
    return true;
}
