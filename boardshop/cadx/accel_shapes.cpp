// The pad and via shapes of ACCEL ASCII styles, written by the apertures when
// a style is exported: each follows the (PADSHAPE (LAYERNUMREF n) or
// (VIASHAPE ... that the caller opened and closes it.
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "model/cad_outline.h"
#include "model/model.h"

namespace {

// (SHAPETYPE KEYWORD) (first a) (second b)) and a line end
int accels_sized(std::FILE* out, int shapetype, int keyword, int first, std::int32_t a, int second,
                 std::int32_t b)
{
    if (accel_write_keyword_prop(out, shapetype, keyword) || accel_write_coord_prop(out, first, a) ||
        accel_write_coord_prop(out, second, b))
        return kAccelError;
    return accel_write_close(out);
}

int accels_thermal(std::FILE* out, int shapetype, int keyword, std::int32_t outside, std::int32_t inside,
                   std::int32_t spoke)
{
    if (accel_write_keyword_prop(out, shapetype, keyword) || accel_write_coord_prop(out, kAoOutsidediam, outside) ||
        accel_write_coord_prop(out, kAoInsidediam, inside) || accel_write_coord_prop(out, kAoSpokewidth, spoke))
        return kAccelError;
    return accel_write_close(out);
}

}  // namespace

int accel_shape_target(int shapetype, std::int32_t size, std::FILE* out)
{
    return accels_sized(out, shapetype, kAkTarget, kAoShapewidth, size, kAoShapeheight, size);
}

int accel_shape_round(int shapetype, std::int32_t size, std::FILE* out)
{
    return accels_sized(out, shapetype, kAkEllipse, kAoShapewidth, size, kAoShapeheight, size);
}

int accel_shape_ellipse(int shapetype, std::int32_t width, std::int32_t height, std::FILE* out)
{
    return accels_sized(out, shapetype, kAkEllipse, kAoShapewidth, width, kAoShapeheight, height);
}

int accel_shape_rect(int shapetype, std::int32_t width, std::int32_t height, std::FILE* out)
{
    return accels_sized(out, shapetype, kAkRect, kAoShapewidth, width, kAoShapeheight, height);
}

int accel_shape_oval(int shapetype, std::int32_t width, std::int32_t height, std::FILE* out)
{
    return accels_sized(out, shapetype, kAkOval, kAoShapewidth, width, kAoShapeheight, height);
}

int accel_shape_thrm4(int shapetype, std::int32_t outside, std::int32_t inside, std::int32_t spoke, std::FILE* out)
{
    return accels_thermal(out, shapetype, kAkThrm4, outside, inside, spoke);
}

int accel_shape_thrm4_45(int shapetype, std::int32_t outside, std::int32_t inside, std::int32_t spoke,
                         std::FILE* out)
{
    return accels_thermal(out, shapetype, kAkThrm4_45, outside, inside, spoke);
}

int accel_shape_polygon(int shapetype, ListHead* vertices, std::FILE* out)
{
    ListHead* outline = cad_outline_simplify(vertices, accel_outline_tolerance());
    if (!outline)
        return kAccelError;
    const int indent = accel_writer_indent();
    int status = kAccelError;
    if (!accel_write_keyword_prop(out, shapetype, kAkPolygon) &&
        !accel_write_raw(out, " (SHAPEOUTLINE") &&
        !accel_write_newline(out) && !accel_write_point_lines(out, outline, 0, 0, indent + 4) &&
        !accel_write_blanks(out, indent))
        status = accel_write_raw(out, "))\n");
    vtx_list_free(outline, 1);
    return status;
}
