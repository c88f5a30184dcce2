// Design-file sections of layer sets and composites, the older aperture-line
// reader, counted pad lists, the aperture table's rebuild at the end of a load
// and the TrueType current font looked up after "*FONTS".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "design/dsn_load.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

#include "design_test_util.h"

namespace {

// A state whose design holds no layer sets and no composites.
AppState* dstack_state(const char* name)
{
    // The through-hole drill layer is a field beside the list of sets, so it is reset separately,
    // here and in dstack_done.
    AppState* s = design_test::design_state(name);
    undo_set_recording(0);
    lyr_set_clear_list(dsn_layer_sets(s));
    dsn_layer_sets(s)->thru_drill = nullptr;
    comp_list_free_all(comp_list(s));
    return s;
}

// Empties the same parts that dstack_state empties, so that sets and composites made by one test
// are not met by the next. Pads, fonts, apertures and custom apertures are left to the test that
// made them.
void dstack_done(AppState* s)
{
    lyr_set_clear_list(dsn_layer_sets(s));
    dsn_layer_sets(s)->thru_drill = nullptr;
    comp_list_free_all(comp_list(s));
}

// Reads a section body (the words after its head) with the reader.
template <class Fn>
int dstack_read(const std::string& body, Fn reader, std::string* rest = nullptr)
{
    // The stream starts after the section's head word, as the readers expect. The word after the
    // section is fetched before the stream is closed; it shows exactly where the reader stopped.
    std::FILE* f = design_test::stream_of(body);
    int result = reader(f);
    if (rest)
        *rest = design_test::next_word(f);
    std::fclose(f);
    return result;
}

// A set line holds the number, type, drill layer and name, with -1 for no drill layer. A member
// line holds the order first and then the layer number, so "2 1" is layer 1 in second place.
const char* const kDstackSetsText =
    "*LAYER_SETS\n"
    "LAYER_SET_THRU_HOLE 3\n"
    "LAYER_SET 1 1 3 Blind12\n"
    "LAYER_OF_LSET 1 0\n"
    "LAYER_OF_LSET 2 1\n"
    "END_LAYER_SET\n"
    "LAYER_SET 4 2 -1 Outer\n"
    "LAYER_OF_LSET 1 0\n"
    "END_LAYER_SET\n"
    "*END_LAYER_SETS\n\n";

// Takes the list's custom apertures out of the design, keeping them
// reachable, so that later tests see an empty list.
// Custom apertures live in the shared design: each test leaves none behind.
void dstack_free_caps(AppState* s, LibList* list)
{
    cap_list_free_all(s, list);
}

}  // namespace

// Writes the sets, compares the text, clears the list, reads the text back and writes it again.
// The second text must equal the first, which also covers fields that are not checked one by one.
TEST(DesignLayerSets, SetsWithMembersRoundTripAndEmptySetsStayOut)
{
    AppState* s = dstack_state("DstackSets");
    ListHead* layers = s->lists[0];
    LayerSetList* sets = dsn_layer_sets(s);
    sets->thru_drill = lyr_find(layers, 3);
    LayerSet* blind = lyr_set_get(sets, 1);
    blind->type = 1;
    lyr_set_put_name(blind, "Blind12");
    blind->drill = lyr_find(layers, 3);
    // Order 2 is filled before order 1 on purpose: the expected text lists members by their order,
    // not by the sequence in which they were put.
    lyr_set_put_member(blind, 2, lyr_find(layers, 1));
    lyr_set_put_member(blind, 1, lyr_find(layers, 0));
    lyr_set_put_member(blind, 3, nullptr);  // an empty slot is not written
    lyr_set_get(sets, 2);                   // no members: not written
    LayerSet* outer = lyr_set_get(sets, 4);
    outer->type = 2;
    lyr_set_put_name(outer, "Outer");
    lyr_set_put_member(outer, 1, lyr_find(layers, 0));
    std::string text = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_layer_sets(s, f), 0); });
    EXPECT_EQ(text, kDstackSetsText);

    lyr_set_clear_list(sets);
    sets->thru_drill = nullptr;
    std::string rest;
    // The 12 characters cut off are "*LAYER_SETS" and its line end. NEXT directly after the text
    // proves that the reader takes the end word and nothing beyond it.
    EXPECT_EQ(dstack_read(std::string(kDstackSetsText).substr(12) + "NEXT",
                          [&](std::FILE* f) { return dsn_read_layer_sets(s, f); }, &rest),
              1);
    EXPECT_EQ(rest, "NEXT");
    EXPECT_EQ(sets->thru_drill, lyr_find(layers, 3));
    ASSERT_NE(lyr_set_find(sets, 1), nullptr);
    EXPECT_EQ(lyr_set_find(sets, 1)->drill, lyr_find(layers, 3));
    EXPECT_STREQ(lyr_set_find(sets, 4)->name, "Outer");
    std::string again = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_layer_sets(s, f), 0); });
    EXPECT_EQ(again, kDstackSetsText);
    dstack_done(s);
}

