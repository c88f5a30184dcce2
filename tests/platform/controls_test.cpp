// The controls' own messages: list and combo boxes, edit selection and
// limit, scroll bars, owner drawing and the report-mode list view.
#include <algorithm>
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// What parent_proc and the dialog procedures saw, as text in order of arrival. SetUp clears it,
// and tests clear it again before a part whose messages they compare exactly.
std::vector<std::string> notes;

// Records the controls' notifications and gives the answers that some of them wait for: the order
// of two items, the height of an item and the text of a list cell. Except for comparisons, which
// return their result directly, messages then go on to DefWindowProc.
LRESULT parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    // The low word is the control's id and the high word its notification code, so an EN_CHANGE
    // from control 10 reads "cmd 10 " and the code's number.
    if (msg == WM_COMMAND)
        notes.push_back("cmd " + std::to_string(LOWORD(wp)) + " " + std::to_string(HIWORD(wp)));
    if (msg == WM_DRAWITEM) {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        notes.push_back("draw " + std::to_string(di->itemID) + (di->itemState & ODS_SELECTED ? " selected" : "") +
                        (di->hDC ? "" : " without a device context"));
    }
    if (msg == WM_COMPAREITEM) {
        auto* ci = reinterpret_cast<COMPAREITEMSTRUCT*>(lp);
        // itemID1 is unsigned and holds -1 for an item not yet in the list; the cast prints it as
        // -1 and not as 4294967295.
        notes.push_back("compare " + std::to_string(int(ci->itemID1)) + " " + std::to_string(ci->itemData1) + " with " +
                        std::to_string(ci->itemID2) + " " + std::to_string(ci->itemData2));
        // Compared rather than subtracted, because the data is unsigned: 10 - 30 would wrap to a
        // huge value and read as greater.
        return ci->itemData1 < ci->itemData2 ? -1 : (ci->itemData1 > ci->itemData2 ? 1 : 0);
    }
    // The owner-drawn list box test expects this same height back from LB_GETITEMHEIGHT.
    if (msg == WM_MEASUREITEM)
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 20;
    if (msg == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->code == LVN_GETDISPINFO) {
            // Text on demand goes straight into the control's own buffer. cchTextMax bounds it, so
            // a long text is cut and still terminated.
            auto* di = reinterpret_cast<NMLVDISPINFO*>(lp);
            std::snprintf(di->item.pszText, size_t(di->item.cchTextMax), "row %d col %d", di->item.iItem, di->item.iSubItem);
        } else if (hdr->code == LVN_ITEMCHANGED) {
            // The new state is a sum of bits: 2 is selected, 1 is focused, so "changed 0 3" means
            // that row 0 became both and "changed 0 0" that it lost them.
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
            notes.push_back("changed " + std::to_string(nm->iItem) + " " + std::to_string(nm->uNewState));
        } else if (hdr->code == LVN_COLUMNCLICK) {
            notes.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem));
        } else if (hdr->code == NM_CLICK) {
            notes.push_back("click " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(lp)->iItem));
        }
    }
    if (msg == WM_VSCROLL)
        notes.push_back("vscroll " + std::to_string(LOWORD(wp)) + " " + std::to_string(HIWORD(wp)));
    return DefWindowProc(h, msg, wp, lp);
}

// Offers a visible parent window whose procedure records the notes, and make() to put controls on
// it.
class ControlsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        notes.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = parent_proc;
        wc.lpszClassName = "Parent";
        RegisterClass(&wc);
        // Has to exist before make() is called, since the controls become its children and send it
        // their notifications.
        parent = CreateWindow("Parent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    // For a child window the menu argument carries the control's id, hence the cast through an
    // integer of pointer size. The default of 10 is the number seen in the "cmd 10" notes.
    // Controls are 100 by 100 pixels unless a test moves them.
    HWND make(const char* cls, DWORD style, int id = 10)
    {
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, parent,
                            reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
    }
    HWND parent = nullptr;
};

// The buffer starts empty, so an index the list refuses reads as "" and not as stray bytes. Texts
// must fit in 63 characters.
std::string lb_text(HWND lb, int i)
{
    char buf[64] = "";
    SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    return buf;
}

TEST_F(ControlsTest, SortedListBoxFindsAndSelectsIgnoringCase)
{
    HWND lb = make("LISTBOX", LBS_SORT | LBS_NOTIFY);
    for (const char* s : {"pad", "Arc", "line", "Line2"})
        SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
    EXPECT_EQ(lb_text(lb, 0), "Arc");
    EXPECT_EQ(lb_text(lb, 3), "pad");
    // The order is now Arc, line, Line2, pad. A start of -1 searches from the first item, and
    // "LIN" matches the beginning of "line" at index 1.
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), LPARAM("LIN")), 1);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 1, LPARAM("lin")), 2);  // searching after index 1
    // The exact search needs the whole text: "LINE" matches "line" at 1, although "Line2" begins
    // the same way.
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("LINE")), 1);
    EXPECT_EQ(SendMessage(lb, LB_SELECTSTRING, WPARAM(-1), LPARAM("p")), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    // Deleting returns the number of items left, here 3. "pad" moves from index 3 to 2 and stays
    // selected.
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);  // the selection follows its item
    // LB_ERR is the normal answer when -1 clears the selection, not a sign that the call failed.
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_TRUE(notes.empty());  // programmatic changes notify nothing
}

