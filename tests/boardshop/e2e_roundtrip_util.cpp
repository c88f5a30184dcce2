// The round-trip harness: the demo's saved design made once per test
// program, each format's export and import run by the program itself, the
// pictures drawn by gerbv and compared by ImageMagick, the reports parsed.
#include "e2e_roundtrip_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace e2e_roundtrip {

namespace {

using namespace e2e_test;

// As a double it also keeps the division of the integer extents from truncating: 6350000 units
// come out as 0.5 inch, not 0.
constexpr double kRtUnitsPerInch = 12700000.0;
constexpr int kRtDpi = 500;  // a pixel of 2 mil: the finest track is five wide
constexpr double kRtMargin = 0.1;  // inches of the window around the board's extents
// A batch is waited for as a whole before the next one starts, so nine layers run as 4, 4 and 1.
constexpr std::size_t kRtAtOnce = 4;  // pictures drawn at the same time (each is large)

// The demo's saved design, its reports and the pictures of its layers,
// made once for every format the program checks.
struct RtBase {
    // Null until rt_base() first runs; being set marks the attempt as made, whether or not it
    // succeeded.
    std::unique_ptr<frame_test::TempDir> dir;
    // Kept for the rest of the program, so each later format stops on the same text at its first
    // check.
    std::string failure;  // why the saved design could not be made
    // Both designs are drawn over this one window, which is what makes their pixels line up; w and
    // h include the margin on both sides.
    double x0 = 0, y0 = 0, w = 0, h = 0;  // gerbv's window, inches
    // An entry means the layer's Gerber file and picture are already in dir, so later formats
    // neither export nor draw it again.
    std::map<std::string, std::string> pictures;  // layer name -> its picture
    // It grows over all formats and is never cleared: a notice on a saved layer is reported again
    // by each format checked afterwards.
    std::string gerbv_said;                      // gerbv's words on the saved design's files
};

// Gives access to the shared state without building it, so rt_picture can read the window from a
// worker thread. The window must be set by then, which rt_check_format ensures by calling
// rt_base() first.
RtBase& rt_base_state()
{
    static RtBase base;
    return base;
}

// `what` must not be empty: an empty text is found at every position and the loop would not end.
std::string rt_replace(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a replacement that itself contains `what` is
    // not replaced again.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// The layer table of a saved design: name -> number.
std::map<std::string, int> rt_layer_numbers(const std::string& design)
{
    std::map<std::string, int> numbers;
    bool in = false;
    for (const std::string& line : e2e_lines(frame_test::read_file(design))) {
        if (line.rfind("*LAYERSWID", 0) == 0) {
            in = true;
            continue;
        }
        // Stopping here keeps numbered rows of later sections from being taken for layers.
        if (line.rfind("*END_LAYERS", 0) == 0)
            break;
        if (!in)
            continue;
        // A row counts when it starts with an integer and a word: "3 SILKTOP" gives
        // numbers["SILKTOP"] = 3. Other lines are passed over, and a repeated name keeps its last
        // number.
        std::istringstream fields(line);
        int number = -1;
        std::string name;
        if (fields >> number >> name)
            numbers[name] = number;
    }
    return numbers;
}

// The design's extents as saved (database units) grown by the margin, as
// gerbv's window.
bool rt_window(const std::string& design, RtBase* base)
{
    for (const std::string& line : e2e_lines(frame_test::read_file(design))) {
        long x1, y1, x2, y2;
        // Empty or reversed extents do not count as a match, since they would give gerbv no area
        // to draw; the search then goes on, and *base stays untouched if nothing fits.
        if (std::sscanf(line.c_str(), "DB_EXT %ld %ld %ld %ld", &x1, &y1, &x2, &y2) == 4 && x2 > x1 && y2 > y1) {
            // With x1 = 12700000 and x2 = 38100000 the board runs from 1 to 3 inches, so x0
            // becomes 0.9 and w becomes 2.2.
            base->x0 = x1 / kRtUnitsPerInch - kRtMargin;
            base->y0 = y1 / kRtUnitsPerInch - kRtMargin;
            base->w = (x2 - x1) / kRtUnitsPerInch + 2 * kRtMargin;
            base->h = (y2 - y1) / kRtUnitsPerInch + 2 * kRtMargin;
            return true;
        }
    }
    return false;
}

// Played on the saved design and on each imported one, so both folders hold the same report kinds
// under the file names that rt_compare_parts reads.
const char* kRtReports = "report_net_save@ 1, \"net.rpt\"\n"
                         "report_centroid_save@ 0, \"centroid.rpt\"\n";

// The demo macro up to the save after its checks, played on the sample
// board: out/demo/demo-saved.pcb, copied to saved.pcb with its reports.
RtBase& rt_base()
{
    RtBase& base = rt_base_state();
    // A failed attempt is not repeated: the caller gets the same state back and must look at
    // failure before using anything else in it.
    if (base.dir)
        return base;
    base.dir = std::make_unique<frame_test::TempDir>();
    const std::string dir = base.dir->path();
    std::string prefix;
    bool saved = false;
    for (const std::string& line : e2e_lines(frame_test::read_file(e2e_source("examples/demo.mac")))) {
        // The line is added before it is tested, so the save command itself is the last one in the
        // shortened macro.
        prefix += line + "\n";
        if (line.rfind("setsaveasfile@ \"demo-saved.pcb\"", 0) == 0) {
            saved = true;
            break;
        }
    }
    // Without the save line the prefix would be the whole demo macro, and no saved design could be
    // expected from it.
    if (!saved) {
        base.failure = "examples/demo.mac does not save demo-saved.pcb";
        return base;
    }
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "prefix.mac", prefix);
    if (e2e_run_program(dir, "/M prefix.mac demo.pcb") != 0) {
        base.failure = "the demo macro up to the save failed: " + frame_test::read_file(dir + "stderr.txt");
        return base;
    }
    frame_test::write_file(dir + "saved.pcb", frame_test::read_file(dir + "out/demo/demo-saved.pcb"));
    frame_test::write_file(dir + "reports.mac", kRtReports);
    if (e2e_run_program(dir, "/M reports.mac saved.pcb") != 0)
        base.failure = "the reports of the saved design failed: " + frame_test::read_file(dir + "stderr.txt");
    else if (!rt_window(dir + "saved.pcb", &base))
        base.failure = "the saved design has no extents";
    return base;
}

// ---- reports ----

struct RtPlacement {
    // The two positions stay as the report's "x:y" texts; rt_steps_apart turns them into numbers
    // when they are compared.
    std::string device, side, location, centroid;
    int angle = 0;
};

// The centroid report's rows by designator.
std::map<std::string, RtPlacement> rt_placements(const std::string& report)
{
    std::map<std::string, RtPlacement> rows;
    bool body = false;
    for (const std::string& line : e2e_lines(report)) {
        // Rows start below the report's ruled line; the headings above it could otherwise be read
        // as fields.
        if (line.rfind("=====", 0) == 0) {
            body = true;
            continue;
        }
        if (!body)
            continue;
        std::istringstream fields(line);
        RtPlacement p;
        std::string refdes;
        // All six fields must be read for a row to count, which drops blank and shorter lines. The
        // angle has to be an integer.
        if (fields >> p.device >> refdes >> p.side >> p.location >> p.centroid >> p.angle)
            rows[refdes] = p;
    }
    return rows;
}

// The netlist report's members: "net refdes:pin".
std::set<std::string> rt_net_members(const std::string& report)
{
    std::set<std::string> members;
    bool body = false;
    // Lives outside the line loop because a net's list may run over several lines, and the
    // continuation lines do not repeat the name.
    std::string net;
    for (const std::string& line : e2e_lines(report)) {
        if (line.rfind("=====", 0) == 0) {
            body = true;
            continue;
        }
        if (!body || line.empty())
            continue;
        std::istringstream fields(line);
        std::string word;
        bool first = true;
        while (fields >> word) {
            // A line starting in its first column opens a net, one starting with a space continues
            // the last. "GND U1:1 U2:7" followed by "  C1:2" gives "GND U1:1", "GND U2:7" and "GND
            // C1:2". The set makes the order of the report irrelevant.
            if (first && line[0] != ' ')
                net = word;
            else
                members.insert(net + " " + word);
            first = false;
        }
    }
    return members;
}

// The largest difference of two "x:y" texts, in report steps (0.0001).
long rt_steps_apart(const std::string& a, const std::string& b)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    // Texts that are not two numbers can only be equal or not; the large value for unequal ones
    // exceeds any bound a format table sets.
    if (std::sscanf(a.c_str(), "%lf:%lf", &ax, &ay) != 2 || std::sscanf(b.c_str(), "%lf:%lf", &bx, &by) != 2)
        return a == b ? 0 : 1000000;
    // Rounding absorbs the floating-point error: 1.2345 against 1.2344 gives a product close to 1
    // and counts as one step. The larger axis decides, not the diagonal distance.
    return std::max(std::lround(std::fabs(ax - bx) * 10000), std::lround(std::fabs(ay - by) * 10000));
}

