// GenCAD export output: the primitives (quoting, numbers in mils and in
// hundredths of a millimetre) and the pads the aperture shapes write through
// the pad writers, with hand-computed expected lines; a file that cannot be
// written.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"

namespace {

// Database units in one mil. A hundredth of a millimetre is 5000 of them, as the metric check
// below shows.
constexpr std::int32_t kGcwMil = 12700;

// Output goes to one temporary file for the whole test, and written() hands it out piece by piece.
// The export state is global, so it is cleared before and after each test to keep units and stream
// from carrying over.
class GencadWrite : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        file = std::tmpfile();
        g_gencad_export = {};
        // The gencad_put_ functions take no stream and write to this one, while the pad writers
        // are passed theirs.
        g_gencad_export.out = file;
    }
    void TearDown() override
    {
        // Cleared before the file is closed, so the global state never holds a closed stream.
        g_gencad_export = {};
        std::fclose(file);
        design_test::StartedDesign::TearDown();
    }
    // what was written since the last call
    std::string written()
    {
        // C requires a flush or a seek when a stream turns from writing to reading.
        std::fflush(file);
        // The position is the end of the output, because each call leaves the stream there.
        const long end = std::ftell(file);
        std::string text(static_cast<std::size_t>(end - mark), '\0');
        std::fseek(file, mark, SEEK_SET);
        if (!text.empty()) {
            EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
        }
        mark = end;
        // The seek is needed again between reading and writing, and puts the next output after the
        // old.
        std::fseek(file, end, SEEK_SET);
        return text;
    }
    // the pad an aperture of these parameters writes, with its inexact flag
    std::string pad(int type, std::int32_t x, std::int32_t y, double rotation, int placement, int* inexact)
    {
        Aperture* a = apt_from_params(type, x, y, rotation, nullptr, nullptr);
        EXPECT_NE(a, nullptr);
        *inexact = 0;
        // The flag was zeroed just before, so a 1 afterwards was set by the writer.
        EXPECT_EQ(apt_write_gencad(a, file, "P1", inexact, placement), 0);
        apt_delete(a);
        return written();
    }
    std::FILE* file = nullptr;
    long mark = 0;
};

TEST_F(GencadWrite, PrimitivesQuoteWordsWithBlanksAndWriteNumbersInFileUnits)
{
    EXPECT_EQ(gencad_put_word("plain") | gencad_put_word("two words") | gencad_put_word(nullptr) |
                  gencad_put_last("tab\there") | gencad_put_keyword(kGcIntertrack) | gencad_put_last("x"),
              0);
    // A tab calls for quotes just as a blank does, and a null word leaves no trace, not even a
    // separator.
    EXPECT_EQ(written(), "plain \"two words\" \"tab\there\"\nINTERTRACK x\n");
    EXPECT_EQ(gencad_put_real(90.0) | gencad_put_number(20 * kGcwMil) | gencad_put_number_last(254000), 0);
    EXPECT_EQ(written(), " 90.000   20.000   20.000\n");
    // The setting takes effect only through gencad_export_units, so it is changed first. Then
    // 500000 / 5000 gives 100.000 and -25000 / 5000 gives -5.000.
    state->settings->unit_system = 1;
    gencad_export_units(state);
    EXPECT_EQ(gencad_put_point_last(500000, -25000) | gencad_put_newline(), 0);
    EXPECT_EQ(written(), " 100.000   -5.000\n\n");
    state->settings->unit_system = 0;
    gencad_export_units(state);
    EXPECT_EQ(g_gencad_export.mm100, 0);
}

