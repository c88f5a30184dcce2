// The DRC report: a banner, a rule block per check with its violations,
// time and count, and a closing banner, written to a private temporary file
// while the run goes on and then put in front of the earlier contents of
// the DRC error file (or, when there are none, made the error file).
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/tempfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDrcReportFileKind = 1004; // "DRC Report Files"
constexpr const char* kDrcRunRule = "-----------------------------------------\n";
// the working file's buffer: a pass writes many short lines
constexpr std::size_t kDrcReportBuffer = std::size_t(1) << 20;

struct DrcReport {
    std::FILE* file = nullptr;
    std::unique_ptr<char[]> buffer;  // the file's, freed after it is closed
    std::string name;      // the temporary file
    std::time_t start = 0; // of the whole report
    int check_count = 0;   // violations of the current check
    int count = 0;         // violations of the report
};
DrcReport g_drc_report;

bool drc_rp_macro_running(AppState* app)
{
    return app && app->command && app->command->macro_running;
}

bool drc_rp_mm(AppState* app)
{
    return app && app->settings && app->settings->unit_system == 1;
}

int drc_rp_unit(AppState* app)
{
    return drc_rp_mm(app) ? 1 : 2;
}

// the C runtime's date text, ending in a newline
std::string drc_rp_date(std::time_t t)
{
    char buf[64] = {};
    ctime_r(&t, buf);
    return buf;
}

void drc_rp_label(const char* label, const char* text)
{
    std::fprintf(g_drc_report.file, "%-15.15s: %s\n", label, text);
}

void drc_rp_label_value(AppState* app, const char* label, std::int32_t value)
{
    std::fprintf(g_drc_report.file, "%-15.15s: %s %s\n", label,
                 unit_format_db_trimmed(value, drc_rp_unit(app), 1), drc_rp_mm(app) ? "mm." : "in.");
}

std::string drc_rp_layer_label(AppState* app, int layer)
{
    if (layer < 0 || !app)
        return "";
    char out[32] = {};
    lyr_label(lyr_find(app->current_list, layer), out);
    return out;
}

void drc_rp_pass_lines(AppState* app, int pass_id, int layer)
{
    if (pass_id < 0 || layer < 0)
        return;
    char label[32];
    std::snprintf(label, sizeof label, "Pass_%d", pass_id);
    DrcPass* pass = drc_pass_find(app, pass_id);
    drc_rp_label(label, pass ? pass->name : "UNKNOWN PASS");
    drc_rp_label("Layer", drc_rp_layer_label(app, layer).c_str());
}

void drc_rp_filters(const char* f1, const char* f2)
{
    for (const char* f : {f1, f2})
        if (f && !str_is_blank(f))
            drc_rp_label("DCode Filter", f);
}

void drc_rp_rule_block(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                       std::int32_t rule, const char* f1, const char* f2, bool filters)
{
    const char* name = drc_check_report_name(kind);
    switch (kind) {
    case 1:
    case 2:
    case 4:
    case 8: {
        std::fprintf(g_drc_report.file, "%-15.15s: min. Clearance: %s %s\n", name,
                     unit_format_db_trimmed(rule, drc_rp_unit(app), 1), drc_rp_mm(app) ? "mm." : "in.");
        if (kind == 8) {
            drc_rp_pass_lines(app, pass_id, layer2);
            drc_rp_label("Layer", drc_rp_layer_label(app, layer1).c_str());
        } else {
            drc_rp_pass_lines(app, pass_id, layer1);
        }
        break;
    }
    case 16:
    case 32:
        std::fprintf(g_drc_report.file, "%-15.15s: min. Size: %s %s\n", name,
                     unit_format_db_trimmed(rule, drc_rp_unit(app), 1), drc_rp_mm(app) ? "mm." : "in.");
        drc_rp_pass_lines(app, pass_id, layer1);
        break;
    case 64:
        drc_rp_label(name, "");
        drc_rp_pass_lines(app, pass_id, layer1);
        break;
    case 128:
    case 256:
    case 512:
    case 1024: {
        drc_rp_label("Annular Ring", "");
        drc_rp_label_value(app, name, rule);
        const char* first = kind == 128 || kind == 256 ? "Pad Layer" : "NC Data Layer";
        const char* second = kind == 1024 ? "Pad Layer" : "Mask Layer";
        drc_rp_label(first, drc_rp_layer_label(app, layer1).c_str());
        drc_rp_label(second, drc_rp_layer_label(app, layer2).c_str());
        break;
    }
    case 2048:
    case 4096:
    case 16384:
    case 32768: {
        drc_rp_label(name, "");
        const char* first = kind == 4096 ? "Pad Layer" : "NC Data Layer";
        const char* second = kind == 2048 ? "Pad Layer" : kind == 4096 ? "NC Data Layer" : "Track Layer";
        drc_rp_label(first, drc_rp_layer_label(app, layer1).c_str());
        drc_rp_label(second, drc_rp_layer_label(app, layer2).c_str());
        break;
    }
    default:
        return;
    }
    if (filters)
        drc_rp_filters(f1, f2);
}

