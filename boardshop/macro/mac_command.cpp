// Command statements and the command player: a statement word and its
// evaluated arguments become one command line, whose token is looked up in
// the command token table and entered into the command road as a menu
// choice, a point or button event, or a macro command with arguments.
// Relative play moves points by an offset anchored at the reference point.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "model/model.h"
#include "plat/testdriver.h"

namespace {

// Encloses a string argument in the command line: mac_command_statement writes it on both sides,
// and mac_text_from_line cuts at it.
constexpr char kTextMark = char(0xFE);
constexpr const char* kTokenSeps = ", \xFE\t\n\r";
// Lacks the comma and the blank of the other set, so that a text containing them stays one word.
constexpr const char* kTextSeps = "\xFE\t\n\r";

constexpr int kCmdAddText = 10050;
constexpr int kCmdEditChgText = 10078;
constexpr int kCmdEditChgTextContents = 10389;
constexpr int kCmdAddNoteLine = 10434;
constexpr int kCmdMacroPlay = 802;

// Relative-play offset (database units) and the pending re-anchor.
std::int32_t g_offset_x = 0, g_offset_y = 0;
// While true, the next point played in relative mode sets the offset anew. Like the offset it
// belongs to the whole program and not to one run.
bool g_pending_reanchor = true;

// Takes the next word of the line at *p: runs of separators count as one.
bool next_word(const char** p, const char* seps, char* out, int size)
{
    // On success *p is left just behind the word; on false the output is untouched. The test of *s
    // must come before strchr, which would also find the terminating zero.
    const char* s = *p;
    while (*s && std::strchr(seps, *s))
        ++s;
    if (!*s) {
        *p = s;
        return false;
    }
    int n = 0;
    while (*s && !std::strchr(seps, *s)) {
        // An overlong word is cut but still passed completely, so its tail is not taken for the
        // next word.
        if (n < size - 1)
            out[n++] = *s;
        ++s;
    }
    out[n] = '\0';
    *p = s;
    return true;
}

std::int32_t word_to_int(const char* word)
{
    return mac_text_to_int(word);
}

std::int32_t word_to_db(AppState* app, const char* word)
{
    char* end = nullptr;
    double r = std::strtod(word, &end);
    // A word that does not start with a number counts as 0 and raises no error.
    if (end == word)
        r = 0.0;
    return unit_to_db(r, app->settings->unit_system);
}

bool answer_is_no(const char* key)
{
    char value[10];
    // A missing entry reads as "Yes", so only a stored "No" silences the question.
    ini_read("Show Messages", key, "Yes", value, sizeof value);
    return str_icompare(value, "No") == 0;
}

}  // namespace

// Adds through unsigned values, so that an overflow wraps around instead of being undefined.
void mac_offset_point(std::int32_t* x, std::int32_t* y)
{
    *x = std::int32_t(std::uint32_t(*x) + std::uint32_t(g_offset_x));
    *y = std::int32_t(std::uint32_t(*y) + std::uint32_t(g_offset_y));
}

// Clears the offset alone; a pending re-anchor stays pending.
void mac_offset_reset()
{
    g_offset_x = 0;
    g_offset_y = 0;
}

namespace {

// Chooses the offset so that the first point lands on the reference point. From offset 0, with
// reference 100 and x 30, the offset becomes 70: 30 is played at 100 and a following 50 at 120. An
// earlier offset stays in the sum.
void reanchor(std::int32_t ref_x, std::int32_t ref_y, std::int32_t x, std::int32_t y)
{
    g_offset_x = std::int32_t(std::uint32_t(g_offset_x) + std::uint32_t(ref_x) - std::uint32_t(x));
    g_offset_y = std::int32_t(std::uint32_t(g_offset_y) + std::uint32_t(ref_y) - std::uint32_t(y));
    g_pending_reanchor = false;
}

}  // namespace

// Takes the text between the first two marks, or up to the end of the line if the second is
// absent. Returns 0 with an empty text when there is no mark at all; an empty text between marks
// still returns 1.
int mac_text_from_line(const char* line, char* text, int size)
{
    const char* a = std::strchr(line, kTextMark);
    if (!a) {
        *text = '\0';
        return 0;
    }
    ++a;
    const char* b = std::strchr(a, kTextMark);
    int n = b ? int(b - a) : int(std::strlen(a));
    if (n > size - 1)
        n = size - 1;
    std::memcpy(text, a, std::size_t(n));
    text[n] = '\0';
    return 1;
}

