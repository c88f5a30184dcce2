// The ODB++ record list: insert, remove, join and the iterator as one table
// of cases, checked through both link directions; clones and placements.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/frame.h"
#include "odb/odb_nametab.h"
#include "odb/odb_records.h"

namespace {

OdbNameEntry* odb_list_entry(const char* name)
{
    OdbNameEntry* e = new OdbNameEntry;
    e->name.assign(name);
    return e;
}

// the names in order, checked backwards through the previous links as well
std::string odb_list_names(const OdbRecordList& list)
{
    std::string forward, backward;
    int n = 0;
    for (OdbNode* e = list.first(); e; e = e->next(), ++n)
        forward += e->NodeName();
    for (OdbNode* e = list.last(); e; e = e->prev())
        backward.insert(0, e->NodeName());
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(n, list.count());
    return forward;
}

OdbNode* odb_list_find(const OdbRecordList& list, const char* name)
{
    for (OdbNode* e = list.first(); e; e = e->next())
        if (std::string(e->NodeName()) == name)
            return e;
    return nullptr;
}

struct OdbListCase {
    const char* name;
    const char* start;  // one letter per element
    std::function<void(OdbRecordList&)> op;
    const char* expected;
};

}  // namespace

TEST(OdbRecordList, OperationsTable)
{
    const OdbListCase cases[] = {
        {"insert before null into empty", "", [](OdbRecordList& l) { l.Insert(odb_list_entry("e"), nullptr); }, "e"},
        {"insert before null into two", "ab", [](OdbRecordList& l) { l.Insert(odb_list_entry("e"), nullptr); }, "eab"},
        {"insert before second", "ab",
         [](OdbRecordList& l) { l.Insert(odb_list_entry("e"), odb_list_find(l, "b")); }, "aeb"},
        {"add ignores null", "ab", [](OdbRecordList& l) { l.Add(nullptr); }, "ab"},
        {"remove last", "abc", [](OdbRecordList& l) { delete l.Remove(odb_list_find(l, "c")); }, "ab"},
        {"remove middle", "abc", [](OdbRecordList& l) { delete l.Remove(odb_list_find(l, "b")); }, "ac"},
        {"remove only", "a", [](OdbRecordList& l) { delete l.Remove(l.first()); }, ""},
        {"remove null", "ab", [](OdbRecordList& l) { EXPECT_EQ(nullptr, l.Remove(nullptr)); }, "ab"},
        {"remove first of empty", "", [](OdbRecordList& l) { EXPECT_EQ(nullptr, l.RemoveFirst()); }, ""},
        {"join empty other, deleted", "ab", [](OdbRecordList& l) { l.Join(new OdbRecordList, true); }, "ab"},
        {"join keeps order", "ab",
         [](OdbRecordList& l) {
             OdbRecordList other;
             other.Add(odb_list_entry("c"));
             other.Add(odb_list_entry("d"));
             l.Join(&other, false);
             EXPECT_TRUE(other.is_empty());
             EXPECT_EQ(nullptr, other.first());
         },
         "abcd"},
        {"join into empty", "",
         [](OdbRecordList& l) {
             OdbRecordList* other = new OdbRecordList;
             other->Add(odb_list_entry("x"));
             l.Join(other, true);
         },
         "x"},
        {"clear", "abc", [](OdbRecordList& l) { l.Clear(); }, ""},
        {"copy append", "ab",
         [](OdbRecordList& l) {
             OdbRecordList other;
             other.Add(odb_list_entry("c"));
             l.copy_append(other);
             EXPECT_EQ(1, other.count());
         },
         "abc"},
    };
    for (const OdbListCase& c : cases) {
        SCOPED_TRACE(c.name);
        OdbRecordList list;
        for (const char* p = c.start; *p; ++p)
            list.Add(odb_list_entry(std::string(1, *p).c_str()));
        c.op(list);
        EXPECT_EQ(c.expected, odb_list_names(list));
        EXPECT_EQ(list.first() == nullptr, list.last() == nullptr);
    }
}

