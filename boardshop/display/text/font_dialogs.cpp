// The font list dialog (SELECTFONT_DLG, "Font List"): the design's fonts by
// file or typeface name with a preview of the one under the cursor; and the
// font mapping dialog (FONTMAP_DLG) that shows an importer's font names next
// to the fonts they will be drawn with.
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace plat;

namespace {

constexpr std::int32_t kFdlgMil = 12700;  // database units per mil
const char* const kFdlgPreviewText = "123AaBbYyZz";

struct FontSelectCtx {
    AppState* app;
    FontDialogList* list;
    FontRec* chosen;
    int name_mode;
    int keep_chosen;
};

const char* fdlg_mode_text(int name_mode)
{
    return name_mode ? "File Names" : "Typefaces";
}

const char* fdlg_font_name(const FontRec* font, int name_mode)
{
    if (!font)
        return "";
    const char* s = name_mode ? font->face_name : font->file_name;
    return s ? s : "";
}

// Builds the dialog list in the context's name mode and shows it.
void fdlg_fill(HWND dlg, FontSelectCtx* c)
{
    c->list = font_dialog_list(c->app, c->name_mode);
    if (!c->list) {
        SendDlgItemMessage(dlg, kFontSelList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("SIMPLE.EFN"));
        return;
    }
    int index = 0;
    for (FontListNode* n = c->list->first; n; n = n->next, ++index) {
        SendDlgItemMessage(dlg, kFontSelList, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(fdlg_font_name(n->font, c->name_mode)));
        if (n == c->list->chosen)
            SendDlgItemMessage(dlg, kFontSelList, LB_SETCURSEL, WPARAM(index), 0);
    }
}

FontListNode* fdlg_node_at(FontSelectCtx* c, int index)
{
    if (!c->list || index < 0)
        return nullptr;
    FontListNode* n = c->list->first;
    while (n && index-- > 0)
        n = n->next;
    return n;
}

void fdlg_unlink_node(FontDialogList* list, FontListNode* node)
{
    FontListNode* prev = nullptr;
    for (FontListNode* n = list->first; n; prev = n, n = n->next) {
        if (n != node)
            continue;
        (prev ? prev->next : list->first) = n->next;
        if (list->last == n)
            list->last = prev;
        if (list->chosen == n)
            list->chosen = nullptr;
        std::free(n);
        return;
    }
}

void fdlg_invalidate_preview(HWND dlg)
{
    RECT r{};
    if (!ui_dlg_item_rect(dlg, kFontSelPreview, &r))
        return;
    r.left += 2;
    r.top += 2;
    r.right -= 2;
    r.bottom -= 2;
    InvalidateRect(dlg, &r, TRUE);
}

// Loads the selected entry; 1 when a font is chosen. A font that fails to
// load leaves the list and the design, its text falling back to the default.
int fdlg_load_selected(HWND dlg, FontSelectCtx* c, int warn)
{
    int index = int(SendDlgItemMessage(dlg, kFontSelList, LB_GETCURSEL, 0, 0));
    FontListNode* node = fdlg_node_at(c, index);
    if (!node)
        return 0;
    FontRec* font = node->font;
    if (font_load(c->app, font, warn)) {
        c->chosen = font;
        fdlg_invalidate_preview(dlg);
        return 1;
    }
    std::string text = "Problem reading font ";
    text += font->face_name ? font->face_name : "";
    ui_message_box(c->app, text.c_str(), "Font Mapping");
    SendDlgItemMessage(dlg, kFontSelList, LB_DELETESTRING, WPARAM(index), 0);
    SendDlgItemMessage(dlg, kFontSelList, LB_SETCURSEL, WPARAM(-1), 0);
    fdlg_unlink_node(c->list, node);
    if (c->chosen == font)
        c->chosen = nullptr;
    font_replace_by_simple(c->app, font);
    c->chosen = nullptr;
    return 0;
}

// Draws the sample text of the chosen font into the preview control through
// the current editor's view, which is put back afterwards.
void fdlg_paint(HWND dlg, FontSelectCtx* c)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    AppState* app = c->app;
    RECT r{};
    if (c->chosen && dc && app->window && app->session && app->settings && ui_dlg_item_rect(dlg, kFontSelPreview, &r)) {
        undo_push_recording(0);
        TextStyle style{};
        style.font = c->chosen;
        style.height = 50 * kFdlgMil;
        style.line_space = 50 * kFdlgMil;
        style.x_scale = 1.0;
        style.just = kJustCentre;
        style.flags = kStyleEditorDefault;
        DrawAttr attr = app->attr ? *app->attr : DrawAttr{nullptr, -1, 0, 0};
        attr.dcode = 0;
        attr.width = 5 * kFdlgMil;
        ListHead items{};
        if (itm_add_text(app, &items, kFdlgPreviewText, 0, 0, 0, 0, &style, &attr, nullptr, 0)) {
            Box box{};
            txt_extents(&box, kFdlgPreviewText, &style, 0, 0, 0, 0);
            EditorView& view = app->session->views[app->current_editor];
            EditorView saved_view = view;
            HDC saved_dc = app->window->dc;
            std::int32_t saved_box[4];
            std::memcpy(saved_box, app->session->view_box, sizeof saved_box);
            std::int32_t w = box.maxx - box.minx, h = box.maxy - box.miny;
            w += 2 * (w / 8);
            h += 2 * (h / 8);
            view.cx = std::int32_t((std::int64_t(box.minx) + box.maxx) / 2);
            view.cy = std::int32_t((std::int64_t(box.miny) + box.maxy) / 2);
            view.width = w > 0 ? w : 1;
            view.height = h > 0 ? h : 1;
            view.area_cx = (r.left + r.right) / 2;
            view.area_cy = (r.top + r.bottom) / 2;
            view.area_w = r.right - r.left;
            view.area_h = r.bottom - r.top;
            app->session->view_box[0] = view.cx - view.width / 2;
            app->session->view_box[1] = view.cy + view.height / 2;
            app->session->view_box[2] = view.cx + view.width / 2;
            app->session->view_box[3] = view.cy - view.height / 2;
            app->window->dc = dc;
            draw_item_list(app, &items, 0);
            app->window->dc = saved_dc;
            view = saved_view;
            std::memcpy(app->session->view_box, saved_box, sizeof saved_box);
        }
        itm_list_delete_all(app, &items, 0);
        undo_pop_recording();
    }
    EndPaint(dlg, &ps);
}

