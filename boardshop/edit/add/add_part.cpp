// Add Part: a part of the library shown at the cursor (turned, mirrored,
// moved, its name texts dragged), put down on the board over its pads and
// vias, and the next one offered with the next free reference designator;
// and the click placement that asks for the names at every click. The
// reference-designator texts: incrementing, the next free one, duplicates.
#include "edit/add/add_common.h"

#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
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

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace plat;

namespace {

constexpr int kApNameBytes = 32;  // 31 characters and the terminator
constexpr int kApFeedbackPart = 17, kApFeedbackText = 10;
constexpr int kApMacroPrepare = 10022, kApMacroDev = 10122, kApMacroRefdes = 10123, kApMacroOk = 10124,
              kApMacroCancel = 10125, kApMacroMakeCmp = 10368;
constexpr int kApDlgDevice = 1001, kApDlgRefdes = 1002, kApDlgOk = 1998, kApDlgCancel = 1999;
constexpr int kApSnapToken = 10008;

// The names in force for the placement. The addcomp_ functions write them, and the preview and the
// created component take them from here.
char g_ap_device[kApNameBytes];
char g_ap_refdes[kApNameBytes];

// What the running placement keeps.
struct ApState {
    FootprintDef* part = nullptr;     // the design's part
    FootprintDef* scratch = nullptr;  // its private copy, the anchor on a pin
    DbPoint anchor{};                 // the design's part's anchor
    Component* preview = nullptr;
    Component* copy = nullptr;        // for redrawing
    int mirror_code = 2;
    bool placed = false;
    DbPoint placed_at{};
    DbPoint text_at[2]{};
    int snap_was = 1;
    bool undo_suspended = false;
    Item* text = nullptr;  // the text being dragged
    DbPoint text_last{};
    DbPoint saved[2]{};
    double pending_rotation = 0;
    bool pending_mirror = false;
};
// The steps of a placement share this state between calls. The part belongs to the design and is
// never freed here; scratch, preview and copy are private to the placement and are released by
// ap_free_scratch and ap_free_preview. sub_state of the command says what a click does: 0 picks, 1
// puts the part down, 2 and 3 move the refdes or device text.
ApState g_ap;

// Cuts the text to 31 characters, always terminates it and takes null as empty. The target must
// hold 32 bytes.
void ap_copy_text(char* out, const char* text)
{
    std::snprintf(out, kApNameBytes, "%s", text ? text : "");
}

// Null and empty count as blank.
bool ap_blank(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

bool ap_has_space(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)))
            return true;
    return false;
}

// Looks for the space character alone, while ap_has_space also finds tabs and other white space.
bool ap_has_blank(const char* text)
{
    return text && std::strchr(text, ' ');
}

// Frees both components with undo recording off, since they were never part of the design and must
// not appear in an undo step. The pointers are cleared, so a second call does nothing.
void ap_free_preview(AppState* app)
{
    for (Component** c : {&g_ap.preview, &g_ap.copy})
        if (*c) {
            cmp_unhighlight(*c);
            undo_push_recording(0);
            cmp_free_unjournalled(app, *c);
            undo_pop_recording();
            *c = nullptr;
        }
}

void ap_free_scratch(AppState* app)
{
    if (g_ap.scratch) {
        undo_push_recording(0);
        lib_fp_release(app, g_ap.scratch, 1);
        undo_pop_recording();
        g_ap.scratch = nullptr;
    }
}

// Must follow each change of the preview that the copy should show; without a preview the copy
// becomes null.
void ap_renew_copy(AppState* app)
{
    if (g_ap.copy) {
        undo_push_recording(0);
        cmp_free_unjournalled(app, g_ap.copy);
        undo_pop_recording();
    }
    g_ap.copy = g_ap.preview ? cmp_copy(app, g_ap.preview) : nullptr;
}

// Goes through a posted command token and not through the setting itself, and posts nothing when
// the switch already has the wanted value.
void ap_set_snap(AppState* app, int on)
{
    if (app->settings->object_snap[app->current_editor] != on)
        cmd_macro_post(app, kApSnapToken, on, 0, 0, 0, 0, nullptr);
}

// The design's part of the chosen one (copied in when it has none of that
// name); null when none is chosen.
FootprintDef* ap_design_part(AppState* app)
{
    FootprintDef* chosen = lib_current_part(app->current_editor);
    if (!chosen || !lib_fp_name(chosen))
        return nullptr;
    LibList* own = dsn_footprint_list(app, 0);
    // A part of the same name already in the design wins over the library's, so new placements
    // match the ones on the board even if the library part has changed since.
    if (FootprintDef* fp = lib_footprint_find(own, lib_fp_name(chosen)))
        return fp;
    FootprintDef* fp = lib_fp_create(own, lib_fp_name(chosen));
    if (fp) {
        lib_fp_copy(app, chosen, fp);
        // Set again after the copy, so that the part keeps the name by which the search above will
        // find it next time.
        lib_fp_set_name(fp, lib_fp_name(chosen));
        lib_fp_update_box(app, fp);
    }
    return fp;
}

