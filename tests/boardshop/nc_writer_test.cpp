// The NC writer core: zero-suppression forms, coordinate and decimal text,
// modal and incremental positions, placement by a step with read-back, arc
// centres after rounding, feed words, the step orders, the format guard and
// failed writes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nc_writer_fixture.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kNcwtInch = 12700000;

class NcWriterCore : public nc_writer_test::Fixture {
protected:
    std::string coord(std::int32_t value)
    {
        char text[32] = "";
        return nc_fmt_coord(&w, value, text);
    }
};

TEST_F(NcWriterCore, ZeroSuppressionForms)
{
    struct Case {
        const char* name;
        int metric, integer, decimal;
        std::int32_t value;
        const char* leading;
        const char* trailing;
        const char* none;
    };
    const Case cases[] = {
        {"one inch, 2.4", 0, 2, 4, kNcwtInch, "10000", "01", "010000"},
        {"-0.5 mm, 3.3", 1, 3, 3, -250000, "-500", "-0005", "-000500"},
        {"zero", 0, 2, 4, 0, "0", "0", "000000"},
        {"one mil, 2.3", 0, 2, 3, 12700, "1", "00001", "00001"},
        {"half a mil rounds away from zero", 0, 2, 3, -6350, "-1", "-00001", "-00001"},
        {"inch, 2 decimals", 0, 2, 2, 127000000, "1000", "1", "1000"},
    };
    for (const Case& c : cases) {
        const char* want[3] = {c.leading, c.trailing, c.none};
        for (int zero = 0; zero < 3; ++zero) {
            format(c.metric, zero, c.integer, c.decimal);
            EXPECT_EQ(coord(c.value), want[zero]) << c.name << ", mode " << zero;
        }
    }
    char text[32] = "kept";
    EXPECT_STREQ(nc_fmt_number(5, 123, 6, text), "kept");
    EXPECT_STREQ(nc_fmt_number(1, 0, 6, text), "0");
    EXPECT_STREQ(nc_fmt_number(2, 7, 0, text), "7") << "widths start at 1";
    EXPECT_STREQ(nc_fmt_number(2, 7, 20, text), "0000000000007") << "widths end at 13";
}

TEST_F(NcWriterCore, OutputScaleAndGrid)
{
    NcOutputScale s{};
    nc_out_scale_init(&s, 0, 4);
    EXPECT_EQ(s.base, 12700.0);
    EXPECT_DOUBLE_EQ(s.power, 10.0);
    EXPECT_EQ(nc_out_to_int(&s, kNcwtInch), 10000);
    EXPECT_EQ(nc_out_snap(&s, 634), 0);
    EXPECT_EQ(nc_out_snap(&s, 635), 1270);
    EXPECT_EQ(nc_out_snap(&s, -635), -1270);
    nc_out_scale_init(&s, 0, 2);
    EXPECT_DOUBLE_EQ(s.power, 0.1);
    EXPECT_EQ(nc_out_snap(&s, 63499), 0);
    EXPECT_EQ(nc_out_snap(&s, 63500), 127000);
    // metric with 3 decimals: multiples of 500
    nc_out_scale_init(&s, 1, 3);
    EXPECT_EQ(nc_out_snap(&s, 1249), 1000);
    EXPECT_EQ(nc_out_snap(&s, 1250), 1500);
    EXPECT_EQ(nc_out_from_int(&s, -3), -1500);
    nc_out_scale_init(&s, 1, 0);
    EXPECT_EQ(s.power, 1.0);
    nc_out_scale_init(&s, 1, -2);
    EXPECT_EQ(s.power, 1.0);
}

