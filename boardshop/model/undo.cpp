// The undo and redo journal: one doubly linked journal of UndoRecs per editor,
// grouped by step markers. The nodes up to the current one are done
// (undoable), those after it undone (redoable). A journal owns what its
// records took out of the model, so nothing deleted is freed while it can
// still come back; the restore table below says, per record kind, how a
// record is put back, taken out, swapped, drawn and finally freed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

constexpr int kStepLimit = 16;        // command groups a journal keeps
constexpr int kManyRecords = 11;      // more: no per-record drawing
constexpr int kEditors = kEditorCount;

// Editors that work on the design and so share its records.
bool shares_design(int editor)
{
    return editor == 0 || editor == 3 || editor == 4 || editor == 5 || editor == 6;
}

struct Journal {
    UndoNode* sentinel = nullptr;
    UndoNode* current = nullptr;
    int can_undo = 0;
    int can_redo = 0;
};

struct RecordingNode {
    int value;
    RecordingNode* next;
};

Journal g_journals[kEditors];
int g_active = 0;  // the editor whose journal is the working set
int g_recording = 0;
RecordingNode* g_stack = nullptr;

Journal& working()
{
    return g_journals[g_active];
}

// The saved side of a point moved in place: the other point, and the
// machine positions that stand on the moved point whichever way it goes.
struct PointMoveCopy {
    std::int32_t x, y;
    ParkPoint* follow[2];
};

// Swaps a tooling point's, test point's or probe's point with the saved one;
// the positions that followed it take the point it now has.
void swap_moved_point(UndoRec* r)
{
    auto* c = static_cast<PointMoveCopy*>(r->before);
    std::int32_t* x = nullptr;
    std::int32_t* y = nullptr;
    if (r->kind == kUndoAlignPin) {
        auto* pin = static_cast<AlignPin*>(r->record);
        x = &pin->x;
        y = &pin->y;
    } else if (r->kind == kUndoFixturePinMove) {
        auto* pin = static_cast<ProbePin*>(r->record);
        x = &pin->tip_x;
        y = &pin->tip_y;
    } else {
        auto* tp = static_cast<TestPoint*>(r->record);
        x = &tp->x;
        y = &tp->y;
    }
    const std::int32_t now_x = *x, now_y = *y;
    *x = c->x;
    *y = c->y;
    c->x = now_x;
    c->y = now_y;
    for (ParkPoint* p : c->follow)
        if (p)
            *p = ParkPoint{*x, *y};
}

// ---- per-kind actions -------------------------------------------------------------

// The next neighbour a removed vertex had: its own next, unless it was last.
VertexNode* vertex_next_of(VertexNode* v)
{
    return v->link == kLinkLast || v->link == kLinkOnly ? nullptr : v->next;
}

void vertex_put_back(UndoRec* r)
{
    auto* list = static_cast<ListHead*>(r->owner);
    auto* v = static_cast<VertexNode*>(r->record);
    vtx_relink(list, v, static_cast<VertexNode*>(r->before), vertex_next_of(v));
}

void vertex_take_out(UndoRec* r)
{
    auto* list = static_cast<ListHead*>(r->owner);
    auto* v = static_cast<VertexNode*>(r->record);
    vtx_unlink_at(list, v, static_cast<VertexNode*>(r->before), vtx_next(v));
}

void vertex_after(UndoRec* r)
{
    auto* list = static_cast<ListHead*>(r->owner);
    auto* item = static_cast<Item*>(r->after);
    if (r->kind == kUndoVertexPoly || r->kind == kUndoVertexVoid)
        vtx_ring_close(list);
    if (r->kind == kUndoVertexLine || r->kind == kUndoVertexPoly)
        itm_line_set_vertices(item, list);
}

