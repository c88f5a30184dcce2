// The D-code table: entries of 9,990 apertures by table index, their used
// flags, and the operations every other subsystem reaches the table by.
// Scans run over 0..highest; only the free-entry searches, the used-flag
// clear and the allocation look at the whole capacity.
#include "aperture/table/apt_table.h"

#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

#include "frame/frame.h"

namespace {

Aperture* raw(ApertureTable* t, int i) { return t->entries[i].aperture; }

void shrink_highest(ApertureTable* t)
{
    while (t->highest >= 0 && apt_table_is_undefined(raw(t, t->highest)))
        --t->highest;
}

// ---- the 24 operations -------------------------------------------------------------

ApertureTable* op_destroy(ApertureTable* t, unsigned flags)
{
    // The entries belong to whoever took them over (clear_all or a copy).
    if (flags & 1) {
        mem_free(t, sizeof(ApertureTable));
        return nullptr;
    }
    return t;
}

int op_valid_index(ApertureTable* t, int index)
{
    return index >= 0 && index < t->capacity && t->entries ? 1 : 0;
}

int op_valid_dcode(ApertureTable* t, int dcode)
{
    return t->ops->valid_index(t, apt_index_of_dcode(dcode));
}

int op_first_free(ApertureTable* t)
{
    for (int i = 0; i < t->capacity && t->entries; ++i)
        if (apt_table_is_undefined(raw(t, i)) && !t->entries[i].used)
            return i;
    return -1;
}

int op_add(ApertureTable* t, Aperture* aperture)
{
    if (!aperture)
        return -1;
    int i = t->ops->first_free(t);
    if (i < 0)
        return -1;
    Aperture* copy = apt_clone(aperture);
    if (!copy)
        return -1;
    t->entries[i].aperture = copy;
    if (i > t->highest)
        t->highest = i;
    return i;
}

int op_find(ApertureTable* t, Aperture* aperture)
{
    if (!aperture)
        return -1;
    for (int i = 0; i <= t->highest; ++i)
        if (apt_equals(raw(t, i), aperture))
            return i;
    return -1;
}

int op_find_or_add(ApertureTable* t, Aperture* aperture)
{
    int i = t->ops->find(t, aperture);
    return i >= 0 ? i : t->ops->add(t, aperture);
}

int op_set(ApertureTable* t, int index, Aperture** ref)
{
    if (!ref || !*ref || !op_valid_index(t, index))
        return 0;
    AptTableEntry* e = &t->entries[index];
    Aperture* given = *ref;
    if (given == e->aperture)
        return 1;
    if (!apt_table_is_undefined(e->aperture))
        apt_delete(e->aperture);
    if (apt_table_is_undefined(given)) {
        // A separate Undefined object handed over is freed; the entry keeps
        // the shared one.
        e->aperture = apt_for_table(given);
        *ref = e->aperture;
        if (index == t->highest)
            shrink_highest(t);
        return 1;
    }
    e->aperture = given;
    if (index > t->highest)
        t->highest = index;
    return 1;
}

int op_clear(ApertureTable* t, int index)
{
    if (!op_valid_index(t, index))
        return 0;
    AptTableEntry* e = &t->entries[index];
    if (apt_table_is_undefined(e->aperture))
        return 1;
    apt_delete(e->aperture);
    e->aperture = apt_table_undefined();
    if (index == t->highest)
        shrink_highest(t);
    return 1;
}

Aperture* op_get(ApertureTable* t, int index)
{
    return op_valid_index(t, index) ? raw(t, index) : nullptr;
}

AptTableEntry* op_entry(ApertureTable* t, int index)
{
    return op_valid_index(t, index) ? &t->entries[index] : nullptr;
}

int op_set_used(ApertureTable* t, int index, int flag)
{
    AptTableEntry* e = t->ops->entry(t, index);
    if (!e)
        return 0;
    e->used = flag ? 1 : 0;
    if (index > t->highest_used)
        t->highest_used = index;
    return 1;
}

int op_mark_used(ApertureTable* t, int index)
{
    AptTableEntry* e = t->ops->entry(t, index);
    if (!e)
        return 0;
    e->used = 1;
    if (index > t->highest_used)
        t->highest_used = index;
    return 1;
}

int op_unmark_used(ApertureTable* t, int index)
{
    AptTableEntry* e = t->ops->entry(t, index);
    if (!e)
        return 0;
    e->used = 0;
    if (index == t->highest_used) {
        int i = index - 1;
        while (i >= 0 && !t->entries[i].used)
            --i;
        t->highest_used = i;
    }
    return 1;
}

int op_is_used(ApertureTable* t, int index)
{
    AptTableEntry* e = t->ops->entry(t, index);
    return e ? e->used : 0;
}

bool is_custom(Aperture* a) { return apt_type(a) == 6; }

int op_first_custom(ApertureTable* t)
{
    for (int i = 0; i <= t->highest; ++i)
        if (is_custom(raw(t, i)))
            return i;
    return -1;
}

int op_last_custom(ApertureTable* t)
{
    for (int i = t->highest; i >= 0; --i)
        if (is_custom(raw(t, i)))
            return i;
    return -1;
}

int op_next_custom(ApertureTable* t, int index)
{
    if (!t->ops->valid_index(t, index))
        return -1;
    for (int i = index + 1; i <= t->highest; ++i)
        if (is_custom(raw(t, i)))
            return i;
    return -1;
}

int op_first_with_cap(ApertureTable* t, CapRec* cap)
{
    if (!cap)
        return -1;
    for (int i = 0; i <= t->highest; ++i)
        if (apt_cap(raw(t, i)) == cap)
            return i;
    return -1;
}

int op_last_with_cap(ApertureTable* t, CapRec* cap)
{
    if (!cap)
        return -1;
    for (int i = t->highest; i >= 0; --i)
        if (apt_cap(raw(t, i)) == cap)
            return i;
    return -1;
}

int op_next_with_cap(ApertureTable* t, int index, CapRec* cap)
{
    if (!cap || !t->ops->valid_index(t, index))
        return -1;
    for (int i = index + 1; i <= t->highest; ++i)
        if (apt_cap(raw(t, i)) == cap)
            return i;
    return -1;
}

int op_is_merge(ApertureTable*) { return 0; }

int op_first_used_undefined(ApertureTable* t)
{
    // The whole capacity: a reference may lie far above the highest index.
    for (int i = 0; i < t->capacity && t->entries; ++i)
        if (t->entries[i].used && apt_table_is_undefined(raw(t, i)))
            return i;
    return -1;
}

int op_find_or_add_rotated(ApertureTable* t, int index, int degrees)
{
    Aperture* a = t->ops->get(t, index);
    if (!a)
        return -1;
    if (apt_is_symmetric_at(a, degrees))
        return index;
    Aperture* turned = apt_clone(a);
    if (!turned)
        return -1;
    apt_set_rotation(turned, apt_rotation(a) + degrees);
    int found = t->ops->find_or_add(t, turned);
    apt_delete(turned);
    return found;
}

}  // namespace

