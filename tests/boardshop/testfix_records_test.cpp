// The tester's records: test points in their nets with undo (a probed
// point takes its probe pin along and undo brings both back), the fixture
// record and its view words, the rule's macro commands, the definitions'
// sections (an attribute text is kept whole), pins (a long net name is cut),
// plates (a short plate text is refused), grids from a file with no spacing,
// and the drill size pick.
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "testfix/testfix.h"

#include "design_test_util.h"
#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// A journalling state on the shared design with one net; the fixtures and
// the net are emptied again when it ends.
struct TfrFixture {
    // Borrowed from the test design; the destructor empties what it holds but does not free it.
    AppState* s;
    NetRec* net = nullptr;
    explicit TfrFixture(const char* name) : s(model_test::journal_state(name))
    {
        undo_clear_all(s);
        net = net_create(s, net_list(s), "N1");
    }
    // The journal goes first: it can hold deleted points and pins, as the undo tests get the same
    // records back, so it is emptied before the lists they came from. Recording is then off while
    // the rest is removed, so the clean-up journals nothing.
    ~TfrFixture()
    {
        undo_clear_all(s);
        undo_set_recording(0);
        tf_fixture_clear(s, tf_top_fixture(s));
        tf_fixture_clear(s, tf_bottom_fixture(s));
        net_remove_all(s, net_list(s), 1);
        // The rule belongs to the shared design, so switches, filters and colours a test has set
        // would otherwise still be there for the next one.
        tf_rule_defaults(s, tf_rule_of(s));
    }
    // Puts a point on the net at (x, 0); y is left as tp_new() gives it. When the point repeats an
    // object location and side, tp_add() drops it, so the result of such a call must not be used.
    TestPoint* point(int id, std::int32_t x, int side)
    {
        TestPoint* tp = tp_new();
        tp->id = id;
        tp->x = tp->obj_x = x;
        tp->side = side;
        // Side 3 together with probed 0 is the state of a point without a probe; deleting a probe
        // returns the point to the same pair.
        tp->probed_side = 3;
        tp->net = net;
        tp_add(s, net_test_points(net), tp);
        return tp;
    }
};

TestPoint* tfr_first(NetRec* net) { return static_cast<TestPoint*>(net_test_points(net)->first); }

TEST(TestfixRecords, AddDropsADuplicateOfObjectAndSideAndNumbersFollowTheLast)
{
    TfrFixture f("TfrAdd");
    f.point(1, 100, 1);
    f.point(2, 100, 2);
    f.point(3, 100, 1);  // same object location and side as the first: dropped
    EXPECT_EQ(tp_count(f.net), 2);
    // The next number is one above the last record's: the list ends with point 2, so 3 is free
    // although a dropped point carried it.
    EXPECT_EQ(tf_next_id(net_test_points(f.net)), 3);
    EXPECT_EQ(tp_exists_at(net_test_points(f.net), 100, 0, 2), 1);
    // The side must match exactly: points on sides 1 and 2 at the same place do not add up to one
    // on side 3.
    EXPECT_EQ(tp_exists_at(net_test_points(f.net), 100, 0, 3), 0);
    EXPECT_EQ(tp_find_by_id(net_test_points(f.net), 0), nullptr);
    EXPECT_EQ(tp_any(f.s), 1);
    // the accessors' answers for no record
    EXPECT_EQ(tp_probed_side(nullptr), 3);
    EXPECT_EQ(tp_objcode(nullptr), 5);
    EXPECT_EQ(tp_aperid(nullptr), -1);
}

