// Marker for the body of a function whose subsystem is not built yet.
// STANDIN(); reports the function's name once on standard error; the body
// then returns what its caller treats as failure.
#pragma once

namespace plat {
void standin_report(const char* function);
}

#define STANDIN() ::plat::standin_report(__func__)
