// Composition of what a top-level window shows on a display: the frame,
// caption and menu bar drawn here, the client area and every visible child
// from the bitmaps the windows drew into, the standard controls' faces from
// their state. Backend-neutral: the display backend sends the result to its
// server, and a headless run can save it as the picture of its main window.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "font_internal.h"
#include "display_internal.h"
#include "gdi_internal.h"
#include "plat/display.h"
#include "plat/font.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "plat/menu.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

constexpr int kCloseBox = 16;  // the caption's close box, square
constexpr std::uint32_t kFrameGrey = 0xC0C0C0;
constexpr std::uint32_t kCaptionBlue = 0x000080;
constexpr std::uint32_t kCaptionGrey = 0x808080;  // an inactive or disabled window
constexpr std::uint32_t kMenuHighlight = 0x000080;

bool g_compose_general_only = false;  // tests: the frame filled whole before the client is copied

// The memory DC frame texts are measured and drawn with, made once.
HDC dx_text_dc()
{
    static HDC dc = nullptr;
    if (!dc || !dc_of(dc)) {  // made again after a test's reset
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    return dc;
}

}  // namespace

void dx_fill(Composition& t, RECT r, std::uint32_t rgb)
{
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, t.w);
    r.bottom = std::min<LONG>(r.bottom, t.h);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill_n(t.next.begin() + std::ptrdiff_t(y) * t.w + r.left, std::max<LONG>(0, r.right - r.left), rgb);
}

// Text of the frame (caption, menu bar) and of the controls' faces, drawn
// with the face's grey levels as a desktop draws its menus and dialogs
// (FreeType's anti-aliased rendering), at the places the program measured:
// each character at its advance from the last. A text's coverage is
// rendered once: the frame's texts are the same at every composition.
struct DxTextMask {
    int w = 0, h = 0;
    std::vector<unsigned char> ink;  // coverage 0-255
};

// The coverage of a text by the platform's own rasteriser (a face FreeType
// draws no grey picture of): ink or none.
void dx_text_mask_drawn(DxTextMask& m, const std::string& text, HFONT font)
{
    HDC dc = dx_text_dc();
    HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
    HBITMAP bm = CreateBitmap(m.w, m.h, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT all{0, 0, m.w, m.h};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 0, 0, text.c_str(), int(text.size()));
    SelectObject(dc, old);
    if (old_font)
        SelectObject(dc, old_font);
    if (Bitmap* b = bitmap_of(reinterpret_cast<HGDIOBJ>(bm)))
        for (std::size_t i = 0; i < m.ink.size(); ++i)
            m.ink[i] = (b->px[i] & 0xFFFFFF) != 0xFFFFFF ? 255 : 0;
    DeleteObject(bm);
}

// The grey coverage of a text in its font; false when the face gives none.
bool dx_text_mask_grey(DxTextMask& m, const std::string& text, HFONT font)
{
    const Font* f = font_of(reinterpret_cast<HGDIOBJ>(font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT))));
    if (!f || !f->face)
        return false;
    const double em = font_scale(f).scale * f->face->upem;
    TEXTMETRIC tm{};
    text_metrics(f, tm);
    int pen = 0;
    GlyphCoverage g;
    for (unsigned char ch : text) {
        if (ch != '\t' && ch != ' ') {
            if (!glyph_coverage(f->face, glyph_index(f->face, ch), em, &g))
                return false;
            const int x0 = pen + g.left, y0 = int(tm.tmAscent) - g.top;
            for (int r = 0; r < g.h; ++r) {
                const int y = y0 + r;
                if (y < 0 || y >= m.h)
                    continue;
                for (int c = 0; c < g.w; ++c) {
                    const int x = x0 + c;
                    if (x < 0 || x >= m.w)
                        continue;
                    unsigned char& at = m.ink[std::size_t(y) * std::size_t(m.w) + std::size_t(x)];
                    at = std::max(at, g.grey[std::size_t(r) * std::size_t(g.w) + std::size_t(c)]);
                }
            }
        }
        pen += char_advance_device(f, ch, TextScale{});
    }
    if (f->lf.lfUnderline || f->lf.lfStrikeOut) {
        const int thick = std::max(1, int(tm.tmHeight / 16));
        auto line = [&](int y) {
            for (int r = y; r < y + thick && r < m.h; ++r)
                if (r >= 0)
                    std::fill_n(m.ink.begin() + std::ptrdiff_t(r) * m.w, std::min(pen, m.w), 255);
        };
        if (f->lf.lfUnderline)
            line(int(tm.tmAscent) + std::max(1, int(tm.tmDescent / 2)));
        if (f->lf.lfStrikeOut)
            line(int(tm.tmAscent) - int(tm.tmAscent / 3));
    }
    return true;
}