TEST(TestfixRecords, DeletingAProbedPointTakesItsProbeAndUndoBringsBothBack)
{
    TfrFixture f("TfrUndo");
    TestPoint* tp = f.point(1, 500, 1);
    Fixture* top = tf_top_fixture(f.s);
    // Point and pin refer to each other by value, not by pointer. The pin names its net and the
    // point's id (N1, 1); the point holds the pin's id and side (4, 1). Both halves must be set,
    // and the ids differ here so that a mix-up of the two would show.
    ProbePin* pin = tf_pin_new();
    pin->id = 4;
    pin->side = 1;
    tf_pin_set_net_name(pin, "N1");
    pin->testpt_id = 1;
    tf_pin_append(f.s, tf_fixture_probes(top), pin);
    tp->probed = 4;
    tp->probed_side = 1;
    // Empties the journal after the set-up, so the step begun below holds just the deletion and
    // one replay back undoes exactly that.
    undo_clear_all(f.s);
    undo_set_recording(1);
    undo_begin_step(f.s);
    EXPECT_EQ(tp_delete(f.s, net_test_points(f.net), tp), nullptr);
    EXPECT_EQ(tp_count(f.net), 0);
    EXPECT_EQ(tf_pin_count(tf_fixture_probes(top)), 0);
    // The second round shows that a redo leaves the step fit to be undone again.
    for (int round = 0; round < 2; ++round) {
        undo_replay_back(f.s);
        // The same record comes back, not a copy, so pointers taken before the deletion are valid
        // again after the undo.
        ASSERT_EQ(tfr_first(f.net), tp) << round;
        EXPECT_EQ(tf_fixture_probes(top)->first, pin) << round;
        EXPECT_EQ(tp->probed, 4) << round;
        EXPECT_EQ(tp->probed_side, 1) << round;
        undo_replay_forward(f.s);
        EXPECT_EQ(tp_count(f.net), 0) << round;
        EXPECT_EQ(tf_pin_count(tf_fixture_probes(top)), 0) << round;
    }
}

TEST(TestfixRecords, DeletingAProbeClearsItsPointAndUndoSetsItBack)
{
    TfrFixture f("TfrPinUndo");
    TestPoint* tp = f.point(1, 500, 2);
    Fixture* bottom = tf_bottom_fixture(f.s);
    ProbePin* pin = tf_pin_new();
    pin->id = 2;
    pin->side = 2;
    tf_pin_set_net_name(pin, "n1");  // names compare without regard to case
    pin->testpt_id = 1;
    tf_pin_append(f.s, tf_fixture_probes(bottom), pin);
    tp->probed = 2;
    tp->probed_side = 2;
    undo_clear_all(f.s);
    undo_set_recording(1);
    undo_begin_step(f.s);
    // Works from the pin's side of the link: net name and testpt_id lead to the point, which stays
    // in its net and merely loses its probe.
    tf_pin_delete_journalled(f.s, tf_fixture_probes(bottom), pin);
    EXPECT_EQ(tp->probed, 0);
    EXPECT_EQ(tp->probed_side, 3);
    undo_replay_back(f.s);
    EXPECT_EQ(tp->probed, 2);
    EXPECT_EQ(tp->probed_side, 2);
    undo_replay_forward(f.s);
    EXPECT_EQ(tp->probed, 0);
}

TEST(TestfixRecords, ClearingAllTestPointsTakesTheirProbes)
{
    TfrFixture f("TfrClear");
    TestPoint* tp = f.point(1, 500, 1);
    ProbePin* pin = tf_pin_new();
    pin->id = 1;
    tf_pin_set_net_name(pin, "N1");
    pin->testpt_id = 1;
    tf_pin_append(f.s, tf_fixture_probes(tf_top_fixture(f.s)), pin);
    tp->probed = 1;
    tp->probed_side = 1;
    // A point without a probe, so the clearing has to cope with both sorts in one pass.
    f.point(2, 900, 3);
    EXPECT_EQ(tp_clear_all(f.s), 1);
    EXPECT_EQ(tp_any(f.s), 0);
    EXPECT_EQ(tf_pin_count(tf_fixture_probes(tf_top_fixture(f.s))), 0);
}

