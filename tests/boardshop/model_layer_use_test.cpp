// Which layers are in use: the answer taken from each layer's own index, pad
// references and NC paths plus one pass over the records no layer indexes,
// compared with the plain walks (flash walk, item walk, panel, Part editor,
// footprint definitions, NC paths) on a design that holds one kind of data
// per layer.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/panel_records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// The plain answer: a layer is in use when a walk delivers something on it.
bool lut_walked_in_use(AppState* s, LayerRec* l)
{
    FlashWalk* flashes = nullptr;
    WalkFlash flash{};
    if (walk_flash_first(s, l, &flashes, &flash) == 0) {
        walk_flash_free(flashes);
        return true;
    }
    ItemWalk* items = nullptr;
    WalkDesc desc{};
    if (walk_items_first(s, l, &items, &desc) == 0) {
        walk_items_free(items);
        return true;
    }
    if (s->panel && (itm_find_on_layer(pnl_items(s->panel), l) || pad_first_on_layer(pnl_pads(s->panel), l)))
        return true;
    if (itm_find_on_layer(fp_doc_items(s), l) || pad_first_on_layer(fp_doc_pads(s), l))
        return true;
    std::vector<FootprintDef*> defs{dsn_part_footprint(s)};
    for (int i = 0; i < 3; ++i)
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(s, i)); fp; fp = lib_fp_next(fp))
            defs.push_back(fp);
    for (FootprintDef* fp : defs) {
        if (!fp)
            continue;
        for (ListHead* list : {fp->graphics, fp->refdes_items, fp->device_items})
            for (Item* it = itm_first(list); it; it = itm_next(it))
                if (it->layer == l)
                    return true;
        for (PadNode* p = fp->pads ? static_cast<PadNode*>(fp->pads->first) : nullptr; p; p = p->next)
            if (p->layer == l)
                return true;
    }
    return l->nc_paths && l->nc_paths->first;
}

// Layers by number, one kind of data each.
enum LutLayer {
    kLutTop,              // a surface pin of a component on the top side
    kLutBottom,           // the top layer's partner: a mirrored component's top-side surface pin
    kLutDesignItem,       // an item of the design's list, indexed
    kLutNetItem,          // an item of a net's list, indexed under the net
    kLutPad,              // a registered pad with an aperture
    kLutPadNoAperture,    // a registered pad without one: not a flash
    kLutPadRemoved,       // a registered pad marked removed
    kLutLooseVia,         // a loose via's padstack entry, even without an aperture
    kLutNetVia,           // a net via's padstack entry
    kLutPin,              // a padstack pin of a component
    kLutPinNoAperture,    // a padstack pin's entry without an aperture
    kLutMirrorPinOwn,     // a mirrored component's padstack pin: its own layer ...
    kLutMirrorPinPartner, // ... counts for that layer's partner
    kLutCompPad,          // a pad of a component
    kLutMirrorPadOwn,     // a mirrored component's pad counts on its layer ...
    kLutMirrorPadPartner, // ... and on that layer's partner
    kLutCompItem,         // a component graphic
    kLutMirrorItemOwn,    // a mirrored component's graphic: not on its own layer ...
    kLutMirrorItemPartner,  // ... but on that layer's partner
    kLutPanelItem,        // an item of the panel's own list
    kLutPanelPlane,       // a panel pad's scope: the layers of type Pos Plane ...
    kLutPanelPadOwn,      // ... and the pad's own layer
    kLutPartItem,         // an item of the Part editor's footprint
    kLutLibraryPad,       // a pad of a footprint in the design's library list
    kLutNc,               // an NC path on an NC data layer
    kLutCapItem,          // an item of the custom aperture editor only
    kLutUnlistedItem,     // an item in no list the design walks
    kLutEmpty1,
    kLutEmpty2,
    kLutEmpty3,
    kLutLayers
};

struct LutRow {
    const char* name;
    int layer;
    bool used;
};

