// The open/short test of the flying probe in one text form: the open test
// (each net with its test points) and the short test (each adjacent pair of
// nets), written as PROBOTECH files (a file per probing side and test kind,
// after a header of tester parameters) or as one neutral test file. With
// their set-up dialogs.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

// Room for one text field including its end mark; the dialogs limit their edit fields to one less
// than this.
constexpr int kPtTextSize = 80;  // 79 characters
// Compared with "less than", so a line filled up by appending points ends at 78 characters at
// most, not counting the line feed.
constexpr int kPtLineLimit = 79;
// Macro numbers that the two export commands post: an init number before the set-up dialog opens,
// an export number once OK has closed it.
constexpr int kMcProbotechInit = 10923;
constexpr int kMcZemInit = 10922;
constexpr int kMcExportProbotech = 10918;
constexpr int kMcExportZem = 10919;

// The order is shared by the defaults, the columns of params, the header values in pt_write_file
// and the edit fields from kPtDefFirst on. Moving an entry here means moving it in all of them.
const char* const kPtKeys[5] = {"FirstPoint", "SecondPoint", "UpLimit", "LoLimit", "Instrument"};
const char* const kPtDefaults[5] = {"(firstxy)", "(stepxy)", "4", "null", "R]T"};
// Indexed like the first dimension of params: 0 open, 1 short.
const char* const kPtSections[2] = {"PROBOTECH_OPEN_EXPORT", "PROBOTECH_SHORT_EXPORT"};

// State shared by the init, the dialogs and the export commands. The init fills it, the dialogs
// show it and change it on OK, and the commands build their macro arguments from it. The header
// parameters reach the PROBOTECH files only through here, not as arguments.
struct PtSettings {
    char dir[kPathSize] = "";
    char name[kPtTextSize] = "";
    // Works as a bit mask as well: the set-up dialog tests bit 1 for open and bit 2 for short, so
    // 3 ticks both boxes.
    int kind = 3;  // 1 open, 2 short, 3 both
    int side = 1;  // 1 top, 2 bottom
    char params[2][5][kPtTextSize] = {};  // open, short
} pt;

bool pt_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// The exports append the file name directly to the folder, so it must end in a separator. An empty
// text stays empty, and a folder with no room left for the slash and the end mark stays as it is.
void pt_add_separator(char* dir)
{
    const std::size_t n = std::strlen(dir);
    if (n && dir[n - 1] != '/' && dir[n - 1] != '\\' && n + 1 < std::size_t(kPathSize)) {
        dir[n] = '/';
        dir[n + 1] = '\0';
    }
}

void pt_info(AppState* app, const char* text)
{
    // A running macro gets no message box, which would hold it up until someone clicks; the
    // outcome is then told by the return value alone.
    if (!pt_macro_running(app))
        ui_message_box_style(app, text, "Info", plat::MB_OK);
}

// Labels: nets with test points numbered in design order from 0.
struct PtLabels {
    // Holds just the nets with at least one test point, which is why pt_open_lines may follow the
    // test point list without a null check.
    std::vector<std::pair<NetRec*, std::string>> labels;
    explicit PtLabels(AppState* app)
    {
        int n = 0;
        // A net without test points uses up no number: with nets A, B, C and no points on B, A
        // becomes "0" and C becomes "1". Both test kinds of one export take their labels from the
        // same object, so the numbers agree.
        for (NetRec* net = net_first(app); net; net = net_next(net))
            if (ListHead* tps = net_test_points(net); tps && tps->first)
                labels.emplace_back(net, std::to_string(n++));
    }
    // Linear search by pointer; a net without test points gives an empty text.
    std::string of(NetRec* net) const
    {
        for (const auto& [n, label] : labels)
            if (n == net)
                return label;
        return "";
    }
};

