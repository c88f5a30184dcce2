// The design interface header compiles with nothing included before it.
#include "design/design.h"
