// The view of each editor: centre and size with their limits, fitting a
// requested size to the drawing area, pixels to database units and back,
// the drawing-area layout, resizes, the ring of previous views and the main
// window's paint handler. Works on the EditorView records of the
// SessionState.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr std::int32_t kViewEdge = 715000000;    // centre +- half the size stays inside
constexpr double kViewSizeLimit = 1430000000.0;  // sizes at or above are refused
constexpr std::int32_t kMinSizeCap = 12700;      // 1 mil
constexpr std::int32_t kMinSize = 31750;         // 2.5 mil
constexpr std::int32_t kCloseUpCap = 508000;     // 40 mil
constexpr std::int32_t kCloseUp = 1270000;       // 100 mil

// a double held in 32 bits, truncated toward zero
std::int32_t view_clamp_i32(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return std::int32_t(v);
}

void view_tell_apertures(AppState* s)
{
    if (s->apertures)
        apt_table_view_changed(s->apertures);
}

int area_w_of(const EditorView& v)
{
    return v.area_w ? v.area_w : 640;
}

int area_h_of(const EditorView& v)
{
    return v.area_h ? v.area_h : 480;
}

EditorView& current_view(AppState* s)
{
    return s->session->views[s->current_editor];
}

// The view is shown mirrored in the editors that show the back side.
bool view_mirrored(AppState* s)
{
    int e = s->current_editor;
    bool mirrors = e == kEditorCam || e == kEditorProbe || e == kEditorNails || e == kEditorNc ||
                   e == kEditorPanel;
    return mirrors && s->settings->view_mirror;
}

}  // namespace

// ---- centre and size ---------------------------------------------------------

static std::int32_t view_clamp_centre(std::int32_t c, std::int32_t size)
{
    std::int64_t half = size / 2;
    std::int64_t x = c;
    if (half + x >= kViewEdge)
        x = kViewEdge - half;
    if (x - half <= -kViewEdge)
        x = half - kViewEdge;
    return std::int32_t(x);
}

void view_set_center(AppState* s, std::int32_t x, std::int32_t y)
{
    EditorView& v = current_view(s);
    v.cx = view_clamp_centre(x, v.width);
    v.cy = view_clamp_centre(y, v.height);
}

bool view_area_take(EditorView& v, const EditorView& area)
{
    if (v.area_cx == area.area_cx && v.area_cy == area.area_cy && v.area_w == area.area_w && v.area_h == area.area_h)
        return false;
    v.area_cx = area.area_cx;
    v.area_cy = area.area_cy;
    v.area_w = area.area_w;
    v.area_h = area.area_h;
    return true;
}

int view_set_size(AppState* s, double w, double h, int e)
{
    EditorView& v = s->session->views[e];
    double aw = area_w_of(v), ah = area_h_of(v);
    // a client area smaller than its bars (a minimised window) leaves no
    // drawing area to fit a size to
    if (aw < 0 || ah < 0)
        return 0;
    w = std::fabs(w);
    h = std::fabs(h);
    double minimum = e == kEditorCap ? kMinSizeCap : kMinSize;
    if (!(w >= minimum))
        w = minimum;
    if (!(h >= minimum))
        h = minimum;
    double width, height;
    if (w > h) {
        width = w;
        height = ah * w / aw;
        if (height < h) {
            height = h;
            width = aw * h / ah;
        }
    } else {
        height = h;
        width = aw * h / ah;
        if (width < w) {
            width = w;
            height = ah * w / aw;
        }
    }
    if (width >= kViewSizeLimit || height >= kViewSizeLimit)
        return 0;
    v.width = std::int32_t(width);
    v.height = std::int32_t(height);
    view_tell_apertures(s);
    return 1;
}

int view_set_default_size(AppState* s)
{
    int e = s->current_editor;
    double size = e == kEditorCap ? kCloseUpCap : kCloseUp;
    return view_set_size(s, size, size, e);
}

void view_size_from_stored(AppState* s, int e)
{
    const EditorView& v = s->session->views[e];
    view_set_size(s, v.width, v.height, e);
}

// ---- history ---------------------------------------------------------------------

void view_history_push(AppState* s)
{
    EditorView& v = current_view(s);
    v.hist_head = (v.hist_head + 1) % kViewHistorySlots;
    if (v.hist_head == v.hist_tail)
        v.hist_tail = (v.hist_tail + 1) % kViewHistorySlots;
    int h = v.hist_head;
    v.hist_w[h] = v.width;
    v.hist_h[h] = v.height;
    v.hist_cx[h] = v.cx;
    v.hist_cy[h] = v.cy;
}

