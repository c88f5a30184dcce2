// The data model's own records: drawn items, vertices, layers, pads and their
// reference nodes, attributes and the undo journal. Private to model/ (and its
// tests); other subsystems reach the fields through the accessors of model.h.
// Coordinates and widths are database units (2 nm).
#pragma once

#include <cstdint>
#include <type_traits>

#include "model/model.h"

struct TextStyle;
struct FillSettings;
struct NcToolTable;
struct LayerIndexNode;

// One point of a vertex list, linked in a ring (see model/vertex.cpp).
struct VertexNode {
    std::int32_t x, y;
    std::uint8_t type;  // bit 7 highlight, bit 6 work mark, low bits the vertex type
    std::uint8_t link;  // 0 first of several, 2 middle, 1 last of several, 4 only
    VertexNode* next;   // the last vertex's next is the first
};

// Walking read-only vertex lists.
inline const VertexNode* vtx_next(const VertexNode* v) { return vtx_next(const_cast<VertexNode*>(v)); }
inline int vtx_count(const ListHead* list) { return vtx_count(const_cast<ListHead*>(list)); }

constexpr std::uint8_t kLinkFirst = 0;
constexpr std::uint8_t kLinkLast = 1;
constexpr std::uint8_t kLinkMiddle = 2;
constexpr std::uint8_t kLinkOnly = 4;

// Item kinds (low six bits of the kind byte); bit 7 is the highlight mark.
constexpr int kItemLine = 1;
constexpr int kItemRect = 2;
constexpr int kItemCircle = 4;
constexpr int kItemArc = 8;
constexpr int kItemText = 16;
constexpr int kItemPoly = 32;

constexpr int kNoLayerType = 31;  // the type of no layer, and "no scope type"

struct ItemLine {
    ListHead* vertices;  // at least two, in drawing order
};
struct ItemRect {
    std::int32_t minx, maxy, maxx, miny;
};
struct ItemCircle {
    std::int32_t cx, cy, r;
};
struct ItemArc {
    std::int32_t cx, cy, r, sx, sy, ex, ey;  // counter-clockwise from start to end
};
struct ItemText {
    TextStyle* style;       // one reference held
    std::int32_t variable;  // 1: the string names a text variable
    std::int32_t x, y, x2, y2;
    char* string;
};
struct ItemPoly {
    ListHead* vertices;  // closed outline (same place as a line's vertices)
    std::int32_t sense;  // 1 outer boundary, -1 void
    std::int32_t poly_flags;
    std::int32_t subtype;  // 0 plain, 1 pattern-filled, 2 plane area
    FillSettings* fill_settings;
    ListHead* fill_lines;  // line Items
    ListHead* fill_pads;   // PadNodes
    ListHead* voids;       // polygon Items
};

struct Item {
    std::uint8_t kind;
    std::int32_t aperture;  // aperture-table index, -1 none
    LayerRec* layer;
    std::uint8_t flags;  // 0x02 negative, 0x80 round end caps
    std::uint8_t scope;  // 0 own layer; 1..4 layer filter mode
    std::int32_t scope_type;
    std::int32_t width;  // negative: drawn with the aperture
    Box box;
    std::int32_t id;
    std::uint8_t group;
    LayerIndexNode* index_prev;
    Item* prev;
    Item* next;
    std::uint8_t sr;  // step-and-repeat number 1..255, 0 none
    union {
        ItemLine line;
        ItemRect rect;
        ItemCircle circle;
        ItemArc arc;
        ItemText text;
        ItemPoly poly;
    } u;
};

struct LayerRec {
    LayerRec* prev;
    LayerRec* next;
    LayerRec* partner;       // mirror partner; itself when new
    ListHead* pad_refs;      // RefNodes of the pads on this layer
    ListHead* item_index;    // the layer's item index
    ListHead* nc_paths;      // NC data layers only
    NcToolTable* tool_table;
    std::int32_t number;     // 0-based; shown as number + 1
    std::int32_t flash_color;
    std::int32_t draw_color;
    std::int32_t work;
    std::int32_t type;
    std::int32_t type_index;  // -1 outside the stackup
    std::int32_t nc_subtype;
    std::uint8_t status;      // 0 On, 1 Off, 2 Ref
    std::uint8_t export_flag;
    std::uint8_t marked;
    std::uint8_t flash_visible;
    std::uint8_t draw_visible;
    std::uint8_t mirror;
    std::uint8_t negative;
    char name[16];
    char file_name[261];
    std::int32_t fixture;     // 1: a drill layer of the test fixture
};

struct PadNode {
    std::int32_t x, y;
    std::int32_t dcode;  // aperture-table index, -1 none
    std::int32_t pad_id;
    LayerRec* layer;
    std::uint8_t flags;  // bit 7 highlight, bit 6 teardrop mark
    std::uint8_t work_mark;
    std::uint8_t removed;
    std::uint8_t scope;
    std::int32_t scope_type;
    RefNode* layer_ref;
    NetRec* net;
    PadNode* next;
    std::uint8_t sr;  // step-and-repeat number 1..255, 0 none
};

struct RefNode {
    void* rec;
    RefNode* next;
    // Back link and list, kept by the reference list's own operations so a
    // node comes out without a walk; trusted only while they still agree
    // with the forward links.
    RefNode* prev;
    ListHead* owner;
};

struct AttrRec {
    char* category;
    char* key;
    char* value;
    AttrRec* next;
};

