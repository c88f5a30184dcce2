// One control of a dialog template, as the resource files write them.
#pragma once

#include "plat/dialog.h"

inline plat::DialogItem res_item(int id, const char* cls, const char* text, int x, int y, int cx, int cy,
                                 plat::DWORD style = 0, plat::DWORD not_style = 0)
{
    plat::DialogItem it;
    it.id = id;
    it.cls = cls;
    it.text = text;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.style = style;
    it.not_style = not_style;
    return it;
}
