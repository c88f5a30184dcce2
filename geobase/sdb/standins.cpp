// Stand-ins for operations of the database whose parts are not built yet:
// memory reports and garbage collection,
// the layer statistics report and the layer scanner's spatial index.
#include "plat/standin.h"
#include "sdb_database.h"
#include "sdb_geom.h"

void DBC_MiscGeomCtl::CollectGarbagePass1()
{
    STANDIN();
}

void DBC_MiscGeomCtl::CollectGarbagePass2()
{
    STANDIN();
}

void DBC_MiscGeomCtl::CollectGarbagePass3()
{
    STANDIN();
}

long DBC_MiscGeomCtl::GetAllocatedSize()
{
    STANDIN();
    return 0;
}

long DBC_MiscGeomCtl::GetUsedSize()
{
    STANDIN();
    return 0;
}

void DBC_GeomCtl::CollectGarbagePass1()
{
    STANDIN();
}

void DBC_GeomCtl::CollectGarbagePass2()
{
    STANDIN();
}

void DBC_GeomCtl::CollectGarbagePass3()
{
    STANDIN();
}

long DBC_GeomCtl::GetAllocatedSize()
{
    STANDIN();
    return 0;
}

long DBC_GeomCtl::GetUsedSize()
{
    STANDIN();
    return 0;
}

void DBC_StringCtl::CollectGarbagePass1()
{
    STANDIN();
}

void DBC_StringCtl::CollectGarbagePass2()
{
    STANDIN();
}

void DBC_StringCtl::CollectGarbagePass3()
{
    STANDIN();
}

long DBC_StringCtl::GetAllocatedSize()
{
    STANDIN();
    return 0;
}

long DBC_StringCtl::GetUsedSize()
{
    STANDIN();
    return 0;
}

void DBL_MultiLayer::PrintFragmentation(SFM_File*)
{
    STANDIN();
}

void SDB_Scanner::InitializeScanner(int)
{
    STANDIN();
}

void SDB_Scanner::TerminateScanner(int)
{
    STANDIN();
}

void SDB_Scanner::RemoveUnusedGeom()
{
    STANDIN();
}

void SDB_Scanner::UpdatePointers(DBM_AddressTable*)
{
    STANDIN();
}

void SDB_Scanner::UpdateList()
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