int view_history_pop(AppState* s)
{
    EditorView& v = current_view(s);
    if (v.hist_head == v.hist_tail)
        return 1;
    int h = v.hist_head;
    v.width = v.hist_w[h];
    v.height = v.hist_h[h];
    v.cx = v.hist_cx[h];
    v.cy = v.hist_cy[h];
    v.hist_head = h - 1 < 0 ? kViewHistorySlots - 1 : h - 1;
    view_tell_apertures(s);
    return 0;
}

// Empties the ring of an editor, slot 0 holding its present view.
void view_history_reset(AppState* s, int e)
{
    EditorView& v = s->session->views[e];
    v.hist_head = v.hist_tail = 0;
    v.hist_w[0] = v.width;
    v.hist_h[0] = v.height;
    v.hist_cx[0] = v.cx;
    v.hist_cy[0] = v.cy;
}

// ---- pixels and database units -------------------------------------------------------

void view_rotate_vector(double angle_deg, int negate, double* dx, double* dy)
{
    if (angle_deg == 0)
        return;
    double a = angle_deg * M_PI / 180.0;
    double c = std::cos(a), sn = std::sin(a);
    double x = c * *dx + sn * *dy;
    double y = c * *dy - sn * *dx;
    if (negate && angle_deg != 180) {
        x = -x;
        y = -y;
    }
    *dx = x;
    *dy = y;
}

void view_screen_to_world(AppState* s, int px, int py, std::int32_t* x, std::int32_t* y)
{
    const EditorView& v = current_view(s);
    double dx = view_mirrored(s) ? double(v.area_cx) - px : double(px) - v.area_cx;
    double dy = double(v.area_cy) - py;
    view_rotate_vector(s->settings->view_rotation, 0, &dx, &dy);
    double fx = v.area_w ? double(v.width) / v.area_w : 0.0;
    double fy = v.area_h ? double(v.height) / v.area_h : 0.0;
    // Clamped: a pixel far outside a large view must not wrap around.
    *x = view_clamp_i32(double(v.cx) + fx * dx);
    *y = view_clamp_i32(double(v.cy) + fy * dy);
}

void view_screen_rect_to_world(AppState* s, int px1, int py1, int px2, int py2, std::int32_t* minx,
                               std::int32_t* maxy, std::int32_t* maxx, std::int32_t* miny)
{
    std::int32_t x1, y1, x2, y2;
    view_screen_to_world(s, px1, py1, &x1, &y1);
    view_screen_to_world(s, px2, py2, &x2, &y2);
    *minx = x1 < x2 ? x1 : x2;
    *maxx = x1 < x2 ? x2 : x1;
    *maxy = y1 > y2 ? y1 : y2;
    *miny = y1 > y2 ? y2 : y1;
}

void view_world_to_screen(AppState* s, std::int32_t x, std::int32_t y, int* px, int* py)
{
    view_world_to_screen_map(s, x, y, px, py);
}

void view_world_rect_to_screen(AppState* s, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               int* left, int* top, int* right, int* bottom)
{
    int ax, ay, bx, by;
    view_world_to_screen(s, x1, y1, &ax, &ay);
    view_world_to_screen(s, x2, y2, &bx, &by);
    *left = ax < bx ? ax : bx;
    *right = ax < bx ? bx : ax;
    *top = ay < by ? ay : by;
    *bottom = ay < by ? by : ay;
}

std::int32_t view_px_to_db(AppState* s, int pixels)
{
    const EditorView& v = current_view(s);
    return view_clamp_i32(double(pixels) * v.height / area_h_of(v));
}

int view_db_to_px(AppState* s, std::int32_t units)
{
    const EditorView& v = current_view(s);
    if (!v.height)
        return 0;
    return view_clamp_i32(double(units) * area_h_of(v) / v.height);
}

void view_repaint_box_full(AppState* s)
{
    const EditorView& v = current_view(s);
    std::int32_t* b = s->session->view_box;
    b[0] = std::int32_t(std::int64_t(v.cx) - v.width / 2);
    b[1] = std::int32_t(std::int64_t(v.cy) + v.height / 2);
    b[2] = std::int32_t(std::int64_t(v.cx) + v.width / 2);
    b[3] = std::int32_t(std::int64_t(v.cy) - v.height / 2);
}

