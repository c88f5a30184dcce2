// The text reports: the rule under a column header, saving (and the boxes
// when the file cannot be written), the BOM, centroid, D-code and netlist
// texts on the sample board and on a small D-code fixture, the copper area
// and panel reports from given texts, and the paged printout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/report.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/print.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame/printer.h"
#include "frame_test_util.h"
#include "report_test_util.h"

namespace {

using frame_test::read_file;

// Fixture for the report texts. SetUp pins what would differ from run to run, the date and the
// project file name, so whole files can be compared line by line. load() swaps in a design, out()
// names a file in the test's home folder, body() returns a saved text without its first two lines,
// and component() and rename() reach single parts. TearDown undoes the settings the report code
// holds outside the application state.
class DesignReports : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the lines below already write through state.
        design_test::StartedDesign::SetUp();
        // body() and the BOM window test compare the date with exactly this text, so a change here
        // must be made there too.
        rpt_set_fixed_date("Wed Dec 16 10:00:00 2026");
        // The name goes into the slot of the current editor. body() expects it whichever design
        // file was loaded, so the reports do not show the name of the file passed to load().
        str_copy_n(state->file_names[state->current_editor], "fixture.pcb", kPathSize);
    }
    void TearDown() override
    {
        // The fixed date and the image mode are set without passing state, so they would outlast
        // this test and change the texts of the next one. Null drops the fixed date and 0 is the
        // one-up mode.
        rpt_set_fixed_date(nullptr);
        rpt_centroid_set_image_mode(0);
        design_test::StartedDesign::TearDown();
    }
    void load(const std::string& relative)
    {
        // The job is emptied before loading, because a test may load twice: the window fixtures
        // load the demo board in SetUp and some of their tests then switch to the D-code file.
        // Without the reset the counts could mix both designs.
        app_job_reset(state);
        rpt_test::load(state, relative);
    }
    std::string out(const char* name) const { return home.file(name); }
    // the saved text's lines after the project file and date lines
    std::vector<std::string> body(const std::string& path) const
    {
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one, so the length is checked with EXPECT and again with the if. Without the second
        // check a file of one line would be indexed and erased past its end.
        std::vector<std::string> lines = rpt_test::lines(read_file(path));
        EXPECT_GE(lines.size(), 2u);
        if (lines.size() >= 2) {
            EXPECT_EQ(lines[0], "Project file name: fixture.pcb");
            EXPECT_EQ(lines[1], "Date:              Wed Dec 16 10:00:00 2026");
            lines.erase(lines.begin(), lines.begin() + 2);
        }
        return lines;
    }
    Component* component(const char* refdes)
    {
        // Goes through the components in design order and returns the first match, ignoring case
        // and skipping those without a designator. It sees the present names, so after a rename
        // the old name is gone and two equal names yield the earlier component. Null means no
        // match.
        for (Component* c = cmp_first(state); c; c = cmp_next(c))
            if (cmp_refdes(c) && str_icompare(cmp_refdes(c), refdes) == 0)
                return c;
        return nullptr;
    }
    void rename(const char* from, const char* to)
    {
        // The ASSERT leaves this helper but not the test that called it: a missing name is
        // recorded as a failure, the null is not passed on, and the test goes on with the
        // component unrenamed.
        Component* c = component(from);
        ASSERT_NE(c, nullptr) << from;
        cmp_set_refdes(c, to);
    }
};

// One input and its expected rule. The name appears in the failure message, which tells the cases
// apart, since blanks and tabs are hard to see in the header text.
struct RptRuleCase {
    const char* name;
    const char* header;
    const char* rule;
};

TEST(ReportRule, HeadingsBecomeGroupsSeparatedWhereTheHeaderHasTwoOrMoreBlanks)
{
    // In the first case "Table #" holds a single blank, which is bridged, giving seven signs. The
    // two blanks after it stay, "Tool Ref" gives eight signs, the three blanks stay and "Tool #"
    // gives six. The rule is thus as long as its header and keeps the original separators, also
    // when these are tabs.
    const RptRuleCase cases[] = {
        {"two and three blanks", "Table #  Tool Ref   Tool #", "=======  ========   ======"},
        {"single blanks only", "Net Refdes Pin", "=============="},
        {"leading and trailing blanks kept", "  Item  ", "  ====  "},
        {"a single tab joins too", "A\tB", "==="},
        {"two tabs separate", "A\t\tB", "=\t\t="},
        {"one character", "X", "="},
        {"empty", "", ""},
    };
    for (const RptRuleCase& c : cases) {
        // The rule needs as many characters as the header plus the terminator. The longest header
        // here has 26, so 64 bytes are enough; a longer case must be checked against this size.
        char out[64];
        EXPECT_STREQ(rpt_rule_from_header(c.header, out), c.rule) << c.name;
    }
}

