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

// Reads a binary 8-bit PGM file as ImageMagick writes it.
inline bool e2e_read_pgm(const std::string& path, E2eBilevel* out)
{
    const std::string b = frame_test::read_file(path);
    int maxval = 0, used = 0;
    if (std::sscanf(b.c_str(), "P5 %d %d %d%n", &out->w, &out->h, &maxval, &used) != 3 || maxval != 255)
        return false;
    const std::size_t n = std::size_t(out->w) * std::size_t(out->h);
    if (b.size() < std::size_t(used) + 1 + n)
        return false;
    out->px.assign(b.end() - std::ptrdiff_t(n), b.end());
    return true;
}

// The dark pixels of `a` with no dark pixel of `b` within `r` pixels (a
// square of side 2r + 1 around them).
inline long e2e_far_pixels(const E2eBilevel& a, const E2eBilevel& b, int r)
{
    if (a.w != b.w || a.h != b.h)
        return -1;
    long far = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (!a.px[std::size_t(y) * std::size_t(a.w) + std::size_t(x)])
                continue;
            bool near = false;
            for (int yy = std::max(0, y - r); yy <= std::min(a.h - 1, y + r) && !near; ++yy)
                for (int xx = std::max(0, x - r); xx <= std::min(a.w - 1, x + r) && !near; ++xx)
                    near = b.px[std::size_t(yy) * std::size_t(b.w) + std::size_t(xx)] != 0;
            far += !near;
        }
    return far;
}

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
    std::string counts;                 // ImageMagick's output
    double differing = -1, eroded = -1; // pixels differing, left after erosion
    long first_only = -1, second_only = -1;  // dark pixels far from the other's
    long first_dark = 0, second_dark = 0;
    bool read = false;                  // both thresholded pictures were read
    bool agree() const { return read && eroded == 0 && first_only == 0 && second_only == 0; }
};

// `stem` names the thresholded pictures ImageMagick writes (stem-0.pgm for
// the first, stem-1.pgm for the second; white is dark there).
inline E2ePictureDiff e2e_compare_pictures(const std::string& first, const std::string& second,
                                           const std::string& stem)
{
    E2ePictureDiff d;
    d.counts = e2e_capture("'" KORVEL_MAGICK "' '" + first + "' '" + second +
                           "' -fill black +opaque white -colorspace Gray -negate -threshold 50% -depth 8 +adjoin "
                           "-write '" +
                           stem + "-%d.pgm' -compose difference -composite -format '%[fx:round(mean*w*h)] ' "
                                  "-write info: -morphology Erode Square:1 info:");
    std::sscanf(d.counts.c_str(), "%lf %lf", &d.differing, &d.eroded);
    E2eBilevel a, b;
    if (!e2e_read_pgm(stem + "-0.pgm", &a) || !e2e_read_pgm(stem + "-1.pgm", &b))
        return d;
    d.read = true;
    d.first_only = e2e_far_pixels(a, b, 2);
    d.second_only = e2e_far_pixels(b, a, 2);
    for (unsigned char v : a.px)
        d.first_dark += v != 0;
    for (unsigned char v : b.px)
        d.second_dark += v != 0;
    return d;
}

}  // namespace e2e_test
