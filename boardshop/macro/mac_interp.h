// The macro interpreter's own records and functions: the run record
// `MacroInterp`, values and variables, the tokenizer, the evaluator, the
// statements and the command player. Private to macro/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct AppState;

// ---- limits ------------------------------------------------------------------

constexpr int kMacPageSize = 65535;       // bytes of program per page
constexpr int kMacTokenSize = 1536;       // token text and its NUL
constexpr int kMacStringMax = 511;        // characters of a string value
constexpr int kMacNameSize = 32;          // variable and label names
constexpr int kMacLabels = 500;
constexpr int kMacForFrames = 20;
constexpr int kMacGosubSlots = 20;
constexpr int kMacFiles = 256;            // slots 1..255
constexpr int kMacMaxDims = 19;
constexpr int kMacPathSize = 264;         // macro names: 263 characters
constexpr int kMacCommandLine = 780;      // command line: 779 characters
constexpr int kMacCmdTextSize = 2048;
// Nesting the program text may ask for; deeper is refused (includes) or
// raises "Out of memory" (plays, expressions, blocks).
constexpr int kMacMaxIncludeDepth = 32;
constexpr int kMacMaxPlayDepth = 32;
constexpr int kMacMaxExprDepth = 200;
constexpr int kMacMaxBlockDepth = 10000;
// Largest array a `dim` may make, in bytes of its slots and texts.
constexpr std::int64_t kMacMaxArrayBytes = 128 * 1024 * 1024;

// ---- token kinds and ids -----------------------------------------------------

enum MacTokenKind : std::int32_t {
    kTokNone = 0,
    kTokDelim = 1,
    kTokName = 2,
    kTokNumber = 3,
    kTokWord = 4,
    kTokString = 6,
    kTokComment = 7,
};

enum MacKeyword : std::int32_t {
    kKwCloseMsg = 1, kKwDelay = 2, kIdEol = 3, kIdEnd = 4, kKwMacro = 5, kKwMacroLink = 6,
    kKwMacroPlay = 7, kKwOkCancel = 8, kKwPrintMsg = 9, kKwSuspend = 10, kBlockSingleIf = 11,
    kKwBeginInclude = 12, kKwEndInclude = 13, kKwBangInclude = 14, kKwOpenForm = 15,
    kKwAddForm = 16, kKwDisplayForm = 17, kKwDeleteForm = 18, kKwGetOpenFileName = 19,
    kKwGetSaveFileName = 20, kKwWatch = 21, kKwUnwatch = 22, kKwHtmlHelp = 23,
    kKwMessageBox = 24, kKwWinExec = 25, kKwWinCall = 26, kKwAnd = 27, kKwAppend = 28,
    kKwAs = 29, kKwBreak = 30, kKwCase = 31, kKwChdir = 32, kKwClose = 33, kKwCprint = 34,
    kKwDefint = 35, kKwDefreal = 36, kKwDefstring = 37, kKwDim = 38, kKwDo = 39,
    kKwElse = 40, kKwElseif = 41, kKwEnd = 42, kKwError = 43, kKwExit = 44, kKwFor = 45,
    kKwGosub = 46, kKwGoto = 47, kKwIf = 48, kKwInput = 49, kKwIs = 50, kKwKill = 51,
    kKwLclose = 52, kKwLine = 53, kKwLoop = 54, kKwLprint = 55, kKwMkdir = 56, kKwMod = 57,
    kKwName = 58, kKwNext = 59, kKwNot = 60, kKwOn = 61, kKwOpen = 62, kKwOr = 63,
    kKwOutput = 64, kKwPrint = 65, kKwReset = 66, kKwReturn = 67, kKwRmdir = 68,
    kKwSelect = 69, kKwStep = 70, kKwSwap = 71, kKwThen = 72, kKwTo = 73, kKwUntil = 74,
    kKwUsing = 75, kKwWhile = 76, kKwWrite = 77,
};

// Two-character operators as one byte of the token text.
constexpr char kOpLe = char(188);
constexpr char kOpNe = char(189);
constexpr char kOpGe = char(190);

// ---- values and variables ----------------------------------------------------

enum MacType : std::int32_t { kMacInt = 0, kMacReal = 1, kMacString = 2 };

