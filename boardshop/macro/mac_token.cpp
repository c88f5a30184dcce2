// The tokenizer: reads the next token of the program buffer into the run
// record's token fields; a token is put back by stepping the read position
// back over the characters it took. Works on `MacroInterp`.
#include <cctype>
#include <cstring>

#include "frame/cmd.h"
#include "macro/mac_interp.h"

namespace {

struct Keyword {
    const char* name;
    int id;
};

const Keyword kKeywords[] = {
    {"close_msg", 1}, {"delay", 2}, {"macro", 5}, {"macro_link", 6}, {"macro_play", 7},
    {"ok_cancel", 8}, {"print_msg", 9}, {"suspend", 10}, {"openform", 15}, {"addform", 16},
    {"displayform", 17}, {"deleteform", 18}, {"getopenfilename", 19}, {"getsavefilename", 20},
    {"watch", 21}, {"unwatch", 22}, {"begin_include", 12}, {"end_include", 13}, {"!include", 14},
    {"htmlhelp", 23}, {"messagebox", 24}, {"winexec", 25}, {"wincall", 26}, {"and", 27},
    {"append", 28}, {"as", 29}, {"break", 30}, {"case", 31}, {"chdir", 32}, {"close", 33},
    {"cprint", 34}, {"defint", 35}, {"defreal", 36}, {"defstring", 37}, {"dim", 38}, {"do", 39},
    {"else", 40}, {"elseif", 41}, {"end", 42}, {"error", 43}, {"exit", 44}, {"for", 45},
    {"gosub", 46}, {"goto", 47}, {"if", 48}, {"input", 49}, {"is", 50}, {"kill", 51},
    {"lclose", 52}, {"line", 53}, {"loop", 54}, {"lprint", 55}, {"mkdir", 56}, {"mod", 57},
    {"name", 58}, {"next", 59}, {"not", 60}, {"on", 61}, {"open", 62}, {"or", 63},
    {"output", 64}, {"print", 65}, {"reset", 66}, {"return", 67}, {"rmdir", 68}, {"select", 69},
    {"step", 70}, {"swap", 71}, {"then", 72}, {"to", 73}, {"until", 74}, {"using", 75},
    {"while", 76}, {"write", 77},
};
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 74);

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_newline(char c)
{
    return c == '\r' || c == '\n';
}

bool is_word_delim(char c)
{
    return c == '\0' || std::strchr("\r\n \t;,\":'+-*^/=()><", c) != nullptr;
}

char mac_token_advance(MacroInterp* in)
{
    ++in->token_chars;
    return mac_next_char(in);
}

// Reads characters up to a word delimiter into the token text (cut at its
// size; the rest is read and dropped), lower-cased.
void read_word(MacroInterp* in, char c, bool lower)
{
    int n = 0;
    while (!is_word_delim(c)) {
        if (n < kMacTokenSize - 1)
            in->token_text[n++] = lower ? char(std::tolower(static_cast<unsigned char>(c))) : c;
        c = mac_token_advance(in);
    }
    in->token_text[n] = '\0';
}

void mac_token_set_text(MacroInterp* in, char c)
{
    in->token_text[0] = c;
    in->token_text[1] = '\0';
}

}  // namespace

