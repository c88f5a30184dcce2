// The fabrules interface header compiles with nothing included before it.
#include "fabrules/fabrules.h"
