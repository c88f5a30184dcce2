// The inspection link's dialog templates: the network set-up, the job
// set-up dialog and the dialogs of its steps.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_inspect_templates()
{
    DialogTemplate t;
    t.name = "NETWORK_SETUP";
    t.caption = "Network parameters setup";
    t.cx = 200;
    t.cy = 80;
    t.items = {
        res_item(-1, "STATIC", "AOI server IP addr:", 8, 10, 84, 9),
        res_item(603, "COMBOBOX", "", 96, 8, 96, 60, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "AOI Server SocketNum:", 8, 30, 84, 9),
        res_item(604, "EDIT", "", 96, 28, 96, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(601, "BUTTON", "OK", 40, 56, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(602, "BUTTON", "Cancel", 110, 56, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);

    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD kMark = BS_CHECKBOX;
    constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP;
    constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

    DialogTemplate job;
    job.name = "JOB_SETUP";
    job.caption = "Define job";
    job.cx = 220;
    job.cy = 176;
    job.items = {
        res_item(-1, "STATIC", "Job name:", 8, 8, 50, 9),
        res_item(101, "STATIC", "", 60, 8, 150, 9),
        res_item(-1, "STATIC", "Description:", 8, 22, 50, 9),
        res_item(123, "EDIT", "", 60, 20, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(102, "BUTTON", "Board setup", 8, 40, 90, 14, kButton),
        res_item(108, "BUTTON", "visited", 110, 42, 60, 10, kMark),
        res_item(121, "BUTTON", "S&&R setup", 8, 58, 90, 14, kButton),
        res_item(122, "BUTTON", "visited", 110, 60, 60, 10, kMark),
        res_item(103, "BUTTON", "Layer setup", 8, 76, 90, 14, kButton),
        res_item(109, "BUTTON", "visited", 110, 78, 60, 10, kMark),
        res_item(105, "BUTTON", "Copy setup", 8, 94, 90, 14, kButton),
        res_item(111, "BUTTON", "visited", 110, 96, 60, 10, kMark),
        res_item(106, "BUTTON", "Report", 8, 112, 90, 14, kButton),
        res_item(112, "BUTTON", "visited", 110, 114, 60, 10, kMark),
        res_item(104, "BUTTON", "Output", 8, 130, 90, 14, kButton),
        res_item(110, "BUTTON", "visited", 110, 132, 60, 10, kMark),
        res_item(107, "BUTTON", "Close", 8, 154, 90, 14, kButton),
    };
    register_dialog_template(job);

    DialogTemplate board;
    board.name = "GENERAL_JOB_SETUP";
    board.caption = "Board Setup ";
    board.cx = 200;
    board.cy = 110;
    board.items = {
        res_item(810, "BUTTON", "Board settings", 4, 4, 192, 70, BS_GROUPBOX),
        res_item(-1, "STATIC", "Machine Type:", 12, 18, 60, 9),
        res_item(801, "BUTTON", "Artwork", 76, 18, 50, 10, kRadio | WS_GROUP),
        res_item(802, "BUTTON", "Panel", 130, 18, 50, 10, kRadio),
        res_item(-1, "STATIC", "Lay-Up:", 12, 40, 60, 9),
        res_item(803, "BUTTON", "Foil", 76, 40, 50, 10, kRadio | WS_GROUP),
        res_item(804, "BUTTON", "Core", 130, 40, 50, 10, kRadio),
        res_item(805, "BUTTON", "OK", 4, 86, 44, 14, kButton | WS_GROUP),
        res_item(806, "BUTTON", "Cancel", 52, 86, 44, 14, kButton),
        res_item(807, "BUTTON", "Reset", 100, 86, 44, 14, kButton),
        res_item(808, "BUTTON", "Save default", 148, 86, 48, 14, kButton),
    };
    register_dialog_template(board);

    DialogTemplate sel;
    sel.name = "SEL_LAYER_SETUP";
    sel.caption = "Setup";
    sel.cx = 180;
    sel.cy = 150;
    sel.items = {
        res_item(410, "BUTTON", "Setup a layer", 4, 4, 172, 120, BS_GROUPBOX),
        res_item(-1, "STATIC", "Double click to select.", 12, 16, 150, 9),
        res_item(402, "LISTBOX", "", 12, 28, 156, 90, kList),
        res_item(403, "BUTTON", "OK", 30, 130, 50, 14, kButton),
        res_item(401, "BUTTON", "Cancel", 100, 130, 50, 14, kButton),
    };
    register_dialog_template(sel);

    DialogTemplate src;
    src.name = "COPY_SETUP_SOURCE";
    src.caption = "Copy Setup Source";
    src.cx = 180;
    src.cy = 150;
    src.items = {
        res_item(-1, "STATIC", "Double click to select source layer", 8, 8, 164, 9),
        res_item(202, "LISTBOX", "", 8, 20, 164, 100, kList),
        res_item(203, "BUTTON", "OK", 30, 130, 50, 14, kButton),
        res_item(201, "BUTTON", "Cancel", 100, 130, 50, 14, kButton),
    };
    register_dialog_template(src);

    DialogTemplate tgt;
    tgt.name = "COPY_SETUP_TARGET";
    tgt.caption = "Copy Setup Target";
    tgt.cx = 200;
    tgt.cy = 180;
    tgt.items = {
        res_item(310, "BUTTON", "", 4, 4, 192, 150, BS_GROUPBOX),
        res_item(-1, "STATIC", "Source Setup:", 12, 14, 56, 9),
        res_item(304, "STATIC", "", 70, 14, 120, 9),
        res_item(-1, "STATIC", "click to select target layers", 12, 28, 150, 9),
        res_item(303, "LISTBOX", "", 12, 40, 124, 108, kList | LBS_MULTIPLESEL),
        res_item(305, "BUTTON", "SelectAll", 142, 40, 48, 14, kButton),
        res_item(306, "BUTTON", "UnselectAll", 142, 58, 48, 14, kButton),
        res_item(301, "BUTTON", "OK", 40, 160, 50, 14, kButton),
        res_item(302, "BUTTON", "Cancel", 110, 160, 50, 14, kButton),
    };
    register_dialog_template(tgt);

    DialogTemplate exit;
    exit.name = "CAMTEK_EXIT";
    exit.caption = "Camtek Exit";
    exit.cx = 180;
    exit.cy = 100;
    exit.items = {
        res_item(-1, "STATIC", "Job Status:", 8, 8, 50, 9),
        res_item(705, "STATIC", "", 60, 8, 112, 9),
        res_item(702, "BUTTON", "Save current job.", 16, 26, 150, 10, kRadio | WS_GROUP),
        res_item(703, "BUTTON", "Do not save current job.", 16, 40, 150, 10, kRadio),
        res_item(704, "BUTTON", "Restart the job.", 16, 54, 150, 10, kRadio),
        res_item(701, "BUTTON", "OK", 65, 76, 50, 14, kButton | WS_GROUP),
    };
    register_dialog_template(exit);

    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    DialogTemplate layer;
    layer.name = "LAYER_SETUP";
    layer.caption = "CAMTEK parameters setup for Layer";
    layer.cx = 330;
    layer.cy = 250;
    layer.items = {
        res_item(-1, "STATIC", "Layer View:", 8, 8, 50, 9),
        res_item(124, "BUTTON", "Top", 62, 8, 40, 10, kRadio | WS_GROUP),
        res_item(125, "BUTTON", "Bottom", 104, 8, 40, 10, kRadio),
        res_item(-1, "STATIC", "Polarity:", 8, 22, 50, 9),
        res_item(117, "BUTTON", "Positive", 62, 22, 40, 10, kRadio | WS_GROUP),
        res_item(118, "BUTTON", "Negative", 104, 22, 44, 10, kRadio),
        res_item(-1, "STATIC", "Orientation:", 8, 38, 50, 9),
        res_item(106, "COMBOBOX", "", 62, 36, 44, 60, kCombo | WS_GROUP),
        res_item(105, "COMBOBOX", "", 110, 36, 50, 60, kCombo),
        res_item(-1, "STATIC", "Etch factor:", 8, 54, 50, 9),
        res_item(101, "EDIT", "", 62, 52, 60, 12, kEdit),
        res_item(-1, "STATIC", "Xstretch:", 8, 70, 50, 9),
        res_item(102, "EDIT", "", 62, 68, 60, 12, kEdit),
        res_item(-1, "STATIC", "Ystretch:", 8, 86, 50, 9),
        res_item(103, "EDIT", "", 62, 84, 60, 12, kEdit),
        res_item(-1, "STATIC", "Thickness:", 8, 102, 50, 9),
        res_item(104, "EDIT", "", 62, 100, 60, 12, kEdit),
        res_item(-1, "STATIC", "Resolution:", 8, 118, 50, 9),
        res_item(107, "COMBOBOX", "", 62, 116, 98, 80, kCombo),
        res_item(-1, "STATIC", "NC Data Layer:", 8, 134, 52, 9),
        res_item(108, "COMBOBOX", "", 62, 132, 98, 80, kCombo),
        res_item(-1, "STATIC", "Calibration:", 8, 150, 50, 9),
        res_item(109, "COMBOBOX", "", 62, 148, 98, 80, kCombo),
        res_item(-1, "STATIC", "Align Method:", 8, 166, 50, 9),
        res_item(122, "COMBOBOX", "", 62, 164, 40, 80, kCombo),
        res_item(-1, "BUTTON", "Learn Type Parameters", 170, 4, 154, 120, BS_GROUPBOX),
        res_item(-1, "STATIC", "Double click to edit:", 178, 16, 120, 9),
        res_item(110, "LISTBOX", "", 178, 28, 138, 90, kList),
        res_item(111, "BUTTON", "&Scan Area", 170, 132, 90, 14, kButton),
        res_item(119, "BUTTON", "defined", 266, 134, 50, 10, kMark),
        res_item(112, "BUTTON", "&Exclusion Zone", 170, 150, 90, 14, kButton),
        res_item(120, "BUTTON", "visited", 266, 152, 50, 10, kMark),
        res_item(133, "BUTTON", "Advanced Exclusion Zone", 170, 168, 90, 14, kButton),
        res_item(113, "BUTTON", "Registration &Pin", 170, 186, 90, 14, kButton),
        res_item(121, "BUTTON", "visited", 266, 188, 50, 10, kMark),
        res_item(114, "BUTTON", "&OK", 8, 226, 60, 14, kButton),
        res_item(116, "BUTTON", "&Cancel", 88, 226, 60, 14, kButton),
        res_item(115, "BUTTON", "&Reset", 168, 226, 60, 14, kButton),
        res_item(123, "BUTTON", "Save default", 248, 226, 60, 14, kButton),
    };
    register_dialog_template(layer);
}