// Compares the reports of both folders under the format's RtPartsRule. An allowance works both
// ways: the stated loss is tolerated, but it must also occur, so a reason that no longer applies
// fails the test instead of hiding later losses.
void rt_compare_parts(const RtFormat& f, const std::string& saved_dir, const std::string& back_dir)
{
    const auto want = rt_placements(frame_test::read_file(saved_dir + "centroid.rpt"));
    const auto got = rt_placements(frame_test::read_file(back_dir + "centroid.rpt"));
    const auto want_nets = rt_net_members(frame_test::read_file(saved_dir + "net.rpt"));
    const auto got_nets = rt_net_members(frame_test::read_file(back_dir + "net.rpt"));
    // Guards against a comparison of nothing with nothing: if the saved design's reports were
    // empty or misread, two empty results would agree.
    ASSERT_GT(want.size(), 5u) << "the saved design's centroid report";
    ASSERT_FALSE(want_nets.empty()) << "the saved design's netlist report";
    if (*f.parts.none) {
        std::printf("%s: no components or nets come back (%s)\n", f.name, f.parts.none);
        EXPECT_TRUE(got.empty() && got_nets.empty())
            << f.name << " carries components or nets now: drop the reason \"" << f.parts.none << "\"";
        return;
    }
    std::set<std::string> want_names, got_names;
    for (const auto& [name, p] : want)
        want_names.insert(name);
    for (const auto& [name, p] : got)
        got_names.insert(name);
    if (*f.parts.designators) {
        std::printf("%s: the designators differ (%s)\n", f.name, f.parts.designators);
        EXPECT_NE(got_names, want_names) << "the designators agree now: drop the reason \"" << f.parts.designators
                                         << "\"";
    } else {
        EXPECT_EQ(got_names, want_names) << "the designators of the components";
    }
    bool devices_differ = false;
    long steps = 0;
    for (const auto& [name, p] : want) {
        const auto at = got.find(name);
        // A missing part is not reported here; the comparison of the designator sets above has
        // dealt with it.
        if (at == got.end())
            continue;
        const RtPlacement& q = at->second;
        SCOPED_TRACE(name);
        if (q.device != p.device) {
            devices_differ = true;
            if (!*f.parts.devices)
                ADD_FAILURE() << "device " << p.device << " came back as " << q.device;
        }
        // Side and angle have no allowance in the rule, so they must match for each part found in
        // both designs.
        EXPECT_EQ(q.side, p.side);
        EXPECT_EQ(q.angle, p.angle);
        const long apart = std::max(rt_steps_apart(p.location, q.location), rt_steps_apart(p.centroid, q.centroid));
        steps = std::max(steps, apart);
        EXPECT_LE(apart, f.parts.steps) << "placed at " << p.location << " (centroid " << p.centroid
                                        << "), back at " << q.location << " (centroid " << q.centroid << ")";
    }
    if (*f.parts.devices) {
        std::printf("%s: device names differ (%s)\n", f.name, f.parts.devices);
        EXPECT_TRUE(devices_differ) << "device names agree now: drop the reason \"" << f.parts.devices << "\"";
    }
    // The bound has to be used: with steps = 1, a largest distance of 1 passes, 2 has already
    // failed in the loop, and 0 fails here.
    if (f.parts.steps > 0) {
        std::printf("%s: placements up to %ld steps of 0.0001 inch apart, bound %d (%s)\n", f.name, steps,
                    f.parts.steps, f.parts.steps_reason);
        EXPECT_GT(steps, 0) << "the placements agree now: drop the bound \"" << f.parts.steps_reason << "\"";
    }
    EXPECT_EQ(got_nets, want_nets) << "the nets' members";
}

