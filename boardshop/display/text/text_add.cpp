// Adding text interactively: the location (or two points for fitted text),
// the text typed on the canvas and drawn with an exclusive-or pen as it grows,
// and the finished text posted as one "addtext@" (or "add_variable_text_do@").
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <cstring>

namespace {

constexpr int kTextAddBufferSize = 512;  // typing buffer, with its terminator
constexpr int kTextAddTypeLimit = 510;   // characters a key may still add to
constexpr int kTextAddFeedbackPoint = 34;
constexpr int kTextAddFeedbackLine = 38;
constexpr int kTextAddMcAddText = 10050;
constexpr int kTextAddMcAddVariable = 11071;
constexpr int kTextAddMsgModule = 642;

struct TextAddTyping {
    char buffer[kTextAddBufferSize];
    DbPoint pen;          // where the next character goes
    DbPoint line_start;   // start of the line being typed
    bool variable;        // adding variable text
    bool shown;           // the typed text is on the screen
    char shown_text[kTextAddBufferSize];
    DbPoint shown_a, shown_b;
    bool caret_shown;     // the text caret is on the screen at caret
    DbPoint caret;
};
TextAddTyping g_text_add{};

TextStyle* text_add_style(AppState* s)
{
    return s && s->settings ? &s->settings->text_style : nullptr;
}

bool text_add_fitted(AppState* s)
{
    const TextStyle* st = text_add_style(s);
    return st && (st->just & kJustFitted);
}

// The aperture check on the attributes new items get: the Symbol editor
// draws with its own.
bool text_add_round_ok(AppState* s)
{
    if (s->current_editor == kEditorSymbol && s->attr_ex) {
        const DrawAttrEx* e = s->attr_ex;
        const DrawAttr a{e->layer, e->dcode, e->flags, e->width};
        return txt_check_round(s, &a) != 0;
    }
    return txt_check_round(s, s->attr) != 0;
}

LayerRec* text_add_layer(AppState* s)
{
    if (s->current_editor == kEditorSymbol && s->attr_ex)
        return s->attr_ex->layer;
    return s->attr ? s->attr->layer : nullptr;
}

void text_add_msg(int number)
{
    int help = 0;
    const char* text = msg_get(kTextAddMsgModule, number, &help, nullptr, nullptr);
    msg_show(text ? text : "", kSeverityError, help);
}

// Erases the text drawn on the screen by drawing it again.
void text_add_erase(AppState* s)
{
    if (!g_text_add.shown)
        return;
    g_text_add.shown = false;
    DbPoint pen = g_text_add.pen, start = g_text_add.line_start;
    txt_draw_xor(s, g_text_add.shown_text, text_add_style(s), g_text_add.shown_a.x, g_text_add.shown_a.y,
                 g_text_add.shown_b.x, g_text_add.shown_b.y);
    g_text_add.pen = pen;
    g_text_add.line_start = start;
}

// Draws the typing buffer at the command's points and remembers what is shown.
void text_add_show(AppState* s)
{
    CommandState* c = s->command;
    std::memcpy(g_text_add.shown_text, g_text_add.buffer, sizeof g_text_add.shown_text);
    g_text_add.shown_a = {c->p1x, c->p1y};
    g_text_add.shown_b = {c->p2x, c->p2y};
    txt_draw_xor(s, g_text_add.buffer, text_add_style(s), c->p1x, c->p1y, c->p2x, c->p2y);
    g_text_add.shown = true;
}

// The text caret marks the location of normal text while it is typed. It is
// drawn with the exclusive-or pen: drawing it again takes it away.
void text_add_caret_hide(AppState* s)
{
    if (!g_text_add.caret_shown)
        return;
    g_text_add.caret_shown = false;
    ui_draw_text_cursor(s, g_text_add.caret.x, g_text_add.caret.y);
}

void text_add_caret_show(AppState* s, DbPoint at)
{
    text_add_caret_hide(s);
    g_text_add.caret = at;
    g_text_add.caret_shown = true;
    ui_draw_text_cursor(s, at.x, at.y);
}

void text_add_clear()
{
    g_text_add.buffer[0] = 0;
}

void text_add_post(AppState* s, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    char text[kTextAddBufferSize];
    std::memcpy(text, g_text_add.buffer, sizeof text);
    txt_strip_trailing_returns(text);
    cmd_macro_post(s, g_text_add.variable ? kTextAddMcAddVariable : kTextAddMcAddText, x1, y1, x2, y2, 0, text);
}

void text_add_toolbar(AppState* s)
{
    ui_toolbar_clear(s);
    ui_toolbar_add_gap(s, 10);
    ui_toolbar_add(s, 1144);
    ui_toolbar_add_gap(s, 10);
    ui_toolbar_add(s, 1105);
    ui_toolbar_add(s, 1104);
    if (s->current_editor == kEditorSymbol) {
        ui_toolbar_add(s, 1224);
        ui_toolbar_add(s, 1225);
    }
    ui_toolbar_arrange(s);
}

void text_add_start(AppState* s, int feedback)
{
    CommandState* c = s->command;
    if (!text_add_round_ok(s))
        return;
    text_add_toolbar(s);
    c->sub_state = 0;
    text_add_clear();
    g_text_add.shown = false;
    g_text_add.caret_shown = false;
    ui_feedback_set(s, feedback, nullptr, nullptr);
    if (!text_add_layer(s))
        text_add_msg(1);
}

// A point may be given: a layer that is not a reference layer.
bool text_add_point_allowed(AppState* s)
{
    LayerRec* layer = text_add_layer(s);
    if (!layer) {
        text_add_msg(2);
        return false;
    }
    if (layer->status == 2) {
        text_add_msg(3);
        return false;
    }
    return true;
}

void text_add_normal_event(AppState* s, int x, int y, int event)
{
    CommandState* c = s->command;
    switch (event) {
    case kEventStart:
        text_add_start(s, kTextAddFeedbackPoint);
        break;
    case kEventPoint:
        if (!text_add_point_allowed(s))
            break;
        if (c->sub_state >= 1 && g_text_add.buffer[0]) {
            text_add_erase(s);
            text_add_caret_hide(s);
            DbPoint pen = g_text_add.pen;
            text_add_post(s, c->p1x, c->p1y, pen.x, pen.y);
            text_add_clear();
            c->sub_state = 0;
            ui_feedback_set(s, kTextAddFeedbackPoint, nullptr, nullptr);
            break;
        }
        c->sub_state = 1;
        c->p1x = c->p2x = x;
        c->p1y = c->p2y = y;
        g_text_add.pen = g_text_add.line_start = {x, y};
        text_add_clear();
        g_text_add.shown = false;
        ui_feedback_set(s, 0, nullptr, nullptr);
        text_add_caret_show(s, g_text_add.pen);
        break;
    case kEventEnd:
        text_add_erase(s);
        text_add_caret_hide(s);
        text_add_clear();
        c->done = 1;
        break;
    case kEventBack:
        if (c->sub_state == 0) {
            c->done = 1;
            break;
        }
        text_add_erase(s);
        text_add_caret_hide(s);
        text_add_clear();
        c->sub_state = 0;
        ui_feedback_set(s, kTextAddFeedbackPoint, nullptr, nullptr);
        break;
    case kEventSuspend:
        text_add_erase(s);
        text_add_caret_hide(s);
        break;
    case kEventResume:
        if (!text_add_round_ok(s))
            break;
        if (c->sub_state >= 1) {
            text_add_caret_show(s, {c->p1x, c->p1y});
            text_add_show(s);
        }
        break;
    default:
        break;
    }
}

void text_add_fitted_event(AppState* s, int x, int y, int event)
{
    CommandState* c = s->command;
    std::int32_t first[2] = {c->p1x, c->p1y};
    switch (event) {
    case kEventStart:
        text_add_start(s, kTextAddFeedbackLine);
        break;
    case kEventPoint:
        if (!text_add_point_allowed(s))
            break;
        if (c->sub_state == 0) {
            c->p1x = x;
            c->p1y = y;
            c->sub_state = 1;
            first[0] = x;
            first[1] = y;
            ui_feedback_set(s, kTextAddFeedbackLine, first, nullptr);
        } else if (c->sub_state == 1) {
            c->p2x = x;
            c->p2y = y;
            c->sub_state = 2;
            text_add_clear();
            g_text_add.shown = false;
            // the base line stays on the screen while the text is typed
            ui_feedback_set(s, 0, nullptr, nullptr);
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
        } else {
            text_add_erase(s);
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
            if (g_text_add.buffer[0])
                text_add_post(s, c->p1x, c->p1y, c->p2x, c->p2y);
            text_add_clear();
            c->sub_state = 0;
            ui_feedback_set(s, kTextAddFeedbackLine, nullptr, nullptr);
        }
        break;
    case kEventEnd:
        text_add_erase(s);
        if (c->sub_state == 2)
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
        text_add_clear();
        c->done = 1;
        break;
    case kEventBack:
        if (c->sub_state == 0) {
            c->done = 1;
            break;
        }
        text_add_erase(s);
        if (c->sub_state == 2)
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
        text_add_clear();
        c->sub_state = 0;
        ui_feedback_set(s, kTextAddFeedbackLine, nullptr, nullptr);
        break;
    case kEventSuspend:
        text_add_erase(s);
        if (c->sub_state == 2)
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
        break;
    case kEventResume:
        if (!text_add_round_ok(s))
            break;
        if (c->sub_state == 2) {
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
            text_add_show(s);
        }
        break;
    default:
        break;
    }
}

void text_add_prompt(AppState* s)
{
    static const char* const kNormal[] = {"TEXT: Enter location...", "TEXT: Enter text..."};
    static const char* const kFitted[] = {"TEXT: Enter 1st point...", "TEXT: Enter 2nd point...",
                                          "TEXT: Enter text..."};
    int n = s->command->sub_state;
    if (text_add_fitted(s))
        ui_status_message(s, kFitted[n < 0 ? 0 : n > 2 ? 2 : n]);
    else
        ui_status_message(s, kNormal[n <= 0 ? 0 : 1]);
}

// The text typed so far grows by one key; 0 when the key changed nothing.
int text_add_key(AppState* s, int key)
{
    CommandState* c = s->command;
    TextStyle* style = text_add_style(s);
    if (!c || !style || c->sub_state < 1)
        return 0;
    bool fitted = text_add_fitted(s);
    if (fitted && c->sub_state < 2)
        return 0;
    std::size_t n = std::strlen(g_text_add.buffer);
    switch (key) {
    case 8:
        if (n == 0)
            return 0;
        text_add_erase(s);
        g_text_add.buffer[n - 1] = 0;
        break;
    case 9: {
        int tab = style->tab_size > 0 ? style->tab_size : 0;
        if (n + std::size_t(tab) >= std::size_t(kTextAddBufferSize)) {
            ui_message_box(s, "Text buffer is full", "");
            return 0;
        }
        text_add_erase(s);
        std::memset(g_text_add.buffer + n, ' ', std::size_t(tab));
        g_text_add.buffer[n + std::size_t(tab)] = 0;
        break;
    }
    case 13:
        if (fitted) {
            text_add_erase(s);
            if (n)
                text_add_post(s, c->p1x, c->p1y, c->p2x, c->p2y);
            text_add_clear();
            text_add_show(s);
            return 1;
        }
        if (n >= std::size_t(kTextAddTypeLimit))
            return 0;
        text_add_erase(s);
        g_text_add.buffer[n] = '\r';
        g_text_add.buffer[n + 1] = 0;
        break;
    case 27:
        text_add_erase(s);
        text_add_clear();
        if (fitted) {
            draw_line(s, c->p1x, c->p1y, c->p2x, c->p2y, 2);
            c->sub_state = 0;
            ui_feedback_set(s, kTextAddFeedbackLine, nullptr, nullptr);
        } else {
            text_add_caret_hide(s);
            c->sub_state -= 1;
            ui_feedback_set(s, kTextAddFeedbackPoint, nullptr, nullptr);
        }
        text_add_prompt(s);
        return 1;
    default:
        if (n >= std::size_t(kTextAddTypeLimit)) {
            ui_message_box(s, "Text buffer is full", "");
            return 0;
        }
        text_add_erase(s);
        g_text_add.buffer[n] = char(key);
        g_text_add.buffer[n + 1] = 0;
        break;
    }
    text_add_show(s);
    return 1;
}

}  // namespace

