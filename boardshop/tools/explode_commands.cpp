// Edit > Change > Explode: one selecting command frame for every explode
// command, differing only in the class of objects it admits and the prompt
// it shows. Picks go into the selection list; a confirmed selection is
// exploded through the explode@ macro commands, so a recording repeats it.
// Also the selecting commands' toolbar and the edit-parameter reset.
#include <cstdint>
#include <initializer_list>

#include "aperture/aperture.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// Bits of session->select_mode. Window wins over multiple wherever both are tested, so a mode with
// both bits set takes corners, not single picks.
constexpr std::uint8_t kEcmWindow = 0x80, kEcmMultiple = 0x40, kEcmCrossing = 0x20;
constexpr int kEcmCustomType = 6;
constexpr int kEcmRoundType = 1;
constexpr int kEcmFillMacro = 10615;  // explode_FillCustPoly@
constexpr int kEcmButtonFilter = 1128, kEcmButtonSelectAll = 1153;
constexpr double kEcmToolsTab = 7.0 / 12.0;  // of the toolbar's width

// object classes of the frame
enum EcmClass {
    kEcmNet = 1,
    kEcmPart = 2,
    kEcmVia = 3,
    kEcmCustom = 4,
    kEcmText = 6,
    kEcmPolygon = 7,
    kEcmAll = 8,
    kEcmSymbol = 9,
};

// Status prompts by selector, 11..18.
const char* const kEcmPrompts[] = {
    " Select Custom, Net, Part, Polygon, Via or Text", " Select Text",   " Select Net",
    " Select Part or Merged PCB",                     " Select Via",    " Select Custom",
    " Select Polygon",                                " Select Symbol",
};
// Selector minus 11 indexes kEcmPrompts: 16 gives 5, " Select Custom". The index is not range
// checked, so a new selector needs its own prompt entry.
constexpr int kEcmFirstSelector = 11;

// The running explode command: one at a time, program-wide.
struct EcmFrame {
    // Owned by the frame: made in ecm_start, refilled in place on resume, freed and nulled in
    // ecm_end.
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    // Compared with the live bits on resume to notice a mode changed while the command was
    // suspended.
    bool window_bit = false, multiple_bit = false;  // the mode bits as last seen
    std::int32_t corner_x = 0, corner_y = 0;        // the window's first corner
};
EcmFrame g_ecm;
// Kept outside the event call because expl_command takes no selector; a direct call of it shows
// the prompt of the last selector stored here.
int g_prompt_selector = kEcmFirstSelector;

bool ecm_window(AppState* app) { return (app->session->select_mode & kEcmWindow) != 0; }
bool ecm_multiple(AppState* app) { return (app->session->select_mode & kEcmMultiple) != 0; }
bool ecm_empty(AppState* app) { return !app->selection || !app->selection->first; }
// Sub state 1 waits for a pick, 2 for the first window corner, 3 for the second corner.
void ecm_reset_sub_state(AppState* app) { app->command->sub_state = ecm_window(app) ? 2 : 1; }

bool ecm_design_editor(int editor)
{
    return editor == kEditorCam || editor == kEditorProbe || editor == kEditorNails || editor == kEditorNc;
}

void ecm_kinds(AppState* app, SelectionFilter* f, std::initializer_list<int> kinds, int on)
{
    for (int k : kinds)
        edit_filter_set_kind(app, f, k, on);
}

// Everything is switched off first, then the class adds its kinds. A dedicated command adds its
// kinds in whatever editor is current, while kEcmAll adds vias, nets and parts only in a design
// editor. In the panel editor kEcmAll therefore turns on 12, 11, 68 and 35.
void ecm_filter_setup(AppState* app, SelectionFilter* f, int c)
{
    const int editor = app->current_editor;
    const bool design = ecm_design_editor(editor);
    edit_filter_layers_from_display(app, f);
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    edit_filter_set_all_kinds(app, f, 0);
    if (c == kEcmCustom || c == kEcmAll) {
        ecm_kinds(app, f, {12}, 1);
        if (design)
            ecm_kinds(app, f, {32}, 1);
    }
    if (c == kEcmCustom) {
        // only custom flashes can be picked
        ApertureTable* table = app->apertures;
        // Entries are only cleared here, so a D-code left out by the user's filter text stays out
        // even if it is a custom. The sizeof bound equals the number of entries only while an
        // entry is one byte.
        for (int i = 0; i < int(sizeof f->dcodes); ++i) {
            // The index is validated before the lookup; a slot without an aperture counts as not
            // custom and is cleared.
            Aperture* a = apt_table_valid_index(table, i) ? apt_table_get(table, i) : nullptr;
            if (!a || apt_type(a) != kEcmCustomType)
                f->dcodes[i] = 0;
        }
    }
    if (c == kEcmVia || (c == kEcmAll && design))
        ecm_kinds(app, f, {13, 33}, 1);
    if (c == kEcmNet || (c == kEcmAll && design))
        ecm_kinds(app, f, {31}, 1);
    if (c == kEcmText || c == kEcmAll)
        ecm_kinds(app, f, {11}, 1);
    if (c == kEcmPart || (c == kEcmAll && design))
        ecm_kinds(app, f, {22}, 1);
    if (c == kEcmSymbol || (c == kEcmAll && editor == kEditorPanel))
        ecm_kinds(app, f, {68}, 1);
    // Kind 11 is shared with the text class, so both commands admit it; kind 35 is added for
    // polygons alone.
    if (c == kEcmPolygon || c == kEcmAll) {
        ecm_kinds(app, f, {11, 35}, 1);
        ecm_kinds(app, f, {8, 10}, 0);
        if (c == kEcmPolygon)
            ecm_kinds(app, f, {27, 28, 5, 6}, 0);
    }
    ecm_kinds(app, f, {1, 2, 3, 4}, 0);
}

