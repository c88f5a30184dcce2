// ODB++ text files: the keyword table, the job's error log, the read-only
// mapped reader with its line and field scanner, the buffered writer and the
// record file that hands a file to its root record.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "odb/odb_text.h"

// ---- keyword table ------------------------------------------------------------------

namespace {
// Entry 0 and entry 148 are empty: "no keyword".
const char* const kOdbKeywords[kOdbKeywordCount + 2] = {
    "",
    "A", "AFFECTING_BOM", "AFFECTING_BOM_CHANGED", "ALL", "ANGLE", "B", "BIT", "BOARD", "BOOLEAN",
    "BOTTOM_ACTIVE", "BY", "C", "CE", "CHAR", "CMP", "COL", "COMPONENT", "CONTEXT", "CR", "CT", "DEF",
    "DEFERRED", "DELETED", "DISABLED", "DCODE", "DOCUMENT", "DRILL", "DRILL_SIZE", "DX", "DY", "E", "ECHAR",
    "END_NAME", "ENTITY", "F", "FEATURE", "FGR", "FID", "FINISH_SIZE", "FLOAT", "FORCE_LIB", "GREEN", "H",
    "HDR", "IMMEDIATE", "INCH_MM", "INTEGER", "JOB", "L", "LAYER", "LEFT_ACTIVE", "LINE", "LYR", "M",
    "MAX_LEN", "MAX_VAL", "MAX_TOL", "MIL_MICRONS", "MIN_LEN", "MIN_VAL", "MIN_TOL", "MIRROR", "MISC", "MIXED",
    "N", "NAME", "NEGATIVE", "NET", "NO", "NO_MIRROR", "NO_UNITS", "NON_PLATED", "NUM", "NX", "NY", "OB",
    "OC", "OE", "OFFSET", "OLD_NAME", "ONLINE_DRC_BEEP_TONE", "ONLINE_DRC_BEEP_VOL", "ONLINE_DRC_MODE",
    "ONLINE_DRC_NAME", "ONLINE_DRC_STAT", "ONLINE_DRC_TIME", "ONLINE_NET_BEEP_TONE", "ONLINE_NET_BEEP_VOL",
    "ONLINE_NET_MODE", "ONLINE_NET_STAT", "ONLINE_NET_TIME", "optimize", "OPTION", "OPTIONS", "OS", "P",
    "PIN", "PLN", "PKG", "PLATED", "POLARITY", "POSITIVE", "POWER_GROUND", "PROMPT", "PRP", "RC", "RED",
    "RIGHT_ACTIVE", "ROUT", "ROW", "S", "SE", "SIGNAL", "SILK_SCREEN", "SNT", "SOLDER_MASK", "SOLDER_PASTE",
    "SQ", "STACKUP", "staggered", "START_NAME", "STEP", "STEP-REPEAT", "SYMBOL", "T", "TEXT", "THICKNESS",
    "TOOLS", "TOP", "TOP_ACTIVE", "TRC", "TYPE", "UNITS", "USER_PARAMS", "V", "VIA", "WHEEL", "X", "X_DATUM",
    "X_ORIGIN", "XSIZE", "Y", "Y_DATUM", "YELLOW", "YES", "Y_ORIGIN", "YSIZE",
    "",
};
}  // namespace

const char* odb_keyword(int number)
{
    return number >= 1 && number <= kOdbKeywordCount ? kOdbKeywords[number] : "";
}

int kw_is(const char* token, int number)
{
    if (!token || !*token || number < 1 || number > kOdbKeywordCount)
        return 0;
    return strcasecmp(token, kOdbKeywords[number]) == 0;
}

int kw_is(const OdbName& token, int number)
{
    return kw_is(token.c_str(), number);
}

int kw_starts(const char* token, int number)
{
    if (!token || number < 1 || number > kOdbKeywordCount)
        return 0;
    const size_t n = std::strlen(kOdbKeywords[number]);
    return std::strlen(token) >= n && strncasecmp(token, kOdbKeywords[number], n) == 0;
}

