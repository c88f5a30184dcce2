// A step's profile (read, written, made the board outline through a
// placement, made from an outline) and a wheel's dcodes file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "odb/odb_profile.h"
#include "design_fixture.h"
#include "odb_test_util.h"

namespace {

std::vector<std::pair<int, int>> odb_profile_vertices(ListHead* list)
{
    std::vector<std::pair<int, int>> out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.emplace_back(vtx_location(v).x, vtx_location(v).y);
    return out;
}

class OdbProfileDesign : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        if (ListHead* stored = dsn_outline(state)) {
            vtx_list_free(stored, 1);
            state->design->words[33] = nullptr;
        }
        design_test::StartedDesign::TearDown();
    }
};

constexpr int kOdbProfileInch = 12700000;

}  // namespace

TEST(OdbProfile, ReadKeepsTheLastFeatureAndWritesItBack)
{
    OdbProfile profile;
    OdbErrorLog log;
    odb_test::read_lines(&profile, "#\nL 0 0 1 1 0 P 0\nS P 0\nOB 0 0 I\nOS 2 0\nOS 2 1\nOE\nSE\nX 1\n", &log);
    EXPECT_EQ(std::vector<std::string>{"LINE: 9; Unknown record type \"X\""}, odb_test::log_errors(log));
    ASSERT_NE(nullptr, profile.feature);
    EXPECT_TRUE(profile.feature->IsSurface());
    EXPECT_EQ(nullptr, profile.feature->owner);
    EXPECT_EQ(6, profile.LineCount());  // three comments, S, one contour, SE
    const std::string written = odb_test::write_lines(&profile);
    EXPECT_EQ("#\n#Layer features\n#\nS P 0\nOB 0.0000 0.0000 I\nOS 2.0000 0.0000\nOS 2.0000 1.0000\nOE\nSE\n",
              written);
    std::unique_ptr<OdbRecord> copy(profile.Clone());
    EXPECT_EQ(written, odb_test::write_lines(copy.get()));

    OdbProfile empty;
    EXPECT_EQ(0, empty.LineCount());
    EXPECT_EQ("", odb_test::write_lines(&empty));
    EXPECT_EQ(0, empty.ProfileToDesign(nullptr, nullptr));
}

TEST_F(OdbProfileDesign, FourSegmentsGiveAFiveVertexOutlineMovedByThePlacement)
{
    OdbProfile profile;
    odb_test::read_lines(&profile, "S P 0\nOB 0 0 I\nOS 1 0\nOC 1 1 1 0.5 N\nOS 0 1\nOS 0 0\nOE\nSE\n");
    OdbPlacement placement;
    placement.transform = new OdbTransform;
    placement.transform->rotate(90);
    placement.origin_x = 100;
    placement.origin_y = 200;
    ASSERT_EQ(1, profile.ProfileToDesign(state, &placement));
    // (x, y) turned to (-y, x), then moved by the origin; the arc gives its end only
    const std::vector<std::pair<int, int>> expected = {{100, 200},
                                                       {100, 200 + kOdbProfileInch},
                                                       {100 - kOdbProfileInch, 200 + kOdbProfileInch},
                                                       {100 - kOdbProfileInch, 200},
                                                       {100, 200}};
    EXPECT_EQ(expected, odb_profile_vertices(dsn_outline(state)));

    // a line feature is no outline
    OdbProfile line;
    odb_test::read_lines(&line, "L 0 0 1 1 0 P 0\n");
    EXPECT_EQ(0, line.ProfileToDesign(state, &placement));
}

TEST(OdbProfile, FromAnOutlineAndAContourFromACircle)
{
    ListHead* outline = vtx_list_new();
    for (const DbPoint p : {DbPoint{0, 0}, DbPoint{kOdbProfileInch, 0}, DbPoint{kOdbProfileInch, kOdbProfileInch / 2},
                            DbPoint{0, 0}})
        vtx_append(outline, p.x, p.y, 0);
    OdbProfile profile;
    ASSERT_EQ(1, profile.ProfileFromDesign(outline, 1));
    EXPECT_EQ("#\n#Layer features\n#\nS N 0\nOB 0.0000 0.0000 I\nOS 1.0000 0.0000\nOS 1.0000 0.5000\n"
              "OS 0.0000 0.0000\nOE\nSE\n",
              odb_test::write_lines(&profile));
    vtx_list_free(outline, 1);
    ListHead* none = vtx_list_new();
    EXPECT_EQ(0, profile.ProfileFromDesign(none, 0));
    vtx_list_free(none, 1);

    std::unique_ptr<OdbContour> circle(odb_contour_from_circle(DbPoint{0, kOdbProfileInch}, kOdbProfileInch / 4, 1));
    ASSERT_NE(nullptr, circle);
    OdbSurfaceFeature surface;
    surface.contours.Add(circle.release());
    EXPECT_EQ("S P 0\nOB 0.2500 1.0000 H\nOC 0.2500 1.0000 0.0000 1.0000 N\nOE\nSE\n", odb_test::write_lines(&surface));
}

TEST(OdbWheel, DcodeLines)
{
    OdbWheelFile wheel;
    OdbErrorLog log;
    odb_test::read_lines(&wheel,
                         "dcode12 r10 0 NO_MIRROR\nDCODEx r20 0 NO_MIRROR\nDCODE3 rect20x40 0 NO_MIRROR\n"
                         "D10 r1\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 2; Value not valid", "LINE: 4; Unknown record type \"D10\""}),
              odb_test::log_errors(log));
    ASSERT_EQ(3, wheel.codes.count());
    auto* first = static_cast<OdbWheelCode*>(wheel.codes.first());
    EXPECT_EQ(12, first->dcode);
    EXPECT_STREQ("r10", first->symbol.c_str());
    EXPECT_EQ("DCODE12 r10 0 NO_MIRROR\nDCODE0 r20 0 NO_MIRROR\nDCODE3 rect20x40 0 NO_MIRROR\n",
              odb_test::write_lines(&wheel));
}

// The angle and the mirror word end every D-code line: a line cut before
// them (its symbol name perhaps cut with it) is an error of its line.
TEST(OdbWheel, DcodeLinesCutBeforeTheirAngleOrMirrorAreErrors)
{
    const struct {
        const char* line;
        std::vector<std::string> errors;
    } cases[] = {
        {"DCODE11 rect20x4",
         {"LINE: 2; DCODE11 record: field 3 (angle): Missing floating point value",
          "LINE: 2; DCODE11 record: field 4 (mirror): Missing text value"}},
        {"DCODE11 rect20x40xr5x3 0", {"LINE: 2; DCODE11 record: field 4 (mirror): Missing text value"}},
        {"DCODE11 rect20x40xr5x3 0 NO_MIR",
         {"LINE: 2; DCODE11 record: field 4 (mirror) \"NO_MIR\": Value not valid"}},
        {"DCODE11 rect20x40xr5x3 X NO_MIRROR",
         {"LINE: 2; DCODE11 record: field 3 (angle) \"X\": Invalid floating point value"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        OdbWheelFile wheel;
        OdbErrorLog log;
        odb_test::read_lines(&wheel, std::string("DCODE10 r10 0 NO_MIRROR\n") + c.line + "\n", &log);
        EXPECT_EQ(c.errors, odb_test::log_errors(log));
    }
}
