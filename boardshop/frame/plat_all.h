#pragma once
// The whole platform layer, for the frame files that drive windows.
#include "plat/plat.h"