void fdlg_flip_mode(HWND dlg, FontSelectCtx* c)
{
    c->name_mode = c->name_mode ? 0 : 1;
    SetDlgItemText(dlg, kFontSelMode, fdlg_mode_text(c->name_mode));
    SendDlgItemMessage(dlg, kFontSelList, LB_RESETCONTENT, 0, 0);
    font_dialog_list_free(c->list);
    c->list = nullptr;
    fdlg_fill(dlg, c);
}

LRESULT fdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* c = reinterpret_cast<FontSelectCtx*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        c = reinterpret_cast<FontSelectCtx*>(lp);
        ui_window_center(dlg);
        SetDlgItemText(dlg, kFontSelMode, fdlg_mode_text(c->name_mode));
        fdlg_fill(dlg, c);
        return 1;
    case WM_PAINT:
        if (!c)
            return 0;
        fdlg_paint(dlg, c);
        return 1;
    case WM_COMMAND:
        if (!c)
            return 0;
        switch (LOWORD(wp)) {
        case kFontSelList:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                fdlg_load_selected(dlg, c, 1);
            } else if (HIWORD(wp) == LBN_DBLCLK) {
                if (fdlg_load_selected(dlg, c, 1))
                    EndDialog(dlg, 1);
            }
            return 1;
        case kFontSelMode:
            fdlg_flip_mode(dlg, c);
            return 1;
        case IDOK: {
            int index = int(SendDlgItemMessage(dlg, kFontSelList, LB_GETCURSEL, 0, 0));
            if (!fdlg_node_at(c, index)) {
                c->chosen = nullptr;
                EndDialog(dlg, 1);
            } else if (fdlg_load_selected(dlg, c, 0)) {
                EndDialog(dlg, 1);
            }
            return 1;
        }
        case IDCANCEL:
            c->chosen = nullptr;
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// ---- FONTMAP_DLG ------------------------------------------------------------

