// Records the CAD writers need, built once per export: a padstack record for
// every distinct pad arrangement, a shape per footprint with a variant per
// distinct pin arrangement, a component record per component and via
// records, named so that every name fits the target format and stays unique.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"

namespace {

// Values of CompPin::kind: this one names a single dcode on one layer, the next a whole padstack.
constexpr int kCadexPinSmt = 1;
constexpr int kCadexPinPadstack = 2;
constexpr std::int32_t kCadexNear = 25400;  // loose pads and drill hits this close belong to a pin
// Size of the device name allocation and of the local name buffer. The record keeps it in
// device_size because mem_free needs the size again.
constexpr int kCadexDeviceBuffer = 54;
constexpr int kCadexDeviceMaximum = 14;  // 13 characters

// The one running export, set by cad_export_begin and cleared by cad_export_free. The caller owns
// the context itself; only the lists hanging from it are freed here.
CadExportContext* g_cadex_context = nullptr;
std::int32_t g_cadex_cm_counter = 1;
// long reference designators, shortened to the record's 15 characters
NameAliasTable g_cadex_refdes_names{};
// Four letters and the terminator. cad_shape_refdes_prefix hands out this buffer, so each call
// overwrites the previous result.
char g_cadex_prefix[5];
// each part's component record, with its shape, as the records are made
// (one a part, in the shape of its footprint); emptied when they are freed
std::unordered_map<const Component*, std::pair<CadExportShape*, CadComponentRecord*>> g_cadex_found_records;

int cadex_mode() { return g_cadex_context ? g_cadex_context->mode : 2; }

// In modes 0 and 1 equal inner-layer pads are folded into the record's inner field and mirroring
// is ignored while the pads are collected. Without a context the mode counts as 2, which does
// neither.
bool cadex_collapses() { return cadex_mode() == 0 || cadex_mode() == 1; }

bool cadex_inner(int type) { return type == 1 || type == 2 || type == 14; }

void cadex_pads_free(CadPadEntry* e)
{
    while (e) {
        CadPadEntry* next = e->next;
        mem_free(e, sizeof *e);
        e = next;
    }
}

// Frees the record with its pad entries only. The dcode children it points at belong to the
// context's dcode groups, and the attributes stay with their padstack.
void cadex_record_free(CadPadstackRecord* r)
{
    if (!r)
        return;
    cadex_pads_free(r->pads);
    mem_free(r, sizeof *r);
}

void cadex_pins_free(CadPinEntry* e)
{
    while (e) {
        CadPinEntry* next = e->next;
        mem_free(e, sizeof *e);
        e = next;
    }
}

void cadex_components_free(CadComponentRecord* c)
{
    while (c) {
        CadComponentRecord* next = c->next;
        if (c->device_name)
            mem_free(c->device_name, std::uint32_t(c->device_size));
        mem_free(c, sizeof *c);
        c = next;
    }
}

// The number stays -1 until cad_export_number_record puts the record in the context's list; up to
// then whoever holds it must free it.
CadPadstackRecord* cadex_record_new()
{
    auto* r = static_cast<CadPadstackRecord*>(mem_alloc(sizeof(CadPadstackRecord)));
    if (r) {
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->number = -1;
    }
    return r;
}

// Fills a new record for a padstack at a point; null when memory runs out.
CadPadstackRecord* cadex_record_for(AppState* app, Padstack* padstack, NetRec* net, std::int32_t x, std::int32_t y,
                                    int rotation, int mirror, ListHead* attributes)
{
    CadPadstackRecord* r = cadex_record_new();
    if (!r)
        return nullptr;
    // A failed fill still stores the pads it had collected in r->pads, so freeing the record also
    // frees that partial list.
    if (cad_padstack_record_fill(app, padstack, net, x, y, rotation, mirror, &r->pads, &r->inner, &r->pad_count,
                                 &r->drill_size, &r->drill_kind, &r->layer_set) != 0) {
        cadex_record_free(r);
        return nullptr;
    }
    r->attributes = attributes;
    return r;
}

// Records are compared by address, which works because cad_pin_padstack_record returns the same
// record for equal arrangements. The order of the pins counts, their numbers do not, and two empty
// lists are equal.
bool cadex_pins_equal(const CadPinEntry* a, const CadPinEntry* b)
{
    for (; a && b; a = a->next, b = b->next)
        if (a->record != b->record || a->x != b->x || a->y != b->y || a->code1 != b->code1 ||
            a->code2 != b->code2 || a->list_flag != b->list_flag)
            return false;
    return !a && !b;
}

// Appends the pin entries of one pin list; 0, or 2 when memory runs out.
int cadex_add_pins(AppState* app, Component* component, ListHead* pins, int flag, CadPinEntry** head,
                   CadPinEntry** tail, int* number)
{
    // Entries keep the pin's own coordinates, not the placed ones, so parts at different places
    // can share a variant. The number runs on between calls: after 8 component pins the first
    // mechanical pin gets 9. On failure the entries added so far stay in the list for the caller
    // to free.
    for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next) {
        CadPadstackGroupEntry* group_entry = cad_pin_padstack_record(app, component, pin);
        if (!group_entry)
            return 2;
        auto* e = static_cast<CadPinEntry*>(mem_alloc(sizeof(CadPinEntry)));
        if (!e)
            return 2;
        *e = CadPinEntry{++*number, pin->x, pin->y, group_entry->record, 0, 2, flag, nullptr, pin->kind, pin->side};
        if (*tail)
            (*tail)->next = e;
        else
            *head = e;
        *tail = e;
    }
    return 0;
}

