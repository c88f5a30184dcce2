// Analysis > Find Starved Thermals (command 1004) with its dialog
// STARVED_THERMALS_INIT, its macro commands and the run: every negative plane
// layer is copied into the rule database with thermals for the tie-width
// percentage, the check section reports the thermals left with too few clear
// ties, and each becomes an entry of error list 4. On request a starved
// flash is fixed by turning its aperture through a series of angles until
// the check passes on a scratch copy of the flash's surroundings.
#include "fabrules/dff_database.h"
#include "fabrules/fabrules.h"
#include "fabrules/window_pick.h"

#include <cstdio>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// The pairs kStOnLayers and kStAllLayers, and kStEntire and kStWindow, must stay adjacent, as
// CheckRadioButton takes each pair as a range.
enum : int {
    kStPercent = 5001, kStMinTies = 5002, kStFix = 5003, kStDelete = 5004, kStOnLayers = 5005, kStAllLayers = 5006,
    kStEntire = 5007, kStWindow = 5008, kStPanel = 5009, kStOk = 5010, kStCancel = 5011,
};
constexpr FabCheckDialogIds kStIds{kStEntire, kStWindow, kStOk, kStCancel, kStPanel};
constexpr int kStList = 4;
constexpr int kStNegPlane = 2;
// Differs from kStNegPlane, so the layer loops of the run pass over the scratch layer although it
// sits in the same layer list.
constexpr int kStTemporary = 13;
constexpr std::int32_t kStWhole = 715000000;
constexpr std::int32_t kStMark = 63500;  // the found flash's highlight margin
constexpr int kStMacroWindow2 = 10962, kStMacroLayer2 = 10963;
constexpr const char* kStTitle = "Starved Thermals";
constexpr const char* kStNoPlanes = "There are no negative plane layers to check!";
// The multiples of 11.25 degrees between 0 and 90, tried in this order, the 45 degree turn first.
// Each is added to the rotation the aperture already has, so one that stands at 45 is first tried
// at 90.
constexpr double kStAngles[] = {45.0, 22.5, 67.5, 11.25, 33.75, 56.25, 78.75};
constexpr int kStSlots = int(sizeof kStAngles / sizeof kStAngles[0]);

// Remembered between openings and posted with the macro commands. st_ok stores into it only after
// all its checks have passed.
struct StSettings {
    bool set_up = false;  // defaults taken since start or the last design reset
    int percent = 50;
    // The index of the choice in the dialog's list: 0 is "Every", and 1 to 4 are the numbers
    // themselves.
    int min_ties = 0;
    int fix = 1;
    int remove_old = 1;
    int all_layers = 0;
    int entire = 1;
};
StSettings st_settings;
// The dialog procedure gets no parameter of its own and reads the program state from here.
// starved_thermals_dialog sets it before opening.
AppState* st_app = nullptr;
FabWindowPick st_pick{};
// Written when a pick completes and read later by the window macro, which carries the options but
// no corners.
Box st_search{0, 0, 0, 0};  // the last interactive pick

bool st_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// Without all_layers a plane must have status 0 to qualify. The up-front test, the extents and the
// run share this rule, so they agree on which layers take part.
bool st_qualifies(LayerRec* l, int all_layers) { return lyr_type(l) == kStNegPlane && (all_layers || l->status == 0); }

bool st_any_plane(AppState* app, int all_layers)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (st_qualifies(l, all_layers))
            return true;
    return false;
}

