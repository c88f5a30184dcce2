// The DRC report: rule blocks, violation lines by kind, numbers in inches and
// millimetres, stacked reports in the error file, the abort line, and what
// happens when the error file cannot be replaced.
#include "checks/checks.h"
#include "design_fixture.h"
#include "model/records.h"
#include "plat/tempfile.h"
#include "plat/testdriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Database units: 12,700 to a mil and 12,700,000 to an inch, which makes 500,000 to a millimetre.
// The tests' numbers follow from that: a rule of 63,500 is 0.005 in. and one of 2,500,000 is 5 mm.
constexpr std::int32_t kRpMil = 12700;
constexpr std::int32_t kRpInch = 12700000;

// Runs single checks against a real error file and hands back the text. A test gives run() a
// callback; the callback builds ends with pad() and line() and passes them to add(), which stores
// each violation and writes its lines into the open report. Design, violation list and error file
// name live in the shared state, so SetUp and TearDown must mirror each other.
class ChkDrcReport : public design_test::StartedDesign {
  public:
    LayerRec* top = nullptr;
    // Set only when SetUp had to make the violation list itself; TearDown frees the list in that
    // case and otherwise leaves it alone.
    ListHead* own_list = nullptr;
    // The path run() reads back. The state keeps its own copy of the name, so a test that changes
    // this must call mc_drc_seterrorfile as well.
    std::string error_file;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        top = lyr_find(state->current_list, 0);
        top->type = 0;
        state->command->macro_running = 1;
        // 0 gives inches, as 2 does further down; 1 gives millimetres.
        state->settings->unit_system = 0;
        // the violation list comes with the first design of the process
        if (!state->drc_violations)
            state->drc_violations = own_list = lst_new();
        drc_state_init(state);
        // This pass is the "Pass_0 : DEFAULT" line the expected rule blocks contain.
        drc_pass_make_default(state);
        error_file = home.file("errors.drc");
        mc_drc_seterrorfile(state, error_file.c_str());
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        drc_markers_clear_all(state);
        drc_state_init(state);
        if (own_list) {
            lst_free_head(own_list);
            // Cleared together with the free, so that nothing follows a pointer to the freed list
            // and SetUp's null test stays meaningful.
            state->drc_violations = nullptr;
        }
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // one check of the kind holding the violations the callback adds
    std::string run(std::uint32_t kind, std::int32_t rule, void (*fill)(ChkDrcReport*), bool cancel = false)
    {
        // The order matters: violations are written only between begin and end, and the error file
        // gets its text at close, so it can be read only after that. The callback is a plain
        // function pointer, hence lambdas passed here cannot capture and receive the fixture as
        // their argument.
        drc_report_open(state);
        const long long t = drc_report_run_begin(state, kind, 0, 0, 0, rule, " ", "10:12");
        fill(this);
        // Raised after the violations are in and before the end call, which writes the abort line
        // from it; lowered again so that a later run in the same test is not taken for a cancelled
        // one.
        state->drc->cancelled = cancel ? 1 : 0;
        drc_report_run_end(state, kind, 0, 0, 0, rule, t);
        state->drc->cancelled = 0;
        drc_report_close(state);
        return masked(frame_test::read_file(error_file));
    }
    static std::string masked(std::string text)
    {
        // The dot does not match a line break, so each replacement stays within its line, and $1
        // keeps the label: "Start Time     : " followed by any date becomes "Start Time     :
        // DATE". All occurrences are replaced, including those in stacked older reports.
        text = std::regex_replace(text, std::regex("(Time/Date *: |Start Time *: |End   Time/Date: ).*\n"),
                                  "$1DATE\n");
        text = std::regex_replace(text, std::regex("Design         : .*\n"), "Design         : NAME\n");
        // durations depend on the machine's speed
        text = std::regex_replace(text, std::regex("(Time to check|Total Time) - [ 0-9]+:[0-9]+\n"), "$1 - TIME\n");
        return text;
    }
    // The kind given here selects the wording of the lines and may differ from the kind of the run
    // around it. The four coordinates matter for kinds that print points, and when an end is
    // empty; otherwise the places come from the marker objects.
    void add(std::uint32_t kind, std::int32_t value, DrcViolationEnd e1, DrcViolationEnd e2,
             std::int32_t x1 = 0, std::int32_t y1 = 0, std::int32_t x2 = 0, std::int32_t y2 = 0)
    {
        const std::int32_t where[4] = {x1, y1, x2, y2};
        DrcViolation* v = drc_violation_add(state, kind, 0, 0, value, where, &e1, &e2);
        drc_report_violation(state, v);
    }
    // Without a net the end has no text and the report prints the bare point; with "GND" it prints
    // the point followed by Net:"GND".
    DrcViolationEnd pad(std::int32_t x, std::int32_t y, const char* net = nullptr)
    {
        PadNode* p = pad_new_unjournalled(drc_marker_pads(), x, y, top, 10);
        char* text = net ? drc_end_text_new(net, std::strlen(net)) : nullptr;
        return DrcViolationEnd{top, p, text, 6};
    }
    // A horizontal line on y = 0, so only the x values vary in the expected text: line(0, kRpInch)
    // reads "Line:(0.000:0.000), (1.000:0.000)".
    DrcViolationEnd line(std::int32_t x0, std::int32_t x1)
    {
        DrawAttr attr{top, -1, 0x80, 10 * kRpMil};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, 0, 0);
        vtx_append(v, x1, 0, 0);
        Item* item = itm_add_line(state, drc_marker_items(), v, &attr, nullptr, 0);
        return DrcViolationEnd{top, item, nullptr, 1};
    }
};

