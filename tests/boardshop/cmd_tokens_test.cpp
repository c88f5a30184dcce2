// The command token table: look-ups by name and id, the counts the rows must
// keep, and the CRC-16 that detects a damaged table.
#include "frame/cmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

TEST(CmdTokens, Crc16CheckValues)
{
    // The starting 1 must not show in the results: the zero-length call below gives 0 although crc
    // still holds 0xB955 from the call before it.
    std::uint16_t crc = 1;
    crc16_compute("abc", 3, &crc);
    EXPECT_EQ(crc, 0xC390);
    crc16_compute("123456789", 9, &crc);
    EXPECT_EQ(crc, 0xB955);
    crc16_compute("x", 0, &crc);
    EXPECT_EQ(crc, 0);
    // 0x1021 is the CCITT polynomial. Stepping 2 gives the same value shifted left by one, and 255
    // reaches the last entry of a 256-entry byte table.
    EXPECT_EQ(crc16_step(1, 0), 0x1021);
    EXPECT_EQ(crc16_step(2, 0), 0x2042);
    EXPECT_EQ(crc16_step(255, 0), 0x1EF0);
}

TEST(CmdTokens, LookupByNameIgnoresCaseAndFirstRowWins)
{
    // 0 means not found, so this check has to come first: two failed look-ups would also compare
    // equal below.
    std::uint32_t setdcode = cmd_token_find_by_name("setdcode@");
    EXPECT_NE(setdcode, 0u);
    EXPECT_EQ(cmd_token_find_by_name("SETDCODE@"), setdcode);
    // The trailing @ is part of the name, and leaving it off finds nothing.
    EXPECT_EQ(cmd_token_find_by_name("setdcode"), 0u);
    EXPECT_EQ(cmd_token_find_by_name("<no token>"), 0u);
    EXPECT_EQ(cmd_token_find_by_name(nullptr), 0u);

    std::uint32_t cmd = 0;
    // The return value is the row's variant, 0 here and 1 for the macro command below. Command 441
    // is also recorded as add_rectangle@, yet the name leads to 212.
    EXPECT_EQ(cmd_token_command_of(cmd_token_find_by_name("add_rectangle@"), &cmd), 0);
    EXPECT_EQ(cmd, 212u);
    EXPECT_EQ(cmd_token_command_of(setdcode, &cmd), 1);
    EXPECT_EQ(cmd, 10000u);
    EXPECT_STREQ(cmd_token_arg_types(setdcode), "100000");
    EXPECT_STREQ(cmd_token_name(setdcode), "setdcode@");
}

TEST(CmdTokens, LookupByCommand)
{
    // 10031 has two tokens; the recorder finds the first.
    EXPECT_STREQ(cmd_token_name(cmd_token_of_macro_command(10031)), "textfullheight@");
    EXPECT_EQ(cmd_token_of_macro_command(10031), kTokenTextFullHeight);
    EXPECT_STREQ(cmd_token_name(cmd_token_of_command(150)), "file_print@");
    EXPECT_STREQ(cmd_token_name(cmd_token_of_command(441)), "add_rectangle@");
    // A command with only a "<no token>" row, or none at all, records nothing.
    EXPECT_EQ(cmd_token_of_command(100), 0u);
    EXPECT_EQ(cmd_token_of_command(9999), 0u);
    // Starting at -1 shows that a failed search still writes the index. It stores the row count,
    // which is the terminator's position and not a usable row.
    int index = -1;
    EXPECT_FALSE(cmd_token_find_macro_command(9999, &index));
    EXPECT_EQ(index, cmd_token_row_count());
    EXPECT_TRUE(cmd_token_find_command(300, &index));
    EXPECT_STREQ(cmd_token_table()[index].name, "undo@");
}