int kw_length(int number)
{
    return number >= 1 && number <= kOdbKeywordCount ? int(std::strlen(kOdbKeywords[number])) : 0;
}

// ---- error log ----------------------------------------------------------------

OdbNode* OdbErrorLine::CloneNode() const
{
    return new OdbErrorLine(*this);
}

OdbErrorLog::~OdbErrorLog()
{
    clear();
}

void OdbErrorLog::clear()
{
    if (stream_open_ && stream_)
        std::fclose(stream_);
    stream_ = nullptr;
    stream_open_ = 0;
    lines_.Clear();
    error_count_ = 0;
}

void OdbErrorLog::add(const char* text)
{
    OdbErrorLine* line = new OdbErrorLine;
    if (!line)
        return;
    line->text.assign(text);
    lines_.Add(line);
    ++line_count_;
}

void OdbErrorLog::add_file_header(const char* path)
{
    if (error_count_ >= kOdbLogErrorCap)
        return;
    char entry[kOdbLogEntryMax + 1];
    std::snprintf(entry, sizeof entry, "FILE: %s", shown_path(path).c_str());
    add("");
    add(entry);
    add("");
}

void OdbErrorLog::set_archive(const char* tree, const char* archive)
{
    tree_ = tree ? tree : "";
    archive_ = archive ? archive : "";
}

std::string OdbErrorLog::shown_path(const char* path) const
{
    const std::string p = path ? path : "";
    if (tree_.empty() || p.compare(0, tree_.size(), tree_) != 0)
        return p;
    std::size_t rest = tree_.size();
    while (rest < p.size() && p[rest] == '/')
        ++rest;
    if (rest == tree_.size() && rest < p.size())
        return p;  // a sibling folder whose name starts with the tree's
    return archive_ + ", " + p.substr(rest);
}

std::string OdbErrorLog::member_name(const char* job, const char* member) const
{
    if (!archive_.empty())
        return archive_ + ", " + (member ? member : "");
    if (!job || !*job)
        return member ? member : "";
    return std::string(job) + "/" + (member ? member : "");
}

void OdbErrorLog::add_line_error(long line, const char* text)
{
    if (error_count_ >= kOdbLogErrorCap)
        return;
    char entry[kOdbLogEntryMax + 1];
    std::snprintf(entry, sizeof entry, "LINE: %ld; %s", line, text ? text : "");
    add(entry);
    ++error_count_;
}

void OdbErrorLog::add_error(const char* text)
{
    if (error_count_ >= kOdbLogErrorCap)
        return;
    add(text ? text : "");
    ++error_count_;
}

void OdbErrorLog::prepare_path(const char* path)
{
    if (path_prepared_)
        return;
    path_.assign(path);
    if (std::strrchr(path_.c_str(), '.'))
        path_.cut_at_last('.');
    path_.append(".err");
    std::remove(path_.c_str());
    path_prepared_ = 1;
}

int OdbErrorLog::save(const char* path)
{
    if (!path || !*path)
        return 0;
    stream_ = std::fopen(path, "w");
    if (!stream_)
        return 0;
    stream_open_ = 1;
    OdbEach<OdbErrorLine> each(lines_);
    while (OdbErrorLine* line = each.Next())
        std::fprintf(stream_, "%s\n", line->text.c_str());
    std::fprintf(stream_, "\n%ld error(s) detected.\n", long(error_count_));
    std::fclose(stream_);
    stream_ = nullptr;
    stream_open_ = 0;
    return 1;
}

long OdbErrorLog::text_size() const
{
    long size = 32;
    OdbEach<OdbErrorLine> each(lines_);
    while (OdbErrorLine* line = each.Next())
        size += line->text.length() + 4;
    return size;
}

