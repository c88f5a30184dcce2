// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "macro/macro.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"

#include "plat/dialog.h"
#include "plat/standin.h"

int macro_keys_load(AppState*) { STANDIN(); return 0; }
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
int cmd_macro_setup_printer(AppState*, AppState*) { STANDIN(); return 0; }
plat::HWND mac_record_window_open(AppState*) { STANDIN(); return nullptr; }
void mac_record_window_close(AppState*, plat::HWND) { STANDIN(); }
int mac_fkey_run(AppState*) { STANDIN(); return 0; }

// The debugger, watch window, forms, macro dialogs and macro printer:
// each answers with its cancel result.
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
int mac_printer_print(MacroInterp*, const char*) { STANDIN(); return 0; }
void mac_printer_close(MacroInterp*) { STANDIN(); }