// The record comes back unlinked, with next null; cad_export_components hangs it on a variant.
// Null means memory ran out and nothing is left allocated.
CadComponentRecord* cadex_component_record_new(Component* component, int number)
{
    auto* r = static_cast<CadComponentRecord*>(mem_alloc(sizeof(CadComponentRecord)));
    if (!r)
        return nullptr;
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->device_name = static_cast<char*>(mem_alloc(kCadexDeviceBuffer));
    if (!r->device_name) {
        mem_free(r, sizeof *r);
        return nullptr;
    }
    r->device_size = kCadexDeviceBuffer;
    r->number = number;
    r->writer1 = r->writer2 = -1;
    r->component = component;
    const char* device = cmp_device_name(component);
    str_copy_n(r->device_name, device ? device : "", kCadexDeviceBuffer);
    if (g_cadex_context && g_cadex_context->device_flag)
        cad_short_device_name(r->device_name, kCadexDeviceMaximum);
    // A device still called DevName carries no real name, so it is exported as empty.
    if (std::strcmp(r->device_name, "DevName") == 0)
        r->device_name[0] = '\0';

    const char* refdes = cmp_refdes(component);
    if (!refdes || !*refdes || std::strcmp(refdes, "RefDes") == 0) {
        // A missing, empty or still default designator gets a generated one, CM1, CM2 and so on,
        // skipping those that linked records already use.
        cad_unique_name(r->refdes, sizeof r->refdes, "CM", &g_cadex_cm_counter);
    } else {
        char name[kCadexDeviceBuffer];
        str_copy_n(name, refdes, sizeof name);
        // The length test uses the full designator, not the copy, which may already be cut to the
        // buffer size.
        if (std::strlen(refdes) >= sizeof r->refdes)
            cad_short_name(name, &g_cadex_refdes_names, sizeof name, kCadRefdesChars);
        str_copy_n(r->refdes, name, sizeof r->refdes);
    }
    return r;
}

}  // namespace

// ---- context ----

CadExportContext* cad_export_current() { return g_cadex_context; }

// Must run before the other export calls. The memset drops whatever lists the context held, so an
// earlier export in it has to be ended with cad_export_free first, and the context must outlive
// the export. Returns 1, or 0 for a null context.
int cad_export_begin(AppState* app, CadExportContext* context, int mode, int max_name)
{
    if (!context)
        return 0;
    std::memset(static_cast<void*>(context), 0, sizeof *context);
    context->app = app;
    context->mode = mode;
    context->sequence = 1;
    context->max_name = max_name;
    context->device_flag = 1;
    g_cadex_context = context;
    g_cadex_cm_counter = 1;
    cad_alias_table_free(&g_cadex_refdes_names);
    g_cadex_found_records.clear();
    return 1;
}

