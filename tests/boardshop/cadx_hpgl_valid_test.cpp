// Valid plots of other writers (tests/data/hpgl/valid): hand-written HP-GL/1
// and HP-GL/2 with the common commands, wrapped in PJL and PCL, with
// encoded polylines, with commands this reader does not know, and KiCad 6
// plots of its demo boards (kicad/, written by scripts/corpus/plot_kicad.py). Each
// imports whole, passing over only the commands it does not know, and its
// geometry spans what hp2xx draws of the same file; the KiCad board
// outlines span what KiCad's own Gerber files of the boards say, and a
// board's copper covers its copper in KiCad's Gerber; a Gerber written from
// each import opens in gerbv without a word.
#include "cadx/cadx.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double kHpvUnit = 12500.0;  // database units of one plotter unit (1/1016 inch)
constexpr double kHpvPi = 3.14159265358979323846;

std::string hpv_data(const std::string& name)
{
    return std::string(KORVEL_TEST_DATA) + "/hpgl/valid/" + name;
}

// The extents of a set of points.
struct HpvBox {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool set = false;
    void add(double x, double y)
    {
        if (!set) {
            xmin = xmax = x;
            ymin = ymax = y;
            set = true;
            return;
        }
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    double width() const { return xmax - xmin; }
    double height() const { return ymax - ymin; }
};

// The centre-lines and outlines of the items of the list, in plotter units:
// vertices of lines and polygons, circles whole, arcs sampled along their
// counter-clockwise sweep.
HpvBox hpv_items_box(ListHead* list)
{
    HpvBox box;
    for (Item* it = itm_first(list); it; it = itm_next(it)) {
        const int kind = itm_kind(it);
        if (kind == kItemLine || kind == kItemPoly) {
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v))
                box.add(vtx_location(v).x / kHpvUnit, vtx_location(v).y / kHpvUnit);
        } else if (kind == kItemCircle) {
            DbPoint c{};
            std::int32_t r = 0;
            itm_circle_get(it, &c, &r);
            box.add((c.x - r) / kHpvUnit, (c.y - r) / kHpvUnit);
            box.add((c.x + r) / kHpvUnit, (c.y + r) / kHpvUnit);
        } else if (kind == kItemArc) {
            DbPoint c{}, s{}, e{};
            std::int32_t r = 0;
            itm_arc_get(it, &c, &r, &s, &e);
            const double a0 = std::atan2(double(s.y - c.y), double(s.x - c.x));
            double a1 = std::atan2(double(e.y - c.y), double(e.x - c.x));
            if (a1 <= a0)
                a1 += 2 * kHpvPi;
            for (int k = 0; k <= 360; ++k) {
                const double a = a0 + (a1 - a0) * k / 360;
                box.add((c.x + r * std::cos(a)) / kHpvUnit, (c.y + r * std::sin(a)) / kHpvUnit);
            }
        }
    }
    return box;
}

// The points hp2xx draws of the plot (its own HPGL output, true size, moved
// so that the picture starts at the origin).
HpvBox hpv_hp2xx_box(const std::string& plot, const std::string& out)
{
    const std::string cmd = std::string(KORVEL_HP2XX) + " -q -m hpgl -t -f '" + out + "' '" + plot + "' 2>/dev/null";
    EXPECT_EQ(frame_test::run(cmd), 0) << plot;
    const std::string text = frame_test::read_file(out);
    static const std::regex point("P[UD](-?[0-9.]+),(-?[0-9.]+)");
    HpvBox box;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), point); m != std::sregex_iterator(); ++m)
        box.add(std::stod((*m)[1].str()), std::stod((*m)[2].str()));
    return box;
}

// The extents of the strokes of a KiCad Gerber file (format 4.6 in
// millimetres), in millimetres.
HpvBox hpv_gerber_box(const std::string& gerber)
{
    const std::string text = frame_test::read_file(gerber);
    static const std::regex point("X(-?[0-9]+)Y(-?[0-9]+)D0[12]");
    HpvBox box;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), point); m != std::sregex_iterator(); ++m)
        box.add(std::stod((*m)[1].str()) / 1e6, std::stod((*m)[2].str()) / 1e6);
    return box;
}

struct HpvPlot {
    const char* name;
    // the commands passed over, as the list after the import names them
    std::vector<const char*> passed;
    // KiCad's Gerber of the same layer when it is the board outline
    const char* outline_gerber;
};

const HpvPlot kHpvPlots[] = {
    {"hpgl1_common.plt", {}, nullptr},
    {"hpgl2_common.plt", {}, nullptr},
    {"pjl_wrapped.plt", {}, nullptr},
    {"pcl_wrapped.plt", {}, nullptr},
    {"no_terminators.plt", {}, nullptr},
    {"unknown_cmds.plt", {"XT", "YT", "CS", "CA", "CC", "CV", "UC", "TL"}, nullptr},
    {"pe_after_in.plt", {}, nullptr},
    {"pe_after_pa_pd.plt", {}, nullptr},
    {"pe_after_pr_pu.plt", {}, nullptr},
    {"kicad/ecc83-pp-F_Cu.plt", {"PT"}, nullptr},
    {"kicad/ecc83-pp-Edge_Cuts.plt", {"PT"}, "kicad/ecc83-pp-Edge_Cuts.gbr"},
    {"kicad/microwave-F_Cu.plt", {"PT"}, nullptr},
    {"kicad/microwave-Edge_Cuts.plt", {"PT"}, "kicad/microwave-Edge_Cuts.gbr"},
    {"kicad/custom_pads_test-F_Cu.plt", {"PT"}, nullptr},
    {"kicad/custom_pads_test-Edge_Cuts.plt", {"PT"}, "kicad/custom_pads_test-Edge_Cuts.gbr"},
};

