// The nc interface header compiles with nothing included before it.
#include "nc/nc.h"
