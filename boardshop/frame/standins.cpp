// Frame services whose own parts are not built yet. Each body reports
// itself once and returns what its caller treats as failure.
#include "frame/frame.h"
#include "plat/standin.h"

const char* file_kind_default_ext(int)
{
    STANDIN();
    return nullptr;
}

void file_kinds_setup(AppState*)
{
    STANDIN();
}

int file_open_design(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int file_save_as_path(AppState*, const char*)
{
    STANDIN();
    return 0;
}

void file_autobackup(AppState*)
{
    STANDIN();
}

void mru_design_init(AppState*)
{
    STANDIN();
}

void mru_macro_init(AppState*)
{
    STANDIN();
}

void mru_macro_push(AppState*, const char*)
{
    STANDIN();
}

void mru_design_save(AppState*)
{
    STANDIN();
}

int ui_modeless_dispatch(void*)
{
    STANDIN();
    return 0;
}

void ui_modeless_close(AppState*, plat::HWND)
{
    STANDIN();
}

void ui_banner_show(plat::HWND, plat::HINSTANCE)
{
    STANDIN();
}

void ui_graphics_off_hide(AppState*)
{
    STANDIN();
}

void flash_register_class(plat::HINSTANCE)
{
    STANDIN();
}

int ui_progress(const char*, int)
{
    STANDIN();
    return 0;
}

void ui_progress_close()
{
    STANDIN();
}

void ui_window_center(plat::HWND)
{
    STANDIN();
}

int ui_message_box_checked(plat::HWND, const char*, const char*, unsigned, int*)
{
    STANDIN();
    return 0;
}

int tmsgbox_run(plat::HWND, const char*, const char*, unsigned, int)
{
    STANDIN();
    return 0;
}

void ui_toolbar_help_load(AppState*)
{
    STANDIN();
}

void ui_statbar_toggle(AppState*, int)
{
    STANDIN();
}

void ui_statbar_destroy(AppState*)
{
    STANDIN();
}

void ui_statbar_layout(AppState*)
{
    STANDIN();
}

void ui_status_message(AppState*, const char*)
{
    STANDIN();
}

int ui_macro_suspend_active()
{
    STANDIN();
    return 0;
}

void ui_panoramic_close(AppState*)
{
    STANDIN();
}

void ui_toolbar_close(AppState*)
{
    STANDIN();
}

void ui_toolbar_fit_width(plat::HWND)
{
    STANDIN();
}

void ui_toolbar_refresh_later(AppState*)
{
    STANDIN();
}

void ui_toolbar_fill_dcodes(AppState*)
{
    STANDIN();
}

void ui_toolbar_fill_layers(AppState*)
{
    STANDIN();
}

void print_startup(AppState*)
{
    STANDIN();
}

void printer_free()
{
    STANDIN();
}

void app_tab_spaces_set(AppState*, int)
{
    STANDIN();
}

void app_mark_modified(AppState*)
{
    STANDIN();
}

void symdrill_reset(SymDrillSettings*)
{
    STANDIN();
}

void app_sr_clear_table()
{
    STANDIN();
}

ListHead* symlist_new(const char*)
{
    STANDIN();
    return nullptr;
}

void view_window_resized(AppState*, int, int)
{
    STANDIN();
}

void view_paint(AppState*)
{
    STANDIN();
}

void view_recompute_area(AppState*)
{
    STANDIN();
}

void view_screen_to_world(AppState*, int, int, std::int32_t*, std::int32_t*)
{
    STANDIN();
}

void view_world_to_screen(AppState*, std::int32_t, std::int32_t, int*, int*)
{
    STANDIN();
}

std::int32_t view_px_to_db(AppState*, int)
{
    STANDIN();
    return 0;
}

int view_db_to_px(AppState*, std::int32_t)
{
    STANDIN();
    return 0;
}

void ui_cursor_refresh(AppState*)
{
    STANDIN();
}

void ui_status_cursor_xy(AppState*)
{
    STANDIN();
}

void ui_feedback_set(AppState*, int, const std::int32_t*, const std::int32_t*)
{
    STANDIN();
}

void ui_feedback_erase(AppState*)
{
    STANDIN();
}

void ui_feedback_redraw(AppState*)
{
    STANDIN();
}

void ui_cursor_to_view_center(AppState*)
{
    STANDIN();
}

void ui_pref_dialog(AppState*)
{
    STANDIN();
}

void snap_to_grid(AppState*, std::int32_t*, std::int32_t*)
{
    STANDIN();
}

void snap_point(AppState*, std::int32_t*, std::int32_t*)
{
    STANDIN();
}

const char* ui_edited_item_library(AppState*)
{
    STANDIN();
    return nullptr;
}

int aper_temp_count(AppState*)
{
    STANDIN();
    return 0;
}


int ui_macro_suspend(AppState*, const char*)
{
    STANDIN();
    return 0;
}

void ui_flash(AppState*, const char*, ...)
{
    STANDIN();
}

void ui_flash_close(AppState*)
{
    STANDIN();
}

const char* path_slot_get(int)
{
    STANDIN();
    return "";
}

int sysvar_find(const char*)
{
    STANDIN();
    return 0;
}

int sysvar_value(AppState*, int, SysVarValue*)
{
    STANDIN();
    return 0;
}
