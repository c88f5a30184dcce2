// Tool-table files: what a save writes, a save loaded back as a new table,
// the number and name clash questions, replace, merge and append in the
// table format and the three older tool lists, and cut, malformed or
// damaged files that are refused and leave the target as it was.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_fixture.h"

namespace {

class NcedNct : public nced_test::Fixture {
protected:
    NcToolTable* make_table(int number, const char* name, int tools)
    {
        NcToolTable* t = nc_tbl_add(state, tables, number, 1, name);
        for (int r = 1; r <= tools; ++r) {
            NcTool* tl = tool(t, r, r % 2 ? 3 : 2, 254000 * r);
            tl->export_order = r;
            tl->rpms = 1000 * r;
        }
        return t;
    }
    std::string file(const char* name, const std::string& text)
    {
        const std::string path = home.file(name);
        frame_test::write_file(path, text);
        return path;
    }
    static int count_of(const std::string& text, const char* word)
    {
        int n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    }
    static std::string refs(NcToolTable* t)
    {
        std::string s;
        for (auto* tl = static_cast<NcTool*>(t->tools.first); tl; tl = tl->next)
            s += std::to_string(tl->reference) + ":" + std::to_string(tl->number) + " ";
        return s;
    }
};

TEST_F(NcedNct, SavingWritesTheCompensationBlockOnlyWhenTheTableUsesIt)
{
    NcToolTable* t = make_table(4, "Board drills", 2);
    const std::string path = home.file("t.nct");
    ASSERT_EQ(nced_nct_write(state, t, path.c_str()), 1);
    EXPECT_EQ(count_of(frame_test::read_file(path), "NC_COMP_VALS"), 0);
    t->use_comp = 1;
    t->comp_values[7] = 127000;
    ASSERT_EQ(nced_cmd_nc_save_table(state, 4, path.c_str()), 1);
    const std::string text = frame_test::read_file(path);
    EXPECT_EQ(count_of(text, "NC_COMP_VALS"), 1);
    EXPECT_EQ(text.substr(0, text.find('\n')), "NC_TOOL_TBL 4 1 1 Board drills");
    // ten lines of ten values follow the header
    std::size_t at = text.find('\n') + 1;
    for (int line = 0; line < 10; ++line) {
        const std::size_t end = text.find('\n', at);
        std::string row = text.substr(at, end - at);
        if (line == 0)
            row = row.substr(std::strlen("NC_COMP_VALS "));
        EXPECT_EQ(count_of(row, " "), 10) << row;
        at = end + 1;
    }
    EXPECT_EQ(count_of(text, "NC_TOOL "), 2);

    NcToolTable* empty = nc_tbl_add(state, tables, 5, 2, "Empty");
    ASSERT_EQ(nced_nct_write(state, empty, path.c_str()), 1);
    EXPECT_EQ(frame_test::read_file(path), "NC_TOOL_TBL 5 2 0 Empty\nEND_NC_TOOL_TBL\n");
    EXPECT_EQ(nced_cmd_nc_save_table(state, 77, path.c_str()), 0);
}

TEST_F(NcedNct, ASavedTableLoadsBackEqualAfterTheClashQuestion)
{
    NcToolTable* t = make_table(3, "Mill set", 5);
    t->use_comp = 1;
    t->comp_values[2] = 50800;
    NcTool* custom = static_cast<NcTool*>(t->tools.first);
    custom->link_tool = 3;
    custom->colour = 9;
    const std::string path = home.file("mill.nct");
    ASSERT_EQ(nced_nct_write(state, t, path.c_str()), 1);
    NcToolTable* saved = nc_tbl_copy(t);

    // answered No: nothing loaded, nothing renamed
    plat::expect_box("Table Id \"3\" and name \"Mill set\" are already in use, create new Id and name?", plat::IDNO);
    int status = 0;
    EXPECT_EQ(nced_nct_load_new_table(state, path.c_str(), &status), nullptr);
    EXPECT_EQ(status, -3);
    EXPECT_EQ(tables->count, 1);

    plat::expect_box("Table Id \"3\" and name \"Mill set\" are already in use, create new Id and name?",
                     plat::IDYES);
    NcToolTable* loaded = nced_nct_load_new_table(state, path.c_str(), &status);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nc_tbl_differ(loaded, saved), 0);
    EXPECT_EQ(loaded->use_comp, 1);
    EXPECT_EQ(std::memcmp(loaded->comp_values, saved->comp_values, sizeof saved->comp_values), 0);
    nc_tbl_free(&saved);
    EXPECT_EQ(loaded->number, 3);
    EXPECT_STREQ(loaded->name, "Mill set");
    EXPECT_EQ(t->number, 4);
    EXPECT_STREQ(t->name, "NCTable_1");
    EXPECT_EQ(tables->last, loaded);
}

