// Picking through a pick table of fakes: table order from the filter's
// current kind, the accept callback, area collection and the selection
// toggle, with every reference either handed out or back in the pool.
#include "frame/frame.h"
#include "edit/edit.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

int g_pickt_dummy[4];
std::vector<std::string> g_pickt_calls;
std::set<ItemRef*> g_pickt_made;
int g_pickt_present = 0;  // bit k: the fake of row k finds an item
int g_pickt_count = 0;    // references the fakes made

ItemRef* pickt_make(int kind, int which)
{
    ItemRef* r = ref_new(kind, &g_pickt_dummy[which], nullptr, nullptr, nullptr);
    g_pickt_made.insert(r);
    ++g_pickt_count;
    return r;
}

template <int Kind, int Bit>
ItemRef* pickt_find(AppState*, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                    SelectionFilter*)
{
    g_pickt_calls.push_back("find " + std::to_string(Kind) + " " + std::to_string(minx) + "," +
                            std::to_string(maxy) + "," + std::to_string(maxx) + "," + std::to_string(miny));
    return (g_pickt_present >> Bit) & 1 ? pickt_make(Kind, Bit) : nullptr;
}

template <int Kind, int Bit>
int pickt_collect(AppState*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int mode, int extra,
                  SelectionFilter*, ListHead* list)
{
    g_pickt_calls.push_back("collect " + std::to_string(Kind) + " " + std::to_string(mode) + " " +
                            std::to_string(extra));
    if (!((g_pickt_present >> Bit) & 1))
        return 0;
    ref_list_append(list, pickt_make(Kind, Bit));
    return 1;
}

// Kinds in the model's order (38, 39, 40, 36); 36 has no collector.
const PickRow kPicktTable[] = {
    {38, pickt_find<38, 0>, pickt_collect<38, 0>},
    {39, pickt_find<39, 1>, pickt_collect<39, 1>},
    {40, pickt_find<40, 2>, pickt_collect<40, 2>},
    {36, pickt_find<36, 3>, nullptr},
    {0, nullptr, nullptr},
};

int pickt_reject(AppState*, ItemRef*, void*)
{
    return 0;
}

int pickt_only_40(AppState*, ItemRef* ref, void*)
{
    return ref->kind == 40;
}

class FramePicking : public ::testing::Test {
protected:
    void SetUp() override
    {
        pick_set_table(kPicktTable);
        g_pickt_calls.clear();
        g_pickt_made.clear();
        g_pickt_count = 0;
        g_pickt_present = 0;
        filter = std::make_unique<SelectionFilter>();
        for (int k : {36, 38, 39, 40})
            filter->kinds[k] = 1;
    }
    void TearDown() override { pick_set_table(nullptr); }
    // Every reference the fakes made is back in the pool: as many fresh
    // allocations as there were distinct blocks give exactly those again
    // (a released block is reused by the next allocation).
    void expect_all_released()
    {
        std::set<ItemRef*> again;
        for (std::size_t i = 0; i < g_pickt_made.size(); ++i)
            again.insert(ref_alloc());
        EXPECT_EQ(again, g_pickt_made);
        for (ItemRef* r : again)
            ref_release(r);
    }
    std::unique_ptr<SelectionFilter> filter;
};

TEST_F(FramePicking, FirstKindInTableOrderWinsAndTheBoxIsSquare)
{
    g_pickt_present = 0b0110;  // 39 and 40 both hold an item
    ItemRef* r = pick_item_near(nullptr, 100, 200, 5, filter.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 39);
    EXPECT_EQ(g_pickt_calls, (std::vector<std::string>{"find 38 95,205,105,195", "find 39 95,205,105,195"}));
    ref_release(r);
    // from the current kind on, round to the start
    filter->cursor_kind = 40;
    g_pickt_present = 0b0011;
    g_pickt_calls.clear();
    r = pick_item_near(nullptr, 0, 0, 1, filter.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 38);
    ASSERT_EQ(g_pickt_calls.size(), 3u);
    EXPECT_EQ(g_pickt_calls[0].substr(0, 7), "find 40");
    EXPECT_EQ(g_pickt_calls[1].substr(0, 7), "find 36");
    EXPECT_EQ(g_pickt_calls[2].substr(0, 7), "find 38");
    ref_release(r);
    EXPECT_EQ(pick_item_near(nullptr, 0, 0, 1, nullptr), nullptr);
}

