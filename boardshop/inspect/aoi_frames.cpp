// Frame images of a scan area: every camera frame of the run's layer (or
// composite) rendered into one reused 1-bit bitmap at the layer's pixel
// size, drill holes cleared, written through the orientation writer of the
// layer; the copper fill of each frame, the skip mark of an empty one and
// the two sample frames whose fill lies nearest 50 %.
#include "inspect/aoi_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "edit/edit.h"
#include "frame/frame.h"
#include "inspect/aoi_bmr.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_tile.h"
#include "model/model.h"
#include "poly/poly.h"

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

constexpr double kAoiEtchMin = 0.000001;  // mils; a smaller etch factor grows nothing
constexpr int kAoiDrawCancelled = 9;

long g_aoi_frame_pixels = 0;

// Rendering state of one scan area: the source, its polygon stamps (made
// once per area), the reused frame bitmap and the meter.
struct AoiRender {
    LayerRec* layer = nullptr;           // a design layer's source
    Composite* composite = nullptr;      // or a composite's
    RasterPoly* stamps = nullptr;        // the design layer's polygons
    RasterLayerNode* members = nullptr;  // a composite's layers with their stamps
    RasterBitmap* bitmap = nullptr;
    RasterMeter meter{};
};
AoiRender g_aoi_render;

void aoi_render_free()
{
    AoiRender& r = g_aoi_render;
    rst_free_poly_stamps(&r.stamps);
    rst_free_layer_nodes(&r.members);
    rst_free_bitmap(&r.bitmap);
    rst_etch_clear();
    rst_popcount_free();
    r = AoiRender{};
}

// the source's polygon stamps; the item count of the last source built is
// the meter's total
int aoi_render_stamps(AppState* app, std::int32_t pixel)
{
    AoiRender& r = g_aoi_render;
    long items = 0;
    if (r.layer) {
        if (rst_layer_stamps(app, r.layer, pixel, &r.stamps, &items) != 0)
            return 0;
        r.meter.total = items;
        return 1;
    }
    RasterLayerNode** tail = &r.members;
    for (CompositeLayer* e = comp_layer_first(r.composite); e; e = comp_layer_next(e)) {
        if (!e->layer)
            continue;
        RasterLayerNode* n = rst_layer_node_new();
        if (!n)
            return 0;
        *tail = n;
        tail = &n->next;
        n->layer = e->layer;
        n->polarity = comp_layer_polarity(e) == -1 ? -1 : 1;
        if (rst_layer_stamps(app, e->layer, pixel, &n->stamps, &n->item_count) != 0)
            return 0;
        r.meter.total = n->item_count;
    }
    return 1;
}

// the frame's copper drawn into the bitmap; 0 drawn (or cancelled: the frame
// is written as it stands), 2 when memory ran out
int aoi_render_draw(AppState* app)
{
    AoiRender& r = g_aoi_render;
    int result = 0;
    if (r.layer) {
        result = rst_draw_stamps(r.bitmap, r.stamps, 1);
        if (result == 0)
            result = copper_draw_layer(app, r.layer, 1, r.bitmap, &r.meter);
    } else {
        if (comp_background(r.composite) == 1)
            rst_bitmap_fill(r.bitmap);
        for (RasterLayerNode* n = r.members; n && result == 0; n = n->next) {
            result = rst_draw_stamps(r.bitmap, n->stamps, n->polarity);
            if (result == 0)
                result = copper_draw_layer(app, n->layer, n->polarity, r.bitmap, &r.meter);
        }
    }
    return result == kAoiDrawCancelled ? 0 : result;
}

