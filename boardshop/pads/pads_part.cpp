// PADS import: the PART section, which places components, and the part
// footprints: a footprint per part type and decal, copied from the decal
// with the part type's pin names and nets, kept in the part-footprint table.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

// Turns the part lines of a PADS file into placed components. pads_read_parts walks the section;
// for a part line, padsp_read_part picks a footprint, creates the component, connects its pins to
// the nets that the footprint's pins carry, and then adds the labels. Footprints are found through
// a linked table that the PARTTYPE code fills first, so part types must be read before parts. Pins
// marked as having no pad stay in the footprints until the section ends, because placing a part
// still needs the marks. pads_scratch_reset empties the table and clears the warning flag.
PadsPartFootprint* g_padsp_footprints = nullptr;  // newest first
int g_padsp_label_warned = 0;                      // message 218 shown in this import

bool padsp_is_section(PadsReader* r) { return pads_keyword_code(r->line) != 0; }

// Angles within 0.001 degree of a full turn count as unturned too, so 359.9995 passes as well as
// 0.0005.
bool padsp_unturned(double angle) { return std::fabs(angle) <= 0.001 || std::fabs(angle - 360.0) <= 0.001; }

// The style of reference labels: the working style in the ROMANSIM font
// (the design's style for a file without version). Null when the font is
// missing.
bool padsp_ref_style(PadsReader* r, TextStyle* style)
{
    if (g_pads.version == 0) {
        *style = g_pads.design_text_style;
        return true;
    }
    PadsFont* font = pads_font_find("ROMANSIM");
    if (!font) {
        pads_line_message(r, 217, kSeverityError);
        return false;
    }
    *style = g_pads.text_style;
    style->font = font->font;
    const std::int64_t full = std::int64_t(font->font->ascent) + font->font->descent;
    // Spacing is 5/full of the text height, where full is ascent plus descent: height 1000 with
    // full 100 gives 50. The product is formed in 64 bits so that a large height does not
    // overflow, and a font without height gives 0 instead of a division by zero.
    style->char_space = full > 0 ? static_cast<std::int32_t>(std::int64_t(style->height) * 5 / full) : 0;
    style->line_space = 63500;
    style->slant = 0.0;
    style->x_scale = font_width_factor;
    return true;
}

// Before V3.0 the designator goes into the reference texts the footprint
// gave, or into a new one, at the label position.
void padsp_ref_texts(AppState* app, Component* c, const char* refdes, std::int32_t x, std::int32_t y,
                     TextStyle* style)
{
    ListHead* texts = c->refdes_items;
    // The component's list already holds the texts copied from the footprint by padsp_read_part.
    // They are all given the same designator, position and style, and a new text is made only if
    // there were none.
    if (texts->first) {
        for (Item* item = itm_first(texts); item; item = itm_next(item)) {
            itm_text_set_string(item, refdes);
            itm_text_update(app, item, x, y, x, y, style);
        }
        return;
    }
    const DrawAttr attr{g_pads.silk_top_layer, g_pads.refdes_dcode, 1, -1};
    itm_add_text(app, texts, refdes, x, y, x, y, style, &attr, nullptr, 0);
}

// The footprint of a part line: "type@decal", or the type with its
// alternate-decal index. Null after a message (or when no footprint could
// be made).
FootprintDef* padsp_line_footprint(PadsReader* r, const char* text, int alternate, char* device, int device_size)
{
    AppState* app = r->app;
    char type[kPadsLineBuffer];
    std::strcpy(type, text);
    char* at = std::strchr(type, '@');
    if (at)
        *at = '\0';
    // The device name is taken before the type is shortened, so the component gets the type as
    // written in front of the '@'.
    str_copy_n(device, type, device_size);
    // names longer than the part-footprint table holds are refused
    if (std::strlen(type) >= sizeof PadsPartFootprint{}.type ||
        (at && std::strlen(at + 1) >= sizeof PadsPartFootprint{}.decal)) {
        pads_line_message(r, 26, kSeverityError);
        return nullptr;
    }
    if (!at) {
        char short_type[64];
        str_copy_n(short_type, type, sizeof short_type);
        // Part types are entered in the table under their shortened names, so the name must go
        // through the same shortening before the search.
        cad_short_footprint_name(short_type);
        PadsPartFootprint* entry = pads_find_part_footprint(short_type, alternate);
        if (!entry) {
            pads_line_message(r, 46, kSeverityError);
            return nullptr;
        }
        return entry->footprint;
    }
    char short_type[64], decal[64];
    str_copy_n(short_type, type, sizeof short_type);
    str_copy_n(decal, at + 1, sizeof decal);
    cad_short_footprint_name(short_type);
    cad_short_footprint_name(decal);
    // With a decal named, the pair need not be in the table yet: pads_part_footprint makes the
    // footprint on first use, and later parts with the same pair share it.
    return pads_part_footprint(app, short_type, decal);
}

