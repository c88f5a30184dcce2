// GenCAD import: "$PADS" as apertures, "$PADSTACKS" as padstacks and
// "$SHAPES" as footprints with their pins, fiducials and outlines.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Turns GenCAD pads, padstacks and shapes into apertures, padstacks and footprints, handling the
// records that gencad_section passes to each reader's callback. The sections build on one another
// through the name lists in g_gencad: a padstack looks its pads up there, and a shape's pin looks
// up pads and then padstacks, so the definitions have to be read before their users. A padstack or
// shape spans several records, so it is held open in a local struct and committed when the next
// one starts or the section ends without failure. The shape list and the custom aperture counter
// last until gencad_shapes_free.
constexpr int kGcsRound = 1;
constexpr int kGcsRectangle = 3;
constexpr int kGcsTarget = 4;
constexpr int kGcsCustom = 6;
constexpr int kGcsDonut = 7;
constexpr int kGcsOctagon = 8;
constexpr int kGcsOblong = 9;
constexpr int kGcsHexagon = 18;
// 12700 database units make one mil, so 50 mils come to 635000.
constexpr std::int32_t kGcsFiducialSize = 635000;  // 50 mils
// A pin of this kind carries an aperture index and no padstack; the kind below carries a padstack
// and -1 as its index.
constexpr int kGcsPinPad = 1;
constexpr int kGcsPinPadstack = 2;

int g_gcs_cap_counter = 0;

// Only the vertices count. With no points the inverted start box comes back, so width and height
// are each -1.
Box gcs_extent(const GencadOutline& outline)
{
    Box box{0, 0, -1, -1};
    // The first vertex sets all four sides. Without the flag, a figure lying wholly at x of 500 or
    // more would keep minx at 0.
    bool first = true;
    for (int i = 0; i < outline.count; ++i)
    for (VertexNode* v = vtx_first(outline.figures[i].points); v; v = vtx_next(v)) {
        if (first || v->x < box.minx)
            box.minx = v->x;
        if (first || v->x > box.maxx)
            box.maxx = v->x;
        if (first || v->y < box.miny)
            box.miny = v->y;
        if (first || v->y > box.maxy)
            box.maxy = v->y;
        first = false;
    }
    return box;
}

// an aperture of the type and sizes found or added (a Donut's second size is
// its hole)
int gcs_sized(AppState* app, int type, std::int32_t x, std::int32_t y)
{
    // A hexagon is built as a temporary aperture and matched against the table; the temporary is
    // deleted either way and only the index leaves.
    if (type != kGcsHexagon)
        return apt_table_find_or_add_shape(app->apertures, type, x, y, 0.0, nullptr, nullptr);
    Aperture* aperture = apt_create(type);
    if (!aperture)
        return -1;
    apt_set_size_x(aperture, x);
    apt_set_size_y(aperture, y);
    const int index = apt_table_find_or_add(app->apertures, aperture);
    apt_delete(aperture);
    return index;
}

// a custom aperture holding each figure of the outline as a polygon; an
// equal one reused
int gcs_custom(AppState* app, const GencadOutline& outline, const Box& box)
{
    LibList* caps = cap_library(app, 0);
    char name[kCapNameBytes];
    // The counter moves on with every try, so if CadxCAP0 is taken the next name tested is
    // CadxCAP1.
    do
        std::snprintf(name, sizeof name, "CadxCAP%d", g_gcs_cap_counter++);
    while (cap_find(caps, name));
    CapRec* cap = cap_add(caps, name);
    if (!cap)
        return -1;
    // The points are copied into new rings because the outline still belongs to the caller, who
    // frees it afterwards.
    for (int i = 0; i < outline.count; ++i) {
        ListHead* ring = vtx_list_new();
        if (!ring)
            return -1;
        for (VertexNode* v = vtx_first(outline.figures[i].points); v; v = vtx_next(v))
            vtx_append(ring, v->x, v->y, 0);
        DrawAttr attr{app->attr ? app->attr->layer : nullptr, 0, 0, 0};
        // The ring is freed here only when the append fails; after a success it belongs to the
        // cap's geometry.
        if (!itm_poly_append(cap->geometry, ring, &attr, 0, 0)) {
            vtx_list_free(ring, 1);
            return -1;
        }
    }
    // This has to wait until all figures are in, since the comparison is of finished caps. Use
    // only the reassigned cap from here on, as the new one may be gone.
    if (CapRec* older = cap_drop_if_duplicate(app, caps, cap))
        cap = older;
    Aperture* aperture = apt_create(kGcsCustom);
    if (!aperture)
        return -1;
    apt_set_cap(aperture, cap);
    // Both edges are counted: a box from 0 to 1000 gives 1001 here, while the plain shapes in
    // gcs_pad use the difference, 1000.
    apt_set_size_x(aperture, box.maxx - box.minx + 1);
    apt_set_size_y(aperture, box.maxy - box.miny + 1);
    apt_set_rotation(aperture, 0.0);
    const int index = apt_table_find_or_add(app->apertures, aperture);
    apt_delete(aperture);
    return index;
}

