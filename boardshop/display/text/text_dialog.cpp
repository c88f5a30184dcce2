// The text style dialogs: TEXT_DLG for new text ("Text Style") and for the
// selected text ("Change Text Style"), and TEXT_CHG_DLG ("Change Text") for the
// style and contents of one text. They show the current style and, on OK,
// post one macro command per changed value so that recording and playback
// repeat what the user did.
#include "aperture/aperture.h"
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "model/angle_norm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace plat;

namespace {

// The limit set on the numeric fields in td_init. The buffers that read them hold one character
// more for the terminating null, so the two must change together.
constexpr int kTdFieldChars = 8;
// Command numbers that td_ok hands to cmd_macro_post, one for each value the dialog can change.
constexpr int kTdMcHeight = 10031, kTdMcAngle = 10032, kTdMcMirror = 10033, kTdMcJust = 10034;
constexpr int kTdMcFont = 10040, kTdMcFitting = 10041, kTdMcCspace = 10042, kTdMcLspace = 10043;
constexpr int kTdMcSlant = 10385, kTdMcXscale = 10386, kTdMcVertical = 10387, kTdMcFontFace = 10452;

// The order matters: a position here is also the combo box index, the value of hindex or vindex,
// and the index into the two bit tables below. Reordering one list alone would store a different
// justification from the one shown.
const char* const kTdHorizontal[] = {"Left", "Middle", "Right"};
const char* const kTdVertical[] = {"Baseline", "Bottom", "Center", "Top"};
constexpr int kTdHorizontalBits[] = {0x01, 0x04, 0x02};
// Center and Middle share bit 0x04. Combining one entry from each table still reads back
// correctly, because td_hindex and td_vindex test the other bits first: Center with Right is 0x04
// | 0x02 = 0x06, which gives vindex 2 and hindex 2.
constexpr int kTdVerticalBits[] = {0x20, 0x10, 0x04, 0x08};

// Lives on the stack of td_dialog_run while the modal dialog runs, and td_proc reaches it through
// DWLP_USER. Changes stay in here until td_ok posts them, so Cancel has no style values to put
// back.
struct TextDlgCtx {
    AppState* app;
    int unit, resolution;
    // auto_top remembers that turning vertical text on moved the justification from Baseline to
    // Top, so that turning it off may move it back.
    bool fitted, mirror, vertical, auto_top;
    FontRec* font;
    // In degrees. It keeps the user's angle while fitting shows 0.00 in the field, and so do
    // line_space, hindex and vindex for their controls.
    double angle;
    // Lengths in database units. cap_max is the capital height that belongs to kTextHeightMax for
    // the present font, so it has to be worked out again when the font changes.
    std::int32_t line_space, height, cap, cap_max;
    int hindex, vindex;
    int height_mode;  // 0 full height, 1 capital height
    bool busy;        // a field is being rewritten
    int mode;         // 0 style for new text, 1 change style, 2 change style and contents
    std::string text;  // mode 2: the text being changed, the changed text after OK
};

constexpr int kTdTextChars = 511;
const char* const kTdChangeCaption = "Change Text";

// Every carriage return followed by a line feed, as the edit shows lines.
std::string td_text_for_edit(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        // Line feeds already present are dropped before new ones are added, so "a\r\nb" does not
        // end up with two, and "a\rb" becomes "a\r\nb".
        if (ch == '\n')
            continue;
        out += ch;
        if (ch == '\r')
            out += '\n';
    }
    return out;
}

// With returns_too false, the edit control's "\r\n" goes back to the single '\r' used in stored
// text. With it true the lines are joined with nothing between them: "ab\r\ncd" becomes "abcd".
std::string td_without(const std::string& text, bool returns_too)
{
    std::string out;
    for (char ch : text)
        if (ch != '\n' && !(returns_too && ch == '\r'))
            out += ch;
    return out;
}