const AptTableOps kAptTableOps = {
    op_destroy,          op_add,           op_find,
    op_find_or_add,      op_set,           op_clear,
    op_get,              op_entry,         op_valid_index,
    op_valid_dcode,      op_set_used,      op_mark_used,
    op_unmark_used,      op_is_used,       op_first_custom,
    op_last_custom,      op_next_custom,   op_first_with_cap,
    op_last_with_cap,    op_next_with_cap, op_is_merge,
    op_first_free,       op_first_used_undefined,
    op_find_or_add_rotated,
};

// ---- constructors and allocation -----------------------------------------------------

Aperture* apt_table_undefined() { return apt_undefined_shared(); }

ApertureTable* apt_table_construct(ApertureTable* t)
{
    t->ops = &kAptTableOps;
    t->entries = nullptr;
    t->highest = -1;
    t->highest_used = -1;
    t->capacity = 0;
    return t;
}

ApertureTable* apt_table_construct_shallow(ApertureTable* t,
                                           const ApertureTable* src)
{
    t->ops = &kAptTableOps;
    t->entries = src->entries;
    t->highest = src->highest;
    t->highest_used = src->highest_used;
    t->capacity = src->capacity;
    return t;
}

int apt_table_construct_deep(ApertureTable* t, ApertureTable* src)
{
    apt_table_construct(t);
    if (!apt_table_init(t, src->capacity))
        return 0;
    for (int i = 0; i <= src->highest; ++i) {
        Aperture* a = raw(src, i);
        Aperture* copy = apt_table_is_undefined(a) ? apt_table_undefined()
                                                   : apt_clone(a);
        if (copy)
            t->ops->set(t, i, &copy);
        t->ops->set_used(t, i, src->entries[i].used);
    }
    return 1;
}