void OdbErrorLog::text(char* buffer, long size) const
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = '\0';
    long used = 0;
    auto put = [&](const char* piece) {
        const long n = long(std::strlen(piece));
        const long room = size - 1 - used;
        const long take = n < room ? n : room;
        std::memcpy(buffer + used, piece, size_t(take > 0 ? take : 0));
        used += take > 0 ? take : 0;
        buffer[used] = '\0';
    };
    OdbEach<OdbErrorLine> each(lines_);
    while (OdbErrorLine* line = each.Next()) {
        put(" ");
        put(line->text.c_str());
        put(" \r\n");
    }
    char tail[48];
    std::snprintf(tail, sizeof tail, "  \r\n %ld error(s) detected.", long(error_count_));
    put(tail);
}

// ---- mapped file ----------------------------------------------------------------------

int OdbMappedFile::open(const char* path)
{
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        close();
        return 0;
    }
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
        close();
        return 0;
    }
    madvise(p, size_t(st.st_size), MADV_SEQUENTIAL);
    view = static_cast<const char*>(p);
    size = long(st.st_size);
    return 1;
}

void OdbMappedFile::close()
{
    if (view)
        munmap(const_cast<char*>(view), size_t(size));
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    view = nullptr;
    size = 0;
}

// ---- text file -------------------------------------------------------------------------

OdbTextFile::~OdbTextFile()
{
    close();
    title_.clear();
}

int OdbTextFile::open_write(const char* path)
{
    if (open_)
        return 1;
    out_ = std::fopen(path, "wb");
    if (!out_)
        return 0;
    path_.assign(path);
    mapped_ = 0;
    open_ = true;
    at_end_ = false;
    return 1;
}

int OdbTextFile::open_buffer(const char* data, long size, const char* name)
{
    if (open_)
        return 1;
    path_.assign(name);
    view_ = data;
    size_ = data ? size : 0;
    line_ = 1;
    line_start_ = line_end_ = view_;
    cursor_ = token_start_ = nullptr;
    mapped_ = 1;
    open_ = true;
    at_end_ = size_ == 0;
    errors_ = 0;
    cut_reported_ = false;
    return 1;
}

int OdbTextFile::open_read(const char* path)
{
    if (open_)
        return 1;
    if (!path || !map_.open(path))
        return 0;
    return open_buffer(map_.view, map_.size, path);
}

void OdbTextFile::close()
{
    if (!open_)
        return;
    if (out_)
        std::fclose(out_);
    out_ = nullptr;
    map_.close();
    view_ = line_start_ = line_end_ = cursor_ = token_start_ = nullptr;
    size_ = 0;
    open_ = false;
    at_end_ = true;
}

int OdbTextFile::next_line(const char** start, const char** end)
{
    if (!view_)
        return 0;
    const char* const stop = view_ + size_;
    const char* p = line_end_ ? line_end_ : view_;
    for (;;) {
        while (p < stop && (*p == '\r' || *p == '\n')) {
            if (*p == '\n')
                ++line_;
            ++p;
        }
        if (p >= stop) {
            line_start_ = line_end_ = cursor_ = token_start_ = stop;
            at_end_ = true;
            return 0;
        }
        const char* e = p;
        while (e < stop && *e != '\r' && *e != '\n')
            ++e;
        const char* q = p;
        while (q < e && *q == ' ')
            ++q;
        if (q == e || *q == '#') {
            p = e;
            continue;
        }
        line_start_ = p;
        line_end_ = e;
        cursor_ = p;
        token_start_ = nullptr;
        *start = p;
        *end = e;
        return 1;
    }
}

