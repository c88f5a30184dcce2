// Board Station import: the technology file and the layers made from it
// (the fixture directory tests/data/mentor/board and small broken files).
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "cadx/mentor_internal.h"
#include "design_fixture.h"
#include "design_snapshot.h"
#include "display/text/font.h"
#include "frame_test_util.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "nc/nc_records.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/testdriver.h"

namespace {

// The path ends in a slash because file names such as "layers" are appended to it directly, and cp
// -r gets it as a directory.
const std::string kBoard = frame_test::source_root() + "tests/data/mentor/board/";

// Holds one zeroed MentorImport bound to the started design, so a test can either run the layers
// and technology readers by hand through read() or go through cad_import_dispatch and ignore the
// member. The readers answer 0 for success and 1 for failure, while the dispatcher answers 1 for
// success and 0 for failure, so the expected values below flip between the two kinds of test.
class MentorTechTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        // The base class has to run first, since the design state it starts is copied into the
        // import right after.
        design_test::StartedDesign::SetUp();
        // Zeroing gives the import empty lists and an empty error text, which mentor_import_free
        // in TearDown relies on even when a test never reads a file.
        std::memset(&import, 0, sizeof import);
        import.state = state;
        import.units = kMkTn;
    }
    void TearDown() override
    {
        // The import is released while the design it points to is still up; the base class takes
        // that down next.
        mentor_import_free(&import);
        design_test::StartedDesign::TearDown();
    }
    // the fixture's layers file, then the technology text given
    int read(const std::string& layers, const std::string& tech)
    {
        // Both files are written to the test's home directory, so a case can pass fixture text or
        // a broken one-liner the same way. The layers file is read first because the technology
        // statements refer to layers by the names listed there. Only the result of the technology
        // step is returned.
        frame_test::write_file(home.file("layers"), layers);
        frame_test::write_file(home.file("tech"), tech);
        str_copy_n(import.layers_path, home.file("layers").c_str(), sizeof import.layers_path);
        str_copy_n(import.technology_path, home.file("tech").c_str(), sizeof import.technology_path);
        mentor_read_layers(&import);
        return mentor_read_technology(&import);
    }
    // Answers null for a number that has no layer, which the tests use to prove that a layer was
    // not made.
    LayerRec* layer(int number) { return lyr_find_existing(state->current_list, number); }
    MentorImport import;
};

