// Block files: the reader's messages with their lines, skipped blocks,
// values, the writer's layout, the keyword table and the value readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "odb/odb_block.h"
#include "odb_test_util.h"

namespace {

// Records every assignment as "block:key=value"; S, I, L, D and T keys go
// through the typed value readers.
class OdbProbeBlock : public OdbCloneable<OdbProbeBlock, OdbBlockRecord> {
public:
    OdbProbeBlock(std::vector<std::string>* out, const char* block) : out(out), block(block) {}
    void Clear() override {}
    int WriteBlock(OdbBlockFile*) override { return 1; }
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override
    {
        std::int16_t s = -1;
        std::int32_t i = -1;
        long l = -1;
        double d = -1;
        OdbName t;
        int ok = 1;
        std::string got = value.c_str();
        if (key.equals("S"))
            ok = file->get_short(value, &s), got = std::to_string(s);
        else if (key.equals("I"))
            ok = file->get_int(value, &i), got = std::to_string(i);
        else if (key.equals("L"))
            ok = file->get_long(value, &l), got = std::to_string(l);
        else if (key.equals("D"))
            ok = file->get_real(value, &d), got = std::to_string(d);
        else if (key.equals("T"))
            ok = file->get_text(value, &t), got = t.c_str();
        else if (key.equals("REFUSE"))
            return 0;
        out->push_back(block + ":" + key.c_str() + "=" + got + (ok ? "" : " (failed)"));
        return ok;
    }
    std::vector<std::string>* out;
    std::string block;
};

// The root accepts any key and blocks named BLK (at any depth).
class OdbProbeRoot : public OdbCloneable<OdbProbeRoot, OdbBlockRoot> {
public:
    OdbProbeRoot() : top(&got, "top") {}
    OdbProbeRoot(const OdbProbeRoot& other) : OdbCloneable(other), top(&got, "top") {}
    void Clear() override { children.Clear(); }
    int WriteBlock(OdbBlockFile*) override { return 1; }
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override
    {
        return top.ReadAssign(file, key, value);
    }
    OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) override
    {
        if (keyword.empty())
            return this;
        if (!keyword.equals("BLK")) {
            file->unknown_record(keyword);
            return nullptr;
        }
        OdbProbeBlock* child = new OdbProbeBlock(&got, ("blk" + std::to_string(children.count())).c_str());
        children.Add(child);
        return child;
    }
    std::vector<std::string> got;
    OdbProbeBlock top;
    OdbRecordList children;
};

struct OdbBlockCase {
    const char* name;
    const char* text;
    std::vector<std::string> errors;
    std::vector<std::string> assignments;
};

}  // namespace

