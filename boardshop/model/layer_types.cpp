// Layer types, classes and labels: the display table of type codes, the nine
// classes that stand for groups of types, the name parser and ordering, the
// text labels of layers and the type-grouped layer walk.
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "model/records.h"

namespace {

struct TypeRow {
    const char* name;
    int code;
    // Tells apart rows that share a code. It is 1 only for "NC Secondary".
    int subtype;
};

// Display order; code 21 has a row per NC subtype.
constexpr TypeRow kLayerTypesTypes[] = {
    {"Graphic", 4, 0},     {"Top", 0, 0},          {"Internal", 1, 0},     {"Neg Plane", 2, 0},
    {"Pos Plane", 14, 0},  {"Bottom", 3, 0},       {"Border", 6, 0},       {"Silk top", 7, 0},
    {"Silk bot", 8, 0},    {"Mask top", 11, 0},    {"Mask bot", 12, 0},    {"Refdes top", 16, 0},
    {"Refdes bot", 17, 0}, {"Temporary", 13, 0},   {"Insulator", 18, 0},   {"Paste top", 19, 0},
    {"Paste bot", 20, 0},  {"NC Primary", 21, 0},  {"NC Secondary", 21, 1}, {"Composite", 5, 0},
    {"Drill Pl", 9, 0},    {"Drill UnP", 15, 0},   {"Mill", 10, 0},
};
constexpr int kTypeRows = int(sizeof kLayerTypesTypes / sizeof kLayerTypesTypes[0]);
// The four rows after these (Composite, Drill Pl, Drill UnP and Mill) are not offered in the
// dialog but still serve for names and ordering. A type meant for the dialog must therefore stand
// among the first 19.
constexpr int kDialogRows = 19;  // Graphic .. NC Secondary

// Unused places in members are 0, which is also the code of Top. Loops must stop at count, or
// every short class would seem to contain Top.
struct ClassRow {
    int code;
    const char* name;
    int members[6];
    int count;
};

// The codes run without a gap and in order, because class_of uses code minus 32 as the index. Code
// 34 reads entry 2, "[Inner Electrical]". A new class goes at the end, with the upper limit in
// is_class raised.
constexpr ClassRow kClasses[] = {
    {32, "[All Electrical]", {0, 1, 2, 3, 14, 18}, 6},
    {33, "[Outer Electrical]", {0, 3}, 2},
    {34, "[Inner Electrical]", {1, 2, 14, 18}, 4},
    {35, "[Inner Pos Electrical]", {1, 14}, 2},
    {36, "[Inner Neg Electrical]", {2}, 1},
    {37, "[All Mask]", {11, 12}, 2},
    {38, "[All Silk]", {7, 8}, 2},
    {39, "[All Paste]", {19, 20}, 2},
    {40, "[All Refdes]", {16, 17}, 2},
};

bool is_class(int code)
{
    return code >= 32 && code <= 40;
}

const ClassRow* class_of(int code)
{
    return is_class(code) ? &kClasses[code - 32] : nullptr;
}

}  // namespace

const char* lyr_type_name(int type, int subtype)
{
    // For type 21 any subtype other than 1 reads as primary. Code 22 passes the range test below
    // but has no row, so it gives an empty name.
    if (type == 21)
        return subtype == 1 ? "NC Secondary" : "NC Primary";
    if (type < 0 || type > 22)
        return "";
    for (const TypeRow& r : kLayerTypesTypes)
        if (r.code == type)
            return r.name;
    return "";
}

const char* lyr_type_name_at(int position)
{
    return position >= 0 && position < kDialogRows ? kLayerTypesTypes[position].name : "";
}

int lyr_type_code_at(int position)
{
    // The limit here is all 23 rows, while lyr_type_name_at stops at 19. Position 19 therefore
    // gives code 5 but an empty name. Positions outside the table count as Graphic.
    return position >= 0 && position < kTypeRows ? kLayerTypesTypes[position].code : 4;
}

