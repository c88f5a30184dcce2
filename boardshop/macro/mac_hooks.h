// What the interpreter asks of the macro language's debugger, watch window,
// forms, macro dialogs and macro printer. Private to macro/; each returns the
// cancel result while its part is not there.
#pragma once

struct MacroInterp;
struct MacroRef;

// Debugger: 1 when the debugger holds the run before the next statement.
int mac_debug_hook(MacroInterp* in);
// Adds the lines of a report file to the debugger's output list.
void mac_debug_show_file(MacroInterp* in, const char* file);
void mac_debug_close(MacroInterp* in);
// The `break` statement.
void mac_debug_break(MacroInterp* in);
// Closes the watch window.
void mac_watch_window_close(MacroInterp* in);

// Macro message box: the pressed button's code (IDOK 1 … IDNO 7).
int mac_msgbox(MacroInterp* in, const char* text, const char* title, int style);
// Input dialog: 1 and the typed text, 0 when cancelled (text empty).
int mac_input_box(MacroInterp* in, const char* prompt, char* text, int size);
// File dialogs: 1 and the chosen path in path (kMacPathSize), 0 when cancelled.
int mac_open_file_dialog(MacroInterp* in, char* path, const char* pattern, const char* description,
                         int flags);
int mac_save_file_dialog(MacroInterp* in, char* path, const char* extension, const char* pattern,
                         const char* description, int flags);

// Forms.
struct MacroFormControl {
    int x, y;
    const char* text;
    int control;          // 0 INPUT, 1 PRINT, 2 CHOICE, 3 CHECK, 4 GETOPENFILENAME, 5 GETSAVEFILENAME
    const char* var;      // decorated variable name, or null
    const MacroRef* ref;  // the bound variable with its subscripts, or null
    int has_range;        // INPUT of a number with lo TO hi
    double lo, hi;
    int length;           // INPUT of a string, PRINT: the count; -1 none
    const char* const* choices;
    int choice_count;
    const char* extension, *pattern, *description;
    int flags;
};
int mac_form_is_open(MacroInterp* in, int number);
int mac_form_open(MacroInterp* in, int number, int width, int height, const char* title, int unit,
                  int buttons);
int mac_form_add(MacroInterp* in, int number, const MacroFormControl* control);
int mac_form_display(MacroInterp* in, int number, int place);
void mac_form_delete(MacroInterp* in, int number);
// The form's result (a dialog end code); 0 while it has none.
int mac_form_result(MacroInterp* in, int number);
void mac_forms_free(MacroInterp* in);

// Macro printer.
int mac_printer_print(MacroInterp* in, const char* text);
void mac_printer_close(MacroInterp* in);
