// The table iterator's two filters and bounds, and the temporary aperture
// list shared by everyone who asks for the same shape.
#include <gtest/gtest.h>

#include <memory>

#include "aperture_table_util.h"
#include "frame/frame.h"

namespace {

using apt_tbl::put;
using apt_tbl::Table;

TEST(AptIter, UsedUndefinedEntriesBothWays)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 1, apt_tbl::round(100000));
    apt_table_mark_used(t, 1);
    apt_table_mark_used(t, 3);
    apt_table_mark_used(t, 8);
    ApertureIter it{};
    apt_iter_create(&it, t, -1, 1);
    EXPECT_EQ(apt_iter_first(&it), 3);
    EXPECT_EQ(apt_iter_next(&it), 8);
    EXPECT_EQ(apt_iter_next(&it), -1);
    EXPECT_EQ(apt_iter_last(&it), 8);
    EXPECT_EQ(apt_iter_prev(&it), 3);
    EXPECT_EQ(apt_iter_prev(&it), -1);
    EXPECT_EQ(apt_table_has_used_undefined(t), 1);
    apt_iter_init(&it);
    EXPECT_EQ(it.table, nullptr);
    EXPECT_EQ(apt_iter_first(&it), -1);
}

TEST(AptIter, FilterCombinations)
{
    Table tb;
    ApertureTable* t = tb.t;
    put(t, 0, apt_tbl::round(100000));
    put(t, 2, apt_tbl::round(200000));
    apt_table_mark_used(t, 2);
    apt_table_mark_used(t, 5);
    struct Case {
        const char* name;
        int defined, used, first, second;
    } cases[] = {
        {"defined any", 1, 0, 0, 2},
        {"defined used", 1, 1, 2, -1},
        {"defined unused", 1, -1, 0, -1},
        {"any used", 0, 1, 2, 5},
        {"undefined unused", -1, -1, 1, 3},
        {"bad filter", 2, 0, -1, -1},
        {"bad used filter", 0, 7, -1, -1},
    };
    for (const Case& c : cases) {
        ApertureIter it{};
        apt_iter_create(&it, t, c.defined, c.used);
        EXPECT_EQ(apt_iter_next(&it), c.first) << c.name;  // from -1 like first
        EXPECT_EQ(apt_iter_next(&it), c.second) << c.name;
    }
    EXPECT_EQ(apt_table_has_used_undefined(t), 1);
    apt_table_unmark_used(t, 5);
    EXPECT_EQ(apt_table_has_used_undefined(t), 0);
}

TEST(AptIter, DefinedFilterStopsAtTheHighestIndex)
{
    Table tb;
    ApertureTable* t = tb.t;
    ApertureIter it{};
    apt_iter_create(&it, t, 1, 0);
    EXPECT_EQ(apt_iter_first(&it), -1);
    EXPECT_EQ(apt_iter_last(&it), -1);
    // the last index of the table: next has nowhere to go
    apt_iter_create(&it, t, 0, 0);
    EXPECT_EQ(apt_iter_last(&it), 9989);
    EXPECT_EQ(apt_iter_next(&it), -1);
    EXPECT_EQ(it.index, -1);
}

TEST(AptTemp, RoundsShareOneObjectFromTheMinimumUp)
{
    TempApertureList list{};
    Aperture* five = apt_temp_round(&list, 5);
    Aperture* ten = apt_temp_round(&list, 10);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five, ten);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(apt_size_x(five), 10);
    EXPECT_EQ(apt_temp_round(&list, -3), five);
    Aperture* big = apt_temp_round(&list, 254000);
    EXPECT_NE(big, five);
    EXPECT_EQ(list.first->aperture, big);  // new nodes go to the front
    EXPECT_EQ(list.last->aperture, five);
    apt_temp_list_free(&list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(AptTemp, AnglesWithinAThousandthAreTheSameShape)
{
    TempApertureList list{};
    Aperture* a = apt_temp_rect(&list, 100, 200, 0.0);
    EXPECT_EQ(apt_temp_rect(&list, 100, 200, 0.0005), a);
    Aperture* b = apt_temp_rect(&list, 100, 200, 0.002);
    EXPECT_NE(b, a);
    EXPECT_EQ(apt_size_y(a), 200);
    // a square and a 100 by 100 rectangle differ by type
    Aperture* sq = apt_temp_square(&list, 100, 0.0);
    Aperture* rc = apt_temp_rect(&list, 100, 100, 0.0);
    EXPECT_NE(sq, rc);
    EXPECT_EQ(apt_type(sq), kAptSquare);
    EXPECT_EQ(apt_type(rc), kAptRectangle);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(apt_temp_find(&list, kAptRectangle, 100, 200, 0.0), a);
    EXPECT_EQ(apt_temp_find(nullptr, kAptRectangle, 100, 200, 0.0), nullptr);
    apt_temp_list_free(&list);
    // a fresh one after the free
    Aperture* again = apt_temp_rect(&list, 100, 200, 0.0);
    EXPECT_EQ(list.count, 1);
    EXPECT_NE(again, nullptr);
    apt_temp_list_drop_caches(&list);
    apt_temp_list_free(&list);
}

TEST(AptTemp, DrawingUsesTheWidthOrTheTableEntry)
{
    auto app = std::make_unique<AppState>();
    TempApertureList list{};
    Table tb;
    app->temp_apertures = &list;
    app->apertures = tb.t;
    put(tb.t, 3, apt_tbl::square(127000));
    EXPECT_EQ(apt_of_index_or_width(app.get(), 3, -1), apt_table_get(tb.t, 3));
    Aperture* pen = apt_of_index_or_width(app.get(), 3, 2540);
    EXPECT_EQ(apt_type(pen), kAptRound);
    EXPECT_EQ(apt_size_x(pen), 2540);
    Aperture* none = apt_of_index_or_width(app.get(), -1, -1);
    EXPECT_EQ(apt_size_x(none), 10);
    EXPECT_EQ(aper_temp_count(app.get()), 2);
    apt_temp_list_free(&list);
}

}  // namespace
