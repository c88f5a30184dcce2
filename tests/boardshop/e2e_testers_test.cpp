// Every tester format written by the program itself, headless, from one
// small fixture design built here and saved as a design file: Probot with
// its RAID files, ATG, Integri-test (standard by macro, extended through its
// set-up), PROBOTECH, the neutral test file, Mania, TTI, IPC-D-356 and
// IPC-D-356A of the test points and Circuit-Line. Each output equals a
// golden worked out by hand (tests/golden/testers/, dates masked); the
// Circuit-Line probe maps and plots, RS-274-D without a format statement,
// are read by the test's own parser in the plot format the export sets.
// Last, the demo's IPC-D-356A export played with its meter cancelled still
// ends with the end record.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

constexpr std::int32_t kEtMil = 12700;
constexpr int kEtRound = 10;   // round 60 mil
constexpr int kEtRect = 11;    // rectangle 60 x 30 mil
constexpr int kEtSquare = 12;  // square 40 mil

// What the program is asked to write, in this order, by one macro.
constexpr const char* kEtMacro =
    "' every tester format of the fixture design\n"
    "flyprobe_setswapy@ 1\n"
    "flyprobe_setalign@ 0\n"
    "flyprobe_setraid@ 1\n"
    "flyprobe_probotout2@ \"out/probot/board\"\n"
    "flyprobe_atg_init@\n"
    "flyprobe_export_atg@ \"out/atg/board\"\n"
    "flyprobe_integritest_init@\n"
    "flyprobe_export_integritest@ \"out/it/board\"\n"
    "flyprobe_probotech_init@\n"
    "flyprobe_export_probotech@ 3, 1, \"out/pt3/\"\n"
    "flyprobe_export_probotech@ 2, 2, \"out/pt2/\"\n"
    "flyprobe_zem_init@\n"
    "flyprobe_export_zem@ \"out/board.tst\"\n"
    "bn_mania_init@\n"
    "bn_export_mania@ \"out/mania/board\"\n"
    "bn_export_tti@ \"out/board.ttu\"\n"
    "export_ipc356_testpt@ \"out/board-356.ipc\"\n"
    "export_ipc356A_testpt@ \"out/board-356a.ipc\"\n"
    "bn_circuitline_init@\n"
    "bn_exportcl_jobname@ \"board\"\n"
    "bn_exportcl_customer@ \"Korvel\"\n"
    "bn_exportcl_testedby@ \"e2e\"\n"
    "bn_export_circuitline@ \"out/cl/\"\n"
    "end\n";

// The ATG settings the export reads from the settings file: mils at 100
// steps, the deformation line with 0.0000005 % and -0.25 %.
constexpr const char* kEtSettings = "[ATG_EXPORT]\nUnit=0\nResolution=100\nUseDeform=1\n"
                                    "XDeform=0.0000005\nYDeform=-0.25\n";

// A pad of a net and the test point on it.
struct EtPoint {
    const char* net;
    double x, y;  // mils
    int layer;    // 0 top, 1 bottom
    int aperture;
    int side;          // test point side: 1 top, 2 bottom, 3 thru
    int probed;        // probe id, 0 none
    int probed_side;   // 1 top fixture, 2 bottom fixture, 3 none
    int end_point;
    int objcode;       // 1 thru pin, 4 pad
};

// The board (mils): a 2000 x 1500 outline; net A's pad probed from the top
// by a leaning probe; net B's two points at x 100.55 and 100.54; net C's
// bottom pad probed from the bottom and a thru pin's point; net D's pad 10
// mil beside A's (the one adjacent pair), probed by a probe since deleted;
// net E (a 15-character name, aliased in IPC) with nine pads in a row, more
// than one PROBOTECH line holds. (The design file keeps no net without
// members: the unit tests cover such nets.)
const EtPoint kEtPoints[] = {
    {"A", 1000, 500, 0, kEtRound, 1, 1, 1, 1, 4},
    {"B", 100.55, 300, 0, kEtRound, 1, 0, 3, 1, 4},
    {"B", 100.54, 700, 0, kEtRound, 1, 0, 3, 0, 4},
    {"C", 1500, 1000, 1, kEtRect, 2, 1, 2, 1, 4},
    {"C", 1500, 1200, 1, kEtRound, 3, 0, 3, 0, 1},
    {"D", 1070, 500, 0, kEtRound, 1, 7, 1, 1, 4},
};
constexpr const char* kEtLongNet = "LONG_NET_NAME_E";