void txt_draw_xor(AppState* state, const char* text, TextStyle* style, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2)
{
    if (!state || !style || !text)
        return;
    if (!font_load_glyphs(state, style->font))
        return;
    DbPoint start{}, pen{};
    ListHead* list = txt_stroke(state, state->attr, text, style, x1, y1, x2, y2, &start, &pen, 1);
    if (!(style->just & kJustFitted)) {
        g_text_add.pen = pen;
        g_text_add.line_start = start;
    }
    if (!list)
        return;
    // One mode drawing for all the strokes: its set-up builds the view's
    // flash table, which must not be paid once per stroke.
    constexpr int kXorMode = 2;
    draw_item_list(state, list, kXorMode);
    txt_strokes_free(state, list);
}

char* txt_typing_buffer()
{
    return g_text_add.buffer;
}

int txt_add_run(AppState* state, int x, int y, int event, int variable)
{
    CommandState* c = state ? state->command : nullptr;
    TextStyle* style = text_add_style(state);
    if (!c || !style)
        return 0;
    g_text_add.variable = variable != 0;
    if (!font_load_glyphs(state, style->font)) {
        ui_message_box(state, "Unable to load font!", "Command Exited");
        return 0;
    }
    ui_feedback_erase(state);
    if (text_add_fitted(state))
        text_add_fitted_event(state, x, y, event);
    else
        text_add_normal_event(state, x, y, event);
    ui_feedback_redraw(state);
    if (!c->done && event != kEventSuspend)
        text_add_prompt(state);
    return 1;
}

