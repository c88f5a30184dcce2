// Printing and plotting: the printer set-up record and its files, the pen
// colours, the plot list, the print dialog and the print jobs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/display.h"
#include "plat/types.h"

// ---- the printer set-up record ---------------------------------------------

// Integer overrides and a missing device mode hold this value.
constexpr std::int32_t kPrinterNoMode = -32768;
// Device modes larger than this are taken as damage.
constexpr std::int32_t kPrinterModeMax = 65536;

// One selected printer. The first kPrinterRecordSize bytes are the layout of
// its files ("printer.dm", "plotter.dm" ...); the device-mode bytes are held
// behind `mode`, never in the file's placeholder word.
struct PrinterSetup {
    char device[256];
    char driver[256];
    char port[256];              // empty: the device's first port
    std::uint8_t check;          // 8-bit sum of the device-mode bytes
    std::uint8_t reserved[3];
    std::int32_t mode_size;      // dmSize + dmDriverExtra; kPrinterNoMode when none
    std::uint32_t mode_word;     // the file's placeholder: written 0, ignored on reading
    std::uint8_t* mode;          // malloc'ed device-mode bytes, mode_size of them; null when none
};
static_assert(offsetof(PrinterSetup, check) == 768, "printer file layout");
static_assert(offsetof(PrinterSetup, mode_size) == 772, "printer file layout");
static_assert(offsetof(PrinterSetup, mode) >= std::size_t(kPrinterRecordSize), "printer file layout");

// A bare file name is taken in the settings file's folder.
void prn_file_path(const char* file_name, char* out, int size);
// 1 when `size` is a device-mode size the files may hold: the device mode's
// own header fits, at most kPrinterModeMax and no more than `available`.
int printer_mode_size_ok(std::int32_t size, long long available);
// Drops the record's device mode.
void printer_mode_drop(PrinterSetup* record);
// Replaces the record's device mode by a copy of `size` bytes (0 when no
// memory; the record then holds none).
int printer_mode_take(PrinterSetup* record, const void* bytes, std::int32_t size);

// ---- the program's printer set-up ("plotter.dm" and the "Plotter" keys) ----

// What the print dialog shows of the paper; sizes in tenths of a millimetre.
struct PaperInfo {
    char name[64];
    std::int32_t paper_height, paper_width;
    std::int32_t printable_height, printable_width;
    std::int32_t header_height;  // one text line of the page header
    std::int32_t unit;           // 1 inches, 2 millimetres
};

// One row of the paper table (DMPAPER 1..68).
struct PaperSize {
    const char* name;
    std::int32_t width, height;  // tenths of a millimetre
    std::int32_t unit;           // 1 inches, 2 millimetres
};
constexpr int kPaperSizes = 68;
// The row of a DMPAPER value; null outside 1..68.
const PaperSize* prn_paper_size(int dmpaper);

constexpr int kPrnPens = 16;
constexpr int kPrnColourMode = 1, kPrnMonoMode = 2, kPrnPlotterMode = 3;

PrinterSetup* prn_setup();
int prn_setup_load();
void prn_setup_save();
int prn_setup_dialog(plat::HWND owner);
plat::HDC prn_create_dc();
void prn_paper_info(PaperInfo* out);
// "%s [%s x %s]": the paper name, printable width and height in the unit.
char* prn_paper_text(const PaperInfo* info, char* out, int size);
int prn_check_printer(plat::HWND owner);
// from an information context of the set-up's device: 3 plotter, 1 more
// than 4 colours, else 2; also stored as the colour mode
int prn_colour_mode_detect();
std::uint32_t prn_pen_colour(int pen);
void prn_pen_colour_set(int pen, std::uint32_t colour);
void prn_pen_colours_default();
void prn_pen_colours_from_palette();
int prn_colour_dlg(plat::HINSTANCE instance, plat::HWND owner);

const char* prn_device();
void prn_device_set(const char* name);
const char* prn_port();
void prn_port_set(const char* port);
int prn_port_is_file();
std::int32_t prn_orientation();
void prn_orientation_set(std::int32_t value);
std::int32_t prn_paper_size_override();
void prn_paper_size_set(std::int32_t value);
std::int32_t prn_paper_bin();
void prn_paper_bin_set(std::int32_t value);
int prn_header();
void prn_header_set(int on);
int prn_colour_mode();
void prn_colour_mode_set(int mode);
// 1 when the set-up was never saved ("DmSet" missing)
int prn_never_configured();

void prn_setup_backup();
void prn_setup_restore();
void prn_setup_backup_free();
// "Setup printer": printer check, set-up dialog, save.
int prn_setup_cmd(AppState* app);
// Records and runs the five set-up macro commands with the current values.
void prn_record_setup(AppState* app);
// Drops the set-up's device mode and names (end of run, tests).
void prn_setup_free();