// A probe pin: id, tip and top in mils.
struct EtProbe {
    int fixture;  // 1 top, 2 bottom
    int id;
    int tip_x, tip_y, top_x, top_y;
};
const EtProbe kEtProbes[] = {
    {1, 1, 1000, 500, 1005, 520},
    {2, 1, 1500, 1000, 1490, 1010},
};

// The outputs and their goldens; the IPC files are 80-column records
// without line ends, kept one record a line in their goldens.
struct EtOutput {
    const char* file;
    const char* golden;
    bool records;
};
const EtOutput kEtOutputs[] = {
    {"probot/board.hls", "probot.hls", false},   {"probot/board.sde", "probot.sde", false},
    {"probot/board.net", "probot.net", false},   {"probot/board.adj", "probot.adj", false},
    {"probot/board.ep", "probot.ep", false},     {"probot/board.apl", "probot.apl", false},
    {"probot/board.1", "probot.1", false},       {"probot/board.2", "probot.2", false},
    {"atg/board.les", "atg.les", false},         {"it/board.net", "integritest.net", false},
    {"pt3/TOP.OPN", "probotech-TOP.OPN", false}, {"pt3/TOP.SHT", "probotech-TOP.SHT", false},
    {"pt2/BOT.SHT", "probotech-BOT.SHT", false}, {"board.tst", "neutral.tst", false},
    {"mania/board", "mania", false},             {"board.ttu", "tti.ttu", false},
    {"board-356.ipc", "testpt-356.ipc", true},   {"board-356a.ipc", "testpt-356a.ipc", true},
    {"cl/board.CL", "circuitline.CL", false},    {"cl/board.APF", "circuitline.APF", false},
};

// Dates, the build and the design's temporary path masked: the IPC
// comment and job records', the Circuit-Line header's. The IPC files of
// this design have its line ends on: a record and CR LF per line.
std::string et_masked(const std::string& text, bool records)
{
    std::string out;
    for (const std::string& line : e2e_lines(text)) {
        std::string l = line;
        if (records && !l.empty() && l.back() == '\r')
            l.pop_back();
        if (records && l.rfind("C  ", 0) == 0 && l.size() > 3)
            l = "C  <masked>";
        if (const std::size_t at = l.find("DATE: "); l.rfind("P  JOB", 0) == 0 && at != std::string::npos)
            l = l.substr(0, at + 6) + "<date>";
        if (l.rfind("* Date ", 0) == 0)
            l = "* Date         <date>";
        out += l + "\n";
    }
    return out;
}