// A name is written as the one word the reader takes back: blanks and
// control characters dropped, an empty name as the set's default name, so
// that the next line's keyword and the set's first member are not lost.
TEST(DesignLayerSets, NamesAreWrittenAsOneWordThatReadsBack)
{
    struct Case {
        const char* what;
        const char* name;
        const char* written;
    };
    // The set's number is 5 throughout, which is where the default name LyrSet_5 comes from. A
    // name of blanks only becomes empty once they are dropped, so it gets the default too.
    const Case cases[] = {
        {"a blank inside", "My Set", "MySet"},
        {"empty", "", "LyrSet_5"},
        {"blanks only", "   ", "LyrSet_5"},
        {"a tab and a line end", "A\tB\nC", "ABC"},
        {"one word", "Stack_1", "Stack_1"},
    };
    AppState* s = dstack_state("DstackSetNames");
    ListHead* layers = s->lists[0];
    LayerSetList* sets = dsn_layer_sets(s);
    for (const Case& c : cases) {
        lyr_set_clear_list(sets);
        LayerSet* set = lyr_set_get(sets, 5);
        set->type = 2;
        lyr_set_put_name(set, c.name);
        lyr_set_put_member(set, 1, lyr_find(layers, 0));
        lyr_set_put_member(set, 2, lyr_find(layers, 1));
        std::string text =
            design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_layer_sets(s, f), 0); });
        // The search text runs from the preceding line end to the end of the first member line, so
        // neither a longer name nor an extra word after it could match.
        EXPECT_NE(text.find(std::string("\nLAYER_SET 5 2 -1 ") + c.written + "\nLAYER_OF_LSET 1 0\n"),
                  std::string::npos)
            << c.what << "\n" << text;

        lyr_set_clear_list(sets);
        // Drops the head line and reads the rest into an emptied list, so what is found afterwards
        // can only come from the text.
        EXPECT_EQ(dstack_read(text.substr(text.find('\n') + 1),
                              [&](std::FILE* f) { return dsn_read_layer_sets(s, f); }),
                  1)
            << c.what;
        LayerSet* back = lyr_set_find(sets, 5);
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_STREQ(back->name, c.written) << c.what;
        EXPECT_EQ(back->type, 2) << c.what;
        EXPECT_EQ(lyr_set_member_count(back), 2) << c.what;
        EXPECT_EQ(lyr_set_order_of(back, lyr_find(layers, 0)), 1) << c.what;
        EXPECT_EQ(lyr_set_order_of(back, lyr_find(layers, 1)), 2) << c.what;
        // Set 5 must be the last in the list: no word of a name was taken for another set.
        EXPECT_EQ(back->next, nullptr) << c.what;
    }
    dstack_done(s);
}

