// The program's main job end to end: the program itself, run headless on a
// copy of the sample board with examples/demo.mac, exits 0; the saved design
// is the input but for its database name and the part-to-part rule the
// macro adds, and opened again it saves the same; gerbv reads every RS-274-X file
// without a word and the RS-274-D file with only the notices its format
// brings; and for every layer and the composite, gerbv's picture of our
// Gerber and our own printed page agree pixel for pixel after thresholding,
// up to one pixel along edges. Batch runs that cannot do their job say why
// on standard error, leave no partial file under a final name and exit 1.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cadx/cadx.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "pads/pads.h"
#include "tools/tools.h"

#include "accel_board_view.h"
#include "design_fixture.h"
#include "e2e_util.h"
#include "frame_test_util.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"
#include "plat/window.h"

namespace {

using namespace e2e_test;

constexpr double kE2eUnitsPerInch = 12700000.0;
// The macro prints at 2:1 on the page printer's 150 dots per inch: 300 page
// pixels per board inch.
constexpr int kE2ePageDpi = 150;
constexpr int kE2eZoom = 2;
// The IPC-D-350 files count in the design's display unit at its resolution.
constexpr double kE2eIpcCountsPerInch = 10000.0;

struct E2eLayer {
    int number;          // layer number; -1 for the composite
    const char* page;    // page image the macro writes
    const char* gerber;  // its RS-274-X file
    // Not empty: the page and the Gerber picture are known to differ, for
    // this reason, not mended yet; the difference is printed, not failed.
    // A row whose pictures agree fails, so that it loses its reason.
    const char* known_fault;
};

// The comparisons of whole pictures at 1,000 dpi that outside programs draw
// of files the run wrote take minutes and check nothing the sanitizers look
// at: they run in the optimised build; the sanitizer build runs the same
// demo and checks its files by every other test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kE2eSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kE2eSanitized = true;
#else
constexpr bool kE2eSanitized = false;
#endif
#else
constexpr bool kE2eSanitized = false;
#endif
constexpr const char* kE2eOptimisedOnly = "a picture comparison: run in the optimised build";

const E2eLayer kE2eLayers[] = {
    {0, "page-top.png", "top.gbr", ""},
    {1, "page-bottom.png", "bottom.gbr", ""},
    {2, "page-silktop.png", "silktop.gbr", ""},
    {3, "page-masktop.png", "masktop.gbr", ""},
    {4, "page-maskbottom.png", "maskbottom.gbr", ""},
    {5, "page-border.png", "border.gbr", ""},
    {6, "page-drilldrawing.png", "drilldrawing.gbr", ""},
    {-1, "page-composite.png", "composite.gbr", ""},
};

// The sample board played through the demo macro once for all the checks
// of the suite, in a temporary folder that holds a copy of the board.
class E2eDemo : public design_test::StartedDesign {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new frame_test::TempDir;
        frame_test::write_file(dir_->file("demo.pcb"), frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(dir_->file("demo.mac"), frame_test::read_file(e2e_source("examples/demo.mac")));
        // the macro loads the fixture set-up from examples/, as scripts/demo runs it
        ::mkdir(dir_->file("examples").c_str(), 0755);
        frame_test::write_file(dir_->file("examples/fixture.job"),
                               frame_test::read_file(e2e_source("examples/fixture.job")));
        status_ = e2e_run_program(dir_->path(), "/M demo.mac demo.pcb");
    }
    static void TearDownTestSuite()
    {
        // KORVEL_E2E_KEEP keeps the run's folder, to look at what differs
        if (std::getenv("KORVEL_E2E_KEEP"))
            std::printf("e2e run kept in %s\n", dir_->path().c_str());
        else
            delete dir_;
        dir_ = nullptr;
    }
    static std::string out(const std::string& name) { return dir_->file("out/demo/" + name); }
    static std::string err() { return frame_test::read_file(dir_->file("stderr.txt")); }

    // The extents the page of a layer is placed by: the layer's own, for
    // the composite those of all layers (page pixel (0, 0) is their upper
    // left corner); 0 when there is nothing.
    int page_extents(int number, Box* box)
    {
        sel_box_empty(box);
        int any = 0;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            if (number < 0 || lyr_number(l) == number)
                any |= sel_layer_extents(state, l, box);
        return any;
    }
    void open_board()
    {
        std::FILE* f = std::fopen(e2e_source("examples/demo.pcb").c_str(), "r");
        ASSERT_NE(f, nullptr);
        app_job_reset(state);
        EXPECT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }

    static frame_test::TempDir* dir_;
    static int status_;
};

frame_test::TempDir* E2eDemo::dir_ = nullptr;
int E2eDemo::status_ = -1;

TEST_F(E2eDemo, RunExitsZeroAndWritesEveryFileItsIndexNames)
{
    EXPECT_EQ(status_, 0) << err();
    const std::string index = frame_test::read_file(out("index.txt"));
    ASSERT_FALSE(index.empty());
    int named = 0;
    for (const std::string& line : e2e_lines(index)) {
        const std::string name = line.substr(0, line.find(' '));
        if (name.find('.') == std::string::npos || line.find("examples/") != std::string::npos)
            continue;
        if (name == "index.txt")
            continue;
        ++named;
        struct stat st;
        // the difference bitmap of two equal bitmaps is made and left empty
        if (name == "topcmp.bmp")
            EXPECT_TRUE(::stat(out(name).c_str(), &st) == 0 && st.st_size == 0) << name;
        else
            EXPECT_TRUE(::stat(out(name).c_str(), &st) == 0 && st.st_size > 0) << name;
    }
    EXPECT_EQ(named, 81);
    // nothing under a temporary name, nothing the index does not list
    for (const std::string& name : e2e_names(dir_->file("out/demo")))
        EXPECT_TRUE(name == "index.txt" || index.find(name) != std::string::npos) << name;
}

// The lines of a design file with what the job itself changes left out:
// the view the open fitted to the data ("WND_CENTER", "WND_EXT"), the
// files the export wrote ("*FILES2" records, each checked to name a file of
// the run) and the name it was saved as ("DATABASE").
std::vector<std::string> e2e_design_lines(const std::string& text, std::vector<std::string>* files)
{
    std::vector<std::string> kept;
    bool in_files = false;
    for (const std::string& line : e2e_lines(text)) {
        if (line == "*END_FILES")
            in_files = false;
        // the view and whether the window showed the toolbar (the sample
        // board leaves the toolbar as the program's start shows it)
        const bool view = line.rfind("WND_CENTER ", 0) == 0 || line.rfind("WND_EXT ", 0) == 0 ||
                          line.rfind("TOOLBAR ", 0) == 0;
        if (in_files && files)
            files->push_back(line);
        if (!view && !in_files && line.rfind("DATABASE ", 0) != 0)
            kept.push_back(line);
        if (line == "*FILES2")
            in_files = true;
    }
    return kept;
}

// the first line where two designs' lines differ, from each
std::string e2e_first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "input \"" + (i < a.size() ? a[i] : "(end)") + "\", saved \"" + (i < b.size() ? b[i] : "(end)") + "\"";
}

TEST_F(E2eDemo, SavedDesignIsTheInputButForWhatTheJobChanges)
{
    const std::string input = frame_test::read_file(dir_->file("demo.pcb"));
    const std::string saved = frame_test::read_file(out("demo-saved.pcb"));
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("\nDATABASE demo-saved.pcb\n"), std::string::npos);
    // the machine park locations travel with the design
    EXPECT_NE(saved.find("\n*PARK_POSITIONS\nPARK_POSITION "), std::string::npos);
    // the NC data come back as they were read: tables, tabs and every path kind the board has
    for (const char* record : {"*NC_TOOL_TBLS\n", "*MILL_TABS\n", "\n*NC_PATHS\n", "PLATED_DRILL_PATH1 7 1 ",
                               "PLATED_DRILL_PATH1 7 2 ", "UNPLATED_DRILL_PATH1 8 ", "DRILL_SLOT1 7 ",
                               "DRILL_CIRCLE1 7 ", "DRILL_TEXT1 7 ", "MILL_PATH1 8 ", "NC_LOC TAB ", "NC_LOC ARC "})
        EXPECT_NE(saved.find(record), std::string::npos) << record;
    std::vector<std::string> files;
    std::vector<std::string> want = e2e_design_lines(input, nullptr);
    // the macro adds a third part-to-part rule after the board's two
    const auto end_rules = std::find(want.begin(), want.end(), "*END_PART2PART_CHECKS");
    ASSERT_NE(end_rules, want.end());
    want.insert(end_rules, "DRC_PART2PART_CHECK 3:  DIL8 ( ANY ) <-> R0805 ( 0|180 )  O2P - 190500");
    std::vector<std::string> got = e2e_design_lines(saved, &files);
    // the DRC run before the save adds its pass and its violations, and
    // nothing else: the DRC sections go aside, the rest must equal the input
    std::vector<std::string> drc;
    bool in_drc = false;
    std::vector<std::string> rest;
    bool after_rules = false;  // the blank line that closes the rules section
    // the test point run adds a block to the nets it tested: set aside too
    std::vector<std::string> points;
    bool in_points = false;
    for (const std::string& line : got) {
        in_points = in_points || line == "TFTESTPTS";
        if (in_points) {
            points.push_back(line);
            in_points = line != "END_TFTESTPTS";
            continue;
        }
        if (line == "*DRC_RULES1" || line == "*DRC_ERRORS")
            in_drc = true;
        (in_drc || (after_rules && line.empty()) ? drc : rest).push_back(line);
        after_rules = line == "*END_DRC_RULES";
        if (after_rules || line == "*END_DRC_ERRORS")
            in_drc = false;
    }
    // the acid-trap and sliver runs find nothing on this board: no
    // error-list block (its own test)
    EXPECT_EQ(std::find(rest.begin(), rest.end(), "*ERROR_LISTS"), rest.end());
    got = rest;
    want.erase(std::remove_if(want.begin(), want.end(),
                              [](const std::string& l) { return l == "*DRC_ERRORS" || l == "*END_DRC_ERRORS"; }),
               want.end());
    // every point whole: not probed, tested where its object is (no drill
    // offset), through vias and pins from either side
    int point_count = 0;
    std::map<std::string, std::string> fields;
    for (const std::string& line : points) {
        if (line == "TFTESTPT") {
            fields.clear();
        } else if (line == "END_TFTESTPT") {
            ++point_count;
            SCOPED_TRACE(fields["OBJLOC"]);
            EXPECT_EQ(fields["PROBED"], "0");
            EXPECT_EQ(fields["PROBEDSIDE"], "3");
            EXPECT_EQ(fields["LOC"], fields["OBJLOC"]);
            const std::string code = fields["OBJCODE"];
            EXPECT_TRUE(code == "1" || code == "2" || code == "3" || code == "4") << code;
            if (code == "1" || code == "3")
                EXPECT_EQ(fields["Side"], "3");
            EXPECT_NE(fields["ID"], "");
        } else if (const std::size_t blank = line.find(' '); blank != std::string::npos) {
            fields[line.substr(0, blank)] = line.substr(blank + 1);
        }
    }
    EXPECT_GT(point_count, 0) << "the run made test points";
    ASSERT_FALSE(drc.empty());
    EXPECT_EQ(drc.front(), "*DRC_RULES1");
    EXPECT_NE(std::find(drc.begin(), drc.end(), "*DRC_ERRORS"), drc.end());
    EXPECT_GT(drc.size(), 20u) << "the pass DEMO and its violations";
    // every export file the design now names is one the run wrote
    for (const std::string& record : files) {
        const std::size_t name = record.find(' ');
        const std::string file = record.substr(name + 1, record.find(' ', name + 1) - name - 1);
        EXPECT_TRUE(frame_test::exists(out(file))) << record;
    }
    if (got == want)
        return;
    ADD_FAILURE() << "first difference (view, export files and name left out): " << e2e_first_difference(want, got);
}

// The sample board's copper has no acid trap and no sliver: the macro's
// runs over both copper layers enter nothing, so the saved design holds no
// error-list block, while its DRC errors are there.
TEST_F(E2eDemo, SampleBoardHasNoAcidTrapsOrSlivers)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string saved = frame_test::read_file(out("demo-saved.pcb"));
    EXPECT_EQ(saved.find("*ERROR_LISTS\n"), std::string::npos);
    EXPECT_EQ(saved.find("\nACID_TRAP "), std::string::npos);
    EXPECT_EQ(saved.find("\nSLIVER "), std::string::npos);
    EXPECT_NE(saved.find("*DRC_ERRORS\n"), std::string::npos);
}

// The saved design opened again and saved under another name: the same
// lines, its part-to-part rules among them.
TEST_F(E2eDemo, SavedDesignReopensAndSavesIdentically)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string saved = frame_test::read_file(out("demo-saved.pcb"));
    ASSERT_NE(saved.find("DRC_PART2PART_CHECK 3:"), std::string::npos);
    frame_test::TempDir again;
    frame_test::write_file(again.file("saved.pcb"), saved);
    frame_test::write_file(again.file("again.mac"), "setsaveasfile@ \"again.pcb\"\nend\n");
    ASSERT_EQ(e2e_run_program(again.path(), "/M again.mac saved.pcb"), 0)
        << frame_test::read_file(again.file("stderr.txt"));
    const std::string resaved = frame_test::read_file(again.file("again.pcb"));
    ASSERT_FALSE(resaved.empty());
    const std::vector<std::string> want = e2e_design_lines(saved, nullptr);
    const std::vector<std::string> got = e2e_design_lines(resaved, nullptr);
    EXPECT_TRUE(got == want) << "first difference: " << e2e_first_difference(want, got);
}

// The design saved with its panel holds the four step images and both
// vents; saved again with the panel symbol placed, it holds the symbol's
// rule, instance and definition with its border. Each, opened and saved under its own name
// in another folder, gives the same bytes.
TEST_F(E2eDemo, PanelDesignsReopenAndSaveTheSameBytes)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string saved = frame_test::read_file(out("demo-panel.pcb"));
    for (const char* part : {"*BEGIN_PANEL\n", "*PE_IMAGE 4\n", "*PE_VENT Dots\n", "*PE_VENT Hatch\n"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    EXPECT_EQ(saved.find("*PE_IMAGE 5\n"), std::string::npos);
    const std::string with_symbol = frame_test::read_file(out("demo-panel-symbol.pcb"));
    // the symbol's border, 50 mil around its 200 x 100 mil rectangle
    for (const char* part : {"*PE_SYMBOL 1\n", "PE_SYMBOLNAME DEMOSYM\n", "PE_SYMBOLPLACED 1\n", "*SYMBOL \"DEMOSYM\"\n",
                             "SYMBOL_OUTLINE -635000 -635000 3175000 1905000\n"})
        EXPECT_NE(with_symbol.find(part), std::string::npos) << part;
    for (const char* name : {"demo-panel.pcb", "demo-panel-symbol.pcb"}) {
        SCOPED_TRACE(name);
        const std::string want = frame_test::read_file(out(name));
        ASSERT_FALSE(want.empty());
        frame_test::TempDir again;
        ::mkdir(again.file("resaved").c_str(), 0755);
        frame_test::write_file(again.file(name), want);
        frame_test::write_file(again.file("again.mac"),
                               std::string("setsaveasfile@ \"resaved/") + name + "\"\nend\n");
        ASSERT_EQ(e2e_run_program(again.path(), std::string("/M again.mac ") + name), 0)
            << frame_test::read_file(again.file("stderr.txt"));
        const std::string got = frame_test::read_file(again.file(std::string("resaved/") + name));
        EXPECT_TRUE(got == want) << "first difference: "
                                 << e2e_first_difference(e2e_lines(want), e2e_lines(got));
    }
}

// gerbv reads the panel's Top without a word, and its picture holds the
// board's Top once in each image's clearance (the dot vent kept 50 mil off
// the images): as many dark blobs there as top.gbr's picture has; the
// vent's dots add blobs around them.
TEST_F(E2eDemo, PanelGerberHoldsTheBoardOncePerImage)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const auto blobs = [&](const std::string& gerber, double x0, double y0, double w, double h) {
        const std::string png = dir_->file(gerber + ".png"), gerr = dir_->file(gerber + ".err");
        e2e_gerbv_png(out(gerber), png, gerr, 100, x0, y0, w, h);
        EXPECT_EQ(frame_test::read_file(gerr), "") << gerber;
        return std::atoi(e2e_capture(std::string("'" KORVEL_MAGICK "' '") + png +
                                     "' -threshold 50% -negate -define connected-components:verbose=true "
                                     "-connected-components 8 -format '' info: | grep -c ' gray(255)\\| srgb(255,255,255)'")
                             .c_str());
    };
    const int board = blobs("top.gbr", -0.5, -0.5, 6.0, 5.0);
    EXPECT_GT(board, 10);
    // the four clearances (inches), a little inside their edges
    const double images[4][2] = {{0.7054, 0.7413}, {6.05, 0.7413}, {0.7054, 4.55}, {6.05, 4.55}};
    for (const auto& at : images)
        EXPECT_EQ(blobs("panel-top.gbr", at[0] + 0.02, at[1] + 0.02, 5.2046, 3.6687), board) << at[0] << ' ' << at[1];
    // 40-mil dots every 100 mil on every other 100-mil row outside them
    EXPECT_GT(blobs("panel-top.gbr", -0.5, -0.5, 13.0, 10.0), 4 * board + 500);
}

