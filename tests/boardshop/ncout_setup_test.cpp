// The NC output settings: the setters' macro commands, their values through
// a settings save and load, and the drill and mill set-up dialogs with their
// Header, Tools and Data pages driven by script (the commands recorded, in
// their order, and the defaults question).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "nced_fixture.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

// One inch in the units the settings store. The dialog tests convert with it: a typed 1.5 must be
// stored as 3 * 12700000 / 2 = 19050000.
constexpr std::int32_t kNcoInch = 12700000;

// Fixture for tests that change the output settings both directly and through the dialogs. It
// copies the formats and output options before each test and puts them back afterwards, so tests
// stay independent, and it hooks the command trace so a test can compare the recorded commands as
// strings.
class NcOutSetup : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        saved_formats = state->settings->formats;
        saved_output = state->settings->output;
        // Slot 1 is the drill and slot 2 the mill in the arrays indexed like this one, whereas the
        // arrays in OutputOptions use 0 and 1. Starting from 0 lets the mill Data page test see
        // its own change to 1.
        for (int slot : {1, 2})
            state->settings->export_modal[slot] = 0;
        // Empties the shared list after the base set-up and before hooking the trace, so a test's
        // list starts with its own first command.
        nced_test::posted_all().clear();
        cmd_macro_set_trace(nced_test::trace_all);
    }
    void TearDown() override
    {
        // The hook is a global, so it comes out before the state is restored and the base fixture
        // torn down; nothing after this point is recorded for this test.
        cmd_macro_set_trace(nullptr);
        state->settings->formats = saved_formats;
        state->settings->output = saved_output;
        // Unlike the formats and output options, the board-level offsets are zeroed and not put
        // back from a copy, so a test cannot count on offsets that were there before it.
        for (MachineOffset& m : state->settings->offsets_design)
            m = MachineOffset{0, 0, 0};
        // The base tear-down goes last because the lines above still work through state.
        nced_test::Fixture::TearDown();
    }
    OutputFormats saved_formats{};
    OutputOptions saved_output{};
    // Returns a reference to the live options: writing through it changes the state, and a
    // reference kept from it shows later changes too. Take a copy by value when the old values are
    // needed.
    OutputOptions& out() { return state->settings->output; }
    static bool visible(plat::HWND dlg, int id) { return plat::IsWindowVisible(plat::GetDlgItem(dlg, id)) != 0; }
    static bool enabled(plat::HWND dlg, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0; }
};

// ---- setters ----

struct NcoSetterCase {
    // One row of the setter table: run performs the calls, value reads the result back as text,
    // and the two are compared with expected. The text in what is printed on failure, to tell the
    // rows apart.
    const char* what;
    std::function<void(AppState*)> run;
    std::function<std::string(AppState*)> value;
    std::string expected;
};

// Turns numbers into decimal text so that rows with numbers, names or several fields can share one
// string comparison.
std::string nco_int(std::int32_t v) { return std::to_string(v); }

