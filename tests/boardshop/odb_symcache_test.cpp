// Standard symbol names and the job's symbol-to-aperture cache: standard
// names build their apertures once per (name, rotation, mirror); other names
// go to the job's user symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "aperture_table_util.h"
#include "frame_ui_fixture.h"
#include "odb/odb_symcache.h"

namespace {

// User symbols that answer fixed indexes and count the questions.
class OdbSymFakeUsers : public OdbUserSymbols {
public:
    int dcode_for_user(const char* name, int rotation, int mirror) override
    {
        asked.push_back(std::string(name) + "/" + std::to_string(rotation) + "/" + std::to_string(mirror));
        return std::string(name) == "logo" || std::string(name) == "r10_90" ? 500 + rotation + mirror : -1;
    }
    std::vector<std::string> asked;
};

}  // namespace

TEST(OdbSymbols, StandardNames)
{
    struct Case {
        const char* name;
        int type;
        std::vector<double> params;
    };
    const Case cases[] = {
        {"r10", 18, {10}},
        {"R10", 18, {10}},
        {"s7.5", 19, {7.5}},
        {"rect20x40", 15, {20, 40}},
        {"rect20x40xr5", 17, {20, 40, 5}},
        {"rect20x40xr5x3", 17, {20, 40, 5, 3}},
        {"rect20x40xc5", 16, {20, 40, 5}},
        {"rect20x40xq5", 0, {}},
        {"donut_r30x20", 4, {30, 20}},
        {"donut_s30x20", 5, {30, 20}},
        {"oval_h10x5", 14, {10, 5}},
        {"hole10xpx1x2", 9, {10, 1, 2}},
        {"moire1x2x3x4x5x6", 10, {1, 2, 3, 4, 5, 6}},
        {"thr80x60x45x4x10", 25, {80, 60, 45, 4, 10}},
        {"rc_ths100x60x45x4x10x10", 23, {100, 60, 45, 4, 10, 10}},
        {"tri40x30", 27, {40, 30}},
        {"r10_0", 18, {10}},
        {"r10_90", 0, {}},
        {"null", 11, {}},
        {"NULL5", 11, {}},
        {"r10.5", 18, {10.5}},
        // a number run that is no number, or a name with a size missing, is
        // no standard name (cut or damaged): it can only be a user symbol
        {"r1.2.3", 0, {}},
        {"r.", 0, {}},
        {"oval20", 0, {}},
        {"rect20", 0, {}},
        {"donut_r30", 0, {}},
        {"thr80x60x45x4", 0, {}},
        {"r-10", 0, {}},
        {"logo", 0, {}},
        {"", 0, {}},
        {"rect1x2x3x4x5x6x7", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double params[kOdbSymbolParams] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(c.type, parse_standard(c.name, params));
        for (int i = 0; i < kOdbSymbolParams; ++i)
            EXPECT_DOUBLE_EQ(i < int(c.params.size()) ? c.params[size_t(i)] : 0.0, params[i]) << i;
    }
}

TEST(OdbSymbols, CacheMakesEachCombinationOnce)
{
    apt_test::App app;
    apt_tbl::Table tb;
    OdbSymFakeUsers users;
    OdbSymbolCache cache(app.ptr(), tb.t, &users);

    EXPECT_EQ(-1, cache.dcode_for("", 0, 0, 0));
    const int round = cache.dcode_for("r10", 0, 0, 10);
    ASSERT_GE(round, 0);
    EXPECT_EQ(kAptRound, apt_type(apt_table_get(tb.t, round)));
    const int highest = apt_table_highest(tb.t);
    // the same combination, any case: from the cache, the table untouched
    EXPECT_EQ(round, cache.dcode_for("R10", 0, 0, 11));
    EXPECT_EQ(highest, apt_table_highest(tb.t));
    EXPECT_EQ(1, cache.entries.count());
    // another rotation is another entry
    const int turned = cache.dcode_for("rect20x40", 90, 0, 12);
    ASSERT_GE(turned, 0);
    EXPECT_NE(round, turned);
    EXPECT_EQ(2, cache.entries.count());
    EXPECT_TRUE(users.asked.empty());

    // user symbols: asked once per combination; an unknown one is not remembered
    EXPECT_EQ(500, cache.dcode_for("logo", 0, 0, 0));
    EXPECT_EQ(591, cache.dcode_for("logo", 90, 1, 0));
    EXPECT_EQ(591, cache.dcode_for("LOGO", 90, 1, 0));
    EXPECT_EQ(590, cache.dcode_for("r10_90", 90, 0, 0));
    EXPECT_EQ(-1, cache.dcode_for("nothing", 0, 0, 0));
    EXPECT_EQ(-1, cache.dcode_for("nothing", 0, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"logo/0/0", "logo/90/1", "r10_90/90/0", "nothing/0/0", "nothing/0/0"}),
              users.asked);
    EXPECT_EQ(5, cache.entries.count());

    // without user symbols a name that is not standard has no aperture
    OdbSymbolCache bare(app.ptr(), tb.t, nullptr);
    EXPECT_EQ(-1, bare.dcode_for("logo", 0, 0, 0));
}

// A standard name with "_<angle>" (how the writer names a standard aperture
// turned by an angle that is no quarter turn) is that aperture turned, when
// no user symbol has the name; a user symbol of the name comes first.
TEST(OdbSymbols, TurnedStandardNameWithoutAUserSymbolIsTheTurnedAperture)
{
    struct Case {
        const char* name;
        int type;
        int turn;
        std::vector<double> params;
    };
    const Case cases[] = {
        {"oval60x40_30", 13, 30, {60, 40}},
        {"s62.9921_330", 19, 330, {62.9921}},
        {"oval60x40_0", 0, 0, {}},
        {"oval60x40", 0, 0, {}},
        {"rect20x40xq5_30", 0, 30, {}},
        {"logo_30", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double params[kOdbSymbolParams] = {9, 9, 9, 9, 9, 9};
        int turn = -1;
        EXPECT_EQ(c.type, parse_standard_turned(c.name, params, &turn));
        EXPECT_EQ(c.turn, turn);
        for (int i = 0; i < kOdbSymbolParams; ++i)
            EXPECT_DOUBLE_EQ(i < int(c.params.size()) ? c.params[size_t(i)] : 0.0, params[i]) << i;
        if (c.turn != 0)
            EXPECT_EQ(0, parse_standard(c.name, params));
    }

    apt_test::App app;
    apt_tbl::Table tb;
    OdbSymFakeUsers users;
    OdbSymbolCache cache(app.ptr(), tb.t, &users);
    const int turned = cache.dcode_for("oval60x40_30", 0, 0, 25);
    ASSERT_GE(turned, 0);
    Aperture* a = apt_table_get(tb.t, turned);
    EXPECT_EQ(kAptOblong, apt_type(a));
    EXPECT_NEAR(30.0, apt_rotation(a), 1e-9);
    EXPECT_EQ(25, apt_dcode_of_index(turned));
    // a quarter turn of the feature adds to the name's angle
    const int more = cache.dcode_for("oval60x40_30", 90, 0, 26);
    ASSERT_GE(more, 0);
    EXPECT_NEAR(120.0, apt_rotation(apt_table_get(tb.t, more)), 1e-9);
    // the user symbol of that name is asked first, and wins
    EXPECT_EQ(590, cache.dcode_for("r10_90", 90, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"oval60x40_30/0/0", "oval60x40_30/90/0", "r10_90/90/0"}), users.asked);
}
