// Writer and reader of the job file: [JOB_DESCRIPTION], [PCB], a [LAYERn]
// section per layer with its scan areas and exclusion zones, the machine's
// runtime parameters and the step-and-repeat set-up. The writer builds the
// file beside the old one and replaces it only when every key was written.
#include "inspect/aoi_jobfile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tile.h"
#include "plat/plat.h"
#include "plat/profile.h"

namespace {

constexpr const char kAoiJobHeader[] = "CAMTEK JOB FILE";
constexpr int kAoiLearnDefsMax = 249;   // characters of LearnTypeDefs the machine keeps
constexpr int kAoiParaLineMax = 299;    // characters of a [PARAk] line

char g_aoi_job_name[kAoiText];

// ---- writing ---------------------------------------------------------------

struct AoiJobWriter {
    const char* file;
    int ok = 1;
    std::string failure;  // what made the write fail, for the report

    void put(const char* section, const char* key, const char* value)
    {
        if (ok && !plat::WritePrivateProfileString(section, key, value, file)) {
            ok = 0;
            failure = "A key could not be written";
        }
    }
    void put_int(const char* section, const char* key, long value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%ld", value);
        put(section, key, text);
    }
    void put_float(const char* section, const char* key, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%f", value);
        put(section, key, text);
    }
    void put_rect(const char* section, const char* key, const Box& r)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", long(r.minx), long(r.maxy), long(r.maxx), long(r.miny));
        put(section, key, text);
    }
    void put_point(const char* section, const char* key, long x, long y)
    {
        char text[48];
        std::snprintf(text, sizeof text, "%ld,%ld", x, y);
        put(section, key, text);
    }
    void fail(const std::string& why)
    {
        if (ok) {
            ok = 0;
            failure = why;
        }
    }
};

void aoi_job_write_layer(AoiJobWriter& w, const AoiLayer* l, int n)
{
    char sec[32];
    std::snprintf(sec, sizeof sec, "LAYER%d", n);
    w.put_int(sec, "Layer In Design", l->design_layer);
    w.put_int(sec, "IsCompo", l->is_composite);
    w.put_int(sec, "CompoId", l->composite_id);
    w.put_int(sec, "scan area defined", l->scan_area_defined);
    w.put_int(sec, "Layup", l->layup);
    w.put_int(sec, "Machtype", l->machine_type);
    w.put_int(sec, "Polarity", l->polarity);
    w.put_int(sec, "Mag", l->resolution);
    w.put(sec, "Calib", l->calibration);
    w.put(sec, "Layer Name", l->name);
    w.put(sec, "Layer_view", l->layer_view);
    w.put_int(sec, "setup confirmed", l->setup_confirmed);
    w.put_int(sec, "Thick", l->thickness);
    w.put_int(sec, "Rotation", l->rotation);
    w.put_int(sec, "Mirror", l->mirror);
    w.put(sec, "Drill", l->nc_layer);
    w.put_float(sec, "Etch", l->etch);
    w.put_float(sec, "Xstretch", l->xstretch);
    w.put_float(sec, "Ystretch", l->ystretch);
    w.put_int(sec, "Tolerance", l->tolerance);
    w.put_int(sec, "Registration Pin Format", l->reg_pin ? l->reg_pin->format : 0);
    w.put_point(sec, "Registration Pin", l->reg_pin ? l->reg_pin->x : 0, l->reg_pin ? l->reg_pin->y : 0);

    std::string defs;
    AOI_FOR_EACH(AoiParam, p, l->learn_params) {
        if (!defs.empty())
            defs += ',';
        defs += std::string("[") + p->name + "," + p->value + "]";
    }
    if (int(defs.size()) > kAoiLearnDefsMax)
        w.fail(std::string("The learn types of layer ") + l->name + " are longer than 249 characters");
    w.put(sec, "LearnTypeDefs", defs.c_str());

    int m = 0;
    AOI_FOR_EACH(AoiScanArea, area, l->scan_areas) {
        char shape[48];
        std::snprintf(shape, sizeof shape, "LAYER%dSHAPE%d", n, ++m);
        w.put_int(shape, "Min_space", area->min_space);
        w.put_int(shape, "Min_line", area->min_line);
        w.put_rect(shape, "Shape Rect", area->rect);
        w.put_int(shape, "AlignFrameX", area->align_frame[0]);
        w.put_int(shape, "AlignFrameY", area->align_frame[1]);
        int k = 0;
        AOI_FOR_EACH(AoiZone, zone, area->zones) {
            char ez[64];
            std::snprintf(ez, sizeof ez, "%sEZ%d", shape, ++k);
            w.put_rect(ez, "Ez Rect", zone->rect);
            w.put_int(ez, "Ez_SRFlag", zone->flag);
        }
        w.put_int(shape, "Number Of Ezs", k);
    }
    w.put_int(sec, "NumShapes", m);
}