// Covers grouping, order within a group and line breaking in one text. The numbers are compared as
// numbers, so R3 stands before R10 and R100, where a plain text comparison would put R10 and R100
// before R2.
TEST_F(DesignReports, BomGroupsByDeviceAndPartAndSortsDesignatorsByLettersThenNumber)
{
    load("examples/demo.pcb");
    // the demo's eight resistors: five of them renamed, three of another
    // value with long designators that need a continuation line
    rename("R1", "R10");
    // The order of the renames matters, since rename() searches by the present name. R1 is free
    // because the old R1 has just become R10, and R5 may become R3 below because the old R3 has
    // moved here. R2 keeps its name, so the group ends as R1, R2, R3, R10 and R100.
    rename("R3", "R1");
    rename("R4", "R100");
    rename("R5", "R3");
    // The length is chosen to force a break. The designators begin after 33 characters; two names
    // of 21 with the separator and the trailing comma take 45 and end at 78. A third would run
    // past the limit of 79 characters checked at the end, so it moves to a line of its own.
    const char* const longs[] = {"RN_LONG_DESIGNATOR_A1", "RN_LONG_DESIGNATOR_B2", "RN_LONG_DESIGNATOR_C3"};
    const char* const olds[] = {"R6", "R7", "R8"};
    for (int i = 0; i < 3; ++i) {
        Component* c = component(olds[i]);
        ASSERT_NE(c, nullptr);
        // The part stays R0805 while the device changes, so these three form a second group with
        // the same part. A report that grouped by part alone would show one row of eight.
        cmp_set_device_name(c, "22K");
        cmp_set_refdes(c, longs[i]);
    }
    ASSERT_EQ(mc_report_bom_save(state, out("bom.rpt").c_str()), 1);
    // The quantities add up to the board's eleven components, 5 + 3 + 1 + 1 + 1. The items are not
    // in alphabetical order: NE555 stands before HEADER-2 and FIDUCIAL. A continuation line leaves
    // the first four columns blank.
    const std::vector<std::string> want = {
        "Item #   Qty Devname   Part      Refds",
        "====== ===== ========= ========= ==============================================",
        "   1       5 10K       R0805     R1, R2, R3, R10, R100",
        "   2       3 22K       R0805     RN_LONG_DESIGNATOR_A1, RN_LONG_DESIGNATOR_B2,",
        "                                 RN_LONG_DESIGNATOR_C3",
        "   3       1 NE555     DIL8      U1",
        "   4       1 HEADER-2  CONN2     J1",
        "   5       1 FIDUCIAL  FID       FD1",
    };
    EXPECT_EQ(body(out("bom.rpt")), want);
    // Reads the whole file and not body(), so the project and date lines are held to the width as
    // well.
    for (const std::string& line : rpt_test::lines(read_file(out("bom.rpt"))))
        EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(DesignReports, BomDesignatorsWithoutDigitsComeFirstAndEqualOnesKeepTheirOrder)
{
    load("examples/demo.pcb");
    // Each pair is the old name and the new one, in design order. Together they cover a name
    // without a number, upper and lower case, a leading zero and another letter. By letters and
    // then number the keys are C 1, R without number twice, R 1, R 2 three times and R 10.
    const char* const names[][2] = {{"R1", "r2"}, {"R2", "R"}, {"R3", "R2"}, {"R4", "C1"},
                                    {"R5", "r"},  {"R6", "R02"}, {"R7", "R1"}, {"R8", "R10"}};
    // found first: a new name may be an old one
    std::vector<Component*> found;
    for (const auto& n : names)
        found.push_back(component(n[0]));
    // With one loop the second search would go wrong: once R1 is called r2, component("R2")
    // ignores case and would return that same component, which stands earlier in the design.
    // Pointers taken before the first rename avoid this.
    for (std::size_t i = 0; i < found.size(); ++i) {
        ASSERT_NE(found[i], nullptr);
        cmp_set_refdes(found[i], names[i][1]);
    }
    ASSERT_EQ(mc_report_bom_save(state, out("bom.rpt").c_str()), 1);
    const std::vector<std::string> lines = body(out("bom.rpt"));
    // Two heading lines come first, so the first item row has index 2 and three lines are needed
    // before it may be read.
    ASSERT_GE(lines.size(), 3u);
    // C before R; "R" and "r" (no number) before R1; r2, R2 and R02 equal:
    // kept in design order
    EXPECT_EQ(lines[2], "   1       8 10K       R0805     C1, R, r, R1, r2, R2, R02, R10");
}

TEST_F(DesignReports, BomOfADesignWithoutComponentsWritesNothing)
{
    // The D-code fixture holds drawn items but no components. The save then returns 0 and leaves
    // no file behind, not even one with headings alone.
    load("tests/data/design/reports_dcode.pcb");
    EXPECT_EQ(mc_report_bom_save(state, out("bom.rpt").c_str()), 0);
    EXPECT_FALSE(frame_test::exists(out("bom.rpt")));
}

TEST_F(DesignReports, DcodeCountsDrawsByItemKindOverTheChosenLayers)
{
    load("tests/data/design/reports_dcode.pcb");
    // on the Top layer a rectangle item with D11 beside the file's
    // three-vertex line (D10) and circle (D11)
    LayerRec* top = lyr_find(state->current_list, 0);
    // Index 0 is the Top layer. The rectangle below is drawn on it, so a null here would reach the
    // item's attributes.
    ASSERT_NE(top, nullptr);
    DrawAttr attr{top, 1, 0, -1};
    Item* rect = itm_new(kItemRect, &attr);
    // The item is entered twice, in the design's item list and in the index by layer. The two
    // calls are separate, so new code that adds an item by hand needs both.
    itm_list_append(dsn_item_list(state), rect);
    itm_index_add(state, rect, top, nullptr);
    // A layer of -1 takes all layers and all_on then leaves out those that are Off. Top gives D10
    // two draws and D11 five, the circle's one and the rectangle's four. Layers 1 and 2 add one to
    // D10 and one to D11: 3 + 6 = 9. Without the Off layer 1 it is 2 + 6 = 8, and Top alone gives
    // 2 + 5 = 7.
    struct Case {
        const char* name;
        int layer, all_on, undefined_only;
        const char* heading;
        std::vector<std::string> rows;
        const char* totals;
    };
    // a three-vertex line draws twice, a rectangle four times, a circle
    // once; layer 1 (a two-vertex line, D10) is Off, layer 2 (a circle,
    // D11) Ref
    const Case cases[] = {
        {"all layers", -1, 0, 0, "Layer: All Layers",
         {"  10   Round                Round 10                             0            0        3",
          "  11   Square               Square 20                            0            0        6"},
         "      0        9"},
        {"all On layers counts Ref layers", -1, 1, 0, "Layer: All On Layers",
         {"  10   Round                Round 10                             0            0        2",
          "  11   Square               Square 20                            0            0        6"},
         "      0        8"},
        {"one layer", 0, 0, 0, "Layer: Top",
         {"  10   Round                Round 10                             0            0        2",
          "  11   Square               Square 20                            0            0        5"},
         "      0        7"},
        {"undefined only", -1, 0, 1, "Layer: All Layers", {}, "      0        0"},
    };
    for (const Case& c : cases) {
        const std::string path = out("dcode.rpt");
        // All cases write to the same path, so each save has to replace the former text
        // completely; leftovers of a longer one would show up in the comparison below.
        ASSERT_EQ(mc_report_dcode_save(state, path.c_str(), c.layer, c.all_on, c.undefined_only), 1) << c.name;
        std::vector<std::string> want = {
            c.heading,
            "Dcode  Type                 Size                                 Angle   Flashes    Draws",
            "=====  ==================== ===================================  ======  =======   ======="};
        // For the undefined-only case no rows are inserted and the closing rule follows directly
        // on the heading rule, with totals of zero. The file is still written and the save still
        // returns 1.
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        want.push_back("=======================================================================  =======   =======");
        want.push_back(std::string("                                                                Totals: ") +
                       c.totals);
        EXPECT_EQ(body(path), want) << c.name;
    }
}

TEST_F(DesignReports, SaveToAnUnwritablePathShowsABoxUnderTheCaption)
{
    load("examples/demo.pcb");
    // The answer to a box is queued before the call that shows it, because the save does not
    // return until the box is closed. unexpected_report() then stays empty when nothing else
    // appeared.
    plat::expect_box("Report BOM", plat::kDefaultButton);
    EXPECT_EQ(mc_report_bom_save(state, out("no-such-folder/bom.rpt").c_str()), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The log is searched for the text as well as the caption: the box has to name the path that
    // could not be written, so the user knows which file is meant.
    bool shown = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box" && e.caption == "Report BOM" && e.text.find("no-such-folder/bom.rpt") != std::string::npos)
            shown = true;
    EXPECT_TRUE(shown) << plat::ui_log_text();
}

TEST_F(DesignReports, SaveWithoutMemoryShowsABoxAndWritesNothing)
{
    load("examples/demo.pcb");
    // the record itself
    plat::expect_box("Report Dcode", plat::kDefaultButton);
    // A 0 makes the very next allocation fail, which here hits the first thing the D-code report
    // asks for. The -1 after the call ends the injection, so that the remaining steps of the test
    // have memory again.
    mem_kit_inject_failure(0);
    EXPECT_EQ(mc_report_dcode_save(state, out("dcode.rpt").c_str(), -1, 0, 0), 0);
    mem_kit_inject_failure(-1);
    EXPECT_FALSE(frame_test::exists(out("dcode.rpt")));
    // the second line of a text
    plat::expect_box("Report BOM", plat::kDefaultButton);
    // The callback fills the line list and its result decides whether a file is written. RptText
    // starts with ok at 1 and the failed "second" clears it. "third" is added with memory
    // available again, so the test also shows that a later success does not set ok back; otherwise
    // a text with a gap would be saved.
    const int saved = rpt_save_built(state, out("lines.rpt").c_str(), "Report BOM", [](TextLineList* l) {
        RptText t{l, 1};
        rpt_add(&t, "first");
        mem_kit_inject_failure(0);
        rpt_add(&t, "second");
        mem_kit_inject_failure(-1);
        rpt_add(&t, "third");
        return t.ok;
    });
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(frame_test::exists(out("lines.rpt")));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignReports, NetlistRowsHoldFourMembersAndTheDeviceListJoinsDesignators)
{
    load("examples/demo.pcb");
    // a second net of nine free pins: U1's last four, R1's, R2's and R3's first
    NetRec* sig = net_create(state, net_list(state), "SIG");
    ASSERT_NE(sig, nullptr);
    // Nine is chosen to fill two rows of four and begin a third. U1 offers pins 5 to 8, as 1 to 4
    // belong to GND, R1 and R2 give two each and R3 the last one.
    int added = 0;
    for (const char* refdes : {"U1", "R1", "R2", "R3"}) {
        Component* c = component(refdes);
        ASSERT_NE(c, nullptr);
        for (auto* pin = static_cast<CompPin*>(cmp_pins(c)->first); pin && added < 9; pin = pin->next) {
            if (pin->net)
                continue;
            // The connection is stored on both sides: a node in the net's pin list and the net
            // pointer in the pin. The two are set separately, and the loop above tells a free pin
            // by the pointer alone.
            ASSERT_NE(ref_list_add_node(state, net_pin_refs(sig), c, pin), nullptr);
            pin_set_net(pin, sig);
            ++added;
        }
    }
    ASSERT_EQ(added, 9);
    // The last argument picks the form of the net rows: 1 lists designator and pin, while the
    // coordinate test below passes 2.
    ASSERT_EQ(mc_report_net_save(state, out("net.rpt").c_str(), 1), 1);
    const std::vector<std::string> lines = body(out("net.rpt"));
    // Device names are set to the right in seven characters. HEADER-2 and FIDUCIAL have eight, so
    // they are not cut and push their designators one place further. In the net rows the name
    // stands on the first line alone, and a row with fewer than four members is filled with blanks
    // to full width.
    const std::vector<std::string> want = {
        "Devname   Refdes",
        "    10K   R1,R2,R3,R4,R5,R6,R7,R8",
        "  NE555   U1",
        "HEADER-2   J1",
        "FIDUCIAL   FD1",
        "Net              Refdes:Pin Refdes:Pin Refdes:Pin Refdes:Pin",
        "================ ========== ========== ========== ==========",
        "GND                    U1:1       U1:2       U1:3       U1:4",
        "                       J1:1       J1:2                      ",
        "SIG                    U1:5       U1:6       U1:7       U1:8",
        "                       R1:1       R1:2       R2:1       R2:2",
        "                       R3:1                                 ",
    };
    EXPECT_EQ(lines, want);
}

// The coordinate form lists a net's pins, then its pads, then its vias.
TEST_F(DesignReports, NetlistCoordinatesListPadsBeforeVias)
{
    // The value just has to keep the three x positions apart, so that each coordinate text can be
    // found in the row on its own. The largest product, 3 x 25,400,000 = 76,200,000, fits in 32
    // bits.
    constexpr std::int32_t inch = 25400000;
    NetRec* net = net_create(state, net_list(state), "XY");
    ASSERT_NE(net, nullptr);
    LayerRec* layer = lyr_find(state->current_list, 1);
    ASSERT_NE(layer, nullptr);
    // The pad is created between the two vias. Had the report followed the order of creation, the
    // first via would come out ahead of the pad, so the comparison at the end can tell the two
    // orders apart.
    ASSERT_NE(via_create(state, net_vias(net), 1 * inch, 0, nullptr, net), nullptr);
    ASSERT_NE(pad_create(state, net_pads(net), 3 * inch, 0, layer, 10, net, 1), nullptr);
    ASSERT_NE(via_create(state, net_vias(net), 2 * inch, 0, nullptr, net), nullptr);
    // The expected texts come from the report's own formatter. The test therefore checks the order
    // of the entries and stays valid when the unit or the number of decimals changes.
    const std::string via1 = rpt_xy_text(state, 1 * inch, 0);
    const std::string via2 = rpt_xy_text(state, 2 * inch, 0);
    const std::string pad = rpt_xy_text(state, 3 * inch, 0);
    ASSERT_EQ(mc_report_net_save(state, out("xy.rpt").c_str(), 2), 1);
    // The blank after the name keeps a net whose name merely begins with XY from matching. Three
    // entries fit on one row, so no continuation line has to be searched.
    std::string row;
    for (const std::string& line : body(out("xy.rpt")))
        if (line.rfind("XY ", 0) == 0)
            row = line;
    const std::size_t at_pad = row.find(pad), at_via1 = row.find(via1), at_via2 = row.find(via2);
    ASSERT_NE(at_pad, std::string::npos) << row;
    ASSERT_NE(at_via1, std::string::npos) << row;
    ASSERT_NE(at_via2, std::string::npos) << row;
    EXPECT_LT(at_pad, at_via1) << row;
    EXPECT_LT(at_via1, at_via2) << row;
}

TEST_F(DesignReports, CopperAreaReportFromGivenTexts)
{
    // The rows are collected between calls without any handle: begin sets the units, each add
    // appends a layer, totals closes the table and save writes it. Add and totals return 0 on
    // success, while save returns 1. The figures are texts and reach the file as given.
    rpt_copper_begin(0, 1, "Sq In");
    EXPECT_EQ(rpt_copper_add("Top", "1.250", "0.100", "1.350"), 0);
    EXPECT_EQ(rpt_copper_add("Bottom", "2.000", "0.100", "2.100"), 0);
    EXPECT_EQ(rpt_copper_totals("3.250", "0.200", "3.450"), 0);
    ASSERT_EQ(rpt_copper_save(state, out("copper.rpt").c_str()), 1);
    const std::vector<std::string> want = {
        "Units:             Sq In",
        "                           Copper      Copper",
        "Layer Name                On Layer     In Holes  Total Copper",
        "=====================  ===========  ===========  ============",
        "Top                          1.250        0.100         1.350",
        "Bottom                       2.000        0.100         2.100",
        "                       ===========  ===========  ============",
        "              Totals:        3.250        0.200         3.450",
    };
    EXPECT_EQ(body(out("copper.rpt")), want);
    // the rows went with the save
    EXPECT_EQ(rpt_copper_save(state, out("again.rpt").c_str()), 0);
    // The second save finds no rows and writes no file. A caller that wants the same report again
    // has to collect the rows anew, beginning with the begin call.
    EXPECT_FALSE(frame_test::exists(out("again.rpt")));

    rpt_panelcopper_begin(0, "Sq MM");
    // The two empty texts stand for the fields between the three figures, which stay blank in the
    // row. The totals call takes its texts in the same order.
    EXPECT_EQ(rpt_panelcopper_add("Top", "10", "", "40", "", "50"), 0);
    EXPECT_EQ(rpt_panelcopper_totals("10", "", "40", "", "50"), 0);
    ASSERT_EQ(rpt_panelcopper_save(state, out("panelcopper.rpt").c_str()), 1);
    // heading line 2 sets its third and fifth headings one wider than the
    // rows, as the layout is written
    const std::vector<std::string> want_panel = {
        "Units:             Sq MM",
        "         ",
        "                        Copper On                 Copper On                          ",
        "Layer Name              CAM Layer                Panel Layer               Total Copper",
        "=====================  ===========               ===========               ============",
        "Top                            10                        40                        50",
        "                       ===========               ===========               ============",
        "Totals:                        10                        40                        50",
    };
    EXPECT_EQ(body(out("panelcopper.rpt")), want_panel);
}

// "x:y" as the centroid report writes it: inches with three more decimals
// than the resolution when the unit is mils, else millimetres.
std::string rpt_test_xy(AppState* app, DbPoint p)
{
    // A unit system of 0 means mils, for which coordinates are written in inches of 12,700,000
    // units. Otherwise they are millimetres of 500,000 units, which is the same scale, as 25.4 x
    // 500,000 = 12,700,000.
    const bool mils = app->settings->unit_system == 0;
    const double per = mils ? 12700000.0 : 500000.0;
    int decimals = 3;
    // Counts the tens in the resolution: 1 leaves three decimals, 10 gives four and 1000 gives
    // six. The second bound ends the loop at 100,000,000, before r could overflow an int.
    for (int r = 10; r <= app->settings->resolution && r <= 10000000; r *= 10)
        ++decimals;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f:%.*f", decimals, p.x / per, decimals, p.y / per);
    return text;
}

// The centre of the box of the component's placed pins, halves toward zero.
DbPoint rpt_test_pin_centre(Component* c)
{
    // The limits start reversed, so the first pin replaces all four. They are 64 bits wide because
    // the sum of two coordinates may not fit in 32. Without pins the sums are INT64_MAX +
    // INT64_MIN = -1, and halving toward zero gives the point 0, 0.
    std::int64_t minx = INT64_MAX, maxx = INT64_MIN, miny = INT64_MAX, maxy = INT64_MIN;
    for (auto* pin = static_cast<CompPin*>(cmp_pins(c)->first); pin; pin = pin->next) {
        // A pin is stored relative to its component, so it is first placed on the board with the
        // component's position, angle and mirroring. The box of the raw offsets would be wrong for
        // a turned part.
        const DbPoint p = cmp_place_point(c, DbPoint{pin->x, pin->y});
        minx = std::min<std::int64_t>(minx, p.x);
        maxx = std::max<std::int64_t>(maxx, p.x);
        miny = std::min<std::int64_t>(miny, p.y);
        maxy = std::max<std::int64_t>(maxy, p.y);
    }
    return DbPoint{std::int32_t((minx + maxx) / 2), std::int32_t((miny + maxy) / 2)};
}

TEST_F(DesignReports, CentroidOneUpGroupsByDeviceAndCutsTheAngle)
{
    load("examples/demo.pcb");
    Component* r1 = component("R1");
    Component* r2 = component("R2");
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    // The two angles tell cutting from rounding: 89.9 has to appear as 89 and not 90, and -0.5 as
    // 0 and not -1. Position and mirroring are passed back unchanged, because the call sets the
    // whole placement.
    cmp_set_placement(r1, cmp_location(r1).x, cmp_location(r1).y, 89.9, cmp_mirror(r1));
    cmp_set_placement(r2, cmp_location(r2).x, cmp_location(r2).y, -0.5, cmp_mirror(r2));
    // An empty device name and an empty designator have to be replaced by NODEVNAME and NOREFDES.
    // An empty field would shift the columns for a program that splits the rows at blanks.
    cmp_set_device_name(component("J1"), "");
    cmp_set_refdes(component("FD1"), "");
    ASSERT_EQ(mc_report_centroid_save(state, out("ctr.rpt").c_str(), 1), 1);
    const std::vector<std::string> lines = body(out("ctr.rpt"));
    ASSERT_EQ(lines.size(), 2u + 11u);
    EXPECT_EQ(lines[0], "Devname     Refds       Side   Loc               Centroid          Angle");
    EXPECT_EQ(lines[1], "=========== =========== ====== ================= ================= =====");
    // The row is built from the component itself, so the check does not depend on where the demo
    // board places R1. The widths 11, 11, 6, 17 and 17 must match the rule above.
    char want[256];
    std::snprintf(want, sizeof want, "%-11s %-11s %-6s %-17s %-17s %s", "10K", "R1", "top",
                  rpt_test_xy(state, cmp_location(r1)).c_str(), rpt_test_xy(state, rpt_test_pin_centre(r1)).c_str(),
                  "  89");
    EXPECT_EQ(lines[2], want);
    // The angle takes the last four places of the row, set to the right, so this compares it
    // without building the whole row for R2.
    EXPECT_EQ(lines[3].substr(lines[3].size() - 4), "   0");
    // grouped by device in the order of each group's first component
    EXPECT_EQ(lines[10].substr(0, 24), "NE555       U1          ");
    EXPECT_EQ(lines[11].substr(0, 24), "NODEVNAME   J1          ");
    EXPECT_EQ(lines[12].substr(0, 24), "FIDUCIAL    NOREFDES    ");
}

TEST_F(DesignReports, CentroidAllImagesGivesARowPerImageMappedThroughIt)
{
    load("examples/demo.pcb");
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    // The second image is turned by 90 degrees and both are shifted. Rows that ignored the image,
    // or took just its offset, would therefore not match. The largest offset, 200,000,000, still
    // fits a 32-bit coordinate.
    for (int i = 0; i < 2; ++i) {
        StepImage* im = pnl_image_new(state);
        ASSERT_NE(im, nullptr);
        im->loc_x = 100000000 * (i + 1);
        im->loc_y = 50000000;
        im->angle = i * 90.0;
        pnl_images_append(pnl_images_of(pnl_image_list(panel)), im);
    }
    rpt_centroid_set_image_mode(1);
    ASSERT_EQ(mc_report_centroid_save(state, out("ctr.rpt").c_str(), 0), 1);
    const std::vector<std::string> lines = body(out("ctr.rpt"));
    // Eleven components in two images give 22 rows below the two heading lines.
    ASSERT_EQ(lines.size(), 2u + 22u);
    EXPECT_EQ(lines[0], "Devname     Refds     ImageID  Side   Loc               Centroid          Angle");
    Component* r1 = component("R1");
    // the image does not turn the angle
    char angle[8];
    std::snprintf(angle, sizeof angle, "%4d", int(cmp_rotation(r1)));
    int row = 2;
    // R1 is the first component and its rows for the images follow each other, so they are at
    // index 2 and 3. Both points are computed on the board first and then mapped, on copies made
    // anew for each image, since pnl_image_apply changes its argument.
    for (StepImage* im = pnl_first_image(panel); im; im = pnl_image_next(im), ++row) {
        DbPoint loc = cmp_location(r1), ctr = rpt_test_pin_centre(r1);
        pnl_image_apply(im, &loc);
        pnl_image_apply(im, &ctr);
        char image[8];
        std::snprintf(image, sizeof image, "%3d", int(im->id));
        char want[256];
        std::snprintf(want, sizeof want, "%-11s %-11s %-6s %-6s %-17s %-17s %s", "10K", "R1", image, "top",
                      rpt_test_xy(state, loc).c_str(), rpt_test_xy(state, ctr).c_str(), angle);
        EXPECT_EQ(lines[std::size_t(row)], want);
    }
    // The images were added to the panel by hand and are taken out here, after the last use of the
    // pointers to them.
    pnl_model_reset(panel);
}

TEST_F(DesignReports, PanelReportListsImagesWithExtentsUnderTheirHeadings)
{
    load("examples/demo.pcb");
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    // Saved once before any image exists: a panel without images is still a valid report, with a
    // count of 0 and no size, and the save returns 1. This differs from the BOM, which writes
    // nothing without components.
    ASSERT_EQ(mc_report_panel_save(state, out("panel.rpt").c_str()), 1);
    std::vector<std::string> lines = rpt_test::lines(read_file(out("panel.rpt")));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Panel Report");
    EXPECT_EQ(lines[5], "Number of Images:  0    ");
    EXPECT_EQ(lines[6], "Image Size:        ");
    StepImage* im = pnl_image_new(state);
    ASSERT_NE(im, nullptr);
    im->loc_x = 1270000;
    im->loc_y = 2540000;
    // The four values are left, top, right and bottom, while the report lists left, right, top and
    // bottom. Four different numbers make a swapped pair visible: the row must read 100, 300, 400,
    // 200.
    im->placed_box = Box{100, 400, 300, 200};
    pnl_images_append(pnl_images_of(pnl_image_list(panel)), im);
    ASSERT_EQ(mc_report_panel_save(state, out("panel.rpt").c_str()), 1);
    lines = rpt_test::lines(read_file(out("panel.rpt")));
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[5], "Number of Images:  1    ");
    EXPECT_EQ(lines[13], "  Number        X          Y        Left      Right       Top       Bottom     Rotation");
    char want[256];
    // The expected numbers go through the formatter for the current unit, so the row follows the
    // design's settings. Each result is copied into its own string, so that the six calls in one
    // argument list cannot disturb each other.
    std::snprintf(want, sizeof want, "%8s %10s %10s %10s %10s %10s %10s %12s", "1",
                  std::string(unit_format_db_cur(state, 1270000)).c_str(),
                  std::string(unit_format_db_cur(state, 2540000)).c_str(),
                  std::string(unit_format_db_cur(state, 100)).c_str(),
                  std::string(unit_format_db_cur(state, 300)).c_str(),
                  std::string(unit_format_db_cur(state, 400)).c_str(),
                  std::string(unit_format_db_cur(state, 200)).c_str(), "0.000000");
    EXPECT_EQ(lines[15], want);
    pnl_model_reset(panel);
}

TEST_F(DesignReports, TestPointReportCountsFeaturesAndMarksTheUntested)
{
    load("examples/demo.pcb");
    NetRec* gnd = net_first(state);
    ASSERT_NE(gnd, nullptr);
    // Borrows the padstack of the first net's first via, so the new vias count as the same kind of
    // hole. It relies on the demo board having a via in that net; the list is not checked before
    // its first entry is used.
    Padstack* padstack = static_cast<Via*>(net_vias(gnd)->first)->padstack;
    NetRec* tp_net = net_create(state, net_list(state), "A_NET_NAME_LONG");
    ASSERT_NE(tp_net, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(via_create(state, net_vias(tp_net), 1000000 * i, 0, padstack, tp_net), nullptr);
    // Adds a test point at the x of via number i, which is 1,000,000 x i, and files it under the
    // net. The last call is left for later, so that the third via stays untested in the first
    // report.
    auto add_point = [&](int i) {
        TestPoint* tp = tp_new();
        tp->objcode = 3;
        tp->obj_x = tp->x = 1000000 * i;
        tp->side = 1;
        tp->net = tp_net;
        tp_add(state, net_test_points(tp_net), tp);
    };
    add_point(0);
    add_point(1);
    // The same format serves the rows and the totals line, and pads the last field too, so
    // trailing blanks are part of what is compared.
    const char* const format = "%-20s  %-12s      %-12s      %-12s";
    auto row = [&](const char* a, const char* b, const char* c, const char* d) {
        char line[128];
        std::snprintf(line, sizeof line, format, a, b, c, d);
        return std::string(line);
    };
    ASSERT_EQ(mc_report_testpt_save(state, out("tp.rpt").c_str()), 1);
    // An entry reads total, then tested, with an arrow where some are untested: three vias with
    // two points give "3 - 2<-". A count of "0 - 0" has no arrow, as nothing is left to test. The
    // totals line has none either, even for "58 - 2", which is 55 + 3 against 0 + 2.
    const std::vector<std::string> want = {
        "NetName               ThruHole          Surface Pad       Component Pin",
        "                      Total-Tested      Total-Tested      Total-Tested",
        "====================  ============      ============      ============",
        row("GND", "55 - 0<-", "6 - 0<-", "6 - 0<-"),
        row("A_NET_NAME_LONG", "3 - 2<-", "0 - 0", "0 - 0"),
        "====================  ============      ============      ============",
        row("Totals:", "58 - 2", "6 - 0", "6 - 0"),
    };
    EXPECT_EQ(body(out("tp.rpt")), want);
    EXPECT_EQ(rpt_testpt_all_tested(state), 0);
    add_point(2);
    ASSERT_EQ(mc_report_testpt_save(state, out("tp.rpt").c_str()), 1);
    // With the third point tested equals total and the arrow disappears. Index 4 is the second
    // net, after three heading lines and GND. GND stays untested.
    EXPECT_EQ(body(out("tp.rpt"))[4], row("A_NET_NAME_LONG", "3 - 3", "0 - 0", "0 - 0"));
    // without nets: nothing to report, and nothing untested
    load("tests/data/design/reports_dcode.pcb");
    // Without nets there is nothing that could be untested, so the check answers 1, while the two
    // saves return 0 and create no file.
    EXPECT_EQ(rpt_testpt_all_tested(state), 1);
    EXPECT_EQ(mc_report_testpt_save(state, out("none.rpt").c_str()), 0);
    EXPECT_EQ(mc_report_symbol_save(state, out("none.rpt").c_str()), 0);
    EXPECT_FALSE(frame_test::exists(out("none.rpt")));
}

// ---- windows ------------------------------------------------------------------------

class ReportWindows : public DesignReports {
protected:
    void SetUp() override
    {
        // The design can be loaded only after the base has set up the state. A test that needs the
        // D-code file loads it itself, which replaces this one.
        DesignReports::SetUp();
        load("examples/demo.pcb");
    }
    // more components of the first one's footprint and device, named X1, X2 ...
    void add_components(int n)
    {
        // Copies footprint and device from the first component, so the new ones join the 10K group
        // and stand after R8 and before U1 in the window. With the eleven of the demo board, n
        // sets the number of rows to 11 + n.
        Component* first = cmp_first(state);
        ASSERT_NE(first, nullptr);
        for (int i = 1; i <= n; ++i) {
            Component* c = cmp_create(state, dsn_component_list(state), cmp_footprint(first), 1000000 * i, 0, 0.0, 0,
                                      nullptr, nullptr);
            ASSERT_NE(c, nullptr);
            cmp_set_device_name(c, cmp_device_name(first));
            cmp_set_refdes(c, ("X" + std::to_string(i)).c_str());
        }
    }
    // These two are static so that the dialog scripts, whose lambdas capture nothing, can call
    // them.
    static int scroll_max(plat::HWND dlg) { return rpt_test::scroll_max(dlg); }
    static std::string cell(plat::HWND dlg, int row, int column) { return rpt_test::cell(dlg, row, column); }
};

// 11 components and 3 more: fourteen rows, no scrolling; one more: one
// step; page down stops there.
TEST_F(ReportWindows, BomWindowScrollsOnlyPastFourteenRows)
{
    add_components(3);
    // The script is queued first and runs while the command has the window open; the command
    // returns after the click on Close. A scroll maximum of 0 means all fourteen rows fit, and a
    // line down then leaves R1 in place.
    plat::expect_dialog("REPORT_BOM_DLG", {plat::ui::call([](plat::HWND dlg) {
                                               EXPECT_EQ(scroll_max(dlg), 0);
                                               EXPECT_EQ(cell(dlg, 0, 4), "R1");
                                               EXPECT_EQ(frame_ui::item_text(dlg, kRptDate), "Wed Dec 16 10:00:00 2026");
                                           }),
                                           plat::ui::scroll(kRptScroll, plat::SB_LINEDOWN),
                                           plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(cell(dlg, 0, 4), "R1"); }),
                                           plat::ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_bom(state), 1);
    add_components(1);
    plat::expect_dialog("REPORT_BOM_DLG",
                        {plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(scroll_max(dlg), 1); }),
                         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
                         plat::ui::call([](plat::HWND dlg) {
                             // With fifteen rows the last top position is 15 - 14 = 1. A page down
                             // would go further but stops there: R2 is on top and FD1, the last
                             // component, fills the fourteenth row. The page up likewise stops at
                             // 0.
                             EXPECT_EQ(plat::GetScrollPos(plat::GetDlgItem(dlg, kRptScroll), plat::SB_CTL), 1);
                             EXPECT_EQ(cell(dlg, 0, 4), "R2");
                             EXPECT_EQ(cell(dlg, 13, 4), "FD1");
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_PAGEUP),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(cell(dlg, 0, 4), "R1"); }),
                         plat::ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_bom(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The Goto list: an exact name makes its row the top row; another text
// beeps and goes back to the first entry.
TEST_F(ReportWindows, GotoTakesAnExactNameElseBeepsBackToTheFirst)
{
    // With 21 rows the top row may go as far as 7. R7 stands at index 6 and can therefore be
    // brought to the top; the demo's eleven rows alone would not scroll.
    add_components(10);  // 21 rows
    // leaving the field: the focus to the Save button
    auto leave = plat::ui::call([](plat::HWND dlg) { plat::SetFocus(plat::GetDlgItem(dlg, kRptSave)); });
    // A typed name is taken when the field loses the focus, hence the step after each typed text,
    // while a choice from the list acts at once. The typed r5 finds R5, so case does not matter.
    // After U9, which does not exist, both the rows and the field return to R1.
    plat::expect_dialog("REPORT_BOM_DLG", {plat::ui::type(kRptGoto, "r5"),
                                           leave,
                                           plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(cell(dlg, 0, 4), "R5"); }),
                                           plat::ui::select_text(kRptGoto, "R7"),
                                           plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(cell(dlg, 0, 4), "R7"); }),
                                           plat::ui::type(kRptGoto, "U9"),
                                           leave,
                                           plat::ui::call([](plat::HWND dlg) {
                                               EXPECT_EQ(cell(dlg, 0, 4), "R1");
                                               EXPECT_EQ(frame_ui::item_text(dlg, kRptGoto), "R1");
                                           }),
                                           plat::ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_bom(state), 1);
}

