// Gerber coordinate words and blocks: zero suppression and read-back,
// modal coordinates, flashes, arcs and circles, filled outlines, the
// comment header, line ends, the format guard and failed writes.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame_ui_fixture.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

class GbrBlocks : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        // Inches with leading zeros dropped, 2 integer and 3 decimal digits. An inch is 12700000
        // units, so one output step is 12700 units and 1270000 (0.1 inch) is written as 100.
        set_format(0, 0, 2, 3);
        Settings* s = state->settings;
        s->formats.mode[0] = 0;
        s->formats.type[0] = 0;
        s->export_eob[0] = '*';
        s->export_cr = 1;
        s->export_modal[0] = 1;
        s->export_photo_expose = 0;
        s->export_hdr_comments = 1;
        // The writer state is global and outlives a test. Without both resets, a position or
        // aperture left by an earlier test would suppress words expected here.
        gbr_writer_export_reset();
        gbr_writer_layer_reset();
        path_ = home.file("out.gbr");
        // Binary mode keeps the \r\n pairs exactly as the writers send them.
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp stopped on a failed open, so file_ can be
        // null here.
        if (file_)
            std::fclose(file_);
        frame_ui::Fixture::TearDown();
    }
    void set_format(int unit, int zero, int integer, int decimal)
    {
        OutputFormats& f = state->settings->formats;
        f.unit[0] = unit;
        f.zero[0] = zero;
        f.integer_digits[0] = integer;
        f.decimal_digits[0] = decimal;
    }
    // what was written so far
    std::string written()
    {
        // The file is read back through its path while file_ is still open, so blocks held in the
        // stdio buffer must be pushed out first.
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    std::string path_;
    std::FILE* file_ = nullptr;
};

// One value in database units with its expected text for each zero mode: 0 drops leading zeros, 1
// drops trailing zeros, 2 keeps the full width.
struct GbrBlocksCoordCase {
    int unit, integer, decimal;
    std::int32_t value;
    const char* leading;
    const char* trailing;
    const char* none;
};

TEST_F(GbrBlocks, CoordinateTextsAndReadBack)
{
    // In row three, -6350000 is -500 steps, -00500 at full width; dropping leading zeros gives
    // -500, dropping trailing ones -005. Half a step (6350) rounds away from zero on both signs,
    // and zero keeps one digit when zeros are suppressed.
    const GbrBlocksCoordCase cases[] = {
        {0, 2, 3, 12700, "1", "00001", "00001"},
        {0, 2, 3, 12700000, "1000", "01", "01000"},
        {0, 2, 3, -6350000, "-500", "-005", "-00500"},
        {0, 2, 3, 6350, "1", "00001", "00001"},
        {0, 2, 3, -6350, "-1", "-00001", "-00001"},
        {1, 3, 3, 500000, "1000", "001", "001000"},
        {0, 2, 3, 0, "0", "0", "00000"},
    };
    for (const auto& c : cases) {
        const char* expect[3] = {c.leading, c.trailing, c.none};
        for (int zero = 0; zero < 3; ++zero) {
            set_format(c.unit, zero, c.integer, c.decimal);
            EXPECT_STREQ(gbr_coord_text(state, c.value, 0), expect[zero]) << c.value << " zero " << zero;
        }
    }
    // the trailing text of -0.5 inch reads back whole; half a step rounds away
    set_format(0, 1, 2, 3);
    EXPECT_EQ(gbr_coord_readback(state, -6350000), -6350000);
    EXPECT_EQ(gbr_coord_readback(state, 6350), 12700);
    set_format(1, 0, 3, 3);
    // At 3.3 metric a millimetre is 500000 units and a step is 500, so 500123 is 1000.246 steps
    // and comes back as 1000 steps. Below, -499 is nearly a whole step and becomes -500.
    EXPECT_EQ(gbr_coord_readback(state, 500123), 500000);
    DbPoint p = gbr_coord_pair(state, 12700001, -499);
    EXPECT_EQ(p.x, 12700000);
    EXPECT_EQ(p.y, -500);
    // an unknown unit scales to nothing
    set_format(5, 0, 2, 3);
    EXPECT_EQ(gbr_coord_scale(state, 12700000, 0), 0.0);
}

