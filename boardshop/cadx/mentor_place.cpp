// Instances of geometries expanded into copies scaled, turned, mirrored and
// moved into their parent; data on the generic paired and stack layers moved
// onto the real layers; the board geometry placed into the design; placed
// texts turned to read upright.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/mentor_internal.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kMpDegrees = 210, kMpMirror = 213;
constexpr int kMpStatusRef = 2;
constexpr int kMpCustom = 6;
constexpr int kMpOpMove = 2, kMpOpRotate = 5;
constexpr int kMpMirrorX = 2;  // the edit engine's mirror mode that negates x

// Orientation codes 1..16: mirror and angle (the diagonal codes on the 45
// degree pattern).
struct MentorOrientation {
    int mirror;
    double angle;
};
// Indexed by code minus 1: code 1 changes nothing, code 6 is a plain turn of 90 degrees, and code
// 8 is the same angle with the mirror.
constexpr MentorOrientation kMentorOrientations[16] = {
    {0, 0},   {1, 0},   {0, 180}, {1, 180}, {1, 270}, {0, 90},  {0, 270}, {1, 90},
    {0, 315}, {1, 45},  {1, 225}, {0, 135}, {1, 315}, {0, 45},  {0, 225}, {1, 135},
};

// Rounds halves away from zero, 2.5 to 3 and -2.5 to -3, so shapes symmetric about the origin stay
// so after scaling. The result has to fit in 32 bits.
std::int32_t mentor_round(double value)
{
    return static_cast<std::int32_t>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

std::int32_t mentor_scaled(std::int32_t value, double ratio) { return mentor_round(value * ratio); }

void mentor_scale_vertices(ListHead* vertices, double ratio)
{
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        v->x = mentor_scaled(v->x, ratio);
        v->y = mentor_scaled(v->y, ratio);
    }
}

// Declared ahead because a polygon holds lists of items, which lead through mentor_scale_items
// back to this function.
void mentor_scale_item(AppState* app, Item* item, double ratio);

void mentor_scale_items(AppState* app, ListHead* items, double ratio)
{
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item))
        mentor_scale_item(app, item, ratio);
}

void mentor_scale_pads(AppState* app, ListHead* pads, double ratio)
{
    for (PadNode* pad = pads ? static_cast<PadNode*>(pads->first) : nullptr; pad; pad = pad->next) {
        pad->x = mentor_scaled(pad->x, ratio);
        pad->y = mentor_scaled(pad->y, ratio);
        // The aperture is shared through the table, so the pad gets another code and the old entry
        // is left as it is.
        pad->dcode = mentor_scale_dcode(app, pad->dcode, ratio);
    }
}

void mentor_scale_item(AppState* app, Item* item, double ratio)
{
    // A negative width means that the aperture draws the item, so the aperture is what gets
    // scaled.
    if (item->width == -1 || item->width < 0)
        item->aperture = mentor_scale_dcode(app, item->aperture, ratio);
    else
        item->width = mentor_scaled(item->width, ratio);
    switch (itm_kind(item)) {
    case kItemLine:
        mentor_scale_vertices(itm_vertices(item), ratio);
        itm_line_set_vertices(item, itm_vertices(item));
        break;
    case kItemCircle: {
        const ItemCircle c = item->u.circle;
        itm_circle_set(item, mentor_scaled(c.cx, ratio), mentor_scaled(c.cy, ratio), mentor_scaled(c.r, ratio));
        break;
    }
    case kItemArc: {
        const ItemArc a = item->u.arc;
        itm_arc_set(item, mentor_scaled(a.cx, ratio), mentor_scaled(a.cy, ratio), mentor_scaled(a.r, ratio),
                    mentor_scaled(a.sx, ratio), mentor_scaled(a.sy, ratio), mentor_scaled(a.ex, ratio),
                    mentor_scaled(a.ey, ratio));
        break;
    }
    case kItemText: {
        const ItemText t = item->u.text;
        // The style is changed in a copy, as the item only points to it; itm_text_update then
        // applies the copy.
        TextStyle style = *t.style;
        style.height = mentor_scaled(style.height, ratio);
        style.char_space = mentor_scaled(style.char_space, ratio);
        style.line_space = mentor_scaled(style.line_space, ratio);
        // -1 in both marks a missing second point. Scaled by 3 it would become -3 and pass for a
        // real one.
        const bool unset = t.x2 == -1 && t.y2 == -1;
        itm_text_update(app, item, mentor_scaled(t.x, ratio), mentor_scaled(t.y, ratio),
                        unset ? -1 : mentor_scaled(t.x2, ratio), unset ? -1 : mentor_scaled(t.y2, ratio), &style);
        break;
    }
    case kItemPoly: {
        ItemPoly& p = item->u.poly;
        mentor_scale_vertices(p.vertices, ratio);
        itm_line_set_vertices(item, p.vertices);
        mentor_scale_items(app, p.voids, ratio);
        mentor_scale_items(app, p.fill_lines, ratio);
        mentor_scale_pads(app, p.fill_pads, ratio);
        break;
    }
    default:
        break;
    }
}

