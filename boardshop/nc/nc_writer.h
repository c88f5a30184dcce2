// The record and output primitives the drill and mill program writers share:
// the output scale, zero-suppression forms, coordinate words with their
// absolute, incremental and modal forms, step-image placement with read-back,
// arc centres fitted after rounding, feed words and the ordered step list.
// Positions in database units; program integers as the output scale gives.
#pragma once

#include <cstdint>
#include <cstdio>

struct AppState;
struct DbPoint;
struct LayerRec;

// Database units per output base unit and the power of ten of the decimals.
struct NcOutputScale {
    double base;   // 500,000 per millimetre (metric), 12,700 per mil (inch)
    double power;  // metric 10^d; inch 10^(d - 3)
};
void nc_out_scale_init(NcOutputScale* scale, int metric, int decimals);
// value / base × power, half away from zero
std::int64_t nc_out_to_int(const NcOutputScale* scale, double value);
// n / power × base, half away from zero
std::int64_t nc_out_from_int(const NcOutputScale* scale, std::int64_t n);
// 1 when the scale gives numbers (its decimals made a finite, positive power)
int nc_out_scale_usable(const NcOutputScale* scale);
// the value moved onto the output grid; unchanged on a scale of no use
std::int32_t nc_out_snap(const NcOutputScale* scale, std::int32_t value);

// One export's writer, filled by the export driver.
struct NcWriter {
    AppState* state;
    std::FILE* stream;
    LayerRec* layer;
    std::int32_t board_only;       // 0: the board is stepped over the panel's images
    std::int32_t offset_x, offset_y;  // taken off every position before placement
    std::int32_t rot_cx, rot_cy;   // centre of the current step's rotation
    double angle;                  // degrees counter-clockwise
    std::int32_t trans_x, trans_y; // added after the rotation
    std::int32_t origin_x, origin_y;  // the design's anchor less the offset
    std::int32_t metric;
    std::int32_t decimal_resolution;  // 1,000 metric, 10,000 inch
    std::int32_t decimal_point;    // coordinates as decimal text
    std::int32_t coord_mode;       // 1 absolute, 2 incremental
    std::int32_t next_absolute;    // the next position absolute whatever the mode
    std::int32_t zero_suppression; // 0 leading, 1 trailing, 2 none
    std::int32_t integer_digits;
    std::int32_t decimal_digits;
    NcOutputScale scale;
    std::int32_t step_order;       // 0..7
    std::int32_t pattern;          // panel: the board once, then repeats
    std::int32_t tool_type;        // 1 all, 2 mill features, 3 drill features
    std::int32_t arc_form;         // 1 centre offsets, 2 radius
    char end_of_line;              // 10
    std::int32_t negate_ij;
    std::int32_t cur_x, cur_y;     // the last position as the file states it
    std::int32_t reset_on_tool_change;
    std::int32_t modal;            // unchanged coordinates left out
    std::int32_t write_both_once;
    std::int32_t slot;             // 1 drill, 2 mill
    std::int32_t tool_words[4];    // plunge, retract, spindle speed, maximum hits
    std::int32_t write_error;      // set at the first failed write
    std::int32_t reversed;         // arc and compensation directions swapped
    std::int32_t current_feed;     // database units per second
    std::int32_t feed_written;     // 0 until the first feed word
    std::int32_t format_stop;      // a value did not fit the number format
    // the slot's Excellon header settings
    std::int32_t exc_version;      // VER, 1..8
    std::int32_t exc_t00;          // T00 before the end
    std::int32_t exc_detect, exc_atc;
};

// Writes unless the error flag is set; a failed write calls nc_write_failed.
int nc_write_text(NcWriter* w, const char* text);
// Begins a line: every line of a program is started by this call.
int nc_write_eol(NcWriter* w);
// sets the error flag and reports the failed write
void nc_write_failed(NcWriter* w);
// An output integer as text into out (at least 32 bytes): mode 0 plain, 1
// zero-padded to width then trailing zeros cut (the first character kept),
// 2 zero-padded; another mode leaves out as it was. Widths 1..13.
char* nc_fmt_number(int mode, std::int64_t n, int width, char* out);
// a database value as the program states it (integer or decimal form)
char* nc_fmt_coord(NcWriter* w, std::int32_t value, char* out);
// the letter and the value; a value the number format cannot hold stops the
// export (error flag and format stop set, the word named in a message)
int nc_write_word(NcWriter* w, char letter, std::int32_t value);
// the position placed (offset, step rotation, translation) and read back
DbPoint nc_xform_round(NcWriter* w, std::int32_t x, std::int32_t y);
// the X and Y words of a position by the coordinate mode and the modal flag
int nc_write_xy(NcWriter* w, std::int32_t x, std::int32_t y);
// the centre offsets of an arc from the current point, refitted to the
// rounded end
DbPoint nc_arc_ij(NcWriter* w, DbPoint start, DbPoint end, DbPoint centre);
// the feed word's number (inches per minute or millimetres per second)
char* nc_fmt_feed(NcWriter* w, std::int32_t rate, char* out);
// a line "F…" when the feed changes; 0 stands for the default 21,166,600
int nc_write_feed(NcWriter* w, std::int32_t rate);
// the same word on the current line (a tool line)
int nc_write_feed_inline(NcWriter* w, std::int32_t rate);
constexpr std::int32_t kNcDefaultFeed = 21166600;  // 100 inches per minute

