// The ODB++ job: which paths look like a job tree, archive members that
// would land outside the expansion (absolute, "..", links) refused, an
// expanded tree with a link refused, the step dialog's lists, and a design
// exported as a tree and imported back (layers, pads, lines, arcs, the
// drill layer's tools and hits).
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "odb/odb.h"
#include "odb/odb_job.h"
#include "odb_test_util.h"
#include "photoplot/photoplot.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int32_t kOdbJobInch = 12700000;

std::string odb_job_test_root(const frame_test::TempDir& dir)
{
    std::string path = dir.path();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

int odb_job_test_run(const std::string& command)
{
    return std::system(command.c_str());
}

// a minimal job tree: matrix, fonts, one step with a layer
void odb_job_test_tree(const std::string& job)
{
    for (const char* d : {"", "/matrix", "/fonts", "/misc", "/steps", "/steps/pcb", "/steps/pcb/layers",
                          "/steps/pcb/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(
        job + "/matrix/matrix",
        "STEP {\n COL=1\n NAME=pcb\n}\nLAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n"
        " POLARITY=POSITIVE\n}\n");
    frame_test::write_file(job + "/fonts/standard", "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0\n");
    frame_test::write_file(job + "/steps/pcb/stephdr", "UNITS=INCH\nX_DATUM=0\nY_DATUM=0\n");
    frame_test::write_file(job + "/steps/pcb/layers/top/features",
                           "$0 r10\nL 0 0 1 0 0 P 0\nP 1 1 0 P 0 0\n");
}

class OdbJobTest : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // the data files the program finds beside itself
        for (const char* name : {"SysAttr.att", "standard.odb"})
            frame_test::write_file(
                std::string(path_program_dir()) + "/" + name,
                frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "boardshop/res/" + name));
    }
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                out.push_back(e.caption + "|" + e.text);
        return out;
    }
    frame_test::TempDir dir;
};

} // namespace

TEST(OdbJobPaths, WhatLooksLikeAJobTree)
{
    frame_test::TempDir dir;
    const std::string root = odb_job_test_root(dir);
    ASSERT_EQ(0, mkdir((root + "/full").c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "/full/fonts").c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "/full/matrix").c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "/nofonts").c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "/nofonts/matrix").c_str(), 0700));
    const struct {
        std::string path;
        bool job;
    } cases[] = {
        {root + "/full", true},
        {root + "/nofonts", false},
        {root + "/job.tgz", true},
        {root + "/job.ZIP", true},
        {root + "/job.taz", true},
        {root + "/job.z", true},
        {root + "/job.tar", true},
        {root + "/job.gz", true},
        {root + "/job.rar", false},
        {root + "/dir.tgz/name", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.job, odb_looks_like_job(c.path.c_str())) << c.path;
}

TEST(OdbJobPaths, ArchiveMembersThatEscapeAreRefused)
{
    frame_test::TempDir dir;
    const std::string root = odb_job_test_root(dir);
    const std::string py = std::string(KORVEL_PYTHON) +
                           " -c \"import tarfile,io,sys\n"
                           "def make(path, name, kind):\n"
                           "  t = tarfile.open(path, 'w:gz')\n"
                           "  d = tarfile.TarInfo('job'); d.type = tarfile.DIRTYPE; t.addfile(d)\n"
                           "  i = tarfile.TarInfo(name); i.type = kind\n"
                           "  if kind == tarfile.SYMTYPE: i.linkname = '/etc'\n"
                           "  data = b'x' if kind == tarfile.REGTYPE else b''\n"
                           "  i.size = len(data); t.addfile(i, io.BytesIO(data)); t.close()\n"
                           "r = sys.argv[1]\n"
                           "make(r + '/good.tgz', 'job/matrix', tarfile.REGTYPE)\n"
                           "make(r + '/abs.tgz', '/tmp/evil', tarfile.REGTYPE)\n"
                           "make(r + '/up.tgz', 'job/../../evil', tarfile.REGTYPE)\n"
                           "make(r + '/link.tgz', 'job/link', tarfile.SYMTYPE)\n"
                           "\" '" +
                           root + "'";
    ASSERT_EQ(0, odb_job_test_run(py));
    char reason[512];
    EXPECT_EQ(1, odb_archive_members_safe((root + "/good.tgz").c_str(), reason, sizeof reason));
    for (const char* bad : {"/abs.tgz", "/up.tgz", "/link.tgz"}) {
        reason[0] = '\0';
        EXPECT_EQ(0, odb_archive_members_safe((root + bad).c_str(), reason, sizeof reason)) << bad;
        EXPECT_NE('\0', reason[0]) << bad;
    }
}

TEST(OdbJobPaths, ExpandedTreeWithALinkIsNotPlain)
{
    frame_test::TempDir dir;
    const std::string root = odb_job_test_root(dir);
    ASSERT_EQ(0, mkdir((root + "/job").c_str(), 0700));
    frame_test::write_file(root + "/job/file", "x");
    EXPECT_EQ(1, odb_tree_is_plain(root.c_str()));
    ASSERT_EQ(0, symlink("/etc", (root + "/job/link").c_str()));
    EXPECT_EQ(0, odb_tree_is_plain(root.c_str()));
}

TEST(OdbJobPaths, StepDialogLists)
{
    OdbRecordList steps;
    for (const char* n : {"pcb", "panel", "sub"})
        steps.Add(new OdbStep(n));
    std::vector<const char*> names;
    odb_step_names(steps, false, &names);
    ASSERT_EQ(3u, names.size());
    EXPECT_STREQ("panel", names[1]);
    EXPECT_FALSE(odb_has_panel_step(steps));
    auto* panel = static_cast<OdbStep*>(steps.first()->next());
    for (const char* n : {"sub", "pcb", "sub"}) {
        auto* r = new OdbStepRepeat;
        r->name.assign(n);
        panel->header.repeats.Add(r);
    }
    EXPECT_TRUE(odb_has_panel_step(steps));
    odb_step_names(steps, true, &names);
    ASSERT_EQ(2u, names.size());
    EXPECT_STREQ("sub", names[0]);
    EXPECT_STREQ("pcb", names[1]);
}

TEST_F(OdbJobTest, DirectoryWithoutFontsIsRefusedBeforeReading)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    ASSERT_EQ(0, mkdir(job.c_str(), 0700));
    ASSERT_EQ(0, mkdir((job + "/matrix").c_str(), 0700));
    plat::expect_box("Path specified does not appear to be an ODB database.", plat::IDOK);
    EXPECT_EQ(0, odb_import_load(state, job.c_str()));
    EXPECT_EQ(nullptr, odb_import_job());
}

TEST_F(OdbJobTest, MatrixFilePathLoadsTheTreeAndConvertsIt)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    // not in a macro: the load goes on to the conversion
    EXPECT_EQ(1, odb_import_load(state, (job + "/matrix/matrix").c_str()));
    EXPECT_EQ(nullptr, odb_import_job());
    LayerRec* top = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), "top") == 0)
            top = l;
    ASSERT_NE(nullptr, top);
    int pads = 0;
    for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), top); p; p = pad_next_on_layer(p, top))
        ++pads;
    EXPECT_EQ(1, pads);
    int items = 0;
    for (Item* i = itm_find_on_layer(dsn_item_list(state), top); i; i = itm_next_on_layer(i, top))
        ++items;
    EXPECT_EQ(1, items);
    EXPECT_TRUE(boxes().empty()) << boxes().size();
}

TEST_F(OdbJobTest, ArchiveWhoseFirstEntryIsAFileIsRefusedAndRemoved)
{
    const std::string root = odb_job_test_root(dir);
    frame_test::write_file(root + "/afile", "x");
    ASSERT_EQ(0, odb_job_test_run("tar -czf '" + root + "/bad.tgz' -C '" + root + "' afile"));
    plat::expect_box("ODB++ IMPORT", plat::IDOK);
    EXPECT_EQ(0, odb_import_load(state, (root + "/bad.tgz").c_str()));
    bool found = false;
    for (const std::string& b : boxes())
        found = found || b.find("does not appear to be an ODB database.") != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_EQ(nullptr, odb_import_job());
}

TEST_F(OdbJobTest, ExportedDesignComesBackThroughAnArchive)
{
    // a copper layer with a pad and a line, exported as a .tgz and imported
    LayerRec* top = lyr_new_last(state->current_list);
    ASSERT_NE(nullptr, top);
    lyr_change_name(top, "top");
    top->type = 0;
    Aperture* round = apt_create(1);
    apt_set_size_x(round, 10 * 12700);
    const int r10 = apt_table_add(state->apertures, round);
    apt_delete(round);
    pad_create(state, dsn_pad_list(state), kOdbJobInch, kOdbJobInch, top, r10, nullptr, 1);
    const DrawAttr attr{top, r10, 0, 0};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, kOdbJobInch, 0, 0);
    ASSERT_NE(nullptr, itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 0));
    const std::string archive = odb_job_test_root(dir) + "/board.tgz";
    EXPECT_EQ(1, mc_export_odb_initinfo(state, archive.c_str()));
    EXPECT_EQ(nullptr, odb_export_job());
    ASSERT_EQ(0, odb_job_test_run("gzip -t '" + archive + "'"));
    ASSERT_EQ(0, odb_job_test_run("tar -tzf '" + archive + "' > '" + odb_job_test_root(dir) + "/list'"));
    const std::string list = frame_test::read_file(odb_job_test_root(dir) + "/list");
    EXPECT_NE(std::string::npos, list.find("board/matrix/matrix")) << list;
    EXPECT_NE(std::string::npos, list.find("board/fonts/standard")) << list;
    EXPECT_NE(std::string::npos, list.find("board/steps/pcbdata/stephdr")) << list;
    EXPECT_NE(std::string::npos, list.find("board/steps/pcbdata/layers/")) << list;
    EXPECT_NE(std::string::npos, list.find("board/wheels/board/dcodes")) << list;

    EXPECT_EQ(1, odb_import_load(state, archive.c_str()));
    // the only signal row is both outer layers: it comes back as the bottom
    LayerRec* back = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), "top") == 0)
            back = l;
    ASSERT_NE(nullptr, back);
    int pads = 0;
    for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), back); p; p = pad_next_on_layer(p, back)) {
        EXPECT_EQ(kOdbJobInch, pad_location(p).x);
        ++pads;
    }
    EXPECT_EQ(1, pads);
    int items = 0;
    for (Item* i = itm_find_on_layer(dsn_item_list(state), back); i; i = itm_next_on_layer(i, back))
        ++items;
    EXPECT_EQ(1, items);
}

