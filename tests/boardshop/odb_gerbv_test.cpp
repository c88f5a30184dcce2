// Imported ODB++ data read back by gerbv: texts of a job drawn as RS-274-X
// lie where the record's orientation turns them and draw alike after an
// export of the design (texts as strokes) and a new import; mill paths of a
// rout layer written as Excellon load with their tools and extents.
#include "design_fixture.h"
#include "frame/file_cmds.h"
#include "gbr_format_util.h"
#include "gerbv_util.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "odb/odb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// a job tree with one step "pcb" and the layers (name, type) with their features
void odb_gerbv_tree(const std::string& job, const std::string& fonts,
                    const std::vector<std::pair<std::string, std::string>>& layers,
                    const std::vector<std::string>& features)
{
    for (const char* d : {"", "/matrix", "/fonts", "/misc", "/steps", "/steps/pcb", "/steps/pcb/layers"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    std::string matrix = "STEP {\n COL=1\n NAME=pcb\n}\n";
    for (size_t i = 0; i < layers.size(); ++i) {
        matrix += "LAYER {\n ROW=" + std::to_string(i + 1) + "\n CONTEXT=BOARD\n TYPE=" + layers[i].second +
                  "\n NAME=" + layers[i].first + "\n POLARITY=POSITIVE\n}\n";
        const std::string dir = job + "/steps/pcb/layers/" + layers[i].first;
        ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
        frame_test::write_file(dir + "/features", features[i]);
    }
    frame_test::write_file(job + "/matrix/matrix", matrix);
    frame_test::write_file(job + "/fonts/standard", fonts);
    frame_test::write_file(job + "/steps/pcb/stephdr", "UNITS=INCH\nX_DATUM=0\nY_DATUM=0\n");
}

// the lit pixels' box of a picture: {left, top, right, bottom} in pixels,
// empty when nothing is lit
std::vector<int> odb_gerbv_lit_box(const std::string& png)
{
    const std::string cmd = std::string(KORVEL_MAGICK) + " '" + png + "' -format '%@' info:";
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[128];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    int w = 0, h = 0, x = 0, y = 0;
    if (std::sscanf(out.c_str(), "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || w <= 0 || h <= 0)
        return {};
    return {x, y, x + w - 1, y + h - 1};
}

// Per tool size (inches, three decimals) the points of a drill program:
// the program's own coordinates (every X/Y, rout moves included), or what
// gerbv keeps of it (its re-export; it draws no rout moves, G00/G01).
using OdbGerbvPoints = std::map<std::string, std::vector<std::pair<double, double>>>;

OdbGerbvPoints odb_gerbv_points(const std::string& text)
{
    std::istringstream in(text);
    std::map<std::string, std::string> sizes;
    OdbGerbvPoints points;
    std::string line, size;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int t = 0;
        double c = 0, x = 0, y = 0;
        if (std::sscanf(line.c_str(), "T%dC%lf", &t, &c) == 2) {
            char text_size[32];
            std::snprintf(text_size, sizeof text_size, "%.3f", c);
            sizes["T" + std::to_string(t)] = text_size;
            points[text_size];
        } else if (line.size() > 1 && line[0] == 'T') {
            size = sizes["T" + std::to_string(std::atoi(line.c_str() + 1))];
        } else {
            const size_t at = line.find('X');
            if (at != std::string::npos && std::sscanf(line.c_str() + at, "X%lfY%lf", &x, &y) == 2)
                points[size].push_back({x / 10000, y / 10000});
        }
    }
    return points;
}

OdbGerbvPoints odb_gerbv_drill(const std::string& drl)
{
    const std::string back = drl + ".back", err = drl + ".err";
    const std::string cmd =
        std::string(KORVEL_GERBV) + " -x drill -o '" + back + "' '" + drl + "' 2> '" + err + "'";
    EXPECT_EQ(0, frame_test::run(cmd));
    return odb_gerbv_points(frame_test::read_file(back));
}

class OdbGerbv : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // the data files the program finds beside itself
        for (const char* name : {"SysAttr.att", "standard.odb"})
            frame_test::write_file(
                std::string(path_program_dir()) + "/" + name,
                frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "boardshop/res/" + name));
        root = dir.path();
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
    }
    LayerRec* layer_named(const char* name)
    {
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            if (std::string(lyr_name(l)) == name)
                return l;
        return nullptr;
    }
    // gerbv's picture of the layer written as RS-274-X
    std::string picture(LayerRec* layer, const std::string& name)
    {
        gbr_test::rs274x_format(state->settings, 1, 0);
        const std::string gbr = root + "/" + name + ".gbr";
        EXPECT_EQ(0, gbr_export_sr274x(state, lyr_number(layer), -1, gbr.c_str(), 0));
        return gerbv_test::picture(gbr);
    }
    frame_test::TempDir dir;
    std::string root;
};

