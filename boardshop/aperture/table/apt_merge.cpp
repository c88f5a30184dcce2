// The merge table: while a design, a design to merge or a library is read,
// every aperture goes in at the index its D-code has in the file; when that
// entry is taken by another shape the file index is redirected to where the
// aperture was found or added. Readers resolve every file index they store.
#include "aperture/table/apt_table.h"

#include "frame/frame.h"

namespace {

MergeApertureTable* as_merge(ApertureTable* t) { return reinterpret_cast<MergeApertureTable*>(t); }

bool file_index_ok(ApertureTable* t, int i) { return i >= 0 && i < t->capacity; }

// File index to table index.
int translate(ApertureTable* t, int i)
{
    if (!file_index_ok(t, i))
        return i;
    int r = as_merge(t)->redirect[i];
    return r != -1 ? r : i;
}

// The first redirect of a file index stays.
bool set_redirect(ApertureTable* t, int i, int target)
{
    if (!file_index_ok(t, i) || as_merge(t)->redirect[i] != -1)
        return false;
    as_merge(t)->redirect[i] = target;
    return true;
}

int reverse_lookup(ApertureTable* t, int target)
{
    for (int i = 0; i < t->capacity; ++i)
        if (as_merge(t)->redirect[i] == target)
            return i;
    return -1;
}

// A file index without redirect whose entry is unused and undefined. The
// search wraps round to the indices below the start with the same tests, so
// an index holding an aperture is never handed out.
bool free_file_index(ApertureTable* t, int i)
{
    return as_merge(t)->redirect[i] == -1 && !t->ops->is_used(t, i) &&
           apt_table_is_undefined(t->ops->get(t, i));
}

int find_free_file_index(ApertureTable* t, int start)
{
    if (start < 0)
        start = 0;
    for (int i = start; i < t->capacity; ++i)
        if (free_file_index(t, i))
            return i;
    for (int i = 0; i < start && i < t->capacity; ++i)
        if (free_file_index(t, i))
            return i;
    return -1;
}

void delete_given(Aperture* a)
{
    if (a != apt_table_undefined())
        apt_delete(a);
}

ApertureTable* m_destroy(ApertureTable* t, unsigned flags)
{
    MergeApertureTable* m = as_merge(t);
    if (m->redirect)
        mem_free(m->redirect, std::uint32_t(sizeof(std::int32_t)) * std::uint32_t(t->capacity));
    m->redirect = nullptr;
    if (flags & 1) {
        mem_free(m, sizeof(MergeApertureTable));
        return nullptr;
    }
    return t;
}

int m_add(ApertureTable* t, Aperture* a)
{
    if (!a)
        return -1;
    int i = find_free_file_index(t, 0);
    int target = kAptTableOps.add(t, a);
    if (target == -1 || i == -1)
        return -1;
    set_redirect(t, i, target);
    return i;
}

int m_find_or_add(ApertureTable* t, Aperture* a)
{
    int target = kAptTableOps.find(t, a);
    if (target == -1)
        return m_add(t, a);
    int back = reverse_lookup(t, target);
    if (back != -1)
        return back;
    int i = find_free_file_index(t, target);
    if (i == -1)
        return -1;
    set_redirect(t, i, target);
    return i;
}

int m_set(ApertureTable* t, int i, Aperture** ref)
{
    if (!ref || !*ref || !file_index_ok(t, i) || !t->entries)
        return 0;
    Aperture* given = *ref;
    Aperture* here = t->entries[i].aperture;
    if (apt_equals(here, given)) {
        set_redirect(t, i, i);
        if (given != here)
            delete_given(given);
        *ref = here;
        return 1;
    }
    if (!apt_table_is_undefined(here)) {
        int target = kAptTableOps.find(t, given);
        if (target == -1)
            target = kAptTableOps.add(t, given);
        if (target == -1)
            return 0;
        set_redirect(t, i, target);
        delete_given(given);
        *ref = t->entries[target].aperture;
        return 1;
    }
    kAptTableOps.set(t, i, ref);
    set_redirect(t, i, i);
    return 1;
}

int m_clear(ApertureTable* t, int i)
{
    int target = translate(t, i);
    if (file_index_ok(t, i))
        as_merge(t)->redirect[i] = -1;
    return kAptTableOps.clear(t, target);
}

Aperture* m_get(ApertureTable* t, int i) { return kAptTableOps.get(t, translate(t, i)); }

AptTableEntry* m_entry(ApertureTable* t, int i) { return kAptTableOps.entry(t, translate(t, i)); }

int m_mark_used(ApertureTable* t, int i) { return kAptTableOps.mark_used(t, translate(t, i)); }

int m_unmark_used(ApertureTable* t, int i) { return kAptTableOps.unmark_used(t, translate(t, i)); }

int m_is_used(ApertureTable* t, int i) { return kAptTableOps.is_used(t, translate(t, i)); }

int m_first_custom(ApertureTable* t) { return translate(t, kAptTableOps.first_custom(t)); }

int m_last_custom(ApertureTable* t) { return translate(t, kAptTableOps.last_custom(t)); }

int m_next_custom(ApertureTable* t, int i)
{
    return translate(t, kAptTableOps.next_custom(t, translate(t, i)));
}

int m_first_with_cap(ApertureTable* t, CapRec* cap)
{
    return translate(t, kAptTableOps.first_with_cap(t, cap));
}

int m_last_with_cap(ApertureTable* t, CapRec* cap)
{
    return translate(t, kAptTableOps.last_with_cap(t, cap));
}

int m_next_with_cap(ApertureTable* t, int i, CapRec* cap)
{
    return translate(t, kAptTableOps.next_with_cap(t, translate(t, i), cap));
}

int m_is_merge(ApertureTable*) { return 1; }

const AptTableOps kMergeOps = {
    m_destroy,
    m_add,
    kAptTableOps.find,
    m_find_or_add,
    m_set,
    m_clear,
    m_get,
    m_entry,
    kAptTableOps.valid_index,
    kAptTableOps.valid_dcode,
    kAptTableOps.set_used,
    m_mark_used,
    m_unmark_used,
    m_is_used,
    m_first_custom,
    m_last_custom,
    m_next_custom,
    m_first_with_cap,
    m_last_with_cap,
    m_next_with_cap,
    m_is_merge,
    kAptTableOps.first_free,
    kAptTableOps.first_used_undefined,
    kAptTableOps.find_or_add_rotated,
};

}  // namespace

