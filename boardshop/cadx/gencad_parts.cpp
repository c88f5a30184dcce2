// GenCAD import: "$COMPONENTS" places the components on their shapes'
// footprints, "$DEVICES" fills the design's device table and "$SIGNALS"
// connects the component pins to the nets.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

constexpr int kGcpJustCentre = 4;
constexpr std::int32_t kGcpRefdesHeight = 635000;  // 50 mils
constexpr int kGcpMirrorOp = 7;                     // mirror, negating x
constexpr int kGcpMirrorCode = 2;

// What "$COMPONENTS" collects for the component being read.
struct GcpComponent {
    // Set by the first COMPONENT record. While it is 0 the commit places nothing, so the commit
    // made on meeting the first component has no effect.
    int open;
    char name[256];
    char device[256];
    DbPoint place;
    double rotation;
    int mirror_code, flip_code;
    // Null until a SHAPE record names a shape that is found. A component that ends without one is
    // not placed, and what was collected for it is dropped.
    Component* component;
    ListHead attributes;
    ListHead texts;
};

// Empties both lists so that the next component starts without the last one's attributes and
// texts. The loop goes on from what itm_delete returns, because the deleted item's own link can no
// longer be read.
void gcp_drop_collected(AppState* app, GcpComponent* c)
{
    att_list_clear(&c->attributes);
    for (Item* item = static_cast<Item*>(c->texts.first); item;)
        item = itm_delete(app, &c->texts, item, 0);
}

// Null, the empty string and a run of spaces and tabs all count as blank, which keeps the commit
// from setting a name or device made of nothing.
bool gcp_blank(const char* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// every item mirrored about x = ox and moved to its layer's mirror partner,
// when it has another one
void gcp_mirror_items(AppState* app, ListHead* items, std::int32_t ox)
{
    // A null list is taken as empty. An item without a layer, or whose layer has no other partner,
    // is still mirrored but keeps its layer.
    for (Item* item = items ? static_cast<Item*>(items->first) : nullptr; item; item = item->next) {
        sel_item_transform(app, items, item, kGcpMirrorOp, 0, 0, ox, 0, 0.0, kGcpMirrorCode);
        LayerRec* partner = item->layer ? lyr_partner(item->layer) : nullptr;
        if (partner && partner != item->layer)
            item->layer = partner;
    }
}

// Finishes the component read so far. It runs when the next COMPONENT record arrives and once more
// after the section, because PLACE, ROTATION and DEVICE records may follow the SHAPE record that
// made the component. The final values are therefore written here, over those it was created with.
void gencad_component_commit(AppState* app, GcpComponent* c)
{
    Component* component = c->component;
    if (c->open && component) {
        component->x = c->place.x;
        component->y = c->place.y;
        double angle = c->rotation;
        int mirrored = 0;
        const char* mirror_word = gencad_mirror_name(c->mirror_code);
        // Both mirror words count as a mirror in x, and MIRRORY adds a half turn to it. A rotation
        // of 30 with MIRRORY goes on as 210.
        if (!std::strcmp(mirror_word, "MIRRORX")) {
            mirrored = 1;
        } else if (!std::strcmp(mirror_word, "MIRRORY")) {
            mirrored = 1;
            angle += 180.0;
        }
        angle = cad_angle_reduce(angle);
        const int side = !std::strcmp(gencad_flip_name(c->flip_code), "FLIP") ? 1 : 0;
        component->mirror = side ? kGcpMirrorCode : 0;
        component->rotation = angle;
        // An angle within 0.001 of 0 or 360 counts as no turn, so 359.9995 leaves the pads alone.
        // A flipped component needs the call even at angle 0.
        if (side || (std::fabs(angle) > 0.001 && std::fabs(angle - 360.0) > 0.001))
            cad_rotate_component_pads(app, component, angle, side);
        if (!gcp_blank(c->device))
            cmp_set_device_name(component, c->device);
        if (!gcp_blank(c->name)) {
            cmp_set_refdes(component, c->name);
            // Texts read from the file become the designator's items. One is made from the name
            // when the file gave none.
            if (c->texts.first) {
                itm_list_splice_undo(app, &c->texts, cmp_refdes_items(component));
            } else {
                Box box{};
                // Without extents, or with an inverted box, there is no centre to put the
                // designator on and none is drawn.
                if (sel_component_extents(&box, app, component) && box.minx <= box.maxx) {
                    TextStyle style = g_gencad.text_style;
                    style.just = kGcpJustCentre;
                    style.height = kGcpRefdesHeight;
                    // The style copied from the import may carry the mirror flag. It is cleared so
                    // that the text starts unmirrored and is turned just by the mirroring at the
                    // end.
                    style.flags = static_cast<std::uint8_t>(style.flags & ~kStyleMirror);
                    // The text takes one of two angles: a component at 90 gives 0 and one at 270
                    // gives 180. The limit of 179.999 lets a half turn with a small rounding error
                    // still give 180.
                    style.angle = angle >= 179.999 ? 180.0 : 0.0;
                    // the refdes items are drawn placed as the footprint is:
                    // the centre of the extents in the footprint's own
                    // coordinates, before the mirror below
                    DbPoint at{box.minx + (box.maxx - box.minx) / 2, box.miny + (box.maxy - box.miny) / 2};
                    PlacementTransform t;
                    sel_placement_of_component(component, &t);
                    sel_untransform_point(t.dx, t.dy, t.ox, t.oy, t.angle, t.mirror, &at);
                    // The mirroring at the end negates x, so x is negated beforehand to bring the
                    // text back to the centre: 300 becomes -300 here and 300 again there.
                    if (mirrored != side)
                        at.x = -at.x;
                    itm_add_text(app, cmp_refdes_items(component), c->name, at.x, at.y, at.x, at.y, &style,
                                 &g_gencad.text_pen, nullptr, 0);
                }
            }
        }
        for (AttrRec* a = static_cast<AttrRec*>(c->attributes.first); a; a = a->next)
            att_add(cmp_attributes(component), a->category, a->key, a->value);
        // A mirror word and FLIP cancel each other. With just one of them the drawing is mirrored,
        // with both or neither it stays as the footprint has it.
        if (mirrored != side) {
            // the graphics and the refdes texts are both drawn relative to
            // the place: mirrored about the footprint's origin
            gcp_mirror_items(app, cmp_graphics(component), 0);
            gcp_mirror_items(app, cmp_refdes_items(component), 0);
        }
    }
    // Outside the test above, so that a component without a shape leaves nothing behind for the
    // next one either.
    gcp_drop_collected(app, c);
}

// Compares without regard to case and returns the first match, or null for an unknown or null
// name.
GencadShape* gcp_shape(const char* name)
{
    for (GencadShape* s = g_gencad.shapes; s && name; s = s->next)
        if (!strcasecmp(s->name, name))
            return s;
    return nullptr;
}

}  // namespace