// One "PAD" record and the geometry after it; 0, or 1 after a message.
int gcs_pad(GencadReader* reader, const GencadRecord& pad, int* advanced)
{
    AppState* app = reader->app;
    // Taken before the geometry lines are read, so that messages name the line of the PAD record
    // and not one further down.
    const std::int32_t line = reader->line_number - 1;
    const int shape = gencad_pad_shape_code(pad.text_a ? pad.text_a : "");
    // the record's texts point into the line, which the geometry replaces
    char name[256];
    str_copy_n(name, pad.text1 ? pad.text1 : "", sizeof name);
    const std::int32_t drill = pad.size1;
    int aperture = -1;
    GencadRecord r;
    *advanced = 0;
    switch (shape) {
    case kGcPadRound:
    case kGcPadAnnular: {
        if (!gencad_next_line(reader) || gencad_parse_record(reader, kGcPads, &r) || r.keyword != kGcCircle) {
            accel_message(kGcImportModule, 1, 2, line);
            return 1;
        }
        // The CIRCLE record gives a radius; the apertures want a diameter.
        const std::int32_t d = 2 * r.size1;
        // An annular pad becomes a ring centred on the circle: d = 700000 gives an outer size of
        // 800000 and a hole of 600000, a ring 100000 wide. The products are formed in 64 bits
        // because d * 8 leaves 32 bits once d reaches 268435456.
        aperture = shape == kGcPadRound ? gcs_sized(app, kGcsRound, d, d)
                                        : gcs_sized(app, kGcsDonut, std::int32_t(std::int64_t(d) * 8 / 7), std::int32_t(std::int64_t(d) * 6 / 7));
        break;
    }
    case kGcPadRectangular:
        if (!gencad_next_line(reader) || gencad_parse_record(reader, kGcPads, &r) || r.keyword != kGcRectangle) {
            accel_message(kGcImportModule, 3, 2, line);
            return 1;
        }
        // Width and height may be negative, so their magnitudes are used: -400 by 300 becomes 400
        // by 300.
        aperture = gcs_sized(app, kGcsRectangle, r.size1 < 0 ? -r.size1 : r.size1, r.size2 < 0 ? -r.size2 : r.size2);
        break;
    case kGcPadFinger: case kGcPadHexagon: case kGcPadOctagon:
    case kGcPadBullet: case kGcPadPolygon: case kGcPadUnknown: {
        GencadOutline outline;
        // The failure branch below frees the outline even if no line could be read, so the count
        // must be valid before the first call.
        outline.count = 0;
        *advanced = 1;
        char what[300];
        str_format(what, sizeof what, "pad %s", name);
        // The order matters: each test relies on the one before it, and the first failure skips
        // the rest.
        if (!gencad_next_line(reader) || gencad_read_outline(reader, kGcPads, &outline) ||
            !gencad_outline_closed(reader, &outline, what)) {
            gencad_outline_free(&outline);
            accel_message(kGcImportModule, 2, 2, line);
            return 1;
        }
        // An outline without figures has no extent to size from. Finger, hexagon and octagon each
        // have their own message; the other shapes share the general one.
        if (!outline.count) {
            const int message = shape == kGcPadFinger ? 13 : shape == kGcPadHexagon ? 14 : 54;
            if (shape == kGcPadFinger || shape == kGcPadHexagon || shape == kGcPadOctagon) {
                accel_message(kGcImportModule, message, 2, line);
                return 1;
            }
            accel_message(kGcImportModule, 2, 2, line);
            return 1;
        }
        const Box box = gcs_extent(outline);
        const std::int32_t w = box.maxx - box.minx, h = box.maxy - box.miny;
        // Finger, hexagon and octagon keep only the width and height of their outline. Bullet,
        // polygon and unknown shapes keep the figures themselves as a custom aperture.
        if (shape == kGcPadFinger)
            aperture = gcs_sized(app, kGcsOblong, w, h);
        else if (shape == kGcPadHexagon)
            aperture = gcs_sized(app, kGcsHexagon, w, h);
        else if (shape == kGcPadOctagon)
            aperture = gcs_sized(app, kGcsOctagon, w, h);
        else
            aperture = gcs_custom(app, outline, box);
        gencad_outline_free(&outline);
        if (aperture < 0 && shape != kGcPadFinger && shape != kGcPadHexagon && shape != kGcPadOctagon)
            return 1;
        break;
    }
    default:
        accel_message(kGcImportModule, 32, 2, line);
        return 1;
    }
    // The name is entered last, so a pad that returned early above can't be found by later
    // sections.
    return gencad_name_add(&g_gencad.pads, name, nullptr, aperture, 0, drill) ? 2 : 0;
}

}  // namespace

