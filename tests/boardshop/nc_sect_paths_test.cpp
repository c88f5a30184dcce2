// The design file's NC path section: every path and location kind written as
// read, the older keywords, derived holes left out, and a seed design that
// saves the same section twice.
#include "aperture/aperture.h"
#include "design/design.h"
#include "design_test_util.h"
#include "display/display.h"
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

class NcSectPaths : public frame_ui::Fixture {
  protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        ncsp_clear();
    }
    void TearDown() override
    {
        ncsp_clear();
        frame_ui::Fixture::TearDown();
    }
    void ncsp_clear()
    {
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
            nc_path_list_release(state, l, lyr_nc_paths(l));
        nc_tab_list_clear(nc_tab_list(state));
        nc_tbl_delete_all(state);
    }
    std::string section()
    {
        return written_by([&](std::FILE* f) { EXPECT_EQ(nc_paths_write(state, f, state->lists[0]), 0); });
    }
    // reads a section text after its head word; the word after it is returned
    std::string read(const std::string& text)
    {
        std::FILE* f = stream_of(text + "NEXT\n");
        EXPECT_EQ(next_word(f), "*NC_PATHS");
        EXPECT_EQ(nc_paths_read(state, f, state->lists[0]), 1);
        std::string after = next_word(f);
        std::fclose(f);
        return after;
    }
    LayerRec* layer(int number) { return lyr_find(state->lists[0], number); }
};

// Every record kind as the writer writes it, in tool order; a second read and
// write gives the same bytes.
const char kNcspAllKinds[] = "*NC_PATHS\n"
                             "MILL_PATH1 9 1 24000 1 0 0 1 3 0 \n"
                             "NC_LOCS\n"
                             "NC_LOC PLUNGE 0 0 \n"
                             "NC_LOC ARC 0 0 500000 0 500000 0\n"
                             "NC_LOC POINT 1000000 0 \n"
                             "NC_LOC TAB 1000000 500000 1\n"
                             "NC_LOC POINT 1000000 1000000 \n"
                             "NC_LOC EXTRACT 0 1000000 \n"
                             "END_NC_LOCS\n"
                             "MILL_PATH1 9 1 0 2 0 0 0 0 0 \n"
                             "NC_LOCS\n"
                             "NC_LOC PLUNGE 0 0 \n"
                             "NC_LOC EXTRACT 100 0 \n"
                             "END_NC_LOCS\n"
                             "PLATED_DRILL_PATH1 9 1 0 0 0 0 0 0 0 \n"
                             "NC_LOCS\n"
                             "NC_LOC HIT 100000 100000 \n"
                             "NC_LOC HIT 200000 100000 \n"
                             "NC_LOC SYMBDRL_DEF 300000 100000 \n"
                             "END_NC_LOCS\n"
                             "DRILL_TEXT1 9 1 0 0 0 0 0 0 0 100000 400000 1 AB-12\n"
                             "MILL_SLOT1 9 1 0 0 0 0 0 0 0 0 500000 300000 500000\n"
                             "DRILL_SLOT1 9 1 0 0 0 0 0 0 0 0 600000 300000 600000\n"
                             "MILL_CIRCLE1 9 1 0 2 5 0 0 0 0 700000 700000 100000 1 1\n"
                             "DRILL_CIRCLE1 9 1 0 0 0 0 0 0 0 800000 800000 50000 0 0\n"
                             "PLATED_DRILL_PATH1 9 2 0 0 0 0 0 0 0 \n"
                             "NC_LOCS\n"
                             "NC_LOC HIT 100000 200000 \n"
                             "END_NC_LOCS\n"
                             "UNPLATED_DRILL_PATH1 9 2 0 0 0 0 0 0 1 \n"
                             "NC_LOCS\n"
                             "NC_LOC HIT 100000 300000 \n"
                             "END_NC_LOCS\n"
                             "OPTIONAL_STOP1 9 0 0 0 0 0 0 0 0 900000 900000\n"
                             "OPERATOR_MSG1 9 0 0 0 0 0 0 0 0 950000 950000 Change the drill  bit\n"
                             "*END_NC_PATHS\n"
                             "\n";

