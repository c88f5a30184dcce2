// The selection filter's tests: kind flags with the kinds that stand in for
// others, D-codes outside the table, and the layer lists kept in ascending
// layer number.
#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/testdriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> edfq_numbers(SelectionFilter* f, bool draw)
{
    std::vector<int> out;
    for (LayerRec* l = draw ? edit_filter_first_draw_layer(f) : edit_filter_first_flash_layer(f); l;
         l = draw ? edit_filter_next_draw_layer(f, l) : edit_filter_next_flash_layer(f, l))
        out.push_back(l->number);
    return out;
}

TEST(EditFilterQuery, KindsStandInForTheirCompanions)
{
    SelectionFilter f{};
    struct Case {
        int on, asked;
        int enabled;
    };
    const Case cases[] = {{14, 13, 1}, {24, 23, 1}, {25, 23, 1}, {34, 33, 1}, {13, 14, 0}, {14, 33, 0}, {22, 22, 1}};
    for (const Case& c : cases) {
        f = SelectionFilter{};
        f.kinds[c.on] = 1;
        EXPECT_EQ(edit_filter_kind_enabled(nullptr, &f, c.asked), c.enabled) << c.on << " " << c.asked;
    }
    EXPECT_EQ(edit_filter_kind_flag(nullptr, &f, 71), 0);
    EXPECT_EQ(edit_filter_kind_flag(nullptr, nullptr, 22), 0);
}

TEST(EditFilterQuery, DcodesOutsideTheTableAreAlwaysSelected)
{
    SelectionFilter f{};
    int index = apt_index_of_dcode(25);
    ASSERT_GE(index, 0);
    EXPECT_EQ(edit_filter_dcode_selected(nullptr, &f, 25), 0);
    f.dcodes[index] = 1;
    EXPECT_EQ(edit_filter_dcode_selected(nullptr, &f, 25), 1);
    EXPECT_EQ(edit_filter_dcode_selected(nullptr, &f, 5), 1);   // below D10
    EXPECT_EQ(edit_filter_dcode_selected(nullptr, &f, -1), 1);  // no aperture
}

TEST(EditFilterQuery, LayerListsKeepAscendingNumbersOnce)
{
    ListHead layers{};
    LayerRec* l2 = lyr_find(&layers, 2);
    LayerRec* l0 = lyr_find(&layers, 0);
    LayerRec* l5 = lyr_find(&layers, 5);
    SelectionFilter f{};
    for (LayerRec* l : {l5, l0, l2, l0})
        edit_filter_set_layer(nullptr, &f, l, 1);
    EXPECT_EQ(edfq_numbers(&f, true), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(edfq_numbers(&f, false), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(edit_filter_has_flash_layer(&f, l2), 1);
    edit_filter_set_layer(nullptr, &f, l2, 0);
    EXPECT_EQ(edfq_numbers(&f, true), (std::vector<int>{0, 5}));
    EXPECT_EQ(edit_filter_has_draw_layer(&f, l2), 0);
    edit_filter_set_layer(nullptr, &f, l5, 0);
    edit_filter_set_layer(nullptr, &f, l0, 0);
    EXPECT_EQ(f.draw_layers.first, nullptr);
    EXPECT_EQ(f.flash_layers.last, nullptr);
    lyr_list_clear(nullptr, &layers);
}

// A layer whose node finds no memory is not added: the setter answers 0,
// the lists stay as they were and the user is told, once.
TEST(EditFilterQuery, ALayerWithoutMemoryLeavesTheListsAndSaysSo)
{
    ListHead layers{};
    LayerRec* l0 = lyr_find(&layers, 0);
    LayerRec* l5 = lyr_find(&layers, 5);
    struct Row {
        const char* name;
        int (*set)(AppState*, SelectionFilter*, LayerRec*, int);
    } rows[] = {
        {"draw list", edit_filter_set_draw_layer},
        {"flash list", edit_filter_set_flash_layer},
        {"both lists", edit_filter_set_layer},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SelectionFilter f{};
        ASSERT_EQ(edit_filter_set_layer(nullptr, &f, l0, 1), 1);
        plat::expect_box(msg_severity_word(kSeverityError), plat::IDOK);
        mem_kit_inject_failure(0);
        EXPECT_EQ(row.set(nullptr, &f, l5, 1), 0);
        mem_kit_inject_failure(-1);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(edfq_numbers(&f, true), (std::vector<int>{0}));
        EXPECT_EQ(edfq_numbers(&f, false), (std::vector<int>{0}));
        EXPECT_EQ(f.draw_layers.count, 1);
        EXPECT_EQ(f.flash_layers.count, 1);
        EXPECT_EQ(row.set(nullptr, &f, l5, 1), 1) << "with memory again";
        EXPECT_EQ(edit_filter_has_draw_layer(&f, l5) + edit_filter_has_flash_layer(&f, l5),
                  row.set == edit_filter_set_layer ? 2 : 1);
        edit_filter_reset_layers(nullptr, &f, 0);
    }
    lyr_list_clear(nullptr, &layers);
}

}  // namespace
