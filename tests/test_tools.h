// Outside programs and Python modules the tests use. gerbv, ImageMagick and
// python3 are required (scripts/setup installs them; the OutsideTools test
// fails without them); the Python oracle modules are optional, and a test
// that needs one skips itself with the reason when it is missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace test_tools {

// True when the python3 found at configure time imports `module`; asked once
// per module and process.
inline bool python_has(const std::string& module)
{
    static std::map<std::string, bool> known;
    auto it = known.find(module);
    if (it != known.end())
        return it->second;
    bool have = false;
    if (*KORVEL_PYTHON) {
        std::string cmd = std::string("'") + KORVEL_PYTHON + "' -c 'import " + module + "' >/dev/null 2>&1";
        have = std::system(cmd.c_str()) == 0;
    }
    known[module] = have;
    return have;
}

}  // namespace test_tools

// First statement of a test that needs an optional Python oracle module.
#define KORVEL_NEED_PYTHON_MODULE(module, package)                                                    \
    do {                                                                                              \
        if (!test_tools::python_has(module))                                                          \
            GTEST_SKIP() << "python3 module " module " (" package ") is not available: skipped";      \
    } while (0)
