// Start-up and shut-down, headless: the built program in an empty home
// directory, and the program's body run in a child process to look at what
// start-up leaves behind.
#include "frame/frame.h"
#include "plat/plat.h"

#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using frame_test::TempDir;

// A program folder (the program and, when wanted, its message file), an
// empty home and a working directory.
struct Install {
    explicit Install(bool with_msg = true)
    {
        for (const char* d : {"prog", "home", "work"})
            mkdir(root.file(d).c_str(), 0700);
        std::string copy = "cp '" KORVEL_BIN_DIR "/boardshop' '" + prog() + "'";
        if (with_msg)
            copy += " && cp '" KORVEL_BIN_DIR "/korvel.msg' '" + prog() + "'";
        ok = frame_test::run(copy) == 0;
    }
    std::string prog() const { return root.file("prog/"); }
    std::string home() const { return root.file("home/"); }
    std::string work() const { return root.file("work/"); }
    // Runs the program headless with arguments; standard error lands in err().
    int run(const std::string& args = "") const
    {
        return frame_test::run("cd '" + work() + "' && KORVEL_HEADLESS=1 KORVEL='" + home() + "' '" + prog() + "boardshop' " + args +
                               " > '" + root.file("out") + "' 2> '" + root.file("err") + "'");
    }
    std::string err() const { return frame_test::read_file(root.file("err")); }

    TempDir root;
    bool ok = false;
};

// The default stroke font loads: a start shows no error, a batch run with
// warnings only exits with 0, and the error status needs a run with an error
// of its own (a failing macro) to be seen from outside. kFontLoads false
// describes a build whose font loading fails: every start then shows error
// 333 of module 3, ends, and a batch run exits with 1.
constexpr bool kFontLoads = true;
constexpr int kStartStatus = kFontLoads ? 0 : 1;
const char* const kFontError = "The default stroke font SIMPLE.EFN could not be loaded.\nKorvel will close.";

// What a start's boxes said, as batch runs print them ("caption: text"),
// given the text the font error reads as (it comes from the message file).
// The start-up banner closes itself on its timer and says nothing.
std::string start_boxes(const std::string& warnings, const std::string& font_error = kFontError)
{
    return warnings + (kFontLoads ? "" : "ERROR: " + font_error + "\n");
}

