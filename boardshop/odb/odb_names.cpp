// Names, units, export indexes and "$$" text variables of the ODB++ exchange.
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "model/model.h"
#include "odb/odb_attr.h"
#include "odb/odb_names.h"
#include "odb/odb_text.h"

OdbName::OdbName(const OdbName& other) : OdbObject(), max_(other.max_)
{
    assign(other.c_str());
}

OdbName& OdbName::operator=(const OdbName& other)
{
    if (this != &other)
        assign(other.c_str());
    return *this;
}

OdbName::~OdbName()
{
    clear();
}

void OdbName::clear()
{
    if (data_)
        mem_free(data_, capacity_);
    data_ = nullptr;
    capacity_ = length_ = 0;
}

int OdbName::reserve(int length)
{
    if (length + 1 <= capacity_)
        return 1;
    char* grown = static_cast<char*>(mem_alloc(std::uint32_t(length + 1)));
    if (!grown)
        return 0;
    if (data_) {
        std::memcpy(grown, data_, length_ + 1u);
        mem_free(data_, capacity_);
    } else {
        grown[0] = '\0';
    }
    data_ = grown;
    capacity_ = std::uint16_t(length + 1);
    return 1;
}

int OdbName::assign(const char* begin, const char* end)
{
    int n = begin && end > begin ? int(end - begin) : 0;
    int whole = 1;
    if (n > max_) {
        n = max_;
        whole = 0;
    }
    length_ = 0;
    if (data_)
        data_[0] = '\0';
    if (n == 0) {
        clear();
        return whole;
    }
    if (!reserve(n)) {
        clear();
        return 0;
    }
    std::memcpy(data_, begin, size_t(n));
    data_[n] = '\0';
    length_ = std::uint16_t(n);
    return whole;
}

int OdbName::assign(const char* text)
{
    return assign(text, text ? text + std::strlen(text) : nullptr);
}

int OdbName::append(char ch)
{
    if (length_ >= max_ || !reserve(length_ + 1))
        return 0;
    data_[length_++] = ch;
    data_[length_] = '\0';
    return 1;
}

int OdbName::append(const char* text)
{
    for (; text && *text; ++text)
        if (!append(*text))
            return 0;
    return 1;
}

bool OdbName::equals(const char* text) const
{
    return strcasecmp(c_str(), text ? text : "") == 0;
}

bool OdbName::equals_exact(const char* text) const
{
    return std::strcmp(c_str(), text ? text : "") == 0;
}

void OdbName::replace_last(char from, char to)
{
    if (!data_)
        return;
    char* at = std::strrchr(data_, from);
    if (!at)
        return;
    *at = to;
    length_ = std::uint16_t(std::strlen(data_));
}

void OdbName::cut_at_last(char ch)
{
    replace_last(ch, '\0');
}

void OdbName::drop_last()
{
    if (length_)
        data_[--length_] = '\0';
}

void OdbName::cut(int length)
{
    if (length >= 0 && length < length_) {
        data_[length] = '\0';
        length_ = std::uint16_t(length);
    }
}

void OdbName::swap(OdbName& other)
{
    std::swap(data_, other.data_);
    std::swap(max_, other.max_);
    std::swap(capacity_, other.capacity_);
    std::swap(length_, other.length_);
}

// ---- legal and unique names -------------------------------------------------

static bool odb_name_char(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '+';
}

int is_legal_name(const char* begin, const char* end)
{
    const long n = end - begin;
    if (!begin || n < 1 || n > kOdbLegalMax)
        return 0;
    for (const char* p = begin; p < end; ++p)
        if (!odb_name_char(static_cast<unsigned char>(*p)))
            return 0;
    return 1;
}

int is_legal_name(const char* text)
{
    return text ? is_legal_name(text, text + std::strlen(text)) : 0;
}

void make_legal(char* text)
{
    for (; text && *text; ++text)
        if (!odb_name_char(static_cast<unsigned char>(*text)))
            *text = '_';
}

static bool odb_name_taken(const OdbName& name, const OdbRecordList* list, const OdbNode* own)
{
    for (OdbNode* e = list ? list->first() : nullptr; e; e = e->next())
        if (e != own && e->NodeName() && name.equals(e->NodeName()))
            return true;
    return false;
}

void odb_make_unique(OdbName* name, const OdbRecordList* list, const OdbNode* own)
{
    constexpr int kCut = 60;  // room for a "_<n>" suffix under the 64 of a legal name
    if (name->length() > kOdbLegalMax)
        name->cut(kCut);
    char text[kOdbNameMax + 1];
    std::snprintf(text, sizeof text, "%s", name->c_str());
    make_legal(text);
    name->assign(text);
    const int base_length = name->length();
    for (long pass = 1; odb_name_taken(*name, list, own); ++pass) {
        if (name->length() > kCut + 1)
            name->cut(kCut);
        if (pass > 1)
            name->cut(base_length);
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "_%ld", pass);
        name->append(suffix);
    }
}

