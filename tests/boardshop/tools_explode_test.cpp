// The explode engine: vias to pads per padstack layer with their group
// number, bottom components (mirrored padstacks, arcs keeping their sense,
// text angles), custom flashes as one intrinsic flash or placed geometry
// (kept when nothing could be placed), texts to strokes, and nets; which
// explodes undo in one step and which empty the journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/testdriver.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "design_snapshot.h"
#include "oracles/oracles.h"

namespace {

// Database units per mil. A 32-bit coordinate holds about 169,000 mils at this scale, and the
// largest distance here, 2000 mils, is 25,400,000 units.
constexpr std::int32_t kExMil = 12700;

// Runs the explode engine directly, without the command frame. The fixture puts its own selection
// list into the design, switches the CAM editor's undo on and pairs the outer layers, so a test
// can select objects, call expl_run and then look at lists and journal.
class ToolsExplode : public design_test::StartedDesign {
protected:
    LayerRec* l1 = nullptr;
    LayerRec* l2 = nullptr;
    LayerRec* l3 = nullptr;
    LayerRec* l4 = nullptr;
    // Lives in the fixture but is used by the design through state->selection, so it must be
    // emptied and unhooked before the fixture goes.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    // Table index of the 20 mil round aperture. Pads store this index as their dcode, so it is
    // compared with pad->dcode directly.
    int round = -1;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // The design's own list is kept aside and put back in TearDown. Otherwise the base class
        // would go on with a pointer into this fixture.
        saved_selection = state->selection;
        state->selection = &selection;
        // Journals are kept per editor and the tests read the CAM one, so the editor is chosen
        // before undo is initialised.
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        // The names count from 1 and the list from 0: l1 is layer 0, l4 is layer 3. Only l4 is
        // checked, as a shorter list shows up there.
        l1 = lyr_find(state->current_list, 0);
        l2 = lyr_find(state->current_list, 1);
        l3 = lyr_find(state->current_list, 2);
        l4 = lyr_find(state->current_list, 3);
        ASSERT_NE(l4, nullptr);
        for (LayerRec* l : {l1, l2, l3, l4})
            l->status = 0;
        // Types 0 and 3 with the two partner links make l1 and l4 the opposite outer sides.
        // Mirroring relies on it: a bottom component's pad on l1 has to come out on l4.
        lyr_put_type(l1, 0);
        lyr_put_type(l4, 3);
        l1->partner = l4;
        l4->partner = l1;
        state->attr->layer = l1;
        round = apt_table_find_or_add_shape(state->apertures, 1, 20 * kExMil, 20 * kExMil, 0.0, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The highlight is taken off while the references still exist. Only then is the list
        // released and the design's own list put back.
        ref_list_unhighlight(&selection);
        ref_release_list(&selection);
        state->selection = saved_selection;
        // The journal is emptied before the base class takes the design down, and recording is
        // left switched on whatever the test did.
        undo_clear_current(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Runs the setup with journalling off and restores the former state. An ASSERT inside the
    // function leaves only that function, so the pop still happens, but the test itself goes on.
    template <class Fn>
    void unrecorded(Fn fn)
    {
        undo_push_recording(0);
        fn();
        undo_pop_recording();
    }
    void select(ItemRef* ref) { edit_sel_add(state, ref); }
    // Takes a snapshot of the list in its own order. A null list gives an empty vector. The
    // pointers are good only until the next explode or delete.
    std::vector<PadNode*> pads_of(ListHead* list)
    {
        std::vector<PadNode*> out;
        for (auto* p = static_cast<PadNode*>(list ? list->first : nullptr); p; p = p->next)
            out.push_back(p);
        return out;
    }
    // a padstack of the design's table with a pad on each layer
    Padstack* padstack(const char* name, std::vector<LayerRec*> layers)
    {
        Padstack temp;
        pst_init(&temp);
        temp.layer_set = -1;
        // Each layer gets the same round aperture, so pads made from the padstack differ only by
        // layer.
        for (LayerRec* l : layers)
            pst_set_layer_dcode(&temp, l, round);
        Padstack* p = pst_find_or_add(state, &temp, name);
        pst_release(&temp);
        return p;
    }
    // A null padstack gives an empty list, so a failed mirroring shows as a wrong list of layers
    // and not as a crash.
    std::vector<LayerRec*> layers_of(Padstack* p)
    {
        std::vector<LayerRec*> out;
        for (PadstackLayerEntry* e = p ? p->layers_first : nullptr; e; e = e->next)
            out.push_back(e->layer);
        return out;
    }
    // a custom aperture of one item list, its table index
    int custom(const char* name, const std::vector<Item*>& items)
    {
        CapRec* cap = cap_add(cap_library(state, 0), name);
        // The items are linked into the library entry and not copied here, so a caller must not
        // free them or put them into another list.
        for (Item* it : items)
            itm_list_append(cap->geometry, it);
        // Type 6 with zero sizes: the aperture is found by its name in the library, so the entry
        // has to be added first.
        return apt_table_find_or_add_shape(state->apertures, 6, 0, 0, 0.0, name, cap_library(state, 0));
    }
};

TEST_F(ToolsExplode, ThreeLayerViaBecomesThreePadsWithItsGroupAndUndoesInOneStep)
{
    Padstack* p = padstack("V3", {l1, l2, l3});
    ASSERT_NE(p, nullptr);
    Via* via = nullptr;
    // The via is made outside the journal. The only step to take back is then the explode itself,
    // and undo must stop at this via instead of removing it.
    unrecorded([&] {
        via = via_create(state, dsn_via_list(state), 100 * kExMil, 200 * kExMil, p, nullptr);
        via->sr = 7;
    });
    // Taken after the via exists and before the explode, so it describes exactly the state that
    // one undo step has to restore.
    const std::string before = design_test::data_snapshot(state);
    select(ref_make_via(dsn_via_list(state), via));
    EXPECT_EQ(expl_run(state, -1), 1);
    EXPECT_EQ(dsn_via_list(state)->count, 0);
    const std::vector<PadNode*> pads = pads_of(design_pads(state));
    ASSERT_EQ(pads.size(), 3u);
    std::vector<LayerRec*> layers;
    for (PadNode* pad : pads) {
        EXPECT_EQ(pad->x, 100 * kExMil);
        EXPECT_EQ(pad->y, 200 * kExMil);
        EXPECT_EQ(pad->dcode, round);
        EXPECT_EQ(pad->sr, 7) << "the pads take the via's group";
        EXPECT_NE(pad->layer_ref, nullptr) << "registered on their layers";
        layers.push_back(pad->layer);
    }
    // The comparison includes the order: the pads follow the layers as the padstack lists them.
    EXPECT_EQ(layers, (std::vector<LayerRec*>{l1, l2, l3}));
    EXPECT_EQ(selection.count, 0);
    // The result 1 tells that a step was replayed. The snapshot after it shows that removing the
    // via and adding three pads belonged to the same step.
    EXPECT_EQ(undo_replay_back(state), 1);
    EXPECT_EQ(design_test::data_snapshot(state), before) << "one undo step takes it all back";
}

TEST_F(ToolsExplode, BottomComponentPlacesMirroredPadstacksArcsAndTexts)
{
    FootprintDef* footprint = lib_fp_create(dsn_footprint_list(state, 0), "SOIC");
    Padstack* p = padstack("TH", {l1});
    Component* c = nullptr;
    unrecorded([&] {
        // The angle 90.7 has a fraction on purpose: the arc has to turn by the full angle, while
        // the text uses whole degrees only. The 1 after it asks for the mirrored placement.
        c = cmp_create(state, dsn_component_list(state), footprint, 1000 * kExMil, 0, 90.7, 1, nullptr, nullptr);
        c->sr = 3;
        // The pin sits on a padstack with a pad on l1 alone, so the layer found after the explode
        // depends on nothing but the mirroring.
        CompPin* pin = pin_create(state, cmp_pins(c), p, 50 * kExMil, 0, 2, -1, 0, "1");
        ASSERT_NE(pin, nullptr);
        const DrawAttr attr{l1, -1, 0x80, 5 * kExMil};
        // Read as centre (0, 0), radius 100, start (100, 0) and end (0, 100): a quarter turn
        // counter-clockwise, in mils.
        itm_arc_append(cmp_graphics(c), 0, 0, 100 * kExMil, 100 * kExMil, 0, 0, 100 * kExMil, &attr);
        TextStyle style{};
        style_copy(&state->settings->text_style, &style);
        // A second fraction, so that cutting each angle on its own gives another result than
        // cutting their sum.
        style.angle = 10.5;
        style.height = 50 * kExMil;
        TextStyle* shared = style_get_from(state, &style);
        itm_text_append(cmp_refdes_items(c), "U1", 0, 0, 0, 0, shared, &attr);
    });
    select(ref_make_component(c));
    EXPECT_EQ(expl_run(state, -1), 1);
    EXPECT_EQ(dsn_component_list(state)->count, 0) << "the component goes";
    // The explode goes down one level only: the pin turns into a free via with a mirrored
    // padstack, not straight into pads.
    ASSERT_EQ(dsn_via_list(state)->count, 1);
    auto* via = static_cast<Via*>(dsn_via_list(state)->first);
    EXPECT_EQ(via->sr, 3);
    EXPECT_EQ(layers_of(via->padstack), (std::vector<LayerRec*>{l4})) << "the mirrored padstack's pad is on layer 4";
    Item* arc = nullptr;
    Item* text = nullptr;
    // The graphics and the reference text land together in the design's item list. The loop picks
    // them out by kind, so it does not depend on their order.
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        if (itm_kind(it) == kItemArc)
            arc = it;
        if (itm_kind(it) == kItemText)
            text = it;
    }
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(arc->sr, 3);
    EXPECT_EQ(text->sr, 3);
    // the quarter arc from +x to +y: mirrored (y negated) then turned by
    // 90.7 degrees; its counter-clockwise sweep still spans a quarter turn
    const ItemArc a = arc->u.arc;
    const double s = std::atan2(a.sy - a.cy, a.sx - a.cx), e = std::atan2(a.ey - a.cy, a.ex - a.cx);
    // The difference of two atan2 results lies between -2 pi and 2 pi. Adding 4 pi keeps the
    // operand of fmod positive, so the sweep comes out between 0 and 2 pi. Had start and end not
    // changed places in the mirroring, it would be three quarters of a turn.
    double sweep = std::fmod(e - s + 4 * M_PI, 2 * M_PI);
    EXPECT_NEAR(sweep, M_PI / 2, 1e-3) << "the arc keeps its sense";
    // start is the mirrored +y end turned: -y turned by 90.7 degrees
    const double start_angle = std::atan2(a.sy - a.cy, a.sx - a.cx) * 180 / M_PI;
    // Both sides are brought into 0 to 360 before they are compared. The end point (0, 100)
    // mirrors to (0, -100), which is -90 degrees, and turning it by 90.7 leaves 0.7.
    EXPECT_NEAR(std::fmod(start_angle + 360.0, 360.0), std::fmod(-90.0 + 90.7 + 360.0, 360.0), 0.01);
    // Each angle loses its fraction before the sum: 10.5 gives 10 and 90.7 gives 90. Cutting the
    // sum 101.2 instead would give 101.
    EXPECT_DOUBLE_EQ(itm_text_style(text)->angle, 100.0) << "whole degrees: 10 + 90";
    EXPECT_NE(itm_text_style(text)->flags & kStyleMirror, 0) << "a mirroring placement mirrors the text";
}

TEST_F(ToolsExplode, OneCircleCustomInIntrinsicsModeBecomesOneRoundFlash)
{
    state->settings->explode_customs = 1;
    // The geometry of a custom carries no layer. What is made of it takes the layer of the flash,
    // which is why the check below expects l2.
    const DrawAttr attr{nullptr, -1, 0, 0};
    // Centre (10, -5) and radius 15 in mils. With the flash at (300, 400) the new one belongs at
    // (310, 395), and its aperture is as wide as the diameter, 30.
    const int cust = custom("DOT", {itm_circle_new(10 * kExMil, -5 * kExMil, 15 * kExMil, &attr)});
    ASSERT_GE(cust, 0);
    PadNode* pad = nullptr;
    unrecorded([&] {
        pad = pad_create(state, design_pads(state), 300 * kExMil, 400 * kExMil, l2, cust, nullptr, 1);
        pad->sr = 9;
    });
    select(ref_make_pad(pad));
    expl_run(state, -1);
    const std::vector<PadNode*> pads = pads_of(design_pads(state));
    ASSERT_EQ(pads.size(), 1u) << "the custom flash goes, one round flash comes";
    PadNode* made = pads[0];
    EXPECT_EQ(made->x, 310 * kExMil);
    EXPECT_EQ(made->y, 395 * kExMil);
    EXPECT_EQ(made->layer, l2);
    EXPECT_EQ(made->sr, 9);
    // The new flash has an aperture of its own, reached through its dcode as a table index. Type 1
    // is round.
    Aperture* a = apt_table_get(state->apertures, made->dcode);
    EXPECT_EQ(apt_type(a), 1);
    EXPECT_EQ(apt_size_x(a), 30 * kExMil);
    EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr) << "nothing else is made";
}

// Geometry that nothing can be made of (only a text) leaves the flash in
// place; an empty geometry lets it go.
TEST_F(ToolsExplode, CustomFlashStaysWhenNothingWasPlaced)
{
    state->settings->explode_customs = 1;
    const DrawAttr attr{nullptr, -1, 0, 0};
    struct Case {
        const char* name;
        bool text;
        size_t pads_after;
    };
    // The two cases look alike from outside, as neither places anything. The difference is that
    // TXT had something that could not be placed, while EMPTY had nothing to lose.
    for (const Case& k : {Case{"TXT", true, 1u}, Case{"EMPTY", false, 0u}}) {
        SCOPED_TRACE(k.name);
        std::vector<Item*> geometry;
        // Without the text the vector stays empty and the custom has an entry in the library but
        // no items.
        if (k.text)
            geometry.push_back(itm_text_new("A", 0, 0, 0, 0, style_get_from(state, &state->settings->text_style), &attr));
        const int cust = custom(k.name, geometry);
        ASSERT_GE(cust, 0);
        PadNode* pad = nullptr;
        unrecorded([&] { pad = pad_create(state, design_pads(state), 0, 0, l1, cust, nullptr, 1); });
        select(ref_make_pad(pad));
        expl_run(state, -1);
        EXPECT_EQ(pads_of(design_pads(state)).size(), k.pads_after);
        // The flash that stayed in the TXT case would otherwise be counted in the EMPTY case,
        // which expects no pads.
        unrecorded([&] { pad_list_delete_all(state, design_pads(state), 1); });
    }
}

// Exploded to polygons, a custom flash of overlapping pieces (an L-shaped
// polygon and a rectangle crossing it) covers what
// its outline covers: the area of the placed polygons (outlines less voids)
// equals the area of the pieces' union by Boost.Geometry, moved to the pad.
TEST_F(ToolsExplode, ExplodedCustomCoversTheFlashOutlinesArea)
{
    if (!oracle::HaveBoostGeometry())
        GTEST_SKIP() << "no Boost.Geometry";
    // With 0 the whole flash is turned into polygons. With 1 its items would be placed one by one
    // and the overlap would be there twice.
    state->settings->explode_customs = 0;
    const DrawAttr plain{nullptr, -1, 0, 0};
    const std::int32_t m = kExMil;
    // In square mils the L covers 2000 and the rectangle 1200, with 600 in common. The union is
    // 2600, so pieces that were merely added up would give 3200 and fail.
    ListHead* v = vtx_list_new();
    for (DbPoint p : {DbPoint{0, 0}, DbPoint{60 * m, 0}, DbPoint{60 * m, 20 * m}, DbPoint{20 * m, 20 * m},
                      DbPoint{20 * m, 60 * m}, DbPoint{0, 60 * m}})
        vtx_append(v, p.x, p.y, 0);
    Item* ell = itm_poly_new(v, &plain, 1, 0);
    Item* rect = itm_new(kItemRect, &plain);
    itm_rect_set(rect, 10 * m, 10 * m, 40 * m, 50 * m);
    const int cust = custom("AREA", {ell, rect});
    ASSERT_GE(cust, 0);
    // The same two shapes for the oracle, written clockwise and closed by repeating the first
    // point, which is the form Boost.Geometry polygons have by default.
    const oracle::Polygon ell_bg{{{0, 0}, {0, 60.0 * m}, {20.0 * m, 60.0 * m}, {20.0 * m, 20.0 * m},
                                  {60.0 * m, 20.0 * m}, {60.0 * m, 0}, {0, 0}},
                                 {}};
    const oracle::Polygon rect_bg{
        {{10.0 * m, 10.0 * m}, {10.0 * m, 50.0 * m}, {40.0 * m, 50.0 * m}, {40.0 * m, 10.0 * m}, {10.0 * m, 10.0 * m}},
        {}};
    const double expected = oracle::OverlayArea(ell_bg, rect_bg, oracle::Op::Union);
    PadNode* pad = nullptr;
    // The flash lies at x 100 while the oracle's shapes stay at the origin. This does not matter
    // for an area, and the shift is checked separately on the points.
    unrecorded([&] { pad = pad_create(state, design_pads(state), 100 * m, 0, l1, cust, nullptr, 1); });
    select(ref_make_pad(pad));
    expl_run(state, -1);
    EXPECT_TRUE(pads_of(design_pads(state)).empty()) << "the flash is gone";
    // Copies a vertex list into an oracle ring and closes it with its first point. A list that is
    // closed already only gains a repeated point, which adds no area. The walk ends at the count
    // or at the end of the chain, whichever comes first.
    auto ring_of = [](ListHead* vertices) {
        oracle::Ring r;
        VertexNode* p = vtx_first(vertices);
        for (int i = 0, n = vtx_count(vertices); p && i < n; ++i, p = p->next)
            r.push_back({double(p->x), double(p->y)});
        if (!r.empty())
            r.push_back(r.front());
        return r;
    };
    double placed = 0;
    int polygons = 0;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        // The low six bits hold the kind. The mask keeps bits above them from disturbing the
        // comparison.
        ASSERT_EQ(it->kind & 0x3F, kItemPoly);
        ++polygons;
        oracle::Polygon p{ring_of(itm_vertices(it)), {}};
        // A polygon without holes may have no void list at all, so the pointer is tested before
        // the loop.
        ListHead* voids = itm_poly_void_list(it);
        for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole))
            p.inners.push_back(ring_of(itm_vertices(hole)));
        // The engine may leave its rings in either direction. They are put in order before the
        // area is taken, because a ring running the wrong way counts as negative in
        // Boost.Geometry.
        oracle::Correct(p);
        // The shape's smallest x is 0 and the pad lies at 100 mils. One unit is allowed for
        // rounding.
        for (const oracle::DPoint& q : p.outer)
            EXPECT_GE(q.x, 100.0 * m - 1) << "moved to the pad";
        placed += oracle::Area(p);
    }
    EXPECT_GE(polygons, 1);
    // The tolerance is relative, one part in a million, since the area in square units is far too
    // large for a fixed one to mean much.
    EXPECT_NEAR(placed, expected, expected * 1e-6);
}

