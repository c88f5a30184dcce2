// The state of one design load that the settings pass, the dispatcher and the
// section readers share: saved drawing attributes, the text style read, the
// film-box origin flag and the editor mode. Private to design/.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"

struct FontRec;

// The current text style as the "TEXTSTYLE" records give it.
struct DsnLoadTextStyle {
    TextStyle style;           // its font null: keep the current font
    char font_name[64];        // a TrueType face looked up after "*FONTS"
    std::int32_t seen;
};

struct DsnLoadState {
    DrawAttr saved_attr;       // put back after the settings pass
    DsnLoadTextStyle style;
    std::int32_t filmbox_origin_seen;
    std::int32_t load_mode;    // 0 Cam, 1 Fp, 2 Cap, 7 Symb
};

DsnLoadState* dsn_load_state();

struct LibList;
struct ListHead;
// A running design merge (dsn_merge.cpp): the lists its section readers put
// the merged file's components, vias and footprints into; null outside one.
ListHead* dsn_merge_components();
ListHead* dsn_merge_vias();
LibList* dsn_merge_footprints();
// the end of a load: old NC layer types converted, tool tables linked and
// the NC checks with their "Read PCB" messages (dsn_read.cpp)
void dsn_read_post_nc(AppState* app, std::FILE* stream);