TEST_F(ChkDrcReport, BlocksAndViolationLinesByKind)
{
    // A value of 0 is printed as <SHORT> instead of a distance. The second pad, at a tenth and a
    // quarter of an inch, gives (0.100:0.250) and has no net part. With dates, name and durations
    // masked, the whole file can be compared, including the rule block that is repeated after the
    // violations.
    const std::string text = run(DRCF_PADPAD, 5 * kRpMil, [](ChkDrcReport* t) {
        t->add(DRCF_PADPAD, 0, t->pad(kRpInch, 0, "GND"), t->pad(kRpInch / 10, kRpInch / 4));
    });
    EXPECT_EQ(text, ">>>>>>>>>>>> DRC report file <<<<<<<<<<<<\n"
                    "Design         : NAME\n"
                    "Time/Date      : DATE\n"
                    "Units          : Inches\n"
                    "==========  DRC Rules for RUN  ==========\n"
                    "Pad To Pad     : min. Clearance: 0.005 in.\n"
                    "Pass_0         : DEFAULT\n"
                    "Layer          : L1:Layer_1\n"
                    "DCode Filter   : 10:12\n"
                    "Start Time     : DATE\n"
                    "\n"
                    "-----------------------------------------\n"
                    "Pad To Pad Distance:<SHORT> @\n"
                    "  (1.000:0.000) Net:\"GND\" - (0.100:0.250)\n"
                    "-----------------------------------------\n"
                    "Pad To Pad     : min. Clearance: 0.005 in.\n"
                    "Pass_0         : DEFAULT\n"
                    "Layer          : L1:Layer_1\n"
                    "Time to check - TIME\n"
                    "Number of violations : 1\n"
                    "=============  END DRC Run  =============\n"
                    "\n"
                    "\n"
                    "Design         : NAME\n"
                    "Start Time/Date: DATE\n"
                    "End   Time/Date: DATE\n"
                    "Total Time - TIME\n"
                    ">>>>>>>>>>>> END report file <<<<<<<<<<<<\n");
}

