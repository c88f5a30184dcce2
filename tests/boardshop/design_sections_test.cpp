// Design-file sections of footprints, drawn items, pads, vias, pins,
// components, padstacks, attributes and notes: written, read back, and the
// damaged or hostile inputs they must survive.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "design/design.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"

#include "cmd_test_util.h"

namespace {

// Gives each test a state bound to the design from app_design(). That design outlives the test, so
// whatever one test leaves in its footprint, note or style lists is still there for the next;
// tests therefore clear what they count or compare.
AppState* dsnsect_state(const char* name)
{
    AppState* s = cmd_test::make_state(name);
    app_editor_docs_create(s);
    s->design = app_design();
    if (!s->current_list)
        s->current_list = s->lists[0];
    undo_set_recording(0);
    // The item writer keeps the last written layer, width and so on between calls and prints only
    // changes. Both resets stop a test from inheriting those values from the one before it.
    dsn_item_reader_reset(s);
    dsn_item_writer_reset();
    return s;
}

// Frees the text styles that a test's texts put in front of the shared
// design's style list (new styles go first), down to the one it found first.
void dsnsect_drop_styles(AppState* s, TextStyle* first_before)
{
    // The head is fetched afresh on each pass because the style just handled has been freed. With
    // a null first_before the loop runs until the list is empty.
    while (TextStyle* st = style_list_first(s)) {
        if (st == first_before)
            break;
        style_unlink(s, st);
        style_free(s, st);
    }
}

// A scratch stream holding the text.
std::FILE* dsnsect_stream(const std::string& text)
{
    // The caller owns the stream and must close it, at which point the temporary file disappears.
    // The rewind is needed twice over: to start at the first byte, and because C requires
    // repositioning between writing and reading one stream.
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

// Returns the whole stream from its start, whatever the position was. The position is left at the
// end, so a test that goes on to parse the same stream has to rewind it first.
std::string dsnsect_contents(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    return out;
}

// Padstack number at the far end that the range test looks up, to notice a too large number being
// pulled back into the table.
constexpr int kDsnsectPstLast = 9999;

// A stream that takes the first `room` bytes and then refuses every write.
struct DsnsectFullDisk {
    long room;
};
// A chunk is taken whole or not at all: if it fits, its size comes off the room; if not, the room
// stays as it was.
ssize_t dsnsect_full_write(void* cookie, const char*, size_t n)
{
    auto* disk = static_cast<DsnsectFullDisk*>(cookie);
    if (disk->room < long(n))
        return -1;
    disk->room -= long(n);
    return ssize_t(n);
}
// The stream keeps the pointer to the disk, so the disk must outlive it. The caller closes the
// stream.
std::FILE* dsnsect_full_stream(DsnsectFullDisk* disk)
{
    cookie_io_functions_t io{};
    io.write = dsnsect_full_write;
    std::FILE* f = fopencookie(disk, "w", io);
    // Without buffering, a refused write shows up in the print call that caused it. With a buffer,
    // a short section could sit in memory and fail only at fclose, after the writer had already
    // returned its result.
    setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

// The buffer starts as an empty string, so the result is valid even if the reader stores nothing.
// Tests use this in two ways: to take a section's opening word before calling its reader, and to
// check where a reader stopped.
std::string dsnsect_next_word(std::FILE* f)
{
    char word[128] = "";
    dsn_read_word(f, word, sizeof word);
    return word;
}

}  // namespace

// Lookup is case-sensitive, unlike note names. A name keeps 15 characters: the 20 letters A to T
// come back as A to O.
TEST(DesignFootprints, FindIsExactAndLongNamesAreCut)
{
    AppState* s = dsnsect_state("DsnFpFind");
    LibList* list = lib_fp_list_new("Parts");
    FootprintDef* a = lib_fp_create(list, "Dip14");
    EXPECT_EQ(lib_footprint_find(list, "Dip14"), a);
    EXPECT_EQ(lib_footprint_find(list, "DIP14"), nullptr);
    FootprintDef* b = lib_fp_create(list, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(lib_fp_name(b), "ABCDEFGHIJKLMNO");
    // Deleting returns the definition that followed, so a caller can remove entries while walking
    // the list. Removing the final one must leave both ends of the list null.
    EXPECT_EQ(lib_fp_delete(s, list, a, 1), b);
    EXPECT_EQ(lib_fp_first(list), b);
    lib_fp_delete(s, list, b, 1);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->last, nullptr);
    lib_fp_list_free(s, list);
}

TEST(DesignFootprints, PurgeDropsOnlyUnusedSharedDefinitions)
{
    AppState* s = dsnsect_state("DsnFpPurge");
    LibList* list = dsn_footprint_list(s, 0);
    ASSERT_NE(list, nullptr);
    // The list belongs to the shared design; leftovers from another test could change the purge
    // count expected below.
    lib_fp_list_clear(s, list);
    lib_fp_create(list, "Plain");
    FootprintDef* shared = lib_fp_create(list, "Shared");
    // Only the type separates the two: both were just created and no component uses either, yet
    // the purge takes the one of type 1 and leaves Plain. The second purge finds nothing and
    // returns 0.
    lib_fp_set_type(shared, 1);
    EXPECT_EQ(lib_fp_purge_orphans(s), 1);
    ASSERT_NE(lib_footprint_find(list, "Plain"), nullptr);
    EXPECT_EQ(lib_footprint_find(list, "Shared"), nullptr);
    EXPECT_EQ(lib_fp_purge_orphans(s), 0);
    lib_fp_list_clear(s, list);
}

TEST(DesignAttributes, QuotesAndBackslashesSurviveAndBlankValuesReadAsNone)
{
    ListHead out{};
    att_add(&out, "cat", "path", "C:\\dir\\\"q\"");
    att_add(&out, "cat", "blank", "   ");
    att_add(&out, "cat", "empty", "");
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(dsn_write_attributes(&out, f), 0);
    std::string text = dsnsect_contents(f);
    // Each backslash and each quote gains a backslash in front: the value C:\dir\"q" is stored as
    // C:\\dir\\\"q\". A space stands between the closing quote and the line end.
    EXPECT_NE(text.find("ATTRIBUTE \"cat\" \"path\" \"C:\\\\dir\\\\\\\"q\\\"\" \n"), std::string::npos) << text;
    std::rewind(f);
    // The attribute reader expects its section word to be consumed already, as a caller choosing a
    // reader by that word would have done.
    ASSERT_EQ(dsnsect_next_word(f), "*ATTRIBUTES");
    ListHead in{};
    EXPECT_EQ(dsn_read_attributes(&in, f), 1);
    AttrRec* a = att_first(&in);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(att_value(a), "C:\\dir\\\"q\"");
    a = att_next(a);
    ASSERT_NE(a, nullptr);
    // A value of three spaces and an empty one both read back as null, but their records stay in
    // the list in the order they were added.
    EXPECT_EQ(att_value(a), nullptr);
    a = att_next(a);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(att_value(a), nullptr);
    att_list_clear(&in);
    att_list_clear(&out);
    std::fclose(f);
}

TEST(DesignAttributes, EmptyListWritesNothing)
{
    ListHead empty{};
    std::FILE* f = std::tmpfile();
    // An empty list is a success, and not even the section's opening and closing words are
    // written.
    EXPECT_EQ(dsn_write_attributes(&empty, f), 0);
    EXPECT_EQ(dsnsect_contents(f), "");
    std::fclose(f);
}

TEST(DesignNotes, SectionRoundTripKeepsEscapedLinesAndRenamesDuplicates)
{
    AppState* s = dsnsect_state("DsnNotes");
    notes_reset(s);
    std::FILE* in = dsnsect_stream(
        "NOTENAME \"Build\"\nNOTELINE \"say \\\"hi\\\" \\\\ there\"\nNOTELINE \"\"\n"
        "NOTENAME \"build\"\nNOTELINE \"second\"\n*END_NOTES\n\n");
    EXPECT_EQ(dsn_read_notes(s, in), 1);
    Note* first = notes_first(s);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(note_name(first), "Build");
    // The empty NOTELINE counts: it is a line of the note with no text, and it is written out
    // again as such.
    ASSERT_EQ(note_line_count(first), 2);
    EXPECT_STREQ(note_line_text(first, 0), "say \"hi\" \\ there");
    EXPECT_STREQ(note_line_text(first, 1), "");
    Note* second = note_next(first);
    ASSERT_NE(second, nullptr);
    // Note names are compared without regard to case, so "build" clashes with "Build". The later
    // note gets a generated name and keeps its line.
    EXPECT_STREQ(note_name(second), "NOTE0002");

    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_notes(s, out), 0);
    EXPECT_EQ(dsnsect_contents(out),
              "*NOTES\nNOTENAME \"Build\"\nNOTELINE \"say \\\"hi\\\" \\\\ there\"\nNOTELINE \"\"\n"
              "NOTENAME \"NOTE0002\"\nNOTELINE \"second\"\n*END_NOTES\n\n");
    notes_reset(s);
    EXPECT_EQ(notes_first(s), nullptr);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignNotes, DeletingTheCurrentNoteLeavesNoCurrentNote)
{
    AppState* s = dsnsect_state("DsnNotesDelete");
    notes_reset(s);
    ASSERT_EQ(note_start(s, "A"), 1);
    EXPECT_EQ(note_add_line(s, "one"), 1);
    // The name matches in spite of its case. Since the deleted note was the current one, the
    // current pointer must be cleared, or the next added line would go to a note that no longer
    // exists.
    EXPECT_EQ(note_delete(s, "a"), 1);
    EXPECT_EQ(note_current(), nullptr);
    // The message box has to be announced before the call that opens it; otherwise it would count
    // as unexpected in the report checked last.
    plat::expect_box("No Current note set", 1);
    EXPECT_EQ(note_add_line(s, "two"), 0);
    EXPECT_TRUE(plat::unexpected_report().empty()) << plat::unexpected_report();
}

TEST(DesignGraphics, ItemsRoundTripInTheWritersForm)
{
    AppState* s = dsnsect_state("DsnGraphic");
    // The input is already in the writer's form, so the output can be compared byte for byte. Item
    // points wrap after four to a line, which is why the five-point LINE continues on a second
    // one. After LAYER 3 the width, aperture and fill are not repeated because they did not
    // change.
    const std::string section =
        "LAYER 2\nWIDTH 2540\nAPERID 3\nFILL 128\nGR_ID 0\n"
        "LINE 5 0 0 100 0 100 100 0 100\n 0 200 0\n"
        "LINE 2 5 5 6 6 0\n"
        "CIRC 1000 2000 500 0\n"
        "ARC 0 0 100 0 0 100 100 0\n"
        "LAYER 3\nPOLYGON 4 0 0 1000 0 1000 1000 0 1000 0\nPOLYTYPE 0\n"
        "POLYVOIDS\nPOLYGON 3 10 10 20 10 20 20 0\nPOLYTYPE 0\nENDPOLYVOIDS\n\n"
        "*END_GRAPHIC\n\n";
    std::FILE* in = dsnsect_stream(section);
    ListHead items{};
    ASSERT_EQ(dsn_read_graphic_section(s, &items, nullptr, in, 0, 0, nullptr), 1);
    // Two lines, a circle, an arc and a polygon. The second POLYGON is a void belonging to the
    // first and is not counted as an item.
    EXPECT_EQ(items.count, 5);
    dsn_item_writer_reset();
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_graphic_section(s, &items, out), 0);
    EXPECT_EQ(dsnsect_contents(out), "*GRAPHIC\n" + section);
    itm_list_delete_all(s, &items, 1);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignGraphics, RectangleBecomesALineAlongItsLongerSide)
{
    AppState* s = dsnsect_state("DsnGraphicRect");
    std::FILE* in = dsnsect_stream("LAYER 1\nWIDTH 0\nRECT 0 0 2 10 0\nRECT 5 5 5 5 0\n*END_GRAPHIC\n");
    ListHead items{};
    ASSERT_EQ(dsn_read_graphic_section(s, &items, nullptr, in, 0, 0, nullptr), 1);
    // The second RECT has both corners at 5 5, so it has no extent and yields no item. The first
    // is 2 wide and 10 high: it becomes a vertical line of width 2 on the centre, x = (0 + 2) / 2
    // = 1.
    ASSERT_EQ(items.count, 1);
    Item* line = itm_first(&items);
    EXPECT_EQ(itm_width(line), 2);
    VertexNode* v = vtx_first(itm_vertices(line));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(vtx_location(v).x, 1);
    std::fclose(in);
}