// Takes effect only between begin and free, and only for component records made afterwards;
// cad_export_begin sets the flag back to 1.
void cad_export_set_device_flag(int value)
{
    if (g_cadex_context)
        g_cadex_context->device_flag = value;
}

// Ends the export and makes every record, shape and name pointer handed out by it invalid. A
// second call finds no context and merely clears the two tables again.
void cad_export_free()
{
    CadExportContext* ctx = g_cadex_context;
    cad_alias_table_free(&g_cadex_refdes_names);
    g_cadex_found_records.clear();
    if (!ctx)
        return;
    // This list owns every numbered padstack record. Pin entries, group entries and vias only
    // point into it, so the loops below free those without touching their records.
    for (CadPadstackRecord* r = ctx->records; r;) {
        CadPadstackRecord* next = r->next;
        cadex_record_free(r);
        r = next;
    }
    for (CadExportShape* s = ctx->shapes; s;) {
        CadExportShape* next = s->next;
        for (CadExportVariant* v = s->variants; v;) {
            CadExportVariant* vnext = v->next;
            cadex_components_free(v->components);
            cadex_pins_free(v->pins);
            mem_free(v, sizeof *v);
            v = vnext;
        }
        mem_free(s, sizeof *s);
        s = next;
    }
    for (CadDcodeGroup* g = ctx->dcode_groups; g;) {
        CadDcodeGroup* next = g->next;
        for (CadDcodeChild* c = g->children; c;) {
            CadDcodeChild* cnext = c->next;
            mem_free(c, sizeof *c);
            c = cnext;
        }
        mem_free(g, sizeof *g);
        g = next;
    }
    for (CadPadstackGroup* g = ctx->padstack_groups; g;) {
        CadPadstackGroup* next = g->next;
        for (CadPadstackGroupEntry* e = g->entries; e;) {
            CadPadstackGroupEntry* enext = e->next;
            mem_free(e, sizeof *e);
            e = enext;
        }
        mem_free(g, sizeof *g);
        g = next;
    }
    for (CadViaRecord* v = ctx->vias; v;) {
        CadViaRecord* next = v->next;
        mem_free(v, sizeof *v);
        v = next;
    }
    for (CadWriterBlock*& list : ctx->writer_lists) {
        for (CadWriterBlock* b = list; b;) {
            CadWriterBlock* next = b->next;
            // Writer blocks vary in length, so each carries the size it has to be freed with.
            mem_free(b, b->size);
            b = next;
        }
        list = nullptr;
    }
    // The context belongs to the caller and lives on, so its list heads are cleared rather than
    // left pointing at freed memory.
    ctx->records = nullptr;
    ctx->shapes = nullptr;
    ctx->dcode_groups = nullptr;
    ctx->padstack_groups = nullptr;
    ctx->vias = nullptr;
    g_cadex_context = nullptr;
}

// Passes ownership of the record to the context, so it may be called once per record. New records
// go to the front, and the head has the highest number: the first gets 0, the next 1, and the list
// reads 1, 0.
void cad_export_number_record(CadPadstackRecord* record)
{
    CadExportContext* ctx = g_cadex_context;
    if (!ctx || !record)
        return;
    record->number = ctx->records ? ctx->records->number + 1 : 0;
    record->next = ctx->records;
    ctx->records = record;
}

// ---- reference designators ----

int cad_export_refdes_used(const char* text)
{
    if (!g_cadex_context || !text)
        return 0;
    for (CadExportShape* s = g_cadex_context->shapes; s; s = s->next)
        for (CadExportVariant* v = s->variants; v; v = v->next)
            for (CadComponentRecord* c = v->components; c; c = c->next)
                if (str_icompare(c->refdes, text) == 0)
                    return 1;
    return 0;
}

