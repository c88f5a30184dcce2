// User units (mils, millimetres, inches) against database units (2 nm), and
// numbers to and from their texts.
#pragma once

#include "GmPoint.h"

#include <cstdint>

class ZemUnit {
public:
    enum Unit : int32_t { Mils = 0, MM = 1, Inch = 2 };
    using Res = int32_t;  // decimal places kept by the text conversions

    ZemUnit() = default;
    ZemUnit(Unit unit, Res res) : unit(unit), res(res) {}
    ZemUnit(const ZemUnit&) = default;
    ZemUnit& operator=(const ZemUnit&) = default;

    Unit GetUnit() const { return unit; }
    void SetUnit(Unit u) { unit = u; }
    Res GetRes() const { return res; }
    void SetRes(Res r) { res = r; }

    bool IsMetric() const { return unit == MM; }
    Unit EnglishOrMetric() const { return unit == MM ? MM : Mils; }
    // "mils", "mm", "in"; null for any other unit value.
    const char* UnitStr() const;
    // 12,700 / 500,000 / 12,700,000; 0 for any other unit value.
    int32_t DBPerUnit() const;

    // Rounded half away from zero.
    int32_t Unit_To_DB(double v) const;
    GmPoint UnitLoc_To_DBLoc(const GmDPoint& p) const;
    double DB_To_Unit(int32_t d) const;
    GmDPoint DBLoc_To_UnitLoc(const GmPoint& p) const;

    // Reads the first number of the text: a digit, point or sign, then digits
    // and points. Returns the characters taken (0 when there is none, value
    // and used then unchanged); used is the index of the first character
    // not taken.
    static int Str_To_Dbl(const char* text, double& value, int& used);
    bool UnitStr_To_DB(const char* text, int32_t& d) const;
    // "x" or "x y" (any separator); a lone number gives y = x.
    bool UnitLocStr_To_DBLoc(const char* text, GmPoint& p) const;

    // The texts below live in one shared buffer, valid until the next call.
    // cut 1 truncates to res decimals; otherwise only trailing zeros go.
    const char* Dbl_To_Str(double v, int cut) const;
    const char* DB_To_UnitStr(int32_t d, int cut) const;
    // "x:y".
    const char* DBLoc_To_UnitLocStr(const GmPoint& p, int cut) const;

    static constexpr int TextSize = 80;

private:
    Unit unit = Mils;
    Res res = 1;

    static char m_Text[TextSize];
};
