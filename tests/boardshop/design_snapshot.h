// The design's data as the design file writes it (header with the data
// extents, layers, apertures, items, pads, vias, components, nets), without
// the save's clearing of the undo journal: edits can be compared with
// their undo and redo byte for byte.
#pragma once

#include <string>

#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"

#include "design_test_util.h"

namespace design_test {

inline std::string data_snapshot(AppState* state)
{
    dsn_write_reset_attributes();
    return written_by([&](std::FILE* f) {
        dsn_write_header(state, f, "t.pcb");
        dsn_write_layers(state, f);
        dsn_write_apertures2(state, f);
        dsn_write_graphic_section(state, dsn_item_list(state), f);
        dsn_write_pads(design_pads(state), f);
        dsn_write_vias(dsn_via_list(state), f);
        dsn_write_component_list(state, dsn_component_list(state), f);
        dsn_write_nets(state, f);
    });
}

}  // namespace design_test
