// Hover help: buttons subclassed so that resting the mouse on one shows its
// help text (from the string table) in the main window's title. Two sets use
// it, the status bar's and the toolbar's, each with its own records, capture
// holder and mouse-button flag. Leaving a status-bar button puts the saved
// title back; leaving a toolbar control shows the normal title again.
#include "frame/hover_help.h"

#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

struct HoverHelp {
    HoverHelp* next;
    std::int32_t string_id;
    WNDPROC previous;
    HWND button;
    HWND main;
    HINSTANCE instance;
    HoverSet* set;
};

namespace {

HoverHelp* record_of(HWND button)
{
    for (HoverSet* set : {&g_statbar_hover, &g_toolbar_hover})
        for (HoverHelp* h = set->first; h; h = h->next)
            if (h->button == button)
                return h;
    return nullptr;
}

void restore_normal_title(HoverHelp* h)
{
    ui_title_update(app_state_of_window(h->main));
    ReleaseCapture();
    h->set->capture = nullptr;
}

LRESULT hover_proc(HWND button, UINT msg, WPARAM wp, LPARAM lp)
{
    HoverHelp* h = record_of(button);
    if (!h)
        return DefWindowProc(button, msg, wp, lp);
    HoverSet* set = h->set;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!set->capture && !set->button_down) {
            SetCapture(button);
            set->capture = button;
            GetWindowText(h->main, set->saved_title, 160);
            char help[160];
            res_string(h->string_id, help, 159);
            SetWindowText(h->main, help);
        } else if (set->capture == button) {
            RECT r{};
            GetClientRect(button, &r);
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            if (!PtInRect(&r, p)) {
                if (set->restore_saved)
                    SetWindowText(h->main, set->saved_title);
                else
                    ui_title_update(app_state_of_window(h->main));
                ReleaseCapture();
                set->capture = nullptr;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        set->button_down = msg == WM_LBUTTONDOWN;
        if (set->capture == button)
            restore_normal_title(h);
        break;
    default:
        break;
    }
    return CallWindowProc(h->previous, button, msg, wp, lp);
}

}  // namespace

HoverSet g_statbar_hover{nullptr, nullptr, nullptr, 0, {}, true};
HoverSet g_toolbar_hover{nullptr, nullptr, nullptr, 0, {}, false};

void hover_install(HoverSet* set, HWND parent, HWND main, const HoverRow* rows, int count)
{
    for (int i = 0; i < count; ++i) {
        HWND button = GetDlgItem(parent, rows[i].control);
        if (!button || record_of(button))
            continue;
        auto* h = static_cast<HoverHelp*>(mem_alloc_system(sizeof(HoverHelp)));
        if (!h)
            continue;
        *h = HoverHelp{nullptr, rows[i].string_id, nullptr, button, main,
                       reinterpret_cast<HINSTANCE>(GetWindowLongPtr(main, GWLP_HINSTANCE)), set};
        if (set->first)
            set->last->next = h;
        else
            set->first = h;
        set->last = h;
        h->previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtr(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hover_proc)));
    }
}

void hover_remove(HoverSet* set)
{
    HoverHelp* h = set->first;
    while (h) {
        HoverHelp* next = h->next;
        if (IsWindow(h->button))
            SetWindowLongPtr(h->button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(h->previous));
        mem_free_system(h, sizeof(HoverHelp));
        h = next;
    }
    if (set->capture)
        ReleaseCapture();
    set->first = set->last = nullptr;
    set->capture = nullptr;
    set->button_down = 0;
}