// Puts a record back (undo of a deletion, redo of a creation).
void put_back(AppState* app, UndoRec* r)
{
    void* a = r->owner;
    void* b = r->record;
    void* c = r->before;
    void* d = r->after;
    switch (r->kind) {
    case kUndoItem:
        itm_list_relink(static_cast<ListHead*>(a), static_cast<Item*>(b), static_cast<Item*>(c),
                        static_cast<Item*>(d));
        break;
    case kUndoCompPin:
        pin_list_relink(static_cast<ListHead*>(a), static_cast<CompPin*>(b), static_cast<CompPin*>(c),
                        static_cast<CompPin*>(d));
        break;
    case kUndoComponent:
        cmp_list_relink(static_cast<ListHead*>(a), static_cast<Component*>(b), static_cast<Component*>(c),
                        static_cast<Component*>(d));
        break;
    case kUndoNet:
        net_list_relink(static_cast<ListHead*>(a), static_cast<NetRec*>(b), static_cast<NetRec*>(c),
                        static_cast<NetRec*>(d));
        break;
    case kUndoPad:
        pad_list_relink(static_cast<ListHead*>(a), static_cast<PadNode*>(b), static_cast<PadNode*>(c),
                        static_cast<PadNode*>(d));
        break;
    case kUndoVia:
        via_list_relink(static_cast<ListHead*>(a), static_cast<Via*>(b), static_cast<Via*>(c),
                        static_cast<Via*>(d));
        break;
    case kUndoVertexLine:
    case kUndoVertexPoly:
    case kUndoVertexVoid:
        vertex_put_back(r);
        vertex_after(r);
        break;
    case kUndoCmpRefdesList:
    case kUndoCmpDeviceList:
    case kUndoCmpGraphicList:
    case kUndoCmpPinList:
        if (r->op == kUndoDeleted)
            cmp_set_list(static_cast<Component*>(a), r->kind, static_cast<ListHead*>(b));
        break;
    case kUndoIndexNode:
        itm_index_relink(static_cast<ListHead*>(a), static_cast<LayerIndexNode*>(b),
                         static_cast<LayerIndexNode*>(c), static_cast<LayerIndexNode*>(d));
        break;
    case kUndoRefNode:
        ref_node_relink(static_cast<ListHead*>(a), static_cast<RefNode*>(b), static_cast<RefNode*>(c),
                        static_cast<RefNode*>(d));
        break;
    case kUndoNetMemberNode:
        net_pin_ref_put_back(app, static_cast<ListHead*>(a), static_cast<PinRefNode*>(b),
                             static_cast<PinRefNode*>(c), static_cast<PinRefNode*>(d));
        break;
    case kUndoNetItemList:
    case kUndoNetPinRefList:
    case kUndoNetViaList:
    case kUndoNetPadList:
    case kUndoNetMemberList:
        if (r->op == kUndoDeleted)
            net_set_list(static_cast<NetRec*>(a), r->kind, static_cast<ListHead*>(b));
        break;
    case kUndoVoid: {
        auto* v = static_cast<Item*>(c);
        itm_list_relink(static_cast<ListHead*>(b), v, static_cast<Item*>(d), v->next);
        break;
    }
    case kUndoAlignPin:
        align_pin_undo_relink(static_cast<ListHead*>(a), static_cast<AlignPin*>(b), static_cast<AlignPin*>(c),
                              static_cast<AlignPin*>(d));
        break;
    case kUndoTestPoint:
        tp_undo_relink(static_cast<ListHead*>(a), static_cast<TestPoint*>(b), static_cast<TestPoint*>(c),
                       static_cast<TestPoint*>(d));
        break;
    case kUndoFixturePin:
    case kUndoFixturePinOwn:
        tf_pin_undo_relink(app, static_cast<ListHead*>(a), static_cast<ProbePin*>(b), static_cast<ProbePin*>(c),
                           static_cast<ProbePin*>(d));
        break;
    case kUndoErrorEntry:
        err_undo_restore(app, a, b);
        break;
    case kUndoCmpAttrs:
        cmp_set_attrs(static_cast<Component*>(a), static_cast<ListHead*>(b));
        break;
    case kUndoNetAttrs:
        net_set_attrs(static_cast<NetRec*>(a), static_cast<ListHead*>(b));
        break;
    case kUndoNcPath:
        nc_path_restore(static_cast<ListHead*>(a), static_cast<NcPath*>(c), static_cast<NcPath*>(b));
        break;
    case kUndoNcLoc:
        nc_loc_restore(static_cast<ListHead*>(a), static_cast<NcLoc*>(c), static_cast<NcLoc*>(b),
                       static_cast<NcLoc*>(d));
        nc_path_set_changed(nc_loc_list_owner(app, static_cast<ListHead*>(a)));
        break;
    case kUndoSymInst:
        sym_inst_relink(app, static_cast<ListHead*>(a), static_cast<SymInst*>(b), static_cast<SymInst*>(c),
                        static_cast<SymInst*>(d));
        break;
    case kUndoSymDrillSeq:
        sym_drill_seq_relink(static_cast<ListHead*>(a), static_cast<SymDrillSeq*>(b),
                             static_cast<SymDrillSeq*>(c), static_cast<SymDrillSeq*>(d));
        break;
    case kUndoSymDrillHit:
        sym_hit_relink(static_cast<ListHead*>(a), static_cast<SymDrillHit*>(b),
                             static_cast<SymDrillHit*>(c), static_cast<SymDrillHit*>(d));
        break;
    case kUndoStepImage:
        pnl_image_relink(static_cast<ListHead*>(a), static_cast<StepImage*>(b), static_cast<StepImage*>(c));
        break;
    case kUndoPanelSymbolLink:
        if (r->op == kUndoDeleted)
            pnl_element_set_symbol(a, b);
        break;
    default:
        break;
    }
}

// Takes a record out (redo of a deletion, undo of a creation).
void take_out(AppState* app, UndoRec* r)
{
    void* a = r->owner;
    void* b = r->record;
    void* c = r->before;
    void* d = r->after;
    switch (r->kind) {
    case kUndoItem:
        itm_list_unlink_at(static_cast<ListHead*>(a), static_cast<Item*>(b), static_cast<Item*>(c),
                           static_cast<Item*>(d));
        break;
    case kUndoCompPin:
        pin_list_unlink_between(static_cast<ListHead*>(a), static_cast<CompPin*>(b), static_cast<CompPin*>(c),
                                static_cast<CompPin*>(d));
        break;
    case kUndoComponent:
        cmp_list_unlink_between(static_cast<ListHead*>(a), static_cast<Component*>(b),
                                static_cast<Component*>(c), static_cast<Component*>(d));
        break;
    case kUndoPad:
        pad_list_unlink_between(static_cast<ListHead*>(a), static_cast<PadNode*>(b), static_cast<PadNode*>(c),
                                static_cast<PadNode*>(d));
        break;
    case kUndoVia:
        via_list_unlink_between(static_cast<ListHead*>(a), static_cast<Via*>(b), static_cast<Via*>(c),
                           static_cast<Via*>(d));
        break;
    case kUndoVertexLine:
    case kUndoVertexPoly:
    case kUndoVertexVoid:
        vertex_take_out(r);
        vertex_after(r);
        break;
    case kUndoIndexNode:
        itm_index_unlink_at(static_cast<ListHead*>(a), static_cast<LayerIndexNode*>(b),
                            static_cast<LayerIndexNode*>(c), static_cast<LayerIndexNode*>(d));
        break;
    case kUndoRefNode:
        ref_node_unlink_between(static_cast<ListHead*>(a), static_cast<RefNode*>(b), static_cast<RefNode*>(c),
                                static_cast<RefNode*>(d));
        break;
    case kUndoNetMemberNode:
        net_pin_ref_take_out(app, static_cast<ListHead*>(a), static_cast<PinRefNode*>(b),
                             static_cast<PinRefNode*>(c), static_cast<PinRefNode*>(d));
        break;
    case kUndoNet:
        net_list_unlink_at(static_cast<ListHead*>(a), static_cast<NetRec*>(b), static_cast<NetRec*>(c),
                           static_cast<NetRec*>(d));
        break;
    case kUndoVoid: {
        auto* v = static_cast<Item*>(c);
        itm_list_unlink_at(static_cast<ListHead*>(b), v, static_cast<Item*>(d), v->next);
        break;
    }
    case kUndoAlignPin:
        align_pin_undo_unlink(static_cast<ListHead*>(a), static_cast<AlignPin*>(b), static_cast<AlignPin*>(c),
                              static_cast<AlignPin*>(d));
        break;
    case kUndoTestPoint:
        tp_undo_unlink(static_cast<ListHead*>(a), static_cast<TestPoint*>(b), static_cast<TestPoint*>(c),
                       static_cast<TestPoint*>(d));
        break;
    case kUndoFixturePin:
    case kUndoFixturePinOwn:
        tf_pin_undo_unlink(app, static_cast<ListHead*>(a), static_cast<ProbePin*>(b), static_cast<ProbePin*>(c),
                           static_cast<ProbePin*>(d));
        break;
    case kUndoErrorEntry:
        err_redo_fixed(app, a, b);
        break;
    case kUndoCmpAttrs:
        if (r->op == kUndoCreated)
            cmp_set_attrs(static_cast<Component*>(a), nullptr);
        break;
    case kUndoNetAttrs:
        if (r->op == kUndoCreated)
            net_set_attrs(static_cast<NetRec*>(a), nullptr);
        break;
    case kUndoNcPath:
        nc_path_withdraw(app, static_cast<ListHead*>(a), static_cast<NcPath*>(b));
        break;
    case kUndoNcLoc:
        nc_loc_withdraw(static_cast<ListHead*>(a), static_cast<NcLoc*>(c), static_cast<NcLoc*>(b));
        nc_path_set_changed(nc_loc_list_owner(app, static_cast<ListHead*>(a)));
        break;
    case kUndoSymInst:
        sym_inst_unlink_at(app, static_cast<ListHead*>(a), static_cast<SymInst*>(b), static_cast<SymInst*>(c),
                           static_cast<SymInst*>(d));
        break;
    case kUndoSymDrillSeq:
        sym_drill_seq_unlink_at(static_cast<ListHead*>(a), static_cast<SymDrillSeq*>(b),
                                static_cast<SymDrillSeq*>(c), static_cast<SymDrillSeq*>(d));
        break;
    case kUndoSymDrillHit:
        sym_drill_hit_unlink_at(static_cast<ListHead*>(a), static_cast<SymDrillHit*>(b),
                                static_cast<SymDrillHit*>(c), static_cast<SymDrillHit*>(d));
        break;
    case kUndoStepImage:
        pnl_image_unlink(static_cast<ListHead*>(a), static_cast<StepImage*>(b), static_cast<StepImage*>(c));
        break;
    case kUndoPanelSymbolLink:
        if (r->op == kUndoDeleted)
            pnl_element_set_symbol(a, nullptr);
        break;
    default:
        // Deleted list heads stay in their owner when redone.
        break;
    }
}