// An older file's fixture drill tools inside the rule go into the design's
// fixture drill table, and the rule's later words are still read.
TEST(TestfixRecords, RuleReadsOlderFixtureDrillToolsIntoTheFixtureTable)
{
    TfrFixture f("TfrRuleOldTools");
    FixtureRule* rule = tf_rule_of(f.s);
    ASSERT_NE(rule, nullptr);
    // The tool block stands between two words of the rule. USEDEFLANGLE before it and MAXOVERSIZE
    // after it are both checked below, which shows that the reader picks the rule up again behind
    // *END_DRILLTOOLS.
    std::FILE* in = design_test::stream_of("USEDEFLANGLE 2\n*DRILLTOOLS1\n*DRILLTOOL1 1 900000 10 1\n"
                                           "*END_DRILLTOOLS\nTFDRLRULE\nMAXOVERSIZE 5\nEND_TFDRLRULE\n"
                                           "*END_TESTFIXTURE_RULE\n");
    EXPECT_EQ(tf_rule_read(f.s, rule, in), 1);
    std::fclose(in);
    EXPECT_EQ(rule->use_defl_angle, 2);
    EXPECT_EQ(rule->max_oversize, 5);
    NcToolTable* table = nc_tbl_find_by_name(nc_tbl_list(f.s), "Test Fixture Drill Tools");
    ASSERT_NE(table, nullptr);
    NcTool* tool = nc_tool_find(table, 1);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->size, 900000);
    // The fixture's destructor does not remove drill tables, so the one made by the read is
    // deleted here.
    nc_tbl_delete(f.s, nc_tbl_list(f.s), &table);
}

TEST(TestfixRecords, FixtureSizeViewWordsAndTheirMacroCommands)
{
    TfrFixture f("TfrFixture");
    Fixture* top = tf_top_fixture(f.s);
    EXPECT_EQ(tf_fixture_by_side(f.s, 1), top);
    EXPECT_EQ(tf_fixture_by_side(f.s, 2), tf_bottom_fixture(f.s));
    EXPECT_EQ(tf_fixture_by_side(f.s, 3), nullptr);
    // a new fixture takes the size set last
    tf_fixture_set_width(top, 300 * 78740);
    tf_fixture_set_height(top, 200 * 78740);
    Fixture* fresh = tf_fixture_new();
    EXPECT_EQ(fresh->width, 300 * 78740);
    EXPECT_EQ(fresh->height, 200 * 78740);
    // This fixture belongs to no design, so the test empties it and then frees the record itself;
    // the destructor does not reach it.
    tf_fixture_clear(f.s, fresh);
    mem_free(fresh, sizeof(Fixture));
    // The size set last is carried into fixtures made later, so the test does not leave its own
    // odd size behind. 254000000 is 20000 mil at 12700 units to the mil.
    tf_fixture_set_width(top, 254000000);
    tf_fixture_set_height(top, 254000000);
    // side 3 names no fixture: nothing happens
    EXPECT_EQ(mc_bn_view(f.s, 3, 5, 0), 0);
    EXPECT_EQ(mc_bn_view(f.s, 1, 5, 0), 1);
    EXPECT_EQ(top->view.show_plates, 0);
    // a hidden fixture reads its parts as hidden and saves them so
    mc_bn_view(f.s, 1, 5, 1);
    // Word 4 is the switch of the whole fixture. While it is 0, words 5 to 9 read as 0, yet the
    // stored fields keep their values, as show_plates does below.
    tf_view_set(&top->view, 4, 0);
    for (int word = 5; word <= 9; ++word)
        EXPECT_EQ(tf_view_word(&top->view, word), 0) << word;
    EXPECT_EQ(top->view.show_plates, 1);
    const std::string text =
        design_test::written_by([&](std::FILE* g) { EXPECT_EQ(tf_view_write(&top->view, g), 0); });
    EXPECT_NE(text.find("SHOWPLATES 0\n"), std::string::npos);
    // hiding and restoring a hidden fixture keeps its five switches off
    tf_fixture_hide_view(top);
    tf_fixture_restore_view(top);
    tf_view_set(&top->view, 4, 1);
    EXPECT_EQ(tf_view_word(&top->view, 5), 0);
    // Without a view the words have fixed answers: 76200 (6 mil) for word 3 and 1 for word 10.
    EXPECT_EQ(tf_view_word(nullptr, 3), 76200);
    EXPECT_EQ(tf_view_word(nullptr, 10), 1);
}

