// Unit conversion between the library's base units (1,500,000 per mm, 38,100
// per mil) and angle units (1/1,800,000 degree) and the user's units: text to
// value, value to text, and the minimum routing grid. One unit table is
// shared by every converter.
#pragma once

#include "sysgeom.h"
#include "sysstd.h"
#include "sysstr.h"

enum SYS_UnitType : int {
    SYS_UNIT_MILS = 0,
    SYS_UNIT_METRIC = 1,
    SYS_UNIT_INCHES = 2,
    SYS_UNIT_MICRON = 3,
};

class SYS_Convert {
public:
    // Size of the buffers that Base2Str and Angle2Str write into; no more is
    // ever written.
    static constexpr int BufferSize = 512;
    // User2Base's answer for a value beyond the 32-bit range.
    static constexpr long OverflowMarker = -2147483647L - 1;

    // Enumerates the four unit systems: handles 1 .. 4 are types 0 .. 3.
    class UnitTypeObj : public SYS_StdInterface {
    public:
        UnitTypeObj() : SYS_StdInterface(4) {}
        UnitTypeObj(const UnitTypeObj&) = default;
        UnitTypeObj& operator=(const UnitTypeObj&) = default;
        SYS_String GetName() const;
        int GetType() const;
    };

    SYS_Convert() { SetData(SYS_UNIT_MILS, SYS_Point(0, 0)); }
    SYS_Convert(SYS_UnitType t) { SetData(t, SYS_Point(0, 0)); }
    SYS_Convert(const SYS_Point& origin) { SetData(SYS_UNIT_MILS, origin); }
    SYS_Convert(SYS_UnitType t, const SYS_Point& origin) { SetData(t, origin); }
    SYS_Convert(const SYS_Convert&) = default;
    SYS_Convert& operator=(const SYS_Convert&) = default;

    void SetData(SYS_UnitType t, const SYS_Point& origin);
    SYS_UnitType GetUnitType() const { return unitType; }
    void SetUnitType(SYS_UnitType t) { unitType = t; }
    const SYS_Point& GetOrigin() const { return origin; }
    void SetOrigin(const SYS_Point& o) { origin = o; }
    int GetUnitPrecision() const;
    void SetUnitPrecision(int p);
    int GetAnglePrecision() const { return anglePrecision; }
    void SetAnglePrecision(int p) { anglePrecision = p; }
    int IsZeroTrimMode() const { return zeroTrim; }
    void SetZeroTrimMode(int on) { zeroTrim = on; }
    SYS_String GetUnitName() const { return GetUnitName(unitType); }
    static SYS_String GetUnitName(SYS_UnitType t);

    long User2Base(double v) const;
    double User2BaseDouble(double v) const;
    double Base2User(double v) const;
    double Base2User(long v) const { return Base2User(static_cast<double>(v)); }
    double Base2User(int v) const { return Base2User(static_cast<double>(v)); }

    static int Str2Double(const char* text, double* out);
    static int Str2Long(const char* text, long* out);
    int Str2Base(const char* text, long* out) const;
    int Str2Base(const char* text, double* out) const;
    int Str2Measure(const char* text, long* out) const;
    static int Str2Angle(const char* text, long* out);

    // buf must hold BufferSize characters.
    char* Base2Str(char* buf, long v) const { return Base2Str(buf, static_cast<double>(v)); }
    char* Base2Str(char* buf, int v) const { return Base2Str(buf, static_cast<double>(v)); }
    char* Base2Str(char* buf, double v) const;
    SYS_String Base2Str(long v) const { return Base2Str(static_cast<double>(v)); }
    SYS_String Base2Str(int v) const { return Base2Str(static_cast<double>(v)); }
    SYS_String Base2Str(double v) const;
    SYS_String Measure2String(long v) const { return Base2Str(v); }
    SYS_String CoordX2String(long x) const { return Base2Str(x - origin.x); }
    SYS_String CoordY2String(long y) const { return Base2Str(y - origin.y); }
    SYS_String Point2String(const SYS_Point& p) const;
    SYS_String Measure2String(const SYS_String& prefix, long v) const { return prefix + Measure2String(v); }
    SYS_String CoordX2String(const SYS_String& prefix, long x) const { return prefix + CoordX2String(x); }
    SYS_String CoordY2String(const SYS_String& prefix, long y) const { return prefix + CoordY2String(y); }
    SYS_String Point2String(const SYS_String& prefix, const SYS_Point& p) const { return prefix + Point2String(p); }
    char* Angle2Str(char* buf, long a) const;
    SYS_String Angle2Str(long a) const;
    // Drops trailing zeros after a decimal point, and the point when nothing
    // follows it; text without a point is left alone.
    static char* TrimStrNumber(char* buf);

    static long GetMinRoutingGrid() { return 1; }
    static long AlignToMinRoutingGrid(long v);
    static SYS_Point AlignToMinRoutingGrid(const SYS_Point& p);
    static int IsAlignedToMinRoutingGrid(long v) { return v % GetMinRoutingGrid() == 0; }
    static int IsAlignedToMinRoutingGrid(const SYS_Point& p)
    {
        return IsAlignedToMinRoutingGrid(p.GetX()) && IsAlignedToMinRoutingGrid(p.GetY());
    }

private:
    SYS_UnitType unitType;
    SYS_Point origin;
    int zeroTrim;
    int unitPrecision[4];
    int anglePrecision;
};
