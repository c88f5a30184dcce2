// Symbol library sections, symbol library files, marker points and the
// alignment pins behind them: read, written back byte for byte, and the
// older and damaged forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "design_test_util.h"

using design_test::next_word;
using design_test::stream_of;
using design_test::text_of;
using design_test::written_by;

namespace {

// One symbol in the writer's form: a quote and a backslash in its name, type
// bound items on two layers, pads of three layer types (one an NC layer of
// the secondary subtype), a drill hit and a drill sequence.
const char* const kSymtSection =
    "*SYMBOL_LIBRARY Symbols\n"
    "*SYM_LYRS\n"
    "SYM_LAYER 0 0\n"
    "SYM_LAYER 3 0\n"
    "SYM_LAYER 21 1\n"
    "*END_LAYERS\n"
    "*SYMBOL \"Fid \\\"A\\\" \\\\1\"\n"
    "ANCHOR 100 -200\n"
    "TYPE 2\n"
    "SYMBOL_OUTLINE -1000 -2000 3000 4000\n"
    "*GRAPHIC\n"
    "WIDTH 2540\n"
    "APERID 3\n"
    "FILL 0\n"
    "SYMBOL_LAYER_DES 3\n"
    "SYM_LAYER 0 0\n"
    "GR_ID 0\n"
    "LINE 2 0 0 100 0 0\n"
    "SYM_LAYER 3 0\n"
    "CIRC 10 20 30 0\n"
    "*END_GRAPHIC\n\n"
    "*SYMBOL_PADS 3\n"
    "10 20 5 3 0 0\n"
    "30 40 6 1 21 1\n"
    "-50 -60 7 4 3 0\n"
    "*END_SYMBOLPADS\n\n"
    "*SYMBOL_DRILLS\n"
    "SYM_DRILL 1 2 3 254000 0 0 715000000 0 2\n"
    "*END_SYMBOL_DRILLS\n\n"
    "*SYMBOL_DRILL_SEQS\n"
    "SYM_DRILL_SEQ 0 0 1 0 0 0 0 0 100 0 4 0 7 0 0 0 3 5\n"
    "*END_SYMBOL_DRILL_SEQS\n\n"
    "*END_SYMBOL\n\n"
    "*SYMBOL \"Blank name\"\n"
    "ANCHOR 0 0\n"
    "TYPE 0\n"
    "SYMBOL_OUTLINE 0 0 0 0\n"
    "*END_SYMBOL\n\n"
    "*END_SYMBOL_LIBRARY\n\n";

// The name as it is held in memory: the section text has a backslash before each inner quote and
// before the backslash itself, and those escapes are gone here.
const char* const kSymtFidName = "Fid \"A\" \\1";

// Each test runs with a panel whose only content is placed_, so a design write sees just the
// symbols that the test itself has placed.
class DesignSymbols : public design_test::StartedDesign {
protected:
    // The base set-up has to come first, because the calls after it work on the state it provides.
    // Reader and writer are both reset so that no test starts from what an earlier one left in
    // them.
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        dsn_item_reader_reset(state);
        dsn_item_writer_reset();
        // a panel with nothing but its symbol instance list
        panel_.symbol_insts = &placed_;
        // The panel is borrowed from the fixture, so the former pointer is kept for TearDown to
        // put back before the base class runs.
        saved_panel_ = state->panel;
        state->panel = &panel_;
    }
    // Goes in the reverse direction: instances point at symbol definitions, so they are freed
    // before the symbol lists are cleared, and the state is used throughout, so the base tear-down
    // comes last.
    void TearDown() override
    {
        // The head moves to the next instance before the current one is freed, since the link is
        // stored in the node being freed.
        while (placed_.first) {
            auto* inst = static_cast<SymInst*>(placed_.first);
            placed_.first = inst->next;
            sym_inst_free(state, &inst);
        }
        state->panel = saved_panel_;
        for (int i = 0; i < 3; ++i)
            sym_list_clear(state, dsn_symbol_list(state, i));
        design_test::StartedDesign::TearDown();
    }
    PanelModel panel_{};
    PanelModel* saved_panel_ = nullptr;
    ListHead placed_{};
    // List 0 is the one that sections read through the dispatcher fill; the library file test
    // reads into list 1 instead.
    SymbolListHead* own() { return dsn_symbol_list(state, 0); }
    // reads a "*SYMBOL_LIBRARY" section through the design's dispatcher
    int read_dispatched(const std::string& text)
    {
        // The dispatcher expects the head word to have been read already, so it is taken off the
        // stream and passed separately. In these tests a section that was read gives 1, a bad
        // layer record 0 and an unrecognised word -1.
        std::FILE* f = stream_of(text);
        std::string head = next_word(f);
        int stop = 0;
        int result = dsn_dispatch_word(state, f, head.c_str(), &stop);
        std::fclose(f);
        return result;
    }
    // Placing goes through the panel's own instance list, which is how a symbol comes to be
    // included when the design is written.
    void place(SymbolDef* symbol)
    {
        sym_inst_add(state, sym_inst_list_of_panel(state), symbol, 0, 0, 0.0, nullptr);
    }
    int count(SymbolListHead* list)
    {
        // The list is walked link by link, so a broken chain would show up as a wrong number.
        int n = 0;
        for (auto* s = static_cast<SymbolDef*>(list->first); s; s = sym_next(s))
            ++n;
        return n;
    }
};

}  // namespace

