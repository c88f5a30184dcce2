// NC Move Plunge/Extract on fixture paths of each class: a closed rectangle
// opened mid-edge (also on its last edge), an end lying on the first
// segment, ends overlapping by 50 mil (the overlap kept past the new
// plunge), the current plunge picked (nothing changes) and an open path
// refused with its message.
#include <string>
#include <vector>

#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;
// The expected strings below spell this out as 1270000, so half an edge is 635000.
constexpr std::int32_t kPmM = 100 * kNccMil;

class NcedPlungeMove : public nced_change_test::Fixture {
protected:
    // Each row is the point kind, x and y, in path order: 5 opens the path, 4 ends it and 0 is a
    // point between.
    NcPath* path_of(std::vector<std::vector<std::int32_t>> rows)
    {
        NcPath* p = add(1, 1);
        // With recording off the points leave no undo records, so taking back the move later does
        // not take out the points themselves.
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        for (const auto& r : rows)
            nc_loc_insert_after(state, d, static_cast<NcLoc*>(d->last), r[0], r[1], r[2]);
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
};

TEST_F(NcedPlungeMove, ClassesRebuildAroundTheNewPlunge)
{
    const std::int32_t m = kPmM, o = 50 * kNccMil;
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> rows;
        int cls;
        DbPoint pick;
        std::vector<std::string> result;
    };
    // The old end points become ordinary corners or vanish: in the third case the lead-in from 0,0
    // to the crossing at 1270000,0 is dropped. In the last case the old path ran 635000 past its
    // start, so the new one, plunging at y 317500, runs on to 317500 + 635000 = 952500.
    const Case cases[] = {
        {"closed rectangle, third edge",
         {{5, 0, 0}, {0, m, 0}, {0, m, m}, {0, 0, m}, {4, 0, 0}},
         1,
         {m / 2, m},
         {"5:635000,1270000", "0:0,1270000", "0:0,0", "0:1270000,0", "0:1270000,1270000", "4:635000,1270000"}},
        {"closed rectangle, last edge",
         {{5, 0, 0}, {0, m, 0}, {0, m, m}, {0, 0, m}, {4, 0, 0}},
         1,
         {0, m / 2},
         {"5:0,635000", "0:0,0", "0:1270000,0", "0:1270000,1270000", "0:0,1270000", "4:0,635000"}},
        {"end on the first segment",
         {{5, 0, 0}, {0, 2 * m, 0}, {0, 2 * m, m}, {0, m, m}, {4, m, 0}},
         2,
         {2 * m, m / 2},
         {"5:2540000,635000", "0:2540000,1270000", "0:1270000,1270000", "0:1270000,0", "0:2540000,0",
          "4:2540000,635000"}},
        {"ends overlapping by 50 mil",
         {{5, 0, 0}, {0, m, 0}, {0, m, m}, {0, 0, m}, {0, 0, 0}, {4, o, 0}},
         4,
         {m, m / 4},
         {"5:1270000,317500", "0:1270000,1270000", "0:0,1270000", "0:0,0", "0:1270000,0", "4:1270000,952500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = path_of(c.rows);
        EXPECT_EQ(nced_path_loop_class(nc_mill_drawn_locs(p)), c.cls);
        const std::vector<std::string> before = locs(nc_mill_drawn_locs(p));
        cmd_start(state, 1275);
        click(c.pick.x, c.pick.y);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(locs(nc_mill_drawn_locs(p)), c.result);
        // One step back must restore the whole drawn list, old plunge included.
        undo_take_back(state);
        EXPECT_EQ(locs(nc_mill_drawn_locs(p)), before);
        // The cleanup is kept out of the undo history, which is then emptied so that the next case
        // starts without records of this one.
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_set_recording(1);
    }
}

TEST_F(NcedPlungeMove, CurrentPlungeChangesNothingAndOpenPathsAreRefused)
{
    NcPath* closed = path_of({{5, 0, 0}, {0, kPmM, 0}, {0, kPmM, kPmM}, {0, 0, kPmM}, {4, 0, 0}});
    const std::vector<std::string> before = locs(nc_mill_drawn_locs(closed));
    // Starts at three edge lengths, well clear of the closed rectangle, so each click can meet
    // only one path.
    NcPath* open = path_of({{5, 3 * kPmM, 0}, {0, 4 * kPmM, 0}, {4, 4 * kPmM, kPmM}});
    cmd_start(state, 1275);
    click(0, 0);
    EXPECT_EQ(locs(nc_mill_drawn_locs(closed)), before);
    // Marks the log before the click, so that only boxes raised by this pick are counted.
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("NC Move Plunge/Extract", plat::IDOK);
    click(3 * kPmM + kPmM / 2, 0);
    const auto boxes = boxes_since(from);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("The selected mill path is not a closed mill path"), std::string::npos);
    cmd_event(state, 0, 0, kEventEnd);
    // A refused path keeps its three points.
    EXPECT_EQ(nc_mill_drawn_locs(open)->count, 3);
}

}  // namespace
