// Value types of the base library: integer and double points, placements
// (point plus orientation, optionally mirrored), boxes, segments, circles and
// arcs. Coordinates are signed 32-bit base units (1,500,000 per mm); angles
// are signed 32-bit units of 1/1,800,000 degree, counter-clockwise from +x.
#pragma once

#include <cstdint>

// Models planar geometry as plain copyable values, with no heap storage and no virtual functions.
// The shapes are built from SYS_Point and hand work down to it: a box, segment or circle is set
// and compared through its points, and an arc through its points and its circle. Coordinates are
// stored in 32 bits but pass through the accessors as long, while products and lengths come back
// as double. The fields are public and the inline setters check no ranges, so a shape can hold
// crossed corners or an oversized radius until a caller asks IsValid.
class SYS_Transform;
// SYS_Point names this type before its definition, so its members that convert from or to it can
// only be declared inside SYS_Point, not defined there.
class SYS_DoublePoint;

// Angle units of a full, half and one and a half turn.
constexpr long SYS_FULL_TURN = 648000000;
constexpr long SYS_HALF_TURN = 324000000;
// 540 degrees times 1,800,000 gives 972,000,000. Adding a full turn gives 1,620,000,000, which
// still fits a signed 32-bit value.
constexpr long SYS_THREE_HALF_TURNS = 972000000;
// Bound of the usable coordinate range (28 inches); also the corners of the
// void box that starts a box accumulation.
constexpr long SYS_COORD_LIMIT = 1066800000;

// Rounding helpers shared by the value types: half away from zero, and toward
// zero. Values beyond the 32-bit range saturate.
int32_t SYS_Round(double v);
// Differs from SYS_Round whenever the fraction is one half or more: -2.5 becomes -2 here and -3
// there.
int32_t SYS_Trunc(double v);

class SYS_Point {
public:
    int32_t x;
    int32_t y;

    // Leaves x and y uninitialised, unlike the default constructor of SYS_DoublePoint. Assign the
    // point or call Initiate before reading it; the shapes below pass explicit zeros for this
    // reason.
    SYS_Point() {}
    // The casts do not saturate as SYS_Round does, so where long is wider than 32 bits the caller
    // must pass values that already fit.
    SYS_Point(long px, long py) : x(static_cast<int32_t>(px)), y(static_cast<int32_t>(py)) {}
    SYS_Point(const SYS_Point&) = default;
    SYS_Point& operator=(const SYS_Point&) = default;
    SYS_Point& operator=(const SYS_DoublePoint& p);

    void Initiate() { x = y = 0; }
    // Answers 1 for whatever the fields hold, so it detects neither an uninitialised point nor a
    // coordinate beyond SYS_COORD_LIMIT.
    int IsValid() const { return 1; }
    // Implicit, so a SYS_Point can be passed wherever a SYS_DoublePoint is expected. A double
    // represents every 32-bit integer exactly, so this direction has no need to round.
    operator SYS_DoublePoint() const;

    SYS_Point operator*(long k) const;
    // Without this overload p * 2 would not compile, because int converts equally well to long and
    // to double. The cast selects the long version and also keeps the operator from calling
    // itself.
    SYS_Point operator*(int k) const { return *this * static_cast<long>(k); }
    SYS_Point operator*(double f) const;
    SYS_Point operator/(long d) const;
    // With int and long overloads only, dividing by a double is ambiguous and does not compile.
    // Use operator*(double) with the reciprocal for a fractional divisor.
    SYS_Point operator/(int d) const { return *this / static_cast<long>(d); }

    double Length() const;
    double Distance(const SYS_Point& p) const;
    SYS_Point Median(const SYS_Point& p) const;
    long MLength() const;
    long MDistance(const SYS_Point& p) const;

    long GetX() const { return x; }
    long GetY() const { return y; }
    void SetX(long v) { x = static_cast<int32_t>(v); }
    void SetY(long v) { y = static_cast<int32_t>(v); }
    void Set(long px, long py)
    {
        x = static_cast<int32_t>(px);
        y = static_cast<int32_t>(py);
    }

    SYS_Point& operator+=(const SYS_Point& p);
    SYS_Point& operator-=(const SYS_Point& p);
    SYS_Point& operator+=(long k);
    SYS_Point& operator-=(long k);
    SYS_Point operator+(const SYS_Point& p) const;
    SYS_Point operator-(const SYS_Point& p) const;
    SYS_Point operator+(long k) const;
    SYS_Point operator-(long k) const;

