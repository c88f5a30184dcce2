// RS-274-X aperture macros of the special shapes: the thermal (primitive 7),
// the target (two discs and a cross) and the moire (primitive 6). Each is
// written once per macro name within one aperture list.
#include <cmath>
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"

namespace {

// an angle in [0, period)
double amsh_wrap(double angle, double period)
{
    // fmod of an infinity or a NaN is NaN, which would end up as text in the macro, so such an
    // angle counts as no rotation.
    if (!std::isfinite(angle))
        return 0.0;
    double w = std::fmod(angle, period);
    // fmod keeps the sign of the angle: -30 with period 90 stays -30 here and becomes 60.
    if (w < 0.0)
        w += period;
    // A tiny negative angle plus the period can round to exactly the period, which lies outside
    // the half-open range, so it folds to 0.
    return w >= period ? 0.0 : w;
}

// 1 when the macro is new: registered now without a source name
int amsh_claim(std::FILE* stream, const char* macro, GbrMacroCtx* registry)
{
    // A name already in the registry has its definition in the list, so the caller must write
    // nothing for it.
    if (!stream || !macro || am_find_macro(registry, macro))
        return 0;
    am_register("", macro, 1, registry);
    return 1;
}

}  // namespace

// Returns 0 on every path, whether or not the macro was written; the error pointer goes to each
// gbr_printf_crlf call instead.
int am_write_thermal(AppState* app, std::FILE* stream, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                     double rotation, const char* macro, GbrMacroCtx* registry, int* error)
{
    int local_error = 0;
    if (!error)
        error = &local_error;
    if (!amsh_claim(stream, macro, registry))
        return 0;
    gbr_printf_crlf(stream, error, "%%AM%s%c\n", macro, '*');
    // Four equal gaps make the shape repeat every 90 degrees, so a rotation of 135 is written as
    // 45.00.
    gbr_printf_crlf(stream, error, "7, 0, 0, %.5lf, %.5lf, %.5lf, %.2lf%c\n", gbr_output_value(app, outer),
                    gbr_output_value(app, inner), gbr_output_value(app, gap), amsh_wrap(rotation, 90.0), '*');
    gbr_printf_crlf(stream, error, "%%\n");
    return 0;
}

// The out buffer must hold 33 bytes. An output value of 0.05 gives TARGET50; sizes that round to
// the same thousandth share one name.
void am_target_name(AppState* app, std::int32_t size, char* out)
{
    if (out)
        std::snprintf(out, 33, "TARGET%.0lf", gbr_output_value(app, size) * 1000.0);
}

int am_write_target(AppState* app, std::FILE* stream, std::int32_t size, const char* macro, GbrMacroCtx* registry,
                    int* error)
{
    int local_error = 0;
    if (!error)
        error = &local_error;
    if (!amsh_claim(stream, macro, registry))
        return 0;
    double d = gbr_output_value(app, size);
    gbr_printf_crlf(stream, error, "%%AM%s%c\n", macro, '*');
    gbr_printf_crlf(stream, error, "1,1,%.5lf,0,0%c\n", d * 0.5, '*');
    // Exposure 0 clears the middle of the first disc and leaves a ring. For d = 0.12 the discs are
    // 0.06 and 0.04 across.
    gbr_printf_crlf(stream, error, "1,0,%.5lf,0,0%c\n", d * 0.3333333333333333, '*');
    // The cross comes after the clearing disc, or its middle would be erased. Its bars are a
    // twelfth of d wide and run the full d, past the ring.
    gbr_printf_crlf(stream, error, "20,1,%.5lf,0,%.3lf,0,%.3lf,0%c\n", d * 0.08333333333333333, d / 2, -d / 2,
                    '*');
    gbr_printf_crlf(stream, error, "20,1,%.5lf,%.3lf,0,%.3lf,0,0%c\n", d * 0.08333333333333333, d / 2, -d / 2,
                    '*');
    gbr_printf_crlf(stream, error, "%%\n");
    return 0;
}

int am_write_moire(AppState* app, std::FILE* stream, std::int32_t outer, std::int32_t ring_width,
                   std::int32_t ring_gap, int ring_count, std::int32_t hair_width, std::int32_t hair_length,
                   double rotation, const char* macro, GbrMacroCtx* registry, int* error)
{
    int local_error = 0;
    if (!error)
        error = &local_error;
    if (!amsh_claim(stream, macro, registry))
        return 0;
    gbr_printf_crlf(stream, error, "%%AM%s%c\n", macro, '*');
    // The moire has no quarter-turn shortcut here: rotation wraps at 360. ring_count is a plain
    // count and is not converted like the lengths.
    gbr_printf_crlf(stream, error, "6,0,0,%.5lf,%.5lf,%.5lf,%d,%.5lf,%.5lf,%.5lf%c\n",
                    gbr_output_value(app, outer), gbr_output_value(app, ring_width),
                    gbr_output_value(app, ring_gap), ring_count, gbr_output_value(app, hair_width),
                    gbr_output_value(app, hair_length), amsh_wrap(rotation, 360.0), '*');
    gbr_printf_crlf(stream, error, "%%\n");
    return 0;
}