// Decimals past what a double holds as a power of ten (a damaged setting)
// give a scale of no use: nothing is snapped, no number is made from it, and
// the writer refuses to write numbers with it.
TEST_F(NcWriterCore, AScaleOfNoUseIsRefused)
{
    NcOutputScale s{};
    for (int metric : {0, 1}) {
        nc_out_scale_init(&s, metric, 460);
        EXPECT_EQ(nc_out_scale_usable(&s), 0) << metric;
        EXPECT_EQ(nc_out_snap(&s, 0), 0) << metric;
        EXPECT_EQ(nc_out_snap(&s, 12345), 12345) << metric;
        EXPECT_EQ(nc_out_to_int(&s, 0), 0) << metric;
    }
    nc_out_scale_init(&s, 0, 4);
    EXPECT_EQ(nc_out_scale_usable(&s), 1);
    for (int zero = 0; zero < 3; ++zero) {
        w.write_error = w.format_stop = 0;
        format(0, zero, 2, 460);
        plat::expect_box("does not fit the NC output format", plat::IDOK);
        nc_write_xy(&w, 0, kNcwtInch);
        EXPECT_EQ(w.format_stop, 1) << zero;
        EXPECT_EQ(written(), "") << zero;
    }
}

TEST_F(NcWriterCore, DecimalPointForm)
{
    w.decimal_point = 1;
    EXPECT_EQ(coord(kNcwtInch), "1.0000");
    EXPECT_EQ(coord(-6350), "-0.0005");
    format(1, 0, 3, 3);
    EXPECT_EQ(coord(250000), "0.500");
    // positions read back as the text says
    format(0, 0, 2, 4);
    const DbPoint p = nc_xform_round(&w, 1000, -2000);
    EXPECT_EQ(p.x, 1270);
    EXPECT_EQ(p.y, -2540);
}

// A value exactly half a step from the decimal grid is written as its binary
// value lies (-0.00015 inch is a little above and reads -0.0001, 1.42485 a
// little below and reads 1.4248): the position read back is what the text
// states, not the value rounded away from zero.
TEST_F(NcWriterCore, DecimalPointHalfStepsReadBackAsWritten)
{
    w.decimal_point = 1;
    const struct {
        int metric;
        std::int32_t value;
        const char* text;
        std::int32_t back;
    } cases[] = {
        {0, -1905, "-0.0001", -1270},
        {0, -18095595, "-1.4248", -18094960},
        {0, 18095595, "1.4248", 18094960},
        {0, 635, "0.0001", 1270},
        {1, -7757250, "-15.514", -7757000},
        {1, 43510250, "87.020", 43510000},
    };
    for (const auto& c : cases) {
        format(c.metric, 0, 3, c.metric ? 3 : 4);
        EXPECT_EQ(coord(c.value), c.text) << c.value;
        const DbPoint p = nc_xform_round(&w, c.value, c.value);
        EXPECT_EQ(p.x, c.back) << c.value;
        EXPECT_EQ(p.y, c.back) << c.value;
    }
}

TEST_F(NcWriterCore, ModalAbsoluteAndIncrementalPositions)
{
    w.modal = 1;
    nc_write_eol(&w);
    nc_write_xy(&w, kNcwtInch, 2 * kNcwtInch);
    nc_write_eol(&w);
    nc_write_xy(&w, kNcwtInch, 2 * kNcwtInch);  // the same: only its Y word
    nc_write_eol(&w);
    nc_write_xy(&w, kNcwtInch, 3 * kNcwtInch);  // X unchanged
    nc_write_eol(&w);
    nc_write_xy(&w, 2 * kNcwtInch, 3 * kNcwtInch);  // Y unchanged
    w.write_both_once = 1;
    nc_write_eol(&w);
    nc_write_xy(&w, 2 * kNcwtInch, 3 * kNcwtInch);
    EXPECT_EQ(written(), "\r\nX10000Y20000\r\nY20000\r\nY30000\r\nX20000\r\nX20000Y30000");
    EXPECT_EQ(w.write_both_once, 0);

    std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "wb");
    w.stream = file_;
    w.modal = 0;
    w.coord_mode = 2;
    w.cur_x = 5 * kNcwtInch;
    w.cur_y = 5 * kNcwtInch;
    w.next_absolute = 1;
    nc_write_xy(&w, kNcwtInch, kNcwtInch);  // absolute once
    nc_write_eol(&w);
    nc_write_xy(&w, 2 * kNcwtInch, -kNcwtInch);  // then relative to it
    EXPECT_EQ(written(), "X10000Y10000\r\nX10000Y-20000");
    EXPECT_EQ(w.cur_x, 2 * kNcwtInch);
    EXPECT_EQ(w.cur_y, -kNcwtInch);
    EXPECT_EQ(w.next_absolute, 0);
}