ApertureTable* apt_table_new()
{
    void* block = aper_table_alloc(sizeof(ApertureTable));
    return block ? aper_table_construct(block) : nullptr;
}

void* aper_table_alloc(std::size_t)
{
    // The plain table's size whatever is asked: a merge table is made
    // separately by apt_table_begin_merge.
    return mem_alloc(sizeof(ApertureTable));
}

ApertureTable* aper_table_construct(void* object)
{
    return object ? apt_table_construct(static_cast<ApertureTable*>(object))
                  : nullptr;
}

void apt_table_free_entries(ApertureTable* t)
{
    if (t->entries)
        mem_free(t->entries,
                 std::uint32_t(sizeof(AptTableEntry)) * std::uint32_t(t->capacity));
    t->entries = nullptr;
    t->capacity = 0;
    t->highest = -1;
    t->highest_used = -1;
}

int apt_table_init(ApertureTable* t, int capacity)
{
    if (!t || capacity < 1)
        return 0;
    if (t->entries) {
        apt_table_clear_all(t);
        apt_table_free_entries(t);
    }
    auto* entries = static_cast<AptTableEntry*>(
        mem_alloc(std::uint32_t(sizeof(AptTableEntry)) * std::uint32_t(capacity)));
    if (!entries) {
        // Without entries no index is valid.
        t->capacity = 0;
        return 0;
    }
    Aperture* undefined = apt_table_undefined();
    for (int i = 0; i < capacity; ++i)
        entries[i] = AptTableEntry{undefined, apt_dcode_of_index(i), 0};
    t->entries = entries;
    t->capacity = capacity;
    return 1;
}

// ---- free functions of the operations ------------------------------------------------

int apt_table_add(ApertureTable* t, Aperture* a) { return t ? t->ops->add(t, a) : -1; }
int apt_table_find(ApertureTable* t, Aperture* a) { return t ? t->ops->find(t, a) : -1; }
Aperture* apt_table_exchange(ApertureTable* t, int index, Aperture* a)
{
    if (!t || !op_valid_index(t, index))
        return nullptr;
    AptTableEntry* e = &t->entries[index];
    Aperture* held = e->aperture;
    e->aperture = a && !apt_table_is_undefined(a) ? a : apt_table_undefined();
    if (apt_table_is_undefined(e->aperture)) {
        if (index == t->highest)
            shrink_highest(t);
    } else if (index > t->highest) {
        t->highest = index;
    }
    return apt_table_is_undefined(held) ? nullptr : held;
}
int apt_table_find_or_add(ApertureTable* t, Aperture* a)
{
    return t ? t->ops->find_or_add(t, a) : -1;
}
int apt_table_set(ApertureTable* t, int index, Aperture** a)
{
    return t ? t->ops->set(t, index, a) : -1;
}
int apt_table_clear(ApertureTable* t, int index) { return t->ops->clear(t, index); }
int apt_table_clear_dcode(ApertureTable* t, int dcode)
{
    return t->ops->clear(t, apt_index_of_dcode(dcode));
}
Aperture* apt_table_get(ApertureTable* t, int index)
{
    return t ? t->ops->get(t, index) : nullptr;
}
AptTableEntry* apt_table_entry(ApertureTable* t, int index)
{
    return t ? t->ops->entry(t, index) : nullptr;
}
int apt_table_valid_index(ApertureTable* t, int index)
{
    return t ? t->ops->valid_index(t, index) : 0;
}
int apt_table_valid_dcode(ApertureTable* t, int dcode)
{
    return t ? t->ops->valid_dcode(t, dcode) : 0;
}
int apt_table_set_used(ApertureTable* t, int index, int flag)
{
    return t ? t->ops->set_used(t, index, flag) : 0;
}
int apt_table_mark_used(ApertureTable* t, int index)
{
    return t ? t->ops->mark_used(t, index) : 0;
}
int apt_table_unmark_used(ApertureTable* t, int index)
{
    return t ? t->ops->unmark_used(t, index) : 0;
}
int apt_table_is_used(ApertureTable* t, int index) { return t ? t->ops->is_used(t, index) : 0; }
int apt_table_first_custom(ApertureTable* t) { return t ? t->ops->first_custom(t) : -1; }
int apt_table_last_custom(ApertureTable* t) { return t ? t->ops->last_custom(t) : -1; }
int apt_table_next_custom(ApertureTable* t, int index)
{
    return t ? t->ops->next_custom(t, index) : -1;
}
int apt_table_first_with_cap(ApertureTable* t, CapRec* cap)
{
    return t ? t->ops->first_with_cap(t, cap) : -1;
}
int apt_table_last_with_cap(ApertureTable* t, CapRec* cap)
{
    return t ? t->ops->last_with_cap(t, cap) : -1;
}
int apt_table_next_with_cap(ApertureTable* t, int index, CapRec* cap)
{
    return t ? t->ops->next_with_cap(t, index, cap) : -1;
}
int apt_table_is_merge(ApertureTable* t) { return t ? t->ops->is_merge(t) : 0; }
int apt_table_first_free(ApertureTable* t) { return t ? t->ops->first_free(t) : -1; }
int apt_table_first_used_undefined(ApertureTable* t)
{
    return t ? t->ops->first_used_undefined(t) : -1;
}
int apt_table_find_or_add_rotated(ApertureTable* t, int index, int degrees)
{
    return t ? t->ops->find_or_add_rotated(t, index, degrees) : -1;
}