// gerbv reads the Autofilm film without a word; the board's Top lies on it
// once per cell of the film's 4 x 5 grid with its layers: the film's
// picture has at least one dark blob for every blob of top.gbr's picture.
TEST_F(E2eDemo, AutofilmFilmHoldsTheDisplayedLayersInItsCells)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const std::string png = dir_->file("afilm1.png"), gerr = dir_->file("afilm1.err");
    // the film box is centred on the origin: 24 x 20 inches (gerbv reads
    // no origin written "-12.000000x-10.000000": a hundredth inside)
    e2e_gerbv_png(out("afilm1.gbr"), png, gerr, 50, -11.99, -9.99, 24.0, 20.0);
    EXPECT_EQ(frame_test::read_file(gerr), "");
    // dark pixels in each of the film's 20 cells (6 x 4 in after the half-inch border)
    int cells = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 5; ++r) {
            char crop[64];
            std::snprintf(crop, sizeof crop, "%dx%d+%d+%d", 5 * 50, 3 * 50, (c * 23 * 50) / 4 + 50 + 25,
                          1000 - ((r + 1) * 19 * 50) / 5 - 25 + 25);
            const std::string mean = e2e_capture(std::string("'" KORVEL_MAGICK "' '") + png + "' -crop " + crop +
                                                 " -colorspace Gray -format '%[fx:mean]' info:");
            cells += std::atof(mean.c_str()) < 0.999;
        }
    EXPECT_GE(cells, 15) << "cells with data";
}

// A line as the C library's ctime writes a date: "Thu Dec 17 00:48:14 2026".
bool e2e_ctime_line(const std::string& line)
{
    return line.size() == 24 && line[3] == ' ' && line[7] == ' ' && line[10] == ' ' && line[13] == ':' &&
           line[16] == ':' && line[19] == ' ' && std::isdigit(static_cast<unsigned char>(line[23]));
}

// the CADIF records of the design file and of the moment of the export
bool e2e_cadif_varying(const std::string& line)
{
    for (const char* key : {"(JOBFILE ", "(JOBNAME ", "(TIMESTAMP ", "(CREATETIME ", "(LASTEDITTIME ", "(CADIFTIME "})
        if (line.find(key) != std::string::npos)
            return true;
    return false;
}

// A written file with what changes from run to run masked: the lines that
// carry the program's version, build and date, the design's name, the date
// the export log opens with, a drill report's date, a DPF file's comment
// lines, a report's project file line, a CADIF archive's file and time
// records and the path an ACCEL file names.
std::string e2e_masked(const std::string& text, bool log, bool dpf = false)
{
    std::string out;
    bool first = true;
    // IPC card images, without line ends or a record a line (CR LF): a card
    // a line, its blank fill cut
    std::vector<std::string> lines = e2e_lines(text);
    const bool ipc = !text.empty() && (text[0] == 'C' || text[0] == 'P');
    if (ipc && text.size() >= 80 && text.size() % 80 == 0 && text.find('\n') == std::string::npos) {
        lines.clear();
        for (std::size_t at = 0; at < text.size(); at += 80) {
            std::string card = text.substr(at, 80);
            card.erase(card.find_last_not_of(' ') + 1);
            lines.push_back(card);
        }
    } else if (ipc && text.find("\r\n") != std::string::npos) {
        for (std::string& card : lines) {
            card.erase(card.find_last_not_of("\r ") + 1);
        }
    }
    for (const std::string& line : lines) {
        const bool varying = line.find("(Build ") != std::string::npos || line.find("Date:") != std::string::npos ||
                             line.find("Database:") != std::string::npos ||
                             line.rfind("Project file name:", 0) == 0 || (log && first) || e2e_ctime_line(line) ||
                             (dpf && line.rfind(";", 0) == 0) || e2e_cadif_varying(line) ||
                             line.rfind("ACCEL_ASCII ", 0) == 0 || line.find("DATE:") != std::string::npos;
        out += varying ? std::string("(masked)") : line;
        out += '\n';
        first = false;
    }
    return out;
}

TEST_F(E2eDemo, ExportedFilesEqualTheirGoldenTexts)
{
    ASSERT_EQ(status_, 0) << err();
    const char* const names[] = {"top.gbr",        "bottom.gbr",       "silktop.gbr",        "masktop.gbr",
                                 "maskbottom.gbr", "border.gbr",       "drilldrawing.gbr",   "composite.gbr",
                                 "top-274d.gbr",   "composite-274d.gbr", "composite-274d.c04", "top-274d.gap",
                                 "composite-274d.err", "top.dpf",          "composite.dpf",    "drill.drl",
                                 "rout.rou",           "rout-sm.nc",
                                 "drilltools.nct",     "bom.rpt",          "centroid.rpt",     "dcode.rpt",
                                 "netlist-pins.rpt",   "drc-trackpad.rpt", "drc-all.rpt",      "nctool.rpt",
                                 "silk.gbr",           "top-over.gbr",     "top-teardrops.gbr",
                                 "copper.rpt",         "demo.dxf",         "demo.cad",         "demo.asc",
                                 "demo.cdf",           "demo-accel.pcb",   "topcmp.rpt",       "tabs.mtb",
                                 "border-mill.gbr",    "demo-saved.rpt",   "drills.gbr",
                                 "fixture.job",        "plate-top-board.drl", "plate-top-grid.drl",
                                 "plate-bottom-board.drl", "plate-bottom-grid.drl", "panel-top.gbr",
                                 "top.fir", "composite.fir", "composite.c04", "composite.err", "top.ipc",
                                 "composite.ipc", "demo-356a.ipc", "demo-testpt.ipc",
                                 "afilm1.gbr", "panel-symbol-top.gbr"};
    // KORVEL_E2E_GOLDEN=folder writes the masked texts there, to look at
    if (const char* keep = std::getenv("KORVEL_E2E_GOLDEN"))
        for (const char* name : names)
            frame_test::write_file(std::string(keep) + "/" + name,
                                   e2e_masked(frame_test::read_file(out(name)),
                                              std::string(name).find(".err") != std::string::npos,
                                              std::string(name).find(".dpf") != std::string::npos));
    for (const char* name : names) {
        const std::string file = name;
        const bool log = file.size() > 4 && file.compare(file.size() - 4, 4, ".err") == 0;
        const bool dpf = file.size() > 4 && file.compare(file.size() - 4, 4, ".dpf") == 0;
        const std::string got = e2e_masked(frame_test::read_file(out(file)), log, dpf);
        const std::string want = frame_test::read_file(e2e_source(("tests/golden/demo/" + file).c_str()));
        ASSERT_FALSE(want.empty()) << file;
        if (got == want)
            continue;
        const std::vector<std::string> a = e2e_lines(want), b = e2e_lines(got);
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        ADD_FAILURE() << file << ": line " << i + 1 << " is \"" << (i < b.size() ? b[i] : "(end)")
                      << "\", the golden text has \"" << (i < a.size() ? a[i] : "(end)") << "\"";
    }
}

// The net check's log of the sample board: its header, then the GND net
// joined through its ground plane, and its trace's free end an antenna.
TEST_F(E2eDemo, NetCheckLogEqualsItsGolden)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string got = frame_test::read_file(out("netcheck.err"));
    ASSERT_FALSE(got.empty());
    // the header line says which log it is; the build line below it varies
    EXPECT_EQ(got.rfind("' Vantorix Net Check Log File Version: 1.0\n", 0), 0u) << got;
    EXPECT_EQ(e2e_masked(got, false, false), frame_test::read_file(e2e_source("tests/golden/demo/netcheck.err")));
}

// The records of an IPC netlist, each 80 columns: a record a line (CR LF),
// or 80-column cards without line ends.
std::vector<std::string> e2e_ipc_records(const std::string& text)
{
    std::vector<std::string> records;
    if (text.find('\n') == std::string::npos) {
        for (std::size_t at = 0; at + 80 <= text.size(); at += 80)
            records.push_back(text.substr(at, 80));
        return records;
    }
    for (std::string line : e2e_lines(text)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line.resize(80, ' ');
        records.push_back(line);
    }
    return records;
}

// The net check and the IPC-D-356A netlist of the nets extracted from the
// copper see the same board: the vias of each net of the design the check
// ran on (demo-saved.pcb) fall into as many nets of the netlist as the
// check finds groups (its opens plus one).
TEST_F(E2eDemo, NetCheckAndTheIpcNetlistAgreeOnTheNets)
{
    ASSERT_EQ(status_, 0) << err();
    // the netlist's member records (80 columns each): location -> net
    const std::vector<std::string> records = e2e_ipc_records(frame_test::read_file(out("demo-356a.ipc")));
    ASSERT_FALSE(records.empty());
    std::map<std::pair<long, long>, std::string> net_at;
    for (const std::string& r : records) {
        if (r.compare(0, 3, "317") != 0 || r.compare(20, 3, "VIA") != 0)
            continue;
        std::string net = r.substr(3, 14);
        net.erase(net.find_last_not_of(' ') + 1);
        // X+nnnnnnY+nnnnnn in tenths of a mil
        const long x = std::atol(r.substr(42, 7).c_str()), y = std::atol(r.substr(50, 7).c_str());
        net_at[{x, y}] = net;
    }
    ASSERT_FALSE(net_at.empty());
    const std::string log = frame_test::read_file(out("netcheck.err"));
    std::FILE* f = std::fopen(out("demo-saved.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    app_job_reset(state);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    int checked = 0;
    for (NetRec* net = net_first(state); net; net = net_next(net)) {
        const std::string name = net_get_name(net);
        SCOPED_TRACE(name);
        std::set<std::string> ipc_nets;
        int vias = 0;
        for (Via* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next, ++vias) {
            const auto it = net_at.find({std::lround(v->x / 1270.0), std::lround(v->y / 1270.0)});
            ASSERT_NE(it, net_at.end()) << "no netlist record at via " << v->x << " " << v->y;
            ipc_nets.insert(it->second);
        }
        if (vias == 0)
            continue;
        std::size_t opens = 0;
        const std::string open = "Net " + name + " Open: ";
        for (std::size_t at = log.find(open); at != std::string::npos; at = log.find(open, at + 1))
            ++opens;
        EXPECT_EQ(ipc_nets.size(), opens + 1) << "netlist nets of the vias against the net check's groups";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The design's nets as its netlist names them (netlist.net: every signal,
// an unconnected pin a ZZ net of its own) are the nets the IPC-D-356A
// netlist extracts from the copper: the pins of a signal share one net, no
// two signals share one (a lone pin's may be N/C), and no pin outside GND
// is in the net of GND's vias (a plated hole through the ground plane at a
// pin of another net would put it there).
TEST_F(E2eDemo, EverySignalOfTheNetlistIsANetOfItsOwnInTheIpcNetlist)
{
    ASSERT_EQ(status_, 0) << err();
    // the netlist's records (80 columns each): pin "REF-PIN" -> net, and
    // the nets of the vias
    const std::string ipc = frame_test::read_file(out("demo-356a.ipc"));
    ASSERT_GE(ipc.size(), 80u);
    std::map<std::string, std::string> net_of_pin;
    std::set<std::string> via_nets;
    for (const std::string& r : e2e_ipc_records(ipc)) {
        if (r.compare(0, 3, "317") != 0 && r.compare(0, 3, "327") != 0)
            continue;
        auto field = [&r](std::size_t from, std::size_t n) {
            std::string f = r.substr(from, n);
            f.erase(f.find_last_not_of(' ') + 1);
            return f;
        };
        const std::string net = field(3, 14), refdes = field(20, 6);
        if (refdes == "VIA")
            via_nets.insert(net);
        else
            net_of_pin[refdes + "-" + field(27, 4)] = net;
    }
    ASSERT_FALSE(net_of_pin.empty());
    // netlist.net's signals: "NAME REF-PIN,REF-PIN,..." between "%% SIGNALS" and "%% END"
    std::map<std::string, std::set<std::string>> signals_of_net;
    std::string gnd_net;
    bool in_signals = false;
    std::size_t pins = 0;
    for (std::string line : e2e_lines(frame_test::read_file(out("netlist.net")))) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("%%", 0) == 0) {
            in_signals = line == "%% SIGNALS";
            continue;
        }
        const std::size_t blank = line.find(' ');
        if (!in_signals || blank == std::string::npos)
            continue;
        const std::string signal = line.substr(0, blank);
        SCOPED_TRACE(signal);
        std::set<std::string> nets;
        for (std::size_t from = blank + 1; from <= line.size();) {
            std::size_t comma = line.find(',', from);
            if (comma == std::string::npos)
                comma = line.size();
            const std::string pin = line.substr(from, comma - from);
            from = comma + 1;
            const auto it = net_of_pin.find(pin);
            ASSERT_NE(it, net_of_pin.end()) << "no netlist record of pin " << pin;
            nets.insert(it->second);
            ++pins;
        }
        ASSERT_EQ(nets.size(), 1u) << "the pins of one signal fall into " << nets.size() << " nets";
        signals_of_net[*nets.begin()].insert(signal);
        if (signal == "GND")
            gnd_net = *nets.begin();
    }
    EXPECT_EQ(pins, net_of_pin.size()) << "pins of the signals against pins of the IPC netlist";
    ASSERT_FALSE(gnd_net.empty());
    EXPECT_NE(gnd_net, "N/C");
    EXPECT_EQ(via_nets.count(gnd_net), 1u) << "GND's pins are in the net of the vias";
    for (const auto& [net, signals] : signals_of_net) {
        if (net == "N/C")
            continue;
        std::string names;
        for (const std::string& s : signals)
            names += " " + s;
        EXPECT_EQ(signals.size(), 1u) << "IPC net " << net << " joins the signals" << names;
    }
}

// The drill drawing of the design the demo saved: a symbol (a circle with a
// bar) at every hole the drill program drill.drl drills, and every other
// symbol at a hole the padstacks make (a via or a through pin).
TEST_F(E2eDemo, DrillDrawingShowsEveryHoleOfTheDrillProgram)
{
    ASSERT_EQ(status_, 0) << err();
    // drill.drl: inches, trailing zeros kept, format 2.4, modal X and Y;
    // single hits only (the slot and the circle are routed, G85 and G84;
    // the line after a canned text, M97, places the text)
    std::set<std::pair<long, long>> hits;
    long x = 0, y = 0;
    bool body = false, text_place = false;
    for (std::string line : e2e_lines(frame_test::read_file(out("drill.drl")))) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "%")
            body = true;
        const bool placed_text = text_place;
        text_place = line.rfind("M97", 0) == 0 || line.rfind("M98", 0) == 0;
        if (!body || line.empty() || (line[0] != 'X' && line[0] != 'Y') || line.find('G') != std::string::npos)
            continue;
        const std::size_t at_x = line.find('X'), at_y = line.find('Y');
        if (at_x != std::string::npos)
            x = std::atol(line.c_str() + at_x + 1);
        if (at_y != std::string::npos)
            y = std::atol(line.c_str() + at_y + 1);
        if (!placed_text)
            hits.insert({x, y});
    }
    ASSERT_GT(hits.size(), 50u);
    std::FILE* f = std::fopen(out("demo-saved.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    app_job_reset(state);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    LayerRec* drawing = lyr_find_by_name(state->current_list, "DrillDrawing");
    ASSERT_NE(drawing, nullptr);
    // positions in the file's steps (0.0001 inch, 1270 units)
    auto step = [](std::int32_t v) { return std::lround(v / 1270.0); };
    std::set<std::pair<long, long>> symbols;
    for (Item* i = itm_find_on_layer(dsn_item_list(state), drawing); i; i = itm_next_on_layer(i, drawing)) {
        DbPoint c{};
        std::int32_t r = 0;
        if (itm_kind(i) == kItemCircle && itm_circle_get(i, &c, &r))
            symbols.insert({step(c.x), step(c.y)});
    }
    std::set<std::pair<long, long>> padstack_holes;
    for (NetRec* net = net_first(state); net; net = net_next(net))
        for (Via* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next)
            padstack_holes.insert({step(v->x), step(v->y)});
    for (Via* v = static_cast<Via*>(dsn_via_list(state)->first); v; v = v->next)
        padstack_holes.insert({step(v->x), step(v->y)});
    for (Component* c = cmp_first(state); c; c = cmp_next(c))
        for (CompPin* pin = pin_nth(cmp_pins(c), 0); pin; pin = pin->next)
            if (pin_kind(pin) == 2) {
                const DbPoint at = cmp_place_point(c, pin_location(pin));
                padstack_holes.insert({step(at.x), step(at.y)});
            }
    std::string undrawn, undrilled;
    for (const auto& h : hits)
        if (!symbols.count(h))
            undrawn += " " + std::to_string(h.first) + "," + std::to_string(h.second);
    for (const auto& s : symbols)
        if (!hits.count(s) && !padstack_holes.count(s))
            undrilled += " " + std::to_string(s.first) + "," + std::to_string(s.second);
    EXPECT_EQ(undrawn, "") << hits.size() << " hits, " << symbols.size() << " symbols";
    EXPECT_EQ(undrilled, "");
}

// The rules file the demo saves its DRC pass to (drc_SavePass@).
TEST_F(E2eDemo, DrcRulesFileEqualsItsGolden)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string got = frame_test::read_file(out("demo-pass.drc"));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got, frame_test::read_file(e2e_source("tests/golden/demo/demo-pass.drc")));
}

