// The cadx interface header compiles with nothing included before it.
#include "cadx/cadx.h"
