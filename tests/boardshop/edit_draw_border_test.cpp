// Draw to Border: one picked line of an outline pulls in the pieces whose
// ends meet within a mil, pieces apart are chained by their nearest ends, a
// second click drops a piece; D2BDLG stores the closed chain (grown by the
// offset) as the design's one-up border with Yes, keeps the command and the
// edited offset with No, and keeps border and offset with Cancel; offsets
// that cannot be applied fall back to 0 with their messages.
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "plat/plat.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;

constexpr int kBrdCmd = 621;

class EditDrawBorder : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        state->settings->snap_distance[kEditorCam] = 5 * kMil;
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    void line(Mils pts, LayerRec* layer = nullptr)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : pts)
            vtx_append(v, x * kMil, y * kMil, 0);
        DrawAttr attr{layer ? layer : top, -1, 0, kMil};
        undo_push_recording(0);
        itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
    }
    void line_db(std::vector<DbPoint> pts)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : pts)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{top, -1, 0, kMil};
        undo_push_recording(0);
        itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
    }
    // counter-clockwise from start to end about the centre, in mils
    void arc(int cx, int cy, int r, int sx, int sy, int ex, int ey)
    {
        DrawAttr attr{top, -1, 0, kMil};
        undo_push_recording(0);
        itm_add_arc(state, dsn_item_list(state), cx * kMil, cy * kMil, r * kMil, sx * kMil, sy * kMil, ex * kMil,
                    ey * kMil, &attr, nullptr, 1);
        undo_pop_recording();
    }
    // A 1 x 1 inch outline with a rounded corner: pieces drawn in mixed
    // directions, one joint 0.5 mil apart.
    void outline()
    {
        line({{0, 0}, {1000, 0}});
        line({{1000, 800}, {1000, 0}});
        arc(800, 800, 200, 1000, 800, 800, 1000);
        line_db({{0, 1000 * kMil}, {800 * kMil - kMil / 2, 1000 * kMil}});
        line({{0, 1000}, {0, 0}});
    }
    void pick(int x, int y) { click(x * kMil, y * kMil, kEventPoint); }
    static double area_sq_mils(ListHead* ring)
    {
        double a = 0;
        std::vector<DbPoint> p;
        for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
            p.push_back(vtx_location(v));
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            a += double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
        return std::fabs(a) / 2 / (double(kMil) * kMil);
    }
    static std::string text_of(plat::HWND dlg, int id)
    {
        char buf[128] = "";
        plat::GetDlgItemText(dlg, id, buf, sizeof buf);
        return buf;
    }
};

TEST_F(EditDrawBorder, OnePickedLinePullsInTheOutlineAndYesStoresIt)
{
    outline();
    cmd_start(state, kBrdCmd);
    pick(500, 0);
    ASSERT_NE(brd_chain(), nullptr);
    const Mils chain = mils(brd_chain());
    ASSERT_GT(chain.size(), 8u) << "the four lines and the arc's points";
    // the chain runs around the outline and ends where it began (within a mil)
    EXPECT_LE(std::abs(chain.front().first - chain.back().first) + std::abs(chain.front().second - chain.back().second), 1);
    std::string msg2;
    plat::expect_dialog("D2BDLG", {plat::ui::call([&](plat::HWND dlg) {
                                       EXPECT_EQ(text_of(dlg, 1001), "Set the One-Up border as displayed?");
                                       msg2 = text_of(dlg, 1002);
                                       EXPECT_EQ(text_of(dlg, 1003), "0");
                                   }),
                                   plat::ui::click(1005)});
    click(0, 0, kEventBack);
    EXPECT_EQ(msg2, "") << "no border yet: no warning";
    ListHead* border = dsn_border_outline(state);
    ASSERT_NE(border, nullptr);
    const Mils b = mils(border);
    EXPECT_EQ(b.front(), b.back()) << "closed";
    // the square less the corner outside the quarter circle of 200 mil
    const double want = 1000.0 * 1000.0 - (200.0 * 200.0 - M_PI * 200.0 * 200.0 / 4);
    EXPECT_NEAR(area_sq_mils(border), want, want * 0.001);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_TRUE(app_is_modified(state, kEditorCam));
}

