// The rule database: the one geometry database in which the program runs its
// fabrication-rule checks, a database and a check section at once. It exists
// between the first take and the last release of a use (dff_db_acquire,
// dff_db_release) and is the default database of the geometry library
// meanwhile.
#pragma once

#include <cstddef>

#include "dff_section.h"
#include "sdb_database.h"

class SFM;

// The database part, made the default database as soon as it exists: the
// check section's frame makes its result list head in the default database
// while it is built.
class DFF_DatabaseBase : public DBS_Database {
protected:
    explicit DFF_DatabaseBase(long layerCount);
    ~DFF_DatabaseBase() override = default;
};

class DFF_Database : public DFF_DatabaseBase, public DFF_Section {
public:
    // A controller table for 20 object types, the layer count and one
    // colour; then the check section, its nine result record controls and
    // the file manager (left null when it cannot be made).
    explicit DFF_Database(long layerCount);
    ~DFF_Database() override;
    DFF_Database(const DFF_Database&) = delete;
    DFF_Database& operator=(const DFF_Database&) = delete;

    // The whole object, whichever part is asked.
    DBS_Database* GetDB() override { return this; }

    SFM* GetFileManager() const { return fileManager; }

    // The database's record arena; fails (std::bad_alloc) when the arena is
    // full or a failure was injected.
    static void* operator new(std::size_t n);
    using DBS_Database::operator delete;

private:
    SFM* fileManager = nullptr;
};

// The object the program's callers hold through the fabrication-rule
// interface (fabrules.h).
struct RuleDb final : DFF_Database {
    explicit RuleDb(long layerCount) : DFF_Database(layerCount) {}
};

// The rule database of the current use; null outside a use or when it could
// not be made.
RuleDb* dff_db_current();
// The current use count.
int dff_db_use_count();
// The next `count` allocations of a rule database fail (0 clears).
void dff_db_inject_failure(int count);
