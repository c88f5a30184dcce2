// Composites: the list in number order (a new lower number goes to the
// head), names made one word and cut to 18 characters, labels read back,
// slots with gaps, the polarity rules, the macro commands played from a
// file and composite view.
#include <string>
#include <vector>

#include "fabrules/fabrules.h"
#include "frame/dialogs.h"

#include "edit_add_fixture.h"

namespace {

// Tests of the composite list of an open design, changed both through the comp_ functions and
// through macro lines that play() runs, then read back from the same state. Two chains matter: the
// composites in number order, and the entries of one composite in slot order; the helpers flatten
// each into a vector so that one comparison checks order, gaps and leftovers. Numbers count from 0
// in calls and macros, but default names and labels show them from 1. The later tests go on to
// what hangs on a composite: its error list entries and the layers composite view shows.
class EditComposites : public edit_add_test::Fixture {
protected:
    CompositeList* list() { return comp_list(state); }
    std::vector<int> numbers()
    {
        std::vector<int> out;
        for (Composite* c = comp_first(state); c; c = comp_next(c))
            out.push_back(comp_number(c));
        return out;
    }
    static std::vector<int> slots(Composite* c)
    {
        std::vector<int> out;
        for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
            out.push_back(e->slot);
        return out;
    }
    LayerRec* layer(int number) { return lyr_find(state->current_list, number); }
};

TEST_F(EditComposites, ANewLowerNumberGoesToTheHeadAndTheOthersStay)
{
    // Made in the order 1, 2, 0, so that number order and creation order differ; a list that
    // merely appended would read 1, 2, 0.
    Composite* c2 = comp_get_or_create(list(), 1);
    Composite* c3 = comp_get_or_create(list(), 2);
    Composite* c1 = comp_get_or_create(list(), 0);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(comp_first(state), c1);
    // The default name carries the number plus one: composite 0 is "Composite_1".
    EXPECT_STREQ(comp_name(c1), "Composite_1");
    EXPECT_EQ(comp_background(c1), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(comp_get_or_create(list(), 2), c3);  // the last one, at once
    EXPECT_EQ(comp_find(list(), 1), c2);
    EXPECT_EQ(comp_find(list(), 7), nullptr);
    // A negative number is refused with null, and the check after it shows that nothing was linked
    // in on the way.
    EXPECT_EQ(comp_get_or_create(list(), -1), nullptr);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2}));
    // 4 comes after 5 on purpose: it has to go between 2 and 5, and the list's last pointer must
    // stay on 5.
    comp_get_or_create(list(), 5);
    comp_get_or_create(list(), 4);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(list()->last, comp_find(list(), 5));
}

