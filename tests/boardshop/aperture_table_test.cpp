// The D-code table: entries, highest indices, free entries, used flags,
// ownership of what is stored, rotated and grown look-ups, copies, a table
// kept and given back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "aperture_table_util.h"
#include "frame/frame.h"

namespace {

using apt_tbl::put;
using apt_tbl::Table;

TEST(AptTable, FreshTableIsEmptyWithFixedDcodes)
{
    Table tb;
    ApertureTable* t = tb.t;
    EXPECT_EQ(apt_table_highest(t), -1);
    EXPECT_EQ(apt_table_highest_used(t), -1);
    EXPECT_EQ(apt_table_is_empty(t), 1);
    EXPECT_EQ(apt_table_capacity(t), 9990);
    struct {
        int index, dcode;
    } cases[] = {{10, 70}, {22, 72}, {64, 74}, {9989, 9999}, {0, 10}};
    for (auto c : cases) {
        EXPECT_EQ(apt_table_entry(t, c.index)->dcode, c.dcode) << c.index;
        EXPECT_EQ(apt_table_entry_undefined(t, c.index), 1) << c.index;
    }
    EXPECT_EQ(apt_table_entry(t, 9990), nullptr);
    EXPECT_EQ(apt_table_get(t, -1), nullptr);
    EXPECT_EQ(apt_table_get(nullptr, 0), nullptr);
    EXPECT_EQ(apt_table_find(t, apt_table_undefined()), -1);
}

TEST(AptTable, ValidDcodesAreD10ToD9999)
{
    Table tb;
    EXPECT_EQ(apt_table_valid_dcode(tb.t, 9), 0);
    EXPECT_EQ(apt_table_valid_dcode(tb.t, 10000), 0);
    EXPECT_EQ(apt_table_valid_dcode(tb.t, 72), 1);
    EXPECT_EQ(apt_table_valid_dcode(tb.t, 9999), 1);
}

TEST(AptTable, SetTakesOverAndRaisesHighest)
{
    Table tb;
    ApertureTable* t = tb.t;
    Aperture* a = apt_tbl::round(254000);
    Aperture* ref = a;
    EXPECT_EQ(apt_table_set(t, 5, &ref), 1);
    EXPECT_EQ(ref, a);
    EXPECT_EQ(apt_table_get(t, 5), a);
    EXPECT_EQ(apt_table_highest(t), 5);
    // the same object again changes nothing
    EXPECT_EQ(apt_table_set(t, 5, &ref), 1);
    // a different one replaces (and frees) the old
    put(t, 5, apt_tbl::square(127000));
    EXPECT_EQ(apt_table_entry_type(t, 5), kAptSquare);
    EXPECT_EQ(apt_table_set(t, 9990, &ref), 0);
    Aperture* none = nullptr;
    EXPECT_EQ(apt_table_set(t, 1, &none), 0);
    EXPECT_EQ(apt_table_set(nullptr, 1, &ref), -1);
}

TEST(AptTable, UndefinedAtHighestLowersPastTrailingUndefined)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 2, apt_tbl::round(100000));
    put(t, 7, apt_tbl::round(200000));
    put(t, 9, apt_tbl::round(300000));
    apt_table_clear(t, 7);
    EXPECT_EQ(apt_table_highest(t), 9);
    Aperture* shared = apt_table_undefined();
    EXPECT_EQ(apt_table_set(t, 9, &shared), 1);
    EXPECT_EQ(apt_table_highest(t), 2);
}

TEST(AptTable, SeparateUndefinedObjectIsFreedNotStored)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 3, apt_tbl::round(100000));
    // a clone of the shared one is a separate object: the table frees it
    // (the leak checker sees it otherwise) and hands back the shared one
    Aperture* separate = apt_clone(apt_table_undefined());
    ASSERT_NE(separate, nullptr);
    ASSERT_NE(separate, apt_table_undefined());
    Aperture* ref = separate;
    EXPECT_EQ(apt_table_set(t, 3, &ref), 1);
    EXPECT_EQ(ref, apt_table_undefined());
    EXPECT_EQ(apt_table_get(t, 3), apt_table_undefined());
    EXPECT_EQ(apt_table_highest(t), -1);
}

