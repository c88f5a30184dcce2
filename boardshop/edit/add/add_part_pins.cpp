// A placed part's pins laid onto the loose pads and vias under them: each
// pin takes the pad's aperture or the via's padstack and its net, and the
// pads and vias go. The pads and vias taken are gathered in the selection,
// which is empty again when an attachment ends. Also the check before a part
// is put down, and the reference layers that take the part's silkscreen texts.
#include "edit/edit.h"

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/display.h"
#include "edit/add/add_common.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

#include <cmath>
#include <cstdio>

using namespace plat;

namespace {

constexpr int kPinsRefKindPad = 6, kPinsRefKindVia = 7;
// Layer types, not layer numbers: they are compared with lyr_type and passed to lyr_find_type.
constexpr int kPinsSilkTop = 7, kPinsSilkBot = 8, kPinsRefTop = 16, kPinsRefBot = 17;
constexpr int kPinsAlways = 1003;  // the replace question's "Always" button

// Nonzero while a mismatch still brings up the replace question. An "Always" answer sets it to 0
// for later parts too, until add_part_ask_again.
int g_pins_ask = 1;

// Half the snap distance, read on each call, so the reach of a pin follows the current snap
// setting.
std::int32_t pins_tolerance(AppState* app)
{
    return app_snap_distance(app) / 2;
}

// Tests x and y separately, so the reach is a square around the point and a corner hit counts even
// though its straight distance exceeds tol.
bool pins_near(DbPoint a, DbPoint b, std::int32_t tol)
{
    return cad_within(a.x, b.x, tol) && cad_within(a.y, b.y, tol);
}

// pin_location gives the point before the part's placement is applied. sel_component_place_point
// then changes p in place to the board position, which is what pads and vias are compared with.
DbPoint pins_board_point(Component* c, CompPin* pin)
{
    DbPoint p = pin_location(pin);
    sel_component_place_point(c, &p);
    return p;
}

bool pins_mirrored(Component* c)
{
    return c->mirror != 0;
}

// A rotation within 0.001 of 0 or of 360 counts as not turned, so 359.9995 left over from angle
// arithmetic still takes the plain comparison of apertures and padstacks.
bool pins_turned(Component* c)
{
    const double r = c->rotation;
    return !(std::fabs(r) < 0.001 || std::fabs(r - 360.0) < 0.001);
}

// The selection doubles as the list of what earlier pins have claimed. The kind is compared first
// because it decides whether ref_pad or ref_via may be read from the reference.
bool pins_taken(AppState* app, int kind, void* record)
{
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        if (r->kind == kind && ((kind == kPinsRefKindPad && ref_pad(r) == record) ||
                                (kind == kPinsRefKindVia && ref_via(r) == record)))
            return true;
    return false;
}

// the angle a pin's aperture turns by to match the board
double pins_turn_angle(Component* c)
{
    const double r = c->rotation;
    // With a rotation of 30, mirror 2 gives 330, mirror 1 gives 360 - 150 = 210, and an unmirrored
    // part keeps 30.
    if (c->mirror == 2)
        return sel_angle_normalize(360.0 - r);
    if (c->mirror == 1)
        return sel_angle_normalize(360.0 - (180.0 - r));
    return sel_angle_normalize(r);
}

// 1 when the pin's aperture, turned as the part is, is the pad's
bool pins_dcode_matches(AppState* app, Component* c, int pin_dcode, int pad_dcode)
{
    // A negative index means there is no aperture to compare, and that is not counted as a
    // mismatch.
    if (pin_dcode < 0 || pad_dcode < 0)
        return true;
    if (!pins_turned(c) && !pins_mirrored(c))
        return pin_dcode == pad_dcode;
    return apt_rotated_index_existing(app, pin_dcode, pins_turn_angle(c)) == pad_dcode;
}

// For a part neither turned nor mirrored the two must be the same padstack record; equal contents
// in another record do not match. Otherwise the stacks are compared layer by layer, with the pin's
// apertures turned as the part is.
bool pins_padstack_matches(AppState* app, Component* c, Padstack* pin_stack, Padstack* via_stack)
{
    if (!pins_turned(c) && !pins_mirrored(c))
        return pin_stack == via_stack;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        // A mirrored part swaps sides, so what the via has on one layer is compared with what the
        // pin has on that layer's partner. A layer without a partner is compared with itself.
        LayerRec* pin_layer = pins_mirrored(c) && lyr_partner(layer) ? lyr_partner(layer) : layer;
        const int v = via_stack ? pst_dcode_of_layer(via_stack, layer) : -1;
        const int p = pin_stack ? pst_dcode_of_layer(pin_stack, pin_layer) : -1;
        // A pad on one side of the comparison only is a mismatch. Past this test p and v are both
        // present or both absent, so the next one needs to look at v alone.
        if ((v < 0) != (p < 0))
            return false;
        if (v >= 0 && !pins_dcode_matches(app, c, p, v))
            return false;
    }
    return true;
}

