// Build Part (command 655): turns drawing picked in the CAM editor into a new
// footprint of the design. The user places the reference designator (and,
// when redone, the device name), windows the outline, clicks the pads and
// vias that become pins in order and names the part; every step is also a
// macro command. One process-wide build state (BpartState).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Gathers clicks and picked drawing in one build state and turns them into a footprint. Clicks go
// to the handler of the current step, and what the text and outline steps pick stays in the
// selection as ranges of references until the build copies it. Macro commands do the rest: modify
// goes back to one step, name and backside prepare the build, and build ends with the same
// clean-up as cancel. The pin labels themselves are held by the pinlbl functions, and the text of
// the next label lives in the settings.
constexpr int kBpLabelChars = 7;           // a pin label, without its terminator
constexpr std::int32_t kBpMinDistance = 25400;  // database units: the least pin search distance
constexpr int kBpNameChars = 16;               // the footprint name field
constexpr int kBpMcPartModify = 10062;
constexpr int kBpMcPartName = 10117;
constexpr int kBpMcPartBuild = 10120;
constexpr int kBpMcPartCancel = 10121;
constexpr int kBpMcPartBackside = 10503;
constexpr int kBpLayerTop = 0;
constexpr int kBpLayerBottom = 3;
constexpr int kBpLayerGraphic = 4;
constexpr int kBpLayerSilkTop = 7;
constexpr int kBpLayerSilkBot = 8;
constexpr int kBpKindItem = 11;
constexpr int kBpRefPad = 6;
constexpr int kBpRefVia = 7;
constexpr int kBpAptRound = 1;  // the round aperture type

// A stretch of the selection list with both ends included; null in both means empty. The
// references belong to the selection, so a range is valid just as long as they stay in it.
struct BpartRange {
    ItemRef* first;
    ItemRef* last;
};

struct BpartTextPos {
    std::int32_t x, y;
    TextStyle style;  // the text settings in force at the click
    LayerRec* layer;  // the text layer setting
};

// The pin filter's accept test: a pad or via passes when its location lies
// nearer than `distance` to the segment (end points clamped).
struct BpartSegment {
    std::int32_t x1, y1, x2, y2;
    std::int32_t distance;
};

// Assigning a fresh value resets the build in one go; bp_reset_state carries over the fields that
// must survive.
struct BpartState {
    int active;
    int step;        // 0 device name, 1 refdes, 2 outline, 3 pin sequence, 4 anchor
    // Set by the modify command and kept until the state is reset, so from the first redo on,
    // completing a text or outline step leads back to the dialog instead of to the next step.
    int modify_one;  // redoing one step: back to the dialog after it
    int device_set, refdes_set;
    BpartTextPos device_pos, refdes_pos;
    BpartRange device_range, refdes_range, outline_range;
    // The end of the selection when the last range was taken. References after it are new, which
    // is how one selection can serve several steps.
    ItemRef* last_ref;
    DbPoint anchor;
    // Set by the first pin when the user has not chosen an anchor, or by a click in step 4. Once
    // set, it is kept when the pins are redone.
    int anchor_set;
    int pin_count;
    int pins_in_line;
    int bottom_side;
    LayerRec* silk_layer;
    // Remembers a yes to creating the Silk top layer, so the question is not put again for the
    // other text. The layer itself is made later, at the build.
    int silk_asked;
    SelectionFilter* area_filter;
    SelectionFilter* pin_filter;
    BpartSegment segment;
    int accept_installed;
    DbPoint prev_pin;
    int has_prev_pin;
    int corner_set;
    DbPoint corner;
    // While this is set the steps dialog does not open.
    int suspended;
    const char* place_text;  // "REF", "DEVNAME" or null
    char name[kBpNameChars + 1];
    // restored at the end
    TextStyle saved_text;
    int saved_snap;
    int saved_ortho;
};

BpartState g_bp;
// The label is stored outside the build state, so resetting that state does not touch it. Start,
// redo and cancel each put it back to "1" themselves.
char* bp_label(AppState* app) { return app->settings->pin_name; }

double bp_segment_distance(const BpartSegment& s, std::int32_t x, std::int32_t y)
{
    double dx = double(s.x2) - s.x1, dy = double(s.y2) - s.y1;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(x) - s.x1) * dx + (double(y) - s.y1) * dy) / len2 : 0.0;
    // Clamping `t` measures to the nearer end point when the foot of the perpendicular lies
    // outside the segment. For the segment (0,0)-(10,0) and the point (13,4), t is 1.3 and becomes
    // 1, and the distance is 5, not 4. A segment of length zero uses t = 0 and gives the plain
    // distance to its point.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double px = s.x1 + t * dx - x, py = s.y1 + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// Tries the reference as a pad first and then as a via, and returns false for anything else. On
// success exactly one of `pad` and `via` is set, and `kind` tells which.
bool bp_ref_location(ItemRef* ref, DbPoint* at, int* kind, PadNode** pad, Via** via)
{
    *pad = ref_pad(ref);
    *via = *pad ? nullptr : ref_via(ref);
    if (*pad) {
        *at = pad_location(*pad);
        *kind = kBpRefPad;
        return true;
    }
    if (*via) {
        *at = via_location(*via);
        *kind = kBpRefVia;
        return true;
    }
    return false;
}

// Called through the pin filter with the address of g_bp.segment as `data`, so the segment must be
// set before a pick is started. A location exactly at the distance is rejected.
int bp_accept(AppState*, ItemRef* ref, void* data)
{
    auto* s = static_cast<BpartSegment*>(data);
    DbPoint at{};
    int kind = 0;
    PadNode* pad = nullptr;
    Via* via = nullptr;
    if (!s || !bp_ref_location(ref, &at, &kind, &pad, &via))
        return 0;
    return bp_segment_distance(*s, at.x, at.y) < double(s->distance) ? 1 : 0;
}