TEST(DesignLayerSets, ARepeatedNumberReplacesTheSetAndAStrayWordIsAFault)
{
    AppState* s = dstack_state("DstackSetsDamaged");
    ListHead* layers = s->lists[0];
    LayerSetList* sets = dsn_layer_sets(s);
    // a stray word in the section is no record of it: the read fails there
    EXPECT_EQ(dstack_read("LAYER_SET 4 1 -1 Stray\nBOGUS\nEND_LAYER_SET\n*END_LAYER_SETS\n",
                          [&](std::FILE* f) { return dsn_read_layer_sets(s, f); }),
              0);
    // A failed read may leave sets behind that were read before the fault, so the list is emptied
    // before the next body.
    lyr_set_clear_list(sets);
    // set 2 twice: the second replaces the first with its members; an order
    // below 1 adds nothing; set 0 creates no set and takes no members; an
    // associated layer that does not exist is none
    const std::string body =
        "LAYER_SET 2 1 1 First\nLAYER_OF_LSET 1 0\nLAYER_OF_LSET 2 1\nEND_LAYER_SET\n"
        "LAYER_SET 2 3 987 Second\nLAYER_OF_LSET 0 1\nLAYER_OF_LSET 5 1\nEND_LAYER_SET\n"
        "LAYER_SET 0 1 -1 Zero\nLAYER_OF_LSET 1 0\nEND_LAYER_SET\n*END_LAYER_SETS\n";
    // Traced through the body: the second set 2 drops First with its orders 1 and 2, skips order 0
    // and keeps layer 1 at order 5. That leaves one set with one member, although the highest
    // order is 5.
    EXPECT_EQ(dstack_read(body, [&](std::FILE* f) { return dsn_read_layer_sets(s, f); }), 1);
    ASSERT_NE(sets->first, nullptr);
    // First and last being the same record shows that neither the repeated number nor set 0 added
    // an entry.
    EXPECT_EQ(sets->first, sets->last);
    LayerSet* set = lyr_set_find(sets, 2);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->name, "Second");
    EXPECT_EQ(set->type, 3);
    EXPECT_EQ(set->drill, nullptr);
    EXPECT_EQ(lyr_set_member_count(set), 1);
    EXPECT_EQ(lyr_set_order_of(set, lyr_find(layers, 1)), 5);
    EXPECT_EQ(sets->thru_drill, nullptr);
    // a truncated section ends at the end of the file
    EXPECT_EQ(dstack_read("LAYER_SET 3 1 -1 Cut\nLAYER_OF_LSET 1",
                          [&](std::FILE* f) { return dsn_read_layer_sets(s, f); }),
              0);
    // The set's own line was complete, so the set stays in the list even though its member line
    // breaks off before the layer number and the read returns 0.
    EXPECT_NE(lyr_set_find(sets, 3), nullptr);
    dstack_done(s);
}

TEST(DesignComposites, NonEmptyCompositesAreWrittenWithTheirMirrorStates)
{
    AppState* s = dstack_state("DstackComposites");
    ListHead* layers = s->lists[0];
    lyr_find(layers, 0);
    lyr_find(layers, 2);
    CompositeList* list = comp_list(s);
    ASSERT_NE(list, nullptr);
    // The arguments after the state are composite number, slot, layer, polarity and name. Polarity
    // 1 is written as DARK and -1 as CLEAR, and the blank in the name comes out as an underscore.
    ASSERT_EQ(comp_edit(s, 0, 0, 0, 1, "Top Side"), 1);
    comp_edit(s, 0, 2, 2, -1, nullptr);  // slot 1 stays free
    comp_set_background(comp_find(list, 0), 1);
    comp_set_mirror_in_list(list, 0, 1);
    comp_set_mirror_in_list(list, 1, 1);  // empty: neither it nor its state is written
    comp_edit(s, 3, 0, 2, 1, "Solder");
    // The free slot 1 leaves no trace in the text: layers 0 and 2 follow each other directly.
    // After reading they take neighbouring slots, yet the text written again is the same.
    std::string text = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_composites(s, f), 0); });
    EXPECT_EQ(text,
              "*COMPOSITES\n"
              "Composite 0 DARK Top_Side\n"
              " 0 DARK   2 CLEAR  \n"
              "Composite 3 CLEAR Solder\n"
              " 2 DARK  \n"
              "*END_COMPOSITES\n\n"
              "*COMPOSITE_STATES\n"
              "Compo_Mirror 0\n"
              "*END_COMPOSITE_STATES\n\n");

    comp_list_free_all(list);
    std::string body = text.substr(std::strlen("*COMPOSITES\n"));
    // One stream serves both readers in turn. The composites reader must stop right after its end
    // word, so that the next word is the head of the states section, which the test takes off
    // before calling the second reader.
    std::FILE* f = design_test::stream_of(body);
    EXPECT_EQ(dsn_read_composites(s, f), 1);
    EXPECT_EQ(design_test::next_word(f), "*COMPOSITE_STATES");
    EXPECT_EQ(dsn_read_composite_states(s, f), 1);
    EXPECT_EQ(design_test::next_word(f), "");
    std::fclose(f);
    std::string again = design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write_composites(s, g), 0); });
    EXPECT_EQ(again, text);
    dstack_done(s);
}

