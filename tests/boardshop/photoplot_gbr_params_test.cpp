// RS-274-X parameter blocks: format, units, scale, mirror with its offset,
// polarity, layer blocks, the step-and-repeat grid, and a whole file that
// gerbv reads without a complaint.
#include <cstdio>
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "gbr_format_util.h"

namespace {

// Each test writes parameter blocks or data through the RS-274-X writers into a scratch file and
// compares the bytes that reach the disk. SetUp fixes the output format, resets the writer's
// global state and opens the file; the tests then call the writers and read the text back by path
// while the stream is still open. The last test closes the stream itself and hands the finished
// file to gerbv.
class GbrParams : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        Settings* s = state->settings;
        gbr_test::rs274x_format(s, 1, 1);
        // g_gbr_writer outlives a fixture, and the expected texts count on a fresh start, such as
        // the G54D10 before a first flash.
        gbr_writer_layer_reset();
        path_ = home.file("params.gbr");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed open, and WholeFileReadsInGerbv leaves null here once
        // it has closed the file.
        if (file_)
            std::fclose(file_);
        frame_ui::Fixture::TearDown();
    }
    std::string written()
    {
        // The file is read through its path, so bytes still in the stream's buffer would be
        // missing without the flush.
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    // the parameter blocks before the aperture list
    std::string params(int mirrored, const Box* extents, int negative)
    {
        std::fflush(file_);
        // The offset before the call lets one test call this repeatedly and get only the newest
        // blocks.
        long at = std::ftell(file_);
        EXPECT_EQ(rs274x_write_params(state, file_, mirrored, extents, negative, 1.0, 1.0), 0);
        std::string all = written();
        std::string text = all.substr(std::size_t(at));
        std::size_t end = text.find("%IP");
        // Ten characters is the whole last block, as in %IPPOS*% with its CR LF; %IPNEG*% is as
        // long.
        return end == std::string::npos ? text : text.substr(0, end + 10);
    }
    std::string path_;
    std::FILE* file_ = nullptr;
};

TEST_F(GbrParams, HeaderBlocks)
{
    EXPECT_EQ(params(0, nullptr, 0), "%FSLAX23Y23*%\r\n%MOIN*%\r\n%SFA1.000B1.000*%\r\n\r\n%MIA0B0*%\r\n%IPPOS*%\r\n");
    OutputFormats& f = state->settings->formats;
    f.zero[0] = 1;
    f.mode[0] = 1;
    f.unit[0] = 1;
    f.integer_digits[0] = 3;
    f.decimal_digits[0] = 4;
    std::string text = params(0, nullptr, 1);
    // 24 characters cover both lines: 13 + 2 for the format block, 7 + 2 for the units.
    EXPECT_EQ(text.substr(0, 24), "%FSTIX34Y34*%\r\n%MOMM*%\r\n");
    EXPECT_NE(text.find("%IPNEG*%\r\n"), std::string::npos);
    f.zero[0] = 2;
    f.mode[0] = 0;
    EXPECT_EQ(params(0, nullptr, 0).substr(0, 13), "%FSDAX34Y34*%");
}

TEST_F(GbrParams, MirrorWithOffset)
{
    // Left and right are 1 and 3 inches at 12700000 units an inch. Negating A gives -3 to -1, and
    // adding their sum, 4, brings the data back to 1 to 3: hence A4.000.
    Box extents{12700000, 1000, 38100000, 0};
    std::string text = params(1, &extents, 0);
    EXPECT_NE(text.find("%MIA1B0*%\r\n%OFA4.000B0*%\r\n%IPPOS*%"), std::string::npos) << text;
    EXPECT_EQ(g_gbr_writer.mirror_sr, 1);
    // extents unknown: no offset
    text = params(1, nullptr, 0);
    EXPECT_NE(text.find("%MIA1B0*%\r\n%IPPOS*%"), std::string::npos) << text;
}

