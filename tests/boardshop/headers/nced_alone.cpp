// The nced interface header compiles with nothing included before it.
#include "nced/nced.h"