// A composite of the dark and clear steps of one kind of layer goes out as
// one row of that kind; a composite of different kinds (copper with the
// mask cleared over it) is a view, and its layers go out alone, each as a
// row of its own kind, so that the mask openings are not cut out of the
// copper.
TEST_F(OdbJobTest, CompositeIsOneRowOnlyWhenItsMembersAreOneKindOfLayer)
{
    const struct {
        const char* name;
        int first_type, second_type;
        bool one_row;
        const char* first_row_type;  // the composite's row, or the first layer's
        const char* second_row_type;
    } cases[] = {{"copper, clear copper", 0, 0, true, "SIGNAL", ""},
                 {"mask, clear mask", 11, 11, true, "SOLDER_MASK", ""},
                 {"copper, clear mask", 0, 11, false, "SIGNAL", "SOLDER_MASK"},
                 {"mask, clear copper", 11, 0, false, "SOLDER_MASK", "SIGNAL"}};
    // the TYPE of the LAYER block named so; empty when there is none
    auto row_type = [](const std::string& matrix, const std::string& name) -> std::string {
        const std::size_t at = matrix.find("NAME=" + name + "\n");
        if (at == std::string::npos)
            return "";
        const std::size_t block = matrix.rfind("LAYER {", at);
        const std::size_t type = matrix.find("TYPE=", block);
        if (block == std::string::npos || type == std::string::npos || type > at)
            return "?";
        return matrix.substr(type + 5, matrix.find('\n', type) - type - 5);
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comp_list_free_all(comp_list(state));
        LayerRec* first = lyr_new_last(state->current_list);
        LayerRec* second = lyr_new_last(state->current_list);
        ASSERT_TRUE(first && second);
        const std::string tag = std::to_string(n++);
        lyr_change_name(first, ("first" + tag).c_str());
        lyr_change_name(second, ("second" + tag).c_str());
        first->type = c.first_type;
        second->type = c.second_type;
        ASSERT_EQ(1, comp_edit(state, 0, 0, lyr_number(first), 1, "stack"));
        ASSERT_EQ(1, comp_edit(state, 0, 1, lyr_number(second), -1, ""));
        const std::string tree = odb_job_test_root(dir) + "/composite" + tag;
        ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
        const std::string matrix = frame_test::read_file(tree + "/matrix/matrix");
        if (c.one_row) {
            EXPECT_EQ(c.first_row_type, row_type(matrix, "stack")) << matrix;
            EXPECT_EQ("", row_type(matrix, "first" + tag)) << matrix;
            EXPECT_EQ("", row_type(matrix, "second" + tag)) << matrix;
        } else {
            EXPECT_EQ("", row_type(matrix, "stack")) << matrix;
            EXPECT_EQ(c.first_row_type, row_type(matrix, "first" + tag)) << matrix;
            EXPECT_EQ(c.second_row_type, row_type(matrix, "second" + tag)) << matrix;
        }
        lyr_put_type(first, 4);
        lyr_put_type(second, 4);
    }
    comp_list_free_all(comp_list(state));
}

TEST_F(OdbJobTest, StepDialogListsPcbAndPanelChoices)
{
    OdbRecordList steps;
    for (const char* n : {"pcb", "panel"})
        steps.Add(new OdbStep(n));
    auto* r = new OdbStepRepeat;
    r->name.assign("pcb");
    static_cast<OdbStep*>(steps.last())->header.repeats.Add(r);
    long counts[2] = {0, 0};
    bool panel_enabled = false;
    plat::expect_dialog("ODB_IMPORT_DLG",
                        {plat::ui::call([&](plat::HWND d) {
                             counts[0] = long(plat::SendDlgItemMessage(d, 1704, plat::LB_GETCOUNT, 0, 0));
                             panel_enabled = plat::IsWindowEnabled(plat::GetDlgItem(d, 1708)) != 0;
                         }),
                         plat::ui::click(1708), plat::ui::call([&](plat::HWND d) {
                             counts[1] = long(plat::SendDlgItemMessage(d, 1704, plat::LB_GETCOUNT, 0, 0));
                         }),
                         plat::ui::click(1998)});
    char name[64] = "";
    int panel = 0;
    EXPECT_EQ(1, odb_import_step_dialog(state, steps, name, sizeof name, &panel));
    EXPECT_EQ(2, counts[0]);
    EXPECT_TRUE(panel_enabled);
    EXPECT_EQ(1, counts[1]); // the steps the images name
    EXPECT_STREQ("pcb", name);
    EXPECT_EQ(1, panel);

    // Cancel rolls the import back
    plat::expect_dialog("ODB_IMPORT_DLG", {plat::ui::select(1704, 1), plat::ui::click(1999)});
    EXPECT_EQ(0, odb_import_step_dialog(state, steps, name, sizeof name, &panel));
}

TEST_F(OdbJobTest, SampleBoardPadsComeBackOnEveryLayer)
{
    ASSERT_EQ(1, file_open_design(state, (std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str()));
    // every flash (pads, pins, vias) by position: layers in a composite come
    // back as the composite's members, so layer names are not compared
    auto flashes = [&]() {
        std::vector<std::string> out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
            FlashWalk* cursor = nullptr;
            WalkFlash f{};
            for (int r = walk_flash_first(state, l, &cursor, &f); r == kWalkDelivered;
                 r = walk_flash_next(state, cursor, &f))
                // the files' 0.0001-inch step: positions agree within 635 units
                out.push_back(std::to_string(std::lround(f.x / 1270.0)) + " " +
                              std::to_string(std::lround(f.y / 1270.0)));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = flashes();
    ASSERT_FALSE(before.empty());
    // the fiducial's custom aperture: a disc with a cross through it
    const int fiducial = apt_table_find_cap_name(state->apertures, "FIDUCIAL");
    ASSERT_GE(fiducial, 0);
    const std::int32_t fiducial_x = apt_size_x(apt_table_get(state->apertures, fiducial));
    const std::int32_t fiducial_y = apt_size_y(apt_table_get(state->apertures, fiducial));
    ASSERT_GT(fiducial_x, 0);
    const std::string tree = odb_job_test_root(dir) + "/demo";
    EXPECT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    // written as a user symbol: one surface of the merged outline
    const std::string symbol = frame_test::read_file(tree + "/symbols/fiducial/features");
    EXPECT_EQ(0u, symbol.find("#\n#Layer features\n#\nS P 0\nOB ")) << symbol;
    // every L of the layers: R1's outline through its placement (at 8, 32
    // million units, turned 90 degrees) and the strokes of the text "R1"
    // about its box (7 to 9.5 million, 37 to 38 million; the font's strokes
    // start left of and below it)
    int outline = 0, strokes = 0;
    for (const auto& layer : std::filesystem::directory_iterator(tree + "/steps/pcbdata/layers")) {
        std::istringstream lines(frame_test::read_file(layer.path().string() + "/features"));
        std::string line;
        while (std::getline(lines, line)) {
            double xs = 0, ys = 0, xe = 0, ye = 0;
            if (std::sscanf(line.c_str(), "L %lf %lf %lf %lf", &xs, &ys, &xe, &ye) != 4)
                continue;
            outline += std::fabs(xs - 0.7008) < 1e-4 && std::fabs(ys - 2.378) < 1e-4 && std::fabs(ye - 2.6614) < 1e-4;
            auto in_text = [](double x, double y) { return x > 0.5 && x < 0.75 && y > 2.89 && y < 2.995; };
            strokes += in_text(xs, ys) && in_text(xe, ye);
        }
    }
    EXPECT_EQ(1, outline);
    EXPECT_GE(strokes, 3);
    // read back without an error (no errors dialog): the drilled text's
    // hits find their tool although the symbol names its size in whole mils
    EXPECT_EQ(1, odb_import_load(state, tree.c_str()));
    // the fiducial's custom aperture went out as a user symbol and came back
    // as a custom aperture of that name
    const std::vector<std::string> after = flashes();
    std::vector<std::string> lost, gained;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    EXPECT_TRUE(lost.empty()) << lost.size() << " lost, first " << (lost.empty() ? "" : lost[0]);
    // its size within the outline's chords
    const int back = apt_table_find_cap_name(state->apertures, "fiducial");
    ASSERT_GE(back, 0);
    EXPECT_NEAR(fiducial_x, apt_size_x(apt_table_get(state->apertures, back)), fiducial_x * 0.01);
    EXPECT_NEAR(fiducial_y, apt_size_y(apt_table_get(state->apertures, back)), fiducial_y * 0.01);
    EXPECT_TRUE(gained.empty()) << gained.size() << " gained, first " << (gained.empty() ? "" : gained[0]);
}

// what a command line prints
std::string odb_job_test_capture(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// the design's custom aperture of that name, null when none
CapRec* odb_job_test_cap(AppState* state, const char* name)
{
    return cap_find(cap_library(state, 0), name);
}

Box odb_job_test_extents(CapRec* cap)
{
    Box b{0, 0, 0, 0};
    if (cap && itm_first(cap->geometry))
        itm_list_extents_strokes(&b, cap->geometry);
    return b;
}

TEST_F(OdbJobTest, UserSymbolsBecomeCustomApertures)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    const std::string forty(40, 'a');
    for (const std::string& d : {std::string("/symbols"), std::string("/symbols/fid"), "/symbols/" + forty,
                                 std::string("/symbols/empty"), std::string("/symbols/self"),
                                 std::string("/symbols/nest"), std::string("/symbols/label")})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    // fid: a 0.2 x 0.1 inch box right of and above its origin
    frame_test::write_file(job + "/symbols/fid/features",
                           "S P 0\nOB 0 0 I\nOS 0 0.1\nOS 0.2 0.1\nOS 0.2 0\nOS 0 0\nOE\nSE\n");
    frame_test::write_file(job + "/symbols/" + forty + "/features",
                           "S P 0\nOB 0 0 I\nOS 0 0.1\nOS 0.1 0.1\nOS 0.1 0\nOS 0 0\nOE\nSE\n");
    frame_test::write_file(job + "/symbols/self/features", "$0 self\nP 0 0 0 P 0 0\n");
    frame_test::write_file(job + "/symbols/nest/features", "$0 fid\nP 1 0 0 P 0 0\n");
    // a text in a symbol: its strokes through the job's font
    frame_test::write_file(job + "/fonts/standard",
                           "XSIZE 0.1\nYSIZE 0.2\nOFFSET 0.01\nCHAR A\nLINE 0 0 0.05 0.2 P R 0.012\nECHAR\n");
    frame_test::write_file(job + "/symbols/label/features", "T 0 0 standard P 0 0.1 0.2 1 'A' 1\n");
    // fid twice upright, mirrored (code 4) and mirrored at 90 degrees (code 5)
    frame_test::write_file(job + "/steps/pcb/layers/top/features",
                           "$0 fid\n$1 nest\nP 1 1 0 P 0 0\nP 2 1 0 P 0 0\nP 3 1 0 P 0 4\nP 4 1 0 P 0 5\n"
                           "P 5 1 1 P 0 0\n");
    OdbJob loaded;
    ASSERT_EQ(1, loaded.open(state, job.c_str(), 0, 0));
    ASSERT_EQ(1, loaded.Read());
    ASSERT_EQ(1, loaded.place_step("", 0));
    // the stages one by one; what the symbols' conversion logs is kept
    // and shown with the step's errors
    loaded.own_context.root_path.assign(loaded.path.c_str());
    loaded.own_context.use_root_path();
    ASSERT_EQ(1, loaded.push_own(kOdbPushOnly));
    EXPECT_EQ(1, loaded.convert_matrix());
    loaded.convert_symbols();
    std::string shown;
    plat::expect_dialog("ODB_ERRORS_DLG",
                        {plat::ui::call([&](plat::HWND d) { shown = frame_ui::item_text(d, 1706); }),
                         plat::ui::click(1998)});
    EXPECT_EQ(1, loaded.convert_steps());
    loaded.pop();
    // a symbol that names itself: logged, its custom aperture left empty
    EXPECT_NE(std::string::npos, shown.find("Symbol self contains itself")) << shown;
    EXPECT_EQ(0, loaded.own_context.log.error_count());
    CapRec* self = odb_job_test_cap(state, "self");
    ASSERT_NE(nullptr, self);
    EXPECT_EQ(nullptr, itm_first(self->geometry));

    CapRec* fid = odb_job_test_cap(state, "fid");
    ASSERT_NE(nullptr, fid);
    const Box upright = odb_job_test_extents(fid);
    EXPECT_EQ(0, upright.minx);
    EXPECT_EQ(2540000, upright.maxx);
    EXPECT_EQ(0, upright.miny);
    EXPECT_EQ(1270000, upright.maxy);
    // mirrored: x negated; mirrored and turned: (x, y) -> (-y, -x)
    const Box mirrored = odb_job_test_extents(odb_job_test_cap(state, "fid_0_1"));
    EXPECT_EQ(-2540000, mirrored.minx);
    EXPECT_EQ(0, mirrored.maxx);
    EXPECT_EQ(1270000, mirrored.maxy);
    const Box turned = odb_job_test_extents(odb_job_test_cap(state, "fid_90_1"));
    EXPECT_EQ(-1270000, turned.minx);
    EXPECT_EQ(0, turned.maxx);
    EXPECT_EQ(-2540000, turned.miny);
    EXPECT_EQ(0, turned.maxy);
    // a 40-character name keeps its first 31 characters
    EXPECT_NE(nullptr, odb_job_test_cap(state, forty.substr(0, 31).c_str()));
    // a symbol without features: a custom aperture without geometry
    CapRec* empty = odb_job_test_cap(state, "empty");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, itm_first(empty->geometry));
    // a symbol made of another: fid's box one inch along
    EXPECT_EQ(12700000, odb_job_test_extents(odb_job_test_cap(state, "nest")).minx);

    // the text's stroke: a slanted bar taller than wide
    const Box label = odb_job_test_extents(odb_job_test_cap(state, "label"));
    EXPECT_GT(label.maxy - label.miny, label.maxx - label.minx);
    EXPECT_GT(label.maxx - label.minx, 0);

    // the flashes: both upright uses share one aperture
    LayerRec* top = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), "top") == 0)
            top = l;
    ASSERT_NE(nullptr, top);
    std::vector<PadNode*> pads;
    for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), top); p; p = pad_next_on_layer(p, top))
        pads.push_back(p);
    ASSERT_EQ(5u, pads.size());
    std::sort(pads.begin(), pads.end(), [](PadNode* a, PadNode* b) { return pad_location(a).x < pad_location(b).x; });
    EXPECT_EQ(pad_dcode(state, pads[0]), pad_dcode(state, pads[1]));
    EXPECT_EQ(fid, apt_cap(apt_table_get(state->apertures, pad_dcode(state, pads[0]))));
    EXPECT_EQ(odb_job_test_cap(state, "fid_0_1"), apt_cap(apt_table_get(state->apertures, pad_dcode(state, pads[2]))));
    EXPECT_EQ(odb_job_test_cap(state, "nest"), apt_cap(apt_table_get(state->apertures, pad_dcode(state, pads[4]))));
    Aperture* turned_pad = apt_table_get(state->apertures, pad_dcode(state, pads[3]));
    EXPECT_EQ(odb_job_test_cap(state, "fid_90_1"), apt_cap(turned_pad));
    EXPECT_DOUBLE_EQ(0.0, apt_rotation(turned_pad));
}