TEST_F(DesignSymbols, SectionReadsAndWritesBackByteForByte)
{
    ASSERT_EQ(read_dispatched(kSymtSection), 1);
    ASSERT_EQ(count(own()), 2);
    SymbolDef* fid = sym_find(own(), kSymtFidName);
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(fid->ref_x, 100);
    EXPECT_EQ(fid->ref_y, -200);
    EXPECT_EQ(sym_type(fid), 2);
    Box box{};
    EXPECT_EQ(sym_box(fid, &box), 1);
    EXPECT_EQ(box.minx, -1000);
    EXPECT_EQ(box.miny, -2000);
    EXPECT_EQ(box.maxx, 3000);
    EXPECT_EQ(box.maxy, 4000);
    // The LINE and the CIRC make two; the SYM_LAYER lines between them only set the layer for the
    // items that follow.
    EXPECT_EQ(sym_items(fid)->count, 2);
    EXPECT_EQ(sym_pads(fid)->count, 3);
    auto* hit = static_cast<SymDrillHit*>(sym_drills(fid)->first);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->spec.kind, 3);
    EXPECT_EQ(hit->spec.size, 254000);
    EXPECT_EQ(hit->plated, 2);
    ASSERT_NE(sym_drill_seqs(fid)->first, nullptr);
    // the pads' layers are the Symbol editor's, by type and subtype
    auto* pad = static_cast<PadNode*>(sym_pads(fid)->first);
    // Steps to the second pad, "30 40 6 1 21 1", whose last two numbers are the layer type 21 and
    // the subtype 1 expected below.
    pad = pad_next_raw(pad);
    ASSERT_NE(pad_layer(pad), nullptr);
    EXPECT_EQ(lyr_type(pad_layer(pad)), 21);
    EXPECT_EQ(lyr_nc_subtype(pad_layer(pad)), 1);
    EXPECT_EQ(pad_layer_scope(pad), 1);

    // a design writes only the symbols its panel places
    dsn_item_writer_reset();
    // With nothing placed, even the layer table is left out and only the head and end lines
    // remain, although the list holds two symbols.
    EXPECT_EQ(written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_symbol_library(state, 0, 0, f), 0); }),
              "*SYMBOL_LIBRARY Symbols\n*END_SYMBOL_LIBRARY\n\n");
    place(fid);
    place(sym_find(own(), "Blank name"));
    // Reset again so that nothing carried over from the previous write can alter the text being
    // compared.
    dsn_item_writer_reset();
    EXPECT_EQ(written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_symbol_library(state, 0, 0, f), 0); }),
              kSymtSection);
}

