// The guard around an import that replaces the open design: bounded line
// reading for the checks that run before it, the design kept aside while it
// runs, and the message that names the refused file.
#include "model/import_guard.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "frame/frame.h"

namespace {

// Takes an import from its input checks to its outcome. Readers fetch lines with
// import_lines_next, test numbers with import_coord and import_angle, and leave the first thing
// wrong in an ImportFault. import_guard_begin opens the skip notes and sets the open job aside;
// import_guard_end closes the notes, then drops that job or gives it back and shows the refusal.
// The notes live in one static ImpgSkips, so two imports must not overlap.
constexpr int kImpgModule = 120;
constexpr std::size_t kImpgFirstCapacity = 256;

// Grows the line buffer to hold need bytes, never past the limit and its
// terminator; false when it cannot.
bool impg_grow(ImportLines* lines, std::size_t need)
{
    if (need <= lines->capacity)
        return true;
    if (need > kImportLineLimit + 1)
        return false;
    std::size_t size = lines->capacity ? lines->capacity : kImpgFirstCapacity;
    // Doubling keeps the copying low for long lines: a need of 700 goes 256, 512, 1024.
    while (size < need)
        size *= 2;
    // A need of 1048577, the longest line and its terminator, doubles to 2097152 and is cut back
    // to 1048577.
    if (size > kImportLineLimit + 1)
        size = kImportLineLimit + 1;
    auto* text = static_cast<char*>(mem_alloc(static_cast<std::uint32_t>(size)));
    if (!text)
        return false;
    // The old buffer goes only once the new one exists, so a failed allocation leaves the line so
    // far intact. The terminator is not copied; import_lines_next writes it at the end.
    if (lines->text) {
        std::memcpy(text, lines->text, lines->length);
        mem_free(lines->text, static_cast<std::uint32_t>(lines->capacity));
    }
    lines->text = text;
    lines->capacity = size;
    return true;
}

// The records passed over in the import running.
struct ImpgSkips {
    bool open = false;
    std::string path;
    std::string file;                                 // the lines' file; path when empty
    std::vector<std::string> lines;                   // as told, in the order met
    std::set<std::pair<std::int32_t, std::string>> seen;  // line and text
};

ImpgSkips& impg_skips()
{
    static ImpgSkips skips;
    return skips;
}

}  // namespace

void import_skips_begin(const char* path)
{
    ImpgSkips& s = impg_skips();
    // Drops whatever notes an earlier import left.
    s = ImpgSkips{};
    s.open = true;
    s.path = path ? path : "";
}

void import_skips_file(const char* path)
{
    ImpgSkips& s = impg_skips();
    if (s.open)
        s.file = path ? path : "";
}

namespace {

void impg_skip(const char* in, std::int32_t line, const char* format, va_list args)
{
    ImpgSkips& s = impg_skips();
    // Notes outside an import are dropped, so readers may call import_skip without a guard.
    if (!s.open)
        return;
    char what[300];
    str_vformat(what, sizeof what, format, args);
    // The file named in the call wins, then the one set by import_skips_file, then the import's
    // own path.
    const std::string file = in && *in ? std::string(in) : s.file.empty() ? s.path : s.file;
    // The file name is part of the key, so the same text at the same line of two files counts
    // twice, while a second pass over one file adds nothing.
    if (!s.seen.emplace(line, file + "\n" + what).second)
        return;
    char text[kPathSize + 400];
    str_format(text, sizeof text, "%s, line %d: %s.", file.c_str(), line, what);
    s.lines.push_back(text);
}

}  // namespace

void import_skip(std::int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    impg_skip(nullptr, line, format, args);
    va_end(args);
}

// Leaves the current file as it is; later import_skip notes still belong to that one.
void import_skip_in(const char* file, std::int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    impg_skip(file, line, format, args);
    va_end(args);
}

int import_skips_count()
{
    return static_cast<int>(impg_skips().lines.size());
}

int import_skips_end(int show)
{
    ImpgSkips& s = impg_skips();
    const int count = static_cast<int>(s.lines.size());
    if (show && count > 0) {
        std::string text;
        for (int i = 0; i < count && i < kImportSkipsListed; ++i)
            text += s.lines[i] + "\n";
        // With 23 notes, 20 are listed, then "... and 3 more." and the total of 23.
        if (count > kImportSkipsListed) {
            char more[80];
            str_format(more, sizeof more, "... and %d more.\n", count - kImportSkipsListed);
            text += more;
        }
        char total[kPathSize + 100];
        str_format(total, sizeof total, "%s: %d record(s) passed over.", s.path.c_str(), count);
        text += total;
        // records a reader passes over on purpose are no damage: the list
        // is told, but a batch run that shows it still succeeds (the
        // frame's table of boxes says so)
        msg_show(text.c_str(), kSeverityWarning, 0);
    }
    // Also closes the notes, shown or not, so that a late import_skip is ignored.
    s = ImpgSkips{};
    return count;
}

int import_fault(ImportFault* fault, std::int32_t line, const char* format, ...)
{
    // A non-empty text marks a fault as noted, so an ImportFault must start zeroed. The constant 0
    // returned lets callers fail with one return statement.
    if (!fault || fault->what[0])
        return 0;
    fault->line = line;
    va_list args;
    va_start(args, format);
    str_vformat(fault->what, sizeof fault->what, format, args);
    va_end(args);
    return 0;
}

bool import_coord_ok(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kImportCoordLimit;
}

