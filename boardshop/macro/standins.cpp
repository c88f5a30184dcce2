// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "macro/macro.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"

#include "plat/dialog.h"
#include "plat/standin.h"

// The debugger, watch window, forms, macro dialogs and macro printer:
// each answers with its cancel result.
int mac_debug_hook(MacroInterp*) { STANDIN(); return 0; }
void mac_debug_show_file(MacroInterp*, const char*) { STANDIN(); }
void mac_debug_close(MacroInterp*) { STANDIN(); }
void mac_debug_break(MacroInterp*) { STANDIN(); }
void mac_watch_window_close(MacroInterp*) { STANDIN(); }
int mac_form_is_open(MacroInterp*, int) { STANDIN(); return 0; }
int mac_form_open(MacroInterp*, int, int, int, const char*, int, int) { STANDIN(); return 0; }
int mac_form_add(MacroInterp*, int, const MacroFormControl*) { STANDIN(); return 0; }
int mac_form_display(MacroInterp*, int, int) { STANDIN(); return 0; }
void mac_form_delete(MacroInterp*, int) { STANDIN(); }
int mac_form_result(MacroInterp*, int) { STANDIN(); return 0; }
void mac_forms_free(MacroInterp*) { STANDIN(); }

