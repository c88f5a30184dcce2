// Implicit straight lines, 3x3 affine matrices and the same transforms as
// named parameters (translation, angle, mirror, slant, scales).
#pragma once

#include "GmPoint.h"
#include "GmVertex.h"

#include <cstdint>

// The line a*x + b*y + c = 0; normalised (a^2 + b^2 = 1) by every constructor
// but the default one, so that a*x + b*y + c is a signed distance.
class GmLCoord {
public:
    GmLCoord() = default;
    GmLCoord(double a, double b, double c);
    // Normal points to the left of p1 -> p2: left points have positive distance.
    GmLCoord(const GmDPoint& p1, const GmDPoint& p2);
    GmLCoord(const GmLCoord&) = default;
    GmLCoord& operator=(const GmLCoord&) = default;

    double Coord_A() const { return m_a; }
    double Coord_B() const { return m_b; }
    double Coord_C() const { return m_c; }

    void Normalize();
    double SignedDistance(const GmDPoint& p) const { return m_a * p.x + m_b * p.y + m_c; }
    double Distance(const GmDPoint& p) const;
    // 0 on the line within tol, else +1 left of it or -1 right of it.
    int PointOnLine(const GmDPoint& p, double tol) const;
    GmDPoint Project(const GmDPoint& p) const;
    // False for parallel lines (out unchanged) or for a crossing beyond the
    // coordinate range (out holds the far point).
    bool Intersect(const GmLCoord& line, GmDPoint& out) const;
    GmLCoord ParallelThrough(const GmDPoint& p) const;
    GmLCoord NormalThrough(const GmDPoint& p) const;

private:
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
};

class GmMatrix;

// Transform parameters. With backwards set a point is scaled first, then
// slanted, mirrored, rotated and translated last; cleared, the reverse.
class GmXform {
public:
    enum : uint32_t {
        MaskTranslate = 1,
        MaskRotate = 2,
        MaskMirror = 4,
        MaskSlant = 8,
        MaskScale = 16,
        MaskDefault = 23,  // all but slant
    };

    GmXform() = default;
    GmXform(double xt, double yt, double angle, bool mirrored, double slant, double xs,
            double ys, uint32_t mask, bool backwards);
    // Recovers the parameters of the backwards order from a matrix.
    explicit GmXform(const GmMatrix& m);
    GmXform(const GmXform&) = default;
    GmXform& operator=(const GmXform&) = default;
    GmXform* Copy() const;

    // Turns the parameters into those of the inverse transform.
    void Invert();
    // True when circles stay circles: no slant and equal scales (equal to
    // one part in 10^12, the rounding a decomposed matrix carries).
    bool IsUniform() const;

    double GetXTranslation() const { return m_xTrans; }
    void SetXTranslation(double v) { m_xTrans = v; }
    double GetYTranslation() const { return m_yTrans; }
    void SetYTranslation(double v) { m_yTrans = v; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double v) { m_angle = v; }
    bool IsMirroredInX() const { return m_mirrored; }
    void SetMirroredInX(bool v) { m_mirrored = v; }
    double GetSlant() const { return m_slant; }
    void SetSlant(double v) { m_slant = v; }
    double GetXScale() const { return m_xScale; }
    void SetXScale(double v) { m_xScale = v; }
    double GetYScale() const { return m_yScale; }
    void SetYScale(double v) { m_yScale = v; }
    uint32_t GetMask() const { return m_mask; }
    void SetMask(uint32_t v) { m_mask = v; }
    bool IsBackwards() const { return m_backwards; }
    void SetBackwards(bool v) { m_backwards = v; }

private:
    double m_xTrans = 0.0;     // database units
    double m_yTrans = 0.0;
    double m_angle = 0.0;      // degrees counter-clockwise
    bool m_mirrored = false;   // x becomes -x
    double m_slant = 0.0;      // shear angle, degrees
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    uint32_t m_mask = MaskDefault;
    bool m_backwards = true;
};

// Normalises an angle to 0 <= a < 360 with four decimals, truncated; the
// value n = angle * 10000 (truncated) tells whether it counts as zero.
double GmNormalizeAngle(double deg, int32_t* n = nullptr);

// Points are row vectors [x y 1] multiplied from the left; row 2 holds the
// translation: x' = x*m00 + y*m10 + m20, y' = x*m01 + y*m11 + m21.
class GmMatrix {
public:
    GmMatrix();
    explicit GmMatrix(const double m[3][3]);
    explicit GmMatrix(const GmXform& x);
    GmMatrix(const GmMatrix&) = default;
    GmMatrix& operator=(const GmMatrix&) = default;
    virtual ~GmMatrix();
    GmMatrix* Copy() const;

    double Get(int row, int col) const { return m_m[row][col]; }
    void Set(int row, int col, double v) { m_m[row][col] = v; }
    double CalcDeterminant() const;

    // Post-operations follow the existing transform, pre-operations precede it.
    void PostTranslate(double dx, double dy);
    void PostRotate(double deg);
    void PostScale(double sx, double sy);
    void PreTranslate(double dx, double dy);
    void PreRotate(double deg);
    void PreMirror(bool flag);
    void PreScale(double sx, double sy);
    void PreShearX(double deg);

    // this * n: this transform applied first.
    GmMatrix Multiply(const GmMatrix& n) const;
    // Through the parameters: decompose, invert, rebuild.
    GmMatrix Inverse() const;

    void Transform(double x, double y, double& ox, double& oy) const;
    GmDPoint Transform(const GmDPoint& p) const;
    // Both coordinates truncated toward zero.
    GmPoint Transform(const GmPoint& p) const;
    GmVertex Transform(const GmVertex& v) const;
    GmThkVtx Transform(const GmThkVtx& v) const;

    bool IsUniform() const;

private:
    void MakeIdentity();

    double m_m[3][3];
};