// ---- bulk operations ----------------------------------------------------------------

int apt_table_clear_used(ApertureTable* t)
{
    if (!t)
        return 0;
    for (int i = 0; i < t->capacity && t->entries; ++i)
        t->entries[i].used = 0;
    t->highest_used = -1;
    return 1;
}

int apt_table_remove_unused(ApertureTable* t)
{
    if (!t)
        return 0;
    for (int i = 0; i <= t->highest; ++i)
        if (!t->ops->is_used(t, i))
            t->ops->clear(t, i);
    return 1;
}

int apt_table_clear_all(ApertureTable* t)
{
    if (!t)
        return 0;
    for (int i = 0; i <= t->highest; ++i) {
        if (!apt_table_is_undefined(raw(t, i)))
            apt_delete(raw(t, i));
        t->entries[i].aperture = apt_table_undefined();
    }
    t->highest = -1;
    return 1;
}

int apt_table_reset(ApertureTable* t)
{
    if (!t)
        return 0;
    apt_table_clear_used(t);
    return apt_table_clear_all(t);
}

void apt_table_release(ApertureTable* t)
{
    if (!t)
        return;
    apt_table_reset(t);
    apt_table_free_entries(t);
}

// ---- kept and given back ------------------------------------------------------------

struct AptTableKept {
    ApertureTable* table;
    std::vector<Aperture*> held;     // each entry's aperture as kept, compared by identity only
    std::vector<Aperture*> copies;   // copies of them, null for an unassigned entry; owned
    std::vector<std::uint8_t> used;  // every entry's used mark
    std::int32_t highest;
    std::int32_t highest_used;
};

void apt_table_kept_free(AptTableKept* kept)
{
    if (!kept)
        return;
    for (Aperture* a : kept->copies)
        if (a)
            apt_delete(a);
    delete kept;
}

AptTableKept* apt_table_keep(ApertureTable* t)
{
    if (!t || !t->entries)
        return nullptr;
    auto* kept = new (std::nothrow) AptTableKept{t, {}, {}, {}, t->highest, t->highest_used};
    if (!kept)
        return nullptr;
    const std::size_t n = std::size_t(t->capacity);
    kept->held.assign(n, nullptr);
    kept->copies.assign(n, nullptr);
    kept->used.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        kept->used[i] = t->entries[i].used;
        Aperture* a = raw(t, int(i));
        if (int(i) > t->highest || apt_table_is_undefined(a))
            continue;
        kept->held[i] = a;
        kept->copies[i] = apt_clone(a);
        if (!kept->copies[i]) {
            apt_table_kept_free(kept);
            return nullptr;
        }
    }
    return kept;
}

