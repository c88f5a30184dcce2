// The PADS ASCII line reader: lines cut into at most 80 typed tokens, the
// keyword codes of header and section lines, the token accessors with their
// unit conversion, marks, and the progress accounting of one pass.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "pads/pads_internal.h"

namespace {

// Blanks, CR and LF separate tokens; a tab is an ordinary character.
bool padsr_is_gap(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Only the characters count here, not whether the text makes a number: "12" and "-7" are integers,
// "1.5" is decimal, "1e5" is a word because of its letter. "+-" or "1-2" still comes out as an
// integer and "1.2.3" as a decimal, so the accessors parse the text as well as testing the kind.
// The empty string also counts as an integer, which pads_tok_int_tn has to allow for.
int padsr_classify(const char* token)
{
    bool digits_signs = true, dot = false;
    for (const char* p = token; *p; ++p) {
        if (*p == '.')
            dot = true;
        else if (!(*p >= '0' && *p <= '9') && *p != '+' && *p != '-')
            digits_signs = false;
    }
    if (!digits_signs)
        return kPadsTokWord;
    return dot ? kPadsTokDecimal : kPadsTokInt;
}

// Cuts raw_line in place: each token is a pointer into that buffer, ended by a NUL written over
// the blank after it. The tokens are therefore valid only until the next line is read into
// raw_line.
void padsr_tokenize(PadsReader* r)
{
    r->token_count = 0;
    char* p = r->raw_line;
    while (*p) {
        while (*p && padsr_is_gap(*p))
            ++p;
        if (!*p)
            break;
        char* start = p;
        while (*p && !padsr_is_gap(*p))
            ++p;
        // Noted before the NUL is written, because afterwards the end of the line and a cut blank
        // look the same. Without it the step below would run past the end of the text for the last
        // token.
        const bool more = *p != '\0';
        *p = '\0';
        // Tokens beyond the limit are still scanned, but dropped without a message.
        if (r->token_count < kPadsMaxTokens) {
            r->tokens[r->token_count] = start;
            r->token_kinds[r->token_count] = padsr_classify(start);
            ++r->token_count;
        }
        if (more)
            ++p;
    }
}

const char* padsr_token_at(PadsReader* r, int i)
{
    if (i < 0 || i >= r->token_count)
        return nullptr;
    return r->tokens[i];
}

// A whole integer (an optional sign and digits, nothing after them) within
// the range given; 0 when read, 1 when not.
int padsr_parse_long(const char* text, long low, long high, long* value)
{
    std::int64_t v = 0;
    // On failure the value is left untouched, so a caller that set it to 0 beforehand still has 0.
    if (!field_parse_int(text, kFieldIntegerStrict, low, high, &v))
        return 1;
    *value = static_cast<long>(v);
    return 0;
}

// A whole finite real; 0 when read, 1 when not.
int padsr_parse_double(const char* text, double* value)
{
    return field_parse_real(text, value) ? 0 : 1;
}

// The header keyword: version and units code.
int padsr_header_code(const char* key, int length)
{
    // The order matters: the loop below does not stop at a match, so the last matching prefix
    // wins. "PADS-POWERPCB-V1.5" matches the V1 entry first and gets 1, then matches its own entry
    // and ends with 2.
    static const struct {
        const char* prefix;
        int version;
    } kVersions[] = {
        {"PADS-POWERPCB-V1", 1},   {"PADS-POWERPCB-V1.5", 2}, {"PADS-POWERPCB-V2.0", 3}, {"PADS-POWERPCB-V2.1", 4},
        {"PADS-POWERPCB-V3.0", 5}, {"PADS-POWERPCB-V3.5", 6}, {"PADS-POWERPCB-V4.0", 7},
    };
    // A keyword test on a header line has this side effect: version and layer_line_tokens are set
    // anew, and an unknown version leaves 0 and 31.
    g_pads.version = 0;
    for (const auto& v : kVersions) {
        const int n = static_cast<int>(std::strlen(v.prefix));
        // The key is not NUL-terminated at its closing mark, so its length is tested as well as
        // its characters.
        if (length >= n && std::strncmp(key, v.prefix, static_cast<std::size_t>(n)) == 0)
            g_pads.version = v.version;
    }
    // pads_skip_route_points compares a route point's layer number with this value to find the
    // last point of a connection.
    g_pads.layer_line_tokens = g_pads.version == 7 ? 65 : 31;
    static const struct {
        const char* word;
        int code;
    } kUnits[] = {{"INCHES", 3}, {"METRIC", 4}, {"BASIC", 5}};
    if (g_pads.version == 7) {
        // "PADS-POWERPCB-V4.0-" is 19 characters long, so the units word starts at offset 19. A
        // key no longer than that has no units word and gets the default code 2.
        if (length <= 19)
            return 2;
        for (const auto& u : kUnits) {
            const int n = static_cast<int>(std::strlen(u.word));
            // Only the start of the word has to match, so further text may follow:
            // "PADS-POWERPCB-V4.0-METRIC-X" gives 4.
            if (length - 19 >= n && std::strncmp(key + 19, u.word, static_cast<std::size_t>(n)) == 0)
                return u.code;
        }
        return 2;
    }
    int last_dash = -1;
    for (int i = 0; i < length; ++i)
        if (key[i] == '-')
            last_dash = i;
    if (last_dash < 0)
        return 2;
    // In the other versions the units word is all that follows the last dash and must match in
    // full: "PADS-POWERPCB-V3.5-BASIC" gives 5, while any unlisted word gives 2.
    const char* word = key + last_dash + 1;
    const int n = length - last_dash - 1;
    for (const auto& u : kUnits)
        if (n == static_cast<int>(std::strlen(u.word)) && std::strncmp(word, u.word, static_cast<std::size_t>(n)) == 0)
            return u.code;
    return 2;
}

}  // namespace

// Returns 0 for a line without a keyword, 2 to 5 for a header (its units code) and the section's
// place in the table plus one otherwise. The keyword may stand anywhere in the line between two
// equal marks; "!" is looked for only when the line has no "*" at all, and it can enclose only a
// header.
int pads_keyword_code(const char* line)
{
    if (!line)
        return 0;
    char mark = '*';
    const char* open = std::strchr(line, '*');
    if (!open) {
        mark = '!';
        open = std::strchr(line, '!');
    }
    if (!open)
        return 0;
    const char* close = std::strchr(open + 1, mark);
    if (!close)
        return 0;
    const char* key = open + 1;
    const int length = static_cast<int>(close - key);
    if (length >= 4 && std::strncmp(key, "PADS", 4) == 0)
        return padsr_header_code(key, length);
    if (mark == '!')
        return 0;
    // The position is the code, so entries must not be moved: REMARK is 1, ROUTE 18 and SIGNAL 19.
    // The four null entries keep 2 to 5 free for the units codes of the header.
    static const char* const kSections[] = {
        "REMARK", nullptr, nullptr, nullptr, nullptr, "PCB", "END", "MATRIX", "LINES", "TEXT", "VIA", "POUR",
        "PARTDECAL", "PARTTYPE", "PART", "CONN", "NET", "ROUTE", "SIGNAL", "MISC", "STANDARD", "GET", "CLUSTER",
        "TESTPOINT", "JUMPER", "CONNECTION",
    };
    for (int i = 0; i < static_cast<int>(sizeof kSections / sizeof kSections[0]); ++i) {
        const char* word = kSections[i];
        // The lengths must agree, otherwise "PARTTYPE" would also match "PART", or "CONNECTION"
        // match "CONN".
        if (word && static_cast<int>(std::strlen(word)) == length &&
            std::strncmp(key, word, static_cast<std::size_t>(length)) == 0)
            return i + 1;
    }
    return 0;
}

PadsReader* pads_reader_open(AppState* app, std::FILE* file)
{
    auto* r = static_cast<PadsReader*>(mem_alloc(sizeof(PadsReader)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    // One block holds both line buffers, raw_line in the first half and line in the second. Only
    // raw_line may be freed, with the full size of the block.
    auto* block = static_cast<char*>(mem_alloc(2 * kPadsLineBuffer));
    if (!block) {
        mem_free(r, sizeof(PadsReader));
        return nullptr;
    }
    std::memset(block, 0, 2 * kPadsLineBuffer);
    r->app = app;
    r->file = file;
    r->raw_line = block;
    r->line = block + kPadsLineBuffer;
    // With no tokens yet, the first pads_next_token steps to index 0, finds it not below the count
    // of 0, and reads a line.
    r->token_index = -1;
    r->token = r->raw_line;
    return r;
}

// Accepts null. The file is not closed here and stays with the caller.
void pads_reader_close(PadsReader* reader)
{
    if (!reader)
        return;
    mem_free(reader->raw_line, 2 * kPadsLineBuffer);
    mem_free(reader, sizeof(PadsReader));
}

// Steps to the next token of the current line, or reads on until a line has tokens; blank lines
// and remarks are passed over. Returns 1 with token and token_kind set, or 0 at the end of the
// file.
int pads_next_token(PadsReader* r)
{
    ++r->token_index;
    if (r->token_index < r->token_count && !r->at_end) {
        r->token = r->tokens[r->token_index];
        r->token_kind = r->token_kinds[r->token_index];
        return 1;
    }
    for (;;) {
        // at_end is tested first, so nothing more is read once the end was met. The line is then
        // emptied, which pads_keyword_code reports as 0 just like a data line, so loops over data
        // lines must test at_end too.
        if (r->at_end || !std::fgets(r->raw_line, kPadsLineChars + 1, r->file)) {
            r->at_end = 1;
            r->token_kind = kPadsTokNone;
            r->token_count = 0;
            r->token_index = 0;
            r->line[0] = '\0';
            return 0;
        }
        // Measured before the newline is cut off, so that the progress count includes it.
        const int length = static_cast<int>(std::strlen(r->raw_line));
        ++r->line_number;
        r->bytes_since_progress += length;
        char* feed = std::strchr(r->raw_line, '\n');
        if (feed)
            *feed = '\0';
        // The copy must come before tokenizing, which breaks raw_line into pieces. Keyword tests
        // and error messages need the whole line.
        std::memcpy(r->line, r->raw_line, std::strlen(r->raw_line) + 1);
        if (g_pads.version >= 5 && std::strncmp(r->line, ".REUSE.", 7) == 0) {
            import_skip(r->line_number, "a .REUSE. line was passed over");
            continue;
        }
        // Code 1 is REMARK. The call also takes in the version when the line is a header, so the
        // test on version above works for the lines that follow it.
        if (pads_keyword_code(r->line) == 1)
            continue;
        padsr_tokenize(r);
        if (r->token_count == 0)
            continue;
        r->token_index = 0;
        r->token = r->tokens[0];
        r->token_kind = r->token_kinds[0];
        return 1;
    }
}

// Drops what is left of the current line and loads the next one. The index goes back to -1, so a
// following pads_next_token gives token 0, while the accessors can address the tokens by number
// straight away.
int pads_next_line(PadsReader* r)
{
    pads_skip_line(r);
    const int result = pads_next_token(r);
    r->token_index = -1;
    return result;
}

void pads_skip_line(PadsReader* r)
{
    // An index at the count makes the next step fall outside the line and forces a read.
    if (r->token_index < r->token_count)
        r->token_index = r->token_count;
}

void pads_rewind_file(PadsReader* r)
{
    std::fseek(r->file, 0, SEEK_SET);
    r->line_number = 0;
    r->bytes_since_progress = 0;
    r->token_count = 0;
    r->token_index = 0;
    r->at_end = 0;
    r->line[0] = '\0';
}

// The position is the one after the current line, so reading after pads_rewind goes on with the
// line that followed it.
void pads_mark(PadsReader* r, PadsMark* mark)
{
    mark->position = std::ftell(r->file);
    mark->bytes_since_progress = r->bytes_since_progress;
    mark->line_number = r->line_number;
    mark->token_kind = r->token_kind;
    mark->token_index = r->token_index;
    mark->token_count = r->token_count;
    mark->at_end = r->at_end;
}

void pads_rewind(PadsReader* r, const PadsMark* mark)
{
    std::fseek(r->file, mark->position, SEEK_SET);
    r->bytes_since_progress = mark->bytes_since_progress;
    r->line_number = mark->line_number;
    r->token_kind = mark->token_kind;
    r->token_index = mark->token_index;
    r->token_count = mark->token_count;
    r->at_end = mark->at_end;
}

// Does nothing until more than progress_step bytes have gathered, so it can be called for each
// line. Returns kPadsCancelled when ui_progress returns 0, and callers must then stop.
int pads_progress(PadsReader* r)
{
    if (r->bytes_since_progress <= g_pads.progress_step)
        return kPadsOk;
    g_pads.bytes_done += r->bytes_since_progress;
    r->bytes_since_progress = 0;
    const long size = g_pads.file_size > 0 ? g_pads.file_size : 1;
    long percent = g_pads.bytes_done * 100 / size;
    // pads_rewind does not wind bytes_done back, so lines read twice can take the sum beyond the
    // file size.
    if (percent > 100)
        percent = 100;
    return ui_progress(g_pads.progress_title, static_cast<int>(percent)) ? kPadsOk : kPadsCancelled;
}

// ---- token accessors ----

int pads_tok_int(PadsReader* r, int i, std::int32_t* value)
{
    *value = 0;
    const char* t = padsr_token_at(r, i);
    long v = 0;
    // The kind is tested first, so "12.0" is refused although its value is whole. The strict parse
    // then refuses texts such as "+-".
    if (!t || r->token_kinds[i] != kPadsTokInt || padsr_parse_long(t, INT32_MIN, INT32_MAX, &v))
        return 1;
    *value = static_cast<std::int32_t>(v);
    return 0;
}

int pads_tok_long(PadsReader* r, int i, long* value)
{
    *value = 0;
    const char* t = padsr_token_at(r, i);
    if (!t || r->token_kinds[i] != kPadsTokInt || padsr_parse_long(t, LONG_MIN, LONG_MAX, value)) {
        *value = 0;
        return 1;
    }
    return 0;
}

int pads_tok_text(PadsReader* r, int i, char* out, int size)
{
    out[0] = '\0';
    const char* t = padsr_token_at(r, i);
    if (!t)
        return 1;
    str_copy_n(out, t, size);
    return 0;
}

int pads_tok_word(PadsReader* r, int i, char* out, int size)
{
    out[0] = '\0';
    const char* t = padsr_token_at(r, i);
    if (!t || r->token_kinds[i] != kPadsTokWord)
        return 1;
    str_copy_n(out, t, size);
    return 0;
}

// Unlike pads_tok_text, refuses a text that does not fit: with size 8, seven characters pass and
// eight return 1 with out left empty.
int pads_tok_name(PadsReader* r, int i, char* out, int size)
{
    out[0] = '\0';
    const char* t = padsr_token_at(r, i);
    if (!t || static_cast<int>(std::strlen(t)) > size - 1)
        return 1;
    str_copy_n(out, t, size);
    return 0;
}

// Returns 0 when read, 1 when the text is not a number and 2 when it is one but cannot be stored;
// value stays 0 in the last two cases. Shows no message itself.
int pads_coord_from_text(const char* text, int kind, std::int32_t* value)
{
    *value = 0;
    if (kind != kPadsTokInt && kind != kPadsTokDecimal)
        return 1;
    // beyond what the database holds: damage, never clamped
    if (g_pads.units == 3) {
        long basic = 0;
        if (padsr_parse_long(text, LONG_MIN, LONG_MAX, &basic)) {
            double any = 0.0;  // a number beyond a long: out of range
            // A decimal such as "10.5" also ends here: it is no strict integer but a valid real,
            // so the result is 2.
            return padsr_parse_double(text, &any) ? 1 : 2;
        }
        // truncated toward zero
        const double whole = static_cast<double>(basic / 3);
        // The limit is tested on the double, before the conversion to a 32-bit value. A basic
        // value of 100 gives 33 here and -100 gives -33.
        if (!import_coord_ok(whole * unit_factor(3)))
            return 2;
        *value = unit_to_db(whole, 3);
        return 0;
    }
    double v = 0.0;
    if (padsr_parse_double(text, &v))
        return 1;
    if (!import_coord_ok(v * unit_factor(g_pads.units)))
        return 2;
    *value = unit_to_db(v, g_pads.units);
    return 0;
}

namespace {

// The first damaged field of the import, noted with its line, the section
// being read and the field (number i from 0, -1: the line as a whole).
void padsr_note(PadsReader* r, int i, const char* name, const char* what)
{
    // A text already present means an earlier field was noted, and it is kept.
    if (g_pads.field_fault.what[0])
        return;
    Fields f;
    f.line = r->line_number;
    f.record = g_pads.section;
    f.fault = &g_pads.field_fault;
    fields_set(&f, const_cast<const char* const*>(r->tokens), r->token_count);
    if (i < 0)
        fields_fault(&f, "%s", what);
    else
        field_fault(&f, i, name, what);
}

void padsr_error_shown(PadsReader* r)
{
    // error_line keeps the line of the first error only. value_error stays set on the reader;
    // neither reading on nor rewinding clears it.
    if (!g_pads.error_shown)
        g_pads.error_line = r->line_number;
    g_pads.error_shown = 1;
    r->value_error = 1;
}

}  // namespace

void pads_range_error(PadsReader* r)
{
    char text[kPadsLineBuffer + 128];
    str_format(text, sizeof text, "A number out of range in line \"%s\" (line %d).", r->line, r->line_number);
    padsr_error_shown(r);
    padsr_note(r, -1, nullptr, "a number is beyond the database limit of 715000000 units or not an angle");
    msg_show(text, kSeverityError, 0);
}

void pads_number_error(PadsReader* r, int i)
{
    char text[kPadsLineBuffer + 160];
    str_format(text, sizeof text, "The field \"%.40s\" is not a number in line \"%s\" (line %d).",
               i >= 0 && i < r->token_count ? r->tokens[i] : "", r->line, r->line_number);
    // An index outside the line, as for a missing field, is quoted as an empty text above.
    padsr_error_shown(r);
    padsr_note(r, i, "number", "is not a number");
    msg_show(text, kSeverityError, 0);
}

void pads_field_error(PadsReader* r, int i, const char* name, const char* what)
{
    char text[kPadsLineBuffer + 200];
    str_format(text, sizeof text, "The field %d (%s) %s in line \"%s\" (line %d).", i + 1, name, what, r->line,
               r->line_number);
    padsr_error_shown(r);
    padsr_note(r, i, name, what);
    msg_show(text, kSeverityError, 0);
}

// A missing field or one that is not a number returns 1 silently, so callers can use it to probe a
// line; pads_skip_route_points finds the end of the points that way. Only a number out of range
// shows a message.
int pads_tok_coord(PadsReader* r, int i, std::int32_t* value)
{
    *value = 0;
    const char* t = padsr_token_at(r, i);
    if (!t)
        return 1;
    const int result = pads_coord_from_text(t, r->token_kinds[i], value);
    if (result == 2)
        pads_range_error(r);
    return result ? 1 : 0;
}

int pads_tok_coord_pair(PadsReader* r, int i, std::int32_t* x, std::int32_t* y)
{
    // Both are read even if the first fails, so x and y are both set.
    const int a = pads_tok_coord(r, i, x);
    const int b = pads_tok_coord(r, i + 1, y);
    return a || b ? 1 : 0;
}

// A missing field is valid and gives 0; a field that is present must be a number in range.
int pads_tok_opt_coord(PadsReader* r, int i, std::int32_t* value)
{
    if (!padsr_token_at(r, i)) {
        *value = 0;
        return 0;
    }
    if (pads_tok_coord(r, i, value) == 0)
        return 0;
    // pads_tok_coord may have shown the range message already, and value_error then keeps a second
    // one from appearing.
    if (!r->value_error)
        pads_number_error(r, i);
    return 1;
}

int pads_tok_opt_int(PadsReader* r, int i, std::int32_t* value)
{
    if (!padsr_token_at(r, i)) {
        *value = 0;
        return 0;
    }
    if (pads_tok_int(r, i, value) == 0)
        return 0;
    // pads_tok_int shows no message of its own, so none can be doubled and value_error is not
    // consulted.
    pads_number_error(r, i);
    return 1;
}

int pads_tok_angle(PadsReader* r, int i, double* value)
{
    if (pads_tok_double(r, i, value))
        return 1;
    if (!import_angle_ok(*value)) {
        *value = 0.0;
        pads_range_error(r);
        return 1;
    }
    return 0;
}

int pads_tok_opt_angle(PadsReader* r, int i, double* value)
{
    if (!padsr_token_at(r, i)) {
        *value = 0.0;
        return 0;
    }
    if (pads_tok_angle(r, i, value) == 0)
        return 0;
    if (!r->value_error)
        pads_number_error(r, i);
    return 1;
}

int pads_tok_double(PadsReader* r, int i, double* value)
{
    *value = 0.0;
    const char* t = padsr_token_at(r, i);
    if (!t || (r->token_kinds[i] != kPadsTokInt && r->token_kinds[i] != kPadsTokDecimal) ||
        padsr_parse_double(t, value)) {
        *value = 0.0;
        return 1;
    }
    return 0;
}

// Reads a plain integer or one with a single T or N in front: "12", "T12" and "N12" all give 12.
int pads_tok_int_tn(PadsReader* r, int i, std::int32_t* value)
{
    *value = 0;
    const char* t = padsr_token_at(r, i);
    if (!t)
        return 1;
    long v = 0;
    if (r->token_kinds[i] == kPadsTokInt)
        return padsr_parse_long(t, INT32_MIN, INT32_MAX, &v) ? 1 : (*value = static_cast<std::int32_t>(v), 0);
    // The test of t[1] is needed because padsr_classify calls the empty rest of a lone "T" an
    // integer.
    if ((t[0] == 'T' || t[0] == 'N') && padsr_classify(t + 1) == kPadsTokInt && t[1] &&
        !padsr_parse_long(t + 1, INT32_MIN, INT32_MAX, &v)) {
        *value = static_cast<std::int32_t>(v);
        return 0;
    }
    return 1;
}

// Returns 0 for yes, like the other accessors. Only the first character counts, so text may follow
// the brace.
int pads_tok_open(PadsReader* r, int i)
{
    const char* t = padsr_token_at(r, i);
    return t && t[0] == '{' ? 0 : 1;
}

int pads_tok_close(PadsReader* r, int i)
{
    const char* t = padsr_token_at(r, i);
    return t && t[0] == '}' ? 0 : 1;
}