const DxTextMask& dx_text_mask(const std::string& text, HFONT font)
{
    static std::map<std::pair<HFONT, std::string>, DxTextMask> cache;
    static std::map<HFONT, LOGFONT> fonts;  // what each handle was when its texts were cached
    if (cache.size() > 4096)  // list boxes of many files: start again rather than grow
        cache.clear();
    if (font) {
        // a handle deleted and made again may name another font
        LOGFONT lf{};
        GetObject(font, int(sizeof lf), &lf);
        auto known = fonts.find(font);
        if (known == fonts.end() || std::memcmp(&known->second, &lf, sizeof lf) != 0) {
            for (auto it = cache.begin(); it != cache.end();)
                it = it->first.first == font ? cache.erase(it) : std::next(it);
            fonts[font] = lf;
        }
    }
    auto key = std::make_pair(font, text);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    HDC dc = dx_text_dc();
    HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
    SIZE sz{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &sz);
    if (old_font)
        SelectObject(dc, old_font);
    DxTextMask m;
    // a glyph may reach a pixel or two past its advance (italics, "f")
    m.w = std::max<int>(1, sz.cx + 2);
    m.h = std::max<int>(1, sz.cy);
    m.ink.assign(std::size_t(m.w) * std::size_t(m.h), 0);
    if (!dx_text_mask_grey(m, text, font)) {
        std::fill(m.ink.begin(), m.ink.end(), 0);
        dx_text_mask_drawn(m, text, font);
    }
    return cache.emplace(key, std::move(m)).first->second;
}

// The text's ink over what the composition holds: each pixel mixed from
// the two by the text's coverage there.
void dx_text(Composition& t, int x, int y, const std::string& text, std::uint32_t rgb, RECT clip, HFONT font = nullptr)
{
    if (text.empty())
        return;
    const DxTextMask& m = dx_text_mask(text, font);
    for (int row = 0; row < m.h; ++row)
        for (int col = 0; col < m.w; ++col) {
            int px = x + col, py = y + row;
            if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom || px < 0 || py < 0 ||
                px >= t.w || py >= t.h)
                continue;
            const unsigned a = m.ink[std::size_t(row) * std::size_t(m.w) + std::size_t(col)];
            if (!a)
                continue;
            std::uint32_t& out = t.next[std::size_t(py) * std::size_t(t.w) + std::size_t(px)];
            if (a == 255) {
                out = rgb;
                continue;
            }
            std::uint32_t mixed = 0;
            for (int shift : {0, 8, 16}) {
                const unsigned bg = (out >> shift) & 0xFF, fg = (rgb >> shift) & 0xFF;
                mixed |= ((bg * (255 - a) + fg * a + 127) / 255) << shift;
            }
            out = mixed;
        }
}

int dx_text_width(const std::string& text)
{
    SIZE sz{};
    GetTextExtentPoint32(dx_text_dc(), text.c_str(), int(text.size()), &sz);
    return int(sz.cx);
}

// A menu text's label with its mnemonic letter underlined, as the frame
// draws menu bars and popups.
void dx_text_mnemonic(Composition& t, int x, int y, const DxMenuText& m, std::uint32_t rgb, RECT clip)
{
    dx_text(t, x, y, m.label, rgb, clip);
    if (m.mnemonic < 0 || std::size_t(m.mnemonic) >= m.label.size())
        return;
    TEXTMETRIC tm{};
    GetTextMetrics(dx_text_dc(), &tm);
    int x0 = x + dx_text_width(m.label.substr(0, std::size_t(m.mnemonic)));
    int x1 = x + dx_text_width(m.label.substr(0, std::size_t(m.mnemonic) + 1));
    RECT line{x0, y + tm.tmAscent + 1, std::max(x0 + 1, x1), y + tm.tmAscent + 2};
    if (IntersectRect(&line, &line, &clip))
        dx_fill(t, line, rgb);
}

// A menu text as shown: the accelerator marks taken out, the tab's right part dropped.
std::string dx_menu_label(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\t')
            break;
        if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&')
            continue;
        out.push_back(s[i]);
    }
    return out;
}

DxMenuText dx_menu_parts(const std::string& s)
{
    DxMenuText m;
    std::size_t tab = s.find('\t');
    if (tab != std::string::npos)
        m.hint = s.substr(tab + 1);
    for (std::size_t i = 0; i < s.size() && i != tab; ++i) {
        if (s[i] == '&' && i + 1 < s.size() && i + 1 != tab) {
            ++i;
            if (s[i] != '&' && m.mnemonic < 0)
                m.mnemonic = int(m.label.size());
        }
        m.label.push_back(s[i]);
    }
    return m;
}

UINT dx_menu_state(HMENU menu, int pos)
{
    UINT st = GetMenuState(menu, UINT(pos), MF_BYPOSITION);
    if (st == UINT(-1))
        return 0;
    return (st & MF_POPUP) ? (st & 0xFF) : st;
}

std::string dx_menu_text(HMENU menu, int pos)
{
    char buf[256] = {};
    GetMenuString(menu, UINT(pos), buf, int(sizeof buf), MF_BYPOSITION);
    return buf;
}

// A text's lines, split at its line ends.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos)
            return lines;
        from = nl + 1;
    }
}

