// The design file's tool-table section: the lines written, a write and read
// giving the same bytes, renumbered tables, replaced tools, a missing
// compensation block, tool lines without a custom aperture and the second
// pass that links custom apertures saved after the section.
#include "aperture/aperture.h"
#include "design/design.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using design_test::next_word;
using design_test::stream_of;
using design_test::written_by;

class NcSectTables : public frame_ui::Fixture {
  protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        tables = nc_tbl_list(state);
        nc_tbl_delete_all(state);
    }
    void TearDown() override
    {
        nc_tbl_delete_all(state);
        if (CapRec* cap = cap_find(cap_library(state, 0), "ROUTER"))
            cap_delete(state, cap_library(state, 0), cap, 1);
        frame_ui::Fixture::TearDown();
    }
    std::string section()
    {
        return written_by([&](std::FILE* f) {
            EXPECT_EQ(nc_tables_write(state, f, tables, DK_S_NC_TOOL_TBLS, DK_S_END_NC_TOOL_TBLS,
                                      DK_NC_TOOL_TBL, DK_END_NC_TOOL_TBL, DK_NC_TOOL),
                      0);
        });
    }
    // reads a section text after its head word; the word after it is returned
    std::string read(const std::string& text)
    {
        std::FILE* f = stream_of(text + "NEXT\n");
        EXPECT_EQ(next_word(f), "*NC_TOOL_TBLS");
        nc_tables_read(state, f, tables, DK_NC_TOOL_TBL, DK_NC_TOOL);
        std::string after = next_word(f);
        std::fclose(f);
        return after;
    }
    ListHead* tables = nullptr;
};

const char kNcSectTwoTables[] = "*NC_TOOL_TBLS\n"
                                "NC_TOOL_TBL 1 3 0 Drill Tools\n"
                                "NC_TOOL 1 1 3 254000 21166666 211666666 0 60000 2000 0 1 1 1 1 254000 \n"
                                "NC_TOOL 2 7 1 508000 10 20 30 40 50 1 2 2 4 0 600000 \n"
                                "END_NC_TOOL_TBL\n"
                                "NC_TOOL_TBL 2 2 1 Mill Tools\n"
                                "NC_COMP_VALS 0 254000 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 0 \n"
                                "0 0 0 0 0 0 0 0 0 -5 \n"
                                "NC_TOOL 1 1 2 127000 21166666 211666666 0 60000 2000 0 1 1 1 1 127000 \n"
                                "END_NC_TOOL_TBL\n"
                                "*END_NC_TOOL_TBLS\n";

TEST_F(NcSectTables, NoTablesNoSection)
{
    EXPECT_EQ(section(), "");
}

TEST_F(NcSectTables, WrittenAsReadByteForByte)
{
    NcToolTable* drill = nc_tbl_add(state, tables, 1, 3, "Drill Tools");
    NcTool* a = nc_tool_find_or_add(drill, 254000, 3);
    a->colour = 1;
    NcTool* b = nc_tool_find_or_add_ref(drill, 2);
    b->number = 7;
    b->type = 1;
    nc_tool_set_use_size(b, 0);
    nc_tool_set_size(b, 508000);
    b->infeed = 10;
    b->outfeed = 20;
    b->feed_rate = 30;
    b->rpms = 40;
    b->max_hits = 50;
    b->link_tool = 1;
    b->export_order = 2;
    b->colour = 2;
    b->shape = 4;
    b->display_size = 600000;
    NcToolTable* mill = nc_tbl_add(state, tables, 2, 2, "Mill Tools");
    mill->use_comp = 1;
    mill->comp_values[1] = 254000;
    mill->comp_values[99] = -5;
    nc_tool_find_or_add(mill, 127000, 2)->colour = 1;
    ASSERT_EQ(section(), kNcSectTwoTables);

    nc_tbl_delete_all(state);
    EXPECT_EQ(read(kNcSectTwoTables), "NEXT");
    ASSERT_EQ(tables->count, 2);
    EXPECT_EQ(nc_tbl_find(tables, 2)->comp_values[99], -5);
    EXPECT_EQ(nc_tbl_find(tables, 2)->use_comp, 1);
    EXPECT_EQ(nc_tool_find(nc_tbl_find(tables, 1), 2)->display_size, 600000);
    EXPECT_EQ(section(), kNcSectTwoTables);
}