std::string pt_point_text(const TestPoint* tp)
{
    // The bracket pair carries the side: <> for 1, [] for 2, () for 3, and none for other values.
    const char* open = tp->side == 1 ? "<" : tp->side == 2 ? "[" : tp->side == 3 ? "(" : "";
    const char* close = tp->side == 1 ? ">" : tp->side == 2 ? "]" : tp->side == 3 ? ")" : "";
    char text[96];
    // Coordinates are cut toward zero, not rounded: converted values 1250.7 and -3.2 on side 2
    // give "[1250,-3] ". The blank at the end separates the points, so callers join the texts as
    // they are.
    std::snprintf(text, sizeof text, "%s%ld,%ld%s ", open, long(std::trunc(unit_from_db(tp->x, 0))),
                  long(std::trunc(unit_from_db(tp->y, 0))), close);
    return text;
}

// Output is buffered, so a full disk may show up only at fclose; the callers therefore check that
// result too.
bool pt_put(std::FILE* f, const std::string& line) { return std::fprintf(f, "%s\n", line.c_str()) >= 0; }

bool pt_open_lines(std::FILE* f, const PtLabels& labels)
{
    for (const auto& [net, label] : labels.labels) {
        std::string buffer = "net=" + label + " cap=0 ";
        for (auto* tp = static_cast<TestPoint*>(net_test_points(net)->first); tp; tp = tp->next) {
            const std::string text = pt_point_text(tp);
            // Example: "net=12 cap=0 " has 13 characters and "<1000,2000> " has 12. Five points
            // make 73, a sixth would make 85, so it opens an indented line of 8 + 12 = 20
            // characters. Points are never split across lines.
            if (buffer.size() + text.size() < std::size_t(kPtLineLimit)) {
                buffer += text;
                continue;
            }
            if (!pt_put(f, buffer))
                return false;
            buffer = "        " + text;
        }
        // The loop writes a line only when the next point does not fit, so the last line of each
        // net is still waiting here.
        if (!buffer.empty() && !pt_put(f, buffer))
            return false;
    }
    return true;
}

// A single point stands for the whole net in the short test: the first in its list. A null net or
// one without points gives an empty text.
std::string pt_first_text(NetRec* net)
{
    ListHead* tps = net ? net_test_points(net) : nullptr;
    return tps && tps->first ? pt_point_text(static_cast<TestPoint*>(tps->first)) : "";
}

bool pt_short_lines(AppState* app, std::FILE* f, const PtLabels& labels)
{
    ProbotJob* job = fp_job_new();
    bool ok = true;
    if (fp_adj_compute(app, job, 1)) {
        // A failed write ends both loops through ok instead of a return, so the job is still freed
        // below.
        for (int i = 0; i < job->net_count && ok; ++i) {
            NetRec* a = job->nets[i].net;
            // Nets labelled 0 and 3 give, for example, "net=0/3 cap=0 <100,200> <300,200> ", the
            // points in the order of the labels.
            for (ProbotAdj* adj = job->nets[i].adjacent; adj && ok; adj = adj->next)
                ok = pt_put(f, "net=" + labels.of(a) + "/" + labels.of(adj->net) + " cap=0 " + pt_first_text(a) +
                                   pt_first_text(adj->net));
        }
    }
    fp_job_free(job);
    return ok;
}

