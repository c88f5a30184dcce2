// Test helper: a rule database (a database and a check section at once) as
// the default database, with the controls of the nine record types.
#pragma once

#include "dff_records.h"
#include "dff_section.h"

struct RcSectionDB final : DBS_Database, DFF_Section {
    RcSectionDB() : DBS_Database(20, 4, 1) {}
    DBS_Database* GetDB() override { return this; }
};

struct RcSectionWorld {
    RcSectionWorld() : db(new RcSectionDB)
    {
        SDB::SetDefaultDB(db);
        DFF_Section::ConstructControllers();
    }
    ~RcSectionWorld()
    {
        db->DestructControllers();
        SDB::SetDefaultDB(nullptr);
        delete db;
    }
    RcSectionWorld(const RcSectionWorld&) = delete;
    RcSectionWorld& operator=(const RcSectionWorld&) = delete;
    DBC_Ctl* Ctl(long type) const { return db->GetCtl(type); }
    long Count(long type) const { return Ctl(type)->GetObjectCount(); }
    RcSectionDB* db;
};
