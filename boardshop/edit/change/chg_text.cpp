// The text changes: Change Text Contents (the string edited in place on the
// drawing), Change Text Style, Change Font, Change Text Style and Contents
// and its variable-text twin. They borrow the current text style of the
// settings to show and edit a text's style, so each saves that style at its
// start and puts it back at its end or suspend. Text changes are not
// journalled: undo does not restore a string, style or font.
#include <cmath>
#include <cstring>

#include <initializer_list>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// Bits of the session's select_mode. Window and multiple steer the picking; crossing is read here
// only to word the prompt.
constexpr std::uint8_t kCtWindow = 0x80, kCtMultiple = 0x40, kCtCrossing = 0x20;
// Size of the edit buffers with the terminating null, so a text edited here holds at most 511
// characters.
constexpr int kCtTextChars = 512;

// Families that keep a saved style of their own.
enum CtFamily { kCtContents = 0, kCtStyleFont = 1, kCtStyleContents = 2 };

// One instance serves all the text change commands. Only the saved styles are kept per family,
// indexed by CtFamily; filter, snap and window belong to whichever command started last.
struct CtState {
    TextStyle saved[3];         // the settings style each family borrowed from
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    ChgWindow window;
    // Must agree with what is on the screen, since the exclusive-or drawing can be taken away only
    // by repeating it.
    bool shown = false;         // Change Text Contents: XOR text and caret drawn
};
CtState g_ct;

// Points straight into the settings, so a style copied here is what the rest of the program sees
// until it is restored.
TextStyle* ct_current(AppState* app) { return &app->settings->text_style; }

// Called at start and again at resume: a style the user sets while the command is suspended is
// thus the one put back at the end.
void ct_save_style(AppState* app, CtFamily f) { style_copy(ct_current(app), &g_ct.saved[f]); }
void ct_restore_style(AppState* app, CtFamily f) { style_copy(&g_ct.saved[f], ct_current(app)); }

// The one test for a text: the reference must be of kind 1, 15 or 16 and its item must be a text.
// It takes null and gives null for anything else, so loops can pass it every reference of a mixed
// selection.
Item* ct_text(ItemRef* ref)
{
    if (!ref || (ref->kind != 1 && ref->kind != 15 && ref->kind != 16))
        return nullptr;
    Item* item = ref_item(ref);
    return item && itm_kind(item) == kItemText ? item : nullptr;
}

ItemRef* ct_first(AppState* app) { return app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; }

// Skips references that are not texts; null means that no text is selected at all.
Item* ct_first_text(AppState* app)
{
    for (ItemRef* r = ct_first(app); r; r = r->next)
        if (Item* t = ct_text(r))
            return t;
    return nullptr;
}

void ct_clear(AppState* app)
{
    // The order matters as the draw walks the references that the clear removes.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

// The two accept functions split texts by the variable flag, so command 349 picks only variable
// texts and the other commands only plain ones.
int ct_accept_plain(AppState*, ItemRef* ref, void*)
{
    Item* t = ct_text(ref);
    return t && !t->u.text.variable;
}

int ct_accept_variable(AppState*, ItemRef* ref, void*)
{
    Item* t = ct_text(ref);
    return t && t->u.text.variable;
}

void ct_filter_setup(AppState* app, SelectionFilter* f, int command)
{
    edit_filter_range_reset(f);
    edit_filter_layers_from_display(app, f);
    // The call for all kinds has to come before the single-kind calls, which override it. Because
    // the function sets everything anew, it can be run again on a filter in use, as the resume
    // events do.
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, 11, 1);
    edit_filter_set_kind(app, f, 35, 1);
    for (int k : {1, 3, 2, 7, 4})
        edit_filter_set_kind(app, f, k, 0);
    // The commands that change a string treat two more kinds this way; Change Text Style (329) and
    // Change Font (343) leave them as set above.
    if (command == 330 || command == 328 || command == 349)
        for (int k : {27, 28})
            edit_filter_set_kind(app, f, k, 0);
    edit_filter_set_accept(f, command == 349 ? ct_accept_variable : ct_accept_plain, nullptr, 1);
}

void ct_filter_new(AppState* app, int command)
{
    // Frees whatever an earlier run left before making a new filter; on the first run the pointer
    // is null.
    edit_filter_free(app, g_ct.filter);
    g_ct.filter = edit_filter_new(app);
    ct_filter_setup(app, g_ct.filter, command);
}