void bp_status(AppState* app)
{
    char text[120];
    switch (g_bp.step) {
    case 0:
    case 1:
        std::snprintf(text, sizeof text, "%s NAME: Enter location (T to Turn, M to Mirror) or Right btn to cancel...",
                      g_bp.step == 0 ? "DEVICE" : "REFDES");
        break;
    case 2:
        std::snprintf(text, sizeof text, "PART OUTLINE: Enter %s", g_bp.corner_set ? "second corner..." : "first corner...");
        break;
    case 3:
        std::snprintf(text, sizeof text, "BUILD PART: Pin sequence...");
        break;
    default:
        std::snprintf(text, sizeof text, "BUILD PART: Anchor...");
        break;
    }
    ui_status_message(app, text);
}

// Object snap and the selection-mode bits of the step.
void bp_modes(AppState* app)
{
    // Object snap is on from the outline step onwards and off while texts are placed.
    app_snap_object_set(app, g_bp.step >= 2 ? 1 : 0);
    SessionState* ss = app->session;
    if (g_bp.step == 2) {
        ss->select_mode |= 0x20 | 0x80;
        ui_menu_check(app, 352);
        ui_menu_check(app, 350);
    } else {
        // Steps other than the outline clear the same two bits again, which is why this function
        // has to run after a change of step.
        ss->select_mode &= std::uint8_t(~(0x20 | 0x80));
        ui_menu_uncheck(app, 352);
        ui_menu_uncheck(app, 350);
    }
}

// The references the selection gained since the last range was taken.
BpartRange bp_take_range(AppState* app)
{
    BpartRange r{};
    ListHead* sel = app->selection;
    if (!sel)
        return r;
    // Without an earlier mark the range starts at the head of the selection. When nothing was
    // added, `start` is null and the range stays empty.
    ItemRef* start = g_bp.last_ref ? g_bp.last_ref->next : static_cast<ItemRef*>(sel->first);
    if (start) {
        r.first = start;
        r.last = static_cast<ItemRef*>(sel->last);
    }
    // Moved on even when the range is empty, so the next step starts counting from here.
    g_bp.last_ref = static_cast<ItemRef*>(sel->last);
    return r;
}

// A range leaves the selection, its objects unhighlighted.
void bp_drop_range(AppState* app, BpartRange* r)
{
    if (!r->first || !app->selection)
        return;
    // The references are marked first and removed together by the purge, because the loop still
    // needs their `next` links.
    for (ItemRef* ref = r->first; ref; ref = ref->next) {
        ref_mark_drop(ref);
        if (ref == r->last)
            break;
    }
    ref_list_purge(app->selection);
    *r = BpartRange{};
    // The mark may have pointed at one of the references just removed, so it is set again from the
    // list as it is now.
    g_bp.last_ref = static_cast<ItemRef*>(app->selection->last);
}

Item* bp_range_first_item(const BpartRange& r)
{
    for (ItemRef* ref = r.first; ref; ref = ref->next) {
        if (Item* it = ref_item(ref))
            return it;
        if (ref == r.last)
            break;
    }
    return nullptr;
}

void bp_text_feedback(AppState* app, const char* text)
{
    g_bp.place_text = text;
    ui_feedback_set(app, 39, nullptr, nullptr);
}

void bp_area_filter_texts(AppState* app)
{
    SelectionFilter* f = g_bp.area_filter;
    if (!f)
        return;
    // Everything is switched off first, so that items on visible graphic and silkscreen layers are
    // all that remains. Pads and copper inside the window are thus not taken as outline or text.
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, kBpKindItem, 1);
    ListHead* layers = app->current_list;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        int type = lyr_type(l);
        int on = lyr_is_visible(l) && (type == kBpLayerGraphic || type == kBpLayerSilkTop || type == kBpLayerSilkBot);
        edit_filter_set_layer(app, f, l, on);
    }
}

void bp_pin_filter_setup(AppState* app)
{
    SelectionFilter* f = g_bp.pin_filter;
    if (!f)
        return;
    edit_filter_set_all_kinds(app, f, 0);
    for (int kind : {12, 32, 13, 33})
        edit_filter_set_kind(app, f, kind, 1);
    ListHead* layers = app->current_list;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
        edit_filter_set_layer(app, f, l, 0);
    for (int type : {kBpLayerTop, kBpLayerBottom}) {
        for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
            // Of the top and the bottom type just the first visible layer is switched on; the
            // break keeps further layers of that type out.
            if (lyr_type(l) == type && lyr_is_visible(l)) {
                edit_filter_set_layer(app, f, l, 1);
                break;
            }
        }
    }
    // The hook is installed once per build. It points at a member of the process-wide state, whose
    // address stays the same when the state is reset.
    if (!g_bp.accept_installed) {
        f->accept = bp_accept;
        f->accept_enabled = 255;
        f->accept_data = &g_bp.segment;
        g_bp.accept_installed = 1;
    }
    edit_filter_range_reset(f);
    f->cursor_kind = 0;
}

// ---- pin labels ---------------------------------------------------------------------------

void bp_show_label(AppState* app)
{
    if (HWND tb = app->window ? app->window->toolbar : nullptr) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", g_bp.pin_count);
        SetDlgItemText(tb, 1120, count);
        SetDlgItemText(tb, 1121, bp_label(app));
    }
    ui_toolbar_check_inline_pins(app, g_bp.pins_in_line);
}

void bp_label_one(AppState* app, int kind, Via* via, PadNode* pad)
{
    // The order matters: the pin takes the current label and is drawn with it before the label is
    // stepped on for the next pin.
    pinlbl_set(kind, via, pad, bp_label(app));
    pinlbl_draw(app, kind, via, pad);
    bpart_next_label(bp_label(app), kBpLabelChars + 1);
}

