// A step's netlist file: the header line, the net name table and one record
// per netlist point (inches). Kept in memory with the step; no design data
// is made from it.
#pragma once

#include <cstdint>

#include "odb/odb_nametab.h"

class OdbNetPoint : public OdbCloneable<OdbNetPoint, OdbRecord> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    // token holds the line's first field, the net number
    int Read(OdbRecordFile* file, OdbName* token) override;

    std::int32_t net = 0;
    double radius = 0, x = 0, y = 0;
    std::int32_t side = 0;        // 0 T top, 1 D both, 2 B bottom
    double width = 0, height = 0; // when the radius is 0
    std::uint8_t end_point = 0;   // E 1, M 0
    std::int32_t exposure = 0;    // 0 e, 1 c, 2 p, 3 s
    std::uint8_t comment = 0;
    double sx = 0, sy = 0, sr = 0;  // staggered position and radius
    std::uint8_t flags[6] = {0, 0, 0, 0, 0, 0};  // words v f t m x e
    std::int32_t access = 4;      // 3 a, 2 b, 0 c, 1 s; 4 not given
};

class OdbNetlistFile : public OdbCloneable<OdbNetlistFile, OdbFile> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    const char* TokenChars() const override { return "=$"; }

    std::uint8_t optimize = 0, staggered = 0;
    OdbNameTable nets{'$'};
    OdbRecordList points;
};
