// The tokenizer of the Board Station text files (technology, geometries,
// traces and attribute files) and the statement syntax built on it:
// expected brackets and separators, skipped statements, positional field
// lists and bracketed point lists.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "frame/frame.h"

namespace {

// Splits an open text file into words, numbers, strings and brackets with one character of
// lookahead, and builds readers for single values, whole statements and lists on top of that. The
// readers step with mentor_token_next and then judge the kind and text it left in the MentorToken,
// so a token stays current until the next read. They return 0 for success, and a file that ends
// between tokens shows up as a token kind, not as a failed step. mentor_field_list checks each
// field of a statement against its class before a store function takes it, and leaves a record of
// the given fields for mentor_fields_required.
constexpr int kMentorModule = 660;

void mentor_token_message(int number)
{
    int help = 0;
    const char* text = msg_get(kMentorModule, number, &help, nullptr, nullptr);
    msg_show(text ? text : "", kSeverityError, help);
}

// One character, counted; EOF marks the end.
int mentor_getc(MentorToken* token)
{
    const int c = std::fgetc(token->file);
    if (c == EOF) {
        // The flag stays set. Code that puts a blank into lookahead at the end of the file relies
        // on it to find the end again at the next step.
        token->end = 1;
        return EOF;
    }
    token->count++;
    // The line is counted when its line feed is read, so after a word ended by a line feed
    // token->line is already one ahead. The word's own line is in start_line.
    if (c == '\n')
        token->line++;
    return c;
}

bool mentor_is_blank(int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The line feed is not in this set because mentor_token_next tests for it first and records it in
// line_ended. Quotes are not in it either, so ab"c is one word.
bool mentor_ends_word(int c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == '(' || c == ')' || c == '[' || c == ']' || c == ',' ||
           c == ';';
}

// A number is written with digits, signs and points only, and must be one
// number as a whole: "1.2.3" or "1-2" is a word, which a number field refuses.
int mentor_classify(const char* text)
{
    bool points = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '.')
            points = true;
        else if (!((*p >= '0' && *p <= '9') || *p == '+' || *p == '-'))
            return kMentorWord;
    }
    double value = 0;
    // The loop lets "1-2" through, since it looks at single characters, so the parse has the last
    // word. "12" comes out as an integer, "1.5" as a real, and "1e5" has already left the loop as
    // a word because of its letter.
    if (!field_parse_real(text, &value))
        return kMentorWord;
    return points ? kMentorReal : kMentorInteger;
}

// Called with the opening quote as the current character. The string runs to the same quote
// character, so the other kind of quote may stand inside it, and line feeds are kept as text.
int mentor_read_quoted(MentorToken* token, int quote)
{
    token->kind = kMentorString;
    int length = 0;
    int c = mentor_getc(token);
    if (c == EOF) {
        token->kind = kMentorEnd;
        token->lookahead = ' ';
        mentor_token_message(62);
        return 1;
    }
    for (;;) {
        if (c == EOF) {
            // A string cut off by the end of the file keeps what was read and stays a string
            // token; the result of 1 is what tells the caller it is incomplete.
            token->text[length] = '\0';
            token->lookahead = ' ';
            mentor_token_message(63);
            return 1;
        }
        if (c == quote)
            break;
        // Up to two characters are kept per step. A backslash before a backslash or the closing
        // quote is dropped, so a\"b gives a"b, while any other pair stays as written: \n remains a
        // backslash and an n.
        int keep[2] = {c, -1};
        if (c == '\\') {
            const int next = mentor_getc(token);
            if (next == '\\' || next == quote)
                keep[0] = next;
            else if (next != EOF)
                keep[1] = next;
            else {
                c = EOF;  // the end inside the string
                continue;
            }
        }
        // Characters beyond kMentorStringKeep are dropped without an error, but reading goes on to
        // the closing quote so that the next token starts in the right place.
        for (int k : keep)
            if (k >= 0 && length < kMentorStringKeep)
                token->text[length++] = static_cast<char>(k);
        c = mentor_getc(token);
    }
    token->text[length] = '\0';
    const int next = mentor_getc(token);
    token->lookahead = next == EOF ? ' ' : next;
    return 0;
}

}  // namespace

