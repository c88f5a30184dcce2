// The DRC sections of the design file: "*DRC_RULES1" written and read back
// byte for byte, the older "*DRC_RULES" and its drill and mask checks on
// pass 0, "*DRC_ERRORS" with drawn-item, pad and drill objects, and the
// sample board saved with a pass set and violations.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "checks_drc_util.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"

namespace {

using design_test::stream_of;
using design_test::written_by;

// Fixture for the section tests. Texts go in through read() and come back out through
// rules_written() or errors_written(), so a round trip is a comparison of two strings. The layers
// top, inner and bottom come from the base class and stand for layer numbers 0, 1 and 2 in the
// section texts.
class DesignDrc : public drc_test::DrcDesign {
  protected:
    // reads a section text (its head already taken off) with the reader
    int read(const std::string& text, int (*reader)(AppState*, std::FILE*))
    {
        // The helper owns this stream and closes it whatever the reader returns, because several
        // tests feed it texts that end too early and expect 0.
        std::FILE* f = stream_of(text);
        // Tests call this several times on one state, so the item reader is put back to its start
        // before each section.
        dsn_item_reader_reset(state);
        const int r = reader(state, f);
        std::fclose(f);
        return r;
    }
    // The writer must return 0 even when it writes nothing. A failed return is reported inside the
    // lambda and the text written so far is still handed back, so the caller's comparison runs
    // too.
    std::string rules_written()
    {
        return written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_drc_rules(state, f), 0); });
    }
    std::string errors_written()
    {
        // Reset before every write, since one test writes the same violations twice and compares
        // the two texts.
        dsn_item_writer_reset();
        return written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_drc_errors(state, f), 0); });
    }
    // Ids count from 0 in the order of the DRC_PASS lines. An id without a pass gives null, which
    // tests use to show that no further pass exists.
    DrcPass* pass(int id) { return drc_pass_by_id(state, id); }
};

// Two passes: one with every check, a type-group entry in its layer list and
// a name that needs escapes; one with nothing set and no filters.
const char* const kDrcRulesGolden =
    "*DRC_RULES1\n"
    "DRC_PASS \"Outer \\\"A\\\" \\\\ set\"\n"
    "DRC_LYRLIST_LYR 0 -1 0\n"
    "DRC_LYRLIST_LYR -1 33 0\n"
    "DRC_LYRLIST_LYR 2 -1 0\n"
    "DRC_TRK2TRK 1 127000\n"
    "DRC_T2TFILTER D10-D20\n"
    "DRC_TRK2PAD 0 101600\n"
    "DRC_PAD2PAD 1 88900\n"
    "DRC_P2PFILTER D11\n"
    "DRC_OUTLINE 1 254000\n"
    "DRC_MINTRK 1 50800\n"
    "DRC_MINTRKFILTER D12\n"
    "DRC_MINPAD 1 76200\n"
    "DRC_MINPADFILTER D13\n"
    "DRC_REDUNDANTPAD 1\n"
    "DRC_PAD2MASK_TOP 1 25400\n"
    "DRC_PAD2MASK_BOT 0 12700\n"
    "DRC_DRILL2MASK 1 38100\n"
    "DRC_DRILL2MASK_DRILL_LYR 2 -1 0\n"
    "DRC_DRILL2MASK_MASK_LYR 1 -1 0\n"
    "DRC_DRILL2PAD 1 5080\n"
    "DRC_DRILL2PAD_DRILL_LYR 2 -1 0\n"
    "DRC_DRILL2PAD_PAD_LYR 0 21 1\n"
    "DRC_AR_DCODEFILTER D14\n"
    "DRC_MINPAD 1 76200\n"
    "DRC_AR_DRILLFILTER T1-T4\n"
    "DRC_DRILLS_WO_PADS 1\n"
    "DRC_PADS_WO_DRILLS 1\n"
    "DRC_DRILLS2COPPER 1 203200\n"
    "DRC_UPLDRILLS2COPPER 1 304800\n"
    "DRC_SPCHK_DRILL_LYR 2 -1 0\n"
    "DRC_SPCHK_COPPER_LYR -1 -1 0\n"
    "DRC_PASS \"Inner\"\n"
    "DRC_TRK2TRK 0 0\n"
    "DRC_TRK2PAD 0 0\n"
    "DRC_PAD2PAD 0 0\n"
    "DRC_OUTLINE 0 0\n"
    "DRC_MINTRK 0 0\n"
    "DRC_MINPAD 0 0\n"
    "DRC_REDUNDANTPAD 0\n"
    "DRC_PAD2MASK_TOP 0 0\n"
    "DRC_PAD2MASK_BOT 0 0\n"
    "DRC_DRILL2MASK 0 0\n"
    "DRC_DRILL2MASK_DRILL_LYR -1 -1 0\n"
    "DRC_DRILL2MASK_MASK_LYR -1 -1 0\n"
    "DRC_DRILL2PAD 0 0\n"
    "DRC_DRILL2PAD_DRILL_LYR -1 -1 0\n"
    "DRC_DRILL2PAD_PAD_LYR -1 -1 0\n"
    "DRC_MINPAD 0 0\n"
    "DRC_DRILLS_WO_PADS 0\n"
    "DRC_PADS_WO_DRILLS 0\n"
    "DRC_DRILLS2COPPER 0 0\n"
    "DRC_UPLDRILLS2COPPER 0 0\n"
    "DRC_SPCHK_DRILL_LYR -1 -1 0\n"
    "DRC_SPCHK_COPPER_LYR -1 -1 0\n"
    "DRC_DELALL 0\n"
    "DRC_DELFILE 0\n"
    "*END_DRC_RULES\n"
    "\n";

