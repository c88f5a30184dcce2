// Printing the display: the print dialog over the selected printer, the print
// job with its abort window, and the page render that switches every
// editor's view to the page for the drawing and back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "frame/printer.h"
#include "model/model.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// The line below it, control 1001, takes the progress text.
constexpr int kPrintAbortText = 1000;     // "Cancel Printing" static of the abort window
constexpr double kPrintUnitsPerInch = 12700000.0;

// State of the one print job at a time. The abort procedure and the pump get no pointer of their
// own, so they reach the job through this global; abort stays set after a Cancel until the next
// job clears it.
struct PrintDisplayJob {
    char title[81];
    int abort;
    int dpi;
    double scale;
    AppState* state;
};
PrintDisplayJob g_print_job{};

// Where the printer's device context and resolution come from: the display
// subsystem's, unless a test put its own in.
PrintDcFn g_print_dc_create = nullptr;
PrintResolutionFn g_print_resolution = nullptr;

// Null when there is no job, no window or the window is already closed, so the text setters can be
// called at any moment.
HWND print_abort_window()
{
    AppState* s = g_print_job.state;
    return s && s->window ? s->window->print_abort : nullptr;
}

void print_forget_abort_window()
{
    if (g_print_job.state && g_print_job.state->window)
        g_print_job.state->window->print_abort = nullptr;
}

// The abort window: any command in it (Cancel) stops the job, gives the
// owner back its input and closes the window.
LRESULT print_abort_proc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // This message arrives while CreateDialogParam is still running, before print_abort is
        // set. Hence dlg is used here, and the job's state and title must be filled in before the
        // window is created.
        if (g_print_job.state)
            ui_place_center(g_print_job.state, dlg);
        SetWindowText(dlg, g_print_job.title);
        if (HMENU sys = GetSystemMenu(dlg, FALSE))
            EnableMenuItem(sys, UINT(SC_CLOSE), MF_GRAYED);
        return TRUE;
    case WM_COMMAND:
        g_print_job.abort = 1;
        // The main window gets its input back before this one goes; otherwise Windows could
        // activate another program's window.
        if (g_print_job.state && g_print_job.state->window)
            EnableWindow(g_print_job.state->window->main, TRUE);
        DestroyWindow(dlg);
        print_forget_abort_window();
        return TRUE;
    default:
        return FALSE;
    }
}