// the anchor moved onto a pin: one within half the pick distance of it,
// else the pin of the lowest name
void ap_move_anchor(AppState* app, FootprintDef* fp)
{
    // With a pick distance of 100 the tolerance is 50: a pin 40 away in both x and y is taken, one
    // 60 away in either is not. The first such pin in list order wins. For a part without pins the
    // anchor stays where it is.
    const DbPoint a = lib_fp_anchor(fp);
    const std::int32_t tol = app_snap_distance(app) / 2;
    CompPin* on = nullptr;
    CompPin* lowest = nullptr;
    for (CompPin* pin = static_cast<CompPin*>(lib_fp_pins(fp) ? lib_fp_pins(fp)->first : nullptr); pin;
         pin = pin->next) {
        if (!on && cad_within(pin->x, a.x, tol) && cad_within(pin->y, a.y, tol))
            on = pin;
        // The order is that of pin_name_less, by number, so pin 2 comes before pin 10.
        if (!lowest || pin_name_less(pin_name(pin), pin_name(lowest)))
            lowest = pin;
    }
    if (CompPin* to = on ? on : lowest)
        lib_fp_set_anchor(fp, to->x, to->y);
}

bool ap_layers_mapped(AppState* app)
{
    // One layer whose partner is another layer is enough; a layer that is its own partner does not
    // count.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_partner(l) && lyr_partner(l) != l)
            return true;
    return false;
}

int ap_start_mirror(AppState* app)
{
    // A part placed while the board is seen from the back starts out mirrored, provided layers are
    // mapped; otherwise it starts with 0, not mirrored.
    return view_backside_on(app) && ap_layers_mapped(app) ? g_ap.mirror_code : 0;
}

// Steps 3 to 6 of making the preview: the scratch part, its anchor, the
// preview at the cursor. false when no part is chosen.
bool ap_prepare(AppState* app)
{
    g_ap.part = ap_design_part(app);
    // Tested before the old preview is freed, so a failure here leaves that preview in place with
    // part set to null.
    if (!g_ap.part)
        return false;
    ap_free_preview(app);
    ap_free_scratch(app);
    undo_push_recording(0);
    g_ap.scratch = lib_fp_new();
    lib_fp_copy(app, g_ap.part, g_ap.scratch);
    lib_fp_set_name(g_ap.scratch, lib_fp_name(g_ap.part));
    undo_pop_recording();
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        cmp_unhighlight(c);
    g_ap.anchor = lib_fp_anchor(g_ap.part);
    // Done on the scratch, so the design's part keeps its own anchor. g_ap.anchor remembers that
    // one, and ap_create works out the difference.
    ap_move_anchor(app, g_ap.scratch);
    add_part_preview_at(app, app->session->cursor_x, app->session->cursor_y, g_ap_refdes, g_ap_device);
    app->command->sub_state = 1;
    g_ap.placed = false;
    g_ap.text_at[0] = g_ap.text_at[1] = DbPoint{};
    if (g_ap.preview)
        g_ap.preview->mirror = ap_start_mirror(app);
    ap_renew_copy(app);
    return g_ap.preview != nullptr;
}

void ap_preview_move(Component* c, DbPoint p)
{
    if (c) {
        c->x = p.x;
        c->y = p.y;
    }
}

// Mode 0 draws and 6 erases. Erasing needs the preview exactly as it was drawn, so callers erase
// first, then change it, then draw again.
void ap_draw_preview(AppState* app, int mode)
{
    if (g_ap.preview && !app->settings->graphics_off)
        draw_component(app, g_ap.preview, mode);
}

// the names given to the preview and its texts
void ap_name_preview(AppState* app)
{
    if (!g_ap.preview)
        return;
    undo_push_recording(0);
    cmp_set_refdes_texts(app, g_ap.preview, g_ap_refdes);
    cmp_set_device_name_texts(app, g_ap.preview, g_ap_device);
    undo_pop_recording();
}

// a current name changed: the preview, when placed, drawn again with it
int ap_rename(AppState* app, char* current, const char* name)
{
    // Erased while the old text is still in place; after the renaming the old letters could no
    // longer be taken off the screen.
    if (g_ap.placed)
        ap_draw_preview(app, 6);
    ap_copy_text(current, name);
    ap_name_preview(app);
    if (g_ap.placed)
        ap_draw_preview(app, 0);
    return 1;
}

// the preview made a design part at its place: created with the design's
// part, its position moved by the anchor's offset so that every pin lies
// where the preview shows it
Component* ap_create(AppState* app, int replace)
{
    Component* p = g_ap.preview;
    if (!p || !g_ap.part)
        return nullptr;
    // Example: the part's anchor is 0,0 and the scratch's is on a pin at 100,0, so the offset is
    // -100,0. With the preview at 1000,500 the part goes to 900,500 and that pin lies at 1000,500.
    // Turned by 180 degrees the offset becomes 100,0 and the part goes to 1100,500. ap_prepare
    // must have made the scratch.
    DbPoint offset{g_ap.anchor.x - lib_fp_anchor(g_ap.scratch).x, g_ap.anchor.y - lib_fp_anchor(g_ap.scratch).y};
    sel_transform_point(0, 0, 0, 0, p->rotation, p->mirror, &offset);
    return cmp_create_from_preview(app, p, p->x + offset.x, p->y + offset.y, p->rotation, p->mirror, cmp_pins(p),
                                   g_ap_refdes, g_ap_device, replace, g_ap.part);
}

void add_part_confirm(AppState* app)
{
    // A name taken since the part was put down creates nothing, yet the preview is freed in both
    // cases, so the caller has to make a new one.
    if (!refdes_is_duplicate(app, g_ap_refdes)) {
        undo_begin_step(app);
        ap_create(app, 0);
    }
    ap_free_preview(app);
}

