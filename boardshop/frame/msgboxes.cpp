// The program's own message boxes: the show-again box (template
// ZemMessageBox, a "Show this message again" check box under the text) and
// the timed box (template tMessageBox, a countdown that ends it with the
// default button's result). Both size themselves to their text and lay out
// one to three buttons; control 1002 always carries the default button.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "plat/display.h"

using namespace plat;

namespace {

// Where a box keeps its parts: the controls that differ between the two
// templates, and the gap rule between buttons.
struct BoxLayout {
    int text_id;
    int icon_id;
    int below_id;       // check box or countdown, under the text
    // Chooses the wider button gap and a minimum width that makes room for three buttons.
    bool timed;
};

// The templates use 1000, 1001 and 1005 for different parts, so shared code has to take these ids
// from the layout.
constexpr BoxLayout kCheckedLayout{1000, 1005, 1001, false};
constexpr BoxLayout kTimedLayout{1001, 1000, 1005, true};
constexpr int kCheckBox = 1001;
// Its template size is used for all three buttons, and its top edge fixes the height of the button
// row.
constexpr int kFirstButton = 1002;
constexpr UINT_PTR kCountdownTimer = 1006;

RECT item_rect(HWND dlg, int id)
{
    RECT r{};
    ui_dlg_item_rect(dlg, id, &r);
    return r;
}

void move_item(HWND dlg, int id, int x, int y, int w, int h)
{
    MoveWindow(GetDlgItem(dlg, id), x, y, w, h, TRUE);
}

// Any control other than 1002 and 1003 ends up in result_1004, so callers must pass only the three
// button ids.
int* result_field(MsgBoxRequest* r, int control)
{
    return control == 1002 ? &r->result_1002 : (control == 1003 ? &r->result_1003 : &r->result_1004);
}

// Sizes the box to its text and lays the buttons out (steps shared by both
// boxes); the request's buttons are filled and assigned before.
void layout_box(HWND dlg, MsgBoxRequest* req, const BoxLayout& lay)
{
    HWND text = GetDlgItem(dlg, lay.text_id);
    // The icon control is only a placeholder. It stays hidden, and msgbox_paint_icon draws the
    // icon at its rectangle.
    ShowWindow(GetDlgItem(dlg, lay.icon_id), SW_HIDE);
    RECT client{};
    GetClientRect(dlg, &client);
    RECT t = item_rect(dlg, lay.text_id);
    // Without an icon the text moves left into the icon's place, to a margin as wide as the
    // template's right one. Its rectangle is read again because the distances below are taken from
    // it.
    if (!req->icon) {
        int margin = client.right - t.right;
        move_item(dlg, lay.text_id, margin, t.top, t.right - t.left + margin, t.bottom - t.top);
        t = item_rect(dlg, lay.text_id);
    }
    RECT b = item_rect(dlg, kFirstButton);
    RECT below = item_rect(dlg, lay.below_id);
    RECT win{};
    GetWindowRect(dlg, &win);
    // These distances are the template's and have to be taken before the box is resized; the new
    // layout is built from them.
    int left = t.left, right = client.right - t.right, top = t.top;
    int gap = b.top - t.bottom;
    int below_offset = client.bottom - below.top;
    int button_offset = client.bottom - b.top;
    // MoveWindow takes the outer size, so the border and caption are added to the client size
    // wanted.
    int frame_w = (win.right - win.left) - (client.right - client.left);
    int frame_h = (win.bottom - win.top) - (client.bottom - client.top);

    RECT measured{};
    HDC dc = GetDC(text);
    ui_text_extent(dc, req->text, &measured);
    ReleaseDC(text, dc);
    int w = b.right - b.left, h = b.bottom - b.top;
    int n = req->button_count;
    // Half a button width in the timed box, about a tenth in the other: a width of 75 gives 38 or
    // 7.
    int g = lay.timed ? (w + 1) / 2 : (w + 1) / 10;
    // The text's own width, but no more than the template's text width. The button row can still
    // widen it: two buttons of 75 with gaps of 7 need 2 * 75 + 3 * 7 = 171 in the show-again box.
    int content_w = measured.right < t.right - t.left ? measured.right : t.right - t.left;
    int min_w = lay.timed ? 3 * w + 4 * g : n * w + (n + 1) * g;
    if (content_w < min_w)
        content_w = min_w;
    int content_h = measured.bottom;

    // Stacks top margin, text, gap and button part, so the buttons sit below the text at the
    // template's distance.
    MoveWindow(dlg, win.left, win.top, frame_w + right + left + content_w,
               frame_h + button_offset + gap + top + content_h, FALSE);
    move_item(dlg, lay.text_id, t.left, t.top, content_w, content_h);
    RECT icon = item_rect(dlg, lay.icon_id);
    int icon_h = icon.bottom - icon.top;
    // Text taller than the icon centres the icon beside it: a text of 100 and an icon of 32 put
    // the icon 34 below the text's top.
    if (content_h > icon_h)
        move_item(dlg, lay.icon_id, icon.left, t.top + (content_h - icon_h + 1) / 2, icon.right - icon.left, icon_h);

    GetClientRect(dlg, &client);
    // All three buttons are first moved out of sight, hidden and disabled. Those the request does
    // not use stay that way, so the keyboard cannot reach them either.
    for (int id = 1002; id <= 1004; ++id) {
        HWND btn = GetDlgItem(dlg, id);
        MoveWindow(btn, -w, -h, w, h, FALSE);
        ShowWindow(btn, SW_HIDE);
        EnableWindow(btn, FALSE);
    }
    int row_w = n * w + (n - 1) * g;
    // Centres the row, rounding up: two buttons of 75 with a gap of 7 take 157, so in a client
    // width of 400 the first starts at 122.
    int x = (client.right - client.left - row_w + 1) / 2;
    int y = client.bottom - button_offset;
    for (int i = 0; i < n; ++i) {
        // Buttons stand in label order, while the control id follows the default button. For
        // Yes/No with No as default, Yes is on the left as 1003 and No is 1002.
        HWND btn = GetDlgItem(dlg, req->buttons[i].control);
        MoveWindow(btn, x, y, w, h, TRUE);
        ShowWindow(btn, SW_SHOW);
        EnableWindow(btn, TRUE);
        SetWindowText(btn, req->buttons[i].label);
        x += w + g;
    }
    below = item_rect(dlg, lay.below_id);
    move_item(dlg, lay.below_id, below.left, client.bottom - below_offset, below.right - below.left,
              below.bottom - below.top);
    ui_window_center(dlg);
    SetWindowText(dlg, req->caption ? req->caption : "");
    SetDlgItemText(dlg, lay.text_id, req->text ? req->text : "");
}


void request_from_type(MsgBoxRequest* req, HWND owner, const char* text, const char* caption, unsigned type)
{
    *req = MsgBoxRequest{};
    req->owner = owner;
    req->text = text;
    req->caption = caption;
    req->type = type;
    // The low four bits choose the button set and the next four the icon: a type of 0x34 gives set
    // 4 (Yes, No) and icon 48, the exclamation mark.
    req->button_set = std::int32_t(type & 0x0F);
    req->icon = std::int32_t(type & 0xF0);
    // Has to come before msgbox_assign_controls, which reads the button count and results filled
    // in here.
    msgbox_buttons(req);
    msgbox_assign_controls(req);
}

HINSTANCE instance_of(HWND owner)
{
    return owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtr(owner, GWLP_HINSTANCE)) : nullptr;
}

}  // namespace

