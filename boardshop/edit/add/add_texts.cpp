// The Part editor's name texts (the "DEVNAME" and "REF" placeholders a
// placed part fills with its names) and Add Flash. The height offered to
// new texts is kept for the program run: 50 mil at first, then the last
// height a text command ended with.
#include "edit/add/add_common.h"

#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <cstdint>

namespace {

constexpr int kAtFeedbackText = 39, kAtFeedbackFlash = 18;
constexpr std::uint16_t kAtJust = 4;
constexpr std::uint8_t kAtFlags = 4;

std::int32_t g_at_height = 0;  // unset until first used

// What a running text command keeps.
struct AtState {
    // A copy of the user's text style, taken before at_start changes the settings.
    TextStyle saved{};
    const char* text = nullptr;  // "DEVNAME" or "REF"; null when none runs
    // Selects the footprint list that at_place adds to: device items or reference items.
    bool device = false;
};
AtState g_at;

// Used both after a placed text and when the user gives up, so a height changed during the command
// is kept either way.
void at_end(AppState* app)
{
    g_at.text = nullptr;
    // Has to come before the style is restored, or the old height would be remembered instead of
    // the one just used.
    add_text_height_remember(app->settings->text_style.height);
    app->settings->text_style = g_at.saved;
    add_end_command(app);
}

void at_start(AppState* app, bool device)
{
    CommandState* c = app->command;
    // On a refusal nothing has been saved or changed yet. With g_at.text null, at_command ignores
    // clicks and ends without restoring a style.
    if (!txt_check_round(app, app->attr))
        return;
    g_at.saved = app->settings->text_style;
    g_at.device = device;
    // A reference into the settings: the changes below take effect for the whole program, which is
    // why the saved copy must be put back.
    TextStyle& s = app->settings->text_style;
    s.angle = 0.0;
    s.slant = 0.0;
    s.x_scale = 1.0;
    s.just = kAtJust;
    s.flags = kAtFlags;
    if (device)
        s.char_space = 0;
    g_at.text = device ? "DEVNAME" : "REF";
    c->done = 0;
    c->sub_state = 0;
    app->session->flash_preview = 1;
    // Writes the remembered height into the style changed above and shows it in the toolbar.
    add_text_height_begin(app);
    ui_toolbar_layout_text_placement(app);
    add_feedback(app, kAtFeedbackText, app->session->cursor_x, app->session->cursor_y);
}

void at_place(AppState* app, DbPoint p)
{
    FootprintDef* doc = dsn_part_footprint(app);
    if (!doc || !g_at.text)
        return;
    undo_begin_step(app);
    ListHead* list = g_at.device ? doc->device_items : doc->refdes_items;
    const DrawAttr attr = app->attr ? *app->attr : DrawAttr{nullptr, -1, 0, -1};
    Item* item =
        itm_add_text(app, list, g_at.text, p.x, p.y, p.x, p.y, &app->settings->text_style, &attr, nullptr, 0);
    add_item_made(app, item);
}

// Runs both name commands, which differ in prompt, text and target list. One click places the text
// and ends the command. A non-null g_at.text means that the start succeeded and a saved style is
// waiting to be restored.
int at_command(AppState* app, int x, int y, int event, bool device)
{
    const char* prompt = device ? "DEVICE NAME: Enter Location of Text..." : "REFDES NAME: Enter Location of Text...";
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: at_start(app, device); break;
            case kEventPoint:
                if (!g_at.text)
                    break;
                at_place(app, DbPoint{x, y});
                at_end(app);
                break;
            case kEventEnd:
            case kEventBack:
                if (g_at.text)
                    at_end(app);
                else
                    add_end_command(app);
                break;
            case kEventSuspend:
                app->session->flash_preview = 0;
                add_feedback_none(app);
                break;
            case kEventResume:
                // Checked again because the current attribute may have changed during the
                // suspension.
                if (!txt_check_round(app, app->attr)) {
                    // the command is over: the style it changed goes back
                    g_at.text = nullptr;
                    app->settings->text_style = g_at.saved;
                    add_end_command(app);
                    break;
                }
                add_feedback(app, kAtFeedbackText, x, y);
                app->session->flash_preview = 1;
                break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, prompt); });
}

