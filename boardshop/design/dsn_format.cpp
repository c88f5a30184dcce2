// Shared pieces of the design-file format: the header check, the load
// progress meter, the value readers every section reader uses (words,
// numbers, quoted texts, line texts, named number fields) and the load's
// layer and step-and-repeat reference checks.
#include "design/design.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "plat/msgbox.h"

namespace {

constexpr int kDfmtTokWord = 1;
constexpr int kDfmtTokInt = 2;
constexpr int kDfmtTokReal = 3;
constexpr int kDfmtTokExpected = 6;
constexpr int kDfmtHeaderWindow = 24;     // tokens searched for VERSION and DBVERSION
constexpr int kDfmtProgressEvery = 25;    // steps between meter updates
constexpr int kDfmtNumberMax = 64;        // characters of one number

// The load progress meter and the load's flags.
struct DfmtLoadState {
    int meter_open = 0;
    long file_size = 0;
    long steps = 0;
    int last_percent = -1;
    int sr_invalid = 0;
    std::string file_name;
    LayerRec* const* layer_map = nullptr;
    int layer_map_count = 0;
};
DfmtLoadState g_dfmt_load;

// The running fault watch: the file read, the section the dispatcher is in,
// the first fault and its line.
struct DfmtFaults {
    int watching = 0;
    int faulted = 0;
    long line = 0;
    std::string file;
    std::string section;
    std::string what;
    int newline_skipped = 0;  // the last blank run held a line end
    int quiet = 0;            // depth of reads whose faults their reader reports itself
};
DfmtFaults g_dfmt_faults;

int dfmt_is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// skips blanks; the first other character (or EOF)
int dfmt_skip_blanks(std::FILE* stream)
{
    int newline = 0;
    int c = std::fgetc(stream);
    while (c != EOF && dfmt_is_blank(c)) {
        newline |= c == '\n';
        c = std::fgetc(stream);
    }
    g_dfmt_faults.newline_skipped = newline;
    return c;
}

// The record the value readers are in: the word that began its line and the
// fields read since, for the fault's text.
struct DfmtRecord {
    std::FILE* stream = nullptr;
    char keyword[48] = "";
    int field = 0;  // of the last field read, from 1 (the keyword)
};
DfmtRecord g_dfmt_record;

void dfmt_record_word(std::FILE* stream, const char* word, int line_start)
{
    DfmtRecord& r = g_dfmt_record;
    if (line_start || r.stream != stream) {
        r.stream = stream;
        str_copy_n(r.keyword, word, int(sizeof r.keyword));
        r.field = 1;
    } else {
        ++r.field;
    }
}

} // namespace

long dsn_line_at(std::FILE* stream)
{
    const long pos = std::ftell(stream);
    if (pos < 0)
        return 0;
    std::clearerr(stream);
    std::rewind(stream);
    long line = 1;
    for (long i = 0; i < pos; ++i) {
        const int c = std::fgetc(stream);
        if (c == EOF)
            break;
        line += c == '\n';
    }
    std::clearerr(stream);
    std::fseek(stream, pos, SEEK_SET);
    return line;
}

// ---- header --------------------------------------------------------------

