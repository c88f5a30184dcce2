// The Layer Table: every property of every layer edited on a working copy of
// the current layer list, its differences recorded as layer macro commands
// at OK so that playing the recording back repeats the dialog's effect. Also
// the type-change rules and the NC tool-table chooser they use.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kLtblMsgNoMemory = 7;
constexpr int kLtblTypeTop = 0;
constexpr int kLtblTypeBottom = 3;
constexpr int kLtblTypeGraphic = 4;
constexpr int kLtblTypeNc = 21;
// This equals the dialog's share of the type table, the positions from "Graphic" to "NC Secondary"
// that lyr_type_name_at answers with a name. The two counts must change together.
constexpr int kLtblTypeRows = 19;
constexpr int kLtblOn = 0;
constexpr int kLtblOff = 1;
constexpr int kLtblRef = 2;
// lyr_change_type_with_rules returns this when it leaves the layer alone without having refused
// the change. 0 means changed, and 1 means refused with a message.
constexpr int kLtblUnchanged = 13;
constexpr int kLtblNameChars = 16;

// These numbers are what a recording holds, so changing one alters what earlier recordings do when
// played.
constexpr int kMcLtblSetLayer = 10001;
constexpr int kMcLtblEditLayer = 10024;
constexpr int kMcLtblSetTop = 10152;
constexpr int kMcLtblViewFlash = 10352;
constexpr int kMcLtblViewDraw = 10353;
constexpr int kMcLtblMapDefaults = 10508;
constexpr int kMcLtblNcAddTable = 10744;
constexpr int kMcLtblNcAssignTable = 10748;
constexpr int kMcLtblNcRank = 11091;
constexpr int kMcLtblEditSymLayer = 11164;

constexpr const char* kLtblTitle = "Layer Table";
constexpr const char* kLtblTypeTitle = "Layer Change Type";

// State of one run of the dialog, reached through DWLP_USER. Layer numbers in it count from 0,
// with -1 for none. Edits go to work, active and top. backup, saved_current and saved_top keep the
// opening state that OK and Cancel both return to first. lyr_table_dialog owns both lists and
// frees them after the dialog ends.
struct LtblDialog {
    AppState* app;
    ListHead* backup;
    ListHead* work;
    int saved_current;
    int saved_top;
    int active;
    int top;
    int toggle;   // set: the button reads "All On"
    int redraw;   // the dialog's result when cancelled
    int symbol;   // run in the Symbol editor
    ScrollBarList scroll;
};

void ltbl_free_copy(AppState* app, ListHead* copy)
{
    // A copy that could not be made arrives here as null, so the failure path can pass both lists
    // without testing them. The records go before the head that leads to them.
    if (!copy)
        return;
    lyr_list_clear(app, copy);
    lyr_list_free_head(copy);
}

int ltbl_first_row(LtblDialog* d)
{
    // A negative scroll position is read as the top of the list, so row arithmetic never starts
    // below layer 0.
    int pos = ui_scroll_pos(&d->scroll, kLyrTblScroll);
    return pos < 0 ? 0 : pos;
}

LayerRec* ltbl_row_layer(LtblDialog* d, int row)
{
    // Row 2 with the list scrolled to 10 asks for entry 12 of the working copy. Rows beyond the
    // last layer give null, which the callers test for.
    return lyr_nth(d->work, ltbl_first_row(d) + row);
}

const char* ltbl_status_text(int status)
{
    return status == kLtblOff ? "Off" : status == kLtblRef ? "Ref" : "On";
}

// The type entry showing the layer's type and NC subtype; the blank entry
// when none does.
int ltbl_type_entry(HWND dlg, int row, LayerRec* l)
{
    // Entries are matched by the type code in their item data. Both NC entries carry 21, so for
    // them the text decides as well: a layer of type 21 with subtype 1 passes over "NC Primary"
    // and stops at "NC Secondary". Types the box does not offer, such as 5 for Composite, fall
    // through to the blank entry, which ltbl_init adds last.
    const int id = kLyrTblType + row;
    const int n = int(SendDlgItemMessage(dlg, id, CB_GETCOUNT, 0, 0));
    const char* wanted = lyr_type_name(lyr_type(l), lyr_nc_subtype(l));
    for (int i = 0; i < n; ++i) {
        if (int(SendDlgItemMessage(dlg, id, CB_GETITEMDATA, WPARAM(i), 0)) != lyr_type(l))
            continue;
        char text[64] = {};
        SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        if (lyr_type(l) != kLtblTypeNc || std::strcmp(text, wanted) == 0)
            return i;
    }
    return n - 1;
}

