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

// ---- the plot list ----------------------------------------------------------

constexpr int kPlotNameSize = 20;
constexpr std::int32_t kPlotOn = 1, kPlotOff = 2;
// The gap the tile layout keeps between entries and at the page's edges
// (a quarter of an inch).
constexpr std::int32_t kPlotTileGap = 3175000;

// One layer or composite to print. On/off fields are kPlotOn or kPlotOff.
struct PlotEntry {
    PlotEntry* next;
    char name[kPlotNameSize];         // layer or composite name, cut to 19 characters
    std::int32_t id;                  // layer number, or -1 - composite number
    std::int32_t selected;
    std::int32_t draw_pen, flash_pen;  // pen indexes 0..15
    std::int32_t centre;              // on: centred on the page; off: the offsets
    std::int32_t fit;                 // on: fitted to the page; off: the scale
    std::int32_t rotate, align, mirror;
    std::int32_t offset_x, offset_y;  // position on the page, database units
    std::int32_t width, height;       // extents of the entry's own data
    std::int32_t aligned_width, aligned_height;
    double scale;                     // printed size / true size
};
struct PlotList {
    PlotEntry* first;
    PlotEntry* last;
};

// Fields reached by id (plot_get / plot_set).
enum PlotField {
    kPlotSelected, kPlotDrawPen, kPlotFlashPen, kPlotCentre, kPlotFit, kPlotRotate, kPlotAlign, kPlotMirror,
    kPlotOffsetX, kPlotOffsetY, kPlotWidth, kPlotHeight, kPlotAlignedWidth, kPlotAlignedHeight,
};

// 1 (also when the id is already listed: nothing added), 0 without memory.
int plot_list_add(PlotList* list, std::int32_t id, const char* name, std::int32_t selected, std::int32_t width,
                  std::int32_t height, std::int32_t aligned_width, std::int32_t aligned_height);
void plot_list_free(PlotList* list);
PlotEntry* plot_find(PlotList* list, std::int32_t id);
int plot_count_selected(PlotList* list);
// "%d:%s" with the layer number + 1, "C%d:%s" for a composite
char* plot_entry_label(const PlotEntry* entry, char* out, int size);
// A field of the entry with the id; 2 (on/off fields), -1 (the others) for an
// id not listed. Setting an unlisted id does nothing.
std::int32_t plot_get(PlotList* list, std::int32_t id, PlotField field);
void plot_set(PlotList* list, std::int32_t id, PlotField field, std::int32_t value);
double plot_scale(PlotList* list, std::int32_t id);  // 1.0 for an id not listed
void plot_scale_set(PlotList* list, std::int32_t id, double scale);
// Deselecting also centres off and zeroes the offsets.
void plot_set_selected(PlotList* list, std::int32_t id, std::int32_t selected);
// The first selected entry's id from `id` onward, else from the start; -1.
std::int32_t plot_first_selected(PlotList* list, std::int32_t id);
// Page sizes: aligned (when align is on) or own, scaled, each swapped when
// the entry is rotated.
void plot_size(const PlotEntry* entry, std::int32_t* w, std::int32_t* h);
void plot_data_size(const PlotEntry* entry, std::int32_t* w, std::int32_t* h);
void plot_scaled_size(const PlotEntry* entry, std::int32_t* w, std::int32_t* h);
// One common scale and offsets that put the selected entries side by side
// on a page of page_w x page_h database units.
void plot_tile_layout(PlotList* list, std::int32_t page_w, std::int32_t page_h);

// The print job list the macro commands build and the print commands read.
PlotList* plot_job_list();

// "OutputAllDataInBlack" of "Plotter".
int prn_all_black();
void prn_all_black_set(int on);
int prn_all_black_load();
void prn_all_black_save();

// The macro commands' per-layer settings, taken by each added layer.
struct PlotMacroSettings {
    std::int32_t fit = kPlotOff;
    double scale = 1.0;
    std::int32_t rotate = kPlotOff, mirror = kPlotOff, centre = kPlotOff, align = kPlotOff;
    std::int32_t offset_x = 0, offset_y = 0;
    std::int32_t draw_pen = 0, flash_pen = 0;
};
PlotMacroSettings* plot_macro_settings();
void plot_macro_settings_reset();
// The Print command ("Print...").
int prn_command(AppState* app);