int dsn_header_check(AppState* app, std::FILE* stream)
{
    (void)app;
    if (!stream)
        return 1;
    std::rewind(stream);
    DsnTokenizer* tok = dsn_tok_open(stream);
    if (!tok)
        return 2;
    int result = 1;
    do {
        if (dsn_tok_next(tok) != 5 || std::strcmp(tok->text, "*") != 0)
            break;
        if (dsn_tok_next(tok) != kDfmtTokWord)
            break;
        if (str_icompare(tok->text, "STATUS") != 0 && str_icompare(tok->text, "STATUSA") != 0
            && str_icompare(tok->text, "STATUSB") != 0)
            break;
        if (dsn_tok_expect_word(tok, "MODE") != kDfmtTokExpected)
            break;
        if (dsn_tok_next(tok) != kDfmtTokWord)
            break;
        if (str_icompare(tok->text, "Cam") != 0 && str_icompare(tok->text, "Cap") != 0
            && str_icompare(tok->text, "Fp") != 0 && str_icompare(tok->text, "Symb") != 0)
            break;
        if (dsn_tok_expect_word(tok, "DATABASE") != kDfmtTokExpected)
            break;
        dsn_tok_rest_of_line(tok);  // the file name, cut to the token buffer
        int found = 0;
        for (int i = 0; i < kDfmtHeaderWindow && !found; ++i) {
            int kind = dsn_tok_next(tok);
            if (kind == 0)
                break;
            found = kind == kDfmtTokWord && std::strcmp(tok->text, "VERSION") == 0;
        }
        if (!found)
            break;
        // the version of the program that wrote the file, a number ("7.0"):
        // the reading of some older settings depends on it
        const int version_kind = dsn_tok_next(tok);
        if (version_kind != kDfmtTokReal && version_kind != kDfmtTokInt)
            dsn_fault(stream, "the header's VERSION \"%.40s\" is no version number", tok->text);
        result = 0;
        for (int i = 0; i < kDfmtHeaderWindow; ++i) {
            int kind = dsn_tok_next(tok);
            if (kind == 0)
                break;
            if (kind == kDfmtTokWord && std::strcmp(tok->text, "DBVERSION") == 0) {
                if (dsn_tok_next(tok) == kDfmtTokReal) {
                    double v = 0.0;
                    if (field_parse_real(tok->text, &v) && v > kDsnFormatVersion)
                        result = 4;
                }
                break;
            }
        }
    } while (false);
    dsn_tok_close(tok);
    std::clearerr(stream);
    if (result == 0)
        std::rewind(stream);
    return result;
}

namespace {

constexpr double kDfmtVersionMax = 1000.0;  // beyond any version of the format

const DsnRecordShape kDfmtHeaderShapes[] = {
    {DK_VERSION, 1, 1, 0, 0},
    {DK_DBVERSION, 1, 1, 0, 0},
    {DK_DB_EXT, 4, 4, 0, 0},
};

}  // namespace

int dsn_header_fields(std::FILE* stream)
{
    if (!stream)
        return 1;
    const long pos = std::ftell(stream);
    std::rewind(stream);
    char word[128];
    int ok = 1;
    while (ok && dsn_read_word(stream, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_END_STATUS)) == 0)
            break;
        // the keywords as written, not words of a comment line
        const DsnRecordShape* shape = nullptr;
        for (const DsnRecordShape& h : kDfmtHeaderShapes)
            if (std::strcmp(word, dsn_keyword(h.keyword)) == 0 && g_dfmt_record.field == 1)
                shape = &h;
        if (!shape)
            continue;
        ok = dsn_record_check_shape(stream, word, shape);
        if (ok && shape->keyword == DK_DB_EXT) {
            std::int32_t ext[4];
            ok = dsn_read_ints(stream, ext, 4) == 4;
        } else if (ok) {
            double v = 0.0;
            ok = dsn_read_real(stream, &v);
            if (ok && (v < 0.0 || v > kDfmtVersionMax)) {
                dsn_fault(stream, "the header's %s %g is no version of the format", word, v);
                ok = 0;
            }
        }
    }
    std::clearerr(stream);
    std::fseek(stream, pos, SEEK_SET);
    return ok;
}

const char* dsn_header_message(int result)
{
    return result == 1 ? "Database format not recognized" : "Database Version not compatible";
}

double dsn_find_dbversion(AppState* app, std::FILE* stream)
{
    (void)app;
    if (!stream)
        return 0.0;
    long pos = std::ftell(stream);
    std::rewind(stream);
    double version = 0.0;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (str_icompare(word, "DBVERSION") == 0) {
            if (!dsn_read_real(stream, &version))
                version = 0.0;
            break;
        }
    }
    std::clearerr(stream);
    std::fseek(stream, pos, SEEK_SET);
    return version;
}