// the first "*NC_PATHS" section after the text "after"
std::string ncsp_section_of(const std::string& design, const std::string& after = std::string())
{
    const std::size_t start = design.find(after);
    const std::size_t from = start == std::string::npos ? start : design.find("*NC_PATHS", start);
    const std::size_t to = design.find("*END_NC_PATHS", from == std::string::npos ? 0 : from);
    if (from == std::string::npos || to == std::string::npos)
        return std::string();
    return design.substr(from, to + std::strlen("*END_NC_PATHS") + 2 - from);
}

// The seed design: older records, a negative compensation index, a plunge
// and arc given as two lines, a repeated point, mixed tool order.
TEST_F(NcSectPaths, SeedDesignSavesEveryKindTheSameTwice)
{
    const std::string seed = std::string(KORVEL_SOURCE_DIR) + "tests/data/design/nc_sections.pcb";
    std::FILE* f = std::fopen(seed.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    const std::string first = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    EXPECT_EQ(ncsp_section_of(first), kNcspAllKinds);
    NcPath* route = nc_layer_first_path(layer(9));
    ASSERT_NE(route, nullptr);
    auto* start = static_cast<NcLoc*>(nc_mill_drawn_locs(route)->first);
    EXPECT_EQ(start->kind, 6);
    NcLoc* tab = start->next->next;
    ASSERT_EQ(tab->kind, 3);
    EXPECT_EQ(nc_loc_tab_ref(tab), nc_tab_find(nc_tab_list(state), 1));
    // the custom aperture saved after the tool tables is linked by the second pass
    CapRec* router = cap_find(cap_library(state, 0), "ROUTER");
    ASSERT_NE(router, nullptr);
    ASSERT_NE(nc_tool_lookup(nc_tbl_list(state), 2, 2), nullptr);
    EXPECT_EQ(nc_tool_lookup(nc_tbl_list(state), 2, 2)->cap, router);
    EXPECT_EQ(nc_tool_lookup(nc_tbl_list(state), 2, 1)->cap, nullptr) << "its aperture is in no library";

    ncsp_clear();
    f = stream_of(first);
    dsn_read(state, 0, f);
    std::fclose(f);
    const std::string second = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    EXPECT_EQ(ncsp_section_of(second), kNcspAllKinds);
    EXPECT_EQ(second, first) << "the whole saved design";
    EXPECT_EQ(nc_tool_lookup(nc_tbl_list(state), 2, 2)->cap, cap_find(cap_library(state, 0), "ROUTER"));
    ncsp_clear();
    if (CapRec* cap = cap_find(cap_library(state, 0), "ROUTER"))
        cap_delete(state, cap_library(state, 0), cap, 1);
}

// A mill point on the way between its neighbours is gone once the design
// has been read.
TEST_F(NcSectPaths, ReadingADesignDropsCollinearMillPoints)
{
    std::string seed = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/design/nc_sections.pcb");
    const std::string corner = "NC_LOC POINT 1000000 1000000 \nNC_LOC EXTRACT 0 1000000 \n";
    const std::size_t at = seed.find(corner);
    ASSERT_NE(at, std::string::npos);
    seed.insert(at + corner.find("NC_LOC EXTRACT"), "NC_LOC POINT 500000 1000000 \n");
    std::FILE* f = stream_of(seed);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(ncsp_section_of(written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); })), kNcspAllKinds);
}

TEST_F(NcSectPaths, OlderRecordsAndOddFieldsAreRead)
{
    struct Case {
        const char* name;
        const char* record;
        int kind, tool, index, panel;
    } cases[] = {
        {"DRILL_PATH is plated, panel 0", "DRILL_PATH 9 4 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n", 2, 4,
         0, 0},
        {"negative compensation index", "MILL_SLOT1 9 5 0 1 -3 0 0 0 1 0 0 10 10\n", 5, 5, 0, 1},
        {"tool 100 is none", "DRILL_CIRCLE1 9 100 0 0 7 0 0 0 0 5 5 5 0 0\n", 8, 0, 7, 0},
        {"older unplated", "UNPLATED_DRILL_PATH 9 3 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n", 3, 3, 0,
         0},
    };
    for (const Case& c : cases) {
        ncsp_clear();
        EXPECT_EQ(read(std::string("*NC_PATHS\n") + c.record + "*END_NC_PATHS\n"), "NEXT") << c.name;
        NcPath* p = nc_layer_first_path(layer(9));
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->kind, c.kind) << c.name;
        EXPECT_EQ(p->tool, c.tool) << c.name;
        EXPECT_EQ(p->comp_index, c.index) << c.name;
        EXPECT_EQ(p->panel, c.panel) << c.name;
        EXPECT_EQ(p->next, nullptr) << c.name;
    }
}

