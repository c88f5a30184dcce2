// Stand-ins for operations of the database whose parts are not built yet:
// the layer scanner's spatial index.
#include "plat/standin.h"
#include "sdb_database.h"
#include "sdb_geom.h"

void SDB_Scanner::InitializeScanner(int)
{
    STANDIN();
}

void SDB_Scanner::TerminateScanner(int)
{
    STANDIN();
}

void SDB_Scanner::MoveCursorsOff(DBD_GeomHdr*)
{
    STANDIN();
}

void SDB_Scanner::SetIndexUpdate()
{
    STANDIN();
}

// Memory estimate of a scan index: its counts belong to the scan-line engine.
long GetScanAllocatedSize(const SAS_Scan*)
{
    STANDIN();
    return 0;
}

long GetScanUsedSize(const SAS_Scan*)
{
    STANDIN();
    return 0;
}
