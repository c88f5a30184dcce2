// Selection filters: range lists of tools and D-codes, the kinds that turn
// their companions on, group setters, copying without the pick cursor, the
// item and NC tests and the accept callback's enable byte.
#include <cstring>
#include <set>
#include <string>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "model/records.h"
#include "nc/nc_records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

std::set<int> esf_set_numbers(const std::uint8_t* flags, int count, bool dcodes)
{
    std::set<int> out;
    for (int i = 0; i < count; ++i)
        if (flags[i])
            out.insert(dcodes ? apt_dcode_of_index(i) : i);
    return out;
}

std::set<int> esf_range(int from, int to, std::set<int> except = {})
{
    std::set<int> out;
    for (int n = from; n <= to; ++n)
        if (!except.count(n))
            out.insert(n);
    return out;
}

TEST(EditSelFilterRanges, ToolListsTable)
{
    const std::set<int> all = esf_range(0, 99);
    struct Case {
        const char* text;
        std::set<int> selected;
        int result;
    } cases[] = {
        {"5", {5}, 0},
        {"-5", esf_range(0, 99, {5}), 0},
        {"3:6,-5", {3, 4, 6}, 0},
        {"7:3", {3, 7}, 0},
        {"", all, 0},
        {"   ", all, 0},
        {"5x", all, 1},
        {"12a", all, 1},
        {"-0", {}, 0},
        {"0,-15", esf_range(0, 99, {15}), 0},
        {"90:500", esf_range(90, 99), 0},
        {"5-", {}, 0},
        {"70, 11:20, -15, 22", {11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 70}, 0},
        {"-20:30, 25", esf_range(0, 99, esf_range(20, 30, {25})), 0},
        {"4 8", {4, 8}, 0},
        {"3:", {3}, 0},
        {"95:,", esf_range(95, 99), 0},
        {", :7", {7}, 0},
        {"150", all, 0},
        {"1234567890123456789012345678901234567890", all, 0},
        {"2,1234567890123456789012345678901234567890:3", {2}, 0},
        {"1:1234567890123456789012345678901234567890", esf_range(1, 99), 0},
    };
    for (const Case& c : cases) {
        std::uint8_t flags[100];
        std::memset(flags, 7, sizeof flags);
        EXPECT_EQ(edit_range_list_parse(flags, 100, c.text, 0), c.result) << c.text;
        EXPECT_EQ(esf_set_numbers(flags, 100, false), c.selected) << c.text;
    }
    std::uint8_t flags[100] = {};
    EXPECT_EQ(edit_range_list_parse(flags, 100, nullptr, 0), 0);
    EXPECT_EQ(esf_set_numbers(flags, 100, false), all);
}

TEST(EditSelFilterRanges, DcodeListsGoThroughTheApertureTable)
{
    struct Case {
        const char* text;
        std::set<int> selected;
    } cases[] = {
        {"10:20", esf_range(10, 20)},
        {"5:12", {10, 11, 12}},  // no D-code below 10
        {"70,-71", {70}},
        {"5-", {}},
        {"9998:20000", {9998, 9999}},
    };
    for (const Case& c : cases) {
        SelectionFilter* f = edit_filter_new(nullptr);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(edit_filter_parse_dcodes(nullptr, f, c.text), 0) << c.text;
        EXPECT_EQ(esf_set_numbers(f->dcodes, 9990, true), c.selected) << c.text;
        edit_filter_free(nullptr, f);
    }
    // a D-code outside the table selects everything
    std::uint8_t flags[9990];
    EXPECT_EQ(edit_range_list_parse(flags, 9990, "5", 1), 0);
    EXPECT_EQ(esf_set_numbers(flags, 9990, true).size(), 9990u);
    EXPECT_EQ(edit_filter_parse_tools(nullptr, nullptr, "5"), 1);
}