void ct_filter_free(AppState* app)
{
    edit_filter_free(app, g_ct.filter);
    // Nulled so that the next ct_filter_new does not free the same filter twice.
    g_ct.filter = nullptr;
}

// After a change the next pick starts afresh: picking the same text again
// finds it rather than the next object near the point.
void ct_pick_afresh() { edit_filter_range_reset(g_ct.filter); }

// The text passed in must not be the item's own string, which is freed before the copy is made.
void ct_set_string(AppState* app, Item* item, const char* text)
{
    ItemText& t = item->u.text;
    if (t.string)
        mem_free(t.string, std::uint32_t(std::strlen(t.string) + 1));
    const auto size = std::uint32_t(std::strlen(text) + 1);
    t.string = static_cast<char*>(mem_alloc(size));
    if (t.string)
        std::memcpy(t.string, text, size);
    // The box is derived from string, style and position, so it has to be worked out again after
    // any of them changes.
    txt_extents(&item->box, t.string, t.style, t.x, t.y, t.x2, t.y2);
    (void)app;
}

// The item takes over the style (a shared one found or made) in place of its own.
void ct_give_style(AppState* app, Item* item, const TextStyle* style)
{
    ItemText& t = item->u.text;
    // The new style is fetched before the old one is released: if both are the same shared style,
    // releasing first could give up its last use. When none can be had, the item keeps its style
    // and box.
    TextStyle* shared = style_get_from(app, style);
    if (!shared)
        return;
    if (t.style)
        style_release(app, t.style);
    t.style = shared;
    txt_extents(&item->box, t.string, t.style, t.x, t.y, t.x2, t.y2);
}

// The pick state of Change Text Style and Change Font, from the selection modes.
int ct_mode_state(AppState* app)
{
    const std::uint8_t m = app->session->select_mode;
    const bool window = (m & kCtWindow) != 0, multiple = (m & kCtMultiple) != 0;
    if (window && multiple)
        return 2;
    if (window || !multiple)
        return 0;
    return 1;
}

// ---- Change Text Contents (330) -------------------------------------------------------

void ct_contents_show(AppState* app, bool on)
{
    if (on == g_ct.shown)
        return;
    CommandState* c = app->command;
    g_ct.shown = on;
    // the exclusive-or pen: drawing again takes both away
    txt_draw_xor(app, txt_typing_buffer(), ct_current(app), c->p1x, c->p1y, c->p2x, c->p2y);
    ui_draw_text_cursor(app, c->p2x, c->p2y);
}

// State 0 waits for a text to be picked and state 1 is editing it. The next point ends the edit by
// posting the typed string, while Back and End drop it.
void ct_contents_event(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    char* buffer = txt_typing_buffer();
    switch (event) {
    case kEventStart:
        c->sub_state = 0;
        c->done = 0;
        buffer[0] = 0;
        ct_save_style(app, kCtContents);
        g_ct.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        ct_filter_new(app, 330);
        g_ct.shown = false;
        break;
    case kEventPoint:
        if (c->sub_state == 0) {
            c->sub_state = 1;
            edit_sel_clear(app, 1);
            if (!chg_pick_near(app, x, y, app_snap_object_on(app), g_ct.filter) || c->macro_running)
                break;
            Item* text = ct_first_text(app);
            if (!text)
                break;
            draw_ref_list(app, app->selection, 6);
            // The typed text is drawn with the current style, so the picked text lends its own
            // style for the edit.
            style_copy(text->u.text.style, ct_current(app));
            c->p1x = text->u.text.x;
            c->p1y = text->u.text.y;
            c->p2x = text->u.text.x2;
            c->p2y = text->u.text.y2;
            // A text without a string is edited as an empty one.
            str_copy_n(buffer, text->u.text.string ? text->u.text.string : "", kCtTextChars);
            app->session->p1x = c->p2x;
            app->session->p1y = c->p2y;
            ct_contents_show(app, true);
        } else if (!c->macro_running) {
            // Hidden first, because stripping the returns alters the buffer and a second drawing
            // would no longer cancel the first.
            ct_contents_show(app, false);
            txt_strip_trailing_returns(buffer);
            // Posted while the text is still selected: mc_edit_chgtext_contents changes the first
            // text it finds in the selection. The buffer and the selection are emptied only
            // afterwards.
            cmd_macro_post(app, 10389, 0, 0, 0, 0, 0, buffer);
            ui_feedback_set(app, 0, nullptr, nullptr);
            buffer[0] = 0;
            ct_save_style(app, kCtContents);
            ct_clear(app);
            ct_pick_afresh();
            c->sub_state = 0;
        }
        break;
    case kEventEnd:
    case kEventBack:
        // This comes before the buffer is emptied and the style restored, since both are needed to
        // redraw the same picture and so remove it.
        if (c->sub_state == 1 && !c->macro_running)
            ct_contents_show(app, false);
        c->sub_state = 0;
        buffer[0] = 0;
        ct_restore_style(app, kCtContents);
        ui_feedback_set(app, 0, nullptr, nullptr);
        ct_clear(app);
        c->done = 1;
        ui_toolbar_build(app);
        app_snap_object_set(app, g_ct.saved_snap);
        ct_filter_free(app);
        break;
    case kEventSuspend:
        // Hidden while the borrowed style is still current; restoring the style first would leave
        // traces on the drawing. The buffer is kept, so the edit can go on at resume.
        ct_contents_show(app, false);
        ui_feedback_set(app, 0, nullptr, nullptr);
        ct_restore_style(app, kCtContents);
        break;
    case kEventResume:
        ct_save_style(app, kCtContents);
        ct_filter_setup(app, g_ct.filter, 330);
        // An edit in progress borrows the text's style again and gets its caret point back, then
        // shows the buffer as it stood at the suspend.
        if (c->sub_state == 1) {
            if (Item* text = ct_first_text(app))
                style_copy(text->u.text.style, ct_current(app));
            app->session->p1x = c->p2x;
            app->session->p1y = c->p2y;
            ct_contents_show(app, true);
        }
        break;
    default:
        break;
    }
}