TEST_F(ToolsExplode, CustomGeometryIsPlacedItemByItem)
{
    // In this mode each piece is judged by itself. The three pieces cover the outcomes: a line
    // that stays a line, and a circle and a rectangle that turn into flashes.
    state->settings->explode_customs = 1;
    // The 0x80 with a width of 4 mils gives the round-capped line. The line has no aperture yet,
    // so the explode has to find or add one of that width.
    const DrawAttr round_line{nullptr, -1, 0x80, 4 * kExMil};
    const DrawAttr plain{nullptr, -1, 0, 0};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 40 * kExMil, 0, 0);
    Item* rect = itm_new(kItemRect, &plain);
    // The corners (-10, -10) and (10, -4) put the centre at (0, -7), with sides of 20 and 6. The
    // flash of this rectangle is therefore expected at y -7 and not at the custom's origin.
    itm_rect_set(rect, -10 * kExMil, -10 * kExMil, 10 * kExMil, -4 * kExMil);
    std::vector<Item*> geometry{itm_line_new(v, &round_line), itm_circle_new(0, 20 * kExMil, 5 * kExMil, &plain),
                                rect};
    const int cust = custom("MIX", geometry);
    PadNode* pad = nullptr;
    unrecorded([&] { pad = pad_create(state, design_pads(state), 100 * kExMil, 0, l1, cust, nullptr, 1); });
    select(ref_make_pad(pad));
    expl_run(state, -1);
    Item* line = itm_first(dsn_item_list(state));
    ASSERT_NE(line, nullptr);
    // Only the line may remain as an item. A circle or a rectangle left here would mean that it
    // had been placed twice or not turned into a flash.
    EXPECT_EQ(itm_next(line), nullptr);
    Aperture* a = apt_table_get(state->apertures, itm_aperture(line));
    EXPECT_EQ(apt_type(a), 1) << "a round-capped line takes a Round aperture of its width";
    EXPECT_EQ(apt_size_x(a), 4 * kExMil);
    VertexNode* first = vtx_first(itm_vertices(line));
    EXPECT_EQ(first->x, 100 * kExMil);
    // A link in the index shows that the line was entered there as well as in the list.
    EXPECT_NE(itm_index_prev(line), nullptr);
    const std::vector<PadNode*> pads = pads_of(design_pads(state));
    // The custom flash itself is no longer among them. The new flashes follow the order of the
    // geometry, so the circle comes before the rectangle.
    ASSERT_EQ(pads.size(), 2u) << "circle and rectangle become flashes";
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, pads[0]->dcode)), 1);
    EXPECT_EQ(pads[0]->x, 100 * kExMil);
    EXPECT_EQ(pads[0]->y, 20 * kExMil);
    Aperture* r = apt_table_get(state->apertures, pads[1]->dcode);
    // Type 3 is the rectangle, as the sides of 20 and 6 differ.
    EXPECT_EQ(apt_type(r), 3);
    EXPECT_EQ(pads[1]->y, -7 * kExMil);
}