// The values of one part line, zeroed before reading. Files below version 5 fill the label
// position and angle; later ones fill label_count instead and leave the label angle at 0.
struct PadsPartLine {
    char refdes[kPadsLineBuffer];
    std::int32_t x, y;
    double angle;
    int side;                    // 0 top, 2 bottom (mirrored)
    std::int32_t label_x, label_y;
    double label_angle;
    std::int32_t label_count;
};

// Reads one part line and places the part. The token positions depend on the version: the
// alternate-decal index is token 7 from version 5 on and token 10 before, where tokens 7 to 9 hold
// the label position and angle. The line is checked before the component is created, so a bad
// token leaves no component behind.
int padsp_read_part(PadsReader* r)
{
    AppState* app = r->app;
    PadsPartLine p{};
    char type_text[kPadsLineBuffer];
    if (pads_tok_text(r, 0, p.refdes, sizeof p.refdes) || pads_tok_text(r, 1, type_text, sizeof type_text)) {
        pads_line_message(r, 26, kSeverityError);
        return kPadsFailed;
    }
    // the part table holds designators of 128 and type texts of 262 characters
    if (g_pads.version >= 5 &&
        (std::strlen(p.refdes) >= sizeof PadsPartRec{}.refdes || std::strlen(type_text) >= sizeof PadsPartRec{}.type)) {
        pads_line_message(r, 26, kSeverityError);
        return kPadsFailed;
    }
    // Index 0 is the one under which a part type's first decal is entered in the table.
    std::int32_t alternate = 0;
    if (pads_tok_opt_int(r, g_pads.version >= 5 ? 7 : 10, &alternate))
        return kPadsFailed;
    char device[kPadsLineBuffer];
    FootprintDef* fp = padsp_line_footprint(r, type_text, alternate, device, sizeof device);
    if (!fp)
        return kPadsFailed;
    if (pads_tok_coord_pair(r, 2, &p.x, &p.y)) {
        pads_line_message(r, 27, kSeverityError);
        return kPadsFailed;
    }
    if (pads_tok_angle(r, 4, &p.angle)) {
        pads_line_message(r, 28, kSeverityError);
        return kPadsFailed;
    }
    // This must come before the side is handled, so that the part table gets the angle as read,
    // without the sign change for mirrored parts.
    if (g_pads.version >= 5)
        pads_part_add(p.refdes, type_text, p.angle);
    char side[8];
    if (pads_tok_text(r, 6, side, sizeof side)) {
        pads_line_message(r, 29, kSeverityError);
        return kPadsFailed;
    }
    // Any other text leaves the part on top. A mirrored part turns the opposite way, so 90 degrees
    // becomes -90 before the reduction.
    if (std::strcmp(side, "M") == 0) {
        p.side = 2;
        p.angle = -p.angle;
    }
    p.angle = cad_angle_reduce(p.angle);
    if (g_pads.version < 5) {
        if (pads_tok_coord_pair(r, 7, &p.label_x, &p.label_y)) {
            pads_line_message(r, 30, kSeverityError);
            return kPadsFailed;
        }
        // The label position in the file is relative to the footprint's anchor: an anchor_x of 100
        // and a file value of 250 give 350.
        p.label_x += fp->anchor_x;
        p.label_y += fp->anchor_y;
        if (pads_tok_angle(r, 9, &p.label_angle)) {
            pads_line_message(r, 31, kSeverityError);
            return kPadsFailed;
        }
    } else if (pads_tok_int(r, 11, &p.label_count) || p.label_count < 0) {
        // A missing or negative label count is reported but does not fail the part; it is placed
        // without labels.
        pads_line_message(r, 209, kSeverityError);
        p.label_count = 0;
    }

    Component* c = cmp_create(app, dsn_component_list(app), fp, p.x, p.y, p.angle, p.side, fp->pins, fp->graphics);
    if (!c)
        return kPadsNoMemory;
    // The designator must be set before the labels are read, because pads_read_part_labels takes
    // it back from the component.
    cmp_set_refdes(c, p.refdes);
    cmp_set_device_name(c, device);
    itm_list_copy(app, fp->refdes_items, c->refdes_items);
    itm_list_copy(app, fp->device_items, c->device_items);
    // Nets are connected by designator and pin name, so the footprint's pins must already carry
    // the part type's names. Pins without a net are left unconnected.
    for (CompPin* pin = static_cast<CompPin*>(fp->pins->first); pin; pin = pin->next)
        if (pin->net)
            cad_connect_pin(app, pin->net, p.refdes, pin->name);

    TextStyle style{};
    if (!padsp_ref_style(r, &style))
        return kPadsFailed;
    style.angle = p.label_angle;
    int result = kPadsOk;
    if (g_pads.version >= 5)
        result = pads_read_part_labels(r, c, p.label_count, &style);
    else
        padsp_ref_texts(app, c, p.refdes, p.label_x, p.label_y, &style);

    // An unturned part on top keeps its pads as they came from the footprint.
    if (p.side != 0 || !padsp_unturned(p.angle))
        cad_rotate_component_pads(app, c, p.angle, p.side);
    // the pins the decal gave no pad
    for (CompPin* pin = static_cast<CompPin*>(fp->pins->first); pin; pin = pin->next)
        if (pads_pin_is_dummy(pin))
            if (CompPin* placed = cad_pin_by_name(c->pins, pin->name))
                pin_delete(app, c->pins, placed);
    return result;
}

