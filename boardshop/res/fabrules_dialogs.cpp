// Dialog templates of the fabrication checks: the error control panel.
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kFabPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kFabDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

DialogTemplate error_control_panel_template()
{
    DialogTemplate t;
    t.name = "ERRORCONTROLPANEL";
    t.caption = "Error Control Panel";
    t.cx = 150;
    t.cy = 104;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    t.items = {
        res_item(2001, "COMBOBOX", "", 6, 6, 138, 80, kFabDrop),
        res_item(2002, "BUTTON", "First", 6, 24, 42, 14, kFabPush),
        res_item(2003, "BUTTON", "Last", 54, 24, 42, 14, kFabPush),
        res_item(2004, "BUTTON", "Next", 6, 24, 42, 14, kFabPush),
        res_item(2005, "BUTTON", "Prev", 54, 24, 42, 14, kFabPush),
        res_item(2006, "BUTTON", "All", 102, 24, 42, 14, kFabPush),
        res_item(2007, "COMBOBOX", "", 6, 44, 138, 80, kFabDrop),
        res_item(2008, "BUTTON", "Fix", 6, 62, 42, 14, kFabPush),
        res_item(2009, "BUTTON", "Delete Fix", 54, 62, 42, 14, kFabPush),
        res_item(2010, "BUTTON", "UnFixable", 102, 62, 42, 14, kFabPush),
        res_item(2011, "BUTTON", "Del Current", 6, 84, 66, 14, kFabPush),
        res_item(2012, "BUTTON", "Delete All", 6, 84, 66, 14, kFabPush),
        res_item(2013, "BUTTON", "UnDel Current", 6, 84, 66, 14, kFabPush),
        res_item(2014, "BUTTON", "UnDelete All", 6, 84, 66, 14, kFabPush),
        res_item(2015, "BUTTON", "Close", 78, 84, 66, 14, kFabPush),
    };
    return t;
}

}  // namespace

void res_register_fabrules_templates()
{
    register_dialog_template(error_control_panel_template());
}