// A number of database units as unit_format_db_trimmed(value, unit, 1000)
// writes it ("%.07f" of the value in the unit, trailing zeros cut down to
// three decimals), from whole numbers for inches and millimetres: the value
// in 1e-7 of the unit is 20 v for millimetres and 100 v / 127 rounded for
// inches, which is never half-way (200 v is even, 127 odd times is odd) and
// lies at least 1/254 from a half, far beyond the quotient's rounding error
// in double, so the digits are printf's. Other units through the formatter.
void drc_rp_put_number(std::string& out, std::int32_t v, int unit)
{
    std::int64_t n;
    if (unit == 1) {
        n = std::int64_t(v) * 20;
    } else if (unit == 2) {
        const std::int64_t a = std::int64_t(v) * 100;
        n = a / 127;
        const std::int64_t r = a % 127;
        if (2 * r > 127)
            ++n;
        else if (2 * r < -127)
            --n;
    } else {
        out += unit_format_db_trimmed(v, unit, 1000);
        return;
    }
    // the digits two at a time, from the back
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    const std::uint64_t m = n < 0 ? std::uint64_t(-n) : std::uint64_t(n);
    // seven decimals, of which the trailing zeros past the third are cut
    std::uint32_t fraction = std::uint32_t(m % 10000000);
    int decimals = 7;
    while (decimals > 3 && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    for (; decimals >= 2; decimals -= 2, fraction /= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (fraction % 100), 2);
    }
    if (decimals)
        *--p = char('0' + fraction);
    *--p = '.';
    std::uint64_t whole = m / 10000000;
    for (; whole >= 100; whole /= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (whole % 100), 2);
    }
    if (whole >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * whole, 2);
    } else {
        *--p = char('0' + whole);
    }
    if (n < 0)
        *--p = '-';
    out.append(p, std::size_t(end - p));
}

void drc_rp_put_xy(std::string& out, AppState* app, std::int32_t x, std::int32_t y)
{
    const int unit = drc_rp_unit(app);
    drc_rp_put_number(out, x, unit);
    out += ':';
    drc_rp_put_number(out, y, unit);
}

// "(x:y)"
void drc_rp_put_point(std::string& out, AppState* app, std::int32_t x, std::int32_t y)
{
    out += '(';
    drc_rp_put_xy(out, app, x, y);
    out += ')';
}

void drc_rp_put_net(std::string& out, const DrcViolationEnd& end)
{
    if (!end.text)
        return;
    out += " Net:\"";
    out += end.text;
    out += '"';
}

// The text of one end by its marker kind, appended to `out`; nothing for none.
void drc_rp_put_object(std::string& out, AppState* app, const DrcViolationEnd& end)
{
    if (!end.marker)
        return;
    switch (end.marker_kind) {
    case 1: {
        auto* item = static_cast<Item*>(end.marker);
        switch (item->kind & 0x3F) {
        case kItemLine: {
            const auto* a = static_cast<const VertexNode*>(
                item->u.line.vertices ? item->u.line.vertices->first : nullptr);
            if (a && a->next) {
                out += "Line:";
                drc_rp_put_point(out, app, a->x, a->y);
                out += ", ";
                drc_rp_put_point(out, app, a->next->x, a->next->y);
            }
            break;
        }
        case kItemPoly:
            out += "Polygon  ";
            break;
        case kItemCircle:
            out += "Circle  ";
            break;
        case kItemArc: {
            const ItemArc& a = item->u.arc;
            out += "Arc:";
            drc_rp_put_point(out, app, a.sx, a.sy);
            out += ", ";
            drc_rp_put_point(out, app, a.ex, a.ey);
            break;
        }
        case kItemText:
            out += "Text:";
            drc_rp_put_point(out, app, item->u.text.x, item->u.text.y);
            out += ' ';
            break;
        default:
            break;
        }
        drc_rp_put_net(out, end);
        return;
    }
    case 6: {
        auto* pad = static_cast<PadNode*>(end.marker);
        drc_rp_put_point(out, app, pad->x, pad->y);
        drc_rp_put_net(out, end);
        return;
    }
    case 46: {
        auto* m = static_cast<DrcDrillMark*>(end.marker);
        out += "Drill:";
        drc_rp_put_point(out, app, m->x, m->y);
        return;
    }
    default:
        return;
    }
}