TEST(DesignPads, PadsAndTeardropsRoundTripAndRemovedPadsStayOut)
{
    AppState* s = dsnsect_state("DsnPads");
    std::FILE* in = dsnsect_stream("2\n10 20 1 4 0 7\n30 40 1 5 0 8\n*END_PADS\n");
    ListHead pads{};
    ASSERT_EQ(dsn_read_pads(s, &pads, nullptr, in, 0, 0), 0);
    std::FILE* in2 = dsnsect_stream("1\n50 60 2 6 0 9\n*END_PADTDROPS\n");
    // The 0x40 flag marks these pads as teardrops. They share the list with the ordinary pads, and
    // the writer uses the mark to sort them into their own section.
    ASSERT_EQ(dsn_read_pads(s, &pads, nullptr, in2, 0x40, 0), 0);
    ASSERT_EQ(pads.count, 3);
    // Reading lifts the counter to at least the highest identifier seen, here the teardrop's 9.
    EXPECT_GE(dsn_counter(s, kDsnPadCounter), 9);
    // A removed pad remains in the list, so the writer must leave it out of the records and also
    // out of the count in the section head: 1 here, not 2.
    pad_set_removed(static_cast<PadNode*>(pads.first), 1);
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_pads(&pads, out), 0);
    EXPECT_EQ(dsnsect_contents(out),
              "*PADS1 1\n30 40 1 5 0 8\n*END_PADS\n\n*PADTDROPS1 1\n50 60 2 6 0 9\n*END_PADTDROPS\n\n");
    std::fclose(in);
    std::fclose(in2);
    std::fclose(out);
}

