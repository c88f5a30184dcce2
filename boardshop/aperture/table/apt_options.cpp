// The aperture options record of the application state: a list of option
// entries that the job reset frees.
#include "aperture/aperture.h"

#include <cstring>

int aper_option_list_free(ApertureOptions* options)
{
    if (!options)
        return 0;
    lst_free_records(&options->entries);
    std::memset(options, 0, sizeof *options);
    return 1;
}

int aper_option_record_init(ApertureOptions* options)
{
    if (!options)
        return 0;
    std::memset(options, 0, sizeof *options);
    return 1;
}