TEST(TestfixRecords, FilterMacroCommandsSetTheirFieldsAndTextsAreCut)
{
    TfrFixture f("TfrFilters");
    FixtureRule* rule = tf_rule_of(f.s);
    EXPECT_EQ(tf_rule_has(rule, 1), 1);
    EXPECT_EQ(mc_testpt_genfil(rule, 4, 1), 0);  // no field 4
    EXPECT_EQ(mc_testpt_genfil(rule, 7, 1), 0);
    EXPECT_EQ(mc_testpt_genfil(rule, 5, 1), 1);
    EXPECT_EQ(rule->gen_filter.single_point_nets, 1);
    mc_testpt_genfil_minsize(rule, 254000);
    EXPECT_EQ(rule->gen_filter.offset_size, 254000);
    mc_testpt_sidefil(rule, 2, 1, 0);
    mc_testpt_minsizefil(rule, 2, 12700);
    TestPointDcodeFilter* smt = tp_dfilter_find(&rule->dcode_filters, 2);
    ASSERT_NE(smt, nullptr);
    EXPECT_EQ(smt->bottom, 0);
    EXPECT_EQ(smt->top, 1);
    EXPECT_EQ(smt->min_size, 12700);
    // 100 characters keep their first 79; one trailing comma goes
    std::string long_text(99, '1');
    long_text += ",";
    // The third argument picks the text: 1 is top_only, 2 is bottom_only.
    mc_testpt_dcodefil(rule, 2, 1, long_text.c_str());
    EXPECT_EQ(std::strlen(smt->top_only), 79u);
    // Just the comma at the end goes; the one inside and the blank after it stay.
    mc_testpt_dcodefil(rule, 2, 2, "10:20, -15,");
    EXPECT_STREQ(smt->bottom_only, "10:20, -15");
    // There is no filter 6, so the command reports 0.
    EXPECT_EQ(mc_testpt_dcodefil(rule, 6, 0, "1"), 0);
    // the test point colours and size
    mc_testpt_setcolor(rule, 9, 10, 11);
    mc_testpt_setsize(rule, 254000);
    // Colours are numbered from 1, so 2 is the middle one of 9, 10, 11. A number past the third,
    // or no rule, gives colour 1.
    EXPECT_EQ(tf_rule_tp_color(rule, 2), 10);
    EXPECT_EQ(tf_rule_tp_color(rule, 4), 1);
    EXPECT_EQ(tf_rule_tp_size(rule), 254000);
    EXPECT_EQ(tf_rule_tp_color(nullptr, 1), 1);
}

TEST(TestfixRecords, DefinitionAttributesReadWholeAndEmpty)
{
    ListHead defs{};
    // Two traps for a reader that goes word by word: the first attribute text looks like an ID key
    // and must not turn id 3 into 7, and the empty one must not swallow the PADMAX line after it.
    std::FILE* f = design_test::stream_of("TFPINDEF\nID 3\nATTRIB ID 7\nTYPE 2\nEND_TFPINDEF\n"
                                          "TFPINDEF\nID 4\nATTRIB \nPADMAX 5\nMAXDEFLECTION 2.5\nEND_TFPINDEF\n"
                                          "END_TFPINDEFS\nNEXT");
    EXPECT_EQ(tf_pindefs_read(&defs, f), 1);
    // The reader stops right behind END_TFPINDEFS, so the caller can go on with the word that
    // follows.
    EXPECT_EQ(design_test::next_word(f), "NEXT");
    std::fclose(f);
    ASSERT_EQ(tf_pindef_count(&defs), 2);
    ProbeDef* a = tf_pindef_find(&defs, 3);
    ProbeDef* b = tf_pindef_find(&defs, 4);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(a->attrib, "ID 7");
    EXPECT_EQ(a->type, 2);
    EXPECT_STREQ(b->attrib, "");
    EXPECT_EQ(b->padmax, 5);
    EXPECT_DOUBLE_EQ(b->maxdeflection, 2.5);
    EXPECT_EQ(b->shaftdia, 254000);  // a missing key keeps its default
    // written back with the text, read again the same
    const std::string text =
        design_test::written_by([&](std::FILE* g) { EXPECT_EQ(tf_pindefs_write(&defs, g, "TFTOOLDEFS"), 0); });
    EXPECT_NE(text.find("\nATTRIB ID 7\n"), std::string::npos);
    // The closing word does not follow the title passed in: the list is opened as TFTOOLDEFS but
    // ends with END_TFPINDEFS, which is 14 characters with its line end.
    EXPECT_EQ(text.rfind("END_TFPINDEFS\n"), text.size() - 14);
    tf_pindefs_clear(&defs);
    // An empty list writes nothing at all, not even its title and closing word.
    EXPECT_EQ(design_test::written_by([&](std::FILE* g) { tf_pindefs_write(&defs, g, "TFPINDEFS"); }), "");
}