TEST(DesignPads, OlderPadsHaveNoIdentifier)
{
    AppState* s = dsnsect_state("DsnPadsOld");
    std::int32_t before = dsn_counter(s, kDsnPadCounter);
    std::FILE* in = dsnsect_stream("1\n10 20 1 4 0\n*END_PADS\n");
    ListHead pads{};
    ASSERT_EQ(dsn_read_pads_old(s, &pads, nullptr, in, 0, 0), 0);
    ASSERT_EQ(pads.count, 1);
    // The older record ends one field earlier. Its pad gets identifier 0, and the counter must not
    // move.
    EXPECT_EQ(pad_id(static_cast<PadNode*>(pads.first)), 0);
    EXPECT_EQ(dsn_counter(s, kDsnPadCounter), before);
    std::fclose(in);
}

TEST(DesignVias, RoundTripAndPadstackNumbersOutsideTheTableGiveNone)
{
    AppState* s = dsnsect_state("DsnVias");
    std::FILE* in = dsnsect_stream("2\n100 200 3 0 11\n300 400 12000 0 12\n*END_VIAS\n");
    ListHead vias{};
    ASSERT_EQ(dsn_read_vias(s, &vias, nullptr, 0, in), 0);
    ASSERT_EQ(vias.count, 2);
    Via* second = via_next(static_cast<Via*>(vias.first));
    // Number 12000 lies outside the padstack table, so the via is kept but has no padstack, which
    // the writer expresses as -1.
    EXPECT_EQ(via_padstack(second), nullptr);
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_vias(&vias, out), 0);
    EXPECT_EQ(dsnsect_contents(out), "*VIAS1 2\n100 200 3 0 11\n300 400 -1 0 12\n*END_VIAS\n\n");
    via_list_delete_all(s, &vias);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignVias, AFailedWriteIsReported)
{
    AppState* s = dsnsect_state("DsnViasFail");
    ListHead vias{};
    via_create(s, &vias, 1, 2, nullptr, nullptr);
    via_create(s, &vias, 3, 4, nullptr, nullptr);
    // Room for the head and the first record only.
    DsnsectFullDisk disk{long(std::strlen("*VIAS1 2\n1 2 -1 0 0\n"))};
    std::FILE* full = dsnsect_full_stream(&disk);
    ASSERT_NE(full, nullptr);
    // The stream has room for 20 bytes: 9 for the head and 11 for the first record. The second
    // record needs 11 more and is refused, so the writer returns 1 instead of the 0 it gives on
    // success.
    EXPECT_EQ(dsn_write_vias(&vias, full), 1);
    via_list_delete_all(s, &vias);
    std::fclose(full);
}