void at_flash_end(AppState* app)
{
    // Redraws the selected items while the list still has them; after the clear there would be
    // nothing to go through.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 0);
    app->session->edit_transform = EditTransform{};
    add_end_command(app);
}

// Adds one flash at the click and leaves the command running, so flashes can follow one another
// until End or Back.
void at_flash(AppState* app, DbPoint p)
{
    // Filled in by pad_list_of_editor together with the list, and handed on to pad_create.
    int indexed = 0;
    ListHead* list = pad_list_of_editor(app, &indexed);
    app->command->p1x = p.x;
    app->command->p1y = p.y;
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 0);
    // Tested before the undo step opens, so a refused click leaves no empty step.
    if (!add_point_allowed(app) || !list)
        return;
    undo_begin_step(app);
    // The Symbol editor takes layer and D-code from its extended attribute, if there is one. Every
    // other case uses the plain attribute.
    const bool symbol = app->current_editor == kEditorSymbol && app->attr_ex;
    LayerRec* layer = symbol ? app->attr_ex->layer : app->attr->layer;
    const int dcode = symbol ? app->attr_ex->dcode : app->attr->dcode;
    PadNode* pad = pad_create(app, list, p.x, p.y, layer, dcode, nullptr, indexed);
    // Only the extended attribute has a layer scope, so other pads keep what pad_create gave them.
    if (pad && symbol) {
        pad->scope = static_cast<std::uint8_t>(app->attr_ex->layer_spec);
        pad->scope_type = app->attr_ex->layer_type;
    }
    app_mark_modified(app);
    if (pad && !app->settings->graphics_off)
        draw_pad(app, pad, add_draw_mode_for_layer(app, layer));
    add_feedback(app, kAtFeedbackFlash, p.x, p.y);
}

}  // namespace

void add_text_height_begin(AppState* app)
{
    // Covers both the first use in a run and the first after a reset.
    if (g_at_height <= 0)
        g_at_height = kTextDefaultHeight;
    app->settings->text_style.height = g_at_height;
    ui_toolbar_show_text_height(app);
}

void add_text_height_remember(std::int32_t height)
{
    // Zero or a negative height is ignored and the former one stays, so a bad value can't become
    // the next offer.
    if (height > 0)
        g_at_height = height;
}

// Gives 0 until add_text_height_begin or add_text_height_remember has set a height, and again
// after a reset.
std::int32_t add_text_height()
{
    return g_at_height;
}

// Makes the next add_text_height_begin start from the default again.
void add_text_height_reset()
{
    g_at_height = 0;
}

int add_devname_cmd(AppState* app, int x, int y, int event)
{
    return at_command(app, x, y, event, true);
}

int add_refdes_cmd(AppState* app, int x, int y, int event)
{
    return at_command(app, x, y, event, false);
}

int add_flash_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->done = 0;
                c->p1x = x;
                c->p1y = y;
                app->session->flash_preview = 1;
                // Clears just the offset here; at_flash_end resets the whole transform.
                app->session->edit_transform.dx = app->session->edit_transform.dy = 0;
                add_feedback(app, kAtFeedbackFlash, x, y);
                if (app->current_editor == kEditorSymbol)
                    ui_toolbar_layout_symbol_drawing(app, 0);
                add_start_layer_check(app);
                break;
            case kEventPoint: at_flash(app, DbPoint{x, y}); break;
            case kEventEnd:
            case kEventBack: at_flash_end(app); break;
            case kEventSuspend:
                app->session->flash_preview = 0;
                add_feedback_none(app);
                break;
            case kEventResume:
                app->session->flash_preview = 1;
                add_feedback(app, kAtFeedbackFlash, x, y);
                break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "FLASH: Enter location..."); });
}