// Draws from the corner kept in g_ecm, not from the current point, so a resume can bring back the
// band that a suspend removed.
void ecm_band(AppState* app, bool on)
{
    if (on) {
        const std::int32_t first[2] = {g_ecm.corner_x, g_ecm.corner_y};
        ui_feedback_set(app, 2, first, nullptr);
        ui_drag_begin(app);
    } else {
        ui_feedback_set(app, 0, nullptr, nullptr);
        ui_drag_end(app);
    }
}

// Only a reference of kind 1 is resolved to an item; other kinds answer false without a lookup.
bool ecm_polygon_ref(ItemRef* r)
{
    Item* item = r->kind == 1 ? ref_item(r) : nullptr;
    return item && itm_kind(item) == kItemPoly;
}

// A selected flash of a custom whose geometry would come out as polygons.
bool ecm_custom_makes_polygons(AppState* app)
{
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next) {
        if (r->kind != 6 && r->kind != 13)
            continue;
        PadNode* pad = ref_pad(r);
        Aperture* a = pad ? pad_aperture(app, pad) : nullptr;
        CapRec* cap = a && apt_type(a) == kEcmCustomType ? apt_cap(a) : nullptr;
        if (!cap)
            continue;
        int clear = 0, polygon = 0, square_line = 0;
        // One of the three traits in one selected custom is enough, so the scan stops at the first
        // hit.
        cap_geometry_traits(cap->geometry, &clear, &polygon, &square_line);
        if (clear || polygon || square_line)
            return true;
    }
    return false;
}

