// The selection list on a small design: marks set and cleared by kind, line
// ends that follow two components joined by a track, the clean-up before a
// transform, the previous selection and the transform parameter words.
#include <cstring>
#include <vector>

#include "checks/checks.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "edit/edit.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

class EditSelList : public design_test::StartedDesign {
protected:
    FootprintDef footprint{};
    LayerRec* top = nullptr;
    Padstack* thru = nullptr;
    ListHead selection{};  // the design's own list is made once per run
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        undo_set_recording(0);
        top = lyr_find(state->current_list, 0);
        lyr_put_type(top, 0);
        thru = pst_nth(state->padstack_tables[0], 0);
        std::strcpy(footprint.name, "R");
    }
    void TearDown() override
    {
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // two padstack pins 1000 apart, both in the net
    Component* part(std::int32_t x, NetRec* net)
    {
        ListHead pins{};
        pin_create(state, &pins, thru, 0, 0, 2, -1, 0, "1");
        pin_create(state, &pins, thru, 1000, 0, 2, -1, 0, "2");
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, x, 0, 0.0, 0, &pins, nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        for (CompPin* p = static_cast<CompPin*>(cmp_pins(c)->first); p; p = p->next)
            p->net = net;
        return c;
    }
    Item* track(ListHead* list, std::int32_t x1, std::int32_t x2)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, 0, 0);
        vtx_append(v, x2, 0, 0);
        DrawAttr attr{top, -1, 0, 0};
        return itm_add_line(state, list, v, &attr, nullptr, 0);
    }
    std::vector<int> kinds()
    {
        std::vector<int> out;
        for (auto* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next)
            out.push_back(r->kind);
        return out;
    }
};

TEST_F(EditSelList, AddMarksTheObjectAndClearUnmarksIt)
{
    EXPECT_EQ(edit_sel_clear(state, 1), 0);
    EXPECT_EQ(edit_sel_add(state, nullptr), 0);
    Item* line = track(dsn_item_list(state), 0, 100);
    PadNode* pad = pad_create_plain(state, dsn_pad_list(state), 0, 0, top, -1);
    Via* via = via_create(state, dsn_via_list(state), 0, 0, thru, nullptr);
    Component* c = part(0, nullptr);
    int pin = 0;
    struct Case {
        const char* name;
        ItemRef* ref;
        std::uint8_t* mark;  // the byte whose bit 7 is the mark; null: none
    } cases[] = {
        {"drawn item", ref_make_item(dsn_item_list(state), line), &line->kind},
        {"pad", ref_make_pad(pad), &pad->flags},
        {"via", ref_make_via(dsn_via_list(state), via), &via->flags},
        {"component", ref_make_component(c), &c->flags},
        {"alignment pin, no mark", ref_make_align_pin(reinterpret_cast<AlignPin*>(&pin)), nullptr},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(edit_sel_add(state, k.ref), 1) << k.name;
        EXPECT_EQ(state->selection->last, k.ref) << k.name;
        if (k.mark) {
            EXPECT_EQ(*k.mark & 0x80, 0x80) << k.name;
        }
    }
    EXPECT_EQ(pin, 0);
    EXPECT_EQ(ref_list_count(state->selection), 5);
    EXPECT_EQ(edit_sel_clear(state, 1), 1);
    EXPECT_TRUE(lst_is_empty(state->selection));
    for (const Case& k : cases)
        if (k.mark) {
            EXPECT_EQ(*k.mark & 0x80, 0) << k.name;
        }
    // remove gives the following reference and unmarks only its own object
    ItemRef* a = ref_make_pad(pad);
    ItemRef* b = ref_make_via(dsn_via_list(state), via);
    edit_sel_add(state, a);
    edit_sel_add(state, b);
    EXPECT_EQ(edit_sel_remove(state->selection, a), b);
    EXPECT_EQ(pad->flags & 0x80, 0);
    EXPECT_EQ(via->flags & 0x80, 0x80);
    EXPECT_EQ(edit_sel_remove(state->selection, a), nullptr);
}

