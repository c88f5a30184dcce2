// Aperture lists converted by a rule file: the rule names shapes and units,
// says which lines to skip, how fields are delimited and which line formats
// carry the apertures; every list line is matched against the formats and
// a matching line makes its aperture in the design's table. Lines that no
// format takes are reported in an error file beside the list (and faults of
// the rule beside the rule), opened in the text editor afterwards.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/fields.h"
#include "model/model.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kArlLineBytes = 1024;   // a line holds up to 1,023 characters
constexpr std::size_t kArlWordMax = 128;
constexpr std::size_t kArlNameMax = 79;
constexpr std::size_t kArlValueMax = 127;
constexpr int kArlRuleKind = 1033;

// keyword codes
constexpr int kArlHeader = 30, kArlUnit = 31, kArlUMil = 32, kArlUMm = 35, kArlVersion = 36, kArlScale = 37,
              kArlName = 38, kArlFileExt = 39, kArlDelimiter = 40, kArlNpDelimiter = 41, kArlIgnore = 42,
              kArlNpIgnore = 43, kArlConcat = 44, kArlMultDefs = 45, kArlFormat = 46, kArlFmtCustom = 55,
              kArlFmtUnit = 56, kArlFmtSkip = 57, kArlFmtSkipEof = 58, kArlIf = 59, kArlFmtSkipUntil = 60,
              kArlEndOfLine = 62;

struct ArlKeyword {
    const char* word;
    int code;
};

constexpr ArlKeyword kArlKeywords[] = {
    {"S_ROUND", 0}, {"S_SQUARE", 1}, {"S_RECTANGLE", 2}, {"S_OBLONG", 3}, {"S_DONUT", 4}, {"S_TARGET", 5},
    {"S_THERMAL", 6}, {"S_OCTAGON", 7}, {"S_BULLET", 9}, {"S_BUTTERFLY", 10}, {"S_BUTTERFLY_SQUARE", 11},
    {"S_DIAMOND", 12}, {"S_DONUT_SQUARE", 13}, {"S_ELLIPSE", 14}, {"S_HEXAGON", 15}, {"S_HEXAGON_HORIZ", 16},
    {"S_HEXAGON_VERT", 17}, {"S_MOIRE", 18}, {"S_OCTAGON_IRR", 19}, {"S_RECTANGLE_ROUNDED", 20},
    {"S_RECTANGLE_CHAMFERED", 21}, {"S_THERMAL_ROUND_SQEND", 22}, {"S_THERMAL_ROUND_RNDEND", 23},
    {"S_THERMAL_SQUARE_OPENC", 24}, {"S_THERMAL_SQUARE_CLOSC", 25}, {"S_THERMAL_SQ_RND", 26},
    {"S_THERMAL_RECT_OPENC", 27}, {"S_THERMAL_RECT_CLOSC", 28}, {"S_TRIANGLE", 29}, {"HEADER", 30}, {"UNIT", 31},
    {"U_MIL", 32}, {"U_INCH", 33}, {"U_CM", 34}, {"U_MM", 35}, {"VERSION", 36}, {"SCALE", 37}, {"NAME", 38},
    {"FILE_EXTENSION", 39}, {"DELIMITER", 40}, {"NPDELIMITER", 41}, {"IGNORE_CHAR", 42}, {"NPIGNORE_CHAR", 43},
    {"CONCAT", 44}, {"MULT_DEFS_PER_LINE", 45}, {"FORMAT", 46}, {"FMT_ROUND", 47}, {"FMT_SQUARE", 48},
    {"FMT_RECTANGLE", 49}, {"FMT_THERMAL", 50}, {"FMT_TARGET", 51}, {"FMT_DONUT", 52}, {"FMT_OCTAGON", 53},
    {"FMT_OBLONG", 54}, {"FMT_CUSTOM", 55}, {"FMT_UNIT", 56}, {"FMT_SKIP", 57}, {"FMT_SKIPEOF", 58}, {"IF", 59},
    {"FMT_SKIPUNTIL", 60}, {"ENDOFLINE", 62}, {"FMT_BULLET", 63}, {"FMT_BUTTERFLY", 64},
    {"FMT_BUTTERFLY_SQUARE", 65}, {"FMT_DIAMOND", 66}, {"FMT_DONUT_SQUARE", 67}, {"FMT_ELLIPSE", 68},
    {"FMT_HEXAGON", 69}, {"FMT_HEXAGON_HORIZ", 70}, {"FMT_HEXAGON_VERT", 71}, {"FMT_MOIRE", 72},
    {"FMT_OCTAGON_IRR", 73}, {"FMT_RECTANGLE_ROUNDED", 74}, {"FMT_RECTANGLE_CHAMFERED", 75},
    {"FMT_THERMAL_ROUND_SQEND", 77}, {"FMT_THERMAL_ROUND_RNDEND", 78}, {"FMT_THERMAL_SQUARE_OPENC", 80},
    {"FMT_THERMAL_SQUARE_CLOSC", 81}, {"FMT_THERMAL_SQ_RND", 82}, {"FMT_THERMAL_RECT_OPENC", 84},
    {"FMT_THERMAL_RECT_CLOSC", 85}, {"FMT_TRIANGLE", 86},
};

