// Placed-object operations for components, nets, tooling points, test
// points, fixture pins, step images and placed symbols: what the edit
// engine's move, copy, delete, rotate and mirror do to each.
// Components carry their orientation in rotation and side; a copy takes the
// next free reference designator.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "plat/msgbox.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

DbPoint spo_point(AppState* app, std::int32_t x, std::int32_t y)
{
    const EditTransform& t = app->session->edit_transform;
    DbPoint p{x, y};
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p);
    return p;
}

bool spo_blank(const char* text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// the name with its first run of digits, read as a decimal number, one higher
// (leading zeros dropped); false for a name without digits
bool spo_refdes_step(const char* name, char* out, int size)
{
    const char* d = name;
    while (*d && !std::isdigit(static_cast<unsigned char>(*d)))
        ++d;
    if (!*d)
        return false;
    const char* e = d;
    unsigned long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*e))) {
        if (value < 100000000000000000ULL)
            value = value * 10 + unsigned(*e - '0');
        ++e;
    }
    const int n = std::snprintf(out, std::size_t(size), "%.*s%llu%s", int(d - name), name, value + 1, e);
    return n >= 0 && n < size;
}

// U12 gives U13, or U14 when U13 exists; a name without digits stays
void spo_next_free_refdes(AppState* app, const char* name, char* out, int size)
{
    std::snprintf(out, std::size_t(size), "%s", name);
    ListHead* components = dsn_component_list(app);
    char next[128];
    while (spo_refdes_step(out, next, int(sizeof next))) {
        std::snprintf(out, std::size_t(size), "%s", next);
        if (!cmp_find_by_refdes(components, out))
            return;
    }
}

bool spo_symbol_footprint(Component* c)
{
    return c->footprint && c->footprint->shared == 1;
}

// each own pad's D-code turned by the transform (mirror code, then angle),
// in place; a full table keeps the pad's D-code
void spo_own_pads_transform(AppState* app, Component* c, double angle, int mirror)
{
    for (PadNode* pad = pad_first(c->pads); pad; pad = pad_next(pad)) {
        const int dcode = apt_transformed_index(app, pad->dcode, angle, mirror);
        if (dcode >= 0)
            pad->dcode = dcode;
    }
}

Component* spo_component_copy(AppState* app, Component* c, DbPoint p)
{
    const bool plain = !c->footprint || c->footprint->shared == 0;
    Component* made = cmp_create(app, dsn_component_list(app), c->footprint, p.x, p.y, c->rotation, c->mirror,
                                 plain ? c->pins : nullptr, plain ? c->graphics : nullptr);
    if (!made)
        return nullptr;
    if (c->pads && c->pads->first) {
        if (!made->pads)
            made->pads = lst_new_counted();
        pad_list_copy(app, made->pads, c->pads, 0);
    }
    made->sr = c->sr;
    itm_list_copy(app, c->refdes_items, made->refdes_items);
    itm_list_copy(app, c->device_items, made->device_items);
    if (!spo_blank(c->device_name))
        cmp_set_device_name(made, c->device_name);
    if (!spo_blank(c->refdes)) {
        char name[128];
        spo_next_free_refdes(app, c->refdes, name, int(sizeof name));
        cmp_set_refdes(made, name);
    }
    return made;
}

void spo_component_rotate(AppState* app, Component* c, DbPoint p)
{
    const double angle = app->session->edit_transform.angle;
    for (CompPin* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next) {
        if (pin->kind == 1) {
            const int dcode = apt_rotated_index(app, pin->smt_dcode, angle);
            if (dcode >= 0)
                pin_set_smt_dcode(pin, dcode);
        } else if (Padstack* turned = pst_rotated(app, pin->padstack, angle, 0)) {
            pin_set_padstack(pin, turned);
        }
    }
    c->rotation = sel_angle_normalize(c->rotation + angle);
    if (spo_symbol_footprint(c)) {
        undo_push_recording(0);
        cmp_unshare_pads(app, c);
        spo_own_pads_transform(app, c, c->rotation, c->mirror);
        undo_pop_recording();
    }
    c->x = p.x;
    c->y = p.y;
}