TEST(DesignComposites, ReadingKeepsEntryPositionsAndCreatesWhatIsNamed)
{
    AppState* s = dstack_state("DstackCompositesRead");
    CompositeList* list = comp_list(s);
    // an empty section has no effect
    EXPECT_EQ(dstack_read("*END_COMPOSITES\n", [&](std::FILE* f) { return dsn_read_composites(s, f); }), 1);
    EXPECT_EQ(comp_first(s), nullptr);
    // the background word is compared with case, the entries' without; a
    // pair with layer -1 still takes its slot, which stays free
    const std::string body = "Composite 2 dark Mixed\n -1 DARK  5 dark   1 Clear\nComposite 0 DARK Plain\n"
                             " 4 DARK\n*END_COMPOSITES\n";
    // The three pairs of Mixed take slots 0, 1 and 2. Layer -1 leaves slot 0 free, so the first
    // entry found is layer 5 in slot 1, followed by layer 1 in slot 2.
    EXPECT_EQ(dstack_read(body, [&](std::FILE* f) { return dsn_read_composites(s, f); }), 1);
    Composite* mixed = comp_find(list, 2);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(comp_first(s), comp_find(list, 0));  // kept in number order
    // The lower-case "dark" is not accepted as the background word, so it counts as clear, while
    // the same spelling beside layer 5 gives polarity 1.
    EXPECT_EQ(comp_background(mixed), -1);
    EXPECT_STREQ(comp_name(mixed), "Mixed");
    CompositeLayer* e = comp_layer_first(mixed);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->slot, 1);
    EXPECT_EQ(comp_layer_number(e), 5);
    EXPECT_EQ(comp_layer_polarity(e), 1);
    EXPECT_NE(lyr_find_existing(s->lists[0], 5), nullptr);  // created for the entry
    e = comp_layer_next(e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->slot, 2);
    EXPECT_EQ(comp_layer_number(e), 1);
    EXPECT_EQ(comp_layer_polarity(e), -1);
    EXPECT_EQ(comp_background(comp_find(list, 0)), 1);
    // a mirror state naming an unknown composite creates it empty
    EXPECT_EQ(dstack_read("\nCompo_Mirror 7\n*END_COMPOSITE_STATES\n",
                          [&](std::FILE* f) { return dsn_read_composite_states(s, f); }),
              1);
    ASSERT_NE(comp_find(list, 7), nullptr);
    EXPECT_EQ(comp_mirror(comp_find(list, 7)), 1);
    EXPECT_EQ(comp_is_empty(comp_find(list, 7)), 1);
    // Default names count from 1, so number 7 is named Composite_8.
    EXPECT_STREQ(comp_name(comp_find(list, 7)), "Composite_8");
    // The record itself is whole, but the end word is missing, so the section counts as cut short
    // and the reader returns 0.
    EXPECT_EQ(dstack_read("Compo_Mirror 0\n", [&](std::FILE* f) { return dsn_read_composite_states(s, f); }), 0);
    dstack_done(s);
}

TEST(DesignComposites, TheHighestNumberNamesItsCompositeWithoutOverflow)
{
    AppState* s = dstack_state("DstackCompositesHighest");
    // a mirror state naming an unknown composite creates it with its default
    // name (cut to 18 characters); names and labels count from 1, in 64 bits
    EXPECT_EQ(dstack_read("Compo_Mirror 2147483647\n*END_COMPOSITE_STATES\n",
                          [&](std::FILE* f) { return dsn_read_composite_states(s, f); }),
              1);
    Composite* last = comp_find(comp_list(s), 2147483647);
    ASSERT_NE(last, nullptr);
    // 2147483647 + 1 needs more than 32 bits. The full name, Composite_2147483648, has 20
    // characters and loses its last two digits to the limit of 18; the number in the label below
    // is not cut.
    EXPECT_STREQ(comp_name(last), "Composite_21474836");
    char label[kCompositeLabelChars];
    comp_label(last, label);
    EXPECT_STREQ(label, "C2147483648: Composite_21474836");
    dstack_done(s);
}