// the format code of shapes 0..29
constexpr int kArlShapeFormat[30] = {47, 48, 49, 54, 52, 51, 50, 53, 55, 63, 64, 65, 66, 67, 68,
                                     69, 70, 71, 72, 73, 74, 75, 77, 78, 80, 81, 82, 84, 85, 86};

// fields: name, code, value type (1 integer, 2 real, 3 text)
struct ArlField {
    const char* name;
    int code;
    int type;
};
constexpr ArlField kArlFields[] = {
    {"$SKIP", 0, 3},       {"$DCODE", 1, 1},      {"$SHAPE", 2, 3},       {"$XSIZE", 3, 2},
    {"$YSIZE", 4, 2},      {"$APID", 5, 1},       {"$ROT90", 6, 1},       {"$OD", 8, 2},
    {"$ID", 9, 2},         {"$SKIPE", 10, 3},     {"$UNIT", 11, 3},       {"$ANGLE", 12, 2},
    {"$CORSIZE", 13, 2},   {"$NRINGS", 14, 1},    {"$CORNERS", 15, 1},    {"$NSPOKES", 17, 1},
    {"$SPOKEWIDTH", 19, 2}, {"$GAPWIDTH", 20, 2}, {"$SPOKEANGLE", 21, 2}, {"$AIRGAP", 22, 2},
    {"$RINGWIDTH", 23, 2}, {"$LINELEN", 24, 2},   {"$LINEWIDTH", 25, 2},
};
constexpr int kArlSkipE = 10, kArlShapeField = 2, kArlUnitField = 11, kArlLiteral = 27;

// a pattern entry: literal, '?' (any character) or '*' (kept apart, matched
// as itself)
enum ArlPatKind { kArlPatLiteral, kArlPatAny, kArlPatStar };
struct ArlPat {
    ArlPatKind kind;
    char c;
};

struct ArlItem {
    int field = -1;
    int type = 3;
    std::vector<ArlPat> prefix, suffix;
    bool joined = false;
};

struct ArlFormat {
    int code = 0;
    std::vector<ArlItem> items;
};

struct ArlShapeName {
    std::string name;
    int code;
};

// One rule, built from the rule file for one conversion.
struct ArlRule {
    std::string name, extension;
    int header = 0;
    int unit = kArlUMil;
    double scale = 1.0;
    int version = 1;
    std::string delimiters, ignored, end_of_line, concat;
    bool mult_defs = false;
    std::vector<ArlShapeName> names;          // newest first
    std::vector<ArlFormat> lists[5];          // general, mil, inch, cm, mm
    int current = 0;
    std::vector<ArlFormat> skip_until;
    int skip_count = -1;
};

// An error file, created on its first entry.
struct ArlErrors {
    std::string path;         // beside the file it reports on
    std::string fallback;     // the same name in the program folder
    std::string subject;      // the file named in the heading
    std::FILE* file = nullptr;
    bool tried = false;
    bool written = false;
    bool heading = false;
};

// Reads lines into a buffer of 1,024 bytes; a character of the rule's
// end-of-line list ends a line as a newline does.
struct ArlReader {
    std::FILE* file = nullptr;
    const std::string* end_of_line = nullptr;
    int line = 0;  // physical lines read
    bool eof = false;
};

// the fields a matched definition read: a number as its text, converted
// whole when the definition is applied
struct ArlValue {
    int field = 0;
    std::string text;
};

std::string arl_upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool arl_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool arl_blank(const std::string& s)
{
    for (char c : s)
        if (!arl_space(c))
            return false;
    return true;
}

// ---- error files ----

bool arl_err_open(ArlErrors& e)
{
    if (e.file)
        return true;
    if (e.tried)
        return false;
    e.tried = true;
    e.file = std::fopen(e.path.c_str(), "w");
    if (!e.file && !e.fallback.empty()) {
        e.file = std::fopen(e.fallback.c_str(), "w");
        if (e.file)
            e.path = e.fallback;
    }
    return e.file != nullptr;
}

void arl_err_plain(ArlErrors& e, const std::string& text)
{
    if (!arl_err_open(e))
        return;
    std::fputs(text.c_str(), e.file);
    e.written = true;
}

void arl_err_entry(ArlErrors& e, int line, const std::string& message, const std::string& text)
{
    if (!arl_err_open(e))
        return;
    if (!e.written && !e.heading)
        std::fprintf(e.file, "Cannot convert the following lines in file \"%s\":\n", e.subject.c_str());
    e.heading = true;
    std::fprintf(e.file, "%s %d: %s \n", "Line", line, message.c_str());
    const std::size_t nl = text.find('\n');
    std::fprintf(e.file, "%s\n", text.substr(0, nl).c_str());
    e.written = true;
}