// A design file cut inside a section (in a record or between two) is
// refused with an error naming the section where the file ended; a whole
// file, with or without its last line end, opens and says nothing.
TEST_F(NcSectPaths, AFileCutInsideASectionSaysSo)
{
    const std::string seed =
        frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/design/nc_sections.pcb");
    const struct {
        const char* cut_after;  // the file ends right after this text
        const char* section;    // empty: no error
    } cases[] = {
        {"NC_LOC ARC 0 0 5000", "*NC_PATHS"},
        {"NC_LOC EXTRACT 0 1000000 \n", "*NC_PATHS"},
        {"*END_NC_PAT", "*NC_PATHS"},
        {"MILL_TAB 2 2 1 444500", "*MILL_TABS"},
        {"CIRC 0 0 127", "*CAP_LIBRARY"},
        {"*SETTINGS\n", "*SETTINGS"},
        {"*END_NC_PATHS", ""},
        {"*END_NC_PATHS\n", ""},
        {"*END_MILL_TABS\n", ""},
    };
    for (const auto& c : cases) {
        const std::size_t at = seed.find(c.cut_after);
        ASSERT_NE(at, std::string::npos) << c.cut_after;
        if (c.section[0])
            plat::expect_box(std::string("(section ") + c.section + ")", plat::IDOK);
        ncsp_clear();
        std::FILE* f = stream_of(seed.substr(0, at + std::strlen(c.cut_after)));
        EXPECT_EQ(dsn_read(state, 0, f), c.section[0] ? 0 : 1) << c.cut_after;
        std::fclose(f);
        EXPECT_EQ(plat::unexpected_report(), "") << c.cut_after;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.cut_after;
    }
}

// A mill path whose last location is an arc ends there: the end is a plain
// extract, its arc data freed. A location after it short of its fields is a
// fault of the load.
TEST_F(NcSectPaths, AnArcAtThePathsEndBecomesAPlainEnd)
{
    for (const char* after : {"NC_LOC ARC 1 2 3\n", "NC_LOC PLUNGE 5\n"}) {
        ncsp_clear();
        std::FILE* f = stream_of(std::string("MILL_PATH1 9 1 24000 1 0 0 1 3 0 \nNC_LOCS\nNC_LOC PLUNGE 0 0 \n"
                                             "NC_LOC ARC 1000000 0 500000 0 500000 0\n") +
                                 after + "END_NC_LOCS\n*END_NC_PATHS\n");
        dsn_fault_push();
        dsn_fault_begin(f, "test.pcb");
        nc_paths_read(state, f, state->lists[0]);
        EXPECT_NE(dsn_faulted(), 0) << after;
        dsn_fault_pop();
        std::fclose(f);
    }
    for (const char* after : {""}) {
        ncsp_clear();
        EXPECT_EQ(read(std::string("*NC_PATHS\nMILL_PATH1 9 1 24000 1 0 0 1 3 0 \nNC_LOCS\nNC_LOC PLUNGE 0 0 \n"
                                   "NC_LOC ARC 1000000 0 500000 0 500000 0\n") +
                       after + "END_NC_LOCS\n*END_NC_PATHS\n"),
                  "NEXT")
            << after;
        NcPath* p = nc_layer_first_path(layer(9));
        ASSERT_NE(p, nullptr) << after;
        auto* last = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->last);
        ASSERT_NE(last, nullptr) << after;
        EXPECT_EQ(last->kind, 4) << after;
        EXPECT_EQ(last->data, nullptr) << after;
        EXPECT_EQ(last->x, 1000000) << after;
    }
}

