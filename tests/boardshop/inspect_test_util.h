// Helpers of the inspection link's tests: records made from short literals,
// a private program folder holding camtek.ini and the settings file, and the
// shapely oracle's answers read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_records.h"
#include "plat/testdriver_gtest.h"

#include "frame_test_util.h"
#include "test_tools.h"

namespace aoi_test {

constexpr std::int32_t kMil = 12700;

inline Box box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny)
{
    return Box{minx, maxy, maxx, miny};
}

inline std::vector<Box> rects(const ListHead* zones)
{
    std::vector<Box> out;
    AOI_FOR_EACH(AoiZone, z, zones)
        out.push_back(z->rect);
    return out;
}

inline std::vector<std::string> texts(const ListHead* list)
{
    std::vector<std::string> out;
    AOI_FOR_EACH(AoiText, t, list)
        out.push_back(t->text);
    return out;
}

// rectangles as "minx maxy maxx miny" lines, for the oracle
inline std::string rect_lines(const std::vector<Box>& boxes)
{
    std::string s;
    for (const Box& b : boxes)
        s += std::to_string(b.minx) + " " + std::to_string(b.maxy) + " " + std::to_string(b.maxx) + " " +
             std::to_string(b.miny) + "\n";
    return s;
}

// Runs a python3 script on an input file; the numbers it prints.
inline std::vector<double> oracle(const std::string& script, const std::string& input)
{
    frame_test::TempDir dir;
    const std::string py = dir.file("aoi_oracle.py"), in = dir.file("in.txt"), out = dir.file("out.txt");
    std::ofstream(py) << script;
    std::ofstream(in) << input;
    const std::string cmd = std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + in + "' > '" + out + "'";
    std::vector<double> values;
    if (std::system(cmd.c_str()) != 0)
        return values;
    std::ifstream read(out);
    for (double v; read >> v;)
        values.push_back(v);
    return values;
}

// A private program folder: camtek.ini lies beside the program, the
// settings file boardshop.ini in the same folder (KORVEL points there).
class Root : public plat::UiTest {
protected:
    void SetUp() override
    {
        plat::UiTest::SetUp();
        setenv("KORVEL", home.path().c_str(), 1);
        path_init_program((home.path() + "boardshop").c_str());
    }
    void TearDown() override
    {
        aoi_mode_end();
        unsetenv("KORVEL");
        path_reset_for_test();
        plat::UiTest::TearDown();
    }
    void write_camtek_ini(const std::string& text) { frame_test::write_file(home.file("camtek.ini"), text); }
    void write_settings(const std::string& text) { frame_test::write_file(home.file("boardshop.ini"), text); }
    std::string settings() { return frame_test::read_file(home.file("boardshop.ini")); }
    frame_test::TempDir home;
};

}  // namespace aoi_test