std::string td_text_field(HWND dlg)
{
    int n = GetWindowTextLength(GetDlgItem(dlg, kTextDlgText));
    // GetWindowTextLength may report more than the real length, so the string is cut at its
    // terminating null after reading. The extra character leaves room for that null, also when the
    // field is empty.
    std::string buf(std::size_t(n > 0 ? n : 0) + 1, '\0');
    GetDlgItemText(dlg, kTextDlgText, buf.data(), int(buf.size()));
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

// The specific bits are tested before 0x04, because that bit is shared with the horizontal Middle.
// For 0x0c, Top with Middle, the 0x08 test gives 3 here while td_hindex gives 1. With no known bit
// the answer is Baseline.
int td_vindex(int just)
{
    if (just & 0x08)
        return 3;
    if (just & 0x10)
        return 1;
    if (just & 0x20)
        return 0;
    return (just & 0x04) ? 2 : 0;
}

// Left and Right are tested before the shared bit 0x04: 0x05 is Left with a vertical Center, not
// Middle. With none of the three bits the answer is Left.
int td_hindex(int just)
{
    if (just & 0x01)
        return 0;
    if (just & 0x02)
        return 2;
    return (just & 0x04) ? 1 : 0;
}

// Seven decimals, the trailing zeros after the second dropped.
std::string td_decimal(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7f", v);
    std::string s = buf;
    std::size_t dot = s.find('.');
    // Stops at two decimals: 12.5 is printed as "12.5000000" and shown as "12.50", while 0.125
    // stays "0.125".
    while (s.size() > dot + 3 && s.back() == '0')
        s.pop_back();
    return s;
}

double td_normalize(double a)
{
    a = angle_raise(a, 360.0, 0);
    a = angle_lower(a, 360.0, 360);
    return a;
}

void td_get(HWND dlg, int id, char* out, int size)
{
    GetDlgItemText(dlg, id, out, size);
}

// Reads in the unit system the dialog was opened with, the same one td_set_length writes in, so
// that a field can be compared with the held database value.
std::int32_t td_length(TextDlgCtx* c, const char* text)
{
    return unit_parse_to_db(text, c->unit);
}

void td_set_length(HWND dlg, TextDlgCtx* c, int id, std::int32_t v)
{
    SetDlgItemText(dlg, id, unit_format_db(v, c->unit, c->resolution));
}

void td_enable(HWND dlg, int id, bool on)
{
    EnableWindow(GetDlgItem(dlg, id), on ? 1 : 0);
}

// The angle field read with "%lf"; text that is no number leaves the angle held.
void td_read_angle(HWND dlg, TextDlgCtx* c)
{
    char t[kTdFieldChars + 1];
    td_get(dlg, kTextDlgAngle, t, sizeof t);
    double a = 0;
    // The scan takes a leading number and ignores what follows it, so "45x" sets 45, while an
    // empty field keeps the old angle.
    if (std::sscanf(t, "%lf", &a) == 1)
        c->angle = td_normalize(a);
}

// Unlike the angle, the held value is replaced whatever the field contains; td_ok is what refuses
// a negative result.
void td_read_line_space(HWND dlg, TextDlgCtx* c)
{
    char t[kTdFieldChars + 1];
    td_get(dlg, kTextDlgLineSpace, t, sizeof t);
    c->line_space = td_length(c, t);
}

// Angle, line spacing and justification as fitting shows them.
void td_show_fit_dependent(HWND dlg, TextDlgCtx* c)
{
    // SetDlgItemText sends EN_CHANGE before it returns, so busy has to be set around the writes.
    c->busy = true;
    // Fitting decides the angle, the line spacing and the justification by itself, so fixed values
    // are shown: index 2 is Center and index 1 is Middle. The context is not touched, and
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the user's own values come back when fitting is
    // taken off.
    if (c->fitted) {
        SetDlgItemText(dlg, kTextDlgAngle, "0.00");
        SetDlgItemText(dlg, kTextDlgLineSpace, "0");
        SendDlgItemMessage(dlg, kTextDlgVertical, CB_SETCURSEL, 2, 0);
        SendDlgItemMessage(dlg, kTextDlgHorizontal, CB_SETCURSEL, 1, 0);
    } else {
        SetDlgItemText(dlg, kTextDlgAngle, td_decimal(c->angle).c_str());
        td_set_length(dlg, c, kTextDlgLineSpace, c->line_space);
        SendDlgItemMessage(dlg, kTextDlgVertical, CB_SETCURSEL, WPARAM(c->vindex), 0);
        SendDlgItemMessage(dlg, kTextDlgHorizontal, CB_SETCURSEL, WPARAM(c->hindex), 0);
    }
    for (int id : {kTextDlgAngle, kTextDlgLineSpace, kTextDlgVertical, kTextDlgHorizontal})
        td_enable(dlg, id, !c->fitted);
    c->busy = false;
}

// Mode 2: text with line breaks is made single-line before fitting goes on;
// false when the user keeps the lines.
bool td_fit_single_line(HWND dlg, TextDlgCtx* c)
{
    std::string text = td_text_field(dlg);
    if (text.find_first_of("\r\n") == std::string::npos)
        return true;
    if (ui_message_box_style(c->app, "Multiple lines not allowed for fitted text,\r\n convert to single line?",
                             kTdChangeCaption, MB_YESNO) != IDYES)
        return false;
    // c->fitted is still false here, so the EN_CHANGE caused by this write is ignored by
    // td_text_changed and no second message appears.
    SetDlgItemText(dlg, kTextDlgText, td_without(text, true).c_str());
    return true;
}

void td_text_changed(HWND dlg, TextDlgCtx* c)
{
    // Acts only while fitting is on. It catches line breaks typed or pasted after
    // td_fit_single_line has had its chance to ask.
    if (c->busy || !c->fitted)
        return;
    std::string text = td_text_field(dlg);
    if (text.find('\r') == std::string::npos)
        return;
    ui_message_box(c->app, "Can't accept multiple lines for fitted text!", kTdChangeCaption);
    c->busy = true;
    // The text is rewritten without its line breaks under busy, so the change this causes is not
    // taken for another edit by the user.
    SetDlgItemText(dlg, kTextDlgText, td_without(text, true).c_str());
    c->busy = false;
}

// Writes both heights from the context under busy. Otherwise td_height_changed would take the
// formatted, perhaps rounded, text for user input. Only the field that height_mode selects can be
// edited; the other one follows it.
void td_show_heights(HWND dlg, TextDlgCtx* c)
{
    c->busy = true;
    td_set_length(dlg, c, kTextDlgHeight, c->height);
    td_set_length(dlg, c, kTextDlgCapHeight, c->cap);
    td_enable(dlg, kTextDlgHeight, c->height_mode == 0);
    td_enable(dlg, kTextDlgCapHeight, c->height_mode == 1);
    c->busy = false;
}

// A height field changed: the value is cut back into range by taking
// characters off the end, then the other height follows.
void td_height_changed(HWND dlg, TextDlgCtx* c, int id)
{
    if (c->busy)
        return;
    bool cap_field = id == kTextDlgCapHeight;
    std::int32_t limit = cap_field ? c->cap_max : kTextHeightMax;
    char t[kTdFieldChars + 1];
    td_get(dlg, id, t, sizeof t);
    std::int32_t v = td_length(c, t);
    std::size_t n = std::strlen(t);
    bool cut = false;
    // If one typed unit were one database unit and the limit 5000, "12345" would be cut once to
    // "1234" and accepted. The test on n ends the loop at an empty field even if that still reads
    // as out of range.
    while ((v < 0 || v > limit) && n > 0) {
        t[--n] = 0;
        v = td_length(c, t);
        cut = true;
    }
    if (cut) {
        // This write calls the function again through EN_CHANGE, and that inner call stores the
        // value and updates the other height. Returning here keeps the work from being done twice.
        SetDlgItemText(dlg, id, t);  // handled again as a change
        return;
    }
    if (cap_field) {
        if (v == c->cap)
            return;
        c->cap = v;
        // The value is stored in either mode, but the other height is derived only when this field
        // is the one the user is editing.
        if (c->height_mode != 1)
            return;
        std::int32_t full = style_cap_to_full(c->font, v);
        if (full != c->height) {
            c->height = full;
            // Without busy the new full height would come back as a change and be converted to a
            // capital height again, and rounding could alter what the user is typing.
            c->busy = true;
            td_set_length(dlg, c, kTextDlgHeight, full);
            c->busy = false;
        }
    } else {
        if (v == c->height)
            return;
        c->height = v;
        if (c->height_mode != 0)
            return;
        std::int32_t cap = style_full_to_cap(c->font, v);
        if (cap != c->cap) {
            c->cap = cap;
            c->busy = true;
            td_set_length(dlg, c, kTextDlgCapHeight, cap);
            c->busy = false;
        }
    }
}

// Vertical text is laid out along the text direction, so the angle turns by 270 degrees to make it
// run downwards: 30 becomes 300, and switching off brings 30 back. For fitted text only the flag
// changes, since its direction comes from its two points.
void td_vertical_clicked(HWND dlg, TextDlgCtx* c)
{
    c->vertical = IsDlgButtonChecked(dlg, kTextDlgVerticalText) == BST_CHECKED;
    if (c->fitted)
        return;
    // Takes in an angle just typed; the field is rewritten at the end and the typed value would be
    // lost.
    td_read_angle(dlg, c);
    if (c->vertical) {
        // Only Baseline, index 0, is moved to Top, index 3. A choice of Bottom, Center or Top is
        // left as it is.
        if (c->vindex == 0) {
            c->vindex = 3;
            c->auto_top = true;
        }
        c->angle = td_normalize(c->angle + 270);
    } else {
        c->angle = td_normalize(c->angle - 270);
        // Goes back to Baseline only if the change to Top was made here and still stands. A
        // vertical choice made by hand clears auto_top in td_proc and is kept.
        if (c->auto_top && c->vindex == 3)
            c->vindex = 0;
        c->auto_top = false;
    }
    td_show_fit_dependent(dlg, c);
}

void td_fit_clicked(HWND dlg, TextDlgCtx* c)
{
    bool on = IsDlgButtonChecked(dlg, kTextDlgFit) == BST_CHECKED;
    // Only changing the contents can meet several lines. When the user refuses to join them, the
    // check mark is taken back and the context stays unfitted.
    if (on && !c->fitted && c->mode == 2 && !td_fit_single_line(dlg, c)) {
        CheckDlgButton(dlg, kTextDlgFit, BST_UNCHECKED);
        return;
    }
    // The typed angle and line spacing are saved before the fields are overwritten with the fitted
    // display. This is done only on the change from unfitted to fitted; later on the fields hold
    // the fixed values, which would replace the saved ones.
    if (on && !c->fitted) {
        td_read_angle(dlg, c);
        td_read_line_space(dlg, c);
    }
    c->fitted = on;
    td_show_fit_dependent(dlg, c);
}

// The typeface name, at most 32 characters.
void td_show_font_name(HWND dlg, const FontRec* font)
{
    std::string name = font && font->face_name ? font->face_name : "";
    if (name.size() > 32)
        name.resize(32);
    SetDlgItemText(dlg, kTextDlgFontName, name.c_str());
}

// Nothing is changed until the new font has been accepted: a null font, the same font, no
// apertures, a cancelled choice and an aperture that is not round all return with the old font
// still in c->font.
void td_take_font(HWND dlg, TextDlgCtx* c, FontRec* font)
{
    if (!font || font == c->font)
        return;
    if (c->mode != 0 && font_is_stroke(font)) {
        // stroked text of the selection needs a round aperture
        AppState* app = c->app;
        if (!app->apertures || apt_table_is_empty(app->apertures)) {
            ui_message_box(app, "No apertures to use for stroked text", "");
            return;
        }
        int dcode = dcode_dialog(app, dlg, 0);
        if (dcode < 0)
            return;
        constexpr int kTdRoundAperture = 1;
        if (!apt_table_entry_is_type(app->apertures, dcode, kTdRoundAperture)) {
            ui_message_box(app, "Stroked text must be drawn with round", "");
            return;
        }
        // Takes effect at once, when the font is chosen, and not with OK like the style values.
        apt_set_current_dcode(app, dcode);
    }
    c->font = font;
    font_load_glyphs(c->app, font);
    td_show_font_name(dlg, font);
    // The full height stays and the capital height follows the new font, in whichever height mode
    // the dialog is. cap_max changes as well, because the same full height means another capital
    // height in another font.
    c->cap_max = style_full_to_cap(font, kTextHeightMax);
    c->cap = style_full_to_cap(font, c->height);
    td_show_heights(dlg, c);
}

// The context must already be filled from the current style. Controls whose changes td_proc
// handles are written under busy, so filling the dialog does not count as user input.
void td_init(HWND dlg, TextDlgCtx* c)
{
    const TextStyle& s = c->app->settings->text_style;
    ui_window_center(dlg);
    if (c->mode == 0)
        SetWindowText(dlg, "Text Style");
    else if (c->mode == 1)
        SetWindowText(dlg, "Change Text Style");
    CheckDlgButton(dlg, kTextDlgFit, c->fitted ? BST_CHECKED : BST_UNCHECKED);
    // fitting can be taken off the selected text but not put on
    if (c->mode != 0)
        td_enable(dlg, kTextDlgFit, c->fitted);
    CheckDlgButton(dlg, kTextDlgMirror, c->mirror ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kTextDlgVerticalText, c->vertical ? BST_CHECKED : BST_UNCHECKED);
    td_show_font_name(dlg, c->font);
    if (c->font)
        font_load_glyphs(c->app, c->font);
    for (int id : {kTextDlgHeight, kTextDlgCapHeight, kTextDlgAngle, kTextDlgCharSpace, kTextDlgLineSpace,
                   kTextDlgSlant, kTextDlgXscale})
        SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kTdFieldChars, 0);
    SetDlgItemText(dlg, kTextDlgSlant, td_decimal(s.slant).c_str());
    SetDlgItemText(dlg, kTextDlgXscale, td_decimal(s.x_scale).c_str());
    td_set_length(dlg, c, kTextDlgCharSpace, s.char_space);
    // Full height is selected to match height_mode, which td_dialog_run leaves at 0.
    CheckDlgButton(dlg, kTextDlgFullRadio, BST_CHECKED);
    CheckDlgButton(dlg, kTextDlgCapRadio, BST_UNCHECKED);
    td_show_heights(dlg, c);
    // The entries have to be in the lists before td_show_fit_dependent selects one, and they must
    // keep the order of the arrays, since only the index is stored.
    for (const char* t : kTdHorizontal)
        SendDlgItemMessage(dlg, kTextDlgHorizontal, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    for (const char* t : kTdVertical)
        SendDlgItemMessage(dlg, kTextDlgVertical, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    td_show_fit_dependent(dlg, c);
    if (c->mode == 2) {
        SendDlgItemMessage(dlg, kTextDlgText, EM_LIMITTEXT, kTdTextChars, 0);
        c->busy = true;
        SetDlgItemText(dlg, kTextDlgText, td_text_for_edit(c->text).c_str());
        c->busy = false;
    }
}

// Reads the fields again and compares them with the style as it was. A value that can't be used is
// passed over without a message and the old setting remains.
void td_ok(HWND dlg, TextDlgCtx* c)
{
    AppState* app = c->app;
    // A copy, so that the comparisons below keep using the old values even if a posted command has
    // already changed the settings.
    const TextStyle s = app->settings->text_style;
    // The font is posted whether or not it changed. An EFN font is named by its file, other kinds
    // by kind number and typeface name.
    if (c->font) {
        if (c->font->kind == kFontEfn)
            cmd_macro_post(app, kTdMcFont, 0, 0, 0, 0, 0, c->font->file_name ? c->font->file_name : "");
        else
            cmd_macro_post(app, kTdMcFontFace, c->font->kind, 0, 0, 0, 0, c->font->face_name ? c->font->face_name : "");
    }
    char t[kTdFieldChars + 1];
    // Only the full height is posted, also when the user worked with the capital height, because
    // td_height_changed keeps this field in step with the other one.
    td_get(dlg, kTextDlgHeight, t, sizeof t);
    std::int32_t height = td_length(c, t);
    if (height >= 1 && height != s.height)
        cmd_macro_post(app, kTdMcHeight, height, 0, 0, 0, 0, nullptr);
    td_get(dlg, kTextDlgCharSpace, t, sizeof t);
    std::int32_t cspace = td_length(c, t);
    if (cspace >= 0 && cspace != s.char_space)
        cmd_macro_post(app, kTdMcCspace, cspace, 0, 0, 0, 0, nullptr);
    td_read_line_space(dlg, c);
    if (c->line_space >= 0 && c->line_space != s.line_space)
        cmd_macro_post(app, kTdMcLspace, c->line_space, 0, 0, 0, 0, nullptr);
    td_read_angle(dlg, c);
    if (c->fitted)
        c->angle = 0;
    if (c->angle >= 0 && c->angle < 360 && c->angle != s.angle)
        cmd_macro_post(app, kTdMcAngle, int(c->angle * 100), 0, 0, 0, 0, nullptr);
    double v = 0;
    td_get(dlg, kTextDlgSlant, t, sizeof t);
    // The limits are exclusive because the tangent used for slanting has no bound at 90 degrees.
    // Posted in hundredths: 12.5 becomes 1250.
    if (std::sscanf(t, "%lf", &v) == 1 && v > -90 && v < 90 && v != s.slant)
        cmd_macro_post(app, kTdMcSlant, int(std::lround(v * 100)), 0, 0, 0, 0, nullptr);
    td_get(dlg, kTextDlgXscale, t, sizeof t);
    // Zero and negative scales are refused. Rounding matters here: 0.29 * 100 comes out slightly
    // below 29 in floating point and would be cut to 28 without lround.
    if (std::sscanf(t, "%lf", &v) == 1 && v > 0 && v != s.x_scale)
        cmd_macro_post(app, kTdMcXscale, int(std::lround(v * 100)), 0, 0, 0, 0, nullptr);
    if (c->fitted != ((s.just & kJustFitted) != 0))
        cmd_macro_post(app, kTdMcFitting, c->fitted ? 1 : 0, 0, 0, 0, 0, nullptr);
    if (c->mirror != ((s.flags & kStyleMirror) != 0))
        cmd_macro_post(app, kTdMcMirror, c->mirror ? 1 : 0, 0, 0, 0, 0, nullptr);
    if (c->vertical != ((s.flags & kStyleVertical) != 0))
        cmd_macro_post(app, kTdMcVertical, c->vertical ? 1 : 0, 0, 0, 0, 0, nullptr);
    // The two table entries are joined into one value, so Baseline with Right is posted as 0x20 |
    // 0x02 = 0x22.
    if (c->hindex != td_hindex(s.just) || c->vindex != td_vindex(s.just))
        cmd_macro_post(app, kTdMcJust, kTdVerticalBits[c->vindex] | kTdHorizontalBits[c->hindex], 0, 0, 0, 0,
                       nullptr);
    // Keeps the carriage returns and drops the line feeds the edit control needed; td_dialog_run
    // then copies the result to its caller.
    if (c->mode == 2)
        c->text = td_without(td_text_field(dlg), false);
    ui_status_cursor_xy(app);
}

LRESULT td_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* c = reinterpret_cast<TextDlgCtx*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before td_init runs, because filling the fields already sends WM_COMMAND messages
        // to this procedure, and they need the context.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        td_init(dlg, reinterpret_cast<TextDlgCtx*>(lp));
        return 1;
    case WM_COMMAND:
        // Messages that arrive before WM_INITDIALOG has stored the context are ignored.
        if (!c)
            return 0;
        switch (LOWORD(wp)) {
        case kTextDlgHeight:
        case kTextDlgCapHeight:
            if (HIWORD(wp) == EN_CHANGE)
                td_height_changed(dlg, c, LOWORD(wp));
            return 1;
        case kTextDlgFullRadio:
        case kTextDlgCapRadio: {
            int mode = LOWORD(wp) == kTextDlgCapRadio ? 1 : 0;
            // Switching the mode changes only which field can be edited; both heights keep their
            // values.
            if (mode != c->height_mode) {
                c->height_mode = mode;
                CheckDlgButton(dlg, kTextDlgFullRadio, mode == 0 ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(dlg, kTextDlgCapRadio, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
                td_enable(dlg, kTextDlgHeight, mode == 0);
                td_enable(dlg, kTextDlgCapHeight, mode == 1);
            }
            return 1;
        }
        case kTextDlgVerticalText:
            td_vertical_clicked(dlg, c);
            return 1;
        case kTextDlgMirror:
            c->mirror = IsDlgButtonChecked(dlg, kTextDlgMirror) == BST_CHECKED;
            return 1;
        case kTextDlgFit:
            td_fit_clicked(dlg, c);
            return 1;
        case kTextDlgText:
            if (HIWORD(wp) == EN_CHANGE && c->mode == 2)
                td_text_changed(dlg, c);
            return 1;
        case kTextDlgHorizontal:
            if (HIWORD(wp) == CBN_SELCHANGE)
                c->hindex = int(SendDlgItemMessage(dlg, kTextDlgHorizontal, CB_GETCURSEL, 0, 0));
            return 1;
        case kTextDlgVertical:
            // A choice made by hand cancels auto_top, so a Top the user picked is not turned into
            // Baseline when vertical text is switched off.
            if (HIWORD(wp) == CBN_SELCHANGE) {
                c->vindex = int(SendDlgItemMessage(dlg, kTextDlgVertical, CB_GETCURSEL, 0, 0));
                c->auto_top = false;
            }
            return 1;
        case kTextDlgFont: {
            td_take_font(dlg, c, font_select_dialog(c->app, 1, 1));
            return 1;
        }
        case kTextDlgOk:
            td_ok(dlg, c);
            EndDialog(dlg, 1);
            return 1;
        case IDCANCEL:  // Escape
        // Ends with 0 and posts nothing.
        case kTextDlgCancel:
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

namespace {

// Fills the context from the current style, runs the dialog and returns 1 only for OK. Modes 1 and
// 2 also start from the current style in the settings, so a caller changing a selected text must
// have that style there first.
int td_dialog_run(AppState* state, int mode, const char* text, char* out, int size)
{
    if (!state || !state->settings)
        return 0;
    const TextStyle& s = state->settings->text_style;
    // Zeroed, which gives the starting state for the members not set below: full height mode,
    // auto_top off and busy off.
    TextDlgCtx c{};
    c.app = state;
    c.unit = state->settings->unit_system;
    c.resolution = state->settings->resolution;
    c.fitted = (s.just & kJustFitted) != 0;
    c.mirror = (s.flags & kStyleMirror) != 0;
    c.vertical = (s.flags & kStyleVertical) != 0;
    c.font = s.font;
    c.angle = s.angle;
    c.line_space = s.line_space;
    c.height = s.height;
    c.cap = style_full_to_cap(s.font, s.height);
    c.cap_max = style_full_to_cap(s.font, kTextHeightMax);
    c.hindex = td_hindex(s.just);
    c.vindex = td_vindex(s.just);
    c.mode = mode;
    c.text = text ? text : "";
    HINSTANCE instance = state->window ? state->window->instance : nullptr;
    HWND owner = state->window ? state->window->main : nullptr;
    // Returns only after the dialog has closed, so passing the address of the local context is
    // valid. A dialog that could not be opened gives a result other than 1 and counts as
    // cancelled.
    auto r = DialogBoxParam(instance, mode == 2 ? "TEXT_CHG_DLG" : "TEXT_DLG", owner, td_proc,
                            reinterpret_cast<LPARAM>(&c));
    // Done after Cancel too; out then holds the text that was passed in, so the return value has
    // to tell whether it was changed.
    if (out && size > 0)
        str_copy_n(out, c.text.c_str(), size);
    return r == 1 ? 1 : 0;
}

}  // namespace

int txt_style_dialog(AppState* state)
{
    return td_dialog_run(state, 0, nullptr, nullptr, 0);
}

int txt_change_style_dialog(AppState* state)
{
    return td_dialog_run(state, 1, nullptr, nullptr, 0);
}

int txt_change_text_dialog(AppState* state, const char* text, char* out, int size)
{
    return td_dialog_run(state, 2, text, out, size);
}
