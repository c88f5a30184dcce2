// Apertures from the classic parameters: the nine shapes with their defaults,
// finding, storing and find-or-add in the D-code table, custom apertures by
// CAP name and rotation, a full table; and the round aperture a stroke-font
// text read from a design is drawn with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "aperture_table_util.h"
#include "design/design.h"
#include "design/footprint.h"
#include "model/model.h"
#include "model/records.h"

#include "design_fixture.h"
#include "design_test_util.h"

namespace {

using apt_tbl::Table;

// The hole of the two ring-like shapes of the classic set.
std::int32_t aptfp_inner(Aperture* a)
{
    if (apt_type(a) == kAptThermal)
        return static_cast<AptThermal*>(a)->inner;
    if (apt_type(a) == kAptDonut)
        return static_cast<AptDonut*>(a)->inner;
    return -1;
}

struct AptfpCase {
    const char* name;
    int type;
    std::int32_t sx, sy;
    double angle;
    std::int32_t want_x, want_y, want_inner;  // want_inner -1: no hole
    double want_rotation;
};

const AptfpCase kAptfpCases[] = {
    {"round", 1, 254000, 0, 30.0, 254000, 254000, -1, 0.0},
    {"round refuses a negative size", 1, -5, 0, 0.0, 635000, 635000, -1, 0.0},
    {"square turned", 2, 300000, 999, 30.0, 300000, 300000, -1, 30.0},
    {"square refuses an oversize", 2, 800000000, 0, 0.0, 762000, 762000, -1, 0.0},
    {"rectangle", 3, 400000, 200000, 90.0, 400000, 200000, -1, 90.0},
    {"rectangle keeps the refused height", 3, 400000, -1, 0.0, 400000, 127000, -1, 0.0},
    {"target", 4, 1000000, 0, 0.0, 1000000, 1000000, -1, 0.0},
    {"target refuses a negative size", 4, -1, 0, 0.0, 1587500, 1587500, -1, 0.0},
    {"thermal outer and inner", 5, 2000000, 1500000, 0.0, 2000000, 2000000, 1500000, 0.0},
    {"thermal keeps the refused inner", 5, 2000000, -7, 0.0, 2000000, 2000000, 762000, 0.0},
    {"donut outer and inner", 7, 900000, 300000, 0.0, 900000, 900000, 300000, 0.0},
    {"donut keeps both refused", 7, -1, -1, 0.0, 1016000, 1016000, 762000, 0.0},
    {"octagon", 8, 500000, 0, 0.0, 500000, 500000, -1, 0.0},
    {"oblong", 9, 600000, 300000, 45.0, 600000, 300000, -1, 45.0},
    {"oblong keeps the refused width", 9, -3, 300000, 0.0, 635000, 300000, -1, 0.0},
};

TEST(AptFromParams, TypesOneToNineTakeTheirSizesOrKeepTheirDefaults)
{
    for (const AptfpCase& c : kAptfpCases) {
        Aperture* a = apt_from_params(c.type, c.sx, c.sy, c.angle, "", nullptr);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(apt_type(a), c.type) << c.name;
        EXPECT_EQ(apt_size_x(a), c.want_x) << c.name;
        EXPECT_EQ(apt_size_y(a), c.want_y) << c.name;
        EXPECT_EQ(aptfp_inner(a), c.want_inner) << c.name;
        EXPECT_DOUBLE_EQ(apt_rotation(a), c.want_rotation) << c.name;
        apt_delete(a);
    }
}

TEST(AptFromParams, TypesOutsideOneToNineGiveNothing)
{
    Table tb;
    for (int type : {0, 10, 29, -1}) {
        EXPECT_EQ(apt_from_params(type, 254000, 254000, 0.0, "", nullptr), nullptr) << type;
        EXPECT_EQ(apt_table_find_params(tb.t, type, 254000, 254000, 0.0, "", nullptr), -1) << type;
        EXPECT_EQ(apt_table_set_from_params(tb.t, 3, type, 254000, 254000, 0.0, "", nullptr), -1) << type;
        EXPECT_EQ(apt_table_find_or_add_shape(tb.t, type, 254000, 254000, 0.0, "", nullptr), -1) << type;
    }
    EXPECT_EQ(apt_table_highest(tb.t), -1);
}

TEST(AptFromParams, CustomTakesTheCapNamedExactly)
{
    apt_test::App app;
    LibList caps{};
    CapRec* pad = cap_add(&caps, "PAD");
    ASSERT_NE(pad, nullptr);
    Aperture* a = apt_from_params(6, 0, 0, 15.0, "PAD", &caps);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apt_type(a), kAptCustom);
    EXPECT_EQ(apt_cap(a), pad);
    EXPECT_DOUBLE_EQ(apt_rotation(a), 15.0);
    apt_delete(a);
    // names compare with their case; no such name leaves the aperture on no CAP
    Aperture* none = apt_from_params(6, 0, 0, 0.0, "pad", &caps);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(apt_cap(none), nullptr);
    apt_delete(none);
    cap_list_free_all(app.ptr(), &caps);
}