MentorToken* mentor_token_open(AppState* app, std::FILE* file)
{
    auto* token = static_cast<MentorToken*>(mem_alloc(sizeof(MentorToken)));
    // On failure the file stays open and still belongs to the caller. After success
    // mentor_token_close closes it, unless the caller has cleared token->file first.
    if (!token)
        return nullptr;
    std::memset(token, 0, sizeof *token);
    token->owner = app;
    token->file = file;
    token->line = 1;
    // A blank makes the first mentor_token_next skip it and read the first real character.
    token->lookahead = ' ';
    return token;
}

void mentor_token_close(MentorToken* token)
{
    if (!token)
        return;
    if (token->file)
        std::fclose(token->file);
    mem_free(token, sizeof(MentorToken));
}

// Returns 1 for an unfinished string or a word that is too long, and 0 otherwise, the end of the
// file included. Callers therefore test the kind as well as the result.
int mentor_token_next(MentorToken* token)
{
    token->text[0] = '\0';
    token->line_ended = 0;
    int c = token->lookahead;
    // The end is checked before reading because lookahead holds a blank once the file has run out.
    while (c != EOF && mentor_is_blank(c))
        c = token->end ? EOF : mentor_getc(token);
    // Taken after the blanks, so it is the line on which the token itself begins.
    token->start_line = token->line;
    if (c == EOF) {
        token->kind = kMentorEnd;
        token->lookahead = ' ';
        return 0;
    }
    // Each of these is a token of its own, even without blanks around it: "A,(1" gives A, a comma,
    // an opening bracket and 1. Comma and semicolon count as words, and round and square brackets
    // share the same kinds.
    if (c == '(' || c == '[' || c == ')' || c == ']' || c == ',' || c == ';') {
        token->text[0] = static_cast<char>(c);
        token->text[1] = '\0';
        token->kind = (c == '(' || c == '[') ? kMentorOpen : (c == ')' || c == ']') ? kMentorClose : kMentorWord;
        const int next = mentor_getc(token);
        token->lookahead = next == EOF ? ' ' : next;
        return 0;
    }
    if (c == '"' || c == '\'')
        return mentor_read_quoted(token, c);
    int length = 0;
    bool too_long = false;
    for (;;) {
        // An overlong word is read to its end but kept only up to kMentorWordMax characters, so
        // the failure does not leave its tail behind as another token.
        if (length < kMentorWordMax)
            token->text[length++] = static_cast<char>(c);
        else
            too_long = true;
        c = mentor_getc(token);
        if (c == EOF) {
            token->lookahead = ' ';
            break;
        }
        if (c == '\n') {
            token->lookahead = ' ';
            // Set only when the line feed directly follows the word. It has then been consumed,
            // and code that skips the rest of a line must not read on, or it would lose the
            // following line.
            token->line_ended = 1;
            break;
        }
        if (mentor_ends_word(c)) {
            token->lookahead = c;
            break;
        }
    }
    token->text[length] = '\0';
    token->kind = mentor_classify(token->text);
    if (too_long) {
        if (token->import)
            mentor_error(token->import, token, "Syntax Error: Unexpected String\n");
        return 1;
    }
    return 0;
}

// Consumes a token whether or not it matches. The end of the file gives 8, like a wrong text.
int mentor_expect(MentorToken* token, const char* text)
{
    if (mentor_token_next(token) || token->kind == kMentorEnd || std::strcmp(token->text, text) != 0)
        return 8;
    return 0;
}

// Tells two failures apart: 8 when the token could not be read, 1 when it was read but is
// something else. mentor_expect_close does the same.
int mentor_expect_open(MentorToken* token)
{
    if (mentor_token_next(token))
        return 8;
    return token->kind == kMentorOpen ? 0 : 1;
}