// Every item and pad of the lists through one edit operation.
void mentor_edit_lists(AppState* app, ListHead* items, ListHead* pads, int op, std::int32_t dx, std::int32_t dy,
                       double angle, int mirror)
{
    for (Item* item = itm_first(items); item; item = itm_next(item))
        sel_item_transform(app, items, item, op, dx, dy, 0, 0, angle, mirror);
    for (PadNode* pad = static_cast<PadNode*>(pads->first); pad; pad = pad->next)
        sel_pad_transform(app, pads, pad, op, dx, dy, 0, 0, angle, mirror);
}

// The partner-1 design layer of a layer's line, or none.
LayerRec* mentor_partner_layer(const MentorImport* import, const LayerRec* layer)
{
    const MentorLayer* line = mentor_line_of_layer(import, layer);
    return line && line->partner1 ? mentor_layer_of_line(line->partner1) : nullptr;
}

// Design layers of the lines beginning with the word that are line 1 or 2
// of a physical layer and not Ref.
std::vector<LayerRec*> mentor_physical_targets(const MentorImport* import, const char* word)
{
    std::vector<LayerRec*> targets;
    const int length = static_cast<int>(std::strlen(word));
    for (MentorLayer* line = import->layer_first; line; line = line->next) {
        // The word is matched as a prefix regardless of case, so SIGNAL takes in SIGNAL_1 and
        // SIGNAL_2. Lines that belong to no physical layer are dropped below.
        if (str_nicompare(line->name, word, length) != 0)
            continue;
        bool physical = false;
        for (MentorPhysLayer* p = import->phys_layers; p && !physical; p = p->next)
            physical = p->line1 == line || p->line2 == line;
        LayerRec* layer = mentor_layer_of_line(line);
        if (physical && layer && lyr_status(layer) != kMpStatusRef)
            targets.push_back(layer);
    }
    return targets;
}

// The geometries being expanded, outermost first. mentor_place_instances pushes before it descends
// and pops on the way out, also after an abort, so the stack is empty between top-level calls.
std::vector<const MentorGeometry*> g_mentor_expanding;

}  // namespace

// Returns the code to use at the new size, or the old code when the ratio is about 1, the code is
// negative or unknown, or no scaled aperture can be made. Callers can thus store the result
// without a check.
int mentor_scale_dcode(AppState* app, int dcode, double ratio)
{
    if (std::fabs(ratio - 1.0) <= 0.000001 || dcode < 0)
        return dcode;
    Aperture* aperture = apt_table_get(app->apertures, dcode);
    if (!aperture)
        return dcode;
    const std::int32_t sx = mentor_scaled(apt_size_x(aperture), ratio);
    const std::int32_t sy = mentor_scaled(apt_size_y(aperture), ratio);
    int scaled = -1;
    if (apt_type(aperture) == kMpCustom) {
        // The custom shape is scaled in a new record, since other pads may still use the old
        // aperture.
        CapRec* old = apt_cap(aperture);
        CapRec* cap = old ? cad_cap_new(app) : nullptr;
        if (!cap)
            return dcode;
        cap->x = old->x;
        cap->y = old->y;
        itm_list_copy(app, old->geometry, cap->geometry);
        for (Item* item = itm_first(cap->geometry); item; item = itm_next(item))
            sel_cap_item_scale(item, ratio);
        scaled = cad_cap_aperture(app, cap);
    } else {
        // Reuses an entry of the same shape and size if there is one: a 60 by 40 aperture at 0.5
        // asks for 30 by 20.
        scaled = apt_table_find_or_add_shape(app->apertures, apt_type(aperture), sx, sy, 0.0, nullptr, nullptr);
    }
    return scaled >= 0 ? scaled : dcode;
}

