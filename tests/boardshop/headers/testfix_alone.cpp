// The testfix interface header compiles with nothing included before it.
#include "testfix/testfix.h"
