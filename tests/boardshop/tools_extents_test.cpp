// Data extents against boxes worked out by hand: lines exact at zero width
// and grown by half their width, flashes by their aperture or bare, plane
// areas left out, hidden layers left out of the displayed extents, footprint
// pins, placed components, symbol documents, drill boxes and the selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kExtMil = 12700;

void ext_expect_box(const Box& b, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t bot, const char* name)
{
    EXPECT_EQ(b.minx, l) << name;
    EXPECT_EQ(b.maxy, t) << name;
    EXPECT_EQ(b.maxx, r) << name;
    EXPECT_EQ(b.miny, bot) << name;
}

bool ext_empty(const Box& b)
{
    return b.minx == kSelEmptyCoord && b.maxy == -kSelEmptyCoord && b.maxx == -kSelEmptyCoord &&
           b.miny == kSelEmptyCoord;
}

class ToolsExtents : public design_test::StartedDesign {
protected:
    LayerRec* l1 = nullptr;
    LayerRec* l2 = nullptr;
    int round10 = -1;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        l1 = lyr_find(state->current_list, 0);
        l2 = lyr_find(state->current_list, 1);
        ASSERT_NE(l1, nullptr);
        ASSERT_NE(l2, nullptr);
        Aperture* a = apt_create(1);
        apt_set_size_x(a, 10 * kExtMil);
        round10 = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        ASSERT_GE(round10, 0);
    }
    void TearDown() override
    {
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    Item* line(LayerRec* layer, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               std::int32_t width)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        DrawAttr attr{layer, -1, 0, width};
        return itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    }
    Box layer_box(LayerRec* layer, int* found)
    {
        Box b;
        sel_box_empty(&b);
        *found = sel_layer_extents(state, layer, &b);
        return b;
    }
};

TEST_F(ToolsExtents, LayerBoxesOfLinesAndFlashes)
{
    int found = 0;
    Box none = layer_box(l1, &found);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(ext_empty(none));

    line(l1, 1000, 2000, 5000, 3000, 0);
    Box b = layer_box(l1, &found);
    EXPECT_EQ(found, 1);
    ext_expect_box(b, 1000, 3000, 5000, 2000, "a zero-width line: its own box");

    // a 400-wide line: its stored box grown by half its width
    Item* wide = line(l1, 0, 0, 100, 0, 400);
    const Box w = wide->box;
    b = layer_box(l1, &found);
    ext_expect_box(b, w.minx - 200, 3000, 5000, w.miny - 200, "a 400-wide line grows by 200");

    // a 10-mil round flash: 63500 each way, or its centre alone when bare
    pad_create(state, dsn_pad_list(state), 1000000, 1000000, l2, round10, nullptr, 1);
    b = layer_box(l2, &found);
    ext_expect_box(b, 936500, 1063500, 1063500, 936500, "flash grown by its aperture");
    Box copy;
    Box again;
    sel_box_empty(&again);
    sel_layer_extents(state, l2, &again, &copy);
    ext_expect_box(copy, 936500, 1063500, 1063500, 936500, "copied out");

    Box all;
    EXPECT_EQ(sel_all_extents(state, &all), 1);
    ext_expect_box(all, w.minx - 200, 1063500, 1063500, w.miny - 200, "all layers");
    EXPECT_EQ(sel_all_extents_bare(state, &all), 1);
    ext_expect_box(all, w.minx, 1000000, 1000000, w.miny, "bare: stored boxes and flash centres");

    // a layer switched Off leaves the displayed extents
    lyr_change_status(l2, 1);
    Box shown;
    EXPECT_EQ(sel_displayed_extents(state, &shown), 1);
    ext_expect_box(shown, w.minx - 200, 3000, 5000, w.miny - 200, "l2 hidden");
    lyr_change_status(l2, 2);  // Ref is displayed
    EXPECT_EQ(sel_displayed_extents(state, &shown), 1);
    ext_expect_box(shown, w.minx - 200, 1063500, 1063500, w.miny - 200, "l2 as reference");
    lyr_change_status(l2, 0);

    // editors without layers of the design
    state->current_editor = kEditorPart;
    EXPECT_EQ(sel_layer_extents(state, l1, &again), 0);
}

