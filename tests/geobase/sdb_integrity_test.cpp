// Integrity test of the record memory: a clean database reports nothing;
// planted faults (misaligned slot, unmarked free slot, foreign page, leaked
// slot, address outside the pages) give exactly their problems and texts;
// the slot checks' edge cases.
#include "sdb_database.h"
#include "sdb_integrity.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the integrity test over a small database of strings and compares the exact, ordered list of
// problems with the expected one. IntegFixture makes its database the default, registers two
// further controls in it and creates strings, some of them deleted again. During the test
// IntegStringUser checks and counts the strings it names; slots that are neither counted in use
// nor found on a free list come out as leaks. IntegSink collects the reports, while IntegSevere
// and IntegLeak compose the texts they must equal. The default database has to be set before the
// controls are used, because both answer GetDB with it.
struct IntegDB final : DBS_Database {
    IntegDB() : DBS_Database(3, 1, 0) {}
    DBS_Database* GetDB() override { return this; }
};

// An application control whose records name strings: its relation test
// counts each string header and text block as a string parent does.
struct IntegStringUser final : DBC_Ctl {
    // This control owns no pages, only pointers to headers held by the string control, so the page
    // map, collection and size methods have nothing to contribute.
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    long GetObjectCount() const override { return static_cast<long>(names.size()); }
    long GetUsedSize() override { return 0; }
    SYS_String GetTypeTitle() override { return SYS_String("Nets"); }
    void TestIntegrity(DBT_IntegrityTest& test) override
    {
        // Problems found from here on are reported under this control's title, "Nets" in the
        // expected texts.
        test.SetCurrentCtl(this);
        for (uint32_t* h : names) {
            // A rejected header is skipped together with its text block, and neither is counted.
            // That is why one bad header gives three problems: the fault itself, one leaked header
            // slot and one leaked data block.
            if (!test.TestHeader(reinterpret_cast<DBM_FixBase*>(h), DBM_TYPE_STRINGHDR, 8,
                                 DBT_IntegrityTest::StringParent))
                continue;
            test.AddFixCount(1);
            // A string header is 8 bytes, two words; the second word is the reference to the text
            // block.
            if (test.TestFlexData(DBM_Addr<DBM_FlexBase>(h[1]), DBM_TYPE_STRINGHDR, 8, 1))
                test.AddFlexCount(1);
        }
    }

    // Addresses of string headers in use. The fault cases shift, replace or drop elements to
    // simulate a damaged or missing reference.
    std::vector<uint32_t*> names;
};

// Another control's strings: its pages are in the map, but not the string
// control's.
struct IntegForeignStrings final : DBC_StringCtl {
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    // Counts and reports nothing, so the string this control holds does not show up in any
    // expected list.
    void TestIntegrity(DBT_IntegrityTest&) override {}
};