// The netlists of the sample board equal their golden texts, and a reader
// of its own checks them against the board file: each device name (in any
// case) has one component line listing every designator of it once; each
// GND via stands once at its place among the GND access points (mils, the
// board's unit); and every wrapped line wrapped where its layout says
// (signals 72, components 76, coordinates 79, the leading line end counted
// in the first two).
constexpr const char* kE2eNetlistReader = R"PY(
import sys
out, board = sys.argv[1], sys.argv[2]
bad = []
def lines(name):
    return open(out + '/' + name).read().split('\n')
def wraps(text, section, limit, counts_newline):
    inside = False
    rows = text
    for i, row in enumerate(rows):
        if row.startswith('%%'):
            inside = row == section
            continue
        if not inside or not row.endswith(',') or i + 1 >= len(rows):
            continue
        if not rows[i + 1].startswith('        ') or rows[i + 1][8:9] == ' ':
            bad.append('%s: no continuation after %r' % (section, row))
        length = len(row) - 1 + (1 if counts_newline and not row.startswith(' ') else 0)
        if length < limit:
            bad.append('%s: wrapped at %d < %d: %r' % (section, length, limit, row))
        last = row[:-1].rsplit(',', 1)
        if len(last) == 2 and len(last[0]) + (1 if counts_newline and not row.startswith(' ') else 0) >= limit:
            bad.append('%s: should have wrapped earlier: %r' % (section, row))
# components: devices from the board file, grouped in any case
devices = {}
text = open(board).read().split('\n')
for name in ('netlist.net', 'netlist-ncf.net', 'netlist-xy.net'):
    rows = lines(name)
    wraps(rows, '%% COMPONENTS', 76, False)
    wraps(rows, '%% SIGNALS', 72, True)
    seen_dev, seen_ref = set(), []
    inside = False
    current = None
    for row in rows:
        if row.startswith('%%'):
            inside = row == '%% COMPONENTS'
            continue
        if not inside or not row:
            continue
        if row.startswith('        '):
            seen_ref += [r for r in row.strip().split(',') if r]
            continue
        dev, refs = row.split(' ', 1)
        if dev.upper() in seen_dev and dev != 'NODEVNAME':
            bad.append('%s: device %s on two lines' % (name, dev))
        seen_dev.add(dev.upper())
        seen_ref += [r for r in refs.split(',') if r]
    if len(seen_ref) != len(set(seen_ref)):
        bad.append('%s: a designator twice' % name)
# GND vias of the board, database units; 12700 per mil
vias = []
inside = False
net = None
for row in text:
    if row.startswith('*NET '):
        net = row.split()[1]
    if row.startswith('*VIAS'):
        inside = net == 'GND'
        continue
    if row.startswith('*END_VIAS'):
        inside = False
    if inside and row.strip():
        x, y = row.split()[:2]
        vias.append((int(x), int(y)))
points = []
rows = lines('netlist-coords.net')
wraps(rows, '%% COORDINATES', 79, True)
body = ''.join(r.strip() if r.startswith(' ') else '\n' + r for r in rows)
for row in body.split('\n'):
    if row.startswith('GND '):
        for entry in row[4:].split(','):
            if entry.startswith('('):
                x, y = entry[1:-1].split(':')
                points.append((round(float(x) * 12700), round(float(y) * 12700)))
for v in vias:
    hits = sum(1 for p in points if abs(p[0] - v[0]) <= 2 and abs(p[1] - v[1]) <= 2)
    if hits != 1:
        bad.append('via %s found %d times' % (v, hits))
if not vias:
    bad.append('no GND vias in the board file')
print('\n'.join(bad) if bad else 'ok')
)PY";

TEST_F(E2eDemo, NetlistsEqualTheirGoldensAndReadBack)
{
    ASSERT_EQ(status_, 0) << err();
    for (const char* name : {"netlist-coords.net", "netlist.net", "netlist-ncf.net", "netlist-ncf.NCF",
                             "netlist-xy.net"}) {
        const std::string got = frame_test::read_file(out(name));
        ASSERT_FALSE(got.empty()) << name;
        EXPECT_EQ(got, frame_test::read_file(e2e_source((std::string("tests/golden/demo/") + name).c_str())))
            << name;
    }
    frame_test::write_file(dir_->file("reader.py"), kE2eNetlistReader);
    EXPECT_EQ(e2e_capture(std::string("'" KORVEL_PYTHON "' '") + dir_->file("reader.py") + "' '" +
                          dir_->file("out/demo") + "' '" + dir_->file("demo.pcb") + "' 2>&1"),
              "ok\n");
}

// The DRC report with the times and the design's name masked.
std::string e2e_drc_masked(const std::string& text)
{
    std::string out;
    for (const std::string& line : e2e_lines(text)) {
        const bool varying = line.rfind("Design         :", 0) == 0 || line.find("Time/Date") != std::string::npos ||
                             line.rfind("Start Time", 0) == 0 || line.rfind("Time to check", 0) == 0 ||
                             line.rfind("Total Time", 0) == 0;
        out += varying ? std::string("(masked)") : line;
        out += '\n';
    }
    return out;
}

// The pass DEMO's report equals its golden text, and a reader of its own
// finds in each check's block as many violations as its count line says.
TEST_F(E2eDemo, DrcReportEqualsItsGoldenAndEachBlockItsCount)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string report = frame_test::read_file(out("errors.drc"));
    ASSERT_FALSE(report.empty());
    if (const char* keep = std::getenv("KORVEL_E2E_GOLDEN"))
        frame_test::write_file(std::string(keep) + "/errors.drc", e2e_drc_masked(report));
    const std::string want = frame_test::read_file(e2e_source("tests/golden/demo/errors.drc"));
    EXPECT_EQ(e2e_drc_masked(report), want);

    const std::string reader = R"py(import re, sys
text = open(sys.argv[1]).read()
rule = "-" * 41 + "\n"
out = []
for block in re.findall(r"=+  DRC Rules for RUN  =+\n(.*?)=+  END DRC Run  =+", text, re.S):
    head, entries, tail = block.split(rule)
    found = sum(1 for line in entries.splitlines() if " @" in line)
    out.append("%d/%s" % (found, re.search(r"Number of violations : (\d+)", tail).group(1)))
print(" ".join(out))
)py";
    frame_test::TempDir dir;
    frame_test::write_file(dir.file("reader.py"), reader);
    const std::string cmd = "/usr/bin/python3 '" + dir.file("reader.py") + "' '" + out("errors.drc") + "'";
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string counts;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p))
        counts += buf;
    EXPECT_EQ(pclose(p), 0);
    int blocks = 0, total = 0;
    std::size_t at = 0;
    while (at < counts.size() && counts[at] != '\n') {
        const std::size_t slash = counts.find('/', at), end = counts.find_first_of(" \n", at);
        ASSERT_NE(slash, std::string::npos) << counts;
        const std::string found = counts.substr(at, slash - at), said = counts.substr(slash + 1, end - slash - 1);
        EXPECT_EQ(found, said) << "block " << blocks + 1 << " of " << counts;
        total += std::atoi(found.c_str());
        ++blocks;
        at = end + 1;
    }
    EXPECT_EQ(blocks, 19) << "seven checks on two layers, two rings, three drill checks";
    EXPECT_GT(total, 0);
}

// The bottom ground plane keeps its clearance to every copper item of
// another net or of none: no violation of the pass names the plane, while
// the pass still finds the board's other faults.
TEST_F(E2eDemo, DrcFindsNothingTooCloseToTheGroundPlane)
{
    ASSERT_EQ(status_, 0) << err();
    const std::vector<std::string> lines = e2e_lines(frame_test::read_file(out("errors.drc")));
    int violations = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].find(" @") == std::string::npos)
            continue;
        ++violations;
        for (std::size_t j = k + 1; j < lines.size() && j <= k + 2; ++j)
            EXPECT_EQ(lines[j].find("Polygon"), std::string::npos) << lines[k] << "\n" << lines[k + 1] << "\n" << lines[j];
    }
    EXPECT_GT(violations, 0);
}

// ---- one DRC pass seen four ways ---------------------------------------------------
//
// errors.drc, drc-all.rpt, drc-trackpad.rpt and the Find DRC query panel all
// show the same violations: the pass, the rule, the distance and the places
// of each agree within what each text rounds to.

constexpr double kE2eDrcUnitsPerMil = 12700.0;

// One violation of errors.drc: its check's long name, the pass and the rule
// of its block, the text between its angle brackets and every "(x:y" place
// its lines hold (inches), in order.
struct E2eDrcEntry {
    std::string name;
    int pass = -1;  // -1: the block names no pass
    std::string pass_name;
    double rule_inches = 0;
    std::string dist;
    std::vector<std::pair<double, double>> places;
    std::string text;
};

std::string e2e_drc_trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// every "(x:y" with two numbers in a line
void e2e_drc_places(const std::string& line, std::vector<std::pair<double, double>>* out)
{
    for (std::size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
        const char* p = line.c_str() + at + 1;
        char* end = nullptr;
        const double x = std::strtod(p, &end);
        if (end == p || *end != ':')
            continue;
        const char* q = end + 1;
        const double y = std::strtod(q, &end);
        if (end == q)
            continue;
        out->push_back({x, y});
    }
}

// The newest report of an error file, its violations in file order.
std::vector<E2eDrcEntry> e2e_drc_entries(const std::string& text)
{
    std::vector<E2eDrcEntry> out;
    const std::string rule(41, '-');
    int pass = -1;
    std::string pass_name;
    double value = 0;
    int part = 0;  // 0 outside a block, 1 its rules, 2 its violations
    for (const std::string& line : e2e_lines(text)) {
        if (line.find("END OF PREVIOUS FILE") != std::string::npos)
            break;
        if (line.find("DRC Rules for RUN") != std::string::npos) {
            part = 1;
            pass = -1;
            pass_name.clear();
            value = 0;
            continue;
        }
        if (line == rule) {
            part = part == 1 ? 2 : 0;
            continue;
        }
        if (part == 1 && line.size() > 17 && line.compare(15, 2, ": ") == 0) {
            const std::string label = e2e_drc_trim(line.substr(0, 15)), rest = line.substr(17);
            if (label.rfind("Pass_", 0) == 0) {
                pass = std::atoi(label.c_str() + 5);
                pass_name = rest;
            }
            // "min. Clearance: 0.012 in.", "0.002 in.": the block's value
            const std::size_t colon = rest.rfind(": ");
            const std::string number = colon == std::string::npos ? rest : rest.substr(colon + 2);
            if (number.find(" in.") != std::string::npos)
                value = std::atof(number.c_str());
            continue;
        }
        if (part != 2)
            continue;
        if (line.find(" @") != std::string::npos) {
            E2eDrcEntry e;
            static const char* const kEnds[] = {" Distance:<", ": Actual Size:<", " Annlr Ring", " violation  @"};
            for (const char* end : kEnds)
                if (std::size_t at = line.find(end); at != std::string::npos) {
                    e.name = line.substr(0, at);
                    break;
                }
            const std::size_t lt = line.find('<'), gt = line.find('>');
            if (lt != std::string::npos && gt != std::string::npos && gt > lt)
                e.dist = e2e_drc_trim(line.substr(lt + 1, gt - lt - 1));
            e.pass = pass;
            e.pass_name = pass_name;
            e.rule_inches = value;
            out.push_back(e);
        }
        if (!out.empty()) {
            e2e_drc_places(line.substr(line.find(" @") == std::string::npos ? 0 : line.find(" @")), &out.back().places);
            out.back().text += line + "\n";
        }
    }
    return out;
}

// The rows of a DRC violation report by check name (cells trimmed, in
// display order: pass, first and second value, layer id, aperture 1, point 1,
// point 2, aperture 2, last column) and each check's total line.
struct E2eDrcRpt {
    std::map<std::string, std::vector<std::vector<std::string>>> rows;
    std::map<std::string, int> totals;
};

E2eDrcRpt e2e_drc_rpt(const std::string& text)
{
    static const int kStart[9] = {1, 12, 23, 34, 45, 66, 87, 108, 129};
    static const int kWidth[9] = {10, 10, 10, 10, 20, 20, 20, 20, 10};
    E2eDrcRpt out;
    const std::vector<std::string> lines = e2e_lines(text);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].rfind(" ==", 0) != 0)
            continue;
        const std::string name = lines[i - 3];
        std::vector<std::vector<std::string>>& rows = out.rows[name];
        std::size_t k = i + 1;
        for (; k < lines.size() && lines[k] != " "; ++k) {
            std::vector<std::string> cells;
            for (int c = 0; c < 9; ++c)
                cells.push_back(std::size_t(kStart[c]) < lines[k].size()
                                    ? e2e_drc_trim(lines[k].substr(std::size_t(kStart[c]), std::size_t(kWidth[c])))
                                    : "");
            rows.push_back(cells);
        }
        const std::string total = "Total DRC " + name + " Violations: ";
        if (k + 1 < lines.size() && lines[k + 1].rfind(total, 0) == 0)
            out.totals[name] = std::atoi(lines[k + 1].c_str() + total.size());
        i = k;
    }
    return out;
}

// The report's name of a check (its table of checks).
const char* e2e_drc_rpt_name(std::uint32_t kind)
{
    static const std::pair<std::uint32_t, const char*> kNames[] = {
        {4, "Track to Track"},  {2, "Track to Pad"},    {1, "Pad to Pad"},        {8, "Outline"},
        {16, "Minimum Track"},  {32, "Minimum Pad"},    {64, "Redundant Pad"},    {128, "Pad to Mask"},
        {256, "Pad to Mask"},   {512, "Drill to Mask"}, {1024, "Drill to Pad"},   {2048, "Drill w/o Pad"},
        {4096, "Pad w/o Drill"}, {16384, "Plated Drill To Copper"}, {32768, "Unplated Drill To Copper"}};
    for (const auto& [bit, name] : kNames)
        if (bit == kind)
            return name;
    return "";
}