void ap_prompt(AppState* app, int sub_state)
{
    const char* text = nullptr;
    if (sub_state == 0)
        text = g_ap.placed ? "COMP: Select Dev, Refdes, Part; or Right btn to confirm" : "COMP: Select hilighted item";
    else if (sub_state == 1 && !g_ap.placed)
        text = "COMP: Enter location (T to Turn, M to Mirror) or Right btn to cancel";
    else
        text = "COMP: Enter location (T to Turn, M to Mirror) or Right btn to confirm";
    ui_status_message(app, text);
}

// The text's box grown by the pick distance on all four sides, edges included: a box from 0 to 200
// with d = 50 is hit from -50 to 250. A text without a box is not hit.
bool ap_hit(AppState* app, Item* item, DbPoint p, std::int32_t d)
{
    Box b{};
    if (!cmp_item_box_placed(app, g_ap.preview, item, &b))
        return false;
    return p.x >= b.minx - d && p.x <= b.maxx + d && p.y >= b.miny - d && p.y <= b.maxy + d;
}

// a text of the preview or the preview itself under the click
void ap_pick(AppState* app, DbPoint p)
{
    const std::int32_t d = app_snap_distance(app);
    CommandState* c = app->command;
    // Texts are tried before the body, because a text inside the part's box could otherwise not be
    // picked. Refdes texts come before device texts.
    for (int which = 0; which < 2; ++which) {
        ListHead* list = which == 0 ? cmp_refdes_items(g_ap.preview) : cmp_device_items(g_ap.preview);
        for (Item* i = itm_first(list); i; i = itm_next(i))
            if (ap_hit(app, i, p, d)) {
                g_ap.text = i;
                g_ap.text_last = p;
                g_ap.pending_rotation = 0;
                g_ap.pending_mirror = false;
                g_ap.snap_was = app->settings->object_snap[app->current_editor];
                // Snap goes off so that a text can be put anywhere. Back in add_part_cmd sets it
                // to the value kept just above.
                ap_set_snap(app, 0);
                c->sub_state = which == 0 ? 2 : 3;
                add_feedback(app, kApFeedbackText, p.x, p.y);
                return;
            }
    }
    Box b = cmp_box(g_ap.preview);
    if (p.x >= b.minx - d && p.x <= b.maxx + d && p.y >= b.miny - d && p.y <= b.maxy + d) {
        // Picking the body returns to the state in which a click puts the part down, so a placed
        // part can be moved again.
        c->sub_state = 1;
        add_feedback(app, kApFeedbackPart, p.x, p.y);
    }
}

// the dragged text moved from its last point to the click (mirrored or
// turned by what is pending)
void ap_move_text(AppState* app, DbPoint p)
{
    // Called with sub_state 2 or 3, which also gives the index 0 or 1 into text_at further down.
    Item* t = g_ap.text;
    Component* c = g_ap.preview;
    if (!t || !c)
        return;
    ap_draw_preview(app, 6);
    EditTransform& t_edit = app->session->edit_transform;
    // The session's transform is borrowed to pass the values to sel_component_text_apply and must
    // be put back, since it is shared with the other edit commands.
    const EditTransform kept = t_edit;
    undo_push_recording(0);
    // Moves by the distance from the last point: from 100,100 to a click at 150,80 is 50,-20.
    // text_last then becomes the click, so the next move starts from there.
    t_edit = EditTransform{p.x - g_ap.text_last.x, p.y - g_ap.text_last.y, p.x, p.y, 0.0, 0};
    sel_component_text_apply(app, c, t, 2);
    const double r = g_ap.pending_rotation;
    // The text is moved first, then mirrored or turned about the click. A pending mirror takes
    // precedence over a pending turn, and both are cleared afterwards.
    if (g_ap.pending_mirror) {
        t_edit = EditTransform{0, 0, p.x, p.y, 0.0, 2};
        sel_component_text_apply(app, c, t, 7);
    } else if (std::fabs(r) > 0.001 && std::fabs(r - 360.0) > 0.001) {
        t_edit = EditTransform{0, 0, p.x, p.y, r, 0};
        sel_component_text_apply(app, c, t, 5);
    }
    undo_pop_recording();
    t_edit = kept;
    g_ap.pending_rotation = 0;
    g_ap.pending_mirror = false;
    g_ap.text_last = p;
    g_ap.text_at[app->command->sub_state - 2] = p;
    ap_draw_preview(app, 0);
    ap_renew_copy(app);
    add_feedback(app, kApFeedbackText, p.x, p.y);
}

void ap_put_down(AppState* app, DbPoint p)
{
    // Kept so that a refused location can be undone. The preview has to stand at the click during
    // the pin check, because the check looks at the preview itself.
    const DbPoint was = g_ap.preview ? DbPoint{g_ap.preview->x, g_ap.preview->y} : p;
    ap_draw_preview(app, 6);
    ap_preview_move(g_ap.preview, p);
    // The pins are checked first, so the duplicate message appears only for a location that the
    // pins allow.
    if (!add_part_check_pins(app) || refdes_is_duplicate(app, g_ap_refdes)) {
        ap_preview_move(g_ap.preview, was);
        if (g_ap.placed)
            ap_draw_preview(app, 0);
        return;
    }
    ap_name_preview(app);
    // Added to the selection on the first placement alone; later clicks move the same preview,
    // which is already selected.
    if (!g_ap.placed)
        edit_sel_add(app, ref_make_component(g_ap.preview));
    ap_draw_preview(app, 0);
    ap_renew_copy(app);
    // Nothing enters the design here: sub_state stays 1 and further clicks move the part until
    // Back, and a second Back, confirms it.
    g_ap.placed = true;
    g_ap.placed_at = p;
}