// ---- drawing-area layout and resizes -----------------------------------------------

static int client_height_of(HWND hwnd)
{
    RECT r{};
    if (!hwnd || !GetClientRect(hwnd, &r))
        return 0;
    return r.bottom - r.top;
}

void view_layout_area(AppState* s, int W, int H)
{
    int ax = W / 2, ay = H / 2, aw = W, ah = H;
    WindowState* w = s->window;
    if (w->status_bar) {
        int sb = client_height_of(w->status_bar);
        if (sb > 0) {
            ah -= sb;
            ay = H / 2 - sb / 2;
        }
    }
    if (w->toolbar) {
        int t = ui_toolbar_height(s);
        if (t > 0) {
            ah -= t;
            ay += t / 2;
        }
    }
    if (w->layer_bar) {
        RECT r{};
        GetWindowRect(w->layer_bar, &r);
        int l = r.right - r.left;
        if (l > 0) {
            aw = W - l;
            ax = W / 2 + l / 2;
        }
    }
    const EditorView& cur = current_view(s);
    bool changed = cur.area_w != aw || cur.area_h != ah;
    for (EditorView& v : s->session->views) {
        v.area_cx = ax;
        v.area_cy = ay;
        v.area_w = aw;
        v.area_h = ah;
    }
    if (changed)
        view_tell_apertures(s);
}

void view_relayout(AppState* s)
{
    view_layout_area(s, s->session->client_w, s->session->client_h);
}

void view_recompute_area(AppState* s)
{
    view_relayout(s);
}

void view_refit_to_area(AppState* s)
{
    view_relayout(s);
    const int e = s->current_editor;
    const EditorView& v = s->session->views[e];
    view_set_size(s, v.width, v.height, e);
}

void view_store_client_size(AppState* s, int width, int height)
{
    s->session->client_w = width;
    s->session->client_h = height;
}

void view_set_area_center_all(AppState* s, int x, int y)
{
    for (EditorView& v : s->session->views) {
        v.area_cx = x;
        v.area_cy = y;
    }
}

void view_window_resized(AppState* s, int W, int H)
{
    SessionState* ss = s->session;
    double ow = ss->client_w ? ss->client_w : 640;
    double oh = ss->client_h ? ss->client_h : 480;
    view_store_client_size(s, W, H);
    view_relayout(s);
    for (int e = 0; e < kEditorCount; ++e) {
        const EditorView& v = ss->views[e];
        double sx = v.width / ow, sy = v.height / oh;
        double scale = sx < sy ? sx : sy;
        view_set_size(s, W * scale, H * scale, e);
    }
}

// ---- paint ----------------------------------------------------------------------------

void view_draw_filmbox_if_shown(AppState* s)
{
    Settings* st = s->settings;
    if (!st->view_options[s->current_editor].film_box)
        return;
    filmbox_draw(s, st->film_box[0], st->film_box[3], st->film_box[2], st->film_box[1]);
}

// No input can arrive while the program runs headless without a person, so
// the wait for pending input before painting is bounded.
static void view_paint_wait_input(AppState* s)
{
    for (int i = 0; i < 50 && (ui_mouse_down_waiting(s) || ui_key_down_waiting(s)); ++i)
        ui_wait_ms(10);
}