// H and I of three and one strokes, 0.2 by 0.3 inch
constexpr const char* kOdbGerbvFont = "XSIZE 0.2\nYSIZE 0.3\nOFFSET 0.05\n"
                                      "CHAR H\nLINE 0 0 0 0.3 P R 0.012\nLINE 0.2 0 0.2 0.3 P R 0.012\n"
                                      "LINE 0 0.15 0.2 0.15 P R 0.012\nECHAR\n"
                                      "CHAR I\nLINE 0.1 0 0.1 0.3 P R 0.012\nECHAR\n";

}  // namespace

TEST_F(OdbGerbv, TextsDrawTurnedByTheirOrientationAndComeBackAlike)
{
    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    const std::string job = root + "/job";
    // upright at (0.5, 0.5); turned a quarter counter-clockwise at (2, 0.5)
    odb_gerbv_tree(job, kOdbGerbvFont, {{"text0", "SILK_SCREEN"}, {"text3", "SILK_SCREEN"}},
                   {"T 0.5 0.5 standard P 0 0.2 0.3 1 'HIH' 1\n", "T 2 0.5 standard P 3 0.2 0.3 1 'HIH' 1\n"});
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    LayerRec* upright = layer_named("text0");
    LayerRec* turned = layer_named("text3");
    ASSERT_NE(nullptr, upright);
    ASSERT_NE(nullptr, turned);
    const std::string upright_png = picture(upright, "upright");
    const std::string turned_png = picture(turned, "turned");
    // pixels: x = inches x 100, y = 249 - inches x 100
    const std::vector<int> a = odb_gerbv_lit_box(upright_png), b = odb_gerbv_lit_box(turned_png);
    ASSERT_EQ(4u, a.size());
    ASSERT_EQ(4u, b.size());
    // upright: the line of text runs to the right of and above its point
    EXPECT_GE(a[0], 50);
    EXPECT_LE(a[3], 249 - 50);
    EXPECT_GT(a[2] - a[0], 2 * (a[3] - a[1])) << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
    // a quarter turn: it runs upwards, left of its point
    EXPECT_LE(b[2], 200);
    EXPECT_LE(b[3], 249 - 50);
    EXPECT_GT(b[3] - b[1], 2 * (b[2] - b[0])) << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    // the same text either way: the turned box is the upright one's turned
    EXPECT_NEAR(a[2] - a[0], b[3] - b[1], 2);
    EXPECT_NEAR(a[3] - a[1], b[2] - b[0], 2);

    // exported (the texts as their strokes) and imported again, the layers
    // draw the same picture
    const std::string tree = root + "/again";
    ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    ASSERT_EQ(1, odb_import_load(state, tree.c_str()));
    LayerRec* upright_back = layer_named("text0");
    LayerRec* turned_back = layer_named("text3");
    ASSERT_NE(nullptr, upright_back);
    ASSERT_NE(nullptr, turned_back);
    // the texts came back as their strokes
    int texts = 0, lines = 0;
    for (Item* i = itm_find_on_layer(dsn_item_list(state), upright_back); i; i = itm_next_on_layer(i, upright_back))
        (itm_kind(i) == kItemText ? texts : lines) += 1;
    EXPECT_EQ(0, texts);
    EXPECT_GT(lines, 0);
    EXPECT_EQ(0, frame_test::pixels_differing(upright_png, picture(upright_back, "upright_back")));
    EXPECT_EQ(0, frame_test::pixels_differing(turned_png, picture(turned_back, "turned_back")));
}