TEST_F(ToolsExplode, TextBecomesStrokesWithItsGroupAndUndoesInOneStep)
{
    Item* text = nullptr;
    unrecorded([&] {
        const DrawAttr attr{l1, -1, 0x80, 2 * kExMil};
        // Added without journalling, so the snapshot below already contains the text and the undo
        // has to bring it back.
        text = itm_add_text(state, dsn_item_list(state), "HI", 0, 0, 0, 0,
                            style_get_from(state, &state->settings->text_style), &attr, nullptr, 1);
        text->sr = 4;
    });
    const std::string before = design_test::data_snapshot(state);
    // The reference names the layer too, as an item is selected together with the layer it lies
    // on.
    select(ref_make_item_on_layer(dsn_item_list(state), text, l1));
    expl_run(state, -1);
    int strokes = 0;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        EXPECT_EQ(itm_kind(it), kItemLine);
        EXPECT_EQ(it->sr, 4);
        ++strokes;
    }
    // A lower bound only. How many strokes a letter has depends on the font and on how its strokes
    // are joined.
    EXPECT_GE(strokes, 3) << "H and I in strokes";
    EXPECT_EQ(undo_replay_back(state), 1);
    EXPECT_EQ(design_test::data_snapshot(state), before);
}

TEST_F(ToolsExplode, NetDissolvesAndEmptiesTheJournal)
{
    NetRec* net = nullptr;
    // Pads on l1 and l4 only, so this via adds exactly two to the count of pads at the end.
    Padstack* p = padstack("V2", {l1, l4});
    unrecorded([&] {
        net = net_create(state, net_list(state), "N1");
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 100 * kExMil, 0, 0);
        const DrawAttr attr{l1, round, 0, -1};
        // The line, the pad and the via go into the net's own lists. None of them is in the
        // design's lists before the explode, so whatever is found there later was moved or made by
        // it.
        itm_add_line(state, net_items(net), v, &attr, net, 1);
        pad_create(state, net_pads(net), 0, 0, l1, round, net, 1);
        via_create(state, net_vias(net), 100 * kExMil, 0, p, net);
    });
    // something journalled before: the explode clears it
    unrecorded([] {});
    // Made with recording on, which gives the journal the entry that the explode must throw away.
    // It also stays on the board as the loose pad of the final count.
    pad_create(state, design_pads(state), 500 * kExMil, 0, l1, round, nullptr, 1);
    // Without this the later check for an empty journal would pass even if the explode never
    // touched it.
    ASSERT_GT(undo_journal_length(kEditorCam), 0);
    PadNode* own = static_cast<PadNode*>(net_pads(net)->first);
    select(ref_make_net(net));
    // The pad is selected twice over, by itself and through its net. The explode has to notice
    // that the net takes it along.
    select(ref_make_pad(own));
    expl_run(state, -1);
    EXPECT_EQ(net_list(state)->first, nullptr) << "the net goes";
    EXPECT_EQ(undo_journal_length(kEditorCam), 0) << "nothing to undo";
    Item* line = itm_first(dsn_item_list(state));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(itm_owner(line), nullptr);
    // its own pad once (not exploded twice), the via's two, the loose one
    std::vector<PadNode*> pads = pads_of(design_pads(state));
    // One pad of the net, two from the via and the loose one make four. A fifth would mean that
    // the net's pad was exploded once for each reference.
    ASSERT_EQ(pads.size(), 4u);
    for (PadNode* pad : pads)
        EXPECT_EQ(pad->net, nullptr);
}

