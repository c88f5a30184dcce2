// Hooks between the modules of platform/: the window manager and the drawing
// layer each call the other only through these.
#pragma once

#include "plat/types.h"

namespace plat::detail {

// Drawing layer: forget the window's device context and backing pixels.
void gdi_forget_window(HWND hwnd);

}  // namespace plat::detail