// The saved copy of {aperture, flags, width} of an Item.
struct ItemAttrCopy {
    std::int32_t aperture;
    std::int32_t flags;
    std::int32_t width;
};

// Exchanges a changed record's fields with the saved ones (undo and redo).
void swap_change(AppState* app, UndoRec* r)
{
    switch (r->kind) {
    case kUndoItem:
    case kUndoItem2: {
        auto* item = static_cast<Item*>(r->record);
        auto* c = static_cast<ItemAttrCopy*>(r->before);
        ItemAttrCopy now{item->aperture, item->flags, item->width};
        item->aperture = c->aperture;
        item->flags = std::uint8_t(c->flags);
        item->width = c->width;
        *c = now;
        break;
    }
    case kUndoCompPin: {
        auto* padstack = static_cast<Padstack*>(r->before);
        pin_swap_change(static_cast<CompPin*>(r->record), &padstack, r->after);
        r->before = padstack;
        break;
    }
    case kUndoComponent: {
        auto* item = static_cast<Item*>(r->record);
        if (itm_kind(item) == kItemText) {
            auto* saved = static_cast<char*>(r->before);
            r->before = item->u.text.string;
            item->u.text.string = saved;
            const ItemText& t = item->u.text;
            txt_extents(&item->box, t.string, t.style, t.x, t.y, t.x2, t.y2);
        }
        break;
    }
    case kUndoNet: {
        auto* name = static_cast<char*>(r->before);
        net_swap_name(static_cast<NetRec*>(r->record), &name);
        r->before = name;
        break;
    }
    case kUndoPad:
    case kUndoPad2:
    case kUndoPadDcode: {
        auto* pad = static_cast<PadNode*>(r->record);
        auto* c = static_cast<std::int32_t*>(r->before);
        std::int32_t now = pad_dcode(app, pad);
        pad_set_dcode(pad, *c);
        *c = now;
        break;
    }
    case kUndoVia:
    case kUndoVia2: {
        auto* padstack = static_cast<Padstack*>(r->before);
        via_swap_padstack(static_cast<Via*>(r->record), &padstack);
        r->before = padstack;
        break;
    }
    case kUndoFixturePin:
    case kUndoFixturePinOwn: {
        auto* pin = static_cast<ProbePin*>(r->record);
        auto* in_force = static_cast<ListHead*>(r->after);
        tf_pin_swap_pindef(pin, static_cast<PinDefChange*>(r->before), &in_force);
        r->after = in_force;
        ListHead* defs = nullptr;
        ListHead* plates = nullptr;
        tf_pin_list_context(app, static_cast<ListHead*>(r->owner), &defs, &plates);
        tf_pin_plate_holes(in_force ? in_force : defs, plates, pin);
        tf_pin_calc_bbox(app, pin);
        break;
    }
    case kUndoNcPath:
        nc_path_swap(static_cast<NcPath*>(r->record), static_cast<NcPath*>(r->before));
        nc_path_set_changed(static_cast<NcPath*>(r->record));
        break;
    case kUndoNcLoc: {  // a location moved between two lists
        void* back = nullptr;
        nc_loc_swap_lists(static_cast<ListHead*>(r->owner), static_cast<ListHead*>(r->after),
                          static_cast<NcLoc*>(r->record), static_cast<NcLoc*>(r->before), &back);
        r->before = back;
        nc_path_set_changed(nc_loc_list_owner(app, static_cast<ListHead*>(r->owner)));
        nc_path_set_changed(nc_loc_list_owner(app, static_cast<ListHead*>(r->after)));
        break;
    }
    case kUndoMillTab: {
        auto* tab = static_cast<MillTab*>(r->before);
        nc_loc_swap_tab(static_cast<NcLoc*>(r->record), &tab);
        r->before = tab;
        nc_path_set_changed(static_cast<NcPath*>(r->owner));
        break;
    }
    case kUndoSymDrillSeq:
        sym_drill_seq_swap(static_cast<SymDrillSeq*>(r->record), static_cast<SymDrillSeq*>(r->before));
        break;
    case kUndoSymDrillHit:
        sym_drill_hit_swap(static_cast<SymDrillHit*>(r->record), static_cast<SymDrillHit*>(r->before));
        break;
    case kUndoCmpRefdes:
    case kUndoCmpDevice: {
        auto* c = static_cast<Component*>(r->record);
        char** own = r->kind == kUndoCmpRefdes ? &c->refdes : &c->device_name;
        char* saved = static_cast<char*>(r->before);
        r->before = *own;
        *own = saved;
        break;
    }
    case kUndoPadScope: {
        auto* pad = static_cast<PadNode*>(r->record);
        auto* c = static_cast<std::int32_t*>(r->before);
        const std::int32_t scope = pad->scope, type = pad->scope_type;
        pad_set_scope(pad, c[0], c[1]);
        c[0] = scope;
        c[1] = type;
        break;
    }
    case kUndoAlignPin:
    case kUndoTestPoint:
        swap_moved_point(r);
        break;
    case kUndoFixturePinMove: {
        // the probe's holes and box follow its tip, as the move made them;
        // a drilled fixture no longer matches its drilling either way
        auto* pin = static_cast<ProbePin*>(r->record);
        auto* list = static_cast<ListHead*>(r->owner);
        swap_moved_point(r);
        tf_pin_refit_holes(app, list, pin);
        Fixture* fixture = tf_pin_list_fixture(app, list);
        if (fixture && tf_fixture_drilled(fixture))
            fixture->drilled = 1;
        break;
    }
    case kUndoNetMerge:
        net_merge_swap(static_cast<NetRec*>(r->owner), static_cast<NetRec*>(r->record), r->before);
        break;
    case kUndoBytes: {
        auto* at = static_cast<unsigned char*>(r->record);
        auto* saved = static_cast<unsigned char*>(r->before);
        const std::size_t size = std::size_t(reinterpret_cast<std::uintptr_t>(r->after));
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char now = at[i];
            at[i] = saved[i];
            saved[i] = now;
        }
        break;
    }
    case kUndoAptEntry: {
        // the entry and the record trade apertures: the defined one goes
        // out on Undo and comes back on Redo; an entry that another change
        // has defined or cleared meanwhile is left as it is
        // the design's table as it is now: a library load may have put
        // another table record in its place, the entries kept
        ApertureTable* table = app ? app->apertures : nullptr;
        const int index = int(reinterpret_cast<std::intptr_t>(r->record));
        if (table && (r->before != nullptr) != bool(apt_table_entry_defined(table, index)))
            r->before = apt_table_exchange(table, index, static_cast<Aperture*>(r->before));
        break;
    }
    case kUndoItemAttrEx: {
        auto* item = static_cast<Item*>(r->record);
        auto* c = static_cast<DrawAttrEx*>(r->before);
        DrawAttrEx now;
        itm_get_attr_ex(item, &now);
        itm_set_attr_ex(c, item);
        *c = now;
        break;
    }
    default:
        break;
    }
}

