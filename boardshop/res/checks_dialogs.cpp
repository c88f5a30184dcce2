// Dialog templates of the design checks: the part-to-part spacing dialog,
// the solder-bridge dialog, the layer compare's dialog, the net check's and
// netlist extraction's dialogs and the net chooser of Find Net.
#include "checks/checks.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the templates of the design check dialogs and registers them, together with the DRC
// templates, through res_register_checks_templates. The constants here give the shared button and
// combo styles; a builder adds WS_GROUP where a run of radios or other controls begins. The
// older-style dialogs use literal ids, the others take theirs from named constants, which the
// dialog code must use as well. The spacing dialog gets its two part groups from a helper that is
// called once for each part.
constexpr DWORD kChkPush = BS_PUSHBUTTON | WS_TABSTOP;
// Automatic radios clear their neighbours up to the next control with WS_GROUP, so the first radio
// of a set has to add that flag.
constexpr DWORD kChkRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kChkCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// A drop-down list takes no typed text, so what the user chooses is always an entry the code has
// filled in.
constexpr DWORD kChkDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// one part's group: footprint combo, any or specific angle, four angles
void chk_res_part(DialogTemplate& t, int base, const char* title, int x)
{
    // The helper uses the seven ids from base to base + 6, so bases must lie at least 7 apart; the
    // callers use 1010 and 1020, and the next literal id is 1030. The box is 110 wide, and
    // everything in it is placed relative to x.
    t.items.push_back(res_item(-1, "BUTTON", title, x, 96, 110, 70, BS_GROUPBOX));
    t.items.push_back(res_item(base, "COMBOBOX", "", x + 6, 108, 98, 80, kChkDrop));
    t.items.push_back(res_item(base + 1, "BUTTON", "Any Angle", x + 6, 126, 98, 10, kChkRadio));
    t.items.push_back(res_item(base + 2, "BUTTON", "Specific Angle", x + 6, 138, 98, 10, kChkRadio));
    // The index ties caption and id together: the angle is 90 * i and its id base + 3 + i, so Part
    // 2's "180" is 1020 + 3 + 2 = 1025. Reordering the strings would change which angle an id
    // means.
    static const char* const kChkAngles[] = {"0", "90", "180", "270"};
    // The boxes are 24 wide and 25 apart. The last starts at x + 81 and ends at x + 105, still
    // inside the frame; a fifth would not fit.
    for (int i = 0; i < 4; ++i)
        t.items.push_back(res_item(base + 3 + i, "BUTTON", kChkAngles[i], x + 6 + 25 * i, 152, 24, 10, kChkCheck));
}

