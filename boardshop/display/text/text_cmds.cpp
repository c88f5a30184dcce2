// Text settings macro commands on the current style of new text, and the
// adding of a finished text as an item ("addtext@").
#include "aperture/aperture.h"
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kTextCmdMaxChars = 511;  // a text item holds at most this many characters

// Program values of the text commands (not kept in the design).
struct TextCmdState {
    // Outlives the command that set it: txt_add_item reads it to work the full height out again
    // from cap_height, because the font may have changed in between.
    bool cap_mode = false;          // the height was last set as a capital height
    std::int32_t cap_height = 0;    // that capital height
    // Written through txt_set_height_keyword. While it is 1, txt_add_item enlarges EFN text added
    // during playback.
    int height_keyword = 0;         // 1 when playback's last height command was "textheight@"
};
TextCmdState g_text_cmd;

// Gives null when there is no state or no settings. The commands below turn that null into a
// return value of 0, so a non-null result also proves that state can be dereferenced.
TextStyle* text_cmd_style(AppState* state)
{
    return state && state->settings ? &state->settings->text_style : nullptr;
}

// Flags the design of the current editor as modified only when the setter reported a real change.
// The result is 1 either way, because setting a value to what it already was still counts as a
// successful command.
int text_cmd_changed(AppState* state, int changed)
{
    if (changed && state && state->settings)
        state->settings->modified[state->current_editor] = 1;
    return 1;
}

// Heights out of range are pulled to the nearer end instead of being refused, so -5 becomes 0.
std::int32_t text_cmd_height_limit(std::int32_t h)
{
    return std::clamp(h, 0, kTextHeightMax);
}

}  // namespace

// The current text style's spacing and fitting, as the macro recorder and the
// system variables read them.
std::int32_t text_style_char_spacing(AppState* app)
{
    const TextStyle* style = text_cmd_style(app);
    return style ? style->char_space : 0;
}

std::int32_t text_style_line_spacing(AppState* app)
{
    const TextStyle* style = text_cmd_style(app);
    return style ? style->line_space : 0;
}

int text_style_fitting(AppState* app)
{
    return tstyle_fitted(text_cmd_style(app));
}

void txt_set_height_keyword(int plain_height)
{
    g_text_cmd.height_keyword = plain_height ? 1 : 0;
}

int txt_cap_mode()
{
    return g_text_cmd.cap_mode ? 1 : 0;
}

// Leaves capital height mode, so a later txt_add_item uses this full height as it stands and no
// longer derives one from cap_height.
int mc_textheight(AppState* state, int height)
{
    TextStyle* s = text_cmd_style(state);
    if (!s)
        return 0;
    g_text_cmd.cap_mode = false;
    // "textheight@" and "textfullheight@" run this one command; the token
    // playback looked up last tells them apart
    bool playing = state->command && state->command->macro_running;
    txt_set_height_keyword(playing && cmd_token_last_text_height() == kTokenTextHeight);
    return text_cmd_changed(state, style_set_height(s, text_cmd_height_limit(height)));
}

// The style stores only a full height, so the capital height is converted with the current font
// and then remembered for the next text.
int mc_textcapheight(AppState* state, int cap)
{
    TextStyle* s = text_cmd_style(state);
    if (!s)
        return 0;
    std::int32_t full = style_cap_to_full(s->font, std::max(cap, 0));
    // When the converted height falls outside 0 to kTextHeightMax, the maximum is used and the
    // capital height is worked back from it, so that the remembered capital height and the stored
    // full height still belong together.
    if (full > kTextHeightMax || full < 0) {
        full = kTextHeightMax;
        cap = style_full_to_cap(s->font, full);
    }
    g_text_cmd.cap_mode = true;
    g_text_cmd.cap_height = cap;
    txt_set_height_keyword(0);
    return text_cmd_changed(state, style_set_height(s, full));
}

// This setter and those that follow share one shape: return 0 without a style, otherwise pass the
// setter's changed result to text_cmd_changed. Capital height mode is left alone, also by the font
// commands, which is why txt_add_item has to convert the height again.
int mc_textangle(AppState* state, int hundredths)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_angle(s, hundredths)) : 0;
}

int mc_textslant(AppState* state, int hundredths)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_slant(s, hundredths)) : 0;
}

int mc_textxscale(AppState* state, int hundredths)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_x_scale(s, hundredths)) : 0;
}

int mc_textmirror(AppState* state, int on)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_mirror(s, on)) : 0;
}

int mc_textvertical(AppState* state, int on)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_vertical(s, on)) : 0;
}

int mc_textjust(AppState* state, int just)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_just(s, just)) : 0;
}

int mc_textfitting(AppState* state, int on)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_fitted(s, on)) : 0;
}

int mc_textcspace(AppState* state, int value)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_char_space(s, value)) : 0;
}

int mc_textlspace(AppState* state, int value)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_line_space(s, value)) : 0;
}

int mc_textfont(AppState* state, const char* file_name)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_font_file(state, s, file_name)) : 0;
}

int mc_textfontface(AppState* state, int kind, const char* face_name)
{
    TextStyle* s = text_cmd_style(state);
    return s ? text_cmd_changed(state, style_set_font_face(state, s, kind, face_name)) : 0;
}