class HpglValidTest : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        top_ = lyr_find(state->current_list, 0);
        ASSERT_NE(top_, nullptr);
        state->attr->layer = top_;
    }
    LayerRec* top_ = nullptr;
};

TEST_F(HpglValidTest, PlotsOfOtherWritersImportAndSpanWhatHp2xxDraws)
{
    // without hp2xx (scripts/setup installs it) the imports are still checked
    const bool hp2xx = !std::string(KORVEL_HP2XX).empty();
    frame_test::TempDir dir;
    for (const HpvPlot& plot : kHpvPlots) {
        SCOPED_TRACE(plot.name);
        app_job_reset(state);
        top_ = lyr_find(state->current_list, 0);
        state->attr->layer = top_;
        const std::size_t from = plat::ui_log().size();
        if (!plot.passed.empty())
            plat::expect_box("record(s) passed over", plat::IDOK);
        ASSERT_EQ(mc_hpgl_in(state, 0, 0, 0, hpv_data(plot.name).c_str()), 1) << plat::ui_log_text();
        EXPECT_TRUE(plat::unused_expectations().empty());
        // nothing but the list of the commands passed over was said
        ASSERT_EQ(plat::ui_log().size(), from + (plot.passed.empty() ? 0 : 1)) << plat::ui_log_text();
        if (!plot.passed.empty()) {
            const std::string said = plat::ui_log()[from].text;
            for (const char* mnemonic : plot.passed)
                EXPECT_NE(said.find(std::string("the ") + mnemonic + " command was passed over"), std::string::npos)
                    << said;
        }

        const HpvBox ours = hpv_items_box(dsn_item_list(state));
        ASSERT_TRUE(ours.set);
        if (hp2xx) {
            const HpvBox theirs = hpv_hp2xx_box(hpv_data(plot.name), dir.file("hp2xx.hpgl"));
            ASSERT_TRUE(theirs.set);
            // hp2xx draws circles as chords inside them: within two plotter
            // units (0.05 mm) and a thousandth of the span
            const double tolerance = 2 + 0.001 * std::max(theirs.width(), theirs.height());
            EXPECT_NEAR(ours.width(), theirs.width(), tolerance);
            EXPECT_NEAR(ours.height(), theirs.height(), tolerance);
        }

        // the board outline's span is the one of KiCad's Gerber, 40 plotter
        // units a millimetre, within a plotter unit
        if (plot.outline_gerber) {
            const HpvBox gerber = hpv_gerber_box(hpv_data(plot.outline_gerber));
            ASSERT_TRUE(gerber.set);
            EXPECT_NEAR(ours.width() / 40, gerber.width(), 0.025);
            EXPECT_NEAR(ours.height() / 40, gerber.height(), 0.025);
        }

        // a Gerber written from the import opens in gerbv without a word
        if (!std::string(KORVEL_GERBV).empty()) {
            const std::string gbr = dir.file("import.gbr"), png = dir.file("import.png"), err = dir.file("err.txt");
            ASSERT_EQ(gbr_export_sr274x(state, top_->number, -1, gbr.c_str(), 0), 0);
            const std::string cmd = std::string(KORVEL_GERBV) + " -x png -D 5 -O -30x-30 -W 60x60 -o '" + png +
                                    "' '" + gbr + "' 2> '" + err + "'";
            EXPECT_EQ(frame_test::run(cmd), 0);
            EXPECT_EQ(frame_test::read_file(err), "");
            EXPECT_TRUE(frame_test::exists(png));
        }
    }
}

