// Helpers of the tests that drive the program in a real window (Xvfb, with
// xdotool as the person at the mouse and keys): starting it on the test's X
// server with a fresh settings folder and stopping it at the end, finding a
// window's origin and clicking at a place in it, the menu bar's items, and
// what gerbv says of a file.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../platform/xvfb_util.h"
#include "e2e_util.h"
#include "plat/plat.h"

namespace e2e_window {

// A place in a window, in pixels from its origin as xdotool gives it.
struct Spot {
    int x, y;
};

inline std::string xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The shell command that starts the program in `dir` (a folder with a slash
// at its end) on the display, as a new user does: a settings folder of its
// own (dir/xhome, made here), none of the headless runs' switches, `env`
// (assignments) added to its environment and `args` on its command line. Its
// output goes to x_out.txt and x_err.txt, its process id to x_pid.txt and,
// when it has ended, its exit status to x_status.txt; the command returns at
// once.
inline std::string program_command(const std::string& dir, const std::string& args, const std::string& env = "")
{
    return "cd '" + dir + "' && mkdir xhome && (env -u KORVEL_HEADLESS -u KORVEL_SNAPSHOT -u KORVEL_SCREEN " +
           "-u KORVEL_PRINT_DIR " + env + " KORVEL='" + dir + "xhome' '" KORVEL_BIN_DIR "/boardshop' " + args +
           " >x_out.txt 2>x_err.txt & echo $! >x_pid.txt; wait $!; echo $? >x_status.txt) &";
}

// Stops the program started by program_command in `dir` while it still runs,
// and waits for its end (it writes its settings on the way out), so that
// the folder can go.
inline void stop_program(const std::string& dir)
{
    if (!dir.empty())
        e2e_test::e2e_system("cd '" + dir +
                             "' && test ! -s x_status.txt && test -s x_pid.txt && kill $(cat x_pid.txt) && "
                             "for i in $(seq 100); do test -s x_status.txt && break; sleep 0.1; done");
}

// stop_program when the test ends.
class ProgramStop {
public:
    explicit ProgramStop(std::string dir) : dir_(std::move(dir)) {}
    ~ProgramStop() { stop_program(dir_); }
    ProgramStop(const ProgramStop&) = delete;
    ProgramStop& operator=(const ProgramStop&) = delete;

private:
    std::string dir_;
};

// The origin of the first window (with `shown`, of the first shown window)
// whose name matches the pattern (xdotool's), waiting up to 20 seconds for
// it; `scratch` is a file it may write.
inline bool window_origin(const xvfb_test::XvfbSession& x, const std::string& scratch, const std::string& pattern,
                          int* ox, int* oy, bool shown = false)
{
    const std::string search = std::string("xdotool search ") + (shown ? "--onlyvisible " : "") + "--name '" +
                               pattern + "'";
    if (!xvfb_test::xvfb_wait_for(x, search, 20))
        return false;
    if (x.run(search + " getwindowgeometry --shell %@ > '" + scratch + "'") != 0)
        return false;
    const std::string text = frame_test::read_file(scratch);
    const std::size_t at_x = text.find("X="), at_y = text.find("Y=");
    if (at_x == std::string::npos || at_y == std::string::npos)
        return false;
    *ox = std::atoi(text.c_str() + at_x + 2);
    *oy = std::atoi(text.c_str() + at_y + 2);
    return true;
}

// The pointer moved to (x, y) on the screen, then the xdotool click arguments.
inline bool click_at(const xvfb_test::XvfbSession& x, int sx, int sy, const std::string& how = "click 1")
{
    return x.run("xdotool mousemove " + xy(sx, sy) + " sleep 0.2 " + how + " sleep 0.3") == 0;
}

// A click at a place of the window (with `shown`, the shown window) whose
// name matches the pattern.
inline bool click_in(const xvfb_test::XvfbSession& x, const std::string& scratch, const std::string& pattern, Spot s,
                     const std::string& how = "click 1", bool shown = false)
{
    int ox = 0, oy = 0;
    return window_origin(x, scratch, pattern, &ox, &oy, shown) && click_at(x, ox + s.x, oy + s.y, how);
}

// Centre of the menu bar's item at index, in pixels from the bar's left end:
// items follow each other from 4 pixels into the bar, each its text's width
// plus 14.
inline int bar_item_x(const std::vector<std::string>& labels, std::size_t index)
{
    using namespace plat;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = 4, centre = 0;
    for (std::size_t i = 0; i <= index && i < labels.size(); ++i) {
        SIZE sz{};
        GetTextExtentPoint32(dc, labels[i].c_str(), int(labels[i].size()), &sz);
        const int w = int(sz.cx) + 14;
        centre = x + w / 2;
        x += w;
    }
    DeleteDC(dc);
    return centre;
}

// Crops a picture (ImageMagick geometry "WxH+X+Y") into another file.
inline bool crop(const std::string& from, const std::string& geometry, const std::string& to)
{
    return e2e_test::e2e_system("convert '" + from + "' -crop " + geometry + " +repage '" + to + "'") == 0;
}

// gerbv's complaints about a file it renders ("" when it has none); its
// picture and its words go into `dir`.
inline std::string gerbv_complaints(const std::string& file, const std::string& dir)
{
    const std::string err = dir + "gerbv.err";
    e2e_test::e2e_system(std::string(KORVEL_GERBV) + " -x png -o '" + dir + "gerbv.png' '" + file + "' 2> '" + err +
                         "'");
    return frame_test::read_file(err);
}

}  // namespace e2e_window