// the first pad of the layer within the tolerance of the point (with a
// defined aperture, not yet taken)
PadNode* pins_pad_at(AppState* app, LayerRec* layer, DbPoint at, bool skip_taken)
{
    const std::int32_t tol = pins_tolerance(app);
    for (RefNode* n = pad_ref_first(layer ? layer->pad_refs : nullptr); n; n = pad_ref_next(n)) {
        auto* pad = static_cast<PadNode*>(n->rec);
        if (!pad || pad->removed || !apt_table_entry_defined(app->apertures, pad->dcode))
            continue;
        if (!pins_near(pad_location(pad), at, tol))
            continue;
        // While pins are being attached, a claimed pad is passed over, so two pins within reach of
        // the same pad cannot both take it. The check before placing passes false, as it claims
        // nothing.
        if (skip_taken && pins_taken(app, kPinsRefKindPad, pad))
            continue;
        return pad;
    }
    return nullptr;
}

// A via with the list that holds it, which ref_make_via needs, and its net. The net is null for a
// loose via, and the via is null when none was found.
struct PinsVia {
    Via* via;
    ListHead* list;
    NetRec* net;
};

// The first via within the tolerance: the loose ones, then net by net. With
// a flashing layer only vias whose padstack has a pad there count.
PinsVia pins_via_at(AppState* app, DbPoint at, LayerRec* flashing, bool skip_taken)
{
    const std::int32_t tol = pins_tolerance(app);
    auto fits = [&](Via* v) {
        return pins_near(DbPoint{v->x, v->y}, at, tol) &&
               (!flashing || (v->padstack && pst_dcode_of_layer(v->padstack, flashing) >= 0)) &&
               !(skip_taken && pins_taken(app, kPinsRefKindVia, v));
    };
    // Loose vias are searched first, so one within reach wins over a net's via even if the latter
    // lies closer to the point.
    ListHead* loose = dsn_via_list(app);
    for (Via* v = static_cast<Via*>(loose ? loose->first : nullptr); v; v = v->next)
        if (fits(v))
            return PinsVia{v, loose, nullptr};
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (Via* v = static_cast<Via*>(net->vias ? net->vias->first : nullptr); v; v = v->next)
            if (fits(v))
                return PinsVia{v, net->vias, net};
    return PinsVia{nullptr, nullptr, nullptr};
}

// "Pins don't match exactly to Vias/Pads": 0 No, 1 Yes, 2 Always
int pins_replace_question(AppState* app)
{
    const LRESULT r = DialogBoxParam(app->window->instance, "ADDCOMP_REPLACE_DLG", app->window->main,
                                     [](HWND dialog, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
                                         if (msg == WM_INITDIALOG) {
                                             ui_window_center(dialog);
                                             return 1;
                                         }
                                         if (msg != WM_COMMAND)
                                             return 0;
                                         const int id = LOWORD(wp);
                                         if (id == IDYES || id == IDNO || id == kPinsAlways) {
                                             EndDialog(dialog, id);
                                             return 1;
                                         }
                                         // Closing the dialog by Escape or its close box counts as
                                         // No.
                                         if (id == IDCANCEL) {
                                             EndDialog(dialog, IDNO);
                                             return 1;
                                         }
                                         return 0;
                                     },
                                     0);
    // A dialog that cannot be opened returns 0 or -1, which also falls through to No.
    return r == IDYES ? 1 : r == kPinsAlways ? 2 : 0;
}