TEST_F(NcSectPaths, DerivedHolesAreNeverWritten)
{
    EXPECT_EQ(section(), "");  // no path, no section
    read("*NC_PATHS\nMILL_PATH1 9 1 0 0 0 0 1 2 0 \nNC_LOCS\nNC_LOC PLUNGE 0 0 \nNC_LOC EXTRACT 5 0 \n"
         "END_NC_LOCS\n*END_NC_PATHS\n");
    NcPath* route = nc_layer_first_path(layer(9));
    ASSERT_NE(route, nullptr);
    auto* plunge = static_cast<NcLoc*>(nc_mill_drawn_locs(route)->first);
    NcPath* holes = nc_path_find_or_add(state, lyr_nc_paths(layer(9)), 2, 2, 0);
    nc_loc_append_pilot(state, nc_path_locs(holes), plunge);
    nc_loc_append_perforation(state, nc_mill_drawn_locs(route), 3, 0, nullptr);
    nc_loc_append_point(state, nc_mill_expanded(route), 7, 7);
    const std::string text = section();
    EXPECT_EQ(text, "*NC_PATHS\n"
                    "MILL_PATH1 9 1 0 0 0 0 1 2 0 \n"
                    "NC_LOCS\n"
                    "NC_LOC PLUNGE 0 0 \n"
                    "NC_LOC EXTRACT 5 0 \n"
                    "END_NC_LOCS\n"
                    "*END_NC_PATHS\n\n");
    // the written section reads back without the holes
    ncsp_clear();
    read(text);
    EXPECT_EQ(nc_layer_first_path(layer(9))->next, nullptr);
}

// A path of a step-and-repeat group keeps its number through a save and a
// reopen: written after its record only when it has one, so a record
// without it is the record older files hold.
TEST_F(NcSectPaths, StepAndRepeatNumbersSurviveASaveAndReopen)
{
    const char text[] = "*NC_PATHS\n"
                        "MILL_PATH1 9 1 0 0 0 0 0 0 0 \n"
                        "NC_LOCS\n"
                        "NC_LOC PLUNGE 0 0 \n"
                        "NC_LOC EXTRACT 100 0 \n"
                        "END_NC_LOCS\n"
                        "STEP&REPEAT 2\n"
                        "PLATED_DRILL_PATH1 9 1 0 0 0 0 0 0 0 \n"
                        "NC_LOCS\n"
                        "NC_LOC HIT 1 2 \n"
                        "END_NC_LOCS\n"
                        "DRILL_TEXT1 9 1 0 0 0 0 0 0 0 100000 400000 1 AB-12\n"
                        "STEP&REPEAT 2\n"
                        "OPERATOR_MSG1 9 0 0 0 0 0 0 0 0 950000 950000 Change the bit\n"
                        "STEP&REPEAT 2\n"
                        "*END_NC_PATHS\n"
                        "\n";
    const auto numbers = [&] {
        std::string out;
        for (NcPath* p = nc_layer_first_path(layer(9)); p; p = p->next)
            out += std::to_string(p->kind) + ":" + std::to_string(nc_path_sr(p)) + " ";
        return out;
    };
    ASSERT_NE(app_sr_add_offset(state, 2, 500000, 0), nullptr);
    EXPECT_EQ(read(text), "NEXT");
    EXPECT_EQ(numbers(), "1:2 2:0 4:2 10:2 ");
    EXPECT_EQ(section(), text);

    const std::string first = written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "sr.pcb"), 0); });
    EXPECT_EQ(ncsp_section_of(first), text);
    app_job_reset(state);
    ASSERT_EQ(nc_layer_first_path(layer(9)), nullptr);
    std::FILE* f = stream_of(first);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(numbers(), "1:2 2:0 4:2 10:2 ") << "reopened";
    EXPECT_FALSE(dsn_sr_invalid());
    // (the reopened design's offsets became panel images: only the section
    // is the same)
    const std::string second = written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "sr.pcb"), 0); });
    EXPECT_EQ(ncsp_section_of(second), text);
    app_job_reset(state);
}