void ltbl_fill_rows(HWND dlg, LtblDialog* d)
{
    // the Data boxes of all rows answered in one pass over the design
    LayerRec* shown[kLyrTblRows] = {};
    // The usage question concerns the design, so it needs the records of the current list and not
    // their working copies. A layer added in this dialog has no such record yet, and its slot
    // stays null.
    for (int row = 0; row < kLyrTblRows; ++row)
        if (LayerRec* l = ltbl_row_layer(d, row))
            shown[row] = lyr_find_existing(d->app->current_list, lyr_number(l));
    LayerUse* use = lyr_use_new(d->app, shown, kLyrTblRows, 1);
    for (int row = 0; row < kLyrTblRows; ++row) {
        LayerRec* l = ltbl_row_layer(d, row);
        const BOOL on = l ? TRUE : FALSE;
        // In the Symbol editor a layer's name follows from its type, so the name box stays
        // disabled there even for a filled row.
        for (int base : {kLyrTblNumber, kLyrTblName, kLyrTblType, kLyrTblDraw, kLyrTblFlash, kLyrTblStatus,
                         kLyrTblActive, kLyrTblTop})
            EnableWindow(GetDlgItem(dlg, base + row), on && !(base == kLyrTblName && d->symbol));
        // The Data box only reports whether the layer holds anything. It is disabled on every row,
        // filled or not.
        EnableWindow(GetDlgItem(dlg, kLyrTblData + row), FALSE);
        if (!l) {
            SetDlgItemText(dlg, kLyrTblNumber + row, "");
            SetDlgItemText(dlg, kLyrTblName + row, "");
            SetDlgItemText(dlg, kLyrTblStatus + row, "");
            // Selection -1 empties the combo box display. The blank entry is kept for layers whose
            // type is not offered.
            SendDlgItemMessage(dlg, kLyrTblType + row, CB_SETCURSEL, WPARAM(-1), 0);
            CheckDlgButton(dlg, kLyrTblActive + row, 0);
            CheckDlgButton(dlg, kLyrTblTop + row, 0);
            CheckDlgButton(dlg, kLyrTblData + row, 0);
        } else {
            char number[16];
            str_format(number, sizeof number, "%d", lyr_number(l) + 1);
            SetDlgItemText(dlg, kLyrTblNumber + row, number);
            SetDlgItemText(dlg, kLyrTblName + row, lyr_name(l));
            SendDlgItemMessage(dlg, kLyrTblType + row, CB_SETCURSEL, WPARAM(ltbl_type_entry(dlg, row, l)), 0);
            SetDlgItemText(dlg, kLyrTblStatus + row, ltbl_status_text(lyr_status(l)));
            CheckDlgButton(dlg, kLyrTblActive + row, lyr_number(l) == d->active ? 1 : 0);
            CheckDlgButton(dlg, kLyrTblTop + row, lyr_number(l) == d->top ? 1 : 0);
            LayerRec* real = shown[row];
            CheckDlgButton(dlg, kLyrTblData + row, real && !lyr_use_is_unused(d->app, use, real, 1) ? 1 : 0);
        }
        // The swatches are drawn by ltbl_draw_swatch on WM_DRAWITEM, and setting the other
        // controls does not repaint them. Without these calls they would keep the colours of the
        // layers shown before a scroll or an edit.
        InvalidateRect(GetDlgItem(dlg, kLyrTblDraw + row), nullptr, TRUE);
        InvalidateRect(GetDlgItem(dlg, kLyrTblFlash + row), nullptr, TRUE);
    }
    lyr_use_free(use);
    SetDlgItemText(dlg, kLyrTblToggle, d->toggle ? "All On" : "All Off");
}

void ltbl_scrolled(HWND dlg, void* user, int, int, int)
{
    // The user pointer is the one ltbl_init handed to ui_scroll_register. The new position is not
    // taken from the arguments, because ltbl_fill_rows asks the scroll bar for it.
    if (user)
        ltbl_fill_rows(dlg, static_cast<LtblDialog*>(user));
}