int mac_keyword_find(char* text)
{
    for (char* p = text; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    for (const Keyword& k : kKeywords)
        if (std::strcmp(k.name, text) == 0)
            return k.id;
    return 0;
}

int mac_get_token(MacroInterp* in)
{
    int prev_kind = in->token_kind, prev_id = in->token_id;
    in->token_kind = kTokNone;
    in->token_id = 0;
    in->token_text[0] = '\0';
    in->token_chars = 0;
    char c = mac_peek_char(in);
    while (is_blank(c))
        c = mac_next_char(in);

    if (c == '\0') {
        if (in->debug_mode && !(in->flags & 1)) {
            in->token_kind = kTokDelim;
            in->debug_mode = 1;
            in->ended = 1;
            return in->token_kind;
        }
        in->token_kind = kTokDelim;
        in->token_id = kIdEnd;
        return in->token_kind;
    }
    if (c == 7) {
        mac_token_advance(in);
        mac_copy(in->token_text, "INTERNAL_BREAK", kMacTokenSize);
        in->token_kind = kTokWord;
        in->token_id = kKwBreak;
        return in->token_kind;
    }
    bool line_start = prev_id == kIdEol || (prev_kind == 0 && prev_id == 0);
    if (c == '\'' || (c == ';' && line_start)) {
        mac_token_set_text(in, c);
        while (c && !is_newline(c))
            c = mac_next_char(in);
        in->token_kind = kTokComment;
        return in->token_kind;
    }
    if (c == ';') {
        mac_token_advance(in);
        mac_token_set_text(in, ';');
        in->token_kind = kTokDelim;
        return in->token_kind;
    }
    if (is_newline(c)) {
        while (is_newline(c))
            c = mac_token_advance(in);
        mac_token_set_text(in, '\n');
        in->token_kind = kTokDelim;
        in->token_id = kIdEol;
        return in->token_kind;
    }
    if (std::strchr("+-*^/=()><,:#", c)) {
        char next = mac_token_advance(in);
        mac_token_set_text(in, c);
        if (c == '<' || c == '>') {
            if (c == '>' && next == '>')
                mac_error(in, 29);
            if (next == '=' || (c == '<' && next == '>')) {
                mac_token_advance(in);
                in->token_text[0] = c == '>' ? kOpGe : next == '=' ? kOpLe : kOpNe;
            }
        }
        in->token_kind = kTokDelim;
        return in->token_kind;
    }
    if (c == '"') {
        c = mac_token_advance(in);
        int n = 0;
        bool only_blanks = true;
        while (c && c != '"' && !is_newline(c)) {
            if (!is_blank(c))
                only_blanks = false;
            if (n < kMacTokenSize - 2)
                in->token_text[n++] = c;
            c = mac_token_advance(in);
        }
        in->token_text[n] = '\0';
        if (c == '"') {
            mac_token_advance(in);
            in->token_kind = kTokString;
        } else if (is_newline(c)) {
            if (!only_blanks)
                mac_error(in, 14);
            in->token_text[0] = '\0';
            in->token_kind = kTokString;
        } else {
            in->token_kind = kTokDelim;
            in->token_id = kIdEnd;
        }
        return in->token_kind;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        read_word(in, c, false);
        in->token_kind = kTokNumber;
        return in->token_kind;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
        read_word(in, c, true);
        int id = mac_keyword_find(in->token_text);
        if (id == kKwAnd || id == kKwMod || id == kKwNot || id == kKwOr) {
            in->token_kind = kTokDelim;
            in->token_id = id;
        } else if (id) {
            in->token_kind = kTokWord;
            in->token_id = id;
        } else if (cmd_token_find_by_name(in->token_text)) {
            in->token_kind = kTokWord;
        } else {
            in->token_kind = kTokName;
        }
        return in->token_kind;
    }
    if (c == '!') {
        std::int32_t chars = in->token_chars;
        read_word(in, mac_token_advance(in), true);
        char word[kMacTokenSize + 1] = "!";
        mac_append(word, in->token_text, sizeof word);
        if (mac_keyword_find(word) == kKwBangInclude) {
            mac_copy(in->token_text, word, kMacTokenSize);
            in->token_kind = kTokWord;
            in->token_id = kKwBangInclude;
            return in->token_kind;
        }
        while (in->token_chars > chars) {
            mac_prev_char(in);
            --in->token_chars;
        }
        in->token_text[0] = '\0';
    }
    mac_token_advance(in);
    return in->token_kind;
}

void mac_unget_token(MacroInterp* in)
{
    if (in->token_kind == kTokComment)
        return;
    int steps = in->token_id == kIdEol && in->token_kind == kTokDelim ? 1 : in->token_chars;
    for (int i = 0; i < steps; ++i)
        mac_prev_char(in);
    in->token_chars = 0;
}

bool mac_tok_is(const MacroInterp* in, char delimiter)
{
    return in->token_kind == kTokDelim && in->token_text[0] == delimiter && in->token_text[1] == '\0' &&
           in->token_id == 0;
}

bool mac_tok_keyword(const MacroInterp* in, int id)
{
    return (in->token_kind == kTokWord || in->token_kind == kTokDelim) && in->token_id == id;
}

bool mac_tok_at_end(const MacroInterp* in)
{
    // Under the debugger the end of the program reads as an empty
    // delimiter of id 0.
    return in->token_kind == kTokDelim &&
           (in->token_id == kIdEnd || (in->token_id == 0 && in->token_text[0] == '\0'));
}

bool mac_tok_line_end(const MacroInterp* in)
{
    return mac_tok_at_end(in) || (in->token_kind == kTokDelim && in->token_id == kIdEol);
}

void mac_skip_line(MacroInterp* in)
{
    while (!mac_tok_line_end(in))
        mac_get_token(in);
}