// An encoded polyline is drawn with its own modes: every point a pen-down
// move relative to the one before unless its flags say otherwise, whatever
// PA, PR, PD or PU said before. The absolute or relative mode comes back
// after it; the pen stays as its last point left it (down here).
TEST_F(HpglValidTest, EncodedPolylinesDrawTheSameRectangleAfterAnyMode)
{
    for (const char* name : {"pe_after_in.plt", "pe_after_pa_pd.plt", "pe_after_pr_pu.plt"}) {
        SCOPED_TRACE(name);
        app_job_reset(state);
        state->attr->layer = lyr_find(state->current_list, 0);
        ASSERT_EQ(mc_hpgl_in(state, 0, 0, 0, hpv_data(name).c_str()), 1) << plat::ui_log_text();
        std::vector<std::vector<DbPoint>> lines;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
            if (itm_kind(it) != kItemLine)
                continue;
            std::vector<DbPoint> p;
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v))
                p.push_back(vtx_location(v));
            lines.push_back(p);
        }
        ASSERT_GE(lines.size(), 1u);
        const std::vector<std::pair<double, double>> want = {
            {500, 500}, {2500, 500}, {2500, 1500}, {500, 1500}, {500, 500}};
        ASSERT_GE(lines[0].size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_NEAR(lines[0][k].x / kHpvUnit, want[k].first, 0.01) << k;
            EXPECT_NEAR(lines[0][k].y / kHpvUnit, want[k].second, 0.01) << k;
        }
        if (std::string(name) == "pe_after_pr_pu.plt") {
            // PR comes back and the pen is down: PR300,0 draws on from the
            // rectangle's last point, as hp2xx draws it
            ASSERT_EQ(lines.size(), 1u);
            ASSERT_EQ(lines[0].size(), want.size() + 1);
            EXPECT_NEAR(lines[0].back().x / kHpvUnit, 800, 0.01);
            EXPECT_NEAR(lines[0].back().y / kHpvUnit, 500, 0.01);
        } else {
            EXPECT_EQ(lines[0].size(), want.size());
        }
    }
}

}  // namespace

namespace {

// The share of lit pixels of a picture (ImageMagick), 0 to 1; -1 when it
// cannot be read.
double hpv_lit_share(const std::string& png)
{
    const std::string cmd = std::string(KORVEL_MAGICK) + " '" + png + "' -colorspace Gray -format '%[fx:mean]' info:";
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[64];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out.empty() ? -1 : std::stod(out);
}

// gerbv's picture of a Gerber file: the window from (x, y) inches, w by h
// inches, at 200 dpi, lit where the copper is; its stderr must stay empty.
void hpv_gerbv(const std::string& gbr, const std::string& png, double x, double y, double w, double h)
{
    char window[160];
    std::snprintf(window, sizeof window, " -x png -D 200 -O %.5fx%.5f -W %.5fx%.5f -b '#000000' -f '#FFFFFFFF' ", x, y,
                  w, h);
    const std::string err = png + ".stderr";
    EXPECT_EQ(frame_test::run(std::string(KORVEL_GERBV) + window + "-o '" + png + "' '" + gbr + "' 2> '" + err + "'"), 0);
    EXPECT_EQ(frame_test::read_file(err), "");
}

}  // namespace

// KiCad's HPGL plot of a board's copper, imported and written as a Gerber
// file, covers the copper of KiCad's own Gerber file of the same layer:
// gerbv draws both over the board (placed by each file's board outline) and
// their pictures differ only along the edges, where the plot's pen runs.
TEST_F(HpglValidTest, KicadCopperPlotCoversTheCopperOfKicadsOwnGerber)
{
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    frame_test::TempDir dir;
    // KiCad's PT passed over, in each plot
    plat::expect_box("record(s) passed over", plat::IDOK);
    ASSERT_EQ(mc_hpgl_in(state, 0, 0, 0, hpv_data("kicad/ecc83-pp-Edge_Cuts.plt").c_str()), 1) << plat::ui_log_text();
    const HpvBox outline = hpv_items_box(dsn_item_list(state));
    app_job_reset(state);
    top_ = lyr_find(state->current_list, 0);
    state->attr->layer = top_;
    plat::expect_box("record(s) passed over", plat::IDOK);
    ASSERT_EQ(mc_hpgl_in(state, 0, 0, 0, hpv_data("kicad/ecc83-pp-F_Cu.plt").c_str()), 1) << plat::ui_log_text();
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::string ours = dir.file("ours.gbr");
    ASSERT_EQ(gbr_export_sr274x(state, top_->number, -1, ours.c_str(), 0), 0);

    const HpvBox board = hpv_gerber_box(hpv_data("kicad/ecc83-pp-Edge_Cuts.gbr"));
    ASSERT_TRUE(outline.set && board.set);
    const double w = board.width() / 25.4, h = board.height() / 25.4;
    hpv_gerbv(ours, dir.file("ours.png"), outline.xmin / 1016, outline.ymin / 1016, w, h);
    hpv_gerbv(hpv_data("kicad/ecc83-pp-F_Cu.gbr"), dir.file("theirs.png"), board.xmin / 25.4, board.ymin / 25.4, w, h);
    const double lit_ours = hpv_lit_share(dir.file("ours.png")), lit_theirs = hpv_lit_share(dir.file("theirs.png"));
    ASSERT_GT(lit_theirs, 0.01);
    const long differing = frame_test::pixels_differing(dir.file("ours.png"), dir.file("theirs.png"));
    ASSERT_GE(differing, 0);
    const double pixels = (w * 200) * (h * 200);
    // the pen of pen 1 (0.275 mm) edges the pads a little narrower than
    // the pen KiCad plotted for: a tenth of the copper at most lies on one
    // picture only (7.6 % of the board lit against 8.2 %, 0.7 % differing)
    EXPECT_NEAR(lit_ours, lit_theirs, 0.1 * lit_theirs);
    EXPECT_LT(differing / pixels, 0.12 * lit_theirs) << differing / pixels;
}
