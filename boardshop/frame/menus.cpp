// The editors' menu bars: loaded by name on first use and kept in the window
// record; items checked, enabled or greyed by identifier in one bar, all bars
// or the current one; the state update of a popup about to open; the menu
// bar lock; and the inspection job submenu.
#include "checks/checks.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/inspect.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

// Slot order of the window record: CAM, Cap, Part, probe, nails, NC, Panel,
// Symbol; an editor's index is not its slot.
const char* const kMenuNames[kEditorCount] = {"CAMEdMenu", "CapEdMenu",   "PartEdMenu",  "FPEdMenu",
                                              "BNEdMenu",  "NCEdMenu",    "PanelEdMenu", "SymbolEdMenu"};
constexpr int kSlotOfEditor[kEditorCount] = {0, 2, 1, 3, 4, 5, 6, 7};
constexpr int kToolsPosition = 3;
constexpr int kSettingsPosition = 5;

bool g_menus_registered = false;

HMENU* slot_of_editor(AppState* s, int editor)
{
    if (editor < 0 || editor >= kEditorCount)
        return nullptr;
    return &s->window->menus[kSlotOfEditor[editor]];
}

void redraw_bar(AppState* s)
{
    DrawMenuBar(s->window->main);
}

bool list_empty(const ListHead* list)
{
    return !list || !list->first;
}

// Every item of every level enabled and unchecked.
void reset_items(HMENU menu)
{
    int n = GetMenuItemCount(menu);
    for (int pos = 0; pos < n; ++pos) {
        UINT id = GetMenuItemID(menu, pos);
        if (static_cast<int>(id) < 1) {
            if (HMENU sub = GetSubMenu(menu, pos))
                reset_items(sub);
            EnableMenuItem(menu, static_cast<UINT>(pos), MF_BYPOSITION | MF_ENABLED);
            continue;
        }
        EnableMenuItem(menu, static_cast<UINT>(pos), MF_BYPOSITION | MF_ENABLED);
        CheckMenuItem(menu, static_cast<UINT>(pos), MF_BYPOSITION | MF_UNCHECKED);
    }
}

void set_item(AppState* s, int editor, int id, UINT how, bool check)
{
    HMENU menu = ui_menu_of_editor(s, editor);
    if (!menu)
        return;
    if (check)
        CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | how);
    else
        EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | how);
}

// -1: no rule; 0 or 1: the check mark the item gets.
int check_rule(AppState* s, int id)
{
    WindowState* w = s->window;
    Settings* st = s->settings;
    CommandState* c = s->command;
    switch (id) {
    case 407: return w->panoramic != nullptr;
    case 409: return w->toolbar != nullptr;
    case 410: return w->status_bar != nullptr;
    case 413: return w->layer_bar != nullptr;
    case 408: return st->composite_view != 0;
    case 418: return view_backside_on(s) != 0;
    case 417: return ui_toolbar_help_state(s) != 0;
    case 411: return st->view_options[s->current_editor].film_box != 0;
    case 430: return view_rotation(s) == 0;
    case 431: return view_rotation(s) == 90;
    case 432: return view_rotation(s) == 180;
    case 433: return view_rotation(s) == 270;
    case 806: return c->relative_macro == 0;
    case 807: return c->relative_macro == 1;
    case 808: return c->record_settings != 0;
    case 821: return macro_debug_on(s) != 0;
    case 1216: return app_nc_compensation(s) != 0;
    default: return -1;
    }
}

// Which fabrication-rule error list an item shows, or -1.
int error_list_of(int id)
{
    switch (id) {
    case 516: case 538: return 0;
    case 517: case 539: return 1;
    case 518: case 540: return 2;
    case 519: case 541: return 3;
    case 520: case 543: return 4;
    case 544: case 1259: return 5;
    case 545: case 1277: return 6;
    case 522: case 547: return 7;
    case 523: case 548: return 8;
    case 521: case 546: return 9;
    case 524: case 549: return 10;
    default: return -1;
    }
}