TEST_F(DesignSymbols, ReplaceFlagDecidesWhetherAKnownSymbolIsReadAgain)
{
    ASSERT_EQ(read_dispatched(kSymtSection), 1);
    SymbolDef* fid = sym_find(own(), kSymtFidName);
    const std::string again = "*SYMBOL_LIBRARY Symbols\n*SYMBOL \"Fid \\\"A\\\" \\\\1\"\nANCHOR 7 8\nTYPE 1\n"
                              "*SYMBOL_DRILLS\n*END_SYMBOL_DRILLS\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n";
    // a library file read without replacing keeps the symbol as it is
    std::FILE* f = stream_of(again);
    // Two words are skipped because this reader starts after the section's title, whereas the
    // dispatcher starts right after the head word.
    next_word(f);
    next_word(f);
    EXPECT_EQ(dsn_read_symbol_library(state, 0, 0, f), 1);
    std::fclose(f);
    // The repeated symbol is still read past, as the result of 1 shows, but anchor 7 8 does not
    // displace 100 -200 and the three pads stay.
    EXPECT_EQ(sym_find(own(), kSymtFidName), fid);
    EXPECT_EQ(fid->ref_x, 100);
    EXPECT_EQ(sym_pads(fid)->count, 3);
    // a design read replaces its contents in the same record
    ASSERT_EQ(read_dispatched(again), 1);
    EXPECT_EQ(count(own()), 2);
    // Keeping the same record matters because instances hold a pointer to their symbol; a new
    // record would leave placed instances pointing at the old one.
    EXPECT_EQ(sym_find(own(), kSymtFidName), fid);
    EXPECT_EQ(fid->ref_x, 7);
    EXPECT_EQ(sym_type(fid), 1);
    // The second text has no pads or graphics and an empty drill section, so zero here proves that
    // the old contents are cleared rather than merged with the new.
    EXPECT_EQ(sym_pads(fid)->count, 0);
    EXPECT_EQ(sym_items(fid)->count, 0);
    EXPECT_EQ(sym_drills(fid)->first, nullptr);
}

TEST_F(DesignSymbols, LayerTableAddsMissingLayersAndWritesRunsOnce)
{
    ListHead* layers = sym_layer_list(state);
    ASSERT_NE(layers, nullptr);
    // a pad on a layer type the editor lacks adds the layer after the highest
    lyr_put_type(lyr_find(layers, 4), 0);
    ASSERT_EQ(read_dispatched("*SYMBOL_LIBRARY Symbols\n*SYMBOL \"P\"\n*SYMBOL_PADS 1\n1 2 3 0 11 0\n"
                              "*END_SYMBOLPADS\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n"),
              1);
    LayerRec* mask = lyr_first_of_type(layers, 11);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(lyr_number(mask), 5);
    // an older pad names its layer by number
    ASSERT_EQ(read_dispatched("*SYMBOL_LIBRARY Symbols\n*SYMBOL \"Q\"\n*SYMBOLPADS 1\n1 2 4 9 2 0\n"
                              "*END_SYMBOLPADS\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n"),
              1);
    auto* pad = static_cast<PadNode*>(sym_pads(sym_find(own(), "Q"))->first);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad_layer(pad), lyr_find_existing(layers, 4));
    EXPECT_EQ(pad_layer_scope(pad), 2);

    // two layers of one type and subtype in a row give one record
    lyr_put_type(lyr_find(layers, 6), 11);
    dsn_item_writer_reset();
    std::string table = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_symbol_layers(layers, f), 0); });
    EXPECT_EQ(table, "*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LAYER 11 0\n*END_LAYERS\n");
}

