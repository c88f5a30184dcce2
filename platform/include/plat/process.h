// Starting other programs with an argument vector, never through a shell:
// the program is searched on PATH when its name has no slash; arguments reach
// it unchanged whatever blanks, quotes or semicolons they hold.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct ProcessOptions {
    std::string directory;  // working directory of the child; empty: ours
    bool wait = true;       // false: start it and return at once
};

struct ProcessResult {
    bool started = false;  // false: the program could not be run (see error)
    int exit_code = -1;    // its exit status when waited for; 128 + signal when killed
    std::string error;     // "cannot run NAME: reason", or "NAME killed by signal N"
};

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace plat