// ---- Change Text Style (329) and Change Font (343) ------------------------------------

void ct_style_dialog_step(AppState* app)
{
    TextStyle aside{};
    style_copy(ct_current(app), &aside);
    if (Item* text = ct_first_text(app))
        style_copy(text->u.text.style, ct_current(app));
    if (!app->command->macro_running) {
        // Two different commands are posted, one for an accepted style and one for a cancel.
        if (txt_change_style_dialog(app))
            cmd_macro_post(app, 10388, 0, 0, 0, 0, 0, nullptr);
        else
            cmd_macro_post(app, 10390, 0, 0, 0, 0, 0, nullptr);
        ui_feedback_set(app, 0, nullptr, nullptr);
    }
    style_copy(&aside, ct_current(app));
}

void ct_font_dialog_step(AppState* app)
{
    if (app->command->macro_running)
        return;
    FontRec* font = font_select_dialog(app, 1, 1);
    if (!font) {
        // Cancelling the font list drops the selection, whereas the later returns for a missing or
        // unsuitable aperture keep it, so that Back can open the dialog again.
        ct_clear(app);
        return;
    }
    // Stays 0 for fonts that are not stroke fonts, which mc_change_font turns into aperture index
    // -1.
    int dcode = 0;
    if (font_is_stroke(font)) {
        // Stroke text is drawn with an aperture, so the table is checked before the user is asked
        // for one.
        if (apt_table_is_empty(app->apertures)) {
            ui_message_box(app, "No apertures to use for stroked text", "");
            return;
        }
        dcode = dcode_dialog(app, app->window ? app->window->main : nullptr, 0);
        // Below 1 means that no aperture was chosen.
        if (dcode < 1)
            return;
        if (apt_table_entry_type(app->apertures, apt_index_of_dcode(dcode)) != 1) {
            ui_message_box(app, "Stroked text must be drawn with round", "");
            return;
        }
    }
    font_load_glyphs(app, font);
    // shape fonts keep the round aperture chosen for them, as stroke fonts do
    if (font->kind == kFontEfn)
        cmd_macro_post(app, 10607, 1, dcode, 0, 0, 0, font->file_name);
    else
        cmd_macro_post(app, 10607, font->kind, dcode, 0, 0, 0, font->face_name ? font->face_name : font->file_name);
}

void ct_dialog_step(AppState* app, int command)
{
    if (!app->selection || !app->selection->first)
        return;
    if (command == 329)
        ct_style_dialog_step(app);
    else
        ct_font_dialog_step(app);
    ct_pick_afresh();
}

void ct_band(AppState* app, bool on) { chg_band(app, &g_ct.window, on); }