const LutRow kLutRows[] = {
    {"surface pin, top side", kLutTop, true},
    {"mirrored surface pin on the partner", kLutBottom, true},
    {"design item", kLutDesignItem, true},
    {"net item", kLutNetItem, true},
    {"registered pad", kLutPad, true},
    {"registered pad without aperture", kLutPadNoAperture, false},
    {"removed pad", kLutPadRemoved, false},
    {"loose via without aperture", kLutLooseVia, true},
    {"net via", kLutNetVia, true},
    {"padstack pin", kLutPin, true},
    {"padstack pin without aperture", kLutPinNoAperture, false},
    {"mirrored padstack pin, own layer", kLutMirrorPinOwn, false},
    {"mirrored padstack pin, partner", kLutMirrorPinPartner, true},
    {"component pad", kLutCompPad, true},
    {"mirrored component pad, own layer", kLutMirrorPadOwn, true},
    {"mirrored component pad, partner", kLutMirrorPadPartner, true},
    {"component graphic", kLutCompItem, true},
    {"mirrored graphic, own layer", kLutMirrorItemOwn, false},
    {"mirrored graphic, partner", kLutMirrorItemPartner, true},
    {"panel item", kLutPanelItem, true},
    {"panel pad by scope", kLutPanelPlane, true},
    {"panel pad, own layer", kLutPanelPadOwn, true},
    {"Part editor item", kLutPartItem, true},
    {"library footprint pad", kLutLibraryPad, true},
    {"NC path", kLutNc, true},
    {"custom aperture editor item", kLutCapItem, false},
    {"item in no list", kLutUnlistedItem, false},
    {"empty 1", kLutEmpty1, false},
    {"empty 2", kLutEmpty2, false},
    {"empty 3", kLutEmpty3, false},
};

