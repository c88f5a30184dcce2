// Defining a table entry from a shape type and its sizes, as the older
// aperture sections of a design file give them.
#include "aperture/aperture.h"

#include <cmath>

#include "aperture/apt_shape.h"

namespace {

// The ring-like shapes of the wider set take their size pair as the classic
// ring and thermal do: size x the outer size, size y the hole (the height of
// the rectangular thermal). Their size-y setter moves the outer size, so the
// hole is set here; a size outside 0..kAptBig leaves the shape's own.
void aptd_set_hole(Aperture* a, std::int32_t size_y)
{
    std::int32_t* inner = nullptr;
    switch (a->type()) {
    case kAptDonutSquare:
        inner = &static_cast<AptDonut*>(a)->inner;
        break;
    case kAptThermalRound:
    case kAptThermalSquare:
    case kAptThermalSqRound:
    case kAptThermalRectangle:
        inner = &static_cast<AptThermal*>(a)->inner;
        break;
    default:
        apt_set_size_y(a, size_y);
        return;
    }
    if (size_y >= 0 && size_y <= kAptBig && *inner != size_y) {
        *inner = size_y;
        apt_invalidate(a);
    }
}

}  // namespace

int apt_table_define(ApertureTable* table, int index, int type, std::int32_t size_x, std::int32_t size_y,
                     double angle, int flags, const char* cap_name, LibList* caps)
{
    if (!table || !apt_table_valid_index(table, index))
        return -1;
    if (type >= 1 && type <= 9) {
        // the classic shapes, a ring's or thermal's hole included
        if (apt_table_set_from_params(table, index, type, size_x, size_y, angle, cap_name, caps) < 0)
            return 0;
        if (flags)
            apt_table_set_used(table, index, 1);
        return 1;
    }
    Aperture* a = apt_create(type);
    if (!a)
        return -1;
    if (type == 6 && cap_name && cap_name[0])
        apt_set_cap(a, cap_find(caps, cap_name));
    apt_set_size_x(a, size_x);
    aptd_set_hole(a, size_y);
    if (std::fabs(angle) > 1e-6)
        apt_set_rotation(a, angle);
    // the entry's used mark is the only flag an entry keeps
    // the set owns the aperture once it succeeds
    int result = apt_table_set(table, index, &a);
    if (result != 1) {
        apt_delete(a);
        return 0;
    }
    if (flags)
        apt_table_set_used(table, index, 1);
    return result;
}
