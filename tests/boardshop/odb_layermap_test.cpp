// The design-layer mapping of matrix rows: free layers named after their
// rows, layers holding data passed over, component rows left alone, and
// rows switching polarity spread over the members of one composite (long
// names become "_COMPO_" names).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit.h"
#include "odb/odb_layermap.h"
#include "design_fixture.h"

namespace {

class OdbLayerMap : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        map.bind(state);
    }
    OdbMatrixLayer* row(const char* name, int type)
    {
        auto* r = new OdbMatrixLayer;
        r->name.assign(name);
        r->type = type;
        rows.Add(r);
        return r;
    }
    struct Member {
        std::string layer;
        int polarity;
    };
    std::vector<Member> members(int number)
    {
        std::vector<Member> out;
        Composite* c = comp_find(comp_list(state), number);
        for (CompositeLayer* m = c ? comp_layer_first(c) : nullptr; m; m = comp_layer_next(m))
            out.push_back({lyr_name(lyr_find_existing(state->current_list, comp_layer_number(m))),
                           comp_layer_polarity(m)});
        return out;
    }
    OdbRecordList rows;
    OdbLayerMapList map;
};

}  // namespace

TEST_F(OdbLayerMap, RowsGetFreeLayersNamedAfterThem)
{
    OdbMatrixLayer* top = row("top", kOdbSignal);
    OdbMatrixLayer* comp = row("comp_+_top", kOdbComponent);
    OdbMatrixLayer* drill = row("drill", kOdbDrill);
    OdbMatrixLayer* unnamed = row("", kOdbSignal);
    // the first layer holds data: it is passed over
    LayerRec* busy = lyr_find(state->current_list, 0);
    ASSERT_NE(nullptr, busy);
    LayerRec* spare = lyr_find(state->current_list, 1);
    map.bind(state);
    DrawAttr attr{busy, -1, 0, 0};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 100, 0, 0);
    itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);

    for (OdbMatrixLayer* r : {top, comp, drill, unnamed})
        EXPECT_EQ(1, map.make_layer(r));
    ASSERT_NE(nullptr, top->design_layer);
    EXPECT_EQ(spare, top->design_layer);  // the first free one
    EXPECT_STREQ("top", lyr_name(top->design_layer));
    EXPECT_EQ(top->mapping, map.entries.first());
    EXPECT_EQ(nullptr, comp->design_layer);
    EXPECT_EQ(nullptr, unnamed->design_layer);
    ASSERT_NE(nullptr, drill->design_layer);
    EXPECT_NE(top->design_layer, drill->design_layer);
    EXPECT_EQ(1, drill->mapping->drill);
    EXPECT_EQ(2, map.entries.count());

    // a second row of the same name gets a unique layer name
    OdbMatrixLayer* again = row("TOP", kOdbSignal);
    EXPECT_EQ(1, map.make_layer(again));
    EXPECT_STREQ("TOP_001", lyr_name(again->design_layer));
}

TEST_F(OdbLayerMap, DarkClearDarkMakesThreeMembersOfOneComposite)
{
    OdbMatrixLayer* top = row("top", kOdbSignal);
    ASSERT_EQ(1, map.make_layer(top));
    OdbLayerMapEntry* entry = top->mapping;
    map.begin(entry);
    LayerRec* first = map.layer_for(entry, kOdbDark);
    EXPECT_EQ(top->design_layer, first);
    EXPECT_EQ(first, map.layer_for(entry, kOdbDark));
    EXPECT_EQ(-1, entry->composite);  // all dark so far: no composite, the name kept
    EXPECT_STREQ("top", lyr_name(first));

    LayerRec* clear = map.layer_for(entry, kOdbClear);
    ASSERT_NE(nullptr, clear);
    EXPECT_NE(first, clear);
    EXPECT_EQ(clear, map.layer_for(entry, kOdbClear));
    LayerRec* dark = map.layer_for(entry, kOdbDark);
    ASSERT_NE(nullptr, dark);
    EXPECT_NE(first, dark);
    EXPECT_NE(clear, dark);
    ASSERT_GE(entry->composite, 0);
    EXPECT_STREQ("top", comp_name(comp_find(comp_list(state), entry->composite)));
    const std::vector<Member> m = members(entry->composite);
    ASSERT_EQ(3u, m.size());
    EXPECT_EQ("top_0", m[0].layer);
    EXPECT_EQ(kOdbDark, m[0].polarity);
    EXPECT_EQ("top_1", m[1].layer);
    EXPECT_EQ(kOdbClear, m[1].polarity);
    EXPECT_EQ("top_2", m[2].layer);
    EXPECT_EQ(kOdbDark, m[2].polarity);
    // every member is the row's kind of layer, so the composite is one
    // layer when it is exported again
    for (LayerRec* l : {first, clear, dark})
        EXPECT_EQ(lyr_type(top->design_layer), lyr_type(l)) << lyr_name(l);

    // the next file of the row starts again on the first member, dark
    map.begin(entry);
    EXPECT_EQ(first, entry->current);
    EXPECT_EQ(kOdbDark, entry->current_polarity);
    EXPECT_TRUE(map.uses(entry, clear));

    // another row does not take the composite's layers
    OdbMatrixLayer* bottom = row("bottom", kOdbSignal);
    ASSERT_EQ(1, map.make_layer(bottom));
    for (LayerRec* l : {first, clear, dark})
        EXPECT_NE(l, bottom->design_layer);
}

TEST_F(OdbLayerMap, FourteenCharacterRowGivesCompoNames)
{
    OdbMatrixLayer* r = row("abcdefghijklmn", kOdbSignal);
    ASSERT_EQ(1, map.make_layer(r));
    OdbLayerMapEntry* entry = r->mapping;
    map.begin(entry);
    map.layer_for(entry, kOdbDark);
    ASSERT_NE(nullptr, map.layer_for(entry, kOdbClear));
    const std::vector<Member> m = members(entry->composite);
    ASSERT_EQ(2u, m.size());
    const std::string number = std::to_string(entry->composite + 1);
    EXPECT_EQ("_COMPO_" + number + "_0", m[0].layer);
    EXPECT_EQ("_COMPO_" + number + "_1", m[1].layer);
    EXPECT_STREQ("abcdefghijklmn", comp_name(comp_find(comp_list(state), entry->composite)));
}

// Silkscreen, mask and paste rows before the first copper row are the top
// side's, those after it the bottom's.
TEST_F(OdbLayerMap, SideLayersTakeTheirSideFromTheFirstCopperRow)
{
    const struct {
        const char* name;
        int type;
        int design_type;
    } cases[] = {{"sst", kOdbSilkScreen, 7}, {"spt", kOdbSolderPaste, 19}, {"smt", kOdbSolderMask, 11},
                 {"l1", kOdbSignal, 1},      {"l2", kOdbSignal, 1},        {"smb", kOdbSolderMask, 12},
                 {"spb", kOdbSolderPaste, 20}, {"ssb", kOdbSilkScreen, 8}};
    for (const auto& c : cases) {
        OdbMatrixLayer* r = row(c.name, c.type);
        ASSERT_EQ(1, map.make_layer(r)) << c.name;
        ASSERT_NE(nullptr, r->design_layer) << c.name;
        EXPECT_EQ(c.design_type, lyr_type(r->design_layer)) << c.name;
    }
}
