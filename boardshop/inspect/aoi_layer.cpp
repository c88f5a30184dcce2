// Layer inspection parameters: text forms for the dialogs and the report,
// the machine's resolution and calibration tables, the layer-pair rule, and
// default settings applied to the layers the user has not confirmed.
#include "inspect/aoi_layer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_tile.h"
#include "model/model.h"

namespace {

// Used when there is no layer or the magnification table gives no positive number. At 400 dpi one
// dot is 1000 / 400 = 2.5 mils.
constexpr int kAoiDefaultDpi = 400;

// The index is the code held in AoiLayer::rotation, so 1 is -90 and 2 is +90. Printing and parsing
// share this table; reordering it would change the meaning of stored codes.
const char* const kAoiRotationTexts[] = {"0 Rot", "-90 Rot", "90 Rot"};
const char* const kAoiMirrorTexts[] = {"Normal", "X Mirror", "Y Mirror"};

// Clears all kAoiText bytes before testing the layer, so a missing layer yields an empty text. The
// callers still test the layer themselves, because their value argument is evaluated before this
// check runs.
void aoi_layer_print(const AoiLayer* layer, char* out, const char* format, double value)
{
    if (!out)
        return;
    std::memset(out, 0, kAoiText);
    if (layer)
        std::snprintf(out, kAoiText, format, value);
}

void aoi_layer_print_int(const AoiLayer* layer, char* out, int value)
{
    if (!out)
        return;
    std::memset(out, 0, kAoiText);
    if (layer)
        std::snprintf(out, kAoiText, "%d", value);
}

// Any non-zero value gives the second word, so a code outside 0 and 1 prints like 1.
void aoi_layer_word(const AoiLayer* layer, char* out, int value, const char* zero, const char* other)
{
    if (!out)
        return;
    std::memset(out, 0, kAoiText);
    if (layer)
        str_copy_n(out, value == 0 ? zero : other, kAoiText);
}

// Exact, case-sensitive match. Null or unknown text gives -1, which the parsers take as "leave the
// setting alone".
int aoi_layer_code_of(const char* text, const char* const* texts, int count)
{
    for (int i = 0; text && i < count; ++i)
        if (std::strcmp(text, texts[i]) == 0)
            return i;
    return -1;
}

}  // namespace

const char* aoi_layer_rotation_text(const AoiLayer* layer)
{
    // A missing layer or a code outside 0..2 shows the first text instead of indexing past the
    // table.
    const int r = layer ? layer->rotation : 0;
    return kAoiRotationTexts[r >= 0 && r <= 2 ? r : 0];
}

const char* aoi_layer_mirror_text(const AoiLayer* layer)
{
    const int m = layer ? layer->mirror : 0;
    return kAoiMirrorTexts[m >= 0 && m <= 2 ? m : 0];
}

void aoi_layer_layup_text(const AoiLayer* l, char* out) { aoi_layer_word(l, out, l ? l->layup : 0, "FOIL", "CORE"); }
void aoi_layer_machine_type_text(const AoiLayer* l, char* out)
{
    aoi_layer_word(l, out, l ? l->machine_type : 0, "ART", "PANEL");
}
void aoi_layer_polarity_text(const AoiLayer* l, char* out)
{
    aoi_layer_word(l, out, l ? l->polarity : 0, "Positive", "Negative");
}
void aoi_layer_etch_text(const AoiLayer* l, char* out) { aoi_layer_print(l, out, "%f", l ? l->etch : 0); }
void aoi_layer_xstretch_text(const AoiLayer* l, char* out) { aoi_layer_print(l, out, "%f", l ? l->xstretch : 0); }
void aoi_layer_ystretch_text(const AoiLayer* l, char* out) { aoi_layer_print(l, out, "%f", l ? l->ystretch : 0); }
void aoi_layer_tolerance_text(const AoiLayer* l, char* out) { aoi_layer_print_int(l, out, l ? l->tolerance : 0); }
void aoi_layer_pair_text(const AoiLayer* l, char* out) { aoi_layer_print_int(l, out, l ? l->layer_pair : 0); }
void aoi_layer_thickness_text(const AoiLayer* l, char* out) { aoi_layer_print_int(l, out, l ? l->thickness : 0); }

void aoi_layer_pin_text(const AoiLayer* layer, char* out)
{
    if (!out)
        return;
    std::memset(out, 0, kAoiText);
    if (layer && layer->reg_pin)
        str_copy_n(out, unit_format_xy_trimmed(layer->reg_pin->x, layer->reg_pin->y, 0, 10), kAoiText);
}