TEST_F(ReportWindows, SaveAndPrintPostTheirMacroLines)
{
    const std::string path = out("bom.rpt");
    // No macro is playing, as in the other tests that compare posted lines. The Save button then
    // asks for the file name, which the queued answer supplies.
    state->command->macro_running = 0;
    plat::expect_dialog("REPORT_BOM_DLG", {plat::ui::click(kRptSave), plat::ui::click(kRptClose)});
    plat::expect_file("save", {path});
    EXPECT_EQ(cmd_report_bom(state), 1);
    // The recorded line is the macro command with the chosen path, so replaying it saves the same
    // report without the window. The file's existence shows that the click also ran the command
    // and did not merely record it.
    EXPECT_EQ(rpt_test::posted(), std::vector<std::string>{"report_bom_save@ " + path});
    EXPECT_TRUE(frame_test::exists(path));
}

TEST_F(ReportWindows, EmptyDataShowsItsTextAndCaptionAndCloses)
{
    load("tests/data/design/reports_dcode.pcb");
    // No dialog is queued: with nothing to show, the command ends after its box. It still returns
    // 1, so a return of 1 does not tell that a window was opened.
    plat::expect_box("No device in this project!", plat::kDefaultButton);
    plat::expect_box("No Net in this project!", plat::kDefaultButton);
    EXPECT_EQ(cmd_report_bom(state), 1);
    EXPECT_EQ(cmd_report_net(state), 1);
    std::vector<std::string> captions;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            captions.push_back(e.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Report BOM", "Report Netlist"}));
}

TEST_F(ReportWindows, DcodeLayerChoiceRecountsAndPrintPostsTheOptions)
{
    load("tests/data/design/reports_dcode.pcb");
    state->command->macro_running = 0;
    plat::expect_dialog("REPORT_DCODE_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             // Without the added rectangle the fixture has 2 + 1 draws on Top and
                             // one on each of the other two layers, which gives 5. All On drops
                             // the Off layer and leaves 4. The extra button restricts the count to
                             // undefined codes, of which there are none.
                             EXPECT_EQ(frame_ui::item_text(dlg, kRptTotal2), "      5");
                             // All Layers, All On Layers and the one On layer
                             EXPECT_EQ(plat::SendDlgItemMessage(dlg, kRptLayers, plat::CB_GETCOUNT, 0, 0), 3);
                         }),
                         plat::ui::select(kRptLayers, 1),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, kRptTotal2), "      4"); }),
                         plat::ui::click(kRptExtra),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, kRptTotal2), "      0"); }),
                         plat::ui::click(kRptExtra), plat::ui::select(kRptLayers, 2), plat::ui::click(kRptSave),
                         plat::ui::click(kRptClose)});
    plat::expect_file("save", {out("d.rpt")});
    EXPECT_EQ(cmd_report_dcode(state), 1);
    // The three numbers are layer, all-on and undefined-only, in the order mc_report_dcode_save
    // takes them. The extra button was clicked twice, so it is off again, and the third list entry
    // is layer 0.
    EXPECT_EQ(rpt_test::posted(), std::vector<std::string>{"report_dcode_save@ 0 0 0 " + out("d.rpt")});
}

