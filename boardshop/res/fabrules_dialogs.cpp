// Dialog templates of the fabrication checks: the error control panel and
// the silkscreen and solder mask dialogs (one layout, three variants).
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the error control panel and three variants of one silkscreen and solder mask layout.
// silk_template takes a SilkVariant, which selects the name, the caption and a few labels, and
// then adds the controls that only that variant has. res_register_fabrules_templates registers all
// four and then calls the registration of the acid trap, sliver and starved thermal dialogs, so
// one call covers the whole set.
constexpr DWORD kFabPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kFabDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

DialogTemplate error_control_panel_template()
{
    DialogTemplate t;
    t.name = "ERRORCONTROLPANEL";
    t.caption = "Error Control Panel";
    t.cx = 150;
    t.cy = 104;
    // Replaces the template's default style. WS_VISIBLE makes the panel appear as soon as it is
    // created, without a separate ShowWindow call.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    // Several buttons share a place: First with Next, Last with Prev, and 2011 to 2014 all at (6,
    // 84). Only one at each place can be used at a time, so the dialog code has to switch them
    // together with the panel's state.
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

constexpr DWORD kFabEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The order matters: the values index the name and caption arrays in silk_template, so a new
// variant needs an entry at the same position in both.
enum class SilkVariant { Clear, CheckSilk, CheckSold };

DialogTemplate silk_template(SilkVariant v)
{
    static const char* const kNames[] = {"CLEAR_SILK_DLG", "CHECK_SILK_DLG", "CHECK_SOLD_DLG"};
    static const char* const kCaptions[] = {"Clear Silkscreen", "Check Silkscreen", "Check Solder Mask"};
    DialogTemplate t;
    t.name = kNames[int(v)];
    t.caption = kCaptions[int(v)];
    t.cx = 240;
    t.cy = 150;
    // CheckSold compares against an electrical layer, so only the text of button 1000 changes; the
    // ids stay the same for all variants. CheckSold has the value 2 and so gets CHECK_SOLD_DLG and
    // "Check Solder Mask".
    const char* first = v == SilkVariant::CheckSold ? "Electrical Layer" : "Silkscreen Layer";
    const char* filter_note = v == SilkVariant::Clear ? " Dcodes to clip against, blank = all flashes"
                                                      : " Dcodes to check against, blank = all flashes";
    t.items = {
        res_item(1000, "BUTTON", first, 6, 8, 80, 14, kFabPush),
        res_item(1001, "EDIT", "", 92, 9, 140, 12, kFabEdit),
        res_item(1002, "BUTTON", "Solder Mask Layer", 6, 26, 80, 14, kFabPush),
        res_item(1003, "EDIT", "", 92, 27, 140, 12, kFabEdit),
        res_item(-1, "STATIC", "Clearance", 6, 46, 80, 9),
        res_item(1004, "EDIT", "", 92, 44, 60, 12, kFabEdit),
        res_item(1005, "STATIC", "", 158, 46, 74, 9),
        res_item(-1, "STATIC", "Dcode Filter ", 6, 82, 80, 9),
        res_item(1008, "EDIT", "", 92, 80, 140, 12, kFabEdit),
        res_item(-1, "STATIC", filter_note, 6, 96, 226, 9),
        res_item(1998, "BUTTON", "OK", 60, 128, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 130, 128, 50, 14, kFabPush),
    };
    // The extra controls are appended after the common list, since assigning that list would have
    // removed them. Fields 1006 and 1007 exist only in the Clear variant and check box 1111 only
    // in the other two, so code shared by the variants has to allow for a missing control.
    if (v == SilkVariant::Clear) {
        t.items.push_back(res_item(-1, "STATIC", "Min. Stub Length", 6, 64, 80, 9));
        t.items.push_back(res_item(1006, "EDIT", "", 92, 62, 60, 12, kFabEdit));
        t.items.push_back(res_item(1007, "STATIC", "", 158, 64, 74, 9));
    } else {
        const char* remove = v == SilkVariant::CheckSilk ? "Remove Old Silkscreen Errors" : "Remove Old Solder Mask Errors";
        // Not an auto check box: the dialog code has to change the mark on a click.
        t.items.push_back(res_item(1111, "BUTTON", remove, 6, 110, 160, 12, BS_CHECKBOX | WS_TABSTOP));
    }
    return t;
}

}  // namespace

void res_register_fabrules_templates()
{
    register_dialog_template(error_control_panel_template());
    register_dialog_template(silk_template(SilkVariant::Clear));
    register_dialog_template(silk_template(SilkVariant::CheckSilk));
    register_dialog_template(silk_template(SilkVariant::CheckSold));
    res_register_fabrules_check_templates();
}
