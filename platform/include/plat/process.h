// Starting other programs with an argument vector, never through a shell:
// the program is searched on PATH when its name has no slash; arguments reach
// it unchanged whatever blanks, quotes or semicolons they hold.
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"

namespace plat {

struct ProcessOptions {
    std::string directory;  // working directory of the child; empty: ours
    bool wait = true;       // false: start it and return at once
    std::string output;     // file that receives the child's standard output,
                            // created or emptied (relative to our working
                            // directory); empty: the child shares ours
};

struct ProcessResult {
    bool started = false;  // false: the program could not be run (see error)
    int exit_code = -1;    // its exit status when waited for; 128 + signal when killed
    std::string error;     // "cannot run NAME: reason", or "NAME killed by signal N"
};

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A program started without waiting, to poll or wait on while the program's
// own message loop keeps running.
struct ProcessRecord;
using HPROCESS = ProcessRecord*;
struct ProcessStart {
    HPROCESS process = nullptr;  // null: the program could not be run (see error)
    std::string error;           // "cannot run NAME: reason"
    int error_number = 0;        // errno of a failed start (ENOENT a missing program)
};
// Returns at once (options.wait is not looked at).
ProcessStart start_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});
// false while the program runs; once it has ended true with its exit code
// (128 + signal when killed), on every later call too.
bool process_poll(HPROCESS process, int* exit_code);
// Waits up to timeout_ms of real time (-1: no limit) for the program to end,
// dispatching nothing; as process_poll afterwards.
bool process_wait(HPROCESS process, int timeout_ms, int* exit_code);
// Forgets the handle; a program still running goes on and is reaped later.
void process_close(HPROCESS process);

// Splits a command line into words as the platform's programs do: blanks
// separate words, double quotes group blanks into a word and are dropped,
// a backslash escapes a double quote, and 2n backslashes before a quote
// stand for n.
std::vector<std::string> split_command_line(const std::string& line);

// Starts the command line's program (split as above) without waiting:
// 33 when it started, 2 when the program is missing, as the platform's
// result codes below 32 report failures. The show command is ignored.
UINT WinExec(const char* command_line, int show);

// The user's text editor command on this platform: $VISUAL, else $EDITOR
// (either may hold arguments), else "xdg-open", which hands the file to the
// desktop's editor.
std::string default_text_editor();

}  // namespace plat