TEST_F(ControlsTest, SortedListsFollowTheWordSortOrder)
{
    // In each row the first text must sort before the second; the reason is printed when a row
    // fails.
    struct {
        const char* first;
        const char* second;
        const char* why;
    } rows[] = {
        {"_under", "1one", "punctuation before digits"},
        {"1one", "ab", "digits before letters"},
        {"ab", "a-c", "hyphen skipped: ab before ac"},
        {"co-op", "coq", "hyphen skipped: coop before coq"},
        {"coop", "co-op", "equal but for the hyphen: without it first"},
        {"its", "it's", "equal but for the apostrophe"},
        {"a-c", "Ac", "case decides after the letters: lower first"},
        {"alpha", "Zeta", "letters without case"},
        {"a", "A", "lower case first"},
        {"a b", "ab", "blank is the first symbol"},
        {"!x", "_x", "symbols in their order"},
        {"~", "0", "symbols before digits"},
        {"x10", "x9", "digits compare one by one"},
        {"line", "Line2", "a prefix first"},
    };
    // Both styles are cast to one type so that the braced list can be looped over. Their values
    // differ, which is how the loop tells a combo box from a list box.
    for (UINT style : {UINT(LBS_SORT), UINT(CBS_SORT)}) {
        bool combo = style == CBS_SORT;
        for (auto r : rows) {
            // Both orders of insertion are tried. A box that merely kept the order of arrival
            // would pass one of them and fail the other.
            for (bool reverse : {false, true}) {
                HWND box = make(combo ? "COMBOBOX" : "LISTBOX", style | (combo ? CBS_DROPDOWNLIST : 0));
                UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING, get = combo ? CB_GETLBTEXT : LB_GETTEXT;
                SendMessage(box, add, 0, LPARAM(reverse ? r.second : r.first));
                SendMessage(box, add, 0, LPARAM(reverse ? r.first : r.second));
                char buf[32] = "";
                SendMessage(box, get, 0, LPARAM(buf));
                EXPECT_STREQ(buf, r.first) << r.why << (combo ? " (combo box)" : " (list box)");
                DestroyWindow(box);
            }
        }
    }
    // The rows above compare two texts at a time; here five are inserted out of order, so each has
    // to find its place among several.
    HWND lb = make("LISTBOX", LBS_SORT);
    for (const char* s : {"a-c", "ab", "1one", "Ac", "_under"})
        SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(lb_text(lb, i));
    EXPECT_EQ(order, (std::vector<std::string>{"_under", "1one", "ab", "a-c", "Ac"}));
}

TEST_F(ControlsTest, SortedOwnerDrawnListsWithoutStringsAskTheParentToCompare)
{
    HWND lb = make("LISTBOX", LBS_SORT | LBS_OWNERDRAWFIXED, 10);
    HWND cb = make("COMBOBOX", CBS_SORT | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST, 11);
    for (HWND box : {lb, cb}) {
        bool combo = box == cb;
        // Without strings the value itself is the item's data. 20 is added twice to show that
        // equal items are both kept.
        for (LPARAM v : {30, 10, 20, 20})
            SendMessage(box, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, v);
        std::vector<LRESULT> data;
        for (int i = 0; i < 4; ++i)
            data.push_back(SendMessage(box, combo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(i), 0));
        EXPECT_EQ(data, (std::vector<LRESULT>{10, 20, 20, 30})) << (combo ? "combo box" : "list box");
    }
    ASSERT_FALSE(notes.empty());
    // The list box is filled first, so the first note comes from adding 10 to a list that holds
    // only 30: the new item has no index yet and shows as -1, the old one is item 0.
    EXPECT_EQ(notes.front(), "compare -1 10 with 0 30");  // the new item is item 1
    // A list with strings sorts them itself.
    notes.clear();
    HWND with_strings = make("LISTBOX", LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 12);
    SendMessage(with_strings, LB_ADDSTRING, 0, LPARAM("b"));
    SendMessage(with_strings, LB_ADDSTRING, 0, LPARAM("a"));
    EXPECT_EQ(lb_text(with_strings, 0), "a");
    // rfind with position 0 matches only at the start, so this looks for notes beginning with
    // "compare" and lets others, such as draw notes, pass.
    EXPECT_TRUE(std::none_of(notes.begin(), notes.end(), [](const std::string& n) { return n.rfind("compare", 0) == 0; }));
}

