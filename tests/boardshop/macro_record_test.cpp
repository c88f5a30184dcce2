// The macro recorder: the line of each event and macro command, quoting of
// texts, the status-bar echo, the recorded file with its header and
// settings block, write failures, suspension, and a recorded session played
// back through the same command road.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/text/font.h"
#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "macro/macro.h"
#include "macro_test_util.h"
#include "plat/testdriver.h"

namespace {

using mac_test::Sandbox;

struct MrecEvent {
    int command, x, y, event;
    bool operator==(const MrecEvent& o) const
    {
        return command == o.command && x == o.x && y == o.y && event == o.event;
    }
};
std::vector<MrecEvent> g_mrec_events;
std::vector<std::string> g_mrec_posts;

int mrec_switch_a(AppState* s, int x, int y, int event)
{
    g_mrec_events.push_back(MrecEvent{s->command->id, x, y, event});
    // Commands stay running until their end event.
    s->command->done = event == kEventEnd ? 1 : 0;
    return 1;
}

void mrec_switch_b(AppState*, int, int) {}

void mrec_trace(AppState*, int id, int a1, const char* text)
{
    g_mrec_posts.push_back(std::to_string(id) + ":" + std::to_string(a1) + ":" + (text ? text : "(null)"));
}

const TokenEntry kMrecRows[] = {
    {"axy@", "000000", 1325, 0, -1, 1, 0, ""},
    {"back@", "000000", 1326, 0, -1, 1, 0, ""},
    {"cmd_undo@", "000000", 1327, 0, -1, 1, 0, ""},
    {"cmd_redo@", "000000", 1328, 0, -1, 1, 0, ""},
    {"end@", "000000", 1329, 0, -1, 1, 0, ""},
    {"setunit@", "100000", 4, 10003, 1, 1, 0, ""},
    {"textfont@", "000001", 36, 10040, 1, 1, 0, ""},
    {"addtext@", "222201", 44, 10050, 1, 1, 0, ""},
    {"edit_chgtext@", "000001", 65, 10078, 1, 1, 0, ""},
    {"clearmarkers@", "000000", 429, 10519, 1, 1, 0, ""},
    {"rec_mixed@", "120001", 9101, 11189, 1, 1, 0, ""},
    {"rec_length@", "200000", 9102, 10822, 1, 1, 0, ""},
    {"rec_line@", "000000", 9103, 201, 0, 1, 0, ""},
    {"rec_addtext@", "000000", 9104, 205, 0, 1, 0, ""},
    {"rec_line_again@", "000000", 9105, 201, 0, 1, 0, ""},
    {nullptr, nullptr, 0, 0, 0, 0, 0, nullptr},
};

class MacroRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = mac_test::state();
        // The menu bars are built once, from the command table in force:
        // build them from the program's own before the test's rows replace it.
        ui_menus_load_all(app);
        cmd_token_table_select(kMrecRows);
        cmd_route_set_switches(mrec_switch_a, mrec_switch_b);
        cmd_macro_set_trace(mrec_trace);
        g_mrec_events.clear();
        g_mrec_posts.clear();
        app->ready = 1;
        app->command->id = 0;
        app->command->done = 1;
        app->command->record_settings = 0;
        app->settings->unit_system = 0;
        // the echo line starts empty, whatever an earlier run left in it
        app->settings->macro_text[0] = '\0';
    }
    void TearDown() override
    {
        if (mac_is_recording())
            mac_record_stop(app);
        cmd_macro_set_trace(nullptr);
        cmd_route_set_switches(nullptr, nullptr);
        cmd_token_table_select(nullptr);
        app->command->id = 0;
        app->command->done = 1;
        app->command->record_settings = 1;
        app->settings->unit_system = 0;
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    std::string echo() const { return app->settings->macro_text; }
    std::string line_of(int id, int a1, int a2, int a3, int a4, int a5, const char* text)
    {
        mac_record_command(app, id, a1, a2, a3, a4, a5, text);
        return echo();
    }
    std::vector<std::string> macro_log() const
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro")
                out.push_back(e.text);
        return out;
    }

    AppState* app = nullptr;
    Sandbox box;
};

struct MrecLineCase {
    const char* name;
    int id, a1, a2;
    const char* text;
    const char* line;
};