void apt_table_give_back(ApertureTable* t, AptTableKept* kept)
{
    if (t && kept && kept->table == t && t->entries && std::size_t(t->capacity) == kept->copies.size()) {
        for (std::size_t i = 0; i < kept->copies.size(); ++i) {
            AptTableEntry* e = &t->entries[i];
            Aperture*& copy = kept->copies[i];
            e->used = kept->used[i];
            // an entry still holding its own aperture, unchanged, keeps it
            if (copy ? e->aperture == kept->held[i] && apt_equals(e->aperture, copy)
                     : apt_table_is_undefined(e->aperture))
                continue;
            if (!apt_table_is_undefined(e->aperture))
                apt_delete(e->aperture);
            e->aperture = copy ? copy : apt_table_undefined();
            copy = nullptr;
        }
        t->highest = kept->highest;
        t->highest_used = kept->highest_used;
    }
    apt_table_kept_free(kept);
}

void apt_table_max_sizes(ApertureTable* t, DbPoint* point)
{
    if (!t || !point)
        return;
    for (int i = 0; i <= t->highest; ++i) {
        std::int32_t x = apt_size_x(raw(t, i));
        std::int32_t y = apt_size_y(raw(t, i));
        if (x > point->x)
            point->x = x;
        if (y > point->y)
            point->y = y;
    }
}

std::int32_t apt_table_largest_dimension(ApertureTable* t)
{
    std::int32_t best = 0;
    for (int i = 0; t && i <= t->highest; ++i)
        if (apt_max_dimension(raw(t, i)) > best)
            best = apt_max_dimension(raw(t, i));
    return best;
}

int apt_table_find_or_add_grown(ApertureTable* t, int index, std::int32_t amount)
{
    Aperture* a = apt_table_get(t, index);
    if (!a)
        return -1;
    Aperture* grown = apt_grown(a, amount);
    if (!grown)
        return -1;
    int found = apt_table_find(t, grown);
    if (found < 0)
        found = apt_table_add(t, grown);
    apt_delete(grown);
    return found;
}

int apt_table_find_cap_name(ApertureTable* t, const char* name)
{
    if (!t || !name)
        return -1;
    for (int i = 0; i <= t->highest; ++i) {
        CapRec* cap = is_custom(raw(t, i)) ? apt_cap(raw(t, i)) : nullptr;
        if (cap && strcasecmp(cap_name(cap), name) == 0)
            return i;
    }
    return -1;
}

void apt_table_refresh_cap(ApertureTable* t, CapRec* cap)
{
    for (int i = 0; t && cap && i <= t->highest; ++i) {
        Aperture* a = raw(t, i);
        if (is_custom(a) && apt_cap(a) == cap) {
            apt_invalidate(a);
            apt_outline_items(a);
        }
    }
}

Aperture* apt_of_index_or_width(AppState* app, int index, std::int32_t width)
{
    if (!app)
        return nullptr;
    if (width >= 0)
        return apt_temp_round(app->temp_apertures, width);
    if (apt_table_valid_index(app->apertures, index))
        return apt_table_get(app->apertures, index);
    return apt_temp_round(app->temp_apertures, 0);
}

Aperture* apt_of_draw_attr(AppState* app, const DrawAttr* attr)
{
    return attr ? apt_of_index_or_width(app, attr->dcode, attr->width) : nullptr;
}

int apt_table_highest(ApertureTable* t) { return t ? t->highest : -1; }
int apt_table_highest_used(ApertureTable* t) { return t ? t->highest_used : -1; }
int apt_table_last_index(ApertureTable* t)
{
    if (!t)
        return -1;
    return t->highest > t->highest_used ? t->highest : t->highest_used;
}
int apt_table_is_empty(ApertureTable* t) { return !t || t->highest == -1 ? 1 : 0; }
int apt_table_capacity(ApertureTable* t) { return t ? t->capacity : 0; }

// ---- entry readers ------------------------------------------------------------------

int apt_table_used_or_defined(ApertureTable* t, int index)
{
    return apt_table_is_used(t, index) || apt_table_entry_defined(t, index) ? 1 : 0;
}

int apt_table_entry_defined(ApertureTable* t, int index)
{
    Aperture* a = apt_table_get(t, index);
    return a && apt_type(a) != 29 ? 1 : 0;
}