// one PROBOTECH file: the header of its parameter set, then its lines
bool pt_write_file(AppState* app, const std::string& path, bool open_test, const PtLabels& labels)
{
    // Mode "w" replaces an existing file of the same name.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const auto& p = pt.params[open_test ? 0 : 1];
    bool ok = std::fprintf(f, "test=%s\nfirstpoint=%s\nsecondpoint=%s\nuplimit=%s\nlolimit=%s\ninstrument=%s\n",
                           open_test ? "OPENS" : "SHORTS", p[0], p[1], p[2], p[3], p[4]) >= 0;
    ok = ok && (open_test ? pt_open_lines(f, labels) : pt_short_lines(app, f, labels));
    // fclose stands first so that the file is closed even when a write has failed, and an error
    // while flushing counts as a failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int mc_flyprobe_init(AppState* app)
{
    char dir[kPathSize], name[kPathSize];
    tf_export_base(app, "zem", name, dir);
    // A folder chosen earlier is kept as long as it exists; otherwise the export base folder takes
    // its place. The name below is set anew each time.
    if (!path_is_dir(pt.dir)) {
        str_copy_n(pt.dir, dir, kPathSize);
        pt_add_separator(pt.dir);
    }
    str_copy_n(pt.name, name, kPtTextSize);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 5; ++k) {
            // The built-in default goes in first and a non-empty ini entry replaces it. A field
            // stored empty therefore comes back as its default at the next init, such as "4" for
            // UpLimit.
            str_copy_n(pt.params[s][k], kPtDefaults[k], kPtTextSize);
            char text[kPtTextSize] = "";
            if (ini_read(kPtSections[s], kPtKeys[k], "", text, kPtTextSize) && *text)
                str_copy_n(pt.params[s][k], text, kPtTextSize);
        }
    pt.kind = 3;
    pt.side = 1;
    return 1;
}

// Expects dir to end in a separator and the parameter sets in pt to be filled. Side 2 names the
// files BOT, other values TOP; kind 3 writes both .OPN and .SHT.
int mc_flyprobe_export_probotech(AppState* app, const char* dir, int kind, int side)
{
    if (!app || !dir)
        return 0;
    ui_cursor_wait();
    const PtLabels labels(app);
    const std::string base = std::string(dir) + (side == 2 ? "BOT" : "TOP");
    std::string written[2];
    int count = 0;
    bool ok = true;
    if (kind == 1 || kind == 3) {
        written[count] = base + ".OPN";
        // The length is checked first, so a path that is too long fails before a file is opened.
        ok = written[count].size() < std::size_t(kPathSize) && pt_write_file(app, written[count], true, labels);
        ++count;
    }
    // A failed open test file stops the export here, and no short test file is begun.
    if (ok && (kind == 2 || kind == 3)) {
        written[count] = base + ".SHT";
        ok = written[count].size() < std::size_t(kPathSize) && pt_write_file(app, written[count], false, labels);
        ++count;
    }
    ui_cursor_arrow();
    std::string text = "Write error, export aborted.";
    if (ok && count == 1)
        text = written[0] + " has been written.";
    else if (ok && count == 2)
        text = written[0] + " has been written. \n" + written[1] + " has been written.";
    // The count goes up for failed attempts too, so an error is reported; a kind outside 1 to 3
    // attempts nothing, shows no message and returns 0.
    if (count)
        pt_info(app, text.c_str());
    return ok && count ? 1 : 0;
}

int mc_flyprobe_export_zem(AppState* app, const char* path)
{
    if (!app || !path)
        return 0;
    ui_cursor_wait();
    const PtLabels labels(app);
    std::FILE* f = std::fopen(path, "w");
    // The chain writes the sections in file order and stops at the first failure; if the file
    // could not be opened, nothing after the first test runs.
    bool ok = f && pt_put(f, "Korvel_Test_Neutral_File") && pt_put(f, "ver1.0") && pt_put(f, "OPEN_TEST") &&
              pt_open_lines(f, labels) && pt_put(f, "END_OPEN_TEST") && pt_put(f, "SHORT_TEST") &&
              pt_short_lines(app, f, labels) && pt_put(f, "END_SHORT_TEST");
    if (f)
        ok = std::fclose(f) == 0 && ok;
    ui_cursor_arrow();
    const std::string text = ok ? std::string(path) + " has been written. " : "Write error, export aborted.";
    pt_info(app, text.c_str());
    return ok ? 1 : 0;
}