// The number after a record: read onto that record only, checked against the
// numbers in use; none gives 0.
TEST_F(NcSectPaths, StepAndRepeatNumberAfterARecordIsReadOntoIt)
{
    struct Case {
        const char* name;
        const char* records;
        const char* numbers;  // kind:number of each path read
        bool invalid;         // the load is flagged for an unknown number
    } cases[] = {
        {"no number: an older record", "MILL_SLOT1 9 5 0 0 0 0 0 0 0 0 0 10 10\n", "5:0 ", false},
        {"after a slot", "MILL_SLOT1 9 5 0 0 0 0 0 0 0 0 0 10 10\nSTEP&REPEAT 3\n", "5:3 ", false},
        {"after a drill path's hits",
         "PLATED_DRILL_PATH1 9 4 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\nSTEP&REPEAT 3\n", "2:3 ",
         false},
        {"a number not in use", "DRILL_SLOT1 9 5 0 0 0 0 0 0 0 0 0 10 10\nSTEP&REPEAT 9\n", "6:0 ", true},
        {"before any record", "STEP&REPEAT 3\nOPTIONAL_STOP1 9 0 0 0 0 0 0 0 0 5 5\n", "9:0 ", false},
    };
    ASSERT_NE(app_sr_add_offset(state, 3, 0, 700000), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ncsp_clear();
        dsn_sr_invalid_reset();
        EXPECT_EQ(read(std::string("*NC_PATHS\n") + c.records + "*END_NC_PATHS\n"), "NEXT");
        std::string numbers;
        for (NcPath* p = nc_layer_first_path(layer(9)); p; p = p->next)
            numbers += std::to_string(p->kind) + ":" + std::to_string(nc_path_sr(p)) + " ";
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(dsn_sr_invalid() != 0, c.invalid);
    }
    dsn_sr_invalid_reset();
    app_sr_free_all();
}

// ---- footprints and placed symbols ------------------------------------------------------

// A footprint's section as the writer writes it: paths of two layers grouped
// by layer, each layer's paths in file order (tool 2 before tool 1), every
// kind a footprint can hold.
const char kNcspOwner[] = "*NC_PATHS\n"
                          "PLATED_DRILL_PATH1 9 2 0 0 0 0 0 0 0 \n"
                          "NC_LOCS\n"
                          "NC_LOC HIT 100000 200000 \n"
                          "NC_LOC SYMBDRL_DEF 300000 100000 \n"
                          "END_NC_LOCS\n"
                          "MILL_PATH1 9 1 24000 1 0 0 1 3 0 \n"
                          "NC_LOCS\n"
                          "NC_LOC PLUNGE 0 0 \n"
                          "NC_LOC ARC 0 0 500000 0 500000 0\n"
                          "NC_LOC POINT 1000000 0 \n"
                          "NC_LOC TAB 1000000 500000 1\n"
                          "NC_LOC EXTRACT 0 1000000 \n"
                          "END_NC_LOCS\n"
                          "DRILL_TEXT1 9 1 0 0 0 0 0 0 0 100000 400000 1 AB-12\n"
                          "MILL_SLOT1 9 1 0 0 0 0 0 0 0 0 500000 300000 500000\n"
                          "DRILL_CIRCLE1 9 1 0 0 0 0 0 0 0 800000 800000 50000 0 0\n"
                          "OPERATOR_MSG1 9 0 0 0 0 0 0 0 0 950000 950000 Change the drill  bit\n"
                          "UNPLATED_DRILL_PATH1 10 3 0 0 0 0 0 0 0 \n"
                          "NC_LOCS\n"
                          "NC_LOC HIT 1 2 \n"
                          "END_NC_LOCS\n"
                          "OPTIONAL_STOP1 10 0 0 0 0 0 0 0 0 900000 900000\n"
                          "*END_NC_PATHS\n"
                          "\n";