// A line names two shapes, and the fifth word selects between them: 0 takes the first, 1 the
// second. The second row therefore gives the 3000 by 1500 rectangle, type 3, and not the round
// 1000. The 7 in the third row is the word before the selector and does not affect the choice.
TEST(DesignApertures, OlderLineTakesTheShapeTheSelectorNames)
{
    AppState* s = dstack_state("DstackAptV1");
    ASSERT_NE(s->apertures, nullptr);
    struct Case {
        const char* line;
        int index;
        int type;
        std::int32_t sx;
        std::int32_t sy;
    } cases[] = {
        {"10 ROUND 1000:1000 0 0 SQUARE 2000:2000 45.0\n", 0, 1, 1000, 1000},
        {"11 round 1000:1000 0 1 Rectangle 3000:1500 0.0\n", 1, 3, 3000, 1500},
        {"30 Square 2540:2540 7 0 Round 1:1 0.0\n", apt_index_of_dcode(30), 2, 2540, 2540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::FILE* f = design_test::stream_of(c.line);
        dsn_read_aperture_line_v1(s, f);
        std::fclose(f);
        Aperture* a = apt_table_get(s->apertures, c.index);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(apt_shape_type(a), c.type);
        EXPECT_EQ(apt_size_x(a), c.sx);
        EXPECT_EQ(apt_size_y(a), c.sy);
    }
    std::FILE* empty = design_test::stream_of("");
    // With no line left to read the reader returns -1, which lets a caller tell the end of the
    // data from an aperture.
    EXPECT_EQ(dsn_read_aperture_line_v1(s, empty), -1);
    std::fclose(empty);
    apt_table_clear_all(s->apertures);
    dstack_done(s);
}

TEST(DesignPads, CountedPadListMapsDcodesAndChecksStepAndRepeat)
{
    AppState* s = dstack_state("DstackPadList");
    ListHead pads{};
    // The map is indexed by the D-code in the file. Code 4 becomes 6, while the other entries map
    // to themselves, so the first pad shows the mapping and the second, with code 5, an unchanged
    // code.
    std::int32_t map[8] = {0, 1, 2, 3, 6, 5, 6, 7};
    std::FILE* f = design_test::stream_of("2\n10 20 1 4 0 7\n30 40 1 5 77 8\nNEXT");
    EXPECT_EQ(dsn_read_pad_list(s, &pads, f, map, 8), 0);
    // The list has no end word; the leading count of 2 alone tells the reader where to stop, and
    // NEXT must still be unread.
    EXPECT_EQ(design_test::next_word(f), "NEXT");
    std::fclose(f);
    ASSERT_EQ(pads.count, 2);
    auto* first = static_cast<PadNode*>(pads.first);
    EXPECT_EQ(pad_dcode_raw(first), 6);
    EXPECT_EQ(pad_id(first), 7);
    EXPECT_EQ(pad_layer(first), lyr_find_existing(s->lists[0], 1));
    auto* second = pad_next_raw(first);
    EXPECT_EQ(pad_dcode_raw(second), 5);
    EXPECT_EQ(pad_sr(second), 0);  // no offset 77 is defined
    pad_list_delete_all(s, &pads, 1);
    dsn_sr_invalid_reset();
    dstack_done(s);
}

TEST(DesignLoad, AMergingApertureTableIsReplacedAtTheEndOfTheLoad)
{
    AppState* s = dstack_state("DstackAptRebuild");
    // Puts the table into the merging state first, since the end of a load has to replace it only
    // then; the check that follows makes sure the test really starts from that state.
    ASSERT_EQ(apt_table_begin_merge(s), 1);
    ASSERT_EQ(apt_table_is_merge(s->apertures), 1);
    dsn_load_at_end(s);
    EXPECT_EQ(apt_table_is_merge(s->apertures), 0);
    dstack_done(s);
}

TEST(DesignFonts, TrueTypeCurrentFontIsTakenFromTheFontsReadAfterTheSettings)
{
    AppState* s = dstack_state("DstackTtFont");
    FontRec* before = s->settings->text_style.font;
    dsn_fonts_load_reset();
    // Sets the pending name directly, as settings read before the fonts would leave it: at that
    // point the font is known by name only and has no record yet.
    str_copy_n(dsn_load_state()->style.font_name, "DSNTTX.TTF", sizeof dsn_load_state()->style.font_name);
    std::FILE* f = design_test::stream_of(
        "FONTHEADER2 7500 2500 65 65 65 ASCII DSNTTX.TTF \"Dsnstack Face\"\n*END_FONTS\n");
    EXPECT_EQ(dsn_read_fonts(s, f), 1);
    std::fclose(f);
    FontRec* tt = dsn_font_map_find("DSNTTX.TTF");
    ASSERT_NE(tt, nullptr);
    // Settling looks up the pending name among the fonts just read, makes that font current and
    // clears the name. It has to come after dsn_read_fonts, because the record does not exist
    // before that.
    dsn_font_map_settle(s);
    EXPECT_EQ(s->settings->text_style.font, tt);
    EXPECT_EQ(dsn_load_state()->style.font_name[0], 0);
    // without a pending name the current font stays
    s->settings->text_style.font = before;
    // The name was cleared by the first call, so this one must leave the font alone, although
    // DSNTTX.TTF can still be found in the map.
    dsn_font_map_settle(s);
    EXPECT_EQ(s->settings->text_style.font, before);
    dsn_font_map_free();
    // The settings point at the earlier font again and the map is gone, so the record can be taken
    // out of the list and then freed without leaving a pointer to it in either.
    font_list_unlink(s, tt);
    font_free(tt);
    dstack_done(s);
}

TEST(DesignCaps, CustomAperturesAreWrittenWithAnchorAndGeometry)
{
    AppState* s = dstack_state("DstackCapWrite");
    LibList* list = dsn_cap_list(s, 0);
    ASSERT_NE(list, nullptr);
    dstack_free_caps(s, list);
    ASSERT_EQ(list->first, nullptr);
    // two records, the second without geometry
    std::FILE* in =
        design_test::stream_of("LAYER 0\nWIDTH 0\nAPERID 3\nFILL 1\nGR_ID 0\nCIRC 0 0 500 0\n*END_GRAPHIC\n");
    ListHead geometry{};
    ASSERT_EQ(dsn_read_graphic_section(s, &geometry, nullptr, in, 0, 0, nullptr), 1);
    std::fclose(in);
    ListHead empty{};
    // Both records are locals of the test, linked by hand. They are declared in reverse so that
    // the first can point to the second.
    CapRec second{};
    str_copy_n(second.name, "Slot_B", sizeof second.name);
    second.geometry = &empty;
    CapRec first{};
    str_copy_n(first.name, "Ring_A", sizeof first.name);
    first.x = 12;
    first.y = -7;
    first.geometry = &geometry;
    first.next = &second;
    // The list's ends are typed as FootprintDef although this list holds CapRec records, hence the
    // casts here and wherever a test walks it.
    list->first = reinterpret_cast<FootprintDef*>(&first);
    list->last = reinterpret_cast<FootprintDef*>(&second);
    // Resets the item writer so that the expected text, with all five attribute lines before the
    // circle, does not depend on what was written earlier.
    dsn_item_writer_reset();
    std::string text = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_cap_library(s, 0, 1, f), 0); });
    // Detaches the local records before they go out of scope; otherwise the shared list would keep
    // pointers into this test's stack.
    list->first = list->last = nullptr;
    itm_list_delete_all(s, &geometry, 1);
    // The empty geometry of Slot_B produces no *GRAPHIC block at all, only the anchor, whereas
    // Ring_A carries its complete section.
    EXPECT_EQ(text, std::string("*CAP_LIBRARY ") + lib_fp_list_name(list) +
                        "\n*CAP Ring_A\nANCHOR 12 -7\n*GRAPHIC\nLAYER 0\nWIDTH 0\nAPERID 3\nFILL 1\nGR_ID 0\n"
                        "CIRC 0 0 500 0\n*END_GRAPHIC\n\n"
                        "*END_CAP\n\n*CAP Slot_B\nANCHOR 0 0\n*END_CAP\n\n*END_CAP_LIBRARY\n\n");
    dstack_done(s);
}