// Flashes of two apertures taking turns: each is grown by its own aperture
// (a 10-mil round, half 63500; a 60 x 20 mil rectangle, halves 381000 and
// 127000), not by the one before it.
TEST_F(ToolsExtents, FlashesOfAlternatingAperturesGrowByTheirOwn)
{
    Aperture* a = apt_create(kAptRectangle);
    apt_set_size_x(a, 60 * kExtMil);
    apt_set_size_y(a, 20 * kExtMil);
    const int rect = apt_table_find_or_add(state->apertures, a);
    apt_delete(a);
    ASSERT_GE(rect, 0);
    pad_create(state, dsn_pad_list(state), 0, 0, l2, round10, nullptr, 1);
    pad_create(state, dsn_pad_list(state), 1000000, 500000, l2, rect, nullptr, 1);
    pad_create(state, dsn_pad_list(state), 2000000, -100000, l2, round10, nullptr, 1);
    pad_create(state, dsn_pad_list(state), -1000000, 0, l2, rect, nullptr, 1);
    int found = 0;
    Box b = layer_box(l2, &found);
    EXPECT_EQ(found, 1);
    ext_expect_box(b, -1381000, 627000, 2063500, -163500, "each flash by its aperture");
}

// A layer's registered pads and the flashes after them: a removed pad and a
// pad without an aperture leave the box alone however far they lie, a via
// of a padstack with an entry on the layer widens it (a loose via and a
// net's), and so does a pad beside them.
TEST_F(ToolsExtents, RemovedPadsAndPadsWithoutApertureLeaveTheBoxAndViasCount)
{
    PadNode* kept = pad_create(state, dsn_pad_list(state), 0, 0, l2, round10, nullptr, 1);
    ASSERT_NE(kept, nullptr);
    PadNode* removed = pad_create(state, dsn_pad_list(state), 90000000, 90000000, l2, round10, nullptr, 1);
    PadNode* bare = pad_create(state, dsn_pad_list(state), -90000000, -90000000, l2, round10, nullptr, 1);
    ASSERT_NE(removed, nullptr);
    ASSERT_NE(bare, nullptr);
    removed->removed = 1;
    pad_set_dcode(bare, -1);
    int found = 0;
    Box b = layer_box(l2, &found);
    EXPECT_EQ(found, 1);
    ext_expect_box(b, -63500, 63500, 63500, -63500, "the one pad that shows");

    Padstack* ps = pst_nth(state->padstack_tables[0], 0);
    ASSERT_NE(ps, nullptr);
    pst_set_layer_dcode(ps, l2, round10);
    ASSERT_NE(via_create(state, dsn_via_list(state), 2000000, 1000000, ps, nullptr), nullptr);
    NetRec* net = net_create(state, net_list(state), "VIAS");
    ASSERT_NE(via_create(state, net_vias(net), -3000000, 0, ps, net), nullptr);
    b = layer_box(l2, &found);
    ext_expect_box(b, -3063500, 1063500, 2063500, -63500, "and the vias");
    // a layer with vias only
    pad_delete(state, dsn_pad_list(state), kept, 1);
    b = layer_box(l2, &found);
    EXPECT_EQ(found, 1);
    ext_expect_box(b, -3063500, 1063500, 2063500, -63500, "the vias alone");
}

