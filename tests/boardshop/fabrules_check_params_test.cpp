// The acid-trap, sliver and starved-thermal parameter sets: ids by value,
// newest first; their sections in the error-list block (golden), a saved
// design reopened with the same sets and block, and the lines the readers
// pass over. The run parameters the macro commands set, shared by both runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

#include "design_test_util.h"
#include "fabrules_err_fixture.h"
#include "frame_ui_fixture.h"

namespace {

using design_test::next_word;
using design_test::stream_of;
using design_test::written_by;

// Ids are handed out by what the lists already hold, so the expected ids and strings below count
// on lists that are empty when a test starts; the fixture empties them before and after it.
class CheckParamSets : public fabrules_test::ErrFixture {
protected:
    void SetUp() override
    {
        fabrules_test::ErrFixture::SetUp();
        // Sets left by an earlier test in the same process would shift the first id away from 1.
        free_sets();
    }
    void TearDown() override
    {
        free_sets();
        fabrules_test::ErrFixture::TearDown();
    }
    // The three calls take no design state: the lists do not belong to one test's state, so they
    // have to be emptied by hand here.
    static void free_sets()
    {
        acid_trap_params_free();
        sliver_params_free();
        starved_params_free();
    }
    std::string block() { return written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_error_lists(state, f), 0); }); }
    // true when the read noted a fault of the load (the file would be refused)
    bool read_sections(const std::string& text)
    {
        std::FILE* f = stream_of(text);
        dsn_fault_push();
        dsn_fault_begin(f, "test.pcb");
        // Feeds the top-level words to the design's dispatcher one at a time, as a section's
        // reader takes its own lines from the same stream. The loop ends at an empty word, the end
        // of the text, or as soon as a fault is noted, so nothing after a bad line is read.
        for (std::string head = next_word(f); !head.empty() && !dsn_faulted(); head = next_word(f)) {
            int stop = 0;
            dsn_dispatch_word(state, f, head.c_str(), &stop);
        }
        // Taken before the pop, which ends the fault scope opened for this text.
        const bool faulted = dsn_faulted() != 0;
        dsn_fault_pop();
        std::fclose(f);
        return faulted;
    }
    // "id:size/angle ..." of the acid-trap sets in list order
    static std::string acid_sets()
    {
        // Each entry ends in a space, the last one too, and an empty list gives an empty string;
        // expected texts must be written the same way.
        std::string out;
        for (AcidTrapParamSet* s = acid_trap_params_first(); s; s = s->next)
            out += std::to_string(s->id) + ":" + std::to_string(s->size) + "/" + std::to_string(s->angle) + " ";
        return out;
    }
    static std::string sliver_sets()
    {
        std::string out;
        for (SliverParamSet* s = sliver_params_first(); s; s = s->next)
            out += std::to_string(s->id) + ":" + std::to_string(s->width) + " ";
        return out;
    }
    static std::string starved_sets()
    {
        std::string out;
        for (StarvedThermalParams* s = starved_params_first(); s; s = s->next)
            out += std::to_string(s->id) + ":" + std::to_string(s->percent) + "/" + std::to_string(s->min_ties) + " ";
        return out;
    }
    // From empty lists this gives acid-trap ids 1 and 2, sliver id 1 and starved-thermal ids 1 and
    // 2. The golden file holds these values, so a change here needs a new golden file.
    static void fill()
    {
        acid_trap_param_id(101600, 45);
        acid_trap_param_id(254000, 30);
        sliver_param_id(101600);
        starved_param_id(50, 0);
        starved_param_id(60, 2);
    }
    static std::string golden()
    {
        // The path is joined without a separator, so KORVEL_SOURCE_DIR has to end in a slash.
        return frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/golden/design/check_param_sets.txt");
    }
};