// The pads and vias between the previous pin and this one, nearest first.
void bp_label_in_line(AppState* app, DbPoint to)
{
    std::int32_t d = app_snap_distance(app);
    if (d < kBpMinDistance)
        d = kBpMinDistance;
    DbPoint from = g_bp.prev_pin;
    g_bp.segment = BpartSegment{from.x, from.y, to.x, to.y, d};
    // The bounds are worked out in 64 bits, because widening a coordinate near the end of the
    // 32-bit range by `d` would overflow. They are limited to plus or minus 715000000 before they
    // are narrowed again.
    std::int64_t minx = std::int64_t(from.x < to.x ? from.x : to.x) - d;
    std::int64_t maxx = std::int64_t(from.x > to.x ? from.x : to.x) + d;
    std::int64_t miny = std::int64_t(from.y < to.y ? from.y : to.y) - d;
    std::int64_t maxy = std::int64_t(from.y > to.y ? from.y : to.y) + d;
    auto clamp32 = [](std::int64_t v) {
        return std::int32_t(v < -715000000 ? -715000000 : v > 715000000 ? 715000000 : v);
    };
    edit_filter_range_reset(g_bp.pin_filter);
    // The rectangle is a coarse search. For a slanting line it also covers pads far from the line,
    // and these are dropped by the filter's test against the segment set above.
    ListHead* found = pick_items_in_area(app, clamp32(minx), clamp32(maxy), clamp32(maxx), clamp32(miny), 0,
                                         g_bp.pin_filter);
    if (!found)
        return;
    for (;;) {
        ItemRef* best = nullptr;
        double best_d = 0;
        for (auto* ref = static_cast<ItemRef*>(found->first); ref; ref = ref->next) {
            DbPoint at{};
            int kind = 0;
            PadNode* pad = nullptr;
            Via* via = nullptr;
            if (!bp_ref_location(ref, &at, &kind, &pad, &via))
                continue;
            // The two end pins are left out: the previous one has its label already, and the
            // clicked one gets its label from the caller after those in between.
            if ((at.x == from.x && at.y == from.y) || (at.x == to.x && at.y == to.y))
                continue;
            double dd = std::hypot(double(at.x) - from.x, double(at.y) - from.y);
            // Distance is measured from the previous pin, so labels rise towards the clicked one.
            // With pin 1 at x = 0, a click at 300 and pads at 200 and 100, the pad at 100 becomes
            // 2, the one at 200 becomes 3 and the clicked one 4.
            if (!best || dd < best_d) {
                best = ref;
                best_d = dd;
            }
        }
        if (!best)
            break;
        DbPoint at{};
        int kind = 0;
        PadNode* pad = nullptr;
        Via* via = nullptr;
        bp_ref_location(best, &at, &kind, &pad, &via);
        // Each round takes one reference out of the list, which is what ends the outer loop. The
        // reference may be released before labelling because pad, via and kind have been read from
        // it already.
        ref_list_remove(found, best);
        ref_release(best);
        bp_label_one(app, kind, via, pad);
    }
    ref_release_list(found);
    lst_free_head(found);
}

// ---- steps ---------------------------------------------------------------------------------

void bp_start_pins(AppState* app)
{
    g_bp.step = 3;
    pinlbl_set_numbering();
    // Counts from 1, as the number of the pin to be clicked next; bp_pin_point uses the value 1 to
    // recognise the first pin.
    g_bp.pin_count = 1;
    g_bp.has_prev_pin = 0;
    bp_show_label(app);
    ui_feedback_set(app, 40, nullptr, nullptr);
}

void bp_dialog(AppState* app);

void bp_next_step(AppState* app)
{
    // When a step is being redone, the steps after it have been done or are chosen in the dialog,
    // so control returns there.
    if (g_bp.modify_one) {
        bp_dialog(app);
        return;
    }
    if (g_bp.step == 1) {
        g_bp.step = 2;
        g_bp.corner_set = 0;
        ui_feedback_set(app, 0, nullptr, nullptr);
    } else if (g_bp.step == 0) {
        g_bp.step = 2;
        g_bp.corner_set = 0;
        ui_feedback_set(app, 0, nullptr, nullptr);
    }
    bp_modes(app);
}

// A text position (steps 0 and 1).
void bp_text_point(AppState* app, std::int32_t x, std::int32_t y)
{
    bool device = g_bp.step == 0;
    BpartTextPos& pos = device ? g_bp.device_pos : g_bp.refdes_pos;
    pos.x = x;
    pos.y = y;
    // Style and layer are copied at the click because the Turn and Mirror commands change the
    // shared settings, which may then differ for the other text.
    pos.style = app->settings->text_style;
    pos.layer = app->attr ? app->attr->layer : nullptr;
    const char* text = device ? "DEVNAME" : "REF";
    Box box{};
    // The area covered by the placeholder text serves as the search window: drawing under it is
    // taken to be the text that the placeholder replaces, and it later supplies layer and
    // aperture.
    txt_extents(&box, text, &app->settings->text_style, x, y, x, y);
    bp_area_filter_texts(app);
    edit_filter_range_reset(g_bp.area_filter);
    int found = g_bp.area_filter && app->selection
                    ? pick_add_area(app, box.minx, box.maxy, box.maxx, box.miny, 1, g_bp.area_filter, app->selection)
                    : 0;
    (device ? g_bp.device_set : g_bp.refdes_set) = 1;
    if (found) {
        (device ? g_bp.device_range : g_bp.refdes_range) = bp_take_range(app);
    } else if (!lyr_first_of_type(app->current_list, kBpLayerSilkTop) && !g_bp.silk_asked) {
        // Asked when nothing was found and there is no Silk top layer for the text to go to. Any
        // answer but 10, the yes, takes the text out of the build again, although its position was
        // entered.
        char text_q[512];
        std::snprintf(text_q, sizeof text_q, "%s%s%s%s%s",
                      device ? "No data was found where you placed the device name.\n"
                             : "No data was found where you placed the Reference Designator.\n",
                      "Your design does not have a Silk_Top layer.\nWould you like to create a Silk_Top layer.\n",
                      device ? "If you answer NO then the device name will not\n"
                             : "If you answer NO then the Reference Designator will not\n",
                      "be added to the part you are building.", "");
        if (ui_ask_yes_no(app, text_q, "Build Part") == 10)
            g_bp.silk_asked = 1;
        else
            (device ? g_bp.device_set : g_bp.refdes_set) = 0;
    }
    bp_next_step(app);
}