bool gray_rule(AppState* s, int id)
{
    CommandState* c = s->command;
    if (c->macro_running)
        return true;
    if (ui_macro_suspend_active() && (id == 151 || (id >= 800 && id <= 802) || (id >= 811 && id <= 817)))
        return true;
    int list = error_list_of(id);
    if (list >= 0)
        return err_count(list) == 0;
    switch (id) {
    case 300: return undo_count(s) == 0;
    case 301: return redo_count(s) == 0;
    case 408: case 687: case 688: return comp_first(s) == nullptr;
    case 506: case 515: case 537: return list_empty(s->drc_violations);
    case 574: return pnl_symbol_count(s) == 0;
    case 612: return app_sr_count() != 0;
    case 614: case 615: case 916: return app_sr_count() == 0;
    case 622: case 1227: case 1228: return nc_entered_from_panel(s) != 0;
    case 683: return aoi_resend_pending() == 0;
    case 800: case 802: return mac_is_recording() != 0;
    case 801: case 819: return mac_is_recording() == 0;
    case 810: return marker_any(s) == 0;
    case 1002: return s->settings->composite_view != 0;
    case 1216: return nc_compensation_data_flag() == 0;
    case 1240: case 1263: return list_empty(nc_tbl_list(s));
    default:
        return id >= 811 && id <= 817 && mac_is_recording() != 0;
    }
}

}  // namespace

HMENU ui_menu_load(HINSTANCE instance, const char* name)
{
    if (!g_menus_registered) {
        cmd_register_menus();
        g_menus_registered = true;
    }
    HMENU menu = LoadMenu(instance, name);
    if (menu)
        reset_items(menu);
    return menu;
}

HMENU ui_menu_of_name(AppState* s, const char* name)
{
    if (!name)
        return nullptr;
    for (int slot = 0; slot < kEditorCount; ++slot) {
        if (str_compare(kMenuNames[slot], name) != 0)
            continue;
        HMENU& menu = s->window->menus[slot];
        if (!menu)
            menu = ui_menu_load(s->window->instance, name);
        return menu;
    }
    return nullptr;
}

void ui_menus_load_all(AppState* s)
{
    for (const char* name : kMenuNames)
        ui_menu_of_name(s, name);
}

void ui_menu_select_editor(AppState* s, const char* name)
{
    for (const char* known : kMenuNames) {
        if (name && str_compare(known, name) == 0) {
            // An editor without a menu bar shows none.
            SetMenu(s->window->main, ui_menu_of_name(s, name));
            return;
        }
    }
}

HMENU ui_menu_of_editor(AppState* s, int editor)
{
    HMENU* slot = slot_of_editor(s, editor);
    if (!slot)
        return nullptr;
    return ui_menu_of_name(s, kMenuNames[kSlotOfEditor[editor]]);
}

void ui_menu_check_in(AppState* s, int editor, int id) { set_item(s, editor, id, MF_CHECKED, true); }
void ui_menu_uncheck_in(AppState* s, int editor, int id) { set_item(s, editor, id, MF_UNCHECKED, true); }
void ui_menu_enable_in(AppState* s, int editor, int id) { set_item(s, editor, id, MF_ENABLED, false); }
void ui_menu_gray_in(AppState* s, int editor, int id) { set_item(s, editor, id, MF_GRAYED | MF_DISABLED, false); }

void ui_menu_check_all(AppState* s, int id)
{
    for (int e = 0; e < kEditorCount; ++e)
        ui_menu_check_in(s, e, id);
}

void ui_menu_uncheck_all(AppState* s, int id)
{
    for (int e = 0; e < kEditorCount; ++e)
        ui_menu_uncheck_in(s, e, id);
}

void ui_menu_check(AppState* s, int id) { ui_menu_check_in(s, s->current_editor, id); }
void ui_menu_uncheck(AppState* s, int id) { ui_menu_uncheck_in(s, s->current_editor, id); }
void ui_menu_enable(AppState* s, int id) { ui_menu_enable_in(s, s->current_editor, id); }
void ui_menu_gray(AppState* s, int id) { ui_menu_gray_in(s, s->current_editor, id); }