// the selected pads and vias erased and deleted, the selection emptied
void pins_delete_taken(AppState* app)
{
    // The drawing has to come before the deletion, since it reads the pad and via records. What is
    // deleted is the whole selection, so it must hold nothing but the pads and vias taken by the
    // pins. With an empty selection nothing is drawn or deleted.
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next) {
        edit_sel_unhighlight(r);
        if (r->kind == kPinsRefKindPad && ref_pad(r))
            draw_pad(app, ref_pad(r), 6);
        else if (r->kind == kPinsRefKindVia && ref_via(r))
            draw_via(app, ref_via(r), 6);
    }
    if (app->selection->first)
        sel_apply_current_plain(app, 15, 4);
    // the references name deleted records now: dropped without touching them
    edit_sel_clear(app, 0);
}

// True when a text, a graphic or a pin of the part lies on the layer. pins_ref_layer relies on
// this so that it does not turn a layer the part already draws on into a reference layer.
bool pins_layer_used_by(AppState* app, Component* c, LayerRec* layer)
{
    for (ListHead* list : {cmp_device_items(c), cmp_refdes_items(c), cmp_graphics(c)})
        for (Item* i = itm_first(list); i; i = itm_next(i))
            if (itm_layer(i) == layer)
                return true;
    for (CompPin* pin = static_cast<CompPin*>(cmp_pins(c) ? cmp_pins(c)->first : nullptr); pin; pin = pin->next) {
        // A pin of kind 1 sits on one outer layer, picked by its side; other pins count on each
        // layer where their padstack has an aperture.
        if (pin->kind == 1) {
            LayerRec* outer = pin->side == 0 ? lyr_first_top(app->current_list) : lyr_first_bottom(app->current_list);
            if (outer == layer)
                return true;
        } else if (pin->padstack && pst_dcode_of_layer(pin->padstack, layer) >= 0) {
            return true;
        }
    }
    return false;
}

// the layer of the type, made from a free "Layer_" layer the part does not
// use, or a new one, when there is none
LayerRec* pins_ref_layer(AppState* app, Component* c, int type, int status, const char* name)
{
    if (LayerRec* l = lyr_find_type(app->current_list, type))
        return l;
    LayerRec* l = nullptr;
    // Each rejected layer is passed back as the point to search on from, so the search moves
    // forward instead of offering the same layer again. It ends at a layer the part does not use,
    // or at null.
    for (LayerRec* after = nullptr;;) {
        l = lyr_find_free_or_new_ex(app, app->current_list, 2, after, 0);
        if (!l || !pins_layer_used_by(app, c, l))
            break;
        after = l;
    }
    if (!l)
        l = lyr_new_last(app->current_list);
    if (!l)
        return nullptr;
    lyr_put_type(l, type);
    l->status = static_cast<std::uint8_t>(status);
    std::snprintf(l->name, sizeof l->name, "%s", name);
    return l;
}

// Fills in the caller's pointers so that later items reuse the layers. The bottom layer is made
// here only for a mirrored part.
void pins_make_ref_layers(AppState* app, Component* c, LayerRec** top, LayerRec** bot)
{
    if (!*top)
        *top = pins_ref_layer(app, c, kPinsRefTop, pins_mirrored(c) ? 1 : 0, "Ref_Top");
    if (pins_mirrored(c) && !*bot)
        *bot = pins_ref_layer(app, c, kPinsRefBot, 0, "Ref_Bot");
    LayerRec* t = lyr_find_type(app->current_list, kPinsRefTop);
    LayerRec* b = lyr_find_type(app->current_list, kPinsRefBot);
    // The two are paired only if neither has another layer as partner; a layer that is its own
    // partner counts as unpaired. Both directions are set, as lyr_partner is read from either
    // side.
    if (t && b && (!lyr_partner(t) || lyr_partner(t) == t) && (!lyr_partner(b) || lyr_partner(b) == b)) {
        lyr_put_partner(t, b);
        lyr_put_partner(b, t);
    }
}

}  // namespace