// ---- pictures ----

// gerbv's picture of a Gerber file over the board's window; what gerbv
// said about the file in `said`. A file that defines no aperture (only
// regions) is valid RS-274-X, but gerbv guesses RS-274-D from it: those
// two notices are left out.
void rt_picture(const std::string& gerber, const std::string& png, std::string* said)
{
    // Runs on worker threads, several at once: it only reads the shared window, and its output
    // files are named after `png`, so each call needs a path of its own.
    const RtBase& base = rt_base_state();
    e2e_gerbv_png(gerber, png, png + ".err", kRtDpi, base.x0, base.y0, base.w, base.h);
    const bool apertures = frame_test::read_file(gerber).find("%ADD") != std::string::npos;
    said->clear();
    for (const std::string& line : e2e_lines(frame_test::read_file(png + ".err"))) {
        const bool guess = line.find("Most likely found a RS-274D file") != std::string::npos ||
                           line.find("Missing apertures/drill sizes") != std::string::npos;
        // The two notices are dropped only for a file without aperture definitions. In a file that
        // has some they are kept, and the caller's check for silence fails.
        if (line.empty() || (guess && !apertures))
            continue;
        *said += line + "\n";
    }
}

// RS-274-X of the named layers of a design, by the program: prefix-NAME.gbr
// for each (exported) name; false when a layer is missing.
bool rt_gerbers(const std::string& dir, const std::string& design, const std::string& prefix,
                const std::vector<std::pair<std::string, std::string>>& layers)
{
    // Layers are looked up by name because the import may number them differently from the saved
    // design.
    const std::map<std::string, int> numbers = rt_layer_numbers(dir + design);
    std::string mac = "setup_fmtype@ 0, 1\n";
    bool all = true;
    for (const auto& [file, name] : layers) {
        const auto at = numbers.find(name);
        if (at == numbers.end()) {
            // Recorded without stopping, so the remaining layers are still exported and one run
            // shows every missing name.
            ADD_FAILURE() << design << " has no layer " << name;
            all = false;
            continue;
        }
        // The file is named after the saved design's layer for both designs: ODB++'s "silktop" is
        // written as back-SilkTop.gbr, which is where the comparison looks for it.
        mac += "exportPCBgbrfile@ " + std::to_string(at->second) + ", -1, 0, 0, 0, \"" + prefix + file + ".gbr\"\n";
    }
    frame_test::write_file(dir + prefix + "gbr.mac", mac);
    EXPECT_EQ(e2e_run_program(dir, "/M " + prefix + "gbr.mac " + design), 0)
        << frame_test::read_file(dir + "stderr.txt");
    return all;
}

}  // namespace