TEST(OdbRecordList, RemovedElementKeepsItsLinks)
{
    OdbRecordList list;
    list.Add(odb_list_entry("a"));
    list.Add(odb_list_entry("b"));
    list.Add(odb_list_entry("c"));
    OdbNode* b = list.Remove(odb_list_find(list, "b"));
    EXPECT_STREQ("a", b->prev()->NodeName());
    EXPECT_STREQ("c", b->next()->NodeName());
    EXPECT_FALSE(list.Contains(b));
    EXPECT_TRUE(list.Contains(nullptr));
    list.Add(b);  // adding resets the links
    EXPECT_EQ(nullptr, b->next());
    EXPECT_EQ("acb", odb_list_names(list));
    EXPECT_TRUE(list.HasName("c"));
    EXPECT_FALSE(list.HasName("C"));
}

TEST(OdbRecordList, ContainsEveryElementAndNoOther)
{
    OdbRecordList list, other;
    for (const char* name : {"a", "b", "c"})
        list.Add(odb_list_entry(name));
    other.Add(odb_list_entry("x"));
    other.Add(odb_list_entry("y"));
    // first, middle and last of the list; first and last of another list
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(list.Contains(odb_list_find(list, name))) << name;
    for (const char* name : {"x", "y"})
        EXPECT_FALSE(list.Contains(odb_list_find(other, name))) << name;
    // a fresh node, and a node inserted in front of the first
    OdbNode* fresh = odb_list_entry("f");
    EXPECT_FALSE(list.Contains(fresh));
    list.Insert(fresh, nullptr);
    EXPECT_TRUE(list.Contains(fresh));
    EXPECT_TRUE(list.Contains(odb_list_find(list, "a")));
    // removed from the front: no longer an element, though its next link stays
    OdbNode* front = list.RemoveFirst();
    EXPECT_FALSE(list.Contains(front));
    delete front;
}

TEST(OdbRecordList, IteratorCases)
{
    OdbRecordList empty;
    OdbListIter on_empty(&empty);
    EXPECT_EQ(nullptr, on_empty.Next());
    OdbListIter on_null(nullptr);
    EXPECT_EQ(nullptr, on_null.Next());

    OdbRecordList list;
    list.Add(odb_list_entry("a"));
    list.Add(odb_list_entry("b"));
    OdbListIter it(&list);
    EXPECT_STREQ("a", it.Next()->NodeName());
    EXPECT_STREQ("b", it.Next()->NodeName());
    EXPECT_EQ(nullptr, it.Next());
    EXPECT_EQ(nullptr, it.Next());
    it.Reset();
    EXPECT_STREQ("a", it.Next()->NodeName());
}

TEST(OdbRecordList, CloneIsDeep)
{
    OdbRecordList list;
    list.Add(odb_list_entry("a"));
    list.Add(odb_list_entry("b"));
    OdbRecordList* copy = list.Clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("ab", odb_list_names(*copy));
    EXPECT_NE(list.first(), copy->first());
    static_cast<OdbNameEntry*>(copy->first())->name.assign("z");
    EXPECT_EQ("ab", odb_list_names(list));
    delete copy;
}

TEST(OdbPlacement, CloneOwnsItsOriginAndTransform)
{
    OdbPlacement* p = new OdbPlacement;
    double* origin = static_cast<double*>(mem_alloc(2 * sizeof(double)));
    origin[0] = 1.0;
    origin[1] = -0.5;
    p->bind_origin(origin);
    EXPECT_EQ(12700000, p->origin_x);
    EXPECT_EQ(-6350000, p->origin_y);
    p->transform = new OdbTransform;
    p->transform->dx = 7;
    p->kind = 2;
    OdbPlacement* copy = static_cast<OdbPlacement*>(p->CloneNode());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(p->origin, copy->origin);
    EXPECT_NE(p->transform, copy->transform);
    EXPECT_EQ(-0.5, copy->origin[1]);
    EXPECT_EQ(7, copy->transform->dx);
    EXPECT_EQ(2, copy->kind);
    delete p;  // the copy stays whole
    EXPECT_EQ(1.0, copy->origin[0]);
    delete copy;
}
