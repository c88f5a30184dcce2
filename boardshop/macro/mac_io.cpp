// Statements through which a macro talks to files, other programs and the
// user: PRINT and WRITE, INPUT and LINE INPUT, OPEN and CLOSE of numbered
// files, the file-system statements, WINEXEC and WINCALL, message boxes,
// help, the message window, SUSPEND, macro printing, forms, file dialogs
// and watches. Works on the file slots of `MacroInterp`.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "frame/frame.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "plat/dialog.h"
#include "plat/process.h"
#include "plat/window.h"

namespace {

// Carries out one input, output or system statement per call: mac_exec_io receives the keyword's
// id and passes control to a handler that parses the rest and acts on it. The parsing helpers
// share a convention: they begin by reading the next token and put back one that is not theirs, so
// they can be chained freely. print_list builds the text for PRINT, PRINTMSG, SUSPEND and LPRINT.
// File slots hold a stream and its mode, which are set and cleared together. mac_error throws, so
// a handler stops where it stands and what it has already done, such as text written, remains.
constexpr int kUseOpen = 0, kUseRead = 1, kUseWrite = 2;

bool mac_io_is_kw(const MacroInterp* in, int id)
{
    return in->token_kind == kTokWord && in->token_id == id;
}

void expect_comma(MacroInterp* in)
{
    mac_get_token(in);
    if (!mac_tok_is(in, ','))
        mac_error(in, 25);
}

// Reads "," when it comes next; false (token put back) otherwise.
bool optional_comma(MacroInterp* in)
{
    mac_get_token(in);
    if (mac_tok_is(in, ','))
        return true;
    mac_unget_token(in);
    return false;
}

// Leaves the evaluated text in the caller's value. That value owns the characters, so pointers
// into v.s are good for as long as it lives.
void string_arg(MacroInterp* in, MacroValue* v)
{
    mac_eval_expr(in, v);
    if (v->type != kMacString)
        mac_error(in, 15);
}

// An integer argument: a string or a real raises error 15.
std::int32_t int_arg(MacroInterp* in)
{
    MacroValue v;
    mac_eval_expr(in, &v);
    if (v.type != kMacInt)
        mac_error(in, 15);
    return v.v.i;
}

// An optional "#" and a file number.
std::int32_t file_number(MacroInterp* in)
{
    // The "#" is optional here; any other token is put back because it already belongs to the
    // number's expression.
    mac_get_token(in);
    if (!mac_tok_is(in, '#'))
        mac_unget_token(in);
    return int_arg(in);
}

// Raises an error unless slot n suits the intended use. Numbers run from 1 to 255; slot 0 is
// refused. Opening needs a closed slot (55), reading and writing need an open one (33), and the
// direction must fit: 56 for writing to an input file, 57 for reading an output file.
void mac_file_check(MacroInterp* in, std::int32_t n, int use)
{
    if (n < 1 || n > kMacFiles - 1)
        mac_error(in, 32);
    int mode = in->files[n].mode;
    if (use == kUseOpen) {
        if (mode != 0)
            mac_error(in, 55);
        return;
    }
    if (mode == 0)
        mac_error(in, 33);
    if (use == kUseWrite && mode == 1)
        mac_error(in, 56);
    if (use == kUseRead && mode == 2)
        mac_error(in, 57);
}

// A variable named in the statement, and its reference.
void var_arg(MacroInterp* in, MacroRef* ref)
{
    // mac_read_ref leaves the token after the reference current. Putting it back lets a following
    // optional_comma or expect_comma read it again.
    mac_get_token(in);
    mac_read_ref(in, ref);
    mac_unget_token(in);
}

// Converts to the type the target variable has by its name, so a macro may receive a number in a
// string variable or the reverse. Callers that have already checked the type store directly.
void store_converted(MacroInterp* in, const MacroRef* ref, MacroValue* v)
{
    mac_convert_value(mac_var_type(in, ref->name), v);
    mac_var_store(in, ref, v);
}

// A keyword argument: a word or a string literal from the table, or an
// integer expression.
struct WordCode {
    const char* word;
    int code;
};

// A listed word wins over a variable of the same name. Any other token is put back and evaluated,
// so a style may also be given as 48 or as an integer expression.
template <std::size_t N>
std::int32_t word_or_int(MacroInterp* in, const WordCode (&table)[N])
{
    mac_get_token(in);
    if (in->token_kind == kTokName || in->token_kind == kTokWord || in->token_kind == kTokString)
        for (const WordCode& w : table)
            if (str_icompare(in->token_text, w.word) == 0)
                return w.code;
    mac_unget_token(in);
    return int_arg(in);
}

// ---- print lists -----------------------------------------------------------------

struct PrintList {
    char text[kMacStringMax + 1];
    bool ends_with_separator;
};

// Builds the text of a print list. A comma adds a tab, a semicolon adds nothing, and the last of
// either at the end of the list sets ends_with_separator, which lets the caller leave out the
// newline. The loop enters with a token already read, and its branches either read the next one or
// put the current one back and stop.
void print_list(MacroInterp* in, PrintList* out)
{
    out->text[0] = '\0';
    out->ends_with_separator = false;
    MacroUsing u{};
    char format[kMacStringMax + 1] = "";
    mac_get_token(in);
    if (mac_io_is_kw(in, kKwUsing)) {
        MacroValue f;
        string_arg(in, &f);
        mac_copy(format, f.v.s, sizeof format);
        u.format = format;
        u.using_on = true;
        mac_get_token(in);
    }
    for (;;) {
        // ELSE ends the list like a line end does, so a PRINT inside a single-line IF stops in
        // front of it. The token is put back for the code that handles it.
        if (mac_tok_line_end(in) || mac_io_is_kw(in, kKwElse)) {
            mac_unget_token(in);
            break;
        }
        if (in->token_kind == kTokComment) {
            mac_get_token(in);
            continue;
        }
        if (mac_tok_is(in, ',') || mac_tok_is(in, ';')) {
            if (in->token_text[0] == ',' && std::strlen(out->text) < std::size_t(kMacStringMax))
                mac_append(out->text, "\t", sizeof out->text);
            out->ends_with_separator = true;
        } else if (mac_tok_is(in, ':')) {
            // A colon ends the list and the rest of the line is passed over. The line end is then
            // put back, so the caller finds it next, as in the other exits.
            mac_get_token(in);
            mac_skip_line(in);
            mac_unget_token(in);
            // Of the delimiters, just those that can begin an expression get past this test: an
            // opening parenthesis, a sign or NOT.
            break;
        } else if (in->token_kind == kTokDelim && !mac_tok_is(in, '(') && !mac_tok_is(in, '+') &&
                   !mac_tok_is(in, '-') && in->token_id != kKwNot) {
            mac_error(in, 0);
        } else {
            // mac_eval_expr reads its own first token, so the one looked at has to go back first.
            mac_unget_token(in);
            MacroValue v;
            mac_eval_expr(in, &v);
            if (u.using_on)
                mac_format_using(in, &u, &v);
            else
                mac_convert_value(kMacString, &v);
            // an item that does not fit is dropped
            if (std::strlen(out->text) + std::strlen(v.v.s) <= std::size_t(kMacStringMax))
                mac_append(out->text, v.v.s, sizeof out->text);
            out->ends_with_separator = false;
        }
        mac_get_token(in);
    }
    // Format text still unused after the last item is an error. This also catches USING with a
    // non-empty format and no items at all.
    if (u.using_on && format[u.position] != '\0')
        mac_error(in, 31);
}

// Without "#", or with file number 0, the text goes to a message box. For a file, the slot is
// checked before the list is evaluated, so a bad number is reported ahead of errors in the items.
void print_statement(MacroInterp* in)
{
    std::int32_t n = 0;
    mac_get_token(in);
    if (mac_tok_is(in, '#')) {
        n = int_arg(in);
        expect_comma(in);
    } else {
        mac_unget_token(in);
    }
    if (n != 0)
        mac_file_check(in, n, kUseWrite);
    PrintList list;
    print_list(in, &list);
    if (n == 0) {
        mac_msgbox(in, list.text, "PRINT", 48);
        return;
    }
    std::FILE* f = in->files[n].stream;
    std::fputs(list.text, f);
    if (!list.ends_with_separator)
        std::fputc('\n', f);
}

// Writes comma-separated fields in the form read_field takes apart again: 5 and "a,b" become
// 5,"a,b", where the quotes keep the inner comma from splitting the field. Each item is written as
// soon as it is evaluated, so an error in a later one leaves the earlier ones in the stream.
void write_statement(MacroInterp* in)
{
    std::int32_t n = file_number(in);
    mac_file_check(in, n, kUseWrite);
    expect_comma(in);
    std::FILE* f = in->files[n].stream;
    const char* separator = "";
    do {
        MacroValue v;
        mac_eval_expr(in, &v);
        if (v.type == kMacInt)
            std::fprintf(f, "%s%d", separator, v.v.i);
        else if (v.type == kMacReal)
            std::fprintf(f, "%s%f", separator, v.v.r);
        else
            std::fprintf(f, "%s\"%s\"", separator, v.v.s);
        separator = ",";
    } while (optional_comma(in));
    std::fputc('\n', f);
}

// ---- input fields -----------------------------------------------------------------

// Characters of a file or of a typed text.
struct CharSource {
    std::FILE* file = nullptr;
    const char* text = nullptr;
    std::size_t at = 0;
    int get()
    {
        if (file)
            return std::fgetc(file);
        // The cast keeps a byte of 255 from being mistaken for EOF. At the terminating NUL the
        // position stays put, so further calls go on returning EOF.
        return text[at] ? static_cast<unsigned char>(text[at++]) : EOF;
    }
    void unget(int c)
    {
        // Reading EOF did not advance the position, so stepping back for it would bring the last
        // character up a second time.
        if (c == EOF)
            return;
        if (file)
            std::ungetc(c, file);
        else
            --at;
    }
};

bool blank_or_newline(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Trims in place. The move copies n - k + 1 bytes, the extra one being the NUL; text made of white
// space alone is emptied by the first loop.
void trim(char* s)
{
    std::size_t n = std::strlen(s);
    while (n && (blank_or_newline(s[n - 1]) || s[n - 1] == '\v' || s[n - 1] == '\f'))
        s[--n] = '\0';
    std::size_t k = 0;
    while (s[k] && (blank_or_newline(s[k]) || s[k] == '\v' || s[k] == '\f'))
        ++k;
    std::memmove(s, s + k, n - k + 1);
}

// One field into the variable; false when the source has ended before it.
bool read_field(MacroInterp* in, CharSource* src, const MacroRef* ref)
{
    int type = mac_var_type(in, ref->name);
    int c = src->get();
    // Newlines count as blanks here, so a list of variables may be filled from several lines.
    while (blank_or_newline(c))
        c = src->get();
    if (c == EOF)
        return false;
    char field[kMacStringMax + 1];
    int n = 0;
    auto put = [&](int ch) {
        // Characters beyond 511 are still consumed but not kept, so the source stays in step with
        // the fields.
        if (n < kMacStringMax)
            field[n++] = char(ch);
    };
    if (type == kMacString && c == '"') {
        c = src->get();
        while (c != EOF && c != '"' && c != '\n' && c != '\r') {
            put(c);
            c = src->get();
        }
        if (c == '"')
            c = src->get();
    } else {
        // An unquoted string keeps its inner blanks, while a number ends at the first one. A comma
        // met right away gives an empty field, which still counts as read.
        while (c != EOF && c != ',' && c != '\n' && c != '\r' && (type == kMacString || (c != ' ' && c != '\t'))) {
            put(c);
            c = src->get();
        }
    }
    field[n] = '\0';
    // Passes blanks and at most one comma, and gives back anything else. From "5 6, 7" three
    // numbers are read: the 6 is given back after the 5, and the comma after the 6 is swallowed.
    while (blank_or_newline(c))
        c = src->get();
    if (c != ',')
        src->unget(c);
    trim(field);
    MacroValue v;
    mac_set_string(&v, field);
    store_converted(in, ref, &v);
    return true;
}

// Fills the variables one after another from one source. Running out is error 21 for a file,
// whereas a typed answer with too few fields, or a cancelled box, leaves the remaining variables
// with converted empty text.
void input_statement(MacroInterp* in)
{
    mac_get_token(in);
    CharSource src;
    char typed[kMacStringMax + 1] = "";
    bool from_file = mac_tok_is(in, '#');
    if (from_file) {
        std::int32_t n = int_arg(in);
        mac_file_check(in, n, kUseRead);
        src.file = in->files[n].stream;
    } else {
        mac_unget_token(in);
        MacroValue prompt;
        string_arg(in, &prompt);
        mac_input_box(in, prompt.v.s, typed, sizeof typed);
        src.text = typed;
    }
    while (optional_comma(in)) {
        MacroRef ref;
        var_arg(in, &ref);
        if (!read_field(in, &src, &ref)) {
            if (from_file)
                mac_error(in, 21);
            MacroValue empty;
            mac_set_string(&empty, "");
            store_converted(in, &ref, &empty);
        }
    }
}

// Reads one whole line, commas and quotes included, into a string variable. At the end of the file
// the variable becomes empty and no error is raised, unlike INPUT.
void line_input_statement(MacroInterp* in)
{
    mac_get_token(in);
    if (!mac_io_is_kw(in, kKwInput))
        mac_error(in, 23);
    mac_get_token(in);
    char text[kMacStringMax + 1] = "";
    bool from_file = mac_tok_is(in, '#');
    std::FILE* f = nullptr;
    if (from_file) {
        std::int32_t n = int_arg(in);
        mac_file_check(in, n, kUseRead);
        f = in->files[n].stream;
    } else {
        mac_unget_token(in);
        MacroValue prompt;
        string_arg(in, &prompt);
        mac_input_box(in, prompt.v.s, text, sizeof text);
    }
    expect_comma(in);
    MacroRef ref;
    var_arg(in, &ref);
    // Checked before anything is read from the file, so a wrong variable does not cost the macro a
    // line.
    if (mac_var_type(in, ref.name) != kMacString)
        mac_error(in, 15);
    if (from_file) {
        if (!std::fgets(text, sizeof text, f)) {
            text[0] = '\0';
        } else {
            std::size_t n = std::strlen(text);
            // fgets keeps the newline when the whole line fitted. Without one, either the line was
            // longer than 511 characters or the file ended, and the loop below copes with both.
            bool whole = n && text[n - 1] == '\n';
            // the rest of an over-long line is passed over
            if (!whole)
                for (int c = std::fgetc(f); c != EOF && c != '\n'; c = std::fgetc(f)) {
                }
            // Removes "\r" as well, so lines ending in CR LF give the same text as lines ending in
            // LF.
            while (n && (text[n - 1] == '\n' || text[n - 1] == '\r'))
                text[--n] = '\0';
        }
    }
    MacroValue v;
    mac_set_string(&v, text);
    mac_var_store(in, &ref, &v);
}

// ---- files --------------------------------------------------------------------------

void open_statement(MacroInterp* in)
{
    MacroValue path;
    string_arg(in, &path);
    mac_get_token(in);
    if (!mac_io_is_kw(in, kKwFor))
        mac_error(in, 28);
    mac_get_token(in);
    const char* mode = nullptr;
    // OUTPUT and APPEND share slot mode 2, since they differ in how the file is opened and not in
    // what may be done with it later.
    int slot_mode = 2;
    if (mac_io_is_kw(in, kKwInput)) {
        mode = "r";
        slot_mode = 1;
    } else if (mac_io_is_kw(in, kKwOutput)) {
        mode = "w";
    } else if (mac_io_is_kw(in, kKwAppend)) {
        mode = "a";
    } else {
        mac_error(in, 44);
    }
    mac_get_token(in);
    if (!mac_io_is_kw(in, kKwAs))
        mac_error(in, 27);
    std::int32_t n = file_number(in);
    // Must come before fopen: mode "w" empties an existing file, which must not happen when the
    // slot number turns out to be bad or in use.
    mac_file_check(in, n, kUseOpen);
    std::FILE* f = std::fopen(path.v.s, mode);
    if (!f) {
        // 64 is the number used unless mac_file_error puts a more exact one in its place. The slot
        // is still untouched here and so remains closed.
        int number = 64;
        mac_file_error(errno, &number);
        mac_error(in, number);
    }
    in->files[n].stream = f;
    in->files[n].mode = slot_mode;
}

// Clearing the slot sets its mode to 0, which is what makes the number free for another OPEN.
void close_file(MacroInterp* in, std::int32_t n)
{
    MacroFile& slot = in->files[n];
    if (slot.stream)
        std::fclose(slot.stream);
    slot = MacroFile{};
}

// CLOSE without numbers closes all files. With a list, the files are closed one by one, so an
// error at a later number leaves the earlier ones closed.
void close_statement(MacroInterp* in)
{
    mac_get_token(in);
    if (mac_tok_line_end(in)) {
        mac_unget_token(in);
        mac_files_close_all(in);
        return;
    }
    mac_unget_token(in);
    do {
        std::int32_t n = file_number(in);
        // mac_file_check does not fit here, because each of its uses rejects one of the states
        // CLOSE must accept: open for input or open for output.
        if (n < 1 || n > kMacFiles - 1)
            mac_error(in, 32);
        if (in->files[n].mode == 0)
            mac_error(in, 33);
        close_file(in, n);
    } while (optional_comma(in));
}

void file_system_statement(MacroInterp* in, int id)
{
    MacroValue a;
    string_arg(in, &a);
    switch (id) {
    // The results of these calls are discarded, so a failure raises no macro error.
    case kKwKill: std::remove(a.v.s); break;
    case kKwMkdir: ::mkdir(a.v.s, 0777); break;
    case kKwRmdir: ::rmdir(a.v.s); break;
    case kKwChdir: (void)!::chdir(a.v.s); break;
    // Reached for NAME, the one statement of this group with a second path, given after AS.
    default: {
        mac_get_token(in);
        if (!mac_io_is_kw(in, kKwAs))
            mac_error(in, 27);
        MacroValue b;
        string_arg(in, &b);
        std::rename(a.v.s, b.v.s);
        break;
    }
    }
}

// ---- processes ----------------------------------------------------------------------

const WordCode kShowWords[] = {
    {"HIDE", 0}, {"NORMALFOCUS", 1}, {"MINIMIZEDFOCUS", 2}, {"MAXIMIZEDFOCUS", 3},
    {"NORMALNOFOCUS", 4}, {"SHOW", 5}, {"MINIMIZEDNOFOCUS", 7},
};

// Starts cmd$ with an argument vector (never a shell); raises the error of
// a failed start.
plat::HPROCESS start_program(MacroInterp* in, const char* command)
{
    std::vector<std::string> argv = plat::split_command_line(command);
    plat::ProcessStart started = plat::start_process(argv);
    if (!started.process) {
        int e = started.error_number;
        // A missing program, or a failure without an error number, gives 45; shortage of memory or
        // processes gives 38; anything else gives 60.
        mac_error(in, e == ENOENT || e == 0 ? 45 : (e == ENOMEM || e == EAGAIN) ? 38 : 60);
    }
    return started.process;
}

// Serves WINEXEC, which returns at once, and WINCALL, which waits and can store the exit code. The
// variable is parsed for WINCALL alone, and before the start, so a syntax error there does not
// leave a program running.
void exec_statement(MacroInterp* in, bool wait)
{
    MacroValue command;
    string_arg(in, &command);
    MacroRef ref{};
    bool has_var = false;
    if (optional_comma(in)) {
        word_or_int(in, kShowWords);  // the window-show code: no windows here
        if (wait && optional_comma(in)) {
            var_arg(in, &ref);
            has_var = true;
        }
    }
    plat::HPROCESS p = start_program(in, command.v.s);
    if (!wait) {
        plat::process_close(p);
        return;
    }
    plat::HWND main = in->app && in->app->window ? in->app->window->main : nullptr;
    // Remembered before the wait, so that the window is brought back to the front afterwards only
    // if it was there to begin with.
    bool was_foreground = main && plat::GetForegroundWindow() == main;
    int code = 0;
    // Messages are handled while waiting so that the windows keep repainting. The main window is
    // disabled during each round, which keeps the user from starting something in it meanwhile,
    // and the 1 ms sleep keeps the loop from using a whole processor.
    while (!plat::process_poll(p, &code)) {
        if (main)
            plat::EnableWindow(main, 0);
        ui_pump_messages(in->app);
        if (main)
            plat::EnableWindow(main, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    plat::process_close(p);
    if (has_var) {
        MacroValue v;
        mac_set_int(&v, code);
        store_converted(in, &ref, &v);
    }
    if (was_foreground)
        plat::SetForegroundWindow(main);
}

// ---- boxes, help, message window, suspend, printing ------------------------------------

const WordCode kStyleWords[] = {
    {"INFORMATION", 64}, {"WARNING", 48}, {"ERROR", 16}, {"OKCANCEL", 33},
    {"YESNO", 36}, {"YESNOCANCEL", 35}, {"RETRYCANCEL", 37},
};

// The later arguments are nested: a style needs a title before it, and a variable needs a style.
// Omitted ones fall back to the title "Information" and style 64, the code of INFORMATION in
// kStyleWords.
void messagebox_statement(MacroInterp* in)
{
    MacroValue text, title;
    string_arg(in, &text);
    mac_set_string(&title, "Information");
    std::int32_t style = 64;
    MacroRef ref{};
    bool has_var = false;
    if (optional_comma(in)) {
        string_arg(in, &title);
        if (optional_comma(in)) {
            style = word_or_int(in, kStyleWords);
            if (optional_comma(in)) {
                var_arg(in, &ref);
                has_var = true;
            }
        }
    }
    int pressed = mac_msgbox(in, text.v.s, title.v.s, style);
    if (has_var) {
        MacroValue v;
        mac_set_int(&v, pressed);
        store_converted(in, &ref, &v);
    }
}

void ok_cancel_statement(MacroInterp* in)
{
    MacroValue text;
    string_arg(in, &text);
    expect_comma(in);
    MacroRef ref;
    var_arg(in, &ref);
    if (mac_var_type(in, ref.name) != kMacInt)
        mac_error(in, 15);
    // 36 is the code of YESNO in kStyleWords, so the answer arrives as yes or no and is stored as
    // 1 or 0. The variable's type was checked above, before the user is asked.
    int pressed = mac_msgbox(in, text.v.s, "OK_CANCEL", 36);
    MacroValue v;
    mac_set_int(&v, pressed == plat::IDYES ? 1 : 0);
    mac_var_store(in, &ref, &v);
}

void htmlhelp_statement(MacroInterp* in)
{
    MacroValue file, topic;
    string_arg(in, &file);
    expect_comma(in);
    string_arg(in, &topic);
    help_html(in->app, file.v.s, topic.v.s);
}

// Hands control to the user until ui_macro_suspend returns. The list is built first, so an error
// in it is raised while the flags still say that a macro is running.
void suspend_statement(MacroInterp* in)
{
    PrintList list;
    print_list(in, &list);
    AppState* app = in->app;
    ui_flash_close(app);
    // These two flags are swapped for the time of the suspension and must both be put back after
    // it, whether or not the macro goes on.
    app->command->macro_running = 0;
    app->ready2 = 1;
    ui_feedback_redraw(app);
    int resumed = ui_macro_suspend(app, list.text);
    ui_feedback_erase(app);
    app->ready2 = 0;
    app->command->macro_running = 1;
    if (!resumed) {
        // Not resuming is expressed by making the current token the end-of-program one, so the run
        // ends as if the text had run out instead of with an error.
        in->token_kind = kTokDelim;
        in->token_id = kIdEnd;
    }
}

// ---- forms, file dialogs, watches ------------------------------------------------------

// The next token, which must be a word: true when it is.
bool keyword_token(MacroInterp* in)
{
    mac_get_token(in);
    return in->token_kind == kTokName || in->token_kind == kTokWord || in->token_kind == kTokString;
}

// A keyword the lookup knows; anything else raises the error.
int keyword_arg(MacroInterp* in, int (*lookup)(const char* keyword), int error)
{
    // The lookups return 0 for an unknown word, so a token of the wrong kind and an unknown word
    // end in the same error.
    int code = keyword_token(in) ? lookup(in->token_text) : 0;
    if (code == 0)
        mac_error(in, error);
    return code;
}

std::int32_t form_number(MacroInterp* in)
{
    std::int32_t n = file_number(in);
    if (n < 1 || n > 255)
        mac_error(in, 67);
    return n;
}

std::int32_t coordinate(MacroInterp* in)
{
    std::int32_t v = mac_eval_int(in);
    if (v < 0)
        mac_error(in, 68);
    return v;
}

// A number can hold one form at a time: error 69 is raised if it is in use, and DELETEFORM makes
// it free again.
void openform_statement(MacroInterp* in)
{
    std::int32_t n = form_number(in);
    if (mac_form_find(in, n))
        mac_error(in, 69);
    expect_comma(in);
    std::int32_t w = coordinate(in);
    expect_comma(in);
    std::int32_t h = coordinate(in);
    expect_comma(in);
    MacroValue title;
    string_arg(in, &title);
    expect_comma(in);
    int units = keyword_arg(in, mac_form_units, 70);
    expect_comma(in);
    int buttons = keyword_arg(in, mac_form_buttons, 71);
    mac_form_open(in, n, w, h, title.v.s, units, buttons);
}

// The flag keywords after a file dialog's description; an unknown word is a
// syntax error.
void file_flags(MacroInterp* in, bool save, plat::DWORD* flags)
{
    while (optional_comma(in)) {
        // keyword_token has to run first, because the flag function takes the word from the
        // current token. The short circuit skips it when the token is not a word.
        bool known = keyword_token(in) && (save ? mac_file_save_flag(in, flags) : mac_file_open_flag(in, flags));
        if (!known)
            mac_error(in, 0);
    }
}

// Collects the arguments in a MacroFormControlArgs whose pointers lead into locals of this
// function: texts, choices and the variable reference. They are good during the call of
// mac_form_control_add at the end and no longer. What follows the control's type depends on that
// type, hence the switch.
void addform_statement(MacroInterp* in)
{
    std::int32_t n = form_number(in);
    MacroForm* form = mac_form_find(in, n);
    if (!form)
        mac_error(in, 72);
    MacroFormControlArgs c{};
    // -1 means that no length was given; zero could not serve, as it can be written as a length.
    c.length = -1;
    expect_comma(in);
    c.x = coordinate(in);
    expect_comma(in);
    c.y = coordinate(in);
    expect_comma(in);
    MacroValue text;
    string_arg(in, &text);
    c.text = text.v.s;
    expect_comma(in);
    c.type = keyword_arg(in, mac_form_control_type, 73);
    MacroRef ref{};
    std::vector<std::string> choices;
    std::vector<const char*> choice_ptrs;
    MacroValue ext, pattern, desc;
    mac_set_string(&ext, "");
    mac_set_string(&pattern, "");
    mac_set_string(&desc, "");
    switch (c.type) {
    case 1:  // INPUT
        expect_comma(in);
        var_arg(in, &ref);
        if (optional_comma(in)) {
            // The variable decides what the extra argument is: a length for a string, and a range
            // "lo TO hi" for a number.
            if (mac_var_type(in, ref.name) == kMacString) {
                c.length = mac_eval_int(in);
            } else {
                MacroValue lo, hi;
                mac_eval_expr(in, &lo);
                mac_get_token(in);
                if (!mac_io_is_kw(in, kKwTo))
                    mac_error(in, 9);
                mac_eval_expr(in, &hi);
                if (lo.type == kMacString || hi.type == kMacString)
                    mac_error(in, 15);
                c.has_range = 1;
                c.lo = mac_as_real(&lo);
                c.hi = mac_as_real(&hi);
            }
        }
        break;
    case 2:  // PRINT
        if (optional_comma(in))
            c.length = mac_eval_int(in);
        break;
    case 3:  // CHOICE
    case 4:  // CHECK
        expect_comma(in);
        var_arg(in, &ref);
        if (mac_var_type(in, ref.name) != kMacInt)
            mac_error(in, 15);
        if (c.type == 3) {
            // At least two choices are required. For i of 0 and 1 the loop condition is true
            // without reading a token and expect_comma takes the comma; from 2 on, optional_comma
            // takes it, or ends the list.
            for (int i = 0; i < 2 || optional_comma(in); ++i) {
                if (i < 2)
                    expect_comma(in);
                MacroValue choice;
                string_arg(in, &choice);
                choices.emplace_back(choice.v.s);
            }
        }
        break;
    default: {  // the file-name controls
        bool save = c.type == 6;
        expect_comma(in);
        var_arg(in, &ref);
        if (mac_var_type(in, ref.name) != kMacString)
            mac_error(in, 15);
        if (save) {
            mac_file_save_defaults(&c.flags);
            if (optional_comma(in))
                string_arg(in, &ext);
        } else {
            mac_file_open_defaults(&c.flags);
        }
        if (optional_comma(in)) {
            string_arg(in, &pattern);
            if (optional_comma(in)) {
                string_arg(in, &desc);
                file_flags(in, save, &c.flags);
            }
        }
        break;
    }
    }
    // The pointers are gathered once choices is complete, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (const std::string& s : choices)
        choice_ptrs.push_back(s.c_str());
    c.choices = choice_ptrs.data();
    c.choice_count = int(choice_ptrs.size());
    // A PRINT control reads no variable, so the name is still empty from the initialisation and
    // both pointers become null.
    c.var = ref.name[0] ? ref.name : nullptr;
    c.ref = ref.name[0] ? &ref : nullptr;
    c.extension = ext.v.s;
    c.pattern = pattern.v.s;
    c.description = desc.v.s;
    mac_form_control_add(in, form, &c);
}

void displayform_statement(MacroInterp* in)
{
    std::int32_t n = form_number(in);
    MacroForm* form = mac_form_find(in, n);
    if (!form)
        mac_error(in, 72);
    int position = 1;  // CENTER
    if (optional_comma(in))
        position = keyword_arg(in, mac_form_position, 74);
    mac_form_show(in, form, position);
}

void deleteform_statement(MacroInterp* in)
{
    std::int32_t n = form_number(in);
    MacroForm* form = mac_form_find(in, n);
    if (!form)
        mac_error(in, 72);
    mac_form_delete(in, form);
}

// Serves both file dialogs. A default extension is an argument of the save form alone, so there
// the pattern comes one place later in the list.
void file_dialog_statement(MacroInterp* in, bool save)
{
    MacroRef ref;
    var_arg(in, &ref);
    if (mac_var_type(in, ref.name) != kMacString)
        mac_error(in, 15);
    MacroValue ext, pattern, desc;
    mac_set_string(&ext, "");
    mac_set_string(&pattern, "");
    mac_set_string(&desc, "");
    plat::DWORD flags = 0;
    if (save) {
        mac_file_save_defaults(&flags);
        if (optional_comma(in))
            string_arg(in, &ext);
    } else {
        mac_file_open_defaults(&flags);
    }
    if (optional_comma(in)) {
        string_arg(in, &pattern);
        if (optional_comma(in)) {
            string_arg(in, &desc);
            file_flags(in, save, &flags);
        }
    }
    MacroValue current;
    mac_var_lookup(in, &ref, &current);
    char path[kMacPathSize];
    // The variable's present text is the name the dialog starts from, cut to 263 characters. The
    // dialog works in this same buffer.
    mac_copy(path, current.v.s, sizeof path);
    int ok = save ? mac_file_save_dialog(nullptr, in, path, ext.v.s, pattern.v.s, desc.v.s, flags)
                  : mac_file_open_dialog(nullptr, in, path, pattern.v.s, desc.v.s, flags);
    (save ? in->save_name_ok : in->open_name_ok) = ok;
    if (ok) {
        MacroValue v;
        mac_set_string(&v, path);
        mac_var_store(in, &ref, &v);
    }
}

// A watch item: one token's text, and when "(" follows, the characters up
// to the matching ")" without those below 32.
bool watch_item(MacroInterp* in, std::string* item)
{
    mac_get_token(in);
    if (mac_tok_line_end(in) || in->token_kind == kTokComment) {
        mac_unget_token(in);
        return false;
    }
    *item = in->token_text;
    // The parenthesis must follow the token directly. For a(b(1),2) depth goes 1, 2, 1, 0, so the
    // inner ")" does not end the item; at 0 one more step passes the closing one.
    if (mac_peek_char(in) == '(') {
        int depth = 0;
        for (char c = mac_peek_char(in); c; c = mac_next_char(in)) {
            if (static_cast<unsigned char>(c) >= 32 && item->size() < std::size_t(kMacStringMax))
                *item += c;
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0) {
                mac_next_char(in);
                break;
            }
        }
    }
    return true;
}

// Adding keeps duplicates, and UNWATCH removes the first match for each item, so a name watched
// twice has to be removed twice. An item that is not in the list is ignored, but a statement
// without items raises error 0.
void watch_statement(MacroInterp* in, bool add)
{
    std::string item;
    int count = 0;
    while (watch_item(in, &item)) {
        ++count;
        if (add) {
            in->watches.push_back(item);
            continue;
        }
        for (auto it = in->watches.begin(); it != in->watches.end(); ++it)
            if (str_icompare(it->c_str(), item.c_str()) == 0) {
                in->watches.erase(it);
                break;
            }
    }
    if (count == 0)
        mac_error(in, 0);
    if (add) {
        // Adding marks the watches as shown; removing the last one closes the window and clears
        // the mark.
        in->watches_shown = 1;
    } else if (in->watches.empty()) {
        mac_watch_window_close(in);
        in->watches_shown = 0;
    }
}

}  // namespace

void mac_files_close_all(MacroInterp* in)
{
    for (std::int32_t n = 1; n < kMacFiles; ++n)
        if (in->files[n].mode)
            close_file(in, n);
}

// Used by the eof function in mac_funcs.cpp. A stream does not know that it is at its end until a
// read fails, so one character is read and put back. A number that is not open for input raises an
// error.
int mac_file_at_end(MacroInterp* in, std::int32_t n)
{
    mac_file_check(in, n, kUseRead);
    std::FILE* f = in->files[n].stream;
    int c = std::fgetc(f);
    if (c == EOF)
        return 1;
    std::ungetc(c, f);
    return 0;
}

void mac_exec_io(MacroInterp* in, int id)
{
    switch (id) {
    case kKwPrint: print_statement(in); break;
    case kKwWrite: write_statement(in); break;
    case kKwInput: input_statement(in); break;
    case kKwLine: line_input_statement(in); break;
    case kKwOpen: open_statement(in); break;
    case kKwClose: close_statement(in); break;
    case kKwReset: mac_files_close_all(in); break;
    case kKwKill: case kKwMkdir: case kKwRmdir: case kKwChdir: case kKwName:
        file_system_statement(in, id);
        break;
    case kKwWinExec: exec_statement(in, false); break;
    case kKwWinCall: exec_statement(in, true); break;
    case kKwMessageBox: messagebox_statement(in); break;
    case kKwOkCancel: ok_cancel_statement(in); break;
    case kKwHtmlHelp: htmlhelp_statement(in); break;
    case kKwDelay: ui_wait_ms(mac_eval_int(in)); break;
    case kKwPrintMsg: {
        PrintList list;
        print_list(in, &list);
        ui_flash_close(in->app);
        // The text goes in as an argument and not as the format, so percent signs in a macro's
        // message are shown as they are.
        ui_flash(in->app, "%s", list.text);
        break;
    }
    case kKwCloseMsg: ui_flash_close(in->app); break;
    case kKwSuspend: suspend_statement(in); break;
    case kKwLprint: {
        PrintList list;
        print_list(in, &list);
        // As with PRINT, a trailing comma or semicolon keeps the next LPRINT on the same line.
        // Text that already fills the buffer has no room for the newline.
        if (!list.ends_with_separator)
            mac_append(list.text, "\n", sizeof list.text);
        mac_printer_print(in, list.text);
        break;
    }
    case kKwLclose: mac_printer_close(in); break;
    case kKwOpenForm: openform_statement(in); break;
    case kKwAddForm: addform_statement(in); break;
    case kKwDisplayForm: displayform_statement(in); break;
    case kKwDeleteForm: deleteform_statement(in); break;
    case kKwGetOpenFileName: file_dialog_statement(in, false); break;
    case kKwGetSaveFileName: file_dialog_statement(in, true); break;
    case kKwWatch: watch_statement(in, true); break;
    case kKwUnwatch: watch_statement(in, false); break;
    default: mac_error(in, 19);
    }
}