void ct_pick_added(AppState* app, ItemRef* last_before)
{
    // The purge may remove last_before itself, hence the search for it afterwards. With A and B
    // selected and C added, only C is drawn; if B was dropped instead, drawing starts over from A.
    edit_sel_purge_dropped(app);
    if (last_before && !ref_list_find(app->selection, last_before))
        last_before = nullptr;
    if (app->command->macro_running)
        return;
    for (ItemRef* r = last_before ? last_before->next : ct_first(app); r; r = r->next)
        draw_ref(app, r, 4);
}

// The common end for End and for Back with nothing selected. It undoes what kEventStart set up:
// style, snap, filter and toolbar.
void ct_style_end(AppState* app)
{
    ct_clear(app);
    ct_band(app, false);
    ct_restore_style(app, kCtStyleFont);
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    app_snap_object_set(app, g_ct.saved_snap);
    ct_filter_free(app);
    app->command->done = 1;
    ui_toolbar_build(app);
}

void ct_style_event(AppState* app, int x, int y, int event, int command)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->sub_state = 0;
        c->done = 0;
        ct_save_style(app, kCtStyleFont);
        g_ct.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        ct_filter_new(app, command);
        ui_toolbar_clear(app);
        ui_toolbar_add_tab(app, 2, 0.5833);
        ui_toolbar_add(app, 1153);
        ui_toolbar_arrange(app);
        // The modes may already be set when the command starts, so the first state comes from them
        // and not from the 0 set above.
        c->sub_state = ct_mode_state(app);
        break;
    case kEventPoint:
        // States 0 and 1 pick single objects and the others take window corners. Only in state 0
        // does a pick lead straight to the dialog.
        if (c->sub_state <= 1) {
            ItemRef* last = app->selection ? static_cast<ItemRef*>(app->selection->last) : nullptr;
            if (!chg_pick_near(app, x, y, app_snap_object_on(app), g_ct.filter))
                break;
            ct_pick_added(app, last);
            if (c->sub_state == 0)
                ct_dialog_step(app, command);
        } else {
            chg_window_point(app, &g_ct.window, x, y, g_ct.filter);
        }
        break;
    case kEventBack:
        // In state 3 Back gives up just the first corner. In states 0 and 2 it opens the dialog
        // for what is selected, or ends the command when nothing is.
        if (c->sub_state == 3) {
            ct_band(app, false);
            c->sub_state = 2;
        } else if (c->sub_state == 0 || c->sub_state == 2) {
            if (app->selection && app->selection->first)
                ct_dialog_step(app, command);
            else
                ct_style_end(app);
        }
        break;
    case kEventEnd:
        ct_style_end(app);
        break;
    case kEventSuspend:
        ct_restore_style(app, kCtStyleFont);
        break;
    case kEventResume:
        // Worked out anew, as the modes may have been switched; a window that waited for its
        // second corner starts again at the first.
        c->sub_state = ct_mode_state(app);
        ct_save_style(app, kCtStyleFont);
        ct_filter_setup(app, g_ct.filter, command);
        break;
    default:
        break;
    }
}

void ct_style_prompt(AppState* app)
{
    const std::uint8_t m = app->session->select_mode;
    const char* mode = (m & kCtWindow) ? "Window" : (m & kCtMultiple) ? "Multiple" : "Single";
    // The hint names what 'C' would switch to, so with crossing on it offers NonXing.
    const char* hint = (m & kCtCrossing) ? "'C'=NonXing 'W'=Sngle 'A'=All" : "'C'=Xing 'W'=Sngle 'A'=All";
    const char* what = "Select Item..";
    const char* more = "";
    switch (app->command->sub_state) {
    case 0:
        more = "Press 'W' for Group Mode, 'A' for All";
        break;
    case 2:
        what = "Select 1st Corner..";
        more = hint;
        break;
    case 3:
        what = "Select 2nd Corner";
        more = hint;
        break;
    default:
        break;
    }
    char text[160];
    str_format(text, sizeof text, "[TEXT: %s] %s%s", mode, what, more);
    ui_status_message(app, text);
}

// ---- Change Text Style and Contents (328) and Variable Text (349) ---------------------