void spo_component_mirror(AppState* app, Component* c, DbPoint p, int op)
{
    const int m = app->session->edit_transform.mirror;
    if (m != 0) {
        const int s = c->mirror;
        if (s == 0 || s == m) {
            c->rotation = sel_angle_normalize(360 - c->rotation);
            c->mirror = s == 0 ? m : 0;
        } else {
            c->rotation = sel_angle_normalize(540 - c->rotation);
            c->mirror = 0;
        }
        if (spo_symbol_footprint(c)) {
            undo_push_recording(0);
            if (!cmp_has_own_pads(c))
                cmp_unshare_pads(app, c);
            undo_pop_recording();
            for (PadNode* pad = pad_first(c->pads); pad; pad = pad_next(pad)) {
                const int dcode = apt_mirrored_index(app, pad->dcode, op);
                if (dcode >= 0)
                    pad->dcode = dcode;
            }
        }
    }
    c->x = p.x;
    c->y = p.y;
}

constexpr int kSpoViewRedraw = 400;  // view_redraw@

// After a step image or placed symbol changed: with placed symbols on the
// panel the whole view is redrawn; the selection is kept out of that
// command so that it survives it.
void spo_redraw_for_symbols(AppState* app, int op)
{
    if (op < 2 || op > 5 || pnl_symbol_inst_count(app->panel) <= 0)
        return;
    ListHead* selection = app->selection;
    ListHead detached{};
    app->selection = &detached;
    cmd_start(app, kSpoViewRedraw);
    app->selection = selection;
}

// A mill (2) or drill (3) tooling origin placed elsewhere: the start and
// end positions of its machine that stood on the old point may follow it.
// The panel's positions in the Panel editor, else the NC editor's set.
// The positions that followed go to *moved (null when none).
void spo_tooling_positions(AppState* app, const AlignPin* pin, std::int32_t old_x, std::int32_t old_y,
                           ParkPoint* moved[2])
{
    moved[0] = moved[1] = nullptr;
    if (pin->kind != 2 && pin->kind != 3)
        return;
    ParkPoint* set = app->current_editor == kEditorPanel ? nced_park_locations()->panel : nced_park_current_set(app);
    if (!set)
        return;
    const bool mill = pin->kind == 2;
    ParkPoint* start = &set[mill ? 2 : 0];
    ParkPoint* end = &set[mill ? 3 : 1];
    const bool at_start = start->x == old_x && start->y == old_y;
    const bool at_end = end->x == old_x && end->y == old_y;
    // an unanswered question changes nothing: a macro plays without boxes
    if ((!at_start && !at_end) || app->command->macro_running)
        return;
    const char* machine = mill ? "mill" : "drill";
    char text[200];
    if (at_start && at_end)
        std::snprintf(text, sizeof text,
                      "The %s machine start and end position was the same as the %s origin.\n"
                      "Should they be reset to the new %s origin?",
                      machine, machine, machine);
    else
        std::snprintf(text, sizeof text,
                      "The %s machine %s position was the same as the %s origin.\n"
                      "Should it be reset to the new %s origin?",
                      machine, at_start ? "start" : "end", machine, machine);
    if (ui_message_box_style(app, text, "Move Tooling Origin", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    if (at_start) {
        *start = ParkPoint{pin->x, pin->y};
        moved[0] = start;
    }
    if (at_end) {
        *end = ParkPoint{pin->x, pin->y};
        moved[1] = end;
    }
}

// a drilled fixture that keeps track of later changes is marked changed
void spo_fixture_changed(Fixture* fixture)
{
    if (fixture && tf_fixture_drilled(fixture))
        fixture->drilled = 1;
}

}  // namespace

Component* sel_component_apply(AppState* app, ListHead*, Component* c, int op)
{
    if (!app || !app->session || !c)
        return nullptr;
    const DbPoint p = spo_point(app, c->x, c->y);
    switch (op) {
    case 2:
        c->x = p.x;
        c->y = p.y;
        return nullptr;
    case 3:
        return spo_component_copy(app, c, p);
    case 4:
        cmp_delete(app, dsn_component_list(app), c, 1);
        return nullptr;
    case 5:
        spo_component_rotate(app, c, p);
        return nullptr;
    case 6:
    case 7:
        spo_component_mirror(app, c, p, op);
        return nullptr;
    default:
        return nullptr;
    }
}

int sel_component_all_apply(AppState* app, int op)
{
    ListHead* list = app ? dsn_component_list(app) : nullptr;
    for (auto* c = list ? static_cast<Component*>(list->first) : nullptr; c;) {
        Component* next = c->next;
        sel_component_apply(app, list, c, op);
        c = next;
    }
    return 0;
}

NetRec* sel_net_apply(AppState* app, ListHead*, NetRec* net, int op)
{
    if (!app || !net)
        return nullptr;
    switch (op) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
        sel_item_list_apply(app, net_items(net), op);
        sel_pad_list_apply(app, net_pads(net), op);
        sel_via_list_apply(app, net_vias(net), op);
        return nullptr;
    case 4:
        net_remove(app, net_list(app), net, 1);
        return nullptr;
    default:
        return nullptr;
    }
}

