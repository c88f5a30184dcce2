// PADS import, *POUR* section: the temporary pour model (pours by net, their
// flooded areas and voids) that the reader fills and the mixed-plane and
// hatch passes turn into design data.
#pragma once

#include <cstdint>

struct AppState;
struct LayerRec;
struct ListHead;
struct NetRec;
struct PadsReader;

constexpr int kPadsPourNameChars = 20;

struct PourVoid {
    ListHead* outline;         // closed vertex list
    std::int32_t width;
    PourVoid* next;
};

struct PourHatch {
    ListHead* outline;
    char name[kPadsPourNameChars];
    std::int32_t width;
    LayerRec* layer;
    PourVoid* voids;           // newest first
    std::int32_t hatch_grid;
    std::int32_t hatch_angle;  // degrees
    PourHatch* next;
};

struct PadsPour {
    ListHead* outline;         // read from V3.0 on; none when the piece failed
    char name[kPadsPourNameChars];
    std::int32_t width;
    LayerRec* layer;
    PourHatch* hatches;        // newest first
    std::int32_t own_hatch;    // the POUROUT line gave its own grid
    std::int32_t hatch_grid;
    std::int32_t angle_flag;   // bit 4 of the flags: hatch at 45 degrees
    PadsPour* next;
};

struct PourNet {
    NetRec* net;               // none for pours without a signal
    PadsPour* pours;           // newest first
    PourNet* next;
};

// 0 done, 1 failure, 9 cancelled; stands on the *POUR* line and returns on
// the next section line
int pads_read_pour(PadsReader* reader, std::int32_t hatch_angle, std::int32_t hatch_grid, std::int32_t* meter_closed);
// one piece as a closed vertex list with its width and layer; none on a
// reported failure
ListHead* pads_read_pour_piece(PadsReader* reader, std::int32_t ox, std::int32_t oy, std::int32_t* width,
                               LayerRec** layer);
int pads_read_corners(PadsReader* reader, ListHead* vertices, int count, std::int32_t ox, std::int32_t oy);
void pads_skip_pieces(PadsReader* reader, int count);
int pads_read_thermals(PadsReader* reader, NetRec* net, int count, std::int32_t ox, std::int32_t oy);
void pads_pour_model_free(PourNet* model);

// The passes over the model (pads_pour_fill.cpp).
void pads_mixed_plane_pass(AppState* app, PourNet* model);
// 0 done (also after a cancel between areas), 9 cancelled inside a fill
int pads_hatch_pours(AppState* app, PourNet* model);
struct DrawAttr;
struct Item;
Item* pads_add_pour_poly(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation,
                         int index, int mark);