TEST_F(MentorTechTest, PhysicalStackGivesCopperDrillAndBuriedLayers)
{
    ASSERT_EQ(read(frame_test::read_file(kBoard + "layers"), frame_test::read_file(kBoard + "tech_2")), 0)
        << import.error_text;
    struct Case {
        int number;
        int type;
        const char* name;
        int colour;
    };
    // Physical layer n becomes copper layer n - 1, so the six of them fill 0 to 5, with the outer
    // two typed 0 and 3 and the inner ones 1. Everything else counts on from 100: first the two
    // fixed drill layers, then one drill layer for each span that a rule needs (2-5 and 1-6), then
    // the remaining layer lines. Copper colours run with the number, from 4 for layer 0 to 9 for
    // layer 5.
    const Case cases[] = {
        {0, 0, "PAD_1", 4},          {1, 1, "SIGNAL_2", 5},   {2, 1, "SIGNAL_3", 6},
        {3, 1, "SIGNAL_4", 7},       {4, 1, "SIGNAL_5", 8},   {5, 3, "PAD_2", 9},
        {100, 21, "Unplated", 3},    {101, 21, "Plated-ThruHole", 2}, {102, 21, "Buried-2-5", 2},
        {103, 21, "Buried-1-6", 2},  {104, 4, "PAD", 2},        {105, 2, "POWER_2", 10},
        {106, 1, "SIGNAL", 4},       {107, 7, "SILKSCREEN", 11}, {108, 7, "SILKSCREEN_1", 11},
        {109, 8, "SILKSCREEN_2", 12}, {110, 4, "SOLD_MSK_BOT_SI", 13}, {111, 6, "BOARD_OUTLINE", 14},
        {112, 21, "DRILL", 15},
    };
    for (const Case& c : cases) {
        LayerRec* l = layer(c.number);
        ASSERT_NE(l, nullptr) << c.number;
        EXPECT_EQ(l->type, c.type) << c.number;
        EXPECT_STREQ(l->name, c.name) << c.number;
        EXPECT_EQ(l->draw_color, c.colour) << c.number;
        EXPECT_EQ(l->flash_color, c.colour) << c.number;
    }
    // The numbers just after each block are free, so neither the copper nor the upper block holds
    // a layer more than the table lists.
    EXPECT_EQ(layer(6), nullptr);
    EXPECT_EQ(layer(113), nullptr);
    EXPECT_EQ(import.unplated_drill, layer(100));
    EXPECT_EQ(import.plated_drill, layer(101));
    // The drill layers share one tool table, found by its name; asking for it again must give the
    // same record, not a second table.
    NcToolTable* tools = nc_tbl_find_or_add(state, nc_tbl_list(state), "Mentor_Drills");
    EXPECT_EQ(layer(100)->tool_table, tools);
    EXPECT_EQ(layer(102)->tool_table, tools);
    // both lines of an outer layer lead to it
    EXPECT_EQ(mentor_layer_of_name(&import, "PAD_1"), layer(0));
    EXPECT_EQ(mentor_layer_of_name(&import, "SIGNAL_1"), layer(0));
    EXPECT_EQ(layer(108)->partner, layer(109));
    EXPECT_EQ(layer(109)->partner, layer(108));
    EXPECT_EQ(layer(0)->partner, layer(5));  // the PAD line pairs PAD_1 and PAD_2

    LayerSetList* sets = state->design->layer_sets;
    // The set's name carries physical numbers while its members are layer records numbered one
    // lower: PhysLyr_2-5 holds layers 1, 2, 3 and 4.
    LayerSet* buried = lyr_set_find_by_name(sets, "PhysLyr_2-5");
    ASSERT_NE(buried, nullptr);
    EXPECT_EQ(buried->type, 1);
    EXPECT_EQ(buried->drill, layer(102));
    ASSERT_EQ(lyr_set_member_count(buried), 4);
    int order = 0;
    // Members must come in stack order from the upper layer to the lower, so the expected number
    // rises by one with each link.
    for (LayerSetMember* m = buried->first; m; m = m->next)
        EXPECT_EQ(m->layer, layer(1 + order++));
    LayerSet* thru = lyr_set_find_by_name(sets, "PhysLyr_1-6");
    ASSERT_NE(thru, nullptr);
    EXPECT_EQ(lyr_set_member_count(thru), 6);

    // rules: the same layer twice makes no set; an unknown layer drops the rule
    MentorLayerRule* buried_rule = mentor_rule_find(import.pin_rules, "buried");
    // The low and high ends of a rule point to physical layers, so they show the file's numbers 2
    // and 5, not the layer numbers 1 and 4. The set number ties the rule to the buried set checked
    // above.
    ASSERT_NE(buried_rule, nullptr);
    EXPECT_EQ(buried_rule->low->number, 2);
    EXPECT_EQ(buried_rule->high->number, 5);
    EXPECT_EQ(buried_rule->set_number, buried->number);
    ASSERT_NE(mentor_rule_find(import.pin_rules, "SAME"), nullptr);
    // A rule whose two ends are the same layer is still kept in the list; -1 marks that it has no
    // layer set.
    EXPECT_EQ(mentor_rule_find(import.pin_rules, "SAME")->set_number, -1);
    EXPECT_EQ(mentor_rule_find(import.pin_rules, "UNKNOWN"), nullptr);
    EXPECT_EQ(mentor_rule_find(import.via_rules, "THRU")->set_number, thru->number);

    // physical layers in number order whatever the file's order
    int expected = 1;
    // Starting at 1 and rising by one also fails on a gap or a number entered twice, not just on a
    // wrong order.
    for (MentorPhysLayer* p = import.phys_layers; p; p = p->next)
        EXPECT_EQ(p->number, expected++);

    // net rules in inches, the layered one naming its layer; later fields skipped
    MentorNetRule* plain = mentor_net_rule_find(import.net_rules, "DEFAULT");
    ASSERT_NE(plain, nullptr);
    // An inch is 12700000 design units, so 0.01 inch gives 127000, 0.008 gives 101600 and 0.006
    // gives 76200.
    const int values[] = {127000, 101600, 101600, 101600, 76200, 76200, 152400};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(plain->values[i], values[i]) << i;
    EXPECT_EQ(plain->layer, nullptr);
    MentorNetRule* inner = mentor_net_rule_find(import.net_rules, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->values[6], 12700000);
    EXPECT_EQ(inner->layer, mentor_phys_layer_find(&import, "L3"));
    // SetUp left the units at kMkTn, so inches here come from reading the technology file.
    EXPECT_EQ(import.units, kMkIn);
}