struct IntegFound {
    int id;
    int severity;
    std::string user;
    std::string dev;
    bool operator==(const IntegFound& o) const
    {
        return id == o.id && severity == o.severity && user == o.user && dev == o.dev;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntegFound; failed comparisons then show the texts.
void PrintTo(const IntegFound& f, std::ostream* os)
{
    *os << "{" << f.id << ", " << f.severity << ", \"" << f.user << "\", \"" << f.dev << "\"}";
}

struct IntegSink : DBT_Reports {
    void Report(DBT_Problem& p) override
    {
        // The problem is passed by reference for the call only, so its texts are copied into
        // strings.
        found.push_back({p.GetId(), p.GetSeverity(), static_cast<const char*>(p.GetUserMsg()),
                         static_cast<const char*>(p.GetDevMsg())});
    }
    std::vector<IntegFound> found;
};

std::string IntegHex(SYS_Ref r)
{
    char b[16];
    // The 0x prefix counts towards the width of 8: 0x1234 becomes 0x001234. Zero gets no prefix
    // and prints as 00000000, which the expectations for slot 0 rely on.
    std::snprintf(b, sizeof b, "%#08x", r);
    return b;
}

// The texts of a severe problem about a slot, and of a leak.
IntegFound IntegSevere(int id, const std::string& title, int context, const char* contextName, SYS_Ref slot,
                       const std::string& detail, const char* lead = "Slot ")
{
    char code[8];
    std::snprintf(code, sizeof code, "S%04d", id);
    std::string user = "Error: ";
    user += code;
    user += ": Internal consistency check failed. (";
    user += title;
    user += "(";
    user += std::to_string(context);
    user += "), ";
    user += IntegHex(slot);
    user += ")";
    std::string dev = "Error: ";
    dev += code;
    dev += ":";
    dev += title;
    dev += "(";
    dev += contextName;
    dev += "): ";
    dev += lead;
    dev += IntegHex(slot);
    dev += detail;
    // The user text names the context by number and the developer text by name, so both are passed
    // in and have to belong together.
    return {id, 3, user, dev};
}

// Leaks have id 11 and severity 0, and their user text starts with a blank and has no leading
// code. Texts are compared letter for letter, so the wording here must equal the reported one
// exactly.
IntegFound IntegLeak(const std::string& title, int context, const char* contextName, int count)
{
    std::string user = " (";
    user += title;
    user += "(";
    user += std::to_string(context);
    user += "), ";
    user += std::to_string(count);
    user += ")";
    std::string dev = "Info: I0011:";
    dev += title;
    dev += "(";
    dev += contextName;
    dev += "): Memory leak of " + std::to_string(count) + " slots delected";
    return {11, 0, user, dev};
}

struct IntegFixture {
    IntegFixture() : db(new IntegDB), user(new IntegStringUser), foreign(new IntegForeignStrings)
    {
        // Must precede the creation of the foreign string below, since that control finds its
        // database through the default.
        SDB::SetDefaultDB(db);
        *db->GetCtlSlot(1) = user;
        *db->GetCtlSlot(2) = foreign;
        DBC_StringCtl& strings = *db;
        // Strings of many sizes, some deleted again so that exact-size and
        // first-fit free lists and free header slots exist.
        std::vector<uint32_t*> all;
        for (long size : {0L, 3L, 5L, 17L, 100L, 1000L, 1500L, 4000L, 9L, 17L, 2000L, 60000L, 40L})
            all.push_back(reinterpret_cast<uint32_t*>(strings.CreateObject(size)));
        // Deletes the elements 1, 4, 7 and 10, of sizes 3, 100, 4000 and 2000; the other nine stay
        // in use. The deleted size 100 is the free block that the edge test looks up later.
        for (size_t i = 0; i < all.size(); ++i) {
            if (i % 3 == 1)
                strings.DeleteObject(reinterpret_cast<DBD_StringHdr*>(all[i]));
            else
                user->names.push_back(all[i]);
        }
        foreignName = reinterpret_cast<uint32_t*>(foreign->CreateObject(10));
    }
    ~IntegFixture()
    {
        // Cleared before the deletion, so that GetDB of the controls cannot answer a deleted
        // database. The database then goes before the two controls its slots point to.
        SDB::SetDefaultDB(nullptr);
        delete db;
        delete user;
        delete foreign;
    }
    std::vector<IntegFound> Run()
    {
        IntegSink sink;
        // A new test object for each run starts with fresh counts.
        DBT_IntegrityTest test(&sink);
        test.TestIntegrity();
        return sink.found;
    }

    IntegDB* db;
    IntegStringUser* user;
    IntegForeignStrings* foreign;
    uint32_t* foreignName = nullptr;
};

TEST(IntegrityTest, CleanDatabaseReportsNothing)
{
    IntegFixture f;
    ASSERT_GE(f.user->names.size(), 8u);
    EXPECT_EQ(f.Run(), std::vector<IntegFound>{});
}

TEST(IntegrityTest, PlantedFaultsGiveTheirProblems)
{
    struct Case {
        const char* name;
        // Plants the fault and answers the problems expected.
        std::function<std::vector<IntegFound>(IntegFixture&)> plant;
    } cases[] = {
        {"misaligned slot",
         [](IntegFixture& f) {
             uint32_t* h = f.user->names[2];
             // One word further is 4 bytes, off the 8-byte grid of header slots. The true header
             // is then named by nobody, so it and its text block leak.
             f.user->names[2] = h + 1;
             return std::vector<IntegFound>{IntegSevere(10, "Nets", 10, "DBD_StringParent", DBM_Ref(h + 1),
                                                        " isn't properly aligned in DB page"),
                                            IntegLeak("Strings", 2, "Flex Header", 1),
                                            IntegLeak("Strings", 3, "Flex Data", 1)};
         }},
        {"unmarked free slot",
         [](IntegFixture& f) {
             DBC_StringCtl& strings = *f.db;
             SYS_Ref head = strings.GetFreeHead();
             auto* slot = DBM_Addr<DBM_FixBase>(head);
             // The slot stays on the free list but loses its mark, so it is not counted as free.
             // No text block is involved, hence a header leak without a data leak.
             slot->UnMarkAsFreeSlot();
             return std::vector<IntegFound>{IntegSevere(2, "Strings", 2, "Flex Header", head,
                                                        " from free list not marked as free in page"),
                                            IntegLeak("Strings", 2, "Flex Header", 1)};
         }},
        {"foreign page",
         [](IntegFixture& f) {
             // The header itself is intact but lies on a page of the other control. The string it
             // replaces is no longer named and leaks.
             f.user->names[0] = f.foreignName;
             return std::vector<IntegFound>{IntegSevere(9, "Nets", 10, "DBD_StringParent",
                                                        DBM_Ref(f.foreignName), " is in incorrect DB page"),
                                            IntegLeak("Strings", 2, "Flex Header", 1),
                                            IntegLeak("Strings", 3, "Flex Data", 1)};
         }},
        {"leaked slot",
         [](IntegFixture& f) {
             // The string remains allocated while nothing names it, so there are only leaks and no
             // severe problem.
             f.user->names.pop_back();
             return std::vector<IntegFound>{IntegLeak("Strings", 2, "Flex Header", 1),
                                            IntegLeak("Strings", 3, "Flex Data", 1)};
         }},
        {"marked free in use",
         [](IntegFixture& f) {
             uint32_t* h = f.user->names[1];
             // The mark shares the first word with other content, so it is or-ed in. The slot is
             // refused as used and is on no free list either, so it is counted nowhere.
             h[0] |= DBM_FREE_MARK;
             return std::vector<IntegFound>{
                 IntegSevere(6, "Nets", 10, "DBD_StringParent", DBM_Ref(h), " is marked as free in page"),
                 IntegLeak("Strings", 2, "Flex Header", 1), IntegLeak("Strings", 3, "Flex Data", 1)};
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own database, so planted faults do not add up.
        IntegFixture f;
        // Planting comes before the run and also yields the expectation, because the texts contain
        // addresses known only at run time.
        std::vector<IntegFound> expected = c.plant(f);
        EXPECT_EQ(f.Run(), expected);
    }
}

TEST(IntegrityTest, SlotChecksAtTheirEdges)
{
    IntegFixture f;
    DBC_StringCtl& strings = *f.db;
    IntegSink sink;
    DBT_IntegrityTest test(&sink);
    test.SetCurrentCtl(&strings);
    // A slot at the first slot position passes; 4 bytes further it does not.
    auto* page = static_cast<DBM_ObjPage*>(DBM_Page::Of(f.user->names[0]));
    // Slots begin 16 bytes into the page, so offset 16 is the first position and offset 20 falls
    // between two.
    auto* first = reinterpret_cast<DBM_FixBase*>(reinterpret_cast<char*>(page) + 16);
    auto* off = reinterpret_cast<DBM_FixBase*>(reinterpret_cast<char*>(page) + 20);
    EXPECT_TRUE(DBT_IntegrityTest::IsAlignedSlot(first, page, 8));
    EXPECT_FALSE(DBT_IntegrityTest::IsAlignedSlot(off, page, 8));
    auto* last = reinterpret_cast<DBM_FixBase*>(reinterpret_cast<char*>(page) + 65536 - 8);
    EXPECT_TRUE(DBT_IntegrityTest::IsAlignedSlot(last, page, 8));
    // For size 8 the offset 65528 is the last slot of the page. For size 16 it fails: 65528 - 16 =
    // 65512 is no multiple of 16, and the slot would run past the end of the page.
    EXPECT_FALSE(DBT_IntegrityTest::IsAlignedSlot(last, page, 16));
    EXPECT_FALSE(test.TestFreeSlot(off, DBM_TYPE_STRINGHDR, 8, DBT_IntegrityTest::FlexHeader));

    // 8,190 eight-byte slots to a page: two pages and 16,379 counted leak one.
    EXPECT_TRUE(test.CheckFixSlotLeaks(2, 8, 16380, DBT_IntegrityTest::FlexHeader));
    EXPECT_FALSE(test.CheckFixSlotLeaks(2, 8, 16379, DBT_IntegrityTest::FlexHeader));

    // Addresses outside every page, whatever their contents.
    uint32_t outside[4] = {0, 0, 0, 0};
    // An array on the stack lies on no database page; both problems about it are expected with
    // slot reference 0.
    auto* heapSlot = reinterpret_cast<DBM_FixBase*>(outside);
    EXPECT_FALSE(test.TestHeader(outside, DBT_IntegrityTest::FixHeader));
    EXPECT_FALSE(test.TestFreeSlot(heapSlot, DBM_TYPE_STRINGHDR, 8, DBT_IntegrityTest::FlexHeader));
    // This is a real page, but one holding arc records. The slot therefore has a proper reference
    // in the report and is still refused as a string slot.
    DBM_Page* miscPage = DBM_Page::Of(f.db->CreateArcData());
    auto* miscSlot = reinterpret_cast<DBM_FixBase*>(reinterpret_cast<char*>(miscPage) + 16);
    EXPECT_FALSE(test.TestFixData(miscSlot, DBM_TYPE_STRINGHDR, 16));

    // A free text block of size max is outside its list's range; size min
    // passes.
    SYS_Ref head = strings.GetDataList().GetExactHead(100);
    ASSERT_NE(head, 0u);
    // The block must be the only one on its list, otherwise the count of 1 below would not hold.
    ASSERT_EQ(DBM_Addr<DBM_FlexBase>(head)->GetNextFreeSlot(), 0u);
    test.TestStringFreeList(head, 100, 101);
    EXPECT_EQ(test.GetFlexCount(), 1);
    // The range is half open: 100 lies in 100 to 101 but not in 99 to 100. The block is reported
    // this time and the running count stays at 1.
    test.TestStringFreeList(head, 99, 100);
    EXPECT_EQ(test.GetFlexCount(), 1);

    // One element for each failing call above, in call order; the checks that pass add nothing.
    const std::vector<IntegFound> expected = {
        IntegSevere(10, "Strings", 2, "Flex Header", DBM_Ref(off), " isn't properly aligned in DB page"),
        {11, 0, " (Strings(2), 1)", "Info: I0011:Strings(Flex Header): Memory leak of 1 slots delected"},
        IntegSevere(3, "Strings", 0, "Fix Header", 0, " isn't in DB page"),
        IntegSevere(1, "Strings", 2, "Flex Header", 0, " from free list isn't in DB page"),
        IntegSevere(3, "Strings", 1, "Fix Data", DBM_Ref(miscSlot), " isn't in DB page"),
        IntegSevere(12, "Strings", 3, "Flex Data", head,
                    " is outsize the range required for the free list being scanned", "Size of free slot "),
    };
    EXPECT_EQ(sink.found, expected);
    // Context 10 is the highest used in the expectations above, so 11 and -1 probe just outside
    // both ends.
    EXPECT_STREQ(DBT_IntegrityTest::GetContextString(11), "???");
    EXPECT_STREQ(DBT_IntegrityTest::GetContextString(-1), "???");
    EXPECT_STREQ(DBT_IntegrityTest::GetContextString(6), "DBR_StrongOne2Variant");
}

}  // namespace