// A shown number in a unit of `per` database units lies within half its
// last digit (and one unit) of `want`.
::testing::AssertionResult e2e_drc_near(const std::string& shown, double per, double want)
{
    char* end = nullptr;
    const double v = std::strtod(shown.c_str(), &end);
    if (end == shown.c_str())
        return ::testing::AssertionFailure() << "\"" << shown << "\" is no number";
    const std::size_t dot = shown.find('.');
    const int decimals = dot == std::string::npos ? 0 : std::max(0, int(end - (shown.c_str() + dot + 1)));
    const double tolerance = 0.5 * std::pow(10.0, -decimals) * per + 1.0;
    if (std::fabs(v * per - want) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << shown << "\" is " << v * per << " units, not " << want;
}

// "x:y" shown against a place in database units
// A short's place (inches) lies inside both of its objects as errors.drc
// and drc-all.rpt give them: a line by its segment's two ends (the entry's
// places in order) and the width of "Edge:W" (mils), a round pad by its
// centre and the diameter of "Ro D"; objects of other shapes are not
// checked.
::testing::AssertionResult e2e_drc_short_inside(const E2eDrcEntry& e, const std::string& first,
                                                const std::string& second, double x, double y)
{
    std::size_t next = 0;
    for (const std::string& size : {first, second}) {
        const bool line = size.rfind("Edge:", 0) == 0, round = size.rfind("Ro ", 0) == 0;
        if (!line && !round)
            return ::testing::AssertionSuccess() << "a " << size << " object is not checked";
        const std::size_t need = line ? 2 : 1;
        if (next + need > e.places.size())
            return ::testing::AssertionFailure() << "too few places in " << e.text;
        const double half = std::atof(size.c_str() + (line ? 5 : 3)) / 2000.0;  // inches
        const auto [ax, ay] = e.places[next];
        const auto [bx, by] = line ? e.places[next + 1] : e.places[next];
        next += need;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double off = std::hypot(ax + t * dx - x, ay + t * dy - y);
        if (off > half + 1e-5)
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies " << (off - half) * 1000
                                                 << " mil outside the " << size << " object of " << e.text;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult e2e_drc_near_xy(const std::string& shown, double per, double x, double y)
{
    const std::size_t colon = shown.find(':');
    if (colon == std::string::npos)
        return ::testing::AssertionFailure() << "\"" << shown << "\" is no x:y";
    ::testing::AssertionResult a = e2e_drc_near(shown.substr(0, colon), per, x);
    if (!a)
        return a;
    return e2e_drc_near(shown.substr(colon + 1), per, y);
}

// The query panel's rows shown: label and value.
std::vector<std::pair<std::string, std::string>> e2e_drc_panel(plat::HWND q)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int id = 1400; id <= 1416; ++id) {
        plat::HWND label = plat::GetDlgItem(q, id);
        if (!label || !plat::IsWindowVisible(label))
            continue;
        char l[128] = "", v[128] = "";
        plat::GetDlgItemText(q, id, l, sizeof l);
        plat::GetDlgItemText(q, id + 20, v, sizeof v);
        rows.push_back({l, v});
    }
    return rows;
}

std::string e2e_drc_panel_value(const std::vector<std::pair<std::string, std::string>>& rows, const char* label,
                                int nth = 0)
{
    for (const auto& [l, v] : rows)
        if (l == label && nth-- == 0)
            return v;
    return "(no " + std::string(label) + " row)";
}

// The pass DEMO of the demo's run, played once more from the DRC dialog on
// the sample board (Run, the two corners of the macro's run, No to viewing
// the error file), finds what the macro found: its error file equals the
// macro's. Then every violation, walked with Find DRC's First and Next in
// the browser, is one table row: its check, pass, rule and distance, and its
// places where errors.drc gives them (the outline's two closest points, a
// one-object check's location), against its row in drc-all.rpt (and in
// drc-trackpad.rpt for Track to Pad) and the rows of the "DRC Violation"
// query panel. A clearance violation that is a SHORT keeps the closest
// points (0, 0) that the shape distance gives for touching or overlapping
// shapes: errors.drc writes an outline SHORT's points as 0:0, the reports
// show "0:0" and the panel blank points.
TEST_F(E2eDemo, DrcPassFromTheDialogAgreesWithErrorFileReportsAndFindDrc)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string macro_errors = frame_test::read_file(out("errors.drc"));
    const std::vector<E2eDrcEntry> entries = e2e_drc_entries(macro_errors);
    ASSERT_FALSE(entries.empty()) << macro_errors;
    ASSERT_NE(macro_errors.find("Units          : Inches"), std::string::npos);

    // the sample board and the pass the run saved with it
    open_board();
    ASSERT_EQ(state->settings->unit_system, 0) << "the sample board works in mils";
    if (!state->drc_violations)
        state->drc_violations = lst_new();
    {
        std::FILE* f = std::fopen(out("demo-saved.pcb").c_str(), "r");
        ASSERT_NE(f, nullptr);
        char line[512];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::strncmp(line, "*DRC_RULES1", 11) == 0;
        ASSERT_TRUE(found);
        dsn_read_drc_rules(state, f);
        std::fclose(f);
    }
    DrcPass* pass = drc_pass_find(state, 0);
    ASSERT_NE(pass, nullptr);
    ASSERT_STREQ(drc_pass_name(pass), "DEMO");

    frame_test::TempDir tmp;
    const std::string dialog_errors = tmp.file("errors.drc");
    const int was_macro = state->command->macro_running;
    state->command->macro_running = 0;
    plat::expect_dialog("DRC_DLG", {plat::ui::type(1103, dialog_errors), plat::ui::key(plat::VK_TAB),
                                    plat::ui::click(1901)});
    // the pass sets no drill-to-mask layers: the dialog shows their defaults
    // without a word, as the check is off
    plat::expect_box("Use Info->Find DRC", plat::IDNO);
    // the corners the macro gives its run (mils)
    std::vector<double> corners;
    {
        const std::vector<std::string> mac = e2e_lines(frame_test::read_file(e2e_source("examples/demo.mac")));
        const auto at = std::find(mac.begin(), mac.end(), "util_drc@");
        ASSERT_NE(at, mac.end());
        for (auto line = at + 1; line != mac.end() && line->rfind("axy@ ", 0) == 0; ++line) {
            const char* p = line->c_str() + 5;
            char* end = nullptr;
            corners.push_back(std::strtod(p, &end));
            corners.push_back(std::strtod(end + 1, nullptr));  // after the comma
        }
        ASSERT_EQ(corners.size(), 4u);
    }
    cmd_start(state, 1020);
    for (int k = 0; k < 2; ++k)
        cmd_event(state, int(corners[std::size_t(2 * k)] * kE2eDrcUnitsPerMil),
                  int(corners[std::size_t(2 * k + 1)] * kE2eDrcUnitsPerMil), kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(e2e_drc_masked(frame_test::read_file(dialog_errors)), e2e_drc_masked(macro_errors))
        << "the dialog's run and the macro's differ";

    std::vector<DrcViolation*> found;
    for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
        found.push_back(v);
    ASSERT_EQ(found.size(), entries.size());

    const E2eDrcRpt all = e2e_drc_rpt(frame_test::read_file(out("drc-all.rpt")));
    const E2eDrcRpt trackpad = e2e_drc_rpt(frame_test::read_file(out("drc-trackpad.rpt")));
    std::map<std::string, std::size_t> nth;  // rows of each check taken so far

    // Find DRC over every kind: First, then Next through the list
    plat::HWND browser = drc_browser_window();
    ASSERT_NE(browser, nullptr) << "the run's end opens the browser";
    auto click = [&](int id) {
        plat::SendMessage(browser, plat::WM_COMMAND, plat::MAKEWPARAM(id, plat::BN_CLICKED),
                          reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(browser, id)));
    };
    const double mil = kE2eDrcUnitsPerMil, inch = 1000 * kE2eDrcUnitsPerMil;
    for (std::size_t i = 0; i < found.size(); ++i) {
        click(i == 0 ? 2003 : 2005);  // First, then Next
        DrcViolation* v = drc_current(state);
        ASSERT_EQ(v, found[i]) << "Find DRC walks the list in order";
        const E2eDrcEntry& e = entries[i];
        SCOPED_TRACE("violation " + std::to_string(i + 1) + " of errors.drc:\n" + e.text);
        const std::uint32_t kind = v->kind;
        const bool clearance = kind == 1 || kind == 2 || kind == 4 || kind == 8 || kind == 16384 || kind == 32768;
        const bool sized = kind == 16 || kind == 32;
        const bool ring = kind >= 128 && kind <= 1024;
        const bool one = kind == 64 || kind == 2048 || kind == 4096;
        ASSERT_TRUE(clearance || sized || ring || one) << kind;

        // the record and errors.drc: check, pass, rule, distance, places
        EXPECT_EQ(e.name, drc_check_report_name(kind));
        if (e.pass >= 0)
            EXPECT_EQ(v->pass_id, e.pass);
        if (ring || kind == 2048 || kind == 4096 || kind == 16384 || kind == 32768)
            EXPECT_EQ(v->pass_id, 0) << "the ring and drill checks record pass 0";
        if (!one) {
            EXPECT_NEAR(v->rule, e.rule_inches * inch, 1.0);
            if (e.dist == "SHORT")
                EXPECT_EQ(v->value, 0);
            else
                EXPECT_TRUE(e2e_drc_near(e.dist, inch, v->value));
        }
        const bool short_ = clearance && v->value == 0;
        if (short_) {
            EXPECT_TRUE(v->where[0] == v->where[2] && v->where[1] == v->where[3]) << "a SHORT has one place";
            EXPECT_FALSE(v->where[0] == 0 && v->where[1] == 0) << "a SHORT at the origin";
        }
        if (kind == 8) {
            ASSERT_EQ(e.places.size(), 2u);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(e.places[std::size_t(k)].first * inch, v->where[2 * k], 1.3);
                EXPECT_NEAR(e.places[std::size_t(k)].second * inch, v->where[2 * k + 1], 1.3);
            }
        }
        // the object's location where errors.drc writes one place first
        double at_x = 0, at_y = 0;
        if (!clearance) {
            ASSERT_FALSE(e.places.empty());
            at_x = e.places[0].first * inch;
            at_y = e.places[0].second * inch;
        }

        // drc-all.rpt: the row of this violation in its check's section
        const std::string section = e2e_drc_rpt_name(kind);
        const std::size_t row_at = nth[section]++;
        ASSERT_TRUE(all.rows.count(section)) << section;
        ASSERT_LT(row_at, all.rows.at(section).size()) << section;
        const std::vector<std::string>& row = all.rows.at(section)[row_at];
        EXPECT_EQ(row[0], std::to_string(v->pass_id));
        if (!one) {
            EXPECT_TRUE(e2e_drc_near(row[1], mil, v->rule)) << "Clear/Limit/Ring";
            EXPECT_TRUE(e2e_drc_near(row[2], mil, v->value)) << "Dist/Size";
        }
        if (clearance) {
            if (short_ && kind != 8)
                EXPECT_TRUE(e2e_drc_short_inside(e, row[4], row[7], v->where[0] / inch, v->where[1] / inch));
            EXPECT_TRUE(e2e_drc_near_xy(row[5], mil, v->where[0], v->where[1])) << "Closest Pt #1";
            EXPECT_TRUE(e2e_drc_near_xy(row[6], mil, v->where[2], v->where[3])) << "Closest Pt #2";
        } else {
            EXPECT_TRUE(e2e_drc_near_xy(row[5], mil, at_x, at_y)) << "Location";
        }
        if (kind == 2) {
            ASSERT_TRUE(trackpad.rows.count(section));
            ASSERT_LT(row_at, trackpad.rows.at(section).size());
            EXPECT_EQ(trackpad.rows.at(section)[row_at], row) << "drc-trackpad.rpt";
        }

        // Find DRC: the "DRC Violation" panel's rows
        plat::HWND q = state->window->query2;
        ASSERT_NE(q, nullptr);
        const auto panel = e2e_drc_panel(q);
        std::string shown;
        for (const auto& [l, val] : panel)
            shown += l + " " + val + "\n";
        SCOPED_TRACE("Find DRC shows:\n" + shown);
        if (!(kind == 16384 || kind == 32768 || ring || kind == 2048 || kind == 4096))
            EXPECT_EQ(e2e_drc_panel_value(panel, "Pass:"), e.pass_name);
        if (ring) {
            EXPECT_TRUE(e2e_drc_near_xy(e2e_drc_panel_value(panel, "At:"), mil, at_x, at_y));
            EXPECT_TRUE(e2e_drc_near(e2e_drc_panel_value(panel, "MinAR:"), mil, v->rule));
            EXPECT_TRUE(e2e_drc_near(e2e_drc_panel_value(panel, "AnRng:"), mil, v->value));
        } else if (one && kind != 64) {
            EXPECT_TRUE(e2e_drc_near_xy(e2e_drc_panel_value(panel, "At:"), mil, at_x, at_y));
        } else {
            EXPECT_TRUE(e2e_drc_near(e2e_drc_panel_value(panel, "Clr:"), mil, v->rule));
        }
        if (clearance) {
            if (short_) {
                // a short has one place, on the board, where its shapes meet
                EXPECT_EQ(e2e_drc_panel_value(panel, "Dist:"), "SHORT");
                EXPECT_TRUE(v->where[0] == v->where[2] && v->where[1] == v->where[3]);
                EXPECT_FALSE(v->where[0] == 0 && v->where[1] == 0) << "a short at the origin";
                EXPECT_TRUE(e2e_drc_near_xy(e2e_drc_panel_value(panel, "Pt1:"), mil, v->where[0], v->where[1]));
                EXPECT_TRUE(e2e_drc_near_xy(e2e_drc_panel_value(panel, "Pt2:"), mil, v->where[2], v->where[3]));
            } else {
                EXPECT_TRUE(e2e_drc_near(e2e_drc_panel_value(panel, "Dist:"), mil, v->value));
                EXPECT_TRUE(e2e_drc_near_xy(e2e_drc_panel_value(panel, "Pt1:"), mil, v->where[0], v->where[1]));
                EXPECT_TRUE(e2e_drc_near_xy(e2e_drc_panel_value(panel, "Pt2:"), mil, v->where[2], v->where[3]));
            }
        }
    }
    // every report row was one of the run's violations, and the totals count them
    for (const auto& [name, rows] : all.rows) {
        EXPECT_EQ(rows.size(), nth[name]) << name;
        EXPECT_EQ(all.totals.at(name), int(rows.size())) << name;
    }
    ASSERT_TRUE(trackpad.rows.count("Track to Pad"));
    EXPECT_EQ(trackpad.rows.at("Track to Pad").size(), nth["Track to Pad"]);
    EXPECT_EQ(trackpad.totals.at("Track to Pad"), int(nth["Track to Pad"]));
    drc_browser_close(state);
    ui_pump_messages(state);
    drc_find_set_type(state, 0);
    state->command->macro_running = was_macro;
}

// Every aperture a Barco DPF file selects ("A%d " on a line of its own) was
// defined ("A%d=") before in the same layer body or an earlier one.
TEST_F(E2eDemo, DpfFilesDefineEveryApertureBeforeItsUse)
{
    ASSERT_EQ(status_, 0) << err();
    for (const char* name : {"top.dpf", "composite.dpf"}) {
        std::set<std::string> defined;
        int selections = 0;
        for (const std::string& line : e2e_lines(frame_test::read_file(out(name)))) {
            if (line.size() < 2 || line[0] != 'A' || !std::isdigit(static_cast<unsigned char>(line[1])))
                continue;
            std::size_t end = 1;
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
                ++end;
            std::string number = line.substr(1, end - 1);
            if (end < line.size() && line[end] == '=') {
                defined.insert(number);
            } else {
                ++selections;
                EXPECT_TRUE(defined.count(number)) << name << ": A" << number << " selected before it is defined";
            }
        }
        EXPECT_GT(selections, 0) << name;
    }
}

// gerbv's complaints about a program, each line once (empty lines left out)
static std::vector<std::string> e2e_gerbv_complaints(const std::string& err)
{
    std::vector<std::string> lines;
    for (const std::string& line : e2e_lines(frame_test::read_file(err)))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// gerbv reads the drill program (generated header and tool sizes) with no
// complaint but the canned circle it does not support, and its Excellon
// re-export holds the design's hits on NCDrill within the program's
// resolution (0.0001 inch): every hit, the drilled text's position (gerbv
// takes the line after the text as a hit), the drilled circle's centre
// and the slot's two ends.
TEST_F(E2eDemo, DrillProgramReadBackByGerbvHoldsTheDesignsHits)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const std::string again = dir_->file("drill-gerbv.drl");
    const std::string gerr = dir_->file("drill.err");
    e2e_system(std::string("'" KORVEL_GERBV "' -x drill -o '") + again + "' '" + out("drill.drl") + "' 2>'" + gerr +
               "'");
    for (const std::string& line : e2e_gerbv_complaints(gerr))
        EXPECT_NE(line.find("Unsupported G84 (canned circle)"), std::string::npos) << line;

    // the design's positions in units of 0.0001 inch (1,270 database units)
    const auto tenth = [](long v) { return double(v) / 1270.0; };
    std::vector<std::pair<double, double>> want;
    std::vector<double> slot;
    bool on_layer = false, in_paths = false;
    for (const std::string& line : e2e_lines(frame_test::read_file(e2e_source("examples/demo.pcb")))) {
        if (line == "*NC_PATHS")
            in_paths = true;
        if (!in_paths)
            continue;
        if (line == "*END_NC_PATHS")
            break;
        char kind[40];
        int layer = 0;
        long a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(line.c_str(), "NC_LOC HIT %ld %ld", &a, &b) == 2) {
            if (on_layer)
                want.push_back({tenth(a), tenth(b)});
        } else if (line.rfind("NC_LOC", 0) != 0 && line.rfind("END_NC_LOCS", 0) != 0 &&
                   std::sscanf(line.c_str(), "%39s %d", kind, &layer) == 2) {
            on_layer = layer == 7;
            const std::string k = kind;
            int skip = 0;
            std::sscanf(line.c_str(), "%*s %*d %*d %*d %*d %*d %*d %*d %*d %*d %n", &skip);
            const char* rest = line.c_str() + skip;
            if (on_layer && (k == "DRILL_TEXT1" || k == "DRILL_CIRCLE1") && std::sscanf(rest, "%ld %ld", &a, &b) == 2)
                want.push_back({tenth(a), tenth(b)});
            if (on_layer && k == "DRILL_SLOT1" && std::sscanf(rest, "%ld %ld %ld %ld", &a, &b, &c, &d) == 4)
                slot = {tenth(a), tenth(b), tenth(c), tenth(d)};
        }
    }
    ASSERT_EQ(want.size(), 73u) << "55 + 16 hits, the text and the circle";
    ASSERT_EQ(slot.size(), 4u);

    // gerbv writes every coordinate with its leading zeros, 2.4 inch
    std::vector<std::pair<double, double>> got;
    std::vector<double> got_slot;
    for (const std::string& line : e2e_lines(frame_test::read_file(again))) {
        long x = 0, y = 0, x2 = 0, y2 = 0;
        int n = 0;
        if (std::sscanf(line.c_str(), "X%ldY%ldG85X%ldY%ld%n", &x, &y, &x2, &y2, &n) == 4 && size_t(n) == line.size())
            got_slot = {double(x), double(y), double(x2), double(y2)};
        else if (std::sscanf(line.c_str(), "X%ldY%ld%n", &x, &y, &n) == 2 && size_t(n) == line.size())
            got.push_back({double(x), double(y)});
    }
    ASSERT_EQ(got.size(), want.size());
    std::vector<bool> taken(got.size(), false);
    for (const auto& w : want) {
        bool found = false;
        for (size_t i = 0; i < got.size() && !found; ++i)
            if (!taken[i] && std::fabs(got[i].first - w.first) <= 0.5 && std::fabs(got[i].second - w.second) <= 0.5)
                taken[i] = found = true;
        EXPECT_TRUE(found) << "no hit near X" << w.first << " Y" << w.second;
    }
    ASSERT_EQ(got_slot.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got_slot[i], slot[i], 0.5) << i;
}