void view_paint(AppState* s)
{
    Settings* st = s->settings;
    SessionState* ss = s->session;
    const int e = s->current_editor;
    if (!st->full_redraw && st->view_options[e].min_repaint == 1)
        return;
    st->full_redraw = 0;
    view_paint_wait_input(s);
    // A paint of the whole view removes the exclusive-or feedback from the
    // picture. A paint of part of it would leave the rest of the feedback on
    // the screen, where the next erase would no longer find it: the window
    // keeps its pixels, so the feedback is taken off whole before such a
    // paint and put back after.
    RECT pending{}, whole{};
    GetUpdateRect(s->window->main, &pending, FALSE);
    GetClientRect(s->window->main, &whole);
    const bool partial = !(pending.left <= 0 && pending.top <= 0 && pending.right >= whole.right &&
                           pending.bottom >= whole.bottom);
    const bool feedback_was_shown = partial && s->pointer->feedback_shown != 0;
    if (feedback_was_shown)
        ui_feedback_erase(s);
    // the NC machine moves on show are drawn over the new picture alike
    const int moves_shown = nced_moves_paint_begin(s, partial ? 1 : 0);
    RECT r{};
    ui_begin_paint(s, &r);
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
        ui_end_paint(s);
        nced_moves_paint_end(s, moves_shown && partial);
        if (feedback_was_shown)
            ui_feedback_redraw(s);
        return;
    }
    ss->drawing_enabled = 0;
    if (s->pointer->feedback_shown)
        s->window->resized = 1;
    if (s->window->panoramic)
        ui_panoramic_menu_sync(s);
    ui_cursor_wait();
    // A partial paint draws what reaches into the update rectangle: the box
    // that decides what is drawn is wider than the rectangle by the reach of
    // a wide stroke whose centre line lies outside it (the DC clips to the
    // rectangle itself).
    constexpr int kPartialReach = 32;
    if (r.right != r.left && r.bottom != r.top)
        view_screen_rect_to_world(s, r.left - kPartialReach, r.top - kPartialReach, r.right + kPartialReach,
                                  r.bottom + kPartialReach, &ss->view_box[0], &ss->view_box[1], &ss->view_box[2],
                                  &ss->view_box[3]);
    else
        view_repaint_box_full(s);
    int no_overlays = draw_editor_data(s);
    err_toggle_highlight(s);
    tf_align_points_draw(s);
    if (!no_overlays)
        edit_overlay_draw(s);
    if (ss->pending_item)
        draw_pending_item(s, ss->pending_item, s->attr, 0);
    if (e == kEditorCam)
        component_at_cursor_draw(s);
    if (hilite_list_active)
        hilite_list_draw(s);
    search_marker_draw(s);
    if (!no_overlays)
        sel_apply_current(s, 4, 0);
    view_draw_filmbox_if_shown(s);
    if (!no_overlays && e == kEditorCam && check_marks_shown(s))
        sel_draw_check_markers(s, 0);
    if (st->show_origin)
        ui_draw_origin_cross(s);
    if (st->grid_visible[e])
        draw_grid(s, 10);
    ui_end_paint(s);
    marker_draw_all(s);
    if (ss->relative_mode)
        coord_marker(s, ss->rel_origin[e][0], ss->rel_origin[e][1], 4);
    ui_cursor_arrow();
    view_repaint_box_full(s);
    ui_pointer_world_snapped(s, &ss->cursor_x, &ss->cursor_y);
    ss->drawing_enabled = 1;
    // a paint of the whole view leaves nothing drawn before it to paint again
    RECT client{};
    if (HWND main = s->window->main; main && GetClientRect(main, &client) && r.left <= 0 && r.top <= 0 &&
                                     r.right >= client.right && r.bottom >= client.bottom)
        SetBoundsRect(s->window->dc, nullptr, DCB_RESET);
    nced_moves_paint_end(s, moves_shown);
    if (feedback_was_shown)
        ui_feedback_redraw(s);
    // Input that came during the redraw cut it short (or left the overlays
    // out): the area is painted again once that input has been handled.
    if (no_overlays && s->window->main) {
        st->full_redraw = 1;
        InvalidateRect(s->window->main, &r, TRUE);
    }
}

// ---- object snap, path fitting, folder picker --------------------------------------------

std::int32_t app_snap_object_value(AppState* s)
{
    int e = s->current_editor;
    if (!s->settings->object_snap[e])
        return 0;
    return app_snap_distance(s);
}

char* ui_fit_path_text(HWND hwnd, const char* path, char* out)
{
    static const char kSample[] = "W:\\...\\WWWWWWWW\\WWWWWWWW.WWW";
    str_copy_n(out, path, kPathSize);
    if (!hwnd)
        return out;
    HDC dc = GetDC(hwnd);
    SIZE sample{}, text{};
    GetTextExtentPoint32(dc, kSample, int(sizeof kSample - 1), &sample);
    GetTextExtentPoint32(dc, path, str_length(path), &text);
    ReleaseDC(hwnd, dc);
    if (sample.cx < text.cx)
        path_shorten(path, out);
    return out;
}

// The caption the folder dialog's callback puts on the dialog; set only
// while the dialog runs.
static const char* ui_browse_caption = nullptr;