TEST_F(ReportWindows, NotesDialogAddsRenamesEditsAndDeletesThroughMacroCommands)
{
    notes_reset(state);
    ASSERT_EQ(note_start(state, "NOTE0001"), 1);
    state->command->macro_running = 0;
    // Button 501 adds a note, 1501 prints all and 1998 closes the window. The dialogs and boxes
    // that these clicks open are queued below and are consumed in the middle of this script.
    plat::expect_dialog("NOTES_DLG", {plat::ui::click(501), plat::ui::click(1501), plat::ui::click(1998)});
    // Add proposes the next free name; a used one is refused
    plat::expect_dialog("NOTE_NAME_DLG", {plat::ui::call([](plat::HWND dlg) {
                                              EXPECT_EQ(frame_ui::item_text(dlg, 504), "NOTE0002");
                                          }),
                                          plat::ui::type(504, "note0001"), plat::ui::click(plat::IDOK),
                                          plat::ui::type(504, "Parts"), plat::ui::click(plat::IDOK)});
    // The name note0001 is refused although the existing note is spelled in capitals. The name
    // dialog stays open after the box, so its script goes on to type a second name.
    plat::expect_box("Name already in use; enter new name", plat::kDefaultButton);
    plat::expect_dialog("EDIT_NOTE_DLG", {plat::ui::type(1013, "first\r\nsecond"), plat::ui::click(plat::IDOK)});
    // Print All asks for the printer; cancelled, nothing prints
    plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(notes_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The edited text is split at the line break into one command for each line. printallnotes@ is
    // recorded as well, although the printer dialog was cancelled.
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"startnote@ Parts", "addnoteline@ first",
                                                            "addnoteline@ second", "printallnotes@"}));
    Note* parts = note_find(notes_list(state), "parts", nullptr);
    // Looks the note up in other case and counts its lines, which shows that the recorded commands
    // also took effect on the notes list.
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(note_line_count(parts), 2);
    notes_reset(state);
}

