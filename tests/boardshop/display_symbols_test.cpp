// Symbols and their drills: drill specification setters, drill sequences
// with undo, the "*SYMBOL_DRILL_SEQS" section read and written back byte for
// byte, the drawing of a sequence (golden image), definitions' boxes, names
// and layer scopes, and placed instances.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "display/symbols/symbols.h"
#include "display_draw_util.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model_journal_util.h"
#include "plat/gdi.h"
#include "plat/image.h"

namespace {

// One mil in database units, so 1,000 mil are 12,700,000 units. The drawing tests below state
// places and radii as multiples of it.
constexpr std::int32_t kSymtMil = 12700;

// Reads from the start whatever the stream's position, and leaves it at end-of-file. A caller that
// wants to scan the text afterwards has to rewind first.
std::string symt_file_text(std::FILE* f)
{
    std::string out;
    std::rewind(f);
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    return out;
}

// A null list counts as empty. The cast is unchecked, so the list may hold drill sequences only.
int symt_count(ListHead* list)
{
    int n = 0;
    for (auto* s = static_cast<SymDrillSeq*>(list ? list->first : nullptr); s; s = s->next)
        ++n;
    return n;
}

// Runs the deletion with recording pushed to 0, so it leaves no undo step. The push and the pop
// must stay paired, or the caller's recording setting is not restored.
void symt_free_seqs(ListHead* list)
{
    undo_push_recording(0);
    sym_drill_seq_delete_all(nullptr, list);
    undo_pop_recording();
}

}  // namespace

TEST(SymbolDrillSpec, SettersStoreTheirKindAndLeaveTheOtherWords)
{
    struct Case {
        const char* name;
        DrillSpec want;
        // A plain function pointer is enough because the lambdas capture nothing.
        DrillSpec* (*apply)(DrillSpec*);
    };
    // In the wanted values the first word is the kind. A size goes to the second word, a tool to
    // the third, and the setters of kinds 1 and 2 write the fourth and fifth. "No threshold" is
    // stored as 0 for smallest but as 715,000,000 for largest, whatever value was passed: 400 with
    // flag 0 ends up as 715,000,000.
    const Case cases[] = {
        {"smallest, threshold set", {1, 7, 8, 2, 500, 9},
         [](DrillSpec* s) { return drill_spec_smallest(s, 1, 500, 2); }},
        {"smallest, no threshold", {1, 7, 8, 3, 0, 9}, [](DrillSpec* s) { return drill_spec_smallest(s, 0, 500, 3); }},
        {"largest, threshold set", {2, 7, 8, 1, 400, 9}, [](DrillSpec* s) { return drill_spec_largest(s, 1, 400, 1); }},
        {"largest, no threshold", {2, 7, 8, 0, 715000000, 9},
         [](DrillSpec* s) { return drill_spec_largest(s, 0, 400, 0); }},
        {"size", {3, 254000, 8, 6, 5, 9}, [](DrillSpec* s) { return drill_spec_size(s, 254000); }},
        {"tool", {4, 7, 42, 6, 5, 9}, [](DrillSpec* s) { return drill_spec_tool(s, 42); }},
    };
    for (const Case& c : cases) {
        // Each word starts with its own nonzero value, so a setter that touches a word it should
        // leave alone shows up in the comparison of the whole record.
        DrillSpec s{0, 7, 8, 6, 5, 9};
        EXPECT_EQ(c.apply(&s), &s) << c.name;
        EXPECT_EQ(std::memcmp(&s, &c.want, sizeof s), 0) << c.name;
        DrillSpec copy{};
        drill_spec_copy(&s, &copy);
        EXPECT_EQ(std::memcmp(&s, &copy, sizeof s), 0) << c.name;
    }
    EXPECT_EQ(drill_spec_size(nullptr, 1), nullptr);
    DrillSpec largest{};
    drill_spec_largest(&largest, 0, 0, 0);
    EXPECT_EQ(drill_threshold_set(&largest), 0);  // 715,000,000: no threshold
    // The same record changes from largest to smallest, so the answer has to follow the new kind
    // and its threshold of 1.
    drill_spec_smallest(&largest, 1, 1, 0);
    EXPECT_EQ(drill_threshold_set(&largest), 1);
}

