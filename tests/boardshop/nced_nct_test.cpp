// Tool-table files: what a save writes, a save loaded back as a new table,
// the number and name clash questions, replace, merge and append in the
// table format and the three older tool lists, and cut or malformed files
// that leave the target as it was.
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
    const std::string f4 = file("f4.nct", "#Tool 3 127000 100 0 5\n4 254000 50\n1 2\n");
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
        {"header without three numbers", "NC_TOOL_TBL 1 1\nEND_NC_TOOL_TBL\n", 0},
        {"header without a name", "NC_TOOL_TBL 1 1 0\nEND_NC_TOOL_TBL\n", 0},
        {"cut drill record", "*DRILLTOOLS1\n*DRILLTOOL1 1 254000 0 2\n*DRILLTOOL1 2 508", -2},
        {"lower-case first word", "nc_tool_tbl 1 1 0 X\nEND_NC_TOOL_TBL\n", 0},
    };
    for (const Case& c : cases) {
        NcToolTable* t = make_table(50, "Intact", 3);
        NcToolTable* before = nc_tbl_copy(t);
        const std::string path = file("cut.nct", c.text);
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

TEST_F(NcedNct, AToolLineWithoutItsFifteenNumbersIsSkipped)
{
    NcToolTable* t = nc_tbl_add(state, tables, 2, 1, "T");
    const std::string path = file("s.nct",
                                  "NC_TOOL_TBL 1 1 0 Src\n"
                                  "NC_TOOL 1 1 3 100000 0 0 0 0 0 0 1 1 1 1\n"
                                  "NC_TOOL 2 2 3 200000 0 0 0 0 0 0 2 1 1 1 200000 \n"
                                  "NC_TOOL 3 -1 3 300000 0 0 0 0 0 0 3 1 1 1 300000 NoSuchCap\n"
                                  "END_NC_TOOL_TBL\n");
    EXPECT_EQ(nced_nct_read_into(state, t, path.c_str(), 1), 1);
    EXPECT_EQ(refs(t), "2:2 3:-1 ");
    EXPECT_EQ(nc_tool_find(t, 3)->cap, nullptr);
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