TEST_F(EditSelList, TwoPartsJoinedByATrackFollowEachEndOnce)
{
    NetRec* net = net_create(state, net_list(state), "N1");
    ASSERT_NE(net, nullptr);
    Component* left = part(0, net);     // pins at 0 and 1000
    Component* right = part(5000, net); // pins at 5000 and 6000
    Item* line = track(net_items(net), 1000, 5000);
    VertexNode* start = vtx_first(line->u.line.vertices);
    VertexNode* end = vtx_next(start);

    ItemRef* l = ref_make_component(left);
    ItemRef* r = ref_make_component(right);
    edit_sel_add(state, l);
    edit_sel_follow_ends(state, state->selection, l, 1);
    edit_sel_add(state, r);
    edit_sel_follow_ends(state, state->selection, r, 1);
    EXPECT_EQ(kinds(), (std::vector<int>{4, 9, 4, 9}));
    EXPECT_EQ(vtx_is_marked(start), 1);
    EXPECT_EQ(vtx_is_marked(end), 1);
    auto* first_end = static_cast<ItemRef*>(state->selection->first)->next;
    EXPECT_EQ(first_end->w3, start);

    // following the left part again adds nothing new: its end is marked and
    // already in the list once
    int before = ref_list_count(state->selection);
    ListHead other{};
    edit_sel_follow_ends(state, &other, l, 1);
    EXPECT_TRUE(lst_is_empty(&other));
    EXPECT_EQ(ref_list_count(state->selection), before);

    // dropping the right part drops its end only
    edit_sel_follow_ends(state, state->selection, r, 0);
    EXPECT_EQ(vtx_is_marked(end), 0);
    EXPECT_EQ(vtx_is_marked(start), 1);
    edit_sel_remove(state->selection, r);
    edit_sel_purge_dropped(state);
    EXPECT_EQ(kinds(), (std::vector<int>{4, 9}));
    EXPECT_EQ(vtx_is_marked(start), 1);
}

TEST_F(EditSelList, NormalizeKeepsOneReferencePerOutline)
{
    int objects[6]{};
    void* comp = &objects[0];
    void* item_a = &objects[1];
    void* item_b = &objects[2];
    void* hole_a = &objects[3];
    void* hole_b = &objects[4];
    void* vtx = &objects[5];
    struct Ref {
        int kind;
        void *w1, *w2, *w3, *w4;
    };
    struct Case {
        const char* name;
        std::vector<Ref> in;
        std::vector<int> out;  // kinds left, in order
    } cases[] = {
        {"pins, texts and pads of a selected part go",
         {{4, comp, nullptr, nullptr, nullptr},
          {3, comp, vtx, nullptr, nullptr},
          {15, comp, item_a, nullptr, nullptr},
          {35, comp, item_b, nullptr, nullptr},
          {3, item_a, vtx, nullptr, nullptr}},
         {4, 3}},
        {"line segment becomes its first vertex, later ones of the line go",
         {{10, nullptr, item_a, vtx, hole_a}, {9, nullptr, item_a, hole_b, nullptr}, {10, nullptr, item_b, vtx, vtx}},
         {9, 9}},
        {"polygon segments and vertices of one outline",
         {{31, nullptr, item_a, vtx, hole_a}, {30, nullptr, item_a, hole_b, nullptr}, {31, nullptr, item_a, vtx, vtx}},
         {30}},
        {"void segments are kept per void",
         {{33, nullptr, item_a, hole_a, vtx}, {32, nullptr, item_a, hole_b, vtx}, {32, nullptr, item_a, hole_a, vtx}},
         {32, 32}},
    };
    for (const Case& c : cases) {
        ListHead list{};
        for (const Ref& r : c.in)
            ref_append_new(&list, ref_new(r.kind, r.w1, r.w2, r.w3, r.w4));
        ASSERT_EQ(edit_sel_normalize(&list), 1) << c.name;
        std::vector<int> got;
        for (auto* r = static_cast<ItemRef*>(list.first); r; r = r->next)
            got.push_back(r->kind);
        EXPECT_EQ(got, c.out) << c.name;
        auto* first = static_cast<ItemRef*>(list.first);
        if (first->kind == 30 || first->kind == 9) {
            EXPECT_EQ(first->w4, nullptr) << c.name;  // a vertex reference names one vertex
        }
        ref_release_list(&list);
    }
    EXPECT_EQ(objects[0], 0);
}

TEST_F(EditSelList, PreviousSelectionComesBackOnlyWhenArmed)
{
    Item* a = track(dsn_item_list(state), 0, 100);
    Item* b = track(dsn_item_list(state), 0, 200);
    ListHead* prev = state->session->selections[state->current_editor];
    edit_sel_add(state, ref_make_item(dsn_item_list(state), a));
    edit_sel_add(state, ref_make_item(dsn_item_list(state), b));
    edit_sel_add(state, ref_make_vertex(dsn_item_list(state), a, vtx_first(a->u.line.vertices)));

    // a vertex operation keeps no previous selection
    EXPECT_EQ(edit_sel_save_previous(10, state->selection, prev), 1);
    EXPECT_TRUE(lst_is_empty(prev));
    EXPECT_EQ(edit_sel_save_previous(2, state->selection, prev), 1);
    EXPECT_EQ(ref_list_count(prev), 3);
    EXPECT_EQ(edit_sel_save_previous(2, nullptr, prev), 0);
    EXPECT_EQ(ref_list_count(prev), 3);
    edit_sel_clear(state, 1);

    // b is selected again by hand; only a comes back, its vertex reference dropped
    edit_sel_add(state, ref_make_item(dsn_item_list(state), b));
    EXPECT_EQ(edit_sel_add_previous(state, 0), 0);  // not armed
    state->session->select_mode |= 0x02;
    EXPECT_EQ(edit_sel_add_previous(state, 0), 1);
    EXPECT_EQ(state->session->select_mode & 0x02, 0);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 1}));
    EXPECT_EQ(static_cast<ItemRef*>(state->selection->last)->w2, a);
    EXPECT_EQ(itm_is_highlighted(a), 1);
    EXPECT_TRUE(lst_is_empty(prev));
}

