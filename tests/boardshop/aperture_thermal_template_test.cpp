// The thermal shapes' starved-thermal templates, seen through a recording
// stand-in of the rule library: which template each shape asks for, every
// check region it adds (width, length, angle, place), and when it keeps,
// remakes and gives back a template.
#include <cmath>
#include <vector>

#include "aperture_shape_util.h"
#include "aperture_table_util.h"

namespace {

// One flat record serves every kind of call, with unused fields left at zero. For 's' the length
// holds the ring width and the angle the direction of the first spoke; for 'd' the id is that of
// the template, not the number asked for.
struct AptTmplCall {
    char kind;  // 'n' new, 's' for spokes, 'r' region, 'd' delete, 'k' recognise, 'p' spoke region
    int id;
    std::int32_t width, length;
    int percentage;
    double angle;
    DbPoint at;
    std::int32_t radius;
    int spokes;
};

// The two switches choose what the fake library answers. They do not affect the log: a refused
// call is recorded like any other.
struct AptTmplRecorder {
    std::vector<AptTmplCall> calls;
    bool fail = false;           // the library makes no template
    bool recognised = true;      // drawn geometry reads as a thermal
};

// The operations are plain function pointers with no context argument, so the fakes find the
// current test's recorder here. It is set only between SetUp and TearDown.
AptTmplRecorder* apt_tmpl_rec = nullptr;

// The result is 100 plus the requested number, so a test can tell a template's id from the number
// it was asked for: 7 gives 107. A failure is -1.
int apt_tmpl_fake_new(int id)
{
    apt_tmpl_rec->calls.push_back({'n', id, 0, 0, 0, 0.0, {0, 0}, 0, 0});
    return apt_tmpl_rec->fail ? -1 : 100 + id;
}

void apt_tmpl_fake_region(int id, std::int32_t width, std::int32_t length, int percentage, double angle, DbPoint at)
{
    apt_tmpl_rec->calls.push_back({'r', id, width, length, percentage, angle, at, 0, 0});
}

int apt_tmpl_fake_spokes(int id, std::int32_t width, std::int32_t ring, int percentage, std::int32_t radius,
                         double first, int spokes)
{
    apt_tmpl_rec->calls.push_back({'s', id, width, ring, percentage, first, {0, 0}, radius, spokes});
    return apt_tmpl_rec->fail ? -1 : 100 + id;
}

void apt_tmpl_fake_delete(int* id)
{
    apt_tmpl_rec->calls.push_back({'d', *id, 0, 0, 0, 0.0, {0, 0}, 0, 0});
    *id = -1;
}

// three ties: the first at 30 degrees through (260, 150), 200 wide and 150
// long, a step of 90 degrees
int apt_tmpl_fake_recognise(Aperture*, DbPoint* tie, std::int32_t* width, std::int32_t* length, double* first,
                            double* step, int* count)
{
    // The outputs are written only when the geometry is recognised, so a caller must not read them
    // after a 0.
    apt_tmpl_rec->calls.push_back({'k', 0, 0, 0, 0, 0.0, {0, 0}, 0, 0});
    if (!apt_tmpl_rec->recognised)
        return 0;
    *tie = DbPoint{260, 150};
    *width = 200;
    *length = 150;
    *first = 30.0;
    *step = 90.0;
    *count = 3;
    return 1;
}

const AptTemplateOps kAptTmplFakeOps = {apt_tmpl_fake_new, apt_tmpl_fake_region, apt_tmpl_fake_spokes,
                                        apt_tmpl_fake_delete, apt_tmpl_fake_recognise};

// Each test gets a fresh fixture and so an empty log. SetUp puts the fake operations in and keeps
// the previous set, which TearDown restores for the tests that follow.
class AptThermalTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        apt_test::engine();
        apt_tmpl_rec = &rec;
        before = apt_set_template_ops(&kAptTmplFakeOps);
    }
    void TearDown() override
    {
        // Apertures are deleted while the fakes and the recorder are still in place. Should a
        // delete give a template back, the call must not reach the real library with an invented
        // id or a null recorder.
        for (Aperture* a : made)
            apt_delete(a);
        apt_set_template_ops(before);
        apt_tmpl_rec = nullptr;
    }
    AptThermalRound* spoked(int type, std::int32_t o, std::int32_t i, std::int32_t gap, int spokes, double spoke,
                            double angle)
    {
        auto* t = static_cast<AptThermalRound*>(apt_create(type));
        t->outer = o;
        t->inner = i;
        t->gap = gap;
        t->spokes = spokes;
        // The byte is cleared so that square and rectangular shapes get plain gaps, not open
        // corners.
        t->square_ends = 0;
        t->set_spoke_angle(spoke);
        t->set_rotation(angle);
        made.push_back(t);
        return t;
    }
    std::vector<AptTmplCall> regions() const
    {
        std::vector<AptTmplCall> out;
        for (const AptTmplCall& c : rec.calls)
            if (c.kind == 'r')
                out.push_back(c);
        return out;
    }
    AptTmplRecorder rec;
    const AptTemplateOps* before = nullptr;
    // Everything listed here is deleted in TearDown. A test that hands an aperture to another
    // owner must take it off the list.
    std::vector<Aperture*> made;
};

