// Entry point of the main program: hands the command line to the frame in
// the two forms its parsers read, runs it in windows on the display when one
// opens and the run is interactive, else headless in batch mode, and exits
// with 0, or 1 when start-up failed, an error was shown or a macro failed;
// the usage asked for exits with 0, an unknown switch with 2.
#include <cstdio>

#include "frame/frame.h"
#include "plat/display.h"
#include "plat/plat.h"

int main(int argc, char** argv)
{
    // Asked for the usage, or given a switch it does not know, the program
    // says so on standard error before anything starts.
    char bad[kPathSize];
    int check = app_command_line_check(argc, argv, bad, sizeof bad);
    if (check == 2)
        std::fprintf(stderr, "boardshop: unknown option %s\n", bad);
    if (check != 0) {
        std::fputs(app_usage_text(), stderr);
        return check == 1 ? 0 : 2;
    }
    // Each argument is written so that the quoted parser reads it back whole.
    char program[kPathSize];
    app_program_file(program, sizeof program);
    char full[kCommandLineMax + 1] = "";
    char args[kCommandLineMax + 1] = "";
    app_command_line_append(full, sizeof full, program);
    for (int i = 1; i < argc; ++i) {
        app_command_line_append(full, sizeof full, argv[i]);
        app_command_line_append(args, sizeof args, argv[i]);
    }
    app_set_full_command_line(full);
    if (!plat::display_wanted(argc, argv) || !plat::display_begin())
        plat::batch_begin();
    int code = app_win_main(plat::GetModuleHandle(nullptr), nullptr, args, plat::SW_SHOWDEFAULT);
    code = code != 0 ? code : app_batch_exit_status();
    plat::display_end();
    return code;
}