TEST_F(GbrBlocks, CircleAtTheStartOfALayerBody)
{
    ASSERT_EQ(gbr_write_circle(state, file_, 0, 0, 1270000, 0), 0);
    EXPECT_EQ(written(), "G54D10*\r\nX100Y0D02*\r\nG75*\r\nG03X100Y0I-100D01*\r\n");
    // G75 once per file
    ASSERT_EQ(gbr_write_circle(state, file_, 0, 0, 2540000, 0), 0);
    // The first circle took 47 bytes. The second move omits the unchanged Y and the aperture
    // selection, yet the G03 block still carries both end coordinates.
    EXPECT_EQ(written().substr(47), "X200D02*\r\nG03X200Y0I-200D01*\r\n");
}

TEST_F(GbrBlocks, ModalFlashesWriteOnlyWhatChanged)
{
    ASSERT_EQ(gbr_write_flash(state, 1270000, 2540000, 3, file_), 0);
    ASSERT_EQ(gbr_write_flash(state, 1270000, 3810000, 3, file_), 0);
    // A flash repeated on the same spot must still expose, so its block keeps a coordinate word
    // (Y300) although neither axis changed.
    ASSERT_EQ(gbr_write_flash(state, 1270000, 3810000, 3, file_), 0);
    ASSERT_EQ(gbr_write_flash(state, 2540000, 3810000, 4, file_), 0);
    EXPECT_EQ(written(), "G54D13*\r\nX100Y200D03*\r\nY300D03*\r\nY300D03*\r\nG54D14*\r\nX200D03*\r\n");
}

TEST_F(GbrBlocks, IncrementalModeStartsAbsoluteWithBothWords)
{
    state->settings->formats.mode[0] = 1;
    gbr_write_flash(state, 1270000, 1270000, 0, file_);
    // X moves from 100 to 200 and is written as the difference, 100; the zero Y difference is
    // omitted.
    gbr_write_flash(state, 2540000, 1270000, 0, file_);
    gbr_writer_layer_reset();
    // With this flag set, the next flash gives its full position, X200Y100, instead of a
    // difference, even though the mode is still incremental.
    g_gbr_writer.force_absolute = 1;
    gbr_write_flash(state, 2540000, 1270000, 0, file_);
    EXPECT_EQ(written(), "G54D10*\r\nX100Y100D03*\r\nX100D03*\r\nG54D10*\r\nX200Y100D03*\r\n");
}

TEST_F(GbrBlocks, PhotoExposeFlashes)
{
    state->settings->export_photo_expose = 1;
    gbr_write_flash(state, 0, 0, 1, file_);
    gbr_write_flash(state, 1270000, 0, 1, file_);
    // In this mode G55 is written once after the aperture selection, and D03 becomes modal: the
    // second flash is just X100, whereas ordinary flashes repeat D03 in every block.
    EXPECT_EQ(written(), "G54D11*\r\nG55*\r\nX0Y0D03*\r\nX100*\r\n");
}

