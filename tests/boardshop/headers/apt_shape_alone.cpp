// The aperture shape header compiles with nothing included before it.
#include "aperture/apt_shape.h"