void ct_both_event(AppState* app, int x, int y, int event, int command)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        ct_save_style(app, kCtStyleContents);
        g_ct.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        ct_filter_new(app, command);
        break;
    case kEventPoint: {
        c->p1x = x;
        c->p1y = y;
        // The previous selection goes first, so that ct_first_text below finds the text just
        // picked and not an older one.
        ct_clear(app);
        // Under a macro the pick stays selected and no dialog opens; the macro's next command can
        // then work on it.
        if (!chg_pick_near(app, x, y, app_snap_object_on(app), g_ct.filter) || c->macro_running)
            break;
        Item* text = ct_first_text(app);
        if (!text)
            break;
        draw_ref_list(app, app->selection, 4);
        style_copy(text->u.text.style, ct_current(app));
        char out[kCtTextChars] = "";
        // The dialog writes to its own buffer, so the item's string is untouched until the posted
        // command replaces it.
        if (txt_change_text_dialog(app, text->u.text.string, out, sizeof out))
            cmd_macro_post(app, 10078, 0, 0, 0, 0, 0, out);
        // Cleared after the post and not before it, since mc_edit_chgtext needs the text selected.
        ct_clear(app);
        ct_pick_afresh();
        break;
    }
    case kEventEnd:
    case kEventBack:
        ct_clear(app);
        ui_feedback_set(app, 0, nullptr, nullptr);
        ct_restore_style(app, kCtStyleContents);
        app_snap_object_set(app, g_ct.saved_snap);
        ct_filter_free(app);
        c->done = 1;
        ui_toolbar_build(app);
        break;
    case kEventSuspend:
        ct_restore_style(app, kCtStyleContents);
        break;
    case kEventResume:
        ct_save_style(app, kCtStyleContents);
        ct_filter_setup(app, g_ct.filter, command);
        break;
    default:
        break;
    }
}

// The frame shared by four commands. The handler is told the command number so that one handler
// can serve two of them, and a null prompt stands for the one ct_style_prompt builds from the
// state.
int ct_run(AppState* app, int x, int y, int event, void (*handler)(AppState*, int, int, int, int), int command,
           const char* prompt)
{
    ui_feedback_erase(app);
    handler(app, x, y, event, command);
    if (!app->command->done && event != kEventSuspend) {
        if (prompt)
            ui_status_message(app, prompt);
        else
            ct_style_prompt(app);
    }
    ui_feedback_redraw(app);
    return 1;
}

void ct_contents_handler(AppState* app, int x, int y, int event, int) { ct_contents_event(app, x, y, event); }

}  // namespace