// GCC announces the sanitizer by a macro, Clang through __has_feature. The feature test is nested
// because a compiler without __has_feature could not parse it in the same condition.
bool rt_sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::string rt_skip_reason()
{
    // Asked first, so a sanitizer build skips without looking for the picture tools.
    if (rt_sanitized())
        return "a picture comparison: run in the optimised build";
    if (!e2e_picture_tools_present())
        return "gerbv or ImageMagick missing";
    return "";
}

void rt_check_format(const RtFormat& f)
{
    // The first format checked pays for making the saved design; this also sets the window before
    // any picture is drawn.
    RtBase& base = rt_base();
    ASSERT_EQ(base.failure, "");
    const std::string saved_dir = base.dir->path();
    // One folder per format inside the shared one. The trailing slash matters, as paths are made
    // by plain concatenation.
    const std::string run = base.dir->file(std::string(f.name) + "/");
    ASSERT_EQ(e2e_system("mkdir -p '" + run + "export' '" + run + "import'"), 0);
    const std::string out = run + "export/", in = run + "import/";

    // the export, from the saved design
    frame_test::write_file(out + "saved.pcb", frame_test::read_file(saved_dir + "saved.pcb"));
    frame_test::write_file(out + "export.mac", rt_replace(f.export_macro, "{file}", f.file));
    ASSERT_EQ(e2e_run_program(out, "/M export.mac saved.pcb"), 0) << frame_test::read_file(out + "stderr.txt");
    // The copy doubles as the check that the export wrote its file, since cp fails when there is
    // none.
    ASSERT_EQ(e2e_system("cp '" + out + f.file + "' '" + in + "'"), 0) << f.file << " was not written";

    // the import, into an empty design, saved with its reports
    frame_test::write_file(in + "import.mac", rt_replace(f.import_macro, "{file}", f.file) +
                                                  "setsaveasfile@ \"back.pcb\"\n" + kRtReports);
    // No design is named on the command line, so the import starts from an empty one.
    ASSERT_EQ(e2e_run_program(in, "/M import.mac"), 0) << frame_test::read_file(in + "stderr.txt");
    // Read now because rt_gerbers runs the program in this folder again and reads the same
    // stderr.txt. The text is only printed; it does not fail the test.
    const std::string import_said = frame_test::read_file(in + "stderr.txt");
    if (!import_said.empty())
        std::printf("%s import said: %s\n", f.name, import_said.c_str());

    // each layer of both designs in RS-274-X
    std::vector<std::pair<std::string, std::string>> saved_layers, back_layers;
    // Only layers that no earlier format has drawn are exported from the saved design, while the
    // imported design needs all of its rows.
    for (const RtLayerRow& row : f.layers) {
        if (!base.pictures.count(row.exported))
            saved_layers.emplace_back(row.exported, row.exported);
        back_layers.emplace_back(row.exported, row.imported);
    }
    if (!saved_layers.empty())
        rt_gerbers(saved_dir, "saved.pcb", "saved-", saved_layers);
    rt_gerbers(in, "back.pcb", "back-", back_layers);

    // both pictures of each layer compared, a few layers at once
    struct RtResult {
        std::string said;
        E2ePictureDiff d;
    };
    // Filled completely before the comparisons start, so their threads only look up entries and
    // need no lock.
    std::map<std::string, std::string> saved_pictures;
    // the saved design's pictures first (drawn once for all formats)
    {
        std::vector<std::pair<std::string, std::future<std::string>>> drawing;
        for (const RtLayerRow& row : f.layers) {
            if (base.pictures.count(row.exported)) {
                saved_pictures[row.exported] = base.pictures[row.exported];
                continue;
            }
            const std::string png = base.dir->file(std::string("saved-") + row.exported + ".png");
            const std::string gerber = base.dir->file(std::string("saved-") + row.exported + ".gbr");
            // The paths are captured by value because the loop's own strings are gone before the
            // thread is done with them.
            drawing.emplace_back(row.exported, std::async(std::launch::async, [gerber, png] {
                                     std::string said;
                                     rt_picture(gerber, png, &said);
                                     return said;
                                 }));
            if (drawing.size() >= kRtAtOnce) {
                for (auto& [name, done] : drawing) {
                    // The shared state is changed here, on the test's thread, after the worker has
                    // handed over its result; the workers never write to it.
                    base.gerbv_said += done.get();
                    base.pictures[name] = base.dir->file("saved-" + name + ".png");
                }
                drawing.clear();
            }
        }
        for (auto& [name, done] : drawing) {
            base.gerbv_said += done.get();
            base.pictures[name] = base.dir->file("saved-" + name + ".png");
        }
        for (const RtLayerRow& row : f.layers)
            saved_pictures[row.exported] = base.pictures[row.exported];
    }
    EXPECT_EQ(base.gerbv_said, "") << "gerbv on the saved design's layers";
    // Runs on a worker and makes no GoogleTest checks itself: it returns what it found, and the
    // loop below judges it. The captured locals outlive it, as each result is fetched before they
    // go.
    auto compare = [&](const RtLayerRow& row) {
        RtResult r;
        const std::string png = in + "back-" + row.exported + ".png";
        rt_picture(in + "back-" + row.exported + ".gbr", png, &r.said);
        r.d = e2e_compare_pictures(saved_pictures.at(row.exported), png);
        return r;
    };
    for (std::size_t from = 0; from < f.layers.size(); from += kRtAtOnce) {
        std::vector<std::future<RtResult>> running;
        for (std::size_t i = from; i < f.layers.size() && i < from + kRtAtOnce; ++i)
            running.push_back(std::async(std::launch::async, compare, f.layers[i]));
        // Results are fetched in table order, whichever finishes first, so the printed lines and
        // the failure traces follow the table.
        for (std::size_t i = from; i < f.layers.size() && i < from + kRtAtOnce; ++i) {
            const RtLayerRow& row = f.layers[i];
            SCOPED_TRACE(std::string(f.name) + " " + row.exported + " -> " + row.imported);
            const RtResult r = running[i - from].get();
            EXPECT_EQ(r.said, "") << "gerbv on the imported layer";
            EXPECT_TRUE(r.d.read) << r.d.counts;
            // Two blank pictures would agree perfectly, so the saved layer must show more than
            // 1000 dark pixels before its agreement means anything.
            EXPECT_GT(r.d.first_dark, 1000L) << "the saved layer's picture is empty";
            std::printf("%s %s -> %s: %.0f pixels differ, %.0f after erosion (bound %ld); dark %ld / %ld, "
                        "far %ld / %ld%s%s\n",
                        f.name, row.exported, row.imported, r.d.differing, r.d.eroded, row.bound, r.d.first_dark,
                        r.d.second_dark, r.d.first_only, r.d.second_only, *row.reason ? ": " : "", row.reason);
            if (row.bound == 0) {
                EXPECT_EQ(*row.reason, '\0') << "a row without loss needs no reason";
                EXPECT_TRUE(r.d.agree()) << "differing " << r.d.differing << ", after erosion " << r.d.eroded
                                         << ", far " << r.d.first_only << " and " << r.d.second_only;
                continue;
            }
            EXPECT_NE(*row.reason, '\0') << "a loss needs its reason";
            EXPECT_LE(r.d.eroded, double(row.bound)) << "more is lost than the format's limit allows";
            // A bound must still be needed: with 1800, an eroded difference of 1500 passes and
            // 1801 fails above, while pictures that agree fail here so that the outdated allowance
            // is removed.
            EXPECT_FALSE(r.d.agree()) << "the pictures agree now: drop the bound and its reason";
        }
    }
    rt_compare_parts(f, saved_dir, in);
}

}  // namespace e2e_roundtrip