// Tries prefix and counter until no linked component record has that name, ignoring case. With the
// counter at 1 and CM1 taken, it writes CM2 and leaves the counter at 3. Without a context nothing
// counts as used, so the first try is kept.
char* cad_unique_name(char* buffer, int size, const char* prefix, std::int32_t* counter)
{
    if (!buffer || size < 1 || !counter)
        return buffer;
    do {
        std::snprintf(buffer, std::size_t(size), "%s%d", prefix ? prefix : "", *counter);
        ++*counter;
    } while (cad_export_refdes_used(buffer));
    return buffer;
}

// Takes the leading letters, four at most, of the first designator that starts with a letter: R12
// gives R, CONNX1 gives CONN. Gives an empty string for a null shape or when no designator
// qualifies.
const char* cad_shape_refdes_prefix(CadExportShape* shape)
{
    g_cadex_prefix[0] = '\0';
    // variants and records newest first: the list order is the search order
    for (CadExportVariant* v = shape ? shape->variants : nullptr; v; v = v->next) {
        for (CadComponentRecord* c = v->components; c; c = c->next) {
            if (!std::isalpha(static_cast<unsigned char>(c->refdes[0])))
                continue;
            int n = 0;
            while (n < 4 && std::isalpha(static_cast<unsigned char>(c->refdes[n]))) {
                g_cadex_prefix[n] = c->refdes[n];
                ++n;
            }
            g_cadex_prefix[n] = '\0';
            return g_cadex_prefix;
        }
    }
    return g_cadex_prefix;
}

// ---- padstack records ----

CadDcodeChild* cad_export_dcode_child(AppState*, int dcode, int rotation, int mirror)
{
    // There is one child for each dcode, rotation and mirror within an export, so the record
    // comparisons can compare child pointers. Sequence numbers start at 1 and go up only when a
    // child is made.
    CadExportContext* ctx = g_cadex_context;
    if (!ctx)
        return nullptr;
    CadDcodeGroup* group = ctx->dcode_groups;
    while (group && group->dcode != dcode)
        group = group->next;
    if (!group) {
        group = static_cast<CadDcodeGroup*>(mem_alloc(sizeof(CadDcodeGroup)));
        if (!group)
            return nullptr;
        *group = CadDcodeGroup{dcode, nullptr, ctx->dcode_groups};
        ctx->dcode_groups = group;
    }
    for (CadDcodeChild* c = group->children; c; c = c->next)
        if (c->rotation == rotation && c->mirror == mirror)
            return c;
    auto* child = static_cast<CadDcodeChild*>(mem_alloc(sizeof(CadDcodeChild)));
    if (!child)
        return nullptr;
    *child = CadDcodeChild{group->children, rotation, mirror, dcode, ctx->sequence++};
    group->children = child;
    return child;
}