// Custom apertures whose names an ODB++ name may not hold (a "/", a
// blank) go out under legal symbol names, kept apart where two become
// alike, and the layer's symbol table names the same directories: the
// tree reads back with each flash on its own shape.
TEST_F(OdbJobTest, CustomApertureNamesBecomeSafeDistinctSymbols)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    for (const char* d : {"/symbols", "/symbols/one", "/symbols/two"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    // squares of 0.1 and 0.2 inch
    frame_test::write_file(job + "/symbols/one/features",
                           "S P 0\nOB 0 0 I\nOS 0 0.1\nOS 0.1 0.1\nOS 0.1 0\nOS 0 0\nOE\nSE\n");
    frame_test::write_file(job + "/symbols/two/features",
                           "S P 0\nOB 0 0 I\nOS 0 0.2\nOS 0.2 0.2\nOS 0.2 0\nOS 0 0\nOE\nSE\n");
    frame_test::write_file(job + "/steps/pcb/layers/top/features", "$0 one\n$1 two\nP 1 1 0 P 0 0\nP 2 1 1 P 0 0\n");
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    CapRec* one = odb_job_test_cap(state, "one");
    CapRec* two = odb_job_test_cap(state, "two");
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    std::snprintf(one->name, sizeof one->name, "%s", "Pad/A 1");
    std::snprintf(two->name, sizeof two->name, "%s", "pad a/1");
    const std::string out = odb_job_test_root(dir) + "/out";
    ASSERT_EQ(1, mc_export_odb_initinfo(state, out.c_str()));
    std::vector<std::string> symbols;
    for (const auto& entry : std::filesystem::directory_iterator(out + "/symbols"))
        symbols.push_back(entry.path().filename().string());
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ((std::vector<std::string>{"pad_a_1", "pad_a_1_2"}), symbols);
    const std::string features = frame_test::read_file(out + "/steps/pcbdata/layers/top/features");
    EXPECT_NE(std::string::npos, features.find(" pad_a_1\n")) << features;
    EXPECT_NE(std::string::npos, features.find(" pad_a_1_2\n")) << features;
    // read back: the flash at 1 inch is the small square, at 2 the large one
    ASSERT_EQ(1, odb_import_load(state, out.c_str()));
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes;  // x, width
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), l); p; p = pad_next_on_layer(p, l)) {
            CapRec* cap = apt_cap(apt_table_get(state->apertures, pad_dcode(state, p)));
            const Box b = odb_job_test_extents(cap);
            sizes.push_back({pad_location(p).x, b.maxx - b.minx});
        }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ((std::vector<std::pair<std::int32_t, std::int32_t>>{{kOdbJobInch, kOdbJobInch / 10},
                                                                  {2 * kOdbJobInch, kOdbJobInch / 5}}),
              sizes);
}

TEST_F(OdbJobTest, FailingStageShowsItsMessageAndPacksNothing)
{
    std::remove((std::string(path_program_dir()) + "/standard.odb").c_str());
    const std::string archive = odb_job_test_root(dir) + "/board.tgz";
    frame_test::write_file(archive, "earlier archive");
    plat::expect_box("EXPORT ODB++", plat::IDOK); // the font copy
    plat::expect_box("EXPORT of the Font file failed; aborting export.", plat::IDOK);
    EXPECT_EQ(1, mc_export_odb_initinfo(state, archive.c_str()));
    EXPECT_EQ(nullptr, odb_export_job());
    // the earlier archive is kept as it was
    EXPECT_EQ("earlier archive", frame_test::read_file(archive));
    bool font_box = false;
    for (const std::string& b : boxes())
        font_box = font_box || b.find("Could not copy the required font file") != std::string::npos;
    EXPECT_TRUE(font_box);
}

TEST_F(OdbJobTest, PlaybackKeepsTheLoadedJobForTheConversion)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    // a macro runs: the load does not convert, the recorded conversion does
    state->command->macro_running = 1;
    EXPECT_EQ(1, odb_import_load(state, job.c_str()));
    ASSERT_NE(nullptr, odb_import_job());
    EXPECT_EQ(1, mc_import_odb_convert2cam(state, job.c_str()));
    state->command->macro_running = 0;
    EXPECT_EQ(nullptr, odb_import_job());
    int pads = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), l); p; p = pad_next_on_layer(p, l))
            ++pads;
    EXPECT_EQ(1, pads);
}

// A wheel whose D-code names a symbol no aperture can be made of: the
// symbol is an error in the log the conversion shows, that D-code stays
// undefined, and the steps are converted all the same.
TEST_F(OdbJobTest, AWheelSymbolWithoutApertureIsLoggedAndTheStepsConvert)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    for (const char* d : {"/wheels", "/wheels/w"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/wheels/w/dcodes", "DCODE10 nosuch 0 NO_MIRROR\nDCODE11 r10 0 NO_MIRROR\n");
    std::string log;
    plat::expect_dialog("ODB_ERRORS_DLG", {plat::ui::call([&](plat::HWND d) { log = frame_ui::item_text(d, 1706); }),
                                           plat::ui::click(1998)});
    state->command->macro_running = 1;
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    EXPECT_EQ(1, mc_import_odb_convert2cam(state, job.c_str()));
    state->command->macro_running = 0;
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_NE(std::string::npos, log.find("D-code 10")) << log;
    EXPECT_NE(std::string::npos, log.find("\"nosuch\"")) << log;
    int pads = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), l); p; p = pad_next_on_layer(p, l))
            ++pads;
    EXPECT_EQ(1, pads);
}

// An archive that cannot be read (empty, cut, not an archive at all) is
// refused with a message that names it and says what is wrong; the
// archivers' own complaints do not reach the terminal, and the open design
// stays as it was. The whole archive is imported.
TEST_F(OdbJobTest, AnUnreadableArchiveLeavesTheOpenDesign)
{
    const std::string root = odb_job_test_root(dir);
    odb_job_test_tree(root + "/board");
    ASSERT_EQ(0, odb_job_test_run("tar -czf '" + root + "/whole.tgz' -C '" + root + "' board"));
    const std::string whole = frame_test::read_file(root + "/whole.tgz");
    std::string random(4096, '\0');
    std::uint32_t seed = 7;
    for (char& c : random) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    LayerRec* kept = lyr_new_last(state->current_list);
    ASSERT_NE(nullptr, kept);
    lyr_change_name(kept, "kept");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty.tgz", ""}, {"half.tgz", whole.substr(0, whole.size() / 2)}, {"random.tgz", random},
                 {"random.zip", random}, {"random.tar", random}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = root + "/" + c.name;
        frame_test::write_file(archive, c.bytes);
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("IMPORT ODB++", plat::IDOK);
        testing::internal::CaptureStderr();
        EXPECT_EQ(0, odb_import_load(state, archive.c_str()));
        const std::string noise = testing::internal::GetCapturedStderr();
        EXPECT_EQ("", noise);
        EXPECT_TRUE(plat::unused_expectations().empty());
        ASSERT_EQ(from + 1, plat::ui_log().size());
        const std::string text = plat::ui_log()[from].text;
        EXPECT_NE(std::string::npos, text.find("Error decompressing the job tree " + archive)) << text;
        EXPECT_NE(std::string::npos, text.find("is not a readable archive")) << text;
        EXPECT_EQ(kept, lyr_first(state->current_list));
        EXPECT_EQ(nullptr, odb_import_job());
    }
    state->command->macro_running = 1;
    ASSERT_EQ(1, odb_import_load(state, (root + "/whole.tgz").c_str()));
    EXPECT_EQ(1, mc_import_odb_convert2cam(state, "whole.tgz"));
    state->command->macro_running = 0;
    EXPECT_NE(std::string::npos, std::string(lyr_name(lyr_first(state->current_list))).find("top"));
}

// A conversion the user cancels (the step dialog of a job with two steps)
// brings back the design the load had replaced.
TEST_F(OdbJobTest, ACancelledConversionBringsTheOpenDesignBack)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=pcb\n}\nSTEP {\n COL=2\n NAME=other\n}\nLAYER {\n ROW=1\n"
                           " CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/other", "/steps/other/layers", "/steps/other/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/steps/other/stephdr", "UNITS=INCH\nX_DATUM=0\nY_DATUM=0\n");
    frame_test::write_file(job + "/steps/other/layers/top/features", "$0 r10\nP 1 1 0 P 0 0\n");
    LayerRec* kept = lyr_new_last(state->current_list);
    ASSERT_NE(nullptr, kept);
    lyr_change_name(kept, "kept");
    state->command->macro_running = 1;
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    EXPECT_EQ(nullptr, lyr_first(state->current_list));  // replaced while the job converts
    plat::expect_dialog("ODB_IMPORT_DLG", {plat::ui::click(1999)});
    EXPECT_EQ(0, mc_import_odb_convert2cam(state, job.c_str()));
    state->command->macro_running = 0;
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(nullptr, odb_import_job());
    ASSERT_NE(nullptr, lyr_first(state->current_list));
    EXPECT_STREQ("kept", lyr_name(lyr_first(state->current_list)));
    EXPECT_EQ(nullptr, lyr_next(lyr_first(state->current_list)));
}

