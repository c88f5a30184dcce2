// RS-274-X parameter blocks: format, units, scale, mirror, offset and image
// polarity, the aperture list with its macros, the layer blocks, and the
// detection of a regular step-and-repeat grid of panel images.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// Parameter text, end-of-block character, '%' and a CR LF line end.
int gprm_block(AppState* app, std::FILE* stream, const char* text, int blank_line = 0)
{
    // A null stream counts as a failed write, and the error test at the end also catches a failure
    // left on the stream by an earlier write. With the default end character, "LPD" becomes
    // "%LPD*%".
    const Settings* s = app ? app->settings : nullptr;
    char eob = s && s->export_eob[0] ? s->export_eob[0] : '*';
    if (!stream || std::fprintf(stream, "%%%s%c%%\r\n", text, eob) < 0 ||
        (blank_line && std::fputs("\r\n", stream) == EOF) || std::ferror(stream))
        return gbr_write_error(1);
    return 0;
}

int gprm_cmp_offsets(const void* a, const void* b)
{
    // The values are compared, not subtracted, because the difference of two 32-bit numbers can
    // overflow.
    std::int32_t x = *static_cast<const std::int32_t*>(a), y = *static_cast<const std::int32_t*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// sorts and drops repeats; then the count and the step, 0 when uneven
int gprm_axis(std::int32_t* values, int n, int* count, std::int32_t* step)
{
    // Needs at least one value; the caller has already refused an empty list. Sorting brings
    // repeats together: 300, 100, 200, 100 becomes 100, 200, 300, which gives a count of 3 and a
    // step of 100.
    std::qsort(values, std::size_t(n), sizeof(std::int32_t), gprm_cmp_offsets);
    int m = 0;
    for (int k = 0; k < n; ++k)
        if (m == 0 || values[m - 1] != values[k])
            values[m++] = values[k];
    // With one distinct value there is no spacing to measure, so the step holds the coordinate
    // itself rather than 0.
    if (m == 1) {
        *count = 1;
        *step = values[0];
        return 1;
    }
    // The differences are taken in 64 bits, so values at opposite ends of the 32-bit range still
    // compare correctly.
    std::int64_t d = std::int64_t(values[1]) - values[0];
    for (int k = 2; k < m; ++k)
        if (std::int64_t(values[k]) - values[k - 1] != d)
            return 0;
    *count = m;
    *step = std::int32_t(d);
    return 1;
}

// at most seven decimals, trailing zeros and a trailing point removed
const char* gprm_trimmed(double value, char* buffer, int size)
{
    std::snprintf(buffer, std::size_t(size), "%.7f", value);
    std::size_t len = std::strlen(buffer);
    // The loop stops at the decimal point, so zeros of the whole part survive: "10.0000000"
    // becomes "10." and then "10", while "2.5000000" becomes "2.5".
    while (len > 1 && buffer[len - 1] == '0')
        buffer[--len] = '\0';
    if (len > 1 && buffer[len - 1] == '.')
        buffer[--len] = '\0';
    // A tiny negative value such as -0.00000001 prints as "-0.0000000" and would be left as "-0"
    // after trimming.
    if (std::strcmp(buffer, "-0") == 0)
        std::strcpy(buffer, "0");
    return buffer;
}

}  // namespace

// Returns 1 when the offsets pass the grid tests, else 0 with a 1 by 1 grid in the result. The
// result pointer may be null when just the answer is wanted.
int rs274x_sr_grid_of(const DbPoint* offsets, const double* angles, int n, SrGrid* out)
{
    SrGrid grid{1, 1, 0, 0};
    if (out)
        *out = grid;
    if (n <= 0 || !offsets || !angles)
        return 0;
    // Images must be unrotated: an angle within 0.001 of 0 or of 360 passes, and one rotated image
    // rejects the whole grid.
    for (int k = 0; k < n; ++k)
        if (std::fabs(angles[k]) > 0.001 && std::fabs(angles[k] - 360.0) > 0.001)
            return 0;
    // One block holds both axes, x values first and y values from index n on, so freeing xs
    // releases both.
    auto* xs = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * std::size_t(n) * 2));
    if (!xs)
        return 0;
    std::int32_t* ys = xs + n;
    for (int k = 0; k < n; ++k) {
        xs[k] = offsets[k].x;
        ys[k] = offsets[k].y;
    }
    // Even spacing on both axes is not enough, since a place may be empty. Images at (0,0), (10,0)
    // and (0,10) give 2 by 2 places for 3 images and are refused.
    int ok = gprm_axis(xs, n, &grid.x_count, &grid.x_step) && gprm_axis(ys, n, &grid.y_count, &grid.y_step) &&
             grid.x_count * grid.y_count == n;
    std::free(xs);
    if (!ok)
        return 0;
    // Written only after success, because a failed axis test can leave the local grid half filled.
    if (out)
        *out = grid;
    return 1;
}

