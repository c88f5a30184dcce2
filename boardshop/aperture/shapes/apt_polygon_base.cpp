// The shared base of the straight-edged shape classes: outlines made from the
// corner points a class keeps at the origin (cached), and the raster stamp
// with the class's fast fill when the shape lies on the axes.
#include "aperture/shapes/apt_shape_impl.h"
#include "poly/poly.h"

ListHead* AptPolygonBase::outline_items()
{
    int n = corner_count();
    if (n <= 0 || !corner_points())
        return Aperture::outline_items();
    if (!outline_cache)
        outline_cache = apt_items_from_points(corner_points(), n);
    return outline_cache;
}

PEGeom* AptPolygonBase::pe_outline()
{
    if (!pe_cache)
        pe_cache = pe_outline_at(0, 0);
    return pe_cache;
}

PEGeom* AptPolygonBase::pe_outline_at(std::int32_t x, std::int32_t y)
{
    return apt_pe_poly_from_points_at(corner_points(), corner_count(), x, y);
}

ListHead* AptPolygonBase::rule_outline()
{
    int n = corner_count();
    if (n <= 0 || !corner_points())
        return Aperture::rule_outline();
    if (!rule_cache)
        rule_cache = apt_corner_rule_outline(corner_points(), n);
    return rule_cache;
}

void AptPolygonBase::raster_shrink(Aperture* copy)
{
    apt_set_first_size(copy, rst_comp_shrink(size_x()));
}

int apt_raster_fill_outline(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode)
{
    Box box{};
    from->extent_box(&box);
    return rst_stamp_fill_items(ctx, stamp, from->outline_items(), &box, mode);
}

RasterStamp* AptPolygonBase::raster_stamp(RasterCtx* ctx, int mode)
{
    // with width compensation the stamp is made from a shrunk clone
    Aperture* from = this;
    Aperture* copy = nullptr;
    if (rst_comp_enabled()) {
        copy = clone();
        if (copy) {
            raster_shrink(copy);
            from = copy;
        }
    }
    std::int32_t w = 0, h = 0;
    int fast = raster_fast_size(from, &w, &h);
    if (!fast) {
        w = from->extent_width();
        h = from->extent_height();
    }
    RasterStamp* stamp = rst_stamp_new(ctx, this, w, h, mode, 0);
    if (stamp && !rst_stamp_tiny(stamp)) {
        int failed = fast ? raster_fill_fast(ctx, stamp, from, mode) : apt_raster_fill_outline(ctx, stamp, from, mode);
        if (failed)
            rst_stamp_free(&stamp);
    }
    apt_delete(copy);
    return stamp;
}
