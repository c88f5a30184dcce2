// The bookkeeping of the area handles: a handle makes its shared area data
// on first use.
#include "sgu.h"

#include <new>

#include "sdb_poly.h"

int SAS_Area::AddGeomCent(DBD_GeomHdr* g, short mode)
{
    if (!m_data) {
        m_data = new (std::nothrow) AreaData;
        if (!m_data)
            return 0;
        m_data->refCount = 1;
    }
    return m_data->AddGeomCent(g, mode);
}