// A box telling of data lost while the job converts (here shown while the
// step dialog of a job with two steps is open) fails the conversion: the
// design the load had replaced comes back and the refusal names the job.
// Without the box the step converts and stands.
TEST_F(OdbJobTest, DataLostWhileConvertingBringsTheOpenDesignBack)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=pcb\n}\nSTEP {\n COL=2\n NAME=other\n}\nLAYER {\n ROW=1\n"
                           " CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/other", "/steps/other/layers", "/steps/other/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/steps/other/stephdr", "UNITS=INCH\nX_DATUM=0\nY_DATUM=0\n");
    frame_test::write_file(job + "/steps/other/layers/top/features", "$0 r10\nP 1 1 0 P 0 0\n");
    LayerRec* kept = lyr_new_last(state->current_list);
    ASSERT_NE(nullptr, kept);
    lyr_change_name(kept, "kept");
    plat::set_box_observer(app_box_answered);
    // the design given back by the first case is the one the second replaces
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "data lost" : "whole");
        state->command->macro_running = 1;
        ASSERT_EQ(1, odb_import_load(state, job.c_str()));
        std::vector<plat::UiAction> actions;
        if (lost)
            actions.push_back(plat::ui::call([&](plat::HWND) {
                ui_message_box(state, "Some of the job's data were not read.", "ODB++ IMPORT");
            }));
        actions.push_back(plat::ui::click(1998));
        plat::expect_dialog("ODB_IMPORT_DLG", actions);
        if (lost) {
            plat::expect_box("Some of the job's data were not read.", plat::IDOK);
            plat::expect_box("was not imported: data were lost", plat::IDOK);
        }
        EXPECT_EQ(lost ? 0 : 1, mc_import_odb_convert2cam(state, job.c_str()));
        state->command->macro_running = 0;
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(nullptr, odb_import_job());
        ASSERT_NE(nullptr, lyr_first(state->current_list));
        if (lost) {
            EXPECT_STREQ("kept", lyr_name(lyr_first(state->current_list)));
            EXPECT_EQ(nullptr, lyr_next(lyr_first(state->current_list)));
            const std::vector<std::string> shown = boxes();
            ASSERT_FALSE(shown.empty());
            EXPECT_NE(std::string::npos, shown.back().find("The ODB++ file " + job + " was not imported"))
                << shown.back();
        } else {
            EXPECT_STRNE("kept", lyr_name(lyr_first(state->current_list)));
        }
    }
    plat::set_box_observer(nullptr);
}

// the job commands' identifiers
constexpr int kOdbJobImportRollback = 10981;
constexpr int kOdbJobExport = 10983;
constexpr int kOdbJobExportRollback = 10985;

// The commands that end a job: import_odb_rollback@ discards the job that
// playback keeps loaded, so the conversion finds none and nothing comes in;
// export_odb_rollback@ drops the export job that export_odb_initinfo@
// opened, so the export_odb@ posted after it finds none and writes nothing.
TEST_F(OdbJobTest, RollbacksDropTheirJobs)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    state->command->macro_running = 1;
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    ASSERT_NE(nullptr, odb_import_job());
    cmd_macro_exec(state, kOdbJobImportRollback, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(nullptr, odb_import_job());
    EXPECT_EQ(0, mc_import_odb_convert2cam(state, job.c_str()));
    state->command->macro_running = 0;
    EXPECT_EQ(nullptr, lyr_first(state->current_list));

    LayerRec* top = lyr_new_last(state->current_list);
    ASSERT_NE(nullptr, top);
    lyr_change_name(top, "top");
    top->type = 0;
    const int round = apt_table_find_or_add_shape(state->apertures, 1, 127000, 127000, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    pad_create(state, dsn_pad_list(state), kOdbJobInch, kOdbJobInch, top, round, nullptr, 1);
    const std::string tree = odb_job_test_root(dir) + "/out";
    cmd_macro_set_trace([](AppState* s, int id, int, const char*) {
        if (id == kOdbJobExport)
            cmd_macro_exec(s, kOdbJobExportRollback, 0, 0, 0, 0, 0, nullptr);
    });
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    cmd_macro_set_trace(nullptr);
    EXPECT_EQ(nullptr, odb_export_job());
    struct stat st;
    EXPECT_NE(0, stat((tree + "/matrix/matrix").c_str(), &st));
    std::vector<std::string> posted;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            posted.push_back(plat::ui_log()[i].text);
    ASSERT_EQ(1u, posted.size());
    EXPECT_NE(std::string::npos, posted[0].find("export_odb@")) << posted[0];
    EXPECT_NE(std::string::npos, posted[0].find(tree)) << posted[0];
    // without the rollback the same export writes the tree
    EXPECT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
    EXPECT_EQ(nullptr, odb_export_job());
    EXPECT_EQ(0, stat((tree + "/matrix/matrix").c_str(), &st));
}

// The menu commands that go through the common dialogs: import from a
// folder posts import_odb@, which loads the tree and posts its conversion;
// export to a file posts export_odb_initinfo@, which writes the archive;
// import from a file brings that archive back in the same way. Each
// remembers where the tree lies.
TEST_F(OdbJobTest, MenuCommandsThroughTheFileDialogsPostTheJobCommands)
{
    const std::string root = odb_job_test_root(dir);
    const std::string job = root + "/job";
    odb_job_test_tree(job);
    const auto posted = [](std::size_t from) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == "macro")
                out.push_back(plat::ui_log()[i].text.substr(0, plat::ui_log()[i].text.find(' ')));
        return out;
    };
    const auto pads = [&]() {
        int n = 0;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), l); p; p = pad_next_on_layer(p, l))
                ++n;
        return n;
    };
    const std::vector<std::string> imported{"import_odb@", "import_odb_convert2cam@"};
    std::size_t from = plat::ui_log().size();
    plat::expect_folder(
        "folder", [](plat::HWND) {}, job);
    EXPECT_EQ(1, cmd_odb_import_2(state));
    EXPECT_EQ(imported, posted(from));
    EXPECT_EQ(1, pads());
    EXPECT_EQ(root, std::string(path_slot_get(1003)));

    const std::string sub = root + "/out";
    ASSERT_EQ(0, mkdir(sub.c_str(), 0700));
    const std::string archive = sub + "/board.tgz";
    from = plat::ui_log().size();
    plat::expect_file("save", {archive});
    EXPECT_EQ(1, cmd_odb_export_3(state));
    EXPECT_EQ((std::vector<std::string>{"export_odb_initinfo@", "export_odb@"}), posted(from));
    EXPECT_EQ(nullptr, odb_export_job());
    EXPECT_EQ(0, odb_job_test_run("tar -tzf '" + archive + "' | grep -q 'board/matrix/matrix'"));
    EXPECT_EQ(sub, std::string(path_slot_get(1004)));

    file_new_design(state);
    ASSERT_EQ(0, pads());
    from = plat::ui_log().size();
    plat::expect_file("open", {archive});
    EXPECT_EQ(1, cmd_odb_import_1(state));
    EXPECT_EQ(imported, posted(from));
    EXPECT_EQ(1, pads());
    EXPECT_EQ(sub, std::string(path_slot_get(1003)));
}

TEST_F(OdbJobTest, ExportIntoAnExistingOrANewDirectory)
{
    // an existing directory: its contents go on Yes, the tree is written in it
    const std::string folder = odb_job_test_root(dir) + "/Existing";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    frame_test::write_file(folder + "/stray", "x");
    plat::expect_folder(
        "folder", [](plat::HWND) {}, folder);
    plat::expect_box("ODB++ EXPORT", plat::IDYES);
    EXPECT_EQ(1, cmd_odb_export_1(state));
    struct stat st;
    EXPECT_NE(0, stat((folder + "/stray").c_str(), &st));
    // the path keeps its case
    EXPECT_EQ(0, stat((folder + "/matrix/matrix").c_str(), &st));
    EXPECT_EQ(nullptr, odb_export_job());

    // a new directory that exists already: the message, nothing written
    plat::expect_dialog("IDD_ODB_EXPORT_NEW_DIR", {plat::ui::type(1709, folder), plat::ui::click(1998)});
    plat::expect_box("Directory specified already exits; terminating ODB export.", plat::IDOK);
    EXPECT_EQ(1, odb_export_select(state));
    // a new one is made and written
    const std::string fresh = odb_job_test_root(dir) + "/fresh";
    plat::expect_dialog("IDD_ODB_EXPORT_NEW_DIR", {plat::ui::type(1709, fresh), plat::ui::click(1998)});
    EXPECT_EQ(1, odb_export_select(state));
    EXPECT_EQ(0, stat((fresh + "/matrix/matrix").c_str(), &st));
}

TEST_F(OdbJobTest, PanelOfTwoByThreeImagesFlattensAsPcb)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    // a panel step placing the board 2 x 3 times, 2 and 3 inches apart
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=panel\n}\nSTEP {\n COL=2\n NAME=pcb\n}\nLAYER {\n ROW=1\n"
                           " CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/panel", "/steps/panel/layers", "/steps/panel/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(
        job + "/steps/panel/stephdr",
        "UNITS=INCH\nSTEP-REPEAT {\n NAME=pcb\n X=0\n Y=0\n DX=2\n DY=3\n NX=2\n NY=3\n ANGLE=0\n"
        " MIRROR=NO\n}\n");
    // the step dialog: the first step (the panel) as a PCB, and its warning
    plat::expect_dialog("ODB_IMPORT_DLG", {plat::ui::click(1998)});
    plat::expect_box(
        "Warning: loading a panel as a PCB will result \nin components and nets being flattened.",
        plat::IDOK);
    EXPECT_EQ(1, odb_import_load(state, job.c_str()));
    std::vector<std::pair<int, int>> at;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), l); p; p = pad_next_on_layer(p, l))
            at.push_back({int(pad_location(p).x / kOdbJobInch), int(pad_location(p).y / kOdbJobInch)});
    std::sort(at.begin(), at.end());
    // the board's pad at (1, 1) in each of the six images
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {1, 7}, {3, 1}, {3, 4}, {3, 7}}), at);
}

