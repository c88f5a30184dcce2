// The picture of a popup menu as the display shows it: mnemonic letters
// underlined, hints after the tab right-aligned, a check mark, an etched
// separator, greyed text, the submenu arrow and the lit row.
#include <algorithm>
#include <string>
#include <vector>

#include "plat/display.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// A menu picture's pixels as 0x00RRGGBB, row by row.
struct MpicPicture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    // text is drawn with its face's grey levels: a pixel of its ink is one
    // near the ink's colour (each channel within 0x50 of it)
    bool ink(int x, int y, std::uint32_t colour) const
    {
        const std::uint32_t v = at(x, y);
        for (int shift : {0, 8, 16}) {
            const int a = int((v >> shift) & 0xFF), b = int((colour >> shift) & 0xFF);
            if (a - b > 0x50 || b - a > 0x50)
                return false;
        }
        return true;
    }
};

MpicPicture mpic_take(HMENU menu, int hot)
{
    MpicPicture p;
    HBITMAP bm = menu_image(menu, hot);
    if (!bm)
        return p;
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    p.w = info.bmWidth;
    p.h = info.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            p.px.push_back((std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c));
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    return p;
}

// A popup of the given items; each submenu holds nine items (a count whose
// bits in GetMenuState's high byte include the separator's).
HMENU mpic_menu(const std::vector<std::pair<std::string, UINT>>& items)
{
    HMENU m = CreatePopupMenu();
    UINT id = 1;
    for (const auto& [text, flags] : items) {
        if (!(flags & MF_POPUP)) {
            AppendMenu(m, flags, id++, text.c_str());
            continue;
        }
        HMENU sub = CreatePopupMenu();
        for (int k = 0; k < 9; ++k)
            AppendMenu(sub, MF_STRING, 100 + UINT(k), "&Item");
        AppendMenu(m, flags, UINT_PTR(sub), text.c_str());
    }
    return m;
}

// The pixels in which two pictures of one size differ, as (x, y).
std::vector<POINT> mpic_diff(const MpicPicture& a, const MpicPicture& b)
{
    std::vector<POINT> d;
    for (int y = 0; y < std::min(a.h, b.h); ++y)
        for (int x = 0; x < std::min(a.w, b.w); ++x)
            if (a.at(x, y) != b.at(x, y))
                d.push_back(POINT{x, y});
    return d;
}

int mpic_text_width(const char* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz{};
    GetTextExtentPoint32(dc, text, int(std::string(text).size()), &sz);
    DeleteDC(dc);
    return int(sz.cx);
}

constexpr int kMpicRow = 18;    // an item row; the first starts 2 pixels down
constexpr int kMpicLabelX = 18;  // labels start after the edge and the check column

class MenuPictureTest : public UiTest {};

TEST_F(MenuPictureTest, MnemonicLetterIsUnderlinedAndNothingElseChanges)
{
    struct Case {
        const char* marked;
        const char* plain;
        const char* before;  // the label's text before the letter
        const char* letter;
    };
    const Case cases[] = {
        {"&New", "New", "", "N"},
        {"Print &Display", "Print Display", "Print ", "D"},
        {"Pad&stack", "Padstack", "Pad", "s"},
        {"Save && &Quit", "Save && Quit", "Save & ", "Q"},
    };
    for (const Case& c : cases) {
        HMENU marked = mpic_menu({{c.marked, MF_STRING}}), plain = mpic_menu({{c.plain, MF_STRING}});
        MpicPicture a = mpic_take(marked, -1), b = mpic_take(plain, -1);
        ASSERT_EQ(a.w, b.w) << c.marked;
        std::vector<POINT> d = mpic_diff(a, b);
        ASSERT_FALSE(d.empty()) << c.marked << ": no underline";
        const int x0 = kMpicLabelX + mpic_text_width(c.before);
        const int x1 = x0 + mpic_text_width(c.letter);
        for (POINT p : d) {
            EXPECT_EQ(p.y, d.front().y) << c.marked << ": the underline is one row";
            EXPECT_GE(p.x, x0) << c.marked;
            EXPECT_LT(p.x, x1 + 1) << c.marked;
            EXPECT_EQ(a.at(p.x, p.y), 0x000000u) << c.marked;
        }
        // the underline row is ink across the letter (a descender, as the
        // tail of Q, may already have ink there)
        int inked = 0;
        for (int x = x0; x < x1 + 1 && x < a.w; ++x)
            inked += a.at(x, d.front().y) == 0x000000u;
        EXPECT_GE(inked, std::max(2, x1 - x0 - 1)) << c.marked << ": the underline spans the letter";
        EXPECT_GT(d.front().y, 2 + 8) << c.marked << ": below the letter, in the row's lower half";
        EXPECT_LT(d.front().y, 2 + kMpicRow) << c.marked;
        DestroyMenu(marked);
        DestroyMenu(plain);
    }
}