TEST_F(CheckParamSets, EqualValuesShareAnIdAndANewOneTakesTheNext)
{
    EXPECT_EQ(acid_trap_param_id(101600, 45), 1);
    EXPECT_EQ(acid_trap_param_id(101600, 30), 2) << "another angle";
    EXPECT_EQ(acid_trap_param_id(254000, 45), 3) << "another size";
    // Asking again finds the oldest set behind two newer ones; the list text that follows shows
    // that the repeat neither added a set nor moved one.
    EXPECT_EQ(acid_trap_param_id(101600, 45), 1);
    EXPECT_EQ(acid_sets(), "3:254000/45 2:101600/30 1:101600/45 ") << "newest first";
    EXPECT_EQ(sliver_param_id(5), 1);
    EXPECT_EQ(sliver_param_id(6), 2);
    EXPECT_EQ(sliver_param_id(5), 1);
    EXPECT_EQ(starved_param_id(50, 0), 1);
    EXPECT_EQ(starved_param_id(50, 1), 2) << "another minimum-ties index";
    EXPECT_EQ(starved_param_id(51, 1), 3) << "another percentage";
    EXPECT_EQ(starved_param_id(50, 1), 2);
    // a design reset empties every list
    app_job_reset(state);
    // The joined text is empty only if all three lists are.
    EXPECT_EQ(acid_sets() + sliver_sets() + starved_sets(), "");
    EXPECT_EQ(acid_trap_param_id(7, 7), 1) << "ids start again at 1";
}

TEST_F(CheckParamSets, SectionsWriteTheGoldenBlockAndReopenUnchanged)
{
    fill();
    err_append(0, l0, 1, 2, 1, 0, 100, 200, 300, 50, 5, 0);
    err_append(1, l1, 1, 1, 1, 0, 10, 20, 30, 5, 5, 0);
    const std::string written = block();
    EXPECT_EQ(written, golden());
    const std::string saved = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "p.pcb"), 0); });
    // Taken before the lists are freed; the bars keep an entry of one list from being mistaken for
    // an entry of the next.
    const std::string before = acid_sets() + "| " + sliver_sets() + "| " + starved_sets();
    // With sets and errors gone from memory, whatever the comparisons after the read find must
    // have come from the saved text.
    free_sets();
    err_free_all(state);
    std::FILE* f = stream_of(saved);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(acid_sets() + "| " + sliver_sets() + "| " + starved_sets(), before);
    EXPECT_EQ(block(), golden()) << "saving the reopened design writes the same block";
    // Size 101600 belongs to set 1 and angle 30 to set 2, so the pair matches neither, and the
    // highest id read, 2, leads to 3.
    EXPECT_EQ(acid_trap_param_id(101600, 30), 3) << "the next id follows the highest read";
}