TEST_F(OdbGerbv, MillPathsWrittenAsExcellonLoadWithTheirToolsAndExtents)
{
    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    const std::string job = root + "/job";
    // two joined lines of a 0.01-inch tool; a 0.1 x 0.05 slot flash at (2, 0.5)
    odb_gerbv_tree(job, kOdbGerbvFont, {{"rout", "ROUT"}},
                   {"$0 r10\n$1 oval100x50\nL 0 0 1 0 0 P 0\nL 1 0 1 1 0 P 0\nP 2 0.5 1 P 0 0\n"});
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    LayerRec* nc = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l && !nc; l = lyr_next(l))
        if (lyr_type(l) == 21 && lyr_tool_table(l))
            nc = l;
    ASSERT_NE(nullptr, nc);
    // Excellon, inches, 2.4 digits, absolute
    OutputFormats& f = state->settings->formats;
    for (int slot : {1, 2}) {
        f.type[slot] = 5;
        f.unit[slot] = 0;
        f.zero[slot] = 0;
        f.mode[slot] = 0;
        f.integer_digits[slot] = 2;
        f.decimal_digits[slot] = 4;
        state->settings->export_modal[slot] = 0;
    }
    OutputOptions& o = state->settings->output;
    for (int m : {0, 1}) {
        o.generate_header[m] = 1;
        o.generate_tools[m] = 1;
        o.excellon_ver[m] = 1;
        o.excellon_t00[m] = 0;
        o.header[m][0] = '\0';
        o.tools_file[m][0] = '\0';
        o.parse_tools[m] = 0;
        o.exc_offset[m] = 0;
    }
    o.include_drills = 0;
    const std::string drl = root + "/mill.drl";
    ASSERT_EQ(1, nc_export_mill(state, lyr_number(nc), drl.c_str(), 0));
    // gerbv reads both tools; the points it keeps lie on their paths
    const OdbGerbvPoints read = odb_gerbv_drill(drl), written = odb_gerbv_points(frame_test::read_file(drl));
    ASSERT_EQ(2u, read.size()) << frame_test::read_file(drl);
    struct Want {
        const char* tool;
        double minx, miny, maxx, maxy;
    };
    for (const Want& w : {Want{"0.010", 0, 0, 1, 1}, Want{"0.050", 1.975, 0.5, 2.025, 0.5}}) {
        SCOPED_TRACE(w.tool);
        ASSERT_EQ(1u, read.count(w.tool));
        for (auto [x, y] : read.at(w.tool)) {
            EXPECT_TRUE(x >= w.minx - 1e-4 && x <= w.maxx + 1e-4) << x;
            EXPECT_TRUE(y >= w.miny - 1e-4 && y <= w.maxy + 1e-4) << y;
        }
        // the path's extents in the program
        ASSERT_EQ(1u, written.count(w.tool));
        double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
        for (auto [x, y] : written.at(w.tool)) {
            minx = std::min(minx, x), maxx = std::max(maxx, x);
            miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
        EXPECT_NEAR(w.minx, minx, 1e-4);
        EXPECT_NEAR(w.miny, miny, 1e-4);
        EXPECT_NEAR(w.maxx, maxx, 1e-4);
        EXPECT_NEAR(w.maxy, maxy, 1e-4);
    }
}