void ap_after_confirm(AppState* app)
{
    // The selection holds a reference to the preview, so it is cleared before add_part_confirm
    // frees that component.
    edit_sel_clear(app, 1);
    app->command->p1x = g_ap.placed_at.x;
    app->command->p1y = g_ap.placed_at.y;
    add_part_confirm(app);
    g_ap.placed = false;
    app->command->sub_state = 1;
    // Runs after the component was made, so its own name counts as taken: after placing R5, with
    // R6 already on the board, the next part is offered as R7.
    refdes_next_free(app, g_ap_refdes);
    ui_toolbar_set_refdes(app, g_ap_refdes);
    // The scratch is kept from the part before, so the next preview needs no new choice from the
    // library. It starts unturned and takes its mirror from the view.
    add_part_preview_at(app, g_ap.placed_at.x, g_ap.placed_at.y, g_ap_refdes, g_ap_device);
    if (g_ap.preview)
        g_ap.preview->mirror = ap_start_mirror(app);
    ap_renew_copy(app);
    ap_set_snap(app, 1);
    edit_filter_range_reset(app->session->filter);
    add_feedback(app, kApFeedbackPart, g_ap.placed_at.x, g_ap.placed_at.y);
}

// ---- ADD_COMP_DLG ------------------------------------------------------------------------------

struct ApDialog {
    // Lives in the caller for as long as the dialog is open. The names go in as proposals and are
    // overwritten only when OK is accepted.
    AppState* app;
    // With click set, the refdes may be empty and white space of any sort in the device is
    // refused. Without it a refdes is required, a blank device counts as empty and just the space
    // character is refused in it.
    bool click;  // the click placement's rules
    char device[kApNameBytes];
    char refdes[kApNameBytes];
};

LRESULT ap_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, so messages that arrive earlier must not
    // use it; they fall through to the default.
    auto* d = reinterpret_cast<ApDialog*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<ApDialog*>(lp);
        SetWindowLongPtr(dialog, GWLP_USERDATA, lp);
        ui_window_center(dialog);
        for (int id : {kApDlgDevice, kApDlgRefdes})
            SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kApNameBytes - 1, 0);
        SetDlgItemText(dialog, kApDlgDevice, d->device);
        SetDlgItemText(dialog, kApDlgRefdes, d->refdes);
        SetFocus(GetDlgItem(dialog, kApDlgDevice));
        // Returning 0 tells the dialog manager that the focus was set here and is to stay on the
        // device field.
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kApDlgOk || id == IDOK) {
            // Enter in a field goes on to the next field
            if (id == IDOK && GetFocus() == GetDlgItem(dialog, kApDlgDevice)) {
                SetFocus(GetDlgItem(dialog, kApDlgRefdes));
                return 1;
            }
            char device[kApNameBytes] = "", refdes[kApNameBytes] = "";
            GetDlgItemText(dialog, kApDlgDevice, device, sizeof device);
            GetDlgItemText(dialog, kApDlgRefdes, refdes, sizeof refdes);
            if (!d->click && ap_blank(device))
                device[0] = '\0';
            const char* refusal = nullptr;
            const char* title = nullptr;
            if (d->click ? ap_has_space(device) : ap_has_blank(device)) {
                refusal = "Spaces are Illegal";
                title = "Device Name";
            } else if (!d->click && !refdes[0]) {
                refusal = "Must enter a value for Reference Designator";
                title = "Reference Designator";
            } else if (ap_has_space(refdes)) {
                refusal = "Spaces are Illegal";
                title = "Reference Designator";
            }
            // A refusal leaves the dialog open with the typed text, and nothing has been written
            // to d yet.
            if (refusal) {
                MessageBox(dialog, refusal, title, MB_OK | MB_ICONEXCLAMATION);
                return 1;
            }
            ap_copy_text(d->device, device);
            ap_copy_text(d->refdes, refdes);
            EndDialog(dialog, 1);
            return 1;
        }
        if (id == kApDlgCancel || id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

bool ap_dialog(AppState* app, ApDialog* d)
{
    // Anything but 1 counts as cancelled, including a dialog that could not be opened.
    return DialogBoxParam(app->window->instance, "ADD_COMP_DLG", app->window->main, ap_dialog_proc,
                          reinterpret_cast<LPARAM>(d)) == 1;
}

// the click placement's own texts, advanced after each OK
char g_ap_click_device[kApNameBytes];
// Separate from g_ap_refdes, so the next proposal can be worked out while the name just entered is
// still on its way to the placement.
char g_ap_click_refdes[kApNameBytes];

void ap_end(AppState* app)
{
    addcomp_cancel(app);
}

}  // namespace

// ---- reference designators ---------------------------------------------------------------------

