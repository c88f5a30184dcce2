// The guard around an import that replaces the open design: the input is
// read whole and checked before anything of the design changes, the design
// is kept aside while the import runs and comes back when it fails, and a
// refused or failed input is reported with the file's name and where it
// went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/model.h"

struct JobAside;

struct AppState;

// Bytes of one line or record of an imported file; a longer one refuses it.
constexpr std::size_t kImportLineLimit = std::size_t(1) << 20;

// What is wrong with an input and where: the first fault noted stands.
struct ImportFault {
    std::int32_t line;  // from 1; 0 when not known
    char what[200];     // at most 199 characters
};
// Notes the fault unless one is noted already; returns 0.
int import_fault(ImportFault* fault, std::int32_t line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Lines of a file, each at most kImportLineLimit bytes, without the line
// end (LF or CR LF); a last line without a line feed counts as a line.
struct ImportLines {
    std::FILE* file;
    std::int32_t number;    // of the current line, from 1
    std::int32_t unended;   // the current line ended at the end of the file
    char* text;             // the current line, NUL-terminated; owned
    std::size_t length;     // of the text
    std::size_t capacity;   // of the text buffer
};
void import_lines_open(ImportLines* lines, std::FILE* file);
// 1: a line; 0: the end of the file; -1: a line over the limit or a read
// error, noted in the fault.
int import_lines_next(ImportLines* lines, ImportFault* fault);
void import_lines_close(ImportLines* lines);

// One line into *line without its line feed, at most kImportLineLimit bytes
// of it: the rest of a longer line is read and dropped and *overlong set to
// 1. False at the end of the file (nothing read).
bool import_read_line(std::FILE* file, std::string* line, int* overlong);

// The largest magnitude a coordinate or size read from a file may have in
// database units: the database's own limit, beyond which the polygon engine
// refuses a value and ±715,000,000 stands for an unset one.
constexpr double kImportCoordLimit = 715000000.0;
// The largest magnitude of an angle read from a file, in degrees: no CAD
// program writes more than a few turns, and a value past a million degrees
// is damage, not a rotation.
constexpr double kImportAngleLimit = 1.0e6;

// True when v, already in database units, is finite and within the limit.
bool import_coord_ok(double v);
// v in database units, rounded half away from zero, into *out; a value that
// is not finite or lies beyond the limit is a fault at the line naming the
// field ("X coordinate", "pad width" ...) and gives 0, *out untouched.
int import_coord(double v, std::int32_t* out, ImportFault* fault, std::int32_t line, const char* field);
// True when the angle in degrees is finite and within kImportAngleLimit.
bool import_angle_ok(double degrees);
// The angle into *out when import_angle_ok, else a fault naming the field
// and 0.
int import_angle(double degrees, double* out, ImportFault* fault, std::int32_t line, const char* field);

// Shows, as an error, that the file of the format ("PADS", "GenCAD" ...)
// was not imported and why; returns 0.
int import_refuse(const char* format, const char* path, const ImportFault* fault);

// Records an import passes over on purpose (records the program takes no
// data from, or that name what the design lacks): each is noted while the
// file is read and told when the import ends, one line a record naming the
// file and the line, and their count last.
// Starts the notes for the file (import_guard_begin does).
void import_skips_begin(const char* path);
// The file the lines noted from now on belong to, for a reader of several
// files (a folder); the count stays the import's.
void import_skips_file(const char* path);
// Notes one record passed over at the line (from 1), what it was; the same
// line and text noted again (a second pass over the file) counts once.
void import_skip(std::int32_t line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for a record of the given file, read earlier and passed over
// only now, whichever file the notes have come to.
void import_skip_in(const char* file, std::int32_t line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Records noted since import_skips_begin.
int import_skips_count();
// Ends the notes: with show set and records noted, one warning lists them
// (at most kImportSkipsListed, the rest counted) and gives their count; it
// does not fail a batch run. Returns the count.
constexpr int kImportSkipsListed = 20;
int import_skips_end(int show);

// How an import run ended.
constexpr int kImportFailed = 0;
constexpr int kImportDone = 1;
constexpr int kImportCancelled = 2;

struct ImportGuard {
    JobAside* aside;
    const char* format;
    const char* path;
    int lost_before;  // boxes of data lost shown before the import began
};
// Sets the open job aside and starts a new one, as the job reset leaves it,
// for the import. 0 when the job cannot be set aside: then nothing changed,
// the refusal is shown, and the import must not run.
int import_guard_begin(AppState* app, ImportGuard* guard, const char* format, const char* path);
// Ends the run: after kImportDone the imported design stays and the job set
// aside is freed, unless a box told of data lost, refused or not read while
// the import ran: the import then failed (an import that loses data never
// replaces the open design); otherwise the imported one is freed and the job set aside
// comes back as it was, and a failure (not a cancel) is shown with the fault
// when one is given. Returns 1 after kImportDone, else 0.
int import_guard_end(AppState* app, ImportGuard* guard, int outcome, const ImportFault* fault);