TEST_F(MacroRecord, MacroCommandLineForms)
{
    const MrecLineCase cases[] = {
        {"text only, no comma", 10040, 0, 0, "simplex.efn", "textfont@ \"simplex.efn\""},
        {"numbers then text", 11189, -3, 12700, "hi", "rec_mixed@ -3,1.0000,\"hi\""},
        {"no arguments", 10519, 0, 0, nullptr, "clearmarkers@ "},
        {"negative length", 10822, -15679, 0, nullptr, "rec_length@ -1.2346"},
        {"text not taken", 10519, 0, 0, "ignored", "clearmarkers@ "},
        {"text slot without a text", 10040, 0, 0, nullptr, "textfont@ "},
        {"no token writes an empty line", 10999, 1, 2, "x", ""},
        {"quote inside", 10040, 0, 0, "say \"hi\"", "textfont@ \"say \"+Quote!+\"hi\"+Quote!"},
        {"line feed inside", 10040, 0, 0, "a\nb", "textfont@ \"a\"+CR!+\"b\""},
        {"ends in a line feed", 10040, 0, 0, "a\n", "textfont@ \"a\"+CR!"},
        {"starts with a quote", 10040, 0, 0, "\"a", "textfont@ \"\"+Quote!+\"a\""},
        {"empty text", 10040, 0, 0, "", "textfont@ \"\""},
        {"carriage return dropped", 10040, 0, 0, "a\r\nb", "textfont@ \"a\"+CR!+\"b\""},
        {"carriage return kept by text commands", 10078, 0, 0, "a\rb", "edit_chgtext@ \"a\"+CR!+\"b\""},
    };
    for (const MrecLineCase& c : cases)
        EXPECT_EQ(line_of(c.id, c.a1, c.a2, 0, 0, 0, c.text), c.line) << c.name;
}

TEST_F(MacroRecord, QuotingCarriageReturnsByCommand)
{
    EXPECT_EQ(mac_quote_text("a\rb", true), "\"a\"+CR!+\"b\"");
    EXPECT_EQ(mac_quote_text("a\rb", false), "\"ab\"");
    // addtext@: four lengths and the text, the return a line break.
    mac_record_command(app, 10050, 12700, 25400, 0, 0, 0, "x\ry");
    EXPECT_EQ(echo(), "addtext@ 1.0000,2.0000,0.0000,0.0000,\"x\"+CR!+\"y\"");
}

TEST_F(MacroRecord, EventLinesAndTheStatusEcho)
{
    app->command->id = 201;
    mac_record_event(app, 12700, -25400, kEventPoint);
    EXPECT_EQ(echo(), "axy@ 1.0000,-2.0000");
    const struct {
        int event;
        const char* line;
    } cases[] = {{3, "end@"}, {4, "back@"}, {7, "cmd_undo@"}, {8, "cmd_redo@"}, {0, "rec_line@"}};
    for (const auto& c : cases) {
        mac_record_event(app, 0, 0, c.event);
        EXPECT_EQ(echo(), c.line) << c.event;
    }
    for (int event : {2, 5, 6, 9}) {
        mac_record_event(app, 0, 0, kEventEnd);
        mac_record_event(app, 0, 0, event);
        EXPECT_EQ(echo(), "") << event;
    }
    // Add Text's point is recorded by its addtext@ command instead.
    app->command->id = 205;
    mac_record_event(app, 5, 5, kEventPoint);
    EXPECT_EQ(echo(), "");
    // A command without a token writes nothing.
    app->command->id = 800;
    mac_record_event(app, 0, 0, 0);
    EXPECT_EQ(echo(), "");
}