TEST_F(MenuPictureTest, HintsAfterTheTabAreRightAlignedInTheirOwnColumn)
{
    HMENU m = mpic_menu({{"&Window\tw", MF_STRING}, {"&All\t[Home]", MF_STRING}, {"&Pan\t[Ins]", MF_STRING},
                         {"&Composite", MF_STRING}});
    MpicPicture p = mpic_take(m, -1);
    ASSERT_GT(p.w, 0);
    // the rightmost ink of each row with a hint ends at one column
    auto right_ink = [&](int row) {
        int right = -1;
        for (int y = 2 + row * kMpicRow; y < 2 + (row + 1) * kMpicRow; ++y)
            for (int x = kMpicLabelX; x < p.w - 2; ++x)
                if (p.ink(x, y, 0x000000))
                    right = std::max(right, x);
        return right;
    };
    const int ends[] = {right_ink(0), right_ink(1), right_ink(2)};
    for (int e : ends) {
        EXPECT_NEAR(e, ends[1], 1) << "the hints end together";
        EXPECT_GT(e, p.w - 2 - 14 - 4) << "the hints stand at the right, before the arrow column";
    }
    // the widest label and the widest hint fit with room between them
    EXPECT_GE(p.w, kMpicLabelX + mpic_text_width("Composite") + mpic_text_width("[Home]") + 20);
    // the hint's text is drawn: the row differs from one without it, at the right only
    HMENU bare = mpic_menu({{"&Window", MF_STRING}, {"&All", MF_STRING}, {"&Pan", MF_STRING}, {"&Composite", MF_STRING}});
    MpicPicture q = mpic_take(bare, -1);
    EXPECT_LT(q.w, p.w);
    const int hint_left = ends[1] - mpic_text_width("[Home]");
    int in_hint = 0;
    for (int y = 2 + kMpicRow; y < 2 + 2 * kMpicRow; ++y)
        for (int x = hint_left - 1; x <= ends[1]; ++x)
            in_hint += p.ink(x, y, 0x000000);
    EXPECT_GT(in_hint, 10) << "the hint [Home] is drawn";
    DestroyMenu(m);
    DestroyMenu(bare);
}

TEST_F(MenuPictureTest, CheckMarkSeparatorGreyArrowAndLitRowAreDrawnAsThePlatformDoes)
{
    HMENU m = mpic_menu({{"&Status Bar", MF_STRING | MF_CHECKED},
                         {"", MF_SEPARATOR},
                         {"&Undo", MF_STRING | MF_GRAYED},
                         {"R&otate", MF_POPUP},
                         {"&Tool Bar", MF_STRING}});
    MpicPicture p = mpic_take(m, -1);
    ASSERT_GT(p.w, 0);
    const int sep_top = 2 + kMpicRow, grey_top = sep_top + 7, popup_top = grey_top + kMpicRow;
    EXPECT_EQ(p.h, popup_top + 2 * kMpicRow + 2);
    // the check mark: ink in the check column, a tick wider and taller than a '*'
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 2; y < 2 + kMpicRow; ++y)
        for (int x = 2; x < kMpicLabelX - 1; ++x)
            if (p.at(x, y) == 0x000000) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no check mark";
    EXPECT_GE(right - left + 1, 7);
    EXPECT_GE(bottom - top + 1, 6);
    // its lowest ink lies left of its highest: the short stroke down, the long one up
    int low_x = -1, high_x = -1;
    for (int x = left; x <= right; ++x) {
        if (p.at(x, bottom) == 0x000000 && low_x < 0)
            low_x = x;
        if (p.at(x, top) == 0x000000)
            high_x = x;
    }
    EXPECT_LT(low_x, high_x);
    EXPECT_EQ(p.at(right, bottom), 0xF0F0F0u) << "not a box or a star";
    // an unchecked row has no ink there
    for (int y = popup_top + kMpicRow; y < popup_top + 2 * kMpicRow; ++y)
        for (int x = 2; x < kMpicLabelX - 1; ++x)
            EXPECT_NE(p.at(x, y), 0x000000u);
    // the separator: an etched line, dark over light
    int dark = -1;
    for (int y = sep_top; y < sep_top + 7; ++y)
        if (p.at(p.w / 2, y) == 0x808080)
            dark = y;
    ASSERT_GE(dark, 0) << "no separator line";
    EXPECT_EQ(p.at(p.w / 2, dark + 1), 0xFFFFFFu);
    // the greyed label: grey ink with a white shadow, no black
    int grey = 0, white = 0, black = 0;
    for (int y = grey_top; y < grey_top + kMpicRow; ++y)
        for (int x = kMpicLabelX; x < p.w - 2; ++x) {
            grey += p.ink(x, y, 0x808080);
            // the shadow is lighter than the menu's 0xF0F0F0
            const std::uint32_t v = p.at(x, y);
            white += (v & 0xFF) > 0xF4 && ((v >> 8) & 0xFF) > 0xF4 && ((v >> 16) & 0xFF) > 0xF4;
            black += p.ink(x, y, 0x000000);
        }
    EXPECT_GT(grey, 10);
    EXPECT_GT(white, 10);
    EXPECT_EQ(black, 0);
    // the submenu's row: its label and its arrow at the row's end
    int label = 0;
    for (int y = popup_top; y < popup_top + kMpicRow; ++y)
        for (int x = kMpicLabelX; x < p.w / 2; ++x)
            label += p.ink(x, y, 0x000000);
    EXPECT_GT(label, 10) << "the submenu's label";
    int arrow = 0;
    for (int y = popup_top; y < popup_top + kMpicRow; ++y)
        for (int x = p.w - 16; x < p.w - 2; ++x)
            arrow += p.at(x, y) == 0x000000;
    EXPECT_GE(arrow, 8);
    // the lit row: highlight behind white text
    MpicPicture lit = mpic_take(m, 4);
    int blue = 0, lit_white = 0;
    for (int y = popup_top + kMpicRow; y < popup_top + 2 * kMpicRow; ++y)
        for (int x = 2; x < p.w - 2; ++x) {
            blue += lit.at(x, y) == 0x000080;
            lit_white += lit.ink(x, y, 0xFFFFFF);
        }
    EXPECT_GT(blue, (p.w - 4) * kMpicRow / 2);
    EXPECT_GT(lit_white, 10);
    EXPECT_EQ(menu_image(nullptr, 0), nullptr);
    DestroyMenu(m);
}

}  // namespace