TEST_F(NcWriterCore, StepPlacementTurnsAboutTheOriginAndReadsBack)
{
    w.origin_x = 1270000;
    w.origin_y = 0;
    const NcStep step{nullptr, 12700000, 5080000, 90.0};
    nc_writer_set_step(&w, &step);
    EXPECT_EQ(w.rot_cx, 1270000);
    EXPECT_EQ(w.rot_cy, 0);
    EXPECT_EQ(w.trans_x, 11430000);
    EXPECT_EQ(w.trans_y, 5080000);
    EXPECT_EQ(w.angle, 90.0);
    // 2540 right of the origin turns to 2540 above it, then moves with the step
    DbPoint p = nc_xform_round(&w, 1272540, 0);
    EXPECT_EQ(p.x, 12700000);
    EXPECT_EQ(p.y, 5082540);
    // the offset comes off first; what lands off the 1270 grid is read back on it
    w.offset_x = 1000;
    w.offset_y = 1000;
    p = nc_xform_round(&w, 1272540 + 1000, 1000 + 500);
    EXPECT_EQ(p.x, 12700000);
    EXPECT_EQ(p.y, 5082540);
    nc_writer_clear_step(&w);
    nc_writer_clear_offset(&w);
    EXPECT_EQ(w.angle, 0.0);
    EXPECT_EQ(w.trans_x, 0);
    EXPECT_EQ(w.offset_x, 0);
    p = nc_xform_round(&w, 1272540, 600);
    EXPECT_EQ(p.x, 1272540);
    EXPECT_EQ(p.y, 0);
}

TEST_F(NcWriterCore, ArcCentreIsRefittedToTheRoundedEnds)
{
    // a quarter circle of radius 1000 about the origin on the 1270 grid: the
    // ends round to (1270, 0) and (0, 1270); circles of radius 1000 about
    // them meet at about (946, 946) and (324, 324), the latter nearer the
    // rounded centre (0, 0)
    w.cur_x = 1270;
    w.cur_y = 0;
    DbPoint ij = nc_arc_ij(&w, DbPoint{1000, 0}, DbPoint{0, 1000}, DbPoint{0, 0});
    EXPECT_NEAR(ij.x, 324 - 1270, 2);
    EXPECT_NEAR(ij.y, 324, 2);
    // on the grid already: the true centre, within the crossing's rounding
    w.cur_x = kNcwtInch;
    w.cur_y = 0;
    ij = nc_arc_ij(&w, DbPoint{kNcwtInch, 0}, DbPoint{0, kNcwtInch}, DbPoint{0, 0});
    EXPECT_NEAR(ij.x, -kNcwtInch, 2);
    EXPECT_NEAR(ij.y, 0, 2);
    // circles that do not meet: the rounded centre
    w.cur_x = 0;
    w.cur_y = 0;
    ij = nc_arc_ij(&w, DbPoint{0, 0}, DbPoint{10 * kNcwtInch, 0}, DbPoint{1000, 0});
    EXPECT_EQ(ij.x, 1270);
    EXPECT_EQ(ij.y, 0);
}

TEST_F(NcWriterCore, FeedWords)
{
    char text[32];
    EXPECT_STREQ(nc_fmt_feed(&w, kNcDefaultFeed, text), "100");
    format(1, 0, 3, 3);
    EXPECT_STREQ(nc_fmt_feed(&w, kNcDefaultFeed, text), "42");
    format(0, 2, 2, 4);
    EXPECT_STREQ(nc_fmt_feed(&w, 12700 * 100, text), "006");
    format(0, 0, 2, 4);
    nc_write_feed(&w, 0);               // the first always writes, 0 as the default
    nc_write_feed(&w, kNcDefaultFeed);  // the default after 0: silent
    nc_write_feed(&w, 0);               // and back: silent
    nc_write_feed(&w, 0);
    nc_write_feed(&w, 2 * kNcDefaultFeed);
    nc_write_feed(&w, 2 * kNcDefaultFeed);
    nc_write_feed(&w, 0);
    EXPECT_EQ(written(), "\r\nF100\r\nF200\r\nF100");
}

