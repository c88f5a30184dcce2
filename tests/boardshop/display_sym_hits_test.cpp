// Symbol drill hits: removal at the head's ends, undo and redo of a removal,
// the highlight bit, copying all hits and freeing a list unrecorded.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model_journal_util.h"

namespace {

std::vector<int> sym_hits_xs(ListHead* list)
{
    std::vector<int> xs;
    for (auto* h = static_cast<SymDrillHit*>(list->first); h; h = h->next)
        xs.push_back(h->x);
    return xs;
}

class SymHits : public testing::Test {
protected:
    void SetUp() override
    {
        s = model_test::journal_state("SymHitsTest");
        clear_journal();
    }
    void TearDown() override { clear_journal(); }
    // empties the journals; recording stays on
    void clear_journal()
    {
        undo_clear_all(s);
        undo_pop_recording();
    }
    SymDrillHit* add(ListHead* list, int x) { return sym_hit_add(s, list, x, 0, &spec, 2); }
    AppState* s = nullptr;
    DrillSpec spec{};
};

TEST_F(SymHits, RemovingTheOnlyHitLeavesAnEmptyHeadAndUndoPutsItBack)
{
    ListHead list{};
    undo_begin_step(s);
    SymDrillHit* hit = add(&list, 1);
    undo_begin_step(s);
    EXPECT_EQ(sym_hit_remove(s, &list, hit), nullptr);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    undo_replay_back(s);
    EXPECT_EQ(list.first, hit);
    EXPECT_EQ(list.last, hit);
    undo_replay_forward(s);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST_F(SymHits, RemovalUndoneReturnsTheHitToItsPlace)
{
    struct Case {
        const char* name;
        int removed;  // position of the hit removed
        std::vector<int> left;
    };
    const Case cases[] = {{"first", 0, {2, 3}}, {"middle", 1, {1, 3}}, {"last", 2, {1, 2}}};
    for (const Case& c : cases) {
        ListHead list{};
        undo_begin_step(s);
        SymDrillHit* hits[] = {add(&list, 1), add(&list, 2), add(&list, 3)};
        sym_hit_set_highlight(hits[c.removed]);
        undo_begin_step(s);
        EXPECT_EQ(sym_hit_remove(s, &list, hits[c.removed]), hits[c.removed]->next) << c.name;
        EXPECT_EQ(sym_hits_xs(&list), c.left) << c.name;
        EXPECT_EQ(sym_hit_highlighted(hits[c.removed]), 0) << c.name;
        EXPECT_EQ(static_cast<SymDrillHit*>(list.last)->x, c.left.back()) << c.name;
        undo_replay_back(s);
        EXPECT_EQ(sym_hits_xs(&list), (std::vector<int>{1, 2, 3})) << c.name;
        EXPECT_EQ(list.last, hits[2]) << c.name;
        clear_journal();
        undo_push_recording(0);
        sym_hit_remove_all(s, &list);
        undo_pop_recording();
        EXPECT_EQ(list.first, nullptr) << c.name;
    }
}

TEST_F(SymHits, HighlightIsBitSevenOfTheMarkByte)
{
    ListHead list{};
    undo_push_recording(0);
    SymDrillHit* hit = add(&list, 1);
    hit->flags = 0x05;
    sym_hit_set_highlight(hit);
    EXPECT_EQ(hit->flags, 0x85);
    EXPECT_EQ(sym_hit_highlighted(hit), 1);
    sym_hit_clear_highlight(hit);
    EXPECT_EQ(hit->flags, 0x05);
    EXPECT_EQ(sym_hit_highlighted(nullptr), 0);
    sym_hit_set_highlight(nullptr);
    sym_hit_clear_highlight(nullptr);
    sym_hit_remove_all(s, &list);
    undo_pop_recording();
}

TEST_F(SymHits, CopyAllKeepsTheOrderAndFreeingRecordsNothing)
{
    auto* from = static_cast<ListHead*>(mem_alloc(sizeof(ListHead)));
    auto* to = static_cast<ListHead*>(mem_alloc(sizeof(ListHead)));
    *from = ListHead{};
    *to = ListHead{};
    undo_push_recording(0);
    add(from, 1);
    add(from, 2);
    undo_pop_recording();
    undo_begin_step(s);
    sym_hit_copy_all(s, from, to);
    EXPECT_EQ(sym_hits_xs(to), (std::vector<int>{1, 2}));
    EXPECT_NE(to->first, from->first);
    undo_begin_step(s);
    int steps = undo_count(s);
    EXPECT_EQ(sym_hits_free(s, &from), 1);
    EXPECT_EQ(from, nullptr);
    EXPECT_EQ(undo_count(s), steps);
    // undoing the copy takes the copies out again
    while (undo_can_undo(s))
        undo_replay_back(s);
    EXPECT_EQ(to->first, nullptr);
    clear_journal();
    EXPECT_EQ(sym_hits_free(s, &to), 1);
}

}  // namespace
