// Unit converters of database values and the clearance rule table.
#include "sdb_rule.h"

#include <new>

#include "sdb_database.h"
#include "sdb_geom.h"
#include "sfmmsgdb.h"

namespace {

// Turns base-unit values into text and back, and keeps a growing array of clearance rows that
// geometries refer to by number. The X and Y converters shift by the default database's origin,
// read anew at each conversion; the others leave the origin out. A geometry carries its rule
// number in its node's index: SetRule writes it, Select reads it back, and both clearance queries
// go through Select. A row is therefore created first and its number handed to SetRule afterwards.
SYS_Point db_origin()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db ? db->GetOrigin() : SYS_Point(0, 0);
}

// The value a text gives; a text the parse rejects throws "Invalid or
// out-of-range value.".
template <class T, class Parse>
T parse_text(const SCC_Variant& value, Parse parse)
{
    const SYS_String text = value;
    T v{};
    if (!parse(static_cast<const char*>(text), &v))
        throw SYS_Exception("%s", static_cast<const char*>(TR(45065)));
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Converters.

SDB_Convert::SDB_Convert()
    : SYS_Convert(SDB::GetDefaultDB() ? SDB::GetDefaultDB()->GetUnitType() : SYS_UNIT_MILS)
{
}

long SDB_Convert::ParseBase(const SCC_Variant& value) const
{
    return parse_text<long>(value, [this](const char* t, long* n) { return Str2Base(t, n); });
}

// A zero toBase subtracts the origin and any other value adds it, so the two directions undo each
// other: with an origin x of 1000, base 1500 gives the text for 500, and that text gives 1500
// again.
SCC_Variant SDB_ConvertX::Convert(SCC_Variant value, int toBase)
{
    char buf[BufferSize];
    if (!toBase)
        return Text(Base2Str(buf, static_cast<long>(value) - db_origin().x));
    return SCC_Variant(ParseBase(value) + db_origin().x);
}

SCC_Variant SDB_ConvertY::Convert(SCC_Variant value, int toBase)
{
    char buf[BufferSize];
    if (!toBase)
        return Text(Base2Str(buf, static_cast<long>(value) - db_origin().y));
    return SCC_Variant(ParseBase(value) + db_origin().y);
}

SCC_Variant SDB_CoordConvert::Convert(SCC_Variant value, int toBase)
{
    char buf[BufferSize];
    if (!toBase)
        return Text(Base2Str(buf, static_cast<long>(value)));
    return SCC_Variant(ParseBase(value));
}

SCC_Variant SDB_AngleConvert::Convert(SCC_Variant value, int toBase)
{
    char buf[BufferSize];
    if (!toBase)
        return Text(Angle2Str(buf, static_cast<long>(value)));
    return SCC_Variant(parse_text<long>(value, [](const char* t, long* n) { return Str2Angle(t, n); }));
}

SCC_Variant SDB_DoubleMeasureConvert::Convert(SCC_Variant value, int toBase)
{
    char buf[BufferSize];
    if (!toBase)
        return Text(Base2Str(buf, static_cast<double>(value)));
    // The double pointer selects the Str2Base overload that keeps fractions of a base unit, which
    // ParseBase with its long would lose.
    return SCC_Variant(parse_text<double>(value, [this](const char* t, double* d) { return Str2Base(t, d); }));
}

// ---------------------------------------------------------------------------
// Rule table.

SDB_Rule::SDB_Rule()
{
    Grow(1);
}

SDB_Rule::~SDB_Rule()
{
    delete[] m_items;
    m_items = nullptr;
    m_capacity = m_count = 0;
}

// Sets the row count to n and reallocates only when n exceeds the capacity. A new array gets a
// quarter extra: n = 8 allocates 10 rows, so the next two appends copy nothing. If the allocation
// fails, 0 comes back and the old rows, count and capacity stay as they were. Pointers to rows do
// not survive a reallocation.
int SDB_Rule::Grow(long n)
{
    if (n <= m_capacity) {
        m_count = n;
        return 1;
    }
    const long cap = n + n / 4;
    DB_RulesItem* fresh = new (std::nothrow) DB_RulesItem[static_cast<size_t>(cap)];
    if (!fresh)
        return 0;
    for (long i = 0; i < (n < m_count ? n : m_count); ++i)
        fresh[i] = m_items[i];
    delete[] m_items;
    m_items = fresh;
    m_capacity = cap;
    m_count = n;
    return 1;
}

short SDB_Rule::CreateRuleVector(const long* clearances, const long* maxClearances, DB_RulesItem* link, void* owner,
                                 void* extra, long cls)
{
    const long at = m_count;
    if (!Grow(at + 1))
        return 0;
    DB_RulesItem& v = m_items[at];
    for (int i = 0; i < 8; ++i)
        v.clearances[i] = clearances[i];
    for (int i = 0; i < 9; ++i)
        v.maxClearances[i] = maxClearances[i];
    v.link = link;
    v.owner = owner;
    v.extra = extra;
    v.cls = cls;
    // The result is the row count after the append, which leaves 0 free to mean failure.
    return static_cast<short>(m_count);
}

namespace {

// Depth first through a group's entries {member node, sub-group, misc}.
void set_rule_tree(DBD_GeomHdr& group, short r)
{
    const uint32_t* items = reinterpret_cast<const uint32_t*>(group.GetDataPtr());
    // An entry takes three words and the walk starts at entry 1: a count of 3 reads words 3 and 4,
    // then 6 and 7. Zero references are skipped.
    for (long k = 1, n = group.GetPointCount(); k < n; ++k) {
        if (SYS_Ref node = items[k * 3])
            DBM_Addr<SYS_GeomNode>(node)->SetIndex(r);
        if (SYS_Ref child = items[k * 3 + 1])
            set_rule_tree(*DBM_Addr<DBD_GeomHdr>(child), r);
    }
}

}  // namespace

void SDB_Rule::SetRule(DBD_GeomHdr& h, short r) const
{
    h.GetNode().SetIndex(r);
    if (h.GetNodeType() == SGN_GROUP)
        set_rule_tree(h, r);
}

const DB_RulesItem* SDB_Rule::Select(const DBD_GeomHdr& h) const
{
    // The sign of the index does not affect the choice of row: -3 and 3 select the same one.
    const long r = h.GetNode().GetIndex();
    return GetVector(r < 0 ? -r : r);
}

long SDB_Rule::GetClearance(const DBD_GeomHdr& a, const DBD_GeomHdr& b) const
{
    const DB_RulesItem* A = Select(a);
    const DB_RulesItem* B = Select(b);
    if (!A || !B || A->owner == B->owner)
        return 0;
    // The table decides as soon as one of the two indexes is positive; a pair at zero or below is
    // left to GetRuleClear.
    if (a.GetNode().GetIndex() <= 0 && b.GetNode().GetIndex() <= 0)
        return a.GetRuleClear(b);
    auto toward = [](const DB_RulesItem* from, const DB_RulesItem* to) {
        return to->cls >= 0 && to->cls < 8 ? from->clearances[to->cls] : 0L;
    };
    // The stricter side wins: 200 from a toward b and 250 from b toward a give 250. A class
    // outside 0 to 7 contributes 0.
    const long ab = toward(A, B), ba = toward(B, A);
    return ab > ba ? ab : ba;
}

long SDB_Rule::GetMaxClearance(const DBD_GeomHdr& h, long k) const
{
    const DB_RulesItem* v = Select(h);
    return v && k >= 0 && k < 9 ? v->maxClearances[k] : 0;
}

void SDB_Rule::DeleteAllData(long layer)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!db || layer < 0 || layer >= db->GetLayerCount())
        return;
    DBL_MultiLayer* ml = db->GetMultiLayer(layer);
    if (DBL_Layer* prime = ml ? ml->GetPrimeLayer() : nullptr)
        for (long t = 0; t < db->GetCtlCount(); ++t)
            for (DBD_GeomHdr* g = prime->GetNextGeom(nullptr, t); g; g = prime->GetNextGeom(g, t))
                g->GetNode().SetIndex(0);
    delete[] m_items;
    m_items = nullptr;
    // The capacity has to be 0 before Grow(1), which would otherwise return early and leave the
    // table without an array.
    m_capacity = m_count = 0;
    Grow(1);
}