// The readers start after the head line, so the golden texts lose theirs here. With "*DRC_RULES1"
// the first 12 characters go, the newline included. A text that does not begin with exactly that
// line comes back unchanged.
std::string drc_after_head(const std::string& text, const char* head)
{
    const std::string h = std::string(head) + "\n";
    return text.compare(0, h.size(), h) == 0 ? text.substr(h.size()) : text;
}

// Checks the parsed fields first and the rewritten text last. A field that reader and writer both
// got wrong in the same way would pass the text comparison alone.
TEST_F(DesignDrc, RulesSectionReadsBackByteForByte)
{
    // 1 means that the reader reached the section's end word. A text that stops before it gives 0.
    ASSERT_EQ(read(drc_after_head(kDrcRulesGolden, "*DRC_RULES1"), dsn_read_drc_rules), 1);
    DrcPass* outer = pass(0);
    DrcPass* empty = pass(1);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(empty, nullptr);
    // In the file a quote is written as \" and a backslash as \\, so the name loses three escape
    // characters when it is read.
    EXPECT_STREQ(outer->name, "Outer \"A\" \\ set");
    // The first number of a check line decides its bit. DRC_TRK2PAD has 0 there, so its bit must
    // be missing from this exact comparison.
    EXPECT_EQ(outer->checks, DRCF_TRKTRK | DRCF_PADPAD | DRCF_OUTLINE | DRCF_MINTRK | DRCF_MINPAD | DRCF_REDUNPAD);
    EXPECT_EQ(outer->ring_checks, DRCF_PADMASK_TOP | DRCF_DRILLMASK | DRCF_DRILLPAD);
    EXPECT_EQ(outer->special_checks, DRCF_DRILLWOPAD | DRCF_PADWODRILL | DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP);
    // A check that is switched off still keeps its distance: "DRC_TRK2PAD 0 101600" sets no bit
    // but stores 101600. The bottom mask value below behaves the same way.
    EXPECT_EQ(outer->trk2pad, 101600);
    EXPECT_EQ(outer->pad2mask_bot, 12700);
    EXPECT_EQ(outer->upl_drills2copper, 304800);
    EXPECT_STREQ(outer->ar_drill_filter, "T1-T4");
    EXPECT_EQ(outer->drill2mask_mask_lyr.layer, inner);
    // A layer line holds layer number, type and subtype: "0 21 1" gives the top layer, type 21 and
    // subtype 1.
    EXPECT_EQ(outer->drill2pad_pad_lyr.layer, top);
    EXPECT_EQ(outer->drill2pad_pad_lyr.type, 21);
    EXPECT_EQ(outer->drill2pad_pad_lyr.nc_subtype, 1);
    // Layer number -1 reads as a null layer, and the writer turns null back into -1.
    EXPECT_EQ(outer->spchk_copper_lyr.layer, nullptr);
    ASSERT_NE(outer->layers.first, nullptr);
    EXPECT_EQ(outer->layers.first->layer, top);
    ASSERT_NE(outer->layers.first->next, nullptr);
    // The entry "-1 33 0" names a type group rather than a layer, so code that walks this list
    // must expect a null layer in the middle of it.
    EXPECT_EQ(outer->layers.first->next->layer, nullptr);
    EXPECT_EQ(outer->layers.first->next->type, 33);
    EXPECT_EQ(outer->layers.last->layer, bottom);
    // The three masks are joined with OR, so one comparison with 0 proves that each of them is
    // empty.
    EXPECT_EQ(empty->checks | empty->ring_checks | empty->special_checks, 0u);
    EXPECT_EQ(empty->layers.first, nullptr);
    // An empty filter is an empty string, not null, and the writer leaves its line out: the golden
    // text has no filter lines under "Inner".
    EXPECT_STREQ(empty->t2t_filter, "");
    EXPECT_STREQ(empty->ar_dcode_filter, "");
    EXPECT_EQ(rules_written(), kDrcRulesGolden);
}