    bool operator==(const SYS_Point& p) const { return x == p.x && y == p.y; }
    bool operator!=(const SYS_Point& p) const { return !(*this == p); }
    // Orders by x first and by y only on equal x: (1, 9) comes before (2, 0), which comes before
    // (2, 3). Two points are equivalent in this order exactly when operator== holds, so it can
    // serve as the order of a sorted container.
    bool operator<(const SYS_Point& p) const { return x < p.x || (x == p.x && y < p.y); }
    bool operator>(const SYS_Point& p) const { return x > p.x || (x == p.x && y > p.y); }
    // Index 0 gives x and every other index gives y, with no range check. The result is a copy, so
    // a coordinate cannot be assigned through it.
    long operator[](int i) const { return i == 0 ? x : y; }

    long GetPolarAngle() const;
    double GetPolarRadius() const;
    double ScalarProduct(const SYS_Point& p) const;
    // The product of two coordinates near the limit is about 1.14e18, far beyond 32 bits. It also
    // exceeds the 53 significant bits of a double, so large results can be rounded.
    double VectorProduct(const SYS_Point& p) const;
    void Scale(double f);
    void Scale(double fx, double fy);
    void Transform(const SYS_Transform& t);
    void Draw() const {}
};

class SYS_DoublePoint {
public:
    double x;
    double y;

    SYS_DoublePoint() : x(0), y(0) {}
    SYS_DoublePoint(double px, double py) : x(px), y(py) {}
    SYS_DoublePoint(const SYS_DoublePoint&) = default;
    SYS_DoublePoint& operator=(const SYS_DoublePoint&) = default;
    SYS_DoublePoint& operator=(const SYS_Point& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }

    void Initiate() { x = y = 0; }
    int IsValid() const;
    // Also implicit, so a SYS_DoublePoint handed to a function that takes a SYS_Point compiles
    // without a cast and loses its fraction. Keep the double type through a calculation and
    // convert at the end.
    operator SYS_Point() const;

    void SetX(double v) { x = v; }
    void SetY(double v) { y = v; }
    void Set(double px, double py)
    {
        x = px;
        y = py;
    }

    SYS_DoublePoint& operator+=(const SYS_DoublePoint& p);
    SYS_DoublePoint& operator-=(const SYS_DoublePoint& p);
    SYS_DoublePoint& operator+=(double k);
    SYS_DoublePoint& operator-=(double k);
    SYS_DoublePoint operator+(const SYS_DoublePoint& p) const;
    SYS_DoublePoint operator-(const SYS_DoublePoint& p) const;
    SYS_DoublePoint operator+(double k) const;
    SYS_DoublePoint operator-(double k) const;

    // Compares exactly, without tolerance, so two points computed in different ways can differ in
    // the last bit. A NaN coordinate makes a point unequal even to itself and has no place in the
    // ordering below.
    bool operator==(const SYS_DoublePoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const SYS_DoublePoint& p) const { return !(*this == p); }
    bool operator<(const SYS_DoublePoint& p) const { return x < p.x || (x == p.x && y < p.y); }
    bool operator>(const SYS_DoublePoint& p) const { return x > p.x || (x == p.x && y > p.y); }
    double operator[](int i) const { return i == 0 ? x : y; }

    long GetPolarAngle() const;
    double GetPolarRadius() const;
    double ScalarProduct(const SYS_DoublePoint& p) const { return x * p.x + y * p.y; }
    // Positive when p lies counter-clockwise from this vector, negative when clockwise, 0 when the
    // two are parallel or one is zero: (1, 0) with (0, 1) gives 1, and swapping them gives -1.
    double VectorProduct(const SYS_DoublePoint& p) const { return x * p.y - y * p.x; }
    void Scale(double f);
    void Scale(double fx, double fy);
    void Transform(const SYS_Transform& t);
};

// A point with an orientation (angle units).
class SYS_Location {
public:
    SYS_Point origin;
    // A quarter turn is 162,000,000. The field is public, and writing it directly bypasses
    // SetOrientation.
    int32_t orientation;

    SYS_Location() : origin(0, 0), orientation(0) {}
    SYS_Location(const SYS_Point& o, long a);
    SYS_Location(long x, long y, long a);
    SYS_Location(const SYS_Location&) = default;
    SYS_Location& operator=(const SYS_Location&) = default;

    void Initiate();
    int IsValid() const;
    const SYS_Point& GetOrigin() const { return origin; }
    long GetOrientation() const { return orientation; }
    void SetOrigin(const SYS_Point& o) { origin = o; }
    void SetOrigin(long x, long y) { origin.Set(x, y); }
    void SetOrientation(long a);
    void Set(const SYS_Point& o, long a);
    void Set(long x, long y, long a);

