// The current aperture: the table index that new drawing uses, held in both
// drawing-attribute records (the Symbol editor reads DrawAttrEx); its short
// description, the toolbar's line and the DCODE: Select... command.
#include "aperture/table/apt_table.h"

#include <cstring>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"

int apt_current_dcode(AppState* app)
{
    if (!app)
        return -1;
    if (app->current_editor == kEditorSymbol)
        return app->attr_ex ? app->attr_ex->dcode : -1;
    return app->attr ? app->attr->dcode : -1;
}

int apt_set_current(AppState* app, int index)
{
    if (!app)
        return 0;
    // choosing an aperture switches drawing from a line width to it
    if (app->attr) {
        app->attr->dcode = index;
        app->attr->width = -1;
    }
    if (app->attr_ex) {
        app->attr_ex->dcode = index;
        app->attr_ex->width = -1;
    }
    return 1;
}

// ---- current D-code, descriptions and the toolbar line -------------------------------

namespace {

constexpr int kCmdSetDcode = 10000;      // setdcode@
constexpr int kCmdUpdateDcodeBar = 10061;  // update_dcodebar@
constexpr int kToolbarDcodeList = 1105;
constexpr int kHiliteOff = 0;
constexpr int kHiliteOn = 4;

char g_description[kAptTableLineChars];

bool macro_running(AppState* app) { return app->command && app->command->macro_running; }

bool highlighting(AppState* app) { return app->settings && app->settings->highlight; }

int settings_unit(AppState* app) { return app->settings ? app->settings->unit_system : 0; }

int settings_resolution(AppState* app) { return app->settings ? app->settings->resolution : 100; }

bool sizes_differ(AppState* app, int index)
{
    return apt_table_entry_size_x(app->apertures, index) != apt_table_entry_size_y(app->apertures, index);
}

}  // namespace

int apt_set_current_dcode(AppState* app, int dcode)
{
    if (!app)
        return 0;
    return apt_set_current(app, apt_table_resolve(app->apertures, apt_index_of_dcode(dcode)));
}

int apt_select_dcode(AppState* app, int dcode)
{
    if (!app)
        return 0;
    if (highlighting(app))
        edit_hilite_dcode_draw(app, kHiliteOff);
    apt_set_current_dcode(app, dcode);
    if (!macro_running(app))
        cmd_macro_post(app, kCmdUpdateDcodeBar, 0, 0, 0, 0, 0, "");
    if (highlighting(app))
        edit_hilite_dcode_draw(app, kHiliteOn);
    return 1;
}

const char* apt_entry_description(AppState* app, int index, int unit, int resolution)
{
    g_description[0] = '\0';
    if (!app || index == -1 || !apt_table_entry_defined(app->apertures, index))
        return g_description;
    ApertureTable* t = app->apertures;
    std::int32_t x = apt_table_entry_size_x(t, index);
    std::int32_t y = apt_table_entry_size_y(t, index);
    char size[64];
    str_copy_n(size, x == y ? unit_format_db(x, unit, resolution) : unit_format_xy(x, y, unit, resolution),
               sizeof size);
    // The shape code: a custom aperture's name, else the type name; two characters.
    const char* name = apt_table_entry_type(t, index) == 6 ? cap_name(apt_table_entry_cap(t, index))
                                                            : apt_table_entry_type_name(t, index);
    char code[3] = "";
    str_copy_n(code, name ? name : "", sizeof code);
    str_format(g_description, sizeof g_description, "%s %s", code, size);
    return g_description;
}

const char* apt_current_description(AppState* app, int index)
{
    return apt_entry_description(app, index, app ? settings_unit(app) : 0, app ? settings_resolution(app) : 100);
}

const char* apt_current_description_fit(AppState* app, int index, int width)
{
    int resolution = app ? settings_resolution(app) : 100;
    const char* text = apt_current_description(app, index);
    int length = int(std::strlen(text));
    int excess = length - width;
    if (excess < 1)
        return text;
    // Two numbers shrink by a decimal each.
    if (sizes_differ(app, index))
        excess = (length + 1 - width) / 2;
    while (resolution > 1 && excess >= 1) {
        resolution /= 10;
        --excess;
    }
    apt_entry_description(app, index, settings_unit(app), resolution);
    if (width >= 1 && width - 1 < int(sizeof g_description))
        g_description[width - 1] = '\0';
    return g_description;
}

int apt_toolbar_show_current(AppState* app)
{
    if (!app || !app->window || !app->window->toolbar)
        return 0;
    ApertureTable* t = app->apertures;
    int current = apt_current_dcode(app);
    int line = 0;
    if (apt_table_valid_index(t, current))
        for (int i = 0; i < current; ++i)
            if (apt_table_used_or_defined(t, i))
                ++line;
    plat::SendDlgItemMessage(app->window->toolbar, kToolbarDcodeList, plat::CB_SETCURSEL, plat::WPARAM(line), 0);
    return 1;
}

int dcode_select_cmd(AppState* app)
{
    if (!app)
        return 0;
    ui_feedback_erase(app);
    ui_status_message(app, "DCODE: Select...");
    int dcode = dcode_dialog(app, app->window ? app->window->main : nullptr, 0);
    if (dcode > 0 && apt_index_of_dcode(dcode) != apt_current_dcode(app))
        cmd_macro_post(app, kCmdSetDcode, dcode, 0, 0, 0, 0, "");
    if (!macro_running(app))
        apt_toolbar_show_current(app);
    if (app->command)
        app->command->done = 1;
    ui_cursor_to_view_center(app);
    ui_feedback_redraw(app);
    return 1;
}
