// Probe and stiffener definitions: the record, its lists ("TFPINDEFS" and
// "TFTOOLDEFS" of the fixture rule), the choice of a definition for a test
// point and the deflection allowance.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

// the section's fields in their written order
const TfKey kPdKeys[] = {
    TF_KEY_I(ProbeDef, "ID", id, 1),
    TF_KEY_I(ProbeDef, "TYPE", type, 1),
    TF_KEY_I(ProbeDef, "PADMAX", padmax, 1),
    TF_KEY_I(ProbeDef, "PADMIN", padmin, 1),
    TF_KEY_I(ProbeDef, "SHAFTDIA", shaftdia, 1),
    TF_KEY_I(ProbeDef, "TIPDIA", tipdia, 1),
    TF_KEY_I(ProbeDef, "TAPERLEN", taperlen, 1),
    TfKey{"MAXDEFLECTION", 'r', 1, offsetof(ProbeDef, maxdeflection)},
    TF_KEY_I(ProbeDef, "MAXDEFLECTION_DIST", maxdeflection_dist, 1),
    TF_KEY_I(ProbeDef, "MARGIN", margin, 1),
    TF_KEY_I(ProbeDef, "AIRGAP", airgap, 1),
    TfKey{"ATTRIB", 'w', 80, offsetof(ProbeDef, attrib)},
};
constexpr int kPdKeyCount = int(sizeof kPdKeys / sizeof kPdKeys[0]);

// a qualifying definition must come closer than this to the feature's size
constexpr std::int32_t kPdChoiceLimit = 12700000;  // 1 inch

// Indexed by type minus one, because types run from 1 to 4: type 3 reads as "All".
const char* const kPdTypeNames[4] = {"Thru", "SMT", "All", "Tool"};

ProbeDef* pd_first(ListHead* list) { return list ? static_cast<ProbeDef*>(list->first) : nullptr; }

}  // namespace

// Starts from type 3, which suits both Thru and SMT points. At 12700000 units to the inch, padmax
// 3175000 is a quarter inch, padmin 12700 is one mil and shaftdia 254000 is 20 mil. maxdeflection
// is an angle in degrees, maxdeflection_dist a length. No id is assigned here.
ProbeDef* tf_pindef_new()
{
    auto* d = tf_zalloc<ProbeDef>();
    d->type = 3;
    d->padmax = 3175000;
    d->padmin = 12700;
    d->shaftdia = 254000;
    d->tipdia = 2000;
    d->taperlen = 2000;
    d->maxdeflection = 5.0;
    d->maxdeflection_dist = 1270000;
    d->margin = 200;
    d->airgap = 200;
    return d;
}

void tf_pindef_append(ListHead* list, ProbeDef* def)
{
    if (list && def)
        slist_append(list, def);
}

// Frees def and returns its successor, so a caller can delete while walking the list. With a null
// list or def nothing is freed and the result is null.
ProbeDef* tf_pindef_remove(ListHead* list, ProbeDef* def)
{
    if (!list || !def)
        return nullptr;
    ProbeDef* next = def->next;
    slist_unlink_at(list, slist_prev_of(list, def), next);
    tf_free_bytes(def, sizeof(ProbeDef));
    return next;
}

void tf_pindefs_clear(ListHead* list)
{
    for (ProbeDef* d = pd_first(list); d;)
        d = tf_pindef_remove(list, d);
}

void tf_pindef_copy(ProbeDef* dst, const ProbeDef* src)
{
    if (!dst || !src)
        return;
    // The struct assignment overwrites the link as well; putting it back keeps dst at its place in
    // its own list.
    ProbeDef* next = dst->next;
    *dst = *src;
    dst->next = next;
}

void tf_pindefs_copy(ListHead* dst, ListHead* src)
{
    // A list copied onto itself must stop here, since the clear below would empty the source. A
    // null src simply leaves dst empty.
    if (!dst || dst == src)
        return;
    tf_pindefs_clear(dst);
    for (ProbeDef* d = pd_first(src); d; d = d->next) {
        ProbeDef* copy = tf_pindef_new();
        tf_pindef_copy(copy, d);
        tf_pindef_append(dst, copy);
    }
}

int tf_pindef_count(ListHead* list)
{
    int n = 0;
    for (ProbeDef* d = pd_first(list); d; d = d->next)
        ++n;
    return n;
}

// With duplicate ids the earliest in the list wins.
ProbeDef* tf_pindef_find(ListHead* list, int id)
{
    for (ProbeDef* d = pd_first(list); d; d = d->next)
        if (d->id == id)
            return d;
    return nullptr;
}

ProbeDef* tf_pindef_next(ProbeDef* def) { return def ? def->next : nullptr; }

void tf_pindef_set_attrib(ProbeDef* def, const char* text)
{
    if (def)
        str_copy_n(def->attrib, text ? text : "", sizeof def->attrib);
}

// The text lives in one static buffer, so the next call overwrites it. A type outside 1 to 4 gives
// an empty string.
const char* tf_pindef_type_name(int type)
{
    static char buffer[80];
    str_copy_n(buffer, type >= 1 && type <= 4 ? kPdTypeNames[type - 1] : "", sizeof buffer);
    return buffer;
}

