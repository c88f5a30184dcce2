// Memory reports of a database: the statistics report (one line per record
// control and kind of record, the scan indexes of the layers and three
// totals), the fragmentation report that strings together the page reports,
// and the total sizes behind them.
#include "sdb_database.h"
#include "sfmfile.h"

namespace {

// Kilobytes of a byte count, truncated.
int stats_kb(long bytes)
{
    return static_cast<int>(bytes / 1024);
}

template <class D>
long stats_list_count(SYS_Ref head)
{
    // Follows the link from slot to slot until a zero reference, so a zero head gives 0. The time
    // taken grows with the length of the list.
    long n = 0;
    for (SYS_Ref r = head; r; r = DBM_Addr<DBM_FlexBase>(r)->GetNextFreeSlot())
        ++n;
    return n;
}

}  // namespace

// Estimates the bytes of an index from its counts. The slider part comes to 18 per slot once, plus
// 18 per slot and 84 more for each snapshot: 10 slots and 2 snapshots give 264 * 3 - 84 = 708.
// With 100 events, 5 cross points and 3 segments the sum is 1000 + 708 + 1600 + 40 + 264 = 3612.
long SDB_ScanMemorySize(long sliderSlots, long snapshots, long events, long crossPoints, long segments)
{
    const long slider = (18 * sliderSlots + 84) * (snapshots + 1) - 84;
    return 1000 + slider + 16 * events + 8 * crossPoints + 88 * segments;
}

long DBS_Database::GetTotalGeomCount() const
{
    long n = 0;
    // The lambda captures n by reference, so the layers all add to the one local sum; with no
    // layer visited the result is 0.
    ForEachLayer([&n](DBL_MultiLayer* ml) { n += ml->GetGeomCount(); });
    return n;
}

long DBS_Database::GetTotalGeomAllocatedSize() const
{
    long n = 0;
    ForEachLayer([&n](DBL_MultiLayer* ml) { n += ml->GetAllocatedSize(); });
    return n;
}

long DBS_Database::GetTotalGeomUsedSize() const
{
    long n = 0;
    ForEachLayer([&n](DBL_MultiLayer* ml) { n += ml->GetUsedSize(); });
    return n;
}

// Adds the record controls, the geometry of all layers, and then the miscellaneous, undo,
// temporary and string memory. Scan indexes are not part of it; PrintDBStatistics adds them
// separately for its grand total.
long DBS_Database::GetTotalAllocatedSize()
{
    long n = 0;
    ForEachCtl([&n](DBC_Ctl* c) { n += c->GetAllocatedSize(); });
    n += GetTotalGeomAllocatedSize();
    n += DBC_MiscGeomCtl::GetAllocatedSize();
    // Undo memory is counted here but has no term in GetTotalUsedSize, so the gap between the two
    // totals includes all of it.
    n += GetUndoAllocatedSize();
    n += DBC_TempGeomCtl::GetAllocatedSize();
    n += DBC_StringCtl::GetAllocatedSize();
    return n;
}

long DBS_Database::GetTotalUsedSize()
{
    long n = 0;
    ForEachCtl([&n](DBC_Ctl* c) { n += c->GetUsedSize(); });
    n += GetTotalGeomUsedSize();
    n += DBC_MiscGeomCtl::GetUsedSize();
    n += DBC_TempGeomCtl::GetUsedSize();
    n += DBC_StringCtl::GetUsedSize();
    return n;
}