TEST(AptFromParams, FindOrAddGivesTheSameIndexTwiceAndAddsOnce)
{
    Table tb;
    ApertureTable* t = tb.t;
    apt_tbl::put(t, 0, apt_tbl::square(100000));
    int first = apt_table_find_or_add_shape(t, 1, 635000, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 1, 635000, 0, 0.0, nullptr, nullptr), first);
    EXPECT_EQ(apt_table_highest(t), 1);
    EXPECT_EQ(apt_table_entry_type(t, first), kAptRound);
    EXPECT_EQ(apt_table_entry_size_x(t, first), 635000);
    // the square of the same size is another aperture
    EXPECT_EQ(apt_table_find_or_add_shape(t, 2, 635000, 0, 0.0, nullptr, nullptr), 2);
    // looking up finds without adding
    EXPECT_EQ(apt_table_find_params(t, 1, 635000, 0, 0.0, nullptr, nullptr), first);
    EXPECT_EQ(apt_table_find_params(t, 1, 500000, 0, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(apt_table_highest(t), 2);
}

TEST(AptFromParams, SetFromParamsStoresAtTheIndex)
{
    Table tb;
    ApertureTable* t = tb.t;
    EXPECT_EQ(apt_table_set_from_params(t, 5, 9, 600000, 300000, 90.0, nullptr, nullptr), 5);
    EXPECT_EQ(apt_table_entry_type(t, 5), kAptOblong);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(t, 5)), 90.0);
    // replacing the entry
    EXPECT_EQ(apt_table_set_from_params(t, 5, 1, 100000, 0, 0.0, nullptr, nullptr), 5);
    EXPECT_EQ(apt_table_entry_type(t, 5), kAptRound);
    EXPECT_EQ(apt_table_set_from_params(t, 9990, 1, 100000, 0, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(apt_table_set_from_params(t, -1, 1, 100000, 0, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(apt_table_set_from_params(nullptr, 5, 1, 100000, 0, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(apt_table_highest(t), 5);
}

TEST(AptFromParams, CustomIsFoundByCapAndAngleWithinAThousandth)
{
    Table tb;
    ApertureTable* t = tb.t;
    apt_test::App app;
    LibList caps{};
    CapRec* a = cap_add(&caps, "A");
    CapRec* b = cap_add(&caps, "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 100000, 100000, 0.0, "MISSING", &caps), -1);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 100000, 100000, 0.0, nullptr, &caps), -1);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 100000, 100000, 0.0, "A", nullptr), -1);
    EXPECT_EQ(apt_table_highest(t), -1);

    int first = apt_table_find_or_add_shape(t, 6, 0, 0, 0.0, "A", &caps);
    ASSERT_GE(first, 0);
    EXPECT_EQ(apt_table_entry_cap(t, first), a);
    // sizes do not matter; the rotation within 0.001 does
    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 500000, 9, 0.0005, "A", &caps), first);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 0, 0, -0.001, "A", &caps), first);
    int turned = apt_table_find_or_add_shape(t, 6, 0, 0, 0.002, "A", &caps);
    ASSERT_GE(turned, 0);
    EXPECT_NE(turned, first);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(t, turned)), 0.002);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 0, 0, 0.0025, "A", &caps), turned);
    // another CAP at the same angle is another aperture
    int other = apt_table_find_or_add_shape(t, 6, 0, 0, 0.0, "B", &caps);
    EXPECT_NE(other, first);
    EXPECT_NE(other, turned);
    EXPECT_EQ(apt_table_entry_cap(t, other), b);
    EXPECT_EQ(apt_table_highest(t), 2);

    // the table's entries refer to the CAPs: empty it before they go
    apt_table_clear_all(t);
    cap_list_free_all(app.ptr(), &caps);
}