int add_part_ask_flag()
{
    return g_pins_ask;
}

void add_part_ask_again()
{
    g_pins_ask = 1;
}

// Returns 1 to go on and 0 to give up the placing. It changes neither pins nor selection, and it
// does not ask while a macro plays.
int add_part_check_pins_of(AppState* app, Component* c)
{
    if (add_macro_playing(app) || !c)
        return 1;
    int with = 0, without = 0;
    for (CompPin* pin = static_cast<CompPin*>(cmp_pins(c) ? cmp_pins(c)->first : nullptr); pin; pin = pin->next) {
        const DbPoint at = pins_board_point(c, pin);
        bool match = false;
        if (pin->kind == 2)
            match = pins_via_at(app, at, nullptr, false).via != nullptr;
        else
            match = pins_pad_at(app, pin_outer_layer(app, pins_mirrored(c) ? 1 : 0, pin), at, false) != nullptr;
        ++(match ? with : without);
    }
    // Only a mixed result is worth a question. With 8 pins, 8 or 0 matches go straight on, while 6
    // matches and 2 misses ask.
    if (!with || !without)
        return 1;
    return ui_ask_ok_cancel(app,
                            "Some of the pins do not have matching Vias/Pads\nOK to proceed, Cancel to not place part.",
                            "Add Part") == 0
               ? 1
               : 0;
}

// With replace, each pin must find its pad or via, otherwise the result is 0; without it, pins
// that find nothing are left as they are and 1 means at least one was matched. Pins are changed as
// the loop goes, so after a refusal the part is left partly rewired and should be discarded, as
// cmp_create_from_preview does.
int cmp_pins_onto_pads(AppState* app, Component* c, int replace)
{
    int taken = 0;
    bool mismatch = false;
    const bool ask = replace && g_pins_ask;
    for (CompPin* pin = static_cast<CompPin*>(cmp_pins(c) ? cmp_pins(c)->first : nullptr); pin; pin = pin->next) {
        const DbPoint at = pins_board_point(c, pin);
        NetRec* net = nullptr;
        bool got = false;
        if (pin->kind == 1) {
            PadNode* pad = pins_pad_at(app, pin_outer_layer(app, pins_mirrored(c) ? 1 : 0, pin), at, true);
            if (pad) {
                // The comparison must come before the pin's aperture is overwritten below, or it
                // would match every time. One mismatch is enough, so later pins are not compared.
                if (ask && !mismatch && !pins_dcode_matches(app, c, pin->smt_dcode, pad->dcode))
                    mismatch = true;
                pin->kind = 1;
                pin->smt_dcode = pad->dcode;
                // Adding the pad to the selection both marks it as claimed for the following pins
                // and queues it for pins_delete_taken.
                edit_sel_add(app, ref_make_pad(pad));
                net = pad->net;
                got = true;
            }
        } else {
            // The via must have a pad on the outer layer of the side the part is on: bottom when
            // mirrored, top otherwise.
            LayerRec* flashing =
                pins_mirrored(c) ? lyr_first_bottom(app->current_list) : lyr_first_top(app->current_list);
            const PinsVia found = pins_via_at(app, at, flashing, true);
            if (found.via) {
                if (ask && !mismatch && !pins_padstack_matches(app, c, pin->padstack, found.via->padstack))
                    mismatch = true;
                Padstack* stack = pins_mirrored(c) ? pst_find_or_add_from_via(app, found.via) : found.via->padstack;
                pin->kind = 2;
                pin->smt_dcode = -1;
                // Without a padstack from the via the pin keeps its own.
                if (stack)
                    pin_set_padstack(pin, stack);
                edit_sel_add(app, ref_make_via(found.list, found.via));
                net = found.net;
                got = true;
            }
        }
        if (!got) {
            if (replace) {
                // Nothing has been deleted yet, so the pads and vias stay on the board and only
                // the selection is dropped. The 1 differs from the 0 in pins_delete_taken, where
                // the records are already gone.
                edit_sel_clear(app, 1);
                return 0;
            }
            continue;
        }
        ++taken;
        app->session->edit_transform = EditTransform{};
        // The net is carried over from the pad or via, which is about to be deleted; a loose one
        // leaves the pin with no net. The net's own pin list is extended as well, so that both
        // sides agree.
        pin->net = net;
        if (net)
            ref_list_add_node(app, net_pin_refs(net), c, pin);
    }
    if (replace && taken && g_pins_ask && mismatch) {
        // A playing macro answers Yes by itself, which replaces for this part without switching
        // the question off.
        const int answer = add_macro_playing(app) ? 1 : pins_replace_question(app);
        if (!answer) {
            edit_sel_clear(app, 1);
            return 0;
        }
        if (answer == 2)
            g_pins_ask = 0;
        // This empties the selection, so the second call in cmp_attach_to_board then finds nothing
        // to do.
        pins_delete_taken(app);
    }
    return taken > 0 ? 1 : 0;
}

