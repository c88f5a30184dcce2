// The tool-table editor's dialog and its pages share one opening's state
// (the dialog is modal: one editor at a time).
#pragma once

#include "nced/nced.h"
#include "plat/plat.h"

struct TtdlgState {
    AppState* app = nullptr;
    NcToolTableEditor ed{};
    plat::HWND dlg = nullptr;   // NC_TOOL_TBL_DLG
    plat::HWND page = nullptr;  // the General or Extended page over the frame 5012
    int page_shown = -1;        // which page `page` is
};
TtdlgState& ttdlg();

// The private command with which the editor makes its page draw its rows.
constexpr int kTtdlgRedraw = 5063;
// the page window's control id inside the editor
constexpr int kTtdlgPageId = 5090;
// the first row stays within 0..tool count - 8; nine rows are shown
constexpr int kTtdlgScrollRows = 8;
constexpr int kTtdlgRows = 9;

plat::LRESULT ttpage_proc(plat::HWND page, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
