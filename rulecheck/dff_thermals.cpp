// Thermal templates' check regions and their placement as thermals: the
// template's group of regions on layer 0, copied rotated and moved to each
// thermal's location on its layer.
#include "dff_records.h"

#include "sdb_ctl.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "systrans.h"

namespace {

// The group a record's geometry is, or none.
DB_GeomGroup* dff_th_group(DB_DFF_Record* r)
{
    return DB_GeomGroup::Of(r->GetGeomParent().GetGeom());
}

// The starved-thermal check counts a group's regions down and finds the
// group from each region: the counter is the group node's index, and each
// member's node links to the group.
void dff_th_link_members(DB_GeomGroup* g)
{
    DBC_RecordHeaderState(g);
    g->GetNode().SetIndex(static_cast<int16_t>(g->GetItmCount()));
    for (long k = 0, n = g->GetItmCount(); k < n; ++k)
        if (SYS_GeomNode* m = g->GetItmDataPtr()[k].GetGeom()) {
            DBC_RecordHeaderState(DBD_GeomHdr::FromNode(m));
            m->SetRoot(&g->GetNode());
        }
}

}  // namespace

void ODB_DFF_ThermalTemplate::AddCheckRegion(long width, long length, long angle, const SYS_Point& origin)
{
    DB_GeomGroup* g = dff_th_group(m_rec);
    if (!g) {
        g = DB_GeomGroup::Create(0, 0, 0);
        if (!g)
            return;
        m_rec->RecordModifyObject();
        m_rec->GetGeomParent().SetGeometry(g, 0, 0);
        g = dff_th_group(m_rec);
        if (!g)
            return;
        g->GetNode().SetIndex(0);
    }
    const long h = (width - 6) / 2;  // toward zero
    SYS_Point c[5] = {SYS_Point(0, -h), SYS_Point(length, -h), SYS_Point(length, h), SYS_Point(0, h),
                      SYS_Point(0, -h)};
    const SYS_Transform t(origin, angle, 0, 0, 1, 0);
    for (SYS_Point& p : c)
        t.Transform(&p);
    DB_Poly* region = DB_Poly::Create(5, 0, c, 0, 0);
    if (!region)
        return;
    ODB_GeomGroupIter it(&g->GetNode());
    it.AddGroupToTail(&region->GetNode(), nullptr, 0);
    DBC_RecordHeaderState(g);
    g->GetNode().SetIndex(static_cast<int16_t>(g->GetNode().GetIndex() + 1));
    region->GetNode().SetRoot(&g->GetNode());
}

void ODB_DFF_ThermalTemplate::DeleteCheckRegions()
{
    if (!m_rec->GetGeomParent().HasGeometry())
        return;
    m_rec->RecordModifyObject();
    m_rec->GetGeomParent().SetGeometry(nullptr, 0, 0);
}

void ODB_DFF_ThermalTemplate::UpdateGeometry()
{
    ODB_DFF_Thermal th;
    while (GetNextDFF_Thermal(&th))
        th.UpdateGeometry();
}

int ODB_DFF_Thermal::Create(ODB_DFF_ThermalTemplate& t, const SYS_Location& location, long layer)
{
    if (!Create())
        return 0;
    t.IncludeDFF_Thermal(*this);
    SetLocation(location);
    CreateGeometry(t, layer);
    return 1;
}

void ODB_DFF_Thermal::CreateGeometry(ODB_DFF_ThermalTemplate& t, long layer)
{
    DB_GeomGroup* regions = dff_th_group(t.GetRecord());
    if (!regions)
        return;
    const SYS_Location l = GetLocation();
    const SYS_Transform tr(l.origin, l.orientation, 0, 0, 1, 0);
    m_rec->RecordModifyObject();
    m_rec->GetGeomParent().CopyGeometry(regions, layer, tr, 0);
    if (DB_GeomGroup* g = dff_th_group(m_rec))
        dff_th_link_members(g);
}

void ODB_DFF_Thermal::UpdateGeometry()
{
    if (!m_rec->GetGeomParent().HasGeometry())
        return;
    const long layer = m_rec->GetGeomParent().GetLayerNumber();
    m_rec->RecordModifyObject();
    m_rec->GetGeomParent().SetGeometry(nullptr, 0, 0);
    ODB_DFF_ThermalTemplate owner;
    if (GetOwningDFF_ThermalTemplate(&owner))
        CreateGeometry(owner, layer);
}