TEST_F(NcedNct, EachClashAsksItsOwnQuestion)
{
    make_table(3, "Mill set", 1);
    struct Case {
        const char* header;
        const char* question;
    } cases[] = {
        {"NC_TOOL_TBL 3 1 0 Other", "Table Id \"3\" is already in use, create new Id?"},
        {"NC_TOOL_TBL 9 1 0 Mill set", "Table name \"Mill set\" is already in use, create new name?"},
    };
    for (const Case& c : cases) {
        const std::string path = file("c.nct", std::string(c.header) + "\nEND_NC_TOOL_TBL\n");
        plat::expect_box(c.question, plat::IDNO);
        EXPECT_EQ(nced_nct_load_new_table(state, path.c_str(), nullptr), nullptr) << c.header;
    }
    // a playing macro asks nothing and renames
    state->command->macro_running = 1;
    const std::string path = file("c.nct", "NC_TOOL_TBL 3 1 0 Mill set\nEND_NC_TOOL_TBL\n");
    EXPECT_EQ(nced_cmd_nc_load_table(state, path.c_str()), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(tables->count, 2);
}

TEST_F(NcedNct, AppendingPastTheHundredthReferenceDropsTheRest)
{
    NcToolTable* t = nc_tbl_add(state, tables, 2, 1, "Full");
    tool(t, 98, 3);
    const std::string path = file("a.nct",
                                  "NC_TOOL_TBL 1 1 0 Three\n"
                                  "NC_TOOL 1 1 3 100000 0 0 0 0 0 0 1 1 1 1 100000 \n"
                                  "NC_TOOL 2 2 3 200000 0 0 0 0 0 0 2 1 1 1 200000 \n"
                                  "NC_TOOL 3 3 3 300000 0 0 0 0 0 0 3 1 1 1 300000 \n"
                                  "END_NC_TOOL_TBL\n");
    EXPECT_EQ(mc_nc_load_table_append(state, 2, path.c_str()), 1);
    EXPECT_EQ(refs(t), "98:98 99:1 100:2 ");
}

TEST_F(NcedNct, MergingWithCompensationValuesSaysOnceTheyWereIgnored)
{
    NcToolTable* t = nc_tbl_add(state, tables, 2, 2, "Target");
    tool(t, 1, 2, 100000)->rpms = 7;
    tool(t, 4, 2, 400000);
    std::string comp = "NC_COMP_VALS ";
    for (int i = 0; i < 100; ++i)
        comp += "5 " + std::string((i + 1) % 10 ? "" : "\n");
    const std::string text = "NC_TOOL_TBL 8 3 1 Src\n" + comp +
                             "NC_TOOL 1 11 3 110000 0 0 0 60 0 0 1 1 1 1 110000 \n"
                             "NC_TOOL 2 12 3 120000 0 0 0 60 0 0 2 1 1 1 120000 \n"
                             "END_NC_TOOL_TBL\n";
    const std::string path = file("m.nct", text);
    plat::expect_box("Compensation values from the table being merged were ignored!", plat::IDOK);
    EXPECT_EQ(nced_nct_read_into(state, t, path.c_str(), 2), 1);
    EXPECT_EQ(refs(t), "1:11 4:4 2:12 ");  // replaced in its place, the new one appended
    EXPECT_EQ(t->kind, 2);
    EXPECT_EQ(t->use_comp, 0);
    EXPECT_EQ(t->comp_values[0], 0);

    // existing definitions win
    NcToolTable* u = nc_tbl_add(state, tables, 3, 2, "Other");
    tool(u, 1, 2, 100000);
    plat::expect_box("Compensation values from the table being merged were ignored!", plat::IDOK);
    EXPECT_EQ(nced_nct_read_into(state, u, path.c_str(), 3), 1);
    EXPECT_EQ(refs(u), "1:1 2:12 ");
}

TEST_F(NcedNct, ReplaceTakesTheHeadersKindAndCompensationButNotItsNumberOrName)
{
    NcToolTable* t = make_table(6, "Keep", 3);
    std::string comp = "NC_COMP_VALS ";
    for (int i = 0; i < 100; ++i)
        comp += std::to_string(i) + " " + ((i + 1) % 10 ? "" : "\n");
    const std::string path = file("r.nct", "NC_TOOL_TBL 1 2 1 Gone\n" + comp +
                                               "NC_TOOL 7 7 2 700000 0 0 0 0 0 0 1 1 1 1 700000 \n"
                                               "END_NC_TOOL_TBL\n");
    EXPECT_EQ(mc_nc_load_table_replace(state, 6, path.c_str()), 1);
    EXPECT_EQ(refs(t), "7:7 ");
    EXPECT_EQ(t->kind, 2);
    EXPECT_EQ(t->use_comp, 1);
    EXPECT_EQ(t->comp_values[42], 42);
    EXPECT_EQ(t->number, 6);
    EXPECT_STREQ(t->name, "Keep");
}

TEST_F(NcedNct, OlderToolListsAsNewTablesAndByMode)
{
    // format 2: reference, size, aperture entry; the tool number is the reference
    const std::string f2 = file("f2.nct", "*DRILLTOOLS\n*DRILLTOOL 1 254000 0\n*DRILLTOOL 2 508000 0\n*END\n");
    // format 3: the export order too
    const std::string f3 = file("f3.nct", "*DRILLTOOLS1\n*DRILLTOOL1 1 254000 0 2\n*DRILLTOOL1 2 508000 0 1\n");
    // format 4: tool number, size, speed in the rate unit, unused, reference
    const std::string f4 = file("f4.nct", "#Tool 3 127000 100 0 5\n4 254000 50\nTool Size Speed\n");
    EXPECT_EQ(nced_nct_format(f2.c_str()), 2);
    EXPECT_EQ(nced_nct_format(f3.c_str()), 3);
    EXPECT_EQ(nced_nct_format(f4.c_str()), 4);

    NcToolTable* t2 = nced_nct_load_new_table(state, f2.c_str(), nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_STREQ(t2->name, "DrillTable_1");
    EXPECT_EQ(t2->kind, 3);
    EXPECT_EQ(refs(t2), "1:1 2:2 ");
    EXPECT_EQ(nc_tool_find(t2, 2)->type, 3);
    EXPECT_EQ(nc_tool_find(t2, 2)->size, 508000);

    NcToolTable* t3 = nced_nct_load_new_table(state, f3.c_str(), nullptr);
    ASSERT_NE(t3, nullptr);
    EXPECT_STREQ(t3->name, "DrillTable_2");
    EXPECT_EQ(t3->number, t2->number + 1);
    EXPECT_EQ(nc_tool_find(t3, 1)->export_order, 2);
    EXPECT_EQ(nc_tool_find(t3, 2)->export_order, 1);

    state->settings->unit_system = 0;
    NcToolTable* t4 = nced_nct_load_new_table(state, f4.c_str(), nullptr);
    ASSERT_NE(t4, nullptr);
    EXPECT_STREQ(t4->name, "MillTable_1");
    EXPECT_EQ(t4->kind, 2);
    EXPECT_EQ(refs(t4), "5:3 4:4 ");
    EXPECT_EQ(nc_tool_find(t4, 5)->infeed, 21166666);  // 100 inches per minute, truncated
    EXPECT_EQ(nc_tool_find(t4, 5)->outfeed, 21166666);
    EXPECT_EQ(nc_tool_find(t4, 4)->type, 2);

    // a mode load renumbers a tool number that repeats an earlier one
    NcToolTable* target = nc_tbl_add(state, tables, 20, 1, "Into");
    tool(target, 1, 3)->number = 2;
    EXPECT_EQ(mc_nc_load_table_overwrite(state, 20, f3.c_str()), 1);
    EXPECT_EQ(refs(target), "1:1 2:2 ");
    NcToolTable* keep = nc_tbl_add(state, tables, 21, 1, "Keep");
    tool(keep, 1, 3)->number = 2;
    EXPECT_EQ(mc_nc_load_table_ignore(state, 21, f3.c_str()), 1);
    EXPECT_EQ(refs(keep), "1:2 2:3 ");
    // appended: reference and export order moved up, type and rates not set
    EXPECT_EQ(mc_nc_load_table_append(state, 21, f3.c_str()), 1);
    EXPECT_EQ(refs(keep), "1:2 2:3 3:1 4:4 ");
    EXPECT_EQ(nc_tool_find(keep, 3)->type, 0);
    EXPECT_EQ(nc_tool_find(keep, 4)->export_order, 1 + 2);
    // a missing target is made as an NC table of that number
    EXPECT_EQ(mc_nc_load_table_replace(state, 30, f4.c_str()), 1);
    NcToolTable* made = nc_tbl_find(tables, 30);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, 2);
    EXPECT_EQ(std::strncmp(made->name, "NCTable_", 8), 0);
}

TEST_F(NcedNct, CutOrMalformedFilesLeaveTheTargetAsItWas)
{
    const std::string whole =
        "NC_TOOL_TBL 1 1 1 Src\nNC_COMP_VALS 1 2 3 4 5 6 7 8 9 10\n"
        "1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n"
        "1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n"
        "1 2 3 4 5 6 7 8 9 10\n"
        "NC_TOOL 1 1 3 100000 0 0 0 0 0 0 1 1 1 1 100000 \n"
        "NC_TOOL 2 2 3 200000 0 0 0 0 0 0 2 1 1 1 200000 \n"
        "END_NC_TOOL_TBL\n";
    struct Case {
        const char* name;
        std::string text;
        int result;
    } cases[] = {
        {"cut in the compensation block", whole.substr(0, whole.find("1 2 3 4 5 6 7 8 9 10\n1 2 3")), -2},
        {"cut inside a tool line", whole.substr(0, whole.find("200000 0 0")), -2},
        {"cut before the end word", whole.substr(0, whole.find("END_NC")), -2},
        {"header without three numbers", "NC_TOOL_TBL 1 1\nEND_NC_TOOL_TBL\n", -2},
        {"header without a name", "NC_TOOL_TBL 1 1 0\nEND_NC_TOOL_TBL\n", -2},
        {"cut drill record", "*DRILLTOOLS1\n*DRILLTOOL1 1 254000 0 2\n*DRILLTOOL1 2 508", -2},
        {"lower-case first word", "nc_tool_tbl 1 1 0 X\nEND_NC_TOOL_TBL\n", 0},
    };
    for (const Case& c : cases) {
        NcToolTable* t = make_table(50, "Intact", 3);
        NcToolTable* before = nc_tbl_copy(t);
        const std::string path = file("cut.nct", c.text);
        // each read that is refused says so: four modes, a new table, a mode macro
        for (int i = 0; c.result == -2 && i < 6; ++i)
            plat::expect_box("NC Tool Table", plat::IDOK);
        for (int mode = 1; mode <= 4; ++mode) {
            EXPECT_EQ(nced_nct_read_into(state, t, path.c_str(), mode), c.result) << c.name << " mode " << mode;
            EXPECT_EQ(nc_tbl_differ(t, before), 0) << c.name << " mode " << mode;
        }
        const int count = tables->count;
        EXPECT_EQ(nced_nct_load_new_table(state, path.c_str(), nullptr), nullptr) << c.name;
        EXPECT_EQ(mc_nc_load_table_replace(state, 51, path.c_str()), 0) << c.name;
        EXPECT_EQ(tables->count, count) << c.name;
        nc_tbl_free(&before);
        nc_tbl_delete(state, tables, &t);
    }
}

TEST_F(NcedNct, AToolLineWithoutItsFifteenNumbersRefusesTheFile)
{
    NcToolTable* t = nc_tbl_add(state, tables, 2, 1, "T");
    const std::string head = "NC_TOOL_TBL 1 1 0 Src\n";
    const std::string tools = "NC_TOOL 2 2 3 200000 0 0 0 0 0 0 2 1 1 1 200000 \n"
                              "NC_TOOL 3 -1 3 300000 0 0 0 0 0 0 3 1 1 1 300000 NoSuchCap\n"
                              "END_NC_TOOL_TBL\n";
    const std::string shortline = file("s.nct", head + "NC_TOOL 1 1 3 100000 0 0 0 0 0 0 1 1 1 1\n" + tools);
    plat::expect_box("NC Tool Table", plat::IDOK);
    EXPECT_EQ(nced_nct_read_into(state, t, shortline.c_str(), 1), -2);
    EXPECT_EQ(refs(t), "");
    const std::string path = file("w.nct", head + tools);
    EXPECT_EQ(nced_nct_read_into(state, t, path.c_str(), 1), 1);
    EXPECT_EQ(refs(t), "2:2 3:-1 ");
    EXPECT_EQ(nc_tool_find(t, 3)->cap, nullptr);
}

// Each format's files damaged at one line: the read is refused with the
// file and the line named, the target table and the design's tables stay
// as they were; the undamaged files (with blank lines and CR LF line ends)
// read the same.
TEST_F(NcedNct, ADamagedLineRefusesTheFileAndKeepsTheTables)
{
    std::string comp;
    for (int i = 0; i < 100; ++i)
        comp += (i % 10 ? "" : i ? "\n" : "NC_COMP_VALS ") + std::to_string(1000 + i) + " ";
    const std::string f1 = "NC_TOOL_TBL 7 1 1 Board set\n" + comp + "\n" +
                           "NC_TOOL 1 11 3 110000 5 6 7 60 0 0 1 1 1 1 110000 \n"
                           "NC_TOOL 2 12 3 120000 5 6 7 60 0 0 2 1 1 1 120000 \n"
                           "END_NC_TOOL_TBL\n";
    const std::string f2 = "*DRILLTOOLS\n*DRILLTOOL 1 254000 0\n*DRILLTOOL 2 508000 0\n*END\n";
    const std::string f3 = "*DRILLTOOLS1\n*DRILLTOOL1 1 254000 0 2\n*DRILLTOOL1 2 508000 0 1\n";
    const std::string f4 = "#Tool 3 127000 100 0 5\n4 254000 50\n";
    auto with = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string tool2 = "NC_TOOL 2 12 3 120000 5 6 7 60 0 0 2 1 1 1 120000 \n";
    struct Case {
        const char* name;
        std::string text;
        const char* where;
    } const cases[] = {
        {"a tool number made a word", with(f1, "NC_TOOL 2 12", "NC_TOOL 2 XQ"), ": line 13: "},
        {"a tool field deleted", with(f1, "NC_TOOL 2 12 3", "NC_TOOL 2 3"), ": line 13: "},
        {"a tool line cut at half", with(f1, tool2, tool2.substr(0, tool2.size() / 2) + "\n"), ": line 13: "},
        {"a tool size of 1e300", with(f1, "3 120000 5", "3 1e300 5"), ": line 13: "},
        {"a feed rate of -4000000000", with(f1, "120000 5 6 7", "120000 5 6 -4000000000"), ": line 13: "},
        {"a reference of nan", with(f1, "NC_TOOL 2 12", "NC_TOOL nan 12"), ": line 13: "},
        {"a reference beyond 100", with(f1, "NC_TOOL 2 12", "NC_TOOL 200 12"), ": line 13: "},
        {"a whole number written as a real", with(f1, "NC_TOOL 2 12", "NC_TOOL 2 12.0"), ": line 13: "},
        {"the header's kind made a word", with(f1, "NC_TOOL_TBL 7 1 1", "NC_TOOL_TBL 7 XQ 1"), ": line 1: "},
        {"the header's kind of no table", with(f1, "NC_TOOL_TBL 7 1 1", "NC_TOOL_TBL 7 9 1"), ": line 1: "},
        {"the header's number of 1e300", with(f1, "NC_TOOL_TBL 7 1 1", "NC_TOOL_TBL 1e300 1 1"), ": line 1: "},
        {"a compensation value made a word", with(f1, "1042 ", "XQ "), ": line 6: "},
        {"a compensation value deleted", with(f1, "1042 ", ""), ": line 12: "},
        {"a compensation line deleted", with(f1, "1050 1051 1052 1053 1054 1055 1056 1057 1058 1059 \n", ""),
         ": line 11: "},
        {"a compensation line doubled",
         with(f1, "1050 1051 1052 1053 1054 1055 1056 1057 1058 1059 \n",
              "1050 1051 1052 1053 1054 1055 1056 1057 1058 1059 \n1050 1051 1052 1053 1054 1055 1056 1057 1058 1059 \n"),
         ": line 12: "},
        {"the compensation keyword line deleted", with(f1, "NC_COMP_VALS 1000", "1000"), ": line 2: "},
        {"the tools' end word damaged", with(f1, "END_NC_TOOL_TBL", "END_NC_TOOL_TBX"), ": line 14: "},
        {"the tools' end line deleted", with(f1, "END_NC_TOOL_TBL\n", ""), "ends before its END_NC_TOOL_TBL"},
        {"a drill size made a word", with(f2, "*DRILLTOOL 2 508000", "*DRILLTOOL 2 XQ"), ": line 3: "},
        {"a drill field deleted", with(f2, "*DRILLTOOL 2 508000 0", "*DRILLTOOL 2 508000"), ": line 3: "},
        {"a drill reference of -4000000000", with(f2, "*DRILLTOOL 2 ", "*DRILLTOOL -4000000000 "), ": line 3: "},
        {"an export order of 1e300", with(f3, "508000 0 1", "508000 0 1e300"), ": line 3: "},
        {"an export order deleted", with(f3, "508000 0 1", "508000 0"), ": line 3: "},
        {"a mill size made a word", with(f4, "4 254000 50", "4 XQ 50"), ": line 2: "},
        {"a mill speed deleted", with(f4, "4 254000 50", "4 254000"), ": line 2: "},
        {"a mill speed of 1e300", with(f4, "4 254000 50", "4 254000 1e300"), ": line 2: "},
        {"a mill reference of nan", with(f4, "0 5\n", "0 nan\n"), ": line 1: "},
        {"a mill line of six numbers", with(f4, "4 254000 50", "4 254000 50 0 4 9"), ": line 2: "},
        {"a mill speed no rate holds", with(f4, "4 254000 50", "4 254000 -50"), ": line 2: "},
    };
    NcToolTable* t = make_table(50, "Intact", 3);
    NcToolTable* before = nc_tbl_copy(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("bad.nct", c.text);
        const int count = tables->count;
        for (int mode = 1; mode <= 4; ++mode) {
            const std::size_t from = plat::ui_log().size();
            plat::expect_box("NC Tool Table", plat::IDOK);
            EXPECT_EQ(nced_nct_read_into(state, t, path.c_str(), mode), -2) << "mode " << mode;
            ASSERT_EQ(plat::ui_log().size(), from + 1);
            const std::string& shown = plat::ui_log().back().text;
            EXPECT_EQ(shown.find("Tool data in file " + path + " could not be read"), 0u) << shown;
            EXPECT_NE(shown.find(c.where), std::string::npos) << shown;
            EXPECT_EQ(nc_tbl_differ(t, before), 0) << "mode " << mode;
        }
        plat::expect_box("NC Tool Table", plat::IDOK);
        int status = 0;
        EXPECT_EQ(nced_nct_load_new_table(state, path.c_str(), &status), nullptr);
        EXPECT_EQ(status, -2);
        EXPECT_EQ(tables->count, count);
    }
    // the undamaged files, also with blank lines and CR LF line ends
    auto crlf = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
            text.insert(at, "\r");
        return text;
    };
    state->settings->unit_system = 0;
    for (const std::string& text : {f1, crlf(f1), with(f1, tool2, "\n" + tool2 + "   \n")}) {
        NcToolTable* u = nc_tbl_add(state, tables, 60, 2, "Into");
        plat::expect_box("Compensation values from the table being merged were ignored!", plat::IDOK);
        EXPECT_EQ(nced_nct_read_into(state, u, file("good.nct", text).c_str(), 2), 1);
        EXPECT_EQ(refs(u), "1:11 2:12 ");
        EXPECT_EQ(nc_tool_find(u, 2)->feed_rate, 7);
        nc_tbl_delete(state, tables, &u);
        NcToolTable* r = nc_tbl_add(state, tables, 61, 2, "Replace");
        EXPECT_EQ(nced_nct_read_into(state, r, file("good.nct", text).c_str(), 1), 1);
        EXPECT_EQ(r->comp_values[42], 1042);
        EXPECT_EQ(r->comp_values[99], 1099);
        nc_tbl_delete(state, tables, &r);
    }
    for (const std::string& text : {f2, crlf(f2)}) {
        NcToolTable* u = nc_tbl_add(state, tables, 62, 3, "Drills");
        EXPECT_EQ(nced_nct_read_into(state, u, file("good.nct", text).c_str(), 1), 1);
        EXPECT_EQ(refs(u), "1:1 2:2 ");
        EXPECT_EQ(nc_tool_find(u, 2)->size, 508000);
        nc_tbl_delete(state, tables, &u);
    }
    NcToolTable* m = nc_tbl_add(state, tables, 63, 2, "Mill");
    EXPECT_EQ(nced_nct_read_into(state, m, file("good.nct", crlf(f4)).c_str(), 1), 1);
    EXPECT_EQ(refs(m), "5:3 4:4 ");
    EXPECT_EQ(nc_tool_find(m, 5)->infeed, 21166666);
    nc_tbl_free(&before);
}