// The same text with line feeds turned into carriage returns in place, so its length does not
// change.
int mac_text_from_line_cr(const char* line, char* text, int size)
{
    int found = mac_text_from_line(line, text, size);
    for (char* p = text; *p; ++p)
        if (*p == '\n')
            *p = '\r';
    return found;
}

// Returns 1 when the command is to be played. An obsolete command gives 0 whatever the answer is:
// "Yes" lets the macro go on without it, any other answer also requests the interrupt.
int mac_obsolete_check(MacroInterp* in, std::uint32_t token)
{
    if (token == 0)
        return 0;
    if (!cmd_token_is_obsolete(token))
        return 1;
    // If the question has been switched off, the answer stored with it decides below in its place.
    if (!answer_is_no("Obsolete_Macro_Warning")) {
        char text[kMsgBufferSize];
        str_format(text, sizeof text,
                   "The macro command %s is obsolete.\nSee \"Obsolete Macros\" in the online help for more "
                   "information.\nContinue playing macro anyway?",
                   cmd_token_name(token));
        int show = 1;
        int answer = ui_ask_yes_no_show_again(in->app, text, "Macro Play", &show);
        if (answer != kAnswerYes)
            mac_request_interrupt();
        ini_write("Show Messages", "Obsolete_Macro_Warning", show ? "Yes" : "No");
        ini_write("Show Messages", "Obsolete_Macro_Warning_Continue", answer == kAnswerYes ? "Yes" : "No");
    } else if (answer_is_no("Obsolete_Macro_Warning_Continue")) {
        mac_request_interrupt();
    }
    return 0;
}

void mac_play_point(MacroInterp* in, const char** rest, int relative, int ref_x, int ref_y)
{
    char wx[kMacCommandLine], wy[kMacCommandLine];
    if (!next_word(rest, kTokenSeps, wx, sizeof wx) || !next_word(rest, kTokenSeps, wy, sizeof wy))
        mac_error(in, 0);
    AppState* app = in->app;
    std::int32_t x = word_to_db(app, wx), y = word_to_db(app, wy);
    // The first point of a relative play fixes the offset; later points use the same one and so
    // keep their distances.
    if (relative == 1 && g_pending_reanchor)
        reanchor(ref_x, ref_y, x, y);
    mac_offset_point(&x, &y);
    // The cursor moves even when no command is there to take the point.
    app->session->cursor_x = x;
    app->session->cursor_y = y;
    int id = app->command->id;
    if (id == kCmdMacroPlay || id <= 0)
        return;
    cmd_event(app, x, y, kEventPoint);
}

void mac_play_command(MacroInterp* in, std::uint32_t token, const char* line, const char** rest, int relative,
                      int ref_x, int ref_y)
{
    AppState* app = in->app;
    std::uint32_t command = 0;
    // Variant 0 starts the command like a menu choice, variant 1 posts it with arguments, and
    // other variants are ignored.
    int variant = cmd_token_command_of(token, &command);
    if (variant == 0) {
        cmd_start(app, int(command));
        return;
    }
    if (variant != 1)
        return;
    char types[7];
    // Five places for numbers and a sixth for the text. '0' takes no word and leaves 0, '1' takes
    // an integer, and another character takes a length in the user's units. With "120001" the line
    // supplies an integer, a length and a text.
    mac_copy(types, cmd_token_arg_types(token), sizeof types);
    std::int32_t a[5] = {0, 0, 0, 0, 0};
    char word[kMacCommandLine];
    int numbers = 0;
    for (int i = 0; i < 5; ++i) {
        if (!types[i] || types[i] == '0')
            continue;
        if (!next_word(rest, kTokenSeps, word, sizeof word))
            mac_error(in, 0);
        a[i] = types[i] == '1' ? word_to_int(word) : word_to_db(app, word);
        ++numbers;
    }
    char text[kMacCommandLine];
    const char* text_arg = nullptr;
    if (types[0] && std::strlen(types) >= 6 && types[5] == '1') {
        text[0] = '\0';
        // These commands cut their text from the whole line; the others go on from where the
        // numbers ended.
        if (command == kCmdAddNoteLine) {
            mac_text_from_line(line, text, sizeof text);
        } else if (command == kCmdAddText || command == kCmdEditChgText || command == kCmdEditChgTextContents) {
            mac_text_from_line_cr(line, text, sizeof text);
        } else if (const char* open = std::strchr(*rest, '\xFE')) {
            // The whole text between its two 0xFE bytes: a settings text may
            // hold blanks, tabs and line feeds that a word split would lose.
            const char* close = std::strchr(open + 1, '\xFE');
            std::size_t n = close ? std::size_t(close - open - 1) : std::strlen(open + 1);
            if (n > sizeof text - 1)
                n = sizeof text - 1;
            std::memcpy(text, open + 1, n);
            text[n] = '\0';
            *rest = close ? close + 1 : open + 1 + n;
        } else {
            if (numbers > 0)
                next_word(rest, kTextSeps, word, sizeof word);
            if (!next_word(rest, kTextSeps, text, sizeof text))
                text[0] = '\0';
        }
        text_arg = text;
    }
    // Of the commands posted here, this one alone has its coordinates moved by the offset, both
    // pairs of them.
    if (command == kCmdAddText) {
        if (relative == 1 && g_pending_reanchor)
            reanchor(ref_x, ref_y, a[0], a[1]);
        mac_offset_point(&a[0], &a[1]);
        mac_offset_point(&a[2], &a[3]);
    }
    // The text pointer is null for a command without a text argument, but an empty string when the
    // text was left out.
    cmd_macro_post(app, int(command), a[0], a[1], a[2], a[3], a[4], text_arg);
}