struct AptTmplRegion {
    std::int32_t length;
    double angle;
    DbPoint at;
};

// Width, id and percentage must match exactly, while length and position get the tolerance for
// rounding of slanted gaps. The size check is an ASSERT, which leaves this helper on a mismatch
// and keeps the loop from reading past the end.
void apt_tmpl_expect_regions(const std::vector<AptTmplCall>& got, int id, std::int32_t width, int key,
                             const std::vector<AptTmplRegion>& want, std::int32_t tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k].id, id);
        EXPECT_EQ(got[k].width, width);
        EXPECT_EQ(got[k].percentage, key);
        EXPECT_NEAR(got[k].length, want[k].length, tol);
        EXPECT_NEAR(got[k].angle, want[k].angle, 1e-9);
        EXPECT_NEAR(got[k].at.x, want[k].at.x, tol);
        EXPECT_NEAR(got[k].at.y, want[k].at.y, tol);
    }
}

TEST_F(AptThermalTemplate, SimpleThermalAsksForFourRingWideSpokesOnTheInnerCircle)
{
    auto* t = static_cast<AptThermal*>(apt_create(kAptThermal));
    made.push_back(t);
    // The first spoke is expected at 45 + 30 = 75 degrees, so the rotation is already included in
    // the angle the library receives.
    t->set_rotation(30.0);
    EXPECT_EQ(apt_thermal_template(t, nullptr, 25, 7), 107);
    ASSERT_EQ(rec.calls.size(), 1u);
    const AptTmplCall& c = rec.calls[0];
    EXPECT_EQ(c.kind, 's');
    EXPECT_EQ(c.id, 7);
    EXPECT_EQ(c.width, 127000);
    EXPECT_EQ(c.length, 127000);  // the ring width
    EXPECT_EQ(c.percentage, 25);
    EXPECT_EQ(c.radius, 381000);
    EXPECT_DOUBLE_EQ(c.angle, 75.0);
    EXPECT_EQ(c.spokes, 4);
}

TEST_F(AptThermalTemplate, SameKeyKeepsTheTemplateAnotherKeyRemakesIt)
{
    auto* t = static_cast<AptThermal*>(apt_create(kAptThermal));
    made.push_back(t);
    EXPECT_EQ(t->thermal_template(nullptr, 25, 3), 103);
    EXPECT_EQ(t->thermal_template(nullptr, 25, 3), 103);
    EXPECT_EQ(rec.calls.size(), 1u);
    // A new percentage means give back first, then make again, which adds two calls to the log.
    // The library is never left holding two templates for one aperture.
    EXPECT_EQ(t->thermal_template(nullptr, 40, 3), 103);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[1].kind, 'd');
    EXPECT_EQ(rec.calls[1].id, 103);
    EXPECT_EQ(rec.calls[2].percentage, 40);
    // the table gives every template back
    apt_tbl::Table table;
    apt_tbl::put(table.t, 3, t);
    // The table now owns the aperture. Without clearing the list, TearDown would delete it a
    // second time.
    made.clear();
    // Going through the table reaches the same stored template, so an unchanged key of 40 adds no
    // call.
    EXPECT_EQ(apt_table_entry_rule_template(table.t, 3, nullptr, 40), 103);
    EXPECT_EQ(rec.calls.size(), 3u);
    apt_table_release_templates(table.t);
    ASSERT_EQ(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[3].kind, 'd');
    EXPECT_EQ(t->template_id, -1);
}