int rs274x_sr_grid(AppState* app, SrGrid* out)
{
    if (out)
        *out = SrGrid{1, 1, 0, 0};
    PanelModel* panel = app ? app->panel : nullptr;
    int n = 0;
    // The images are counted first to size the arrays; a second walk then fills them.
    for (StepImage* im = panel ? pnl_first_image(panel) : nullptr; im; im = pnl_image_next(im))
        ++n;
    if (n == 0)
        return 0;
    auto* offsets = static_cast<DbPoint*>(std::malloc(sizeof(DbPoint) * std::size_t(n)));
    auto* angles = static_cast<double*>(std::malloc(sizeof(double) * std::size_t(n)));
    int r = 0;
    if (offsets && angles) {
        int k = 0;
        for (StepImage* im = pnl_first_image(panel); im && k < n; im = pnl_image_next(im), ++k) {
            offsets[k] = pnl_image_offset(im);
            angles[k] = pnl_image_angle(im);
        }
        r = rs274x_sr_grid_of(offsets, angles, k, out);
    }
    // Freeing a null pointer does nothing, so one failed allocation needs no path of its own and
    // the answer stays 0.
    std::free(offsets);
    std::free(angles);
    return r;
}

int rs274x_write_ln(AppState* app, std::FILE* stream, const char* name)
{
    char text[160];
    str_format(text, int(sizeof text), "LN%s", name ? name : "");
    return gprm_block(app, stream, text);
}

// The polarities asked for are those of the film. A reader applies %IPNEG to
// the whole image after the layer polarities, so in a negative image a dark
// film area is written clear and a clear one dark; else its data would be
// inverted twice and vanish in the dark field.
int rs274x_write_lpd(AppState* app, std::FILE* stream)
{
    // Whether the block comes out as LPC or LPD depends on image_negative, which
    // rs274x_write_params sets, so the parameters must be written before the first polarity block.
    g_gbr_writer.force_both = 1;
    return gprm_block(app, stream, g_gbr_writer.image_negative ? "LPC" : "LPD");
}

int rs274x_write_lpc(AppState* app, std::FILE* stream)
{
    g_gbr_writer.force_both = 1;
    return gprm_block(app, stream, g_gbr_writer.image_negative ? "LPD" : "LPC");
}

int rs274x_write_sr(AppState* app, std::FILE* stream, std::int32_t x_step, std::int32_t y_step, int x_count,
                    int y_count)
{
    // Just the x step changes sign for a mirrored image; the y step and both counts stay as they
    // are.
    double xs = gbr_output_value(app, g_gbr_writer.mirror_sr ? -double(x_step) : double(x_step));
    char i_text[48], j_text[48], text[140];
    gprm_trimmed(xs, i_text, int(sizeof i_text));
    gprm_trimmed(gbr_output_value(app, y_step), j_text, int(sizeof j_text));
    // Counts of 3 and 2 with output steps of 1.5 and 2 give "SRX3Y2I1.5J2". The panel writer
    // passes zero steps with counts of 1 to end any repeat, so that the vents are drawn once.
    str_format(text, int(sizeof text), "SRX%dY%dI%sJ%s", x_count, y_count, i_text, j_text);
    return gprm_block(app, stream, text);
}

int rs274x_write_panel_sr(AppState* app, std::FILE* stream)
{
    SrGrid grid{};
    // Images that form no regular grid end in an error return, with nothing written. For a single
    // row the y step is the row's own coordinate, which has no effect because the y count is 1.
    if (!rs274x_sr_grid(app, &grid))
        return 1;
    return rs274x_write_sr(app, stream, grid.x_step, grid.y_step, grid.x_count, grid.y_count);
}

