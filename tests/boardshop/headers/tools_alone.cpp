// The tools interface header compiles with nothing included before it.
#include "tools/tools.h"
