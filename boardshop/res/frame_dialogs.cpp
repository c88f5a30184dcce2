// Dialog templates of the frame: the three-button question and the
// information dialog.
#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/lib_dialogs.h"
#include "design/report.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "photoplot/gbr_export.h"
#include "macro/macro.h"
#include "frame/file_cmds.h"
#include "plat/plat.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "display/print/prn.h"
#include "display/text/text_style.h"
#include "display/text/vartext.h"
#include "display/display.h"
#include "res/dialog_items.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Builds the three-button question and the information dialog, and holds app_register_templates,
// the one entry point that registers these two and then calls the registration functions of the
// other dialog groups. Some of those functions are declared in the included headers, the others
// just above the entry point. The question's text field 2006 and its caption start empty, so the
// caller has to supply the wording at run time.
DialogTemplate three_buttons()
{
    DialogTemplate t;
    t.name = "DEV_OKIGNORECANCEL_DLG";
    t.caption = "";
    t.cx = 220;
    t.cy = 80;
    t.items = {
        res_item(2006, "STATIC", "", 10, 10, 200, 36),
        res_item(1998, "BUTTON", "OK", 10, 56, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1992, "BUTTON", "Ignore All", 80, 56, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 150, 56, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// A fixed label with id -1 stands at the left of most rows and an empty STATIC with its own id at
// the right, to be filled when the dialog opens. The ids do not follow the screen order, so a
// value has to be found by its id and not by counting: the top row is 1014 and the one below it
// 1000.
DialogTemplate info()
{
    DialogTemplate t;
    t.name = "INFO_DLG";
    t.caption = "Information";
    t.cx = 240;
    t.cy = 200;
    // In the third row both sides have ids, 1017 for the label and 1016 for the value, so the
    // label can change or stay blank as well. The three check boxes lack the auto style and
    // WS_TABSTOP: a click does not change them and Tab passes them by, which suits marks that only
    // report a state. OK is the only button, but on Windows Escape still arrives as IDCANCEL.
    t.items = {
        res_item(-1, "STATIC", "Editor:", 8, 8, 70, 10),
        res_item(1014, "STATIC", "", 80, 8, 150, 10),
        res_item(-1, "STATIC", "Version:", 8, 20, 70, 10),
        res_item(1000, "STATIC", "", 80, 20, 150, 10),
        res_item(1017, "STATIC", "", 8, 32, 70, 10),
        res_item(1016, "STATIC", "", 80, 32, 150, 10),
        res_item(-1, "STATIC", "Build date:", 8, 44, 70, 10),
        res_item(1001, "STATIC", "", 80, 44, 150, 10),
        res_item(-1, "STATIC", "File:", 8, 56, 70, 10),
        res_item(1002, "STATIC", "", 80, 56, 150, 10),
        res_item(-1, "STATIC", "Unit:", 8, 68, 70, 10),
        res_item(1004, "STATIC", "", 80, 68, 60, 10),
        res_item(-1, "STATIC", "Display unit:", 8, 80, 70, 10),
        res_item(1009, "STATIC", "", 80, 80, 60, 10),
        res_item(-1, "STATIC", "Lower left:", 8, 92, 70, 10),
        res_item(1005, "STATIC", "", 80, 92, 150, 10),
        res_item(-1, "STATIC", "Upper right:", 8, 104, 70, 10),
        res_item(1006, "STATIC", "", 80, 104, 150, 10),
        res_item(-1, "STATIC", "Width:", 8, 116, 70, 10),
        res_item(1007, "STATIC", "", 80, 116, 150, 10),
        res_item(-1, "STATIC", "Height:", 8, 128, 70, 10),
        res_item(1008, "STATIC", "", 80, 128, 150, 10),
        res_item(-1, "STATIC", "Memory:", 8, 140, 70, 10),
        res_item(1010, "STATIC", "", 80, 140, 150, 10),
        res_item(1013, "BUTTON", "Components", 8, 154, 70, 10, BS_CHECKBOX),
        res_item(1012, "BUTTON", "Components (2)", 80, 154, 70, 10, BS_CHECKBOX),
        res_item(1018, "BUTTON", "Test points", 152, 154, 70, 10, BS_CHECKBOX),
        res_item(1015, "STATIC", "", 8, 168, 150, 10),
        res_item(IDOK, "BUTTON", "OK", 170, 180, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

// the NC path property and change dialogs (nced_path_dialogs.cpp)
void res_register_nced_path_templates();
// the offset and drill-analysis dialogs (nced_path_ops_dialogs.cpp)
void res_register_nced_path_ops_templates();
// the ODB++ exchange's dialogs (odb_dialogs.cpp)
void res_register_odb_templates();
// the Add commands' dialogs (add_dialogs.cpp)
void res_register_add_templates();
// the Edit > Change commands' dialogs (change_dialogs.cpp)
void res_register_change_templates();
// Remove Layers, Copy To Layers and Add Layers (layer_remove_dialogs.cpp)
void res_register_layer_remove_templates();
// the colour picker (palette_dialogs.cpp)
void res_register_palette_templates();
// the composite editor (composite_dialogs.cpp)
void res_register_composite_templates();
// Draw to Border (drawconv_dialogs.cpp)
void res_register_drawconv_templates();
// Analysis > Copper Area (copper_dialogs.cpp)
void res_register_copper_templates();
// the flying-probe adjacency distance dialogs (testfix_dialogs.cpp)
void res_register_testfix_templates();
// the bed-of-nails set-up dialogs (tf_fixture_dialogs.cpp)
void res_register_tf_fixture_templates();
// the inspection link's network set-up (inspect_dialogs.cpp)
void res_register_inspect_templates();
// its step-and-repeat, value, output, resend and report dialogs (inspect_run_dialogs.cpp)
void res_register_inspect_run_templates();

// This has to run before a dialog is opened by one of the registered names. A new dialog group
// needs its call added here or in a function called from here. The functions declared just above
// have no header shared with their definitions, so a changed name or parameter list is noticed at
// link time and not when this file is compiled.
void app_register_templates()
{
    // The two builders of this file are local to it, so they are registered directly; the other
    // groups keep their builders to themselves and offer one function each.
    register_dialog_template(three_buttons());
    register_dialog_template(info());
    res_register_service_templates();
    res_register_print_templates();
    res_register_aperture_templates();
    res_register_padstack_templates();
    res_register_view_templates();
    res_register_toolbar_template();
    // Adds a single template, SELECTION_FILTER_DLG, while the call after it adds the four find and
    // origin dialogs.
    res_register_filter_template();
    res_register_find_templates();
    res_register_add_templates();
    res_register_change_templates();
    res_register_layer_remove_templates();
    res_register_palette_templates();
    res_register_composite_templates();
    res_register_drawconv_templates();
    res_register_copper_templates();
    res_register_testfix_templates();
    res_register_tf_fixture_templates();
    res_register_inspect_templates();
    res_register_inspect_run_templates();
    res_register_coord_template();
    res_register_poly_templates();
    res_register_cadx_templates();
    res_register_attribute_templates();
    res_register_device_templates();
    res_register_gencad_templates();
    res_register_bpart_templates();
    res_register_settings_templates();
    res_register_macro_templates();
    res_register_layer_templates();
    res_register_vartext_templates();
    // Covers both the single symbol drill and the drill sequence dialog.
    res_register_drill_spec_templates();
    res_register_text_templates();
    res_register_photoplot_templates();
    res_register_prn_templates();
    res_register_tools_templates();
    res_register_cleanup_templates();
    // Also registers the acid trap, sliver and starved thermal dialogs through a nested call, so a
    // separate call for them here would register them twice.
    res_register_fabrules_templates();
    res_register_odb_templates();
    res_register_checks_templates();
    res_register_design_lib_templates();
    res_register_report_templates();
    res_register_nced_conversion_templates();
    res_register_nced_mill_templates();
    res_register_nced_table_templates();
    res_register_nced_path_templates();
    res_register_nced_path_ops_templates();
    res_register_nc_templates();
}