// Frees a record the journal owns.
void free_record(AppState* app, UndoRec* r)
{
    void* b = r->record;
    switch (r->kind) {
    case kUndoItem:
        itm_free_with_style(app, static_cast<Item*>(b));
        break;
    case kUndoCompPin:
        pin_free(static_cast<CompPin*>(b));
        break;
    case kUndoComponent:
        cmp_free(app, static_cast<Component*>(b));
        break;
    case kUndoNet:
        // a removed net's member lists have records of their own; an
        // unmade one still holds them
        if (r->op == kUndoCreated)
            net_free_unmade(app, static_cast<NetRec*>(b));
        else
            net_free(app, static_cast<NetRec*>(b));
        break;
    case kUndoPad:
        pad_free(static_cast<PadNode*>(b));
        break;
    case kUndoVia:
        via_free(static_cast<Via*>(b));
        break;
    case kUndoVertexLine:
    case kUndoVertexPoly:
    case kUndoVertexVoid:
        mem_cell_free(b);
        break;
    case kUndoCmpRefdesList:
    case kUndoCmpDeviceList:
    case kUndoCmpGraphicList:
    case kUndoCmpPinList:
    case kUndoNetItemList:
    case kUndoNetPinRefList:
    case kUndoNetViaList:
    case kUndoNetPadList:
    case kUndoNetMemberList:
        lst_free_head(static_cast<ListHead*>(b));
        break;
    case kUndoIndexNode:
        itm_index_node_free(static_cast<LayerIndexNode*>(b));
        break;
    case kUndoRefNode:
        ref_node_free(static_cast<RefNode*>(b));
        break;
    case kUndoNetMemberNode:
        net_pin_ref_free(static_cast<PinRefNode*>(b));
        break;
    case kUndoVoid:
        itm_free_with_style(app, static_cast<Item*>(r->before));
        break;
    case kUndoAlignPin:
        tf_align_pin_free(static_cast<AlignPin*>(b));
        break;
    case kUndoTestPoint:
        tp_free(static_cast<TestPoint*>(b));
        break;
    case kUndoFixturePin:
    case kUndoFixturePinOwn:
        tf_pin_free(static_cast<ProbePin*>(b));
        break;
    case kUndoCmpAttrs:
    case kUndoNetAttrs:
        att_list_free(static_cast<ListHead*>(b));
        break;
    case kUndoNcPath: {
        auto* path = static_cast<NcPath*>(b);
        nc_path_free(app, nullptr, &path);
        break;
    }
    case kUndoNcLoc: {
        auto* loc = static_cast<NcLoc*>(b);
        nc_loc_free(app, nc_loc_list_paths(app, static_cast<ListHead*>(r->owner)), &loc);
        break;
    }
    case kUndoSymInst: {
        auto* inst = static_cast<SymInst*>(b);
        sym_inst_free(app, &inst);
        break;
    }
    case kUndoSymDrillSeq:
        sym_drill_seq_free(static_cast<SymDrillSeq*>(b));
        break;
    case kUndoSymDrillHit:
        sym_drill_hit_free(static_cast<SymDrillHit*>(b));
        break;
    case kUndoStepImage:
        pnl_image_free(static_cast<StepImage*>(b));
        break;
    default:
        break;
    }
}

// Frees the saved copy of a change record.
void free_copy(UndoRec* r)
{
    switch (r->kind) {
    case kUndoItem:
    case kUndoItem2:
        mem_free(r->before, sizeof(ItemAttrCopy));
        break;
    case kUndoCompPin:
        pin_change_copy_free(r->after);
        break;
    case kUndoComponent:
    case kUndoNet:
        if (r->before)
            mem_free(r->before, std::uint32_t(std::strlen(static_cast<char*>(r->before)) + 1));
        break;
    case kUndoPad:
    case kUndoPad2:
    case kUndoPadDcode:
        mem_free(r->before, sizeof(std::int32_t));
        break;
    case kUndoFixturePin:
    case kUndoFixturePinOwn:
        mem_free(r->before, sizeof(PinDefChange));
        break;
    case kUndoNcPath: {
        auto* copy = static_cast<NcPath*>(r->before);
        nc_path_free(nullptr, nullptr, &copy);
        break;
    }
    case kUndoSymDrillSeq:
        sym_drill_seq_free(static_cast<SymDrillSeq*>(r->before));
        break;
    case kUndoSymDrillHit:
        sym_drill_hit_free(static_cast<SymDrillHit*>(r->before));
        break;
    case kUndoItemAttrEx:
        mem_free(r->before, sizeof(DrawAttrEx));
        break;
    case kUndoPadScope:
        mem_free(r->before, 2 * sizeof(std::int32_t));
        break;
    case kUndoNetMerge:
        net_merge_copy_free(r->before);
        break;
    case kUndoBytes:
        mem_free(r->before, std::uint32_t(reinterpret_cast<std::uintptr_t>(r->after)));
        break;
    case kUndoAptEntry:
        // undone, the record holds the aperture the table gave up
        if (r->before)
            apt_delete(static_cast<Aperture*>(r->before));
        break;
    case kUndoAlignPin:
    case kUndoTestPoint:
    case kUndoFixturePinMove:
        mem_free(r->before, sizeof(PointMoveCopy));
        break;
    case kUndoCmpRefdes:
    case kUndoCmpDevice:
        if (r->before)
            mem_free(r->before, std::uint32_t(std::strlen(static_cast<char*>(r->before)) + 1));
        break;
    default:
        break;
    }
}

