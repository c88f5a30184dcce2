// Standard symbol names (r10, rect20x40xr5, donut_r30x20 ...) and the job's
// cache that gives each (symbol, rotation, mirror) its D-code table index,
// making the aperture the first time it is asked for.
#pragma once

#include <cstdint>

#include "odb/odb_records.h"
#include "odb/odb_names.h"

struct AppState;
struct ApertureTable;

constexpr int kOdbSymbolParams = 6;
// The standard symbol type 1..27 of the name (11 "null"), its numbers as
// written in params (the rest 0); 0 when the name is not a standard one.
int parse_standard(const char* name, double params[kOdbSymbolParams]);
// A standard symbol name with a rotation suffix ("oval60x40_30"): its type
// and numbers as parse_standard gives them for the name without the
// suffix, and the suffix's angle in turn; 0 for a name without a non-zero
// suffix or not standard without it.
int parse_standard_turned(const char* name, double params[kOdbSymbolParams], int* turn);

// The user symbols of the job (its symbols directory): the table index of
// the aperture a user symbol makes at a rotation and mirror, -1 for none.
class OdbUserSymbols {
public:
    virtual ~OdbUserSymbols() = default;
    virtual int dcode_for_user(const char* name, int rotation, int mirror) = 0;
};

class OdbSymbolCacheEntry : public OdbNode {
public:
    OdbNode* CloneNode() const override { return new OdbSymbolCacheEntry(*this); }
    OdbName name;
    std::int32_t rotation = 0;  // degrees
    std::uint8_t mirror = 0;
    std::int32_t index = -1;
};

class OdbSymbolCache : public OdbObject {
public:
    OdbSymbolCache(AppState* app, ApertureTable* table, OdbUserSymbols* users)
        : app_(app), table_(table), users_(users)
    {
    }
    // the table index for the combination, -1 for none; hint is the D-code
    // a new standard aperture takes when its entry is free
    int dcode_for(const char* name, int rotation, int mirror, int hint);
    void clear() { entries.Clear(); }
    // the table of another job (an import's new one), nothing cached
    void bind(ApertureTable* table)
    {
        table_ = table;
        entries.Clear();
    }
    ApertureTable* table() const { return table_; }

    OdbRecordList entries;  // OdbSymbolCacheEntry

private:
    AppState* app_;
    ApertureTable* table_;
    OdbUserSymbols* users_;
};
