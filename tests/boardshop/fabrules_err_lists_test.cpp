// The error lists: the duplicate test and its growing, numbering per owner,
// revival of deleted findings, removal with its purge, delete_error_list@,
// stepping, the zoom to a finding and the journal's kind-42 records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"

#include "model_journal_util.h"

namespace {

// Each test starts from empty error lists with list 0 current, and with layers 0 and 1 and
// composite 0 at hand as owners. A test fills the lists through err_add, which works on the
// current list, or through err_append, which names its list and number, and then looks at the
// entries through err_list_head. That call takes no state, so a test that left entries behind
// would show them to the next one; hence the lists are emptied at both ends.
class ErrLists : public testing::Test {
protected:
    void SetUp() override
    {
        s = model_test::journal_state("ErrListsTest");
        err_free_all(s);
        l0 = lyr_find(s->lists[0], 0);
        l1 = lyr_find(s->lists[0], 1);
        c0 = comp_get_or_create(comp_list(s), 0);
        ASSERT_TRUE(l0 && l1 && c0);
        // err_add takes no list index, so the tests rely on this choice until they call
        // err_set_list themselves.
        err_set_list(0);
    }
    void TearDown() override { err_free_all(s); }

    // Makes a square finding with its lower left corner at x, y; size 0 gives a point. The box
    // goes to err_add as left, top, right, bottom, which is why y + size comes before y: add(l0,
    // 900, 900, 800) passes 900, 1700, 1700, 900. The result is 1 for a new or revived finding and
    // 0 for a duplicate.
    int add(void* owner, std::int32_t x, std::int32_t y, std::int32_t size = 0, int grow = 0)
    {
        return err_add(s, owner, 0, 0, 0, x, y + size, x + size, y, grow, 0, -1);
    }
    // the numbers of the list's entries in list order, deleted ones negative
    std::vector<int> numbers(int index)
    {
        std::vector<int> out;
        ErrorListHead* h = err_list_head(index);
        // The entries form a ring whose last one points back to the first, so the walk ends on
        // coming round to the head and not on null. An empty list has a null first.
        if (ErrorRec* e = h->first)
            do {
                out.push_back(e->deleted ? -e->number : e->number);
                e = e->next;
            } while (e != h->first);
        return out;
    }
    // Counts from 0 and includes deleted entries. The list must hold an entry, and an n past the
    // end goes round the ring.
    ErrorRec* nth(int index, int n)
    {
        ErrorRec* e = err_list_head(index)->first;
        while (n-- > 0)
            e = e->next;
        return e;
    }