class NcSectOwnerPaths : public NcSectPaths {
  protected:
    void SetUp() override
    {
        NcSectPaths::SetUp();
        ASSERT_NE(layer(9), nullptr);
        ASSERT_NE(layer(10), nullptr);
        MillTab* tab = nc_tab_add(state, nc_tab_list(state));
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->id, 1);
    }
    void TearDown() override
    {
        nc_data_clear(state, &data_);
        NcSectPaths::TearDown();
    }
    // reads a section text (after its head word) into the data; the word
    // after the section is returned
    std::string read_owner(const std::string& text, SymbolInst* instance = nullptr)
    {
        std::FILE* f = stream_of(text + "NEXT\n");
        EXPECT_EQ(next_word(f), "*NC_PATHS");
        EXPECT_EQ(nc_paths_read_owner(state, f, state->lists[0], instance ? sym_inst_nc_data(instance) : &data_,
                                      instance),
                  1);
        std::string after = next_word(f);
        std::fclose(f);
        return after;
    }
    std::string written(ListHead* data)
    {
        return written_by([&](std::FILE* f) { EXPECT_EQ(nc_paths_write_owner(state, f, data), 0); });
    }
    ListHead data_{};
};

TEST_F(NcSectOwnerPaths, FootprintSectionReadsAndSavesByteForByte)
{
    EXPECT_EQ(read_owner(kNcspOwner), "NEXT");
    // nothing went to the design's layers
    EXPECT_EQ(nc_layer_first_path(layer(9)), nullptr);
    EXPECT_EQ(data_.count, 2);
    ListHead* nine = nc_data_entry_paths(nc_data_entry_find(&data_, layer(9)));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->count, 6);
    auto* route = static_cast<NcPath*>(nine->first)->next;
    ASSERT_EQ(route->kind, 1);
    NcLoc* tab = static_cast<NcLoc*>(nc_mill_drawn_locs(route)->first)->next->next;
    ASSERT_EQ(tab->kind, 3);
    EXPECT_EQ(nc_loc_tab_ref(tab), nc_tab_find(nc_tab_list(state), 1));
    EXPECT_EQ(written(&data_), kNcspOwner);

    // a copy is written alike, and clearing leaves an owner that writes nothing
    ListHead copy{};
    EXPECT_EQ(nc_data_copy(state, &copy, &data_), 1);
    EXPECT_EQ(written(&copy), kNcspOwner);
    EXPECT_EQ(nc_data_clear(state, &copy), 1);
    EXPECT_EQ(copy.first, nullptr);
    EXPECT_EQ(written(&copy), "");
    EXPECT_EQ(written(nullptr), "");
}

TEST_F(NcSectOwnerPaths, InstanceReadsOnlyDrillPaths)
{
    struct Case {
        const char* name;
        const char* records;
        int kind;         // of the one path read, 0 none
        const char* out;  // the section written back
    } cases[] = {
        {"a mill path is passed over",
         "MILL_PATH1 9 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC PLUNGE 0 0 \nNC_LOC EXTRACT 5 0 \nEND_NC_LOCS\n", 0, ""},
        {"a drilled text is passed over", "DRILL_TEXT1 9 1 0 0 0 0 0 0 0 1 2 0 HOLES\n", 0, ""},
        {"DRILL_PATH is plated",
         "DRILL_PATH 9 4 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n", 2,
         "*NC_PATHS\nPLATED_DRILL_PATH1 9 4 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n"
         "*END_NC_PATHS\n\n"},
        {"a skipped record's number stays with it",
         "PLATED_DRILL_PATH1 9 4 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n"
         "OPTIONAL_STOP1 9 0 0 0 0 0 0 0 0 5 5\nSTEP&REPEAT 1\n",
         2,
         "*NC_PATHS\nPLATED_DRILL_PATH1 9 4 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n"
         "*END_NC_PATHS\n\n"},
        {"unplated, with a symbol drill",
         "UNPLATED_DRILL_PATH1 10 3 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nNC_LOC SYMBDRL_DEF 3 4 \n"
         "END_NC_LOCS\n",
         3,
         "*NC_PATHS\nUNPLATED_DRILL_PATH1 10 3 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 1 2 \nNC_LOC SYMBDRL_DEF 3 4 \n"
         "END_NC_LOCS\n*END_NC_PATHS\n\n"},
    };
    ASSERT_NE(app_sr_add_offset(state, 1, 0, 100), nullptr);
    for (const Case& c : cases) {
        SymInst* inst = sym_inst_new(nullptr, 0, 0, 0.0, lst_new());
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(read_owner(std::string("*NC_PATHS\n") + c.records + "*END_NC_PATHS\n", inst), "NEXT") << c.name;
        ListHead* data = sym_inst_nc_data(inst);
        EXPECT_EQ(written(data), c.out) << c.name;
        void* entry = data->first;
        if (c.kind) {
            ASSERT_NE(entry, nullptr) << c.name;
            auto* path = static_cast<NcPath*>(nc_data_entry_paths(entry)->first);
            EXPECT_EQ(path->kind, c.kind) << c.name;
            EXPECT_EQ(path->next, nullptr) << c.name;
            // every hit points at the instance
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(path)->first); l; l = l->next)
                EXPECT_EQ(l->data, inst) << c.name;
        }
        sym_inst_free(state, &inst);
    }
    app_sr_free_all();
}