TEST_F(ControlsTest, MultipleSelectionListBox)
{
    HWND lb = make("LISTBOX", LBS_MULTIPLESEL);
    for (int i = 0; i < 5; ++i)
        SendMessage(lb, LB_ADDSTRING, 0, LPARAM("x"));
    // LB_SETCURSEL belongs to single-selection lists; a multiple-selection list refuses it, and
    // its items are set one at a time with LB_SETSEL.
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 1, 0), LB_ERR);
    SendMessage(lb, LB_SETSEL, TRUE, 1);
    SendMessage(lb, LB_SETSEL, TRUE, 3);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 2);
    int sel[4];
    // The 4 is the room in the array; the result is the number of indices written, here 2, for
    // items 1 and 3 in ascending order.
    EXPECT_EQ(SendMessage(lb, LB_GETSELITEMS, 4, LPARAM(sel)), 2);
    EXPECT_EQ(sel[1], 3);
    // An index of -1 addresses all items, so one message clears the whole selection.
    SendMessage(lb, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ControlsTest, OwnerDrawnListBoxMeasuresAndDrawsThroughItsParent)
{
    HWND lb = make("LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOTIFY);
    SendMessage(lb, LB_ADDSTRING, 0, 1001);  // no strings: the value is the item's data
    SendMessage(lb, LB_ADDSTRING, 0, 1002);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 20);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 1002);
    // For items without strings the search compares the data value, so lParam is the number 1002
    // and not a pointer to text.
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), 1002), 1);
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    // Makes the box paint now, so that its draw requests are in the notes before they are
    // compared. The selection was set before the paint, so item 1 is drawn once, already selected.
    UpdateWindow(lb);
    EXPECT_EQ(notes, (std::vector<std::string>{"draw 0", "draw 1 selected"}));
}

TEST_F(ControlsTest, DropDownComboBoxKeepsEditTextAndLimit)
{
    HWND cb = make("COMBOBOX", CBS_DROPDOWN);
    SendMessage(cb, CB_ADDSTRING, 0, LPARAM("mil"));
    SendMessage(cb, CB_ADDSTRING, 0, LPARAM("mm"));
    EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, 1, 0), 1);
    char buf[16];
    GetWindowText(cb, buf, sizeof buf);
    EXPECT_STREQ(buf, "mm");
    // The limit holds for typing. With "mm" selected, the typed "inch" replaces it and the fourth
    // character is refused, leaving "inc".
    SendMessage(cb, CB_LIMITTEXT, 3, 0);
    // The low word is the start and the high word the end; an end of -1 reaches to the end of the
    // text, so the whole text is selected.
    SendMessage(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, WORD(-1)));
    for (char c : std::string("inch"))
        SendMessage(cb, WM_CHAR, WPARAM(c), 0);
    GetWindowText(cb, buf, sizeof buf);
    EXPECT_STREQ(buf, "inc");
    // The first note comes from the typing: adding items and setting the selection by message
    // notified nothing before it.
    EXPECT_EQ(notes.front(), "cmd 10 " + std::to_string(CBN_EDITUPDATE));
    EXPECT_EQ(SendMessage(cb, CB_GETLBTEXTLEN, 0, 0), 3);
    // The list's own items are untouched by the typing: "mm" is still found at index 1, without
    // regard to case.
    EXPECT_EQ(SendMessage(cb, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("MM")), 1);
}

TEST_F(ControlsTest, TypingInAComboBoxEndsItsListSelection)
{
    HWND cb = make("COMBOBOX", CBS_DROPDOWN);
    SendMessage(cb, CB_ADDSTRING, 0, LPARAM("mil"));
    SendMessage(cb, CB_ADDSTRING, 0, LPARAM("mm"));
    struct {
        bool dropped;
        const char* typed;
        LRESULT want;
    } rows[] = {
        {false, "mm", CB_ERR},  // typed text is no selection, even when an item reads the same
        {true, "mm", 1},        // an open list follows the typing
        {true, "x", CB_ERR},
    };
    for (auto r : rows) {
        // Each row starts from item 0, "mil". A result of 1 can then come only from the typing,
        // and CB_ERR shows that the old selection ended.
        SendMessage(cb, CB_SETCURSEL, 0, 0);
        SendMessage(cb, CB_SHOWDROPDOWN, r.dropped, 0);
        // Selects the edit text, so that the first typed character replaces "mil" and is not added
        // to it.
        SendMessage(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, WORD(-1)));
        for (const char* c = r.typed; *c; ++c)
            SendMessage(cb, WM_CHAR, WPARAM(*c), 0);
        EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), r.want) << r.typed << (r.dropped ? " dropped" : "");
        SendMessage(cb, CB_SHOWDROPDOWN, FALSE, 0);
    }
}

TEST_F(ControlsTest, SettingTheTextOfAMultiLineEditSendsNoChange)
{
    // A single-line field reports both EN_UPDATE and EN_CHANGE when its text is set; a multi-line
    // one reports EN_UPDATE alone.
    struct {
        DWORD style;
        std::vector<std::string> want;
    } rows[] = {
        {ES_AUTOHSCROLL, {"cmd 10 " + std::to_string(EN_UPDATE), "cmd 10 " + std::to_string(EN_CHANGE)}},
        {ES_MULTILINE, {"cmd 10 " + std::to_string(EN_UPDATE)}},
    };
    for (auto& r : rows) {
        HWND e = make("EDIT", r.style);
        // Drops whatever creating the field may have sent, so that only the effect of
        // SetWindowText is compared.
        notes.clear();
        SetWindowText(e, "x\r\ny");
        EXPECT_EQ(notes, r.want) << r.style;
        // Text set by the program does not count as an edit, so the modified flag stays clear.
        EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
        DestroyWindow(e);
    }
}