// A text's lines broken between words to a width: each line takes as many
// words as fit, the blanks where it breaks dropped; a word wider than the
// width stands on a line of its own; line ends break as well.
std::vector<std::string> wrap_words(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& text_width)
{
    std::vector<std::string> out;
    for (const std::string& para : split_lines(text)) {
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i < para.size()) {
            std::size_t blank = para.find(' ', i);
            std::size_t end = blank == std::string::npos ? para.size() : blank;
            std::string word = para.substr(i, end - i);
            std::string longer = line.empty() && !any ? word : line + " " + word;
            if (any && text_width(longer) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            any = true;
            i = end;
            while (i < para.size() && para[i] == ' ')
                ++i;
        }
        out.push_back(line);
    }
    return out;
}

// The standard controls keep their state but draw no face of their own
// (headless nothing looks at it): the face is drawn here from that state.
// Owner-drawn controls and every other class show their bitmaps.
// Whether a push button is drawn as its dialog's default: the focused push
// button is, as Return presses it; while the focus is elsewhere the default
// button is.
bool dx_drawn_default(HWND h, DWORD kind)
{
    auto push = [](HWND b) {
        Window* bw = win(b);
        if (!bw || !same_name(bw->class_name, "BUTTON"))
            return false;
        const DWORD k = bw->style & BS_TYPEMASK;
        return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON;
    };
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == GetParent(h) && push(focus))
        return focus == h;
    return kind == BS_DEFPUSHBUTTON;
}