// The folder dialog's callback: on start the caption (centred on the screen)
// and the caller's folder as the selection; each selection's path, fitted,
// on the status line.
static int ui_browse_folder_callback(HWND dlg, UINT msg, LPARAM lp, LPARAM data)
{
    char fitted[kPathSize];
    if (msg == BFFM_INITIALIZED) {
        if (ui_browse_caption) {
            ui_window_center(dlg);
            SetWindowText(dlg, ui_browse_caption);
        }
        // the folder itself: a path shortened for display names no folder
        SendMessage(dlg, BFFM_SETSELECTION, TRUE, data);
    } else if (msg == BFFM_SELCHANGED) {
        char path[kPathSize] = {};
        SHGetPathFromIDList(reinterpret_cast<LPITEMIDLIST>(lp), path);
        ui_fit_path_text(dlg, path, fitted);
        SendMessage(dlg, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(fitted));
    }
    return 0;
}

// The shell's folder dialog, or the classic picker when the shell's
// allocator is not to be had. path is the initial folder and, on a choice,
// the chosen one (1); 0 leaves it.
static int ui_browse_folder(HWND owner, const char* caption, const char* title, char* path)
{
    IMalloc* shell_malloc = nullptr;
    if (SHGetMalloc(&shell_malloc) != S_OK || !shell_malloc)
        return ui_pick_folder_classic(owner, path);
    BROWSEINFO bi{};
    char display[kPathSize] = {};
    bi.hwndOwner = owner;
    bi.pidlRoot = nullptr;
    bi.pszDisplayName = display;
    bi.lpszTitle = title;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_BROWSEINCLUDEFILES;
    bi.lpfn = ui_browse_folder_callback;
    // an empty folder, or the working folder the program started in, stands
    // for the open design's folder
    char start[kPathSize] = {};
    path_start_dir(app_state_current(), path, start);
    bi.lParam = reinterpret_cast<LPARAM>(start);
    ui_browse_caption = caption;
    LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
    int ok = 0;
    if (chosen) {
        char buffer[kPathSize] = {};
        if (SHGetPathFromIDList(chosen, buffer)) {
            str_copy_n(path, buffer, kPathSize);
            ok = 1;
        }
        shell_malloc->Free(chosen);
    }
    shell_malloc->Release();
    ui_browse_caption = nullptr;
    return ok;
}

// The classic picker's ids: the folder the dialog is in, its file list.
constexpr int kPickFolderText = 1088;
constexpr int kPickFileList = 1120;

// The classic picker's hook: the file list chooses nothing; OK writes the
// folder the dialog is in (case kept, no trailing separator) into the
// caller's buffer and ends the dialog with success.
UINT_PTR ui_pick_folder_hook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        const auto* ofn = reinterpret_cast<const OPENFILENAME*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, ofn->lCustData);
        ui_window_center(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    WORD code = HIWORD(wp);
    if (id == kPickFileList && (code == LBN_SELCHANGE || code == LBN_DBLCLK))
        return TRUE;
    if (id != IDOK)
        return FALSE;
    char dir[kPathSize] = {};
    GetDlgItemText(dlg, kPickFolderText, dir, kPathSize);
    if (!dir[0])
        path_current_dir(dir);
    if (str_length(dir) > 1)
        path_strip_slash(dir);
    if (char* out = reinterpret_cast<char*>(GetWindowLongPtr(dlg, DWLP_USER)))
        str_copy_n(out, dir, kPathSize);
    PostMessage(dlg, WM_COMMAND, IDABORT, 1);
    return TRUE;
}

// The classic picker: the save-file dialog on the template WGetDirDlg. Used
// when the platform has no folder dialog.
int ui_pick_folder_classic(HWND owner, char* path)
{
    char filter[] = "All files (*.*)|*.*|";
    char separator = filter[sizeof filter - 2];
    for (char* c = filter; *c; ++c)
        if (*c == separator)
            *c = 0;
    char file[kPathSize] = {};
    OPENFILENAME ofn{};
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = path;
    ofn.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY;
    ofn.lpfnHook = ui_pick_folder_hook;
    ofn.lCustData = reinterpret_cast<LPARAM>(path);
    ofn.lpTemplateName = "WGetDirDlg";
    return GetSaveFileName(&ofn) ? 1 : 0;
}

int ui_pick_folder(HWND owner, char* path)
{
    return ui_browse_folder(owner, nullptr, nullptr, path);
}

int ui_pick_folder_titled(HWND owner, const char* caption, const char* title, char* path)
{
    return ui_browse_folder(owner, caption, title, path);
}