TEST_F(ControlsTest, EditSelectionReplaceAndLines)
{
    HWND ed = make("EDIT", ES_MULTILINE);
    SetWindowText(ed, "first\r\nsecond");
    SendMessage(ed, EM_SETSEL, 0, 5);
    SendMessage(ed, EM_REPLACESEL, 0, LPARAM("1st"));
    char buf[32];
    GetWindowText(ed, buf, sizeof buf);
    EXPECT_STREQ(buf, "1st\r\nsecond");
    EXPECT_EQ(SendMessage(ed, EM_GETLINECOUNT, 0, 0), 2);
    // Positions count the line break as two characters: "1st" takes 0 to 2, the break 3 and 4, and
    // the second line starts at 5.
    EXPECT_EQ(SendMessage(ed, EM_LINEINDEX, 1, 0), 5);
    // wParam is a character position and not a line number. Position 6 lies in the second line,
    // "second", which has 6 characters.
    EXPECT_EQ(SendMessage(ed, EM_LINELENGTH, 6, 0), 6);
    DWORD a = 0, b = 0;
    SendMessage(ed, EM_GETSEL, WPARAM(&a), LPARAM(&b));
    // The replacement leaves no selection, and the caret stands behind the new text at 3.
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(b, 3u);
    EXPECT_TRUE(SendMessage(ed, EM_GETMODIFY, 0, 0));
    // Read-only stops typed characters; the text read below must be the same as before.
    SendMessage(ed, EM_SETREADONLY, TRUE, 0);
    SendMessage(ed, WM_CHAR, 'x', 0);
    GetWindowText(ed, buf, sizeof buf);
    EXPECT_STREQ(buf, "1st\r\nsecond");
}

// What a person's mouse and keys do to a field: the caret at the character
// clicked, selections by Shift, drag, double click and Ctrl+A, and what is
// typed, deleted or pasted taking the selection's place.
namespace edit_hands {

// The client x of the boundary before character n, measured as the field
// draws its text (in its font, two pixels in), a pixel to the right.
int boundary_x(HWND field, const std::string& text, std::size_t n)
{
    // A memory context is enough for measuring, but it starts with the system's default font, so
    // the field's own font is selected into it first. The old object goes back before the context
    // is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(field, WM_GETFONT, 0, 0)));
    SIZE sz{};
    GetTextExtentPoint32(dc, text.c_str(), int(n), &sz);
    SelectObject(dc, old);
    DeleteDC(dc);
    // With n characters measuring 14 pixels this gives 2 + 14 + 1 = 17. For n = 0 it gives 3, just
    // inside the left edge.
    return 2 + int(sz.cx) + 1;
}

// One action on the field. In a braced row the numbers fill value, to and lp in that order: a drag
// {1, 4} goes from 1 to 4, and an EM_SETSEL message with 1 and 3 has wParam 1 and lParam 3.
struct Hand {
    enum Kind { Click, ShiftClick, Drag, DoubleClick, Key, ShiftKey, Char, Message } kind;
    int value = 0;  // the character position, the key, the character or the message
    int to = 0;     // where a drag ends; a message's wParam
    LPARAM lp = 0;  // a message's lParam
};

struct Case {
    const char* name;
    std::string text;
    std::vector<Hand> hands;
    // EM_GETSEL gives the lower end first, so these two do not tell at which end the caret is.
    // Rows about the caret's place therefore add a Shift+Left: after EM_SETSEL 5, 2 it gives 1 to
    // 5 only if the caret was at 2; a caret at 5 would give 2 to 4.
    DWORD start, end;     // the selection afterwards
    std::string after;    // the text afterwards
};

}  // namespace edit_hands

