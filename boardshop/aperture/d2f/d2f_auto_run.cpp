// Automatic draw-to-flash: the interactive command (661) with its options
// dialog D2FAUTO_INIT, the run over the search area as one undo step, the
// order of the layer passes and the mask- and drill-guided scans.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/d2f/d2f.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// D2FAUTO_INIT controls
constexpr int kAutoOk = 5001, kAutoCancel = 5002, kAutoMaskTop = 5010, kAutoMaskBottom = 5011, kAutoDrill = 5012,
              kAutoEntire = 5020, kAutoWindow = 5021, kAutoExclude = 5030, kAutoSingle = 5031, kAutoMaxW = 5040,
              kAutoMaxH = 5041, kAutoMinW = 5042, kAutoTol = 5043, kAutoFilter = 5044, kAutoUnit0 = 5050,
              kAutoViewAll = 5060, kAutoMaintain = 5061;

// Database units per mil; the sizes below are built from it. One mil is 0.0254 mm, so 5000 units
// are 0.01 mm.
constexpr std::int32_t kMil = 12700;
// Half a mil: 12700 / 2 = 6350.
constexpr std::int32_t kAutoMilsTolerance = 6350;   // least tolerance in mils
constexpr std::int32_t kAutoOtherTolerance = 5000;  // least tolerance in the other unit systems
constexpr std::int32_t kAutoFirstSize = 200 * kMil;
constexpr std::int32_t kAutoFirstTolerance = 2 * kMil;
constexpr std::int32_t kAutoFallbackMinWidth = 15 * kMil;  // a design without lines
// Serves two ends: as the corner coordinate of a run without a chosen window, which job_init then
// clips to the real extents, and as the starting "far away" distance in nearest_to_hit.
constexpr std::int32_t kAutoWhole = 715000000;
// Bit that the interactive command ORs into the session's select_mode while it waits for corners.
// The old mode is kept in g_auto_cmd.saved_mode.
constexpr int kAutoGroupMode = 128;
constexpr int kAutoFilterText = 80;
constexpr int kCmdFlags = 10500, kCmdLimits = 10501, kCmdGuides = 10624, kCmdEntire = 10634;
constexpr int kMaskTopType = 11, kMaskBottomType = 12, kTopType = 0, kBottomType = 3, kNcType = 21;

// The dialog's values kept for the program run.
struct AutoDialog {
    int entire = 1;        // "Process Entire Layer"
    // 1 ticks the kAutoViewAll button and 0 the kAutoMaintain button. The value also goes out with
    // kCmdFlags and ends in the job's view_all.
    int view_all = 0;      // "Maintain View"
    // Compared with the present state at the next opening, so that a guide whose layers have just
    // appeared can be ticked without undoing a tick the user removed earlier.
    int had[3] = {0, 0, 0};  // the guides' layers existed at the previous opening
};
AutoDialog g_auto_dlg;

// The interactive command's own state.
struct AutoCommand {
    // Set around d2f_auto_run, so that events reaching the command while the run is still working
    // start nothing new.
    int running = 0;
    // The corner awaited next, 1 or 2; first holds a usable point while this is 2.
    int corner = 1;
    DbPoint first{};
    std::uint8_t saved_mode = 0;
};
AutoCommand g_auto_cmd;

// True while a macro plays; a state without a command record counts as not playing. Dialogs,
// status text and view changes depend on this.
bool run_playing(AppState* state)
{
    return state->command && state->command->macro_running;
}

// Without settings the answer is 0, which least_tolerance treats as mils.
int unit_of(AppState* state)
{
    return state->settings ? state->settings->unit_system : 0;
}

std::int32_t least_tolerance(AppState* state)
{
    return unit_of(state) == 0 ? kAutoMilsTolerance : kAutoOtherTolerance;
}

// Looks through the whole current list, not just the displayed layers, so a hidden mask layer
// still counts as a guide.
bool has_type(AppState* state, int type)
{
    for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
        if (l->type == type)
            return true;
    return false;
}

// The layer types that take the drill-guided scan when guide bit 4 is set.
bool inner_type(int type)
{
    return type == 1 || type == 2 || type == 14;
}

// the guides whose layers exist: mask top, mask bottom, drill data
void guides_present(AppState* state, int present[3])
{
    // A mask guide needs both partners: the mask layer and the outer layer it is checked against.
    // One without the other leaves the guide unavailable.
    present[0] = has_type(state, kMaskTopType) && has_type(state, kTopType);
    present[1] = has_type(state, kMaskBottomType) && has_type(state, kBottomType);
    bool nc = false, inner = false;
    for (LayerRec* l = lyr_first(state->current_list); l; l = l->next) {
        // An NC layer without hits does not count, since drill_scan would have no positions to
        // search. Once one layer has qualified, the hit test is skipped for the rest.
        nc = nc || (l->type == kNcType && nc_layer_has_hits(state, l));
        inner = inner || inner_type(l->type);
    }
    present[2] = nc && inner;
}

