// Window device contexts: each window draws into a backing bitmap of its
// client size.
#include "gdi_internal.h"
#include "internal.h"

namespace plat::detail {

void gdi_forget_window(HWND) {}
void window_dc_release(Dc*) {}

}  // namespace plat::detail

namespace plat {

HBITMAP GetWindowBitmap(HWND) { return nullptr; }
HDC GetDC(HWND) { return nullptr; }
HDC GetWindowDC(HWND) { return nullptr; }
int ReleaseDC(HWND, HDC) { return 0; }
HDC BeginPaint(HWND, PAINTSTRUCT*) { return nullptr; }
BOOL EndPaint(HWND, const PAINTSTRUCT*) { return FALSE; }
void SetWindowOwnDC(HWND, BOOL) {}

}  // namespace plat
