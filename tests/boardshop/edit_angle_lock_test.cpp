// The angle lock: the dragged point held to the axes through the anchor
// (lock 0), also to the diagonals (lock 1), or left free (lock 2).
#include "edit/edit.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

class EditAngleLock : public design_test::StartedDesign {};

TEST_F(EditAngleLock, PointsByLock)
{
    struct Case {
        int lock;
        std::int32_t ax, ay, x, y;
        std::int32_t ex, ey;
    } cases[] = {
        {0, 0, 0, 10, 3, 10, 0},
        {0, 0, 0, 3, 10, 0, 10},
        {0, 0, 0, 5, 5, 5, 0},       // a tie is horizontal
        {0, 100, 100, 90, 130, 100, 130},
        {1, 0, 0, 10, 9, 9, 9},
        {1, 0, 0, 10, 2, 10, 0},
        {1, 0, 0, -10, 9, -9, 9},
        {1, 0, 0, 2, 10, 0, 10},
        {1, 0, 0, -10, -9, -9, -9},  // rising diagonal in the third quadrant
        {1, 0, 0, 9, -10, 9, -9},
        {1, 0, 0, 0, 7, 0, 7},       // on an axis: the axis
        {1, 50, 50, 60, 59, 59, 59},
        {2, 0, 0, 10, 3, 10, 3},
        {2, 0, 0, -7, 123, -7, 123},
    };
    for (const Case& k : cases) {
        state->session->ortho_mode = k.lock;
        DbPoint p = angle_lock_point(state, k.ax, k.ay, k.x, k.y);
        EXPECT_EQ(p.x, k.ex) << k.lock << ": " << k.x << "," << k.y;
        EXPECT_EQ(p.y, k.ey) << k.lock << ": " << k.x << "," << k.y;
        EXPECT_EQ(state->session->lock_x, k.ex);
        EXPECT_EQ(state->session->lock_y, k.ey);
    }
}

}  // namespace