int mentor_expect_close(MentorToken* token)
{
    if (mentor_token_next(token))
        return 8;
    return token->kind == kMentorClose ? 0 : 1;
}

int mentor_expect_comma(MentorToken* token) { return mentor_expect(token, ","); }

int mentor_expect_semicolon(MentorToken* token) { return mentor_expect(token, ";"); }

// Every statement ends with its ";": a "$$" word before it begins the next
// statement, so the one being skipped was cut short (a lost line end or a
// cut line), and what it held is not known.
int mentor_skip_statement(MentorToken* token)
{
    for (;;) {
        // The result is ignored on purpose of skipping: a broken string or an overlong word inside
        // the statement does not stop the search, and the loop still ends at the latest with the
        // end of the file.
        mentor_token_next(token);
        // The kind is tested along with the text so that a quoted ";" does not end the statement.
        if (token->kind == kMentorEnd || (token->kind == kMentorWord && std::strcmp(token->text, ";") == 0))
            return 0;
        if (token->kind != kMentorWord)
            continue;
        if (std::strncmp(token->text, "$$", 2) == 0) {
            if (token->import)
                mentor_error(token->import, token, "Statement cut short: the next one begins before its \";\"\n");
            return 1;
        }
        // A comment runs to the end of its line, so a ";" or "$$" in it must not be seen. If the
        // line feed was taken with the word there is nothing left to skip.
        if (std::strncmp(token->text, "//", 2) == 0 && !token->line_ended) {
            int c = token->lookahead;
            while (c != EOF && c != '\n')
                c = mentor_getc(token);
            token->lookahead = ' ';
        }
    }
}

int mentor_skip_list(MentorToken* token)
{
    // The list's opening bracket has been read already, so the closing bracket that takes the
    // depth below zero is its own. For 1,(2,3),4) the depth goes 0, 1, 0, -1.
    int depth = 0;
    for (;;) {
        mentor_token_next(token);
        if (token->kind == kMentorEnd)
            return 1;
        if (token->kind == kMentorOpen)
            depth++;
        else if (token->kind == kMentorClose && --depth < 0)
            return 0;
    }
}

int mentor_read_string(MentorToken* token, char* out, int size)
{
    if (mentor_token_next(token) || token->kind != kMentorString)
        return 1;
    str_copy_n(out, token->text, size);
    return 0;
}

// Takes the name quoted or bare, unlike mentor_read_string, which insists on quotes. A name is cut
// to fit size.
int mentor_read_name(MentorToken* token, char* out, int size)
{
    if (mentor_token_next(token) || (token->kind != kMentorString && token->kind != kMentorWord))
        return 1;
    str_copy_n(out, token->text, size);
    return 0;
}

int mentor_read_real(MentorToken* token, double* out)
{
    *out = 0.0;
    if (mentor_token_next(token) || token->kind == kMentorEnd)
        return 1;
    if (mentor_number(token->kind, token->text, out))
        return 1;
    if (std::isfinite(*out))
        return 0;
    // a number written beyond what a double holds
    *out = 0.0;
    if (token->import)
        mentor_error(token->import, token, "Number out of range\n");
    return 1;
}

int mentor_read_int(MentorToken* token, std::int32_t* out)
{
    double value = 0.0;
    *out = 0;
    // Reading through a double loses nothing, as it holds every 32-bit integer exactly. A fraction
    // is accepted and cut off toward zero: 3.7 gives 3.
    const int result = mentor_read_real(token, &value);
    if (result)
        return result;
    // whole numbers of 32 bits; beyond them the file is damaged
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        if (token->import)
            mentor_error(token->import, token, "Number out of range\n");
        return 1;
    }
    *out = static_cast<std::int32_t>(value);
    return 0;
}

// Returns 1 only for the end of the file and 8 for an unreadable token or one that is not a word.
// *out is 0 after any failure.
int mentor_read_keyword(MentorToken* token, std::int32_t* out)
{
    *out = 0;
    if (mentor_token_next(token))
        return 8;
    if (token->kind == kMentorEnd)
        return 1;
    if (token->kind != kMentorWord)
        return 8;
    *out = mentor_keyword(token->text);
    return 0;
}

