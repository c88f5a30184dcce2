// Memory estimate of one scan index for the database statistics report: the
// record's fixed part, the slider's slots, the events and the two stores.
#include "sas_scan.h"
#include "sdb_database.h"

long GetScanAllocatedSize(const SAS_Scan* scan)
{
    if (!scan)
        return 0;
    return SDB_ScanMemorySize(scan->slider.line.capacity, 0, scan->events.arr.GetMaxCount(),
                              scan->crossPoints.mem.GetAllItemsCount(-1), scan->segStore.mem.GetAllItemsCount(-1));
}

long GetScanUsedSize(const SAS_Scan* scan)
{
    if (!scan)
        return 0;
    return SDB_ScanMemorySize(scan->slider.line.capacity, 0, scan->eventCount,
                              scan->crossPoints.mem.GetUsedItemsCount(-1), scan->segStore.mem.GetUsedItemsCount(-1));
}
