// The two-size form shared by the width-and-height classes (diamond,
// ellipse): dialog fields, checks, comparison, record text and scale; and
// the record reader of a width and height (or base and height) with the
// rotation that the classes of two sizes share.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"

void apt_two_put_params(ApertureParams* set, std::int32_t width, std::int32_t height, double rotation)
{
    apt_params_begin(set, 2, 1, rotation);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
}

int apt_two_get_params(Aperture* self, ApertureParams* set, std::int32_t* width, std::int32_t* height)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1);
    double angle = adp_rotation(set);
    if (!apt_size_ok(w) || !apt_size_ok(h))
        return 0;
    if (w == *width && h == *height && angle == self->rotation_deg)
        return 1;
    *width = w;
    *height = h;
    self->rotation_deg = angle;
    apt_invalidate(self);
    return 1;
}

int apt_two_validate(char* message, std::int32_t width, std::int32_t height)
{
    apt_message_clear(message);
    if (width < 1)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    if (height < 1)
        return apt_message_fail(message, "Height must be greater than 0.");
    return 1;
}

int apt_two_equals(Aperture* self, Aperture* other, std::int32_t width, std::int32_t height)
{
    return other && other->type() == self->type() && other->size_x() == width && other->size_y() == height &&
           std::fabs(other->rotation() - self->rotation_deg) <= kAptAngleTol;
}

void apt_two_write_record(Aperture* self, char* buffer, int unit, int resolution, std::int32_t width,
                          std::int32_t height)
{
    buffer[0] = '\0';
    apt_append(buffer, self->family_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", self->rotation_deg);
    apt_append(buffer, angle);
}

int apt_record_size_pair(Aperture* self, const ApertureLineRec* rec, char* message, const AptSizePair& pair,
                         std::int32_t* first, std::int32_t* second)
{
    if (rec->family != self->family() || rec->subtype != self->subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    int has_first = apl_has(rec, pair.first_code), has_second = apl_has(rec, pair.second_code);
    if (!has_first && !has_second) {
        if (pair.missing_appends)
            apt_message_append(message, pair.missing);
        else
            apt_message_fail(message, pair.missing);
        return 0;
    }
    if (has_first && has_second) {
        *first = apl_size(rec, pair.first_code);
        *second = apl_size(rec, pair.second_code);
    } else if (has_first) {
        *first = apl_size(rec, pair.first_code);
        *second = pair.second_of_first(*first);
    } else {
        *second = apl_size(rec, pair.second_code);
        *first = pair.first_of_second(*second);
    }
    if (apl_has(rec, 0))
        self->rotation_deg = apl_real(rec, 0);
    return 1;
}

int apt_two_parse_record(Aperture* self, const ApertureLineRec* rec, char* message, const AptSizePair& pair,
                         std::int32_t* width, std::int32_t* height)
{
    if (!apt_record_size_pair(self, rec, message, pair, width, height))
        return 0;
    if (self->validate(message)) {
        apt_invalidate(self);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void apt_two_scale(Aperture* self, std::int32_t* width, std::int32_t* height, double percent)
{
    if (percent <= 0.0)
        return;
    *width = std::int32_t(*width * percent * 0.01);
    *height = std::int32_t(*height * percent * 0.01);
    apt_invalidate(self);
}

int apt_two_set(Aperture* self, std::int32_t* field, std::int32_t value)
{
    if (!apt_size_ok(value))
        return 0;
    if (value != *field) {
        *field = value;
        apt_invalidate(self);
    }
    return 1;
}
