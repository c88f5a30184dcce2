// Drawn objects of a Tango PRO / ACCEL EDA "LAYERCONTENTS": point lists,
// lines, arcs and polygons made into the design's items on the layer the
// layer map gives, in the net they name or in the given list.
#include <climits>
#include <cmath>
#include <utility>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// 63500 / 5 gives 12700 database units to the mil.
constexpr std::int32_t kTangoDefaultWidth = 63500;  // 5 mil, for lines and arcs without a width

// Returns kAccelError whatever the severity, so a caller can report and fail in one return.
// Callers that need another status put this call on the left of a comma and the status on the
// right.
int tango_line_message(AccelReader* reader, int number, int severity)
{
    accel_message(kAccelImportModule, number, severity, reader->line);
    return kAccelError;
}

// A "PT" appended to the vertex list; 2 after message 150 when it cannot be.
int tango_read_vertex(AccelReader* reader, ListHead* vertices)
{
    std::int32_t x = 0, y = 0;
    const int status = accel_read_point(reader, &x, &y);
    if (status == kAccelOk && !vtx_append(vertices, x, y, 0))
        return (tango_line_message(reader, 150, kSeverityError), kAccelNoMemory);
    return status;
}

// The list an item goes into: its net's own list, or the one given.
ListHead* tango_target(ListHead* list, NetRec* net) { return net ? net_items(net) : list; }

// The message is only a warning and its returned status is dropped, so the object is still made.
// The aperture is looked up before it is added, which lets objects without a width share one table
// entry.
int tango_default_width(AccelReader* reader, int message)
{
    tango_line_message(reader, message, kSeverityWarning);
    return apt_table_find_or_add_shape(reader->app->apertures, 1, kTangoDefaultWidth, kTangoDefaultWidth, 0.0,
                                       nullptr, nullptr);
}

}  // namespace

// On a failed read *net keeps its old value; after a failed lookup it is null. Either way the
// caller gets kAccelError.
int tango_read_net_name(AccelReader* reader, NetRec** net)
{
    char name[kAccelTextBytes + 1];
    if (accel_read_string(reader, name, sizeof name) != kAccelOk)
        return kAccelError;
    name[53] = '\0';  // the net-name normaliser reads at most 53 characters
    cad_short_net_name(name);
    *net = tango_find_or_add_net(reader->app, name);
    return *net ? kAccelOk : kAccelError;
}

// Brings an angle into 0 to 360 with both ends kept: 360 stays 360 and is not folded to 0, while
// 450 becomes 90 and 720 becomes 0.
double tango_angle_range(double degrees)
{
    if (degrees >= 0.0 && degrees <= 360.0)
        return degrees;
    // fmod keeps the sign of its first argument, so -90 stays -90 here and needs the added turn to
    // become 270.
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a;
}

// Mirrors left to right about the middle of the points' own x range, so the outline keeps its
// place. With x values 100, 300 and 400, low + high is 500 and they become 400, 200 and 100. The
// list order is unchanged, so an outline's turning sense is reversed.
void tango_mirror_vertices(ListHead* vertices)
{
    // 64 bits because low + high can pass the 32-bit range even though each new x lies between low
    // and high and fits again. With an empty list neither loop runs and these start values are
    // never added.
    std::int64_t low = LLONG_MAX, high = LLONG_MIN;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        low = v->x < low ? v->x : low;
        high = v->x > high ? v->x : high;
    }
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        v->x = std::int32_t(low + high - v->x);
}

// Takes over the vertex list: it is freed here when it has no orientation and otherwise handed on,
// so the caller must not use it after the call, even when null comes back.
Item* tango_add_polygon(AppState* app, ListHead* list, int orientation, NetRec* owner, ListHead* vertices,
                        LayerRec* layer, int subtype, int indexed)
{
    const int sense = poly_orientation(vertices);
    if (sense == 0) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    // The item is stored with the orientation asked for, so the points must be put in that order
    // first; a mirrored outline may well arrive the other way round.
    if (sense != orientation)
        poly_reverse_vertices(vertices);
    const DrawAttr attr{layer, -1, 1, 0};
    return itm_add_poly(app, tango_target(list, owner), vertices, &attr, orientation, subtype, owner, indexed);
}

// *out is set only with kAccelOk, and the list is then the caller's. kAccelNoArea means the object
// was read without error but gives no outline, which callers can tell from a real failure.
int tango_read_vertices(AccelReader* reader, ListHead** out, NetRec** net)
{
    *out = nullptr;
    *net = nullptr;
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return tango_line_message(reader, 150, kSeverityError);
    int flipped = 0;
    int status = kAccelOk;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        // Finding no further child object is the normal end of the loop, so status stays kAccelOk.
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk) {
            status = kAccelError;
            break;
        }
        // The flag is only noted here, because points may still follow it and the mirror needs the
        // full x range.
        if (object == kAoIsflipped) {
            status = accel_read_bool(reader, &flipped);
        } else if (object == kAoNetnameref || object == kAoTienetvalue) {
            status = tango_read_net_name(reader, net);
        } else if (object == kAoPt) {
            status = tango_read_vertex(reader, vertices);
        } else if (object != kAoFillets && object != kAoIscoppertie) {
            status = tango_line_message(reader, 131, kSeverityError);
        }
        // Each child is closed before the next is looked for; this also ends the fillet and
        // copper-tie objects, whose values are not read.
        if (status == kAccelOk && accel_close_object(reader) != kAccelOk)
            status = kAccelError;
        if (status != kAccelOk)
            break;
    }
    if (status != kAccelOk || vtx_count(vertices) == 0) {
        vtx_list_free(vertices, 1);
        return status != kAccelOk ? status : kAccelNoArea;
    }
    if (flipped)
        tango_mirror_vertices(vertices);
    poly_close_vertices(vertices);
    if (poly_orientation(vertices) == 0) {
        vtx_list_free(vertices, 1);
        return kAccelNoArea;
    }
    *out = vertices;
    return kAccelOk;
}

