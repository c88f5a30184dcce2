// Drill hits from padstacks: plated and unplated padstacks apart, both drill
// tools of a padstack, loose vias, net vias and component pins in place
// (shared footprints skipped), the layer made an NC data layer; the drill
// report appended per creation and started anew, its name and its units.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

#include "design_fixture.h"
#include "nced_test_util.h"

#include <gtest/gtest.h>

namespace {

class NcedPstDrills : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        cwd = here;
        ASSERT_EQ(chdir(home.path().c_str()), 0);
        state->command->macro_running = 1;
        nc_tbl_delete_all(state);
        table = nc_tbl_add(state, nc_tbl_list(state), 1, 3, "Drills");
        ASSERT_NE(table, nullptr);
        tool(1, 1, 254000);   // 0.020"
        tool(2, 2, 444500);   // 0.035"
        pstd = state->padstack_tables[0];
        pstd->tools = table;
        plated = pst_nth(pstd, 1);
        plated->drill_tool = 1;
        plated->drill_tool_alt = 2;
        unplated = pst_nth(pstd, 2);
        unplated->drill_tool = 2;
        pst_set_unplated(unplated);
        std::strcpy(part.name, "R");
        std::strcpy(shared_part.name, "S");
        shared_part.shared = 1;
        shared_part.pins = &shared_pins;
        pin_create(state, &shared_pins, plated, 0, 0, 2, -1, 0, "1");
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        while (shared_pins.first)
            pin_delete(state, &shared_pins, static_cast<CompPin*>(shared_pins.first));
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = lyr_next(l))
            lyr_put_tool_table(l, nullptr);
        pstd->tools = nullptr;
        pst_reset_all(pstd);
        EXPECT_EQ(chdir(cwd.c_str()), 0);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    void tool(int ref, int number, std::int32_t size) { nced_test::add_tool(table, ref, number, 3, size); }
    Component* place(FootprintDef* fp, std::int32_t x, std::int32_t y, double angle, int group)
    {
        ListHead pins{};
        pin_create(state, &pins, plated, 100, 0, 2, -1, 0, "1");
        pin_create(state, &pins, nullptr, 300, 0, 1, 0, 0, "2");  // a surface pin has no drill
        Component* c = cmp_create(state, dsn_component_list(state), fp, x, y, angle, 0, &pins, nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_group(c, group);
        return c;
    }
    // A board: two loose vias (plated, unplated), a plated via of a net, a
    // part turned a quarter and a part of a shared footprint.
    void board()
    {
        via_create(state, dsn_via_list(state), 1000, 2000, plated, nullptr);
        via_create(state, dsn_via_list(state), 3000, 0, unplated, nullptr);
        NetRec* n = net_create(state, net_list(state), "N1");
        Via* v = via_create(state, net_vias(n), 5000, 0, plated, n);
        v->work_mark = 3;
        place(&part, 10000, 0, 90.0, 4);
        place(&shared_part, 20000, 0, 0.0, 5);
    }
    // "kind:tool:sequence:x,y ..." of every path of the layer
    std::string paths_of(LayerRec* layer)
    {
        std::string out;
        for (NcPath* p = nc_layer_first_path(layer); p; p = p->next) {
            out += std::to_string(p->kind) + ":" + std::to_string(p->tool) + ":" + std::to_string(p->sequence) + ":";
            for (NcLoc* h = static_cast<NcLoc*>(nc_path_locs(p)->first); h; h = h->next)
                out += " " + std::to_string(h->x) + "," + std::to_string(h->y);
            out += ";";
        }
        return out;
    }
    // the report with the date line of each report masked
    std::string report(const char* name)
    {
        std::string text = frame_test::read_file(home.file(name));
        std::string out;
        size_t at = 0;
        std::string previous;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            std::string line = text.substr(at, end - at);
            out += previous.rfind("File: ", 0) == 0 ? "<date>\n" : line;
            previous = line;
            at = end;
        }
        return out;
    }

    std::string cwd;
    NcToolTable* table = nullptr;
    PadstackTable* pstd = nullptr;
    Padstack* plated = nullptr;
    Padstack* unplated = nullptr;
    FootprintDef part{};
    FootprintDef shared_part{};
    ListHead shared_pins{};
};

