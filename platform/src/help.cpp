// Help requests: logged for the test driver; there is no help viewer.
#include "drv_internal.h"
#include "plat/help.h"

namespace plat {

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
    detail::driver_log("help", file ? file : "", "", what, 1);
    return TRUE;
}

HWND HtmlHelp(HWND owner, const char* file, UINT command, UINT_PTR data)
{
    std::string what = command == HH_DISPLAY_TOPIC ? std::string("topic ") + (data ? reinterpret_cast<const char*>(data) : "")
                       : command == HH_HELP_CONTEXT ? "context " + std::to_string(data)
                       : command == HH_CLOSE_ALL    ? std::string("close")
                                                    : "command " + std::to_string(command);
    detail::driver_log("help", file ? file : "", "", what, 1);
    HWND answer = owner ? owner : GetActiveWindow();
    return answer ? answer : reinterpret_cast<HWND>(std::uintptr_t(1));
}

}  // namespace plat