int sel_net_all_apply(AppState* app, int op)
{
    for (NetRec* net = app ? net_first(app) : nullptr; net;) {
        NetRec* next = net_next(net);
        sel_net_apply(app, nullptr, net, op);
        net = next;
    }
    return 0;
}

AlignPin* sel_tooling_apply(AppState* app, ListHead* list, AlignPin* pin, int op)
{
    if (!app || !app->session || !pin)
        return nullptr;
    switch (op) {
    case 2: {
        const std::int32_t old_x = pin->x, old_y = pin->y;
        pin->x = app->session->cursor_x;
        pin->y = app->session->cursor_y;
        ParkPoint* moved[2];
        spo_tooling_positions(app, pin, old_x, old_y, moved);
        // the journal keeps the old point: undo cannot replay a move to a
        // cursor point it never saw
        undo_record_point_move(app, kUndoAlignPin, list, pin, old_x, old_y, moved[0], moved[1]);
        return nullptr;
    }
    case 4:
        align_pin_delete(app, list, pin);
        return nullptr;
    default:
        return nullptr;
    }
}

int sel_tooling_list_apply(AppState* app, ListHead* list, int op)
{
    for (auto* pin = list ? static_cast<AlignPin*>(list->first) : nullptr; pin;) {
        AlignPin* next = pin->next;
        sel_tooling_apply(app, list, pin, op);
        pin = next;
    }
    return 0;
}

int sel_tooling_list_offset(ListHead* list, std::int32_t dx, std::int32_t dy)
{
    for (auto* pin = list ? static_cast<AlignPin*>(list->first) : nullptr; pin; pin = pin->next) {
        pin->x = std::int32_t(std::int64_t(pin->x) + dx);
        pin->y = std::int32_t(std::int64_t(pin->y) + dy);
    }
    return 0;
}

// Placed symbols: moved (2), copied with their drill data put onto the NC
// layers (3), deleted (4) or turned in place about the base point (5);
// mirrors leave them.
SymbolInst* sel_symbol_inst_apply(AppState* app, ListHead* list, SymbolInst* instance, int op)
{
    if (!app || !app->session || !instance)
        return nullptr;
    const DbPoint p = spo_point(app, instance->x, instance->y);
    SymInst* copy = nullptr;
    switch (op) {
    case 2:
        instance->x = p.x;
        instance->y = p.y;
        break;
    case 3:
        copy = sym_inst_copy(app, instance, list);
        if (!copy)
            return nullptr;
        copy->x = p.x;
        copy->y = p.y;
        if (copy->nc_data)
            nced_add_symbol_drills(app, copy);
        break;
    case 4:
        sym_inst_delete(app, list, instance);
        break;
    case 5:
        instance->angle = sel_angle_normalize(instance->angle + app->session->edit_transform.angle);
        instance->x = p.x;
        instance->y = p.y;
        break;
    default:
        return nullptr;
    }
    spo_redraw_for_symbols(app, op);
    return copy;
}

