// Dialog templates of the tester outputs: the flying-probe adjacency
// distance setup and its one-value editor; the test point creation options,
// the test point selection filter and its D-code lists; the visibility of
// both fixtures, one fixture's view settings, and the test point colour and
// size; the tester export selections, the Probot export, and the ATG,
// Mania, PROBOTECH, neutral-file and Integri-test set-ups.
#include <vector>

#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "testfix/testfix.h"

using namespace plat;

void res_register_testfix_nav_templates();

void res_register_testfix_templates()
{
    res_register_testfix_nav_templates();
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

    DialogTemplate all;
    all.name = "TFVIEWALL_DLG";
    all.caption = "Visibility";
    all.cx = 200;
    all.cy = 150;
    all.items = {
        res_item(-1, "BUTTON", "Top Fixture", 6, 4, 188, 26, BS_GROUPBOX),
        res_item(kTfVaTopShown, "BUTTON", "Visible", 14, 15, 60, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(kTfVaTopSettings, "BUTTON", "Settings", 120, 13, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "BUTTON", "Bottom Fixture", 6, 34, 188, 26, BS_GROUPBOX),
        res_item(kTfVaBottomShown, "BUTTON", "Visible", 14, 45, 60, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(kTfVaBottomSettings, "BUTTON", "Settings", 120, 43, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "BUTTON", "Test Points", 6, 64, 188, 58, BS_GROUPBOX),
        res_item(kTfVaTpTop, "BUTTON", "Top", 14, 76, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVaTpBottom, "BUTTON", "Bottom", 14, 90, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVaTpThru, "BUTTON", "Thru", 14, 104, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVaTpSize, "BUTTON", "Size", 120, 76, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTfVaTpColor, "BUTTON", "Color", 120, 96, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTfVaClose, "BUTTON", "Close", 70, 130, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(all);

    DialogTemplate view;
    view.name = "TFVIEW_DLG";
    view.caption = "Fixture View Settings";
    view.cx = 220;
    view.cy = 170;
    view.items = {
        res_item(kTfVwPlates, "BUTTON", "Plates", 10, 8, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVwGrids, "BUTTON", "Grids", 10, 22, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVwProbes, "BUTTON", "Probes", 10, 36, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVwCircles, "BUTTON", "Circles", 22, 50, 70, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVwCenterLine, "BUTTON", "Center Line", 22, 64, 70, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVwStiffeners, "BUTTON", "Stiffeners", 10, 78, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(kTfVwViolations, "BUTTON", "Violations", 10, 92, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "STATIC", "Grid Points", 110, 10, 60, 9),
        res_item(kTfVwGridSwatch, "STATIC", "", 176, 8, 30, 12, SS_BLACKFRAME),
        res_item(-1, "STATIC", "Probes", 110, 28, 60, 9),
        res_item(kTfVwProbeSwatch, "STATIC", "", 176, 26, 30, 12, SS_BLACKFRAME),
        res_item(-1, "STATIC", "Stiffeners", 110, 46, 60, 9),
        res_item(kTfVwToolSwatch, "STATIC", "", 176, 44, 30, 12, SS_BLACKFRAME),
        res_item(-1, "STATIC", "Grid Point Size", 10, 114, 60, 9),
        res_item(kTfVwSize, "EDIT", "", 74, 112, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kTfVwUnit, "STATIC", "", 128, 114, 40, 9),
        res_item(kTfVwOk, "BUTTON", "OK", 50, 146, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTfVwCancel, "BUTTON", "Cancel", 114, 146, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(view);

    DialogTemplate colour;
    colour.name = "TEST_POINT_COLOR_DLG";
    colour.caption = "Test Point View Color";
    colour.cx = 150;
    colour.cy = 90;
    colour.items = {
        res_item(-1, "STATIC", "Top", 10, 10, 50, 9),
        res_item(kTpClTop, "STATIC", "", 70, 8, 40, 12, SS_BLACKFRAME),
        res_item(-1, "STATIC", "Bottom", 10, 28, 50, 9),
        res_item(kTpClBottom, "STATIC", "", 70, 26, 40, 12, SS_BLACKFRAME),
        res_item(-1, "STATIC", "Thru", 10, 46, 50, 9),
        res_item(kTpClThru, "STATIC", "", 70, 44, 40, 12, SS_BLACKFRAME),
        res_item(kTpClOk, "BUTTON", "OK", 14, 68, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTpClCancel, "BUTTON", "Cancel", 80, 68, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(colour);

    DialogTemplate size;
    size.name = "TEST_POINT_SIZE_DLG";
    size.caption = "Test Point Size";
    size.cx = 200;
    size.cy = 64;
    size.items = {
        res_item(-1, "STATIC", "Size of Test Point Graphic:", 8, 10, 100, 9),
        res_item(kTpSzSize, "EDIT", "", 110, 8, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kTpSzUnit, "STATIC", "", 158, 10, 36, 9),
        res_item(kTpSzOk, "BUTTON", "OK", 36, 40, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTpSzCancel, "BUTTON", "Cancel", 108, 40, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(size);

    DialogTemplate bnsel;
    bnsel.name = "TFOUT_BNEXPORTSEL_DLG";
    bnsel.caption = "Test Fixture Export";
    bnsel.cx = 180;
    bnsel.cy = 96;
    bnsel.items = {
        res_item(-1, "STATIC", "Please select a format to export", 8, 8, 164, 9),
        res_item(kTfBnSelTti, "BUTTON", "TTI format", 20, 24, 140, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kTfBnSelCircuitLine, "BUTTON", "Circuit-Line format", 20, 38, 140, 10, BS_AUTORADIOBUTTON),
        res_item(kTfBnSelMania, "BUTTON", "Mania format", 20, 52, 140, 10, BS_AUTORADIOBUTTON),
        res_item(kTfBnSelOk, "BUTTON", "OK", 28, 74, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kTfBnSelCancel, "BUTTON", "Cancel", 96, 74, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(bnsel);

    DialogTemplate fpsel;
    fpsel.name = "TFOUT_FPEXPORTSEL_DLG";
    fpsel.caption = "Flying Probe Export";
    fpsel.cx = 180;
    fpsel.cy = 120;
    fpsel.items = {
        res_item(kTfFpSelAtg, "BUTTON", "ATG format", 20, 10, 140, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kTfFpSelIntegritest, "BUTTON", "Integri-test format", 20, 24, 140, 10, BS_AUTORADIOBUTTON),
        res_item(kTfFpSelProbot, "BUTTON", "Probot format", 20, 38, 140, 10, BS_AUTORADIOBUTTON),
        res_item(kTfFpSelProbotech, "BUTTON", "PROBOTECH format", 20, 52, 140, 10, BS_AUTORADIOBUTTON),
        res_item(kTfFpSelZem, "BUTTON", "ZEM Neutral Format", 20, 66, 140, 10, BS_AUTORADIOBUTTON),
        res_item(kTfFpSelOk, "BUTTON", "OK", 28, 96, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kTfFpSelCancel, "BUTTON", "Cancel", 96, 96, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(fpsel);

    DialogTemplate probot;
    probot.name = "FLYPROBE_DLG";
    probot.caption = "Export Probot";
    probot.cx = 280;
    probot.cy = 170;
    probot.items = {
        res_item(-1, "STATIC", "Job name:", 8, 10, 50, 9),
        res_item(kFpDlgJobName, "EDIT", "", 62, 8, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Export to:", 8, 28, 50, 9),
        res_item(kFpDlgDir, "EDIT", "", 62, 26, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kFpDlgBrowse, "BUTTON", "Browse", 218, 25, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kFpDlgAdjacency, "BUTTON", "Adjacency Distance", 8, 46, 100, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "BUTTON", "Probe From", 8, 66, 128, 42, BS_GROUPBOX),
        res_item(kFpDlgTopToBottom, "BUTTON", "Top to Bottom", 16, 78, 110, 10,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kFpDlgBottomToTop, "BUTTON", "Bottom to Top", 16, 92, 110, 10, BS_AUTORADIOBUTTON),
        res_item(kFpDlgDoubleAlign, "BUTTON", "Double Side Alignment", 144, 78, 128, 10,
                 BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
        res_item(-1, "BUTTON", "RAID files", 8, 112, 264, 26, BS_GROUPBOX),
        res_item(kFpDlgRaid, "BUTTON", "Output Probot RAID files", 16, 123, 200, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        // no default button: Enter in a field goes to the next control
        res_item(kFpDlgOk, "BUTTON", "&OK", 76, 148, 56, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kFpDlgCancel, "BUTTON", "&Cancel", 148, 148, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(probot);

    DialogTemplate atg;
    atg.name = "TFATGOUTSETUP_DLG";
    atg.caption = "ATG Setup";
    atg.cx = 260;
    atg.cy = 150;
    atg.items = {
        res_item(-1, "STATIC", "Export path", 8, 10, 50, 9),
        res_item(kAtgDlgPath, "EDIT", "", 62, 8, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kAtgDlgBrowse, "BUTTON", "Browse", 206, 7, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Export name", 8, 28, 50, 9),
        res_item(kAtgDlgName, "EDIT", "", 62, 26, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kAtgDlgMm, "BUTTON", "MM", 8, 46, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kAtgDlgMil, "BUTTON", "Mil", 52, 46, 40, 10, BS_AUTORADIOBUTTON),
        res_item(kAtgDlgInch, "BUTTON", "Inch", 96, 46, 40, 10, BS_AUTORADIOBUTTON),
        res_item(kAtgDlgRes10, "BUTTON", "10", 8, 62, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kAtgDlgRes100, "BUTTON", "100", 52, 62, 40, 10, BS_AUTORADIOBUTTON),
        res_item(kAtgDlgRes1000, "BUTTON", "1000", 96, 62, 40, 10, BS_AUTORADIOBUTTON),
        res_item(kAtgDlgUseDeform, "BUTTON", "Use deformation factors(%) of the board", 8, 80, 200, 10,
                 BS_CHECKBOX | WS_GROUP | WS_TABSTOP),
        res_item(-1, "STATIC", "X(length)", 16, 96, 40, 9),
        res_item(kAtgDlgXDeform, "EDIT", "", 60, 94, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "%", 124, 96, 10, 9),
        res_item(-1, "STATIC", "Y(width)", 140, 96, 40, 9),
        res_item(kAtgDlgYDeform, "EDIT", "", 180, 94, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "%", 244, 96, 10, 9),
        res_item(kAtgDlgOk, "BUTTON", "OK", 66, 126, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kAtgDlgCancel, "BUTTON", "Cancel", 138, 126, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(atg);

    DialogTemplate mania;
    mania.name = "TFMANOUTSETUP_DLG";
    mania.caption = "Mania Setup";
    mania.cx = 260;
    mania.cy = 96;
    mania.items = {
        res_item(-1, "STATIC", "Export path", 8, 10, 50, 9),
        res_item(kManiaDlgPath, "EDIT", "", 62, 8, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kManiaDlgBrowse, "BUTTON", "Browse", 206, 7, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Export name", 8, 28, 50, 9),
        res_item(kManiaDlgName, "EDIT", "", 62, 26, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Scale Factor", 8, 46, 50, 9),
        res_item(kManiaDlgScale, "EDIT", "", 62, 44, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kManiaDlgOk, "BUTTON", "OK", 66, 72, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kManiaDlgCancel, "BUTTON", "Cancel", 138, 72, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(mania);

    DialogTemplate cl;
    cl.name = "TFCLOUTSETUP_DLG";
    cl.caption = "Circuit Line Tester Setup";
    cl.cx = 260;
    cl.cy = 114;
    cl.items = {
        res_item(-1, "STATIC", "Export Path:", 8, 10, 50, 9),
        res_item(kClDlgPath, "EDIT", "", 62, 8, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kClDlgBrowse, "BUTTON", "Browse", 206, 7, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "PCB Name", 8, 28, 50, 9),
        res_item(kClDlgName, "EDIT", "", 62, 26, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Customer", 8, 46, 50, 9),
        res_item(kClDlgCustomer, "EDIT", "", 62, 44, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Tested By", 8, 64, 50, 9),
        res_item(kClDlgTestedBy, "EDIT", "", 62, 62, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kClDlgOk, "BUTTON", "OK", 66, 90, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kClDlgCancel, "BUTTON", "Cancel", 138, 90, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(cl);

    DialogTemplate ptsetup;
    ptsetup.name = "TFPROTECOUTSETUP_DLG";
    ptsetup.caption = "PROBOTECH Setup";
    ptsetup.cx = 260;
    ptsetup.cy = 140;
    ptsetup.items = {
        res_item(-1, "STATIC", "Export path", 8, 10, 50, 9),
        res_item(kPtDlgPath, "EDIT", "", 62, 8, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kPtDlgBrowse, "BUTTON", "Browse", 206, 7, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "BUTTON", "Probe from", 8, 28, 110, 40, BS_GROUPBOX),
        res_item(kPtDlgTop, "BUTTON", "Top", 16, 40, 90, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kPtDlgBottom, "BUTTON", "Bottom", 16, 52, 90, 10, BS_AUTORADIOBUTTON),
        res_item(-1, "BUTTON", "Test Type", 126, 28, 126, 40, BS_GROUPBOX),
        res_item(kPtDlgOpen, "BUTTON", "Open", 134, 40, 50, 10, BS_CHECKBOX | WS_GROUP | WS_TABSTOP),
        res_item(kPtDlgShort, "BUTTON", "Short", 134, 52, 50, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(kPtDlgOpenDefaults, "BUTTON", "Default Settings", 188, 38, 60, 12, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kPtDlgShortDefaults, "BUTTON", "Default Settings", 188, 52, 60, 12, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kPtDlgAdjacency, "BUTTON", "Adjacency Distance", 8, 76, 100, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kPtDlgOk, "BUTTON", "OK", 66, 116, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kPtDlgCancel, "BUTTON", "Cancel", 138, 116, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(ptsetup);

    DialogTemplate ptdefs;
    ptdefs.name = "TFPROTECOUTDEFS_DLG";
    ptdefs.caption = "PROBOTECH Default Settings";
    ptdefs.cx = 200;
    ptdefs.cy = 120;
    ptdefs.items = {
        res_item(-1, "STATIC", "First Point", 8, 10, 60, 9),
        res_item(kPtDefFirst, "EDIT", "", 72, 8, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Second Point", 8, 26, 60, 9),
        res_item(kPtDefFirst + 1, "EDIT", "", 72, 24, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Up limit", 8, 42, 60, 9),
        res_item(kPtDefFirst + 2, "EDIT", "", 72, 40, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Low Limit", 8, 58, 60, 9),
        res_item(kPtDefFirst + 3, "EDIT", "", 72, 56, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Instrument", 8, 74, 60, 9),
        res_item(kPtDefFirst + 4, "EDIT", "", 72, 72, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kPtDefOk, "BUTTON", "OK", 36, 98, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kPtDefCancel, "BUTTON", "Cancel", 108, 98, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(ptdefs);

    DialogTemplate zem;
    zem.name = "TFACTOUTSETUP_DLG";
    zem.caption = "ZEM Neutral Format";
    zem.cx = 260;
    zem.cy = 96;
    zem.items = {
        res_item(-1, "STATIC", "Export path", 8, 10, 50, 9),
        res_item(kPtDlgPath, "EDIT", "", 62, 8, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kPtDlgBrowse, "BUTTON", "Browse", 206, 7, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Export Name", 8, 28, 50, 9),
        res_item(kPtDlgName, "EDIT", "", 62, 26, 140, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kPtDlgAdjacency, "BUTTON", "Adjacency Distance", 8, 46, 100, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kPtDlgOk, "BUTTON", "OK", 66, 72, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kPtDlgCancel, "BUTTON", "Cancel", 138, 72, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(zem);

    // Integri-Test Setup: the extended settings in two columns
    const DWORD it_combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD it_edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    auto yes_no = [](std::vector<DialogItem>& items, const char* label, int yes, int x, int y) {
        items.push_back(res_item(-1, "STATIC", label, x, y + 1, 60, 9));
        items.push_back(res_item(yes, "BUTTON", "Y", x + 62, y, 22, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
        items.push_back(res_item(yes + 1, "BUTTON", "N", x + 86, y, 22, 10, BS_AUTORADIOBUTTON));
    };
    DialogTemplate itsetup;
    itsetup.name = "TFITOUTSETUP_DLG";
    itsetup.caption = "Integri-Test Setup";
    itsetup.cx = 300;
    itsetup.cy = 250;
    itsetup.items = {
        res_item(-1, "STATIC", "Export As", 8, 10, 50, 9),
        res_item(kItDlgName, "EDIT", "", 62, 8, 170, 12, it_edit),
        res_item(-1, "STATIC", "Export Path", 8, 26, 50, 9),
        res_item(kItDlgPath, "EDIT", "", 62, 24, 170, 12, it_edit),
        res_item(kItDlgBrowse, "BUTTON", "Browse", 238, 23, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kItDlgStandard, "BUTTON", "Standard", 8, 42, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kItDlgExtended, "BUTTON", "Extended", 72, 42, 60, 10, BS_AUTORADIOBUTTON),
        res_item(-1, "STATIC", "Name", 8, 60, 60, 9),
        res_item(100, "EDIT", "", 70, 58, 76, 12, it_edit),
        res_item(-1, "STATIC", "TestFmt", 8, 76, 60, 9),
        res_item(101, "COMBOBOX", "", 70, 74, 76, 60, it_combo),
        res_item(-1, "STATIC", "Planes", 8, 140, 60, 9),
        res_item(108, "EDIT", "", 70, 138, 76, 12, it_edit),
        res_item(-1, "STATIC", "PlaceHold", 8, 156, 60, 9),
        res_item(110, "EDIT", "", 70, 154, 76, 12, it_edit),
        res_item(-1, "STATIC", "Transl_mode", 8, 172, 60, 9),
        res_item(126, "COMBOBOX", "", 70, 170, 76, 40, it_combo),
        res_item(-1, "STATIC", "Bot", 154, 60, 50, 9),
        res_item(111, "EDIT", "", 214, 58, 76, 12, it_edit),
        res_item(-1, "STATIC", "Top", 154, 76, 50, 9),
        res_item(112, "EDIT", "", 214, 74, 76, 12, it_edit),
        res_item(-1, "STATIC", "Thru", 154, 92, 50, 9),
        res_item(113, "EDIT", "", 214, 90, 76, 12, it_edit),
        res_item(-1, "STATIC", "Tres", 154, 140, 50, 9),
        res_item(118, "COMBOBOX", "", 214, 138, 76, 40, it_combo),
        res_item(-1, "STATIC", "TScale", 154, 156, 50, 9),
        res_item(119, "COMBOBOX", "", 214, 154, 76, 40, it_combo),
        res_item(-1, "STATIC", "Units", 154, 172, 50, 9),
        res_item(120, "COMBOBOX", "", 214, 170, 76, 70, it_combo),
        res_item(-1, "STATIC", "UnitSize", 154, 188, 50, 9),
        res_item(121, "EDIT", "", 214, 186, 76, 12, it_edit),
    };
    yes_no(itsetup.items, "Align Auto", 102, 8, 92);
    yes_no(itsetup.items, "Abort", 104, 8, 106);
    yes_no(itsetup.items, "IntPlane Auto", 106, 8, 120);
    yes_no(itsetup.items, "Panel_align", 124, 8, 188);
    yes_no(itsetup.items, "DoubleSided", 114, 154, 108);
    yes_no(itsetup.items, "Flip", 116, 154, 122);
    itsetup.items.push_back(res_item(kItDlgReset, "BUTTON", "Reset to defaults", 8, 226, 80, 14, BS_PUSHBUTTON | WS_TABSTOP));
    itsetup.items.push_back(res_item(kItDlgOk, "BUTTON", "OK", 160, 226, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    itsetup.items.push_back(res_item(kItDlgCancel, "BUTTON", "Cancel", 230, 226, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    register_dialog_template(itsetup);
}
