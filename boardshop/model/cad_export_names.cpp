// Name tables and small services of the CAD writers: layer names as the
// target format sees them, text-style names, a set of texts, a keyed record
// list, the exportable-layer tests, the net of a negative plane, widths, the
// device-name check, pad highlights and temporary files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/tempfile.h"

namespace {

constexpr int kCadxnTemporary = 13;
constexpr int kCadxnNcData = 21;
constexpr int kCadxnNegPlane = 2;
// Used when no export context is current. The limit includes the terminator, so at 21 a name of 20
// characters still fits and one of 21 is cut.
constexpr int kCadxnDefaultMaxName = 21;

// Type 2 counts as electrical too, so negative planes are part of the electrical count in
// cad_export_layer_counts.
bool cadxn_electrical(int type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

}  // namespace

// Resets only the head pointer. Nodes still linked there are not freed, so a filled list has to go
// through its own free function first.
void lst_head_clear(void** head)
{
    if (head)
        *head = nullptr;
}

// Appends a record for the layer and returns it; the list owns it until cad_export_layer_free.
// There is no check for a layer that is already listed, and cad_export_layer_find would then
// return the earlier record. Null comes back for a null list or name, or when memory runs out.
CadLayerName* cad_export_layer_add(CadLayerName** list, const char* name, int writer_number, LayerRec* layer,
                                   int writer_code)
{
    if (!list || !name)
        return nullptr;
    CadLayerName* r = static_cast<CadLayerName*>(mem_alloc(sizeof(CadLayerName)));
    if (!r)
        return nullptr;
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    CadExportContext* context = cad_export_current();
    int max_name = context ? context->max_name : kCadxnDefaultMaxName;
    // The limit is clamped at both ends: at least 2, which leaves one character and the
    // terminator, and at most the size of the name field, so the copy below stays inside the
    // record.
    if (max_name < 2)
        max_name = 2;
    if (max_name > int(sizeof r->name))
        max_name = int(sizeof r->name);
    if (int(std::strlen(name)) > max_name - 1) {
        str_copy_n(r->name, name, max_name);
        // only cut names are compared: a cut that meets an earlier name
        // takes the layer's default name instead
        for (CadLayerName* o = *list; o; o = o->next) {
            if (std::strcmp(o->name, r->name) == 0) {
                // The layer number is shown one higher than lyr_number gives it, so number 4
                // yields "Layer_5".
                std::snprintf(r->name, sizeof r->name, "Layer_%d", lyr_number(layer) + 1);
                break;
            }
        }
    } else {
        str_copy_n(r->name, name, sizeof r->name);
    }
    r->writer_number = writer_number;
    r->layer = layer;
    r->writer_code = writer_code;
    r->next = nullptr;
    // Walks to the end and links there, so the list keeps the order in which layers were added.
    // The style, text and keyed lists below insert at the front instead.
    CadLayerName** tail = list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = r;
    return r;
}

CadLayerName* cad_export_layer_find(CadLayerName* list, LayerRec* layer)
{
    if (!layer)
        return nullptr;
    for (CadLayerName* r = list; r; r = r->next)
        if (r->layer == layer)
            return r;
    return nullptr;
}

void cad_export_layer_free(CadLayerName** list)
{
    if (!list)
        return;
    for (CadLayerName* r = *list; r;) {
        // The successor is read before the node is released, because r must not be touched after
        // mem_free. The layers that the records point to are left alone.
        CadLayerName* next = r->next;
        mem_free(r, sizeof *r);
        r = next;
    }
    *list = nullptr;
}

// Formats a database value in the given unit and keeps only what precedes the first point. This
// truncates and does not round: "12.7" becomes "12". A null result from the formatter gives an
// empty text.
char* cad_size_text(std::int32_t value, int unit, char* out, int size)
{
    if (!out || size < 1)
        return out;
    const char* text = unit_format_db(value, unit, 1);
    str_copy_n(out, text ? text : "", size);
    if (char* dot = std::strchr(out, '.'))
        *dot = '\0';
    return out;
}

// A style is matched by address together with the width, so one text style used at two widths gets
// two records.
CadStyleName* cad_export_style_find(CadStyleName* list, TextStyle* style, std::int32_t width)
{
    for (CadStyleName* r = list; r; r = r->next)
        if (r->style == style && r->width == width)
            return r;
    return nullptr;
}

int cad_export_style_count(CadStyleName* list, std::int32_t width, std::int32_t height)
{
    int n = 0;
    for (CadStyleName* r = list; r; r = r->next)
        if (r->width == width && r->height == height)
            ++n;
    return n;
}

// Returns the existing record for this style and width, or builds one with a name made from height
// and width. With size texts "50" and "8" the first style is named "T:H50W8"; a different style of
// the same height and width becomes "T:H50W8_1", the next one "T:H50W8_2".
CadStyleName* cad_export_style_name(CadStyleName** list, TextStyle* style, std::int32_t width, int writer_number,
                                    int unit)
{
    // A style without a font is refused, so callers must be ready for null even when memory is
    // available.
    if (!list || !style || !style->font)
        return nullptr;
    if (CadStyleName* found = cad_export_style_find(*list, style, width))
        return found;
    CadStyleName* r = static_cast<CadStyleName*>(mem_alloc(sizeof(CadStyleName)));
    if (!r)
        return nullptr;
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    const std::int32_t height = style->height;
    char h[32];
    char w[32];
    cad_size_text(height, unit, h, sizeof h);
    cad_size_text(width, unit, w, sizeof w);
    // Counted before the new record is linked, so it does not count itself and the first name of a
    // given size stays without a suffix.
    const int k = cad_export_style_count(*list, width, height);
    std::string name = "T:H";
    name += h;
    name += 'W';
    name += w;
    if (k) {
        name += '_';
        name += std::to_string(k);
    }
    str_copy_n(r->name, name.c_str(), sizeof r->name);
    r->width = width;
    r->style = style;
    r->height = height;
    r->writer_number = writer_number;
    r->next = *list;
    *list = r;
    return r;
}

void cad_export_style_free(CadStyleName** list)
{
    if (!list)
        return;
    for (CadStyleName* r = *list; r;) {
        CadStyleName* next = r->next;
        mem_free(r, sizeof *r);
        r = next;
    }
    *list = nullptr;
}

// Compares by content, unlike cad_keyed_find. Nodes that hold a null text are skipped.
CadTextNode* cad_text_set_find(const char* text, CadTextNode* first)
{
    if (!text)
        return nullptr;
    for (CadTextNode* n = first; n; n = n->next)
        if (n->text && std::strcmp(n->text, text) == 0)
            return n;
    return nullptr;
}

// Adds without looking for duplicates; cad_text_set_get_or_add is the entry that keeps texts
// unique. The node stores the pointer, not a copy, so the characters must outlive the set.
CadTextNode* cad_text_set_add(const char* text, CadTextNode** set)
{
    if (!set)
        return nullptr;
    CadTextNode* n = static_cast<CadTextNode*>(mem_alloc(sizeof(CadTextNode)));
    if (!n)
        return nullptr;
    n->text = text;
    n->next = *set;
    *set = n;
    return n;
}

CadTextNode* cad_text_set_get_or_add(const char* text, CadTextNode** set)
{
    if (!set)
        return nullptr;
    if (CadTextNode* found = cad_text_set_find(text, *set))
        return found;
    return cad_text_set_add(text, set);
}

// Releases the nodes only; the texts they point to stay with their owner.
void cad_text_set_free(CadTextNode** set)
{
    if (!set)
        return;
    for (CadTextNode* n = *set; n;) {
        CadTextNode* next = n->next;
        mem_free(n, sizeof *n);
        n = next;
    }
    *set = nullptr;
}

// The text is compared by address, not by content: the same characters stored elsewhere do not
// match. Callers have to pass the same pointer each time to reach the same record.
CadKeyedRecord* cad_keyed_find(std::int32_t key, const char* text, CadKeyedRecord* first)
{
    for (CadKeyedRecord* r = first; r; r = r->next)
        if (r->key == key && r->text == text)
            return r;
    return nullptr;
}

CadKeyedRecord* cad_keyed_get_or_add(std::int32_t key, const char* text, CadKeyedRecord** list)
{
    // Key -1 and a null text are refused here, so no record made by this function carries either.
    if (!list || key == -1 || !text)
        return nullptr;
    if (CadKeyedRecord* found = cad_keyed_find(key, text, *list))
        return found;
    CadKeyedRecord* r = static_cast<CadKeyedRecord*>(mem_alloc(sizeof(CadKeyedRecord)));
    if (!r)
        return nullptr;
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->key = key;
    r->text = text;
    r->value = 0;
    r->next = *list;
    *list = r;
    return r;
}

void cad_keyed_free(CadKeyedRecord** list)
{
    if (!list)
        return;
    for (CadKeyedRecord* r = *list; r;) {
        CadKeyedRecord* next = r->next;
        mem_free(r, sizeof *r);
        r = next;
    }
    *list = nullptr;
}

// Every type except temporary and NC data layers is exportable, including types this file does not
// name.
int cad_layer_exportable(LayerRec* layer)
{
    const int type = lyr_type(layer);
    return type == kCadxnTemporary || type == kCadxnNcData ? 0 : 1;
}

// Electrical layers are counted among the exportable ones, so the first figure never exceeds the
// second. Either output may be null; the total is also the return value.
int cad_export_layer_counts(ListHead* layers, int* electrical, int* total)
{
    int e = 0;
    int t = 0;
    for (LayerRec* layer = lyr_first(layers); layer; layer = lyr_next(layer)) {
        if (!cad_layer_exportable(layer))
            continue;
        ++t;
        if (cadxn_electrical(lyr_type(layer)))
            ++e;
    }
    if (electrical)
        *electrical = e;
    if (total)
        *total = t;
    return t;
}

// Looks for the one net that owns the polygons of a negative plane. Returns 17 when exactly one
// net is found, 3 when two different nets occur, and 12 when there is no layer, another layer type
// or no owned polygon.
int cad_plane_net_code(LayerRec* layer, NetRec** net)
{
    if (net)
        *net = nullptr;
    if (!layer || layer->type != kCadxnNegPlane)
        return 12;
    NetRec* found = nullptr;
    for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node)) {
        Item* item = itm_index_item(node);
        if (itm_kind(item) != kItemPoly || itm_poly_subtype(item) != 2)
            continue;
        auto* owner = static_cast<NetRec*>(itm_index_node_owner(node));
        // Polygons without an owner do not count, neither as a net nor as a conflict.
        if (!owner)
            continue;
        if (!found) {
            found = owner;
            if (net)
                *net = owner;
        } else if (owner != found) {
            // The scan stops at the second net; the output then still holds the first one found,
            // so callers must look at the code before using the net.
            return 3;
        }
    }
    return found ? 17 : 12;
}