// Uses the layer's calibration as the key into a table read for this call alone; the local list is
// cleared again before returning.
void aoi_layer_calibration_value(const AoiLayer* layer, char* out)
{
    if (!out)
        return;
    std::memset(out, 0, kAoiText);
    if (!layer)
        return;
    ListHead table{};
    aoi_calibration_table(&table);
    aoi_pairs_value_of(&table, layer->calibration, out);
    aoi_pairs_clear(&table);
}

// The resolution number, printed in decimal, is the key into the magnification table, and the
// value found is the dpi. out may be null when the caller wants just the number; without a layer
// it is left empty and the default is returned.
int aoi_layer_dpi(const AoiLayer* layer, char* out)
{
    if (out)
        std::memset(out, 0, kAoiText);
    if (!layer)
        return kAoiDefaultDpi;
    ListHead table{};
    aoi_magnification_table(&table);
    char key[16], value[kAoiText] = "";
    std::snprintf(key, sizeof key, "%d", layer->resolution);
    aoi_pairs_value_of(&table, key, value);
    aoi_pairs_clear(&table);
    // atoi gives 0 for empty or non-numeric text, so one test covers a missing entry too, and the
    // division below never meets zero.
    int dpi = std::atoi(value);
    if (dpi <= 0)  // a missing or meaningless entry: the machine's usual 400
        dpi = kAoiDefaultDpi;
    if (out)
        std::snprintf(out, kAoiText, "%f", 1000.0 / dpi);
    return dpi;
}

void aoi_layer_mag_text(const AoiLayer* layer, char* out)
{
    if (!out)
        return;
    std::memset(out, 0, kAoiText);
    if (!layer)
        return;
    char mpd[kAoiText], label[kAoiText] = "", key[16];
    const int dpi = aoi_layer_dpi(layer, mpd);
    // Keeps two decimals by cutting, not rounding: 600 dpi arrives as "1.666667" and becomes
    // "1.66".
    if (char* dot = std::strchr(mpd, '.'); dot && std::strlen(dot) > 3)
        dot[3] = '\0';
    ListHead table{};
    // The label table depends on the machine type, while the dpi table is the same for both; the
    // resolution number is the key in each.
    aoi_resolution_table(&table, layer->machine_type);
    std::snprintf(key, sizeof key, "%d", layer->resolution);
    aoi_pairs_value_of(&table, key, label);
    aoi_pairs_clear(&table);
    // cut to the text's size
    std::string text = "MAG_";
    text += std::to_string(layer->resolution);
    text += ',';
    text += label;
    text += ',';
    text += std::to_string(dpi);
    text += "(dpi),";
    text += mpd;
    text += "(mpd)";
    str_copy_n(out, text.c_str(), kAoiText);
}

void aoi_layer_parse_rotation(AoiLayer* layer, const char* text)
{
    const int code = aoi_layer_code_of(text, kAoiRotationTexts, 3);
    if (layer && code >= 0)
        layer->rotation = code;
}

void aoi_layer_parse_mirror(AoiLayer* layer, const char* text)
{
    const int code = aoi_layer_code_of(text, kAoiMirrorTexts, 3);
    if (layer && code >= 0)
        layer->mirror = code;
}

// Rebuilds the frames of the scan areas from the layer's present settings, so the caller must
// store the new setting first. A failed area does not stop the loop: the rest are still tiled and
// the result is 0.
int aoi_layer_retile(AoiLayer* layer, int new_origins)
{
    if (!layer)
        return 0;
    aoi_areas_clear_align(layer->scan_areas);
    int ok = 1;
    AOI_FOR_EACH(AoiScanArea, area, layer->scan_areas) {
        // Corners go in as left, top, right, bottom, with maxy as the top. Done before tiling so
        // that the frames start from the new origin.
        if (new_origins)
            aoi_scan_area_set_origin(layer, area, area->rect.minx, area->rect.maxy, area->rect.maxx,
                                     area->rect.miny);
        aoi_frames_clear(area->frames);
        if (!aoi_scan_area_tile(layer, area))
            ok = 0;
    }
    // The alignment marks were cleared above, so frame 1 of the first area is set again as its
    // alignment frame.
    if (layer->scan_areas && layer->scan_areas->first) {
        auto* first = static_cast<AoiScanArea*>(static_cast<PtrNode*>(layer->scan_areas->first)->record);
        first->align_frame[0] = first->align_frame[1] = 1;
    }
    return ok;
}

