// Message databases: the text form, keys and sections, the compiled form
// written and read back, its byte layout, and damaged compiled files.
#include <cstdio>
#include <random>

#include "sfm_fixture.h"
#include "sfmmsgdb.h"

namespace {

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

struct MsgDbTest : SfmTest {
    void SetUp() override
    {
        SfmTest::SetUp();
        Spit(Path("msgs.txt"), kSource);
    }
};

TEST_F(MsgDbTest, TextFormKeysAndSections)
{
    testing::internal::CaptureStdout();
    SFM_MessageDB db(Path("msgs.txt").c_str(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("(7) : leading blanks are not allowed"), std::string::npos);
    EXPECT_NE(out.find("(8) : invalid section : \"[Bad] tail\""), std::string::npos);
    EXPECT_NE(out.find("(13) : invalid line : \"bad line\""), std::string::npos);

    EXPECT_EQ(db.getTxt(5), "five");
    EXPECT_EQ(db.GetSectionBase("errors"), 7);
    EXPECT_EQ(db.getTxt(8), "Can't open %s");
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
    SFM_MessageDB bin(SYS_String(Path("msgs.mdb").c_str()));
    EXPECT_EQ(bin.GetCount(), text.GetCount());
    for (long key = -40; key < 40; ++key) EXPECT_EQ(bin.getTxt(key), text.getTxt(key)) << key;
    EXPECT_EQ(bin.GetSectionBase("Warnings"), text.GetSectionBase("Warnings"));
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
    EXPECT_EQ(std::system(script.c_str()), 0);

    // loading through the file manager picks the form by extension
    manager->Initiate(Path("msgs.mdb").c_str());
    EXPECT_EQ(SFM_MessageText(5), "five");
    EXPECT_EQ(SFM_MessageSectionBase("Errors"), 7);
}

TEST_F(MsgDbTest, LongTextsAreNotCut)
{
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
    auto patched = [&](size_t at, unsigned char v) {
        std::string s = good;
        s[at] = static_cast<char>(v);
        return s;
    };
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
             for (int i = 0; i < 20; ++i) s[14 + 16 + i] = '1';
             return s;
         }()},
    };
    for (const Case& c : cases) {
        Spit(Path("bad.mdb"), c.bytes);
        SFM_MessageDB db(SYS_String(Path("bad.mdb").c_str()));
        EXPECT_EQ(db.GetCount(), 0) << c.name;
        EXPECT_EQ(db.getTxt(5), "") << c.name;
    }
    // random damage never reads outside the file
    std::mt19937 rng(3);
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
