// Utilities > Quick Part (command 660): loose pads and vias picked in pin
// order become a pin pattern (a footprint of the design) and a first part
// placed on them; then each click on a pad or via places another part of the
// pattern there when every pin finds a pad or via under it. Every step that
// changes data is a macro command (10442-10450), so a run replays.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// The states run in this order: waiting for the first pick, collecting more picks, then placing
// parts of the finished pattern.
constexpr int kQpDefineFirst = 100, kQpDefineMore = 101, kQpMatch = 102;
constexpr int kQpPinBytes = 8;       // 7 characters and the terminator
constexpr int kQpPatternBytes = 16;  // 15 characters and the terminator
constexpr int kQpRefdesChars = 79;
// Lower limit of the in-line search distance, used when the snap distance is smaller.
constexpr std::int32_t kQpMinTolerance = 25400;
constexpr int kQpLayerTop = 0, kQpLayerBottom = 3;
constexpr int kQpKindPad = 6, kQpKindVia = 7;
constexpr int kQpPinPadstack = 2;  // a pin kind: padstack (through-hole)
constexpr int kQpFeedbackPick = 40, kQpFeedbackBand = 1, kQpFeedbackPart = 17;
constexpr int kQpSnapToken = 10008;
constexpr int kQpMcNewPattern = 10442, kQpMcSetPattern = 10443, kQpMcRenamePattern = 10444,
              kQpMcMatch = 10445;
constexpr int kQpDlgEdit = 2001, kQpDlgOk = 1998, kQpDlgCancel = 1999, kQpDlgList = 1997;

// The pads and vias of the in-line recognition: closer than the distance to
// the segment from the last pick to the new one.
struct QpSegment {
    // The last pick and the new one; both ends count as part of the segment.
    DbPoint a, b;
    std::int32_t distance;
};

struct QpRecord {
    // The record lives from qp_start to qp_end, and a null g_qp is how the other functions know
    // that the command isn't running.
    int state = kQpDefineFirst;
    SelectionFilter* filter = nullptr;
    // Allocated with exactly its text length plus the terminator, because the frees compute the
    // size again from the text.
    char* refdes = nullptr;  // the next placed part's, heap
    int angle = 0;
    DbPoint origin{};
    DbPoint inline_end{};
    DbPoint last_pick{};
    std::int32_t tolerance = kQpMinTolerance;
    std::uint8_t saved_snap = 0;
    std::uint8_t saved_ortho = 0;
    // Empty while no pattern is set. The footprint is looked up by this name each time, so a
    // rename has to update it as well.
    char pattern[kQpPatternBytes] = "";
    char pin[kQpPinBytes] = "1";
    // While defining, the first pick decides it: 1 for a via, 0 for a pad. Once a pattern is set,
    // the kind of the pattern's last pin decides.
    std::uint8_t through = 1;
    std::uint8_t mirrored = 0;
    std::uint8_t in_line = 1;
    QpSegment segment{};
};

QpRecord* g_qp = nullptr;

// During a replay the messages that would stop the run are mostly held back, and steps that are
// macro commands themselves aren't posted a second time.
bool qp_macro_playing(AppState* app) { return app->command && app->command->macro_running; }

void qp_copy_text(char* out, int size, const char* text)
{
    str_copy_n(out, text ? text : "", size);
}

// ---- names ---------------------------------------------------------------------------------

bool qp_blank(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t')
            return false;
    return true;
}

bool qp_has_space(const char* text) { return text && std::strpbrk(text, " \t"); }

// 0 valid, else the message of the refusal
const char* qp_refdes_fault(const char* text)
{
    if (qp_blank(text))
        return "Blank Name is Illegal";
    if (qp_has_space(text))
        return "Spaces are Illegal";
    return nullptr;
}

// The next free name: the first number advanced once, then again while a
// placed part bears the name (U9A -> U10A); a name without digits stays.
void qp_next_free_refdes(AppState* app, char* text)
{
    refdes_increment(text);
    refdes_next_free(app, text);
}

void qp_set_refdes_text(const char* text)
{
    if (!g_qp)
        return;
    // The copy is made before the old name is freed, so the text may be the current name itself.
    // When the allocation fails the old name stays.
    const std::size_t n = std::strlen(text ? text : "") + 1;
    char* copy = static_cast<char*>(mem_alloc(std::uint32_t(n)));
    if (!copy)
        return;
    std::memcpy(copy, text ? text : "", n);
    if (g_qp->refdes)
        mem_free(g_qp->refdes, std::uint32_t(std::strlen(g_qp->refdes) + 1));
    g_qp->refdes = copy;
}

void qp_free_refdes()
{
    if (g_qp && g_qp->refdes) {
        // The size must equal the one allocated in qp_set_refdes_text, so the text must not be
        // shortened in place.
        mem_free(g_qp->refdes, std::uint32_t(std::strlen(g_qp->refdes) + 1));
        g_qp->refdes = nullptr;
    }
}

// ---- the filter ------------------------------------------------------------------------------

int qp_accept(AppState*, ItemRef* ref, void* data)
{
    // Measures the distance from the object to the nearest point of the segment. With a at (0,0),
    // b at (100,0) and a pad at (40,30), t is 0.4, the nearest point is (40,0) and the distance is
    // 30: accepted for a limit of 31, refused for 30.
    const auto* s = static_cast<const QpSegment*>(data);
    DbPoint at{};
    if (PadNode* pad = ref_pad(ref))
        at = pad_location(pad);
    else if (Via* via = ref_via(ref))
        at = via_location(via);
    else
        return 0;
    // Taken in double, since the difference of two 32-bit coordinates can overflow an int and its
    // square even more so.
    const double dx = double(s->b.x) - s->a.x, dy = double(s->b.y) - s->a.y;
    const double len2 = dx * dx + dy * dy;
    // A segment of no length gives t = 0, which avoids the division by zero and measures from
    // point a.
    double t = len2 > 0 ? ((double(at.x) - s->a.x) * dx + (double(at.y) - s->a.y) * dy) / len2 : 0.0;
    // Limits t to the segment, so an object beyond an end is measured to that end and not to the
    // endless line.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(s->a.x + t * dx - at.x, s->a.y + t * dy - at.y) < double(s->distance) ? 1 : 0;
}

