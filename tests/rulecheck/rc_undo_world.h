// Test helper: a default database with undo on and a first checkpoint, and
// typed controls of the nine record types entered in its controller table.
#pragma once

#include <cstring>
#include <vector>

#include "rc_world.h"

template <class H, class R, class D>
struct RcObjCtl final : DBC_ObjCtl<H, R, D> {
    RcObjCtl() : DBC_ObjCtl<H, R, D>(static_cast<SDB_ScanType>(1), SDB_DRC_NONE, SDB_IO_NONE) {}
    ~RcObjCtl() override
    {
        while (R* r = this->GetFirstRecord())
            this->DeleteObject(r);
    }
};
using RcTmplCtl = RcObjCtl<ODB_DFF_ThermalTemplate, DB_DFF_ThermalTemplate, DB_DFF_ThermalTemplateData>;
using RcCopperCtl = RcObjCtl<ODB_DFF_Copper, DB_DFF_Copper, DB_DFF_CopperData>;
using RcThermalCtl = RcObjCtl<ODB_DFF_Thermal, DB_DFF_Thermal, DB_DFF_ThermalData>;
using RcStarvedCtl = RcObjCtl<ODB_DFF_StarvedThermal, DB_DFF_StarvedThermal, DB_DFF_StarvedThermalData>;
using RcMaskCtl = RcObjCtl<ODB_DFF_Mask, DB_DFF_Mask, DB_DFF_MaskData>;
using RcAcidCtl = RcObjCtl<ODB_DFF_AcidTrap, DB_DFF_AcidTrap, DB_DFF_AcidTrapData>;
using RcSliverCtl = RcObjCtl<ODB_DFF_Sliver, DB_DFF_Sliver, DB_DFF_SliverData>;
using RcBridgeCtl = RcObjCtl<ODB_DFF_SolderBridge, DB_DFF_SolderBridge, DB_DFF_SolderBridgeData>;
using RcPinHoleCtl = RcObjCtl<ODB_DFF_PinHole, DB_DFF_PinHole, DB_DFF_PinHoleData>;

struct RcUndoWorld {
    RcUndoWorld() : db(new RcDB)
    {
        SDB::SetDefaultDB(db);
        tmpl = new RcTmplCtl;
        copper = new RcCopperCtl;
        thermal = new RcThermalCtl;
        starved = new RcStarvedCtl;
        mask = new RcMaskCtl;
        acid = new RcAcidCtl;
        sliver = new RcSliverCtl;
        bridge = new RcBridgeCtl;
        pinhole = new RcPinHoleCtl;
        db->EnableDBUndo(1);
        Checkpoint();
    }
    ~RcUndoWorld()
    {
        db->EnableDBUndo(0);
        // The table is cleared first, as the section does. Templates go
        // first: they delete their thermals, which delete their starved
        // thermals, through those types' controls.
        for (long t = 1; t <= 9; ++t)
            *db->GetCtlSlot(t) = nullptr;
        delete pinhole;
        delete bridge;
        delete sliver;
        delete acid;
        delete mask;
        delete tmpl;
        delete thermal;
        delete starved;
        delete copper;
        SDB::SetDefaultDB(nullptr);
        delete db;
    }
    long Checkpoint() { return db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr)); }
    RcDB* db;
    RcTmplCtl* tmpl;
    RcCopperCtl* copper;
    RcThermalCtl* thermal;
    RcStarvedCtl* starved;
    RcMaskCtl* mask;
    RcAcidCtl* acid;
    RcSliverCtl* sliver;
    RcBridgeCtl* bridge;
    RcPinHoleCtl* pinhole;
};

inline std::vector<uint32_t> RcBytes(const void* p, size_t n)
{
    std::vector<uint32_t> v(n / 4);
    std::memcpy(v.data(), p, n);
    return v;
}