TEST(OdbBlockFile, MalformedInputsTable)
{
    const OdbBlockCase cases[] = {
        {"close brace at the top level", "}\nA=1\n", {"LINE: 1; Invalid name"}, {"top:A=1"}},
        {"missing assignment", "KEY value\nA=1\n", {"LINE: 1; Missing assignment"}, {"top:A=1"}},
        {"missing assignment at the end", "A=1\nKEY",
         {"LINE: 2; Missing assignment"}, {"top:A=1"}},
        {"unknown block",
         "A=1\nNOPE {\n  B=2\n}\nC=3\n",
         {"LINE: 2; Unknown record type \"NOPE\"", "LINE: 2; Unexpected keyword",
          "LINE: 2; Invalid record identifier"},
         {"top:A=1", "top:C=3"}},
        {"unknown block with nested braces",
         "NOPE {\n  X {\n    Y=1\n  }\n  Z {\n  }\n}\nC=3\n",
         {"LINE: 1; Unknown record type \"NOPE\"", "LINE: 1; Unexpected keyword",
          "LINE: 1; Invalid record identifier"},
         {"top:C=3"}},
        {"invalid name in a block", "BLK {\n  !bad=1\n  A=2\n}\n", {"LINE: 2; Invalid name"}, {"blk0:A=2"}},
        {"missing block end once", "BLK {\n  A=1\n  BLK {\n", {"LINE: 4; Missing block end"}, {"blk0:A=1"}},
        {"missing block end while skipping", "NOPE {\n  A=1\n",
         {"LINE: 1; Unknown record type \"NOPE\"", "LINE: 1; Unexpected keyword",
          "LINE: 1; Invalid record identifier", "LINE: 3; Missing block end"},
         {}},
        {"empty values of typed keys",
         "S=\nI=\nL=\nD=\n",
         {"LINE: 1; key S: Invalid short value", "LINE: 2; key I: Invalid int value",
          "LINE: 3; key L: Invalid long value", "LINE: 4; key D: Invalid double value"},
         {"top:S=-1 (failed)", "top:I=-1 (failed)", "top:L=-1 (failed)", "top:D=-1.000000 (failed)"}},
        {"values keep blanks and equals signs",
         "NAME=two words = x {y}\nKEY = spaced value \nEMPTY=\n  # comment\n\nBLK {\n  T=in block\n}\n",
         {},
         {"top:NAME=two words = x {y}", "top:KEY=spaced value ", "top:EMPTY=", "blk0:T=in block"}},
        {"nested blocks", "BLK {\n  A=1\n  BLK {\n    B=2\n  }\n  C=3\n}\nZ=4\n", {},
         {"blk0:A=1", "blk1:B=2", "blk0:C=3", "top:Z=4"}},
        {"refused assignment skips its line", "REFUSE=1\nA=2\n", {}, {"top:A=2"}},
        {"assignment cut by the end of the file", "BLK {\n  A=",
         {"LINE: 2; Missing block end"}, {"blk0:A="}},
    };
    for (const OdbBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        OdbProbeRoot root;
        OdbErrorLog log;
        const int ok = odb_test::read_block(&root, c.text, &log);
        EXPECT_EQ(c.errors, odb_test::log_errors(log));
        EXPECT_EQ(c.assignments, root.got);
        EXPECT_EQ(c.errors.empty() ? 1 : 0, ok);
    }
}

// Tokens keep their 512 characters: a longer value is cut, and the first cut
// of a file is reported.
TEST(OdbBlockFile, LongValuesAreCutAndReportedOnce)
{
    OdbProbeRoot root;
    OdbErrorLog log;
    const std::string value(600, 'v');
    odb_test::read_block(&root, "T=" + value + "\nT=" + value + "\nA=1\n", &log);
    EXPECT_EQ(std::vector<std::string>{"LINE: 1; Text value too long"}, odb_test::log_errors(log));
    ASSERT_EQ(3u, root.got.size());
    EXPECT_EQ("top:T=" + value.substr(0, 255), root.got[0]);  // and the record's own name cuts it to 255
    EXPECT_EQ("top:A=1", root.got[2]);

    OdbProbeRoot shorter;  // within a token, beyond a name
    OdbErrorLog log2;
    odb_test::read_block(&shorter, "A=1\nT=" + std::string(300, 'w') + "\n", &log2);
    EXPECT_EQ(std::vector<std::string>{"LINE: 2; Text value too long"}, odb_test::log_errors(log2));
}

TEST(OdbBlockFile, FailedCopyIsAnInvalidString)
{
    OdbProbeRoot root;
    OdbErrorLog log;
    OdbBlockFile file(&root);
    OdbName value;
    value.assign("text that needs storage");
    OdbName into;
    mem_kit_inject_failure(0);
    EXPECT_EQ(0, file.get_text(value, &into));
    mem_kit_inject_failure(-1);
    EXPECT_EQ(1, file.error_count());
}

TEST(OdbBlockFile, WriterIndentsAndSeparatesBlocks)
{
    frame_test::TempDir dir;
    OdbProbeRoot root;
    OdbBlockFile file(&root);
    ASSERT_EQ(1, file.open_write(dir.file("b").c_str()));
    file.put_text(kKwUNITS, "INCH");
    file.begin_block(kKwSTEP);
    file.put_text(kKwNAME, "");
    file.put_short(kKwCOL, 3);
    file.begin_block(kKwLAYER);
    file.put_long(kKwROW, -1);
    file.put_real(kKwX, 0.25);
    file.end_block();
    file.begin_block(0);  // no keyword: nothing
    file.end_block();
    file.end_block();  // at the top level: nothing
    file.blank_line();
    file.close();
    EXPECT_EQ("UNITS=INCH\nSTEP {\n    NAME=\n    COL=3\n    LAYER {\n        ROW=-1\n        X=0.25\n    }\n\n}\n\n\n",
              frame_test::read_file(dir.file("b")));
}