// The run options belong to the settings: a rules section neither sets nor
// clears them, and the writer writes the settings' values.
TEST_F(DesignDrc, RulesReadKeepsTheRunOptionsWhateverTheFileHolds)
{
    *drc_delete_old(state) = 1;
    *drc_delete_old_file(state) = 0;
    // Both values in the text are the opposite of the settings (0 and 1 against 1 and 0), so a
    // reader that applied either line would be noticed.
    ASSERT_EQ(read("DRC_PASS \"P\"\nDRC_DELALL 0\nDRC_DELFILE 1\n*END_DRC_RULES\n", dsn_read_drc_rules), 1);
    EXPECT_EQ(*drc_delete_old(state), 1);
    EXPECT_EQ(*drc_delete_old_file(state), 0);
    const std::string text = rules_written();
    EXPECT_NE(text.find("DRC_DELALL 1\nDRC_DELFILE 0\n*END_DRC_RULES\n\n"), std::string::npos) << text;
}

TEST_F(DesignDrc, RulesOfAStateWithoutPassesAreNotWritten)
{
    // The fixture begins without passes. The empty text below therefore means that the head and
    // end word are left out too, not just the pass lines.
    EXPECT_EQ(drc_pass_first(state), nullptr);
    EXPECT_EQ(rules_written(), "");
    // a section read again replaces the passes rather than adding to them
    ASSERT_EQ(read("DRC_PASS \"A\"\nDRC_PASS \"B\"\n*END_DRC_RULES\n", dsn_read_drc_rules), 1);
    // After "A" and "B" this text holds a single pass. "C" must take id 0 and id 1 must be gone,
    // so ids start again with each section read.
    ASSERT_EQ(read("DRC_PASS \"C\"\n*END_DRC_RULES\n", dsn_read_drc_rules), 1);
    ASSERT_NE(pass(0), nullptr);
    EXPECT_STREQ(pass(0)->name, "C");
    EXPECT_EQ(pass(1), nullptr);
}

// One line or group of lines in the older form and what it must leave in pass 0. The lines are
// placed between a common DRC_PASS line and the end word. The check gets the fixture's three
// layers as arguments because the lambdas capture nothing.
struct DrcOldCase {
    const char* name;
    const char* lines;
    std::function<void(DrcPass*, LayerRec* top, LayerRec* inner, LayerRec* bottom)> check;
};