TEST_F(GbrBlocks, StrokesAndOutlines)
{
    ListHead* line = vtx_list_new();
    vtx_append(line, 0, 0, 0);
    vtx_append(line, 1270000, 0, 0);
    vtx_append(line, 1270000, 1270000, 0);
    // D01 is modal within a stroke, so the second draw is only Y100. The writers leave the vertex
    // list to the caller: it is reused for the polygon and void below and freed here once.
    ASSERT_EQ(gbr_write_polyline(file_, state, line, 2), 0);
    // RS-274-D fills with G36/G37 and notes the polygon; RS-274-X leaves it to the polygon pass
    ASSERT_EQ(gbr_write_polygon(state, file_, line, 0), 0);
    EXPECT_EQ(g_gbr_writer.polygon_warnings, 1);
    state->settings->formats.type[0] = 1;
    // Taken before the RS-274-X call, which has to succeed without adding a byte.
    std::string before = written();
    ASSERT_EQ(gbr_write_polygon(state, file_, line, 0), 0);
    EXPECT_EQ(written(), before);
    // With modal output off, each draw repeats X, Y and D01, but G01 still appears just on the
    // first draw of the outline.
    state->settings->export_modal[0] = 0;
    ASSERT_EQ(gbr_write_void(state, file_, line, 1), 0);
    vtx_list_free(line, 1);
    EXPECT_EQ(written(), "G54D12*\r\nX0Y0D02*\r\nG01X100D01*\r\nY100*\r\n"
                         "G36*\r\nX0Y0D02*\r\nG01X100D01*\r\nY100*\r\nG37*\r\n"
                         "G36*\r\nX0Y0D02*\r\nG01X100Y0D01*\r\nX100Y100D01*\r\nG37*\r\n");
}

TEST_F(GbrBlocks, BoxIsAFilledOutline)
{
    // The corners are 0,0 and 200,100 in output steps. The outline goes round all four and returns
    // to its start, which gives the closing Y0 block.
    ASSERT_EQ(gbr_write_box(state, file_, Box{0, 1270000, 2540000, 0}), 0);
    EXPECT_EQ(written(), "G36*\r\nX0Y0D02*\r\nG01X200D01*\r\nY100*\r\nX0*\r\nY0*\r\nG37*\r\n");
}

TEST_F(GbrBlocks, EndOfBlockWithoutLineFeed)
{
    state->settings->export_cr = 0;
    gbr_write_m02(state, file_);
    // A line feed as the end-of-block character goes out as \r\n even with export_cr off, while
    // '*' with export_cr off gets no line end at all.
    state->settings->export_eob[0] = '\n';
    gbr_write_d02(state, file_);
    EXPECT_EQ(written(), "M02*D02\r\n");
}

TEST_F(GbrBlocks, HeaderLines)
{
    std::strcpy(state->file_names[state->current_editor], "demo.pcb");
    ASSERT_EQ(gbr_write_header(state, file_, nullptr, "Top side"), 0);
    std::string text = written();
    // The first line holds build text that varies, so it is checked only in pieces; the exact
    // comparison starts after its four-character ending.
    std::size_t first = text.find(" *\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.substr(0, 4), "G04 ");
    EXPECT_NE(text.substr(0, first).find("(Build "), std::string::npos);
    EXPECT_EQ(text.substr(first + 4), "G04 Database: demo.pcb *\r\nG04  *\r\nG04 Composite: Top side *\r\n");
    state->settings->export_hdr_comments = 0;
    ASSERT_EQ(gbr_write_header(state, file_, nullptr, nullptr), 0);
    EXPECT_EQ(written(), text);
}

TEST_F(GbrBlocks, ArcMergeQuestionCancelEndsTheLayer)
{
    set_format(0, 0, 2, 1);
    // ends 0.2 mil apart: both read back to the same tenth of an inch
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {plat::ui::key(plat::VK_ESCAPE)});
    // At 2.1 a step is 1270000 units, so ends 2540 apart become the same point, and a
    // multi-quadrant arc with equal ends is drawn as a full circle. The question comes before any
    // output, so cancelling leaves even the aperture selection unwritten.
    EXPECT_EQ(gbr_write_arc(state, file_, 0, 0, 1270000, 0, 1270000, 2540, 0), 1);
    EXPECT_EQ(written(), "");
    // a full circle never asks
    EXPECT_EQ(gbr_write_arc(state, file_, 0, 0, 1270000, 0, 1270000, 0, 0), 0);
    EXPECT_EQ(written(), "G54D10*\r\nX1Y0D02*\r\nG75*\r\nG03X1Y0I-1D01*\r\n");
}

