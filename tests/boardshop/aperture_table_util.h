// Shared helpers of the D-code table tests: shapes made through the factory
// and a table of the application's size that frees itself.
#pragma once

#include "aperture/apt_shape.h"
#include "aperture/table/apt_table.h"

namespace apt_tbl {

inline Aperture* round(std::int32_t diameter)
{
    Aperture* a = apt_create(kAptRound);
    apt_set_size_x(a, diameter);
    return a;
}

inline Aperture* square(std::int32_t side)
{
    Aperture* a = apt_create(kAptSquare);
    apt_set_size_x(a, side);
    return a;
}

inline Aperture* rect(std::int32_t width, std::int32_t height)
{
    Aperture* a = apt_create(kAptRectangle);
    apt_set_size_x(a, width);
    apt_set_size_y(a, height);
    return a;
}

// Stores a new shape at an index; the table takes it over.
inline void put(ApertureTable* t, int index, Aperture* a)
{
    apt_table_set(t, index, &a);
}

struct Table {
    ApertureTable* t;
    explicit Table(int capacity = 9990)
    {
        t = apt_table_new();
        apt_table_init(t, capacity);
    }
    ~Table()
    {
        apt_table_release(t);
        t->ops->destroy(t, 1);
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
};

}  // namespace apt_tbl