int dsn_mode_of_word(std::FILE* stream)
{
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word))
        return -1;
    if (str_icompare(word, "Cam") == 0)
        return 0;
    if (str_icompare(word, "Fp") == 0)
        return 1;
    if (str_icompare(word, "Cap") == 0)
        return 2;
    if (str_icompare(word, "Symb") == 0)
        return 7;
    return -1;
}

// ---- progress ------------------------------------------------------------

const char* dsn_load_file_name()
{
    return g_dfmt_load.file_name.c_str();
}

int dsn_progress_begin(std::FILE* stream, const char* file_name)
{
    if (g_dfmt_load.meter_open)
        return 1;
    g_dfmt_load.file_name = file_name ? file_name : "";
    long size = 0;
    if (stream) {
        long pos = std::ftell(stream);
        if (std::fseek(stream, 0, SEEK_END) == 0)
            size = std::ftell(stream);
        std::fseek(stream, pos, SEEK_SET);
    }
    g_dfmt_load.file_size = size > 0 ? size : 0;
    char title[300];
    std::snprintf(title, sizeof title, "%s : %s", "Loading", file_name ? file_name : "");
    ui_progress(title, 0);
    g_dfmt_load.meter_open = 1;
    // the first step updates the meter
    g_dfmt_load.steps = kDfmtProgressEvery - 1;
    g_dfmt_load.last_percent = -1;
    return 1;
}

int dsn_progress_step(std::FILE* stream)
{
    if (!g_dfmt_load.meter_open)
        return 1;
    if (++g_dfmt_load.steps < kDfmtProgressEvery)
        return 1;
    g_dfmt_load.steps = 0;
    int percent = 0;
    if (stream && g_dfmt_load.file_size > 0) {
        long pos = std::ftell(stream);
        percent = static_cast<int>(100.0 * static_cast<double>(pos) / static_cast<double>(g_dfmt_load.file_size));
    }
    if (percent == g_dfmt_load.last_percent)
        return 1;
    g_dfmt_load.last_percent = percent;
    // the meter takes 1..100; 0 would open it again
    return ui_progress(nullptr, percent < 1 ? 1 : (percent > 100 ? 100 : percent)) ? 1 : 0;
}

void dsn_progress_end()
{
    if (!g_dfmt_load.meter_open)
        return;
    ui_progress(nullptr, -1);
    g_dfmt_load.meter_open = 0;
    g_dfmt_load.file_name.clear();
}

// ---- faults ----------------------------------------------------------------

void dsn_fault_quiet(int on)
{
    g_dfmt_faults.quiet += on ? 1 : (g_dfmt_faults.quiet > 0 ? -1 : 0);
}

namespace {
std::vector<DfmtFaults> g_dfmt_outer;  // the watches a nested load set aside
}

void dsn_fault_push()
{
    g_dfmt_outer.push_back(g_dfmt_faults);
    g_dfmt_faults = DfmtFaults();
}

void dsn_fault_pop()
{
    if (g_dfmt_outer.empty())
        return;
    g_dfmt_faults = g_dfmt_outer.back();
    g_dfmt_outer.pop_back();
}

void dsn_fault_begin(std::FILE*, const char* file_name)
{
    g_dfmt_faults = DfmtFaults();
    g_dfmt_faults.watching = 1;
    g_dfmt_faults.file = file_name ? file_name : "";
}

void dsn_fault(std::FILE* stream, const char* format, ...)
{
    DfmtFaults& f = g_dfmt_faults;
    if (!f.watching || f.faulted || f.quiet > 0)
        return;
    f.faulted = 1;
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    f.what = text;
    f.line = stream ? dsn_line_at(stream) : 0;
}

