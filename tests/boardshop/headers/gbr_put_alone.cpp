// The photoplot line-output header compiles with nothing included before it.
#include "photoplot/gbr_put.h"