// A panel of two sub-panels of two boards each, and the board with a
// component (comp_+_top). As a PCB every level is flattened into the design:
// the board's pad four times, the sub-panel's twice, and the board's
// component, placed only as step-and-repeat images, exploded into its pad.
// As a panel, the board is placed once in the design with its component,
// its four images become the panel's step images and the sub-panels' pads
// panel data; that panel exported gives the steps "panel" and "pcbdata"
// with one image entry per step image.
TEST_F(OdbJobTest, ThreeLevelTreeImportsAsPcbAndAsPanelAndExports)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=panel\n}\nSTEP {\n COL=2\n NAME=sub\n}\nSTEP {\n COL=3\n NAME=pcb\n}\n"
                           "LAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=COMPONENT\n NAME=comp_+_top\n"
                           " POLARITY=POSITIVE\n}\n"
                           "LAYER {\n ROW=2\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n"
                           " POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/panel", "/steps/sub", "/steps/sub/layers", "/steps/sub/layers/top",
                          "/steps/pcb/layers/comp_+_top", "/steps/pcb/eda"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/steps/panel/stephdr",
                           "UNITS=INCH\nSTEP-REPEAT {\n NAME=sub\n X=0\n Y=0\n DX=10\n DY=0\n NX=2\n NY=1\n"
                           " ANGLE=0\n MIRROR=NO\n}\n");
    frame_test::write_file(job + "/steps/sub/stephdr",
                           "UNITS=INCH\nSTEP-REPEAT {\n NAME=pcb\n X=0\n Y=0\n DX=3\n DY=0\n NX=2\n NY=1\n"
                           " ANGLE=0\n MIRROR=NO\n}\n");
    frame_test::write_file(job + "/steps/sub/layers/top/features", "$0 r20\nP 0.5 5 0 P 0 0\n");
    // the board's component: one pin on the pad at (1, 1)
    frame_test::write_file(job + "/steps/pcb/eda/data",
                           "HDR test\nLYR top\nPKG chip 0.1 -0.1 -0.1 0.1 0.1\nRC -0.1 -0.1 0.2 0.2\n"
                           "PIN 1 T 0 0 0 E S\nRC -0.05 -0.05 0.1 0.1\n");
    frame_test::write_file(job + "/steps/pcb/layers/comp_+_top/components",
                           "CMP 0 1 1 0 N U1 chip\nTOP 0 1 1 0 N 0 0 1\n");
    auto pads_at = [&](ListHead* list) {
        std::vector<std::pair<double, double>> at;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            for (PadNode* p = pad_first_on_layer(list, l); p; p = pad_next_on_layer(p, l))
                at.push_back({double(pad_location(p).x) / kOdbJobInch, double(pad_location(p).y) / kOdbJobInch});
        std::sort(at.begin(), at.end());
        return at;
    };
    auto components = [&]() {
        int n = 0;
        for (Component* c = cmp_first(state); c; c = cmp_next(c))
            ++n;
        return n;
    };

    // as a PCB: the panel, the first step listed
    plat::expect_dialog("ODB_IMPORT_DLG", {plat::ui::click(1998)});
    plat::expect_box(
        "Warning: loading a panel as a PCB will result \nin components and nets being flattened.", plat::IDOK);
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    // the loose pads and vias, and those of the nets
    auto flashes = [&]() {
        std::vector<std::pair<double, double>> all = pads_at(dsn_pad_list(state));
        std::vector<ListHead*> vias{dsn_via_list(state)};
        for (NetRec* net = net_first(state); net; net = net_next(net)) {
            const std::vector<std::pair<double, double>> more = pads_at(net_pads(net));
            all.insert(all.end(), more.begin(), more.end());
            vias.push_back(net_vias(net));
        }
        for (ListHead* list : vias)
            for (Via* v = list ? static_cast<Via*>(list->first) : nullptr; v; v = v->next)
                all.push_back({double(v->x) / kOdbJobInch, double(v->y) / kOdbJobInch});
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0.5, 5}, {1, 1}, {4, 1}, {10.5, 5}, {11, 1}, {14, 1}}),
              flashes());
    EXPECT_EQ(0, components());

    // as a panel, of the board "pcb" (the second name the images give)
    plat::expect_dialog("ODB_IMPORT_DLG",
                        {plat::ui::click(1708), plat::ui::select(1704, 1), plat::ui::click(1998)});
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    ASSERT_NE(nullptr, state->panel);
    EXPECT_EQ(4, pnl_image_count(state->panel));
    std::vector<std::int32_t> images;
    for (StepImage* image = pnl_first_image(state->panel); image; image = image->next)
        images.push_back(image->loc_x / kOdbJobInch);
    std::sort(images.begin(), images.end());
    EXPECT_EQ((std::vector<std::int32_t>{0, 3, 10, 13}), images);
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0.5, 5}, {10.5, 5}}), pads_at(state->panel->pads));
    EXPECT_EQ(1, components());

    const std::string out = odb_job_test_root(dir) + "/out";
    ASSERT_EQ(1, mc_export_odb_initinfo(state, out.c_str()));
    const std::string matrix = frame_test::read_file(out + "/matrix/matrix");
    EXPECT_LT(matrix.find("NAME=panel"), matrix.find("NAME=pcbdata")) << matrix;
    const std::string header = frame_test::read_file(out + "/steps/panel/stephdr");
    int entries = 0;
    for (size_t at = header.find("STEP-REPEAT"); at != std::string::npos; at = header.find("STEP-REPEAT", at + 1))
        ++entries;
    EXPECT_EQ(4, entries) << header;
    EXPECT_NE(std::string::npos, header.find("NAME=pcbdata")) << header;
    // the panel step's layer holds the panel's own pads, the board's step its pad
    std::vector<std::string> panel_pads, board_pads;
    for (auto [step, pads] : {std::pair{"panel", &panel_pads}, std::pair{"pcbdata", &board_pads}}) {
        std::istringstream lines(frame_test::read_file(out + "/steps/" + step + "/layers/top/features"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("P ", 0) == 0)
                pads->push_back(line.substr(0, line.find(' ', line.find(' ', 2) + 1)));
    }
    std::sort(panel_pads.begin(), panel_pads.end());
    EXPECT_EQ((std::vector<std::string>{"P 0.5000 5.0000", "P 10.5000 5.0000"}), panel_pads);
    EXPECT_EQ((std::vector<std::string>{"P 1.0000 1.0000"}), board_pads);
}

namespace {

// A picture case: its features about (X, 0), X standing for the case's x
// (the case's number, in inches), and its shape in shapely about (x, 0).
struct OdbPictureCase {
    const char* name;
    const char* features;
    const char* shape;
};

bool odb_picture_tools_present()
{
    return !std::string(KORVEL_GERBV).empty() && !std::string(KORVEL_MAGICK).empty() &&
           !std::string(KORVEL_PYTHON).empty();
}

// The cases' features, one case an inch along x.
std::string odb_picture_features(const OdbPictureCase* cases, int count)
{
    std::string features;
    for (int i = 0; i < count; ++i) {
        std::string f = cases[i].features;
        for (size_t at = f.find('X'); at != std::string::npos; at = f.find('X', at)) {
            // "X+0.2" or "X" of the case at x = i
            double x = i;
            size_t end = at + 1;
            if (end < f.size() && (f[end] == '+' || f[end] == '-')) {
                size_t used = 0;
                x += std::stod(f.substr(end), &used);
                end += used;
            }
            char number[32];
            std::snprintf(number, sizeof number, "%.4f", x);
            f.replace(at, end - at, number);
        }
        features += f + "\n";
    }
    return features;
}

// The imported design's layer (or composite) written in RS-274-X, 2.4 inch.
void odb_picture_gerber(AppState* state, int layer, int composite, const std::string& gbr)
{
    Settings* s = state->settings;
    s->formats.type[0] = 1;
    s->formats.unit[0] = 0;
    s->formats.integer_digits[0] = 2;
    s->formats.decimal_digits[0] = 4;
    gbr_writer_export_reset();
    ASSERT_EQ(0, gbr_export_sr274x(state, layer, composite, gbr.c_str(), 0));
}

// Each case's window, 0.8 inch square about (x, y) (the case's place in
// at, else (its number, 0)), pictured by gerbv at
// 1,000 pixels an inch, holds the dark area shapely gives its shape within
// half a pixel along the shape's outline; with quarters, so does each
// quarter of the window about (x, 0), within half a pixel along the
// outline inside it and one pixel, which tells turned and mirrored shapes
// of one area apart.
void odb_picture_expect_areas(const std::string& root, const std::string& gbr, const OdbPictureCase* cases,
                              int count, bool quarters, const std::vector<std::pair<double, double>>& at = {})
{
    std::string script = "from math import cos, sin, pi\n"
                         "from shapely.geometry import LineString, Point, Polygon, box\n"
                         "from shapely.affinity import rotate, scale, translate\n"
                         "from shapely.ops import unary_union\n"
                         "def show(g, x):\n"
                         "    print(g.area, g.length)\n";
    if (quarters)
        script += "    for q in (box(x - 0.4, y, x, y + 0.4), box(x, y, x + 0.4, y + 0.4), box(x - 0.4, y - 0.4, x, y),"
                  " box(x, y - 0.4, x + 0.4, y)):\n"
                  "        print(g.intersection(q).area, 0 if g.is_empty else g.boundary.intersection(q).length)\n";
    for (int i = 0; i < count; ++i)
        script += "x = " + std::to_string(at.empty() ? i : at[size_t(i)].first) + "\ny = " +
                  std::to_string(at.empty() ? 0 : at[size_t(i)].second) + "\nshow(" + cases[i].shape + ", x)\n";
    frame_test::write_file(root + "/area.py", script);
    std::istringstream areas(odb_job_test_capture("'" KORVEL_PYTHON "' '" + root + "/area.py'"));
    const int dpi = 1000;
    const double pixel = 1.0 / (double(dpi) * dpi);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        double want = 0, outline = 0;
        ASSERT_TRUE(areas >> want >> outline);
        const std::string png = root + "/case" + std::to_string(i) + ".png", err = root + "/case.err";
        char window[120];
        const double x = at.empty() ? i : at[size_t(i)].first, y = at.empty() ? 0 : at[size_t(i)].second;
        std::snprintf(window, sizeof window, " -D %d -O %.4fx%.4f -W 0.8x0.8 -B 0", dpi, x - 0.4, y - 0.4);
        ASSERT_EQ(0, odb_job_test_run("'" KORVEL_GERBV "' -x png -o '" + png + "'" + window +
                                      " -b '#FFFFFF' -f '#000000FF' '" + gbr + "' 2>'" + err + "'"));
        EXPECT_EQ("", frame_test::read_file(err));
        const std::string dark_of = "'" KORVEL_MAGICK "' '" + png + "' -colorspace Gray -threshold 50% -negate ";
        const double dark = std::atof(odb_job_test_capture(dark_of + "-format '%[fx:mean*w*h]' info:").c_str()) * pixel;
        EXPECT_NEAR(want, dark, outline * 0.5 / dpi + (quarters ? pixel : 0))
            << "gerbv's dark area " << dark << ", shapely's " << want;
        if (!quarters)
            continue;
        // the quarters, upper left, upper right, lower left, lower right
        std::istringstream tiles(
            odb_job_test_capture(dark_of + "-crop 2x2@ +repage -format '%[fx:mean*w*h]\\n' info:"));
        for (int q = 0; q < 4; ++q) {
            double part = 0, part_outline = 0, tile = 0;
            ASSERT_TRUE(areas >> part >> part_outline);
            ASSERT_TRUE(tiles >> tile) << q;
            EXPECT_NEAR(part, tile * pixel, part_outline * 0.5 / dpi + pixel)
                << "quarter " << q << ": gerbv's dark area " << tile * pixel << ", shapely's " << part;
        }
    }
}

}  // namespace

// A hand-written layer of every feature kind, one case an inch along x:
// imported, written in RS-274-X and pictured by gerbv at 1,000 pixels an
// inch, each case's window holds the dark area shapely gives its shape,
// within half a pixel along its whole outline.
TEST_F(OdbJobTest, HandWrittenFeaturesRenderInGerbvWithTheirShapesArea)
{
    if (!odb_picture_tools_present())
        GTEST_SKIP() << "gerbv, ImageMagick or python3 missing";
    const OdbPictureCase cases[] = {
        {"line", "L X-0.2 0 X+0.2 0 0 P 0", "LineString([(x - 0.2, 0), (x + 0.2, 0)]).buffer(0.01, 64)"},
        {"zero-length line: a pad", "L X 0 X 0 1 P 0", "Point(x, 0).buffer(0.025, 64)"},
        {"rectangle turned a quarter", "P X 0 2 P 0 1", "box(x - 0.025, -0.05, x + 0.025, 0.05)"},
        {"arc whose start is its end", "A X+0.2 0 X+0.2 0 X 0 3 P 0 Y",
         "Point(x, 0).buffer(0.205, 64).difference(Point(x, 0).buffer(0.195, 64))"},
        {"upper half arc, counter-clockwise", "A X+0.2 0 X-0.2 0 X 0 3 P 0 N",
         "LineString([(x + 0.2 * cos(pi * i / 256), 0.2 * sin(pi * i / 256)) for i in range(257)]).buffer(0.005, 64)"},
        {"surface with a hole",
         "S P 0\nOB X-0.3 -0.3 I\nOS X-0.3 0.3\nOS X+0.3 0.3\nOS X+0.3 -0.3\nOS X-0.3 -0.3\nOE\n"
         "OB X-0.1 -0.1 H\nOS X+0.1 -0.1\nOS X+0.1 0.1\nOS X-0.1 0.1\nOS X-0.1 -0.1\nOE\nSE",
         "box(x - 0.3, -0.3, x + 0.3, 0.3).difference(box(x - 0.1, -0.1, x + 0.1, 0.1))"},
        {"surface of a half disc below", "S P 0\nOB X-0.2 0 I\nOS X+0.2 0\nOC X-0.2 0 X 0 Y\nOE\nSE",
         "Point(x, 0).buffer(0.2, 256).intersection(box(x - 0.3, -0.3, x + 0.3, 0))"},
        {"donut", "P X 0 4 P 0 0", "Point(x, 0).buffer(0.15, 64).difference(Point(x, 0).buffer(0.1, 64))"},
        {"clear pad in a dark one", "P X 0 5 P 0 0\nP X 0 6 N 0 0",
         "Point(x, 0).buffer(0.2, 64).difference(Point(x, 0).buffer(0.1, 64))"},
        // (a rounded rectangle's aperture macro has more parameters than gerbv reads)
        {"square", "P X 0 7 P 0 0", "box(x - 0.075, -0.075, x + 0.075, 0.075)"},
        {"oval", "P X 0 8 P 0 0", "LineString([(x - 0.05, 0), (x + 0.05, 0)]).buffer(0.05, 64)"},
    };
    const int count = int(sizeof cases / sizeof cases[0]);
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/steps/pcb/layers/top/features",
                           "$0 r20\n$1 r50\n$2 rect100x50\n$3 r10\n$4 donut_r300x200\n$5 r400\n$6 r200\n"
                           "$7 s150\n$8 oval200x100\n" +
                               odb_picture_features(cases, count));
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    // the row's layers, dark, then clear, joined in a composite: written as one image
    Composite* joined = comp_first(state);
    ASSERT_NE(nullptr, joined) << "the clear pad makes the row a composite";
    ASSERT_NE(nullptr, comp_layer_first(joined));
    const std::string root = odb_job_test_root(dir);
    const std::string gbr = root + "/top.gbr";
    odb_picture_gerber(state, comp_layer_number(comp_layer_first(joined)), comp_number(joined), gbr);
    odb_picture_expect_areas(root, gbr, cases, count, false);
}

