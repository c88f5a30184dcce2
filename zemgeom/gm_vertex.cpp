// Typed and thick vertices: transforms of the location and the text forms.
#include "GmVertex.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

// Dump letter of a curve point; none for a corner or an unknown type.
const char* TypeSuffix(uint8_t type)
{
    // These letters serve the two Dump methods only; the Save methods write the type value itself.
    switch (type) {
    case GmVertex::VtxArc: return ", A";
    case GmVertex::VtxBezier: return ", C";
    case GmVertex::VtxEllArc: return ", E";
    default: return "";
    }
}

}  // namespace

// The two widths of the thick vertex are dropped.
GmVertex::GmVertex(const GmThkVtx& v) : x(v.X()), y(v.Y()), type(v.GetType()) {}

GmVertex* GmVertex::Copy() const { return new GmVertex(*this); }

// The transforms take the location out as a GmPoint, change it and set it back, so they share
// GmPoint's rounding and wrapping and do not touch the type themselves.
void GmVertex::Move(const GmPoint& offset)
{
    GmPoint p = GetLoc();
    p.Move(offset);
    SetLoc(p);
}

void GmVertex::Rotate(double deg)
{
    GmPoint p = GetLoc();
    p.Rotate(deg);
    SetLoc(p);
}

void GmVertex::Mirror(const GmPoint& c, zem_AXIS axis)
{
    GmPoint p = GetLoc();
    p.Mirror(c, axis);
    SetLoc(p);
}

void GmVertex::Scale(double sx, double sy)
{
    GmPoint p = GetLoc();
    p.Scale(sx, sy);
    SetLoc(p);
}

double GmVertex::Distance(const GmVertex& v) const { return GetLoc().Distance(v.GetLoc()); }

void GmVertex::Dump(std::ostream& os, int indent) const
{
    for (int i = 0; i < indent; ++i)
        os << '\t';
    os << "(" << x << ", " << y << TypeSuffix(type) << ")";
}

// The type goes out as one character, whereas GmThkVtx::Save writes it as a number after two
// widths, so neither Read fits the other's text.
void GmVertex::Save(std::ostream& os) const
{
    GetLoc().Save(os);
    os << " " << static_cast<char>(type);
}

bool GmVertex::Read(std::istream& is)
{
    // Location and type are read into locals, so a failed read leaves the vertex as it was.
    GmPoint p;
    char t;
    if (!p.Read(is) || !(is >> t))
        return false;
    SetLoc(p);
    type = static_cast<uint8_t>(t);
    return true;
}

GmThkVtx* GmThkVtx::Copy() const { return new GmThkVtx(*this); }

GmBbox GmThkVtx::Bounds() const
{
    GmBbox box(GetLoc(), GetLoc());
    // Half the greater width, rounded up, is added around the location: widths 2 and 5 give 3. The
    // 64-bit type keeps w + 1 from overflowing at the largest int32.
    int64_t w = std::max(m_startWidth, m_endWidth);
    box.Inflate(static_cast<int32_t>((w + 1) / 2));
    return box;
}

void GmThkVtx::Dump(std::ostream& os, int indent) const
{
    for (int i = 0; i < indent; ++i)
        os << '\t';
    os << " (" << X() << ", " << Y() << ", " << m_startWidth << ", " << m_endWidth
       << TypeSuffix(GetType()) << ")";
}

void GmThkVtx::Save(std::ostream& os) const
{
    os << " " << X() << " " << Y() << " " << m_startWidth << " " << m_endWidth << " "
       << int(GetType());
}

bool GmThkVtx::Read(std::istream& is)
{
    int32_t x, y, sw, ew, t;
    if (!(is >> x >> y >> sw >> ew >> t))
        return false;
    // Reached only when all five numbers were read. The cast keeps the low 8 bits of the type
    // number.
    m_vtx = GmVertex(x, y, static_cast<uint8_t>(t));
    m_startWidth = sw;
    m_endWidth = ew;
    return true;
}