    // Orientations are compared as stored numbers, so 0 and 648000000 count as different although
    // they point the same way.
    bool operator==(const SYS_Location& l) const { return origin == l.origin && orientation == l.orientation; }
    bool operator!=(const SYS_Location& l) const { return !(*this == l); }
    SYS_Location& operator+=(const SYS_Location& l);
    SYS_Location operator+(const SYS_Location& l) const;
    void Transform(const SYS_Transform& t);
};

// A placement: location plus a mirror flag (0 or 1).
class SYS_Position : public SYS_Location {
public:
    // The constructors and SetMirror turn any non-zero argument into 1. Equality compares this
    // field as a number, so a direct write must also keep to 0 or 1, or two mirrored placements
    // could compare unequal.
    int32_t mirror;

    SYS_Position() : mirror(0) {}
    SYS_Position(const SYS_Location& l, int m) : SYS_Location(l), mirror(m != 0) {}
    SYS_Position(const SYS_Point& o, long a, int m) : SYS_Location(o, a), mirror(m != 0) {}
    SYS_Position(long x, long y, long a, int m) : SYS_Location(x, y, a), mirror(m != 0) {}
    SYS_Position(const SYS_Position&) = default;
    SYS_Position& operator=(const SYS_Position&) = default;

    // Hides the base method rather than overriding it, since nothing here is virtual. Called
    // through a SYS_Location reference, the base version runs and cannot reach the mirror flag;
    // the same holds for Transform and the addition operators.
    void Initiate();
    int IsValid() const;
    int GetMirror() const { return mirror; }
    void SetMirror(int m) { mirror = (m != 0); }
    // The two Set overloads hide those of SYS_Location, so a placement cannot be set without
    // stating its mirror flag unless the base class is named in the call.
    void Set(const SYS_Point& o, long a, int m);
    void Set(long x, long y, long a, int m);

    bool operator==(const SYS_Position& p) const
    {
        return SYS_Location::operator==(p) && mirror == p.mirror;
    }
    bool operator!=(const SYS_Position& p) const { return !(*this == p); }
    SYS_Position& operator+=(const SYS_Position& p);
    SYS_Position operator+(const SYS_Position& p) const;
    void Transform(const SYS_Transform& t);
};

// Axis-parallel box {lower-left, upper-right}. The zero box is empty; the void
// box (+limit, +limit, -limit, -limit) starts an accumulation.
class SYS_Box {
public:
    SYS_Point lowerLeft;
    SYS_Point upperRight;

    // The zero box passes IsValid and also counts as empty. It is no neutral start for an
    // accumulation, because the origin would then belong to the result; Void serves that purpose.
    SYS_Box() : lowerLeft(0, 0), upperRight(0, 0) {}
    SYS_Box(const SYS_Point& ll, const SYS_Point& ur) : lowerLeft(ll), upperRight(ur) {}
    SYS_Box(long left, long lower, long right, long upper) : lowerLeft(left, lower), upperRight(right, upper) {}
    SYS_Box(const SYS_Point& p, long size) { Set(p, size); }
    SYS_Box(const SYS_Box&) = default;
    SYS_Box& operator=(const SYS_Box&) = default;

    // The void box, start value of Combine and Increase.
    static SYS_Box Void() { return SYS_Box(SYS_COORD_LIMIT, SYS_COORD_LIMIT, -SYS_COORD_LIMIT, -SYS_COORD_LIMIT); }

    void Set(const SYS_Point& p, long size);
    // Zero width or height is accepted. The void box fails, since its right side -1066800000 is
    // less than its left side 1066800000, so a box still holding that start value can be
    // recognised here.
    int IsValid() const { return upperRight.x >= lowerLeft.x && upperRight.y >= lowerLeft.y; }
    bool operator==(const SYS_Box& b) const { return lowerLeft == b.lowerLeft && upperRight == b.upperRight; }
    bool operator!=(const SYS_Box& b) const { return !(*this == b); }