// Each text is the parameter section as the older top-level form: good
// lines are kept; a line not of three (four) whole numbers is a fault of the
// load; a word that is not the record ends the section.
TEST_F(CheckParamSets, ReadersRefuseBadLinesAndStopAtTheirEnd)
{
    const std::string long_word(300, 'X');
    // The last three fields are the lists expected after the read, in the form the fixture's list
    // functions return.
    struct Case {
        const char* name;
        std::string text;
        bool refused;
        std::string acid, sliver, starved;
    };
    // Several texts put a good line after the bad one: it must not appear, as reading stops at the
    // fault. A good line before the fault stays, so "2:30 " is expected although the load is
    // refused. The value 99999999999 exceeds the 32-bit limit of 2147483647. After the overlong
    // word the rest of the text falls to the top level, where it is neither stored nor a fault.
    const std::vector<Case> cases = {
        {"good lines", "*ACID_TRAP_ERROR\nACID_TRAP_ERROR 4 10 20 0\n*ACID_TRAP_ERROR_END\n", false, "4:10/20 ", "",
         ""},
        {"a record word of 300 characters ends the section",
         "*ACID_TRAP_ERROR\nACID_TRAP_ERROR" + long_word + " 1 2 3 0\nACID_TRAP_ERROR 4 10 20 0\n", false, "", "", ""},
        {"a letter among the numbers",
         "*ACID_TRAP_ERROR\nACID_TRAP_ERROR 1 x 3 0\nACID_TRAP_ERROR 4 10 20 0\n*ACID_TRAP_ERROR_END\n", true, "",
         "", ""},
        {"too few numbers", "*SLIVER_ERROR\nSLIVER_ERROR 1\nSLIVER_ERROR 2 30 0\n*SLIVER_ERROR_END\n", true, "", "",
         ""},
        {"one number too many", "*SLIVER_ERROR\nSLIVER_ERROR 1 30 0 0\n*SLIVER_ERROR_END\n", true, "", "", ""},
        {"beyond 32 bits", "*SLIVER_ERROR\nSLIVER_ERROR 1 99999999999 0\nSLIVER_ERROR 2 30 0\n*SLIVER_ERROR_END\n",
         true, "", "", ""},
        {"the end of the file inside a line", "*SLIVER_ERROR\nSLIVER_ERROR 2 30 0\nSLIVER_ERROR 3 4", true, "",
         "2:30 ", ""},
        {"thermals: a letter", "*STARVED_THERMAL_ERROR\nSTARVED_THERMAL_ERROR 1 5o 1\n"
                               "STARVED_THERMAL_ERROR 2 50 3\n*STARVED_THERMAL_ERROR_END\n",
         true, "", "", ""},
        {"thermals: the end of the file", "*STARVED_THERMAL_ERROR\nSTARVED_THERMAL_ERROR 2 50 3\n"
                                          "STARVED_THERMAL_ERROR 3",
         true, "", "", "2:50/3 "},
        {"in the block", "*ERROR_LISTS\n*STARVED_THERMAL_ERROR\nSTARVED_THERMAL_ERROR 2 50 3\n"
                         "*STARVED_THERMAL_ERROR_END\n*ERROR_LISTS_END\n",
         false, "", "", "2:50/3 "},
    };
    for (const Case& c : cases) {
        // Lines kept by one case, such as "4:10/20 " from the first, would otherwise show up in
        // the next.
        free_sets();
        EXPECT_EQ(read_sections(c.text), c.refused) << c.name;
        EXPECT_EQ(acid_sets(), c.acid) << c.name;
        EXPECT_EQ(sliver_sets(), c.sliver) << c.name;
        EXPECT_EQ(starved_sets(), c.starved) << c.name;
    }
}

// The parameter commands through the macro-command entry: the older forms
// clear the fix flag; the last command decides for either run.
TEST_F(CheckParamSets, ParameterCommandsShareTheRunParameters)
{
    // The values a1 to a5 are the command's arguments in the order posted; which parameter each
    // one sets differs between commands.
    struct Case {
        const char* name;
        int id;
        int a1, a2, a3, a4, a5;
        TrapSliverParams expected;
    };
    // The rows build on each other and must keep their order. The two fix commands change the flag
    // alone: setacidtrapfix@ expects 200, 30, 0, 1 from the row before it. In setsliverparms1@ the
    // arguments 300, 1, 0, 1 become size, layer restriction, removal and fix, while the angle
    // drops from 30 to 0.
    const Case cases[] = {
        {"setacidtrapparms1@", 11007, 100, 40, 1, 0, 1, {100, 40, 1, 0, 1}},
        {"setacidtrapparms@ (first value unused, fix cleared)", 10560, 9, 200, 30, 0, 1, {200, 30, 0, 1, 0}},
        {"setacidtrapfix@", 10639, 1, 0, 0, 0, 0, {200, 30, 0, 1, 1}},
        {"setsliverparms1@ (angle 0)", 11008, 300, 1, 0, 1, 0, {300, 0, 1, 0, 1}},
        {"setsliverparms@ (first value unused, fix cleared)", 10561, 9, 400, 0, 1, 0, {400, 0, 0, 1, 0}},
        {"setsliverfix@", 10688, 1, 0, 0, 0, 0, {400, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        cmd_macro_post(state, c.id, c.a1, c.a2, c.a3, c.a4, c.a5, "");
        // Read straight after the post, so the command must have taken effect by the time the call
        // returns. The same record is checked after acid-trap and sliver commands alike.
        const TrapSliverParams* p = trap_sliver_params();
        EXPECT_EQ(p->size, c.expected.size) << c.name;
        EXPECT_EQ(p->angle, c.expected.angle) << c.name;
        EXPECT_EQ(p->restrict_layers, c.expected.restrict_layers) << c.name;
        EXPECT_EQ(p->remove_old, c.expected.remove_old) << c.name;
        EXPECT_EQ(p->fix, c.expected.fix) << c.name;
    }
}

}  // namespace
