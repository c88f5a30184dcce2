// The edit interface header compiles with nothing included before it.
#include "edit/edit.h"