LayerRec* qp_first_of_type(AppState* app, int type)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == type)
            return l;
    return nullptr;
}

// Every layer off but the Top and the first Bottom layer (when shown);
// the pad and via kinds on while defining, every kind off while matching.
void qp_filter_rebuild(AppState* app)
{
    // Without a record or a filter there is nothing to set, and the call does nothing.
    SelectionFilter* f = g_qp ? g_qp->filter : nullptr;
    if (!f)
        return;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        edit_filter_set_layer(app, f, l, 0);
    // Comes after the loop that turns every layer off. A layer whose status isn't 0 stays off, so
    // objects on it can't be picked.
    for (int type : {kQpLayerTop, kQpLayerBottom})
        if (LayerRec* l = qp_first_of_type(app, type))
            edit_filter_set_layer(app, f, l, lyr_status(l) == 0 ? 1 : 0);
    // Matching starts with no kind at all: cln_quickpart_match calls this first and then switches
    // on the two kinds its pattern needs.
    edit_filter_set_all_kinds(app, f, 0);
    if (g_qp->state != kQpMatch)
        for (int kind : {12, 32, 13, 33})
            edit_filter_set_kind(app, f, kind, 1);
    edit_filter_range_reset(f);
}

// ---- the cursor part -------------------------------------------------------------------------

int qp_mirror_code(AppState* app, int mirrored)
{
    if (!mirrored)
        return 0;
    // Only axis 1 or 2 is taken from the session; another value falls back to 2, so a mirrored
    // part doesn't get code 0, which means not mirrored.
    const int axis = app->session->mirror_axis;
    return axis == 1 || axis == 2 ? axis : 2;
}

FootprintDef* qp_pattern_footprint(AppState* app)
{
    if (!g_qp || !g_qp->pattern[0])
        return nullptr;
    return lib_footprint_find(dsn_footprint_list(app, 0), g_qp->pattern);
}

void qp_clear_cursor_part(AppState* app) { addcomp_set_cursor_part(app, nullptr); }

void qp_make_cursor_part(AppState* app, FootprintDef* fp)
{
    // Recording is off while the part is made, because it only hangs on the cursor and isn't a
    // change of the design. The pop must follow on each path. Both g_qp and fp must be non-null
    // here.
    undo_push_recording(0);
    Component* c = cmp_new(app, fp, g_qp->origin.x, g_qp->origin.y, double(g_qp->angle),
                           qp_mirror_code(app, g_qp->mirrored), lib_fp_pins(fp), lib_fp_graphics(fp));
    undo_pop_recording();
    addcomp_set_cursor_part(app, c);
}

// ---- toolbar and prompt ------------------------------------------------------------------------

void qp_show_pin(AppState* app)
{
    // the toolbar's current name follows, so that a resume reads it back
    str_copy_n(app->settings->pin_name, g_qp->pin, sizeof app->settings->pin_name);
    // The name is stored in the settings even when there is no toolbar to show it.
    if (plat::HWND tb = app->window ? app->window->toolbar : nullptr)
        plat::SetDlgItemText(tb, 1121, g_qp->pin);
}

void qp_toolbar(AppState* app)
{
    if (!app->window || !app->window->toolbar)
        return;
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    // Two sets of buttons: turning, mirroring and naming for a pattern being placed, pin name and
    // in-line choice for one being defined. The state must therefore be set before this is called.
    if (g_qp->state == kQpMatch) {
        ui_toolbar_show_turn(app);
        for (int id : {1135, 1137, 1136})
            ui_toolbar_add(app, id);
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1139);
        ui_toolbar_add(app, 1140);
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1146);
        ui_toolbar_add(app, 1138);
        ui_toolbar_fill_parts(app, 1138);
        ui_toolbar_select_part(app, g_qp->pattern);
        ui_toolbar_set_refdes(app, g_qp->refdes);
    } else {
        ui_toolbar_add(app, 1120);
        ui_toolbar_add(app, 1121);
        ui_toolbar_add(app, 1124);
        ui_toolbar_add(app, 1138);
        ui_toolbar_fill_parts(app, 1138);
        // No part is marked in the list, since no pattern is current while one is being defined.
        ui_toolbar_select_part(app, nullptr);
        ui_toolbar_check_inline_pins(app, g_qp->in_line);
        qp_show_pin(app);
    }
    ui_toolbar_arrange(app);
}

void qp_prompt(AppState* app)
{
    if (!g_qp)
        return;
    switch (g_qp->state) {
    case kQpDefineFirst:
        ui_feedback_set(app, kQpFeedbackPick, nullptr, nullptr);
        ui_status_message(app, "QuickPart: Select Pad or Via. Rt.Btn=End Sel.");
        break;
    case kQpDefineMore:
        // In-line picking draws a band from the last pick, so the user sees the segment along
        // which pads will be taken. Without it the plain pick feedback stays.
        if (g_qp->in_line) {
            const std::int32_t from[2] = {g_qp->last_pick.x, g_qp->last_pick.y};
            ui_feedback_set(app, kQpFeedbackBand, from, nullptr);
        } else {
            ui_feedback_set(app, kQpFeedbackPick, nullptr, nullptr);
        }
        break;
    default:
        // The match state can be without a footprint, for example when the name is no longer found
        // in the library. Then no part feedback is shown.
        if (!qp_pattern_footprint(app)) {
            ui_feedback_set(app, 0, nullptr, nullptr);
            ui_status_message(app, "QuickPart:No Pattern To Match. Rt.Btn=Define Pattern");
        } else {
            ui_feedback_set(app, kQpFeedbackPart, nullptr, nullptr);
            char text[80];
            std::snprintf(text, sizeof text, "QuickPart:Match Pattern:Angle=%d%s", g_qp->angle,
                          g_qp->mirrored ? ":Mirrored" : "");
            ui_status_message(app, text);
        }
        break;
    }
}

