// What every text report shares: the head lines and date, the rule under a
// column header, saving a built text, the print job with its abort dialog
// and the paged printout, and the rows, scroll bar and Goto list of the
// report windows.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "design/report.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "frame/printer.h"
#include "model/model.h"

using namespace plat;

namespace {

// While empty, rpt_date_text uses the clock.
char g_rpt_fixed_date[32] = "";
// Stays set after a failure until rpt_memory_reset, so a caller can ask at the end of a build
// whether memory was the cause.
int g_rpt_memory_failed = 0;

// Global because the abort procedure and the abort dialog get no pointer to their job; hence one
// print job at a time.
struct RptPrintJob {
    int abort;
    AppState* app;
};
RptPrintJob g_rpt_job{};

}  // namespace

// ---- texts -------------------------------------------------------------------------

void rpt_set_fixed_date(const char* text)
{
    // Null or an empty text brings the current date back.
    str_copy_n(g_rpt_fixed_date, text ? text : "", int(sizeof g_rpt_fixed_date));
}

// The buffer needs at least 26 bytes: the 24 characters of a ctime text, its newline and the
// ending zero.
char* rpt_date_text(char* buffer)
{
    if (*g_rpt_fixed_date) {
        str_copy_n(buffer, g_rpt_fixed_date, 26);
        return buffer;
    }
    std::time_t now = std::time(nullptr);
    char text[64] = "";
    // ctime may return null, which leaves the date empty.
    if (const char* t = std::ctime(&now))
        str_copy_n(text, t, int(sizeof text));
    // The newline of ctime would split the head line. Without one, strcspn returns the length and
    // the zero is written over itself.
    text[strcspn(text, "\r\n")] = '\0';
    str_copy_n(buffer, text, 26);
    return buffer;
}

// Null counts as an empty text.
void rpt_copy(char* out, int size, const char* text)
{
    str_copy_n(out, text ? text : "", size);
}

void rpt_head_fill(AppState* app, ReportHead* head)
{
    const char* file = app ? app->file_names[app->current_editor] : "";
    rpt_copy(head->project, int(sizeof head->project), file);
    char date[32];
    rpt_copy(head->date, int(sizeof head->date), rpt_date_text(date));
}

// Does nothing once ok is 0, so callers can add line after line and test ok at the end. A failure
// is also noted in the global flag, which outlives the RptText.
void rpt_add(RptText* text, const char* line)
{
    if (text->ok && !lst_line_add(text->lines, line)) {
        text->ok = 0;
        g_rpt_memory_failed = 1;
    }
}

// Sets the failure flag but does not clear it: a later success leaves an earlier failure visible.
void* rpt_alloc(std::uint32_t bytes)
{
    void* block = mem_alloc(bytes);
    if (!block)
        g_rpt_memory_failed = 1;
    return block;
}

void rpt_memory_out() { g_rpt_memory_failed = 1; }
void rpt_memory_reset() { g_rpt_memory_failed = 0; }
int rpt_memory_failed() { return g_rpt_memory_failed; }

// The text says that no file was written, so it fits only a failure that comes before
// rpt_save_lines opens the path.
void rpt_memory_message(AppState* app, const char* caption)
{
    ui_message_box_style(app, "Not enough memory to build the report; no file was written.", caption,
                         MB_OK | MB_ICONERROR);
}

