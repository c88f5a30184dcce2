// Test helper: a default database with undo on and a first checkpoint, and
// typed controls for copper, thermal templates, thermals and starved
// thermals entered in its controller table.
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

struct RcUndoWorld {
    RcUndoWorld() : db(new RcDB)
    {
        SDB::SetDefaultDB(db);
        tmpl = new RcTmplCtl;
        copper = new RcCopperCtl;
        thermal = new RcThermalCtl;
        starved = new RcStarvedCtl;
        db->EnableDBUndo(1);
        Checkpoint();
    }
    ~RcUndoWorld()
    {
        db->EnableDBUndo(0);
        // The table is cleared first, as the section does. Templates go
        // first: they delete their thermals, which delete their starved
        // thermals, through those types' controls.
        for (long t : {1, 3, 4, 8})
            *db->GetCtlSlot(t) = nullptr;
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
};

inline std::vector<uint32_t> RcBytes(const void* p, size_t n)
{
    std::vector<uint32_t> v(n / 4);
    std::memcpy(v.data(), p, n);
    return v;
}
