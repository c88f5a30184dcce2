// Layer scanner: the list of one record type's geometry headers on one
// layer stack, linked through the headers' scanPrev and scanNext words, with
// the type's display settings on that layer. The database's two sketch lists
// are scanners too. Scanner tables are named by undo records (colour and
// visible flag are journalled in place), so they live in the record arena.
#pragma once

#include <cstdint>

#include "sdb_ctl.h"

class LCC_Array;
class ODB_GeomIter;
class ODB_PolyCrossIter;
class SAS_Scan;
class SFM_File;

class SDB_Scanner {
public:
    SDB_Scanner() = default;
    // Copies share the list.
    SDB_Scanner(const SDB_Scanner&) = default;
    SDB_Scanner& operator=(const SDB_Scanner&) = default;

    // What the layer gives each of its scanners.
    void SetUp(long type, DBC_Ctl** controlSlot, DBL_Layer* layer, long colour);

    long GetType() const { return m_type; }
    DBL_Layer* GetLayer() const { return m_layer; }
    DBS_Database* GetDB() const;
    DBC_Ctl* GetCtl() const { return m_slot ? *m_slot : nullptr; }
    SDB_ScanType GetScanType() const;
    SYS_String GetTypeTitle() const;
    SAS_Scan* GetScan() const { return m_scan; }
    // A scanner being destroyed lets go of its owner's pointer to it.
    void ForgetScan(const SAS_Scan* s)
    {
        if (m_scan == s)
            m_scan = nullptr;
    }

    DBD_GeomHdr* GetFirstGeom() const { return DBM_Addr<DBD_GeomHdr>(m_first); }
    DBD_GeomHdr* GetLastGeom() const { return DBM_Addr<DBD_GeomHdr>(m_last); }
    void SetFirstGeom(DBD_GeomHdr* h) { m_first = DBM_Ref(h); }
    void SetLastGeom(DBD_GeomHdr* h) { m_last = DBM_Ref(h); }

    void AddHeadGeom(DBD_GeomHdr* h);
    void AddTailGeom(DBD_GeomHdr* h);
    void RemoveGeom(DBD_GeomHdr* h);

    // Tells an index that its list changed; nothing without an index.
    void SetUpdateFlag();
    int GetUpdateFlag() const { return m_update; }
    void ClearUpdateFlag() { m_update = 0; }
    void SetInitMark(int m) { m_initMark = m; }
    int GetInitMark() const { return m_initMark; }

    long GetColor() const { return m_colour; }
    void SetColor(long c) { m_colour = static_cast<int32_t>(c); }
    long GetSpecialColor() const { return m_special; }
    void SetSpecialColor(long c) { m_special = static_cast<int32_t>(c); }
    int IsVisible() const { return m_visible; }
    void SetVisible(int on) { m_visible = on; }
    // The journalled words, as undo records name them.
    int32_t* GetColorWord() { return &m_colour; }
    int32_t* GetVisibleWord() { return &m_visible; }

    void DeleteData(DBD_GeomData* d);

    // The spatial index over the list (built and queried by the scan-line
    // engine).
    void InitializeScanner(int drcOnly);
    void TerminateScanner(int drcOnly);
    void RemoveUnusedGeom();
    // With an index: the list is rebuilt in the index's order.
    void UpdateList();
    void UpdatePointers(DBM_AddressTable* table);
    // Queries (sdb_scanidx.cpp). Results are SAS_ClipResult items (a run of
    // a geometry's points, current on the first).
    DBD_GeomHdr* GetNearPoly(const SYS_Point& p, SYS_Point* nearest, long* dist);
    long ClipAreaCross(const SYS_Box& box, LCC_Array* out);
    long ClipAreaWindow(const SYS_Box& box, LCC_Array* out);
    int ClipSegment(const SYS_Box& box, ODB_PolyCrossIter* out);
    int ClipCorner(const SYS_Box& box, ODB_PolyCrossIter* out);
    // Listing of the list; renumbers the geometries' node indices.
    void Dump(SFM_File* file);

    // Saved-database section: first, last, colour, special colour, visible
    // flag, type (sdb_persist.cpp). Read fails (0) on a short section or a
    // type other than the scanner's own.
    int Write(CArchive& ar);
    int Read(CArchive& ar, unsigned short revision);
    // 1 when both list ends name pages that were read (or are 0).
    int CheckPagePointers(const DBM_AddressTable& table) const;

private:
    // Header words 4 and 5: the list links.
    static SYS_Ref& Prev(DBD_GeomHdr* h) { return reinterpret_cast<SYS_Ref*>(h)[4]; }
    static SYS_Ref& Next(DBD_GeomHdr* h) { return reinterpret_cast<SYS_Ref*>(h)[5]; }
    // Unlinks h from its neighbours and the ends; its own links stay.
    void Unlink(DBD_GeomHdr* h);
    // Moves the index cursors that designate h on to its successor.
    void MoveCursorsOff(DBD_GeomHdr* h);
    void SetIndexUpdate();
    // The pieces of one geometry meeting the box; how many were appended.
    int ClipPoly(ODB_GeomIter& it, const SYS_Box& box, LCC_Array* out);
    // The list walk behind the window queries; the number of geometries
    // visited.
    long WalkList(const SYS_Box& box, LCC_Array* out);

    SAS_Scan* m_scan = nullptr;   // the index, owned; none until initialised
    SYS_Ref m_first = 0;          // head header of the list
    SYS_Ref m_last = 0;           // tail header
    int32_t m_update = 0;         // the index is to be rebuilt
    int32_t m_initMark = 0;       // set by the layer at each initialisation
    int32_t m_colour = 0;         // display colour of the type on the layer
    int32_t m_special = 0;        // second colour
    int32_t m_visible = 1;        // display flag of the type on the layer
    int32_t m_type = 10000;       // record type (index in the controller table)
    DBC_Ctl** m_slot = nullptr;   // the database's controller-table slot of the type
    DBL_Layer* m_layer = nullptr; // none for the sketch lists
};
