// Forms and wizards: dialogs a macro builds at run time from controls bound
// to its variables, laid out from the dialog font's character metrics, with
// entry checks and the button sets of wizards.
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "plat/plat.h"

using namespace plat;

// Keeps a list of forms per interpreter, adds controls bound to macro variables, and shows a form
// as a modal dialog whose child windows are made when it opens. A macro opens a form, adds
// controls, shows it and then reads its result. During a show, mform_proc has the layout measured
// and the boxes filled from the variables, checks number entries as they lose focus, and writes
// the variables back when an accepting button is pressed. A MacroFormRun on the stack of
// mac_form_show carries the state shared by these steps.
enum MformType { kMformInput = 1, kMformPrint, kMformChoice, kMformCheck, kMformOpen, kMformSave };

// One option of a CHOICE control.
struct MacroFormOption {
    std::string text;  // up to 511 characters
};

// The first control id is in id. A CHOICE uses one id per option from there on, and a file-name
// control uses id for its edit box and id + 1 for its Browse button.
struct MacroFormControl {
    int id = 0;
    int x = 0, y = 0;
    std::string prompt;
    MacroRef var{};   // the bound variable; no name for PRINT
    int type = kMformInput;
    int kind = kMacInt;  // INPUT: the variable's type
    // A range counts only when the minimum is below the maximum, so the initial 0 and 0 mean that
    // there is no limit. The same holds for rmin and rmax.
    std::int32_t imin = 0, imax = 0;
    double rmin = 0, rmax = 0;
    int width = 0;       // INPUT text field or PRINT wrap width, characters
    // Last accepted value of an INT input, set by mform_fill and by each good entry. A refused or
    // empty entry is replaced on screen by it; rval does the same for REAL.
    std::int32_t ival = 0;
    double rval = 0;
    std::vector<MacroFormOption> options;
    DWORD flags = 0;     // the file dialog's flags
    std::string ext, pattern, desc;
};

struct MacroForm {
    int number = 0;
    int width = 0, height = 0;
    // Holds 2, the same value as a cancelled dialog, until the form has been shown.
    int result = 2;
    std::string title;
    int units = 1;    // 1 PIXEL, 2 CHARACTER
    int buttons = 1;  // set 1 to 9
    std::vector<MacroFormControl> controls;
    // Highest control id handed out so far. Starting at 100 makes 101 the first one, clear of
    // IDOK, IDCANCEL and the Yes and No ids 6 and 7, which mform_proc handles before it looks for
    // a control.
    int last_id = 100;
};