bool dx_paint_control(Composition& t, HWND h, Window* w, POINT org, RECT clip)
{
    RECT cr;
    GetClientRect(h, &cr);
    RECT r{org.x, org.y, org.x + cr.right, org.y + cr.bottom};
    auto text_of = [&](HWND c) {
        char buf[512] = {};
        GetWindowText(c, buf, int(sizeof buf));
        return dx_menu_label(buf);
    };
    const bool enabled = IsWindowEnabled(h) != FALSE;
    const std::uint32_t ink = enabled ? 0x000000 : 0x808080;
    const DWORD style = w->style;
    // the face's texts in the control's font, as the program measured them
    const HFONT font = control_font(h);
    auto text_width = [&](const std::string& s) { return control_text_width(h, s); };
    int th = 13, ascent = 10;  // text row of the font, and its ascent
    {
        HDC dc = dx_text_dc();
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) {
            th = int(tm.tmHeight);
            ascent = int(tm.tmAscent);
        }
        SelectObject(dc, old);
    }
    // a label's text without its marks and the place of its underlined letter
    auto parts_of = [&](HWND c) {
        char buf[512] = {};
        GetWindowText(c, buf, int(sizeof buf));
        return dx_menu_parts(buf);
    };
    auto box = [&](RECT b, std::uint32_t edge) {
        RECT e[4] = {{b.left, b.top, b.right, b.top + 1}, {b.left, b.bottom - 1, b.right, b.bottom},
                     {b.left, b.top, b.left + 1, b.bottom}, {b.right - 1, b.top, b.right, b.bottom}};
        for (RECT x : e) {
            RECT c2;
            if (IntersectRect(&c2, &x, &clip))
                dx_fill(t, c2, edge);
        }
    };
    auto fill = [&](RECT b, std::uint32_t rgb) {
        RECT c2;
        if (IntersectRect(&c2, &b, &clip))
            dx_fill(t, c2, rgb);
    };
    // the focus mark: a dotted frame, every other pixel of its edge
    const bool focused = GetFocus() == h;
    auto focus_mark = [&](RECT f) {
        for (LONG x = f.left; x < f.right; ++x)
            for (LONG y : {f.top, f.bottom - 1})
                if (((x + y) & 1) == 0)
                    fill(RECT{x, y, x + 1, y + 1}, 0x000000);
        for (LONG y = f.top + 1; y < f.bottom - 1; ++y)
            for (LONG x : {f.left, f.right - 1})
                if (((x + y) & 1) == 0)
                    fill(RECT{x, y, x + 1, y + 1}, 0x000000);
    };
    // the label at (x, y), its mnemonic letter underlined
    auto label_at = [&](int x, int y, const DxMenuText& m, std::uint32_t rgb) {
        dx_text(t, x, y, m.label, rgb, clip, font);
        if (m.mnemonic < 0 || std::size_t(m.mnemonic) >= m.label.size())
            return;
        int x0 = x + text_width(m.label.substr(0, std::size_t(m.mnemonic)));
        int x1 = x + text_width(m.label.substr(0, std::size_t(m.mnemonic) + 1));
        fill(RECT{x0, y + ascent + 1, std::max(x0 + 1, x1), y + ascent + 2}, rgb);
    };
    if (same_name(w->class_name, "BUTTON")) {
        DWORD k = style & BS_TYPEMASK;
        if (k == BS_OWNERDRAW)
            return false;
        const DxMenuText parts = parts_of(h);
        const std::string& label = parts.label;
        int mid = int(r.top + (r.bottom - r.top - th) / 2);
        if (k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE)) {
            bool down = SendMessage(h, BM_GETSTATE, 0, 0) & BST_PUSHED;
            fill(r, down ? 0xA0A0A0 : 0xD4D0C8);
            box(r, 0x404040);
            if (dx_drawn_default(h, k))
                box(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0x404040);
            int tw = text_width(label);
            label_at(int(r.left + (r.right - r.left - tw) / 2), mid, parts, ink);
            if (focused)
                focus_mark(RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
        } else if (k == BS_GROUPBOX) {
            box(RECT{r.left, r.top + th / 2, r.right, r.bottom}, 0x808080);
            fill(RECT{r.left + 6, r.top, r.left + 10 + text_width(label), r.top + th}, 0xFFFFFF);
            label_at(int(r.left + 8), int(r.top), parts, ink);
        } else {
            // a label of several lines (line ends in its text) stands as a
            // block centred beside the box
            const std::vector<std::string> lines = split_lines(label);
            const int top = int(r.top + (r.bottom - r.top - th * int(lines.size())) / 2);
            LRESULT check = SendMessage(h, BM_GETCHECK, 0, 0);
            RECT b{r.left, mid, r.left + 12, mid + 12};
            // a disabled box stands grey, its edge and mark greyed
            fill(b, enabled ? 0xFFFFFF : 0xD4D0C8);
            box(b, enabled ? 0x404040 : 0x808080);
            if (check == BST_CHECKED)
                fill(RECT{b.left + 3, b.top + 3, b.right - 3, b.bottom - 3}, ink);
            else if (check == BST_INDETERMINATE)
                fill(RECT{b.left + 3, b.top + 3, b.right - 3, b.bottom - 3}, 0x808080);
            if (lines.size() == 1)
                label_at(int(r.left + 16), mid, parts, ink);
            else
                for (std::size_t i = 0; i < lines.size(); ++i)
                    dx_text(t, int(r.left + 16), top + th * int(i), lines[i], ink, clip, font);
            if (focused) {  // around the label, or around the box of one without
                int widest = 0;
                for (const std::string& line : lines)
                    widest = std::max(widest, text_width(line));
                const int rows = std::max<int>(1, int(lines.size()));
                const int y0 = lines.size() > 1 ? top : mid;
                if (widest > 0)
                    focus_mark(RECT{r.left + 14, y0 - 1, std::min<LONG>(r.right, r.left + 18 + widest), y0 + th * rows + 1});
                else
                    focus_mark(RECT{b.left - 2, b.top - 2, b.right + 2, b.bottom + 2});
            }
        }
        return true;
    }
    if (same_name(w->class_name, "STATIC")) {
        DWORD k = style & SS_TYPEMASK;
        if (k == SS_OWNERDRAW || k == SS_BITMAP || k == SS_ICON)
            return false;
        if (k == SS_BLACKRECT || k == SS_GRAYRECT || k == SS_WHITERECT) {
            fill(r, k == SS_BLACKRECT ? 0x000000 : k == SS_GRAYRECT ? 0x808080 : 0xFFFFFF);
        } else if (k == SS_BLACKFRAME || k == SS_GRAYFRAME || k == SS_WHITEFRAME || k == SS_ETCHEDFRAME) {
            box(r, k == SS_WHITEFRAME ? 0xFFFFFF : 0x808080);
        } else {
            // the text as it is with SS_NOPREFIX, else without its marks and
            // with its letter underlined (a label of one line)
            char raw[512] = {};
            GetWindowText(h, raw, int(sizeof raw));
            const bool marks = !(style & SS_NOPREFIX);
            std::string all = marks ? text_of(h) : std::string(raw);
            const DxMenuText parts = marks ? dx_menu_parts(raw) : DxMenuText{};
            // left, centred and right labels break their lines between
            // words to the label's width
            const bool wrap = k == SS_LEFT || k == SS_CENTER || k == SS_RIGHT;
            const std::vector<std::string> lines =
                wrap ? wrap_words(all, int(r.right - r.left), text_width) : split_lines(all);
            int y = int(r.top);
            for (const std::string& line : lines) {
                if (y >= r.bottom)
                    break;
                int tw = text_width(line);
                int x = k == SS_CENTER ? int(r.left + (r.right - r.left - tw) / 2) : k == SS_RIGHT ? int(r.right - tw) : int(r.left);
                if (lines.size() == 1 && parts.mnemonic >= 0 && parts.label == line)
                    label_at(x, y, parts, ink);
                else
                    dx_text(t, x, y, line, ink, clip, font);
                y += th;
            }
        }
        return true;
    }
    if (same_name(w->class_name, "EDIT")) {
        // the text from its first character shown, the selection highlighted
        // while the field has the focus, the caret at its end that moves
        fill(r, enabled && !(style & ES_READONLY) ? 0xFFFFFF : 0xE8E8E8);
        std::string text = w->text;
        if (style & ES_PASSWORD)
            text.assign(text.size(), '*');
        EditView v = edit_view(h);
        const int x0 = int(r.left + 2) - text_width(text.substr(0, v.first));
        RECT tc{r.left + 1, r.top, r.right - 1, r.bottom};
        IntersectRect(&tc, &tc, &clip);
        dx_text(t, x0, int(r.top + 1), text, ink, tc, font);
        if (focused && v.start < v.end) {
            int a = x0 + text_width(text.substr(0, v.start)), b = x0 + text_width(text.substr(0, v.end));
            RECT sel{a, r.top + 1, b, r.top + 1 + th}, sc;
            if (IntersectRect(&sc, &sel, &tc)) {
                dx_fill(t, sc, kMenuHighlight);
                dx_text(t, a, int(r.top + 1), text.substr(v.start, v.end - v.start), 0xFFFFFF, sc, font);
            }
        }
        if (focused) {
            int x = x0 + text_width(text.substr(0, v.caret));
            RECT caret{x, r.top + 1, x + 1, r.top + 1 + th}, cc;
            if (IntersectRect(&cc, &caret, &tc))
                dx_fill(t, cc, 0x000000);
        }
        return true;
    }
    if (same_name(w->class_name, "LISTBOX")) {
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
            return false;
        fill(r, 0xFFFFFF);
        int n = int(SendMessage(h, LB_GETCOUNT, 0, 0));
        int top = std::max(0, int(SendMessage(h, LB_GETTOPINDEX, 0, 0)));
        int row = std::max(1, int(SendMessage(h, LB_GETITEMHEIGHT, 0, 0)));
        int cur = int(SendMessage(h, LB_GETCURSEL, 0, 0));
        bool multi = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        for (int i = top, y = int(r.top); i < n && y < r.bottom; ++i, y += row) {
            char buf[512] = {};
            if (SendMessage(h, LB_GETTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof buf))
                SendMessage(h, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
            bool sel = multi ? SendMessage(h, LB_GETSEL, WPARAM(i), 0) > 0 : i == cur;
            RECT line{r.left, y, r.right, y + row};
            if (sel)
                fill(line, kMenuHighlight);
            RECT lc;
            IntersectRect(&lc, &line, &clip);
            dx_text(t, int(r.left + 2), y, buf, sel ? 0xFFFFFF : ink, lc, font);
        }
        return true;
    }
    if (same_name(w->class_name, WC_LISTVIEW)) {  // report mode, the one this platform's list view has
        // The header row, then the rows from the top one, each column's text
        // at its width; the selected row highlighted (whole when the list
        // selects full rows, else its first column).
        fill(r, 0xFFFFFF);
        RECT first{};
        int row = 14;
        if (SendMessage(h, LVM_GETITEMCOUNT, 0, 0) > 0 &&
            SendMessage(h, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) && first.bottom > first.top)
            row = int(first.bottom - first.top);
        std::vector<int> widths;
        for (int c = 0;; ++c) {
            char title[128] = {};
            LVCOLUMN col;
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = title;
            col.cchTextMax = int(sizeof title);
            if (!SendMessage(h, LVM_GETCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&col)))
                break;
            int x = int(r.left) + std::accumulate(widths.begin(), widths.end(), 0);
            RECT cell{x, r.top, x + col.cx, r.top + row};
            fill(cell, 0xD4D0C8);
            box(cell, 0x808080);
            RECT cc;
            IntersectRect(&cc, &cell, &clip);
            dx_text(t, x + 3, int(r.top), title, ink, cc, font);
            widths.push_back(col.cx);
        }
        if (widths.empty())
            widths.push_back(int(r.right - r.left));
        const bool full_row = (SendMessage(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT) != 0;
        int n = int(SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
        int top = std::max(0, int(SendMessage(h, LVM_GETTOPINDEX, 0, 0)));
        for (int i = top, y = int(r.top) + row; i < n && y < r.bottom; ++i, y += row) {
            bool sel = (SendMessage(h, LVM_GETITEMSTATE, WPARAM(i), LVIS_SELECTED) & LVIS_SELECTED) != 0;
            if (sel)
                fill(RECT{r.left, y, full_row ? r.right : r.left + widths[0], y + row}, kMenuHighlight);
            int x = int(r.left);
            for (int c = 0; c < int(widths.size()); ++c) {
                char text[512] = {};
                LVITEM it;
                it.iSubItem = c;
                it.pszText = text;
                it.cchTextMax = int(sizeof text);
                SendMessage(h, LVM_GETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&it));
                RECT cell{x, y, x + widths[std::size_t(c)], y + row}, cc;
                IntersectRect(&cc, &cell, &clip);
                dx_text(t, x + 3, y, text, sel && (full_row || c == 0) ? 0xFFFFFF : ink, cc, font);
                x += widths[std::size_t(c)];
            }
        }
        return true;
    }
    if (same_name(w->class_name, "COMBOBOX")) {
        if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
            return false;
        r.bottom = std::min<LONG>(r.bottom, r.top + 21);  // the face; the list drops below it
        fill(r, 0xFFFFFF);
        box(r, 0x404040);
        int cur = int(SendMessage(h, CB_GETCURSEL, 0, 0));
        std::string text;
        if ((style & 0x3) == CBS_DROPDOWNLIST) {
            char buf[512] = {};
            if (cur >= 0 && SendMessage(h, CB_GETLBTEXTLEN, WPARAM(cur), 0) < LRESULT(sizeof buf))
                SendMessage(h, CB_GETLBTEXT, WPARAM(cur), reinterpret_cast<LPARAM>(buf));
            text = buf;
        } else {
            char buf[512] = {};
            GetWindowText(h, buf, int(sizeof buf));
            text = buf;
        }
        RECT arrow{r.right - 16, r.top + 1, r.right - 1, std::min<LONG>(r.bottom - 1, r.top + 20)};
        fill(arrow, 0xD4D0C8);
        dx_text(t, int(arrow.left + 4), int(arrow.top + 2), "v", ink, clip, font);
        // a focused list's choice stands highlighted in a dotted frame
        const bool lit = focused && (style & 0x3) == CBS_DROPDOWNLIST;
        RECT face{r.left + 2, r.top + 2, arrow.left - 1, r.bottom - 2};
        if (lit) {
            fill(face, kMenuHighlight);
            focus_mark(face);
        }
        dx_text(t, int(r.left + 3), int(r.top + 3), text, lit ? 0xFFFFFF : ink, RECT{r.left, r.top, arrow.left, r.bottom},
                font);
        return true;
    }
    return false;
}