// closes the file; 1 when something was written (then opened in the editor)
bool arl_err_close(ArlErrors& e)
{
    if (e.file)
        std::fclose(e.file);
    e.file = nullptr;
    if (e.written)
        ui_run_text_editor(e.path.c_str());
    return e.written;
}

std::string arl_err_name(const std::string& path)
{
    char name[kPathSize];
    str_copy_n(name, path.c_str(), kPathSize);
    path_strip_ext(name);
    str_append_n(name, ".err", kPathSize);
    return name;
}

std::string arl_err_fallback(const std::string& err)
{
    char name[kPathSize];
    str_copy_n(name, err.c_str(), kPathSize);
    path_strip_dir(name);
    char full[kPathSize];
    str_copy_n(full, path_program_dir(), kPathSize);
    path_add_slash(full);
    str_append_n(full, name, kPathSize);
    return full;
}

// ---- reading lines ----

// The next physical line; false at the end. A line of 1,023 characters
// without its end is reported twice and its rest passed over (*too_long).
bool arl_read_physical(ArlReader& r, std::string& line, bool* too_long)
{
    line.clear();
    *too_long = false;
    if (r.eof)
        return false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(r.file)) != EOF) {
        any = true;
        if (c == '\n' || (r.end_of_line && c != 0 && r.end_of_line->find(char(c)) != std::string::npos))
            break;
        if (line.size() >= std::size_t(kArlLineBytes - 1)) {
            *too_long = true;
            while (c != EOF && c != '\n')
                c = std::fgetc(r.file);
            break;
        }
        line += char(c);
    }
    if (c == EOF)
        r.eof = true;
    if (!any)
        return false;
    ++r.line;
    return true;
}

// The next line that is not blank; false at the end.
bool arl_read_line(ArlReader& r, std::string& line, ArlErrors& errors)
{
    bool too_long = false;
    while (arl_read_physical(r, line, &too_long)) {
        if (too_long) {
            arl_err_entry(errors, r.line, "Line too long.", line);
            arl_err_plain(errors, "*** Line too long. ***\n");
            continue;
        }
        if (!arl_blank(line))
            return true;
    }
    return false;
}

// ---- the rule file ----

int arl_keyword(const std::string& word)
{
    for (const ArlKeyword& k : kArlKeywords)
        if (strcasecmp(word.c_str(), k.word) == 0)
            return k.code;
    return -1;
}

const ArlField* arl_field(const std::string& name)
{
    for (const ArlField& f : kArlFields)
        if (strcasecmp(name.c_str(), f.name) == 0)
            return &f;
    return nullptr;
}