// Step-and-repeat data: a component of group 2 with offsets (100, 0) and
// (200, 0) stays untagged at its place with one untagged copy at each.
TEST_F(ToolsExplode, PanelExplodeCopiesAGroupToEachOffsetUntagged)
{
    FootprintDef* footprint = lib_fp_create(dsn_footprint_list(state, 0), "R");
    unrecorded([&] {
        Component* c = cmp_create(state, dsn_component_list(state), footprint, 10 * kExMil, 20 * kExMil, 0, 0,
                                  nullptr, nullptr);
        cmp_set_refdes(c, "R1");
        c->sr = 2;
        PadNode* p = pad_create(state, design_pads(state), 0, 0, l1, round, nullptr, 1);
        p->sr = 2;
    });
    // Group 1 has an offset but no member, so it must add nothing. The two offsets of group 2 give
    // three of each object, counting the one that stays.
    app_sr_add_offset(state, 1, 0, 0);
    app_sr_add_offset(state, 2, 100 * kExMil, 0);
    app_sr_add_offset(state, 2, 200 * kExMil, 0);
    // Under a macro the command runs without its question, so no box answer is queued. The flag
    // belongs to the shared state and is put back right after the call.
    state->command->macro_running = 1;
    EXPECT_EQ(expl_panel_command(state), 1);
    state->command->macro_running = 0;
    std::vector<std::int32_t> xs;
    for (auto* c = static_cast<Component*>(dsn_component_list(state)->first); c; c = c->next) {
        EXPECT_EQ(c->sr, 0);
        EXPECT_EQ(c->y, 20 * kExMil);
        xs.push_back(c->x);
    }
    // Sorted so that the check does not depend on where in the list the copies are inserted.
    std::sort(xs.begin(), xs.end());
    // The original at 10, then 10 + 100 and 10 + 200. Each copy is moved from the original's place
    // and not from the copy before it.
    EXPECT_EQ(xs, (std::vector<std::int32_t>{10 * kExMil, 110 * kExMil, 210 * kExMil}));
    const std::vector<PadNode*> pads = pads_of(design_pads(state));
    // Pads are another work list than components, so the pair shows that the copying goes through
    // more than one kind of object.
    ASSERT_EQ(pads.size(), 3u);
    for (PadNode* p : pads)
        EXPECT_EQ(p->sr, 0);
    EXPECT_EQ(app_sr_count(), 0) << "the offset table is cleared";
    EXPECT_EQ(undo_journal_length(kEditorCam), 0) << "not undoable";
}

