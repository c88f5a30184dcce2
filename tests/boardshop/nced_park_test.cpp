// Machine park locations: the design-file section written and read back,
// a section of two lines keeping the mill points, the setter macro commands
// and the modified mark, the origin question, and the dialog posting only
// what changed.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/design.h"
#include "frame/frame.h"
#include "nced/nced.h"
#include "nced_fixture.h"

namespace {

using namespace plat;

constexpr std::int32_t kInch = 12700000;

class NcedPark : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        nced_park_reset();
        app_clear_modified_all(state);
    }
    void TearDown() override
    {
        nced_park_reset();
        nced_test::Fixture::TearDown();
    }
    std::vector<std::string> posted_since(std::size_t from)
    {
        std::vector<std::string> out;
        for (std::size_t i = from; i < ui_log().size(); ++i)
            if (ui_log()[i].kind == "macro")
                out.push_back(ui_log()[i].text);
        return out;
    }
    ParkPoint* board() { return nced_park_locations()->board; }
};

TEST_F(NcedPark, TheSectionRoundTripsAndTwoLinesKeepTheMillPoints)
{
    const ParkPoint points[kParkPoints] = {{1, -2}, {300, 400}, {-5000000, 6}, {7, 715000000}};
    for (int i = 0; i < kParkPoints; ++i)
        board()[i] = points[i];
    nced_park_locations()->panel[0] = {11, 12};
    const std::string path = home.file("park.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(park_positions_write(f, nullptr), 0);
    std::fclose(f);
    EXPECT_EQ(frame_test::read_file(path),
              "*PARK_POSITIONS\nPARK_POSITION 1 -2\nPARK_POSITION 300 400\nPARK_POSITION -5000000 6\n"
              "PARK_POSITION 7 715000000\n*END_PARK_POSITIONS\n");

    nced_park_reset();
    f = std::fopen(path.c_str(), "rb");
    char head[32];
    ASSERT_EQ(std::fscanf(f, "%31s", head), 1);
    EXPECT_EQ(park_positions_read(f, nullptr), 1);
    // the end word was read: nothing is left but the line end
    EXPECT_EQ(std::fscanf(f, "%31s", head), EOF);
    std::fclose(f);
    for (int i = 0; i < kParkPoints; ++i) {
        EXPECT_EQ(board()[i].x, points[i].x) << i;
        EXPECT_EQ(board()[i].y, points[i].y) << i;
    }
    EXPECT_EQ(nced_park_locations()->panel[0].x, 0);

    frame_test::write_file(path, "PARK_POSITION 10 20\nPARK_POSITION 30 40\n*END_PARK_POSITIONS\n");
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(nced_park_read(f, 0), 1);
    std::fclose(f);
    EXPECT_EQ(board()[0].x, 10);
    EXPECT_EQ(board()[1].y, 40);
    EXPECT_EQ(board()[2].x, -5000000);
    EXPECT_EQ(board()[3].y, 715000000);

    // a fifth line is no point: it ends the section
    const std::string five = home.file("five.txt");
    frame_test::write_file(five, "PARK_POSITION 1 1\nPARK_POSITION 2 2\nPARK_POSITION 3 3\nPARK_POSITION 4 4\n"
                                 "PARK_POSITION 5 5\n*END_PARK_POSITIONS\n");
    f = std::fopen(five.c_str(), "rb");
    EXPECT_EQ(nced_park_read(f, 0), 1);
    std::fclose(f);
    EXPECT_EQ(board()[3].x, 4);
    EXPECT_EQ(nced_park_locations()->panel[0].x, 0);

    // a point beyond the database does not read
    const std::string far = home.file("far.txt");
    frame_test::write_file(far, "PARK_POSITION 1 1\nPARK_POSITION 800000000 2\n*END_PARK_POSITIONS\n");
    f = std::fopen(far.c_str(), "rb");
    EXPECT_EQ(nced_park_read(f, 0), 0);
    std::fclose(f);

    // the panel's set through the panel block's caller
    f = std::fopen(path.c_str(), "rb");
    int panel_block = 0;
    EXPECT_EQ(park_positions_read(f, &panel_block), 1);
    std::fclose(f);
    EXPECT_EQ(nced_park_locations()->panel[1].x, 30);
}

// The design file's section reader: another head is left alone (0); the
// park head reads the points into the board's set, or the panel's with a list.
TEST_F(NcedPark, TheSectionReaderTakesOnlyItsHead)
{
    const std::string path = home.file("section.txt");
    frame_test::write_file(path, "PARK_POSITION 10 20\nPARK_POSITION 30 40\n*END_PARK_POSITIONS\n*NEXT\n");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dsn_read_park_section(state, f, "*MARKER_POINTS", nullptr), 0);
    EXPECT_EQ(dsn_read_park_section(state, f, "*PARK_POSITIONS", nullptr), 1);
    char word[32];
    ASSERT_EQ(std::fscanf(f, "%31s", word), 1);
    EXPECT_STREQ(word, "*NEXT");
    std::fclose(f);
    EXPECT_EQ(board()[1].x, 30);
    EXPECT_EQ(nced_park_locations()->panel[1].x, 0);

    f = std::fopen(path.c_str(), "rb");
    int panel_block = 0;
    EXPECT_EQ(dsn_read_park_section(state, f, "*PARK_POSITIONS", &panel_block), 1);
    std::fclose(f);
    EXPECT_EQ(nced_park_locations()->panel[0].y, 20);
}