int refdes_increment(char* text)
{
    // Raises the first run of digits and leaves the text around it: R12A becomes R13A and U1-2
    // becomes U2-2. Leading zeros are not kept, so R007 becomes R8. Text without a digit is
    // refused, and on each refusal it stays unchanged.
    if (!text)
        return 0;
    const std::size_t length = std::strlen(text);
    std::size_t first = 0;
    while (first < length && !std::isdigit(static_cast<unsigned char>(text[first])))
        ++first;
    if (first == length || length > kApNameBytes - 1)
        return 0;
    std::size_t end = first;
    std::uint64_t value = 0;
    while (end < length && std::isdigit(static_cast<unsigned char>(text[end]))) {
        value = value * 10 + std::uint64_t(text[end] - '0');
        // a number beyond 32 bits is refused
        if (value > 0x7fffffffu)
            return 0;
        ++end;
    }
    ++value;
    // 2147483646 can still become 2147483647, which is the end.
    if (value > 0x7fffffffu)
        return 0;
    char out[kApNameBytes + 16];
    const int written = std::snprintf(out, sizeof out, "%.*s%llu%s", int(first), text,
                                      static_cast<unsigned long long>(value), text + end);
    // The result may be one character longer, as with R9 to R10. A result of 32 characters no
    // longer fits and is refused; the caller's buffer must hold 32 bytes.
    if (written < 0 || written > kApNameBytes - 1)
        return 0;
    std::memcpy(text, out, std::size_t(written) + 1);
    return 1;
}

int refdes_next_free(AppState* app, char* text)
{
    // Stops at the first name not on the board, or when the name cannot be raised any further. In
    // the second case the text is still a taken name, so creating the part needs
    // refdes_is_duplicate as well.
    while (text && cmp_find_by_refdes(dsn_component_list(app), text) && refdes_increment(text)) {
    }
    return 0;
}

int refdes_is_duplicate(AppState* app, const char* text)
{
    if (!text || !cmp_find_by_refdes(dsn_component_list(app), text))
        return 0;
    // A playing macro gets no message, but the answer is still 1 and the caller refuses the name.
    if (!add_macro_playing(app)) {
        char message[96];
        std::snprintf(message, sizeof message, "\"%s\"  Already Exists. NO Change.", text);
        ui_message_box(app, message, "Duplicate Refdes");
    }
    return 1;
}

int addcomp_set_device_name_text(const char* text)
{
    ap_copy_text(g_ap_device, text);
    return 1;
}

int addcomp_set_refdes_text(const char* text)
{
    ap_copy_text(g_ap_refdes, text);
    return 1;
}

const char* addcomp_device_name_text()
{
    return g_ap_device;
}

const char* addcomp_refdes_text()
{
    return g_ap_refdes;
}

// Compares the first number in each name and looks at the letters only when the numbers are equal
// or one is missing. A2 comes before A10, and B1 before A2; A1 and B1 share the number 1 and are
// ordered as text. Null counts as empty.
int pin_name_less(const char* a, const char* b)
{
    const char* da = a;
    const char* db = b;
    while (da && *da && !std::isdigit(static_cast<unsigned char>(*da)))
        ++da;
    while (db && *db && !std::isdigit(static_cast<unsigned char>(*db)))
        ++db;
    if (da && db && *da && *db) {
        const long long na = std::atoll(da), nb = std::atoll(db);
        if (na != nb)
            return na < nb ? 1 : 0;
    }
    return std::strcmp(a ? a : "", b ? b : "") < 0 ? 1 : 0;
}

int cmp_set_refdes_texts(AppState* app, Component* c, const char* text)
{
    if (!c)
        return 0;
    // The name lives in two places, the component and its drawn texts, and both must change
    // together or the board would show a name other than the one searched for.
    cmp_set_refdes(c, text ? text : "");
    return cmp_text_items_set(app, c, itm_first(cmp_refdes_items(c)), text ? text : "");
}

int cmp_set_device_name_texts(AppState* app, Component* c, const char* text)
{
    if (!c)
        return 0;
    cmp_set_device_name(c, text ? text : "");
    return cmp_text_items_set(app, c, itm_first(cmp_device_items(c)), text ? text : "");
}

Component* add_part_preview_at(AppState* app, std::int32_t x, std::int32_t y, const char* refdes,
                               const char* device)
{
    // Frees the copy too, so a caller that needs it calls ap_renew_copy afterwards.
    ap_free_preview(app);
    // The scratch, with its anchor on a pin, is preferred. The click placement frees it beforehand
    // to get the design's part with its own anchor.
    FootprintDef* fp = g_ap.scratch ? g_ap.scratch : g_ap.part;
    if (!fp)
        return nullptr;
    // The preview is not part of the design, so making it and filling in its texts is kept out of
    // undo. It belongs to g_ap even though it is returned.
    undo_push_recording(0);
    Component* c = cmp_new(app, fp, x, y, 0.0, 0, lib_fp_pins(fp), lib_fp_graphics(fp));
    if (c) {
        itm_list_copy(app, lib_fp_refdes_graphics(fp), c->refdes_items);
        itm_list_copy(app, lib_fp_devname_graphics(fp), c->device_items);
        cmp_set_refdes_texts(app, c, refdes);
        cmp_set_device_name_texts(app, c, device);
    }
    undo_pop_recording();
    g_ap.preview = c;
    return c;
}

int add_part_redraw_preview(AppState* app)
{
    // Before the first placement the preview is cursor feedback, so there is nothing fixed on the
    // board to redraw.
    if (!app->command->done && g_ap.placed && g_ap.preview) {
        ap_draw_preview(app, 0);
        return 1;
    }
    return 0;
}