TEST(DesignPadstacks, RecordsOutsideTheTableAreReadPast)
{
    AppState* s = dsnsect_state("DsnPstRange");
    std::FILE* in = dsnsect_stream(
        "PSTK_TOOLTBL 0\n"
        "*PADSTACK2 12000 2 \"BAD\" -1\n1 5 2 6 \n*PSTKPARMS2 1 0 1 0 0 0\n"
        "*PADSTACK2 -3 1 \"NEG\" -1\n1 5 \n*PSTKPARMS2 1 0 1 0 0 0\n"
        "*PADSTACK2 3 1 \"GOOD\" -1\n1 7 \n*PSTKPARMS2 0 0 1 0 0 0\n*END_PADSTKS\n\nNEXT");
    // A record spans three lines: head, layer pairs and parameters. For the numbers 12000 and -3
    // all three must be consumed, or the reader would lose its place before reaching GOOD.
    EXPECT_EQ(dsn_read_padstacks(s, 0, in), 1);
    Padstack* p = pst_nth(s->padstack_tables[0], 3);
    EXPECT_STREQ(pst_name(p), "GOOD");
    EXPECT_FALSE(pst_is_undefined(p));
    EXPECT_TRUE(pst_is_undefined(pst_nth(s->padstack_tables[0], 4)));
    // Slots 0 and 9999 are where -3 and 12000 would land if they were clamped to the table instead
    // of dropped.
    EXPECT_TRUE(pst_is_undefined(pst_nth(s->padstack_tables[0], 0)));
    EXPECT_TRUE(pst_is_undefined(pst_nth(s->padstack_tables[0], kDsnsectPstLast)));
    EXPECT_EQ(dsnsect_next_word(in), "NEXT");
    std::fclose(in);
}