    long GetLeft() const { return lowerLeft.x; }
    long GetRight() const { return upperRight.x; }
    long GetLower() const { return lowerLeft.y; }
    long GetUpper() const { return upperRight.y; }
    // The side and corner setters do not reorder anything: moving the left side past the right one
    // leaves a crossed box that IsValid rejects.
    void SetLeft(long v) { lowerLeft.SetX(v); }
    void SetRight(long v) { upperRight.SetX(v); }
    void SetLower(long v) { lowerLeft.SetY(v); }
    void SetUpper(long v) { upperRight.SetY(v); }
    const SYS_Point& GetLowerLeft() const { return lowerLeft; }
    const SYS_Point& GetUpperRight() const { return upperRight; }
    SYS_Point GetUpperLeft() const { return SYS_Point(lowerLeft.x, upperRight.y); }
    SYS_Point GetLowerRight() const { return SYS_Point(upperRight.x, lowerLeft.y); }
    // Subtracts in 64 bits so that the difference itself cannot overflow, then narrows. With both
    // sides within SYS_COORD_LIMIT the result always fits: the extreme is 2 * 1,066,800,000 =
    // 2,133,600,000, below 2,147,483,647. A crossed box gives a negative width.
    long GetDX() const { return static_cast<int32_t>(static_cast<int64_t>(upperRight.x) - lowerLeft.x); }
    long GetWidth() const { return GetDX(); }
    long GetDY() const { return static_cast<int32_t>(static_cast<int64_t>(upperRight.y) - lowerLeft.y); }
    long GetHeight() const { return GetDY(); }
    void SetLowerLeft(const SYS_Point& p) { lowerLeft = p; }
    void SetLowerLeft(long x, long y) { lowerLeft.Set(x, y); }
    void SetUpperRight(const SYS_Point& p) { upperRight = p; }
    void SetUpperRight(long x, long y) { upperRight.Set(x, y); }
    void Set(const SYS_Point& ll, const SYS_Point& ur)
    {
        lowerLeft = ll;
        upperRight = ur;
    }
    void Set(long left, long lower, long right, long upper)
    {
        lowerLeft.Set(left, lower);
        upperRight.Set(right, upper);
    }

    void SetEmpty() { Set(0, 0, 0, 0); }
    // One zero side is enough, so the box (0, 0, 100, 0) around a horizontal line is valid yet
    // empty. The void box is not empty, because its width is -2,133,600,000; test IsValid as well
    // to tell it apart.
    int IsEmpty() const { return GetWidth() == 0 || GetHeight() == 0; }
    void Combine(const SYS_Box& b);
    void Increase(long x, long y);
    void Expand(long d);
    void Normalize();
    SYS_Point GetCenter() const;
    void SetCenter(SYS_Point c);
    int IsInclude(SYS_Point p) const;
    // The offset arrives by value, so one of the box's own corners can be passed and does not
    // change while the box is being moved.
    void Move(SYS_Point d);
    // Both operands are copies, so this box may itself be one of them and its old corners remain
    // readable while the result is written.
    int SetAsIntersection(SYS_Box a, SYS_Box b);
    // Const, so the result can reach the caller only through out and this box keeps its corners.
    // The other box is a copy, so out may point to the box that was passed.
    int Clip(SYS_Box other, SYS_Box* out) const;
    void Transform(const SYS_Transform& t);
};

class SYS_Segment {
public:
    SYS_Point start;
    SYS_Point end;

    SYS_Segment() : start(0, 0), end(0, 0) {}
    SYS_Segment(const SYS_Point& s, const SYS_Point& e) : start(s), end(e) {}
    SYS_Segment(long x1, long y1, long x2, long y2) : start(x1, y1), end(x2, y2) {}
    SYS_Segment(const SYS_Segment&) = default;
    SYS_Segment& operator=(const SYS_Segment&) = default;

    void Initiate()
    {
        start.Initiate();
        end.Initiate();
    }
    int IsValid() const { return 1; }
    // Direction matters: a segment from A to B differs from the one from B to A, although both
    // cover the same points.
    bool operator==(const SYS_Segment& s) const { return start == s.start && end == s.end; }
    bool operator!=(const SYS_Segment& s) const { return !(*this == s); }
    SYS_Segment& operator+=(const SYS_Point& p);
    SYS_Segment& operator-=(const SYS_Point& p);
    SYS_Segment& operator+=(long k);
    SYS_Segment& operator-=(long k);
    SYS_Segment operator+(const SYS_Point& p) const;
    SYS_Segment operator-(const SYS_Point& p) const;
    SYS_Segment operator+(long k) const;
    SYS_Segment operator-(long k) const;
    // Index 0 gives the start and every other index the end. The reference points into this
    // segment and must not outlive it.
    const SYS_Point& operator[](int i) const { return i == 0 ? start : end; }