class E2eTesters : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        if (!dir_) {
            dir_ = new frame_test::TempDir;
            build_and_save(dir_->file("board.pcb"));
            for (const char* d : {"out", "out/probot", "out/atg", "out/it", "out/pt3", "out/pt2", "out/mania",
                                  "out/cl", "home"})
                ::mkdir(dir_->file(d).c_str(), 0755);
            frame_test::write_file(dir_->file("testers.mac"), kEtMacro);
            frame_test::write_file(dir_->file("home/boardshop.ini"), kEtSettings);
            status_ = e2e_run_program(dir_->path(), "/M testers.mac board.pcb");
        }
    }
    static void TearDownTestSuite()
    {
        if (!dir_)
            return;
        if (std::getenv("KORVEL_E2E_KEEP"))
            std::printf("e2e run kept in %s\n", dir_->path().c_str());
        else
            delete dir_;
        dir_ = nullptr;
    }
    static std::string out(const std::string& name) { return dir_->file("out/" + name); }
    static std::string err() { return frame_test::read_file(dir_->file("stderr.txt")); }

    // The board of kEtPoints, its fixtures and alignment pins, saved; the
    // shared design is emptied again afterwards.
    void build_and_save(const std::string& path)
    {
        undo_set_recording(0);
        state->settings->unit_system = 0;
        std::vector<int> types;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
            types.push_back(l->type);
            l->type = 4;
        }
        LayerRec* top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        LayerRec* bottom = lyr_put_type(lyr_find(state->current_list, 1), 3);
        LayerRec* border = lyr_put_type(lyr_find(state->current_list, 2), 6);
        apt_table_reset(state->apertures);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kEtRound, 1, 60 * kEtMil, 0, 0.0, nullptr, nullptr),
                  kEtRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kEtRect, 3, 60 * kEtMil, 30 * kEtMil, 0.0, nullptr,
                                            nullptr),
                  kEtRect);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kEtSquare, 2, 40 * kEtMil, 0, 0.0, nullptr, nullptr),
                  kEtSquare);

        DrawAttr attr{border, -1, 0, 0};
        ListHead* outline = vtx_list_new();
        const int corners[][2] = {{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}, {0, 0}};
        for (const auto& v : corners)
            vtx_append(outline, v[0] * kEtMil, v[1] * kEtMil, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), outline, &attr, nullptr, 1), nullptr);

        std::map<std::string, NetRec*> nets;
        for (const char* name : {"A", "B", "C", "D", kEtLongNet})
            nets[name] = net_create(state, net_list(state), name);
        auto point = [&](NetRec* net, const EtPoint& p) {
            const std::int32_t x = std::int32_t(std::lround(p.x * kEtMil)), y = std::int32_t(std::lround(p.y * kEtMil));
            pad_create(state, net_pads(net), x, y, p.layer ? bottom : top, p.aperture, net, 1);
            TestPoint* tp = tp_new();
            tp->id = tf_next_id(net_test_points(net));
            tp->x = tp->obj_x = x;
            tp->y = tp->obj_y = y;
            tp->side = p.side;
            tp->probed = p.probed;
            tp->probed_side = p.probed_side;
            tp->objcode = p.objcode;
            tp->aperture = p.aperture;
            tp->end_point = p.end_point;
            tp->net = net;
            tp_add(state, net_test_points(net), tp);
        };
        for (const EtPoint& p : kEtPoints)
            point(nets[p.net], p);
        for (int k = 0; k < 9; ++k)
            point(nets[kEtLongNet], EtPoint{kEtLongNet, 200.0 + 100 * k, 1300, 0, kEtSquare, 1, 0, 3, k == 0, 4});

        // the plates' union box gives TTI its origin; a grid of 100 mil on
        // the top fixture, 50 mil on the bottom one, both from (0, 0)
        const int plates[2][4] = {{-100, 1600, 2100, -100}, {-50, 1550, 2050, -50}};
        for (int side = 1; side <= 2; ++side) {
            ::Fixture* f = side == 1 ? tf_top_fixture(state) : tf_bottom_fixture(state);
            FixturePlate* plate = tf_plate_new();
            plate->id = 1;
            plate->type = 1;
            for (int k = 0; k < 4; ++k)
                plate->dimension[k] = plates[side - 1][k] * kEtMil;
            tf_plate_append(tf_fixture_plates(f), plate);
            FixtureGrid* grid = tf_grid_new();
            tf_grid_set_spacing(grid, (side == 1 ? 100 : 50) * kEtMil, (side == 1 ? 100 : 50) * kEtMil);
            tf_grid_append(tf_fixture_grids(f), grid);
            for (const EtProbe& e : kEtProbes) {
                if (e.fixture != side)
                    continue;
                ProbePin* pin = tf_pin_new();
                pin->id = e.id;
                pin->side = tf_fixture_side(f);
                pin->tip_x = e.tip_x * kEtMil;
                pin->tip_y = e.tip_y * kEtMil;
                pin->top_x = e.top_x * kEtMil;
                pin->top_y = e.top_y * kEtMil;
                tf_pin_append(state, tf_fixture_probes(f), pin);
            }
        }
        align_pin_new(state, tf_align_pin_list(state), 1, 3, -1, 50 * kEtMil, 50 * kEtMil);
        align_pin_new(state, tf_align_pin_list(state), 1, 3, -1, 1950 * kEtMil, 1450 * kEtMil);

        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dsn_write(state, f, path.c_str()), 0);
        std::fclose(f);

        align_pin_list_clear(state, tf_align_pin_list(state));
        tf_fixture_clear(state, tf_top_fixture(state));
        tf_fixture_clear(state, tf_bottom_fixture(state));
        itm_list_delete_all(state, dsn_item_list(state), 1);
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        std::size_t i = 0;
        for (LayerRec* l = lyr_first(state->current_list); l && i < types.size(); l = lyr_next(l), ++i)
            l->type = types[i];
        undo_set_recording(1);
    }

    static frame_test::TempDir* dir_;
    static int status_;
};