TEST(DesignPadstacks, NineEntriesWriteEightPairsToALine)
{
    AppState* s = dsnsect_state("DsnPstWrite");
    pst_reset_all(s->padstack_tables[0]);
    Padstack* p = pst_nth(s->padstack_tables[0], 2);
    // Nine entries are the fewest that spill onto a second line. Each code is the layer plus 10,
    // so the pair left over for that line is 8 18.
    for (int layer = 0; layer < 9; ++layer)
        pst_set_layer_dcode(p, lyr_find(s->current_list, layer), 10 + layer);
    pst_set_name(p, "P\"Q");
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_padstacks(s, out), 0);
    std::string text = dsnsect_contents(out);
    EXPECT_NE(text.find("*PADSTACK2 2 9 \"P\\\"Q\" -1\n0 10 1 11 2 12 3 13 4 14 5 15 6 16 7 17 \n8 18 \n"
                        "*PSTKPARMS2 0 0 0 0 0 0\n*END_PADSTKS\n\n"),
              std::string::npos)
        << text;
    // The table is emptied before reading back, so that the name and code checked below can come
    // only from the file.
    pst_reset_all(s->padstack_tables[0]);
    std::rewind(out);
    ASSERT_EQ(dsnsect_next_word(out), "*PADSTKS");
    EXPECT_EQ(dsn_read_padstacks(s, 0, out), 1);
    EXPECT_STREQ(pst_name(pst_nth(s->padstack_tables[0], 2)), "P\"Q");
    EXPECT_EQ(pst_dcode_of_layer(pst_nth(s->padstack_tables[0], 2), lyr_find(s->current_list, 8)), 18);
    std::fclose(out);
}