// Scales, then turns and mirrors, then moves. The offset has to come last, or the scaling and
// turning would change it too.
void mentor_instance_transform(AppState* app, const MentorInstance* instance, ListHead* items, ListHead* pads)
{
    // A zero denominator counts as no scaling; 1 over 2 gives 0.5.
    const double ratio = instance->scale_den != 0.0 ? instance->scale_num / instance->scale_den : 1.0;
    // This tolerance is wider than the one in mentor_scale_dcode, so a ratio that scales the
    // coordinates here also scales the apertures there.
    if (std::fabs(ratio - 1.0) > 0.000002) {
        mentor_scale_items(app, items, ratio);
        mentor_scale_pads(app, pads, ratio);
    }
    const bool degrees = instance->degrees == kMpDegrees;
    // Code 1 is the identity and can be skipped, but in degrees 1.0 is a real turn of one degree.
    if (!(instance->orientation == 1.0 && !degrees && instance->mirror != kMpMirror)) {
        double angle = 0.0;
        int mirror = 0;
        if (degrees) {
            angle = instance->orientation;
            mirror = instance->mirror == kMpMirror ? kMpMirrorX : 0;
        } else {
            // The fraction is cut off, and a code outside 1 to 16 leaves angle and mirror at 0.
            const int code = static_cast<int>(instance->orientation);
            if (code >= 1 && code <= 16) {
                angle = kMentorOrientations[code - 1].angle;
                mirror = kMentorOrientations[code - 1].mirror ? kMpMirrorX : 0;
            }
        }
        mentor_edit_lists(app, items, pads, kMpOpRotate, 0, 0, angle, mirror);
    }
    if (instance->x != 0 || instance->y != 0)
        mentor_edit_lists(app, items, pads, kMpOpMove, instance->x, instance->y, 0.0, 0);
}

// Expands the instances depth first. A geometry is copied into temporary lists, joined by its own
// nested instances, transformed as a whole and appended to the parent's lists, so nested
// transforms add up from the inside out. The geometry keeps its originals and can be placed again.
int mentor_place_instances(MentorImport* import, MentorInstance* instances, ListHead* items, ListHead* pads,
                           int index)
{
    AppState* app = import->state;
    for (MentorInstance* instance = instances; instance && !import->abort; instance = instance->next) {
        MentorGeometry* g = mentor_geom_find_any(import, instance->geometry_name);
        if (!g) {
            // noted once however often its parent is placed
            import_skip_in(instance->file, instance->line,
                           "the $$add instance %.40s of geometry %.60s, which the file does not create, was passed over",
                           instance->instance_name, instance->geometry_name);
            continue;
        }
        // The geometry whose instances the first caller passes is not on the stack yet. If it
        // holds itself, it is entered once, and the next level down finds it open and stops.
        for (const MentorGeometry* open : g_mentor_expanding) {
            if (open == g) {
                // an instance of a geometry inside itself would never end
                std::string text = "Geometry ";
                text += g->name;
                text += " contains itself\n";
                return mentor_error(import, nullptr, text.c_str());
            }
        }
        // Nested calls set import->geometry to their own, so the old value is kept and put back
        // when this instance is done.
        MentorGeometry* previous = import->geometry;
        import->geometry = g;
        g_mentor_expanding.push_back(g);
        ListHead* tmp_items = lst_new();
        ListHead* tmp_pads = lst_new();
        if (!tmp_items || !tmp_pads) {
            lst_free_if_empty(tmp_items);
            lst_free_if_empty(tmp_pads);
            g_mentor_expanding.pop_back();
            import->geometry = previous;
            return mentor_fail_memory(import);
        }
        for (Item* item = itm_first(g->items); item; item = itm_next(item))
            itm_copy_offset(app, item, tmp_items, nullptr, 0, 0, 0);
        for (PadNode* pad = static_cast<PadNode*>(g->pads->first); pad; pad = pad->next)
            pad_create(app, tmp_pads, pad->x, pad->y, pad->layer, pad->dcode, pad->net, 0);
        // Index 0 whatever the caller asked for: these copies still have to be transformed and are
        // not final.
        mentor_place_instances(import, g->instances, tmp_items, tmp_pads, 0);
        g_mentor_expanding.pop_back();
        if (!import->abort)
            mentor_instance_transform(app, instance, tmp_items, tmp_pads);
        if (index) {
            itm_list_move_indexed(app, tmp_items, items);
            // References are made while tmp_pads still holds the pads, as the move below empties
            // it. A pad without a layer gets none.
            for (PadNode* pad = static_cast<PadNode*>(tmp_pads->first); pad; pad = pad->next)
                if (pad->layer)
                    pad_ref_add(app, pad, pad->layer);
        } else {
            itm_list_splice_undo(app, tmp_items, items);
        }
        mentor_list_move_pads(tmp_pads, pads);
        itm_list_delete_and_free(app, tmp_items, 0);
        pad_list_free_plain(tmp_pads);
        import->geometry = previous;
    }
    return import->abort;
}

