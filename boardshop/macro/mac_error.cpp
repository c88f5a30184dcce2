// Macro errors: the table of 77 texts, the report file "basic.err" with
// the failing file, line and text, showing it, and the jump back to the
// run's statement loop. Works on `MacroInterp`.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "plat/testdriver.h"

namespace {

const char* const kErrorTexts[77] = {
    "syntax error",
    "unbalanced parentheses",
    "no expression present",
    "equals sign expected",
    "not a variable",
    "Label table full",
    "duplicate label",
    "undefined label",
    "KEYWORD THEN expected",
    "KEYWORD TO expected",
    "too many nested FOR loops",
    "NEXT without FOR",
    "too many nested GOSUBs",
    "RETURN without GOSUB",
    "double quotes needed",
    "type of operands mis-match",
    "operation not allowed",
    "database query function does not exist",
    "",
    "Internal Error",
    "Variable, Literal or Function expected",
    "Input past end of file",
    "End of line expected",
    "KEYWORD INPUT expected",
    "( expected",
    ", expected",
    "KEYWORD CASE expected",
    "KEYWORD AS expected",
    "KEYWORD FOR expected",
    "Illegal operator",
    "FOR without NEXT",
    "Expression expected",
    "Invalid file number",
    "File not open",
    "SELECT without END SELECT",
    "CASE without SELECT",
    "Subscript out of range",
    "Too many subscripts",
    "Out of memory",
    "ELSE without IF",
    "ELSEIF without IF",
    "KEYWORD WHILE or UNTIL expected",
    "DO without LOOP",
    "LOOP without DO",
    "KEYWORD INPUT, OUTPUT or APPEND expected",
    "File not found",
    "Value out of range",
    "Default type already set",
    "EXIT DO without DO",
    "KEYWORD FOR, DO, or MACRO expected",
    "END IF without IF",
    "END SELECT without SELECT",
    "DOMAIN Error",
    "Array already dimensioned",
    "Illegal change in variable type",
    "File already open",
    "File open for INPUT not OUTPUT",
    "File open for OUTPUT not INPUT",
    "Path/File access error",
    "Disk full",
    "Device I/O error",
    "Read only file system",
    "Not a directory",
    "Directory not empty",
    "Device not ready",
    "ERROR without ON (Syntax: ON ERROR)",
    "Divide by Zero",
    "Form Number Out of Range (1-255)",
    "Invalid coordinate",
    "Form already open",
    "Form: Invalid coordinate type",
    "Form: Invalid button type",
    "Form not open",
    "Form: Invalid Control type",
    "Form: Invalid form location",
    "Form: Too large to display in window.",
    "IF without END IF",
};

// Opens "basic.err" in the working directory, else in the temporary
// directory; the name opened in path.
std::FILE* open_report(char* path, int size)
{
    mac_copy(path, "basic.err", size);
    if (std::FILE* f = std::fopen(path, "w"))
        return f;
    char dir[kPathSize];
    path_temp_dir(dir);
    mac_copy(path, dir, size);
    if (*path && path[std::strlen(path) - 1] != '/')
        mac_append(path, "/", size);
    mac_append(path, "basic.err", size);
    return std::fopen(path, "w");
}

// The description line and the empty line after it, for the file and for
// the platform's report.
std::string mac_error_describe(int number)
{
    std::string s = "Description: \"";
    s += mac_error_text(number);
    s += "\"\n\n";
    return s;
}

// Shows a report whose file is path (null when it could not be written).
void mac_error_show(MacroInterp* in, const char* path, const std::string& report)
{
    // The platform reports it (logged in tests, standard error in batch
    // runs); the external editor is for a person, whom neither headless
    // mode has.
    plat::report_macro_error("Macro Error", report.c_str());
    if (path && in && in->debug_mode && in->debug_window)
        mac_debug_show_file(in, path);
}

// Writes the report to "basic.err" and shows it.
void mac_error_deliver(MacroInterp* in, const std::string& report)
{
    char path[kPathSize * 2];
    std::FILE* f = open_report(path, sizeof path);
    if (f) {
        std::fputs(report.c_str(), f);
        std::fclose(f);
    }
    mac_error_show(in, f ? path : nullptr, report);
}

}  // namespace

const char* mac_error_text(int number)
{
    return number >= 0 && number < 77 ? kErrorTexts[number] : "";
}

int mac_file_error(int err, int* number)
{
    switch (err) {
    case ENOENT: *number = 45; return 1;
    case EIO: *number = 60; return 1;
    case EACCES: *number = 58; return 1;
    case ENOTDIR: *number = 62; return 1;
    case ENOSPC: *number = 59; return 1;
    case EROFS: *number = 61; return 1;
    case ENOTEMPTY: *number = 63; return 1;
    default: return 0;
    }
}

void mac_error(MacroInterp* in, int number)
{
    in->flags &= ~1;
    in->last_error = number;
    std::string report;
    char head[kMacPathSize + 64];
    if (in->cmd_text[0]) {
        std::snprintf(head, sizeof head, "ERROR (%d): in Command line\n", number);
        report = head;
        report += mac_error_describe(number);
        report += in->cmd_text;
        report += '\n';
    } else {
        char file[kMacPathSize], text[2048];
        int line = 0;
        mac_locate_error_line(in, file, sizeof file, &line, text, sizeof text);
        std::snprintf(head, sizeof head, "ERROR (%d): On line %d of %s\n", number, line, file);
        report = head;
        report += mac_error_describe(number);
        std::snprintf(head, sizeof head, "Line %d:\n", line);
        report += head;
        report += text;
        report += '\n';
    }
    mac_error_deliver(in, report);
    throw MacroAbort{number};
}

void mac_report_start_failure(const char* what, int number)
{
    std::string report = "ERROR (";
    report += std::to_string(number);
    report += "): Cannot run ";
    report += what;
    report += '\n';
    report += mac_error_describe(number);
    mac_error_deliver(nullptr, report);
}