TEST(AptTable, FirstFreeFillsGapsAndSkipsUsedUndefined)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(100000));
    put(t, 2, apt_tbl::round(200000));
    EXPECT_EQ(apt_table_first_free(t), 1);
    apt_table_mark_used(t, 1);
    EXPECT_EQ(apt_table_first_free(t), 3);
    EXPECT_EQ(apt_table_first_used_undefined(t), 1);
}

TEST(AptTable, FirstUsedUndefinedScansTheWholeCapacity)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(100000));
    apt_table_mark_used(t, 0);
    EXPECT_EQ(apt_table_first_used_undefined(t), -1);
    apt_table_mark_used(t, 9000);
    EXPECT_EQ(apt_table_first_used_undefined(t), 9000);
}

TEST(AptTable, UsedFlagUpkeep)
{
    Table tb;
    ApertureTable* t = tb.t;
    apt_table_mark_used(t, 2);
    apt_table_mark_used(t, 7);
    EXPECT_EQ(apt_table_highest_used(t), 7);
    apt_table_unmark_used(t, 7);
    EXPECT_EQ(apt_table_highest_used(t), 2);
    // set_used raises the highest used index whatever the flag
    apt_table_set_used(t, 11, 0);
    EXPECT_EQ(apt_table_highest_used(t), 11);
    EXPECT_EQ(apt_table_is_used(t, 11), 0);
    EXPECT_EQ(apt_table_is_used(t, 9990), 0);
    apt_table_clear_used(t);
    EXPECT_EQ(apt_table_highest_used(t), -1);
    EXPECT_EQ(apt_table_is_used(t, 2), 0);
    // the last index worth listing
    put(t, 4, apt_tbl::round(100000));
    apt_table_mark_used(t, 6);
    EXPECT_EQ(apt_table_last_index(t), 6);
    EXPECT_EQ(apt_table_used_or_defined(t, 4), 1);
    EXPECT_EQ(apt_table_used_or_defined(t, 5), 0);
    EXPECT_EQ(apt_table_used_or_defined(t, 6), 1);
}

TEST(AptTable, FindOrAddStoresOneCloneAndFindsItAgain)
{
    Table tb;
    ApertureTable* t = tb.t;
    Aperture* mine = apt_tbl::round(635000);
    int first = apt_table_find_or_add(t, mine);
    EXPECT_EQ(first, 0);
    EXPECT_NE(apt_table_get(t, 0), mine);  // a clone; the caller keeps its own
    EXPECT_EQ(apt_table_find_or_add(t, mine), first);
    EXPECT_EQ(apt_table_highest(t), 0);
    apt_delete(mine);
    EXPECT_EQ(apt_table_add(t, nullptr), -1);
    EXPECT_EQ(apt_table_find(t, nullptr), -1);
}

TEST(AptTable, FullTableAddsNothing)
{
    Table tb(2);
    ApertureTable* t = tb.t;
    Aperture* a = apt_tbl::round(100000);
    Aperture* b = apt_tbl::round(200000);
    Aperture* c = apt_tbl::round(300000);
    EXPECT_EQ(apt_table_add(t, a), 0);
    EXPECT_EQ(apt_table_add(t, b), 1);
    EXPECT_EQ(apt_table_first_free(t), -1);
    EXPECT_EQ(apt_table_find_or_add(t, c), -1);
    for (Aperture* x : {a, b, c})
        apt_delete(x);
}

TEST(AptTable, RotatedIndexOfRoundIsItselfOfRectangleAnEqualTurnedOne)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(254000));
    put(t, 1, apt_tbl::rect(254000, 127000));
    EXPECT_EQ(apt_table_find_or_add_rotated(t, 0, 90), 0);
    EXPECT_EQ(apt_table_find_or_add_rotated(t, 1, 180), 1);
    int turned = apt_table_find_or_add_rotated(t, 1, 90);
    EXPECT_EQ(turned, 2);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(t, turned)), 90.0);
    EXPECT_EQ(apt_table_find_or_add_rotated(t, 1, 90), turned);
    EXPECT_EQ(apt_table_find_or_add_rotated(t, 9990, 90), -1);
}