void bp_outline_point(AppState* app, std::int32_t x, std::int32_t y)
{
    if (!g_bp.corner_set) {
        g_bp.corner = DbPoint{x, y};
        // The first click just stores the corner and starts the feedback from it; the pick happens
        // at the second click.
        g_bp.corner_set = 1;
        app->command->sub_state = 1;
        std::int32_t first[2] = {x, y};
        ui_feedback_set(app, 2, first, nullptr);
        return;
    }
    g_bp.corner_set = 0;
    app->command->sub_state = 0;
    // The corners may be given in any order. Clicks at (50,10) and (20,40) give x from 20 to 50
    // and y from 10 to 40, and the pick takes them as left, top, right, bottom.
    std::int32_t minx = g_bp.corner.x < x ? g_bp.corner.x : x, maxx = g_bp.corner.x < x ? x : g_bp.corner.x;
    std::int32_t miny = g_bp.corner.y < y ? g_bp.corner.y : y, maxy = g_bp.corner.y < y ? y : g_bp.corner.y;
    bp_area_filter_texts(app);
    edit_filter_range_reset(g_bp.area_filter);
    if (g_bp.area_filter && app->selection)
        pick_add_area(app, minx, maxy, maxx, miny, 1, g_bp.area_filter, app->selection);
    g_bp.outline_range = bp_take_range(app);
    if (g_bp.modify_one) {
        ui_feedback_set(app, 0, nullptr, nullptr);
        bp_dialog(app);
        return;
    }
    bp_start_pins(app);
    // Needed after bp_start_pins, which changes the step: this call clears the selection bits that
    // the outline step had set.
    bp_modes(app);
}

void bp_pin_point(AppState* app, std::int32_t x, std::int32_t y)
{
    bp_pin_filter_setup(app);
    // A segment of length zero turns the filter's test into a circle around the click. It is set
    // before the pick because the filter reads it during the pick, and it replaces the segment
    // left by an earlier in-line search.
    g_bp.segment = BpartSegment{x, y, x, y, kBpMinDistance};
    ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), g_bp.pin_filter);
    DbPoint at{};
    int kind = 0;
    PadNode* pad = nullptr;
    Via* via = nullptr;
    if (!ref || !bp_ref_location(ref, &at, &kind, &pad, &via)) {
        if (ref)
            ref_release(ref);
        return;
    }
    // Location and object pointers have been taken out by now, so the reference itself is no
    // longer needed.
    ref_release(ref);
    // The first pin serves as the anchor unless one was set before, for example when the pins are
    // clicked a second time.
    if (g_bp.pin_count == 1 && !g_bp.anchor_set) {
        g_bp.anchor = at;
        g_bp.anchor_set = 1;
        ui_draw_target_marker(app, at.x, at.y);
    }
    // Must come before the clicked pin is labelled, so that the pins in between get the lower
    // labels, and before prev_pin is overwritten, since that is where the line starts.
    if (g_bp.pin_count > 1 && g_bp.pins_in_line && g_bp.has_prev_pin)
        bp_label_in_line(app, at);
    bp_label_one(app, kind, via, pad);
    ++g_bp.pin_count;
    g_bp.prev_pin = at;
    g_bp.has_prev_pin = 1;
    bp_show_label(app);
    if (g_bp.pins_in_line) {
        std::int32_t first[2] = {at.x, at.y};
        ui_feedback_set(app, 1, first, nullptr);
    }
}

// ---- dialogs -------------------------------------------------------------------------------

AppState* g_bp_dialog_app;