// Start, end and centre of an arc, and whether it must raise the merge question. The offsets are i
// = cx - sx and j = cy - sy.
struct GbrBlocksDiagonalArc {
    const char* name;
    std::int32_t sx, sy, ex, ey, cx, cy;
    bool asks;
};

TEST_F(GbrBlocks, DiagonalArcEndsAreComparedOnTheAxisTheCentreOffsetPicks)
{
    // 2.1 inch: one step is 1270000; ends 0.2 mil apart read back alike
    set_format(0, 0, 2, 1);
    // Only one axis is compared: y when |i| > |j|, otherwise x, ties included. In the first row i
    // is -1270000 and j is 2540000, so x is compared; both ends read back as 1 and the question
    // comes. In the second row j is 100000, so y is compared, 0 against 2, and nothing is asked.
    const GbrBlocksDiagonalArc cases[] = {
        {"x merges, |i| < |j|: x compared", 1270000, 0, 1272540, 2540000, 0, 2540000, true},
        {"x merges, |i| > |j|: y compared", 1270000, 0, 1272540, 2540000, 0, 100000, false},
        {"y merges, |i| > |j|: y compared", 0, 1270000, 2540000, 1272540, 2540000, 0, true},
        {"y merges, |i| < |j|: x compared", 0, 1270000, 2540000, 1272540, 100000, 0, false},
        {"x merges, |i| = |j|: x compared", 1270000, 0, 1272540, 2540000, 0, 1270000, true},
        {"y merges, |i| = |j|: x compared", 0, 1270000, 2540000, 1272540, 1270000, 2540000, false},
        {"ends apart on both axes", 0, 0, 2540000, 2540000, 2540000, 0, false},
    };
    for (const auto& c : cases) {
        gbr_writer_layer_reset();
        // a question is cancelled, which writes nothing and ends the layer
        if (c.asks)
            plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {plat::ui::key(plat::VK_ESCAPE)});
        EXPECT_EQ(gbr_write_arc(state, file_, c.cx, c.cy, c.sx, c.sy, c.ex, c.ey, 0), c.asks ? 1 : 0) << c.name;
        // Catches a question raised in a row that expects none.
        EXPECT_EQ(plat::unexpected_report(), "") << c.name;
    }
}

TEST_F(GbrBlocks, DiagonalArcMergeAnswers)
{
    set_format(0, 0, 2, 1);
    // OK writes the arc as it is: move to the start, G03 to the end with
    // both words and the centre offsets
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {plat::ui::click(1998)});
    ASSERT_EQ(gbr_write_arc(state, file_, 0, 2540000, 1270000, 0, 1272540, 2540000, 0), 0);
    EXPECT_EQ(written(), "G54D10*\r\nX1Y0D02*\r\nG75*\r\nG03X1Y2I-1J2D01*\r\n");
    // Ignore All writes it and asks no more in this layer
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {plat::ui::click(1992)});
    // The question returns here because the earlier OK covered that one arc only; Ignore All is
    // what sets the flag that silences the next one.
    ASSERT_EQ(gbr_write_arc(state, file_, 2540000, 0, 0, 1270000, 2540000, 1272540, 0), 0);
    EXPECT_EQ(g_gbr_writer.ignore_arc_merges, 1);
    ASSERT_EQ(gbr_write_arc(state, file_, 0, 2540000, 1270000, 0, 1272540, 2540000, 0), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // a new layer asks again
    gbr_writer_layer_reset();
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {plat::ui::key(plat::VK_ESCAPE)});
    EXPECT_EQ(gbr_write_arc(state, file_, 0, 2540000, 1270000, 0, 1272540, 2540000, 0), 1);
}