TEST(SymbolDrillSeq, SectionRoundTripsByteForByte)
{
    ListHead list{};
    // The four specifications use each kind from 1 to 4 once, and the -3 checks that a negative
    // last word survives the text form.
    DrillSpec a{1, 0, 0, 2, 254000, 0}, b{3, 381000, 0, 0, 0, 7}, c{4, 0, 12, 0, 0, -3}, d{2, 0, 0, 0, 715000000, 0};
    sym_drill_seq_add(nullptr, &list, -100, 200, 3000, -4000, &a, &b, 2, 0);
    sym_drill_seq_add(nullptr, &list, 5, 6, 7, 8, &c, &d, 3, 12);
    std::FILE* f1 = std::tmpfile();
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(dsn_write_drill_sequences(&list, f1), 0);
    const std::string text = symt_file_text(f1);
    // After the keyword come the first end's x and y, its six specification words, the same eight
    // numbers for the other end, then plating and hits. In the first line -100 200 is followed by
    // 1 0 0 2 254000 0, then 3000 -4000 by 3 381000 0 0 0 7, then 2 0.
    EXPECT_EQ(text, "*SYMBOL_DRILL_SEQS\n"
                    "SYM_DRILL_SEQ -100 200 1 0 0 2 254000 0 3000 -4000 3 381000 0 0 0 7 2 0\n"
                    "SYM_DRILL_SEQ 5 6 4 0 12 0 0 -3 7 8 2 0 0 0 715000000 0 3 12\n"
                    "*END_SYMBOL_DRILL_SEQS\n\n");
    // read back after the head, then written again
    std::rewind(f1);
    char head[64];
    // The reader expects the stream just behind the section's head word, so that word is consumed
    // here. The width 63 leaves one byte of the buffer for the terminator.
    ASSERT_EQ(std::fscanf(f1, "%63s", head), 1);
    ListHead back{};
    EXPECT_EQ(dsn_read_drill_sequences(nullptr, &back, f1), 1);
    EXPECT_EQ(symt_count(&back), 2);
    std::FILE* f2 = std::tmpfile();
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(dsn_write_drill_sequences(&back, f2), 0);
    // Comparing the second text with the first covers the order of the sequences as well as every
    // number in them.
    EXPECT_EQ(symt_file_text(f2), text);
    std::fclose(f1);
    std::fclose(f2);
    symt_free_seqs(&list);
    symt_free_seqs(&back);
}

TEST(SymbolDrillSeq, EmptyListWritesNothingAndOtherFirstWordAddsNone)
{
    ListHead list{};
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // With no sequences even the head and end words are left out, so the file stays empty.
    EXPECT_EQ(dsn_write_drill_sequences(&list, f), 0);
    EXPECT_EQ(symt_file_text(f), "");
    // Writing straight after reading is allowed here because the read ran into end-of-file;
    // otherwise C requires a repositioning call in between.
    std::fputs("SYM_DRILL 1 2 3\n*END_SYMBOL_DRILL_SEQS\n", f);
    std::rewind(f);
    // A first word other than SYM_DRILL_SEQ is not an error: the result is still 1 and the list
    // stays empty.
    EXPECT_EQ(dsn_read_drill_sequences(nullptr, &list, f), 1);
    EXPECT_EQ(list.first, nullptr);
    // a line cut short ends the section without adding it
    std::FILE* g = std::tmpfile();
    // Only 8 of the 18 numbers are present: one end and its specification. The result is 0, unlike
    // the 1 for a section that reaches its end word.
    std::fputs("SYM_DRILL_SEQ 1 2 3 0 0 0 0 0\n", g);
    std::rewind(g);
    EXPECT_EQ(dsn_read_drill_sequences(nullptr, &list, g), 0);
    EXPECT_EQ(list.first, nullptr);
    std::fclose(f);
    std::fclose(g);
}

