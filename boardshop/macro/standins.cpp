// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "macro/macro.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"

#include "plat/dialog.h"
#include "plat/standin.h"

const char* app_build_date() { STANDIN(); return nullptr; }
int app_build_number() { STANDIN(); return 0; }
const char* app_os_text() { STANDIN(); return nullptr; }
int app_version_init(AppState*) { STANDIN(); return 0; }
int cmd_macro_absolute(AppState*) { STANDIN(); return 0; }
int cmd_macro_record_settings(AppState*) { STANDIN(); return 0; }
int mac_record_command(AppState*, int, int, int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int macro_keys_load(AppState*) { STANDIN(); return 0; }
int macro_record_event(AppState*, int, int, int) { STANDIN(); return 0; }
int macro_recording_active() { STANDIN(); return 0; }
int macro_set_record_settings(AppState*, int) { STANDIN(); return 0; }
int macro_set_relative(AppState*, int) { STANDIN(); return 0; }
int macro_status_text(AppState*, const char*) { STANDIN(); return 0; }
int msgbox_end_default(plat::HWND) { STANDIN(); return 0; }
int msgbox_text_measure(plat::HWND, const char*, plat::RECT*)
{
    STANDIN();
    return 0;
}
int msgbox_text_resize(plat::HWND, int, int) { STANDIN(); return 0; }
int cmd_macro_assign_function_keys(AppState*, AppState*)
{
    STANDIN();
    return 0;
}
int cmd_macro_assign_menu_items(AppState*, AppState*) { STANDIN(); return 0; }
int cmd_macro_edit(AppState*) { STANDIN(); return 0; }
int cmd_macro_org(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_macro_record(AppState*) { STANDIN(); return 0; }
int cmd_macro_record_comment(AppState*) { STANDIN(); return 0; }
int cmd_macro_relative(AppState*, AppState*, int) { STANDIN(); return 0; }
int cmd_macro_setup_printer(AppState*, AppState*) { STANDIN(); return 0; }
int cmd_macro_stop(AppState*) { STANDIN(); return 0; }
int mc_vent_borderlayer(int) { STANDIN(); return 0; }
int mc_vent_borderoffset(int) { STANDIN(); return 0; }
int mc_vent_dataoffset(int) { STANDIN(); return 0; }
int mc_vent_dcode(int) { STANDIN(); return 0; }
int mc_vent_galvanic(const char*) { STANDIN(); return 0; }
int mc_vent_layera(int) { STANDIN(); return 0; }
int mc_vent_layerb(int) { STANDIN(); return 0; }
int mc_vent_offset(int, int) { STANDIN(); return 0; }
int mc_vent_type(const char*) { STANDIN(); return 0; }
int mc_ventfilldcode(AppState*, int) { STANDIN(); return 0; }
int mc_ventfillpattern(AppState*, const char*) { STANDIN(); return 0; }
int mc_ventpatangle(AppState*, int, int) { STANDIN(); return 0; }
int mc_ventpatdcode(AppState*, int, int) { STANDIN(); return 0; }
int mc_ventpatoffset(AppState*, int, int) { STANDIN(); return 0; }
int mc_ventpatstep(AppState*, int, int) { STANDIN(); return 0; }
int mc_via_filter(const char*) { STANDIN(); return 0; }

// The debugger, watch window, forms, macro dialogs and macro printer:
// each answers with its cancel result.
int mac_debug_hook(MacroInterp*) { STANDIN(); return 0; }
void mac_debug_show_file(MacroInterp*, const char*) { STANDIN(); }
void mac_debug_close(MacroInterp*) { STANDIN(); }
void mac_debug_break(MacroInterp*) { STANDIN(); }
void mac_watch_window_close(MacroInterp*) { STANDIN(); }
int mac_msgbox(MacroInterp*, const char*, const char*, int) { STANDIN(); return plat::IDCANCEL; }
int mac_input_box(MacroInterp*, const char*, char* text, int size)
{
    STANDIN();
    if (size > 0)
        *text = '\0';
    return 0;
}
int mac_open_file_dialog(MacroInterp*, char*, const char*, const char*, int) { STANDIN(); return 0; }
int mac_save_file_dialog(MacroInterp*, char*, const char*, const char*, const char*, int)
{
    STANDIN();
    return 0;
}
int mac_form_is_open(MacroInterp*, int) { STANDIN(); return 0; }
int mac_form_open(MacroInterp*, int, int, int, const char*, int, int) { STANDIN(); return 0; }
int mac_form_add(MacroInterp*, int, const MacroFormControl*) { STANDIN(); return 0; }
int mac_form_display(MacroInterp*, int, int) { STANDIN(); return 0; }
void mac_form_delete(MacroInterp*, int) { STANDIN(); }
int mac_form_result(MacroInterp*, int) { STANDIN(); return 0; }
void mac_forms_free(MacroInterp*) { STANDIN(); }
int mac_printer_print(MacroInterp*, const char*) { STANDIN(); return 0; }
void mac_printer_close(MacroInterp*) { STANDIN(); }

// No system variables until the macro language is built.
const SysVarRow sysvar_table[] = {{nullptr, 0, nullptr}};