// The print dialog ("GPLOTDLG") on the Print command's list.
struct PlotDialogResult {
    int ok = 0;        // PLOT! pressed
    int multiple = 0;  // plot across several pages
    int separate = 0;  // one sheet per entry
    int filled = 1;    // print filled features
};
PlotDialogResult prn_dialog_run(AppState* app, PlotList* list, std::int32_t current);
plat::LRESULT prn_dialog(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
void prn_dialog_update(plat::HWND dlg, std::int32_t id);
// The preview's paper and printable rectangles (dialog client pixels) and its
// scale in tenths of a millimetre per pixel, from control 1000 and the paper.
void prn_preview_page(plat::HWND dlg, plat::RECT* paper, plat::RECT* printable, double* scale);
// Pens of every listed layer of the open dialog by the colour mode.
void prn_default_pens(AppState* app);
// 0: stay in the dialog; 1: print (the multiple-pages answer set).
int prn_off_page_check(plat::HWND dlg);
int prn_pages_needed();
// A port or path cut to 47 characters, its first component and its last kept.
void prn_path_shorten(const char* path, char* out, int size);
// Forgets the last entry picked in the preview.
void prn_dialog_forget_hit();

// The templates of this folder's dialogs.
void res_register_prn_templates();

// ---- printing the job list ---------------------------------------------------

// One printer page of a document.
struct PrintPage {
    plat::HDC dc;
    std::int32_t dpi;        // device units per inch, the same in x and y
    std::int32_t y_up;       // always 0: device y grows downward
    std::int32_t width_px;   // printable width in device units
    std::int32_t height_px;  // printable height in device units
};

// One page of a plot split into pages.
constexpr std::int32_t kTileLeft = 1, kTileAbove = 2, kTileRight = 4, kTileBelow = 8;
struct PrintTile {
    std::int32_t column, row;
    std::int32_t x_offset, y_offset;  // the plot's top-left corner relative to this page
    std::int32_t neighbours;          // kTileLeft ...
};

std::int32_t prn_px_to_db(const PrintPage* page, double px);
std::int32_t prn_db_to_px(const PrintPage* page, double db);
// 0 "centerline", 1 "fill", 2 "outline"; anything else 1
int prn_fill_mode(const char* text);
int prn_page_open(PrintPage* page);
int prn_dc_square_units(plat::HDC dc);
int prn_doc_start(AppState* app, plat::HDC dc, const char* name);
void prn_doc_end(AppState* app, plat::HDC dc);
void prn_progress_layer(const char* name);
int prn_abort_requested();
// "%s V %s : %s - %s": editor, version, date (or a title), design file
char* prn_header_text(AppState* app, const char* middle, char* out, int size);
void prn_header_print(AppState* app, plat::HDC dc, const char* text, std::int32_t id, int per_layer);
void prn_page_header(AppState* app, plat::HDC dc, std::int32_t id, int per_layer);
void prn_header_scaled(AppState* app, plat::HDC dc, std::int32_t id, int per_layer, double scale);
int prn_selected_extents(AppState* app, Box* out);
void prn_fit_to_page(std::int32_t id, const PrintPage* page);
void prn_centre_on_page(std::int32_t id, const PrintPage* page);
void prn_entry_page_rect(std::int32_t id, const PrintPage* page, plat::RECT* out);
void prn_job_fill(AppState* app, std::int32_t id, const PrintPage* page, PrintJob* job, int fill_mode);
void prn_draw_entry(AppState* app, std::int32_t id, PrintJob* job);
void prn_plot_entry(AppState* app, const PrintPage* page, int fill_mode, std::int32_t id);
void prn_tiles_extents(Box* out);
int prn_tiles_count(const PrintPage* page, std::int32_t w, std::int32_t h, int* columns, int* rows);
int prn_tiles_table(const PrintPage* page, std::int32_t w, std::int32_t h, int columns, int rows);
int prn_tiles_make(const PrintPage* page);
const PrintTile* prn_tile(int index);
void prn_tiles_free();
void prn_tile_marks(const PrintPage* page, int index);
void prn_plot_tile(AppState* app, const PrintPage* page, int fill_mode, int index, std::int32_t id);
int prn_plot_separate(AppState* app, const char* fill);
int prn_plot_same(AppState* app, const char* fill);
int prn_plot_multi_separate(AppState* app, const char* fill);
int prn_plot_multi_same(AppState* app, const char* fill);

// ---- drawing an output job ---------------------------------------------------

struct DrawCtx;
struct FlashImage;
struct GdiCache;
struct StepDrawState;
// The drawing context of a job: the job's device, transform and colours.
void draw_ctx_job_begin(AppState* app, DrawCtx* ctx, ViewXform* xform, StepDrawState* step, GdiCache* cache,
                        PrintJob* job);
// The layer with that number in the context's colours; 0 when the design
// has no such layer (none is made).
int draw_job_one_layer(AppState* app, int number, DrawCtx* ctx, FlashImage* table);
int draw_job_layer(AppState* app, PrintJob* job);
// Nothing when the design has no composite with the job's number.
int draw_job_composite(AppState* app, PrintJob* job);