TEST(EditSelFilterKinds, TurningAKindOnTurnsItsCompanionsOn)
{
    SelectionFilter* f = edit_filter_new(nullptr);
    struct Case {
        int kind;
        std::set<int> on;
    } cases[] = {
        {11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 27, 28}},
        {29, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 29, 27, 28}},
        {35, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 35, 27, 28}},
        {45, esf_range(45, 55)},
        {56, esf_range(56, 64)},
        {66, {66}},
    };
    for (const Case& c : cases) {
        edit_filter_set_all_kinds(nullptr, f, 0);
        edit_filter_set_kind(nullptr, f, c.kind, 1);
        EXPECT_EQ(esf_set_numbers(f->kinds, 71, false), c.on) << c.kind;
        // off again touches no other kind
        edit_filter_set_kind(nullptr, f, c.kind, 0);
        std::set<int> rest = c.on;
        rest.erase(c.kind);
        EXPECT_EQ(esf_set_numbers(f->kinds, 71, false), rest) << c.kind;
    }
    EXPECT_EQ(edit_filter_set_kind(nullptr, f, 71, 1), 0);
    EXPECT_EQ(f->kinds[0], 0);
    edit_filter_free(nullptr, f);
}

TEST(EditSelFilterKinds, GroupSettersTable)
{
    using Setter = int (*)(AppState*, SelectionFilter*, int);
    struct Case {
        const char* name;
        Setter set;
        std::set<int> kinds;  // set to the value
        std::set<int> with_on;  // also on when switched on
    } cases[] = {
        {"draws", edit_filter_set_draws, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 27, 28, 29, 35}, {}},
        {"flashes", edit_filter_set_flashes, {12, 13, 14, 23, 24, 25, 26, 32, 33, 34}, {}},
        {"vertices", edit_filter_set_vertices, {18, 19, 20, 21}, {}},
        {"nc paths", edit_filter_set_nc_paths, esf_range(45, 55), {}},
        {"mill", edit_filter_set_mill, {46, 47, 48}, {45}},
        {"drills", edit_filter_set_drills, esf_range(49, 53), {45}},
        {"nc locations", edit_filter_set_nc_locations, esf_range(56, 64), {}},
        {"drill hits", edit_filter_set_drill_hits, {66}, {56}},
        {"mill tabs", edit_filter_set_mill_tabs, {59}, {56}},
    };
    SelectionFilter* f = edit_filter_new(nullptr);
    for (const Case& c : cases) {
        edit_filter_set_all_kinds(nullptr, f, 0);
        ASSERT_EQ(c.set(nullptr, f, 1), 1) << c.name;
        std::set<int> on = c.kinds;
        on.insert(c.with_on.begin(), c.with_on.end());
        EXPECT_EQ(esf_set_numbers(f->kinds, 71, false), on) << c.name;
        edit_filter_set_all_kinds(nullptr, f, 1);
        c.set(nullptr, f, 0);
        EXPECT_EQ(esf_set_numbers(f->kinds, 71, false), esf_range(1, 70, c.kinds)) << c.name;
        EXPECT_EQ(c.set(nullptr, f, 2), 0) << c.name;
        EXPECT_EQ(c.set(nullptr, nullptr, 1), 0) << c.name;
    }
    edit_filter_pads_only(nullptr, f);
    EXPECT_EQ(esf_set_numbers(f->kinds, 71, false), (std::set<int>{12, 14, 24, 32, 34}));
    edit_filter_free(nullptr, f);
}

class EditSelFilter : public design_test::StartedDesign {};

int esf_accept_none(AppState*, ItemRef*, void*) { return 0; }