TEST_F(NcOutSetup, SettersStoreTheirValues)
{
    // Both strings are longer than the fields that take them: 300 characters against 260 for a
    // header name, 120 against 79 for the added line. The rows capture them by reference, so they
    // must outlive the table.
    std::string long_name(300, 'h');
    std::string long_line(120, 'm');
    const std::vector<NcoSetterCase> cases = {
        {"drill header source", [](AppState* a) { mc_nc_set_generate_header(a, 0, 1); },
         [](AppState* a) { return nco_int(a->settings->output.generate_header[0]); }, "1"},
        {"mill tool source", [](AppState* a) { mc_nc_set_generate_tools(a, 1, 1); },
         [](AppState* a) { return nco_int(a->settings->output.generate_tools[1]); }, "1"},
        {"mill header name", [](AppState* a) { mc_nc_set_header_file(a, 1, "c:\\nc\\mill.hdr"); },
         [](AppState* a) { return std::string(a->settings->output.header[1]); }, "c:\\nc\\mill.hdr"},
        {"header name cut at 260", [&](AppState* a) { mc_nc_set_header_file(a, 0, long_name.c_str()); },
         [](AppState* a) { return std::string(a->settings->output.header[0]); }, std::string(260, 'h')},
        {"no text clears the tool file",
         [](AppState* a) {
             // A name goes in first, so the empty result proves that the null pointer cleared it
             // and not that the field was empty from the start.
             mc_nc_set_tool_file(a, 0, "tools.txt");
             mc_nc_set_tool_file(a, 0, nullptr);
         },
         [](AppState* a) { return std::string(a->settings->output.tools_file[0]); }, ""},
        {"trailer name", [](AppState* a) { mc_nc_set_trailer_file(a, 1, "end.txt"); },
         [](AppState* a) { return std::string(a->settings->output.trailer_file[1]); }, "end.txt"},
        {"version 3", [](AppState* a) { mc_nc_set_version(a, 0, 3); },
         [](AppState* a) { return nco_int(a->settings->output.excellon_ver[0]); }, "3"},
        {"versions 0 and 9 ignored",
         [](AppState* a) {
             // Storing 4 first gives the ignored calls something to disturb. A setter that clamped
             // or reset on 0 or 9 would leave another number.
             mc_nc_set_version(a, 1, 4);
             mc_nc_set_version(a, 1, 0);
             mc_nc_set_version(a, 1, 9);
         },
         [](AppState* a) { return nco_int(a->settings->output.excellon_ver[1]); }, "4"},
        {"T00 5 stores 1", [](AppState* a) { mc_nc_set_t00(a, 1, 5); },
         [](AppState* a) { return nco_int(a->settings->output.excellon_t00[1]); }, "1"},
        {"T00 of another slot ignored", [](AppState* a) { mc_nc_set_t00(a, 2, 1); },
         [](AppState* a) { return nco_int(a->settings->output.excellon_t00[0]); }, "0"},
        {"drill tool switches in their order",
         [](AppState* a) {
             // Each switch gets a different value, so the joined digits show which element each
             // setter writes. If the first two were swapped the text would read 2134567.
             mc_nc_exp_drill_detect(a, 1);
             mc_nc_exp_drill_atc(a, 2);
             mc_nc_exp_drilltool_infeed(a, 3);
             mc_nc_exp_drilltool_retract(a, 4);
             mc_nc_exp_drilltool_RPMs(a, 5);
             mc_nc_exp_drilltool_MaxHits(a, 6);
             mc_nc_exp_drill_Exc_decimals(a, 7);
         },
         [](AppState* a) {
             std::string s;
             for (int v : a->settings->output.drill_tool)
                 s += nco_int(v);
             return s;
         },
         "1234567"},
        {"mill tool switches in their order",
         [](AppState* a) {
             // Six setters fill an array of seven. Element 5, which holds the maximum hits for the
             // drill, has no setter here and stays 0, while the decimals switch still goes to
             // element 6; hence 1111101.
             mc_nc_exp_mill_detect(a, 1);
             mc_nc_exp_mill_atc(a, 1);
             mc_nc_exp_milltool_infeed(a, 1);
             mc_nc_exp_milltool_retract(a, 1);
             mc_nc_exp_milltool_RPMs(a, 1);
             mc_nc_exp_mill_Exc_decimals(a, 1);
         },
         [](AppState* a) {
             std::string s;
             for (int v : a->settings->output.mill_tool)
                 s += nco_int(v);
             return s;
         },
         "1111101"},
        {"tooling offset forms",
         [](AppState* a) {
             mc_nc_exp_drill_Exc_toolingoffset(a, 1);
             mc_nc_exp_mill_Exc_toolingoffset(a, 0);
         },
         [](AppState* a) { return nco_int(a->settings->output.exc_offset[0]) + nco_int(a->settings->output.exc_offset[1]); },
         "10"},
        {"feed rate, drills in mill output, step and repeat",
         [](AppState* a) {
             // The last two calls share one array: the order goes to nc_sr[0] and the on switch to
             // nc_sr[1], which gives the 31 at the end of the expected text.
             mc_nc_exp_mill_SM_feedrate(a, 254000);
             mc_nc_exp_mill_IncludeDrills(a, 1);
             mc_nc_exp_nc_SR_order(a, 3);
             mc_nc_exp_nc_use_SR(a, 1);
         },
         [](AppState* a) {
             const OutputOptions& o = a->settings->output;
             return nco_int(o.sm_feedrate) + " " + nco_int(o.include_drills) + " " + nco_int(o.nc_sr[0]) +
                    nco_int(o.nc_sr[1]);
         },
         "254000 1 31"},
        {"board-level origin offsets set and cleared",
         [](AppState* a) {
             // Clearing resets only the number: slot 2 reads 0 300 400 afterwards, so a number of
             // 0, and not zero coordinates, marks an offset as unset. The last figure checks that
             // the panel offsets were left alone.
             mc_10473(a, 1, 100, 200);
             mc_10473(a, 2, 300, 400);
             mc_10474(a, 2);
         },
         [](AppState* a) {
             const MachineOffset* m = a->settings->offsets_design;
             return nco_int(m[1].number) + " " + nco_int(m[1].x) + " " + nco_int(m[1].y) + " " +
                    nco_int(m[2].number) + " " + nco_int(m[2].x) + " " + nco_int(m[2].y) + " " +
                    nco_int(a->settings->offsets_panel[1].number);
         },
         "1 100 200 0 300 400 0"},
        {"mill commands: 10472 takes 32/33 and 45/46 only",
         [](AppState* a) {
             // 33 lands in element 1 and 46 in element 2. The 34 and 47 that follow must change
             // neither, and since they come later, a setter that accepted them would overwrite the
             // good values. The other three commands fill elements 0, 3 and 4.
             mc_10472(a, 33);
             mc_10472(a, 46);
             mc_10472(a, 34);
             mc_10472(a, 47);
             mc_10479(a, 7);
             mc_10471(a, 9);
             mc_10469(a, 2);
         },
         [](AppState* a) {
             std::string s;
             for (int v : a->settings->output.mill_commands)
                 s += nco_int(v) + " ";
             return s;
         },
         "7 33 46 9 2 "},
        {"10477 stores its text cut at 79 and switches on",
         [&](AppState* a) { mc_10477(a, long_line.c_str()); },
         [](AppState* a) {
             return nco_int(a->settings->output.mill_addline_on) + std::string(a->settings->output.mill_addline);
         },
         "1" + std::string(79, 'm')},
        {"10478 switches it off",
         [](AppState* a) {
             // Switching off must keep the text, so the expected value is a 0 followed by G40.
             mc_10477(a, "G40");
             mc_10478(a);
         },
         [](AppState* a) {
             return nco_int(a->settings->output.mill_addline_on) + std::string(a->settings->output.mill_addline);
         },
         "0G40"},
    };
    for (const NcoSetterCase& c : cases) {
        // Defaults are restored before every row, so no row depends on the one before it. The row
        // for T00 of another slot, for example, needs the drill value to be back at 0.
        app_job_defaults(state);
        c.run(state);
        EXPECT_EQ(c.value(state), c.expected) << c.what;
    }
}

