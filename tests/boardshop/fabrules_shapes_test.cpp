// The rule database's shape builders: the corners, widths and flags of each
// shape, rotation, subtraction, the aperture geometry lists and their end
// with the last release; nothing without a rule database.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "sas_area.h"
#include "sdb_poly.h"

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"

namespace {

struct FabShapeCorner {
    long x, y, r;  // r: the arc's signed radius from this corner, 0 straight
};

std::vector<FabShapeCorner> fab_shape_corners(RuleGeom* g)
{
    std::vector<FabShapeCorner> out;
    DBD_GeomHdr* h = rul_hdr(g);
    for (long i = 0; h && i < h->GetPointCount(); ++i) {
        const SYS_Point p = h->GetPoint(i)->Get();
        const DBD_GeomArc* a = h->GetArc(i);
        out.push_back({p.x, p.y, a ? a->radius : 0});
    }
    return out;
}

// The signed area of a polygon list (outlines less voids) in square units (the library measures in its
// own scale: a unit square's measure divides it out).
double fab_shape_area(RuleGeom* g)
{
    double area = 0;
    for (DBD_GeomHdr* h = rul_hdr(g); h; h = SAS_ListNext(h))
        area += static_cast<DB_Poly*>(h)->PolyArea();
    Box unit{0, 1000, 1000, 0};
    RuleGeom* u = rul_box_poly_temp(&unit, 0, 1);
    const double scale = static_cast<DB_Poly*>(rul_hdr(u))->PolyArea() / 1e6;
    rul_geom_free(u);
    return area / scale;
}

class RuleDbShapes : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        frame_ui::Fixture::TearDown();
    }
    RuleDb* db = nullptr;
};

TEST_F(RuleDbShapes, CircleWidthFillAndDirection)
{
    struct {
        std::int32_t r, width;
        int dir, filled, clockwise;
    } cases[] = {{10000, 0, 0, 1, 0}, {10000, 5000, 0, 0, 0}, {10000, 0, 1, 1, 1}, {0, 0, 1, 1, 0}};
    for (const auto& c : cases) {
        auto* h = static_cast<DB_Circle*>(rul_hdr(rul_circle_temp(5, -7, c.r, c.width, c.dir)));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetRadius(), c.r);
        EXPECT_EQ(h->GetCenter().x, 5);
        EXPECT_EQ(h->GetCenter().y, -7);
        EXPECT_EQ(h->GetWidth(), c.width);
        EXPECT_EQ(h->IsFilled(), c.filled) << c.r << " " << c.width;
        EXPECT_EQ(h->IsClockwise(), c.clockwise) << c.r << " " << c.dir;
    }
}

TEST_F(RuleDbShapes, PathsAndRectangles)
{
    RuleGeom* seg = rul_segment_temp(0, 0, 100, 50, 30);
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(rul_hdr(seg)->GetWidth(), 30);
    auto sc = fab_shape_corners(seg);
    ASSERT_EQ(sc.size(), 2u);
    EXPECT_EQ(sc[1].x, 100);
    EXPECT_EQ(sc[1].y, 50);

    RuleGeom* arc = rul_arc_temp(0, 0, 100, 100, 0, 0, 100, 8, 1);
    auto ac = fab_shape_corners(arc);
    ASSERT_EQ(ac.size(), 2u);
    EXPECT_EQ(ac[0].r, -100);
    EXPECT_EQ(ac[1].x, 0);
    EXPECT_EQ(ac[1].y, 100);
    EXPECT_EQ(fab_shape_corners(rul_arc_temp(0, 0, 100, 100, 0, 0, 100, 8, 0))[0].r, 100);

    // the box {min x, max y, max x, min y}
    Box box{-10, 20, 30, -40};
    RuleGeom* rect = rul_box_poly_temp(&box, 0, 1);
    const std::vector<std::pair<long, long>> want{{-10, -40}, {30, -40}, {30, 20}, {-10, 20}, {-10, -40}};
    auto rc = fab_shape_corners(rect);
    ASSERT_EQ(rc.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rc[i].x, want[i].first) << i;
        EXPECT_EQ(rc[i].y, want[i].second) << i;
    }
    EXPECT_TRUE(rul_hdr(rect)->IsFilled());
    EXPECT_NEAR(fab_shape_area(rect), 40.0 * 60.0, 1e-6);
    // the flipped rectangle runs the other way round
    EXPECT_NEAR(fab_shape_area(rul_rect_temp(-10, 20, 30, -40, 0, 1, 1)), -40.0 * 60.0, 1e-6);
    auto fc = fab_shape_corners(rul_rect_temp(-10, 20, 30, -40, 0, 1, 1));
    EXPECT_EQ(fc[1].x, -10);
    EXPECT_EQ(fc[1].y, 20);
}