// The part of the composition that a window's client bitmap covers (its
// client area at org, within clip) and that bitmap; null when it has none.
Bitmap* dx_client_bitmap(HWND h, POINT org, RECT clip, RECT* area)
{
    RECT cr;
    GetClientRect(h, &cr);
    *area = RECT{org.x, org.y, org.x + cr.right, org.y + cr.bottom};
    IntersectRect(area, area, &clip);
    return bitmap_of(reinterpret_cast<HGDIOBJ>(GetWindowBitmap(h)));
}

// Copies a window's client bitmap and its visible children into the
// composition; org is the window's client origin in the top window,
// clip what of the composition it may cover.
void dx_compose_window(Composition& t, HWND h, POINT org, RECT clip)
{
    Window* w = win(h);
    if (!w)
        return;
    RECT area;
    Bitmap* b = dx_client_bitmap(h, org, clip, &area);
    bool drawn = w->parent && !IsRectEmpty(&area) && dx_paint_control(t, h, w, org, area);
    if (b && !drawn && !IsRectEmpty(&area)) {
        const std::size_t n = std::size_t(area.right - area.left);
        for (LONG y = area.top; y < area.bottom; ++y)
            dx_from_colorref_row(b->px.data() + std::size_t(y - org.y) * std::size_t(b->width) +
                                     std::size_t(area.left - org.x),
                                 t.next.data() + std::size_t(y) * std::size_t(t.w) + std::size_t(area.left), n);
    }
    for (HWND c : w->children) {
        Window* cw = win(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        RECT in = client_inset(cw);
        RECT outer{org.x + cw->rect.left, org.y + cw->rect.top, org.x + cw->rect.right, org.y + cw->rect.bottom};
        if (same_name(cw->class_name, "COMBOBOX") && !(cw->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) &&
            (cw->style & 0x3) != CBS_SIMPLE) {
            // a closed drop-down box shows its face only: its rectangle and
            // scroll bar belong to the list, which drops as a window of its own
            outer.bottom = std::min<LONG>(outer.bottom, outer.top + 21);
            in = RECT{};
        }
        RECT outer_clip;
        if (!IntersectRect(&outer_clip, &outer, &area))
            continue;
        if (in.left || in.top || in.right || in.bottom) {
            // the child's frame: a dark border around grey (scroll bars, edges)
            dx_fill(t, outer_clip, kFrameGrey);
            RECT edges[4] = {{outer.left, outer.top, outer.right, outer.top + 1},
                             {outer.left, outer.bottom - 1, outer.right, outer.bottom},
                             {outer.left, outer.top, outer.left + 1, outer.bottom},
                             {outer.right - 1, outer.top, outer.right, outer.bottom}};
            for (RECT e : edges) {
                RECT c2;
                if (IntersectRect(&c2, &e, &outer_clip))
                    dx_fill(t, c2, 0x404040);
            }
        }
        POINT corg{outer.left + in.left, outer.top + in.top};
        RECT inner{corg.x, corg.y, outer.right - in.right, outer.bottom - in.bottom};
        RECT inner_clip;
        if (IntersectRect(&inner_clip, &inner, &outer_clip))
            dx_compose_window(t, c, corg, inner_clip);
    }
}

// The caption, close box and menu bar of a top-level window as the frame
// is drawn here, in window coordinates.
ComposeLayout dx_layout(const Window* w)
{
    ComposeLayout l;
    RECT in = client_inset(w);
    l.frame = window_frame_width(w);
    int y = l.frame;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        l.caption = RECT{l.frame, y, w->rect.right - w->rect.left - l.frame, y + caption_height()};
        y += caption_height();
        l.close = RECT{l.caption.right - kCloseBox - 2, l.caption.top + 1, l.caption.right - 2, l.caption.top + 1 + kCloseBox};
    }
    if (w->menu)
        l.menubar = RECT{l.frame, y, w->rect.right - w->rect.left - l.frame, y + menu_bar_height()};
    l.client = POINT{in.left, in.top};
    return l;
}

