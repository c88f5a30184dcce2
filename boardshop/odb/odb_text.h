// ODB++ text files: the job's error log, the mapped reader with its line and
// field scanner, the buffered writer, and the record file that binds a file
// to the record that reads and writes it. The keyword table lives here too:
// every file names its keywords by number.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "odb/odb_names.h"
#include "odb/odb_records.h"

// ---- keyword table: 147 keywords numbered from 1, compared ignoring case ---

constexpr int kOdbKeywordCount = 147;
enum OdbKeyword {
    kKwNone = 0,
    kKwAFFECTING_BOM = 2, kKwAFFECTING_BOM_CHANGED = 3, kKwALL = 4, kKwANGLE = 5, kKwBIT = 7, kKwBOARD = 8, kKwBOOLEAN = 9, kKwBOTTOM_ACTIVE = 10,
    kKwCOL = 16, kKwCOMPONENT = 17, kKwCONTEXT = 18, kKwDEF = 21, kKwDEFERRED = 22, kKwDELETED = 23,
    kKwDISABLED = 24, kKwDOCUMENT = 26, kKwDRILL = 27, kKwDRILL_SIZE = 28, kKwDX = 29, kKwDY = 30,
    kKwEND_NAME = 33, kKwENTITY = 34, kKwFEATURE = 36, kKwFINISH_SIZE = 39, kKwFLOAT = 40, kKwFORCE_LIB = 41,
    kKwGREEN = 42, kKwH = 43, kKwIMMEDIATE = 45, kKwINCH_MM = 46, kKwINTEGER = 47, kKwJOB = 48,
    kKwLAYER = 50, kKwLEFT_ACTIVE = 51, kKwMAX_LEN = 55, kKwMAX_VAL = 56, kKwMAX_TOL = 57,
    kKwMIL_MICRONS = 58, kKwMIN_LEN = 59, kKwMIN_VAL = 60, kKwMIN_TOL = 61, kKwMIRROR = 62, kKwMISC = 63,
    kKwMIXED = 64, kKwNAME = 66, kKwNEGATIVE = 67, kKwNO = 69, kKwNO_UNITS = 71, kKwNON_PLATED = 72,
    kKwNUM = 73, kKwNX = 74, kKwNY = 75, kKwOLD_NAME = 80, kKwONLINE_DRC_BEEP_TONE = 81,
    kKwONLINE_DRC_BEEP_VOL = 82, kKwONLINE_DRC_MODE = 83, kKwONLINE_DRC_NAME = 84, kKwONLINE_DRC_STAT = 85,
    kKwONLINE_DRC_TIME = 86, kKwONLINE_NET_BEEP_TONE = 87, kKwONLINE_NET_BEEP_VOL = 88,
    kKwONLINE_NET_MODE = 89, kKwONLINE_NET_STAT = 90, kKwONLINE_NET_TIME = 91, kKwoptimize = 92,
    kKwOPTION = 93, kKwOPTIONS = 94, kKwPLATED = 100, kKwPOLARITY = 101, kKwPOSITIVE = 102,
    kKwPOWER_GROUND = 103, kKwPROMPT = 104, kKwPRP = 105, kKwRED = 107, kKwRIGHT_ACTIVE = 108, kKwROUT = 109,
    kKwROW = 110, kKwSIGNAL = 113, kKwSILK_SCREEN = 114, kKwSOLDER_MASK = 116, kKwSOLDER_PASTE = 117,
    kKwSTACKUP = 119, kKwstaggered = 120, kKwSTART_NAME = 121, kKwSTEP = 122, kKwSTEP_REPEAT = 123,
    kKwSYMBOL = 124, kKwTEXT = 126, kKwTHICKNESS = 127, kKwTOOLS = 128, kKwTOP = 129, kKwTOP_ACTIVE = 130,
    kKwTYPE = 132, kKwUNITS = 133, kKwUSER_PARAMS = 134, kKwVIA = 136, kKwWHEEL = 137, kKwX = 138,
    kKwX_DATUM = 139, kKwX_ORIGIN = 140, kKwY = 142, kKwY_DATUM = 143, kKwYELLOW = 144, kKwYES = 145,
    kKwY_ORIGIN = 146,
};
// the keyword's text, "" outside 1..147
const char* odb_keyword(int number);
int kw_is(const char* token, int number);
int kw_is(const OdbName& token, int number);
int kw_starts(const char* token, int number);
int kw_length(int number);