void dsn_fault_at(std::FILE* stream, long at, const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const long pos = stream ? std::ftell(stream) : -1;
    if (pos >= 0)
        std::fseek(stream, at, SEEK_SET);
    dsn_fault(stream, "%s", text);
    if (pos >= 0)
        std::fseek(stream, pos, SEEK_SET);
}

int dsn_stream_ends_line(std::FILE* stream)
{
    const long pos = std::ftell(stream);
    int ends = 1;
    if (std::fseek(stream, -1, SEEK_END) == 0)
        ends = std::fgetc(stream) == '\n';
    std::clearerr(stream);
    std::fseek(stream, pos, SEEK_SET);
    return ends;
}

void dsn_record_unknown(std::FILE* stream, const char* word)
{
    dsn_fault(stream, "\"%.60s\" is no record of this section", word ? word : "");
}

int dsn_faulted()
{
    return g_dfmt_faults.watching && g_dfmt_faults.faulted;
}

void dsn_fault_section(const char* head)
{
    g_dfmt_faults.section = head ? head : "";
}

int dsn_fault_end(AppState* app, const char* caption, const char* outcome)
{
    DfmtFaults f = g_dfmt_faults;
    g_dfmt_faults = DfmtFaults();
    if (!f.watching || !f.faulted)
        return 0;
    std::string text = f.file.empty() ? std::string("The file") : f.file;
    if (f.line > 0)
        text += ", line " + std::to_string(f.line);
    if (!f.section.empty())
        text += " (section " + f.section + ")";
    text += ": " + f.what + ".";
    if (outcome && *outcome)
        text += std::string(" ") + outcome;
    ui_message_box_style(app, text.c_str(), caption, plat::MB_OK | plat::MB_ICONHAND);
    return 1;
}

// ---- value readers -------------------------------------------------------

int dsn_read_word(std::FILE* stream, char* buffer, int size)
{
    if (size > 0)
        buffer[0] = 0;
    if (!stream)
        return 0;
    int c = dfmt_skip_blanks(stream);
    if (c == EOF)
        return 0;
    const int line_start = g_dfmt_faults.newline_skipped || std::ftell(stream) == 1;
    int n = 0;
    while (c != EOF && !dfmt_is_blank(c)) {
        if (n < size - 1)
            buffer[n++] = static_cast<char>(c);
        c = std::fgetc(stream);
    }
    if (c != EOF)
        std::ungetc(c, stream);
    else
        std::clearerr(stream);  // a whole word at the end: only a read that finds nothing marks the end
    if (size > 0)
        buffer[n] = 0;
    dfmt_record_word(stream, size > 0 ? buffer : "", line_start);
    return 1;
}

