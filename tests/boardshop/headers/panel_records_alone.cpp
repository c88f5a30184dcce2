// The panel record header compiles with nothing included before it.
#include "poly/panel_records.h"