int gencad_read_pads(GencadReader* reader)
{
    return gencad_section(reader, kGcPads, [&](const GencadRecord& r, int* advanced) -> int {
        if (r.keyword != kGcPad)
            return gencad_pass_over(reader, kGcPads);
        return gcs_pad(reader, r, advanced);
    });
}

// ---- "$PADSTACKS" ----------------------------------------------------------

namespace {

// The padstack being collected. Layers and attributes gather in work; the drill waits in its own
// field until the commit. open is set from a PADSTACK record until that commit.
struct GcsStack {
    Padstack work;
    char name[64];
    std::int32_t drill;
    int open;
};

int gcs_stack_commit(AppState* app, GcsStack* s)
{
    // Makes the call harmless for the first PADSTACK record and for a section that has none.
    if (!s->open)
        return 0;
    s->open = 0;
    if (s->drill > 0)
        pst_set_drill_size(app, s->drill, &s->work);
    Padstack* padstack = pst_find_or_add(app, &s->work, s->name);
    // a padstack of no layer and no drill (a pad of paste only) equals the
    // table's blank entries: it is taken, or the next padstack made would
    // fill the same entry under its pins
    if (padstack)
        padstack->in_use = 1;
    // Releasing and initialising again gives the next PADSTACK an empty work area with none of
    // this one's layers.
    pst_release(&s->work);
    pst_init(&s->work);
    return gencad_name_add(&g_gencad.padstacks, s->name, padstack, -1, 0, s->drill) ? 2 : 0;
}

}  // namespace

int gencad_read_padstacks(GencadReader* reader)
{
    AppState* app = reader->app;
    GcsStack s{};
    pst_init(&s.work);
    int result = gencad_section(reader, kGcPadstacks, [&](const GencadRecord& r, int*) -> int {
        switch (r.keyword) {
        case kGcPadstack:
            // A new header ends the padstack before it, which must be stored before its name and
            // drill are overwritten.
            if (const int failed = gcs_stack_commit(app, &s))
                return failed;
            str_copy_n(s.name, r.text1 ? r.text1 : "", sizeof s.name);
            // A negative drill counts as none, and the commit sets a drill size only above 0.
            s.drill = r.size1 < 0 ? 0 : r.size1;
            s.open = 1;
            return 0;
        case kGcPad: {
            if (!r.text1)
                return gencad_pass_over(reader, kGcPadstacks);  // fewer than five tokens
            GencadName* pad = gencad_name_find(g_gencad.pads, r.text1);
            if (!pad) {
                accel_message(kGcImportModule, 4, 2, r.text1, reader->line_number - 1);
                return 1;
            }
            // gencad_turn_mode may change the angle through the pointer, so it works on a copy and
            // must run before the rotated aperture is looked up.
            double angle = r.angle;
            const int mirrored = gencad_turn_mode(r.text_b, &angle);
            const int dcode = pst_rotated_dcode(app, pad->aperture, angle, mirrored);
            // One GenCAD layer name can stand for several layers, and each gets the aperture. A
            // name that yields no group is passed over without an error.
            if (LayerGroup* group = gencad_layer_group(app, r.text_a))
                for (ImportLayerTarget* t = group->members.targets; t; t = t->next)
                    pst_set_layer_dcode(&s.work, t->layer, dcode);
            return 0;
        }
        case kGcAttribute:
            if (!s.work.attributes)
                s.work.attributes = lst_new();
            return s.work.attributes && att_add(s.work.attributes, r.text1, r.text2, r.text3) ? 0 : 1;
        default:
            return gencad_pass_over(reader, kGcPadstacks);
        }
    });
    // No header follows the last padstack, so it is committed here, but not after a failure.
    if (!result)
        result = gcs_stack_commit(app, &s);
    pst_release(&s.work);
    return result;
}

