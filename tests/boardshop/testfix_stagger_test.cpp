// Staggering of test points on rows of pads: pads far apart stay, close
// ones move alternately by a third of the pad's height, a row with one far
// pad staggers only the others, rectangles and oblongs of one size form one
// row while round pads never move, and reversing twice restores the first
// direction.
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "testfix/testfix.h"

#include "aperture_table_util.h"
#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kStgMil = 12700;
// D-codes of the test table: a 20 x 60 mil rectangle, an oblong of the
// same size, a 60 mil round pad, and a 60 x 20 mil rectangle
constexpr int kStgRect = 10, kStgOblong = 11, kStgRound = 12, kStgWide = 13;

struct StgFixture {
    AppState* s;
    NetRec* net;
    apt_tbl::Table table;
    ApertureTable* saved_apertures;
    explicit StgFixture(const char* name) : s(model_test::journal_state(name))
    {
        undo_set_recording(0);
        saved_apertures = s->apertures;
        s->apertures = table.t;
        apt_tbl::put(table.t, kStgRect, apt_tbl::rect(20 * kStgMil, 60 * kStgMil));
        Aperture* oblong = apt_create(kAptOblong);
        apt_set_size_x(oblong, 20 * kStgMil);
        apt_set_size_y(oblong, 60 * kStgMil);
        apt_tbl::put(table.t, kStgOblong, oblong);
        apt_tbl::put(table.t, kStgRound, apt_tbl::round(60 * kStgMil));
        apt_tbl::put(table.t, kStgWide, apt_tbl::rect(60 * kStgMil, 20 * kStgMil));
        net = net_create(s, net_list(s), "STG");
        tf_rule_of(s)->stagger.threshold = 100 * kStgMil;
    }
    ~StgFixture()
    {
        net_remove_all(s, net_list(s), 1);
        s->apertures = saved_apertures;
        tf_rule_defaults(s, tf_rule_of(s));
    }
    TestPoint* pad(std::int32_t x_mil, std::int32_t y_mil, int dcode, int side = 1)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(net));
        tp->x = tp->obj_x = x_mil * kStgMil;
        tp->y = tp->obj_y = y_mil * kStgMil;
        tp->side = side;
        tp->aperture = dcode;
        tp->net = net;
        tp_add(s, net_test_points(net), tp);
        return tp;
    }
};

// the probing location's shift from the object, in mils
std::int32_t stg_dy(const TestPoint* tp) { return (tp->y - tp->obj_y) / kStgMil; }
std::int32_t stg_dx(const TestPoint* tp) { return (tp->x - tp->obj_x) / kStgMil; }

TEST(TestfixStagger, FarPadsStayAndNearOnesMoveByAThirdOfTheirHeight)
{
    const struct {
        const char* name;
        std::int32_t gap;  // mils between the two pads
        std::int32_t first, second;
    } cases[] = {
        {"200 mil apart", 200, 0, 0},
        {"80 mil apart", 80, 20, -20},
        {"exactly the threshold", 100, 20, -20},
    };
    for (const auto& c : cases) {
        StgFixture f("StgPair");
        if (tp_stagger_reversed())
            tp_stagger_reverse(f.s, nullptr);  // a flag left by another test
        // listed out of x order: the row is sorted by x first
        TestPoint* b = f.pad(c.gap, 0, kStgRect);
        TestPoint* a = f.pad(0, 0, kStgRect);
        EXPECT_EQ(mc_testpt_stagger(f.s), 1);
        EXPECT_EQ(stg_dy(a), c.first) << c.name;
        EXPECT_EQ(stg_dy(b), c.second) << c.name;
        EXPECT_EQ(stg_dx(a), 0) << c.name;
    }
}

TEST(TestfixStagger, ARowWithOneFarPadStaggersTheOthers)
{
    StgFixture f("StgRow");
    if (tp_stagger_reversed())
        tp_stagger_reverse(f.s, nullptr);
    TestPoint* far = f.pad(0, 0, kStgRect);
    TestPoint* p1 = f.pad(300, 0, kStgRect);
    TestPoint* p2 = f.pad(350, 0, kStgRect);
    // a drill offset is overwritten across the shift
    p1->x += 5 * kStgMil;
    tp_stagger_all(f.s);
    EXPECT_EQ(stg_dy(far), 0);
    EXPECT_EQ(stg_dy(p1), 20);
    EXPECT_EQ(stg_dx(p1), 0);
    EXPECT_EQ(stg_dy(p2), -20);
}

TEST(TestfixStagger, OblongsJoinRectanglesRoundPadsAndThruPointsNeverMove)
{
    StgFixture f("StgShapes");
    if (tp_stagger_reversed())
        tp_stagger_reverse(f.s, nullptr);
    TestPoint* r = f.pad(0, 0, kStgRect);
    TestPoint* o = f.pad(50, 0, kStgOblong);
    TestPoint* round_a = f.pad(0, 500, kStgRound);
    TestPoint* round_b = f.pad(50, 500, kStgRound);
    TestPoint* thru_a = f.pad(0, 900, kStgRect, 3);
    TestPoint* thru_b = f.pad(50, 900, kStgRect, 3);
    // a column of wide pads moves along x
    TestPoint* w1 = f.pad(1000, 0, kStgWide, 2);
    TestPoint* w2 = f.pad(1000, 40, kStgWide, 2);
    tp_stagger_all(f.s);
    EXPECT_EQ(stg_dy(r), 20);
    EXPECT_EQ(stg_dy(o), -20);
    for (TestPoint* still : {round_a, round_b, thru_a, thru_b})
        EXPECT_EQ(still->y, still->obj_y);
    EXPECT_EQ(stg_dx(w1), 20);
    EXPECT_EQ(stg_dx(w2), -20);
    EXPECT_EQ(stg_dy(w1), 0);
}

TEST(TestfixStagger, ReversingTwiceRestoresTheFirstDirection)
{
    StgFixture f("StgReverse");
    if (tp_stagger_reversed())
        tp_stagger_reverse(f.s, nullptr);
    TestPoint* a = f.pad(0, 0, kStgRect);
    TestPoint* b = f.pad(60, 0, kStgRect);
    TestPoint* other = f.pad(0, 300, kStgRect);
    TestPoint* other2 = f.pad(60, 300, kStgRect);
    tp_stagger_all(f.s);
    ItemRef* pick = ref_make_test_point(b, f.net);
    tp_stagger_reverse(f.s, pick);
    EXPECT_EQ(tp_stagger_reversed(), 1);
    EXPECT_EQ(stg_dy(a), -20);
    EXPECT_EQ(stg_dy(b), 20);
    EXPECT_EQ(stg_dy(other), 20);  // only the picked row
    tp_stagger_reverse(f.s, pick);
    EXPECT_EQ(tp_stagger_reversed(), 0);
    EXPECT_EQ(stg_dy(a), 20);
    EXPECT_EQ(stg_dy(b), -20);
    // a pick that is no candidate only flips the flag
    ItemRef* round_pick = ref_make_test_point(f.pad(0, 900, kStgRound), f.net);
    EXPECT_EQ(tp_stagger_reverse(f.s, round_pick), 0);
    EXPECT_EQ(tp_stagger_reversed(), 1);
    // the flag turns every later staggering
    tp_stagger_all(f.s);
    EXPECT_EQ(stg_dy(other), -20);
    EXPECT_EQ(stg_dy(other2), 20);
    tp_stagger_reverse(f.s, nullptr);
    ref_release(pick);
    ref_release(round_pick);
}

}  // namespace
