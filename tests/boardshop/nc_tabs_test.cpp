// Mill tabs: creation for a cutter, ids and names, the width rule, boxes and
// extents, the opposite-side twin, the record lines of the design file and
// the tab macro commands.
#include "design/design.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class NcTabs : public frame_ui::Fixture {
  protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        tabs = nc_tab_list(state);
        ASSERT_NE(tabs, nullptr);
        nctabs_clear();
    }
    void TearDown() override
    {
        nctabs_clear();
        frame_ui::Fixture::TearDown();
    }
    void nctabs_clear() { nc_tab_list_clear(tabs); }
    MillTab* tab_with_id(int id)
    {
        MillTab* t = nc_tab_new();
        t->id = id;
        nc_tab_set_name(t, nullptr);
        nc_tab_append(tabs, t);
        return t;
    }
    ListHead* tabs = nullptr;
};

std::string nctabs_test_read_all(std::FILE* f)
{
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += char(c);
    return out;
}

TEST_F(NcTabs, CreatedForATwentyMilCutter)
{
    MillTab* t = nc_tab_create(state, tabs, 254000, 0, "");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, 1);
    EXPECT_EQ(t->style, 4);
    EXPECT_EQ(t->hole_count, 3);
    EXPECT_EQ(t->hole_size, 63500);
    EXPECT_EQ(t->web, 63500);
    EXPECT_EQ(t->hole_offset, 63500);
    EXPECT_EQ(t->width, 444500); // 35 mil
    EXPECT_EQ(t->lead_angle, 125);
    EXPECT_EQ(t->lead_length, 254000);
    EXPECT_STREQ(t->name, "TAB_1");
}

TEST_F(NcTabs, IdsStopAtNinetyNine)
{
    tab_with_id(1);
    tab_with_id(50);
    MillTab* next = nc_tab_add(state, tabs);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 51);
    tab_with_id(99);
    EXPECT_EQ(nc_tab_add(state, tabs), nullptr);
    EXPECT_EQ(nc_tab_create(state, tabs, 254000, 0, "X"), nullptr);
    EXPECT_EQ(tabs->count, 4);
    EXPECT_EQ(nc_tab_delete_id(tabs, 50), 1);
    EXPECT_EQ(nc_tab_delete_id(tabs, 50), 0);
    EXPECT_EQ(tabs->count, 3);
    EXPECT_EQ(static_cast<MillTab*>(tabs->last)->id, 99);
}

TEST_F(NcTabs, NamesAreOneWordOfAtMostTwentyNine)
{
    MillTab* t = tab_with_id(7);
    struct Case {
        const char* what;
        const char* text;
        std::string name;
    } cases[] = {
        {"empty", "", "TAB_7"},
        {"missing", nullptr, "TAB_7"},
        {"28 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZab", "ABCDEFGHIJKLMNOPQRSTUVWXYZab"},
        {"40 characters", "0123456789012345678901234567890123456789", "01234567890123456789012345678"},
        {"white space", "left edge\ttab", "left_edge_tab"}};
    for (const Case& c : cases) {
        EXPECT_EQ(nc_tab_set_name(t, c.text), 1) << c.what;
        EXPECT_EQ(std::string(t->name), c.name) << c.what;
    }
    EXPECT_EQ(nc_tab_find_by_name(tabs, "left_edge_tab"), t);
    EXPECT_EQ(nc_tab_find_by_name(tabs, "LEFT_EDGE_TAB"), nullptr);
}

TEST_F(NcTabs, LabelsAndTheirParse)
{
    MillTab* t = tab_with_id(7);
    nc_tab_set_name(t, "EDGE");
    char label[48];
    ASSERT_EQ(nc_tab_label(t, label), 1);
    EXPECT_STREQ(label, "07:EDGE");
    EXPECT_EQ(nc_tab_label_parse("07:EDGE"), 7);
    EXPECT_EQ(nc_tab_label_parse("EDGE"), 0);
    EXPECT_EQ(nc_tab_label_parse(nullptr), 0);
    EXPECT_STREQ(nc_tab_style_name(4), "Perforated Exit/Entry");
    EXPECT_STREQ(nc_tab_style_name(9), "Unknown");
}