// A free text of a label on the design, at the offset placed with the part.
// A label offset (component coordinates) on the board.
DbPoint pads_place_point(Component* c, std::int32_t x, std::int32_t y) { return cmp_place_point(c, DbPoint{x, y}); }

// The text goes into the design's item list and not into the component, so position and angle are
// converted to board values here: a label at 90 degrees on a part turned by 90 is drawn at 180.
// The style comes by value, which leaves the caller's angle alone.
void padsp_free_text(AppState* app, Component* c, const char* text, std::int32_t x, std::int32_t y, double angle,
                     TextStyle style, const DrawAttr* attr)
{
    const DbPoint at = pads_place_point(c, x, y);
    style.angle = cad_angle_reduce(angle + c->rotation);
    itm_add_text(app, dsn_item_list(app), text, at.x, at.y, at.x, at.y, &style, attr, nullptr, 1);
}

}  // namespace

// Reads count labels of two lines each. After a layer that is not found or an attribute that
// cannot be added, the remaining labels are still read but not used, so that the reader stays in
// step with the next part. The result is kPadsOk in these cases too.
int pads_read_part_labels(PadsReader* r, Component* c, int count, const TextStyle* ref_style)
{
    AppState* app = r->app;
    char refdes[kPadsLineBuffer];
    // A local copy, since the loop sets the designator on the same component again and needs the
    // text for each label.
    str_copy_n(refdes, cmp_refdes(c), sizeof refdes);
    PadsFont* font = pads_font_find("ROMANSIM");
    const double width_base = font ? font->width_base : 1.0;
    bool first_ref = true, adding = true;
    for (int i = 0; i < count; ++i) {
        // each label consumes its two lines, used or not
        PadsLabel label{};
        // The section line stays current in the reader, and pads_read_parts sees it there and
        // stops.
        if (!pads_next_line(r) || padsp_is_section(r))
            break;  // labels cut short by the next section
        // messages quote the label's header, not its text line
        char header[kPadsLineBuffer];
        str_copy_n(header, r->line, sizeof header);
        const std::int32_t header_number = r->line_number;
        const char* text = pads_read_label(r, &label, 0);
        if (!text || !adding)
            continue;
        LayerRec* layer = pads_layer(app, label.level);
        if (!layer) {
            pads_message(35, kSeverityError, header, header_number);
            adding = false;
            continue;
        }
        if (!pads_piece_layer_ok(app, &layer)) {
            // The message comes once per import, however many labels are dropped for their layer.
            if (!g_padsp_label_warned)
                pads_message(218, kSeverityWarning);
            g_padsp_label_warned = 1;
            continue;
        }
        const DrawAttr attr{layer,
                            apt_table_find_or_add_shape(app->apertures, 1, label.width, label.width, 0.0, nullptr,
                                                        nullptr),
                            0, -1};
        TextStyle style = *ref_style;
        style.height = label.height;
        const std::int64_t full = style.font ? std::int64_t(style.font->ascent) + style.font->descent : 0;
        style.char_space = full > 0 ? static_cast<std::int32_t>(std::int64_t(label.height) * 5 / full) : 0;
        // The mirror flag is set or cleared outright, so the one in the reference style has no
        // effect on the label.
        style.flags = static_cast<std::uint8_t>(label.mirror ? style.flags | kStyleMirror : style.flags & ~kStyleMirror);
        style.angle = cad_angle_reduce(label.angle);
        // Only the justification uses the upright copy; the position and angle below come from the
        // label as read.
        PadsLabel upright = label;
        pads_label_upright(c->rotation, &upright);
        style.just = static_cast<std::uint16_t>(pads_label_justification(upright.h_just, upright.v_just) & ~0x100);

        if (label.kind == 2)
            continue;
        if (label.kind == 3) {
            if (!att_add(cmp_attributes(c), "PADS", text, ""))
                adding = false;
            continue;
        }
        // What is left is a reference label. For "U7", a first label with display 2 to 5 gives a
        // free "Ref.Des.=" and the component's own text "U7"; a further one gives a single free
        // text "Ref.Des.=U7".
        cmp_set_refdes(c, refdes);
        const bool named = label.display >= 2 && label.display <= 5;
        char shown[kPadsLineBuffer + 16];
        std::snprintf(shown, sizeof shown, "%s%s", named ? "Ref.Des.=" : "", refdes);
        // Only the first reference label becomes the component's reference text; later ones are
        // free texts on the board.
        if (!first_ref) {
            padsp_free_text(app, c, shown, label.x, label.y, label.angle, style, &attr);
            continue;
        }
        first_ref = false;
        std::int32_t x = label.x, y = label.y;
        if (named) {
            // the designator after the prefix, which stands free on the board
            const double shift = pads_text_width("Ref.Des.=", &style, width_base) + style.char_space;
            const double a = label.angle * 3.14159265358979323846 / 180.0;
            // The designator moves by the prefix width along the label's direction: a shift of 900
            // at 90 degrees leaves x as it is and adds 900 to y.
            x += static_cast<std::int32_t>(shift * std::cos(a));
            y += static_cast<std::int32_t>(shift * std::sin(a));
            padsp_free_text(app, c, "Ref.Des.=", label.x, label.y, label.angle, style, &attr);
        }
        itm_add_text(app, c->refdes_items, refdes, x, y, x, y, &style, &attr, nullptr, 0);
    }
    return kPadsOk;
}