TEST_F(MacroRecord, EchoWaitsForTheFrameAndKeepsSeventyNineCharacters)
{
    app->ready = 0;
    mac_record_command(app, 10519, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(echo(), "");
    app->ready = 1;
    std::string long_text(300, 'a');
    mac_record_command(app, 10040, 0, 0, 0, 0, 0, long_text.c_str());
    EXPECT_EQ(echo(), ("textfont@ \"" + long_text).substr(0, 79));
}

TEST_F(MacroRecord, CommentsAndRemarks)
{
    mac_record_comment(app, 11189, 4, 0, 0, 0, 0, "t");
    EXPECT_EQ(echo(), "' rec_mixed@ 4,0.0000,\"t\"");
    mac_record_comment(app, 10999, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(echo(), "' ");
    mac_record_remark(app, "free text");
    EXPECT_EQ(echo(), "' free text");
}

TEST_F(MacroRecord, RecordedFileHoldsHeaderAndLinesAndStopClosesIt)
{
    std::string path = box.path("rec.scr");
    ASSERT_EQ(mac_record_start(app, path.c_str()), 1);
    EXPECT_EQ(mac_is_recording(), 1);
    app->command->id = 201;
    mac_record_event(app, 0, 0, 0);
    mac_record_event(app, 1270, 2540, kEventPoint);
    mac_record_comment(app, 10519, 0, 0, 0, 0, 0, nullptr);
    mac_record_remark(app, "note");
    mac_record_suspend(0);
    mac_record_event(app, 1, 1, kEventPoint);  // not written
    mac_record_suspend(1);
    mac_record_event(app, 0, 0, kEventBack);
    mac_record_resume();
    mac_record_resume();
    mac_record_resume();  // an empty stack changes nothing
    EXPECT_EQ(mac_is_recording(), 1);
    mac_record_event(app, 0, 0, kEventEnd);
    EXPECT_EQ(mac_record_stop(app), 1);
    EXPECT_EQ(mac_is_recording(), 0);
    mac_record_event(app, 0, 0, kEventEnd);  // after Stop: not written

    std::string text = box.read("rec.scr");
    std::string header = "' Vantorix Macro Revision: 1.0\n' ";
    ASSERT_EQ(text.compare(0, header.size(), header), 0) << text;
    std::size_t second = text.find('\n', header.size());
    ASSERT_NE(second, std::string::npos);
    std::string id_line = text.substr(header.size(), second - header.size());
    EXPECT_NE(id_line.find(" V7.0 (Build 158) Date:  "), std::string::npos) << id_line;
    EXPECT_EQ(text.substr(second + 1),
              "rec_line@\naxy@ 0.1000,0.2000\n' clearmarkers@ \n' note\nback@\nend@\n");
}

TEST_F(MacroRecord, GoldenSettingsBlockByFontType)
{
    FontRec stroke{};
    char stroke_file[] = "Simplex.EFN";
    stroke.file_name = stroke_file;
    FontRec truetype{};
    char tt_file[] = "arial.ttf";
    char tt_face[] = "Arial \"Narrow\"";
    truetype.file_name = tt_file;
    truetype.face_name = tt_face;
    TextStyle saved_style = app->settings->text_style;
    app->command->record_settings = 1;
    app->current_editor = kEditorCam;
    TextStyle& ts = app->settings->text_style;
    ts.height = 127000;
    ts.angle = 45.0;
    ts.slant = 10.0;
    ts.x_scale = 0.8;
    ts.just = 18;
    ts.flags = kStyleMirror | kStyleVertical;

    auto record = [&](FontRec* font, const char* name) {
        app->settings->text_style.font = font;
        std::string path = box.path(name);
        EXPECT_EQ(mac_record_start(app, path.c_str()), 1);
        EXPECT_EQ(mac_record_stop(app), 1);
        std::string text = box.read(name);
        // The identification line carries the date: masked.
        std::size_t first = text.find('\n');
        std::size_t second = text.find('\n', first + 1);
        return text.substr(0, first + 1) + "' <id>\n" + text.substr(second + 1);
    };
    // The full table is not selected here: only the block's tokens that it
    // holds are named, the others write empty lines.
    cmd_token_table_select(nullptr);
    // the shared macro state's current aperture is whatever an earlier test
    // chose: the golden is written with the first one
    apt_set_current(app, 0);
    ASSERT_EQ(apt_current_dcode(app), 0);
    std::string stroke_file_text = record(&stroke, "stroke.scr");
    std::string tt_text = record(&truetype, "tt.scr");
    app->settings->text_style = saved_style;
    const std::string common =
        "' Vantorix Macro Revision: 1.0\n"
        "' <id>\n"
        "util_camed@\n"
        "setdcode@ 10\n"  // the current aperture, table index 0, is D10
        "setlayer@ " + std::to_string(lyr_current_id(app) ? lyr_number(lyr_current_id(app)) : -1) + "\n"
        "setsectorize@ 0,0\n"
        "textfullheight@ 10.0000\n"
        "textangle@ 4500\n"
        "textmirror@ 1\n"
        "textjust@ 18\n"
        "textfitting@ 0\n"
        "textcspace@ 0.0000\n"
        "textlspace@ 0.0000\n"
        "textslant@ 1000\n"
        "textxscale@ 80\n"
        "textvertical@ 1\n";
    EXPECT_EQ(stroke_file_text, common + "textfont@ \"Simplex.EFN\"\n");
    EXPECT_EQ(tt_text, common + "textfontface@ 2,\"Arial \"+Quote!+\"Narrow\"+Quote!\n");
}

TEST_F(MacroRecord, MissingDirectoryIsRefusedWithoutRecording)
{
    std::string path = box.path("no/such/dir/rec.scr");
    EXPECT_EQ(mac_record_start(app, path.c_str()), 0);
    EXPECT_EQ(mac_is_recording(), 0);
}

TEST_F(MacroRecord, FullDeviceIsReportedAtStop)
{
    ASSERT_EQ(mac_record_start(app, "/dev/full"), 1);
    for (int i = 0; i < 2000; ++i)
        mac_record_remark(app, "a line that does not fit on the full device");
    plat::expect_box("Macro Record", plat::kDefaultButton);
    EXPECT_EQ(mac_record_stop(app), 0);
    bool told = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.caption == "Macro Record" && e.text.find("/dev/full") != std::string::npos)
            told = true;
    EXPECT_TRUE(told);
}

// A session on the command road, recorded and played back: the same
// command-road calls and the same macro command lines.
TEST_F(MacroRecord, RecordedSessionPlaysBackTheSameCalls)
{
    std::string path = box.path("session.scr");
    ASSERT_EQ(mac_record_start(app, path.c_str()), 1);
    app->session->cursor_x = 0;
    app->session->cursor_y = 0;
    cmd_start(app, 201);
    cmd_event(app, 127, 254, kEventPoint);            // 0.01, 0.02 mils
    cmd_event(app, -12700, 1270000, kEventPoint);
    cmd_event(app, 0, 0, kEventBack);
    cmd_event(app, 0, 0, kEventUndoStep);
    cmd_event(app, 0, 0, kEventRedoStep);
    cmd_event(app, 0, 0, kEventEnd);
    cmd_macro_post(app, 10040, 0, 0, 0, 0, 0, "say \"hi\"\nbye");
    cmd_macro_post(app, 11189, 7, -12700, 0, 0, 0, "q\"");
    cmd_macro_post(app, 10003, 1, 0, 0, 0, 0, nullptr);  // millimetres from here on
    cmd_start(app, 201);
    cmd_event(app, 50, -150, kEventPoint);             // 0.0001, -0.0003 mm
    cmd_event(app, 0, 0, kEventEnd);
    cmd_macro_post(app, 10822, 500000, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(mac_record_stop(app), 1);
    std::vector<MrecEvent> recorded_events = g_mrec_events;
    std::vector<std::string> recorded_posts = g_mrec_posts;
    std::vector<std::string> recorded_log = macro_log();
    ASSERT_FALSE(recorded_log.empty());

    std::string text = box.read("session.scr");
    // The unit line comes before the change; later points are in millimetres.
    EXPECT_NE(text.find("\nsetunit@ 1\nrec_line@\naxy@ 0.0001,-0.0003\nend@\nrec_length@ 1.0000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("axy@ -1.0000,100.0000\n"), std::string::npos) << text;

    // Back to the state the session started in, then play the file.
    app->settings->unit_system = 0;
    app->command->id = 0;
    app->command->done = 1;
    g_mrec_events.clear();
    g_mrec_posts.clear();
    std::size_t log_start = macro_log().size();
    mac_run_file(app, path.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(mac_test::error_reports(), "");

    // The playback starts each command with event 0 at the cursor and ends
    // the run with an end event; compare the session's own calls.
    std::vector<MrecEvent> played;
    for (const MrecEvent& e : g_mrec_events)
        if (e.command == 201)
            played.push_back(e);
    std::vector<MrecEvent> wanted;
    for (const MrecEvent& e : recorded_events)
        if (e.command == 201)
            wanted.push_back(e);
    ASSERT_EQ(played.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i].event == 0)
            continue;  // the start event comes at the cursor point
        EXPECT_EQ(played[i], wanted[i]) << i;
    }
    EXPECT_EQ(g_mrec_posts, recorded_posts);
    // Every line the session logged is logged again, in order.
    std::vector<std::string> log = macro_log();
    std::size_t at = 0;
    for (std::size_t i = log_start; i < log.size(); ++i)
        if (at < recorded_log.size() && log[i] == recorded_log[at])
            ++at;
    EXPECT_EQ(at, recorded_log.size()) << text;
    app->settings->unit_system = 0;
}

}  // namespace
