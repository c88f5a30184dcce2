// The print interface header compiles with nothing included before it.
#include "display/print/prn.h"
