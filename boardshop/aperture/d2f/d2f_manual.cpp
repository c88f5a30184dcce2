// The manual draw-to-flash command: the user windows around one painted pad,
// which becomes the reference; its options dialog (D2FOPTDLG) and the
// aperture dialog (D2FDLG) post the macro commands that run the conversion,
// so that a recorded macro repeats it without dialogs.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "aperture/d2f/d2f.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// D2FOPTDLG controls
constexpr int kOptTolerance = 1000, kOptRotated = 1001, kOptUnit = 1002, kOptFilter = 1003, kOptOk = 1004,
              kOptCancel = 1005, kOptViewAll = 1010, kOptMaintain = 1011;
// D2FDLG controls
constexpr int kDlgByDcode = 3000, kDlgBySize = 3001, kDlgSize = 3002, kDlgPick = 3003, kDlgRound = 3004,
              kDlgRect = 3005, kDlgOblong = 3006, kDlgSizeLabel = 3007, kDlgDcodeLabel = 3008;

// Only d2f_set_options applies this floor to a macro's value; a tolerance of 0 is left alone
// because it selects a fixed pixel size in the matcher.
constexpr std::int32_t kD2fMinTolerance = 5000;        // a macro's tolerance of 1..4,999 is raised to this
constexpr std::int32_t kD2fMilsTolerance = 6350;       // the dialog's least tolerance in mils (0.5 mil)
// OR-ed into the session's select_mode while the command runs. The whole earlier value is saved
// and put back, so this bit is not cleared on its own.
constexpr int kD2fGroupMode = 0x80;
constexpr int kD2fGroupMenu = 350;
constexpr int kD2fCmdSetParams = 10277, kD2fCmdCancel = 10357, kD2fCmdOptions = 10276;

// Options kept for the program run.
struct D2fOptions {
    // With 12700 units to the mil this is 2 mils, which gives a comparison pixel of 25400 / 4 =
    // 6350 units.
    std::int32_t tolerance = 25400;
    int turned = 1;
    int view_all = 1;
    char filter[kD2fFilterChars + 1] = "";
    // 1 makes the flash aperture from a size and shape; any other value takes it from a D-code.
    int mode = 1;
    // -1 means none chosen yet, and d2f_window_reference then proposes the D-code of the current
    // aperture.
    int dcode = -1;
    std::int32_t size_x = 0, size_y = 0;
    int shape = 0;
};
D2fOptions g_opt;

// The pending reference of a window, waiting for D2FDLG or its macro.
struct D2fRun {
    D2fPattern pattern{};
    // Points at the pattern above while a reference waits and is null otherwise. d2f_set_params
    // tests this pointer, so it must be cleared whenever the bitmap is freed.
    D2fPattern* pending_pattern = nullptr;
    // Owned here: both the references and the list head are freed by d2f_release_refs.
    ListHead* pending_refs = nullptr;
};
D2fRun g_run;

// The interactive command's own state.
struct D2fCommand {
    // Corners given so far for the current window: 0 or 1 between events, since the second click
    // sets it back to 0.
    int clicks = 0;
    int done = 0;
    DbPoint first{};
    // The select_mode found when the command started, put back by d2f_status once done is set.
    std::uint8_t saved_mode = 0;
};
D2fCommand g_cmd;

// Where D2FDLG was last closed. The options dialog clears it, so the first D2FDLG of an
// interactive run is centred and later ones reopen in place.
DlgPlacement g_dlg_place{};

bool d2f_playing(AppState* app)
{
    return app->command && app->command->macro_running;
}

HWND d2f_owner(AppState* app)
{
    return app->window ? app->window->main : nullptr;
}

HINSTANCE d2f_instance(AppState* app)
{
    return app->window ? app->window->instance : nullptr;
}

// Without settings the answer is 0, the value the options dialog treats as mils.
int d2f_unit(AppState* app)
{
    return app->settings ? app->settings->unit_system : 0;
}

// The whole list is drawn under one open and close of the draw mode. Callers here use mode 0 for
// the normal look and 4 to mark the reference.
void d2f_draw_list(AppState* app, ListHead* list, int mode)
{
    if (!list || !list->first)
        return;
    DrawModeHandle* h = nullptr;
    draw_mode_open(app, mode, &h);
    for (ItemRef* r = static_cast<ItemRef*>(list->first); r; r = r->next)
        draw_mode_ref(app, r, h);
    draw_mode_close(app, h);
}