void aoi_job_write_params(AoiJobWriter& w, const AoiJob* job)
{
    int k = 0;
    AOI_FOR_EACH(AoiParam, p, job->params) {
        std::string line = std::string(p->name) + "=[" + p->kind + "]";
        int i = 0;
        AOI_FOR_EACH(AoiText, t, p->options) {
            line += (i++ ? "," : "");
            line += t->text;
        }
        if (int(line.size()) > kAoiParaLineMax)
            w.fail(std::string("The machine parameter ") + p->name + " is longer than 299 characters");
        char sec[32];
        std::snprintf(sec, sizeof sec, "PARA%d", ++k);
        line.push_back('\0');  // the section's list ends with a second zero
        if (w.ok && !plat::WritePrivateProfileSection(sec, line.c_str(), w.file))
            w.fail("A machine parameter could not be written");
    }
    w.put_int("TOTALPARATYPE", "TOTAL_PARATYPE", k);
}

void aoi_job_write_sr(AoiJobWriter& w, const AoiStepRepeat* sr)
{
    if (!sr)
        return;
    w.put_rect("CMKSR_SETUP", "Master_rect", sr->master);
    w.put_point("CMKSR_SETUP", "Master_ref_pt", sr->ref_x, sr->ref_y);
    const AoiSrMatrix m = sr->matrix ? *sr->matrix : AoiSrMatrix{0, 0, 0, 0};
    w.put_int("CMKSR_SETUP_MATRIX", "XOffset", m.x_offset);
    w.put_int("CMKSR_SETUP_MATRIX", "YOffset", m.y_offset);
    w.put_int("CMKSR_SETUP_MATRIX", "XCopy", m.x_copies);
    w.put_int("CMKSR_SETUP_MATRIX", "YCopy", m.y_copies);
    int i = 0;
    AOI_FOR_EACH(AoiSrImage, image, sr->images) {
        char sec[48], angle[64];
        std::snprintf(sec, sizeof sec, "CMKSR_SETUP_IMAGE%d", ++i);
        w.put_point(sec, "Slave_ref_pt", image->x, image->y);
        std::snprintf(angle, sizeof angle, "%lf", image->angle);
        w.put(sec, "Slave_rot_angle", angle);
    }
}

void aoi_job_report(const std::string& text)
{
    ui_message_box_style(nullptr, text.c_str(), "Error", plat::MB_OK | plat::MB_ICONERROR);
}

// ---- reading ---------------------------------------------------------------

struct AoiJobReader {
    const char* file;

    // 0 for a missing key or an empty value
    int get(const char* section, const char* key, char* out, int size = kAoiText) const
    {
        return int(plat::GetPrivateProfileString(section, key, "", out, plat::DWORD(size), file));
    }
    int get_int(const char* section, const char* key, int* out) const
    {
        char v[kAoiText];
        if (!get(section, key, v))
            return 0;
        *out = std::atoi(v);
        return 1;
    }
    int get_int_or(const char* section, const char* key, int def) const
    {
        int v = def;
        return get_int(section, key, &v) ? v : def;
    }
    int get_float(const char* section, const char* key, float* out) const
    {
        char v[kAoiText];
        if (!get(section, key, v))
            return 0;
        *out = float(std::atof(v));
        return 1;
    }
    // "a,b,c,d": missing fields 0, fields after the fourth ignored
    int get_rect(const char* section, const char* key, Box* out) const
    {
        char v[kAoiText];
        if (!get(section, key, v))
            return 0;
        long f[4] = {0, 0, 0, 0};
        const char* p = v;
        for (int i = 0; i < 4 && p; ++i) {
            f[i] = std::atol(p);
            p = std::strchr(p, ',');
            if (p)
                ++p;
        }
        *out = Box{std::int32_t(f[0]), std::int32_t(f[1]), std::int32_t(f[2]), std::int32_t(f[3])};
        return 1;
    }
    // "x,y"; "x," and "x" give y = x
    int get_point(const char* section, const char* key, std::int32_t* x, std::int32_t* y) const
    {
        char v[kAoiText];
        if (!get(section, key, v))
            return 0;
        *x = std::int32_t(std::atol(v));
        const char* comma = std::strchr(v, ',');
        *y = comma && comma[1] ? std::int32_t(std::atol(comma + 1)) : *x;
        return 1;
    }
};

