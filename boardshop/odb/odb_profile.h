// A step's profile (one feature, the surface outlining the board) and a
// wheel's dcodes file (the symbol each D-code flashes).
#pragma once

#include <cstdint>

#include "odb/odb_features.h"

struct AppState;

class OdbProfile : public OdbFile {
public:
    OdbProfile() = default;
    OdbProfile(const OdbProfile& other);
    ~OdbProfile() override;
    OdbRecord* Clone() const override { return new OdbProfile(*this); }
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    // a later feature replaces an earlier one
    int Read(OdbRecordFile* file, OdbName* token) override;

    // The held surface's first contour (its start and every segment's end,
    // in database units), moved by the placement, becomes the design's
    // board outline. 0 when there is no surface or no outline was set.
    int ProfileToDesign(AppState* app, const OdbPlacement* placement);
    // Holds a surface of D-code 0 whose island is the outline (a vertex
    // list). 0 when the outline is empty or memory ran out.
    int ProfileFromDesign(ListHead* outline, int polarity);

    OdbFeature* feature = nullptr;  // owned
};

// DCODE<n> <symbol> 0 NO_MIRROR
class OdbWheelCode : public OdbCloneable<OdbWheelCode, OdbRecord> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    // token holds the first field, "DCODE" and the number
    int Read(OdbRecordFile* file, OdbName* token) override;

    std::int32_t dcode = 0;
    OdbName symbol;
};

class OdbWheelFile : public OdbCloneable<OdbWheelFile, OdbFile> {
public:
    void Clear() override { codes.Clear(); }
    long LineCount() const override { return codes.count(); }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // every code's symbol (unturned, unmirrored) into the symbol mapping
    // under its D-code number; a symbol that cannot be had is an error in
    // the log and its D-code stays undefined, the others go on. 1.
    // member: how the log names the file ("job.tgz, wheels/NAME/dcodes")
    int RegisterAll(OdbSymbolCache* symbols, OdbErrorLog* log, const char* member = "");

    OdbRecordList codes;  // OdbWheelCode
};
