// Names, units and text variables of the ODB++ exchange: the bounded heap
// text every record uses, legal and unique names, inches to database units
// and back, the export indexes and the "$$" variables of texts.
#pragma once

#include <cstdint>
#include <ctime>

#include "odb/odb_records.h"

struct DbPoint;
class OdbAttrList;
class OdbErrorLog;

constexpr int kOdbNameMax = 255;    // names and texts of records
constexpr int kOdbTokenMax = 512;   // tokens of block files
constexpr int kOdbLegalMax = 64;    // legal ODB++ names
constexpr double kOdbUnitsPerInch = 12700000.0;

// A heap text with a maximum length; an empty name holds no storage. Every
// assignment is cut at the maximum and says so.
class OdbName : public OdbObject {
public:
    explicit OdbName(int max = kOdbNameMax) : max_(std::uint16_t(max)) {}
    OdbName(const OdbName& other);
    OdbName& operator=(const OdbName& other);
    ~OdbName();

    // 1 when the whole text was taken, 0 when it was cut (or memory ran out)
    int assign(const char* text);
    int assign(const char* begin, const char* end);
    int append(char ch);
    int append(const char* text);
    void clear();

    const char* c_str() const { return data_ ? data_ : ""; }
    int length() const { return length_; }
    int max() const { return max_; }
    bool empty() const { return length_ == 0; }
    char first() const { return length_ ? data_[0] : '\0'; }
    bool equals(const char* text) const;       // case-insensitive
    bool equals_exact(const char* text) const;
    bool is_char(char ch) const { return length_ == 1 && data_[0] == ch; }
    bool is_open() const { return is_char('{'); }
    bool is_close() const { return is_char('}'); }
    bool is_assign() const { return is_char('='); }
    // replaces the last occurrence of from by to (to 0 cuts the text there)
    void replace_last(char from, char to);
    // cuts the text back to its last occurrence of ch (exclusive)
    void cut_at_last(char ch);
    void drop_last();
    void cut(int length);
    void swap(OdbName& other);

private:
    int reserve(int length);
    char* data_ = nullptr;
    std::uint16_t max_;
    std::uint16_t capacity_ = 0;
    std::uint16_t length_ = 0;
};

// ---- legal and unique names -------------------------------------------------

// 1 to 64 characters, each a letter, a digit or one of "-_.+"
int is_legal_name(const char* text);
int is_legal_name(const char* begin, const char* end);
inline int is_legal_name(const OdbName& name) { return is_legal_name(name.c_str()); }
// every other character becomes "_", in place
void make_legal(char* text);
// Makes name legal and different, case-insensitively, from the names of the
// other elements of list (own is skipped): top, then top_1, top_2 ...
void odb_make_unique(OdbName* name, const OdbRecordList* list, const OdbNode* own);

// Design names of bounded size (layers, footprints and nets 16, custom
// apertures 32, with the terminator): name is cut to capacity - 1
// characters; while taken(name, context) says so, "_001" ... "_999" replaces
// its end, keeping the result within capacity - 1. When even "_999" is
// taken the error goes to log (when given), that last form is kept and the
// answer is 0.
using OdbNameTakenFn = bool (*)(const char* name, void* context);
int unique_name(char* name, int capacity, OdbNameTakenFn taken, void* context, OdbErrorLog* log);

// ---- units: inches of the job tree, 12,700,000 database units each ---------

struct OdbPointD {
    double x, y;
};
// rounds half away from zero, clamped to the database range
std::int32_t to_db(double inches);
double to_inches(std::int32_t db);
DbPoint point_to_db(OdbPointD inches);
OdbPointD point_to_inches(DbPoint db);
// through an affine matrix (a, b, c, d, e, f): x' = a·x + c·y + e,
// y' = b·x + d·y + f, then converted; no matrix is the plain conversion
DbPoint point_to_db(OdbPointD inches, const double* affine);
// converted, then moved by the right-angle transform
DbPoint point_to_db(OdbPointD inches, const OdbTransform* transform);
DbPoint odb_transform_apply(const OdbTransform* transform, DbPoint point);

// ---- export index -----------------------------------------------------------

// Positions of exported objects, looked up by the object's address.
struct OdbIndexEntry {
    const void* object;
    std::int32_t position;
};
class OdbIndexSet {
public:
    OdbIndexSet() = default;
    OdbIndexSet(const OdbIndexSet&) = delete;
    OdbIndexSet& operator=(const OdbIndexSet&) = delete;
    ~OdbIndexSet();
    // numbers the objects 0, 1, ... in the order given, then sorts them for
    // lookup; 0 when memory runs out
    int fill(const void* const* objects, int count);
    // the object's position, -1 when absent
    std::int32_t lookup(const void* object) const;
    int count() const { return count_; }

private:
    OdbIndexEntry* entries_ = nullptr;
    int count_ = 0;
};
// One per exported step: packages, components by side, nets.
struct OdbExportIndex {
    OdbIndexSet packages, top_components, bottom_components, nets;
};

// ---- the clock and TEMP, injectable for tests --------------------------------

// the local time now: the injected one when a test set it
std::tm odb_local_time();
// a fixed time for tests; null returns to the real clock
void odb_set_local_time(const std::tm* fixed);
// the TEMP variable (an injected value when a test set it), else null
const char* odb_temp_variable();
void odb_set_temp_variable(const char* value, bool set);

// ---- "$$" text variables ------------------------------------------------------

// What the variables expand to: names, the attribute lists searched for a
// user variable (layer, step, job), a position and the decimals of the
// design's output resolution.
struct OdbTextVarContext {
    const char* job = nullptr;
    const char* step = nullptr;
    const char* layer = nullptr;
    OdbAttrList* layer_attrs = nullptr;
    OdbAttrList* step_attrs = nullptr;
    OdbAttrList* job_attrs = nullptr;
    std::int32_t x = 0, y = 0;  // database units
    int decimals = 4;
};
// expands every "$$" variable of text into out (cut at the name's maximum)
int odb_expand(const char* text, const OdbTextVarContext& context, OdbName* out);
