// One control of a dialog template, as the resource files write them.
#pragma once

#include "plat/dialog.h"

inline plat::DialogItem res_item(int id, const char* cls, const char* text, int x, int y, int cx, int cy,
                                 plat::DWORD style = 0, plat::DWORD not_style = 0)
{
    // Built with its texts in place rather than assigned to empty strings:
    // g++ -O3 misjudges the length of an assignment into a fresh string.
    plat::DialogItem it{id, cls, text, x, y, cx, cy, style, 0, not_style};
    return it;
}
