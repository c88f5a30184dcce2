// The arc finder header compiles with nothing included before it.
#include "edit/lines/arc_finder.h"