TEST(OdbKeywords, TableEdges)
{
    const struct {
        const char* token;
        int number;
        int is, starts;
    } cases[] = {
        {"A", 1, 1, 1},          {"ysize", 147, 1, 1},       {"YSIZE", 148, 0, 0},     {"", 0, 0, 0},
        {"", 1, 0, 0},           {"STEP-REPEAT", 122, 0, 1}, {"step-repeat", 123, 1, 1}, {"STE", 122, 0, 0},
        {"OPTIMIZE", 92, 1, 1},  {"staggered", 120, 1, 1},   {"A", -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " " + std::to_string(c.number));
        EXPECT_EQ(c.is, kw_is(c.token, c.number));
        EXPECT_EQ(c.starts, kw_starts(c.token, c.number));
    }
    EXPECT_EQ(0, kw_length(0));
    EXPECT_EQ(5, kw_length(147));
    EXPECT_EQ(0, kw_length(148));
    EXPECT_STREQ("STEP-REPEAT", odb_keyword(kKwSTEP_REPEAT));
    EXPECT_STREQ("Y_ORIGIN", odb_keyword(kKwY_ORIGIN));
}

TEST(OdbBlockFile, GetIntOnPartialNumbers)
{
    OdbProbeRoot root;
    OdbErrorLog log;
    OdbBlockFile file(&root);
    file.set_log(&log);
    const struct {
        const char* value;
        int ok;
        std::int32_t result;
    } cases[] = {{"12ab", 0, 5}, {"ab", 0, 5}, {"", 0, 5}, {"  -7", 1, -7}, {"-7  ", 1, -7},
                 {"4000000000", 0, 5}, {"9223372036854775808", 0, 5}, {"1.0", 1, 1}, {"0.0", 1, 0},
                 {"5.5", 0, 5}, {"-3.", 1, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OdbName value;
        value.assign(c.value);
        std::int32_t target = 5;
        EXPECT_EQ(c.ok, file.get_int(value, &target));
        EXPECT_EQ(c.result, target);
    }
    EXPECT_EQ(std::vector<std::string>(6, "LINE: 1; Invalid int value"), odb_test::log_errors(log));
}

// Reals of assignments are whole finite numbers; a coordinate's database
// units must fit the database.
TEST(OdbBlockFile, RealAndCoordinateValuesAreWholeFiniteNumbersInRange)
{
    OdbProbeRoot root;
    OdbErrorLog log;
    OdbBlockFile file(&root);
    file.set_log(&log);
    const struct {
        const char* value;
        int real_ok;
        int coord_ok;
    } cases[] = {{"0.25", 1, 1}, {"-56.29", 1, 1}, {"56.31", 1, 0}, {"1e20", 1, 0}, {"1.5in", 0, 0},
                 {"nan", 0, 0}, {"inf", 0, 0}, {"1e400", 0, 0}, {"X.XX", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OdbName value;
        value.assign(c.value);
        double real = 5, coord = 5;
        EXPECT_EQ(c.real_ok, file.get_real(value, &real));
        EXPECT_EQ(c.real_ok ? std::strtod(c.value, nullptr) : 5.0, real);
        EXPECT_EQ(c.coord_ok, file.get_coord(value, &coord));
        EXPECT_EQ(c.coord_ok ? std::strtod(c.value, nullptr) : 5.0, coord);
    }
    const std::vector<std::string> errors = odb_test::log_errors(log);
    EXPECT_EQ(std::size_t(5 * 2 + 2), errors.size());
    EXPECT_EQ(2, std::count(errors.begin(), errors.end(), "LINE: 1; Invalid coordinate value"));
}

TEST(OdbBlockFile, SplitList)
{
    std::vector<std::string> items;
    auto collect = [](void* context, const char* b, const char* e) {
        static_cast<std::vector<std::string>*>(context)->push_back(std::string(b, e));
        return 1;
    };
    EXPECT_EQ(4, odb_split_list("a;;b;", collect, &items));
    EXPECT_EQ((std::vector<std::string>{"a", "", "b", ""}), items);
    EXPECT_EQ(0, odb_split_list("", collect, &items));
}