    AppState* s = nullptr;
    LayerRec* l0 = nullptr;
    LayerRec* l1 = nullptr;
    Composite* c0 = nullptr;
};

TEST_F(ErrLists, SameFindingTwiceCountsOnceAndAContainingOneGrowsTheBox)
{
    // Clears the flag so that the check below can only be met by the adds.
    app_clear_modified_all(s);
    EXPECT_EQ(add(l0, 1000, 1000, 500), 1);
    EXPECT_EQ(add(l0, 1000, 1000, 500), 0);
    EXPECT_EQ(err_count(0), 1);
    EXPECT_TRUE(app_is_modified(s, 0));
    // contains the first: a duplicate whose box grows to the new extent
    EXPECT_EQ(add(l0, 900, 900, 800), 0);
    ErrorRec* e = err_list_head(0)->first;
    EXPECT_EQ((std::vector<int>{e->min_x, e->max_y, e->max_x, e->min_y}), (std::vector<int>{900, 1700, 1700, 900}));
    // another owner, or another detail, is a new finding numbered for itself
    EXPECT_EQ(add(l1, 1000, 1000, 500), 1);
    // Same owner and box as the first finding but detail 9, so it is not merged and becomes the
    // second finding of l0.
    EXPECT_EQ(err_add(s, l0, 9, 0, 0, 1000, 1500, 1500, 1000, 0, 0, -1), 1);
    EXPECT_EQ(numbers(0), (std::vector<int>{1, 1, 2}));
    // l0 holds numbers 1 and 2 here, and the expected answer is 2, not 3.
    EXPECT_EQ(err_next_number(l0), 2);
    EXPECT_EQ(err_max_detail(l0), 9);
}

TEST_F(ErrLists, OverlapMergesPointFindingsWithinHalfTheGrownSquare)
{
    struct Case {
        const char* name;
        std::int32_t apart;
        int grow;
        int second_result;
    };
    // An overlap of 45 per cent at 70,000 apart means a grown side of about 127,000. At 50,000
    // apart the squares then share about 61 per cent, over half, and merge; at 100,000 they share
    // about 21 per cent. Points that are not grown have no area to share.
    const Case cases[] = {
        {"50,000 apart, grown", 50000, 1, 0},
        {"70,000 apart, grown: 45 per cent overlap", 70000, 1, 1},
        {"100,000 apart, grown", 100000, 1, 1},
        {"50,000 apart, not grown", 50000, 0, 1},
        {"100,000 apart, not grown", 100000, 0, 1},
    };
    for (const Case& c : cases) {
        err_free_all(s);
        err_set_list(3);
        // The members of a Box run left, top, right, bottom, so both boxes are single points on
        // the line y = 0.
        Box a{0, 0, 0, 0}, b{c.apart, 0, c.apart, 0};
        EXPECT_EQ(err_add_overlap(s, l0, 0, 0, 0, &a, c.grow), 1) << c.name;
        EXPECT_EQ(err_add_overlap(s, l0, 0, 0, 0, &b, c.grow), c.second_result) << c.name;
        // err_add's nesting test alone never merges the two
        err_free_all(s);
        err_set_list(3);
        // Neither box contains the other, grown or not, so both adds must count as new in all five
        // cases.
        EXPECT_EQ(err_add(s, l0, 0, 0, 0, 0, 0, 0, 0, c.grow, 0, -1), 1) << c.name;
        EXPECT_EQ(err_add(s, l0, 0, 0, 0, c.apart, 0, c.apart, 0, c.grow, 0, -1), 1) << c.name;
    }
}

TEST_F(ErrLists, RevivedEntryKeepsItsNumber)
{
    add(l0, 0, 0, 100);
    add(l0, 5000, 0, 100);
    // Only the flag is set, so the entry stays in the ring: err_count passes over it while
    // err_count_all_records still counts it.
    nth(0, 0)->deleted = 1;
    EXPECT_EQ(err_count(0), 1);
    EXPECT_EQ(err_count_all_records(0), 2);
    // The result is 1, as for a new finding, but the old entry is used again: it stays first with
    // number 1 instead of joining the end as 3.
    EXPECT_EQ(add(l0, 0, 0, 100), 1);
    EXPECT_EQ(numbers(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(err_count(0), 2);
}

TEST_F(ErrLists, ClearingALayerPurgesOtherOwnersDeletedEntries)
{
    add(l0, 0, 0, 100);
    add(l0, 5000, 0, 100);
    add(l1, 0, 0, 100);
    nth(0, 1)->deleted = 1;
    app_clear_modified_all(s);
    // Two records leave the list, the finding of l1 and the deleted one of l0, yet the result is
    // 1.
    EXPECT_EQ(err_clear_layer(s, l1), 1);
    EXPECT_EQ(numbers(0), (std::vector<int>{1}));
    EXPECT_TRUE(app_is_modified(s, 0));
    // numbers are one above the highest left
    EXPECT_EQ(add(l0, 9000, 0, 100), 1);
    // Number 2 came free with the purge and is given out again.
    EXPECT_EQ(numbers(0), (std::vector<int>{1, 2}));
}

TEST_F(ErrLists, DeleteErrorListKeepsCompositeOwnersForEveryLayer)
{
    struct Case {
        const char* name;
        int layer;
        int left;
    };
    // Layer -1 takes the findings of both layers and leaves the composite's; layer 1 takes one of
    // the three; layer 7 matches no owner and takes none.
    const Case cases[] = {{"every layer", -1, 1}, {"layer 1", 1, 2}, {"no such layer", 7, 3}};
    for (const Case& c : cases) {
        err_free_all(s);
        err_set_list(5);
        add(l0, 0, 0, 10);
        add(l1, 0, 0, 10);
        add(c0, 0, 0, 10);
        // Makes another list current, so list 5 can only be reached through the index passed.
        err_set_list(0);
        err_clear_list_layer(s, 5, c.layer);
        EXPECT_EQ(err_count(5), c.left) << c.name;
        // first->prev is the end of the ring. The composite's finding was added last, so it must
        // be there whichever layer was cleared.
        EXPECT_EQ(err_list_head(5)->first->prev->owner, static_cast<void*>(c0)) << c.name;
    }
    err_clear_list_layer(s, 12, -1);  // outside the lists: nothing
    EXPECT_EQ(err_owner_composite(s, c0), 1);
    EXPECT_EQ(err_owner_composite(s, l0), 0);
}

TEST_F(ErrLists, StepsWrapRoundTheOwnersLiveEntries)
{
    add(l0, 0, 0, 10);
    add(l1, 100, 0, 10);
    add(l0, 200, 0, 10);
    add(l0, 300, 0, 10);
    // The deleted entry at x = 300 is the last of l0 in the ring, so stepping to the last, and
    // wrapping, must pass over it.
    nth(0, 3)->deleted = 1;
    Box b{};
    EXPECT_EQ(err_goto_next(&b)->minx, 715000000);  // no current entry yet
    EXPECT_EQ(err_goto_last(&b, l0)->minx, 200);
    // From 200 the step passes the deleted 300, wraps, and lands on 0; the finding of l1 at 100 is
    // not visited because the steps stay with the owner chosen by err_goto_last.
    EXPECT_EQ(err_goto_next(&b)->minx, 0);
    EXPECT_EQ(err_goto_prev(&b)->minx, 200);
    EXPECT_EQ(err_goto_first(&b, l1)->minx, 100);
    EXPECT_EQ(err_goto_next(&b)->minx, 100);  // the only one stays current
    EXPECT_EQ(err_goto_prev(&b)->minx, 100);
    err_set_list(-1);  // ignored: list 0 stays current
    EXPECT_EQ(err_current_index(), 0);
    err_clear_current_index();
    // With no current list not even the live findings of l0 are reached, and the answer has the
    // same coordinate as when there is no current entry.
    EXPECT_EQ(err_goto_first(&b, l0)->miny, 715000000);
    EXPECT_EQ(add(l0, 0, 0), 0);
}

TEST_F(ErrLists, ZoomToAPointUsesTheLeastMargin)
{
    struct Case {
        const char* name;
        Box box;
        std::int32_t height;
    };
    // The margin is added on both sides. The point gets 127,000 each way, 254,000 in all; the
    // second box is 40,000 high and gets 5 * 40,000 = 200,000 each way, 440,000 in all.
    const Case cases[] = {
        {"a point", {1000, 2000, 1000, 2000}, 254000},
        {"40,000 high: 5 times that", {0, 40000, 10000, 0}, 40000 + 2 * 200000},
    };
    for (const Case& c : cases) {
        err_zoom_to(s, &c.box);
        ViewRecord v{};
        view_save(s, &v);
        EXPECT_EQ(v.height, c.height) << c.name;
        EXPECT_EQ(v.cx, (c.box.minx + c.box.maxx) / 2) << c.name;
        EXPECT_EQ(v.cy, (c.box.miny + c.box.maxy) / 2) << c.name;
    }
}

TEST_F(ErrLists, JournalKind42RestoresAtItsNumberAndRedoMarksItFixed)
{
    err_append(0, l0, 1, 0, 0, 0, 0, 10, 10, 0, 0, -1);
    err_append(0, l1, 1, 0, 0, 0, 0, 10, 10, 0, 0, -1);
    // Number 2 of l0 is left out on purpose: it is the gap the journal's record has to fill.
    err_append(0, l0, 3, 0, 0, 0, 0, 10, 10, 0, 0, -1);
    // The journal takes over both blocks and frees them in undo_clear_all, so they must come from
    // mem_alloc and must not be freed here.
    auto* copy = static_cast<ErrorRec*>(mem_alloc(sizeof(ErrorRec)));
    *copy = ErrorRec{};
    copy->owner = l0;
    copy->number = 2;
    copy->fix_state = 2;
    auto* cell = static_cast<std::int32_t*>(mem_alloc(sizeof(std::int32_t)));
    *cell = 0;
    undo_begin_step(s);
    ASSERT_EQ(undo_record(s, kUndoDeleted, kUndoErrorEntry, copy, cell, nullptr, nullptr), 1);

    undo_replay_back(s);
    // The entry goes in front of number 3 of l0, not at the end of the ring, which makes it the
    // third one.
    EXPECT_EQ(numbers(0), (std::vector<int>{1, 1, 2, 3}));
    ErrorRec* restored = nth(0, 2);
    EXPECT_EQ(restored->owner, static_cast<void*>(l0));
    undo_replay_forward(s);
    EXPECT_EQ(restored->fix_state, 2);
    EXPECT_EQ(err_count(0), 4);  // redo marks the fix; it deletes nothing
    // A second undo finds the entry still in the list: it puts fix_state back to 1 and inserts no
    // second copy.
    undo_replay_back(s);
    EXPECT_EQ(numbers(0), (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(restored->fix_state, 1);
    undo_clear_all(s);  // frees the copy and the cell
}

TEST_F(ErrLists, CountsAndQueriesOutsideTheListsAreZero)
{
    EXPECT_EQ(err_any_found(), 0);
    err_set_list(11);
    add(l0, 0, 0);
    EXPECT_EQ(err_any_found(), 0);  // list 11 is scratch
    err_set_list(10);
    add(l0, 0, 0);
    EXPECT_EQ(err_any_found(), 1);
    // One index on either side of the valid range 0 to 11. The append must also refuse, as its
    // result is part of the sum.
    for (int index : {-1, 12})
        EXPECT_EQ(err_count(index) + err_count_all_records(index) + err_append(index, l0, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1),
                  0);
    EXPECT_EQ(err_count_current(), 1);
}

TEST_F(ErrLists, ReportWalksLiveEntriesAndOwnerRemovalReachesEveryList)
{
    add(l0, 0, 0, 10);
    add(c0, 100, 200, 10);
    add(l1, 300, 400, 10);
    nth(0, 2)->deleted = 1;
    err_set_list(4);
    add(l0, 0, 0, 10);
    err_set_list(0);
    std::vector<std::string> walked;
    // A null entry starts the walk, and err_report_next moves it on with each call. The loop runs
    // once for each live entry, here two, so the deleted finding of l1 must not turn up.
    ErrorRec* e = nullptr;
    int owner = 0, composite = 0, number = 0;
    std::int32_t minx = 0, maxx = 0, maxy = 0, miny = 0;
    for (int i = 0; i < err_count_current(); ++i) {
        ASSERT_EQ(err_report_next(s, &e, &owner, &composite, &number, &minx, &maxx, &maxy, &miny), 1);
        walked.push_back(std::to_string(owner) + "/" + std::to_string(composite) + " #" + std::to_string(number) +
                         " " + std::to_string(minx) + " " + std::to_string(maxx) + " " + std::to_string(maxy) + " " +
                         std::to_string(miny));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"0/0 #1 0 10 10 0", "0/1 #1 100 110 210 200"}));
    // the zoom to all of an owner's findings: their union grown by a fifth
    // of its smaller side
    add(l0, 1000000, 500000, 10);
    // The findings of l0 now span 0 to 1,000,010 across and 0 to 500,010 up. A fifth of the
    // smaller side is 100,002, added on both sides, and the centre is 500,005, 250,005.
    err_list_head(0)->shown_owner = l0;
    ASSERT_EQ(err_zoom_owner(s), 1);
    ViewRecord v{};
    view_save(s, &v);
    EXPECT_EQ(v.cx, 500005);
    EXPECT_EQ(v.cy, 250005);
    EXPECT_EQ(v.width, 1000010 + 2 * 100002);
    // Two findings of l0 in list 0 and one in list 4; the current list plays no part.
    EXPECT_EQ(err_remove_owner_all_lists(s, l0), 3);
    EXPECT_EQ(err_count(0), 1);
    EXPECT_EQ(err_count_all_records(4), 0);
}

TEST_F(ErrLists, MacroCountsIncludeDeletedEntries)
{
    // The position of a name is the index of the list it counts, so the order must stay that of
    // the lists.
    const char* const names[] = {"number_acid_traps!", "number_slivers!", "number_solder_bridges!",
                                 "number_layer_compares!", "number_starved_thermals!", "number_drill_errors!",
                                 "number_mill_errors!", "number_SilkScreen_errors!", "number_ElecSolder_errors!",
                                 "number_Part2Part_errors!", "number_pin_holes!"};
    for (int list = 0; list < 11; ++list) {
        err_free_all(s);
        err_append(list, l0, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1);
        err_append(list, l0, 2, 0, 0, 0, 0, 0, 0, 0, 0, -1);
        // One of the two entries is deleted, so a count of live ones would give 1 where 2 is
        // expected.
        err_list_head(list)->first->deleted = 1;
        for (int i = 0; i < 11; ++i) {
            SysVarValue v{};
            int row = sysvar_find(names[i]);
            ASSERT_GT(row, 0) << names[i];
            EXPECT_EQ(sysvar_get(s, row, &v), 0) << names[i];  // an integer
            std::int32_t n = 0;
            std::memcpy(&n, v.words, sizeof n);
            EXPECT_EQ(n, i == list ? 2 : 0) << names[i] << ", list " << list;
        }
    }
}

}  // namespace