TEST_F(GbrParams, StepAndRepeatGrid)
{
    const std::int32_t inch = 12700000;
    DbPoint images[6];
    // A full turn of 360 counts as unturned, so this image still fits the grid.
    double angles[6] = {0, 0, 360, 0, 0, 0};
    int k = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            images[k++] = DbPoint{x * 5 * inch, y * 4 * inch};
    SrGrid grid{};
    ASSERT_EQ(rs274x_sr_grid_of(images, angles, 6, &grid), 1);
    EXPECT_EQ(grid.x_count, 3);
    EXPECT_EQ(grid.y_count, 2);
    ASSERT_EQ(rs274x_write_sr(state, file_, grid.x_step, grid.y_step, grid.x_count, grid.y_count), 0);
    // With the mirror flag set, the same column step is written negative, I-5 for I5.
    g_gbr_writer.mirror_sr = 1;
    ASSERT_EQ(rs274x_write_sr(state, file_, grid.x_step, grid.y_step, grid.x_count, grid.y_count), 0);
    EXPECT_EQ(written(), "%SRX3Y2I5J4*%\r\n%SRX3Y2I-5J4*%\r\n");

    // one image turned, one missing, uneven steps: no grid, counts 1
    angles[4] = 90.0;
    EXPECT_EQ(rs274x_sr_grid_of(images, angles, 6, &grid), 0);
    // A refusal overwrites the grid found above rather than leaving its 3 by 2 counts and steps.
    EXPECT_EQ(grid.x_count, 1);
    EXPECT_EQ(grid.x_step, 0);
    angles[4] = 0.0;
    EXPECT_EQ(rs274x_sr_grid_of(images, angles, 5, &grid), 0);
    // The third column moves in both rows, so the rows still match and only the spacing fails: 5
    // inches, then 6.
    images[2].x = 11 * inch;
    images[5].x = 11 * inch;
    EXPECT_EQ(rs274x_sr_grid_of(images, angles, 6, &grid), 0);
    // a single image is a one by one grid at its own offset
    ASSERT_EQ(rs274x_sr_grid_of(images + 4, angles, 1, &grid), 1);
    EXPECT_EQ(grid.x_step, 5 * inch);
    EXPECT_EQ(grid.y_step, 4 * inch);
}

TEST_F(GbrParams, PolarityBlocksForceBothWords)
{
    gbr_write_flash(state, 0, 0, 0, file_);
    ASSERT_EQ(rs274x_write_lpc(state, file_), 0);
    // The point is unchanged, yet after %LPC both X0 and Y0 are written again; the aperture
    // selection is not.
    gbr_write_flash(state, 0, 0, 0, file_);
    ASSERT_EQ(rs274x_write_lpd(state, file_), 0);
    ASSERT_EQ(rs274x_write_ln(state, file_, "Top"), 0);
    EXPECT_EQ(written(), "G54D10*\r\nX0Y0D03*\r\n%LPC*%\r\nX0Y0D03*\r\n%LPD*%\r\n%LNTop*%\r\n");
}

TEST_F(GbrParams, WholeFileReadsInGerbv)
{
    if (std::string(KORVEL_GERBV).empty())
        GTEST_SKIP() << "gerbv missing";
    ASSERT_EQ(gbr_write_header(state, file_, nullptr, nullptr), 0);
    ASSERT_EQ(rs274x_write_params(state, file_, 0, nullptr, 0, 1.0, 1.0), 0);
    char def[64];
    // D10 has to be defined before the flash below uses it.
    std::fprintf(file_, "%%ADD10%s*%%\r\n", ad_round_text(state, 127000, def));
    ASSERT_EQ(rs274x_write_ln(state, file_, "Top"), 0);
    ASSERT_EQ(rs274x_write_lpd(state, file_), 0);
    ASSERT_EQ(gbr_write_flash(state, 1270000, 1270000, 0, file_), 0);
    ASSERT_EQ(gbr_write_circle(state, file_, 2540000, 2540000, 1270000, 0), 0);
    ASSERT_EQ(gbr_write_box(state, file_, Box{0, 6350000, 1270000, 5080000}), 0);
    ASSERT_EQ(rs274x_write_lpc(state, file_), 0);
    // This clear box lies 0.02 inch inside each edge of the dark one, leaving a frame.
    ASSERT_EQ(gbr_write_box(state, file_, Box{254000, 6096000, 1016000, 5334000}), 0);
    ASSERT_EQ(gbr_write_m02(state, file_), 0);
    std::fclose(file_);
    // Keeps TearDown from closing the stream a second time.
    file_ = nullptr;
    std::string png = path_ + ".png";
    std::string err = apt_test::capture(std::string(KORVEL_GERBV) + " -x png -D 100 -o '" + png + "' '" + path_ +
                                        "' 2>&1");
    EXPECT_EQ(err, "");
    EXPECT_FALSE(frame_test::read_file(png).empty());
}

}  // namespace