TEST(CmdTokens, UnknownTokenAndTextHeight)
{
    // 77 is a marker: an unknown token must leave the output as it was.
    std::uint32_t cmd = 77;
    EXPECT_EQ(cmd_token_command_of(5000, &cmd), -1);
    EXPECT_EQ(cmd, 77u);
    // The text getters answer an unknown token with fixed strings instead of null, so all six
    // argument positions can still be read.
    EXPECT_STREQ(cmd_token_name(5000), "");
    EXPECT_STREQ(cmd_token_arg_types(5000), "000000");
    EXPECT_FALSE(cmd_token_is_obsolete(5000));
    EXPECT_EQ(cmd_token_command_of(0, &cmd), -1);  // row 0: command 0, variant -1
    // Row 0 and an unknown token both return -1; only the written command tells them apart.
    EXPECT_EQ(cmd, 0u);

    // Both text height tokens lead to command 10031, so the command number alone loses which one
    // was used. The look-up remembers it, and the value read back belongs to the latest such call.
    EXPECT_EQ(cmd_token_command_of(cmd_token_find_by_name("textheight@"), &cmd), 1);
    EXPECT_EQ(cmd, 10031u);
    EXPECT_EQ(cmd_token_last_text_height(), kTokenTextHeight);
    cmd_token_command_of(kTokenTextFullHeight, &cmd);
    EXPECT_EQ(cmd_token_last_text_height(), kTokenTextFullHeight);
}

TEST(CmdTokens, ObsoleteRows)
{
    const char* obsolete[] = {"change_drill@", "drill_setup@", "gerber2mill_set_fix_errors@",
                              "fixture_drill_loadlib@", "import_orbotech@"};
    // A name missing from the table would give token 0, which is not obsolete, so a misspelt entry
    // fails here too.
    for (const char* name : obsolete)
        EXPECT_TRUE(cmd_token_is_obsolete(cmd_token_find_by_name(name))) << name;
    EXPECT_FALSE(cmd_token_is_obsolete(0));
    EXPECT_FALSE(cmd_token_is_obsolete(cmd_token_find_by_name("setdcode@")));
    int n = 0;
    for (const TokenEntry* r = cmd_token_table(); r->name; ++r)
        n += r->obsolete;
    EXPECT_EQ(n, 28);
}

TEST(CmdTokens, TableKeepsItsCounts)
{
    // The four variant counters add up to the whole table: 1042 + 273 + 324 + 16 = 1655.
    int v1 = 0, v0_named = 0, v0_plain = 0, vneg = 0, no_args = 0;
    std::map<std::string, int> plain_by_place;
    std::set<std::string> names;
    std::set<std::uint32_t> ids, macro_ids;
    const TokenEntry* rows = cmd_token_table();
    for (int i = 0; rows[i].name; ++i) {
        const TokenEntry& r = rows[i];
        // This must stop the test, not just record a failure, because the next statement reads
        // five characters whatever the string's length.
        ASSERT_EQ(std::strlen(r.arg_types), 6u) << r.name;
        // Present arguments come first.
        std::string t(r.arg_types, 5);
        // For "10100" the first zero is at 1 and a non-zero follows at 2, so the row fails.
        // Without a zero among the five there is no gap to look for.
        std::size_t zero = t.find('0');
        if (zero != std::string::npos) {
            EXPECT_EQ(t.find_first_not_of('0', zero), std::string::npos) << r.name;
        }
        names.insert(r.name);
        ids.insert(r.token_id);
        if (r.variant == 1) {
            ++v1;
            macro_ids.insert(r.command_id);
            EXPECT_GE(r.command_id, 10000u);
            EXPECT_LE(r.command_id, 11190u);
        } else if (r.variant == 0 && r.token_id != 0) {
            ++v0_named;
        } else if (r.variant == 0) {
            // A command without a token sits at an editor's menu place or
            // carries the resource name of what issues it.
            ++v0_plain;
            std::string path = r.menu_path;
            EXPECT_FALSE(path.empty()) << i << " " << r.command_id;
            std::size_t bar = path.find('|');
            // Text before the first bar names the editor, so a path starting "CAM|" counts under
            // CAM. A path without a bar counts as "resource".
            ++plain_by_place[bar == std::string::npos ? "resource" : path.substr(0, bar)];
            EXPECT_EQ(r.flag, 0) << i;
        } else if (r.variant == -1) {
            ++vneg;
        }
        if (std::strcmp(r.name, "<no token>") == 0) {
            EXPECT_EQ(r.token_id, 0u);
        }
        no_args += std::strcmp(r.arg_types, "000000") == 0;
    }
    EXPECT_EQ(cmd_token_row_count(), 1655);
    EXPECT_EQ(no_args, 757);
    EXPECT_EQ(v0_named, 273);
    EXPECT_EQ(v0_plain, 324);
    // The nine places sum to the 324 plain rows. The maps must match exactly, so a row under a new
    // place fails even if the total stays right.
    const std::map<std::string, int> places = {
        {"CAM", 120}, {"resource", 120}, {"NCED", 27}, {"BNED", 17}, {"FPED", 14},
        {"Part", 8},  {"Cap", 8},        {"Panel", 6}, {"Symbol", 4},
    };
    EXPECT_EQ(plain_by_place, places);
    EXPECT_EQ(v1, 1042);
    // Fewer ids than the 1042 macro rows, since some commands, such as 10031, have more than one
    // token.
    EXPECT_EQ(macro_ids.size(), 1036u);
    EXPECT_EQ(vneg, 16);
    EXPECT_EQ(names.size(), 1317u);
    EXPECT_EQ(ids.size(), 1309u);
    // The plain rows also carry token 0 but have variant 0. This row has to stay ahead of them for
    // a look-up of token 0 to give -1.
    EXPECT_STREQ(rows[0].name, "<no token>");
    EXPECT_EQ(rows[0].variant, -1);
    // Fixed positions catch rows that moved while the totals stayed the same.
    EXPECT_EQ(rows[267].token_id, 170u);
    EXPECT_STREQ(rows[299].name, "setsavefile@");
    // The keywords fill rows 1650 to 1654, the last five before the terminator.
    const char* keywords[] = {"axy@", "back@", "cmd_undo@", "cmd_redo@", "end@"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_STREQ(rows[1650 + k].name, keywords[k]);
        EXPECT_EQ(rows[1650 + k].variant, -1);
    }
    EXPECT_EQ(cmd_token_find_by_name("end@"), kTokenEnd);
    EXPECT_EQ(cmd_token_find_by_name("axy@"), kTokenPoint);
    // Two names share one token id.
    EXPECT_EQ(cmd_token_find_by_name("report_drill@"), cmd_token_find_by_name("report_nctool@"));
    EXPECT_EQ(cmd_token_find_by_name("drc_drltrk@"), cmd_token_find_by_name("drc_plateddrilltocopper@"));
}