// gerbv reads the Excellon rout program complaining only of the rout codes
// it does not support; its drill hits come first (the layer's 20 mil
// unplated tool, then the route's tool).
TEST_F(E2eDemo, RoutProgramLoadsInGerbvWithOnlyItsRoutCodeNotices)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const std::string gerr = dir_->file("rout.err");
    e2e_system(std::string("'" KORVEL_GERBV "' -x drill -o '") + dir_->file("rout-gerbv.drl") + "' '" +
               out("rout.rou") + "' 2>'" + gerr + "'");
    const std::vector<std::string> complaints = e2e_gerbv_complaints(gerr);
    EXPECT_FALSE(complaints.empty());
    // the rout moves, arcs and the plunge and retract around each run
    const char* rout[] = {"Unsupported G00 (rout mode)", "Unsupported G01 (linear mode)",
                          "Unsupported G02 (circular CW mode)", "Unsupported G03 (circular CCW mode)",
                          "Unsupported M15", "Unsupported M16"};
    for (const std::string& line : complaints) {
        bool known = false;
        for (const char* r : rout)
            known = known || line.find(r) != std::string::npos;
        EXPECT_TRUE(known) << line;
    }
    const std::string text = frame_test::read_file(out("rout.rou"));
    const std::size_t drills = text.find("\r\nT02F100\r\n"), mill = text.find("\r\nT01\r\n");
    ASSERT_NE(drills, std::string::npos);
    ASSERT_NE(mill, std::string::npos);
    EXPECT_LT(drills, mill);
}

// The cleared silkscreen loads in gerbv without a word, and where gerbv
// draws the top mask's flashes it draws none of it; the silkscreen as the
// board has it does print over them.
TEST_F(E2eDemo, ClearedSilkscreenLoadsInGerbvAndStaysOffTheMaskFlashes)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const auto picture = [&](const char* gerber) {
        const std::string png = dir_->file(std::string("overlap-") + gerber + ".png");
        const std::string gerr = dir_->file(std::string("overlap-") + gerber + ".err");
        e2e_gerbv_png(out(gerber), png, gerr, 400, -2.5, -2.5, 5.0, 5.0);
        EXPECT_EQ(frame_test::read_file(gerr), "") << gerber;
        return png;
    };
    const std::string mask = picture("masktop.gbr");
    // dark pixels in both pictures: the lighter of the two stays dark
    const auto overlap = [&](const std::string& silk) {
        const std::string got = e2e_capture(std::string("'" KORVEL_MAGICK "' '") + silk + "' '" + mask +
                                            "' -threshold 50% -compose lighten -composite -negate "
                                            "-format '%[fx:round(mean*w*h)]' info:");
        return std::atol(got.c_str());
    };
    EXPECT_EQ(overlap(picture("silk.gbr")), 0L);
    EXPECT_GT(overlap(picture("silktop.gbr")), 100L) << "the board's silkscreen prints over the mask flashes";
}

// The oversized top copper and the top copper after the teardrops load in
// gerbv without a word. Each covers every dark pixel of the top copper as
// the board has it and adds some: the oversized layer all round, the
// teardrops only about the two ground vias the thin bus tracks pass through.
TEST_F(E2eDemo, OversizedAndTeardropLayersCoverTheTopCopper)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    // the whole board, 0.2 inch around, at 200 dots per inch
    const int dpi = 200;
    const double x0 = -0.2, y0 = -0.2, wi = 5.2, hi = 4.0;
    const auto picture = [&](const char* gerber) {
        const std::string png = dir_->file(std::string("cover-") + gerber + ".png");
        const std::string gerr = dir_->file(std::string("cover-") + gerber + ".err");
        e2e_gerbv_png(out(gerber), png, gerr, dpi, x0, y0, wi, hi);
        EXPECT_EQ(frame_test::read_file(gerr), "") << gerber;
        return png;
    };
    const std::string top = picture("top.gbr");
    // pixels dark in `dark` and light in `light`, the dark of `light` grown
    // by `forgive` pixels first, optionally with boxes (ImageMagick draw
    // rectangles) left out
    const auto dark_not_dark = [&](const std::string& dark, const std::string& light, int forgive,
                                   const std::string& boxes) {
        const std::string grow = forgive ? " -morphology Erode Square:" + std::to_string(forgive) : "";
        const std::string got = e2e_capture(std::string("'" KORVEL_MAGICK "' '") + dark +
                                            "' -threshold 50% -negate \\( '" + light + "' -threshold 50%" + grow +
                                            " \\) -compose multiply -composite" +
                                            (boxes.empty() ? "" : " -fill black -draw '" + boxes + "'") +
                                            " -format '%[fx:round(mean*w*h)]' info:");
        return std::atol(got.c_str());
    };
    // 2 mil a side is 0.4 pixel: gerbv's 45-degree strokes of the two
    // widths may come out alike, so the oversized picture is forgiven one
    // pixel; a missing object is many
    const std::string over = picture("top-over.gbr");
    EXPECT_EQ(dark_not_dark(top, over, 1, ""), 0L) << "the oversized layer covers the top copper";
    EXPECT_GT(dark_not_dark(over, top, 0, ""), 5000L);
    const std::string drops = picture("top-teardrops.gbr");
    EXPECT_EQ(dark_not_dark(top, drops, 0, ""), 0L) << "the teardrops take nothing away";
    EXPECT_GT(dark_not_dark(drops, top, 0, ""), 20L);
    // the two vias (board units) with 0.12 inch about each
    std::string boxes;
    for (const double vx : {28e6, 40e6}) {
        const double px = (vx / kE2eUnitsPerInch - x0) * dpi, py = (y0 + hi - 20e6 / kE2eUnitsPerInch) * dpi;
        const double r = 0.12 * dpi;
        char box[96];
        std::snprintf(box, sizeof box, "rectangle %.0f,%.0f %.0f,%.0f ", px - r, py - r, px + r, py + r);
        boxes += box;
    }
    EXPECT_EQ(dark_not_dark(drops, top, 0, boxes), 0L) << "teardrops elsewhere than about the two vias";
}

// The Border layer milled and drawn back from its NC data: gerbv draws the
// same outline as from the layer itself, after thresholding and up to one
// pixel along edges.
TEST_F(E2eDemo, BorderMilledAndDrawnBackMatchesTheBorder)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const auto picture = [&](const char* gerber) {
        const std::string png = dir_->file(std::string("mill-") + gerber + ".png");
        const std::string gerr = dir_->file(std::string("mill-") + gerber + ".err");
        e2e_gerbv_png(out(gerber), png, gerr, 300, -0.2, -0.2, 5.2, 4.0);
        EXPECT_EQ(frame_test::read_file(gerr), "") << gerber;
        return png;
    };
    const E2ePictureDiff d =
        e2e_compare_pictures(picture("border.gbr"), picture("border-mill.gbr"));
    ASSERT_TRUE(d.read) << d.counts;
    EXPECT_EQ(d.eroded, 0.0) << "pixels differing, then left after erosion: " << d.counts;
    EXPECT_EQ(d.first_only, 0L);
    EXPECT_EQ(d.second_only, 0L);
    EXPECT_GT(d.first_dark, 1000L) << "the outline is drawn";
}

// The drills made from the padstacks, drawn onto a Graphic layer: gerbv
// reads that layer's RS-274-X without a word and draws every hole the drill
// report counts (65 round flashes, apart from each other).
TEST_F(E2eDemo, PadstackDrillsDrawnAsFlashesLoadInGerbv)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const std::string report = frame_test::read_file(out("demo-saved.rpt"));
    EXPECT_NE(report.find("\nTotal:                    65                 0\n"), std::string::npos) << report;
    const std::string png = dir_->file("drills.png");
    const std::string gerr = dir_->file("drills.err");
    e2e_gerbv_png(out("drills.gbr"), png, gerr, 100, -0.5, -0.5, 6.0, 5.0);
    EXPECT_EQ(frame_test::read_file(gerr), "");
    // ImageMagick counts the dark blobs of gerbv's picture
    const std::string blobs = e2e_capture(std::string("'" KORVEL_MAGICK "' '") + png +
                                          "' -threshold 50% -negate -define connected-components:verbose=true "
                                          "-connected-components 8 -format '' info: | grep -c ' gray(255)\\| srgb(255,255,255)'");
    EXPECT_EQ(std::atoi(blobs.c_str()), 65) << blobs;
}

// The design saved with its fixtures equals its golden text, the view the
// open fitted, the export files and the saved name left out.
TEST_F(E2eDemo, FixtureDesignEqualsItsGolden)
{
    ASSERT_EQ(status_, 0) << err();
    std::string got;
    for (const std::string& line : e2e_design_lines(frame_test::read_file(out("demo-fixture.pcb")), nullptr))
        got += line + "\n";
    ASSERT_NE(got.find("\nTest_Fixture_Solder_Side\n"), std::string::npos);
    if (const char* keep = std::getenv("KORVEL_E2E_GOLDEN"))
        frame_test::write_file(std::string(keep) + "/demo-fixture.txt", got);
    const std::string want = frame_test::read_file(e2e_source("tests/golden/demo/demo-fixture.txt"));
    ASSERT_FALSE(want.empty());
    if (got != want)
        ADD_FAILURE() << "first difference: " << e2e_first_difference(e2e_lines(want), e2e_lines(got));
}

// Every plate drill program loads in gerbv, and gerbv's hits are the pin
// holes the saved design gives that plate of that fixture, one hit a hole,
// each within the program's 0.0001 inch.
TEST_F(E2eDemo, PlateDrillProgramsHoldOneHitPerPinHoleOfTheirPlate)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    // the holes of every pin by fixture side and plate, in 0.0001 inch
    std::map<std::pair<int, int>, std::vector<std::pair<long, long>>> holes;
    int side = 0, plate = 0;
    for (const std::string& line : e2e_lines(frame_test::read_file(out("demo-fixture.pcb")))) {
        long x = 0, y = 0;
        if (line == "Test_Fixture_Component_Side")
            side = 1;
        else if (line == "Test_Fixture_Solder_Side")
            side = 2;
        else if (line == "End_of_Test_Fixture")
            side = 0;
        else if (side && std::sscanf(line.c_str(), "PLATEID %d", &plate) == 1)
            continue;
        else if (side && std::sscanf(line.c_str(), "CENTER %ld %ld", &x, &y) == 2)
            holes[{side, plate}].push_back({std::lround(x / 1270.0), std::lround(y / 1270.0)});
    }
    const struct {
        int side, plate;
        const char* file;
    } programs[] = {{1, 2, "plate-top-board.drl"},
                    {1, 4, "plate-top-grid.drl"},
                    {2, 2, "plate-bottom-board.drl"},
                    {2, 4, "plate-bottom-grid.drl"}};
    for (const auto& p : programs) {
        const std::vector<std::pair<long, long>>& plate_holes = holes[{p.side, p.plate}];
        std::vector<std::pair<long, long>> want = plate_holes;
        EXPECT_FALSE(want.empty()) << p.file;
        const std::string back = dir_->file(std::string(p.file) + ".back"), gerr = dir_->file(std::string(p.file) + ".err");
        EXPECT_EQ(e2e_system(std::string("'" KORVEL_GERBV "' -x drill -o '") + back + "' '" + out(p.file) + "' 2>'" +
                             gerr + "'"),
                  0)
            << p.file;
        // the header defines every tool: gerbv has nothing to say
        for (const std::string& line : e2e_lines(frame_test::read_file(gerr)))
            EXPECT_TRUE(line.empty()) << p.file << ": " << line;
        std::size_t hits = 0;
        for (const std::string& line : e2e_lines(frame_test::read_file(back))) {
            long x = 0, y = 0;
            if (std::sscanf(line.c_str(), "X%ldY%ld", &x, &y) != 2)
                continue;
            ++hits;
            const auto near = std::find_if(want.begin(), want.end(), [&](const std::pair<long, long>& h) {
                return std::labs(h.first - x) <= 1 && std::labs(h.second - y) <= 1;
            });
            if (near == want.end())
                ADD_FAILURE() << p.file << ": a hit at " << line << " without a pin hole";
            else
                want.erase(near);
        }
        EXPECT_EQ(hits, plate_holes.size()) << p.file;
        EXPECT_TRUE(want.empty()) << p.file << ": " << want.size() << " holes without a hit";
    }
}

TEST_F(E2eDemo, Rs274dFileLoadsWithOnlyItsFormatsNotices)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const std::string png = dir_->file("d.png");
    e2e_system(std::string("'" KORVEL_GERBV "' -x png -o '") + png + "' '" + out("top-274d.gbr") + "' 2>'" +
               dir_->file("d.err") + "'");
    // RS-274-D carries neither its number format nor its apertures: gerbv
    // says so and guesses; anything else is a fault of the file
    const char* notices[] = {"Most likely found a RS-274D file", "Missing apertures/drill sizes",
                             "Missing format in file", "Found undefined D code",
                             "Undefined aperture number called out in D code"};
    int lines = 0;
    for (const std::string& line : e2e_lines(frame_test::read_file(dir_->file("d.err")))) {
        if (line.empty())
            continue;
        ++lines;
        bool expected = false;
        for (const char* n : notices)
            expected = expected || line.find(n) != std::string::npos;
        EXPECT_TRUE(expected) << line;
    }
    EXPECT_GT(lines, 0);
}

// The top copper's bitmap: a 1-bit picture of the window, which gerbv's
// picture of top.gbr over the same window at the same 1,000 pixels an inch
// matches but for edge pixels.
TEST_F(E2eDemo, TopBitmapMatchesGerbvsPictureOfTheTopGerber)
{
    if (kE2eSanitized)
        GTEST_SKIP() << kE2eOptimisedOnly;
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    EXPECT_EQ(e2e_capture("'" KORVEL_MAGICK "' '" + out("top1.bmp") + "' -format '%w %h %z' info:"), "4751 3801 1");
    // pixel centres from -100 to 4650 mil and -100 to 3700 mil: the window
    // starts half a pixel lower and further left
    const std::string gpng = dir_->file("top-bitmap.png"), gerr = dir_->file("top-bitmap.err");
    e2e_gerbv_png(out("top.gbr"), gpng, gerr, 1000, -0.1005, -0.1005, 4.751, 3.801);
    EXPECT_EQ(frame_test::read_file(gerr), "");
    const E2ePictureDiff d = e2e_compare_pictures(out("top1.bmp"), gpng);
    EXPECT_TRUE(d.agree()) << d.counts << " differing " << d.differing << ", after erosion " << d.eroded
                           << ", far " << d.first_only << " and " << d.second_only;
    EXPECT_GT(d.first_dark, 0);
}

