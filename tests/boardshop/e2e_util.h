// Helpers of the end-to-end tests, which run the program itself headless
// in a temporary folder: running it and other tools, reading what they left.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_test_util.h"

namespace e2e_test {

inline std::string e2e_source(const char* name)
{
    return std::string(KORVEL_SOURCE_DIR) + name;
}

// Runs a command line of fixed text and temporary paths; its exit status,
// -1 when it did not exit.
inline int e2e_system(const std::string& command)
{
    const int r = std::system(command.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

// One batch run of the program in `dir`, headless, its standard output and error in
// dir/stdout.txt and dir/stderr.txt, after the shell commands of `setup`
// (limits); the exit status. Its home, with its settings, is dir/home.
inline int e2e_run_program(const std::string& dir, const std::string& args, const std::string& setup = "")
{
    const std::string home = dir + "home";
    ::mkdir(home.c_str(), 0777);
    return e2e_system("cd '" + dir + "' || exit 99; " + setup + " env -u KORVEL_PRINT_DIR KORVEL_HEADLESS=1 KORVEL='" + home + "' '" +
                      KORVEL_BIN_DIR "/boardshop' " + args + " >stdout.txt 2>stderr.txt");
}

// The names in a folder, but for . and ..
inline std::vector<std::string> e2e_names(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

inline std::vector<std::string> e2e_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Width and height of a PNG file from its header; 0 0 when it is none.
inline void e2e_png_size(const std::string& path, int* w, int* h)
{
    const std::string b = frame_test::read_file(path);
    *w = *h = 0;
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0)
        return;
    auto be32 = [&](std::size_t i) {
        return int((unsigned char)b[i]) << 24 | int((unsigned char)b[i + 1]) << 16 |
               int((unsigned char)b[i + 2]) << 8 | int((unsigned char)b[i + 3]);
    };
    *w = be32(16);
    *h = be32(20);
}

// The output of a command line, standard error included when asked.
inline std::string e2e_capture(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// A thresholded picture: one byte per pixel, non-zero where it is dark.
struct E2eBilevel {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

inline bool e2e_picture_tools_present()
{
    return !std::string(KORVEL_GERBV).empty() && !std::string(KORVEL_MAGICK).empty();
}

// gerbv's picture of a Gerber file over a window: `dpi` pixels per inch,
// the window's lower left corner at (x0, y0) inches, w by h inches, no
// border, dark data on white. Its standard error goes to `err`.
inline void e2e_gerbv_png(const std::string& gerber, const std::string& png, const std::string& err, int dpi,
                          double x0, double y0, double w, double h)
{
    char window[160];
    std::snprintf(window, sizeof window, " -D %d -O %.6fx%.6f -W %.6fx%.6f -B 0", dpi, x0, y0, w, h);
    e2e_system(std::string("'" KORVEL_GERBV "' -x png -o '") + png + "'" + window + " -b '#FFFFFF' -f '#000000FF' '" +
               gerber + "' 2>'" + err + "'");
}

// Two pictures of one window compared: everything not white is dark. The
// difference, eroded by one pixel, must be empty; as the erosion forgives
// lines one or two pixels wide that one picture lacks, every dark pixel of
// each must also lie within two pixels of a dark pixel of the other.
struct E2ePictureDiff {
    std::string counts;                 // the counts as text, or why the pictures were not compared
    double differing = -1, eroded = -1; // pixels differing, left after erosion
    long first_only = -1, second_only = -1;  // dark pixels far from the other's
    long first_dark = 0, second_dark = 0;
    bool read = false;                  // both pictures were read, at one size
    bool agree() const { return read && eroded == 0 && first_only == 0 && second_only == 0; }
};

// A picture of any kind ImageMagick reads, thresholded: dark wherever the
// pixel is not pure white. ImageMagick only decodes it (to binary PPM);
// the threshold and the comparisons below run here, over raw pointers, as
// the tests' pictures are large (about 20 million pixels at 1,000 dpi).
inline bool e2e_read_bilevel(const std::string& picture, E2eBilevel* out)
{
    const std::string b = e2e_capture("'" KORVEL_MAGICK "' '" + picture + "' -depth 8 ppm:-");
    int maxval = 0, used = 0;
    if (std::sscanf(b.c_str(), "P6 %d %d %d%n", &out->w, &out->h, &maxval, &used) != 3 || maxval != 255 ||
        out->w <= 0 || out->h <= 0)
        return false;
    const std::size_t n = std::size_t(out->w) * std::size_t(out->h);
    if (b.size() < std::size_t(used) + 1 + 3 * n)
        return false;
    const unsigned char* rgb = reinterpret_cast<const unsigned char*>(b.data()) + (b.size() - 3 * n);
    out->px.assign(n, 0);
    unsigned char* px = out->px.data();
    for (std::size_t i = 0; i < n; ++i, rgb += 3)
        px[i] = (rgb[0] & rgb[1] & rgb[2]) != 255;
    return true;
}

// Whether the square of side 2r + 1 around (x, y) holds a pixel of `b`
// that is set (any), or holds only set pixels, the picture's edge pixels
// repeating outside it (all).
inline bool e2e_square_any(const E2eBilevel& b, int x, int y, int r)
{
    const unsigned char* px = b.px.data();
    for (int yy = y - r > 0 ? y - r : 0, ye = y + r < b.h ? y + r : b.h - 1; yy <= ye; ++yy)
        for (int xx = x - r > 0 ? x - r : 0, xe = x + r < b.w ? x + r : b.w - 1; xx <= xe; ++xx)
            if (px[std::size_t(yy) * std::size_t(b.w) + std::size_t(xx)])
                return true;
    return false;
}

inline bool e2e_square_all(const std::vector<unsigned char>& px, int w, int h, int x, int y, int r)
{
    for (int yy = y - r > 0 ? y - r : 0, ye = y + r < h ? y + r : h - 1; yy <= ye; ++yy)
        for (int xx = x - r > 0 ? x - r : 0, xe = x + r < w ? x + r : w - 1; xx <= xe; ++xx)
            if (!px.data()[std::size_t(yy) * std::size_t(w) + std::size_t(xx)])
                return false;
    return true;
}

// The dark pixels of `a` with no dark pixel of `b` within `r` pixels (a
// square of side 2r + 1 around them). Most dark pixels of one picture are
// dark in the other at the same place, which settles them at once.
inline long e2e_far_pixels(const E2eBilevel& a, const E2eBilevel& b, int r)
{
    if (a.w != b.w || a.h != b.h)
        return -1;
    const unsigned char* pa = a.px.data();
    const unsigned char* pb = b.px.data();
    long far = 0;
    for (std::size_t i = 0, n = a.px.size(); i < n; ++i)
        if (pa[i] && !pb[i] && !e2e_square_any(b, int(i % std::size_t(a.w)), int(i / std::size_t(a.w)), r))
            ++far;
    return far;
}

inline E2ePictureDiff e2e_compare_pictures(const std::string& first, const std::string& second)
{
    E2ePictureDiff d;
    E2eBilevel a, b;
    if (!e2e_read_bilevel(first, &a) || !e2e_read_bilevel(second, &b)) {
        d.counts = "cannot read " + first + " or " + second;
        return d;
    }
    if (a.w != b.w || a.h != b.h) {
        d.counts = "the pictures' sizes differ: " + std::to_string(a.w) + " x " + std::to_string(a.h) + " and " +
                   std::to_string(b.w) + " x " + std::to_string(b.h);
        return d;
    }
    d.read = true;
    // the difference, and what is left of it shrunk by one pixel (a
    // differing pixel whose eight neighbours all differ too)
    std::vector<unsigned char> diff(a.px.size());
    const unsigned char* pa = a.px.data();
    const unsigned char* pb = b.px.data();
    unsigned char* pd = diff.data();
    long differing = 0;
    for (std::size_t i = 0, n = diff.size(); i < n; ++i) {
        pd[i] = pa[i] != pb[i];
        differing += pd[i];
        d.first_dark += pa[i];
        d.second_dark += pb[i];
    }
    long left = 0;
    if (differing)
        for (std::size_t i = 0, n = diff.size(); i < n; ++i)
            if (pd[i] && e2e_square_all(diff, a.w, a.h, int(i % std::size_t(a.w)), int(i / std::size_t(a.w)), 1))
                ++left;
    d.differing = double(differing);
    d.eroded = double(left);
    d.counts = std::to_string(differing) + " differing, " + std::to_string(left) + " after erosion";
    d.first_only = e2e_far_pixels(a, b, 2);
    d.second_only = e2e_far_pixels(b, a, 2);
    return d;
}

}  // namespace e2e_test
