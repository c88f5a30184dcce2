// The display interface header compiles with nothing included before it.
#include "display/display.h"
