// The program's one selected printer: the record kept in "printer.dm" and
// the fit scale of a printout of the display.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/display.h"
#include "display/print/prn.h"
#include "plat/types.h"

struct AppState;

// The selected printer.
PrinterRecord* printer_record();
// 1 when a device-mode size read from the file cannot be right: negative
// other than kPrinterNoMode, or more than the bytes that follow the record.
int printer_mode_size_damaged(std::int32_t size, long long bytes_following);
// 1 when the record holds a device mode that matches its check byte
int printer_record_intact(const PrinterRecord* record);
int printer_load(plat::HWND main_window);
int printer_default_select(PrinterRecord* record);
void printer_save();
// The scale that fits a view of view_w x view_h database units on a page of
// page_w x page_h device pixels at dpi, rounded down to hundredths.
double print_fit_scale(std::int32_t page_w, std::int32_t page_h, int dpi, std::int32_t view_w, std::int32_t view_h);

// Printing the display (frame/print_display.cpp).
// Looks the record's printer up among the system's devices: driver and port
// taken over when they changed, the default printer when it is not listed.
int printer_check_current(PrinterRecord* record);
// The print dialog over the selected printer (none while a macro plays);
// the printer's device context, null when cancelled.
plat::HDC print_dialog(AppState* state, plat::HWND owner);
// Prints the current editor's display on one page: 0 done, 1 failed.
int print_display(AppState* state);
// The printer's device context and resolution print_display uses (the
// display subsystem's by default); tests put their own in, null restores.
using PrintDcFn = plat::HDC (*)();
using PrintResolutionFn = int (*)(plat::HDC dc);
void print_set_device_source(PrintDcFn create, PrintResolutionFn resolution);
// Draws the current editor on a page of w x h device pixels, every view
// switched to the page for the drawing and put back afterwards.
void print_render(AppState* state, plat::HDC dc, std::int32_t w, std::int32_t h);
// Caption and text of the abort window while it is open.
void print_set_title(const char* text);
void print_set_status(const char* text);
// The abort window of the print jobs of the display subsystem: opened
// (disabled, with the abort procedure on dc), enabled with the main window
// disabled while the document spools, closed at the end (failed: also after
// a cancel); the progress line.
int print_abort_open(AppState* state, plat::HDC dc, const char* title);
void print_abort_spooling(AppState* state);
void print_abort_close(AppState* state, int failed);
void print_set_progress(const char* text);
// 1 once the user cancelled the running print job.
int print_abort_requested();
// Sets editor e's view to show width x height database units with the
// drawing area's aspect; the resulting view size goes to out_w, out_h.
void view_fit_size(AppState* state, double width, double height, int e, std::int32_t* out_w, std::int32_t* out_h);
