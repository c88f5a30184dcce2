// The odb interface header compiles with nothing included before it.
#include "odb/odb.h"