std::vector<std::string> arl_words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && arl_space(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !arl_space(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

void arl_pattern(const std::string& text, std::vector<ArlPat>& out)
{
    for (char c : text)
        out.push_back({c == '?' ? kArlPatAny : c == '*' ? kArlPatStar : kArlPatLiteral, c});
}

// The items of one word; false for a name that is no field.
bool arl_word_items(const ArlRule& rule, const std::string& word, std::vector<ArlItem>& items)
{
    if (word.find('$') == std::string::npos) {
        ArlItem literal;
        literal.field = kArlLiteral;
        literal.type = 3;
        arl_pattern(word, literal.prefix);
        items.push_back(literal);
        return true;
    }
    std::size_t i = 0;
    while (i < word.size()) {
        ArlItem item;
        const std::size_t dollar = word.find('$', i);
        if (dollar == std::string::npos) {
            // characters after the last item: a literal joined to it
            item.field = kArlLiteral;
            arl_pattern(word.substr(i), item.prefix);
            items.push_back(item);
            break;
        }
        arl_pattern(word.substr(i, dollar - i), item.prefix);
        std::size_t end = dollar + 1;
        while (end < word.size() && word[end] != '$' && rule.concat.find(word[end]) == std::string::npos)
            ++end;
        const ArlField* field = arl_field(word.substr(dollar, end - dollar));
        if (!field)
            return false;
        item.field = field->code;
        item.type = field->type;
        i = end;
        if (i < word.size() && word[i] == '$') {
            const std::size_t next = word.find('$', i + 1);
            const std::size_t stop = next == std::string::npos ? word.size() : next;
            arl_pattern(word.substr(i + 1, stop - i - 1), item.suffix);
            i = stop;
            item.joined = i < word.size();
        } else if (i < word.size()) {
            item.joined = true;  // a concatenation character starts the next item
            ++i;
        }
        items.push_back(item);
    }
    return true;
}

int arl_unit_list(int unit) { return unit >= kArlUMil && unit <= kArlUMm ? unit - kArlUMil + 1 : 0; }

// the characters after the keyword
std::string arl_chars(const std::string& rest)
{
    std::string out;
    for (char c : rest)
        if (!arl_space(c))
            out += c;
    return out;
}

// The fields of a rule line (its words) for the field layer; f->fault
// holds what is wrong with a value.
void arl_rule_fields(Fields* f, const std::vector<std::string>& words, const char* keyword)
{
    std::vector<const char*> texts;
    for (const std::string& w : words)
        texts.push_back(w.c_str());
    fields_set(f, texts.data(), int(texts.size()));
    f->record = keyword;
}

// The characters of the decimal codes 1 to 255 after the keyword; a code
// that is not one is a fault.
int arl_char_codes(Fields* f, std::string* out)
{
    for (int i = 1; i < fields_count(f); ++i) {
        std::int64_t v = 0;
        if (!field_int_in(f, i, "character code", 1, 255, &v))
            return 0;
        *out += char(v);
    }
    return 1;
}

// The value lines' fields, the keyword first: a number line holds one
// number, a character-code line at least one code.
constexpr FieldRecord kArlRuleRecords[] = {
    {"HEADER", 2, 2},
    {"VERSION", 2, 2},
    {"SCALE", 2, 2},
    {"NPDELIMITER", 2, -1},
    {"NPIGNORE_CHAR", 2, -1},
};

// The rule's value lines read through the field layer: 1, or 0 with the
// fault in *fault.
int arl_rule_values(ArlRule& rule, int code, const std::vector<std::string>& words, ImportFault* fault,
                    int line)
{
    const char* kind = code == kArlHeader        ? "HEADER"
                       : code == kArlVersion     ? "VERSION"
                       : code == kArlScale       ? "SCALE"
                       : code == kArlNpDelimiter ? "NPDELIMITER"
                       : code == kArlNpIgnore    ? "NPIGNORE_CHAR"
                                                 : nullptr;
    if (!kind)
        return 1;
    Fields f;
    f.fault = fault;
    f.line = line;
    arl_rule_fields(&f, words, kind);
    if (!fields_check(&f, field_record_find(kArlRuleRecords, std::size(kArlRuleRecords), kind)))
        return 0;
    std::int64_t n = 0;
    switch (code) {
    case kArlHeader:
        if (!field_int_in(&f, 1, "line count", 0, INT32_MAX, &n))
            return 0;
        rule.header = int(n);
        return 1;
    case kArlVersion:
        if (!field_int_in(&f, 1, "version", INT32_MIN, INT32_MAX, &n))
            return 0;
        rule.version = int(n);
        return 1;
    case kArlScale: {
        double scale = 0;
        if (!field_real(&f, 1, "scale", &scale))
            return 0;
        if (!(scale > 0))
            return field_fault(&f, 1, "scale", "is not above 0");
        rule.scale = scale;
        return 1;
    }
    case kArlNpDelimiter:
        return arl_char_codes(&f, &rule.delimiters);
    default:
        return arl_char_codes(&f, &rule.ignored);
    }
}

// one rule line after its keyword; an empty text, or the error to report
std::string arl_rule_line(ArlRule& rule, int code, const std::vector<std::string>& words, const std::string& rest,
                          int line)
{
    const std::string value = words.size() > 1 ? words[1] : "";
    ImportFault fault{};
    if (!arl_rule_values(rule, code, words, &fault, line))
        return fault.what;
    if ((code >= 0 && code <= 29) || (code >= kArlUMil && code <= kArlUMm)) {
        if (value.size() > kArlNameMax)
            return "Name too long.";
        if (!value.empty())
            rule.names.insert(rule.names.begin(), ArlShapeName{value, code});
        return "";
    }
    switch (code) {
    case kArlHeader: return "";
    case kArlUnit: {
        const std::string u = arl_upper(value);
        rule.unit = u == "MILS" ? 32 : u == "INCH" ? 33 : u == "CM" ? 34 : u == "MM" ? 35 : rule.unit;
        return "";
    }
    case kArlVersion:
    case kArlScale:
    case kArlNpDelimiter:
    case kArlNpIgnore: return "";
    case kArlName:
    case kArlFileExt:
        if (value.size() > kArlValueMax)
            return "Value too long.";
        (code == kArlName ? rule.name : rule.extension) = value;
        return "";
    case kArlDelimiter: rule.delimiters += arl_chars(rest); return "";
    case kArlIgnore: rule.ignored += arl_chars(rest); return "";
    case kArlConcat: rule.concat += arl_chars(rest); return "";
    case kArlEndOfLine: rule.end_of_line += arl_chars(rest); return "";
    case kArlMultDefs: rule.mult_defs = true; return "";
    case kArlIf: {
        const std::string u = arl_upper(value);
        const int unit = u.rfind("UNIT=", 0) == 0 ? arl_keyword(u.substr(5)) : -1;
        if (unit < kArlUMil || unit > kArlUMm)
            return "Type Not Recognized";
        rule.current = arl_unit_list(unit);
        return "";
    }
    default: break;
    }
    // a line format
    ArlFormat format;
    format.code = code;
    std::size_t first = 1;
    int count = 0;
    if (code == kArlFmtSkipUntil && words.size() > 1 && field_real_form(words[1])) {
        // a first word written as a number is the count of lines, whole
        Fields f;
        f.fault = &fault;
        f.line = line;
        arl_rule_fields(&f, words, "FMT_SKIPUNTIL");
        std::int64_t n = 0;
        if (!field_int_in(&f, 1, "line count", 0, INT32_MAX, &n))
            return fault.what;
        count = int(n);
        first = 2;
    }
    for (std::size_t w = first; w < words.size(); ++w)
        if (!arl_word_items(rule, words[w], format.items))
            return "Unknown field or subfield in ARL file:  ";
    if (code == kArlFmtSkipUntil) {
        if (!format.items.empty()) {
            rule.skip_until.push_back(format);
            rule.skip_count = count;
        }
        return "";
    }
    rule.lists[rule.current].push_back(format);
    return "";
}

// 0 when the rule file is missing or has errors (the errors shown)
int arl_read_rule(AppState* app, const char* path, ArlRule& rule)
{
    rule.unit = app && app->settings && app->settings->unit_system == 1 ? 35 : 32;
    std::FILE* f = std::fopen(path, "r");
    if (!f) {
        char text[kPathSize + 64];
        str_format(text, int(sizeof text), "Cannot find rule file: %s\nCommand abort.", path);
        ui_message_box(app, text, msg_status_text(8));
        return 0;
    }
    ArlErrors errors;
    errors.path = arl_err_name(path);
    errors.subject = path;
    ArlReader reader;
    reader.file = f;
    std::string line;
    while (arl_read_line(reader, line, errors)) {
        std::size_t start = 0;
        while (start < line.size() && arl_space(line[start]))
            ++start;
        if (line[start] == '#')
            continue;
        const std::vector<std::string> words = arl_words(line);
        bool long_word = false;
        for (const std::string& w : words)
            long_word = long_word || w.size() > kArlWordMax;
        if (long_word) {
            arl_err_entry(errors, reader.line, "Word too long.", line);
            continue;
        }
        const int code = arl_keyword(words[0]);
        if (code < 0) {
            arl_err_entry(errors, reader.line, "Type Not Recognized", line);
            continue;
        }
        const std::size_t key_end = line.find(words[0], start) + words[0].size();
        std::string message = arl_rule_line(rule, code, words, line.substr(key_end), reader.line);
        if (message == "Unknown field or subfield in ARL file:  ")
            message += line;
        if (!message.empty())
            arl_err_entry(errors, reader.line, message, line);
        if (code == kArlVersion && rule.version != 1) {
            arl_err_entry(errors, reader.line, "Illegal version number\n", line);
            arl_err_plain(errors, "Illegal version number\n");
        }
    }
    std::fclose(f);
    if (arl_err_close(errors))
        return 0;
    // custom formats are tried last, the last defined first
    for (std::vector<ArlFormat>& list : rule.lists) {
        std::vector<ArlFormat> kept, custom;
        for (ArlFormat& format : list)
            (format.code == kArlFmtCustom ? custom : kept).push_back(format);
        kept.insert(kept.end(), custom.rbegin(), custom.rend());
        list = kept;
    }
    return 1;
}

// ---- matching ----

bool arl_pattern_at(const std::vector<ArlPat>& pattern, const std::string& line, std::size_t& pos)
{
    std::size_t p = pos;
    for (const ArlPat& e : pattern) {
        if (p >= line.size())
            return false;
        if (e.kind != kArlPatAny && line[p] != e.c)
            return false;
        ++p;
    }
    pos = p;
    return true;
}

// the shape code a name stands for, suitable for the format; -1 none
int arl_shape_named(const ArlRule& rule, const std::string& word, int format_code)
{
    for (const ArlShapeName& n : rule.names)
        if (n.code <= 29 && strcasecmp(n.name.c_str(), word.c_str()) == 0 &&
            (format_code == kArlFormat || kArlShapeFormat[n.code] == format_code))
            return n.code;
    return -1;
}

int arl_unit_named(const ArlRule& rule, const std::string& word)
{
    for (const ArlShapeName& n : rule.names)
        if (n.code >= kArlUMil && n.code <= kArlUMm && strcasecmp(n.name.c_str(), word.c_str()) == 0)
            return n.code;
    return -1;
}

// one item at pos; false when it does not match
bool arl_match_item(const ArlRule& rule, const ArlFormat& format, const ArlItem& item, const std::string& line,
                    std::size_t& pos, std::vector<ArlValue>& values)
{
    if (!arl_pattern_at(item.prefix, line, pos))
        return false;
    ArlValue v;
    v.field = item.field;
    const std::size_t start = pos;
    if (item.field == kArlLiteral) {
        // nothing but the pattern
    } else if (item.type == 1 || item.type == 2) {
        std::size_t p = pos;
        if (p < line.size() && line[p] == '-')
            ++p;
        std::size_t digits = 0;
        while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])))
            ++p, ++digits;
        if (item.type == 2 && p < line.size() && line[p] == '.') {
            ++p;
            while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])))
                ++p, ++digits;
        }
        if (!digits)
            return false;
        // a real's exponent belongs to it: 1e-3 is a thousandth, not 1
        if (item.type == 2 && p < line.size() && (line[p] == 'e' || line[p] == 'E')) {
            std::size_t e = p + 1;
            if (e < line.size() && (line[e] == '+' || line[e] == '-'))
                ++e;
            if (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e]))) {
                while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e])))
                    ++e;
                p = e;
            }
        }
        // a number is a whole word unless its suffix or a joined item follows:
        // "12abc" is no number 12
        if (!item.joined && item.suffix.empty() && p < line.size() && !arl_space(line[p]))
            return false;
        v.text = line.substr(start, p - start);
        pos = p;
    } else {
        std::size_t p = pos;
        while (p < line.size() && !arl_space(line[p]))
            ++p;
        std::size_t length = p - pos;
        length = length > item.suffix.size() ? length - item.suffix.size() : 0;
        if (length > kArlValueMax)
            return false;
        v.text = line.substr(pos, length);
        if (item.field == kArlShapeField && arl_shape_named(rule, v.text, format.code) < 0)
            return false;
        pos += length;
    }
    std::size_t after = pos;
    if (!arl_pattern_at(item.suffix, line, after)) {
        if (!item.joined)
            return false;
    } else {
        pos = after;
    }
    if (item.field != kArlLiteral)
        values.push_back(v);
    if (!item.joined)
        while (pos < line.size() && arl_space(line[pos]))
            ++pos;
    return true;
}