// ---- snap and ortho --------------------------------------------------------------------------

void qp_set_snap(AppState* app, int on)
{
    // Nothing is posted when the snap already has the wanted setting.
    if (app_snap_object_on(app) == on)
        return;
    // Live, the change goes out as a macro command like the other steps; while a macro plays it is
    // set directly.
    if (qp_macro_playing(app))
        app_snap_object_set(app, on);
    else
        cmd_macro_post(app, kQpSnapToken, on, 0, 0, 0, 0, nullptr);
}

void qp_take_modes(AppState* app)
{
    // Both settings are saved before they are changed. qp_restore_modes is the counterpart: a
    // suspend restores them and a resume calls this again, so settings changed in between become
    // the ones put back at the end.
    g_qp->saved_snap = std::uint8_t(app_snap_object_on(app) ? 1 : 0);
    qp_set_snap(app, 1);
    g_qp->saved_ortho = std::uint8_t(app->session->ortho_mode);
    ui_ortho_set(app, 2);
    // Reads back the pin name that qp_show_pin stored, including one changed there while the
    // command was suspended.
    qp_copy_text(g_qp->pin, kQpPinBytes, app->settings->pin_name);
}

void qp_restore_modes(AppState* app)
{
    // Needs the record, so it has to run before qp_end deletes it.
    qp_set_snap(app, g_qp->saved_snap);
    ui_ortho_set(app, g_qp->saved_ortho);
}

// ---- picking ---------------------------------------------------------------------------------

// The name from its first digit replaced by that number plus one (A9 -> A10,
// 1B -> 2); 0 with the name kept when it has no digit or the result would not
// fit the field (said once unless a macro plays).
int qp_advance_name(AppState* app, char* name, int size)
{
    // Counts the characters before the first digit; they are kept as they are. Text after the
    // number is lost and leading zeros aren't kept: P3X7 becomes P4 and A01 becomes A2.
    int first = 0;
    while (name[first] && (name[first] < '0' || name[first] > '9'))
        ++first;
    if (!name[first])
        return 0;
    unsigned long long number = 0;
    // The bound stops the reading after twelve digits at most, so the number can't overflow
    // however long the name is.
    for (int i = first; name[i] >= '0' && name[i] <= '9' && number < 100000000000ULL; ++i)
        number = number * 10 + unsigned(name[i] - '0');
    char next[64];
    std::snprintf(next, sizeof next, "%.*s%llu", first, name, number + 1);
    // With a size of 8, PIN9998 still becomes PIN9999, but PIN10000 has 8 characters and no room
    // for the terminator, so PIN9999 stays.
    if (int(std::strlen(next)) > size - 1) {
        // A null app, as passed by cln_quickpart_advance_name, also means no message.
        if (app && !qp_macro_playing(app)) {
            char text[120];
            std::snprintf(text, sizeof text, "Pin name %s cannot advance: a pin name has at most %d characters.", name,
                          size - 1);
            ui_message_box(app, text, "QuickPart");
        }
        return 0;
    }
    std::memcpy(name, next, std::strlen(next) + 1);
    return 1;
}

// the pad or via a reference names: its kind (6 pad, 7 via), else 0
int qp_ref_object(ItemRef* ref, PadNode** pad, Via** via, DbPoint* at)
{
    *pad = ref_pad(ref);
    *via = *pad ? nullptr : ref_via(ref);
    // A pad is tried first, and the via is asked for only when there is none, so at most one of
    // the two pointers is set. The location is left untouched when 0 is returned.
    if (*pad) {
        *at = pad_location(*pad);
        return kQpKindPad;
    }
    if (*via) {
        *at = via_location(*via);
        return kQpKindVia;
    }
    return 0;
}

// adds (or renames) the pick with the current name, marks it, advances
void qp_take_pick(AppState* app, int kind, Via* via, PadNode* pad)
{
    // a renamed entry's mark is erased first: the marks are drawn exclusive-or
    if (qp_pick_name(kind, via, pad))
        qp_pick_mark(app, kind, via, pad);
    // The entry takes the current name before the name advances: starting from A1, three picks are
    // named A1, A2 and A3, and the toolbar then shows A4.
    qp_pick_add(kind, via, pad, g_qp->pin);
    qp_pick_mark(app, kind, via, pad);
    qp_advance_name(app, g_qp->pin, kQpPinBytes);
    qp_show_pin(app);
}