int cmp_texts_to_ref_layers(AppState* app, Component* c)
{
    // Either may be null. The layers are made on the first silkscreen item found, so a part
    // without any adds no layers to the board.
    LayerRec* top = lyr_find_type(app->current_list, kPinsRefTop);
    LayerRec* bot = lyr_find_type(app->current_list, kPinsRefBot);
    int moved = 0;
    for (ListHead* list : {cmp_device_items(c), cmp_refdes_items(c), cmp_graphics(c)})
        for (Item* i = itm_first(list); i; i = itm_next(i)) {
            const int type = lyr_type(itm_layer(i));
            if (type != kPinsSilkTop && type != kPinsSilkBot)
                continue;
            pins_make_ref_layers(app, c, &top, &bot);
            LayerRec* to = type == kPinsSilkTop ? top : bot;
            // Reached, for example, by a bottom silkscreen text on an unmirrored part, for which
            // pins_make_ref_layers makes no bottom layer. The next such text finds the layer by
            // its type instead of making another.
            if (!to)
                to = pins_ref_layer(app, c, type == kPinsSilkTop ? kPinsRefTop : kPinsRefBot, 0,
                                    type == kPinsSilkTop ? "Ref_Top" : "Ref_Bot");
            if (to) {
                itm_set_layer(i, to);
                ++moved;
            }
        }
    return moved;
}

int cmp_attach_to_board(AppState* app, Component* c, int replace, const char* refdes, const char* device)
{
    app_mark_modified(app);
    // Only with replace does a failed match refuse the part; without it a part that touches no pad
    // or via is still attached.
    if (!cmp_pins_onto_pads(app, c, replace) && replace)
        return 0;
    pins_delete_taken(app);
    cmp_set_device_name_texts(app, c, device);
    cmp_set_refdes_texts(app, c, refdes);
    cmp_texts_to_ref_layers(app, c);
    return 1;
}

// Returns null when there is no preview, when the part cannot be created, or when the attachment
// is refused. A given footprint takes the place of the preview's.
Component* cmp_create_from_preview(AppState* app, Component* preview, std::int32_t x, std::int32_t y,
                                   double rotation, int mirror, ListHead* pins, const char* refdes,
                                   const char* device, int replace, FootprintDef* footprint)
{
    if (!preview)
        return nullptr;
    ListHead* list = dsn_component_list(app);
    Component* c = cmp_create(app, list, footprint ? footprint : preview->footprint, x, y, rotation, mirror, pins,
                              cmp_graphics(preview));
    if (!c)
        return nullptr;
    // The texts are copied before attaching, because cmp_attach_to_board sets the names in them
    // and moves them to the reference layers.
    itm_list_copy(app, cmp_device_items(preview), c->device_items);
    itm_list_copy(app, cmp_refdes_items(preview), c->refdes_items);
    if (!cmp_attach_to_board(app, c, replace, refdes, device)) {
        // The new part is already in the design's component list and some pins may already be
        // listed under nets, so a refusal has to delete it and not just return.
        cmp_delete(app, list, c, 1);
        return nullptr;
    }
    if (!app->settings->graphics_off)
        draw_component(app, c, 0);
    return c;
}
