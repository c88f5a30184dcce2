// Message databases: the text form, keys and sections, the compiled form
// written and read back, its byte layout, and damaged compiled files.
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include "sfm_fixture.h"
#include "sfmmsgdb.h"

namespace {

// Feeds message databases from text and from compiled files and compares what lookups, section
// bases and iterators return. Most tests load a text, save it in compiled form, load that again
// and expect the same answers, while others patch the bytes of a good compiled file and expect it
// to be refused as a whole. Messages of all sections share one range of keys: a message's key is
// the base of its section plus its id. The line numbers expected in the loader's complaints count
// from the top of this text, so inserting a line shifts them.
const char kSource[] =
    "; comment\n"
    "5:five\n"
    "[Errors]\n"
    "1:Can't open %s\n"
    "2:trailing blanks kept  $\n"
    "1:duplicate ignored\n"
    "  7:leading blank\n"
    "[Bad] tail\n"
    "[Warnings]\n"
    "1:w1\n"
    "2:w2\n"
    "5:w5\n"
    "bad line\n";

// The base SetUp has to run first, because Path needs the directory it makes.
struct MsgDbTest : SfmTest {
    void SetUp() override
    {
        SfmTest::SetUp();
        Spit(Path("msgs.txt"), kSource);
    }
};

TEST_F(MsgDbTest, TextFormKeysAndSections)
{
    // The text loader reports bad lines on standard output, so the output is captured around the
    // constructor.
    testing::internal::CaptureStdout();
    SFM_MessageDB db(Path("msgs.txt").c_str(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("(7) : leading blanks are not allowed"), std::string::npos);
    EXPECT_NE(out.find("(8) : invalid section : \"[Bad] tail\""), std::string::npos);
    EXPECT_NE(out.find("(13) : invalid line : \"bad line\""), std::string::npos);

    EXPECT_EQ(db.getTxt(5), "five");
    // The highest key before [Errors] is 5 and the base comes out two above it, at 7. Ids 1 and 2
    // thus have keys 8 and 9, and [Warnings] follows at 11. The negated base, -7, looks up the
    // section's name.
    EXPECT_EQ(db.GetSectionBase("errors"), 7);
    // Id 1 occurs twice in this section; the first text is kept.
    EXPECT_EQ(db.getTxt(8), "Can't open %s");
    // The closing $ marks the end of the text and is dropped, which keeps the two blanks before
    // it.
    EXPECT_EQ(db.getTxt(9), "trailing blanks kept  ");
    EXPECT_EQ(db.getTxt(-7), "Errors");
    EXPECT_EQ(db.GetSectionBase(""), 0);
    EXPECT_EQ(db.GetSectionBase("none"), -1);
    EXPECT_EQ(db.getTxt(1234), "");

    long base = db.GetSectionBase("Warnings");
    SFM_MessageDB::SectionIterator it(&db, "Warnings", 1);
    std::vector<std::string> texts;
    std::vector<long> ids;
    for (; !it.IsEmpty(); ++it) {
        texts.push_back(std::string(SYS_String(it)));
        // GetPosition gives the id inside the section, not the key, and the missing ids 3 and 4
        // are passed over.
        ids.push_back(it.GetPosition());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"w1", "w2", "w5"}));
    EXPECT_EQ(ids, (std::vector<long>{1, 2, 5}));
    EXPECT_EQ(db.getTxt(base + 5), "w5");
    SFM_MessageDB::SectionIterator none(&db, "Unknown", 1);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(MsgDbTest, CompiledFormRoundTrip)
{
    testing::internal::CaptureStdout();
    SFM_MessageDB text(Path("msgs.txt").c_str(), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(text.Save(Path("msgs.mdb").c_str()), 1);
    // A SYS_String argument loads the compiled form, a character pointer with a second argument
    // the text form.
    SFM_MessageDB bin(SYS_String(Path("msgs.mdb").c_str()));
    EXPECT_EQ(bin.GetCount(), text.GetCount());
    // The range takes in messages, negated section bases and many unused keys, so gaps must agree
    // as well.
    for (long key = -40; key < 40; ++key) EXPECT_EQ(bin.getTxt(key), text.getTxt(key)) << key;
    EXPECT_EQ(bin.GetSectionBase("Warnings"), text.GetSectionBase("Warnings"));
    // The text form answered 0 for its unnamed first section; after the round trip that name is
    // unknown.
    EXPECT_EQ(bin.GetSectionBase(""), -1);
    SFM_MessageDB::SectionIterator it(&bin, "warnings", 1);
    EXPECT_EQ(SYS_String(it++), "w1");
    EXPECT_EQ(SYS_String(it++), "w2");
    EXPECT_EQ(SYS_String(it++), "w5");
    EXPECT_TRUE(it.IsEmpty());

    // The layout read by an independent reader: header, sorted records with
    // the sections first, NUL-terminated texts.
    const std::string script = std::string(KORVEL_PYTHON) + " -c \"import struct,sys\n"
                               "d=open('" + Path("msgs.mdb") + "','rb').read()\n"
                               "z,n,m,a,b=struct.unpack_from('<HhhII',d,0)\n"
                               "assert z==0 and n==m and a==0 and b==0\n"
                               "t=14+36*n\n"
                               "keys=[]\n"
                               "for i in range(n):\n"
                               " r,f,_,o,l,h=struct.unpack_from('<HBBIIi',d,14+36*i)\n"
                               " v=int(d[14+36*i+16:14+36*i+36].split(b'\\0')[0])\n"
                               " assert r==i and d[t+o+l-1]==0\n"
                               " keys.append(~v if f else v)\n"
                               "assert keys==sorted(keys) and keys[0]<0\n"
                               "assert d[t:].split(b'\\0')[0]==b'Warnings'\n\"";
    // A failed assert makes Python exit with a nonzero status. Section bases are compared as ~v,
    // so base 11 counts as -12 and base 7 as -8: sections precede the messages, the one with the
    // highest base first, which is why the texts begin with Warnings.
    EXPECT_EQ(std::system(script.c_str()), 0);

    // loading through the file manager picks the form by extension
    manager->Initiate(Path("msgs.mdb").c_str());
    // These free functions take no database; they answer from the one Initiate has just loaded.
    EXPECT_EQ(SFM_MessageText(5), "five");
    EXPECT_EQ(SFM_MessageSectionBase("Errors"), 7);
}

TEST_F(MsgDbTest, LongTextsAreNotCut)
{
    // 300 does not fit in one byte, so a length narrowed to eight bits in either form would show
    // up as a shortened text.
    std::string longText(300, 'L');
    Spit(Path("long.txt"), "1:" + longText + "\n");
    SFM_MessageDB db(Path("long.txt").c_str(), 0);
    EXPECT_EQ(std::string(db.getTxt(1)), longText);
    ASSERT_EQ(db.Save(Path("long.mdb").c_str()), 1);
    SFM_MessageDB bin(SYS_String(Path("long.mdb").c_str()));
    EXPECT_EQ(std::string(bin.getTxt(1)), longText);
}

TEST_F(MsgDbTest, DamagedCompiledFilesAreRefused)
{
    testing::internal::CaptureStdout();
    SFM_MessageDB text(Path("msgs.txt").c_str(), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(text.Save(Path("good.mdb").c_str()), 1);
    const std::string good = Slurp(Path("good.mdb"));
    // Works on a copy, so each case differs from the good file in a single byte.
    auto patched = [&](size_t at, unsigned char v) {
        std::string s = good;
        s[at] = static_cast<char>(v);
        return s;
    };
    // Record r starts at 14 + 36 * r, with its text offset at +4, text length at +8, highest id at
    // +12 and key digits at +16. Numbers are little-endian, so the patches at +7, +11 and +15 hit
    // the top byte: 0x40 at 14 + 36 + 7 moves the second record's offset past 0x40000000, far
    // outside the file.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 10)},
        {"records cut", good.substr(0, 14 + 36 * 2)},
        {"counts differ", patched(2, 0x7F)},
        {"negative count", patched(5, 0x80)},
        {"offset outside", patched(14 + 36 + 7, 0x40)},
        {"length outside", patched(14 + 8 + 3, 0x10)},
        {"key not a number", patched(14 + 16, 'x')},
        // the first record is a section: its highest id beyond every key
        {"section beyond the keys", patched(14 + 12 + 3, 0x7F)},
        {"section highest negative", patched(14 + 12 + 3, 0x80)},
        {"key not terminated", [&] {
             std::string s = good;
             // Digits in all 20 bytes of the key field leave no room for the ending NUL.
             for (int i = 0; i < 20; ++i) s[14 + 16 + i] = '1';
             return s;
         }()},
    };
    for (const Case& c : cases) {
        Spit(Path("bad.mdb"), c.bytes);
        SFM_MessageDB db(SYS_String(Path("bad.mdb").c_str()));
        // Refusal is all or nothing: a bad record leaves no earlier records behind.
        EXPECT_EQ(db.GetCount(), 0) << c.name;
        EXPECT_EQ(db.getTxt(5), "") << c.name;
    }
    // random damage never reads outside the file
    std::mt19937 rng(3);
    // The fixed seed repeats the same 300 damaged files in every run. No result is compared, since
    // some damage still loads; the lookups and the walk only have to come to an end.
    for (int round = 0; round < 300; ++round) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) s[rng() % s.size()] = static_cast<char>(rng());
        if (rng() % 3 == 0) s.resize(rng() % s.size());
        Spit(Path("bad.mdb"), s);
        SFM_MessageDB db(SYS_String(Path("bad.mdb").c_str()));
        for (long key = -20; key < 20; ++key) db.getTxt(key);
        SFM_MessageDB::SectionIterator it(&db, "Errors", 1);
        while (!it.IsEmpty()) ++it;
    }
}

