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

