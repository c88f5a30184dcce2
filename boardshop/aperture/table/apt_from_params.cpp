// Apertures from the classic parameters (shape type 1..9, size x, size y,
// angle, CAP name) as importers, readers and macro commands give them: built
// as a temporary shape, then found, added or stored in the D-code table.
// The temporary shape is deleted on every path on which the table did not
// take it over.
#include <cmath>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"

namespace {

// Rotations of two custom apertures on one CAP closer than this are equal.
constexpr double kAptParamsAngleTol = 0.001;

// The hole of a ring or simple thermal: accepted within 0..kAptBig like every
// size setter; a refused size leaves the one the shape has.
void aptp_set_inner(Aperture* a, std::int32_t size)
{
    if (size < 0 || size > kAptBig)
        return;
    std::int32_t* inner = nullptr;
    if (a->type() == kAptThermal)
        inner = &static_cast<AptThermal*>(a)->inner;
    else if (a->type() == kAptDonut)
        inner = &static_cast<AptDonut*>(a)->inner;
    if (inner && *inner != size) {
        *inner = size;
        apt_invalidate(a);
    }
}

bool aptp_type_ok(int type) { return type >= 1 && type <= 9; }

}  // namespace

Aperture* apt_from_params(int type, std::int32_t size_x, std::int32_t size_y, double angle, const char* cap_name,
                          LibList* caps)
{
    if (!aptp_type_ok(type))
        return nullptr;
    // The factory gives each shape its defaults; a size its setter refuses
    // leaves the default.
    Aperture* a = apt_create(type);
    if (!a)
        return nullptr;
    switch (type) {
    case kAptRound:
    case kAptSquare:
    case kAptTarget:
    case kAptOctagon:
        apt_set_size_x(a, size_x);
        break;
    case kAptRectangle:
    case kAptOblong:
        apt_set_size_x(a, size_x);
        apt_set_size_y(a, size_y);
        break;
    case kAptThermal:
    case kAptDonut:
        apt_set_size_x(a, size_x);
        aptp_set_inner(a, size_y);
        break;
    case kAptCustom:
        apt_set_cap(a, cap_name ? cap_find(caps, cap_name) : nullptr);
        break;
    default:
        break;
    }
    apt_set_rotation(a, angle);
    return a;
}

int apt_table_find_params(ApertureTable* table, int type, std::int32_t size_x, std::int32_t size_y, double angle,
                          const char* cap_name, LibList* caps)
{
    Aperture* a = apt_from_params(type, size_x, size_y, angle, cap_name, caps);
    if (!a)
        return -1;
    int index = apt_table_find(table, a);
    apt_delete(a);
    return index;
}

int apt_table_set_from_params(ApertureTable* table, int index, int type, std::int32_t size_x, std::int32_t size_y,
                              double angle, const char* cap_name, LibList* caps)
{
    if (!table)
        return -1;
    Aperture* built = apt_from_params(type, size_x, size_y, angle, cap_name, caps);
    if (!built)
        return -1;
    // The set owns what it is given once it succeeds: a table that keeps an
    // equal aperture it already held has deleted the built one itself.
    Aperture* held = built;
    if (apt_table_set(table, index, &held) != 1) {
        apt_delete(built);
        return -1;
    }
    return index;
}

int apt_table_find_or_add_shape(ApertureTable* table, int type, std::int32_t size_x, std::int32_t size_y,
                                double angle, const char* cap_name, LibList* caps)
{
    if (!aptp_type_ok(type))
        return -1;
    if (type != kAptCustom) {
        Aperture* a = apt_from_params(type, size_x, size_y, angle, cap_name, caps);
        if (!a)
            return -1;
        int index = apt_table_find_or_add(table, a);
        apt_delete(a);
        return index;
    }
    // A custom aperture is the same when it uses the same CAP record at
    // (nearly) the same rotation, whatever its sizes.
    CapRec* cap = cap_name ? cap_find(caps, cap_name) : nullptr;
    if (!cap)
        return -1;
    for (int i = apt_table_first_with_cap(table, cap); i >= 0; i = apt_table_next_with_cap(table, i, cap))
        if (std::fabs(apt_rotation(apt_table_get(table, i)) - angle) <= kAptParamsAngleTol)
            return i;
    Aperture* a = apt_create(kAptCustom);
    if (!a)
        return -1;
    apt_set_cap(a, cap);
    apt_set_rotation(a, angle);
    // the table stores a clone of it in its first free entry
    int index = apt_table_add(table, a);
    apt_delete(a);
    return index;
}
