// Unit converters (origin, unit, parse failures) and the clearance rule
// table (growth, owners, classes, rule numbers of groups, layer reset).
#include <gtest/gtest.h>

#include <string>

#include "sdb_database.h"
#include "sdb_geom.h"
#include "sdb_rule.h"

namespace {

struct RuleTestDB final : DBS_Database {
    RuleTestDB() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
    // No rule vector in these tests holds 77, so a clearance of 77 can only have come from the
    // database.
    long GetRuleClear(const DBD_GeomHdr&, const DBD_GeomHdr&) const override { return 77; }
};

// Tests declare the fixture first, so the default database is set before converters and rule
// tables are built and is deleted after they are gone.
struct RuleFixture {
    RuleFixture() : db(new RuleTestDB) { SDB::SetDefaultDB(db); }
    ~RuleFixture() { delete db; }
    RuleTestDB* db;
};

// The second argument of Convert gives the direction: 1 turns text into base units, 0 turns base
// units into text. A conversion that does not throw yields a text that differs from the expected
// message.
std::string Thrown(SDB_Convert& c, const char* text)
{
    try {
        c.Convert(SCC_Variant(text), 1);
    } catch (const SYS_Exception& e) {
        return static_cast<const char*>(e.GetText());
    }
    return "no exception";
}

TEST(UnitConverters, OriginAppliesToXAndYOnly)
{
    RuleFixture f;
    f.db->SetOrigin(SYS_Point(1000000, 2000000));
    // The text for 0 is asked from the database's own unit, so the test does not depend on how
    // that unit prints it.
    const std::string zero = static_cast<const char*>(SYS_Convert(f.db->GetUnitType()).Base2Str(0L));
    SDB_ConvertX x;
    SDB_ConvertY y;
    SDB_CoordConvert c;
    // To text the origin is subtracted, 1000000 - 1000000 = 0; from text it is added again.
    EXPECT_EQ(static_cast<std::string>(static_cast<const char*>(SYS_String(x.Convert(SCC_Variant(1000000L), 0)))), zero);
    EXPECT_EQ(static_cast<long>(x.Convert(SCC_Variant(zero.c_str()), 1)), 1000000);
    EXPECT_EQ(static_cast<std::string>(static_cast<const char*>(SYS_String(y.Convert(SCC_Variant(2000000L), 0)))), zero);
    EXPECT_EQ(static_cast<long>(y.Convert(SCC_Variant(zero.c_str()), 1)), 2000000);
    // A plain coordinate ignores the origin: 0 stays 0, where x gave 1000000.
    EXPECT_EQ(static_cast<long>(c.Convert(SCC_Variant(zero.c_str()), 1)), 0);
    EXPECT_EQ(static_cast<long>(c.Convert(SCC_Variant("2"), 1)), 2 * 38100);
    SDB_AngleConvert a;
    EXPECT_EQ(static_cast<long>(a.Convert(SCC_Variant("90"), 1)), 90L * 1800000);
    SDB_DoubleMeasureConvert d;
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Convert(SCC_Variant("0.5"), 1)), 19050.0);
    SCC_Convertor plain;
    EXPECT_EQ(static_cast<long>(plain.Convert(SCC_Variant(42L), 1)), 42);
}

TEST(UnitConverters, RejectedTextsThrowTheMessage)
{
    RuleFixture f;
    SDB_ConvertX x;
    SDB_ConvertY y;
    SDB_CoordConvert c;
    SDB_AngleConvert a;
    SDB_DoubleMeasureConvert d;
    SDB_Convert* all[] = {&x, &y, &c, &a, &d};
    for (SDB_Convert* conv : all)
        EXPECT_EQ(Thrown(*conv, "abc"), "Invalid or out-of-range value.");
    // This text parses, but 30000 * 38100 = 1143000000 is beyond the accepted range, although it
    // would fit in 32 bits. The message is the same as for unreadable text.
    EXPECT_EQ(Thrown(c, "30000"), "Invalid or out-of-range value.");
}

TEST(RuleTable, VectorsGrowByAQuarter)
{
    SDB_Rule t;
    // A new table already holds vector 0, whose class is -1, so the first vector created gets
    // number 1.
    EXPECT_EQ(t.GetCount(), 1);
    const long cl[8] = {}, mx[9] = {};
    struct Step {
        short result;
        long capacity;
    } steps[] = {{2, 2}, {3, 3}, {4, 5}, {5, 5}, {6, 7}};
    // The result is the new count. When the vectors no longer fit, the capacity becomes that count
    // times 5/4, rounded down: 4 gives 5, and 6 gives 7. The step to 5 still fits and grows
    // nothing.
    for (const Step& s : steps) {
        EXPECT_EQ(t.CreateRuleVector(cl, mx, nullptr, nullptr, nullptr, 1), s.result);
        EXPECT_EQ(t.GetCapacity(), s.capacity);
    }
    EXPECT_EQ(t.GetVector(1)->cls, 1);
    EXPECT_EQ(t.GetVector(0)->cls, -1);
}