// Gives a text the current style; returns 0 with the item unchanged when it is no text or cannot
// be fitted. The caller must have put the wanted style in the settings.
int txt_apply_current_style(AppState* app, Item* item)
{
    if (!item || itm_kind(item) != kItemText)
        return 0;
    TextStyle current{};
    style_copy(ct_current(app), &current);
    ItemText& t = item->u.text;
    // True only when the text goes from not fitted to fitted. One that is fitted already keeps its
    // end point and is not measured again.
    const bool fit = (current.just & kJustFitted) && !(t.style && (t.style->just & kJustFitted));
    // A fitted text runs between two points on a single line, so a string with a return in it is
    // refused before anything is changed.
    if (fit && t.string && std::strchr(t.string, '\r')) {
        ui_message_box_style(app, "NO CHANGE - Cannot FIT Multiline Text", "Change Text",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    // Aperture and width follow the font only when it changes: TrueType text gets no aperture
    // (-1), other fonts the current one. With the same font the item keeps what it has.
    if (current.font != (t.style ? t.style->font : nullptr)) {
        if (font_is_truetype(current.font)) {
            item->aperture = -1;
            item->width = 0;
        } else {
            item->aperture = apt_current_dcode(app);
            item->width = -1;
        }
    }
    if (fit) {
        // The end point lies one string width from the start, along the text's angle: from (200,
        // 100) with a width of 1000 at 90 degrees it becomes (200, 1100). It is set before
        // ct_give_style, which computes the box from it.
        const double length = double(txt_string_width(t.string ? t.string : "", &current));
        const double a = current.angle * 3.14159265358979323846 / 180.0;
        t.x2 = std::int32_t(double(t.x) + length * std::cos(a));
        t.y2 = std::int32_t(double(t.y) + length * std::sin(a));
    }
    ct_give_style(app, item, &current);
    return 1;
}

int cmd_change_text_contents(AppState* app, int x, int y, int event)
{
    static const char* const kPrompts[] = {"CHANGE Text Contents: Select Text...", "CHANGE Text Contents: Edit Text..."};
    ui_feedback_erase(app);
    // Does not go through ct_run because the prompt depends on the state the handler leaves
    // behind.
    ct_contents_handler(app, x, y, event, 330);
    if (!app->command->done && event != kEventSuspend)
        ui_status_message(app, kPrompts[app->command->sub_state == 1 ? 1 : 0]);
    ui_feedback_redraw(app);
    return 1;
}

int cmd_change_text_style(AppState* app, int x, int y, int event)
{
    return ct_run(app, x, y, event, ct_style_event, 329, nullptr);
}

int cmd_change_text_font(AppState* app, int x, int y, int event)
{
    return ct_run(app, x, y, event, ct_style_event, 343, nullptr);
}

int cmd_change_text(AppState* app, int x, int y, int event)
{
    return ct_run(app, x, y, event, ct_both_event, 328, "CHANGE Text & Style: Select Text...");
}

int cmd_change_variable_text(AppState* app, int x, int y, int event)
{
    return ct_run(app, x, y, event, ct_both_event, 349, "CHANGE Text & Style: Select Text...");
}

int mc_edit_chgtext_contents(AppState* app, const char* text)
{
    // An empty string is taken as a wish to remove the text, so the whole selection is deleted and
    // the call still returns 1.
    if (!text || !text[0]) {
        if (app->selection && app->selection->first)
            edit_delete_selection(app, 4, 1);
        return 1;
    }
    Item* item = ct_first_text(app);
    if (!item)
        return 0;
    // The call with 6 has to run while string and box are still the old ones; the call with 0
    // after the change works with the new ones.
    sel_apply_current(app, 6, 0);
    ct_set_string(app, item, text);
    sel_apply_current(app, 0, 0);
    app_mark_modified(app);
    return 1;
}

int mc_edit_chgtext_style(AppState* app)
{
    sel_apply_current(app, 6, 0);
    // Every selected text is tried. One that refuses the style, such as a multiline text that
    // cannot be fitted, keeps its own and does not stop the rest.
    for (ItemRef* r = ct_first(app); r; r = r->next)
        if (Item* item = ct_text(r))
            txt_apply_current_style(app, item);
    sel_apply_current(app, 0, 0);
    ct_clear(app);
    app_mark_modified(app);
    return 1;
}

int mc_edit_chgtext_clearsel(AppState* app)
{
    ct_clear(app);
    // Returns to the pick state that suits the present modes, so the user can select afresh within
    // the same command.
    app->command->sub_state = ct_mode_state(app);
    return 1;
}

int mc_edit_chgtext(AppState* app, const char* text)
{
    Item* item = ct_first_text(app);
    if (!item)
        return 0;
    sel_apply_current(app, 6, 0);
    // The string goes in before the style, because fitting measures the new string. Null becomes
    // an empty string here and deletes nothing, unlike in mc_edit_chgtext_contents.
    ct_set_string(app, item, text ? text : "");
    txt_apply_current_style(app, item);
    sel_apply_current(app, 0, 0);
    app_mark_modified(app);
    return 1;
}

// Puts a font on every selected text and leaves the rest of each text's style alone.
int mc_change_font(AppState* app, int type, int dcode, const char* name)
{
    TextStyle saved{};
    style_copy(ct_current(app), &saved);
    sel_apply_current(app, 6, 0);
    // A dcode of 0 or less means that no aperture was chosen and gives -1.
    const int index = dcode > 0 ? apt_index_of_dcode(dcode) : -1;
    for (ItemRef* r = ct_first(app); r; r = r->next) {
        Item* item = ct_text(r);
        if (!item)
            continue;
        item->aperture = index;
        FontRec* font = nullptr;
        if (type == kFontEfn) {
            font = font_get(app, name);
        } else {
            font = font_find_by_name(app, name);
            // An unknown name gets a font record of its own, added to the list so that the next
            // text in the loop finds it there instead of making another.
            if (!font && name && name[0]) {
                font = font_new();
                if (font) {
                    font_set_face_name(font, name);
                    font_set_file_name(font, name);
                    font->kind = std::uint8_t(type);
                    font_list_push(app, font);
                }
            }
        }
        if (!font)
            continue;
        TextStyle changed{};
        // Starts from the text's own style, or the current one if it has none, so that only the
        // font differs.
        style_copy(item->u.text.style ? item->u.text.style : ct_current(app), &changed);
        const bool other = changed.font != font;
        changed.font = font;
        ct_give_style(app, item, &changed);
        // Glyphs are loaded only for a text whose font really changed. On failure the user is
        // told, and the text keeps the new font.
        if (other && !font_load_glyphs(app, font))
            ui_message_box(app, "Unable to load font!", "");
    }
    sel_apply_current(app, 0, 0);
    ct_clear(app);
    style_copy(&saved, ct_current(app));
    app_mark_modified(app);
    return 1;
}
