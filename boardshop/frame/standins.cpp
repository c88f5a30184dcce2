// Frame services whose own parts are not built yet. Each body reports
// itself once and returns what its caller treats as failure.
#include "frame/frame.h"
#include "frame/file_cmds.h"
#include "plat/standin.h"


const char* ui_edited_item_library(AppState*)
{
    STANDIN();
    return nullptr;
}


void ui_toolbar_fill_tabs(AppState*)
{
    STANDIN();
}

void ui_toolbar_fill_step_images(AppState*)
{
    STANDIN();
}

void ui_toolbar_fill_symbols(AppState*)
{
    STANDIN();
}

void ui_toolbar_fill_stiffeners(AppState*)
{
    STANDIN();
}

int pick_toggle_near(AppState*, std::int32_t, std::int32_t, std::int32_t, SelectionFilter*, ListHead*)
{
    STANDIN();
    return 0;
}
int pick_object_snap_search(AppState*, std::int32_t, std::int32_t, std::int32_t, SelectionFilter*, DbPoint*)
{
    STANDIN();
    return 0;
}