int add_part_check_pins(AppState* app)
{
    return add_part_check_pins_of(app, g_ap.preview);
}

Component* add_part_preview()
{
    return g_ap.preview;
}

void addcomp_set_cursor_part(AppState* app, Component* component)
{
    ap_free_preview(app);
    // The component passes to the placement, which will free it like a preview made here.
    g_ap.preview = component;
}

FootprintDef* addcomp_current_part(AppState*)
{
    return g_ap.part;
}

int component_at_cursor_draw(AppState* app)
{
    // Draws only while the feedback is the part itself. The preview is really moved to the cursor,
    // so its x and y follow the mouse until a click fixes them.
    if (!g_ap.preview || app->session->feedback_kind != kApFeedbackPart || app->command->done)
        return 0;
    ap_preview_move(g_ap.preview, DbPoint{app->session->cursor_x, app->session->cursor_y});
    draw_component(app, g_ap.preview, 8);
    return 1;
}

// ---- Add Part ----------------------------------------------------------------------------------

int add_part_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    // The cursor feedback is taken off before anything changes and redrawn at the end, so no trace
    // of its old state stays on the screen.
    ui_feedback_erase(app);
    switch (event) {
    case kEventStart: {
        app->session->edit_transform = EditTransform{};
        c->done = 0;
        c->p1x = x;
        c->p1y = y;
        g_ap.mirror_code = 2;
        // A macro brings its own part and names, so no dialog may open during playback.
        if (add_macro_playing(app))
            break;
        if (!net_first(app))
            ui_message_box(app, "No Nets in Design! Unexpected Results may occur!", "Add Part");
        g_ap.placed = false;
        if (!lib_item_dialog(app, app->window->main, 0, 0)) {
            c->done = 1;
            break;
        }
        ApDialog d{app, false, {}, {}};
        ap_copy_text(d.device, g_ap_device);
        ap_copy_text(d.refdes, g_ap_refdes);
        if (!ap_dialog(app, &d)) {
            c->done = 1;
            break;
        }
        // The names are posted as tokens, followed by the token to make the preview. The order
        // matters, since the preview is built with the names in force at that moment.
        cmd_macro_post(app, kApMacroDev, 0, 0, 0, 0, 0, d.device);
        cmd_macro_post(app, kApMacroRefdes, 0, 0, 0, 0, 0, d.refdes);
        cmd_macro_post(app, kApMacroMakeCmp, 0, 0, 0, 0, 0, nullptr);
        break;
    }
    case kEventPoint: {
        const DbPoint p{x, y};
        if (!g_ap.preview)
            break;
        if (c->sub_state == 1) {
            ap_put_down(app, p);
        } else if (c->sub_state == 0 && g_ap.placed) {
            ap_pick(app, p);
        } else if (c->sub_state == 2 || c->sub_state == 3) {
            ap_move_text(app, p);
        }
        break;
    }
    // Back steps outward one level: from a dragged text or a placed part on the cursor to picking,
    // and from picking to confirming and the next part. With nothing placed it ends the command.
    case kEventBack:
        if (c->sub_state == 0) {
            if (g_ap.placed)
                ap_after_confirm(app);
            else
                ap_end(app);
        } else if (c->sub_state == 1) {
            if (g_ap.placed) {
                g_ap.placed_at = DbPoint{g_ap.preview->x, g_ap.preview->y};
                add_feedback_none(app);
                c->sub_state = 0;
            } else {
                ap_end(app);
            }
        } else {
            add_feedback_none(app);
            c->sub_state = 0;
            g_ap.text = nullptr;
            ap_set_snap(app, g_ap.snap_was);
        }
        break;
    case kEventEnd: ap_end(app); break;
    case kEventSuspend:
        // The command that interrupts uses the same p1 and p2, so they are kept here and put back
        // on resume.
        g_ap.saved[0] = DbPoint{c->p1x, c->p1y};
        g_ap.saved[1] = DbPoint{c->p2x, c->p2y};
        add_feedback_none(app);
        break;
    case kEventResume:
        c->p1x = g_ap.saved[0].x;
        c->p1y = g_ap.saved[0].y;
        c->p2x = g_ap.saved[1].x;
        c->p2y = g_ap.saved[1].y;
        if (c->sub_state == 1)
            add_feedback(app, kApFeedbackPart, x, y);
        else if (c->sub_state >= 2)
            add_feedback(app, kApFeedbackText, g_ap.text_last.x, g_ap.text_last.y);
        break;
    default: break;
    }
    ui_feedback_redraw(app);
    if (!c->done && event != kEventSuspend)
        ap_prompt(app, c->sub_state);
    return 1;
}

int addcomp_make_preview(AppState* app)
{
    CommandState* c = app->command;
    // The flag lets undo be suspended once per command, however often a preview is made, and so
    // keeps the single undo_pop_recording in addcomp_cancel in balance.
    if (!g_ap.undo_suspended) {
        undo_suspend_and_clear(app);
        g_ap.undo_suspended = true;
    }
    // Read before snap is forced on, so that addcomp_cancel can return to the user's setting.
    g_ap.snap_was = app->settings->object_snap[app->current_editor];
    ap_set_snap(app, 1);
    if (!ap_prepare(app)) {
        ap_end(app);
        return 0;
    }
    ap_preview_move(g_ap.preview, DbPoint{c->p1x, c->p1y});
    ui_toolbar_layout_part_placement(app);
    ui_toolbar_set_refdes(app, g_ap_refdes);
    add_feedback(app, kApFeedbackPart, c->p1x, c->p1y);
    if (!add_macro_playing(app))
        ap_prompt(app, c->sub_state);
    return 1;
}

