// Every subsystem's interface header compiles together with the others, and
// the records other subsystems share keep their sizes.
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