int unique_name(char* name, int capacity, OdbNameTakenFn taken, void* context, OdbErrorLog* log)
{
    assert(name && capacity > 5 && taken);
    constexpr int kLastCounter = 999;
    name[capacity - 1] = '\0';
    const int length = int(std::strlen(name));
    const int at = length < capacity - 5 ? length : capacity - 5;
    for (int counter = 1; taken(name, context); ++counter) {
        if (counter > kLastCounter) {
            if (log) {
                char text[160];
                std::snprintf(text, sizeof text, "No unique name left: \"%s\" is kept although it is taken", name);
                log->add_error(text);
            }
            return 0;
        }
        std::snprintf(name + at, 5, "_%03d", counter);
    }
    return 1;
}

// ---- units ------------------------------------------------------------------------

std::int32_t to_db(double inches)
{
    return unit_to_db(inches, 2);
}

double to_inches(std::int32_t db)
{
    return db / kOdbUnitsPerInch;
}

DbPoint point_to_db(OdbPointD inches)
{
    return DbPoint{to_db(inches.x), to_db(inches.y)};
}

OdbPointD point_to_inches(DbPoint db)
{
    return OdbPointD{to_inches(db.x), to_inches(db.y)};
}

DbPoint point_to_db(OdbPointD p, const double* m)
{
    if (!m)
        return point_to_db(p);
    return point_to_db(OdbPointD{m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]});
}

DbPoint odb_transform_apply(const OdbTransform* t, DbPoint p)
{
    if (!t)
        return p;
    const std::int64_t x = std::int64_t(t->m11) * p.x + std::int64_t(t->m12) * p.y + t->dx;
    const std::int64_t y = std::int64_t(t->m21) * p.x + std::int64_t(t->m22) * p.y + t->dy;
    return DbPoint{std::int32_t(x), std::int32_t(y)};
}

DbPoint point_to_db(OdbPointD p, const OdbTransform* transform)
{
    return odb_transform_apply(transform, point_to_db(p));
}

// ---- export index -----------------------------------------------------------

OdbIndexSet::~OdbIndexSet()
{
    if (entries_)
        mem_free(entries_, std::uint32_t(count_ * sizeof(OdbIndexEntry)));
}

