// Record controls: the auxiliary record control's fixed slots for arc and
// graphic-mark records.
#include <new>

#include "sdb_ctl.h"

DBC_MiscGeomCtl::~DBC_MiscGeomCtl()
{
    m_marks.DeleteAllPages();
    m_arcs.DeleteAllPages();
}

DBD_MiscArcData* DBC_MiscGeomCtl::CreateArcData()
{
    void* slot = m_arcs.TakeSlot(ArenaRef(), DBM_TYPE_FIXDATA, sizeof(DBD_MiscArcData));
    return slot ? ::new (slot) DBD_MiscArcData : nullptr;
}

DBD_MiscGraData* DBC_MiscGeomCtl::CreateGraData()
{
    void* slot = m_marks.TakeSlot(ArenaRef(), DBM_TYPE_FIXDATA, sizeof(DBD_MiscGraData));
    return slot ? ::new (slot) DBD_MiscGraData : nullptr;
}

void DBC_MiscGeomCtl::DeleteArcData(DBD_MiscArcData* d)
{
    if (!d)
        return;
    d->~DBD_MiscArcData();
    m_arcs.PushSlot(d);
}

void DBC_MiscGeomCtl::DeleteGraData(DBD_MiscGraData* d)
{
    if (!d)
        return;
    d->~DBD_MiscGraData();
    m_marks.PushSlot(d);
}

DBD_StringData* DBC_StringCtl::CreateData(long size)
{
    DBD_StringData* d = m_data.CreateData(ArenaRef(), size);
    if (d)
        reinterpret_cast<DBM_FlexBase*>(d)->SetUsed(static_cast<int32_t>(size));
    return d;
}

void DBC_StringCtl::MarkUndoData(DBU_Data* e, int on)
{
    auto* block = DBM_Addr<DBM_FlexFreeSlot>(e->GetValue());
    if (block && block->GetCapacity() >= 4)
        block->MarkUndoData(on);
}

void DBC_StringCtl::RemoveUndoData(DBU_Data* e)
{
    if (e->GetValue())
        DeleteData(DBM_Addr<DBD_StringData>(e->GetValue()));
    e->SetValue(0);
}

void DBC_GeomCtl::MarkUndoData(DBU_Data* e, int on)
{
    if (auto* block = DBM_Addr<DBM_FlexFreeSlot>(e->GetValue()))
        block->MarkUndoData(on);
}

void DBC_GeomCtl::RemoveUndoData(DBU_Data* e)
{
    if (e->GetValue())
        DeleteData(DBM_Addr<DBD_GeomData>(e->GetValue()));
    e->SetValue(0);
}

DBD_GeomHdr* DBC_TempGeomCtl::CreateTempObject(long size, SGN_Type type)
{
    auto* h = reinterpret_cast<uint32_t*>(NewHeader(ArenaRef(), GetLayerNumber()));
    if (!h)
        return nullptr;
    DBD_GeomData* data = CreateData(size);
    if (!data) {
        FreeHeader(h);
        return nullptr;
    }
    // Header {flags, data, node {link, 16-bit type, 16-bit index}, scan
    // links}; block {capacity, used, link, header, flags, ...}.
    reinterpret_cast<uint16_t*>(h + 2)[2] = static_cast<uint16_t>(type);
    h[1] = DBM_Ref(data);
    uint32_t* d = reinterpret_cast<uint32_t*>(data);
    d[3] = DBM_Ref(h);
    d[4] |= static_cast<uint32_t>(type) & 0xF;
    h[0] |= DBC_HDR_TEMPORARY;
    return reinterpret_cast<DBD_GeomHdr*>(h);
}