TEST_F(E2eDemo, GerbvPictureOfEachLayerMatchesItsPrintedPage)
{
    if (kE2eSanitized)
        GTEST_SKIP() << kE2eOptimisedOnly;
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    open_board();
    for (const E2eLayer& layer : kE2eLayers) {
        SCOPED_TRACE(layer.gerber);
        Box box{};
        const int drawn = page_extents(layer.number, &box);
        const std::string page = out(layer.page);
        int w = 0, h = 0;
        e2e_png_size(page, &w, &h);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // gerbv's window: the page, whose upper left corner is the upper
        // left corner of the extents, at the page's pixels per board inch
        const int dpi = kE2ePageDpi * kE2eZoom;
        const double wi = double(w) / dpi, hi = double(h) / dpi;
        // gerbv puts the window's top edge one row higher than the page's
        // rasteriser puts the extents' top: its window goes up by one pixel
        const double x0 = box.minx / kE2eUnitsPerInch, y0 = box.maxy / kE2eUnitsPerInch - hi + 1.0 / dpi;
        const std::string gpng = dir_->file(std::string(layer.gerber) + ".png");
        const std::string gerr = dir_->file(std::string(layer.gerber) + ".err");
        e2e_gerbv_png(out(layer.gerber), gpng, gerr, dpi, x0, y0, wi, hi);
        EXPECT_EQ(frame_test::read_file(gerr), "");
        int gw = 0, gh = 0;
        e2e_png_size(gpng, &gw, &gh);
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        const E2ePictureDiff d = e2e_compare_pictures(page, gpng);
        ASSERT_TRUE(d.read) << d.counts;
        const double raw_n = d.differing, eroded_n = d.eroded;
        const long page_only = d.first_only, gerber_only = d.second_only, dark_page = d.first_dark;
        const bool agree = d.agree();
        if (*layer.known_fault) {
            std::printf("%s: known to differ (%s): %.0f pixels, %.0f after erosion; %ld dark on the page only, %ld "
                        "in gerbv's picture only\n",
                        layer.gerber, layer.known_fault, raw_n, eroded_n, page_only, gerber_only);
            EXPECT_FALSE(agree) << "the pictures agree now: drop the known fault";
            continue;
        }
        EXPECT_EQ(eroded_n, 0.0) << "pixels differing, then left after erosion: " << d.counts;
        EXPECT_EQ(page_only, 0L) << "dark pixels of the page farther than two pixels from gerbv's";
        EXPECT_EQ(gerber_only, 0L) << "dark pixels of gerbv's picture farther than two pixels from the page's";
        // and a layer with data is no blank page
        if (drawn) {
            EXPECT_GT(dark_page, 1000L);
        }
    }
}

}  // namespace

