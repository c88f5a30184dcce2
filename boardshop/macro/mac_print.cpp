// Line printing of macros: the printer chosen with Setup Printer and kept in
// "lprint.dm", and the print job of a run that puts text on pages in a
// fixed-pitch font with its own handling of tabs, line feeds, carriage
// returns, form feeds, line wrap and page breaks.
#include <cmath>
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/print/prn.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"

using namespace plat;

namespace {

const char* const kMprnFile = "lprint.dm";
const char* const kMprnDocument = "Korvel Macro Language";
// Characters the line buffer holds; a full buffer is printed at once.
constexpr int kMprnBufferChars = 255;
constexpr int kMprnTabBlanks = 8;

PrinterSetup g_mprn_settings{};
// While true, the shared settings above count as current and the file is not read again;
// mac_printer_forget resets it.
bool g_mprn_loaded = false;

// The print job of one run, hung on the run record.
struct MprnJob {
    HDC dc;
    HFONT font;
    // The font the DC had at first, put back at the end because a selected font must not be
    // deleted.
    HGDIOBJ previous_font;
    int line_height;
    int char_width;
    int page_width, page_height;
    // Where the buffered text starts, not where the next character goes. The two agree only while
    // the buffer is empty.
    int line_x;
    int y;
    char buffer[kMprnBufferChars + 1];
    int used;
};

void mprn_clear(PrinterSetup* s)
{
    printer_mode_drop(s);
    std::memset(s->device, 0, sizeof s->device);
    std::memset(s->driver, 0, sizeof s->driver);
    std::memset(s->port, 0, sizeof s->port);
    s->check = 0;
}

// The platform's default printer, names and device mode; the settings stay
// as they are when there is none.
void mprn_default_printer(PrinterSetup* s)
{
    std::string driver, name, port;
    DEVMODE mode{};
    if (!GetPrinterSetup(nullptr, &driver, &name, &port, &mode))
        return;
    str_copy_n(s->device, name.c_str(), sizeof s->device);
    str_copy_n(s->driver, driver.c_str(), sizeof s->driver);
    str_copy_n(s->port, port.c_str(), sizeof s->port);
    // A mode that gives no size counts as a plain DEVMODE. The size is then capped at the local
    // structure, since driver data beyond it was never fetched and copying it would read past the
    // end.
    const std::int32_t size = mode.dmSize ? std::int32_t(mode.dmSize) + mode.dmDriverExtra
                                          : std::int32_t(sizeof mode);
    printer_mode_take(s, &mode, size <= std::int32_t(sizeof mode) ? size : std::int32_t(sizeof mode));
}

// The driver and port listed for the device, when they differ.
void mprn_refresh_port(PrinterSetup* s)
{
    // An entry such as "winspool,Ne00:,15,45" gives driver "winspool" and port "Ne00:". Without a
    // comma the whole entry is the driver and the old port stays. Only the settings in memory
    // change, not the file.
    std::string entry = PrinterDevicesEntry(s->device);
    if (entry.empty())
        return;
    std::size_t comma = entry.find(',');
    std::string driver = entry.substr(0, comma);
    std::string port;
    if (comma != std::string::npos) {
        std::size_t next = entry.find(',', comma + 1);
        port = entry.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    }
    if (driver != s->driver || (!port.empty() && port != s->port)) {
        str_copy_n(s->driver, driver.c_str(), sizeof s->driver);
        if (!port.empty())
            str_copy_n(s->port, port.c_str(), sizeof s->port);
    }
}

MprnJob* mprn_job(MacroInterp* in)
{
    return static_cast<MprnJob*>(in->printer);
}

// Leaves line_x and y alone, so a caller that goes on printing must set the next start itself.
void mprn_flush(MprnJob* j)
{
    if (j->used > 0)
        TextOut(j->dc, j->line_x, j->y, j->buffer, j->used);
    j->used = 0;
    j->buffer[0] = '\0';
}

void mprn_new_page(MprnJob* j)
{
    EndPage(j->dc);
    StartPage(j->dc);
    // The font is selected again because some Windows versions reset the DC's attributes at
    // StartPage.
    SelectObject(j->dc, j->font);
    j->y = 0;
}

void mprn_new_line(MprnJob* j)
{
    j->y += j->line_height;
    // With lines of 100 and a page height of 6600, the 66th line feed brings y to 6600 and starts
    // a new page at 0.
    if (j->y >= j->page_height)
        mprn_new_page(j);
}

// Runs at the first print of a run. The job keeps its own DC, so a printer chosen later affects
// only the next job. On failure in->printer stays null and the next print tries again.
bool mprn_open(MacroInterp* in)
{
    mac_printer_load(&g_mprn_settings);
    mprn_refresh_port(&g_mprn_settings);
    const auto* mode = reinterpret_cast<const DEVMODE*>(g_mprn_settings.mode);
    HDC dc = CreateDC(g_mprn_settings.driver, g_mprn_settings.device, g_mprn_settings.port, mode);
    if (!dc)
        return false;
    auto* j = new MprnJob{};
    j->dc = dc;
    TEXTMETRIC current{};
    GetTextMetrics(dc, &current);
    // Ten points in device units: at 600 dpi 10 * 600 / 72 rounds to 83. The minus sign asks for
    // character height rather than cell height.
    const int height = -int(std::lround(10.0 * GetDeviceCaps(dc, LOGPIXELSY) / 72.0));
    j->font = CreateFont(height, 0, 0, 0, FW_DONTCARE, 0, 0, 0, current.tmCharSet, 0, 0, 0,
                         FIXED_PITCH | FF_MODERN, "Courier New");
    j->previous_font = SelectObject(dc, j->font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    j->line_height = tm.tmHeight + tm.tmExternalLeading;
    // At least 1, as with a zero width x would never advance and lines would never wrap.
    j->char_width = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    j->page_width = GetDeviceCaps(dc, HORZRES);
    j->page_height = GetDeviceCaps(dc, VERTRES);
    DOCINFO doc;
    doc.lpszDocName = kMprnDocument;
    StartDoc(dc, &doc);
    StartPage(dc);
    SelectObject(dc, j->font);
    in->printer = j;
    return true;
}

void mprn_char(MprnJob* j, int* x, char c)
{
    // Reaching the edge exactly also wraps: with width 50 and a page of 4800, the 96th character
    // finds x at 4750 and moves to the next line.
    if (*x + j->char_width >= j->page_width) {
        mprn_flush(j);
        j->line_x = 0;
        *x = 0;
        mprn_new_line(j);
    }
    // A full buffer is printed where it started and the text goes on after it.
    if (j->used == kMprnBufferChars) {
        mprn_flush(j);
        j->line_x = *x;
    }
    j->buffer[j->used++] = c;
    j->buffer[j->used] = '\0';
    *x += j->char_width;
}

}  // namespace

void mac_printer_load(PrinterSetup* settings)
{
    if (!settings)
        settings = &g_mprn_settings;
    if (settings == &g_mprn_settings && g_mprn_loaded)
        return;
    // Dropped before reading, so that the mode tested below is not one left from an earlier load.
    printer_mode_drop(settings);
    settings->check = 0;
    // A missing, damaged or mode-less file gives the default printer.
    if (!printer_file_read(settings, kMprnFile) || !settings->mode ||
        printer_check_sum(settings->mode, settings->mode_size) != settings->check) {
        mprn_clear(settings);
        mprn_default_printer(settings);
    }
    if (settings == &g_mprn_settings)
        g_mprn_loaded = true;
}

// Does not load anything: before the first load the fields are zero. The pointer is to the shared
// settings, which a later setup or forget changes.
const PrinterSetup* mac_printer_settings()
{
    return &g_mprn_settings;
}

void mac_printer_forget()
{
    mprn_clear(&g_mprn_settings);
    g_mprn_loaded = false;
}

int mac_printer_setup(AppState* state)
{
    mac_printer_load(&g_mprn_settings);
    PRINTDLG pd;
    pd.hwndOwner = state && state->window ? state->window->main : app_main_window();
    pd.hDevMode = static_cast<HGLOBAL>(printer_mode_handle(&g_mprn_settings));
    pd.hDevNames = static_cast<HGLOBAL>(
        printer_names_handle(&g_mprn_settings, g_mprn_settings.driver, g_mprn_settings.port));
    pd.Flags = PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    if (std::strcmp(g_mprn_settings.port, "FILE:") == 0)
        pd.Flags |= PD_PRINTTOFILE;
    int accepted = PrintDlg(&pd) ? 1 : 0;
    if (accepted) {
        if (!printer_mode_from_handle(&pd, &g_mprn_settings))
            printer_mode_drop(&g_mprn_settings);
        printer_names_from_handle(&pd, &g_mprn_settings);
        // Taken after the new mode is stored and before writing, because loading compares it with
        // the mode read back.
        g_mprn_settings.check = std::uint8_t(printer_check_sum(g_mprn_settings.mode, g_mprn_settings.mode_size));
        printer_file_write(&g_mprn_settings, kMprnFile);
    }
    // Freed through pd, whether accepted or not, since the dialog may have replaced the handles
    // passed in.
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    return accepted;
}

int cmd_macro_setup_printer(AppState* app, AppState*)
{
    mac_printer_setup(app);
    // The command counts as done even when the dialog was cancelled.
    if (app && app->command)
        app->command->done = 1;
    return 1;
}

// Returns 0 only when no job could be opened. Null text still opens the job but prints nothing.
int mac_lprint(MacroInterp* in, const char* text)
{
    if (!in->printer && !mprn_open(in))
        return 0;
    MprnJob* j = mprn_job(in);
    int x = j->line_x;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Unsigned, so that characters above 127 pass the test for printable ones instead of
        // turning negative.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\t':
            // A fixed run of blanks, not a tab stop: from column 3 it leads to column 11. It can
            // wrap in the middle.
            for (int i = 0; i < kMprnTabBlanks; ++i)
                mprn_char(j, &x, ' ');
            break;
        case '\n':
            mprn_flush(j);
            j->line_x = 0;
            x = 0;
            mprn_new_line(j);
            break;
        case '\f':
            mprn_new_page(j);
            break;
        case '\r':
            // y stays, so the text that follows prints over the same line.
            mprn_flush(j);
            j->line_x = 0;
            x = 0;
            break;
        default:
            if (c >= 32 && c != 127)
                mprn_char(j, &x, char(c));
            break;
        }
    }
    mprn_flush(j);
    // The next call continues on this line: after "ab" at width 50, "cd" starts at 100.
    j->line_x = x;
    return 1;
}

void mac_lprint_close(MacroInterp* in)
{
    MprnJob* j = in ? mprn_job(in) : nullptr;
    if (!j)
        return;
    SelectObject(j->dc, j->previous_font);
    DeleteObject(j->font);
    EndPage(j->dc);
    EndDoc(j->dc);
    DeleteDC(j->dc);
    delete j;
    // A second close then does nothing, and a later print opens a new job.
    in->printer = nullptr;
}

int mac_printer_print(MacroInterp* in, const char* text)
{
    return mac_lprint(in, text);
}

void mac_printer_close(MacroInterp* in)
{
    mac_lprint_close(in);
}