TEST_F(DesignSymbols, DamagedRecordsEndTheirSectionsAndTheEndOfFileStops)
{
    // Each case gives the text, the dispatcher's result and the pads expected in symbol "A". A pad
    // count of -1 means that only the result is checked.
    struct {
        const char* what;
        const char* text;
        int result;
        int pads;
    } cases[] = {
        {"pad record cut short", "*SYMBOL_LIBRARY S\n*SYMBOL \"A\"\n*SYMBOL_PADS 2\n1 2 3 0 0 0\n4 5 x\n"
                                 "*END_SYMBOL\n*END_SYMBOL_LIBRARY\n", 1, 1},
        {"unquoted name runs to the end", "*SYMBOL_LIBRARY S\n*SYMBOL A\n", 1, -1},
        {"end of file inside a symbol", "*SYMBOL_LIBRARY S\n*SYMBOL \"A\"\nANCHOR 1 2\n*SYMBOL_PADS 1\n", 1, 0},
        {"bad layer record", "*SYMBOL_LIBRARY S\n*SYM_LYRS\nSYM_LAYER x\n*END_LAYERS\n*END_SYMBOL_LIBRARY\n", 0, -1},
        {"drills end at another word", "*SYMBOL_LIBRARY S\n*SYMBOL \"A\"\n*SYMBOL_DRILLS\nsym_drill 1 2\n"
                                       "*END_SYMBOL\n*END_SYMBOL_LIBRARY\n", 1, 0},
    };
    // Damage ends the section it is in but keeps what was read before it: in the first case "1 2 3
    // 0 0 0" stays as one pad and "4 5 x" is dropped. A symbol cut off by the end of the file is
    // kept too, while a bad layer record makes the whole read give 0.
    for (const auto& c : cases) {
        // Without this, an "A" left by an earlier case could satisfy the checks of a later one.
        sym_list_clear(state, own());
        EXPECT_EQ(read_dispatched(c.text), c.result) << c.what;
        SymbolDef* a = sym_find(own(), "A");
        if (c.pads < 0)
            continue;
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_EQ(sym_pads(a)->count, c.pads) << c.what;
        EXPECT_EQ(sym_drills(a)->first, nullptr) << c.what;
    }
}

TEST_F(DesignSymbols, LibraryFileReadsBackEqual)
{
    ASSERT_EQ(read_dispatched(kSymtSection), 1);
    // The 1 asks for the library form, which takes every symbol in the list; nothing has been
    // placed here, so the design form would write none.
    std::string file = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_symbol_library(state, 0, 1, f), 0); });
    // every symbol of the list, after the settings, styles and apertures
    EXPECT_NE(file.find("*SETTINGS"), std::string::npos);
    EXPECT_NE(file.find("*APERTURES2"), std::string::npos);
    EXPECT_NE(file.find("*SYMBOL \"Blank name\""), std::string::npos);
    std::FILE* f = stream_of(file);
    // The file reader reports success as 0, unlike the section reader, which gives 1. Reading into
    // list 1 keeps the result apart from the symbols already in list 0.
    EXPECT_EQ(dsn_read_symbol_library_file(state, 1, 1, f), 0);
    std::fclose(f);
    SymbolListHead* library = dsn_symbol_list(state, 1);
    ASSERT_EQ(count(library), 2);
    SymbolDef* fid = sym_find(library, kSymtFidName);
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(sym_pads(fid)->count, 3);
    EXPECT_EQ(sym_items(fid)->count, 2);
    // Writing from list 1 must give the text that list 0 gave, which covers the settings, styles
    // and apertures as well as the symbols.
    std::string again = written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write_symbol_library(state, 1, 1, g), 0); });
    EXPECT_EQ(again, file);
}

// ---- marker points ------------------------------------------------------------------

TEST_F(DesignSymbols, AlignPinsNumberThemselvesPerSide)
{
    ListHead* pins = tf_align_pin_list(state);
    ASSERT_NE(pins, nullptr);
    // A number of -1 asks for the next free one. The three pins on side 1 get 1, 2 and 3, the one
    // on side 2 starts again at 1, and the 3, 3 pin stays at 0.
    AlignPin* a = align_pin_new(state, pins, 1, 1, -1, 0, 0);
    AlignPin* b = align_pin_new(state, pins, 1, 1, -1, 10, 0);
    AlignPin* c = align_pin_new(state, pins, 1, 1, -1, 20, 0);
    AlignPin* bottom = align_pin_new(state, pins, 1, 2, -1, 0, 10);
    AlignPin* origin = align_pin_new(state, pins, 3, 3, -1, 5, 5);
    int number = 0, side = 0;
    align_pin_get(a, nullptr, nullptr, &number, nullptr, nullptr);
    EXPECT_EQ(number, 1);
    align_pin_get(c, nullptr, &side, &number, nullptr, nullptr);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(side, 1);
    align_pin_get(bottom, nullptr, nullptr, &number, nullptr, nullptr);
    EXPECT_EQ(number, 1);
    align_pin_get(origin, nullptr, nullptr, &number, nullptr, nullptr);
    EXPECT_EQ(number, 0);
    // taking pin 2 out: the next top pin is one more than the largest left
    align_pin_undo_unlink(pins, b, a, c);
    tf_align_pin_free(b);
    AlignPin* d = align_pin_new(state, pins, 1, 1, -1, 30, 0);
    align_pin_get(d, nullptr, nullptr, &number, nullptr, nullptr);
    // Pins 1 and 3 remain on this side, so the new one is 3 + 1 = 4; the gap at 2 is not filled.
    EXPECT_EQ(number, 4);
    // Five pins made, one taken out and one added: unlinking has to lower the count for this to
    // hold.
    EXPECT_EQ(pins->count, 5);
}