int lyr_type_position(int type)
{
    // The first match wins, so 21 gives 17, the place of "NC Primary", for both subtypes.
    for (int i = 0; i < kTypeRows; ++i)
        if (kLayerTypesTypes[i].code == type)
            return i;
    return -1;
}

const char* lyr_class_name(int code)
{
    const ClassRow* c = class_of(code);
    return c ? c->name : "";
}

int lyr_is_plain_type(int code)
{
    // This only rules out class codes and does not check that the type exists, so -1 also gives 1.
    return is_class(code) ? 0 : 1;
}

const char* lyr_type_of_layer_name(LayerRec* layer)
{
    return lyr_type_name(lyr_type(layer), lyr_nc_subtype(layer));
}

int lyr_type_in(int type, int wanted)
{
    if (type == wanted)
        return 1;
    // NC types and the class codes themselves are members of no class, so for them only the
    // equality above counts. Type 14 with wanted 34 goes on to the member list and gives 1.
    if (type >= 21)
        return 0;
    const ClassRow* c = class_of(wanted);
    if (!c)
        return 0;
    for (int i = 0; i < c->count; ++i)
        if (c->members[i] == type)
            return 1;
    return 0;
}

int lyr_matches(LayerRec* layer, int wanted, int subtype)
{
    // The subtype must agree for every type, not only for NC.
    return layer && lyr_type_in(lyr_type(layer), wanted) && lyr_nc_subtype(layer) == subtype ? 1 : 0;
}

int lyr_is_not_nc(LayerRec* layer)
{
    if (!layer)
        return -1;
    return lyr_type(layer) == 21 ? 0 : 1;
}

int lyr_parse_type(const char* text, int* subtype)
{
    if (subtype)
        *subtype = 0;
    if (!text || str_is_blank(text))
        return -1;
    // Class names are compared whole, since their brackets are part of the stored name. Plain
    // types are stored without brackets and are unwrapped below.
    for (const ClassRow& c : kClasses)
        if (std::strcmp(text, c.name) == 0)
            return c.code;
    if (text[0] != '[')
        return -1;
    const char* close = std::strrchr(text, ']');
    if (!close)
        return -1;
    // For "[Top]" the closing bracket is at 4, so n is 3. A length of 64 or more is refused, which
    // keeps room for the terminator.
    std::size_t n = std::size_t(close - text - 1);
    char inner[64];
    if (n >= sizeof inner)
        return -1;
    std::memcpy(inner, text + 1, n);
    inner[n] = '\0';
    for (int code = 0; code <= 20; ++code)
        if (std::strcmp(inner, lyr_type_name(code, 0)) == 0)
            return code;
    if (std::strcmp(inner, "NC Primary") == 0)
        return 21;
    if (std::strcmp(inner, "NC Secondary") == 0) {
        if (subtype)
            *subtype = 1;
        return 21;
    }
    return -1;
}

int lyr_type_before(int type_a, int subtype_a, int type_b, int subtype_b)
{
    // Classes sort ahead of plain types and among themselves by code. Plain types follow the
    // display order, so Graphic (code 4, position 0) comes before Top (code 0, position 1). The
    // subtype decides only between equal types.
    bool ca = is_class(type_a), cb = is_class(type_b);
    if (ca != cb)
        return ca ? 1 : 0;
    if (ca)
        return type_a < type_b ? 1 : 0;
    if (type_a == type_b)
        return subtype_a < subtype_b ? 1 : 0;
    return lyr_type_position(type_a) < lyr_type_position(type_b) ? 1 : 0;
}

// out holds at least 32 characters.
int lyr_label(LayerRec* layer, char* out)
{
    if (!out)
        return 0;
    // Layer number 0 named "Top" reads "L1:Top", or "L1(Neg):Top" with the negative flag.
    const char* fmt = lyr_negative_flag(layer) ? "L%d(Neg):%s" : "L%d:%s";
    str_format(out, 32, fmt, lyr_number(layer) + 1, lyr_name(layer));
    return 1;
}

