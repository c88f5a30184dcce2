// Names, units, export index lookups and "$$" text variables of the ODB++
// exchange.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "model/model.h"
#include "odb/odb_attr.h"
#include "odb/odb_names.h"
#include "odb/odb_nametab.h"
#include "odb_test_util.h"

TEST(OdbNames, LegalNames)
{
    const struct {
        std::string text;
        int legal;
    } cases[] = {
        {"ab+c.d-e_f", 1}, {"a b", 0}, {std::string(64, 'n'), 1}, {std::string(65, 'n'), 0}, {"", 0},
        {"x/y", 0},        {"Z9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.legal, is_legal_name(c.text.c_str()));
    }
    char text[] = "a b/c$d.e";
    make_legal(text);
    EXPECT_STREQ("a_b_c_d.e", text);
}

TEST(OdbNames, MakeUnique)
{
    OdbRecordList list;
    auto add = [&list](const char* name) {
        OdbNameEntry* e = new OdbNameEntry;
        e->name.assign(name);
        list.Add(e);
        return e;
    };
    OdbNameEntry* own = add("top");
    add("TOP");
    OdbName name;
    name.assign("top");
    odb_make_unique(&name, &list, own);
    EXPECT_STREQ("top_1", name.c_str());
    add("top_1");
    name.assign("top");
    odb_make_unique(&name, &list, own);
    EXPECT_STREQ("top_2", name.c_str());
    name.assign("my layer");  // made legal first
    odb_make_unique(&name, &list, nullptr);
    EXPECT_STREQ("my_layer", name.c_str());
    name.assign(std::string(70, 'q').c_str());
    odb_make_unique(&name, &list, nullptr);
    EXPECT_EQ(std::string(60, 'q'), name.c_str());
    add(std::string(60, 'q').c_str());
    name.assign(std::string(60, 'q').c_str());
    odb_make_unique(&name, &list, nullptr);
    EXPECT_EQ(std::string(60, 'q') + "_1", name.c_str());
}

namespace {

// Names taken: a set of texts.
bool odb_names_taken_in(const char* name, void* context)
{
    const auto* taken = static_cast<const std::set<std::string>*>(context);
    return taken->count(name) != 0;
}

}  // namespace

TEST(OdbNames, UniqueDesignNamesWithinCapacity)
{
    struct Case {
        const char* name;
        int capacity;
        std::set<std::string> taken;
        const char* expected;
        int result;
    };
    const Case cases[] = {
        {"top", 16, {}, "top", 1},
        {"top", 16, {"top"}, "top_001", 1},
        {"top", 16, {"top", "top_001", "top_002"}, "top_003", 1},
        {"ABCDEFGHIJKLMNO", 16, {"ABCDEFGHIJKLMNO"}, "ABCDEFGHIJK_001", 1},  // 15 characters: 11 kept
        {"ABCDEFGHIJKLMNOPQRS", 16, {"ABCDEFGHIJKLMNO"}, "ABCDEFGHIJK_001", 1},  // cut to 15 first
        {"ABCDEFGHIJKLMNOPQRS", 16, {}, "ABCDEFGHIJKLMNO", 1},
        {"r10", 32, {"r10", "r10_001"}, "r10_002", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[64];
        std::snprintf(name, sizeof name, "%s", c.name);
        EXPECT_EQ(c.result, unique_name(name, c.capacity, odb_names_taken_in,
                                            const_cast<std::set<std::string>*>(&c.taken), nullptr));
        EXPECT_STREQ(c.expected, name);
        EXPECT_LT(int(std::strlen(name)), c.capacity);
    }

    // every form taken: logged, the last form kept
    std::set<std::string> all{"via"};
    for (int i = 1; i <= 999; ++i) {
        char form[16];
        std::snprintf(form, sizeof form, "via_%03d", i);
        all.insert(form);
    }
    OdbErrorLog log;
    char name[16] = "via";
    EXPECT_EQ(0, unique_name(name, 16, odb_names_taken_in, &all, &log));
    EXPECT_STREQ("via_999", name);
    EXPECT_EQ(1, log.error_count());
}

TEST(OdbNames, BoundedNameReportsACut)
{
    OdbName token(kOdbTokenMax);
    const std::string long_text(600, 't');
    EXPECT_EQ(0, token.assign(long_text.c_str()));
    EXPECT_EQ(kOdbTokenMax, token.length());
    EXPECT_EQ(1, token.assign("short"));
    EXPECT_TRUE(token.equals("SHORT"));
    EXPECT_FALSE(token.equals_exact("SHORT"));
    OdbName path(4096);
    const std::string long_path = "/" + std::string(300, 'p') + "/job.tgz";
    EXPECT_EQ(1, path.assign(long_path.c_str()));  // paths are not capped at 261
    path.cut_at_last('.');
    EXPECT_EQ(long_path.substr(0, long_path.size() - 4), path.c_str());
    path.cut_at_last('/');
    path.drop_last();
    EXPECT_EQ(long_path.substr(0, 300), path.c_str());
}

TEST(OdbUnits, InchesAndDatabaseUnits)
{
    EXPECT_EQ(12700000, to_db(1.0));
    EXPECT_EQ(0.5, to_inches(6350000));
    // half a unit rounds away from zero, either side
    EXPECT_EQ(1, to_db(0.5 / 12700000.0));
    EXPECT_EQ(-1, to_db(-0.5 / 12700000.0));
    EXPECT_EQ(635, to_db(0.00005));
    EXPECT_EQ(-635, to_db(-0.00005));
    EXPECT_EQ(715000000, to_db(1000.0));  // clamped to the database range
    const DbPoint p = point_to_db(OdbPointD{1.0, -0.25});
    EXPECT_EQ(12700000, p.x);
    EXPECT_EQ(-3175000, p.y);
    const OdbPointD back = point_to_inches(DbPoint{6350000, -12700000});
    EXPECT_EQ(0.5, back.x);
    EXPECT_EQ(-1.0, back.y);
    const double swap_axes[6] = {0, 1, 1, 0, 2, 0};  // x' = y + 2, y' = x
    const DbPoint q = point_to_db(OdbPointD{1.0, 0.5}, swap_axes);
    EXPECT_EQ(to_db(2.5), q.x);
    EXPECT_EQ(to_db(1.0), q.y);
    OdbTransform rotate;  // 90 degrees, moved by (10, 20)
    rotate.m11 = 0, rotate.m12 = -1, rotate.m21 = 1, rotate.m22 = 0, rotate.dx = 10, rotate.dy = 20;
    const DbPoint r = point_to_db(OdbPointD{1.0, 0.0}, &rotate);
    EXPECT_EQ(10, r.x);
    EXPECT_EQ(12700020, r.y);
    const DbPoint plain = point_to_db(OdbPointD{1.0, 0.0}, static_cast<const OdbTransform*>(nullptr));
    EXPECT_EQ(12700000, plain.x);
}

TEST(OdbExportIndex, LookupsByWholeAddress)
{
    // objects whose addresses differ only above bit 31 must not be confused
    static char block[16];
    const auto base = reinterpret_cast<std::uintptr_t>(block);
    const void* objects[] = {
        reinterpret_cast<const void*>(base + 0x100000000ull),
        reinterpret_cast<const void*>(base),
        reinterpret_cast<const void*>(base + 0x80000000ull),
        reinterpret_cast<const void*>(base + 8),
    };
    OdbIndexSet set;
    EXPECT_EQ(-1, set.lookup(objects[0]));  // empty
    ASSERT_EQ(1, set.fill(objects, 4));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, set.lookup(objects[i]));
    EXPECT_EQ(-1, set.lookup(reinterpret_cast<const void*>(base + 4)));
    EXPECT_EQ(-1, set.lookup(nullptr));
}

namespace {

struct OdbFixedClock {
    explicit OdbFixedClock(int year, int month, int day, int hour, int minute)
    {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        odb_set_local_time(&t);
    }
    ~OdbFixedClock() { odb_set_local_time(nullptr); }
};

}  // namespace

TEST(OdbTextVars, ExpansionOnAFixedClock)
{
    OdbFixedClock clock(2004, 3, 5, 9, 5);
    OdbAttrDictionary dictionary;
    OdbAttrDefText* def = new OdbAttrDefText;
    def->name.assign("customer");
    dictionary.user_defs.defs.Add(def);
    OdbAttrList step_attrs;
    OdbAttrText* value = new OdbAttrText(def);
    value->value.assign("Northwind");
    step_attrs.values.Add(value);

    OdbTextVarContext context;
    context.job = "job1";
    context.step = "pcb";
    context.layer = "top";
    context.step_attrs = &step_attrs;
    context.x = 12700000;
    context.y = -6350000;
    context.decimals = 3;
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Made $$date-ddmmyyyy", "Made 05/03/2004"},
        {"$$date-ddmmyy", "05/03/04"},
        {"$$date-mmddyyyy", "03/05/2004"},
        {"$$DATE!", "03/05/04!"},
        {"$$time", " 9: 5"},
        {"$$job/$$step/$$layer", "job1/pcb/top"},
        {"$$x $$y $$x_mm $$y_mm", "1.000 -0.500 25.400 -12.700"},
        {"$$5 left", "$$5 left"},
        {"by $$customer now", "by Northwind now"},
        {"$$ alone", "$$ alone"},
        {"no variables", "no variables"},
        {"tail $", "tail $"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OdbName out;
        odb_expand(c.text, context, &out);
        EXPECT_STREQ(c.expected, out.c_str());
    }
}

TEST(OdbTextVars, TempVariableIsInjectable)
{
    odb_set_temp_variable("/tmp/odb-test", true);
    EXPECT_STREQ("/tmp/odb-test", odb_temp_variable());
    odb_set_temp_variable(nullptr, false);
}
