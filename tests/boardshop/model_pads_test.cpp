// Pads: removed pads are skipped until purged, scope membership, the
// reference nodes of registered pads, ids.
#include <algorithm>
#include <vector>

#include "frame/frame.h"
#include "model/records.h"

#include <gtest/gtest.h>

namespace {

// Three layers with types 0, 2 and the default 4. Registered pads have reference nodes on these
// layers, so each test frees its pads before the fixture goes out of scope and clears the layers.
struct Fixture {
    ListHead layers{};
    LayerRec* top;
    LayerRec* plane;
    LayerRec* graphic;
    Fixture()
    {
        undo_set_recording(0);
        top = lyr_find(&layers, 0);
        lyr_put_type(top, 0);
        plane = lyr_find(&layers, 1);
        lyr_put_type(plane, 2);
        graphic = lyr_find(&layers, 2);
    }
    ~Fixture() { lyr_list_clear(nullptr, &layers); }
};

TEST(ModelPads, RemovedPadsAreSkippedUntilPurged)
{
    Fixture f;
    // Read after the layers exist and before the pad list does, so an equal value at the end means
    // that the pads and the list head were all freed.
    long data = mem_data_bytes();
    ListHead* pads = lst_new_counted();
    PadNode* p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = pad_new_unjournalled(pads, i * 10, 0, f.top, 3);
    // Marks one pad in the middle and the last one, so pad_next has to step over a pad and
    // pad_last has to step back from the tail.
    pad_set_removed(p[1], 1);
    pad_set_removed(p[3], 1);
    EXPECT_EQ(pad_first(pads), p[0]);
    EXPECT_EQ(pad_next(p[0]), p[2]);
    EXPECT_EQ(pad_next(p[2]), nullptr);
    EXPECT_EQ(pad_last(pads), p[2]);
    // Marking unlinks nothing: the count stays 4 until the purge.
    EXPECT_EQ(pads->count, 4);
    pad_list_purge(nullptr, pads);
    EXPECT_EQ(pads->count, 2);
    EXPECT_EQ(pads->first, p[0]);
    EXPECT_EQ(pads->last, p[2]);
    // Reads the raw link, which led to p[1] before the purge; pad_next would have skipped that pad
    // either way.
    EXPECT_EQ(p[0]->next, p[2]);
    pad_list_free(nullptr, pads, 0);
    EXPECT_EQ(mem_data_bytes(), data);
}

TEST(ModelPads, ScopeTwoOnTopReachesPlanesNotGraphics)
{
    Fixture f;
    ListHead pads{};
    PadNode* pad = pad_new_unjournalled(&pads, 0, 0, f.top, 1);
    EXPECT_EQ(pad_first_on_layer(&pads, f.plane), nullptr);
    // Until the scope is set, the pad is not found on the plane layer. Scope 2 then adds the layer
    // of type 2 but not the one of type 4, and the pad's own layer still counts.
    pad_set_scope(pad, 2, 31);
    EXPECT_EQ(pad_first_on_layer(&pads, f.plane), pad);
    EXPECT_EQ(pad_first_on_layer(&pads, f.graphic), nullptr);
    EXPECT_EQ(pad_first_on_layer(&pads, f.top), pad);
    EXPECT_EQ(pad_find_by_id(&pads, 0), nullptr);  // unnumbered pads are not id 0
    EXPECT_EQ(pad_dcode(nullptr, nullptr), -1);
    EXPECT_EQ(pad_scope_type(nullptr), 31);
    // The list head is on the stack, so only the pads are deleted.
    pad_list_delete_all(nullptr, &pads, 0);
}

TEST(ModelPads, UnregisterRemovesTheReferenceNode)
{
    Fixture f;
    AppState* none = nullptr;
    ListHead* pads = lst_new_counted();
    // The final 1 registers the pad: its layer gets a reference node whose rec points back to the
    // pad.
    PadNode* a = pad_create(none, pads, 1, 1, f.top, 2, nullptr, 1);
    PadNode* b = pad_create(none, pads, 2, 2, f.top, 2, nullptr, 1);
    EXPECT_EQ(pad_ref_first(lyr_pad_refs(f.top))->rec, a);
    // Deleting a registered pad must also take its node off the layer, or the node would keep
    // pointing at a pad that is gone.
    pad_delete(none, pads, a, 1);
    RefNode* n = pad_ref_first(lyr_pad_refs(f.top));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->rec, b);
    EXPECT_EQ(pad_ref_next(n), nullptr);
    // One node is left, so the head's two ends must meet on it.
    EXPECT_EQ(lyr_pad_refs(f.top)->first, lyr_pad_refs(f.top)->last);
    pad_set_removed(b, 1);
    EXPECT_EQ(pad_ref_first(lyr_pad_refs(f.top)), nullptr);  // removed pads are skipped
    pad_list_free(none, pads, 1);
    // Reads the raw head, because pad_ref_first already gave null while the node of the removed
    // pad was still linked.
    EXPECT_EQ(lyr_pad_refs(f.top)->first, nullptr);
}