// Frees a node as done (before or at the current node) or as undone.
void undo_free_node(AppState* app, UndoNode* node, bool done)
{
    UndoRec* r = node->rec;
    if (r->kind == kUndoErrorEntry && r->op == kUndoDeleted) {
        err_undo_free(r->owner, r->record);
    } else if (r->op == kUndoDeleted && done) {
        free_record(app, r);
    } else if (r->op == kUndoCreated && !done) {
        free_record(app, r);
    } else if (r->op == kUndoChanged) {
        free_copy(r);
    } else if (r->op == kUndoTransformParams) {
        mem_free(r->record, sizeof(EditTransform));
    }
    mem_free(r, sizeof(UndoRec));
    mem_free(node, sizeof(UndoNode));
}

// Frees every node after `from` (a journal's tail) as undone nodes.
void drop_after(AppState* app, UndoNode* from)
{
    UndoNode* n = from->next;
    from->next = nullptr;
    while (n) {
        UndoNode* next = n->next;
        undo_free_node(app, n, false);
        n = next;
    }
}

UndoNode* node_new(int op, int kind, void* owner, void* record, void* before, void* after)
{
    auto* r = static_cast<UndoRec*>(mem_alloc_or_die(sizeof(UndoRec)));
    *r = UndoRec{op, kind, owner, record, before, after};
    auto* n = static_cast<UndoNode*>(mem_alloc_or_die(sizeof(UndoNode)));
    *n = UndoNode{r, nullptr, nullptr};
    return n;
}

void journal_reset(AppState* app, Journal& j)
{
    if (!j.sentinel)
        return;
    // Nodes up to the current one are done, the rest undone.
    UndoNode* n = j.sentinel->next;
    bool done = j.current != j.sentinel;
    j.sentinel->next = nullptr;
    while (n) {
        UndoNode* next = n->next;
        bool this_done = done;
        if (n == j.current)
            done = false;
        undo_free_node(app, n, this_done);
        n = next;
    }
    j.current = j.sentinel;
    j.can_undo = j.can_redo = 0;
}

bool undo_enabled(AppState* app)
{
    return app && app->settings && app->settings->undo_on;
}

bool item_drawable(AppState* app, Item* item)
{
    return item && (item->index_prev || app->current_editor != kEditorCam);
}

// Erases (mode 6) or draws (mode 0) the record of a journal entry.
void draw_record(AppState* app, UndoRec* r, int mode)
{
    switch (r->kind) {
    case kUndoItem:
    case kUndoItem2:
    case kUndoItemAttrEx:
        if (item_drawable(app, static_cast<Item*>(r->record)))
            draw_item(app, static_cast<Item*>(r->record), mode);
        break;
    case kUndoVertexLine:
    case kUndoVertexPoly:
    case kUndoVertexVoid:
        if (item_drawable(app, static_cast<Item*>(r->after)))
            draw_item(app, static_cast<Item*>(r->after), mode);
        break;
    case kUndoVoid:
        draw_item(app, static_cast<Item*>(r->owner), mode);
        break;
    case kUndoComponent:
        draw_component(app, static_cast<Component*>(r->op == kUndoChanged ? r->owner : r->record), mode);
        break;
    case kUndoCmpRefdesList:
    case kUndoCmpDeviceList:
    case kUndoCmpGraphicList:
        draw_component(app, static_cast<Component*>(r->owner), mode);
        break;
    case kUndoNet:
        draw_net(app, static_cast<NetRec*>(r->record), mode);
        break;
    case kUndoCompPin:
        if (app->current_editor != kEditorCam)
            draw_comp_pin(app, static_cast<CompPin*>(r->record), mode);
        break;
    case kUndoPad:
    case kUndoPad2:
    case kUndoPadDcode:
    case kUndoPadScope:
        draw_pad(app, static_cast<PadNode*>(r->record), mode);
        break;
    case kUndoVia:
    case kUndoVia2:
        draw_via(app, static_cast<Via*>(r->record), mode);
        break;
    case kUndoAlignPin:
        draw_align_point(app, static_cast<AlignPin*>(r->record), mode);
        break;
    case kUndoTestPoint:
        draw_test_point(app, r->record, mode);
        break;
    case kUndoFixturePin:
    case kUndoFixturePinOwn:
    case kUndoFixturePinMove:
        draw_fixture_pin(app, tf_pin_list_fixture(app, static_cast<ListHead*>(r->owner)),
                         static_cast<ProbePin*>(r->record), mode);
        break;
    case kUndoSymDrillSeq:
        draw_sym_drill_seq(app, static_cast<SymDrillSeq*>(r->record), mode);
        break;
    case kUndoSymDrillHit:
        draw_sym_drill_hit(app, static_cast<SymDrillHit*>(r->record), mode);
        break;
    default:
        break;
    }
}

// Runs an edit-engine operation of a transform record again, unrecorded.
void replay_transform(AppState* app, UndoRec* r)
{
    Item* text = nullptr;
    if (r->kind == kUndoCmpRefdesList || r->kind == kUndoCmpDeviceList)
        text = static_cast<Item*>(r->record);
    if (text)
        itm_highlight(text);
    if (r->kind != kUndoCmpGraphicList) {
        undo_push_recording(0);
        edit_engine_replay(app, r->op - 10, r->kind, r->owner, r->record);
        undo_pop_recording();
    }
    if (text)
        itm_unhighlight(text);
}

bool is_transform_op(int op)
{
    return op >= 12 && op <= 17;
}