TEST(TestfixRecords, DeflectionAllowanceByAngleAndByDistance)
{
    FixtureRule rule{};
    rule.use_defl_angle = 1;
    ProbeDef* d = tf_pindef_new();
    d->id = 1;
    d->maxdeflection = 0.0;
    tf_pindef_append(&rule.probe_defs, d);
    // With an allowance of 0 degrees a straight pin passes and an offset of a single unit fails.
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 1, 0, 0, 0, 0, 1000.0), 1);
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 1, 0, 0, 1, 0, 1000.0), 0);
    d->maxdeflection = 45.0;
    // 45 degrees over a height of 1000 allow an offset of 1000, since the tangent is 1. The test
    // stays one unit to either side because the exact limit would hang on floating-point rounding.
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 1, 0, 0, 999, 0, 1000.0), 1);
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 1, 0, 0, 1001, 0, 1000.0), 0);
    rule.use_defl_angle = 2;
    // In mode 2 the limit is a distance, and the 45 set above does not enter into it: 1270000
    // units (100 mil) pass and one more fails. The height of 1.0 plays no part either; as an angle
    // this offset would be almost 90 degrees.
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 1, 0, 0, 1270000, 0, 1.0), 1);
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 1, 0, 0, 1270001, 0, 1.0), 0);
    // An id without a definition is refused even when there is no deflection.
    EXPECT_EQ(tf_pindef_deflection_ok(&rule, 2, 0, 0, 0, 0, 1.0), 0);
    tf_pindefs_clear(&rule.probe_defs);
}

