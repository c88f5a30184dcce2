// The aperture table's list on the sample board: under each Display choice
// it holds every D-code that the D-code report of the board lists, and the
// dialog's picture shows one line of text per row (the list's face is drawn
// from its rows, as a person sees it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design_fixture.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "plat/display.h"
#include "plat/plat.h"
#include "report_test_util.h"

namespace {

// The dialog's list control, the same id in every Display mode.
constexpr int kDtlList = 1997;

// The D-codes of the board's D-code report (the golden text of the demo).
std::set<int> dtl_report_dcodes()
{
    // A set, so a D-code that is listed more than once counts once. If the report cannot be read
    // the set comes out empty, which the caller's check for 12 entries catches.
    std::set<int> out;
    std::istringstream in(frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/golden/demo/dcode.rpt"));
    std::string line;
    while (std::getline(in, line)) {
        int dcode = 0;
        char type[32];
        // Takes a line only if it starts with a blank and holds a number followed by a word. " 12
        // Round" gives 12, while a heading fails at the number. The width 31 leaves room for the
        // terminator in the 32 bytes.
        if (line.size() > 2 && line[0] == ' ' && std::sscanf(line.c_str(), "%d %31s", &dcode, type) == 2)
            out.insert(dcode);
    }
    return out;
}

// The gray levels (0-255) of a part of a PNG file, rows top down, read
// through ImageMagick as a plain gray map.
std::vector<std::vector<int>> dtl_gray_crop(const std::string& png, plat::RECT r, const std::string& scratch)
{
    std::vector<std::vector<int>> rows;
    const std::string pgm = scratch + ".pgm";
    char geometry[64];
    // Width x height + left + top: a rectangle from (10, 20) to (110, 50) becomes "100x30+10+20".
    std::snprintf(geometry, sizeof geometry, "%ldx%ld+%ld+%ld", long(r.right - r.left), long(r.bottom - r.top),
                  long(r.left), long(r.top));
    // The paths are quoted so that blanks in them survive the shell. Without compression the gray
    // map is written as text numbers, which the stream below can read with >>.
    const std::string cmd = std::string("'") + KORVEL_MAGICK + "' '" + png + "' -crop " + geometry +
                            " +repage -colorspace gray -compress none pgm:'" + pgm + "'";
    // No rows at all on failure; the caller compares the row count with the height it asked for.
    if (frame_test::run(cmd) != 0)
        return rows;
    std::istringstream in(frame_test::read_file(pgm));
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Also stops when the stream fails, so a short file does not run on to the height its header
    // promises.
    for (int y = 0; y < h && in; ++y) {
        std::vector<int> row(std::size_t(w), 0);
        for (int x = 0; x < w; ++x)
            in >> row[std::size_t(x)];
        rows.push_back(row);
    }
    return rows;
}

class DcodeTableList : public design_test::StartedDesign {};

TEST_F(DcodeTableList, EveryDcodeOfTheBoardIsListedAndDrawnUnderEachDisplayChoice)
{
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick was not found";
    app_job_reset(state);
    rpt_test::load(state, "examples/demo.pcb");
    const std::set<int> reported = dtl_report_dcodes();
    // Guards the loop over this set below, which would pass without checking anything if the set
    // were empty.
    ASSERT_EQ(reported.size(), 12u);

    struct Mode {
        int radio;
        const char* name;
    } const modes[] = {{1501, "Used or Defined"}, {1502, "Used Only"}, {1503, "Entire Table"}};
    std::vector<plat::UiAction> actions;
    // Counts the lambdas that started. An ASSERT inside one ends only that lambda, so the test
    // itself has to see that all three modes had their turn.
    int checked = 0;
    for (const Mode& m : modes) {
        actions.push_back(plat::ui::click(m.radio));
        // The mode is copied because the lambda runs later, inside apt_table_edit_cmd, when this
        // loop is over. What it takes by reference lives until the end of the test.
        actions.push_back(plat::ui::call([&, m](plat::HWND dlg) {
            ++checked;
            plat::HWND list = plat::GetDlgItem(dlg, kDtlList);
            ASSERT_NE(list, nullptr);
            const int rows = int(plat::SendMessage(list, plat::LVM_GETITEMCOUNT, 0, 0));
            std::set<int> listed;
            for (int i = 0; i < rows; ++i) {
                char text[32] = {};
                plat::LVITEM it;
                it.iSubItem = 1;
                it.pszText = text;
                it.cchTextMax = int(sizeof text);
                plat::SendMessage(list, plat::LVM_GETITEMTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(&it));
                listed.insert(std::atoi(text));
            }
            // Checked one way only: the list may hold more than the report, such as the unused
            // entries of the entire table.
            for (int dcode : reported)
                EXPECT_TRUE(listed.count(dcode)) << m.name << ": D" << dcode;

            // the picture: one line of ink per row shown, blank below the last
            const std::string png = home.file("apt.png");
            ASSERT_TRUE(plat::window_image_save(dlg, png.c_str()));
            // The zeroed rectangle matters: its left member tells the item-rectangle message which
            // part of the row is wanted, and 0 asks for the whole row.
            plat::RECT frame, first{};
            plat::GetWindowRect(dlg, &frame);
            plat::POINT org{0, 0};
            // The picture starts at the window's corner, so screen positions become picture
            // positions by subtracting it. With the window at (100, 50) and the list at (112,
            // 150), the list starts at (12, 100) in the picture.
            plat::ClientToScreen(list, &org);
            plat::SendMessage(list, plat::LVM_GETITEMRECT, 0, reinterpret_cast<plat::LPARAM>(&first));
            const int row_h = int(first.bottom - first.top);
            ASSERT_GT(row_h, 0);
            const int page = int(plat::SendMessage(list, plat::LVM_GETCOUNTPERPAGE, 0, 0));
            // Rows beyond the page are not drawn, so a long list is checked only as far as it
            // shows.
            const int shown = std::min(rows, page);
            plat::RECT client;
            plat::GetClientRect(list, &client);
            // Starts at the first row, below the header, and takes one row more than is filled if
            // the page has room. Four rows on a page of ten give a crop of five; a full page gives
            // ten.
            plat::RECT area{org.x - frame.left, org.y - frame.top + first.top, org.x - frame.left + client.right,
                            org.y - frame.top + first.top + row_h * std::min(shown + 1, page)};
            std::vector<std::vector<int>> gray = dtl_gray_crop(png, area, home.file("apt"));
            // Also keeps the indexing in inked within the crop.
            ASSERT_EQ(int(gray.size()), row_h * std::min(shown + 1, page)) << m.name;
            // One pixel darker than mid gray makes a row count as written; a light background
            // alone does not.
            auto inked = [&](int row) {
                int darkest = 255;
                for (int y = row * row_h; y < (row + 1) * row_h; ++y)
                    for (int v : gray[std::size_t(y)])
                        darkest = std::min(darkest, v);
                return darkest < 128;
            };
            for (int row = 0; row < shown; ++row)
                EXPECT_TRUE(inked(row)) << m.name << ": row " << row << " is blank";
            // On a full page there is no spare row in the crop to look at.
            if (shown < page)
                EXPECT_FALSE(inked(shown)) << m.name << ": a line below the last row";
        }));
    }
    actions.push_back(plat::ui::click(1011));
    plat::expect_dialog("IDD_APDIALOG", actions);
    apt_table_edit_cmd(state);
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