// the definitions of the line the format matches; empty when none
std::vector<std::vector<ArlValue>> arl_match(const ArlRule& rule, const ArlFormat& format, const std::string& line)
{
    std::vector<std::vector<ArlValue>> defs;
    std::size_t pos = 0;
    while (pos < line.size() && arl_space(line[pos]))
        ++pos;
    if (format.items.empty())
        return defs;
    for (;;) {
        std::vector<ArlValue> values;
        bool ended = false;
        for (const ArlItem& item : format.items) {
            if (item.field == kArlSkipE) {
                ArlValue end;
                end.field = kArlSkipE;
                values.push_back(end);
                ended = true;
                break;
            }
            if (pos >= line.size() || !arl_match_item(rule, format, item, line, pos, values))
                return {};
        }
        defs.push_back(values);
        if (ended || pos >= line.size())
            return defs;
        if (!rule.mult_defs)
            return {};
    }
}

// ---- applying ----

// v in the rule's unit and scale, as a value and its unit (0 mil, 1 mm)
double arl_size_in(const ArlRule& rule, double v, int* unit)
{
    *unit = 0;
    switch (rule.unit) {
    case 33: return (v < 2.0 ? v * 1000.0 : v) * rule.scale;
    case 34: *unit = 1; return 10.0 * v * rule.scale;
    case 35: *unit = 1; return v * rule.scale;
    default: return v * rule.scale;
    }
}

