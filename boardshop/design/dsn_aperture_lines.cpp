// Line readers shared by the aperture sections and the panel code: one line
// of the older aperture-list form, one GAP aperture line, and a counted list
// of pad records.
#include "design/design.h"

#include <cstdio>
#include <string_view>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

constexpr int kDalLineChars = 261;     // 260 characters and the terminator
constexpr int kDalPadFields = 6;
constexpr int kDalV1Fields = 8;        // D-code, name, x:y, a number, selector, name, x:y, angle

// A size pair "x:y" of an older aperture line: two whole numbers the
// database holds.
int dal_size_pair(Fields* f, int i, const char* name, std::int32_t* x, std::int32_t* y)
{
    const std::string_view t = field_view(f, i);
    const std::size_t colon = t.find(':');
    std::int32_t a = 0, b = 0;
    if (colon == std::string_view::npos || !field_parse_int32(t.substr(0, colon), kFieldIntegerStrict, &a)
        || !field_parse_int32(t.substr(colon + 1), kFieldIntegerStrict, &b))
        return field_fault(f, i, name, "is not a size pair x:y of whole numbers");
    if (!import_coord_ok(a) || !import_coord_ok(b))
        return field_fault(f, i, name, "lies beyond the database");
    *x = a;
    *y = b;
    return 1;
}

}  // namespace

int dsn_read_aperture_line_old(std::FILE* stream, const char* line, long at, DsnOldAperture* out)
{
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = "aperture";
    // D-code, shape name, size pair, then two integers taken and not used
    std::int32_t spare = 0;
    int ok = fields_split(&f, line, FieldSyntax::kBlanks) && fields_expect(&f, 3, 5)
             && field_int(&f, 0, "D-code", &out->dcode) && field_name(&f, 1, "shape", out->shape, sizeof out->shape)
             && dal_size_pair(&f, 2, "size", &out->x, &out->y);
    for (int i = 3; ok && i < fields_count(&f); ++i)
        ok = field_int(&f, i, "value", &spare);
    if (ok && apt_index_of_dcode(out->dcode) < 0)
        ok = field_fault(&f, 0, "D-code", "is no D-code of the table");
    if (ok && apt_type_of_name(out->shape) < 0)
        ok = field_fault(&f, 1, "shape", "is no aperture shape");
    if (!ok)
        dsn_fault_at(stream, at, "%s", fault.what);
    return ok;
}

int dsn_read_aperture_line_v1(AppState* app, std::FILE* stream)
{
    char line[kDalLineChars];
    const long at = stream ? std::ftell(stream) : 0;
    if (!dsn_read_line(line, sizeof line, stream))
        return -1;
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = "aperture";
    std::int32_t dcode = 0, spare = 0, selector = 0;
    char name1[kDalLineChars] = "";
    char name2[kDalLineChars] = "";
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double angle = 0.0;
    int ok = fields_split(&f, line, FieldSyntax::kBlanks) && fields_expect(&f, kDalV1Fields, kDalV1Fields)
             && field_int(&f, 0, "D-code", &dcode) && field_name(&f, 1, "shape", name1, sizeof name1)
             && dal_size_pair(&f, 2, "size", &x1, &y1) && field_int(&f, 3, "value", &spare)
             && field_int(&f, 4, "selector", &selector) && field_name(&f, 5, "second shape", name2, sizeof name2)
             && dal_size_pair(&f, 6, "second size", &x2, &y2) && field_angle(&f, 7, "angle", &angle);
    const int index = apt_index_of_dcode(dcode);
    if (ok && index < 0)
        ok = field_fault(&f, 0, "D-code", "is no D-code of the table");
    if (ok && apt_type_of_name(selector == 0 ? name1 : name2) < 0)
        ok = field_fault(&f, selector == 0 ? 1 : 5, "shape", "is no aperture shape");
    if (!ok) {
        dsn_fault_at(stream, at, "%s", fault.what);
        return 0;
    }
    const char* name = selector == 0 ? name1 : name2;
    const std::int32_t sx = selector == 0 ? x1 : x2;
    const std::int32_t sy = selector == 0 ? y1 : y2;
    if (selector == 0)
        angle = 0.0;
    const int type = apt_type_of_name(name);
    if (!app || !app->apertures)
        return 0;
    return apt_table_define(app->apertures, index, type, sx, sy, angle, 0, type == 6 ? name : "", cap_library(app, 0));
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
