// What the shape classes' own files share: allocation of a class object,
// the default Item attributes of outlines, the dialog parameter helpers and
// the tolerance of angles.
#pragma once

#include <new>
#include <utility>

#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "model/model.h"

// A new object of a shape class through the memory layer; null when memory
// runs out.
template <class T, class... A>
T* apt_new(A&&... args)
{
    void* memory = apt_alloc(sizeof(T));
    return memory ? new (memory) T(std::forward<A>(args)...) : nullptr;
}

// Two angles within this many degrees are one angle.
constexpr double kAptAngleTol = 0.001;
// The zero of a double.
constexpr double kAptZero = 1e-6;

// Attributes of outline Items: layer 0, no D-code, the given flag byte.
inline DrawAttr apt_outline_attr(int flags)
{
    return DrawAttr{nullptr, -1, flags, 0};
}

// 1 when the angle lies within the tolerance of a whole multiple of step
int apt_angle_near_multiple(double angle, double step);
// 1 when the angle lies within the tolerance of 0, +-90, +-180 or +-270
int apt_angle_orthogonal(double angle);
// an angle rounded half away from zero to whole degrees
int apt_round_degrees(double angle);
// appends "code:" and the size text, preceded by a blank
void apt_append_size(char* buffer, const char* code, std::int32_t size, int unit, int resolution);
// appends text to a buffer of kAptTextBytes
void apt_append(char* buffer, const char* text);
// the message buffer emptied; then the message set (both null-safe)
void apt_message_clear(char* message);
int apt_message_fail(char* message, const char* text);
void apt_message_append(char* message, const char* text);
// Dialog parameter helpers for the common layout: no custom name, lists off.
void apt_params_begin(ApertureParams* set, int count, int rotatable, double rotation);
void apt_params_field(ApertureParams* set, int i, const char* name, std::int32_t value);
// 1 when the value is a size the setters accept
inline int apt_size_ok(std::int32_t value)
{
    return value >= 0 && value <= kAptBig;
}
// the size raised to 12700 when at or below it
inline std::int32_t apt_grown_size(std::int64_t size)
{
    return size <= kAptMinGrown ? kAptMinGrown : std::int32_t(size > kAptBig ? kAptBig : size);
}

// Proportions that give a record's missing size from the one it gives:
// twice the size (held to the database limit, so validation reports it),
// half of it (truncated toward zero), or the size itself.
inline std::int32_t apt_size_twice(std::int32_t size)
{
    std::int64_t d = 2 * std::int64_t(size);
    return std::int32_t(d > kAptBig ? kAptBig : d);
}
inline std::int32_t apt_size_half(std::int32_t size)
{
    return size / 2;
}
inline std::int32_t apt_size_same(std::int32_t size)
{
    return size;
}

// How a class reads its pair of sizes from an aperture record: the field
// codes of the two sizes (width "w" 28 and height "h" 7 for most), each size
// from the other when the record gives only one, and the message when it
// gives neither.
struct AptSizePair {
    int first_code;
    int second_code;
    std::int32_t (*second_of_first)(std::int32_t);
    std::int32_t (*first_of_second)(std::int32_t);
    const char* missing;
    int missing_appends;  // 1: the message is appended, 0: it replaces the text
};
// the message of most width-and-height classes when a record gives neither
inline constexpr char kAptNeedWidthOrHeight[] = "Must specify either width or height \nin input data for Dcode %i.";
// The line text's reader of the size pair and the rotation: the record's
// family and subtype must be the shape's ("Invalid Type or Subtype for
// Dcode %i." appended), one size at least must be given; then both sizes
// are stored and the rotation when the record has "a". 0 with the message
// and nothing changed on failure. The caller reads its other fields, then
// invalidates and validates.
int apt_record_size_pair(Aperture* self, const ApertureLineRec* rec, char* message, const AptSizePair& pair,
                         std::int32_t* first, std::int32_t* second);

// Distances of the classes that keep their corners: a point against the
// corners moved to the flash (negative inside), and a flash against another
// (corner outlines when the other has corners, else the other measures when
// it ranks so, else the polygon engine).
std::int32_t apt_corner_distance_to_point(Aperture* self, std::int32_t px, std::int32_t py, std::int32_t fx,
                                          std::int32_t fy, DbPoint* closest);
std::int32_t apt_corner_distance_to_flash(Aperture* self, Aperture* other, std::int32_t ox, std::int32_t oy,
                                          std::int32_t x, std::int32_t y, DbPoint* on_other, DbPoint* on_this);
// the shared macro writer: nothing at orthogonal rotations, else the macro of
// the outline Items named by the symbol name
int apt_macro_if_turned(Aperture* self, AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status);
// the held macro name into the buffer and freed; 1 when one was held
int apt_take_held_macro_name(Aperture* self, char* buffer);
// a rule outline of one closed polygon of the corners (null when the bridge
// gives none)
ListHead* apt_corner_rule_outline(const DbPoint* points, int count);

// The two-size form of the width-and-height classes (diamond, ellipse): the
// dialog fields "Width" and "Height", the checks in the order width < 1,
// width too large, height too large, height < 1, the comparison of type,
// sizes and rotation, the record "family w: h: a:" and the proportional
// scale.
void apt_two_put_params(ApertureParams* set, std::int32_t width, std::int32_t height, double rotation);
// 0 with nothing changed for a size outside the setters' range
int apt_two_get_params(Aperture* self, ApertureParams* set, std::int32_t* width, std::int32_t* height);
int apt_two_validate(char* message, std::int32_t width, std::int32_t height);
int apt_two_equals(Aperture* self, Aperture* other, std::int32_t width, std::int32_t height);
void apt_two_write_record(Aperture* self, char* buffer, int unit, int resolution, std::int32_t width,
                          std::int32_t height);
// the width and height as the pair says, then invalidation and validation
// ("\n for Dcode %i." appended when it fails)
int apt_two_parse_record(Aperture* self, const ApertureLineRec* rec, char* message, const AptSizePair& pair,
                         std::int32_t* width, std::int32_t* height);
void apt_two_scale(Aperture* self, std::int32_t* width, std::int32_t* height, double percent);
// a size setter of the shared range; caches dropped when the value changes
int apt_two_set(Aperture* self, std::int32_t* field, std::int32_t value);

// The spoked thermals' dialog: the fields "Spoke Angle", "Num Spokes" and
// "Gap Width" (2 to 4), and the one option of the flag byte under its name.
void apt_thermal_put_spoke_fields(AptThermalRound* t, ApertureParams* set);
void apt_thermal_put_corner_option(AptThermalRound* t, ApertureParams* set, const char* name);
// The thermals' checks of OD and ID (each above 0, OD above ID and within the
// database limits) and of the spoke angle (within a turn either way): 0 with
// the message at the first that fails.
int apt_thermal_check_diameters(AptThermal* t, char* message);
int apt_thermal_check_spoke_angle(AptThermal* t, char* message);
// The spoked thermals' check of the spoke count: at least `least` and at
// most kAptMaxSpokes (each spoke costs a cut of the outline); 0 with the
// message when it fails.
int apt_thermal_check_spoke_count(AptThermalRound* t, std::int32_t least, char* message);