TEST_F(DesignSymbols, MarkerPointsRoundTripThroughTheDesign)
{
    // The pins are deliberately not in number order, since the writer must keep the list order to
    // reproduce this text.
    const std::string section = "*MARKER_POINTS\nMARKER_POINT 1 1 2 100 200\nMARKER_POINT 2 3 0 -5 -6\n"
                                "MARKER_POINT 1 2 1 7 8\n*END_MARKER_POINTS\n\n";
    ListHead* pins = tf_align_pin_list(state);
    // the head is compared with its letter case
    EXPECT_EQ(read_dispatched("*marker_points\nMARKER_POINT 1 1 2 1 1\n*END_MARKER_POINTS\n"), -1);
    EXPECT_EQ(pins->count, 0);
    EXPECT_EQ(read_dispatched(section), 1);
    EXPECT_EQ(pins->count, 3);
    EXPECT_EQ(written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_marker_points(f, pins), 0); }), section);
    // a number of -1 in the file takes the next free one; stray words pass
    EXPECT_EQ(read_dispatched("*MARKER_POINTS\nstray MARKER_POINT 1 1 -1 0 0\n*END_MARKER_POINTS\n"), 1);
    int number = 0;
    align_pin_get(static_cast<AlignPin*>(pins->last), nullptr, nullptr, &number, nullptr, nullptr);
    EXPECT_EQ(number, 3);

    // the whole design saves them and reopens to the same text
    std::string saved = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "m.pcb"), 0); });
    EXPECT_NE(saved.find("MARKER_POINT 1 1 3 0 0\n*END_MARKER_POINTS\n\n"), std::string::npos);
    // Emptying the job first ensures that the four pins counted after the read can only have come
    // from the saved text.
    app_job_reset(state);
    EXPECT_EQ(tf_align_pin_list(state)->count, 0);
    std::FILE* f = stream_of(saved);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(tf_align_pin_list(state)->count, 4);
    // The same name is passed as in the first write, so a difference in the text can only come
    // from the data.
    EXPECT_EQ(written_by([&](std::FILE* g) { dsn_write(state, g, "m.pcb"); }), saved);
}

TEST_F(DesignSymbols, MarkerSectionReaderAndEmptyLists)
{
    ListHead own_list{};
    std::FILE* f = stream_of("MARKER_POINT 4 7 9 1 2\n*END_MARKER_POINTS\n*NEXT");
    // A head that does not match gives 0 and consumes nothing, which is why the next call can read
    // the section from the same stream.
    EXPECT_EQ(dsn_read_marker_section(state, f, "*MARKER_POINT", &own_list), 0);
    EXPECT_EQ(dsn_read_marker_section(state, f, "*MARKER_POINTS", &own_list), 1);
    EXPECT_EQ(own_list.count, 1);
    // The reader must stop right after the end word, or the section that follows would lose its
    // head.
    EXPECT_EQ(next_word(f), "*NEXT");
    std::fclose(f);
    // a null list reads past the section
    f = stream_of("MARKER_POINT 4 7 9 1 2\n*END_MARKER_POINTS\n*NEXT");
    EXPECT_EQ(dsn_read_marker_points(state, f, nullptr), 1);
    EXPECT_EQ(next_word(f), "*NEXT");
    std::fclose(f);
    align_pin_list_free_points(&own_list);
    // An empty list and a null one both write nothing at all, not even the head and end lines,
    // unlike an empty symbol library.
    EXPECT_EQ(written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write_marker_points(g, &own_list), 0); }), "");
    EXPECT_EQ(written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write_marker_points(g, nullptr), 0); }), "");
}

// ---- symbol instances ---------------------------------------------------------------

