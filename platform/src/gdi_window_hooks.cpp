// Window-side hooks of the drawing layer.
#include "internal.h"

namespace plat::detail {

void gdi_forget_window(HWND) {}

}  // namespace plat::detail