// The older section: a pass's name and layer numbers up to -1; the older
// drill and mask checks always go to pass 0.
TEST_F(DesignDrc, OlderRulesSetPassZero)
{
    const DrcOldCase cases[] = {
        {"pad-to-mask on sets both sides with one value", "DRC_PAD_MASK 1 25400 1 D10\n",
         [](DrcPass* p, LayerRec*, LayerRec* in, LayerRec*) {
             // The line holds switch, distance, layer number and filter. Switched on, the one
             // distance goes to both mask sides. Layer 1 lands in the pad layer of the
             // drill-to-pad check, and D10 in the D-code filter.
             EXPECT_EQ(p->ring_checks, DRCF_PADMASK_TOP | DRCF_PADMASK_BOT);
             EXPECT_EQ(p->pad2mask_top, 25400);
             EXPECT_EQ(p->pad2mask_bot, 25400);
             EXPECT_EQ(p->drill2pad_pad_lyr.layer, in);
             EXPECT_STREQ(p->ar_dcode_filter, "D10");
         }},
        {"pad-to-mask off keeps the bottom side", "DRC_PAD_MASK 0 25400 1 D10\n",
         [](DrcPass* p, LayerRec*, LayerRec*, LayerRec*) {
             // Switched off, the distance still reaches the top side, while the bottom side stays
             // at the 0 of a new pass. The two sides are therefore not symmetric here.
             EXPECT_EQ(p->ring_checks, 0u);
             EXPECT_EQ(p->pad2mask_top, 25400);
             EXPECT_EQ(p->pad2mask_bot, 0);
         }},
        {"drill-to-mask", "DRC_DRILL_MASK 1 3810 2 D7\n",
         [](DrcPass* p, LayerRec*, LayerRec*, LayerRec* bot) {
             EXPECT_EQ(p->ring_checks, DRCF_DRILLMASK);
             EXPECT_EQ(p->drill2mask, 3810);
             // Here the layer number is the mask layer, whereas the pad-to-mask line puts its
             // layer in the pad layer.
             EXPECT_EQ(p->drill2mask_mask_lyr.layer, bot);
             EXPECT_STREQ(p->ar_dcode_filter, "D7");
         }},
        {"drill-to-pad layer is both drill layers", "DRC_DRILL_PAD 1 5080 2 T3\n",
         [](DrcPass* p, LayerRec*, LayerRec*, LayerRec* bot) {
             EXPECT_EQ(p->ring_checks, DRCF_DRILLPAD);
             EXPECT_EQ(p->drill2pad, 5080);
             // Layer 2 is stored twice, for drill-to-mask and for drill-to-pad. The filter T3 goes
             // to the drill filter, not to the D-code filter used by the two mask lines.
             EXPECT_EQ(p->drill2mask_drill_lyr.layer, bot);
             EXPECT_EQ(p->drill2pad_drill_lyr.layer, bot);
             EXPECT_STREQ(p->ar_drill_filter, "T3");
         }},
        {"drills without pads", "DRC_DRILL_WO_PAD 1 2\n",
         [](DrcPass* p, LayerRec*, LayerRec*, LayerRec* bot) {
             EXPECT_EQ(p->special_checks, DRCF_DRILLWOPAD);
             // This line has only a switch and a layer. The layer is the drill layer here, but the
             // copper layer in the pads-without-drills line below.
             EXPECT_EQ(p->spchk_drill_lyr.layer, bot);
         }},
        {"pads without drills", "DRC_PAD_WO_DRILL 1 0\n",
         [](DrcPass* p, LayerRec* t, LayerRec*, LayerRec*) {
             EXPECT_EQ(p->special_checks, DRCF_PADWODRILL);
             EXPECT_EQ(p->spchk_copper_lyr.layer, t);
         }},
        {"drills to copper: layer before value", "DRC_DRILL_TO_TRK 1 1 7620\nDRC_UPL_TO_COP 1 0 8890\n",
         [](DrcPass* p, LayerRec* t, LayerRec*, LayerRec*) {
             // In "1 1 7620" the second number is the layer and the third the distance, the
             // reverse of the drill-to-pad line. Read in the wrong order, the distance would be 1.
             EXPECT_EQ(p->special_checks, DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP);
             EXPECT_EQ(p->drills2copper, 7620);
             EXPECT_EQ(p->upl_drills2copper, 8890);
             // Both lines store into the same copper layer, so the later one wins: layer 1 from
             // the first line is replaced by layer 0 from the second.
             EXPECT_EQ(p->spchk_copper_lyr.layer, t);
         }},
        {"current-form checks and filters", "DRC_TRK2TRK 1 12700\nDRC_T2TFILTER D20\nDRC_REDUNDANTPAD 1\n",
         [](DrcPass* p, LayerRec*, LayerRec*, LayerRec*) {
             // The older section also accepts these check and filter lines as the current form
             // writes them, so both readers have to understand them.
             EXPECT_EQ(p->checks, DRCF_TRKTRK | DRCF_REDUNPAD);
             EXPECT_EQ(p->trk2trk, 12700);
             EXPECT_STREQ(p->t2t_filter, "D20");
         }},
        {"a layer line of the current form is not read", "DRC_SPCHK_DRILL_LYR 2 -1 0\n",
         [](DrcPass* p, LayerRec*, LayerRec*, LayerRec*) { EXPECT_EQ(p->spchk_drill_lyr.layer, nullptr); }},
    };
    // The state is not reset between cases. The exact mask comparisons in the checks would show
    // bits left over from the case before.
    for (const DrcOldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass line lists layers 0, 9 and 2, and -1 closes the list. Each case uses the same
        // line, so the list checks below hold for all of them.
        const std::string text = std::string("DRC_PASS \"Old\" 0 9 2 -1\n") + c.lines + "*END_DRC_RULES\n";
        ASSERT_EQ(read(text, dsn_read_drc_rules_old), 1);
        DrcPass* p = pass(0);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->name, "Old");
        // layer 9 does not exist: only 0 and 2 are listed
        ASSERT_NE(p->layers.first, nullptr);
        EXPECT_EQ(p->layers.first->layer, top);
        EXPECT_EQ(p->layers.last->layer, bottom);
        // First linked directly to last proves that there are exactly two entries and that the
        // unknown layer 9 left no empty entry between them.
        EXPECT_EQ(p->layers.first->next, p->layers.last);
        c.check(p, top, inner, bottom);
    }
    // an older check before any pass has no pass 0 to go to
    ASSERT_EQ(read("DRC_PAD_MASK 1 25400 1 D10\nDRC_PASS \"Late\" -1\n*END_DRC_RULES\n", dsn_read_drc_rules_old), 1);
    // The line without a pass is skipped rather than treated as an error: the read still returned
    // 1, and the later pass picked up neither its switch nor its filter.
    ASSERT_NE(pass(0), nullptr);
    EXPECT_EQ(pass(0)->ring_checks, 0u);
    EXPECT_STREQ(pass(0)->ar_dcode_filter, "");
}

