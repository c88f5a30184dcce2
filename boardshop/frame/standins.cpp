// Frame services whose own parts are not built yet. Each body reports
// itself once and returns what its caller treats as failure.
#include "frame/frame.h"
#include "plat/standin.h"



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

void ui_toolbar_fill_grids(AppState*)
{
    STANDIN();
}

void ui_toolbar_show_width(AppState*)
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


int view_negate_top_on(AppState*)
{
    STANDIN();
    return 0;
}

int view_negate_top_set(AppState*, int)
{
    STANDIN();
    return 0;
}

void tb_layers_refresh(AppState*)
{
    STANDIN();
}

void tb_layers_select_current(AppState*)
{
    STANDIN();
}

void ui_state_button_draw(AppState*, const plat::DRAWITEMSTRUCT*)
{
    STANDIN();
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
