// Scan frame tiling: frames of the machine's camera size, overlapping by at
// least the machine's minimum, laid from the area's origin corner along the
// machine axes; the area grows to the grid it needs.
#include "inspect/aoi_tile.h"

#include <algorithm>
#include <cstdlib>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_records.h"
#include "model/model.h"
#include "plat/plat.h"

namespace {

constexpr int kAoiTileUnitMils = 0;
constexpr int kAoiMinOverlapMils = 80;
// Areas need tens to hundreds of frames; a machine file or job whose numbers
// would ask for more than this is refused rather than filling memory.
constexpr long long kAoiMaxFrames = 100000;

// Set when the last tiling was refused with a message of its own.
int g_aoi_tile_told = 0;

int aoi_tile_rotation(const AoiLayer* layer)
{
    return layer ? layer->rotation : 0;
}

int aoi_tile_mirror(const AoiLayer* layer)
{
    return layer ? layer->mirror : 0;
}

// One axis: frame size f and extent l in pixels, overlap o in pixels (in
// and out). The number of frames; 0 when the overlap leaves no step.
int aoi_tile_axis(int f, int l, float* o)
{
    if (f >= l)
        return 1;
    int ov = int(*o);
    if (f - ov <= 0)
        return 0;
    int k = (l - ov) / (f - ov);
    int r = (l - ov) % (f - ov);
    if (r == 0)
        return k;
    // the rest of the last frame is spread over the k overlaps
    *o = *o + float(int(float(f) - *o - float(r)) / k);
    return k + 1;
}

// whole mils, at least 80 and otherwise cut down to a multiple of 4
int aoi_tile_overlap_mils(double p, float o)
{
    int mils = int(p * double(o));
    return mils < kAoiMinOverlapMils ? kAoiMinOverlapMils : mils - mils % 4;
}

}  // namespace

