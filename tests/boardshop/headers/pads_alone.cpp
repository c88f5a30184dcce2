// The pads interface header compiles with nothing included before it.
#include "pads/pads.h"
