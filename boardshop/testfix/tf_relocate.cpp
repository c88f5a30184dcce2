// Interactive fixture commands of the bed-of-nails editor: moving fixtures
// to a new origin by dragging their outlines, reversing the staggering of
// a picked test point's group, and zooming to the data and the fixtures.
#include <cstdint>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

constexpr int kRlFeedbackMark = 33;  // a mark at the cursor only
constexpr int kRlFeedbackBox = 2;    // a rectangle from the anchor
constexpr int kRlShow = 4;           // draw mode: the window's display colour
constexpr int kRlErase = 6;          // draw mode: removed
constexpr int kRlTestPointKind = 37;
constexpr int kRlViewWindow = 404;   // "view_window@"
constexpr int kRlBedOfNailsEditor = 4;

// the relocation in progress: which fixtures move and their outlines
struct RlState {
    // A bit mask tested by rl_moves: the bit of value 1 selects box[0], the bit of value 2 selects
    // box[1]. Only the start event sets it; later events rely on the stored value.
    int which = 0;             // 1 top, 2 bottom, 3 both
    // The y values run from top to bottom, so the lower left corner is elements 0 and 3 and the
    // upper right corner is elements 2 and 1.
    std::int32_t box[2][4]{};  // {minx, maxy, maxx, miny} of the top and the bottom fixture
} rl;

// the stagger pick: its filter and the object-snap setting it replaced
struct SpState {
    // Owned by the command from event 0 until event 3 or 4 frees it. Null means that clicks pick
    // nothing.
    SelectionFilter* filter = nullptr;
    std::int32_t saved_snap = 0;
} sp;

// Index 0 tests bit 1 and index 1 tests bit 2. With which = 2, index 0 gives 2 & 1 = 0 and stays,
// while index 1 gives 2 & 2 and moves.
bool rl_moves(int index) { return (rl.which & (index + 1)) != 0; }

void rl_draw(AppState* app, int mode)
{
    // Works on a copy, so the changes below do not reach the application's own drawing attributes.
    DrawAttr attr = *app->attr;
    attr.dcode = -1;
    attr.flags = 0;
    for (int k = 0; k < 2; ++k)
        if (rl_moves(k))
            draw_box(app, &attr, rl.box[k][0], rl.box[k][1], rl.box[k][2], rl.box[k][3], mode);
}

// Takes both fixtures whatever rl.which says, so the start and the end of the command stay
// symmetrical.
void rl_views(AppState* app, bool hide)
{
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        if (hide)
            tf_fixture_hide_view(f);
        else
            tf_fixture_restore_view(f);
}

// Common end for cancel and confirm. It undoes what event 0 set up: hidden views, cleared toolbar,
// cursor feedback and the done flag.
void rl_finish(AppState* app)
{
    rl_views(app, false);
    ui_toolbar_build(app);
    app->command->done = 1;
    ui_feedback_set(app, 0, nullptr, nullptr);
}

// The only step that changes the fixtures themselves. Until it runs, dragging has altered nothing
// but the outlines in rl.box.
void rl_apply(AppState* app)
{
    Fixture* fixtures[2] = {tf_top_fixture(app), tf_bottom_fixture(app)};
    for (int k = 0; k < 2; ++k) {
        Fixture* f = fixtures[k];
        if (!rl_moves(k) || !f)
            continue;
        tf_fixture_reset(app, f);
        std::int32_t* b = rl.box[k];
        // The two opposite corners are snapped separately, so the final width and height can
        // differ slightly from the dragged outline when the old size was not a whole number of
        // grid steps.
        std::int32_t x1 = b[0], y1 = b[3], x2 = b[2], y2 = b[1];
        tf_grid_snap(f, &x1, &y1);
        tf_grid_snap(f, &x2, &y2);
        b[0] = x1;
        b[3] = y1;
        b[2] = x2;
        b[1] = y2;
        tf_fixture_set_size_from_box(f, b[0], b[1], b[2], b[3]);
    }
}

}  // namespace

int tf_relocate_cmd(AppState* app, int x, int y, int event, int which)
{
    if (!app || !app->command)
        return 0;
    ui_feedback_erase(app);
    switch (event) {
    case 0:
        // The argument is used on this event only; the outlines taken next are the starting point
        // for every later move.
        rl.which = which;
        tf_fixture_plates_box(tf_top_fixture(app), rl.box[0]);
        tf_fixture_plates_box(tf_bottom_fixture(app), rl.box[1]);
        rl_views(app, true);
        rl_draw(app, kRlShow);
        ui_toolbar_clear(app);
        ui_toolbar_arrange(app);
        ui_feedback_set(app, kRlFeedbackMark, nullptr, nullptr);
        app->command->done = 0;
        break;
    case 1:
        // The old outline must be removed while rl.box still holds its old position; after the
        // loop those coordinates are gone.
        rl_draw(app, kRlErase);
        for (int k = 0; k < 2; ++k)
            if (rl_moves(k)) {
                std::int32_t* b = rl.box[k];
                // Width and height are taken before the corner is overwritten. A box {100, 500,
                // 400, 200} clicked at (1000, 1000) has w = 300 and h = 300 and becomes {1000,
                // 1300, 1300, 1000}. When both fixtures move, they get the same lower left corner.
                const std::int32_t w = b[2] - b[0];
                const std::int32_t h = b[1] - b[3];
                b[0] = x;
                b[3] = y;
                b[2] = x + w;
                b[1] = y + h;
            }
        rl_draw(app, kRlShow);
        break;
    case 3: rl_finish(app); break;
    case 4:
        // Declining the question skips rl_apply, but the command still ends and the fixtures keep
        // their place.
        if (ui_message_box_style(nullptr, "Are you sure you want to relocate your fixture", "Info",
                                 plat::MB_OKCANCEL | plat::MB_TASKMODAL) == plat::IDOK)
            rl_apply(app);
        rl_finish(app);
        // Comes after rl_finish, so the redraw sees the restored views.
        ui_redraw_view(app);
        break;
    case 5: ui_feedback_set(app, 0, nullptr, nullptr); break;
    case 6:
        rl_draw(app, kRlShow);
        ui_feedback_set(app, kRlFeedbackMark, nullptr, nullptr);
        break;
    default: break;
    }
    if (!app->command->done && event != 5)
        ui_status_message(app, "Select new fixture origin, Right mouse to exit");
    ui_feedback_redraw(app);
    return 1;
}