// Holes that stand past the router's far side give no real width: the width
// stays as it was instead of becoming a NaN turned integer.
TEST_F(NcTabs, WidthWithoutARealGapStaysAsItWas)
{
    MillTab* t = tab_with_id(1);
    t->style = 2;
    t->width = 5;
    t->cutter_size = 254000;
    t->hole_count = 3;
    t->hole_offset = -1000000;
    EXPECT_EQ(nc_tab_width(t), 5);
    // a negative lead angle adds both leads along the route
    MillTab* lead = nc_tab_create(state, tabs, 254000, 0, "L");
    const std::int32_t plain = nc_tab_width(lead);
    lead->lead_angle = -60;
    EXPECT_EQ(plain, 444500);
    EXPECT_EQ(nc_tab_width(lead), 698500); // 439,940 + 254,000 rounded up to 55 mil
}

TEST_F(NcTabs, BoxesAndExtents)
{
    MillTab* t = tab_with_id(1);
    t->style = 1;
    t->width = 100;
    struct Case {
        const char* what;
        int style, side;
        Box box;
    } cases[] = {{"break", 1, 0, {-60, 10, 60, -10}},
                 {"perforated on side 0", 2, 0, {-60, 10, 60, -25}},
                 {"perforated on side 1", 2, 1, {-60, 25, 60, -10}},
                 {"exit/entry on side 0", 3, 0, {-60, 40, 60, -10}},
                 {"exit/entry on side 1", 3, 1, {-60, 10, 60, -40}}};
    t->hole_size = 20;
    t->hole_offset = 5;
    t->lead_angle = 90;
    t->lead_length = 30;
    for (const Case& c : cases) {
        t->style = c.style;
        t->side = c.side;
        Box b{};
        ASSERT_EQ(nc_tab_box(state, t, 20, &b), 1) << c.what;
        EXPECT_EQ(b.minx, c.box.minx) << c.what;
        EXPECT_EQ(b.maxy, c.box.maxy) << c.what;
        EXPECT_EQ(b.maxx, c.box.maxx) << c.what;
        EXPECT_EQ(b.miny, c.box.miny) << c.what;
    }
    t->lead_length = 100; // the lead reaches past the tab's end
    Box e{};
    ASSERT_EQ(nc_tab_extents(state, t, 1000, 2000, 20, &e), 1);
    EXPECT_EQ(e.minx, 890);
    EXPECT_EQ(e.maxy, 2110);
    EXPECT_EQ(e.maxx, 1110);
    EXPECT_EQ(e.miny, 1890);
}

TEST_F(NcTabs, OppositeSideTwin)
{
    MillTab* edge = tab_with_id(3);
    edge->style = 2;
    edge->width = 500;
    edge->cutter_size = 200;
    nc_tab_set_name(edge, "EDGE");
    MillTab* twin = nc_tab_opposite(state, edge);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, edge);
    EXPECT_EQ(twin->id, 4);
    EXPECT_EQ(twin->side, 1);
    EXPECT_EQ(twin->width, 500);
    EXPECT_STREQ(twin->name, "EDGE_OppSide");
    EXPECT_EQ(nc_tab_opposite(state, edge), twin);
    EXPECT_EQ(nc_tab_opposite(state, twin), edge);
    MillTab* brk = tab_with_id(10);
    brk->style = 1;
    EXPECT_EQ(nc_tab_opposite(state, brk), brk);
    // equal tabs ignore the cutter size
    MillTab probe = *twin;
    probe.cutter_size = 999;
    EXPECT_EQ(nc_tab_find_or_add_same(state, &probe), twin);
    probe.width = 1;
    MillTab* added = nc_tab_find_or_add_same(state, &probe);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, 11);
    EXPECT_STREQ(added->name, "TAB_11");
}

TEST_F(NcTabs, PerforationToolPrefersADrill)
{
    ListHead* tables = nc_tbl_list(state);
    NcToolTable* table = nc_tbl_add(state, tables, 1, 1, "T");
    MillTab* t = tab_with_id(1);
    t->style = 2;
    t->hole_size = 63500;
    NcTool* mill = nc_tool_find_or_add(table, 63500, 2);
    EXPECT_EQ(nc_tab_perf_tool(table, t), mill);
    NcTool* drill = nc_tool_find_or_add(table, 63500, 3);
    EXPECT_EQ(nc_tab_perf_tool(table, t), drill);
    t->style = 1;
    EXPECT_EQ(nc_tab_perf_tool(table, t), nullptr);
    nc_tbl_delete_all(state);
}