TEST(CmdTokens, RowsWithoutATokenNeverHideOne)
{
    // Every interactive command that has a token is recorded by it, even
    // where the same command also stands in a row without one.
    const TokenEntry* rows = cmd_token_table();
    // Plain rows have token 0, so a search that stopped at one would return 0 for a command that
    // has a token elsewhere.
    for (int i = 0; rows[i].name; ++i) {
        if (rows[i].variant == 0 && rows[i].token_id != 0) {
            EXPECT_NE(cmd_token_of_command(rows[i].command_id), 0u) << rows[i].name;
        }
    }
    EXPECT_STREQ(cmd_token_name(cmd_token_of_command(505)), "query_all@");
    EXPECT_EQ(cmd_token_of_command(151), 0u);  // File > Exit has no token
}

TEST(CmdTokens, CrcDetectsAChangedRow)
{
    int n = cmd_token_row_count();
    // One extra element copies the terminator, whose null name ends a walk over the table.
    std::vector<TokenEntry> copy(cmd_token_table(), cmd_token_table() + n + 1);
    cmd_token_table_select(copy.data());
    // The reference CRC has to be taken after the table is selected, since the later checks
    // compare against it.
    cmd_token_table_crc();
    EXPECT_TRUE(cmd_token_table_check());

    copy[n].command_id = 99;  // the terminator is not covered
    EXPECT_TRUE(cmd_token_table_check());

    // First, inner and last row, each at its first and last byte, so a CRC that stops short at
    // either end is noticed.
    for (int row : {0, 500, n - 1}) {
        auto* bytes = reinterpret_cast<unsigned char*>(&copy[row]);
        for (std::size_t b : {std::size_t{0}, sizeof(TokenEntry) - 1}) {
            bytes[b] ^= 0x40;
            EXPECT_FALSE(cmd_token_table_check()) << row << " " << b;
            // The same XOR restores the byte, so each failure comes from a single flipped bit.
            bytes[b] ^= 0x40;
        }
    }
    EXPECT_TRUE(cmd_token_table_check());
    // The selection outlives this test but the copy does not. Leaving it selected would have later
    // look-ups read freed memory.
    cmd_token_table_select(nullptr);
    cmd_token_table_crc();
    EXPECT_TRUE(cmd_token_table_check());
}