TEST_F(GencadWrite, AperturesWriteTheirPadShapes)
{
    struct Case {
        const char* name;
        int type;
        std::int32_t x, y;
        double rotation;
        int placement;
        std::string text;  // empty: only the head is checked
        const char* head;
        int inexact;
    };
    // Rectangles give the lower left corner, then the size: 40 by 20 turned by 90 degrees starts
    // at -10, -20, and an equal placement angle cancels the turn. An oblong's arcs have half the
    // short side as radius, and its straight sides reach half the difference: 30 by 60 gives 15
    // and 15, 60 by 20 gives 10 and 20. The thermal keeps only its outer circle and is therefore
    // flagged inexact. For the donut, 40 * 7/8 = 35 across, a radius of 17.5.
    const Case cases[] = {
        {"rectangle at 90 degrees", kAptRectangle, 40 * kGcwMil, 20 * kGcwMil, 90.0, 0,
         "PAD P1 RECTANGULAR  0\nRECTANGLE  -10.000   -20.000   20.000   40.000  \n", nullptr, 0},
        {"rectangle turned back by its placement", kAptRectangle, 40 * kGcwMil, 20 * kGcwMil, 90.0, 90,
         "PAD P1 RECTANGULAR  0\nRECTANGLE  -20.000   -10.000   40.000   20.000  \n", nullptr, 0},
        {"rectangle at 45 degrees", kAptRectangle, 40 * kGcwMil, 20 * kGcwMil, 45.0, 0, "", "PAD P1 POLYGON  0\nLINE ", 1},
        {"halves rounded toward zero", kAptRectangle, 2 * kGcwMil + 1, 4 * kGcwMil + 3, 0.0, 0,
         "PAD P1 RECTANGULAR  0\nRECTANGLE  -1.000   -2.000   2.000   4.000  \n", nullptr, 0},
        {"vertical oblong", kAptOblong, 30 * kGcwMil, 60 * kGcwMil, 0.0, 0,
         "PAD P1 FINGER  0\n"
         "LINE  15.000   -15.000   15.000   15.000\n"
         "ARC  15.000   15.000   -15.000   15.000   0.000   15.000\n"
         "LINE  -15.000   15.000   -15.000   -15.000\n"
         "ARC  -15.000   -15.000   15.000   -15.000   0.000   -15.000\n",
         nullptr, 0},
        {"horizontal oblong", kAptOblong, 60 * kGcwMil, 20 * kGcwMil, 0.0, 0,
         "PAD P1 FINGER  0\n"
         "LINE  -20.000   -10.000   20.000   -10.000\n"
         "ARC  20.000   -10.000   20.000   10.000   20.000   0.000\n"
         "LINE  20.000   10.000   -20.000   10.000\n"
         "ARC  -20.000   10.000   -20.000   -10.000   -20.000   0.000\n",
         nullptr, 0},
        {"round", kAptRound, 50 * kGcwMil, 0, 0.0, 0, "PAD P1 ROUND  0\nCIRCLE  0.000   0.000   25.000  \n", nullptr, 0},
        {"thermal", kAptThermal, 50 * kGcwMil, 30 * kGcwMil, 0.0, 0, "PAD P1 ROUND  0\nCIRCLE  0.000   0.000   25.000  \n",
         nullptr, 1},
        // the ring's middle line as the import reads it: 7/8 of the outer diameter
        {"donut", kAptDonut, 40 * kGcwMil, 20 * kGcwMil, 0.0, 0, "PAD P1 ANNULAR  0\nCIRCLE  0.000   0.000   17.500  \n",
         nullptr, 0},
        {"octagon", kAptOctagon, 40 * kGcwMil, 0, 0.0, 0, "", "PAD P1 OCTAGON  0\nLINE ", 0},
    };
    for (const Case& c : cases) {
        int inexact = -1;
        const std::string text = pad(c.type, c.x, c.y, c.rotation, c.placement, &inexact);
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text) << c.name;
        } else {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(text.rfind(c.head, 0), 0u) << c.name << "\n" << text;
        }
        EXPECT_EQ(inexact, c.inexact) << c.name;
    }
}

TEST_F(GencadWrite, OutlinesJoinConsecutiveVerticesOnly)
{
    ListHead* list = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {10 * kGcwMil, 0}, {10 * kGcwMil, 10 * kGcwMil}})
        vtx_append(list, x, y, 0);
    // Three vertices give three lines, the last one leading back to the first vertex, so the list
    // need not repeat it.
    ASSERT_EQ(gencad_pad_polygon("T", list, file), 0);
    EXPECT_EQ(written(), "PAD T POLYGON  0\n"
                         "LINE  0.000   0.000   10.000   0.000\n"
                         "LINE  10.000   0.000   10.000   10.000\n"
                         "LINE  10.000   10.000   0.000   0.000\n");
    vtx_list_free(list, 1);
}

TEST_F(GencadWrite, AFileThatCannotBeWrittenStopsWithAMessage)
{
    // Writing to a stream opened for reading fails at once, which needs no full disk or protected
    // file.
    std::FILE* read_only = std::fopen("/dev/null", "r");
    ASSERT_NE(read_only, nullptr);
    plat::expect_box("The GenCAD file cannot be written.", plat::IDOK);
    EXPECT_EQ(gencad_pad_round("P", 10 * kGcwMil, read_only), 1);
    // No expectation left over means that the box really was shown.
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::fclose(read_only);
    // The stream just closed must not stay in the export state, whatever the writer left there.
    g_gencad_export.out = file;
}

// A ring written as an ANNULAR pad and read back keeps its outer diameter:
// the import takes the circle for the ring's middle line (8/7 of it across).
TEST_F(GencadWrite, AnAnnularPadReadBackKeepsTheRingsOuterDiameter)
{
    int inexact = 0;
    const std::string text = pad(kAptDonut, 40 * kGcwMil, 30 * kGcwMil, 0.0, 0, &inexact);
    const std::string path = home.file("ring.cad");
    // USER 1000 means 1000 units to the inch, so the mils written by the pad are read back at the
    // same scale. The pad text ends with a line feed, which puts $ENDPADS on its own line.
    frame_test::write_file(path, "$HEADER\nGENCAD 1.4\nUNITS USER 1000\n$ENDHEADER\n$PADS\n" + text + "$ENDPADS\n");
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    Aperture* ring = nullptr;
    // The ring's index is not known beforehand, so it is found by type; the last index is itself a
    // valid entry.
    for (int i = 0; i <= apt_table_last_index(state->apertures); ++i)
        if (apt_table_entry_type(state->apertures, i) == kAptDonut)
            ring = apt_table_get(state->apertures, i);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(static_cast<AptDonut*>(ring)->outer, 40 * kGcwMil);
    // The file holds one circle and no inner diameter. From 35 across the import makes 35 * 8/7 =
    // 40 outside and, 5 in from the middle line, 30 inside. The inner size returns only because 30
    // is 3/4 of 40; the donut with 20 inside in the table above writes the same circle.
    EXPECT_EQ(static_cast<AptDonut*>(ring)->inner, 30 * kGcwMil);
}

}  // namespace
