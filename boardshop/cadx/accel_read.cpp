// The ACCEL ASCII token reader: characters of the stream into words, quoted
// strings, numbers and parentheses, and the walking primitives every import
// reader uses on the AccelReader (objects, values, numbers with units).
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/fields.h"
#include "model/model.h"

namespace {

bool accelr_is_gap(int c) { return c == ' ' || c == '\r' || c == '\n'; }

// The next character becomes the look-ahead; at the stream's end the flag is
// set and the look-ahead is a blank, which ends any word.
void accelr_advance(AccelReader* r)
{
    const int c = std::fgetc(r->stream);
    if (c == EOF) {
        r->at_end = 1;
        r->look = ' ';
        return;
    }
    ++r->chars_since_step;
    // CR LF is one line end; a lone CR or LF is one too
    if (c == '\n' && !r->last_cr)
        ++r->line;
    else if (c == '\r')
        ++r->line;
    r->last_cr = c == '\r';
    r->look = c;
}

// Keeps one character of a token: up to keep characters, then each further
// one overwrites the last kept and the token is marked cut.
void accelr_keep(AccelReader* r, int* n, int c, int keep)
{
    if (*n < keep) {
        r->text[(*n)++] = char(c);
        return;
    }
    r->text[keep - 1] = char(c);
    r->text_cut = 1;
}

int accelr_string(AccelReader* r)
{
    r->type = kAccelTokString;
    int n = 0;
    accelr_advance(r);
    if (r->at_end) {
        r->type = kAccelTokEnd;
        r->text[0] = '\0';
        if (!r->quiet)
            accel_message(kAccelImportModule, 62, kSeverityError, r->line);
        return kAccelError;
    }
    for (;;) {
        const int c = r->look;
        if (r->at_end) {
            r->text[n] = '\0';
            if (!r->quiet)
                accel_message(kAccelImportModule, 63, kSeverityError, r->line);
            return kAccelError;
        }
        if (c == '"')
            break;
        if (c == '\\') {
            accelr_advance(r);
            if (r->at_end)
                continue;
            if (r->look != '"' && r->look != '\\')
                accelr_keep(r, &n, '\\', kAccelStringKeep);
        }
        accelr_keep(r, &n, r->look, kAccelStringKeep);
        accelr_advance(r);
    }
    r->text[n] = '\0';
    accelr_advance(r);
    return kAccelOk;
}

// A word-like token: its characters up to a gap or a parenthesis, classified
// from the first: digits and signs an integer, a "." makes it real, anything
// else a word. A word longer than the buffer is cut and marked.
void accelr_word(AccelReader* r)
{
    int n = 0;
    while (!accelr_is_gap(r->look) && r->look != '(' && r->look != ')') {
        if (n < kAccelWordKeep)
            r->text[n++] = char(r->look);
        else
            r->text_cut = 1;
        accelr_advance(r);
    }
    r->text[n] = '\0';
    int type = kAccelTokInteger;
    for (const char* p = r->text; *p; ++p) {
        if (*p == '.') {
            type = kAccelTokReal;
        } else if (!(*p >= '0' && *p <= '9') && *p != '+' && *p != '-') {
            type = kAccelTokWord;
            break;
        }
    }
    r->type = type;
}

// The current token, an integer or a real, as a double; 1 when it is neither
// or does not scan.
int accelr_token_double(AccelReader* r, double* value)
{
    if (r->type != kAccelTokInteger && r->type != kAccelTokReal)
        return kAccelError;
    double v = 0.0;
    if (!field_parse_real(r->text, &v))
        return kAccelError;
    *value = v;
    return kAccelOk;
}

// Whether the current token stands where a value is missing: the ")" that
// closes the object, a "(" of the next one, or the end of the file.
bool accelr_no_value(const AccelReader* r)
{
    return r->type == kAccelTokClose || r->type == kAccelTokOpen || r->type == kAccelTokEnd;
}

// Notes in the reader's fault that value i of the object being read is
// damaged (text null or empty: missing), naming the object and the value.
void accelr_note(AccelReader* r, std::int32_t line, int i, const char* name, const char* text, const char* what)
{
    if (!r->fault)
        return;
    Fields f;
    f.line = line;
    f.record = accel_object_name(r->object);
    f.fault = r->fault;
    const char* texts[4] = {"", "", "", ""};
    const int n = i >= 0 && i < 4 ? i + 1 : 1;
    texts[n - 1] = text ? text : "";
    fields_set(&f, texts, n);
    field_fault(&f, n - 1, name, what);
}

// A value the format gives as a number that is none, is missing, or lies
// beyond what the database holds, is damage: it is reported with its line,
// noted in the reader's fault with the object and the value it is, and the
// import that met it fails (whatever its reader does next).
void accelr_bad_value(AccelReader* r, int i, const char* name, const char* what, const char* why,
                      const char* value = nullptr, std::int32_t line = 0)
{
    if (r->quiet)
        return;
    if (line <= 0)
        line = r->token_line;
    const bool missing = !value && accelr_no_value(r);
    const char* text = missing ? nullptr : value ? value : r->text;
    char box[kAccelTextBytes + 160];
    if (missing)
        str_format(box, sizeof box, "A value is missing in line %d.", line);
    else
        str_format(box, sizeof box, "%s \"%.40s\" in line %d.", what, text, line);
    ++g_accel_errors_shown;
    msg_show(box, kSeverityError, 0);
    accelr_note(r, line, i, name, text, missing ? "is missing" : why);
}

// The current token as a number with its optional unit word, in database
// units; the reader then stands on the token after it. i and name say which
// value of the object it is.
int accelr_number(AccelReader* r, std::int32_t* value, int i = 0, const char* name = "number")
{
    double v = 0.0;
    const std::int32_t line = r->token_line;
    if (accelr_token_double(r, &v) != kAccelOk) {
        accelr_bad_value(r, i, name, "Not a number:", "is not a number");
        return kAccelError;
    }
    int unit = r->unit;
    char number[48];
    str_copy_n(number, r->text, sizeof number);
    if (accel_lex(r) != kAccelOk)
        return kAccelError;
    if (r->type == kAccelTokWord) {
        const int word = accel_keyword_index(r->text);
        if (word == kAkMil)
            unit = kAccelUnitMil;
        else if (word == kAkMm)
            unit = kAccelUnitMm;
        if (accel_lex(r) != kAccelOk)
            return kAccelError;
    }
    // beyond what the database holds: damage, never clamped
    const int db_unit = unit == kAccelUnitMm ? 1 : 0;
    if (!import_coord_ok(v * unit_factor(db_unit))) {
        accelr_bad_value(r, i, name, "A number beyond the design's range:",
                         "is beyond the database limit of 715000000 units", number, line);
        return kAccelError;
    }
    *value = unit_to_db(v, db_unit);
    return kAccelOk;
}

}  // namespace