TEST_F(EditSelFilter, NewIsAllOnAndCopyLeavesThePickCursor)
{
    LayerRec* l0 = lyr_find(state->current_list, 0);
    LayerRec* l3 = lyr_find(state->current_list, 3);
    SelectionFilter* a = edit_filter_new(state);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(esf_set_numbers(a->kinds, 71, false), esf_range(1, 70));
    EXPECT_EQ(edit_filter_has_draw_layer(a, l3), 1);
    EXPECT_EQ(edit_filter_has_flash_layer(a, l0), 1);
    EXPECT_EQ(a->accept_enabled, 0);  // no callback stored

    SelectionFilter* b = edit_filter_new(state);
    edit_filter_reset(state, a, 0);
    EXPECT_EQ(edit_filter_first_draw_layer(a), nullptr);
    edit_filter_set_draw_layer(state, a, l3, 1);
    edit_filter_set_kind(state, a, 22, 1);
    edit_filter_set_dcode(state, a, 25, 1);
    a->tools[7] = 1;
    edit_filter_set_accept(a, esf_accept_none, &l0, 1);
    EXPECT_EQ(a->accept_enabled, 255);
    a->cursor[0] = 5;
    a->cursor_kind = 22;
    b->cursor_kind = 40;
    edit_filter_copy(state, a, b);
    EXPECT_EQ(esf_set_numbers(b->kinds, 71, false), (std::set<int>{22}));
    EXPECT_EQ(esf_set_numbers(b->dcodes, 9990, true), (std::set<int>{25}));
    EXPECT_EQ(esf_set_numbers(b->tools, 100, false), (std::set<int>{7}));
    EXPECT_EQ(edit_filter_first_draw_layer(b), l3);
    EXPECT_EQ(edit_filter_next_draw_layer(b, l3), nullptr);
    EXPECT_EQ(edit_filter_first_flash_layer(b), nullptr);
    EXPECT_EQ(b->accept_enabled, 255);
    EXPECT_EQ(edit_filter_accept_data(b), &l0);
    EXPECT_EQ(b->cursor_kind, 40);
    EXPECT_EQ(b->cursor[0], 0);
    edit_filter_range_reset(a);
    EXPECT_EQ(a->cursor_kind, 0);
    EXPECT_EQ(a->cursor[0], 0);
    // reset on with a stored callback enables it, off disables it
    edit_filter_reset(state, a, 1);
    EXPECT_EQ(a->accept_enabled, 255);
    edit_filter_accept_enable(a, 0);
    EXPECT_EQ(a->accept_enabled, 0);
    edit_filter_set_accept(a, nullptr, nullptr, 1);
    EXPECT_EQ(a->accept_enabled, 0);
    edit_filter_free(state, a);
    edit_filter_free(state, b);
    EXPECT_EQ(edit_filter_free(state, nullptr), 0);
}

TEST_F(EditSelFilter, LayersFromTheDisplayAndTheNcLayers)
{
    LayerRec* shown = lyr_find(state->current_list, 0);
    LayerRec* flashes_only = lyr_find(state->current_list, 1);
    LayerRec* off = lyr_find(state->current_list, 2);
    LayerRec* nc = lyr_find(state->current_list, 3);
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        l->status = 1;
    for (LayerRec* l : {shown, flashes_only, nc}) {
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
    }
    flashes_only->draw_visible = 0;
    off->flash_visible = off->draw_visible = 1;
    lyr_put_type(nc, 21);
    SelectionFilter* f = edit_filter_new(state);
    edit_filter_layers_from_display(state, f);
    EXPECT_EQ(edit_filter_has_draw_layer(f, shown), 1);
    EXPECT_EQ(edit_filter_has_draw_layer(f, flashes_only), 0);
    EXPECT_EQ(edit_filter_has_flash_layer(f, flashes_only), 1);
    EXPECT_EQ(edit_filter_has_flash_layer(f, off), 0);

    EXPECT_EQ(edit_filter_nc_layers_only(state, f), 1);
    EXPECT_EQ(edit_filter_first_draw_layer(f), nc);
    EXPECT_EQ(edit_filter_next_draw_layer(f, nc), nullptr);
    state->session->kind_masks[0] = 0x1FF;  // neither drill nor mill editing
    edit_filter_set_nc_layers(state, f);
    EXPECT_EQ(edit_filter_first_flash_layer(f), nullptr);
    state->session->kind_masks[0] = kEditClassMill;
    edit_filter_set_nc_layers(state, f);
    EXPECT_EQ(edit_filter_has_flash_layer(f, nc), 1);
    nc->status = 1;
    EXPECT_EQ(edit_filter_nc_layers_only(state, f), 0);
    edit_filter_reset_layers(state, f, 1);
    EXPECT_EQ(edit_filter_has_draw_layer(f, off), 1);
    edit_filter_free(state, f);
}