TEST_F(ReportWindows, NotesEditOfANoteWithLinesClearsItFirst)
{
    notes_reset(state);
    ASSERT_EQ(note_start(state, "Keep"), 1);
    note_add_line(state, "old");
    state->command->macro_running = 0;
    // Button 503 edits, 1504 renames, 502 deletes and 1501 prints all. By the last click no note
    // is left, which is why a box about missing notes is queued instead of the printer dialog.
    plat::expect_dialog("NOTES_DLG", {plat::ui::call([](plat::HWND dlg) {
                                          EXPECT_EQ(frame_ui::item_text(dlg, 1013), "old");
                                      }),
                                      plat::ui::click(503), plat::ui::click(1504), plat::ui::click(502),
                                      plat::ui::click(1501), plat::ui::click(1998)});
    plat::expect_dialog("EDIT_NOTE_DLG", {plat::ui::type(1013, "new"), plat::ui::click(plat::IDOK)});
    plat::expect_dialog("NOTE_NAME_DLG", {plat::ui::type(504, "Kept"), plat::ui::click(plat::IDOK)});
    plat::expect_box("Delete note: Kept?", plat::IDYES);
    plat::expect_box("No notes present in design", plat::kDefaultButton);
    EXPECT_EQ(notes_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // addnoteline@ appends, so the old line has to be removed by clearnote@ first, or the note
    // would hold both. A rename is made of three commands: start the new note, copy the old one
    // into it and delete the old one, in that order, so the lines exist until they are copied.
    EXPECT_EQ(rpt_test::posted(),
              (std::vector<std::string>{"clearnote@ Keep", "addnoteline@ new", "startnote@ Kept", "copynote@ Keep",
                                        "deletenote@ Keep", "deletenote@ Kept"}));
    EXPECT_EQ(notes_first(state), nullptr);
}

// The mode button flips between one up and all images: its caption names
// the other mode, the rows are rebuilt and Save records the mode in effect.
TEST_F(ReportWindows, CentroidModeButtonFlipsToAllImagesAndSaveRecordsIt)
{
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    // Two images are needed so that the all-images mode gives more rows than the one-up mode: 22
    // against 11.
    for (int i = 0; i < 2; ++i) {
        StepImage* im = pnl_image_new(state);
        ASSERT_NE(im, nullptr);
        im->loc_x = 100000000 * (i + 1);
        pnl_images_append(pnl_images_of(pnl_image_list(panel)), im);
    }
    state->command->macro_running = 0;
    const std::string path = out("ctr.rpt");
    plat::expect_dialog("REPORT_CENTROID_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, kRptMode), "All Images");
                             EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(dlg, kRptMode)));
                             EXPECT_EQ(cell(dlg, 0, 1), "R1");
                             EXPECT_EQ(cell(dlg, 1, 1), "R2");
                         }),
                         plat::ui::click(kRptMode),
                         plat::ui::call([](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, kRptMode), "One Up");
                             // each component once per image
                             EXPECT_EQ(cell(dlg, 0, 1), "R1");
                             EXPECT_EQ(cell(dlg, 1, 1), "R1");
                             EXPECT_EQ(cell(dlg, 1, 2), "  2");
                             // The range follows the new row count, 22 rows less the 14 that are
                             // visible. If the window kept the old range, the last eight rows
                             // could not be reached.
                             EXPECT_EQ(scroll_max(dlg), 22 - 14);
                         }),
                         plat::ui::click(kRptSave), plat::ui::click(kRptClose)});
    plat::expect_file("save", {path});
    EXPECT_EQ(cmd_report_place(state), 1);
    EXPECT_EQ(rpt_test::posted(), std::vector<std::string>{"report_centroid_save@ 1 " + path});
    // Two lines for project and date, two for the headings and 22 rows. The one-up form would have
    // 15 lines, so the count alone tells which mode was saved.
    EXPECT_EQ(rpt_test::lines(read_file(path)).size(), 2u + 2u + 22u);
    pnl_model_reset(panel);
}

// Import inserts a file at the selection unless the text and the file reach
// 65,536 characters together; Export writes the text line by line.
TEST_F(ReportWindows, NotesImportKeepsUnderTheLimitAndExportWritesLines)
{
    notes_reset(state);
    ASSERT_EQ(note_start(state, "Imp"), 1);
    frame_test::write_file(out("small.txt"), "alpha\nbeta\n");
    // Ten characters short of 65,536: with the ten typed ones the sum is exactly the limit, which
    // is already refused. The small file adds 11 characters and is accepted.
    frame_test::write_file(out("big.txt"), std::string(65536 - 10, 'x'));
    state->command->macro_running = 0;
    plat::expect_dialog("NOTES_DLG", {plat::ui::click(503), plat::ui::click(1998)});
    plat::expect_dialog("EDIT_NOTE_DLG",
                        {plat::ui::type(1013, "0123456789"), plat::ui::click(1503),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 1013), "0123456789"); }),
                         plat::ui::click(1503),
                         plat::ui::call([](plat::HWND dlg) {
                             // The refused import left the text as it was. The second one inserts
                             // at the end of the typed text, where the selection stands, without
                             // putting a line break in between.
                             EXPECT_EQ(frame_ui::item_text(dlg, 1013), "0123456789alpha\nbeta\n");
                         }),
                         plat::ui::click(1502), plat::ui::click(plat::IDCANCEL)});
    // The answers are taken in the order of the clicks, so the large file belongs to the first
    // import and the small one to the second. The export happens before the edit dialog is
    // cancelled and so holds the text on the screen, not the stored note.
    plat::expect_file("open", {out("big.txt")});
    plat::expect_box("Combined file size too large", plat::kDefaultButton);
    plat::expect_file("open", {out("small.txt")});
    plat::expect_file("save", {out("export.txt")});
    EXPECT_EQ(notes_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(read_file(out("export.txt")), "0123456789alpha\nbeta\n");
    notes_reset(state);
}

// ---- printing ----------------------------------------------------------------------

class ReportPrint : public DesignReports {
protected:
    void SetUp() override
    {
        DesignReports::SetUp();
        // the stored printer, as while a macro plays: no print dialog
        rpt_test::use_page_printer(state, home.file("print"));
    }
    void TearDown() override
    {
        // The printer setup refers to state, so it is released while the base fixture still has
        // it.
        rpt_test::release_page_printer(state);
        DesignReports::TearDown();
    }
    // the lines per page of the page printer
    int per_page() { return rpt_test::lines_per_page(state, main); }
    // Prints the given lines as one job and returns the image files of its pages. The header and
    // rule are for page 2 onward, so a job of one page shows neither. The list must live until the
    // print call is over and is freed here; result is optional and receives the return value.
    std::vector<std::string> print(const std::vector<std::string>& lines, const char* header, const char* rule,
                                   int* result = nullptr)
    {
        TextLineList list{};
        for (const std::string& l : lines)
            lst_line_add(&list, l.c_str());
        const int r = rpt_print_lines(state, "Test Report", header, rule, &list);
        lst_lines_free(&list);
        if (result)
            *result = r;
        return plat::LastPrintedPages();
    }
};

// Page 2 starts with the column header and the rule, the next report line
// on line 3: it equals page 1 of a job that prints those lines.
TEST_F(ReportPrint, FurtherPagesRepeatTheColumnHeaderAndRule)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    const int n = per_page();
    ASSERT_GT(n, 5);
    std::vector<std::string> lines;
    // Ten lines more than a page holds: page 1 takes n lines and page 2 the header, the rule and
    // the ten left over.
    for (int i = 1; i <= n + 10; ++i)
        lines.push_back("report line " + std::to_string(i));
    int ok = 0;
    const std::vector<std::string> pages = print(lines, "Column Header", "====== ======", &ok);
    EXPECT_EQ(ok, 1);
    ASSERT_EQ(pages.size(), 2u);
    const std::string second = home.file("second.png");
    // Page 2 is copied aside, because the next print job replaces the pages of the last one.
    frame_test::write_file(second, read_file(pages[1]));
    std::vector<std::string> expected = {"Column Header", "====== ======"};
    for (int i = n + 1; i <= n + 10; ++i)
        expected.push_back("report line " + std::to_string(i));
    const std::vector<std::string> one = print(expected, "X", "Y");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(frame_test::pixels_differing(second, one[0]), 0);
    // and a page differing in one line is told apart
    expected[5] = "report line X";
    const std::vector<std::string> other = print(expected, "X", "Y");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_GT(frame_test::pixels_differing(second, other[0]), 0);
    // During a job the main window is disabled and an abort dialog exists. Both have to be undone
    // at the end, or the program would take no more input.
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
}