TEST_F(MentorTechTest, ManyLayerLinesFollowTheDrillLayers)
{
    std::string layers;
    // 120 lines are more than the 100 numbers below the drill layers, so a plain count from 0
    // would run into layers 100 and 101.
    for (int i = 1; i <= 120; ++i)
        layers += "EXTRA_" + std::to_string(i) + " " + std::to_string(i) + " x 1\n";
    std::string tech;
    // Only EXTRA_1 to EXTRA_10 are made physical and take copper numbers 0 to 9. The other 110
    // lines follow the two drill layers, from 102 for EXTRA_11 to 102 + 109 = 211 for EXTRA_120.
    // No rule is given here, so no buried drill layer comes between.
    for (int i = 1; i <= 10; ++i)
        tech += "$$define_physical_layer(" + std::to_string(i) + ", \"P" + std::to_string(i) + "\", \"EXTRA_" +
                std::to_string(i) + "\");\n";
    ASSERT_EQ(read(layers, tech), 0) << import.error_text;
    EXPECT_STREQ(layer(9)->name, "EXTRA_10");
    EXPECT_STREQ(layer(100)->name, "Unplated");
    EXPECT_STREQ(layer(101)->name, "Plated-ThruHole");
    EXPECT_STREQ(layer(102)->name, "EXTRA_11");
    EXPECT_STREQ(layer(211)->name, "EXTRA_120");
}