// An outline without area still returns kAccelOk, with *made null, so a caller that wants the item
// must test the pointer as well as the status.
int tango_read_poly(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed, Item** made)
{
    if (made)
        *made = nullptr;
    ListHead* vertices = nullptr;
    NetRec* net = nullptr;
    const int status = tango_read_vertices(reader, &vertices, &net);
    if (status == kAccelNoArea)
        return kAccelOk;
    if (status != kAccelOk)
        return status;
    Item* item = tango_add_polygon(reader->app, list, 1, net, vertices, layer, 0, indexed);
    if (!item)
        return (tango_line_message(reader, 150, kSeverityError), kAccelNoMemory);
    if (made)
        *made = item;
    return kAccelOk;
}

int tango_read_line(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    DrawAttr attr{layer, -1, 1, -1};
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return (tango_line_message(reader, 150, kSeverityError), kAccelNoMemory);
    NetRec* net = nullptr;
    int flipped = 0, width_given = 0;
    int status = kAccelOk;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk) {
            status = kAccelError;
            break;
        }
        switch (object) {
        case kAoDimensionref: break;
        case kAoIsflipped: status = accel_read_bool(reader, &flipped); break;
        case kAoNetnameref: status = tango_read_net_name(reader, &net); break;
        case kAoPt: status = tango_read_vertex(reader, vertices); break;
        // Kept in its own flag so that the default aperture, with its warning, is sought only
        // after all children are read.
        case kAoWidth:
            status = accel_read_width_aperture(reader, &attr.dcode);
            width_given = status == kAccelOk;
            break;
        default: status = tango_line_message(reader, 326, kSeverityError); break;
        }
        if (status == kAccelOk && accel_close_object(reader) != kAccelOk)
            status = kAccelError;
        if (status != kAccelOk)
            break;
    }
    if (status != kAccelOk) {
        vtx_list_free(vertices, 1);
        return status;
    }
    if (!width_given)
        attr.dcode = tango_default_width(reader, 327);
    if (flipped)
        tango_mirror_vertices(vertices);
    // a line item needs two points: fewer make nothing
    if (vtx_count(vertices) < 2) {
        vtx_list_free(vertices, 1);
        return kAccelOk;
    }
    // the vertices belong to the item maker from here, made or not
    if (!itm_add_line(reader->app, tango_target(list, net), vertices, &attr, net, indexed))
        return (tango_line_message(reader, 150, kSeverityError), kAccelNoMemory);
    return kAccelOk;
}

// There is no vertex list to free here, so errors return straight from the loop. The single point
// is the centre, and a repeated child replaces the earlier value.
int tango_read_arc(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    DrawAttr attr{layer, -1, 1, -1};
    NetRec* net = nullptr;
    std::int32_t cx = 0, cy = 0, radius = 0;
    double start = 0, sweep = 0;
    int flipped = 0, width_given = 0;
    int given = 0;  // bits: 1 centre, 2 radius, 4 start, 8 sweep
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        switch (object) {
        case kAoDimensionref: break;
        case kAoIsflipped: status = accel_read_bool(reader, &flipped); break;
        case kAoNetnameref: status = tango_read_net_name(reader, &net); break;
        case kAoPt:
            status = accel_read_point(reader, &cx, &cy);
            given |= status == kAccelOk ? 1 : 0;
            break;
        case kAoRadius:
            status = accel_read_number(reader, &radius);
            given |= status == kAccelOk ? 2 : 0;
            break;
        case kAoStartangle:
            status = accel_read_angle(reader, &start);
            given |= status == kAccelOk ? 4 : 0;
            break;
        case kAoSweepangle:
            status = accel_read_angle(reader, &sweep);
            given |= status == kAccelOk ? 8 : 0;
            break;
        case kAoWidth:
            status = accel_read_width_aperture(reader, &attr.dcode);
            width_given = status == kAccelOk;
            break;
        default: return tango_line_message(reader, 126, kSeverityError);
        }
        if (status != kAccelOk)
            return tango_line_message(reader, 128, kSeverityError);
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    // 15 is 1 + 2 + 4 + 8, all four parts read. An arc lacking its start angle reaches 11 and is
    // refused; net, width and flip may be absent.
    if (given != 15)
        return tango_line_message(reader, 128, kSeverityError);
    if (!width_given)
        attr.dcode = tango_default_width(reader, 127);
    start = tango_angle_range(start);
    // Mirrored about the vertical line through the centre, so cx stays. Start 30 with sweep 60
    // becomes start 150 with sweep -60, ending at 90; the swap below then gives the item 90 to
    // 150.
    if (flipped) {
        start = tango_angle_range(180.0 - start);
        sweep = -sweep;
    }
    // The sum may leave the range: start 300 with sweep 90 gives 390, brought back to 30.
    const double end = tango_angle_range(start + sweep);
    DbPoint from = cad_polar_point(cx, cy, radius, geo_deg_to_rad(start));
    DbPoint to = cad_polar_point(cx, cy, radius, geo_deg_to_rad(end));
    // the item runs counter-clockwise: a clockwise sweep is given from its end
    if (sweep < 0)
        std::swap(from, to);
    if (!itm_add_arc(reader->app, tango_target(list, net), cx, cy, radius, from.x, from.y, to.x, to.y, &attr, net,
                     indexed))
        return (tango_line_message(reader, 150, kSeverityError), kAccelNoMemory);
    return kAccelOk;
}