int mentor_is_comma(const MentorToken* token) { return std::strcmp(token->text, ",") == 0; }

int mentor_is_close(const MentorToken* token) { return token->text[0] == ')' || token->text[0] == ']'; }

// Stops with the "$$" word as the current token. The end of the file also returns 0, so the caller
// has to look at the kind to know whether there is another statement.
int mentor_next_statement(MentorToken* token)
{
    for (;;) {
        if (mentor_token_next(token))
            return 1;
        if (token->kind == kMentorEnd)
            return 0;
        if (token->kind != kMentorWord)
            continue;
        if (std::strncmp(token->text, "$$", 2) == 0)
            return 0;
        if (std::strncmp(token->text, "//", 2) == 0 && !token->line_ended) {
            // the rest of the line, with its line feed
            int c = token->lookahead;
            while (c != EOF && c != '\n')
                c = mentor_getc(token);
            token->lookahead = ' ';
        }
    }
}

void mentor_skip_line(MentorToken* token)
{
    if (token->line_ended || token->kind == kMentorEnd)
        return;
    int c = token->lookahead;
    while (c != EOF && c != '\n')
        c = token->end ? EOF : mentor_getc(token);
    token->lookahead = ' ';
    // Marks the line as used up, so a second call before the next token does nothing.
    token->line_ended = 1;
}

void mentor_points_free(MentorPointList* list)
{
    for (MentorPoint* p = list->first; p;) {
        MentorPoint* next = p->next;
        mem_free(p, sizeof(MentorPoint));
        p = next;
    }
    list->first = list->last = nullptr;
}

// Moves the points instead of copying them: the old current path is freed, the import takes over
// the nodes, and the caller's list is emptied so that they are not freed twice.
void mentor_points_set_current(MentorImport* import, MentorPointList* list)
{
    mentor_points_free(&import->points);
    import->points = *list;
    list->first = list->last = nullptr;
}

int mentor_read_points(MentorImport* import, MentorToken* token, MentorPointList* out)
{
    out->first = out->last = nullptr;
    // Entered with the opening bracket as the current token. [0,0,10,5] gives two points, the
    // token after each pair being taken as the separator. An empty list is an error, because the
    // first x is read without looking for the closing bracket.
    while (token->kind != kMentorClose && token->kind != kMentorEnd) {
        double x = 0.0, y = 0.0;
        bool failed = mentor_read_real(token, &x) || mentor_expect_comma(token) || mentor_read_real(token, &y);
        MentorPoint* point = nullptr;
        if (!failed) {
            point = static_cast<MentorPoint*>(mem_alloc(sizeof(MentorPoint)));
            failed = point == nullptr;
        }
        if (failed) {
            // Points read before the fault are released, so a failed call leaves *out empty.
            mentor_points_free(out);
            return mentor_syntax_error(import, token);
        }
        point->next = nullptr;
        point->x = x;
        point->y = y;
        if (out->last)
            out->last->next = point;
        else
            out->first = point;
        out->last = point;
        mentor_token_next(token);
    }
    if (token->kind == kMentorEnd) {
        mentor_points_free(out);
        return mentor_syntax_error(import, token);
    }
    // the list's closing bracket must not end the enclosing field list
    token->kind = kMentorWord;
    return 0;
}

int mentor_syntax_error(MentorImport* import, MentorToken* token)
{
    mentor_error(import, token,
                 token->kind == kMentorEnd ? "Syntax Error: Unexpected End-of-File\n"
                                           : "Syntax Error: Unexpected String\n");
    return 1;
}

int mentor_comma_error(MentorImport* import, MentorToken* token)
{
    mentor_error(import, token, "Syntax Error: Expected COMMA\n");
    return 1;
}