int apt_table_begin_merge(AppState* app)
{
    if (!app || !app->apertures || apt_table_is_merge(app->apertures))
        return 0;
    ApertureTable* src = app->apertures;
    auto* m = static_cast<MergeApertureTable*>(mem_alloc(sizeof(MergeApertureTable)));
    if (!m)
        return 0;
    std::uint32_t bytes = std::uint32_t(sizeof(std::int32_t)) * std::uint32_t(src->capacity);
    m->redirect = bytes ? static_cast<std::int32_t*>(mem_alloc(bytes)) : nullptr;
    if (bytes && !m->redirect) {
        mem_free(m, sizeof(MergeApertureTable));
        return 0;
    }
    for (int i = 0; i < src->capacity; ++i)
        m->redirect[i] = -1;
    apt_table_construct(&m->base);
    m->base.ops = &kMergeOps;
    m->base.capacity = src->capacity;
    m->base.entries = src->entries;
    m->base.highest = src->highest;
    m->base.highest_used = -1;
    // The entries now belong to the merge table.
    src->ops->destroy(src, 1);
    app->apertures = &m->base;
    return 1;
}

int apt_table_end_merge(AppState* app)
{
    if (!app || !app->apertures || !apt_table_is_merge(app->apertures))
        return 0;
    ApertureTable* plain = apt_table_new();
    if (!plain)
        return 0;
    ApertureTable* merge = app->apertures;
    apt_table_construct_shallow(plain, merge);
    merge->ops->destroy(merge, 1);
    app->apertures = plain;
    return 1;
}

int apt_table_resolve(ApertureTable* t, int index)
{
    if (!t || index == -1 || !apt_table_is_merge(t))
        return index;
    return translate(t, index);
}