frame_test::TempDir* E2eTesters::dir_ = nullptr;
int E2eTesters::status_ = -1;

// Every file equals its golden; KORVEL_E2E_GOLDEN names a folder to write
// what the run gave, to look at and check by hand.
TEST_F(E2eTesters, EveryFormatEqualsItsHandCheckedGolden)
{
    ASSERT_EQ(status_, 0) << err();
    const char* keep = std::getenv("KORVEL_E2E_GOLDEN");
    for (const EtOutput& o : kEtOutputs) {
        SCOPED_TRACE(o.file);
        const std::string text = frame_test::read_file(out(o.file));
        if (text.empty()) {
            ADD_FAILURE() << "missing or empty";
            continue;
        }
        if (o.records)
            for (const std::string& line : e2e_lines(text)) {
                EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
                EXPECT_LE(line.size(), 81u) << line;
            }
        const std::string got = et_masked(text, o.records);
        if (keep)
            frame_test::write_file(std::string(keep) + "/" + o.golden, got);
        const std::string want = frame_test::read_file(e2e_source("tests/golden/testers/") + o.golden);
        EXPECT_EQ(got, want);
        // the independent reader of 80-column records: fields at their
        // columns, known operation codes, aliases resolved, 999 last
        if (o.records && *KORVEL_PYTHON) {
            const std::string report = dir_->file("reader.txt");
            EXPECT_EQ(e2e_system(std::string(KORVEL_PYTHON) + " '" + e2e_source("tests/data/ipc/ipc356_reader.py") +
                                 "' '" + out(o.file) + "' on > '" + report + "' 2>&1"),
                      0)
                << frame_test::read_file(report);
        }
    }
}

// PROBOTECH: test kind 2 from the bottom writes BOT.SHT alone; every open
// test line stays below 79 characters and continues on lines that start
// with eight blanks.
TEST_F(E2eTesters, ProbotechFilesByKindAndSide)
{
    ASSERT_EQ(status_, 0) << err();
    EXPECT_EQ(e2e_names(out("pt2")), std::vector<std::string>{"BOT.SHT"});
    const std::vector<std::string> names = e2e_names(out("pt3"));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"TOP.OPN", "TOP.SHT"}));
    int continued = 0;
    for (const std::string& line : e2e_lines(frame_test::read_file(out("pt3/TOP.OPN")))) {
        EXPECT_LT(line.size(), 79u) << line;
        continued += line.rfind("        <", 0) == 0;
    }
    EXPECT_EQ(continued, 1);
}

