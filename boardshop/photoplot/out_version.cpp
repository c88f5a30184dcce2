// The program identification line that output files and recorded macros
// carry: the editor's title name, version, build number, date and time.
#include <cstring>
#include <ctime>

#include "frame/frame.h"
#include "macro/macro.h"
#include "photoplot/photoplot.h"

const char* out_version_line(AppState* app)
{
    static char line[kPathSize + 128];
    char title[kPathSize];
    title[0] = '\0';
    if (app)
        ui_title_editor_name(app, title);
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    if (const char* text = std::ctime(&now)) {
        str_copy_n(date, text, sizeof date);
        if (char* nl = std::strchr(date, '\n'))
            *nl = '\0';
    }
    const char* version = app && app->settings ? app->settings->version_text : "";
    str_format(line, sizeof line, "%s V%s (Build %d) Date:  %s", title, version, app_build_number(), date);
    return line;
}