// A cancel in the meter stops only between work lists: the components get
// every offset, the pads of the group keep their tags, the offsets stay.
TEST_F(ToolsExplode, CancelledPanelExplodeLosesNoCopies)
{
    FootprintDef* footprint = lib_fp_create(dsn_footprint_list(state, 0), "C");
    // With two offsets for each of the eleven parts, the components make a list long enough for a
    // cancel to be pressed while it is being worked on.
    constexpr int kParts = 11;
    PadNode* pad = nullptr;
    unrecorded([&] {
        for (int i = 0; i < kParts; ++i) {
            Component* c = cmp_create(state, dsn_component_list(state), footprint, i * 50 * kExMil, 0, 0, 0, nullptr,
                                      nullptr);
            char name[8];
            // The names run from C1 to C11, which fits the eight bytes with room for the final
            // zero.
            std::snprintf(name, sizeof name, "C%d", i + 1);
            cmp_set_refdes(c, name);
            c->sr = 1;
        }
        pad = pad_create(state, design_pads(state), 0, 0, l1, round, nullptr, 1);
        pad->sr = 1;
    });
    app_sr_add_offset(state, 1, 0, 1000 * kExMil);
    app_sr_add_offset(state, 1, 0, 2000 * kExMil);
    state->command->macro_running = 1;
    // The Cancel press is queued for the progress meter, so it arrives during the run and not at a
    // question before it.
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    // A cancelled run returns 0 although part of the work is done. A caller must not read 0 as
    // nothing changed.
    EXPECT_EQ(expl_panel_command(state), 0);
    state->command->macro_running = 0;
    int components = 0;
    for (auto* c = static_cast<Component*>(dsn_component_list(state)->first); c; c = c->next)
        ++components;
    // The 11 originals and 22 copies. A stop in the middle of the list would leave some parts
    // without their copies and nothing to tell which.
    EXPECT_EQ(components, 3 * kParts) << "every component at both offsets";
    EXPECT_EQ(pad->sr, 1) << "the next work list keeps its tags";
    EXPECT_EQ(pads_of(design_pads(state)).size(), 1u);
    // The pad still belongs to the group, so its offsets are still needed. Clearing the table here
    // would make it impossible to finish the explode later.
    EXPECT_EQ(app_sr_offset_count(1), 2) << "the offsets stay for what is still tagged";
}

// NC paths of group 2 on an NC data layer: command 1265 (and the NC step of
// Explode Panel) leaves the path untagged with one untagged copy at each
// offset; untagged paths and paths on other layers stay single. 1265 keeps
// the offset table, Explode Panel clears it; Cancel at the question changes
// nothing.
TEST_F(ToolsExplode, NcPathsOfAGroupAreCopiedToEachOffsetUntagged)
{
    // Type 21 makes l3 an NC data layer. The NC step looks for its paths on layers of this kind.
    lyr_put_type(l3, 21);
    struct Row {
        const char* what;
        int command;  // 1265 or 337
        int answer;   // box answer, 0 under a macro
        int copies;   // tagged path's copies after the run
        int table;    // offsets of group 2 left
    };
    // Each row gives the command, the answer to its question, the number of drill paths expected
    // afterwards and the offsets left for group 2. An answer of 0 stands for a macro run, in which
    // nothing is asked.
    const Row rows[] = {
        {"NC command under a macro", 1265, 0, 3, 2},
        {"NC command confirmed", 1265, plat::IDOK, 3, 2},
        {"NC command cancelled", 1265, plat::IDCANCEL, 1, 2},
        {"Explode Panel's NC step", 337, 0, 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NcPath* tagged = nullptr;
        NcPath* plain = nullptr;
        unrecorded([&] {
            tagged = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
            // Two hits on one path show that a copy takes the whole path along and not just its
            // first hit.
            nc_loc_append_hit(state, nc_path_locs(tagged), 0, 0);
            nc_loc_append_hit(state, nc_path_locs(tagged), 10 * kExMil, 0);
            nc_path_set_sr(tagged, 2);
            nc_path_append(state, lyr_nc_paths(l3), tagged);
            plain = nc_path_new(state, 9, 0, 0, 0, 0, 0, 0);
            nc_path_append(state, lyr_nc_paths(l3), plain);
        });
        // Command 1265 keeps the table, so the offsets of the row before are still there. Without
        // clearing them each further row would find two more and make too many copies.
        app_sr_free_all();
        app_sr_add_offset(state, 1, 0, 1000 * kExMil);
        app_sr_add_offset(state, 2, 100 * kExMil, 0);
        app_sr_add_offset(state, 2, 200 * kExMil, 0);
        // A recorded step gives the journal something to lose, so that the check for an empty one
        // means something.
        undo_begin_step(state);
        undo_record_transform_params(state);
        state->command->macro_running = row.answer == 0;
        if (row.answer)
            plat::expect_box("NC Panel Selected!", row.answer);
        // The expected result is 0 only for the cancelled row, and 1 for the macro and the
        // confirmed runs.
        EXPECT_EQ(row.command == 337 ? expl_panel_command(state) : expl_nc_sr_command(state),
                  row.answer == plat::IDCANCEL ? 0 : 1);
        state->command->macro_running = 0;
        if (row.answer) {
            ASSERT_FALSE(plat::ui_log().empty());
            EXPECT_EQ(plat::ui_log().back().caption, "Explode NC Panel?");
        }
        std::vector<std::int32_t> xs;
        int drills = 0, stops = 0;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l3)->first); p; p = p->next) {
            // The untagged path is of kind 9 and is counted apart, so that a copy of it cannot
            // pass for a copy of the drill path.
            if (p->kind == 9) {
                ++stops;
                continue;
            }
            ++drills;
            EXPECT_EQ(nc_path_sr(p), row.answer == plat::IDCANCEL ? 2 : 0);
            for (NcLoc* h = nc_path_first_loc(p); h; h = h->next)
                xs.push_back(h->x);
        }
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(drills, row.copies);
        EXPECT_EQ(stops, 1) << "untagged data stays single";
        // Two hits on each of three paths: 0 and 10, then both moved by 100 and by 200. The
        // cancelled row keeps a single path and has nothing to compare here.
        if (row.copies == 3)
            EXPECT_EQ(xs, (std::vector<std::int32_t>{0, 10 * kExMil, 100 * kExMil, 110 * kExMil, 200 * kExMil,
                                                     210 * kExMil}));
        EXPECT_EQ(app_sr_offset_count(2), row.table);
        if (row.answer != plat::IDCANCEL)
            EXPECT_EQ(undo_journal_length(kEditorCam), 0) << "not undoable";
        // Empties the layer for the next row, whose counts start from nothing.
        nc_path_list_release(state, l3, lyr_nc_paths(l3));
    }
}

