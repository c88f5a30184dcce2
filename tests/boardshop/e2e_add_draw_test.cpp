// The drawing Add commands end to end: the program run headless on a small
// board with tests/data/macro/add_draw.mac draws lines, a rectangle,
// circles and arcs (some sectorized), exports the layer in RS-274-X, prints
// its page and saves the design. The saved drawn items and the Gerber text
// equal their hand-checked goldens, and gerbv's picture of the Gerber file
// agrees with the printed page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/design.h"
#include "model/model.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

constexpr double kAdUnitsPerInch = 12700000.0;
constexpr int kAdPageDpi = 150 * 2;  // the page printer's 150 dpi at 2:1

class E2eAddDraw : public design_test::StartedDesign {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new frame_test::TempDir;
        frame_test::write_file(dir_->file("board.pcb"),
                               frame_test::read_file(e2e_source("tests/data/design/add_draw.pcb")));
        frame_test::write_file(dir_->file("draw.mac"),
                               frame_test::read_file(e2e_source("tests/data/macro/add_draw.mac")));
        status_ = e2e_run_program(dir_->path(), "/M draw.mac board.pcb");
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string file(const std::string& name) { return dir_->file(name); }
    static std::string err() { return frame_test::read_file(dir_->file("stderr.txt")); }

    static frame_test::TempDir* dir_;
    static int status_;
};

frame_test::TempDir* E2eAddDraw::dir_ = nullptr;
int E2eAddDraw::status_ = -1;

// the lines from the section head to its end word
std::string ad_section(const std::string& text, const std::string& head, const std::string& end)
{
    const std::size_t from = text.find(head + "\n");
    const std::size_t to = text.find(end + "\n", from == std::string::npos ? 0 : from);
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return text.substr(from, to + end.size() + 1 - from);
}

void ad_expect_text(const std::string& got, const std::string& want, const std::string& name)
{
    ASSERT_FALSE(want.empty()) << name;
    if (got == want)
        return;
    const std::vector<std::string> a = e2e_lines(want), b = e2e_lines(got);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    ADD_FAILURE() << name << ": line " << i + 1 << " is \"" << (i < b.size() ? b[i] : "(end)")
                  << "\", the golden text has \"" << (i < a.size() ? a[i] : "(end)") << "\"";
}

TEST_F(E2eAddDraw, SavedItemsAndGerberEqualTheirGoldens)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string saved = frame_test::read_file(file("saved.pcb"));
    ad_expect_text(ad_section(saved, "*GRAPHIC", "*END_GRAPHIC"),
                   frame_test::read_file(e2e_source("tests/golden/add_draw/graphic.txt")), "graphic section");
    ad_expect_text(frame_test::read_file(file("top.gbr")),
                   frame_test::read_file(e2e_source("tests/golden/add_draw/top.gbr")), "top.gbr");
}

TEST_F(E2eAddDraw, GerbvPictureMatchesThePrintedPage)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    // the saved design's extents place the page: its upper left corner is
    // the upper left corner of the layer's extents
    std::FILE* f = std::fopen(file("saved.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    app_job_reset(state);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    Box box{};
    sel_box_empty(&box);
    ASSERT_TRUE(sel_layer_extents(state, lyr_find(state->current_list, 0), &box));
    const std::string page = file("print/job0001-page001.png");
    int w = 0, h = 0;
    e2e_png_size(page, &w, &h);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const double wi = double(w) / kAdPageDpi, hi = double(h) / kAdPageDpi;
    // gerbv puts the window's top edge one row higher than the page does
    const double x0 = box.minx / kAdUnitsPerInch, y0 = box.maxy / kAdUnitsPerInch - hi + 1.0 / kAdPageDpi;
    const std::string gpng = file("top.gbr.png"), gerr = file("top.gbr.err");
    e2e_gerbv_png(file("top.gbr"), gpng, gerr, kAdPageDpi, x0, y0, wi, hi);
    EXPECT_EQ(frame_test::read_file(gerr), "");
    const E2ePictureDiff d = e2e_compare_pictures(page, gpng);
    ASSERT_TRUE(d.read) << d.counts;
    EXPECT_EQ(d.eroded, 0.0) << "pixels differing, then left after erosion: " << d.counts;
    EXPECT_EQ(d.first_only, 0L) << "dark pixels of the page farther than two pixels from gerbv's";
    EXPECT_EQ(d.second_only, 0L) << "dark pixels of gerbv's picture farther than two pixels from the page's";
    EXPECT_GT(d.first_dark, 1000L);
}

}  // namespace