TEST(DesignComponents, UnknownFootprintRecordIsSkippedWhole)
{
    AppState* s = dsnsect_state("DsnCmpUnknown");
    ListHead* items = dsn_item_list(s);
    int before = items->count;
    std::FILE* in = dsnsect_stream(
        "NOSUCH\nLOC 1 2\n*GRAPHIC\nLAYER 1\nLINE 2 0 0 5 5 0\n*END_GRAPHIC\n\n"
        "*ATTRIBUTES\nATTRIBUTE \"a\" \"b\" \"c\" \n*END_ATTRIBUTES\n\n*END_CMP\n\nNEXT");
    // The skip has to run to *END_CMP, past the nested *END_GRAPHIC and *END_ATTRIBUTES. Stopping
    // at either would leave the rest of the record to be read as something else, and the nested
    // line must not reach the design's item list.
    EXPECT_EQ(dsn_read_component(s, 0, in), 1);
    EXPECT_EQ(dsnsect_next_word(in), "NEXT");
    EXPECT_EQ(items->count, before);
    std::fclose(in);
}

TEST(DesignComponents, RefdesWithQuoteAndBackslashSurvives)
{
    AppState* s = dsnsect_state("DsnCmpRefdes");
    LibList* list = dsn_footprint_list(s, 0);
    lib_fp_list_clear(s, list);
    // The footprint must exist before the read, since a component naming an unknown one is
    // skipped.
    lib_fp_create(list, "R0805");
    std::FILE* in = dsnsect_stream(
        "R0805\nLOC 100 200\nANGLE 90.000000\nFLIP 0\nSTEP&REPEAT 300\n"
        "*REFDES_STR \"R\\\"1\\\\\"\n*DEVNAME_STR \"10k\"\n*END_CMP\n\n");
    ListHead* components = dsn_component_list(s);
    ASSERT_EQ(dsn_read_component(s, 0, in), 1);
    Component* c = static_cast<Component*>(components->last);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(cmp_refdes(c), "R\"1\\");
    EXPECT_EQ(cmp_location(c).x, 100);
    // The file's step and repeat number 300 is not kept: the component holds 0, and 0 is what gets
    // written.
    EXPECT_EQ(cmp_sr(c), 0);
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_component(s, c, out), 0);
    EXPECT_EQ(dsnsect_contents(out),
              "*CMP R0805\nLOC 100 200\nANGLE 90.000000\nFLIP 0\nSTEP&REPEAT 0\n"
              "*REFDES_STR \"R\\\"1\\\\\"\n*DEVNAME_STR \"10k\"\n*END_CMP\n\n");
    // The component goes before the footprints are cleared, because it was built on the R0805
    // definition.
    cmp_delete(s, components, c, 0);
    lib_fp_list_clear(s, list);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignFonts, CurrentFontGlyphsRoundTripAndEmptyAdvancesStayOut)
{
    AppState* s = dsnsect_state("DsnFonts");
    FontRec* font = font_new();
    ASSERT_NE(font_init(font, "DSNTEST.EFN", "Dsntest", 65, 66, 65, 7500, 2500, kFontLoaded), nullptr);
    FontGlyph* a = font_glyph_init(font, 65, 4000);
    GlyphStroke* stroke = font_glyph_add_stroke(a, kGlyphStrokeOpen);
    for (int i = 0; i < 9; ++i)
        vtx_append(stroke->vertices, i * 100, 200, 0);
    // This glyph has a stroke but an advance of 0, and that alone keeps it out of the file: the
    // expected text goes straight from glyph 65 to *END_FONTS.
    FontGlyph* b = font_glyph_init(font, 66, 0);
    font_glyph_add_stroke(b, kGlyphStrokeOpen);
    font_list_push(s, font);
    FontRec* saved_current = s->settings->text_style.font;
    // Makes the new font the current one, so that the writer includes it.
    s->settings->text_style.font = font;
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_fonts(s, out), 0);
    std::string text = dsnsect_contents(out);
    const std::string expected =
        "FONTHEADER2 7500 2500 65 66 65 ASCII DSNTEST.EFN \"Dsntest\"\nFONTCHAR 65 4000\n"
        "FONTLINE 9 0 200 0 100 200 0 200 200 0 300 200 0 400 200 0 500 200 0 600 200 0 700 200 0\n"
        " 800 200 0\n*END_FONTS\n\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    std::FILE* in = dsnsect_stream(expected);
    EXPECT_EQ(dsn_read_fonts(s, in), 1);
    FontGlyph* back = font_glyph(font, 65);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->advance, 4000);
    ASSERT_NE(back->first_stroke, nullptr);
    EXPECT_EQ(vtx_count(back->first_stroke->vertices), 9);
    // The settings and the font list both still point to the test's font; both must let go of it
    // before it is freed.
    s->settings->text_style.font = saved_current;
    font_list_unlink(s, font);
    font_free(font);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignTexts, EscapesAndInnerQuotesSurviveAWriteAndARead)
{
    AppState* s = dsnsect_state("DsnTexts");
    // Remembered before the read, because a text that names no style adds one in front of the
    // list.
    TextStyle* styles_before = style_list_first(s);
    std::FILE* in = dsnsect_stream(
        "LAYER 1\nWIDTH 0\nAPERID -1\nFILL 0\nGR_ID 0\n"
        "TEXT2 0 10 20 30 40 \"a\\\\b\\rc say \"hi\"\" 0\n*END_GRAPHIC\n\n");
    ListHead items{};
    ASSERT_EQ(dsn_read_graphic_section(s, &items, nullptr, in, 0, 0, nullptr), 1);
    ASSERT_EQ(items.count, 1);
    Item* text = itm_first(&items);
    // Inside a text only backslash sequences are decoded: a double backslash gives one, and \r a
    // carriage return. Inner quotes stand unescaped, so the string ends at the last quote, not at
    // the one before hi.
    EXPECT_STREQ(itm_text_string(text), "a\\b\rc say \"hi\"");
    dsn_item_writer_reset();
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_graphic_section(s, &items, out), 0);
    // A text naming no style took the current attributes as a style of the
    // design's list: the first, numbered 1.
    EXPECT_EQ(dsnsect_contents(out),
              "*GRAPHIC\nLAYER 1\nWIDTH 0\nAPERID -1\nFILL 0\nGR_ID 0\n"
              "TEXT2 1 10 20 30 40 \"a\\\\b\\rc say \"hi\"\" 0\n*END_GRAPHIC\n\n");
    // The texts go first, since they refer to the styles dropped next.
    itm_list_delete_all(s, &items, 1);
    dsnsect_drop_styles(s, styles_before);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignTexts, TextSectionsCarryNoStepAndRepeatNumber)
{
    AppState* s = dsnsect_state("DsnTextSection");
    TextStyle* styles_before = style_list_first(s);
    std::FILE* in =
        dsnsect_stream("LAYER 1\nWIDTH -1\nAPERID -1\nFILL 0\nTEXT2 0 1 2 3 4 \"R1\"\n\n*END_TEXT\n\nNEXT");
    ListHead items{};
    ASSERT_EQ(dsn_read_text_section(s, &items, in, 1), 1);
    ASSERT_EQ(items.count, 1);
    EXPECT_EQ(dsnsect_next_word(in), "NEXT");
    dsn_item_writer_reset();
    std::FILE* out = std::tmpfile();
    // The section word follows the kind passed in, here *REFDES, while the closing word is
    // *END_TEXT. Neither a GR_ID line nor a number after the string is written, and the blank line
    // the reader accepted before the end is not reproduced.
    ASSERT_EQ(dsn_write_text_section(s, DK_S_REFDES, &items, out), 0);
    EXPECT_EQ(dsnsect_contents(out),
              "*REFDES\nLAYER 1\nWIDTH -1\nAPERID -1\nFILL 0\nTEXT2 1 1 2 3 4 \"R1\"\n*END_TEXT\n\n");
    itm_list_delete_all(s, &items, 0);
    dsnsect_drop_styles(s, styles_before);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignPins, OlderFormsReadIntoTheCurrentFormAndLongNamesAreCut)
{
    AppState* s = dsnsect_state("DsnPins");
    std::FILE* in = dsnsect_stream(
        "2\n10 20 ABCDEFGHIJKLMNOP -1 1 5 SOMENETWITHAVERYLONGNAME\n30 40 2 3 2 -1 ?\n*END_PINS\n\nNEXT");
    ListHead* pins = pin_list_new();
    ASSERT_EQ(dsn_read_pins1(s, nullptr, pins, 2, in), 0);
    EXPECT_EQ(dsnsect_next_word(in), "NEXT");
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(dsn_write_pins(DK_S_PINS3, pins, out), 0);
    // Pin names keep 7 characters, so ABCDEFGHIJKLMNOP becomes ABCDEFG. The current form has two
    // more fields, filled with 0, and the long net name comes out as a question mark.
    EXPECT_EQ(dsnsect_contents(out), "*PINS3 2\n10 20 ABCDEFG -1 1 5 0 0 ?\n30 40 2 3 2 -1 0 0 ?\n*END_PINS\n\n");
    // Deleting a pin returns the next one, so the loop never touches a freed pin. The list head is
    // a separate allocation and is released once the list is empty.
    CompPin* pin = static_cast<CompPin*>(pins->first);
    while (pin)
        pin = pin_delete(s, pins, pin);
    lst_free_head(pins);
    std::fclose(in);
    std::fclose(out);
}