namespace {

// "LINE record, field 3 "12abc"" or as much of it as is known.
void dfmt_field_fault(std::FILE* stream, const char* text, const char* what)
{
    const DfmtRecord& r = g_dfmt_record;
    if (r.stream == stream && r.keyword[0])
        dsn_fault(stream, "%s record, field %d \"%.40s\": %s", r.keyword, r.field, text, what);
    else if (r.stream == stream)
        dsn_fault(stream, "field %d \"%.40s\": %s", r.field, text, what);
    else
        dsn_fault(stream, "\"%.40s\": %s", text, what);
}

bool dfmt_numeric_start(int c)
{
    return std::isdigit(c) || c == '-' || c == '+' || c == '.';
}

// The next field as a number's text: the run of characters up to a blank, a
// quote or the end. 0 when the file ends first or the field is no number at
// all (a word): the stream is put back before it, and a word where the
// record goes on (on the same line, not a quoted text) is a fault. 1 with
// the whole field in text (at most kDfmtNumberMax - 1 characters; a longer
// one is a fault).
int dfmt_number_field(std::FILE* stream, char* text)
{
    int c = dfmt_skip_blanks(stream);
    const DfmtRecord& now = g_dfmt_record;
    if ((c == EOF || g_dfmt_faults.newline_skipped) && now.stream == stream && now.field == 1 && now.keyword[0]
        && now.keyword[0] != '*') {
        // a record keyword whose line holds no value: what follows belongs
        // to the next record
        if (c != EOF)
            std::ungetc(c, stream);
        std::clearerr(stream);
        dsn_fault(stream, "%s record: its value is missing", now.keyword);
        return 0;
    }
    if (c == EOF)
        return 0;
    const long start = std::ftell(stream) - 1;
    if (!dfmt_numeric_start(c)) {
        std::fseek(stream, start, SEEK_SET);
        // a list of numbers ends at a line end or before a quoted text; a
        // word on the same line is a number that cannot be read
        if (!g_dfmt_faults.newline_skipped && c != '"') {
            char word[kDfmtNumberMax];
            int n = 0;
            c = std::fgetc(stream);  // the word's first character again, from its start
            while (c != EOF && !dfmt_is_blank(c) && n < kDfmtNumberMax - 1) {
                word[n++] = static_cast<char>(c);
                c = std::fgetc(stream);
            }
            word[n] = 0;
            std::clearerr(stream);
            std::fseek(stream, start, SEEK_SET);
            if (g_dfmt_record.stream == stream)
                ++g_dfmt_record.field;
            dfmt_field_fault(stream, word, "is not a number");
        }
        return 0;
    }
    DfmtRecord& r = g_dfmt_record;
    if (g_dfmt_faults.newline_skipped || r.stream != stream) {
        // a record that begins with a number: the section names it
        r.stream = stream;
        r.keyword[0] = 0;
        r.field = 0;
    }
    ++r.field;
    int n = 0;
    while (c != EOF && !dfmt_is_blank(c) && c != '"') {
        if (n >= kDfmtNumberMax - 1) {
            text[n] = 0;
            dfmt_field_fault(stream, text, "is too long for a number");
            return -1;
        }
        text[n++] = static_cast<char>(c);
        c = std::fgetc(stream);
    }
    text[n] = 0;
    if (c != EOF)
        std::ungetc(c, stream);
    else
        std::clearerr(stream);  // a whole number at the end, as a word
    return 1;
}

} // namespace

int dsn_read_int(std::FILE* stream, std::int32_t* out)
{
    if (!stream)
        return 0;
    char text[kDfmtNumberMax];
    if (dfmt_number_field(stream, text) != 1)
        return 0;
    std::int32_t v = 0;
    if (field_parse_int32(text, kFieldIntegerStrict, &v)) {
        *out = v;
        return 1;
    }
    double real = 0.0;
    if (!field_parse_real(text, &real))
        dfmt_field_fault(stream, text, "is not a number");
    else if (real != std::trunc(real))
        dfmt_field_fault(stream, text, "is not a whole number");
    else
        dfmt_field_fault(stream, text, "is out of range");
    return 0;
}

int dsn_read_real(std::FILE* stream, double* out)
{
    if (!stream)
        return 0;
    char text[kDfmtNumberMax];
    if (dfmt_number_field(stream, text) != 1)
        return 0;
    double v = 0.0;
    if (!field_parse_real(text, &v)) {
        dfmt_field_fault(stream, text, "is not a number");
        return 0;
    }
    // no value of the format lies beyond the database's own limit
    if (!import_coord_ok(v)) {
        dfmt_field_fault(stream, text, "is beyond any value the design holds");
        return 0;
    }
    *out = v;
    return 1;
}

int dsn_read_ints(std::FILE* stream, std::int32_t* out, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!dsn_read_int(stream, &out[i])) {
            dsn_fault(stream, "the record needs %d numbers and has %d", n, i);
            return i;
        }
    }
    return n;
}