// Cancel in "Print Report" ends the job at the page end: nothing stays
// with the spooler and the main window takes input again.
TEST_F(ReportPrint, CancelEndsAtThePageEndAndAbortsTheJob)
{
    const int n = per_page();
    // Three full pages, so that pages are still to come when the job is cancelled.
    std::vector<std::string> lines(std::size_t(3 * n), "line");
    plat::expect_dialog("PRINTABORTDLG", {plat::ui::call([](plat::HWND dlg) {
                                               char caption[64] = {};
                                               plat::GetWindowText(dlg, caption, sizeof caption);
                                               EXPECT_STREQ(caption, "Print Report");
                                               plat::SendDlgItemMessage(dlg, plat::IDCANCEL, plat::BM_CLICK, 0, 0);
                                           })});
    int ok = 1;
    const std::vector<std::string> pages = print(lines, "H", "R", &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(pages.empty());
    // The abort can still be asked for after the job is over, which tells a cancelled print from
    // one that failed for another reason.
    EXPECT_EQ(rpt_print_aborted(), 1);
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(state->window->print_abort, nullptr);
}

// A note's header (four lines) on its first page only: page 2 holds the
// next note lines from line 1, as a plain printout of them does.
TEST_F(ReportPrint, NoteHeaderOnTheFirstPageOnly)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    const int n = per_page();
    ASSERT_GT(n, 8);
    ASSERT_EQ(note_start(state, "Long"), 1);
    for (int i = 1; i <= n + 3; ++i)
        note_add_line(state, ("note line " + std::to_string(i)).c_str());
    // The note is found although the case of its name differs from the one it was started with.
    EXPECT_EQ(mc_printnote(state, "long"), 1);
    const std::vector<std::string> pages = plat::LastPrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    const std::string second = home.file("note2.png");
    frame_test::write_file(second, read_file(pages[1]));
    std::vector<std::string> rest;
    // The header takes four lines of page 1, which leaves n - 4 for the note. Page 2 thus begins
    // with line n - 3 and ends with n + 3, seven lines in all. A header repeated on page 2 would
    // push them down and the images would differ.
    for (int i = n - 4 + 1; i <= n + 3; ++i)
        rest.push_back("note line " + std::to_string(i));
    const std::vector<std::string> plain = print(rest, "", "");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(frame_test::pixels_differing(second, plain[0]), 0);
    // print all: each note from a new page
    ASSERT_EQ(note_start(state, "Short"), 1);
    note_add_line(state, "one line");
    EXPECT_EQ(mc_printallnotes(state), 1);
    // Long still needs two pages and Short begins a third. If the notes ran on without a break,
    // Short would fit below the seven lines on page 2 and there would be two.
    EXPECT_EQ(plat::LastPrintedPages().size(), 3u);
    notes_reset(state);
}

TEST_F(ReportPrint, BomPrintsHeadlessThroughItsMacroCommand)
{
    load("examples/demo.pcb");
    // No dialog is queued here: the stored printer is used directly, and the demo board's BOM fits
    // on one page.
    EXPECT_EQ(mc_report_bom_print(state), 1);
    EXPECT_EQ(plat::LastPrintedPages().size(), 1u);
}


// ---- error-list reports ----------------------------------------------------------------

// Acid traps on the D-code fixture's layers (Top On, Bottom Off, SilkTop
// Ref) and on a composite, one of them deleted; 1 inch is 12,700,000 units.
class ErrorListReports : public ReportPrint {
protected:
    void SetUp() override
    {
        ReportPrint::SetUp();
        state->command->macro_running = 0;
        load("tests/data/design/reports_dcode.pcb");
        // Begins from empty error lists, so that the numbers and counts below hold exactly the
        // entries appended here.
        err_free_all(state);
        Composite* c = comp_get_or_create(comp_list(state), 1);
        ASSERT_NE(c, nullptr);
        LayerRec* top = lyr_find_existing(state->current_list, 0);
        LayerRec* bottom = lyr_find_existing(state->current_list, 1);
        LayerRec* silk = lyr_find_existing(state->current_list, 2);
        ASSERT_TRUE(top && bottom && silk);
        // owner, number, min x, max y, max x, min y
        append(0, bottom, 1, 0, 2540000, 1270000, 0);
        append(0, c, 1, 12700000, 38100000, 25400000, 25400000);
        append(0, top, 1, -1270000, 0, 635000, -2540000);
        append(0, top, 2, 0, 127000, 127000, 0);
        // The prev pointer of the first entry leads to the last one, so this marks the entry just
        // appended, number 2 on Top. It stays in the list but must not appear in a report or in
        // its count.
        err_list_head(0)->first->prev->deleted = 1;
        append(0, top, 3, 127000, 254000, 254000, 127000);
        append(0, silk, 1, 0, 12700000, 12700000, 0);
    }
    void TearDown() override
    {
        // The entries point to layers and a composite as their owners, so they are freed before
        // the base fixture takes the design down.
        err_free_all(state);
        ReportPrint::TearDown();
    }
    // The box is passed as left, top, right, bottom, that is min x, max y, max x, min y. The
    // report prints its lower left and upper right corners instead, so the y values change places.
    static void append(int list, void* owner, int number, int min_x, int max_y, int max_x, int min_y)
    {
        ASSERT_EQ(err_append(list, owner, number, 0, 0, 0, min_x, max_y, max_x, min_y, 0, -1), 1);
    }
    static std::string row(const char* name, const char* id, const char* ll, const char* ur)
    {
        char line[160];
        std::snprintf(line, sizeof line, "%-21s %-9s %-20s %-20s", name, id, ll, ur);
        return line;
    }
};

// Mode 0 takes everything, 1 all layers, 2 the On layers, 3 all composites, 4 the one layer and 5
// the one composite that number names. In modes 0 to 3 the number is left at 0.
struct ErlFilterCase {
    int mode, number;
    std::vector<std::string> rows;
};

TEST_F(ErrorListReports, TextListsLayersBeforeCompositesFilteredByModeWithTheCountLine)
{
    // The coordinates are inches with four decimals: 1,270,000 / 12,700,000 = 0.1 and 2,540,000 /
    // 12,700,000 = 0.2. Labels count layers from 1, so layer index 1 is written L2.
    const std::string bottom1 = row("L2:Bottom", "1", "0.0000:0.0000", "0.1000:0.2000");
    const std::string comp1 = row("C2: Composite_2", "1", "1.0000:2.0000", "2.0000:3.0000");
    const std::string top1 = row("L1:Top", "1", "-0.1000:-0.2000", "0.0500:0.0000");
    const std::string top3 = row("L1:Top", "3", "0.0100:0.0100", "0.0200:0.0200");
    const std::string silk1 = row("L3:SilkTop", "1", "0.0000:0.0000", "1.0000:1.0000");
    // The composite was appended second but is listed last, after all layers. The layers
    // themselves keep the order of the list, with Bottom before Top. Composite 0 does not exist,
    // so the last case selects nothing and still saves a report with a count of 0.
    const ErlFilterCase cases[] = {
        {0, 0, {bottom1, top1, top3, silk1, comp1}},
        {1, 0, {bottom1, top1, top3, silk1}},
        {2, 0, {top1, top3}},  // Bottom is Off, SilkTop Ref
        {3, 0, {comp1}},
        {4, 0, {top1, top3}},
        {4, 2, {silk1}},
        {5, 1, {comp1}},
        {5, 0, {}},
    };
    for (const ErlFilterCase& c : cases) {
        const std::string path = out("acid.rpt");
        ASSERT_EQ(mc_report_errors_save(state, c.mode, c.number, 0, path.c_str()), 1) << c.mode;
        std::vector<std::string> want = {"Acid Trap Report", "Project file name: fixture.pcb",
                                         "Date:              Wed Dec 16 10:00:00 2026", "",
                                         "Layer Id              Id Number Lower Left (X:Y)     Upper Right (X:Y)",
                                         "===================== ========= ==================== ===================="};
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        want.push_back("");
        want.push_back("Acid Traps Listed: " + std::to_string(c.rows.size()));
        EXPECT_EQ(rpt_test::lines(read_file(path)), want) << "mode " << c.mode << " number " << c.number;
    }
    // millimetres with two decimals; another list's texts; the current list kept
    state->settings->unit_system = 1;
    // List 4 is made current and the report is asked for list 9. The save has to put the current
    // list back, or the window that shows list 4 would suddenly work on another one.
    err_set_list(4);
    const std::string path = out("p2p.rpt");
    err_append(9, lyr_find_existing(state->current_list, 1), 7, 0, 0, 0, 0, 2540000, 1270000, 0, 0, -1);
    ASSERT_EQ(mc_report_errors_save(state, 0, 0, 9, path.c_str()), 1);
    const std::vector<std::string> lines = rpt_test::lines(read_file(path));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Part to Part Error Report");
    // A millimetre is 500,000 units, so 1,270,000 gives 2.54 and 2,540,000 gives 5.08. The row is
    // at index 6, after the title, two project lines, a blank line and two heading lines.
    EXPECT_EQ(lines[6], row("L2:Bottom", "7", "0.00:0.00", "2.54:5.08"));
    EXPECT_EQ(lines[8], "Part to Part Errors Listed: 1");
    EXPECT_EQ(err_current_index(), 4);
    // an empty list reports none; unknown kinds and modes write nothing
    ASSERT_EQ(mc_report_errors_save(state, 0, 0, 10, path.c_str()), 1);
    EXPECT_EQ(rpt_test::lines(read_file(path)).back(), "Pin Holes Listed: 0");
    // Kind 10 was accepted just above and 11 is refused; likewise mode 5 is accepted and 6 is not.
    // The check has to come before the file is opened, since no file may appear.
    EXPECT_EQ(mc_report_errors_save(state, 0, 0, 11, out("x.rpt").c_str()), 0);
    EXPECT_EQ(mc_report_errors_save(state, 6, 0, 0, out("x.rpt").c_str()), 0);
    EXPECT_FALSE(frame_test::exists(out("x.rpt")));
}

