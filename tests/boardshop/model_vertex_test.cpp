// Vertex lists: every operation of a case table leaves a well-formed ring
// (links, count, last -> first) with the expected points.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame.h"
#include "model/records.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<std::pair<int, int>>;

// The ring invariants of a vertex list; an empty string when they hold.
std::string ring_fault(ListHead* list)
{
    // An empty list needs all three fields clear; a count of zero beside a leftover pointer is as
    // wrong as the reverse.
    if (!list->first || !list->last || list->count == 0) {
        if (list->first || list->last || list->count)
            return "empty list with a vertex or a count";
        return "";
    }
    auto* first = static_cast<VertexNode*>(list->first);
    auto* last = static_cast<VertexNode*>(list->last);
    // A lone vertex is first and last at once, so it has its own link value and points at itself;
    // the checks below would reject it.
    if (list->count == 1) {
        if (first != last || first->link != kLinkOnly || first->next != first)
            return "only vertex not linked to itself with link 4";
        return "";
    }
    if (first->link != kLinkFirst)
        return "first vertex link " + std::to_string(first->link);
    if (last->link != kLinkLast)
        return "last vertex link " + std::to_string(last->link);
    if (last->next != first)
        return "last does not point at first";
    // Starts at 1 for the first vertex, which the loop itself skips.
    int n = 1;
    for (VertexNode* v = first->next; v != first; v = v->next, ++n) {
        // Stops the walk when the links never lead back to the first vertex; without it a broken
        // ring would loop forever. A ring with just one vertex too many ends normally and is
        // caught by the comparison after the loop.
        if (n > list->count)
            return "ring longer than the count";
        if (v != last && v->link != kLinkMiddle)
            return "middle vertex link " + std::to_string(v->link);
    }
    if (n != list->count)
        return "count " + std::to_string(list->count) + " but " + std::to_string(n) + " vertices";
    return "";
}

Points points(ListHead* list)
{
    Points out;
    // vtx_next gives null after the last vertex although the raw next pointer leads back to the
    // first, so this loop ends where one over v->next would need its own stop.
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.emplace_back(v->x, v->y);
    return out;
}

// Builds a list holding exactly the given points, repeated ones included. The second pass sets the
// types back to 0, so an operation starts from plain vertices. The list belongs to the caller.
ListHead* make(const Points& pts)
{
    ListHead* list = vtx_list_new();
    for (auto [x, y] : pts)
        vtx_append(list, x, y, 3);  // type 3: no merging of equal points
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        v->type = 0;
    return list;
}

// Counts from 0 and gives null when the list has no vertex at that place.
VertexNode* nth(ListHead* list, int i)
{
    VertexNode* v = vtx_first(list);
    while (v && i-- > 0)
        v = vtx_next(v);
    return v;
}

// One row of the table. The operation must leave the list it is given alive, because the test
// frees it afterwards, and must free or hand over any other list it makes.
struct VertexCase {
    const char* name;
    Points start;
    std::function<void(ListHead*)> op;
    Points expect;
};

class VertexListCase : public ::testing::TestWithParam<VertexCase> {};

TEST_P(VertexListCase, KeepsTheRingAndGivesThePoints)
{
    const VertexCase& c = GetParam();
    // Taken before the list is built, so that the comparison at the end also covers the list head.
    long cells = mem_cell_bytes();
    ListHead* list = make(c.start);
    // A bad starting ring ends the test here, so the operation is not blamed for it.
    ASSERT_EQ(ring_fault(list), "");
    c.op(list);
    EXPECT_EQ(ring_fault(list), "") << c.name;
    EXPECT_EQ(points(list), c.expect) << c.name;
    vtx_list_free(list, 1);
    // A vertex or head that the operation lost would leave this total above its starting value.
    EXPECT_EQ(mem_cell_bytes(), cells) << c.name;
}

