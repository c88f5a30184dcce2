// Assertion and not-implemented hooks of the polygon engine, and the
// library's table of display colours.
#pragma once

#include <cstdint>

// Both hooks do nothing and answer true: the engine's checks never stop it.
bool zem_Assert(bool condition, const char* text);
bool zem_Undefined(const char* methodName);

// 18 display colours, red in the lowest byte, then green, then blue.
constexpr int zem_ColorCount = 18;
extern const int32_t zem_ColorTbl[zem_ColorCount];
