// Building apertures into the table from ODB++ standard symbols, universal
// shape codes and line texts; the edit_aperture@, set_aperture@ and
// del_aperture@ commands; a merge table's set of an equal aperture owned
// once (the sanitizer build sees a double free).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "aperture_shape_util.h"
#include "aperture_table_util.h"
#include "frame_ui_fixture.h"

namespace {

using apt_tbl::put;

// Database units in one mil. The standard symbol builder takes mils while the table stores
// database units, so a parameter of 25 is expected back as 25 * 12700 = 317500.
constexpr std::int32_t kBldMil = 12700;

// One row of the standard symbol table. All six parameters are passed on each call, so a shape
// that needs fewer leaves zeros at the end. When want_type is 0 the sizes are not looked at.
struct BldStdCase {
    const char* name;
    int code;
    double p[6];
    int want_type;  // 0: refused
    std::int32_t want_x, want_y;
};

// Parameters in mils (the state's unit); sizes come back in database units.
const BldStdCase kBldStdCases[] = {
    {"butterfly", 1, {40, 0, 0, 0, 0, 0}, kAptButterfly, 40 * kBldMil, 40 * kBldMil},
    {"diamond", 3, {30, 50, 0, 0, 0, 0}, kAptDiamond, 30 * kBldMil, 50 * kBldMil},
    {"donut", 4, {60, 30, 0, 0, 0, 0}, kAptDonut, 60 * kBldMil, 60 * kBldMil},
    {"ellipse", 6, {80, 40, 0, 0, 0, 0}, kAptEllipse, 80 * kBldMil, 40 * kBldMil},
    {"no shape for code 9", 9, {10, 10, 0, 0, 0, 0}, 0, 0, 0},
    {"no shape for code 11", 11, {10, 10, 0, 0, 0, 0}, 0, 0, 0},
    {"oblong", 13, {70, 30, 0, 0, 0, 0}, kAptOblong, 70 * kBldMil, 30 * kBldMil},
    {"rectangle", 15, {70, 30, 0, 0, 0, 0}, kAptRectangle, 70 * kBldMil, 30 * kBldMil},
    {"rounded rectangle", 17, {70, 30, 5, 15, 0, 0}, kAptRectRounded, 70 * kBldMil, 30 * kBldMil},
    {"round", 18, {25, 0, 0, 0, 0, 0}, kAptRound, 25 * kBldMil, 25 * kBldMil},
    {"square", 19, {25, 0, 0, 0, 0, 0}, kAptSquare, 25 * kBldMil, 25 * kBldMil},
    {"round thermal", 25, {80, 60, 45, 4, 10, 0}, kAptThermalRound, 80 * kBldMil, 80 * kBldMil},
    {"rectangular thermal", 23, {100, 60, 45, 4, 10, 10}, kAptThermalRectangle, 100 * kBldMil, 60 * kBldMil},
    {"triangle", 27, {40, 30, 0, 0, 0, 0}, kAptTriangle, 40 * kBldMil, 30 * kBldMil},
    {"beyond the codes", 28, {40, 30, 0, 0, 0, 0}, 0, 0, 0},
};

// Each row gets an empty table and asks for no D-code (the last argument is 0), so a shape that is
// built must land in entry 0. A refused code must return -1 and also leave the table empty, which
// the highest index of -1 shows.
TEST(AptBuilders, StandardSymbolsBuildTheirShapes)
{
    apt_test::App app;
    for (const BldStdCase& c : kBldStdCases) {
        apt_tbl::Table tb;
        int index = apt_table_add_std_symbol(tb.t, app.ptr(), c.code, c.p, 0.0, 0, 0);
        if (!c.want_type) {
            EXPECT_EQ(index, -1) << c.name;
            EXPECT_EQ(apt_table_highest(tb.t), -1) << c.name;
            continue;
        }
        // An assertion, not an expectation, because the index is used for the lookup below. A
        // failure ends the whole loop, so later rows are not reported.
        ASSERT_EQ(index, 0) << c.name;
        Aperture* a = apt_table_get(tb.t, index);
        EXPECT_EQ(apt_type(a), c.want_type) << c.name;
        EXPECT_EQ(apt_size_x(a), c.want_x) << c.name;
        EXPECT_EQ(apt_size_y(a), c.want_y) << c.name;
    }
}

// Fixes the order of the thermal's parameters: outer size, inner size, spoke angle, spoke count,
// gap. The angle is given in degrees and stored in hundredths, so 30 becomes 3000, while the 12
// mil gap becomes 152400 units.
TEST(AptBuilders, StandardSymbolThermalTakesAngleCountGapAndFlag)
{
    apt_test::App app;
    apt_tbl::Table tb;
    const double p[6] = {80, 60, 30, 3, 12, 0};
    int index = apt_table_add_std_symbol(tb.t, app.ptr(), 21, p, 0.0, 0, 0);
    ASSERT_EQ(index, 0);
    auto* t = static_cast<AptThermalSquare*>(apt_table_get(tb.t, index));
    EXPECT_EQ(t->type(), kAptThermalSquare);
    EXPECT_EQ(t->inner, 60 * kBldMil);
    EXPECT_EQ(t->spoke, 3000);
    EXPECT_EQ(t->spokes, 3);
    EXPECT_EQ(t->gap, 12 * kBldMil);
    EXPECT_EQ(t->square_ends, 0);
    // Code 22 gets the same parameters as 21 and differs only in square_ends. Index 1 shows that
    // the flag takes part in the comparison; an aperture equal to entry 0 would have been found
    // there and given 0.
    EXPECT_EQ(apt_table_add_std_symbol(tb.t, app.ptr(), 22, p, 0.0, 0, 0), 1) << "the flag makes another shape";
    EXPECT_EQ(static_cast<AptThermalSquare*>(apt_table_get(tb.t, 1))->square_ends, 1);
}

// The last argument is a D-code, and D10 is index 0, so D15 means index 5. A free entry is used as
// asked. An entry holding something else is left alone, and the new shape goes to the first free
// one.
TEST(AptBuilders, StandardSymbolAtItsDcodeOrElsewhere)
{
    apt_test::App app;
    apt_tbl::Table tb;
    const double p[6] = {25, 0, 0, 0, 0, 0};
    // D15 of an empty table is index 5
    EXPECT_EQ(apt_table_add_std_symbol(tb.t, app.ptr(), 18, p, 0.0, 0, 15), 5);
    EXPECT_EQ(apt_table_entry_type(tb.t, 5), kAptRound);

    apt_tbl::Table held;
    put(held.t, 5, apt_tbl::square(100000));
    // Entry 5 holds a square, so the round goes to entry 0. The repeated call below must return 0
    // too: a second copy would have taken entry 1. The highest index stays 5 because nothing is
    // added above the square.
    int index = apt_table_add_std_symbol(held.t, app.ptr(), 18, p, 0.0, 0, 15);
    EXPECT_EQ(index, 0) << "added in the first free entry, D15's square kept";
    EXPECT_EQ(apt_table_entry_type(held.t, 5), kAptSquare);
    EXPECT_EQ(apt_table_add_std_symbol(held.t, app.ptr(), 18, p, 0.0, 0, 15), 0) << "found again";
    EXPECT_EQ(apt_table_highest(held.t), 5);
}

// The moire's parameters run ring width, line width, ring count, ring gap, line length, angle. Its
// turn comes from the sixth one, 30, stored as 360 - 30 = 330; the 12.0 passed as the call's
// rotation does not show in the result.
TEST(AptBuilders, StandardSymbolMoireTakesItsOwnAngleAndMirrors)
{
    apt_test::App app;
    apt_tbl::Table tb;
    const double p[6] = {5, 10, 3, 4, 200, 30};
    int index = apt_table_add_std_symbol(tb.t, app.ptr(), 10, p, 12.0, 0, 0);
    ASSERT_EQ(index, 0);
    auto* m = static_cast<AptMoire*>(apt_table_get(tb.t, index));
    EXPECT_EQ(m->ring_width_, 5 * kBldMil);
    EXPECT_EQ(m->ring_gap_, 4 * kBldMil);
    EXPECT_EQ(m->ring_count_, 3);
    EXPECT_EQ(m->line_width_, 10 * kBldMil);
    EXPECT_EQ(m->line_length_, 200 * kBldMil);
    EXPECT_DOUBLE_EQ(apt_rotation(m), 330.0);

    // mirrored across the x axis after the turn: a bullet turned 30 degrees
    // ends turned -30 (330)
    const double q[6] = {40, 30, 0, 0, 0, 0};
    int plain = apt_table_add_std_symbol(tb.t, app.ptr(), 14, q, 30.0, 0, 0);
    int mirrored = apt_table_add_std_symbol(tb.t, app.ptr(), 14, q, 30.0, 1, 0);
    ASSERT_GE(mirrored, 0);
    EXPECT_NE(plain, mirrored) << "a mirrored bullet is another shape";
    EXPECT_NE(apt_rotation(apt_table_get(tb.t, mirrored)), 30.0);
}

// The universal builder takes database units and a table index, not mils and a D-code. With a hole
// size of 0 the inner size becomes three quarters of the outer one, 1000000 * 3 / 4 = 750000, and
// the spoke angle is 4500, or 45 degrees. apt_add_universal takes the application before the
// table, the other way round from apt_table_add_universal.
TEST(AptBuilders, UniversalThermalWithoutHoleTakesThreeQuarters)
{
    apt_test::App app;
    apt_tbl::Table tb;
    const std::int32_t p[6] = {1000000, 0, 0, 0, 0, 0};
    char message[kAptTextBytes] = "";
    EXPECT_EQ(apt_table_add_universal(tb.t, app.ptr(), 50, p, 0.0, 3, message), 3);
    auto* t = static_cast<AptThermal*>(apt_table_get(tb.t, 3));
    EXPECT_EQ(t->type(), kAptThermal);
    EXPECT_EQ(t->outer, 1000000);
    EXPECT_EQ(t->inner, 750000);
    EXPECT_EQ(t->spoke, 4500);
    // the same again with index 3 taken: found, not stored twice
    EXPECT_EQ(apt_add_universal(app.ptr(), tb.t, 50, p, 0.0, 7, message), 7) << "entry 7 is free, stored there";
    // Entries 3 and 7 are taken by now, so the first free entry is 0. Asking for an occupied index
    // is no error: the call returns the index really used, and a caller must go by that.
    const std::int32_t round[6] = {500000, 0, 0, 0, 0, 0};
    EXPECT_EQ(apt_table_add_universal(tb.t, app.ptr(), 47, round, 0.0, 3, message), 0)
        << "entry 3 holds the thermal: the round goes to the first free entry";
}

// The first four cases are refused for their code. The last two use 47, which the test above
// builds without trouble, so there it is the index, too high or negative, that is refused. The
// caller supplies the message buffer.
TEST(AptBuilders, UniversalRefusalsGiveTheirMessages)
{
    apt_test::App app;
    apt_tbl::Table tb;
    const std::int32_t p[6] = {500000, 250000, 0, 0, 0, 0};
    struct {
        int code, index;
        const char* message;
    } cases[] = {
        {55, 0, "Universal Format not supported"},  {76, 0, "Universal Format not supported"},
        {46, 0, "Universal Format not supported"},  {87, 0, "Universal Format not supported"},
        {47, 9990, "Incorrect Aper Id"},            {47, -1, "Incorrect Aper Id"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a text left by the case before cannot satisfy the comparison.
        char message[kAptTextBytes] = "";
        EXPECT_EQ(apt_table_add_universal(tb.t, app.ptr(), c.code, p, 0.0, c.index, message), -1) << c.code;
        EXPECT_STREQ(message, c.message) << c.code;
    }
    // a shape that refuses its own parameters says why
    const std::int32_t bad[6] = {100000, 300000, 0, 0, 0, 0};
    // The second size, 300000, is larger than the first, 100000, which code 52 does not accept.
    // The wording belongs to the shape, so the test asks only for some text. The final check on
    // the highest index covers the refusals of the loop as well, since they share this table.
    char message[kAptTextBytes] = "";
    EXPECT_EQ(apt_table_add_universal(tb.t, app.ptr(), 52, bad, 0.0, 0, message), -1);
    EXPECT_NE(std::string(message), "");
    EXPECT_EQ(apt_table_highest(tb.t), -1);
}

// Unlike the standard symbols, whose angle is in degrees, these codes pass the angle through
// unscaled. 4510 is 45.1 degrees, a value that would show any rounding to whole degrees. The gap
// likewise stays 100000.
TEST(AptBuilders, UniversalSpokedThermalsTakeHundredthsOfADegree)
{
    apt_test::App app;
    apt_tbl::Table tb;
    const std::int32_t p[6] = {1000000, 600000, 4510, 4, 100000, 0};
    char message[kAptTextBytes] = "";
    ASSERT_EQ(apt_table_add_universal(tb.t, app.ptr(), 78, p, 0.0, 0, message), 0) << message;
    auto* t = static_cast<AptThermalRound*>(apt_table_get(tb.t, 0));
    EXPECT_EQ(t->type(), kAptThermalRound);
    EXPECT_EQ(t->spoke, 4510);
    EXPECT_EQ(t->square_ends, 0);
    EXPECT_EQ(t->gap, 100000);
}

// A table whose file indices redirect: its set deletes an equal aperture it
// is given, so the builders must not delete it again.
TEST(AptBuilders, MergeTableSetOfAnEqualApertureIsOwnedOnce)
{
    // A bare state of its own, without a fixture, so the test must create the table here and
    // destroy it at the end.
    std::unique_ptr<AppState> app = std::make_unique<AppState>();
    app->apertures = apt_table_new();
    apt_table_init(app->apertures, 9990);
    ApertureTable* t = app->apertures;
    // This must be in place before the merge begins: the parameters set later, type 1 and size
    // 635000, build an aperture equal to this one, which is the case under test.
    put(t, 2, apt_tbl::round(635000));
    ASSERT_EQ(apt_table_begin_merge(app.get()), 1);
    t = app->apertures;  // the merge table wraps the entries
    EXPECT_EQ(apt_table_set_from_params(t, 2, 1, 635000, 0, 0.0, nullptr, nullptr), 2);
    EXPECT_EQ(apt_table_entry_type(t, 2), kAptRound);
    apt_table_end_merge(app.get());
    // The merge put another table in app->apertures, so the pointer is read again after the end
    // just as it was after the beginning. The old value must not be used for the release.
    t = app->apertures;
    apt_table_release(t);
    t->ops->destroy(t, 1);
}

// For the commands that need a full application state. The aperture table belongs to that state,
// so it is emptied before and after each test to keep entries from leaking into the next one.
class AptBuildersUi : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_table_reset(state->apertures);
        // With unit system 0 the line texts are read in mils, which is why "Round d:20" is
        // expected as 20 * 12700 = 254000.
        state->settings->unit_system = 0;
    }
    void TearDown() override
    {
        apt_table_reset(state->apertures);
        // The edit_aperture@ test switches this on; left set, it would let later tests act as if a
        // macro were running.
        state->command->macro_running = 0;
        frame_ui::Fixture::TearDown();
    }
};