// LearnTypeDefs "[a,1],[b,2]" merged with the machine's learn types: names
// the machine does not define are dropped, the ones the layer lacks added
// with their defaults.
void aoi_learn_defs_merge(AoiLayer* layer, const char* defs)
{
    ListHead machine{};
    aoi_ini_params(&machine, 0);
    const char* p = defs;
    while ((p = std::strchr(p, '['))) {
        const char* close = std::strchr(p + 1, ']');
        if (!close)
            break;
        std::string entry(p + 1, std::size_t(close - p - 1));
        p = close + 1;
        std::size_t comma = entry.find(',');
        std::string name = entry.substr(0, comma);
        std::string value = comma == std::string::npos ? "" : entry.substr(comma + 1);
        int known = 0;
        AOI_FOR_EACH(AoiParam, m, &machine)
            known |= name == m->name;
        if (!known)
            continue;
        AoiParam* param = aoi_param_new();
        str_copy_n(param->name, name.c_str(), kAoiParamName);
        str_copy_n(param->value, value.c_str(), kAoiText);
        plist_push(layer->learn_params, param);
    }
    AOI_FOR_EACH(AoiParam, m, &machine) {
        int have = 0;
        AOI_FOR_EACH(AoiParam, q, layer->learn_params)
            have |= aoi_param_same_name(q, m);
        if (have)
            continue;
        AoiParam* param = aoi_param_new();
        aoi_param_copy(param, m);
        plist_push(layer->learn_params, param);
    }
    aoi_params_clear(&machine);
}

int aoi_job_read_areas(const AoiJobReader& r, AoiLayer* l, int n)
{
    char sec[32], convention[kAoiText];
    std::snprintf(sec, sizeof sec, "LAYER%d", n);
    const int file_convention = aoi_ini_file_convention(convention) ? std::atoi(convention) : 2;
    int count = 0;
    if (!r.get_int(sec, "NumShapes", &count))
        return 0;
    if (file_convention == 1 && count >= 2)
        return 0;  // the old convention knows one scan area
    for (int m = 1; m <= count; ++m) {
        char shape[48];
        std::snprintf(shape, sizeof shape, "LAYER%dSHAPE%d", n, m);
        AoiScanArea* area = aoi_area_new();
        plist_push(l->scan_areas, area);
        Box rect;
        if (!r.get_int(shape, "Min_space", &area->min_space) || !r.get_int(shape, "Min_line", &area->min_line) ||
            !r.get_rect(shape, "Shape Rect", &rect))
            return 0;
        int ax = 0, ay = 0;
        if (r.get_int(shape, "AlignFrameX", &ax) && r.get_int(shape, "AlignFrameY", &ay)) {
            area->align_frame[0] = ax;
            area->align_frame[1] = ay;
        }
        aoi_scan_area_set_origin(l, area, rect.minx, rect.maxy, rect.maxx, rect.miny);
        area->rect = rect;
        area->number = m;
        if (!aoi_scan_area_tile(l, area))
            return 0;
        const int zones = r.get_int_or(shape, "Number Of Ezs", 0);
        for (int k = 1; k <= zones; ++k) {
            char ez[64];
            std::snprintf(ez, sizeof ez, "%sEZ%d", shape, k);
            AoiZone* zone = aoi_zone_new();
            plist_push(area->zones, zone);
            if (!r.get_rect(ez, "Ez Rect", &zone->rect))
                return 0;
            zone->flag = r.get_int_or(ez, "Ez_SRFlag", 0);
        }
    }
    if (!aoi_areas_have_align(l->scan_areas) && l->scan_areas->first) {
        auto* first = static_cast<AoiScanArea*>(static_cast<PtrNode*>(l->scan_areas->first)->record);
        first->align_frame[0] = first->align_frame[1] = 1;
    }
    return 1;
}

