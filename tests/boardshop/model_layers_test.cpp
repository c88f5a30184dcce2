// Layer records and types: ordered creation, the name filter, the current
// layer that cannot be switched off, type names, classes and labels.
#include <string>
#include <vector>

#include "frame/frame.h"
#include "model/records.h"

#include "cmd_test_util.h"

#include <gtest/gtest.h>

namespace {

// Gives the layer numbers in link order without sorting, so comparing the result with an ascending
// vector checks that each insertion went to its proper place.
std::vector<int> numbers(ListHead* list)
{
    std::vector<int> out;
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
        out.push_back(lyr_number(l));
    return out;
}

// Numbers count from 0 and default names from 1, so layer 20 is called Layer_21. A new layer is
// its own partner, not null.
TEST(ModelLayers, FindCreatesInNumberOrder)
{
    ListHead list{};
    LayerRec* l20 = lyr_find(&list, 20);
    EXPECT_STREQ(lyr_name(l20), "Layer_21");
    EXPECT_EQ(lyr_type(l20), 4);
    EXPECT_EQ(lyr_status(l20), 0);
    EXPECT_EQ(lyr_flash_color(l20), 8);
    EXPECT_EQ(lyr_draw_color(l20), 8);
    EXPECT_EQ(lyr_partner(l20), l20);
    lyr_delete(nullptr, &list, l20);
    // The numbers 3, 9, 5 cover an empty list, the end and a gap in the middle; 12 and 0 then
    // cover the end again and the front.
    lyr_find(&list, 3);
    lyr_find(&list, 9);
    lyr_find(&list, 5);
    EXPECT_EQ(numbers(&list), (std::vector<int>{3, 5, 9}));
    lyr_find(&list, 12);
    lyr_find(&list, 0);
    EXPECT_EQ(numbers(&list), (std::vector<int>{0, 3, 5, 9, 12}));
    // With 0, 3, 5, 9, 12 in the list, position 2 counted from 0 holds layer 5. Finding a number
    // that exists returns its record and does not make a second one.
    EXPECT_EQ(lyr_find(&list, 5), lyr_nth(&list, 2));
    EXPECT_EQ(lyr_find(&list, -1), nullptr);
    // This lookup creates nothing, whether the number falls in a gap (7) or past the end (13). Had
    // it made layer 13, the new last layer below would be 14 instead of 12 + 1 = 13.
    EXPECT_EQ(lyr_find_existing(&list, 7), nullptr);
    EXPECT_EQ(lyr_find_existing(&list, 13), nullptr);
    EXPECT_EQ(lyr_number(lyr_new_last(&list)), 13);
    // The forward walk in numbers() does not see the tail pointer or the back links, so both are
    // checked here after an append.
    LayerRec* last = static_cast<LayerRec*>(list.last);
    EXPECT_EQ(lyr_number(last), 13);
    EXPECT_EQ(lyr_number(lyr_prev(last)), 12);
    lyr_list_clear(nullptr, &list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(ModelLayers, NoLayerAboveTheHighestNumber)
{
    ListHead list{};
    LayerRec* top = lyr_find(&list, kLayerNumberMax);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(lyr_name(top), "Layer_10000");
    // The second value is the largest int, where number + 1 would overflow, so it has to be
    // refused before a default name is worked out from it.
    for (int number : {kLayerNumberMax + 1, 2147483647})
        EXPECT_EQ(lyr_find(&list, number), nullptr) << number;
    EXPECT_EQ(lyr_new_last(&list), nullptr) << "highest + 1 is beyond the highest number";
    // The refused calls left no half-made record behind.
    EXPECT_EQ(numbers(&list), (std::vector<int>{kLayerNumberMax}));
    lyr_list_clear(nullptr, &list);
}

TEST(ModelLayers, NamesKeepVisibleCharactersOnly)
{
    ListHead list{};
    LayerRec* l = lyr_find(&list, 0);
    lyr_change_name(l, "Top Copper Layer 1");
    EXPECT_STREQ(lyr_name(l), "TopCopperLayer1");
    // Twenty letters are cut to the first fifteen.
    lyr_change_name(l, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(lyr_name(l), "ABCDEFGHIJKLMNO");
    // Here a name of blanks only empties the name; lyr_change_properties treats the same input
    // differently and keeps the old name.
    lyr_change_name(l, " \t ");
    EXPECT_STREQ(lyr_name(l), "");
    lyr_put_negative_flag(l, 1);
    lyr_put_negative_flag(l, 2);
    EXPECT_EQ(lyr_negative_flag(l), 1);
    lyr_change_name(l, "Top");
    char label[32];
    lyr_label(l, label);
    // The label shows the number plus one, so layer 0 reads L1, then the negative mark and the
    // name after a colon.
    EXPECT_STREQ(label, "L1(Neg):Top");
    lyr_put_type(l, 7);
    // The type index counts from 0: index 1 is the second layer of its type and gets (2nd), while
    // index 0 gets no suffix.
    lyr_put_type_index(l, 1);
    lyr_name_from_type(l);
    EXPECT_STREQ(lyr_name(l), "Silktop(2nd)");
    lyr_put_type_index(l, 10);
    lyr_name_from_type(l);
    EXPECT_STREQ(lyr_name(l), "Silktop(11st)");
    lyr_put_type_index(l, 0);
    lyr_name_from_type(l);
    EXPECT_STREQ(lyr_name(l), "Silktop");
    lyr_list_clear(nullptr, &list);
}

TEST(ModelLayers, EditLayerCannotSwitchOffTheCurrentLayer)
{
    AppState* s = cmd_test::make_state("ModelLayersEdit");
    ListHead* list = s->current_list;
    lyr_make_current(s, 2);
    LayerRec* current = lyr_current_id(s);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(lyr_number(current), 2);
    // After the layer number come draw colour, flash colour, type, status and name. Status 1 means
    // off, and it is not applied here because layer 2 is current.
    lyr_change_properties(s, 2, -2, -2, -2, 1, nullptr);
    EXPECT_EQ(lyr_status(current), 0);
    lyr_set_top(s, 4);
    EXPECT_EQ(lyr_top(s), nullptr);  // no layer 4 yet
    LayerRec* other = lyr_find(list, 4);
    lyr_set_top(s, 4);
    EXPECT_EQ(lyr_top(s), other);
    // Layer 4 is not current, so it does go off, and being switched off also takes away its place
    // as the top layer. The name passes through the same filter as lyr_change_name and loses its
    // space.
    lyr_change_properties(s, 4, 3, 5, 7, 1, "Silk A");
    EXPECT_EQ(lyr_status(other), 1);
    EXPECT_EQ(lyr_top(s), nullptr);
    EXPECT_EQ(lyr_draw_color(other), 3);
    EXPECT_EQ(lyr_flash_color(other), 5);
    EXPECT_EQ(lyr_type(other), 7);
    EXPECT_STREQ(lyr_name(other), "SilkA");
    lyr_change_properties(s, 4, -2, -2, -2, -2, "  ");
    EXPECT_STREQ(lyr_name(other), "SilkA");
    // The attributes hold a layer pointer; it is cleared before the records are freed so that it
    // does not dangle.
    s->attr->layer = nullptr;
    lyr_list_clear(s, list);
}

TEST(ModelLayers, ParseTypesAndClasses)
{
    // Both brackets are required: "Top" and "[Top" give code -1. Text that does not parse still
    // reports subtype 0.
    struct Row {
        const char* text;
        int code, subtype;
    } rows[] = {
        {"Top", -1, 0},          {"[Top]", 0, 0},         {"[NC Secondary]", 21, 1}, {"[NC Primary]", 21, 0},
        {"[All Mask]", 37, 0},   {"All Mask", -1, 0},     {"[Silk bot]", 8, 0},      {"[Top", -1, 0},
        {"", -1, 0},             {"[Composite]", 5, 0},   {"[Mill]", 10, 0},
    };
    for (const Row& r : rows) {
        // Starts at a value no row expects, so a parse that left the subtype unwritten would show
        // up, even for the rows that fail.
        int sub = -5;
        EXPECT_EQ(lyr_parse_type(r.text, &sub), r.code) << r.text;
        EXPECT_EQ(sub, r.subtype) << r.text;
    }
    // The second argument is a class code that stands for a set of types: 18 belongs to 34 but not
    // to 33.
    EXPECT_EQ(lyr_type_in(18, 34), 1);
    EXPECT_EQ(lyr_type_in(18, 33), 0);
    EXPECT_EQ(lyr_type_in(21, 32), 0);
    EXPECT_STREQ(lyr_type_name(21, 1), "NC Secondary");
    // A type or a table position without a name gives an empty string, not null.
    EXPECT_STREQ(lyr_type_name(23, 0), "");
    EXPECT_STREQ(lyr_type_name_at(19), "");
    // A position in the type table is not the type code: position 22 holds code 10.
    EXPECT_EQ(lyr_type_code_at(22), 10);
    EXPECT_EQ(lyr_type_before(32, 0, 0, 0), 1);
    EXPECT_EQ(lyr_type_before(4, 0, 0, 0), 1);  // Graphic shows before Top
    // With equal types the subtype decides, so 21 with subtype 1 does not come before 21 with
    // subtype 0.
    EXPECT_EQ(lyr_type_before(21, 1, 21, 0), 0);
}

TEST(ModelLayers, TypeWalkGroupsByTypeThenTheRest)
{
    ListHead list{};
    const int types[] = {4, 0, 7, 3, 1, 8};
    for (int i = 0; i < 6; ++i)
        lyr_put_type(lyr_find(&list, i), types[i]);
    // The walk has room for three entries. A refused entry takes no room, which is why 8 still
    // fits after 0 was turned down.
    LayerTypeWalk* w = lyr_type_walk_new(&list, 3);
    EXPECT_EQ(lyr_type_walk_add(w, 7), 1);
    EXPECT_EQ(lyr_type_walk_add(w, 32), 1);
    EXPECT_EQ(lyr_type_walk_add(w, 0), 0);  // inside [All Electrical]
    EXPECT_EQ(lyr_type_walk_add(w, 8), 1);
    EXPECT_EQ(lyr_type_walk_add(w, 4), 0);  // full
    std::vector<int> order;
    while (LayerRec* l = lyr_type_walk_next(w))
        order.push_back(lyr_number(l));
    // Type 7 gives layer 2; class 32 gives layers 1, 3 and 4 in list order although their types
    // run 0, 3, 1; type 8 gives layer 5. Layer 0, whose type 4 no entry covers, comes last.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4, 5, 0}));
    lyr_type_walk_free(w);
    lyr_list_clear(nullptr, &list);
}

TEST(ModelLayers, TypeIndexLookupMakesANamedLayerWhenMissing)
{
    ListHead list{};
    lyr_find(&list, 0);
    // No layer has type 8 yet, so one is made after the highest number, 0 + 1 = 1, and named from
    // its type and index. The same call later finds this record again.
    LayerRec* made = lyr_get_by_type_index(&list, 8, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(lyr_number(made), 1);
    EXPECT_EQ(lyr_type(made), 8);
    EXPECT_EQ(lyr_type_index(made), 1);
    EXPECT_STREQ(lyr_name(made), "Silkbot(2nd)");
    EXPECT_EQ(lyr_get_by_type_index(&list, 8, 1), made);
    EXPECT_EQ(lyr_find_by_type_index(&list, 23, 0), nullptr);
    EXPECT_EQ(lyr_max_type_index(&list, 8), 1);
    EXPECT_EQ(lyr_max_type_index(&list, 9), -1);
    EXPECT_EQ(lyr_find_by_name(&list, "Silkbot(2nd)"), made);
    EXPECT_EQ(lyr_find_by_name(&list, "silkbot(2nd)"), nullptr);
    // The number is the cursor of the walk: -1 starts it, a hit stores the layer's number, and
    // running out puts -1 back, so the same variable can start over.
    int number = -1;
    EXPECT_EQ(lyr_next_of_type(&list, 8, &number), made);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(lyr_next_of_type(&list, 8, &number), nullptr);
    EXPECT_EQ(number, -1);
    // The accessors accept a null layer and answer with fixed values.
    EXPECT_EQ(lyr_type(nullptr), 31);
    EXPECT_EQ(lyr_number(nullptr), -1);
    EXPECT_STREQ(lyr_name(nullptr), "");
    lyr_list_clear(nullptr, &list);
}

TEST(ModelLayers, CopyAndRestoreForCancel)
{
    ListHead list{};
    LayerRec* a = lyr_find(&list, 0);
    lyr_change_name(a, "Keep");
    ListHead* copy = lyr_list_copy(&list);
    lyr_change_name(a, "Changed");
    lyr_put_type(a, 11);
    // The old values are written back into the existing records, so pointer a stays valid and can
    // be read again below.
    lyr_list_restore(&list, copy, 0);
    EXPECT_STREQ(lyr_name(a), "Keep");
    EXPECT_EQ(lyr_type(a), 4);
    // The copy has its own records and its own head, and both must be freed; the original head is
    // on the stack and only needs clearing.
    lyr_list_clear(nullptr, copy);
    lyr_list_free_head(copy);
    lyr_list_clear(nullptr, &list);
}

}  // namespace