// Builds the pad list for a point on the board: one entry per exportable layer that has a pad
// there, plus the drill. Returns 0, or 2 when memory runs out or there is no context. The outputs
// are stored in either case, and the caller owns the pad list.
int cad_padstack_record_fill(AppState* app, Padstack* padstack, NetRec* net, std::int32_t x, std::int32_t y,
                             int rotation, int mirror, CadPadEntry** pads, CadDcodeChild** inner, std::int32_t* count,
                             std::int32_t* drill_size, std::int32_t* drill_kind, LayerSet** layer_set)
{
    CadPadEntry* list = nullptr;
    CadDcodeChild* inner_child = nullptr;
    std::int32_t n = 0;
    // Clearing mirror here affects only the layer lookup and the dcode child;
    // cad_pin_padstack_record still keeps mirrored and unmirrored parts in separate entries.
    const bool collapse = cadex_collapses();
    if (collapse)
        mirror = 0;
    int status = 0;
    ListHead* layers = app ? app->current_list : nullptr;
    // Walks from the last layer to the first because each entry is put at the front, which leaves
    // the finished list in layer order.
    for (LayerRec* layer = layers ? static_cast<LayerRec*>(layers->last) : nullptr; layer; layer = layer->prev) {
        if (!cad_layer_exportable(layer))
            continue;
        // On a mirrored part the dcode is read from the partner layer, while the entry below still
        // names the layer itself.
        LayerRec* lookup = mirror ? lyr_partner(layer) : layer;
        int dcode = pst_dcode_of_layer(padstack, lookup);
        if (dcode == -1) {
            // The padstack has nothing on this layer, so a loose pad near the point may stand in,
            // provided it has no net or the same net. The cursor lets each call go on from the
            // previous hit; a layer without a match gets no entry.
            RefNode* cursor = nullptr;
            PadNode* pad = nullptr;
            while ((pad = cad_pad_near_next(x, y, lookup, kCadexNear, &cursor)) != nullptr)
                if (!pad->net || pad->net == net)
                    break;
            if (!pad || pad->dcode == -1)
                continue;
            // This marks the design's own pad, and the mark stays even if the record is later
            // dropped as a duplicate.
            pad->flags = rec_flag_set_high(pad->flags);
            dcode = pad->dcode;
        }
        CadDcodeChild* child = cad_export_dcode_child(app, dcode, rotation, mirror);
        if (!child) {
            status = 2;
            break;
        }
        // The first inner pad becomes the inner child and counts once; later inner layers with the
        // same child add nothing, while a different child gets an entry of its own. Four layers
        // with equal inner pads between two outer ones give a count of 3: two entries and the
        // inner child.
        if (collapse && cadex_inner(layer->type)) {
            if (!inner_child) {
                inner_child = child;
                ++n;
                continue;
            }
            if (child == inner_child)
                continue;
        }
        auto* e = static_cast<CadPadEntry*>(mem_alloc(sizeof(CadPadEntry)));
        if (!e) {
            status = 2;
            break;
        }
        *e = CadPadEntry{child, layer, list};
        list = e;
        ++n;
    }
    std::int32_t size = 0;
    int kind = 2;
    // A drill hit near the point takes precedence over the padstack's own drill size; without one
    // the kind is set back to 2.
    if (!cad_drill_hit_near_kind(app, x, y, kCadexNear, &size, &kind)) {
        size = cad_padstack_drill_size(app, padstack);
        kind = 2;
    }
    LayerSet* set = nullptr;
    if (app && app->design && padstack)
        set = lyr_set_find(app->design->layer_sets, padstack->layer_set);
    // A caller that passes no place for the pads still gets the count and the inner child, and the
    // list is freed here.
    if (pads)
        *pads = list;
    else
        cadex_pads_free(list);
    if (inner)
        *inner = inner_child;
    if (count)
        *count = n;
    if (drill_size)
        *drill_size = size;
    if (drill_kind)
        *drill_kind = kind;
    if (layer_set)
        *layer_set = set;
    return status;
}

// Drill kind, layer set and attributes are left out of the comparison, so records differing only
// in those are merged and the first one stands for both. A null record equals nothing, not even
// another null.
int cad_padstack_record_equal(const CadPadstackRecord* a, const CadPadstackRecord* b)
{
    if (!a || !b)
        return 0;
    if (a->pad_count != b->pad_count || a->drill_size != b->drill_size || a->inner != b->inner)
        return 0;
    const CadPadEntry* p = a->pads;
    const CadPadEntry* q = b->pads;
    for (; p && q; p = p->next, q = q->next)
        if (p->child != q->child || p->layer != q->layer)
            return 0;
    return !p && !q;
}

