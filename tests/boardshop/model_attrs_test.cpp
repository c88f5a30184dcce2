// Attribute lists: the category and key pair found ignoring case, texts
// replaced and removed, whole lists copied, moved and freed.
#include "frame/frame.h"
#include "model/records.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelAttrs, PairIgnoresCaseAndListsMoveWhole)
{
    // Taken before the first allocation, so the equal count at the end covers records, texts and
    // both list heads.
    const long data = mem_data_bytes();
    ListHead* list = lst_new();
    AttrRec* pkg = att_add(list, "Device", "Package", "SO8");
    att_add(list, "Net", "Class", "Power");
    EXPECT_EQ(att_find(list, "device", "PACKAGE"), pkg);
    // A leading part of the key is no match; the whole text must agree.
    EXPECT_EQ(att_find(list, "Device", "Pack"), nullptr);
    EXPECT_EQ(att_put_value(pkg, "SOIC-8"), 0);
    EXPECT_STREQ(att_value(pkg), "SOIC-8");
    att_put_value(pkg, nullptr);
    EXPECT_EQ(att_value(pkg), nullptr);
    ListHead* copy = lst_new();
    att_list_copy_into(copy, list);
    EXPECT_STREQ(att_key(att_next(att_first(copy))), "Class");
    // Removal returns the following record, so a caller can delete while walking the list.
    AttrRec* after = att_remove(list, pkg);
    EXPECT_EQ(after, att_first(list));
    EXPECT_STREQ(att_category(att_first(list)), "Net");
    att_list_append_list(list, copy);
    EXPECT_EQ(copy->first, nullptr);
    int n = 0;
    for (AttrRec* a = att_first(list); a; a = att_next(a))
        ++n;
    // One record was left after the removal and the copy brought two.
    EXPECT_EQ(n, 3);
    auto* last = static_cast<AttrRec*>(list->last);
    EXPECT_STREQ(att_value(last), "Power");  // the copy's second attribute
    EXPECT_EQ(att_next(last), nullptr);
    // The append emptied the copy but did not free its head, which still has to go for the byte
    // count to match.
    att_list_free(copy);
    att_list_clear(list);
    EXPECT_EQ(list->first, nullptr);
    att_list_free(list);
    EXPECT_EQ(mem_data_bytes(), data);
}

}  // namespace
