// Stand-ins for operations of the area algebra whose parts are not built
// yet: each reports once through the assertion manager and does nothing.
#include "plat/standin.h"
#include "sas_algb.h"
#include "sas_area.h"
#include "sas_brt.h"
#include "ssmcheck.h"

int AlgbMap::CreateStem1(SAS_Scan*)
{
    STANDIN();
    return 0;
}