// Command 1266: the NC data of a merged design's footprint is placed once
// per component using it, then deleted from the footprint; a plain
// footprint's NC data stays where it is. Cancel at the question changes
// nothing; the run cannot be undone.
TEST_F(ToolsExplode, MergedDesignsNcDataGoesOntoTheBoardOncePerComponent)
{
    lyr_put_type(l3, 21);
    // Makes a footprint with one drill hit at x 5 on l3. Only the shared flag differs between the
    // two footprints, so that flag alone decides whether the command takes their data.
    auto footprint_with_drill = [&](const char* name, int merged) {
        FootprintDef* fp = lib_fp_create(dsn_footprint_list(state, 0), name);
        fp->shared = merged;
        // The list is made only if the new footprint does not have one yet, so an existing list is
        // neither lost nor doubled.
        if (!fp->nc_data)
            fp->nc_data = lst_new_counted();
        ListHead* paths = lst_new_head();
        NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_loc_append_hit(state, nc_path_locs(drill), 5 * kExMil, 0);
        nc_path_append(state, paths, drill);
        // The entry ties the list of paths to its layer. From here on the paths are reached
        // through the footprint, and entry_paths below reads them back from the first entry.
        nc_sym_entry_add(fp->nc_data, l3, paths);
        return fp;
    };
    FootprintDef* merged = nullptr;
    FootprintDef* plain = nullptr;
    unrecorded([&] {
        merged = footprint_with_drill("BOARD", 1);
        plain = footprint_with_drill("PART", 0);
        cmp_set_refdes(cmp_create(state, dsn_component_list(state), merged, 100 * kExMil, 0, 0, 0, nullptr, nullptr),
                       "B1");
        cmp_set_refdes(cmp_create(state, dsn_component_list(state), merged, 300 * kExMil, 0, 0, 0, nullptr, nullptr),
                       "B2");
        cmp_set_refdes(cmp_create(state, dsn_component_list(state), plain, 500 * kExMil, 0, 0, 0, nullptr, nullptr),
                       "P1");
    });
    auto entry_paths = [](FootprintDef* fp) {
        return static_cast<NcSymbolNcEntry*>(fp->nc_data->first)->paths;
    };
    // Gathers the x of every hit on the layer, sorted, so that the order in which the components
    // are handled does not matter.
    auto board_hits = [&] {
        std::vector<std::int32_t> xs;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l3)->first); p; p = p->next)
            for (NcLoc* h = nc_path_first_loc(p); h; h = h->next)
                xs.push_back(h->x);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    // The refused run comes first, on untouched data. If it did change something, the checks after
    // it would show it before the real run.
    plat::expect_box("NC Merge PCB Selected!", plat::IDCANCEL);
    EXPECT_EQ(expl_nc_merged_command(state), 0);
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_EQ(plat::ui_log().back().caption, "Explode NC Merged PCB Data?");
    EXPECT_TRUE(board_hits().empty());
    EXPECT_NE(entry_paths(merged)->first, nullptr);
    // Puts a step into the journal, which the finished run has to clear.
    undo_begin_step(state);
    undo_record_transform_params(state);
    state->command->macro_running = 1;
    EXPECT_EQ(expl_nc_merged_command(state), 1);
    state->command->macro_running = 0;
    // The hit at 5 in the footprint lands at 100 + 5 and 300 + 5. The plain part at 500 adds
    // nothing, or 505 would be in the list.
    EXPECT_EQ(board_hits(), (std::vector<std::int32_t>{105 * kExMil, 305 * kExMil}));
    // The data has to leave the footprint once it is on the board, or each drill would be there
    // twice: in the footprint and as a hit of its own.
    EXPECT_EQ(entry_paths(merged)->first, nullptr) << "the merged design's own NC data goes";
    EXPECT_NE(entry_paths(plain)->first, nullptr) << "a plain footprint keeps its NC data";
    EXPECT_EQ(undo_journal_length(kEditorCam), 0) << "not undoable";
    nc_path_list_release(state, l3, lyr_nc_paths(l3));
}

// The Panel editor keeps group 1: untagged vias are exploded too, the pads
// of group 2 are copied to its offset and untagged, group 1 stays as it is.
TEST_F(ToolsExplode, KeepingOneGroupExplodesUntaggedViasAndCopiesTheOtherGroups)
{
    // Two layers, so that the exploded via gives two pads at x 0.
    Padstack* p = padstack("K2", {l1, l2});
    PadNode* kept = nullptr;
    PadNode* other = nullptr;
    unrecorded([&] {
        via_create(state, dsn_via_list(state), 0, 0, p, nullptr);
        kept = pad_create(state, design_pads(state), 500 * kExMil, 0, l1, round, nullptr, 1);
        kept->sr = 1;
        other = pad_create(state, design_pads(state), 900 * kExMil, 0, l1, round, nullptr, 1);
        other->sr = 2;
    });
    // Group 1 has an offset of its own although it is kept. No copy may be made with it, and its
    // pad must keep its tag.
    app_sr_add_offset(state, 1, 0, 1000 * kExMil);
    app_sr_add_offset(state, 2, 100 * kExMil, 0);
    state->command->macro_running = 1;
    EXPECT_EQ(expl_sr_keep_group(state, 1), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(dsn_via_list(state)->count, 0) << "the untagged via is exploded";
    int at_via = 0, copies = 0;
    // Via, kept pad, other pad and copy lie at 0, 500, 900 and 1000, so x alone tells them apart.
    // The copy is the pad of group 2 at 900 moved by 100.
    for (PadNode* pad : pads_of(design_pads(state))) {
        at_via += pad->x == 0;
        copies += pad->x == 1000 * kExMil;
    }
    EXPECT_EQ(at_via, 2) << "one pad per padstack layer";
    EXPECT_EQ(copies, 1) << "group 2 copied to its offset";
    EXPECT_EQ(kept->sr, 1) << "the kept group keeps its tag";
    EXPECT_EQ(other->sr, 0);
}

}  // namespace