int count_lines_starting(const std::string& text, const std::string& start)
{
    int n = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        n += line.compare(0, start.size(), start) == 0;
    return n;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

TEST(FrameStartup, HeadlessStartInAnEmptyHomeWritesItsFiles)
{
    Install app;
    ASSERT_TRUE(app.ok);
    EXPECT_EQ(app.run(), kStartStatus) << app.err();
    EXPECT_EQ(app.err(), start_boxes(""));  // the message file opened: no warning

    // The settings file was created in the home directory with the colours.
    std::string ini = app.home() + "boardshop.ini";
    ASSERT_TRUE(frame_test::exists(ini));
    std::string script = app.root.file("colors.py");
    frame_test::write_file(script,
        "import configparser, sys\n"
        "c = configparser.ConfigParser()\n"
        "c.read(sys.argv[1])\n"
        "s = c['Colors']\n"
        "print(len(s), ' '.join(s[k] for k in sorted(s)))\n");
    std::string out = app.root.file("colors.txt");
    ASSERT_EQ(frame_test::run(std::string(KORVEL_PYTHON) + " '" + script + "' '" + ini + "' > '" + out + "'"), 0);
    EXPECT_EQ(frame_test::read_file(out),
              "16 0000FF 00007F 00FF00 007F00 FF0000 7F0000 00FFFF 007F7F FFFF00 7F7F00 FF00FF 7F007F C0C0C0 "
              "808080 0080FF C08080\n");

    // The stroke font beside the program: 91 records of the right codes.
    std::string efn = frame_test::read_file(app.prog() + "simple.efn");
    std::vector<std::string> lines = lines_of(efn);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Simple vector font.");
    EXPECT_EQ(lines[1], "22");
    std::vector<int> codes;
    int min_y = 1000, max_y = -1000;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        int code = 0, x = 0, y = 0;
        char ch = 0;
        if (std::sscanf(l.c_str(), "%d  '%c'", &code, &ch) == 2) {
            EXPECT_EQ(int((unsigned char)ch), code) << l;
            codes.push_back(code);
            ASSERT_LT(i + 2, lines.size());
            EXPECT_EQ(lines[i + 1][0], 'F');
            EXPECT_EQ(lines[i + 2][0], 'W');
        } else if (std::sscanf(l.c_str(), "X%dY%d", &x, &y) == 2) {
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    std::vector<int> expected;
    for (int c = 32; c <= 126; ++c)
        if (c != 64 && c != 94 && c != 123 && c != 125)
            expected.push_back(c);
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(codes.size(), 91u);
    EXPECT_EQ(min_y, 48);  // descent 8 and ascent 24 once read back
    EXPECT_EQ(max_y, 80);
    for (const char* block : {
             "32  ' '\nF56\nW16\nEOC\n",
             "33  '!'\nF59\nW10\nX64Y76\nX64Y62\nLift\nX64Y57\nX63Y56\nX64Y55\nX65Y56\nX64Y57\nEOC\n",
             "45  '-'\nF51\nW26\nX55Y64\nX73Y64\nEOC\n",
             "76  'L'\nF54\nW17\nX58Y76\nX58Y55\nLift\nX58Y55\nX70Y55\nEOC\n",
             "49  '1'\nF54\nW20\nX60Y72\nX62Y73\nX65Y76\nX65Y55\nEOC\n",
             "72  'H'\nF53\nW22\nX57Y76\nX57Y55\nLift\nX71Y76\nX71Y55\nLift\nX57Y66\nX71Y66\nEOC\n",
             "37  '%'\n"})
        EXPECT_NE(efn.find(block), std::string::npos) << block;

    // A second start leaves both files as they are.
    // (a font of one's own, without glyphs: a file the reader takes)
    frame_test::write_file(app.prog() + "simple.efn", "mine\n22\n");
    std::string before = frame_test::read_file(ini);
    EXPECT_EQ(app.run(), kStartStatus);
    EXPECT_EQ(frame_test::read_file(app.prog() + "simple.efn"), "mine\n22\n");
    EXPECT_NE(frame_test::read_file(ini).find("Color_16=C08080"), std::string::npos);
}

// A warning leaves the batch status as the start leaves it (0 once the font
// loads); the font error without a message file reads as the fallback text.
TEST(FrameStartup, MissingMessageFileGivesExactlyOneWarning)
{
    Install app(false);
    ASSERT_TRUE(app.ok);
    EXPECT_EQ(app.run(), kStartStatus);
    std::string err = app.err();
    EXPECT_EQ(count_lines_starting(err, "WARNING:"), 1) << err;
    EXPECT_EQ(err, start_boxes("WARNING: cannot open message file " + app.prog() + "korvel.msg for read\n\n",
                                     "Error message not available"));
}

TEST(FrameStartup, DamagedMessageFileGivesExactlyOneWarning)
{
    Install app(false);
    ASSERT_TRUE(app.ok);
    std::string bytes = frame_test::read_file(KORVEL_BIN_DIR "/korvel.msg");
    for (std::size_t cut : {std::size_t(30), bytes.size() / 2}) {
        SCOPED_TRACE(cut);
        frame_test::write_file(app.prog() + "korvel.msg", bytes.substr(0, cut));
        EXPECT_EQ(app.run(), kStartStatus);
        std::string err = app.err();
        EXPECT_EQ(count_lines_starting(err, "WARNING:"), 1) << err;
        EXPECT_NE(err.find("korvel.msg"), std::string::npos) << err;
        EXPECT_EQ(count_lines_starting(err, "ERROR:"), kFontLoads ? 0 : 1) << err;
    }
}

TEST(FrameStartup, BatchRunWhoseDesignCannotBeReadFailsWithoutPlayingItsMacro)
{
    Install app;
    ASSERT_TRUE(app.ok);
    frame_test::write_file(app.work() + "job.mac", "' nothing\n");
    frame_test::write_file(app.work() + "board.pcb", "");
    // The design open was dispatched and the reader refused the empty file:
    // the run cannot do its job, so the macro, which the design's open
    // would have started, never ran (it is not on the recent list) and the
    // run exits with 1.
    EXPECT_EQ(app.run("/M job.mac board.pcb"), 1);
    std::string err = app.err();
    EXPECT_EQ(frame_test::read_file(app.home() + "boardshop.ini").find("mrumacro1=job.mac"), std::string::npos);
    EXPECT_NE(err.find("Database format not recognized"), std::string::npos) << err;
}

TEST(FrameStartup, BatchRunOfAFailingMacroExitsWithOne)
{
    Install app;
    ASSERT_TRUE(app.ok);
    frame_test::write_file(app.work() + "bad.mac", "a = 1\nerror\n");
    EXPECT_EQ(app.run("/M bad.mac"), 1);
    // Once the start-up gets as far as the macro, its error is on standard
    // error with the file and line.
    if (kFontLoads) {
        EXPECT_NE(app.err().find("Macro Error: ERROR (65): On line 2 of bad.mac"), std::string::npos) << app.err();
    }
}

TEST(FrameStartup, UsageOnStandardErrorForHelpAndUnknownSwitches)
{
    Install app;
    ASSERT_TRUE(app.ok);
    struct Case {
        const char* args;
        int status;
        const char* first_line;
    } cases[] = {
        {"--help", 0, "usage: boardshop [DESIGN] [/M MACRO]"},
        {"-h", 0, "usage: boardshop [DESIGN] [/M MACRO]"},
        {"'/?'", 0, "usage: boardshop [DESIGN] [/M MACRO]"},
        {"-x board.pcb", 2, "boardshop: unknown option -x"},
        {"/q", 2, "boardshop: unknown option /q"},
        {"/M job.mac --verbose", 2, "boardshop: unknown option --verbose"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app.run(c.args), c.status) << c.args;
        std::vector<std::string> lines = lines_of(app.err());
        ASSERT_FALSE(lines.empty()) << c.args;
        EXPECT_EQ(lines[0], c.first_line) << c.args;
        EXPECT_NE(app.err().find("--help, -h, /?"), std::string::npos) << c.args;
        // nothing started: no settings file was made
        EXPECT_FALSE(frame_test::exists(app.home() + "boardshop.ini")) << c.args;
    }
    char bad[16];
    const char* ok[] = {"boardshop", "/Mjob.mac", "-m", "job.mac", "/tmp/board.pcb"};
    EXPECT_EQ(app_command_line_check(5, ok, bad, sizeof bad), 0);
    EXPECT_STREQ(bad, "");
}

TEST(FrameStartup, BatchRunLeavingChangesUnsavedSaysSoAndKeepsTheFile)
{
    Install app;
    ASSERT_TRUE(app.ok);
    const std::string board = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    frame_test::write_file(app.work() + "board.pcb", board);
    // the macro changes the board (a line drawn) and does not save it
    frame_test::write_file(app.work() + "edit.mac", "setlayer@ 0\nadd_line@\naxy@ 0, 0\naxy@ 300, 0\nend@\n");
    EXPECT_EQ(app.run("/M edit.mac board.pcb"), kStartStatus) << app.err();
    EXPECT_EQ(app.err(), start_boxes("File Exit: PCB changed.  Save changes before exiting?\n"));
    EXPECT_EQ(frame_test::read_file(app.work() + "board.pcb"), board);
}

TEST(FrameStartup, BuiltInFilesAreSkippedSilentlyWhenTheyCannotBeWritten)
{
    EXPECT_EQ(app_simple_efn_glyph_count(), 91);
    EXPECT_EQ(efn_write_simple("/nonexistent-dir/"), 0);
    EXPECT_EQ(app_write_settings_colors("/nonexistent-dir/boardshop.ini"), 0);
    EXPECT_EQ(app_write_settings_colors(""), 0);
    TempDir dir;
    EXPECT_EQ(efn_write_simple(dir.path().c_str()), 1);
    EXPECT_EQ(app_write_settings_colors(dir.file("k.ini").c_str()), 1);
    EXPECT_EQ(frame_test::read_file(dir.file("k.ini")).substr(0, 25), "[Colors]\nColor_01=0000FF\n");
}

// Programs started together write the built-in files beside themselves at
// once: one that finds a file there must find it whole, so a file is only
// ever seen at its full size.
TEST(FrameStartup, BuiltInFilesAreNeverSeenPartlyWritten)
{
    struct Writer {
        const char* name;
        int (*write)(const std::string& dir);
    };
    const Writer writers[] = {
        {"simple.efn", [](const std::string& dir) { return efn_write_simple(dir.c_str()); }},
        {"ROMANSIM.FNT", [](const std::string& dir) { return romansim_write(dir.c_str()); }},
        {"boardshop.ini", [](const std::string& dir) { return app_write_settings_colors((dir + "boardshop.ini").c_str()); }},
    };
    for (const Writer& w : writers) {
        int partial = 0;
        for (int round = 0; round < 40; ++round) {
            TempDir dir;
            const std::string path = dir.file(w.name);
            off_t first = -1;
            std::atomic<bool> written{false};
            std::thread watcher([&] {
                struct stat st;
                for (;;) {
                    const bool last = written.load();
                    if (::stat(path.c_str(), &st) == 0) {
                        first = st.st_size;
                        return;
                    }
                    if (last)
                        return;
                }
            });
            const int made = w.write(dir.path());
            written = true;
            watcher.join();
            ASSERT_EQ(made, 1) << w.name;
            struct stat st;
            ASSERT_EQ(::stat(path.c_str(), &st), 0) << w.name;
            if (first != st.st_size)
                ++partial;
        }
        EXPECT_EQ(partial, 0) << w.name;
    }
}

// ---- the program's body in a child process ---------------------------------------

// Shut-down steps as they begin, each with whether the message file was
// still open then ("+") or not ("-").
std::vector<std::string> g_shutdown;

void record_shutdown_step(const char* step)
{
    g_shutdown.push_back(std::string(step) + (msg_is_open() ? "+" : "-"));
}

// A regular expression that matches the text literally.
std::string literal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            out += '\\';
        out += c;
    }
    return out;
}