TEST_F(NcSectTables, TakenNumbersAndRepeatedReferences)
{
    EXPECT_EQ(read("*NC_TOOL_TBLS\n"
                   "NC_TOOL_TBL 3 3 0 A\n"
                   "NC_TOOL 4 4 3 100\n"
                   "NC_TOOL 4 9 3 200\n"
                   "END_NC_TOOL_TBL\n"
                   "NC_TOOL_TBL 3 3 0 B with blanks  \n"
                   "END_NC_TOOL_TBL\n"
                   "*END_NC_TOOL_TBLS\n"),
              "NEXT");
    ASSERT_EQ(tables->count, 2);
    NcToolTable* a = nc_tbl_find(tables, 3);
    ASSERT_EQ(a->tools.count, 1);
    NcTool* t = nc_tool_find(a, 4);
    EXPECT_EQ(t->number, 9); // the later line replaced the earlier
    EXPECT_EQ(t->size, 200);
    EXPECT_EQ(t->rpms, 60000); // missing fields keep the defaults
    NcToolTable* b = nc_tbl_find(tables, 4);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name, "B with blanks");
}

// A table that says it has compensation values but has no block keeps its
// tools: the word read in the block's place starts the tool lines.
TEST_F(NcSectTables, MissingCompensationBlockKeepsTheTools)
{
    EXPECT_EQ(read("*NC_TOOL_TBLS\n"
                   "NC_TOOL_TBL 1 2 1 Mill\n"
                   "NC_TOOL 1 1 2 100\n"
                   "NC_TOOL 2 2 2 200\n"
                   "END_NC_TOOL_TBL\n"
                   "*END_NC_TOOL_TBLS\n"),
              "NEXT");
    ASSERT_EQ(tables->count, 1);
    EXPECT_EQ(static_cast<NcToolTable*>(tables->first)->tools.count, 2);
}

// Custom apertures are saved after the tool tables: the first pass finds no
// aperture of the name, the second pass links it.
TEST_F(NcSectTables, SecondPassLinksCustomApertures)
{
    const std::string text = "*NC_TOOL_TBLS\n"
                             "NC_TOOL_TBL 5 1 0 Routers\n"
                             "NC_TOOL 1 1 2 100 1 1 1 1 1 0 1 1 6 0 300 ROUTER\n"
                             "END_NC_TOOL_TBL\n"
                             "*END_NC_TOOL_TBLS\n";
    EXPECT_EQ(read(text), "NEXT");
    NcTool* t = nc_tool_lookup(tables, 5, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cap, nullptr);
    EXPECT_EQ(nc_tables_need_link(state), 1);
    CapRec* cap = cap_add(cap_library(state, 0), "ROUTER");
    ASSERT_NE(cap, nullptr);
    std::FILE* f = stream_of(text);
    next_word(f);
    nc_tables_link(state, f, tables, DK_NC_TOOL_TBL, DK_NC_TOOL);
    std::fclose(f);
    ASSERT_EQ(tables->count, 1);
    t = nc_tool_lookup(tables, 5, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cap, cap);
    EXPECT_EQ(t->display_size, 300);
    EXPECT_EQ(nc_tbl_find(tables, 5)->tools.count, 1);
}

TEST_F(NcSectTables, ToolFileMergeModes)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 1, "T");
    nc_tool_find_or_add(t, 100, 3);
    const std::string lines = "NC_TOOL 1 5 3 777\nNC_TOOL 2 6 3 888\nEND_NC_TOOL_TBL\n";
    std::FILE* f = stream_of(lines);
    nc_sect_read_tools_keep(state, f, t, "NC_TOOL");
    std::fclose(f);
    EXPECT_EQ(nc_tool_find(t, 1)->size, 100);
    EXPECT_EQ(nc_tool_find(t, 2)->size, 888);
    f = stream_of(lines);
    nc_sect_read_tools_offset(state, f, t, "NC_TOOL", 98);
    std::fclose(f);
    EXPECT_EQ(nc_tool_find(t, 99)->size, 777);
    EXPECT_EQ(nc_tool_find(t, 100)->size, 888);
    EXPECT_EQ(t->tools.count, 4);
    f = stream_of("NC_COMP_VALS 1 2 3\nX");
    EXPECT_EQ(nc_sect_skip_comp_values(f, 1), 1);
    std::fclose(f);
}

} // namespace

