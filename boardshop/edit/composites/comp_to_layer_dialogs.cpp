// The two dialogs that turn a composite into the data of one layer: the
// composite and the target layer ("[New Layer]" or an existing one, asked
// about when it holds data) chosen, then the conversion's macro command
// recorded and run with them.
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "plat/plat.h"

#include <cstdint>
#include <cstdio>

using namespace plat;

namespace {

// Two menu commands share one dialog procedure and differ in the form they pass, in the macro
// number they post and in whether the choice is remembered. Each command keeps a C2lDialog on its
// stack and runs the dialog modally. The lists are filled on WM_INITDIALOG, and OK writes the
// choice back only once it has been accepted. The command then posts its macro with the composite
// and target numbers, while a cancelled dialog posts nothing.
constexpr int kC2lMacroFirstRoad = 10580, kC2lMacroSecondRoad = 10961;
constexpr int kC2lNcType = 21;
// Negative, so the target >= 0 test in c2l_read skips the layer lookup and the data question.
constexpr int kC2lNewLayer = -1;

// The controls and texts of one of the two dialogs.
struct C2lForm {
    const char* name;
    const char* title;
    // The ids overlap between the forms: 4003 is OK in the first and Cancel in the second.
    // Controls must therefore be reached through the form, not by a fixed number.
    int composites, targets, ok, cancel;
};
const C2lForm kC2lFirstRoad{"COMPO2LYR_DLG", "Composite to Layer", 4001, 4002, 4003, 4004};
const C2lForm kC2lSecondRoad{"C2LYR_DLG", "Convert Composite to Layer", 4000, 4001, 4002, 4003};

// what COMPO2LYR_DLG chose last
int g_c2l_composite = -1;
int g_c2l_target = -1;

// Reaches the dialog procedure as a raw pointer, which stays valid because the modal call returns
// before the command's stack frame ends.
struct C2lDialog {
    AppState* app;
    const C2lForm* form;
    int composite;
    int target;
};

void c2l_fill(HWND dialog, C2lDialog* d)
{
    AppState* app = d->app;
    // The first row stays selected unless a listed composite's number equals this one.
    const int shown = app->settings->composite_view ? app->settings->composite_id : -1;
    int select = 0, row = 0;
    for (Composite* c = comp_first(app); c; c = comp_next(c), ++row) {
        char label[kCompositeLabelChars];
        comp_label(c, label);
        SendDlgItemMessage(dialog, d->form->composites, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        if (comp_number(c) == shown)
            select = row;
    }
    SendDlgItemMessage(dialog, d->form->composites, LB_SETCURSEL, WPARAM(select), 0);
    SendDlgItemMessage(dialog, d->form->targets, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[New Layer]"));
    // The list held nothing before this entry, so its row is 0; later rows use the index that
    // LB_ADDSTRING returns.
    SendDlgItemMessage(dialog, d->form->targets, LB_SETITEMDATA, 0, LPARAM(kC2lNewLayer));
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) == kC2lNcType)
            continue;
        char label[32];
        lyr_label(l, label);
        const LRESULT at =
            SendDlgItemMessage(dialog, d->form->targets, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        SendDlgItemMessage(dialog, d->form->targets, LB_SETITEMDATA, WPARAM(at), LPARAM(lyr_number(l)));
    }
    SendDlgItemMessage(dialog, d->form->targets, LB_SETCURSEL, 0, 0);
}

// 1 when the choice stands and the dialog may close
bool c2l_read(HWND dialog, C2lDialog* d)
{
    // Composite rows carry no item data, so the number is parsed back out of the label; comp_label
    // and comp_parse_label must agree on the format.
    const LRESULT row = SendDlgItemMessage(dialog, d->form->composites, LB_GETCURSEL, 0, 0);
    char text[kCompositeLabelChars] = "";
    int number = -1;
    if (row >= 0)
        SendDlgItemMessage(dialog, d->form->composites, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
    if (row < 0 || comp_parse_label(text, &number) < 0) {
        SetFocus(GetDlgItem(dialog, d->form->composites));
        return false;
    }
    const LRESULT at = SendDlgItemMessage(dialog, d->form->targets, LB_GETCURSEL, 0, 0);
    int target = kC2lNewLayer;
    if (at >= 0)
        target = int(SendDlgItemMessage(dialog, d->form->targets, LB_GETITEMDATA, WPARAM(at), 0));
    else if (d->form == &kC2lFirstRoad)
        target = g_c2l_target;
    // A null layer, whether new or not found, raises no question and the choice stands.
    LayerRec* layer = target >= 0 ? lyr_find_existing(d->app->current_list, target) : nullptr;
    if (layer && !lyr_is_empty_in_editor(d->app, layer) &&
        MessageBox(dialog, "Selected layer has data on it!\n\nContinue?", d->form->title,
                   MB_OKCANCEL | MB_TASKMODAL) != IDOK) {
        SetFocus(GetDlgItem(dialog, d->form->targets));
        return false;
    }
    // Written only after both checks pass, so a refused choice leaves the caller's values as they
    // were.
    d->composite = number;
    d->target = target;
    return true;
}

LRESULT c2l_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores it; earlier messages such as WM_SETFONT take the default
    // branch and don't touch it.
    auto* d = reinterpret_cast<C2lDialog*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<C2lDialog*>(lp);
        SetWindowLongPtr(dialog, GWLP_USERDATA, lp);
        ui_window_center(dialog);
        c2l_fill(dialog, d);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // IDOK is accepted as well because the Enter key can send it, as Esc sends IDCANCEL.
        if (id == d->form->ok || id == IDOK) {
            if (c2l_read(dialog, d))
                EndDialog(dialog, 1);
            return 1;
        }
        if (id == d->form->cancel || id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

bool c2l_run(AppState* app, C2lDialog* d)
{
    // DialogBoxParam gives -1 when the dialog can't be created; comparing with 1 treats that like
    // Cancel.
    return DialogBoxParam(app->window->instance, d->form->name, app->window->main, c2l_proc,
                          reinterpret_cast<LPARAM>(d)) == 1;
}

}  // namespace

int cmd_utilities_convert_composite(AppState* app)
{
    C2lDialog d{app, &kC2lFirstRoad, g_c2l_composite, g_c2l_target};
    if (!c2l_run(app, &d))
        return 0;
    g_c2l_composite = d.composite;
    g_c2l_target = d.target;
    // the token's third (length) argument is recorded as 0
    cmd_macro_post(app, kC2lMacroFirstRoad, d.composite, d.target, 0, 0, 0, nullptr);
    return 1;
}

int cmd_utilities_composite_to_layer(AppState* app)
{
    if (!comp_first(app)) {
        ui_message_box_style(app, "No composites exist!", "Convert Composite to Layer", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    C2lDialog d{app, &kC2lSecondRoad, -1, kC2lNewLayer};
    if (!c2l_run(app, &d))
        return 0;
    cmd_macro_post(app, kC2lMacroSecondRoad, d.composite, d.target, 0, 0, 0, nullptr);
    return 1;
}

void comp_to_layer_choice_reset()
{
    // For the target, -1 equals kC2lNewLayer, so a reset also means a new layer.
    g_c2l_composite = -1;
    g_c2l_target = -1;
}

void comp_to_layer_job_spans(JobSpans* spans)
{
    job_span(spans, g_c2l_composite, kJobCopied);
    job_span(spans, g_c2l_target, kJobCopied);
}