namespace {

// Depth-first search by position; a popup's items are searched in place of
// the popup. With remove, the first item found is deleted.
int find_item(HMENU menu, int id, bool remove)
{
    if (!menu)
        return 0;
    int n = GetMenuItemCount(menu);
    for (int pos = 0; pos < n; ++pos) {
        if (HMENU sub = GetSubMenu(menu, pos)) {
            if (find_item(sub, id, remove))
                return 1;
        } else if (static_cast<int>(GetMenuItemID(menu, pos)) == id) {
            if (remove)
                DeleteMenu(menu, static_cast<UINT>(pos), MF_BYPOSITION);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int ui_menu_find_item(HMENU menu, int id)
{
    return find_item(menu, id, false);
}

int ui_menu_delete_item(HMENU menu, int id)
{
    return find_item(menu, id, true);
}

void ui_menus_destroy_others(AppState* s)
{
    HMENU* keep = slot_of_editor(s, s->current_editor);
    for (HMENU& menu : s->window->menus) {
        if (&menu == keep || !menu)
            continue;
        DestroyMenu(menu);
        menu = nullptr;
    }
}

HMENU ui_menu_macro_popup(AppState* s, int editor)
{
    int pos;
    switch (editor) {
    case kEditorNc: pos = 8; break;
    case kEditorCap: pos = 5; break;
    case kEditorPart:
    case kEditorProbe:
    case kEditorNails:
    case kEditorSymbol: pos = 6; break;
    case kEditorPanel: pos = 9; break;
    default: editor = kEditorCam; pos = 9; break;
    }
    HMENU bar = ui_menu_of_editor(s, editor);
    return bar ? GetSubMenu(bar, pos) : nullptr;
}

// ---- popup update and command permission -----------------------------------------

int cmd_is_allowed(AppState* s, int id)
{
    if (!s->settings->menu_locked)
        return 1;
    return (id >= 400 && id <= 405) || (id >= 407 && id <= 418) || (id >= 430 && id <= 433) ||
           id == 10005 || id == 10006 || id == 10351 || id == 10352 || id == 10353 || id == 10480 || id == 10487;
}

void ui_menu_popup_update(AppState* s, HMENU popup)
{
    if (!cmd_token_table_check())
        ui_message_box_style(s, "Token table has been corrupted!", "Token Table Disaster!", MB_OK);
    int n = GetMenuItemCount(popup);
    for (int pos = 0; pos < n; ++pos) {
        int id = static_cast<int>(GetMenuItemID(popup, pos));
        if (id <= 0)
            continue;
        bool gray = !cmd_is_allowed(s, id) || gray_rule(s, id);
        EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (gray ? MF_GRAYED | MF_DISABLED : MF_ENABLED));
        if (gray)
            continue;
        int check = check_rule(s, id);
        if (check >= 0)
            CheckMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    redraw_bar(s);
}

void ui_menubar_lock(AppState* s)
{
    if (s->settings->menu_locked)
        return;
    HMENU bar = GetMenu(s->window->main);
    int n = bar ? GetMenuItemCount(bar) : 0;
    for (int pos = 0; pos < n; ++pos)
        if (pos != kToolsPosition)
            EnableMenuItem(bar, static_cast<UINT>(pos), MF_BYPOSITION | MF_GRAYED | MF_DISABLED);
    redraw_bar(s);
    s->settings->menu_locked = 1;
}

void ui_menubar_unlock(AppState* s)
{
    if (!s->settings->menu_locked)
        return;
    HMENU bar = GetMenu(s->window->main);
    int n = bar ? GetMenuItemCount(bar) : 0;
    for (int pos = 0; pos < n; ++pos)
        EnableMenuItem(bar, static_cast<UINT>(pos), MF_BYPOSITION | MF_ENABLED);
    redraw_bar(s);
    s->settings->menu_locked = 0;
}

void ui_job_menu_update(AppState* s)
{
    if (s->current_editor == kEditorCam) {
        HMENU bar = ui_menu_of_editor(s, kEditorCam);
        HMENU settings = bar ? GetSubMenu(bar, kSettingsPosition) : nullptr;
        if (settings && !ui_menu_find_item(settings, 670)) {
            HMENU manage = CreatePopupMenu();
            AppendMenu(manage, MF_STRING, 682, "Edit");
            AppendMenu(manage, MF_STRING, 683, "Resend");
            HMENU job = CreatePopupMenu();
            AppendMenu(job, MF_STRING, 670, "New Job");
            AppendMenu(job, MF_STRING, 680, "Old Job");
            AppendMenu(job, MF_POPUP, reinterpret_cast<UINT_PTR>(manage), "Job Management");
            AppendMenu(settings, MF_POPUP, reinterpret_cast<UINT_PTR>(job), "Camtek...");
        }
    }
    redraw_bar(s);
}
