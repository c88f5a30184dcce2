// The checks interface header compiles with nothing included before it.
#include "checks/checks.h"
