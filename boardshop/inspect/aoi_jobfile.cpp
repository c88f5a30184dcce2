// Writer and reader of the job file: [JOB_DESCRIPTION], [PCB], a [LAYERn]
// section per layer with its scan areas and exclusion zones, the machine's
// runtime parameters and the step-and-repeat set-up. The writer builds the
// file beside the old one and replaces it only when every key was written.
#include "inspect/aoi_jobfile.h"

#include <cctype>
#include <cmath>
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
#include "model/fields.h"
#include "model/import_guard.h"
#include "plat/plat.h"
#include "plat/profile.h"

namespace {

constexpr const char kAoiJobHeader[] = "CAMTEK JOB FILE";
constexpr int kAoiLearnDefsMax = 249;   // characters of LearnTypeDefs the machine keeps
constexpr int kAoiParaLineMax = 299;    // characters of a [PARAk] line

char g_aoi_job_name[kAoiText];
// the last read's damaged value and the file it was in
ImportFault g_aoi_job_fault;
char g_aoi_job_fault_file[kPathSize];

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

// The largest magnitude of a job's real value (etch, stretch): no set-up
// reaches a million, and a larger one is damage.
constexpr double kAoiJobRealLimit = 1.0e6;
// Rectangles and points are in database units, within the database's limit.
constexpr std::int64_t kAoiJobCoordLimit = 715000000;

// The fields of a rect value ("a,b,c,d": fields after the fourth are not
// read, missing ones are 0) and of a point value ("x,y", "x," or "x").
constexpr FieldRecord kAoiJobRectFields = {nullptr, 1, -1};
constexpr FieldRecord kAoiJobPointFields = {nullptr, 1, 2};

// The line (from 1) of a key in a section of the file, matched without
// regard to case as the profile functions match; 0 when not found.
std::int32_t aoi_job_key_line(const char* path, const char* section, const char* key)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    auto trim = [](std::string t) {
        const std::size_t a = t.find_first_not_of(" \t\r");
        const std::size_t b = t.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    std::string line;
    int overlong = 0;
    std::int32_t number = 0, found = 0;
    bool inside = false;
    while (!found && import_read_line(f, &line, &overlong)) {
        ++number;
        const std::string t = trim(line);
        if (!t.empty() && t[0] == '[') {
            const std::size_t close = t.find(']');
            inside = close != std::string::npos && str_icompare(trim(t.substr(1, close - 1)).c_str(), section) == 0;
        } else if (inside) {
            const std::size_t eq = t.find('=');
            if (eq != std::string::npos && str_icompare(trim(t.substr(0, eq)).c_str(), key) == 0)
                found = number;
        }
    }
    std::fclose(f);
    return found;
}

struct AoiJobReader {
    const char* file;
    ImportFault* fault;  // the first damaged value; a read that met one fails