// The pads and vias near the segment from the last pick to Q, nearest to
// the last pick first, named in turn.
void qp_in_line(AppState* app, DbPoint q)
{
    // The snap distance grows with what the user sets, but the search never gets narrower than the
    // minimum.
    std::int32_t tol = app_snap_distance(app);
    if (tol < kQpMinTolerance)
        tol = kQpMinTolerance;
    g_qp->tolerance = tol;
    g_qp->inline_end = q;
    const DbPoint p = g_qp->last_pick;
    // Kept in the record because the filter is given its address; it has to stay unchanged until
    // the accept function is taken off again below.
    g_qp->segment = QpSegment{p, q, tol};
    SelectionFilter* f = g_qp->filter;
    edit_filter_set_accept(f, qp_accept, &g_qp->segment, 1);
    // The sums are made in 64 bits and cut to this range, so widening a box near the end of the
    // coordinate range can't wrap around.
    auto clamp32 = [](std::int64_t v) {
        return std::int32_t(v < -2000000000 ? -2000000000 : v > 2000000000 ? 2000000000 : v);
    };
    // The box around both points, widened by the tolerance on all sides, gives the candidates. For
    // a slanted segment it also covers far corners, which qp_accept then leaves out.
    const std::int32_t minx = clamp32(std::int64_t(p.x < q.x ? p.x : q.x) - tol);
    const std::int32_t maxx = clamp32(std::int64_t(p.x > q.x ? p.x : q.x) + tol);
    const std::int32_t miny = clamp32(std::int64_t(p.y < q.y ? p.y : q.y) - tol);
    const std::int32_t maxy = clamp32(std::int64_t(p.y > q.y ? p.y : q.y) + tol);
    edit_filter_range_reset(f);
    ListHead* found = pick_items_in_area(app, minx, maxy, maxx, miny, 0, f);
    // Each pass takes the nearest object still in the list, so the pins are numbered along the
    // line whatever order the search returned.
    while (found) {
        ItemRef* best = nullptr;
        double best_d = 0;
        for (auto* ref = static_cast<ItemRef*>(found->first); ref; ref = ref->next) {
            PadNode* pad = nullptr;
            Via* via = nullptr;
            DbPoint at{};
            if (!qp_ref_object(ref, &pad, &via, &at))
                continue;
            // The last pick already has its name, and the new one gets its name from qp_pick after
            // this function, so that it comes last. Objects at the same spot as either are passed
            // over too.
            if ((at.x == p.x && at.y == p.y) || (at.x == q.x && at.y == q.y))
                continue;
            const double d = std::hypot(double(at.x) - p.x, double(at.y) - p.y);
            // Of two objects at the same distance the one first in the list wins.
            if (!best || d < best_d) {
                best = ref;
                best_d = d;
            }
        }
        if (!best)
            break;
        PadNode* pad = nullptr;
        Via* via = nullptr;
        DbPoint at{};
        const int kind = qp_ref_object(best, &pad, &via, &at);
        // Taken out of the list before it is named, so each pass shortens the list and the loop
        // ends.
        ref_list_remove(found, best);
        ref_release(best);
        qp_take_pick(app, kind, via, pad);
    }
    // What is left are the passed-over references, such as those at the two end points.
    if (found) {
        ref_release_list(found);
        lst_free_head(found);
    }
    // The same filter serves the single picks; with the accept function still set they would be
    // tested against this old segment.
    edit_filter_set_accept(f, nullptr, nullptr, 0);
}

// 2 a via, 1 a pad, 0 nothing picked
int qp_pick(AppState* app, std::int32_t x, std::int32_t y, bool first)
{
    edit_filter_range_reset(g_qp->filter);
    ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), g_qp->filter);
    if (!ref)
        return 0;
    PadNode* pad = nullptr;
    Via* via = nullptr;
    DbPoint at{};
    // The pad or via is read out of the reference before the reference is released.
    const int kind = qp_ref_object(ref, &pad, &via, &at);
    ref_release(ref);
    if (!kind)
        return 0;
    // The cursor jumps to the object's own location, which is also the point used from here on
    // instead of the clicked one.
    ui_cursor_move_world(app, at.x, at.y);
    // The objects in between are named first, then the clicked one. With pads in a row at 0, 100,
    // 200 and 300, a first pick at 0 gets name 1; a click at 300 names 100 and 200 as 2 and 3 and
    // itself 4.
    if (!first && g_qp->in_line)
        qp_in_line(app, at);
    // Set only now, since qp_in_line needs the previous pick as the start of its segment.
    g_qp->last_pick = at;
    // The first pick is the base point of the pattern and the place of the first part.
    if (first)
        g_qp->origin = at;
    qp_take_pick(app, kind, via, pad);
    return kind == kQpKindVia ? 2 : 1;
}

void qp_unmark_and_free(AppState* app)
{
    // The marks are exclusive-or, so drawing them again erases them. This needs the picks, which
    // is why they are freed afterwards.
    qp_pick_mark_all(app);
    qp_pick_free();
}

void qp_reset_define(AppState* app)
{
    // Starts a new definition but keeps the next part's name, the in-line choice and the saved
    // modes. The caller sets the state first, because the toolbar and the filter below are built
    // from it.
    qp_clear_cursor_part(app);
    qp_pick_free();
    qp_copy_text(g_qp->pin, kQpPinBytes, "1");
    g_qp->pattern[0] = 0;
    g_qp->origin = DbPoint{};
    g_qp->tolerance = kQpMinTolerance;
    g_qp->last_pick = g_qp->origin;
    g_qp->angle = 0;
    g_qp->through = 1;
    g_qp->mirrored = 0;
    qp_toolbar(app);
    qp_filter_rebuild(app);
}

// the name "<count>thru.<n>" or "<count>smt.<n>" no footprint bears
void qp_generated_name(AppState* app, char* out, int size)
{
    char stem[32];
    // Eight picks that began with a via give 8thru.1, or 8thru.2 if the library already has the
    // first.
    std::snprintf(stem, sizeof stem, "%d%s", qp_pick_count(), g_qp->through ? "thru" : "smt");
    LibList* library = dsn_footprint_list(app, 0);
    for (int n = 1;; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "%s.%d", stem, n);
        str_copy_n(out, name, size);
        // Looks up the text as cut to the caller's size, because that is the name the pattern will
        // get.
        if (!lib_footprint_find(library, out))
            return;
    }
}

// ---- QPART_REFDES_DLG --------------------------------------------------------------------------

char g_qp_dialog_refdes[kQpRefdesChars + 1];