void st_message(AppState* app, const char* text, const char* title)
{
    ui_message_box_style(app, text, title, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// ---- the dialog ---------------------------------------------------------------------

bool st_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void st_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void st_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    StSettings& s = st_settings;
    // Replaces the whole structure, so a design reset returns every option to its default and not
    // just the flag.
    if (!s.set_up) {
        s = StSettings{};
        s.set_up = true;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", s.percent);
    plat::SetDlgItemText(dlg, kStPercent, text);
    // Added in this order so that a choice's index equals min_ties and can be stored and selected
    // without translation.
    for (const char* choice : {"Every", "1", "2", "3", "4"})
        plat::SendDlgItemMessage(dlg, kStMinTies, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(choice));
    plat::SendDlgItemMessage(dlg, kStMinTies, plat::CB_SETCURSEL, plat::WPARAM(s.min_ties), 0);
    st_check(dlg, kStFix, s.fix);
    st_check(dlg, kStDelete, s.remove_old);
    plat::CheckRadioButton(dlg, kStOnLayers, kStAllLayers, s.all_layers ? kStAllLayers : kStOnLayers);
    plat::CheckRadioButton(dlg, kStEntire, kStWindow, s.entire ? kStEntire : kStWindow);
    // The panel button is usable only when error list 4 already has entries.
    plat::EnableWindow(plat::GetDlgItem(dlg, kStPanel), err_count(kStList) > 0);
}

// Shows the reason and puts the focus on the control to correct. The dialog stays open.
void st_refuse(plat::HWND dlg, const char* text, int focus)
{
    st_message(st_app, text, "Starved Thermal Error");
    plat::SetFocus(plat::GetDlgItem(dlg, focus));
}

void st_ok(plat::HWND dlg)
{
    char text[81] = "";
    plat::GetDlgItemText(dlg, kStPercent, text, sizeof text);
    int percent = -1;
    // Unreadable text is made -1, so the range test below refuses it together with 0 and 101. A
    // text such as "50.7" reads as 50.
    if (std::sscanf(text, "%d", &percent) != 1)
        percent = -1;
    if (percent < 1 || percent > 100) {
        st_refuse(dlg, "Tie width percentage must be between 1 and 100!", kStPercent);
        return;
    }
    const int all_layers = st_checked(dlg, kStAllLayers) ? 1 : 0;
    const int entire = st_checked(dlg, kStEntire) ? 1 : 0;
    // Asked for the entire range only. With a window the run itself makes this test, once the
    // corners are picked.
    if (entire && !st_any_plane(st_app, all_layers)) {
        st_refuse(dlg, kStNoPlanes, kStAllLayers);
        return;
    }
    StSettings& s = st_settings;
    s.percent = percent;
    const auto sel = plat::SendDlgItemMessage(dlg, kStMinTies, plat::CB_GETCURSEL, 0, 0);
    // No selection gives a negative index and falls back to 0, "Every".
    s.min_ties = sel >= 0 && sel <= 4 ? int(sel) : 0;
    s.fix = st_checked(dlg, kStFix) ? 1 : 0;
    s.remove_old = st_checked(dlg, kStDelete) ? 1 : 0;
    s.all_layers = all_layers;
    s.entire = entire;
    plat::EndDialog(dlg, entire ? kStEntire : kStWindow);
}

plat::LRESULT st_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        st_init(dlg);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        // The options are switched by hand here. Every other id goes to fab_dialog_command, which
        // gets st_ok for the confirmation.
        if (id == kStOnLayers || id == kStAllLayers)
            plat::CheckRadioButton(dlg, kStOnLayers, kStAllLayers, id);
        else if (id == kStFix || id == kStDelete)
            st_check(dlg, id, !st_checked(dlg, id));
        else
            fab_dialog_command(dlg, id, kStIds, st_ok);
        return 1;
    }
    default:
        return 0;
    }
}

// The five options in the macro commands' order.
void st_post(AppState* app, int macro)
{
    const StSettings& s = st_settings;
    // The order after the macro number is that of the parameters of mc_starved_thermals_layer and
    // mc_starved_thermals_window, so a change on one side has to be made on the other.
    cmd_macro_post(app, macro, s.percent, s.remove_old, s.min_ties, s.all_layers, s.fix, "");
}

// Prepares the pick, then either leaves the command waiting for a window or marks it done. For the
// entire range the work is not done here but by the macro command it posts.
void st_start(AppState* app)
{
    CommandState* c = app->command;
    fab_pick_start(app, &st_pick);
    st_search = Box{0, 0, 0, 0};
    // Under a macro there is no dialog and no message. The error list is still selected, as the
    // dialog paths would do.
    if (c->macro_running) {
        err_set_list(kStList);
        return;
    }
    // Asks for any negative plane, whether on or not, because the dialog can still switch to all
    // layers. st_ok repeats the test with the choice actually made.
    if (!st_any_plane(app, 1)) {
        st_message(app, kStNoPlanes, kStTitle);
        c->done = 1;
        return;
    }
    switch (starved_thermals_dialog(app)) {
    case kStEntire:
        ui_error_browsers_close(app);
        err_set_list(kStList);
        st_post(app, kStMacroLayer2);
        c->done = 1;
        break;
    // The command is not marked done here, as it still has to receive the two corner points.
    case kStWindow:
        fab_pick_wait(app, kStList);
        break;
    case kStPanel:
        ui_error_browsers_close(app);
        err_show_panel(app, kStList);
        c->done = 1;
        break;
    default:
        c->done = 1;
        break;
    }
}