TEST_F(EditDrawBorder, PiecesApartAreChainedByTheirNearestEnds)
{
    struct Case {
        const char* what;
        std::vector<Mils> pieces;
        std::vector<std::pair<int, int>> clicks;
        Mils chain;
    };
    const Case cases[] = {
        {"second piece after the last point",
         {{{0, 0}, {100, 0}}, {{110, 0}, {200, 50}}},
         {{50, 0}, {150, 25}},
         {{0, 0}, {100, 0}, {110, 0}, {200, 50}}},
        {"second piece reversed before the first point",
         {{{0, 0}, {100, 0}}, {{-10, 0}, {-100, 50}}},
         {{50, 0}, {-50, 25}},
         {{-100, 50}, {-10, 0}, {0, 0}, {100, 0}}},
        {"second piece ending at the first point goes in front",
         {{{0, 0}, {100, 0}}, {{-100, 50}, {-10, 0}}},
         {{50, 0}, {-50, 25}},
         {{-100, 50}, {-10, 0}, {0, 0}, {100, 0}}},
        {"second piece reversed after the last point",
         {{{0, 0}, {100, 0}}, {{200, 50}, {110, 0}}},
         {{50, 0}, {150, 25}},
         {{0, 0}, {100, 0}, {110, 0}, {200, 50}}},
        {"a piece ending on the last point is appended (one click: it adjoins)",
         {{{0, 0}, {100, 0}}, {{100, 0}, {200, 50}}},
         {{50, 0}},
         {{0, 0}, {100, 0}, {200, 50}}},
        {"a piece ending on the first point goes in front",
         {{{0, 0}, {100, 0}}, {{-100, 50}, {0, 0}}},
         {{50, 0}},
         {{-100, 50}, {0, 0}, {100, 0}}},
        {"a piece starting on the first point is reversed in front",
         {{{0, 0}, {100, 0}}, {{0, 0}, {-100, 50}}},
         {{50, 0}},
         {{-100, 50}, {0, 0}, {100, 0}}},
        {"a third piece goes to the nearer end",
         {{{0, 0}, {100, 0}}, {{110, 0}, {200, 0}}, {{-100, 0}, {-20, 0}}},
         {{50, 0}, {150, 0}, {-50, 0}},
         {{-100, 0}, {-20, 0}, {0, 0}, {100, 0}, {110, 0}, {200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const Mils& p : c.pieces)
            line(p);
        cmd_start(state, kBrdCmd);
        for (auto [x, y] : c.clicks)
            pick(x, y);
        EXPECT_EQ(mils(brd_chain()), c.chain);
        cmd_macro_exec(state, 11176, 0, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(state->command->done, 1);
        EXPECT_EQ(dsn_border_outline(state), nullptr);
    }
}

TEST_F(EditDrawBorder, ASecondClickDropsThePieceAndOtherLayersAreNotTaken)
{
    LayerRec* other = lyr_new_last(state->current_list);
    other->status = 0;
    other->flash_visible = other->draw_visible = 1;
    line({{0, 0}, {100, 0}});
    line({{200, 0}, {300, 0}});
    line({{0, 50}, {100, 50}}, other);
    cmd_start(state, kBrdCmd);
    pick(50, 0);
    pick(250, 0);
    EXPECT_EQ(mils(brd_chain()), (Mils{{0, 0}, {100, 0}, {200, 0}, {300, 0}}));
    pick(50, 50);  // on another layer than the first piece: not taken
    EXPECT_EQ(mils(brd_chain()).size(), 4u);
    pick(250, 0);  // picked again: dropped
    EXPECT_EQ(mils(brd_chain()), (Mils{{0, 0}, {100, 0}}));
    cmd_macro_exec(state, 11176, 0, 0, 0, 0, 0, nullptr);
}

TEST_F(EditDrawBorder, NoKeepsTheCommandAndTheEditedOffsetCancelRestoresIt)
{
    outline();
    cmd_start(state, kBrdCmd);
    pick(500, 0);
    const std::size_t open_count = mils(brd_chain()).size();
    // Yes with 500 mil grows the outline into one polygon: the border
    plat::expect_dialog("D2BDLG", {plat::ui::type(1003, "500"), plat::ui::click(1005)});
    click(0, 0, kEventBack);
    ListHead* border = dsn_border_outline(state);
    ASSERT_NE(border, nullptr);
    const double grown = area_sq_mils(border);
    EXPECT_GT(grown, 1900.0 * 1900.0) << "grown by 500 mil on every side";
    EXPECT_LT(grown, 2000.0 * 2000.0);
    EXPECT_EQ(brd_offset(), 500 * kMil);
    const Mils before = mils(border);

    // No: the command goes on with the edited offset and the chain open again
    cmd_start(state, kBrdCmd);
    pick(500, 0);
    std::string warning;
    plat::expect_dialog("D2BDLG", {plat::ui::call([&](plat::HWND dlg) { warning = text_of(dlg, 1002); }),
                                   plat::ui::type(1003, "100"), plat::ui::click(1006)});
    click(0, 0, kEventBack);
    EXPECT_EQ(warning, "WARNING: Changing the One-Up border is not undoable!");
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(brd_offset(), 100 * kMil);
    EXPECT_EQ(mils(brd_chain()).size(), open_count);

    // Cancel: border and offset as they were when the dialog opened
    plat::expect_dialog("D2BDLG", {plat::ui::type(1003, "250"), plat::ui::click(1007)});
    click(0, 0, kEventBack);
    EXPECT_EQ(brd_offset(), 100 * kMil);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(mils(dsn_border_outline(state)), before);
}

TEST_F(EditDrawBorder, OffsetsThatCannotBeAppliedFallBackToZero)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"-600", "Offset results in invalid border, Offset reset to 0."},
        {"99999999", "Offset invalid, Offset reset to 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        line({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
        cmd_start(state, kBrdCmd);
        pick(500, 0);
        std::string shown;
        // the box shown as the field loses the focus swallows the first click
        plat::expect_dialog("D2BDLG", {plat::ui::type(1003, c.typed), plat::ui::click(1006),
                                       plat::ui::call([&](plat::HWND dlg) { shown = text_of(dlg, 1003); }),
                                       plat::ui::click(1006)});
        plat::expect_box(c.message, plat::IDOK);
        click(0, 0, kEventBack);
        EXPECT_EQ(brd_offset(), 0);
        EXPECT_EQ(shown, "0");
        cmd_macro_exec(state, 11175, 0, 0, 0, 0, 0, nullptr);
        ASSERT_NE(dsn_border_outline(state), nullptr);
        EXPECT_NEAR(area_sq_mils(dsn_border_outline(state)), 1000.0 * 1000.0, 1.0) << "the closed chain itself";
    }
}

}  // namespace
