// Questions the macro language's system variables ask of an aperture table:
// its last index and its first entry holding the Undefined aperture.
#include "aperture/aperture.h"
#include "aperture/table/apt_table.h"

int apt_table_last(ApertureTable* table)
{
    return table ? table->highest : -1;
}

int apt_table_first_undefined(ApertureTable* table)
{
    if (!table)
        return -1;
    for (int i = 0; i <= table->highest; ++i)
        if (apt_table_entry_undefined(table, i))
            return i;
    return -1;
}