int g_accel_errors_shown = 0;

void accel_message(int module, int number, int severity, ...)
{
    if (severity <= kSeverityError)
        ++g_accel_errors_shown;
    int help = 0;
    const char* format = msg_get(module, number, &help, nullptr, nullptr);
    char text[1024];
    va_list args;
    va_start(args, severity);
    str_vformat(text, sizeof text, format ? format : "", args);
    va_end(args);
    msg_show(text, severity, help);
}

AccelReader* accel_reader_new(AppState* app, std::FILE* stream)
{
    auto* r = static_cast<AccelReader*>(mem_alloc(sizeof(AccelReader)));
    if (!r)
        return nullptr;
    r->text = static_cast<char*>(mem_alloc(kAccelTextBytes));
    if (!r->text) {
        mem_free(r, sizeof(AccelReader));
        return nullptr;
    }
    r->app = app;
    r->text_cut = 0;
    r->quiet = 0;
    r->fault = nullptr;
    accel_reader_reset(r, stream);
    return r;
}

void accel_reader_reset(AccelReader* reader, std::FILE* stream)
{
    reader->stream = stream;
    reader->text[0] = '\0';
    reader->type = kAccelTokEnd;
    reader->line = 1;
    reader->chars_since_step = 0;
    reader->look = ' ';
    reader->at_end = 0;
    reader->last_cr = 0;
    reader->unit = kAccelUnitMil;
    reader->token_line = 1;
    reader->object = kAccelObjUnknown;
}