// The extended Integri-test form, which only its set-up gives, from the same
// design opened in the program's state: the set-up's Extended and OK.
TEST_F(E2eTesters, IntegritestExtendedFormThroughItsSetup)
{
    ASSERT_EQ(status_, 0) << err();
    ASSERT_EQ(file_open_design(state, dir_->file("board.pcb").c_str()), 1);
    state->current_editor = kEditorCam;
    const std::string folder = dir_->file("out/it");
    plat::expect_dialog("TFITOUTSETUP_DLG", {plat::ui::click(kItDlgExtended), plat::ui::type(kItDlgPath, folder),
                                             plat::ui::type(kItDlgName, "board"), plat::ui::click(kItDlgOk)});
    plat::expect_box("Integri-test test File has been output as " + folder + "/board.ext", plat::IDOK);
    EXPECT_EQ(fp_it_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    fp_it_settings_init(state, 0);
    const std::string got = frame_test::read_file(folder + "/board.ext");
    if (const char* keep = std::getenv("KORVEL_E2E_GOLDEN"))
        frame_test::write_file(std::string(keep) + "/integritest.ext", got);
    EXPECT_EQ(got, frame_test::read_file(e2e_source("tests/golden/testers/integritest.ext")));
}

// One RS-274-D file read as the Circuit-Line plot format writes it: inches,
// 2.3 digits, leading zeros left out, absolute, coordinates modal. Its
// draws (D01, from the point before) and flashes (D03) in mils.
struct EtPlot {
    std::vector<std::array<long, 4>> draws;
    std::vector<std::array<long, 2>> flashes;
    std::string faults;
};

EtPlot et_read_plot(const std::string& text)
{
    EtPlot plot;
    long x = 0, y = 0;
    std::string block;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            continue;
        if (c != '*') {
            block += c;
            continue;
        }
        long nx = x, ny = y;
        int d = -1;
        for (std::size_t i = 0; i < block.size();) {
            const char letter = block[i++];
            char* end = nullptr;
            const long v = std::strtol(block.c_str() + i, &end, 10);
            const std::size_t used = std::size_t(end - (block.c_str() + i));
            i += used;
            if (letter == 'X' && used)
                nx = v;
            else if (letter == 'Y' && used)
                ny = v;
            else if (letter == 'D' && used)
                d = int(v);
            else if (letter != 'G' && letter != 'M')
                plot.faults += "block " + block + "; ";
        }
        if (d == 1)
            plot.draws.push_back({x, y, nx, ny});
        else if (d == 3)
            plot.flashes.push_back({nx, ny});
        x = nx, y = ny;
        block.clear();
    }
    return plot;
}

// The probe maps hold one draw per probe of their fixture, from its top to
// its tip; the outer-layer plots one flash per pad of their layer. RS-274-D
// carries no format statement and its apertures are listed in the .APF
// file, which gerbv cannot take: gerbv reads each file with only the
// notices that brings.
TEST_F(E2eTesters, CircuitLineMapsAndPlotsHoldTheProbesAndPads)
{
    ASSERT_EQ(status_, 0) << err();
    auto mils = [](double v) { return long(std::lround(v)); };
    for (int side = 1; side <= 2; ++side) {
        const std::string name = side == 1 ? "cl/UP.MAP" : "cl/DW.MAP";
        SCOPED_TRACE(name);
        const EtPlot plot = et_read_plot(frame_test::read_file(out(name)));
        EXPECT_EQ(plot.faults, "");
        std::multiset<std::array<long, 4>> want, got(plot.draws.begin(), plot.draws.end());
        for (const EtProbe& e : kEtProbes)
            if (e.fixture == side)
                want.insert({e.top_x, e.top_y, e.tip_x, e.tip_y});
        EXPECT_EQ(got, want);
        EXPECT_TRUE(plot.flashes.empty());
    }
    for (int layer = 0; layer <= 1; ++layer) {
        const std::string name = layer == 0 ? "cl/TOPPLOT.GBR" : "cl/BOTPLOT.GBR";
        SCOPED_TRACE(name);
        const EtPlot plot = et_read_plot(frame_test::read_file(out(name)));
        EXPECT_EQ(plot.faults, "");
        std::multiset<std::array<long, 2>> want, got(plot.flashes.begin(), plot.flashes.end());
        for (const EtPoint& p : kEtPoints)
            if (p.layer == layer)
                want.insert({mils(p.x), mils(p.y)});
        if (layer == 0)
            for (int k = 0; k < 9; ++k)
                want.insert({200L + 100 * k, 1300L});
        EXPECT_EQ(got, want);
        EXPECT_TRUE(plot.draws.empty());
    }
    if (std::string(KORVEL_GERBV).empty())
        return;
    const char* notices[] = {"Most likely found a RS-274D file", "Missing apertures/drill sizes",
                             "Missing format in file", "Found undefined D code",
                             "Undefined aperture number called out in D code"};
    for (const char* name : {"cl/UP.MAP", "cl/DW.MAP", "cl/TOPPLOT.GBR", "cl/BOTPLOT.GBR"}) {
        SCOPED_TRACE(name);
        const std::string png = dir_->file("plot.png"), perr = dir_->file("plot.err");
        e2e_system(std::string("'" KORVEL_GERBV "' -x png -o '") + png + "' '" + out(name) + "' 2>'" + perr + "'");
        EXPECT_TRUE(frame_test::exists(png));
        for (const std::string& line : e2e_lines(frame_test::read_file(perr))) {
            bool expected = line.empty();
            for (const char* n : notices)
                expected = expected || line.find(n) != std::string::npos;
            EXPECT_TRUE(expected) << line;
        }
    }
}

