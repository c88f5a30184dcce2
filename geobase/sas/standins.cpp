// Stand-ins for operations of the area algebra whose parts are not built
// yet: each reports once through the assertion manager and does nothing.
#include "plat/standin.h"
#include "sas_area.h"
#include "sas_brt.h"
#include "ssmcheck.h"

int AreaData::CalculateArea2()
{
    STANDIN();
    static int reported = 0;
    if (!reported++)
        SSM_AssertFailed("Not implemented", "sas/SAS_Standins", __LINE__, static_cast<SSM_FailureType>(2), 0);
    return 0;
}

int AreaDecomposition(SAS_Scan*, int)
{
    STANDIN();
    static int reported = 0;
    if (!reported++)
        SSM_AssertFailed("Not implemented", "sas/SAS_Standins", __LINE__, static_cast<SSM_FailureType>(2), 0);
    return 0;
}