// A swatch: the palette colour when that kind is visible, else a hollow
// square holding a white circle.
void ltbl_draw_swatch(LtblDialog* d, const DRAWITEMSTRUCT* di)
{
    const int id = int(di->CtlID);
    const bool draw_kind = id >= kLyrTblDraw && id < kLyrTblDraw + kLyrTblRows;
    // The control ids of a column run on from its base, so the distance from the base is the row.
    const int row = id - (draw_kind ? kLyrTblDraw : kLyrTblFlash);
    RECT r = di->rcItem;
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // The background is painted before the layer is looked up, so a row without a layer still
    // loses the swatch it showed earlier.
    FillRect(di->hDC, &r, face);
    DeleteObject(face);
    LayerRec* l = ltbl_row_layer(d, row);
    if (!l)
        return;
    const int visible = draw_kind ? lyr_draw_visible(l) : lyr_flash_visible(l);
    const int color = draw_kind ? lyr_draw_color(l) : lyr_flash_color(l);
    RECT in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    if (visible) {
        HBRUSH b = CreateSolidBrush(clr_palette_color(color));
        FillRect(di->hDC, &in, b);
        DeleteObject(b);
        return;
    }
    // The null brush keeps Rectangle from filling, which leaves an outline in the palette colour.
    // The white brush then fills the circle inside it.
    HGDIOBJ old_brush = SelectObject(di->hDC, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(int(PS_SOLID), 1, clr_palette_color(color));
    HGDIOBJ old_pen = SelectObject(di->hDC, pen);
    Rectangle(di->hDC, in.left, in.top, in.right, in.bottom);
    SelectObject(di->hDC, GetStockObject(WHITE_BRUSH));
    Ellipse(di->hDC, in.left + 2, in.top + 2, in.right - 2, in.bottom - 2);
    // The old pen and brush go back before DeleteObject, because GDI must not be asked to delete a
    // pen that is still selected into a device context. The two stock brushes need no deletion.
    SelectObject(di->hDC, old_pen);
    SelectObject(di->hDC, old_brush);
    DeleteObject(pen);
}

// The name edit lost the focus: blank gives the default name, a blank
// inside is refused.
void ltbl_take_name(HWND dlg, LtblDialog* d, int row)
{
    LayerRec* l = ltbl_row_layer(d, row);
    if (!l || d->symbol)
        return;
    // The buffer holds 24 characters against the 16 that ltbl_init lets the edit box accept, so
    // the text and its terminator fit.
    char text[kLtblNameChars + 8] = {};
    GetDlgItemText(dlg, kLyrTblName + row, text, sizeof text);
    const char* start = text;
    while (*start == ' ')
        ++start;
    char* end = text + std::strlen(text);
    // Trailing spaces are cut in the buffer, while leading ones are only stepped over. "  GND "
    // therefore becomes "GND" and does not count as a name with a space inside.
    while (end > start && end[-1] == ' ')
        *--end = '\0';
    if (!*start) {
        char name[32];
        // The default name uses the number as displayed, so the layer numbered 4 becomes
        // "Layer_5".
        str_format(name, sizeof name, "Layer_%d", lyr_number(l) + 1);
        lyr_change_name(l, name);
    } else if (std::strchr(start, ' ')) {
        MessageBox(dlg, "Spaces are Illegal", "Layer Name", MB_OK);
    } else if (std::strcmp(start, lyr_name(l)) != 0) {
        lyr_change_name(l, start);
    }
    // The box is rewritten from the record in every case. This shows the trimmed or default name,
    // and after a refusal it brings back the name that still stands.
    SetDlgItemText(dlg, kLyrTblName + row, lyr_name(l));
}

// A name typed into a row that still has the focus is taken before any
// other control acts (and before rows are refreshed over it).
void ltbl_take_focused_name(HWND dlg, LtblDialog* d)
{
    // The rows are compared with the window that has the focus, so at most one name is taken. A
    // null focus ends the loop at once.
    HWND focus = GetFocus();
    for (int row = 0; focus && row < kLyrTblRows; ++row)
        if (focus == GetDlgItem(dlg, kLyrTblName + row))
            ltbl_take_name(dlg, d, row);
}

void ltbl_type_chosen(HWND dlg, LtblDialog* d, int row)
{
    LayerRec* l = ltbl_row_layer(d, row);
    if (!l)
        return;
    const int id = kLyrTblType + row;
    const int index = int(SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0));
    if (index < 0)
        return;
    int code = int(SendDlgItemMessage(dlg, id, CB_GETITEMDATA, WPARAM(index), 0));
    // The blank entry carries -1, and this turns it into the type the layer already has, so
    // choosing it cannot store an invalid code.
    if (code < 0 || code > 22)
        code = lyr_type(l);
    int subtype = 0;
    if (code == kLtblTypeNc) {
        char text[64] = {};
        SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
        // Both NC entries carry code 21, so the entry's text is the only thing that tells the
        // subtype.
        subtype = str_icompare(text, "NC Secondary") == 0 ? 1 : 0;
    }
    lyr_change_type_with_rules(d->app, dlg, d->work, l, code, d->app->current_list, subtype);
    // All rows are refilled whatever the rules answered. A refused change must put the combo box
    // back, and making one layer Top or Bottom can turn another visible row into Graphic.
    ltbl_fill_rows(dlg, d);
}

void ltbl_status_clicked(HWND dlg, LtblDialog* d, int row)
{
    LayerRec* l = ltbl_row_layer(d, row);
    if (!l)
        return;
    int status = lyr_status(l);
    // A click steps through On, Off, Ref and back to On. The active layer must not be Off, so for
    // it the steps are On, Ref and On again.
    if (status == kLtblOn)
        status = lyr_number(l) == d->active ? kLtblRef : kLtblOff;
    else if (status == kLtblOff)
        status = kLtblRef;
    else
        status = kLtblOn;
    lyr_change_status(l, status);
    // A layer that is Off cannot remain the top layer, so the pending choice is dropped to none.
    if (status == kLtblOff && lyr_number(l) == d->top)
        d->top = -1;
    ltbl_fill_rows(dlg, d);
}