TEST(DesignCaps, ARepeatedNameKeepsTheFirstButItsAttributesStillApply)
{
    AppState* s = dstack_state("DstackCapRead");
    LibList* list = dsn_cap_list(s, 0);
    CapRec* probe = cap_add(list, "DstackProbe");
    ASSERT_NE(probe, nullptr);
    dstack_free_caps(s, list);
    lyr_find(s->lists[1], 0);
    const std::string body =
        "*CAP Pad_A\nANCHOR 5 6\n*GRAPHIC\nLAYER 0\nWIDTH 100\nCIRC 0 0 400 0\n*END_GRAPHIC\n\n*END_CAP\n\n"
        "*CAP Pad_A\nANCHOR 9 9\n*GRAPHIC\nWIDTH 300\nCIRC 0 0 900 0\n*END_GRAPHIC\n\n*END_CAP\n\n"
        "*CAP Pad_B\nANCHOR 0 0\n*GRAPHIC\nLINE 2 0 0 10 0 0\n*END_GRAPHIC\n\n*END_CAP\n\n*END_CAP_LIBRARY\n";
    // The second Pad_A is read to its end but not kept, so its anchor 9 9 and its circle vanish.
    // Its WIDTH 300 remains the current width, and the line in Pad_B, which has no WIDTH of its
    // own, takes it.
    EXPECT_EQ(dstack_read(body, [&](std::FILE* f) { return dsn_read_cap_library(s, 0, f); }), 1);
    auto* a = reinterpret_cast<CapRec*>(list->first);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "Pad_A");
    EXPECT_EQ(a->x, 5);
    ASSERT_NE(a->geometry, nullptr);
    // Only the circle of radius value 400 belongs here; a count of 2 would mean that the repeated
    // record's geometry had been added to the first.
    EXPECT_EQ(a->geometry->count, 1);
    CapRec* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name, "Pad_B");
    ASSERT_NE(itm_first(b->geometry), nullptr);
    EXPECT_EQ(itm_width(itm_first(b->geometry)), 300);  // set inside the passed-over record
    EXPECT_EQ(dsn_read_layers_override(), nullptr);
    dstack_free_caps(s, list);
    dstack_done(s);
}

