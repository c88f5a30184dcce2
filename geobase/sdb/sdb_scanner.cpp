// Layer scanner, list part: the doubly linked list of a type's geometry
// headers on one layer stack (through the headers' scanPrev and scanNext
// words) and the type's display settings there.
#include "sas_scan.h"
#include "sdb_database.h"

// Keeps the headers in a chain whose links are references inside the headers, with 0 ending it
// both ways. Inserting and removing go through Unlink, which repairs the neighbours and both list
// ends. When an index exists, its cursors are moved off a header first, because that step reads
// the link the relinking is about to change.
void SDB_Scanner::SetUp(long type, DBC_Ctl** controlSlot, DBL_Layer* layer, long colour)
{
    m_type = static_cast<int32_t>(type);
    m_slot = controlSlot;
    m_layer = layer;
    m_colour = static_cast<int32_t>(colour);
}

DBS_Database* SDB_Scanner::GetDB() const
{
    return m_layer ? m_layer->GetDB() : nullptr;
}

SDB_ScanType SDB_Scanner::GetScanType() const
{
    DBC_Ctl* c = GetCtl();
    return c ? c->GetScanType() : SDB_SCAN_NONE;
}

SYS_String SDB_Scanner::GetTypeTitle() const
{
    DBC_Ctl* c = GetCtl();
    return c ? c->GetTypeTitle() : SYS_String("");
}

// Leaves h's own links as they were; the callers overwrite them straight away.
void SDB_Scanner::Unlink(DBD_GeomHdr* h)
{
    SYS_Ref prev = Prev(h), next = Next(h);
    if (next)
        Prev(DBM_Addr<DBD_GeomHdr>(next)) = prev;
    if (prev)
        Next(DBM_Addr<DBD_GeomHdr>(prev)) = next;
    SYS_Ref self = DBM_Ref(h);
    if (m_first == self)
        m_first = next;
    if (m_last == self)
        m_last = prev;
}

void SDB_Scanner::AddHeadGeom(DBD_GeomHdr* h)
{
    SYS_Ref self = DBM_Ref(h);
    if (!self)
        return;
    if (m_scan)
        MoveCursorsOff(h);
    if (m_first == self)
        return;
    // A header with two zero links that is at neither end is not in the list. This test relies on
    // RemoveGeom zeroing the links.
    if (Next(h) || Prev(h) || m_last == self)
        Unlink(h);
    Prev(h) = 0;
    Next(h) = m_first;
    if (!m_first)
        m_last = self;
    else
        Prev(DBM_Addr<DBD_GeomHdr>(m_first)) = self;
    m_first = self;
}

void SDB_Scanner::AddTailGeom(DBD_GeomHdr* h)
{
    SYS_Ref self = DBM_Ref(h);
    if (!self)
        return;
    if (m_scan)
        MoveCursorsOff(h);
    if (m_last == self)
        return;
    if (Next(h) || Prev(h) || m_first == self)
        Unlink(h);
    Next(h) = 0;
    Prev(h) = m_last;
    if (!m_last)
        m_first = self;
    else
        Next(DBM_Addr<DBD_GeomHdr>(m_last)) = self;
    m_last = self;
    // Geometries appended since the index was loaded are found from its
    // list end on.
    if (m_scan && !m_scan->listEnd)
        m_scan->listEnd = h;
}

void SDB_Scanner::RemoveGeom(DBD_GeomHdr* h)
{
    if (!DBM_Ref(h))
        return;
    if (m_scan)
        MoveCursorsOff(h);
    Unlink(h);
    Prev(h) = Next(h) = 0;
}

void SDB_Scanner::SetUpdateFlag()
{
    // One notice is enough until InitializeScanner clears m_update, so repeated changes cost
    // nothing more.
    if (!m_scan || m_update)
        return;
    m_update = 1;
    SetIndexUpdate();
}

void SDB_Scanner::DeleteData(DBD_GeomData* d)
{
    if (m_layer)
        m_layer->DeleteGeomData(d);
}