TEST_F(ChkDrcReport, ViolationLinesAndNumbers)
{
    struct Row {
        const char* name;
        void (*fill)(ChkDrcReport*);
        const char* lines;
    };
    const Row rows[] = {
        {"track-track on two lines",
         [](ChkDrcReport* t) {
             // 52,070 units are 4.1 mils, so a fourth decimal appears: 0.0041. The 50,800 of other
             // rows is 4 mils and stops at 0.004, while a tenth of an inch still shows three
             // decimals, 0.100.
             t->add(DRCF_TRKTRK, 52070, t->line(0, kRpInch), t->line(kRpInch, 2 * kRpInch));
         },
         "Track To Track Distance:<0.0041> @\n  Line:(0.000:0.000), (1.000:0.000) -\n  Line:(1.000:0.000), "
         "(2.000:0.000)\n"},
        {"points for a missing text",
         [](ChkDrcReport* t) {
             // The second end is empty, so both places come from the coordinates passed along, 0.1
             // and 0.2 inch, and not from the first pad at the origin.
             t->add(DRCF_TRKPAD, 50800, t->pad(0, 0), DrcViolationEnd{}, kRpInch / 10, 0, kRpInch / 5, 0);
         },
         "Track To Pad Distance:<0.004> @\n  (0.100:0.000) - (0.200:0.000)\n"},
        {"three decimals kept",
         [](ChkDrcReport* t) { t->add(DRCF_PLDRILLCOP, kRpInch / 10, t->pad(0, 0), t->pad(0, 0)); },
         "Plated Drills to Copper Clr Distance:<0.100> @\n  (0.000:0.000) - (0.000:0.000)\n"},
        {"outline with the second end's net",
         [](ChkDrcReport* t) {
             // Here too the points are the passed coordinates: the line from 0 to 1 unit does not
             // show up, only the net of the second end does.
             t->add(DRCF_OUTLINE, 0, t->line(0, 1), t->pad(0, 0, "VCC"), 0, 0, kRpInch, 0);
         },
         "DRCF_OUTLINE Clr. Distance:<SHORT> @\n (0.000:0.000) - (1.000:0.000 Net:\"VCC\")\n"},
        {"minimum track", [](ChkDrcReport* t) { t->add(DRCF_MINTRK, 50800, t->line(0, kRpInch), {}); },
         "Min Track Size: Actual Size:<0.004> @   Line:(0.000:0.000), (1.000:0.000)\n"},
        {"minimum pad", [](ChkDrcReport* t) { t->add(DRCF_MINPAD, 50800, t->pad(0, 0), {}); },
         "Min Pad Size: Actual Size:<0.004> @  ((0.000:0.000))\n"},
        {"annular ring", [](ChkDrcReport* t) { t->add(DRCF_DRILLPAD, 50800, t->pad(0, 0), t->pad(0, 0)); },
         "Drill to Pad Clr Annlr Ring Clearance: <0.004> @\n  ((0.000:0.000))\n"},
        {"redundant pad", [](ChkDrcReport* t) { t->add(DRCF_REDUNPAD, 0, t->pad(0, 0), {}); },
         "Redundant Pads violation  @  ((0.000:0.000))\n"},
    };
    for (const Row& r : rows) {
        // Each row runs under the same kind; the wording under test depends on the violation's own
        // kind.
        const std::string text = run(DRCF_TRKTRK, 5 * kRpMil, r.fill);
        // The dashed rules on both sides are part of the search, so an additional or missing line
        // between them fails the row.
        EXPECT_NE(text.find(std::string("-----------------------------------------\n") + r.lines +
                            "-----------------------------------------\n"),
                  std::string::npos)
            << r.name << "\n"
            << text;
        // Otherwise the next row's report would be put in front of this one and the text would
        // hold both.
        drc_delete_error_file(error_file.c_str());
    }
}