void ltbl_swatch_clicked(HWND dlg, LtblDialog* d, int row, bool draw_kind)
{
    LayerRec* l = ltbl_row_layer(d, row);
    if (!l)
        return;
    const int visible = draw_kind ? lyr_draw_visible(l) : lyr_flash_visible(l);
    const int chosen = clr_choose_dialog(d->app, dlg, lyr_number(l) + 1, draw_kind ? 0 : 1, visible);
    // The chooser's answer has three meanings: 0 or more is a palette colour, -1 changes nothing,
    // and other negative values set visibility. Of those, -2 hides this kind of item and the rest
    // show it.
    if (chosen >= 0) {
        if (draw_kind)
            lyr_change_draw_color(l, chosen);
        else
            lyr_change_flash_color(l, chosen);
    } else if (chosen != -1) {
        const int shown = chosen == -2 ? 0 : 1;
        if (draw_kind)
            lyr_change_draw_visible(l, shown);
        else
            lyr_change_flash_visible(l, shown);
    }
    ltbl_fill_rows(dlg, d);
    SetFocus(GetDlgItem(dlg, IDOK));
}

void ltbl_add_layers(HWND dlg, LtblDialog* d)
{
    const int count = edit_add_layers_dialog(d->app, dlg);
    if (count < 1)
        return;
    int added = 0;
    for (int i = 0; i < count; ++i) {
        // Progress is reported on every tenth layer. For 25 layers that is at 0, 10 and 20,
        // showing 0, 40 and 80 percent. The product is formed as a long long so that a large count
        // cannot overflow. Stopping here keeps the layers added so far.
        if (i % 10 == 0 && !ui_progress("Adding Layers", int(100LL * i / count)))
            break;
        if (!lyr_new_last(d->work))
            break;
        ++added;
    }
    ui_progress_close();
    // The scroll range grows by the number really added, which is below count after a stop or a
    // failed allocation. The new layers exist only in the working copy until ltbl_record finds
    // them without a counterpart in the design.
    ui_scroll_grow(&d->scroll, kLyrTblScroll, added);
    ltbl_fill_rows(dlg, d);
}

void ltbl_toggle(HWND dlg, LtblDialog* d)
{
    // The flag flips first, so from here on it tells what this click does: set means turn layers
    // off, clear means turn them on.
    d->toggle = !d->toggle;
    for (LayerRec* l = lyr_first(d->work); l; l = lyr_next(l)) {
        // This stands ahead of the two skips below, so turning on makes draws and flashes visible
        // on the active layer and on Ref layers too, although their status is kept.
        if (!d->toggle) {
            lyr_change_draw_visible(l, 1);
            lyr_change_flash_visible(l, 1);
        }
        if (lyr_number(l) == d->active)
            continue;
        if (lyr_status(l) == kLtblRef) {
            MessageBox(dlg, "Layer(s) are set as REF (reference). \nTheir status will remain REF.", kLtblTitle,
                       MB_OK);
            continue;
        }
        lyr_change_status(l, d->toggle ? kLtblOff : kLtblOn);
    }
    // With the layers turned off, no top layer is kept, even if it was the active one.
    if (d->toggle)
        d->top = -1;
    ltbl_fill_rows(dlg, d);
}

void ltbl_by_layer_set(HWND dlg, LtblDialog* d)
{
    const int number = lyr_set_pick_dialog(d->app, dlg);
    if (number < 0)
        return;
    LayerSet* set = lyr_set_find(dsn_layer_sets(d->app), number);
    if (!set)
        return;
    // Every layer is switched off first, Ref layers included, so that afterwards only members of
    // the set are On.
    for (LayerRec* l = lyr_first(d->work); l; l = lyr_next(l))
        lyr_change_status(l, kLtblOff);
    d->active = -1;
    bool top_member = false;
    for (void* m = lyr_set_first_member(set); m; m = lyr_set_next_member(m)) {
        LayerRec* member = lyr_set_member_layer(m);
        if (!member)
            continue;
        // The members point at layers outside the working copy. Their numbers are used to find the
        // records this dialog edits.
        LayerRec* w = lyr_find_existing(d->work, lyr_number(member));
        if (w)
            lyr_change_status(w, kLtblOn);
        // The first member that has a layer becomes the active one. If no member has one, active
        // stays -1, and ltbl_redraw and ltbl_record then leave the current layer as it is.
        if (d->active < 0)
            d->active = lyr_number(member);
        if (lyr_number(member) == d->top)
            top_member = true;
    }
    if (!top_member)
        d->top = -1;
    ltbl_fill_rows(dlg, d);
}

void ltbl_redraw(HWND dlg, LtblDialog* d)
{
    AppState* app = d->app;
    // This puts the edits into the design itself as a preview, without recording anything. The
    // backup list is untouched, so OK and Cancel can still go back to the opening state.
    lyr_list_restore(app->current_list, d->work, 0);
    if (d->active >= 0)
        lyr_make_current(app, d->active);
    lyr_set_top(app, d->top);
    ui_redraw_view(app);
    lyr_bar_redraw(app);
    // The view now shows the edited state. Cancel returns this flag so that the caller repaints
    // after the design has been put back.
    d->redraw = 1;
    ltbl_fill_rows(dlg, d);
}

// Puts the design back as it was at opening.
void ltbl_restore_design(LtblDialog* d)
{
    AppState* app = d->app;
    // A negative number means there was no current layer to return to. The top layer has no such
    // test, because -1 is passed on to mean none.
    if (d->saved_current >= 0)
        lyr_make_current(app, d->saved_current);
    lyr_set_top(app, d->saved_top);
    lyr_list_restore(app->current_list, d->backup, 0);
}

