// Dialog templates of the tester outputs: the flying-probe adjacency
// distance setup and its one-value editor; the test point creation options,
// the test point selection filter and its D-code lists.
#include <vector>

#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "testfix/testfix.h"

using namespace plat;

void res_register_testfix_templates()
{
    DialogTemplate setup;
    setup.name = "FLYPROBE_ADJDIST_DLG";
    setup.caption = "Adjacency Distance Setup";
    setup.cx = 240;
    setup.cy = 200;
    setup.items = {
        res_item(-1, "STATIC", "Default adjacency distance for all layers: ", 8, 10, 150, 9),
        res_item(kFpAdjDlgDefault, "EDIT", "", 160, 8, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kFpAdjDlgUnit, "STATIC", "", 208, 10, 28, 9),
        res_item(kFpAdjDlgList, "LISTBOX", "", 8, 28, 224, 140, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 60, 176, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 124, 176, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(setup);

    DialogTemplate edit;
    edit.name = "FLYPROBE_EDIT_DLG";
    edit.caption = "Adjacency Distance";
    edit.cx = 190;
    edit.cy = 64;
    edit.items = {
        res_item(-1, "STATIC", "Enter new adjacency distance", 8, 10, 104, 9),
        res_item(kFpEditDlgValue, "EDIT", "", 114, 8, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kFpEditDlgUnit, "STATIC", "", 162, 10, 26, 9),
        res_item(IDOK, "BUTTON", "OK", 34, 40, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 100, 40, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(edit);

    DialogTemplate option;
    option.name = "TEST_POINT_OPTION_DLG";
    option.caption = "Create Test Points";
    option.cx = 160;
    option.cy = 70;
    option.items = {
        res_item(kTpOptRecreate, "BUTTON", "Recreate", 16, 10, 120, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kTpOptAdd, "BUTTON", "Add to existing", 16, 24, 120, 10, BS_AUTORADIOBUTTON),
        res_item(IDOK, "BUTTON", "OK", 20, 48, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 84, 48, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(option);

    DialogTemplate filter;
    filter.name = "FILTER_DIALOG";
    filter.caption = "Test Point Selection Filter";
    filter.cx = 330;
    filter.cy = 250;
    filter.items = {
        res_item(-1, "STATIC", "Object type", 8, 8, 100, 9),
        res_item(-1, "STATIC", "Top", 112, 8, 24, 9),
        res_item(-1, "STATIC", "Bottom", 140, 8, 28, 9),
        res_item(-1, "STATIC", "Min Size", 244, 8, 40, 9),
        res_item(kTpFilUnit, "STATIC", "", 290, 8, 36, 9),
    };
    struct Row {
        const char* label;
        int first;
    };
    const Row rows[] = {{"Plated through holes", kTpFilViaTop},
                        {"Surface pads", kTpFilPadTop},
                        {"Component pins(TH)", kTpFilThTop},
                        {"Component pins(SMT)", kTpFilSmtTop}};
    int y = 22;
    for (const Row& r : rows) {
        filter.items.push_back(res_item(-1, "STATIC", r.label, 8, y + 2, 100, 9));
        filter.items.push_back(res_item(r.first, "BUTTON", "", 116, y + 2, 12, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
        filter.items.push_back(res_item(r.first + 1, "BUTTON", "", 146, y + 2, 12, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
        filter.items.push_back(
            res_item(r.first + 2, "BUTTON", "Dcode Filter", 172, y, 64, 14, BS_PUSHBUTTON | WS_TABSTOP));
        filter.items.push_back(
            res_item(r.first + 3, "EDIT", "", 244, y, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
        y += 18;
    }
    const std::vector<plat::DialogItem> rest = {
        res_item(kTpFilTopMask, "BUTTON", "Apply Top Mask", 8, 100, 120, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTpFilBottomMask, "BUTTON", "Apply Bottom Mask", 140, 100, 120, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTpFilAllPoints, "BUTTON", "All points on net", 8, 116, 120, 10,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kTpFilEndPoints, "BUTTON", "End points only", 140, 116, 120, 10, BS_AUTORADIOBUTTON),
        res_item(kTpFilTestAll, "BUTTON", "Test All Points if a net ends up with 0 or 1 test point", 20, 130, 300,
                 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
        res_item(kTpFilSingleNets, "BUTTON", "Include Single Point Nets", 8, 146, 200, 10,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTpFilOffset, "BUTTON", "Offset through hole when its size is greater than", 8, 162, 200, 10,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTpFilOffsetSize, "EDIT", "", 212, 160, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kTpFilOffsetUnit, "STATIC", "", 260, 162, 36, 9),
        res_item(kTpFilStagger, "BUTTON", "Stagger Test Pts on SMT when distance is less than", 8, 180, 200, 10,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTpFilStaggerDist, "EDIT", "", 212, 178, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kTpFilStaggerUnit, "STATIC", "", 260, 180, 36, 9),
        res_item(kTpFilOk, "BUTTON", "OK", 100, 226, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTpFilCancel, "BUTTON", "Cancel", 170, 226, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    filter.items.insert(filter.items.end(), rest.begin(), rest.end());
    register_dialog_template(filter);

    DialogTemplate dcodes;
    dcodes.name = "TPFIL_DCODE_DIALOG";
    dcodes.caption = "Selection Filters";
    dcodes.cx = 280;
    dcodes.cy = 140;
    dcodes.items = {
        res_item(-1, "STATIC", "Top && Bottom", 8, 10, 60, 9),
        res_item(kTpDcBoth, "EDIT", "", 72, 8, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Top only", 8, 26, 60, 9),
        res_item(kTpDcTop, "EDIT", "", 72, 24, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Bottom only", 8, 42, 60, 9),
        res_item(kTpDcBottom, "EDIT", "", 72, 40, 200, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "#, #,...  Include Dcodes        0 or BLANK = All Dcodes", 8, 60, 264, 9),
        res_item(-1, "STATIC", "#:#,..    Range of Dcode      -#, -#:#,..   Exclude Dcodes ", 8, 72, 264, 9),
        res_item(-1, "STATIC", "Examples:  70, 11:20, -15, 22   and   -20:30, 25", 8, 84, 264, 9),
        res_item(kTpDcOk, "BUTTON", "OK", 76, 116, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTpDcCancel, "BUTTON", "Cancel", 148, 116, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(dcodes);
}
