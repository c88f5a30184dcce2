// The HPGL and HP-GL/2 interpreter: reader state, parameters, the command
// table and the coordinate pipeline shared by the command handlers and the
// import driver.
#pragma once

#include <cstddef>
#include <vector>

#include "model/import_guard.h"

struct AppState;

struct HpglParam {
    double value;
    char* text; // a quoted text (heap copy), or null for a number
    HpglParam* next;
};

struct HpglPen {
    int number;
    double width; // plotter units
};

struct HpglAperture {
    double width; // plotter units
    int index;    // D-code table index
};

struct HpglPolyPoint {
    double x, y; // plotter units
    int down;
};
using HpglSubPoly = std::vector<HpglPolyPoint>;

// one per import; the input is the file read whole
struct HpglReader {
    AppState* app;
    const unsigned char* data;
    std::size_t size, pos;
    // mode flags
    int relative, pen_down, poly_mode, measuring, new_path, edge_drawn, seen_in, drawing, pen_up, ip_two,
        seen_sc, empty_rect;
    int pe_absolute_next, pe_fraction;
    int terminator;
    int pen, pen_index;
    int scaling;
    double win_xmin, win_ymin, win_xmax, win_ymax;
    int attr;
    double rotation;
    int width_unit; // 0 metric, 1 relative
    double cur_x, cur_y;
    double p1x, p1y, p2x, p2y;
    double page_x, page_y, size_x, size_y;
    // extents in 1e-5 inch
    double ext_xmin, ext_ymin, ext_xmax, ext_ymax;
    int ext_set, not_fit;
    int not_fit_line; // the line of the first point beyond the database
    int user_scale;
    double user_factor, user_off_x, user_off_y;
    double max_text_height; // centimetres
    std::vector<HpglPen> pens;
    std::vector<HpglAperture> apertures;
    HpglSubPoly sub;
    std::vector<HpglSubPoly> subs;
    // the driver's: the file set IP or PS; the sheet's P2 the reset uses;
    // mnemonics found in the table
    int seen_ip, seen_ps;
    double sheet_p2x, sheet_p2y;
    int known_commands;
    // what the run saw of the input's soundness: the first byte that is no
    // part of any command (a byte of another kind of file) and where, and
    // whether the input ends inside a label, comment, quoted text or
    // encoded polyline (a cut file)
    int bad_seen, bad_byte;
    std::size_t bad_at;
    int cut;
    // the first letter that begins no mnemonic (a letter alone: a command's
    // numbers spoilt) and the line it is on
    char bad_command[3];
    int bad_command_line;
    // the command being read (its mnemonic) and the first damage found in
    // a command's parameters: a value missing, a count the command does not
    // take, a number that is not one
    char command[3];
    ImportFault fault;
    // the line count up to a place, kept by hpgl_line
    mutable std::size_t line_pos;
    mutable int line_count;
};

constexpr int kHpglEof = -1;
constexpr int kHpglNumberChars = 256; // a number's text; a longer one is damage
constexpr int kHpglQuotedChars = 159;
constexpr int kHpglLabelChars = 158;
// the parameter range: a value beyond it is an out-of-range parameter
constexpr double kHpglParamMin = -1073741824.0;
constexpr double kHpglParamMax = 1073741823.0;
// the pens SP, PW and PE select: the largest palette holds 32768
constexpr int kHpglPenMax = 32767;
// the largest magnitude of an angle (sweep, start, rotation) in degrees: ten
// turns; a plot's angles lie within one or two
constexpr double kHpglAngleLimit = 3600.0;
// the fractional bits of an encoded polyline
constexpr int kHpglFractionMax = 31;
constexpr double kHpglFitLimit = 5629921.0; // the database limit in 1e-5 inch
constexpr double kHpglTolerance = 0.00001;

int hpgl_peek(HpglReader* r);
int hpgl_get(HpglReader* r);
// parameters up to the next letter, ESC, ";" (read) or the end; 0 when a
// node could not be made (the list then ends early). A value missing
// between separators or a malformed number is noted in r->fault.
int hpgl_read_params(HpglReader* r, HpglParam** out);
// notes damage in the current command's parameters (the first stands)
void hpgl_fault(HpglReader* r, const char* what);
// true when v (finite) lies within the parameter range
bool hpgl_param_in_range(double v);
// notes the number written as text as beyond the parameter range
void hpgl_range_fault(HpglReader* r, const char* text);
void hpgl_free_params(HpglParam* list);
int hpgl_param_count(const HpglParam* list);
void hpgl_reset(HpglReader* r);
double hpgl_reduce_angle(double angle);
// plotter units to the 1e-5 inch of the output (steps 3 to 5); widens the
// extents when drawn
void hpgl_to_out(HpglReader* r, double px, double py, int drawn, double* ox, double* oy);
// user units to plotter units (scaling and rotation)
void hpgl_user_to_plotter(HpglReader* r, double x, double y, double* px, double* py);
// a PW width in plotter units (metric x 40, relative of the P1-P2 diagonal)
double hpgl_pen_width_units(HpglReader* r, double w);
// the D-code of the current pen's aperture
int hpgl_pen_dcode(HpglReader* r);
// the D-code of a Round aperture of the width in plotter units
int hpgl_width_dcode(HpglReader* r, double width);
// one coordinate pair of PA, PR, PD, PU and PE (absolute user units)
void hpgl_pair(HpglReader* r, double x, double y);
// a command handler by its two upper-case letters, or null
using HpglHandler = int (*)(HpglReader*);
HpglHandler hpgl_find_command(const char* mnemonic);
// the mnemonic loop over the whole input; notes bad bytes and a cut end
void hpgl_run(HpglReader* r);
// notes a byte read outside a label, comment or encoded polyline that no
// command can hold
void hpgl_note_byte(HpglReader* r, int c);
// the line (from 1) the reader has come to
int hpgl_line(const HpglReader* r);
// reader over a buffer (not copied); reset done
void hpgl_reader_init(HpglReader* r, AppState* app, const unsigned char* data, std::size_t size);
// P2 of the sheet sizes of the size dialog, index 0 to 4
constexpr int kHpglSheets = 5;
void hpgl_sheet_p2(int sheet, double* x, double* y);