// Standard symbol names, a user symbol in the eight orientations, a
// wheel's D-code and a profile, imported from one hand-written tree: the
// top layer written in RS-274-X and pictured by gerbv holds, case by case
// and quarter by quarter about each case's origin, shapely's area of the
// expected shape; the profile becomes the design's five-vertex outline.
TEST_F(OdbJobTest, StandardNamesOrientationsAndWheelRenderInGerbv)
{
    if (!odb_picture_tools_present())
        GTEST_SKIP() << "gerbv, ImageMagick or python3 missing";
    // "corner": three islands in three quarters, each of its own area, so
    // that every turn and mirror puts different areas in the quarters
    const char* corner = "unary_union([box(0.05, 0.05, 0.25, 0.15), box(-0.15, -0.3, -0.05, -0.05), "
                         "box(-0.15, 0.05, -0.05, 0.1)])";
    // orientation k: mirrored (x negated) from 4 on, then turned
    // counter-clockwise by 0, 270, 180, 90, 0, 90, 180, 270 degrees
    std::vector<std::string> turned;
    const int turns[] = {0, 270, 180, 90, 0, 90, 180, 270};
    for (int k = 0; k < 8; ++k)
        turned.push_back("translate(rotate(scale(" + std::string(corner) + ", " + (k >= 4 ? "-1" : "1") +
                         ", 1, origin=(0, 0)), " + std::to_string(turns[k]) + ", origin=(0, 0)), x, 0)");
    std::vector<std::string> orient_features;
    for (int k = 0; k < 8; ++k)
        orient_features.push_back("P X 0 4 P 0 " + std::to_string(k));
    const std::string names[] = {"orientation 0", "orientation 1", "orientation 2", "orientation 3",
                                 "orientation 4 (mirrored)", "orientation 5 (mirrored at 90)",
                                 "orientation 6", "orientation 7"};
    std::vector<OdbPictureCase> cases = {
        {"donut_r30x20", "P X 0 0 P 0 0",
         "Point(x, 0).buffer(0.015, 64).difference(Point(x, 0).buffer(0.01, 64))"},
        {"null5 draws nothing", "P X 0 1 P 0 0", "Polygon()"},
        {"r10_90: the user symbol of that name", "P X 0 2 P 0 0", "box(x, 0, x + 0.2, 0.1)"},
        {"r1.2: a round of 1.2 mil", "L X-0.3 0.2 X+0.3 0.2 3 P 0",
         "LineString([(x - 0.3, 0.2), (x + 0.3, 0.2)]).buffer(0.0006, 16)"},
        {"a pad on the wheel's D-code 57", "P X 0 5 P 0 0", "Point(x, 0).buffer(0.025, 64)"},
        {"rect20x40xr5x3: the lower left corner rounded", "P X 0 6 P 0 0",
         "box(x - 0.01, -0.02, x + 0.01, 0.02).difference(box(x - 0.01, -0.02, x - 0.005, -0.015))"
         ".union(Point(x - 0.005, -0.015).buffer(0.005, 64))"},
        {"rect200x400xr50x3: ten times as large, the corner showing", "P X 0 7 P 0 0",
         "box(x - 0.1, -0.2, x + 0.1, 0.2).difference(box(x - 0.1, -0.2, x - 0.05, -0.15))"
         ".union(Point(x - 0.05, -0.15).buffer(0.05, 64))"},
    };
    for (int k = 0; k < 8; ++k)
        cases.push_back({names[k].c_str(), orient_features[size_t(k)].c_str(), turned[size_t(k)].c_str()});
    const int count = int(cases.size());
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    for (const char* d : {"/symbols", "/symbols/r10_90", "/symbols/corner", "/wheels", "/wheels/w"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/symbols/r10_90/features",
                           "S P 0\nOB 0 0 I\nOS 0 0.1\nOS 0.2 0.1\nOS 0.2 0\nOS 0 0\nOE\nSE\n");
    frame_test::write_file(job + "/symbols/corner/features",
                           "S P 0\nOB 0.05 0.05 I\nOS 0.05 0.15\nOS 0.25 0.15\nOS 0.25 0.05\nOS 0.05 0.05\nOE\n"
                           "OB -0.15 -0.3 I\nOS -0.15 -0.05\nOS -0.05 -0.05\nOS -0.05 -0.3\nOS -0.15 -0.3\nOE\n"
                           "OB -0.15 0.05 I\nOS -0.15 0.1\nOS -0.05 0.1\nOS -0.05 0.05\nOS -0.15 0.05\nOE\nSE\n");
    frame_test::write_file(job + "/wheels/w/dcodes", "DCODE57 r50 0 NO_MIRROR\n");
    // a profile of four segments about the cases
    frame_test::write_file(job + "/steps/pcb/profile",
                           "S P 0\nOB -1 -1 I\nOS -1 1\nOS 14 1\nOS 14 -1\nOS -1 -1\nOE\nSE\n");
    frame_test::write_file(job + "/steps/pcb/layers/top/features",
                           "$0 donut_r30x20\n$1 null5\n$2 r10_90\n$3 r1.2\n$4 corner\n$5 r50\n$6 rect20x40xr5x3\n"
                           "$7 rect200x400xr50x3\n" +
                               odb_picture_features(cases.data(), count));
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    LayerRec* top = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), "top") == 0)
            top = l;
    ASSERT_NE(nullptr, top);
    const std::string root = odb_job_test_root(dir);
    const std::string gbr = root + "/top.gbr";
    odb_picture_gerber(state, lyr_number(top), -1, gbr);
    // the wheel's code names the pad's aperture in the file
    const std::string written = frame_test::read_file(gbr);
    EXPECT_NE(std::string::npos, written.find("%ADD57C,0.05000*%")) << written.substr(written.find("%ADD"), 600);
    odb_picture_expect_areas(root, gbr, cases.data(), count, true);
    // the profile: the outline's five vertices
    std::vector<std::pair<int, int>> outline;
    for (VertexNode* v = vtx_first(dsn_outline(state)); v; v = vtx_next(v))
        outline.emplace_back(vtx_location(v).x / kOdbJobInch, vtx_location(v).y / kOdbJobInch);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, -1}, {-1, 1}, {14, 1}, {14, -1}, {-1, -1}}), outline);
}

// One tree of cases the reader mends or layers: a pad of a bad orientation
// drawn upright, a hole before any island left out, and dark, clear, dark
// pads on a row of a fourteen-character name, which become three layers of
// one composite named after the row with "_COMPO_" layer names. The
// composite written in RS-274-X and pictured by gerbv holds, quarter by
// quarter, shapely's area of each case: the clear pad cuts only the first
// dark one.
TEST_F(OdbJobTest, MendedAndLayeredCasesRenderInGerbv)
{
    if (!odb_picture_tools_present())
        GTEST_SKIP() << "gerbv, ImageMagick or python3 missing";
    const OdbPictureCase cases[] = {
        {"orientation 9: drawn as 0", "P X+0.15 0.05 0 P 0 9", "box(x, 0.025, x + 0.3, 0.075)"},
        {"a hole before any island: left out",
         "S P 0\nOB X-0.1 -0.1 H\nOS X+0.1 -0.1\nOS X+0.1 0.1\nOS X-0.1 0.1\nOS X-0.1 -0.1\nOE\n"
         "OB X-0.3 -0.3 I\nOS X-0.3 0.3\nOS X+0.3 0.3\nOS X+0.3 -0.3\nOS X-0.3 -0.3\nOE\nSE",
         "box(x - 0.3, -0.3, x + 0.3, 0.3)"},
        {"dark, clear, dark", "P X+0.1 0 1 P 0 0\nP X+0.1 0 2 N 0 0\nP X+0.1 0 3 P 0 0",
         "Point(x + 0.1, 0).buffer(0.2, 64).difference(Point(x + 0.1, 0).buffer(0.1, 64))"
         ".union(Point(x + 0.1, 0).buffer(0.05, 64))"},
    };
    const int count = int(sizeof cases / sizeof cases[0]);
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    const std::string row = "fourteen_chars";
    ASSERT_EQ(14u, row.size());
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=pcb\n}\nLAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=" +
                               row + "\n POLARITY=POSITIVE\n}\n");
    ASSERT_EQ(0, std::rename((job + "/steps/pcb/layers/top").c_str(), (job + "/steps/pcb/layers/" + row).c_str()));
    frame_test::write_file(job + "/steps/pcb/layers/" + row + "/features",
                           "$0 rect300x50\n$1 r400\n$2 r200\n$3 r100\n" + odb_picture_features(cases, count));
    // the bad orientation is shown among the errors, and the import goes on
    std::string shown;
    plat::expect_dialog("ODB_ERRORS_DLG",
                        {plat::ui::call([&](plat::HWND d) { shown = frame_ui::item_text(d, 1706); }),
                         plat::ui::click(1998)});
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    EXPECT_NE(std::string::npos, shown.find("Invalid orientation, must be in range [0-7]")) << shown;
    Composite* joined = comp_first(state);
    ASSERT_NE(nullptr, joined);
    EXPECT_STREQ(row.c_str(), comp_name(joined));
    std::vector<std::string> members;
    std::vector<int> polarities;
    for (CompositeLayer* m = comp_layer_first(joined); m; m = comp_layer_next(m)) {
        LayerRec* layer = lyr_find_existing(state->current_list, comp_layer_number(m));
        members.push_back(layer ? lyr_name(layer) : "");
        polarities.push_back(comp_layer_polarity(m));
    }
    EXPECT_EQ((std::vector<int>{1, -1, 1}), polarities);
    const std::string number = std::to_string(comp_number(joined) + 1);
    EXPECT_EQ((std::vector<std::string>{"_COMPO_" + number + "_0", "_COMPO_" + number + "_1",
                                        "_COMPO_" + number + "_2"}),
              members);
    const std::string root = odb_job_test_root(dir);
    const std::string gbr = root + "/row.gbr";
    odb_picture_gerber(state, comp_layer_number(comp_layer_first(joined)), comp_number(joined), gbr);
    odb_picture_expect_areas(root, gbr, cases, count, true);
}

