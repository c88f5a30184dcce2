// Shared by the report tests: a saved report's lines, the stored page
// printer the printouts go to (a macro plays, so no print dialog opens), the
// lines a report page holds on it, and what a report window shows and posts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/report.h"
#include "frame/frame.h"
#include "frame/printer.h"
#include "plat/dialog.h"
#include "plat/print.h"
#include "plat/testdriver.h"

namespace rpt_test {

// A design file of the source tree read as the design, under the file name
// "fixture.pcb" the reports' first line shows.
inline void load(AppState* state, const std::string& relative)
{
    const std::string path = std::string(KORVEL_SOURCE_DIR) + relative;
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    str_copy_n(state->file_names[state->current_editor], "fixture.pcb", kPathSize);
}

// the lines of a text; a last line without its line end is marked
inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        out.push_back(line + "(no line end)");
    return out;
}

// The printer named `device` as the stored printer, its pages written into
// `folder`; printing as while a macro plays.
inline void use_page_printer(AppState* state, const std::string& folder, const char* device = "Page Printer")
{
    plat::SetPrintOutputFolder(folder.c_str());
    PrinterRecord* r = printer_record();
    std::snprintf(r->device, sizeof r->device, "%s", device);
    std::snprintf(r->driver, sizeof r->driver, "%s", "pagepng");
    std::snprintf(r->port, sizeof r->port, "%s", "PAGES:");
    state->command->macro_running = 1;
}

inline void release_page_printer(AppState* state)
{
    state->command->macro_running = 0;
    printer_free();
}

// the lines per page of the stored printer's report pages
inline int lines_per_page(AppState* state, plat::HWND owner)
{
    int height = 0, n = 0;
    plat::HDC dc = rpt_print_begin(state, owner, "probe", &height, &n);
    if (!dc)
        return 0;
    plat::AbortDoc(dc);
    rpt_print_end(state, dc);
    return n;
}

// the macro lines posted since the test driver's log held `from` entries
inline std::vector<std::string> posted(std::size_t from = 0)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            out.push_back(plat::ui_log()[i].text);
    return out;
}

// a report window's row and column
inline std::string cell(plat::HWND dlg, int row, int column)
{
    char text[256] = "";
    plat::GetDlgItemText(dlg, kRptCell + 10 * row + column, text, sizeof text);
    return text;
}

inline int scroll_max(plat::HWND dlg, int bar = kRptScroll)
{
    int lo = 0, hi = 0;
    plat::GetScrollRange(plat::GetDlgItem(dlg, bar), plat::SB_CTL, &lo, &hi);
    return hi;
}

}  // namespace rpt_test