// The definition for a feature: the smallest PADMAX above the aperture's
// smaller side among the definitions whose range and TYPE fit; ties keep the
// earlier one; one inch or more of slack is never taken.
TEST(TestfixRecords, ProbeDefinitionChoiceBySizeAndType)
{
    TfrFixture f("TfrPindefChoice");
    constexpr std::int32_t mil = 12700;
    struct Ap {
        int dcode, type, x, y;  // mils
    };
    const Ap apertures[] = {{30, 1, 50, 0}, {31, 3, 120, 70}, {32, 1, 20, 0},
                            {33, 1, 150, 0}, {34, 1, 80, 0},  {35, 1, 30, 0}};
    for (const Ap& a : apertures)
        ASSERT_EQ(apt_table_set_from_params(f.s->apertures, a.dcode, a.type, a.x * mil, a.y * mil, 0.0, nullptr,
                                            nullptr),
                  a.dcode);
    struct Def {
        int id, type, padmin, padmax;  // mils
    };
    // Judging by the cases below, TYPE 1 serves thru features, TYPE 2 SMT ones and TYPE 3 both.
    // For the round 50 as thru, definition 1 leaves 30 mil of slack and definitions 2 and 5 leave
    // 10 each, so 2 wins as the earlier. For the round 150, definition 3 would leave 50 but has
    // the wrong type, so 4 wins with 950.
    const Def defs[] = {{1, 1, 30, 80}, {2, 3, 40, 60}, {3, 2, 0, 200}, {4, 3, 0, 1100}, {5, 3, 40, 60}};
    ListHead list{};
    for (const Def& d : defs) {
        ProbeDef* p = tf_pindef_new();
        p->id = d.id;
        p->type = d.type;
        p->padmin = d.padmin * mil;
        p->padmax = d.padmax * mil;
        tf_pindef_append(&list, p);
    }
    struct Case {
        const char* name;
        int dcode, feature, id;
    };
    // Both ends of a range belong to it: 80 and 30 mil each still get definition 1. For the round
    // 20, definitions 1, 2 and 5 start too high, 3 has the wrong type and 4 leaves 1080 mil, over
    // the inch, so the answer is 0 for none.
    const Case cases[] = {
        {"round 50, thru: tie of 2 and 5 keeps 2", 30, 1, 2},
        {"round 50, SMT", 30, 2, 2},
        {"rectangle 120 x 70 takes its smaller side", 31, 1, 1},
        {"rectangle, SMT pad", 31, 4, 3},
        {"round 20: only an inch of slack fits", 32, 1, 0},
        {"round 150: under an inch of slack", 33, 3, 4},
        {"at PADMAX", 34, 1, 1},
        {"at PADMIN", 35, 1, 1},
        {"no type takes feature 5", 30, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tf_pindef_choose(f.s, &list, c.dcode, c.feature), c.id) << c.name;
    tf_pindefs_clear(&list);
}

TEST(TestfixRecords, PinNetNamesAreCutAndHolesReadBack)
{
    ListHead pins{};
    std::FILE* f = design_test::stream_of("TFPIN\nID 1\nNETNAME ABCDEFGHIJKLMNOPQRST\nTESTPTID 7\n"
                                          "TFPINHLS\nTFPINHL\nPLATEID 2\nCENTER 10 20\nDIAMETER 30\nEND_TFPINHL\n"
                                          "END_TFPINHLS\nEND_TFPIN\nEND_TFPINS\n");
    EXPECT_EQ(tf_pins_read(nullptr, &pins, f), 1);
    std::fclose(f);
    auto* pin = static_cast<ProbePin*>(pins.first);
    ASSERT_NE(pin, nullptr);
    // The 20 letters are cut to 15. The setter called further down cuts at the same length, so
    // names from a file and from code compare alike.
    EXPECT_STREQ(pin->net_name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(pin->testpt_id, 7);
    auto* hole = static_cast<PinHole*>(pin->holes->first);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->plate_id, 2);
    EXPECT_EQ(hole->y, 20);
    EXPECT_EQ(hole->diameter, 30);
    tf_pin_set_net_name(pin, "0123456789ABCDEFGHIJ");
    EXPECT_STREQ(pin->net_name, "0123456789ABCDE");
    tf_pin_free(pin);
}

TEST(TestfixRecords, PlateTextNeedsAllEightFieldsAndSpacingMeansAir)
{
    FixturePlate* p = tf_plate_new();
    EXPECT_EQ(p->type, 4);
    EXPECT_EQ(p->material, 1);  // a new plate is Spacing of Lexan
    // Seven fields, the material missing. The text is refused as a whole: the type stays 4 instead
    // of becoming 2, and the thickness stays at 1270000 (100 mil).
    EXPECT_EQ(tf_plate_parse(p, "2,1000,0,0,500,600,76200"), 0);
    EXPECT_EQ(p->type, 4);
    EXPECT_EQ(p->thick, 1270000);
    EXPECT_EQ(tf_plate_parse(p, "4,1000,-5,-10,500,600,7000,2"), 1);
    EXPECT_EQ(p->material, 2);  // an explicit material wins over Air
    EXPECT_STREQ(tf_plate_text(p), "4,1000,-5,-10,500,600,7000,2");
    ListHead plates{};
    // Keys take effect in file order, and TYPE 4 sets the material to Air (3). A material given
    // before it is therefore overwritten, as in the first plate, while one given after it stays,
    // as in the second. The key is spelled MATERAIL in the file format.
    std::FILE* f = design_test::stream_of("TFPLATE\nMATERAIL 2\nTYPE 4\nEND_TFPLATE\n"
                                          "TFPLATE\nTYPE 4\nMATERAIL 2\nEND_TFPLATE\nEND_TFPLATES\n");
    tf_plates_read(&plates, f);
    std::fclose(f);
    ASSERT_EQ(tf_plate_count(&plates), 2);
    EXPECT_EQ(static_cast<FixturePlate*>(plates.first)->material, 3);
    EXPECT_EQ(static_cast<FixturePlate*>(plates.last)->material, 2);
    tf_plates_clear(&plates);
    // This plate was not put in a list, so clearing the plates does not free it.
    mem_free(p, sizeof(FixturePlate));
}

TEST(TestfixRecords, AGridWithoutSpacingHasNoPointsAndSnapsNothing)
{
    Fixture fixture{};
    std::FILE* f = design_test::stream_of("TFGRID\nSPACING 0 0\nEND_TFGRID\nTFGRID\nEND_TFGRID\nEND_TFGRIDS\n");
    EXPECT_EQ(tf_grids_read(&fixture.grids, f), 1);
    std::fclose(f);
    auto* zero = static_cast<FixtureGrid*>(fixture.grids.first);
    auto* plain = static_cast<FixtureGrid*>(fixture.grids.last);
    EXPECT_EQ(plain->spacing_x, 1270000);  // a missing SPACING keeps 100 mil
    FixturePlate plate{};
    // A square of 200 mil, in the order left, top, right, bottom. At a spacing of 100 mil it gets
    // two points each way, 4 in all, not the 9 that counting both edges would give.
    const std::int32_t box[4] = {0, 2540000, 2540000, 0};
    std::memcpy(plate.dimension, box, sizeof box);
    tf_grids_regenerate(&plate, &fixture.grids);
    EXPECT_EQ(tf_grid_point_count(zero), 0);
    EXPECT_EQ(zero->id, 1);
    EXPECT_EQ(tf_grid_point_count(plain), 4);
    std::int32_t x = 123, y = -77;
    // The first grid has no points to snap to, and the second one's points do not draw the
    // position either.
    tf_grid_snap(&fixture, &x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, -77);
    tf_grids_clear(&fixture.grids);
}

TEST(TestfixRecords, DrillSizePickTakesTheSmallestFittingSize)
{
    const std::int32_t mil = 12700;
    const struct {
        const char* name;
        std::initializer_list<int> sizes;
        int d, a, b, want;
    } cases[] = {
        {"38 + 2 within 5", {60, 45, 40}, 38, 2, 5, 40},
        {"nothing within 1", {45, 60}, 38, 2, 1, 0},
        {"exact size", {40}, 38, 2, 0, 40},
        {"all too small", {30, 39}, 38, 2, 5, 0},
    };
    for (const auto& c : cases) {
        ListHead sizes{};
        for (int s : c.sizes)
            tf_drill_size_append(&sizes, s * mil);
        EXPECT_EQ(tf_drill_size_pick(&sizes, c.d * mil, c.a * mil, c.b * mil), c.want * mil) << c.name;
        // Picking must leave the list as it was, with no size taken out.
        EXPECT_EQ(tf_drill_size_count(&sizes), int(c.sizes.size())) << c.name;
        tf_drill_sizes_clear(&sizes);
        EXPECT_EQ(sizes.first, nullptr) << c.name;
    }
}

TEST(TestfixRecords, AlignmentPinLimitsDeletionAndClearKeepToolingOrigins)
{
    TfrFixture f("TfrAlign");
    ListHead* pins = tf_align_pin_list(f.s);
    ASSERT_NE(pins, nullptr);
    // The list belongs to the shared design and the fixture's destructor does not touch it, so the
    // test empties it before it starts and again at its end.
    align_pin_list_free_points(pins);
    undo_set_recording(1);
    undo_begin_step(f.s);
    AlignPin* top[3] = {};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(align_pin_limit_reached(f.s, 1, 1), 0) << i;
        top[i] = align_pin_new(f.s, pins, 1, 1, -1, i * 1000, 0);
        EXPECT_EQ(top[i]->number, i + 1);
    }
    // a fourth top pin is refused; the bottom side has room
    EXPECT_EQ(align_pin_limit_reached(f.s, 1, 1), 1);
    EXPECT_EQ(align_pin_limit_reached(f.s, 1, 2), 0);
    EXPECT_EQ(align_pin_exists(f.s, 1, 2), 0);
    // deleting pin 2 and adding again gives 4
    EXPECT_EQ(align_pin_delete(f.s, pins, top[1]), top[2]);
    // A gap in the numbers is not filled: the pins left are 1 and 3, so the new one gets 4. The
    // limit of three goes by how many pins there are, not by their numbers.
    EXPECT_EQ(align_pin_new(f.s, pins, 1, 1, -1, 5000, 0)->number, 4);
    // one tooling origin of each kind
    for (int kind : {2, 3}) {
        EXPECT_EQ(align_pin_limit_reached(f.s, kind, 0), 0) << kind;
        AlignPin* origin = align_pin_new(f.s, pins, kind, 0, -1, 7, 7);
        EXPECT_EQ(origin->number, 0);
        EXPECT_EQ(align_pin_limit_reached(f.s, kind, 0), 1) << kind;
        // Null starts the search at the head of the list; passing a pin goes on behind it.
        EXPECT_EQ(align_pin_next_of_kind(pins, kind, nullptr), origin);
        EXPECT_EQ(align_pin_next_of_kind(pins, kind, origin), nullptr);
    }
    EXPECT_EQ(undo_can_undo(f.s), 1);
    // "alignpt_clear@": the alignment pins go for good, the origins stay
    EXPECT_EQ(mc_alignpt_clear(f.s, pins), 1);
    // The command also empties the journal, so the removed pins cannot be brought back by undo.
    EXPECT_EQ(undo_can_undo(f.s), 0);
    // One sum checks both halves: each alignment pin left over would add 100, and the two origins
    // add 2 + 3 = 5.
    int kinds = 0;
    for (auto* p = static_cast<AlignPin*>(pins->first); p; p = p->next)
        kinds += p->kind == 1 ? 100 : p->kind;
    EXPECT_EQ(kinds, 5);
    undo_set_recording(0);
    align_pin_list_free_points(pins);
}

