// Stand-ins for what the command machinery calls and the frame parts that
// own it have not built yet: the macro-command handlers of the frame's own
// settings and views, and record accessors of the design.
#include "frame/cmd.h"
#include "plat/standin.h"

int pnl_symbol_count(AppState*)
{
    STANDIN();
    return 0;
}

ListHead* pnl_layer_list(PanelModel*)
{
    STANDIN();
    return nullptr;
}

int view_layer_ref(AppState*)
{
    STANDIN();
    return 0;
}

void view_layer_ref_set(AppState*, int)
{
    STANDIN();
}

int cap_entered_from_panel(AppState*)
{
    STANDIN();
    return 0;
}