bool aoi_text_starts(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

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

void aoi_frame_pixels_set(long count)
{
    g_aoi_frame_pixels = count;
}

long aoi_frame_pixels()
{
    if (g_aoi_frame_pixels > 0)
        return g_aoi_frame_pixels;
    return long(aoi_ini_frame_width()) * aoi_ini_frame_height();
}

int aoi_scan_area_rasterize(ListHead* frames)
{
    AoiOutputState* out = aoi_output_state();
    AppState* app = out->app;
    const AoiLayer* layer = out->layer;
    aoi_render_free();
    AoiRender& r = g_aoi_render;
    if (!app || !layer)
        return 0;
    if (layer->is_composite)
        r.composite = comp_find(comp_list(app), layer->composite_id);
    else
        r.layer = lyr_find_existing(app->current_list, layer->design_layer);
    if (!r.layer && !r.composite)
        return 0;
    if (rst_popcount_init() != 0)
        return 0;
    std::int32_t pixel = 0, width = 0, height = 0;
    aoi_frame_size_db(&pixel, &width, &height);
    const bool turned = layer->rotation == 1 || layer->rotation == 2;
    if (rst_bitmap_create(&r.bitmap, pixel, turned ? height : width, turned ? width : height) != 0) {
        aoi_render_free();
        return 0;
    }
    // the bitmap made turned the etch growth off
    const double etch = std::fabs(double(layer->etch));
    if (etch > kAoiEtchMin)
        rst_etch_set(unit_to_db(etch, 0));
    if (!aoi_render_stamps(app, pixel)) {
        aoi_render_free();
        return 0;
    }
    RasterMeter& m = r.meter;
    m.frames = frames ? frames->count : 0;
    m.share = m.frames > 0 ? 100 / m.frames : 100;
    m.per_update = m.share > 5 ? std::max(1L, 5 * m.total / m.share) : m.total + 1;
    m.frames_done = m.start_percent = 0;
    std::snprintf(m.title, sizeof m.title, "CAMTEK for Layer - %s",
                  r.layer ? lyr_name(r.layer) : comp_name(r.composite));
    ui_progress(m.title, 0);
    int result = 1;
    AOI_FOR_EACH(AoiFrame, frame, frames)
        if (!(result = aoi_frame_rasterize(frame)))
            break;
    ui_progress(nullptr, -1);
    aoi_render_free();
    return result;
}

int aoi_frame_rasterize(AoiFrame* frame)
{
    AoiOutputState* out = aoi_output_state();
    AoiRender& r = g_aoi_render;
    if (!frame || !r.bitmap || !out->layer)
        return 0;
    const AoiLayer* layer = out->layer;
    out->copper_pixels = 0;
    const std::int32_t bytes_before = out->bytes_written;
    char name[kAoiText];
    std::FILE* f = aoi_frame_file_open(frame, name);
    if (!f)
        return 0;
    // the window's column 0 and row 0 lie on the frame's left and bottom edges
    rst_bitmap_set_origin(r.bitmap, frame->rect.minx, frame->rect.miny);
    r.meter.drawn = r.meter.since_update = 0;
    int ok = aoi_render_draw(out->app) == 0;
    if (ok && !aoi_text_starts(layer->nc_layer, "Not selected") && !aoi_text_starts(layer->nc_layer, "None"))
        ok = rst_clear_drills(out->app, -1, r.bitmap, nullptr) == 0;
    const int writer = layer->rotation + 3 * layer->mirror;
    if (ok)
        ok = layer->rotation >= 0 && layer->rotation <= 2 && layer->mirror >= 0 && layer->mirror <= 2 &&
             aoi_bmr_writers[writer](r.bitmap, f);
    if (ok)
        ok = std::fputc(0, f) != EOF;
    ok = std::fclose(f) == 0 && ok;
    rst_clear_bitmap(r.bitmap);

    RasterMeter& m = r.meter;
    ++m.frames_done;
    const long percent = m.frames > 0 ? m.frames_done * 100 / m.frames : 100;
    if (percent / 5 > m.start_percent / 5 && !ui_progress(nullptr, int(percent < 1 ? 1 : percent)))
        ok = 0;
    m.start_percent = percent;

    if (out->copper_pixels == 0) {
        char path[kPathSize + 8];
        const int n = std::snprintf(path, sizeof path, "%s/%s", out->set_dir, name);
        if (n > 0 && std::size_t(n) < sizeof path)
            std::remove(path);
        out->bytes_written = bytes_before;
    }
    const long pixels = aoi_frame_pixels();
    frame->fill_percent = pixels > 0 ? float(double(out->copper_pixels) * 100.0 / double(pixels)) : 0.0f;
    if (frame->fill_percent == 0.0f)
        frame->skip = 1;
    aoi_frame_samples_update(frame);
    return ok ? 1 : 0;
}
