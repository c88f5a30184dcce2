// Entry point of the main program: hands the command line to the frame in
// the two forms its parsers read, runs it headless in batch mode and exits
// with 0, or 1 when an error box or a macro error occurred.
#include <string>

#include "frame/frame.h"
#include "plat/plat.h"

namespace {

// An argument with blanks is quoted so the quoted parser sees it whole.
std::string quoted(const char* arg)
{
    std::string s = arg;
    if (s.find_first_of(" \t") != std::string::npos)
        return "\"" + s + "\"";
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            args += ' ';
        args += quoted(argv[i]);
    }
    char program[kPathSize];
    app_program_file(program, sizeof program);
    app_set_full_command_line((quoted(program) + (args.empty() ? "" : " " + args)).c_str());
    plat::batch_begin();
    int code = app_win_main(plat::GetModuleHandle(nullptr), nullptr, args.c_str(), plat::SW_SHOWDEFAULT);
    int status = plat::exit_status();
    return code != 0 ? code : status;
}