// ---- the run ------------------------------------------------------------------------

// What is flashed at a starved thermal's place.
struct StObject {
    // Tells which of the pointers below are set: pad for 1, via for 2, pin and component for 3 and
    // 4. The list goes with all four, because replacing the object needs it.
    int kind = 0;  // 1 pad, 2 via, 3 padstack pin, 4 surface-mount pin; 0 nothing
    PadNode* pad = nullptr;
    Via* via = nullptr;
    CompPin* pin = nullptr;
    Component* component = nullptr;
    ListHead* list = nullptr;  // the pad's or via's list
};

// The first four members have no defaults and are given by position when st_run creates the
// structure, so their order counts. The found and fixed totals run across all layers.
struct StRun {
    int percent, min_ties, fix;
    std::int32_t param_set;
    int found = 0, fixed = 0;
    Box box{};
    LayerRec* temp = nullptr;  // the scratch layer of the fix
};

// Allows a difference of one database unit on each axis: 100 matches 99 to 101 but not 102. Both
// signs are tested, so no absolute value is needed.
bool st_near(std::int32_t x, std::int32_t y, std::int32_t px, std::int32_t py)
{
    return x - px <= 1 && px - x <= 1 && y - py <= 1 && py - y <= 1;
}

// The pad of the layer at the place, the one flashing the starved thermal's
// aperture first (a clearance flashed at the same place is not it).
PadNode* st_pad_in(ListHead* list, LayerRec* layer, std::int32_t x, std::int32_t y, int aperture)
{
    // The first live pad at the place, returned only when none there has the wanted aperture.
    PadNode* any = nullptr;
    for (auto* p = list ? static_cast<PadNode*>(list->first) : nullptr; p; p = p->next)
        if (p->layer == layer && !p->removed && st_near(p->x, p->y, x, y)) {
            if (p->dcode == aperture)
                return p;
            any = any ? any : p;
        }
    return any;
}

Via* st_via_in(ListHead* list, std::int32_t x, std::int32_t y)
{
    for (auto* v = list ? static_cast<Via*>(list->first) : nullptr; v; v = v->next)
        if (st_near(v->x, v->y, x, y))
            return v;
    return nullptr;
}

// Pads of the layer first, then vias, then component pins.
StObject st_find_object(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, int aperture)
{
    // The order decides when several objects share a place: a pad hides a via, and a via hides a
    // pin. The editor's own lists come before those of the nets. Kind 0 comes back when nothing
    // matches.
    StObject o;
    ListHead* pads = pad_list_of_editor(app, nullptr);
    if ((o.pad = st_pad_in(pads, layer, x, y, aperture)) != nullptr) {
        o.kind = 1;
        o.list = pads;
        return o;
    }
    for (NetRec* n = net_first(app); n; n = net_next(n))
        if ((o.pad = st_pad_in(net_pads(n), layer, x, y, aperture)) != nullptr) {
            o.kind = 1;
            o.list = net_pads(n);
            return o;
        }
    if ((o.via = st_via_in(dsn_via_list(app), x, y)) != nullptr) {
        o.kind = 2;
        o.list = dsn_via_list(app);
        return o;
    }
    for (NetRec* n = net_first(app); n; n = net_next(n))
        if ((o.via = st_via_in(net_vias(n), x, y)) != nullptr) {
            o.kind = 2;
            o.list = net_vias(n);
            return o;
        }
    for (Component* c = cmp_first(app); c; c = c->next)
        for (auto* p = cmp_pins(c) ? static_cast<CompPin*>(cmp_pins(c)->first) : nullptr; p; p = p->next) {
            // Pin coordinates have to be converted to the component's placement before they can be
            // compared with the thermal's position.
            const DbPoint at = cmp_place_point(c, DbPoint{p->x, p->y});
            if (st_near(at.x, at.y, x, y)) {
                // Pin kind 2 takes its aperture from a padstack. All others count as surface-mount
                // pins with an aperture of their own.
                o.kind = pin_kind(p) == 2 ? 3 : 4;
                o.pin = p;
                o.component = c;
                o.list = cmp_pins(c);
                return o;
            }
        }
    return o;
}