// A footprint keeps its NC paths through its library section (as the design
// file reads and writes it); the seed design tests/data/design/fp_nc_paths.pcb
// holds the same footprint for the design fuzzer.
TEST_F(NcSectPaths, FootprintPathsSurviveASave)
{
    LibList* footprints = dsn_footprint_list(state, 0);
    ASSERT_NE(footprints, nullptr);
    ASSERT_NE(nc_tab_add(state, nc_tab_list(state)), nullptr);  // tab 1
    const std::string section =
        std::string("*FP_LIBRARY Footprints\n*FP HOLES\nANCHOR 0 0\n") + kNcspOwner + "*END_FP\n*END_FP_LIBRARY\n";
    std::FILE* f = stream_of(section);
    const std::string head = next_word(f);
    int stop = 0;
    EXPECT_EQ(dsn_dispatch_word(state, f, head.c_str(), &stop), 1);
    std::fclose(f);
    FootprintDef* fp = lib_footprint_find(footprints, "HOLES");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(nc_layer_first_path(layer(9)), nullptr);
    const std::string saved = written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write_fp_library(state, 0, 0, g), 0); });
    EXPECT_EQ(ncsp_section_of(saved, "*FP HOLES"), kNcspOwner);
    lib_fp_list_clear(state, footprints);
}

}  // namespace

namespace {

// A design whose component places a footprint with NC data: open, save, open
// and save again keep the footprint with its section byte for byte (the
// reader drops footprints that no component uses).
TEST_F(NcSectPaths, PlacedFootprintKeepsItsPathsThroughADesignRoundTrip)
{
    ASSERT_NE(nc_tab_add(state, nc_tab_list(state)), nullptr);  // tab 1
    const std::string library =
        std::string("*FP_LIBRARY Footprints\n*FP HOLES\nANCHOR 0 0\n") + kNcspOwner + "*END_FP\n*END_FP_LIBRARY\n";
    std::FILE* f = stream_of(library);
    const std::string head = next_word(f);
    int stop = 0;
    EXPECT_EQ(dsn_dispatch_word(state, f, head.c_str(), &stop), 1);
    std::fclose(f);
    FootprintDef* fp = lib_footprint_find(dsn_footprint_list(state, 0), "HOLES");
    ASSERT_NE(fp, nullptr);
    ListHead pins{};
    ASSERT_NE(cmp_create(state, dsn_component_list(state), fp, 0, 0, 0, 0, &pins, nullptr), nullptr);
    const std::string first = written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "fp.pcb"), 0); });
    EXPECT_EQ(ncsp_section_of(first, "*FP HOLES"), kNcspOwner);

    app_job_reset(state);
    ASSERT_EQ(lib_footprint_find(dsn_footprint_list(state, 0), "HOLES"), nullptr);
    f = stream_of(first);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    ASSERT_NE(lib_footprint_find(dsn_footprint_list(state, 0), "HOLES"), nullptr) << "its component keeps it";
    const std::string second = written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "fp.pcb"), 0); });
    EXPECT_EQ(second, first);
    app_job_reset(state);
}

}  // namespace
