// The File commands of the Part, Cap and Symbol editors: New, Open, Save and
// Save As, the question to save a changed item first, and the warning before
// a placed part is overwritten. Every change goes through the library item
// macro commands, so a played-back macro repeats the decision.
#include <cstring>
#include <strings.h>

#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kLfcNewLibItem = 10048;
constexpr int kLfcSaveAsLibItem = 10047;
constexpr int kLfcAskClearing = 0;
constexpr int kLfcAskOpening = 2;

bool lfc_lib_editor(int editor)
{
    return editor == kEditorPart || editor == kEditorCap || editor == kEditorSymbol;
}

const char* lfc_kind_name(int editor)
{
    switch (editor) {
    case kEditorPart: return "Part";
    case kEditorCap: return "CAP";
    case kEditorSymbol: return "Symbol";
    default: return "PCB";
    }
}

HWND lfc_owner(AppState* app) { return app->window ? app->window->main : nullptr; }

// a command of the second switch ends once it has run
int lfc_done(AppState* app, int result)
{
    if (app->command)
        app->command->done = 1;
    return result;
}

// Save As: the symbol border check first in the Symbol editor
int lfc_save_as(AppState* app)
{
    if (app->current_editor != kEditorSymbol)
        return lib_save_dialog(app, lfc_owner(app));
    if (lib_symbol_border_check(app))
        return 0;
    return lib_symbol_save_dialog(app, lfc_owner(app));
}

// File Save: the named document is stored under its name; an unnamed one
// goes through Save As. 1 when the item was saved.
int lfc_save(AppState* app)
{
    const char* name = app->file_names[app->current_editor];
    if (!*name)
        return lfc_save_as(app);
    if (app->current_editor == kEditorSymbol && lib_symbol_border_check(app))
        return 0;
    char copy[kPathSize];
    str_copy_n(copy, name, kPathSize);
    cmd_macro_post(app, kLfcSaveAsLibItem, 0, 0, 0, 0, 0, copy);
    return 1;
}

}  // namespace

int lib_ask_save(AppState* app, const char* title, int mode)
{
    if (!app || !lfc_lib_editor(app->current_editor))
        return 1;
    const int editor = app->current_editor;
    if (app_is_modified(app, editor)) {
        const char* form = mode == 0   ? "%s changed.  Save changes before clearing memory?"
                           : mode == 1 ? "%s changed.  Save changes before exiting?"
                           : mode == 2 ? "%s changed.  Save changes before opening?"
                                       : "%s changed.  Save changes?";
        char text[96];
        str_format(text, int(sizeof text), form, lfc_kind_name(editor));
        const int answer = ui_ask_yes_no_cancel(app, text, title);
        if (answer == kAnswerCancel)
            return 0;
        if (answer == kAnswerYes && !lfc_save(app))
            return 0;
    }
    if (mode == 1 && editor == kEditorSymbol && !lib_symbols_saved(app)) {
        const int answer = ui_ask_yes_no_cancel(app,
                                                "Symbols have been changed and not saved to the library.\nUnused "
                                                "Symbols are not save to the PCB file.\nSave changes to library?",
                                                "Symbols changed");
        if (answer == kAnswerCancel)
            return 0;
        if (answer == kAnswerYes)
            lib_symbols_save(app);
    }
    return 1;
}

int part_save_warning(AppState* app, const char* file_name)
{
    if (!app || !file_name || !*file_name)
        return 1;
    char value[16] = "";
    ini_read("Show Messages", "Part_Edit_Save_Warning", "YES", value, int(sizeof value));
    if (strcasecmp(value, "YES") != 0)
        return 1;
    FootprintDef* part = lib_footprint_find(dsn_footprint_list(app, 0), file_name);
    if (!part || part->use_count <= 0)
        return 1;
    int keep = 1;
    const int cancelled = ui_ask_ok_cancel_show_again(app,
                                                      "This part is used.  All instances will have graphics "
                                                      "updated.\nIf you don't want the update, File Save As to a "
                                                      "new name.",
                                                      "Save a Part", &keep);
    if (!keep)
        ini_write("Show Messages", "Part_Edit_Save_Warning", "NO");
    return cancelled ? 0 : 1;
}

int cmd_part_file_new(AppState* app)
{
    if (lib_ask_save(app, "File New", kLfcAskClearing))
        cmd_macro_post(app, kLfcNewLibItem, 0, 0, 0, 0, 0, nullptr);
    return lfc_done(app, 1);
}

int cmd_part_file_open(AppState* app)
{
    if (lib_ask_save(app, "File Open", kLfcAskOpening))
        lib_item_dialog(app, lfc_owner(app), 1, 0);
    return lfc_done(app, 1);
}

int cmd_library_item_save(AppState* app)
{
    if (lfc_lib_editor(app->current_editor))
        lfc_save(app);
    return lfc_done(app, 1);
}

int cmd_library_item_save_as(AppState* app)
{
    if (lfc_lib_editor(app->current_editor))
        lfc_save_as(app);
    return lfc_done(app, 1);
}