union MacroPayload {
    std::int32_t i;
    double r;
    char s[512];
};

struct MacroValue {
    std::int32_t type;
    MacroPayload v;
};

struct MacroDim {
    std::int32_t lo, hi, stride;
};

struct MacroVar {
    MacroVar* left;
    MacroVar* right;
    char name[kMacNameSize];  // decorated: the name with its type suffix
    std::int32_t type;
    std::int32_t count;       // 1 for a scalar
    std::int32_t ndims;       // 0 for a scalar
    MacroDim* dims;
    void* store;              // scalar payload, 8-byte slots, or payload pointers
};

// A variable or array element named in the program.
struct MacroRef {
    char name[kMacNameSize];
    std::int32_t nsubs;
    std::int32_t subs[kMacMaxDims];
};

// ---- the run record ---------------------------------------------------------

struct MacroLabel {
    char name[kMacNameSize];
    std::int32_t pos;
};

struct MacroFor {
    char var[kMacNameSize];
    double limit;
    double step;
    std::int32_t pos;
};

struct MacroDo {
    std::int32_t pos;   // just after the `do` keyword
    std::int32_t kind;  // 1 condition on the DO line, 2 on the LOOP line
};

struct MacroFile {
    std::FILE* stream;
    std::int32_t mode;  // 0 closed, 1 input, 2 output or append
};

struct MacroInterp {
    AppState* app;
    std::int32_t pos;
    std::int32_t page;
    std::FILE* file;
    std::int32_t size;
    char* page_buf;
    std::int32_t page_size;
    MacroVar* vars;
    MacroFor for_stack[kMacForFrames];
    MacroLabel labels[kMacLabels];
    std::int32_t gosub_stack[kMacGosubSlots];
    void* line_table;
    std::int32_t for_depth;
    std::int32_t gosub_depth;
    std::vector<std::int32_t> block_stack;
    std::vector<MacroDo> do_stack;
    char token_text[kMacTokenSize];
    std::int32_t token_kind;
    std::int32_t token_id;
    std::int32_t exit_flag;
    MacroFile files[kMacFiles];
    std::int32_t def_types[26];
    void* printer;
    std::int32_t relative;
    std::int32_t ref_x, ref_y;
    char temp_path[kMacPathSize];
    char source_dir[kMacPathSize];
    void* forms;
    std::int32_t open_name_ok, save_name_ok;
    std::int32_t flags;  // bit 0 while the label table is built
    char cmd_text[kMacCmdTextSize];
    const char* inject_pos;
    std::int32_t debug_mode;
    std::int32_t trace;
    std::int32_t cmd_ready;
    std::int32_t ended;
    std::int32_t last_error;
    void* debug_window;
    void* list_font;
    std::vector<std::string> watches;
    std::int32_t watches_shown;
    void* watch_window;
    std::int32_t watch_place[4];

    // Bookkeeping of this implementation.
    std::int32_t token_chars;  // characters the current token took (for unget)
    std::int32_t expr_depth;   // nesting of the expression being evaluated
    std::int32_t play_depth;   // 0 for a top-level run, parent's + 1 for a child
};

// Thrown by mac_error and caught by the run's statement loop.
struct MacroAbort {
    int number;
};

// ---- run and program buffer (mac_run.cpp, mac_buffer.cpp) ------------------------

MacroInterp* mac_interp_new();
void mac_interp_free(MacroInterp* in);
int mac_run_program(AppState* app, const char* path, int relative, int ref_x, int ref_y,
                    int* exit_flag, int debug, int play_depth);
// 0 when the run cannot start: what failed and the error number.
int mac_expand_includes(MacroInterp* in, const char* path, char* failed, int failed_size, int* number);
int mac_resolve_include(MacroInterp* in, const char* name, char* out);
int mac_open_program(MacroInterp* in);
char mac_peek_char(MacroInterp* in);
char mac_next_char(MacroInterp* in);
char mac_prev_char(MacroInterp* in);
void mac_set_pos(MacroInterp* in, std::int32_t pos);
void mac_poke_char(MacroInterp* in, std::int32_t pos, char byte);
void mac_scan_labels(MacroInterp* in);
std::int32_t mac_label_find(MacroInterp* in, const char* name);
void mac_locate_line(MacroInterp* in, char* file, int file_size, int* line, int* debug_line,
                     char* text, int text_size);