TEST_F(ChkDrcReport, NumbersAreTheUnitFormattersText)
{
    // the violation lines' numbers in inches and millimetres over the whole
    // coordinate range: those around the roundings, the ends and a spread
    std::vector<std::int32_t> values = {0,       1,        2,          62,         63,        64,
                                        126,     127,      128,        317,        318,       635,
                                        1270,    12700,    25400,      kRpInch,    kRpInch - 1, 499999,
                                        500000,  500001,   2147483647, 2147483646, 1234567890};
    // A fixed seed gives the same values on each run; the unsigned arithmetic wraps by definition.
    std::uint32_t seed = 99;
    for (int i = 0; i < 150; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shifts spread the sizes: by 1 below 2^31, by 12 below 1,048,576, by 20 below 4,096.
        // None is negative, so each can be negated below.
        values.push_back(std::int32_t(seed >> (i % 3 == 0 ? 1 : i % 3 == 1 ? 12 : 20)));
    }
    // Taken before the loop, because the loop appends to the same vector.
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i)
        values.push_back(-values[i]);
    // The lowest 32-bit value has no positive counterpart to negate, so it is added by itself.
    values.push_back(-2147483647 - 1);
    // The callback cannot capture, but it can reach a static; the pointer is set anew on each
    // entry to the test.
    static const std::vector<std::int32_t>* g_values;
    g_values = &values;
    for (const int system : {0, 1}) {
        state->settings->unit_system = system;
        const int unit = system == 1 ? 1 : 2;
        std::string lines;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::int32_t x = values[i], y = values[values.size() - 1 - i];
            // The distance must be positive, since 0 would print as <SHORT>. Adding 1 before
            // negating keeps the lowest value in range: -2147483648 becomes 2147483647, and -1
            // becomes 0 and is then raised to 1.
            const std::int32_t d = std::max<std::int32_t>(1, x < 0 ? -(x + 1) : x);
            lines += std::string("Track To Pad Distance:<") + unit_format_db_trimmed(d, unit, 1000) + "> @\n  (";
            lines += unit_format_xy_trimmed(x, y, unit, 1000);
            lines += ") - (";
            lines += unit_format_xy_trimmed(y, x, unit, 1000);
            lines += ")\n";
        }
        // Repeats the pairing of value i with the i-th from the end, and the distance formula,
        // exactly as in the loop above; a change to one side has to be made in the other.
        const std::string text = run(DRCF_TRKPAD, 5 * kRpMil, [](ChkDrcReport* t) {
            const std::vector<std::int32_t>& v = *g_values;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::int32_t x = v[i], y = v[v.size() - 1 - i];
                const std::int32_t d = std::max<std::int32_t>(1, x < 0 ? -(x + 1) : x);
                t->add(DRCF_TRKPAD, d, t->pad(x, y), t->pad(y, x));
            }
        });
        EXPECT_NE(text.find("-----------------------------------------\n" + lines +
                            "-----------------------------------------\n"),
                  std::string::npos)
            << "unit system " << system;
        // Drops the pads of this round before the next unit system adds its own.
        drc_markers_clear_all(state);
        drc_delete_error_file(error_file.c_str());
    }
}