void rpt_addf(RptText* text, const char* format, ...)
{
    // A longer line is cut to kLineTextMax characters, without an error.
    char line[kLineTextMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    rpt_add(text, line);
}

// Uses its own RptText, so a failure reaches the caller's text only through the result.
int rpt_head_lines(TextLineList* lines, const ReportHead* head)
{
    RptText t{lines, 1};
    rpt_addf(&t, "Project file name: %s", head->project);
    rpt_addf(&t, "Date:              %s", head->date);
    return t.ok;
}

const char* rpt_xy_text(AppState* app, std::int32_t x, std::int32_t y)
{
    return app->settings->unit_system == 0 ? unit_format_xy(x, y, 2, 10000) : unit_format_xy(x, y, 1, 100);
}

// out needs room for the header's length and a zero. "Id Number  Name" gives nine signs, two
// blanks and four signs: the single blank is filled, the double one stays. Columns must therefore
// stand at least two blanks apart to remain separate.
char* rpt_rule_from_header(const char* header, char* out)
{
    const int n = int(std::strlen(header));
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    for (int i = 0; i < n; ++i)
        out[i] = blank(header[i]) ? header[i] : '=';
    out[n] = '\0';
    // A single blank between two headings' groups joins them: one column
    // heading of several words is one group.
    for (int i = 1; i + 1 < n; ++i)
        if (blank(out[i]) && out[i - 1] == '=' && out[i + 1] == '=')
            out[i] = '=';
    return out;
}

// ---- saving --------------------------------------------------------------------------

int rpt_save_lines(AppState* app, const char* path, const TextLineList* lines, const char* caption)
{
    char message[kPathSize + 64];
    // Mode "w" empties an existing file at once, so a failure further on does not leave the old
    // report in place.
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::snprintf(message, sizeof message, "Unable to open the report file %s!", path);
        ui_message_box_style(app, message, caption, MB_OK | MB_ICONERROR);
        return 0;
    }
    int ok = 1;
    for (const TextLine* line = lines->first; line && ok; line = line->next)
        ok = std::fprintf(file, "%s\n", line->text) >= 0;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered text may fail to reach the disk only here.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        std::snprintf(message, sizeof message, "Unable to write the report file %s!", path);
        ui_message_box_style(app, message, caption, MB_OK | MB_ICONERROR);
    }
    return ok;
}

// ---- the print job ------------------------------------------------------------------

