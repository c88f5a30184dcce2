// Message boxes. Headless there is nobody to press a button: the test
// driver answers from the script or, in a batch run, with the default button.
#include "drv_internal.h"
#include "plat/msgbox.h"

namespace plat {

std::vector<int> msgbox_buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int msgbox_default_button(UINT type)
{
    std::vector<int> b = msgbox_buttons(type);
    std::size_t which = (type & MB_DEFMASK) >> 8;
    return which < b.size() ? b[which] : b[0];
}

int msgbox_escape_result(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return 0;
    }
}

int MessageBox(HWND, const char* text, const char* caption, UINT type)
{
    return detail::driver_box(text ? text : "", caption ? caption : "Error", type);
}

BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace plat