TEST_F(FramePicking, DisabledCurrentKindIsClearedAndTheSearchStartsAtTheTop)
{
    filter->cursor_kind = 40;
    filter->kinds[40] = 0;
    g_pickt_present = 0;
    EXPECT_EQ(pick_item_near(nullptr, 0, 0, 1, filter.get()), nullptr);
    EXPECT_EQ(filter->cursor_kind, 0);
    // each enabled row once: 36 (after 40), then 38 and 39 round the table
    EXPECT_EQ(g_pickt_calls.size(), 3u);
}

TEST_F(FramePicking, RejectingCallbackLeavesNothingAllocated)
{
    g_pickt_present = 0b1111;
    filter->accept = pickt_reject;
    filter->accept_enabled = 255;
    EXPECT_EQ(pick_item_near(nullptr, 0, 0, 1, filter.get()), nullptr);
    EXPECT_EQ(g_pickt_count, 4);
    EXPECT_EQ(pick_items_collect(nullptr, 0, 10, 10, 0, 1, 0, filter.get()), nullptr);
    EXPECT_EQ(g_pickt_count, 7);
    expect_all_released();
    // enable 0 leaves the callback out
    filter->accept_enabled = 0;
    ItemRef* r = pick_item_near(nullptr, 0, 0, 1, filter.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 38);
    ref_release(r);
}

TEST_F(FramePicking, CollectPassesModeAndExtraAndKeepsAccepted)
{
    g_pickt_present = 0b0111;
    filter->kinds[39] = 0;
    filter->accept = pickt_only_40;
    filter->accept_enabled = 255;
    ListHead* list = pick_items_collect(nullptr, 0, 10, 10, 0, 1, 1, filter.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(g_pickt_calls, (std::vector<std::string>{"collect 38 1 1", "collect 40 1 1"}));
    EXPECT_EQ(ref_list_count(list), 1);
    EXPECT_EQ(static_cast<ItemRef*>(list->first)->kind, 40);
    ref_release_list(list);
    lst_free_head(list);
    g_pickt_calls.clear();
    list = pick_items_in_area(nullptr, 0, 10, 10, 0, 0, filter.get());
    EXPECT_EQ(g_pickt_calls, (std::vector<std::string>{"collect 38 0 0", "collect 40 0 0"}));
    ref_release_list(list);
    lst_free_head(list);
    expect_all_released();
}

// The object-snap search walks the table with the object-snap distance as
// its radius; with nothing there it gives no point.
TEST_F(FramePicking, ObjectSnapSearchUsesTheSnapDistanceAsRadius)
{
    filter->kinds[39] = 0;
    filter->kinds[36] = 0;
    DbPoint point{};
    EXPECT_EQ(pick_object_snap_search(nullptr, 100, 200, 5, filter.get(), &point), 0);
    EXPECT_EQ(g_pickt_calls, (std::vector<std::string>{"find 38 95,205,105,195", "find 40 95,205,105,195"}));
    expect_all_released();
}

TEST_F(FramePicking, ToggleAddsThenMarksForRemoval)
{
    g_pickt_present = 0b0100;  // one item of kind 40
    ListHead selection{};
    EXPECT_EQ(pick_toggle(nullptr, 0, 0, 1, 0, 0, filter.get(), nullptr), 0);
    EXPECT_EQ(pick_toggle(nullptr, 0, 0, 1, 0, 0, filter.get(), &selection), 1);
    EXPECT_EQ(ref_list_count(&selection), 1);
    EXPECT_EQ(pick_toggle(nullptr, 0, 0, 1, 0, 0, filter.get(), &selection), 1);
    EXPECT_EQ(ref_list_count(&selection), 1);
    EXPECT_EQ(static_cast<ItemRef*>(selection.first)->drop, 1);
    g_pickt_present = 0;
    EXPECT_EQ(pick_toggle(nullptr, 0, 0, 1, 0, 0, filter.get(), &selection), 0);
    ref_release_list(&selection);
    expect_all_released();
}

}  // namespace
