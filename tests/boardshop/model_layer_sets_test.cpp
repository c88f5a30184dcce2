// Layer sets: number-ordered creation, free numbers and orders, labels,
// member walks that skip empty slots, the macro commands, the recording of
// a working copy's differences (replayed onto the design it must give the
// working copy), showing a set, and the consistency check's messages.
#include "frame_ui_fixture.h"
#include "model/model.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using LsetRows = std::vector<std::pair<int, int>>;  // (order, layer number)

// Follows only the next links from first, so it proves the forward chain. The list's last pointer
// is a separate field and has to be checked on its own.
std::vector<int> lset_numbers(LayerSetList* list)
{
    std::vector<int> out;
    for (LayerSet* s = list->first; s; s = s->next)
        out.push_back(lyr_set_number(s));
    return out;
}

// Built on the member walk, which passes over slots without a layer. A slot that was emptied by
// putting nullptr is therefore absent here even while it is still linked into the set.
LsetRows lset_rows(LayerSet* set)
{
    LsetRows out;
    for (void* m = lyr_set_first_member(set); m; m = lyr_set_next_member(m))
        out.push_back({static_cast<LayerSetMember*>(m)->order, lyr_number(lyr_set_member_layer(m))});
    return out;
}

// Lets one helper serve the label functions that share this signature. The buffer starts zeroed,
// so a function that writes nothing gives an empty string.
std::string lset_label_of(LayerSet* set, int (*fn)(LayerSet*, char*))
{
    char text[96] = {};
    fn(set, text);
    return text;
}

// Reads the log from its start, so the exact comparisons below also fail on a macro command posted
// earlier than the call they look at.
std::vector<std::string> lset_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

