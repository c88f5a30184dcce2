// A step's stephdr file: datum and origin, active area margins, on-line check
// settings and the step-and-repeat images it places. Inches throughout.
#pragma once

#include <cstdint>

#include "odb/odb_block.h"

class OdbStepRepeat : public OdbCloneable<OdbStepRepeat, OdbBlockRecord> {
public:
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    // every key of the placement
    const int* RequiredKeys() const override;

    OdbName name;                // the placed step
    double x = 0, y = 0;         // where its datum lands
    double dx = 0, dy = 0;       // spacing of the copies
    std::int32_t nx = 0, ny = 0;
    std::int32_t angle = 0;      // degrees
    std::uint8_t mirror = 0;
    // export only
    std::int32_t counter = 0;
    std::int32_t index = -1;
    std::int32_t words[4] = {0, 0, 0, 0};
};

// The on-line check settings: mode 0 DISABLED, 1 DEFERRED, 2 IMMEDIATE;
// status 0 RED, 1 YELLOW, 2 GREEN.
struct OdbOnlineCheck {
    std::int32_t mode = 0, status = 2, time = 0, beep_vol = 0, beep_tone = 0;
};

class OdbStepHeader : public OdbCloneable<OdbStepHeader, OdbBlockRoot> {
public:
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) override;

    double x_datum = 0, y_datum = 0, x_origin = 0, y_origin = 0;
    OdbRecordList repeats;  // OdbStepRepeat, file order
    double top_active = 0, bottom_active = 0, right_active = 0, left_active = 0;
    OdbName drc_name;
    OdbOnlineCheck drc, net;
    OdbName affecting_bom;
    std::int32_t affecting_bom_changed = 0;
    OdbRecordList export_a, export_b;
};

// A UNITS assignment: INCH is what the exchange reads; any other unit fails
// the file with a logged error rather than reading every length 25.4 times
// too large. 1 for INCH.
int odb_check_units(OdbBlockFile* file, const OdbName& value);
