// Dialog templates of the drill specifications: SYM_DRILL_SIZE_DLG (one
// symbol drill) and DRILL_SEQ_SIZE_DLG (a drill sequence's first and last
// hits and number of hits). Each drill group's controls count from a first id.
#include "display/display.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the two drill specification templates from shared pieces: ds_res_group adds one set of
// size controls and ds_res_common adds the plating choice and the closing buttons. The single
// dialog uses one group, the sequence dialog two with a hit count between them and the common
// part. Positions and first ids come from the callers, which have to keep both from overlapping.
constexpr DWORD kDsResRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kDsResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// one group at (x, y) from the first id b
void ds_res_group(DialogTemplate& t, int b, const char* title, int x, int y)
{
    // The title goes 12 units above the group. The single dialog passes null, since at its y of 8
    // a title would start at -4.
    if (title)
        t.items.push_back(res_item(-1, "STATIC", title, x, y - 12, 80, 10));
    // WS_GROUP here and on the combo box below bounds the four radio buttons, so picking one
    // clears just the other three.
    t.items.push_back(res_item(b, "BUTTON", "Smallest", x, y, 60, 10, kDsResRadio | WS_GROUP));
    t.items.push_back(res_item(b + 1, "BUTTON", "Largest", x, y + 14, 60, 10, kDsResRadio));
    t.items.push_back(res_item(b + 2, "BUTTON", "Tool Number", x, y + 28, 60, 10, kDsResRadio));
    t.items.push_back(res_item(b + 3, "BUTTON", "Tool Size", x, y + 42, 60, 10, kDsResRadio));
    // Offsets reach b + 13, so first ids have to be at least 14 apart: 1020 ends at 1033 and 1040
    // at 1053, which leaves 1055 free for the hit count.
    t.items.push_back(res_item(b + 11, "COMBOBOX", "", x + 66, y, 90, 120,
                               CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP));
    t.items.push_back(res_item(b + 4, "BUTTON", "Set Min", x + 66, y + 16, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
    t.items.push_back(res_item(b + 6, "STATIC", "Larger Than", x + 118, y + 16, 50, 10));
    t.items.push_back(res_item(b + 10, "EDIT", "", x + 170, y + 14, 50, 12, kDsResEdit));
    t.items.push_back(res_item(b + 12, "EDIT", "", x + 66, y + 27, 40, 12, kDsResEdit));
    t.items.push_back(res_item(b + 13, "EDIT", "", x + 66, y + 41, 50, 12, kDsResEdit));
}

void ds_res_common(DialogTemplate& t, int y)
{
    t.items.push_back(res_item(1015, "STATIC", "", 8, y, 60, 10));
    // Plated opens a radio group of its own and OK closes it, which keeps this choice independent
    // of the size choice.
    t.items.push_back(res_item(1060, "BUTTON", "Plated", 80, y, 50, 10, kDsResRadio | WS_GROUP));
    t.items.push_back(res_item(1061, "BUTTON", "Unplated", 134, y, 50, 10, kDsResRadio));
    t.items.push_back(res_item(1998, "BUTTON", "OK", 60, y + 18, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP));
    // Id 2 is IDCANCEL on Windows, so Escape and this button arrive as the same command. OK is
    // 1998, not IDOK.
    t.items.push_back(res_item(2, "BUTTON", "Cancel", 120, y + 18, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
}

DialogTemplate ds_res_single()
{
    DialogTemplate t;
    t.name = "SYM_DRILL_SIZE_DLG";
    t.caption = "Drill Specification";
    t.cx = 232;
    t.cy = 100;
    ds_res_group(t, 1000, nullptr, 8, 8);
    ds_res_common(t, 64);
    return t;
}

DialogTemplate ds_res_sequence()
{
    DialogTemplate t;
    t.name = "DRILL_SEQ_SIZE_DLG";
    t.caption = "Drill Sequence Specification";
    t.cx = 232;
    t.cy = 204;
    ds_res_group(t, 1020, "First Hit", 8, 20);
    ds_res_group(t, 1040, "Last Hit", 8, 88);
    t.items.push_back(res_item(-1, "STATIC", "Num Hits", 8, 148, 40, 10));
    t.items.push_back(res_item(1055, "EDIT", "", 50, 146, 40, 12, kDsResEdit));
    ds_res_common(t, 166);
    return t;
}

}  // namespace

void res_register_drill_spec_templates()
{
    register_dialog_template(ds_res_single());
    register_dialog_template(ds_res_sequence());
}