// A panel placing the board two by three times, an inch apart, imported as
// a PCB: the top layer written in RS-274-X and pictured by gerbv holds the
// board's pad and bar, quarter by quarter, at each of the six places, and
// nothing beside them.
TEST_F(OdbJobTest, PanelOfTwoByThreeImagesRendersSixBoardsInGerbv)
{
    if (!odb_picture_tools_present())
        GTEST_SKIP() << "gerbv, ImageMagick or python3 missing";
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=panel\n}\nSTEP {\n COL=2\n NAME=pcb\n}\nLAYER {\n ROW=1\n"
                           " CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/panel", "/steps/panel/layers", "/steps/panel/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(
        job + "/steps/panel/stephdr",
        "UNITS=INCH\nSTEP-REPEAT {\n NAME=pcb\n X=0\n Y=0\n DX=1\n DY=1\n NX=2\n NY=3\n ANGLE=0\n"
        " MIRROR=NO\n}\n");
    frame_test::write_file(job + "/steps/pcb/layers/top/features",
                           "$0 r100\n$1 rect200x50\nP 0 0 0 P 0 0\nP 0.1 0.2 1 P 0 0\n");
    plat::expect_dialog("ODB_IMPORT_DLG", {plat::ui::click(1998)});
    plat::expect_box(
        "Warning: loading a panel as a PCB will result \nin components and nets being flattened.",
        plat::IDOK);
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    LayerRec* top = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), "top") == 0)
            top = l;
    ASSERT_NE(nullptr, top);
    const std::string root = odb_job_test_root(dir);
    const std::string gbr = root + "/top.gbr";
    odb_picture_gerber(state, lyr_number(top), -1, gbr);
    const char* board = "Point(x, y).buffer(0.05, 64).union(box(x, y + 0.175, x + 0.2, y + 0.225))";
    const std::vector<std::pair<double, double>> at = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2},
                                                       {1, 2}, {2, 0}, {0, 3}};
    const OdbPictureCase cases[] = {
        {"image 1, 1", "", board}, {"image 2, 1", "", board}, {"image 1, 2", "", board},
        {"image 2, 2", "", board}, {"image 1, 3", "", board}, {"image 2, 3", "", board},
        {"no third column", "", "Polygon()"}, {"no fourth row", "", "Polygon()"},
    };
    odb_picture_expect_areas(root, gbr, cases, int(at.size()), true, at);
}

// A drill layer of two tools, imported from a hand-written tree and written
// as an Excellon program: gerbv reads it back with each hit at its place
// and of its tool's size.
TEST_F(OdbJobTest, DrillLayerHitsAreReadBackByGerbv)
{
    if (!odb_picture_tools_present())
        GTEST_SKIP() << "gerbv, ImageMagick or python3 missing";
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=pcb\n}\nLAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n"
                           " POLARITY=POSITIVE\n}\nLAYER {\n ROW=2\n CONTEXT=BOARD\n TYPE=DRILL\n NAME=drill\n"
                           " POLARITY=POSITIVE\n START_NAME=top\n END_NAME=top\n}\n");
    ASSERT_EQ(0, mkdir((job + "/steps/pcb/layers/drill").c_str(), 0700));
    frame_test::write_file(job + "/steps/pcb/layers/drill/tools",
                           "THICKNESS=0.062\nUSER_PARAMS=\nTOOLS {\n NUM=1\n TYPE=PLATED\n MIN_TOL=0\n MAX_TOL=0\n"
                           " BIT=\n FINISH_SIZE=20\n DRILL_SIZE=20\n}\nTOOLS {\n NUM=2\n TYPE=NON_PLATED\n"
                           " MIN_TOL=0\n MAX_TOL=0\n BIT=\n FINISH_SIZE=35\n DRILL_SIZE=35\n}\n");
    frame_test::write_file(job + "/steps/pcb/layers/drill/features",
                           "$0 r20\n$1 r35\nP 1 0.5 0 P 0 0\nP -0.25 0 0 P 0 0\nP 1.2345 2 1 P 0 0\n");
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    LayerRec* drill = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (lyr_tool_table(l))
            drill = l;
    ASSERT_NE(nullptr, drill);
    const OutputFormats saved_formats = state->settings->formats;
    const OutputOptions saved_output = state->settings->output;
    OutputFormats& f = state->settings->formats;
    f.type[1] = 5;
    f.unit[1] = 0;
    f.zero[1] = 0;
    f.mode[1] = 0;
    f.integer_digits[1] = 2;
    f.decimal_digits[1] = 4;
    OutputOptions& o = state->settings->output;
    o.generate_header[0] = 1;
    o.generate_tools[0] = 1;
    o.excellon_ver[0] = 1;
    o.exc_offset[0] = 0;
    const std::string drl = odb_job_test_root(dir) + "/drill.drl", back = drl + ".back", err = drl + ".err";
    const int written = nc_export_layer(state, lyr_number(drill), drl.c_str(), 1, 0);
    state->settings->formats = saved_formats;
    state->settings->output = saved_output;
    ASSERT_EQ(1, written);
    ASSERT_EQ(0, odb_job_test_run("'" KORVEL_GERBV "' -x drill -o '" + back + "' '" + drl + "' 2>'" + err + "'"));
    EXPECT_EQ("", frame_test::read_file(err));
    // gerbv's program: its tools' sizes, then each tool's hits in 0.0001 inch
    std::istringstream in(frame_test::read_file(back));
    std::map<std::string, std::string> sizes;
    std::vector<std::string> hits;
    std::string size;
    for (std::string line; std::getline(in, line);) {
        int t = 0;
        double x = 0, y = 0;
        char c[32];
        if (std::sscanf(line.c_str(), "T%dC%31s", &t, c) == 2)
            sizes["T" + std::to_string(t)] = c;
        else if (line.size() > 1 && line[0] == 'T')
            size = sizes[line];
        else if (std::sscanf(line.c_str(), "X%lfY%lf", &x, &y) == 2) {
            char text[96];
            std::snprintf(text, sizeof text, "%s %.4f %.4f", size.c_str(), x / 10000, y / 10000);
            hits.push_back(text);
        }
    }
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ((std::vector<std::string>{"0.020 -0.2500 0.0000", "0.020 1.0000 0.5000", "0.035 1.2345 2.0000"}),
              hits)
        << frame_test::read_file(drl);
}

// A panel of two sub-panels of two boards each, imported as a PCB: gerbv's
// picture of the top layer holds the board's pad and bar at its four places
// and the sub-panel's pad at its two, quarter by quarter, and nothing
// between the sub-panels or beyond them.
TEST_F(OdbJobTest, ThreeLevelTreeRendersEveryLevelInGerbv)
{
    if (!odb_picture_tools_present())
        GTEST_SKIP() << "gerbv, ImageMagick or python3 missing";
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=panel\n}\nSTEP {\n COL=2\n NAME=sub\n}\nSTEP {\n COL=3\n NAME=pcb\n}\n"
                           "LAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n"
                           " POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/panel", "/steps/sub", "/steps/sub/layers", "/steps/sub/layers/top"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/steps/panel/stephdr",
                           "UNITS=INCH\nSTEP-REPEAT {\n NAME=sub\n X=0\n Y=0\n DX=10\n DY=0\n NX=2\n NY=1\n"
                           " ANGLE=0\n MIRROR=NO\n}\n");
    frame_test::write_file(job + "/steps/sub/stephdr",
                           "UNITS=INCH\nSTEP-REPEAT {\n NAME=pcb\n X=0\n Y=0\n DX=3\n DY=0\n NX=2\n NY=1\n"
                           " ANGLE=0\n MIRROR=NO\n}\n");
    frame_test::write_file(job + "/steps/sub/layers/top/features", "$0 r200\nP 0.5 5 0 P 0 0\n");
    frame_test::write_file(job + "/steps/pcb/layers/top/features",
                           "$0 r100\n$1 rect200x50\nP 1 1 0 P 0 0\nP 1.1 1.2 1 P 0 0\n");
    plat::expect_dialog("ODB_IMPORT_DLG", {plat::ui::click(1998)});
    plat::expect_box(
        "Warning: loading a panel as a PCB will result \nin components and nets being flattened.", plat::IDOK);
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    LayerRec* top = nullptr;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), "top") == 0)
            top = l;
    ASSERT_NE(nullptr, top);
    const std::string root = odb_job_test_root(dir);
    const std::string gbr = root + "/top.gbr";
    odb_picture_gerber(state, lyr_number(top), -1, gbr);
    const char* board = "Point(x, y).buffer(0.05, 64).union(box(x, y + 0.175, x + 0.2, y + 0.225))";
    const char* sub = "Point(x, y).buffer(0.1, 64)";
    const std::vector<std::pair<double, double>> at = {{1, 1},    {4, 1},  {11, 1}, {14, 1},
                                                       {0.5, 5}, {10.5, 5}, {7, 1},  {17, 1}};
    const OdbPictureCase cases[] = {
        {"board 1 of sub-panel 1", "", board}, {"board 2 of sub-panel 1", "", board},
        {"board 1 of sub-panel 2", "", board}, {"board 2 of sub-panel 2", "", board},
        {"sub-panel 1's pad", "", sub},        {"sub-panel 2's pad", "", sub},
        {"between the sub-panels", "", "Polygon()"}, {"beyond them", "", "Polygon()"},
    };
    odb_picture_expect_areas(root, gbr, cases, int(at.size()), true, at);
}

// A toeprint whose subnet references the pin's copper pads and, by an "H"
// reference, the hole on the drill layer: the through pin gets one padstack
// with the copper pads' D-codes and the hole's size as its drill, joins the
// net, and the pads it was made of are gone from the layers.
TEST_F(OdbJobTest, HoleReferenceOfAToeprintGivesThePinsPadstackItsDrill)
{
    const std::string job = odb_job_test_root(dir) + "/job";
    odb_job_test_tree(job);
    frame_test::write_file(job + "/matrix/matrix",
                           "STEP {\n COL=1\n NAME=pcb\n}\n"
                           "LAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=COMPONENT\n NAME=comp_+_top\n"
                           " POLARITY=POSITIVE\n}\n"
                           "LAYER {\n ROW=2\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n POLARITY=POSITIVE\n}\n"
                           "LAYER {\n ROW=3\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=bottom\n"
                           " POLARITY=POSITIVE\n}\n"
                           "LAYER {\n ROW=4\n CONTEXT=BOARD\n TYPE=DRILL\n NAME=drill\n"
                           " POLARITY=POSITIVE\n}\n");
    for (const char* d : {"/steps/pcb/layers/bottom", "/steps/pcb/layers/drill", "/steps/pcb/layers/comp_+_top",
                          "/steps/pcb/eda"})
        ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
    frame_test::write_file(job + "/steps/pcb/layers/top/features", "$0 r60\nP 1 1 0 P 0 0\n");
    frame_test::write_file(job + "/steps/pcb/layers/bottom/features", "$0 s70\nP 1 1 0 P 0 0\n");
    frame_test::write_file(job + "/steps/pcb/layers/drill/features", "$0 r30\nP 1 1 0 P 0 0\n");
    frame_test::write_file(job + "/steps/pcb/eda/data",
                           "HDR test\nLYR top bottom drill\n"
                           "NET SIG\nSNT TOP T 0 0\nFID C 0 0\nFID C 1 0\nFID H 2 0\n"
                           "PKG chip 0.1 -0.1 -0.1 0.1 0.1\nRC -0.1 -0.1 0.2 0.2\nPIN 1 T 0 0 0\n");
    frame_test::write_file(job + "/steps/pcb/layers/comp_+_top/components",
                           "CMP 0 1 1 0 N U1 chip\nTOP 0 1 1 0 N 0 0 1\n");
    ASSERT_EQ(1, odb_import_load(state, job.c_str()));
    EXPECT_TRUE(boxes().empty()) << odb_test::joined(boxes());
    Component* u1 = cmp_first(state);
    ASSERT_NE(nullptr, u1);
    CompPin* pin = pin_nth(cmp_pins(u1), 0);
    ASSERT_NE(nullptr, pin);
    ASSERT_NE(nullptr, pin->padstack);
    EXPECT_EQ(2, pin_kind(pin));
    std::map<std::string, std::string> entries;
    for (PadstackLayerEntry* e = pin->padstack->layers_first; e; e = e->next) {
        Aperture* shape = apt_table_get(state->apertures, e->dcode);
        entries[lyr_name(e->layer)] = shape ? std::to_string(apt_type(shape)) + " " + std::to_string(apt_size_x(shape))
                                            : "none";
    }
    EXPECT_EQ((std::map<std::string, std::string>{{"top", "1 762000"}, {"bottom", "2 889000"}}), entries);
    EXPECT_EQ(381000, cad_padstack_drill_size(state, pin->padstack));
    NetRec* sig = net_find(state, "SIG");
    ASSERT_NE(nullptr, sig);
    EXPECT_EQ(sig, pin->net);
    EXPECT_EQ(1, net_pin_ref_count(net_pin_refs(sig)));
    // the three pads became the padstack
    for (ListHead* list : {dsn_pad_list(state), net_pads(sig)})
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            EXPECT_EQ(nullptr, pad_first_on_layer(list, l)) << lyr_name(l);
}