// Returns the shared entry for a pin's pad arrangement. The record has to be built before the
// search, because loose pads and drill hits at the placed pin can make two pins with the same
// padstack differ. The entry belongs to the context; null means missing input or no memory.
CadPadstackGroupEntry* cad_pin_padstack_record(AppState* app, Component* component, CompPin* pin)
{
    CadExportContext* ctx = g_cadex_context;
    if (!ctx || !app || !component || !pin)
        return nullptr;
    const int rotation = int(cad_angle_reduce(cmp_rotation(component)));
    const int mirror = cmp_mirror(component);
    // The searches for nearby pads and drill hits need the pin's place on the board, not its place
    // in the footprint.
    const DbPoint at = cmp_place_point(component, DbPoint{pin->x, pin->y});

    Padstack temp;
    pst_init(&temp);
    Padstack* padstack = nullptr;
    Padstack* key_padstack = nullptr;
    int key_dcode = -1;
    LayerRec* key_layer = nullptr;
    ListHead* attributes = nullptr;
    // A surface pin is turned into a one-layer padstack in temp. Its group key is the dcode and
    // layer with a null padstack, since the address of temp means nothing after the call; a
    // padstack pin is keyed by its padstack with dcode -1 and no layer.
    if (pin->kind == kCadexPinSmt) {
        key_dcode = pin->smt_dcode;
        // The collapsing modes pick the layer from the pin's side alone, in line with the fill,
        // which ignores mirroring there.
        if (cadex_collapses())
            key_layer = pin->side == 1 ? lyr_first_of_type(app->current_list, 3)
                                       : lyr_first_of_type(app->current_list, 0);
        else
            key_layer = pin_smt_layer(app, component, pin);
        if (key_layer)
            pst_set_layer_dcode(&temp, key_layer, key_dcode);
        padstack = &temp;
    } else if (pin->kind == kCadexPinPadstack) {
        padstack = pin->padstack;
        key_padstack = padstack;
        attributes = padstack ? padstack->attributes : nullptr;
    }
    CadPadstackRecord* record = cadex_record_for(app, padstack, pin->net, at.x, at.y, rotation, mirror, attributes);
    // The record keeps no pointer into temp, so temp can be released before the result is checked,
    // which covers every return below.
    pst_release(&temp);
    if (!record)
        return nullptr;

    CadPadstackGroup* group = ctx->padstack_groups;
    while (group && !(group->padstack == key_padstack && group->dcode == key_dcode && group->layer == key_layer))
        group = group->next;
    if (!group) {
        group = static_cast<CadPadstackGroup*>(mem_alloc(sizeof(CadPadstackGroup)));
        if (!group) {
            cadex_record_free(record);
            return nullptr;
        }
        *group = CadPadstackGroup{key_padstack, key_dcode, key_layer, nullptr, ctx->padstack_groups};
        ctx->padstack_groups = group;
    }
    for (CadPadstackGroupEntry* e = group->entries; e; e = e->next) {
        // Rotation and mirror must match as well as the pads, so a part at another reduced
        // rotation gets its own records and, through them, its own variant.
        if (e->rotation == rotation && e->mirror == mirror && cad_padstack_record_equal(e->record, record)) {
            cadex_record_free(record);
            return e;
        }
    }
    auto* entry = static_cast<CadPadstackGroupEntry*>(mem_alloc(sizeof(CadPadstackGroupEntry)));
    if (!entry) {
        cadex_record_free(record);
        return nullptr;
    }
    *entry = CadPadstackGroupEntry{rotation, mirror, record, group->entries};
    group->entries = entry;
    // Comes last because numbering gives the record to the context; on the failure paths above it
    // still has to be freed by hand.
    cad_export_number_record(record);
    return entry;
}

// ---- shapes, variants and component records ----

CadExportShape* cad_export_shape_find(CadExportShape* list, FootprintDef* footprint)
{
    for (CadExportShape* s = list; s; s = s->next)
        if (s->footprint == footprint)
            return s;
    return nullptr;
}

// Finds the shape by footprint address or appends a new one, so shapes stay in the order they were
// first met. All parts with a null footprint share one shape with an empty name.
CadExportShape* cad_export_shape_get(CadExportShape** list, FootprintDef* footprint, int number)
{
    if (!list)
        return nullptr;
    if (CadExportShape* found = cad_export_shape_find(*list, footprint))
        return found;
    auto* shape = static_cast<CadExportShape*>(mem_alloc(sizeof(CadExportShape)));
    if (!shape)
        return nullptr;
    std::memset(static_cast<void*>(shape), 0, sizeof *shape);
    shape->footprint = footprint;
    const char* name = footprint ? footprint->name : "";
    // A name of 15 or more characters becomes CMP_ and the component's number. Shorter ones keep
    // their text apart from colons and quotes: DIP:14 becomes DIPS14.
    if (std::strlen(name) >= 15) {
        std::snprintf(shape->name, sizeof shape->name, "CMP_%d", number);
    } else {
        str_copy_n(shape->name, name, sizeof shape->name);
        for (char* c = shape->name; *c; ++c) {
            if (*c == ':')
                *c = 'S';
            else if (*c == '"')
                *c = 'Q';
        }
    }
    CadExportShape** tail = list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = shape;
    return shape;
}