// A violation between a drill mark and a pad, as a file holds it.
const char* const kDrcErrorsGolden =
    "*DRC_ERRORS\n"
    "*DRC_ERROR\n"
    "DRC_POINT1 1000 2000\n"
    "DRC_POINT2 3000 4000\n"
    "DRC_TOL 127000\n"
    "DRC_DIST 101600\n"
    "DRC_TYPE 1024\n"
    "DRC_PASSID 1\n"
    "*DRC_ERROBJ\n"
    "DRC_OBJ_LYR 2\n"
    "DRC_OBJ_TYPE 46\n"
    "*DRC_ERROBJ_PTR1A\n"
    "*DRC_DRL\n"
    "DRC_DRL_LOC 1000 2000\n"
    "DRC_DRL_SIZE 406400 304800\n"
    "*END_DRC_DRL\n"
    "\n"
    "*END_DRC_ERROBJ_PTR1\n"
    "\n"
    "*END_DRC_ERROBJ\n"
    "\n"
    "*DRC_ERROBJ\n"
    "DRC_OBJ_LYR 0\n"
    "DRC_OBJ_TYPE 6\n"
    "*DRC_ERROBJ_PTR1A\n"
    "3000 4000 0 10 0 17\n"
    "*END_DRC_ERROBJ_PTR1\n"
    "\n"
    "*DRC_ERROBJ_PTR2\n"
    "GND\n"
    "*END_DRC_ERROBJ_PTR2\n"
    "\n"
    "*END_DRC_ERROBJ\n"
    "\n"
    "*END_DRC_ERROR\n"
    "\n"
    "*END_DRC_ERRORS\n"
    "\n";

// Reads one violation whose two ends are of different kinds, a drill mark and a pad with a net
// name, and writes it again. The two ends take different record forms in the file.
TEST_F(DesignDrc, ErrorWithDrillAndPadObjectsReadsBackByteForByte)
{
    ASSERT_EQ(read(drc_after_head(kDrcErrorsGolden, "*DRC_ERRORS"), dsn_read_drc_errors), 1);
    DrcViolation* v = drc_violations_first(state);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->next, nullptr);
    // The file stores the check as its bit value, so the 1024 of DRC_TYPE must stay equal to
    // DRCF_DRILLPAD or saved files would change their meaning.
    EXPECT_EQ(v->kind, DRCF_DRILLPAD);
    EXPECT_EQ(v->pass_id, 1);
    // DRC_TOL is the distance the rule asks for and DRC_DIST the one found: 127000 wanted, 101600
    // measured.
    EXPECT_EQ(v->rule, 127000);
    EXPECT_EQ(v->value, 101600);
    const std::int32_t where[4] = {1000, 2000, 3000, 4000};
    // The two points lie one after the other as x1, y1, x2, y2, so one comparison covers
    // DRC_POINT1 and DRC_POINT2.
    EXPECT_EQ(std::memcmp(v->where, where, sizeof where), 0);
    // The marker's type follows from its kind: 1 is an Item, 6 a PadNode and 46 a DrcDrillMark.
    // The kind is asserted before the cast because a wrong one would make the cast pointer
    // meaningless.
    ASSERT_EQ(v->end1.marker_kind, 46);
    EXPECT_EQ(v->end1.layer, bottom);
    auto* drill = static_cast<DrcDrillMark*>(v->end1.marker);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->x, 1000);
    EXPECT_EQ(drill->y, 2000);
    EXPECT_EQ(drill->size, 406400);
    EXPECT_EQ(drill->size2, 304800);
    // The drill object has no *DRC_ERROBJ_PTR2 block, so its text is null. The pad object has one,
    // which gives "GND" below.
    EXPECT_EQ(v->end1.text, nullptr);
    ASSERT_EQ(v->end2.marker_kind, 6);
    auto* pad = static_cast<PadNode*>(v->end2.marker);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->x, 3000);
    // In the pad record "3000 4000 0 10 0 17" the third number is the layer and the fourth the
    // D-code, so 0 is the top layer and 10 the D-code.
    EXPECT_EQ(pad_layer(pad), top);
    EXPECT_EQ(pad_dcode_raw(pad), 10);
    ASSERT_NE(v->end2.text, nullptr);
    EXPECT_STREQ(v->end2.text, "GND");
    // the markers live outside the design's lists
    EXPECT_EQ(drc_marker_pads()->first, pad);
    EXPECT_EQ(drc_marker_drills()->first, drill);
    EXPECT_EQ(errors_written(), kDrcErrorsGolden);
}