TEST_F(EditComposites, NamesAreOneWordOfAtMostEighteenCharacters)
{
    Composite* c = comp_get_or_create(list(), 0);
    struct Case {
        const char* what;
        const char* in;
        const char* stored;
    } const cases[] = {
        {"blank", "top side", "top_side"},
        {"long", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqr"},
        {"tab and high byte", "a\tb\xe9", "a_b_"},
        {"empty", "", ""},
    };
    for (const Case& k : cases) {
        // The same composite is renamed each time, so a short name after the 18-character one also
        // shows that nothing of the longer name is left behind.
        comp_set_name(c, k.in);
        EXPECT_STREQ(comp_name(c), k.stored) << k.what;
    }
    comp_set_name(c, "Inner_gnd");
    comp_get_or_create(list(), 2);
    char label[kCompositeLabelChars];
    // The label is built from the number plus one and the name, so composite 0 reads "C1"; the
    // second composite in the list does not alter it.
    comp_label(c, label);
    EXPECT_STREQ(label, "C1: Inner_gnd");
}

TEST_F(EditComposites, LabelsAreReadBackFromTheFirstDigits)
{
    // The number is the first run of digits anywhere in the text, less one, and the name is the
    // first word after the colon. "side: 3 more" therefore gives 2 and "3" from the same digit,
    // while "outer" has neither digits nor colon and gives -1 and an empty name.
    struct Case {
        const char* text;
        int number;
        const char* name;
    } const cases[] = {
        {"C12: outer", 11, "outer"},
        {"outer", -1, ""},
        {":letters", -1, "letters"},
        {"side: 3 more", 2, "3"},
        {"C3:Inner_gnd rest", 2, "Inner_gnd"},
    };
    for (const Case& k : cases) {
        // 99 is no expected result, so the check on n proves that it is written even when no
        // digits are found; the "x" in name does the same for an empty name.
        int n = 99;
        EXPECT_EQ(comp_parse_label(k.text, &n), k.number) << k.text;
        EXPECT_EQ(n, k.number) << k.text;
        char name[kCompositeNameChars] = "x";
        EXPECT_EQ(comp_parse_label_name(k.text, name, sizeof name), k.number) << k.text;
        EXPECT_STREQ(name, k.name) << k.text;
    }
}

TEST_F(EditComposites, SlotsKeepTheirOrderWithGaps)
{
    Composite* c = comp_get_or_create(list(), 0);
    EXPECT_EQ(comp_background_differs(c), 1);  // no entry yet
    // Slots are filled in the order 5, 0, 2 to show that the chain is kept by slot and not by time
    // of entry.
    comp_set_slot_layer(c, 5, layer(5));
    comp_set_slot_layer(c, 0, layer(0));
    // The return value is the number of the layer the slot held before, or -1 when it held none.
    EXPECT_EQ(comp_set_slot_layer(c, 2, layer(2)), -1);
    EXPECT_EQ(slots(c), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(comp_slot_of_layer(c, layer(5)), 5);
    // comp_layer_at takes a position in the chain, not a slot: with slots 0, 2 and 5, position 1
    // is slot 2 and position 3 is past the end.
    EXPECT_EQ(comp_layer_at(c, 1)->layer, layer(2));
    EXPECT_EQ(comp_layer_at(c, 3), nullptr);
    EXPECT_EQ(comp_set_slot_layer(c, 2, layer(3)), 2);  // replaced: what it held
    EXPECT_EQ(comp_set_slot_layer(c, 2, layer(2)), 3);
    // An entry may exist without a layer. It still takes its place in the chain, so code that
    // walks the entries has to expect a null layer.
    EXPECT_EQ(comp_layer_get_or_create(c, 1)->layer, nullptr);
    EXPECT_EQ(slots(c), (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(comp_set_slot_layer(c, 1, nullptr), -1);  // the entry goes
    EXPECT_EQ(comp_set_slot_layer(c, 9, nullptr), -1);  // nothing to do
    EXPECT_EQ(slots(c), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(comp_number_of_layer(list(), 2), 0);
    EXPECT_EQ(comp_number_of_layer(list(), 4), -1);
    EXPECT_EQ(comp_number_of_layer(list(), -1), -1);
    // Unlike emptying a slot, removing a layer closes the gaps: slots 0, 2, 5 become 0, 1, and
    // layer 5 moves from slot 5 to slot 1.
    EXPECT_EQ(comp_remove_layer(list(), 0, layer(2)), 1);
    EXPECT_EQ(slots(c), (std::vector<int>{0, 1}));
    EXPECT_EQ(comp_layer_at(c, 1)->layer, layer(5));
    EXPECT_EQ(comp_remove_layer(list(), 0, layer(2)), 0);
    EXPECT_EQ(comp_remove_layer(list(), 0, nullptr), 0);
    EXPECT_EQ(comp_layer_count(c), 2);

    Composite* d = comp_get_or_create(list(), 1);
    EXPECT_EQ(comp_append_layer(d, layer(1), -1, 77), 1);
    EXPECT_EQ(comp_append_layer(d, layer(3), 1, 0), 2);
    EXPECT_EQ(comp_layer_first(d)->tag, 77u);
}

TEST_F(EditComposites, FirstFreeAndHighestUsedNumbers)
{
    EXPECT_EQ(comp_first_free_number(list()), 0);
    EXPECT_EQ(comp_highest_used_number(list()), -1);
    EXPECT_EQ(comp_first_number(list()), -1);
    comp_set_slot_layer(comp_get_or_create(list(), 0), 0, layer(0));
    comp_set_slot_layer(comp_get_or_create(list(), 1), 0, layer(1));
    EXPECT_EQ(comp_first_free_number(list()), 2);  // after the last
    comp_get_or_create(list(), 2);
    // A composite counts as used only once it holds a layer, so number 2 is still free although it
    // is in the list.
    EXPECT_EQ(comp_first_free_number(list()), 2);  // holds no layer
    comp_set_slot_layer(comp_get_or_create(list(), 2), 0, layer(1));
    comp_set_slot_layer(comp_get_or_create(list(), 4), 0, layer(1));
    EXPECT_EQ(comp_first_free_number(list()), 3);  // a gap
    EXPECT_EQ(comp_highest_used_number(list()), 4);
    comp_get_or_create(list(), 6);
    EXPECT_EQ(comp_highest_used_number(list()), 4);
    EXPECT_EQ(comp_first_number(list()), 0);
}

TEST_F(EditComposites, TheNegativeFlagInvertsBackgroundAndEntries)
{
    Composite* c = comp_get_or_create(list(), 0);
    comp_set_background(c, 1);
    comp_append_layer(c, layer(0), 1, 0);
    comp_append_layer(c, layer(1), -1, 0);
    // The background and the first entry are both 1. The second entry is -1, yet that does not
    // make the result 1.
    EXPECT_EQ(comp_background_differs(c), 0);
    EXPECT_EQ(comp_effective_background(c), 1);
    comp_set_negative(c, 1);
    EXPECT_EQ(comp_effective_background(c), -1);
    EXPECT_EQ(comp_effective_layer_polarity(c, comp_layer_at(c, 0)), -1);
    EXPECT_EQ(comp_effective_layer_polarity(c, comp_layer_at(c, 1)), 1);
    // Null arguments give the plain polarity 1.
    EXPECT_EQ(comp_effective_layer_polarity(nullptr, nullptr), 1);
    // a copy takes everything but the mirror and negative flags
    Composite* d = comp_get_or_create(list(), 1);
    // Source and target differ in both flags: the source is negative and not mirrored, the target
    // the reverse. The target's values must survive the copy, and its own entry for layer 3 must
    // be gone.
    comp_set_mirror(d, 1);
    comp_set_export_flag(c, 1);
    comp_set_file_name(c, "film.gbr");
    comp_append_layer(d, layer(3), 1, 0);
    ASSERT_EQ(comp_copy(c, d), 1);
    EXPECT_STREQ(comp_name(d), "Composite_1");
    EXPECT_STREQ(comp_file_name(d), "film.gbr");
    EXPECT_EQ(comp_background(d), 1);
    EXPECT_EQ(comp_export_flag(d), 1);
    EXPECT_EQ(comp_mirror(d), 1);
    EXPECT_EQ(comp_negative(d), 0);
    // Appended entries stand in slots 1 and 2, not 0 and 1, so position 1 below is slot 2, which
    // holds layer 1.
    EXPECT_EQ(slots(d), (std::vector<int>{1, 2}));
    EXPECT_EQ(comp_layer_at(d, 1)->layer, layer(1));
    EXPECT_EQ(comp_layer_at(d, 1)->polarity, -1);
}

TEST_F(EditComposites, MacroCommandsEditDeleteAndFlagComposites)
{
    // The arguments are composite, slot, layer, polarity and name. With slot -1 no entry is made:
    // the line creates composite 4 and sets its name, and its file name is that name with the
    // default extension.
    play("edit_compo@ 4,-1,-2,-2,\"pwr\"\n");
    Composite* c = comp_find(list(), 4);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(comp_name(c), "pwr");
    char file[kPathSize] = "pwr";
    path_default_ext(file, path_kind_ext(1001));
    EXPECT_STREQ(comp_file_name(c), file);
    EXPECT_EQ(comp_layer_first(c), nullptr);

    play("edit_compo@ 4,2,3,-1\nedit_compo@ 4,0,1,-2\nedit_compo_bkg@ 4,1\n");
    EXPECT_EQ(slots(c), (std::vector<int>{0, 2}));
    EXPECT_EQ(comp_layer_at(c, 0)->layer, layer(1));
    EXPECT_EQ(comp_layer_at(c, 0)->polarity, 1);  // -2 keeps the new entry's dark
    EXPECT_EQ(comp_layer_at(c, 1)->layer, layer(3));
    EXPECT_EQ(comp_layer_at(c, 1)->polarity, -1);
    EXPECT_EQ(comp_background(c), 1);
    EXPECT_STREQ(comp_name(c), "pwr");  // no name: kept

    // layer -1 empties the slot but keeps the entry and its polarity
    play("edit_compo@ 4,2,-1,1\n");
    // Here the macro differs from comp_set_slot_layer with a null layer, which takes the entry out
    // altogether.
    EXPECT_EQ(slots(c), (std::vector<int>{0, 2}));
    EXPECT_EQ(comp_layer_at(c, 1)->layer, nullptr);
    EXPECT_EQ(comp_layer_at(c, 1)->polarity, -1);

    // Composite 6 does not exist yet; setting a flag on it creates it, as the number list shows.
    play("set_compositemirrorstate@ 4,1\nset_compositenegativestate@ 6,1\n");
    EXPECT_EQ(comp_mirror(c), 1);
    EXPECT_EQ(comp_negative(comp_find(list(), 6)), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{4, 6}));

    // Neither a number that is not in the list nor -1 changes anything.
    play("reset_composite@ 5\nreset_composite@ -1\n");
    EXPECT_EQ(numbers(), (std::vector<int>{4, 6}));
    play("reset_composite@ 6\n");
    EXPECT_EQ(numbers(), (std::vector<int>{4}));
    // Removing the tail has to move the last pointer back to composite 4, and removing the only
    // composite clears both ends.
    EXPECT_EQ(list()->last, c);
    play("reset_composite@ 4\n");
    EXPECT_EQ(comp_first(state), nullptr);
    EXPECT_EQ(list()->last, nullptr);
}

// reset_composite@ takes the composite's entries out of every error list
// (they would name a freed composite); another composite's stay.
TEST_F(EditComposites, ResetCompositeTakesItsErrorListEntriesAlong)
{
    err_free_all(state);
    Composite* gone = comp_get_or_create(list(), 4);
    Composite* kept = comp_get_or_create(list(), 6);
    ASSERT_TRUE(gone && kept);
    // Both lists get the order gone, kept, gone, so the entries to take out are the first and the
    // last, and the head has to move to the one that stays.
    for (int index : {0, 1}) {
        err_set_list(index);
        err_add(state, gone, 0, 0, 0, 0, 1000, 1000, 0, 0, 0, -1);
        err_add(state, kept, 0, 0, 0, 5000, 6000, 6000, 5000, 0, 0, -1);
        err_add(state, gone, 0, 0, 0, 9000, 10000, 10000, 9000, 0, 0, -1);
    }
    auto owners = [](int index, const void* owner) {
        int n = 0;
        ErrorListHead* head = err_list_head(index);
        // The loop ends at a null link or on coming back to the first record, so it counts a ring
        // as well as an open chain. The test stands at the end because a ring starts on the record
        // it stops at.
        if (ErrorRec* e = head ? head->first : nullptr)
            do {
                n += e->owner == owner;
                e = e->next;
            } while (e && e != head->first);
        return n;
    };
    ASSERT_EQ(owners(1, gone), 2);
    play("reset_composite@ 4\n");
    EXPECT_EQ(numbers(), (std::vector<int>{6}));
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(owners(index, gone), 0);
        EXPECT_EQ(owners(index, kept), 1);
        EXPECT_EQ(err_count_all_records(index), 1);
    }
    err_free_all(state);
}

TEST_F(EditComposites, SetcompoChangesOnlyTheNumberUnlessMinusOne)
{
    comp_set_slot_layer(comp_get_or_create(list(), 3), 0, layer(1));
    // Switched on beforehand, so that a setcompo@ which also cleared the view would be noticed.
    state->settings->composite_view = 1;
    play("setcompo@ 3\n");
    EXPECT_EQ(state->settings->composite_id, 3);
    EXPECT_EQ(state->settings->composite_view, 1);
    EXPECT_EQ(comp_view_active(state), 1);
    state->current_editor = kEditorPart;
    EXPECT_EQ(comp_view_active(state), 0);
    // Back to the CAM editor first; in the part editor the view is inactive anyway, and the last
    // check would prove nothing about -1.
    state->current_editor = kEditorCam;
    play("setcompo@ -1\n");
    EXPECT_EQ(state->settings->composite_view, 0);
    EXPECT_EQ(state->settings->composite_id, 0);
    EXPECT_EQ(comp_view_active(state), 0);
}

TEST_F(EditComposites, ViewShowsTheCompositeLayersAndMakesTheFirstCurrent)
{
    LayerRec* a = layer(1);
    LayerRec* b = layer(2);
    LayerRec* other = layer(3);
    LayerRec* ref = layer(4);
    // These layers start at 0, so a 1 afterwards was set by the view. The reference layer starts
    // at 2, a status the view must leave alone.
    for (LayerRec* l : {top, a, b, other})
        l->status = 0;
    ref->status = 2;
    Composite* c = comp_get_or_create(list(), 1);
    // The later slot is filled first, so that b becoming current shows slot order and not order of
    // entry.
    comp_set_slot_layer(c, 4, a);
    comp_set_slot_layer(c, 2, b);
    state->settings->composite_id = 1;
    ASSERT_EQ(comp_view_apply(state), 1);
    EXPECT_EQ(top->status, 1);
    EXPECT_EQ(other->status, 1);
    EXPECT_EQ(ref->status, 2);
    EXPECT_EQ(a->status, 0);
    EXPECT_EQ(b->status, 0);
    EXPECT_EQ(lyr_current_id(state), b);  // slot 2 comes first
    EXPECT_EQ(state->settings->reset_in_progress, 0);

    // from the inspection layer set-up: composite view is switched on first
    state->settings->composite_view = 0;
    // Both results of the first call are undone, so the second call has to switch this layer off
    // and change the current layer again.
    other->status = 0;
    lyr_make_current(state, 3);
    ASSERT_EQ(comp_show_layers(state), 1);
    EXPECT_EQ(state->settings->composite_view, 1);
    EXPECT_EQ(comp_view_active(state), 1);
    EXPECT_EQ(other->status, 1);
    EXPECT_EQ(lyr_current_id(state), b);
}

}  // namespace