// Pads and items (either list may be null) on a layer whose layer line has
// a partner 1 move onto that partner's design layer.
void mentor_move_to_partner(const MentorImport* import, ListHead* pads, ListHead* items)
{
    for (PadNode* pad = pads ? static_cast<PadNode*>(pads->first) : nullptr; pad; pad = pad->next)
        if (LayerRec* partner = mentor_partner_layer(import, pad->layer)) {
            // Read before the layer changes: only a pad that already had a reference gets one on
            // the new layer.
            RefNode* ref = pad->layer_ref;
            pad->layer = partner;
            if (ref)
                pad_ref_add(import->state, pad, partner);
        }
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item))
        if (LayerRec* partner = mentor_partner_layer(import, item->layer))
            itm_set_layer(item, partner);
}

// Pads and items (either list may be null) on the design layer of the word's
// layer line are copied onto the physical layers whose lines begin with it.
void mentor_copy_to_physical(const MentorImport* import, ListHead* pads, ListHead* items, const char* word)
{
    LayerRec* source = mentor_layer_of_name(import, word);
    if (!source)
        return;
    const std::vector<LayerRec*> targets = mentor_physical_targets(import, word);
    if (pads) {
        // The originals are gathered first because the copies join the same list. If the source
        // layer is also a target, a direct walk would meet its own copies and never end.
        std::vector<PadNode*> originals;
        for (PadNode* pad = static_cast<PadNode*>(pads->first); pad; pad = pad->next)
            if (pad->layer == source)
                originals.push_back(pad);
        // Copies carry no net and get a layer reference only if their original has one. Two pads
        // and four target layers give eight new pads, and the originals stay.
        for (PadNode* pad : originals)
            for (LayerRec* layer : targets)
                pad_create(import->state, pads, pad->x, pad->y, layer, pad->dcode, nullptr, pad->layer_ref != nullptr);
    }
    if (items) {
        std::vector<Item*> originals;
        for (Item* item = itm_first(items); item; item = itm_next(item))
            if (item->layer == source)
                originals.push_back(item);
        for (Item* item : originals)
            for (LayerRec* layer : targets) {
                DrawAttr attr{};
                itm_get_attr(item, &attr);
                attr.layer = layer;
                itm_copy_offset(import->state, item, items, &attr, 0, 0, 0);
            }
    }
}

