// The program-wide backup switch and backup folder. The Preferences keys
// that carry them from run to run are read and written with the frame's
// other preferences, which keep the values; these are their accessors.
#include <cstring>

#include "aperture/aperture.h"
#include "frame/frame.h"

int backup_get_enabled()
{
    return pref_backup_on();
}

void backup_set_enabled(std::int32_t value)
{
    // the folder is handed back to the same setter: copy it out first
    char dir[kPathSize];
    str_copy_n(dir, pref_backup_dir(), sizeof dir);
    pref_set_backup(value, dir);
}

const char* backup_get_dir()
{
    return pref_backup_dir();
}

void backup_set_dir(const char* text)
{
    pref_set_backup(pref_backup_on(), text);
}