TEST_F(RuleDbShapes, RoundedCornersAndSectors)
{
    Box box{0, 100, 200, 0};
    const std::uint8_t upper_left_only[4] = {1, 0, 0, 0};
    auto c = fab_shape_corners(rul_round_box_temp(&box, 10, 1, upper_left_only));
    // 2 for the rounded corner, 1 per sharp one, 1 closing
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].x, 10);
    EXPECT_EQ(c[0].y, 100);
    EXPECT_EQ(c[0].r, 10);
    EXPECT_EQ(c[1].x, 0);
    EXPECT_EQ(c[1].y, 90);
    EXPECT_EQ(c[5].x, 10);
    EXPECT_EQ(c[5].y, 100);
    const DBD_GeomArc* arc = rul_hdr(rul_round_box_temp(&box, 10, 1, upper_left_only))->GetArc(0);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->x, 10);
    EXPECT_EQ(arc->y, 90);
    // the flags come upper left, upper right, lower left, lower right: the
    // upper right corner is the last one visited
    const std::uint8_t upper_right_only[4] = {0, 1, 0, 0};
    auto ur = fab_shape_corners(rul_round_box_temp(&box, 10, 1, upper_right_only));
    ASSERT_EQ(ur.size(), 6u);
    EXPECT_EQ(ur[1].x, 0);
    EXPECT_EQ(ur[1].y, 0);
    EXPECT_EQ(ur[3].x, 200);
    EXPECT_EQ(ur[3].y, 90);
    EXPECT_EQ(ur[3].r, 10);
    EXPECT_EQ(ur[4].x, 190);
    EXPECT_EQ(ur[4].y, 100);
    const std::uint8_t all[4] = {1, 1, 1, 1};
    // four quarter circles of radius 10 taken off the corners
    EXPECT_NEAR(fab_shape_area(rul_round_box_temp(&box, 10, 1, all)), 20000.0 - (4.0 - M_PI) * 100.0, 1.0);
    EXPECT_EQ(fab_shape_corners(rul_round_box_temp(&box, 10, 1, all)).size(), 9u);

    auto q = fab_shape_corners(rul_quarter_sector_temp(50, 1, 1.0));
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1].y, -50);
    EXPECT_EQ(q[1].r, 50);
    EXPECT_EQ(q[2].x, 50);
    // quadrant 1: the sector turned into (+, +)
    auto q1 = fab_shape_corners(rul_quarter_disc(50, 1));
    ASSERT_EQ(q1.size(), 4u);
    EXPECT_EQ(q1[1].x, 50);
    EXPECT_EQ(q1[1].y, 0);
    EXPECT_EQ(q1[2].x, 0);
    EXPECT_EQ(q1[2].y, 50);

    const DbPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    auto t = fab_shape_corners(rul_poly_from_points(tri, 3, 1));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3].x, 0);
    EXPECT_EQ(t[3].y, 0);
}

TEST_F(RuleDbShapes, RotationBelowAThousandthOfADegreeChangesNothing)
{
    RuleGeom* seg = rul_segment_temp(1000, 0, 2000, 0, 10);
    EXPECT_EQ(rul_geom_rotate(seg, 0, 0, 0.0005), 0);
    EXPECT_EQ(fab_shape_corners(seg)[0].x, 1000);
    EXPECT_EQ(rul_geom_rotate(seg, 0, 0, 90.0), 1);
    auto c = fab_shape_corners(seg);
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[0].y, 1000);
    EXPECT_EQ(c[1].y, 2000);
}

