// The NC record header compiles with nothing included before it.
#include "nc/nc_records.h"