namespace {

// The text of a section of a saved design, from its head to its end line.
std::string ncsect_test_section(const std::string& design, const char* head, const char* end)
{
    const std::size_t from = design.find(head);
    const std::size_t to = design.find(end, from == std::string::npos ? 0 : from);
    if (from == std::string::npos || to == std::string::npos)
        return std::string();
    return design.substr(from, to + std::strlen(end) + 1 - from);
}

// The design fuzzer's NC seed opens, saves, opens and saves again with the
// same tool-table and mill-tab sections; the repeated tool reference, the
// taken table number, the missing compensation block and the long tab name
// come out mended.
TEST_F(NcSectTables, SeedDesignSavesTheSameNcSectionsTwice)
{
    nc_tab_list_clear(nc_tab_list(state));
    const std::string seed = std::string(KORVEL_SOURCE_DIR) + "tests/data/design/nc_sections.pcb";
    std::FILE* f = std::fopen(seed.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    ASSERT_NE(nc_tbl_find(tables, 3), nullptr);
    EXPECT_STREQ(nc_tbl_find(tables, 3)->name, "Compensated Without Values");
    EXPECT_EQ(nc_tbl_find(tables, 3)->tools.count, 1);
    const std::string first = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    const std::string tables1 = ncsect_test_section(first, "*NC_TOOL_TBLS", "*END_NC_TOOL_TBLS");
    const std::string tabs1 = ncsect_test_section(first, "*MILL_TABS", "*END_MILL_TABS");
    EXPECT_NE(tables1.find("NC_TOOL 2 5 3 381000"), std::string::npos) << tables1;
    EXPECT_EQ(tables1.find("NC_TOOL 2 2 1 508000"), std::string::npos) << tables1;
    EXPECT_NE(
        tabs1.find("MILL_TAB 2 2 1 444500 254000 3 63500 63500 63500 0 0 A_NAME_FAR_LONGER_THAN_ITS_TH\n"),
        std::string::npos)
        << tabs1;

    // the seed's NC paths name its tabs: they go first
    for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
        nc_path_list_release(state, l, lyr_nc_paths(l));
    nc_tbl_delete_all(state);
    nc_tab_list_clear(nc_tab_list(state));
    f = stream_of(first);
    dsn_read(state, 0, f);
    std::fclose(f);
    const std::string second = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    EXPECT_EQ(ncsect_test_section(second, "*NC_TOOL_TBLS", "*END_NC_TOOL_TBLS"), tables1);
    EXPECT_EQ(ncsect_test_section(second, "*MILL_TABS", "*END_MILL_TABS"), tabs1);
    for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
        nc_path_list_release(state, l, lyr_nc_paths(l));
    nc_tab_list_clear(nc_tab_list(state));
}

} // namespace

namespace {

// Orders outside 1..99 and repeats of an earlier tool's order are given the
// lowest orders nobody holds, in list order; a table in order is left alone.
TEST_F(NcSectTables, ExportOrdersAreRepairedAfterReading)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 1, "T");
    const int orders[] = {3, 3, 0, 120, 1};
    for (int i = 0; i < 5; ++i)
        nc_tool_find_or_add_ref(t, i + 1)->export_order = orders[i];
    EXPECT_EQ(nc_tables_order_ok(state), 0);
    std::vector<int> got;
    for (auto* x = static_cast<NcTool*>(t->tools.first); x; x = x->next)
        got.push_back(x->export_order);
    EXPECT_EQ(got, (std::vector<int>{3, 2, 4, 5, 1}));
    EXPECT_EQ(nc_tables_order_ok(state), 1);
}

} // namespace