// Applies one record: back (undo) or forward (redo).
void undo_apply(AppState* app, UndoRec* r, bool back, bool drawing)
{
    if (r->op == kUndoTransformParams) {
        const auto* t = static_cast<const EditTransform*>(r->record);
        EditTransform& now = app->session->edit_transform;
        now = *t;
        if (back) {
            now.dx = -t->dx;
            now.dy = -t->dy;
            now.angle = -t->angle;
        }
        return;
    }
    if (drawing)
        draw_record(app, r, 6);
    if (r->op == kUndoDeleted) {
        if (back)
            put_back(app, r);
        else
            take_out(app, r);
    } else if (r->op == kUndoCreated) {
        if (back)
            take_out(app, r);
        else
            put_back(app, r);
    } else if (r->op == kUndoChanged) {
        swap_change(app, r);
    } else if (is_transform_op(r->op)) {
        replay_transform(app, r);
    }
    if (drawing)
        draw_record(app, r, 0);
}

bool heavy_kind(int kind)
{
    return kind == kUndoNcPath || kind == kUndoNcLoc || kind == kUndoMillTab;
}

// Looks over a group starting at `from` (walking with `step`) for the
// replay mode: whole-view redraw, NC re-expansion.
template <class Step>
void scan_group(UndoNode* from, Step step, bool* redraw_all, bool* expand)
{
    int count = 0;
    for (UndoNode* n = from; n && n->rec->op != kUndoStepMarker && n->rec->op != kUndoSentinel; n = step(n)) {
        ++count;
        int k = n->rec->kind;
        if (heavy_kind(k)) {
            *redraw_all = true;
            *expand = true;
            break;
        }
        if (k == kUndoSymInst || k == kUndoStepImage)
            *redraw_all = true;
    }
    if (count > kManyRecords)
        *redraw_all = true;
}

void finish_replay(AppState* app, const SessionState& saved, bool redraw_all, bool expand)
{
    app->command->done = 1;
    *app->session = saved;
    if (expand)
        nc_expand_dirty(app);
    if (redraw_all && !app->settings->redraw_suspended)
        ui_redraw_view(app);
    ui_feedback_redraw(app);
}

}  // namespace

// ---- set-up and editors --------------------------------------------------------

int undo_init(AppState* app)
{
    for (Journal& j : g_journals) {
        if (!j.sentinel) {
            j.sentinel = node_new(kUndoSentinel, 0, nullptr, nullptr, nullptr, nullptr);
        } else {
            journal_reset(app, j);
        }
        j.current = j.sentinel;
        j.can_undo = j.can_redo = 0;
    }
    while (g_stack)
        undo_pop_recording();
    g_active = 0;
    return 1;
}

int undo_switch_editor(AppState*, int, int to)
{
    if (to >= 0 && to < kEditors)
        g_active = to;
    return 1;
}

// ---- the recording switch -----------------------------------------------------------

void undo_set_recording(int on)
{
    g_recording = on ? 1 : 0;
}

int undo_recording()
{
    return g_recording;
}

void undo_push_recording(int on)
{
    auto* n = static_cast<RecordingNode*>(mem_alloc(sizeof(RecordingNode)));
    if (!n)
        return;
    n->value = g_recording;
    n->next = g_stack;
    g_stack = n;
    g_recording = on ? 1 : 0;
}

void undo_pop_recording()
{
    RecordingNode* n = g_stack;
    if (!n)
        return;
    g_recording = n->value;
    g_stack = n->next;
    mem_free(n, sizeof(RecordingNode));
}

// ---- recording --------------------------------------------------------------------

int undo_record(AppState* app, int op, int kind, void* owner, void* record, void* before, void* after)
{
    if (!g_recording || !working().sentinel)
        return 0;
    if (shares_design(g_active))
        for (int e = 0; e < kEditors; ++e)
            if (e != g_active && shares_design(e))
                undo_clear_editor(app, e);
    Journal& j = working();
    UndoNode* n = node_new(op, kind, owner, record, before, after);
    drop_after(app, j.current);
    j.can_redo = 0;
    n->prev = j.current;
    j.current->next = n;
    j.current = n;
    return 1;
}

namespace {

// Drops the oldest groups so that at most kStepLimit step markers remain.
void undo_trim(AppState* app)
{
    Journal& j = working();
    int markers = 0;
    UndoNode* n = j.current;
    for (; n && n != j.sentinel; n = n->prev)
        if (n->rec->op == kUndoStepMarker && ++markers == kStepLimit)
            break;
    if (!n || n == j.sentinel)
        return;
    UndoNode* keep = n;
    UndoNode* drop = j.sentinel->next;
    while (drop != keep) {
        UndoNode* next = drop->next;
        undo_free_node(app, drop, true);
        drop = next;
    }
    j.sentinel->next = keep;
    keep->prev = j.sentinel;
}

}  // namespace

// A record that only points at a record the journal does not own (kind 59's
// panel symbol rule) must not outlive it: every journal's records of the kind
// that name the owner keep nothing to act on, so replaying them does nothing.
int undo_forget_owner(int kind, void* owner)
{
    if (!owner)
        return 0;
    int forgotten = 0;
    for (Journal& j : g_journals)
        for (UndoNode* n = j.sentinel ? j.sentinel->next : nullptr; n; n = n->next)
            if (n->rec->kind == kind && n->rec->owner == owner) {
                n->rec->owner = nullptr;
                ++forgotten;
            }
    return forgotten;
}

int undo_begin_step(AppState* app)
{
    if (!g_recording)
        return 0;
    working().can_undo = 1;
    undo_record(app, kUndoStepMarker, 0, nullptr, nullptr, nullptr, nullptr);
    undo_trim(app);
    return 1;
}

int undo_record_attr(AppState* app, Item* item)
{
    if (!item)
        return 0;
    auto* c = static_cast<ItemAttrCopy*>(mem_alloc(sizeof(ItemAttrCopy)));
    if (!c)
        return 0;
    *c = ItemAttrCopy{item->aperture, item->flags, item->width};
    if (!undo_record(app, kUndoChanged, kUndoItem, nullptr, item, c, nullptr)) {
        mem_free(c, sizeof(ItemAttrCopy));
        return 0;
    }
    return 1;
}

int undo_record_bytes(AppState* app, void* at, std::size_t size)
{
    if (!at || size == 0 || size > 0xFFFFFFFFu || !undo_recording())
        return 0;
    void* copy = mem_alloc(std::uint32_t(size));
    if (!copy)
        return 0;
    std::memcpy(copy, at, size);
    if (!undo_record(app, kUndoChanged, kUndoBytes, nullptr, at, copy, reinterpret_cast<void*>(std::uintptr_t(size)))) {
        mem_free(copy, std::uint32_t(size));
        return 0;
    }
    return 1;
}