int import_coord(double v, std::int32_t* out, ImportFault* fault, std::int32_t line, const char* field)
{
    // The limit is spelled out in the message and must be changed together with kImportCoordLimit.
    // It lies well inside 32 bits, so the rounded value fits the cast below: 12.5 gives 13, -12.5
    // gives -13.
    if (!import_coord_ok(v))
        return import_fault(fault, line, "%s %g is beyond the database limit of 715000000 units", field, v);
    *out = static_cast<std::int32_t>(std::llround(v));
    return 1;
}

bool import_angle_ok(double degrees)
{
    return std::isfinite(degrees) && std::fabs(degrees) <= kImportAngleLimit;
}

int import_angle(double degrees, double* out, ImportFault* fault, std::int32_t line, const char* field)
{
    if (!import_angle_ok(degrees))
        return import_fault(fault, line, "%s %g is not an angle", field, degrees);
    *out = degrees;
    return 1;
}

// Overwrites the struct without freeing, so close it before opening it again. The file stays the
// caller's to close.
void import_lines_open(ImportLines* lines, std::FILE* file)
{
    *lines = ImportLines{};
    lines->file = file;
}

int import_lines_next(ImportLines* lines, ImportFault* fault)
{
    // The last line had no line feed and was already returned, so the file is at its end.
    if (lines->unended)
        return 0;
    // The buffer is reused: the text of the previous line is gone after this call.
    lines->length = 0;
    const std::int32_t number = lines->number + 1;
    for (;;) {
        const int c = std::fgetc(lines->file);
        if (c == EOF) {
            // fgetc gives EOF for a read error too. The comma notes the fault and then returns -1,
            // not import_fault's 0.
            if (std::ferror(lines->file))
                return import_fault(fault, number, "the file cannot be read"), -1;
            // Nothing after the last line feed is not a line: "a\n" is one line, not two.
            if (lines->length == 0)
                return 0;
            lines->unended = 1;
            break;
        }
        if (c == '\n')
            break;
        // Room for this byte and the terminator, so a line of exactly kImportLineLimit bytes still
        // fits; a CR counts towards it.
        if (lines->length + 2 > lines->capacity && !impg_grow(lines, lines->length + 2)) {
            if (lines->length + 2 > kImportLineLimit + 1)
                import_fault(fault, number, "a line is longer than %zu bytes", kImportLineLimit);
            else
                import_fault(fault, number, "there is not enough memory to read a line");
            return -1;
        }
        lines->text[lines->length++] = static_cast<char>(c);
    }
    // An empty first line has stored no byte, so there is no buffer yet for its terminator.
    if (!lines->text && !impg_grow(lines, 1))
        return import_fault(fault, number, "there is not enough memory to read a line"), -1;
    if (lines->length && lines->text[lines->length - 1] == '\r')
        --lines->length;
    lines->text[lines->length] = '\0';
    lines->number = number;
    return 1;
}

void import_lines_close(ImportLines* lines)
{
    if (lines->text)
        mem_free(lines->text, static_cast<std::uint32_t>(lines->capacity));
    lines->text = nullptr;
    lines->capacity = lines->length = 0;
}

// Unlike import_lines_next it keeps a CR. *overlong is set but never cleared, so the caller zeroes
// it first; the return value tells an empty line from the end of the file.
bool import_read_line(std::FILE* file, std::string* line, int* overlong)
{
    line->clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line->size() < kImportLineLimit)
            line->push_back(static_cast<char>(c));
        else
            *overlong = 1;
    }
    return any;
}

int import_refuse(const char* format, const char* path, const ImportFault* fault)
{
    // Message 2 is used when the line is known, message 1 when it is 0; both get the same four
    // arguments.
    const bool line = fault && fault->line > 0;
    const char* what = fault && fault->what[0] ? fault->what : "its data cannot be read";
    int help = 0;
    const char* text = msg_get(kImpgModule, line ? 2 : 1, &help, nullptr, nullptr);
    char message[kPathSize + 512];
    str_format(message, sizeof message, text ? text : "", format ? format : "", path ? path : "", what,
               line ? fault->line : 0);
    msg_show(message, kSeverityError, help);
    return 0;
}

int import_guard_begin(AppState* app, ImportGuard* guard, const char* format, const char* path)
{
    // Only the pointers are kept, so both strings must outlive the guard.
    guard->format = format;
    guard->path = path;
    guard->lost_before = app_data_lost_boxes();
    import_skips_begin(path);
    guard->aside = app_job_set_aside(app);
    if (!guard->aside) {
        import_skips_end(0);
        ImportFault fault{};
        import_fault(&fault, 0, "the open design cannot be kept aside while it is read");
        return import_refuse(format, path, &fault);
    }
    return 1;
}

int import_guard_end(AppState* app, ImportGuard* guard, int outcome, const ImportFault* fault)
{
    JobAside* aside = guard->aside;
    guard->aside = nullptr;
    ImportFault lost{};
    // A reader may report success although data were lost; a count above the one taken at the
    // start turns that into a failure, with its own fault in place of the reader's.
    if (outcome == kImportDone && app_data_lost_boxes() > guard->lost_before) {
        import_fault(&lost, 0, "data were lost while it was read, as the warnings shown say");
        outcome = kImportFailed;
        fault = &lost;
    }
    // what was passed over is told only of an import that stands
    import_skips_end(outcome == kImportDone);
    if (outcome == kImportDone) {
        app_job_drop_aside(app, aside);
        return 1;
    }
    // The old design is back before the error is shown, and a cancel returns without a message.
    app_job_give_back(app, aside);
    if (outcome == kImportCancelled)
        return 0;
    // A copy, because the caller's fault is const. The general text below takes hold only when no
    // fault was noted, as the first one stands.
    ImportFault shown{};
    if (fault)
        shown = *fault;
    import_fault(&shown, 0, "its data cannot be converted");
    return import_refuse(guard->format, guard->path, &shown);
}