// ---- error log ----------------------------------------------------------------

constexpr int kOdbLogEntryMax = 511;
constexpr int kOdbLogErrorCap = 100;

class OdbErrorLine : public OdbNode {
public:
    OdbNode* CloneNode() const override;
    OdbName text{kOdbLogEntryMax};
};

// The errors of one job, with the file and line they came from.
class OdbErrorLog : public OdbObject {
public:
    virtual ~OdbErrorLog();
    virtual void clear();

    void add_file_header(const char* path);
    void add_line_error(long line, const char* text);
    // A job unpacked from an archive: files under tree (the unpacked job
    // folder, which is deleted after the import) are named in the log as
    // "ARCHIVE, MEMBER" with the member's path inside the job.
    void set_archive(const char* tree, const char* archive);
    // How the log names the file at path: the archive and member, or path.
    std::string shown_path(const char* path) const;
    // How the log names a member of the job given by its path inside it:
    // "ARCHIVE, MEMBER", or "JOB/MEMBER" for a job read in place.
    std::string member_name(const char* job, const char* member) const;
    void add_error(const char* text);
    // the ".err" path beside path; the first call only
    void prepare_path(const char* path);
    int save(const char* path);
    long text_size() const;
    // the dialog's text into buffer (at least text_size bytes)
    void text(char* buffer, long size) const;

    const OdbRecordList& lines() const { return lines_; }
    std::int32_t line_count() const { return line_count_; }
    std::int32_t error_count() const { return error_count_; }
    const char* log_path() const { return path_.c_str(); }

private:
    void add(const char* text);
    OdbRecordList lines_;
    OdbName path_{4096};
    std::string tree_;     // the unpacked job folder, "" for a job read in place
    std::string archive_;  // the archive it came from
    std::FILE* stream_ = nullptr;
    std::int32_t line_count_ = 0;
    std::int32_t error_count_ = 0;
    std::uint8_t stream_open_ = 0;
    std::uint8_t path_prepared_ = 0;
};

// ---- text file: mapped reader, scanner, writer -------------------------------------

// A read-only memory map of a whole file (POSIX); empty files are not mapped.
struct OdbMappedFile {
    int fd = -1;
    const char* view = nullptr;
    long size = 0;
    int open(const char* path);
    void close();
};

class OdbTextFile : public OdbObject {
public:
    OdbTextFile() = default;
    OdbTextFile(const OdbTextFile&) = delete;
    OdbTextFile& operator=(const OdbTextFile&) = delete;
    virtual ~OdbTextFile();

    int open_write(const char* path);
    // 0 for a missing, unreadable or empty file
    int open_read(const char* path);
    // reads from memory the caller keeps (fuzzing and tests): nothing outside
    // [data, data + size) is read
    int open_buffer(const char* data, long size, const char* name);
    void close();
    void set_title(const char* text) { title_.assign(text); }
    void set_log(OdbErrorLog* log) { log_ = log; }

    // scanner; positions point into the view
    int next_line(const char** start, const char** end);
    void skip_delimiters(const char* set);
    void rest_of_line(const char** start, const char** end, const char* set);
    char peek_char(const char* set);
    void take_char();
    int next_field(const char** start, const char** end, const char* single_chars, const char* delimiters);
    int quoted_field(const char** start, const char** end, const char* delimiters);
    // the characters from the cursor up to one of stops or the line end,
    // possibly none; nothing is skipped first
    void raw_field(const char** start, const char** end, const char* stops);
    bool at_line_end() const { return cursor_ >= line_end_; }
    void skip_line() { cursor_ = line_end_; }

    void report_error(const char* text);
    // The same for an earlier line of the file (a record found faulty only
    // once it has been read whole).
    void report_error_at(long line, const char* text);
    // A fault at a field of the record being read: "KIND record: field N
    // (name) "text": what", the text left out for a missing field. Without
    // a record in hand it is the plain text.
    void report_field_error(const char* what, const char* start, const char* end);
    // copies field text into a bounded name; a cut is reported once per file
    void copy_bounded(OdbName* into, const char* begin, const char* end);
    // the first cut of a file's text is reported, later ones are not
    void report_cut();
    void set_reporting(bool on) { reporting_ = on; }
    bool reporting() const { return reporting_; }