TEST(ModelLayerSets, GetInsertsInNumberOrderWithDefaults)
{
    LayerSetList list{};
    // Numbers of zero and below give no set and insert nothing, as the list of 1, 3, 5 further
    // down confirms.
    EXPECT_EQ(lyr_set_get(&list, 0), nullptr);
    EXPECT_EQ(lyr_set_get(&list, -3), nullptr);
    // The order 5, 1, 3 covers insertion into an empty list, before the head and between two sets.
    LayerSet* s5 = lyr_set_get(&list, 5);
    lyr_set_get(&list, 1);
    LayerSet* s3 = lyr_set_get(&list, 3);
    EXPECT_EQ(lset_numbers(&list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(list.last, s5);
    EXPECT_STREQ(lyr_set_name(s3), "LyrSet_3");
    EXPECT_EQ(lyr_set_type(s3), 0);
    // A second get returns the existing set instead of a duplicate, while find does not create: 4
    // lies in a gap, 6 lies past the last set, and both give null.
    EXPECT_EQ(lyr_set_get(&list, 3), s3);
    EXPECT_EQ(lyr_set_find(&list, 3), s3);
    EXPECT_EQ(lyr_set_find(&list, 4), nullptr);
    EXPECT_EQ(lyr_set_find(&list, 6), nullptr);
    // A null set still answers, with type 4 and number -1. MacroCommandsBuildSets relies on this,
    // since a type other than 4 there means that the set exists.
    EXPECT_EQ(lyr_set_type(nullptr), 4);
    EXPECT_EQ(lyr_set_number(nullptr), -1);
    // Names keep 15 characters, so the 21 typed here are cut after "Numb". The search by name
    // ignores case.
    lyr_set_put_name(s3, "Inner_Span_Number_Two");
    EXPECT_STREQ(lyr_set_name(s3), "Inner_Span_Numb");
    EXPECT_EQ(lyr_set_find_by_name(&list, "inner_span_numb"), s3);
    EXPECT_EQ(lyr_set_find_by_name(&list, ""), nullptr);
    // Deleting the tail must move last back to set 3, and deleting the head must move first
    // forward to it. After both, set 3 is the sole set.
    lyr_set_delete(&list, 5);
    EXPECT_EQ(list.last, s3);
    lyr_set_delete(&list, 1);
    EXPECT_EQ(list.first, s3);
    lyr_set_clear_list(&list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(ModelLayerSets, FreeNumbersAndOrders)
{
    ListHead layers{};
    LayerRec* l0 = lyr_find(&layers, 0);
    LayerRec* l1 = lyr_find(&layers, 1);
    LayerSetList list{};
    // sets 1, 2, 4 (all with members): 3; sets 1, 2: 3; set 2 empty: 2
    for (int n : {1, 2, 4})
        lyr_set_put_member(lyr_set_get(&list, n), 1, l0);
    EXPECT_EQ(lyr_set_free_number(&list), 3);
    lyr_set_delete(&list, 4);
    EXPECT_EQ(lyr_set_free_number(&list), 3);
    // Putting a null layer into its one slot empties set 2 but does not delete it. Its number
    // counts as free although lyr_set_find still returns the set.
    lyr_set_put_member(lyr_set_find(&list, 2), 1, nullptr);
    EXPECT_EQ(lyr_set_free_number(&list), 2);
    EXPECT_EQ(lyr_set_first_set_number(&list), 1);
    lyr_set_put_member(lyr_set_find(&list, 1), 1, nullptr);
    // With both sets empty there is no set to name, and the answer is -2, not the -1 that
    // lyr_set_number gives for null.
    EXPECT_EQ(lyr_set_first_set_number(&list), -2);

    LayerSet* s = lyr_set_get(&list, 7);
    EXPECT_EQ(lyr_set_free_order(s), 1);
    // Order 4 goes in before order 1 to show that members are kept sorted by order, not by time of
    // insertion.
    lyr_set_put_member(s, 4, l1);
    lyr_set_put_member(s, 1, l0);
    lyr_set_put_member(s, 0, l0);  // ignored
    EXPECT_EQ(lset_rows(s), (LsetRows{{1, 0}, {4, 1}}));
    EXPECT_EQ(lyr_set_free_order(s), 2);
    // A slot without a layer leaves its order free, so the answer stays 2. Once l1 fills it,
    // orders 1, 2 and 4 are taken and 3 is the lowest free one.
    lyr_set_put_member(s, 2, nullptr);
    EXPECT_EQ(lyr_set_free_order(s), 2);
    lyr_set_put_member(s, 2, l1);
    EXPECT_EQ(lyr_set_free_order(s), 3);
    EXPECT_EQ(lyr_set_member_count(s), 3);
    // Layer 1 now sits at orders 2 and 4, and the lower order is the one returned.
    EXPECT_EQ(lyr_set_order_of(s, l1), 2);
    EXPECT_EQ(lyr_number(lyr_set_member_layer(lyr_set_last_member(s))), 1);
    // The last member is the last slot that holds a layer, so clearing order 4 brings the answer
    // back to order 2.
    lyr_set_put_member(s, 4, nullptr);
    EXPECT_EQ(static_cast<LayerSetMember*>(lyr_set_last_member(s))->order, 2);
    // Removing layer 0 leaves layer 1 as the one member, and renumbering moves it from order 2 to
    // order 1.
    lyr_set_remove_layer(s, l0);
    lyr_set_renumber_members(s);
    EXPECT_EQ(lset_rows(s), (LsetRows{{1, 1}}));
    // The raw tail is a slot at order 2 that the member walk skipped just above. Use
    // lyr_set_last_member, not set->last, to reach the last layer.
    EXPECT_EQ(static_cast<LayerSetMember*>(s->last)->order, 2);
    lyr_set_clear_list(&list);
    lyr_list_clear(nullptr, &layers);
}

TEST(ModelLayerSets, LabelsAndHotKeys)
{
    LayerSetList list{};
    LayerSet* s1 = lyr_set_get(&list, 1);
    LayerSet* s10 = lyr_set_get(&list, 10);
    LayerSet* s11 = lyr_set_get(&list, 11);
    lyr_set_put_name(s1, "Inner");
    EXPECT_EQ(lset_label_of(s1, lyr_set_label), "LS1: Inner");
    EXPECT_EQ(lset_label_of(s1, lyr_set_hotkey_text), " <-- Hot Key 1");
    // Set 10 takes the digit 0. Set 11 has no digit left and shows a menu path in its place.
    EXPECT_EQ(lset_label_of(s10, lyr_set_hotkey_text), " <-- Hot Key 0");
    EXPECT_EQ(lset_label_of(s11, lyr_set_hotkey_text), "<Tables | Layers>");
    EXPECT_EQ(lset_label_of(s1, lyr_set_list_label), "LS1: Inner <-- Hot Key 1");
    EXPECT_EQ(lset_label_of(nullptr, lyr_set_label), "No Layer Set");
    EXPECT_EQ(lset_label_of(nullptr, lyr_set_hotkey_text), "No Layer Set");
    // The number can be read back out of the full list label, hot key text included. A layer label
    // such as "L3:Top" is no set label and gives -1.
    EXPECT_EQ(lyr_set_parse_label(lset_label_of(s11, lyr_set_list_label).c_str()), 11);
    EXPECT_EQ(lyr_set_parse_label("L3:Top"), -1);
    lyr_set_clear_list(&list);
}

TEST(ModelLayerSets, WalksSkipEmptySetsAndCopiesCompareEqual)
{
    ListHead layers{};
    LayerRec* l[4];
    for (int i = 0; i < 4; ++i)
        l[i] = lyr_find(&layers, i);
    LayerSetList list{};
    lyr_set_get(&list, 1)->type = 2;  // empty
    LayerSet* span = lyr_set_get(&list, 2);
    span->type = 1;
    lyr_set_put_member(span, 1, l[1]);
    lyr_set_put_member(span, 2, l[2]);
    lyr_set_put_drill_layer(span, l[3]);
    EXPECT_EQ(lyr_set_first_nonempty(&list), span);
    EXPECT_EQ(lyr_set_next_nonempty(span), nullptr);
    // Set 1 does have type 2, but without members it is not found by type either.
    EXPECT_EQ(lyr_set_find_by_type(&list, 2), nullptr);
    EXPECT_EQ(lyr_set_find_by_type_and_layer(&list, 1, 2), span);
    EXPECT_EQ(lyr_set_find_by_type_and_layer(&list, 1, 0), nullptr);
    // The answer is the number of the set that holds the layer, here 2. A layer in no set and a
    // negative layer number both give -1.
    EXPECT_EQ(lyr_set_containing(&list, 1), 2);
    EXPECT_EQ(lyr_set_containing(&list, 0), -1);
    EXPECT_EQ(lyr_set_containing(&list, -1), -1);

    LayerSetList other{};
    LayerSet* copy = lyr_set_get(&other, 9);
    // The target starts with a member of its own at order 5, so equal rows after the copy prove
    // that the old members were replaced and not merged.
    lyr_set_put_member(copy, 5, l[0]);
    lyr_set_copy(span, copy);
    EXPECT_EQ(lset_rows(copy), lset_rows(span));
    EXPECT_EQ(lyr_set_drill(copy), l[3]);
    EXPECT_EQ(lyr_set_find_equal(&list, copy), span);
    // Equality covers the drill layer as well as the members. Dropping the drill breaks the match,
    // and with the drill restored one extra member at order 3 breaks it again.
    lyr_set_put_drill_layer(copy, nullptr);
    EXPECT_EQ(lyr_set_find_equal(&list, copy), nullptr);
    lyr_set_put_drill_layer(copy, l[3]);
    lyr_set_put_member(copy, 3, l[0]);
    EXPECT_EQ(lyr_set_find_equal(&list, copy), nullptr);
    lyr_set_clear_list(&other);
    lyr_set_clear_list(&list);
    lyr_list_clear(nullptr, &layers);
}

class ModelLayerSetsApp : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        sets = dsn_layer_sets(state);
        ASSERT_NE(sets, nullptr);
        lyr_set_clear_list(sets);
        // The check tests depend on these types: their messages call layers 2 and 3 electrical,
        // layer 4 NC Data and layer 5 insulation. Labels count from one, so layer 2 reads
        // "L3:Layer_3".
        static const int types[6] = {0, 1, 1, 3, 21, 18};
        for (int i = 0; i < 6; ++i)
            lyr_put_type(lyr_find(state->current_list, i), types[i]);
    }
    void TearDown() override
    {
        lyr_set_clear_list(sets);
        lyr_set_clear_list(&work);
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(state->current_list, n); }
    // The dialog's working copy: every non-empty design set by number.
    void take_copy()
    {
        // Each copy keeps the number of its design set, because lyr_set_record_changes pairs the
        // two lists by number.
        for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s))
            lyr_set_copy(s, lyr_set_get(&work, lyr_set_number(s)));
        // The thru-drill layer belongs to the list and not to a set, so copying the sets does not
        // bring it along.
        work.thru_drill = sets->thru_drill;
    }
    // Points at the design's own list, which outlives a single test; that is why it is cleared
    // both before and after each one. The working copy below belongs to the fixture.
    LayerSetList* sets = nullptr;
    LayerSetList work{};
};