const char* arl_field_name(int code)
{
    for (const ArlField& f : kArlFields)
        if (f.code == code)
            return f.name;
    return "$?";
}

// Notes in *bad (first only) that the field's number is not one it holds.
bool arl_bad(const ArlValue& v, const char* what, std::string* bad)
{
    if (bad->empty())
        *bad = std::string(arl_field_name(v.field)) + " \"" + v.text + "\" " + what;
    return false;
}

// The field's number read whole; a real beyond any double is noted.
bool arl_number_checked(const ArlValue& v, std::string* bad)
{
    double d = 0;
    return field_parse_real(v.text, &d) || arl_bad(v, "is not a number", bad);
}

bool arl_integer(const ArlValue& v, std::int64_t least, std::int64_t most, std::int32_t* out, std::string* bad)
{
    std::int64_t n = 0;
    if (!field_parse_int(v.text, kFieldIntegerStrict, least, most, &n)) {
        char what[80];
        str_format(what, int(sizeof what), "is outside %lld to %lld", static_cast<long long>(least),
                   static_cast<long long>(most));
        return arl_bad(v, what, bad);
    }
    *out = std::int32_t(n);
    return true;
}

// An angle in degrees times factor (1, or 100 for hundredths).
bool arl_angle(const ArlValue& v, double factor, double* out, std::string* bad)
{
    double d = 0;
    if (!field_parse_real(v.text, &d) || !import_angle_ok(d))
        return arl_bad(v, "is not an angle", bad);
    *out = d * factor;
    return true;
}