// Sets values in both slots, writes them to a file, resets the state to defaults, reads the file
// back and compares. The values differ from the defaults, so a field missing from the file would
// show up.
TEST_F(NcOutSetup, SetValuesSurviveSaveAndLoad)
{
    mc_nc_set_generate_header(state, 1, 1);
    mc_nc_set_header_file(state, 0, "c:\\nc\\drill.hdr");
    mc_nc_set_tool_file(state, 1, "mill tools.txt");
    mc_nc_set_trailer_file(state, 0, "c:\\nc\\drill end.txt");
    mc_nc_set_trailer_file(state, 1, "mill.end");
    mc_nc_set_version(state, 1, 2);
    mc_nc_set_t00(state, 0, 1);
    mc_nc_exp_drill_atc(state, 1);
    mc_nc_exp_mill_Exc_decimals(state, 1);
    mc_nc_exp_mill_SM_feedrate(state, 127000);
    mc_nc_exp_mill_IncludeDrills(state, 1);
    mc_nc_exp_nc_SR_order(state, 2);
    mc_nc_exp_drill_Exc_toolingoffset(state, 1);
    mc_10473(state, 1, -5000, 6000);
    mc_10472(state, 33);
    mc_10469(state, 2);
    mc_10477(state, "M47 extra line");
    // A copy, not a reference: the reset below would otherwise change the values being compared
    // against.
    const OutputOptions before = out();
    const MachineOffset offset = state->settings->offsets_design[1];

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_write_settings(state, f), 0);
    // Without this reset the read could restore nothing and the checks would still pass on the old
    // values. The next line confirms that the reset really took effect.
    app_job_defaults(state);
    ASSERT_EQ(out().generate_header[1], 0);
    // The file position is at the end after writing, and C also requires a reposition between
    // writing and reading the same stream.
    std::rewind(f);
    dsn_read_settings(state, f);
    std::fclose(f);

    const OutputOptions& after = out();
    EXPECT_EQ(after.generate_header[1], 1);
    EXPECT_STREQ(after.header[0], before.header[0]);
    EXPECT_STREQ(after.tools_file[1], "mill tools.txt");
    // The drill tool file was never set, so it must stay empty; text here would mean the two slots
    // were mixed up on the way through the file.
    EXPECT_STREQ(after.tools_file[0], "");
    EXPECT_STREQ(after.trailer_file[0], "c:\\nc\\drill end.txt");
    EXPECT_STREQ(after.trailer_file[1], "mill.end");
    EXPECT_EQ(after.excellon_ver[1], 2);
    EXPECT_EQ(after.excellon_t00[0], 1);
    EXPECT_EQ(after.drill_tool[1], 1);
    EXPECT_EQ(after.mill_tool[6], 1);
    EXPECT_EQ(after.sm_feedrate, 127000);
    EXPECT_EQ(after.include_drills, 1);
    EXPECT_EQ(after.nc_sr[0], 2);
    EXPECT_EQ(after.exc_offset[0], 1);
    // Compares all five against the copy, because only elements 1 and 4 were set above and the
    // others must come back unchanged too.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after.mill_commands[i], before.mill_commands[i]) << i;
    EXPECT_EQ(after.mill_addline_on, 1);
    EXPECT_STREQ(after.mill_addline, "M47 extra line");
    const MachineOffset& read = state->settings->offsets_design[1];
    EXPECT_EQ(read.number, offset.number);
    // A negative coordinate checks that the sign survives the file.
    EXPECT_EQ(read.x, -5000);
    EXPECT_EQ(read.y, 6000);
}

