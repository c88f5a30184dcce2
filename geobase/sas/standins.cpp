// Stand-ins for operations of the area algebra whose parts are not built
// yet: the grid stems of the polygon-algebra map.
#include "plat/standin.h"
#include "sas_algb.h"

int AlgbMap::CreateStem1(SAS_Scan*)
{
    STANDIN();
    return 0;
}
