// Undo's and redo's replay of a journalled edit-engine operation: the
// operation runs again on the recorded object through its kind's handler,
// with the transform the journal has put back into the session.
#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "tools/tools.h"

int edit_engine_replay(AppState* app, int operation, int kind, void* owner, void* record)
{
    if (!app || !record)
        return 0;
    switch (kind) {
    case kUndoItem:
        sel_item_apply(app, static_cast<ListHead*>(owner), static_cast<Item*>(record), operation);
        return 1;
    case kUndoPad:
        sel_pad_apply(app, static_cast<ListHead*>(owner), static_cast<PadNode*>(record), operation);
        return 1;
    case kUndoVia:
        sel_via_apply(app, static_cast<ListHead*>(owner), static_cast<Via*>(record), nullptr, operation);
        return 1;
    case 2:  // a footprint pin, journalled with its footprint
        sel_pin_apply(app, owner ? lib_fp_pins(static_cast<FootprintDef*>(owner)) : nullptr,
                      static_cast<CompPin*>(record), operation);
        return 1;
    case kUndoComponent:
        sel_component_apply(app, nullptr, static_cast<Component*>(record), operation);
        return 1;
    case kUndoNet:
        sel_net_apply(app, nullptr, static_cast<NetRec*>(record), operation);
        return 1;
    case kUndoStepImage:
        sel_step_image_apply(app, static_cast<ListHead*>(owner), static_cast<StepImage*>(record), operation);
        return 1;
    case kUndoSymInst:
        sel_symbol_inst_apply(app, static_cast<ListHead*>(owner), static_cast<SymInst*>(record), operation);
        return 1;
    case kUndoCompPin:
        sel_pin_apply(app, static_cast<ListHead*>(owner), static_cast<CompPin*>(record), operation);
        return 1;
    case kUndoSymDrillHit:
        sel_drill_hit_apply(app, static_cast<ListHead*>(owner), static_cast<SymDrillHit*>(record), operation);
        return 1;
    case kUndoSymDrillSeq:
        sel_drill_seq_apply(app, static_cast<ListHead*>(owner), static_cast<SymDrillSeq*>(record), operation);
        return 1;
    case kUndoNcPath:  // journalled with its layer
        nced_path_edit(app, static_cast<LayerRec*>(owner), static_cast<NcPath*>(record), operation);
        return 1;
    case kUndoNcLoc:  // a hit, journalled with its path
        nced_loc_edit(app, nullptr, static_cast<NcPath*>(owner), static_cast<NcLoc*>(record), operation);
        return 1;
    case kUndoVertexLine:
    case kUndoVertexPoly:
    case kUndoVertexVoid:
    case kUndoVoid:
        return sel_vertex_replay(app, operation, kind, owner, record);
    case kUndoCmpRefdesList:
    case kUndoCmpDeviceList: {
        auto* component = static_cast<Component*>(owner);
        if (!component)
            return 0;
        ListHead* texts = kind == kUndoCmpRefdesList ? component->refdes_items : component->device_items;
        return sel_component_texts_apply(app, component, texts, static_cast<Item*>(record), operation) > 0;
    }
    default:
        return 0;
    }
}