int aoi_job_read_layer(const AoiJobReader& r, AoiLayer* l, int n, int total)
{
    char sec[32];
    std::snprintf(sec, sizeof sec, "LAYER%d", n);
    l->design_layer = r.get_int_or(sec, "Layer In Design", n - 1);
    l->is_composite = r.get_int_or(sec, "IsCompo", 0);
    l->composite_id = r.get_int_or(sec, "CompoId", 0);
    l->scan_area_defined = r.get_int_or(sec, "scan area defined", 1);
    l->setup_confirmed = r.get_int_or(sec, "setup confirmed", 0);
    l->reg_pin->format = r.get_int_or(sec, "Registration Pin Format", 0);
    r.get(sec, "Layer Name", l->name);
    if (!r.get_int(sec, "Layup", &l->layup) || !r.get_int(sec, "Machtype", &l->machine_type) ||
        !r.get_int(sec, "Polarity", &l->polarity) || !r.get_int(sec, "Mag", &l->resolution) ||
        !r.get(sec, "Calib", l->calibration) || !r.get(sec, "Layer_view", l->layer_view) ||
        !r.get_int(sec, "Thick", &l->thickness) || !r.get_int(sec, "Rotation", &l->rotation) ||
        !r.get_int(sec, "Mirror", &l->mirror) || !r.get(sec, "Drill", l->nc_layer) ||
        !r.get_float(sec, "Etch", &l->etch) || !r.get_float(sec, "Xstretch", &l->xstretch) ||
        !r.get_float(sec, "Ystretch", &l->ystretch) || !r.get_int(sec, "Tolerance", &l->tolerance))
        return 0;
    l->number = n;
    l->layer_count = total;
    aoi_layer_default_pair(l);
    char defs[kAoiLearnDefsMax + 1] = "";
    r.get(sec, "LearnTypeDefs", defs, sizeof defs);
    aoi_learn_defs_merge(l, defs);
    return aoi_job_read_areas(r, l, n) && r.get_point(sec, "Registration Pin", &l->reg_pin->x, &l->reg_pin->y);
}

void aoi_job_read_sr(const AoiJobReader& r, AoiStepRepeat* sr)
{
    aoi_sr_reset(sr);
    r.get_rect("CMKSR_SETUP", "Master_rect", &sr->master);
    r.get_point("CMKSR_SETUP", "Master_ref_pt", &sr->ref_x, &sr->ref_y);
    sr->matrix->x_offset = r.get_int_or("CMKSR_SETUP_MATRIX", "XOffset", 0);
    sr->matrix->y_offset = r.get_int_or("CMKSR_SETUP_MATRIX", "YOffset", 0);
    sr->matrix->x_copies = r.get_int_or("CMKSR_SETUP_MATRIX", "XCopy", 0);
    sr->matrix->y_copies = r.get_int_or("CMKSR_SETUP_MATRIX", "YCopy", 0);
    for (int i = 1;; ++i) {
        char sec[48], angle[kAoiText];
        std::snprintf(sec, sizeof sec, "CMKSR_SETUP_IMAGE%d", i);
        std::int32_t x = 0, y = 0;
        if (!r.get_point(sec, "Slave_ref_pt", &x, &y) || !r.get(sec, "Slave_rot_angle", angle))
            return;
        aoi_sr_add_image(sr, x, y, std::atof(angle));
    }
}

