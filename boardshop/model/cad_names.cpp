// Name helpers the CAD readers share: alias tables that shorten foreign names
// to the lengths the design's records accept and keep them unique, the
// readers' scratch lookup tables, and small lookups (component, pin, joined
// names, polar offsets).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

NameAliasTable g_cadnm_net{};
NameAliasTable g_cadnm_footprint{};
NameAliasTable g_cadnm_layer{};
NameAliasTable g_cadnm_pin{};
NameAliasTable g_cadnm_device{};
NameAliasTable g_cadnm_plain{};

char* cadnm_dup(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(mem_alloc(std::uint32_t(length + 1)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void cadnm_free_text(char* text)
{
    if (text)
        mem_free(text, std::uint32_t(std::strlen(text) + 1));
}

// -1, 0 or 1: the sign of the first differing byte, compared unsigned
int cadnm_sign(const char* a, const char* b)
{
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// The texts of a table's aliases, viewed in the aliases' own copies, which
// live until the table is freed. Names are compared exactly, byte for byte.
struct NameAliasIndex {
    const NameAlias* head = nullptr;                            // the list's first when last brought in step
    std::unordered_set<std::string_view> shorts;                // every short name given
    std::unordered_map<std::string_view, NameAlias*> foreigns;  // the newest alias of each foreign name
    // per cut name and length limit: every numbered variant below this
    // number is taken (short names are only ever added until the table is
    // emptied, so the first free number never goes down)
    std::unordered_map<std::string, long> free_from;
};

namespace {

// The table's index, made or rebuilt from the list when the list changed
// behind it; null when it cannot be made.
NameAliasIndex* cadnm_index(NameAliasTable* table)
{
    NameAliasIndex* x = table->index;
    if (x && x->head == table->first)
        return x;
    if (!x) {
        x = new (std::nothrow) NameAliasIndex;
        if (!x)
            return nullptr;
        table->index = x;
    }
    x->shorts.clear();
    x->foreigns.clear();
    x->free_from.clear();
    for (NameAlias* a = table->first; a; a = a->next) {
        x->shorts.insert(a->short_name);
        x->foreigns.emplace(a->foreign, a);  // newest first: the first stays
    }
    x->head = table->first;
    return x;
}

void cadnm_index_add(NameAliasTable* table, NameAlias* alias)
{
    NameAliasIndex* x = table->index;
    if (!x || x->head != alias->next)
        return;  // rebuilt from the list when next asked
    x->shorts.insert(alias->short_name);
    x->foreigns.insert_or_assign(alias->foreign, alias);
    x->head = alias;
}

bool cadnm_short_used(NameAliasTable* table, const char* text)
{
    if (NameAliasIndex* x = cadnm_index(table))
        return x->shorts.count(text) != 0;
    for (const NameAlias* a = table->first; a; a = a->next)
        if (std::strcmp(a->short_name, text) == 0)
            return true;
    return false;
}

NameAlias* cadnm_foreign_find(NameAliasTable* table, std::string_view foreign)
{
    if (NameAliasIndex* x = cadnm_index(table)) {
        const auto at = x->foreigns.find(foreign);
        return at == x->foreigns.end() ? nullptr : at->second;
    }
    for (NameAlias* a = table->first; a; a = a->next)
        if (a->foreign == foreign)
            return a;
    return nullptr;
}

NameAlias* cadnm_alias_new(NameAliasTable* table, const char* foreign, std::size_t foreign_length,
                           const char* short_name)
{
    NameAlias* alias = static_cast<NameAlias*>(mem_alloc(sizeof(NameAlias)));
    if (!alias)
        return nullptr;
    alias->foreign = cadnm_dup(foreign, foreign_length);
    alias->short_name = cadnm_dup(short_name, std::strlen(short_name));
    if (!alias->foreign || !alias->short_name) {
        cadnm_free_text(alias->foreign);
        cadnm_free_text(alias->short_name);
        mem_free(alias, sizeof(NameAlias));
        return nullptr;
    }
    alias->changed = cadnm_sign(alias->foreign, alias->short_name);
    alias->next = table->first;
    table->first = alias;
    cadnm_index_add(table, alias);
    return alias;
}

int cadnm_digits(long k)
{
    int d = 1;
    while (k >= 10) {
        k /= 10;
        ++d;
    }
    return d;
}

template <class T>
void cadnm_append(CadListHead* list, T* rec)
{
    rec->next = nullptr;
    if (list->last)
        static_cast<T*>(list->last)->next = rec;
    else
        list->first = rec;
    list->last = rec;
}

template <class T>
void cadnm_free_list(CadListHead* list)
{
    if (!list)
        return;
    T* r = static_cast<T*>(list->first);
    while (r) {
        T* next = r->next;
        mem_free(r, sizeof(T));
        r = next;
    }
    list->first = list->last = nullptr;
}

}  // namespace

NameAliasTable* cad_net_names() { return &g_cadnm_net; }
NameAliasTable* cad_footprint_names() { return &g_cadnm_footprint; }
NameAliasTable* cad_layer_names() { return &g_cadnm_layer; }
NameAliasTable* cad_pin_names() { return &g_cadnm_pin; }
NameAliasTable* cad_device_names() { return &g_cadnm_device; }
NameAliasTable* cad_plain_aliases() { return &g_cadnm_plain; }

void cad_alias_table_free(NameAliasTable* table)
{
    if (!table)
        return;
    NameAlias* a = table->first;
    while (a) {
        NameAlias* next = a->next;
        cadnm_free_text(a->foreign);
        cadnm_free_text(a->short_name);
        mem_free(a, sizeof(NameAlias));
        a = next;
    }
    table->first = nullptr;
    delete table->index;
    table->index = nullptr;
}

char* cad_short_name(char* name, NameAliasTable* table, int buffer_size, int maximum)
{
    if (!name || !table || buffer_size < 2 || maximum < 2)
        return name;
    // A foreign name is known by all of it, so two long names that differ
    // only late in their text get short names of their own, and each maps
    // to the same short name each time it is asked for.
    const std::string foreign(name);
    if (NameAlias* a = cadnm_foreign_find(table, foreign)) {
        std::strcpy(name, a->short_name);  // never longer than the name it replaces
        return name;
    }

    char cut[256];
    const int limit = std::min(maximum - 1, int(sizeof cut) - 1);
    std::size_t cut_length = std::min(foreign.size(), std::size_t(limit));
    std::memcpy(cut, foreign.data(), cut_length);
    cut[cut_length] = '\0';
    if (cadnm_short_used(table, cut)) {
        // the cut name with the first free number k in place of its last
        // digits(k) characters; when the numbers outgrow the limit, the
        // last one tried, taken as it is
        char base[256];
        std::strcpy(base, cut);
        NameAliasIndex* x = cadnm_index(table);
        long* free_from = x ? &x->free_from[std::to_string(limit) + ':' + base] : nullptr;
        // from the number before the first that may be free, so that the
        // last one tried is the same as when counting from 0
        long k = free_from && *free_from > 0 ? *free_from - 1 : 0;
        for (;; ++k) {
            const int keep = limit - cadnm_digits(k);
            if (keep < 0)
                break;
            std::snprintf(cut, sizeof cut, "%.*s%ld", keep, base, k);
            if (!cadnm_short_used(table, cut))
                break;
        }
        if (free_from)
            *free_from = k;
    }
    std::strcpy(name, cut);
    cadnm_alias_new(table, foreign.data(), foreign.size(), cut);
    return name;
}

char* cad_short_net_name(char* name) { return cad_short_name(name, &g_cadnm_net, 54, 16); }
char* cad_short_footprint_name(char* name) { return cad_short_name(name, &g_cadnm_footprint, 54, 16); }
char* cad_short_layer_name(char* name) { return cad_short_name(name, &g_cadnm_layer, 31, 16); }
char* cad_short_pin_name(char* name) { return cad_short_name(name, &g_cadnm_pin, 24, 8); }
char* cad_short_device_name(char* name, int maximum) { return cad_short_name(name, &g_cadnm_device, 54, maximum); }

char* cad_name_cut15(char* text)
{
    if (text && std::strlen(text) > 15)
        text[15] = '\0';
    return text;
}

NameAlias* cad_alias_get_or_add(const char* name, const char* alias)
{
    if (!name || !alias)
        return nullptr;
    if (NameAlias* a = cadnm_foreign_find(&g_cadnm_plain, name))
        return a;
    return cadnm_alias_new(&g_cadnm_plain, name, std::strlen(name), alias);
}

const char* cad_alias_of(const char* name)
{
    if (!name)
        return nullptr;
    NameAlias* a = cadnm_foreign_find(&g_cadnm_plain, name);
    return a ? a->short_name : nullptr;
}

// ---- scratch tables ----

int cad_num_map_add(std::int32_t key, std::int32_t key2, std::int32_t value, std::int32_t value2, CadListHead* list)
{
    if (!list)
        return 2;
    CadNumMap* r = static_cast<CadNumMap*>(mem_alloc(sizeof(CadNumMap)));
    if (!r)
        return 2;
    r->key = key;
    r->key2 = key2;
    r->value = value;
    r->value2 = value2;
    cadnm_append(list, r);
    return 0;
}

CadNumMap* cad_num_map_find(CadListHead* list, std::int32_t key)
{
    for (CadNumMap* r = list ? static_cast<CadNumMap*>(list->first) : nullptr; r; r = r->next)
        if (r->key == key)
            return r;
    return nullptr;
}

std::int32_t cad_num_map_value(CadListHead* list, std::int32_t key)
{
    CadNumMap* r = cad_num_map_find(list, key);
    return r ? r->value : 0;
}

CadNumMap* cad_num_map_find_pair(CadListHead* list, std::int32_t key2, std::int32_t key)
{
    for (CadNumMap* r = list ? static_cast<CadNumMap*>(list->first) : nullptr; r; r = r->next)
        if (r->key == key && r->key2 == key2)
            return r;
    return nullptr;
}

std::int32_t cad_num_map_value_pair(CadListHead* list, std::int32_t key2, std::int32_t key)
{
    CadNumMap* r = cad_num_map_find_pair(list, key2, key);
    return r ? r->value : 0;
}

CadNumMap* cad_num_map_find_key2(CadNumMap* first, std::int32_t key2)
{
    for (CadNumMap* r = first; r; r = r->next)
        if (r->key2 == key2)
            return r;
    return nullptr;
}

void cad_num_map_free(CadListHead* list) { cadnm_free_list<CadNumMap>(list); }

void cad_name_map_add(const char* name, std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                      CadListHead* list)
{
    if (!list)
        return;
    CadNameMap* r = static_cast<CadNameMap*>(mem_alloc(sizeof(CadNameMap)));
    if (!r)
        return;
    str_copy_n(r->name, name ? name : "", kCadNameMapChars);
    r->values[0] = v0;
    r->values[1] = v1;
    r->values[2] = v2;
    r->values[3] = v3;
    cadnm_append(list, r);
}

CadNameMap* cad_name_map_find(const char* name, CadListHead* list)
{
    if (!name)
        return nullptr;
    for (CadNameMap* r = list ? static_cast<CadNameMap*>(list->first) : nullptr; r; r = r->next)
        if (str_icompare(r->name, name) == 0)
            return r;
    return nullptr;
}

CadNameMap* cad_name_map_find_value(std::int32_t value, CadListHead* list)
{
    for (CadNameMap* r = list ? static_cast<CadNameMap*>(list->first) : nullptr; r; r = r->next)
        if (r->values[0] == value)
            return r;
    return nullptr;
}

void cad_name_map_free(CadListHead* list) { cadnm_free_list<CadNameMap>(list); }

void cad_name_pair_add(const char* name, const char* name2, std::int32_t value, CadListHead* list)
{
    if (!list)
        return;
    CadNamePair* r = static_cast<CadNamePair*>(mem_alloc(sizeof(CadNamePair)));
    if (!r)
        return;
    str_copy_n(r->name, name ? name : "", kCadNamePairChars);
    str_copy_n(r->name2, name2 ? name2 : "", kCadNamePairChars);
    r->value = value;
    cadnm_append(list, r);
}

CadNamePair* cad_name_pair_find(const char* name, CadListHead* list)
{
    if (!name)
        return nullptr;
    for (CadNamePair* r = list ? static_cast<CadNamePair*>(list->first) : nullptr; r; r = r->next)
        if (str_icompare(r->name, name) == 0)
            return r;
    return nullptr;
}

CadNamePair* cad_name_pair_find_second(const char* name, CadListHead* list)
{
    if (!name)
        return nullptr;
    for (CadNamePair* r = list ? static_cast<CadNamePair*>(list->first) : nullptr; r; r = r->next)
        if (str_icompare(r->name2, name) == 0)
            return r;
    return nullptr;
}

void cad_name_pair_free(CadListHead* list) { cadnm_free_list<CadNamePair>(list); }

void cad_list_head_clear(CadListHead* list)
{
    if (list)
        list->first = list->last = nullptr;
}

// ---- lookups ----

namespace {

// a designator is matched by its first 35 characters, so a longer text
// matches none
constexpr int kCadRefdesCut = 35;

// The key of a designator: its first 35 characters, A to Z lowered as the
// case-blind compare lowers them.
std::string cadnm_refdes_key(const char* text)
{
    std::string key(text, std::min(std::strlen(text), std::size_t(kCadRefdesCut)));
    for (char& c : key)
        c = str_lower_ascii(c);
    return key;
}

}  // namespace

Component* cad_component_by_refdes(ListHead* components, const char* text)
{
    if (!components || !text)
        return nullptr;
    if (std::strlen(text) > std::size_t(kCadRefdesCut))
        return nullptr;
    for (Component* c = static_cast<Component*>(components->first); c; c = c->next)
        if (str_nicompare(c->refdes ? c->refdes : "", text, kCadRefdesCut) == 0)
            return c;
    return nullptr;
}

// The parts of a list by key, the first of each key in list order, taken in
// up to `last`.
struct CadRefdesIndex {
    ListHead* list = nullptr;
    Component* last = nullptr;  // the last part taken in, null for none
    std::int32_t count = 0;     // the parts taken in
    std::unordered_map<std::string, Component*> parts;
};

namespace {

// The index in step with its list: the parts appended since the last
// lookup taken in, or everything again when the list shrank.
void cadnm_refdes_sync(CadRefdesIndex* x)
{
    if (x->list->last == x->last && x->list->count == x->count)
        return;
    if (x->list->count < x->count) {
        x->parts.clear();
        x->last = nullptr;
        x->count = 0;
    }
    Component* c = x->last ? x->last->next : static_cast<Component*>(x->list->first);
    for (; c; c = c->next) {
        x->parts.emplace(cadnm_refdes_key(c->refdes ? c->refdes : ""), c);  // the first of a key stays
        x->last = c;
        ++x->count;
    }
}

}  // namespace

CadRefdesIndex* cad_refdes_index_new(ListHead* components)
{
    if (!components)
        return nullptr;
    auto* x = new (std::nothrow) CadRefdesIndex;
    if (x)
        x->list = components;
    return x;
}

void cad_refdes_index_free(CadRefdesIndex* index) { delete index; }

Component* cad_refdes_index_find(CadRefdesIndex* index, const char* text)
{
    if (!index || !text || std::strlen(text) > std::size_t(kCadRefdesCut))
        return nullptr;
    cadnm_refdes_sync(index);
    const auto at = index->parts.find(cadnm_refdes_key(text));
    return at == index->parts.end() ? nullptr : at->second;
}

CompPin* cad_pin_by_name(ListHead* pins, const char* text)
{
    if (!pins || !text)
        return nullptr;
    for (CompPin* p = static_cast<CompPin*>(pins->first); p; p = p->next)
        if (str_icompare(p->name, text) == 0)
            return p;
    return nullptr;
}

namespace {

int cadnm_connect(AppState* app, NetRec* net, Component* component, const char* pin_name)
{
    if (!component)
        return 1;
    CompPin* pin = cad_pin_by_name(cmp_pins(component), pin_name);
    if (!pin)
        return 1;
    if (pin->net == net)
        return 0;
    if (pin->net)
        net_remove_pin(app, pin->net, pin);
    pin->net = net;
    ref_list_add_node(app, net_pin_refs(net), component, pin);
    return 0;
}

}  // namespace

int cad_connect_pin(AppState* app, NetRec* net, const char* refdes, const char* pin_name)
{
    return cadnm_connect(app, net, cad_component_by_refdes(dsn_component_list(app), refdes), pin_name);
}

int cad_connect_pin_indexed(AppState* app, CadRefdesIndex* parts, NetRec* net, const char* refdes,
                            const char* pin_name)
{
    Component* component = parts ? cad_refdes_index_find(parts, refdes)
                                 : cad_component_by_refdes(dsn_component_list(app), refdes);
    return cadnm_connect(app, net, component, pin_name);
}

int cad_join_names(char* name, const char* second)
{
    if (!name || !second)
        return 1;
    const std::size_t n = std::strlen(name);
    if (n + 1 + std::strlen(second) > 15)
        return 1;
    name[n] = '/';
    std::strcpy(name + n + 1, second);
    return 0;
}

DbPoint geo_polar_offset(std::int32_t x, std::int32_t y, double radius, double angle)
{
    // each product truncated toward zero before it is added
    return DbPoint{x + std::int32_t(radius * std::cos(angle)), y + std::int32_t(radius * std::sin(angle))};
}

double geo_deg_to_rad(double degrees) { return degrees * 3.14159265358979323846 * (1.0 / 180.0); }
double geo_rad_to_deg(double radians) { return radians * 180.0 * (1.0 / 3.14159265358979323846); }