TEST_F(EditSelList, TransformParametersRoundTripInFieldOrder)
{
    edit_xform_params_set(state, 45.5, 2, 10, 20, 30, 40, 50, 60, 70, 80);
    std::int32_t words[11];
    edit_xform_params_save(state, words);
    double angle;
    std::memcpy(&angle, words, sizeof angle);
    EXPECT_EQ(angle, 45.5);
    // mirror, offset, A, B, base
    EXPECT_EQ(std::vector<std::int32_t>(words + 2, words + 11),
              (std::vector<std::int32_t>{2, 10, 20, 70, 80, 50, 60, 30, 40}));
    edit_xform_params_set(state, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(state->session->edit_transform.cx, 0);
    edit_xform_params_load(state, words);
    EXPECT_EQ(state->session->edit_transform.angle, 45.5);
    EXPECT_EQ(state->session->edit_transform.cx, 30);
    EXPECT_EQ(state->session->edit_transform.dy, 20);
    EXPECT_EQ(state->session->xform_b[1], 60);
    EXPECT_EQ(state->session->xform_a[0], 70);
}

TEST_F(EditSelList, FlashOnLayerOfAPadAndAVia)
{
    LayerRec* other = lyr_find(state->current_list, 1);
    PadNode* pad = pad_create_plain(state, dsn_pad_list(state), 300, 400, top, 5);
    ItemRef* pad_ref = ref_make_pad(pad);
    ItemRef* via_ref = ref_make_via(nullptr, via_create(state, dsn_via_list(state), 7, 8, thru, nullptr));
    int dcode = 0;
    DbPoint at{1, 1};
    EXPECT_EQ(edit_sel_flash_on_layer(state, pad_ref, top, &dcode, &at), 0);
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, 400);
    EXPECT_EQ(edit_sel_flash_on_layer(state, pad_ref, other, &dcode, &at), 1);
    EXPECT_EQ(dcode, -1);
    EXPECT_EQ(at.x, 0);
    // the padstack flashes nothing on the layer
    pst_set_layer_dcode(thru, top, -1);
    EXPECT_EQ(edit_sel_flash_on_layer(state, via_ref, top, &dcode, &at), 1);
    pst_set_layer_dcode(thru, top, 3);
    EXPECT_EQ(edit_sel_flash_on_layer(state, via_ref, top, &dcode, &at), 0);
    EXPECT_EQ(dcode, 3);
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(edit_sel_flash_on_layer(state, via_ref, nullptr, &dcode, &at), 1);
    EXPECT_EQ(edit_sel_ref_aperture(state, via_ref), 0);
    EXPECT_EQ(edit_sel_ref_padstack(state, via_ref), thru);
    ref_release(pad_ref);
    ref_release(via_ref);
}

}  // namespace

namespace {

TEST_F(EditSelList, PreviousPartsBringTheirLineEndsForMoveOnly)
{
    NetRec* net = net_create(state, net_list(state), "N2");
    Component* c = part(0, net);
    Item* line = track(net_items(net), 1000, 3000);
    ListHead* prev = state->session->selections[state->current_editor];
    struct Case {
        int command, follow;
        std::vector<int> kinds;
    } cases[] = {{302, 1, {4, 9}}, {307, 1, {4, 9}}, {303, 1, {4}}, {302, 0, {4}}};
    for (const Case& k : cases) {
        ref_append_new(prev, ref_make_component(c));
        state->session->select_mode |= 0x02;
        state->command->id = k.command;
        EXPECT_EQ(edit_sel_add_previous(state, k.follow), 1);
        EXPECT_EQ(kinds(), k.kinds) << k.command << " " << k.follow;
        EXPECT_EQ(vtx_is_marked(vtx_first(line->u.line.vertices)), k.kinds.size() == 2 ? 1 : 0) << k.command;
        edit_sel_clear(state, 1);
    }
    state->command->id = 0;
}

}  // namespace