TEST(DesignTextStyles, StylesKeepTheirNumbersThroughAReadAndAWrite)
{
    AppState* s = dstack_state("DstackStyles");
    TextStyle* before = style_list_first(s);  // styles other tests left stay after ours
    const std::string section =
        "*TSTYLE\n"
        "TEXTSTYLE3 1 1200000 120000 240000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n"
        "TEXTSTYLE3 2 2500000 250000 500000 90.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n"
        "TEXTSTYLE3 3 800000 80000 160000 0.000000 0.000000 1.000000 0 1 SIMPLE.EFN\n"
        "*END_TSTYLE\n\n";
    // Clears what an earlier load noted about text styles, so the lookup by number below finds the
    // styles of this section.
    dsn_text_load_reset();
    EXPECT_EQ(dstack_read(section.substr(std::strlen("*TSTYLE\n")),
                          [&](std::FILE* f) { return dsn_read_text_styles(s, f); }),
              1);
    ASSERT_NE(dsn_text_style_by_number(2), nullptr);
    EXPECT_EQ(dsn_text_style_by_number(2)->height, 2500000);
    std::string text = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_text_styles(s, f), 0); });
    // The styles must be written before this call, because it takes those just read out of the
    // list again; the check on the first style afterwards confirms that.
    dsn_release_text_styles(s);
    const std::string ours = section.substr(0, section.find("*END_TSTYLE"));
    // Only the leading part is compared, up to the end word, since styles left by other tests may
    // follow the three read here.
    EXPECT_EQ(text.substr(0, ours.size()), ours);
    EXPECT_EQ(style_list_first(s), before);
    dstack_done(s);
}

TEST(DesignCaps, CustomApertureGeometryNeverLandsInTheDesignsGraphics)
{
    AppState* s = dstack_state("DstackCapOwn");
    ListHead* items = dsn_item_list(s);
    ASSERT_NE(items, nullptr);
    // The count is compared with its earlier value instead of zero, because the design may already
    // hold items from other tests.
    int before = items->count;
    const std::string file = "*CAP_LIBRARY Footprints\n*CAP Ring_C\nANCHOR 1 2\n*GRAPHIC\nLAYER 0\nWIDTH 0\n"
                             "CIRC 0 0 400 0\nLINE 2 0 0 10 0 0\n*END_GRAPHIC\n\n*END_CAP\n\n*END_CAP_LIBRARY\n\nNEXT";
    std::FILE* f = design_test::stream_of(file);
    std::string head = design_test::next_word(f);
    int stop = 0;
    // Goes through the dispatcher instead of calling the library reader directly: the test reads
    // the head word, and the dispatcher must pick the right section from it and consume everything
    // up to the end word.
    EXPECT_EQ(dsn_dispatch_word(s, f, head.c_str(), &stop), 1);
    EXPECT_EQ(design_test::next_word(f), "NEXT");
    std::fclose(f);
    EXPECT_EQ(items->count, before);
    // The circle and the line went to the custom aperture, and no layer override may stay set once
    // the section has been read.
    EXPECT_EQ(dsn_read_layers_override(), nullptr);
    dstack_free_caps(s, dsn_cap_list(s, 0));
    dstack_done(s);
}