TEST(SymbolDrillSeq, DeleteUndoRedoRestoresTheSequenceInPlace)
{
    AppState* s = model_test::journal_state("SymSeqUndo");
    undo_begin_step(s);
    undo_clear_all(s);
    undo_pop_recording();
    ListHead list{};
    DrillSpec spec{};
    drill_spec_tool(&spec, 3);
    // The three additions are not recorded, so the first replay back undoes the deletion alone and
    // not the building of the list.
    undo_push_recording(0);
    SymDrillSeq* first = sym_drill_seq_add(s, &list, 0, 0, 10, 0, &spec, &spec, 2, 2);
    SymDrillSeq* mid = sym_drill_seq_add(s, &list, 0, 5, 10, 5, &spec, &spec, 2, 2);
    SymDrillSeq* last = sym_drill_seq_add(s, &list, 0, 9, 10, 9, &spec, &spec, 3, 2);
    undo_pop_recording();
    sym_drill_seq_mark(mid);
    undo_begin_step(s);
    // Deleting returns the sequence that followed, here the last one. The deleted record is still
    // read below and returns at the same address on undo, so it must not be freed while the
    // journal can bring it back.
    EXPECT_EQ(sym_drill_seq_delete(s, &list, mid), last);
    EXPECT_EQ(first->next, last);
    EXPECT_EQ(sym_drill_seq_marked(mid), 0);
    undo_replay_back(s);
    EXPECT_EQ(first->next, mid);
    EXPECT_EQ(mid->next, last);
    undo_replay_forward(s);
    EXPECT_EQ(first->next, last);
    // Puts the middle sequence back before the next step, so that deleting the tail has to move
    // the list's last pointer to it.
    undo_replay_back(s);
    undo_begin_step(s);
    sym_drill_seq_delete(s, &list, last);
    EXPECT_EQ(list.last, mid);
    undo_replay_back(s);
    EXPECT_EQ(list.last, last);
    // The recorded steps are dropped before the sequences they refer to are freed.
    undo_clear_all(s);
    undo_pop_recording();
    symt_free_seqs(&list);
}

namespace {

// Draws one sequence on a white canvas: 200 pixels per 1,000 mil, so a
// 25 mil radius is 5 pixels.
struct SymtSeqCanvas {
    draw_test::Canvas cv{240, 40};
    draw_test::Ctx dc{cv};
    SymtSeqCanvas(std::int32_t radius)
    {
        dc.xform.scale_x = dc.xform.scale_y = 200.0 / (1000.0 * kSymtMil);
        dc.ctx.sym_drill_radius = radius;
        // The radius is held in units and in pixels, and both must come from the same scale: 25
        // mil is 317,500 units, times 200 / 12,700,000 gives 5 pixels.
        dc.ctx.sym_drill_radius_px = xform_scale_clamp(radius, dc.xform.scale_x);
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
        // Circles are drawn as outlines only, so they do not paint over the joining line or their
        // neighbours.
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::NULL_BRUSH));
    }
    // circles crossing the row above the line: runs of dark pixels there
    int rings_on_row(int y) const
    {
        int runs = 0;
        bool in = false;
        for (int x = 0; x < cv.w; ++x) {
            const bool dark = cv.at(x, y) != 0xFFFFFF;
            runs += dark && !in;
            in = dark;
        }
        return runs;
    }
};

// a sequence from (10 px, 20 px) to (210 px, 20 px)
SymDrillSeq symt_seq(int hits)
{
    // Everything not set below stays zero, including the link to a next sequence. At 0.2 pixels
    // per mil, x from 50 to 1,050 mil gives columns 10 to 210, and y of 100 mil gives row 20.
    SymDrillSeq seq{};
    seq.x1 = 50 * kSymtMil;
    seq.y1 = 100 * kSymtMil;
    seq.x2 = 1050 * kSymtMil;
    seq.y2 = 100 * kSymtMil;
    drill_spec_smallest(&seq.first_spec, 0, 0, 0);
    drill_spec_smallest(&seq.last_spec, 0, 0, 0);
    seq.plated = 2;
    seq.hits = hits;
    return seq;
}

}  // namespace

TEST(SymbolDrillSeq, ZeroHitsFillsTheRowWithNineInnerCirclesGolden)
{
    SymtSeqCanvas c(25 * kSymtMil);
    SymDrillSeq seq = symt_seq(0);
    ASSERT_EQ(draw_drill_seq(&seq, seq.x1, seq.y1, seq.x2, seq.y2, &c.dc.ctx), 1);
    // each circle (about its centre row 20) crosses row 17 twice: 11 circles
    // 20 pixels apart touch their neighbours there, so count the tops instead
    EXPECT_EQ(c.rings_on_row(15), 11);
    const std::string want = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/display_symbols_seq0.png";
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/symseqXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string got = std::string(dir) + "/got.png";
    // With KORVEL_UPDATE_GOLDEN set, the picture is written over the golden image and the
    // comparison below is skipped, so such a run checks only the circle count.
    ASSERT_TRUE(plat::SaveBitmapPNG(c.cv.bm, (std::getenv("KORVEL_UPDATE_GOLDEN") ? want : got).c_str()));
    if (!std::getenv("KORVEL_UPDATE_GOLDEN")) {
        const std::string ae =
            draw_test::run_capture(std::string(KORVEL_COMPARE) + " -metric AE '" + got + "' '" + want + "' null: 2>&1");
        EXPECT_EQ(std::atof(ae.c_str()), 0.0) << ae;
    }
    std::filesystem::remove_all(dir);
}

