/*
 * Checks the keyword hash and the lookups between names and ids, for keywords and for grouped
 * constants. The hash takes the upper-cased text as little-endian four-byte chunks padded with
 * zeros, adds them in 32 bits and keeps the remainder by 251. Keyword ids run from 1 to 373, and a
 * failed keyword lookup gives 0. Constants in groups 1 to 25 count from 0, so a miss there gives
 * -1 instead.
 */
#include "DsnKey.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

namespace {

TEST(DsnKey, HashOfArc)
{
    // "ARC" as one little-endian chunk is 0x00435241 = 4,411,969.
    EXPECT_EQ(4411969 % 251, 142);
    EXPECT_EQ(DsnKeyHash("ARC"), 142);
    EXPECT_EQ(DsnKeyHash("arc"), 142);
    // Empty and null names have no bucket; -1 cannot be mistaken for a remainder, which lies
    // between 0 and 250.
    EXPECT_EQ(DsnKeyHash(""), -1);
    EXPECT_EQ(DsnKeyHash(nullptr), -1);
    // Two chunks: "ABCD" + "E".
    EXPECT_EQ(DsnKeyHash("ABCDE"), int((0x44434241u + 0x45u) % 251));
}

TEST(DsnKey, EveryKeywordRoundTripsInAnyCase)
{
    std::set<std::string> names;
    for (int id = 1; id < DsnKeyCount; ++id) {
        const char* name = DsnKey_KeyNameFromId(id);
        ASSERT_NE(name, nullptr) << id;
        // A repeated name would make the insert fail; names must be unique for the lookup back to
        // the id to work.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(DsnKey_KeyIdFromName(name), id) << name;
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(DsnKey_KeyIdFromName(lower.c_str()), id) << lower;
        EXPECT_EQ(DsnKey_ConstIdFromName(dsn_KeywordGroup, name), id);
        EXPECT_STREQ(DsnKey_ConstNameFromId(dsn_KeywordGroup, id), name);
    }
    EXPECT_EQ(names.size(), 373u);
    // Ids from 10 on are in strictly ascending name order, so a keyword added there must go in its
    // sorted place. The first comparison is id 10 with id 11; ids 1 to 9 stand outside this order.
    for (int id = 11; id < DsnKeyCount; ++id)
        EXPECT_LT(std::string(DsnKey_KeyNameFromId(id - 1)), DsnKey_KeyNameFromId(id)) << id;
}

// Every keyword's bucket, computed independently by Python from the same
// chunking rule.
TEST(DsnKey, HashAgreesWithPython)
{
    std::string python = KORVEL_PYTHON;
    if (python.empty())
        GTEST_SKIP() << "no python";
    std::string names;
    // The names travel as one single-quoted shell argument that the script splits at spaces, so a
    // keyword may hold neither a space nor a single quote.
    for (int id = 1; id < DsnKeyCount; ++id)
        names += std::string(DsnKey_KeyNameFromId(id)) + " ";
    // In Python (-len(b)) % 4 is never negative: five bytes get three zeros and eight get none.
    // The script sits inside double quotes in the shell command, so it uses only single quotes
    // itself.
    std::string script =
        "import sys,struct\n"
        "for n in sys.argv[1].split():\n"
        "  b=n.upper().encode()\n"
        "  b+=bytes((-len(b))%4)\n"
        "  print(n, sum(struct.unpack('<%dI'%(len(b)//4),b)) % (2**32) % 251)\n";
    std::string cmd = python + " -c \"" + script + "\" '" + names + "'";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char name[64];
    int bucket = 0, checked = 0;
    while (std::fscanf(out, "%63s %d", name, &bucket) == 2) {
        EXPECT_EQ(DsnKeyHash(name), bucket) << name;
        ++checked;
    }
    EXPECT_EQ(pclose(out), 0);
    // The read loop also stops at a malformed or missing line, so the count proves that each
    // keyword was compared.
    EXPECT_EQ(checked, DsnKeyCount - 1);
}

TEST(DsnKey, KeywordLookups)
{
    struct {
        const char* name;
        int id;
    } cases[] = {
        {"arc", 19},      {"ARC", 19},     {"BLOCKSTART", 1}, {"STRING", 9}, {"ANGLE", 10},
        {"XSCALE", 373},  {"NOSUCHWORD", 0}, {"", 0},          {nullptr, 0}, {"ARCX", 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(DsnKey_KeyIdFromName(c.name), c.id) << (c.name ? c.name : "(null)");
    // Id 0 gives an empty string, while ids outside 0 to 373 give null.
    EXPECT_STREQ(DsnKey_KeyNameFromId(0), "");
    EXPECT_STREQ(DsnKey_KeyNameFromId(373), "XSCALE");
    EXPECT_EQ(DsnKey_KeyNameFromId(374), nullptr);
    EXPECT_EQ(DsnKey_KeyNameFromId(-1), nullptr);
}

TEST(DsnKey, ConstantGroups)
{
    // Group 26 answers like the keyword table, so its miss is 0. Unknown groups, empty or null
    // names and unknown constants give -1.
    struct {
        int group;
        const char* name;
        int id;
    } byName[] = {
        {5, "ccw", 1},   {5, "CKW", 0},        {12, "top", 17}, {12, "BOTTOM", 1},
        {9, "LEFT", 1},  {20, "1000000", 6},   {21, "$date", 2}, {25, "e", 3},
        {27, "TOP", -1}, {0, "TOP", -1},       {-3, "TOP", -1}, {5, "", -1},
        {5, nullptr, -1}, {14, "SIDE", -1},    {26, "arc", 19}, {26, "nothing", 0},
    };
    for (auto& c : byName)
        EXPECT_EQ(DsnKey_ConstIdFromName(c.group, c.name), c.id)
            << c.group << " " << (c.name ? c.name : "(null)");

    struct {
        int group, id;
        const char* name;
    } byId[] = {
        {17, 10, "UNDEFINED"}, {17, 11, nullptr}, {17, -1, nullptr}, {26, 1, "BLOCKSTART"},
        {1, 0, "TALMIRA"},     {12, 0, "BORDER"}, {0, 0, nullptr},   {27, 0, nullptr},
        {26, 374, nullptr},    {24, 2, "CENTERLINE"},
    };
    for (auto& c : byId) {
        const char* got = DsnKey_ConstNameFromId(c.group, c.id);
        if (c.name)
            EXPECT_STREQ(got, c.name) << c.group << "/" << c.id;
        else
            EXPECT_EQ(got, nullptr) << c.group << "/" << c.id;
    }

    // Entry 0 is a filler so that the group number is the index. Group 5 has two constants, so id
    // 1 has a name and id 2 gives null.
    const int counts[] = {0, 1, 2, 2, 3, 2, 2, 3, 2, 7, 4, 3, 18, 2, 2, 6, 3, 11, 4, 2, 7, 3, 2, 3, 3, 4};
    for (int g = 1; g <= 25; ++g) {
        EXPECT_NE(DsnKey_ConstNameFromId(g, counts[g] - 1), nullptr) << g;
        EXPECT_EQ(DsnKey_ConstNameFromId(g, counts[g]), nullptr) << g;
        // Every constant finds its own id or an earlier one of the same name.
        for (int id = 0; id < counts[g]; ++id)
            EXPECT_LE(DsnKey_ConstIdFromName(g, DsnKey_ConstNameFromId(g, id)), id);
    }
}

}  // namespace