plat::LRESULT qp_refdes_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    // A result of 1 means that g_qp_dialog_refdes holds a checked name, 0 that the user cancelled.
    // A refused name leaves the dialog open.
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SetDlgItemText(dlg, kQpDlgEdit, g_qp && g_qp->refdes ? g_qp->refdes : "");
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        if (id == kQpDlgEdit && plat::HIWORD(wp) == plat::EN_SETFOCUS) {
            // The whole text is selected on focus, so typing replaces the proposed name.
            ui_edit_select(dlg, kQpDlgEdit, 0, -1);
            return 1;
        }
        if (id == kQpDlgCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
            return 1;
        }
        if (id != kQpDlgOk && id != plat::IDOK)
            return 0;
        char text[kQpRefdesChars + 1];
        plat::GetDlgItemText(dlg, kQpDlgEdit, text, int(sizeof text));
        const bool quiet = qp_macro_playing(app);
        if (const char* fault = qp_refdes_fault(text)) {
            if (!quiet)
                ui_message_box(app, fault, "Ref. Des.");
            return 1;
        }
        // A name in use isn't replaced silently: the next free one is put into the edit and the
        // user has to press OK again. With U5 taken and U6 free, U6 is proposed.
        if (refdes_is_duplicate(app, text)) {
            char next[32];
            qp_copy_text(next, sizeof next, text);
            qp_next_free_refdes(app, next);
            if (!quiet) {
                char line[120];
                std::snprintf(line, sizeof line, "%s is Available", next);
                ui_message_box(app, line, "QuickPart");
            }
            plat::SetDlgItemText(dlg, kQpDlgEdit, next);
            ui_edit_select(dlg, kQpDlgEdit, 0, -1);
            return 1;
        }
        // Copied out before the dialog ends, since the edit control is gone when the caller
        // continues.
        qp_copy_text(g_qp_dialog_refdes, sizeof g_qp_dialog_refdes, text);
        plat::EndDialog(dlg, 1);
        return 1;
    }
    default:
        return 0;
    }
}

// Right button while picking: the first part's name, then the pattern made
// and the first part placed on the picks, each step a macro command.
void qp_refdes_dialog(AppState* app, std::int32_t x, std::int32_t y)
{
    if (!app->window)
        return;
    g_qp_dialog_refdes[0] = 0;
    const int r = int(ui_dialog_modal(app->window->instance, "QPART_REFDES_DLG", app->window->main, qp_refdes_proc));
    // Cancelling ends the whole command, not just the dialog. The record is deleted by that call,
    // so nothing below may run.
    if (r != 1) {
        cln_quickpart_command(app, x, y, kEventEnd);
        return;
    }
    char name[kQpPatternBytes];
    // Found before the posts, because the first two commands must carry the same name.
    qp_generated_name(app, name, sizeof name);
    const DbPoint at = g_qp->origin;
    // The order matters: the first command turns the picks into a footprint, the second makes it
    // the current pattern with a part on the cursor, and the third places that part at the first
    // pick, unturned and unmirrored.
    cmd_macro_post(app, kQpMcNewPattern, 0, 0, 0, 0, 0, name);
    cmd_macro_post(app, kQpMcSetPattern, 0, 0, 0, 0, 0, name);
    cmd_macro_post(app, kQpMcMatch, at.x, at.y, 0, 0, 0, g_qp_dialog_refdes);
}

// ---- QPART_RENAME_PATTERN_DLG ------------------------------------------------------------------

struct QpRenameEntry {
    // Both names start equal; a pair that differs when the dialog closes is a rename to carry out.
    char old_name[kQpPatternBytes];
    char new_name[kQpPatternBytes];
};
std::vector<QpRenameEntry> g_qp_rename;
// Index of the current pattern's entry, -1 when it isn't in the library.
int g_qp_rename_current = -1;

void qp_rename_fill(plat::HWND dlg, int select)
{
    // List rows and vector entries are addressed by the same index, so the rows must keep the
    // order in which they are added.
    plat::SendDlgItemMessage(dlg, kQpDlgList, plat::LB_RESETCONTENT, 0, 0);
    for (const QpRenameEntry& e : g_qp_rename)
        plat::SendDlgItemMessage(dlg, kQpDlgList, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(e.new_name));
    plat::SendDlgItemMessage(dlg, kQpDlgList, plat::LB_SETCURSEL, plat::WPARAM(select), 0);
}

plat::LRESULT qp_rename_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG: {
        g_qp_rename.clear();
        g_qp_rename_current = -1;
        // Renaming needs a current pattern. Without one the dialog closes with 0, and the caller
        // posts nothing.
        if (!g_qp || !g_qp->pattern[0]) {
            plat::EndDialog(dlg, 0);
            return 1;
        }
        ui_window_center(dlg);
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, 0)); fp; fp = lib_fp_next(fp)) {
            QpRenameEntry e{};
            qp_copy_text(e.old_name, kQpPatternBytes, lib_fp_name(fp));
            std::memcpy(e.new_name, e.old_name, sizeof e.new_name);
            if (g_qp_rename_current < 0 && std::strcmp(e.old_name, g_qp->pattern) == 0)
                g_qp_rename_current = int(g_qp_rename.size());
            g_qp_rename.push_back(e);
        }
        qp_rename_fill(dlg, g_qp_rename_current);
        return 1;
    }
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case plat::IDOK: {
            // Enter: the edit becomes the selected entry's new name
            const int at = int(plat::SendDlgItemMessage(dlg, kQpDlgList, plat::LB_GETCURSEL, 0, 0));
            // With no row selected the list box answers -1, which is left out here.
            if (at >= 0 && at < int(g_qp_rename.size())) {
                char text[kQpPatternBytes];
                plat::GetDlgItemText(dlg, kQpDlgEdit, text, int(sizeof text));
                std::memcpy(g_qp_rename[std::size_t(at)].new_name, text, sizeof text);
                qp_rename_fill(dlg, at);
            }
            return 1;
        }
        case kQpDlgOk:
            // Nothing has been renamed yet: qpart_rename_pattern_dialog posts the renames after
            // the dialog has closed.
            plat::EndDialog(dlg, 1);
            return 1;
        case kQpDlgCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// ---- the command -------------------------------------------------------------------------------

