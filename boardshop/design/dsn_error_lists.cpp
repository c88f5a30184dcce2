// The error lists in the design file: the "*ERROR_LISTS" wrapper the writer
// puts round the fabrication checks' sections, and the older top-level
// error sections that the reader still accepts (each names one list, its
// record keyword and how many numbers its lines carry).
#include "design/design.h"

#include "fabrules/fabrules.h"

namespace {

struct DelOldSection {
    int head;
    int list;
    int record;   // keyword index of the record word
    int numbers;  // per line
};

const DelOldSection kDelOldSections[] = {
    {DK_S_ACID_TRAPS, 0, DK_ACID_TRAP, 7},
    {DK_S_ACID_TRAPS1, 0, DK_ACID_TRAP, 9},
    {DK_S_ACID_TRAPS2, 0, DK_ACID_TRAP, 10},
    {DK_S_SLIVERS, 1, DK_SLIVER, 7},
    {DK_S_SLIVERS1, 1, DK_SLIVER, 9},
    {DK_S_SLIVERS2, 1, DK_SLIVER, 10},
    {DK_S_BRIDGES, 2, DK_BRIDGE, 9},
    {DK_S_BRIDGES1, 2, DK_BRIDGE, 10},
    {DK_S_LYR_COMPARE, 3, DK_LYR_COMPARE, 9},
    {DK_S_LYR_COMPARE1, 3, DK_LYR_COMPARE, 10},
    {DK_S_STARVED_THERMALS, 4, DK_STARVED_THERMAL, 9},
    {DK_S_STARVED_THERMALS1, 4, DK_STARVED_THERMAL, 10},
    {DK_S_STARVED_THERMALS2, 4, DK_STARVED_THERMAL, 12},
    {DK_S_DRILL_ERRORS, 5, DK_DRILL_ERROR, 9},
    {DK_S_DRILL_ERRORS1, 5, DK_DRILL_ERROR, 10},
    {DK_S_MILL_ERRORS, 6, DK_MILL_ERROR, 9},
    {DK_S_MILL_ERRORS1, 6, DK_MILL_ERROR, 10},
    {DK_S_SILKSCR_ERRORS, 7, DK_SILKSCR_ERROR, 10},
    {DK_S_ELECSOLD_ERRORS, 8, DK_ELECSOLD_ERROR, 10},
    {DK_S_PART2PART_ERRORS, 9, DK_PART2PART_ERROR, 10},
};

}  // namespace

int dsn_write_error_lists(AppState* app, std::FILE* stream)
{
    if (!err_any_found())
        return 0;
    if (dsn_write_head(stream, DK_S_ERROR_LISTS) || err_sections_write(app, stream))
        return 1;
    return dsn_write_end(stream, DK_S_ERROR_LISTS_END);
}

int dsn_read_old_error_section(AppState* app, std::FILE* stream, int head)
{
    for (const DelOldSection& s : kDelOldSections)
        if (s.head == head) {
            err_set_list(s.list);
            return err_list_section_read(app, stream, s.list, dsn_keyword(s.record), s.numbers);
        }
    return 0;
}