// Step images of the panel: the offset moved (2), a copy with a fresh id at
// the new point (3), deleted (4), or turned in place (5: the angle grows by
// the edit angle, not normalised); mirrors leave them.
StepImage* sel_step_image_apply(AppState* app, ListHead*, StepImage* image, int op)
{
    if (!app || !app->session || !image)
        return nullptr;
    const DbPoint p = spo_point(app, image->loc_x, image->loc_y);
    StepImage* copy = nullptr;
    switch (op) {
    case 2:
        pnl_image_move(app, image, p.x, p.y);
        break;
    case 3:
        copy = pnl_image_add_copy(app, image);
        if (!copy)
            return nullptr;
        pnl_image_move(app, copy, p.x, p.y);
        break;
    case 4:
        pnl_image_delete(app, image);
        break;
    case 5:
        pnl_image_rotate(app, image, image->angle + app->session->edit_transform.angle);
        break;
    default:
        return nullptr;
    }
    spo_redraw_for_symbols(app, op);
    return copy;
}

// Test points: moved to the cursor point only while it touches the tested
// feature's flash box (edges included), else refused; deleted.
TestPoint* sel_test_point_apply(AppState* app, ListHead* list, TestPoint* tp, int op)
{
    if (!app || !app->session || !tp)
        return nullptr;
    if (op == 4) {
        tp_delete(app, list, tp);
        return nullptr;
    }
    if (op != 2)
        return nullptr;
    ApertureTable* table = app->apertures;
    Aperture* a = table && tp->aperture >= 0 && apt_table_valid_index(table, tp->aperture)
                      ? apt_table_get(table, tp->aperture)
                      : nullptr;
    const std::int64_t hx = a ? apt_size_x(a) / 2 : 0, hy = a ? apt_size_y(a) / 2 : 0;
    const std::int64_t x = app->session->cursor_x, y = app->session->cursor_y;
    if (x < tp->obj_x - hx || x > tp->obj_x + hx || y < tp->obj_y - hy || y > tp->obj_y + hy) {
        ui_message_box_style(app, "Test Point MUST touch associated feature.", "Illegal Test Point Location",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION | plat::MB_TASKMODAL);
        return nullptr;
    }
    undo_record_point_move(app, kUndoTestPoint, list, tp, tp->x, tp->y, nullptr, nullptr);
    tp->x = std::int32_t(x);
    tp->y = std::int32_t(y);
    return nullptr;
}

// Fixture probe pins: moved onto an unselected object under the cursor
// point (holes and box computed again) or deleted.
ProbePin* sel_fixture_pin_apply(AppState* app, ListHead* list, ProbePin* pin, int op)
{
    if (!app || !app->session || !pin)
        return nullptr;
    Fixture* fixture = tf_pin_list_fixture(app, list);
    if (op == 4) {
        tf_pin_delete(app, list, pin);
        spo_fixture_changed(fixture);
        return nullptr;
    }
    if (op != 2 || !fixture)
        return nullptr;
    const std::int32_t x = app->session->cursor_x, y = app->session->cursor_y;
    if (!edit_pick_snap_other(app, x, y))
        return nullptr;
    // as for tooling origins, undo needs the point the probe leaves
    undo_record_point_move(app, kUndoFixturePinMove, list, pin, pin->tip_x, pin->tip_y, nullptr, nullptr);
    pin->tip_x = x;
    pin->tip_y = y;
    tf_pin_refit_holes(app, list, pin);
    spo_fixture_changed(fixture);
    return nullptr;
}

// Fixture tooling pins (stiffeners) are only deleted.
ProbePin* sel_fixture_tool_pin_apply(AppState* app, ListHead* list, ProbePin* pin, int op)
{
    if (!app || !pin || op != 4)
        return nullptr;
    Fixture* fixture = tf_pin_list_fixture(app, list);
    tf_pin_delete(app, list, pin);
    spo_fixture_changed(fixture);
    return nullptr;
}