TEST_F(NcedNct, RatesConvertByTheUnitAndTheMillFormat)
{
    struct Case {
        const char* name;
        int mm;
        int mill_format;
        double entry;
        std::int32_t stored;
        const char* caption;
    } cases[] = {
        {"inches per minute", 0, 5, 12.5, 2645833, "Inch/Min"},
        {"inches per minute, truncated", 0, 5, 0.1, 21166, "Inch/Min"},
        {"millimetres per second, Excellon", 1, 5, 12.5, 6250000, "MM/Sec"},
        {"metres per minute, Sieb & Meyer 1000", 1, 6, 1.5, 12500000, "M/Min"},
        {"metres per minute, Sieb & Meyer 3000", 1, 7, 0.75, 6250000, "M/Min"},
    };
    const int keep_format = state->settings->formats.type[2];
    for (const Case& c : cases) {
        state->settings->formats.type[2] = c.mill_format;
        std::int32_t stored = -5;
        ASSERT_EQ(nced_rate_to_stored(state, c.mm, c.entry, &stored), 1) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_STREQ(nced_rate_caption(state, c.mm), c.caption) << c.name;
        char text[32];
        EXPECT_NEAR(std::atof(nced_rate_text(state, c.mm, stored, text, sizeof text)), c.entry, 0.0005) << c.name;
    }
    std::int32_t stored = 0;
    EXPECT_EQ(nced_rate_to_stored(state, 0, -1.0, &stored), 0);
    EXPECT_EQ(nced_rate_to_stored(state, 0, 10200.0, &stored), 0);  // 2,159,000,000 stored units
    state->settings->formats.type[2] = keep_format;
    state->settings->unit_system = 0;
    EXPECT_NEAR(nc_feed_for_unit(state, 21166666.0), 100.0, 0.0001);
}

}  // namespace
