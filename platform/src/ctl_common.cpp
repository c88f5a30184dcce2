// What the built-in controls share: the list of items of list and combo
// boxes, notifications, painting with the parent's colours, and the device
// context used for owner drawing.
#include <cctype>
#include <cstring>

#include "ctl_internal.h"
#include "display_internal.h"
#include "gdi_internal.h"
#include "plat/gdi.h"

namespace plat::detail {

// The control's device context with the font it was given (WM_SETFONT)
// selected, so that what is drawn or measured there uses it.
HDC control_dc(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    if (Window* w = win(hwnd); dc && w && w->font)
        SelectObject(dc, w->font);
    return dc;
}

void release_control_dc(HWND hwnd, HDC dc)
{
    if (dc)
        ReleaseDC(hwnd, dc);
}

HFONT control_font(HWND ctl)
{
    Window* w = win(ctl);
    if (w && w->font && font_of(reinterpret_cast<HGDIOBJ>(w->font)))
        return w->font;
    return control_default_font();
}

int control_text_width(HWND ctl, const std::string& text)
{
    if (text.empty())
        return 0;
    static HDC dc = nullptr;
    if (!dc || !dc_of(dc))  // made again after a test's reset
        dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, control_font(ctl));
    SIZE sz{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &sz);
    SelectObject(dc, old);
    return int(sz.cx);
}

namespace {
std::string& clipboard() {
    static std::string text;
    return text;
}
}  // namespace

// On a display the clipboard is the display's, shared with other programs.
std::string clipboard_text()
{
    std::string text;
    if (display_on() && display_clipboard_get(&text))
        return text;
    return clipboard();
}

void clipboard_set_text(const std::string& text)
{
    clipboard() = text;
    if (display_on())
        display_clipboard_set(text);
}

// Case-insensitive equality and prefix matching of item texts (finding).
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

namespace {

// First-level weight of a character in the sort order: control characters,
// then punctuation and symbols in this order, then digits, then letters
// with case ignored, then the bytes above 0x7E. Hyphen and apostrophe have
// none: they are skipped at the first level.
constexpr const char kSymbols[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

bool skipped(unsigned char c) { return c == '-' || c == '\''; }

int weight(unsigned char c)
{
    constexpr int symbols = int(sizeof kSymbols) - 1;
    if (c < 0x20)
        return c;
    if (const char* at = std::strchr(kSymbols, c); at && c)
        return 0x20 + int(at - kSymbols);
    if (c >= '0' && c <= '9')
        return 0x20 + symbols + (c - '0');
    if (std::isalpha(c))
        return 0x20 + symbols + 10 + (std::tolower(c) - 'a');
    return 0x100 + c;
}

}  // namespace

int sort_compare(const std::string& a, const std::string& b)
{
    // First level: the weights, hyphens and apostrophes left out.
    std::string ka, kb;
    for (unsigned char c : a)
        if (!skipped(c))
            ka += char(c);
    for (unsigned char c : b)
        if (!skipped(c))
            kb += char(c);
    std::size_t n = std::min(ka.size(), kb.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = weight(static_cast<unsigned char>(ka[i])), y = weight(static_cast<unsigned char>(kb[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (ka.size() != kb.size())
        return ka.size() < kb.size() ? -1 : 1;
    // Case: at the first letter that differs only in case, lower case first.
    for (std::size_t i = 0; i < n; ++i)
        if (ka[i] != kb[i])
            return std::islower(static_cast<unsigned char>(ka[i])) ? -1 : 1;
    // The skipped characters: fewer first, then plain byte order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ListItems::insert(int index, LPARAM lp, const std::function<int(UINT_PTR, int)>& compare_data)
{
    ListItem it;
    if (has_strings)
        it.text = lp ? reinterpret_cast<const char*>(lp) : "";
    else
        it.data = UINT_PTR(lp);
    if (index < 0 && sorted && (has_strings || compare_data)) {
        // After the last item that does not follow the new one (binary search).
        int lo = 0, hi = count();
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            int c = has_strings ? sort_compare(it.text, items[std::size_t(mid)].text) : compare_data(it.data, mid);
            if (c >= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo;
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

int compare_item(HWND ctl, UINT type, UINT_PTR data, int index, UINT_PTR existing)
{
    COMPAREITEMSTRUCT ci;
    ci.CtlType = type;
    ci.CtlID = UINT(GetDlgCtrlID(ctl));
    ci.hwndItem = ctl;
    ci.itemID1 = UINT(-1);  // the item being inserted
    ci.itemData1 = data;
    ci.itemID2 = UINT(index);
    ci.itemData2 = existing;
    LRESULT r = SendMessage(GetParent(ctl), WM_COMPAREITEM, WPARAM(ci.CtlID), LPARAM(&ci));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void paint_control(HWND ctl, UINT msg)
{
    HDC dc = control_dc(ctl);
    if (HWND parent = GetParent(ctl))
        SendMessage(parent, msg, WPARAM(dc), LPARAM(ctl));
    release_control_dc(ctl, dc);
    ValidateRect(ctl, nullptr);
}

}  // namespace plat::detail

