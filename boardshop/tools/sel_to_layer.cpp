// Move and copy to layer: the edit engine's operations 13 and 14 put the
// selected drawn items and pads on the session's move-to layer, re-creating
// each on the target; pins, components, vias and voids stay where they are
// and set the session's not-affected flag. NC data may only go to NC data
// layers' services, and other data never onto an NC data layer.
#include <cstdint>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

// the layer type of NC data layers
constexpr int kStlNcLayerType = 21;
// the Round aperture type of the D-code table
constexpr int kStlRound = 1;
// the flag byte's round-end-cap bit, meaningless once drawn with an aperture
constexpr int kStlRoundCaps = 0x80;

bool stl_nc_layer(LayerRec* layer)
{
    return layer && lyr_type(layer) == kStlNcLayerType;
}

// the editors whose layers index their items
bool stl_indexed_editor(AppState* app)
{
    const int e = app->current_editor;
    return e == kEditorCam || e == kEditorProbe || e == kEditorNails || e == kEditorNc;
}

// Only status 1 is changed; a layer with another status keeps it.
void stl_switch_on(LayerRec* layer)
{
    if (layer && layer->status == 1)
        layer->status = 0;
}

LayerRec* stl_target(AppState* app)
{
    return app && app->session ? app->session->move_to_layer : nullptr;
}

// A pad that belongs to a net is held in that net's list, otherwise in the editor's own. The move
// creates the new pad and deletes the old one in this same list.
ListHead* stl_pad_list(AppState* app, PadNode* pad)
{
    return pad->net ? net_pads(pad->net) : pad_list_of_editor(app, nullptr);
}

// pins, components, vias and voids never go to another layer
bool stl_passed_over(int kind)
{
    return kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 34;
}

const char* const kStlMoveNcText =
    "NC Data moved to a graphical layer will be converted to graphical data!\nMill data is converted to draws, "
    "drill data is converted to flashes.";
const char* const kStlCopyNcText =
    "NC Data copied to a graphical layer will be converted to graphical data!\nMill data is converted to draws, "
    "drill data is converted to flashes.";

}  // namespace

// 0 for a reference that is not NC data, 1 for NC data whose path has a nonzero kind, 2 for other
// NC data, including a reference without a path. The callers below only ask whether it is 0.
int sel_ref_class(ItemRef* ref)
{
    if (!ref || (ref->kind != 45 && ref->kind != 46))
        return 0;
    const NcPath* path = ref_nc_path(ref);
    return path && path->kind != 0 ? 1 : 2;
}

// -1 without a target layer, 1 when the reference may go there, 0 when refused. NC data passes for
// graphical layers too, because it is converted on the way.
int sel_layer_target_allowed(AppState* app, ItemRef* ref)
{
    LayerRec* target = stl_target(app);
    if (!target)
        return -1;
    if (sel_ref_class(ref) != 0)
        return 1;
    return stl_nc_layer(target) ? 0 : 1;
}

// One refused reference makes the whole list 0; an empty list gives 1 as long as there is a
// target.
int sel_list_target_allowed(AppState* app, ListHead* list)
{
    if (!stl_target(app))
        return -1;
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        if (sel_layer_target_allowed(app, r) != 1)
            return 0;
    return 1;
}

int sel_list_has_nc(ListHead* list)
{
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        if (sel_ref_class(r) != 0)
            return 1;
    return 0;
}

// Returns 1 to go on. A running macro must not stop at a box, so it counts as consent, and a list
// without NC data has nothing to ask about.
int sel_nc_convert_confirm(AppState* app, ListHead* list, int op)
{
    if (app->command->macro_running || !sel_list_has_nc(list))
        return 1;
    const char* text = op == 14 ? kStlCopyNcText : kStlMoveNcText;
    const char* caption = op == 14 ? "Copy To Layer" : "Move To Layer";
    return ui_message_box_style(app, text, caption, plat::MB_OKCANCEL) == plat::IDOK ? 1 : 0;
}

int sel_refused_message(AppState* app, int op)
{
    const unsigned style = plat::MB_OK | plat::MB_ICONWARNING | plat::MB_TASKMODAL;
    if (op == 14)
        ui_message_box_style(app, "Some data can not be copied!", "Copy To Layer", style);
    else
        ui_message_box_style(app, "Some data can not be moved", "Move To Layer", style);
    return 1;
}