TEST_F(AptBuildersUi, SetApertureStoresTheLineAtItsDcode)
{
    ApertureTable* t = state->apertures;
    // D12 is index 2
    EXPECT_EQ(mc_set_aperture(state, t, 12, "Round d:20"), 2);
    EXPECT_EQ(apt_table_entry_type(t, 2), kAptRound);
    EXPECT_EQ(apt_size_x(apt_table_get(t, 2)), 20 * kBldMil);
    // the same aperture again: the entry keeps one of them, nothing leaks
    EXPECT_EQ(mc_set_aperture(state, t, 12, "Round d:20"), 2);
    // Returns -1 like an error but shows no box, and the entry keeps the 20 mil round.
    EXPECT_EQ(mc_set_aperture(state, t, 12, "   "), -1) << "a blank line is silent";
    EXPECT_EQ(apt_size_x(apt_table_get(t, 2)), 20 * kBldMil);

    plat::expect_box("Error in Aperture", plat::IDOK);
    // D-codes begin at 10, so 9 has no entry. The answer to the box is queued beforehand because
    // the box opens inside this call, and its text must quote the line that was refused.
    EXPECT_EQ(mc_set_aperture(state, t, 9, "Round d:20"), -1);
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_EQ(plat::ui_log().back().text, "set_aperture@ has an error: \n Round d:20");
}