// Puts a new entry at the head of the table, or returns null when memory runs out. The entry
// points to the footprint without owning it; freeing the table leaves the footprint in the design.
PadsPartFootprint* pads_part_footprint_add(const char* decal, const char* type, int alternate,
                                           FootprintDef* footprint, int number)
{
    auto* e = static_cast<PadsPartFootprint*>(mem_alloc(sizeof(PadsPartFootprint)));
    if (!e)
        return nullptr;
    std::memset(e, 0, sizeof *e);
    str_copy_n(e->decal, decal, sizeof e->decal);
    str_copy_n(e->type, type, sizeof e->type);
    e->alternate = alternate;
    e->footprint = footprint;
    e->number = number;
    e->next = g_padsp_footprints;
    g_padsp_footprints = e;
    return e;
}

// Footprints made on demand for a named decal are entered with alternate -1, so an index of 0 or
// more does not find them. Case is ignored, and the newest match wins.
PadsPartFootprint* pads_find_part_footprint(const char* type, int alternate)
{
    for (PadsPartFootprint* e = g_padsp_footprints; e; e = e->next)
        if (e->alternate == alternate && str_icompare(e->type, type) == 0)
            return e;
    return nullptr;
}

FootprintDef* pads_part_footprint(AppState* app, const char* type, const char* decal)
{
    for (PadsPartFootprint* e = g_padsp_footprints; e; e = e->next)
        if (str_icompare(e->decal, decal) == 0 && str_icompare(e->type, type) == 0)
            return e->footprint;
    return pads_make_part_footprint(app, decal, type, -1);
}

// Copies the decal into a footprint that keeps its own name, which is saved and put back around
// the copy. Of the pin flags, only the mark for a missing pad is carried over, pin by pin in list
// order.
int pads_copy_decal(AppState* app, FootprintDef* decal, FootprintDef* footprint)
{
    char name[sizeof footprint->name];
    std::memcpy(name, footprint->name, sizeof name);
    const int copied = lib_fp_copy(app, decal, footprint);
    std::memcpy(footprint->name, name, sizeof name);
    // the pins keep the decal's marks (pins without pad)
    CompPin* to = static_cast<CompPin*>(footprint->pins->first);
    for (CompPin* from = static_cast<CompPin*>(decal->pins->first); from && to; from = from->next, to = to->next)
        to->flags = static_cast<std::uint8_t>((to->flags & ~kPadsDummyPin) | (from->flags & kPadsDummyPin));
    return copied;
}