void dx_compose(Composition& t)
{
    Window* w = win(t.hwnd);
    ComposeLayout l = dx_layout(w);
    RECT whole{0, 0, t.w, t.h};
    RECT client{l.client.x, l.client.y, t.w - (client_inset(w).right), t.h - client_inset(w).bottom};
    IntersectRect(&client, &client, &whole);
    // The frame is grey where nothing else is drawn. The client bitmap of a
    // top-level window covers its part whole, so that part is not filled
    // first; what the last picture left there is overwritten.
    t.next.resize(std::size_t(t.w) * std::size_t(t.h));
    RECT covered{};
    if (g_compose_general_only || w->parent || !dx_client_bitmap(t.hwnd, l.client, client, &covered))
        covered = RECT{};
    if (IsRectEmpty(&covered)) {
        std::fill(t.next.begin(), t.next.end(), kFrameGrey);
    } else {
        dx_fill(t, RECT{0, 0, t.w, covered.top}, kFrameGrey);
        dx_fill(t, RECT{0, covered.bottom, t.w, t.h}, kFrameGrey);
        dx_fill(t, RECT{0, covered.top, covered.left, covered.bottom}, kFrameGrey);
        dx_fill(t, RECT{covered.right, covered.top, t.w, covered.bottom}, kFrameGrey);
    }
    if (l.frame) {
        RECT e[4] = {{0, 0, t.w, 1}, {0, t.h - 1, t.w, t.h}, {0, 0, 1, t.h}, {t.w - 1, 0, t.w, t.h}};
        for (RECT r : e)
            dx_fill(t, r, 0x404040);
    }
    if (!IsRectEmpty(&l.caption)) {
        bool lit = GetActiveWindow() == t.hwnd && IsWindowEnabled(t.hwnd);
        dx_fill(t, l.caption, lit ? kCaptionBlue : kCaptionGrey);
        dx_text(t, l.caption.left + 4, l.caption.top + 3, w->text, 0xFFFFFF, l.caption);
        dx_fill(t, l.close, kFrameGrey);
        dx_text(t, l.close.left + 5, l.close.top + 1, "x", 0x000000, l.close);
    }
    t.bar_items.clear();
    if (w->menu) {
        int x = l.menubar.left + 4;
        for (int i = 0, n = GetMenuItemCount(w->menu); i < n; ++i) {
            DxMenuText text = dx_menu_parts(dx_menu_text(w->menu, i));
            int width = dx_text_width(text.label) + 14;
            RECT r{x, l.menubar.top, x + width, l.menubar.bottom};
            t.bar_items.push_back(r);
            UINT st = dx_menu_state(w->menu, i);
            dx_text_mnemonic(t, x + 7, r.top + 3, text, (st & MF_GRAYED) ? 0x808080 : 0x000000, l.menubar);
            x += width;
        }
    }
    dx_compose_window(t, t.hwnd, l.client, client);
}

