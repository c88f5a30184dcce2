// Stand-ins for the area calculation and the multi-area sweep of the area
// algebra, which are not built yet: each reports once through the assertion
// manager and fails.
#include "plat/standin.h"
#include "sgu.h"
#include "ssmcheck.h"

namespace {

// Reports the missing operation once per call site.
void sgu_missing(int* reported, const char* what, int line)
{
    if (*reported)
        return;
    *reported = 1;
    SSM_AssertFailed(what, "sgu/SGU_Standins", line, static_cast<SSM_FailureType>(2), 0);
}

#define SGU_MISSING()                                            \
    do {                                                         \
        static int reported_ = 0;                                \
        sgu_missing(&reported_, "Not implemented", __LINE__);    \
    } while (0)

}  // namespace

int AreaData::CalculateAreas()
{
    STANDIN();
    SGU_MISSING();
    return 0;
}

int AreaData::MultiAreas()
{
    STANDIN();
    SGU_MISSING();
    return 0;
}

int AreaData::CalculateArea2()
{
    STANDIN();
    SGU_MISSING();
    return 0;
}

int AreaData::CalculateArea3()
{
    STANDIN();
    SGU_MISSING();
    return 0;
}

#undef SGU_MISSING
