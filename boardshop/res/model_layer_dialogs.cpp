// Dialog templates of the data model's layer services: the layer chooser
// and the Set Layer and Kill Layer number dialogs.
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate lyrdlg_select()
{
    DialogTemplate t;
    t.name = "LAYERSELECT_DLG";
    t.caption = "Layer List";
    t.cx = 160;
    t.cy = 180;
    t.items = {
        res_item(kLyrPickList, "LISTBOX", "", 5, 5, 150, 148, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 20, 160, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 90, 160, 50, 14, WS_TABSTOP),
    };
    return t;
}

DialogTemplate lyrdlg_select_multi()
{
    DialogTemplate t = lyrdlg_select();
    t.name = "LAYERSELECT_MULTI_DLG";
    t.items[0] = res_item(kLyrPickList, "LISTBOX", "", 5, 5, 150, 148,
                          LBS_NOTIFY | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
    return t;
}

DialogTemplate lyrdlg_on_off(const char* name, const char* caption)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = 180;
    t.cy = 60;
    t.items = {
        res_item(-1, "STATIC", "Layers (e.g. 1, 3-5):", 5, 8, 80, 10),
        res_item(kLyrOnOffText, "EDIT", "", 88, 6, 85, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 30, 36, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 100, 36, 50, 14, WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_layer_templates()
{
    register_dialog_template(lyrdlg_select());
    register_dialog_template(lyrdlg_select_multi());
    register_dialog_template(lyrdlg_on_off("SETLAYER_DLG", "Set Layer"));
    register_dialog_template(lyrdlg_on_off("KILLLAYER_DLG", "Kill Layer"));
}
