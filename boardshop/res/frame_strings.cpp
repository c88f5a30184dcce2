// The program's string table: numbered texts the frame shows (the editors'
// names in the window title).
#include "frame/frame.h"

namespace {

struct StringRow {
    int id;
    const char* text;
};

const StringRow kStrings[] = {
    {1, "Part Editor"},
    {2, "Custom Aperture Editor"},
    {8, "Flying Probe Editor"},
    {9, "Bed Of Nails Editor"},
    {11, "NC Editor"},
    {17, "Panel Editor"},
    {18, "Symbol Editor"},
};

}  // namespace

int res_string(int id, char* out, int size)
{
    for (const StringRow& row : kStrings)
        if (row.id == id) {
            str_copy_n(out, row.text, size);
            return str_length(out);
        }
    if (out && size > 0)
        out[0] = '\0';
    return 0;
}
