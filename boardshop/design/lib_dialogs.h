// The library item dialogs: control ids shared by their templates
// (res/design_lib_dialogs.cpp) and their procedures (lib_dialogs.cpp).
#pragma once

#include "plat/types.h"

struct AppState;

enum LibDlgControl {
    kLibDlgList = 1000,
    kLibDlgFrame = 1001,
    kLibDlgName = 1002,
    kLibDlgPreview = 1003,
    kLibDlgLibrary = 1004,
    kLibDlgPath = 1005,
    kLibDlgProject = 1006,
    kLibDlgExternal = 1007,
    kLibDlgDelete = 1008,
    kLibDlgMergeLib = 1009,
    kLibDlgSaveLib = 1010,
    kLibDlgOk = 1998,
    kLibDlgCancel = 1999,
    kLibDlgCoupon = 1100,
    kLibDlgPinningHole = 1101,
    kLibDlgFiducial = 1102,
    kLibDlgTitleBlock = 1103,
    kLibDlgTreatment = 1070,
    kLibDlgSymbolName = 1071,
    kLibDlgSpacing = 1080,
    kLibDlgUnits = 1081,
    kLibDlgAsIs = 1090,
    kLibDlgAddBorder = 1091,
    kLibDlgCancelSave = 1092,
};

void res_register_design_lib_templates();

// "LIBITEM_DLG", or "SYMBOL_DLG" for symbols: kind 0 the current editor's
// (CAP in the Cap and NC editors, symbol in the Symbol editor, else part),
// or 1 a CAP, 3 a symbol as the CAM or Panel editor asks; buttons offers
// "Delete Item", "Merge Lib" and "Save Lib". 1 after OK (openlibitem@ run).
int lib_item_dialog(AppState* app, plat::HWND owner, int buttons, int kind);
// The library item's preview: the rectangle of the device context filled
// black and the item (kind 1 CAP, 2 part, 3 symbol; null: none) drawn fitted
// into it through the current editor's view, which is put back after.
int lib_item_preview(AppState* app, plat::HDC dc, const plat::RECT& area, int kind, void* item);
// "LIBSAVE_DLG" in the Part and Cap editors (in the Symbol editor it hands
// over to the symbol form): 1 after the item was saved ("saveaslibitem@").
int lib_save_dialog(AppState* app, plat::HWND owner);
// "SYMSAVE_DLG": the symbol's name and type; 1 after it was saved
// ("SymSetType@", then "saveaslibitem@").
int lib_symbol_save_dialog(AppState* app, plat::HWND owner);
// "CHGSYMBOL_DLG": 1 after OK ("SymSetType@").
int symbol_type_dialog(AppState* app);
// SYMBOL_DLG showing only symbols of the type (0 all): 0 without opening it
// when the symbol library has none ("There are no %s(s) in your symbol
// library"), else as lib_item_dialog.
int lib_symbol_dialog(AppState* app, plat::HWND owner, int buttons, int type);
// "SYMBOL_OUTLINE_DLG": 0 save as is, 1 add a border of *spacing (database
// units) and save, 2 cancel the save.
int lib_symbol_border_dialog(AppState* app, plat::HWND owner, int* spacing);
// "DRAW2SYMBOL_DLG": 0 on OK with the layer treatment (1 all layers, 2 all
// electrical layers, 3 all layers of the type, 4 the current layer), the
// border spacing (database units), the symbol type and the name (64 bytes);
// 12 on Cancel.
int draw_to_symbol_dialog(AppState* app, plat::HWND owner, int* treatment, int* spacing, int* type, char* name);
// Before the Symbol editor saves: a symbol without a border asks how to go
// on; 12 when the save is cancelled, else 0 (the border added when asked).
int lib_symbol_border_check(AppState* app);
