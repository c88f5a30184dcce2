// Helpers shared by the aperture shape tests: the polygon engine started
// once, an application state with settings, a temporary directory, and
// shape makers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ZemPE.h"
#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"

namespace apt_test {

inline void engine()
{
    static bool started = false;
    if (!started) {
        ZemPE_StartZemPE();
        started = true;
    }
}

// A zeroed application state with its settings: output in inches, unit mils.
struct App {
    Settings settings{};
    CommandState command{};
    AppState app{};
    App()
    {
        engine();
        app.settings = &settings;
        app.command = &command;
    }
    AppState* ptr() { return &app; }
};

class Dir {
public:
    Dir()
    {
        char tmpl[] = "/tmp/korvel-aptshape-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
        path_ += '/';
    }
    ~Dir()
    {
        std::string cmd = "rm -rf '" + path_ + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// The whole standard output of a command made of fixed text and quoted
// temporary paths.
inline std::string capture(const std::string& cmd, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    if (status)
        *status = rc;
    return out;
}

// Shapes of the classes here, with their parameters.
inline AptRound* round(std::int32_t d)
{
    auto* a = static_cast<AptRound*>(apt_create(kAptRound));
    a->set_diameter(d);
    return a;
}

inline AptSquare* square(std::int32_t side, double angle = 0.0)
{
    auto* a = static_cast<AptSquare*>(apt_create(kAptSquare));
    a->set_size_x(side);
    a->set_rotation(angle);
    return a;
}

inline AptRectangle* rect(std::int32_t w, std::int32_t h, double angle = 0.0)
{
    auto* a = static_cast<AptRectangle*>(apt_create(kAptRectangle));
    a->set_size_x(w);
    a->set_size_y(h);
    a->set_rotation(angle);
    return a;
}

// type 11 or 12; flags upper left, upper right, lower left, lower right
inline AptRectCornered* cornered(int type, std::int32_t w, std::int32_t h, std::int32_t c, double angle = 0.0,
                                 const int* flags = nullptr)
{
    auto* a = static_cast<AptRectCornered*>(apt_create(type));
    a->set_size_x(w);
    a->set_size_y(h);
    a->set_corner_param(c);
    if (flags) {
        a->set_corner_flag_ul(flags[0]);
        a->set_corner_flag_ur(flags[1]);
        a->set_corner_flag_ll(flags[2]);
        a->set_corner_flag_lr(flags[3]);
        apt_invalidate(a);
    }
    a->set_rotation(angle);
    return a;
}

inline AptTriangle* triangle(std::int32_t b, std::int32_t h, double angle = 0.0)
{
    auto* a = static_cast<AptTriangle*>(apt_create(kAptTriangle));
    a->set_size_x(b);
    a->set_size_y(h);
    a->set_rotation(angle);
    return a;
}

inline AptOctagon* octagon(std::int32_t w, double angle = 0.0)
{
    auto* a = static_cast<AptOctagon*>(apt_create(kAptOctagon));
    a->set_size_x(w);
    a->set_rotation(angle);
    return a;
}

inline AptOblong* oblong(std::int32_t w, std::int32_t h, double angle = 0.0)
{
    auto* a = static_cast<AptOblong*>(apt_create(kAptOblong));
    a->set_size_x(w);
    a->set_size_y(h);
    a->set_rotation(angle);
    return a;
}

// the height goes in through the dialog record, as set_size_y sets the width
inline AptOctIrregular* oct_irregular(std::int32_t w, std::int32_t h, std::int32_t c, double angle = 0.0)
{
    auto* a = static_cast<AptOctIrregular*>(apt_create(kAptOctIrregular));
    AptDialogRecord rec{w, h, 0, angle};
    a->load_params(&rec);
    a->height = h;  // a height of 0 too
    a->set_corner(c);
    apt_invalidate(a);
    return a;
}

}  // namespace apt_test