TEST_F(ChkDrcReport, RuleValuesUnitsAndTheAbortLine)
{
    state->settings->unit_system = 1;
    // 2,500,000 / 500,000 is 5, printed as "5 mm." without trailing zeros.
    std::string text = run(DRCF_MINTRK, 2500000, [](ChkDrcReport*) {});
    EXPECT_NE(text.find("Units          : Millimeters\n"), std::string::npos);
    EXPECT_NE(text.find("Min Track Size : min. Size: 5 mm.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Number of violations : 0\n"), std::string::npos);
    EXPECT_EQ(text.find("USER ABORT"), std::string::npos);
    drc_delete_error_file(error_file.c_str());
    state->settings->unit_system = 2;
    // The last argument marks the run as cancelled. The abort line is then expected after the
    // violations' part, in front of the dashed rule and the closing rule block.
    text = run(
        DRCF_DRILLMASK, 63500, [](ChkDrcReport*) {}, true);
    EXPECT_NE(text.find("Annular Ring   : \nMask to Drill C: 0.005 in.\nNC Data Layer  : L1:Layer_1\nMask "
                        "Layer     : L1:Layer_1\n"
                        "DCode Filter   : 10:12\n"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("!!!!!!!!!!!!!    USER ABORT   !!!!!!!!!!!!\n-----------------------------------------\n"
                  "Annular Ring   : \n"),
        std::string::npos)
        << text;
}

TEST_F(ChkDrcReport, ReportsStackNewestFirst)
{
    run(DRCF_REDUNPAD, 0, [](ChkDrcReport* t) { t->add(DRCF_REDUNPAD, 0, t->pad(0, 0), {}); });
    const std::string text = run(DRCF_REDUNPAD, 0, [](ChkDrcReport* t) {
        t->add(DRCF_REDUNPAD, 0, t->pad(kRpInch, 0), {});
        t->add(DRCF_REDUNPAD, 0, t->pad(kRpInch, 0), {});
    });
    // This separator stands between a new report and the earlier content, so the run with two
    // violations must be found before it and the run with one behind it.
    const std::size_t marker = text.find(">\n>\n>   END OF PREVIOUS FILE\n>\n>\n");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_LT(text.find("Number of violations : 2"), marker);
    EXPECT_GT(text.find("Number of violations : 1"), marker);
    EXPECT_EQ(text.find(">>>>>>>>>>>> DRC report file"), 0u);
    // "drc_deletefile@" removes it: the next report stands alone
    EXPECT_NE(mc_drc_deletefile(error_file.c_str()), 0);
    EXPECT_EQ(run(DRCF_REDUNPAD, 0, [](ChkDrcReport*) {}).find("END OF PREVIOUS"), std::string::npos);
}

// The report's working files in the run's private temporary folder.
std::vector<std::string> rp_work_files()
{
    std::vector<std::string> out;
    // A folder that cannot be opened gives an empty list. The rfind with position 0 tests only
    // whether the name begins with "DRC".
    if (DIR* d = opendir(plat::temp_directory().c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("DRC", 0) == 0)
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

TEST_F(ChkDrcReport, TheWorkingFileIsPrivateAndGoesAlsoWhenTheErrorFileCannotBeReplaced)
{
    const std::vector<std::string> before = rp_work_files();
    drc_report_open(state);
    ASSERT_TRUE(drc_report_is_open());
    const std::vector<std::string> during = rp_work_files();
    ASSERT_EQ(during.size(), before.size() + 1) << "a new file of its own in the run's temporary folder";
    std::string mine;
    // The name present now but not before the open is this report's own file; other working files
    // in the folder are left out of the checks.
    for (const std::string& n : during)
        if (std::find(before.begin(), before.end(), n) == before.end())
            mine = plat::temp_directory() + n;
    struct stat st {};
    ASSERT_EQ(stat(mine.c_str(), &st), 0);
    // 077 selects the group's and others' permission bits, all of which must be off.
    EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else may read or write it";
    ASSERT_EQ(stat(plat::temp_directory().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "nor look into its folder";
    // the error file's place holds a folder: nothing can replace it
    const std::string blocked = home.file("blocked");
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    // Changed while the report is open: the close uses the name valid at that moment, so the
    // failure concerns this path and not the one from SetUp.
    mc_drc_seterrorfile(state, blocked.c_str());
    testing::internal::CaptureStderr();
    drc_report_close(state);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Cannot write the DRC error file " + blocked), std::string::npos) << said;
    EXPECT_NE(stat(mine.c_str(), &st), 0) << "the working file is removed";
    EXPECT_EQ(rp_work_files(), before);
    struct stat dir {};
    EXPECT_EQ(stat(blocked.c_str(), &dir), 0);
    EXPECT_TRUE(S_ISDIR(dir.st_mode));
    std::vector<std::string> left;
    // The prefix includes the dot, so the folder "blocked" itself is not counted, only files named
    // after it.
    if (DIR* d = opendir(home.path().c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("blocked.", 0) == 0)
                left.push_back(e->d_name);
        closedir(d);
    }
    EXPECT_TRUE(left.empty()) << "no half-written file beside it";
    rmdir(blocked.c_str());
}

// A folder of its own under /dev/shm when that is another file system than
// the run's temporary folder; "" otherwise.
std::string rp_other_fs_dir()
{
    // Two paths are on the same file system when their st_dev is equal. A failed stat or mkdtemp
    // also gives "", which the caller treats as nothing to try.
    struct stat shm {}, tmp {};
    if (stat("/dev/shm", &shm) != 0 || stat(plat::temp_directory().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev)
        return "";
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char tmpl[] = "/dev/shm/korvel-drc-XXXXXX";
    return mkdtemp(tmpl) ? std::string(tmpl) + "/" : "";
}

// The error file by each way of writing it: the report taken over as the
// error file, copied in front of an earlier one, copied where it cannot be
// taken over (another file system). The text is the same report, the mode
// that of a new file of the process or of the file it replaces, and no
// working or half-written file is left.
TEST_F(ChkDrcReport, TheErrorFileIsTheSameReportByEveryWayOfWritingIt)
{
    const std::string other = rp_other_fs_dir();
    struct Case {
        const char* name;
        std::string dir;
        mode_t earlier;  // the mode of an earlier error file; 0: none
    };
    const Case cases[] = {
        {"new, beside the working file", home.path(), 0},
        {"over an earlier one", home.path(), 0604},
        {"new, on another file system", other, 0},
    };
    // With this mask a file created with 0666 ends up as 0640, the mode expected of a new report.
    // The earlier file gets 0604 by chmod, which the mask does not affect, so a kept mode can be
    // told from a fresh one.
    const mode_t mask = umask(027);
    std::string alone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dir.empty()) {
            std::printf("no second file system at /dev/shm: \"%s\" not tried\n", c.name);
            continue;
        }
        // Both are set, since run() reads error_file while the report goes to the name given to
        // the state.
        const std::string path = error_file = c.dir + "report.drc";
        std::remove(path.c_str());
        if (c.earlier) {
            frame_test::write_file(path, "EARLIER\n");
            ASSERT_EQ(chmod(path.c_str(), c.earlier), 0);
        }
        mc_drc_seterrorfile(state, path.c_str());
        const std::vector<std::string> before = rp_work_files();
        const std::string text = run(DRCF_PADPAD, 5 * kRpMil, [](ChkDrcReport* t) {
            for (int i = 0; i < 40; ++i)
                t->add(DRCF_PADPAD, i * 100, t->pad(i * kRpMil, 0, "NET_WITH_A_NAME"), t->pad(0, i * kRpMil));
        });
        EXPECT_EQ(rp_work_files(), before) << "the working file is gone";
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.earlier ? c.earlier : 0640u);
        // One link only: the report must not still share its file with a second name.
        EXPECT_EQ(st.st_nlink, 1u);
        // Cut at the separator, so that the new part alone is compared with the other cases; the
        // rest must be the separator and the old text, unchanged.
        const std::string report = c.earlier ? text.substr(0, text.find(">\n>\n>   END OF PREVIOUS")) : text;
        if (c.earlier)
            EXPECT_EQ(text.substr(report.size()), ">\n>\n>   END OF PREVIOUS FILE\n>\n>\nEARLIER\n");
        // The first case that runs supplies the text the later ones must equal.
        if (alone.empty())
            alone = report;
        EXPECT_EQ(report, alone);
        std::vector<std::string> left;
        if (DIR* d = opendir(c.dir.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name).rfind("report.drc.", 0) == 0)
                    left.push_back(e->d_name);
            closedir(d);
        }
        EXPECT_TRUE(left.empty()) << "no file beside it";
        std::remove(path.c_str());
        // The next case must start without these 40 violations.
        drc_violations_clear(state);
    }
    // The mask belongs to the whole process and would otherwise carry over into later tests.
    umask(mask);
    EXPECT_NE(alone.find("Number of violations : 40\n"), std::string::npos);
    if (!other.empty())
        rmdir(other.c_str());
}

TEST_F(ChkDrcReport, WithoutAReportNothingIsWritten)
{
    EXPECT_FALSE(drc_report_is_open());
    // With no report open, begin accepts null texts and close has nothing to write; neither may
    // create the error file.
    drc_report_run_begin(state, DRCF_PADPAD, 0, 0, 0, 1, nullptr, nullptr);
    drc_report_close(state);
    struct stat none {};
    EXPECT_NE(stat(error_file.c_str(), &none), 0);
    char name[300];
    // An empty name falls back to "errors.drc".
    mc_drc_seterrorfile(state, "");
    drc_error_file_name(state, name, sizeof name);
    EXPECT_STREQ(name, "errors.drc");
    // The 400 characters are cut to 259, and the kept text outlives the temporary string it came
    // from.
    mc_drc_seterrorfile(state, std::string(400, 'e').c_str());
    EXPECT_EQ(std::string(state->drc->error_file).size(), 259u);
}

} // namespace