void ltbl_post_new_layer(AppState* app, LayerRec* w)
{
    // A new layer has no record in the design to compare with, so all its properties are posted
    // whatever their values.
    const int n = lyr_number(w);
    cmd_macro_post(app, kMcLtblEditLayer, n, lyr_draw_color(w), lyr_flash_color(w), lyr_type(w), lyr_status(w),
                   lyr_name(w));
    cmd_macro_post(app, kMcLtblNcAssignTable, n, nc_tbl_number(lyr_tool_table(w)), 0, 0, 0, nullptr);
    cmd_macro_post(app, kMcLtblNcRank, n, lyr_nc_subtype(w), 0, 0, 0, nullptr);
    cmd_macro_post(app, kMcLtblViewFlash, n, lyr_flash_visible(w), 0, 0, 0, nullptr);
    cmd_macro_post(app, kMcLtblViewDraw, n, lyr_draw_visible(w), 0, 0, 0, nullptr);
}

// OK: the design as at opening, then every difference as a macro command.
int ltbl_record(LtblDialog* d)
{
    AppState* app = d->app;
    // An earlier Redraw may already have put the edits into the design. Comparing against that
    // would find no differences and record nothing, so the opening state must come back first.
    ltbl_restore_design(d);
    LayerRec* top = lyr_top(app);
    // The top layer is read after the restore, so the comparison is with the opening state. A
    // pending -1 is posted too and clears the top layer.
    const int top_now = top ? lyr_number(top) : -1;
    if (d->active >= 0 && d->active != d->saved_current)
        cmd_macro_post(app, kMcLtblSetLayer, d->active, 0, 0, 0, 0, nullptr);
    if (d->top != top_now || (!top && d->top >= 0))
        cmd_macro_post(app, kMcLtblSetTop, d->top, 0, 0, 0, 0, nullptr);
    // The result tells the caller whether to redraw. New layers and changes of colour, status or
    // visibility set it; a new name, type, tool table or subtype alone does not.
    int result = 0;
    for (LayerRec* w = lyr_first(d->work); w; w = lyr_next(w)) {
        LayerRec* real = lyr_find_existing(app->current_list, lyr_number(w));
        if (!real) {
            ltbl_post_new_layer(app, w);
            result = 1;
            continue;
        }
        // All the differences for a layer are worked out before the first command about it is
        // posted, so a command that acts on the real record cannot hide a later difference.
        const bool colours = lyr_draw_color(w) != lyr_draw_color(real) || lyr_flash_color(w) != lyr_flash_color(real);
        const bool status = lyr_status(w) != lyr_status(real);
        const bool edit = colours || status || lyr_type(w) != lyr_type(real) ||
                          std::strcmp(lyr_name(w), lyr_name(real)) != 0;
        // Tool tables are compared by address, so this asks whether another table was assigned and
        // not whether its contents changed.
        const bool table = lyr_tool_table(w) != lyr_tool_table(real);
        const bool rank = lyr_nc_subtype(w) != lyr_nc_subtype(real);
        const bool flash = lyr_flash_visible(w) != lyr_flash_visible(real);
        const bool draw = lyr_draw_visible(w) != lyr_draw_visible(real);
        const int n = lyr_number(w);
        // One command carries both colours, the type, the status and the name. A change in any of
        // them therefore posts all five.
        if (edit) {
            cmd_macro_post(app, kMcLtblEditLayer, n, lyr_draw_color(w), lyr_flash_color(w), lyr_type(w),
                           lyr_status(w), lyr_name(w));
            if (d->symbol)
                cmd_macro_post(app, kMcLtblEditSymLayer, n, lyr_type(w), lyr_type_index(w), 0, 0, nullptr);
        }
        if (table)
            cmd_macro_post(app, kMcLtblNcAssignTable, n, nc_tbl_number(lyr_tool_table(w)), 0, 0, 0, nullptr);
        if (rank)
            cmd_macro_post(app, kMcLtblNcRank, n, lyr_nc_subtype(w), 0, 0, 0, nullptr);
        if (flash)
            cmd_macro_post(app, kMcLtblViewFlash, n, lyr_flash_visible(w), 0, 0, 0, nullptr);
        if (draw)
            cmd_macro_post(app, kMcLtblViewDraw, n, lyr_draw_visible(w), 0, 0, 0, nullptr);
        if (colours || status || flash || draw)
            result = 1;
    }
    // This is posted after all the layer commands, and also when nothing was changed.
    cmd_macro_post(app, kMcLtblMapDefaults, 0, 0, 0, 0, 0, nullptr);
    return result;
}

