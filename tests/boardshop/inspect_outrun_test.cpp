// The output run of the job set-up dialog against an inspection server
// written here on 127.0.0.1 (every wait bounded): the layer choice and its
// defaults, a failed notice and the question whether to go on, a failure on
// the last layer, number overrides for the run only, a layer whose data
// cannot be written, the resend dialog and the greying of its menu entry.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "inspect/aoi_notice.h"
#include "inspect/aoi_outrun.h"
#include "inspect/aoi_settings.h"
#include "inspect_run_fixture.h"

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::key;
using plat::ui::type;

// A loopback server on a free port: for each connection it reads one notice
// (first byte, 4-byte length, path, terminator), records the path and
// answers the next status of its list; it stops at the end of the list or
// when no connection comes (5 seconds for the first, 1.5 for the others).
struct AoiServer {
    int fd = -1;
    int port = 0;
    std::vector<std::string> paths;
    std::atomic<int> connections{0};
    std::thread thread;

    explicit AoiServer(std::vector<std::int32_t> replies)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread = std::thread([this, replies] {
            for (std::int32_t status : replies) {
                // the first connection is awaited longer than the later ones
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, connections == 0 ? 5000 : 1500) <= 0)
                    return;
                const int c = accept(fd, nullptr, nullptr);
                ++connections;
                std::vector<unsigned char> got;
                std::size_t want = 5;
                while (got.size() < want) {
                    pollfd q{c, POLLIN, 0};
                    if (poll(&q, 1, 5000) <= 0)
                        break;
                    unsigned char buf[512];
                    const ssize_t n = recv(c, buf, sizeof buf, 0);
                    if (n <= 0)
                        break;
                    got.insert(got.end(), buf, buf + n);
                    if (got.size() >= 5)
                        want = 6 + (std::size_t(got[1]) << 24 | std::size_t(got[2]) << 16 |
                                    std::size_t(got[3]) << 8 | std::size_t(got[4]));
                }
                if (got.size() >= 6)
                    paths.emplace_back(got.begin() + 5, got.end() - 1);
                const unsigned char reply[4] = {static_cast<unsigned char>(status), 0, 0, 0};
                send(c, reply, 4, 0);
                close(c);
            }
        });
    }
    ~AoiServer()
    {
        if (thread.joinable())
            thread.join();
        close(fd);
    }
    // waits for the thread (its waits are bounded)
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
};

constexpr int kSelCancel = 501, kSelOk = 502, kSelList = 503, kSelNotify = 504, kSelServer = 505,
              kSelAoiSet = 507, kSelNone = 510, kSelOverride = 523;

class AoiOutputRun : public aoi_run_test::Job {
protected:
    void SetUp() override
    {
        aoi_run_test::Job::SetUp();
        line(0, 0, 400, 300, 0);
        line(0, 0, 400, 300, 1);
        line(0, 0, 400, 300, 2);
        aoi_output_reset_for_test();
        aoi_notice_set_timeout(3000);
        aoi_server_address_set("127.0.0.1");
    }
    void TearDown() override
    {
        aoi_output_reset_for_test();
        aoi_notice_set_timeout(0);
        aoi_run_test::Job::TearDown();
    }
    void use_port(int port)
    {
        frame_test::write_file(path_settings_file(), frame_test::read_file(path_settings_file()) +
                                                         "camtek_ip_port=" + std::to_string(port) + "\n");
    }
    // New Job, Output with the given choices, CAMTEK_EXIT checked and
    // answered "Do not save current job."
    void output(std::vector<plat::UiAction> choices, const std::string& status,
                const std::function<void()>& inner = nullptr)
    {
        expect_new_job();
        plat::expect_dialog("JOB_SETUP", {call([&](plat::HWND) {
                                              if (pairs) {
                                                  AOI_FOR_EACH(AoiLayer, l, aoi_job()->layers)
                                                      l->layer_pair = pairs;
                                              }
                                          }),
                                          click(aoi_run_test::kJobOutput)});
        plat::expect_box("Warning", plat::IDOK);
        plat::expect_dialog("SEL_LAYER_INSPECT", choices);
        if (inner)
            inner();
        for (const auto& b : answers)
            plat::expect_box(b.first, b.second);
        plat::expect_dialog("CAMTEK_EXIT", {call([&](plat::HWND dlg) {
                                                EXPECT_EQ(frame_ui::item_text(dlg, aoi_run_test::kExitStatus),
                                                          status);
                                                exit_prompt = state->settings->prompt;
                                            }),
                                            check(aoi_run_test::kExitNoSave), click(aoi_run_test::kExitOk)});
        event(kEventStart);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(aoi_setup_idle(), 1);
    }
    bool exists(const std::string& relative) { return path_exists((out + "/" + relative).c_str()); }
    std::string log() { return frame_test::read_file(out + "/camtek.log"); }
    static int count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    static plat::UiAction select_only(int line)
    {
        return call([line](plat::HWND dlg) {
            plat::SendDlgItemMessage(dlg, kSelList, plat::LB_SETSEL, 0, -1);
            plat::SendDlgItemMessage(dlg, kSelList, plat::LB_SETSEL, 1, line);
        });
    }
    std::vector<std::pair<std::string, int>> answers;
    std::string exit_prompt;
    int pairs = 0;  // every job layer's pair before the output, unless 0
};

