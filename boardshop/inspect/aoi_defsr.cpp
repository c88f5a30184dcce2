// Defining the job's step-and-repeat set-up on the design view: the choice
// of method (DEFINE_SR), then the interactive command that draws the master
// region, picks its reference point and the reference points of the images,
// by hand or from two guides filled out by "Matrix". The command edits a
// scratch copy of the job's set-up and writes it back only when the user
// agrees at the end.
#include <cstdint>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_defsr.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_sr.h"
#include "model/model.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// command steps, the sub-state of the command
enum : int { kSrCorner1 = 0, kSrCorner2 = 1, kSrReference = 2, kSrFirstImage = 3, kSrMoreImages = 4 };

// The two radio ids mark the first and last button of the group in each CheckRadioButton call, so
// a third method needs an id between them or a change to those calls.
enum : int { kDsrManual = 2001, kDsrPattern = 2002, kDsrOk = 2003, kDsrCancel = 2004 };

// The number under which DEFINE_SR posts its choice; mc_10556 is the direct call for the same
// choice.
constexpr int kMacroSrManual = 10556;

// Module state of the command; null scratch while it does not run.
struct AoiDefSrCommand {
    AoiStepRepeat* scratch = nullptr;  // the set-up being edited
    int modified = 0;                  // a point was clicked or the set-up changed
    int images_added = 0;              // undoable image steps (a "Matrix" run is one)
    int reference_defined = 0;         // the reference point placed here can be undone
    int master_defined = 0;            // the master drawn here can be undone
    std::int32_t saved_snap = 0;       // the editor's object-snap setting before
    SelectionFilter* filter = nullptr; // picks the object under the cursor
};
// One instance serves the command and the functions after the namespace, which take a non-null
// scratch as the sign that the command runs.
AoiDefSrCommand g_defsr;

void dsr_info(const char* text)
{
    ui_message_box_style(nullptr, text, "Info", MB_OK);
}

// The mode is asked afresh at each use and not kept at the start of the command.
bool dsr_pattern_mode()
{
    return aoi_mode() == kAoiModeSrMatrix;
}

// Without a command this gives 0, which is also kSrCorner1.
int dsr_step(AppState* app)
{
    return app->command ? app->command->sub_state : 0;
}

void dsr_set_step(AppState* app, int step)
{
    if (app->command)
        app->command->sub_state = step;
}

void dsr_prompt(AppState* app)
{
    static const char* const kPrompts[] = {
        "Defining 1st corner of master region...Right mouse to exit command",
        "Defining 2nd corner of master region...Right mouse to exit command",
        "Define reference pt in master region...Right mouse to exit command",
        "Define corresponding reference pt, T key to rotate...Right mouse to exit command",
    };
    // Five steps share four texts: step 4 is capped to index 3 and so repeats the prompt of the
    // first image, and a value outside 0 to 4 shows the prompt of the first corner.
    int step = dsr_step(app);
    if (step < kSrCorner1 || step > kSrMoreImages)
        step = kSrCorner1;
    ui_status_message(app, kPrompts[step > kSrFirstImage ? kSrFirstImage : step]);
}

// Without settings or with an editor index out of range, the reference goes to a static zero, so a
// caller can read it without a check. Writing through it would change that zero for later calls.
std::int32_t& dsr_snap_word(AppState* app)
{
    static std::int32_t none = 0;
    const int ed = app->current_editor;
    if (!app->settings || ed < 0 || ed >= kEditorCount)
        return none;
    return app->settings->object_snap[ed];
}

// the scratch set-up, the filter and the snap setting released
void dsr_release(AppState* app)
{
    // Clearing the counters and pointers along with the objects makes the undo, rotate and Matrix
    // functions return 0 once the command is over.
    g_defsr.images_added = g_defsr.reference_defined = g_defsr.master_defined = 0;
    aoi_sr_free(g_defsr.scratch);
    g_defsr.scratch = nullptr;
    app_snap_object_set(app, g_defsr.saved_snap);
    if (g_defsr.filter)
        edit_filter_free(app, g_defsr.filter);
    g_defsr.filter = nullptr;
}

