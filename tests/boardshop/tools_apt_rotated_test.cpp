// Turned and mirrored apertures and padstacks: round shapes keep their
// D-code, rotations wrap, full tables answer -1 (padstacks null), and custom
// aperture names are made unique with a digit, then "OVF".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "aperture/table/apt_table.h"
#include "design/footprint.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

// Gives each test the design's layers 0 and 1 and an emptied padstack table, with helpers to
// register an aperture and to read an entry's angle back by index.
class ToolsAptRotated : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        // The padstack tests take slot 0 of this table with pst_nth and set in_use themselves, so
        // the table has to be reset before each one.
        pst_reset_all(state->padstack_tables[0]);
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
    }
    void TearDown() override
    {
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // The aperture built here is only a search key: the table answers with the index of an equal
    // entry or of a newly added one, and the key is deleted. Tests therefore hold indexes, never
    // this pointer.
    int aperture(int type, std::int32_t x, std::int32_t y, double rotation = 0.0)
    {
        Aperture* a = apt_create(type);
        apt_set_size_x(a, x);
        // A y of 0 means "leave the second size alone", which is how the round shapes are made
        // from one size.
        if (y)
            apt_set_size_y(a, y);
        apt_set_rotation(a, rotation);
        const int index = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        return index;
    }
    double rotation(int index) { return apt_rotation(apt_table_get(state->apertures, index)); }
    LibList* caps() { return cap_library(state, 0); }
};

constexpr std::int32_t kRotMil = 12700;

TEST_F(ToolsAptRotated, RoundShapesKeepTheirDcodeAtAnyAngle)
{
    const int round = aperture(1, 10 * kRotMil, 0);
    ASSERT_GE(round, 0);
    for (double a : {0.0, 30.0, 90.0, 217.5, -45.0})
        EXPECT_EQ(apt_rotated_index(state, round, a), round) << a;
}

TEST_F(ToolsAptRotated, RotationsWrapAndAreFoundOnceAdded)
{
    const int rect = aperture(3, 10 * kRotMil, 30 * kRotMil, 350.0);
    ASSERT_GE(rect, 0);
    // The "existing" form only searches. It answers -1 until the plain form has added the turned
    // entry, so the order of these two calls matters.
    EXPECT_EQ(apt_rotated_index_existing(state, rect, 20.0), -1);
    const int turned = apt_rotated_index(state, rect, 20.0);
    ASSERT_GE(turned, 0);
    EXPECT_NE(turned, rect);
    // 350 + 20 = 370, which wraps to 10.
    EXPECT_NEAR(rotation(turned), 10.0, 1e-9);
    // the same again: the entry now in the table
    EXPECT_EQ(apt_rotated_index(state, rect, 20.0), turned);
    EXPECT_EQ(apt_rotated_index_existing(state, rect, 20.0), turned);
    // an aperture at 10 degrees already there is what 350 + 20 finds
    const int at10 = aperture(3, 10 * kRotMil, 30 * kRotMil, 10.0);
    EXPECT_EQ(at10, turned);

    // The copy is the caller's to delete. A full turn back gives 350 - 360 = -10, which wraps to
    // 350 again.
    Aperture* copy = apt_rotated_copy(state, rect, -360.0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(apt_rotation(copy), 350.0, 1e-9);
    apt_delete(copy);
    EXPECT_EQ(apt_rotated_copy(state, -1, 10.0), nullptr);
    EXPECT_EQ(apt_rotated_index(state, -1, 10.0), -1);
}

TEST_F(ToolsAptRotated, MirrorsByOperationAndTransformsMirrorFirst)
{
    const int rect = aperture(3, 10 * kRotMil, 30 * kRotMil, 30.0);
    ASSERT_GE(rect, 0);
    struct Mir {
        const char* name;
        int op;
        int flag;  // the aperture's own mirror flag, -1 for none
    } cases[] = {{"op 6", 6, 0}, {"op 7", 7, 1}, {"op 2 leaves it", 2, -1}};
    // The mirrored index is asked for first, since that call adds the entry. The lookup of the
    // separately mirrored clone must then find the same one.
    for (const Mir& c : cases) {
        const int got = apt_mirrored_index(state, rect, c.op);
        if (c.flag < 0) {
            EXPECT_EQ(got, rect) << c.name;
            continue;
        }
        Aperture* expected = apt_clone(apt_table_get(state->apertures, rect));
        apt_mirror(expected, state, c.flag);
        EXPECT_EQ(got, apt_table_find(state->apertures, expected)) << c.name;
        apt_delete(expected);
    }
    // An index with no aperture behind it comes back unchanged here, whereas turning index -1
    // answers -1.
    EXPECT_EQ(apt_mirrored_index(state, 99999, 6), 99999);
    // code 1 turns 30 into 150, then 20 more
    const int both = apt_transformed_index(state, rect, 20.0, 1);
    ASSERT_GE(both, 0);
    // The order shows in the number: mirroring first gives 150 + 20 = 170, while turning first
    // would give 50, mirrored to 130.
    EXPECT_EQ(both, apt_rotated_index(state, apt_mirrored_index(state, rect, 6), 20.0));
    EXPECT_NEAR(rotation(both), 170.0, 1e-9);
    EXPECT_EQ(apt_transformed_index(state, rect, 0.0, 0), rect);
}

TEST_F(ToolsAptRotated, FullTablesAnswerMinusOneAndNoPadstack)
{
    ApertureTable* own = state->apertures;
    // The design's own table is swapped for one with a single slot. The rectangle fills it, so an
    // entry at any other angle has no room.
    ApertureTable* small = apt_table_new();
    apt_table_init(small, 1);
    state->apertures = small;
    const int rect = aperture(3, 10 * kRotMil, 30 * kRotMil, 0.0);
    ASSERT_EQ(rect, 0);
    EXPECT_EQ(apt_rotated_index(state, rect, 30.0), -1);
    EXPECT_EQ(apt_transformed_index(state, rect, 30.0, 2), -1);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, rect);
    p->in_use = 1;
    // One layer that cannot be turned fails the whole padstack, and the source keeps its D-code.
    EXPECT_EQ(pst_rotated(state, p, 30.0, 0), nullptr);
    EXPECT_EQ(pst_dcode_of_layer(p, top), rect);
    // The design gets its own table back before the small one is released, so state never points
    // at a released table.
    state->apertures = own;
    apt_table_release(small);
    small->ops->destroy(small, 1);
}

