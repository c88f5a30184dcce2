// dcodescale@ (11163): the D-code's aperture scaled by a percentage.
#include "aperture_table_util.h"
#include "design_fixture.h"
#include "frame/cmd.h"

namespace {

// Runs the scale command on one rectangle in the design's aperture table and reads its sizes back
// after each run, then tries an unassigned entry.
class DcodeScale : public design_test::StartedDesign {};

TEST_F(DcodeScale, ScalesTheEntryByThePercentage)
{
    constexpr std::int32_t mil = 12700;
    apt_table_reset(state->apertures);
    apt_tbl::put(state->apertures, 2, apt_tbl::rect(20 * mil, 40 * mil));
    struct Case {
        const char* name;
        int percent;
        std::int32_t x, y;
    };
    // The runs build on each other, as the entry is not restored between them: 20 x 40 mil becomes
    // 30 x 60 at 150, stays there at 0, and halves to 15 x 30 at 50.
    const Case cases[] = {
        {"one and a half", 150, 30 * mil, 60 * mil},
        {"zero changes nothing", 0, 30 * mil, 60 * mil},
        {"a half", 50, 15 * mil, 30 * mil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd_macro_exec(state, 11163, apt_dcode_of_index(2), c.percent, 0, 0, 0, nullptr);
        Aperture* a = apt_table_get(state->apertures, 2);
        EXPECT_EQ(apt_size_x(a), c.x);
        EXPECT_EQ(apt_size_y(a), c.y);
    }
    // an unassigned D-code stays undefined
    EXPECT_EQ(mc_dcodescale(state, state->apertures, 5, 200.0), 0);
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, 5)), 29);
    apt_table_reset(state->apertures);
}

}  // namespace