// Points the child's program, home and working directories into root, and
// starts batch mode.
void child_install(const TempDir& root, bool with_msg)
{
    for (const char* d : {"prog", "home", "work"})
        mkdir(root.file(d).c_str(), 0700);
    if (with_msg)
        frame_test::write_file(root.file("prog/korvel.msg"), frame_test::read_file(KORVEL_BIN_DIR "/korvel.msg"));
    setenv("KORVEL", root.file("home").c_str(), 1);
    if (chdir(root.file("work").c_str()) != 0)
        std::_Exit(9);
    app_set_program_file(root.file("prog/boardshop").c_str());
    plat::batch_begin();
}

void startup_child(bool with_msg)
{
    TempDir root;
    child_install(root, with_msg);
    app_set_shutdown_trace(record_shutdown_step);
    int code = app_win_main(plat::GetModuleHandle(nullptr), nullptr, "", plat::SW_SHOWDEFAULT);
    app_set_shutdown_trace(nullptr);

    int warnings = 0;
    std::string others;  // every other box, errors above all
    for (const auto& e : plat::ui_log()) {
        if (e.kind != "box")
            continue;
        if (e.caption == "WARNING")
            ++warnings;
        else
            others += "[" + e.caption + ": " + e.text + "]";
    }
    std::string shutdown;
    for (const std::string& step : g_shutdown)
        shutdown += (shutdown.empty() ? "" : ",") + step;
    const OptionTables& t = app_option_tables();
    auto count = [](const char** table) {
        int n = 0;
        while (table && table[n])
            ++n;
        return n;
    };
    std::string ini = frame_test::read_file(root.file("home/boardshop.ini"));
    std::fprintf(stderr, "CODE=%d STATUS=%d WARNINGS=%d MSGOPEN=%d\n", code, app_batch_exit_status(), warnings,
                 msg_is_open());
    std::fprintf(stderr, "BOXES=%s\n", others.c_str());
    std::fprintf(stderr, "TABLES=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", count(t.zero_suppression),
                 count(t.coordinate_mode), count(t.three_state), count(t.units), count(t.photoplot_format),
                 count(t.plotter_format), count(t.drill_format), count(t.mill_format), count(t.digits_1_5),
                 count(t.digits_0_6), count(t.aplist_token), count(t.aplist_name), count(t.aplist_ext));
    std::fprintf(stderr, "NAMES=%s|%s|%s|%s|%s\n", t.zero_suppression[2], t.photoplot_format[2],
                 t.drill_format[1], t.aplist_name[0], t.aplist_ext[17]);
    std::fprintf(stderr, "PLACEMENT=%d\n", ini.find("Maximized=") != std::string::npos);
    std::fprintf(stderr, "SHUTDOWN=%s\n", shutdown.c_str());
    std::fprintf(stderr, "PREVIOUS=%d\n", app_state_current() != nullptr);
    std::fflush(stderr);
    frame_test::run("rm -rf '" + root.path() + "'");
    std::exit(code);
}