int addcomp_set_part(AppState* app, const char* name)
{
    if (!name)
        return 0;
    ap_free_preview(app);
    ap_free_scratch(app);
    g_ap.mirror_code = 2;
    // Has to come before ap_prepare, which takes the library's current part. If it fails, the old
    // preview is already gone and the command stays without one.
    if (!mc_openlibitem(app, 2, name))
        return 0;
    if (!g_ap.undo_suspended) {
        undo_suspend_and_clear(app);
        g_ap.undo_suspended = true;
    }
    if (!ap_prepare(app))
        return 0;
    ui_feedback_erase(app);
    add_feedback(app, kApFeedbackPart, app->session->cursor_x, app->session->cursor_y);
    ui_feedback_redraw(app);
    if (!add_macro_playing(app))
        ui_status_message(app, "COMP: Enter location (T to Turn, M to Mirror) or Right btn to cancel");
    return 1;
}

int addcomp_turn(AppState* app)
{
    ui_feedback_erase(app);
    // The session's step is used, or 90 degrees when it is practically zero.
    double step = app->session->angles[1];
    if (std::fabs(step) < 0.001)
        step = 90.0;
    const int sub = app->command->sub_state;
    if (sub == 2 || sub == 3) {
        // While a text is dragged the turn is only added up: two steps of 90 give 180, applied by
        // ap_move_text at the next click.
        g_ap.pending_rotation = sel_angle_normalize(g_ap.pending_rotation + step);
    } else if (Component* p = g_ap.preview) {
        ap_draw_preview(app, 6);
        p->rotation = sel_angle_normalize(p->rotation + step);
        // Turning the component does not change the pad shapes its pins refer to, so each pin is
        // switched to the turned aperture or padstack. A pin for which none is found keeps the one
        // it has.
        for (CompPin* pin = static_cast<CompPin*>(cmp_pins(p) ? cmp_pins(p)->first : nullptr); pin; pin = pin->next) {
            if (pin->kind == 1 && pin->smt_dcode >= 0) {
                const int turned = apt_rotated_index(app, pin->smt_dcode, step);
                if (turned >= 0)
                    pin->smt_dcode = turned;
            } else if (pin->kind == 2 && pin->padstack) {
                if (Padstack* turned = pst_rotated(app, pin->padstack, step, 0))
                    pin->padstack = turned;
            }
        }
        if (g_ap.placed)
            ap_draw_preview(app, 0);
    }
    ui_feedback_redraw(app);
    // Returns the keyboard to the main window, so that the T and M keys work again after a click
    // on a toolbar button.
    if (app->window && app->window->main)
        SetFocus(app->window->main);
    return 1;
}

int addcomp_mirror(AppState* app)
{
    // An answer of 0 is OK here; anything else leaves the part as it is.
    if (!ap_layers_mapped(app) &&
        ui_ask_ok_cancel(app,
                         "Layers should be mapped in order to properly mount the mirrored part, OK to continue, "
                         "CANCEL to abort ",
                         "No Layer Mapped when mirroring part") != 0)
        return 0;
    const int sub = app->command->sub_state;
    if (sub == 2 || sub == 3) {
        // Two presses cancel each other out before the click applies them.
        g_ap.pending_mirror = !g_ap.pending_mirror;
    } else if (Component* p = g_ap.preview) {
        ui_feedback_erase(app);
        ap_draw_preview(app, 6);
        // Switches between 0 and mirror_code, which this command sets to 2 at its start.
        p->mirror = p->mirror == 0 ? g_ap.mirror_code : 0;
        if (g_ap.placed)
            ap_draw_preview(app, 0);
        ui_feedback_redraw(app);
    }
    return 1;
}

int addcomp_device_name(AppState* app, const char* text)
{
    char name[kApNameBytes];
    ap_copy_text(name, text);
    // Blank text is emptied before the loop, otherwise three spaces would become three
    // underscores. A name such as LM 358 becomes LM_358.
    if (ap_blank(name))
        name[0] = '\0';
    for (char* p = name; *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)))
            *p = '_';
    return ap_rename(app, g_ap_device, name);
}

int addcomp_refdes(AppState* app, const char* text)
{
    char name[kApNameBytes];
    ap_copy_text(name, text);
    // Tested after the cut to 31 characters, so the search uses the name as it would be stored. A
    // taken name leaves the current one unchanged.
    if (refdes_is_duplicate(app, name))
        return 0;
    if (ap_blank(name))
        name[0] = '\0';
    return ap_rename(app, g_ap_refdes, name);
}

// The one end for both placements. The order matters: a placed preview is erased while it still
// exists, and the selection that refers to it is cleared before it is freed.
int addcomp_cancel(AppState* app)
{
    ui_feedback_erase(app);
    if (g_ap.placed)
        ap_draw_preview(app, 6);
    edit_sel_clear(app, 1);
    ap_free_preview(app);
    ap_free_scratch(app);
    // the part belongs to the design, which may go before the next placement
    g_ap.part = nullptr;
    g_ap.placed = false;
    g_ap.text = nullptr;
    app->session->edit_transform = EditTransform{};
    add_feedback_none(app);
    app->command->done = 1;
    ui_toolbar_set_refdes(app, "");
    ap_set_snap(app, g_ap.snap_was);
    g_ap.snap_was = 1;
    // Balances the suspension made with the first preview. Without the flag, a cancel before any
    // preview would pop a recording state that was never pushed.
    if (g_ap.undo_suspended) {
        undo_pop_recording();
        g_ap.undo_suspended = false;
    }
    ui_toolbar_build(app);
    return 1;
}