// A report that could not be written: told, and a failure of the run.
void drc_rp_tell(AppState* app, const std::string& text)
{
    app_note_error();
    if (drc_rp_macro_running(app))
        std::fprintf(stderr, "DRC: %s\n", text.c_str());
    else
        ui_message_box(app, text.c_str(), "DRC");
}

// Copies the rest of `from` into `to`; false on a read or write error.
bool drc_rp_copy(std::FILE* from, std::FILE* to)
{
    std::vector<char> block(std::size_t(1) << 16);
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), from)) > 0)
        if (std::fwrite(block.data(), 1, n, to) != n)
            return false;
    return !std::ferror(from);
}

// The mode bits the error file gets: those of the file it replaces, as
// when it is written over in place, or those of any new file the process
// makes (the working files are private, their folder too).
mode_t drc_rp_error_file_mode(const std::string& error_file)
{
    struct stat st {};
    if (::stat(error_file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the report, then the marker and the old error file when there is
// one, into a new file beside the error file and renames it over the error
// file. Nothing is left half-written: on failure the new file is removed.
bool drc_rp_replace(const std::string& report, const std::string& error_file)
{
    std::string beside = error_file + ".XXXXXX";
    const int fd = mkstemp(beside.data());
    if (fd < 0)
        return false;
    std::FILE* out = fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        std::remove(beside.c_str());
        return false;
    }
    bool ok = ::fchmod(fd, drc_rp_error_file_mode(error_file)) == 0;
    if (std::FILE* in = ok ? std::fopen(report.c_str(), "rb") : nullptr) {
        ok = drc_rp_copy(in, out);
        std::fclose(in);
    } else {
        ok = false;
    }
    if (ok) {
        if (std::FILE* old = std::fopen(error_file.c_str(), "rb")) {
            ok = std::fputs(">\n>\n>   END OF PREVIOUS FILE\n>\n>\n", out) >= 0 && drc_rp_copy(old, out);
            std::fclose(old);
        } else if (errno != ENOENT) {
            ok = false;
        }
    }
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (ok)
        ok = std::rename(beside.c_str(), error_file.c_str()) == 0;
    if (!ok)
        std::remove(beside.c_str());
    return ok;
}

// With no error file yet the report is the whole error file: the working
// file becomes it under the error file's name, with the mode a new error
// file gets (a link, which never replaces a file that appeared meanwhile,
// then the working name removed). False where that cannot be done (an
// error file there, another file system, a file system without links): the
// report is then copied.
bool drc_rp_take_over(const std::string& report, const std::string& error_file)
{
    struct stat st {};
    if (::lstat(error_file.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    if (::chmod(report.c_str(), drc_rp_error_file_mode(error_file)) != 0)
        return false;
    if (::link(report.c_str(), error_file.c_str()) != 0) {
        ::chmod(report.c_str(), 0600);
        return false;
    }
    std::remove(report.c_str());
    return true;
}

// The working file: made under a unique name, readable by its owner only,
// in the run's private temporary folder, which goes with the run on every
// way out (a batch run stopped in the middle of a DRC included).
std::FILE* drc_rp_create_working(std::string* name, std::unique_ptr<char[]>* buffer)
{
    *name = plat::temp_file("DRC");
    if (name->empty())
        return nullptr;
    // the file is new and empty: opened without truncating it, which some
    // file systems answer by writing it out at once when it is closed
    std::FILE* f = std::fopen(name->c_str(), "r+");
    if (!f) {
        std::remove(name->c_str());
        return nullptr;
    }
    // the C library takes its own block size unless it is given the buffer
    buffer->reset(new (std::nothrow) char[kDrcReportBuffer]);
    if (*buffer)
        std::setvbuf(f, buffer->get(), _IOFBF, kDrcReportBuffer);
    return f;
}

} // namespace

int drc_report_is_open()
{
    return g_drc_report.file ? 1 : 0;
}

void drc_error_file_name(AppState* app, char* out, int size)
{
    DrcState* st = app ? app->drc : nullptr;
    if (st && st->error_file[0])
        std::snprintf(out, std::size_t(size), "%s", st->error_file);
    else {
        char name[kPathSize];
        std::snprintf(name, sizeof name, "errors.%s", file_kind_default_ext(kDrcReportFileKind));
        std::snprintf(out, std::size_t(size), "%s", path_beside_design(app, name));
    }
}

void drc_report_open(AppState* app)
{
    if (g_drc_report.file) {
        std::fclose(g_drc_report.file);
        std::remove(g_drc_report.name.c_str());
    }
    g_drc_report = DrcReport{};
    g_drc_report.start = std::time(nullptr);
    g_drc_report.file = drc_rp_create_working(&g_drc_report.name, &g_drc_report.buffer);
    if (!g_drc_report.file) {
        g_drc_report.name.clear();
        drc_rp_tell(app, "Cannot create temporary DRC file");
        return;
    }
    std::FILE* f = g_drc_report.file;
    const char* design = app_design_file_name();
    std::fprintf(f, ">>>>>>>>>>>> DRC report file <<<<<<<<<<<<\n");
    std::fprintf(f, "Design         : %s\n", design ? design : "");
    std::fprintf(f, "Time/Date      : %s", drc_rp_date(g_drc_report.start).c_str());
    std::fprintf(f, "Units          : %s\n", drc_rp_mm(app) ? "Millimeters" : "Inches");
}

long long drc_report_run_begin(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                               std::int32_t rule, const char* filter1, const char* filter2)
{
    const std::time_t now = std::time(nullptr);
    if (!g_drc_report.file)
        return now;
    std::fprintf(g_drc_report.file, "==========  DRC Rules for RUN  ==========\n");
    drc_rp_rule_block(app, kind, pass_id, layer1, layer2, rule, filter1, filter2, true);
    drc_rp_label("Start Time", drc_rp_date(now).c_str());
    std::fprintf(g_drc_report.file, "%s", kDrcRunRule);
    g_drc_report.check_count = 0;
    return now;
}

void drc_report_run_end(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                        std::int32_t rule, long long start)
{
    std::FILE* f = g_drc_report.file;
    if (!f)
        return;
    if (app && app->drc && app->drc->cancelled)
        std::fprintf(f, "!!!!!!!!!!!!!    USER ABORT   !!!!!!!!!!!!\n");
    std::fprintf(f, "%s", kDrcRunRule);
    drc_rp_rule_block(app, kind, pass_id, layer1, layer2, rule, nullptr, nullptr, false);
    const long secs = long(std::time(nullptr) - start);
    std::fprintf(f, "Time to check - %2ld:%02ld\n", secs / 60, secs % 60);
    std::fprintf(f, "Number of violations : %d\n", g_drc_report.check_count);
    std::fprintf(f, "=============  END DRC Run  =============\n\n");
    std::fflush(f);
}

void drc_report_violation(AppState* app, DrcViolation* v)
{
    std::FILE* f = g_drc_report.file;
    if (!f || !v)
        return;
    // the lines of a violation are put together in a buffer kept for the
    // next one and written at once
    static std::string line;
    line.clear();
    line += drc_check_report_name(v->kind);
    const int unit = drc_rp_unit(app);
    auto distance = [&] {
        if (v->value == 0 && (v->kind == 1 || v->kind == 2 || v->kind == 4 || v->kind == 8 ||
                              v->kind == 16384 || v->kind == 32768))
            line += "SHORT";
        else
            drc_rp_put_number(line, v->value, unit);
    };
    switch (v->kind) {
    case 1:
    case 2:
    case 4:
    case 16384:
    case 32768: {
        line += " Distance:<";
        distance();
        line += "> @\n  ";
        const char* between = v->kind == 4 ? " -\n  " : " - ";
        const std::size_t first = line.size();
        drc_rp_put_object(line, app, v->end1);
        const bool one = line.size() > first;
        line += between;
        const std::size_t second = line.size();
        drc_rp_put_object(line, app, v->end2);
        // the two points are written only where the objects are not
        if (!one || line.size() == second) {
            line.resize(first);
            drc_rp_put_point(line, app, v->where[0], v->where[1]);
            line += between;
            drc_rp_put_point(line, app, v->where[2], v->where[3]);
        }
        line += '\n';
        break;
    }
    case 8:
        line += " Distance:<";
        distance();
        line += "> @\n ";
        drc_rp_put_point(line, app, v->where[0], v->where[1]);
        line += " - (";
        drc_rp_put_xy(line, app, v->where[2], v->where[3]);
        if (v->end2.text) {
            line += " Net:\"";
            line += v->end2.text;
            line += "\")\n";
        } else {
            line += ")\n";
        }
        break;
    case 16:
    case 32:
        line += ": Actual Size:<";
        distance();
        line += "> @";
        line += v->kind == 16 ? "   " : "  (";
        drc_rp_put_object(line, app, v->end1);
        line += v->kind == 16 ? "\n" : ")\n";
        break;
    case 128:
    case 256:
    case 512:
    case 1024:
        line += " Annlr Ring Clearance: <";
        distance();
        line += "> @\n  (";
        drc_rp_put_object(line, app, v->end1);
        line += ")\n";
        break;
    case 64:
    case 2048:
    case 4096:
        line += " violation  @  (";
        drc_rp_put_object(line, app, v->end1);
        line += ")\n";
        break;
    default:
        line.clear();
        break;
    }
    // the report's stream is this thread's alone: written without its lock
    if (!line.empty())
#if defined(__GLIBC__)
        fwrite_unlocked(line.data(), 1, line.size(), f);
#else
        std::fwrite(line.data(), 1, line.size(), f);
#endif
    ++g_drc_report.check_count;
    ++g_drc_report.count;
}

void drc_report_close(AppState* app)
{
    std::FILE* f = g_drc_report.file;
    if (!f)
        return;
    const std::time_t now = std::time(nullptr);
    const char* design = app_design_file_name();
    const long secs = long(now - g_drc_report.start);
    std::fprintf(f, "\n");
    std::fprintf(f, "Design         : %s\n", design ? design : "");
    std::fprintf(f, "Start Time/Date: %s", drc_rp_date(g_drc_report.start).c_str());
    std::fprintf(f, "End   Time/Date: %s", drc_rp_date(now).c_str());
    std::fprintf(f, "Total Time - %2ld:%02ld\n", secs / 60, secs % 60);
    std::fprintf(f, ">>>>>>>>>>>> END report file <<<<<<<<<<<<\n");
    const bool written = std::fflush(f) == 0 && !std::ferror(f);
    const bool closed = std::fclose(f) == 0;
    g_drc_report.file = nullptr;
    g_drc_report.buffer.reset();
    char error_file[kDrcFileSize + 16];
    drc_error_file_name(app, error_file, sizeof error_file);
    const bool replaced = written && closed &&
                          (drc_rp_take_over(g_drc_report.name, error_file) ||
                           drc_rp_replace(g_drc_report.name, error_file));
    // the working file goes either way; a failed replace keeps the old error file
    std::remove(g_drc_report.name.c_str());
    g_drc_report.name.clear();
    if (!replaced) {
        drc_rp_tell(app, "Cannot write the DRC error file " + std::string(error_file) + "; the report is lost");
        return;
    }
    if (drc_rp_macro_running(app))
        return;
    if (g_drc_report.count != 0) {
        char text[kDrcFileSize + 80];
        std::snprintf(text, sizeof text, "Use Info->Find DRC to View violations.\nView Error File: %s?",
                      error_file);
        if (ui_ask_yes_no(app, text, "DRC") == kAnswerYes)
            ui_run_text_editor(error_file);
    } else {
        ui_message_box(app, "No DRC Violations", "DRC");
    }
}

int drc_delete_error_file(const char* path)
{
    return path && *path ? path_delete_file(path) : 0;
}

// "drc_deletefile@"
int mc_drc_deletefile(const char* text)
{
    return drc_delete_error_file(text);
}

// "drc_seterrorfile@": 259 characters kept
int mc_drc_seterrorfile(AppState* app, const char* text)
{
    DrcState* st = drc_state(app);
    if (!st)
        return 0;
    std::snprintf(st->error_file, sizeof st->error_file, "%s", text ? text : "");
    return 1;
}