namespace {

// Vector-filled polygons give their fill draws (solid and hatched fills)
// or fill flashes (D-code fills) to the board on the polygon's layer with
// its group, the flashes bound to that layer, and go; raster polygons and
// plane areas stay. Exploding polygons leaves nothing to undo.
TEST_F(ToolsExplode, VectorPolygonsGiveTheirFillDataToTheBoard)
{
    ListHead* items = dsn_item_list(state);
    // Subtype 1 is the vector-filled polygon, 0 the raster one and 2 the plane area. Lines and
    // pads say how much fill data the polygon is given, and goes says whether the explode may
    // remove it.
    const struct {
        const char* name;
        int subtype, type, method;
        int lines, pads;
        bool goes;
    } cases[] = {
        {"solid vector fill", 1, kFillSolid, kFillVector, 2, 0, true},
        {"hatched fill", 1, kFillHatched, kFillVector, 3, 0, true},
        {"D-code fill", 1, kFillDcode, kFillVector, 0, 2, true},
        {"raster", 0, kFillSolid, kFillRaster, 0, 0, false},
        {"plane area", 2, kFillSolid, kFillRaster, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item* poly = nullptr;
        unrecorded([&] {
            ListHead* v = vtx_list_new();
            for (DbPoint p : {DbPoint{0, 0}, DbPoint{100 * kExMil, 0}, DbPoint{100 * kExMil, 100 * kExMil},
                              DbPoint{0, 100 * kExMil}, DbPoint{0, 0}})
                vtx_append(v, p.x, p.y, 0);
            const DrawAttr attr{l2, -1, 0, 0};
            poly = itm_add_poly(state, items, v, &attr, 1, c.subtype, nullptr, 1);
            poly->sr = 5;
            if (c.subtype == 1) {
                FillSettings* settings = fill_settings_new();
                settings->word[kFwType] = c.type;
                settings->word[kFwMethod] = c.method;
                // The polygon keeps the new settings. The call hands back those it had before, and
                // these have to be freed here.
                fill_settings_free(itm_poly_set_fill_settings(poly, settings));
            }
            // the fill data sits on another layer until the explode
            const DrawAttr fill{l1, round, 0, -1};
            for (int i = 0; i < c.lines; ++i) {
                ListHead* line = vtx_list_new();
                vtx_append(line, 0, i * 10 * kExMil, 0);
                vtx_append(line, 100 * kExMil, i * 10 * kExMil, 0);
                itm_add_line(state, itm_poly_fill_line_list(poly), line, &fill, nullptr, 0);
            }
            // The flashes are made for l1 with no journalling and no tie to a layer. The checks
            // for l2 and for a layer reference can then only be met by the explode.
            for (int i = 0; i < c.pads; ++i)
                pad_new_unjournalled(itm_poly_fill_pad_list(poly), i * 20 * kExMil, 50 * kExMil, l1, round);
        });
        ASSERT_NE(poly, nullptr);
        // The polygon itself is already in this count, so for the solid fill 1 before, 2 lines
        // gained and the polygon gone make 2.
        const int items_before = items->count;
        const std::size_t pads_before = pads_of(design_pads(state)).size();
        select(ref_make_item_on_layer(items, poly, l2));
        // The run succeeds for raster polygons and plane areas too, although they stay. The result
        // does not tell whether anything was exploded.
        EXPECT_EQ(expl_run(state, -1), 1);
        EXPECT_EQ(selection.count, 0);
        bool found = false;
        std::vector<Item*> lines;
        for (auto* it = static_cast<Item*>(items->first); it; it = it->next) {
            // Only the address is compared. The polygon may be gone by now, so it must not be read
            // through this pointer.
            found = found || it == poly;
            if (itm_kind(it) == kItemLine)
                lines.push_back(it);
        }
        EXPECT_EQ(found, !c.goes);
        EXPECT_EQ(items->count, items_before + c.lines - (c.goes ? 1 : 0));
        ASSERT_EQ(int(lines.size()), c.lines);
        for (Item* line : lines) {
            EXPECT_EQ(itm_layer(line), l2);
            EXPECT_EQ(line->sr, 5);
            EXPECT_EQ(line->aperture, round);
        }
        std::vector<PadNode*> pads = pads_of(design_pads(state));
        ASSERT_EQ(pads.size(), pads_before + std::size_t(c.pads));
        // New pads are taken to stand at the end of the list, so everything from the old count
        // onwards is what this case made.
        for (std::size_t i = pads_before; i < pads.size(); ++i) {
            EXPECT_EQ(pads[i]->layer, l2);
            EXPECT_EQ(pads[i]->sr, 5);
            EXPECT_NE(pads[i]->layer_ref, nullptr) << "bound to its layer";
        }
        EXPECT_EQ(undo_journal_length(kEditorCam), 0) << "not undoable";
        // Clears the board for the next case, without journalling. The polygon is deleted only
        // where it was expected to stay, and the last argument tells whether an item is in the
        // index and has to be taken out of it.
        unrecorded([&] {
            for (Item* line : lines)
                itm_delete(state, items, line, itm_index_prev(line) != nullptr);
            if (!c.goes)
                itm_delete(state, items, poly, itm_index_prev(poly) != nullptr);
            for (std::size_t i = pads_before; i < pads.size(); ++i)
                pad_delete(state, design_pads(state), pads[i], 1);
        });
    }
}

// A panel symbol: its graphics placed into the panel's items, its pads onto
// every layer of their scope, the panel's copies of its drills left as
// plain hits at their placed points; the instance goes.
TEST_F(ToolsExplode, PanelSymbolBecomesPanelDataWithPlainDrills)
{
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    // An inner electrical layer and an NC layer. The pad with its wide scope must reach the first
    // and leave out the second.
    lyr_put_type(l2, 1);
    lyr_put_type(l3, 21);
    SymbolDef* symbol = sym_new("FID", 0, 0);
    ASSERT_NE(symbol, nullptr);
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 40 * kExMil, 0, 0);
        const DrawAttr attr{l1, -1, 0, 5 * kExMil};
        // Drawn in the symbol's own coordinates, from (0, 0) to (40, 0). The placement turns it by
        // 90 degrees and moves it by 1000.
        itm_add_line(state, &symbol->items, v, &attr, nullptr, 0);
        PadNode* pad = pad_new_unjournalled(&symbol->pads, 20 * kExMil, 0, l1, round);
        pad->scope = 2;  // all electrical layers
        pad->scope_type = kNoLayerType;
    }
    ListHead* placed = sym_inst_list_of_panel(state);
    SymInst* instance = nullptr;
    // The last argument is a new empty list for the instance's own NC data. The drill is added to
    // it below.
    unrecorded([&] { instance = sym_inst_add(state, placed, symbol, 1000 * kExMil, 0, 90.0, lst_new()); });
    ASSERT_NE(instance, nullptr);
    // one drill of the symbol at (10, 0) with its copy among the panel's hits
    NcPath* own = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    // The drill knows its instance. After the explode the instance is gone, so that tie has to be
    // cut on the copy that stays in the panel.
    nc_loc_append_symbol_drill(state, nc_path_locs(own), 10 * kExMil, 0, instance);
    ListHead* own_paths = lst_new_head();
    nc_path_append(state, own_paths, own);
    nc_sym_entry_add(instance->nc_data, l3, own_paths);
    // Puts the copy of the drill among the panel's hits on l3. Until the explode it is of kind 11,
    // a symbol's drill.
    nced_add_symbol_drills(state, instance);
    auto panel_hits = [&] {
        std::vector<NcLoc*> out;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l3)->first); p; p = p->next)
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next)
                out.push_back(l);
        return out;
    };
    ASSERT_EQ(panel_hits().size(), 1u);
    ASSERT_EQ(panel_hits()[0]->kind, 11);
    // Symbols belong to the panel, so the explode runs in the Panel editor. CAM is set again
    // straight after it for the rest of the test.
    state->current_editor = kEditorPanel;
    select(ref_make_symbol(placed, instance));
    EXPECT_EQ(expl_run(state, -1), 1);
    state->current_editor = kEditorCam;
    EXPECT_EQ(pnl_symbol_inst_count(panel), 0) << "the instance went";
    // the line turned by 90 about the instance's point
    ListHead* lines = pnl_items(panel);
    ASSERT_NE(lines->first, nullptr);
    auto* line = static_cast<Item*>(lines->first);
    EXPECT_EQ(line->next, nullptr);
    EXPECT_EQ(itm_layer(line), l1);
    VertexNode* v = vtx_first(itm_vertices(line));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 1000 * kExMil);
    EXPECT_EQ(v->y, 0);
    v = vtx_next(v);
    EXPECT_EQ(v->x, 1000 * kExMil);
    // The end (40, 0) turns to (0, 40) and moves to (1000, 40). Without the turn it would lie at
    // (1040, 0).
    EXPECT_EQ(v->y, 40 * kExMil);
    // the pad on each electrical layer (1, 2 and 4), not on the NC layer
    std::vector<LayerRec*> pad_layers;
    for (PadNode* p : pads_of(pnl_pads(panel))) {
        EXPECT_EQ(p->x, 1000 * kExMil);
        // By the same turn the pad at (20, 0) belongs at (1000, 20), and the copies on the
        // different layers share this one place.
        EXPECT_EQ(p->y, 20 * kExMil);
        pad_layers.push_back(p->layer);
    }
    // The expected layers are worked out from the layer table and not written down, so the check
    // also holds if the started design has more than four layers.
    std::vector<LayerRec*> electrical;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (const int t = lyr_type(l); t == 0 || t == 1 || t == 2 || t == 3 || t == 14)
            electrical.push_back(l);
    EXPECT_EQ(pad_layers, electrical);
    EXPECT_NE(std::find(pad_layers.begin(), pad_layers.end(), l2), pad_layers.end());
    EXPECT_EQ(std::find(pad_layers.begin(), pad_layers.end(), l3), pad_layers.end()) << "not on the NC layer";
    const std::vector<NcLoc*> hits = panel_hits();
    ASSERT_EQ(hits.size(), 1u) << "the copy stays";
    // Kind 1 is a plain hit, and the null link shows that it no longer points to the instance that
    // was removed.
    EXPECT_EQ(hits[0]->kind, 1);
    EXPECT_EQ(hits[0]->link, nullptr);
    EXPECT_EQ(hits[0]->x, 1000 * kExMil);
    EXPECT_EQ(hits[0]->y, 10 * kExMil);
    // The journal is emptied first, then the paths and the panel data go. The symbol is deleted
    // last, when no panel data can refer to it any more.
    undo_clear_current(state);
    nc_path_list_release(state, l3, lyr_nc_paths(l3));
    pnl_model_reset(panel);
    sym_delete(state, &symbol);
}

}  // namespace