void dsr_start(AppState* app)
{
    ui_menubar_lock(app);
    // A scratch still here belongs to a run that did not end through dsr_end or dsr_cancel. It has
    // to be released before the snap setting is read below, because the release puts the earlier
    // setting back.
    if (g_defsr.scratch)
        dsr_release(app);
    g_defsr.scratch = aoi_sr_new();
    AoiJob* job = aoi_job();
    aoi_sr_copy(g_defsr.scratch, job ? job->step_repeat : nullptr);
    // with pattern automation the user picks the two guides again
    if (dsr_pattern_mode())
        while (aoi_sr_has_images(g_defsr.scratch))
            aoi_sr_drop_last_image(g_defsr.scratch);
    g_defsr.modified = 0;
    // A job with a valid master goes straight to placing images. The step is kSrFirstImage even
    // when images were copied, so aoi_sr_rotate_last refuses until this run has placed one.
    dsr_set_step(app, aoi_sr_master_valid(g_defsr.scratch) ? kSrFirstImage : kSrCorner1);
    g_defsr.saved_snap = dsr_snap_word(app);
    app_snap_object_set(app, 1);
    g_defsr.filter = edit_filter_new(app);
    if (g_defsr.filter) {
        edit_filter_layers_from_display(app, g_defsr.filter);
        edit_filter_set_all_kinds(app, g_defsr.filter, 1);
    } else {
        // The command goes on without a filter, but dsr_pick then finds nothing, so corners can
        // still be set while reference and image points are refused as open space.
        ui_message_box_style(nullptr, "Not enough memory, please close the application", "Error", MB_OK);
    }
    // Undo works by these counts, so starting at zero keeps it away from the master, reference and
    // images copied from the job.
    g_defsr.images_added = g_defsr.reference_defined = g_defsr.master_defined = 0;
    aoi_sr_draw(app, g_defsr.scratch, 1);
}

// The object near the point through the command's filter; with one found
// the cursor and the point snap to it. 1 when an object was found.
int dsr_pick(AppState* app, std::int32_t* x, std::int32_t* y)
{
    if (!g_defsr.filter)
        return 0;
    edit_filter_range_reset(g_defsr.filter);
    const std::int32_t radius = app_snap_distance(app);
    ItemRef* ref = pick_item_near(app, *x, *y, radius, g_defsr.filter);
    if (!ref)
        return 0;
    DbPoint p{*x, *y};
    if (ref_snap_point(app, *x, *y, radius, ref, &p) != 1) {
        pick_snap_cursor_to_ref(app, *x, *y, radius, ref);
        *x = p.x;
        *y = p.y;
    }
    // The picked reference is given back on both paths; only the coordinates leave this function.
    ref_release(ref);
    return 1;
}

// a corner pair spanning no width (or height) gives zero in both of its x
// (or y) words
Box dsr_master_rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // The words go in as lower x, higher y, higher x, lower y, whichever corner was clicked first:
    // (300,100) and (100,400) give 100, 400, 300, 100.
    Box b{x1 < x2 ? x1 : x2, y1 > y2 ? y1 : y2, x1 > x2 ? x1 : x2, y1 < y2 ? y1 : y2};
    if (x1 == x2)
        b.minx = b.maxx = 0;
    if (y1 == y2)
        b.maxy = b.miny = 0;
    return b;
}

void dsr_image_point(AppState* app, std::int32_t x, std::int32_t y, int found)
{
    if (!found) {
        dsr_info("Reference pt can not be defined on open space.");
        return;
    }
    // Two guides are enough for the pattern, so with a count of 2 the third click ends here. By
    // hand there is no such limit.
    if (dsr_step(app) == kSrMoreImages && dsr_pattern_mode() && g_defsr.scratch->images &&
        g_defsr.scratch->images->count >= 2) {
        dsr_info("Only 2 guiding images are needed, click on Matrix to apply pattern.");
        return;
    }
    if (!aoi_sr_image_ok(app, g_defsr.scratch, x, y, 0.0, 0))
        return;
    // Reached only by an accepted point, so a refused one leaves the step, the list and the undo
    // count as they were.
    dsr_set_step(app, kSrMoreImages);
    aoi_sr_add_image(g_defsr.scratch, x, y, 0.0);
    ++g_defsr.images_added;
}

