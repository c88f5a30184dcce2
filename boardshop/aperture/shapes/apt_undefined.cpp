// The undefined aperture (type 29): the placeholder of a D-code without a
// definition; no parameters, an empty box and a circle of 5 units.
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kAptUndefinedRadius = 5;

}  // namespace

Box* AptUndefined::extent_box(Box* out)
{
    extent = Box{0, 0, 0, 0};
    if (out)
        *out = extent;
    return out;
}

ListHead* AptUndefined::outline_items()
{
    if (!outline_cache) {
        undo_push_recording(0);
        ListHead* list = lst_new_counted();
        DrawAttr attr = apt_outline_attr(1);
        itm_circle_append(list, 0, 0, kAptUndefinedRadius, &attr);
        undo_pop_recording();
        outline_cache = list;
    }
    return outline_cache;
}

PEGeom* AptUndefined::pe_outline()
{
    if (!pe_cache)
        pe_cache = pe_new_circle(0, 0, kAptUndefinedRadius, 1);
    return pe_cache;
}

PEGeom* AptUndefined::pe_outline_at(std::int32_t x, std::int32_t y)
{
    return pe_new_circle(x, y, kAptUndefinedRadius, 1);
}

RasterStamp* AptUndefined::raster_stamp(RasterCtx* ctx, int mode)
{
    return rst_stamp_new(ctx, this, 0, 0, mode, 0);
}

void AptUndefined::put_params(ApertureParams* set)
{
    apt_params_begin(set, 0, 0, 0.0);
    adp_set_variant(set, 0);
}

int AptUndefined::equals(Aperture* other)
{
    return other && other->type() == kAptUndefined;
}

Aperture* AptUndefined::clone()
{
    return apt_new<AptUndefined>();
}

Aperture* AptUndefined::grown(std::int32_t)
{
    return apt_new<AptUndefined>();
}

void AptUndefined::write_record(char* buffer, int, int)
{
    buffer[0] = '\0';
}

void AptUndefined::symbol_name(char* buffer, int, int)
{
    buffer[0] = '\0';
    apt_append(buffer, "null");
}

void AptUndefined::describe(char* buffer, int, int)
{
    buffer[0] = '\0';
    apt_append(buffer, type_short_name());
}
