// The inspection parameter file of a layer's data directory: station, the
// layer's optical and process settings, its scan areas with their frame
// grids and sample frames, and its learn types. Sections under FILE_CONVENTION
// 2 (INF.DAT), a flat key list under the old convention 1 (INF.<layer>).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frame/frame.h"
#include "inspect/aoi_inf.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "model/model.h"

namespace {

// database units to whole mils, truncated toward zero
int aoi_inf_mils(std::int32_t value)
{
    return static_cast<int>(std::trunc(unit_from_db(value, 0)));
}

// Lines of the file; the first failed line makes every later one fail.
struct AoiInfWriter {
    std::FILE* f;
    bool ok = true;

    void done(int written) { ok = ok && written > 0; }
    void section(const char* name)
    {
        if (ok)
            done(std::fprintf(f, "[%s]\r\n", name));
    }
    void text(const char* key, const char* value)
    {
        if (ok)
            done(std::fprintf(f, "%s = %s\r\n", key, value));
    }
    void num(const char* key, int value)
    {
        if (ok)
            done(std::fprintf(f, "%s = %d\r\n", key, value));
    }
    void factor(const char* key, double value)
    {
        if (ok)
            done(std::fprintf(f, "%s = %3.1f\r\n", key, value));
    }
    void pair(const char* key, int a, int b)
    {
        if (ok)
            done(std::fprintf(f, "%s = %d,%d\r\n", key, a, b));
    }
};

const AoiScanArea* aoi_inf_first_area(const AoiLayer* l)
{
    return l->scan_areas && l->scan_areas->first
               ? static_cast<const AoiScanArea*>(static_cast<PtrNode*>(l->scan_areas->first)->record)
               : nullptr;
}

void aoi_inf_convention2(AoiInfWriter& w, const AoiLayer* l, const char* job_name)
{
    char value[kAoiText];
    w.section("Station-info");
    aoi_ini_station(value);
    w.text("STATION", value);
    if (!aoi_ini_version(value)) {
        const AppState* app = aoi_output_state()->app;
        str_copy_n(value, app && app->settings && app->settings->version_text[0] ? app->settings->version_text : "1.0",
                   kAoiText);
    }
    w.text("VERSION", value);

    w.section("Layer-info");
    w.text("Job", job_name);
    const AoiJob* job = aoi_job();
    w.text("Job_description", job ? job->description : "");
    w.num("NumLayers", l->layer_count);
    w.num("Layer", l->number);
    w.num("Layer_pair", l->layer_pair);
    w.num("Mag", l->resolution);
    char mils_per_dot[kAoiText];
    aoi_layer_dpi(l, mils_per_dot);
    if (w.ok)
        w.done(std::fprintf(w.f, "%s = %3.6f\r\n", "PixSize", std::atof(mils_per_dot)));
    w.text("Calib", l->calibration);
    w.text("Layer_view", l->layer_view);
    w.num("Thick", l->thickness);
    w.factor("Etch", l->etch);
    w.factor("Xstretch", l->xstretch);
    w.factor("Ystretch", l->ystretch);
    const AoiRegPin* pin = l->reg_pin;
    w.pair("Reg_pins", pin ? aoi_inf_mils(pin->x) : 0, pin ? aoi_inf_mils(pin->y) : 0);
    w.num("Align_Method", pin ? pin->format : 0);
    int align[3] = {0, 0, 0};
    AOI_FOR_EACH(const AoiScanArea, area, l->scan_areas)
        if (area->align_frame[0] && area->align_frame[1]) {
            align[0] = area->align_frame[0];
            align[1] = area->align_frame[1];
            align[2] = area->number;
            break;
        }
    if (w.ok)
        w.done(std::fprintf(w.f, "%s = %d,%d,%d\r\n\r\n", "Align_Frame", align[0], align[1], align[2]));

    w.section("Shape-info");
    w.num("NumShapes", l->scan_areas ? l->scan_areas->count : 0);
    w.num("Tolerance", l->tolerance);
    AOI_FOR_EACH(const AoiScanArea, area, l->scan_areas) {
        char name[24];
        std::snprintf(name, sizeof name, area->number < 10 ? "Shape-0%d" : "Shape-%d", area->number);
        w.section(name);
        w.pair("Origin", aoi_inf_mils(area->origin[0]), aoi_inf_mils(area->origin[1]));
        w.num("Xovlap", area->overlap_x);
        w.num("Yovlap", area->overlap_y);
        const AoiFrame* last = area->frames && area->frames->last
                                   ? static_cast<const AoiFrame*>(static_cast<PtrNode*>(area->frames->last)->record)
                                   : nullptr;
        w.num("Xframs", last ? last->col : 0);
        w.num("Yframs", last ? last->row : 0);
        w.num("Min_line", area->min_line);
        w.num("Min_space", area->min_space);
        w.pair("Sample1", area->sample1_col, area->sample1_row);
        w.pair("Sample2", area->sample2_col, area->sample2_row);
    }
    w.section("Learn Type Definitions");
    AOI_FOR_EACH(const AoiParam, p, l->learn_params)
        w.text(p->name, p->value);
}

void aoi_inf_convention1(AoiInfWriter& w, const AoiLayer* l, const char* job_name)
{
    const AoiScanArea* a = aoi_inf_first_area(l);
    w.text("Job", job_name);
    w.num("Layer", l->number);
    w.num("Mag", l->resolution);
    w.num("Layer_pair", l->layer_pair);
    w.text("Calib", l->calibration);
    w.text("Layer_view", l->layer_view);
    w.num("Thick", l->thickness);
    w.factor("Etch", l->etch);
    if (w.ok)
        w.done(std::fprintf(w.f, "BMR = NO\r\n"));
    w.num("Xovlap", a ? a->overlap_x : 0);
    w.num("Yovlap", a ? a->overlap_y : 0);
    w.factor("Xstretch", l->xstretch);
    w.factor("Ystretch", l->ystretch);
    if (w.ok)
        w.done(std::fprintf(w.f, "x1 = \r\ny1 = \r\n"));
    if (w.ok)
        w.done(std::fprintf(w.f, "%s = 0\r\n", "Align_Method"));
    w.num("Xframs", a ? a->frames_x : 0);
    w.num("Yframs", a ? a->frames_y : 0);
    w.num("Sample1", a ? a->sample1_seq : 0);
    w.num("Sample2", a ? a->sample2_seq : 0);
}

}  // namespace

int aoi_write_inf(const AoiLayer* layer, const char* job_name)
{
    if (!layer)
        return 0;
    char text[kAoiText];
    const int convention = aoi_ini_file_convention(text) ? std::atoi(text) : 2;
    char name[kAoiText];
    if (convention == 2)
        str_copy_n(name, "INF.DAT", kAoiText);
    else if (convention == 1)
        std::snprintf(name, sizeof name, "INF.%d", layer->number);
    else
        str_copy_n(name, "INF", kAoiText);
    std::FILE* f = aoi_open_data_file(name, 0);
    if (!f)
        return 0;
    AoiInfWriter w{f};
    if (convention == 2)
        aoi_inf_convention2(w, layer, job_name ? job_name : "");
    else if (convention == 1)
        aoi_inf_convention1(w, layer, job_name ? job_name : "");
    else
        w.ok = false;
    const bool closed = std::fclose(f) == 0;
    return w.ok && closed ? 1 : 0;
}