int dsn_read_angle(std::FILE* stream, double* out)
{
    double v = 0.0;
    if (!dsn_read_real(stream, &v))
        return 0;
    if (!import_angle_ok(v)) {
        dsn_fault(stream, "the angle %g is beyond any rotation", v);
        return 0;
    }
    *out = v;
    return 1;
}

int dsn_read_coords(std::FILE* stream, std::int32_t* out, int n)
{
    const int got = dsn_read_ints(stream, out, n);
    for (int i = 0; i < got; ++i) {
        if (!import_coord_ok(double(out[i]))) {
            dsn_fault(stream, "the coordinate %ld lies beyond the database", long(out[i]));
            return i;
        }
    }
    return got;
}

int dsn_skip_section(std::FILE* stream, int end_keyword)
{
    char word[128];
    const char* end = dsn_keyword(end_keyword);
    while (dsn_read_word(stream, word, sizeof word))
        if (str_icompare(word, end) == 0)
            return 1;
    return 0;
}

int dsn_read_quoted(std::FILE* stream, char* buffer, int size)
{
    int n = 0;
    if (size > 0)
        buffer[0] = 0;
    if (!stream)
        return EOF;
    int c = std::fgetc(stream);
    while (c != EOF && c != '"')
        c = std::fgetc(stream);
    if (c == EOF)
        return EOF;
    if (g_dfmt_record.stream == stream)
        ++g_dfmt_record.field;
    for (;;) {
        c = std::fgetc(stream);
        if (c == EOF || c == '"')
            break;
        if (c == '\\') {
            c = std::fgetc(stream);
            if (c == EOF)
                break;
        }
        if (n < size - 1)
            buffer[n++] = static_cast<char>(c);
    }
    if (size > 0)
        buffer[n] = 0;
    return c;
}

char* dsn_read_line(char* buffer, int size, std::FILE* stream)
{
    if (size <= 0 || !stream)
        return nullptr;
    buffer[0] = 0;
    if (!std::fgets(buffer, size, stream))
        return nullptr;
    char* end = buffer + std::strlen(buffer);
    while (end > buffer && (end[-1] == '\n' || end[-1] == '\r'))
        *--end = 0;
    return buffer;
}

char* dsn_trim(char* text)
{
    if (!text)
        return text;
    char* p = text;
    while (*p == ' ')
        ++p;
    if (p != text)
        std::memmove(text, p, std::strlen(p) + 1);
    char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        *--end = 0;
    return text;
}

char* dsn_read_field(char* buffer, int size, std::FILE* stream)
{
    if (size <= 0)
        return buffer;
    buffer[0] = 0;
    if (!stream)
        return buffer;
    int c = std::fgetc(stream);
    while (c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(stream);
    int n = 0;
    while (c != EOF && c != '\t' && c != '\r' && c != '\n') {
        buffer[n++] = static_cast<char>(c);
        if (n >= size - 1)
            break;
        c = std::fgetc(stream);
    }
    if (c == '\t' || c == '\r' || c == '\n')
        std::ungetc(c, stream);
    buffer[n] = 0;
    return buffer;
}

int dsn_read_named_numbers(std::FILE* stream, char* name, int name_size, std::int32_t out[7], int count)
{
    char field[81];
    dsn_read_field(field, sizeof field, stream);
    if (name_size > 0)
        name[0] = 0;
    if (count < 3 || count > 7)
        return 0;
    // the last count blank-separated words are the numbers, right to left
    std::int32_t values[7] = {};
    char* end = field + std::strlen(field);
    for (int i = count - 1; i >= 0; --i) {
        while (end > field && end[-1] == ' ')
            --end;
        char* start = end;
        while (start > field && start[-1] != ' ')
            --start;
        if (start == end)
            return 0;
        std::int32_t v = 0;
        if (!field_parse_int32(std::string_view(start, static_cast<std::size_t>(end - start)), kFieldIntegerStrict, &v))
            return 0;
        values[i] = v;
        end = start;
    }
    *end = 0;
    dsn_trim(field);
    if (name_size > 0)
        str_copy_n(name, field, name_size);
    if (count == 3) {
        out[0] = values[0];
        out[1] = values[1];
        out[3] = values[2];
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = values[i];
    }
    return 1;
}

// ---- record shapes ---------------------------------------------------------

namespace {

constexpr std::int64_t kDfmtCountMax = 50000000;  // entries one record may count

// The rest of the line from the stream's position (its end not read), CR
// dropped; false at the end of the file with nothing read or past the limit.
bool dfmt_peek_line(std::FILE* stream, std::string* text)
{
    int c = std::fgetc(stream);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (c != '\r')
            text->push_back(static_cast<char>(c));
        if (text->size() > kImportLineLimit)
            return false;
        c = std::fgetc(stream);
    }
    return true;
}

// 1 when the next line begins with a number (its first other character
// after blanks); the stream is put back.
int dfmt_next_line_numeric(std::FILE* stream)
{
    const long at = std::ftell(stream);
    int c = std::fgetc(stream);
    while (c == ' ' || c == '\t')
        c = std::fgetc(stream);
    std::clearerr(stream);
    std::fseek(stream, at, SEEK_SET);
    return c != EOF && dfmt_numeric_start(c);
}

}  // namespace