int qp_end(AppState* app)
{
    CommandState* c = app->command;
    // The command is marked done even when there is no record left, so calling this twice does no
    // harm.
    c->sub_state = 0;
    c->done = 1;
    if (!g_qp)
        return 1;
    // The modes and the name are read from the record, so they are handled before the delete. The
    // pop at the end matches the push in qp_start.
    qp_restore_modes(app);
    qp_free_refdes();
    edit_filter_free(app, g_qp->filter);
    delete g_qp;
    g_qp = nullptr;
    ui_feedback_set(app, 0, nullptr, nullptr);
    ui_toolbar_build(app);
    undo_pop_recording();
    return 1;
}

bool qp_any_via(AppState* app)
{
    // Vias are kept in two places, the design's own list and one list for each net, and both must
    // be empty for the answer no.
    ListHead* vias = dsn_via_list(app);
    if (vias && vias->first)
        return true;
    for (NetRec* n = net_first(app); n; n = net_next(n)) {
        ListHead* list = net_vias(n);
        if (list && list->first)
            return true;
    }
    return false;
}

int qp_start(AppState* app)
{
    CommandState* c = app->command;
    // Checked before anything is allocated or changed, so this refusal has nothing to undo.
    if (!qp_first_of_type(app, kQpLayerTop)) {
        ui_message_box(app, "Top layer MUST exist - Please assign TOP layer", "QuickPart");
        c->done = 1;
        return 0;
    }
    // Asked only live, since a question would stop a replay. Any answer but yes goes on without
    // vias.
    if (!qp_macro_playing(app) && !qp_any_via(app) &&
        ui_ask_yes_no(app, "No VIAS in design. Only SMT parts can be defined.\nWould you like to run Pads->Vias ?",
                      "QuickPart") == kAnswerYes) {
        cmd_util_pads2via(app);
        ui_redraw_view(app);
    }
    // A record left from an earlier run is ended first, which puts back its saved modes and its
    // undo level. That also marks the command done, so the flag is cleared after it.
    if (g_qp)
        qp_end(app);
    g_qp = new QpRecord;
    g_qp->filter = edit_filter_new(app);
    // Stays in force for the whole command; qp_end pops it.
    undo_push_recording(0);
    undo_clear_current(app);
    c->done = 0;
    c->sub_state = 0;
    qp_take_modes(app);
    g_qp->state = kQpDefineFirst;
    char name[32];
    // A name left from placing parts is used as it is. Otherwise U0 is advanced, which gives U1 or
    // the next number that no part bears.
    const char* kept = addcomp_refdes_text();
    if (kept && *kept) {
        qp_copy_text(name, sizeof name, kept);
    } else {
        qp_copy_text(name, sizeof name, "U0");
        qp_next_free_refdes(app, name);
    }
    cln_quickpart_set_refdes(app, name);
    g_qp->in_line = 1;
    // Also sets the pin name back to 1, whatever qp_take_modes read from the settings.
    qp_reset_define(app);
    return 1;
}

}  // namespace

int cln_quickpart_command(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    if (event == kEventStart)
        return qp_start(app) ? (qp_prompt(app), 1) : 0;
    if (!g_qp)
        return 0;
    switch (event) {
    case kEventPoint:
        if (g_qp->state == kQpDefineFirst) {
            const int got = qp_pick(app, x, y, true);
            // A click that finds nothing leaves the state as it was, so the next click is again
            // the first pick.
            if (got) {
                g_qp->through = got == 2 ? 1 : 0;
                g_qp->state = kQpDefineMore;
                qp_filter_rebuild(app);
            }
        } else if (g_qp->state == kQpDefineMore) {
            qp_pick(app, x, y, false);
        } else if (!qp_macro_playing(app)) {
            // The click posts the match command instead of placing the part directly, so the run
            // can be replayed. In a replay the click does nothing here.
            cmd_macro_post(app, kQpMcMatch, x, y, g_qp->angle, g_qp->mirrored, 0, g_qp->refdes);
        }
        break;
    case kEventBack:
        if (g_qp->state == kQpDefineFirst)
            return qp_end(app);
        // The right button goes one step on: it ends the command before the first pick, finishes
        // the pattern while picking, and starts a new pattern while matching.
        if (g_qp->state == kQpDefineMore) {
            if (!qp_macro_playing(app))
                qp_refdes_dialog(app, app->session->cursor_x, app->session->cursor_y);
        } else {
            g_qp->state = kQpDefineFirst;
            qp_reset_define(app);
        }
        break;
    case kEventEnd:
        // Each state has its own leftovers: drawn marks and picks while defining, the part on the
        // cursor while matching. They go before qp_end deletes the record.
        if (g_qp->state == kQpDefineMore)
            qp_unmark_and_free(app);
        else if (g_qp->state == kQpMatch)
            qp_clear_cursor_part(app);
        return qp_end(app);
    case kEventSuspend:
        // One more drawing of the exclusive-or marks erases them, and the resume draws them back.
        // The picks themselves are kept in between.
        if (g_qp->state == kQpDefineMore)
            qp_pick_mark_all(app);
        qp_restore_modes(app);
        return 1;
    case kEventResume:
        qp_take_modes(app);
        if (g_qp->state == kQpDefineMore)
            qp_pick_mark_all(app);
        // Layers may have been switched on or off in the meantime, and the filter copies their
        // status.
        qp_filter_rebuild(app);
        break;
    default:
        break;
    }
    // The record can be gone by now, for example after the name dialog was cancelled.
    if (g_qp && !app->command->done)
        qp_prompt(app);
    return 1;
}

// ---- macro commands ---------------------------------------------------------------------------