// The pending reference list redrawn normally and freed.
void d2f_release_refs(AppState* app)
{
    // Does nothing when no list is pending, so every exit path may call it. The redraw has to come
    // before the references are released, since it walks them.
    if (ListHead* refs = g_run.pending_refs) {
        ref_list_unhighlight(refs);
        d2f_draw_list(app, refs, 0);
        ref_release_list(refs);
        mem_free(refs, sizeof(ListHead));
    }
    g_run.pending_refs = nullptr;
}

void d2f_release_pattern()
{
    // conv.pattern in d2f_set_params shares this bitmap, so it may be freed only after the
    // conversion has returned.
    d2f_pattern_free(&g_run.pattern);
    g_run.pending_pattern = nullptr;
}

void d2f_rubber_off(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
}

// Called at the start and again on event 6, which sets the mode, menu check and cursor anew;
// setting the bit twice changes nothing.
void d2f_group_mode_on(AppState* app)
{
    if (app->session)
        app->session->select_mode = std::uint8_t(app->session->select_mode | kD2fGroupMode);
    ui_menu_check(app, kD2fGroupMenu);
    ui_cursor_kind_update(app);
}

// Sets both done flags. The one in g_cmd makes the following d2f_status restore the select mode,
// the one in the command state marks the command finished. The selection is redrawn before it is
// cleared, while its references still exist.
void d2f_end(AppState* app)
{
    g_cmd.done = 1;
    if (app->command)
        app->command->done = 1;
    d2f_draw_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    d2f_release_refs(app);
    d2f_release_pattern();
}

// ---- D2FOPTDLG ----