TEST_F(ControlsTest, EditTakesThePointerAndKeysAsAPersonsHands)
{
    using namespace edit_hands;
    using H = Hand;
    // The character codes are what Ctrl with a letter sends: 0x01 is Ctrl+A, 0x03 Ctrl+C, 0x16
    // Ctrl+V and 0x18 Ctrl+X. The row with messages runs so: "ab" is copied and pasted at the end,
    // giving "abcdefab"; "cd" is cut, giving "abefab"; pasted at the start it gives "cdabefab"
    // with the caret at 2.
    const Case cases[] = {
        {"click places the caret", "abcdef", {{H::Click, 4}}, 4, 4, "abcdef"},
        {"typing at the clicked caret", "abcdef", {{H::Click, 2}, {H::Char, 'X'}}, 3, 3, "abXcdef"},
        {"click past the end", "abc", {{H::Click, 40}}, 3, 3, "abc"},
        {"shift with the arrows", "abcdef", {{H::Click, 1}, {H::ShiftKey, VK_RIGHT}, {H::ShiftKey, VK_RIGHT}}, 1, 3,
         "abcdef"},
        {"shift left then right shrinks", "abcdef",
         {{H::Click, 4}, {H::ShiftKey, VK_LEFT}, {H::ShiftKey, VK_LEFT}, {H::ShiftKey, VK_RIGHT}}, 3, 4, "abcdef"},
        {"end, shift+home, typing replaces all", "/old/errors.drc",
         {{H::Key, VK_END}, {H::ShiftKey, VK_HOME}, {H::Char, 'n'}, {H::Char, 'e'}, {H::Char, 'w'}}, 3, 3, "new"},
        {"right ends a selection at its end", "abcdef", {{H::Message, int(EM_SETSEL), 1, 3}, {H::Key, VK_RIGHT}}, 3, 3,
         "abcdef"},
        {"the caret at EM_SETSEL's second place", "abcdef",
         {{H::Message, int(EM_SETSEL), 5, 2}, {H::ShiftKey, VK_LEFT}}, 1, 5, "abcdef"},
        {"shift+click extends from the caret", "abcdef", {{H::Click, 2}, {H::ShiftClick, 5}}, 2, 5, "abcdef"},
        {"drag selects", "abcdef", {{H::Drag, 1, 4}}, 1, 4, "abcdef"},
        {"drag backwards selects", "abcdef", {{H::Drag, 5, 2}, {H::ShiftKey, VK_LEFT}}, 1, 5, "abcdef"},
        {"double click selects a word", "one two three", {{H::DoubleClick, 5}, {H::Char, 'X'}}, 5, 5, "one X three"},
        {"double click on the last word", "one two", {{H::DoubleClick, 7}}, 4, 7, "one two"},
        {"ctrl+a selects all, backspace clears", "abcdef", {{H::Click, 2}, {H::Char, 0x01}, {H::Char, '\b'}}, 0, 0, ""},
        {"delete takes the selection", "abcdef", {{H::Click, 1}, {H::ShiftClick, 3}, {H::Key, VK_DELETE}}, 1, 1,
         "adef"},
        {"backspace takes the selection", "abcdef", {{H::Click, 1}, {H::ShiftClick, 3}, {H::Char, '\b'}}, 1, 1,
         "adef"},
        {"cut and paste with the keys", "abcdef",
         {{H::Click, 0}, {H::ShiftClick, 3}, {H::Char, 0x18}, {H::Key, VK_END}, {H::Char, 0x16}}, 6, 6, "defabc"},
        {"copy and paste over a selection", "abcdef",
         {{H::Click, 0}, {H::ShiftClick, 2}, {H::Char, 0x03}, {H::Click, 4}, {H::ShiftClick, 6}, {H::Char, 0x16}}, 6,
         6, "abcdab"},
        {"messages cut, copy and paste", "abcdef",
         {{H::Message, int(EM_SETSEL), 0, 2}, {H::Message, int(WM_COPY)}, {H::Message, int(EM_SETSEL), 6, 6},
          {H::Message, int(WM_PASTE)}, {H::Message, int(EM_SETSEL), 2, 4}, {H::Message, int(WM_CUT)},
          {H::Message, int(EM_SETSEL), 0, 0}, {H::Message, int(WM_PASTE)}},
         2, 2, "cdabefab"},
        {"replaced selection", "abcdef",
         {{H::Message, int(EM_SETSEL), 1, 5}, {H::Message, int(EM_REPLACESEL), 0, LPARAM("XY")}}, 3, 3, "aXYf"},
    };
    for (const Case& c : cases) {
        // A new field for each row, so that no caret, selection or text carries over. The
        // clipboard may, which is why a row that pastes first copies or cuts.
        HWND ed = make("EDIT", ES_AUTOHSCROLL);
        // Wide enough for the rows' texts to stand unscrolled and for x = 150, used for clicks
        // past the text, to lie inside the field.
        MoveWindow(ed, 0, 0, 200, 20, FALSE);
        SetWindowText(ed, c.text.c_str());
        SetFocus(ed);
        std::string text = c.text;
        // a place past the text's end is a click far right in the field
        auto lp_of = [&](int pos) {
            // A position equal to the text's length is still measured, as the boundary after the
            // last character; only a larger one uses the fixed place on the right.
            int x = std::size_t(pos) > text.size() ? 150 : boundary_x(ed, text, std::size_t(pos));
            return MAKELPARAM(WORD(x), 5);
        };
        for (const Hand& hand : c.hands) {
            char buf[128] = "";
            GetWindowText(ed, buf, sizeof buf);
            // lp_of reads this variable by reference. It is refreshed before each action, because
            // earlier typing or deleting changes where the characters stand.
            text = buf;
            switch (hand.kind) {
            case H::Click:
            case H::ShiftClick:
                // For the mouse, Shift travels in wParam as MK_SHIFT; for keys the field asks the
                // key state, so the key cases below set that instead.
                SendMessage(ed, WM_LBUTTONDOWN, MK_LBUTTON | (hand.kind == H::ShiftClick ? MK_SHIFT : 0),
                            lp_of(hand.value));
                SendMessage(ed, WM_LBUTTONUP, 0, lp_of(hand.value));
                break;
            case H::Drag:
                SendMessage(ed, WM_LBUTTONDOWN, MK_LBUTTON, lp_of(hand.value));
                // A stop half way, as a moving mouse would give, so the selection has to follow
                // more than one move before the final one.
                SendMessage(ed, WM_MOUSEMOVE, MK_LBUTTON, lp_of((hand.value + hand.to) / 2));
                SendMessage(ed, WM_MOUSEMOVE, MK_LBUTTON, lp_of(hand.to));
                SendMessage(ed, WM_LBUTTONUP, 0, lp_of(hand.to));
                SendMessage(ed, WM_MOUSEMOVE, 0, lp_of(0));  // after the button is up: nothing
                break;
            case H::DoubleClick:
                // The order in which the system reports a double click: the first press and
                // release come as a plain click, and the second press arrives as WM_LBUTTONDBLCLK.
                SendMessage(ed, WM_LBUTTONDOWN, MK_LBUTTON, lp_of(hand.value));
                SendMessage(ed, WM_LBUTTONUP, 0, lp_of(hand.value));
                SendMessage(ed, WM_LBUTTONDBLCLK, MK_LBUTTON, lp_of(hand.value));
                SendMessage(ed, WM_LBUTTONUP, 0, lp_of(hand.value));
                break;
            case H::Key:
            case H::ShiftKey:
                // Set before the key arrives and released straight after it, so that Shift does
                // not act on the next action or the next row.
                set_key_down(VK_SHIFT, hand.kind == H::ShiftKey);
                SendMessage(ed, WM_KEYDOWN, WPARAM(hand.value), 1);
                set_key_down(VK_SHIFT, false);
                break;
            case H::Char:
                SendMessage(ed, WM_CHAR, WPARAM(hand.value), 1);
                break;
            case H::Message:
                SendMessage(ed, UINT(hand.value), WPARAM(hand.to), hand.lp);
                break;
            }
        }
        // 99 lies beyond the texts used, so an EM_GETSEL that wrote nothing could not match an
        // expected position.
        DWORD a = 99, b = 99;
        SendMessage(ed, EM_GETSEL, WPARAM(&a), LPARAM(&b));
        char buf[128] = "";
        GetWindowText(ed, buf, sizeof buf);
        EXPECT_EQ(a, c.start) << c.name;
        EXPECT_EQ(b, c.end) << c.name;
        EXPECT_EQ(std::string(buf), c.after) << c.name;
        DestroyWindow(ed);
    }
}

