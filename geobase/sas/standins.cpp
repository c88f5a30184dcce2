// Stand-ins for operations of the scan-line engine whose parts are not
// built yet: the pending update of a scanner.
#include "plat/standin.h"
#include "sas_scan.h"

int RunPendingUpdate(SAS_Scan*)
{
    STANDIN();
    return 0;
}
