// The order arrays of the scan slices, and the bookkeeping of the band
// expander and of the area handles.
#include "sgu.h"

#include <new>

#include "sdb_poly.h"

ScanOrds sas_loc_ord;

// ---------------------------------------------------------------------------
// Scan slice orders.

short* ScanOrds::GetOrdPtr(int n, int slot)
{
    if (slot < 0 || slot >= kSlots || n < 0)
        return nullptr;
    Slot& s = slots[slot];
    if (n >= s.capacity) {
        delete[] s.ord;
        s.ord = new short[static_cast<size_t>(n)];
        s.capacity = n;
        return s.ord;
    }
    if (n > 0)
        return s.ord;
    delete[] s.ord;
    s.ord = nullptr;
    s.count = s.capacity = 0;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Area handle bookkeeping.

int AreaData::AddGeomCent(DBD_GeomHdr* g, short mode)
{
    g->GetData()->dataFlags |= SGU_CENTRE_MARK;
    return AddGeom(g, 0, 0, mode);
}

int SAS_Area::AddGeomCent(DBD_GeomHdr* g, short mode)
{
    if (!m_data) {
        m_data = new (std::nothrow) AreaData;
        if (!m_data)
            return 0;
        m_data->handles = 1;
    }
    return m_data->AddGeomCent(g, mode);
}