TEST_F(ModelLayerSetsApp, MovingALayerRecordsOnlyTheChangedOrders)
{
    LayerSet* a = lyr_set_get(sets, 1);
    lyr_set_put_member(a, 1, layer(0));
    lyr_set_put_member(a, 2, layer(1));
    LayerSet* b = lyr_set_get(sets, 2);
    lyr_set_put_member(b, 1, layer(2));
    lyr_set_put_member(b, 2, layer(3));
    take_copy();
    // Layer 1 moves from set 1, order 2 to set 2, order 3. The slot it leaves is emptied and the
    // set itself stays.
    lyr_set_put_member(lyr_set_find(&work, 1), 2, nullptr);
    lyr_set_put_member(lyr_set_find(&work, 2), 3, layer(1));
    EXPECT_EQ(lyr_set_record_changes(state, sets, &work), 1);
    // A layer of -1 stands for an emptied slot. The unchanged orders, such as set 2 with orders 1
    // and 2, post nothing.
    EXPECT_EQ(lset_posted(), (std::vector<std::string>{"layerset_setlyr@ 1 2 -1", "layerset_setlyr@ 2 3 1"}));
    EXPECT_EQ(lset_rows(lyr_set_find(sets, 1)), (LsetRows{{1, 0}}));
    EXPECT_EQ(lset_rows(lyr_set_find(sets, 2)), (LsetRows{{1, 2}, {2, 3}, {3, 1}}));
    // The first call has already played its commands onto the design, so nothing differs now and
    // the result is 0.
    EXPECT_EQ(lyr_set_record_changes(state, sets, &work), 0);
}

