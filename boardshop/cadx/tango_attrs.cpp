// Attributes, plane areas and dimensions of a Tango PRO / ACCEL EDA import:
// the reference-designator and type texts of footprints and placed
// components, the areas of negative plane layers with their border lines,
// and the drawn objects of dimensions.
#include <cmath>
#include <cstring>

#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

constexpr int kTangoNegPlane = 2;

// An attribute point into the component's frame: turned by minus the
// rotation, then y negated for mirror mode 1 and x for mode 2; each part
// truncated toward zero.
DbPoint tango_point_to_component(std::int32_t x, std::int32_t y, double rotation, int mirror)
{
    const double r = geo_deg_to_rad(-rotation);
    const double c = std::cos(r), s = std::sin(r);
    auto px = std::int32_t(std::int64_t(x * c - y * s));
    auto py = std::int32_t(std::int64_t(x * s + y * c));
    if (mirror == 1)
        py = -py;
    else if (mirror == 2)
        px = -px;
    return DbPoint{px, py};
}

// The rest of an attribute after the object just opened.
int tango_attr_skip(AccelReader* reader)
{
    if (accel_skip_object(reader) != kAccelOk)
        return kAccelError;
    return accel_skip_object(reader);
}

}  // namespace

int tango_read_attr(AccelReader* reader, const char* label1, const char* label2, ListHead* list1, ListHead* list2,
                    double rotation, int mirror_mode, LayerRec* layer)
{
    TextStyle style = g_tango.text_template;
    style.just = 17;
    char name[kAccelTextBytes + 1], value[kAccelTextBytes + 1];
    const int named = accel_read_string(reader, name, sizeof name);
    if (named != kAccelOk)
        return named;
    if (accel_read_string(reader, value, sizeof value) != kAccelOk)
        return accel_close_object(reader);
    // the optional objects, each only where it is the next one
    static const int kStages[] = {kAoPt, kAoRotation, kAoIsflipped, kAoIsvisible, kAoJustify};
    std::int32_t x = 0, y = 0;
    double angle = 0.0;
    int point_given = 0, flip_given = 0, flipped = 0, visible = 0;
    int object = kAccelObjUnknown;
    int next = accel_next_object(reader, &object);
    for (int stage : kStages) {
        if (next != kAccelOk || object != stage)
            continue;
        int status = kAccelOk;
        if (stage == kAoPt) {
            status = accel_read_point(reader, &x, &y);
            point_given = 1;
        } else if (stage == kAoRotation) {
            status = accel_read_angle(reader, &angle);
        } else if (stage == kAoIsflipped) {
            status = accel_read_bool(reader, &flipped);
            flip_given = 1;
        } else if (stage == kAoIsvisible) {
            status = accel_read_bool(reader, &visible);
        } else {
            int keyword = kAccelKeyUnknown;
            status = accel_read_keyword(reader, &keyword);
            const int code = status == kAccelOk ? tango_justify_code(keyword) : -1;
            if (code == -1) {
                accel_message(kAccelImportModule, 167, kSeverityError, reader->line);
                return kAccelError;
            }
            style.just = std::uint16_t(code);
        }
        if (status != kAccelOk || accel_close_object(reader) != kAccelOk)
            return kAccelError;
        next = accel_next_object(reader, &object);
    }
    if (next == kAccelUnexpected)
        return kAccelOk;  // the attribute ended without a text style
    if (next != kAccelOk)
        return kAccelError;
    if (object != kAoTextstyleref)
        return tango_attr_skip(reader);
    char style_name[kTangoStyleNameBytes];
    if (accel_read_string(reader, style_name, sizeof style_name) != kAccelOk) {
        accel_message(kAccelImportModule, 212, kSeverityError, reader->line);
        return kAccelError;
    }
    TangoTextStyle* text_style = tango_find_text_style(style_name);
    if (!text_style) {
        accel_message(kAccelImportModule, 210, kSeverityError, reader->line);
        return kAccelError;
    }
    if (accel_close_object(reader) != kAccelOk || accel_skip_object(reader) != kAccelOk)
        return kAccelError;
    style.flags = flipped ? 5 : 4;
    style.font = text_style->font;
    style.height = text_style->height;
    style.angle = angle;
    const DrawAttr attr{layer, text_style->stroke_aperture, 1, -1};
    if (!visible)
        return kAccelOk;
    ListHead* list = nullptr;
    const char* label = nullptr;
    if (std::strcmp(name, "RefDes") == 0) {
        list = list1;
        label = label1;
    } else if (std::strcmp(name, "Type") == 0) {
        list = list2;
        label = label2;
    }
    if (!list)
        return kAccelOk;
    auto* first = static_cast<Item*>(list->first);
    const bool on_text = first && (first->kind & 63) == kItemText &&
                         (!point_given || (x == first->u.text.x && y == first->u.text.y));
    DbPoint at{x, y};
    if (on_text) {
        at = DbPoint{first->u.text.x, first->u.text.y};
        if (flip_given && mirror_mode != 0)
            style.flags ^= kStyleMirror;
    } else {
        at = tango_point_to_component(x, y, rotation, mirror_mode);
    }
    style.angle = sel_angle_normalize(mirror_mode != 0 ? rotation + angle : angle - rotation);
    const char* text = value[0] == '\0' || value[0] == ' ' ? (label ? label : "") : value;
    itm_list_delete_all(reader->app, list, 0);
    if (!itm_add_text(reader->app, list, text, at.x, at.y, at.x, at.y, &style, &attr, nullptr, 0)) {
        accel_message(kAccelImportModule, 150, kSeverityError, reader->line);
        return kAccelNoMemory;
    }
    return kAccelOk;
}