// Takes a D-code, so 15 clears index 5. The entry then reads as undefined and no longer counts for
// the highest index, which drops to -1.
TEST_F(AptBuildersUi, DelApertureClearsTheDcodesEntry)
{
    ApertureTable* t = state->apertures;
    put(t, 5, apt_tbl::round(635000));
    EXPECT_EQ(mc_del_aperture(t, 15), 1);
    EXPECT_TRUE(apt_table_is_undefined(apt_table_get(t, 5)));
    EXPECT_EQ(apt_table_highest(t), -1);
}

// This command addresses the entry by its index, 3, not by a D-code. Outside a macro it returns -1
// and changes nothing.
TEST_F(AptBuildersUi, EditApertureActsOnlyInAMacro)
{
    ApertureTable* t = state->apertures;
    put(t, 3, apt_tbl::square(100000));
    // A turn other than 0, so that a rotation kept by the edit can be told from a fresh
    // aperture's.
    apt_set_rotation(apt_table_get(t, 3), 30.0);
    state->command->macro_running = 0;
    EXPECT_EQ(mc_edit_aperture(state, 3, 1, 500000, 0, "", nullptr), -1);
    EXPECT_EQ(apt_table_entry_type(t, 3), kAptSquare);

    state->command->macro_running = 1;
    // the classic shapes keep the rotation the entry has
    EXPECT_EQ(mc_edit_aperture(state, 3, 2, 500000, 0, "", nullptr), 3);
    EXPECT_EQ(apt_size_x(apt_table_get(t, 3)), 500000);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(t, 3)), 30.0);
    EXPECT_EQ(mc_edit_aperture(state, 3, 30, 500000, 0, "", nullptr), -1);

    // a shape the command cannot make asks whether to stop, changing nothing
    plat::expect_box("Macro Error", plat::IDNO);
    EXPECT_EQ(mc_edit_aperture(state, 3, 12, 100000, 50000, "", nullptr), -1);
    EXPECT_EQ(apt_size_x(apt_table_get(t, 3)), 500000);
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_EQ(plat::ui_log().back().caption, "Macro Error");

    // Type 29 clears the entry and returns 1, not the index, unlike the types that build a shape.
    EXPECT_EQ(mc_edit_aperture(state, 3, 29, 0, 0, "", nullptr), 1);
    EXPECT_TRUE(apt_table_is_undefined(apt_table_get(t, 3)));
}

// This variant works on the table it is handed and takes the rotation and the CAP list as
// arguments. The documents and the design are set up first because the CAP library is fetched from
// the state.
TEST_F(AptBuildersUi, EditApertureExTakesTheAngleAndTheDesignsCaps)
{
    app_editor_docs_create(state);
    state->design = app_design();
    ApertureTable* t = state->apertures;
    LibList* caps = cap_library(state, 0);
    ASSERT_NE(caps, nullptr);
    CapRec* cap = cap_add(caps, "BLDPAD");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(mc_edit_aperture_ex(t, 4, 6, 0, 0, 12.5, "BLDPAD", caps), 4);
    EXPECT_EQ(apt_cap(apt_table_get(t, 4)), cap);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(t, 4)), 12.5);
    // The table goes first: entry 4 still points at the CAP that the next line deletes.
    apt_table_reset(t);
    cap_delete(state, caps, cap, 1);
}

}  // namespace