// Insertions take a neighbour: a null one in vtx_insert_before means the front of the list. In the
// collinear rows the return value tells what happened to the new point: 0 when the last vertex was
// moved, as from (10, 0) to (20, 0), -1 when the point was dropped as too near, 1 when it was
// appended.
const VertexCase kCases[] = {
    {"append equal point, type 0, adds nothing", {{0, 0}, {5, 5}},
     [](ListHead* l) { vtx_append(l, 5, 5, 0); }, {{0, 0}, {5, 5}}},
    {"append equal point, type 3, adds it", {{0, 0}, {5, 5}},
     [](ListHead* l) { vtx_append(l, 5, 5, 3); }, {{0, 0}, {5, 5}, {5, 5}}},
    {"append to empty", {}, [](ListHead* l) { vtx_append(l, 1, 2, 0); }, {{1, 2}}},
    {"insert near a middle vertex changes only its type", {{0, 0}, {10, 10}, {20, 0}},
     [](ListHead* l) {
         // (10, 11) is one step from (10, 10), so no vertex is added: the existing one comes back
         // with its old coordinates and the new type 5.
         VertexNode* v = vtx_insert_after(l, nth(l, 1), 10, 11, 5);
         EXPECT_EQ(v, nth(l, 1));
         EXPECT_EQ(v->type, 5);
     },
     {{0, 0}, {10, 10}, {20, 0}}},
    {"insert after the middle vertex", {{0, 0}, {10, 10}, {20, 0}},
     [](ListHead* l) { vtx_insert_after(l, nth(l, 1), 15, 5, 0); }, {{0, 0}, {10, 10}, {15, 5}, {20, 0}}},
    {"insert after the last appends", {{0, 0}, {10, 10}},
     [](ListHead* l) { vtx_insert_after(l, nth(l, 1), 30, 30, 0); }, {{0, 0}, {10, 10}, {30, 30}}},
    {"insert before the first", {{0, 0}, {10, 10}},
     [](ListHead* l) { vtx_insert_before(l, nullptr, -10, 5, 0); }, {{-10, 5}, {0, 0}, {10, 10}}},
    {"insert before the only vertex", {{0, 0}},
     [](ListHead* l) { vtx_insert_before(l, nth(l, 0), -10, 5, 0); }, {{-10, 5}, {0, 0}}},
    {"insert before the last", {{0, 0}, {10, 10}},
     [](ListHead* l) { vtx_insert_before(l, nth(l, 1), 5, 0, 0); }, {{0, 0}, {5, 0}, {10, 10}}},
    {"remove the middle of three", {{0, 0}, {1, 1}, {2, 2}},
     [](ListHead* l) { vtx_remove(l, nth(l, 1), 0); }, {{0, 0}, {2, 2}}},
    {"remove the first", {{0, 0}, {1, 1}, {2, 2}},
     [](ListHead* l) { vtx_remove(l, nth(l, 0), 0); }, {{1, 1}, {2, 2}}},
    {"remove the last", {{0, 0}, {1, 1}, {2, 2}},
     [](ListHead* l) { EXPECT_EQ(vtx_remove(l, nth(l, 2), 0), nullptr); }, {{0, 0}, {1, 1}}},
    {"remove down to one vertex", {{0, 0}, {1, 1}},
     [](ListHead* l) {
         vtx_remove(l, nth(l, 1), 0);
         // The lone vertex links to itself, yet both steps must report no neighbour, or loops such
         // as the one in points would not end.
         EXPECT_EQ(vtx_next(nth(l, 0)), nullptr);
         EXPECT_EQ(vtx_prev(nth(l, 0)), nullptr);
     },
     {{0, 0}}},
    {"remove the only vertex", {{4, 4}}, [](ListHead* l) { vtx_remove(l, nth(l, 0), 0); }, {}},
    {"remove and relink restores the ring", {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
     [](ListHead* l) {
         // Takes out each place in turn: the first, both middle ones and the last.
         for (int i = 0; i < 4; ++i) {
             VertexNode* v = nth(l, i);
             // The neighbours have to be read before the removal, since vtx_relink needs them to
             // find the old place.
             VertexNode* prev = vtx_prev(v);
             VertexNode* next = vtx_next(v);
             // The final 1 unlinks the vertex but keeps it allocated, so v can be put back; the
             // rows that pass 0 give it up.
             vtx_remove(l, v, 1);
             EXPECT_EQ(ring_fault(l), "");
             vtx_relink(l, v, prev, next);
             EXPECT_EQ(ring_fault(l), "");
         }
     },
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"remove and relink in a list of two", {{0, 0}, {1, 1}},
     [](ListHead* l) {
         // With two vertices each removal leaves a lone one, which has to switch to the
         // self-linked form and back again on relinking.
         for (int i = 0; i < 2; ++i) {
             VertexNode* v = nth(l, i);
             VertexNode* prev = vtx_prev(v);
             VertexNode* next = vtx_next(v);
             vtx_remove(l, v, 1);
             EXPECT_EQ(ring_fault(l), "");
             vtx_relink(l, v, prev, next);
             EXPECT_EQ(ring_fault(l), "");
         }
     },
     {{0, 0}, {1, 1}}},
    {"reverse", {{0, 0}, {1, 1}, {2, 2}}, [](ListHead* l) { vtx_list_reverse(l); }, {{2, 2}, {1, 1}, {0, 0}}},
    {"append list drops the joint duplicate", {{0, 0}, {5, 5}},
     [](ListHead* l) {
         // The joined list is not freed here, so the join has to take over or release all of it,
         // its head and the second (5, 5) included, for the memory total to match.
         ListHead* b = make({{5, 5}, {9, 9}});
         vtx_list_join(l, b);
     },
     {{0, 0}, {5, 5}, {9, 9}}},
    {"prepend", {{5, 5}, {9, 9}},
     [](ListHead* l) { vtx_list_prepend(l, make({{0, 0}, {5, 5}})); }, {{0, 0}, {5, 5}, {9, 9}}},
    {"split after keeps the front", {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
     [](ListHead* l) {
         // The named vertex stays at the end of the front part, and the new list starts with the
         // one after it.
         ListHead* rest = vtx_list_split_after(l, nth(l, 1));
         EXPECT_EQ(ring_fault(rest), "");
         EXPECT_EQ(points(rest), (Points{{2, 2}, {3, 3}}));
         vtx_list_free(rest, 1);
     },
     {{0, 0}, {1, 1}}},
    {"split at shares the point", {{0, 0}, {1, 1}, {2, 2}},
     [](ListHead* l) {
         // Three vertices become four: (1, 1) ends the front part and also starts the rest, so
         // each part has its own copy.
         ListHead* rest = vtx_list_split_at(l, nth(l, 1));
         EXPECT_EQ(ring_fault(rest), "");
         EXPECT_EQ(points(rest), (Points{{1, 1}, {2, 2}}));
         vtx_list_free(rest, 1);
     },
     {{0, 0}, {1, 1}}},
    {"drop type", {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
     [](ListHead* l) {
         // Marks a middle vertex and the last one, so that the new end of the list must be
         // relinked too.
         nth(l, 1)->type = 7;
         nth(l, 3)->type = 7;
         // The function takes the address of the pointer; while vertices remain, as here, the
         // pointer must not change.
         ListHead* holder = l;
         vtx_list_drop_type(&holder, 7);
         EXPECT_EQ(holder, l);
     },
     {{0, 0}, {2, 2}}},
    {"merge collinear moves the last vertex", {{0, 0}, {10, 0}},
     [](ListHead* l) { EXPECT_EQ(vtx_append_merge_collinear(l, 20, 0, 0), 0); }, {{0, 0}, {20, 0}}},
    {"merge collinear ignores a near point", {{0, 0}, {10, 0}},
     [](ListHead* l) { EXPECT_EQ(vtx_append_merge_collinear(l, 11, 1, 0), -1); }, {{0, 0}, {10, 0}}},
    {"merge collinear appends a turn", {{0, 0}, {10, 0}},
     [](ListHead* l) { EXPECT_EQ(vtx_append_merge_collinear(l, 10, 10, 0), 1); }, {{0, 0}, {10, 0}, {10, 10}}},
};

// Each row runs as its own test, numbered by its place in the table; the name in the row appears
// in the failure messages.
INSTANTIATE_TEST_SUITE_P(Ops, VertexListCase, ::testing::ValuesIn(kCases));

TEST(VertexList, SplitRemoveFreesShortParts)
{
    long cells = mem_cell_bytes();
    ListHead* list = make({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    // A second pointer, because the call may free the front list and clear the pointer it is
    // given; list must not be used after that.
    ListHead* holder = list;
    // The vertex at (1, 1) is removed and belongs to neither part, which leaves one vertex in
    // front and two behind.
    ListHead* rest = vtx_list_split_remove(&holder, nth(list, 1));
    EXPECT_EQ(holder, nullptr);  // (0, 0) alone is freed
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(ring_fault(rest), "");
    EXPECT_EQ(points(rest), (Points{{2, 2}, {3, 3}}));
    vtx_list_free(rest, 1);
    EXPECT_EQ(mem_cell_bytes(), cells);
}

TEST(VertexList, BoxOutlineAndExtents)
{
    // The fields run minx, maxy, maxx, miny, so this box spans 0 to 20 across and -5 to 10 up.
    Box box{0, 10, 20, -5};
    ListHead* list = vtx_list_from_box(&box);
    EXPECT_EQ(ring_fault(list), "");
    // Five points for four corners: the start (0, -5) is repeated at the end, so the outline is
    // closed by its points and not just by the ring.
    EXPECT_EQ(points(list), (Points{{0, -5}, {0, 10}, {20, 10}, {20, -5}, {0, -5}}));
    Box ext{};
    EXPECT_EQ(geo_vertex_list_extents(list, &ext), 1);
    EXPECT_EQ(ext.minx, 0);
    EXPECT_EQ(ext.maxy, 10);
    EXPECT_EQ(ext.maxx, 20);
    EXPECT_EQ(ext.miny, -5);
    vtx_list_free(list, 1);
    ListHead empty{};
    Box untouched{1, 2, 3, 4};
    // With no vertices the call returns 0 and leaves the box as it was, so a caller has to check
    // the result before using the extents.
    EXPECT_EQ(geo_vertex_list_extents(&empty, &untouched), 0);
    EXPECT_EQ(untouched.minx, 1);
}

TEST(VertexList, ScratchFamilyCountsApart)
{
    // Both totals are noted, since scratch lists must raise the one and leave the other alone.
    long scratch = mem_scratch_bytes();
    long cells = mem_cell_bytes();
    ListHead* list = vtx_list_new_scratch();
    ASSERT_NE(list, nullptr);
    vtx_append_scratch(list, 0, 0, 0);
    vtx_append_scratch(list, 5, 5, 0);
    // Vertices have the same layout in both families, so nth and ring_fault work on a scratch
    // list; only allocation and freeing need the scratch calls.
    vtx_insert_after_scratch(list, nth(list, 0), 2, 9, 0);
    EXPECT_EQ(ring_fault(list), "");
    EXPECT_GT(mem_scratch_bytes(), scratch);
    EXPECT_EQ(mem_cell_bytes(), cells);
    // Makes the very next allocation fail, which is the one in the append below.
    mem_kit_inject_failure(0);
    EXPECT_EQ(vtx_append_scratch(list, 9, 9, 0), nullptr);  // scratch memory may fail
    // The failed append must leave the three earlier vertices and the count as they were, so the
    // list can still be freed normally.
    EXPECT_EQ(list->count, 3);
    vtx_list_free_scratch(list, 1);
    EXPECT_EQ(mem_scratch_bytes(), scratch);
}

}  // namespace