TEST_F(AoiOutputRun, AFailedNoticeAnsweredOkQueuesTheRestWithoutConnecting)
{
    AoiServer server({3, 0, 0});
    use_port(server.port);
    answers = {{"Server busy or network down", plat::IDOK}};
    output({call([&](plat::HWND dlg) {
                EXPECT_EQ(lines(dlg, kSelList),
                          (std::vector<std::string>{"1 -> L1:Top", "2 -> L2:Inner", "3 -> L3:Bottom"}));
                for (int i = 0; i < 3; ++i)
                    EXPECT_GT(plat::SendDlgItemMessage(dlg, kSelList, plat::LB_GETSEL, i, 0), 0) << i;
                EXPECT_TRUE(checked(dlg, kSelNotify));
                EXPECT_EQ(frame_ui::item_text(dlg, kSelServer), "127.0.0.1");
                EXPECT_EQ(frame_ui::item_text(dlg, kSelAoiSet), "2v50");
                EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, kSelList));
            }),
            click(kSelOk)},
           "Error occured.");
    server.join();
    EXPECT_EQ(server.connections, 1);
    EXPECT_EQ(server.paths, (std::vector<std::string>{"\\\\aoi\\share\\panel\\1\\2v50"}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(exists("panel/" + std::to_string(n) + "/2v50")) << n;
    EXPECT_TRUE(exists("panel_1.flg"));
    EXPECT_TRUE(exists("panel_2.flg"));
    EXPECT_TRUE(exists("panel_3.flg"));
    EXPECT_EQ(count(log(), "Network:Fail"), 3) << log();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning: Job includes layer(s) with system defined scan area.",
                                                 "Server busy or network down: Continue inspection on other layers?"}));
}

TEST_F(AoiOutputRun, AFailureOnTheLastLayerShowsOnlyTheStatusText)
{
    AoiServer server({0, 3});
    use_port(server.port);
    answers = {{"Server busy or network down ", plat::IDOK}};
    output({click(kSelNone), call([](plat::HWND dlg) {
                plat::SendDlgItemMessage(dlg, kSelList, plat::LB_SETSEL, 1, 0);
                plat::SendDlgItemMessage(dlg, kSelList, plat::LB_SETSEL, 1, 2);
            }),
            click(kSelOk)},
           "Error occured.");
    server.join();
    EXPECT_EQ(server.connections, 2);
    EXPECT_FALSE(exists("panel/2"));
    EXPECT_FALSE(exists("panel_1.flg"));
    EXPECT_TRUE(exists("panel_3.flg"));
    EXPECT_EQ(count(log(), "Network:Success"), 1) << log();
    EXPECT_EQ(boxes().back(), "Server busy or network down : Server busy or network down ");
}