TEST_F(RuleDbShapes, SubtractReplacesTheFirstByTheDifference)
{
    for (std::int32_t k : {1, 10160}) {
        Box outer{-50 * k, 50 * k, 50 * k, -50 * k}, inner{-25 * k, 25 * k, 25 * k, -25 * k};
        RuleGeom* a = rul_box_poly_temp(&outer, 0, 1);
        RuleGeom* b = rul_box_poly_temp(&inner, 0, 1);
        ASSERT_EQ(rul_geom_subtract(&a, b), 1);
        ASSERT_NE(a, nullptr);
        // the outline and its void
        EXPECT_NEAR(fab_shape_area(a), 7500.0 * k * k, 1.0 * k * k) << k;
        rul_geom_free(a);
        // a box less a larger box leaves nothing
        RuleGeom* c = rul_box_poly_temp(&inner, 0, 1);
        ASSERT_EQ(rul_geom_subtract(&c, rul_box_poly_temp(&outer, 0, 1)), 1);
        EXPECT_EQ(c, nullptr);
    }
}

TEST_F(RuleDbShapes, ApertureListsEndWithTheLastRelease)
{
    TempApertureList* temps = state->temp_apertures;
    ASSERT_NE(temps, nullptr);
    Aperture* round = apt_temp_round(temps, 20000);
    ASSERT_NE(round, nullptr);
    ListHead* cache = apt_rule_outline(round);
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->count, 1);
    auto* disc = static_cast<DB_Circle*>(rul_hdr(rul_list_geom(cache, 0)));
    EXPECT_EQ(disc->GetRadius(), 10000);
    EXPECT_TRUE(disc->IsFilled());
    EXPECT_EQ(rul_list_geom(cache, 1), nullptr);
    dff_db_release(db);
    EXPECT_EQ(round->rule_cache, nullptr);
}

// The geometry lists of apertures whose lists come from these builders
// cover the shape's own area, turned or not.
TEST_F(RuleDbShapes, ApertureListsCoverTheShapesArea)
{
    for (double angle : {0.0, 45.0}) {
        // the corner parameter is the rounding's diameter
        const int upper_right_square[4] = {1, 0, 1, 1};
        Aperture* rounded = apt_test::cornered(kAptRectRounded, 20000, 10000, 2000, angle, upper_right_square);
        ListHead* list = apt_rule_outline(rounded);
        ASSERT_NE(list, nullptr);
        EXPECT_NEAR(fab_shape_area(rul_list_geom(list, 0)), 20000.0 * 10000.0 - 3 * (4.0 - M_PI) * 1000.0 * 1000.0,
                    20000.0 * 6)
            << angle;
        apt_delete(rounded);

        Aperture* donut = apt_create(kAptDonutSquare);
        donut->set_rotation(angle);
        list = apt_rule_outline(donut);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 1);
        EXPECT_NEAR(fab_shape_area(rul_list_geom(list, 0)), 1016000.0 * 1016000.0 - 762000.0 * 762000.0, 1016000.0 * 8 * 6) << angle;
        apt_delete(donut);

        // the flat end on the left, a half circle of the height on the right
        Aperture* bullet = apt_create(kAptBullet);
        bullet->set_rotation(angle);
        const double w = bullet->size_x(), hh = bullet->size_y() / 2;
        list = apt_rule_outline(bullet);
        ASSERT_NE(list, nullptr);
        EXPECT_NEAR(fab_shape_area(rul_list_geom(list, 0)), (w - hh) * 2 * hh + M_PI * hh * hh / 2, 2 * w * 6)
            << angle;
        apt_delete(bullet);
    }
}

TEST(RuleDbShapesNoDatabase, BuildersAnswerNull)
{
    ASSERT_EQ(dff_db_use_count(), 0);
    Box box{0, 10, 10, 0};
    EXPECT_EQ(rul_circle_temp(0, 0, 10, 0, 0), nullptr);
    EXPECT_EQ(rul_segment_temp(0, 0, 10, 0, 1), nullptr);
    EXPECT_EQ(rul_box_poly_temp(&box, 0, 1), nullptr);
    EXPECT_EQ(rul_bullet(10, 4), nullptr);
    EXPECT_EQ(rul_quarter_disc(10, 2), nullptr);
    RuleGeom* none = nullptr;
    EXPECT_EQ(rul_geom_subtract(&none, nullptr), 0);
}

}  // namespace
