// The "*STEP&REPEAT" section: the step-and-repeat offset table that items,
// pads, vias and components name by number. Written after "*DB_SETTINGS"
// whenever the table holds offsets, so those numbers stay valid when the
// design is opened again.
#include "design/design.h"

#include <cstring>

#include "frame/frame.h"

namespace {

constexpr int kSrMaxNumber = 255;

} // namespace

int dsn_read_step_repeat(AppState* app, std::FILE* stream)
{
    char word[128];
    const char* record = dsn_keyword(DK_STEP_REPEAT);
    while (dsn_read_word(stream, word, sizeof word)) {
        if (std::strcmp(word, record) != 0)
            return 1;  // the first other word ends the section
        std::int32_t v[3];
        if (dsn_read_ints(stream, v, 3) != 3)
            continue;
        // numbers outside the table are read past
        if (v[0] >= 1 && v[0] <= kSrMaxNumber)
            app_sr_add_offset(app, v[0], v[1], v[2]);
    }
    return 0;
}

int dsn_write_step_repeat(AppState*, std::FILE* stream)
{
    if (app_sr_count() == 0)
        return 0;
    if (dsn_write_head(stream, DK_S_STEP_AND_REPEAT))
        return 1;
    for (int n = 1; n <= kSrMaxNumber; ++n) {
        std::int32_t point[2];
        for (SrOffset* o = app_sr_next_offset(n, point, nullptr); o; o = app_sr_next_offset(n, point, o))
            if (dsn_printf(stream, "%s %d %ld %ld\n", dsn_keyword(DK_STEP_REPEAT), n, static_cast<long>(point[0]),
                           static_cast<long>(point[1])))
                return 1;
    }
    return dsn_write_end(stream, DK_S_END_STEP_AND_REPEAT);
}