// The error boxes a start shows besides its warnings.
std::string start_errors(const std::string& font_error)
{
    return kFontLoads ? "" : "[ERROR: " + font_error + "]";
}

TEST(FrameStartupDeathTest, BodyFillsTheTablesAndShutsDownInOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The shut-down in its order; the message file closes only after the
    // main window's steps.
    const std::string shutdown =
        "window placement+,recent-file lists+,attribute lists+,printer record+,panoramic window+,"
        "command toolbar+,status bar+,layer bar+,panel model+,device context and timer+,"
        "menu bars, hook and help+,deferred run request+,aperture table+,message file+,polygon engine-,memory layer-";
    EXPECT_EXIT(startup_child(true), testing::ExitedWithCode(0),
                literal("CODE=0 STATUS=" + std::to_string(kStartStatus) + " WARNINGS=0 MSGOPEN=0\n"
                        "BOXES=" + start_errors(kFontError) + "\n"
                        "TABLES=3,2,3,2,4,3,3,3,5,7,18,18,18\n"
                        "NAMES=None|Fire 9XXX|Sieb & Meyer 1000|Qesh Family|apt\n"
                        "PLACEMENT=1\n"
                        "SHUTDOWN=" + shutdown + "\n"));
}

TEST(FrameStartupDeathTest, BodyWithoutMessageFileStillRunsAfterOneWarning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startup_child(false), testing::ExitedWithCode(0),
                literal("CODE=0 STATUS=" + std::to_string(kStartStatus) + " WARNINGS=1 MSGOPEN=0\n"
                        "BOXES=" + start_errors("Error message not available") + "\n"));
}