TEST(SymbolDrillSeq, HitCountsAndRadiiDecideTheInnerCircles)
{
    struct Case {
        const char* name;
        int hits;
        std::int32_t radius;
        int tops;  // circles whose top crosses row 15
    };
    // A hit count above zero gives one inner circle fewer than hits: 1 gives none and 5 gives
    // four, six with the ends. In the last case the circles have no radius, so nothing reaches row
    // 15 and only the line is left to find.
    const Case cases[] = {
        {"one hit: the two ends only", 1, 25 * kSymtMil, 2},
        {"five hits: four between the ends", 5, 25 * kSymtMil, 6},
        {"no radius and no count: ends and line", 0, 0, 0},
    };
    for (const Case& k : cases) {
        SymtSeqCanvas c(k.radius);
        SymDrillSeq seq = symt_seq(k.hits);
        ASSERT_EQ(draw_drill_seq(&seq, seq.x1, seq.y1, seq.x2, seq.y2, &c.dc.ctx), 1) << k.name;
        EXPECT_EQ(c.rings_on_row(15), k.tops) << k.name;
        EXPECT_NE(c.cv.at(100, 20), 0xFFFFFFu) << k.name;  // the joining line
    }
}

TEST(SymbolDrillSeq, HugeHitCountDrawsNoMoreCirclesThanPixels)
{
    SymtSeqCanvas c(1 * kSymtMil);
    // The largest 32-bit integer, to which not even one can be added without overflow. The number
    // of circles therefore has to be limited by the row's length in pixels.
    SymDrillSeq seq = symt_seq(2147483647);
    // a short row of 2 pixels: at most 2 inner circles besides the ends
    seq.x2 = seq.x1 + 10 * kSymtMil;
    ASSERT_EQ(draw_drill_seq(&seq, seq.x1, seq.y1, seq.x2, seq.y2, &c.dc.ctx), 1);
    EXPECT_LT(c.cv.count_not_white(), 40);
}

TEST(SymbolDef, BoxesNamesTypesAndScopes)
{
    SymbolDef* s = sym_new("Coupon A", 0, 0);
    ASSERT_NE(s, nullptr);
    Box b{};
    EXPECT_EQ(sym_box(s, &b), 0);  // {0, 0, 0, 0}: not set
    // A box without any area still counts as set, because only the all-zero box means unset.
    Box five{5, 5, 5, 5};
    sym_box_set(s, &five);
    EXPECT_EQ(sym_box(s, &b), 1);
    EXPECT_EQ(b.maxy, 5);
    EXPECT_STREQ(sym_type_name(2), "Title Block");
    EXPECT_STREQ(sym_type_name(4), "Pinning Hole");
    // An unknown type has no name and gives null, whereas an unknown layer scope, such as 9 below,
    // gives the text "Not Defined".
    EXPECT_EQ(sym_type_name(5), nullptr);
    EXPECT_STREQ(sym_layer_scope_name(2), "All Electrical Layers");
    EXPECT_STREQ(sym_layer_scope_name(9), "Not Defined");
    AppState* nul = nullptr;
    // Takes the pointer's address, so the caller's variable is null afterwards.
    sym_delete(nul, &s);
    EXPECT_EQ(s, nullptr);
}

TEST(SymbolDef, NameLimitAndFindInAList)
{
    SymbolListHead list{};
    // The limit is the longest name's length plus one: 1 for an empty list, 21 once a 20-character
    // name is in, 26 after one of 25.
    EXPECT_EQ(sym_name_limit(&list), 1);
    const char* names[] = {"abc", "twenty-characters-xx", "Fid"};
    for (const char* n : names)
        ASSERT_NE(sym_append_new(&list, n), nullptr);
    EXPECT_EQ(sym_name_limit(&list), 21);
    SymbolDef* fid = sym_find(&list, "Fid");
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(sym_find(&list, "fid"), nullptr);  // case-sensitive
    EXPECT_EQ(sym_prev(&list, fid), sym_find(&list, "twenty-characters-xx"));
    // The symbol removed is the tail, so the list's last pointer has to move back to the one
    // before it.
    EXPECT_EQ(sym_remove(nullptr, &list, fid), 1);
    EXPECT_EQ(list.last, sym_find(&list, "twenty-characters-xx"));
    ASSERT_NE(sym_append_new(&list, "a-longer-name-of-25-chars"), nullptr);
    EXPECT_EQ(sym_name_limit(&list), 26);
    sym_list_clear(nullptr, &list);
    EXPECT_EQ(list.first, nullptr);
}

