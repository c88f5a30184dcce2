// Every subsystem's interface header compiles together with the others, and
// its stand-ins report themselves once on standard error and return what
// their callers treat as failure.
#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "inspect/inspect.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "odb/odb.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct StandInCase {
    const char* name;
    bool (*fails)();  // calls the stand-in; true when it returned failure
};

const StandInCase kStandIns[] = {
    {"mc_layer_display", [] { return mc_layer_display(nullptr, 0) == 0; }},
    {"tango_import_file", [] { return tango_import_file(nullptr, 0, "") == 0; }},
};

}  // namespace

// A stand-in reports only once per process, and other tests of this program
// reach some of these first; so the check runs in a fresh process.
static void bridges_check_stand_ins()
{
    int bad = 0;
    for (const StandInCase& c : kStandIns) {
        testing::internal::CaptureStderr();
        bool first = c.fails();
        bool second = c.fails();
        std::string err = testing::internal::GetCapturedStderr();
        if (!(first && second) || err != std::string("stand-in: ") + c.name + "\n") {
            std::fprintf(stderr, "wrong: %s\n", c.name);
            bad = 1;
        }
    }
    std::exit(bad);
}

TEST(BridgesDeathTest, StandInsReportOnceAndReturnFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(bridges_check_stand_ins(), testing::ExitedWithCode(0), "");
}

TEST(Bridges, TablesAreEmptyUntilBuilt)
{
    EXPECT_EQ(hilite_list_active, 0);
}

TEST(Bridges, RecordsKeepTheirFixedSizes)
{
    EXPECT_EQ(sizeof(DrillSpec), 24u);
    EXPECT_EQ(sizeof(Box), 16u);
    EXPECT_EQ(sizeof(SysVarValue), 512u);
    EXPECT_EQ(sizeof(SelectionFilter::kinds), 71u);
    EXPECT_EQ(sizeof(SelectionFilter::dcodes), 9990u);
}