TEST_F(ModelLayerSetsApp, AddRenameDeleteAndThruDrillReplayToTheWorkingCopy)
{
    LayerSet* a = lyr_set_get(sets, 1);
    lyr_set_put_member(a, 1, layer(0));
    LayerSet* b = lyr_set_get(sets, 2);
    b->type = 1;
    lyr_set_put_member(b, 1, layer(1));
    lyr_set_put_member(b, 2, layer(2));
    lyr_set_get(sets, 4);  // empty: not part of the design's sets
    take_copy();
    // From here the working copy drops set 1, changes name, type and drill of set 2, and gains set
    // 3.
    lyr_set_delete(&work, 1);
    LayerSet* wb = lyr_set_find(&work, 2);
    lyr_set_put_name(wb, "Span");
    wb->type = 2;
    lyr_set_put_drill_layer(wb, layer(4));
    LayerSet* added = lyr_set_get(&work, 3);
    added->type = 3;
    lyr_set_put_name(added, "Stack");
    lyr_set_put_member(added, 1, layer(0));
    lyr_set_put_member(added, 2, layer(5));
    work.thru_drill = layer(4);
    EXPECT_EQ(lyr_set_record_changes(state, sets, &work), 1);
    // The thru-drill comes first, then the deletions, then the remaining sets by number. A new set
    // is added with type and name before its drill and members, which need it to exist. The empty
    // set 4 gets no delete command.
    EXPECT_EQ(lset_posted(),
              (std::vector<std::string>{"layerset_setThruDrill@ 4", "layerset_delete@ 1", "layerset_setname@ 2 Span",
                                        "layerset_settype@ 2 2", "layerset_setdrill@ 2 4",
                                        "layerset_add@ 3 3 Stack", "layerset_setdrill@ 3 -1",
                                        "layerset_setlyr@ 3 1 0", "layerset_setlyr@ 3 2 5"}));
    EXPECT_EQ(lyr_set_find(sets, 1), nullptr);
    for (LayerSet* w = work.first; w; w = w->next) {
        LayerSet* d = lyr_set_find(sets, lyr_set_number(w));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(lset_rows(d), lset_rows(w));
        EXPECT_STREQ(lyr_set_name(d), lyr_set_name(w));
        EXPECT_EQ(lyr_set_type(d), lyr_set_type(w));
        // Both lists refer to the same layer records, so the drill layers can be compared as
        // pointers.
        EXPECT_EQ(lyr_set_drill(d), lyr_set_drill(w));
    }
    EXPECT_EQ(sets->thru_drill, layer(4));
    EXPECT_EQ(lyr_set_record_changes(state, sets, &work), 0);
}