FootprintDef* pads_make_part_footprint(AppState* app, const char* decal_name, const char* type, int alternate)
{
    FootprintDef* decal = pads_decal_footprint(decal_name);
    if (!decal) {
        pads_message(50, kSeverityError, decal_name);
        return nullptr;
    }
    LibList* footprints = dsn_footprints(app);
    // The part type's own footprint, made in the PARTTYPE section, supplies the pin names and
    // nets, so it has to exist by now.
    FootprintDef* type_fp = lib_footprint_find(footprints, type);
    if (!type_fp) {
        pads_message(51, kSeverityError, type);
        return nullptr;
    }
    // "type/decal", else "type/n" with the type's next running number
    char name[64];
    str_copy_n(name, type, sizeof name);
    int number = 0;
    if (cad_join_names(name, decal_name)) {
        // The highest number in use for this type, plus one. Entries with a joined name have
        // number 0, so the first numbered footprint gets 1.
        for (PadsPartFootprint* e = g_padsp_footprints; e; e = e->next)
            if (str_icompare(e->type, type) == 0 && e->number > number)
                number = e->number;
        ++number;
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "/%d", number);
        // The type is cut so that the whole name has at most 15 characters: for number 12, "/12"
        // takes 3 and leaves 12 for the type.
        std::snprintf(name, sizeof name, "%.*s%s", 15 - n, type, digits);
    }
    FootprintDef* fp = lib_fp_create(footprints, name);
    if (!fp || !pads_part_footprint_add(decal_name, type, alternate, fp, number)) {
        pads_message(52, kSeverityError, type, decal_name);
        return nullptr;
    }
    pads_copy_decal(app, decal, fp);
    // the part type's pin names and nets, pin by pin
    CompPin* to = static_cast<CompPin*>(fp->pins->first);
    // Pins are paired by their place in the list and not by name, and the loop ends with the
    // shorter list. It has to follow the copy, which brings the pins.
    for (CompPin* from = static_cast<CompPin*>(type_fp->pins->first); from && to; from = from->next, to = to->next) {
        pin_set_name(to, from->name);
        to->net = from->net;
    }
    return fp;
}

void pads_drop_dummy_pins(AppState* app)
{
    for (FootprintDef* fp = lib_fp_first(dsn_footprints(app)); fp; fp = fp->next) {
        CompPin* pin = static_cast<CompPin*>(fp->pins->first);
        // Deleting a pin yields the pin to go on with, so the loop does not touch the deleted one.
        while (pin)
            pin = pads_pin_is_dummy(pin) ? pin_delete(app, fp->pins, pin) : pin->next;
    }
}

// Placing a part reads the nets from the footprint pins, so clearing them any earlier would leave
// later parts unconnected.
void pads_footprint_pins_clear_nets(AppState* app)
{
    for (FootprintDef* fp = lib_fp_first(dsn_footprints(app)); fp; fp = fp->next)
        for (CompPin* pin = static_cast<CompPin*>(fp->pins->first); pin; pin = pin->next)
            pin->net = nullptr;
}

// Entries left in the table would let the next import find footprints of this one. The next
// pointer is read before its entry is freed.
void pads_scratch_reset(AppState* app)
{
    pads_decal_footprints_free(app);
    while (PadsPartFootprint* e = g_padsp_footprints) {
        g_padsp_footprints = e->next;
        mem_free(e, sizeof *e);
    }
    // the name maps: a long name of one import says nothing about the next
    cad_alias_table_reset(cad_footprint_names());
    cad_alias_table_reset(cad_net_names());
    cad_alias_table_reset(cad_layer_names());
    g_padsp_label_warned = 0;
}

int pads_read_parts(PadsReader* r)
{
    int result = kPadsOk;
    if (pads_next_line(r))
        while (!r->at_end && !padsp_is_section(r)) {
            result = padsp_read_part(r);
            // Labels cut short may already have left the reader on the next section's line, which
            // must not be stepped over.
            if (result != kPadsOk || padsp_is_section(r))
                break;
            pads_next_line(r);
        }
    // Runs after a failed part too, so that no footprint keeps pins without a pad.
    pads_drop_dummy_pins(r->app);
    return result;
}