int tf_stagger_cmd(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    switch (event) {
    case 0:
        if (!tp_any(app)) {
            // no filter: later clicks pick nothing until the command ends
            ui_message_box_style(nullptr, "Please create test points first.", "Info", plat::MB_OK);
        } else {
            sp.filter = edit_filter_new(app);
            if (sp.filter) {
                edit_filter_layers_from_display(app, sp.filter);
                // Every kind is switched off first and the test points then switched on; in the
                // other order the filter would accept nothing.
                edit_filter_set_all_kinds(app, sp.filter, 0);
                edit_filter_set_kind(app, sp.filter, kRlTestPointKind, 1);
            }
        }
        ui_toolbar_clear(app);
        ui_toolbar_arrange(app);
        ui_feedback_set(app, kRlFeedbackMark, nullptr, nullptr);
        app->command->done = 0;
        // The user's setting has to be read before the next line replaces it, since events 3 and 4
        // put this value back.
        sp.saved_snap = app_snap_object_value(app);
        app_snap_object_set(app, 1);
        break;
    case 1: {
        if (!sp.filter)
            break;
        ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), sp.filter);
        if (!ref)
            break;
        if (app_snap_object_value(app))
            pick_snap_cursor_to_ref(app, x, y, app_snap_distance(app), ref);
        // Reverses the direction flag and restaggers the row of the picked point. The reference is
        // read in there, so it can be released only afterwards.
        tp_stagger_reverse(app, ref);
        ref_release(ref);
        draw_test_points_mode(app, tf_rule_of(app), 0);
        break;
    }
    case 3:
    case 4:
        app_snap_object_set(app, sp.saved_snap);
        ui_toolbar_build(app);
        if (sp.filter)
            edit_filter_free(app, sp.filter);
        // Cleared so that a later run without test points does not find the freed filter.
        sp.filter = nullptr;
        app->command->done = 1;
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 5: ui_feedback_set(app, 0, nullptr, nullptr); break;
    case 6:
        if (app->command->sub_state == 1) {
            const std::int32_t anchor[2] = {app->command->p1x, app->command->p1y};
            ui_feedback_set(app, kRlFeedbackBox, anchor, nullptr);
        } else {
            ui_feedback_set(app, kRlFeedbackMark, nullptr, nullptr);
        }
        break;
    default: break;
    }
    if (!app->command->done && event != 5)
        ui_status_message(app, "Select group of test points by picking one, right mouse to exit");
    return 1;
}

int tf_view_fixture_extent(AppState* app)
{
    if (!app || app->current_editor != kRlBedOfNailsEditor)
        return 0;
    Box box{};
    sel_displayed_extents(app, &box);
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)}) {
        // A fixture counts only if it exists, has at least one plate and its view word 4 is set.
        if (!f || !f->plates.first || !tf_view_word(&f->view, 4))
            continue;
        std::int32_t p[4];
        tf_fixture_plates_box(f, p);
        // The plates box is ordered minx, maxy, maxx, miny, so elements 1 and 3 are the top and
        // bottom edges.
        box.minx = std::min(box.minx, p[0]);
        box.maxy = std::max(box.maxy, p[1]);
        box.maxx = std::max(box.maxx, p[2]);
        box.miny = std::min(box.miny, p[3]);
    }
    // A twentieth of the height is used as margin on all four sides: a height of 20000 gives 1000.
    // The 64-bit subtraction keeps a very tall box from overflowing.
    const std::int32_t grow = std::int32_t((std::int64_t(box.maxy) - box.miny) / 20);
    box.minx -= grow;
    box.miny -= grow;
    box.maxx += grow;
    box.maxy += grow;
    // The zoom is done by driving the window command: its two corners go in as events of type 1,
    // then event 4 follows.
    cmd_start(app, kRlViewWindow);
    cmd_event(app, box.minx, box.miny, 1);
    cmd_event(app, box.maxx, box.maxy, 1);
    cmd_event(app, box.minx, box.miny, 4);
    return 1;
}