DialogTemplate chk_res_p2p_template()
{
    DialogTemplate t;
    t.name = "DRC_FP_DLG";
    t.caption = "Part To Part Spacing";
    t.cx = 240;
    t.cy = 252;
    // Assigning the list discards whatever it held, so this must stay ahead of the chk_res_part
    // calls, which append to it.
    t.items = {
        res_item(-1, "BUTTON", "Checks", 6, 4, 228, 88, BS_GROUPBOX),
        res_item(1000, "LISTBOX", "", 12, 16, 170, 70, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1001, "BUTTON", "Add", 188, 16, 40, 14, kChkPush),
        res_item(1002, "BUTTON", "Delete", 188, 34, 40, 14, kChkPush),
        res_item(1003, "BUTTON", "Load", 188, 52, 40, 14, kChkPush),
        res_item(1004, "BUTTON", "Save", 188, 70, 40, 14, kChkPush),
    };
    // The part boxes take y 96 to 166, between the Checks box ending at 92 and the Check box
    // starting at 170. Part 2 at x 124 ends at 234, flush with the right edge of both.
    chk_res_part(t, 1010, "Part 1", 6);
    chk_res_part(t, 1020, "Part 2", 124);
    t.items.push_back(res_item(-1, "BUTTON", "Check", 6, 170, 228, 56, BS_GROUPBOX));
    // The four kinds have consecutive ids, 1030 to 1033, though the last is placed in the second
    // column, above the clearance field.
    t.items.push_back(res_item(1030, "BUTTON", "Outline to Outline (O2O)", 12, 182, 108, 10, kChkRadio));
    t.items.push_back(res_item(1031, "BUTTON", "Pad to Pad (P2P)", 12, 194, 108, 10, kChkRadio));
    t.items.push_back(res_item(1032, "BUTTON", "Outline to Pad (O2P)", 12, 206, 108, 10, kChkRadio));
    t.items.push_back(res_item(1033, "BUTTON", "Pad to Outline (P2O)", 124, 182, 104, 10, kChkRadio));
    t.items.push_back(res_item(-1, "STATIC", "Clearance:", 124, 196, 40, 9));
    t.items.push_back(res_item(1034, "EDIT", "", 166, 194, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    t.items.push_back(res_item(1035, "STATIC", "", 208, 196, 24, 9));
    t.items.push_back(res_item(1040, "BUTTON", "Run", 40, 232, 50, 14, kChkPush));
    t.items.push_back(res_item(1041, "BUTTON", "Close", 95, 232, 50, 14, kChkPush));
    t.items.push_back(res_item(1042, "BUTTON", "Cancel", 150, 232, 50, 14, kChkPush));
    return t;
}

// The check boxes are plain: the dialog toggles them only when both layers
// of their pair are named.
DialogTemplate chk_res_bridge_template()
{
    // Used for 5001 and 5002 only. Delete Existing Errors, 5014, keeps the automatic style because
    // it depends on no other control.
    constexpr DWORD kChkPlainCheck = BS_CHECKBOX | WS_TABSTOP;
    DialogTemplate t;
    t.name = "SOLDER_BRIDGE_INIT";
    t.caption = "Solder Bridging";
    t.cx = 280;
    t.cy = 214;
    // Ids alternate between the sides: the top check is 5001 with combo boxes 5003 and 5005, the
    // bottom one 5002 with 5004 and 5006. For either side the mask layer's combo is the check box
    // id plus 2 and the layer to check against plus 4. In the repair pair the order is turned
    // round, 5010 coming before 5009. The WS_GROUP flags on 5010, 5012 and 5015 keep the repair
    // choice, the search area and the buttons apart.
    t.items = {
        res_item(-1, "STATIC", "Mask Layer", 70, 6, 100, 9),
        res_item(-1, "STATIC", "Check Against", 176, 6, 100, 9),
        res_item(5001, "BUTTON", "Top Check:", 6, 20, 60, 10, kChkPlainCheck | WS_GROUP),
        res_item(5003, "COMBOBOX", "", 70, 18, 100, 80, kChkDrop),
        res_item(5005, "COMBOBOX", "", 176, 18, 100, 80, kChkDrop),
        res_item(5002, "BUTTON", "Bottom Check:", 6, 38, 60, 10, kChkPlainCheck),
        res_item(5004, "COMBOBOX", "", 70, 36, 100, 80, kChkDrop),
        res_item(5006, "COMBOBOX", "", 176, 36, 100, 80, kChkDrop),
        res_item(-1, "STATIC", "Bridge Distance:", 6, 58, 60, 9),
        res_item(5007, "EDIT", "", 70, 56, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5008, "STATIC", "mils", 124, 58, 30, 9),
        res_item(5014, "BUTTON", "Delete Existing Errors:", 176, 58, 100, 10, kChkCheck),
        res_item(-1, "BUTTON", "Repair Control", 6, 76, 268, 54, BS_GROUPBOX),
        res_item(5010, "BUTTON", "Build Error List", 12, 88, 100, 10, kChkRadio | WS_GROUP),
        res_item(5009, "BUTTON", "Fix Mask Layer", 12, 100, 100, 10, kChkRadio),
        res_item(5011, "STATIC",
                 "Only pad to trace errors can be fixed, the fix will be made by shaving the mask opening.", 118,
                 88, 150, 36),
        res_item(-1, "BUTTON", "Search Control", 6, 136, 268, 40, BS_GROUPBOX),
        res_item(5012, "BUTTON", "Process Entire Layer", 12, 148, 120, 10, kChkRadio | WS_GROUP),
        res_item(5013, "BUTTON", "Window Area to Process", 12, 160, 120, 10, kChkRadio),
        res_item(5015, "BUTTON", "Control Panel", 6, 188, 70, 14, kChkPush | WS_GROUP),
        res_item(5016, "BUTTON", "OK", 150, 188, 56, 14, kChkPush),
        res_item(5017, "BUTTON", "Cancel", 212, 188, 56, 14, kChkPush),
    };
    return t;
}

// Compare Layers: the two layers, the accuracy and error size (their texts
// set by the dialog for the current unit), the area and the old errors.
DialogTemplate chk_res_layer_compare_template()
{
    DialogTemplate t;
    t.name = "LAYER_COMPARE_INIT";
    t.caption = "Compare Layers";
    t.cx = 260;
    t.cy = 210;
    // The radio ids are counted from a base: six from kLcmpDlgAccuracy and four from
    // kLcmpDlgError, so these ranges must stay free of other ids. Subtracting the base gives the
    // choice, for example 4 for "0.025". The order is that of the columns, not of size: 0.1, 0.5,
    // 1.0, then 0.01, 0.025, 0.05. WS_GROUP stands on the first of the six only, which makes the
    // normal and long accuracies a single choice. The captions are in mils to begin with.
    t.items = {
        res_item(-1, "STATIC", "Layer 1", 6, 8, 40, 9),
        res_item(kLcmpDlgLayer1, "COMBOBOX", "", 50, 6, 200, 80, kChkDrop | WS_GROUP),
        res_item(-1, "STATIC", "Layer 2", 6, 26, 40, 9),
        res_item(kLcmpDlgLayer2, "COMBOBOX", "", 50, 24, 200, 80, kChkDrop),
        res_item(kLcmpDlgAccuracyText, "STATIC", "Accuracy (mils):", 6, 46, 120, 9),
        res_item(-1, "STATIC", "Normal Comparison:", 12, 58, 110, 9),
        res_item(kLcmpDlgAccuracy, "BUTTON", "0.1", 12, 70, 50, 10, kChkRadio | WS_GROUP),
        res_item(kLcmpDlgAccuracy + 1, "BUTTON", "0.5", 12, 82, 50, 10, kChkRadio),
        res_item(kLcmpDlgAccuracy + 2, "BUTTON", "1.0", 12, 94, 50, 10, kChkRadio),
        res_item(-1, "STATIC", "Long Comparison:", 70, 58, 110, 9),
        res_item(kLcmpDlgAccuracy + 3, "BUTTON", "0.01", 70, 70, 50, 10, kChkRadio),
        res_item(kLcmpDlgAccuracy + 4, "BUTTON", "0.025", 70, 82, 50, 10, kChkRadio),
        res_item(kLcmpDlgAccuracy + 5, "BUTTON", "0.05", 70, 94, 50, 10, kChkRadio),
        res_item(kLcmpDlgErrorText, "STATIC", "Error Size (mils):", 140, 46, 114, 9),
        res_item(kLcmpDlgError, "BUTTON", "> 0.5 x 0.5", 146, 58, 100, 10, kChkRadio | WS_GROUP),
        res_item(kLcmpDlgError + 1, "BUTTON", "> 1.0 x 1.0", 146, 70, 100, 10, kChkRadio),
        res_item(kLcmpDlgError + 2, "BUTTON", "> 2.0 x 2.0", 146, 82, 100, 10, kChkRadio),
        res_item(kLcmpDlgError + 3, "BUTTON", "> 4.0 x 4.0", 146, 94, 100, 10, kChkRadio),
        res_item(-1, "BUTTON", "Compare Area", 6, 112, 248, 40, BS_GROUPBOX),
        res_item(kLcmpDlgEntire, "BUTTON", "Compare Entire Layer", 12, 124, 120, 10, kChkRadio | WS_GROUP),
        res_item(kLcmpDlgWindow, "BUTTON", "Window Area to Compare", 12, 136, 120, 10, kChkRadio),
        res_item(kLcmpDlgDelete, "BUTTON", "Delete Old Errors", 6, 160, 100, 10, kChkCheck | WS_GROUP),
        res_item(kLcmpDlgPanel, "BUTTON", "Control Panel", 6, 184, 70, 14, kChkPush | WS_GROUP),
        res_item(IDOK, "BUTTON", "OK", 130, 184, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 196, 184, 56, 14, kChkPush),
    };
    return t;
}

// The net check's method, checks and scope.
DialogTemplate chk_res_net_check_template()
{
    DialogTemplate t;
    t.name = "NET_CHECK_DLG";
    t.caption = "Net Check";
    t.cx = 180;
    t.cy = 132;
    // The method and the net scope are each one choice out of two, while shorts and antennas can
    // be ticked in any combination. WS_GROUP on the shorts box ends the method pair, and on OK it
    // ends the scope pair.
    t.items = {
        res_item(-1, "BUTTON", "Method", 6, 4, 168, 30, BS_GROUPBOX),
        res_item(kNetCheckDlgCentreLine, "BUTTON", "Center Line", 12, 16, 70, 10, kChkRadio | WS_GROUP),
        res_item(kNetCheckDlgTrueShape, "BUTTON", "True Shape", 90, 16, 70, 10, kChkRadio),
        res_item(kNetCheckDlgShorts, "BUTTON", "Check Net Shorts", 12, 42, 100, 10, kChkCheck | WS_GROUP),
        res_item(kNetCheckDlgAntennas, "BUTTON", "Check Antennas", 12, 56, 100, 10, kChkCheck),
        res_item(-1, "BUTTON", "Nets", 6, 72, 168, 30, BS_GROUPBOX),
        res_item(kNetCheckDlgAllNets, "BUTTON", "All Nets", 12, 84, 70, 10, kChkRadio | WS_GROUP),
        res_item(kNetCheckDlgSelected, "BUTTON", "Selected Net", 90, 84, 70, 10, kChkRadio),
        res_item(IDOK, "BUTTON", "OK", 34, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 96, 110, 50, 14, kChkPush),
    };
    return t;
}

// Netlist extraction: its switches, the treatment of existing nets and the
// technology report.
DialogTemplate chk_res_net_extract_template()
{
    DialogTemplate t;
    t.name = "NETL_EXTRACT_DLG";
    t.caption = "Netlist Extract";
    t.cx = 300;
    t.cy = 196;
    // Existing nets are handled in one of three ways, held together as a group that starts at
    // Augment Nets and ends at the drill button's WS_GROUP. The statics at x 100 for technology,
    // status, drill status and action are blank here; the dialog's code has to fill them. They are
    // 194 wide and end at 294, in line with the box above, so a longer text needs more room.
    t.items = {
        res_item(kNetExtractDlgAllow, "BUTTON", "Allow nets without pads", 6, 6, 200, 10, kChkCheck | WS_GROUP),
        res_item(kNetExtractDlgSingle, "BUTTON", "Single Point Net", 6, 20, 200, 10, kChkCheck),
        res_item(kNetExtractDlgPlanes, "BUTTON", "Treat Neg Planes as Single Net (No Splits in Plane)", 6, 34, 288,
                 10, kChkCheck),
        res_item(-1, "BUTTON", "Existing Nets", 6, 48, 288, 48, BS_GROUPBOX),
        res_item(kNetExtractDlgAugment, "BUTTON", "Augment Nets", 12, 60, 270, 10, kChkRadio | WS_GROUP),
        res_item(kNetExtractDlgExplodeKeepPlanes, "BUTTON", "Explode Nets (Preserve Neg Planes) and Extract", 12,
                 72, 270, 10, kChkRadio),
        res_item(kNetExtractDlgExplode, "BUTTON", "Explode Nets and Extract", 12, 84, 270, 10, kChkRadio),
        res_item(-1, "STATIC", "Detected Technology:", 6, 104, 90, 9),
        res_item(kNetExtractDlgTechnology, "STATIC", "", 100, 104, 194, 9),
        res_item(-1, "STATIC", "Status................", 6, 118, 90, 9),
        res_item(kNetExtractDlgStatus, "STATIC", "", 100, 118, 194, 9),
        res_item(kNetExtractDlgDrill, "BUTTON", "Thru Hole Drill", 6, 130, 90, 14, kChkPush | WS_GROUP),
        res_item(kNetExtractDlgDrillStatus, "STATIC", "", 100, 133, 194, 9),
        res_item(-1, "STATIC", "Suggested Action ", 6, 150, 90, 9),
        res_item(kNetExtractDlgAction, "STATIC", "", 100, 150, 194, 9),
        res_item(IDOK, "BUTTON", "OK", 90, 172, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 154, 172, 56, 14, kChkPush),
    };
    return t;
}

// The Find command's net chooser.
DialogTemplate chk_res_net_find_template()
{
    DialogTemplate t;
    t.name = "NETSELECT_DLG";
    t.caption = "Find Net";
    t.cx = 150;
    t.cy = 76;
    // CBS_DROPDOWN allows a net name to be typed as well as picked, so the text may match no net
    // and has to be looked up. The buttons have ids of their own, kNetFindDlgOk and
    // kNetFindDlgClose, and a handler must test for these.
    t.items = {
        res_item(-1, "STATIC", "Net Name:", 8, 8, 134, 9),
        res_item(kNetFindDlgName, "COMBOBOX", "", 8, 20, 134, 80,
                 CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        res_item(kNetFindDlgOk, "BUTTON", "OK", 8, 54, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kNetFindDlgClose, "BUTTON", "Close", 82, 54, 60, 14, kChkPush),
    };
    return t;
}

}  // namespace

// A new builder takes effect only when it is also called here, since the builders cannot be
// reached from other files.
void res_register_checks_templates()
{
    register_dialog_template(chk_res_p2p_template());
    register_dialog_template(chk_res_bridge_template());
    register_dialog_template(chk_res_layer_compare_template());
    register_dialog_template(chk_res_net_check_template());
    register_dialog_template(chk_res_net_extract_template());
    register_dialog_template(chk_res_net_find_template());
    // Passes on to another registration function, so one call to this one covers the DRC templates
    // too and the caller need not register them separately.
    res_register_drc_templates();
}
