// The macro interface header compiles with nothing included before it.
#include "macro/macro.h"