TEST_F(ErrorListReports, SaveFailuresShowABoxUnderTheKindsCaption)
{
    plat::expect_box("Report Solder Mask Errors", plat::kDefaultButton);
    // Kind 8 has no entries, yet a text is still to be written, so the save gets as far as the
    // unwritable path. The two kinds show that the caption comes from the kind and is not fixed.
    EXPECT_EQ(mc_report_errors_save(state, 0, 0, 8, out("no-such-folder/e.rpt").c_str()), 0);
    plat::expect_box("Report Acid Traps", plat::kDefaultButton);
    mem_kit_inject_failure(0);
    EXPECT_EQ(mc_report_errors_save(state, 0, 0, 0, out("e.rpt").c_str()), 0);
    mem_kit_inject_failure(-1);
    EXPECT_FALSE(frame_test::exists(out("e.rpt")));
    EXPECT_EQ(plat::unexpected_report(), "");
    std::vector<std::string> captions;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            captions.push_back(e.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Report Solder Mask Errors", "Report Acid Traps"}));
}

// The printout holds the saved text's lines, header and rule repeated on
// further pages: page for page equal to a printout of the saved lines.
TEST_F(ErrorListReports, PrintsHeadlessTheSavedText)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    // With a macro running the stored printer is used and no printer dialog opens, which is what
    // lets this test run unattended.
    state->command->macro_running = 1;
    ASSERT_EQ(mc_report_errors_print(state, 0, 0, 0), 1);
    std::vector<std::string> pages = plat::LastPrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    const std::string page = home.file("acid.png");
    frame_test::write_file(page, read_file(pages[0]));
    ASSERT_EQ(mc_report_errors_save(state, 0, 0, 0, out("acid.rpt").c_str()), 1);
    // The saved text already contains the headings as ordinary lines. The "H" and "R" given here
    // are for further pages and do not show, as the text fits on one.
    const std::vector<std::string> plain = print(rpt_test::lines(read_file(out("acid.rpt"))), "H", "R");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(frame_test::pixels_differing(page, plain[0]), 0);
}