void mac_play_line(MacroInterp* in, const char* line, int relative, int ref_x, int ref_y, int reanchor_flag)
{
    // The flag can only raise the pending state; a 0 does not cancel one that is still waiting.
    if (reanchor_flag)
        g_pending_reanchor = true;
    plat::log_macro_command(line);
    char copy[kMacCommandLine];
    mac_copy(copy, line, sizeof copy);
    const char* rest = copy;
    char first[kMacCommandLine];
    // A line without a word plays nothing and is no error.
    if (!next_word(&rest, kTokenSeps, first, sizeof first))
        return;
    std::uint32_t token = cmd_token_find_by_name(first);
    if (!mac_obsolete_check(in, token))
        return;
    AppState* app = in->app;
    switch (token) {
    case kTokenPoint: mac_play_point(in, &rest, relative, ref_x, ref_y); break;
    case kTokenBack: cmd_event(app, 0, 0, kEventBack); break;
    case kTokenEnd: cmd_event(app, 0, 0, kEventEnd); break;
    case kTokenCmdUndo: cmd_event(app, 0, 0, kEventUndoStep); break;
    case kTokenCmdRedo: cmd_event(app, 0, 0, kEventRedoStep); break;
    default: mac_play_command(in, token, copy, &rest, relative, ref_x, ref_y); break;
    }
}

// ---- the command statement ------------------------------------------------------------

namespace {

// Refuses a line that would be too long instead of cutting it, since a shortened command could do
// something else. The terminator is included in the test.
void add_text(MacroInterp* in, char* line, const char* text)
{
    if (std::strlen(line) + std::strlen(text) >= std::size_t(kMacCommandLine))
        mac_error(in, 46);
    mac_append(line, text, kMacCommandLine);
}

}  // namespace

// Starts with the command word, which is the current token, and adds the value of each expression
// up to the line end. WORD 3, 2.5 becomes "WORD 3 , 2.500000 ", and a string is put between two
// marks.
void mac_command_statement(MacroInterp* in)
{
    char line[kMacCommandLine];
    line[0] = '\0';
    add_text(in, line, in->token_text);
    add_text(in, line, " ");
    for (;;) {
        mac_get_token(in);
        if (mac_tok_line_end(in))
            break;
        if (in->token_kind == kTokComment)
            continue;
        if (mac_tok_is(in, ',')) {
            add_text(in, line, ", ");
            continue;
        }
        // The token was read just to look at it; the expression has to start with it.
        mac_unget_token(in);
        MacroValue v;
        mac_eval_expr(in, &v);
        char buf[kMacStringMax + 4];
        if (v.type == kMacInt) {
            std::snprintf(buf, sizeof buf, "%d ", v.v.i);
        } else if (v.type == kMacReal) {
            std::snprintf(buf, sizeof buf, "%f ", v.v.r);
        } else {
            buf[0] = kTextMark;
            mac_copy(buf + 1, v.v.s, kMacStringMax + 1);
            mac_append(buf, "\xFE", sizeof buf);
        }
        add_text(in, line, buf);
    }
    // The line end goes back for whoever reads the next token.
    mac_unget_token(in);
    mac_play_line(in, line, in->relative, in->ref_x, in->ref_y, mac_reanchor_flag());
    // Cleared after use, so that one request re-anchors for one command.
    mac_set_reanchor_flag(0);
}
