// A design of its own on a full application state, for the aperture-table
// tests: an item list, a pad list and a component list, everything
// registered on layer 1 as the layer walks see it, the state's padstack
// table, and fresh drawing attributes.
#pragma once

#include <gtest/gtest.h>

#include "design/footprint.h"
#include "frame_ui_fixture.h"
#include "model/records.h"

namespace dcode_test {

class OwnDesign : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        undo_set_recording(0);
        saved_design = state->design;
        items = lst_new_counted();
        pads = lst_new_counted();
        components = lst_new_counted();
        design.words[4] = items;
        design.words[5] = components;
        design.words[8] = pads;
        state->design = &design;
        layer = lyr_find(state->current_list, 1);
        table = state->apertures;
        apt_table_reset(table);
    }
    void TearDown() override
    {
        itm_index_clear(state, lyr_item_index(layer));
        ref_node_list_clear(state, lyr_pad_refs(layer));
        cmp_list_delete_all(state, components, 0);
        lst_free_head(components);
        itm_list_free(items);
        pad_list_free_plain(pads);
        pst_reset_all(state->padstack_tables[0]);
        apt_table_reset(table);
        if (top)
            top->type = top_saved_type;
        state->design = saved_design;
        frame_ui::Fixture::TearDown();
    }
    Item* line(int index)
    {
        DrawAttr attr{};
        attr.layer = layer;
        attr.dcode = index;
        attr.width = -1;
        Item* item = itm_new(1, &attr);
        itm_list_append(items, item);
        itm_index_add(state, item, layer, nullptr);
        return item;
    }
    PadNode* pad(int index) { return pad_create(state, pads, 0, 0, layer, index, nullptr, 1); }
    // A placed component of its own footprint: a graphic line, an SMT pin
    // and a pad, each with its aperture index.
    Component* component(LayerRec* on, int graphic, int pin, int own_pad)
    {
        Component* c = cmp_create(state, components, &footprint, 1000, 2000, 0.0, 0, nullptr, nullptr);
        DrawAttr attr{};
        attr.layer = on;
        attr.dcode = graphic;
        attr.width = -1;
        itm_list_append(c->graphics, itm_new(1, &attr));
        pin_create(state, c->pins, nullptr, 10, 20, 1, pin, 0, "1");
        pad_new_unjournalled(c->pads, 30, 40, on, own_pad);
        return c;
    }
    // layer 2 made a top layer (type 0), where a top SMT pin lands; its
    // type is put back at the end
    LayerRec* top_layer()
    {
        top = lyr_find(state->current_list, 2);
        if (top) {
            top_saved_type = top->type;
            top->type = 0;
        }
        return top;
    }
    static Item* first_item(ListHead* list) { return static_cast<Item*>(list->first); }
    static CompPin* first_pin(ListHead* list) { return static_cast<CompPin*>(list->first); }
    static PadNode* first_pad(ListHead* list) { return static_cast<PadNode*>(list->first); }

    Design design{};
    Design* saved_design = nullptr;
    ListHead* items = nullptr;
    ListHead* pads = nullptr;
    ListHead* components = nullptr;
    FootprintDef footprint{};
    LayerRec* layer = nullptr;
    LayerRec* top = nullptr;
    std::int32_t top_saved_type = 0;
    ApertureTable* table = nullptr;
};

}  // namespace dcode_test