int mentor_field_list(MentorImport* import, MentorToken* token, const MentorFieldClass* classes, int count,
                      int first_index, MentorFieldStore store, void* fields)
{
    int failed = 0;
    int index = first_index;
    import->expect_comma = 0;
    import->fields_given = 0;
    import->fields_count = 0;
    // An empty field only advances the index. With first_index 0, (A,,3) calls store for fields 0
    // and 2 and leaves fields_given at binary 101 and fields_count at 3.
    while (token->kind != kMentorEnd) {
        if (failed)
            return failed;
        if (import->abort || token->kind == kMentorClose)
            break;
        if (mentor_token_next(token) || token->kind == kMentorClose)
            continue;
        if (token->kind == kMentorEnd)
            break;
        if (import->expect_comma && !mentor_is_comma(token)) {
            failed = mentor_comma_error(import, token);
            continue;
        }
        if (token->kind == kMentorWord && mentor_is_comma(token)) {
            import->expect_comma = 0;
            index++;
            import->fields_count = index - first_index + 1;
            continue;
        }
        // Tested when a value arrives, since the index selects its class in the table.
        if (index < 0 || index >= count) {
            failed = mentor_syntax_error(import, token);
            continue;
        }
        bool allowed = false;
        switch (classes[index]) {
        case kMentorFieldKeyword: allowed = token->kind == kMentorWord; break;
        case kMentorFieldString: allowed = token->kind == kMentorString; break;
        case kMentorFieldNumber: allowed = token->kind == kMentorInteger || token->kind == kMentorReal; break;
        case kMentorFieldPoints: allowed = token->kind == kMentorOpen; break;
        }
        if (!allowed) {
            failed = mentor_syntax_error(import, token);
            continue;
        }
        import->expect_comma = 1;
        // The mask has 32 bits, and shifting by 32 or more is undefined.
        if (index < 32)
            import->fields_given |= std::uint32_t(1) << index;
        import->fields_count = index - first_index + 1;
        // For a points field store must read through the closing bracket, as mentor_read_points
        // does; the loop then goes on with the separator after it.
        failed = store(import, token, index, fields);
    }
    if (failed)
        return failed;
    if (import->abort)
        return 1;
    return mentor_expect_semicolon(token);
}

int mentor_fields_required(MentorImport* import, const MentorToken* token, const FieldRecord* kind,
                           const char* const* names, int valued)
{
    // the list's fields as written; one left empty between commas is an
    // empty field
    std::vector<const char*> texts;
    for (int i = 0; i < import->fields_count; ++i)
        texts.push_back(i < 32 && (import->fields_given & (std::uint32_t(1) << i)) ? "given" : "");
    ImportFault fault{};
    Fields f;
    f.file = import->current_file;
    f.line = token->start_line;
    f.fault = &fault;
    fields_set(&f, texts.data(), import->fields_count);
    // The missing-value search runs only if the record passes the general check, and it stops at
    // the first gap, so one fault is reported at most.
    if (fields_check(&f, kind))
        for (int i = 0; i < valued; ++i)
            if (!field_present(&f, i)) {
                field_fault(&f, i, names[i], "is missing");
                break;
            }
    if (!fault.what[0])
        return 0;
    return mentor_error_at(import, token->start_line, (std::string(fault.what) + "\n").c_str());
}

int mentor_field_fault(MentorImport* import, long line, const char* record, int index, const char* text,
                       const char* name, const char* what)
{
    ImportFault fault{};
    Fields f;
    // Empty fields fill the places before the faulty one so that text lands at its real position:
    // index 3 makes a record of four fields with text last. index must not be negative.
    std::vector<const char*> texts(static_cast<std::size_t>(index), "");
    texts.push_back(text);
    fields_set(&f, texts.data(), index + 1);
    f.file = import->current_file;
    f.line = static_cast<std::int32_t>(line);
    f.record = record;
    f.fault = &fault;
    field_fault(&f, index, name, what);
    return mentor_error_at(import, line, (std::string(fault.what) + "\n").c_str());
}