// Fills the board's own lists with the expanded instances, settles the layers, then hands
// everything to the design. Without a board geometry nothing changes and 0 is returned.
int mentor_place_board(MentorImport* import)
{
    if (import->abort)
        return 1;
    MentorGeometry* board = import->geometries[kMgBoard];
    if (!board)
        return 0;
    AppState* app = import->state;
    std::string file = board->name;
    file += ".pcb";
    str_copy_n(app->file_names[app->current_editor], file.c_str(), kPathSize);
    ui_title_update(app);
    MentorGeometry* previous = import->geometry;
    import->geometry = board;
    // Index 0 holds back indexing and layer references, as the partner moves and copies below
    // still change layers.
    mentor_place_instances(import, board->instances, board->items, board->pads, 0);
    import->geometry = previous;
    mentor_move_to_partner(import, board->pads, board->items);
    mentor_copy_to_physical(import, board->pads, board->items, "SIGNAL");
    mentor_copy_to_physical(import, board->pads, board->items, "POWER");
    itm_list_move_indexed(app, board->items, dsn_item_list(app));
    // Has to come before the move below, which empties board->pads.
    for (PadNode* pad = static_cast<PadNode*>(board->pads->first); pad; pad = pad->next)
        if (pad->layer)
            pad_ref_add(app, pad, pad->layer);
    mentor_list_move_pads(board->pads, design_pads(app));
    return import->abort;
}

namespace {

// One text turned to read upright and set on its baseline; rotation is
// that of the component holding it.
void mentor_text_upright(AppState* app, Item* item, double rotation)
{
    ItemText& t = item->u.text;
    if (!t.style)
        return;
    TextStyle style = *t.style;
    std::int32_t x = t.x, y = t.y, x2 = t.x2, y2 = t.y2;
    bool changed = false;
    // Only a text without a second point is turned. Setting that point afterwards keeps a further
    // run from turning it back.
    if (x2 == -1 && y2 == -1) {
        // A negative sum stays negative in fmod, hence the 360 added below. A text at 90 in a
        // component at 180 reads at 270; its own angle becomes 90 - 180 + 360 = 270, which then
        // reads at 90.
        double reading = std::fmod(style.angle + rotation, 360.0);
        if (reading < 0.0)
            reading += 360.0;
        if (std::fabs(reading - 270.0) <= 0.000001 || std::fabs(reading - 180.0) <= 0.000001) {
            style.angle -= 180.0;
            if (style.angle < 0.0)
                style.angle += 360.0;
        }
        x2 = x;
        y2 = y;
        changed = true;
    }
    // For texts justified neither to the top nor to the base, whose font is found. A height of 100
    // with capitals 70 high gives a shift of 15.
    if (!(style.just & (kJustTop | kJustBase)) && mentor_font_of_record(style.font)) {
        const std::int32_t shift =
            static_cast<std::int32_t>((style.height - text_cap_of_height(&style, style.height)) / 2.0);
        // The shift runs downwards as the text is read: -y at 0, +x at 90. It goes by the text's
        // own angle after any half turn, without the component's rotation. Angles other than these
        // four get no shift.
        switch (static_cast<int>(style.angle)) {
        case 0: y -= shift; break;
        case 90: x += shift; break;
        case 180: y += shift; break;
        case 270: x -= shift; break;
        default: break;
        }
        x2 = x;
        y2 = y;
        changed = true;
    }
    if (changed)
        itm_text_update(app, item, x, y, x2, y2, &style);
}

void mentor_texts_upright_in(AppState* app, ListHead* items, double rotation)
{
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item))
        if (itm_kind(item) == kItemText)
            mentor_text_upright(app, item, rotation);
}

}  // namespace

// Needs the components in place, because their rotation decides which texts are turned. A shifted
// text keeps its justification, so another call would shift it again. Texts held directly by the
// design count as rotation 0.
int mentor_texts_upright(MentorImport* import)
{
    if (import->abort)
        return 1;
    AppState* app = import->state;
    mentor_texts_upright_in(app, dsn_item_list(app), 0.0);
    ListHead* components = dsn_component_list(app);
    for (Component* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = c->next) {
        mentor_texts_upright_in(app, cmp_graphics(c), c->rotation);
        mentor_texts_upright_in(app, cmp_refdes_items(c), c->rotation);
        mentor_texts_upright_in(app, cmp_device_items(c), c->rotation);
    }
    return 0;
}