// The panel's step images in the writer's step order.
struct NcStep {
    NcStep* next;
    std::int32_t x, y;   // the image's location less the writer's offset
    double angle;
};
// the board placed by a step: turned about the origin, moved to the step
void nc_writer_set_step(NcWriter* w, const NcStep* step);
void nc_writer_clear_step(NcWriter* w);
void nc_writer_clear_offset(NcWriter* w);
NcStep* nc_step_list_build(NcWriter* w, int step_order);
void nc_step_list_free(NcStep* list);

// The tools an export uses: one entry per tool reference of the layer's
// table, in ascending export order (a new entry after every entry whose
// order is lower or equal). The driver's list A feeds the tool definitions
// and the included tool files, its copy B orders the body.
struct NcUsedTool {
    NcUsedTool* next;
    std::int32_t reference, number, order;
};
struct NcUsedTools {
    NcUsedTool* first;
    AppState* state;
    std::int32_t slot;
};
// appended in export order unless the reference is listed already
int nc_used_tools_add(NcUsedTools* list, std::int32_t reference, std::int32_t number, std::int32_t order);
NcUsedTool* nc_used_tools_find_ref(NcUsedTools* list, std::int32_t reference);
NcUsedTool* nc_used_tools_find_number(NcUsedTools* list, std::int32_t number);
// unlinks and frees one entry
int nc_used_tools_remove(NcUsedTools* list, NcUsedTool* entry);
int nc_used_tools_copy(NcUsedTools* target, const NcUsedTools* source);
void nc_used_tools_free(NcUsedTools* list);

// ---- path selection shared by the writers and the driver's questions ----
struct ListHead;
struct NcPath;
struct NcToolTable;
// {tool reference, tool type, wanted panel flag, mode}; the walk may move
// the mode from 1 to 2
struct NcPathSelector {
    std::int32_t reference, type, panel, mode;
};
// the path's kind fits the tool type (stops and messages as their nearest
// neighbour decides) and its tool is the selector's
int nc_path_fits(ListHead* paths, NcPath* path, const NcPathSelector* sel);
// the next selected path after `after` (from the start for null)
NcPath* nc_path_select_next(ListHead* paths, NcPath* after, NcPathSelector* sel);

// Mill runs over a compensated list: points, arcs, extractions, plunges and
// plunge-and-arcs take part; the first of them and every later plunge start
// a run, an extraction ends one.
struct NcLoc;
int nc_loc_in_run(const NcLoc* loc);
int nc_loc_starts_run(const NcLoc* loc);
NcLoc* nc_loc_next_in_run(NcLoc* loc);
// the first location of the list that takes part
NcLoc* nc_run_first(ListHead* list);
// after a run that ended at `last`, the location that starts the next run
NcLoc* nc_run_next_start(NcLoc* last);

// One body pass over the used tools in export order: board-only exports
// walk each tool's board paths; panel exports its panel paths before the
// first board path, the board paths per step image (or once with the step
// list in pattern mode), then the panel paths after it. `place_pattern` puts
// a pattern under the first step's placement.
using NcToolPathsFn = void (*)(void* ctx, NcPathSelector* sel, NcStep* steps);
void nc_body_pass(NcWriter* w, NcUsedTools* order, int tool_type, int place_pattern, NcToolPathsFn fn, void* ctx);

// ---- Excellon (nc_exc_writer.cpp) ----
void nc_exc_header(NcWriter* w);
void nc_exc_tool_defs(NcWriter* w, NcUsedTools* used, NcToolTable* table);
// one body pass of a feature family (tool type 3 drill, 2 mill); drill_mode
// is shared by the passes of an export and starts at 1
void nc_exc_body(NcWriter* w, ListHead* paths, NcToolTable* table, NcUsedTools* order, int* drill_mode,
                 int tool_type);
void nc_exc_tool_paths(NcWriter* w, ListHead* paths, NcToolTable* table, NcPathSelector* sel, int* drill_mode,
                       NcStep* steps);
void nc_exc_end(NcWriter* w);

// ---- Sieb & Meyer 1000 and 3000 (nc_sm_writer.cpp) ----
// one body pass; first_line is shared by the passes of an export and set by
// the driver
void nc_sm_body(NcWriter* w, ListHead* paths, NcToolTable* table, NcUsedTools* order, int tool_type,
                int* first_line);
void nc_sm_tool_paths(NcWriter* w, ListHead* paths, NcToolTable* table, NcPathSelector* sel, std::int32_t feed,
                      int* first_line, NcStep* steps);
// the feed in millimetres × 0.6 up to its decimal point
char* nc_sm_fmt_feed(std::int32_t rate, char* out);
void nc_sm_repeats(NcWriter* w, NcStep* steps);
// format 7's tool table between "$" lines
void nc_sm_tool_table(NcWriter* w, NcUsedTools* used, NcToolTable* table);

// ---- export driver pieces (nc_export.cpp) ----
// Copies a header (mode 0) or tool description file; modes 1 and 2 keep a
// tool line only when its tool number (2: renumbered by the tool of its
// size) is used, and take the entry off the list. 1 when the last line read
// equals the end-of-header text. A tool line whose number or size does not
// read whole (or whose size no database value holds) is told as an error
// naming the source file and the line, and left out.
int nc_tools_file_copy(NcUsedTools* used, NcToolTable* table, int tool_type, std::FILE* source, NcWriter* w,
                       const char* end_of_header, int mode, int metric, const char* source_name = nullptr);
// the tools left on the list, written beside the output and opened in the
// text editor; 0 when there were none or the report could not be made
int nc_missing_tools_report(AppState* app, const char* output, LayerRec* layer, NcUsedTools* used, int m);
