// The query dialog: rows shown and hidden, the window fitted to the rows in
// use (3 rows, then 12, then 3 again), the combo box below the rows, Cancel
// forgetting the window, and a macro run that opens no window while the
// rows still reach the data log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "frame/file_cmds.h"
#include "plat/plat.h"
#include "tools/tools.h"

#include "frame_ui_fixture.h"

namespace {

class ToolsQueryDialog : public frame_ui::Fixture {
protected:
    int height(plat::HWND w)
    {
        plat::RECT r{};
        plat::GetWindowRect(w, &r);
        return r.bottom - r.top;
    }
    bool shown(plat::HWND w, int id) { return plat::IsWindowVisible(plat::GetDlgItem(w, id)) != 0; }
    // rows "Label n:" / "value n" from 1400 on
    void rows(plat::HWND w, int count)
    {
        int row = kQryFirstLabel;
        for (int i = 0; i < count; ++i) {
            const std::string label = "Label " + std::to_string(i) + ":", value = "value " + std::to_string(i);
            row = query_row(state, w, row, label.c_str(), value.c_str());
        }
        query_finish(state, w, row);
    }
};

TEST_F(ToolsQueryDialog, ThreeRowsThenTwelveThenThreeFitTheWindow)
{
    plat::HWND w = query_open_dialog(state);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state->window->query1, w);
    EXPECT_EQ(query_open_dialog(state), w) << "one dialog";
    EXPECT_FALSE(shown(w, kQryCombo));
    rows(w, 3);
    const int h3 = height(w);
    EXPECT_TRUE(shown(w, 1402));
    EXPECT_TRUE(shown(w, 1422));
    EXPECT_FALSE(shown(w, 1403));
    EXPECT_FALSE(shown(w, 1423));
    EXPECT_EQ(frame_ui::item_text(w, 1421), "value 1");
    rows(w, 12);
    const int h12 = height(w);
    EXPECT_GT(h12, h3);
    EXPECT_TRUE(shown(w, 1411));
    EXPECT_FALSE(shown(w, 1412));
    // the bottom lies 10 pixels below the last label
    plat::RECT d{}, l{};
    plat::GetWindowRect(w, &d);
    plat::GetWindowRect(plat::GetDlgItem(w, 1411), &l);
    EXPECT_EQ(d.bottom, l.bottom + 10);
    rows(w, 3);
    EXPECT_EQ(height(w), h3);
    EXPECT_FALSE(shown(w, 1411));
    // a label without a value shows only the label
    query_row(state, w, 1400, "No Polygons", nullptr);
    EXPECT_TRUE(shown(w, 1400));
    EXPECT_FALSE(shown(w, 1420));
    // the combo box goes below the rows and the window grows for it
    const int before = height(w);
    query_show_combo(w);
    EXPECT_TRUE(shown(w, kQryCombo));
    EXPECT_GT(height(w), before);
    query_close_dialog(state);
    EXPECT_EQ(state->window->query1, nullptr);
}

TEST_F(ToolsQueryDialog, CancelForgetsTheWindowAndTheSecondInstanceIsSeparate)
{
    plat::HWND w = query_open_dialog(state);
    plat::HWND drc = query_open_drc_window(state);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(drc, nullptr);
    EXPECT_NE(w, drc);
    EXPECT_EQ(state->window->query2, drc);
    plat::SendMessage(w, plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_EQ(state->window->query1, nullptr);
    EXPECT_EQ(state->window->query2, drc);
    query_close_drc_window(state);
    EXPECT_EQ(state->window->query2, nullptr);
    EXPECT_EQ(qry_window_open(state), 1) << "the Measure commands' name";
    EXPECT_NE(state->window->query1, nullptr);
    EXPECT_EQ(qry_window_close(state), 1);
    EXPECT_EQ(state->window->query1, nullptr);
}

TEST_F(ToolsQueryDialog, AMacroRunOpensNoWindowButLogsTheRows)
{
    char dir_template[] = "/tmp/korvel-query-XXXXXX";
    const char* dir = mkdtemp(dir_template);
    ASSERT_NE(dir, nullptr);
    const std::string log = std::string(dir) + "/data.log";
    ASSERT_EQ(log_data_on(state, log.c_str()), 1);
    state->command->macro_running = 1;
    plat::HWND w = query_open_dialog(state);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(state->window->query1, nullptr);
    query_set_text(state, w, "Query All", 0, nullptr);
    int row = query_row(state, w, kQryFirstLabel, "Type:", "Line");
    row = query_row(state, w, row, "Layer:", "L3:TOP");
    row = query_row(state, w, row, "Wire Length:", nullptr);
    query_finish(state, w, row);
    state->command->macro_running = 0;
    log_data_off(state);
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    // after the log's header: the title, one line per row, a blank line
    const std::string text = all.str();
    const std::string golden = "Query All\nType: Line\nLayer: L3:TOP\nWire Length: \n\n";
    ASSERT_GE(text.size(), golden.size()) << text;
    EXPECT_EQ(text.substr(text.size() - golden.size()), golden) << text;
    std::remove(log.c_str());
    ::rmdir(dir);
}

}  // namespace

namespace {

int tqd_width(plat::HWND w)
{
    plat::RECT r{};
    plat::GetWindowRect(w, &r);
    return r.right - r.left;
}

// A value wider than its column (a round thermal's sizes, spokes, gap and
// angle, as the D-code list writes them) is shown whole on its row: the
// value's control and the window grow to the text; short values leave both
// as they are.
TEST_F(ToolsQueryDialog, AThermalsSizesShowWholeOnTheirRow)
{
    plat::HWND w = query_open_dialog(state);
    ASSERT_NE(w, nullptr);
    const int window_before = tqd_width(w), value_before = tqd_width(plat::GetDlgItem(w, 1421));
    query_finish(state, w, query_row(state, w, query_row(state, w, 1400, "Shape:", "Thermal"), "Size:", "Therm"));
    EXPECT_EQ(tqd_width(w), window_before);
    EXPECT_EQ(tqd_width(plat::GetDlgItem(w, 1421)), value_before);
    const char* sizes = "Therm Rnd 173.2:133.9:4:23.6 a45.00";
    query_finish(state, w, query_row(state, w, 1401, "Size:", sizes));
    plat::HWND value = plat::GetDlgItem(w, 1421);
    EXPECT_EQ(frame_ui::item_text(w, 1421), sizes);
    plat::HDC dc = plat::GetDC(value);
    plat::HGDIOBJ font = reinterpret_cast<plat::HGDIOBJ>(plat::SendMessage(value, plat::WM_GETFONT, 0, 0));
    plat::HGDIOBJ old = font ? plat::SelectObject(dc, font) : nullptr;
    plat::SIZE extent{};
    plat::GetTextExtentPoint32(dc, sizes, int(std::string(sizes).size()), &extent);
    if (old)
        plat::SelectObject(dc, old);
    plat::ReleaseDC(value, dc);
    ASSERT_GT(extent.cx, value_before) << "the text fits the template's column";
    EXPECT_GE(tqd_width(value), extent.cx);
    plat::RECT v{}, d{};
    plat::GetWindowRect(value, &v);
    plat::GetWindowRect(w, &d);
    EXPECT_LE(v.right, d.right);
    EXPECT_GT(tqd_width(w), window_before);
    query_close_dialog(state);
}

}  // namespace