int cln_quickpart_new_pattern(AppState* app, const char* name)
{
    // An empty name is refused before the library is touched.
    if (!g_qp || !name || !*name)
        return 0;
    LibList* library = dsn_footprint_list(app, 0);
    if (lib_footprint_find(library, name))
        ui_message_box(app, "Duplicate PatternName", "QuickPart");
    FootprintDef* fp = lib_fp_create(library, name);
    if (!fp)
        return 0;
    // The pins are made from the picks, relative to the first pick, so the picks are erased and
    // freed only after this.
    qp_pattern_pins(app, fp, &g_qp->origin, 1);
    lib_fp_update_box(app, fp);
    qp_unmark_and_free(app);
    app_mark_modified(app);
    return 1;
}

int cln_quickpart_set_pattern(AppState* app, const char* name)
{
    if (!g_qp)
        return 0;
    // The command is set aside while the cursor part is exchanged. Both branches below must reach
    // the matching resume.
    cmd_suspend(app);
    qp_clear_cursor_part(app);
    char wanted[kQpPatternBytes];
    // Cut to 15 characters before the lookup, so that the name searched for and the name kept are
    // the same.
    qp_copy_text(wanted, kQpPatternBytes, name);
    FootprintDef* fp = lib_footprint_find(dsn_footprint_list(app, 0), wanted);
    if (fp) {
        std::memcpy(g_qp->pattern, wanted, sizeof wanted);
        g_qp->state = kQpMatch;
        ListHead* pins = lib_fp_pins(fp);
        // The last pin stands for the whole pattern: if it is a padstack pin, the pattern counts
        // as through-hole. A pattern without pins counts as surface mounted.
        auto* last = static_cast<CompPin*>(pins ? pins->last : nullptr);
        g_qp->through = last && last->kind == kQpPinPadstack ? 1 : 0;
        // Pattern name and state are set before these calls, because the filter and the toolbar
        // read them.
        qp_make_cursor_part(app, fp);
        qp_filter_rebuild(app);
        qp_toolbar(app);
    } else {
        char text[80];
        std::snprintf(text, sizeof text, "Non-existent pattern: %s", wanted);
        ui_message_box(app, text, "QuickPart: SetPatternName@");
        // An unknown name doesn't leave the old pattern in place: the command goes back to the
        // first pick, and 0 is returned after the resume.
        g_qp->state = kQpDefineFirst;
        qp_reset_define(app);
    }
    cmd_resume(app);
    ui_feedback_erase(app);
    return fp ? 1 : 0;
}

int cln_quickpart_rename_pattern(AppState* app, const char* name)
{
    FootprintDef* fp = qp_pattern_footprint(app);
    if (!fp || !name || !*name)
        return 0;
    // pattern names hold 15 characters, as the dialog's edit
    char cut[kQpPatternBytes];
    qp_copy_text(cut, kQpPatternBytes, name);
    // The footprint and the record get the same cut name, or qp_pattern_footprint would no longer
    // find the current pattern.
    lib_fp_set_name(fp, cut);
    std::memcpy(g_qp->pattern, cut, sizeof cut);
    app_mark_modified(app);
    return 1;
}

int cln_quickpart_match(AppState* app, int x, int y, int angle, int mirrored, const char* refdes)
{
    if (!g_qp)
        return 0;
    g_qp->state = kQpMatch;
    Component* cursor = add_part_preview();
    FootprintDef* fp = qp_pattern_footprint(app);
    // Needs both the part on the cursor and the footprint of the current pattern, so a set-pattern
    // command has to come before this one.
    if (!cursor || !fp)
        return 0;
    undo_push_recording(0);
    // Angle, mirror and position are set on a copy, so the part on the cursor is unchanged when
    // the placing fails. It is made and freed with recording off, as it never belongs to the
    // design.
    Component* copy = cmp_copy(app, cursor);
    undo_pop_recording();
    if (!copy)
        return 0;
    qp_filter_rebuild(app);
    SelectionFilter* f = g_qp->filter;
    ListHead* pins = cmp_pins(copy);
    auto* last = static_cast<CompPin*>(pins ? pins->last : nullptr);
    const int mirror = qp_mirror_code(app, mirrored);
    // Here too the last pin decides for the whole pattern which kinds may be picked. A pattern
    // without pins takes the second branch.
    if (last && last->kind != kQpPinPadstack) {
        copy->rotation = double(angle);
        copy->mirror = mirror;
        edit_filter_set_kind(app, f, 12, 1);
        edit_filter_set_kind(app, f, 32, 1);
        // Both outer layers are switched off first, then only the one on which the pin lies for
        // this mirroring is switched on, so a click can't take a pad of the other side.
        for (int type : {kQpLayerTop, kQpLayerBottom})
            if (LayerRec* l = qp_first_of_type(app, type))
                edit_filter_set_layer(app, f, l, 0);
        if (LayerRec* outer = pin_outer_layer(app, mirror ? 1 : 0, last))
            edit_filter_set_layer(app, f, outer, 1);
    } else {
        edit_filter_set_kind(app, f, 13, 1);
        edit_filter_set_kind(app, f, 33, 1);
    }
    edit_filter_range_reset(f);
    ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), f);
    PadNode* pad = nullptr;
    Via* via = nullptr;
    DbPoint at{};
    // The result is read before the reference is released; from here on only the object and its
    // location are used.
    const int kind = ref ? qp_ref_object(ref, &pad, &via, &at) : 0;
    if (ref)
        ref_release(ref);
    Component* placed = nullptr;
    if (!kind) {
        ui_message_box(app, "Nothing Found", "QuickPart");
    } else {
        // The part goes to the centre of the found object, not to the click, which may be off by
        // as much as the snap distance.
        copy->x = at.x;
        copy->y = at.y;
        // A name given with the command wins over the record's own, so a replay places its parts
        // under the recorded names.
        const char* name = refdes && *refdes ? refdes : g_qp->refdes;
        placed = cmp_create_from_preview(app, copy, at.x, at.y, double(angle), mirror, cmp_pins(copy), name, "", 1,
                                         fp);
        // No part is made unless the pins match. A replay goes on without the message, and 0 tells
        // the caller.
        if (!placed && !qp_macro_playing(app))
            ui_message_box(app, "Some Pins Didn't Match", "QuickPart");
    }
    undo_push_recording(0);
    cmp_free_unjournalled(app, copy);
    undo_pop_recording();
    edit_sel_clear(app, 1);
    if (placed) {
        app_mark_modified(app);
        char next[32];
        // Continues from the name just used, and only after a success: a failed click keeps its
        // name for the next try. After U9 the next part is U10, or U11 if U10 is taken.
        qp_copy_text(next, sizeof next, refdes && *refdes ? refdes : g_qp->refdes);
        qp_next_free_refdes(app, next);
        cln_quickpart_set_refdes(app, next);
    }
    return placed ? 1 : 0;
}