TEST(SymbolDef, LayerScopesReachTheirLayers)
{
    ListHead layers{};
    auto make = [&](int number, int type, int index) {
        // The list starts empty, yet the record returned is used at once: looking up a number that
        // is not there adds the layer.
        LayerRec* l = lyr_find(&layers, number);
        lyr_put_type(l, type);
        lyr_put_type_index(l, index);
        return l;
    };
    LayerRec* top = make(0, 0, 0);
    LayerRec* neg = make(1, 2, 0);
    LayerRec* graphic = make(2, 4, 0);
    LayerRec* nc = make(3, 21, 0);
    // Same type as the other negative plane but index 1 instead of 0. This pair separates scope 3,
    // which compares types only, from scope 4, which compares the index too.
    LayerRec* neg2 = make(4, 2, 1);
    struct Case {
        const char* name;
        int scope;
        LayerRec* own;
        LayerRec* target;
        int want;
    };
    // Scope 0 reaches the symbol's own layer only. Scopes 1 and 2 look at the target's type alone,
    // so the own layer makes no difference there, and a null target is never reached.
    const Case cases[] = {
        {"own layer always", 0, graphic, graphic, 1},
        {"not defined elsewhere", 0, top, neg, 0},
        {"all layers", 1, top, graphic, 1},
        {"all layers, never NC", 1, top, nc, 0},
        {"electrical: negative plane", 2, top, neg, 1},
        {"electrical: not graphic", 2, top, graphic, 0},
        {"electrical: not NC", 2, top, nc, 0},
        {"of type", 3, neg, neg2, 1},
        {"of type, other type", 3, neg, top, 0},
        {"current: same subtype", 4, neg, neg, 1},
        {"current: other subtype", 4, neg, neg2, 0},
        {"no target", 1, top, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sym_scope_applies(c.scope, c.own, c.target), c.want) << c.name;
    lyr_list_clear(nullptr, &layers);
}

TEST(SymbolInst, PlacingPointsAndBoxes)
{
    SymbolDef* s = sym_new("Fid", 100, 200);
    ASSERT_NE(s, nullptr);
    Box stored{0, 300, 400, 200};  // {min x, max y, max x, min y}
    sym_box_set(s, &stored);
    SymInst* inst = sym_inst_new(s, 1000, 2000, 90.0, nullptr);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->status, 1);
    // The offset from the reference point (100, 200) is (300, 0). Turned by 90 degrees
    // counterclockwise it becomes (0, 300), and added to the place (1000, 2000) it gives (1000,
    // 2300).
    DbPoint p{400, 200};  // 300 right of the reference point
    sym_inst_place_point(inst, &p);
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, 2300);
    Box b{};
    sym_inst_box(&b, inst);
    // x from 1000 - 100 to 1000 - 0; y from 2000 - 100 to 2000 + 300
    EXPECT_EQ(b.minx, 900);
    EXPECT_EQ(b.maxx, 1000);
    EXPECT_EQ(b.miny, 1900);
    EXPECT_EQ(b.maxy, 2300);
    DbPoint corners[4];
    EXPECT_EQ(sym_inst_box_corners(inst, corners), 1);
    // The corner's offset (-100, 100) turns into (-100, -100), hence (900, 1900).
    EXPECT_EQ(corners[0].x, 900);  // (0, 300) placed
    EXPECT_EQ(corners[0].y, 1900);
    EXPECT_DOUBLE_EQ(sym_inst_angle(inst), 90.0);
    EXPECT_EQ(sym_inst_angle(nullptr), 0.0);
    char text[32];
    sym_nc_scope_text(inst, text, sizeof text);
    EXPECT_STREQ(text, "None");
    // The instance goes first, since its box and points are worked out from the definition it was
    // placed from.
    sym_inst_free(nullptr, &inst);
    sym_delete(nullptr, &s);
}