// Drawn-item markers: a line and a rectangle, the second object of a
// violation of one layer but no item (not written), and an older pad record
// without its id.
TEST_F(DesignDrc, ErrorsWithItemsRoundTripAndObjectsWithoutItemsAreLeftOut)
{
    DrawAttr attr{inner, 10, 0x80, 10 * drc_test::kMil};
    ListHead* vertices = vtx_list_new();
    vtx_append(vertices, 0, 0, 0);
    vtx_append(vertices, 50000, 0, 0);
    vtx_append(vertices, 50000, 70000, 0);
    // The line goes into the marker item list, not into a list of the design, because a violation
    // holds its own objects.
    Item* line = itm_add_line(state, drc_marker_items(), vertices, &attr, nullptr, 0);
    ASSERT_NE(line, nullptr);
    DrcViolationEnd a{inner, line, nullptr, 1};
    // This end has a layer but no marker. It is the only use of the bottom layer in the test,
    // which lets the search for "DRC_OBJ_LYR 2" below prove that it was left out.
    DrcViolationEnd none{bottom, nullptr, nullptr, 0};
    const std::int32_t w1[4] = {0, 0, 0, 0};
    ASSERT_NE(drc_violation_add(state, DRCF_MINTRK, 0, 12700, 10000, w1, &a, &none), nullptr);
    PadNode* pad = pad_new_unjournalled(drc_marker_pads(), -5, 7, top, 10);
    DrcViolationEnd p{top, pad, nullptr, 6};
    const std::int32_t w2[4] = {-5, 7, 40, 80};
    // The second end may also be absent altogether: null here, against an end without a marker in
    // the violation above.
    ASSERT_NE(drc_violation_add(state, DRCF_PADWODRILL, 0, 0, 0, w2, &p, nullptr), nullptr);

    const std::string first = errors_written();
    EXPECT_EQ(first.find("DRC_OBJ_LYR 2"), std::string::npos) << first;
    EXPECT_NE(first.find("DRC_OBJ_TYPE 1\n*DRC_ERROBJ_PTR1A\n"), std::string::npos) << first;
    // The markers made by hand are cleared first, so everything found below comes from the text.
    // The last comparison with the first text would also show anything left over.
    drc_markers_clear_all(state);
    ASSERT_EQ(read(drc_after_head(first, "*DRC_ERRORS"), dsn_read_drc_errors), 1);
    DrcViolation* v = drc_violations_first(state);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->end1.marker_kind, 1);
    auto* read_line = static_cast<Item*>(v->end1.marker);
    ASSERT_NE(read_line, nullptr);
    EXPECT_EQ(read_line->layer, inner);
    EXPECT_EQ(drc_marker_items()->first, read_line);
    // The end without a marker was never written, so it comes back without its layer. This is the
    // one thing that the round trip loses.
    EXPECT_EQ(v->end2.layer, nullptr);
    EXPECT_EQ(errors_written(), first);

    // the older pad form ("*DRC_ERROBJ_PTR1") has no pad id
    drc_markers_clear_all(state);
    // The type stands before the layer here, the other way round from the golden text, and there
    // are no empty lines after the end words. The reader must accept both.
    const std::string old_pad = "*DRC_ERROR\nDRC_TYPE 4096\n*DRC_ERROBJ\nDRC_OBJ_TYPE 6\nDRC_OBJ_LYR 2\n"
                                "*DRC_ERROBJ_PTR1\n11 22 2 10 0\n*END_DRC_ERROBJ_PTR1\n*END_DRC_ERROBJ\n"
                                "*END_DRC_ERROR\n*END_DRC_ERRORS\n";
    ASSERT_EQ(read(old_pad, dsn_read_drc_errors), 1);
    v = drc_violations_first(state);
    ASSERT_NE(v, nullptr);
    auto* old = static_cast<PadNode*>(v->end1.marker);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->y, 22);
    EXPECT_EQ(pad_layer(old), bottom);
    // The older record stops after five numbers, so the pad gets id 0 instead of a value left from
    // an earlier record.
    EXPECT_EQ(pad_id(old), 0);
}