TEST_F(MentorTechTest, BrokenStatementsStopWithALineMessage)
{
    struct Case {
        const char* name;
        const char* tech;
        const char* error;
    };
    const Case cases[] = {
        {"third layer name", "$$define_physical_layer(1, \"a\", \"PAD_1\", \"PAD_2\", \"x\");",
         "Line 1: Syntax Error: Unexpected String\n:x"},
        {"two names without a comma", "\n$$define_physical_layer(1, \"a\", \"PAD_1\" \"PAD_2\");",
         "Line 2: Syntax Error: Unexpected String\n:PAD_2"},
        {"cut off", "$$define_physical_layer(1, \"a\", \"PAD_1\",",
         "Line 1: Syntax Error: Unexpected End-of-File\n:"},
        {"number for a name", "$$define_physical_layer(1, 2);", "Line 1: Syntax Error in $$define_physical_layer\n:2"},
        {"missing comma", "$$define_rule_pin(\"r\" \"a\", \"b\");", "Line 1: Syntax Error in $$define_rule_pin\n:a"},
        {"field 8", "$$define_layer_net_rules(\"n\", 1,2,3,4,5,6,7, \"a\", \"b\");",
         "Line 1: Syntax Error in $$define_layer_net_rules\n:b"},
        {"net rule comma", "$$define_net_rules(\"n\", 1 2);", "Line 1: Syntax Error: Expected COMMA\n:2"},
        {"geometry statement", "$$create_board(\"b\");", "Line 1: Syntax Error in $$create_board\n:$$create_board"},
        {"no semicolon", "$$define_physical_layer(1, \"a\",) $$x;",
         "Line 1: Syntax Error in $$define_physical_layer\n:$$x"},
        // a statement cut at half loses its name and its ";": skipped, it
        // would swallow the statement after it (two copper layers gone)
        {"statement cut at half",
         "$$define_physical_layer(1, \"L1\", \"PAD_1\");\n$$define_physic\n"
         "$$define_physical_layer(2, \"L2\", \"PAD_2\");\n",
         "Line 3: Statement cut short: the next one begins before its \";\"\n:$$define_physical_layer"},
        {"skipped statement cut", "$$define_rule_underpad(\"u\",\n$$define_physical_layer(2, \"L2\", \"PAD_2\");",
         "Line 2: Statement cut short: the next one begins before its \";\"\n:$$define_physical_layer"},
    };
    for (const Case& c : cases) {
        // The lists of the previous case must be freed before the memset, which would otherwise
        // drop the only pointers to them. Zeroing also clears the abort flag and error text, so
        // each case sees only its own message.
        mentor_import_free(&import);
        std::memset(&import, 0, sizeof import);
        import.state = state;
        EXPECT_EQ(read("PAD_1 1 x 1\nPAD_2 2 x 1\n", c.tech), 1) << c.name;
        EXPECT_STREQ(import.error_text, c.error) << c.name;
        EXPECT_EQ(std::string(import.message_title), home.file("tech")) << c.name;
        // The reader leaves no current file behind on the failing path either.
        EXPECT_EQ(import.current_file, nullptr);
    }
}

TEST_F(MentorTechTest, UnopenableTechnologyFileAborts)
{
    frame_test::write_file(home.file("layers"), "PAD_1 1 x 1\n");
    str_copy_n(import.layers_path, home.file("layers").c_str(), sizeof import.layers_path);
    str_copy_n(import.technology_path, home.file("missing").c_str(), sizeof import.technology_path);
    // The layers file is good, so the failure comes from the technology file alone. It is reported
    // without a path as title, unlike a syntax error, and before the fixed drill layers are made.
    mentor_read_layers(&import);
    EXPECT_EQ(mentor_read_technology(&import), 1);
    EXPECT_STREQ(import.error_text, "Can not OPEN Technology file");
    EXPECT_STREQ(import.message_title, "");
    EXPECT_EQ(layer(100), nullptr);
}

