// The tester's records in the design file: a design holding every section
// (test points of all kinds, the fixture rule with its filters, definitions,
// stagger and drill rule, both fixtures with view, plates, pins with holes,
// stiffeners, grids and errors) opens and saves back byte for byte; a new
// design writes none of the list sections; older test point lines and the
// four general filter forms read as they always did.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "design_test_util.h"

namespace {

class TestfixDesign : public design_test::StartedDesign {
protected:
    // fixtures made later take the last width and height set, also by a
    // read: put the start-up sizes back for the tests that follow
    void TearDown() override
    {
        if (::Fixture* top = tf_top_fixture(state)) {
            tf_fixture_set_width(top, 254000000);
            tf_fixture_set_height(top, 254000000);
        }
        design_test::StartedDesign::TearDown();
    }
    std::string open_and_save(const std::string& text)
    {
        app_job_reset(state);
        std::FILE* f = design_test::stream_of(text);
        EXPECT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
        return design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "testfix_all.pcb"), 0); });
    }
};

const char* const kTfdListSections[] = {"TFTESTPTS", "TFPINDEFS", "TFTOOLDEFS", "TFPLATES", "TFPINS",
                                        "TFTOOLPINS", "TFPINHLS", "TFGRIDS",   "TFERRORS"};

bool tfd_has_line(const std::string& text, const char* word)
{
    return text.find(std::string("\n") + word + "\n") != std::string::npos;
}

TEST_F(TestfixDesign, EverySectionOpensAndSavesBackByteForByte)
{
    const std::string original =
        frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/design/testfix_all.pcb");
    ASSERT_FALSE(original.empty());
    const std::string first = open_and_save(original);
    // KORVEL_TESTFIX_RESAVED names a file that receives the text saved, to
    // see where a changed writer differs from the fixture
    if (const char* resaved = std::getenv("KORVEL_TESTFIX_RESAVED"))
        frame_test::write_file(resaved, first);
    // what the file holds arrived in the records
    NetRec* net = net_find(state, "TP1");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(tp_count(net), 5);
    ListHead* points = net_test_points(net);
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(tp_objcode(tp_find_by_id(points, code)), code);
    ::Fixture* top = tf_top_fixture(state);
    ::Fixture* bottom = tf_bottom_fixture(state);
    EXPECT_EQ(tf_fixture_side(top), 1);
    EXPECT_EQ(tf_fixture_side(bottom), 2);
    EXPECT_EQ(tf_fixture_width(top), 304800000);
    EXPECT_EQ(tf_fixture_drilled(top), 2);
    EXPECT_EQ(tf_plate_count(tf_fixture_plates(top)), 4);
    EXPECT_EQ(tf_plate_count(tf_fixture_plates(bottom)), 4);
    EXPECT_EQ(tf_pin_count(tf_fixture_probes(top)), 1);
    EXPECT_EQ(tf_pin_count(tf_fixture_stiffeners(top)), 1);
    EXPECT_EQ(tf_errors_count_collision(tf_fixture_errors(top)), 1);
    // the probe names the probed point, which names the probe back
    ProbePin* probe = static_cast<ProbePin*>(tf_fixture_probes(top)->first);
    EXPECT_EQ(tf_pin_testpt(state, probe), tp_find_by_id(points, 2));
    EXPECT_EQ(tp_probe_pin_of(tf_fixture_probes(top), tp_find_by_id(points, 2)), probe);
    FixtureRule* rule = tf_rule_of(state);
    EXPECT_EQ(tf_rule_has(rule, 3), 1);
    EXPECT_EQ(tf_pindef_count(tf_rule_probe_defs(rule)), 2);
    EXPECT_STREQ(tf_pindef_find(tf_rule_probe_defs(rule), 1)->attrib, "spring loaded");
    EXPECT_EQ(tf_rule_threshold(rule), 1016000);
    EXPECT_EQ(tf_rule_defl_mode(rule), 2);
    EXPECT_EQ(tf_view_word(tf_fixture_view(bottom), 4), 0);
    EXPECT_EQ(first, original);
    EXPECT_EQ(open_and_save(first), first);
}

TEST_F(TestfixDesign, ANewDesignWritesNoListSections)
{
    app_job_reset(state);
    const std::string text =
        design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "new.pcb"), 0); });
    for (const char* word : kTfdListSections)
        EXPECT_FALSE(tfd_has_line(text, word)) << word;
    // the rule and both fixture blocks are always there
    for (const char* word : {"*TESTFIXTURE_RULE", "Test_Fixture_Component_Side", "Test_Fixture_Solder_Side"})
        EXPECT_TRUE(tfd_has_line(text, word)) << word;
}