int apt_table_entry_undefined(ApertureTable* t, int index)
{
    Aperture* a = apt_table_get(t, index);
    return a && apt_type(a) == 29 ? 1 : 0;
}

int apt_table_entry_is_type(ApertureTable* t, int index, int type)
{
    return apt_is_type(apt_table_get(t, index), type);
}

int apt_table_entry_type(ApertureTable* t, int index)
{
    return apt_type(apt_table_get(t, index));
}

int apt_table_entry_type_sizes(ApertureTable* t, int index, int* type,
                               std::int32_t* size_x, std::int32_t* size_y)
{
    Aperture* a = apt_table_get(t, index);
    if (type)
        *type = apt_type(a);
    if (size_x)
        *size_x = apt_size_x(a);
    if (size_y)
        *size_y = apt_size_y(a);
    return a ? 1 : 0;
}

std::int32_t apt_table_entry_size_x(ApertureTable* t, int index)
{
    return apt_size_x(apt_table_get(t, index));
}
std::int32_t apt_table_entry_size_y(ApertureTable* t, int index)
{
    return apt_size_y(apt_table_get(t, index));
}
std::int32_t apt_table_entry_box_height(ApertureTable* t, int index)
{
    return apt_extent_height(apt_table_get(t, index));
}
std::int32_t apt_table_entry_min_dimension(ApertureTable* t, int index)
{
    return apt_min_width(apt_table_get(t, index));
}
std::int32_t apt_table_entry_max_dimension(ApertureTable* t, int index)
{
    return apt_max_dimension(apt_table_get(t, index));
}
Box* apt_table_entry_box(ApertureTable* t, int index, Box* out)
{
    return apt_extent_box(apt_table_get(t, index), out);
}
int apt_table_entry_family(ApertureTable* t, int index)
{
    return apt_family(apt_table_get(t, index));
}
const char* apt_table_entry_type_name(ApertureTable* t, int index)
{
    return apt_type_title(apt_table_get(t, index));
}
CapRec* apt_table_entry_cap(ApertureTable* t, int index)
{
    return apt_cap(apt_table_get(t, index));
}
int apt_table_entry_is_smd(ApertureTable* t, int index)
{
    return apt_is_smd(apt_table_get(t, index));
}

PEGeom* apt_table_entry_outline(ApertureTable* t, int index)
{
    return apt_pe_outline(apt_table_get(t, index));
}

DbPoint apt_table_entry_copper_point(ApertureTable* t, int index, std::int32_t x, std::int32_t y)
{
    DbPoint p{x, y};
    apt_flash_centre(apt_table_get(t, index), &p, x, y);
    return p;
}

void apt_table_entry_scale(ApertureTable* t, AppState* app, int index, double percent)
{
    apt_scale(app, apt_table_get(t, index), percent);
}

int apt_table_entry_rule_template(ApertureTable* t, int index, RuleDb* db, int key)
{
    return apt_thermal_template(apt_table_get(t, index), db, key, index);
}

void apt_table_entry_release_template(ApertureTable* t, int index)
{
    apt_free_thermal_template(apt_table_get(t, index));
}

void apt_table_release_templates(ApertureTable* t)
{
    for (int i = 0; t && i <= t->highest; ++i)
        apt_free_thermal_template(raw(t, i));
}

void apt_table_entry_free_rule_geom(ApertureTable* t, int index)
{
    apt_free_rule_outline(apt_table_get(t, index));
}

void apt_table_free_rule_geom(ApertureTable* t)
{
    for (int i = 0; t && i <= t->highest; ++i)
        apt_free_rule_outline(raw(t, i));
}

int apt_table_free_display(ApertureTable* t)
{
    for (int i = 0; t && i <= t->highest; ++i)
        if (!apt_table_is_undefined(raw(t, i)))
            raw(t, i)->free_display_bitmap();
    return 1;
}

int apt_table_entry_line(ApertureTable* t, int index, char* out, int unit,
                         int resolution)
{
    if (!t || !out)
        return 0;
    char size[kAptTextBytes] = "";  // the describe operation's room
    apt_describe(apt_table_get(t, index), size, unit, resolution);
    str_format(out, kAptTableLineChars, "D%-4d %s", apt_dcode_of_index(index), size);
    return 1;
}
