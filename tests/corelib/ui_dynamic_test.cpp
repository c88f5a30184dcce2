// The overlay recorder: recorded words, extents, batches and replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uidraw.h"

namespace {

// A surface that logs what the replay draws; one screen pixel per unit.
struct LogArea : UI_DrawArea {
    std::vector<std::string> log;
    // A starting value that the replay test looks for again afterwards.
    int mode = 7;
    int redraws = 0;
    void PenMode(int m) override { mode = m; }
    int GetPenMode() override { return mode; }
    // Units equal pixels here, so the box sizes in the tests decide directly which shapes are too
    // thin to draw in full.
    int Scale2ScreenX(long v) override { return static_cast<int>(v); }
    int Scale2ScreenY(long v) override { return static_cast<int>(v); }
    void DrawXorBox(SYS_Box) override { log.push_back("box"); }
    void FastFrameOval(const SYS_Box&) override { log.push_back("oval"); }
    void DrawLine(const SYS_Point&, const SYS_Point&, long, int) override { log.push_back("line"); }
    void FastFrameArc(const SYS_Box&, const SYS_Point&, const SYS_Point&) override { log.push_back("arc"); }
    SYS_Box DrawXorText(const char* s, int, int, SYS_Point, int) override
    {
        log.push_back(std::string("text:") + s);
        return SYS_Box();
    }
    // Adds nothing to the log, so a call of this overload leaves the expected entry count alone.
    SYS_Box DrawXorText(const char*, int, int, long x, long y, int) override { return SYS_Box(x, y, x + 30, y + 10); }
    void FastPolyPolyline(SYS_Point*, const unsigned long* counts, int n) override
    {
        log.push_back("poly" + std::to_string(n) + ":" + std::to_string(counts[0]));
    }
    void RedrawDynamic(CDynamic*, SYS_Box*, int) override { ++redraws; }
};

TEST(UiDynamic, RecordedWordsAndExtent)
{
    CDynamic d;
    d.Clear();
    // Ending a batch with neither an area nor an open batch must do no harm to the recording that
    // follows.
    d.EndBatchDraw();
    d.DrawLine(SYS_Point(0, 10), SYS_Point(20, 0), 1, 5);
    // The command word comes first, then the two points, then the last two arguments.
    EXPECT_EQ(d.GetCommands(), (std::vector<int32_t>{6, 0, 10, 20, 0, 1, 5}));
    EXPECT_EQ(d.GetExtent(), SYS_Box(0, 0, 20, 10));

    CDynamic b;
    // The corners are given in reverse and recorded in ascending order.
    b.DrawXorBox(SYS_Box(10, 10, 0, 0));
    EXPECT_EQ(b.GetCommands(), (std::vector<int32_t>{2, 0, 0, 10, 10}));

    CDynamic t;
    EXPECT_EQ(t.DrawXorText("abc", 3, 4, 100, 200, 0), SYS_Box());
    // After the position and the next two arguments comes the length, 4 for "abc" because the
    // closing zero counts, then one word per character.
    EXPECT_EQ(t.GetCommands(), (std::vector<int32_t>{5, 100, 200, 3, 4, 4, 'a', 'b', 'c', 0}));

    CDynamic p;
    SYS_Point pts[5] = {{0, 0}, {5, 5}, {1, 1}, {2, 2}, {3, 3}};
    const unsigned long counts[2] = {2, 3};
    p.FastPolyPolyline(pts, counts, 2);
    // Command 9, two polylines, their counts 2 and 3, then all five points in one run.
    const std::vector<int32_t> expected{9, 2, 2, 3, 0, 0, 5, 5, 1, 1, 2, 2, 3, 3};
    EXPECT_EQ(p.GetCommands(), expected);
}

TEST(UiDynamic, ReplayDrawsSmallShapesSimplyAndRestoresThePenMode)
{
    LogArea area;
    CDynamic d(&area);
    d.DrawXorOval(SYS_Box(0, 0, 1, 50));   // one pixel wide: a box
    d.DrawXorOval(SYS_Box(0, 0, 40, 50));  // an oval
    d.DrawArc(SYS_Box(0, 0, 40, 1), SYS_Point(0, 0), SYS_Point(40, 0), 1, 2);  // a line
    d.DrawArc(SYS_Box(0, 0, 40, 40), SYS_Point(0, 0), SYS_Point(40, 0), 1, 2);
    // Longer than a recorded text may be; the replay shows it cut to MaxText - 1 characters.
    std::string longText(3000, 'z');
    d.DrawXorText(longText.c_str(), 0, 0, SYS_Point(1, 1), 0);
    SYS_Point pts[2] = {{0, 0}, {9, 9}};
    const unsigned long counts[1] = {2};
    d.FastPolyPolyline(pts, counts, 1);
    d.OnNotification(1, nullptr);
    // Stops the test here on a wrong count, since the lines below index six entries.
    ASSERT_EQ(area.log.size(), 6u);
    EXPECT_EQ(area.log[0], "box");
    EXPECT_EQ(area.log[1], "oval");
    EXPECT_EQ(area.log[2], "line");
    EXPECT_EQ(area.log[3], "arc");
    EXPECT_EQ(area.log[4], "text:" + std::string(CDynamic::MaxText - 1, 'z'));
    EXPECT_EQ(area.log[5], "poly1:2");
    EXPECT_EQ(area.mode, 7);
    // This code detaches the recorder from its area, where code 1 above replayed.
    d.OnNotification(2, nullptr);
    EXPECT_EQ(d.GetDrawArea(), nullptr);
}

TEST(UiDynamic, NestedBatches)
{
    LogArea area;
    CDynamic d(&area);
    d.StartBatchDraw();
    d.StartBatchDraw();
    // Each start asks for one redraw, nested or not, and so does each matching end; the fifth call
    // has no open batch and asks for none.
    EXPECT_EQ(area.redraws, 2);
    d.EndBatchDraw();
    d.EndBatchDraw();
    EXPECT_EQ(area.redraws, 4);
    d.EndBatchDraw();
    EXPECT_EQ(area.redraws, 4);
}

TEST(UiDynamic, RecorderListensToTheRedrawEvent)
{
    LogArea area;
    SCC_Event<UI_DrawArea::RedrawBlock> redraw;
    {
        // The inner scope destroys the recorder while the event lives on, which shows that it
        // takes itself off the list.
        CDynamic d(&area);
        d.Append(&redraw);
        d.DrawXorBox(SYS_Point(0, 0), SYS_Point(5, 5));
        redraw.Notify(0, nullptr);
        EXPECT_EQ(area.log.size(), 1u);
    }
    EXPECT_TRUE(redraw.IsEmpty());
}

}  // namespace
