// Item references of nets, NC data, symbols and step images: the net of a
// referenced object, which kinds highlighting and extents handle with empty
// slots, and the surface-mount test of pads.
#include "frame/frame.h"
#include "model/records.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// Records of subsystems not built here are only named, never read.
struct RefkOpaque {
    // Zeroed storage with the alignment of a pointer or double, so that its address can be cast
    // and passed as a record pointer. The tests compare that address and read nothing through it.
    alignas(8) unsigned char bytes[64] = {};
};

TEST(ModelRefKinds, NetOfTheReferencedObject)
{
    RefkOpaque net_a, net_b, net_c;
    auto* a = reinterpret_cast<NetRec*>(&net_a);
    auto* b = reinterpret_cast<NetRec*>(&net_b);
    auto* c = reinterpret_cast<NetRec*>(&net_c);
    CompPin pin{};
    pin.net = a;
    PadNode pad{};
    pad.net = b;
    Via via{};
    via.net = c;
    Component comp{};
    ItemRef* refs[] = {ref_make_comp_pin(&comp, &pin), ref_new(19, &comp, &pin, nullptr, nullptr), ref_make_net(a),
                       ref_make_pad(&pad), ref_make_via(nullptr, &via), ref_make_component(&comp),
                       ref_make_comp_pad(&comp, &pad)};
    // Matched to refs by index. The pin reference, kind 19 and the net reference all give a, the
    // pad gives b and the via gives c. The last entry is null although pad.net is b: a pad
    // referenced through its component does not answer with the pad's net.
    NetRec* want[] = {a, a, a, b, c, nullptr, nullptr};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ref_item_net(refs[i]), want[i]) << "kind " << refs[i]->kind;
        ref_release(refs[i]);
    }
    EXPECT_EQ(ref_item_net(nullptr), nullptr);
}

TEST(ModelRefKinds, HighlightHandlesEveryKindWithAnEmptySlot)
{
    // With all four slots null there is no object to mark, so highlighting answers 1 because the
    // kind is known, while ref_is_highlighted still answers 0.
    const int handled[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 19, 22, 30, 31, 32, 33, 35, 45, 46, 50, 51, 52, 58};
    for (int kind : handled) {
        ItemRef* r = ref_new(kind, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ref_highlight(r), 1) << kind;
        EXPECT_EQ(ref_unhighlight(r), 1) << kind;
        EXPECT_EQ(ref_is_highlighted(r), 0) << kind;
        ref_release(r);
    }
    const int unhandled[] = {11, 12, 13, 14, 18, 34, 36, 37, 39, 40, 41, 53, 57};
    for (int kind : unhandled) {
        ItemRef* r = ref_new(kind, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ref_highlight(r), 0) << kind;
        ref_release(r);
    }
}

TEST(ModelRefKinds, DrillExtentsOfAnEmptySlotKeepTheBox)
{
    for (int kind : {51, 52}) {
        ItemRef* r = ref_new(kind, nullptr, nullptr, nullptr, nullptr);
        // Four different values show which member is which: miny is the fourth one, hence the 4
        // expected below. An answer of 1 therefore does not mean that the box was changed.
        Box box{1, 2, 3, 4};
        EXPECT_EQ(ref_extents(nullptr, r, &box), 1) << kind;
        EXPECT_EQ(box.minx, 1);
        EXPECT_EQ(box.miny, 4);
        ref_release(r);
    }
    // For these kinds an empty slot gives the answer 0, unlike the two above, so a caller has to
    // look at the result before using the box.
    for (int kind : {45, 46, 50, 58}) {
        ItemRef* r = ref_new(kind, nullptr, nullptr, nullptr, nullptr);
        Box box{};
        EXPECT_EQ(ref_extents(nullptr, r, &box), 0) << kind;
        ref_release(r);
    }
}

TEST(ModelRefKinds, PadIsSurfaceMountWhereAPadstackUsesTheLayer)
{
    AppState* s = model_test::journal_state("ModelRefKindsSmd");
    undo_set_recording(0);
    pst_reset_all(s->padstack_tables[0]);
    LayerRec* top = lyr_find(s->current_list, 0);
    LayerRec* inner = lyr_find(s->current_list, 1);
    // Entry 2 is the only padstack given a D-code after the reset, and only on the top layer. That
    // one entry makes both pad references surface-mount there and leaves the inner layer without a
    // match.
    pst_set_layer_dcode(pst_nth(s->padstack_tables[0], 2), top, 10);
    PadNode pad{};
    pad.layer = top;
    ItemRef* as_pad = ref_make_pad(&pad);
    ItemRef* located = ref_new(13, &pad, nullptr, nullptr, nullptr);
    EXPECT_EQ(ref_is_smd(s, top, as_pad), 1);
    EXPECT_EQ(ref_is_smd(s, top, located), 1);
    // no padstack on the layer: a located pad is not, a pad asks the drills
    EXPECT_EQ(ref_is_smd(s, inner, located), 0);
    EXPECT_EQ(ref_is_smd(s, inner, as_pad), 0);
    CompPin pin{};
    // For a pin the kind decides, not the padstacks: kind 1 answers 1 even on the inner layer,
    // where no padstack has a D-code, and kind 2 answers 0. The reference holds the pin's address,
    // so changing pin.kind needs no new reference.
    pin.kind = 1;
    ItemRef* surface = ref_make_comp_pin(nullptr, &pin);
    EXPECT_EQ(ref_is_smd(s, inner, surface), 1);
    pin.kind = 2;
    EXPECT_EQ(ref_is_smd(s, inner, surface), 0);
    ref_release(as_pad);
    ref_release(located);
    ref_release(surface);
    pst_reset_all(s->padstack_tables[0]);
}

TEST(ModelRefKinds, AppendingTwinsAppendOrRelease)
{
    ListHead list{};
    RefkOpaque path;
    auto* nc = reinterpret_cast<NcPath*>(&path);
    // The list given first takes the new reference, so a and b are released by ref_release_list at
    // the end and not one by one.
    ItemRef* a = ref_make_nc_path_to(&list, nullptr, nc);
    ItemRef* b = ref_make_step_image_to(&list, &list, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, 45);
    EXPECT_EQ(ref_nc_path(a), nc);
    EXPECT_EQ(b->kind, 58);
    EXPECT_EQ(ref_list_count(&list), 2);
    EXPECT_EQ(ref_make_marker_to(nullptr), nullptr);  // released, not lost
    ItemRef* reused = ref_alloc();
    EXPECT_EQ(reused->kind, 0);
    ref_release(reused);
    ref_release_list(&list);
}

}  // namespace