TEST(AptFromParams, FullTableGivesMinusOneButStillFinds)
{
    Table tb(2);
    ApertureTable* t = tb.t;
    apt_test::App app;
    LibList caps{};
    ASSERT_NE(cap_add(&caps, "A"), nullptr);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 1, 100000, 0, 0.0, nullptr, nullptr), 0);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 1, 200000, 0, 0.0, nullptr, nullptr), 1);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 1, 300000, 0, 0.0, nullptr, nullptr), -1);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 6, 0, 0, 0.0, "A", &caps), -1);
    EXPECT_EQ(apt_table_find_or_add_shape(t, 1, 200000, 0, 0.0, nullptr, nullptr), 1);
    cap_list_free_all(app.ptr(), &caps);
}

// The older aperture sections define entries from the same parameters: a
// ring keeps its hole, the used mark is set on request.
TEST(AptFromParams, DefinedEntryOfTheOlderSectionsKeepsTheHole)
{
    Table tb;
    ApertureTable* t = tb.t;
    EXPECT_EQ(apt_table_define(t, 3, 7, 900000, 300000, 0.0, 1, "", nullptr), 1);
    EXPECT_EQ(apt_table_entry_type(t, 3), kAptDonut);
    EXPECT_EQ(aptfp_inner(apt_table_get(t, 3)), 300000);
    EXPECT_EQ(apt_table_is_used(t, 3), 1);
    EXPECT_EQ(apt_table_define(t, 4, 5, 2000000, 1500000, 0.0, 0, "", nullptr), 1);
    EXPECT_EQ(aptfp_inner(apt_table_get(t, 4)), 1500000);
    EXPECT_EQ(apt_table_is_used(t, 4), 0);
    EXPECT_EQ(apt_table_define(t, 9990, 1, 100000, 0, 0.0, 0, "", nullptr), -1);
}

// The ring-like shapes of the wider set read from the same older lines keep
// both sizes: size x the outer size, size y the hole (the rectangular
// thermal's height).
TEST(AptFromParams, DefinedRingLikeShapesOfTheWiderSetKeepTheirHole)
{
    Table tb;
    ApertureTable* t = tb.t;
    const int types[] = {kAptDonutSquare, kAptThermalRound, kAptThermalSquare, kAptThermalSqRound,
                         kAptThermalRectangle};
    int index = 20;
    for (int type : types) {
        SCOPED_TRACE(type);
        ASSERT_EQ(apt_table_define(t, index, type, 900000, 300000, 0.0, 0, "", nullptr), 1);
        Aperture* a = apt_table_get(t, index);
        ASSERT_EQ(apt_type(a), type);
        EXPECT_EQ(apt_size_x(a), 900000);
        std::int32_t inner = type == kAptDonutSquare ? static_cast<AptDonut*>(a)->inner
                                                     : static_cast<AptThermal*>(a)->inner;
        EXPECT_EQ(inner, 300000);
        ++index;
    }
}

class AptFromParamsDesign : public design_test::StartedDesign {};

// A text of a stroke-font style drawn with a width is read as one drawn with
// a round aperture of 10 mil from the table.
TEST_F(AptFromParamsDesign, StrokeFontTextReadFromADesignGetsARoundAperture)
{
    app_job_reset(state);
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE aptfp.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
                             "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n"
                             "*SETTINGS\nUNIT 1\n*END_SETTINGS\n\n"
                             "*TSTYLE\n"
                             "TEXTSTYLE3 1 1000000 100000 200000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n"
                             "*END_TSTYLE\n\n"
                             "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n*END_LAYERS\n\n"
                             "*GRAPHIC\nLAYER 0\nWIDTH 152400\nAPERID -1\nFILL 128\nGR_ID 0\n"
                             "TEXT2 1 1000000 1000000 3000000 2000000 \"AB\" 0\n"
                             "*END_GRAPHIC\n\n";
    std::FILE* f = design_test::stream_of(text);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    Item* item = itm_first(dsn_item_list(state));
    ASSERT_NE(item, nullptr);
    EXPECT_LT(item->width, 0);
    ASSERT_GE(item->aperture, 0);
    EXPECT_EQ(apt_table_entry_type(state->apertures, item->aperture), kAptRound);
    EXPECT_EQ(apt_table_entry_size_x(state->apertures, item->aperture), 127000);
}

}  // namespace