    const SYS_Point& GetStart() const { return start; }
    const SYS_Point& GetEnd() const { return end; }
    void SetStart(const SYS_Point& p) { start = p; }
    void SetStart(long x, long y) { start.Set(x, y); }
    void SetEnd(const SYS_Point& p) { end = p; }
    void SetEnd(long x, long y) { end.Set(x, y); }
    void Set(const SYS_Point& s, const SYS_Point& e)
    {
        start = s;
        end = e;
    }
    void Set(long x1, long y1, long x2, long y2)
    {
        start.Set(x1, y1);
        end.Set(x2, y2);
    }
    // Signed from start to end, so it is negative when the segment runs to the left. As with the
    // box width, ends within SYS_COORD_LIMIT keep it inside 32 bits.
    long GetDX() const { return static_cast<int32_t>(static_cast<int64_t>(end.x) - start.x); }
    long GetDY() const { return static_cast<int32_t>(static_cast<int64_t>(end.y) - start.y); }
    double GetLength() const;
    SYS_Box GetBox() const;
    void Transform(const SYS_Transform& t);
};

class SYS_Circle {
public:
    SYS_Point center;
    int32_t radius;

    SYS_Circle() : center(0, 0), radius(0) {}
    SYS_Circle(const SYS_Point& c, long r) : center(c), radius(static_cast<int32_t>(r)) {}
    SYS_Circle(long x, long y, long r) : center(x, y), radius(static_cast<int32_t>(r)) {}
    SYS_Circle(const SYS_Circle&) = default;
    SYS_Circle& operator=(const SYS_Circle&) = default;

    void Initiate()
    {
        center.Initiate();
        radius = 0;
    }
    // Checks the radius only, with both limits excluded, and leaves the centre unchecked. Negative
    // values must pass because SYS_Arc stores its direction in the sign.
    int IsValid() const { return radius > -SYS_COORD_LIMIT && radius < SYS_COORD_LIMIT; }
    // The sign of the radius counts, so radii 500 and -500 about one centre are unequal although
    // they describe the same outline.
    bool operator==(const SYS_Circle& c) const { return radius == c.radius && center == c.center; }
    bool operator!=(const SYS_Circle& c) const { return !(*this == c); }
    const SYS_Point& GetCenter() const { return center; }
    long GetRadius() const { return radius; }
    void SetCenter(const SYS_Point& c) { center = c; }
    void SetCenter(long x, long y) { center.Set(x, y); }
    void SetRadius(long r) { radius = static_cast<int32_t>(r); }
    void Set(const SYS_Point& c, long r)
    {
        center = c;
        SetRadius(r);
    }
    void Set(long x, long y, long r)
    {
        center.Set(x, y);
        SetRadius(r);
    }
    SYS_Box GetBox() const;
    void Transform(const SYS_Transform& t);
};

// Circular arc from start to end about the circle's centre: a radius of 0 or
// more runs counter-clockwise, a negative radius clockwise.
class SYS_Arc {
public:
    SYS_Point start;
    SYS_Point end;
    SYS_Circle circle;

    SYS_Arc() : start(0, 0), end(0, 0) {}
    // Stores the four values as given: it does not check that s and e lie at distance r from c,
    // nor that they differ.
    SYS_Arc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r) : start(s), end(e), circle(c, r) {}
    SYS_Arc(const SYS_Arc&) = default;
    SYS_Arc& operator=(const SYS_Arc&) = default;

    void Initiate()
    {
        start.Initiate();
        end.Initiate();
        circle.Initiate();
    }
    // Tests only the range of the radius. Whether the end points fit the circle has no influence
    // on the answer.
    int IsValid() const { return circle.IsValid(); }
    // Because the circles are compared with their signed radii, the clockwise and
    // counter-clockwise arcs between the same end points are different values.
    bool operator==(const SYS_Arc& a) const { return start == a.start && end == a.end && circle == a.circle; }
    bool operator!=(const SYS_Arc& a) const { return !(*this == a); }
    void Set(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r)
    {
        start = s;
        end = e;
        circle.Set(c, r);
    }
    const SYS_Point& GetStart() const { return start; }
    const SYS_Point& GetEnd() const { return end; }
    const SYS_Point& GetCenter() const { return circle.center; }
    // Returns the signed value: -500 means a radius of 500 run clockwise. Take the absolute value
    // before using it as a length.
    long GetRadius() const { return circle.radius; }

    int IsValidArc() const;
    long GetStartAngle() const;
    long GetEndAngle() const;
    long GetSizeAngle() const;
    double GetLength() const;
    int GetXNearestExtrem(const SYS_Point& from, SYS_Point* out) const;
    int GetYNearestExtrem(const SYS_Point& from, SYS_Point* out) const;
    SYS_Box GetBox() const;
    void Transform(const SYS_Transform& t);
};
