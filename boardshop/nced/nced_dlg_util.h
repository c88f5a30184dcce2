// Small helpers of the NC editor's dialogs: combo-box texts and the layer
// labels ("L%d:%s") they list.
#pragma once

#include <cstdio>
#include <string>

#include "plat/plat.h"

// the selected entry's text, "" for none
inline std::string nced_dlg_combo_text(plat::HWND dlg, int id)
{
    char text[300] = {};
    const int at = int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCURSEL, 0, 0));
    if (at >= 0)
        plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(at), reinterpret_cast<plat::LPARAM>(text));
    return text;
}

inline void nced_dlg_combo_add(plat::HWND dlg, int id, const char* text)
{
    plat::SendDlgItemMessage(dlg, id, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(text));
}

// Fills the combo box with the labels of the layers a conversion can take
// from (not NC or scratch layers, not unused ones without a tool table),
// selecting the current layer, else the first that is on; 0 when none.
int nced_dlg_fill_source_layers(struct AppState* app, plat::HWND dlg, int id);

// the internal number of a layer label, -1 for any other text ("New Layer")
inline int nced_dlg_layer_number(const std::string& label)
{
    int shown = 0;
    return label.size() > 1 && label[0] == 'L' && std::sscanf(label.c_str() + 1, "%d", &shown) == 1 ? shown - 1 : -1;
}
