// ACCEL ASCII export tests: what a stream holds, read from its start, and a
// started design whose writer writes whole mils.
#pragma once

#include <cstdio>
#include <string>

#include "cadx/accel_internal.h"
#include "design_fixture.h"

namespace accel_test {

inline std::string text_of(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[256];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    return out;
}

class WriterTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 1;
        accel_writer_bind(state);
    }
};

}  // namespace accel_test