TEST_F(EditSelFilter, ItemKindsAndNcTests)
{
    SelectionFilter* f = edit_filter_new(state);
    Item item{};
    struct ItemCase {
        int item_kind;
        int filter_kind;
    } items[] = {{kItemLine, 1}, {kItemRect, 2}, {kItemCircle, 3}, {kItemArc, 4}, {kItemText, 5}};
    for (const ItemCase& c : items) {
        item.kind = std::uint8_t(c.item_kind);
        edit_filter_set_all_kinds(state, f, 1);
        EXPECT_EQ(edit_filter_item_ok(f, &item), 1) << c.item_kind;
        f->kinds[c.filter_kind] = 0;
        EXPECT_EQ(edit_filter_item_ok(f, &item), 0) << c.item_kind;
    }
    item.kind = kItemPoly;
    edit_filter_set_all_kinds(state, f, 1);
    f->kinds[7] = 0;
    EXPECT_EQ(edit_filter_item_ok(f, &item), 0);
    item.kind = 3;  // no kind of item
    EXPECT_EQ(edit_filter_item_ok(f, &item), 0);

    MillTab tab{};
    tab.id = 12;
    NcPath path{};
    NcLoc loc{};
    struct NcCase {
        const char* name;
        int path_kind, loc_kind, tool;
        int off_kind;   // object kind turned off, 0 none
        int path_mask;  // session NC path mask
        int tab_off;    // 1: the tab's flag off
        int path_ok, loc_ok;
    } cases[] = {
        {"mill path point", 1, 0, 4, 0, 0x3FF, 0, 1, 1},
        {"tool off", 1, 0, 4, -1, 0x3FF, 0, 0, 0},
        {"milled slot off", 5, 0, 4, 47, 0x3FF, 0, 0, 1},
        {"arc point off", 1, 2, 4, 58, 0x3FF, 0, 1, 0},
        {"plated hit, bit on", 2, 1, 4, 0, kNcPathPlatedDrill, 0, 1, 1},
        {"plated hit, bit off", 2, 1, 4, 0, kNcPathUnplatedDrill, 0, 1, 0},
        {"unplated hit, bit on", 3, 1, 4, 0, kNcPathUnplatedDrill, 0, 1, 1},
        {"hits off", 3, 1, 4, 66, 0x3FF, 0, 1, 0},
        {"mill tab", 1, 3, 4, 0, 0x3FF, 0, 1, 1},
        {"mill tab's id off", 1, 3, 4, 0, 0x3FF, 1, 1, 0},
        {"plunge with arc", 1, 6, 4, 61, 0x3FF, 0, 1, 0},
        {"symbol drill", 4, 10, 4, 63, 0x3FF, 0, 1, 0},
        {"copy location", 1, 11, 4, 65, 0x3FF, 0, 1, 0},
        {"optional stop", 10, 0, 4, 55, 0x3FF, 0, 0, 1},
        {"no such path kind", 11, 0, 4, 0, 0x3FF, 0, 0, 1},
        {"no such location kind", 1, 12, 4, 0, 0x3FF, 0, 1, 0},
    };
    for (const NcCase& c : cases) {
        edit_filter_reset(state, f, 1);
        path.kind = c.path_kind;
        path.tool = c.tool;
        loc.kind = c.loc_kind;
        loc.data = &tab;
        if (c.off_kind > 0)
            f->kinds[c.off_kind] = 0;
        if (c.off_kind < 0)
            f->tools[c.tool] = 0;
        if (c.tab_off)
            f->tabs[tab.id] = 0;
        state->session->kind_masks[1] = c.path_mask;
        EXPECT_EQ(edit_filter_nc_path_ok(state, f, &path), c.path_ok) << c.name;
        EXPECT_EQ(edit_filter_nc_location_ok(state, f, &path, &loc), c.loc_ok) << c.name;
    }
    edit_filter_free(state, f);
}

}  // namespace