// ---- "$SHAPES" -------------------------------------------------------------

namespace {

// The shape being collected; a non-null footprint means one is open. name keeps the GenCAD name,
// while the footprint itself is filed under a shortened one.
struct GcsShape {
    FootprintDef* footprint;
    char name[256];
    int fiducials;
};

int gcs_shape_commit(AppState* app, GcsShape* s)
{
    if (!s->footprint)
        return 0;
    // its box from its outline and pins, as the shape's RECTANGLE or
    // outline gives it when exported
    lib_fp_update_box(app, s->footprint);
    auto* shape = static_cast<GencadShape*>(mem_alloc(sizeof(GencadShape)));
    const auto length = static_cast<std::uint32_t>(std::strlen(s->name) + 1);
    auto* name = shape ? static_cast<char*>(mem_alloc(length)) : nullptr;
    // Node and name are obtained together or not at all: if the name fails, the node is given
    // back.
    if (!name) {
        if (shape)
            mem_free(shape, sizeof(GencadShape));
        return 2;
    }
    std::memcpy(name, s->name, length);
    *shape = GencadShape{nullptr, name, s->footprint};
    // Appending at the tail keeps the shapes in file order.
    GencadShape** tail = &g_gencad.shapes;
    while (*tail)
        tail = &(*tail)->next;
    *tail = shape;
    // Marks the shape as closed, so a second commit does nothing. The footprint itself stays in
    // the library.
    s->footprint = nullptr;
    return 0;
}

// a padstack whose layers' apertures moved to their mirror partners
Padstack* gcs_flipped(AppState* app, Padstack* padstack)
{
    if (!padstack)
        return nullptr;
    // The layers are changed on a copy, because the padstack passed in may be in use by other
    // pins. A layer without a partner stays as it is.
    Padstack temp;
    pst_init(&temp);
    pst_copy(&temp, padstack);
    for (PadstackLayerEntry* e = temp.layers_first; e; e = e->next) {
        LayerRec* partner = e->layer ? lyr_partner(e->layer) : nullptr;
        if (partner)
            e->layer = partner;
    }
    Padstack* result = pst_find_or_add(app, &temp, nullptr);
    pst_release(&temp);
    return result;
}

}  // namespace

// Serves both PIN and FID records; the caller chooses the list that receives the pin. Pads are
// searched before padstacks, so a name found in both is taken as a pad.
int gencad_shape_pin(GencadReader* reader, const GencadRecord& r, ListHead* pins)
{
    AppState* app = reader->app;
    double angle = r.angle;
    const int mirrored = gencad_turn_mode(r.text_b, &angle);
    const int bottom = r.text_a && gencad_side_code(r.text_a) == kGcSideBottom;
    char name[8];
    str_copy_n(name, r.text1 ? r.text1 : "", sizeof name);
    if (GencadName* pad = gencad_name_find(g_gencad.pads, r.text2)) {
        const int dcode = pst_rotated_dcode(app, pad->aperture, angle, mirrored);
        return pin_create(app, pins, nullptr, r.pt1.x, r.pt1.y, kGcsPinPad, dcode, bottom, name) ? 0 : 1;
    }
    if (GencadName* stack = gencad_name_find(g_gencad.padstacks, r.text2)) {
        // For a padstack the bottom side is expressed by flipping its layers, so the pin's own
        // side argument is 0; a pad pin passes the side on instead.
        Padstack* padstack = pst_rotated(app, stack->padstack, angle, mirrored);
        if (bottom)
            padstack = gcs_flipped(app, padstack);
        return pin_create(app, pins, padstack, r.pt1.x, r.pt1.y, kGcsPinPadstack, -1, 0, name) ? 0 : 1;
    }
    accel_message(kGcImportModule, 55, 2, r.text2 ? r.text2 : "", reader->line_number - 1);
    return 1;
}