// The filter list offers what the rows hold; a composite's entry shows its
// rows and count; Save and Print... post the kind's commands with the mode
// and number.
TEST_F(ErrorListReports, WindowFiltersByChoiceAndPostsModeAndNumber)
{
    const std::string path = out("acid.rpt");
    plat::expect_dialog(
        "REPORT_ATSLIV_DLG",
        {plat::ui::call([](plat::HWND dlg) {
             char caption[64] = {};
             plat::GetWindowText(dlg, caption, sizeof caption);
             EXPECT_STREQ(caption, "Report Acid Traps");
             std::vector<std::string> entries;
             // The entries are the four general choices, then each layer that has rows, by layer
             // number, then the composites. Top therefore stands before Bottom here, although the
             // rows below list Bottom first.
             const int n = int(plat::SendDlgItemMessage(dlg, kRptLayers, plat::CB_GETCOUNT, 0, 0));
             for (int i = 0; i < n; ++i) {
                 char text[128] = "";
                 plat::SendDlgItemMessage(dlg, kRptLayers, plat::CB_GETLBTEXT, plat::WPARAM(i), plat::LPARAM(text));
                 entries.push_back(text);
             }
             EXPECT_EQ(entries, (std::vector<std::string>{"All Composites & Layers", "All Layers", "All On Layers",
                                                          "All Composites", "L1:Top", "L2:Bottom", "L3:SilkTop",
                                                          "C2: Composite_2"}));
             EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "L2:Bottom");
             EXPECT_EQ(rpt_test::cell(dlg, 4, 0), "C2: Composite_2");
             EXPECT_EQ(rpt_test::cell(dlg, 4, 3), "2.0000:3.0000");
             EXPECT_EQ(frame_ui::item_text(dlg, 1014), "Acid Traps Listed: 5");
         }),
         // scrolls until the last row stands at the top
         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "C2: Composite_2"); }),
         plat::ui::select(kRptLayers, 7),
         plat::ui::call([](plat::HWND dlg) {
             EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "C2: Composite_2");
             EXPECT_EQ(rpt_test::cell(dlg, 1, 0), "");
             EXPECT_EQ(frame_ui::item_text(dlg, 1014), "Acid Traps Listed: 1");
             // Choosing another filter has to bring the bar back to 0. With the old position the
             // single remaining row would lie above the visible part.
             EXPECT_EQ(plat::GetScrollPos(plat::GetDlgItem(dlg, kRptScroll), plat::SB_CTL), 0);
         }),
         plat::ui::click(kRptSave), plat::ui::select(kRptLayers, 2),
         // printing on the stored printer, as a macro would
         plat::ui::call([this](plat::HWND) { state->command->macro_running = 1; }), plat::ui::click(kRptPrint),
         plat::ui::click(kRptClose)});
    plat::expect_file("save", {path});
    EXPECT_EQ(cmd_report_acidtraps(state), 1);
    EXPECT_EQ(rpt_test::posted(),
              (std::vector<std::string>{"report_acidtraps_save@ 5 1 " + path, "report_acidtraps_print@ 2 0"}));
    EXPECT_EQ(plat::LastPrintedPages().size(), 1u);
    EXPECT_EQ(rpt_test::lines(read_file(path)).back(), "Acid Traps Listed: 1");
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
    // another kind's caption; an empty list opens with an empty filter list
    plat::expect_dialog("REPORT_ATSLIV_DLG", {plat::ui::call([](plat::HWND dlg) {
                                                  char caption[64] = {};
                                                  plat::GetWindowText(dlg, caption, sizeof caption);
                                                  EXPECT_STREQ(caption, "Report Pin Holes");
                                                  EXPECT_EQ(plat::SendDlgItemMessage(dlg, kRptLayers, plat::CB_GETCOUNT, 0, 0), 0);
                                                  EXPECT_EQ(frame_ui::item_text(dlg, 1014), "Pin Holes Listed: 0");
                                              }),
                                              plat::ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_pinholes(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}


// ---- NC tool report ---------------------------------------------------------------------

// One tool table "Drills" on a layer: a drill tool, an Either tool and a
// mill tool; sizes 100, 20 and 50 mils.
class NcToolReports : public ReportPrint {
protected:
    // The layer that uses the tool table. The tests reach the tools and paths through it, and
    // TearDown needs it to detach both.
    LayerRec* drills = nullptr;
    void SetUp() override
    {
        ReportPrint::SetUp();
        state->command->macro_running = 0;
        load("tests/data/design/reports_dcode.pcb");
        NcToolTable* table = nc_tbl_add(state, nc_tbl_list(state), 1, 1, "Drills");
        ASSERT_NE(table, nullptr);
        // The layer at index 3 is looked up after the table has been added, beyond the fixture's
        // three layers at 0 to 2.
        drills = lyr_find(state->current_list, 3);
        ASSERT_NE(drills, nullptr);
        lyr_put_tool_table(drills, table);
        // reference, T number, type (3 drill, 1 either, 2 mill), size, export order
        tool(table, 1, 11, 3, 1270000, 2);
        // A mil is 12,700 units, so the sizes 1,270,000, 254,000 and 635,000 print as 100, 20 and
        // 50. References, T numbers and export orders all differ, so a mixed-up column shows.
        tool(table, 2, 12, 1, 254000, 1);
        tool(table, 3, 13, 2, 635000, 3);
        // Paths of kind 2 count as plated hits, those of kind 3 as unplated ones, and kind 5 holds
        // a milled slot. The second argument is the tool's reference, not its T number.
        NcPath* plated = path(2, 1);
        for (int i = 0; i < 10; ++i)
            ASSERT_NE(nc_drill_add_hit(state, plated, 1000000 * i, 0), nullptr);
        NcPath* unplated = path(3, 2);
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(nc_drill_add_hit(state, unplated, 1000000 * i, 5000000), nullptr);
        // The slot is 12,700,000 units long, one inch, and belongs to the Either tool. The next is
        // half an inch for the mill tool, so the total cut is 1.5 inches with two plunges.
        nc_path_set_slot(path(5, 2), 0, 0, 12700000, 0);
        nc_path_set_slot(path(5, 3), 0, 0, 0, 6350000);
        // a milled slot of a drill tool has no row
        nc_path_set_slot(path(5, 1), 0, 0, 0, 6350000);
    }
    void TearDown() override
    {
        // The order matters: the paths go first, while their layer is intact, and the layer lets
        // go of the table before the tables are deleted. Otherwise the layer would point to a
        // freed table.
        nc_path_list_release(state, drills, lyr_nc_paths(drills));
        lyr_put_tool_table(drills, nullptr);
        nc_tbl_delete_all(state);
        pnl_model_reset(state->panel);
        ReportPrint::TearDown();
    }
    static void tool(NcToolTable* table, int reference, int number, int type, int size, int order)
    {
        // Finds the tool by its reference or adds it, so a second call with the same reference
        // changes the existing tool instead of adding another row.
        NcTool* t = nc_tool_find_or_add_ref(table, reference);
        ASSERT_NE(t, nullptr);
        t->number = number;
        t->type = type;
        t->size = size;
        t->export_order = order;
    }
    NcPath* path(int kind, int tool)
    {
        // The path is put into the layer's list at once, from which TearDown releases it; a caller
        // must not free it. A failure is recorded by EXPECT, since ASSERT cannot be used in a
        // function with a result.
        NcPath* p = nc_path_new(state, kind, tool, 0, 0, 0, 0, 0);
        EXPECT_NE(p, nullptr);
        nc_path_append(state, lyr_nc_paths(drills), p);
        return p;
    }
    static std::string drill_row(int ref, int number, const char* size, int order, int plated, int unplated)
    {
        // The first column is the table number, which is 1 throughout. The last one is computed
        // here as plated plus unplated, so a caller cannot pass a sum that does not fit.
        char line[160];
        std::snprintf(line, sizeof line, "%4d      %4d      %4d  %15s            %4d       %7d        %7d     %7d", 1, ref,
                      number, size, order, plated, unplated, plated + unplated);
        return line;
    }
    static std::string mill_row(int ref, int number, const char* size, int order, int plunges, const char* cut)
    {
        // The length cut is passed as text, so the caller also fixes its three decimals.
        char line[160];
        std::snprintf(line, sizeof line, "%4d      %4d      %4d  %15s            %4d      %7d            %s", 1, ref,
                      number, size, order, plunges, cut);
        return line;
    }
};

TEST_F(NcToolReports, HitsPlungesAndCutPerToolWithTotalsOverImages)
{
    const char* const drill_header =
        "Table #  Tool Ref   Tool #           Size           Exp Ord  Plated Hits  Unplated Hits  Total Hits";
    const char* const mill_header =
        "Table #  Tool Ref   Tool #           Size           Exp Ord     Plunges       Inches Cut";
    char drill_rule[200], mill_rule[200];
    // The rules are derived from the headers by the function that ReportRule tests, so a changed
    // header needs changing in one place.
    rpt_rule_from_header(drill_header, drill_rule);
    rpt_rule_from_header(mill_header, mill_rule);
    ASSERT_EQ(mc_report_drill_save(state, -1, 0, out("nc.rpt").c_str()), 1);
    // Tool 2 is of the Either type and so stands in both tables, with its three hits in the first
    // and one plunge in the second. Tool 1 has 10 plated hits; its slot counts nowhere, and the
    // mill totals are 2 plunges and 1.000 + 0.500 inches.
    const std::vector<std::string> want = {
        "Table:   All Tables    Layer:   All Layers",
        "Drill Usage:",
        drill_header,
        drill_rule,
        drill_row(1, 11, "100", 2, 10, 0),
        drill_row(2, 12, "20", 1, 0, 3),
        "===========================================================  ===========  =============  ==========",
        "                                                    Totals:          10              3          13",
        "Mill Usage:",
        mill_header,
        mill_rule,
        mill_row(2, 12, "20", 1, 1, "1.000"),
        mill_row(3, 13, "50", 3, 1, "0.500"),
        "===========================================================  ==========    ==============",
        "                                                    Totals:          2            1.500",
    };
    EXPECT_EQ(body(out("nc.rpt")), want);
    // the same for the table and for the layer; an unknown table writes nothing
    ASSERT_EQ(mc_report_drill_save(state, -1, 1, out("table.rpt").c_str()), 1);
    std::vector<std::string> table = body(out("table.rpt"));
    ASSERT_EQ(table.size(), want.size());
    EXPECT_EQ(table[0], "Table:   Drills    Layer:   All Layers");
    // Choosing the one table gives the same rows, so everything after the first line, which names
    // the choice, must be equal. The sizes were compared before, because std::equal reads as many
    // lines from the second text as the first has.
    EXPECT_TRUE(std::equal(want.begin() + 1, want.end(), table.begin() + 1));
    ASSERT_EQ(mc_report_drill_save(state, 3, 0, out("layer.rpt").c_str()), 1);
    EXPECT_EQ(body(out("layer.rpt"))[0], std::string("Table:   Drills    Layer:   ") + lyr_name(drills));
    EXPECT_EQ(mc_report_drill_save(state, -1, 5, out("none.rpt").c_str()), 0);
    EXPECT_EQ(mc_report_drill_save(state, 0, 0, out("none.rpt").c_str()), 0);  // a layer without table
    EXPECT_FALSE(frame_test::exists(out("none.rpt")));
    // three step images: every count three times
    for (int i = 0; i < 3; ++i) {
        // Three images of the board on a panel mean that every hole is drilled three times: 10
        // hits become 30, 3 become 9, and the cut of 1.5 inches becomes 4.5.
        StepImage* im = pnl_image_new(state);
        ASSERT_NE(im, nullptr);
        im->loc_x = 100000000 * (i + 1);
        pnl_images_append(pnl_images_of(pnl_image_list(state->panel)), im);
    }
    ASSERT_EQ(mc_report_drill_save(state, -1, 0, out("nc3.rpt").c_str()), 1);
    const std::vector<std::string> three = body(out("nc3.rpt"));
    ASSERT_EQ(three.size(), want.size());
    EXPECT_EQ(three[4], drill_row(1, 11, "100", 2, 30, 0));
    EXPECT_EQ(three[7], "                                                    Totals:          30              9          39");
    EXPECT_EQ(three[11], mill_row(2, 12, "20", 1, 3, "3.000"));
    EXPECT_EQ(three[14], "                                                    Totals:          6            4.500");
    // millimetres: metres cut, 500,000,000 units a metre
    EXPECT_NEAR(rpt_nc_cut_units(state, 500000000.0), 39.37, 0.001);  // still mils: inches
    state->settings->unit_system = 1;
    EXPECT_DOUBLE_EQ(rpt_nc_cut_units(state, 500000000.0), 1.0);
    ASSERT_EQ(mc_report_drill_save(state, -1, 0, out("mm.rpt").c_str()), 1);
    const std::vector<std::string> mm = body(out("mm.rpt"));
    ASSERT_EQ(mm.size(), want.size());
    EXPECT_EQ(mm[9], "Table #  Tool Ref   Tool #           Size           Exp Ord     Plunges       Meters Cut");
}

TEST_F(NcToolReports, SaveFailuresShowABoxUnderTheCaption)
{
    plat::expect_box("Report NC Tools", plat::kDefaultButton);
    EXPECT_EQ(mc_report_drill_save(state, -1, 0, out("no-such-folder/nc.rpt").c_str()), 0);
    plat::expect_box("Report NC Tools", plat::kDefaultButton);
    // This time the allocation fails while the report is being made. The box has the same caption
    // as for the unwritable path, and no partly written file may remain.
    mem_kit_inject_failure(1);
    EXPECT_EQ(mc_report_drill_save(state, -1, 0, out("nc.rpt").c_str()), 0);
    mem_kit_inject_failure(-1);
    EXPECT_FALSE(frame_test::exists(out("nc.rpt")));
    EXPECT_EQ(plat::unexpected_report(), "");
}


// The window on one table: its label alone and disabled, the layers using
// it, the rows and totals; a layer chosen and Save posts its number and the
// table's; another display order sorts the table by its macro command.
TEST_F(NcToolReports, WindowListsTheTableAndItsLayersAndSortsThroughTheMacroCommand)
{
    state->command->macro_running = 0;
    const std::string path = out("nc.rpt");
    // Reads all entries of a list so they can be compared at once, which also checks their number
    // and order.
    auto combo = [](plat::HWND dlg, int id) {
        std::vector<std::string> entries;
        const int n = int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(i), plat::LPARAM(text));
            entries.push_back(text);
        }
        return entries;
    };
    char label[128] = "";
    lyr_label(drills, label);
    const std::string layer_label = label;
    plat::expect_dialog(
        "REPORT_NCTOOL_DLG",
        {plat::ui::call([&](plat::HWND dlg) {
             EXPECT_EQ(combo(dlg, 1050), std::vector<std::string>{"1: Drills"});
             // With one table there is nothing to choose, so the list is disabled but still shows
             // which table the rows belong to.
             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1050)));
             EXPECT_EQ(combo(dlg, 1051), (std::vector<std::string>{"All Layers", layer_label}));
             EXPECT_EQ(rpt_test::cell(dlg, 0, 3), "100");
             EXPECT_EQ(rpt_test::cell(dlg, 0, 5), "10");
             EXPECT_EQ(rpt_test::cell(dlg, 1, 6), "3");
             EXPECT_EQ(frame_ui::item_text(dlg, 1062), "13");
             // Cell rows 0 onward are the drill table and those from 10 the mill table, so row 10
             // is the first mill tool.
             EXPECT_EQ(rpt_test::cell(dlg, 10, 6), "1.000");
             EXPECT_EQ(frame_ui::item_text(dlg, 1064), "1.500");
             EXPECT_EQ(frame_ui::item_text(dlg, 1065), "Inches Cut");
             // two rows: no scrolling
             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kRptScroll)));
         }),
         plat::ui::select(1051, 1), plat::ui::click(kRptSave), plat::ui::click(1053),
         plat::ui::call([](plat::HWND dlg) {
             // by size: the 20 mil tool first
             EXPECT_EQ(rpt_test::cell(dlg, 0, 1), "2");
             EXPECT_EQ(rpt_test::cell(dlg, 1, 1), "1");
         }),
         plat::ui::click(kRptClose)});
    plat::expect_file("save", {path});
    EXPECT_EQ(cmd_report_nctool(state), 1);
    // Save records layer 3 and table 1, the choice at that moment. The new display order goes
    // through nc_sort_table@, so it can be replayed, and it changes the table itself: the rows
    // swap because 20 mils now stand before 100.
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"report_nctool_save@ 3 1 " + path, "nc_sort_table@ 1 1 1"}));
    EXPECT_EQ(body(path)[0], std::string("Table:   Drills    Layer:   ") + lyr_name(drills));
    EXPECT_EQ(plat::unexpected_report(), "");
    // without tool tables
    lyr_put_tool_table(drills, nullptr);
    nc_tbl_delete_all(state);
    plat::expect_box("No NC Tools in this project!", plat::kDefaultButton);
    EXPECT_EQ(cmd_report_nctool(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}


// Eight drill rows: the drill table's bar scrolls to the row count less 5;
// the mill table's two rows leave its bar hidden and disabled.
TEST_F(NcToolReports, WindowTablesScrollEachByItsOwnBar)
{
    state->command->macro_running = 0;
    // Adds six drill tools with references 4 to 9 to the two that drill already, which gives eight
    // rows. They have no hits at all and are listed nevertheless. The mill table keeps tools 2 and
    // 3.
    for (int ref = 4; ref <= 9; ++ref)
        tool(drills->tool_table, ref, 10 + ref, 3, 127000 * ref, ref);
    plat::expect_dialog("REPORT_NCTOOL_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kRptScroll)));
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1057)));
                             EXPECT_EQ(rpt_test::cell(dlg, 5, 1), "7");
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
                         plat::ui::call([](plat::HWND dlg) {
                             // The last top position is 8 - 5 = 3. The rows are 1, 2, 4, 5, 6, 7,
                             // 8 and 9, so reference 5 comes to the top and 9 to the fifth line.
                             // The sixth line showed 7 before and has to be cleared.
                             EXPECT_EQ(rpt_test::cell(dlg, 0, 1), "5");
                             EXPECT_EQ(rpt_test::cell(dlg, 4, 1), "9");
                             EXPECT_EQ(rpt_test::cell(dlg, 5, 1), "");
                             EXPECT_EQ(rpt_test::cell(dlg, 10, 1), "2");  // the mill rows stay
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_LINEDOWN),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 1), "5"); }),
                         plat::ui::scroll(kRptScroll, plat::SB_LINEUP),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 1), "4"); }),
                         plat::ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_nctool(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}


// Printed headless: the saved text's lines on one page.
TEST_F(NcToolReports, PrintsHeadlessTheSavedText)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    state->command->macro_running = 1;
    ASSERT_EQ(mc_report_drill_print(state, -1, 0), 1);
    const std::vector<std::string> pages = plat::LastPrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    const std::string page = home.file("nc.png");
    // The page has to be copied before the saved lines are printed, as that job replaces it.
    frame_test::write_file(page, read_file(pages[0]));
    ASSERT_EQ(mc_report_drill_save(state, -1, 0, out("nc.rpt").c_str()), 1);
    const std::vector<std::string> plain = print(rpt_test::lines(read_file(out("nc.rpt"))), "H", "R");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(frame_test::pixels_differing(page, plain[0]), 0);
    // An unknown table is refused in the same way as when saving, with a result of 0.
    EXPECT_EQ(mc_report_drill_print(state, -1, 5), 0);  // no such table
}

}  // namespace
