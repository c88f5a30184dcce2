// Helpers of the macro interpreter's tests: a working directory of its own
// for each test (macros, their output files and "basic.err"), and running a
// macro program text to its end on a headless application state.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "cmd_test_util.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "macro/macro.h"
#include "plat/plat.h"

namespace mac_test {

// A temporary working directory for the test; the old one comes back after.
class Sandbox {
public:
    Sandbox()
    {
        char old[4096];
        old_ = getcwd(old, sizeof old) ? old : "/";
        if (chdir(dir_.path().c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << dir_.path();
    }
    ~Sandbox()
    {
        if (chdir(old_.c_str()) != 0) {
        }
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    std::string path(const std::string& name) const { return dir_.file(name); }
    std::string write(const std::string& name, const std::string& text) const
    {
        frame_test::write_file(path(name), text);
        return path(name);
    }
    std::string read(const std::string& name) const { return frame_test::read_file(path(name)); }
    bool exists(const std::string& name) const { return frame_test::exists(path(name)); }

private:
    frame_test::TempDir dir_;
    std::string old_;
};

// A headless main window and application state for macro runs.
inline AppState* state()
{
    static AppState* s = nullptr;
    plat::test_begin();
    if (!s)
        s = cmd_test::make_state("MacroTestWindow");
    return s;
}

// Runs the text as the macro "main.mac" of the sandbox.
inline void run(const Sandbox& box, const std::string& text, AppState* app = nullptr)
{
    std::string path = box.write("main.mac", text);
    mac_run_file(app ? app : state(), path.c_str(), 0, 0, 0, 0);
}

// Runs the lines with file 1 open for output on "out.txt" and returns what
// was written there.
inline std::string output_of(const Sandbox& box, const std::string& lines)
{
    run(box, "open \"out.txt\" for output as #1\n" + lines + "\nclose #1\n");
    return box.read("out.txt");
}

// The platform's macro error reports of the test so far.
inline std::string error_reports()
{
    std::string out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro error")
            out += e.caption + ": " + e.text;
    return out;
}

}  // namespace mac_test