// The list protocol of every singly linked record type: append, unlink at
// known neighbours and relink at a position. The two last are exact inverses
// given the same neighbours; a record taken out keeps its own next link.
template <class T>
T* slist_append(ListHead* list, T* rec)
{
    T* old_last = static_cast<T*>(list->last);
    rec->next = nullptr;
    if (!list->first)
        list->first = rec;
    else
        old_last->next = rec;
    list->last = rec;
    ++list->count;
    return old_last;
}

template <class T>
void slist_unlink_at(ListHead* list, T* prev, T* next)
{
    if (!prev)
        list->first = next;
    else
        prev->next = next;
    if (!next)
        list->last = prev;
    --list->count;
}

template <class T>
void slist_relink(ListHead* list, T* rec, T* prev, T* next)
{
    if (!prev)
        list->first = rec;
    else
        prev->next = rec;
    if (!next)
        list->last = rec;
    rec->next = next;
    ++list->count;
}

// The record before rec in a singly linked list, null for the first.
template <class T>
T* slist_prev_of(ListHead* list, T* rec)
{
    T* prev = nullptr;
    for (T* r = static_cast<T*>(list->first); r && r != rec; r = r->next)
        prev = r;
    return prev;
}

// Records with a back link and their list (prev, owner) keep them with
// these once linked between prev and next, or taken out from between them;
// a reader trusts them only while they agree with the forward links.
template <class T>
void slist_hint_linked(ListHead* list, T* rec, std::type_identity_t<T>* prev, std::type_identity_t<T>* next)
{
    rec->prev = prev;
    rec->owner = list;
    if (next)
        next->prev = rec;
}

template <class T>
void slist_hint_unlinked(T* rec, std::type_identity_t<T>* prev, std::type_identity_t<T>* next)
{
    if (next)
        next->prev = prev;
    rec->prev = nullptr;
    rec->owner = nullptr;
}

// One journal record: see model/undo.cpp.
struct UndoRec {
    std::int32_t op;
    std::int32_t kind;
    void* owner;
    void* record;
    void* before;
    void* after;
};

struct UndoNode {
    UndoRec* rec;
    UndoNode* prev;
    UndoNode* next;
};

// One layer's aperture of a padstack.
struct PadstackLayerEntry {
    PadstackLayerEntry* next;
    LayerRec* layer;
    std::int32_t dcode;  // aperture-table index, -1 none
};

// Which aperture a multi-layer feature flashes on each layer, and its drill.
struct Padstack {
    Padstack* next;
    PadstackLayerEntry* layers_first;
    PadstackLayerEntry* layers_last;
    std::int32_t number;  // index in its table, 0..9999
    char name[16];        // at most 15 characters
    std::int32_t drill_tool;      // 0 none
    std::int32_t drill_tool_alt;  // used instead when non-zero
    std::int32_t layer_set;       // blind or buried set; -1 through
    std::int32_t drill_size_override;
    ListHead* attributes;
    std::uint8_t in_use;
    std::uint8_t unplated;
    std::uint8_t has_drill_override;
};

// A padstack placed at a point.
struct Via {
    std::int32_t x, y;
    std::int32_t via_id;      // 0 until assigned
    std::uint8_t flags;       // bit 7 highlight
    std::uint8_t work_mark;
    Padstack* padstack;
    NetRec* net;              // 0 for a loose via
    Via* next;
    std::uint8_t sr;          // step-and-repeat number 1..255, 0 none
};

// A pin of a footprint or of a placed component.
struct CompPin {
    char name[8];  // at most 7 characters
    std::int32_t pst_number;
    std::int32_t x, y;  // relative to the footprint's anchor
    std::int32_t pin_id;
    std::uint8_t flags;  // bit 7 highlight
    std::uint8_t kind;   // 1 single D-code (surface), 2 padstack
    std::uint8_t side;   // kind 1: 0 top, 1 bottom
    std::int32_t smt_dcode;  // kind 1: aperture-table index; -1 otherwise
    Padstack* padstack;      // kind 2
    NetRec* net;
    CompPin* next;
};

// A footprint placed at a point with a rotation and a mirror code.
struct Component {
    std::int32_t x, y;
    double rotation;      // degrees, counter-clockwise
    std::int32_t mirror;  // 0 none, 1 negate y, 2 negate x
    Box box;
    FootprintDef* footprint;
    ListHead* pads;
    ListHead* graphics;
    ListHead* pins;
    ListHead* refdes_items;
    ListHead* device_items;
    ListHead* attributes;
    char* refdes;
    char* device_name;
    std::uint8_t flags;  // bit 7 highlight
    std::uint8_t group;
    Component* next;
    std::uint8_t sr;  // step-and-repeat number 1..255, 0 none
};

// ==== device library (records of the design's device table)
// One pin of a device; texts are separate copies, null when empty.
struct DevicePin {
    char* name;
    char* description;
    char* function;
    DevicePin* next;
};

// One device of the library; texts are separate copies, null when empty.
struct DeviceRec {
    char* name;
    char* part_name;
    char* type;
    char* style;
    char* package;
    char* value;
    char* tolerance;
    char* neg_tolerance;
    char* pos_tolerance;
    char* volts;
    char* description;
    ListHead pins;        // DevicePin {first, last}
    ListHead attributes;  // AttrRec
    DeviceRec* next;
};
// The pin dialog's working copy: copies of a device's pins and the pin
// shown in the fields (none when the list is empty).
struct DevPinWork {
    ListHead pins;        // DevicePin
    DevicePin* current;
};
// ==== end of device library