TEST_F(ModelLayerSetsApp, ASetMissingFromTheWorkingCopyIsDeleted)
{
    lyr_set_put_member(lyr_set_get(sets, 3), 1, layer(0));
    // The working copy was never filled here, so set 3 has no counterpart in it and is deleted.
    lyr_set_record_changes(state, sets, &work);
    EXPECT_EQ(lset_posted(), (std::vector<std::string>{"layerset_delete@ 3"}));
    EXPECT_EQ(lyr_set_find(sets, 3), nullptr);
    // Playing the recorded command also marks the current editor's document as modified.
    EXPECT_EQ(app_is_modified(state, state->current_editor), 1);
}

TEST_F(ModelLayerSetsApp, ViewShowsTheMembersAndMakesTheFirstCurrent)
{
    LayerSet* s = lyr_set_get(sets, 2);
    lyr_set_put_member(s, 1, layer(3));
    lyr_set_put_member(s, 2, layer(1));
    // Gives the view a top layer to drop; without it the null check on lyr_top below would prove
    // nothing.
    lyr_set_top(state, 0);
    mc_layerset_view(state, 2);
    // Status 0 is on and 1 is off, so the members 1 and 3 are shown and the other four are hidden.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(lyr_status(layer(n)), n == 1 || n == 3 ? 0 : 1) << n;
    // Layer 3 becomes current because it has order 1 in the set, although layer 1 has the lower
    // number.
    EXPECT_EQ(lyr_current_number(state), 3);
    EXPECT_EQ(lyr_top(state), nullptr);
    EXPECT_EQ(lyr_set_show(state, state->current_list, nullptr), -1);
}

