// DXF export: the writer record, groups (a right-aligned code line and a
// value line), value formats in the output unit, the names of layers and
// aperture blocks, and the progress meter.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "cadx/dxf_writer.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

DxfWriter g_dxf_writer{};

constexpr int kDxfgMaxName = 31;
// room the aperture shapes give their symbol names
constexpr int kDxfgShapeBytes = 256;

void dxfg_line(DxfWriter* w, int code, const char* value)
{
    if (!w->file || w->failed)
        return;
    if (std::fprintf(w->file, "%3d\n%s\n", code, value) < 0)
        w->failed = 1;
}

// A trimmed number completed with a point and the resolution's decimals
// when trimming left no point.
void dxfg_complete(char* out, int resolution)
{
    if (std::strchr(out, '.'))
        return;
    str_append_n(out, ".", 64);
    for (int d = unit_decimals(resolution); d > 0; --d)
        str_append_n(out, "0", 64);
}

}  // namespace

DxfWriter* dxf_writer() { return &g_dxf_writer; }

void dxf_writer_reset(DxfWriter* w)
{
    while (DxfLayerNode* n = w->layers) {
        w->layers = n->next;
        mem_free(n, sizeof *n);
    }
    while (DxfStyleName* s = w->styles) {
        w->styles = s->next;
        mem_free(s, sizeof *s);
    }
}

void dxf_export_init(DxfWriter* w, AppState* app, const char* path)
{
    dxf_writer_reset(w);
    w->app = app;
    str_copy_n(w->path, path ? path : "", sizeof w->path);
    w->file = nullptr;
    const Settings* s = app ? app->settings : nullptr;
    w->unit = s ? s->unit_system : 2;
    w->resolution = s ? s->resolution : 1000;
    if (w->unit == 0) {
        // mils go out as inches, the resolution a thousand times finer
        w->unit = 2;
        const long finer = long(w->resolution) * 1000;
        w->resolution = finer > 10000000 ? 10000000 : int(finer);
    } else if (w->unit != 1 && w->unit != 2) {
        w->unit = 2;
    }
    w->line_mode = 0;
    w->round_as_donut = 0;
    str_copy_n(w->layer_name, "0", sizeof w->layer_name);
    w->named_layer = nullptr;
    w->name_cached = 1;
    w->item_layer = nullptr;
    w->failed = 0;
}

void dxf_put_text(DxfWriter* w, int code, const char* text) { dxfg_line(w, code, text ? text : ""); }

void dxf_put_int(DxfWriter* w, int code, long value)
{
    char text[32];
    str_format(text, sizeof text, "%ld", value);
    dxfg_line(w, code, text);
}

const char* dxf_format_len(const DxfWriter* w, std::int32_t value, char* out)
{
    str_copy_n(out, unit_format_db_trimmed(value, w->unit, w->resolution), 64);
    dxfg_complete(out, w->resolution);
    return out;
}

const char* dxf_format_real(const DxfWriter* w, double value, char* out)
{
    // single precision first, as the file has always carried it
    str_copy_n(out, unit_format_trimmed(double(float(value)), w->resolution), 64);
    dxfg_complete(out, w->resolution);
    return out;
}

void dxf_put_len(DxfWriter* w, int code, std::int32_t value)
{
    char text[64];
    dxfg_line(w, code, dxf_format_len(w, value, text));
}

void dxf_put_real(DxfWriter* w, int code, double value)
{
    char text[64];
    dxfg_line(w, code, dxf_format_real(w, value, text));
}

void dxf_put_point(DxfWriter* w, int code, std::int32_t x, std::int32_t y)
{
    dxf_put_len(w, code, x);
    dxf_put_len(w, code + 10, y);
    dxf_put_real(w, code + 20, 0.0);
}

void dxf_clean_name(char* name)
{
    for (char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*p)));
        *p = (std::isalnum(c) || c == '$' || c == '-' || c == '_') ? char(c) : '_';
    }
}

const char* dxf_layer_name(DxfWriter* w, LayerRec* layer)
{
    if (w->name_cached && w->named_layer == layer)
        return w->layer_name;
    const char* name = layer ? lyr_name(layer) : "0";
    if (!name || !*name)
        name = "0";
    char text[kDxfNameBytes];
    str_copy_n(text, name, kDxfgMaxName + 1);
    dxf_clean_name(text);
    str_copy_n(w->layer_name, text, sizeof w->layer_name);
    w->named_layer = layer;
    w->name_cached = 1;
    return w->layer_name;
}

const char* dxf_block_name(DxfWriter* w, int index, char* out)
{
    char shape[kDxfgShapeBytes] = "";
    Aperture* a = w->app ? apt_table_get(w->app->apertures, index) : nullptr;
    if (a)
        apt_symbol_name(a, shape, w->app->settings ? w->app->settings->unit_system : 0, 0);
    char suffix[24];
    str_format(suffix, sizeof suffix, "_%ld", long(index) + 1);
    if (std::strlen(shape) + std::strlen(suffix) >= std::size_t(kDxfgMaxName))
        str_copy_n(shape, "DXF_APBLOCK", sizeof shape);
    char name[kDxfgShapeBytes + 24];
    str_copy_n(name, shape, sizeof name);
    str_append_n(name, suffix, sizeof name);
    dxf_clean_name(name);
    str_copy_n(out, name, kDxfNameBytes);
    return out;
}

int dxf_layer_colour(int flash_colour)
{
    static const int kColours[16] = {7, 7, 2, 6, 1, 4, 3, 5, 10, 14, 9, 12, 11, 13, 8, 15};
    return flash_colour >= 0 && flash_colour < 16 ? kColours[flash_colour] : 7;
}

std::int32_t dxf_style_text_height(const TextStyle* style)
{
    if (!style)
        return 0;
    const FontRec* f = style->font;
    if (!f || f->ascent + f->descent <= 0)
        return style->height;
    const double h = double(f->ascent - f->leading) * double(style->height) / double(f->descent + f->ascent);
    return std::int32_t(std::trunc(h));
}

void dxf_meter_open(DxfWriter* w, long total)
{
    DxfMeter& m = w->meter;
    str_format(m.title, sizeof m.title, "DXF Export: Writing to %s", w->path);
    m.total = total < 1 ? 1 : total;
    m.done = 0;
    m.percent = 0;
    m.cancelled = ui_progress(m.title, 0) ? 0 : 1;
}

int dxf_meter_step(DxfWriter* w)
{
    DxfMeter& m = w->meter;
    if (m.cancelled)
        return 0;
    ++m.done;
    const long percent = m.done * 100 / m.total;
    if (percent != m.percent) {
        m.percent = int(percent > 100 ? 100 : percent);
        if (!ui_progress(m.title, m.percent < 1 ? 1 : m.percent))
            m.cancelled = 1;
    }
    return m.cancelled ? 0 : 1;
}