void dsr_point(AppState* app, std::int32_t x, std::int32_t y)
{
    // Set before the point is judged, so even a refused click makes dsr_end ask about saving.
    g_defsr.modified = 1;
    // Each step tries to snap, but the corners ignore the result and may lie on open space; the
    // reference and image points need an object.
    const int found = dsr_pick(app, &x, &y);
    CommandState* c = app->command;
    switch (dsr_step(app)) {
    case kSrCorner1: {
        if (c) {
            c->p1x = c->p2x = x;
            c->p1y = c->p2y = y;
        }
        const std::int32_t anchor[2] = {x, y};
        ui_feedback_set(app, 2, anchor, nullptr);
        dsr_set_step(app, kSrCorner2);
        break;
    }
    case kSrCorner2:
        if (c) {
            c->p2x = x;
            c->p2y = y;
        }
        ui_feedback_set(app, 0, nullptr, nullptr);
        dsr_set_step(app, kSrReference);
        // The first corner has waited in the command state since the previous click; this click
        // gives the second one.
        g_defsr.scratch->master = c ? dsr_master_rect(c->p1x, c->p1y, x, y) : Box{0, 0, 0, 0};
        g_defsr.master_defined = 1;
        break;
    case kSrReference: {
        // The edges count as inside: with a master from x 100 to 300, a point at 300 passes and
        // one at 301 is refused. The step stays the same after a refusal, so the user can click
        // again.
        const Box& m = g_defsr.scratch->master;
        if (!found)
            dsr_info("Reference pt can not be defined on open space.");
        else if (x < m.minx || x > m.maxx || y < m.miny || y > m.maxy)
            dsr_info("Reference pt must be defined inside of master image");
        else {
            g_defsr.scratch->ref_x = x;
            g_defsr.scratch->ref_y = y;
            g_defsr.reference_defined = 1;
            dsr_set_step(app, kSrFirstImage);
        }
        break;
    }
    default:
        dsr_image_point(app, x, y, found);
        break;
    }
    aoi_sr_draw(app, g_defsr.scratch, 1);
}

void dsr_end(AppState* app)
{
    // Erasing comes first because dsr_release below frees the set-up that tells what was drawn.
    aoi_sr_draw(app, g_defsr.scratch, 0);
    ui_menubar_unlock(app);
    ui_feedback_set(app, 0, nullptr, nullptr);
    ui_toolbar_build(app);
    aoi_set_state(kAoiStateDialogs);
    // The answer 0 is the user's consent. With nothing modified the question is skipped and the
    // job stays untouched.
    if (g_defsr.modified &&
        ui_ask_ok_cancel(app, "Ok to save, cancel to ignore", "Save change") == 0) {
        // an incomplete master is saved as an empty set-up
        if (!aoi_sr_master_valid(g_defsr.scratch))
            aoi_sr_reset(g_defsr.scratch);
        if (AoiJob* job = aoi_job()) {
            if (!job->step_repeat)
                job->step_repeat = aoi_sr_new();
            // The job's set-up is emptied and refilled in place, so its address stays the same for
            // whoever holds it. The copy has to be made before dsr_release frees the scratch.
            aoi_sr_reset(job->step_repeat);
            aoi_sr_copy(job->step_repeat, g_defsr.scratch);
        }
    }
    g_defsr.modified = 0;
    dsr_release(app);
}

// Ends the command without a question; the job keeps its set-up, since only dsr_end writes to it.
void dsr_cancel(AppState* app)
{
    ui_menubar_unlock(app);
    ui_feedback_set(app, 0, nullptr, nullptr);
    dsr_release(app);
}

// ---- DEFINE_SR -----------------------------------------------------------------------

LRESULT dsr_dlg_radio(HWND dlg, int id)
{
    CheckRadioButton(dlg, kDsrManual, kDsrPattern, id);
    return 1;
}

LRESULT dsr_dlg_ok(HWND dlg)
{
    AppState* app = app_state_of_window(dlg);
    if (!app)
        app = app_state_current();
    // The choice travels as one flag, 1 for manual and 0 for the pattern method.
    const int manual = IsDlgButtonChecked(dlg, kDsrManual) == BST_CHECKED ? 1 : 0;
    // With an application state the choice is posted as a macro command; without one there is
    // nothing to post to, so the function is called directly.
    if (app)
        cmd_macro_post(app, kMacroSrManual, manual, 0, 0, 0, 0, nullptr);
    else
        mc_10556(manual);
    EndDialog(dlg, 1);
    return 1;
}

LRESULT dsr_dlg_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

