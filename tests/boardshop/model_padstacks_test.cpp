// Padstacks: layer entries, names, drills, equality, the fixed tables.
#include "frame/frame.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives one test a private layer list holding layers 0, 1 and 2. The destructor empties that list,
// so the three pointers are good only while the object lives, and padstacks that refer to them
// must not be read after it.
struct Layers {
    ListHead list{};
    LayerRec* top;
    LayerRec* inner;
    LayerRec* bottom;
    Layers()
    {
        undo_set_recording(0);
        top = lyr_find(&list, 0);
        inner = lyr_find(&list, 1);
        bottom = lyr_find(&list, 2);
    }
    ~Layers() { lyr_list_clear(nullptr, &list); }
};

TEST(ModelPadstacks, DcodeMinusOneRemovesAnEntry)
{
    Layers l;
    // The count is taken after the layers exist and before the padstack does, so the comparison at
    // the end covers the padstack and its entries alone.
    long data = mem_data_bytes();
    Padstack* p = pst_new();
    EXPECT_EQ(pst_is_undefined(p), 1);
    // Removing an entry that is not there still returns 1 and adds nothing.
    EXPECT_EQ(pst_set_layer_dcode(p, l.top, -1), 1);
    EXPECT_EQ(p->layers_first, nullptr);
    pst_set_layer_dcode(p, l.top, 12);
    pst_set_layer_dcode(p, l.bottom, 14);
    // A second D-code for the top layer replaces 12 instead of adding an entry, which is why one
    // removal below leaves the bottom entry alone in the list.
    pst_set_layer_dcode(p, l.top, 13);
    EXPECT_EQ(pst_dcode_of_layer(p, l.top), 13);
    EXPECT_EQ(pst_dcode_of_layer(p, l.inner), -1);
    EXPECT_EQ(pst_is_undefined(p), 0);
    pst_set_layer_dcode(p, l.top, -1);
    EXPECT_EQ(pst_dcode_of_layer(p, l.top), -1);
    ASSERT_NE(p->layers_first, nullptr);
    EXPECT_EQ(p->layers_first, p->layers_last);
    EXPECT_EQ(p->layers_first->layer, l.bottom);
    EXPECT_EQ(pst_set_layer_dcode(nullptr, l.top, 3), 0);
    EXPECT_EQ(pst_set_layer_dcode(p, nullptr, 3), 0);
    pst_free(p);
    EXPECT_EQ(mem_data_bytes(), data);
}

TEST(ModelPadstacks, NamesKeepFifteenCharacters)
{
    Padstack p;
    // A record that is not made by pst_new needs pst_init before use and pst_release after it.
    pst_init(&p);
    pst_set_name(&p, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(pst_name(&p), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(pst_name(nullptr), nullptr);
    char line[64];
    int entry = 0;
    pst_list_line(line, sizeof line, &p, &entry, 7);
    EXPECT_STREQ(line, "7    ABCDEFGHIJKLMNO");
    EXPECT_EQ(entry, 7);
    pst_release(&p);
}

TEST(ModelPadstacks, DrillToolsAndPlating)
{
    Padstack p;
    pst_init(&p);
    EXPECT_EQ(pst_drill_tool(&p), 0);
    EXPECT_EQ(pst_has_plated_drill(&p), 0);
    p.drill_tool = 3;
    EXPECT_EQ(pst_drill_tool(&p), 3);
    // The alternative tool wins once it is set: with 3 and 5 stored, the answer is 5.
    p.drill_tool_alt = 5;
    EXPECT_EQ(pst_drill_tool(&p), 5);
    EXPECT_EQ(pst_has_plated_drill(&p), 1);
    pst_set_unplated(&p);
    EXPECT_EQ(pst_has_plated_drill(&p), 0);
    std::int32_t size = 0;
    // An override of 0 means none, so setting it and reading it both return 0.
    EXPECT_EQ(pst_set_drill_override(&p, 0), 0);
    EXPECT_EQ(pst_drill_override(&p, &size), 0);
    pst_set_drill_override(&p, 400);
    EXPECT_EQ(pst_drill_override(&p, &size), 1);
    EXPECT_EQ(size, 400);
    pst_release(&p);
}

TEST(ModelPadstacks, EqualityAndCopy)
{
    Layers l;
    Padstack a, b;
    pst_init(&a);
    pst_init(&b);
    pst_set_layer_dcode(&a, l.top, 10);
    pst_set_layer_dcode(&a, l.bottom, 11);
    // The entries go into b in the opposite order to a; equality does not depend on the order.
    pst_set_layer_dcode(&b, l.bottom, 11);
    EXPECT_EQ(pst_layers_equal(&a, &b), 0);
    pst_set_layer_dcode(&b, l.top, 10);
    EXPECT_EQ(pst_layers_equal(&a, &b), 1);
    b.layer_set = 2;
    EXPECT_EQ(pst_layers_equal(&a, &b), 0);
    b.layer_set = -1;
    // The drill tool counts in pst_equal but not in pst_layers_equal.
    b.drill_tool = 4;
    EXPECT_EQ(pst_layers_equal(&a, &b), 1);
    EXPECT_EQ(pst_equal(&a, &b), 0);
    pst_set_name(&b, "VIA20");
    // The first argument is the target: a takes the values of b.
    pst_copy(&a, &b);
    EXPECT_EQ(pst_equal(&a, &b), 1);
    EXPECT_STREQ(a.name, "VIA20");
    pst_release(&a);
    pst_release(&b);
}

TEST(ModelPadstacks, TablesAreNumberedAndReused)
{
    Layers l;
    long data = mem_data_bytes();
    PadstackTable* t = pst_table_new(3);
    EXPECT_EQ(pst_nth(t, 0), t->first);
    // A negative index gives the first record, not null.
    EXPECT_EQ(pst_nth(t, -3), t->first);
    EXPECT_EQ(pst_nth(t, 2)->number, 2);
    EXPECT_EQ(pst_first_with_drill(t), -1);
    // The records get 10, 11 and 12 on the top layer, so the probe with 11 can match only record
    // 1.
    for (Padstack* p = t->first; p; p = p->next)
        pst_set_layer_dcode(p, l.top, 10 + p->number);
    // a full table has no blank record
    EXPECT_EQ(pst_find_blank_unused(t), nullptr);
    Padstack probe;
    pst_init(&probe);
    pst_set_layer_dcode(&probe, l.top, 11);
    EXPECT_EQ(pst_find_equal(t, &probe), pst_nth(t, 1));
    EXPECT_EQ(pst_uses_layer(t, l.top), 1);
    EXPECT_EQ(pst_uses_layer(t, l.bottom), 0);
    pst_release(&probe);
    pst_clear_nth(t, 1);
    EXPECT_EQ(pst_find_blank_unused(t), pst_nth(t, 1));
    pst_nth(t, 2)->drill_tool = 6;
    EXPECT_EQ(pst_first_with_drill(t), 2);
    pst_reset_all(t);
    EXPECT_EQ(pst_find_blank_unused(t), t->first);
    pst_table_free(t);
    EXPECT_EQ(mem_data_bytes(), data);
}

}  // namespace