// The fill D-code for polygons from customs: -1 for none.
int ecm_fill_dcode(AppState* app)
{
    // With another setting, or with no such custom selected, nothing is asked and -1 goes on to
    // the explode command.
    if (app->settings->explode_customs != 1 || !ecm_custom_makes_polygons(app))
        return -1;
    if (ui_message_box_style(app, "Polygons will result\nShould they be vector filled?", "Explode Customs",
                             plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return -1;
    plat::HWND owner = app->window ? app->window->main : nullptr;
    // Repeats until a round aperture is chosen or the dialog is cancelled, which also gives -1.
    // The D-code itself is returned; the table index serves only for the type check.
    for (;;) {
        const int dcode = dcode_dialog(app, owner, 0);
        if (dcode < 0)
            return -1;
        const int index = apt_index_of_dcode(dcode);
        Aperture* a = apt_table_valid_index(app->apertures, index) ? apt_table_get(app->apertures, index) : nullptr;
        if (a && apt_type(a) == kEcmRoundType)
            return dcode;
        ui_message_box(app, "Must use round dcode to fill", "Raster Polygon to Vector Filled");
    }
}

// Asks and explodes the selection; a cancel drops the selection. While a
// macro plays the macro's own explode line does the work.
void ecm_apply(AppState* app)
{
    // Returns before any question, leaving the selection as it is for that macro line to use.
    if (app->command->macro_running)
        return;
    // Asked before the confirmation below, so cancelling there also discards the chosen fill.
    const int fill = ecm_fill_dcode(app);
    // Both flags are gathered over the whole list, because one net or polygon among other objects
    // is enough to need the stronger warning.
    bool net = false, polygon = false;
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next) {
        net = net || r->kind == 5;
        polygon = polygon || ecm_polygon_ref(r);
    }
    int answer = 0;
    if (net || polygon) {
        char text[160];
        // The longest text, for nets and polygons together, is 25 + 58 = 83 characters, well
        // within the 160 of the buffer.
        str_copy_n(text, net && polygon ? "Nets & Polygons Selected!" : net ? "Nets Selected!" : "Polygons Selected!",
                   sizeof text - 1);
        str_append_n(text, "\nExplode will not be undoable.\n\nExplode current selection?", sizeof text);
        const char* title = net && polygon ? "Explode Net & Polygon?" : net ? "Explode Net?" : "Explode Polygon?";
        answer = ui_message_box_style(app, text, title, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
    } else {
        answer = ui_message_box_style(app, "Explode current selection?", "Explode?",
                                      plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
    }
    if (answer == plat::IDOK) {
        // The fill travels as the first argument, a round D-code or -1. The selection is not
        // cleared on this path, since the posted command works on it.
        cmd_macro_post(app, kEcmFillMacro, fill, 0, 0, 0, 0, nullptr);
        ui_status_message(app, msg_text(2, 1));
        ui_redraw_view(app);
        return;
    }
    // The redraw must come before the clear, while the list still holds the references to draw.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

void ecm_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    const int snap = app_snap_object_on(app);
    if (!pick_toggle_near(app, x, y, app_snap_distance(app), snap, g_ecm.filter, app->selection))
        return;
    // a second pick of a selected object takes it out again
    bool dropped = false;
    // A toggled-off object stays in the list with its drop flag set, so the flag tells a removal
    // from an addition. A removal purges and returns without asking to explode, even in single
    // mode.
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r && !dropped; r = r->next)
        dropped = r->drop != 0;
    if (dropped) {
        edit_sel_purge_dropped(app);
        return;
    }
    // Relies on a new pick being appended, so that last is the object just added.
    draw_ref(app, static_cast<ItemRef*>(app->selection->last), 4);
    // Single mode asks at once; in multiple mode picks gather until the Back event.
    if (!ecm_multiple(app))
        ecm_apply(app);
}

void ecm_window_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 2) {
        g_ecm.corner_x = c->p1x = x;
        g_ecm.corner_y = c->p1y = y;
        ecm_band(app, true);
        c->sub_state = 3;
        return;
    }
    // The corners may come in either order. First (500, 100), then (200, 400) is passed on as 200,
    // 400, 500, 100: left, top, right, bottom.
    Box box{g_ecm.corner_x, g_ecm.corner_y, x, y};
    geo_box_normalize(&box);
    ecm_band(app, false);
    // Holds 0x20 or 0, not 1 or 0.
    const int crossing = app->session->select_mode & kEcmCrossing;
    if (pick_add_area(app, box.minx, box.maxy, box.maxx, box.miny, crossing, g_ecm.filter, app->selection))
        draw_ref_list(app, app->selection, 4);
    // Ready for another window: areas add up in the selection, and nothing explodes until Back.
    c->sub_state = 2;
}

// Run at start and at each resume, because the displayed layers, the D-code text and the current
// editor are read afresh here.
void ecm_toolbar_and_filter(AppState* app, int c)
{
    edit_toolbar_select_tools(app);
    ecm_filter_setup(app, g_ecm.filter, c);
}

void ecm_start(AppState* app, int c)
{
    app->command->done = 0;
    edit_params_clear(app);
    // Must be read before snap is forced on, or ecm_end would restore the forced value.
    g_ecm.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    g_ecm.window_bit = ecm_window(app);
    g_ecm.multiple_bit = ecm_multiple(app);
    ecm_reset_sub_state(app);
    // Releases a filter still held from an earlier start before the pointer is overwritten.
    edit_filter_free(app, g_ecm.filter);
    g_ecm.filter = edit_filter_new(app);
    ecm_toolbar_and_filter(app, c);
}

void ecm_end(AppState* app)
{
    ecm_band(app, false);
    edit_params_clear(app);
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    app_snap_object_set(app, g_ecm.saved_snap);
    // Also keeps expl_command from writing a prompt after this event.
    app->command->done = 1;
    edit_filter_free(app, g_ecm.filter);
    // Nulled so that the next start does not free it twice and expl_command_filter does not hand
    // out a dead pointer.
    g_ecm.filter = nullptr;
    ui_toolbar_build(app);
}