// A field scrolled sideways to show its caret at the end: a click at its
// left edge finds the first character shown there, not the text's start.
TEST_F(ControlsTest, ClickInAFieldScrolledSidewaysFindsTheCharacterShownThere)
{
    HWND ed = make("EDIT", ES_AUTOHSCROLL);
    MoveWindow(ed, 0, 0, 100, 20, FALSE);
    // One repeated character gives equal widths, so the number that fits does not depend on which
    // part of the text is shown.
    const std::string text(80, '8');
    SetWindowText(ed, text.c_str());
    SetFocus(ed);
    // Moving the caret to the end is what scrolls the field; without it the click below would find
    // position 0.
    SendMessage(ed, WM_KEYDOWN, VK_END, 1);
    // x = 3 is the place boundary_x gives for the first boundary, so the click falls on the
    // leftmost character shown.
    SendMessage(ed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
    SendMessage(ed, WM_LBUTTONUP, 0, MAKELPARAM(3, 5));
    DWORD a = 0, b = 0;
    SendMessage(ed, EM_GETSEL, WPARAM(&a), LPARAM(&b));
    EXPECT_EQ(a, b);
    // With about 14 characters in view the first one shown is near 80 - 14 = 66. The bounds leave
    // room for other font widths, yet exclude the start and the end of the text.
    EXPECT_GT(a, 60u);  // about 14 of the 80 characters fit in the field
    EXPECT_LT(a, 80u);
}

TEST_F(ControlsTest, ScrollBarClampsAndReportsUserScrollsToItsParent)
{
    HWND sb = make("SCROLLBAR", SBS_VERT, 20);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 95;
    // Positions 0 to 99 are 100 places, so a position of 95 is held at 80 and the page shown
    // covers 80 to 99.
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 80);  // the last page starts at 100 - 20
    SetScrollRange(parent, SB_VERT, 0, 10, FALSE);
    // Returns the position before the change, 0, and not the new one, which the next line reads
    // back.
    EXPECT_EQ(SetScrollPos(parent, SB_VERT, 4, TRUE), 0);
    EXPECT_EQ(GetScrollPos(parent, SB_VERT), 4);
}