class ModelLayerUse : public design_test::StartedDesign {
protected:
    LayerRec* layers[kLutLayers] = {};
    FootprintDef placed_fp{};
    PanelModel panel{};
    PanelModel* saved_panel = nullptr;
    ListHead panel_items{};
    ListHead panel_pads{};
    ListHead unlisted{};
    NcPath nc_path{};
    Item* cap_item = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        pst_reset_all(state->padstack_tables[0]);
        for (int i = 0; i < kLutLayers; ++i) {
            layers[i] = lyr_find(state->current_list, i);
            lyr_put_type(layers[i], 4);
        }
        lyr_put_type(layers[kLutTop], 0);
        lyr_put_type(layers[kLutBottom], 3);
        lyr_put_type(layers[kLutPanelPlane], 14);
        lyr_put_type(layers[kLutNc], 21);
        lyr_put_partner(layers[kLutTop], layers[kLutBottom]);
        lyr_put_partner(layers[kLutMirrorPinOwn], layers[kLutMirrorPinPartner]);
        lyr_put_partner(layers[kLutMirrorPadOwn], layers[kLutMirrorPadPartner]);
        lyr_put_partner(layers[kLutMirrorItemOwn], layers[kLutMirrorItemPartner]);
        saved_panel = state->panel;
        panel.items = &panel_items;
        panel.pads = &panel_pads;
        state->panel = &panel;
    }
    void TearDown() override
    {
        lyr_nc_paths(layers[kLutNc])->first = lyr_nc_paths(layers[kLutNc])->last = nullptr;
        itm_list_free_items(&panel_items);
        itm_list_free_items(&unlisted);
        pad_list_delete_all(state, &panel_pads, 0);
        if (cap_item)
            itm_delete(state, cap_doc_items(state), cap_item, 0);
        state->panel = saved_panel;
        state->current_editor = kEditorCam;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* at(int which) const { return layers[which]; }
    int round(std::int32_t size)
    {
        Aperture* a = apt_create(1);
        apt_set_size_x(a, size);
        const int index = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        return index;
    }
    static ListHead* lut_segment()
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 100, 0, 0);
        return v;
    }
    Item* line_on(ListHead* list, int which)
    {
        DrawAttr attr{at(which), -1, 0x80, 10};
        return itm_line_append(list, lut_segment(), &attr);
    }
    // One kind of data on each layer, as the table says.
    void build_design()
    {
        const int ap = round(100);
        DrawAttr design_attr{at(kLutDesignItem), -1, 0x80, 10};
        itm_add_line(state, dsn_item_list(state), lut_segment(), &design_attr, nullptr, 1);
        NetRec* net = net_create(state, net_list(state), "N1");
        ASSERT_NE(net, nullptr);
        DrawAttr net_attr{at(kLutNetItem), -1, 0x80, 10};
        itm_add_line(state, net_items(net), lut_segment(), &net_attr, net, 1);

        pad_create(state, dsn_pad_list(state), 0, 0, at(kLutPad), ap, nullptr, 1);
        pad_create(state, dsn_pad_list(state), 0, 0, at(kLutPadNoAperture), -1, nullptr, 1);
        pad_set_removed(pad_create(state, dsn_pad_list(state), 0, 0, at(kLutPadRemoved), ap, nullptr, 1), 1);

        Padstack* loose = pst_list_append_new(state->padstack_tables[0]);
        pst_set_layer_dcode(loose, at(kLutLooseVia), ap);
        loose->layers_first->dcode = -1;  // an entry that flashes nothing still places the via
        via_create(state, dsn_via_list(state), 0, 0, loose, nullptr);
        Padstack* through = pst_list_append_new(state->padstack_tables[0]);
        pst_set_layer_dcode(through, at(kLutNetVia), ap);
        via_create(state, net_vias(net), 0, 0, through, net);

        // a component on the top side: pins, a pad and a graphic
        Padstack* pin_stack = pst_list_append_new(state->padstack_tables[0]);
        pst_set_layer_dcode(pin_stack, at(kLutPin), ap);
        pst_set_layer_dcode(pin_stack, at(kLutPinNoAperture), ap);
        for (PadstackLayerEntry* e = pin_stack->layers_first; e; e = e->next)
            if (e->layer == at(kLutPinNoAperture))
                e->dcode = -1;
        Component* upright = cmp_create(state, dsn_component_list(state), &placed_fp, 0, 0, 0.0, 0, nullptr, nullptr);
        pin_create(state, upright->pins, pin_stack, 0, 0, 2, -1, 0, "1");
        pin_create(state, upright->pins, nullptr, 0, 0, 1, ap, 0, "2");
        pad_new_unjournalled(upright->pads, 0, 0, at(kLutCompPad), ap);
        line_on(upright->graphics, kLutCompItem);

        // a mirrored component: everything counts through mirror partners
        Padstack* mirror_stack = pst_list_append_new(state->padstack_tables[0]);
        pst_set_layer_dcode(mirror_stack, at(kLutMirrorPinOwn), ap);
        Component* mirrored =
            cmp_create(state, dsn_component_list(state), &placed_fp, 0, 0, 0.0, 1, nullptr, nullptr);
        pin_create(state, mirrored->pins, mirror_stack, 0, 0, 2, -1, 0, "1");
        pin_create(state, mirrored->pins, nullptr, 0, 0, 1, ap, 0, "2");
        pad_new_unjournalled(mirrored->pads, 0, 0, at(kLutMirrorPadOwn), ap);
        line_on(mirrored->device_items, kLutMirrorItemOwn);

        line_on(&panel_items, kLutPanelItem);
        PadNode* scoped = pad_new_unjournalled(&panel_pads, 0, 0, at(kLutPanelPadOwn), ap);
        pad_set_scope(scoped, 3, 14);

        FootprintDef* part = dsn_part_footprint(state);
        ASSERT_NE(part, nullptr);
        line_on(part->graphics, kLutPartItem);
        LibList* library = dsn_footprint_list(state, 0);
        ASSERT_NE(library, nullptr);
        FootprintDef* fp = lib_fp_create(library, "LIB1");
        pad_new_unjournalled(fp->pads, 0, 0, at(kLutLibraryPad), ap);

        nc_path.kind = 2;
        ListHead* paths = lyr_nc_paths(at(kLutNc));
        paths->first = paths->last = &nc_path;

        ASSERT_NE(cap_doc_items(state), nullptr);
        cap_item = line_on(cap_doc_items(state), kLutCapItem);
        line_on(&unlisted, kLutUnlistedItem);
    }
};

TEST_F(ModelLayerUse, EachLayerAnswersAsTheWalksDo)
{
    build_design();
    LayerUse* all = lyr_use_new(state, nullptr, 0, 0);
    ASSERT_NE(all, nullptr);
    for (const LutRow& r : kLutRows) {
        LayerRec* l = at(r.layer);
        EXPECT_EQ(lut_walked_in_use(state, l), r.used) << r.name;
        EXPECT_EQ(lyr_is_unused(state, l), r.used ? 0 : 1) << r.name;
        EXPECT_EQ(lyr_is_unused_in_editor(state, l), r.used ? 0 : 1) << r.name;
        EXPECT_EQ(lyr_use_state(all, l), r.used ? 1 : 0) << r.name;
        LayerUse* one = lyr_use_new(state, &l, 1, 0);
        EXPECT_EQ(lyr_use_state(one, l), r.used ? 1 : 0) << r.name;
        lyr_use_free(one);
    }
    lyr_use_free(all);
}