std::string Data(const char* name) { return std::string(KORVEL_TEST_DATA) + "/msgdb/" + name; }

TEST_F(MsgDbTest, FixtureSourceCompilesToTheFixtureFile)
{
    SFM_MessageDB text(Data("sections.txt").c_str(), 0);
    ASSERT_EQ(text.Save(Path("out.mdb").c_str()), 1);
    // Compared byte for byte with a stored file, so any change to the written layout fails here
    // even if reading were changed to match.
    EXPECT_EQ(Slurp(Path("out.mdb")), Slurp(Data("sections.mdb")));
    SFM_MessageDB bin(SYS_String(Data("sections.mdb").c_str()));
    EXPECT_EQ(bin.GetCount(), 8);
    EXPECT_EQ(bin.getTxt(16), "w5");
    EXPECT_EQ(bin.GetSectionBase("errors"), 7);
}

// The keys are signed 32-bit: a compiled file whose keys, section bases or
// highest ids that cannot hold (where the first key of a section or its
// last id overflowed) is damaged and refused as a whole.
TEST_F(MsgDbTest, KeysOutsideThirtyTwoBitsAreDamage)
{
    const char* files[] = {"section_base_long_max.mdb", "section_highest_overflows.mdb",
                           "message_key_beyond_32_bits.mdb", "section_base_beyond_32_bits.mdb"};
    for (const char* name : files) {
        SFM_MessageDB db(SYS_String(Data(name).c_str()));
        EXPECT_EQ(db.GetCount(), 0) << name;
        for (const char* section : {"Big", "Top", "S"}) EXPECT_EQ(db.GetSectionBase(section), -1) << name;
        EXPECT_EQ(db.getTxt(5), "") << name;
    }
    // Key fields of a good file rewritten: the largest key still loads.
    const std::string good = Slurp(Data("sections.mdb"));
    // Replaces the whole 20-byte key field and pads with NULs, so no old digits remain behind a
    // shorter key. The key may have at most 20 characters; with more, the unsigned padding count
    // would wrap.
    auto withKey = [&](int record, const char* key) {
        std::string s = good;
        const size_t at = 14 + 36 * static_cast<size_t>(record) + 16;
        s.replace(at, 20, std::string(key) + std::string(20 - std::strlen(key), '\0'));
        return s;
    };
    // Record 7 is the last of eight, so raising its key keeps the records sorted and only the size
    // of the key decides. A section base of 2147483647 is itself a valid 32-bit number, but adding
    // an id to it is not.
    struct Case {
        const char* name;
        std::string bytes;
        long count;
    } cases[] = {
        {"largest message key", withKey(7, "2147483647"), 8},
        {"message key one beyond", withKey(7, "2147483648"), 0},
        {"negative message key", withKey(2, "-5"), 0},
        {"message key beyond long", withKey(7, "99999999999999999999"), 0},
        {"section base beyond", withKey(0, "2147483647"), 0},
    };
    for (const Case& c : cases) {
        Spit(Path("key.mdb"), c.bytes);
        SFM_MessageDB db(SYS_String(Path("key.mdb").c_str()));
        EXPECT_EQ(db.GetCount(), c.count) << c.name;
    }
    Spit(Path("top.mdb"), withKey(7, "2147483647"));
    SFM_MessageDB largest(SYS_String(Path("top.mdb").c_str()));
    EXPECT_EQ(largest.getTxt(2147483647), "w5");
}

