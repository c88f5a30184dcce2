// The selected printer: loaded from "printer.dm" at start-up, the platform's
// default printer when that file is missing or damaged, saved after every
// confirmed print dialog; and the fit scale of a printout.
#include "frame/printer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "frame/plat_all.h"

namespace {

PrinterRecord g_printer{};
const char kPrinterFile[] = "printer.dm";

void printer_drop_mode(PrinterRecord* record)
{
    std::free(record->mode);
    record->mode = nullptr;
    record->mode_size = kPrinterNoMode;
}

}  // namespace

PrinterRecord* printer_record()
{
    return &g_printer;
}

int printer_mode_size_damaged(std::int32_t size, long long bytes_following)
{
    if (size == kPrinterNoMode)
        return 0;
    return size < 0 || size > bytes_following ? 1 : 0;
}

int printer_record_intact(const PrinterRecord* record)
{
    if (!record->mode || record->mode_size <= 0)
        return 0;
    return printer_check_sum(record->mode, record->mode_size) == record->check ? 1 : 0;
}

int printer_default_select(PrinterRecord* record)
{
    plat::PRINTDLG pd{};
    pd.Flags = plat::PD_RETURNDEFAULT;
    plat::BOOL ok = plat::PrintDlg(&pd);
    if (ok) {
        printer_mode_from_handle(&pd, record);
        printer_names_from_handle(&pd, record);
    }
    if (pd.hDevMode)
        plat::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        plat::GlobalFree(pd.hDevNames);
    return ok ? 1 : 0;
}

int printer_load(plat::HWND)
{
    printer_drop_mode(&g_printer);
    printer_file_read(&g_printer, kPrinterFile);
    g_printer.mode_word = 0;
    if (printer_record_intact(&g_printer))
        return 1;
    // No device mode, a size that cannot be right or a sum that does not
    // match: the platform's default printer.
    printer_drop_mode(&g_printer);
    g_printer.device[0] = 0;
    return printer_default_select(&g_printer);
}

void printer_save()
{
    if (g_printer.mode && g_printer.mode_size > 0)
        g_printer.check = std::uint8_t(printer_check_sum(g_printer.mode, g_printer.mode_size));
    g_printer.mode_word = 0;
    printer_file_write(&g_printer, kPrinterFile);
}

void printer_free()
{
    printer_drop_mode(&g_printer);
}

void print_startup(AppState* state)
{
    printer_load(state && state->window ? state->window->main : nullptr);
    plotter_init_from_settings();
    printer_probe();
}

double print_fit_scale(std::int32_t page_w, std::int32_t page_h, int dpi, std::int32_t view_w, std::int32_t view_h)
{
    if (dpi <= 0 || view_w <= 0 || view_h <= 0)
        return 0.0;
    double sx = double(page_w) * 12700000.0 / dpi / view_w;
    double sy = double(page_h) * 12700000.0 / dpi / view_h;
    double s = sx < sy ? sx : sy;
    // Down to hundredths; the small allowance keeps an exact 4.00 from
    // becoming 3.99 through the division's last bit.
    return std::floor(s * 100.0 + 1e-9) / 100.0;
}
