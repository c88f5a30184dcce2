// Axis-aligned integer box (database units, y up): bounding boxes, extents
// and the quick reject tests in front of exact geometry tests.
#pragma once

#include "GmPoint.h"

class GmBbox {
public:
    // Sides in this order; a normal box has left <= right, bottom <= top,
    // but only the corner constructors normalise.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    GmBbox() = default;
    // Note the argument order; the box is normalised.
    GmBbox(int32_t l, int32_t b, int32_t r, int32_t t);
    GmBbox(const GmPoint& p1, const GmPoint& p2);
    GmBbox(const GmBbox&) = default;
    GmBbox& operator=(const GmBbox&) = default;
    GmBbox* Copy() const;

    bool operator==(const GmBbox& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    int32_t Left() const { return left; }
    int32_t Top() const { return top; }
    int32_t Right() const { return right; }
    int32_t Bottom() const { return bottom; }
    int32_t Width() const { return GmWrapSub(right, left); }
    int32_t Height() const { return GmWrapSub(top, bottom); }

    GmPoint LowerLeft() const { return GmPoint(left, bottom); }
    GmPoint UpperRight() const { return GmPoint(right, top); }
    GmPoint LowerRight() const { return GmPoint(right, bottom); }
    GmPoint UpperLeft() const { return GmPoint(left, top); }
    // Five points: a closed clockwise ring from the lower-left corner.
    void PolyPoints(GmPoint out[5]) const;

    // Start value for accumulating an extent: not Valid, Adjust turns it into
    // the first point's box.
    void MakeDegenerate();
    void MakeMaximum();
    bool Valid() const;
    void Cleanup();

    void Adjust(const GmPoint& p);
    // An invalid box is ignored.
    void Adjust(const GmBbox& box);
    // A shrink by more than the width or height collapses to the centre.
    void Inflate(int32_t d);
    void Inflate(const GmPoint& d);
    void Inflate(const GmBbox& deltas);
    // Grown/shrunk copy in out (normalised); 0 when the shrink is too large.
    int OverUnder(int32_t d, GmBbox& out) const;

    double Area() const;
    double GetDiagonalLength() const;

    void Move(const GmPoint& offset);
    // Turns by whole quarter turns about the origin; returns the angle applied.
    int Rotate(double deg);
    void Mirror(const GmPoint& p, zem_AXIS axis);
    void Scale(double sx, double sy);

    // Positive outside, zero or minus the distance to the nearest side inside.
    double Distance(const GmPoint& p) const;
    double Distance(const GmBbox& box) const;
    double Distance(const GmVertex& v) const;
    double Distance(const GmThkVtx& v) const;

    bool Touch(const GmBbox& box) const;
    bool Touch(const GmPoint& p) const;
    bool Touch(const GmVertex& v) const;
    bool Touch(const GmThkVtx& v) const;
    bool Contains(const GmBbox& box) const;
    bool Contains(const GmPoint& p) const;
    bool Contains(const GmVertex& v) const;
    bool Contains(const GmThkVtx& v) const;
    bool Overlaps(const GmPoint& p) const { return Contains(p); }
    bool Overlaps(const GmVertex& v) const { return Contains(v); }
    bool Overlaps(const GmThkVtx& v) const { return Contains(v); }
    bool Overlaps(const GmBbox& box) const;

    void Dump(std::ostream& os, int indent) const;
    void Save(std::ostream& os) const;
    // Reads left, top, right, bottom; false and unchanged on a short text.
    bool Read(std::istream& is);
};