// ---- dialogs --------------------------------------------------------------------------------
namespace {

// Set by both commands before their dialog opens, because the shared command handler needs it for
// the adjacency dialog.
AppState* pt_dlg_app = nullptr;
// Chooses which parameter set the one defaults dialog shows and stores; it must be set before that
// dialog opens.
int pt_defs_set = 0;  // 0 open, 1 short

std::string pt_text(plat::HWND dlg, int id)
{
    char text[kPathSize] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

plat::LRESULT pt_defs_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SetWindowText(dlg, pt_defs_set == 0 ? "PROBOTECH Defaults For Open Test"
                                                  : "PROBOTECH Defaults For Short Test");
        for (int k = 0; k < 5; ++k) {
            plat::SendDlgItemMessage(dlg, kPtDefFirst + k, plat::EM_LIMITTEXT, kPtTextSize - 1, 0);
            plat::SetDlgItemText(dlg, kPtDefFirst + k, pt.params[pt_defs_set][k]);
        }
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        if (id == kPtDefOk) {
            for (int k = 0; k < 5; ++k) {
                // OK stores to pt and the ini file at once, so the values stay even if the set-up
                // dialog behind is cancelled afterwards.
                str_copy_n(pt.params[pt_defs_set][k], pt_text(dlg, kPtDefFirst + k).c_str(), kPtTextSize);
                ini_write(kPtSections[pt_defs_set], kPtKeys[k], pt.params[pt_defs_set][k]);
            }
            plat::EndDialog(dlg, 1);
        } else if (id == kPtDefCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// the path field left: a folder that does not exist gives the stored one back
void pt_check_path(plat::HWND dlg)
{
    if (!path_is_dir(pt_text(dlg, kPtDlgPath).c_str()))
        plat::SetDlgItemText(dlg, kPtDlgPath, pt.dir);
}

// the commands both set-up dialogs share; 1 when handled
bool pt_common_command(plat::HWND dlg, int id, int code)
{
    if (id == kPtDlgPath && code == plat::EN_KILLFOCUS) {
        pt_check_path(dlg);
    } else if (id == kPtDlgBrowse) {
        char folder[kPathSize];
        str_copy_n(folder, pt_text(dlg, kPtDlgPath).c_str(), kPathSize);
        // The field changes only when a folder was picked; folder goes in holding the current
        // text.
        if (ui_pick_folder(dlg, folder))
            plat::SetDlgItemText(dlg, kPtDlgPath, folder);
    } else if (id == kPtDlgAdjacency) {
        fp_adjdist_dialog(pt_dlg_app, dlg);
    } else if (id == kPtDlgCancel || id == plat::IDCANCEL) {
        // Result 0 makes the export commands stop, as they go on only with 1. IDCANCEL also covers
        // the Esc key.
        plat::EndDialog(dlg, 0);
    } else {
        return false;
    }
    return true;
}

plat::LRESULT pt_setup_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SendDlgItemMessage(dlg, kPtDlgPath, plat::EM_LIMITTEXT, kPathSize - 1, 0);
        plat::SetDlgItemText(dlg, kPtDlgPath, pt.dir);
        plat::CheckRadioButton(dlg, kPtDlgTop, kPtDlgBottom, pt.side == 2 ? kPtDlgBottom : kPtDlgTop);
        plat::CheckDlgButton(dlg, kPtDlgOpen, pt.kind & 1 ? plat::BST_CHECKED : 0);
        plat::CheckDlgButton(dlg, kPtDlgShort, pt.kind & 2 ? plat::BST_CHECKED : 0);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        if (pt_common_command(dlg, id, plat::HIWORD(wp)))
            return 1;
        if (id == kPtDlgTop || id == kPtDlgBottom) {
            plat::CheckRadioButton(dlg, kPtDlgTop, kPtDlgBottom, id);
        } else if (id == kPtDlgOpen || id == kPtDlgShort) {
            // The tick is flipped by hand: the new state is the opposite of the one read.
            const bool on = plat::IsDlgButtonChecked(dlg, id) != plat::BST_CHECKED;
            plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : 0);
        } else if (id == kPtDlgOpenDefaults || id == kPtDlgShortDefaults) {
            pt_defs_set = id == kPtDlgOpenDefaults ? 0 : 1;
            plat::DialogBoxParam(nullptr, "TFPROTECOUTDEFS_DLG", dlg, pt_defs_proc, 0);
        } else if (id == kPtDlgOk) {
            str_copy_n(pt.dir, pt_text(dlg, kPtDlgPath).c_str(), kPathSize);
            pt_add_separator(pt.dir);
            pt.side = plat::IsDlgButtonChecked(dlg, kPtDlgBottom) == plat::BST_CHECKED ? 2 : 1;
            const bool open = plat::IsDlgButtonChecked(dlg, kPtDlgOpen) == plat::BST_CHECKED;
            const bool shorts = plat::IsDlgButtonChecked(dlg, kPtDlgShort) == plat::BST_CHECKED;
            // With both boxes cleared, kind keeps the value the dialog opened with.
            if (open || shorts)
                pt.kind = open && shorts ? 3 : open ? 1 : 2;
            plat::EndDialog(dlg, 1);
        }
        return 1;
    }
    default:
        return 0;
    }
}

