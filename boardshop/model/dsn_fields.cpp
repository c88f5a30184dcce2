// Fields of the model's records that the design file stores and restores:
// step-and-repeat numbers, identifiers, pin padstack numbers and nets,
// placements and polygon fill parameters. Null records read as 0.
#include "model/records.h"

int itm_sr(Item* item) { return item ? item->sr : 0; }
// The number is kept in one byte, so only 0 to 255 survive: 300 would read back as 44. Returning
// the record, null included, lets calls be chained.
Item* itm_set_sr(Item* item, int number)
{
    if (item)
        item->sr = std::uint8_t(number);
    return item;
}
Item* itm_set_id(Item* item, std::int32_t id)
{
    if (item)
        item->id = id;
    return item;
}
Item* itm_poly_set_subtype(Item* item, int subtype)
{
    // The kind sits in the low six bits, so the mask ignores whatever the higher bits carry. Items
    // of other kinds are left untouched, without any sign to the caller.
    if (item && (item->kind & 0x3F) == kItemPoly)
        item->u.poly.subtype = subtype;
    return item;
}
FillSettings* itm_poly_fill_settings(Item* item)
{
    return item && (item->kind & 0x3F) == kItemPoly ? item->u.poly.fill_settings : nullptr;
}
// Hands back the settings that are not attached after the call: the previous ones for a polygon,
// or the argument itself when the item is null or of another kind. The caller has to deal with
// whatever comes back.
FillSettings* itm_poly_set_fill_settings(Item* item, FillSettings* settings)
{
    if (!item || (item->kind & 0x3F) != kItemPoly)
        return settings;
    FillSettings* old = item->u.poly.fill_settings;
    item->u.poly.fill_settings = settings;
    return old;
}
// Creates the list on first use, so even a mere look can change the item. A null result means a
// null item or one that is not a polygon, not a polygon without voids.
ListHead* itm_poly_void_list(Item* item)
{
    if (!item || (item->kind & 0x3F) != kItemPoly)
        return nullptr;
    if (!item->u.poly.voids)
        item->u.poly.voids = lst_new_counted();
    return item->u.poly.voids;
}
// Created on demand like the void list, but held in a field of its own.
ListHead* itm_poly_fill_line_list(Item* item)
{
    if (!item || (item->kind & 0x3F) != kItemPoly)
        return nullptr;
    if (!item->u.poly.fill_lines)
        item->u.poly.fill_lines = lst_new_counted();
    return item->u.poly.fill_lines;
}
ListHead* itm_poly_fill_pad_list(Item* item)
{
    if (!item || (item->kind & 0x3F) != kItemPoly)
        return nullptr;
    if (!item->u.poly.fill_pads)
        item->u.poly.fill_pads = lst_new_counted();
    return item->u.poly.fill_pads;
}

int pad_sr(PadNode* pad) { return pad ? pad->sr : 0; }
PadNode* pad_set_sr(PadNode* pad, int number)
{
    if (pad)
        pad->sr = std::uint8_t(number);
    return pad;
}
PadNode* pad_set_id(PadNode* pad, std::int32_t id)
{
    if (pad)
        pad->pad_id = id;
    return pad;
}
// Null gives -1 here, which keeps it apart from a stored 0.
int pad_dcode_raw(PadNode* pad) { return pad ? pad->dcode : -1; }

int via_sr(Via* via) { return via ? via->sr : 0; }
Via* via_set_sr(Via* via, int number)
{
    if (via)
        via->sr = std::uint8_t(number);
    return via;
}
std::int32_t via_id(Via* via) { return via ? via->via_id : 0; }
Via* via_set_id(Via* via, std::int32_t id)
{
    if (via)
        via->via_id = id;
    return via;
}
// Passing null through lets a walk along the chain end without a separate check.
Via* via_next(Via* via) { return via ? via->next : nullptr; }
Padstack* via_padstack(Via* via) { return via ? via->padstack : nullptr; }

