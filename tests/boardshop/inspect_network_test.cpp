// The inspection link's installation checks (camtek.ini, the four
// directories, the share name; only the first failure is told), the network
// set-up dialog storing the server address and socket number, and the
// command that opens camtek.log in the text editor.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_network.h"
#include "inspect/aoi_settings.h"
#include "inspect/inspect.h"
#include "plat/plat.h"

#include "frame_ui_fixture.h"
#include "inspect_test_util.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::type;

// Control numbers of the NETWORK_SETUP dialog, which the scripted steps use. Clicking 601 makes
// the command return 1 and 602 makes it return 0; 603 is the address combo box, 604 the port
// field.
constexpr int kOk = 601, kCancel = 602, kAddress = 603, kPort = 604;

class AoiNetwork : public aoi_test::Root {
protected:
    void SetUp() override
    {
        aoi_test::Root::SetUp();
        app_register_templates();
        // The address is held outside the fixture, so it has to be emptied before the first dialog
        // opens or the settings written by the test would not be consulted.
        aoi_server_address_set("");  // the cache of an earlier test
    }
    void TearDown() override
    {
        aoi_server_address_set("");
        aoi_test::Root::TearDown();
    }
    // the four directories, made or not, written into the settings
    void dirs(const std::vector<bool>& made, const std::string& share)
    {
        // The order ties three things together: made[i], keys[i] and the directory d followed by
        // i. So d0 is camtek_dir and d2 is camtek_pcbfiles_dir, which is how the expected box
        // texts name them.
        const char* keys[] = {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir", "camtek_output_dir"};
        std::string s = "[Camtek]\n";
        for (int i = 0; i < 4; ++i) {
            const std::string d = home.path() + "d" + std::to_string(i);
            if (made[i])
                path_create_dir(d.c_str());
            // The key is written whether or not the directory was made, so a failing case lacks
            // the directory itself and not the setting.
            s += std::string(keys[i]) + "=" + d + "\n";
        }
        // An empty share leaves the key out altogether instead of writing an empty value.
        if (!share.empty())
            s += "camtek_sharename=" + share + "\n";
        write_settings(s);
    }
    // Joins caption and text with ": " so that a single string comparison covers both, the same
    // form as Case::box.
    std::vector<std::string> boxes()
    {
        std::vector<std::string> v;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                v.push_back(e.caption + ": " + e.text);
        return v;
    }
    // Reads the list entries through window messages, in list order. The edit field's own text is
    // checked apart from this with item_text.
    static std::vector<std::string> combo(plat::HWND dlg)
    {
        std::vector<std::string> v;
        const int n = int(plat::SendDlgItemMessage(dlg, kAddress, plat::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            plat::SendDlgItemMessage(dlg, kAddress, plat::CB_GETLBTEXT, plat::WPARAM(i), plat::LPARAM(text));
            v.push_back(text);
        }
        return v;
    }
    // Reads from the settings through ini_read with "" as default, so a missing key and an empty
    // one give the same result here.
    std::string key(const char* name)
    {
        char v[128] = "";
        ini_read("Camtek", name, "", v, sizeof v);
        return v;
    }
};

TEST_F(AoiNetwork, InstallationChecksTellOnlyTheFirstFailure)
{
    struct Case {
        const char* label;
        bool ini;
        std::vector<bool> made;
        const char* share;
        int result;
        std::string box;  // "" when none
    };
    const std::string d = home.path() + "d";
    const Case cases[] = {
        {"no camtek.ini, nothing else either", false, {false, false, false, false}, "", 0,
         "Missing file: Please have camtek.ini in the same directory of boardshop"},
        {"camtek_dir and output missing", true, {false, true, true, false}, "x", 0,
         "No directory: Can't find directory " + d + "0, please create one"},
        {"pcb files missing", true, {true, true, false, true}, "x", 0,
         "No directory: Can't find directory " + d + "2, please create one"},
        {"no share name", true, {true, true, true, true}, "", 0,
         "Missing information: Can't find share directory for camtek in boardshop.ini."},
        {"all in place", true, {true, true, true, true}, "\\\\aoi\\share", 1, ""},
    };
    for (const Case& c : cases) {
        // boxes() is compared with the complete expected list, so a box logged by the case before
        // would make this one fail.
        plat::test_begin();
        // Directories made by one case would satisfy the next. The second case makes d2, for
        // instance, and the third needs d2 to be missing.
        frame_test::run("rm -rf '" + d + "0' '" + d + "1' '" + d + "2' '" + d + "3' '" + home.file("camtek.ini") + "'");
        if (c.ini)
            write_camtek_ini("[Network Parameters]\n");
        dirs(c.made, c.share);
        // The part before the first colon is the caption, "No directory" for example, and that is
        // enough to script the answer. The full text is compared further down through boxes().
        if (!c.box.empty())
            plat::expect_box(c.box.substr(0, c.box.find(':')), plat::kDefaultButton);
        EXPECT_EQ(aoi_check_installation(), c.result) << c.label;
        const std::vector<std::string> want = c.box.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.box};
        EXPECT_EQ(boxes(), want) << c.label;
    }
}

TEST_F(AoiNetwork, TypedAddressIsStoredAndOfferedNextTime)
{
    // The address entry is a list with commas. The blank after the comma must not end up in the
    // second combo entry.
    write_camtek_ini("[Network Parameters]\nAOI_Server_IP = 10.0.0.12, 10.0.0.20\nAOI_Server_SocketNum = 5001\n");
    write_settings("[Camtek]\n");
    // First opening: the machine's list, its first entry shown, its port.
    plat::expect_dialog("NETWORK_SETUP",
                        {call([&](plat::HWND dlg) {
                             EXPECT_EQ(combo(dlg), (std::vector<std::string>{"10.0.0.12", "10.0.0.20"}));
                             EXPECT_EQ(frame_ui::item_text(dlg, kAddress), "10.0.0.12");
                             EXPECT_EQ(frame_ui::item_text(dlg, kPort), "5001");
                         }),
                         type(kAddress, "10.0.0.1"), type(kPort, "6000"), click(kOk)});
    // The settings hold no address or port yet, so what the dialog shows at first comes from
    // camtek.ini; only OK puts the typed values into the settings.
    EXPECT_EQ(aoi_cmd_network_setup(nullptr), 1);
    EXPECT_EQ(key("camtek_ip_address"), "10.0.0.1");
    EXPECT_EQ(key("camtek_ip_port"), "6000");
    // Next time (address read again from the settings): the typed address
    // is added and shown, though an entry begins with it.
    aoi_server_address_set("");
    plat::expect_dialog("NETWORK_SETUP",
                        {call([&](plat::HWND dlg) {
                             EXPECT_EQ(combo(dlg), (std::vector<std::string>{"10.0.0.12", "10.0.0.20", "10.0.0.1"}));
                             EXPECT_EQ(frame_ui::item_text(dlg, kAddress), "10.0.0.1");
                             EXPECT_EQ(frame_ui::item_text(dlg, kPort), "6000");
                         }),
                         type(kAddress, ""), type(kPort, "7000"), click(kOk)});
    EXPECT_EQ(aoi_cmd_network_setup(nullptr), 1);
    // the cleared address keeps the old one; the new port is stored
    EXPECT_EQ(key("camtek_ip_address"), "10.0.0.1");
    EXPECT_EQ(key("camtek_ip_port"), "7000");
    // The address in memory has to agree with the stored one after an empty field was confirmed.
    EXPECT_STREQ(aoi_server_address(), "10.0.0.1");
}

TEST_F(AoiNetwork, OkWritesBothKeysEvenUnchangedAndCancelNothing)
{
    write_camtek_ini("[Network Parameters]\nAOI_Server_IP = 10.0.0.12\nAOI_Server_SocketNum = 5001\n");
    write_settings("[Camtek]\n");
    // Both fields are changed before Cancel, so a value stored while typing would show up in the
    // file.
    plat::expect_dialog("NETWORK_SETUP", {type(kAddress, "10.9.9.9"), type(kPort, "1"), click(kCancel)});
    EXPECT_EQ(aoi_cmd_network_setup(nullptr), 0);
    // Compares the whole file, so that even an added empty key would be noticed.
    EXPECT_EQ(settings(), "[Camtek]\n");
    // Enter moves on and does not close; OK writes the machine's values
    plat::expect_dialog("NETWORK_SETUP", {plat::ui::key(plat::VK_RETURN), click(kOk)});
    EXPECT_EQ(aoi_cmd_network_setup(nullptr), 1);
    EXPECT_EQ(key("camtek_ip_address"), "10.0.0.12");
    EXPECT_EQ(key("camtek_ip_port"), "5001");
}

TEST_F(AoiNetwork, NetworkCommandRunsTheDialogAtStartAndFinishes)
{
    write_camtek_ini("[Network Parameters]\n");
    write_settings("[Camtek]\n");
    // The zeroed state gets just a command record, since the end of the command is read from its
    // done field.
    AppState app{};
    CommandState command{};
    app.command = &command;
    plat::expect_dialog("NETWORK_SETUP", {click(kCancel)});
    // The last argument 0 is the start. The dialog is cancelled, yet done becomes 1: the command
    // ends whichever button closes the dialog.
    cmd_util_networkparam(&app, 1, 2, 0);
    EXPECT_EQ(command.done, 1);
    // a suspend neither opens the dialog nor ends the command
    command.done = 0;
    cmd_util_networkparam(&app, 1, 2, 5);
    EXPECT_EQ(command.done, 0);
}

TEST_F(AoiNetwork, LogCommandOpensCamtekLogInTheEditor)
{
    const std::string out = home.path() + "aoi";
    write_settings("[Camtek]\ncamtek_output_dir=" + out + "\n");
    const std::string script = home.file("ed.sh");
    frame_test::write_file(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"\n");
    frame_test::run("chmod +x '" + script + "'");
    // The editor preference outlives this test, so it is kept here and put back before the last
    // check.
    const std::string editor = pref_editor();
    pref_set_editor(nullptr, script.c_str());
    EXPECT_EQ(cmd_util_camtek_joblogedit(nullptr), 1);
    std::string got;
    // The command can return before the editor has written anything, so the result is polled for
    // up to 100 times 20 ms, two seconds. The loop tests for content and not for existence because
    // the shell creates the file empty before printf fills it.
    for (int i = 0; i < 100 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = frame_test::read_file(home.file("args"));
    }
    pref_set_editor(nullptr, editor.c_str());
    // The directory was set without a trailing slash, so the separator before camtek.log has to be
    // added by the command.
    EXPECT_EQ(got, "1|" + out + "/camtek.log");
}

}  // namespace