TEST_F(MentorTechTest, FixtureDirectoryImportsItsLayersThroughTheDispatcher)
{
    undo_set_recording(1);
    // the data files stay in the source tree: the side file goes to a copy
    const std::string dir = home.file("board/");
    // The target does not exist yet, so cp makes it the copy itself and does not put the fixture
    // directory inside it.
    ASSERT_EQ(std::system(("cp -r '" + kBoard + "' '" + dir + "'").c_str()), 0);
    // import_cad@ 6, flag, directory; its technology file has statements
    // the import passes over
    plat::expect_box(dir + ": 3 record(s) passed over.", plat::IDOK);
    EXPECT_EQ(cad_import_dispatch(state, 6, 0, dir.c_str()), 1);
    EXPECT_EQ(state->settings->cad_file_kind, 1026);
    EXPECT_EQ(plat::unexpected_report(), "");
    // kept: the copper of every physical layer, layers with data; renumbered
    // from 0 below 100 and from 100 on
    const struct {
        int number;
        const char* name;
    } kept[] = {{0, "PAD_1"}, {1, "SIGNAL_2"}, {2, "SIGNAL_3"}, {3, "SIGNAL_4"}, {4, "SIGNAL_5"}, {5, "PAD_2"},
                {100, "Plated-ThruHole"}, {101, "POWER_2"}, {102, "SILKSCREEN_1"}, {103, "SILKSCREEN_2"},
                {104, "BOARD_OUTLINE"}};
    int count = 0;
    // The limit is asserted before kept[count] is read, so a surplus layer stops the test instead
    // of indexing past the table. The count after the loop catches the opposite case, a list that
    // ends early.
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l), ++count) {
        ASSERT_LT(count, 11);
        EXPECT_EQ(l->number, kept[count].number);
        EXPECT_STREQ(l->name, kept[count].name);
    }
    EXPECT_EQ(count, 11);
    EXPECT_EQ(undo_recording(), 1);
    EXPECT_EQ(std::string(state->file_names[state->current_editor]), "BRD.pcb");
    // the unplaced footprint is gone
    LibList* library = dsn_footprint_list(state, 0);
    ASSERT_NE(library->first, nullptr);
    EXPECT_STREQ(library->first->name, "DIP2");
    EXPECT_EQ(library->first->next, nullptr);
    // two components, the bottom one turned 90 -> 270, five plated hits
    auto* u1 = static_cast<Component*>(dsn_component_list(state)->first);
    ASSERT_NE(u1, nullptr);
    ASSERT_NE(u1->next, nullptr);
    EXPECT_EQ(u1->x, 500000);
    EXPECT_EQ(u1->next->rotation, 270.0);
    EXPECT_EQ(u1->next->mirror, 2);
    int hits = 0;
    // After renumbering, layer 100 is the plated drill layer, which was 101 when the technology
    // file was read alone; the unplated one was dropped for having no data.
    for (auto* path = static_cast<NcPath*>(lyr_nc_paths(layer(100))->first); path; path = path->next)
        for (NcLoc* hit = nc_drill_hits(path); hit; hit = hit->next)
            ++hits;
    EXPECT_EQ(hits, 8);  // four pins and four vias
    NetRec* gnd = static_cast<CompPin*>(cmp_pins(u1)->first)->net;
    ASSERT_NE(gnd, nullptr);
    EXPECT_STREQ(gnd->name, "GND");
    // the traces file: one three-point trace on SIGNAL_3 ending in a via, a solid fill on SIGNAL_4
    Item* trace = itm_first(net_items(gnd));
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(itm_kind(trace), kItemLine);
    EXPECT_STREQ(trace->layer->name, "SIGNAL_3");
    EXPECT_EQ(vtx_count(itm_vertices(trace)), 3);
    Item* fill = itm_next(trace);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(itm_kind(fill), kItemPoly);
    EXPECT_STREQ(fill->layer->name, "SIGNAL_4");
    EXPECT_EQ(itm_next(fill), nullptr);
    auto* via = static_cast<Via*>(net_vias(gnd)->first);
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(via->x, 1000000);
    EXPECT_EQ(via->y, 750000);
    ASSERT_NE(via->next, nullptr);  // the plane via
    EXPECT_EQ(via->next->x, 3500000);
    EXPECT_EQ(via->next->next, nullptr);
    // The side file pairs a net name that is too long with its short form, here the first 15
    // characters.
    EXPECT_EQ(frame_test::read_file(dir + "zemwasis.net"), "SIGNAL_NAME_LONGER_THAN_15 : SIGNAL_NAME_LON\n");
    // the directory's font "std" was loaded first (the job reset frees it with its styles)
    FontRec* font = font_find_by_name(state, "std");
    ASSERT_NE(font, nullptr);
    // Code 65 is the letter A; a first stroke shows that the glyph was filled from the file and
    // not just the font record made.
    EXPECT_NE(font_glyph(font, 65)->first_stroke, nullptr);
}