// A component on comp_+_bot with two through pins, one in a net (its
// padstack from the toeprint's features) and one without (from the pads
// under it), unmarked (side 2) and marked mirrored (side 3): either way its
// pins flash on the paired layers, so both padstacks are kept paired and
// each pin flashes the round pad on the top layer and the square one on the
// bottom layer, as the file had them; exported and read again, every flash
// stays where it was.
TEST_F(OdbJobTest, BottomComponentThroughPinsFlashOnTheirOwnLayers)
{
    const struct {
        const char* mark;
        int side;
    } cases[] = {{"N", 2}, {"M", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        const std::string job = odb_job_test_root(dir) + "/job" + c.mark;
        odb_job_test_tree(job);
        frame_test::write_file(job + "/matrix/matrix",
                               "STEP {\n COL=1\n NAME=pcb\n}\n"
                               "LAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=top\n"
                               " POLARITY=POSITIVE\n}\n"
                               "LAYER {\n ROW=2\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=bottom\n"
                               " POLARITY=POSITIVE\n}\n"
                               "LAYER {\n ROW=3\n CONTEXT=BOARD\n TYPE=COMPONENT\n NAME=comp_+_bot\n"
                               " POLARITY=POSITIVE\n}\n");
        for (const char* d : {"/steps/pcb/layers/bottom", "/steps/pcb/layers/comp_+_bot", "/steps/pcb/eda"})
            ASSERT_EQ(0, mkdir((job + d).c_str(), 0700)) << d;
        // U2 at (1, 1) on the bottom: its pin 2 at (0.5, 0) of the package
        // lands at (0.5, 1) unturned, (1.5, 1) mirrored
        const char* pin2 = c.side == 3 ? "1.5" : "0.5";
        // and its surface pin 3 at (0.25, 0) at (0.75, 1) or (1.25, 1), over
        // a pad on each side: the bottom one is the pin's
        const char* pin3 = c.side == 3 ? "1.25" : "0.75";
        frame_test::write_file(job + "/steps/pcb/layers/top/features",
                               std::string("$0 r60\nP 1 1 0 P 0 0\nP ") + pin2 + " 1 0 P 0 0\nP " + pin3 +
                                   " 1 0 P 0 0\n");
        frame_test::write_file(job + "/steps/pcb/layers/bottom/features",
                               std::string("$0 s70\nP 1 1 0 P 0 0\nP ") + pin2 + " 1 0 P 0 0\nP " + pin3 +
                                   " 1 0 P 0 0\n");
        frame_test::write_file(
            job + "/steps/pcb/eda/data",
            "HDR test\nLYR top bottom\n"
            "NET SIG\nSNT TOP B 0 0\nFID C 0 0\nFID C 1 0\nSNT TOP B 0 2\n"
            "PKG chip 0.5 -0.1 -0.1 0.6 0.1\nRC -0.1 -0.1 0.7 0.2\nPIN 1 T 0 0 0\nPIN 2 T 0.5 0 0\n"
            "PIN 3 S 0.25 0 0\n");
        frame_test::write_file(job + "/steps/pcb/layers/comp_+_bot/components",
                               std::string("CMP 0 1 1 0 ") + c.mark +
                                   " U2 chip\nTOP 0 1 1 0 N 0 0 1\nTOP 1 " + pin2 + " 1 0 N -1 -1 2\nTOP 2 " +
                                   pin3 + " 1 0 N 0 1 3\n");
        ASSERT_EQ(1, odb_import_load(state, job.c_str()));
        EXPECT_TRUE(boxes().empty()) << odb_test::joined(boxes());
        Component* u2 = cmp_first(state);
        ASSERT_NE(nullptr, u2);
        EXPECT_EQ(c.side, u2->mirror);
        for (CompPin* pin = pin_nth(cmp_pins(u2), 0); pin; pin = pin->next)
            EXPECT_TRUE(pin_kind(pin) == 1 ? pin->smt_dcode >= 0 : pin->padstack != nullptr) << pin_name(pin);
        // every flash of each layer: where, and the aperture's shape and size
        auto flashes = [&]() {
            std::map<std::string, std::vector<std::string>> out;
            for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
                FlashWalk* cursor = nullptr;
                WalkFlash f{};
                for (int r = walk_flash_first(state, l, &cursor, &f); r == kWalkDelivered;
                     r = walk_flash_next(state, cursor, &f)) {
                    Aperture* shape = apt_table_get(state->apertures, f.aperture);
                    out[lyr_name(l)].push_back(
                        std::to_string(f.x) + " " + std::to_string(f.y) + " " +
                        (shape ? std::to_string(apt_type(shape)) + " " + std::to_string(apt_size_x(shape))
                               : "none"));
                }
                std::sort(out[lyr_name(l)].begin(), out[lyr_name(l)].end());
            }
            return out;
        };
        const std::string inch = std::to_string(kOdbJobInch);
        const std::string second = std::to_string(c.side == 3 ? kOdbJobInch * 3 / 2 : kOdbJobInch / 2);
        const std::string third = std::to_string(c.side == 3 ? kOdbJobInch * 5 / 4 : kOdbJobInch * 3 / 4);
        std::vector<std::string> top{inch + " " + inch + " 1 762000", second + " " + inch + " 1 762000",
                                     third + " " + inch + " 1 762000"};
        std::vector<std::string> bottom{inch + " " + inch + " 2 889000", second + " " + inch + " 2 889000",
                                        third + " " + inch + " 2 889000"};
        std::sort(top.begin(), top.end());
        std::sort(bottom.begin(), bottom.end());
        const auto before = flashes();
        EXPECT_EQ(top, before.at("top"));
        EXPECT_EQ(bottom, before.at("bottom"));
        // out and back in: the same flashes on the same layers (how the
        // pins and pads share them is not compared)
        const std::string tree = odb_job_test_root(dir) + "/out" + c.mark;
        ASSERT_EQ(1, mc_export_odb_initinfo(state, tree.c_str()));
        ASSERT_EQ(1, odb_import_load(state, tree.c_str()));
        EXPECT_TRUE(boxes().empty()) << odb_test::joined(boxes());
        const auto after = flashes();
        EXPECT_EQ(top, after.count("top") ? after.at("top") : std::vector<std::string>{});
        EXPECT_EQ(bottom, after.count("bottom") ? after.at("bottom") : std::vector<std::string>{});
    }
}

// The sample board, edited (a line in an undo step of its own, picked, and
// a check result), then an archive of it whose conversion fails (a package
// outline circle of no radius): the job comes back as it was, the selection
// and the check result the same records, the edit undoes and redoes, and
// the design saves as before the import.
TEST_F(OdbJobTest, AFailedConversionGivesBackTheUndoStepsSelectionAndCheckResults)
{
    std::FILE* demo = std::fopen(KORVEL_SOURCE_DIR "examples/demo.pcb", "r");
    ASSERT_NE(nullptr, demo);
    app_job_reset(state);
    ASSERT_NE(0, dsn_read(state, 0, demo));
    std::fclose(demo);
    const std::string root = odb_job_test_root(dir);
    ASSERT_EQ(1, mc_export_odb_initinfo(state, (root + "/board.tgz").c_str()));
    ASSERT_EQ(0, odb_job_test_run("cd '" + root + "' && mkdir x && tar -xzf board.tgz -C x && "
                                  "grep -q '^PKG FID ' x/*/steps/*/eda/data && "
                                  "sed -i '/^PKG FID /a CR 0.5 0.5 0.0' x/*/steps/*/eda/data && "
                                  "(cd x && tar -czf ../spoilt.tgz *) && rm -rf x"));
    const std::string spoilt = root + "/spoilt.tgz";
    auto import = [&] {
        plat::expect_box("The ODB++ file " + spoilt + " was not imported: its data cannot be converted.",
                         plat::IDOK);
        state->command->macro_running = 1;
        EXPECT_EQ(1, odb_import_load(state, spoilt.c_str()));
        EXPECT_EQ(0, mc_import_odb_convert2cam(state, spoilt.c_str()));
        state->command->macro_running = 0;
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
        EXPECT_EQ("", plat::unexpected_report());
    };
    auto saved = [&] { return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); }); };
    // the state of a later test than the one that made the design has no
    // selection or check list of its own
    if (!state->selection)
        state->selection = lst_new_or_die();
    if (!state->drc_violations)
        state->drc_violations = lst_new_or_die();
    state->settings->undo_on = 1;
    undo_init(state);
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "saved" : "undone");
        undo_set_recording(1);
        undo_begin_step(state);
        ListHead* points = vtx_list_new();
        vtx_append(points, 0, 0, 0);
        vtx_append(points, kOdbJobInch, 0, 0);
        DrawAttr attr{lyr_first(state->current_list), -1, 0, 254000};
        Item* line = itm_add_line(state, dsn_item_list(state), points, &attr, nullptr, 0);
        ASSERT_NE(nullptr, line);
        ItemRef* picked = ref_make_item(dsn_item_list(state), line);
        edit_sel_add(state, picked);
        const std::int32_t where[4] = {0, 0, kOdbJobInch, 0};
        DrcViolation* found = drc_violation_add(state, 1, 0, 254000, 127000, where, nullptr, nullptr);
        // saving ends the undo step: the saved design is compared apart
        const std::string before = saving ? saved() : "";
        const int journal = undo_journal_length(kEditorCam);
        import();
        EXPECT_EQ(picked, state->selection->first);
        EXPECT_EQ(line, picked->w2);
        EXPECT_EQ(found, drc_violations_first(state));
        EXPECT_EQ(1, state->drc_violations->count);
        EXPECT_EQ(journal, undo_journal_length(kEditorCam));
        if (saving)
            EXPECT_EQ(before, saved());
        edit_sel_clear(state, 0);
        drc_violations_clear(state);
        if (saving)
            continue;
        ASSERT_EQ(1, undo_can_undo(state));
        undo_replay_back(state);
        EXPECT_NE(line, dsn_item_list(state)->last) << "undone";
        ASSERT_EQ(1, undo_can_redo(state));
        undo_replay_forward(state);
        EXPECT_EQ(line, dsn_item_list(state)->last) << "redone";
    }
}