TEST_F(ModelLayerSetsApp, MacroCommandsBuildSets)
{
    cmd_macro_post(state, 10571, 5, 1, 0, 0, 0, "Buried");
    // Order 2 is posted before order 1, and the rows still come out sorted.
    cmd_macro_post(state, 10573, 5, 2, 2, 0, 0, nullptr);
    cmd_macro_post(state, 10573, 5, 1, 1, 0, 0, nullptr);
    cmd_macro_post(state, 10574, 5, 4, 0, 0, 0, nullptr);
    // Set 6 was never added, yet giving it a type creates it: a missing set would report type 4,
    // not 2.
    cmd_macro_post(state, 10570, 6, 2, 0, 0, 0, nullptr);
    LayerSet* s = lyr_set_find(sets, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(lyr_set_name(s), "Buried");
    EXPECT_EQ(lyr_set_type(s), 1);
    EXPECT_EQ(lset_rows(s), (LsetRows{{1, 1}, {2, 2}}));
    EXPECT_EQ(lyr_set_drill(s), layer(4));
    EXPECT_EQ(lyr_set_type(lyr_set_find(sets, 6)), 2);
    // Adding a number that is already in use starts the set afresh, with the new type and no
    // members. The set is looked up again because the old pointer may no longer hold.
    cmd_macro_post(state, 10571, 5, 2, 0, 0, 0, "Again");
    s = lyr_set_find(sets, 5);
    EXPECT_EQ(lyr_set_type(s), 2);
    EXPECT_TRUE(lyr_set_is_empty(s));
    lyr_set_clear_all(state);
    EXPECT_EQ(sets->first, nullptr);
}

TEST_F(ModelLayerSetsApp, CheckReportsAnUninsulatedMcmStack)
{
    // MCM stack Top, Internal; the design has an Insulator layer elsewhere.
    LayerSet* s = lyr_set_get(sets, 1);
    // The set keeps its default type 0, which the check treats as an MCM stack. Layers 0 and 1 lie
    // directly on each other with no insulation layer between them, hence the first message.
    lyr_set_put_member(s, 1, layer(0));
    lyr_set_put_member(s, 2, layer(1));
    plat::expect_box("Layer L2:Layer_2 is not insulated", plat::IDOK);
    plat::expect_box("Electical Layer L3:Layer_3 is not included", plat::IDOK);
    plat::expect_box("Electical Layer L4:Layer_4 is not included", plat::IDOK);
    plat::expect_box("Insulation Layer L6:Layer_6 is not included", plat::IDOK);
    plat::expect_box("Done!", plat::IDOK);
    lyr_set_check(state, state->current_list, sets);
}

TEST_F(ModelLayerSetsApp, CheckReportsBlindBuriedFaults)
{
    LayerSet* a = lyr_set_get(sets, 1);
    a->type = 1;
    lyr_set_put_member(a, 1, layer(0));
    lyr_set_put_member(a, 2, layer(1));
    // Layer 1 is in both spans and layer 4 is the drill layer of both, which gives the two "more
    // than once" messages. The unused insulation layer 5 is not reported for these spans, unlike
    // for the MCM stack.
    LayerSet* b = lyr_set_get(sets, 2);
    b->type = 1;
    lyr_set_put_member(b, 1, layer(1));
    lyr_set_put_drill_layer(a, layer(4));
    lyr_set_put_drill_layer(b, layer(4));
    plat::expect_box("NC Data layer L5:Layer_5 is used more than once!", plat::IDOK);
    plat::expect_box("Layer L2:Layer_2 is used more than once", plat::IDOK);
    plat::expect_box("Electical Layer L3:Layer_3 is not included", plat::IDOK);
    plat::expect_box("Electical Layer L4:Layer_4 is not included", plat::IDOK);
    plat::expect_box("Done!", plat::IDOK);
    lyr_set_check(state, state->current_list, sets);
    // with a thru-drill layer and no drill on a span, the check ends early
    lyr_set_put_drill_layer(b, nullptr);
    sets->thru_drill = layer(5);
    // Layer 4 now serves one span only, so its message is gone. Layers 2 and 3 are still in no
    // set, but the early end leaves out their "not included" messages.
    plat::expect_box("Layer set LS2: LyrSet_2 does not have an NC Data layer for drills assigned!", plat::IDOK);
    plat::expect_box("Layer L2:Layer_2 is used more than once", plat::IDOK);
    plat::expect_box("Done!", plat::IDOK);
    lyr_set_check(state, state->current_list, sets);
}

}  // namespace