TEST_F(NcedPark, SettersMarkTheDesignOnlyWhenAPointChanges)
{
    struct Case {
        const char* command;
        int id, which;
    } cases[] = {{"nc_set_drill_start@", 10864, 0},
                 {"nc_set_drill_end@", 10865, 1},
                 {"nc_set_mill_start@", 10866, 2},
                 {"nc_set_mill_end@", 10867, 3}};
    for (const Case& c : cases) {
        app_clear_modified_all(state);
        cmd_macro_exec(state, c.id, 0, 0, 0, 0, 0, nullptr);
        EXPECT_FALSE(app_is_modified(state, state->current_editor)) << c.command;
        cmd_macro_exec(state, c.id, 100 + c.which, -200, 0, 0, 0, nullptr);
        EXPECT_TRUE(app_is_modified(state, state->current_editor)) << c.command;
        EXPECT_EQ(board()[c.which].x, 100 + c.which) << c.command;
        EXPECT_EQ(board()[c.which].y, -200) << c.command;
    }
    // a design reset puts them back to the origin
    nced_state_clear(state, nc);
    EXPECT_EQ(board()[3].x, 0);
}

TEST_F(NcedPark, TheOriginQuestionSetsBothPointsOfItsMachine)
{
    expect_box("Should the drill machine start and end park locations be set to the Drill Origin?", IDYES);
    EXPECT_EQ(nced_park_ask_origin(state, kInch, kInch, 3), 1);
    EXPECT_EQ(board()[0].x, 12700000);
    EXPECT_EQ(board()[0].y, 12700000);
    EXPECT_EQ(board()[1].x, 12700000);
    EXPECT_EQ(board()[2].x, 0);
    expect_box("Should the mill machine start and end park locations be set to the Mill Origin?", IDNO);
    EXPECT_EQ(nced_park_ask_origin(state, 5, 5, 2), 0);
    EXPECT_EQ(board()[2].x, 0);
    EXPECT_EQ(board()[3].x, 0);
}

TEST_F(NcedPark, TheDialogPostsOnlyThePairsThatChanged)
{
    const int unit = state->settings->unit_system;
    const int resolution = state->settings->resolution;
    state->settings->unit_system = 2;  // inches
    state->settings->resolution = 1000;
    board()[2] = {kInch, 2 * kInch};
    std::string mill_x, label;
    expect_dialog("MACHINE_PARK_DLG", {ui::call([&](HWND d) {
                                           mill_x = frame_ui::item_text(d, 1005);
                                           label = frame_ui::item_text(d, 1011);
                                       }),
                                       ui::click(1013)});
    std::size_t from = ui_log().size();
    EXPECT_EQ(cmd_nced_info_show_set_park_locations(state), 1);
    EXPECT_TRUE(posted_since(from).empty());
    EXPECT_EQ(mill_x, "1.000");
    EXPECT_EQ(label, "Inches");

    expect_dialog("MACHINE_PARK_DLG", {ui::type(1004, "0.5"), ui::type(1007, "3"), ui::click(1013)});
    from = ui_log().size();
    EXPECT_EQ(cmd_nced_info_show_set_park_locations(state), 1);
    EXPECT_EQ(posted_since(from), (std::vector<std::string>{"nc_set_drill_end@ 0 6350000", "nc_set_mill_end@ 38100000 0"}));
    EXPECT_EQ(board()[1].y, kInch / 2);
    EXPECT_EQ(board()[3].x, 3 * kInch);

    expect_dialog("MACHINE_PARK_DLG", {ui::type(1001, "9"), ui::click(1014)});
    from = ui_log().size();
    EXPECT_EQ(cmd_nced_info_show_set_park_locations(state), 0);
    EXPECT_TRUE(posted_since(from).empty());
    EXPECT_EQ(board()[0].x, 0);
    state->settings->unit_system = unit;
    state->settings->resolution = resolution;
}

}  // namespace