std::int32_t cad_item_width(Item* item, ApertureTable* table)
{
    const std::int32_t width = itm_width(item);
    // A negative width means that the item takes its size from its aperture. Zero is a valid width
    // and is returned as it is.
    if (width >= 0)
        return width;
    return apt_size_x(apt_table_get(table, itm_aperture(item)));
}

// Derives the text origin from its bounding box by stepping from a corner along an edge by the
// height's sine or cosine share. For height 100 at 135 degrees, unmirrored, the reduced angle is
// 45, s is 70 after truncation, and the origin is (right, bottom + 70).
DbPoint cad_text_origin(const Box& box, std::int32_t height, double rotation, int mirrored)
{
    const double reduced = std::fmod(rotation, 90.0) * M_PI / 180.0;
    const auto s = std::int32_t(std::sin(reduced) * height);
    const auto c = std::int32_t(std::cos(reduced) * height);
    const std::int32_t left = box.minx, top = box.maxy, right = box.maxx, bottom = box.miny;
    const std::int32_t x0 = mirrored ? right : left;
    // Angles within 0.001 of 0 or 360 count as unrotated, so a small rounding error near a full
    // turn does not fall into the last quadrant.
    if (std::fabs(rotation) <= 0.001 || std::fabs(rotation - 360.0) <= 0.001)
        return DbPoint{x0, bottom};
    if (rotation <= 90.0)
        return mirrored ? DbPoint{x0, top - c} : DbPoint{x0 + s, bottom};
    if (rotation <= 180.0)
        return mirrored ? DbPoint{left + c, top} : DbPoint{right, bottom + s};
    if (rotation <= 270.0)
        return mirrored ? DbPoint{left, bottom + c} : DbPoint{right - s, top};
    return mirrored ? DbPoint{right - c, bottom} : DbPoint{left, top - s};
}