LRESULT d2f_options_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* app = reinterpret_cast<AppState*>(lp);
        // The application pointer is kept with the dialog because later messages do not carry it.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(app, dlg);
        SetDlgItemText(dlg, kOptTolerance, unit_format_db_cur_trimmed(app, g_opt.tolerance));
        SetDlgItemText(dlg, kOptUnit, unit_name_cur(app));
        CheckDlgButton(dlg, kOptRotated, g_opt.turned ? BST_CHECKED : BST_UNCHECKED);
        CheckRadioButton(dlg, kOptViewAll, kOptMaintain, g_opt.view_all ? kOptViewAll : kOptMaintain);
        SendDlgItemMessage(dlg, kOptFilter, EM_LIMITTEXT, kD2fFilterChars, 0);
        SetDlgItemText(dlg, kOptFilter, g_opt.filter);
        // Forgets the place of D2FDLG from an earlier run of the command.
        g_dlg_place = DlgPlacement{};
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* app = reinterpret_cast<AppState*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (LOWORD(wp)) {
    case kOptRotated:
        g_opt.turned = !g_opt.turned;
        CheckDlgButton(dlg, kOptRotated, g_opt.turned ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case kOptViewAll:
    case kOptMaintain:
        CheckRadioButton(dlg, kOptViewAll, kOptMaintain, LOWORD(wp));
        return TRUE;
    case kOptOk: {
        std::int32_t tolerance = 0;
        const int read = ui_dlg_read_coord(dlg, kOptTolerance, d2f_unit(app), &tolerance);
        // This result keeps the dialog open with no message box from here.
        if (read == 13)
            return TRUE;
        // The limit depends on the display unit: 6000 units are refused in mils, where the least
        // is 6350, but accepted in another unit, where it is 5000. Exactly 0 passes in both.
        const std::int32_t least = d2f_unit(app) == 0 ? kD2fMilsTolerance : kD2fMinTolerance;
        if (read != 0 || tolerance < 0 || (tolerance >= 1 && tolerance < least)) {
            char text[128];
            std::snprintf(text, sizeof text, "Tolerance Must be 0 or Greater than %s",
                          unit_format_db_cur_trimmed(app, least));
            ui_message_box_style(app, text, "Value ignored", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dlg, kOptTolerance));
            return TRUE;
        }
        // The tolerance is stored directly, while the view choice and the filter text are handed
        // on with the posted command, in the argument order of mc_setd2foptparm.
        g_opt.tolerance = tolerance;
        char filter[kD2fFilterChars + 1] = "";
        GetDlgItemText(dlg, kOptFilter, filter, sizeof filter);
        const int view_all = IsDlgButtonChecked(dlg, kOptViewAll) == BST_CHECKED ? 1 : 0;
        cmd_macro_post(app, kD2fCmdOptions, tolerance, g_opt.turned, view_all, 0, 0, filter);
        EndDialog(dlg, 1);
        return TRUE;
    }
    // The Enter key arrives as IDOK. The real OK button has its own id, so Enter just moves the
    // focus to the next control instead of closing the dialog.
    case IDOK:
        SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
        return TRUE;
    case kOptCancel:
    case IDCANCEL:
        // Any result other than 1 makes cmd_draw_to_flash end the command.
        EndDialog(dlg, 2);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- D2FDLG ----

struct D2fDlgState {
    // Lives on the stack of d2f_window_reference for as long as the dialog runs; the dialog
    // procedure works on it through DWLP_USER.
    AppState* app;
    int mode;
    int dcode;
    int shape;
    std::int32_t size_x, size_y;
};

// Swaps the two groups of controls, which exclude each other: the pick button and D-code label, or
// the size field with the shape buttons.
void d2f_dlg_show_mode(HWND dlg, int mode)
{
    const bool by_dcode = mode != 1;
    for (int id : {kDlgPick, kDlgDcodeLabel})
        ShowWindow(GetDlgItem(dlg, id), by_dcode ? SW_SHOW : SW_HIDE);
    for (int id : {kDlgSize, kDlgSizeLabel, kDlgRound, kDlgRect, kDlgOblong})
        ShowWindow(GetDlgItem(dlg, id), by_dcode ? SW_HIDE : SW_SHOW);
    CheckRadioButton(dlg, kDlgByDcode, kDlgBySize, by_dcode ? kDlgByDcode : kDlgBySize);
}

void d2f_dlg_show_size(HWND dlg, const D2fDlgState* st)
{
    // A round shape has one diameter, so the x size is shown twice; size_y itself is kept and
    // comes back when another shape is chosen.
    const std::int32_t y = st->shape == 1 ? st->size_x : st->size_y;
    SetDlgItemText(dlg, kDlgSize, unit_format_xy_cur_trimmed(st->app, st->size_x, y));
}

void d2f_dlg_show_dcode(HWND dlg, const D2fDlgState* st)
{
    char text[160] = "";
    // A D-code without an aperture, such as -1 for none chosen, leaves the text empty and so
    // clears the label.
    Aperture* a = apt_table_get(st->app->apertures, apt_index_of_dcode(st->dcode));
    if (a) {
        char size[kAptTextBytes] = "";
        a->describe(size, d2f_unit(st->app), st->app->settings ? st->app->settings->resolution : 0);
        std::snprintf(text, sizeof text, "D%-4d %-9s %s", st->dcode, a->type_short_name(), size);
    }
    SetDlgItemText(dlg, kDlgDcodeLabel, text);
}

LRESULT d2f_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* st = reinterpret_cast<D2fDlgState*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        if (g_dlg_place.valid)
            ui_dlg_pos_restore(st->app, dlg, &g_dlg_place);
        else
            ui_place_center(st->app, dlg);
        // The shape starts as 0, a rectangle, to agree with the button checked on the next line.
        st->shape = 0;
        CheckRadioButton(dlg, kDlgRound, kDlgOblong, kDlgRect);
        d2f_dlg_show_mode(dlg, st->mode);
        d2f_dlg_show_size(dlg, st);
        d2f_dlg_show_dcode(dlg, st);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* st = reinterpret_cast<D2fDlgState*>(GetWindowLongPtr(dlg, DWLP_USER));
    AppState* app = st->app;
    const int id = LOWORD(wp);
    switch (id) {
    case kDlgByDcode:
    case kDlgBySize:
        st->mode = id == kDlgBySize ? 1 : 0;
        d2f_dlg_show_mode(dlg, st->mode);
        return TRUE;
    case kDlgPick: {
        const int chosen = dcode_dialog_preset(app, dlg, 0, st->dcode);
        // A result below 1 keeps the D-code chosen before.
        if (chosen >= 1) {
            st->dcode = chosen;
            d2f_dlg_show_dcode(dlg, st);
        }
        return TRUE;
    }
    case kDlgRound:
    case kDlgRect:
    case kDlgOblong:
        // The shape codes do not follow the button order: round is 1, rectangle 0 and oblong 2.
        // d2f_dcodes relies on these values.
        st->shape = id == kDlgRound ? 1 : id == kDlgRect ? 0 : 2;
        CheckRadioButton(dlg, kDlgRound, kDlgOblong, id);
        d2f_dlg_show_size(dlg, st);
        return TRUE;
    case kDlgSize:
        // The typed size is rewritten in normal form when the field loses the focus. Text that
        // cannot be parsed leaves both the field and the stored size as they were.
        if (HIWORD(wp) == EN_KILLFOCUS && IsDlgButtonChecked(dlg, kDlgBySize) == BST_CHECKED) {
            char text[64] = "";
            GetDlgItemText(dlg, kDlgSize, text, sizeof text);
            std::int32_t x = 0, y = 0;
            if (unit_parse_pair_to_db_cur(app, text, &x, &y)) {
                st->size_x = x;
                st->size_y = y;
                SetDlgItemText(dlg, kDlgSize, unit_format_xy_cur_trimmed(app, x, y));
            }
        }
        return TRUE;
    case IDOK: {
        // The text is parsed again here, as OK can arrive without the field having lost the focus.
        // An empty or unreadable size keeps the dialog open.
        if (st->mode == 1) {
            char text[64] = "";
            GetDlgItemText(dlg, kDlgSize, text, sizeof text);
            std::int32_t x = 0, y = 0;
            if (!text[0] || !unit_parse_pair_to_db_cur(app, text, &x, &y))
                return TRUE;
            st->size_x = x;
            st->size_y = y;
        } else {
            // In D-code mode the sizes play no part, so zeros go into the command rather than
            // leftover values.
            st->size_x = st->size_y = 0;
        }
        ui_dlg_pos_save(app, dlg, &g_dlg_place);
        EndDialog(dlg, 1);
        // The state may still be read after EndDialog, because the caller that owns it is still
        // inside DialogBoxParam.
        cmd_macro_post(app, kD2fCmdSetParams, st->mode, st->size_x, st->size_y, st->shape, st->dcode, nullptr);
        return TRUE;
    }
    case IDCANCEL:
        ui_dlg_pos_save(app, dlg, &g_dlg_place);
        // Cancelling posts a command too, and d2f_cancel is what drops the pending reference, so a
        // macro that windowed a pad also releases it on playback.
        cmd_macro_post(app, kD2fCmdCancel, 0, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Stays silent while a macro plays, so a window without a pad does not stop it with a box.
void d2f_tell(AppState* app, const char* text)
{
    if (!d2f_playing(app))
        ui_message_box_style(app, text, kD2fCaption, MB_OK | MB_ICONEXCLAMATION);
}

// The window's objects become the reference: on the current layer, else on
// the first other layer that is on and has objects there.
void d2f_window_reference(AppState* app, DbPoint a, DbPoint b, std::int32_t tolerance, const char* filter_text)
{
    // The two corners may be clicked in any order; they are sorted here because the pick wants
    // left, top, right and bottom.
    const std::int32_t minx = a.x < b.x ? a.x : b.x, maxx = a.x < b.x ? b.x : a.x;
    const std::int32_t miny = a.y < b.y ? a.y : b.y, maxy = a.y < b.y ? b.y : a.y;
    auto* refs = static_cast<ListHead*>(mem_alloc(sizeof(ListHead)));
    if (!refs) {
        d2f_tell(app, kD2fNoMemory);
        return;
    }
    *refs = ListHead{};
    LayerRec* current = app->attr ? app->attr->layer : nullptr;
    auto pick_on = [&](LayerRec* layer) {
        // A filter that cannot be made counts as nothing found on that layer, and the search goes
        // on to the next one.
        SelectionFilter* filter = d2f_filter_new(app, layer, 1, filter_text);
        if (!filter)
            return 0;
        const int n = pick_add_area(app, minx, maxy, maxx, miny, 0, filter, refs);
        edit_filter_free(app, filter);
        return n;
    };
    // The current layer is tried first, and the loop stops at the first layer that yields
    // anything, so the reference comes from a single layer.
    int found = current ? pick_on(current) : 0;
    for (LayerRec* layer = lyr_first_on(app->current_list); !found && layer; layer = lyr_next_on(layer))
        if (layer != current)
            found = pick_on(layer);
    ref_list_unhighlight(refs);
    // From here the pattern holds its own bitmap and measures. The references are kept just to
    // show the reference on screen until the answer comes.
    const int made = d2f_reference_from_refs(app, refs, &g_run.pattern, tolerance);
    if (made != 0) {
        d2f_tell(app, made == 1 ? "No pad is found in given window!" : kD2fNoMemory);
        d2f_draw_list(app, refs, 0);
        ref_release_list(refs);
        mem_free(refs, sizeof(ListHead));
        return;
    }
    d2f_draw_list(app, refs, 4);
    g_run.pending_refs = refs;
    g_run.pending_pattern = &g_run.pattern;
    // During playback the reference stays pending for the macro's own parameter or cancel command,
    // and no dialog opens.
    if (d2f_playing(app))
        return;
    // Widths count both edge units, so 1 is taken off to get the plain size: edges at 0 and 99
    // give a width of 100 and a proposed size of 99.
    D2fDlgState st{app, g_opt.mode, g_opt.dcode, 0, g_run.pattern.full_w - 1, g_run.pattern.full_h - 1};
    if (st.dcode < 0 && app->attr && app->attr->dcode >= 0)
        st.dcode = apt_dcode_of_index(app->attr->dcode);
    DialogBoxParam(d2f_instance(app), "D2FDLG", d2f_owner(app), d2f_dlg_proc, reinterpret_cast<LPARAM>(&st));
}

// Runs at the end of most events. It prompts while a window is still being drawn, and once the
// command is done it puts back the select mode saved at event 0.
void d2f_status(AppState* app)
{
    if (!g_cmd.done && g_cmd.clicks <= 1)
        ui_status_message(app, "D2F: Window around pad to be converted...");
    if (g_cmd.done && app->session)
        app->session->select_mode = g_cmd.saved_mode;
}

}  // namespace

// Read by the matcher's layer scan in manual mode, so that candidates pass the same D-code filter
// as the reference did.
const char* d2f_manual_filter()
{
    return g_opt.filter;
}

int d2f_set_options(std::int32_t tolerance, int turned, int view_all, const char* filter)
{
    // 3000 becomes 5000, while 0 stays 0.
    g_opt.tolerance = tolerance >= 1 && tolerance < kD2fMinTolerance ? kD2fMinTolerance : tolerance;
    g_opt.turned = turned;
    g_opt.view_all = view_all;
    str_copy_n(g_opt.filter, filter ? filter : "", kD2fFilterChars + 1);
    return 1;
}

int d2f_set_params(AppState* app, int mode, std::int32_t size_x, std::int32_t size_y, int shape, int dcode)
{
    // Without a pending reference there is nothing to convert, as when a macro's window found no
    // pad.
    if (!g_run.pending_pattern)
        return 0;
    g_opt.mode = mode;
    g_opt.size_x = size_x;
    g_opt.size_y = size_y;
    g_opt.shape = shape;
    // A conversion by size keeps the D-code picked earlier for the next dialog.
    if (mode != 1)
        g_opt.dcode = dcode;
    D2fConversion conv{};
    // Copies the measures but shares the bitmap; it is freed once, through g_run, at the end.
    conv.pattern = *g_run.pending_pattern;
    const int by_dcode = d2f_dcodes(app, &conv.index, &conv.turned_index, mode, shape, size_x, size_y, dcode);
    ui_toolbar_fill_dcodes(app);
    // The references go first because the conversion may delete the very objects they point to.
    d2f_release_refs(app);
    int result = 0;
    // Both apertures are needed before scanning, even if no turned copy should match in the end.
    if (conv.index < 0 || conv.turned_index < 0) {
        d2f_report_no_aperture(app);
    } else {
        d2f_progress_open(app, "Draws->Flash", "Draws->Flash: Layer %d", "Scanning layer %d for draws...");
        d2f_progress_text("Converting hilighted Pad:");
        Box all{};
        // Without displayed extents there is no box to search, and the result stays 0.
        if (sel_displayed_extents(app, &all)) {
            if (g_opt.view_all)
                view_all(app);
            undo_begin_step(app);
            result = d2f_convert(app, &conv, &all, g_opt.tolerance, g_opt.turned, by_dcode, 0, 0);
        }
        d2f_progress_close(app);
    }
    d2f_release_pattern();
    return result;
}

int d2f_cancel(AppState* app)
{
    d2f_release_refs(app);
    d2f_release_pattern();
    return 1;
}

// Event 0 starts the command, 1 is a click, 3 ends it, 4 goes back one step, 5 hides the rubber
// band and 6 brings it back. Events with other codes just refresh the status.
int cmd_draw_to_flash(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    switch (event) {
    case 0:
        g_cmd.clicks = 0;
        g_cmd.done = 0;
        app->command->done = 0;
        g_cmd.saved_mode = app->session ? app->session->select_mode : 0;
        // A reference still waiting for its parameters must not be overwritten, so the command
        // ends at once. The select mode has not been changed yet and needs no restoring.
        if (g_run.pending_pattern || g_run.pending_refs) {
            g_cmd.done = 1;
            app->command->done = 1;
            return 1;
        }
        if (!d2f_playing(app) &&
            DialogBoxParam(d2f_instance(app), "D2FOPTDLG", d2f_owner(app), d2f_options_proc,
                           reinterpret_cast<LPARAM>(app)) != 1) {
            g_cmd.done = 1;
            app->command->done = 1;
            d2f_release_refs(app);
            d2f_release_pattern();
            return 1;
        }
        d2f_group_mode_on(app);
        break;
    case 1:
        if (++g_cmd.clicks == 1) {
            g_cmd.first = DbPoint{x, y};
            std::int32_t first[2] = {x, y};
            // Starts the rubber band at the first corner.
            ui_feedback_set(app, 2, first, nullptr);
        } else {
            d2f_rubber_off(app);
            d2f_window_reference(app, g_cmd.first, DbPoint{x, y}, g_opt.tolerance, g_opt.filter);
            // Back to 0 so that the next two clicks can window another pad without restarting the
            // command.
            g_cmd.clicks = 0;
        }
        break;
    case 3:
        d2f_end(app);
        break;
    case 4:
        d2f_rubber_off(app);
        // With one corner set, this just drops that corner; with none, it ends the command.
        if (g_cmd.clicks == 0)
            d2f_end(app);
        else
            g_cmd.clicks = 0;
        break;
    case 5:
        d2f_rubber_off(app);
        return 1;
    case 6:
        d2f_group_mode_on(app);
        // Event 5 removed the band but kept the first corner, so the band can be started from it
        // again.
        if (g_cmd.clicks == 1) {
            std::int32_t first[2] = {g_cmd.first.x, g_cmd.first.y};
            ui_feedback_set(app, 2, first, nullptr);
        }
        break;
    default:
        break;
    }
    d2f_status(app);
    return 1;
}

// ---- the commands' entry points ----

int cmd_util_draw2flash1(AppState* app, int x, int y, int event)
{
    return cmd_draw_to_flash(app, x, y, event);
}

// Shows a message and finishes the command at once; the conversion itself is reached through
// cmd_util_draw2flash1.
int cmd_util_draw2flash(AppState* app)
{
    int help = 0;
    const char* text = msg_lookup(352, 200, &help);
    msg_show(text, kSeverityComment, help);
    if (app && app->command)
        app->command->done = 1;
    return 1;
}

int mc_setd2foptparm(AppState*, int tolerance, int turned, int view_all, const char* text)
{
    return d2f_set_options(tolerance, turned, view_all, text);
}

int mc_setd2fparm(AppState* app, int mode, int size_x, int size_y, int shape, int dcode)
{
    return d2f_set_params(app, mode, size_x, size_y, shape, dcode);
}

int mc_D2fDlg_Cancel(AppState* app)
{
    return d2f_cancel(app);
}

// Makes the next D2FDLG propose the current aperture's D-code instead of one picked earlier.
void anl_current_dcode_reset()
{
    g_opt.dcode = -1;
}

void d2f_job_spans(JobSpans* spans)
{
    // Of the manual options only the D-code is registered here; the others stay as they are for
    // the program run.
    job_span(spans, g_opt.dcode, kJobCopied);
    d2f_auto_job_spans(spans);
}
