// Assertion hooks and the colour table.
#include "ZemAssert.h"

bool zem_Assert(bool, const char*) { return true; }

bool zem_Undefined(const char*) { return true; }

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace

const int32_t zem_ColorTbl[zem_ColorCount] = {
    Rgb(255, 0, 0),     // red
    Rgb(127, 0, 0),     // dark red
    Rgb(0, 255, 0),     // green
    Rgb(0, 127, 0),     // dark green
    Rgb(0, 0, 255),     // blue
    Rgb(0, 0, 127),     // dark blue
    Rgb(255, 255, 0),   // yellow
    Rgb(127, 127, 0),   // dark yellow
    Rgb(0, 255, 255),   // cyan
    Rgb(0, 127, 127),   // dark cyan
    Rgb(255, 0, 255),   // magenta
    Rgb(127, 0, 127),   // dark magenta
    Rgb(192, 192, 192), // light grey
    Rgb(127, 127, 127), // grey
    Rgb(255, 127, 0),   // orange
    Rgb(127, 127, 192), // slate blue
    Rgb(0, 0, 0),       // black
    Rgb(255, 255, 255), // white
};