// Whole addresses are compared: a 64-bit address cut to 32 bits would sort
// (and find) objects in the wrong place.
static int odb_index_compare(const void* a, const void* b)
{
    const auto pa = reinterpret_cast<std::uintptr_t>(static_cast<const OdbIndexEntry*>(a)->object);
    const auto pb = reinterpret_cast<std::uintptr_t>(static_cast<const OdbIndexEntry*>(b)->object);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

int OdbIndexSet::fill(const void* const* objects, int count)
{
    this->~OdbIndexSet();
    entries_ = nullptr;
    count_ = 0;
    if (count <= 0)
        return 1;
    entries_ = static_cast<OdbIndexEntry*>(mem_alloc(std::uint32_t(count * sizeof(OdbIndexEntry))));
    if (!entries_)
        return 0;
    count_ = count;
    for (int i = 0; i < count; ++i)
        entries_[i] = OdbIndexEntry{objects[i], i};
    std::qsort(entries_, size_t(count), sizeof(OdbIndexEntry), odb_index_compare);
    return 1;
}

std::int32_t OdbIndexSet::lookup(const void* object) const
{
    if (!entries_ || count_ == 0)
        return -1;
    const OdbIndexEntry key{object, 0};
    const void* hit = std::bsearch(&key, entries_, size_t(count_), sizeof(OdbIndexEntry), odb_index_compare);
    if (hit)
        return static_cast<const OdbIndexEntry*>(hit)->position;
    for (int i = 0; i < count_; ++i)
        if (entries_[i].object == object)
            return entries_[i].position;
    return -1;
}

// ---- the clock and TEMP -------------------------------------------------------

namespace {
bool odb_clock_fixed = false;
std::tm odb_clock_value{};
bool odb_temp_injected = false;
std::string odb_temp_value;
}  // namespace

std::tm odb_local_time()
{
    if (odb_clock_fixed)
        return odb_clock_value;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void odb_set_local_time(const std::tm* fixed)
{
    odb_clock_fixed = fixed != nullptr;
    if (fixed)
        odb_clock_value = *fixed;
}

const char* odb_temp_variable()
{
    if (odb_temp_injected)
        return odb_temp_value.c_str();
    return std::getenv("TEMP");
}

void odb_set_temp_variable(const char* value, bool set)
{
    odb_temp_injected = set;
    odb_temp_value = value ? value : "";
}

// ---- "$$" text variables ------------------------------------------------------

namespace {

enum OdbVarKind {
    kOdbVarDateDdmmyyyy,
    kOdbVarDateDdmmyy,
    kOdbVarDateMmddyyyy,
    kOdbVarDate,
    kOdbVarTime,
    kOdbVarJob,
    kOdbVarStep,
    kOdbVarLayer,
    kOdbVarXmm,
    kOdbVarX,
    kOdbVarYmm,
    kOdbVarY,
    kOdbVarUser,
};

// Longer names first, so that "$$date-ddmmyy" is never taken for "$$date".
const struct {
    const char* name;
    OdbVarKind kind;
} kOdbTextVars[] = {
    {"$$date-ddmmyyyy", kOdbVarDateDdmmyyyy}, {"$$date-ddmmyy", kOdbVarDateDdmmyy}, {"$$date-mmddyyyy", kOdbVarDateMmddyyyy},
    {"$$date", kOdbVarDate},                  {"$$time", kOdbVarTime},              {"$$job", kOdbVarJob},
    {"$$step", kOdbVarStep},                  {"$$layer", kOdbVarLayer},            {"$$x_mm", kOdbVarXmm},
    {"$$x", kOdbVarX},                        {"$$y_mm", kOdbVarYmm},               {"$$y", kOdbVarY},
    {"$$", kOdbVarUser},
};

// "%2d %2d %4d" with the blanks at 2 and 5 made "/" and the others "0"
void odb_format_date(char* out, int size, int a, int b, int c, bool long_year)
{
    std::snprintf(out, size_t(size), long_year ? "%2d %2d %4d" : "%2d %2d %2d", a, b, c);
    for (int i = 0; out[i]; ++i)
        if (out[i] == ' ')
            out[i] = (i == 2 || i == 5) ? '/' : '0';
}

// the text form of a user variable's attribute, searched layer, step, job
bool odb_user_variable(const OdbTextVarContext& context, const char* name, char* out, int size)
{
    OdbAttrList* lists[] = {context.layer_attrs, context.step_attrs, context.job_attrs};
    for (OdbAttrList* list : lists) {
        OdbAttrData* value = list ? list->find(name) : nullptr;
        if (value) {
            value->to_text(out, size);
            return true;
        }
    }
    return false;
}

}  // namespace

int odb_expand(const char* text, const OdbTextVarContext& context, OdbName* out)
{
    std::string result;
    const char* p = text ? text : "";
    const std::tm now = odb_local_time();
    while (*p) {
        if (!(p[0] == '$' && p[1] == '$')) {
            result += *p++;
            continue;
        }
        for (const auto& var : kOdbTextVars) {
            const size_t n = std::strlen(var.name);
            if (strncasecmp(p, var.name, n) != 0)
                continue;
            char value[kOdbNameMax + 1] = "";
            const int year = now.tm_year + 1900, month = now.tm_mon + 1;
            switch (var.kind) {
            case kOdbVarDateDdmmyyyy: odb_format_date(value, sizeof value, now.tm_mday, month, year, true); break;
            case kOdbVarDateDdmmyy: odb_format_date(value, sizeof value, now.tm_mday, month, year % 100, false); break;
            case kOdbVarDateMmddyyyy: odb_format_date(value, sizeof value, month, now.tm_mday, year, true); break;
            case kOdbVarDate: odb_format_date(value, sizeof value, month, now.tm_mday, year % 100, false); break;
            case kOdbVarTime: std::snprintf(value, sizeof value, "%2d:%2d", now.tm_hour, now.tm_min); break;
            case kOdbVarJob: std::snprintf(value, sizeof value, "%s", context.job ? context.job : ""); break;
            case kOdbVarStep: std::snprintf(value, sizeof value, "%s", context.step ? context.step : ""); break;
            case kOdbVarLayer: std::snprintf(value, sizeof value, "%s", context.layer ? context.layer : ""); break;
            case kOdbVarXmm:
            case kOdbVarX:
            case kOdbVarYmm:
            case kOdbVarY: {
                const std::int32_t v = (var.kind == kOdbVarXmm || var.kind == kOdbVarX) ? context.x : context.y;
                const bool mm = var.kind == kOdbVarXmm || var.kind == kOdbVarYmm;
                std::snprintf(value, sizeof value, "%.*f", context.decimals, to_inches(v) * (mm ? 25.4 : 1.0));
                break;
            }
            case kOdbVarUser: {
                // the name runs to the next blank
                const char* name = p + 2;
                const char* end = name;
                while (*end && *end != ' ')
                    ++end;
                char attr[kOdbNameMax + 1];
                std::snprintf(attr, sizeof attr, "%.*s", int(end - name), name);
                if (end > name && odb_user_variable(context, attr, value, sizeof value)) {
                    result += value;
                    p = end;
                } else {
                    result += "$$";
                    p += 2;
                }
                goto next;
            }
            }
            result += value;
            p += n;
            goto next;
        }
    next:;
    }
    return out->assign(result.c_str());
}
