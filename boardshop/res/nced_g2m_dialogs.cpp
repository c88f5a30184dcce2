// The property dialogs of the Gerber-to-mill conversion: a milled circle's
// and a mill path's tool, pilot holes, feed rate, geometry or compensation,
// error stepping and view control.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Lays out the two property dialogs used during Gerber-to-mill conversion, which differ in their
// middle part and share the top and bottom. Each dialog first assigns its own items, then
// g2m_common appends the shared ones and derives the dialog height, and the result goes to
// register_dialog_template. The shared controls have the same ids in both dialogs, so code that
// handles them can serve either one. Several buttons are stacked on the same spot and need the
// running dialog to choose between them.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// Includes the tab stop, while kRadio does not: the first button of a radio group adds WS_TABSTOP
// and WS_GROUP itself, and the arrow keys reach the rest.
constexpr DWORD kG2mPush = BS_PUSHBUTTON | WS_TABSTOP;

// The rows both dialogs share: tool, tool table, pilot holes and feed rate
// at the top; view control, use-for-all, OK and Cancel at the bottom (y).
void g2m_common(DialogTemplate& t, int bottom, const char* use_all)
{
    // The shared top rows end at y = 52, so a dialog's own controls have to start below that; both
    // callers begin at 58.
    t.items.push_back(res_item(-1, "STATIC", "Tool:", 8, 8, 40, 9));
    t.items.push_back(res_item(1030, "COMBOBOX", "", 50, 6, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    t.items.push_back(res_item(1031, "BUTTON", "Tool Table", 176, 5, 60, 14, kG2mPush));
    t.items.push_back(res_item(1032, "BUTTON", "Pilot Holes", 8, 24, 60, 12, BS_AUTOCHECKBOX | WS_TABSTOP));
    t.items.push_back(res_item(1033, "COMBOBOX", "", 70, 23, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    t.items.push_back(res_item(-1, "STATIC", "Feed Rate:", 8, 42, 40, 9));
    t.items.push_back(res_item(1034, "EDIT", "", 50, 40, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    t.items.push_back(res_item(1035, "STATIC", "", 124, 42, 50, 9));
    // Everything from here on is placed relative to bottom, so a caller moves the whole lower part
    // with one number.
    t.items.push_back(res_item(-1, "BUTTON", "View Control", 8, bottom, 228, 48, BS_GROUPBOX));
    t.items.push_back(res_item(1050, "BUTTON", "Zoom In", 14, bottom + 12, 50, 14, kG2mPush));
    t.items.push_back(res_item(1051, "BUTTON", "Zoom Out", 68, bottom + 12, 50, 14, kG2mPush));
    t.items.push_back(res_item(1052, "BUTTON", "Home", 122, bottom + 12, 50, 14, kG2mPush));
    t.items.push_back(res_item(1053, "BUTTON", "Refresh", 176, bottom + 12, 50, 14, kG2mPush));
    // Zoom Plng and Zoom Next cover the same rectangle, as do Zoom Ext and Zoom Prev below. The
    // template does not hide either one, so the dialog code has to show one of each pair at a
    // time.
    t.items.push_back(res_item(1054, "BUTTON", "Zoom Plng", 14, bottom + 28, 50, 14, kG2mPush));
    t.items.push_back(res_item(1055, "BUTTON", "Zoom Next", 14, bottom + 28, 50, 14, kG2mPush));
    t.items.push_back(res_item(1056, "BUTTON", "Zoom Ext", 68, bottom + 28, 50, 14, kG2mPush));
    t.items.push_back(res_item(1057, "BUTTON", "Zoom Prev", 68, bottom + 28, 50, 14, kG2mPush));
    t.items.push_back(res_item(1047, "BUTTON", use_all, 8, bottom + 54, 228, 12, BS_AUTOCHECKBOX | WS_TABSTOP));
    t.items.push_back(res_item(1020, "BUTTON", "OK", 50, bottom + 72, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1021, "BUTTON", "Cancel", 134, bottom + 72, 60, 14, kG2mPush));
    // The height follows from bottom, which is why the callers set just the width: 104 gives 196
    // and 150 gives 242. OK and Cancel end 6 units above it.
    t.cy = bottom + 92;
}

}  // namespace

void res_register_nced_g2m_templates()
{
    DialogTemplate c;
    c.name = "NC_G2M_CIRCLE_PROP_DLG";
    c.caption = "Milled Circle Properties";
    c.cx = 244;
    // Three radio groups side by side, each opened by its own WS_GROUP; without those flags a
    // choice in one box would clear the choice in another.
    c.items = {
        res_item(-1, "BUTTON", "Mill Edge", 8, 58, 72, 40, BS_GROUPBOX),
        res_item(1064, "BUTTON", "Centerline", 14, 70, 62, 12, kRadio | WS_TABSTOP | WS_GROUP),
        res_item(1065, "BUTTON", "Circle Edge", 14, 82, 62, 12, kRadio),
        res_item(-1, "BUTTON", "Circle Type", 86, 58, 72, 40, BS_GROUPBOX),
        res_item(1036, "BUTTON", "Inside", 92, 70, 62, 12, kRadio | WS_TABSTOP | WS_GROUP),
        res_item(1037, "BUTTON", "Outside", 92, 82, 62, 12, kRadio),
        res_item(-1, "BUTTON", "Direction", 164, 58, 72, 40, BS_GROUPBOX),
        res_item(1038, "BUTTON", "Clockwise", 170, 70, 62, 12, kRadio | WS_TABSTOP | WS_GROUP),
        res_item(1039, "BUTTON", "Counter-Clockwise", 170, 82, 62, 12, kRadio),
    };
    // Has to come after the assignment to items, which would otherwise replace the shared
    // controls. The boxes above end at 98, so 104 leaves a gap of 6.
    g2m_common(c, 104, "Use these settings for all remaining milled circles");
    register_dialog_template(c);

    DialogTemplate m;
    m.name = "NC_G2M_MILL_PROP_DLG";
    m.caption = "Mill Path Properties";
    m.cx = 244;
    // Left is 1043 and Right is 1042, so the ids do not follow the order on screen. Check box 1062
    // and text 1063 share a place, and so do First and Next Error, and Last and Prev Error; one of
    // each pair can be visible at a time.
    m.items = {
        res_item(-1, "BUTTON", "Compensation", 8, 58, 80, 52, BS_GROUPBOX),
        res_item(1041, "BUTTON", "None", 14, 70, 60, 12, kRadio | WS_TABSTOP | WS_GROUP),
        res_item(1043, "BUTTON", "Left", 14, 82, 60, 12, kRadio),
        res_item(1042, "BUTTON", "Right", 14, 94, 60, 12, kRadio),
        res_item(1044, "STATIC", "Compensation Index:", 94, 60, 80, 9),
        res_item(1045, "COMBOBOX", "", 94, 70, 142, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1046, "STATIC", "", 94, 86, 142, 18),
        res_item(1062, "BUTTON", "Correct Errors Caused by Compensation", 8, 114, 228, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1063, "STATIC", "", 8, 114, 228, 9),
        res_item(1040, "BUTTON", "Reverse Path", 8, 130, 60, 14, kG2mPush),
        res_item(1058, "BUTTON", "First Error", 72, 130, 50, 14, kG2mPush),
        res_item(1060, "BUTTON", "Next Error", 72, 130, 50, 14, kG2mPush),
        res_item(1059, "BUTTON", "Last Error", 126, 130, 50, 14, kG2mPush),
        res_item(1061, "BUTTON", "Prev Error", 126, 130, 50, 14, kG2mPush),
    };
    g2m_common(m, 150, "Use these settings for all remaining mill paths");
    register_dialog_template(m);
}