TEST(TestfixRecords, MarkersKeepNumberOrderAndMoveWhenAddedAgain)
{
    TfrFixture f("TfrMarkers");
    // Markers outlive a test because the fixture's destructor does not clear them, so leftovers in
    // any editor's list are removed first.
    marker_clear_all_editors(f.s);
    EXPECT_EQ(marker_any(f.s), 0);
    DbPoint at{};
    EXPECT_EQ(marker_current(f.s, &at), 0);
    // The arguments are number, x, y and size. The numbers come in the order 5, 2, 9, 7 so that
    // the list has to insert at its front, end and middle.
    mc_addmarker(f.s, 5, 50, 0, 1000);
    mc_addmarker(f.s, 2, 20, 0, 1000);
    mc_addmarker(f.s, 9, 90, 0, 1000);
    mc_addmarker(f.s, 7, 70, 0, 1000);
    auto numbers = [&] {
        std::string out;
        for (auto* m = static_cast<AlignPin*>(marker_list(f.s)->first); m; m = m->next)
            out += std::to_string(m->number) + " ";
        return out;
    };
    EXPECT_EQ(numbers(), "2 5 7 9 ");
    // an existing number moves, takes the size and becomes current
    mc_addmarker(f.s, 5, 55, 66, 2000);
    EXPECT_EQ(numbers(), "2 5 7 9 ");
    // Marker 7 was added last before this, so finding 5 at its new place shows that the repeated
    // add changed the current marker too.
    ASSERT_EQ(marker_current(f.s, &at), 1);
    EXPECT_EQ(at.x, 55);
    EXPECT_EQ(at.y, 66);
    // The list reads 2, 5, 7, 9, so the record after the first is marker 5.
    EXPECT_EQ(marker_size(static_cast<AlignPin*>(marker_list(f.s)->first)->next), 2000);
    // deleting the current last marker makes the first current
    mc_currentmarker(f.s, 9);
    EXPECT_EQ(mc_delmarker(f.s, 9), 1);
    marker_current(f.s, &at);
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(static_cast<AlignPin*>(marker_list(f.s)->last)->number, 7);
    EXPECT_EQ(mc_delmarker(f.s, 9), 0);
    EXPECT_EQ(mc_currentmarker(f.s, 8), 0);  // a missing number changes nothing
    marker_current(f.s, &at);
    EXPECT_EQ(at.x, 20);
    // another editor has its own list
    const int editor = f.s->current_editor;
    // Marker calls work on the list of current_editor. The old value must be back before
    // mc_clearmarkers(), or the command would clear the probe editor's empty list and leave these
    // markers standing.
    f.s->current_editor = kEditorProbe;
    EXPECT_EQ(marker_any(f.s), 0);
    f.s->current_editor = editor;
    EXPECT_EQ(mc_clearmarkers(f.s), 1);
    EXPECT_EQ(marker_any(f.s), 0);
    EXPECT_EQ(marker_current(f.s, &at), 0);
}

}  // namespace