static bool odb_in_set(const char* set, char c)
{
    // the sets are a few characters: a walk costs less than a call per test
    if (!set || c == '\0')
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

void OdbTextFile::skip_delimiters(const char* set)
{
    if (!set || !*set)
        set = " \t";
    if (!cursor_)
        cursor_ = line_end_;
    while (cursor_ < line_end_ && odb_in_set(set, *cursor_))
        ++cursor_;
    token_start_ = cursor_;
}

void OdbTextFile::rest_of_line(const char** start, const char** end, const char* set)
{
    skip_delimiters(set);
    *start = cursor_;
    *end = line_end_;
    cursor_ = line_end_;
}

char OdbTextFile::peek_char(const char* set)
{
    skip_delimiters(set);
    return cursor_ < line_end_ ? *cursor_ : '\0';
}

void OdbTextFile::take_char()
{
    if (cursor_ && cursor_ < line_end_) {
        token_start_ = cursor_;
        ++cursor_;
    }
}

void OdbTextFile::raw_field(const char** start, const char** end, const char* stops)
{
    if (!cursor_)
        cursor_ = line_end_;
    const char* p = cursor_;
    while (p < line_end_ && !odb_in_set(stops, *p))
        ++p;
    *start = cursor_;
    *end = p;
    token_start_ = cursor_;
    cursor_ = p;
}

int OdbTextFile::next_field(const char** start, const char** end, const char* single_chars, const char* delimiters)
{
    skip_delimiters(delimiters);
    *start = *end = cursor_;
    if (cursor_ >= line_end_)
        return 0;
    const char* field_delims = delimiters && *delimiters ? delimiters : " ";
    const char* p = cursor_ + 1;
    if (!odb_in_set(single_chars, *cursor_))
        while (p < line_end_ && !odb_in_set(single_chars, *p) && !odb_in_set(field_delims, *p))
            ++p;
    *start = cursor_;
    *end = p;
    cursor_ = p;
    return 1;
}

int OdbTextFile::quoted_field(const char** start, const char** end, const char* delimiters)
{
    skip_delimiters(delimiters);
    *start = *end = cursor_;
    if (cursor_ >= line_end_)
        return 0;
    const unsigned char open = static_cast<unsigned char>(*cursor_);
    const char close = open == 0x91 ? char(0x92) : char(open);
    const char* last = nullptr;
    for (const char* p = cursor_ + 1; p < line_end_; ++p)
        if (*p == close)
            last = p;
    if (!last) {
        report_error("Unmatched quote");
        *start = cursor_ + 1;
        *end = line_end_;
        cursor_ = line_end_;
        return 1;
    }
    *start = cursor_ + 1;
    *end = last;
    cursor_ = last + 1;
    return 1;
}

void OdbTextFile::report_error(const char* text)
{
    if (!reporting_)
        return;
    if (log_) {
        if (errors_ == 0)
            log_->add_file_header(path_.c_str());
        log_->add_line_error(line_, text);
    }
    ++errors_;
}

namespace {

// The fields of the records of the line files, by record kind, after the
// keyword (field 1): the names a fault at one of them gives.
struct OdbFieldNames {
    const char* kind;
    const char* names[14];
};
const OdbFieldNames kOdbFieldNames[] = {
    {"P", {"x", "y", "symbol", "polarity", "D-code", "orientation"}},
    {"L", {"xs", "ys", "xe", "ye", "symbol", "polarity", "D-code"}},
    {"A", {"xs", "ys", "xe", "ye", "xc", "yc", "symbol", "polarity", "D-code", "clockwise"}},
    {"T", {"x", "y", "font", "polarity", "orientation", "xsize", "ysize", "width factor", "text", "version"}},
    {"B", {"x", "y", "barcode", "font", "polarity", "orientation", "char", "w", "h", "full ASCII", "checksum",
           "background", "add string", "string position"}},
    {"S", {"polarity", "D-code"}},
    {"OB", {"x", "y", "island or hole"}},
    {"OS", {"x", "y"}},
    {"OC", {"xe", "ye", "xc", "yc", "clockwise"}},
    {"CMP", {"package", "x", "y", "rotation", "mirror", "name", "part"}},
    {"TOP", {"pin", "x", "y", "rotation", "mirror", "net", "subnet", "name"}},
    {"PRP", {"name", "value"}},
    {"LINE", {"xs", "ys", "xe", "ye", "polarity", "shape", "width"}},
    {"CHAR", {"character"}},
    {"XSIZE", {"size"}},
    {"YSIZE", {"size"}},
    {"OFFSET", {"offset"}},
    {"HDR", {"source"}},
    {"NET", {"name"}},
    {"SNT", {"kind"}},
    {"FID", {"type", "layer", "feature"}},
    {"FGR", {"type"}},
    {"PKG", {"name", "pitch", "xmin", "ymin", "xmax", "ymax"}},
    {"PIN", {"name", "type", "x", "y", "hole", "electrical type", "mount type"}},
    {"RC", {"x", "y", "width", "height"}},
    {"CR", {"x", "y", "radius"}},
    {"SQ", {"x", "y", "half side"}},
    {"DCODE", {"symbol", "angle", "mirror"}},
};

// The name of field n (from 1, the keyword the first) of a record kind;
// null when the kind or the field is not in the table.
const char* odb_field_name(const char* kind, int n)
{
    if (n < 2)
        return nullptr;
    // a wheel's D-code lines carry their number in the keyword ("DCODE12")
    std::size_t length = std::strlen(kind);
    if (strncasecmp(kind, "DCODE", 5) == 0)
        length = 5;
    for (const OdbFieldNames& entry : kOdbFieldNames)
        if (std::strlen(entry.kind) == length && strncasecmp(entry.kind, kind, length) == 0)
            return n - 2 < int(std::size(entry.names)) ? entry.names[n - 2] : nullptr;
    return nullptr;
}

}  // namespace

void OdbTextFile::report_field_error(const char* what, const char* start, const char* end)
{
    if (record_.empty() || field_no_ < 1) {
        report_error(what);
        return;
    }
    char where[kOdbNameMax + 64];
    const char* name = odb_field_name(record_.c_str(), field_no_);
    if (name)
        std::snprintf(where, sizeof where, "%s record: field %d (%s)", record_.c_str(), field_no_, name);
    else
        std::snprintf(where, sizeof where, "%s record: field %d", record_.c_str(), field_no_);
    char text[kOdbLogEntryMax + 1];
    if (start && end > start) {
        const int length = int(end - start);
        std::snprintf(text, sizeof text, "%s \"%.*s\": %s", where, length < 40 ? length : 40, start, what);
    } else {
        std::snprintf(text, sizeof text, "%s: %s", where, what);
    }
    report_error(text);
}

void OdbTextFile::report_error_at(long line, const char* text)
{
    const long current = line_;
    line_ = line;
    report_error(text);
    line_ = current;
}

void OdbTextFile::copy_bounded(OdbName* into, const char* begin, const char* end)
{
    if (!into->assign(begin, end))
        report_cut();
}

void OdbTextFile::report_cut()
{
    if (cut_reported_)
        return;
    cut_reported_ = true;
    report_error("Text value too long");
}

// ---- writer --------------------------------------------------------------------------

void OdbTextFile::printf(const char* format, ...)
{
    if (!out_)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(out_, format, args);
    va_end(args);
}

void OdbTextFile::write_keyword(int index)
{
    if (index >= 1 && index <= kOdbKeywordCount)
        printf("%s", odb_keyword(index));
}

void OdbTextFile::write_cstr(const char* text)
{
    if (text && *text)
        printf("%s", text);
}

void OdbTextFile::write_int_bare(long n) { printf("%ld", n); }
void OdbTextFile::write_real_bare(double x) { printf("%lg", x); }
void OdbTextFile::write_char_bare(char ch) { printf("%c", ch); }

void OdbTextFile::write_ctext(const char* text)
{
    if (text && *text)
        printf(" %s", text);
    else
        printf(" \"\"");
}

void OdbTextFile::write_quoted(const OdbName& s, char quote)
{
    if (s.empty())
        printf(" \"\"");
    else if (quote)
        printf(" %c%s%c", quote, s.c_str(), quote);
    else if (!std::strchr(s.c_str(), '"'))
        printf(" \"%s\"", s.c_str());
    else
        printf(" '%s'", s.c_str());
}

void OdbTextFile::write_char(char ch) { printf(" %c", ch); }

void OdbTextFile::write_flag_char(bool flag, char yes, char no, bool lower)
{
    char ch = flag ? yes : no;
    if (lower && ch >= 'A' && ch <= 'Z')
        ch = char(ch - 'A' + 'a');
    printf(" %c", ch);
}

void OdbTextFile::write_int(long n) { printf(" %ld", n); }
void OdbTextFile::write_real(double x) { printf(" %.4f", x); }
void OdbTextFile::write_point(double x, double y) { printf(" %.4f %.4f", x, y); }

void OdbTextFile::write_comment(const char* text)
{
    if (text && *text)
        printf("#%s\n", text);
    else
        printf("#\n");
}

void OdbTextFile::line_end() { printf("\n"); }

// ---- record file -----------------------------------------------------------------------

int OdbRecordFile::write_contents()
{
    return root_ ? root_->Write(this) : 0;
}

int OdbRecordFile::read_contents()
{
    OdbName name(80);
    if (OdbFile* file = root_ ? root_->AsFile() : nullptr)
        set_sets(file->TokenChars(), file->Separators());
    if (read_record_name(&name) && root_)
        root_->Read(this, &name);
    ui_cursor_wait();
    return errors_ == 0;
}

int OdbRecordFile::field(const char** start, const char** end)
{
    ++field_no_;
    return next_field(start, end, single_, delimiters_);
}

int OdbRecordFile::read_record_name(OdbName* name)
{
    const char *start, *end;
    name->clear();
    record_.clear();
    field_no_ = 0;
    if (!next_line(&start, &end))
        return 0;
    field_no_ = 1;
    skip_delimiters(delimiters_);
    // a one-character token ("$", "@", ";" ...) is a record type of its own
    if (cursor_ < line_end_ && odb_in_set(single_, *cursor_)) {
        start = cursor_;
        end = ++cursor_;
        copy_bounded(name, start, end);
        record_.assign(name->c_str());
        return 1;
    }
    next_field(&start, &end, nullptr, delimiters_);
    copy_bounded(name, start, end);
    if (!is_legal_name(start, end))
        report_error("Invalid name");
    else
        record_.assign(name->c_str());
    return 1;
}

int OdbRecordFile::read_rest(OdbName* text)
{
    const char *start, *end;
    rest_of_line(&start, &end, delimiters_);
    copy_bounded(text, start, end);
    return 1;
}

int OdbRecordFile::read_text(OdbName* text)
{
    const char *start, *end;
    if (!field(&start, &end)) {
        report_field_error("Missing text value", nullptr, nullptr);
        text->clear();
        last_start_ = last_end_ = nullptr;
        return 1;
    }
    last_start_ = start;
    last_end_ = end;
    copy_bounded(text, start, end);
    return 1;
}

int OdbRecordFile::read_quoted_text(OdbName* text)
{
    const char *start, *end;
    ++field_no_;
    if (!quoted_field(&start, &end, delimiters_)) {
        report_field_error("Missing text value", nullptr, nullptr);
        text->clear();
        return 1;
    }
    copy_bounded(text, start, end);
    return 1;
}

int OdbRecordFile::read_char(char* ch)
{
    const char *start, *end;
    *ch = '\0';
    last_start_ = last_end_ = nullptr;
    if (!field(&start, &end)) {
        report_field_error("Missing single character value", nullptr, nullptr);
        return 0;
    }
    *ch = *start;
    if (end - start != 1)
        report_field_error("Missing single character value", start, end);
    last_start_ = start;
    last_end_ = end;
    return 1;
}

int OdbRecordFile::get_flag(std::uint8_t* flag, char yes, char no)
{
    char ch;
    if (!read_char(&ch))
        return 0;
    ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (ch == yes || ch == no) {
        *flag = ch == yes;
        return 1;
    }
    *flag = 0;
    report_field_error("Unexpected character value", last_start_, last_end_);
    return 0;
}

// Numbers are converted from a bounded copy of the field, which must hold
// the whole number and nothing else: a missing field is 0; a field that is
// not a number (letters, a number with more after it, one beyond the type or
// not finite) is reported and leaves the value as it was. The error is
// counted and the result is always 1. An integer may be written as an
// integral real ("1.0"): the format's writers convert reals with %d.
namespace {

bool odb_number_text(const char* text, long* out)
{
    std::int64_t v = 0;
    if (!field_parse_int(text, kFieldIntegralReal, LONG_MIN, LONG_MAX, &v))
        return false;
    *out = long(v);
    return true;
}

bool odb_number_text(const char* text, double* out) { return field_parse_real(text, out); }

}  // namespace

template <class T>
int OdbRecordFile::number_field(T* value, const char* missing, const char* invalid)
{
    const char *start, *end;
    last_start_ = last_end_ = nullptr;
    if (!field(&start, &end)) {
        report_field_error(missing, nullptr, nullptr);
        *value = 0;
        return 1;
    }
    last_start_ = start;
    last_end_ = end;
    const long length = long(end - start);
    T v = *value;
    bool ok = length < long(sizeof scratch_);
    if (ok) {
        std::memcpy(scratch_, start, size_t(length));
        scratch_[length] = '\0';
        ok = odb_number_text(scratch_, &v);
    }
    if (!ok) {
        report_field_error(invalid, start, end);
        return 1;
    }
    *value = v;
    return 1;
}

int OdbRecordFile::get_long_field(long* value)
{
    return number_field(value, "Missing integer value", "Invalid integer value");
}

int OdbRecordFile::get_int_field(std::int32_t* value)
{
    long v = *value;
    get_long_field(&v);
    if (v < INT32_MIN || v > INT32_MAX) {
        report_field_error("Integer value out of range", last_start_, last_end_);
        return 1;
    }
    *value = std::int32_t(v);
    return 1;
}

int OdbRecordFile::get_real_field(double* value)
{
    return number_field(value, "Missing floating point value", "Invalid floating point value");
}

int OdbRecordFile::get_coord_field(double* inches)
{
    double v = *inches;
    const std::int32_t errors = errors_;
    get_real_field(&v);
    if (errors_ != errors)
        return 1;
    // the value in the database's units must fit the database
    if (!import_coord_ok(v * kOdbUnitsPerInch)) {
        report_field_error("Coordinate or size out of range", last_start_, last_end_);
        return 1;
    }
    *inches = v;
    return 1;
}

int OdbRecordFile::get_point_field(double* x, double* y)
{
    get_coord_field(x);
    get_coord_field(y);
    return 1;
}

int OdbRecordFile::get_angle_field(double* degrees)
{
    double v = *degrees;
    const std::int32_t errors = errors_;
    get_real_field(&v);
    if (errors_ != errors)
        return 1;
    if (!import_angle_ok(v)) {
        report_field_error("Rotation out of range", last_start_, last_end_);
        return 1;
    }
    *degrees = v;
    return 1;
}

bool odb_parse_int32(const char* text, std::int32_t* out)
{
    return text && field_parse_int32(text, kFieldIntegralReal, out);
}

int odb_read_file(OdbRecordFile* file, const char* path, OdbErrorLog* log)
{
    if (!file->open_read(path))
        return 0;
    file->set_log(log);
    const int ok = file->read_contents();
    file->close();
    return ok;
}

int odb_write_file(OdbRecordFile* file, const char* path)
{
    if (!file->open_write(path))
        return 0;
    const int ok = file->write_contents();
    file->close();
    return ok;
}