// The table index of the object's aperture on the layer; -1 none.
int st_object_aperture(AppState* app, const StObject& o, LayerRec* layer)
{
    // The kinds keep their aperture in different places: a pad holds the index itself, a via or
    // padstack pin depends on the layer asked for, and a surface-mount pin has one index whatever
    // the layer.
    switch (o.kind) {
    case 1:
        return o.pad->dcode;
    case 2:
        return pst_dcode_of_layer(via_padstack(o.via), layer);
    case 3:
        return pin_dcode_on_layer_placed(app, o.component, o.pin, layer);
    case 4:
        return pin_smt_dcode(o.pin);
    default:
        return -1;
    }
}

// One rotation slot: the table index of the aperture turned by the angle
// (keep 1 when the table held it already), -1 when none can be had.
struct StSlot {
    int index = -1;
    int keep = 0;
};

// Leaves the slot at -1 when the base aperture is missing or cannot be copied, and st_fix then
// goes on to the next angle.
void st_resolve_slot(AppState* app, int aperture, double angle, StSlot* slot)
{
    Aperture* base = apt_table_get(app->apertures, aperture);
    Aperture* turned = base ? apt_clone(base) : nullptr;
    if (!turned)
        return;
    // Turns the copy and not the table's own entry, which other flashes may share.
    apt_set_rotation(turned, apt_rotation(base) + angle);
    slot->index = apt_table_find(app->apertures, turned);
    // An equal aperture already in the table must survive the clean-up in st_fix. Only one added
    // below gets keep 0.
    slot->keep = 1;
    if (slot->index < 0) {
        slot->index = apt_table_add(app->apertures, turned);
        slot->keep = 0;
    }
    apt_delete(turned);
}

// The check on the scratch layer with the candidate in place of the starved
// flash: true when it reports nothing.
bool st_candidate_passes(AppState* app, StRun& run, LayerRec* layer, int aperture, int candidate, std::int32_t x,
                         std::int32_t y)
{
    RuleDb* db = dff_db_current();
    Aperture* a = apt_table_get(app->apertures, candidate);
    if (!db || !a || !run.temp)
        return false;
    const int id = apt_thermal_template(a, db, run.percent, candidate);
    Box box{};
    if (id == -1 || !dff_template_extents(&box, id))
        return false;
    // Moves the template's extents from the origin to the flash. Box takes its values in the order
    // minx, maxy, maxx, miny: extents of -50 to 50 on both axes at x 1000, y 2000 become {950,
    // 2050, 1050, 1950}.
    box = Box{box.minx + x, box.maxy + y, box.maxx + x, box.miny + y};
    bool passes = false;
    if (dff_load_layer_box_flash(app, layer, run.temp, &box, x, y, aperture, candidate, run.percent) != -1) {
        ListHead* found = nullptr;
        // A count of 0 means the candidate has enough clear ties with its surroundings as loaded.
        // A failed load skips this and counts as not passed.
        passes = dff_find_starved_thermals(app, run.temp->number, &box, run.min_ties, &found, nullptr) == 0;
        dff_found_thermal_free(&found);
    }
    // Empties the scratch layer after every attempt, even a failed load, so that the next angle
    // does not meet the shapes of this one.
    db->DeleteAll(run.temp->number);
    return passes;
}