constexpr int kFmapRows = 10;

struct FontMapCtx {
    AppState* app;
    const char* prefix;
    FontMapTable* table;
    int top;
    int name_mode;
    ScrollBarList bars;
};

void fmap_show_row(HWND dlg, FontMapCtx* c, int row)
{
    int i = c->top + row;
    bool in_table = c->table && i >= 0 && i < c->table->count;
    if (!in_table) {
        SetDlgItemText(dlg, kFontMapNumber + row, "");
        SetDlgItemText(dlg, kFontMapName + row, "");
        SetDlgItemText(dlg, kFontMapFont + row, "");
        EnableWindow(GetDlgItem(dlg, kFontMapButton + row), 0);
        return;
    }
    char number[32];
    std::snprintf(number, sizeof number, "%2d  ", i + 1);
    SetDlgItemText(dlg, kFontMapNumber + row, number);
    const char* name = fontmap_name(c->table, i);
    SetDlgItemText(dlg, kFontMapName + row, name ? name : "");
    SetDlgItemText(dlg, kFontMapFont + row, fdlg_font_name(fontmap_font(c->table, i), c->name_mode));
    EnableWindow(GetDlgItem(dlg, kFontMapButton + row), 1);
}

void fmap_show_rows(HWND dlg, FontMapCtx* c)
{
    for (int row = 0; row < kFmapRows; ++row)
        fmap_show_row(dlg, c, row);
}

void fmap_scrolled(HWND dlg, void* user, int, int position, int)
{
    auto* c = static_cast<FontMapCtx*>(user);
    c->top = position;
    fmap_show_rows(dlg, c);
}

void fmap_init(HWND dlg, FontMapCtx* c)
{
    std::string title = c->prefix ? c->prefix : "";
    title += " Font Mapping";
    SetWindowText(dlg, title.c_str());
    SetDlgItemText(dlg, kFontMapPrefix, c->prefix ? c->prefix : "");
    SetDlgItemText(dlg, kFontSelMode, fdlg_mode_text(c->name_mode));
    int count = c->table ? c->table->count : 0;
    for (int row = 0; row < kFmapRows; ++row) {
        SendDlgItemMessage(dlg, kFontMapName + row, EM_LIMITTEXT, 32, 0);
        SendDlgItemMessage(dlg, kFontMapFont + row, EM_LIMITTEXT, 32, 0);
        EnableWindow(GetDlgItem(dlg, kFontMapButton + row), row < count ? 1 : 0);
    }
    ui_scroll_register(&c->bars, dlg, kFontMapScroll, 2, 0, kFmapRows, count, c, fmap_scrolled);
    fmap_show_rows(dlg, c);
    SetFocus(GetDlgItem(dlg, kFontMapOk));
}

void fmap_end(HWND dlg, FontMapCtx* c, int result)
{
    ui_scroll_free_all(&c->bars);
    EndDialog(dlg, result);
}