// ---- the click placement -----------------------------------------------------------------------

int add_comp_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    ui_feedback_erase(app);
    switch (event) {
    case kEventStart:
        c->done = 0;
        c->p1x = x;
        c->p1y = y;
        g_ap.mirror_code = 2;
        if (add_macro_playing(app))
            break;
        // Unlike Add Part, which only warns, this command ends when the design has no nets.
        if (!net_first(app)) {
            ui_message_box(app, "Extract netlist before adding a part!", "Add Part");
            c->done = 1;
            break;
        }
        if (!lib_item_dialog(app, app->window->main, 0, 0)) {
            c->done = 1;
            break;
        }
        cmd_macro_post(app, kApMacroPrepare, 0, 0, 0, 0, 0, nullptr);
        break;
    case kEventPoint: {
        // add_part_place_at_first_point reads the location from p1, so it must be stored before
        // the OK token is posted.
        c->p1x = x;
        c->p1y = y;
        if (add_macro_playing(app))
            break;
        ApDialog d{app, true, {}, {}};
        ap_copy_text(d.device, g_ap_click_device);
        ap_copy_text(d.refdes, g_ap_click_refdes);
        if (!ap_dialog(app, &d)) {
            cmd_macro_post(app, kApMacroCancel, 0, 0, 0, 0, 0, nullptr);
            break;
        }
        ap_copy_text(g_ap_click_device, d.device);
        ap_copy_text(g_ap_click_refdes, d.refdes);
        // The name just entered is not on the board yet, so it is raised once without a search and
        // then until a free one is found: after R1, with R2 present, the next proposal is R3. A
        // name without digits is proposed again unchanged.
        if (refdes_increment(g_ap_click_refdes))
            while (cmp_find_by_refdes(dsn_component_list(app), g_ap_click_refdes) &&
                   refdes_increment(g_ap_click_refdes)) {
            }
        cmd_macro_post(app, kApMacroDev, 0, 0, 0, 0, 0, d.device);
        cmd_macro_post(app, kApMacroRefdes, 0, 0, 0, 0, 0, d.refdes);
        cmd_macro_post(app, kApMacroOk, 0, 0, 0, 0, 0, nullptr);
        break;
    }
    case kEventEnd:
    case kEventBack: ap_end(app); break;
    case kEventSuspend: add_feedback_none(app); break;
    case kEventResume: add_feedback(app, kApFeedbackPart, x, y); break;
    default: break;
    }
    ui_feedback_redraw(app);
    if (!c->done && event != kEventSuspend)
        ui_status_message(app, "COMP: Enter location... (T for Turn; M for Mirror)");
    return 1;
}

int addcomp_prepare(AppState* app)
{
    g_ap.part = ap_design_part(app);
    // Must come before the preview is made, because add_part_preview_at would prefer a leftover
    // scratch. The preview then has the part's own anchor, so placing it needs no offset.
    ap_free_scratch(app);
    if (!g_ap.part)
        return 0;
    add_part_preview_at(app, app->session->cursor_x, app->session->cursor_y, g_ap_refdes, g_ap_device);
    ui_feedback_erase(app);
    add_feedback(app, kApFeedbackPart, app->session->cursor_x, app->session->cursor_y);
    ui_feedback_redraw(app);
    return 1;
}

int addcomp_ok(AppState* app)
{
    app_mark_modified(app);
    if (refdes_is_duplicate(app, g_ap_refdes) || !g_ap.part || !g_ap.preview)
        return 0;
    return add_part_place_at_first_point(app, g_ap_refdes) ? 1 : 0;
}

// Builds the component from the design's part at p1 and takes just the rotation and mirror from
// the preview. The preview stays, so the next click can place another one.
int add_part_place_at_first_point(AppState* app, const char* refdes)
{
    if (!g_ap.part || !g_ap.preview || refdes_is_duplicate(app, refdes))
        return 0;
    undo_begin_step(app);
    Component* p = g_ap.preview;
    ListHead* list = dsn_component_list(app);
    Component* made = cmp_create(app, list, g_ap.part, app->command->p1x, app->command->p1y, p->rotation, p->mirror,
                                 lib_fp_pins(g_ap.part), lib_fp_graphics(g_ap.part));
    if (!made)
        return 0;
    // The name texts are copied in before cmp_attach_to_board is given the names.
    itm_list_copy(app, lib_fp_refdes_graphics(g_ap.part), made->refdes_items);
    itm_list_copy(app, lib_fp_devname_graphics(g_ap.part), made->device_items);
    cmp_attach_to_board(app, made, 0, refdes, g_ap_device);
    if (!app->settings->graphics_off)
        draw_component(app, made, 0);
    return 1;
}

// Registers the two current names. The placement state in g_ap and the click placement's own
// proposals are not in this list.
void add_part_job_spans(JobSpans* spans)
{
    job_span(spans, g_ap_device, kJobCopied);
    job_span(spans, g_ap_refdes, kJobCopied);
}