// The object made again with the candidate aperture, journalled; its id.
std::int32_t st_replace(AppState* app, StObject& o, LayerRec* layer, int candidate)
{
    switch (o.kind) {
    case 1: {
        PadNode* old = o.pad;
        // Position, work mark and net are read before the deletion, because the old pad may not be
        // touched after it.
        const std::int32_t x = old->x, y = old->y;
        const int mark = pad_work_mark(old);
        NetRec* net = old->net;
        draw_pad(app, old, 6);
        pad_delete(app, o.list, old, 1);
        PadNode* pad = pad_create(app, o.list, x, y, layer, candidate, net, 1);
        if (!pad)
            return 0;
        pad_set_work_mark(pad, mark);
        o.pad = pad;
        // The object is updated along with the list, so o.pad points to the new pad and not to the
        // deleted one.
        draw_pad(app, pad, 0);
        return pad_assign_id(app, pad);
    }
    case 2: {
        Via* old = o.via;
        const std::int32_t x = old->x, y = old->y;
        NetRec* net = old->net;
        // The padstack with the candidate on this layer is obtained before the via is deleted. If
        // that fails, the old via stays as it was.
        Padstack* padstack = pst_with_layer_dcode(app, via_padstack(old), layer, candidate);
        if (!padstack)
            return 0;
        via_delete(app, o.list, old);
        o.via = via_create(app, o.list, x, y, padstack, net);
        if (!o.via)
            return 0;
        via_assign_id(app, o.via);
        return o.via->via_id;
    }
    case 3: {
        Padstack* padstack = pst_with_layer_dcode(app, pin_padstack(o.pin), layer, candidate);
        if (!padstack)
            return 0;
        // The pin is recorded before its padstack changes, since afterwards the old state would be
        // gone.
        pin_record_change(app, o.list, o.pin);
        pin_set_padstack(o.pin, padstack);
        // A pin stays the same record, so an id it already has is reused, and one is assigned only
        // when it is 0.
        return o.pin->pin_id ? o.pin->pin_id : pin_assign_id(app, o.pin);
    }
    case 4:
        pin_record_change(app, o.list, o.pin);
        pin_set_smt_dcode(o.pin, candidate);
        return o.pin->pin_id ? o.pin->pin_id : pin_assign_id(app, o.pin);
    default:
        return 0;
    }
}

// The rotation fix of one starved flash: the replaced object's id, 0 when
// no angle passed. Apertures made for the attempt and not used leave the
// table.
std::int32_t st_fix(AppState* app, StRun& run, LayerRec* layer, StObject& o, std::int32_t x, std::int32_t y)
{
    StSlot slots[kStSlots];
    const int aperture = st_object_aperture(app, o, layer);
    std::int32_t target = 0;
    // Ends at the first angle that both passes and can be put in place. An object without an
    // aperture on the layer gives -1, and the loop does not run at all.
    for (int k = 0; aperture >= 0 && k < kStSlots && !target; ++k) {
        st_resolve_slot(app, aperture, kStAngles[k], &slots[k]);
        if (slots[k].index < 0)
            continue;
        if (!st_candidate_passes(app, run, layer, aperture, slots[k].index, x, y))
            continue;
        target = st_replace(app, o, layer, slots[k].index);
        if (target)
            slots[k].keep = 1;
    }
    // Suppose 45 degrees fails and 22.5 passes: slot 0 is cleared if its aperture was added for
    // the attempt, slot 1 is kept, and the remaining slots still hold -1 and are passed over.
    for (const StSlot& s : slots)
        if (s.index >= 0 && !s.keep)
            apt_table_clear(app->apertures, s.index);
    return target;
}

// Called after the fix, so a replaced via or padstack pin gives the number of its new padstack. A
// pad gives the aperture it was found with, and a surface-mount pin gives 0.
std::int32_t st_fix_extra(const StObject& o, std::int32_t template_id)
{
    switch (o.kind) {
    case 1:
        return template_id;
    case 2:
        return pst_number(via_padstack(o.via));
    default:
        return o.kind == 3 && pin_padstack(o.pin) ? pst_number(pin_padstack(o.pin)) : 0;
    }
}