LRESULT fmap_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* c = reinterpret_cast<FontMapCtx*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        fmap_init(dlg, reinterpret_cast<FontMapCtx*>(lp));
        return 0;  // focus set on OK
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (!c)
            return 0;
        ui_scroll_message(&c->bars, dlg, msg, wp, lp);
        return 1;
    case WM_CLOSE:
        if (!c)
            return 0;
        fmap_end(dlg, c, 0);
        return 1;
    case WM_COMMAND: {
        if (!c)
            return 0;
        int id = LOWORD(wp);
        if (id >= kFontMapButton && id < kFontMapButton + kFmapRows) {
            int i = c->top + id - kFontMapButton;
            if (c->table && i < c->table->count) {
                if (FontRec* font = font_select_dialog(c->app, c->name_mode, 1)) {
                    fontmap_set_font(c->table, i, font);
                    fmap_show_row(dlg, c, id - kFontMapButton);
                }
            }
            return 1;
        }
        switch (id) {
        case kFontSelMode:
            c->name_mode = c->name_mode ? 0 : 1;
            SetDlgItemText(dlg, kFontSelMode, fdlg_mode_text(c->name_mode));
            fmap_show_rows(dlg, c);
            return 1;
        case kFontMapOk:
            fmap_end(dlg, c, 1);
            return 1;
        case kFontMapCancel:
        case IDCANCEL:
            fmap_end(dlg, c, 0);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

FontMapPair* fmap_pair(FontMapTable* table, int i)
{
    if (!table || !table->pairs || i < 0 || i >= table->count)
        return nullptr;
    return &table->pairs[i];
}

}  // namespace

FontRec* font_select_dialog(AppState* state, int name_mode, int keep_chosen)
{
    if (!state)
        return nullptr;
    auto* c = static_cast<FontSelectCtx*>(std::calloc(1, sizeof(FontSelectCtx)));
    if (!c)
        return nullptr;
    c->app = state;
    c->name_mode = name_mode ? 1 : 0;
    c->keep_chosen = keep_chosen;
    HINSTANCE instance = state->window ? state->window->instance : nullptr;
    HWND owner = state->window ? state->window->main : nullptr;
    DialogBoxParam(instance, "SELECTFONT_DLG", owner, fdlg_proc, reinterpret_cast<LPARAM>(c));
    FontRec* chosen = c->chosen;
    if (c->list) {
        for (FontListNode* n = c->list->first; n; n = n->next)
            if (!(c->keep_chosen && n->font == chosen))
                font_release_glyphs(state, n->font);
    }
    font_dialog_list_free(c->list);
    std::free(c);
    return chosen;
}

int font_map_dialog(AppState* state, const char* prefix, FontMapTable* table)
{
    if (!state)
        return 0;
    auto* c = static_cast<FontMapCtx*>(std::calloc(1, sizeof(FontMapCtx)));
    if (!c)
        return 0;
    c->app = state;
    c->prefix = prefix;
    c->table = table;
    c->name_mode = 1;
    HINSTANCE instance = state->window ? state->window->instance : nullptr;
    HWND owner = state->window ? state->window->main : nullptr;
    auto r = DialogBoxParam(instance, "FONTMAP_DLG", owner, fmap_proc, reinterpret_cast<LPARAM>(c));
    ui_scroll_free_all(&c->bars);
    std::free(c);
    return r == 1 ? 1 : 0;
}

int fontmap_set_name(FontMapTable* table, int i, const char* text)
{
    FontMapPair* p = fmap_pair(table, i);
    if (!p)
        return 0;
    char* copy = nullptr;
    if (text) {
        std::size_t n = std::strlen(text);
        copy = static_cast<char*>(std::malloc(n + 1));
        if (!copy)
            return 0;
        std::memcpy(copy, text, n + 1);
    }
    std::free(p->name);
    p->name = copy;
    return 1;
}

const char* fontmap_name(FontMapTable* table, int i)
{
    FontMapPair* p = fmap_pair(table, i);
    return p ? p->name : nullptr;
}

int fontmap_set_font(FontMapTable* table, int i, FontRec* font)
{
    FontMapPair* p = fmap_pair(table, i);
    if (!p)
        return 0;
    p->font = font;
    return 1;
}

FontRec* fontmap_font(FontMapTable* table, int i)
{
    FontMapPair* p = fmap_pair(table, i);
    return p ? p->font : nullptr;
}

FontMapTable* fontmap_table_new(int count)
{
    auto* t = static_cast<FontMapTable*>(std::calloc(1, sizeof(FontMapTable)));
    if (!t)
        return nullptr;
    if (count > 0) {
        t->pairs = static_cast<FontMapPair*>(std::calloc(std::size_t(count), sizeof(FontMapPair)));
        if (!t->pairs) {
            std::free(t);
            return nullptr;
        }
        t->count = count;
    }
    return t;
}

void fontmap_table_free(FontMapTable* table)
{
    if (!table)
        return;
    for (int i = 0; i < table->count; ++i)
        std::free(table->pairs[i].name);
    std::free(table->pairs);
    std::free(table);
}
