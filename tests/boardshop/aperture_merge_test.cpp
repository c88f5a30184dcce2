// The merge table: file indices stored where free, redirected where the
// entry already holds another shape, resolved by the readers; the free
// file-index search never hands out an index that holds an aperture.
#include <gtest/gtest.h>

#include <memory>

#include "aperture_table_util.h"
#include "frame/frame.h"

namespace {

using apt_tbl::put;

constexpr std::int32_t kMergeMil = 12700;

// An application state whose table is wrapped for a merge, and unwrapped
// and freed at the end.
struct MergeFixture {
    std::unique_ptr<AppState> app = std::make_unique<AppState>();
    explicit MergeFixture(int capacity = 9990)
    {
        app->apertures = apt_table_new();
        apt_table_init(app->apertures, capacity);
    }
    ApertureTable* t() { return app->apertures; }
    ~MergeFixture()
    {
        apt_table_end_merge(app.get());
        apt_table_release(app->apertures);
        app->apertures->ops->destroy(app->apertures, 1);
    }
};

// Stores at a file index; answers what the entry holds now.
Aperture* merge_set(ApertureTable* t, int index, Aperture* a)
{
    EXPECT_EQ(apt_table_set(t, index, &a), 1);
    return a;
}

TEST(AptMerge, BeginAndEndKeepTheEntries)
{
    MergeFixture f;
    put(f.t(), 4, apt_tbl::round(50 * kMergeMil));
    ASSERT_EQ(apt_table_begin_merge(f.app.get()), 1);
    EXPECT_EQ(apt_table_is_merge(f.t()), 1);
    EXPECT_EQ(apt_table_highest(f.t()), 4);
    EXPECT_EQ(apt_table_entry_type(f.t(), 4), kAptRound);
    ASSERT_EQ(apt_table_end_merge(f.app.get()), 1);
    EXPECT_EQ(apt_table_is_merge(f.t()), 0);
    EXPECT_EQ(apt_table_entry_type(f.t(), 4), kAptRound);
    EXPECT_EQ(apt_table_resolve(f.t(), 4), 4);
    EXPECT_EQ(apt_table_resolve(f.t(), -1), -1);
}

TEST(AptMerge, FreeIndexStoresThere)
{
    MergeFixture f;
    apt_table_begin_merge(f.app.get());
    Aperture* r = apt_tbl::round(50 * kMergeMil);
    EXPECT_EQ(merge_set(f.t(), 6, r), r);
    EXPECT_EQ(apt_table_resolve(f.t(), 6), 6);
    EXPECT_EQ(apt_table_resolve(f.t(), -1), -1);
}

TEST(AptMerge, EqualApertureAddsNothing)
{
    MergeFixture f;
    put(f.t(), 6, apt_tbl::round(50 * kMergeMil));
    Aperture* held = apt_table_get(f.t(), 6);
    apt_table_begin_merge(f.app.get());
    // the incoming copy is freed (the leak checker would see it otherwise)
    EXPECT_EQ(merge_set(f.t(), 6, apt_tbl::round(50 * kMergeMil)), held);
    EXPECT_EQ(apt_table_resolve(f.t(), 6), 6);
    EXPECT_EQ(apt_table_highest(f.t()), 6);
}

TEST(AptMerge, TakenIndexRedirectsAndTheFirstRedirectStays)
{
    MergeFixture f;
    put(f.t(), 0, apt_tbl::round(10 * kMergeMil));
    put(f.t(), 6, apt_tbl::square(50 * kMergeMil));
    apt_table_begin_merge(f.app.get());
    Aperture* stored = merge_set(f.t(), 6, apt_tbl::round(50 * kMergeMil));
    // added at the first free entry
    EXPECT_EQ(apt_table_resolve(f.t(), 6), 1);
    EXPECT_EQ(stored, apt_table_entry(f.t(), 1)->aperture);
    EXPECT_EQ(apt_table_entry_type(f.t(), 6), kAptRound);  // reads through the redirect
    // a second set at index 6 stores or finds but keeps the first redirect
    merge_set(f.t(), 6, apt_tbl::rect(20 * kMergeMil, 10 * kMergeMil));
    EXPECT_EQ(apt_table_resolve(f.t(), 6), 1);
    EXPECT_EQ(apt_table_entry_type(f.t(), 2), kAptRectangle);
    // a free entry takes the shape even when an equal one is elsewhere
    merge_set(f.t(), 7, apt_tbl::round(10 * kMergeMil));
    EXPECT_EQ(apt_table_resolve(f.t(), 7), 7);
    EXPECT_EQ(apt_table_highest(f.t()), 7);
}

TEST(AptMerge, ClearingARedirectedIndexClearsItsTargetAndDropsTheRedirect)
{
    MergeFixture f;
    put(f.t(), 6, apt_tbl::square(50 * kMergeMil));
    apt_table_begin_merge(f.app.get());
    merge_set(f.t(), 6, apt_tbl::round(50 * kMergeMil));
    ASSERT_EQ(apt_table_resolve(f.t(), 6), 0);
    EXPECT_EQ(apt_table_clear(f.t(), 6), 1);
    EXPECT_EQ(apt_table_entry(f.t(), 0)->aperture, apt_table_undefined());
    EXPECT_EQ(apt_table_resolve(f.t(), 6), 6);
    EXPECT_EQ(apt_table_entry_type(f.t(), 6), kAptSquare);
}

TEST(AptMerge, UsedFlagsFollowTheRedirect)
{
    MergeFixture f;
    put(f.t(), 6, apt_tbl::square(50 * kMergeMil));
    apt_table_begin_merge(f.app.get());
    merge_set(f.t(), 6, apt_tbl::round(50 * kMergeMil));
    apt_table_mark_used(f.t(), 6);
    EXPECT_EQ(apt_table_is_used(f.t(), 6), 1);
    apt_table_end_merge(f.app.get());
    EXPECT_EQ(apt_table_is_used(f.t(), 0), 1);
    EXPECT_EQ(apt_table_is_used(f.t(), 6), 0);
}

TEST(AptMerge, FindOrAddOfAFoundShapeNeverGivesAwayATakenIndex)
{
    // Indices 0, 2 and 3 hold shapes, 1 is free. Finding the shape at 2
    // needs a free file index to point at it: from 2 up everything is
    // taken, and below 2 index 0 holds a shape, so the answer is 1.
    MergeFixture f(4);
    put(f.t(), 0, apt_tbl::round(10 * kMergeMil));
    put(f.t(), 2, apt_tbl::square(20 * kMergeMil));
    put(f.t(), 3, apt_tbl::rect(30 * kMergeMil, 10 * kMergeMil));
    apt_table_begin_merge(f.app.get());
    Aperture* probe = apt_tbl::square(20 * kMergeMil);
    int i = apt_table_find_or_add(f.t(), probe);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(apt_table_resolve(f.t(), 1), 2);
    EXPECT_EQ(apt_table_entry_type(f.t(), 0), kAptRound);
    EXPECT_EQ(apt_table_resolve(f.t(), 0), 0);
    // the same shape again: the reverse look-up finds the redirect
    EXPECT_EQ(apt_table_find_or_add(f.t(), probe), 1);
    // no free file index is left for the rectangle: none, rather than
    // index 0, whose round aperture the readers would lose
    Aperture* other = apt_tbl::rect(30 * kMergeMil, 10 * kMergeMil);
    EXPECT_EQ(apt_table_find_or_add(f.t(), other), -1);
    EXPECT_EQ(apt_table_resolve(f.t(), 0), 0);
    apt_delete(probe);
    apt_delete(other);
}

TEST(AptMerge, AddRedirectsTheFreeFileIndex)
{
    MergeFixture f;
    put(f.t(), 0, apt_tbl::round(10 * kMergeMil));
    apt_table_begin_merge(f.app.get());
    Aperture* a = apt_tbl::square(20 * kMergeMil);
    int i = apt_table_add(f.t(), a);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(apt_table_resolve(f.t(), 1), 1);
    EXPECT_EQ(apt_table_entry_type(f.t(), 1), kAptSquare);
    apt_delete(a);
}

}  // namespace