namespace {

// The DXF export of the demo read by ezdxf: the layer table's names and
// colours, the blocks, the entity counts per layer and the extents against
// their golden summary (checked by hand against the board's layer colours),
// and every flash of the board's layers an INSERT on its layer at its place.
TEST_F(E2eDemo, DxfExportReadsBackWithEzdxf)
{
    ASSERT_EQ(status_, 0) << err();
    if (std::system((std::string(KORVEL_PYTHON) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3 with ezdxf is not available";
    const std::string report = dir_->file("demo-dxf.txt");
    ASSERT_EQ(std::system((std::string(KORVEL_PYTHON) + " '" + e2e_source("tests/data/dxf/read_export.py") + "' '" +
                           out("demo.dxf") + "' > '" + report + "'")
                              .c_str()),
              0);
    std::string summary;
    std::set<std::string> inserts;
    for (const std::string& line : e2e_lines(frame_test::read_file(report))) {
        if (line.rfind("insert ", 0) == 0) {
            // layer and position; the block name is the export's own
            const std::size_t name = line.find(' ', 7), place = line.find(' ', name + 1);
            inserts.insert(line.substr(7, name - 7) + line.substr(place));
        } else {
            summary += line + "\n";
        }
    }
    if (const char* keep = std::getenv("KORVEL_E2E_GOLDEN"))
        frame_test::write_file(std::string(keep) + "/demo-dxf.txt", summary);
    EXPECT_EQ(summary, frame_test::read_file(e2e_source("tests/golden/demo/demo-dxf.txt")));
    open_board();
    int flashes = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
        std::string name = lyr_name(l);
        for (char& c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        FlashWalk* cursor = nullptr;
        WalkFlash f{};
        for (int st = walk_flash_first(state, l, &cursor, &f); st == kWalkDelivered;
             st = walk_flash_next(state, cursor, &f)) {
            // the script's trimmed form of the same numbers
            auto trim = [](std::string v) {
                while (!v.empty() && v.back() == '0')
                    v.pop_back();
                if (!v.empty() && v.back() == '.')
                    v.pop_back();
                return v == "-0" ? std::string("0") : v;
            };
            char x[40], y[40];
            std::snprintf(x, sizeof x, "%.6f", f.x / 12700000.0);
            std::snprintf(y, sizeof y, "%.6f", f.y / 12700000.0);
            ++flashes;
            EXPECT_TRUE(inserts.count(name + " " + trim(x) + " " + trim(y))) << name << " " << x << " " << y;
        }
    }
    EXPECT_GT(flashes, 50);
}

// The nets of two or more pins of the current design, each with its sorted
// pins, as "net: part.pin ...".
std::vector<std::string> e2e_pin_nets(AppState* app)
{
    std::vector<std::string> out;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        std::vector<std::string> pins;
        for (auto* r = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r; r = r->next)
            pins.push_back(std::string(cmp_refdes(r->component)) + "." + pin_name(r->pin));
        if (pins.size() < 2)
            continue;
        std::sort(pins.begin(), pins.end());
        std::string line = std::string(net->name) + ":";
        for (const std::string& p : pins)
            line += " " + p;
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The PADS file the job wrote, read back, holds the sample board's nets.
TEST_F(E2eDemo, PadsExportReadsBackWithTheBoardsNets)
{
    ASSERT_EQ(status_, 0) << err();
    open_board();
    const std::vector<std::string> nets = e2e_pin_nets(state);
    ASSERT_FALSE(nets.empty());
    // pad outlines the export wrote as decal pieces come back as custom
    // apertures, which the reader notes
    plat::expect_box("joined to their pads as custom pad shapes", plat::IDOK);
    ASSERT_EQ(pads_import(state, 1, 2, out("demo.asc").c_str()), 1);
    EXPECT_EQ(e2e_pin_nets(state), nets);
}

// The ACCEL ASCII file of the demo passes the independent checker: balanced,
// every word in the format's tables, every reference defined.
TEST_F(E2eDemo, AccelFilePassesTheChecker)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string report = dir_->file("demo-accel-check.txt");
    const int status = std::system((std::string(KORVEL_PYTHON) + " '" + e2e_source("tests/tools/accel_check.py") +
                                    "' '" + out("demo-accel.pcb") + "' > '" + report + "' 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frame_test::read_file(report), "OK\n");
}

// The ACCEL ASCII file of the demo, read into an empty design, holds what
// the design held when the job wrote it (the job saves it as demo-panel.pcb
// just before): the nets with their pins, the placements, each pin's pads,
// the vias with their pads and holes, and the free pads.
TEST_F(E2eDemo, AccelFileReadsBackAsTheDesignItWasWrittenFrom)
{
    ASSERT_EQ(status_, 0) << err();
    std::FILE* f = std::fopen(out("demo-panel.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    app_job_reset(state);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    // the file's relative origin puts the board back at its own origin
    const accel_view::BoardView written = accel_view::view(state, DbPoint{0, 0}, true);
    EXPECT_FALSE(written.vias.empty());
    EXPECT_FALSE(written.free_pads.empty());

    app_job_reset(state);
    ASSERT_EQ(tango_import_file(state, 0, out("demo-accel.pcb").c_str()), 1) << plat::unexpected_report();
    EXPECT_EQ(plat::unexpected_report(), "");
    const accel_view::BoardView read = accel_view::view(state, DbPoint{0, 0}, false);
    EXPECT_EQ(accel_view::nets(read), accel_view::nets(written));
    EXPECT_EQ(accel_view::lines(read.placements), accel_view::lines(written.placements));
    EXPECT_EQ(accel_view::lines(read.pads), accel_view::lines(written.pads));
    EXPECT_EQ(accel_view::lines(read.vias), accel_view::lines(written.vias));
    EXPECT_EQ(accel_view::lines(read.free_pads), accel_view::lines(written.free_pads));
}

// The same comparison through the program's own reports: the netlist by
// designator and pin and the one-up centroid report of the design the job
// wrote the ACCEL file from, and of that file imported into an empty design
// by a second run. Masked: the project file line (the imported design has
// no file) and the date line (the runs' clock). The export moves the board
// by its origin (the extents less a margin, rounded down) and gives the
// design's origin as the header's relative origin, which the import takes
// back: the locations are the same.
TEST_F(E2eDemo, AccelFileGivesTheSameNetlistAndCentroidReports)
{
    ASSERT_EQ(status_, 0) << err();
    std::FILE* f = std::fopen(out("demo-panel.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    app_job_reset(state);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    ASSERT_EQ(state->settings->unit_system, 0);  // the sample board reports in inches

    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo-panel.pcb", frame_test::read_file(out("demo-panel.pcb")));
    frame_test::write_file(dir + "demo-accel.pcb", frame_test::read_file(out("demo-accel.pcb")));
    const std::string reports = "report_net_save@ 1, \"net.rpt\"\n"
                                "report_centroid_save@ 0, \"centroid.rpt\"\n";
    frame_test::write_file(dir + "written.mac", reports);
    frame_test::write_file(dir + "read.mac", "import_cad@ 10, 0, \"demo-accel.pcb\"\n" + reports);
    ASSERT_EQ(e2e_run_program(dir, "/M written.mac demo-panel.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
    const std::string written_net = frame_test::read_file(dir + "net.rpt");
    const std::string written_centroid = frame_test::read_file(dir + "centroid.rpt");
    ASSERT_EQ(e2e_run_program(dir, "/M read.mac"), 0) << frame_test::read_file(dir + "stderr.txt");
    const std::string read_net = frame_test::read_file(dir + "net.rpt");
    const std::string read_centroid = frame_test::read_file(dir + "centroid.rpt");

    auto masked = [](const std::string& text) {
        std::string kept;
        for (const std::string& line : e2e_lines(text)) {
            const bool varying = line.rfind("Project file name:", 0) == 0 || line.rfind("Date:", 0) == 0;
            kept += (varying ? std::string("(masked)") : line) + "\n";
        }
        return kept;
    };
    ASSERT_NE(written_net.find("U1:1"), std::string::npos) << written_net;
    ASSERT_NE(written_centroid.find("FD1"), std::string::npos) << written_centroid;
    EXPECT_EQ(masked(read_net), masked(written_net));
    EXPECT_EQ(masked(read_centroid), masked(written_centroid));
}

}  // namespace

namespace {

// The files of the demo's ODB++ job tree held as golden files: the matrix,
// the step header and profile, every layer's features, the wheel's codes
// and the symbols' features, as paths below the job directory.
bool e2e_odb_golden_file(const std::string& rel)
{
    auto ends = [&](const char* tail) {
        const std::size_t n = std::strlen(tail);
        return rel.size() >= n && rel.compare(rel.size() - n, n, tail) == 0;
    };
    return rel == "matrix/matrix" || rel == "steps/pcbdata/stephdr" || rel == "steps/pcbdata/profile" ||
           (rel.rfind("steps/pcbdata/layers/", 0) == 0 && ends("/features")) ||
           (rel.rfind("wheels/", 0) == 0 && ends("/dcodes")) || (rel.rfind("symbols/", 0) == 0 && ends("/features"));
}

// The archive the macro wrote passes gzip's and tar's checks, and the job
// tree in it equals its golden files (none of them holds a date or another
// changing line, so nothing is masked), the golden set being the tree's.
TEST_F(E2eDemo, OdbArchiveHoldsTheGoldenJobTree)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string archive = out("demo-odb.tgz");
    EXPECT_EQ(e2e_system("gzip -t '" + archive + "'"), 0);
    const std::vector<std::string> members = e2e_lines(e2e_capture("tar -tzf '" + archive + "' 2>&1"));
    ASSERT_FALSE(members.empty());
    // one job directory, nothing outside it
    for (const std::string& m : members)
        EXPECT_TRUE(m.empty() || m.rfind("demo-odb/", 0) == 0) << m;
    const std::string tree = dir_->file("odb-tree");
    ::mkdir(tree.c_str(), 0755);
    ASSERT_EQ(e2e_system("tar -xzf '" + archive + "' -C '" + tree + "'"), 0);
    const std::string job = tree + "/demo-odb/";
    std::set<std::string> got;
    for (const auto& e : std::filesystem::recursive_directory_iterator(job))
        if (e.is_regular_file()) {
            const std::string rel = e.path().string().substr(job.size());
            if (e2e_odb_golden_file(rel))
                got.insert(rel);
        }
    const std::string golden = e2e_source("tests/golden/demo/odb/");
    const char* keep = std::getenv("KORVEL_E2E_GOLDEN");
    std::set<std::string> want;
    if (std::filesystem::is_directory(golden))
        for (const auto& e : std::filesystem::recursive_directory_iterator(golden))
            if (e.is_regular_file())
                want.insert(e.path().string().substr(golden.size()));
    EXPECT_TRUE(got.count("matrix/matrix") && got.count("steps/pcbdata/layers/ncdrill/features") &&
                got.count("symbols/fiducial/features"));
    if (!keep)
        EXPECT_EQ(got, want);
    for (const std::string& rel : got) {
        const std::string text = frame_test::read_file(job + rel);
        if (keep) {
            const std::filesystem::path to = std::filesystem::path(keep) / "odb" / rel;
            std::filesystem::create_directories(to.parent_path());
            frame_test::write_file(to.string(), text);
            continue;
        }
        const std::string expected = frame_test::read_file(golden + rel);
        if (text != expected)
            ADD_FAILURE() << rel << ": first difference: " << e2e_first_difference(e2e_lines(expected), e2e_lines(text));
    }
}

// Every layer of the design imported back from the archive, written in
// RS-274-X and pictured by gerbv at 1,000 pixels an inch, matches the
// picture of its layer in the design that was exported, over the exported
// design's extents, but for edge pixels. The composite (Top with the mask
// cleared over it) is a view, not a layer: Top and MaskTop went out as
// layers of their own and come back under their names, lower-cased as the
// matrix keeps names, and no composite comes back.
TEST_F(E2eDemo, OdbImportedLayersMatchTheExportedOnesInGerbv)
{
    if (kE2eSanitized)
        GTEST_SKIP() << kE2eOptimisedOnly;
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const struct {
        const char* exported;
        const char* imported;  // null: composite 0 of each design
        // Not empty: the pictures are known to differ, for this reason, not
        // mended yet; printed, not failed, and a row that agrees fails.
        const char* known_fault;
    } pairs[] = {{"Top", "top", ""},
                 {"Bottom", "bottom", ""},
                 {"SilkTop", "silktop", ""},
                 {"MaskTop", "masktop", ""},
                 {"MaskBottom", "maskbottom", ""},
                 {"Border", "border", ""},
                 {"DrillDrawing", "drilldrawing", ""}};
    // the layers' numbers in each design; the window: the exported
    // design's extents and a tenth of an inch around them
    Box box{};
    auto numbers = [&](const std::string& path, bool extents) {
        std::map<std::string, int> n;
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f)
            return n;
        app_job_reset(state);
        EXPECT_EQ(dsn_read(state, 0, f), 1) << path;
        std::fclose(f);
        if (extents)
            page_extents(-1, &box);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            n[lyr_name(l)] = lyr_number(l);
        return n;
    };
    const std::map<std::string, int> exported = numbers(out("demo-saved.pcb"), true);
    const std::map<std::string, int> imported = numbers(out("demo-odb.pcb"), false);
    // the view composite did not come back
    EXPECT_EQ(frame_test::read_file(out("demo-odb.pcb")).find("\nComposite "), std::string::npos);
    // each design's layers and composite 0 in RS-274-X, by the program itself
    frame_test::TempDir work;
    auto write_gerbers = [&](const char* design, const char* prefix, bool first) {
        std::string mac = "setup_fmtype@ 0, 1\n";
        for (const auto& p : pairs) {
            if (!p.imported) {
                mac += std::string("exportPCBgbrfile@ 0, 0, 0, 0, 0, \"") + prefix + p.exported + ".gbr\"\n";
                continue;
            }
            const auto& names = first ? exported : imported;
            const auto at = names.find(first ? p.exported : p.imported);
            if (at == names.end()) {
                ADD_FAILURE() << design << " has no layer " << (first ? p.exported : p.imported);
                continue;
            }
            mac += "exportPCBgbrfile@ " + std::to_string(at->second) + ", -1, 0, 0, 0, \"" + prefix + p.exported +
                   ".gbr\"\n";
        }
        mac += "end\n";
        frame_test::write_file(work.file(std::string(prefix) + "design.pcb"), frame_test::read_file(out(design)));
        frame_test::write_file(work.file(std::string(prefix) + "gbr.mac"), mac);
        EXPECT_EQ(e2e_run_program(work.path(), std::string("/M ") + prefix + "gbr.mac " + prefix + "design.pcb"), 0)
            << frame_test::read_file(work.file("stderr.txt"));
    };
    write_gerbers("demo-saved.pcb", "a-", true);
    write_gerbers("demo-odb.pcb", "b-", false);
    const double margin = 0.1;
    const double x0 = box.minx / kE2eUnitsPerInch - margin, y0 = box.miny / kE2eUnitsPerInch - margin;
    const double w = (box.maxx - box.minx) / kE2eUnitsPerInch + 2 * margin;
    const double h = (box.maxy - box.miny) / kE2eUnitsPerInch + 2 * margin;
    // both pictures of a layer and their comparison; a few layers at once,
    // as each picture is large
    struct Result {
        std::string errors;
        E2ePictureDiff d;
    };
    auto compare = [&](const std::string& name) {
        Result r;
        const std::string a = work.file("a-" + name), b = work.file("b-" + name);
        e2e_gerbv_png(a + ".gbr", a + ".png", a + ".err", 1000, x0, y0, w, h);
        e2e_gerbv_png(b + ".gbr", b + ".png", b + ".err", 1000, x0, y0, w, h);
        r.errors = frame_test::read_file(a + ".err") + frame_test::read_file(b + ".err");
        r.d = e2e_compare_pictures(a + ".png", b + ".png");
        return r;
    };
    constexpr std::size_t kAtOnce = 4;
    const std::size_t count = sizeof pairs / sizeof pairs[0];
    for (std::size_t from = 0; from < count; from += kAtOnce) {
        std::vector<std::future<Result>> running;
        for (std::size_t i = from; i < count && i < from + kAtOnce; ++i)
            running.push_back(std::async(std::launch::async, compare, std::string(pairs[i].exported)));
        for (std::size_t i = from; i < count && i < from + kAtOnce; ++i) {
            const auto& p = pairs[i];
            SCOPED_TRACE(p.exported);
            const Result r = running[i - from].get();
            EXPECT_EQ(r.errors, "");
            EXPECT_GT(r.d.first_dark, 1000L);
            if (*p.known_fault) {
                std::printf("%s: known to differ (%s): %.0f pixels, %.0f after erosion; %ld dark in the exported "
                            "layer's picture only, %ld in the imported one's only\n",
                            p.exported, p.known_fault, r.d.differing, r.d.eroded, r.d.first_only, r.d.second_only);
                EXPECT_FALSE(r.d.agree()) << "the pictures agree now: drop the known fault";
                continue;
            }
            EXPECT_TRUE(r.d.agree()) << r.d.counts << " differing " << r.d.differing << ", after erosion "
                                     << r.d.eroded << ", far " << r.d.first_only << " and " << r.d.second_only;
        }
    }
}

// Every flash of the exported design (pads, pins, vias) is back in the
// imported one at its place, within the files' 0.0001-inch step (635
// units), and no other; the drill layers hold the same hits.
TEST_F(E2eDemo, OdbImportedDesignHasEveryFlashAndDrillHit)
{
    ASSERT_EQ(status_, 0) << err();
    auto collect = [&](const std::string& path, std::vector<std::string>* flashes, std::vector<std::string>* hits) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr) << path;
        app_job_reset(state);
        EXPECT_EQ(dsn_read(state, 0, f), 1) << path;
        std::fclose(f);
        nc_expand_all(state);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
            FlashWalk* cursor = nullptr;
            WalkFlash fl{};
            for (int r = walk_flash_first(state, l, &cursor, &fl); r == kWalkDelivered;
                 r = walk_flash_next(state, cursor, &fl))
                flashes->push_back(std::to_string(std::lround(fl.x / 1270.0)) + " " +
                                   std::to_string(std::lround(fl.y / 1270.0)));
            // the holes of the drill kinds (plated, tented, text, slot, circle),
            // with their tool's size in whole mils
            ListHead* paths = lyr_nc_paths(l);
            for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
                if (p->kind != 2 && p->kind != 3 && p->kind != 4 && p->kind != 6 && p->kind != 8)
                    continue;
                NcTool* tool = nc_tool_find(lyr_tool_table(l), p->tool);
                const std::string size = tool ? std::to_string(std::lround(tool->size / 12700.0)) : "none";
                ListHead* locs = nc_path_locs(p);
                for (NcLoc* loc = locs ? static_cast<NcLoc*>(locs->first) : nullptr; loc; loc = loc->next)
                    hits->push_back(std::to_string(std::lround(loc->x / 1270.0)) + " " +
                                    std::to_string(std::lround(loc->y / 1270.0)) + " " + size);
            }
        }
        std::sort(flashes->begin(), flashes->end());
        std::sort(hits->begin(), hits->end());
    };
    std::vector<std::string> flashes_a, hits_a, flashes_b, hits_b;
    collect(out("demo-saved.pcb"), &flashes_a, &hits_a);
    collect(out("demo-odb.pcb"), &flashes_b, &hits_b);
    EXPECT_GT(flashes_a.size(), 100u);
    EXPECT_TRUE(flashes_a == flashes_b) << flashes_a.size() << " flashes exported, " << flashes_b.size() << " back";
    EXPECT_GT(hits_a.size(), 100u);
    EXPECT_TRUE(hits_a == hits_b) << hits_a.size() << " drill hits exported, " << hits_b.size() << " back";
}

// ---- Fire 9XXX and IPC outputs of the sample board ---------------------------------------

// The lines of a file whose lines end in CR LF (or LF).
std::vector<std::string> e2e_crlf_lines(const std::string& text)
{
    std::vector<std::string> lines = e2e_lines(text);
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
    return lines;
}

// One Fire primitive ("CIR,4000,X0,Y0", "-REL,...", "POL,X..,Y..,STR,...")
// as aperture-macro primitives, in inches (`per_inch` Fire units an inch).
std::string e2e_fire_primitive(std::string p, double per_inch)
{
    const bool clear = !p.empty() && p[0] == '-';
    if (clear)
        p.erase(0, 1);
    std::vector<std::string> f;
    for (std::size_t at = 0; at <= p.size();) {
        std::size_t comma = p.find(',', at);
        if (comma == std::string::npos)
            comma = p.size();
        f.push_back(p.substr(at, comma - at));
        at = comma + 1;
    }
    auto v = [&](const std::string& s) {
        const std::size_t skip = !s.empty() && (s[0] == 'X' || s[0] == 'Y') ? 1 : 0;
        char t[32];
        std::snprintf(t, sizeof t, "%.6f", std::atof(s.c_str() + skip) / per_inch);
        return std::string(t);
    };
    const std::string e = clear ? "0" : "1";
    const std::string& kind = f[0];
    if (kind == "CIR" && f.size() == 4)
        return "1," + e + "," + v(f[1]) + "," + v(f[2]) + "," + v(f[3]) + "*";
    if (kind == "SQR" && f.size() == 4)
        return "21," + e + "," + v(f[1]) + "," + v(f[1]) + "," + v(f[2]) + "," + v(f[3]) + ",0*";
    if (kind == "REC" && f.size() == 5)
        return "21," + e + "," + v(f[1]) + "," + v(f[2]) + "," + v(f[3]) + "," + v(f[4]) + ",0*";
    if ((kind == "LNE" || kind == "REL") && f.size() == 6) {
        std::string out = "20," + e + "," + v(f[1]) + "," + v(f[2]) + "," + v(f[3]) + "," + v(f[4]) + "," +
                          v(f[5]) + ",0*";
        if (kind == "REL")
            out += "1," + e + "," + v(f[1]) + "," + v(f[2]) + "," + v(f[3]) + "*1," + e + "," + v(f[1]) + "," +
                   v(f[4]) + "," + v(f[5]) + "*";
        return out;
    }
    if (kind == "POL") {
        std::vector<std::string> xy;
        for (std::size_t i = 1; i < f.size(); ++i)
            if (f[i] != "STR" && !f[i].empty())
                xy.push_back(v(f[i]));
        if (xy.size() < 6 || xy.size() % 2)
            return "";
        std::string out = "4," + e + "," + std::to_string(xy.size() / 2);
        for (const std::string& c : xy)
            out += "," + c;
        return out + "," + xy[0] + "," + xy[1] + ",0*";
    }
    return "";  // ARC and REA: not among the sample board's apertures
}

// A definition of one centred CIR, SQR, REC or REL as the standard aperture
// ("C,0.02000", "O,..."); "" for any other.
std::string e2e_fire_standard(const std::string& prims, double per_inch)
{
    long a = 0, b = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    char tail = 0;
    char t[80];
    auto in = [&](long v) { return std::abs(v) / per_inch; };
    if (std::sscanf(prims.c_str(), "CIR,%ld,X0,Y0%c", &a, &tail) == 1) {
        std::snprintf(t, sizeof t, "C,%.6f", in(a));
    } else if (std::sscanf(prims.c_str(), "SQR,%ld,X0,Y0%c", &a, &tail) == 1) {
        std::snprintf(t, sizeof t, "R,%.6fX%.6f", in(a), in(a));
    } else if (std::sscanf(prims.c_str(), "REC,%ld,%ld,X0,Y0%c", &a, &b, &tail) == 2) {
        std::snprintf(t, sizeof t, "R,%.6fX%.6f", in(a), in(b));
    } else if (std::sscanf(prims.c_str(), "REL,%ld,X%ld,Y%ld,X%ld,Y%ld%c", &a, &x1, &y1, &x2, &y2, &tail) == 5 &&
               x1 == -x2 && y1 == -y2) {
        std::snprintf(t, sizeof t, "O,%.6fX%.6f", in(a + 2 * x2), in(a + 2 * y2));
    } else {
        return "";
    }
    return t;
}

// The Fire file as RS-274-X, for gerbv: `header` (the RS-274-X export's
// format and unit blocks) in front; every aperture of the list a macro of
// its primitives (clear ones with exposure off) defined under its D-code;
// the outlines drawn with the polygon D-codes regions, the exterior pair
// dark and the interior pair clear; the rest of the body as it is and the
// parameter block's lines dropped. Unknown primitives go to `unknown`. A
// lone centred CIR, SQR, REC or REL becomes the standard aperture instead.
std::string e2e_fire_as_rs274x(const std::string& fire, const std::string& header, std::string* unknown)
{
    std::string out = header, aperture, body;
    double per_inch = 100000.0;
    std::set<int> exterior, interior;
    int in_region = 0;  // 1 dark, -1 clear
    for (const std::string& line : e2e_crlf_lines(fire)) {
        if (line.rfind("G04%", 0) == 0) {
            std::string text = line.substr(4);
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, "%*") == 0)
                text.resize(text.size() - 2);
            int a = 0, b = 0;
            if (std::sscanf(text.c_str(), "POEX=%d,%d;", &a, &b) == 2)
                exterior = {a, b};
            else if (std::sscanf(text.c_str(), "POIN=%d,%d;", &a, &b) == 2)
                interior = {a, b};
            else if (text.rfind("APR,", 0) == 0)
                per_inch = std::atof(text.c_str() + 4) == 2540000.0 ? 2540000.0 : 100000.0;
            else if (text.size() > 1 && text[0] == 'A' && std::isdigit(static_cast<unsigned char>(text[1])))
                aperture = text;
            else if (!aperture.empty())
                aperture += text;
            if (!aperture.empty() && aperture.back() == '.') {
                const std::size_t colon = aperture.find(':');
                const int d = std::atoi(aperture.c_str() + 1);
                std::string prims = aperture.substr(colon + 1, aperture.size() - colon - 2), macro;
                // one centred CIR, SQR, REC or REL: a standard aperture (gerbv
                // strokes with those only)
                const std::string standard = e2e_fire_standard(prims, per_inch);
                if (!standard.empty()) {
                    out += "%ADD" + std::to_string(d) + standard + "*%\r\n";
                    aperture.clear();
                    continue;
                }
                for (std::size_t at = 0; at <= prims.size();) {
                    std::size_t semi = prims.find(';', at);
                    if (semi == std::string::npos)
                        semi = prims.size();
                    const std::string p = prims.substr(at, semi - at);
                    const std::string m = e2e_fire_primitive(p, per_inch);
                    if (m.empty())
                        *unknown += p + "\n";
                    macro += m;
                    at = semi + 1;
                }
                out += "%AMF" + std::to_string(d) + "*" + macro + "%\r\n%ADD" + std::to_string(d) + "F" +
                       std::to_string(d) + "*%\r\n";
                aperture.clear();
            }
            continue;
        }
        // the body's blocks (the file may hold them on one line)
        for (std::size_t at = 0; at < line.size();) {
            std::size_t star = line.find('*', at);
            if (star == std::string::npos)
                star = line.size() - 1;
            const std::string block = line.substr(at, star + 1 - at);
            at = star + 1;
            int d = 0;
            const bool select = (block.rfind("G54D", 0) == 0 && std::sscanf(block.c_str(), "G54D%d*", &d) == 1) ||
                                (block.rfind("D", 0) == 0 && std::sscanf(block.c_str(), "D%d*", &d) == 1 && d >= 10);
            if ((select || block == "M02*") && in_region) {
                body += "G37*\r\n";
                if (in_region < 0)
                    body += "%LPD*%\r\n";
                in_region = 0;
            }
            if (select && (exterior.count(d) || interior.count(d))) {
                in_region = exterior.count(d) ? 1 : -1;
                body += in_region < 0 ? "%LPC*%\r\nG36*\r\n" : "G36*\r\n";
                continue;
            }
            body += block + "\r\n";
        }
    }
    return out + body;
}

// The top layer in Fire 9XXX, its apertures and polygon D-codes turned into
// RS-274-X, is in gerbv the picture of the layer's last RS-274-X export (with
// its teardrops, as the layer stands at the end of the job): the
// whole layer at 1,000 pixels an inch, equal after a one-pixel erosion and
// with no dark pixel farther than two pixels from the other's. gerbv reads
// the Fire file itself with only the notices of its undefined apertures.
TEST_F(E2eDemo, FireTopLayerDrawsAsItsRs274xExport)
{
    if (kE2eSanitized)
        GTEST_SKIP() << kE2eOptimisedOnly;
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const std::string fire = frame_test::read_file(out("top.fir"));
    ASSERT_FALSE(fire.empty());
    std::string header;
    for (const std::string& line : e2e_crlf_lines(frame_test::read_file(out("top.gbr"))))
        if (line.rfind("%FS", 0) == 0 || line.rfind("%MO", 0) == 0)
            header += line + "\r\n";
    ASSERT_FALSE(header.empty());
    std::string unknown;
    const std::string converted = dir_->file("top-fire.gbr");
    frame_test::write_file(converted, e2e_fire_as_rs274x(fire, header, &unknown));
    EXPECT_EQ(unknown, "") << "primitives the conversion does not know";

    // the whole layer: the board's extents and a margin, 1,000 pixels an inch
    const std::string fpng = dir_->file("top-fire.png"), ferr = dir_->file("top-fire.err");
    const std::string gpng = dir_->file("top-x.png"), gerr = dir_->file("top-x.err");
    e2e_gerbv_png(converted, fpng, ferr, 1000, -0.2005, -0.2005, 5.0, 4.0);
    e2e_gerbv_png(out("top-teardrops.gbr"), gpng, gerr, 1000, -0.2005, -0.2005, 5.0, 4.0);
    EXPECT_EQ(frame_test::read_file(ferr), "");
    EXPECT_EQ(frame_test::read_file(gerr), "");
    const E2ePictureDiff d = e2e_compare_pictures(fpng, gpng);
    EXPECT_TRUE(d.agree()) << d.counts << " differing " << d.differing << ", after erosion " << d.eroded
                           << ", far " << d.first_only << " and " << d.second_only;
    EXPECT_GT(d.first_dark, 100000L);

    // the file as written, its format in front: gerbv's only words are
    // about the apertures it lacks (and that it takes it for RS-274-D)
    const std::string raw = dir_->file("top-fire-raw.gbr"), rerr = dir_->file("top-fire-raw.err");
    frame_test::write_file(raw, header + fire);
    e2e_gerbv_png(raw, dir_->file("top-fire-raw.png"), rerr, 100, -0.2, -0.2, 5.0, 4.0);
    for (const std::string& line : e2e_lines(frame_test::read_file(rerr)))
        EXPECT_TRUE(line.empty() || line.find("ndefined") != std::string::npos ||
                    line.find("Missing apertures") != std::string::npos || line.find("RS-274D") != std::string::npos)
            << line;
}

// The sample board's IPC-D-356A files pass the 80-column reader (card images
// of 80 columns without line ends, as the design's settings ask; fields at
// their columns, known operation codes, aliases resolved, 999 at the end). The members' grouping by net equals the connected
// components of the copper, which shapely and networkx build from the board
// generator's own geometry, each member where the generator put a pin, via
// or pad; the test point file holds a test point record for every net the
// member file's test points were made on, each at a member of its net.
// Positions match exactly in the file's steps (a tenth of a mil): pins, vias
// and pads stay where the generator put them through the net extraction.
TEST_F(E2eDemo, Ipc356aNetsAreTheCoppersComponents)
{
    ASSERT_EQ(status_, 0) << err();
    if (std::system((std::string(KORVEL_PYTHON) + " -c 'import shapely, networkx' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3 with shapely and networkx is not available";
    const std::string reader = e2e_source("tests/data/ipc/ipc356_reader.py");
    for (const char* name : {"demo-356a.ipc", "demo-testpt.ipc"}) {
        SCOPED_TRACE(name);
        const std::string json = dir_->file(std::string(name) + ".json");
        const int status = std::system((std::string(KORVEL_PYTHON) + " '" + reader + "' '" + out(name) + "' on > '" +
                                        json + "' 2>&1")
                                           .c_str());
        ASSERT_EQ(status, 0) << frame_test::read_file(json);
    }
    const std::string report = dir_->file("demo-356a-oracle.txt");
    const int status = std::system((std::string(KORVEL_PYTHON) + " '" +
                                    e2e_source("tests/data/ipc/demo_nets_oracle.py") + "' '" +
                                    e2e_source("scripts/make_demo_pcb.py") + "' '" + e2e_source("examples/demo.pcb") +
                                    "' '" + dir_->file("demo-356a.ipc.json") + "' 0 > '" + report + "' 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0) << frame_test::read_file(report);
    std::printf("%s", frame_test::read_file(report).c_str());

    // the test points: the same nets in both files, each point at a member
    const std::string check = dir_->file("testpt-check.py"), checked = dir_->file("testpt-check.txt");
    frame_test::write_file(check, "import json, sys\n"
                                  "a = json.load(open(sys.argv[1]))['nets']\n"
                                  "t = json.load(open(sys.argv[2]))['nets']\n"
                                  "bad = []\n"
                                  "with_points = lambda n: {k for k, v in n.items() if v['testpoints']}\n"
                                  "if with_points(a) != with_points(t): bad.append('nets differ')\n"
                                  "points = 0\n"
                                  "for k, v in t.items():\n"
                                  "    at = {tuple(m['at']) for m in a.get(k, {'members': []})['members']}\n"
                                  "    for p in v['testpoints']:\n"
                                  "        points += 1\n"
                                  "        if tuple(p['at']) not in at: bad.append('%s %s' % (k, p['at']))\n"
                                  "print('\\n'.join(bad) if bad else 'ok %d' % points)\n");
    std::system((std::string(KORVEL_PYTHON) + " '" + check + "' '" + dir_->file("demo-356a.ipc.json") + "' '" +
                 dir_->file("demo-testpt.ipc.json") + "' > '" + checked + "' 2>&1")
                    .c_str());
    const std::string verdict = frame_test::read_file(checked);
    EXPECT_EQ(verdict.rfind("ok ", 0), 0u) << verdict;
    EXPECT_GT(std::atoi(verdict.c_str() + 3), 10) << verdict;
}


// The Circuit-Line export as its set-up dialog records it (the folder, job
// name, customer and tester, then the export), played by the program on the
// design the job saved with its fixtures: exit 0, the test file with the
// names given and as many probe lines as its point count says, the aperture
// file, the probe maps and the top plot.
TEST_F(E2eDemo, CircuitLineExportPlayedOnTheFixtureDesign)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string run = dir_->file("cl/");
    ::mkdir(run.c_str(), 0755);
    ::mkdir((run + "out").c_str(), 0755);
    frame_test::write_file(run + "board.pcb", frame_test::read_file(out("demo-fixture.pcb")));
    frame_test::write_file(run + "cl.mac", "bn_circuitline_init@\n"
                                           "bn_exportcl_jobname@ \"demo\"\n"
                                           "bn_exportcl_customer@ \"Korvel\"\n"
                                           "bn_exportcl_testedby@ \"e2e\"\n"
                                           "bn_export_circuitline@ \"out/\"\n"
                                           "end\n");
    ASSERT_EQ(e2e_run_program(run, "/M cl.mac board.pcb"), 0) << frame_test::read_file(run + "stderr.txt");
    const std::vector<std::string> names = e2e_names(run + "out");
    std::string listed;
    for (const std::string& n : std::set<std::string>(names.begin(), names.end()))
        listed += n + " ";
    std::printf("Circuit-Line files: %s\n", listed.c_str());
    const std::string cl = frame_test::read_file(run + "out/demo.CL");
    const std::size_t head = cl.find("* PCB NAME");
    ASSERT_NE(head, std::string::npos) << cl;
    EXPECT_EQ(cl.substr(head, cl.find("* UP STEP") - head),
              "* PCB NAME     demo\n* CUSTOMER     Korvel\n* TESTED BY    e2e\n")
        << cl;
    // a probe line ("X..Y.. p1 L..", "@" for the bottom fixture) per point
    int points = -1, lines = 0;
    for (const std::string& line : e2e_lines(cl)) {
        std::sscanf(line.c_str(), "* NO. POINTS %d", &points);
        lines += line.rfind(" X", 0) == 0 || line.rfind("@X", 0) == 0;
    }
    EXPECT_GT(points, 0);
    EXPECT_EQ(lines, points);
    for (const char* n : {"demo.APF", "UP.MAP", "DW.MAP", "TOPPLOT.GBR"})
        EXPECT_FALSE(frame_test::read_file(run + "out/" + n).empty()) << n;
}


// The top layer in IPC-D-350 read into shapely by a reader of its cards
// (tests/data/ipc/ipc350_area.py: lines, arcs, circles and polygons painted
// in file order, image records switching to clear and back) covers the area
// gerbv's picture of the layer's RS-274-X export covers, within 0.5 %; the
// file holds one record a line.
TEST_F(E2eDemo, Ipc350TopLayerCoversTheAreaOfTheRs274xPicture)
{
    if (kE2eSanitized)
        GTEST_SKIP() << kE2eOptimisedOnly;
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    if (std::system((std::string(KORVEL_PYTHON) + " -c 'import shapely' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3 with shapely is not available";
    const std::string ipc = frame_test::read_file(out("top.ipc"));
    ASSERT_FALSE(ipc.empty());
    // the design's settings have the line ends on: a line reader (awk)
    // reads one record a line (CR LF), none longer than 80 columns
    EXPECT_EQ(ipc.back(), '\n');
    for (const char* name : {"top.ipc", "composite.ipc", "demo-356a.ipc", "demo-testpt.ipc"}) {
        const std::string records = e2e_capture(
            "awk '{ sub(/\\r$/, \"\") } length($0) > 80 { long++ } /^(P  |C|999)/ { known++ } "
            "END { print (NR > 10), long + 0, (known > 3) }' '" +
            out(name) + "'");
        // the IPC-D-356A netlists' records start with their operation codes
        const bool netlist = std::string(name).find("356a") != std::string::npos || std::string(name) == "demo-testpt.ipc";
        EXPECT_EQ(records, netlist ? "1 0 1\n" : "1 0 0\n") << name;
    }
    const std::string report = dir_->file("top-ipc-area.json");
    ASSERT_EQ(std::system((std::string(KORVEL_PYTHON) + " '" + e2e_source("tests/data/ipc/ipc350_area.py") + "' '" +
                           out("top.ipc") + "' " + std::to_string(kE2eIpcCountsPerInch) + " > '" + report + "' 2>&1")
                              .c_str()),
              0)
        << frame_test::read_file(report);
    const std::string json = frame_test::read_file(report);
    const double area = std::atof(json.c_str() + json.find("\"area\": ") + 8);
    const std::string png = dir_->file("top-area.png"), perr = dir_->file("top-area.err");
    e2e_gerbv_png(out("top.gbr"), png, perr, 1000, -0.2005, -0.2005, 5.0, 4.0);
    const double dark = std::atof(e2e_capture("'" KORVEL_MAGICK "' '" + png +
                                              "' -fill black +opaque white -colorspace Gray -negate -threshold 50% "
                                              "-format '%[fx:mean*w*h]' info:")
                                      .c_str());
    ASSERT_GT(dark, 100000.0);
    EXPECT_NEAR(area, dark / 1e6, dark / 1e6 * 0.005) << json;
}

// The Probot export as its dialog records it (swap Y, no alignment, no RAID,
// then the export to a folder and job name), played by the program on the
// design the job saved with its fixtures: exit 0, the five Probot files, the
// point file with its swap-Y header, one point more than its count (the
// number less one), each with its Y negated (the board lies above the X
// axis).
TEST_F(E2eDemo, ProbotExportReplayedOnTheFixtureDesign)
{
    ASSERT_EQ(status_, 0) << err();
    const std::string run = dir_->file("probot/");
    ::mkdir(run.c_str(), 0755);
    ::mkdir((run + "out").c_str(), 0755);
    frame_test::write_file(run + "board.pcb", frame_test::read_file(out("demo-fixture.pcb")));
    frame_test::write_file(run + "probot.mac", "flyprobe_setswapy@ 1\n"
                                               "flyprobe_setalign@ 0\n"
                                               "flyprobe_setraid@ 0\n"
                                               "flyprobe_probotout2@ \"out/demo\"\n"
                                               "end\n");
    ASSERT_EQ(e2e_run_program(run, "/M probot.mac board.pcb"), 0) << frame_test::read_file(run + "stderr.txt");
    for (const char* ext : {".hls", ".net", ".sde", ".ep", ".adj"})
        EXPECT_FALSE(frame_test::read_file(run + "out/demo" + ext).empty()) << ext;
    const std::vector<std::string> hls = e2e_lines(frame_test::read_file(run + "out/demo.hls"));
    ASSERT_GT(hls.size(), 3u);
    EXPECT_EQ(hls[0].rfind("0 SWAPPED_SIGN_Y ", 0), 0u) << hls[0];
    const int count = std::atoi(hls[2].c_str());
    EXPECT_GT(count, 10);
    int points = 0;
    for (std::size_t i = 3; i < hls.size(); ++i) {
        long x = 0, y = 1;
        if (std::sscanf(hls[i].c_str(), "%ld %ld", &x, &y) == 2) {
            ++points;
            EXPECT_LE(y, 0) << hls[i];
        }
    }
    EXPECT_EQ(points, count + 1) << "the count is the number of points less one";
}

}  // namespace

namespace {

// What a photoplot or drill file selects and what it defines: RS-274-X
// D-codes (10 and up) of the blocks outside parameter blocks against its
// %ADD lines; Excellon tools of the body against the T..C lines of its
// header (M48 to the first "%" or "M95").
struct E2eSelections {
    std::set<int> defined, selected;
};

E2eSelections e2e_rs274x_selections(const std::string& text)
{
    E2eSelections s;
    bool param = false;
    std::string block;
    for (char c : text) {
        if (c == '%') {
            param = !param;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '*') {
            block += c;
            continue;
        }
        int n = 0;
        if (param && std::sscanf(block.c_str(), "ADD%d", &n) == 1)
            s.defined.insert(n);
        for (std::size_t at = 0; !param && (at = block.find('D', at)) != std::string::npos; ++at)
            if (std::sscanf(block.c_str() + at, "D%d", &n) == 1 && n >= 10)
                s.selected.insert(n);
        block.clear();
    }
    return s;
}

E2eSelections e2e_excellon_selections(const std::string& text)
{
    E2eSelections s;
    bool header = false;
    for (std::string line : e2e_lines(text)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // a tool word: T and two digits (a rout's compensation index may
        // follow them)
        if (line.rfind("M48", 0) == 0)
            header = true;
        else if (header && (line == "%" || line.rfind("M95", 0) == 0))
            header = false;
        else if (line.size() > 2 && line[0] == 'T' && std::isdigit(static_cast<unsigned char>(line[1])) &&
                 std::isdigit(static_cast<unsigned char>(line[2]))) {
            const int n = (line[1] - '0') * 10 + (line[2] - '0');
            if (header && line.find('C') != std::string::npos)
                s.defined.insert(n);
            else if (!header && n != 0)
                s.selected.insert(n);
        }
    }
    return s;
}

// The selected numbers a file does not define, as text; empty when none.
std::string e2e_undefined_selections(const E2eSelections& s)
{
    std::string missing;
    for (int n : s.selected)
        if (!s.defined.count(n))
            missing += " " + std::to_string(n);
    return missing;
}

// gerbv's lines about a selection the file does not define
std::string e2e_gerbv_undefined(const std::string& file, const std::string& scratch)
{
    e2e_system(std::string("'" KORVEL_GERBV "' -x rs274x -o '") + scratch + ".out' '" + file + "' 2>'" + scratch +
               ".err'");
    // each complaint once, without gerbv's time stamp
    std::set<std::string> said;
    for (std::string line : e2e_lines(frame_test::read_file(scratch + ".err"))) {
        if (line.find("ndefined") == std::string::npos && line.find("without being defined") == std::string::npos)
            continue;
        const std::size_t stamp = line.find("**: ");
        const std::size_t text = stamp == std::string::npos ? 0 : line.find(' ', stamp + 4);
        said.insert(text == std::string::npos ? line : line.substr(text == 0 ? 0 : text + 1));
    }
    std::string out;
    for (const std::string& line : said)
        out += line + "\n";
    return out;
}

// Every RS-274-X and Excellon file of a folder defines what it selects, and
// gerbv reads each without an undefined D-code or tool; the number checked.
int e2e_expect_all_defined(const std::string& dir, const std::string& scratch)
{
    int checked = 0;
    for (const std::string& name : e2e_names(dir)) {
        const std::string text = frame_test::read_file(dir + name);
        const bool gerber = text.find("%FS") != std::string::npos;
        const bool excellon = text.rfind("M48", 0) == 0;
        if (!gerber && !excellon)
            continue;  // RS-274-D keeps its apertures in the aperture file
        ++checked;
        const E2eSelections s = gerber ? e2e_rs274x_selections(text) : e2e_excellon_selections(text);
        EXPECT_FALSE(s.selected.empty()) << name << " selects nothing";
        EXPECT_EQ(e2e_undefined_selections(s), "") << name << " selects without defining";
        EXPECT_EQ(e2e_gerbv_undefined(dir + name, scratch), "") << name;
    }
    return checked;
}

}  // namespace

// Every RS-274-X file and every Excellon program the demo writes defines
// each D-code and tool it selects, and gerbv reads it without an undefined
// one.
TEST_F(E2eDemo, EveryGerberAndExcellonFileDefinesWhatItSelects)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    EXPECT_GE(e2e_expect_all_defined(out(""), dir_->file("defined")), 20);
}

// A Gerber of each layer kind the demo's designs hold, written from the saved
// designs: NC drill and rout layers, a composite, the fixture plates' drill
// layers, the NC layers an ODB++ import made; each defines what it selects.
TEST_F(E2eDemo, GerberOfEveryLayerKindDefinesWhatItSelects)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << err();
    const struct {
        const char* design;
        std::vector<int> layers;
    } runs[] = {{"demo-saved.pcb", {7, 8}}, {"demo-fixture.pcb", {16, 17, 18, 19}}, {"demo-odb.pcb", {4, 6}}};
    const std::string run = dir_->file("kinds/");
    ::mkdir(run.c_str(), 0755);
    int files = 0;
    for (const auto& r : runs) {
        const std::string outdir = run + "out/";
        std::system(("rm -rf '" + outdir + "'").c_str());
        ::mkdir(outdir.c_str(), 0755);
        std::string mac = "setup_fmtype@ 0, 1\n";
        for (int layer : r.layers)
            mac += "exportPCBgbrfile@ " + std::to_string(layer) + ", -1, 0, 0, 0, \"out/layer" +
                   std::to_string(layer) + ".gbr\"\n";
        if (std::string(r.design) == "demo-saved.pcb")
            mac += "exportPCBgbrfile@ 0, 0, 0, 0, 0, \"out/composite.gbr\"\n";
        frame_test::write_file(run + "kinds.mac", mac);
        frame_test::write_file(run + "board.pcb", frame_test::read_file(out(r.design)));
        ASSERT_EQ(e2e_run_program(run, "/M kinds.mac board.pcb"), 0)
            << r.design << ": " << frame_test::read_file(run + "stderr.txt");
        const int made = e2e_expect_all_defined(outdir, run + "defined");
        EXPECT_EQ(made, int(r.layers.size()) + (std::string(r.design) == "demo-saved.pcb")) << r.design;
        files += made;
    }
    EXPECT_EQ(files, 9);
}

// A line of width 0 drawn with an aperture the table lacks (a DXF import
// with line width 0 makes one): the RS-274-X export names it and writes no
// file rather than select a D-code without a definition.
TEST_F(E2eDemo, GerberOfALineWithoutApertureIsRefusedNamingTheLine)
{
    const std::string run = dir_->file("zerowidth/");
    ::mkdir(run.c_str(), 0755);
    frame_test::write_file(run + "z.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL1\n10\n0.0\n20\n0.0\n30\n0.0\n"
                                          "11\n1.0\n21\n0.5\n31\n0.0\n0\nENDSEC\n0\nEOF\n");
    frame_test::write_file(run + "z.mac", "import_dxf_deflinewidth@ 0\n"
                                          "import_dxf@ 1, 0, 0, 0, 0, \"z.dxf\"\n"
                                          "import_dxf_convert2cam@ \"z.dxf\"\n"
                                          "setup_fmtype@ 0, 1\n"
                                          "exportPCBgbrfile@ 1, -1, 0, 0, 0, \"z.gbr\"\n");
    EXPECT_EQ(e2e_run_program(run, "/M z.mac"), 1);
    const std::string said = frame_test::read_file(run + "stderr.txt");
    EXPECT_NE(said.find("The line at 0.0:0.0 on layer L1 selects D10, which has no aperture definition; nothing was "
                        "exported."),
              std::string::npos)
        << said;
    EXPECT_FALSE(std::filesystem::exists(run + "z.gbr"));
}