TEST(AptTable, GrownCopyIsFoundOrAdded)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(254000));
    int grown = apt_table_find_or_add_grown(t, 0, 127000);
    EXPECT_EQ(grown, 1);
    EXPECT_GT(apt_table_entry_size_x(t, grown), 254000);
    EXPECT_EQ(apt_table_find_or_add_grown(t, 0, 127000), grown);
    EXPECT_EQ(apt_table_find_or_add_grown(t, 9990, 127000), -1);
}

TEST(AptTable, RemoveUnusedKeepsUsedAndClearAllEmpties)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(100000));
    put(t, 1, apt_tbl::round(200000));
    put(t, 2, apt_tbl::round(300000));
    apt_table_mark_used(t, 1);
    apt_table_remove_unused(t);
    EXPECT_EQ(apt_table_entry_undefined(t, 0), 1);
    EXPECT_EQ(apt_table_entry_defined(t, 1), 1);
    EXPECT_EQ(apt_table_highest(t), 1);
    // the highest used index survives a clear
    apt_table_clear(t, 1);
    EXPECT_EQ(apt_table_highest(t), -1);
    EXPECT_EQ(apt_table_highest_used(t), 1);
    put(t, 4, apt_tbl::round(100000));
    apt_table_reset(t);
    EXPECT_EQ(apt_table_highest(t), -1);
    EXPECT_EQ(apt_table_highest_used(t), -1);
    EXPECT_EQ(apt_table_entry_undefined(t, 4), 1);
}

TEST(AptTable, DeepCopyCarriesFlagsUpToTheSourceHighestOnly)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 1, apt_tbl::round(100000));
    put(t, 3, apt_tbl::square(200000));
    apt_table_mark_used(t, 1);
    apt_table_mark_used(t, 2);
    apt_table_mark_used(t, 8);
    ApertureTable copy;
    ASSERT_EQ(apt_table_construct_deep(&copy, t), 1);
    EXPECT_EQ(apt_table_highest(&copy), 3);
    EXPECT_NE(apt_table_get(&copy, 1), apt_table_get(t, 1));
    EXPECT_EQ(apt_equals(apt_table_get(&copy, 3), apt_table_get(t, 3)), 1);
    EXPECT_EQ(apt_table_get(&copy, 2), apt_table_undefined());
    EXPECT_EQ(apt_table_is_used(&copy, 1), 1);
    EXPECT_EQ(apt_table_is_used(&copy, 2), 1);
    EXPECT_EQ(apt_table_is_used(&copy, 8), 0);
    apt_table_release(&copy);
}

// A kept table given back: an entry replaced, one defined and one cleared
// get what they held, used marks and highest indices too; an untouched entry
// keeps its own aperture object. Another table is given nothing.
TEST(AptTable, KeptTableGivenBackUndoesChangesAndKeepsUntouchedEntries)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 1, apt_tbl::round(100000));
    put(t, 3, apt_tbl::square(200000));
    put(t, 5, apt_tbl::rect(100000, 50000));
    apt_table_mark_used(t, 3);
    Aperture* untouched = apt_table_get(t, 1);
    AptTableKept* kept = apt_table_keep(t);
    ASSERT_NE(kept, nullptr);
    put(t, 3, apt_tbl::round(300000));
    apt_table_clear(t, 5);
    put(t, 40, apt_tbl::round(400000));
    apt_table_mark_used(t, 60);
    apt_table_unmark_used(t, 3);
    apt_table_give_back(t, kept);
    EXPECT_EQ(apt_table_get(t, 1), untouched);
    EXPECT_EQ(apt_table_entry_type(t, 3), kAptSquare);
    EXPECT_EQ(apt_table_entry_size_x(t, 3), 200000);
    EXPECT_EQ(apt_table_entry_type(t, 5), kAptRectangle);
    EXPECT_EQ(apt_table_entry_size_y(t, 5), 50000);
    EXPECT_EQ(apt_table_entry_undefined(t, 40), 1);
    EXPECT_EQ(apt_table_is_used(t, 3), 1);
    EXPECT_EQ(apt_table_is_used(t, 60), 0);
    EXPECT_EQ(apt_table_highest(t), 5);
    EXPECT_EQ(apt_table_highest_used(t), 3);

    Table other;
    put(other.t, 2, apt_tbl::round(100000));
    apt_table_give_back(other.t, apt_table_keep(t));
    EXPECT_EQ(apt_table_entry_defined(other.t, 2), 1);
    EXPECT_EQ(apt_table_entry_undefined(other.t, 1), 1);
    apt_table_give_back(t, nullptr);
    apt_table_kept_free(apt_table_keep(t));
    EXPECT_EQ(apt_table_keep(nullptr), nullptr);
}

