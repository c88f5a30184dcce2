// The program identification line that output files and recorded macros
// carry: the editor's title name, version, build number, date and time.
#include <cstring>
#include <ctime>

#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {
// shared by the identification line and the header texts
char g_outv_line[kPathSize + 128];
}  // namespace

// The returned pointer is to the buffer shared with the other header texts, so the next call of
// any of them overwrites it. Use or copy the text first.
const char* out_version_line(AppState* app)
{
    char* line = g_outv_line;
    char title[kPathSize];
    title[0] = '\0';
    if (app)
        ui_title_editor_name(app, title);
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    if (const char* text = std::ctime(&now)) {
        str_copy_n(date, text, sizeof date);
        // ctime ends its text with a newline, which would split the identification line in two.
        // When ctime fails, the date stays empty.
        if (char* nl = std::strchr(date, '\n'))
            *nl = '\0';
    }
    const char* version = app && app->settings ? app->settings->version_text : "";
    str_format(line, sizeof g_outv_line, "%s V%s (Build %d) Date:  %s", title, version, app_build_number(), date);
    return line;
}

const char* out_database_line(AppState* app)
{
    // An editor index out of range falls back to entry 0 instead of reading past the file names.
    const char* name = app ? app->file_names[app->current_editor >= 0 && app->current_editor < kEditorCount
                                                 ? app->current_editor
                                                 : 0]
                           : "";
    str_format(g_outv_line, sizeof g_outv_line, "Database: %s", name && name[0] ? name : "(Untitled)");
    return g_outv_line;
}

const char* out_layer_line(LayerRec* layer)
{
    g_outv_line[0] = '\0';
    // Layer numbers count from 0 inside the program and from 1 in the text, so number 0 is written
    // as "Layer 1". Without a layer the text is empty.
    if (layer)
        str_format(g_outv_line, sizeof g_outv_line, "Layer %d: %s", lyr_number(layer) + 1, lyr_name(layer));
    return g_outv_line;
}

const char* out_composite_line(const char* composite)
{
    g_outv_line[0] = '\0';
    if (composite)
        str_format(g_outv_line, sizeof g_outv_line, "Composite: %s", composite);
    return g_outv_line;
}
