// Movable memory blocks behind handles, the form in which the print dialog
// hands over its device mode and device names.
#pragma once

#include <cstddef>

#include "plat/types.h"

namespace plat {

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t size);  // contents always start zeroed
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
std::size_t GlobalSize(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);  // null on success, as on the platform

}  // namespace plat