int gencad_read_components(GencadReader* reader)
{
    AppState* app = reader->app;
    GcpComponent c{};
    const int result = gencad_section(reader, kGcComponents, [&](const GencadRecord& r, int*) -> int {
        if (r.keyword == kGcComponent) {
            // The previous component has to be committed before its collected values are
            // overwritten below.
            gencad_component_commit(app, &c);
            c.open = 1;
            str_copy_n(c.name, r.text1 ? r.text1 : "", sizeof c.name);
            c.device[0] = '\0';
            c.place = DbPoint{0, 0};
            c.rotation = 0.0;
            c.mirror_code = c.flip_code = 0;
            c.component = nullptr;
            return 0;
        }
        if (!c.open)
            return gencad_pass_over(reader, kGcComponents);  // before the first component
        switch (r.keyword) {
        case kGcDevice:
            str_copy_n(c.device, r.text1 ? r.text1 : "", sizeof c.device);
            return 0;
        case kGcPlace:
            c.place = r.pt1;
            return 0;
        case kGcRotation:
            c.rotation = r.angle;
            return 0;
        case kGcShape: {
            GencadShape* shape = gcp_shape(r.text1);
            // The import goes on without the shape. The reader's line number is already that of
            // the next line, hence the 1 taken off in the message.
            if (!shape) {
                accel_message(kGcImportModule, 5, 2, r.text1 ? r.text1 : "", reader->line_number - 1);
                return 0;
            }
            c.mirror_code = gencad_mirror_code(r.text_a ? r.text_a : "");
            c.flip_code = gencad_flip_code(r.text_b ? r.text_b : "");
            FootprintDef* fp = shape->footprint;
            c.component = cmp_create(app, dsn_component_list(app), fp, c.place.x, c.place.y, c.rotation, 0,
                                     lib_fp_pins(fp), lib_fp_graphics(fp));
            return 0;
        }
        case kGcSheet:
            return att_add(&c.attributes, "GENCAD", "SHEET", r.text1) ? 0 : 1;
        case kGcAttribute:
            return att_add(&c.attributes, r.text1, r.text2, r.text3) ? 0 : 1;
        case kGcText:
            return gencad_add_text(app, &r, &c.texts, &g_gencad.text_pen, nullptr, 0);
        case kGcLayer:
            return 0;  // the side, which the SHAPE record's flip word gives
        default:
            return gencad_pass_over(reader, kGcComponents);
        }
    });
    // The last component has no COMPONENT record after it to commit it. After a failed section it
    // is not finished, and just its collected lists are released.
    if (!result)
        gencad_component_commit(app, &c);
    else
        gcp_drop_collected(app, &c);
    return result;
}

