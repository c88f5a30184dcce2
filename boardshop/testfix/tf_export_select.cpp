// The common road of the tester exports: the checks before any export, the
// dispatch from an export kind to its exporter, the save dialog of the
// one-file formats, the two format selection dialogs and the command that
// turns test points into flashes on three new layers.
#include <cstring>
#include <iterator>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/commdlg.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

constexpr int kMcBnExportTti = 10715;
constexpr int kMcIpc356Testpt = 10749;
constexpr int kMcIpc356ATestpt = 10862;
constexpr int kMcTestpt2Gerber = 10955;
constexpr int kFileKindNetlist = 1005;

// The kind last chosen in each selection dialog, for the program run.
int sel_bn_kind = kTfExportTti;
int sel_fp_kind = kTfExportIntegritest;

void sel_info(AppState* app, const char* text) { ui_message_box_style(app, text, "Info", plat::MB_OK); }

// Radio id and kind of a selection dialog.
struct SelRadio {
    int id;
    int kind;
};
const SelRadio kBnRadios[] = {{kTfBnSelTti, kTfExportTti},
                              {kTfBnSelEct, kTfExportEct},
                              {kTfBnSelCircuitLine, kTfExportCircuitLine},
                              {kTfBnSelMania, kTfExportMania}};
const SelRadio kFpRadios[] = {{kTfFpSelAtg, kTfExportAtg},
                              {kTfFpSelIntegritest, kTfExportIntegritest},
                              {kTfFpSelProbot, kTfExportProbot},
                              {kTfFpSelProbotech, kTfExportProbotech},
                              {kTfFpSelZem, kTfExportZem}};

// One selection dialog's table, kept kind, fallback kind and OK and Cancel ids.
struct SelDialog {
    const SelRadio* radios;
    int count;
    int* kept;
    int fallback;
    int ok;
    int cancel;
};
SelDialog sel_current{};