TEST_F(AoiOutputRun, OverridesHoldForTheRunOnlyAndCancelDropsThem)
{
    // pairs of none would be refused when their field is left
    pairs = 3;
    auto inner = [] {
        plat::expect_dialog("CHANGE_LYR",
                            {call([](plat::HWND dlg) {
                                 EXPECT_EQ(frame_ui::item_text(dlg, 1002), "1");
                                 plat::SendDlgItemMessage(dlg, 1001, plat::LB_SETCURSEL, 1, 0);
                             }),
                             notify(1001, plat::LBN_SELCHANGE),
                             call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 1002), "2"); }),
                             type(1002, "7"), key(plat::VK_TAB), click(1005)});
        plat::expect_dialog("CHANGE_LYR",
                            {call([](plat::HWND dlg) { plat::SendDlgItemMessage(dlg, 1001, plat::LB_SETCURSEL, 1, 0); }),
                             notify(1001, plat::LBN_SELCHANGE),
                             call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 1002), "2"); }),
                             type(1002, "0"), key(plat::VK_TAB),
                             call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 1002), "2"); }),
                             type(1002, "5"), key(plat::VK_TAB), click(1004)});
        plat::expect_box("Error", plat::IDOK);
        plat::expect_box("Info", plat::IDOK);
        plat::expect_box("Info", plat::IDOK);
    };
    output({click(kSelOverride), click(kSelOverride),
            call([&](plat::HWND dlg) {
                EXPECT_EQ(lines(dlg, kSelList)[1], "5 -> L2:Inner");
                EXPECT_EQ(aoi_job_layer_at(aoi_job(), 2)->number, 2);
            }),
            // an empty system name is refused and the address comes back
            type(kSelServer, ""), key(plat::VK_TAB),
            call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, kSelServer), "127.0.0.1"); }),
            type(kSelAoiSet, "2v20"), key(plat::VK_TAB), click(kSelNotify), click(kSelNone), click(kSelOk),
            select_only(1), click(kSelOk)},
           "Job completed.", inner);
    EXPECT_TRUE(exists("panel/5/2v20"));
    EXPECT_FALSE(exists("panel/2"));
    EXPECT_FALSE(exists("panel_5.flg"));
    EXPECT_EQ(count(log(), "Output:panel.job Layer:5 AOI_set:2v20"), 1) << log();
    EXPECT_EQ(aoi_output_notify(), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning: Job includes layer(s) with system defined scan area.",
                                                 "Error: Invalid Input for layer number!",
                                                 "Info: Invalid system name",
                                                 "Info: Please select layers for output, otherwise, cancel to exit"}));
}

TEST_F(AoiOutputRun, ALayerThatCannotBeWrittenFailsTheRun)
{
    // a file where the third layer's folder must go
    path_create_dir((out + "/panel").c_str());
    frame_test::write_file(out + "/panel/3", "in the way");
    output({click(kSelNotify), click(kSelOk)}, "Error occured.");
    EXPECT_TRUE(exists("panel/1/2v50"));
    EXPECT_TRUE(exists("panel/2/2v50"));
    EXPECT_EQ(exit_prompt, "Failed to output layer(s): 3");
    EXPECT_EQ(count(log(), "Failed to output:panel.job Layer:3"), 1) << log();
}

// An AOI set naming more than one folder writes nothing and fails the run.
TEST_F(AoiOutputRun, AnAoiSetOfMoreThanOneFolderIsRefused)
{
    output({type(kSelAoiSet, "../up"), key(plat::VK_TAB), click(kSelNotify), click(kSelOk)}, "Error occured.");
    EXPECT_STREQ(aoi_output_aoi_set(), "../up");
    EXPECT_FALSE(exists("up"));
    EXPECT_FALSE(exists("panel/1"));
    EXPECT_EQ(exit_prompt, "Failed to output layer(s): 1 2 3");
}