TEST_F(GbrBlocks, CoordinateBeyondTheFormatStopsTheExport)
{
    plat::expect_box("does not fit the output format", plat::IDOK);
    // 10 inches need 2 integer digits
    set_format(0, 0, 1, 3);
    // The aperture selection is already out when the coordinate is checked, so G54D10 remains in
    // the file but no part of the flash does.
    EXPECT_EQ(gbr_write_flash(state, 127000000, 0, 0, file_), 1);
    EXPECT_EQ(g_gbr_writer.format_stop, 1);
    // The origin would fit, yet it is refused without a second box because format_stop stays set.
    EXPECT_EQ(gbr_write_flash(state, 0, 0, 0, file_), 1);
    EXPECT_EQ(written(), "G54D10*\r\n");
    bool named = false;
    for (const auto& e : plat::ui_log())
        if (e.kind == "box" && e.text.find("X127000000 ") != std::string::npos &&
            e.text.find("1 integer and 3 decimal") != std::string::npos)
            named = true;
    EXPECT_TRUE(named);
}

// The centre offsets of an arc get the guard that coordinates get: ends
// that fit with an I or J that does not stop the export before any word of
// the arc is written.
TEST_F(GbrBlocks, ArcCentreOffsetBeyondTheFormatStopsTheExport)
{
    struct Case {
        const char* what;
        std::int32_t cx, cy, sx, sy;  // a full circle through the start point
        const char* named;
    };
    // 1 integer digit: the ends at 1 inch fit, an offset of 12 inches does not
    const Case cases[] = {
        {"I", -139700000, 0, 12700000, 0, "I-152400000 J0 "},
        {"J", 0, -139700000, 0, 12700000, "I0 J-152400000 "},
        {"both", -139700000, -139700000, 12700000, 12700000, "I-152400000 J-152400000 "},
    };
    set_format(0, 0, 1, 3);
    for (const Case& c : cases) {
        const std::size_t logged = plat::ui_log().size();
        // Clears the stop left by the previous row; otherwise this row would be refused before
        // reaching its own check.
        gbr_writer_export_reset();
        gbr_writer_layer_reset();
        // The rows share one file, so each compares only what it added.
        std::size_t before = written().size();
        plat::expect_box("does not fit the output format", plat::IDOK);
        EXPECT_EQ(gbr_write_arc(state, file_, c.cx, c.cy, c.sx, c.sy, c.sx, c.sy, 0), 1) << c.what;
        EXPECT_EQ(g_gbr_writer.format_stop, 1) << c.what;
        EXPECT_EQ(written().substr(before), "G54D10*\r\n") << c.what;
        // later blocks of the layer are refused as well
        EXPECT_EQ(gbr_write_flash(state, 0, 0, 0, file_), 1) << c.what;
        EXPECT_EQ(written().substr(before), "G54D10*\r\n") << c.what;
        ASSERT_EQ(plat::ui_log().size(), logged + 1) << c.what;
        const plat::UiLogEntry& box = plat::ui_log().back();
        EXPECT_EQ(box.kind, "box") << c.what;
        EXPECT_NE(box.text.find(c.named), std::string::npos) << c.what << ": " << box.text;
        EXPECT_NE(box.text.find("1 integer and 3 decimal"), std::string::npos) << c.what;
    }
    // an offset that fits is written whole
    gbr_writer_export_reset();
    gbr_writer_layer_reset();
    std::size_t before = written().size();
    // The centre is at -5 inches with a 6 inch radius: the start is at 1 inch (X1000) and the
    // offset is -6 inches (I-6000), which one integer digit can hold.
    EXPECT_EQ(gbr_write_circle(state, file_, -63500000, 0, 76200000, 0), 0);
    EXPECT_EQ(written().substr(before), "G54D10*\r\nX1000Y0D02*\r\nG75*\r\nG03X1000Y0I-6000D01*\r\n");
}

TEST_F(GbrBlocks, FailedWriteIsReported)
{
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Writes to /dev/full fail for lack of space. Without buffering the failure happens inside
    // gbr_write_d03; a buffered stream could hide it until fclose. The buffering mode has to be
    // set before the first write.
    std::setvbuf(full, nullptr, _IONBF, 0);
    plat::expect_box("Error writing the Gerber output file.", plat::IDOK);
    EXPECT_EQ(gbr_write_d03(state, full), 1);
    std::fclose(full);
}

}  // namespace