int cmp_sr(Component* component) { return component ? component->sr : 0; }
Component* cmp_set_sr(Component* component, int number)
{
    if (component)
        component->sr = std::uint8_t(number);
    return component;
}
// A null component reads as (0, 0), the same as one placed at the origin.
DbPoint cmp_location(Component* component)
{
    return component ? DbPoint{component->x, component->y} : DbPoint{0, 0};
}
// Stores the four values as given, without normalising the rotation, and moves none of the
// component's pins, pads or graphics.
Component* cmp_set_placement(Component* component, std::int32_t x, std::int32_t y, double rotation, int mirror)
{
    if (component) {
        component->x = x;
        component->y = y;
        component->rotation = rotation;
        component->mirror = mirror;
    }
    return component;
}
// Returns the field as it stands, possibly null, unlike cmp_own_pads and cmp_own_attributes, which
// create a missing list.
ListHead* cmp_own_graphics(Component* component) { return component ? component->graphics : nullptr; }
ListHead* cmp_own_pins(Component* component) { return component ? component->pins : nullptr; }
ListHead* cmp_own_pads(Component* component)
{
    if (!component)
        return nullptr;
    if (!component->pads)
        component->pads = lst_new_counted();
    return component->pads;
}
ListHead* cmp_own_refdes_items(Component* component) { return component ? component->refdes_items : nullptr; }
ListHead* cmp_own_device_items(Component* component) { return component ? component->device_items : nullptr; }
ListHead* cmp_own_attributes(Component* component)
{
    if (!component)
        return nullptr;
    if (!component->attributes)
        component->attributes = lst_new_counted();
    return component->attributes;
}

// As -1 stands for a null pin, 0 remains usable as a padstack number.
int pin_pst_number(CompPin* pin) { return pin ? pin->pst_number : -1; }
CompPin* pin_set_pst_number(CompPin* pin, int number)
{
    if (pin)
        pin->pst_number = number;
    return pin;
}
std::int32_t pin_id(CompPin* pin) { return pin ? pin->pin_id : 0; }
CompPin* pin_set_id(CompPin* pin, std::int32_t id)
{
    if (pin)
        pin->pin_id = id;
    return pin;
}
NetRec* pin_net(CompPin* pin) { return pin ? pin->net : nullptr; }
// Sets only the pin's own pointer; the net record is not touched here.
CompPin* pin_set_net(CompPin* pin, NetRec* net)
{
    if (pin)
        pin->net = net;
    return pin;
}
int pin_smt_dcode(CompPin* pin) { return pin ? pin->smt_dcode : -1; }
DbPoint pin_location(CompPin* pin) { return pin ? DbPoint{pin->x, pin->y} : DbPoint{0, 0}; }
CompPin* pin_next(CompPin* pin) { return pin ? pin->next : nullptr; }

PadstackLayerEntry* pst_entry_first(Padstack* padstack) { return padstack ? padstack->layers_first : nullptr; }
PadstackLayerEntry* pst_entry_next(PadstackLayerEntry* entry) { return entry ? entry->next : nullptr; }
LayerRec* pst_entry_layer(PadstackLayerEntry* entry) { return entry ? entry->layer : nullptr; }
int pst_entry_dcode(PadstackLayerEntry* entry) { return entry ? entry->dcode : -1; }
// Both outputs are written without a check, so neither pointer may be null. The return is 1 even
// for a null padstack, whose tools read as 0.
int pst_tools(Padstack* padstack, int* tool, int* alt_tool)
{
    *tool = padstack ? padstack->drill_tool : 0;
    *alt_tool = padstack ? padstack->drill_tool_alt : 0;
    return 1;
}
Padstack* pst_set_tools(Padstack* padstack, int tool, int alt_tool)
{
    if (padstack) {
        padstack->drill_tool = tool;
        padstack->drill_tool_alt = alt_tool;
    }
    return padstack;
}
// Null reads as -1, not 0.
int pst_layer_set(Padstack* padstack) { return padstack ? padstack->layer_set : -1; }
Padstack* pst_set_layer_set(Padstack* padstack, int number)
{
    if (padstack)
        padstack->layer_set = number;
    return padstack;
}
int pst_unplated_flag(Padstack* padstack) { return padstack ? padstack->unplated : 0; }
// Cut to one byte, so a flag such as 256 would be stored as 0; 0 and 1 are kept exactly.
Padstack* pst_set_unplated_flag(Padstack* padstack, int flag)
{
    if (padstack)
        padstack->unplated = std::uint8_t(flag);
    return padstack;
}
// Adds an empty list to a padstack that has none, so callers can append to the result directly.
ListHead* pst_attribute_list(Padstack* padstack)
{
    if (!padstack)
        return nullptr;
    if (!padstack->attributes)
        padstack->attributes = lst_new_counted();
    return padstack->attributes;
}