struct UndoAptMarks {
    ApertureTable* table;
    std::vector<char> defined;
};

UndoAptMarks* undo_aperture_marks(AppState* app)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if (!table || !undo_recording())
        return nullptr;
    auto* marks = new UndoAptMarks{table, {}};
    const int n = apt_table_capacity(table);
    marks->defined.resize(std::size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i)
        marks->defined[std::size_t(i)] = char(apt_table_entry_defined(table, i));
    return marks;
}

int undo_record_apertures_added(AppState* app, UndoAptMarks* marks)
{
    if (!marks)
        return 0;
    int recorded = 0;
    // a table replaced meanwhile (a new design) is no longer the one marked
    if (app && app->apertures == marks->table) {
        const int n = std::min(apt_table_capacity(marks->table), int(marks->defined.size()));
        for (int i = 0; i < n; ++i)
            if (!marks->defined[std::size_t(i)] && apt_table_entry_defined(marks->table, i) &&
                undo_record(app, kUndoChanged, kUndoAptEntry, nullptr, reinterpret_cast<void*>(std::intptr_t(i)),
                            nullptr, nullptr))
                ++recorded;
    }
    delete marks;
    return recorded;
}

int undo_record_attr_ex(AppState* app, Item* item)
{
    if (!item)
        return 0;
    auto* c = static_cast<DrawAttrEx*>(mem_alloc(sizeof(DrawAttrEx)));
    if (!c)
        return 0;
    itm_get_attr_ex(item, c);
    if (!undo_record(app, kUndoChanged, kUndoItemAttrEx, nullptr, item, c, nullptr)) {
        mem_free(c, sizeof(DrawAttrEx));
        return 0;
    }
    return 1;
}

int undo_record_pad_dcode(AppState* app, PadNode* pad)
{
    if (!pad)
        return 0;
    auto* c = static_cast<std::int32_t*>(mem_alloc(sizeof(std::int32_t)));
    if (!c)
        return 0;
    *c = pad_dcode(app, pad);
    if (!undo_record(app, kUndoChanged, kUndoPadDcode, nullptr, pad, c, nullptr)) {
        mem_free(c, sizeof(std::int32_t));
        return 0;
    }
    return 1;
}

int undo_record_pad_scope(AppState* app, PadNode* pad)
{
    if (!pad)
        return 0;
    auto* c = static_cast<std::int32_t*>(mem_alloc(2 * sizeof(std::int32_t)));
    if (!c)
        return 0;
    c[0] = pad->scope;
    c[1] = pad->scope_type;
    if (!undo_record(app, kUndoChanged, kUndoPadScope, nullptr, pad, c, nullptr)) {
        mem_free(c, 2 * sizeof(std::int32_t));
        return 0;
    }
    return 1;
}

int undo_record_cmp_name(AppState* app, Component* component, int device)
{
    if (!component)
        return 0;
    const char* own = device ? component->device_name : component->refdes;
    char* copy = nullptr;
    if (own) {
        const std::uint32_t size = std::uint32_t(std::strlen(own) + 1);
        copy = static_cast<char*>(mem_alloc(size));
        if (!copy)
            return 0;
        std::memcpy(copy, own, size);
    }
    if (!undo_record(app, kUndoChanged, device ? kUndoCmpDevice : kUndoCmpRefdes, nullptr, component, copy,
                     nullptr)) {
        if (copy)
            mem_free(copy, std::uint32_t(std::strlen(copy) + 1));
        return 0;
    }
    return 1;
}

int undo_record_nc_path(AppState* app, LayerRec* layer, NcPath* path)
{
    NcPath* copy = nc_path_copy(app, path, 0, 0, 0, 0, 0, 0, 0);
    if (!copy)
        return 0;
    if (!undo_record(app, kUndoChanged, kUndoNcPath, layer, path, copy, nullptr)) {
        nc_path_free(app, nullptr, &copy);
        return 0;
    }
    return 1;
}

int undo_record_tab(AppState* app, NcPath* path, NcLoc* loc)
{
    return undo_record(app, kUndoChanged, kUndoMillTab, path, loc, nc_loc_tab(loc), nullptr);
}

int undo_record_point_move(AppState* app, int kind, ListHead* owner, void* record, std::int32_t old_x,
                           std::int32_t old_y, ParkPoint* follow_start, ParkPoint* follow_end)
{
    if (!record || (kind != kUndoAlignPin && kind != kUndoTestPoint && kind != kUndoFixturePinMove))
        return 0;
    auto* c = static_cast<PointMoveCopy*>(mem_alloc(sizeof(PointMoveCopy)));
    if (!c)
        return 0;
    *c = PointMoveCopy{old_x, old_y, {follow_start, follow_end}};
    if (!undo_record(app, kUndoChanged, kind, owner, record, c, nullptr)) {
        mem_free(c, sizeof(PointMoveCopy));
        return 0;
    }
    return 1;
}

int undo_record_transform_params(AppState* app)
{
    auto* t = static_cast<EditTransform*>(mem_alloc_or_die(sizeof(EditTransform)));
    *t = app->session->edit_transform;
    if (!undo_record(app, kUndoTransformParams, 0, nullptr, t, nullptr, nullptr)) {
        mem_free(t, sizeof(EditTransform));
        return 0;
    }
    return 1;
}

// ---- replay -----------------------------------------------------------------------

int undo_replay_back(AppState* app)
{
    Journal& j = working();
    if (!g_recording || !undo_enabled(app) || j.current == j.sentinel) {
        app->command->done = 1;
        ui_feedback_redraw(app);
        return 0;
    }
    bool redraw_all = false, expand = false;
    scan_group(j.current, [](UndoNode* n) { return n->prev; }, &redraw_all, &expand);
    bool drawing = !redraw_all && !app->settings->redraw_suspended;
    ui_feedback_erase(app);
    SessionState saved = *app->session;
    bool first = true;
    bool marker = false;
    while (j.current != j.sentinel) {
        UndoRec* r = j.current->rec;
        j.current = j.current->prev;
        if (first) {
            j.can_redo = 1;
            first = false;
        }
        if (r->op == kUndoStepMarker) {
            marker = true;
            break;
        }
        undo_apply(app, r, true, drawing);
    }
    j.can_undo = marker && j.current->prev ? 1 : 0;
    if (j.current == j.sentinel)
        j.can_undo = 0;
    if (!j.can_undo)
        undo_menu_undo_off(app);
    finish_replay(app, saved, redraw_all, expand);
    return 1;
}