void DBS_Database::PrintDBStatistics(SFM_File* f)
{
    if (!f)
        return;
    const char* rule = "=================================================================================";
    const char* dashes = "---------------------------------------------------------------------------------";
    f->Printf("\n%s\n", rule);
    f->Printf("\n  Database memory statistics report\n");
    f->Printf("\n%s\n", rule);
    ForEachCtl([f](DBC_Ctl* c) { c->PrintStatistics(f); });
    f->Printf("  %s\n", dashes);
    // One format serves four kinds of record, so the columns line up; its arguments must be a name
    // followed by three ints, which is why the counts are cast.
    const char* line = "%-23s\t\tObject Count: %5d\tAllocated: %5d KB\tUsed %5d KB\n";
    f->Printf(line, "Polyline", static_cast<int>(GetTotalGeomCount()), stats_kb(GetTotalGeomAllocatedSize()),
              stats_kb(GetTotalGeomUsedSize()));
    f->Printf(line, "Temp Polyline", static_cast<int>(DBC_TempGeomCtl::GetGeomCount()),
              stats_kb(DBC_TempGeomCtl::GetAllocatedSize()), stats_kb(DBC_TempGeomCtl::GetUsedSize()));
    f->Printf(line, "String", static_cast<int>(DBC_StringCtl::GetStringCount()),
              stats_kb(DBC_StringCtl::GetAllocatedSize()), stats_kb(DBC_StringCtl::GetUsedSize()));
    // The 0 is a fixed entry for the count column, not a measured number of objects.
    f->Printf(line, "Misc", 0, stats_kb(DBC_MiscGeomCtl::GetAllocatedSize()), stats_kb(DBC_MiscGeomCtl::GetUsedSize()));
    f->Printf("%-23s\t\t\t\t\t\t\tAllocated: %5d KB\n", "Undo", stats_kb(GetUndoAllocatedSize()));
    f->Printf("%s\n", dashes);

    const auto& temp = DBC_TempGeomCtl::GetDataList();
    f->Printf("\nFree list\n");
    f->Printf("Count %d\n", static_cast<int>(stats_list_count<DBD_GeomData>(temp.GetLargeHead())));
    f->Printf("Free table\n");
    // The table has one list per exact block size, and the loop index is that size. Sizes with an
    // empty list print nothing, which keeps the report short.
    for (uint32_t size = 0; size < DBM_FlexDataList<DBD_GeomData>::kExactLists; ++size)
        if (SYS_Ref head = temp.GetExactHead(size))
            f->Printf("Size %d Count %d\n", static_cast<int>(size),
                      static_cast<int>(stats_list_count<DBD_GeomData>(head)));

    f->Printf("\nScanners\n\n");
    // Both sums are kept in bytes and converted only when printed, so the rounding of the single
    // lines does not add up in the totals.
    long scanAllocated = 0, scanUsed = 0;
    for (long i = 0; i < m_layerCount; ++i) {
        DBL_MultiLayer* ml = m_layers[i];
        if (!ml)
            continue;
        DBL_Layer** stacks = nullptr;
        const long count = ml->GetAllLayers(&stacks);
        for (long k = 0; k < count; ++k) {
            DBL_Layer* l = stacks[k];
            if (!l)
                continue;
            // The same t picks the scanner in the layer and the control in m_ctlTable, so both
            // must use the same type numbering.
            for (long t = 0; t < m_typeCount; ++t) {
                SDB_Scanner* s = l->GetScanner(t);
                // A scanner without an index takes no line, since only index memory is reported
                // here.
                if (!s || !s->GetScan())
                    continue;
                const long a = GetScanAllocatedSize(s->GetScan());
                const long u = GetScanUsedSize(s->GetScan());
                scanAllocated += a;
                scanUsed += u;
                DBC_Ctl* c = m_ctlTable[t];
                // The string needs a name because its characters must stay alive until Printf has
                // read them. A type without a control prints an empty title.
                SYS_String title = c ? c->GetTypeTitle() : SYS_String("");
                f->Printf("Layer %d Type %-23s\tAllocated: %5d KB\tUsed %5d KB\n", static_cast<int>(i),
                          static_cast<const char*>(title), stats_kb(a), stats_kb(u));
            }
        }
    }
    f->Printf("%s\n", dashes);
    // Both totals visit every control and layer, so they are computed once and used again for the
    // grand total.
    const long dbAllocated = GetTotalAllocatedSize(), dbUsed = GetTotalUsedSize();
    const char* total = "%-23s\t\t\t\t\tAllocated: %5d KB\tUsed %5d KB\n";
    f->Printf(total, "DB Total", stats_kb(dbAllocated), stats_kb(dbUsed));
    f->Printf(total, "Scanner Total", stats_kb(scanAllocated), stats_kb(scanUsed));
    // The bytes are added before the conversion, so this line can exceed the two above it: 1536
    // and 512 bytes print as 1 KB and 0 KB, but together as 2 KB.
    f->Printf(total, "Grand Total", stats_kb(dbAllocated + scanAllocated), stats_kb(dbUsed + scanUsed));
}

void DBS_Database::PrintDBFragmentation(SFM_File* f)
{
    if (!f)
        return;
    const char* rule = "=========================================";
    f->Printf("\n%s\n", rule);
    f->Printf("\n  Database memory fragmentation report\n");
    f->Printf("\n%s\n", rule);
    // The controls come first, then the layers' geometry, and last the three kinds of memory with
    // headings of their own. Undo memory gets no section of its own.
    ForEachCtl([f](DBC_Ctl* c) { c->PrintFragmentation(f); });
    ForEachLayer([f](DBL_MultiLayer* ml) { ml->PrintFragmentation(f); });
    f->Printf("\nMisc Geometry\n");
    DBC_MiscGeomCtl::PrintFragmentation(f);
    f->Printf("\nTemp Geometry\n");
    DBC_TempGeomCtl::PrintFragmentation(f);
    f->Printf("\nStrings\n");
    DBC_StringCtl::PrintFragmentation(f);
}

void DBL_Layer::Dump(SFM_File* f, long type)
{
    if (!f)
        return;
    // A type of -1 stands for all types of the layer; any other value selects a single scanner.
    if (type == -1) {
        long t = 0;
        // Looks for the first scanner that holds a geometry, so that a layer without any prints
        // not even its heading.
        while (t < m_scannerCount && !m_scanners[t].GetFirstGeom())
            ++t;
        if (t == m_scannerCount)
            return;
        f->Printf("Layer %d\n", static_cast<int>(GetLayerNumber()));
        // Empty scanners need no test here, because their Dump returns before printing.
        for (t = 0; t < m_scannerCount; ++t)
            m_scanners[t].Dump(f);
        f->Printf("\n");
        return;
    }
    SDB_Scanner* s = GetScanner(type);
    // Covers both a type without a scanner and a scanner with an empty list; the heading is again
    // left out.
    if (!s || !s->GetFirstGeom())
        return;
    f->Printf("Layer %d\n", static_cast<int>(GetLayerNumber()));
    s->Dump(f);
    f->Printf("\n");
}
