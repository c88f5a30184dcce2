// The command toolbar's fields, lists and indicators, and what the view's
// layout asks of the toolbar window.
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

int ui_toolbar_height(AppState* s)
{
    HWND tb = s && s->window ? s->window->toolbar : nullptr;
    RECT r{};
    if (!tb || !GetClientRect(tb, &r))
        return 0;
    return r.bottom - r.top;
}