// Pumps the program's queue while the page spools, so Cancel can be pressed.
BOOL print_abort_pump(HDC, int)
{
    MSG msg;
    // abort is tested before each message, so the loop ends right after the one that carried
    // Cancel and leaves the rest queued.
    while (!g_print_job.abort && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Fetched anew for each message, because the one before may have closed the window.
        // IsDialogMessage gives the window its keyboard handling; what it doesn't take is
        // dispatched as usual.
        HWND w = print_abort_window();
        if (!w || !IsDialogMessage(w, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return g_print_job.abort ? FALSE : TRUE;
}

// Everything print_render changes, to be put back afterwards.
struct PrintSavedView {
    EditorView views[kEditorCount];
    std::int32_t view_box[4];
    HDC dc;
    COLORREF background, contrast;
    std::int32_t client_w, client_h;
};

// Pairs with print_restore_view and must run before print_set_page overwrites these values.
void print_save_view(AppState* s, PrintSavedView* saved)
{
    std::memcpy(saved->views, s->session->views, sizeof saved->views);
    std::memcpy(saved->view_box, s->session->view_box, sizeof saved->view_box);
    saved->dc = s->window->dc;
    saved->background = s->window->background;
    saved->contrast = s->window->contrast;
    saved->client_w = s->session->client_w;
    saved->client_h = s->session->client_h;
}

// Only the drawing-area and view words change; the history rings stay.
void print_restore_view(AppState* s, const PrintSavedView* saved)
{
    for (int e = 0; e < kEditorCount; ++e) {
        EditorView& v = s->session->views[e];
        const EditorView& o = saved->views[e];
        v.cx = o.cx, v.cy = o.cy, v.width = o.width, v.height = o.height;
        v.area_cx = o.area_cx, v.area_cy = o.area_cy, v.area_w = o.area_w, v.area_h = o.area_h;
    }
    std::memcpy(s->session->view_box, saved->view_box, sizeof saved->view_box);
    s->window->dc = saved->dc;
    s->window->background = saved->background;
    s->window->contrast = saved->contrast;
    s->session->client_w = saved->client_w;
    s->session->client_h = saved->client_h;
}

// Turns the page into the drawing area of every editor. Pixels become world units through dpi and
// scale: 4800 pixels at 600 dpi are 8 inches, or 101600000 units at scale 1 and 50800000 at scale
// 2, so a larger scale shows less.
void print_set_page(AppState* s, HDC dc, std::int32_t w, std::int32_t h)
{
    SessionState* ss = s->session;
    ss->client_w = w;
    ss->client_h = h;
    const double units_w = double(w) * kPrintUnitsPerInch / g_print_job.dpi / g_print_job.scale;
    const double units_h = double(h) * kPrintUnitsPerInch / g_print_job.dpi / g_print_job.scale;
    for (int e = 0; e < kEditorCount; ++e) {
        EditorView& v = ss->views[e];
        v.area_w = w;
        v.area_h = h;
        v.area_cx = w / 2;
        v.area_cy = h / 2;
        // Reads the area size to get the proportions, so area_w and area_h have to be set first.
        view_fit_size(s, units_w, units_h, e, nullptr, nullptr);
    }
    s->window->dc = dc;
    // White paper with black as the contrast colour, whatever the screen uses.
    s->window->background = 0xFFFFFF;
    s->window->contrast = 0;
    // Comes last, once the client size and the views describe the page.
    view_screen_rect_to_world(s, 0, 0, w, h, &ss->view_box[0], &ss->view_box[1], &ss->view_box[2],
                              &ss->view_box[3]);
}

// Takes no device context: print_set_page has already put the printer's into the window. The
// highlights and check markers come after the drawing, so they lie on top of it.
void print_draw_editor(AppState* s)
{
    switch (s->current_editor) {
    case kEditorPart:
        draw_part_editor(s);
        ui_draw_target_marker(s, 0, 0);
        break;
    case kEditorCap:
        draw_cap_editor(s);
        ui_draw_target_marker(s, 0, 0);
        break;
    case kEditorSymbol:
        draw_symbol_editor(s);
        ui_draw_target_marker(s, 0, 0);
        break;
    default:
        draw_redraw_view(s, 1);
        edit_overlay_draw(s);
        break;
    }
    if (hilite_list_active)
        hilite_list_draw(s);
    if (check_marks_shown(s))
        sel_draw_check_markers(s, 0);
}

}  // namespace

// Sets the view of editor e to the smallest size that holds width by height and has the
// proportions of its drawing area. Signs are ignored, and an area not yet sized counts as 640 by
// 480.
void view_fit_size(AppState* s, double width, double height, int e, std::int32_t* out_w, std::int32_t* out_h)
{
    EditorView& v = s->session->views[e];
    double w = std::fabs(width), h = std::fabs(height);
    const double aw = v.area_w ? v.area_w : 640, ah = v.area_h ? v.area_h : 480;
    // The least view side: at 12700000 units per inch, 0.01 inch for the cap editor and 0.025 inch
    // for the others. It also keeps a zero size from giving an empty view.
    const double least = e == kEditorCap ? 127000.0 : 317500.0;
    if (w < least)
        w = least;
    if (h < least)
        h = least;
    double W, H;
    if (w <= h) {
        H = h;
        W = h * aw / ah;
        if (W < w) {
            W = w;
            H = w * ah / aw;
        }
    } else {
        W = w;
        H = w * ah / aw;
        // The larger side is tried first and the other one corrects it. For 1000000 by 900000 in a
        // 640 by 480 area, H comes to 750000, too little, so H becomes 900000 and W 1200000.
        if (H < h) {
            H = h;
            W = h * aw / ah;
        }
    }
    // Keeps both sides within 32 bits. A larger request leaves the view as it was, and the outputs
    // then report that old size.
    if (W < 1430000000.0 && H < 1430000000.0) {
        v.width = std::int32_t(W);
        v.height = std::int32_t(H);
    }
    if (out_w)
        *out_w = v.width;
    if (out_h)
        *out_h = v.height;
}

void print_set_device_source(PrintDcFn create, PrintResolutionFn resolution)
{
    g_print_dc_create = create;
    g_print_resolution = resolution;
}

void print_set_title(const char* text)
{
    if (HWND w = print_abort_window())
        SetWindowText(w, text ? text : "");
}

// The abort window of a print job from another subsystem: opened disabled
// over the main window with the abort procedure on dc; enabled once the
// document spools, closed at its end (unless Cancel closed it).
int print_abort_open(AppState* s, HDC dc, const char* title)
{
    if (!s || !s->window || !dc)
        return 0;
    g_print_job.abort = 0;
    g_print_job.state = s;
    std::snprintf(g_print_job.title, sizeof g_print_job.title, "%s", title ? title : "");
    HWND w = CreateDialogParam(s->window->instance, "PrintDlgBox", s->window->main, print_abort_proc, 0);
    s->window->print_abort = w;
    if (w)
        EnableWindow(w, FALSE);
    // Set even if the window could not be created; the job then runs without a Cancel button, and
    // the functions here accept the null handle.
    SetAbortProc(dc, print_abort_pump);
    return 1;
}

// The two windows swap input: from here on only the abort window reacts.
void print_abort_spooling(AppState* s)
{
    if (!s || !s->window)
        return;
    EnableWindow(s->window->main, FALSE);
    if (HWND w = s->window->print_abort)
        EnableWindow(w, TRUE);
}

void print_abort_close(AppState* s, int failed)
{
    // After a Cancel the abort procedure has done all this already, so it is skipped unless the
    // job failed. In that case the handle may be null, which the test below allows for.
    if (s && s->window && (failed || !g_print_job.abort)) {
        EnableWindow(s->window->main, TRUE);
        if (HWND w = s->window->print_abort)
            DestroyWindow(w);
        s->window->print_abort = nullptr;
    }
}

void print_set_progress(const char* text)
{
    if (HWND w = print_abort_window())
        SetDlgItemText(w, 1001, text ? text : "");
}

void print_set_status(const char* text)
{
    if (HWND w = print_abort_window())
        SetDlgItemText(w, kPrintAbortText, text ? text : "");
}

int print_abort_requested()
{
    return g_print_job.abort;
}

// Draws the current editor on a page of w by h pixels and puts the screen's view back. s must have
// its session, settings and window.
void print_render(AppState* s, HDC dc, std::int32_t w, std::int32_t h)
{
    PrintSavedView saved;
    print_save_view(s, &saved);
    print_set_page(s, dc, w, h);
    const std::int32_t transparent = s->settings->transparent;
    // Transparent drawing is off for the page only; the user's setting returns right after the
    // drawing.
    s->settings->transparent = 0;
    print_draw_editor(s);
    s->settings->transparent = transparent;
    // Still inside the page set-up, before the screen's view and device context come back.
    plot_annotate(s, dc, 0, 0, 1.0);
    print_restore_view(s, &saved);
    // Lays the view out again for the window's real client area, which may have changed while the
    // page was drawn.
    RECT client{};
    if (s->window->main && GetClientRect(s->window->main, &client))
        view_window_resized(s, client.right - client.left, client.bottom - client.top);
}

// Returns 0 when the page was printed and 1 on failure. It owns the device context from
// printer_dc_create and deletes it on each way out after creation.
int print_display(AppState* s)
{
    g_print_job.abort = 0;
    g_print_job.state = s;
    std::snprintf(g_print_job.title, sizeof g_print_job.title, "%s: Plotting display", "Korvel");
    HDC dc = g_print_dc_create ? g_print_dc_create() : printer_dc_create();
    if (!dc)
        return 1;
    g_print_job.dpi = g_print_resolution ? g_print_resolution(dc) : printer_resolution(dc);
    // Page sizes are whole 32-bit device pixels taken to logical units.
    POINT page{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    DPtoLP(dc, &page, 1);
    const std::int32_t w = page.x, h = page.y;
    const EditorView& v = s->session->views[s->current_editor];
    // Fits the current editor's view on the page; print_set_page later divides by this scale.
    g_print_job.scale = print_fit_scale(w, h, g_print_job.dpi, v.width, v.height);
    if (g_print_job.dpi <= 0 || g_print_job.scale <= 0.0 || w <= 0 || h <= 0) {
        DeleteDC(dc);
        return 1;
    }

    HWND main = s->window->main;
    EnableWindow(main, FALSE);
    s->window->print_abort =
        CreateDialogParam(s->window->instance, "PrintDlgBox", main, print_abort_proc, 0);
    // Has to be in place before StartDoc, so that Cancel works from the start of the document.
    SetAbortProc(dc, print_abort_pump);

    int result = 0;
    DOCINFO doc;
    doc.lpszDocName = g_print_job.title;
    if (StartDoc(dc, &doc) <= 0) {
        result = 1;
    } else if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        result = 1;
    } else {
        print_render(s, dc, w, h);
        print_set_status("Cancel Spooling");
        if (EndPage(dc) < 0)
            result = 1;
        else
            EndDoc(dc);
    }

    // Cancel has already enabled the main window and destroyed the abort window, so this runs only
    // for a job that wasn't cancelled.
    if (!g_print_job.abort) {
        EnableWindow(main, TRUE);
        if (HWND w2 = s->window->print_abort)
            DestroyWindow(w2);
        s->window->print_abort = nullptr;
    }
    DeleteDC(dc);
    // From here print_abort_window answers null, and late title or status calls do nothing.
    g_print_job.state = nullptr;
    return result;
}

// Brings the record's driver and port in line with the system's list. A printer no longer listed
// is replaced through printer_default_select, whose answer is returned.
int printer_check_current(PrinterRecord* record)
{
    char entry[512] = {};
    // The default ",," comes back when the device has no entry, which is how the next test
    // recognises a missing printer.
    GetProfileString("devices", record->device, ",,", entry, sizeof entry);
    if (!std::strcmp(entry, ",,"))
        return printer_default_select(record);
    // Driver and port are the entry's first two comma-separated fields.
    char driver[256] = {}, port[256] = {};
    const char* comma = std::strchr(entry, ',');
    if (!comma)
        return printer_default_select(record);
    std::snprintf(driver, sizeof driver, "%.*s", int(comma - entry), entry);
    const char* port_start = comma + 1;
    const char* port_end = std::strchr(port_start, ',');
    // An entry such as "winspool,Ne00:,15,45" gives driver "winspool" and port "Ne00:". Without a
    // second comma the port is the rest of the text.
    std::snprintf(port, sizeof port, "%.*s", int(port_end ? port_end - port_start : std::strlen(port_start)),
                  port_start);
    if (!strcasecmp(driver, record->driver) && !strcasecmp(port, record->port))
        return 1;
    std::snprintf(record->driver, sizeof record->driver, "%s", driver);
    std::snprintf(record->port, sizeof record->port, "%s", port);
    return 1;
}

// Returns a device context that the caller must delete, or null when the dialog is cancelled or no
// context could be created.
HDC print_dialog(AppState* s, HWND owner)
{
    PrinterRecord* rec = printer_record();
    printer_check_current(rec);
    // A running macro must not stop for a dialog, so the recorded printer is used directly. Its
    // stored mode is passed on only if it is at least as large as a DEVMODE.
    if (s && s->command && s->command->macro_running) {
        const DEVMODE* mode = rec->mode && rec->mode_size >= int(sizeof(DEVMODE))
                                  ? reinterpret_cast<const DEVMODE*>(rec->mode)
                                  : nullptr;
        return CreateDC(rec->driver, rec->device, rec->port, mode);
    }
    PRINTDLG pd;
    pd.hwndOwner = owner;
    pd.hDevMode = static_cast<HGLOBAL>(printer_mode_handle(rec));
    pd.hDevNames = static_cast<HGLOBAL>(printer_names_handle(rec, rec->driver, rec->port));
    pd.Flags = PD_RETURNDC | PD_ENABLEPRINTTEMPLATE | PD_NOSELECTION | PD_NOPAGENUMS |
               PD_USEDEVMODECOPIESANDCOLLATE;
    pd.hInstance = s && s->window ? s->window->instance : nullptr;
    pd.lpPrintTemplateName = "NewPrintDlgBox";
    HDC dc = nullptr;
    if (PrintDlg(&pd)) {
        // The choices are copied into the record before the handles that hold them are freed
        // below.
        printer_mode_from_handle(&pd, rec);
        printer_names_from_handle(&pd, rec);
        printer_save();
        dc = pd.hDC;
    }
    // PrintDlg may have replaced the handles it was given, so the ones now in pd are freed, after
    // Cancel as well.
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    return dc;
}

// The command is marked done and returns 1 whether the page was printed, failed or was turned down
// in the set-up dialog.
int cmd_plot_display(AppState* s)
{
    ui_feedback_erase(s);
    ui_status_message(s, "Plotting Database...");
    if (plot_setup_dialog(s->window->main))
        print_display(s);
    s->command->done = 1;
    ui_feedback_redraw(s);
    return 1;
}