// A size in database units (rounded half away from zero); one the
// database cannot hold is noted, never clamped.
bool arl_size_of(const ArlRule& rule, const ArlValue& v, std::int32_t* out, std::string* bad)
{
    double d = 0;
    if (!field_parse_real(v.text, &d))
        return arl_bad(v, "is not a number", bad);
    int unit = 0;
    const double value = arl_size_in(rule, d, &unit);
    const std::int32_t db = std::isfinite(value) ? unit_to_db(value, unit) : 0;
    if (!std::isfinite(value) || unit_out_of_range())
        return arl_bad(v, "is beyond the database limit of 715000000 units", bad);
    *out = db;
    return true;
}

// 1 done, 2 done and the list ends, 0 the format does not apply
int arl_apply(AppState* app, ArlRule& rule, const ArlFormat& format, const std::vector<ArlValue>& values,
              bool* line_error, ArlErrors& errors, int line_number, const std::string& line)
{
    if (format.code == kArlFmtUnit) {
        for (const ArlValue& v : values)
            if (v.field == kArlUnitField) {
                const int unit = arl_unit_named(rule, v.text);
                if (unit < 0)
                    return 0;
                rule.unit = unit;
                rule.current = arl_unit_list(unit);
                return 1;
            }
        return 0;
    }
    if (format.code == kArlFmtSkip)
        return 1;
    if (format.code == kArlFmtSkipEof)
        return 2;
    std::int32_t dcode = -1, apid = -1;
    int shape = -1;
    std::int32_t p[6] = {};
    double angle = 0;
    std::string bad;  // what is wrong with a number the line holds
    for (const ArlValue& v : values) {
        if (v.field == kArlSkipE)
            break;
        std::int32_t n = 0;
        switch (v.field) {
        case 1: if (arl_integer(v, 0, INT32_MAX, &n, &bad)) dcode = n; break;
        case 2: {
            const int s = arl_shape_named(rule, v.text, format.code);
            shape = s >= 0 ? kArlShapeFormat[s] : -1;
            break;
        }
        case 3: case 8: case 23: arl_size_of(rule, v, &p[0], &bad); break;
        case 4: case 9: arl_size_of(rule, v, &p[1], &bad); break;
        case 5: if (arl_integer(v, 1, INT32_MAX, &n, &bad)) apid = n; break;
        case 12: arl_angle(v, 1.0, &angle, &bad); break;
        case 13: arl_size_of(rule, v, &p[2], &bad); break;
        case 14: arl_integer(v, INT32_MIN, INT32_MAX, &p[2], &bad); break;
        case 15: case 17: arl_integer(v, INT32_MIN, INT32_MAX, &p[3], &bad); break;
        case 20: arl_size_of(rule, v, &p[4], &bad); break;
        case 21: {
            double hundredths = 0;
            if (arl_angle(v, 100.0, &hundredths, &bad))
                p[2] = std::int32_t(hundredths);
            break;
        }
        case 22: case 24: arl_size_of(rule, v, &p[5], &bad); break;
        case 25: arl_size_of(rule, v, &p[3], &bad); break;
        case 6: case 19: arl_number_checked(v, &bad); break;  // read, not passed on
        default: break;  // $SKIP, $UNIT
        }
    }
    if (!bad.empty()) {
        // the line makes nothing rather than an aperture of a value it does not hold
        arl_err_entry(errors, line_number, bad, line);
        return 1;
    }
    if (format.code == kArlFmtCustom) {
        shape = kArlFmtCustom;
        std::memset(p, 0, sizeof p);
    }
    const bool numbered = dcode >= 0 || apid >= 0;
    if (!numbered || shape < 0) {
        *line_error = true;
        return 0;
    }
    if (*line_error)
        return 1;
    const int index = dcode >= 0 ? apt_index_of_dcode(int(dcode)) : int(apid - 1);
    char message[kAptTextBytes] = "";
    if (apt_table_add_universal(app->apertures, app, shape, p, angle, index, message) < 0)
        arl_err_entry(errors, line_number, std::string("Error Creating Aperture:  ") + message, line);
    return 1;
}

// 0 the list ended (FMT_SKIPEOF), 1 go on
int arl_convert_line(AppState* app, ArlRule& rule, std::string line, ArlErrors& errors, int line_number)
{
    const std::string original = line;
    for (char& c : line)
        if (rule.delimiters.find(c) != std::string::npos || rule.ignored.find(c) != std::string::npos)
            c = ' ';
    bool line_error = false;
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<ArlFormat> formats = rule.lists[pass == 0 ? 0 : rule.current];
        if (pass == 1 && rule.current == 0)
            break;
        for (const ArlFormat& format : formats) {
            const auto defs = arl_match(rule, format, line);
            int result = 0;
            for (const auto& values : defs)
                result = arl_apply(app, rule, format, values, &line_error, errors, line_number, original);
            if (result == 2)
                return 0;
            if (result == 1)
                return 1;
        }
    }
    arl_err_entry(errors, line_number, "No Matching Format Found", original);
    return 1;
}

