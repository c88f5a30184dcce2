// Undo and redo of edit-engine operations: the journal runs each operation
// again under the inverse of its edit transform (offset and angle negated,
// centre and mirror as recorded) going back, and under the transform as
// recorded going forward, so an edited Item returns to its exact points.
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "frame_test_util.h"
#include "model/records.h"
#include "walk_doubles.h"

namespace {

using walk_doubles::replays;

std::string utr_points(Item* item)
{
    std::string out;
    for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
        out += std::to_string(v->x) + "," + std::to_string(v->y) + " ";
    return out;
}

std::string utr_transform(const EditTransform& t)
{
    // + 0.0: a negated zero angle reads as 0
    return "d " + std::to_string(t.dx) + "," + std::to_string(t.dy) + " c " + std::to_string(t.cx) + "," +
           std::to_string(t.cy) + " a " + std::to_string(t.angle + 0.0) + " m " + std::to_string(t.mirror);
}

// One operation of the edit engine on the selection.
struct UtrStep {
    int operation;  // 2 move, 5 rotate, 6 and 7 mirror
    EditTransform transform;
};

TEST(UndoEditTransform, UndoRunsEachOperationUnderItsInverseAndRedoUnderItsOwn)
{
    // a state of its own that leaves the platform's windows alone
    AppState* s = app_job_create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
    ASSERT_NE(s, nullptr);
    frame_test::keep_alive(s);
    s->settings->undo_on = 1;
    undo_init(s);
    undo_set_recording(1);
    ListHead* items = lst_new_counted();
    ListHead* v = vtx_list_new();
    for (DbPoint p : {DbPoint{1000, 2000}, DbPoint{4000, 2500}, DbPoint{4000, 7000}})
        vtx_append(v, p.x, p.y, 0);
    DrawAttr a{nullptr, -1, 0, 1};
    undo_push_recording(0);
    Item* line = itm_add_line(s, items, v, &a, nullptr, 0);
    undo_pop_recording();
    const std::string start = utr_points(line);

    // rotate a quarter turn about one point, mirror about another, then move
    const UtrStep steps[] = {
        {5, EditTransform{0, 0, 500, -300, 90.0, 0}},
        {6, EditTransform{0, 0, 2000, 1000, 0.0, 1}},
        {2, EditTransform{12345, -6789, 0, 0, 0.0, 0}},
    };
    // what the edit engine journals: the transform before and after each
    // operation, and each record it changed
    undo_begin_step(s);
    for (const UtrStep& st : steps) {
        s->session->edit_transform = st.transform;
        undo_record_transform_params(s);
        walk_doubles::transform_item(line, st.transform);
        undo_record(s, st.operation + 10, kUndoItem, items, line, nullptr, nullptr);
        undo_record_transform_params(s);
    }
    const std::string end = utr_points(line);
    ASSERT_NE(end, start);
    const EditTransform unrelated{7, 8, 9, 10, 45.0, 2};
    s->session->edit_transform = unrelated;

    replays.clear();
    undo_replay_back(s);
    EXPECT_EQ(utr_points(line), start);
    ASSERT_EQ(replays.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const UtrStep& st = steps[std::size(steps) - 1 - i];
        EditTransform inverse = st.transform;
        inverse.dx = -inverse.dx;
        inverse.dy = -inverse.dy;
        inverse.angle = -inverse.angle;
        EXPECT_EQ(replays[i].operation, st.operation) << i;
        EXPECT_EQ(utr_transform(replays[i].transform), utr_transform(inverse)) << "operation " << st.operation;
    }
    EXPECT_EQ(utr_transform(s->session->edit_transform), utr_transform(unrelated));

    replays.clear();
    undo_replay_forward(s);
    EXPECT_EQ(utr_points(line), end);
    ASSERT_EQ(replays.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(replays[i].operation, steps[i].operation) << i;
        EXPECT_EQ(utr_transform(replays[i].transform), utr_transform(steps[i].transform))
            << "operation " << steps[i].operation;
    }
    EXPECT_EQ(utr_transform(s->session->edit_transform), utr_transform(unrelated));

    undo_clear_editor(s, s->current_editor);
    undo_set_recording(0);
    itm_list_free(items);
}

}  // namespace