int rs274x_write_apertures(AppState* app, std::FILE* stream)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    GbrMacroCtx* registry = am_registry_new();
    if (!registry) {
        msg_show(msg_text(2, 7), 2, 0);
        return 1;
    }
    int last = table ? apt_table_last_index(table) : -1;
    int status = 0;
    // All macros are written before the first definition, since an aperture definition can only
    // refer to a macro the reader has already met.
    for (int index = 0; index <= last && !status; ++index)
        if (apt_table_used_or_defined(table, index))
            apt_write_macro(apt_table_get(table, index), app, stream, registry, &status);
    int error = status ? 1 : 0;
    for (int index = 0; index <= last && !error; ++index) {
        if (!apt_table_used_or_defined(table, index))
            continue;
        char def[kAptAdTextBytes] = "";
        char* text = apt_take_macro_name(apt_table_get(table, index), app, 0, def);
        // An aperture that yields no definition text is skipped without an error.
        if (!text || !text[0])
            continue;
        char block[kAptAdTextBytes + 24];
        str_format(block, int(sizeof block), "ADD%d%s", apt_dcode_of_index(index), text);
        error = gprm_block(app, stream, block);
    }
    am_registry_free(registry);
    return error;
}

int rs274x_write_params(AppState* app, std::FILE* stream, int mirrored, const Box* extents, int negative,
                        double a_scale, double b_scale)
{
    const Settings* s = app ? app->settings : nullptr;
    if (!s)
        return 1;
    const OutputFormats& f = s->formats;
    static const char kGprmZero[] = {'L', 'T', 'D'};
    char text[160];
    // An unknown zero mode falls back to 'L'. Both axes share one digit format: zero mode 0,
    // absolute mode, 2 whole and 4 decimal digits give "FSLAX24Y24".
    str_format(text, int(sizeof text), "FS%c%cX%d%dY%d%d", kGprmZero[f.zero[0] >= 0 && f.zero[0] < 3 ? f.zero[0] : 0],
               f.mode[0] == 1 ? 'I' : 'A', int(f.integer_digits[0]), int(f.decimal_digits[0]),
               int(f.integer_digits[0]), int(f.decimal_digits[0]));
    if (gprm_block(app, stream, text) || gprm_block(app, stream, f.unit[0] == 1 ? "MOMM" : "MOIN"))
        return 1;
    str_format(text, int(sizeof text), "SFA%.3fB%.3f", a_scale, b_scale);
    if (gprm_block(app, stream, text, 1))
        return 1;
    str_format(text, int(sizeof text), "MIA%dB0", mirrored ? 1 : 0);
    if (gprm_block(app, stream, text))
        return 1;
    char compatible[16] = "";
    ini_read("Photoplotter", "Mivatec_Compatible_MI", "No", compatible, int(sizeof compatible));
    // With the setting at "Yes", in any letter case, the image is still mirrored but
    // rs274x_write_sr leaves the x step's sign alone.
    g_gbr_writer.mirror_sr = mirrored && strcasecmp(compatible, "Yes") != 0 ? mirrored : 0;
    if (mirrored && extents) {
        // Mirroring turns x into -x, and adding minx + maxx moves the image back onto its old
        // extents. A span of 100 to 400 becomes -400 to -100, and the offset of 500 returns it to
        // 100 to 400.
        str_format(text, int(sizeof text), "OFA%0.3lfB0",
                   gbr_output_value(app, double(extents->minx) + double(extents->maxx)));
        if (gprm_block(app, stream, text))
            return 1;
    }
    g_gbr_writer.image_negative = negative ? 1 : 0;
    if (gprm_block(app, stream, negative ? "IPNEG" : "IPPOS"))
        return 1;
    return rs274x_write_apertures(app, stream);
}

int rs274x_write_header(AppState* app, std::FILE* stream, LayerRec* layer, int composite, double a_scale,
                        double b_scale)
{
    int mirrored = 0, negative = 0;
    Box extents{};
    int known = 0;
    // Composite 0 is a valid number; only a negative one selects the single layer. An unknown
    // composite is an error.
    if (composite >= 0) {
        if (!gbr_composite_flags(app, composite, &mirrored, &negative))
            return 1;
        known = gbr_composite_extents(app, composite, &extents);
    } else if (layer) {
        mirrored = lyr_mirror_flag(layer);
        negative = lyr_negative_flag(layer);
        known = gbr_layer_extents(app, layer, &extents);
    }
    // Without known extents the null pointer suppresses the offset block, even for a mirrored
    // image.
    return rs274x_write_params(app, stream, mirrored, known ? &extents : nullptr, negative, a_scale, b_scale);
}