int aoi_job_read_body(const AoiJobReader& r, AoiJob* job, int* total)
{
    if (!r.get("PCB", "PCB_NAME", job->pcb_name) || !r.get("PCB", "PCB_PATH", job->pcb_path, kAoiPathText))
        return 0;
    r.get("JOB_DESCRIPTION", "Job_description", job->description);
    if (!r.get_int("TOTALLAYER", "TOTAL_LAYER_INCLUDED", total))
        return 0;
    for (int n = 1; n <= *total; ++n) {
        AoiLayer* l = aoi_layer_new();
        if (!aoi_job_read_layer(r, l, n, *total)) {
            aoi_layer_free(l);
            return 0;
        }
        plist_push(job->layers, l);
    }
    // one machine type and one lay-up for the whole job: the first layer's
    int same = 1;
    const AoiLayer* first = aoi_job_layer_at(job, 1);
    AOI_FOR_EACH(AoiLayer, l, job->layers)
        same &= l->machine_type == first->machine_type && l->layup == first->layup;
    if (!same) {
        const int type = first->machine_type, layup = first->layup;
        if (!aoi_job_set_machine_type(job, type))
            return 0;
        aoi_job_set_layup(job, layup);
    }
    aoi_job_read_sr(r, job->step_repeat);
    return aoi_ini_params(job->params, 1);
}

int aoi_check_digits(const char* text)
{
    if (*text == '+' || *text == '-')
        ++text;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text)) && *text != '.' && *text != ' ')
            return 0;
    return 1;
}

}  // namespace

char* aoi_job_name()
{
    return g_aoi_job_name;
}

int aoi_job_path(const char* name, char* path, int check)
{
    char dir[kPathSize];
    aoi_set_jobsetup_dir(dir);
    path_add_slash(dir);
    std::snprintf(path, kPathSize, "%s%s", dir, name ? name : "");
    return check ? aoi_job_file_check(path) : 1;
}

int aoi_job_file_check(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    char head[sizeof kAoiJobHeader] = "";
    const std::size_t n = std::fread(head, 1, sizeof kAoiJobHeader - 1, f);
    std::fclose(f);
    return n == sizeof kAoiJobHeader - 1 && std::memcmp(head, kAoiJobHeader, n) == 0;
}

int aoi_job_write(const char* name)
{
    AoiJob* job = aoi_job();
    if (!job || !name)
        return 0;
    char path[kPathSize];
    aoi_job_path(name, path, 0);
    const std::string temp = std::string(path) + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f || std::fprintf(f, "%s\r\n", kAoiJobHeader) < 0) {
        if (f)
            std::fclose(f);
        std::remove(temp.c_str());
        aoi_job_report(std::string("The job file ") + path + " cannot be written.");
        return 0;
    }
    std::fclose(f);

    AoiJobWriter w{temp.c_str(), 1, {}};
    w.put("JOB_DESCRIPTION", "Job_description", job->description);
    w.put("PCB", "PCB_NAME", job->pcb_name);
    w.put("PCB", "PCB_PATH", job->pcb_path);
    int n = 0;
    AOI_FOR_EACH(AoiLayer, layer, job->layers)
        if (w.ok)
            aoi_job_write_layer(w, layer, ++n);
    w.put_int("TOTALLAYER", "TOTAL_LAYER_INCLUDED", n);
    aoi_job_write_params(w, job);
    aoi_job_write_sr(w, job->step_repeat);
    if (w.ok && std::rename(temp.c_str(), path) != 0)
        w.fail("The file could not replace the former one");
    if (!w.ok) {
        std::remove(temp.c_str());
        aoi_job_report(w.failure + ": the job file " + path + " was not written.");
        return 0;
    }
    return 1;
}

int aoi_job_read(const char* name)
{
    AoiJob* job = aoi_job();
    if (!job || !name)
        return 0;
    char path[kPathSize];
    if (!aoi_job_path(name, path, 1))
        return 0;
    aoi_job_reset(job);
    AoiJobReader r{path};
    int total = 0;
    if (!aoi_job_read_body(r, job, &total)) {
        aoi_job_reset(job);
        return 0;
    }
    str_copy_n(job->name, name, kAoiText);
    job->layer_count = total;
    return 1;
}

int aoi_check_number(const char* text)
{
    return text ? aoi_check_digits(text) : 1;
}

int aoi_check_not_negative(const char* text)
{
    return aoi_check_number(text) && (text ? std::atof(text) : 0) >= 0;
}

int aoi_check_count(const char* text)
{
    return aoi_check_number(text) && (text ? std::atoi(text) : 0) >= 0;
}