bool arl_skip_until_matches(const ArlRule& rule, const std::string& line, bool* eof_format)
{
    *eof_format = false;
    for (const ArlFormat& f : rule.skip_until)
        if (!arl_match(rule, f, line).empty())
            return true;
    for (const ArlFormat& f : rule.lists[rule.current])
        if (!arl_match(rule, f, line).empty()) {
            *eof_format = f.code == kArlFmtSkipEof;
            return true;
        }
    return false;
}

// the rule-file path of the run ("set_arlfile@")
char g_arl_rule_path[kPathSize];

}  // namespace

int arl_find_rule_file(const char* name)
{
    if (!name)
        return 0;
    char tried[kPathSize];
    auto attempt = [&](const char* dir) {
        tried[0] = '\0';
        if (dir) {
            str_copy_n(tried, dir, kPathSize);
            path_add_slash(tried);
        }
        str_append_n(tried, name, kPathSize);
        str_copy_n(g_arl_rule_path, tried, kPathSize);
        return path_exists(tried) != 0;
    };
    const char* kind_dir = path_slot_get(file_kind_dir_slot(kArlRuleKind, 1));
    return attempt(nullptr) || attempt(path_startup_dir()) || (kind_dir && kind_dir[0] && attempt(kind_dir)) ||
                   attempt(path_program_dir())
               ? 1
               : 0;
}

const char* arl_rule_file_path() { return g_arl_rule_path; }

int arl_convert_ex(AppState* app, const char* list, const char* rule_path, int empty_table)
{
    if (!app || !list || !rule_path || !app->apertures)
        return 0;
    ArlRule rule;
    if (!arl_read_rule(app, rule_path, rule))
        return 0;
    std::FILE* f = std::fopen(list, "r");
    if (!f) {
        char text[kPathSize + 64];
        str_format(text, int(sizeof text), "Cannot open the aperture list %s.", list);
        ui_message_box(app, text, msg_status_text(8));
        return 0;
    }
    if (empty_table)
        apt_table_clear_all(app->apertures);
    rule.current = arl_unit_list(rule.unit);
    ArlErrors errors;
    errors.path = arl_err_name(list);
    errors.fallback = arl_err_fallback(errors.path);
    errors.subject = list;
    ArlReader reader;
    reader.file = f;
    reader.end_of_line = &rule.end_of_line;
    std::string line;
    bool have = true;
    for (int i = 0; i < rule.header && have; ++i)
        have = arl_read_line(reader, line, errors);
    bool ended = false;
    if (have && rule.skip_count >= 0) {
        // from the last line read (the header's last) on
        bool eof_format = false;
        bool found = rule.header > 0 && arl_skip_until_matches(rule, line, &eof_format);
        while (!found && (have = arl_read_line(reader, line, errors)))
            found = arl_skip_until_matches(rule, line, &eof_format);
        ended = eof_format;
        for (int i = 0; i < rule.skip_count && have && !ended; ++i)
            have = arl_read_line(reader, line, errors);
    }
    if (!have) {
        char text[2 * kPathSize + 64];
        str_format(text, int(sizeof text), "No aperture was found in %s using rule file %s.", list, rule_path);
        arl_err_plain(errors, text);
    } else {
        while (!ended && arl_read_line(reader, line, errors))
            ended = arl_convert_line(app, rule, line, errors, reader.line) == 0;
    }
    std::fclose(f);
    // lines the list could not give are an error shown: a batch run fails
    if (arl_err_close(errors))
        app_note_error();
    return 1;
}

int arl_convert(AppState* app, const char* list, const char* rule_path)
{
    return arl_convert_ex(app, list, rule_path, 0);
}

namespace {

int arl_load(AppState* app, const char* file, int empty_table)
{
    if (!app || !file)
        return 0;
    ui_cursor_wait();
    ui_flash(app, "Loading Aperture file %s", file);
    // the list becomes the design's aperture file, proposed by Export Gerber
    str_copy_n(gbr_export_gap_name(), file, kPathSize);
    app_mark_modified(app);
    const int ok = arl_convert_ex(app, file, g_arl_rule_path, empty_table);
    if (ok) {
        apt_undefined_check(app, app->apertures, 1);
        ui_toolbar_fill_dcodes(app);
    }
    ui_flash_close(app);
    ui_cursor_arrow();
    return ok;
}

}  // namespace

int arl_merge_aperture_file(AppState* app, const char* file) { return arl_load(app, file, 0); }

// the table is emptied only once the rule was read and the list opened
int arl_load_aperture_file(AppState* app, const char* file) { return arl_load(app, file, 1); }

int mc_set_arlfile(const char* name) { return arl_find_rule_file(name); }

int mc_load_aperfile(AppState* app, const char* file) { return arl_load_aperture_file(app, file); }

int mc_merge_aperfile(AppState* app, const char* file, int) { return arl_merge_aperture_file(app, file); }