LRESULT bp_create_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = g_bp_dialog_app;
    if (msg == WM_INITDIALOG) {
        SendDlgItemMessage(dlg, 1000, EM_LIMITTEXT, kBpNameChars, 0);
        CheckRadioButton(dlg, 1001, 1002, g_bp.bottom_side ? 1002 : 1001);
        ui_window_center(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    if (id == 1999 || id == IDCANCEL) {
        cmd_macro_post(app, kBpMcPartCancel, 0, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 0);
        return TRUE;
    }
    if (id != 1998 && id != IDOK)
        return FALSE;
    // Larger than the name field, which is limited to 16 characters, so reading the field cannot
    // cut the name.
    char name[32] = {};
    GetDlgItemText(dlg, 1000, name, sizeof name);
    str_trim(name);
    if (str_is_blank(name)) {
        ui_message_box(app, "Footprint name cannot be all blanks", "Build Part");
        return TRUE;
    }
    // A nonzero result means that the check refused the name. The dialog stays open then, as it
    // does after the other refusals.
    if (ui_name_check(app, name, "Build Part"))
        return TRUE;
    if (lib_footprint_find(dsn_footprint_list(app, 0), name)) {
        ui_message_box(app, "Footprint already exists.", "Build Part");
        return TRUE;
    }
    int bottom = IsDlgButtonChecked(dlg, 1002) == BST_CHECKED ? 1 : 0;
    // EndDialog just marks the dialog for closing, so this procedure runs on and can still use its
    // locals for the commands below.
    EndDialog(dlg, 1);
    if (bottom != g_bp.bottom_side)
        cmd_macro_post(app, kBpMcPartBackside, bottom, 0, 0, 0, 0, nullptr);
    // Side and name must be posted before the build, because the build reads both from the state
    // and its clean-up wipes them.
    cmd_macro_post(app, kBpMcPartName, 0, 0, 0, 0, 0, name);
    cmd_macro_post(app, kBpMcPartBuild, 0, 0, 0, 0, 0, nullptr);
    return TRUE;
}

LRESULT bp_steps_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = g_bp_dialog_app;
    if (msg == WM_INITDIALOG) {
        ui_window_center(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    // The five buttons map directly to the steps: 1202, for instance, gives step 2, the outline.
    if (id >= 1200 && id <= 1204) {
        EndDialog(dlg, 0);
        cmd_macro_post(app, kBpMcPartModify, id - 1200, 0, 0, 0, 0, nullptr);
        return TRUE;
    }
    if (id == 1100) {
        EndDialog(dlg, 0);
        HINSTANCE instance = app->window ? app->window->instance : nullptr;
        DialogBoxParam(instance, "CREATE_PART_DLG", app->window ? app->window->main : nullptr, bp_create_proc, 0);
        return TRUE;
    }
    if (id == 1999 || id == IDCANCEL) {
        EndDialog(dlg, 0);
        mc_part_cancel(app);
        return TRUE;
    }
    return FALSE;
}

// The default side, then "Build Part".
void bp_dialog(AppState* app)
{
    if (g_bp.suspended || !g_bp.active)
        return;
    // Starts at 1 just when there is an outline, so an empty range does not count as "all on the
    // bottom". One item on another layer is enough to clear it; references without an item are
    // ignored.
    int all_silk_bot = g_bp.outline_range.first ? 1 : 0;
    for (ItemRef* ref = g_bp.outline_range.first; ref; ref = ref->next) {
        Item* it = ref_item(ref);
        if (it && lyr_type(itm_layer(it)) != kBpLayerSilkBot)
            all_silk_bot = 0;
        if (ref == g_bp.outline_range.last)
            break;
    }
    // Either sign is enough for the bottom side: all pads there, or an outline entirely on Silk
    // bottom. It is worked out each time the dialog opens and replaces an earlier choice; the user
    // can still change it in the next dialog.
    g_bp.bottom_side = pinlbl_all_bottom_pads() || all_silk_bot ? 1 : 0;
    ui_status_message(app, "PART: Create...");
    g_bp_dialog_app = app;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    DialogBoxParam(instance, "CREATE_PART1", app->window ? app->window->main : nullptr, bp_steps_proc, 0);
}

// ---- start, end and build ------------------------------------------------------------------

void bp_reset_state()
{
    // The filters must be carried over, since otherwise their pointers would be lost without a
    // release. The saved settings are needed until the command ends.
    SelectionFilter* area = g_bp.area_filter;
    SelectionFilter* pin = g_bp.pin_filter;
    TextStyle text = g_bp.saved_text;
    int snap = g_bp.saved_snap, ortho = g_bp.saved_ortho;
    g_bp = BpartState{};
    g_bp.area_filter = area;
    g_bp.pin_filter = pin;
    g_bp.saved_text = text;
    g_bp.saved_snap = snap;
    g_bp.saved_ortho = ortho;
}

// The text layer and D-code from the first item of the ranges in order,
// else the Silk top layer (made when missing), else the drawing layer.
DrawAttr bp_text_attr(AppState* app, const BpartRange* a, const BpartRange* b, const BpartRange* c)
{
    DrawAttr attr = app->attr ? *app->attr : DrawAttr{};
    Item* from = bp_range_first_item(*a);
    if (!from)
        from = bp_range_first_item(*b);
    if (!from)
        from = bp_range_first_item(*c);
    if (from) {
        attr.layer = itm_layer(from);
        attr.dcode = itm_aperture(from);
    } else {
        LayerRec* silk = nullptr;
        // A visible Silk top layer is preferred. When none is visible a number is requested for
        // that type, and a negative number means that none could be had; the drawing layer then
        // stays in `attr`.
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
            if (lyr_type(l) == kBpLayerSilkTop && lyr_is_visible(l)) {
                silk = l;
                break;
            }
        if (!silk) {
            int number = lyr_take_of_type(app, kBpLayerSilkTop, 1);
            silk = number >= 0 ? lyr_find(app->current_list, number) : nullptr;
        }
        if (silk)
            attr.layer = silk;
    }
    // The D-code may be missing from the aperture table, for example when there was no item to
    // take it from. A round aperture is then found or added.
    if (!apt_table_valid_index(app->apertures, attr.dcode))
        attr.dcode = apt_table_find_or_add_shape(app->apertures, kBpAptRound, unit_to_db(5.0, 0), 0, 0.0, nullptr,
                                                 nullptr);
    attr.width = -1;
    return attr;
}

void bp_add_text(AppState* app, ListHead* list, const char* text, const BpartTextPos& pos, DrawAttr attr)
{
    TextStyle style = pos.style;
    // The footprint stores the text readable from the top and centred, however the placeholder was
    // shown. Position, angle and scale still come from the click.
    style.flags = std::uint8_t(style.flags & ~kStyleMirror);
    style.just = kJustCentre;
    // Footprint coordinates are relative to the anchor: a click at x = 1500 with the anchor at
    // 1000 is stored as 500. The subtraction runs in 64 bits so that it cannot overflow.
    std::int32_t x = std::int32_t(std::int64_t(pos.x) - g_bp.anchor.x);
    std::int32_t y = std::int32_t(std::int64_t(pos.y) - g_bp.anchor.y);
    itm_add_text(app, list, text, x, y, x, y, &style, &attr, nullptr, 0);
}

LayerRec* bp_silk_top_made_off(AppState* app)
{
    LayerRec* silk = lyr_first_of_type(app->current_list, kBpLayerSilkTop);
    if (silk)
        return silk;
    int number = lyr_take_of_type(app, kBpLayerSilkTop, 1);
    silk = number >= 0 ? lyr_find(app->current_list, number) : nullptr;
    if (silk) {
        // A layer made just for this purpose starts switched off, while one that exists already is
        // returned as it is.
        lyr_change_draw_visible(silk, 0);
        lyr_change_flash_visible(silk, 0);
    }
    return silk;
}

void bp_text_unmirror(AppState* app, Item* it)
{
    ItemText& t = it->u.text;
    if (!t.style || !(t.style->flags & kStyleMirror))
        return;
    // The change is made on a scratch copy, so the style that the item points to is not altered
    // behind its back.
    TextStyle* plain = tstyle_scratch_copy(t.style);
    if (!plain)
        return;
    plain->flags = std::uint8_t(plain->flags & ~kStyleMirror);
    itm_text_update(app, it, t.x, t.y, t.x2, t.y2, plain);
    tstyle_scratch_free(plain);
}

void bp_turn_to_top(AppState* app, FootprintDef* fp)
{
    EditTransform& t = app->session->edit_transform;
    // The item routine takes its transform from the session, which the rest of the editor uses
    // too. It is saved here and put back straight after the lists are done.
    const EditTransform saved = t;
    t = EditTransform{0, 0, 0, 0, 0.0, 2};
    ListHead* texts[] = {lib_fp_refdes_graphics(fp), lib_fp_devname_graphics(fp)};
    sel_item_list_apply(app, lib_fp_graphics(fp), 7);
    for (ListHead* l : texts)
        sel_item_list_apply(app, l, 7);
    t = saved;
    // Pads and pins are no drawing items and are mirrored by hand, by changing the sign of x. This
    // works because their coordinates are already relative to the anchor: a pad at 300 moves to
    // -300.
    for (auto* pad = static_cast<PadNode*>(lib_fp_pads(fp) ? lib_fp_pads(fp)->first : nullptr); pad; pad = pad->next)
        pad->x = -pad->x;
    for (auto* pin = static_cast<CompPin*>(lib_fp_pins(fp) ? lib_fp_pins(fp)->first : nullptr); pin; pin = pin->next) {
        pin->x = -pin->x;
        pin->side = 0;
    }
    LayerRec* silk = nullptr;
    for (ListHead* l : {lib_fp_graphics(fp), texts[0], texts[1]}) {
        for (Item* it = itm_first(l); it; it = itm_next(it)) {
            if (itm_kind(it) == kItemText)
                bp_text_unmirror(app, it);
            // Items that are on Silk top already keep their layer. The layer is looked up at the
            // first item that needs it, so a footprint that needs none does not cause one to be
            // made.
            if (lyr_type(itm_layer(it)) == kBpLayerSilkTop)
                continue;
            if (!silk)
                silk = bp_silk_top_made_off(app);
            if (silk)
                itm_set_layer(it, silk);
        }
    }
}

}  // namespace

// ---- pin labels -------------------------------------------------------------------------------

int bpart_next_label(char* label, int size)
{
    if (!label || size < 2)
        return 0;
    int len = int(std::strlen(label));
    int start = 0;
    while (start < len && (label[start] < '0' || label[start] > '9'))
        ++start;
    // A label without a digit has nothing to count and is left as it is.
    if (start == len)
        return 0;
    int end = start;
    long long value = 0;
    // The limit stops the value from growing out of range; digits beyond it are skipped by the
    // next loop.
    while (end < len && label[end] >= '0' && label[end] <= '9' && value < 100000000LL)
        value = value * 10 + (label[end++] - '0');
    while (end < len && label[end] >= '0' && label[end] <= '9')
        ++end;
    // "A9" becomes "A10", "1A" becomes "2A" and "A1B" becomes "A2". Leading zeros are lost: "007"
    // becomes "8".
    char next[48];
    // a leading number keeps the text after it; a later one drops it
    if (start == 0)
        std::snprintf(next, sizeof next, "%lld%s", value + 1, label + end);
    else
        std::snprintf(next, sizeof next, "%.*s%lld", start, label, value + 1);
    int limit = size - 1 < kBpLabelChars ? size - 1 : kBpLabelChars;
    // The new label is built aside and copied back just when it fits. "9999999" would need eight
    // characters, so the result is 0 and the old label stays.
    if (int(std::strlen(next)) > limit)
        return 0;
    std::memcpy(label, next, std::strlen(next) + 1);
    return 1;
}

// ---- the command --------------------------------------------------------------------------------

int bpart_command(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    switch (event) {
    case 0: {
        if (!lyr_first_of_type(app->current_list, kBpLayerTop)) {
            ui_message_box(app, "Top layer MUST exist - Please assign TOP layer", "Build Part");
            app->command->done = 1;
            return 0;
        }
        ListHead* vias = dsn_via_list(app);
        if ((!vias || !vias->first) &&
            ui_ask_yes_no(app, "No VIAS in design. Only SMT parts can be defined.\nWould you like to run Pads->Vias ?",
                          "Build Part") == 10) {
            cmd_util_pads2via(app);
            ui_redraw_view(app);
        }
        TextStyle& ts = app->settings->text_style;
        // Saved before the style is changed below, and before the reset, which keeps this field.
        g_bp.saved_text = ts;
        ts.angle = 0.0;
        ts.just = kJustCentre;
        ts.flags = std::uint8_t(kStyleEditorDefault | (app->settings->part_name_mirror & 1 ? kStyleMirror : 0));
        ts.x_scale = 1.0;
        ts.slant = 0.0;
        app->command->done = 0;
        app->command->sub_state = 0;
        bp_reset_state();
        g_bp.active = 1;
        g_bp.step = 1;
        g_bp.pin_count = 1;
        g_bp.pins_in_line = 1;
        str_copy_n(bp_label(app), "1", kBpLabelChars + 1);
        bp_text_feedback(app, "REF");
        // Saved after the reset but before bp_modes, which switches the object snap for the first
        // step.
        g_bp.saved_snap = app_snap_object_on(app);
        g_bp.saved_ortho = app->session->ortho_mode;
        ui_ortho_set(app, 2);
        if (!g_bp.area_filter)
            g_bp.area_filter = edit_filter_new(app);
        if (!g_bp.pin_filter)
            g_bp.pin_filter = edit_filter_new(app);
        bp_modes(app);
        break;
    }
    case 1:
        if (!g_bp.active)
            return 0;
        switch (g_bp.step) {
        case 0:
        case 1: bp_text_point(app, x, y); break;
        case 2: bp_outline_point(app, x, y); break;
        case 3: bp_pin_point(app, x, y); break;
        default:
            g_bp.anchor = DbPoint{x, y};
            g_bp.anchor_set = 1;
            ui_draw_target_marker(app, x, y);
            bp_dialog(app);
            break;
        }
        break;
    case 3:
        mc_part_cancel(app);
        return 1;
    case 4:
        // Late events can arrive after a build or cancel has ended the state; they are turned away
        // here.
        if (!g_bp.active)
            return 0;
        if (g_bp.step == 2) {
            // In the outline step this event just forgets the first corner, so the user can start
            // the window again. In the other steps it leads to the dialog.
            g_bp.corner_set = 0;
            app->command->sub_state = 0;
            ui_feedback_set(app, 0, nullptr, nullptr);
        } else {
            if (g_bp.step == 3)
                g_bp.pin_count = 1;
            else
                ui_toolbar_build(app);
            bp_dialog(app);
        }
        break;
    case 5:
        // Marks another command as having taken over for the moment: the feedback goes and the
        // user's snap setting comes back, but the steps done so far are kept.
        g_bp.suspended = 1;
        ui_feedback_set(app, 0, nullptr, nullptr);
        app_snap_object_set(app, g_bp.saved_snap);
        return 1;
    case 6:
        g_bp.suspended = 0;
        // Undoes the suspension: ortho mode, filters, the feedback of the current step and the
        // modes are set up again.
        ui_ortho_set(app, 2);
        edit_filter_range_reset(g_bp.area_filter);
        edit_filter_range_reset(g_bp.pin_filter);
        if (g_bp.step <= 1)
            bp_text_feedback(app, g_bp.step == 0 ? "DEVNAME" : "REF");
        else if (g_bp.step == 3)
            ui_feedback_set(app, 40, nullptr, nullptr);
        else if (g_bp.step == 4)
            ui_feedback_set(app, 20, nullptr, nullptr);
        bp_modes(app);
        break;
    default:
        return 0;
    }
    // A click may have led through the dialog to a finished build or a cancel. The state is reset
    // then, and a prompt for the next step would be out of place.
    if (!app->command->done && g_bp.active)
        bp_status(app);
    return 1;
}

int cmd_util_bpart_create(AppState* app, int x, int y, int event) { return bpart_command(app, x, y, event); }

void bpart_redraw_anchor(AppState* app)
{
    if (g_bp.active && g_bp.anchor_set)
        ui_draw_target_marker(app, g_bp.anchor.x, g_bp.anchor.y);
}

const char* bpart_place_text() { return g_bp.active ? g_bp.place_text : nullptr; }

int bpart_build(AppState* app)
{
    // An empty name means that no name command came before, or that it held just blanks; nothing
    // is created then.
    if (!app || !g_bp.name[0])
        return 0;
    // a text that is not added needs no layer (nor a Silk top layer made for it)
    DrawAttr device_attr{}, refdes_attr{};
    if (g_bp.device_set)
        device_attr = bp_text_attr(app, &g_bp.device_range, &g_bp.refdes_range, &g_bp.outline_range);
    if (g_bp.refdes_set)
        refdes_attr = bp_text_attr(app, &g_bp.refdes_range, &g_bp.device_range, &g_bp.outline_range);
    LibList* library = dsn_footprint_list(app, 0);
    // Checked again although the dialog has tested it, because a macro reaches this point without
    // the dialog.
    if (lib_footprint_find(library, g_bp.name))
        return 0;
    // Recording is off while the footprint is made. Each way out after this line must pop it
    // again, including the failure just below.
    undo_push_recording(0);
    undo_clear_current(app);
    FootprintDef* fp = lib_fp_create(library, g_bp.name);
    if (!fp) {
        undo_pop_recording();
        return 0;
    }
    if (pinlbl_numbering())
        pinlbl_draw_all(app);  // the labels are drawn exclusive-or: drawing again erases
    DbPoint origin = g_bp.anchor;
    // May move the origin, so the anchor is read back before outline and texts are shifted by it;
    // otherwise they would not line up with the pins.
    pinlbl_to_pins(app, fp, &origin, g_bp.anchor_set);
    g_bp.anchor = origin;
    g_bp.anchor_set = 1;
    for (ItemRef* ref = g_bp.outline_range.first; ref; ref = ref->next) {
        if (Item* it = ref_item(ref))
            itm_copy_offset(app, it, lib_fp_graphics(fp), nullptr, g_bp.anchor.x, g_bp.anchor.y, 0);
        if (ref == g_bp.outline_range.last)
            break;
    }
    if (g_bp.device_set)
        bp_add_text(app, lib_fp_devname_graphics(fp), "DEVNAME", g_bp.device_pos, device_attr);
    if (g_bp.refdes_set)
        bp_add_text(app, lib_fp_refdes_graphics(fp), "REF", g_bp.refdes_pos, refdes_attr);
    if (g_bp.bottom_side)
        bp_turn_to_top(app, fp);
    lib_fp_update_box(app, fp);
    undo_pop_recording();
    edit_sel_clear(app, 1);
    return 1;
}

// ---- macro commands -------------------------------------------------------------------------

int mc_part_modify(AppState* app, int step)
{
    if (!app || !g_bp.active || step < 0 || step > 4)
        return 0;
    g_bp.step = step;
    g_bp.modify_one = 1;
    switch (step) {
    case 0:
    case 1:
        // The earlier pick is taken out of the selection first, so that the new one replaces it
        // and does not add to it.
        bp_drop_range(app, step == 0 ? &g_bp.device_range : &g_bp.refdes_range);
        bp_text_feedback(app, step == 0 ? "DEVNAME" : "REF");
        break;
    case 2:
        bp_drop_range(app, &g_bp.outline_range);
        g_bp.corner_set = 0;
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 3:
        str_copy_n(bp_label(app), "1", kBpLabelChars + 1);
        g_bp.pins_in_line = 1;
        // The labels have to be drawn once more, which erases them, while they are still known;
        // after pinlbl_clear there would be nothing left to draw.
        if (pinlbl_numbering())
            pinlbl_draw_all(app);
        pinlbl_clear();
        bp_start_pins(app);
        break;
    default:
        ui_feedback_set(app, 20, nullptr, nullptr);
        break;
    }
    bp_modes(app);
    bp_status(app);
    return 1;
}

// The footprint name field holds 16 characters and a macro may bring more:
// the name is cut as the design cuts footprint names.
int mc_part_name(const char* text)
{
    const char* from = text ? text : "";
    // Leading blanks are skipped before the copy, so they do not use up any of the 16 characters;
    // trailing ones are trimmed after it. A null text leaves the name empty, and the build then
    // refuses.
    while (*from == ' ' || *from == '\t')
        ++from;
    str_copy_n(g_bp.name, from, sizeof g_bp.name);
    str_trim(g_bp.name);
    fp_name_cut(g_bp.name);
    return 1;
}

int mc_part_build(AppState* app)
{
    if (!app)
        return 0;
    app_mark_modified(app);
    int built = bpart_build(app);
    // The clean-up runs whether or not the footprint was built, and the result is kept aside
    // because the state is gone afterwards.
    mc_part_cancel(app);
    return built;
}

int mc_part_cancel(AppState* app)
{
    if (!app)
        return 0;
    // Labels may exist without an active build, so either one is reason enough to erase and clear
    // them.
    if (g_bp.active || pinlbl_count()) {
        str_copy_n(bp_label(app), "1", kBpLabelChars + 1);
        if (pinlbl_numbering())
            pinlbl_draw_all(app);
        pinlbl_clear();
        pinlbl_clear_numbering();
        if (g_bp.anchor_set)
            ui_draw_target_marker(app, g_bp.anchor.x, g_bp.anchor.y);
    }
    // Read before the reset, which clears the flag that is needed further down.
    bool was_active = g_bp.active != 0;
    if (g_bp.pin_filter) {
        // The filter points into the build state, so the hook is taken off before the filter is
        // released.
        g_bp.pin_filter->accept = nullptr;
        g_bp.pin_filter->accept_enabled = 0;
        g_bp.pin_filter->accept_data = nullptr;
    }
    edit_filter_free(app, g_bp.area_filter);
    edit_filter_free(app, g_bp.pin_filter);
    // The reset below carries both pointers over, so they have to be null by then or the next
    // start would use freed filters.
    g_bp.area_filter = g_bp.pin_filter = nullptr;
    edit_sel_clear(app, 1);
    ui_feedback_set(app, 0, nullptr, nullptr);
    // The saved settings are valid just when a build was started; without one, writing them back
    // would overwrite the user's settings with zeros.
    if (was_active) {
        app_snap_object_set(app, g_bp.saved_snap);
        ui_ortho_set(app, g_bp.saved_ortho);
        app->settings->text_style = g_bp.saved_text;
    }
    bp_reset_state();
    if (was_active) {
        if (app->command)
            app->command->done = 1;
        ui_toolbar_build(app);
    }
    g_bp.bottom_side = 0;
    return 1;
}

int mc_part_backside(int side)
{
    g_bp.bottom_side = side ? 1 : 0;
    return 1;
}

int mc_set_pininline(AppState* app)
{
    g_bp.pins_in_line = g_bp.pins_in_line ? 0 : 1;
    ui_toolbar_check_inline_pins(app, g_bp.pins_in_line);
    return 1;
}

int mc_partname_Turn(AppState* app)
{
    if (!app)
        return 0;
    double a = app->settings->text_style.angle + app->session->angles[1];
    // Keeps the angle from 0 up to, but not including, 360: 270 + 90 gives 0. fmod keeps the sign,
    // so 0 - 90 gives -90, and the next step turns that into 270.
    a = std::fmod(a, 360.0);
    if (a < 0)
        a += 360.0;
    app->settings->text_style.angle = a;
    return 1;
}

int mc_partname_Mirror(AppState* app, int on)
{
    if (!app)
        return 0;
    std::uint8_t& flags = app->settings->text_style.flags;
    flags = std::uint8_t(on ? flags | kStyleMirror : flags & ~kStyleMirror);
    return 1;
}

int bpart_bottom_side() { return g_bp.bottom_side; }
int bpart_pins_in_line() { return g_bp.pins_in_line; }
const char* bpart_name() { return g_bp.name; }
