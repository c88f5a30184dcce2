// The inspect interface header compiles with nothing included before it.
#include "inspect/inspect.h"
