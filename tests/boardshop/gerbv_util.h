// Gerber files read back by gerbv: a picture of a fixed window and the
// brightness of one of its points (ImageMagick).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_test_util.h"

namespace gerbv_test {

// gerbv's picture of the file, 2.5 inch square from the origin at 100 dpi,
// lit where the image is dark; its stderr must stay empty
inline std::string picture(const std::string& gbr)
{
    std::string png = gbr + ".png", err = gbr + ".stderr";
    std::string cmd = std::string(KORVEL_GERBV) + " -x png -D 100 -O 0x0 -W 2.5x2.5 -B 0 -b '#000000' " +
                      "-f '#FFFFFFFF' -o '" + png + "' '" + gbr + "' 2> '" + err + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(frame_test::read_file(err), "") << frame_test::read_file(gbr);
    return png;
}

// 1 when the picture is lit at the point, in inches from the origin
inline int lit(const std::string& png, double x, double y)
{
    char at[64];
    std::snprintf(at, sizeof at, "%d,%d", int(x * 100), 249 - int(y * 100));
    std::string cmd = std::string(KORVEL_MAGICK) + " '" + png + "' -format '%[fx:p{" + at + "}.r]' info:";
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[64];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return std::atof(out.c_str()) > 0.5 ? 1 : 0;
}

// 1 when both tools were found at configure time
inline bool available() { return !std::string(KORVEL_GERBV).empty() && !std::string(KORVEL_MAGICK).empty(); }

}  // namespace gerbv_test