TEST_F(ControlsTest, UserScrollsReachTheDialogFromItsControlAndItsOwnBar)
{
    DialogTemplate t;
    t.name = "SCROLLDLG";
    // Gives the dialog a scroll bar of its own beside the control with id 20, so the two sources
    // can be told apart.
    t.style |= WS_VSCROLL;
    t.items = {{20, "SCROLLBAR", "", 0, 0, 10, 100, SBS_VERT}};
    register_dialog_template(t);
    // The scroll step on the control yields two messages, the line down (1) and the end of the
    // scroll (8). The step on the dialog's own bar yields one, the thumb track (5) with its
    // position 7 in the high word.
    expect_dialog("SCROLLDLG", {ui::scroll(20, SB_LINEDOWN), ui::scroll_own(SB_VERT, SB_THUMBTRACK, 7),
                                ui::key(VK_ESCAPE)});
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        // lParam holds the scroll bar's window when a control sent the message and is zero for the
        // window's own bar.
        if (msg == WM_VSCROLL)
            notes.push_back("vscroll " + std::to_string(LOWORD(wp)) + " " + std::to_string(HIWORD(wp)) +
                            (lp ? " control" : " own"));
        // The script's Escape arrives as IDCANCEL. DialogBoxParam returns only after EndDialog, so
        // without this branch the test would not finish.
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
            EndDialog(d, 0);
        return FALSE;
    };
    DialogBoxParam(nullptr, "SCROLLDLG", nullptr, proc, 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"vscroll 1 0 control", "vscroll 8 0 control", "vscroll 5 7 own"}));
}

// Rows below the window's height come into view as they are made visible
// (so the face shows them); a click picks the row under the mouse, or the
// column whose header it hits.
TEST_F(ControlsTest, ListViewScrollsToAVisibleRowAndClicksPickRowsAndHeaders)
{
    HWND lv = make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL);
    char head[] = "Dcode";
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = head;
    col.cx = 50;
    SendMessage(lv, LVM_INSERTCOLUMN, 0, LPARAM(&col));
    SendMessage(lv, LVM_INSERTCOLUMN, 1, LPARAM(&col));
    char text[] = "row";
    // More rows than the 100 pixel control can show; the assertion on page below makes sure of it,
    // as otherwise nothing would scroll.
    for (int i = 0; i < 30; ++i) {
        LVITEM it;
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = i;
        it.pszText = text;
        it.lParam = i;
        SendMessage(lv, LVM_INSERTITEM, 0, LPARAM(&it));
    }
    const int page = int(SendMessage(lv, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_LT(page, 30);
    RECT r;
    SendMessage(lv, LVM_GETITEMRECT, 0, LPARAM(&r));
    const int row_h = int(r.bottom - r.top);
    EXPECT_EQ(r.top, row_h);  // below the header
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(SendMessage(lv, LVM_ENSUREVISIBLE, 20, FALSE));
    // The view moves no further than needed, so row 20 ends up last on the page. With 5 rows to a
    // page the top row would be 20 - 5 + 1 = 16, showing 16 to 20.
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 20 - page + 1);
    SendMessage(lv, LVM_GETITEMRECT, 20, LPARAM(&r));
    // The header is as high as a row, so the last of page rows starts at one header plus page - 1
    // rows, which is row_h * page.
    EXPECT_EQ(r.top, row_h * page);  // the last row of the page
    // a click on the page's first row picks the top row
    notes.clear();
    // The header takes the first row_h pixels; two pixels below it is the first row shown, which
    // after scrolling is not row 0.
    SendMessage(lv, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, row_h + 2));
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 20 - page + 1);
    // the header: the second column
    notes.clear();
    // The first column is 50 pixels wide, so x = 60 falls in the second, and y = 2 lies in the
    // header. The notes must hold the column click alone, with no change of a row.
    SendMessage(lv, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 2));
    EXPECT_EQ(notes, (std::vector<std::string>{"column 1"}));
    // back to the first row with the keys' Up: the view follows
    SendMessage(lv, LVM_ENSUREVISIBLE, 0, FALSE);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
    SendMessage(lv, LVM_DELETEALLITEMS, 0, 0);
    // Emptying the list must leave the top index at 0.
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ControlsTest, ListViewRefusesSubItemsWithoutAColumn)
{
    HWND lv = make(WC_LISTVIEW, LVS_REPORT);
    char head[] = "Name", d10[] = "D10";
    LVCOLUMN col;
    col.mask = LVCF_TEXT;
    col.pszText = head;
    // Two columns are inserted, so 0 and 1 are the only sub-items that exist.
    SendMessage(lv, LVM_INSERTCOLUMN, 0, LPARAM(&col));
    SendMessage(lv, LVM_INSERTCOLUMN, 1, LPARAM(&col));
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.pszText = d10;
    SendMessage(lv, LVM_INSERTITEM, 0, LPARAM(&it));
    // One below the range, one just past it and one far beyond, for which a control that grew its
    // row to fit would have to reserve a huge amount.
    for (int sub : {-1, 2, 1 << 30}) {
        it.iSubItem = sub;
        EXPECT_FALSE(SendMessage(lv, LVM_SETITEM, 0, LPARAM(&it))) << sub;
        EXPECT_FALSE(SendMessage(lv, LVM_SETITEMTEXT, 0, LPARAM(&it))) << sub;
        char buf[8] = "junk";
        LVITEM get;
        get.iSubItem = sub;
        get.pszText = buf;
        get.cchTextMax = sizeof buf;
        EXPECT_EQ(SendMessage(lv, LVM_GETITEMTEXT, 0, LPARAM(&get)), 0) << sub;
    }
    // The same item with an existing column is accepted, which shows that the refusals above came
    // from the index and not from the rest of the structure.
    it.iSubItem = 1;
    EXPECT_TRUE(SendMessage(lv, LVM_SETITEMTEXT, 0, LPARAM(&it)));
}

