// The rule database object and the use count that makes and deletes it.
#include "fabrules/dff_database.h"

#include <new>

#include "fabrules/fabrules.h"
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "sfmanagr.h"

namespace {

int dffdb_uses = 0;
int dffdb_fail = 0;
RuleDb* dffdb_object = nullptr;  // made by the first take of the current use

// Highest layer number of the design plus one; 0 without layers.
long dffdb_layer_count(AppState* app)
{
    long count = 0;
    for (LayerRec* l = app ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (l->number + 1L > count)
            count = l->number + 1L;
    return count;
}

}  // namespace

void* DFF_Database::operator new(std::size_t n)
{
    if (dffdb_fail > 0) {
        --dffdb_fail;
        throw std::bad_alloc();
    }
    return DBS_Database::operator new(n);
}

DFF_DatabaseBase::DFF_DatabaseBase(long layerCount) : DBS_Database(20, layerCount, 1) { SDB::SetDefaultDB(this); }

DFF_Database::DFF_Database(long layerCount) : DFF_DatabaseBase(layerCount)
{
    DFF_Section::ConstructControllers();
    fileManager = new (std::nothrow) SFM;
}

DFF_Database::~DFF_Database()
{
    delete fileManager;
    fileManager = nullptr;
    // Handles that outlive the database forget their entries in its undo
    // log while the record controls that answer for the entries still exist.
    OnBeforeDeleteDB();
    DestructControllers();
}

void dff_db_inject_failure(int count) { dffdb_fail = count > 0 ? count : 0; }

int dff_db_use_count() { return dffdb_uses; }

RuleDb* dff_db_current() { return dffdb_uses > 0 ? dffdb_object : nullptr; }

RuleDb* dff_db_acquire()
{
    if (dffdb_uses > 0) {
        ++dffdb_uses;
        return dffdb_object;
    }
    RuleDb* db = nullptr;
    try {
        db = new RuleDb(dffdb_layer_count(app_state_current()));
    } catch (const std::bad_alloc&) {
        db = nullptr;
    }
    // A failed construction leaves no default database and counts no use,
    // so the callers' null tests stop them and a later take tries again.
    SDB::SetDefaultDB(db);
    if (db)
        dffdb_uses = 1;
    dffdb_object = db;
    return db;
}

void dff_db_release(RuleDb*)
{
    if (dffdb_uses <= 0)
        return;
    if (--dffdb_uses > 0)
        return;
    AppState* app = app_state_current();
    if (app && app->apertures)
        apt_table_free_rule_geom(app->apertures);
    if (app && app->temp_apertures)
        apt_temp_list_drop_caches(app->temp_apertures);
    // The database's destructor takes it out of the default slot.
    RuleDb* db = dffdb_object;
    dffdb_object = nullptr;
    delete db;
}