namespace {

struct MformList {
    std::vector<MacroForm*> forms;
};

struct MformButton {
    const char* caption;
    int id;
};

// Sets are numbered from 1 in the order of the codes in kMformButtonWords, so the two tables must
// change together. Any other number, such as the 0 of an unknown keyword, gives the single OK
// button. The "&" in these captions marks the access key, so they must not go through mform_amp.
const std::vector<MformButton>& mform_button_set(int set)
{
    static const std::vector<MformButton> kSets[9] = {
        {{"OK", 1998}},
        {{"OK", 1998}, {"Cancel", 1999}},
        {{"&Yes", 6}, {"&No", 7}},
        {{"&Yes", 6}, {"&No", 7}, {"Cancel", 1999}},
        {{"&Previous", 1988}, {"&Finish", 1990}, {"Cancel", 1999}},
        {{"&Next", 1989}, {"Cancel", 1999}},
        {{"&Next", 1989}, {"&Finish", 1990}, {"Cancel", 1999}},
        {{"&Previous", 1988}, {"&Next", 1989}, {"Cancel", 1999}},
        {{"&Previous", 1988}, {"&Next", 1989}, {"&Finish", 1990}, {"Cancel", 1999}},
    };
    return kSets[set >= 1 && set <= 9 ? set - 1 : 0];
}

// With create false the result is null when no form was ever opened; with create true it is null
// only when memory runs out.
MformList* mform_list(MacroInterp* in, bool create)
{
    if (!in->forms && create)
        in->forms = new (std::nothrow) MformList;
    return static_cast<MformList*>(in->forms);
}

// A null text becomes an empty string, so optional arguments can be passed straight in.
std::string mform_cut(const char* text)
{
    std::string s = text ? text : "";
    if (s.size() > std::size_t(kMacStringMax))
        s.resize(std::size_t(kMacStringMax));
    return s;
}

// A text of the macro shown with every "&" doubled.
std::string mform_amp(const std::string& text)
{
    // Windows takes a single "&" in a static or button caption as an access key mark and hides it.
    // "A&B" is therefore passed on as "A&&B" and shows as "A&B".
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

void mac_text_trim(std::string* s)
{
    std::size_t a = s->find_first_not_of(" \t\r\n");
    // Text made up of blanks alone has no first character to keep; taking a substring from npos
    // would throw.
    if (a == std::string::npos) {
        s->clear();
        return;
    }
    std::size_t b = s->find_last_not_of(" \t\r\n");
    *s = s->substr(a, b - a + 1);
}

// ---- one display ------------------------------------------------------------------

struct MformItem {
    int id;
    int type;
    MacroFormControl* control;
};

// Lives for one call of mac_form_show. The items point into the form's control vector, so no
// control may be added while the dialog is up.
struct MacroFormRun {
    MacroInterp* in;
    MacroForm* form;
    int position;  // 1 centre, 2 upper left, 3 upper right, 4 lower left, 5 lower right
    std::vector<MformItem> items;
    int char_w = 0, char_h = 0, ave_w = 0;
    // Set by mform_proc when the layout does not fit, so that mac_form_show can raise the error
    // after the dialog is gone.
    bool too_large = false;
};

// Sizes are given in quarters of a character width and, in mform_y, eighths of its height, like
// dialog units, so the form scales with the font. With char_w 8, a button width of 50 becomes 100
// pixels; with char_h 16, its height of 14 becomes 28.
int mform_x(const MacroFormRun* r, int n) { return r->char_w * n / 4; }
int mform_y(const MacroFormRun* r, int n) { return r->char_h * n / 8; }

MacroValue mform_lookup(MacroInterp* in, const MacroRef& ref)
{
    MacroValue v{};
    mac_var_lookup(in, &ref, &v);
    return v;
}

// The value is converted in place to the variable's type before it is stored, so a form does not
// change the type: a check box bound to a string variable stores its 1 or 0 as text.
void mform_store(MacroInterp* in, const MacroRef& ref, MacroValue* v)
{
    mac_convert_value(mac_var_type(in, ref.name), v);
    mac_var_store(in, &ref, v);
}

HWND mform_child(HWND dlg, const char* cls, const std::string& text, DWORD style, int x, int y, int w, int h,
                 int id)
{
    HWND c = CreateWindowEx(0, cls, text.c_str(), style | WS_CHILD | WS_VISIBLE, x, y, w, h, dlg,
                            reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
    // A new child window starts with the system font. It needs the dialog's own font, since all
    // widths were worked out from that font's metrics.
    if (c)
        SendMessage(c, WM_SETFONT, SendMessage(dlg, WM_GETFONT, 0, 0), FALSE);
    return c;
}

// Lines of a PRINT text wrapped at per characters: a line ends after that
// many characters, moved back to just after its last blank when there is one.
int mform_wrap_lines(const std::string& text, int per)
{
    if (per < 1)
        per = 1;
    int lines = 0;
    std::size_t at = 0;
    // Each pass moves at forward by at least one character, because per is at least 1 and a blank
    // counts only at or after at. "one two three" at 6 per line breaks into "one ", "two " and
    // "three", giving 3 lines.
    while (at < text.size()) {
        ++lines;
        std::size_t end = at + std::size_t(per);
        if (end >= text.size())
            break;
        std::size_t blank = text.rfind(' ', end - 1);
        if (blank != std::string::npos && blank >= at && blank + 1 > at)
            end = blank + 1;
        at = end;
    }
    // An empty text still takes one line of height.
    return lines > 0 ? lines : 1;
}

// Controls are created in the order they were added and mform_layout adds the buttons after them;
// that order is also the Tab order. W is the inner width after any widening for the buttons,
// without the margins.
void mform_create_controls(HWND dlg, MacroFormRun* r, int W)
{
    MacroForm* f = r->form;
    int unit_x = f->units == 2 ? r->ave_w : 1;
    int unit_y = f->units == 2 ? mform_y(r, 14) : 1;
    int mx = mform_x(r, 5), my = mform_y(r, 5);
    int cw = r->char_w;
    for (MacroFormControl& c : f->controls) {
        int px = c.x * unit_x + mx, py = c.y * unit_y + my;
        int len = int(c.prompt.size());
        switch (c.type) {
        case kMformInput: {
            if (!c.prompt.empty()) {
                int lw = (len + 1) * cw;
                // The label is moved down by half the difference between the edit box height and
                // the text height, which centres it on the box. The box then starts one character
                // to the right of the label.
                mform_child(dlg, "STATIC", mform_amp(c.prompt), SS_LEFT, px,
                            py + (mform_y(r, 12) - mform_y(r, 8)) / 2, lw, mform_y(r, 8), -1);
                px += lw + cw;
            }
            int w = c.kind == kMacInt ? mform_x(r, 45) : c.kind == kMacReal ? mform_x(r, 70)
                    : c.width > 0  ? cw * c.width
                                   : mform_x(r, 100);
            DWORD style = WS_BORDER | WS_TABSTOP | WS_GROUP | (c.kind == kMacString ? ES_AUTOHSCROLL : 0);
            mform_child(dlg, "EDIT", "", style, px, py, w, mform_y(r, 12), c.id);
            break;
        }
        case kMformPrint: {
            // The wrap width is the control's own width when that is set and fits, otherwise the
            // room left to the right edge. With cw 7, W 210 and x 0, a 40 character text needs 280
            // pixels and is wrapped at 30 characters.
            int room = W - c.x * unit_x;
            int wrap = c.width > 0 && c.width * cw < room ? c.width * cw : room;
            std::string shown = mform_amp(c.prompt);
            // A text that starts within five characters of the right edge is left on one line,
            // since wrapping there would give a very narrow, tall column.
            if (px >= W - 5 * cw || len * cw <= wrap) {
                mform_child(dlg, "STATIC", shown, SS_LEFT, px, py, len * cw, mform_y(r, 8), -1);
            } else {
                // Lines are counted on the original prompt and not on shown, because a doubled "&"
                // takes the place of one character on screen.
                int lines = mform_wrap_lines(c.prompt, cw > 0 ? wrap / cw : 1);
                mform_child(dlg, "STATIC", shown, SS_LEFT, px, py, wrap, lines * mform_y(r, 8), -1);
            }
            break;
        }
        case kMformChoice: {
            int longest = 0;
            for (const MacroFormOption& o : c.options)
                longest = int(o.text.size()) > longest ? int(o.text.size()) : longest;
            int count = int(c.options.size());
            int step = mform_y(r, 2) + mform_y(r, 10);
            mform_child(dlg, "BUTTON", mform_amp(c.prompt), BS_GROUPBOX | WS_GROUP, px, py,
                        longest * cw + 2 * mform_x(r, 5) + mform_x(r, 15), count * step + mform_x(r, 8), -1);
            for (int k = 0; k < count; ++k) {
                const std::string& o = c.options[std::size_t(k)].text;
                // WS_GROUP on the first option alone makes the options one group, in which the
                // arrow keys move and checking one clears the others. The next control carries
                // WS_GROUP as well and so ends the group.
                DWORD style = BS_AUTORADIOBUTTON | (k == 0 ? WS_TABSTOP | WS_GROUP : 0);
                mform_child(dlg, "BUTTON", mform_amp(o), style, px + mform_x(r, 5), py + mform_x(r, 8) + k * step,
                            int(o.size()) * cw + mform_x(r, 15), mform_y(r, 10), c.id + k);
            }
            break;
        }
        case kMformCheck:
            mform_child(dlg, "BUTTON", mform_amp(c.prompt), BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, px, py,
                        len * cw + mform_x(r, 15), mform_y(r, 10), c.id);
            break;
        default: {  // the file-name controls
            if (!c.prompt.empty()) {
                int lw = (len + 1) * cw;
                mform_child(dlg, "STATIC", mform_amp(c.prompt), SS_LEFT, px,
                            py + (mform_y(r, 14) - mform_y(r, 8)) / 2, lw, mform_y(r, 8), -1);
                px += lw + cw;
            }
            mform_child(dlg, "EDIT", "", WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, px,
                        py + (mform_y(r, 14) - mform_y(r, 12)) / 2, mform_x(r, 70), mform_y(r, 12), c.id);
            mform_child(dlg, "BUTTON", "&Browse...", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
                        px + mform_x(r, 70) + cw, py, mform_x(r, 50), mform_y(r, 14), c.id + 1);
            break;
        }
        }
    }
}

void mform_show_int(HWND dlg, const MacroFormControl& c)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", long(c.ival));
    SetDlgItemText(dlg, c.id, text);
}

void mform_show_real(HWND dlg, const MacroFormControl& c)
{
    // Large enough for the longest %lf output: a double can have 309 digits before the point, plus
    // a sign, the point and six decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%lf", c.rval);
    SetDlgItemText(dlg, c.id, text);
}

// Runs after the child windows exist, because it addresses them by id. A number outside its range
// is moved to the nearest limit on screen; the variable itself changes only in mform_write_back.
void mform_fill(HWND dlg, MacroFormRun* r)
{
    MacroInterp* in = r->in;
    for (MacroFormControl& c : r->form->controls) {
        switch (c.type) {
        case kMformInput: {
            MacroValue v = mform_lookup(in, c.var);
            if (c.kind == kMacInt) {
                mac_convert_value(kMacInt, &v);
                c.ival = v.v.i;
                if (c.imin < c.imax)
                    c.ival = c.ival < c.imin ? c.imin : c.ival > c.imax ? c.imax : c.ival;
                mform_show_int(dlg, c);
            } else if (c.kind == kMacReal) {
                mac_convert_value(kMacReal, &v);
                c.rval = v.v.r;
                if (c.rmin < c.rmax)
                    c.rval = c.rval < c.rmin ? c.rmin : c.rval > c.rmax ? c.rmax : c.rval;
                mform_show_real(dlg, c);
            } else {
                mac_convert_value(kMacString, &v);
                SendDlgItemMessage(dlg, c.id, EM_LIMITTEXT, 512, 0);
                SetDlgItemText(dlg, c.id, v.v.s);
            }
            break;
        }
        case kMformChoice: {
            MacroValue v = mform_lookup(in, c.var);
            mac_convert_value(kMacInt, &v);
            int count = int(c.options.size());
            // The variable holds the option number from 1, and values outside the list go to the
            // nearest end. With three options, 7 selects the third, whose button id is c.id + 2.
            int k = v.v.i < 1 ? 1 : v.v.i > count ? count : v.v.i;
            CheckRadioButton(dlg, c.id, c.id + count - 1, c.id + k - 1);
            break;
        }
        case kMformCheck: {
            MacroValue v = mform_lookup(in, c.var);
            mac_convert_value(kMacInt, &v);
            CheckDlgButton(dlg, c.id, v.v.i != 0 ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
        case kMformOpen:
        case kMformSave: {
            MacroValue v = mform_lookup(in, c.var);
            mac_convert_value(kMacString, &v);
            SendDlgItemMessage(dlg, c.id, EM_LIMITTEXT, 512, 0);
            SetDlgItemText(dlg, c.id, v.v.s);
            break;
        }
        default:
            break;
        }
    }
}

std::string mform_entry(HWND dlg, int id, int size)
{
    std::vector<char> buf(std::size_t(size) + 1, '\0');
    GetDlgItemText(dlg, id, buf.data(), size + 1);
    std::string s = buf.data();
    mac_text_trim(&s);
    return s;
}

void mform_invalid(HWND dlg, const char* text)
{
    MessageBox(dlg, text, "Invalid entry", MB_OK | MB_ICONEXCLAMATION);
}

// [+-]digits; a sign alone reads as 0. False when not of that form or
// outside 32 bits.
bool mform_parse_int(const std::string& s, std::int32_t* out)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps v from overflowing on long input. One more than INT_MAX has to pass,
        // because "-2147483648" reaches 2147483648 before its sign is applied; the check after the
        // loop then refuses the same digits without a minus.
        if (v > 1LL + INT_MAX)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    *out = std::int32_t(v);
    return true;
}

// Accepts an optional sign, digits and at most one point, so "12.5" and "-.5" pass while "1.2.3"
// and "1e5" fail. A text without digits, such as "-" or ".", reads as 0.
bool mform_parse_real(const std::string& s, double* out)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool point = false;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (s[j] == '.' && !point)
            point = true;
        else if (s[j] < '0' || s[j] > '9')
            return false;
    }
    bool digits = s.find_first_of("0123456789") != std::string::npos;
    *out = digits ? std::strtod(s.c_str(), nullptr) : 0.0;
    return true;
}

// Called when an INPUT box loses focus. A good entry becomes the control's value; after an empty
// or refused one the old value stays. Either way the box is rewritten from that value, so "+007"
// turns into "7". String inputs pass through unchecked.
void mform_check_entry(HWND dlg, MacroFormControl& c)
{
    std::string s = mform_entry(dlg, c.id, 79);
    if (c.kind == kMacInt) {
        std::int32_t v = 0;
        if (s.empty()) {
        } else if (!mform_parse_int(s, &v)) {
            mform_invalid(dlg, "Entry must be an integer number\ne.g. -123 or +456 or 789");
        } else if (c.imin < c.imax && (v < c.imin || v > c.imax)) {
            char text[160];
            std::snprintf(text, sizeof text, "Invalid entry: (%ld).\nValid entries are in the range: %ld to %ld!",
                          long(v), long(c.imin), long(c.imax));
            mform_invalid(dlg, text);
        } else {
            c.ival = v;
        }
        mform_show_int(dlg, c);
    } else if (c.kind == kMacReal) {
        double v = 0;
        if (s.empty()) {
        } else if (!mform_parse_real(s, &v)) {
            mform_invalid(dlg, "Entry must be a real number\ne.g. -123.456 or +456.789 or 789");
        } else if (!(c.rmin >= c.rmax || (c.rmin <= v && v <= c.rmax))) {
            // Room for three %lf values of over 300 characters each, besides the message text.
            char text[1200];
            std::snprintf(text, sizeof text, "Invalid entry: (%lf).\nValid entries are in the range: %lf to %lf!", v,
                          c.rmin, c.rmax);
            mform_invalid(dlg, text);
        } else {
            c.rval = v;
        }
        mform_show_real(dlg, c);
    }
}

// Reads what the boxes show at this moment rather than ival and rval. Variables are stored in
// control order, so when two controls share a variable the later one is stored last.
void mform_write_back(HWND dlg, MacroFormRun* r)
{
    MacroInterp* in = r->in;
    for (MacroFormControl& c : r->form->controls) {
        MacroValue v{};
        switch (c.type) {
        case kMformInput: {
            std::string s = mform_entry(dlg, c.id, kMacStringMax);
            if (c.kind == kMacInt)
                mac_set_int(&v, mac_text_to_int(s.c_str()));
            else if (c.kind == kMacReal)
                mac_set_real(&v, mac_text_to_real(s.c_str()));
            else
                mac_set_string(&v, s.c_str());
            mform_store(in, c.var, &v);
            break;
        }
        case kMformChoice: {
            int count = int(c.options.size());
            for (int k = 0; k < count; ++k)
                if (IsDlgButtonChecked(dlg, c.id + k) == BST_CHECKED) {
                    mac_set_int(&v, k + 1);
                    mform_store(in, c.var, &v);
                    break;
                }
            break;
        }
        case kMformCheck:
            mac_set_int(&v, IsDlgButtonChecked(dlg, c.id) == BST_CHECKED ? 1 : 0);
            mform_store(in, c.var, &v);
            break;
        case kMformOpen:
        case kMformSave:
            mac_set_string(&v, mform_entry(dlg, c.id, kMacStringMax).c_str());
            mform_store(in, c.var, &v);
            break;
        default:
            break;
        }
    }
}

// The current text of the box is handed to the file dialog in path, and the chosen name comes back
// in the same buffer. The box changes only when the dialog succeeds, and the variable waits for
// mform_write_back.
void mform_browse(HWND dlg, MacroFormRun* r, MacroFormControl& c)
{
    char path[kMacPathSize];
    GetDlgItemText(dlg, c.id, path, sizeof path);
    int ok = c.type == kMformSave
                 ? mac_file_save_dialog(dlg, r->in, path, c.ext.c_str(), c.pattern.c_str(), c.desc.c_str(), c.flags)
                 : mac_file_open_dialog(dlg, r->in, path, c.pattern.c_str(), c.desc.c_str(), c.flags);
    if (ok)
        SetDlgItemText(dlg, c.id, path);
}

// Measures the font, sizes and places the window, then creates the children. Returns false before
// creating any of them when the window would be larger than the main window's client area.
bool mform_layout(HWND dlg, MacroFormRun* r)
{
    MacroForm* f = r->form;
    HDC dc = GetDC(dlg);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // The previous font must be selected back before the device context is released.
    if (old)
        SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    r->ave_w = int(tm.tmAveCharWidth);
    // One pixel is added to each average character so that widths computed from text lengths have
    // some slack. CHARACTER units use the plain average width.
    r->char_w = r->ave_w + 1;
    r->char_h = int(tm.tmHeight);
    int unit_x = f->units == 2 ? r->ave_w : 1;
    int unit_y = f->units == 2 ? mform_y(r, 14) : 1;
    int W = f->width * unit_x;
    int H = f->height * unit_y;
    if (H < 0)
        H = 1;
    int bw = mform_x(r, 50), bh = mform_y(r, 14);
    const std::vector<MformButton>& buttons = mform_button_set(f->buttons);
    int n = int(buttons.size());
    // The form is widened when its buttons with small gaps between them would not fit, so the gaps
    // worked out below cannot turn negative.
    int least = n * bw + (n - 1) * mform_x(r, 2);
    if (W < least)
        W = least;
    int mx = mform_x(r, 5), my = mform_y(r, 5);
    int cw = W + 2 * mx, ch = H + my + mform_y(r, 2) + bh + my;
    RECT win{}, client{};
    GetWindowRect(dlg, &win);
    GetClientRect(dlg, &client);
    // The dialog's present window size minus its client size gives the frame and caption, which
    // are added because MoveWindow takes outer sizes.
    int ww = cw + (win.right - win.left) - (client.right - client.left);
    int wh = ch + (win.bottom - win.top) - (client.bottom - client.top);
    RECT main{};
    AppState* app = r->in->app;
    GetClientRect(app && app->window ? app->window->main : nullptr, &main);
    if (ww > main.right - main.left || wh > main.bottom - main.top)
        return false;
    MoveWindow(dlg, win.left, win.top, ww, wh, FALSE);
    switch (r->position) {
    case 2: ui_place_top_left(app, dlg); break;
    case 3: ui_place_top_right(app, dlg); break;
    case 4: ui_place_bottom_left(app, dlg); break;
    case 5: ui_place_bottom_right(app, dlg); break;
    default: ui_place_center(app, dlg); break;
    }
    mform_create_controls(dlg, r, W);
    int y = my + H + mform_y(r, 2);
    for (int i = 0; i < n; ++i) {
        // The space left over is split into n + 1 equal gaps. With W 160 and two buttons of 50,
        // each gap is 20, so the buttons start at 20 and 90 from the margin.
        int x = n > 1 ? mx + (W - n * bw) / (n + 1) + i * (bw + (W - n * bw) / (n + 1)) : mx + (W - bw) / 2;
        mform_child(dlg, "BUTTON", buttons[std::size_t(i)].caption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, x, y, bw,
                    bh, buttons[std::size_t(i)].id);
    }
    return true;
}

MacroFormControl* mform_control_of(MacroFormRun* r, int id)
{
    for (MformItem& it : r->items)
        if (it.id == id)
            return it.control;
    return nullptr;
}

// The end code of the dialog becomes the form's result. OK gives 1; Cancel, Escape and closing
// give 2; Yes, No, Previous, Next and Finish give their own ids.
LRESULT mform_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // Kept in the window so that later messages can reach the run, which arrives only with
        // this message.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* r = reinterpret_cast<MacroFormRun*>(lp);
        SetWindowText(dlg, r->form->title.c_str());
        if (!mform_layout(dlg, r)) {
            r->too_large = true;
            EndDialog(dlg, 2);
            return 1;
        }
        mform_fill(dlg, r);
        return 1;
    }
    case WM_CLOSE:
        // Closing the window or pressing Escape also asks for the macro to be interrupted, while
        // the Cancel button merely ends the form with 2.
        mac_request_interrupt();
        EndDialog(dlg, 2);
        return 1;
    case WM_COMMAND: {
        auto* r = reinterpret_cast<MacroFormRun*>(GetWindowLongPtr(dlg, DWLP_USER));
        // A command can arrive before WM_INITDIALOG has stored the pointer.
        if (!r)
            return 0;
        int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case IDOK:  // Enter
            // Enter moves to the next control instead of ending the form. The box that loses focus
            // is then checked as it would be with Tab.
            SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
            return 1;
        case IDCANCEL:  // Escape
            mac_request_interrupt();
            EndDialog(dlg, 2);
            return 1;
        case 1998:
        case 6:
        case 1989:
        case 1990:
            // OK, Yes, Next and Finish store the entries. No and Previous end the form without
            // touching the variables.
            mform_write_back(dlg, r);
            EndDialog(dlg, id == 1998 ? 1 : id);
            return 1;
        case 1999:
            EndDialog(dlg, 2);
            return 1;
        case 7:
        case 1988:
            EndDialog(dlg, id);
            return 1;
        default:
            break;
        }
        MacroFormControl* c = mform_control_of(r, id);
        if (c && c->type == kMformInput && c->id == id && code == EN_KILLFOCUS) {
            mform_check_entry(dlg, *c);
            return 1;
        }
        if (c && (c->type == kMformOpen || c->type == kMformSave) && id == c->id + 1 && code == BN_CLICKED) {
            mform_browse(dlg, r, *c);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

// Returns the first form opened under the number, or null.
MacroForm* mac_form_find(MacroInterp* in, int number)
{
    MformList* list = mform_list(in, false);
    if (!list)
        return nullptr;
    for (MacroForm* f : list->forms)
        if (f->number == number)
            return f;
    return nullptr;
}

// Returns 0, or 2 when memory runs out. The form is appended without looking for an equal number,
// and the list owns it until mac_form_delete or mac_forms_free.
int mac_form_open(MacroInterp* in, int number, int width, int height, const char* title, int units, int buttons)
{
    MformList* list = mform_list(in, true);
    if (!list)
        return 2;
    auto* f = new (std::nothrow) MacroForm;
    if (!f)
        return 2;
    f->number = number;
    f->width = width;
    f->height = height;
    f->title = mform_cut(title);
    f->units = units;
    f->buttons = buttons;
    list->forms.push_back(f);
    return 0;
}

namespace {

// One more option of a CHOICE control (cut to 511 characters).
void mac_form_option_add(MacroFormControl* control, const char* text)
{
    control->options.push_back(MacroFormOption{mform_cut(text)});
}

}  // namespace

// Copies everything it needs from src into a new control. The kind of an INPUT is taken from the
// variable's type at this point, not when the form is shown.
int mac_form_control_add(MacroInterp* in, MacroForm* form, const MacroFormControlArgs* src)
{
    assert(form);
    MacroFormControl c;
    c.type = src->type;
    c.x = src->x;
    c.y = src->y;
    c.prompt = mform_cut(src->text);
    // A full reference takes precedence over a plain variable name.
    if (src->ref)
        c.var = *src->ref;
    else if (src->var)
        mac_copy(c.var.name, src->var, sizeof c.var.name);
    int ids = 1;
    switch (c.type) {
    case kMformInput:
        c.kind = mac_var_type(in, c.var.name);
        if (c.kind == kMacString) {
            c.width = src->length > 0 ? src->length : 0;
        } else if (src->has_range) {
            // Limits are clamped before rounding, since converting a double beyond 32 bits to an
            // integer is undefined. An upper limit of 3e9 becomes INT_MAX.
            auto to_int = [](double d) {
                return d < INT_MIN ? INT_MIN : d > INT_MAX ? INT_MAX : std::int32_t(mac_round(d));
            };
            c.imin = to_int(src->lo);
            c.imax = to_int(src->hi);
            c.rmin = src->lo;
            c.rmax = src->hi;
        }
        break;
    case kMformPrint:
        c.width = src->length > 0 ? src->length : 0;
        break;
    case kMformChoice:
        for (int i = 0; i < src->choice_count; ++i)
            mac_form_option_add(&c, src->choices[i]);
        ids = int(c.options.size());
        break;
    case kMformOpen:
    case kMformSave:
        c.flags = src->flags;
        c.ext = mform_cut(src->extension);
        c.pattern = mform_cut(src->pattern);
        c.desc = mform_cut(src->description);
        ids = 2;
        break;
    default:
        break;
    }
    // Control ids stay below the button ids from 1988.
    if (form->last_id + ids >= 1988)
        mac_error(in, 46);
    // The control takes the first free id and last_id moves past all it uses. If the first control
    // is a CHOICE with three options it gets 101 to 103, and the next control starts at 104.
    c.id = form->last_id + 1;
    form->last_id += ids;
    form->controls.push_back(std::move(c));
    return 0;
}

// Blocks until the dialog ends, which is why run can live on the stack. The id table is built anew
// each time, because adding controls may have moved the vector's elements.
int mac_form_show(MacroInterp* in, MacroForm* form, int position)
{
    assert(form);
    MacroFormRun run;
    run.in = in;
    run.form = form;
    run.position = position;
    for (MacroFormControl& c : form->controls) {
        if (c.type == kMformChoice) {
            for (int k = 0; k < int(c.options.size()); ++k)
                run.items.push_back(MformItem{c.id + k, c.type, &c});
        } else if (c.type == kMformOpen || c.type == kMformSave) {
            run.items.push_back(MformItem{c.id, c.type, &c});
            run.items.push_back(MformItem{c.id + 1, c.type, &c});
        } else {
            run.items.push_back(MformItem{c.id, c.type, &c});
        }
    }
    AppState* app = in->app;
    HINSTANCE inst = app && app->window ? app->window->instance : nullptr;
    HWND main = app && app->window ? app->window->main : nullptr;
    LRESULT end = DialogBoxParam(inst, "SBFormDlg", main, mform_proc, LPARAM(&run));
    run.items.clear();
    // A negative return means that the dialog could not be created, which counts as cancelled.
    form->result = end < 0 ? 2 : int(end);
    if (run.too_large)
        mac_error(in, 75);
    return 0;
}

// Does nothing for a form that is not in the list. Afterwards the caller's pointer is no longer
// valid.
void mac_form_delete(MacroInterp* in, MacroForm* form)
{
    MformList* list = mform_list(in, false);
    if (!list)
        return;
    for (auto it = list->forms.begin(); it != list->forms.end(); ++it)
        if (*it == form) {
            delete *it;
            list->forms.erase(it);
            return;
        }
}

int mac_form_result(const MacroForm* form)
{
    return form->result;
}

void mac_forms_free(MacroInterp* in)
{
    MformList* list = mform_list(in, false);
    if (!list)
        return;
    for (MacroForm* f : list->forms)
        delete f;
    delete list;
    // Cleared so that a second call does nothing and a later mac_form_open starts a new list.
    in->forms = nullptr;
}

// ---- keywords of the form statements ------------------------------------------------

namespace {

struct MformWord {
    const char* word;
    int code;
};

// Returns 0 for a null or unknown keyword, which none of the tables uses as a code.
template <std::size_t N>
int mform_word_code(const MformWord (&table)[N], const char* keyword)
{
    for (const MformWord& w : table)
        if (keyword && str_icompare(keyword, w.word) == 0)
            return w.code;
    return 0;
}

// These codes must match MformType, since they end up in the type of a control.
const MformWord kMformTypeWords[] = {
    {"INPUT", 1}, {"PRINT", 2}, {"CHOICE", 3}, {"CHECK", 4}, {"GETOPENFILENAME", 5}, {"GETSAVEFILENAME", 6},
};
const MformWord kMformUnitWords[] = {{"PIXEL", 1}, {"CHARACTER", 2}};
const MformWord kMformButtonWords[] = {
    {"OK", 1}, {"OKCANCEL", 2}, {"YESNO", 3}, {"YESNOCANCEL", 4}, {"PREVFINISH", 5},
    {"NEXTCANCEL", 6}, {"NEXTFINISH", 7}, {"PREVNEXT", 8}, {"PREVNEXTFINISH", 9},
};
// The codes match the cases in mform_layout, where any other position is centred.
const MformWord kMformPositionWords[] = {
    {"CENTER", 1}, {"UPPERLEFT", 2}, {"UPPERRIGHT", 3}, {"LOWERLEFT", 4}, {"LOWERRIGHT", 5},
};

}  // namespace

int mac_form_control_type(const char* keyword) { return mform_word_code(kMformTypeWords, keyword); }
int mac_form_units(const char* keyword) { return mform_word_code(kMformUnitWords, keyword); }
int mac_form_buttons(const char* keyword) { return mform_word_code(kMformButtonWords, keyword); }
int mac_form_position(const char* keyword) { return mform_word_code(kMformPositionWords, keyword); }
