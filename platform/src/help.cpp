// Help requests: logged for the test driver and, outside tests, on standard
// error, where the person who asked sees them; there is no help viewer.
#include <cstdio>

#include "drv_internal.h"
#include "plat/help.h"

namespace plat {

namespace {

// quiet: the program closing the help viewer, which asks for nothing
void help_log(const char* file, const std::string& what, bool quiet = false)
{
    detail::driver_log("help", file ? file : "", "", what, 1);
    if (detail::driver_batch() && !quiet)
        std::fprintf(stderr, "help: %s (%s)\n", what.c_str(), file && *file ? file : "no help file");
}

}  // namespace

BOOL WinHelp(HWND, const char* file, UINT command, UINT_PTR data)
{
    std::string what;
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        what = "context " + std::to_string(data);
        break;
    case HELP_CONTENTS:
        what = "contents";
        break;
    case HELP_QUIT:
        what = "quit";
        break;
    case HELP_KEY:
    case HELP_PARTIALKEY:
        what = std::string(command == HELP_KEY ? "key " : "partial key ") +
               (data ? reinterpret_cast<const char*>(data) : "");
        break;
    default:
        what = "command " + std::to_string(command);
    }
    help_log(file, what, command == HELP_QUIT);
    return TRUE;
}

HWND HtmlHelp(HWND owner, const char* file, UINT command, UINT_PTR data)
{
    std::string what = command == HH_DISPLAY_TOPIC ? std::string("topic ") + (data ? reinterpret_cast<const char*>(data) : "")
                       : command == HH_HELP_CONTEXT ? "context " + std::to_string(data)
                       : command == HH_CLOSE_ALL    ? std::string("close")
                                                    : "command " + std::to_string(command);
    help_log(file, what, command == HH_CLOSE_ALL);
    HWND answer = owner ? owner : GetActiveWindow();
    return answer ? answer : reinterpret_cast<HWND>(std::uintptr_t(1));
}

}  // namespace plat