// Null or unrecognised text falls back to 1, Thru.
int tf_pindef_type_parse(const char* text)
{
    for (int i = 0; i < 4; ++i)
        if (text && tf_word_is(text, kPdTypeNames[i]))
            return i + 1;
    return 1;
}

// Builds "id - shaft diameter(unit)" in a static buffer that the next call reuses; a null def
// gives an empty label.
const char* tf_pindef_label(AppState* app, ProbeDef* def)
{
    static char buffer[80];
    buffer[0] = '\0';
    if (!def)
        return buffer;
    char size[40];
    str_copy_n(size, unit_format_db_cur(app, def->shaftdia), sizeof size);
    std::snprintf(buffer, sizeof buffer, "%d - %s(%s)", int(def->id), size, unit_name_cur(app));
    return buffer;
}

// Features 1 and 3 take Thru probes, 2 and 4 take SMT, and type 3 takes all four. Type 4 (Tool)
// lands in the default and fits no feature, so a tool is not chosen for a test point.
int tf_pindef_type_fits(int feature, int type)
{
    switch (type) {
    case 1:
        return feature == 1 || feature == 3;
    case 2:
        return feature == 2 || feature == 4;
    case 3:
        return feature >= 1 && feature <= 4;
    default:
        return 0;
    }
}

int tf_pindefs_have_side(ListHead* list, int feature)
{
    for (ProbeDef* d = pd_first(list); d; d = d->next)
        if (tf_pindef_type_fits(feature, d->type))
            return 1;
    return 0;
}

// Measures the pad by the shorter side of its box and picks the fitting definition whose padmax
// lies closest above it. For size 600000, padmax 1270000 (670000 away) beats 3175000 (2575000
// away). Returns 0 when nothing qualifies.
int tf_pindef_choose(AppState* app, ListHead* list, int dcode, int feature)
{
    Box box{0, 0, 0, 0};
    geo_box_grow_by_dcode(app, dcode, &box);
    const std::int64_t w = std::int64_t(box.maxx) - box.minx, h = std::int64_t(box.maxy) - box.miny;
    const std::int64_t size = w < h ? w : h;
    std::int64_t best = kPdChoiceLimit;
    int id = 0;
    for (ProbeDef* d = pd_first(list); d; d = d->next) {
        if (d->padmin > size || size > d->padmax || !tf_pindef_type_fits(feature, d->type))
            continue;
        // The strict comparison keeps the earlier definition on a tie and turns down one that is
        // exactly the limit away.
        if (d->padmax - size < best) {
            best = d->padmax - size;
            id = d->id;
        }
    }
    return id;
}

// Returns 1 when the distance between the two points is within the allowance, and 0 also when the
// rule is null or the id is unknown.
int tf_pindef_deflection_ok(const FixtureRule* rule, int id, std::int32_t ax, std::int32_t ay, std::int32_t bx,
                            std::int32_t by, double length)
{
    ProbeDef* d = rule ? tf_pindef_find(const_cast<ListHead*>(&rule->probe_defs), id) : nullptr;
    if (!d)
        return 0;
    // In mode 1 the angle is turned from degrees to radians and projected over the length: 5
    // degrees over 10000000 gives about 874887. Other modes use the fixed distance and ignore
    // length.
    const double allowance = tf_rule_defl_mode(rule) == 1
                                 ? std::tan(d->maxdeflection * 2.0 * std::numbers::pi / 360.0) * length
                                 : double(d->maxdeflection_dist);
    return geo_distance_f(ax, ay, bx, by) <= allowance ? 1 : 0;
}

// Returns 0 on success and nonzero on a failed write. An empty list writes nothing, not even the
// keyword.
int tf_pindefs_write(ListHead* list, std::FILE* stream, const char* keyword)
{
    ProbeDef* d = pd_first(list);
    if (!d)
        return 0;
    if (tf_line(stream, keyword))
        return 1;
    for (; d; d = d->next)
        if (tf_line(stream, "TFPINDEF") || tf_keys_write(kPdKeys, kPdKeyCount, d, stream) ||
            tf_line(stream, "END_TFPINDEF"))
            return 1;
    return tf_line(stream, "END_TFPINDEFS");
}

// Replaces the list's contents. Returns 1 once the end word is met and 0 if the stream runs out
// first; definitions read up to then stay in the list.
int tf_pindefs_read(ListHead* list, std::FILE* stream)
{
    tf_pindefs_clear(list);
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFPINDEFS"))
            return 1;
        if (!tf_word_is(word, "TFPINDEF"))
            continue;
        ProbeDef* d = tf_pindef_new();
        tf_keys_read(stream, "END_TFPINDEF", kPdKeys, kPdKeyCount, d, [](const char*) {});
        // Without a list the record is still parsed, to move the stream past it, and then freed.
        if (list)
            tf_pindef_append(list, d);
        else
            tf_free_bytes(d, sizeof(ProbeDef));
    }
    return 0;
}

int mc_bn_pindef_init(ListHead* list)
{
    tf_pindefs_clear(list);
    return 1;
}

// Takes a leading integer, so "12abc" gives 12. Null, empty or non-numeric text gives 0, the same
// result as a real zero.
int tf_parse_int(const char* text)
{
    int v = 0;
    if (!text || !*text || std::sscanf(text, "%d", &v) != 1)
        return 0;
    return v;
}
