// The list of floating (modeless) dialogs, newest first: the message loop
// offers each message to them, and a dialog asks to be closed from inside
// its own handling by posting command 20000 to the main window, which
// unregisters and destroys it later. A registered dialog that is destroyed
// any other way drops out of the list when it goes (a window hook), so no
// message is ever offered to a dead window. Also the dialog command tables.
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

struct ModelessEntry {
    HWND dialog;
    ModelessProc proc;
    const char* name;                  // "TEMPORARY" for dialogs registered after creation
    ModelessEntry* next;
};

ModelessEntry* g_first = nullptr;
const char* const kTemporary = "TEMPORARY";
const char* const kDestroyHook = "KorvelModelessHook";

// Takes the window off the list just before it is destroyed.
LRESULT drop_on_destroy(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto previous = reinterpret_cast<WNDPROC>(GetProp(hwnd, kDestroyHook));
    if (msg == WM_DESTROY) {
        RemoveProp(hwnd, kDestroyHook);
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ui_modeless_unregister(hwnd);
    }
    return previous ? CallWindowProc(previous, hwnd, msg, wp, lp) : 0;
}

void watch_destroy(HWND dialog)
{
    if (GetProp(dialog, kDestroyHook))
        return;
    auto previous = reinterpret_cast<void*>(
        SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&drop_on_destroy)));
    SetProp(dialog, kDestroyHook, previous);
}

bool registered(HWND dialog)
{
    for (ModelessEntry* e = g_first; e; e = e->next)
        if (e->dialog == dialog)
            return true;
    return false;
}

void dock(HWND owner, HWND dialog, int (*place)(AppState*, HWND))
{
    AppState* state = app_state_of_window(owner);
    if (!state)
        state = app_state_current();
    place(state, dialog);
    BringWindowToTop(dialog);
}

}  // namespace

HWND ui_modeless_create(HINSTANCE instance, const char* name, HWND owner, ModelessProc proc)
{
    if (!proc)
        return nullptr;
    HWND dialog = CreateDialogParam(instance, name, owner, proc, 0);
    if (!dialog)
        return nullptr;
    ui_modeless_register(dialog, proc, name);
    ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

int ui_modeless_register(HWND dialog, ModelessProc proc, const char* name)
{
    auto* e = static_cast<ModelessEntry*>(mem_alloc_or_die(sizeof(ModelessEntry)));
    *e = ModelessEntry{dialog, proc, name, g_first};
    g_first = e;
    watch_destroy(dialog);
    return 1;
}

int ui_modeless_register_temporary(HWND dialog, ModelessProc proc)
{
    return ui_modeless_register(dialog, proc, kTemporary);
}

int ui_modeless_unregister(HWND dialog)
{
    for (ModelessEntry** link = &g_first; *link; link = &(*link)->next) {
        ModelessEntry* e = *link;
        if (e->dialog != dialog)
            continue;
        *link = e->next;
        mem_free(e, sizeof(ModelessEntry));
        return 1;
    }
    return 0;
}

int ui_modeless_dispatch(void* message)
{
    auto* msg = static_cast<MSG*>(message);
    for (ModelessEntry* e = g_first; e; e = e->next)
        if (IsDialogMessage(e->dialog, msg))
            return 1;
    return 0;
}

void ui_modeless_close_later(AppState* state, HWND dialog)
{
    HWND main = state && state->window ? state->window->main : app_main_window();
    PostMessage(main, WM_COMMAND, kCmdCloseModelessLater, reinterpret_cast<LPARAM>(dialog));
}

void ui_modeless_close(AppState* state, HWND dialog)
{
    if (!registered(dialog))
        return;
    ui_modeless_unregister(dialog);
    if (state && state->window) {
        WindowState* w = state->window;
        HWND* slots[] = {&w->query1, &w->coord_entry, &w->graphics_off, &w->flash, &w->panoramic, &w->toolbar,
                         &w->status_bar, &w->progress, &w->layer_bar, &w->print_abort, &w->query2};
        for (HWND* slot : slots)
            if (*slot == dialog)
                *slot = nullptr;
    }
    DestroyWindow(dialog);
    if (state && state->window && state->window->main)
        SetFocus(state->window->main);
}

void ui_dialog_dock_left(HWND owner, HWND dialog)
{
    dock(owner, dialog, ui_place_top_left);
}

void ui_dialog_dock_right(HWND owner, HWND dialog)
{
    dock(owner, dialog, ui_place_top_right);
}

void ui_dialog_dock_bottom_left(HWND owner, HWND dialog)
{
    dock(owner, dialog, ui_place_bottom_left);
}

void ui_error_browsers_close(AppState* state)
{
    err_close_panel(state);
    drc_browser_close(state);
}

LRESULT ui_dialog_command_dispatch(const DialogCommandRow* table, HWND dialog, int id, LPARAM lp, int code)
{
    for (const DialogCommandRow* row = table; row->id != 0; ++row) {
        if (row->id != id)
            continue;
        switch (row->arity) {
        case 0:
            return row->handler0 ? row->handler0(dialog) : 0;
        case 1:
            return row->handler1 ? row->handler1(dialog, id) : 0;
        default:
            return row->handler2 ? row->handler2(dialog, id, lp, code) : 0;
        }
    }
    return 0;
}