TEST_F(AptThermalTemplate, ATemplateTheLibraryCannotMakeIsAskedForAgain)
{
    auto* t = spoked(kAptThermalRound, 1016000, 762000, 127000, 4, 45.0, 0.0);
    rec.fail = true;
    EXPECT_EQ(t->thermal_template(nullptr, 25, 2), -1);
    // The key is stored even though no template was made. Reuse must therefore depend on a valid
    // id as well as on the key, or the next request with 25 would return -1 for good. No delete is
    // logged in between, as there was nothing to give back.
    EXPECT_EQ(t->template_key, 25);
    rec.fail = false;
    EXPECT_EQ(t->thermal_template(nullptr, 25, 2), 102);
    ASSERT_EQ(rec.calls.size(), 2u);
    // a change of the shape gives the template back
    t->set_size_x(1100000);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[2].kind, 'd');
    EXPECT_EQ(t->template_id, -1);
}

TEST_F(AptThermalTemplate, RoundThermalSpokesAreGapWideAndRingLong)
{
    // The ring is (1016000 - 762000) / 2 = 127000 long, and the first angle is the spoke angle
    // plus the rotation, 10 + 20 = 30.
    auto* t = spoked(kAptThermalRound, 1016000, 762000, 100000, 3, 10.0, 20.0);
    EXPECT_EQ(t->thermal_template(nullptr, 15, 9), 109);
    ASSERT_EQ(rec.calls.size(), 1u);
    const AptTmplCall& c = rec.calls[0];
    EXPECT_EQ(c.kind, 's');
    EXPECT_EQ(c.width, 100000);
    EXPECT_EQ(c.length, 127000);
    EXPECT_EQ(c.radius, 381000);
    EXPECT_DOUBLE_EQ(c.angle, 30.0);
    EXPECT_EQ(c.spokes, 3);
}

TEST_F(AptThermalTemplate, RoundThermalWithoutSpokesHasAnEmptyTemplate)
{
    // With no spokes the shape asks for an empty template instead of spokes with a count of 0. It
    // still gets a valid id, so the result can be kept like any other.
    auto* t = spoked(kAptThermalRound, 1016000, 762000, 100000, 0, 10.0, 0.0);
    EXPECT_EQ(t->thermal_template(nullptr, 15, 9), 109);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].kind, 'n');
}

TEST_F(AptThermalTemplate, SquareThermalRegionsStartOnTheInnerSquare)
{
    // ho 500000, hi 300000, hg 50000: axis gaps cross the frame straight
    auto* t = spoked(kAptThermalSquare, 1000000, 600000, 100000, 4, 0.0, 0.0);
    // Each region begins where the gap's centre line leaves the inner square and runs outward over
    // the frame, 500000 - 300000 = 200000.
    EXPECT_EQ(t->thermal_template(nullptr, 20, 4), 104);
    ASSERT_EQ(rec.calls[0].kind, 'n');
    apt_tmpl_expect_regions(regions(), 104, 100000, 20,
                            {{200000, 0.0, {300000, 0}},
                             {200000, 90.0, {0, 300000}},
                             {200000, 180.0, {-300000, 0}},
                             {200000, 270.0, {0, -300000}}},
                            0);
}

TEST_F(AptThermalTemplate, SquareThermalDiagonalGapsAndRotation)
{
    // at 45 degrees the edges meet two sides of the inner square at
    // (229289, 300000) and (300000, 229289); the copper is sqrt(2) x 200000
    // long; the rotation turns angle and place, not the gaps' own geometry
    auto* t = spoked(kAptThermalSquare, 1000000, 600000, 100000, 4, 45.0, 90.0);
    EXPECT_EQ(t->thermal_template(nullptr, 20, 4), 104);
    apt_tmpl_expect_regions(regions(), 104, 100000, 20,
                            {{282842, 135.0, {-264645, 264645}},
                             {282842, 225.0, {-264645, -264645}},
                             {282842, 315.0, {264645, -264645}},
                             {282842, 405.0, {264645, 264645}}},
                            2);
}

TEST_F(AptThermalTemplate, SquareRoundRegionsStartOnTheHole)
{
    auto* t = spoked(kAptThermalSqRound, 1000000, 600000, 100000, 4, 0.0, 0.0);
    EXPECT_EQ(t->thermal_template(nullptr, 10, 5), 105);
    apt_tmpl_expect_regions(regions(), 105, 100000, 10,
                            {{200000, 0.0, {300000, 0}},
                             {200000, 90.0, {0, 300000}},
                             {200000, 180.0, {-300000, 0}},
                             {200000, 270.0, {0, -300000}}},
                            0);
    // diagonal: from the hole at 300000 / sqrt(2) each way to the corner
    rec.calls.clear();
    auto* d = spoked(kAptThermalSqRound, 1000000, 600000, 100000, 2, 45.0, 30.0);
    EXPECT_EQ(d->thermal_template(nullptr, 10, 5), 105);
    DbPoint q = geo_rotate_deg(212132, 212132, 30.0);
    apt_tmpl_expect_regions(regions(), 105, 100000, 10,
                            {{407107, 75.0, q}, {407107, 255.0, {-q.x, -q.y}}}, 2);
}