namespace {

// A merged design's NC data lands where the component's own data lands: a
// turned or mirrored component turns its drill hits about its location as
// its placement does; a turn below 0.001 degree only moves them.
TEST_F(ToolsExplode, TurnedMergedDesignsNcDataFollowsThePlacement)
{
    lyr_put_type(l3, 21);
    FootprintDef* fp = nullptr;
    unrecorded([&] {
        fp = lib_fp_create(dsn_footprint_list(state, 0), "BOARD");
        fp->shared = 1;
        if (!fp->nc_data)
            fp->nc_data = lst_new_counted();
        ListHead* paths = lst_new_head();
        NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        // The hit lies off both axes, at (5, 3), so a turn the wrong way and a mirroring about the
        // wrong axis both give a different place.
        nc_loc_append_hit(state, nc_path_locs(drill), 5 * kExMil, 3 * kExMil);
        nc_path_append(state, paths, drill);
        nc_sym_entry_add(fp->nc_data, l3, paths);
    });
    const struct {
        const char* name;
        double rotation;
        int mirror;
    } cases[] = {
        {"turned by 90", 90.0, 0},
        {"turned by 30", 30.0, 0},
        {"mirrored, code 2", 0.0, 2},
        {"mirrored, code 1, and turned by 90", 90.0, 1},
        {"turned by 0.0005: moved only", 0.0005, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The component is a plain local one that was never added to the design. The call needs
        // only its footprint, location, rotation and mirror code, and the result goes to the
        // board.
        Component comp{};
        comp.footprint = fp;
        comp.x = 100 * kExMil;
        comp.y = 0;
        comp.rotation = c.rotation;
        comp.mirror = c.mirror;
        EXPECT_EQ(expl_component_nc(state, &comp), 1);
        DbPoint expected{5 * kExMil, 3 * kExMil};
        // Moves the point in place, by the rule that places the component's own data. Turned by 90
        // without mirroring, (5, 3) becomes (-3, 5) and lands at (97, 5).
        sel_component_place_point(&comp, &expected);
        // For the cases without a real turn the expected value is itself checked against a plain
        // number: 100 + 5, or 100 - 5 when mirrored. The two calculations can then not be wrong
        // together unnoticed.
        if (c.rotation < 0.001)
            EXPECT_EQ(expected.x, c.mirror ? 95 * kExMil : 105 * kExMil);
        std::vector<DbPoint> hits;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l3)->first); p; p = p->next)
            for (NcLoc* h = nc_path_first_loc(p); h; h = h->next)
                hits.push_back(DbPoint{h->x, h->y});
        ASSERT_EQ(hits.size(), 1u);
        // One unit is allowed, as a turn by 30 degrees does not end on whole units and the two
        // ways may round differently.
        EXPECT_NEAR(hits[0].x, expected.x, 1);
        EXPECT_NEAR(hits[0].y, expected.y, 1);
        // The placement goes through the session's edit parameters, which other edits share. An
        // angle or a mirror left there would turn the next edit as well.
        EXPECT_EQ(state->session->edit_transform.angle, 0.0) << "the edit parameters are reset";
        EXPECT_EQ(state->session->edit_transform.mirror, 0);
        // Each case expects exactly one hit on the layer, so the one just placed is removed. The
        // footprint keeps its own drill for the next case.
        nc_path_list_release(state, l3, lyr_nc_paths(l3));
    }
}

}  // namespace
