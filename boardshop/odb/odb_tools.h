// The drill tools file of a drill or rout layer: one TOOLS block per tool,
// sizes in mils; made into NC tools and drill paths of the design layer on
// import and rebuilt from the layer's tool table on export.
#pragma once

#include <cstdint>

#include "odb/odb_block.h"

struct AppState;
struct LayerRec;
struct NcPath;

enum OdbToolType { kOdbToolPlated = 0, kOdbToolNonPlated = 1, kOdbToolVia = 2 };

class OdbTool : public OdbCloneable<OdbTool, OdbBlockRecord> {
public:
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    // NUM, TYPE and DRILL_SIZE; tolerances, bit and finished size may be left out
    const int* RequiredKeys() const override;

    std::int16_t num = 0;
    std::int32_t type = kOdbToolPlated;
    double min_tol = 0, max_tol = 0;
    OdbName bit;
    double finish_size = 0, drill_size = 0;  // mils
    NcPath* path = nullptr;                  // made on import, not owned
    std::int32_t reference = 0;              // the NC tool made on import (0 none)
};

class OdbToolsFile : public OdbCloneable<OdbToolsFile, OdbBlockRoot> {
public:
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) override;

    double thickness = 0;
    OdbName user_params;
    OdbRecordList tools;
};

// mils to database units, rounded half away from zero as symbol sizes are,
// so that a pad's hit finds its tool (5.1 mil is 64,770)
std::int32_t odb_mils_to_db(double mils);
// Every tool becomes a drill tool of the layer's tool table (one per size)
// and a drill path of that tool: plated for PLATED and VIA, tented for
// NON_PLATED. 0 when the layer has no tool table or a tool cannot be made.
int odb_tools_to_design(OdbToolsFile* file, AppState* app, LayerRec* layer, int panel);
// The first tool of that size (database units); when none, the tool whose
// size is nearest, if it lies within tolerance (a symbol name written in
// whole mils names a 125.984 mil tool "r126"). Null when none.
OdbTool* find_by_size(OdbToolsFile* file, std::int32_t size, std::int32_t tolerance = 0);
// Half a unit of the last digit of the size a symbol name ends with
// ("r126": half a mil; "r12.25": 0.005 mil), in database units.
std::int32_t odb_symbol_size_tolerance(const char* symbol_name);
// one tool per NC tool of the layer's table, in table order
int odb_tools_from_design(OdbToolsFile* file, AppState* app, LayerRec* layer);