// "Restart the job." opens the job set-up dialog again; "Save current job."
// writes the job file and ends the job set-up.
TEST_F(AoiOutputRun, RestartReopensTheJobSetupAndSaveEndsIt)
{
    expect_new_job();
    plat::expect_dialog("JOB_SETUP", {click(aoi_run_test::kJobOutput)});
    plat::expect_box("Warning", plat::IDOK);
    plat::expect_dialog("SEL_LAYER_INSPECT", {click(kSelNotify), select_only(0), click(kSelOk)});
    plat::expect_dialog("CAMTEK_EXIT", {check(aoi_run_test::kExitRestart), click(aoi_run_test::kExitOk)});
    plat::expect_dialog("JOB_SETUP", {call([&](plat::HWND dlg) {
                                          EXPECT_TRUE(checked(dlg, 110));
                                          EXPECT_EQ(aoi_setup_idle(), 0);
                                      }),
                                      click(aoi_run_test::kJobOutput)});
    plat::expect_box("Warning", plat::IDOK);
    plat::expect_dialog("SEL_LAYER_INSPECT", {click(kSelNotify), select_only(0), click(kSelOk)});
    plat::expect_dialog("CAMTEK_EXIT", {call([&](plat::HWND dlg) {
                                            EXPECT_EQ(frame_ui::item_text(dlg, aoi_run_test::kExitStatus),
                                                      "Job completed.");
                                        }),
                                        check(aoi_run_test::kExitSave), click(aoi_run_test::kExitOk)});
    // the design's path on the machine's side cannot be written here
    plat::expect_box("File save", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    const std::string job = frame_test::read_file(jobs + "panel.job");
    EXPECT_EQ(job.rfind("CAMTEK JOB FILE", 0), 0u) << job;
    EXPECT_TRUE(exists("panel/1/2v50"));
}

TEST_F(AoiOutputRun, CancelAtTheLayerChoiceKeepsTheJobSetupOpen)
{
    expect_new_job();
    plat::expect_dialog("JOB_SETUP", {click(aoi_run_test::kJobOutput),
                                      call([&](plat::HWND dlg) {
                                          EXPECT_TRUE(checked(dlg, 110));
                                          EXPECT_EQ(std::string(state->settings->prompt), "Job setup...");
                                      }),
                                      click(aoi_run_test::kJobClose)});
    plat::expect_box("Warning", plat::IDOK);
    plat::expect_dialog("SEL_LAYER_INSPECT", {click(kSelCancel)});
    plat::expect_dialog("CAMTEK_EXIT", {check(aoi_run_test::kExitNoSave), click(aoi_run_test::kExitOk)});
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_FALSE(exists("panel"));
}

// ---- Resend -----------------------------------------------------------------------------

class AoiResend : public aoi_run_test::Job {
protected:
    void SetUp() override
    {
        aoi_run_test::Job::SetUp();
        aoi_notice_set_timeout(3000);
        aoi_server_address_set("127.0.0.1");
    }
    void TearDown() override
    {
        aoi_notice_set_timeout(0);
        aoi_run_test::Job::TearDown();
    }
};

TEST_F(AoiResend, TheFirstFailureStopsTheResendAndKeepsTheRest)
{
    for (const char* job : {"a", "b", "c"})
        ASSERT_EQ(aoi_flag_write('1', (std::string(job) + "\\1\\2v50").c_str(), '0', job, 1), 1);
    AoiServer server({0, 3, 0});
    frame_test::write_file(path_settings_file(), frame_test::read_file(path_settings_file()) +
                                                     "camtek_ip_port=" + std::to_string(server.port) + "\n");
    std::vector<std::string> listed;
    plat::expect_dialog("JOB_RESEND", {call([&](plat::HWND dlg) {
                                           listed = lines(dlg, 901);
                                           for (int i = 0; i < 3; ++i)
                                               EXPECT_GT(plat::SendDlgItemMessage(dlg, 901, plat::LB_GETSEL, i, 0), 0);
                                       }),
                                       click(905), click(904), click(902)});
    plat::expect_box("Error", plat::IDOK);
    EXPECT_EQ(cmd_util_camtek_jobresend(state), 1);
    server.join();
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(listed.size(), 3u);
    std::vector<std::string> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a_1.flg", "b_1.flg", "c_1.flg"}));
    EXPECT_EQ(server.connections, 2);
    EXPECT_FALSE(path_exists((out + "/" + listed[0]).c_str()));
    EXPECT_TRUE(path_exists((out + "/" + listed[1]).c_str()));
    EXPECT_TRUE(path_exists((out + "/" + listed[2]).c_str()));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Error: Please resend later."}));
    EXPECT_EQ(aoi_flag_count(), 2);
}

TEST_F(AoiResend, TheMenuEntryIsGreyedWithoutFlagFilesAndAnEmptyListOnlyCloses)
{
    plat::HMENU popup = plat::CreatePopupMenu();
    plat::AppendMenu(popup, plat::MF_STRING, 683, "Resend");
    auto grayed = [&] {
        ui_menu_popup_update(state, popup);
        return (plat::GetMenuState(popup, 683, plat::MF_BYCOMMAND) & plat::MF_GRAYED) != 0;
    };
    EXPECT_TRUE(grayed());
    plat::expect_dialog("JOB_RESEND", {call([&](plat::HWND dlg) { EXPECT_EQ(lines(dlg, 901).size(), 0u); }),
                                       click(902)});
    EXPECT_EQ(cmd_util_camtek_jobresend(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(aoi_flag_write('1', "a\\1\\2v50", '0', "a", 1), 1);
    EXPECT_FALSE(grayed());
    plat::DestroyMenu(popup);
}

}  // namespace