void mac_locate_error_line(MacroInterp* in, char* file, int file_size, int* line, char* text,
                           int text_size);
int mac_check_interrupt(AppState* app);
// The chained macro of `macro_link`, and the pending re-anchor of the player.
void mac_set_chained(const char* name);
int mac_reanchor_flag();
void mac_set_reanchor_flag(int on);

// ---- tokenizer (mac_token.cpp) ---------------------------------------------------

int mac_get_token(MacroInterp* in);
void mac_unget_token(MacroInterp* in);
int mac_keyword_find(char* text);
bool mac_tok_is(const MacroInterp* in, char delimiter);
bool mac_tok_keyword(const MacroInterp* in, int id);
bool mac_tok_at_end(const MacroInterp* in);    // end of program
bool mac_tok_line_end(const MacroInterp* in);  // end of line or of program
// Passes over tokens up to and including the end of the line.
void mac_skip_line(MacroInterp* in);

// ---- values, evaluator, variables (mac_expr.cpp, mac_vars.cpp) --------------------

int mac_eval_expr(MacroInterp* in, MacroValue* out);
void mac_convert_value(int target, MacroValue* value);
std::int32_t mac_round(double x);
std::int32_t mac_text_to_int(const char* text);
double mac_text_to_real(const char* text);
void mac_set_int(MacroValue* v, std::int32_t i);
void mac_set_real(MacroValue* v, double r);
void mac_set_string(MacroValue* v, const char* s);
double mac_as_real(const MacroValue* v);
// Evaluates and checks: an integer (reals rounded), a string, a number.
std::int32_t mac_eval_int(MacroInterp* in);
void mac_eval_string(MacroInterp* in, MacroValue* out);
bool mac_eval_condition(MacroInterp* in);
// Reads "(" subscripts ")" when the next token is "("; the token after
// them (or the one looked at) is current on return.
void mac_read_subscripts(MacroInterp* in, MacroRef* ref);
// Reads a variable reference starting at the current name token; the next
// token is current on return.
void mac_read_ref(MacroInterp* in, MacroRef* ref);
int mac_var_type(MacroInterp* in, const char* name);
int mac_var_lookup(MacroInterp* in, const MacroRef* ref, MacroValue* out);
void mac_var_store(MacroInterp* in, const MacroRef* ref, const MacroValue* value);
void mac_dim_array(MacroInterp* in, const char* name, int type, int ndims, const MacroDim* dims);
void mac_vars_free(MacroInterp* in);
int mac_func_find(const char* name);
void mac_func_call(MacroInterp* in, int index, MacroValue* out);
bool mac_is_func_name(const char* name);

// ---- statements (mac_stmt*.cpp, mac_io.cpp, mac_command.cpp) ----------------------

void mac_exec_statement(MacroInterp* in);
void mac_assign_statement(MacroInterp* in);
void mac_check_blocks(MacroInterp* in);
void mac_command_statement(MacroInterp* in);
void mac_exec_io(MacroInterp* in, int id);
void mac_files_close_all(MacroInterp* in);
void mac_play_line(MacroInterp* in, const char* line, int relative, int ref_x, int ref_y, int reanchor);

// ---- PRINT USING (mac_using.cpp) --------------------------------------------------

struct MacroUsing {
    const char* format;  // the format text (at most 511 characters)
    int position;        // where the next value's literal text begins
    bool using_on;
};
// Formats one value into text (the value's payload becomes that text).
void mac_format_using(MacroInterp* in, MacroUsing* state, MacroValue* value);

// ---- errors (mac_error.cpp) ------------------------------------------------------

[[noreturn]] void mac_error(MacroInterp* in, int number);
const char* mac_error_text(int number);
int mac_file_error(int err, int* number);
// Reports a macro that cannot start (its file or the temporary file).
void mac_report_start_failure(const char* what, int number);

// ---- bounded text helpers --------------------------------------------------------

// Copies at most size - 1 bytes and ends with NUL.
void mac_copy(char* dst, const char* src, int size);
// Appends as much as fits.
void mac_append(char* dst, const char* src, int size);
