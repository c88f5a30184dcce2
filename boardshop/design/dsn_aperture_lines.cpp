// Line readers shared by the aperture sections and the panel code: one line
// of the older aperture-list form, one GAP aperture line, and a counted list
// of pad records.
#include "design/design.h"

#include <cstdio>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kDalLineChars = 261;     // 260 characters and the terminator
constexpr int kDalPadFields = 6;

} // namespace

int dsn_read_aperture_line_v1(AppState* app, std::FILE* stream)
{
    char line[kDalLineChars];
    if (!dsn_read_line(line, sizeof line, stream))
        return -1;
    int dcode = 0;
    int spare = 0;
    int selector = 0;
    char name1[kDalLineChars] = "";
    char name2[kDalLineChars] = "";
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double angle = 0.0;
    // fields missing from a short line keep their zero
    std::sscanf(line, "%d %260s %ld:%ld %d %d %260s %ld:%ld %lf", &dcode, name1, &x1, &y1, &spare, &selector, name2,
                &x2, &y2, &angle);
    const char* name = selector == 0 ? name1 : name2;
    long sx = selector == 0 ? x1 : x2;
    long sy = selector == 0 ? y1 : y2;
    if (selector == 0)
        angle = 0.0;
    int type = apt_type_of_name(name);
    int index = apt_index_of_dcode(dcode);
    if (!app || !app->apertures || index < 0)
        return 0;
    return apt_table_define(app->apertures, index, type, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
                            angle, 0, type == 6 ? name : "", cap_library(app, 0));
}

int dsn_read_gap_line(AppState* app, std::FILE* stream)
{
    int dcode = 0;
    if (gap_read_line(app, stream, &dcode) != 0)
        return -1;
    return apt_index_of_dcode(dcode);
}

int dsn_read_pad_list(AppState* app, ListHead* pads, std::FILE* stream, const std::int32_t* dcode_map, int map_size)
{
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count) || count < 0)
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t f[kDalPadFields] = {0, 0, 0, -1, 0, 0};
        if (dsn_read_ints(stream, f, kDalPadFields) != kDalPadFields)
            return 0;
        ListHead* layers = app ? app->lists[0] : nullptr;
        LayerRec* layer = dsn_map_layer(layers, f[2]);
        if (!layer)
            layer = lyr_find(layers, f[2]);
        int dcode = f[3];
        if (dcode_map && dcode >= 0 && dcode < map_size)
            dcode = dcode_map[dcode];
        PadNode* pad = pad_create(app, pads, f[0], f[1], layer, dcode, nullptr, 1);
        pad_set_sr(pad, dsn_check_sr_ref(f[4]));
        pad_set_id(pad, f[5]);
        if (!dsn_progress_step(stream))
            return 9;
    }
    return 0;
}