TEST_F(TestfixDesign, OlderTestPointLinesReadAsUnknownObjects)
{
    app_job_reset(state);
    NetRec* net = net_find_or_create(state, "OLD");
    ASSERT_NE(net, nullptr);
    std::FILE* f = design_test::stream_of("TEST_POINT 100 200 9 1 4\n"
                                          "STRAY\n"
                                          "TEST_POINT2 300 400 9 3 -1 77 88\n"
                                          "test_point 100 200 9 1 6\n"  // same object and side: dropped
                                          "*END_TEST_POINTS\nNEXT");
    EXPECT_EQ(tp_read_old_section(state, net, f, "TEST_POINT", "TEST_POINT2", "*END_TEST_POINTS"), 1);
    EXPECT_EQ(design_test::next_word(f), "NEXT");
    std::fclose(f);
    ASSERT_EQ(tp_count(net), 2);
    auto* a = static_cast<TestPoint*>(net_test_points(net)->first);
    TestPoint* b = a->next;
    const struct {
        TestPoint* tp;
        int id, x, y, side, aperture;
    } want[] = {{a, 1, 100, 200, 1, 4}, {b, 2, 300, 400, 3, -1}};
    for (const auto& w : want) {
        EXPECT_EQ(w.tp->id, w.id);
        EXPECT_EQ(w.tp->x, w.x);
        EXPECT_EQ(w.tp->obj_x, w.x);
        EXPECT_EQ(w.tp->obj_y, w.y);
        EXPECT_EQ(w.tp->side, w.side);
        EXPECT_EQ(w.tp->aperture, w.aperture);
        EXPECT_EQ(w.tp->probed, 0);
        EXPECT_EQ(w.tp->probed_side, 3);
        EXPECT_EQ(w.tp->objcode, 5);
        EXPECT_EQ(w.tp->end_point, 0);
        EXPECT_EQ(w.tp->net, net);
    }
}

TEST_F(TestfixDesign, GeneralFilterReadsItsFourLineForms)
{
    const struct {
        const char* name;
        const char* line;
        TestPointGenFilter want;  // top, bottom, end only, test all if few, offset, single, size
    } cases[] = {
        {"four numbers", "TESTPT_GENFILTER 1 1 0 1", {1, 1, 0, 1, 1, 0, 0}},
        {"with single point nets", "TESTPT_GENFILTER1 0 1 1 0 1", {0, 1, 1, 1, 0, 1, 0}},
        {"with offset size", "TESTPT_GENFILTER2 1 0 1 1 0 254000", {1, 0, 1, 1, 1, 0, 254000}},
        {"all seven", "TESTPT_GENFILTER3 1 1 0 1 1 0 127000", {1, 1, 0, 0, 1, 1, 127000}},
    };
    for (const auto& c : cases) {
        TestPointGenFilter g{};
        std::FILE* f = design_test::stream_of(std::string(c.line) + "\n*END_TESTPT_GENFILTER\nNEXT");
        EXPECT_EQ(tp_genfilter_read(&g, f), 1) << c.name;
        EXPECT_EQ(design_test::next_word(f), "NEXT") << c.name;
        std::fclose(f);
        EXPECT_EQ(g.apply_top_mask, c.want.apply_top_mask) << c.name;
        EXPECT_EQ(g.apply_bottom_mask, c.want.apply_bottom_mask) << c.name;
        EXPECT_EQ(g.end_points_only, c.want.end_points_only) << c.name;
        EXPECT_EQ(g.test_all_if_few, c.want.test_all_if_few) << c.name;
        EXPECT_EQ(g.offset, c.want.offset) << c.name;
        EXPECT_EQ(g.single_point_nets, c.want.single_point_nets) << c.name;
        EXPECT_EQ(g.offset_size, c.want.offset_size) << c.name;
    }
    // saved in the newest form, read back the same
    TestPointGenFilter g{1, 0, 1, 1, 0, 0, 254000}, back{};
    const std::string text = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(tp_genfilter_write(&g, f), 0); });
    EXPECT_EQ(text, "*TESTPT_GENFILTER\nTESTPT_GENFILTER3 1 0 1 0 0 1 254000\n*END_TESTPT_GENFILTER\n");
    std::FILE* f = design_test::stream_of(text.substr(text.find('\n') + 1));
    tp_genfilter_read(&back, f);
    std::fclose(f);
    EXPECT_EQ(back.test_all_if_few, 1);
    EXPECT_EQ(back.offset_size, 254000);
    EXPECT_EQ(back.end_points_only, 1);
}

}  // namespace