void msgbox_paint_icon(HWND dlg, int icon_bits, int placeholder)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when there is no icon to draw; without them the window
    // would stay invalid and WM_PAINT would keep coming.
    HDC dc = BeginPaint(dlg, &ps);
    const char* which = nullptr;
    switch (icon_bits) {
    case 16: which = IDI_HAND; break;
    case 32: which = IDI_QUESTION; break;
    case 48: which = IDI_EXCLAMATION; break;
    case 64: which = IDI_ASTERISK; break;
    default: break;
    }
    if (which) {
        RECT r{};
        ui_dlg_item_rect(dlg, placeholder, &r);
        DrawIcon(dc, r.left, r.top, LoadIcon(nullptr, which));
    }
    EndPaint(dlg, &ps);
}

void msgbox_buttons(MsgBoxRequest* r)
{
    struct Set {
        int count;
        const char* labels[3];
        int results[3];
    };
    // Indexed by the low four bits of the box type, so the rows must stay in the order of the MB_
    // button set values.
    static const Set kSets[] = {
        {1, {"OK"}, {IDOK}},
        {2, {"OK", "Cancel"}, {IDOK, IDCANCEL}},
        {3, {"Abort", "Retry", "Ignore"}, {IDABORT, IDRETRY, IDIGNORE}},
        {3, {"Yes", "No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
        {2, {"Yes", "No"}, {IDYES, IDNO}},
        {2, {"Retry", "Cancel"}, {IDRETRY, IDCANCEL}},
    };
    // Anything outside 1 to 5 gets the single OK button.
    int set = r->button_set >= 1 && r->button_set <= 5 ? r->button_set : 0;
    const Set& s = kSets[set];
    r->button_count = s.count;
    for (int i = 0; i < s.count; ++i) {
        str_copy_n(r->buttons[i].label, s.labels[i], sizeof r->buttons[i].label);
        r->buttons[i].result = s.results[i];
    }
}

// Puts the default button on control 1002 and stores each button's result under its control.
// Yes/No/Cancel with the second as default gives Yes 1003, No 1002 and Cancel 1004, so result_1002
// is IDNO.
void msgbox_assign_controls(MsgBoxRequest* r)
{
    static const int kPlain[3] = {1002, 1003, 1004};
    static const int kSecond[3] = {1003, 1002, 1004};
    static const int kThird[3] = {1003, 1004, 1002};
    unsigned def = r->type & MB_DEFMASK;
    const int* map = kPlain;
    // A default position beyond the last button is ignored, and the first button stays the
    // default.
    if (def == MB_DEFBUTTON2 && r->button_count > 1)
        map = kSecond;
    else if (def == MB_DEFBUTTON3 && r->button_count == 3)
        map = kThird;
    for (int i = 0; i < r->button_count; ++i) {
        r->buttons[i].control = map[i];
        *result_field(r, map[i]) = r->buttons[i].result;
    }
}

// ---- the show-again box ---------------------------------------------------------------

LRESULT msgbox_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores the request, hence the tests in the cases below.
    auto* req = reinterpret_cast<MsgBoxRequest*>(GetWindowLongPtr(dlg, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, GWLP_USERDATA, lp);
        req = reinterpret_cast<MsgBoxRequest*>(lp);
        layout_box(dlg, req, kCheckedLayout);
        req->show_again = 1;
        CheckDlgButton(dlg, kCheckBox, BST_CHECKED);
        return 1;
    case WM_PAINT:
        if (!req)
            return 0;
        msgbox_paint_icon(dlg, req->icon, kCheckedLayout.icon_id);
        return 1;
    case WM_COMMAND:
        if (!req)
            return 0;
        switch (LOWORD(wp)) {
        case 1002:
            EndDialog(dlg, req->result_1002);
            return 1;
        case 1003:
            EndDialog(dlg, req->result_1003);
            return 1;
        case 1004:
            EndDialog(dlg, req->result_1004);
            return 1;
        case kCheckBox:
            // The request holds the state and the check box is set to match it, so the two agree
            // after each click.
            req->show_again = !req->show_again;
            CheckDlgButton(dlg, kCheckBox, req->show_again ? BST_CHECKED : BST_UNCHECKED);
            return 1;
        // Escape and the close box arrive here. Abort/Retry/Ignore therefore answers IDIGNORE.
        case IDCANCEL: {
            // The cancelling button: OK alone, else the second button of a
            // two-button set and the third of a three-button set.
            EndDialog(dlg, req->buttons[req->button_count - 1].result);
            return 1;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int ui_message_box_checked(HWND owner, const char* text, const char* caption, unsigned type, int* flag)
{
    // With nowhere to store the choice, the check box would be useless, so the standard box is
    // shown.
    if (!flag)
        return MessageBox(owner, text, caption, type);
    // A batch run has nobody to read the box or clear its check box: the
    // plain box, answered with its default button and printed as "caption:
    // text"; the message stays shown next time.
    if (run_mode() == RunMode::Batch && !display_active()) {
        *flag = 1;
        return MessageBox(owner, text, caption, type);
    }
    // Lives on this stack frame. The dialog procedure keeps a pointer to it, which holds because
    // the modal call returns only after the box has ended.
    MsgBoxRequest req;
    request_from_type(&req, owner, text, caption, type);
    LRESULT r = ui_dialog_modal_param(instance_of(owner), "ZemMessageBox", owner, msgbox_proc,
                                      reinterpret_cast<LPARAM>(&req));
    *flag = req.show_again ? 1 : 0;
    return int(r);
}

// ---- the timed box ------------------------------------------------------------------------

namespace {

// One timed box runs at a time.
struct TimedBox {
    MsgBoxRequest request;
    int seconds;
    UINT_PTR timer;
};
// tmsgbox_proc takes its request from here, not from a dialog parameter, so starting a second box
// would overwrite the state of the first.
TimedBox g_timed;

// Stops the timer before ending the dialog. A timer of 0 means none is running.
void timed_end(HWND dlg, int result)
{
    if (g_timed.timer) {
        KillTimer(dlg, g_timed.timer);
        g_timed.timer = 0;
    }
    EndDialog(dlg, result);
}

LRESULT tmsgbox_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        layout_box(dlg, &g_timed.request, kTimedLayout);
        g_timed.timer = 0;
        // With no time to wait, the box ends during its own set-up with the default button's
        // result, and no timer is started.
        if (g_timed.seconds < 1) {
            SetDlgItemText(dlg, 1005, "");
            EndDialog(dlg, g_timed.request.result_1002);
            return 1;
        }
        g_timed.timer = SetTimer(dlg, kCountdownTimer, 1000, nullptr);
        if (g_timed.timer) {
            char n[16];
            str_format(n, sizeof n, "%d", g_timed.seconds);
            SetDlgItemText(dlg, 1005, n);
        } else {
            // Without a timer there is no countdown to show; the box then waits for a button.
            SetDlgItemText(dlg, 1005, "");
        }
        return 1;
    case WM_TIMER:
        if (wp != kCountdownTimer)
            return 0;
        // Compares before it decrements. Starting from 3, the ticks show 2, then 1, and the third
        // ends the box.
        if (g_timed.seconds-- == 1) {
            timed_end(dlg, g_timed.request.result_1002);
        } else {
            char n[16];
            str_format(n, sizeof n, "%d", g_timed.seconds);
            SetDlgItemText(dlg, 1005, n);
        }
        return 1;
    case WM_PAINT:
        msgbox_paint_icon(dlg, g_timed.request.icon, kTimedLayout.icon_id);
        return 1;
    case WM_COMMAND: {
        // Escape gives the default button's result here, unlike the show-again box, where it gives
        // the last button's. The lambdas capture nothing and read g_timed.
        static const DialogCommandRow kCommands[] = {
            {IDCANCEL, 0, [](HWND d) -> LRESULT { timed_end(d, g_timed.request.result_1002); return 1; }, nullptr,
             nullptr},
            {1002, 0, [](HWND d) -> LRESULT { timed_end(d, g_timed.request.result_1002); return 1; }, nullptr,
             nullptr},
            {1003, 0, [](HWND d) -> LRESULT { timed_end(d, g_timed.request.result_1003); return 1; }, nullptr,
             nullptr},
            {1004, 0, [](HWND d) -> LRESULT { timed_end(d, g_timed.request.result_1004); return 1; }, nullptr,
             nullptr},
            {0, 0, nullptr, nullptr, nullptr},
        };
        return ui_dialog_command_dispatch(kCommands, dlg, LOWORD(wp), 0, HIWORD(wp));
    }
    default:
        return 0;
    }
}

}  // namespace

int tmsgbox_run(HWND owner, const char* text, const char* caption, unsigned type, int seconds)
{
    // A batch run has nobody to wait for: the plain box, which a batch run
    // answers with its default button and prints as "caption: text".
    if (run_mode() == RunMode::Batch)
        return MessageBox(owner, text, caption, type);
    // The request and the seconds must be in place before the dialog is created, because
    // WM_INITDIALOG already uses both.
    request_from_type(&g_timed.request, owner, text, caption, type);
    g_timed.seconds = seconds < 1 ? 0 : seconds;
    g_timed.timer = 0;
    return int(ui_dialog_modal(instance_of(owner), "tMessageBox", owner, tmsgbox_proc));
}
