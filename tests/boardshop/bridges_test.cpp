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

#include <string>

namespace {

struct StandInCase {
    const char* name;
    bool (*fails)();  // calls the stand-in; true when it returned failure
};

const StandInCase kStandIns[] = {
    {"pst_mark_used_all", [] { return pst_mark_used_all(nullptr) == 0; }},
    {"cmp_users_update", [] { return cmp_users_update(nullptr, nullptr) == 0; }},
    {"cmp_delete", [] { return cmp_delete(nullptr, nullptr, nullptr, 0) == 0; }},
    {"lyr_bar_refresh", [] { return lyr_bar_refresh(nullptr) == 0; }},
    {"apt_table_highest", [] { return apt_table_highest(nullptr) == -1; }},
    {"font_find_simple", [] { return font_find_simple(nullptr) == nullptr; }},
    {"dsn_read", [] { return dsn_read(nullptr, 0, nullptr) == 0; }},
    {"dsn_write", [] { return dsn_write(nullptr, nullptr, "x.pcb") == 1; }},
    {"edit_filter_new", [] { return edit_filter_new(nullptr) == nullptr; }},
    {"macro_recording_active", [] { return macro_recording_active() == 0; }},
    {"pnl_model_new", [] { return pnl_model_new(nullptr) == nullptr; }},
    {"nc_tbl_find", [] { return nc_tbl_find(nullptr, 1) == nullptr; }},
    {"fp_enter_check", [] { return fp_enter_check(nullptr) == 0; }},
    {"err_list_count", [] { return err_list_count(0) == 0; }},
    {"aoi_job_new", [] { return aoi_job_new() == nullptr; }},
};

}  // namespace

TEST(Bridges, StandInsReportOnceAndReturnFailure)
{
    for (const StandInCase& c : kStandIns) {
        testing::internal::CaptureStderr();
        bool first = c.fails();
        bool second = c.fails();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(first && second) << c.name;
        EXPECT_EQ(err, std::string("stand-in: ") + c.name + "\n");
    }
}

TEST(Bridges, TablesAreEmptyUntilBuilt)
{
    EXPECT_EQ(sysvar_table[0].name, nullptr);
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