// The whole fixture directory, plane flag set (hatches kept, outline fills'
// plane areas asking for thermals), dumped as the design file writes it with
// the padstacks and every drill layer's hits; KORVEL_UPDATE_GOLDEN writes the
// golden instead.
TEST_F(MentorTechTest, FixtureDirectoryDumpsToItsGolden)
{
    const std::string dir = home.file("board/");
    ASSERT_EQ(std::system(("cp -r '" + kBoard + "' '" + dir + "'").c_str()), 0);
    plat::expect_box(dir + ": 3 record(s) passed over.", plat::IDOK);
    // The third argument is the plane flag, 1 here and 0 in the test above.
    ASSERT_EQ(cad_import_dispatch(state, 6, 1, dir.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    std::ostringstream dump;
    dump << design_test::data_snapshot(state);
    dump << design_test::written_by([&](std::FILE* f) { dsn_write_padstacks(state, f); });
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
        // Layers without a drill path list are passed over, so only those that have one add lines
        // to the dump.
        if (!lyr_nc_paths(l))
            continue;
        for (auto* path = static_cast<NcPath*>(lyr_nc_paths(l)->first); path; path = path->next) {
            dump << "drill " << l->number << ' ' << l->name << " tool " << path->tool << ':';
            for (NcLoc* hit = nc_drill_hits(path); hit; hit = hit->next)
                dump << ' ' << hit->x << ',' << hit->y;
            dump << '\n';
        }
    }
    dump << "side file: " << frame_test::read_file(dir + "zemwasis.net");
    // custom aperture names count on over the whole run
    const std::string text = std::regex_replace(dump.str(), std::regex("CadxCAP[0-9]+"), "CadxCAP#");
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/mentor/board.txt";
    // With the variable set the test writes the file and returns without comparing, so such a run
    // proves nothing about the result.
    if (std::getenv("KORVEL_UPDATE_GOLDEN")) {
        frame_test::write_file(golden, text);
        return;
    }
    EXPECT_EQ(text, frame_test::read_file(golden));
}

// Broken traces and font files in an otherwise whole directory: the box
// names the file and the line, the open design and the undo switch stay.
// Font strokes before any character are damage; those of a character
// outside 32-127 are dropped, and the import goes on.
TEST_F(MentorTechTest, BrokenTracesAndFontFilesKeepTheOpenDesign)
{
    struct Case {
        const char* file;
        const char* text;
        const char* message;  // empty: the import succeeds
    };
    const Case cases[] = {
        {"traces", "# TRACES FILE FORMAT\nUNITS TN\nST 1 1 6 0\nXRF 7 SIGNAL_1\n",
         "Line 4: Syntax Error: Unexpected String\n:7"},
        {"traces", "# TRACES FILE FORMAT\nSEG 0 0 1 10\n", "Line 2: Syntax Error: Unexpected String\n:1"},
        {"traces", "# TRACES FILE FORMAT\nST 1 1 6 0\nSEG 0 0 x 10\n", "Line 3: Syntax Error in SEG\n:x"},
        {"traces", "# TRACES FILE FORMAT\nARE \"$NONE\" \"SIGNAL_1\" S x 1\n", "Line 2: Syntax Error in ARE\n:x"},
        {"std", "B 10\nH 100\nC 65\nI 0 0\nQ 1\n", "Line 5: Invalid font line\n"},
        {"std", "B 10\nI 0 0\nT 5 5\nC 65\nI 0 0\nT 5 10\n", "Line 2: I record: a stroke before any character\n"},
        {"std", "B 10\nC 200\nI 1 1\nT 2 2\nC 65\nI 0 0\nT 5 10\n", ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own directory, broken0/, broken1/ and so on, so a file damaged for
        // one case cannot reach the next.
        const std::string dir = home.file("broken" + std::to_string(&c - cases) + "/");
        ASSERT_EQ(std::system(("cp -r '" + kBoard + "' '" + dir + "'").c_str()), 0);
        frame_test::write_file(dir + c.file, c.text);
        LayerRec* kept = lyr_find(state->current_list, 3);
        ASSERT_NE(kept, nullptr);
        // The name is a marker: a successful import brings its own layer 3, called SIGNAL_4, so
        // "Kept" survives only if the open design was not replaced.
        str_copy_n(kept->name, "Kept", sizeof kept->name);
        undo_set_recording(1);
        const std::size_t before = plat::ui_log().size();
        // A failure shows two boxes in this order, the syntax message under the file's path and
        // then the closing notice for the directory. They must be announced before the import
        // starts, because it shows them while it runs.
        if (*c.message) {
            plat::expect_box(dir + c.file, plat::IDOK);
            plat::expect_box("The Board Station file " + dir + " was not imported", plat::IDOK);
        } else {
            plat::expect_box(dir + ": 3 record(s) passed over.", plat::IDOK);
        }
        EXPECT_EQ(cad_import_dispatch(state, 6, 0, dir.c_str()), *c.message ? 0 : 1) << c.text;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.text;
        EXPECT_EQ(undo_recording(), 1) << c.text;
        if (!*c.message) {
            // no box but the list of the technology statements passed over
            for (std::size_t i = before; i < plat::ui_log().size(); ++i)
                EXPECT_TRUE(plat::ui_log()[i].kind != "box" ||
                            plat::ui_log()[i].text.find("record(s) passed over.") != std::string::npos)
                    << plat::ui_log()[i].text;
            // Character 200 and its strokes were dropped, while the strokes of character 65 that
            // follow it were stored.
            FontRec* font = font_find_by_name(state, "std");
            ASSERT_NE(font, nullptr);
            EXPECT_NE(font_glyph(font, 65)->first_stroke, nullptr);
            continue;
        }
        // At least two new entries are needed for the next line to be about this case: the closing
        // notice comes last, and the message with the line number is the one before it.
        ASSERT_GT(plat::ui_log().size(), before + 1) << c.text;
        EXPECT_EQ(plat::ui_log()[plat::ui_log().size() - 2].text, c.message) << c.text;
        ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr) << c.text;
        EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept") << c.text;
    }
}

// Cancel on any of the import's meters (font, layers, technology, layer
// creation, geometries, components, nets, traces, the fill's polygon engine,
// traces again, thermals, drill data): no message, the open design kept,
// the undo switch restored.
TEST_F(MentorTechTest, CancelOnAnyMeterKeepsTheOpenDesign)
{
    const std::string dir = home.file("board/");
    ASSERT_EQ(std::system(("cp -r '" + kBoard + "' '" + dir + "'").c_str()), 0);
    // Round n lets n meters run through and cancels the next, so round 0 stops at the font and
    // round 11 lets eleven pass and stops at the drill data. The plane flag is set in the call
    // below because thermals have a meter of their own.
    for (int meter = 0; meter < 12; ++meter) {
        LayerRec* kept = lyr_find(state->current_list, 3);
        ASSERT_NE(kept, nullptr);
        // The same marker as in the test above: a design replaced by the import would lose the
        // name.
        str_copy_n(kept->name, "Kept", sizeof kept->name);
        undo_set_recording(1);
        for (int passed = 0; passed < meter; ++passed)
            plat::expect_dialog("MeterDlgBox", {});
        plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
        const std::size_t before = plat::ui_log().size();
        EXPECT_EQ(cad_import_dispatch(state, 6, 1, dir.c_str()), 0) << meter;
        // An expectation left over would mean that the import showed fewer meters than the round
        // counts on, so the Cancel was never pressed.
        EXPECT_TRUE(plat::unused_expectations().empty()) << meter;
        for (std::size_t i = before; i < plat::ui_log().size(); ++i)
            EXPECT_NE(plat::ui_log()[i].kind, "box") << meter << ": " << plat::ui_log()[i].text;
        ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr) << meter;
        EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept") << meter;
        EXPECT_EQ(undo_recording(), 1) << meter;
    }
}

}  // namespace