TEST(DesignPadstacks, MergedPadstacksFoldOntoEqualOnesOrTheFirstBlank)
{
    AppState* s = dsnsect_state("DsnPstMerge");
    PadstackTable* table = s->padstack_tables[0];
    pst_reset_all(table);
    LayerRec* top = lyr_find(s->current_list, 1);
    pst_set_layer_dcode(pst_nth(table, 0), top, 5);
    // Merging needs its number map set up before the read. The -1 given to the reader in place of
    // a table number makes it merge into the existing table.
    ASSERT_EQ(dsn_merge_prepare(), 1);
    std::FILE* in = dsnsect_stream(
        "*PADSTACK2 7 1 \"SAME\" -1\n1 5 \n*PSTKPARMS2 3 0 1 1 0 0\n"
        "*PADSTACK2 8 1 \"NEW\" -1\n1 6 \n*PSTKPARMS2 0 0 1 0 0 0\n*END_PADSTKS\n");
    EXPECT_EQ(dsn_read_padstacks(s, -1, in), 1);
    // Record 7 has the same layer code as slot 0 and folds onto it despite its different name and
    // parameters. Record 8 matches nothing and takes the first blank slot, 1. Number 9 was not in
    // the file and maps to -1.
    EXPECT_EQ(dsn_merge_padstack_map(7), 0);
    EXPECT_EQ(dsn_merge_padstack_map(8), 1);
    EXPECT_EQ(dsn_merge_padstack_map(9), -1);
    EXPECT_EQ(pst_dcode_of_layer(pst_nth(table, 1), top), 6);
    int tool = -1, alt = -1;
    pst_tools(pst_nth(table, 0), &tool, &alt);
    // Folding leaves the existing padstack as it was: its tool stays 0, although the parameters of
    // record 7 begin with 3.
    EXPECT_EQ(tool, 0);
    dsn_merge_release();
    pst_reset_all(table);
    std::fclose(in);
}
