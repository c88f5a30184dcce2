// The check section header compiles with nothing included before it.
#include "dff_section.h"