int gencad_read_shapes(GencadReader* reader)
{
    AppState* app = reader->app;
    GcsShape s{};
    LibList* library = dsn_footprint_list(app, 0);
    int result = gencad_section(reader, kGcShapes, [&](const GencadRecord& r, int* advanced) -> int {
        // Records ahead of the first SHAPE are ignored, which lets the cases below use the
        // footprint without testing it.
        if (r.keyword != kGcShape && !s.footprint)
            return 0;
        switch (r.keyword) {
        case kGcShape: {
            if (const int failed = gcs_shape_commit(app, &s))
                return failed;
            str_copy_n(s.name, r.text1 ? r.text1 : "", sizeof s.name);
            char short_name[256];
            str_copy_n(short_name, s.name, sizeof short_name);
            cad_short_footprint_name(short_name);
            // At most 15 characters remain. A footprint already filed under that short name is
            // reused, so several GenCAD names can lead to one footprint.
            short_name[15] = '\0';
            s.footprint = lib_footprint_find(library, short_name);
            if (!s.footprint)
                s.footprint = lib_fp_create(library, short_name);
            s.fiducials = 0;
            return s.footprint ? 0 : 2;
        }
        case kGcAttribute:
            if (!s.footprint->attributes)
                s.footprint->attributes = lst_new();
            return s.footprint->attributes && att_add(s.footprint->attributes, r.text1, r.text2, r.text3) ? 0 : 1;
        case kGcArtwork:
            return gencad_pass_over(reader, kGcShapes);
        case kGcPin:
            return gencad_shape_pin(reader, r, lib_fp_pins(s.footprint));
        case kGcFid:
            return gencad_shape_pin(reader, r, lib_fp_mech_pins(s.footprint));
        case kGcFiducial: {
            char name[16];
            // Numbering restarts with each shape and wraps after Fiduc99 to Fiduc0.
            std::snprintf(name, sizeof name, "Fiduc%d", s.fiducials++ % 100);
            const int dcode = gcs_sized(app, kGcsTarget, kGcsFiducialSize, kGcsFiducialSize);
            // its place, when the record gives one after its name
            DbPoint at{0, 0};
            // Tokens 2 and 3 hold x and y, so four tokens are needed; with fewer the fiducial
            // stays at the origin.
            if (reader->token_count >= 4 && !gencad_token_point(reader, 2, "place", &at))
                return gencad_format_error(reader);
            return pin_create(app, lib_fp_mech_pins(s.footprint), nullptr, at.x, at.y, kGcsPinPad, dcode, 0, name)
                       ? 0
                       : 1;
        }
        case kGcHeight:
            s.footprint->height = r.size1;
            // Tells a given height of 0 from no height at all.
            s.footprint->has_height = 1;
            return 0;
        case kGcInsert:
            str_copy_n(s.footprint->insert_name, r.text1 ? r.text1 : "", sizeof s.footprint->insert_name);
            return 0;
        default: {
            *advanced = 1;
            GencadOutline outline;
            if (gencad_read_outline(reader, kGcShapes, &outline))
                return 1;
            if (!outline.count) {
                // a record that draws nothing of the outline
                gencad_pass_over(reader, kGcShapes);
                // *advanced is already 1, so the reader must stand on the next line before this
                // returns.
                gencad_next_line(reader);
                return 0;
            }
            // each figure, closed or open, a line of the outline
            DrawAttr attr{g_gencad.outline_layer, g_gencad.pen_aperture, 0, -1};
            for (int i = 0; i < outline.count; ++i) {
                ListHead* points = outline.figures[i].points;
                // The points leave the outline here: either the footprint's graphics take them or
                // they are freed below, and the outline no longer refers to them.
                outline.figures[i].points = nullptr;
                // a contour shrunk to one point (a RECTANGLE of no size) makes no line
                if (vtx_count(points) < 2 || !itm_add_line(app, lib_fp_graphics(s.footprint), points, &attr, nullptr, 0))
                    vtx_list_free(points, 1);
            }
            return 0;
        }
        }
    });
    // The last shape has no following SHAPE record to commit it.
    if (!result)
        result = gcs_shape_commit(app, &s);
    return result;
}

// Frees the list nodes and their names but not the footprints, which the library holds.
void gencad_shapes_free()
{
    while (GencadShape* s = g_gencad.shapes) {
        g_gencad.shapes = s->next;
        // The size is worked out again from the string, so a stored name must keep its length
        // between allocation and this call.
        mem_free(s->name, static_cast<std::uint32_t>(std::strlen(s->name) + 1));
        mem_free(s, sizeof(GencadShape));
    }
    g_gcs_cap_counter = 0;
}