int aoi_layer_set_rotation_text(AoiLayer* layer, const char* text)
{
    aoi_layer_parse_rotation(layer, text);
    return aoi_layer_retile(layer, 1);
}

int aoi_layer_set_mirror_text(AoiLayer* layer, const char* text)
{
    aoi_layer_parse_mirror(layer, text);
    return aoi_layer_retile(layer, 1);
}

// Passes 0 for new_origins: another resolution changes the tiling but not the orientation, so the
// stored origins stay.
int aoi_layer_set_resolution_retile(AoiLayer* layer, int number)
{
    if (!layer)
        return 0;
    layer->resolution = number;
    return aoi_layer_retile(layer, 0);
}

// The outer layers pair with each other and inner layers with a neighbour chosen by lay-up; 0
// means no pair. With 6 layers and layup 1 (CORE), 3 and 4 pair, while 2 and 5 get 0 because their
// neighbours are the outer layers. With layup 0 (FOIL), 2 pairs with 3 and 4 with 5. The number
// and layer count must be set beforehand.
void aoi_layer_default_pair(AoiLayer* layer)
{
    if (!layer)
        return;
    const int n = layer->number, last = layer->layer_count;
    int pair = 0;
    if (n == 1)
        pair = last;
    else if (n == last)
        pair = 1;
    else if (layer->layup == 1)
        pair = n % 2 == 0 ? (n - 1 == 1 ? 0 : n - 1) : (n + 1 == last ? 0 : n + 1);
    else if (layer->layup == 0)
        pair = n % 2 != 0 ? n - 1 : (n + 1 == last ? 0 : n + 1);
    layer->layer_pair = pair;
}

// Reads the job-wide defaults once, then writes them into the layers whose set-up has not been
// confirmed. Returns 0 when a tiling failed, though the other defaults are still applied to that
// layer.
int aoi_job_apply_defaults(AoiJob* job)
{
    if (!job)
        return 0;
    const int polarity = aoi_def_polarity(), rotation = aoi_def_rotation();
    const double etch = aoi_def_etch(), xstretch = aoi_def_xstretch(), ystretch = aoi_def_ystretch();
    const int thickness = aoi_def_thickness(), align = aoi_def_align_method();
    char calibration[kAoiText], view[kAoiText];
    aoi_def_calibration(calibration);
    aoi_def_layer_view(view);
    int ok = 1;
    AOI_FOR_EACH(AoiLayer, layer, job->layers) {
        // Looked up inside the loop because the default resolution depends on the layer's machine
        // type.
        const int resolution = aoi_def_resolution(layer->machine_type);
        // Confirmed by OK in the layer dialog, so the user's values must not be overwritten.
        if (layer->setup_confirmed)
            continue;
        if (!aoi_layer_set_resolution_retile(layer, resolution))
            ok = 0;
        str_copy_n(layer->calibration, calibration, kAoiText);
        layer->thickness = thickness;
        layer->etch = float(etch);
        layer->xstretch = float(xstretch);
        layer->ystretch = float(ystretch);
        layer->rotation = rotation;
        layer->polarity = polarity;
        str_copy_n(layer->layer_view, view, kAoiText);
        // An existing pin keeps its position and takes the alignment method alone.
        if (!layer->reg_pin)
            layer->reg_pin = aoi_pin_new();
        layer->reg_pin->format = align;
    }
    return ok;
}

// Unlike the defaults above, this also changes confirmed layers: the resolution number is a key
// into tables chosen by machine type, so type and resolution change together.
int aoi_job_set_machine_type(AoiJob* job, int type)
{
    if (!job)
        return 0;
    int ok = 1;
    AOI_FOR_EACH(AoiLayer, layer, job->layers) {
        layer->machine_type = type;
        if (!aoi_layer_set_resolution_retile(layer, aoi_def_resolution(type)))
            ok = 0;
    }
    return ok;
}

void aoi_job_set_layup(AoiJob* job, int layup)
{
    if (!job)
        return;
    AOI_FOR_EACH(AoiLayer, layer, job->layers) {
        layer->layup = layup;
        // The pair rule reads the lay-up, so it has to run after the assignment.
        aoi_layer_default_pair(layer);
    }
}