TEST_F(MsgDbTest, IdsOutsideTheKeysAreInvalidLines)
{
    testing::internal::CaptureStdout();
    SFM_MessageDB db(Data("ids_out_of_range.txt").c_str(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("(2) : invalid line : \"99999999999:beyond\""), std::string::npos) << out;
    EXPECT_NE(out.find("(3) : invalid line : \"-3:negative\""), std::string::npos) << out;
    EXPECT_EQ(db.GetCount(), 2);
    EXPECT_EQ(db.getTxt(1), "one");
    EXPECT_EQ(db.getTxt(2), "two");

    // A section header after the largest key but one has no key left.
    testing::internal::CaptureStdout();
    SFM_MessageDB full(Data("no_room_for_section.txt").c_str(), 0);
    out = testing::internal::GetCapturedStdout();
    // Two above the highest key, 2147483646, would be 2147483648, one more than a signed 32-bit
    // key can hold, so the header is rejected.
    EXPECT_NE(out.find("(2) : invalid section : \"[After]\""), std::string::npos) << out;
    EXPECT_EQ(full.getTxt(2147483646), "almost");
    EXPECT_EQ(full.GetSectionBase("After"), -1);
    EXPECT_EQ(full.getTxt(1), "lost");  // still in the unnamed first section

    Spit(Path("top.txt"), "2147483647:top\n2147483648:beyond\n");
    testing::internal::CaptureStdout();
    SFM_MessageDB top(Path("top.txt").c_str(), 0);
    testing::internal::GetCapturedStdout();
    // 2147483647 is the last key accepted; the line after it is left out.
    EXPECT_EQ(top.GetCount(), 1);
    EXPECT_EQ(top.getTxt(2147483647), "top");
}

// A section of ids 1 and 2,000,000,000 walks its two messages, in both forms
// (walked id by id it would take hours), and a start far outside the keys
// leaves the iterator empty.
TEST_F(MsgDbTest, SparseSectionsWalkTheirMessagesOnly)
{
    SFM_MessageDB text(Data("sparse_section.txt").c_str(), 0);
    SFM_MessageDB bin(SYS_String(Data("sparse_section.mdb").c_str()));
    for (SFM_MessageDB* db : {&text, &bin}) {
        std::vector<long> ids;
        std::vector<std::string> texts;
        for (SFM_MessageDB::SectionIterator it(db, "sparse", 1); !it.IsEmpty(); ++it) {
            ids.push_back(it.GetPosition());
            texts.push_back(std::string(SYS_String(it)));
        }
        EXPECT_EQ(ids, (std::vector<long>{1, 2000000000}));
        EXPECT_EQ(texts, (std::vector<std::string>{"first", "last"}));
        // No message has id 2, so the iterator moves on to the next one present, 2000000000.
        SFM_MessageDB::SectionIterator late(db, "Sparse", 2);
        EXPECT_EQ(late.GetPosition(), 2000000000);
        // LONG_MAX and LONG_MIN would overflow if the base were simply added to them or
        // subtracted; 2000000001 lies just past the last id and -5 before the first.
        for (long start : {LONG_MAX, LONG_MIN, 2000000001L, -5L}) {
            SFM_MessageDB::SectionIterator it(db, "Sparse", start);
            EXPECT_TRUE(it.IsEmpty()) << start;
        }
    }
}

// Two unnamed sections, of base 10 (highest id 5) and base 4 (highest id 6):
// the second read shadows the first by name, yet each saves its own highest
// id, so the copy loads, holds the same texts and saves to the same bytes.
TEST_F(MsgDbTest, SectionsSharingANameSaveTheirOwnHighestIds)
{
    SFM_MessageDB db(SYS_String(Data("sections_sharing_a_name.mdb").c_str()));
    ASSERT_EQ(db.GetCount(), 8);
    ASSERT_EQ(db.Save(Path("copy.mdb").c_str()), 1);
    const std::string copy = Slurp(Path("copy.mdb"));
    // Records by key: the section of base 10 (highest id 5) comes first.
    ASSERT_GT(copy.size(), 14u + 36 * 8);
    // Base 10 sorts as ~10 = -11, ahead of base 4 at -5, so the first record is the shadowed
    // section. Its highest id must be 5; a lookup by name would have found the other section and
    // written 6.
    EXPECT_EQ(std::string(copy.data() + 14 + 16), "10");
    EXPECT_EQ(copy[14 + 12], 5);
    SFM_MessageDB back(SYS_String(Path("copy.mdb").c_str()));
    EXPECT_EQ(back.GetCount(), db.GetCount());
    for (long key = -20; key < 20; ++key) EXPECT_EQ(back.getTxt(key), db.getTxt(key)) << key;
    EXPECT_EQ(back.GetSectionBase(""), db.GetSectionBase(""));
    // Saving the reloaded copy must give identical bytes, so repeated load and save cannot drift.
    ASSERT_EQ(back.Save(Path("again.mdb").c_str()), 1);
    EXPECT_EQ(Slurp(Path("again.mdb")), copy);
}

// Uses no fixture and creates no manager, so the message functions fall back to an empty text and
// -1. TR looks up a number in the string table, gives an empty text for one it lacks, and passes a
// string through unchanged.
TEST(SfmStrings, StringTable)
{
    EXPECT_EQ(TR(45063), "Value out of range.");
    EXPECT_EQ(TR(45103), "Error %i occurred (no further info).");
    EXPECT_EQ(TR(1), "");
    EXPECT_EQ(TR("plain"), "plain");
    EXPECT_EQ(SFM_MessageText(5), "");
    EXPECT_EQ(SFM_MessageSectionBase("x"), -1);
}

}  // namespace