plat::LRESULT pt_zem_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SendDlgItemMessage(dlg, kPtDlgPath, plat::EM_LIMITTEXT, kPathSize - 1, 0);
        plat::SendDlgItemMessage(dlg, kPtDlgName, plat::EM_LIMITTEXT, kPtTextSize - 1, 0);
        plat::SetDlgItemText(dlg, kPtDlgPath, pt.dir);
        plat::SetDlgItemText(dlg, kPtDlgName, pt.name);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        if (pt_common_command(dlg, id, plat::HIWORD(wp)))
            return 1;
        if (id == kPtDlgOk) {
            str_copy_n(pt.dir, pt_text(dlg, kPtDlgPath).c_str(), kPathSize);
            pt_add_separator(pt.dir);
            str_copy_n(pt.name, pt_text(dlg, kPtDlgName).c_str(), kPtTextSize);
            plat::EndDialog(dlg, 1);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Gives a null owner when there is no application or window yet.
plat::HWND pt_owner(AppState* app) { return app && app->window ? app->window->main : nullptr; }

}  // namespace

int probotech_export_cmd(AppState* app)
{
    // Posted ahead of the dialog, whose fields are filled from pt.
    cmd_macro_post(app, kMcProbotechInit, 0, 0, 0, 0, 0, "");
    pt_dlg_app = app;
    if (plat::DialogBoxParam(nullptr, "TFPROTECOUTSETUP_DLG", pt_owner(app), pt_setup_proc, 0) != 1)
        return 0;
    // Kind, side and folder are passed as arguments, so the macro call carries the choices made in
    // the dialog. Returning 1 means the export was handed on, not that its files were written.
    cmd_macro_post(app, kMcExportProbotech, pt.kind, pt.side, 0, 0, 0, pt.dir);
    return 1;
}

int zem_export_cmd(AppState* app)
{
    cmd_macro_post(app, kMcZemInit, 0, 0, 0, 0, 0, "");
    pt_dlg_app = app;
    if (plat::DialogBoxParam(nullptr, "TFACTOUTSETUP_DLG", pt_owner(app), pt_zem_proc, 0) != 1)
        return 0;
    // The folder already ends in its separator: "out/" and "board" give "out/board.tst".
    const std::string path = std::string(pt.dir) + pt.name + ".tst";
    // A path of kPathSize characters would leave no room for the end mark in a path buffer, so it
    // is refused before anything is posted.
    if (path.size() >= std::size_t(kPathSize)) {
        pt_info(app, "Write error, export aborted.");
        return 0;
    }
    cmd_macro_post(app, kMcExportZem, 0, 0, 0, 0, 0, path.c_str());
    return 1;
}
