// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "pads/pads.h"
#include "pads/pads_export.h"
#include "pads/pads_internal.h"

#include "plat/standin.h"

int cadif_pad_round(std::int32_t, int, int, std::FILE*) { STANDIN(); return 1; }
int cadif_pad_square(std::int32_t, int, int, std::FILE*) { STANDIN(); return 1; }
int cadif_pad_oblong(std::int32_t, std::int32_t, int, int, int, std::FILE*) { STANDIN(); return 1; }
int cadif_pad_custom(int, ListHead*, int, std::FILE*) { STANDIN(); return 1; }
int cadif_pad_finger(std::int32_t, std::int32_t, int, int, int, std::FILE*) { STANDIN(); return 1; }
int cadif_pad_octagon(std::int32_t, int, int, int, std::FILE*) { STANDIN(); return 1; }
int cadif_pad_annular(std::int32_t, std::int32_t, int, int, std::FILE*) { STANDIN(); return 1; }
int cadif_export(AppState*, const char*) { STANDIN(); return 0; }