// Returns 1 if two components share a device name but differ in footprint, otherwise 0. Components
// with no name or a blank one are ignored.
int cad_check_device_names(AppState* app)
{
    int conflict = 0;
    for (Component* a = cmp_first(app); a; a = cmp_next(a)) {
        const char* name_a = cmp_device_name(a);
        if (!name_a || str_is_blank(name_a))
            continue;
        // Starting after a visits each pair once and never compares a component with itself.
        for (Component* b = cmp_next(a); b; b = cmp_next(b)) {
            const char* name_b = cmp_device_name(b);
            if (!name_b || str_is_blank(name_b) || str_icompare(name_a, name_b) != 0 ||
                cmp_footprint(a) == cmp_footprint(b))
                continue;
            conflict = 1;
            std::string text = "Components ";
            text += cmp_refdes(a) ? cmp_refdes(a) : "";
            text += " and ";
            text += cmp_refdes(b) ? cmp_refdes(b) : "";
            text += " both use ";
            text += name_a;
            text += " Device Name\nbut have different footprints.\nContinue to Check?";
            // Answering No ends the scan at once. Yes only moves on to further pairs, each with
            // its own message; the result stays 1.
            if (ui_message_box_style(app, text.c_str(), "Interface will abort", plat::MB_YESNO) == plat::IDNO)
                return 1;
        }
    }
    return conflict;
}