// An error or object left open at the end of the file makes nothing and
// keeps none of its markers.
TEST_F(DesignDrc, ErrorLeftAtTheEndOfTheFileIsDropped)
{
    const std::string cut = drc_after_head(kDrcErrorsGolden, "*DRC_ERRORS");
    // The newline in the first word keeps it from matching "*END_DRC_ERRORS". The second cut falls
    // before the last object's end word: the drill object is already complete then, and its marker
    // must go as well.
    for (const char* end : {"*END_DRC_ERROR\n", "*END_DRC_ERROBJ\n\n*END_DRC_ERROR"}) {
        SCOPED_TRACE(end);
        drc_markers_clear_all(state);
        // The reader makes markers before it knows whether the violation will be finished, so at
        // an early end of the text it has to take them back out of the marker lists.
        EXPECT_EQ(read(cut.substr(0, cut.rfind(end)), dsn_read_drc_errors), 0);
        EXPECT_EQ(drc_violations_first(state), nullptr);
        EXPECT_EQ(drc_marker_pads()->first, nullptr);
        EXPECT_EQ(drc_marker_drills()->first, nullptr);
    }
}

// Every cut of the sections reads without fault: a cut error keeps no
// markers, and whatever passes were read stay well formed.
TEST_F(DesignDrc, EveryCutOfTheSectionsReadsWithoutFault)
{
    const std::string rules = drc_after_head(kDrcRulesGolden, "*DRC_RULES1");
    // The end position lies just after the end word, without its newline: the word alone completes
    // the section, while a cut one letter earlier must give 0.
    const std::size_t rules_end = rules.rfind("*END_DRC_RULES") + std::strlen("*END_DRC_RULES");
    // Runs from the empty text to the whole one, so cuts fall inside words, numbers, quoted names
    // and escapes.
    for (std::size_t n = 0; n <= rules.size(); ++n) {
        EXPECT_EQ(read(rules.substr(0, n), dsn_read_drc_rules), n >= rules_end ? 1 : 0) << n;
        // Passes may remain after a read that returned 0, so they are walked each time. The name
        // must be terminated within its buffer even when its closing quote was cut off.
        for (DrcPass* p = drc_pass_first(state); p; p = p->next)
            EXPECT_LT(std::strlen(p->name), std::size_t(kDrcTextSize)) << n;
    }
    const std::string errors = drc_after_head(kDrcErrorsGolden, "*DRC_ERRORS");
    const std::size_t errors_end = errors.rfind("*END_DRC_ERRORS") + std::strlen("*END_DRC_ERRORS");
    for (std::size_t n = 0; n <= errors.size(); ++n) {
        drc_markers_clear_all(state);
        const int r = read(errors.substr(0, n), dsn_read_drc_errors);
        // Markers are checked only when no violation was made. A cut between the end of the error
        // and the end of the section returns 0 but may keep the finished violation, which then
        // needs its markers.
        if (!drc_violations_first(state)) {
            EXPECT_EQ(drc_marker_pads()->first, nullptr) << n;
            EXPECT_EQ(drc_marker_drills()->first, nullptr) << n;
        }
        // Cut one letter short, the section's end word reads "*END_DRC_ERROR", the end word of a
        // single error. That must not count as the end of the section.
        EXPECT_EQ(r, n >= errors_end ? 1 : 0) << n;
    }
}

// The text with the one section between head and end word (and its empty
// line) taken out; the text itself when it lacks the head.
std::string drc_without(const std::string& text, const std::string& head, const std::string& end)
{
    const std::size_t from = text.find(head);
    // The end word is searched from the head onwards, so an equal word earlier in the text is not
    // taken. Without a head the search is skipped, and the test below covers both misses.
    const std::size_t to = from == std::string::npos ? from : text.find(end, from);
    if (to == std::string::npos)
        return text;
    return text.substr(0, from) + text.substr(to + end.size());
}