TEST_F(ControlsTest, ReportListViewTextsOnDemandStatesAndHeaderClicks)
{
    HWND lv = make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL);
    char head[] = "Name";
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = head;
    col.cx = 80;
    EXPECT_EQ(SendMessage(lv, LVM_INSERTCOLUMN, 0, LPARAM(&col)), 0);
    EXPECT_EQ(SendMessage(lv, LVM_INSERTCOLUMN, 1, LPARAM(&col)), 1);
    char d10[] = "D10";
    LVITEM it;
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.pszText = d10;
    it.lParam = 10;
    EXPECT_EQ(SendMessage(lv, LVM_INSERTITEM, 0, LPARAM(&it)), 0);
    it.iItem = 1;
    // The control then stores no text for row 1 and asks its parent whenever the text is needed;
    // parent_proc answers with the row and column.
    it.pszText = LPSTR_TEXTCALLBACK;
    it.lParam = 11;
    EXPECT_EQ(SendMessage(lv, LVM_INSERTITEM, 0, LPARAM(&it)), 1);
    char buf[32];
    LVITEM get;
    get.iSubItem = 0;
    get.pszText = buf;
    get.cchTextMax = sizeof buf;
    SendMessage(lv, LVM_GETITEMTEXT, 1, LPARAM(&get));
    EXPECT_STREQ(buf, "row 1 col 0");
    SendMessage(lv, LVM_GETITEMTEXT, 0, LPARAM(&get));
    EXPECT_STREQ(buf, "D10");
    LVITEM st;
    // The mask names the bits to change and the state gives their values. Only the selected bit is
    // touched, so the notes below show 2 and not 3.
    st.state = st.stateMask = LVIS_SELECTED;
    SendMessage(lv, LVM_SETITEMSTATE, 0, LPARAM(&st));
    SendMessage(lv, LVM_SETITEMSTATE, 1, LPARAM(&st));  // single selection moves
    EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
    // Selecting row 1 first takes the selection from row 0, so three changes arrive: row 0 gains
    // it, row 0 loses it, row 1 gains it.
    EXPECT_EQ(notes, (std::vector<std::string>{"changed 0 2", "changed 0 0", "changed 1 2"}));
    notes.clear();
    // Gets the rows' lParam values. Row 0 has 10 and row 1 has 11, so 11 - 10 = 1 puts the larger
    // value first and "D10" moves to index 1.
    auto descending = [](LPARAM a, LPARAM b, LPARAM) { return int(b - a); };
    // The plus sign turns the lambda into a plain function pointer, which can then be passed as an
    // integer parameter; a lambda object cannot be cast so.
    SendMessage(lv, LVM_SORTITEMS, 0, LPARAM(+descending));
    SendMessage(lv, LVM_GETITEMTEXT, 1, LPARAM(&get));
    EXPECT_STREQ(buf, "D10");
    DialogTemplate t;
    t.name = "LISTDLG";
    t.items = {{30, WC_LISTVIEW, "", 0, 0, 100, 100, WS_TABSTOP | LVS_REPORT}};
    register_dialog_template(t);
    // Fills the list from the first step, when the dialog and its control exist, since the later
    // steps need a column and a row to click.
    expect_dialog("LISTDLG", {ui::call([](HWND d) {
                                  LVCOLUMN c;
                                  char n[] = "Tool";
                                  c.mask = LVCF_TEXT;
                                  c.pszText = n;
                                  SendDlgItemMessage(d, 30, LVM_INSERTCOLUMN, 0, LPARAM(&c));
                                  LVITEM i;
                                  i.mask = LVIF_TEXT;
                                  i.pszText = n;
                                  SendDlgItemMessage(d, 30, LVM_INSERTITEM, 0, LPARAM(&i));
                              }),
                              ui::column_click(30, 0), ui::select(30, 0), ui::key(VK_ESCAPE)});
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        // Lends the dialog the recording done by parent_proc, for notifications only, so that the
        // Escape command adds no note.
        if (msg == WM_NOTIFY)
            parent_proc(d, msg, wp, lp);
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
            EndDialog(d, 0);
        return FALSE;
    };
    DialogBoxParam(nullptr, "LISTDLG", nullptr, proc, 0);
    // The click gives row 0 both focus and selection, 1 + 2 = 3, and the change is reported before
    // the click itself.
    EXPECT_EQ(notes, (std::vector<std::string>{"column 0", "changed 0 3", "click 0"}));
}

}  // namespace