int cad_unhighlight_pads(AppState* app)
{
    int flag = 0;
    ListHead* pads = pad_list_of_editor(app, &flag);
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next)
        p->flags = rec_flag_low7(p->flags);
    // Pads held by nets are in lists of their own, so they need this second pass after the
    // editor's list. A net may have no list.
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* list = net_pads(net);
        for (PadNode* p = list ? static_cast<PadNode*>(list->first) : nullptr; p; p = p->next)
            p->flags = rec_flag_low7(p->flags);
    }
    return 1;
}

// Returns 0 on success, 1 if the file cannot be opened and 2 if no usable name results. On success
// with out given, the caller owns the stream and must close it.
int cad_temp_file(char* path, int size, std::FILE** out)
{
    if (out)
        *out = nullptr;
    if (!path || size < 2)
        return 2;
    const std::string name = plat::temp_file("CX");
    // The name must leave room for its terminator: 20 characters need a size of at least 21. A
    // longer name is refused, since a shortened path would point to another file.
    if (name.empty() || int(name.size()) >= size)
        return 2;
    str_copy_n(path, name.c_str(), size);
    std::FILE* stream = std::fopen(path, "w+");
    if (!stream)
        return 1;
    // Without out the stream is closed again, which leaves an empty file at the returned path.
    if (out)
        *out = stream;
    else
        std::fclose(stream);
    return 0;
}
