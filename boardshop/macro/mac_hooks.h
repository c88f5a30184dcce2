// What the interpreter asks of the macro language's debugger, watch window,
// forms, macro dialogs and macro printer. Private to macro/; each returns the
// cancel result while its part is not there.
#pragma once

#include "plat/types.h"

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

// Forms.
struct MacroForm;
// The arguments of an addform statement.
struct MacroFormControlArgs {
    int x, y;
    const char* text;
    int type;             // 1 INPUT, 2 PRINT, 3 CHOICE, 4 CHECK, 5 GETOPENFILENAME, 6 GETSAVEFILENAME
    const char* var;      // decorated variable name, or null
    const MacroRef* ref;  // the bound variable with its subscripts, or null
    int has_range;        // INPUT of a number with lo TO hi
    double lo, hi;
    int length;           // INPUT of a string, PRINT: the count; -1 none
    const char* const* choices;
    int choice_count;
    const char* extension, *pattern, *description;
    plat::DWORD flags;    // the file dialog's flags
};
// The open form of that number, or null.
MacroForm* mac_form_find(MacroInterp* in, int number);
// 0, or 2 when memory is short.
int mac_form_open(MacroInterp* in, int number, int width, int height, const char* title, int units,
                  int buttons);
int mac_form_control_add(MacroInterp* in, MacroForm* form, const MacroFormControlArgs* args);
// Runs the form's dialog; its end code becomes the form's result.
int mac_form_show(MacroInterp* in, MacroForm* form, int position);
void mac_form_delete(MacroInterp* in, MacroForm* form);
// How the form was last closed (a dialog end code); 2 until it was shown.
int mac_form_result(const MacroForm* form);
void mac_forms_free(MacroInterp* in);
// The statements' keywords, compared without case: their codes, 0 when unknown.
int mac_form_control_type(const char* keyword);
int mac_form_units(const char* keyword);
int mac_form_buttons(const char* keyword);
int mac_form_position(const char* keyword);

// Macro printer.
int mac_printer_print(MacroInterp* in, const char* text);
void mac_printer_close(MacroInterp* in);