void aoi_box_normalize(Box* out, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (!out)
        return;
    *out = Box{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    if (x1 == x2)
        out->minx = out->maxx = 0;
    if (y1 == y2)
        out->maxy = out->miny = 0;
}

void aoi_box_corners(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t a[2],
                     std::int32_t b[2])
{
    a[0] = x1;
    a[1] = y2;
    b[0] = x2;
    b[1] = y1;
}

int aoi_rect_clear_of(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const ListHead* list)
{
    if (!list)
        return 1;
    Box r;
    aoi_box_normalize(&r, x1, y1, x2, y2);
    r = Box{r.minx + 1, r.maxy - 1, r.maxx - 1, r.miny + 1};
    for (auto* node = static_cast<const PtrNode*>(list->first); node; node = node->next)
        if (node->record && geo_boxes_overlap(&r, static_cast<const Box*>(node->record)))
            return 0;
    return 1;
}

void aoi_scan_area_set_origin(const AoiLayer* layer, AoiScanArea* area, std::int32_t x1, std::int32_t y1,
                              std::int32_t x2, std::int32_t y2)
{
    if (!area)
        return;
    const std::int32_t L = x1, T = y1, R = x2, B = y2;
    // [mirror][rotation] -> origin corner
    const std::int32_t corners[3][3][2] = {
        {{R, B}, {R, T}, {L, B}},
        {{R, T}, {L, T}, {R, B}},
        {{L, B}, {R, B}, {L, T}},
    };
    const int rot = aoi_tile_rotation(layer), mir = aoi_tile_mirror(layer);
    if (rot < 0 || rot > 2 || mir < 0 || mir > 2) {
        area->origin[0] = area->tile_corner[0] = L;
        area->origin[1] = area->tile_corner[1] = T;
        return;
    }
    area->origin[0] = corners[mir][rot][0];
    area->origin[1] = corners[mir][rot][1];
    const int swap = rot != 0;
    area->tile_corner[0] = area->origin[swap ? 1 : 0];
    area->tile_corner[1] = area->origin[swap ? 0 : 1];
}

void aoi_scan_area_pixels(const AoiLayer* layer, const Box* rect, int* out_x, int* out_y, float q)
{
    int x = 0, y = 0;
    if (rect) {
        const int w = int(unit_from_db(rect->maxx - rect->minx, kAoiTileUnitMils));
        const int h = int(unit_from_db(rect->maxy - rect->miny, kAoiTileUnitMils));
        const int px = int(float(w) * q), py = int(float(h) * q);
        switch (aoi_tile_rotation(layer)) {
        case 0: x = px, y = py; break;
        case 1:
        case 2: x = py, y = px; break;
        default: break;
        }
    }
    if (out_x)
        *out_x = x;
    if (out_y)
        *out_y = y;
}

double aoi_layer_pixel_mils(const AoiLayer* layer)
{
    char text[kAoiText];
    aoi_layer_dpi(layer, text);
    const double p = std::atof(text);
    return p > 0 ? p : 0.0;
}

void aoi_frame_place(const AoiLayer* layer, AoiFrame* frame, std::int32_t fw, std::int32_t fh, std::int32_t x,
                     std::int32_t y, const std::int32_t m[2])
{
    if (!frame || !m)
        return;
    const int rot = aoi_tile_rotation(layer), mir = aoi_tile_mirror(layer);
    const std::int32_t cx = rot == 0 ? m[0] : m[1];
    const std::int32_t cy = rot == 0 ? m[1] : m[0];
    // low x and low y of the frame; its size is (fw, fh) along the design's
    // axes at rotation 0 and (fh, fw) at rotations 1 and 2
    std::int32_t lx = 0, ly = 0;
    switch (mir * 3 + rot) {
    case 0: lx = cx - x, ly = cy + y; break;
    case 1: lx = cx - y - fh, ly = cy - x; break;
    case 2: lx = cx + y, ly = cy + x - fw; break;
    case 3: lx = cx - x, ly = cy - y - fh; break;
    case 4: lx = cx + y, ly = cy - x; break;
    case 5: lx = cx - y - fh, ly = cy + x - fw; break;
    case 6: lx = cx + x - fw, ly = cy + y; break;
    case 7: lx = cx - y - fh, ly = cy + x - fw; break;
    case 8: lx = cx + y, ly = cy - x; break;
    default: return;
    }
    const std::int32_t sx = rot == 0 ? fw : fh, sy = rot == 0 ? fh : fw;
    frame->rect = Box{lx, ly + sy, lx + sx, ly};
}

void aoi_scan_area_fit_frames(const AoiLayer* layer, AoiScanArea* area, const AoiFrame* last)
{
    if (!area || !last)
        return;
    Box& a = area->rect;
    const Box& f = last->rect;
    switch (aoi_tile_mirror(layer) * 3 + aoi_tile_rotation(layer)) {
    case 0: a.minx = f.minx, a.maxy = f.maxy; break;
    case 1: a.minx = f.minx, a.miny = f.miny; break;
    case 2: a.maxx = f.maxx, a.maxy = f.maxy; break;
    case 3: a.minx = f.minx, a.miny = f.miny; break;
    case 4: a.maxx = f.maxx, a.miny = f.miny; break;
    case 5: a.minx = f.minx, a.maxy = f.maxy; break;
    case 6: a.maxx = f.maxx, a.maxy = f.maxy; break;
    case 7: a.minx = f.minx, a.maxy = f.maxy; break;
    case 8: a.maxx = f.maxx, a.miny = f.miny; break;
    default: break;
    }
}

int aoi_scan_area_tile(const AoiLayer* layer, AoiScanArea* area)
{
    g_aoi_tile_told = 0;
    if (!layer || !area)
        return 0;
    // 1. pixel size and the area in pixels
    const double p = aoi_layer_pixel_mils(layer);
    const float q = p > 0 ? float(1.0 / p) : 0.0f;
    int lx = 0, ly = 0;
    aoi_scan_area_pixels(layer, &area->rect, &lx, &ly, q);
    // 2-3. overlaps in pixels, frame size in pixels and whole mils
    float ox = float(aoi_ini_overlap_x_min()) * q;
    float oy = float(aoi_ini_overlap_y_min()) * q;
    const int fx = aoi_ini_frame_width(), fy = aoi_ini_frame_height();
    const int fwm = int(double(fx) * p), fhm = int(double(fy) * p);
    // 4. frames per axis
    const int nx = aoi_tile_axis(fx, lx, &ox);
    const int ny = aoi_tile_axis(fy, ly, &oy);
    if (!area->frames)
        area->frames = plist_new();
    if (nx < 1 || ny < 1) {
        aoi_frames_clear(area->frames);
        ui_message_box_style(nullptr, "The minimum frame overlap of camtek.ini is not smaller than the frame.",
                             "Error", plat::MB_OK | plat::MB_ICONERROR);
        g_aoi_tile_told = 1;
        return 0;
    }
    if (static_cast<long long>(nx) * ny > kAoiMaxFrames) {
        aoi_frames_clear(area->frames);
        ui_message_box_style(nullptr, "The scan area would need more than 100000 camera frames.", "Error",
                             plat::MB_OK | plat::MB_ICONERROR);
        g_aoi_tile_told = 1;
        return 0;
    }
    // 5-7. overlaps and steps in mils
    const int ovx = aoi_tile_overlap_mils(p, ox), ovy = aoi_tile_overlap_mils(p, oy);
    area->overlap_x = ovx;
    area->overlap_y = ovy;
    area->frames_x = nx;
    area->frames_y = ny;
    const int sx = fwm - ovx, sy = fhm - ovy;
    // 8. frames column by column, rows within a column
    const std::int32_t fw = unit_to_db(fwm, kAoiTileUnitMils), fh = unit_to_db(fhm, kAoiTileUnitMils);
    AoiFrame* last = nullptr;
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) {
            AoiFrame* frame = aoi_frame_new();
            frame->col = i;
            frame->row = j;
            frame->area = area->number;
            frame->seq = (i - 1) * ny + j;
            aoi_frame_place(layer, frame, fw, fh, unit_to_db(fwm + (i - 1) * sx, kAoiTileUnitMils),
                            unit_to_db((j - 1) * sy, kAoiTileUnitMils), area->tile_corner);
            plist_push(area->frames, frame);
            last = frame;
        }
    // 9.
    aoi_scan_area_fit_frames(layer, area, last);
    return 1;
}

int aoi_scan_area_tile_told() { return g_aoi_tile_told; }

void aoi_machine_offset(const AoiLayer* layer, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t out[2])
{
    const std::int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int rot = aoi_tile_rotation(layer), mir = aoi_tile_mirror(layer);
    out[0] = out[1] = 0;
    if (mir < 0 || mir > 2)
        return;
    if (rot == 0) {
        out[0] = dx;
        out[1] = dy;
    } else if (rot == 1 || rot == 2) {
        out[0] = dy;
        out[1] = dx;
    }
}
