// Dialog templates of the device library: DeviceDlg (the devices with the
// selected one's eleven fields) and DevPinsDlg (a device's pins).
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the two device dialogs as control lists and registers them. The larger one generates its
// label and edit pairs from a small table, while the other is written out in full. Both use the
// same ids for OK and Cancel, so a handler must know which dialog it is serving. Controls are
// added in the order in which Tab visits them.
constexpr DWORD kDevResPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDevResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDevResList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

DialogTemplate devices()
{
    DialogTemplate t;
    t.name = "DeviceDlg";
    t.caption = "GenCAD Devices";
    t.cx = 340;
    t.cy = 236;
    struct Field {
        int id;
        const char* label;
    };
    // Table order is screen order, not id order: 1011 comes before 1010, so the negative tolerance
    // lands at y 120 and the positive one at y 136. Sorting by id would swap the two rows.
    static const Field kFields[] = {
        {1003, "Name:"},      {1004, "Part Name:"}, {1005, "Type:"},     {1006, "Style:"},
        {1007, "Package:"},   {1008, "Value:"},     {1009, "Tolerance:"}, {1011, "Neg. Tolerance:"},
        {1010, "Pos. Tolerance:"}, {1012, "Volts:"}, {1013, "Description:"},
    };
    t.items = {res_item(-1, "STATIC", "Devices:", 8, 8, 100, 10),
               res_item(kDevDlgList, "LISTBOX", "", 8, 20, 110, 170, kDevResList)};
    // Rows step by 16, so the eleventh starts at y 168 and ends at 180, just above the Pins button
    // at 188. A twelfth would cover y 184 to 196 and run into that button, so adding a field means
    // moving the lower buttons.
    int y = 8;
    for (const Field& f : kFields) {
        t.items.push_back(res_item(-1, "STATIC", f.label, 126, y + 2, 66, 10));
        t.items.push_back(res_item(f.id, "EDIT", "", 194, y, 138, 12, kDevResEdit));
        y += 16;
    }
    t.items.push_back(res_item(kDevDlgAdd, "BUTTON", "Add", 8, 196, 52, 14, kDevResPush));
    t.items.push_back(res_item(kDevDlgDelete, "BUTTON", "Delete", 66, 196, 52, 14, kDevResPush));
    t.items.push_back(res_item(kDevDlgPins, "BUTTON", "Pins...", 194, 188, 66, 14, kDevResPush));
    t.items.push_back(res_item(kDevDlgAttributes, "BUTTON", "Attributes...", 266, 188, 66, 14, kDevResPush));
    t.items.push_back(res_item(kDevDlgOk, "BUTTON", "OK", 194, 214, 66, 14, kDevResPush));
    t.items.push_back(res_item(kDevDlgCancel, "BUTTON", "Cancel", 266, 214, 66, 14, kDevResPush));
    return t;
}

DialogTemplate device_pins()
{
    DialogTemplate t;
    t.name = "DevPinsDlg";
    t.caption = "Edit GenCAD Device Pins";
    t.cx = 280;
    t.cy = 150;
    // Add and Delete span the list's width, x 8 to 98, and OK and Cancel span that of the edit
    // boxes, x 158 to 272. Widening a column means moving the buttons below it too.
    t.items = {
        res_item(-1, "STATIC", "Pins:", 8, 8, 80, 10),
        res_item(kDevPinDlgList, "LISTBOX", "", 8, 20, 90, 100, kDevResList),
        res_item(-1, "STATIC", "Name:", 106, 22, 50, 10),
        res_item(kDevPinDlgName, "EDIT", "", 158, 20, 114, 12, kDevResEdit),
        res_item(-1, "STATIC", "Description:", 106, 40, 50, 10),
        res_item(kDevPinDlgDescription, "EDIT", "", 158, 38, 114, 12, kDevResEdit),
        res_item(-1, "STATIC", "Function:", 106, 58, 50, 10),
        res_item(kDevPinDlgFunction, "EDIT", "", 158, 56, 114, 12, kDevResEdit),
        res_item(kDevPinDlgAdd, "BUTTON", "Add", 8, 128, 42, 14, kDevResPush),
        res_item(kDevPinDlgDelete, "BUTTON", "Delete", 56, 128, 42, 14, kDevResPush),
        res_item(kDevDlgOk, "BUTTON", "OK", 158, 128, 55, 14, kDevResPush),
        res_item(kDevDlgCancel, "BUTTON", "Cancel", 217, 128, 55, 14, kDevResPush),
    };
    return t;
}

}  // namespace

void res_register_device_templates()
{
    register_dialog_template(devices());
    register_dialog_template(device_pins());
}