    // writer primitives
    void write_keyword(int index);
    void write_name(const OdbName& s) { write_cstr(s.c_str()); }
    void write_cstr(const char* text);
    void write_int_bare(long n);
    void write_real_bare(double x);
    void write_char_bare(char ch);
    void write_text(const OdbName& s) { write_ctext(s.c_str()); }
    void write_ctext(const char* text);
    void write_quoted(const OdbName& s, char quote);
    void write_char(char ch);
    void write_flag_char(bool flag, char yes, char no, bool lower);
    void write_int(long n);
    void write_real(double x);
    void write_point(double x, double y);
    void write_comment(const char* text);
    void line_end();
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    long line_number() const { return line_; }
    std::int32_t error_count() const { return errors_; }
    const char* path() const { return path_.c_str(); }
    bool is_open() const { return open_; }
    bool at_end() const { return at_end_; }

protected:
    std::FILE* out_ = nullptr;
    OdbName path_{4096};
    OdbName title_;
    OdbErrorLog* log_ = nullptr;
    OdbMappedFile map_;
    const char* view_ = nullptr;
    long size_ = 0;
    long line_ = 1;
    const char* line_start_ = nullptr;
    const char* line_end_ = nullptr;
    const char* token_start_ = nullptr;
    const char* cursor_ = nullptr;
    std::int32_t errors_ = 0;
    std::uint8_t mapped_ = 0;
    bool open_ = false;
    bool at_end_ = true;
    bool reporting_ = true;
    bool cut_reported_ = false;
    // the record the current line holds (its first field) and the fields of
    // it read so far, the keyword the first; no record: empty and 0
    OdbName record_{kOdbNameMax};
    int field_no_ = 0;
};

// A text file bound to the root record that reads and writes it.
class OdbRecordFile : public OdbTextFile {
public:
    explicit OdbRecordFile(OdbRecord* root) : root_(root) {}
    virtual int write_contents();
    virtual int read_contents();

    // typed readers of the current line (the file's own token and separator sets)
    int read_record_name(OdbName* name);
    int read_rest(OdbName* text);
    int read_text(OdbName* text);
    int read_quoted_text(OdbName* text);
    int read_char(char* ch);
    int get_flag(std::uint8_t* flag, char yes, char no);
    int get_long_field(long* value);
    int get_int_field(std::int32_t* value);
    int get_real_field(double* value);
    // a coordinate or size in inches that must fit the database once converted
    int get_coord_field(double* inches);
    // two coordinates (x then y)
    int get_point_field(double* x, double* y);
    // a rotation in degrees, finite and of a sane size
    int get_angle_field(double* degrees);
    // the next field with the file's sets; 0 at the line end
    int field(const char** start, const char** end);
    // A fault at the field the last typed reader took, with its text.
    void report_at_field(const char* what) { report_field_error(what, last_start_, last_end_); }
    const char* single_chars() const { return single_; }
    const char* delimiters() const { return delimiters_; }
    void set_sets(const char* single, const char* delimiters)
    {
        single_ = single;
        delimiters_ = delimiters;
    }

protected:
    template <class T>
    int number_field(T* value, const char* missing, const char* invalid);
    OdbRecord* root_;
    char scratch_[kOdbTokenMax + 1] = "";
    // the text of the last field a number or character reader took
    const char* last_start_ = nullptr;
    const char* last_end_ = nullptr;
    const char* single_ = nullptr;
    const char* delimiters_ = nullptr;
};

// The whole text as a decimal integer within 32 bits (an integral real
// such as "3.0" is one), nothing after it.
bool odb_parse_int32(const char* text, std::int32_t* out);

// Reads a record file through its root record (open, read, close); the
// file's errors go to log. 0 when the file cannot be opened or had errors.
int odb_read_file(OdbRecordFile* file, const char* path, OdbErrorLog* log);
int odb_write_file(OdbRecordFile* file, const char* path);