// The layer's references, in list order, with first, last and count agreeing.
std::vector<PadNode*> refs_of(ListHead* refs)
{
    std::vector<PadNode*> seen;
    RefNode* last = nullptr;
    for (auto* n = static_cast<RefNode*>(refs->first); n; n = n->next) {
        seen.push_back(static_cast<PadNode*>(n->rec));
        last = n;
    }
    // The tail must be the last node the walk reached; for an empty list both are null and the
    // count is 0.
    EXPECT_EQ(refs->last, last);
    EXPECT_EQ(refs->count, std::int32_t(seen.size()));
    return seen;
}

// References taken out in any order, put back between their neighbours (as
// undo does) and taken out again leave the list whole each time.
TEST(ModelPads, ReferencesComeOutInAnyOrderAndGoBackBetweenTheirNeighbours)
{
    struct Case {
        const char* what;
        std::vector<int> order;  // pads unregistered, by index
    };
    // Each order names all five pads once, so every case ends with an empty list. In "middle out"
    // the list goes from 0 1 2 3 4 to 0 1 3 4, then to 0 3 4.
    const Case cases[] = {
        {"first to last", {0, 1, 2, 3, 4}},
        {"last to first", {4, 3, 2, 1, 0}},
        {"middle out", {2, 1, 3, 0, 4}},
        {"every other", {1, 3, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ListHead* pads = lst_new_counted();
        std::vector<PadNode*> p;
        for (int i = 0; i < 5; ++i)
            p.push_back(pad_create(nullptr, pads, i, 0, f.top, 2, nullptr, 1));
        ListHead* refs = lyr_pad_refs(f.top);
        // The expected content: it loses a pad only when that pad's node is removed for good.
        std::vector<PadNode*> left = p;
        // Out one by one through the unlink undo uses, each back between the
        // neighbours it had, then out for good.
        for (int i : c.order) {
            RefNode* node = p[std::size_t(i)]->layer_ref;
            RefNode* prev = nullptr;
            // Finds the node's predecessor; prev stays null for the first node, just as next is
            // null for the last, and this is how the unlink and relink calls are told that they
            // work at an end.
            for (auto* n = static_cast<RefNode*>(refs->first); n && n != node; n = n->next)
                prev = n;
            RefNode* next = node->next;
            // The node must survive this unlink, since the next call links the same node back in.
            ref_node_unlink_between(refs, node, prev, next);
            ref_node_relink(refs, node, prev, next);
            EXPECT_EQ(refs_of(refs), left);
            ref_node_remove(nullptr, refs, node);
            // The pad's own pointer to its node is cleared by hand after the removal, so that it
            // does not refer to a node no longer in the list.
            p[std::size_t(i)]->layer_ref = nullptr;
            left.erase(std::find(left.begin(), left.end(), p[std::size_t(i)]));
            EXPECT_EQ(refs_of(refs), left);
        }
        EXPECT_EQ(refs->first, nullptr);
        // The final 0 fits here because no pad is registered any more; the tests that free pads
        // still registered pass 1.
        pad_list_free(nullptr, pads, 0);
    }
}

TEST(ModelPads, ReferencePurgeDropsRemovedPads)
{
    Fixture f;
    ListHead* pads = lst_new_counted();
    PadNode* a = pad_create(nullptr, pads, 1, 1, f.top, 2, nullptr, 1);
    PadNode* b = pad_create(nullptr, pads, 2, 2, f.top, 2, nullptr, 1);
    pad_set_removed(a, 1);
    ListHead* refs = lyr_pad_refs(f.top);
    EXPECT_EQ(refs->count, 2);
    // The references are purged before the pads, because the purge looks at the pad behind each
    // node, and pad a has to be there for that.
    pad_ref_purge(nullptr, refs);
    EXPECT_EQ(refs->count, 1);
    EXPECT_EQ(static_cast<RefNode*>(refs->first)->rec, b);
    pad_list_purge(nullptr, pads);
    EXPECT_EQ(pads->first, b);
    EXPECT_EQ(pads->count, 1);
    pad_list_free(nullptr, pads, 1);
}

}  // namespace
