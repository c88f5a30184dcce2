// The token reader that checks a design file's header: words (letters),
// integers and reals, quoted texts (a doubled quote stands for one), single
// characters; spaces, line ends and ";" comments are skipped. A token longer
// than the 1,000-byte token text keeps its first 999 characters and the rest
// of it is read and dropped, so the next token starts where it should.
#include "frame/frame.h"

#include <cctype>

namespace {

// Splits a design file header into tokens, one call at a time, with a single character of
// lookahead. dsn_tok_open sets that character to a space, so reading starts with the first token
// asked for; advance then refills it and keep copies it into the token text. A reader stops on the
// first character that is not its own, and the next call starts there. The text buffer is reused,
// so a caller copies what it needs to keep.
constexpr int kMsgModuleTokens = 146;
constexpr int kMsgEndAfterQuote = 1;
constexpr int kMsgOpenQuote = 2;
constexpr int kQuotedMax = 998;
constexpr int kTokenMax = kDsnTokenSize - 1;

enum Kind { kEnd = 0, kWord = 1, kInteger = 2, kReal = 3, kQuoted = 4, kOther = 5, kExpected = 6 };

// At the end of the stream the lookahead becomes a space, which is also real input, so loops have
// to test at_end beside the character.
void advance(DsnTokenizer* t)
{
    int c = std::fgetc(t->stream);
    if (c == EOF) {
        t->at_end = 1;
        t->current = ' ';
        return;
    }
    ++t->count;
    t->current = c;
}

// Appends the current character when there is room; the token text always
// stays terminated.
void keep(DsnTokenizer* t, int& n, int max)
{
    // The callers' max is at most kTokenMax, one less than the buffer, so the terminator fits even
    // when the text is full.
    if (n < max)
        t->text[n++] = char(t->current);
    t->text[n] = '\0';
}

bool is_letter(int c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

void show_token_error(int message, const char* text)
{
    int help = 0;
    const char* format = msg_lookup(kMsgModuleTokens, message, &help);
    char line[kMsgBufferSize];
    str_format(line, sizeof line, format ? format : "%s", text);
    msg_show(line, kSeverityError, help);
}

int read_quoted(DsnTokenizer* t)
{
    int n = 0;
    advance(t);  // the opening quote
    if (t->at_end) {
        show_token_error(kMsgEndAfterQuote, "");
        return kEnd;
    }
    for (;;) {
        // A text may not run over a line end. The token still comes back as kQuoted, with what was
        // collected.
        if (t->at_end || t->current == '\r' || t->current == '\n') {
            show_token_error(kMsgOpenQuote, t->text);
            return kQuoted;
        }
        // The character after a quote decides: in "a""b" the second quote of the pair is kept and
        // reading goes on, giving a"b. Anything else ends the text.
        if (t->current == '"') {
            advance(t);
            if (t->at_end || t->current != '"')
                return kQuoted;
        }
        keep(t, n, kQuotedMax);
        advance(t);
    }
}

}  // namespace

DsnTokenizer* dsn_tok_open(std::FILE* stream)
{
    auto* t = static_cast<DsnTokenizer*>(mem_alloc(sizeof(DsnTokenizer)));
    if (!t)
        return nullptr;
    t->stream = stream;
    t->text[0] = '\0';
    t->count = 0;
    t->current = ' ';
    t->at_end = 0;
    return t;
}

void dsn_tok_close(DsnTokenizer* t)
{
    if (t)
        mem_free(t, sizeof(DsnTokenizer));
}

int dsn_tok_next(DsnTokenizer* t)
{
    t->text[0] = '\0';
    for (;;) {
        if (t->at_end)
            return kEnd;
        if (t->current == ';') {
            while (!t->at_end && t->current != '\n')
                advance(t);
            continue;
        }
        if (t->current != ' ' && t->current != '\n' && t->current != '\r')
            break;
        advance(t);
    }
    int n = 0;
    int c = t->current;
    if (is_letter(c)) {
        while (!t->at_end && is_letter(t->current)) {
            keep(t, n, kTokenMax);
            advance(t);
        }
        return kWord;
    }
    // A sign belongs to a number at its start and nowhere else: 1-2 gives the integers 1 and -2,
    // while -1.5 is one real.
    if (is_digit(c) || c == '.' || c == '+' || c == '-') {
        bool dot = c == '.';
        keep(t, n, kTokenMax);
        advance(t);
        while (!t->at_end && (is_digit(t->current) || t->current == '.')) {
            dot = dot || t->current == '.';
            keep(t, n, kTokenMax);
            advance(t);
        }
        return dot ? kReal : kInteger;
    }
    if (c == '"')
        return read_quoted(t);
    keep(t, n, kTokenMax);
    advance(t);
    return kOther;
}

int dsn_tok_next_upper(DsnTokenizer* t)
{
    int kind = dsn_tok_next(t);
    if (kind == kWord)
        for (char* p = t->text; *p; ++p)
            *p = char(std::toupper(static_cast<unsigned char>(*p)));
    return kind;
}

// Words arrive here in upper case, so a letter in ch has to be upper case too. On a mismatch the
// token is used up and its own kind returned.
int dsn_tok_expect_char(DsnTokenizer* t, int ch)
{
    int kind = dsn_tok_next_upper(t);
    return t->text[0] == char(ch) && t->text[1] == '\0' ? kExpected : kind;
}

int dsn_tok_expect_word(DsnTokenizer* t, const char* word)
{
    int kind = dsn_tok_next(t);
    return kind == kWord && str_compare(t->text, word) == 0 ? kExpected : kind;
}

// Takes what follows the last token, with ";" and quotes kept as plain text. The line ends after
// it are skipped together, blank lines included; the result is the length kept.
int dsn_tok_rest_of_line(DsnTokenizer* t)
{
    if (t->current == ' ')
        while (!t->at_end && t->current == ' ')
            advance(t);
    int n = 0;
    t->text[0] = '\0';
    while (!t->at_end && t->current != '\r' && t->current != '\n') {
        keep(t, n, kTokenMax);
        advance(t);
    }
    while (!t->at_end && (t->current == '\r' || t->current == '\n'))
        advance(t);
    return n;
}