TEST(AptTable, SizesOfAnEmptyTableAndOfEntries)
{
    Table tb;
    ApertureTable* t = tb.t;
    DbPoint p{5, 7};
    apt_table_max_sizes(t, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
    EXPECT_EQ(apt_table_largest_dimension(t), 0);
    put(t, 0, apt_tbl::rect(300000, 100000));
    put(t, 2, apt_tbl::round(200000));
    apt_table_max_sizes(t, &p);
    EXPECT_EQ(p.x, 300000);
    EXPECT_EQ(p.y, 200000);
    EXPECT_EQ(apt_table_largest_dimension(t), 300000);
    int type = 0;
    std::int32_t x = 0, y = 0;
    EXPECT_EQ(apt_table_entry_type_sizes(t, 0, &type, &x, &y), 1);
    EXPECT_EQ(type, kAptRectangle);
    EXPECT_EQ(x, 300000);
    EXPECT_EQ(y, 100000);
    EXPECT_EQ(apt_table_entry_max_dimension(t, 0), 300000);
    EXPECT_EQ(apt_table_entry_is_type(t, 2, kAptRound), 1);
}

TEST(AptTable, CustomScansFindNothingWithoutCustoms)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(100000));
    EXPECT_EQ(apt_table_first_custom(t), -1);
    EXPECT_EQ(apt_table_last_custom(t), -1);
    EXPECT_EQ(apt_table_next_custom(t, 0), -1);
    EXPECT_EQ(apt_table_first_with_cap(t, nullptr), -1);
    EXPECT_EQ(apt_table_find_cap_name(t, nullptr), -1);
    EXPECT_EQ(apt_table_is_merge(t), 0);
}

TEST(AptTable, EntryLineIsDcodeThenDescription)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 10, apt_tbl::round(127000));
    char line[kAptTableLineChars];
    ASSERT_EQ(apt_table_entry_line(t, 10, line, 0, 100), 1);
    char size[kAptTextBytes] = "";
    apt_describe(apt_table_get(t, 10), size, 0, 100);
    EXPECT_EQ(std::string(line), std::string("D70   ") + size);
    std::strcpy(line, "untouched");
    EXPECT_EQ(apt_table_entry_line(nullptr, 10, line, 0, 100), 0);
    EXPECT_STREQ(line, "untouched");
}

}  // namespace

TEST(AptTable, DcodeTextNamesHeldEntriesAndFitsTheLength)
{
    apt_tbl::Table table;
    apt_tbl::put(table.t, 3, apt_tbl::round(1000));
    auto* app = new AppState{};
    app->apertures = table.t;
    EXPECT_STREQ(apt_dcode_text(app, 3, 16), "D13");
    EXPECT_STREQ(apt_dcode_text(app, 3, 3), "D1");
    EXPECT_STREQ(apt_dcode_text(app, 4, 16), "");   // nothing stored there
    EXPECT_STREQ(apt_dcode_text(app, -1, 16), "");
    EXPECT_STREQ(apt_dcode_text(app, 9990, 16), "");
    EXPECT_STREQ(apt_dcode_text(nullptr, 3, 16), "");
    delete app;
}