// When a layer's walk finds no memory the extents do not come out smaller
// than the data: the out-of-memory message, result 0 and the empty box, or
// for one layer the caller's box as it was.
TEST_F(ToolsExtents, AWalkWithoutMemoryGivesNoExtentsAndSaysSo)
{
    line(l1, 1000, 2000, 5000, 3000, 0);
    pad_create(state, dsn_pad_list(state), 1000000, 1000000, l2, round10, nullptr, 1);
    struct Row {
        const char* name;
        int (*extents)(AppState*, Box*);
        bool keeps_box;
    } rows[] = {
        {"all layers", sel_all_extents, false},
        {"displayed layers", sel_displayed_extents, false},
        {"all layers, bare", sel_all_extents_bare, false},
        {"one layer",
         [](AppState* s, Box* b) {
             geo_box_set(b, 1, 2, 3, 4);
             return sel_layer_extents(s, lyr_find(s->current_list, 0), b);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Box b;
        ASSERT_EQ(row.extents(state, &b), 1) << "data found with memory";
        plat::expect_box(msg_severity_word(kSeverityError), plat::IDOK);
        mem_kit_inject_failure(0);
        EXPECT_EQ(row.extents(state, &b), 0);
        mem_kit_inject_failure(-1);
        EXPECT_EQ(plat::unexpected_report(), "");
        if (row.keeps_box)
            ext_expect_box(b, 1, 2, 3, 4, "the caller's box kept");
        else
            EXPECT_TRUE(ext_empty(b));
    }
}

TEST_F(ToolsExtents, PlaneAreasNeverWidenALayer)
{
    line(l1, 0, 0, 1000, 1000, 0);
    ListHead* v = vtx_list_new();
    for (DbPoint p : {DbPoint{-50000, -50000}, DbPoint{50000, -50000}, DbPoint{50000, 50000}, DbPoint{-50000, -50000}})
        vtx_append(v, p.x, p.y, 0);
    DrawAttr attr{l1, -1, 0, 0};
    ASSERT_NE(itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 2, nullptr, 1), nullptr);
    int found = 0;
    Box b = layer_box(l1, &found);
    ext_expect_box(b, 0, 1000, 1000, 0, "plane area left out");
}

TEST_F(ToolsExtents, FootprintPinBoxes)
{
    // a padstack pin whose padstack has no D-code: the 381000 square
    Padstack ps{};
    CompPin pin{};
    pin.kind = 2;
    pin.padstack = &ps;
    pin.x = 1000;
    pin.y = 2000;
    pin.smt_dcode = -1;
    ListHead pins{&pin, &pin, 1};
    FootprintDef fp{};
    fp.pins = &pins;
    Component c{};
    c.footprint = &fp;
    c.pins = &pins;
    c.x = 1000;
    c.y = 2000;
    Box b;
    sel_component_extents(&b, state, &c);
    // placed at (1000, 2000) + (1000, 2000)
    ext_expect_box(b, 2000 - 381000, 4000 + 381000, 2000 + 381000, 4000 - 381000, "padstack pin without D-code");

    // a surface pin with a 10-mil round pad: that pad alone, placed
    pin.kind = 1;
    pin.padstack = nullptr;
    pin.smt_dcode = round10;
    pin.x = 100000;
    pin.y = 0;
    fp.anchor_x = 0;
    fp.anchor_y = 0;
    c.x = 1000000;
    c.y = 2000000;
    c.rotation = 90.0;  // (100000, 0) -> (0, 100000)
    sel_component_extents(&b, state, &c);
    ext_expect_box(b, 1000000 - 63500, 2100000 + 63500, 1000000 + 63500, 2100000 - 63500, "surface pin turned");

    // a blank reference designator adds no text box
    ListHead* texts = lst_new_counted();
    itm_list_append(texts, itm_text_new("  ", 5000000, 5000000, 5100000, 5100000, nullptr, state->attr));
    c.refdes_items = texts;
    Box with_blank;
    sel_component_extents(&with_blank, state, &c);
    ext_expect_box(with_blank, b.minx, b.maxy, b.maxx, b.miny, "blank refdes");
    itm_free(itm_first(texts));
    lst_free_head(texts);
    c.refdes_items = nullptr;

    Box none;
    sel_component_extents(&none, state, nullptr);
    EXPECT_TRUE(ext_empty(none));
}

TEST_F(ToolsExtents, SymbolEditorAndDrillBoxes)
{
    SymbolDef* sym = symb_editor_symbol(state);
    ASSERT_NE(sym, nullptr);
    SymDrillHit hit{};
    hit.x = 10;
    hit.y = 20;
    sym->drills.first = &hit;
    sym->drills.last = &hit;
    state->current_editor = kEditorSymbol;
    Box all;
    EXPECT_EQ(sel_all_extents(state, &all), 0);
    EXPECT_TRUE(ext_empty(all));
    Box shown;
    EXPECT_EQ(sel_displayed_extents(state, &shown), 1);
    ext_expect_box(shown, 10 - 635000, 20 + 635000, 10 + 635000, 20 - 635000, "symbol drill hit");
    sym->drills.first = sym->drills.last = nullptr;

    SymDrillSeq seq{};
    seq.x1 = 0;
    seq.y1 = 0;
    seq.x2 = 1000000;
    seq.y2 = -500000;
    Box b;
    EXPECT_EQ(drill_seq_extents(&b, state, &seq), 1);
    ext_expect_box(b, -635000, 635000, 1635000, -1135000, "drill sequence ends");
    EXPECT_EQ(drill_hit_extents(&b, state, &hit), 1);
    ext_expect_box(b, 10 - 635000, 20 + 635000, 10 + 635000, 20 - 635000, "drill hit");
}

TEST_F(ToolsExtents, NetExtentsTakeItsItemsAndPads)
{
    NetRec* net = net_create(state, net_list(state), "N1");
    ASSERT_NE(net, nullptr);
    Box b;
    EXPECT_EQ(sel_net_extents(state, net, &b), 0);
    EXPECT_TRUE(ext_empty(b));
    ListHead* v = vtx_list_new();
    vtx_append(v, -1000, 0, 0);
    vtx_append(v, 2000, 3000, 0);
    DrawAttr attr{l1, -1, 0, 0};
    ASSERT_NE(itm_add_line(state, net_items(net), v, &attr, net, 1), nullptr);
    pad_create(state, net_pads(net), 0, -500000, l1, round10, net, 1);
    EXPECT_EQ(sel_net_extents(state, net, &b), 1);
    ext_expect_box(b, -63500, 3000, 63500, -563500, "a line's stored box and a grown pad");
}

TEST_F(ToolsExtents, SelectionExtentsAddEveryReference)
{
    Box b;
    EXPECT_EQ(sel_selection_extents(state, &b), 0);
    EXPECT_TRUE(ext_empty(b));

    Item* a = line(l1, 0, 0, 1000, 500, 0);
    Item* c = line(l1, -300, 200, 100, 900, 0);
    PadNode* p = pad_create(state, dsn_pad_list(state), 500000, 0, l1, round10, nullptr, 1);
    ListHead head{};
    ListHead* own = state->selection;
    state->selection = &head;
    ListHead* sel = &head;
    std::vector<ItemRef*> refs;
    for (Item* i : {a, c}) {
        ItemRef* r = ref_make_item_to(sel, dsn_item_list(state), i);
        ASSERT_NE(r, nullptr);
        refs.push_back(r);
    }
    EXPECT_EQ(sel_selection_extents(state, &b), 1);
    ext_expect_box(b, -300, 900, 1000, 0, "two items");
    ASSERT_NE(ref_append_new(sel, ref_make_pad(p)), nullptr);
    EXPECT_EQ(sel_selection_extents(state, &b), 1);
    ext_expect_box(b, -300, 63500, 563500, -63500, "and a pad");
    ref_release_list(sel);
    state->selection = own;
}

// Fixture pins count by the box of their holes; a pin without holes, whose
// box is all zeros, by its tip.
TEST_F(ToolsExtents, FixturePinsCountByTheBoxOfTheirHoles)
{
    ::Fixture* fixture = tf_top_fixture(state);
    ASSERT_NE(fixture, nullptr);
    ProbePin* probe = tf_pin_new();
    probe->id = 1;
    probe->tip_x = 100;
    tf_pinhole_append(probe->holes, tf_pinhole_new());
    const std::int32_t box[4] = {-100, 500, 300, -200};
    tf_pin_set_bbox(probe, box);
    tf_pin_append(state, &fixture->probes, probe);
    ProbePin* stiffener = tf_pin_new();
    stiffener->id = 1;
    stiffener->tip_x = 7000;
    stiffener->tip_y = 8000;
    tf_pin_append(state, &fixture->stiffeners, stiffener);
    ListHead head{};
    ListHead* own = state->selection;
    state->selection = &head;
    ref_list_append(&head, ref_make_fixture_obj(probe, fixture));
    Box b;
    EXPECT_EQ(sel_selection_extents(state, &b), 1);
    ext_expect_box(b, -100, 500, 300, -200, "the probe's holes");
    ref_list_append(&head, ref_make_fixture_obj2(stiffener, fixture));
    EXPECT_EQ(sel_selection_extents(state, &b), 1);
    ext_expect_box(b, -100, 8000, 7000, -200, "and a stiffener's tip");
    ref_release_list(&head);
    state->selection = own;
    tf_pins_clear(state, &fixture->probes);
    tf_pins_clear(state, &fixture->stiffeners);
}

}  // namespace