LRESULT rpt_print_abort_dialog(HWND dialog, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        // FALSE keeps the focus just set on Cancel; TRUE would let the system choose the control.
        return FALSE;
    case WM_COMMAND:
        // Only raises the flag; the window stays until rpt_print_end destroys it, and the printing
        // code notices the flag at its next check.
        g_rpt_job.abort = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

// Called by GDI while it prints. Fetching messages here is what lets a click on Cancel arrive
// although the program is busy; returning FALSE then stops the job.
BOOL rpt_print_abort_proc(HDC, int)
{
    MSG msg;
    while (!g_rpt_job.abort && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        HWND abort = g_rpt_job.app && g_rpt_job.app->window ? g_rpt_job.app->window->print_abort : nullptr;
        // IsDialogMessage gives the modeless abort window its keyboard handling, such as Tab and
        // Esc; what it takes must not be dispatched again.
        if (!abort || !IsDialogMessage(abort, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return g_rpt_job.abort ? FALSE : TRUE;
}

int rpt_print_aborted()
{
    return g_rpt_job.abort;
}

// On success the first page is already started and the main window disabled, so the caller must
// finish with rpt_print_end. On null there is nothing to end.
HDC rpt_print_begin(AppState* app, HWND owner, const char* document, int* line_height, int* lines_per_page)
{
    HDC dc = print_dialog(app, owner);
    if (!dc)
        return nullptr;
    // Must precede SetAbortProc, since the procedure finds the abort window through it.
    g_rpt_job.app = app;
    SetAbortProc(dc, rpt_print_abort_proc);
    DOCINFO doc;
    doc.lpszDocName = document;
    doc.lpszOutput = nullptr;
    if (StartDoc(dc, &doc) <= 0) {
        MessageBox(owner, "Unable to start print job", nullptr, MB_OK | MB_ICONERROR);
        DeleteDC(dc);
        return nullptr;
    }
    StartPage(dc);
    g_rpt_job.abort = 0;
    WindowState* w = app ? app->window : nullptr;
    // An existing abort window is kept. If none can be created, the job goes on without one.
    if (w && !w->print_abort) {
        w->print_abort = CreateDialog(w->instance, "PRINTABORTDLG", w->main, rpt_print_abort_dialog);
        if (w->print_abort) {
            ShowWindow(w->print_abort, SW_SHOWNORMAL);
            UpdateWindow(w->print_abort);
        }
    }
    // The abort procedure dispatches messages for the main window too; disabling it keeps the user
    // from starting commands in the middle of a print.
    if (w && w->main)
        EnableWindow(w->main, FALSE);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // A height of 40 with a leading of 5 gives 45, so 3300 printable units make 73 lines. The
    // floor of 1 guards the division if the metrics could not be read.
    int h = tm.tmHeight + tm.tmExternalLeading;
    if (h <= 0)
        h = 1;
    *line_height = h;
    *lines_per_page = GetDeviceCaps(dc, VERTRES) / h;
    if (*lines_per_page < 1)
        *lines_per_page = 1;
    return dc;
}

void rpt_print_end(AppState* app, HDC dc)
{
    WindowState* w = app ? app->window : nullptr;
    // Enabled before the abort window goes, as Windows would otherwise activate some other window
    // when it closes.
    if (w && w->main)
        EnableWindow(w->main, TRUE);
    if (w && w->print_abort) {
        DestroyWindow(w->print_abort);
        w->print_abort = nullptr;
    }
    if (dc)
        DeleteDC(dc);
    g_rpt_job.app = nullptr;
}

namespace {

void rpt_text_at(HDC dc, int line, int height, const char* text)
{
    if (text && *text)
        TextOut(dc, 0, line * height, text, int(std::strlen(text)));
}

}  // namespace

// The first page gets no header from here, because the text starts with its own headings; header
// and rule open the later pages.
int rpt_print_lines(AppState* app, const char* document, const char* header, const char* rule,
                    const TextLineList* lines)
{
    int height = 0, per_page = 0;
    HWND owner = app && app->window ? app->window->main : nullptr;
    HDC dc = rpt_print_begin(app, owner, document, &height, &per_page);
    if (!dc)
        return 0;
    int ok = 1;
    int n = 1;
    for (const TextLine* line = lines->first; line; line = line->next) {
        rpt_text_at(dc, n, height, line->text);
        // The test for a next line avoids a last page with headings alone when the text ends
        // exactly at the page limit.
        if (n >= per_page && line->next) {
            if (EndPage(dc) <= 0 || rpt_print_aborted()) {
                ok = 0;
                break;
            }
            StartPage(dc);
            rpt_text_at(dc, 1, height, header);
            rpt_text_at(dc, 2, height, rule);
            n = 3;
        } else {
            ++n;
        }
    }
    // The last page is still open here, so it is ended before the document. An empty text prints
    // one blank page.
    if (ok && !rpt_print_aborted())
        ok = EndPage(dc) > 0 && EndDoc(dc) > 0;
    else
        ok = 0;
    // A cancelled or failed job is taken back from the spooler.
    if (!ok)
        AbortDoc(dc);
    rpt_print_end(app, dc);
    return ok;
}

// ---- report windows ---------------------------------------------------------------

void rpt_view_show(HWND dialog, const RptView* view)
{
    // Control numbers run ten to a row: row 2, column 3 is kRptCell + 23, so a view can have at
    // most ten columns. Rows past the end are written as blanks to remove what stood there before
    // scrolling.
    for (int r = 0; r < kRptRows; ++r) {
        const int row = view->top + r;
        for (int c = 0; c < view->columns; ++c) {
            const char* text = row < view->rows ? view->cell(view->record, row, c) : "";
            SetDlgItemText(dialog, kRptCell + 10 * r + c, text ? text : "");
        }
    }
}

void rpt_view_reset(HWND dialog, RptView* view)
{
    view->top = 0;
    // The last page stays full: max is the top row at which the final row stands at the bottom. It
    // is -1 when there are fewer rows than the window shows.
    view->max = view->rows - kRptRows;
    if (view->max < 0)
        view->max = -1;
    HWND bar = GetDlgItem(dialog, kRptScroll);
    // No redraw here, since SetScrollPos draws the bar next.
    SetScrollRange(bar, SB_CTL, 0, view->max > 0 ? view->max : 0, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    rpt_view_show(dialog, view);
}

// Gives the new top row, or -1 for a code that does not move the view. With top 8, page 10 and max
// 12, a page down reaches 18 and is held at 12.
int rpt_scroll_target(int top, int code, int position, int page, int max)
{
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = position; break;
    default: return -1;
    }
    // The upper limit comes first, so that a max of -1 still ends at 0.
    if (top > max)
        top = max;
    return top < 0 ? 0 : top;
}

void rpt_view_scroll(HWND dialog, RptView* view, int code, int position)
{
    const int top = rpt_scroll_target(view->top, code, position, kRptRows, view->max);
    if (top < 0)
        return;
    view->top = top;
    SetScrollPos(GetDlgItem(dialog, kRptScroll), SB_CTL, top, TRUE);
    rpt_view_show(dialog, view);
}

// Needs view->name whenever there are rows. Unless all is set, a name already in the box is left
// out; CB_FINDSTRINGEXACT ignores case, so "GND" and "gnd" count as one.
void rpt_view_fill_goto(HWND dialog, const RptView* view, int all)
{
    HWND box = GetDlgItem(dialog, kRptGoto);
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (int r = 0; r < view->rows; ++r) {
        const char* name = view->name(view->record, r);
        if (!name || !*name)
            continue;
        if (!all && SendMessage(box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name)) != CB_ERR)
            continue;
        SendMessage(box, CB_ADDSTRING, 0, LPARAM(name));
    }
    SendMessage(box, CB_SETCURSEL, 0, 0);
}

namespace {

// Goes to the first row of that name, even when several share it. The view's max still applies, so
// a row near the end may not reach the top.
void rpt_view_goto_name(HWND dialog, RptView* view, const char* name)
{
    for (int r = 0; r < view->rows; ++r) {
        const char* row_name = view->name(view->record, r);
        if (row_name && str_icompare(row_name, name) == 0) {
            rpt_view_scroll(dialog, view, SB_THUMBPOSITION, r);
            return;
        }
    }
}

}  // namespace

void rpt_view_goto_command(HWND dialog, RptView* view, int notification)
{
    HWND box = GetDlgItem(dialog, kRptGoto);
    char name[kLineTextMax + 1] = "";
    // At this moment the edit field may still hold the old text, so the name is taken from the
    // list by index.
    if (notification == CBN_SELCHANGE) {
        const LRESULT i = SendMessage(box, CB_GETCURSEL, 0, 0);
        if (i == CB_ERR)
            return;
        SendMessage(box, CB_GETLBTEXT, WPARAM(i), LPARAM(name));
        rpt_view_goto_name(dialog, view, name);
    } else if (notification == CBN_KILLFOCUS) {
        // Leaving the box accepts typed text, which may match no entry.
        GetDlgItemText(dialog, kRptGoto, name, int(sizeof name));
        // an entry equal to the text, without regard to case
        LRESULT i = CB_ERR;
        const LRESULT n = SendMessage(box, CB_GETCOUNT, 0, 0);
        char entry[kLineTextMax + 1];
        for (LRESULT k = 0; k < n && i == CB_ERR; ++k) {
            entry[0] = '\0';
            SendMessage(box, CB_GETLBTEXT, WPARAM(k), LPARAM(entry));
            if (str_icompare(entry, name) == 0)
                i = k;
        }
        // Unknown text beeps and takes both the box and the view back to the start.
        if (i == CB_ERR) {
            MessageBeep(0);
            SendMessage(box, CB_SETCURSEL, 0, 0);
            rpt_view_scroll(dialog, view, SB_THUMBPOSITION, 0);
            return;
        }
        SendMessage(box, CB_SETCURSEL, WPARAM(i), 0);
        rpt_view_goto_name(dialog, view, name);
    }
}

// Null stands for a cancelled dialog as well as an empty path.
const char* rpt_ask_save_path(AppState* app, HWND dialog)
{
    const char* path = ui_file_dialog_modal(app, dialog, 1006, 1);
    return path && *path ? path : nullptr;
}

// While a macro runs, no dialog opens and 1 is returned, so the macro is not held up by a modal
// window. Otherwise the call lasts until the dialog closes; the feedback erased before it is drawn
// again only after the cursor has moved to the view's centre.
int rpt_command(AppState* app, const char* status, const char* template_name, DLGPROC proc)
{
    if (app->command && app->command->macro_running)
        return 1;
    ui_feedback_erase(app);
    ui_status_message(app, status);
    ui_dialog_modal(app->window ? app->window->instance : nullptr, template_name,
                    app->window ? app->window->main : nullptr, proc);
    if (app->command)
        app->command->done = 1;
    ui_cursor_to_view_center(app);
    ui_feedback_redraw(app);
    return 1;
}

// The dialog is ended first, so the message belongs to the application and not to a window about
// to close. A null text brings status text 7.
void rpt_window_refuse(AppState* app, HWND dialog, const char* text, const char* caption)
{
    EndDialog(dialog, 0);
    ui_message_box(app, text ? text : msg_status_text(7), caption);
}

int rpt_window_enter(HWND dialog)
{
    return ui_dlg_next_ctl(dialog);
}

// Returns 1 when the id was one of the shared buttons, even if the user then cancelled the file
// dialog, and 0 to let the caller handle it.
int rpt_window_buttons(HWND dialog, int id, const RptButtons& b)
{
    switch (id) {
    case kRptSave:
        if (const char* path = rpt_ask_save_path(b.app, dialog))
            cmd_macro_post(b.app, b.save_id, b.a1, b.a2, b.a3, 0, 0, path);
        return 1;
    case kRptPrint:
        // Without print options the macro gets zeros, whatever a1 to a3 hold; saving passes them
        // in either case.
        if (b.print_options)
            cmd_macro_post(b.app, b.print_id, b.a1, b.a2, b.a3, 0, 0, "");
        else
            cmd_macro_post(b.app, b.print_id, 0, 0, 0, 0, 0, "");
        return 1;
    case IDOK:
        // Enter arrives as IDOK and moves to the next control instead of closing the window.
        rpt_window_enter(dialog);
        return 1;
    case kRptClose:
    case IDCANCEL:
        // The window's data is released while the dialog still exists.
        if (b.forget)
            b.forget();
        EndDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

LRESULT rpt_window_proc(RptWindow* w, HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        w->init(w, dialog);
        return TRUE;
    case WM_VSCROLL:
        // cell is null until rpt_window_show has supplied a view, and again after closing.
        if (w->view.cell)
            rpt_view_scroll(dialog, &w->view, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // The record is freed here, which is why the buttons below get no forget function.
        // Clearing record and view keeps late messages, such as the Goto box losing focus as the
        // dialog closes, from reaching freed data.
        if (id == kRptClose || id == IDCANCEL) {
            if (w->free_record)
                w->free_record(w->record);
            w->record = nullptr;
            w->view = RptView{};
        }
        int a[3] = {0, 0, 0};
        // Also runs on closing, when record is already null, so the callback must not depend on
        // it.
        if (w->options)
            w->options(w, &a[0], &a[1], &a[2]);
        if (rpt_window_buttons(dialog, id, RptButtons{w->app, w->save_id, w->print_id, a[0], a[1], a[2],
                                                      w->print_options, nullptr}))
            return TRUE;
        if (id == kRptGoto && w->record && w->view.name)
            rpt_view_goto_command(dialog, &w->view, HIWORD(wp));
        else if (w->command)
            w->command(w, dialog, id, HIWORD(wp));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The view is copied into w, but the record it points to must last as long as the window. record
// in w is not set here; the init callback has to do that, or Goto commands are not handled as
// such.
void rpt_window_show(RptWindow* w, HWND dialog, const ReportHead* head, const RptView& view, int all)
{
    SetDlgItemText(dialog, kRptProject, head->project);
    SetDlgItemText(dialog, kRptDate, head->date);
    w->view = view;
    rpt_view_fill_goto(dialog, &w->view, all);
    rpt_view_reset(dialog, &w->view);
}
