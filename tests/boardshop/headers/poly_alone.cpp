// The poly interface header compiles with nothing included before it.
#include "poly/poly.h"