// Tells the user something in either mode. A playing macro gets the timed box, which takes no
// icon; otherwise the box waits for OK and shows the given icon.
void run_tell(AppState* state, const char* text, unsigned icon)
{
    if (run_playing(state))
        ui_message_box_timed_excl(state, text, kAutoCaption, 30);
    else
        ui_message_box_style(state, text, kAutoCaption, MB_OK | icon);
}

// ---- D2FAUTO_INIT ----

struct AutoDlgState {
    AppState* app;
    // Bits 1, 2 and 4 for mask top, mask bottom and drill, as worked out at opening to set the
    // ticks. The OK branch reads the check boxes themselves, so later clicks do not change this
    // field.
    int guides;
};

void show_size(HWND dlg, AppState* app, int id, std::int32_t value)
{
    SetDlgItemText(dlg, id, unit_format_db_cur_trimmed(app, value));
}

// Handles the options dialog in both directions: opening fills the controls from the job record,
// and OK checks them and posts them as macro commands instead of writing the job directly. The
// dialog's result tells cmd_auto_draw_to_flash whether to go on to the corners (kAutoOk) or to end
// (kAutoCancel).
LRESULT auto_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* st = reinterpret_cast<AutoDlgState*>(lp);
        // Later messages do not carry the pointer, so it is stored in the dialog for the
        // WM_COMMAND branch. The record lives on the caller's stack, which lasts as long as the
        // modal dialog.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        AppState* app = st->app;
        D2fAutoJob* job = d2f_auto_job();
        ui_place_center(app, dlg);
        int present[3] = {0, 0, 0};
        guides_present(app, present);
        // On first use the defaults are written straight into the job, and the flag is cleared at
        // once. Even a cancelled dialog therefore uses up the first use, and the next opening
        // shows the job's values.
        if (d2f_auto_first_use()) {
            job->max_width = job->max_height = kAutoFirstSize;
            const std::int32_t typical = d2f_typical_trace_width(app);
            // One mil above the typical trace keeps such traces below the least pad width: a
            // typical width of 101600 (8 mils) gives 114300 (9 mils). A result of 0 means no
            // usable line was found.
            job->min_width = typical > 0 ? typical + kMil : kAutoFallbackMinWidth;
            job->tolerance = kAutoFirstTolerance;
            st->guides = (present[0] ? 1 : 0) | (present[1] ? 2 : 0) | (present[2] ? 4 : 0);
            job->exclude_flashes = 1;
            job->ignore_single = 0;
            g_auto_dlg.view_all = 0;
            g_auto_dlg.entire = 1;
            d2f_auto_first_use_done();
        } else {
            st->guides = job->guides;
            // Starts from the guides last set. Layers that appeared since the previous opening
            // tick their guide, and missing layers clear it. With guides 1, had {1,0,0} and
            // present {1,0,1}, bit 4 is added and the result is 5.
            for (int k = 0; k < 3; ++k) {
                if (present[k] && !g_auto_dlg.had[k])
                    st->guides |= 1 << k;
                if (!present[k])
                    st->guides &= ~(1 << k);
            }
        }
        // Has to follow the comparison above, which needs the state of the previous opening.
        for (int k = 0; k < 3; ++k)
            g_auto_dlg.had[k] = present[k];
        const int ids[3] = {kAutoMaskTop, kAutoMaskBottom, kAutoDrill};
        for (int k = 0; k < 3; ++k) {
            CheckDlgButton(dlg, ids[k], (st->guides >> k) & 1 ? BST_CHECKED : BST_UNCHECKED);
            EnableWindow(GetDlgItem(dlg, ids[k]), present[k] ? TRUE : FALSE);
        }
        show_size(dlg, app, kAutoMaxW, job->max_width);
        show_size(dlg, app, kAutoMaxH, job->max_height);
        show_size(dlg, app, kAutoMinW, job->min_width);
        show_size(dlg, app, kAutoTol, job->tolerance);
        for (int id = kAutoUnit0; id < kAutoUnit0 + 4; ++id)
            SetDlgItemText(dlg, id, unit_name_cur(app));
        // CheckRadioButton clears the whole id range before ticking one button, so the two ids of
        // a pair must stay neighbours with no other control's id between them.
        CheckRadioButton(dlg, kAutoEntire, kAutoWindow, g_auto_dlg.entire ? kAutoEntire : kAutoWindow);
        CheckRadioButton(dlg, kAutoViewAll, kAutoMaintain, g_auto_dlg.view_all ? kAutoViewAll : kAutoMaintain);
        CheckDlgButton(dlg, kAutoExclude, job->exclude_flashes ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kAutoSingle, job->ignore_single ? BST_CHECKED : BST_UNCHECKED);
        SendDlgItemMessage(dlg, kAutoFilter, EM_LIMITTEXT, kAutoFilterText, 0);
        SetDlgItemText(dlg, kAutoFilter, job->filter);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* st = reinterpret_cast<AutoDlgState*>(GetWindowLongPtr(dlg, DWLP_USER));
    AppState* app = st->app;
    const int id = LOWORD(wp);
    switch (id) {
    case kAutoMaskTop:
    case kAutoMaskBottom:
    case kAutoDrill:
    case kAutoExclude:
    case kAutoSingle:
        // The handler flips the tick itself, which suits plain check boxes. With an automatic
        // style in the dialog resource a click would flip the tick twice and appear to do nothing.
        CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        return TRUE;
    case kAutoEntire:
    case kAutoWindow:
        CheckRadioButton(dlg, kAutoEntire, kAutoWindow, id);
        return TRUE;
    case kAutoViewAll:
    case kAutoMaintain:
        CheckRadioButton(dlg, kAutoViewAll, kAutoMaintain, id);
        return TRUE;
    case kAutoOk: {
        // Without the drill guide, thermals and donuts on inner layers are left as draws, so the
        // user is asked first. Only displayed layers are looked at, because auto_layers works on
        // just those. Any answer but Yes returns to the open dialog.
        const bool drill = IsDlgButtonChecked(dlg, kAutoDrill) == BST_CHECKED;
        if (!drill) {
            bool inner = false;
            for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l))
                inner = inner || inner_type(l->type);
            if (inner &&
                ui_message_box_style(app,
                                     "Automatic draw to flash can NOT convert thermals and//or donuts without drill "
                                     "data!\nProceed with conversion?",
                                     kAutoCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return TRUE;
        }
        std::int32_t v[4] = {0, 0, 0, 0};
        const int fields[4] = {kAutoMaxW, kAutoMaxH, kAutoMinW, kAutoTol};
        // A result of 13 leaves the dialog open with nothing posted yet. The four slots are
        // largest width, largest height, least width and tolerance, in that order.
        for (int k = 0; k < 4; ++k)
            if (ui_dlg_read_coord(dlg, fields[k], unit_of(app), &v[k]) == 13)
                return TRUE;
        const std::int32_t least = least_tolerance(app);
        // Zero is accepted as a tolerance, and otherwise the value must reach the least one. In
        // mils, 1 to 6349 are refused and 6350 passes. The comparison is made in database units,
        // whatever unit the field shows.
        if (v[3] < 0 || (v[3] >= 1 && v[3] < least)) {
            char text[128];
            std::snprintf(text, sizeof text, "Tolerance Must be 0 or Greater than %s",
                          unit_format_db_cur_trimmed(app, least));
            ui_message_box_style(app, text, "Value Invalid", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dlg, kAutoTol));
            return TRUE;
        }
        // Checks width, then height, against the least pad width v[2]. The focus goes to the first
        // field that fails, and the dialog stays open.
        for (int k = 0; k < 2; ++k)
            if (v[k] < v[2]) {
                char text[128];
                std::snprintf(text, sizeof text, "Selection Window dimension must be at least %s",
                              unit_format_db_cur_trimmed(app, v[2]));
                ui_message_box_style(app, text, "Value Invalid", MB_OK | MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dlg, fields[k]));
                return TRUE;
            }
        // One byte more than the edit limit leaves room for the terminating null.
        char filter[kAutoFilterText + 1] = "";
        GetDlgItemText(dlg, kAutoFilter, filter, sizeof filter);
        g_auto_dlg.entire = IsDlgButtonChecked(dlg, kAutoEntire) == BST_CHECKED ? 1 : 0;
        g_auto_dlg.view_all = IsDlgButtonChecked(dlg, kAutoViewAll) == BST_CHECKED ? 1 : 0;
        const int exclude = IsDlgButtonChecked(dlg, kAutoExclude) == BST_CHECKED ? 1 : 0;
        const int single = IsDlgButtonChecked(dlg, kAutoSingle) == BST_CHECKED ? 1 : 0;
        const int top = IsDlgButtonChecked(dlg, kAutoMaskTop) == BST_CHECKED ? 1 : 0;
        const int bottom = IsDlgButtonChecked(dlg, kAutoMaskBottom) == BST_CHECKED ? 1 : 0;
        // The values follow the argument order of the option setters: exclude, single, view for
        // the flags; width, height, least width, tolerance for the limits; top, bottom, drill for
        // the guides. They are posted ahead of kCmdEntire because the run reads its options from
        // the job record.
        cmd_macro_post(app, kCmdFlags, 0, exclude, single, g_auto_dlg.view_all, 0, nullptr);
        cmd_macro_post(app, kCmdLimits, v[0], v[1], v[2], v[3], 0, filter);
        cmd_macro_post(app, kCmdGuides, top, bottom, drill ? 1 : 0, 0, 0, nullptr);
        if (!g_auto_dlg.entire) {
            // kAutoOk makes the calling command carry on and ask for the two corners of the search
            // window.
            EndDialog(dlg, kAutoOk);
            return TRUE;
        }
        // For the entire layer no corners are needed, so the dialog answers as if cancelled. That
        // ends the interactive command, and the run is left to kCmdEntire, posted next.
        EndDialog(dlg, kAutoCancel);
        cmd_macro_post(app, kCmdEntire, 0, 0, 0, 0, 0, nullptr);
        return TRUE;
    }
    // IDOK arrives from the Enter key, the OK button having its own id. Enter moves on to the next
    // control instead of closing the dialog.
    case IDOK:
        SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
        return TRUE;
    case kAutoCancel:
    case IDCANCEL:
        EndDialog(dlg, kAutoCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the run ----

Box clip_box(const Box& a, const Box& b)
{
    // The intersection is made on a copy, so both arguments stay as they were. The result has to
    // go through box_exists before use where the boxes may not overlap.
    Box c = a;
    geo_box_intersect(&c, &b);
    return c;
}

bool box_exists(const Box& b)
{
    // Equal edges still count as a box, so a layer holding one exactly vertical or horizontal
    // extent of zero width is not skipped.
    return b.minx <= b.maxx && b.miny <= b.maxy;
}

// the layer's extents clipped to the search area, drawn as feedback
bool layer_area(AppState* state, D2fAutoJob* job, LayerRec* layer)
{
    Box extents{};
    sel_box_empty(&extents);
    sel_layer_extents(state, layer, &extents);
    // Stored in the job because the scans read the area from there, not from this function's
    // result. It is overwritten even when false is returned.
    job->layer_area = clip_box(extents, job->search_area);
    if (!box_exists(job->layer_area))
        return false;
    // Playing macros draw no feedback.
    if (!run_playing(state))
        draw_inverted_rect(state, job->layer_area.minx, job->layer_area.maxy, job->layer_area.maxx,
                           job->layer_area.miny);
    return true;
}

void run_status(AppState* state, const char* text)
{
    if (!run_playing(state))
        ui_status_message(state, text);
}

// The mask objects smaller than the largest pad and in the area: the
// openings of the mask layer. 5 done, 8 stopped.
int mask_scan(AppState* state, D2fAutoJob* job, LayerRec* layer, LayerRec* mask)
{
    // A layer outside the search area is a normal end, not a stop, so the run goes on to the next
    // layer.
    if (!layer_area(state, job, layer))
        return kAutoAreaDone;
    char mask_label[64] = "", layer_label[64] = "", text[200];
    lyr_label(mask, mask_label);
    lyr_label(layer, layer_label);
    std::snprintf(text, sizeof text, "Auto D2F: Extracting data from mask layer %s ...", mask_label);
    run_status(state, text);
    // The mask opening has to fit the larger of the two pad limits, since its orientation is not
    // considered here.
    const std::int32_t most = std::max(job->max_width, job->max_height);
    const Box& area = job->layer_area;
    ListHead picked{};
    SelectionFilter* filter = d2f_filter_new(state, mask, 1, "");
    if (!filter) {
        d2f_auto_no_memory(state);
        return kAutoAbort;
    }
    pick_add_area(state, area.minx, area.maxy, area.maxx, area.miny, 1, filter, &picked);
    edit_filter_free(state, filter);
    ref_list_unhighlight(&picked);
    ListHead openings{};
    // At least 1, so that the percentage never divides by zero.
    const int total = std::max(1, ref_list_count(&picked));
    int counted = 0;
    while (ItemRef* r = ref_list_pop(&picked)) {
        ui_progress_nocancel(text, 100 * counted++ / total);
        Box b{};
        // Both sides must be strictly smaller: with a limit of 2540000 an object exactly that wide
        // is dropped.
        bool keep = ref_extents(state, r, &b) && b.maxx - b.minx < most && b.maxy - b.miny < most;
        // The area pick can bring in pads that merely reach into the area. A pad stays only if its
        // centre lies inside; other objects need no such test.
        if (keep && ref_pad(r)) {
            // The sum is formed in 64 bits so that two large coordinates cannot overflow before
            // the division.
            const std::int32_t cx = std::int32_t((std::int64_t(b.minx) + b.maxx) / 2);
            const std::int32_t cy = std::int32_t((std::int64_t(b.miny) + b.maxy) / 2);
            keep = geo_point_in_box(cx, cy, &area);
        }
        // A popped reference belongs to this loop and must go one way or the other: into openings
        // or released.
        if (keep)
            ref_list_append(&openings, r);
        else
            ref_release(r);
    }
    if (!openings.first) {
        ui_progress_close();
        return kAutoAreaDone;
    }
    std::snprintf(text, sizeof text, "Auto D2F: Checking mask layer %s against layer %s ...", mask_label,
                  layer_label);
    run_status(state, text);
    const int count = std::max(1, ref_list_count(&openings));
    int taken = 0;
    int result = kAutoAreaDone;
    while (ItemRef* first = ref_list_pop(&openings)) {
        // the opening: the mask object with every mask object touching it
        ListHead opening{};
        ref_list_append(&opening, first);
        // Passes repeat until one adds nothing, because a newly joined object can touch others
        // already passed over. If A touches B and B touches C, with C ahead of B in the list, the
        // first pass adds B and the second adds C.
        for (bool joined = true; joined;) {
            joined = false;
            for (ItemRef* r = static_cast<ItemRef*>(openings.first); r;) {
                // Taken before the reference moves to the other list, as appending it there
                // changes its link.
                ItemRef* next = r->next;
                for (ItemRef* o = static_cast<ItemRef*>(opening.first); o; o = o->next)
                    if (d2f_auto_distance(state, o, r) < 1) {
                        ref_list_remove(&openings, r);
                        ref_list_append(&opening, r);
                        joined = true;
                        break;
                    }
                r = next;
            }
        }
        taken += ref_list_count(&opening);
        ui_progress_nocancel(text, 100 * taken / count);
        Box window{};
        ref_list_extents(state, &opening, &window);
        // The box is all that is needed from here on, so the mask references can go before
        // anything is converted.
        ref_release_list(&opening);
        job->search_window = window;
        // Each turn picks the objects under the opening afresh and tries them as seeds. The loop
        // ends when a turn converts nothing or the run is stopped.
        for (;;) {
            if (d2f_abort_check(state)) {
                result = kAutoAbort;
                break;
            }
            ListHead objects{};
            if (d2f_auto_pick(state, job, window, &objects) < 0) {
                d2f_auto_no_memory(state);
                result = kAutoAbort;
                break;
            }
            bool converted = false;
            while (ItemRef* seed = ref_list_pop(&objects)) {
                if (d2f_auto_examined(job, seed)) {
                    ref_release(seed);
                    continue;
                }
                // Builds job->group from the seed and the objects connected to it. After this call
                // seed is no longer released here; the group goes through d2f_auto_group_free.
                if (!d2f_auto_group_grow(state, job, seed, &objects, kAutoConnect, 0)) {
                    d2f_auto_no_memory(state);
                    result = kAutoAbort;
                    break;
                }
                int r = kAutoNotPad;
                // A group of one object that is a pad already needs no conversion. Its result
                // stays kAutoNotPad and the next seed is tried.
                const bool lone_pad = job->group && !job->group->next && ref_pad(job->group->ref);
                if (!lone_pad)
                    r = d2f_auto_group_convert(state, job);
                d2f_auto_group_free(job);
                if (r == kAutoAbort) {
                    result = kAutoAbort;
                    break;
                }
                if (r == kAutoGoOn) {
                    // the conversion may have taken mask objects still waiting
                    for (ItemRef* w = static_cast<ItemRef*>(openings.first); w;) {
                        // Items deleted by the conversion must leave the waiting list, or a later
                        // turn would measure distances against them.
                        ItemRef* next = w->next;
                        if (d2f_was_deleted(w)) {
                            ref_list_remove(&openings, w);
                            ref_release(w);
                        }
                        w = next;
                    }
                    converted = true;
                    // The remaining objects were picked before the conversion and may no longer
                    // exist, so they are released and not tried as seeds.
                    break;
                }
            }
            ref_release_list(&objects);
            // after a conversion the opening is picked again
            if (!converted || result == kAutoAbort)
                break;
        }
        // Carries a stop out of the outer loop; the openings still waiting are released below in
        // both cases.
        if (result == kAutoAbort)
            break;
    }
    ref_release_list(&openings);
    ui_progress_close();
    return result;
}

// the object the hit lies on (shape distance below 1), else the nearest
ItemRef* nearest_to_hit(AppState* state, ListHead* objects, std::int32_t x, std::int32_t y, bool* on)
{
    // Keeps the first of equally near objects. An object without a usable shape gets the far
    // distance, so it is returned only when nothing nearer exists. The result is null for an empty
    // list alone and still belongs to that list.
    ItemRef* best = nullptr;
    std::int32_t best_d = kAutoWhole;
    for (ItemRef* r = static_cast<ItemRef*>(objects->first); r; r = r->next) {
        ShapeRec shape{};
        chk_shape_clear(&shape);
        std::int32_t d = kAutoWhole;
        if (chk_item_to_shapes(state, r, &shape)) {
            DbPoint near{};
            d = chk_shape_point_distance(state, &shape, x, y, &near);
            // Negative distances are raised to 0, so points inside different shapes rank equal and
            // the earlier object wins.
            d = d < 0 ? 0 : d;
        }
        if (!best || d < best_d) {
            best = r;
            best_d = d;
        }
    }
    *on = best && best_d < 1;
    return best;
}

// The hits of the NC layer's drill paths in the layer area, each searched
// for a pad. 5 done, 8 stopped.
int drill_scan(AppState* state, D2fAutoJob* job, LayerRec* layer, LayerRec* nc)
{
    if (!layer_area(state, job, layer))
        return kAutoAreaDone;
    // The positions are gathered before the search starts, so the scan knows their number for the
    // progress display and does not walk the NC paths while objects are being converted.
    std::vector<DbPoint> hits;
    for (NcPath* p = nc_layer_first_path(nc); p; p = nc_path_next(nc->nc_paths, p)) {
        if (nc_path_kind(p) != 2 && nc_path_kind(p) != 3)
            continue;
        for (NcLoc* loc = nc_drill_hits(p); loc; loc = nc_loc_next(loc)) {
            const DbPoint at = nc_loc_point(loc);
            if (geo_point_in_box(at.x, at.y, &job->layer_area))
                hits.push_back(at);
        }
    }
    if (hits.empty())
        return kAutoAreaDone;
    char nc_label[64] = "", layer_label[64] = "", text[200];
    lyr_label(nc, nc_label);
    lyr_label(layer, layer_label);
    std::snprintf(text, sizeof text, "Auto D2F: Checking drill data on layer %s against layer %s ...", nc_label,
                  layer_label);
    run_status(state, text);
    // Half the side of a square centred on the hit, large enough for the biggest pad plus
    // tolerance. With 200 and 2 mils it is (2540000 + 25400) / 2 = 1282700, or 101 mils to each
    // side.
    const std::int64_t half = (std::int64_t(std::max(job->max_width, job->max_height)) + job->tolerance) / 2;
    int result = kAutoAreaDone;
    for (std::size_t k = 0; k < hits.size() && result != kAutoAbort; ++k) {
        ui_progress_nocancel(text, int(100 * k / hits.size()));
        if (d2f_abort_check(state)) {
            result = kAutoAbort;
            break;
        }
        const DbPoint h = hits[k];
        // Box is filled in the order minx, maxy, maxx, miny, hence plus half in second place and
        // minus half in last.
        Box window{std::int32_t(h.x - half), std::int32_t(h.y + half), std::int32_t(h.x + half),
                   std::int32_t(h.y - half)};
        job->search_window = window;
        ListHead objects{};
        if (d2f_auto_pick(state, job, window, &objects) < 0) {
            d2f_auto_no_memory(state);
            result = kAutoAbort;
            break;
        }
        ItemRef* only = static_cast<ItemRef*>(objects.first);
        // Nothing near the hit, or a single object that is already a pad, leaves nothing to
        // convert.
        const bool lone_pad = only && !only->next && ref_pad(only);
        if (!only || lone_pad) {
            ref_release_list(&objects);
            continue;
        }
        bool on = false;
        ItemRef* nearest = nearest_to_hit(state, &objects, h.x, h.y, &on);
        // The group is grown from copies, while objects keeps the originals and releases them at
        // the end of the turn. The nearest object is left out because it becomes the seed, and
        // examined ones are not offered again.
        ListHead rest{};
        for (ItemRef* r = static_cast<ItemRef*>(objects.first); r; r = r->next)
            if (r != nearest && !d2f_auto_examined(job, r))
                if (ItemRef* c = ref_copy(r))
                    ref_list_append(&rest, c);
        ItemRef* seed = ref_copy(nearest);
        int r = kAutoNotPad;
        if (seed && !d2f_auto_examined(job, seed)) {
            if (!d2f_auto_group_grow(state, job, seed, &rest, kAutoConnect, 0)) {
                d2f_auto_no_memory(state);
                r = kAutoAbort;
            } else if (on) {
                r = d2f_auto_group_convert(state, job);
            } else {
                r = d2f_auto_around_hole(state, job, h.x, h.y, &rest);
            }
        } else if (seed) {
            // An examined seed was not handed to d2f_auto_group_grow, so the copy is released
            // here.
            ref_release(seed);
        }
        d2f_auto_group_free(job);
        ref_release_list(&rest);
        ref_release_list(&objects);
        // The loop condition sees the stop, after this turn's lists and group have been freed.
        if (r == kAutoAbort)
            result = kAutoAbort;
    }
    ui_progress_close();
    return result;
}

// the NC data layers that drill the layer (through the drill layer sets), at most two
int drilling_layers(AppState* state, LayerRec* layer, LayerRec* out[2])
{
    // The caller must pass out filled with null, since out[0] is compared before anything is
    // stored. Two sets that share one NC layer yield it once, which keeps the same hits from being
    // scanned twice.
    int n = 0;
    for (LayerSet* set = lyr_set_first_nonempty(dsn_layer_sets(state)); set && n < 2; set = lyr_set_next_nonempty(set)) {
        if (lyr_set_type(set) != 1 || !lyr_set_member_of(set, layer->number))
            continue;
        LayerRec* nc = lyr_set_drill(set);
        if (nc && nc != out[0])
            out[n++] = nc;
    }
    return n;
}

// One layer by its type: 0 stops the run.
int auto_layer(AppState* state, D2fAutoJob* job, LayerRec* layer)
{
    // The d2f_auto functions called from the scans receive the job and not the layer, so this must
    // be set before any of them runs.
    job->layer = layer;
    int r = kAutoAreaDone;
    LayerRec* mask = nullptr;
    // Type 0 is paired with guide bit 1 and mask type 11, type 3 with bit 2 and mask type 12. If
    // the bit is set but no such mask layer exists, mask stays null and the plain scan at the end
    // is used.
    if ((layer->type == kTopType && (job->guides & 1)) || (layer->type == kBottomType && (job->guides & 2))) {
        const int mask_type = layer->type == kTopType ? kMaskTopType : kMaskBottomType;
        for (LayerRec* l = lyr_first(state->current_list); l && !mask; l = l->next)
            if (l->type == mask_type)
                mask = l;
    }
    // The mask-guided scan replaces the plain scan of this layer; it does not precede it.
    if (mask) {
        d2f_progress_open(state, "Auto Draws->Flash", "Auto Draws->Flash: Layer %d",
                          "Using Mask Layer %d, checking layer %d for draws...");
        d2f_progress_layer(layer->number + 1);
        d2f_progress_numbers(mask->number, layer->number);
        r = mask_scan(state, job, layer, mask);
        d2f_progress_close(state);
        return r == kAutoAbort ? 0 : 1;
    }
    // An inner layer is searched at the hits of up to two NC layers in turn. With none assigned,
    // the user is told and the plain scan below still runs.
    if (inner_type(layer->type) && (job->guides & 4)) {
        LayerRec* nc[2] = {nullptr, nullptr};
        const int n = drilling_layers(state, layer, nc);
        if (n > 0) {
            d2f_progress_open(state, "Auto Draws->Flash", "Auto Draws->Flash: Layer %d",
                              "Using NC Data Layer %d, checking layer %d for draws...");
            d2f_progress_layer(layer->number + 1);
            for (int k = 0; k < n && r != kAutoAbort; ++k) {
                d2f_progress_numbers(nc[k]->number, layer->number);
                r = drill_scan(state, job, layer, nc[k]);
            }
            d2f_progress_close(state);
            return r == kAutoAbort ? 0 : 1;
        }
        if (!run_playing(state)) {
            char label[64] = "", text[200];
            lyr_label(layer, label);
            std::snprintf(text, sizeof text,
                          layer->type == 2
                              ? "Thermals or donuts will not be converted on layer %s, no associated drill data is "
                                "available!"
                              : "Donuts will not be converted on layer %s, no associated drill data is available!",
                          label);
            ui_message_box_style(state, text, kAutoCaption, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    d2f_progress_open(state, "Auto Draws->Flash", "Auto Draws->Flash: Layer %d", "Scanning layer %d for draws...");
    d2f_progress_layer(layer->number + 1);
    d2f_progress_numbers(layer->number, layer->number);
    // With no part of the layer in the search area r keeps kAutoAreaDone, and the function returns
    // 1 to go on.
    if (layer_area(state, job, layer))
        r = d2f_auto_scan_layer(state, job);
    ui_progress_close();
    d2f_progress_close(state);
    return r == kAutoAbort ? 0 : 1;
}

// mask layers first, then every other displayed layer
void auto_layers(AppState* state, D2fAutoJob* job)
{
    // Displayed mask layers are scanned ahead of the outer layers because mask_scan reads their
    // objects as openings. A stop in the first pass returns at once and skips the second as well.
    for (int pass = 0; pass < 2; ++pass)
        for (LayerRec* l = lyr_first_on(state->current_list); l; l = lyr_next_on(l)) {
            const bool mask = l->type == kMaskTopType || l->type == kMaskBottomType;
            if (mask != (pass == 0))
                continue;
            if (!auto_layer(state, job, l))
                return;
        }
}

void job_init(AppState* state, D2fAutoJob* job, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // The corners may come in any order. From (30,10) and (5,40) the box becomes minx 5, maxy 40,
    // maxx 30, miny 10.
    Box corners{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    Box all{};
    sel_box_empty(&all);
    sel_all_extents(state, &all);
    // Clipping to the extents of the whole design turns the huge limits of an entire-layer run
    // into a real area.
    job->search_area = clip_box(corners, all);
    sel_box_empty(&job->layer_area);
    sel_box_empty(&job->search_window);
    sel_box_empty(&job->group_box);
    sel_box_empty(&job->largest_box);
    // Drops a group still held in the job, which outlives a single run.
    d2f_auto_group_free(job);
}

}  // namespace

// Shows the message and nothing more; the callers above set or return kAutoAbort themselves to
// stop the run.
void d2f_auto_no_memory(AppState* state)
{
    run_tell(state, kAutoNoMemory, MB_ICONSTOP);
}

// Runs the conversion over the area between two corners with the options already in the job
// record, for both the interactive and the entire-layer command. Returns 0 only when the options
// are refused; a run stopped halfway still returns 1 and keeps what it converted in its undo step.
int d2f_auto_run(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    D2fAutoJob* job = d2f_auto_job();
    ui_feedback_set(state, 0, nullptr, nullptr);
    // Done before view_save, so the view restored at the end is the full one and not the view the
    // user had before.
    if (job->view_all && !run_playing(state))
        view_all(state);
    ViewRecord view{};
    view_save(state, &view);
    ListHead examined{};
    // The job points at a list on this function's stack. Both ways out must set the pointer back
    // to null, or the job would keep a dangling address after the return.
    job->examined = &examined;
    job_init(state, job, x1, y1, x2, y2);
    const std::int32_t least = least_tolerance(state);
    // Macros can set the limits without the dialog's checks, so they are tested again here. The
    // tolerance is judged by the present unit system: 5000 passes outside mils but is refused
    // under mils, where 6350 is the least.
    if (job->max_width < 1 || job->max_height < 1 || job->min_width < 1 || job->max_width <= job->min_width ||
        job->tolerance < 0 || (job->tolerance != 0 && job->tolerance < least)) {
        run_tell(state, "Aborting: Invalid parameters!", MB_ICONEXCLAMATION);
        job->examined = nullptr;
        return 0;
    }
    run_status(state, "Automatic Draw to Flash");
    if (!job->view_all && !run_playing(state))
        ui_redraw_view(state);
    // Opened after the parameter check, so a refused run leaves no empty undo step.
    undo_begin_step(state);
    auto_layers(state, job);
    // A stop can leave a group in the job, so it is freed here once more. The examined references
    // must be released before their list goes out of scope.
    d2f_auto_group_free(job);
    d2f_auto_examined_clear(job);
    job->examined = nullptr;
    if (!run_playing(state))
        view_restore(state, &view);
    ui_toolbar_fill_dcodes(state);
    return 1;
}

// Passes limits far beyond the design; job_init cuts them down to its extents. Which layers take
// part is still decided by auto_layers.
int d2f_auto_entire_layer(AppState* state)
{
    return d2f_auto_run(state, -kAutoWhole, -kAutoWhole, kAutoWhole, kAutoWhole);
}

// Event handler of the interactive command: the dialog first, then pairs of corners, with a run
// after each second corner. The command stays active for further areas until event 3, or event 4
// at the first corner, sets done.
int cmd_auto_draw_to_flash(AppState* state, int x, int y, int event)
{
    if (!state || !state->command)
        return 0;
    // Reached when events come in during d2f_auto_run. They are reported as handled, so neither a
    // second run nor a change of corner can happen inside the first.
    if (g_auto_cmd.running) {
        if (event == 5 || event == 6)
            ui_feedback_redraw(state);
        return 1;
    }
    switch (event) {
    case 0: {
        state->command->done = 0;
        g_auto_cmd.corner = 1;
        // Saved before the group bit is added below, as the ending events put back exactly this
        // value.
        g_auto_cmd.saved_mode = state->session ? state->session->select_mode : 0;
        // A playing macro gets no dialog; the job keeps the options set earlier.
        if (!run_playing(state)) {
            AutoDlgState st{state, 0};
            const LRESULT r = DialogBoxParam(state->window ? state->window->instance : nullptr, "D2FAUTO_INIT",
                                             state->window ? state->window->main : nullptr, auto_dialog_proc,
                                             reinterpret_cast<LPARAM>(&st));
            // Ending here is early enough that select_mode is still unchanged and needs no
            // restoring. Besides Cancel, this is the way out when the entire layer was chosen.
            if (r != kAutoOk) {
                state->command->done = 1;
                return 1;
            }
        }
        if (state->session)
            state->session->select_mode = std::uint8_t(state->session->select_mode | kAutoGroupMode);
        break;
    }
    case 1:
        // The first click stores the corner and starts the feedback from it. The second removes
        // the feedback, runs, and returns to corner 1 without setting done.
        if (g_auto_cmd.corner == 1) {
            g_auto_cmd.first = DbPoint{x, y};
            std::int32_t first[2] = {x, y};
            ui_feedback_set(state, 2, first, nullptr);
            g_auto_cmd.corner = 2;
        } else {
            ui_feedback_set(state, 0, nullptr, nullptr);
            g_auto_cmd.running = 1;
            d2f_auto_run(state, g_auto_cmd.first.x, g_auto_cmd.first.y, x, y);
            g_auto_cmd.running = 0;
            g_auto_cmd.corner = 1;
            ui_cursor_kind_update(state);
        }
        break;
    case 3:
        ui_feedback_set(state, 0, nullptr, nullptr);
        state->command->done = 1;
        if (state->session)
            state->session->select_mode = g_auto_cmd.saved_mode;
        return 1;
    case 4:
        // Steps back one stage: at the first corner the command ends and restores the selection
        // mode, at the second it merely forgets the first corner and asks again.
        if (g_auto_cmd.corner == 1) {
            ui_feedback_set(state, 0, nullptr, nullptr);
            state->command->done = 1;
            if (state->session)
                state->session->select_mode = g_auto_cmd.saved_mode;
            return 1;
        }
        ui_feedback_set(state, 0, nullptr, nullptr);
        g_auto_cmd.corner = 1;
        break;
    // Takes the feedback and the group bit away without ending the command. The corner stays
    // stored, and event 6 sets both up again from it.
    case 5:
        ui_feedback_set(state, 0, nullptr, nullptr);
        if (state->session)
            state->session->select_mode = g_auto_cmd.saved_mode;
        return 1;
    case 6:
        if (state->session)
            state->session->select_mode = std::uint8_t(state->session->select_mode | kAutoGroupMode);
        // The feedback was removed by event 5, so it is rebuilt from the stored first corner if
        // the second is still awaited.
        if (g_auto_cmd.corner == 2) {
            std::int32_t first[2] = {g_auto_cmd.first.x, g_auto_cmd.first.y};
            ui_feedback_set(state, 2, first, nullptr);
        }
        break;
    default:
        break;
    }
    // Reached by the branches that leave the command waiting for a click; those that end or
    // suspend it return earlier and write no prompt.
    run_status(state, g_auto_cmd.corner == 1 ? "Auto D2F: Select First Corner of Search Area..."
                                    : "Auto D2F: Select Second Corner of Search Area...");
    return 1;
}

// ---- the commands' entry points ----

int cmd_util_autodraw2flash(AppState* state, int x, int y, int event)
{
    return cmd_auto_draw_to_flash(state, x, y, event);
}

int mc_draw2flashautoentirelayer(AppState* state)
{
    // The run reads state straight away, so a null one is turned down here with 0, the same answer
    // as for refused options.
    if (!state)
        return 0;
    return d2f_auto_entire_layer(state);
}
