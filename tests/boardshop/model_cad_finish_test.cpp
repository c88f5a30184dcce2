// CAD import finishing passes: layers with data switched on, tracks split at
// vias and crossings, surface-mount pins, and the pad and drill-hit searches.
#include <initializer_list>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Exercises the passes that tidy a design after a CAD import, each on a few hand-made objects. The
// fixture keeps tracks in its own items list, apart from the design, and hands that list to the
// splitting passes; the tests then read the vertices back with points. Pads, components and
// padstacks live in the design itself, because the pad searches and pin conversions work on its
// layers and tables. Undo recording is off for the length of a test.
class ModelCadFinish : public design_test::StartedDesign {
protected:
    // Owned by the fixture and not by the design, so TearDown has to empty it itself.
    ListHead items{};
    // outlives the components placed from it, which the design reset deletes
    FootprintDef placed_fp{};
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        pst_reset_all(state->padstack_tables[0]);
    }
    void TearDown() override
    {
        // Comes before the base TearDown, since the tracks point to layers of the design.
        itm_list_free_items(&items);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        lyr_put_type(l, type);
        return l;
    }
    // Builds an open track through the given points. The vertex list is handed over to the new
    // item and is not freed here; the -1 stands for no aperture.
    Item* track(LayerRec* l, std::initializer_list<DbPoint> points)
    {
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : points)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{l, -1, 0x80, 0};
        return itm_line_append(&items, v, &attr);
    }
    // Round pads (type 1) need one size. The result is the index in the aperture table, used as a
    // dcode.
    int round(std::int32_t size)
    {
        Aperture* a = apt_create(1);
        apt_set_size_x(a, size);
        const int index = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        return index;
    }
    // Copies the vertices out, so a result stays usable when a later pass changes the track.
    static std::vector<DbPoint> points(Item* item)
    {
        std::vector<DbPoint> out;
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            out.push_back(vtx_location(v));
        return out;
    }
};

// A via splits a track only where its centre lies on the segment. The one at (400, 5) is inside
// the box of its 100-unit pad but off the line, so nothing is inserted. The one at (400, 0) adds a
// vertex there and makes the call return 1.
TEST_F(ModelCadFinish, ViaOnATrackSplitsIt)
{
    LayerRec* top = layer(0, 0);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, round(100));
    Item* t = track(top, {{0, 0}, {1000, 0}});
    Via on{400, 0, 0, 0, 0, p, nullptr, nullptr, 0};
    Via beside{400, 5, 0, 0, 0, p, nullptr, nullptr, 0};
    // A list of one is made by hand: first and last are the same node and the count is 1. The via
    // lives on the stack, so nothing has to be freed.
    ListHead vias{&beside, &beside, 1};
    EXPECT_EQ(cad_split_lines_at_vias(state, &items, &vias), 0);  // within the box, 5 units off the segment
    EXPECT_EQ(points(t).size(), 2u);

    vias = ListHead{&on, &on, 1};
    EXPECT_EQ(cad_split_lines_at_vias(state, &items, &vias), 1);
    std::vector<DbPoint> after = points(t);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].x, 400);
    EXPECT_EQ(after[1].y, 0);
    // a second pass finds the vertex already there
    cad_split_lines_at_vias(state, &items, &vias);
    EXPECT_EQ(points(t).size(), 3u);
}

// Without a padstack there is no pad size to build a box from, so the bare point has to be enough
// to find the track.
TEST_F(ModelCadFinish, ViaWithoutPadstackUsesItsPoint)
{
    LayerRec* top = layer(0, 0);
    Item* t = track(top, {{0, 0}, {0, 1000}});
    Via loose{0, 250, 0, 0, 0, nullptr, nullptr, nullptr, 0};
    ListHead vias{&loose, &loose, 1};
    EXPECT_EQ(cad_split_lines_at_vias(state, &items, &vias), 1);
    EXPECT_EQ(points(t)[1].y, 250);
}

// The two top tracks are diagonals that meet at (500, 500), and each gets a vertex there. The
// bottom track runs through the same point but stays at two vertices, as tracks are split only
// against others of their layer.
TEST_F(ModelCadFinish, CrossingTracksOfOneLayerMeet)
{
    LayerRec* top = layer(0, 0);
    LayerRec* bottom = layer(1, 3);
    Item* a = track(top, {{0, 0}, {1000, 1000}});
    Item* b = track(top, {{0, 1000}, {1000, 0}});
    Item* c = track(bottom, {{0, 500}, {1000, 500}});
    cad_split_line_crossings(state, &items);
    std::vector<DbPoint> pa = points(a);
    std::vector<DbPoint> pb = points(b);
    ASSERT_EQ(pa.size(), 3u);
    ASSERT_EQ(pb.size(), 3u);
    EXPECT_EQ(pa[1].x, 500);
    EXPECT_EQ(pa[1].y, 500);
    EXPECT_EQ(pb[1].x, 500);
    EXPECT_EQ(pb[1].y, 500);
    EXPECT_EQ(points(c).size(), 2u);  // another layer: no vertex
}