// Returns 1 when drawing may go on and 0 when the command has to end. Only stroke fonts are
// restricted; without a style there is nothing to check and the answer is 1.
int txt_check_round(AppState* state, const DrawAttr* attr)
{
    const TextStyle* s = text_cmd_style(state);
    if (!s || !font_is_stroke(s->font))
        return 1;
    constexpr int kRoundAperture = 1;  // shape type of the round aperture
    // A negative width means that the aperture decides the shape, so the entry for dcode has to be
    // round.
    if (attr && attr->width < 0 && attr->dcode >= 0 &&
        apt_table_entry_is_type(state->apertures, attr->dcode, kRoundAperture))
        return 1;
    // With a width of 0 or more no aperture is looked up; bit 0x80 of the flags decides instead.
    if (attr && attr->width >= 0 && (attr->flags & 0x80))
        return 1;
    bool playing = state->command && state->command->macro_running;
    // Marking the command as done ends it during playback too, while the message below is shown
    // only to a user working by hand, so that a running macro does not stop at a box.
    if (state->command)
        state->command->done = 1;
    if (!playing)
        ui_message_box(state, "Stroked text must be drawn with round", "Command Exited");
    return 0;
}

// Shared by plain and variable text. The text is expanded and cut first, then the style is
// settled, and only then is the item made, so a font that can't be loaded returns before an undo
// step is begun.
int txt_add_item(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const char* text, int variable)
{
    TextStyle* cur = text_cmd_style(state);
    if (!cur)
        return 0;
    if (!font_load_glyphs(state, cur->font)) {
        ui_message_box(state, "Unable to load font!", "Command Exited");
        return 0;
    }
    std::string work;
    bool cut = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\t')
            work.append(std::size_t(std::max(0, cur->tab_size)), ' ');
        else
            work += *p;
        // Checked after the whole tab has gone in, so work may overshoot for a moment: 510
        // characters and a tab of 8 make 518, which is cut to 511 below. Exactly 511 characters
        // pass without a message.
        if (work.size() > std::size_t(kTextCmdMaxChars)) {
            cut = true;
            break;
        }
    }
    if (cut) {
        work.resize(kTextCmdMaxChars);
        ui_message_box(state, "Input text is too long; truncated", "");
    }
    undo_begin_step(state);
    // Has to run before the style is copied, since it rewrites the height in the current style for
    // the font now in use. It also clears height_keyword, so the enlargement below is not applied
    // on top of a capital height.
    if (g_text_cmd.cap_mode)
        mc_textcapheight(state, g_text_cmd.cap_height);
    // A private copy, taken out of the style list and with no references counted, so changes made
    // for this one text don't reach the current style.
    TextStyle style = *cur;
    style.prev = style.next = nullptr;
    style.ref_count = 0;
    bool playing = state->command && state->command->macro_running;
    // Only the copy is enlarged, so repeated texts do not grow: a height of 1100 gives 1600 for
    // this text while the current style keeps 1100. The product is formed in 64 bits to keep it
    // from overflowing.
    if (playing && g_text_cmd.height_keyword && cur->font && cur->font->kind == kFontEfn)
        style.height = std::int32_t(std::int64_t(style.height) * 16 / 11);
    // TrueType text is filled: no width and no aperture
    bool filled = font_is_truetype(cur->font);
    Item* item = nullptr;
    // The symbol editor adds to the open symbol's own item list and carries extended attributes;
    // the other editors add to the list that belongs to the editor. Both branches use default
    // attributes when none are set.
    if (state->current_editor == kEditorSymbol) {
        // the symbol being edited, with the layer scope of its attributes
        DrawAttrEx ex = state->attr_ex ? *state->attr_ex : DrawAttrEx{0, kNoLayerType, nullptr, -1, 0, 0};
        if (filled) {
            ex.width = 0;
            ex.dcode = -1;
        }
        item = itm_add_text_ex(state, sym_doc_items(state), work.c_str(), x1, y1, x2, y2, &style, &ex);
    } else {
        DrawAttr attr = state->attr ? *state->attr : DrawAttr{nullptr, -1, 0, 0};
        if (filled) {
            attr.width = 0;
            attr.dcode = -1;
        }
        item = itm_add_text(state, itm_list_of_editor(state, nullptr), work.c_str(), x1, y1, x2, y2, &style, &attr,
                            nullptr, 0);
    }
    // The modified flag and the drawing below are reached only with an item, so a failed add does
    // not mark the design as changed.
    if (!item)
        return 0;
    if (variable)
        itm_text_set_variable(item, 1);
    state->settings->modified[state->current_editor] = 1;
    if (state->session && state->session->drawing_enabled)
        draw_item(state, item, 0);
    return 1;
}

int mc_addtext(AppState* state, int x1, int y1, int x2, int y2, const char* text)
{
    return txt_add_item(state, x1, y1, x2, y2, text, 0);
}

// Differs from mc_addtext only in the last argument, which makes txt_add_item mark the new item as
// variable; the label takes the place of the text.
int mc_add_variable_text_do(AppState* state, int x1, int y1, int x2, int y2, const char* label)
{
    return txt_add_item(state, x1, y1, x2, y2, label, 1);
}
