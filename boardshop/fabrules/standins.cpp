// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "fabrules/fabrules.h"

#include "plat/standin.h"
#include "design/design.h"
#include "model/model.h"

ListHead* dff_union_of_refs(AppState*, ItemRef*, std::int32_t, const char*) { STANDIN(); return nullptr; }