TEST(RuleTable, ClearanceCases)
{
    RuleFixture f;
    SDB_Rule t;
    // Only the addresses matter: they stand for two different owners.
    int ownerA = 0, ownerB = 0;
    long c1[8] = {}, c2[8] = {}, mx[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A vector's clearances are indexed by the other vector's class. Vector 1 has class 2 and asks
    // for 100 against class 5; vector 2 has class 5 and asks for 150 against class 2. The larger,
    // 150, wins in either order.
    c1[5] = 100;
    c2[2] = 150;
    t.CreateRuleVector(c1, mx, nullptr, &ownerA, nullptr, 2);  // vector 1
    t.CreateRuleVector(c2, mx, nullptr, &ownerB, nullptr, 5);  // vector 2
    t.CreateRuleVector(c1, mx, nullptr, nullptr, nullptr, 2);  // vector 3
    t.CreateRuleVector(c2, mx, nullptr, nullptr, nullptr, 5);  // vector 4
    t.CreateRuleVector(c2, mx, nullptr, &ownerA, nullptr, 9);  // vector 5, no such class
    DBD_GeomHdr* a = DBD_GeomHdr::Create(12, 0, SGN_POLYGON, 0);
    DBD_GeomHdr* b = DBD_GeomHdr::Create(12, 0, SGN_POLYGON, 0);
    struct Case {
        const char* name;
        short ra, rb;
        long clearance;
    } cases[] = {
        {"one vector, signs differ", 3, -3, 0},
        {"database rule for numbers not above 0", 0, -2, 77},
        {"larger of the two directions", 1, 2, 150},
        {"larger of the two directions, swapped", 2, 1, 150},
        {"negative number selects the same vector", -1, 2, 150},
        {"two null owners", 3, 4, 0},
        {"default number selects no vector", 0x7fff, 1, 0},
        {"class outside 0 to 7 counts nothing", 5, 2, 0},
        {"class outside 0 to 7, other way", 2, 5, 0},
    };
    // The database rule needs both numbers at or below 0; with -1 and 2 the table still answers.
    // Vectors 3 and 4 have clearances for each other's class, yet equal owners, here both null,
    // give 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetRule(*a, c.ra);
        t.SetRule(*b, c.rb);
        EXPECT_EQ(t.GetClearance(*a, *b), c.clearance);
    }
    t.SetRule(*a, -2);
    // Number -2 selects vector 2, and index 8 is the last of its nine maxima, mx[8] = 9. Index 9
    // is past the end and gives 0.
    EXPECT_EQ(t.GetMaxClearance(*a, 8), 9);
    EXPECT_EQ(t.GetMaxClearance(*a, 9), 0);
    t.SetRule(*a, 0x7fff);
    EXPECT_EQ(t.GetMaxClearance(*a, 0), 0);
}

TEST(RuleTable, GroupsTakeTheNumberThroughTheirTree)
{
    RuleFixture f;
    SDB_Rule t;
    DBD_GeomHdr* g1 = DBD_GeomHdr::Create(12, 0, SGN_POLYGON, 0);
    DBD_GeomHdr* g2 = DBD_GeomHdr::Create(12, 0, SGN_CIRCLE, 0);
    DBD_GeomHdr* sub = DBD_GeomHdr::Create(24, 0, SGN_GROUP, 0);
    DBD_GeomHdr* top = DBD_GeomHdr::Create(36, 0, SGN_GROUP, 0);
    // Items {parent, index, misc}, then entries {member node, sub-group, misc}.
    auto* s = reinterpret_cast<uint32_t*>(sub->GetDataPtr());
    // One record is three words. The sub-group's item names top as parent and entry 1 as its place
    // there; s[3] begins its only entry, which holds g2.
    s[0] = DBM_Ref(top), s[1] = 1, s[3] = DBM_Ref(&g2->GetNode());
    sub->GetData()->SetUsedCount(2);
    auto* w = reinterpret_cast<uint32_t*>(top->GetDataPtr());
    // Index -1 marks the root. Entry 0 starts at w[3] and holds g1; entry 1 starts at w[6], so
    // w[7] is its sub-group word. The used count of 3 is one item plus two entries.
    w[1] = static_cast<uint32_t>(-1), w[3] = DBM_Ref(&g1->GetNode()), w[7] = DBM_Ref(sub);
    top->GetData()->SetUsedCount(3);
    t.SetRule(*top, 4);
    EXPECT_EQ(top->GetNode().GetIndex(), 4);
    EXPECT_EQ(g1->GetNode().GetIndex(), 4);
    // g2 is reached only through the sub-group, so this fails if SetRule stops at direct members.
    EXPECT_EQ(g2->GetNode().GetIndex(), 4);
}

TEST(RuleTable, DeleteAllDataResetsThePrimeStackOfOneLayer)
{
    RuleFixture f;
    SDB_Rule t;
    const long cl[8] = {}, mx[9] = {};
    t.CreateRuleVector(cl, mx, nullptr, nullptr, nullptr, 1);
    DBD_GeomHdr* prime = DBD_GeomHdr::Create(12, 1, SGN_POLYGON, 0);
    DBD_GeomHdr* deeper = DBD_GeomHdr::Create(12, 1, SGN_POLYGON, 1);
    DBD_GeomHdr* other = DBD_GeomHdr::Create(12, 2, SGN_POLYGON, 0);
    f.db->CreateLayerStack(1, 0)->InsertGeomIntoScanner(prime, 1);
    f.db->CreateLayerStack(1, 1)->InsertGeomIntoScanner(deeper, 1);
    f.db->CreateLayerStack(2, 0)->InsertGeomIntoScanner(other, 1);
    for (DBD_GeomHdr* g : {prime, deeper, other})
        t.SetRule(*g, 1);
    t.DeleteAllData(7);  // no such layer
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(prime->GetNode().GetIndex(), 1);
    // The table as a whole falls back to vector 0, but only geometries in stack 0 of the given
    // layer get their number set to 0.
    t.DeleteAllData(1);
    EXPECT_EQ(prime->GetNode().GetIndex(), 0);
    EXPECT_EQ(deeper->GetNode().GetIndex(), 1);
    EXPECT_EQ(other->GetNode().GetIndex(), 1);
    EXPECT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetCapacity(), 1);
}

}  // namespace