TEST_F(NcTabs, RecordLinesReadBackAsWritten)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(nc_tab_write(tabs, f, "*MILL_TABS", "MILL_TAB", "*END_MILL_TABS"), 0);
    EXPECT_EQ(nctabs_test_read_all(f), ""); // no tabs, no section
    MillTab* a = nc_tab_create(state, tabs, 254000, 1, "EDGE");
    MillTab* b = tab_with_id(12);
    b->style = 1;
    b->width = -3;
    EXPECT_EQ(nc_tab_write(tabs, f, "*MILL_TABS", "MILL_TAB", "*END_MILL_TABS"), 0);
    EXPECT_EQ(nctabs_test_read_all(f), "*MILL_TABS\n"
                                       "MILL_TAB 1 4 1 444500 254000 3 63500 63500 63500 125 254000 EDGE\n"
                                       "MILL_TAB 12 1 0 -3 0 0 0 0 0 0 0 TAB_12\n"
                                       "*END_MILL_TABS\n");
    std::rewind(f);
    char word[32];
    ASSERT_EQ(dsn_read_word(f, word, sizeof word), 1);
    ListHead read{};
    EXPECT_EQ(nc_tab_read(state, &read, f, "MILL_TAB"), 1);
    ASSERT_EQ(read.count, 2);
    auto* ra = static_cast<MillTab*>(read.first);
    EXPECT_EQ(std::memcmp(&ra->id, &a->id, sizeof *a - sizeof a->next), 0);
    EXPECT_EQ(std::memcmp(&ra->next->id, &b->id, sizeof *b - sizeof b->next), 0);
    ListHead* heap = nc_tab_list_copy(&read);
    for (MillTab* t = static_cast<MillTab*>(read.first); t;) {
        MillTab* next = t->next;
        nc_tab_remove(&read, t);
        t = next;
    }
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->count, 2);
    nc_tab_list_free(&heap);
    std::fclose(f);
}

// The design file saves the tabs in their section, and the section's reader
// brings them back, ending at the section's end word.
TEST_F(NcTabs, DesignFileSectionRoundTrip)
{
    ASSERT_EQ(mc_set_tab(state, 4, 500000, 254000, 1, "EDGE"), 1);
    ASSERT_EQ(mc_set_tab_angle(state, 9, 0, -30, 100000), 1);
    const std::string section = design_test::written_by([&](std::FILE* f) {
        EXPECT_EQ(nc_tabs_write(tabs, f, DK_S_MILL_TABS, DK_MILL_TAB, DK_S_END_MILL_TABS), 0);
    });
    const std::string design = design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "a.pcb"); });
    EXPECT_NE(design.find(section), std::string::npos) << design;
    nc_tab_list_clear(tabs);
    std::FILE* f = design_test::stream_of(section + "NEXT\n");
    int stop = 0;
    EXPECT_GE(dsn_dispatch_word(state, f, design_test::next_word(f).c_str(), &stop), 0);
    EXPECT_EQ(design_test::next_word(f), "NEXT");
    std::fclose(f);
    ASSERT_EQ(tabs->count, 2);
    EXPECT_EQ(design_test::written_by([&](std::FILE* g) {
                  nc_tabs_write(tabs, g, DK_S_MILL_TABS, DK_MILL_TAB, DK_S_END_MILL_TABS);
              }),
              section);
}

// A record whose style or side is none a tab has, or whose length lies
// beyond the database, does not read (the design's load then fails).
TEST_F(NcTabs, RecordsBeyondTheDatabaseDoNotRead)
{
    const char* const damaged[] = {
        "MILL_TAB 1 1 0 800000000 6 0 0 0 0 0 0 A\n",
        "MILL_TAB 1 1 0 5 6 0 0 0 -715000001 0 0 A\n",
        "MILL_TAB 1 1 0 5 6 0 0 0 0 0 2000000000 A\n",
        "MILL_TAB 1 7 0 5 6 0 0 0 0 0 0 A\n",
        "MILL_TAB 1 1 -1 5 6 0 0 0 0 0 0 A\n",
    };
    for (const char* text : damaged) {
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fputs("*END_MILL_TABS\n", f);
        std::rewind(f);
        ListHead read{};
        EXPECT_EQ(nc_tab_read(state, &read, f, "MILL_TAB"), 0) << text;
        EXPECT_EQ(read.count, 0) << text;
        std::fclose(f);
    }
}

