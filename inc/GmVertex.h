// Typed vertices of polylines and polygons: a corner or an inner defining
// point of a curve, and the thick vertex of stroked paths with its widths.
#pragma once

#include "GmBbox.h"
#include "GmPoint.h"

class GmVertex {
public:
    enum Type : uint8_t { VtxPlain = 0, VtxArc = 1, VtxBezier = 2, VtxEllArc = 3 };

    // Location first, so the vertex reads like its point.
    int32_t x = 0;
    int32_t y = 0;
    uint8_t type = VtxPlain;

    GmVertex() = default;
    GmVertex(int32_t px, int32_t py, uint8_t t = VtxPlain) : x(px), y(py), type(t) {}
    GmVertex(const GmPoint& p, uint8_t t = VtxPlain) : x(p.x), y(p.y), type(t) {}
    GmVertex(const GmThkVtx& v);
    GmVertex(const GmVertex&) = default;
    GmVertex& operator=(const GmVertex&) = default;
    GmVertex* Copy() const;

    int32_t X() const { return x; }
    int32_t Y() const { return y; }
    GmPoint GetLoc() const { return GmPoint(x, y); }
    void SetLoc(const GmPoint& p)
    {
        x = p.x;
        y = p.y;
    }
    uint8_t GetType() const { return type; }
    void SetType(uint8_t t) { type = t; }
    bool IsCurvePoint() const { return type >= VtxArc && type <= VtxEllArc; }

    bool operator==(const GmVertex& v) const { return x == v.x && y == v.y && type == v.type; }

    void Move(const GmPoint& offset);
    void Rotate(double deg);
    void Mirror(const GmPoint& p, zem_AXIS axis);
    void Scale(double sx, double sy);
    double Distance(const GmVertex& v) const;

    void Dump(std::ostream& os, int indent) const;
    // " x y " followed by the type as one raw byte.
    void Save(std::ostream& os) const;
    bool Read(std::istream& is);
};

class GmThkVtx {
public:
    GmThkVtx() = default;
    GmThkVtx(int32_t x, int32_t y, int32_t startWidth, int32_t endWidth,
             uint8_t type = GmVertex::VtxPlain)
        : m_vtx(x, y, type), m_startWidth(startWidth), m_endWidth(endWidth)
    {
    }
    GmThkVtx(const GmPoint& p, int32_t startWidth, int32_t endWidth,
             uint8_t type = GmVertex::VtxPlain)
        : m_vtx(p, type), m_startWidth(startWidth), m_endWidth(endWidth)
    {
    }
    GmThkVtx(const GmVertex& v, int32_t startWidth, int32_t endWidth)
        : m_vtx(v), m_startWidth(startWidth), m_endWidth(endWidth)
    {
    }
    GmThkVtx(const GmThkVtx&) = default;
    GmThkVtx& operator=(const GmThkVtx&) = default;
    GmThkVtx* Copy() const;

    int32_t X() const { return m_vtx.x; }
    int32_t Y() const { return m_vtx.y; }
    GmPoint GetLoc() const { return m_vtx.GetLoc(); }
    const GmVertex& GetVtx() const { return m_vtx; }
    uint8_t GetType() const { return m_vtx.type; }
    bool IsCurvePoint() const { return m_vtx.IsCurvePoint(); }
    int32_t GetStartWidth() const { return m_startWidth; }
    int32_t GetEndWidth() const { return m_endWidth; }

    bool operator==(const GmThkVtx& v) const
    {
        return m_vtx == v.m_vtx && m_startWidth == v.m_startWidth && m_endWidth == v.m_endWidth;
    }

    // The location's box grown by half the larger width, rounded up.
    GmBbox Bounds() const;
    // These move the location only; widths are never scaled.
    void Move(const GmPoint& offset) { m_vtx.Move(offset); }
    void Rotate(double deg) { m_vtx.Rotate(deg); }
    void Mirror(const GmPoint& p, zem_AXIS axis) { m_vtx.Mirror(p, axis); }
    void Scale(double sx, double sy) { m_vtx.Scale(sx, sy); }
    double Distance(const GmThkVtx& v) const { return m_vtx.Distance(v.m_vtx); }

    void Dump(std::ostream& os, int indent) const;
    // " x y start end type", all decimal.
    void Save(std::ostream& os) const;
    bool Read(std::istream& is);

private:
    GmVertex m_vtx;
    int32_t m_startWidth = 0;
    int32_t m_endWidth = 0;
};
