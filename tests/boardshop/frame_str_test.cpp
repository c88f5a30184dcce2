// String helpers: null-safe copies, comparisons, trimming and heap slots.
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FrameStrings, CopiesAreBoundedAndNullSafe)
{
    char buf[8];
    // Filled with a visible letter, so a missing terminator or missing padding cannot pass by
    // luck.
    std::memset(buf, 'x', sizeof buf);
    // The limit counts the terminator: 8 leaves room for seven letters and the NUL.
    str_copy_n(buf, "abcdefghijklmnopqrst", 8);
    EXPECT_STREQ(buf, "abcdefg");
    str_copy_n(buf, "ab", 8);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(buf[i], '\0') << i;  // padded with NULs
    std::memset(buf, 'x', sizeof buf);
    str_copy_raw_n(buf, "abcdefghij", 8);
    // The length is given explicitly because the buffer holds no NUL; a C string comparison would
    // read past its end.
    EXPECT_EQ(std::string(buf, 8), "abcdefgh");  // no forced terminator
    EXPECT_EQ(str_copy_n(nullptr, "a", 4), nullptr);
    // A null source acts as empty text, whereas a null destination just returns null.
    str_copy_n(buf, nullptr, 8);
    EXPECT_STREQ(buf, "");
    char big[16];
    EXPECT_STREQ(str_copy(big, "hello"), "hello");
    EXPECT_STREQ(str_copy(big, nullptr), "");
    EXPECT_EQ(str_copy(nullptr, "x"), nullptr);
}

// One pair of texts with the result expected from each helper. The length n applies to the two
// bounded comparisons only; icompare and nicompare hold signs, not exact values.
struct CompareCase {
    const char* name;
    const char* a;
    const char* b;
    int n;
    int compare, icompare, ncompare, nicompare, equal;
};

TEST(FrameStrings, ComparisonsTreatNullAsDifferent)
{
    // Two nulls are equal to str_equal, yet the comparisons give 1, so their result cannot order
    // lists that may hold nulls. In the prefix row only three letters count for the bounded pair:
    // 'a' (97) against 'A' (65) gives 1, and ignoring case gives 0. The high byte row needs
    // unsigned characters: 0xE9 is 233, above 'e' at 101, but would be negative as a signed char.
    const CompareCase cases[] = {
        {"both null", nullptr, nullptr, 3, 1, 1, 1, 1, 1},
        {"one null", "a", nullptr, 3, 1, 1, 1, 1, 0},
        {"equal", "abc", "abc", 3, 0, 0, 0, 0, 1},
        {"case differs", "ABC", "abc", 3, -1, 0, -1, 0, 0},
        {"prefix", "abcdef", "ABCxyz", 3, 1, -1, 1, 0, 0},
        {"high byte", "\xe9", "e", 1, 1, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str_compare(c.a, c.b), c.compare);
        // Reduced to its sign, because the size of a case-blind result is not fixed; str_compare
        // above has to give exactly -1, 0 or 1.
        EXPECT_EQ(str_icompare(c.a, c.b) > 0 ? 1 : (str_icompare(c.a, c.b) < 0 ? -1 : 0), c.icompare);
        EXPECT_EQ(str_ncompare(c.a, c.b, c.n), c.ncompare);
        EXPECT_EQ(str_nicompare(c.a, c.b, c.n) > 0 ? 1 : (str_nicompare(c.a, c.b, c.n) < 0 ? -1 : 0),
                  c.nicompare);
        EXPECT_EQ(str_equal(c.a, c.b), c.equal);
    }
}

TEST(FrameStrings, InspectingBlankAndSpace)
{
    EXPECT_EQ(str_length(nullptr), 0);
    EXPECT_EQ(str_length("abc"), 3);
    EXPECT_EQ(str_is_blank(nullptr), 1);
    EXPECT_EQ(str_is_blank(" \t\r\n"), 1);
    EXPECT_EQ(str_is_blank(" a "), 0);
    EXPECT_EQ(str_has_space(nullptr), 0);
    EXPECT_EQ(str_has_space("ab"), 0);
    // A tab counts as space here, although str_remove_spaces leaves tabs in place.
    EXPECT_EQ(str_has_space("a\tb"), 1);
}

struct EditCase {
    const char* name;
    const char* in;
    const char* trimmed;
    const char* no_spaces;
};

TEST(FrameStrings, TrimAndRemoveSpaces)
{
    // Text that is nothing but whitespace trims to empty, yet str_remove_spaces hands it back
    // unchanged: "   " keeps its three blanks.
    const EditCase cases[] = {
        {"whitespace only", "  \t ", "", "  \t "},
        {"padded words", "  a b  ", "a b", "ab"},
        {"tabs stay", " a b\tc ", "a b\tc", "ab\tc"},
        {"three spaces", "   ", "", "   "},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        str_copy_n(buf, c.in, sizeof buf);
        EXPECT_STREQ(str_trim(buf), c.trimmed);
        // Filled again so that the second helper works on the original text and not on what
        // str_trim left behind.
        str_copy_n(buf, c.in, sizeof buf);
        EXPECT_STREQ(str_remove_spaces(buf), c.no_spaces);
    }
    EXPECT_EQ(str_trim(nullptr), nullptr);
}

TEST(FrameStrings, HeapSlotKeepsTheTrimmedText)
{
    char* slot = nullptr;
    long data = mem_data_bytes();
    EXPECT_EQ(str_set_trimmed(&slot, "name"), 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot, "name");
    // Five bytes: four letters and the terminator.
    EXPECT_EQ(mem_data_bytes(), data + 5);
    char* first = slot;
    EXPECT_EQ(str_set_trimmed(&slot, "name"), 0);  // same text: nothing changes
    EXPECT_EQ(slot, first);
    EXPECT_EQ(str_set_trimmed(&slot, "  name  "), 1);  // differs untrimmed: a fresh copy
    EXPECT_STREQ(slot, "name");
    // Still five bytes, so the previous copy was released and the new one holds the trimmed text.
    EXPECT_EQ(mem_data_bytes(), data + 5);
    EXPECT_EQ(str_set_trimmed(&slot, "   "), 1);  // blank: the slot empties
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(mem_data_bytes(), data);
    EXPECT_EQ(str_set_trimmed(nullptr, "x"), 0);
    EXPECT_EQ(str_set_trimmed(&slot, nullptr), 0);  // both absent count as equal
    // The slot is already null here, so this also covers freeing an empty slot.
    str_free_slot(&slot);
}

TEST(FrameStrings, TablesAndBoundedFormatting)
{
    EXPECT_EQ(str_table_new(0), nullptr);
    const char** t = str_table_new(3);
    ASSERT_NE(t, nullptr);
    // New entries start as null.
    EXPECT_EQ(t[2], nullptr);
    EXPECT_EQ(str_table_set(t, 1, "b"), t);
    EXPECT_STREQ(t[1], "b");
    EXPECT_EQ(str_table_set(nullptr, 0, "x"), nullptr);
    // The size given back matches the three slots asked for.
    mem_free_system(t, 3 * sizeof(char*));

    char small[6];
    str_format(small, sizeof small, "%s", "far too long");
    EXPECT_STREQ(small, "far t");
    // The buffer is already full with five letters and the NUL, so appending changes nothing.
    str_append_n(small, "zz", sizeof small);
    EXPECT_STREQ(small, "far t");
    char room[8] = "ab";
    // The limit is the size of the whole buffer, not the room left as with strncat: "ab" takes
    // five more letters, and the NUL fills the eighth byte.
    EXPECT_STREQ(str_append_n(room, "cdefghij", sizeof room), "abcdefg");
}

}  // namespace