int txt_add_command(AppState* app, int x, int y, int event)
{
    return txt_add_run(app, x, y, event, 0);
}

int txt_add_variable_command(AppState* app, int x, int y, int event)
{
    return txt_add_run(app, x, y, event, 1);
}

int txt_type_key(AppState* state, int key)
{
    return state ? text_add_key(state, key) : 0;
}

int txt_type_variable_key(AppState* state, int key)
{
    if (!state)
        return 0;
    if (key == ' ' || key == 9) {
        ui_message_box(state, "Spaces and Tabs are Not allowed in Variable Text", "Variable Text Data Error");
        return 0;
    }
    if (key == 13) {
        ui_message_box(state, "Carriage Returns are Not allowed in Variable Text", "Variable Text Data Error");
        return 0;
    }
    g_text_add.variable = true;
    return text_add_key(state, key);
}

int text_entry_char(AppState* app, int character)
{
    return txt_type_key(app, character);
}

int vartext_entry_char(AppState* app, int character)
{
    return txt_type_variable_key(app, character);
}

int txt_style_command(AppState* app)
{
    if (!app || !app->command)
        return 0;
    ui_status_message(app, "TEXT: Style...");
    txt_style_dialog(app);
    app->command->done = 1;
    ui_cursor_to_view_center(app);
    return 1;
}