    // 0 for a missing key or an empty value
    int get(const char* section, const char* key, char* out, int size = kAoiText) const
    {
        return int(plat::GetPrivateProfileString(section, key, "", out, plat::DWORD(size), file));
    }
    // The key's value split into fields by commas, named for its faults.
    int fields(const char* section, const char* key, Fields* f, const FieldRecord* counts) const
    {
        char v[kAoiText];
        if (!get(section, key, v))
            return 0;
        f->fault = fault;
        f->file = file;
        f->record = section;
        f->line = aoi_job_key_line(file, section, key);
        fields_split(f, v, FieldSyntax::kCommas);
        return counts ? fields_check(f, counts) : 1;
    }
    // A value of one field; 0 when missing or damaged (the damage noted).
    int one_field(const char* section, const char* key, Fields* f) const
    {
        static constexpr FieldRecord kOne = {nullptr, 1, 1};
        return fields(section, key, f, &kOne);
    }
    bool damaged() const { return fault->what[0] != '\0'; }
    int get_int(const char* section, const char* key, int* out) const
    {
        Fields f;
        std::int32_t v = 0;
        if (!one_field(section, key, &f) || !field_int(&f, 0, key, &v))
            return 0;
        *out = v;
        return 1;
    }
    // A missing key gives def; a damaged one is noted and gives def too, and
    // the read fails.
    int get_int_or(const char* section, const char* key, int def) const
    {
        int v = def;
        return get_int(section, key, &v) ? v : def;
    }
    int get_count(const char* section, const char* key, int* out) const
    {
        Fields f;
        std::int64_t v = 0;
        if (!one_field(section, key, &f) || !field_int_in(&f, 0, key, 0, INT32_MAX, &v))
            return 0;
        *out = int(v);
        return 1;
    }
    int get_float(const char* section, const char* key, float* out) const
    {
        Fields f;
        double v = 0;
        if (!one_field(section, key, &f) || !field_real(&f, 0, key, &v))
            return 0;
        if (std::fabs(v) > kAoiJobRealLimit)
            return field_fault(&f, 0, key, "is beyond a million");
        *out = float(v);
        return 1;
    }
    int get_angle(const char* section, const char* key, double* out) const
    {
        Fields f;
        return one_field(section, key, &f) && field_angle(&f, 0, key, out);
    }
    int coord(Fields* f, int i, const char* key, std::int32_t* out) const
    {
        std::int64_t v = 0;
        if (!field_int_in(f, i, key, -kAoiJobCoordLimit, kAoiJobCoordLimit, &v))
            return 0;
        *out = std::int32_t(v);
        return 1;
    }
    // "a,b,c,d": missing fields 0, fields after the fourth not read
    int get_rect(const char* section, const char* key, Box* out) const
    {
        Fields f;
        if (!fields(section, key, &f, &kAoiJobRectFields))
            return 0;
        std::int32_t v[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4 && i < fields_count(&f); ++i)
            if (!coord(&f, i, key, &v[i]))
                return 0;
        *out = Box{v[0], v[1], v[2], v[3]};
        return 1;
    }
    // "x,y"; "x," and "x" give y = x
    int get_point(const char* section, const char* key, std::int32_t* x, std::int32_t* y) const
    {
        Fields f;
        std::int32_t a = 0, b = 0;
        if (!fields(section, key, &f, &kAoiJobPointFields) || !coord(&f, 0, key, &a))
            return 0;
        if (field_present(&f, 1) && !coord(&f, 1, key, &b))
            return 0;
        *x = a;
        *y = field_present(&f, 1) ? b : a;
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
    if (!r.get_count(sec, "NumShapes", &count))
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
        const int have_x = r.get_int(shape, "AlignFrameX", &ax);
        const int have_y = r.get_int(shape, "AlignFrameY", &ay);
        if (r.damaged())
            return 0;
        if (have_x && have_y) {
            area->align_frame[0] = ax;
            area->align_frame[1] = ay;
        }
        aoi_scan_area_set_origin(l, area, rect.minx, rect.maxy, rect.maxx, rect.miny);
        area->rect = rect;
        area->number = m;
        if (!aoi_scan_area_tile(l, area))
            return 0;
        const int zones = r.get_int_or(shape, "Number Of Ezs", 0);
        if (r.damaged())
            return 0;
        for (int k = 1; k <= zones; ++k) {
            char ez[64];
            std::snprintf(ez, sizeof ez, "%sEZ%d", shape, k);
            AoiZone* zone = aoi_zone_new();
            plist_push(area->zones, zone);
            if (!r.get_rect(ez, "Ez Rect", &zone->rect))
                return 0;
            zone->flag = r.get_int_or(ez, "Ez_SRFlag", 0);
            if (r.damaged())
                return 0;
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
    if (r.damaged())
        return 0;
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

// A damaged value fails the read (noted in the reader); a missing one is 0.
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
        double degrees = 0;
        if (!r.get_point(sec, "Slave_ref_pt", &x, &y) || !r.get(sec, "Slave_rot_angle", angle) ||
            !r.get_angle(sec, "Slave_rot_angle", &degrees))
            return;
        aoi_sr_add_image(sr, x, y, degrees);
    }
}

int aoi_job_read_body(const AoiJobReader& r, AoiJob* job, int* total)
{
    if (!r.get("PCB", "PCB_NAME", job->pcb_name) || !r.get("PCB", "PCB_PATH", job->pcb_path, kAoiPathText))
        return 0;
    r.get("JOB_DESCRIPTION", "Job_description", job->description);
    if (!r.get_count("TOTALLAYER", "TOTAL_LAYER_INCLUDED", total))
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
    if (r.damaged())
        return 0;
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

const ImportFault* aoi_job_read_fault() { return &g_aoi_job_fault; }

const char* aoi_job_read_fault_file() { return g_aoi_job_fault_file; }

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
    g_aoi_job_fault = ImportFault{};
    str_copy_n(g_aoi_job_fault_file, path, kPathSize);
    AoiJobReader r{path, &g_aoi_job_fault};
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