// The sample board with a pass set and violations of its own net objects:
// the save holds them and nothing else changed; reopened, it saves back byte
// for byte.
TEST_F(DesignDrc, SampleBoardWithAPassSetSavesBackByteForByte)
{
    const std::string path = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
    std::string original = frame_test::read_file(path);
    ASSERT_FALSE(original.empty());
    // the save writes the toolbar record the sample does not hold
    const std::size_t bars = original.find("\nSTATUSBAR 1\n");
    ASSERT_NE(bars, std::string::npos);
    // The text found is 13 characters long with its two newlines, so the record lands at the start
    // of the line after STATUSBAR.
    original.insert(bars + 13, "TOOLBAR 0 \n");
    app_job_reset(state);
    drc_state_init(state);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);

    // The default pass already belongs to the state and takes id 0. The pass made with
    // drc_pass_new below has to be appended, and gets id 1.
    DrcPass* outer = drc_pass_make_default(state);
    ASSERT_NE(outer, nullptr);
    outer->checks = DRCF_TRKTRK | DRCF_PADPAD;
    drc_text_set(outer->p2p_filter, "D10-D12");
    DrcPass* drills = drc_pass_new();
    drc_text_set(drills->name, "Drills \"NC\"");
    drills->special_checks = DRCF_DRILLWOPAD;
    drc_layer_ref_set(&drills->spchk_drill_lyr, lyr_first(state->current_list), -1, 0);
    drc_pass_append(state, drills);
    ASSERT_NE(outer->layers.first, nullptr);

    // a track-to-pad violation between a net's first item and pad
    NetRec* net = net_first(state);
    // The violation needs an item and a pad of the same net, so nets that lack either are passed
    // over. If none has both, the loop ends with null and the assertion stops the test.
    while (net && !(net_items(net)->first && net_pads(net)->first))
        net = net_next(net);
    ASSERT_NE(net, nullptr);
    auto* item = static_cast<Item*>(net_items(net)->first);
    auto* pad = static_cast<PadNode*>(net_pads(net)->first);
    ItemRef* ref1 = ref_make_item(net_items(net), item);
    ItemRef* ref2 = ref_make_pad(pad);
    DrcViolationEnd end1{}, end2{};
    // The markers are made from references to the net's objects. The references are needed only
    // during these calls and are released straight after, while the violation keeps the markers.
    drc_make_marker(state, lyr_number(item->layer), ref1, &end1);
    drc_make_marker(state, lyr_number(pad_layer(pad)), ref2, &end2);
    ref_release(ref1);
    ref_release(ref2);
    ASSERT_EQ(end1.marker_kind, 1);
    ASSERT_EQ(end2.marker_kind, 6);
    const std::int32_t where[4] = {pad->x, pad->y, pad->x + 100, pad->y};
    ASSERT_NE(drc_violation_add(state, DRCF_TRKPAD, 0, 254000, 12345, where, &end1, &end2), nullptr);
    DrcDrillMark* mark = drc_drill_mark_add(drc_marker_drills(), 1000, -2000, 406400, 406400);
    // The mark is placed in the marker list first and then named as the end, with kind 46. The
    // violation belongs to pass 1, the one that looks for drills without pads.
    DrcViolationEnd drill{lyr_first(state->current_list), mark, nullptr, 46};
    ASSERT_NE(drc_violation_add(state, DRCF_DRILLWOPAD, 1, 0, 0, where, &drill, nullptr), nullptr);

    const std::string saved =
        design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "demo.pcb"), 0); });
    EXPECT_NE(saved.find("DRC_PASS \"Drills \\\"NC\\\"\"\n"), std::string::npos);
    EXPECT_NE(saved.find("DRC_P2PFILTER D10-D12\n"), std::string::npos);
    EXPECT_NE(saved.find("DRC_OBJ_TYPE 46\n"), std::string::npos);
    std::string plain = drc_without(saved, "*DRC_RULES1\n", "*END_DRC_RULES\n\n");
    // Each turn takes out one violation and shortens the text, until a turn changes nothing. The
    // newline in both words keeps the section's own *DRC_ERRORS lines in place, as they are part
    // of the text compared with the sample.
    for (std::string less; (less = drc_without(plain, "*DRC_ERROR\n", "*END_DRC_ERROR\n\n")) != plain;)
        plain = less;
    EXPECT_EQ(plain, original);

    // The state is emptied again so that passes and violations can come only from the saved text,
    // not from the objects made above.
    app_job_reset(state);
    drc_state_init(state);
    std::FILE* g = design_test::stream_of(saved);
    ASSERT_EQ(dsn_read(state, 0, g), 1);
    std::fclose(g);
    ASSERT_NE(drc_pass_by_id(state, 1), nullptr);
    EXPECT_STREQ(drc_pass_by_id(state, 1)->name, "Drills \"NC\"");
    ASSERT_NE(drc_violations_first(state), nullptr);
    const std::string again =
        design_test::written_by([&](std::FILE* h) { EXPECT_EQ(dsn_write(state, h, "demo.pcb"), 0); });
    // The second save is compared with the first one, not with the sample, since it must hold the
    // added passes and violations too.
    EXPECT_EQ(again, saved);
}

}  // namespace