TEST_F(NcWriterCore, StepOrders)
{
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    const std::int32_t far = 5 * kNcwtInch;
    // added in a scrambled order; B is a little off A's column, within a mil
    struct At {
        char name;
        std::int32_t x, y;
    };
    const At at[] = {{'D', far, far}, {'A', 0, 0}, {'C', far, 0}, {'B', 12000, far}};
    for (const At& a : at) {
        StepImage* im = pnl_image_add_at(state, a.x, a.y, a.name == 'D' ? 90.0 : 0.0);
        ASSERT_NE(im, nullptr);
    }
    auto order = [&](int step_order) {
        std::string out;
        NcStep* list = nc_step_list_build(&w, step_order);
        for (NcStep* s = list; s; s = s->next)
            for (const At& a : at)
                if (s->x == a.x && s->y == a.y)
                    out += a.name;
        nc_step_list_free(list);
        return out;
    };
    const char* want[] = {"BADC", "ABCD", "DCBA", "CDAB", "BDAC", "DBCA", "ACBD", "CADB"};
    for (int o = 0; o < 8; ++o)
        EXPECT_EQ(order(o), want[o]) << "order " << o;
    EXPECT_EQ(order(9), "DACB") << "panel order";
    // the offset comes off every step; the angle is the image's
    w.offset_x = 100;
    NcStep* list = nc_step_list_build(&w, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x, -100);
    EXPECT_EQ(list->next->next->next->x, far - 100);
    EXPECT_EQ(list->next->next->next->angle, 90.0);
    nc_step_list_free(list);
    pnl_model_reset(panel);
    EXPECT_EQ(nc_step_list_build(&w, 0), nullptr);
}

TEST_F(NcWriterCore, AValueBeyondTheFormatStopsTheExportWithTrailingOrNoSuppression)
{
    // 100 inches need 3 integer digits
    for (int zero : {1, 2}) {
        std::fclose(file_);
        file_ = std::fopen(path_.c_str(), "wb");
        w.stream = file_;
        w.write_error = w.format_stop = 0;
        format(0, zero, 2, 4);
        plat::expect_box("does not fit the NC output format", plat::IDOK);
        nc_write_eol(&w);
        nc_write_xy(&w, 100 * kNcwtInch, kNcwtInch);
        EXPECT_EQ(w.format_stop, 1) << zero;
        EXPECT_EQ(w.write_error, 1) << zero;
        nc_write_eol(&w);
        nc_write_word(&w, 'X', 0);
        EXPECT_EQ(written(), "\r\n") << zero;
        ASSERT_FALSE(plat::ui_log().empty());
        const plat::UiLogEntry& box = plat::ui_log().back();
        EXPECT_NE(box.text.find("X1000000 Y10000 "), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("2 integer and 4 decimal"), std::string::npos) << box.text;
    }
    // leading suppression reads from the right: written whole
    std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "wb");
    w.stream = file_;
    w.write_error = w.format_stop = 0;
    format(0, 0, 2, 4);
    nc_write_xy(&w, 100 * kNcwtInch, kNcwtInch);
    EXPECT_EQ(w.format_stop, 0);
    EXPECT_EQ(written(), "X1000000Y10000");
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcWriterCore, AFailedWriteIsReportedOnceAndLaterWritesAreSkipped)
{
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    w.stream = full;
    plat::expect_box("Error writing the NC output file.", plat::IDOK);
    EXPECT_EQ(nc_write_eol(&w), 0);
    EXPECT_EQ(w.write_error, 1);
    EXPECT_EQ(nc_write_text(&w, "M48"), 0);
    EXPECT_EQ(nc_write_word(&w, 'X', 0), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    std::fclose(full);
}

}  // namespace
