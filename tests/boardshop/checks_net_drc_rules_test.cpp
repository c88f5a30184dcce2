// DRC rules files: a pass written and read back equal, the lines for layer
// selectors, units, the older headerless format (its first line counts),
// names with blanks, long words bounded, and drc_LoadPass@/drc_SavePass@.
#include <sstream>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"

#include "checks_drc_util.h"
#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

using ChkDrcRules = drc_test::DrcPassState;

// Every field that travels comes back: the read pass equals the written one.
TEST_F(ChkDrcRules, WriteThenReadGivesAnEqualPass)
{
    drc_text_set(pass->name, "Fine Pitch");
    pass->checks = 1 | 4 | 64;
    pass->trk2trk = 8 * 12700;
    pass->pad2pad = 6 * 12700;
    pass->ring_checks = 1024;
    pass->drill2pad = 5 * 12700;
    pass->special_checks = 2048 | 16384;
    pass->drills2copper = 10 * 12700;
    drc_text_set(pass->t2t_filter, "10-20,35");
    drc_text_set(pass->ar_drill_filter, "1-3");
    DrcLayerSel* outer = drc_layer_sel_new();
    drc_layer_sel_set(outer, nullptr, 33, 0);
    drc_sel_chain_insert(&pass->layers, outer);
    DrcLayerSel* nc = drc_layer_sel_new();
    drc_layer_sel_set(nc, nullptr, 21, 1);
    drc_sel_chain_insert(&pass->layers, nc);
    DrcLayerSel* one = drc_layer_sel_new();
    drc_layer_sel_set(one, lyr_find(state->current_list, 0), -1, 0);
    drc_sel_chain_insert(&pass->layers, one);
    drc_layer_sel_set(&pass->drill2pad_drill_lyr, nullptr, 21, 0);
    drc_layer_sel_set(&pass->drill2pad_pad_lyr, lyr_find(state->current_list, 1), -1, 0);
    ASSERT_EQ(drc_rules_write(state, dir.file("a.drc").c_str(), pass), 0);
    const std::string text = frame_test::read_file(dir.file("a.drc"));
    EXPECT_EQ(text.rfind("DRC_Rules_File_V2\nPass_Name Fine Pitch\nData_Format English\nTrack_To_Track 1 8", 0), 0u)
        << text;
    EXPECT_NE(text.find("Lyr_List_Generic_Lyr [Outer Electrical]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Lyr_List_Generic_Lyr [NC Secondary]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Drill_Pad_Drill_Lyr [NC Primary]\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Drill_Pad_Pad_Lyr"), std::string::npos) << "a specific layer is never written";

    // the specific layers stay behind: compare with them dropped
    drc_pass_remove_layer_sel(pass, one);
    drc_layer_sel_set(&pass->drill2pad_pad_lyr, nullptr, -1, 0);
    DrcPass* back = drc_pass_new();
    EXPECT_EQ(drc_rules_read(state, dir.file("a.drc").c_str(), back), 0);
    EXPECT_STREQ(back->name, "Fine Pitch") << "a name is read to its line's end";
    EXPECT_EQ(drc_pass_equal(pass, back), 1);
    drc_pass_free(back);
}

// The keyword table: 49 texts and the end; the written lines' keywords
// follow it in order from the header on, every line of a full pass once.
TEST_F(ChkDrcRules, KeywordTableOrdersTheWrittenLines)
{
    int count = 0;
    while (drc_rules_keywords[count])
        ++count;
    EXPECT_EQ(count, 49);
    EXPECT_STREQ(drc_rules_keywords[15], "DRC_Rules_File_V2");
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(drc_rules_keywords[27 + i], drc_rules_keywords[12 + i]);
    drc_text_set(pass->name, "All");
    for (char* text : {pass->t2t_filter, pass->t2p_filter, pass->p2p_filter, pass->min_trk_filter,
                       pass->min_pad_filter, pass->ar_dcode_filter, pass->ar_drill_filter})
        drc_text_set(text, "10");
    DrcLayerSel* all = drc_layer_sel_new();
    drc_layer_sel_set(all, nullptr, 32, 0);
    drc_sel_chain_insert(&pass->layers, all);
    for (DrcLayerSel* sel : {&pass->drill2mask_drill_lyr, &pass->drill2mask_mask_lyr, &pass->drill2pad_drill_lyr,
                             &pass->drill2pad_pad_lyr, &pass->spchk_drill_lyr, &pass->spchk_copper_lyr})
        drc_layer_sel_set(sel, nullptr, 0, 0);
    ASSERT_EQ(drc_rules_write(state, dir.file("k.drc").c_str(), pass), 0);
    std::istringstream text(frame_test::read_file(dir.file("k.drc")));
    std::vector<int> places;
    for (std::string line; std::getline(text, line);) {
        const std::string word = line.substr(0, line.find(' '));
        int at = 15;
        while (drc_rules_keywords[at] && word != drc_rules_keywords[at])
            ++at;
        places.push_back(at);
    }
    std::vector<int> want{15, 16, 17};
    for (int i = 20; i < 49; ++i)
        want.push_back(i);
    EXPECT_EQ(places, want);
}

