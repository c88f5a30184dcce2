// Pin holes: run ids shared per minimum size, the run table through its
// design-file section (reversed by a save and reopen), sections cut short
// or holding a bad entry, the design reset emptying the table, and the
// settings of setpinholeparms@.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "design/design.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "design_test_util.h"

namespace {

using PhTable = std::vector<std::pair<int, int>>;

// Returns the run table as (id, size) pairs in the table's own order, so a test can compare
// contents and order at once. The loop stops at both the returned count and the 16 array slots;
// the tests here hold at most four entries.
PhTable ph_table()
{
    std::int32_t ids[16], sizes[16];
    const int n = cln_pin_hole_table_entries(ids, sizes, 16);
    PhTable out;
    for (int i = 0; i < n && i < 16; ++i)
        out.emplace_back(ids[i], sizes[i]);
    return out;
}

// Writes the section to a temporary file and reads it back byte by byte. tmpfile opens in binary
// mode, so line ends come back as plain \n and the result can be compared with a literal. The
// checks are EXPECT and not ASSERT because a fatal check cannot return from a function that has a
// return value.
std::string ph_written()
{
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(cln_pin_hole_table_write(nullptr, f, "*PIN_HOLE_ERROR", "PIN_HOLE_ERROR", "*PIN_HOLE_ERROR_END"), 0);
    std::rewind(f);
    std::string text;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        text += char(c);
    std::fclose(f);
    return text;
}

// reads the section body (the header already taken) from the text
int ph_read(const std::string& body)
{
    std::FILE* f = std::tmpfile();
    std::fputs(body.c_str(), f);
    // C requires a reposition between writing to and reading from the same stream; this one also
    // puts the reader at the start of the body.
    std::rewind(f);
    const int bad = cln_pin_hole_table_read(f, "*PIN_HOLE_ERROR_END");
    std::fclose(f);
    return bad;
}

// The table calls take no design state, so entries would outlive a test. Clearing before and after
// makes ids start from 1 in every test, which the expected numbers rely on.
class ToolsPinHole : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        cln_pin_hole_table_clear();
    }
    void TearDown() override
    {
        cln_pin_hole_table_clear();
        design_test::StartedDesign::TearDown();
    }
};

TEST_F(ToolsPinHole, RunIdsAreSharedPerSizeAndTheTableReversesOnReopen)
{
    // Not even the header and end lines are written when there are no entries.
    EXPECT_EQ(ph_written(), "") << "an empty table writes nothing";
    EXPECT_EQ(cln_pin_hole_run_id(50800), 1);
    EXPECT_EQ(cln_pin_hole_run_id(25400), 2);
    EXPECT_EQ(cln_pin_hole_run_id(50800), 1) << "the same size, the same run";
    EXPECT_EQ(cln_pin_hole_run_id(76200), 3);
    EXPECT_EQ(ph_table(), (PhTable{{3, 76200}, {2, 25400}, {1, 50800}})) << "newest first";
    const std::string text = ph_written();
    EXPECT_EQ(text, "*PIN_HOLE_ERROR\nPIN_HOLE_ERROR 3 76200\nPIN_HOLE_ERROR 2 25400\nPIN_HOLE_ERROR 1 50800\n"
                    "*PIN_HOLE_ERROR_END\n");
    cln_pin_hole_table_clear();
    // The reader expects the header line to be gone already: the first \n is at index 15, so the
    // body starts at 16 with "PIN_HOLE_ERROR 3 76200".
    EXPECT_EQ(ph_read(text.substr(text.find('\n') + 1)), 0);
    EXPECT_EQ(ph_table(), (PhTable{{1, 50800}, {2, 25400}, {3, 76200}})) << "each entry read goes to the head";
    // After the reopen the head entry has id 1, so counting on from the head would give 2 again.
    // The largest id, 3, gives 4.
    EXPECT_EQ(cln_pin_hole_run_id(12700), 4) << "the largest id + 1";
}

TEST_F(ToolsPinHole, ASavedDesignReopensWithTheTableReversed)
{
    LayerRec* layer = dsn_map_layer_or_create(state->lists[0], 0);
    ASSERT_NE(layer, nullptr);
    // Gives the pin-hole list one entry, so that the section following the run table is written
    // too.
    err_append(10, layer, 1, 1, 1, 0, 0, 10, 10, 0, 0, -1);
    cln_pin_hole_run_id(50800);
    cln_pin_hole_run_id(25400);
    const std::string saved =
        design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "p.pcb"), 0); });
    EXPECT_NE(saved.find("*PIN_HOLE_ERROR\nPIN_HOLE_ERROR 2 25400\nPIN_HOLE_ERROR 1 50800\n*PIN_HOLE_ERROR_END\n"
                         "*PIN_HOLES\n"),
              std::string::npos)
        << "the run table goes right before the pin-hole list";
    // List and table are both emptied first, so what the checks below find can only have come from
    // the saved text.
    err_free_all(state);
    cln_pin_hole_table_clear();
    std::FILE* f = design_test::stream_of(saved);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(ph_table(), (PhTable{{1, 50800}, {2, 25400}}));
    EXPECT_EQ(err_count(10), 1) << "the list after the table still read";
    err_free_all(state);
}

TEST_F(ToolsPinHole, ABadSectionStopsAndSaysSo)
{
    // body is what follows the header line; kept is the table expected afterwards. Entries read
    // before the bad spot stay in the table.
    struct Case {
        const char* name;
        const char* body;
        PhTable kept;
    };
    // The second body ends after the id 2 with no size, so that half entry is dropped whole. In
    // the third, the good entry "2 3" comes after the bad one and is not taken: reading stops at
    // the first error.
    const std::vector<Case> cases = {
        {"cut short after an entry", "PIN_HOLE_ERROR 1 50800\n", {{1, 50800}}},
        {"cut inside an entry", "PIN_HOLE_ERROR 1 50800\nPIN_HOLE_ERROR 2", {{1, 50800}}},
        {"a word for a number", "PIN_HOLE_ERROR x 50800\nPIN_HOLE_ERROR 2 3\n*PIN_HOLE_ERROR_END\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cln_pin_hole_table_clear();
        EXPECT_EQ(ph_read(c.body), 1);
        EXPECT_EQ(ph_table(), c.kept);
    }
    cln_pin_hole_table_clear();
    // The end line decides the result: alone it gives 0, while the empty text above, which lacks
    // it, gives 1.
    EXPECT_EQ(ph_read("*PIN_HOLE_ERROR_END\n"), 0) << "an empty section is good";
}

TEST_F(ToolsPinHole, TheDesignResetEmptiesTheTable)
{
    // Puts an entry in the table so that finding it empty after the reset means something.
    cln_pin_hole_run_id(50800);
    // The arguments go to min_size, electrical_only, remove_old and fix, in that order.
    cln_pin_hole_set_params(25400, 1, 0, 1);
    const PinHoleSettings* s = cln_pin_hole_settings();
    EXPECT_EQ(s->min_size, 25400);
    EXPECT_EQ(s->electrical_only, 1);
    EXPECT_EQ(s->remove_old, 0);
    EXPECT_EQ(s->fix, 1);
    app_job_reset(state);
    EXPECT_TRUE(ph_table().empty());
}

}  // namespace
