// Two-dimensional affine transform of the base library. Besides the 2x3
// matrix it carries the accumulated orientation, mirror state and length
// scale, so that placement angles, arc sweeps and lengths follow the points.
#pragma once

#include "sysgeom.h"

class SYS_Transform {
public:
    // x' = m11*x + m12*y + dx, y' = m21*x + m22*y + dy
    double m11 = 1;
    double m12 = 0;
    double dx = 0;
    double m21 = 0;
    double m22 = 1;
    double dy = 0;
    double orientSign = 1;       // factor on an angle: -1 after a mirror
    double orientRad = 0;        // accumulated orientation, radians
    int32_t orientation = 0;     // accumulated orientation, angle units
    double mirrorSign = 1;       // factor on an angular span: -1 after a mirror
    double mirrorOffsetRad = 0;  // additive term of a span, radians
    int32_t mirrorOffset = 0;    // additive term of a span, angle units
    double scale = 1;            // accumulated length scale

    SYS_Transform() = default;
    SYS_Transform(const SYS_Transform&) = default;
    SYS_Transform operator=(const SYS_Transform& t);
    SYS_Transform operator=(const SYS_Transform* t);
    ~SYS_Transform() = default;

    // Placement transforms: move to the origin, mirror about the y axis
    // (before or after the rotation), rotate, move back.
    SYS_Transform(const SYS_Position& pos, int mirrorFirst, int noMoveIn, int noMoveOut);
    SYS_Transform(long x, long y, long angle, int mirror, int mirrorFirst, int noMoveIn, int noMoveOut);
    SYS_Transform(const SYS_Point& origin, long angle, int mirror, int mirrorFirst, int noMoveIn, int noMoveOut);

    void SetMove(double tx, double ty);
    void SetMove(long tx, long ty);
    void SetMove(int tx, int ty) { SetMove(static_cast<long>(tx), static_cast<long>(ty)); }
    void SetRotate(const SYS_Point& c, long a);
    void SetRotate(const SYS_Point& c, double cosv, double sinv);
    void SetScale(const SYS_Point& c, double s);
    void SetMirror(const SYS_Point& c, long a);
    void SetMirror(const SYS_Point& c, double ux, double uy);
    void SetCoordSys(const SYS_Point& o, long a);
    void SetCoordSys(const SYS_Point& o, double u, double v);
    void SetBoxConv(const SYS_Point& p1, const SYS_Point& p2, const SYS_Box& box);

    short IsRotate() const { return orientSign != 1.0 || orientation != 0; }
    short GetMirror() const { return mirrorSign != 1.0 || mirrorOffset != 0; }
    short IsScale() const { return scale != 1.0; }
    long GetOrientation() const { return orientation; }

    void Transform(SYS_Point* p) const;
    void Convert(SYS_Point& p) const { Transform(&p); }
    SYS_Point Transform(const SYS_Point& p) const;
    SYS_Point operator+(SYS_Point p) const { return Transform(p); }
    void Transform(SYS_DoublePoint* p) const;
    SYS_DoublePoint Transform(const SYS_DoublePoint& p) const;
    // The point under the inverse transform, rounded; a transform that cannot
    // be inverted leaves the point unchanged.
    SYS_Point operator-(SYS_Point p) const;
    void Convert(long& length) const;
    void Convert(int& length) const;
    long operator+(long length) const;
    long operator-(long length) const;
    void Convert(long& angle, long& span) const;
    void Convert(int& angle, int& span) const;

    void AddConv(const SYS_Transform& p);
    int SetRConv(SYS_Transform& out);
    void RConv();
    void SubConv(const SYS_Transform& p);
    SYS_Transform operator+(const SYS_Transform& p) const;
    SYS_Transform operator-(const SYS_Transform& p) const;
    short operator==(const SYS_Transform& t) const;
    short operator!=(const SYS_Transform& t) const { return !(*this == t); }
};