// A name longer than its field is read whole and cut, so the next record
// still reads.
TEST_F(NcTabs, LongNamesInTheFileAreCut)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("MILL_TAB 1 1 0 5 6 0 0 0 0 0 0 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij\n"
               "MILL_TAB 2 1 0 5 6 0 0 0 0 0 0 B\n*END_MILL_TABS\nNEXT",
               f);
    std::rewind(f);
    EXPECT_EQ(nc_tab_read(state, tabs, f, "MILL_TAB"), 1);
    ASSERT_EQ(tabs->count, 2);
    EXPECT_STREQ(static_cast<MillTab*>(tabs->first)->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
    EXPECT_STREQ(static_cast<MillTab*>(tabs->last)->name, "B");
    char word[16];
    dsn_read_word(f, word, sizeof word);
    EXPECT_STREQ(word, "NEXT");
    std::fclose(f);
}

TEST_F(NcTabs, CommandsMakeAndSwitchTabs)
{
    for (int id : {0, 100, -1})
        EXPECT_EQ(mc_set_tab(state, id, 500000, 254000, 1, "X"), 0) << id;
    EXPECT_EQ(mc_set_tab_perforation1(state, 100, 1, 3, 63500), 0);
    EXPECT_EQ(mc_set_tab_angle(state, 0, 1, 45, 10), 0);
    EXPECT_EQ(tabs->count, 0);

    ASSERT_EQ(mc_set_tab(state, 5, 500000, 254000, 1, "left edge"), 1);
    MillTab* t = nc_tab_find(tabs, 5);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 500000);
    EXPECT_EQ(t->cutter_size, 254000);
    EXPECT_EQ(t->side, 1);
    EXPECT_STREQ(t->name, "left_edge");
    EXPECT_EQ(mc_set_tab_perforation1(state, 5, 0, 3, 63500), 1);
    EXPECT_EQ(t->style, 3);
    EXPECT_EQ(t->width, 500000);
    EXPECT_EQ(mc_set_tab_angle(state, 5, 0, 125, 254000), 1);
    EXPECT_EQ(t->style, 1);
    EXPECT_EQ(mc_set_tab_perforation2(state, 5, 1, 63500, 63500), 1);
    EXPECT_EQ(t->style, 2);
    EXPECT_EQ(t->width, 444500); // switched on: recomputed
    EXPECT_EQ(mc_set_tab_angle(state, 5, 1, 125, 254000), 1);
    EXPECT_EQ(t->style, 4);

    ASSERT_EQ(mc_set_tab_angle(state, 8, 1, 30, 100000), 1);
    MillTab* made = nc_tab_find(tabs, 8);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->cutter_size, 100000);
    EXPECT_STREQ(made->name, "TAB_8");
}

// A tab that a route still places is not deleted: its locations point at it.
TEST_F(NcTabs, DeleteRefusesATabInUse)
{
    ASSERT_EQ(mc_set_tab(state, 3, 500000, 254000, 0, "EDGE"), 1);
    MillTab* t = nc_tab_find(tabs, 3);
    LayerRec* layer = lyr_find(state->lists[0], 9100);
    ASSERT_NE(layer, nullptr);
    // the tab placed on the drawn route, then as a perforation of the derived one
    NcPath* route = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    nc_loc_append_plunge(state, nc_mill_drawn_locs(route), 0, 0);
    NcLoc* placed = nc_loc_append_tab(state, nc_mill_drawn_locs(route), 100, 0, t);
    nc_loc_append_extract(state, nc_mill_drawn_locs(route), 200, 0);
    ListHead paths{nullptr, nullptr, 0};
    nc_path_append(state, &paths, route);
    ListHead* saved = layer->nc_paths;
    layer->nc_paths = &paths;
    EXPECT_EQ(nc_tab_in_use(state, t), 1);
    plat::expect_box("Mill tab 3 is placed on a route and is not deleted.", plat::IDOK);
    EXPECT_EQ(mc_delete_tab(state, 3), 0);
    EXPECT_EQ(nc_tab_find(tabs, 3), t);
    nc_loc_delete(state, layer, nc_mill_drawn_locs(route), &placed);
    EXPECT_EQ(nc_tab_in_use(state, t), 0);
    NcLoc* hole = nc_loc_append_perforation(state, nc_mill_expanded(route), 100, 0, t);
    EXPECT_EQ(nc_tab_in_use(state, t), 1);
    nc_loc_delete(state, layer, nc_mill_expanded(route), &hole);
    layer->nc_paths = saved;
    nc_path_list_release(state, nullptr, &paths);
    EXPECT_EQ(nc_tab_in_use(state, t), 0);
    EXPECT_EQ(mc_delete_tab(state, 3), 1);
    EXPECT_EQ(nc_tab_find(tabs, 3), nullptr);
    lyr_delete(state, state->lists[0], layer);
}

} // namespace