// Moves by making a copy on the target and then deleting the source, so a failed copy leaves the
// source in place. Returns 1 when moved, and 0 when nothing was moved, which includes an item
// already on the target.
int sel_item_to_layer(AppState* app, ItemRef* ref)
{
    auto* list = static_cast<ListHead*>(ref->w1);
    auto* item = static_cast<Item*>(ref->w2);
    LayerRec* target = stl_target(app);
    if (!item || !target || item->layer == target)
        return 0;
    stl_switch_on(target);
    if (sel_layer_target_allowed(app, ref) != 1)
        return 0;
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    attr.layer = target;
    Item* copy = nullptr;
    if (!stl_indexed_editor(app)) {
        copy = itm_copy_offset(app, item, list, &attr, 0, 0, 0);
        if (!copy)
            return 0;
        sel_item_copy_ext_attr(item, copy);
        itm_delete(app, list, item, 0);
    } else {
        // Asked before anything is created, so a refusal leaves no half-made copy behind.
        if (sel_poly_outline_refuse(app, item))
            return 0;
        copy = itm_copy_offset(app, item, list, &attr, 0, 0, 0);
        if (!copy)
            return 0;
        // the copy keeps the source's owner in the index, so it stays in its net
        copy->index_prev = itm_index_add(app, copy, target, itm_owner(item));
        itm_set_group(copy, itm_group(item));
        // The deletion comes last because the owner and group are still read from the source
        // above.
        itm_delete(app, list, item, 1);
    }
    // The source is gone by now, so the reference must point to the copy or it would dangle in the
    // selection.
    ref->w2 = copy;
    ref->w4 = target;
    return 1;
}

Item* sel_item_copy_to_layer(AppState* app, ItemRef* ref)
{
    auto* item = static_cast<Item*>(ref->w2);
    if (!item || sel_poly_outline_refuse(app, item))
        return nullptr;
    LayerRec* target = stl_target(app);
    if (!target)
        return nullptr;
    stl_switch_on(target);
    if (sel_layer_target_allowed(app, ref) != 1)
        return nullptr;
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    attr.layer = target;
    // A width of 100, for example, looks up or adds a Round aperture of 100 by 100; the copy then
    // carries its D-code, and the width becomes -1.
    if (attr.width > 0 && !stl_nc_layer(target)) {
        // a drawn width becomes the Round aperture of that size; with a full
        // D-code table the copy keeps its width
        const int dcode = apt_table_find_or_add_shape(app->apertures, kStlRound, attr.width, attr.width, 0.0,
                                                      nullptr, nullptr);
        if (dcode >= 0) {
            attr.flags &= ~kStlRoundCaps;
            attr.dcode = dcode;
            attr.width = -1;
        }
    }
    Item* copy = itm_copy_offset(app, item, itm_list_of_editor(app, nullptr), &attr, 0, 0, 0);
    if (!copy)
        return nullptr;
    if (stl_indexed_editor(app)) {
        // Unlike the move, the copy is indexed without an owner, so it does not join the source's
        // net.
        copy->index_prev = itm_index_add(app, copy, target, nullptr);
        itm_set_group(copy, itm_group(item));
    }
    sel_item_copy_ext_attr(item, copy);
    return copy;
}

// Like the item move, this creates the new pad first and deletes the old one only after that
// worked. The Part editor's pads are created without a net; elsewhere the net goes along.
int sel_pad_to_layer(AppState* app, ItemRef* ref)
{
    PadNode* pad = ref_pad(ref);
    LayerRec* target = stl_target(app);
    if (!pad || !target || pad->layer == target || sel_layer_target_allowed(app, ref) != 1)
        return 0;
    stl_switch_on(target);
    PadNode* made = nullptr;
    if (app->current_editor == kEditorPart) {
        ListHead* list = pad_list_of_editor(app, nullptr);
        made = pad_create(app, list, pad->x, pad->y, target, pad->dcode, nullptr, 0);
        if (!made)
            return 0;
        pad_delete(app, list, pad, 0);
    } else {
        ListHead* list = stl_pad_list(app, pad);
        made = pad_create(app, list, pad->x, pad->y, target, pad->dcode, pad->net, 1);
        if (!made)
            return 0;
        // pad_create takes no scope, so both scope fields are carried over by hand while the old
        // pad still exists.
        made->scope = pad->scope;
        made->scope_type = pad->scope_type;
        pad_delete(app, list, pad, 1);
    }
    // Keeps the selection valid, since the pad it referred to has been deleted.
    ref_set_pad(ref, made);
    return 1;
}

// The copy is created without a net, even when the source has one. In the CAM editor it goes into
// the design's pads without the scope fields; in the others it goes into the editor's own list and
// takes them over.
PadNode* sel_pad_copy_to_layer(AppState* app, ItemRef* ref)
{
    PadNode* pad = ref_pad(ref);
    LayerRec* target = stl_target(app);
    if (!pad || !target || sel_layer_target_allowed(app, ref) != 1)
        return nullptr;
    stl_switch_on(target);
    if (app->current_editor == kEditorCam)
        return pad_create(app, design_pads(app), pad->x, pad->y, target, pad->dcode, nullptr, 1);
    PadNode* made = pad_create(app, pad_list_of_editor(app, nullptr), pad->x, pad->y, target, pad->dcode, nullptr, 1);
    if (made) {
        made->scope = pad->scope;
        made->scope_type = pad->scope_type;
    }
    return made;
}