// ---- the set-up dialogs and their pages ----

TEST_F(NcOutSetup, GenerateHeaderClearsTheNameBeforeTheSource)
{
    str_copy_n(out().header[0], "c:\\nc\\drill.hdr", 261);
    out().generate_header[0] = 0;
    state->settings->formats.type[1] = 5;
    // Starts as the opposite of the expected result, so the check fails if the script never
    // reaches the call. The other flags read from dialogs are set up in the same way.
    bool name_enabled_after = true;
    // 1023 opens the Header page and 1999 then cancels the set-up dialog. A page closed with its
    // own OK, 1998, has already recorded its changes, so cancelling the outer dialog does not undo
    // them.
    plat::expect_dialog("SetupNCDrillDlg", {click(1023), click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {check(2305), call([&](plat::HWND dlg) {
                                           name_enabled_after = enabled(dlg, 2309);
                                       }),
                                       click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_drill_machine(state);
    EXPECT_FALSE(name_enabled_after);
    // The order is part of the check: the emptied name is recorded before the switch to Generate.
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10210:0", "10460:1"}));
    EXPECT_STREQ(out().header[0], "");
    EXPECT_EQ(out().generate_header[0], 1);
}

// Names that differ only in case count as the same file, so OK records nothing. The second half
// types a really different name to show that the same path does record a change.
TEST_F(NcOutSetup, SameHeaderNameInOtherCaseRecordsNothing)
{
    str_copy_n(out().header[1], "C:\\NC\\Mill.hdr", 261);
    plat::expect_dialog("SetupRouterDlg", {click(1023), click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {type(2309, "c:\\nc\\MILL.HDR"), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_mill_machine(state);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(nced_test::posted_all().empty()) << nced_test::posted_all().front();
    plat::expect_dialog("SetupRouterDlg", {click(1023), click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {type(2309, "c:\\nc\\other.hdr"), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_mill_machine(state);
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10211:0:c:\\nc\\other.hdr"}));
}

TEST_F(NcOutSetup, SiebMeyerHidesTheExcellonControls)
{
    state->settings->formats.type[1] = 5;
    std::vector<bool> shown;
    auto look = [&](plat::HWND dlg) {
        for (int id : {3100, 3101, 2316})
            shown.push_back(visible(dlg, id));
    };
    // The page is opened once for each list choice, so it must follow the current selection and
    // not the stored type, which stays 5 throughout. Position 1 hides the three controls and
    // position 0 shows them, giving three false and then three true.
    plat::expect_dialog("SetupNCDrillDlg", {select(1007, 1), click(1023), select(1007, 0), click(1023), click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {call(look), click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {call(look), click(1999)});
    cmd_file_setup_drill_machine(state);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_TRUE(nced_test::posted_all().empty());
    EXPECT_EQ(state->settings->formats.type[1], 5);
}

// Changes something on each page and leaves every one by Cancel or Escape. No defaults question is
// scripted, since it is expected only after a page was closed with OK.
TEST_F(NcOutSetup, CancelRecordsAndAsksNothing)
{
    plat::expect_dialog("SetupRouterDlg", {select(1008, 0), click(1023), click(1024), click(1025), select(1008, 2),
                                           click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {check(2305), check(3100), click(1999)});
    plat::expect_dialog("DRLDATA_DLG", {check(2303), click(1999)});
    plat::expect_dialog("DRLTOOLS_DLG", {check(2307), check(3200), plat::ui::key(plat::VK_ESCAPE)});
    cmd_file_setup_mill_machine(state);
    EXPECT_TRUE(nced_test::posted_all().empty());
    // The command must still be marked as finished when everything was cancelled.
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(NcOutSetup, ToolsPageRecordsItsChangesAndYesSavesDefaults)
{
    out().generate_tools[0] = 0;
    out().parse_tools[0] = 0;
    bool max_hits_on_mill = true;
    plat::expect_dialog("SetupNCDrillDlg", {click(1025), click(1999)});
    plat::expect_dialog("DRLTOOLS_DLG",
                        {type(2310, "tools.txt"), check(3002), check(2307), check(3200), check(3202), check(3203),
                         click(1998)});
    // Answering Yes adds the final 10191:0 to the recorded list; the tests that answer No have no
    // such entry.
    plat::expect_box("Save Defaults?", plat::IDYES);
    cmd_file_setup_drill_machine(state);
    // the name step sees Generate chosen: the empty current name is kept
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10458:1", "10783:1", "10787:1", "10793:1", "10191:0"}));
    // This choice changes the stored option although the list above has no command for it, so it
    // needs a check of its own.
    EXPECT_EQ(out().parse_tools[0], 2);
    plat::expect_dialog("SetupRouterDlg", {click(1025), click(1999)});
    plat::expect_dialog("DRLTOOLS_DLG", {call([&](plat::HWND dlg) { max_hits_on_mill = visible(dlg, 3203); }),
                                         click(1999)});
    cmd_file_setup_mill_machine(state);
    EXPECT_FALSE(max_hits_on_mill);
}

// The browse buttons open the file dialog and put the chosen path in their
// edit; a cancelled dialog leaves the edit as it was.
TEST_F(NcOutSetup, BrowseButtonsPutTheChosenFileInTheEdit)
{
    out().generate_header[0] = 0;
    out().generate_tools[1] = 0;
    str_copy_n(out().tools_file[1], "old.tls", 261);
    // The names contain a semicolon, a space and quotes to check that such characters reach the
    // edit, the recorded command and the stored setting unaltered.
    const std::string header = home.file("drill;1.hdr");
    const std::string tools = home.file("mill 'tools'.hdr");
    frame_test::write_file(header, "M48\n");
    frame_test::write_file(tools, "T01C0.020\n");
    // the file dialog remembers the kind's extension: put it back at the end
    char kind_ext[16] = "";
    nc_file_kind_ext(1019, kind_ext, int(sizeof kind_ext));
    std::string after_cancel, after_pick;
    plat::expect_dialog("SetupNCDrillDlg", {click(1023), click(1999)});
    plat::expect_dialog("DRLHDR_DLG", {click(2312), call([&](plat::HWND dlg) {
                                           after_pick = frame_ui::item_text(dlg, 2309);
                                       }),
                                       click(1998)});
    plat::expect_file("open", {header});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_drill_machine(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(after_pick, header);
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10210:0:" + header}));
    EXPECT_EQ(std::string(out().header[0]), header);

    // The drill half left its command in the list, and the comparison below expects the mill
    // command alone.
    nced_test::posted_all().clear();
    plat::expect_dialog("SetupRouterDlg", {click(1025), click(1999)});
    plat::expect_dialog("DRLTOOLS_DLG", {click(2313), call([&](plat::HWND dlg) {
                                             after_cancel = frame_ui::item_text(dlg, 2310);
                                         }),
                                         click(2313), call([&](plat::HWND dlg) {
                                             after_pick = frame_ui::item_text(dlg, 2310);
                                         }),
                                         click(1998)});
    // The two answers are used in order: the first browse click is cancelled and must leave
    // old.tls in the edit, the second picks the file.
    plat::expect_cancel("open");
    plat::expect_file("open", {tools});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_mill_machine(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(after_cancel, "old.tls");
    EXPECT_EQ(after_pick, tools);
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10457:0:" + tools}));
    EXPECT_EQ(std::string(out().tools_file[1]), tools);
    // Reached even when a check above fails, because EXPECT does not leave the test. An ASSERT
    // placed before this line could skip it and leave the changed extension behind for later
    // tests.
    file_kind_set_ext(1019, kind_ext);
}

TEST_F(NcOutSetup, MillDataPageWithOnlyADrillOriginRecordsTypedValues)
{
    state->settings->formats.type[2] = 5;
    state->settings->formats.unit[2] = 0;
    // Only a drill origin is placed, so the mill page must still offer its own offset. Its
    // coordinates differ from the typed ones, so the two cannot be confused.
    align_pin_new(state, tf_align_pin_list(state), 3, 0, 0, 1000, 2000);
    bool use_enabled = false;
    plat::expect_dialog("SetupRouterDlg", {click(1024), click(1999)});
    plat::expect_dialog("DRLDATA_DLG", {call([&](plat::HWND dlg) { use_enabled = enabled(dlg, 2406); }),
                                        check(2406), type(2407, "1.5"), type(2408, "-2"), check(2303), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_mill_machine(state);
    EXPECT_TRUE(use_enabled);
    // The recorded offset command carries only x, 19050000, so y is checked in the stored offset
    // below: -2 inches is -25400000. The 2303 check box is recorded after it as 10319:2, which
    // sets export_modal[2].
    EXPECT_EQ(nced_test::posted_all(),
              (std::vector<std::string>{"10473:" + std::to_string(3 * kNcoInch / 2), "10319:2"}));
    const MachineOffset& m = state->settings->offsets_design[2];
    EXPECT_EQ(m.number, 1);
    EXPECT_EQ(m.x, 3 * kNcoInch / 2);
    EXPECT_EQ(m.y, -2 * kNcoInch);
    EXPECT_EQ(state->settings->export_modal[2], 1);
}

// For the drill the tooling origin takes over: the use box is on but greyed, and the page shows
// the pin's position. OK then records only the other option that was changed, never an offset.
TEST_F(NcOutSetup, DrillDataPageShowsTheToolingOriginAndRecordsNoOffset)
{
    state->settings->formats.type[1] = 5;
    state->settings->formats.unit[1] = 1;
    // At 25.4 mm to the inch, 12700000 / 25.4 = 500000 units make one millimetre, so this pin must
    // show as 1.000 and 2.000.
    align_pin_new(state, tf_align_pin_list(state), 3, 0, 0, 500000, 1000000);
    std::string x, y, unit;
    bool note = false, use_enabled = true, use_on = false;
    plat::expect_dialog("SetupNCDrillDlg", {click(1024), click(1999)});
    plat::expect_dialog("DRLDATA_DLG", {call([&](plat::HWND dlg) {
                                            x = frame_ui::item_text(dlg, 2407);
                                            y = frame_ui::item_text(dlg, 2408);
                                            unit = frame_ui::item_text(dlg, 2409);
                                            note = visible(dlg, 2413);
                                            use_enabled = enabled(dlg, 2406);
                                            use_on = plat::IsDlgButtonChecked(dlg, 2406) != 0;
                                        }),
                                        check(2414), click(1998)});
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_drill_machine(state);
    EXPECT_EQ(x, "1.000");
    EXPECT_EQ(y, "2.000");
    EXPECT_EQ(unit, "mm");
    EXPECT_TRUE(note);
    EXPECT_FALSE(use_enabled);
    EXPECT_TRUE(use_on);
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10916:1"}));
}

TEST_F(NcOutSetup, NonNumericXKeepsTheDataPageOpen)
{
    state->settings->offsets_design[1] = MachineOffset{1, kNcoInch, kNcoInch};
    std::string shown;
    plat::expect_dialog("SetupNCDrillDlg", {click(1024), click(1999)});
    // The first OK is refused because abc is not a number, and the page stays open. Clicking 2406
    // switches the offset off, and the second OK goes through although abc is still in the edit.
    plat::expect_dialog("DRLDATA_DLG", {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 2407); }),
                                        type(2407, "abc"), click(1998), click(2406), click(1998)});
    plat::expect_box("Please enter a number.", plat::IDOK);
    plat::expect_box("Save Defaults?", plat::IDNO);
    cmd_file_setup_drill_machine(state);
    EXPECT_EQ(shown, "1.000");
    // the refused OK recorded nothing; switching the offset off clears it
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10476:0"}));
    EXPECT_EQ(state->settings->offsets_design[1].number, 0);
}

// The recorded command holds the list position while the setting holds the type, which is the
// position plus 5: mill position 2 gives 7, drill position 1 gives 6.
TEST_F(NcOutSetup, SetupOkRecordsTheTypeByListPosition)
{
    state->settings->formats.type[2] = 5;
    plat::expect_dialog("SetupRouterDlg", {select(1008, 2), click(1998)});
    cmd_file_setup_mill_machine(state);
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10187:2"}));
    EXPECT_EQ(state->settings->formats.type[2], 7);
    // A double click on the list entry does the work of OK, so no separate click on 1998 is
    // scripted.
    plat::expect_dialog("SetupNCDrillDlg", {select(1007, 1), plat::ui::double_click(1007)});
    cmd_file_setup_drill_machine(state);
    EXPECT_EQ(state->settings->formats.type[1], 6);
    // The log entry names the slot and then the stored type, so 1 6 is the drill with type 6.
    EXPECT_NE(plat::ui_log_text().find("setup_fmtype@ 1 6"), std::string::npos) << plat::ui_log_text();
}

}  // namespace
