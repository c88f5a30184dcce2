// The model interface header compiles with nothing included before it.
#include "model/model.h"