TEST_F(ToolsAptRotated, PadstacksTurnLayerByLayer)
{
    const int round = aperture(1, 20 * kRotMil, 0);
    const int rect = aperture(3, 10 * kRotMil, 30 * kRotMil);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, round);
    pst_set_layer_dcode(p, bottom, round);
    pst_set_name(p, "RND");
    p->in_use = 1;
    // unturned within a thousandth, and round layers never turn
    for (double a : {0.0005, 360.0, 90.0})
        EXPECT_EQ(pst_rotated(state, p, a, 0), p) << a;

    // With a rectangle on one layer the same 90 degrees now needs a second padstack, in which the
    // round layer still keeps its D-code.
    pst_set_layer_dcode(p, bottom, rect);
    Padstack* turned = pst_rotated(state, p, 90.0, 0);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(turned, p);
    EXPECT_EQ(pst_dcode_of_layer(turned, top), round);
    const int d = pst_dcode_of_layer(turned, bottom);
    EXPECT_NE(d, rect);
    EXPECT_NEAR(rotation(d), 90.0, 1e-9);
    // Asking again finds the padstack made above instead of filling another slot.
    EXPECT_EQ(pst_rotated(state, p, 90.0, 0), turned);
    // the rotation wraps: 270 + 180 is a turn of 90
    EXPECT_EQ(pst_rotated(state, p, 450.0, 0), turned);
}

TEST_F(ToolsAptRotated, CapNamesTakeADigitThenOverflow)
{
    LibList* list = caps();
    ASSERT_NE(list, nullptr);
    char name[kCapNameBytes];
    std::snprintf(name, sizeof name, "N");
    // The name is rewritten in place, so each case checks the buffer as well as the null result. A
    // free name stays as it is.
    EXPECT_EQ(cap_unique_name(list, name), nullptr);
    EXPECT_STREQ(name, "N");
    cap_add(list, "N");
    cap_add(list, "N0");
    EXPECT_EQ(cap_unique_name(list, name), nullptr);
    EXPECT_STREQ(name, "N1");

    // 32 characters: the digit replaces the last one
    const std::string long_name(32, 'L');
    cap_add(list, long_name.c_str());
    // Takes all ten names that 31 letters and a digit can form, which leaves only the fallback.
    for (int d = 0; d <= 9; ++d)
        cap_add(list, (long_name.substr(0, 31) + char('0' + d)).c_str());
    std::snprintf(name, sizeof name, "%s", long_name.c_str());
    EXPECT_EQ(cap_unique_name(list, name), nullptr);
    EXPECT_STREQ(name, "OVF");
    // The fallback goes through the same search: once "OVF" is taken it gets a digit too.
    cap_add(list, "OVF");
    std::snprintf(name, sizeof name, "%s", long_name.c_str());
    EXPECT_EQ(cap_unique_name(list, name), nullptr);
    EXPECT_STREQ(name, "OVF0");

    // 31 characters: the digit goes after it
    const std::string shorter(31, 'S');
    cap_add(list, shorter.c_str());
    std::snprintf(name, sizeof name, "%s", shorter.c_str());
    EXPECT_EQ(cap_unique_name(list, name), nullptr);
    EXPECT_EQ(std::string(name), shorter + "0");
}

TEST_F(ToolsAptRotated, CapsForAShapeAreNamedFromItsSizesAndAngle)
{
    state->settings->unit_system = 0;  // mils
    state->settings->resolution = 1;
    // The angle is rounded to whole degrees in the name, so 44.6 reads A45.
    CapRec* a = cap_new_for_shape(state, 3, 10 * kRotMil, 20 * kRotMil, 44.6);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "ReX10Y20A45");
    CapRec* b = cap_new_for_shape(state, 3, 10 * kRotMil, 20 * kRotMil, 45.0);
    ASSERT_NE(b, nullptr);
    // This is A45 followed by the digit 0, not an angle of 450: the true 45 degrees gives the text
    // that the first shape already took.
    EXPECT_STREQ(b->name, "ReX10Y20A450");
    EXPECT_EQ(cap_find(caps(), "ReX10Y20A45"), a);
}

}  // namespace