TEST_F(AptThermalTemplate, RectThermalDiagonalGapsMoveTowardTheirCorner)
{
    // W 1000000, H 600000, air 100000: inner half sizes 400000 x 200000;
    // diagonal gaps moved 200000 along x toward their side run into the
    // inner corners; the copper is sqrt(2) x 100000 long
    auto* t = static_cast<AptThermalRect*>(spoked(kAptThermalRectangle, 1000000, 600000, 100000, 4, 45.0, 0.0));
    t->air = 100000;
    EXPECT_EQ(t->thermal_template(nullptr, 30, 6), 106);
    apt_tmpl_expect_regions(regions(), 106, 100000, 30,
                            {{141421, 45.0, {364645, 164645}},
                             {141421, 135.0, {-364645, 164645}},
                             {141421, 225.0, {-364645, -164645}},
                             {141421, 315.0, {364645, -164645}}},
                            2);
}

TEST_F(AptThermalTemplate, RectThermalAxisGapsStayCentred)
{
    // At 90 degrees the gap is not moved along x. It starts at the inner half height, 300000 -
    // 100000 = 200000, and its length is the air gap.
    auto* t = static_cast<AptThermalRect*>(spoked(kAptThermalRectangle, 1000000, 600000, 100000, 2, 90.0, 0.0));
    t->air = 100000;
    EXPECT_EQ(t->thermal_template(nullptr, 30, 6), 106);
    apt_tmpl_expect_regions(regions(), 106, 100000, 30,
                            {{100000, 90.0, {0, 200000}}, {100000, 270.0, {0, -200000}}}, 0);
}

TEST_F(AptThermalTemplate, CustomThermalIsReadOncePerDatabaseAndKey)
{
    auto* c = static_cast<AptCustom*>(apt_create(kAptCustom));
    made.push_back(c);
    // The fakes take no database argument, so the recorder's address merely stands in as a fixed
    // pointer value that is not null.
    auto* db = reinterpret_cast<RuleDb*>(&rec);
    EXPECT_EQ(c->thermal_template(db, 40, 8), 108);
    // recognised, made, one region per tie: every step from the first, the
    // tie point turned about the centre
    ASSERT_EQ(rec.calls.size(), 5u);
    EXPECT_EQ(rec.calls[0].kind, 'k');
    EXPECT_EQ(rec.calls[1].kind, 'n');
    apt_tmpl_expect_regions(regions(), 108, 200, 40,
                            {{150, 30.0, {260, 150}}, {150, 120.0, {-150, 260}}, {150, 210.0, {-260, -150}}}, 0);
    EXPECT_EQ(c->thermal_template(db, 40, 8), 108);
    EXPECT_EQ(rec.calls.size(), 5u);
    // another percentage: the template is made again
    EXPECT_EQ(c->thermal_template(db, 60, 8), 108);
    // The six added calls are one delete, one recognition, one new template and three regions. A
    // change of percentage thus repeats the reading of the drawn geometry too.
    EXPECT_EQ(rec.calls.size(), 11u);
}

TEST_F(AptThermalTemplate, CustomNotAThermalIsNeverReadAgain)
{
    auto* c = static_cast<AptCustom*>(apt_create(kAptCustom));
    made.push_back(c);
    // A negative answer is remembered: the second request returns -1 without asking again. Only
    // free_thermal_template clears that memory, and it logs no delete since no template exists.
    rec.recognised = false;
    EXPECT_EQ(c->thermal_template(nullptr, 0, 8), -1);
    EXPECT_EQ(c->thermal_template(nullptr, 0, 8), -1);
    EXPECT_EQ(rec.calls.size(), 1u);
    // a change starts the analysis again
    c->free_thermal_template();
    EXPECT_EQ(c->thermal_template(nullptr, 0, 8), -1);
    EXPECT_EQ(rec.calls.size(), 2u);
}

}  // namespace