void ltbl_init(HWND dlg, LtblDialog* d)
{
    for (int row = 0; row < kLyrTblRows; ++row) {
        const int id = kLyrTblType + row;
        for (int pos = 0; pos < kLtblTypeRows; ++pos) {
            // The item data is stored at the index the combo box returned, so each name keeps its
            // own code. Name and code come from the same position of the type table.
            int index = int(SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(lyr_type_name_at(pos))));
            SendDlgItemMessage(dlg, id, CB_SETITEMDATA, WPARAM(index), LPARAM(lyr_type_code_at(pos)));
        }
        // The blank entry has to be added after all the types, because ltbl_type_entry takes the
        // last one for it. Its -1 matches no type code.
        int blank = int(SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("   ")));
        SendDlgItemMessage(dlg, id, CB_SETITEMDATA, WPARAM(blank), LPARAM(-1));
        SendDlgItemMessage(dlg, kLyrTblName + row, EM_LIMITTEXT, kLtblNameChars, 0);
    }
    if (d->symbol) {
        ShowWindow(GetDlgItem(dlg, kLyrTblBySet), SW_HIDE);
        ShowWindow(GetDlgItem(dlg, kLyrTblStatusText), SW_HIDE);
    } else {
        EnableWindow(GetDlgItem(dlg, kLyrTblBySet), lyr_set_first_nonempty(dsn_layer_sets(d->app)) ? TRUE : FALSE);
    }
    // The scroll bar is registered before the first fill, because ltbl_fill_rows reads its
    // position to find the first row's layer.
    ui_scroll_register(&d->scroll, dlg, kLyrTblScroll, 2, 0, kLyrTblRows, lyr_count(d->work), d, ltbl_scrolled);
    ltbl_fill_rows(dlg, d);
}

bool ltbl_in(int id, int base)
{
    return id >= base && id < base + kLyrTblRows;
}

LRESULT ltbl_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Messages can arrive before WM_INITDIALOG has stored the pointer, and d is null for them.
    // That is why the cases below test it, and why the initialisation uses lp.
    auto* d = reinterpret_cast<LtblDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ltbl_init(dlg, reinterpret_cast<LtblDialog*>(lp));
        return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
        return d ? ui_scroll_message(&d->scroll, dlg, msg, wp, lp) : 0;
    case WM_DRAWITEM:
        if (d)
            ltbl_draw_swatch(d, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return 1;
    case WM_COMMAND: {
        if (!d)
            return 0;
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        // Name boxes report their own loss of focus, and Cancel discards the edits, so neither
        // needs a pending name taken here. OK does, or the last typed name would be left out of
        // the recording.
        if (!ltbl_in(id, kLyrTblName) && id != IDCANCEL)
            ltbl_take_focused_name(dlg, d);
        if (ltbl_in(id, kLyrTblName)) {
            if (code == EN_KILLFOCUS)
                ltbl_take_name(dlg, d, id - kLyrTblName);
            return 1;
        }
        if (ltbl_in(id, kLyrTblType)) {
            if (code == CBN_SELCHANGE)
                ltbl_type_chosen(dlg, d, id - kLyrTblType);
            return 1;
        }
        const bool row_button = ltbl_in(id, kLyrTblStatus) || ltbl_in(id, kLyrTblDraw) ||
                                ltbl_in(id, kLyrTblFlash) || ltbl_in(id, kLyrTblActive) || ltbl_in(id, kLyrTblTop);
        // Buttons can send notifications other than a click, and acting on those would step a
        // status or open the colour chooser unasked.
        if (row_button && code != BN_CLICKED)
            return 0;
        if (ltbl_in(id, kLyrTblStatus)) {
            ltbl_status_clicked(dlg, d, id - kLyrTblStatus);
            return 1;
        }
        if (ltbl_in(id, kLyrTblDraw) || ltbl_in(id, kLyrTblFlash)) {
            const bool draw_kind = ltbl_in(id, kLyrTblDraw);
            ltbl_swatch_clicked(dlg, d, id - (draw_kind ? kLyrTblDraw : kLyrTblFlash), draw_kind);
            return 1;
        }
        if (ltbl_in(id, kLyrTblActive)) {
            if (LayerRec* l = ltbl_row_layer(d, id - kLyrTblActive)) {
                d->active = lyr_number(l);
                // The active layer has to be On, so choosing one that is Off or Ref changes its
                // status as well.
                lyr_change_status(l, kLtblOn);
                ltbl_fill_rows(dlg, d);
            }
            return 1;
        }
        if (ltbl_in(id, kLyrTblTop)) {
            if (LayerRec* l = ltbl_row_layer(d, id - kLyrTblTop)) {
                d->top = lyr_number(l);
                // The top layer may be On or Ref. Only Off is changed, so a Ref layer keeps its
                // status.
                if (lyr_status(l) == kLtblOff)
                    lyr_change_status(l, kLtblOn);
                ltbl_fill_rows(dlg, d);
            }
            return 1;
        }
        switch (id) {
        case kLyrTblAdd:
            ltbl_add_layers(dlg, d);
            return 1;
        case kLyrTblToggle:
            ltbl_toggle(dlg, d);
            return 1;
        case kLyrTblBySet:
            ltbl_by_layer_set(dlg, d);
            return 1;
        case kLyrTblRedraw:
            ltbl_redraw(dlg, d);
            return 1;
        case IDOK:
            EndDialog(dlg, ltbl_record(d));
            return 1;
        case IDCANCEL:
            // The restore runs even if Redraw was never used. The dialog's result then says
            // whether a preview had changed the view.
            ltbl_restore_design(d);
            EndDialog(dlg, d->redraw);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        if (d)
            ui_scroll_free_all(&d->scroll);
        return 0;
    default:
        return 0;
    }
}

void ltbl_set_type(AppState* app, ListHead* list, LayerRec* l, int type)
{
    lyr_put_type(l, type);
    // In the Symbol editor a layer also has an index within its type, and its name is built from
    // both. The name therefore comes last, after type and index have been stored.
    if (app->current_editor == kEditorSymbol) {
        lyr_put_type_index(l, lyr_max_type_index(list, type) + 1);
        lyr_name_from_type(l);
    }
}

NcToolTable* ltbl_tool_table_dialog(AppState* app, HWND owner);

}  // namespace