TEST_F(NcedPstDrills, PlatedThenUnplatedOnTwoLayersGiveOneReportOfTwo)
{
    board();
    mc_drill_new_report(state);
    ASSERT_EQ(mc_drill_create(state, 40, "drills"), 1);
    LayerRec* drills = lyr_find_existing(state->lists[0], 40);
    ASSERT_NE(drills, nullptr);
    EXPECT_EQ(lyr_type(drills), 21);
    EXPECT_EQ(lyr_status(drills), 0);
    EXPECT_STREQ(lyr_name(drills), "drills");
    EXPECT_STREQ(lyr_file_name(drills), "drills");
    EXPECT_EQ(lyr_tool_table(drills), table);
    // both tools of the plated padstack, one path each: the loose via, the
    // net's via and the turned part's pin
    EXPECT_EQ(paths_of(drills), "2:1:0: 1000,2000 5000,0 10000,100;2:2:0: 1000,2000 5000,0 10000,100;");

    ASSERT_EQ(mc_drill_create_unplated(state, 41, "holes"), 1);
    LayerRec* holes = lyr_find_existing(state->lists[0], 41);
    ASSERT_NE(holes, nullptr);
    EXPECT_EQ(paths_of(holes), "3:2:0: 3000,0;");

    EXPECT_EQ(report("drill.rpt"),
              frame_test::read_file(std::string(KORVEL_TEST_GOLDEN) + "/boardshop/nced_drill_report.txt"));

    // drill_create@ starts the file anew
    mc_drill_new_report(state);
    ASSERT_EQ(mc_drill_create(state, 41, "holes"), 1);
    const std::string again = report("drill.rpt");
    EXPECT_EQ(again.find("Korvel drill report file"), 0u);
    EXPECT_EQ(again.find("Korvel drill report file", 1), std::string::npos);
}

TEST_F(NcedPstDrills, SequencesFollowViaMarksAndPartGroups)
{
    Via* v = via_create(state, dsn_via_list(state), 1000, 0, unplated, nullptr);
    v->work_mark = 7;
    place(&part, 0, 0, 0.0, 9);
    unplated->drill_tool_alt = 1;
    ASSERT_EQ(nced_drill_create(state, 42, "x", 0), 1);
    // the via's paths were made with its mark, the first tool first (a tool
    // without paths yet goes last); the part's pin is plated
    EXPECT_EQ(paths_of(lyr_find_existing(state->lists[0], 42)), "3:2:7: 1000,0;3:1:7: 1000,0;");
    ASSERT_EQ(nced_drill_create(state, 43, "y", 1), 1);
    EXPECT_EQ(paths_of(lyr_find_existing(state->lists[0], 43)), "2:1:9: 100,0;2:2:9: 100,0;");
}

TEST_F(NcedPstDrills, ReportNameUnitsAndMessage)
{
    struct Case {
        const char* design;
        const char* file;
    };
    const Case names[] = {{"", "drill.rpt"}, {"/some/dir/board.dsn", "board.rpt"}, {"plain", "plain.rpt"}};
    for (const Case& c : names) {
        str_copy_n(state->file_names[state->current_editor], c.design, kPathSize);
        char out[kPathSize];
        EXPECT_STREQ(nced_drill_report_name(state, out, kPathSize), c.file) << c.design;
    }
    str_copy_n(state->file_names[state->current_editor], "", kPathSize);

    board();
    state->settings->unit_system = 1;
    state->command->macro_running = 0;
    plat::expect_box("Create Drill DONE - Report created in drill.rpt", plat::kDefaultButton);
    ASSERT_EQ(mc_drill_create(state, 40, "drills"), 1);
    const std::string text = report("drill.rpt");
    EXPECT_NE(text.find("Units: Millimeters\n"), std::string::npos);
    EXPECT_NE(text.find("   1     0.508          3                 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   2     0.889          3                 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Total:                     6                 0\n"), std::string::npos) << text;
    state->settings->unit_system = 0;
}

}  // namespace