int tango_read_plane_obj(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    if (!layer || layer->type != kTangoNegPlane) {
        accel_message(kAccelImportModule, 261, kSeverityError, layer ? layer->name : "");
        return kAccelError;
    }
    int width = -1;
    if (accel_expect_object(reader, kAoWidth) != kAccelOk || accel_read_width_aperture(reader, &width) != kAccelOk) {
        accel_message(kAccelImportModule, 262, kSeverityError, reader->line);
        return kAccelError;
    }
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    if (accel_expect_one_of(reader, kAoPlaneoutline, kAoPcbpoly) != kAccelOk) {
        accel_message(kAccelImportModule, 362, kSeverityError, reader->line);
        return kAccelError;
    }
    ListHead* outline = nullptr;
    NetRec* outline_net = nullptr;
    if (tango_read_vertices(reader, &outline, &outline_net) != kAccelOk)
        return kAccelError;
    NetRec* net = nullptr;
    int object = kAccelObjUnknown;
    const int next = accel_next_object(reader, &object);
    int status = kAccelOk;
    if (next == kAccelOk) {
        if (object == kAoNetnameref)
            tango_read_net_name(reader, &net);
        status = accel_close_object(reader) == kAccelOk ? accel_skip_object(reader) : kAccelError;
    } else if (next != kAccelUnexpected) {
        status = kAccelError;
    }
    if (status != kAccelOk) {
        vtx_list_free(outline, 1);
        return status;
    }
    ListHead* border = geo_vertex_list_copy(outline);
    Item* area = tango_add_polygon(reader->app, list, 1, net, outline, layer, 2, indexed);
    const DrawAttr attr{layer, width, 1, -1};
    Item* line = area && border ? itm_add_line(reader->app, list, border, &attr, net, 1) : nullptr;
    if (!line) {
        if (border && !area)
            vtx_list_free(border, 1);
        accel_message(kAccelImportModule, 150, kSeverityError, reader->line);
        return kAccelNoMemory;
    }
    return kAccelOk;
}

namespace {

// One "DIMGRAPHIC": its drawn object, read to the end of the graphic.
int tango_read_dim_graphic(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    int object = kAccelObjUnknown;
    const int next = accel_next_object(reader, &object);
    if (next == kAccelUnexpected)
        return kAccelOk;
    if (next != kAccelOk)
        return kAccelError;
    int status = kAccelOk;
    switch (object) {
    case kAoArc: status = tango_read_arc(reader, list, layer, indexed); break;
    case kAoField: status = tango_read_field(reader, list, layer, indexed); break;
    case kAoLine: status = tango_read_line(reader, list, layer, indexed); break;
    case kAoPcbpoly:
    case kAoPoly: status = tango_read_poly(reader, list, layer, indexed, nullptr); break;
    case kAoText: status = tango_read_text(reader, list, layer, indexed); break;
    default:
        accel_message(kAccelImportModule, 222, kSeverityError, reader->line);
        return kAccelError;
    }
    if (status != kAccelOk)
        return status;
    return accel_skip_object(reader);
}

// One of the three graphics groups of a dimension: its "DIMGRAPHICS".
int tango_read_dim_group(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    int object = kAccelObjUnknown;
    if (accel_next_object(reader, &object) != kAccelOk) {
        accel_message(kAccelImportModule, 223, kSeverityError, reader->line);
        return kAccelError;
    }
    if (object != kAoDimgraphics)
        return tango_attr_skip(reader);
    for (;;) {
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            return accel_skip_object(reader);  // the rest of the group
        if (next != kAccelOk)
            return kAccelError;
        const int status = object == kAoDimgraphic ? tango_read_dim_graphic(reader, list, layer, indexed)
                                                   : accel_skip_object(reader);
        if (status != kAccelOk)
            return status;
    }
}

}  // namespace

int tango_read_dimension(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        const bool graphics =
            object == kAoDimdimlinegraphics || object == kAoDimextlinegraphics || object == kAoDimtextgraphics;
        const int status = graphics ? tango_read_dim_group(reader, list, layer, indexed) : accel_skip_object(reader);
        if (status != kAccelOk)
            return status;
    }
}
