// The aperture interface header compiles with nothing included before it.
#include "aperture/aperture.h"