TEST_F(ModelLayerUse, AnEmptyDesignUsesNoLayer)
{
    LayerUse* all = lyr_use_new(state, nullptr, 0, 1);
    for (const LutRow& r : kLutRows) {
        EXPECT_FALSE(lut_walked_in_use(state, at(r.layer))) << r.name;
        EXPECT_EQ(lyr_is_unused(state, at(r.layer)), 1) << r.name;
        EXPECT_EQ(lyr_use_state(all, at(r.layer)), 0) << r.name;
    }
    lyr_use_free(all);
    EXPECT_EQ(lyr_is_unused(state, nullptr), 1);
}

// Some layers asked about, one twice: the others are not in the record and
// are asked alone; the editor's items mark their own layers.
TEST_F(ModelLayerUse, ASubsetAnswersForItsLayersAndItemsMarkTheirOwn)
{
    build_design();
    LayerRec* asked[] = {at(kLutEmpty1), at(kLutCapItem), at(kLutEmpty1), nullptr, at(kLutMirrorItemPartner)};
    LayerUse* use = lyr_use_new(state, asked, 5, 0);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(lyr_use_state(use, at(kLutEmpty1)), 0);
    EXPECT_EQ(lyr_use_state(use, at(kLutCapItem)), 0);
    EXPECT_EQ(lyr_use_state(use, at(kLutMirrorItemPartner)), 1);
    EXPECT_EQ(lyr_use_state(use, at(kLutPad)), -1);
    EXPECT_EQ(lyr_use_state(use, nullptr), -1);
    EXPECT_EQ(lyr_use_is_unused(state, use, at(kLutPad), 0), 0);
    EXPECT_EQ(lyr_use_is_unused(state, use, at(kLutEmpty2), 0), 1);
    EXPECT_EQ(lyr_use_is_unused(state, nullptr, at(kLutPad), 0), 0);
    lyr_use_mark_items(use, cap_doc_items(state));
    EXPECT_EQ(lyr_use_state(use, at(kLutCapItem)), 1);
    EXPECT_EQ(lyr_use_state(use, at(kLutEmpty1)), 0);
    lyr_use_free(use);
}

// Finding a free layer, removing unused ones and switching on layers with
// data all take the answer of one pass.
TEST_F(ModelLayerUse, CallersOverAllLayersKeepTheirAnswers)
{
    build_design();
    // the first layer, from the design item's on, that is unused
    EXPECT_EQ(lyr_find_free_or_new(state, state->current_list, 1, at(kLutNetItem - 1)), at(kLutPadNoAperture));
    EXPECT_EQ(lyr_find_free_or_new_ex(state, state->current_list, 1, at(kLutEmpty3), 0), nullptr);
    for (const LutRow& r : kLutRows)
        lyr_change_status(at(r.layer), 1);
    cad_layers_on_with_data(state);
    for (const LutRow& r : kLutRows)
        EXPECT_EQ(lyr_status(at(r.layer)), r.used ? 0 : 1) << r.name;
}

// The macro language's blank-layer test: no data and no NC tool table.
TEST_F(ModelLayerUse, ABlankLayerHasNoDataAndNoToolTable)
{
    build_design();
    EXPECT_EQ(lyr_is_empty_in_editor(state, nullptr), 1);
    EXPECT_EQ(lyr_is_empty_in_editor(state, at(kLutPad)), 0);
    EXPECT_EQ(lyr_is_empty_in_editor(state, at(kLutEmpty1)), 1);
    NcToolTable* table = nc_tbl_add(state, nc_tbl_list(state), 1, 1, "Drills");
    ASSERT_NE(table, nullptr);
    lyr_put_tool_table(at(kLutEmpty1), table);
    EXPECT_EQ(lyr_is_empty_in_editor(state, at(kLutEmpty1)), 0);
    lyr_put_tool_table(at(kLutEmpty1), nullptr);
    EXPECT_EQ(lyr_is_empty_in_editor(state, at(kLutEmpty1)), 1);
}

}  // namespace
