// The D-code table's records and operation tables. The plain table and the
// merge table share one operation layout; every operation calls the others
// through the table's own operations, so a merge table's replacements act
// inside the shared ones. Private to the aperture code and its tests.
#pragma once

#include <cstdint>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"

struct AptTableEntry {
    Aperture* aperture;  // never null: the shared Undefined one when unassigned
    std::int32_t dcode;  // apt_dcode_of_index of the entry's index, fixed
    std::uint8_t used;   // the design references the index
};

// The 24 operations in table order.
struct AptTableOps {
    ApertureTable* (*destroy)(ApertureTable* t, unsigned flags);
    int (*add)(ApertureTable* t, Aperture* aperture);
    int (*find)(ApertureTable* t, Aperture* aperture);
    int (*find_or_add)(ApertureTable* t, Aperture* aperture);
    int (*set)(ApertureTable* t, int index, Aperture** aperture);
    int (*clear)(ApertureTable* t, int index);
    Aperture* (*get)(ApertureTable* t, int index);
    AptTableEntry* (*entry)(ApertureTable* t, int index);
    int (*valid_index)(ApertureTable* t, int index);
    int (*valid_dcode)(ApertureTable* t, int dcode);
    int (*set_used)(ApertureTable* t, int index, int flag);
    int (*mark_used)(ApertureTable* t, int index);
    int (*unmark_used)(ApertureTable* t, int index);
    int (*is_used)(ApertureTable* t, int index);
    int (*first_custom)(ApertureTable* t);
    int (*last_custom)(ApertureTable* t);
    int (*next_custom)(ApertureTable* t, int index);
    int (*first_with_cap)(ApertureTable* t, CapRec* cap);
    int (*last_with_cap)(ApertureTable* t, CapRec* cap);
    int (*next_with_cap)(ApertureTable* t, int index, CapRec* cap);
    int (*is_merge)(ApertureTable* t);
    int (*first_free)(ApertureTable* t);
    int (*first_used_undefined)(ApertureTable* t);
    int (*find_or_add_rotated)(ApertureTable* t, int index, int degrees);
};

struct ApertureTable {
    const AptTableOps* ops;
    AptTableEntry* entries;     // capacity entries; null before apt_table_init
    std::int32_t highest;       // highest index holding a defined aperture, -1
    std::int32_t highest_used;  // highest index whose used flag was set, -1
    std::int32_t capacity;
};

// A table whose file indices may lead elsewhere while a file is read.
struct MergeApertureTable {
    ApertureTable base;
    std::int32_t* redirect;  // capacity file-to-table indices, -1 none
};

// The plain table's operations (the merge table keeps some of them).
extern const AptTableOps kAptTableOps;

// Constructors over memory of the table's size; the plain one is empty
// (no entries, highest -1, highest used -1, capacity 0).
ApertureTable* apt_table_construct(ApertureTable* t);
// takes over another table's entries, highest indices and capacity
ApertureTable* apt_table_construct_shallow(ApertureTable* t,
                                           const ApertureTable* src);
// clones of the source's defined apertures 0..its highest, with their flags;
// 0 when the entries cannot be allocated
int apt_table_construct_deep(ApertureTable* t, ApertureTable* src);
// a new plain table object, null when memory runs out
ApertureTable* apt_table_new();
// frees the entry array (the apertures must have been cleared)
void apt_table_free_entries(ApertureTable* t);

// The shared Undefined aperture and the test that an entry holds it.
Aperture* apt_table_undefined();
inline bool apt_table_is_undefined(Aperture* a)
{
    return !a || apt_type(a) == 29;
}