void accel_reader_free(AccelReader* reader)
{
    if (!reader)
        return;
    mem_free(reader->text, kAccelTextBytes);
    mem_free(reader, sizeof(AccelReader));
}

int accel_lex(AccelReader* r)
{
    while (accelr_is_gap(r->look)) {
        if (r->at_end) {
            r->type = kAccelTokEnd;
            r->text[0] = '\0';
            r->look = ' ';
            r->token_line = r->line;
            return kAccelOk;
        }
        accelr_advance(r);
    }
    r->token_line = r->line;
    if (r->look == '(' || r->look == ')') {
        r->type = r->look == '(' ? kAccelTokOpen : kAccelTokClose;
        r->text[0] = char(r->look);
        r->text[1] = '\0';
        accelr_advance(r);
        return kAccelOk;
    }
    if (r->look == '"')
        return accelr_string(r);
    accelr_word(r);
    return kAccelOk;
}

int accel_read_keyword(AccelReader* reader, int* index)
{
    *index = kAccelKeyUnknown;
    if (accel_lex(reader) != kAccelOk || reader->type == kAccelTokEnd)
        return kAccelError;
    if (reader->type != kAccelTokWord)
        return kAccelUnexpected;
    *index = accel_keyword_index(reader->text);
    return kAccelOk;
}

int accel_next_object(AccelReader* reader, int* index)
{
    if (accel_lex(reader) != kAccelOk)
        return kAccelError;
    for (;;) {
        switch (reader->type) {
        case kAccelTokEnd:
            return kAccelError;
        case kAccelTokClose:
            return kAccelUnexpected;
        case kAccelTokOpen:
            if (accel_lex(reader) != kAccelOk)
                return kAccelError;
            if (reader->type == kAccelTokWord) {
                *index = accel_object_index(reader->text);
                reader->object = *index;
                // a word the format does not have: the object is passed over
                // (or refused) by the reader that meets it
                if (*index == kAccelObjUnknown && !reader->quiet)
                    import_skip(reader->token_line,
                                "the object \"%.60s\", which the format does not know, was passed over", reader->text);
                return kAccelOk;
            }
            continue;  // the token after "(" is looked at as any other
        default:
            if (accel_lex(reader) != kAccelOk)
                return kAccelError;
            continue;
        }
    }
}

int accel_skip_object(AccelReader* reader)
{
    int depth = 0;
    for (;;) {
        if (accel_lex(reader) != kAccelOk || reader->type == kAccelTokEnd)
            return kAccelError;
        if (reader->type == kAccelTokOpen)
            ++depth;
        else if (reader->type == kAccelTokClose && --depth < 0)
            return kAccelOk;
    }
}

int accel_close_object(AccelReader* reader)
{
    if (reader->type == kAccelTokClose)
        return kAccelOk;
    return accel_skip_object(reader);
}

int accel_expect_one_of(AccelReader* reader, int a, int b)
{
    if (accel_lex(reader) != kAccelOk || reader->type == kAccelTokEnd)
        return kAccelError;
    if (reader->type != kAccelTokOpen)
        return kAccelUnexpected;
    if (accel_lex(reader) != kAccelOk || reader->type == kAccelTokEnd)
        return kAccelError;
    if (reader->type != kAccelTokWord)
        return kAccelUnexpected;
    const int index = accel_object_index(reader->text);
    reader->object = index;
    return index == a || index == b ? kAccelOk : kAccelUnexpected;
}