void dx_menu_layout(HMENU menu, std::vector<RECT>* rows, int* w, int* h)
{
    int n = GetMenuItemCount(menu);
    int label_w = 0, hint_w = 0;
    for (int i = 0; i < n; ++i) {
        DxMenuText m = dx_menu_parts(dx_menu_text(menu, i));
        label_w = std::max(label_w, dx_text_width(m.label));
        if (!m.hint.empty())
            hint_w = std::max(hint_w, dx_text_width(m.hint));
    }
    // the check column, the labels, a gap and the hints, the submenu arrow's column
    int width = std::max(60, kMenuLabelX + label_w + (hint_w ? kMenuHintGap + hint_w : 0) + kMenuArrowColumn + 4);
    rows->clear();
    int y = 2;
    for (int i = 0; i < n; ++i) {
        int row = (dx_menu_state(menu, i) & MF_SEPARATOR) ? kMenuSeparatorRow : kMenuItemRow;
        rows->push_back(RECT{2, y, width - 2, y + row});
        y += row;
    }
    *w = width;
    *h = y + 2;
}

namespace {

// The check mark: a tick two pixels thick in the check column of the row.
void dx_check_mark(Composition& t, RECT r, std::uint32_t ink)
{
    int x = r.left + 4, y = r.top + (r.bottom - r.top) / 2;
    static const int kDown[][2] = {{0, 0}, {1, 1}, {2, 2}};               // the short stroke, down to the right
    static const int kUp[][2] = {{3, 1}, {4, 0}, {5, -1}, {6, -2}, {7, -3}};  // the long stroke, up to the right
    for (const auto& p : kDown)
        dx_fill(t, RECT{x + p[0], y + p[1] - 1, x + p[0] + 1, y + p[1] + 1}, ink);
    for (const auto& p : kUp)
        dx_fill(t, RECT{x + p[0], y + p[1] - 1, x + p[0] + 1, y + p[1] + 1}, ink);
}

// The submenu arrow: a small triangle pointing right at the row's end.
void dx_submenu_arrow(Composition& t, RECT r, std::uint32_t ink)
{
    int x = r.right - kMenuArrowColumn + 4, y = r.top + (r.bottom - r.top) / 2;
    for (int k = 0; k < 4; ++k)
        dx_fill(t, RECT{x + k, y - 3 + k, x + k + 1, y + 4 - k}, ink);
}

}  // namespace