namespace {

// Moves a selected NC path or hit onto a graphical layer: converted by the
// NC editor, then the source deleted (journalled) and its reference taken
// out of the list and released. What cannot be converted (a mill vertex) is
// left as it is rather than lost.
void stl_nc_to_layer(AppState* app, ListHead* list, ItemRef* ref)
{
    // In NC references w1 is the layer, w2 the path and, for kind 46, w3 the single location. In
    // item references w1 is the list instead, so the kind must be known before these fields are
    // read.
    auto* layer = static_cast<LayerRec*>(ref->w1);
    auto* path = static_cast<NcPath*>(ref->w2);
    if (!nced_ref_to_gerber(app, nullptr, ref, stl_target(app)))
        return;
    if (ref->kind == 45) {
        // The path has to be drawn while it still exists; the edit with operation 4 then deletes
        // it.
        draw_nc_path(app, layer, path, 6);
        nced_path_edit(app, layer, path, 4);
    } else {
        nced_loc_edit(app, layer, path, static_cast<NcLoc*>(ref->w3), 4);
    }
    ref_list_remove(list, ref);
    ref_release(ref);
}

}  // namespace

int sel_list_to_layer(AppState* app, ListHead* list)
{
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r;) {
        // Taken before the handling, because an NC reference that was converted is unlinked and
        // released there.
        ItemRef* next = r->next;
        if (r->kind == 1)
            sel_item_to_layer(app, r);
        else if (r->kind == 6)
            sel_pad_to_layer(app, r);
        else if (r->kind == 45 || r->kind == 46)
            stl_nc_to_layer(app, list, r);
        else if (stl_passed_over(r->kind))
            app->session->not_affected = 1;
        // When progress reports a stop, the rest of the list stays where it is, but what has
        // already been moved remains moved.
        if (!sel_progress(app, list, 1))
            break;
        r = next;
    }
    return 1;
}

int sel_list_copy_to_layer(AppState* app, ListHead* list, ListHead* out)
{
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next) {
        switch (r->kind) {
        case 1: {
            Item* copy = sel_item_copy_to_layer(app, r);
            // Each item gets an entry in the output list: it starts as a duplicate of the source's
            // reference and is pointed at the copy only if there is one. After a refused or failed
            // copy it still refers to the source.
            ItemRef* made = ref_copy(r);
            if (copy) {
                made->w2 = copy;
                made->w1 = itm_list_of_editor(app, nullptr);
                made->w4 = copy->layer;
            }
            ref_list_append(out, made);
            break;
        }
        case 6: {
            PadNode* copy = sel_pad_copy_to_layer(app, r);
            ItemRef* made = ref_copy(r);
            if (copy) {
                ref_set_pad(made, copy);
                // A pad reference holds its layer in w3, where an item reference uses w4.
                made->w3 = copy->layer;
            }
            ref_list_append(out, made);
            break;
        }
        case 45:
        case 46:
            nced_ref_to_gerber(app, out, r, stl_target(app));
            break;
        default:
            if (stl_passed_over(r->kind)) {
                ref_list_append(out, ref_copy(r));
                app->session->not_affected = 1;
            }
            break;
        }
    }
    return 1;
}

// Operation 13 moves, and any other value copies. A move returns the given mode, or 0 when the
// user cancels the NC conversion; a copy returns 15, as does a missing target.
int sel_layer_engine(AppState* app, ListHead* list, int op, int mode)
{
    // Judged once for the whole list, before any element is touched, as moving replaces or removes
    // references in it.
    const int allowed = sel_list_target_allowed(app, list);
    if (allowed < 0)
        return 15;
    LayerRec* target = stl_target(app);
    if (op == 13) {
        if (stl_nc_layer(target)) {
            // NC data goes through the NC editor's own transfer; other data
            // is not allowed there
            sel_progress(app, list, 0);
            if (!allowed)
                sel_refused_message(app, 13);
            return mode;
        }
        if (!allowed)
            sel_refused_message(app, 13);
        if (!sel_nc_convert_confirm(app, list, 13))
            return 0;
        sel_progress(app, list, 0);
        sel_list_to_layer(app, list);
        return mode;
    }
    // Holds references to the results only until they have been drawn; with an NC data target or a
    // cancelled conversion it stays empty.
    ListHead* out = lst_new_counted();
    if (!stl_nc_layer(target)) {
        if (!allowed)
            sel_refused_message(app, 14);
        if (sel_nc_convert_confirm(app, list, 14)) {
            sel_progress(app, list, 0);
            sel_list_copy_to_layer(app, list, out);
        } else {
            draw_ref_list(app, list, 0);
        }
    } else {
        sel_progress(app, list, 0);
        if (!allowed)
            sel_refused_message(app, 14);
    }
    draw_ref_list(app, out, 0);
    // The references are released before their list head is freed; the copied items and pads
    // themselves stay in the design.
    ref_release_list(out);
    lst_free_head(out);
    return 15;
}