int undo_replay_forward(AppState* app)
{
    Journal& j = working();
    if (!g_recording || !undo_enabled(app) || !j.current->next) {
        app->command->done = 1;
        ui_feedback_redraw(app);
        return 0;
    }
    bool redraw_all = false, expand = false;
    UndoNode* start = j.current->next;
    if (start->rec->op == kUndoStepMarker)
        start = start->next;
    scan_group(start, [](UndoNode* n) { return n->next; }, &redraw_all, &expand);
    bool drawing = !redraw_all && !app->settings->redraw_suspended;
    ui_feedback_erase(app);
    SessionState saved = *app->session;
    // Over the group's step marker (records journalled before the first
    // marker have none), then record by record.
    if (j.current->next->rec->op == kUndoStepMarker)
        j.current = j.current->next;
    bool first = true;
    j.can_redo = 0;
    while (j.current->next) {
        UndoNode* n = j.current->next;
        if (n->rec->op == kUndoStepMarker) {
            j.can_redo = 1;
            break;
        }
        j.current = n;
        if (first) {
            j.can_undo = 1;
            first = false;
        }
        undo_apply(app, n->rec, false, drawing);
    }
    j.can_undo = 1;
    undo_menu_undo_on(app);
    if (!j.can_redo)
        undo_menu_redo_off(app);
    finish_replay(app, saved, redraw_all, expand);
    return 1;
}

int undo_take_back(AppState* app)
{
    undo_replay_back(app);
    drop_after(app, working().current);
    working().can_redo = 0;
    return 1;
}

int undo_drop_step(AppState* app)
{
    Journal& j = working();
    drop_after(app, j.current);
    // Back over the newest group without replaying it; its nodes are done.
    UndoNode* n = j.current;
    while (n != j.sentinel && n->rec->op != kUndoStepMarker)
        n = n->prev;
    if (n != j.sentinel)
        n = n->prev;
    UndoNode* drop = n->next;
    n->next = nullptr;
    while (drop) {
        UndoNode* next = drop->next;
        undo_free_node(app, drop, true);
        drop = next;
    }
    j.current = n;
    if (n == j.sentinel)
        j.can_undo = 0;
    j.can_redo = 0;
    return 1;
}

// ---- queries and menus -----------------------------------------------------------

int undo_can_undo(AppState* app)
{
    return g_recording && undo_enabled(app) && working().can_undo ? 1 : 0;
}

int undo_can_redo(AppState* app)
{
    return g_recording && undo_enabled(app) && working().can_redo ? 1 : 0;
}

int undo_count(AppState* app)
{
    (void)app;
    int n = 0;
    const Journal& j = working();
    for (UndoNode* p = j.current; p && p != j.sentinel; p = p->prev)
        if (p->rec->op == kUndoStepMarker)
            ++n;
    return n;
}

int redo_count(AppState* app)
{
    (void)app;
    int n = 0;
    const Journal& j = working();
    for (UndoNode* p = j.current ? j.current->next : nullptr; p; p = p->next)
        if (p->rec->op == kUndoStepMarker)
            ++n;
    return n;
}

int undo_menu_undo_on(AppState* app)
{
    if (!app)
        return 0;
    ui_menu_enable_in(app, app->current_editor, 300);
    return 1;
}

int undo_menu_undo_off(AppState* app)
{
    if (!app)
        return 0;
    ui_menu_gray_in(app, app->current_editor, 300);
    return 1;
}

int undo_menu_redo_off(AppState* app)
{
    if (!app)
        return 0;
    ui_menu_gray_in(app, app->current_editor, 301);
    return 1;
}

int undo_menu_step_on(AppState* app)
{
    app->command->undo_mark = 1;
    return undo_menu_undo_on(app);
}

int undo_menu_step_off(AppState* app)
{
    app->command->undo_mark = 0;
    if (!undo_can_undo(app))
        undo_menu_undo_off(app);
    return 1;
}

int redo_menu_step_off(AppState* app)
{
    app->command->redo_mark = 0;
    if (!undo_can_redo(app))
        undo_menu_redo_off(app);
    return 1;
}

// ---- clearing -----------------------------------------------------------------------

int undo_clear_editor(AppState* app, int editor)
{
    if (editor < 0 || editor >= kEditors)
        return 0;
    if (app) {
        ui_menu_gray_in(app, editor, 300);
        ui_menu_gray_in(app, editor, 301);
    }
    journal_reset(app, g_journals[editor]);
    return 1;
}

int undo_clear_current(AppState* app)
{
    undo_set_recording(0);
    return undo_clear_editor(app, g_active);
}

int undo_suspend_and_clear(AppState* app)
{
    undo_push_recording(0);
    return undo_clear_editor(app, g_active);
}

int undo_clear_all(AppState* app)
{
    undo_push_recording(0);
    for (int e : {0, 3, 4, 5, 6})
        undo_clear_editor(app, e);
    return 1;
}

int undo_journals_clear(AppState* app)
{
    // every editor: the reset frees the Part, Cap and Symbol documents too
    for (int e = 0; e < kEditors; ++e)
        undo_clear_editor(app, e);
    return 1;
}

int undo_clear_other_editors(AppState* app)
{
    for (int e : {1, 7, 2, 3, 4, 5, 6})
        undo_clear_editor(app, e);
    return 1;
}

int undo_set_enabled(AppState* app, int value)
{
    while (g_stack)
        undo_pop_recording();
    app->settings->undo_on = value ? 1 : 0;
    // Every journal goes: with recording off, deletions free records that
    // a journal of any editor could name.
    undo_set_recording(0);
    for (int e = 0; e < kEditors; ++e)
        undo_clear_editor(app, e);
    undo_set_recording(value);
    app_mark_modified(app);
    return 1;
}

int mc_set_undostat(AppState* app, int a1)
{
    return undo_set_enabled(app, a1);
}

// For tests: the journal of an editor as (op, kind) pairs from the sentinel.
int undo_journal_length(int editor)
{
    if (editor < 0 || editor >= kEditors || !g_journals[editor].sentinel)
        return 0;
    int n = 0;
    for (UndoNode* p = g_journals[editor].sentinel->next; p; p = p->next)
        ++n;
    return n;
}

// The journals the job reset clears, every editor's; a new job's journal
// starts with its own sentinel.
void undo_job_spans(JobSpans* spans)
{
    for (int e = 0; e < kEditors; ++e)
        job_span(spans, g_journals[e], kJobMoved, [](void* spare) {
            auto* j = static_cast<Journal*>(spare);
            if (!j->sentinel)
                j->sentinel = node_new(kUndoSentinel, 0, nullptr, nullptr, nullptr, nullptr);
            j->current = j->sentinel;
            j->can_undo = j->can_redo = 0;
        });
}
