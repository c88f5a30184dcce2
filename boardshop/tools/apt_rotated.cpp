// Apertures and custom apertures for turned or mirrored objects: a copy of
// the D-code table's aperture with the new orientation, found in the table or
// added to it, and the unique names of custom apertures made for a shape.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "tools/tools.h"

namespace {

// Aperture rotations are kept in [-0.001, 360.001).
constexpr double kAptRotPeriod = 360.0;
// A name this long gets its digit in the last place instead of after it.
constexpr int kAptRotDigitInPlace = 32;
constexpr long kAptRotOverflowTries = 10000;

// Looks up (existing) or finds-or-adds the aperture and deletes it.
int apt_rot_lookup(ApertureTable* table, Aperture* copy, int existing)
{
    if (!copy)
        return -1;
    const int index = existing ? apt_table_find(table, copy) : apt_table_find_or_add(table, copy);
    apt_delete(copy);
    return index;
}

}  // namespace

Aperture* apt_rotated_copy(AppState* app, int index, double angle)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if (!apt_table_valid_index(table, index))
        return nullptr;
    Aperture* source = apt_table_get(table, index);
    if (!source)
        return nullptr;
    Aperture* copy = apt_clone(source);
    if (copy)
        apt_set_rotation(copy, geo_angle_wrap(apt_rotation(source) + angle, kAptRotPeriod));
    return copy;
}

int apt_rotated_index(AppState* app, int index, double angle)
{
    return apt_rot_lookup(app ? app->apertures : nullptr, apt_rotated_copy(app, index, angle), 0);
}

int apt_rotated_index_existing(AppState* app, int index, double angle)
{
    return apt_rot_lookup(app ? app->apertures : nullptr, apt_rotated_copy(app, index, angle), 1);
}

int apt_mirrored_index(AppState* app, int index, int op)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if ((op != 6 && op != 7) || !apt_table_valid_index(table, index))
        return index;
    Aperture* source = apt_table_get(table, index);
    if (!source)
        return index;
    Aperture* copy = apt_clone(source);
    if (!copy)
        return -1;
    // flag 0 mirrors across the horizontal line (code 1), 1 across the vertical
    apt_mirror(copy, app, op == 6 ? 0 : 1);
    return apt_rot_lookup(table, copy, 0);
}

int apt_transformed_index(AppState* app, int index, double angle, int mirror)
{
    int mirrored = index;
    if (mirror == 1)
        mirrored = apt_mirrored_index(app, index, 6);
    else if (mirror == 2)
        mirrored = apt_mirrored_index(app, index, 7);
    if (mirrored == -1)
        return -1;
    return apt_rotated_index(app, mirrored, angle);
}

CapRec* cap_unique_name(LibList* list, char* name)
{
    if (!list || !name)
        return nullptr;
    name[kCapNameBytes - 1] = '\0';
    CapRec* bearer = cap_find(list, name);
    if (!bearer)
        return nullptr;
    char base[kCapNameBytes];
    str_copy_n(base, name, sizeof base);
    const std::size_t len = std::strlen(base);
    for (int digit = 0; digit <= 9; ++digit) {
        char tried[kCapNameBytes];
        str_copy_n(tried, base, sizeof tried);
        const std::size_t at = len >= kAptRotDigitInPlace ? len - 1 : len;
        tried[at] = char('0' + digit);
        tried[at + 1] = '\0';
        str_copy_n(name, tried, kCapNameBytes);
        bearer = cap_find(list, name);
        if (!bearer)
            return nullptr;
    }
    str_copy_n(name, "OVF", kCapNameBytes);
    bearer = cap_find(list, name);
    for (long n = 0; bearer && n < kAptRotOverflowTries; ++n) {
        std::snprintf(name, kCapNameBytes, "OVF%ld", n);
        bearer = cap_find(list, name);
    }
    return bearer;
}

CapRec* cap_new_for_shape(AppState* app, int type, std::int32_t size_x, std::int32_t size_y, double angle)
{
    LibList* list = cap_library(app, 0);
    if (!list)
        return nullptr;
    char sx[48], sy[48];
    str_copy_n(sx, unit_format_db_cur(app, size_x), sizeof sx);
    str_copy_n(sy, unit_format_db_cur(app, size_y), sizeof sy);
    // the angle rounds half up; the name is cut at its record's room
    char full[160];
    std::snprintf(full, sizeof full, "%.2sX%sY%sA%d", apt_type_short_name(type), sx, sy, int(angle + 0.5));
    char name[kCapNameBytes];
    str_copy_n(name, full, sizeof name);
    cap_unique_name(list, name);
    return cap_add(list, name);
}