const DsnRecordShape* dsn_record_shape(const char* word, const DsnRecordShape* table, int n)
{
    for (int i = 0; i < n; ++i)
        if (str_icompare(word, dsn_keyword(table[i].keyword)) == 0)
            return &table[i];
    return nullptr;
}

int dsn_record_check_shape(std::FILE* stream, const char* word, const DsnRecordShape* shape)
{
    if (!stream || !shape)
        return 1;
    const long pos = std::ftell(stream);
    if (pos < 0)
        return 1;
    std::string text(word);
    text.push_back(' ');
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = dsn_keyword(shape->keyword);
    int ok = 1;
    if (!dfmt_peek_line(stream, &text) && text.size() > kImportLineLimit)
        ok = fields_fault(&f, "the line is longer than %zu bytes", kImportLineLimit);
    ok = ok && fields_split(&f, text, FieldSyntax::kBlanksQuoted);
    // the fields counted: the keyword and `least` to `most` more, with the
    // entries the first field counts
    std::int64_t count = 0;
    int least = shape->least + 1;
    int most = shape->most < 0 ? -1 : shape->most + 1;
    if (ok && shape->per > 0) {
        ok = field_int_in(&f, 1, "count", 0, kDfmtCountMax, &count);
        least += static_cast<int>(count * shape->per);
        if (most >= 0)
            most += static_cast<int>(count * shape->per);
    }
    // a long record goes on over the lines that begin with a number
    while (ok && shape->lines && (most < 0 || fields_count(&f) < most) && dfmt_next_line_numeric(stream)) {
        text.push_back(' ');
        if (!dfmt_peek_line(stream, &text) && text.size() > kImportLineLimit)
            ok = fields_fault(&f, "the line is longer than %zu bytes", kImportLineLimit);
        ok = ok && fields_split(&f, text, FieldSyntax::kBlanksQuoted);
    }
    ok = ok && fields_expect(&f, least, most);
    std::clearerr(stream);
    std::fseek(stream, pos, SEEK_SET);
    if (!ok) {
        dsn_fault(stream, "%s", fault.what);
        return 0;
    }
    return 1;
}