// Every result of one layer recorded (and fixed on request).
void st_record(AppState* app, StRun& run, LayerRec* layer, ListHead* results, const char* label)
{
    // Sets both the scale of the progress meter and whether there is one. A fixing run always
    // shows it, a plain run only above 50 results: 50 go without, 51 with.
    const int count = int(results->count);
    char title[160] = "";
    if (run.fix)
        std::snprintf(title, sizeof title, "Fixing Starved Thermals: %s", label);
    else if (count > 50)
        std::snprintf(title, sizeof title, "Recording Starved Thermals: %s", label);
    const bool meter = title[0] != 0;
    if (meter)
        ui_progress(title, 0);
    int done = 0;
    for (auto* f = static_cast<FoundThermal*>(results->first); f; f = f->next) {
        ++done;
        if (meter)
            ui_progress(nullptr, 100 * done / count);
        StObject o = st_find_object(app, layer, f->x, f->y, f->template_id);
        // A thermal with no object at its place has nothing to record or fix and is left out of
        // the count.
        if (!o.kind)
            continue;
        // State 1 is an entry recorded without a fix, 2 a fixed one, and 0 one where the fix was
        // tried without success. Target holds the id of the replaced object and extra stays -1
        // unless a fix was asked for.
        std::int32_t state = 1, target = 0, extra = -1;
        if (run.fix) {
            target = st_fix(app, run, layer, o, f->x, f->y);
            state = target ? 2 : 0;
            if (target)
                ++run.fixed;
            extra = st_fix_extra(o, f->template_id);
        }
        // The template id is used as the index into the aperture table. When the table has no such
        // aperture the half extents are 0, and the entry's box shrinks to the thermal's centre.
        Aperture* a = apt_table_get(app->apertures, f->template_id);
        const std::int32_t hw = a ? apt_half_extent_width(a) : 0, hh = a ? apt_half_extent_height(a) : 0;
        const Box box{f->x - hw, f->y + hh, f->x + hw, f->y - hh};
        // Only a result of 1 counts as a new entry. Otherwise the thermal is neither counted as
        // found nor highlighted.
        if (err_add(app, layer, run.param_set, state, target, box.minx, box.maxy, box.maxx, box.miny, 0, o.kind,
                    extra) != 1)
            continue;
        ++run.found;
        if (meter) {
            char line[48];
            std::snprintf(line, sizeof line, "found %d ...", run.found);
            ui_progress_text(line);
        }
        draw_invert_box(app, box.minx - kStMark, box.maxy + kStMark, box.maxx + kStMark, box.miny - kStMark);
        // Asks the shared pick for the error panel as soon as one entry exists.
        st_pick.show_panel = 1;
    }
    if (meter)
        ui_progress(nullptr, -1);
}

// Common to both macro commands. Returns the number of entries made, and 0 also when no plane
// qualifies or the database cannot be had. Under a macro it reports no result and gives no message
// about missing planes.
int st_run(AppState* app, int percent, int remove_old, int min_ties, int all_layers, int fix, int entire)
{
    const bool macro = st_macro_running(app);
    if (!st_any_plane(app, all_layers)) {
        if (!macro)
            st_message(app, kStNoPlanes, kStTitle);
        return 0;
    }
    StRun run{percent, min_ties, fix, 0};
    // the scratch layer is made before the database is taken, so that the
    // database has room for it
    if (fix) {
        run.temp = lyr_new_last(app->current_list);
        // If no scratch layer could be made, the run goes on. st_candidate_passes then refuses
        // every angle, and the thermals are recorded as not fixed.
        if (run.temp)
            lyr_put_type(run.temp, kStTemporary);
    }
    RuleDb* db = dff_db_acquire();
    if (!db) {
        // out of memory: the run stops with the memory text
        if (run.temp)
            lyr_delete(app, app->current_list, run.temp);
        ui_message_box(app, msg_status_text(7), kStTitle);
        return 0;
    }
    if (run.temp)
        dff_set_negative_layer(run.temp->number);
    // Opened once, ahead of the first replacement, so the fixes on all layers belong to the same
    // step.
    undo_begin_step(app);
    err_set_list(kStList);
    Box extents{};
    // Must come before the loop, which widens the box by the extents of each qualifying layer.
    sel_box_empty(&extents);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (st_qualifies(l, all_layers))
            sel_layer_extents(app, l, &extents);
    const Box s = entire ? Box{-kStWhole, kStWhole, kStWhole, -kStWhole} : st_search;
    // The overlap of the layers' extents and the search box: extents of 0 to 5000 and a window of
    // 1000 to 9000 leave 1000 to 5000. With the entire range the extents remain as they are.
    run.box = Box{extents.minx > s.minx ? extents.minx : s.minx, extents.maxy < s.maxy ? extents.maxy : s.maxy,
                  extents.maxx < s.maxx ? extents.maxx : s.maxx, extents.miny > s.miny ? extents.miny : s.miny};
    run.param_set = starved_param_id(percent, min_ties);
    // Inverts the searched area on the screen. The same call after the loop inverts it back, so
    // run.box must not change in between.
    draw_invert_box(app, run.box.minx, run.box.maxy, run.box.maxx, run.box.miny);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!st_qualifies(l, all_layers))
            continue;
        // Done per layer and before its search, so layers outside this run keep their entries.
        if (remove_old)
            err_clear_layer(app, l);
        char label[64], title[160];
        lyr_label(l, label);
        std::snprintf(title, sizeof title, "Starved Thermals - Prepare Data on Layer: %s", label);
        // Set again for each plane, before its data is loaded.
        dff_set_negative_layer(l->number);
        const int db_layer =
            entire ? dff_load_layer(app, l, title, percent) : dff_load_layer_box(app, l, &run.box, percent, title);
        // A layer that could not be loaded is skipped, and the run goes on with the next one.
        if (db_layer == -1)
            continue;
        ListHead* results = nullptr;
        dff_find_starved_thermals(app, db_layer, &run.box, min_ties, &results, label);
        if (results)
            st_record(app, run, l, results, label);
        // Called for every searched layer, whether or not it had results. The next layer starts
        // with a list of its own.
        dff_found_thermal_free(&results);
    }
    ui_progress_close();
    draw_invert_box(app, run.box.minx, run.box.maxy, run.box.maxx, run.box.miny);
    if (run.temp)
        lyr_delete(app, app->current_list, run.temp);
    // Counts entries and not fixes: a run that found thermals without fixing any still marks the
    // design as modified.
    if (run.found > 0)
        app_mark_modified(app);
    if (!macro) {
        char text[96];
        if (fix)
            std::snprintf(text, sizeof text, "Fixed %d of the %d Starved Thermals found!", run.fixed, run.found);
        else
            std::snprintf(text, sizeof text, "Found %d Starved Thermals!", run.found);
        st_message(app, text, kStTitle);
    }
    // The templates made for this run are given up while the database is still held, and the
    // database goes last.
    apt_table_release_templates(app->apertures);
    dff_db_release(db);
    return run.found;
}

}  // namespace