void dx_compose_menu(Composition& t, HMENU menu, const std::vector<RECT>& rows, int hot)
{
    t.next.assign(std::size_t(t.w) * std::size_t(t.h), 0xF0F0F0);
    RECT e[4] = {{0, 0, t.w, 1}, {0, t.h - 1, t.w, t.h}, {0, 0, 1, t.h}, {t.w - 1, 0, t.w, t.h}};
    for (RECT r : e)
        dx_fill(t, r, 0x404040);
    for (int i = 0; i < int(rows.size()); ++i) {
        UINT st = dx_menu_state(menu, i);
        RECT r = rows[std::size_t(i)];
        if (st & MF_SEPARATOR) {  // an etched line across the row
            dx_fill(t, RECT{r.left + 2, r.top + 3, r.right - 2, r.top + 4}, 0x808080);
            dx_fill(t, RECT{r.left + 2, r.top + 4, r.right - 2, r.top + 5}, 0xFFFFFF);
            continue;
        }
        bool grey = (st & (MF_GRAYED | MF_DISABLED)) != 0;
        bool lit = i == hot;
        std::uint32_t ink = grey ? 0x808080 : 0x000000;
        if (lit) {
            dx_fill(t, r, kMenuHighlight);
            ink = grey ? 0xC0C0C0 : 0xFFFFFF;
        }
        DxMenuText m = dx_menu_parts(dx_menu_text(menu, i));
        const int ty = r.top + 2;
        const int hint_x = r.right - kMenuArrowColumn - dx_text_width(m.hint);
        if (grey && !lit) {  // greyed text stands embossed: a white copy one pixel down and right
            dx_text_mnemonic(t, r.left + kMenuLabelX + 1, ty + 1, m, 0xFFFFFF, r);
            dx_text(t, hint_x + 1, ty + 1, m.hint, 0xFFFFFF, r);
        }
        if (st & MF_CHECKED)
            dx_check_mark(t, r, ink);
        dx_text_mnemonic(t, r.left + kMenuLabelX, ty, m, ink, r);
        dx_text(t, hint_x, ty, m.hint, ink, r);
        if (st & MF_POPUP)
            dx_submenu_arrow(t, r, ink);
    }
}

void dx_compose_list(Composition& t, const std::vector<std::string>& rows, int top, int row_h, int hot, HFONT font)
{
    t.next.assign(std::size_t(t.w) * std::size_t(t.h), 0xFFFFFF);
    RECT e[4] = {{0, 0, t.w, 1}, {0, t.h - 1, t.w, t.h}, {0, 0, 1, t.h}, {t.w - 1, 0, t.w, t.h}};
    for (RECT r : e)
        dx_fill(t, r, 0x404040);
    for (int i = top, y = 1; i < int(rows.size()) && y < t.h - 1; ++i, y += row_h) {
        RECT r{1, y, t.w - 1, std::min(y + row_h, t.h - 1)};
        std::uint32_t ink = 0x000000;
        if (i == hot) {
            dx_fill(t, r, kMenuHighlight);
            ink = 0xFFFFFF;
        }
        dx_text(t, 4, y + (row_h - 13) / 2, rows[std::size_t(i)], ink, r, font);
    }
}

}  // namespace plat::detail

namespace plat {

HBITMAP menu_image(HMENU menu, int hot)
{
    using namespace detail;
    if (!IsMenu(menu))
        return nullptr;
    Composition c;
    std::vector<RECT> rows;
    dx_menu_layout(menu, &rows, &c.w, &c.h);
    dx_compose_menu(c, menu, rows, hot);
    HBITMAP bm = CreateBitmap(c.w, c.h, 1, 24, nullptr);
    Bitmap* b = bitmap_of(reinterpret_cast<HGDIOBJ>(bm));
    if (!b)
        return nullptr;
    dx_from_colorref_row(c.next.data(), b->px.data(), c.next.size());
    return bm;
}

bool display_compose_general_only(bool on)
{
    const bool was = detail::g_compose_general_only;
    detail::g_compose_general_only = on;
    return was;
}

bool window_image_save(HWND top, const char* png_path)
{
    using namespace detail;
    Window* w = win(top);
    if (!w || !png_path)
        return false;
    Composition c;
    c.hwnd = top;
    c.w = std::max<int>(1, w->rect.right - w->rect.left);
    c.h = std::max<int>(1, w->rect.bottom - w->rect.top);
    dx_compose(c);
    HBITMAP bm = CreateBitmap(c.w, c.h, 1, 24, nullptr);
    Bitmap* b = bitmap_of(reinterpret_cast<HGDIOBJ>(bm));
    if (!b)
        return false;
    dx_from_colorref_row(c.next.data(), b->px.data(), c.next.size());  // the swap is its own inverse
    bool ok = SaveBitmapPNG(bm, png_path) != FALSE;
    DeleteObject(bm);
    return ok;
}

}  // namespace plat