// A padstack passes as surface mount when it has no drill, no inner pad and no pads on both outer
// sides at once. Pads on other layers, such as silk, do not count.
TEST_F(ModelCadFinish, SmtPadstackTest)
{
    LayerRec* top = layer(0, 0);
    LayerRec* inner = layer(1, 1);
    LayerRec* bottom = layer(2, 3);
    LayerRec* silk = layer(3, 7);
    struct Row {
        const char* name;
        std::vector<LayerRec*> layers;
        int drill;
        int result, top, bottom;
    } rows[] = {
        {"no entries", {}, 0, 1, -1, -1},
        {"top and silk", {top, silk}, 0, 1, 10, -1},
        {"bottom only", {bottom}, 0, 1, -1, 12},
        {"top and bottom", {top, bottom}, 0, 0, 10, 12},
        {"inner pad", {top, inner}, 0, 0, 10, -1},
        {"drilled", {top}, 4, 0, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Padstack p;
        pst_init(&p);
        // The dcode is 10 plus the layer number, so a reported value tells which layer it came
        // from: 10 is top, 12 is bottom.
        for (LayerRec* l : r.layers)
            pst_set_layer_dcode(&p, l, 10 + l->number);
        p.drill_tool = r.drill;
        // Start at 0, so the -1 expected for a missing side must have been written by the call.
        int t = 0;
        int b = 0;
        EXPECT_EQ(pst_smt_pads(&p, &t, &b), r.result);
        EXPECT_EQ(t, r.top);
        EXPECT_EQ(b, r.bottom);
        pst_release(&p);
    }
    int t = 0;
    int b = 0;
    // A null padstack is treated like one without entries.
    EXPECT_EQ(pst_smt_pads(nullptr, &t, &b), 1);
}

TEST(ModelCadFinishPlain, WithinIsInclusive)
{
    EXPECT_EQ(cad_within(5, 0, 5), 1);
    EXPECT_EQ(cad_within(6, 0, 5), 0);
    EXPECT_EQ(cad_within(-5, 0, 5), 1);
    EXPECT_EQ(cad_within(0, -6, 5), 0);
    // The difference is 4294967294, which would wrap to -2 in 32 bits and wrongly count as within
    // 5.
    EXPECT_EQ(cad_within(2147483647, -2147483647, 5), 0);
}

// The tolerance holds for each axis on its own and is inclusive. From (104, 100) the pad at (105,
// 97) is 1 off in x and 3 off in y, so 2 misses it and 3 finds it; the pads at (100, 100) are 4
// off in x. Among pads at the same spot cad_pad_near returns the first one created.
TEST_F(ModelCadFinish, PadSearchesWalkTheLayersReferences)
{
    LayerRec* top = layer(0, 0);
    int reg = 0;
    ListHead* pads = pad_list_of_editor(state, &reg);
    const int d = round(100);
    PadNode* first = pad_create(state, pads, 100, 100, top, d, nullptr, 1);
    PadNode* second = pad_create(state, pads, 100, 100, top, d, nullptr, 1);
    PadNode* near = pad_create(state, pads, 105, 97, top, d, nullptr, 1);
    EXPECT_EQ(cad_pad_near(100, 100, top, 0), first);
    EXPECT_EQ(cad_pad_near(104, 100, top, 0), nullptr);
    EXPECT_EQ(cad_pad_near(104, 100, top, 2), nullptr);  // 3 units off in y
    EXPECT_EQ(cad_pad_near(104, 100, top, 3), near);

    // The cursor carries the search from call to call. Null starts at the beginning, and the call
    // that finds nothing more sets it back to null, so the loop below can reuse it without a
    // reset.
    RefNode* cursor = nullptr;
    EXPECT_EQ(cad_pad_near_next(100, 100, top, 0, &cursor), first);
    EXPECT_EQ(cad_pad_near_next(100, 100, top, 0, &cursor), second);
    EXPECT_EQ(cad_pad_near_next(100, 100, top, 0, &cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
    int found = 0;
    while (cad_pad_near_next(100, 100, top, 5, &cursor))
        ++found;
    EXPECT_EQ(found, 3);
}

// Only a layer with status 1 that holds data goes to 0. The empty one stays at 1, and status 2 is
// left alone even though that layer has a pad.
TEST_F(ModelCadFinish, LayersWithDataAreSwitchedOn)
{
    LayerRec* with_pad = layer(0, 0);
    LayerRec* empty = layer(1, 3);
    LayerRec* reference = layer(2, 7);
    int reg = 0;
    ListHead* pads = pad_list_of_editor(state, &reg);
    pad_create(state, pads, 0, 0, with_pad, round(100), nullptr, 1);
    pad_create(state, pads, 0, 0, reference, round(100), nullptr, 1);
    lyr_change_status(with_pad, 1);
    lyr_change_status(empty, 1);
    lyr_change_status(reference, 2);
    cad_layers_on_with_data(state);
    EXPECT_EQ(lyr_status(with_pad), 0);
    EXPECT_EQ(lyr_status(empty), 1);
    EXPECT_EQ(lyr_status(reference), 2);
}

// Converting a pin keeps a single dcode, so the paste pad of its padstack would be lost. It is
// therefore placed as a separate pad at the pin's board position: pin (100, 0) on a component at
// (1000, 2000) gives (1100, 2000).
TEST_F(ModelCadFinish, SmtPinsLeavePastePadsAsFlashes)
{
    LayerRec* top = layer(0, 0);
    LayerRec* paste = layer(1, 19);
    const int pad = round(100);
    const int paste_pad = round(80);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, pad);
    pst_set_layer_dcode(p, paste, paste_pad);
    p->in_use = 1;
    ListHead pins{};
    pin_create(state, &pins, p, 100, 0, 2, -1, 0, "1");
    Component* c = cmp_create(state, dsn_component_list(state), &placed_fp, 1000, 2000, 0.0, 0, &pins, nullptr);
    while (pins.first)
        pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
    ASSERT_NE(c, nullptr);

    EXPECT_EQ(cad_component_pins_to_smt(state, dsn_component_list(state)), 1);
    CompPin* pin = static_cast<CompPin*>(cmp_pins(c)->first);
    // The pin was created with kind 2; 1 is the surface-mount kind, and side 0 is the top.
    EXPECT_EQ(pin->kind, 1);
    EXPECT_EQ(pin->smt_dcode, pad);
    EXPECT_EQ(pin->side, 0);
    PadNode* flash = cad_pad_near(1100, 2000, paste, 0);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->dcode, paste_pad);
    EXPECT_EQ(cad_pad_near(1100, 2000, top, 0), nullptr);  // electrical layers get none
}

// The same conversion on library footprints, where nothing is placed on the board. With a pad on
// the bottom layer alone the pin gets side 1 and that layer's dcode.
TEST_F(ModelCadFinish, FootprintPinsOnlyBottomPadsGoToTheBottomSide)
{
    LayerRec* bottom = layer(2, 3);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, bottom, round(100));
    FootprintDef fp{};
    ListHead pins{};
    fp.pins = &pins;
    CompPin* pin = pin_create(state, &pins, p, 0, 0, 2, -1, 0, "1");
    LibList library{};
    library.first = library.last = &fp;
    EXPECT_EQ(cad_footprint_pins_to_smt(&library), 1);
    EXPECT_EQ(pin->kind, 1);
    EXPECT_EQ(pin->side, 1);
    EXPECT_EQ(pin->smt_dcode, pst_dcode_of_layer(p, bottom));
    // The footprint only points to this local list, so the test deletes the pins itself.
    while (pins.first)
        pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
}

// Layers of type 2 are the negative planes. The return value is their number, and the prompt keeps
// the text of the last one processed. Layer numbers are shown counting from 1, so layer 9 reads as
// 10.
TEST_F(ModelCadFinish, NegativePlanesAreCountedInTheStatusLine)
{
    // The ready flag is raised for this test only and put back at the end.
    const int ready = state->ready;
    state->ready = 1;
    layer(0, 0);
    str_copy_n(state->settings->prompt, "before", 80);
    EXPECT_EQ(cad_negative_planes(state), 0);  // no Neg Plane layer: nothing happens
    EXPECT_STREQ(state->settings->prompt, "before");
    layer(4, 2);
    layer(6, 2);
    layer(9, 2);
    EXPECT_EQ(cad_negative_planes(state), 3);
    EXPECT_STREQ(state->settings->prompt, "Processing Plane layer 10 - 3 of 3");
    state->ready = ready;
}

}  // namespace
