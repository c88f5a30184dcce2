// What the built-in controls share: the list of items of list and combo
// boxes, notifications, painting with the parent's colours, and the device
// context used for owner drawing.
#include <cctype>
#include <cstring>

#include "ctl_internal.h"
#include "plat/gdi.h"

namespace plat::detail {

HDC control_dc(HWND hwnd) { return GetDC(hwnd); }

void release_control_dc(HWND hwnd, HDC dc)
{
    if (dc)
        ReleaseDC(hwnd, dc);
}

int compare_text(const std::string& a, const std::string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ListItems::insert(int index, LPARAM lp)
{
    ListItem it;
    if (has_strings)
        it.text = lp ? reinterpret_cast<const char*>(lp) : "";
    else
        it.data = UINT_PTR(lp);
    if (index < 0 && sorted && has_strings) {
        index = 0;
        while (index < count() && compare_text(items[std::size_t(index)].text, it.text) <= 0)
            ++index;
    } else if (index < 0) {
        index = count();
    } else if (index > count()) {
        return -1;
    }
    items.insert(items.begin() + index, it);
    return index;
}

int ListItems::find(int start, LPARAM lp, bool exact) const
{
    int n = count();
    if (n == 0)
        return -1;
    if (start < -1 || start >= n)
        start = -1;
    std::string want = has_strings && lp ? reinterpret_cast<const char*>(lp) : "";
    for (int k = 1; k <= n; ++k) {
        const ListItem& it = items[std::size_t((start + k) % n)];
        bool hit;
        if (!has_strings)
            hit = it.data == UINT_PTR(lp);
        else if (exact)
            hit = compare_text(it.text, want) == 0;
        else
            hit = it.text.size() >= want.size() && compare_text(it.text.substr(0, want.size()), want) == 0;
        if (hit)
            return (start + k) % n;
    }
    return -1;
}

int ListItems::text(int index, char* buf) const
{
    if (!valid(index) || !buf)
        return -1;
    const ListItem& it = items[std::size_t(index)];
    if (!has_strings) {
        std::memcpy(buf, &it.data, sizeof it.data);
        return int(sizeof it.data);
    }
    std::memcpy(buf, it.text.c_str(), it.text.size() + 1);
    return int(it.text.size());
}

int ListItems::text_length(int index) const
{
    if (!valid(index))
        return -1;
    return has_strings ? int(items[std::size_t(index)].text.size()) : int(sizeof(UINT_PTR));
}

void control_notify(HWND ctl, WORD code) { notify_parent(ctl, code); }

void paint_control(HWND ctl, UINT msg)
{
    HDC dc = control_dc(ctl);
    if (HWND parent = GetParent(ctl))
        SendMessage(parent, msg, WPARAM(dc), LPARAM(ctl));
    release_control_dc(ctl, dc);
    ValidateRect(ctl, nullptr);
}

}  // namespace plat::detail