// Radio rows carry 1 and a handler that takes the control id, button rows 0 and one that takes
// only the dialog. IDCANCEL has its own row because Windows sends it for Esc and the close box.
// The zero row ends the table.
const DialogCommandRow kDsrDlgCommands[] = {
    {kDsrManual, 1, nullptr, dsr_dlg_radio, nullptr},
    {kDsrPattern, 1, nullptr, dsr_dlg_radio, nullptr},
    {kDsrOk, 0, dsr_dlg_ok, nullptr, nullptr},
    {kDsrCancel, 0, dsr_dlg_cancel, nullptr, nullptr},
    {IDCANCEL, 0, dsr_dlg_cancel, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT dsr_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        CheckRadioButton(dlg, kDsrManual, kDsrPattern, kDsrPattern);
        // A nonzero result lets Windows set the initial keyboard focus.
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kDsrDlgCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

// Gives 1 after OK and 0 after Cancel, the values passed to EndDialog, or -1 when Windows cannot
// create the dialog. The null instance means the template is looked up in the program's own
// executable.
int aoi_define_sr_dialog(HWND parent)
{
    return int(DialogBoxParam(nullptr, "DEFINE_SR", parent, dsr_dlg_proc, 0));
}

int aoi_sr_command(AppState* app, int event, int x, int y)
{
    if (!app)
        return 0;
    // The cursor feedback is taken off before the event draws anything and put back after the
    // switch, so the two do not mix on the screen.
    ui_feedback_erase(app);
    bool running = true;
    switch (event) {
    case kEventStart:
        dsr_start(app);
        break;
    case kEventPoint:
        if (g_defsr.scratch)
            dsr_point(app, x, y);
        break;
    // kEventEnd drops the edits, while kEventBack is the way out that offers to save them.
    case kEventEnd:
        dsr_cancel(app);
        running = false;
        break;
    case kEventBack:
        dsr_end(app);
        running = false;
        break;
    case kEventSuspend:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case kEventResume:
        aoi_sr_draw(app, g_defsr.scratch, 1);
        break;
    default:
        break;
    }
    ui_feedback_redraw(app);
    // A prompt after the end, during a suspension or for a command marked done would cover the
    // status text of whatever comes next.
    if (running && event != kEventSuspend && !(app->command && app->command->done))
        dsr_prompt(app);
    return 1;
}

int aoi_sr_matrix(AppState* app)
{
    if (!app || !g_defsr.scratch)
        return 0;
    // The old images are erased before the pattern changes the list, since afterwards their places
    // could no longer be worked out from it.
    aoi_sr_draw(app, g_defsr.scratch, 0);
    aoi_sr_apply_pattern(app, g_defsr.scratch);
    ++g_defsr.images_added;
    aoi_sr_draw(app, g_defsr.scratch, 1);
    return 1;
}

int aoi_sr_erase_all(AppState* app)
{
    if (!app || !g_defsr.scratch)
        return 0;
    // Marks the wipe as a change: on consent, dsr_end finds no valid master and saves an empty
    // set-up.
    g_defsr.modified = 1;
    aoi_sr_draw(app, g_defsr.scratch, 0);
    aoi_sr_reset(g_defsr.scratch);
    g_defsr.images_added = g_defsr.reference_defined = g_defsr.master_defined = 0;
    dsr_set_step(app, kSrCorner1);
    dsr_prompt(app);
    return 1;
}

int aoi_sr_undo(AppState* app)
{
    // only while the command runs
    if (!app || !g_defsr.scratch)
        return 0;
    aoi_sr_draw(app, g_defsr.scratch, 0);
    // Steps go back newest first: images, then the reference, then the master. By hand, a master,
    // a reference and two images take four calls, after which the command is at the first corner
    // again.
    if (g_defsr.images_added > 0) {
        if (dsr_pattern_mode())
            aoi_sr_trim_images(g_defsr.scratch);
        else
            aoi_sr_drop_last_image(g_defsr.scratch);
        --g_defsr.images_added;
    } else if (g_defsr.reference_defined > 0) {
        g_defsr.scratch->ref_x = g_defsr.scratch->ref_y = 0;
        --g_defsr.reference_defined;
        dsr_set_step(app, kSrReference);
    } else if (g_defsr.master_defined > 0) {
        g_defsr.scratch->master = Box{0, 0, 0, 0};
        --g_defsr.master_defined;
        dsr_set_step(app, kSrCorner1);
    }
    dsr_prompt(app);
    aoi_sr_draw(app, g_defsr.scratch, 1);
    return 1;
}

int aoi_sr_rotate_last(AppState* app)
{
    if (!app || !g_defsr.scratch || dsr_step(app) != kSrMoreImages || !g_defsr.scratch->images ||
        !g_defsr.scratch->images->last)
        return 0;
    auto* image = static_cast<AoiSrImage*>(static_cast<PtrNode*>(g_defsr.scratch->images->last)->record);
    // Erased while it still has the angle it was drawn with; after the change the old outline
    // could not be matched.
    aoi_image_draw(app, g_defsr.scratch, image, 0);
    // Without a session the step is 0.0 and the image is only normalized and redrawn.
    const double step = app->session ? app->session->angles[0] : 0.0;
    image->angle = sel_angle_normalize(image->angle + step);
    aoi_image_draw(app, g_defsr.scratch, image, 1);
    // Gives the keyboard back to the main window, so that the next T key press arrives there.
    if (app->window && app->window->main)
        SetFocus(app->window->main);
    return 1;
}

// The command keeps ownership; the pointer is dead once dsr_release has run, so callers should ask
// again and not store it.
AoiStepRepeat* aoi_sr_scratch()
{
    return g_defsr.scratch;
}
