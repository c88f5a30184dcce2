// The job report: the set-up of every layer of a job shown one layer at a
// time in REPORT_LAYER, and the whole report saved as a text file or
// printed. It changes nothing in the job.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "design/report.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_jobsetup.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_newjob.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_report.h"
#include "model/model.h"
#include "plat/plat.h"
#include "plat/print.h"

using namespace plat;

namespace {

enum : int {
    kJrClose = 100,
    kJrPrint = 101,
    kJrSave = 102,
    kJrJobName = 104,
    kJrLayerCount = 105,
    kJrLearn = 106,
    kJrScan = 107,
    kJrLayers = 108,
    kJrLayup = 200,
    kJrPair = 215,
};

constexpr int kReportFileKind = 1006;
constexpr const char* kScanTitle = "Shape Frames(X) Frames(Y) Overlap(X) Overlap(Y)";

AoiJob* g_report_job = nullptr;  // the job the open report shows

AppState* rpt_app(HWND dialog)
{
    AppState* app = dialog ? app_state_of_window(dialog) : nullptr;
    return app ? app : app_state_current();
}

// The texts of controls 200 to 215 for a layer, in control order.
struct JrLayerTexts {
    char text[16][kAoiText];
};

void jr_layer_texts(const AoiLayer* l, JrLayerTexts* t)
{
    std::memset(t, 0, sizeof *t);
    aoi_layer_layup_text(l, t->text[0]);
    aoi_layer_machine_type_text(l, t->text[1]);
    aoi_layer_mag_text(l, t->text[2]);
    aoi_layer_calibration_value(l, t->text[3]);
    aoi_layer_etch_text(l, t->text[4]);
    aoi_layer_xstretch_text(l, t->text[5]);
    aoi_layer_ystretch_text(l, t->text[6]);
    aoi_layer_tolerance_text(l, t->text[7]);
    aoi_layer_thickness_text(l, t->text[8]);
    str_copy_n(t->text[9], l ? l->layer_view : "", kAoiText);
    aoi_layer_pin_text(l, t->text[10]);
    str_copy_n(t->text[11], l ? aoi_layer_rotation_text(l) : "", kAoiText);
    str_copy_n(t->text[12], l ? aoi_layer_mirror_text(l) : "", kAoiText);
    aoi_layer_polarity_text(l, t->text[13]);
    str_copy_n(t->text[14], l ? l->nc_layer : "", kAoiText);
    aoi_layer_pair_text(l, t->text[15]);
}

std::string jr_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string jr_format(const char* fmt, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// One report line: its text in the file, and whether (and as what) it is
// printed; the printout leaves out the section title and empty lines.
struct JrLine {
    std::string file;
    bool printed;
    std::string print;
};

void jr_add(std::vector<JrLine>* out, const std::string& text, bool printed = true)
{
    out->push_back({text, printed && !text.empty(), text});
}

// The lines of every layer numbered 1 .. layer_count that the job has.
std::vector<JrLine> jr_layer_lines(const AoiJob* job)
{
    static const char* const kLabels[] = {"Lay-up", "Machine Type", "Layer View", "Polarity", "Orientation",
                                          "Mirror", "NC Data Layer", "layer pair", "Thick", "Resolution",
                                          "Calibration", "Etch factor", "Xstretch", "Ystretch", "Tolerance",
                                          "Registration Pin"};
    // the control text each label shows, as indices of JrLayerTexts
    static const int kTextOf[] = {0, 1, 9, 13, 11, 12, 14, 15, 8, 2, 3, 4, 5, 6, 7, 10};
    std::vector<JrLine> out;
    for (int n = 1; job && n <= job->layer_count; ++n) {
        const AoiLayer* l = aoi_job_layer_numbered(job, n);
        if (!l)
            continue;
        JrLayerTexts t;
        jr_layer_texts(l, &t);
        jr_add(&out, jr_format("----------LAYER - %d----------", n));
        jr_add(&out, "");
        jr_add(&out, "------Basic Setup------", false);
        for (int i = 0; i < 16; ++i) {
            JrLine line{jr_format("%s: %s", kLabels[i], t.text[kTextOf[i]]), true, ""};
            line.print = i == 7 ? jr_format("Layer pair: %s", t.text[kTextOf[i]]) : line.file;
            out.push_back(line);
        }
        jr_add(&out, "");
        if (l->learn_params) {
            jr_add(&out, "------LEARN TYPE PARAMETERS------");
            AOI_FOR_EACH(const AoiParam, p, l->learn_params)
                jr_add(&out, jr_format("%s:%s", p->name, p->value));
            jr_add(&out, "");
        }
        if (l->scan_areas) {
            jr_add(&out, "------SCAN GEOMETRY------");
            jr_add(&out, kScanTitle);
            int at = 0;
            AOI_FOR_EACH(const AoiScanArea, a, l->scan_areas)
                jr_add(&out, jr_format("%-5d %-9d %-9d %-10d %-10d", ++at, int(a->frames_x), int(a->frames_y),
                                 int(a->overlap_x), int(a->overlap_y)));
            jr_add(&out, "");
        }
    }
    return out;
}

// ctime's text of now, with its line feed
std::string jr_date()
{
    std::time_t now = std::time(nullptr);
    const char* text = std::ctime(&now);
    return text ? text : "\n";
}

// ---- the dialog ----------------------------------------------------------------------

void aoi_report_show_layer(HWND dlg, const AoiLayer* layer)
{
    JrLayerTexts t;
    jr_layer_texts(layer, &t);
    for (int i = 0; i < 16; ++i)
        SetDlgItemText(dlg, kJrLayup + i, t.text[i]);
    SendDlgItemMessage(dlg, kJrLearn, LB_RESETCONTENT, 0, 0);
    AOI_FOR_EACH(const AoiParam, p, layer ? layer->learn_params : nullptr) {
        const std::string line = jr_format("%s:%s", p->name, p->value);
        SendDlgItemMessage(dlg, kJrLearn, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    }
    SendDlgItemMessage(dlg, kJrLearn, LB_SETCURSEL, 0, 0);
    SendDlgItemMessage(dlg, kJrScan, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dlg, kJrScan, LB_ADDSTRING, 0, LPARAM(kScanTitle));
    int at = 0;
    AOI_FOR_EACH(const AoiScanArea, a, layer ? layer->scan_areas : nullptr) {
        const std::string line = jr_format("%-8d %-13d %-13d %-14d %-14d", ++at, int(a->frames_x), int(a->frames_y),
                                        int(a->overlap_x), int(a->overlap_y));
        SendDlgItemMessage(dlg, kJrScan, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    }
}

// One combo item per job layer: a running number and the label of its
// design layer, or of the composite whose first member that layer is.
void rpt_fill_layers(AppState* app, HWND dlg, const AoiJob* job)
{
    int running = 0;
    AOI_FOR_EACH(const AoiLayer, l, job ? job->layers : nullptr) {
        char label[kCompositeLabelChars + 32] = "";
        if (!aoi_layer_label(app, l, label))
            continue;
        const std::string item = jr_format("%d -> %s", ++running, label);
        SendDlgItemMessage(dlg, kJrLayers, CB_ADDSTRING, 0, LPARAM(item.c_str()));
    }
    SendDlgItemMessage(dlg, kJrLayers, CB_SETCURSEL, 0, 0);
}

LRESULT rpt_close(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

LRESULT rpt_save(HWND dlg)
{
    AppState* app = rpt_app(dlg);
    const char* chosen = app ? ui_file_dialog(app, kReportFileKind, 1) : nullptr;
    if (!chosen || !*chosen)
        return 1;
    const std::string path = chosen;
    aoi_report_save(g_report_job, path.c_str());
    return 1;
}

LRESULT rpt_print(HWND dlg)
{
    aoi_report_print(rpt_app(dlg), dlg, g_report_job);
    return 1;
}

LRESULT rpt_layers(HWND dlg, int, LPARAM, int code)
{
    if (code != CBN_SELCHANGE && code != CBN_KILLFOCUS)
        return 0;
    const LRESULT at = SendDlgItemMessage(dlg, kJrLayers, CB_GETCURSEL, 0, 0);
    if (at != CB_ERR)
        aoi_report_show_layer(dlg, aoi_job_layer_numbered(g_report_job, int(at) + 1));
    return 1;
}

const DialogCommandRow kJrCommands[] = {
    {kJrClose, 0, rpt_close, nullptr, nullptr},
    {IDCANCEL, 0, rpt_close, nullptr, nullptr},
    {kJrSave, 0, rpt_save, nullptr, nullptr},
    {kJrPrint, 0, rpt_print, nullptr, nullptr},
    {kJrLayers, 2, nullptr, nullptr, rpt_layers},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT rpt_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        const AoiJob* job = g_report_job;
        SetDlgItemText(dlg, kJrJobName, job ? job->name : "");
        SetDlgItemText(dlg, kJrLayerCount, jr_format("%d", job ? int(job->layer_count) : 0).c_str());
        rpt_fill_layers(rpt_app(dlg), dlg, job);
        aoi_report_show_layer(dlg, aoi_job_layer_numbered(job, 1));
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJrCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// Printed lines: line k at y = k * height, k from 1 on every page; a full
// page is ended and the next one started at once.
struct JrPage {
    HDC dc;
    int height;
    int per_page;
    int k;
};

bool jr_page_put(JrPage* p, const std::string& text)
{
    TextOut(p->dc, 0, p->k * p->height, text.c_str(), int(text.size()));
    if (p->k < p->per_page) {
        ++p->k;
        return true;
    }
    if (EndPage(p->dc) <= 0 || rpt_print_aborted())
        return false;
    StartPage(p->dc);
    p->k = 1;
    return true;
}

}  // namespace

int aoi_report_save(const AoiJob* job, const char* path)
{
    std::FILE* f = path ? std::fopen(path, "w") : nullptr;
    if (!f) {
        const std::string text = std::string("Unable to open ") + (path ? path : "") + " for writing.";
        MessageBox(nullptr, text.c_str(), "Error", MB_OK);
        return 0;
    }
    std::fprintf(f, "Job name:         %s\n", job ? job->name : "");
    std::fprintf(f, "Number of layers: %d\n", job ? int(job->layer_count) : 0);
    std::fprintf(f, "Date:             %s\n\n", jr_date().c_str());
    for (const JrLine& line : jr_layer_lines(job))
        std::fprintf(f, "%s\n", line.file.c_str());
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok ? 1 : 0;
}

int aoi_report_print(AppState* app, HWND owner, const AoiJob* job)
{
    JrPage page{};
    page.dc = rpt_print_begin(app, owner, "Camtek Job Report", &page.height, &page.per_page);
    if (!page.dc)
        return 0;
    page.k = 1;
    std::string date = jr_date();
    if (!date.empty() && date.back() == '\n')
        date.pop_back();
    std::vector<std::string> lines = {jr_format("Project file name: %s", job ? job->name : ""),
                                      "Date:              " + date};
    for (const JrLine& line : jr_layer_lines(job))
        if (line.printed)
            lines.push_back(line.print);
    bool ok = true;
    for (std::size_t i = 0; i < lines.size() && ok; ++i)
        ok = jr_page_put(&page, lines[i]);
    if (ok)
        ok = EndPage(page.dc) > 0 && EndDoc(page.dc) > 0;
    else
        AbortDoc(page.dc);
    rpt_print_end(app, page.dc);
    return ok ? 1 : 0;
}

int aoi_report_open(HWND window, AoiJob* job)
{
    AppState* app = rpt_app(window);
    if (app)
        ui_status_message(app, "Layer setup report...");
    g_report_job = job;
    HINSTANCE instance = app && app->window ? app->window->instance : nullptr;
    const int r = int(DialogBoxParam(instance, "REPORT_LAYER", window, rpt_proc, 0));
    g_report_job = nullptr;
    return r;
}