TEST(SymbolInst, DeleteUndoRedoRelinksTheInstance)
{
    AppState* s = model_test::journal_state("SymInstUndo");
    undo_begin_step(s);
    undo_clear_all(s);
    undo_pop_recording();
    SymbolDef* def = sym_new("T", 0, 0);
    ListHead list{};
    // Both additions fall into this one step, so a single replay back later removes them together.
    undo_begin_step(s);
    SymInst* a = sym_inst_add(s, &list, def, 1, 2, 0.0, nullptr);
    SymInst* b = sym_inst_add(s, &list, def, 3, 4, 0.0, nullptr);
    ASSERT_NE(b, nullptr);
    // Two instances share the name; the search returns the first in the list.
    EXPECT_EQ(sym_inst_find(&list, "T"), a);
    undo_begin_step(s);
    // Nothing follows the tail, so the deletion returns null.
    EXPECT_EQ(sym_inst_delete(s, &list, b), nullptr);
    EXPECT_EQ(list.last, a);
    undo_replay_back(s);
    EXPECT_EQ(list.last, b);
    EXPECT_EQ(a->next, b);
    undo_replay_forward(s);
    EXPECT_EQ(a->next, nullptr);
    undo_replay_back(s);
    undo_replay_back(s);  // the creation of both
    EXPECT_EQ(list.first, nullptr);
    // The undone instances were made from this definition, so the journal is cleared before the
    // definition is deleted.
    undo_clear_all(s);
    undo_pop_recording();
    sym_delete(s, &def);
}

TEST(SymbolDef, CopyTakesNameBoxTypeSequencesAndDrills)
{
    SymbolDef* from = sym_new("Coupon", 10, 20);
    SymbolDef* to = sym_new("Other", 0, 0);
    ASSERT_TRUE(from && to);
    // In the stored order of min x, max y, max x, min y, this box runs from 1 to 9 both ways.
    Box box{1, 9, 9, 1};
    sym_box_set(from, &box);
    sym_set_type(from, 1);
    DrillSpec spec{};
    drill_spec_tool(&spec, 5);
    undo_push_recording(0);
    sym_drill_seq_add(nullptr, sym_drill_seqs(from), 0, 0, 100, 0, &spec, &spec, 2, 3);
    sym_hit_add(nullptr, sym_drills(from), 7, 8, &spec, 3);
    EXPECT_EQ(sym_copy(nullptr, from, to), 1);
    undo_pop_recording();
    EXPECT_STREQ(sym_name(to), "Coupon");
    std::int32_t x = 0, y = 0;
    sym_origin(to, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    Box got{};
    EXPECT_EQ(sym_box(to, &got), 1);
    EXPECT_EQ(got.maxy, 9);
    EXPECT_EQ(sym_type(to), 1);
    EXPECT_EQ(symt_count(sym_drill_seqs(to)), 1);
    // The copy has its own sequence records. Sharing them would make the two deletions at the end
    // free the same records twice.
    EXPECT_NE(sym_drill_seqs(to)->first, sym_drill_seqs(from)->first);
    auto* hit = static_cast<SymDrillHit*>(sym_drills(to)->first);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->plated, 3);
    EXPECT_EQ(hit->spec.tool, 5);
    EXPECT_EQ(sym_has_drills(to), 1);
    sym_delete(nullptr, &from);
    sym_delete(nullptr, &to);
}

TEST(SymbolDef, EditorResetEmptiesTheWorkingSymbolAndNamesIt)
{
    AppState* s = model_test::journal_state("SymEditorReset");
    SymbolDef* ed = symb_editor_symbol(s);
    ASSERT_NE(ed, nullptr);
    EXPECT_STREQ(sym_name(ed), "SymbEd");
    sym_set_name(ed, "Renamed");
    DrillSpec spec{};
    undo_push_recording(0);
    sym_drill_seq_add(s, sym_doc_drill_seqs(s), 0, 0, 1, 1, &spec, &spec, 2, 0);
    undo_pop_recording();
    EXPECT_EQ(symb_doc_reset(s), 1);
    // The pointer taken before the reset is used again: the working symbol is emptied and renamed
    // in place, not replaced by a new one.
    EXPECT_STREQ(sym_name(ed), "SymbEd");
    EXPECT_EQ(sym_doc_drill_seqs(s)->first, nullptr);
}