// Changes a layer in list, while real_list only supplies the design's record for judging whether
// the layer is empty. The dialog passes its working copy and the current list, so nothing in the
// design is altered by the change itself.
int lyr_change_type_with_rules(AppState* app, HWND owner, ListHead* list, LayerRec* layer, int type,
                               ListHead* real_list, int subtype)
{
    if (!app || !layer)
        return kLtblUnchanged;
    const int old = lyr_type(layer);
    LayerRec* real = lyr_find_existing(real_list, lyr_number(layer));
    // A layer missing from the real list was added in the dialog and cannot hold data yet, so it
    // counts as unused.
    const bool real_unused = !real || lyr_is_unused_in_editor(app, real);
    // Going between the two NC kinds only swaps the subtype. The layer keeps its tool table and
    // may hold data.
    if (old == kLtblTypeNc && type == kLtblTypeNc) {
        if (lyr_nc_subtype(layer) == subtype)
            return kLtblUnchanged;
        lyr_put_nc_subtype(layer, subtype);
        return 0;
    }
    if (old == kLtblTypeNc && !real_unused) {
        MessageBox(owner, "NC Data layer must be empty to change to a gerber layer!", kLtblTypeTitle,
                   MB_OK | MB_ICONWARNING);
        return 1;
    }
    if (type == old)
        return kLtblUnchanged;
    if (type == kLtblTypeTop || type == kLtblTypeBottom) {
        // Top and Bottom are exclusive, so the present holder gives way. If layer 1 is Top and
        // layer 3 is made Top, layer 1 becomes Graphic. The holder found cannot be the layer
        // itself, because an unchanged type has already returned.
        if (LayerRec* other = lyr_first_of_type(list, type))
            ltbl_set_type(app, list, other, kLtblTypeGraphic);
        ltbl_set_type(app, list, layer, type);
        return 0;
    }
    if (type == kLtblTypeNc) {
        if (!real_unused) {
            MessageBox(owner, "Gerber layer must be empty to change to an NC Data layer!", kLtblTypeTitle,
                       MB_OK | MB_ICONWARNING);
            return 1;
        }
        if (real && lyr_tool_table(real))
            return kLtblUnchanged;
        // The table is settled before the type is touched. If the user cancels the choice, the
        // layer keeps its old type and no NC layer is left without a table.
        NcToolTable* table = lyr_choose_tool_table(app, owner, layer);
        if (!table)
            return kLtblUnchanged;
        ltbl_set_type(app, list, layer, kLtblTypeNc);
        lyr_put_tool_table(layer, table);
        lyr_put_nc_subtype(layer, subtype);
        return 0;
    }
    ltbl_set_type(app, list, layer, type);
    return 0;
}

// Finds the tool table for a layer about to become NC. With no table it has one made, with exactly
// one it takes that, and both cases tell the user. With more it asks. Null means that none was
// obtained or the user cancelled. The layer serves only for the message, and the caller does the
// assigning.
NcToolTable* lyr_choose_tool_table(AppState* app, HWND owner, LayerRec* layer)
{
    if (!app)
        return nullptr;
    char table_label[96];
    char layer_label[64];
    char message[256];
    lyr_label(layer, layer_label);
    ListHead* tables = nc_tbl_list(app);
    const int count = tables ? tables->count : 0;
    if (count == 0) {
        cmd_macro_post(app, kMcLtblNcAddTable, 1, 0, 0, 0, 0, nullptr);
        // The list is fetched again because the command may have created it; the earlier pointer
        // can be null. An empty list after the command counts as failure.
        tables = nc_tbl_list(app);
        NcToolTable* made = tables && tables->count > 0 ? nc_tbl_nth(tables, 0) : nullptr;
        if (!made)
            return nullptr;
        nc_tbl_label(made, table_label, sizeof table_label);
        str_format(message, sizeof message, "Created NC Tool Table %s and assigned to layer %s.", table_label,
                   layer_label);
        MessageBox(owner, message, kLtblTypeTitle, MB_OK | MB_ICONINFORMATION);
        return made;
    }
    if (count == 1) {
        NcToolTable* only = nc_tbl_nth(tables, 0);
        if (!only)
            return nullptr;
        nc_tbl_label(only, table_label, sizeof table_label);
        str_format(message, sizeof message, "NC Tool Table %s is assigned to layer %s.", table_label, layer_label);
        MessageBox(owner, message, kLtblTypeTitle, MB_OK | MB_ICONINFORMATION);
        return only;
    }
    return ltbl_tool_table_dialog(app, owner);
}