// Tools of the older tool lists: a drill tool's display from the aperture
// its D-code named, a mill tool's feed as plunge and retract feeds by unit.
TEST_F(NcSectTables, ToolsOfTheOlderToolLists)
{
    app_job_reset(state);
    CapRec* cap = cap_add(cap_library(state, 0), "ROUTER");
    ASSERT_NE(cap, nullptr);
    ApertureTable* apertures = state->apertures;
    apt_table_define(apertures, 10, 1, 300000, 300000, 0.0, 0, "", cap_library(state, 0));
    apt_table_define(apertures, 11, 1, 254000, 254000, 0.0, 0, "", cap_library(state, 0));
    apt_table_define(apertures, 12, 4, 400000, 400000, 0.0, 0, "", cap_library(state, 0));
    apt_table_define(apertures, 13, 6, 100000, 100000, 0.0, 0, "ROUTER", cap_library(state, 0));
    NcToolTable* drill = nc_tbl_add(state, tables, 1, 3, "Drill Tools");
    const struct {
        int reference, index, shape, use_size;
        std::int32_t display;
        bool cap;
    } rows[] = {
        {1, 10, 1, 0, 300000, false},  // round of another size
        {2, 11, 1, 1, 254000, false},  // round of the tool's size
        {3, 12, 4, 0, 400000, false},  // target
        {4, 13, 6, 0, 254000, true},   // custom: its CAP, the display size left
        {5, 20, 1, 1, 254000, false},  // undefined entry
        {6, -1, 1, 1, 254000, false},  // no aperture
    };
    for (const auto& r : rows) {
        NcTool* t = nc_tool_from_dcode(state, drill, r.reference, 254000, r.index);
        ASSERT_NE(t, nullptr) << r.reference;
        EXPECT_EQ(t->number, r.reference);
        EXPECT_EQ(t->type, 3);
        EXPECT_EQ(t->size, 254000);
        EXPECT_EQ(t->shape, r.shape) << r.reference;
        EXPECT_EQ(t->use_size, r.use_size) << r.reference;
        EXPECT_EQ(t->display_size, r.display) << r.reference;
        EXPECT_EQ(t->cap, r.cap ? cap : nullptr) << r.reference;
        EXPECT_EQ(t->export_order, r.reference);
    }
    NcTool* again = nc_tool_from_dcode_ordered(state, drill, 2, 508000, 11, 9);
    EXPECT_EQ(again, nc_tool_find(drill, 2)) << "the tool of that reference is reused";
    EXPECT_EQ(drill->tools.count, 6);
    EXPECT_EQ(again->export_order, 9);
    EXPECT_EQ(again->use_size, 0) << "the aperture is now smaller than the tool";
    EXPECT_EQ(again->display_size, 254000);
    EXPECT_EQ(nc_tool_from_dcode(state, drill, 101, 254000, 10), nullptr);

    NcToolTable* mill = nc_tbl_add(state, tables, 2, 2, "Mill Tools");
    const int unit = state->settings->unit_system;
    const int format = state->settings->formats.type[2];
    const struct {
        int metric, format;
        std::int32_t feed, rate;
    } feeds[] = {
        {0, 5, 1000, 211666666},  // inch/min: 1000 × 12,700,000 / 60, truncated
        {0, 6, 1500, 317500000},  // the mill format matters only in millimetres
        {1, 5, 2, 1000000},       // millimetres: × 500,000
        {1, 7, 2, 16666666},      // and × 1000/60 for Sieb & Meyer output
    };
    for (const auto& f : feeds) {
        state->settings->unit_system = f.metric;
        state->settings->formats.type[2] = f.format;
        NcTool* t = nc_tool_mill_with_feed(state, mill, 3, 7, 127000, f.feed);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->infeed, f.rate) << f.feed;
        EXPECT_EQ(t->outfeed, f.rate) << f.feed;
        EXPECT_EQ(t->number, 7);
        EXPECT_EQ(t->type, 2);
        EXPECT_EQ(t->size, 127000);
    }
    state->settings->unit_system = unit;
    state->settings->formats.type[2] = format;
    EXPECT_EQ(nc_tool_mill_with_feed_same_t(state, mill, 4, 127000, 0)->number, 4);
    EXPECT_EQ(mill->tools.count, 2);
}