// Returns the id that closed the dialog. st_start acts on kStEntire, kStWindow and kStPanel and
// treats any other value as a cancel.
int starved_thermals_dialog(AppState* app)
{
    st_app = app;
    return int(plat::DialogBoxParam(nullptr, "STARVED_THERMALS_INIT", app && app->window ? app->window->main : nullptr,
                                    st_proc, 0));
}

// Clears the flag alone. The defaults are put in when the dialog next opens.
void starved_thermals_reset_settings() { st_settings.set_up = false; }

int cmd_starved_thermals(AppState* app, int x, int y, int event)
{
    if (event == 0) {
        st_start(app);
    } else if (fab_pick_event(app, &st_pick, x, y, event)) {
        ui_status_message(app, "Searching for starved thermals...");
        // Puts the two picked corners in order, so they may be picked in any direction. The box
        // must be stored before the post below, as the window macro reads it from st_search.
        geo_box_from_corners(&st_search, st_pick.first.x, st_pick.first.y, st_pick.second.x, st_pick.second.y);
        // Under a macro nothing is posted and only the window is stored. The run is then left to
        // the macro's own command.
        if (!st_macro_running(app))
            st_post(app, kStMacroWindow2);
    }
    fab_pick_after(app, &st_pick, kStList);
    return 1;
}

int mc_starved_thermals_layer(AppState* app, int percent, int delete_existing, int min_ties, int all_layers, int fix)
{
    // The run takes the whole range from its last argument. Storing it here as well means that a
    // window macro following without a new pick also covers everything.
    st_search = Box{-kStWhole, kStWhole, kStWhole, -kStWhole};
    return st_run(app, percent, delete_existing, min_ties, all_layers, fix, 1);
}

int mc_starved_thermals_window(AppState* app, int percent, int delete_existing, int min_ties, int all_layers,
                               int fix)
{
    // Searches the box left in st_search, so a pick or the layer macro has to come first. The
    // initial box is all zeros.
    return st_run(app, percent, delete_existing, min_ties, all_layers, fix, 0);
}

// Hands over the set_up flag alone. The options and the last search box are not part of it.
void starved_job_spans(JobSpans* spans) { job_span(spans, st_settings.set_up, kJobCopied); }