int dsn_record_line(std::FILE* stream, const char* record, int least, int most)
{
    if (!stream)
        return 1;
    const long pos = std::ftell(stream);
    if (pos < 0)
        return 1;
    int c = std::fgetc(stream);
    while (c != EOF && dfmt_is_blank(c))
        c = std::fgetc(stream);
    std::clearerr(stream);
    if (c == EOF) {
        // the reader finds the end of the file itself
        std::fseek(stream, pos, SEEK_SET);
        return 1;
    }
    const long at = std::ftell(stream) - 1;
    std::fseek(stream, at, SEEK_SET);
    std::string text;
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = record;
    int ok = 1;
    if (!dfmt_peek_line(stream, &text) && text.size() > kImportLineLimit)
        ok = fields_fault(&f, "the line is longer than %zu bytes", kImportLineLimit);
    ok = ok && fields_split(&f, text, FieldSyntax::kBlanksQuoted) && fields_expect(&f, least, most);
    std::clearerr(stream);
    if (!ok) {
        // named at the record's own line
        std::fseek(stream, at, SEEK_SET);
        dsn_fault(stream, "%s", fault.what);
    }
    std::fseek(stream, pos, SEEK_SET);
    return ok;
}

int dsn_read_number_record(std::FILE* stream, const char* record, std::int32_t* out, int n,
                           const char* const* names)
{
    if (!stream)
        return -1;
    const long at = std::ftell(stream);
    std::string text;
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = record;
    if (!dfmt_peek_line(stream, &text)) {
        if (text.size() <= kImportLineLimit)
            return -1;
        fields_fault(&f, "the line is longer than %zu bytes", kImportLineLimit);
    }
    const long after = std::ftell(stream);
    std::clearerr(stream);
    int ok = !fault.what[0] && fields_split(&f, text, FieldSyntax::kBlanks) && fields_expect(&f, n, n);
    std::vector<std::int32_t> v(static_cast<std::size_t>(ok ? n : 0));
    for (int i = 0; ok && i < n; ++i)
        ok = field_int(&f, i, names && names[i] ? names[i] : "value", &v[static_cast<std::size_t>(i)]);
    if (!ok) {
        // named at the record's own line
        std::fseek(stream, at, SEEK_SET);
        dsn_fault(stream, "%s", fault.what);
        std::fseek(stream, after, SEEK_SET);
        return 0;
    }
    for (int i = 0; i < n; ++i)
        out[i] = v[static_cast<std::size_t>(i)];
    return 1;
}

int dsn_record_check(std::FILE* stream, const char* word, const DsnRecordShape* table, int n)
{
    return dsn_record_check_shape(stream, word, dsn_record_shape(word, table, n));
}

// ---- load maps -----------------------------------------------------------

LayerRec* dsn_map_layer(ListHead* layers, int number)
{
    if (g_dfmt_load.layer_map && number >= 0 && number < g_dfmt_load.layer_map_count
        && g_dfmt_load.layer_map[number])
        return g_dfmt_load.layer_map[number];
    return layers ? lyr_find_existing(layers, number) : nullptr;
}

LayerRec* dsn_map_layer_or_create(ListHead* layers, int number)
{
    if (g_dfmt_load.layer_map && number >= 0 && number < g_dfmt_load.layer_map_count
        && g_dfmt_load.layer_map[number])
        return g_dfmt_load.layer_map[number];
    return layers ? lyr_find(layers, number) : nullptr;
}

void dsn_set_load_layer_map(LayerRec* const* map, int count)
{
    g_dfmt_load.layer_map = map;
    g_dfmt_load.layer_map_count = map ? count : 0;
}

int dsn_check_sr_ref(int reference)
{
    if (reference == 0)
        return 0;
    if (reference >= 1 && reference <= 255 && app_sr_used(reference))
        return reference;
    g_dfmt_load.sr_invalid = 1;
    // a record stepped by no step-and-repeat of the design lost its steps:
    // the file is damaged, the load refused at the record being read
    if (g_dfmt_record.stream)
        dsn_fault(g_dfmt_record.stream, "the step-and-repeat reference %d names no step-and-repeat of the design",
                  reference);
    return 0;
}

int dsn_sr_invalid()
{
    return g_dfmt_load.sr_invalid;
}

void dsn_sr_invalid_reset()
{
    g_dfmt_load.sr_invalid = 0;
}