TEST_F(DesignSymbols, InstancesRoundTripAndNamesWithBlanksAreQuoted)
{
    // Instances name their symbols, so the library has to be read before them for the names to be
    // found.
    ASSERT_EQ(read_dispatched(kSymtSection), 1);
    const std::string section = "*SYMBOLINSTS\n"
                                "*SYMBOLINST \"Blank name\"\nSYMBOLINST_LOC 10 -20\nSYMBOLINST_ANGLE 90.500000\n"
                                "SYMBOLINST_CONTEXT 3\n*END_SYMBOLINST\n\n"
                                "*SYMBOLINST \"Fid \\\"A\\\" \\\\1\"\nSYMBOLINST_LOC 0 0\n"
                                "SYMBOLINST_ANGLE 0.000000\nSYMBOLINST_CONTEXT 1\n*END_SYMBOLINST\n\n"
                                "*END_SYMBOLINSTS\n\n";
    // This list is local and not the panel's, so TearDown does not free its instances and the test
    // does so at its end.
    ListHead instances{};
    std::FILE* f = stream_of(section);
    std::string head = next_word(f);
    EXPECT_EQ(dsn_read_symbol_instances(state, f, "*SYMBOLINST", &instances), 0);
    EXPECT_EQ(dsn_read_symbol_instances(state, f, head.c_str(), &instances), 1);
    std::fclose(f);
    ASSERT_EQ(instances.count, 2);
    auto* first = static_cast<SymInst*>(instances.first);
    EXPECT_EQ(sym_inst_symbol(first), sym_find(own(), "Blank name"));
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, -20);
    EXPECT_DOUBLE_EQ(first->angle, 90.5);
    EXPECT_EQ(first->status, 3);
    EXPECT_NE(sym_inst_nc_data(first), nullptr);
    EXPECT_EQ(written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write_symbol_instances(state, g, &instances), 0); }),
              section);
    // an instance whose symbol went is left out
    first->symbol = nullptr;
    std::string rest = written_by([&](std::FILE* g) { dsn_write_symbol_instances(state, g, &instances); });
    EXPECT_EQ(rest.find("Blank name"), std::string::npos);
    while (instances.first) {
        auto* inst = static_cast<SymInst*>(instances.first);
        instances.first = inst->next;
        sym_inst_free(state, &inst);
    }
}

TEST_F(DesignSymbols, OlderUnquotedNamesAndUnknownSymbolsAndDrillPaths)
{
    read_dispatched("*SYMBOL_LIBRARY Symbols\n*SYMBOL \"Plain\"\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n");
    ListHead instances{};
    std::FILE* f = stream_of("*SYMBOLINST Missing\nSYMBOLINST_LOC 1 1\nSYMBOLINST_CONTEXT 1\n*END_SYMBOLINST\n"
                             "*SYMBOLINST Plain\nSYMBOLINST_LOC 5 6\n*NC_PATHS\nMILL_PATH 1 2 3\n*END_NC_PATHS\n"
                             "SYMBOLINST_CONTEXT 2\n*END_SYMBOLINST\n*END_SYMBOLINSTS\n*AFTER");
    // The head is passed as a literal because the stream begins after it. "Missing" is not in the
    // library, so its records are read past and no instance is made, leaving one from two.
    EXPECT_EQ(dsn_read_symbol_instances(state, f, "*SYMBOLINSTS", &instances), 1);
    EXPECT_EQ(next_word(f), "*AFTER");
    std::fclose(f);
    ASSERT_EQ(instances.count, 1);
    auto* inst = static_cast<SymInst*>(instances.first);
    EXPECT_EQ(inst->x, 5);
    // The context line comes after the *NC_PATHS block, so a status of 2 shows that reading of the
    // instance went on once that block had ended.
    EXPECT_EQ(inst->status, 2);
    // a plain name is written as the word it was
    std::string text = written_by([&](std::FILE* g) { dsn_write_symbol_instance(state, g, inst); });
    // "Plain" has no blank, so it needs no quotes; the 18 characters are the whole first line with
    // its newline.
    EXPECT_EQ(text.substr(0, 18), "*SYMBOLINST Plain\n");
    sym_inst_free(state, &inst);
}
