// The one field layer under every reader of outside files: a record split
// into fields by its format's rules, typed reads that take a whole field or
// fail, and the declared field counts of each record kind. A fault names
// the file (the archive and its member), the line, the record and the
// field, and goes into the reader's ImportFault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/import_guard.h"

// How a record's text splits into fields.
enum class FieldSyntax : int {
    kBlanks,        // runs of blanks and tabs separate fields
    kBlanksQuoted,  // blanks separate; "…" is one field (may be empty), \x
                    // inside it stands for x; a quote left open is a fault
    kCommas,        // each comma separates; blanks round a field dropped;
                    // an empty field is kept (and reads as missing)
    kBlanksCommas,  // blanks or one comma (with blanks round it) separate;
                    // a leading comma or two commas in a row make an empty field
    kOdb,           // ODB++ feature and record lines: blanks separate up to the
                    // first ';', whose rest is the attribute tail (Fields::tail)
};

// Whether an integer field may be written as an integral real: "5.0" and
// "5." read as 5 where the format's own writer or reader converts with %d
// from a real; "5.5" is refused either way.
constexpr int kFieldIntegerStrict = 0;
constexpr int kFieldIntegralReal = 1;

// One record being read. Set the place and the fault once for a file and
// reuse the record for each line: the buffers keep their capacity.
struct Fields {
    // where the record is: the file (or the archive), the member inside an
    // archive (null for a plain file), the line from 1, and the record's kind
    // as the format names it (the keyword, or a description such as "pad")
    const char* file = nullptr;
    const char* member = nullptr;
    std::int32_t line = 0;
    const char* record = nullptr;
    int integers = kFieldIntegerStrict;
    ImportFault* fault = nullptr;

    // the fields of the last split, unquoted, each NUL-terminated in store
    std::string store;
    std::vector<std::uint32_t> start;
    std::vector<std::uint8_t> quoted;  // 1 for a field that was quoted
    std::string tail;                  // kOdb: the text after ';', trimmed
    int has_tail = 0;                  // kOdb: a ';' was there
};

// Splits text (one record, without its line end) into fields by the
// syntax. 0 on a fault (a quote left open), which is noted.
int fields_split(Fields* f, std::string_view text, FieldSyntax syntax);
// The fields given as texts, for a reader whose format splits its records
// by rules of its own (its tokens become the fields, none quoted).
void fields_set(Fields* f, const char* const* texts, int n);
// Fields of the last split.
int fields_count(const Fields* f);
// Field i, NUL-terminated; "" past the end.
const char* field_text(const Fields* f, int i);
std::string_view field_view(const Fields* f, int i);
// True when field i exists and is not empty.
bool field_present(const Fields* f, int i);

// Notes a fault at the record: "[member: ]RECORD record: what". Returns 0.
int fields_fault(Fields* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for field i, named name: "… field i+1 (name) "text": what".
int field_fault(Fields* f, int i, const char* name, const char* what);

// The fields a record kind has: its keyword (or null for a table of one
// kind), at least `least` fields and at most `most` (-1: any number), the
// keyword itself counted when it is the first field.
struct FieldRecord {
    const char* kind;
    int least;
    int most;
};
// The entry of the table for kind (case-sensitive), or null.
const FieldRecord* field_record_find(const FieldRecord* table, std::size_t n, std::string_view kind);
// The last split checked against the kind's counts; sets f->record to its
// kind. A count outside them is a fault naming the record: 0.
int fields_check(Fields* f, const FieldRecord* kind);
// The same with the counts given directly.
int fields_expect(Fields* f, int least, int most);

// Typed reads of field i, named name for the fault. Each takes the whole
// field: a missing, empty or partly numeric field, a value out of range, a
// non-finite real is a fault and gives 0 with *out untouched.
int field_int(Fields* f, int i, const char* name, std::int32_t* out);
int field_int_in(Fields* f, int i, const char* name, std::int64_t least, std::int64_t most, std::int64_t* out);
int field_real(Fields* f, int i, const char* name, double* out);
// A real times scale, in database units, through import_coord.
int field_coord(Fields* f, int i, const char* name, double scale, std::int32_t* out);
// A whole number of database units that the database holds.
int field_length(Fields* f, int i, const char* name, std::int32_t* out);
// A real in degrees through import_angle.
int field_angle(Fields* f, int i, const char* name, double* out);
// A name: present, not empty, and fitting size with its terminator; copied.
int field_name(Fields* f, int i, const char* name, char* out, std::size_t size);
// A keyword: the index in words (n of them, compared case-blind when
// case_blind) into *out; another word is a fault.
int field_keyword(Fields* f, int i, const char* name, const char* const* words, int n, int case_blind, int* out);

// Whole-text conversions for readers whose own tokens are not fields (a
// DXF group value, an ODB++ attribute value, an HPGL parameter): true when
// all of text (blanks round it allowed) is one number of the kind. Reals
// take a sign, digits with an optional point, and an exponent; never "nan",
// "inf", hexadecimal or trailing text. Integers are decimal and within
// [least, most]; integers = kFieldIntegralReal also takes an integral real.
bool field_parse_real(std::string_view text, double* out);
bool field_parse_int(std::string_view text, int integers, std::int64_t least, std::int64_t most, std::int64_t* out);
bool field_parse_int32(std::string_view text, int integers, std::int32_t* out);
// True when all of text (blanks round it allowed) is written as a real of
// the grammar above, whatever its magnitude: for a format that clamps a
// value too large to hold (HPGL) rather than refusing it.
bool field_real_form(std::string_view text);