plat::LRESULT sel_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    const SelDialog& d = sel_current;
    switch (msg) {
    case plat::WM_INITDIALOG: {
        ui_window_center(dlg);
        int checked = d.fallback;
        for (int i = 0; i < d.count; ++i)
            if (d.radios[i].kind == *d.kept && plat::GetDlgItem(dlg, d.radios[i].id))
                checked = *d.kept;
        for (int i = 0; i < d.count; ++i)
            if (plat::GetDlgItem(dlg, d.radios[i].id))
                plat::CheckDlgButton(dlg, d.radios[i].id, d.radios[i].kind == checked ? plat::BST_CHECKED : 0);
        return 1;
    }
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        for (int i = 0; i < d.count; ++i)
            if (id == d.radios[i].id)
                for (int j = 0; j < d.count; ++j)
                    if (plat::GetDlgItem(dlg, d.radios[j].id))
                        plat::CheckDlgButton(dlg, d.radios[j].id, j == i ? plat::BST_CHECKED : 0);
        if (id == d.ok || id == plat::IDOK) {
            for (int i = 0; i < d.count; ++i)
                if (plat::GetDlgItem(dlg, d.radios[i].id) &&
                    plat::IsDlgButtonChecked(dlg, d.radios[i].id) == plat::BST_CHECKED)
                    *d.kept = d.radios[i].kind;
            plat::EndDialog(dlg, 1);
        } else if (id == d.cancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

int sel_run(AppState* app, const char* name, const SelDialog& d)
{
    sel_current = d;
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    return int(plat::DialogBoxParam(nullptr, name, owner, sel_proc, 0));
}

// The save dialog's title, filter description and extension of a kind.
struct FileKindText {
    int kind;
    const char* title;
    const char* filter;
    const char* ext;
};
const FileKindText kFileTexts[] = {
    {kTfExportAtg, "Export ATG Tester Data", "atg TestData Files(*.les)", "les"},
    {kTfExportCircuitLine, "Export Circuit-Line Tester Data", nullptr, nullptr},
    {kTfExportEct, "Export ECT Tester Data", nullptr, nullptr},
    {kTfExportIntegritest, "Export Integri-test Tester Data", nullptr, nullptr},
    {kTfExportTti, "Export TTI Tester Data", "TTI TestData Files(*.ttu)", "ttu"},
    {kTfExportMania, "Export Mania Tester Data", nullptr, nullptr},
    {kTfExportIpc356, "Export Netlist IPC-D356", nullptr, nullptr},
    {kTfExportIpc356A, "Export Netlist IPC-D356A", nullptr, nullptr},
};

// A save dialog, then the macro command with the chosen path.
void sel_save_and_post(AppState* app, int kind, int macro)
{
    char path[kPathSize] = "";
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    if (tf_export_file_dialog(owner, path, kind) == 0)
        cmd_macro_post(app, macro, 0, 0, 0, 0, 0, path);
}

}  // namespace

const char* tf_design_file_name(AppState* app)
{
    if (!app)
        return "";
    const int editor = app->current_editor;
    if (editor >= 0 && editor < kEditorCount && app->file_names[editor][0])
        return app->file_names[editor];
    return app->file_names[kEditorCam];
}

void tf_export_base(AppState* app, const char* fallback, char* name, char* dir)
{
    const char* design = tf_design_file_name(app);
    name[0] = dir[0] = '\0';
    if (design && *design) {
        path_dir_of(design, dir);
        path_name_ext(design, name);
        path_strip_ext(name);
    }
    if (!name[0])
        str_copy_n(name, fallback, kPathSize);
    if (!dir[0])
        str_copy_n(dir, path_startup_dir(), kPathSize);
}

int tf_export_check(AppState* app, int mode)
{
    if (mode == 1 || mode == 3) {
        if (tp_any(app))
            return 1;
        sel_info(app, "Please create test point first.");
        return 0;
    }
    if (mode != 2)
        return 0;
    Fixture* fixtures[2] = {tf_top_fixture(app), tf_bottom_fixture(app)};
    if (!tf_fixture_has_pins(fixtures[0]) && !tf_fixture_has_pins(fixtures[1])) {
        sel_info(app, "There is no test probe in fixture.");
        return 0;
    }
    for (Fixture* f : fixtures) {
        if (!tf_fixture_has_pins(f))
            continue;
        if (tf_fixture_check(app, f))
            return 0;  // the check showed its summary
        if (tf_fixture_drilled(f) != 2) {
            sel_info(app, "There are probes that either have not been drilled, \nwere moved, or have been deleted. "
                          "\nPlease run the Drill function first.");
            return 0;
        }
    }
    return 1;
}

int tf_export_run(AppState* app, int kind)
{
    switch (kind) {
    case kTfExportAtg:
        return atg_export_cmd(app);
    case kTfExportCircuitLine:
        return cl_export_cmd(app);
    case kTfExportProbot:
        return fp_probot_export_cmd(app);
    case kTfExportIntegritest:
        return fp_it_export_cmd(app);
    case kTfExportTti:
        sel_save_and_post(app, kind, kMcBnExportTti);
        return 1;
    case kTfExportMania:
        return mania_export_cmd(app);
    case kTfExportIpc356:
        sel_save_and_post(app, kind, kMcIpc356Testpt);
        return 1;
    case kTfExportIpc356A:
        sel_save_and_post(app, kind, kMcIpc356ATestpt);
        return 1;
    case kTfExportProbotech:
        return probotech_export_cmd(app);
    case kTfExportZem:
        return zem_export_cmd(app);
    default:  // ECT and the entry without a format do nothing
        return 0;
    }
}

int tf_export_file_dialog(plat::HWND window, char* out_path, int kind)
{
    AppState* app = app_state_current();
    char dir[kPathSize], name[kPathSize];
    tf_export_base(app, "temp", name, dir);

    const FileKindText* text = nullptr;
    for (const FileKindText& t : kFileTexts)
        if (t.kind == kind)
            text = &t;
    // filter texts: description, NUL, pattern, NUL, NUL
    char filter[128] = "";
    int filter_len = 0;
    const char* def_ext = nullptr;
    char net_ext[16] = "";
    auto put_filter = [&](const char* description, const char* pattern) {
        const int a = int(std::strlen(description)) + 1, b = int(std::strlen(pattern)) + 1;
        if (filter_len + a + b + 1 > int(sizeof filter))
            return;
        std::memcpy(filter + filter_len, description, std::size_t(a));
        std::memcpy(filter + filter_len + a, pattern, std::size_t(b));
        filter_len += a + b;
        filter[filter_len] = '\0';
    };
    if (kind == kTfExportIpc356 || kind == kTfExportIpc356A) {
        str_copy_n(net_ext, path_kind_ext(kFileKindNetlist), int(sizeof net_ext));
        if (!net_ext[0])
            str_copy_n(net_ext, "net", int(sizeof net_ext));
        char description[64], pattern[32];
        str_format(description, int(sizeof description), "IPC-D356 netlist(*.%s)", net_ext);
        str_format(pattern, int(sizeof pattern), "*.%s", net_ext);
        put_filter(description, pattern);
        def_ext = net_ext;
    } else if (text && text->filter) {
        char pattern[16];
        str_format(pattern, int(sizeof pattern), "*.%s", text->ext);
        put_filter(text->filter, pattern);
        def_ext = text->ext;
    }

    char file[kPathSize];
    str_copy_n(file, name, kPathSize);
    plat::OPENFILENAME ofn;
    ofn.hwndOwner = window;
    ofn.lpstrFilter = filter_len ? filter : nullptr;
    ofn.nFilterIndex = filter_len ? 1 : 0;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPathSize;
    ofn.lpstrInitialDir = dir;
    ofn.lpstrTitle = text ? text->title : "Export";
    ofn.lpstrDefExt = def_ext;
    ofn.Flags = plat::OFN_HIDEREADONLY | plat::OFN_PATHMUSTEXIST | plat::OFN_OVERWRITEPROMPT;
    if (!plat::GetSaveFileName(&ofn))
        return 1;
    str_copy_n(out_path, file, kPathSize);
    return 0;
}

int cmd_bn_export_choose(AppState* app)
{
    const SelDialog d{kBnRadios, int(std::size(kBnRadios)), &sel_bn_kind, kTfExportTti, kTfBnSelOk, kTfBnSelCancel};
    if (sel_run(app, "TFOUT_BNEXPORTSEL_DLG", d) != 1)
        return 0;
    return tf_export_run(app, sel_bn_kind);
}

int cmd_fp_export_choose(AppState* app)
{
    const SelDialog d{kFpRadios, int(std::size(kFpRadios)), &sel_fp_kind, kTfExportIntegritest, kTfFpSelOk,
                      kTfFpSelCancel};
    if (sel_run(app, "TFOUT_FPEXPORTSEL_DLG", d) != 1)
        return 0;
    return tf_export_run(app, sel_fp_kind);
}

int tf_export_kept_kind(int dialog) { return dialog == 1 ? sel_fp_kind : sel_bn_kind; }

void tf_export_kinds_reset()
{
    sel_bn_kind = kTfExportTti;
    sel_fp_kind = kTfExportIntegritest;
}

int cmd_bned_file_test_point_to_gerber(AppState* app)
{
    cmd_macro_post(app, kMcTestpt2Gerber, 0, 0, 0, 0, 0, "");
    return 1;
}

int mc_testpt2gerber(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    LayerRec* layers[3] = {};
    for (LayerRec*& l : layers)
        if (!(l = lyr_new_last(app->current_list)))
            return 0;
    const int dcode = app->attr ? app->attr->dcode : 0;
    for (NetRec* n = net_first(app); n; n = net_next(n)) {
        ListHead* tps = net_test_points(n);
        for (auto* tp = tps ? static_cast<TestPoint*>(tps->first) : nullptr; tp; tp = tp->next) {
            if (tp->side < 1 || tp->side > 3)
                continue;
            pad_create(app, dsn_pad_list(app), tp->x, tp->y, layers[tp->side - 1], dcode, nullptr, 1);
        }
    }
    lyr_bar_redraw(app);
    if (!(app->command && app->command->macro_running)) {
        char labels[3][64] = {};
        for (int i = 0; i < 3; ++i)
            lyr_label(layers[i], labels[i]);
        char text[300];
        str_format(text, int(sizeof text), "Top test points -> %s \nBottom test points -> %s \nThru test points -> %s",
                   labels[0], labels[1], labels[2]);
        sel_info(app, text);
    }
    return 1;
}