// Returns 0, or 2 without a context or when a pin list, record or variant can't be allocated.
// Components finished before a failure stay linked and are freed by cad_export_free.
int cad_export_components(AppState* app)
{
    CadExportContext* ctx = g_cadex_context;
    if (!ctx)
        return 2;
    cad_alias_table_free(cad_device_names());
    g_cadex_found_records.clear();
    int status = 0;
    // Counts components in list order, including skipped ones. The same number goes into the
    // component record and the CMP_ and CAM_ names, which keeps those names distinct.
    int n = 1;
    for (Component* c = cmp_first(app); c; c = cmp_next(c), ++n) {
        CadExportShape* shape = cad_export_shape_get(&ctx->shapes, cmp_footprint(c), n);
        if (!shape)
            continue;
        CadPinEntry* head = nullptr;
        CadPinEntry* tail = nullptr;
        int number = 0;
        FootprintDef* footprint = cmp_footprint(c);
        status = cadex_add_pins(app, c, cmp_pins(c), 0, &head, &tail, &number);
        if (status == 0 && footprint)
            status = cadex_add_pins(app, c, footprint->mech_pins, 1, &head, &tail, &number);
        if (status) {
            cadex_pins_free(head);
            break;
        }
        CadExportVariant* variant = nullptr;
        // A part whose pins match an earlier variant joins it and its own pin list is freed;
        // otherwise the list passes to the new variant.
        for (CadExportVariant* v = shape->variants; v && !variant; v = v->next)
            if (cadex_pins_equal(v->pins, head))
                variant = v;
        CadComponentRecord* record = cadex_component_record_new(c, n);
        if (!record) {
            cadex_pins_free(head);
            status = 2;
            break;
        }
        if (variant) {
            cadex_pins_free(head);
        } else {
            variant = static_cast<CadExportVariant*>(mem_alloc(sizeof(CadExportVariant)));
            if (!variant) {
                cadex_pins_free(head);
                cadex_components_free(record);
                status = 2;
                break;
            }
            std::memset(static_cast<void*>(variant), 0, sizeof *variant);
            int existing = 0;
            for (CadExportVariant* v = shape->variants; v; v = v->next)
                ++existing;
            // The first variant takes the shape's name and later ones add the count so far, so the
            // third variant of SO8 is SO8_2. CONNECTOR_2X10 with _1 reaches 16 characters, so for
            // component 7 it becomes CAM_7.
            if (!existing) {
                str_copy_n(variant->name, shape->name, sizeof variant->name);
            } else {
                char name[64];
                std::snprintf(name, sizeof name, "%s_%d", shape->name, existing);
                if (std::strlen(name) >= 16)
                    std::snprintf(name, sizeof name, "CAM_%d", n);
                str_copy_n(variant->name, name, sizeof variant->name);
            }
            variant->pins = head;
            variant->next = shape->variants;
            shape->variants = variant;
        }
        record->next = variant->components;
        variant->components = record;
        g_cadex_found_records.emplace(c, std::make_pair(shape, record));  // the one record of the part
    }
    cad_alias_table_free(cad_device_names());
    return status;
}

// Looks in the table filled by cad_export_components first, then searches the variants of the
// footprint's shape. On a miss it returns null and sets the shape to null; both results are valid
// until cad_export_free.
CadComponentRecord* cad_export_component_record(Component* component, CadExportShape** shape)
{
    if (shape)
        *shape = nullptr;
    if (!g_cadex_context || !component)
        return nullptr;
    if (const auto found = g_cadex_found_records.find(component); found != g_cadex_found_records.end()) {
        if (shape)
            *shape = found->second.first;
        return found->second.second;
    }
    CadExportShape* s = cad_export_shape_find(g_cadex_context->shapes, cmp_footprint(component));
    for (CadExportVariant* v = s ? s->variants : nullptr; v; v = v->next) {
        for (CadComponentRecord* c = v->components; c; c = c->next) {
            if (c->component == component) {
                if (shape)
                    *shape = s;
                return c;
            }
        }
    }
    return nullptr;
}

