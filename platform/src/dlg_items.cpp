// Dialog item helpers: text and integers of items, button states.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win_internal.h"

namespace plat {

// Each helper here looks the control up by id on every call and hands the work to a window call;
// an id the dialog lacks gives 0 or FALSE.
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wp, lp) : 0;
}

BOOL SetDlgItemText(HWND dlg, int id, const char* text)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dlg, int id, char* buf, int size)
{
    // Emptied before the lookup, so a missing control still leaves a terminated string.
    if (buf && size > 0)
        buf[0] = 0;
    HWND c = GetDlgItem(dlg, id);
    return c ? UINT(GetWindowText(c, buf, size)) : 0;
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed)
{
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    if (is_signed)
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dlg, id, text);
}

// Blanks around the number are allowed; anything else, or a value out of
// range, fails with 0.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL is_signed)
{
    if (ok)
        *ok = FALSE;
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return 0;
    std::string text(std::size_t(GetWindowTextLength(c)) + 1, '\0');
    GetWindowText(c, text.data(), int(text.size()));
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t')
        ++s;
    // strtoll would accept the minus, and the unsigned range test below checks only the upper
    // bound: -5 would come back as 4294967291.
    if (!is_signed && *s == '-')
        return 0;
    char* end = nullptr;
    // strtoll never clears errno, so an old ERANGE would reject a good number.
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE)
        return 0;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return 0;
    // 4294967295 passes unsigned but fails signed.
    if (is_signed ? (v < INT32_MIN || v > INT32_MAX) : (v > UINT32_MAX))
        return 0;
    if (ok)
        *ok = TRUE;
    // A signed -1 returns as 4294967295; only ok tells a real 0 from a failure.
    return UINT(v);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT state)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, state, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int checked)
{
    // Both ends are included, and gaps in the ids are skipped; a checked id outside the range
    // clears the whole group.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dlg, id))
            SendMessage(c, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

}  // namespace plat