// The demo's IPC-D-356A export of every member (its lines of
// examples/demo.mac: net extraction, test points, the export) played on the
// sample board, then its export again with the net loop's meter cancelled:
// the member records stop early, and the file still ends with the same
// tail records (conductors, outline) and the end record.
class E2eIpcCancel : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;

    // the records of a file, a line each (CR LF), as the sample board's
    // settings write them
    static std::vector<std::string> records(const std::string& text)
    {
        std::vector<std::string> out;
        for (std::string line : e2e_lines(text)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    static int members(const std::vector<std::string>& recs)
    {
        int n = 0;
        for (const std::string& r : recs)
            n += r.rfind("317", 0) == 0 || r.rfind("327", 0) == 0;
        return n;
    }
    // the records from the first conductor record on
    static std::vector<std::string> tail(const std::vector<std::string>& recs)
    {
        auto at = recs.begin();
        while (at != recs.end() && at->rfind("378", 0) != 0)
            ++at;
        return std::vector<std::string>(at, recs.end());
    }
};

TEST_F(E2eIpcCancel, CancelledDemoExportStillEndsWithItsTailAnd999)
{
    std::string prepare, exporting;
    bool in_block = false;
    for (const std::string& line : e2e_lines(frame_test::read_file(e2e_source("examples/demo.mac")))) {
        in_block = in_block || line.rfind("netextract4@", 0) == 0;
        if (!in_block)
            continue;
        if (line.rfind("export_nl_writout@", 0) == 0)
            break;
        (line.rfind("export_nl_setparms@", 0) == 0 ? exporting : prepare) += line + "\n";
    }
    ASSERT_EQ(exporting.rfind("export_nl_setparms@ 9,", 0), 0u) << exporting;
    auto write_macro = [&](const std::string& name, const std::string& text) {
        frame_test::write_file(dir.file(name), text + "end\n");
        return dir.file(name);
    };
    const std::string prep = write_macro("prepare.mac", prepare);
    const std::string full = write_macro("full.mac", exporting + "export_nl_writout@ \"" + dir.file("full.ipc") + "\"\n");
    const std::string cut = write_macro("cut.mac", exporting + "export_nl_writout@ \"" + dir.file("cut.ipc") + "\"\n");
    ASSERT_EQ(file_open_design(state, e2e_source("examples/demo.pcb").c_str()), 1);
    state->current_editor = kEditorCam;
    mac_run_file(state, prep.c_str(), 0, 0, 0, 0);
    mac_run_file(state, full.c_str(), 0, 0, 0, 0);
    // the export's first meter is its net loop's
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    mac_run_file(state, cut.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");

    const std::string text = frame_test::read_file(dir.file("cut.ipc"));
    const std::vector<std::string> whole = records(frame_test::read_file(dir.file("full.ipc"))), cancelled = records(text);
    ASSERT_FALSE(cancelled.empty());
    for (const std::string& r : cancelled)
        EXPECT_LE(r.size(), 80u) << r;
    EXPECT_EQ(cancelled.back().substr(0, 3), "999");
    EXPECT_GT(members(whole), 10);
    EXPECT_LT(members(cancelled), members(whole)) << "the cancel ended the net loop early";
    EXPECT_GT(tail(whole).size(), 1u);
    EXPECT_EQ(tail(cancelled), tail(whole));
}

}  // namespace