// out holds at least 64 characters.
int lyr_label_with_type(LayerRec* layer, char* out)
{
    lyr_label(layer, out);
    str_append_n(out, "  : ", 64);
    str_append_n(out, lyr_type_of_layer_name(layer), 64);
    return 1;
}

LayerRec* lyr_name_from_type(LayerRec* layer)
{
    if (!layer)
        return layer;
    char name[64];
    str_copy_n(name, lyr_type_of_layer_name(layer), sizeof name);
    int index = lyr_type_index(layer);
    // Index 0 gives the bare type name. Index 1 on an Internal layer gives "Internal (2nd)".
    if (index > 0) {
        int ordinal = index + 1;
        int last = ordinal % 10;
        const char* suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
        char tail[24];
        str_format(tail, sizeof tail, " (%d%s)", ordinal, suffix);
        str_append_n(name, tail, sizeof name);
    }
    lyr_change_name(layer, name);
    return layer;
}

int lyr_list_names_from_type(ListHead* list)
{
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
        lyr_name_from_type(l);
    return 1;
}

// ---- the type-grouped walk -------------------------------------------------------

LayerTypeWalk* lyr_type_walk_new(ListHead* list, int slots)
{
    if (slots < 0)
        return nullptr;
    // Header and slots share one block, with the slots directly behind the header.
    // lyr_type_walk_free works out the same size from slot_count, which must therefore not change.
    std::uint32_t size = std::uint32_t(sizeof(LayerTypeWalk) + sizeof(int) * std::size_t(slots));
    auto* w = static_cast<LayerTypeWalk*>(mem_alloc(size));
    if (!w)
        return nullptr;
    w->list = list;
    w->last = nullptr;
    w->pass = 0;
    w->slot_count = slots;
    w->slots = reinterpret_cast<int*>(w + 1);
    for (int i = 0; i < slots; ++i)
        w->slots[i] = -1;
    return w;
}

int lyr_type_walk_add(LayerTypeWalk* w, int code)
{
    if (!w)
        return 0;
    for (int i = 0; i < w->slot_count; ++i) {
        int s = w->slots[i];
        if (s == -1) {
            w->slots[i] = code;
            return 1;
        }
        // The test runs both ways, so a class is refused once one of its types has a slot, and a
        // type once its class has one. With 32 stored, adding 1 returns 0. A full table also
        // returns 0.
        if (lyr_type_in(code, s) || lyr_type_in(s, code))
            return 0;
    }
    return 0;
}

LayerRec* lyr_type_walk_next(LayerTypeWalk* w)
{
    if (!w)
        return nullptr;
    // There is one pass per slot, in slot order, and a last one for layers that fit no slot. With
    // slots 0 and 3, a list of Graphic, Bottom, Top comes out as Top, Bottom, Graphic. Each call
    // goes on from the layer returned last, so that record must stay in the list between calls.
    while (w->pass <= w->slot_count) {
        LayerRec* l = w->last ? lyr_next(w->last) : lyr_first(w->list);
        for (; l; l = lyr_next(l)) {
            bool take = false;
            if (w->pass < w->slot_count) {
                take = w->slots[w->pass] != -1 && lyr_type_in(lyr_type(l), w->slots[w->pass]);
            } else {
                take = true;
                for (int i = 0; i < w->slot_count; ++i)
                    if (w->slots[i] != -1 && lyr_type_in(lyr_type(l), w->slots[i]))
                        take = false;
            }
            if (take) {
                w->last = l;
                return l;
            }
        }
        // Clearing last makes the next pass start at the head of the list. After the final pass
        // the counter stays beyond slot_count, and further calls return null.
        w->last = nullptr;
        ++w->pass;
    }
    return nullptr;
}

void lyr_type_walk_free(LayerTypeWalk* w)
{
    if (w)
        mem_free(w, std::uint32_t(sizeof(LayerTypeWalk) + sizeof(int) * std::size_t(w->slot_count)));
}
