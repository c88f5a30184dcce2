// File commands: backup rotation, saving beside the target, a failed open
// keeping the design, the recent-file lists in the settings file and the
// menus, the data and summary logs, the unit dialog and the format setters.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "aperture/aperture.h"
#include "frame/file_cmds.h"
#include "frame/cmd.h"
#include "frame_ui_fixture.h"
#include "macro/macro.h"

namespace {

using frame_test::exists;
using frame_test::read_file;
using frame_test::write_file;

// ---- a fake design: the file text is the whole design --------------------------
std::string g_fcmd_design;

int fcmd_read_ok(AppState*, int, std::FILE* f)
{
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    // A damaged file leaves half a design behind, as a real reader would.
    if (text.rfind("BAD", 0) == 0) {
        g_fcmd_design = "half read";
        return 0;
    }
    g_fcmd_design = text;
    return 1;
}

int fcmd_write_ok(AppState*, std::FILE* f, const char*)
{
    return std::fputs(g_fcmd_design.c_str(), f) < 0 ? 1 : 0;
}

int fcmd_write_fails(AppState*, std::FILE* f, const char*)
{
    std::fputs("partial", f);
    errno = ENOSPC;
    return 1;
}

std::set<std::string> fcmd_dir_list(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

std::vector<std::string> fcmd_macro_lines()
{
    std::vector<std::string> lines;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            lines.push_back(e.text.empty() ? e.name : e.text);
    return lines;
}

class FrameFileCmds : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        file_set_design_io(fcmd_read_ok, fcmd_write_ok);
        pref_set_backup(1, "");
        mru_reset();
        mru_design_init(state);
        log_reset();
        g_fcmd_design = "ORIGINAL\n";
    }
    void TearDown() override
    {
        file_set_design_io(nullptr, nullptr);
        pref_set_backup(1, "");
        mru_reset();
        log_reset();
        frame_ui::Fixture::TearDown();
    }
    // The CAM menu bar: File (position 0) ends with Exit 151, Macro
    // (position 9) holds Clear Markers 810.
    // Starts the lists again, as start-up does, once the menus exist.
    void make_menus()
    {
        mru_reset();
        plat::HMENU bar = plat::CreateMenu();
        for (int i = 0; i < 10; ++i) {
            plat::HMENU pop = plat::CreatePopupMenu();
            if (i == 0) {
                plat::AppendMenu(pop, plat::MF_STRING, 100, "&New");
                plat::AppendMenu(pop, plat::MF_STRING, 151, "E&xit");
            }
            if (i == 9) {
                plat::AppendMenu(pop, plat::MF_STRING, 801, "&Stop");
                plat::AppendMenu(pop, plat::MF_STRING, 810, "Clear Markers");
            }
            plat::AppendMenu(bar, plat::MF_POPUP, reinterpret_cast<plat::UINT_PTR>(pop), "x");
        }
        state->window->menus[kEditorCam] = bar;
    }
    std::vector<std::string> menu_texts(int position)
    {
        std::vector<std::string> out;
        plat::HMENU sub = plat::GetSubMenu(state->window->menus[kEditorCam], position);
        for (int i = 0; i < plat::GetMenuItemCount(sub); ++i) {
            char text[300] = {};
            plat::UINT id = plat::GetMenuItemID(sub, i);
            plat::GetMenuString(sub, static_cast<plat::UINT>(i), text, sizeof text, plat::MF_BYPOSITION);
            out.push_back(std::to_string(static_cast<int>(id)) + ":" + text);
        }
        return out;
    }
    std::string dir() { return home.file("jobs/"); }
    std::string make_job(const std::string& name, const std::string& text)
    {
        mkdir(dir().c_str(), 0777);
        write_file(dir() + name, text);
        return dir() + name;
    }
};

// ---- backups ----------------------------------------------------------------------