int cln_quickpart_set_inline(AppState* app, int flag)
{
    if (!g_qp)
        return 0;
    g_qp->in_line = flag ? 1 : 0;
    ui_toolbar_check_inline_pins(app, g_qp->in_line);
    return 1;
}

namespace {

// set aside, the step, then resumed with the feedback redrawn
int qp_match_step(AppState* app, void (*step)(AppState*))
{
    // Turning and mirroring make sense only with a part on the cursor, so while a pattern is being
    // defined they are refused with 0.
    if (!g_qp || g_qp->state != kQpMatch)
        return 0;
    // The step changes the part that the feedback draws, so it runs between suspend and resume,
    // and the feedback is drawn afresh afterwards.
    cmd_suspend(app);
    step(app);
    cmd_resume(app);
    ui_feedback_redraw(app);
    ui_focus_main(app);
    return 1;
}

}  // namespace

int cln_quickpart_turn(AppState* app)
{
    return qp_match_step(app, [](AppState* a) {
        // The session's step is added, the fraction cut off and the full turn removed: 270 plus 90
        // gives 360 and so 0. A step of 22.5 from 0 gives 22.
        g_qp->angle = int(std::trunc(double(g_qp->angle) + a->session->angles[1])) % 360;
        // The part on the cursor gets the same angle as the record, so the preview agrees with
        // what the next click posts.
        if (Component* c = add_part_preview())
            c->rotation = double(g_qp->angle);
    });
}

int cln_quickpart_mirror(AppState* app)
{
    return qp_match_step(app, [](AppState* a) {
        g_qp->mirrored = g_qp->mirrored ? 0 : 1;
        // The part gets the mirror code with its axis, while the record keeps a plain 0 or 1.
        if (Component* c = add_part_preview())
            c->mirror = qp_mirror_code(a, g_qp->mirrored);
    });
}

int cln_quickpart_set_refdes(AppState* app, const char* text)
{
    if (!g_qp)
        return 0;
    cmd_suspend(app);
    // An illegal name is dropped without a message and the old one stays. The lines below then
    // write the kept name back, so the toolbar doesn't go on showing the refused text.
    if (!qp_refdes_fault(text))
        qp_set_refdes_text(text);
    cmd_resume(app);
    addcomp_set_refdes_text(g_qp->refdes);
    ui_toolbar_set_refdes(app, g_qp->refdes);
    return 1;
}

int qpart_rename_pattern_dialog(AppState* app)
{
    if (!app || !app->window)
        return 0;
    const int r =
        int(ui_dialog_modal(app->window->instance, "QPART_RENAME_PATTERN_DLG", app->window->main, qp_rename_proc));
    std::vector<QpRenameEntry> entries;
    // The swap leaves the global list empty, whether the dialog was confirmed or cancelled.
    entries.swap(g_qp_rename);
    const int current = g_qp_rename_current;
    if (r != 1 || !g_qp)
        return 0;
    for (const QpRenameEntry& e : entries)
        if (std::strcmp(e.old_name, e.new_name) != 0) {
            // The rename command works on the current pattern, so each changed entry is made
            // current first. Renaming 8thru.1 to DIP8 posts a set of 8thru.1 and then a rename to
            // DIP8.
            cmd_macro_post(app, kQpMcSetPattern, 0, 0, 0, 0, 0, e.old_name);
            cmd_macro_post(app, kQpMcRenamePattern, 0, 0, 0, 0, 0, e.new_name);
        }
    // Ends on the pattern that was current before, under its new name if it got one, because the
    // posts above may have left another one current.
    if (current >= 0 && current < int(entries.size()))
        cmd_macro_post(app, kQpMcSetPattern, 0, 0, 0, 0, 0, entries[std::size_t(current)].new_name);
    return 1;
}

// These queries may be called at any time; without a running command they answer 0 or an empty
// text. The texts belong to the record and are valid only until it changes or ends.
int cln_quickpart_state() { return g_qp ? g_qp->state : 0; }
int cln_quickpart_angle() { return g_qp ? g_qp->angle : 0; }
int cln_quickpart_mirrored() { return g_qp ? g_qp->mirrored : 0; }
int cln_quickpart_through() { return g_qp ? g_qp->through : 0; }
int cln_quickpart_in_line() { return g_qp ? g_qp->in_line : 0; }
const char* cln_quickpart_refdes() { return g_qp && g_qp->refdes ? g_qp->refdes : ""; }
const char* cln_quickpart_pin_name() { return g_qp ? g_qp->pin : ""; }
const char* cln_quickpart_pattern() { return g_qp ? g_qp->pattern : ""; }
// Works without a running command; with no app there is no message when the name can't advance,
// just the 0.
int cln_quickpart_advance_name(char* name, int size) { return qp_advance_name(nullptr, name, size); }
