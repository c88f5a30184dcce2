// The record header of the fabrication-rule library compiles with nothing
// included before it.
#include "dff_records.h"