// Metric 0.125 is 62,500 units; English 0.125 mil is 1,588; an unknown
// unit word fails; a missing file is 3.
TEST_F(ChkDrcRules, UnitsAndFailures)
{
    struct Row {
        const char* unit;
        int rc;
        std::int32_t trk2trk;
    };
    for (const Row& r : {Row{"Metric", 0, 62500}, Row{"English", 0, 1588}, Row{"Furlongs", 1, 0}}) {
        SCOPED_TRACE(r.unit);
        DrcPass* p = drc_pass_new();
        const std::string path = file("u.drc", std::string("DRC_Rules_File_V2\nData_Format ") + r.unit +
                                                   "\nTRACK_TO_TRACK 1 0.125\n");
        EXPECT_EQ(drc_rules_read(state, path.c_str(), p), r.rc);
        EXPECT_EQ(p->trk2trk, r.trk2trk);
        EXPECT_EQ((p->checks & 4) != 0, r.rc == 0);
        drc_pass_free(p);
    }
    EXPECT_EQ(drc_rules_read(state, dir.file("none.drc").c_str(), pass), 3);
}

// The older format: its first line is read like every other, a header in
// lower case makes an older file, and a line is read to 79 characters.
TEST_F(ChkDrcRules, OlderFormatReadsItsFirstLine)
{
    const std::string path = file("old.drc", "Metric_Pad_To_Pad 0.2\nEnglish_Track_To_Track 10\n"
                                             "Track_to_Track_DcodeFilter " + std::string(120, '7') + "\n");
    EXPECT_EQ(drc_rules_read(state, path.c_str(), pass), 0);
    EXPECT_EQ(pass->checks, 1u | 4u);
    EXPECT_EQ(pass->pad2pad, 100000);
    EXPECT_EQ(pass->trk2trk, 127000);
    EXPECT_EQ(std::string(pass->t2t_filter), std::string(79 - 27, '7'));

    DrcPass* p = drc_pass_new();
    const std::string lower = file("lower.drc", "drc_rules_file_v2\nEnglish_Min_Pad_Size 20\n");
    EXPECT_EQ(drc_rules_read(state, lower.c_str(), p), 0);
    EXPECT_EQ(p->checks, 32u);
    EXPECT_EQ(p->min_pad, 20 * 12700);
    drc_pass_free(p);
}

// drc_LoadPass@ replaces the rules of the pass of its name in place (any
// case), or adds "Pass_%d" after the last; drc_SavePass@ writes by number.
TEST_F(ChkDrcRules, LoadAndSavePasses)
{
    for (const char* name : {"default", "Second", "Third"}) {
        DrcPass* p = drc_pass_new();
        drc_text_set(p->name, name);
        drc_pass_append(state, p);
    }
    const std::string named = file("n.drc", "DRC_Rules_File_V2\nPass_Name DEFAULT\nData_Format English\n"
                                            "Pad_To_Pad 1 7\n");
    EXPECT_EQ(drc_load_pass(state, named.c_str()), 1);
    DrcPass* first = drc_pass_find(state, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "DEFAULT");
    EXPECT_EQ(first->pad2pad, 7 * 12700);
    EXPECT_EQ(drc_pass_find(state, 3), nullptr);

    const std::string anon = file("x.drc", "DRC_Rules_File_V2\nData_Format English\n");
    EXPECT_EQ(drc_load_pass(state, anon.c_str()), 1);
    DrcPass* added = drc_pass_find(state, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->name, "Pass_3");
    EXPECT_EQ(drc_current_pass_id(state), 3);
    EXPECT_EQ(drc_load_pass(state, dir.file("none.drc").c_str()), 0);
    EXPECT_EQ(drc_pass_find(state, 4), nullptr);

    EXPECT_EQ(drc_save_pass(state, 0, dir.file("saved.drc").c_str()), 1);
    EXPECT_NE(frame_test::read_file(dir.file("saved.drc")).find("Pad_To_Pad 1 7.0\n"), std::string::npos);
    EXPECT_EQ(drc_save_pass(state, 9, dir.file("nine.drc").c_str()), 0);
}

}  // namespace
