// The composite-layer table header compiles with nothing included before it.
#include "dff_comdb.h"
