// Unit converters of database values for the property system (coordinates
// relative to the database origin, plain coordinates, angles, measures) and
// the clearance rule table: numbered rule vectors that geometries select by
// the index of their node.
#pragma once

#include "scc.h"
#include "sysconv.h"

class DBD_GeomHdr;

// A converter in the default database's unit type at construction.
class SDB_Convert : public SCC_Convertor, public SYS_Convert {
public:
    SDB_Convert();
    SDB_Convert(const SDB_Convert&) = default;
    SDB_Convert& operator=(const SDB_Convert&) = default;
    ~SDB_Convert() override = default;

protected:
    // The number a text gives; throws "Invalid or out-of-range value." when
    // the parse rejects it.
    long ParseBase(const SCC_Variant& value) const;
    static SCC_Variant Text(const char* buf) { return SCC_Variant(SYS_String(buf)); }
};

// x relative to the origin.
class SDB_ConvertX : public SDB_Convert {
public:
    SCC_Variant Convert(SCC_Variant value, int toBase) override;
};

// y relative to the origin.
class SDB_ConvertY : public SDB_Convert {
public:
    SCC_Variant Convert(SCC_Variant value, int toBase) override;
};

class SDB_CoordConvert : public SDB_Convert {
public:
    SCC_Variant Convert(SCC_Variant value, int toBase) override;
};

class SDB_AngleConvert : public SDB_Convert {
public:
    SCC_Variant Convert(SCC_Variant value, int toBase) override;
};

class SDB_DoubleMeasureConvert : public SDB_Convert {
public:
    SCC_Variant Convert(SCC_Variant value, int toBase) override;
};

// One rule vector. A default vector has every value 0 and class -1.
class DB_RulesItem {
public:
    long clearances[8] = {};     // toward a vector of class i
    long maxClearances[9] = {};  // GetMaxClearance's values
    DB_RulesItem* link = nullptr;
    void* owner = nullptr;       // vectors of one owner need no clearance
    void* extra = nullptr;
    long cls = -1;               // class 0 .. 7
};

// Rule vectors; vector 0 is the default one. A geometry's rule number r
// (its node index) selects vector |r|.
class SDB_Rule {
public:
    SDB_Rule();
    SDB_Rule(const SDB_Rule&) = delete;
    SDB_Rule& operator=(const SDB_Rule&) = delete;
    ~SDB_Rule();

    // Appends a vector; the count afterwards, or 0 (the table unchanged)
    // when the array cannot grow.
    short CreateRuleVector(const long* clearances, const long* maxClearances, DB_RulesItem* link, void* owner,
                           void* extra, long cls);
    // Sets the rule number of h and, for a group, of every geometry of its tree.
    void SetRule(DBD_GeomHdr& h, short r) const;
    // A number that selects no vector, or a class outside 0 .. 7, asks for
    // no clearance.
    long GetClearance(const DBD_GeomHdr& a, const DBD_GeomHdr& b) const;
    long GetMaxClearance(const DBD_GeomHdr& h, long k) const;
    // Rule number 0 for the geometries of the prime stack of a layer of the
    // default database; then one default vector again. A layer outside the
    // database changes nothing.
    void DeleteAllData(long layer);

    long GetCount() const { return m_count; }
    long GetCapacity() const { return m_capacity; }
    const DB_RulesItem* GetVector(long i) const { return i >= 0 && i < m_count ? &m_items[i] : nullptr; }

private:
    int Grow(long n);
    const DB_RulesItem* Select(const DBD_GeomHdr& h) const;

    DB_RulesItem* m_items = nullptr;
    long m_capacity = 0;
    long m_count = 0;
};
