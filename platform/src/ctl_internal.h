// Shared pieces of the built-in controls: the item list of list and combo
// boxes, and the user actions the test driver performs on controls (each
// causing the notifications a person's mouse or keys would).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win_internal.h"

namespace plat::detail {

struct ListItem {
    std::string text;
    UINT_PTR data = 0;
    bool selected = false;
};

// Items of a list box or of a combo box's list.
struct ListItems {
    std::vector<ListItem> items;
    bool has_strings = true;
    bool sorted = false;

    int count() const { return int(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    // Inserts at index (-1: the end, or the sorted place); the index or -1.
    // Items without strings are placed by compare_data(new data, index of
    // an item) when it is given (< 0: the new item comes first).
    int insert(int index, LPARAM lp, const std::function<int(UINT_PTR, int)>& compare_data = {});
    // Prefix (or exact) match ignoring case, starting after start and wrapping; -1 when none.
    int find(int start, LPARAM lp, bool exact) const;
    int text(int index, char* buf) const;  // LB_GETTEXT semantics; -1 out of range
    int text_length(int index) const;
};

// Case-insensitive ordering and prefix test of item texts (finding items).
int compare_text(const std::string& a, const std::string& b);
// Order of sorted lists, the platform's word sort for ASCII: hyphen and
// apostrophe are skipped at first; punctuation and symbols come before
// digits, digits before letters, letters compare without case; ties go to
// lower case first, then to the text with fewer skipped characters.
// "_under" < "1one" < "ab" < "a-c" < "Ac".
int sort_compare(const std::string& a, const std::string& b);
// WM_COMPAREITEM to the control's parent: the new item's data against the
// item at index; -1, 0 or 1.
int compare_item(HWND ctl, UINT type, UINT_PTR data, int index, UINT_PTR existing);

// Painting: the parent chooses colours through WM_CTLCOLOR* (msg) with the
// control's device context, as on the platform; then the update is done.
void paint_control(HWND ctl, UINT msg);

// The width of a text in the font the control is drawn in (WM_SETFONT's,
// else the default GUI font).
int control_text_width(HWND ctl, const std::string& text);
// The font a control's face is drawn in: WM_SETFONT's, else the default GUI font.
HFONT control_font(HWND ctl);

// What an edit control shows: the selection start..end, the caret (one end
// of it) and the first character shown of a field scrolled sideways.
struct EditView {
    std::size_t start = 0, end = 0, caret = 0, first = 0;
};
EditView edit_view(HWND edit);

// The text the edit controls cut, copy and paste, kept in the process.
std::string clipboard_text();
void clipboard_set_text(const std::string& text);

// Notification helpers honouring the control's notify style.
void control_notify(HWND ctl, WORD code);

// What a person does to a control.
bool button_user_click(HWND button);
bool listbox_user_click(HWND lb, int index, bool ctrl);
bool listbox_user_double_click(HWND lb);
bool combo_user_select(HWND cb, int index);
bool listview_user_click(HWND lv, int index);
bool listview_user_activate(HWND lv);
bool listview_user_column_click(HWND lv, int column);
bool scrollbar_user_scroll(HWND sb, int code, int pos);

void register_button_class();
void register_static_class();
void register_edit_class();
void register_listbox_class();
void register_combobox_class();
void register_scrollbar_class();
void register_listview_class();
void register_dialog_class();

// A control's state record, made on first use.
template <class T>
T* control_state(HWND h)
{
    Window* w = win(h);
    if (!w)
        return nullptr;
    if (!w->control)
        w->control = std::make_unique<T>();
    return static_cast<T*>(w->control.get());
}

}  // namespace plat::detail
