// A macro that loads an ODB++ job and ends, or is stopped, before the
// conversion: the design the load set aside comes back with its name, and
// the next import may set it aside again.
#include <cstring>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "design/design.h"
#include "design_fixture.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_job.h"
#include "plat/testdriver.h"

namespace {

// a minimal job tree: matrix, fonts, one step with a layer of one line and one pad
void mop_tree(const std::string& job)
{
    for (const char* d : {"", "/matrix", "/fonts", "/misc", "/steps", "/steps/pcb", "/steps/pcb/layers",
                          "/steps/pcb/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=pcb\n}\nLAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n"
                           " POLARITY=POSITIVE\n}\n");
    frame_test::write_file(job + "/fonts/standard", "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0\n");
    frame_test::write_file(job + "/steps/pcb/stephdr", "UNITS=INCH\nX_DATUM=0\nY_DATUM=0\n");
    frame_test::write_file(job + "/steps/pcb/layers/top/features", "$0 r10\nL 0 0 1 0 0 P 0\nP 1 1 0 P 0 0\n");
}

struct MopCase {
    const char* name;
    const char* after_load;  // the macro's lines after the load
    long statement_limit;    // the run stops before this statement + 1 (0: none)
};

const MopCase kMopCases[] = {
    {"the macro ends", "", 0},
    {"the run is stopped", "import_odb_convert2cam@ \"JOB\"\n", 1},
};

class MacroOdbPlayback : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        for (const char* name : {"SysAttr.att", "standard.odb"})
            frame_test::write_file(std::string(path_program_dir()) + "/" + name,
                                   frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "boardshop/res/" + name));
    }
    void TearDown() override
    {
        mac_set_statement_limit(0);
        design_test::StartedDesign::TearDown();
    }
    // The open design marked: its first layer named "Kept", its name set.
    void mark()
    {
        auto* layer = lyr_find(state->current_list, 5);
        ASSERT_NE(layer, nullptr);
        str_copy_n(layer->name, "Kept", sizeof layer->name);
        str_copy_n(state->file_names[kEditorCam], "/boards/kept.pcb", kPathSize);
    }
    bool marked()
    {
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            if (!std::strcmp(l->name, "Kept"))
                return true;
        return false;
    }
    frame_test::TempDir dir;
};

std::string mop_replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(MacroOdbPlayback, PlaybackEndingBeforeTheConversionGivesTheDesignBack)
{
    const std::string job = dir.file("job");
    mop_tree(job);
    for (const MopCase& c : kMopCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(mark());
        const std::string macro = dir.file("load.mac");
        frame_test::write_file(macro, mop_replaced("import_odb@ \"JOB\"\n" + std::string(c.after_load), "JOB", job));
        mac_set_statement_limit(c.statement_limit);
        mac_run_file(state, macro.c_str(), 0, 0, 0, 0);
        mac_set_statement_limit(0);
        EXPECT_EQ(odb_import_job(), nullptr);
        EXPECT_TRUE(marked()) << "the design open before the load";
        EXPECT_STREQ(state->file_names[kEditorCam], "/boards/kept.pcb");
        // nothing is left aside: the next import may set the design aside
        JobAside* aside = app_job_set_aside(state);
        ASSERT_NE(aside, nullptr);
        app_job_give_back(state, aside);
        EXPECT_TRUE(marked());
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::test_begin();
    }
}

}  // namespace
