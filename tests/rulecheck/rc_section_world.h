// Test helper: a rule database (a database and a check section at once) as
// the default database, with the controls of the nine record types.
#pragma once

#include "dff_records.h"
#include "dff_section.h"

// The database part is the default database before the check section is
// built: the check frame makes its result list head in the default database.
struct RcSectionDbBase : DBS_Database {
    RcSectionDbBase() : DBS_Database(20, 4, 1) { SDB::SetDefaultDB(this); }
};

struct RcSectionDB final : RcSectionDbBase, DFF_Section {
    DBS_Database* GetDB() override { return this; }
};

struct RcSectionWorld {
    RcSectionWorld() : db(new RcSectionDB)
    {
        DFF_Section::ConstructControllers();
    }
    ~RcSectionWorld()
    {
        db->OnBeforeDeleteDB();
        db->DestructControllers();
        // the check frame deletes its result head while the database is
        // still the default one; the database's destructor clears the slot
        delete db;
        SDB::SetDefaultDB(nullptr);
    }
    RcSectionWorld(const RcSectionWorld&) = delete;
    RcSectionWorld& operator=(const RcSectionWorld&) = delete;
    DBC_Ctl* Ctl(long type) const { return db->GetCtl(type); }
    long Count(long type) const { return Ctl(type)->GetObjectCount(); }
    RcSectionDB* db;
};