// ---- vias ----

namespace {

// Takes over the record in every case: it is freed when an equal via exists or memory runs out,
// and otherwise goes to the context. The callers check the context, since it is used here
// unchecked. Vias made from loose pads have a null key and are matched among themselves.
CadViaRecord* cadex_via_from(Padstack* key, CadPadstackRecord* record, std::int32_t* counter)
{
    CadExportContext* ctx = g_cadex_context;
    for (CadViaRecord* v = ctx->vias; v; v = v->next) {
        if (v->padstack == key && cad_padstack_record_equal(v->record, record)) {
            cadex_record_free(record);
            return v;
        }
    }
    auto* via = static_cast<CadViaRecord*>(mem_alloc(sizeof(CadViaRecord)));
    if (!via) {
        cadex_record_free(record);
        return nullptr;
    }
    std::memset(static_cast<void*>(via), 0, sizeof *via);
    via->padstack = key;
    std::int32_t number = counter ? *counter : 0;
    std::snprintf(via->name, sizeof via->name, "VIA:%d", number);
    // Only a new via uses up a number. With the counter at 5 the first via is VIA:5, and an equal
    // one later returns VIA:5 again with the counter still at 6.
    if (counter)
        ++*counter;
    via->record = record;
    via->next = ctx->vias;
    ctx->vias = via;
    // Via records share one number series with the pin records.
    cad_export_number_record(record);
    return via;
}

}  // namespace

// Two vias with the same padstack can still get different records when loose pads or the drill hit
// at their points differ. A via without a padstack gives null.
CadViaRecord* cad_via_record(Via* via, std::int32_t* counter)
{
    CadExportContext* ctx = g_cadex_context;
    if (!ctx || !via || !via->padstack)
        return nullptr;
    CadPadstackRecord* record =
        cadex_record_for(ctx->app, via->padstack, via->net, via->x, via->y, 0, 0, via->padstack->attributes);
    if (!record)
        return nullptr;
    return cadex_via_from(via->padstack, record, counter);
}

// Creates the via record if there is none yet, so asking for a name can advance the counter. The
// text lies inside the record and lasts until cad_export_free.
const char* cad_via_name(Via* via, std::int32_t* counter)
{
    CadViaRecord* record = cad_via_record(via, counter);
    return record ? record->name : nullptr;
}

// Wraps the pad in a one-layer padstack and runs the full fill, so loose pads on the other layers
// that fit the given net, and a nearby drill hit, become part of the via.
CadViaRecord* cad_pad_via_record(PadNode* pad, NetRec* net, std::int32_t* counter)
{
    CadExportContext* ctx = g_cadex_context;
    if (!ctx || !pad)
        return nullptr;
    Padstack temp;
    pst_init(&temp);
    pst_set_layer_dcode(&temp, pad->layer, pad->dcode);
    CadPadstackRecord* record = cadex_record_for(ctx->app, &temp, net, pad->x, pad->y, 0, 0, nullptr);
    pst_release(&temp);
    if (!record)
        return nullptr;
    return cadex_via_from(nullptr, record, counter);
}

// Unlike cad_pad_via_record this takes the pad alone: no other layer is searched, and the drill
// size stays 0 from the cleared record.
CadViaRecord* cad_pad_record(PadNode* pad, std::int32_t* counter)
{
    CadExportContext* ctx = g_cadex_context;
    if (!ctx || !pad || !pad->layer)
        return nullptr;
    CadPadstackRecord* record = cadex_record_new();
    if (!record)
        return nullptr;
    CadDcodeChild* child = cad_export_dcode_child(ctx->app, pad->dcode, 0, 0);
    auto* entry = child ? static_cast<CadPadEntry*>(mem_alloc(sizeof(CadPadEntry))) : nullptr;
    if (!entry) {
        cadex_record_free(record);
        return nullptr;
    }
    *entry = CadPadEntry{child, pad->layer, nullptr};
    record->pads = entry;
    record->pad_count = 1;
    return cadex_via_from(nullptr, record, counter);
}