int gencad_read_devices(GencadReader* reader)
{
    ListHead* devices = dsn_device_list(reader->app);
    DeviceRec* device = nullptr;
    return gencad_section(reader, kGcDevices, [&](const GencadRecord& r, int*) -> int {
        if (r.keyword == kGcDevice) {
            // A device named twice continues the same record. Without a device list the device
            // stays null and the records under it are passed over.
            device = devices ? dev_find_or_add(devices, r.text1 ? r.text1 : "") : nullptr;
            return 0;
        }
        if (!device)
            return gencad_pass_over(reader, kGcDevices);
        switch (r.keyword) {
        case kGcPart: dev_set_part_name(device, r.text1); return 0;
        case kGcType: dev_set_type(device, r.text1); return 0;
        case kGcStyle: dev_set_style(device, r.text1); return 0;
        case kGcPackage: dev_set_package(device, r.text1); return 0;
        case kGcValue: dev_set_value(device, r.text1); return 0;
        case kGcTol: dev_set_tolerance(device, r.text1); return 0;
        case kGcNtol: dev_set_neg_tolerance(device, r.text1); return 0;
        case kGcPtol: dev_set_pos_tolerance(device, r.text1); return 0;
        case kGcVolts: dev_set_volts(device, r.text1); return 0;
        case kGcDesc: dev_set_description(device, r.text1); return 0;
        case kGcPindesc:
        case kGcPinfunct: {
            // PINDESC and PINFUNCT share one pin record found by the pin's name, so whichever
            // comes first makes the pin and the other completes it.
            DevicePin* pin = dev_pin_find_or_add(dev_pins(device), r.text1 ? r.text1 : "");
            if (pin && r.keyword == kGcPindesc)
                dev_pin_set_description(pin, r.text2);
            else if (pin)
                dev_pin_set_function(pin, r.text2);
            return 0;
        }
        case kGcAttribute:
            return att_add(dev_attributes(device), r.text1, r.text2, r.text3) ? 0 : 1;
        default:
            return gencad_pass_over(reader, kGcDevices);
        }
    });
}

// Connects NODE records to the net of the last SIGNAL record. The designator index is built from
// the components present at the start, so the components must be in the design before this section
// is read.
int gencad_read_signals(GencadReader* reader)
{
    AppState* app = reader->app;
    NetRec* net = nullptr;
    // the nodes' parts by designator (no part is made or removed here)
    CadRefdesIndex* parts = cad_refdes_index_new(dsn_component_list(app));
    const int read = gencad_section(reader, kGcSignals, [&](const GencadRecord& r, int*) -> int {
        if (r.keyword == kGcSignal) {
            char name[256];
            str_copy_n(name, r.text1 ? r.text1 : "", sizeof name);
            // Shortened before the lookup, so that finding and creating a net use the same form of
            // the name.
            cad_short_net_name(name);
            net = net_find(app, name);
            if (!net)
                net = net_create(app, net_list(app), name);
            // The section goes on after this message. With no net, the NODE records of this signal
            // are passed over.
            if (!net)
                accel_message(kGcImportModule, 24, 1);
            return 0;
        }
        if (r.keyword != kGcNode || !net)
            return gencad_pass_over(reader, kGcSignals);
        if (cad_connect_pin_indexed(app, parts, net, r.text1, r.text2)) {
            // The raw copy is shown because the tokenizer has cut the working line into pieces.
            accel_message(kGcImportModule, 22, 2, reader->raw, reader->line_number - 1);
            return 1;
        }
        return 0;
    });
    // Freed after success and failure alike.
    cad_refdes_index_free(parts);
    return read;
}