void ecm_event(AppState* app, int x, int y, int event, int c)
{
    CommandState* cs = app->command;
    switch (event) {
    case kEventStart:
        ecm_start(app, c);
        break;
    case kEventPoint:
        if (cs->sub_state == 1)
            ecm_pick(app, x, y);
        else
            ecm_window_point(app, x, y);
        break;
    case kEventBack:
        // Between the two corners Back gives up only the first corner; the selection is kept.
        if (cs->sub_state == 3) {
            ecm_reset_sub_state(app);
            ecm_band(app, false);
            break;
        }
        // Back on an empty selection leaves the command, otherwise it confirms. After a cancelled
        // confirmation has emptied the list, the next Back therefore ends it.
        if (ecm_empty(app)) {
            ecm_end(app);
            break;
        }
        ecm_apply(app);
        ecm_reset_sub_state(app);
        break;
    // Unlike Back, this drops the selection without asking and explodes nothing.
    case kEventEnd:
        draw_ref_list(app, app->selection, 0);
        edit_sel_clear(app, 1);
        ecm_end(app);
        break;
    // Only the band goes; sub state 3 and the stored corner survive for the resume.
    case kEventSuspend:
        ecm_band(app, false);
        break;
    case kEventResume:
        // A changed mode abandons a half-drawn window: turning window off in sub state 3 leads to
        // 1, so the band below is not restored.
        if (ecm_window(app) != g_ecm.window_bit || ecm_multiple(app) != g_ecm.multiple_bit) {
            g_ecm.window_bit = ecm_window(app);
            g_ecm.multiple_bit = ecm_multiple(app);
            ecm_reset_sub_state(app);
        }
        if (cs->sub_state == 3)
            ecm_band(app, true);
        ecm_toolbar_and_filter(app, c);
        break;
    default:
        break;
    }
}

void ecm_prompt(AppState* app)
{
    char text[160];
    str_copy_n(text,
               ecm_window(app) ? "EXPLODE [Window]" : ecm_multiple(app) ? "EXPLODE [Multiple]" : "EXPLODE [Single]",
               sizeof text - 1);
    switch (app->command->sub_state) {
    case 1:
        str_append_n(text, kEcmPrompts[g_prompt_selector - kEcmFirstSelector], sizeof text);
        break;
    case 2:
        str_append_n(text, " Enter first corner...", sizeof text);
        break;
    case 3:
        str_append_n(text, " Enter second corner...", sizeof text);
        break;
    default:
        break;
    }
    ui_status_message(app, text);
}

int ecm_handler(AppState* app, int x, int y, int event, int selector, int c)
{
    g_prompt_selector = selector;
    return expl_command(app, x, y, event, c);
}

}  // namespace

// Returns 0 without touching anything when the app, command or session is absent, otherwise 1 for
// every event, including unknown ones. The prompt comes last because it reads the sub state the
// event has just set.
int expl_command(AppState* app, int x, int y, int event, int c)
{
    if (!app || !app->command || !app->session)
        return 0;
    ecm_event(app, x, y, event, c);
    ui_feedback_redraw(app);
    if (!app->command->done && event != kEventSuspend)
        ecm_prompt(app);
    return 1;
}

void expl_command_filter_reset()
{
    edit_filter_range_reset(g_ecm.filter);
}

// The pointer is borrowed: null before the first start and after an end, and replaced by a new
// start, so callers should not keep it.
SelectionFilter* expl_command_filter() { return g_ecm.filter; }

// Zeroes all ten transform parameters. Called at both start and end, so no values carry over
// between this command and its neighbours.
int edit_params_clear(AppState* app)
{
    return edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Clears first, so the rebuild at each resume does not pile up duplicate buttons.
int edit_toolbar_select_tools(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, kEcmToolsTab);
    ui_toolbar_add(app, kEcmButtonFilter);
    ui_toolbar_add(app, kEcmButtonSelectAll);
    ui_toolbar_arrange(app);
    return 1;
}

// Selector and class are separate numberings that each entry point must pair correctly: the
// selector picks the prompt, the class picks the filter. Custom, for example, is selector 16 with
// class 4.
int cmd_edit_explode(AppState* app, int x, int y, int event) { return ecm_handler(app, x, y, event, 11, kEcmAll); }
int cmd_explode_custom(AppState* app, int x, int y, int event)
{
    return ecm_handler(app, x, y, event, 16, kEcmCustom);
}
int cmd_explode_net(AppState* app, int x, int y, int event) { return ecm_handler(app, x, y, event, 13, kEcmNet); }
int cmd_explode_padstack(AppState* app, int x, int y, int event)
{
    return ecm_handler(app, x, y, event, 15, kEcmVia);
}
int cmd_explode_part(AppState* app, int x, int y, int event) { return ecm_handler(app, x, y, event, 14, kEcmPart); }
int cmd_explode_vector_polygon(AppState* app, int x, int y, int event)
{
    return ecm_handler(app, x, y, event, 17, kEcmPolygon);
}
int cmd_explode_text(AppState* app, int x, int y, int event) { return ecm_handler(app, x, y, event, 12, kEcmText); }
int cmd_explode_symbol(AppState* app, int x, int y, int event)
{
    return ecm_handler(app, x, y, event, 18, kEcmSymbol);
}