// A start that fails before the loop (here: the main window class is taken)
// returns 0 from the body, and the batch status is 1 all the same.
TEST(FrameStartupDeathTest, StartThatFailsEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempDir root;
            child_install(root, true);
            plat::WNDCLASS wc{};
            wc.lpfnWndProc = plat::DefWindowProc;
            wc.lpszClassName = "Korvel";
            plat::RegisterClass(&wc);
            int code = app_win_main(plat::GetModuleHandle(nullptr), nullptr, "", plat::SW_SHOWDEFAULT);
            std::fprintf(stderr, "CODE=%d STATUS=%d\n", code, app_batch_exit_status());
            std::fflush(stderr);
            frame_test::run("rm -rf '" + root.path() + "'");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "CODE=0 STATUS=1\n");
}

// What a batch run's exit status makes of each kind of message: errors of
// every severity worse than a warning count though they are shown with the
// exclamation icon, as do error boxes and macro errors; warnings, comments
// and ordinary boxes do not.
TEST(FrameStartupDeathTest, BatchStatusCountsErrorsNotWarnings)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*show)();
        int status;
    };
    const Case cases[] = {
        {"comment", [] { msg_show("Design saved", kSeverityComment, 0); }, 0},
        {"warning", [] { msg_show("module id 7 not found\n", kSeverityWarning, 124); }, 0},
        {"exclamation box", [] { ui_message_box(nullptr, "Nothing is selected", "Move"); }, 0},
        {"question", [] { ui_ask_yes_no(nullptr, "Replace the file?", "Save"); }, 0},
        {"error", [] { msg_show("Disk full", kSeverityError, 0); }, 1},
        {"no memory", [] { msg_show("Out of memory", kSeverityNoMemory, 0); }, 1},
        {"disaster", [] { msg_show("Database damaged", kSeverityDisaster, 0); }, 1},
        {"error box", [] { plat::MessageBox(nullptr, "Error executing editor", "Editor!", plat::MB_OK | plat::MB_ICONSTOP); }, 1},
        {"macro error", [] { plat::report_macro_error("job.mac", "line 3: unknown token"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                plat::batch_begin();
                c.show();
                std::fprintf(stderr, "STATUS=%d\n", app_batch_exit_status());
                std::fflush(stderr);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "STATUS=" + std::to_string(c.status) + "\n");
    }
}

}  // namespace
