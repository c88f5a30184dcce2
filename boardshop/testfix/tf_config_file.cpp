// The fixture configuration file: both fixtures' sizes, view settings,
// plates and grids and the design's FixtureRule, written to and read from a
// text file of its own so that one fixture construction serves many boards.
#include <cstdio>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"
#include "plat/msgbox.h"

namespace {

constexpr int kTcReadConfig = 10693;  // "bn_readconfig@"
constexpr int kTcSaveConfig = 10694;  // "bn_saveconfig@"
constexpr int kTcFileKind = 1039;     // "Test Fixture Files", extension "job"

constexpr const char* kTcHead = "Korvel_Test_Fixture_Configuration_File";
constexpr const char* kTcVersion = "ver1.0";
constexpr const char* kTcEnd = "End_of_Korvel_Test_Fixture_Configuration_File";
constexpr const char* kTcTop = "Test_Fixture_Component_Side";
constexpr const char* kTcBottom = "Test_Fixture_Solder_Side";
constexpr const char* kTcRule = "*TESTFIXTURE_RULE";

void tc_report(AppState*, const char* format, const char* path)
{
    char text[600];
    std::snprintf(text, sizeof text, format, path);
    ui_message_box_style(nullptr, text, "Error", plat::MB_OK);
}

// 1 when the file holds a fixture block or the rule section before its end
// line: only then may the current set-up be replaced by it.
int tc_holds_config(std::FILE* f)
{
    char word[128];
    while (dsn_read_word(f, word, sizeof word)) {
        if (tf_word_is(word, kTcEnd))
            return 0;
        if (tf_word_is(word, kTcTop) || tf_word_is(word, kTcBottom) || tf_word_is(word, kTcRule))
            return 1;
    }
    return 0;
}

// plates refitted around this design's data, pins and grid points rebuilt
void tc_rebuild(AppState* app, Fixture* fixture)
{
    if (!fixture)
        return;
    tf_fixture_fit_plates(app, fixture);
    mc_bn_pins_rebuild(app, fixture->side, 0);
    mc_bn_pins_rebuild(app, fixture->side, 1);
    tf_grids_regenerate(tf_plate_grid(&fixture->plates), &fixture->grids);
}

}  // namespace

int mc_bn_saveconfig(AppState* app, const char* text)
{
    if (!app || !text || !text[0])
        return 0;
    std::FILE* f = std::fopen(text, "w");
    if (!f) {
        tc_report(app, "Unable to create the test fixture configuration file\n%s", text);
        return 0;
    }
    int failed = tf_line(f, kTcHead) || tf_line(f, kTcVersion) ||
                 tf_fixture_write_config(tf_top_fixture(app), f) ||
                 tf_fixture_write_config(tf_bottom_fixture(app), f) || tf_rule_write(app, tf_rule_of(app), f) ||
                 tf_line(f, kTcEnd);
    if (std::fclose(f) != 0)
        failed = 1;
    if (failed) {
        tc_report(app, "Unable to write the test fixture configuration file\n%s", text);
        return 0;
    }
    return 1;
}

int mc_bn_readconfig(AppState* app, const char* text)
{
    if (!app)
        return 0;
    std::FILE* f = text && text[0] ? std::fopen(text, "r") : nullptr;
    if (!f) {
        tc_report(app, "Unable to open the test fixture configuration file\n%s", text ? text : "");
        return 0;
    }
    if (!tc_holds_config(f)) {
        std::fclose(f);
        tc_report(app, "%s\nholds no test fixture configuration.", text);
        return 0;
    }
    std::rewind(f);
    Fixture* top = tf_top_fixture(app);
    Fixture* bottom = tf_bottom_fixture(app);
    tf_fixture_clear(app, top);
    tf_fixture_clear(app, bottom);
    char word[128];
    while (dsn_read_word(f, word, sizeof word)) {
        if (tf_word_is(word, kTcEnd))
            break;
        if (tf_word_is(word, kTcTop)) {
            tf_fixture_read_config(top, f);
            tf_fixture_set_side(top, 1);
        } else if (tf_word_is(word, kTcBottom)) {
            tf_fixture_read_config(bottom, f);
            tf_fixture_set_side(bottom, 2);
        } else if (tf_word_is(word, kTcRule)) {
            tf_rule_read(app, tf_rule_of(app), f);
        }
    }
    std::fclose(f);
    tc_rebuild(app, top);
    tc_rebuild(app, bottom);
    ui_redraw_view(app);
    return 1;
}

int cmd_bned_file_config_load(AppState* app)
{
    const char* path = ui_file_dialog(app, kTcFileKind, 0);
    if (path && path[0])
        cmd_macro_post(app, kTcReadConfig, 0, 0, 0, 0, 0, path);
    return 1;
}

int cmd_bned_file_config_save(AppState* app)
{
    const char* path = ui_file_dialog(app, kTcFileKind, 1);
    if (path && path[0])
        cmd_macro_post(app, kTcSaveConfig, 0, 0, 0, 0, 0, path);
    return 1;
}