namespace {

// Carries the application into the chooser and the picked table out of it. The table still belongs
// to the application's list.
struct LtblToolDialog {
    AppState* app;
    NcToolTable* chosen;
};

LRESULT ltbl_tool_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* t = reinterpret_cast<LtblToolDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        t = reinterpret_cast<LtblToolDialog*>(lp);
        ListHead* tables = nc_tbl_list(t->app);
        const int count = tables ? tables->count : 0;
        for (int i = 0; i < count; ++i) {
            NcToolTable* table = nc_tbl_nth(tables, i);
            if (!table)
                continue;
            char label[96];
            nc_tbl_label(table, label, sizeof label);
            int index = int(SendDlgItemMessage(dlg, kLyrToolTblList, LB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(label)));
            // The entry holds the table's address, so OK can return the table without reading the
            // label back. The list of tables must not change while the chooser is open.
            SendDlgItemMessage(dlg, kLyrToolTblList, LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(table));
        }
        SendDlgItemMessage(dlg, kLyrToolTblList, LB_SETCURSEL, 0, 0);
        return 1;
    }
    case WM_COMMAND:
        if (!t)
            return 0;
        if (LOWORD(wp) == IDOK) {
            int index = int(SendDlgItemMessage(dlg, kLyrToolTblList, LB_GETCURSEL, 0, 0));
            // With nothing selected the list box returns a negative index, and chosen keeps the
            // null it started with.
            if (index >= 0)
                t->chosen = reinterpret_cast<NcToolTable*>(
                    SendDlgItemMessage(dlg, kLyrToolTblList, LB_GETITEMDATA, WPARAM(index), 0));
            EndDialog(dlg, 1);
            return 1;
        }
        if (LOWORD(wp) == IDCANCEL) {
            t->chosen = nullptr;
            EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

NcToolTable* ltbl_tool_table_dialog(AppState* app, HWND owner)
{
    LtblToolDialog t{app, nullptr};
    // Only OK ends the dialog with 1. Cancel gives 0 and a dialog that could not be opened gives
    // -1, and both mean no table.
    if (DialogBoxParam(nullptr, "GET_NC_TOOL_TBL_DLG", owner, ltbl_tool_proc, reinterpret_cast<LPARAM>(&t)) != 1)
        return nullptr;
    return t.chosen;
}

}  // namespace

int lyr_table_dialog(AppState* app, HWND owner)
{
    if (!app)
        return 0;
    if (!lyr_first(app->current_list)) {
        MessageBox(owner, "No Layers in Design", kLtblTitle, MB_OK);
        return 0;
    }
    const int total = lyr_count(app->current_list);
    LtblDialog d{};
    d.app = app;
    d.backup = lyr_list_copy(app->current_list);
    d.work = lyr_list_copy(app->current_list);
    // The counts are compared as well as the pointers, because a copy that ran short would lose
    // layers at the restore. Either copy may be null when both are freed here.
    if (!d.backup || !d.work || lyr_count(d.backup) != total || lyr_count(d.work) != total) {
        ltbl_free_copy(app, d.backup);
        ltbl_free_copy(app, d.work);
        MessageBox(owner, msg_status_text(kLtblMsgNoMemory), kLtblTitle, MB_OK);
        return 0;
    }
    d.saved_current = lyr_current_number(app);
    LayerRec* top = lyr_top(app);
    d.saved_top = top ? lyr_number(top) : -1;
    d.active = d.saved_current;
    d.top = d.saved_top;
    d.symbol = app->current_editor == kEditorSymbol ? 1 : 0;
    // The button starts as "All On" only if every layer is Off. A single layer that is On or Ref
    // makes it "All Off".
    d.toggle = 1;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_status(l) != kLtblOff)
            d.toggle = 0;
    const int result = int(DialogBoxParam(nullptr, "LAYEREDIT_DLG", owner, ltbl_proc, reinterpret_cast<LPARAM>(&d)));
    ui_scroll_free_all(&d.scroll);
    ltbl_free_copy(app, d.backup);
    ltbl_free_copy(app, d.work);
    return result;
}

int lyr_table_command(AppState* app)
{
    if (!app)
        return 0;
    ui_status_message(app, "LAYER: Edit...");
    HWND owner = app->window ? app->window->main : nullptr;
    // A result other than 0 means the picture may be out of date, either from recorded changes or
    // from a preview that Cancel took back.
    if (lyr_table_dialog(app, owner))
        ui_redraw_view(app);
    if (app->command)
        app->command->done = 1;
    return 1;
}

int cmd_tables_layers(AppState* app)
{
    return lyr_table_command(app);
}