void fcmd_write_through_backup(const std::string& path, const std::string& text)
{
    std::FILE* f = file_open_write_backup(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

TEST_F(FrameFileCmds, SecondWriteKeepsTheFirstVersionAndAThirdReplacesIt)
{
    std::string a = make_job("a.pcb", "");
    std::remove(a.c_str());
    fcmd_write_through_backup(a, "version 1\n");
    EXPECT_FALSE(exists(dir() + "backup"));
    fcmd_write_through_backup(a, "version 2\n");
    EXPECT_EQ(read_file(dir() + "backup/a.pcb"), "version 1\n");
    write_file(dir() + "v1", "version 1\n");
    EXPECT_EQ(frame_test::run("cmp -s '" + dir() + "backup/a.pcb' '" + dir() + "v1'"), 0);
    fcmd_write_through_backup(a, "version 3\n");
    EXPECT_EQ(read_file(dir() + "backup/a.pcb"), "version 2\n");
    EXPECT_EQ(read_file(a), "version 3\n");
}

TEST_F(FrameFileCmds, BackupsOffRotateNothing)
{
    pref_set_backup(0, "");
    std::string a = make_job("a.pcb", "old\n");
    fcmd_write_through_backup(a, "new\n");
    EXPECT_FALSE(exists(dir() + "backup"));
    EXPECT_EQ(read_file(a), "new\n");
}

TEST_F(FrameFileCmds, BackupDirectoryWithAMissingParentRefusesTheWrite)
{
    pref_set_backup(1, (home.path() + "no/such/place").c_str());
    std::string a = make_job("a.pcb", "keep me\n");
    EXPECT_EQ(file_open_write_backup(a.c_str(), "w"), nullptr);
    EXPECT_EQ(read_file(a), "keep me\n");
    // A file that does not exist yet needs no backup and is written.
    fcmd_write_through_backup(dir() + "new.pcb", "fresh\n");
    EXPECT_EQ(read_file(dir() + "new.pcb"), "fresh\n");
    // Reading never touches backups.
    std::FILE* r = file_open_write_backup(a.c_str(), "r");
    ASSERT_NE(r, nullptr);
    std::fclose(r);
}

TEST_F(FrameFileCmds, BackupDirectoryPreferenceIsUsedWithoutItsTrailingSlash)
{
    pref_set_backup(1, (home.path() + "saved/").c_str());
    std::string a = make_job("b.pcb", "one\n");
    fcmd_write_through_backup(a, "two\n");
    EXPECT_EQ(read_file(home.file("saved/b.pcb")), "one\n");
}

// The backup accessors decide where an overwritten file goes: backup/
// beside it, or the folder set.
TEST_F(FrameFileCmds, BackupAccessorsChooseTheFolder)
{
    backup_set_enabled(1);
    backup_set_dir("");
    std::string a = make_job("c.pcb", "first\n");
    fcmd_write_through_backup(a, "second\n");
    EXPECT_EQ(read_file(dir() + "backup/c.pcb"), "first\n");
    backup_set_dir((home.path() + "kept").c_str());
    fcmd_write_through_backup(a, "third\n");
    EXPECT_EQ(read_file(home.file("kept/c.pcb")), "second\n");
    EXPECT_EQ(read_file(a), "third\n");
    backup_set_enabled(0);
    fcmd_write_through_backup(a, "fourth\n");
    EXPECT_EQ(read_file(home.file("kept/c.pcb")), "second\n");
    EXPECT_EQ(read_file(a), "fourth\n");
}

// Clearing the job for another design arms the covered-data defaults again.
TEST_F(FrameFileCmds, JobResetArmsTheCoveredDataDefaults)
{
    CvdChoices c{};
    cvd_load_defaults(state, &c);
    ASSERT_EQ(cvd_defaults_armed(), 0);
    app_job_reset(state);
    EXPECT_EQ(cvd_defaults_armed(), 1);
}

// ---- saving -----------------------------------------------------------------------------

TEST_F(FrameFileCmds, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    std::string a = make_job("a.pcb", "old design\n");
    const std::set<std::string> before = fcmd_dir_list(dir());
    file_set_design_io(fcmd_read_ok, fcmd_write_fails);
    plat::expect_box("Error writing file (28) : No space left on device", plat::kDefaultButton);
    EXPECT_EQ(file_save_as_path(state, a.c_str()), 0);
    EXPECT_EQ(read_file(a), "old design\n");
    EXPECT_EQ(fcmd_dir_list(dir()), before);
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_EQ(plat::ui_log().back().caption, "File save");
    EXPECT_STREQ(mru_design_entry(0), "");
}

TEST_F(FrameFileCmds, SaveReplacesTheFileKeepsTheOldOneAndRemembersTheName)
{
    std::string a = make_job("a.pcb", "old design\n");
    state->current_editor = kEditorPanel;
    state->settings->modified[kEditorCam] = 1;
    g_fcmd_design = "new design\n";
    EXPECT_EQ(file_save_as_path(state, a.c_str()), 1);
    EXPECT_EQ(read_file(a), "new design\n");
    EXPECT_EQ(read_file(dir() + "backup/a.pcb"), "old design\n");
    EXPECT_EQ(fcmd_dir_list(dir()), (std::set<std::string>{"a.pcb", "backup"}));
    EXPECT_STREQ(state->file_names[kEditorPanel], a.c_str());
    EXPECT_STREQ(state->file_names[kEditorCam], a.c_str());
    EXPECT_EQ(state->settings->modified[kEditorCam], 0);
    EXPECT_STREQ(mru_design_entry(0), a.c_str());
}

TEST_F(FrameFileCmds, AutobackupWritesBesideTheDesignAndRotates)
{
    std::string a = make_job("a.pcb", "x");
    str_copy_n(state->file_names[kEditorCam], a.c_str(), kPathSize);
    g_fcmd_design = "first\n";
    file_autobackup(state);
    g_fcmd_design = "second\n";
    file_autobackup(state);
    EXPECT_EQ(read_file(dir() + "savekorvel.cam"), "second\n");
    EXPECT_EQ(read_file(dir() + "backup/savekorvel.cam"), "first\n");
    file_set_design_io(fcmd_read_ok, fcmd_write_fails);
    plat::expect_box("Error writing file", plat::kDefaultButton);
    file_autobackup(state);
    EXPECT_EQ(plat::ui_log().back().caption, "Autobackup");
    EXPECT_EQ(read_file(dir() + "savekorvel.cam"), "second\n");
}

// ---- opening ----------------------------------------------------------------------------

TEST_F(FrameFileCmds, FailedOpenKeepsTheCurrentDesign)
{
    std::string good = make_job("good.pcb", "GOOD\n");
    std::string bad = make_job("bad.pcb", "BAD data\n");
    ASSERT_EQ(file_open_design(state, good.c_str()), 1);
    EXPECT_EQ(g_fcmd_design, "GOOD\n");
    EXPECT_STREQ(state->file_names[kEditorCam], good.c_str());
    state->settings->modified[kEditorCam] = 1;
    EXPECT_EQ(file_open_design(state, bad.c_str()), 0);
    EXPECT_EQ(g_fcmd_design, "GOOD\n");
    EXPECT_STREQ(state->file_names[kEditorCam], good.c_str());
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    EXPECT_STREQ(mru_design_entry(0), good.c_str());
    EXPECT_STREQ(mru_design_entry(1), "");
}

TEST_F(FrameFileCmds, OpeningAMissingFileChangesNothing)
{
    plat::expect_box("This file cannot be found.", plat::kDefaultButton);
    EXPECT_EQ(file_open_design(state, (dir() + "nothing.pcb").c_str()), 0);
    EXPECT_EQ(plat::ui_log().back().caption, "File Open");
    EXPECT_EQ(g_fcmd_design, "ORIGINAL\n");
}

// File New in the Panel editor starts the panel again: only the Panel
// editor's modified flag is cleared.
TEST_F(FrameFileCmds, NewPanelClearsOnlyThePanelEditorsModifiedFlag)
{
    for (int editor = 0; editor < kEditorCount; ++editor)
        state->settings->modified[editor] = 1;
    EXPECT_EQ(file_new_panel(state), 1);
    for (int editor = 0; editor < kEditorCount; ++editor)
        EXPECT_EQ(state->settings->modified[editor], editor == kEditorPanel ? 0 : 1) << editor;
    for (int editor = 0; editor < kEditorCount; ++editor)
        state->settings->modified[editor] = 0;
    EXPECT_EQ(file_new_panel(nullptr), 0);
}

// ---- recent-file lists ----------------------------------------------------------------

std::vector<std::string> fcmd_ini_section(const std::string& file, const std::string& section)
{
    // configparser reads the settings file on its own; keys come back in
    // file order as "key=value".
    std::string out = file + ".section";
    std::string cmd = "/usr/bin/python3 -c \"import configparser,sys\n"
                      "c=configparser.ConfigParser(interpolation=None)\n"
                      "c.read(sys.argv[1])\n"
                      "open(sys.argv[3],'w').write(''.join(k+'='+v+chr(10) for k,v in c[sys.argv[2]].items()) "
                      "if c.has_section(sys.argv[2]) else '')\" '" +
                      file + "' '" + section + "' '" + out + "'";
    EXPECT_EQ(frame_test::run(cmd), 0);
    std::vector<std::string> lines;
    std::string text = read_file(out), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

TEST_F(FrameFileCmds, DesignListOrderMoveToFrontLimitAndMenu)
{
    make_menus();
    mru_design_init(state);
    EXPECT_EQ(menu_texts(0), (std::vector<std::string>{"100:&New", "151:E&xit"}));
    std::vector<std::string> files;
    for (int i = 1; i <= 7; ++i)
        files.push_back(make_job("f" + std::to_string(i) + ".pcb", "x"));
    for (int i = 0; i < 6; ++i)
        mru_design_push(state, files[i].c_str());
    // f6 newest first; then f3 again moves to the front without a second item.
    mru_design_push(state, files[2].c_str());
    std::vector<std::string> want = {files[2], files[5], files[4], files[3], files[1], files[0]};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mru_design_entry(i), want[i]) << i;
    // The seventh new file drops the oldest.
    mru_design_push(state, files[6].c_str());
    want = {files[6], files[2], files[5], files[4], files[3], files[1]};
    std::vector<std::string> keys;
    for (int i = 0; i < 6; ++i)
        keys.push_back("mrupcb" + std::to_string(i + 1) + "=" + want[i]);
    EXPECT_EQ(fcmd_ini_section(path_settings_file(), "MruFiles"), keys);
    std::vector<std::string> menu = menu_texts(0);
    ASSERT_EQ(menu.size(), 9u);
    EXPECT_EQ(menu[0], "100:&New");
    for (int i = 0; i < 6; ++i) {
        char fitted[kPathSize] = {};
        ui_fit_path(state, want[static_cast<size_t>(i)].c_str(), fitted);
        EXPECT_EQ(menu[static_cast<size_t>(i) + 1], std::to_string(910 + i) + ":&" + std::to_string(i + 1) + ": " + fitted);
    }
    EXPECT_EQ(menu[7].substr(0, 2), "0:");  // the separator
    EXPECT_EQ(menu[8], "151:E&xit");
}

// One file is one entry, by whichever name it came: relative to the
// working folder, with "." and ".." steps, or full.
TEST_F(FrameFileCmds, DesignListHoldsAFileOnceByWhicheverNameItCame)
{
    make_menus();
    mru_design_init(state);
    const std::string a = make_job("a.pcb", "x"), b = make_job("b.pcb", "x");
    const std::string relative = std::filesystem::relative(a).string();
    const std::string folder = std::filesystem::path(a).parent_path().string();
    const std::string dotted = folder + "/./sub/../a.pcb";
    mru_design_push(state, a.c_str());
    mru_design_push(state, b.c_str());
    for (const std::string& name : {relative, dotted}) {
        SCOPED_TRACE(name);
        mru_design_push(state, name.c_str());
        EXPECT_EQ(mru_design_entry(0), a);
        EXPECT_EQ(mru_design_entry(1), b);
        EXPECT_STREQ(mru_design_entry(2), "");
        mru_design_push(state, b.c_str());
    }
    // a list saved with both names of one file loads it once
    mru_reset();
    ini_write("MruFiles", nullptr, nullptr);
    ini_write("MruFiles", "mrupcb1", relative.c_str());
    ini_write("MruFiles", "mrupcb2", a.c_str());
    ini_write("MruFiles", "mrupcb3", b.c_str());
    mru_design_init(state);
    EXPECT_EQ(mru_design_entry(0), a);
    EXPECT_EQ(mru_design_entry(1), b);
    EXPECT_STREQ(mru_design_entry(2), "");
}

TEST_F(FrameFileCmds, DeletedFilesAreDroppedAtStartUp)
{
    make_menus();
    std::string a = make_job("a.pcb", "x"), c = make_job("c.pcb", "x");
    ini_write("MruFiles", "mrupcb1", a.c_str());
    ini_write("MruFiles", "mrupcb2", (dir() + "gone.pcb").c_str());
    ini_write("MruFiles", "mrupcb3", c.c_str());
    mru_design_init(state);
    EXPECT_STREQ(mru_design_entry(0), a.c_str());
    EXPECT_STREQ(mru_design_entry(1), c.c_str());
    EXPECT_STREQ(mru_design_entry(2), "");
    EXPECT_EQ(menu_texts(0).size(), 5u);
    mru_design_save(state);
    EXPECT_EQ(fcmd_ini_section(path_settings_file(), "MruFiles"),
              (std::vector<std::string>{"mrupcb1=" + a, "mrupcb2=" + c}));
}

TEST_F(FrameFileCmds, MacroListKeepsFiveUnderTheMacroMenu)
{
    make_menus();
    mru_macro_init(state);
    std::vector<std::string> files;
    for (int i = 1; i <= 6; ++i) {
        files.push_back(make_job("m" + std::to_string(i) + ".mac", "x"));
        mru_macro_push(state, files.back().c_str());
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 5; ++i)
        keys.push_back("mrumacro" + std::to_string(i + 1) + "=" + files[static_cast<size_t>(5 - i)]);
    EXPECT_EQ(fcmd_ini_section(path_settings_file(), "MacroMruFiles"), keys);
    std::vector<std::string> menu = menu_texts(9);
    ASSERT_EQ(menu.size(), 8u);
    EXPECT_EQ(menu[1].substr(0, 4), "825:");
    EXPECT_EQ(menu[5].substr(0, 4), "829:");
    EXPECT_EQ(menu[7], "810:Clear Markers");
}

TEST_F(FrameFileCmds, RecentEntryWhoseFileVanishedGivesABox)
{
    make_menus();
    mru_design_init(state);
    std::string a = make_job("a.pcb", "x");
    mru_design_push(state, a.c_str());
    std::remove(a.c_str());
    plat::expect_box(a, plat::kDefaultButton);
    EXPECT_EQ(mru_open_command(state, 910), 1);
    EXPECT_EQ(mru_open_command(state, 911), 0);
}

TEST_F(FrameFileCmds, OverwriteQuestionAnswersByTheCheckedButton)
{
    struct Case {
        int button;  // 0: leave the first checked
        int answer;
    };
    for (Case c : {Case{0, 0}, Case{1211, 1}, Case{1212, 2}}) {
        std::vector<plat::UiAction> acts = {plat::ui::call([](plat::HWND d) {
            EXPECT_EQ(frame_ui::item_text(d, 1200), "File: out.gbr Already Exists");
            EXPECT_TRUE(plat::IsDlgButtonChecked(d, 1210));
        })};
        if (c.button)
            acts.push_back(plat::ui::check(c.button));
        acts.push_back(plat::ui::click(1998));
        plat::expect_dialog("FILE_OVERWRITE_DLG", acts);
        EXPECT_EQ(file_overwrite_ask(state, "out.gbr"), c.answer) << c.button;
    }
}

// ---- logs -------------------------------------------------------------------------------

// Time stamps become YYYY/MM/DD HH:MM:SS and the program identification
// line of the header (the second line) becomes "' IDENT".
std::string fcmd_mask_times(const std::string& text)
{
    std::string out;
    size_t i = 0;
    int number = 0;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        std::string line = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (line.size() >= 20 && line[4] == '/' && line[7] == '/' && line[13] == ':' && line[16] == ':')
            line = "YYYY/MM/DD HH:MM:SS" + line.substr(19);
        if (++number == 2 && line.rfind("' ", 0) == 0)
            line = "' IDENT";
        out += line;
        if (end == std::string::npos)
            break;
        out += '\n';
        i = end + 1;
    }
    return out;
}

TEST_F(FrameFileCmds, SummaryLogOverAnExistingFilePutsTheNewSessionFirst)
{
    std::string name = home.file("summary.log");
    write_file(name, "' old header\n2020/01/01 10:00:00 old event\n");
    ASSERT_EQ(log_summary_on(state, name.c_str()), 1);
    log_summary_text(state, "first event");
    const char* texts[3] = {"Board ", "  ", "checked"};
    log_summary_entry(state, 3, texts);
    log_summary_off(state);
    EXPECT_FALSE(exists(name + ".tmp"));
    std::string golden = read_file(frame_test::source_root() + "tests/golden/boardshop/summary_log.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(fcmd_mask_times(read_file(name)), golden);
}

TEST_F(FrameFileCmds, LogNamesLongerThanAPathAreRefused)
{
    std::string name = home.path() + std::string(300, 'n');
    plat::expect_box("Failed to open file, turning logging off.", plat::kDefaultButton);
    EXPECT_EQ(log_summary_on(state, name.c_str()), 0);
    EXPECT_EQ(plat::ui_log().back().caption, "Summary Logging");
    EXPECT_EQ(log_summary_is_on(), 0);
    plat::expect_box("Failed to open file, turning logging off.", plat::kDefaultButton);
    EXPECT_EQ(log_data_on(state, name.c_str()), 0);
    EXPECT_EQ(plat::ui_log().back().caption, "Data Logging");
    EXPECT_EQ(log_data_is_on(), 0);
}

TEST_F(FrameFileCmds, DataLogRecordsSkipBlankRowsAndLinesAppend)
{
    std::string name = home.file("data.log");
    // A query while logging is off leaves nothing behind.
    log_data_record_set(state, 1400, "ignored");
    ASSERT_EQ(log_data_on(state, name.c_str()), 1);
    log_data_write(state, "free line");
    log_data_record_set(state, 0, "Query Net");
    log_data_record_set(state, 1400, "Name:");
    log_data_record_set(state, 1420, "GND");
    log_data_record_set(state, 1421, "only value");
    log_data_record_set(state, 1403, "  ");
    log_data_record_set(state, 1437, "out of range");
    log_data_record_write(state);
    log_data_off(state);
    log_data_write(state, "after off");
    EXPECT_EQ(fcmd_mask_times(read_file(name)), "' Vantorix Data Log File Version: 1.0\n' IDENT\nfree line\nQuery Net\nName: GND\n only value\n\n");
}

// ---- unit dialog and formats ------------------------------------------------------------

TEST_F(FrameFileCmds, UnitDialogMetricRecordsTheSettingCommandsInOrder)
{
    state->settings->unit_system = 0;
    state->settings->resolution = 10;
    plat::expect_dialog("UNIT_DLG", {plat::ui::call([](plat::HWND d) {
                                         EXPECT_TRUE(plat::IsDlgButtonChecked(d, 2201));
                                         EXPECT_TRUE(plat::IsDlgButtonChecked(d, 2204));
                                     }),
                                     plat::ui::check(2202), plat::ui::call([](plat::HWND d) {
                                         EXPECT_TRUE(plat::IsDlgButtonChecked(d, 2205));
                                     }),
                                     plat::ui::click(2208)});
    EXPECT_EQ(ui_unit_dialog(state), 1);
    // Refreshing the indicators re-applies object snap through its setter,
    // which records it while no macro plays.
    EXPECT_EQ(fcmd_macro_lines(), (std::vector<std::string>{"setunit@ 1", "update_dcodebar@", "update_buttonbars@",
                                                           "setsnap@ 0", "setresolution@ 100", "update_dcodebar@"}));
}

TEST_F(FrameFileCmds, UnitDialogOkWithoutChangesRecordsNothing)
{
    state->settings->unit_system = 1;
    state->settings->resolution = 1000;
    plat::expect_dialog("UNIT_DLG", {plat::ui::call([](plat::HWND d) {
                                         EXPECT_TRUE(plat::IsDlgButtonChecked(d, 2202));
                                         EXPECT_TRUE(plat::IsDlgButtonChecked(d, 2206));
                                     }),
                                     plat::ui::click(2208)});
    EXPECT_EQ(ui_unit_dialog(state), 0);
    EXPECT_TRUE(fcmd_macro_lines().empty());
}

TEST_F(FrameFileCmds, UnitDialogClosesOnEscapeWithoutChanges)
{
    state->settings->unit_system = 0;
    state->settings->resolution = 10;
    plat::expect_dialog("UNIT_DLG", {plat::ui::check(2202), plat::ui::key(plat::VK_ESCAPE)});
    EXPECT_EQ(ui_unit_dialog(state), 0);
    EXPECT_TRUE(fcmd_macro_lines().empty());
    EXPECT_EQ(state->settings->unit_system, 0);
}

TEST_F(FrameFileCmds, FormatTypeAppliesTheExtendedOptionRule)
{
    OutputFormats& f = state->settings->formats;
    f.type[0] = 0;
    f.ext_requested = 1;
    f.ext_effective = 0;
    state->current_editor = kEditorCam;
    state->settings->modified[kEditorCam] = 0;
    fmt_set_type(state, 0, 1);
    EXPECT_EQ(f.ext_effective, 1);
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    state->settings->modified[kEditorCam] = 0;
    f.ext_effective = 0;
    fmt_set_type(state, 0, 1);  // unchanged: not modified, the rule still applies
    EXPECT_EQ(state->settings->modified[kEditorCam], 0);
    EXPECT_EQ(f.ext_effective, 1);
    fmt_set_type(state, 0, 3);
    EXPECT_EQ(f.ext_effective, 1);
    fmt_set_type(state, 0, 0);
    EXPECT_EQ(f.ext_effective, 0);
}

TEST_F(FrameFileCmds, FormatKindsOutOfRangeAreIgnored)
{
    const OutputFormats before = state->settings->formats;
    for (int kind : {-1, 3, 1000000}) {
        fmt_set_unit(state, kind, 1);
        fmt_set_zero(state, kind, 2);
        fmt_set_mode(state, kind, 1);
        fmt_set_type(state, kind, 5);
        fmt_set_digits(state, kind, 3, 5);
    }
    EXPECT_EQ(std::memcmp(&before, &state->settings->formats, sizeof before), 0);
}

TEST_F(FrameFileCmds, FormatDescriptionAndSmallSetters)
{
    app_option_tables_fill();
    OutputFormats& f = state->settings->formats;
    fmt_set_type(state, 0, 1);
    fmt_set_digits(state, 0, 2, 4);
    fmt_set_zero(state, 0, 0);
    fmt_set_mode(state, 0, 0);
    fmt_set_unit(state, 0, 0);
    EXPECT_STREQ(fmt_describe(state, 1), "RS274-X: 2.4 Leading Abs Inch");
    EXPECT_STREQ(fmt_describe(state, 0), "RS274-X");
    fmt_set_type(state, 0, 9);
    EXPECT_STREQ(fmt_describe(state, 1), "IPC350");
    EXPECT_STREQ(fmt_type_name(4), "");
    EXPECT_STREQ(fmt_type_name(11), "");
    f.import_polarity = 1;
    set_import_polarity(state, 0);
    set_import_polarity(state, 2);
    EXPECT_EQ(f.import_polarity, 1);
    set_import_polarity(state, -1);
    EXPECT_EQ(f.import_polarity, -1);
    set_import_poly_exterior(state, std::string(100, 'e').c_str());
    EXPECT_EQ(std::string(f.poly_exterior), std::string(79, 'e'));
    set_net_extract(state, 4);
    EXPECT_EQ(f.net_extract, 4);
}

// ---- system variables ----------------------------------------------------------------

int g_fcmd_getter_calls = 0;

SysVarValue* fcmd_get_time(SysVarValue* v, AppState*)
{
    ++g_fcmd_getter_calls;
    std::strcpy(reinterpret_cast<char*>(v->words), "Tue Dec 15 02:00:00 2026");
    return v;
}

SysVarValue* fcmd_get_memory(SysVarValue* v, AppState*)
{
    ++g_fcmd_getter_calls;
    v->words[0] = 4096;
    return v;
}

const SysVarRow kFcmdRows[] = {
    {"time!", 2, fcmd_get_time},
    {"data_memory!", 0, fcmd_get_memory},
    {"flagged!", static_cast<std::int32_t>(0x80000001u), fcmd_get_memory},
    {nullptr, 0, nullptr},
};

TEST(FrameSysVars, FindIgnoresCaseAndValueChecksTheRow)
{
    sysvar_use_table(kFcmdRows);
    g_fcmd_getter_calls = 0;
    EXPECT_EQ(sysvar_count(), 3);
    EXPECT_EQ(sysvar_find("TIME!"), 1);
    EXPECT_EQ(sysvar_find("Data_Memory!"), 2);
    EXPECT_EQ(sysvar_find("time"), 0);
    SysVarValue v{};
    v.words[0] = 77;
    EXPECT_EQ(sysvar_value(nullptr, 0, &v), 0);
    EXPECT_EQ(sysvar_value(nullptr, 4, &v), 0);
    EXPECT_EQ(g_fcmd_getter_calls, 0);
    EXPECT_EQ(v.words[0], 77);
    EXPECT_EQ(sysvar_value(nullptr, 2, &v), 0);
    EXPECT_EQ(v.words[0], 4096);
    EXPECT_EQ(sysvar_value(nullptr, 1, &v), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(v.words), "Tue Dec 15 02:00:00 2026");
    EXPECT_EQ(sysvar_value(nullptr, 3, &v), 1);  // the top bit of the type is cleared
    EXPECT_EQ(g_fcmd_getter_calls, 3);
    sysvar_use_table(nullptr);
}

TEST(FrameSysVars, NcQueryValuesAreSetByTheirMacroCommands)
{
    cmd_macro_exec(nullptr, 10958, 12, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(nullptr, 10822, 3, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(nullptr, 11189, 40, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(sysvar_tool_ref(), 12);
    EXPECT_EQ(sysvar_tool_table(), 3);
    EXPECT_EQ(sysvar_hit_number(), 40);
    nc_cursor_set_toolref(0);
    nc_cursor_set_table(0);
    nc_cursor_set_drillhit(0);
    EXPECT_EQ(sysvar_tool_ref() + sysvar_tool_table() + sysvar_hit_number(), 0);
}

}  // namespace
