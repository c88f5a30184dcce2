// The photoplot interface header compiles with nothing included before it.
#include "photoplot/photoplot.h"
