// An X server of its own (Xvfb) for the display backend's tests, with the
// outside tools that act on it as a person would (xdotool) and read its
// screen back (xwd, ImageMagick). Tests skip themselves, saying why, where
// one of them is missing.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace xvfb_test {

inline bool xvfb_tools_present(std::string* missing)
{
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert", "xprop"}) {
        std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) {
            *missing = std::string(tool) + " is not installed (scripts/setup installs xvfb, xdotool, x11-apps, x11-utils and imagemagick)";
            return false;
        }
    }
    return true;
}

// Xvfb on a free display number with one screen of width x height, 24-bit,
// serving without resets; stopped when the session ends.
class XvfbSession {
public:
    XvfbSession(int width, int height)
    {
        if (!xvfb_tools_present(&skip_))
            return;
        int fds[2];
        if (pipe(fds) != 0) {
            skip_ = "no pipe for Xvfb";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server outlives a test killed half-way
            // the display number comes back on descriptor 3
            int out = fds[1] == 3 ? 3 : dup2(fds[1], 3);
            if (out != 3)
                _exit(126);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            // -noreset: the server would otherwise reset each time its last
            // client leaves, refusing connections meanwhile, so that a program
            // started while a test's tools come and go could find no display
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            skip_ = "Xvfb did not start";
            return;
        }
        display_ = ":" + number;
    }
    ~XvfbSession()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool ready() const { return !display_.empty(); }
    const std::string& skip_reason() const { return skip_; }
    const std::string& display() const { return display_; }

    // A shell command run with DISPLAY set to this server; its exit status.
    int run(const std::string& command) const
    {
        int r = std::system(("export DISPLAY=" + display_ + "; " + command).c_str());
        return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    }
    // The screen as PNG.
    bool screenshot(const std::string& png) const
    {
        return run("xwd -root -silent | convert xwd:- '" + png + "'") == 0;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string skip_;
};

// A temporary folder for screenshots, removed with its files.
class XvfbTempDir {
public:
    XvfbTempDir()
    {
        char tmpl[] = "/tmp/korvel-xvfb-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? std::string(made) + "/" : "/tmp/";
    }
    ~XvfbTempDir()
    {
        if (path_ != "/tmp/" && std::system(("rm -rf '" + path_ + "'").c_str()) != 0) {
        }
    }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// The colour of one pixel of a picture as 0xRRGGBB, -1 when unreadable.
inline long xvfb_pixel(const std::string& png, int x, int y)
{
    std::string cmd = "convert '" + png + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                      "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.g)] %[fx:int(255*p{" +
                      std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f)
        return -1;
    int r = -1, g = -1, b = -1;
    int n = std::fscanf(f, "%d %d %d", &r, &g, &b);
    pclose(f);
    if (n != 3)
        return -1;
    return long(r) << 16 | long(g) << 8 | long(b);
}

// How many pixels of two same-sized pictures differ by more than fuzz
// percent (ImageMagick's absolute-error count); -1 when they cannot be compared.
inline long xvfb_differing_pixels(const std::string& a, const std::string& b, const std::string& fuzz = "2%")
{
    std::string cmd = "compare -metric AE -fuzz " + fuzz + " '" + a + "' '" + b + "' null: 2>&1";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f)
        return -1;
    double n = -1;
    int got = std::fscanf(f, "%lf", &n);
    pclose(f);
    return got == 1 ? long(n) : -1;
}

// Waits up to `seconds` for the shell condition to hold on the session's
// display.
inline bool xvfb_wait_for(const XvfbSession& x, const std::string& condition, int seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (x.run(condition + " >/dev/null 2>&1") == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

}  // namespace xvfb_test
