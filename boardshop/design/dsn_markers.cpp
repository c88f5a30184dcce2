// "*MARKER_POINTS": the alignment pins and tooling origins of the design or
// of the panel, one "MARKER_POINT" record each with kind, side, number and
// location.
#include <cstring>

#include "design/design.h"
#include "model/model.h"
#include "nced/nced.h"
#include "testfix/testfix.h"

// The result tells only whether the keyword was this section's: 1 means the stream has been read
// past it, even when the end word was missing; 0, also for a null keyword, leaves the stream
// untouched for another reader.
int dsn_read_marker_section(AppState* app, std::FILE* stream, const char* keyword, ListHead* markers)
{
    if (!keyword || std::strcmp(keyword, dsn_keyword(DK_S_MARKER_POINTS)) != 0)
        return 0;
    dsn_read_marker_points(app, stream, markers);
    return 1;
}

int dsn_read_park_section(AppState*, std::FILE* stream, const char* keyword, void* list)
{
    if (!keyword || std::strcmp(keyword, dsn_keyword(DK_S_PARK_POSITIONS)) != 0)
        return 0;
    park_positions_read(stream, list);
    return 1;
}

// Starts after the section's keyword. Words other than the record and end keywords are skipped.
int dsn_read_marker_points(AppState* app, std::FILE* stream, ListHead* markers)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (std::strcmp(word, dsn_keyword(DK_S_END_MARKER_POINTS)) == 0)
            return 1;
        if (std::strcmp(word, dsn_keyword(DK_MARKER_POINT)) != 0)
            continue;
        std::int32_t v[5];
        // The order is the writer's: kind, side, number, x, y. A short record is dropped and
        // reading goes on; with a null list the numbers are still consumed.
        if (dsn_read_ints(stream, v, 5) == 5 && markers)
            align_pin_new(app, markers, v[0], v[1], v[2], v[3], v[4]);
    }
    // The stream ran out before the end word; pins already added stay in the list.
    return 0;
}

int dsn_write_marker_points(std::FILE* stream, ListHead* markers)
{
    // An empty list writes no section at all and counts as success.
    if (!markers || !markers->first)
        return 0;
    int failed = dsn_write_head(stream, DK_S_MARKER_POINTS);
    for (auto* pin = static_cast<AlignPin*>(markers->first); pin && !failed; pin = tf_align_pin_next(pin)) {
        int kind = 0, side = 0, number = 0;
        std::int32_t x = 0, y = 0;
        align_pin_get(pin, &kind, &side, &number, &x, &y);
        // The casts match %ld, as int32_t need not be long. A nonzero result stops the loop.
        failed = dsn_printf(stream, "%s %d %d %d %ld %ld\n", dsn_keyword(DK_MARKER_POINT), kind, side, number, long(x),
                            long(y));
    }
    // the end word is written even after a failed record
    failed |= dsn_write_end(stream, DK_S_END_MARKER_POINTS);
    return failed ? 1 : 0;
}
