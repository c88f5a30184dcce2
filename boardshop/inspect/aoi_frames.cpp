// Frame images of a scan area: the file of each frame, the frame's size in
// database units, and the choice of the two sample frames whose copper fill
// lies nearest 50 %.
#include "inspect/aoi_frames.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_tile.h"
#include "model/model.h"

namespace {

// the number with leading zeros to the width; nothing below 1 or too wide
void aoi_frame_name_number(char* name, int number, int width)
{
    const int limit = width == 2 ? 100 : 1000;
    if (number < 1 || number >= limit)
        return;
    const std::size_t n = std::strlen(name);
    std::snprintf(name + n, kAoiText - n, "%0*d", width, number);
}

float aoi_fill_distance(const AoiFrame* f) { return std::fabs(f->fill_percent - 50.0f); }

}  // namespace

std::FILE* aoi_frame_file_open(const AoiFrame* frame, char* name)
{
    name[0] = 0;
    if (!frame)
        return nullptr;
    char text[kAoiText];
    const int convention = aoi_ini_file_convention(text) ? std::atoi(text) : 2;
    const AoiLayer* layer = aoi_output_state()->layer;
    if (convention == 1) {
        std::snprintf(name, kAoiText, "R%d.%d", layer ? layer->number : 0, frame->seq);
    } else if (convention == 2) {
        aoi_frame_name_number(name, frame->area, 2);
        aoi_frame_name_number(name, frame->col, 3);
        aoi_frame_name_number(name, frame->row, 3);
        aoi_name_add_kind(name, kAoiKindBitmap);
    } else {
        return nullptr;
    }
    return aoi_open_data_file(name, 1);
}

void aoi_frame_size_db(std::int32_t* pixel, std::int32_t* width, std::int32_t* height)
{
    const double p = aoi_layer_pixel_mils(aoi_output_state()->layer);
    *pixel = unit_to_db(p, 0);
    *width = unit_to_db(aoi_ini_frame_width() * p, 0);
    *height = unit_to_db(aoi_ini_frame_height() * p, 0);
}

void aoi_frame_samples_update(AoiFrame* frame)
{
    AoiOutputState* s = aoi_output_state();
    if (!frame)
        return;
    if (!s->sample_a) {
        s->sample_a = s->sample_b = frame;
        return;
    }
    const float d = aoi_fill_distance(frame);
    if (d < aoi_fill_distance(s->sample_a)) {
        if (aoi_fill_distance(s->sample_a) < aoi_fill_distance(s->sample_b))
            s->sample_b = s->sample_a;
        s->sample_a = frame;
    } else if (d < aoi_fill_distance(s->sample_b)) {
        s->sample_b = frame;
    }
}