int accel_expect_object(AccelReader* reader, int index) { return accel_expect_one_of(reader, index, index); }

int accel_read_string(AccelReader* reader, char* out, int size)
{
    if (accel_lex(reader) != kAccelOk || reader->type != kAccelTokString)
        return kAccelError;
    str_copy_n(out, reader->text, size);
    return kAccelOk;
}

int accel_read_token_text(AccelReader* reader, char* out, int size)
{
    if (accel_lex(reader) != kAccelOk || reader->type == kAccelTokEnd)
        return kAccelError;
    str_copy_n(out, reader->text, size);
    return kAccelOk;
}

int accel_read_integer(AccelReader* reader, std::int32_t* value)
{
    if (accel_lex(reader) != kAccelOk)
        return kAccelError;
    std::int32_t v = 0;
    if (reader->type != kAccelTokInteger || !field_parse_int32(reader->text, kFieldIntegerStrict, &v)) {
        double any = 0.0;
        const bool number = reader->type == kAccelTokInteger && field_parse_real(reader->text, &any);
        accelr_bad_value(reader, 0, "whole number", number ? "A number out of range:" : "Not a whole number:",
                         number ? "is outside -2147483648 to 2147483647" : "is not a whole number");
        return kAccelError;
    }
    *value = v;
    return kAccelOk;
}

int accel_read_number_text(AccelReader* reader, char* out, int size)
{
    if (accel_lex(reader) != kAccelOk)
        return kAccelError;
    // a whole number of any length: the number is kept as its text
    if (reader->type != kAccelTokInteger || !field_real_form(reader->text)) {
        accelr_bad_value(reader, 0, "number", "Not a whole number:", "is not a whole number");
        return kAccelError;
    }
    str_copy_n(out, reader->text, size);
    return kAccelOk;
}

int accel_value_fault(AccelReader* reader, int i, const char* name, const char* what)
{
    accelr_bad_value(reader, i, name, "A bad value:", what);
    return kAccelError;
}

int accel_read_number(AccelReader* reader, std::int32_t* value)
{
    if (accel_lex(reader) != kAccelOk)
        return kAccelError;
    return accelr_number(reader, value);
}

int accel_read_point(AccelReader* reader, std::int32_t* x, std::int32_t* y)
{
    std::int32_t px = 0, py = 0;
    if (accel_lex(reader) != kAccelOk || accelr_number(reader, &px, 0, "x") != kAccelOk ||
        accelr_number(reader, &py, 1, "y") != kAccelOk)
        return kAccelError;
    *x = px;
    *y = py;
    return kAccelOk;
}

int accel_read_angle(AccelReader* reader, double* degrees)
{
    double v = 0.0;
    if (accel_lex(reader) != kAccelOk)
        return kAccelError;
    if (accelr_token_double(reader, &v) != kAccelOk || !import_angle_ok(v)) {
        accelr_bad_value(reader, 0, "angle", "Not a rotation:", "is not an angle");
        return kAccelError;
    }
    *degrees = v;
    return kAccelOk;
}

int accel_read_bool(AccelReader* reader, int* flag)
{
    int index = kAccelKeyUnknown;
    if (accel_read_keyword(reader, &index) != kAccelOk)
        return kAccelError;
    if (index == kAkTrue)
        *flag = 1;
    else if (index == kAkFalse)
        *flag = 0;
    else
        return kAccelError;
    return kAccelOk;
}

int accel_read_width_aperture(AccelReader* reader, int* index)
{
    std::int32_t width = 0;
    if (accel_read_number(reader, &width) != kAccelOk)
        return kAccelError;
    const int found = apt_table_find_or_add_shape(reader->app->apertures, 1, width, width, 0.0, nullptr, nullptr);
    if (found == -1)
        return kAccelError;
    *index = found;
    return kAccelOk;
}
