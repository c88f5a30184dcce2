// Marks drawn straight onto the main window: test points by side, alignment
// marks by editor, probes and stiffeners, fixture grids with their staggered
// twins, design-rule violations in the highlight and erase modes, and the
// optional-stop and message marks of NC data; golden images of each.
#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "display/display.h"
#include "design/footprint.h"
#include "display/draw/editor_draw.h"
#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "display/draw/sym_draw.h"
#include "display/symbols/symbols.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "display_draw_util.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "testfix/testfix.h"

namespace {

constexpr plat::COLORREF kMktWhite = 0xFFFFFF;
constexpr plat::COLORREF kMktYellow = 0x00FFFF;

// The view: 400 by 300 pixels over (0, 0)-(400,000, 300,000), one pixel per
// 1,000 units, design y growing upward (device y = 150 - (y - 150,000) / 1,000).
class MarksView : public draw_test::DesignView {
protected:
    void SetUp() override
    {
        draw_test::DesignView::SetUp();
        const EditorView& v = state->session->views[kEditorCam];
        state->session->views[kEditorNails] = v;
        state->session->views[kEditorProbe] = v;
        for (int e : {kEditorCam, kEditorNails})
            for (int s = 0; s < 3; ++s)
                state->settings->view_options[e].test_points[s] = 1;
        draw_test::layers_all_off(state);
        a = draw_test::layer_shown(state, 0, 2, 3);
        state->attr->layer = a;
    }
    void TearDown() override
    {
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        draw_test::DesignView::TearDown();
    }
    Item* mkt_line(std::int32_t w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        items.push_back(draw_test::list_line(state, dsn_item_list(state), a, w, {{x1, y1}, {x2, y2}}));
        return items.back();
    }
    // the window written as PNG and compared with its golden image (written
    // instead with KORVEL_UPDATE_GOLDEN set)
    void mkt_golden(const char* name)
    {
        const std::string got = home.file(std::string("marks_") + name + ".png");
        const std::string want = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/display_marks_" + name + ".png";
        EXPECT_EQ(draw_test::window_golden(state, got, want), 0) << name;
    }
    LayerRec* a = nullptr;
    std::vector<Item*> items;
};

// marker size 14,142: the arms reach d = 10,000 units (10 pixels) aside
FixtureRule mkt_settings()
{
    FixtureRule r{};
    r.top_color = 2;
    r.bottom_color = 3;
    r.thru_color = 4;
    r.tp_size = 14142;
    return r;
}

TestPoint mkt_tp(std::int32_t x, std::int32_t y, int side)
{
    TestPoint tp{};
    tp.x = x;
    tp.y = y;
    tp.side = side;
    return tp;
}

// a probe from its top to its tip with a box and its holes
ProbePin mkt_pin(int id, std::int32_t top_x, std::int32_t top_y, std::int32_t tip_x, std::int32_t tip_y,
                 std::array<std::int32_t, 4> box, ListHead* holes)
{
    ProbePin p{};
    p.id = id;
    p.top_x = top_x;
    p.top_y = top_y;
    p.tip_x = tip_x;
    p.tip_y = tip_y;
    std::copy(box.begin(), box.end(), p.bbox);
    p.holes = holes;
    return p;
}

// a grid of that origin, size and pitch with one laid-out point
FixtureGrid mkt_grid(std::int32_t ox, std::int32_t oy, std::int32_t sx, std::int32_t sy, std::int32_t pitch,
                     int double_density, ListHead* points)
{
    FixtureGrid g{};
    g.origin_x = ox;
    g.origin_y = oy;
    g.size_x = sx;
    g.size_y = sy;
    g.spacing_x = g.spacing_y = pitch;
    g.double_density = double_density;
    g.points = points;
    return g;
}

TEST_F(MarksView, TestPointsAreAVUpwardAVDownwardAndAnXForThru)
{
    FixtureRule s = mkt_settings();
    TestPoint top = mkt_tp(100000, 150000, 1), bottom = mkt_tp(200000, 150000, 2), thru = mkt_tp(300000, 150000, 3);
    const plat::COLORREF top_colour = clr_palette_color(2), bottom_colour = clr_palette_color(3);
    EXPECT_EQ(draw_test_point(state, &s, &top, 0), 1);
    EXPECT_EQ(draw_test_point(state, &s, &bottom, 0), 1);
    EXPECT_EQ(draw_test_point(state, &s, &thru, 0), 1);
    // the tip at the location, the arms 20 pixels toward larger design y
    // (up on the screen) for top, down for bottom
    EXPECT_EQ(px(100, 150), top_colour);
    EXPECT_EQ(px(95, 140), top_colour);
    EXPECT_EQ(px(105, 140), top_colour);
    EXPECT_EQ(px(95, 160), kMktWhite);
    EXPECT_EQ(px(195, 160), bottom_colour);
    EXPECT_EQ(px(205, 160), bottom_colour);
    EXPECT_EQ(px(195, 140), kMktWhite);
    // thru: both diagonals through the location
    EXPECT_EQ(px(305, 145), clr_palette_color(4));
    EXPECT_EQ(px(295, 145), clr_palette_color(4));
    EXPECT_EQ(px(305, 155), clr_palette_color(4));
    // erasing draws in the background colour
    draw_test_point(state, &s, &top, 6);
    EXPECT_EQ(px(95, 140), kMktWhite);
}

TEST_F(MarksView, HidingThruTestPointsHidesOnlyThem)
{
    FixtureRule s = mkt_settings();
    TestPoint top = mkt_tp(100000, 150000, 1), thru = mkt_tp(300000, 150000, 3);
    state->settings->view_options[kEditorCam].test_points[2] = 0;
    EXPECT_EQ(draw_test_point(state, &s, &thru, 0), 0);
    EXPECT_EQ(draw_test_point(state, &s, &top, 0), 1);
    EXPECT_EQ(px(305, 145), kMktWhite);
    EXPECT_NE(px(95, 140), kMktWhite);
}

TEST_F(MarksView, AlignmentPointKindsShowOnlyInTheirEditors)
{
    AlignPin probe_pin{1, 0, 0, 200000, 150000, nullptr};
    AlignPin nc_pin{2, 0, 0, 200000, 150000, nullptr};
    AlignPin plain{4, 0, 0, 200000, 150000, nullptr};
    // kind 1 only in the flying-probe editor
    EXPECT_EQ(draw_align_point(state, &probe_pin, 4), 0);
    // kinds 2 and 3 need an NC data layer switched on
    for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
        if (l->type == 21)
            l->status = 1;
    EXPECT_EQ(draw_align_point(state, &nc_pin, 4), 0);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
    // other kinds always: an X of half size 5 and a circle of 8 pixels
    EXPECT_EQ(draw_align_point(state, &plain, 4), 1);
    EXPECT_EQ(px(205, 145), 0u);
    EXPECT_EQ(px(195, 155), 0u);
    EXPECT_EQ(px(200, 142), 0u);
    EXPECT_EQ(px(210, 150), kMktWhite);
    state->current_editor = kEditorProbe;
    clear();
    EXPECT_EQ(draw_align_point(state, &probe_pin, 4), 1);
    EXPECT_NE(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
}

TEST_F(MarksView, AlignmentMarkTwiceByExclusiveOrLeavesTheWindowUnchanged)
{
    state->window->contrast = 0xFFFFFF;
    for (int mode : {2, 8}) {
        state->session->cursor_x = 50000;
        state->session->cursor_y = 50000;
        draw_align_mark(state, 200000, 150000, mode);
        // mode 2 draws at the cursor, mode 8 at the point itself
        const int cx = mode == 2 ? 50 : 200, cy = mode == 2 ? 250 : 150;
        EXPECT_NE(px(cx + 5, cy - 5), kMktWhite) << mode;
        draw_align_mark(state, 200000, 150000, mode);
        EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300) << mode;
    }
}

TEST_F(MarksView, ProbePinsDrawTheirAxisCirclesAndTwiceInModeTwoVanish)
{
    PinHole p2{0, 100000, 140000, 10000, nullptr};
    PinHole p1{0, 100000, 160000, 20000, &p2};
    ListHead holes{&p1, &p2, 2};
    ProbePin probe = mkt_pin(7, 100000, 200000, 100000, 100000, {90000, 200000, 110000, 100000}, &holes);
    EXPECT_EQ(draw_probe_ref(state, &probe, 0), 1);
    // outside every fixture: colour index 1; the centre line from top to tip
    const plat::COLORREF c = clr_palette_color(1);
    EXPECT_EQ(px(100, 120), c);
    // the circle of diameter 20 pixels about (100, 140) and 10 about (100, 160)
    EXPECT_EQ(px(90, 140), c);
    EXPECT_EQ(px(95, 160), c);
    EXPECT_EQ(px(88, 140), kMktWhite);
    clear();
    state->window->contrast = 0xFFFFFF;
    state->session->cursor_x = 300000;
    state->session->cursor_y = 150000;
    draw_probe_ref(state, &probe, 2);
    // dragged: no circles, a line from the top to the cursor
    EXPECT_EQ(px(90, 140), kMktWhite);
    EXPECT_NE(px(200, 125), kMktWhite);
    draw_probe_ref(state, &probe, 2);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
}

TEST_F(MarksView, FixtureGridCrossesAndTheStaggeredSetMidway)
{
    GridPoint point{};
    ListHead points{&point, &point, 1};
    // points at x 100,000 .. 180,000 and y 100,000 .. 140,000 (pitch 20,000)
    FixtureGrid grid = mkt_grid(100000, 100000, 100000, 60000, 20000, 0, &points);
    ::Fixture f{};
    f.view = FixtureView{3, 6, 7, 6000, 1, 0, 1, 0, 0, 0, 0, 0};
    f.grids = ListHead{&grid, &grid, 1};
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    EXPECT_EQ(draw_fixture(state, &f, h->ctx), 1);
    draw_mode_close(state, h);
    // a cross of half size 6 at each point (its centre one pixel right):
    // device x 101, 121 .. 181, device y 200, 180, 160
    const plat::COLORREF on = clr_palette_color(3) ^ kMktWhite;
    for (int x : {101, 121, 181})
        for (int y : {200, 180, 160}) {
            EXPECT_EQ(px(x, y), on) << x << "," << y;
            EXPECT_EQ(px(x + 4, y), on) << x << "," << y;
        }
    EXPECT_EQ(px(111, 190), kMktWhite);  // no staggered cross yet
    EXPECT_EQ(px(201, 200), kMktWhite);  // x 200,000 is outside the size
    clear();
    grid.double_density = 1;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_fixture(state, &f, h->ctx);
    draw_mode_close(state, h);
    // the second set: from (110,000, 110,000), one pitch smaller each way
    EXPECT_EQ(px(111, 190), on);
    EXPECT_EQ(px(171, 170), on);
    EXPECT_EQ(px(191, 190), kMktWhite);
    EXPECT_EQ(px(111, 150), kMktWhite);
    // a grid without laid-out points draws nothing
    clear();
    points = ListHead{nullptr, nullptr, 0};
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_fixture(state, &f, h->ctx);
    draw_mode_close(state, h);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
}

TEST_F(MarksView, ViolationTwiceInModeFourLeavesTheWindowUnchanged)
{
    Item* i1 = mkt_line(4000, 100000, 150000, 150000, 150000);
    Item* i2 = mkt_line(4000, 250000, 150000, 300000, 150000);
    DrcViolation v{};
    v.end1 = DrcViolationEnd{a, i1, nullptr, 1};
    v.end2 = DrcViolationEnd{a, i2, nullptr, 1};
    v.where[0] = 150000;
    v.where[1] = 150000;
    v.where[2] = 250000;
    v.where[3] = 150000;
    v.value = 100000;
    ListHead list{&v, &v, 1};
    EXPECT_EQ(draw_violations(state, 0, &list, 4), 1);
    // a yellow disc over the segment's middle (radius 50 + 25.4 pixels), a
    // yellow box 25 pixels about each object
    EXPECT_EQ(px(200, 150), kMktYellow ^ kMktWhite);
    EXPECT_EQ(px(200, 80), kMktYellow ^ kMktWhite);
    EXPECT_EQ(px(200, 70), kMktWhite);
    EXPECT_EQ(px(98 - 25, 150), kMktYellow ^ kMktWhite);
    EXPECT_EQ(px(90, 150), kMktWhite);  // a box outline, not filled
    EXPECT_EQ(draw_violations(state, 0, &list, 4), 1);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
    // mode 0: the segment in the foreground colour and both objects in it
    EXPECT_EQ(draw_violation(state, &v, 0), 1);
    EXPECT_EQ(px(200, 150), 0u);
    EXPECT_EQ(px(120, 150), 0u);
    // mode 6 erases the segment
    draw_violation(state, &v, 6);
    EXPECT_EQ(px(200, 150), kMktWhite);
    // a check kind picks the violations drawn
    clear();
    v.kind = 2;
    EXPECT_EQ(draw_violations(state, 3, &list, 4), 0);
    EXPECT_EQ(draw_violations(state, 2, &list, 4), 1);
}

TEST_F(MarksView, APassDrawsItsViolationsAsEachDrawnAloneWouldBe)
{
    // tracks and pads without nets closer than 10 pixels to each other:
    // track-to-track and track-to-pad violations of several checks
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 11, 1, 20000, 0, 0.0, nullptr, nullptr), 11);
    mkt_line(4000, 50000, 100000, 150000, 100000);
    mkt_line(4000, 50000, 108000, 150000, 108000);
    mkt_line(6000, 200000, 200000, 300000, 230000);
    mkt_line(6000, 200000, 212000, 300000, 242000);
    pad_create(state, dsn_pad_list(state), 315000, 243000, a, 11, nullptr, 1);
    pad_create(state, dsn_pad_list(state), 100000, 125000, a, 11, nullptr, 1);
    // two pads without nets are apart whatever their distance
    pad_create(state, dsn_pad_list(state), 300000, 80000, a, 11, nullptr, 1);
    pad_create(state, dsn_pad_list(state), 322000, 80000, a, 11, nullptr, 1);
    ASSERT_EQ(drc_state_init(state), 0);
    if (!state->drc_violations)
        state->drc_violations = lst_new();
    const frame_test::TempDir dir;
    mc_drc_seterrorfile(state, dir.file("errors.drc").c_str());
    DrcPass* p = drc_pass_new();
    ASSERT_NE(p, nullptr);
    p->checks = DRCF_TRKTRK | DRCF_TRKPAD | DRCF_PADPAD;
    p->trk2trk = p->trk2pad = p->pad2pad = 10000;
    DrcLayerSel* sel = drc_layer_sel_new();
    drc_layer_sel_set_layer(sel, a);
    drc_pass_add_layer_sel(p, sel);
    drc_pass_append(state, p);
    state->command->macro_running = 1;
    state->command->p1x = state->command->p1y = 0;
    state->command->p2x = 400000;
    state->command->p2y = 300000;
    drc_report_open(state);
    EXPECT_EQ(drc_run_pass(state, drc_pass_id(p)), 1);
    drc_report_close(state);
    int n = 0;
    for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
        ++n;
    EXPECT_EQ(n, 5);
    const std::vector<plat::COLORREF> pass = shot();
    EXPECT_LT(draw_test::shot_count(pass, kMktWhite), 400 * 300);
    // the same violations drawn one drawing each, in their order
    clear();
    for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
        EXPECT_EQ(draw_violation(state, v, 0), 1);
    const std::vector<plat::COLORREF> alone = shot();
    int differ = 0;
    for (std::size_t i = 0; i < pass.size(); ++i)
        differ += pass[i] != alone[i] ? 1 : 0;
    EXPECT_EQ(differ, 0) << draw_test::shot_count(pass, kMktWhite) << " " << draw_test::shot_count(alone, kMktWhite);
    state->command->macro_running = 0;
    drc_markers_clear_all(state);
}

// A run of violation drawings over violations most of which show nothing
// (off the view on every side, grown boxes touching the view's edge or one
// unit short of it, an object on a switched-off layer, a segment crossing
// the view between objects off it) leaves what each drawn alone leaves.
TEST_F(MarksView, ARunOfViolationsMostlyOffTheViewDrawsWhatEachAloneDraws)
{
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 11, 1, 20000, 0, 0.0, nullptr, nullptr), 11);
    LayerRec* off = lyr_find(state->current_list, 1);
    ASSERT_NE(off, nullptr);
    off->status = 1;
    // a pad's grown box reaches 10,000 + 25,400 units beyond its point
    constexpr std::int32_t kReach = 10000 + 25400;
    auto line_end = [&](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, LayerRec* on) {
        return DrcViolationEnd{on, mkt_line(4000, x1, y1, x2, y2), nullptr, 1};
    };
    auto pad_end = [&](std::int32_t x, std::int32_t y) {
        return DrcViolationEnd{a, pad_create(state, dsn_pad_list(state), x, y, a, 11, nullptr, 1), nullptr, 6};
    };
    struct Case {
        DrcViolationEnd e1, e2;
        std::int32_t where[4];
    };
    const std::vector<Case> cases = {
        {line_end(-600000, 10000, -500000, 10000, a), line_end(-600000, 20000, -500000, 20000, a),
         {-550000, 10000, -550000, 20000}},
        {line_end(100000, 150000, 150000, 150000, a), line_end(250000, 150000, 300000, 150000, a),
         {150000, 150000, 250000, 150000}},
        {line_end(900000, 10000, 950000, 10000, a), line_end(900000, 30000, 950000, 30000, a),
         {920000, 10000, 920000, 30000}},
        {pad_end(50000, 300000 + kReach), pad_end(80000, 300000 + kReach), {50000, 300000 + kReach, 80000, 300000 + kReach}},
        {pad_end(50000, 300000 + kReach + 1), pad_end(80000, 300000 + kReach + 1),
         {50000, 300000 + kReach + 1, 80000, 300000 + kReach + 1}},
        {pad_end(-kReach, 100000), pad_end(-kReach - 1, 140000), {-kReach, 100000, -kReach - 1, 140000}},
        {pad_end(400000 + kReach, 200000), pad_end(200000, -kReach - 1), {400000 + kReach, 200000, 200000, -kReach - 1}},
        {line_end(120000, 60000, 180000, 60000, a), line_end(120000, 70000, 180000, 70000, off),
         {150000, 60000, 150000, 70000}},
        {line_end(-300000, 220000, -200000, 220000, a), line_end(600000, 220000, 700000, 220000, a),
         {-200000, 220000, 600000, 220000}},
        {pad_end(-900000, -900000), pad_end(-880000, -900000), {-900000, -900000, -880000, -900000}},
        {pad_end(330000, 90000), line_end(340000, 120000, 390000, 120000, a), {330000, 90000, 340000, 120000}},
        {pad_end(-700000, 500000), pad_end(-650000, 500000), {-700000, 500000, -650000, 500000}},
    };
    std::vector<DrcViolation> vs(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        DrcViolation& v = vs[i];
        v.end1 = cases[i].e1;
        v.end2 = cases[i].e2;
        std::copy(cases[i].where, cases[i].where + 4, v.where);
        v.value = 5000;
        v.kind = 2;
        v.prev = i > 0 ? &vs[i - 1] : nullptr;
        v.next = i + 1 < vs.size() ? &vs[i + 1] : nullptr;
    }
    for (int mode : {0, 4}) {
        clear();
        int alone_n = 0;
        for (DrcViolation& v : vs)
            alone_n += draw_violation(state, &v, mode);
        const std::vector<plat::COLORREF> alone = shot();
        EXPECT_LT(draw_test::shot_count(alone, kMktWhite), 400 * 300 - 500) << mode;
        clear();
        EXPECT_EQ(draw_violations_from(state, vs.data(), mode), alone_n) << mode;
        EXPECT_EQ(draw_test::shots_differ(alone, shot()), 0) << mode;
    }
    off->status = 0;
}

// The boxes a run measures the violations' ends by are drc_violation_end_box's
// for pads of every kind of aperture, one after another in any order (those
// of apertures 3, 19 and 35 kept in one place, each replacing the other),
// pads of no aperture or of an empty entry, lines of a width or drawn with
// an aperture, drill marks and ends without a copy.
TEST_F(MarksView, AViolationEndsBoxInARunIsTheEndsBox)
{
    ApertureTable* t = state->apertures;
    ASSERT_EQ(apt_table_set_from_params(t, 3, 1, 20000, 0, 0.0, nullptr, nullptr), 3);
    ASSERT_EQ(apt_table_set_from_params(t, 19, 3, 30000, 12000, 0.0, nullptr, nullptr), 19);
    ASSERT_EQ(apt_table_set_from_params(t, 35, 9, 24000, 11000, 90.0, nullptr, nullptr), 35);
    ASSERT_EQ(apt_table_set_from_params(t, 4, 2, 16001, 0, 0.0, nullptr, nullptr), 4);
    LibList* caps = cap_library(state, 0);
    ASSERT_NE(caps, nullptr);
    CapRec* cap = cap_add(caps, "mkt_BOX_L");
    ASSERT_NE(cap, nullptr);
    DrawAttr cap_attr{nullptr, -1, 0x80, 6000};
    for (auto [x1, y1, x2, y2] : {std::array{-3000, -5000, 24000, -5000}, std::array{-3000, -5000, -3000, 17000}}) {
        ListHead* cv = vtx_list_new();
        vtx_append(cv, x1, y1, 0);
        vtx_append(cv, x2, y2, 0);
        itm_line_append(cap->geometry, cv, &cap_attr);
    }
    Aperture* custom = apt_create(kAptCustom);
    custom->set_cap(cap);
    const int custom_index = apt_table_add(t, custom);
    apt_delete(custom);
    ASSERT_GE(custom_index, 0);
    const int undefined_index = apt_table_add(t, apt_create(kAptUndefined));
    constexpr int kEmpty = 777;  // an entry never set
    std::vector<DrcViolationEnd> ends;
    const int dcodes[] = {3, 19, 35, 3, 4, custom_index, undefined_index, kEmpty, -1, 35, 19, custom_index, 3};
    const std::int32_t at[][2] = {{0, 0}, {-123457, 98765}, {2000000, -3000001}, {1, -1}};
    for (int dcode : dcodes)
        for (const auto& p : at) {
            PadNode* pad = pad_create(state, dsn_pad_list(state), p[0], p[1], a, 3, nullptr, 1);
            ASSERT_NE(pad, nullptr);
            pad->dcode = dcode;
            ends.push_back(DrcViolationEnd{a, pad, nullptr, 6});
        }
    ends.push_back(DrcViolationEnd{a, mkt_line(4000, 10000, 20000, 50000, 90000), nullptr, 1});
    Item* by_aperture = mkt_line(0, -70000, 20000, 50000, -30000);
    by_aperture->width = -1;
    by_aperture->aperture = 19;
    ends.push_back(DrcViolationEnd{a, by_aperture, nullptr, 1});
    DrcDrillMark mark{50000, 60000, 7001, 7001, nullptr};
    ends.push_back(DrcViolationEnd{a, &mark, nullptr, 46});
    ends.push_back(DrcViolationEnd{a, nullptr, nullptr, 6});
    ends.push_back(DrcViolationEnd{a, nullptr, nullptr, 1});
    ViolEndBoxes boxes(state);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        Box want{1, 2, 3, 4}, got{1, 2, 3, 4};
        const bool has = drc_violation_end_box(state, &ends[i], &want) == 0;
        EXPECT_EQ(boxes.box(ends[i], &got), has) << i;
        if (has) {
            EXPECT_EQ(got.minx, want.minx) << i;
            EXPECT_EQ(got.maxy, want.maxy) << i;
            EXPECT_EQ(got.maxx, want.maxx) << i;
            EXPECT_EQ(got.miny, want.miny) << i;
        }
    }
}

TEST_F(MarksView, AViolationOnASwitchedOffLayerIsNotDrawn)
{
    Item* i1 = mkt_line(4000, 100000, 150000, 150000, 150000);
    Item* i2 = mkt_line(4000, 250000, 150000, 300000, 150000);
    LayerRec* off = lyr_find(state->current_list, 1);
    ASSERT_NE(off, nullptr);
    off->status = 1;
    DrcViolation v{};
    v.end1 = DrcViolationEnd{a, i1, nullptr, 1};
    v.end2 = DrcViolationEnd{off, i2, nullptr, 1};
    v.where[0] = 150000;
    v.where[1] = 150000;
    v.where[2] = 250000;
    v.where[3] = 150000;
    v.value = 100000;
    draw_violation(state, &v, 4);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
    off->status = 0;
    draw_violation(state, &v, 4);
    EXPECT_NE(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
}

TEST_F(MarksView, StopOctagonGrowsWithTheFontNotTheZoom)
{
    auto red_width = [&](double zoom) {
        clear();
        DrawModeHandle* h = nullptr;
        EXPECT_EQ(draw_mode_open(state, 0, &h), 0);
        h->ctx->xform->scale_x *= zoom;
        h->ctx->xform->scale_y *= zoom;
        h->ctx->xform->centre_x = 200000;
        h->ctx->xform->centre_y = 150000;
        EXPECT_EQ(draw_nc_stop_mark(state, 200000, 150000, h->ctx), 1);
        draw_mode_close(state, h);
        int n = 0;
        for (int x = 0; x < 400; ++x)
            n += px(x, 150) != kMktWhite;
        return n;
    };
    const int w1 = red_width(1.0), w2 = red_width(4.0);
    EXPECT_GT(w1, 10);
    EXPECT_NEAR(w1, w2, 1);
    // the word in white on red inside
    clear();
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_nc_stop_mark(state, 200000, 150000, h->ctx);
    draw_mode_close(state, h);
    const auto s = shot();
    EXPECT_GT(draw_test::shot_count(s, 0x0000FF), 50);
    EXPECT_GT(draw_test::shot_count(s, kMktWhite), 400 * 300 - 2000);
    // outside the view while culling: nothing
    clear();
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    EXPECT_EQ(draw_nc_stop_mark(state, 500000, 150000, h->ctx), 0);
    draw_mode_close(state, h);
}

TEST_F(MarksView, GoldenImagesOfTheMarks)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    // test points of every side, and an alignment mark
    FixtureRule s = mkt_settings();
    TestPoint tps[] = {mkt_tp(80000, 200000, 1), mkt_tp(160000, 200000, 2), mkt_tp(240000, 200000, 3)};
    for (TestPoint& tp : tps)
        draw_test_point(state, &s, &tp, 0);
    AlignPin pin{4, 0, 0, 320000, 200000, nullptr};
    state->window->contrast = 0;
    draw_align_point(state, &pin, 4);
    mkt_golden("testpoints");

    // a staggered fixture grid with a probe and a plate
    clear();
    GridPoint point{};
    ListHead points{&point, &point, 1};
    FixtureGrid grid = mkt_grid(40000, 40000, 320000, 220000, 40000, 1, &points);
    PinHole ax{0, 300000, 150000, 24000, nullptr};
    ListHead holes{&ax, &ax, 1};
    ProbePin probe = mkt_pin(1, 300000, 180000, 300000, 120000, {288000, 180000, 312000, 120000}, &holes);
    FixturePlate plate{};
    const std::int32_t plate_box[4] = {20000, 280000, 380000, 20000};
    std::copy(plate_box, plate_box + 4, plate.dimension);
    ::Fixture f{};
    f.view = FixtureView{3, 6, 7, 12000, 1, 1, 1, 1, 0, 0, 1, 1};
    f.grids = ListHead{&grid, &grid, 1};
    f.probes = ListHead{&probe, &probe, 1};
    f.plates = ListHead{&plate, &plate, 1};
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_fixture(state, &f, h->ctx);
    draw_mode_close(state, h);
    mkt_golden("fixture_grid");

    // the optional-stop octagon and an operator message
    clear();
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_nc_stop_mark(state, 120000, 150000, h->ctx);
    draw_nc_message_mark(state, 280000, 150000, "Change tool", h->ctx);
    draw_mode_close(state, h);
    mkt_golden("stop");
}

// The bounding rows and columns of the pixels of one colour; false for none.
bool mkt_colour_box(const std::vector<plat::COLORREF>& shot, plat::COLORREF c, int* x0, int* y0, int* x1, int* y1)
{
    *x0 = *y0 = 1 << 30;
    *x1 = *y1 = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (shot[std::size_t(y) * 400 + std::size_t(x)] == c) {
                *x0 = std::min(*x0, x);
                *y0 = std::min(*y0, y);
                *x1 = std::max(*x1, x);
                *y1 = std::max(*y1, y);
            }
    return *x1 >= 0;
}

class FootprintMarks : public MarksView {
protected:
    void SetUp() override
    {
        MarksView::SetUp();
        // labels in draw colour 5 (layer a), pin markers in flash colour 6,
        // the first Bottom layer's flash colour 9
        a->draw_color = 5;
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next) {
            saved.push_back({l, l->flash_color});
            l->flash_color = 6;
        }
        // the fourth layer of the list made the first Bottom layer
        bottom = lyr_find(state->current_list, 3);
        bottom_type = bottom->type;
        bottom->type = 3;
        bottom->flash_color = 9;
        pin1 = CompPin{"1", 0, 100000, 150000, 0, 0, 2, 0, -1, nullptr, nullptr, &pin2};
        pin2 = CompPin{"A2", 0, 300000, 150000, 0, 0, 1, 1, -1, nullptr, nullptr, nullptr};
        pins = ListHead{&pin1, &pin2, 2};
        fp = FootprintDef{};
        fp.pins = &pins;
        saved_pin_size = state->settings->pin_size;
        state->settings->pin_size = 10000;
        saved_style = state->settings->text_style;
        state->settings->text_style.x_scale = 1.0;
        // the built-in font, as start-up provides it
        FontRec* simple = font_find_simple(state);
        if (!simple) {
            own_simple = simple = font_get(state, "SIMPLE.EFN");
            ASSERT_NE(simple, nullptr);
        }
        if (!simple->glyphs) {
            ASSERT_TRUE(efn_write_simple(home.path().c_str()));
            ASSERT_EQ(font_load(state, simple, 0), 1);
        }
    }
    void TearDown() override
    {
        for (auto& [l, c] : saved)
            l->flash_color = c;
        bottom->type = bottom_type;
        state->settings->pin_size = saved_pin_size;
        state->settings->text_style = saved_style;
        if (own_simple) {
            font_list_unlink(state, own_simple);
            font_free(own_simple);
        }
        MarksView::TearDown();
    }
    void mkt_zoom(double factor)
    {
        EditorView& v = state->session->views[kEditorCam];
        v.width = std::int32_t(400000 / factor);
        v.height = std::int32_t(300000 / factor);
    }
    std::vector<std::pair<LayerRec*, int>> saved;
    LayerRec* bottom = nullptr;
    int bottom_type = 0;
    std::int32_t saved_pin_size = 0;
    TextStyle saved_style{};
    FontRec* own_simple = nullptr;
    CompPin pin1{}, pin2{};
    ListHead pins{};
    FootprintDef fp{};
};

TEST_F(FootprintMarks, EveryPinShowsItsNameTwentyPixelsHighWhateverTheZoom)
{
    const plat::COLORREF label = clr_palette_color(5);
    int heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        clear();
        mkt_zoom(i == 0 ? 1.0 : 1.5);
        EXPECT_EQ(draw_footprint(state, &fp, 0), 1);
        int x0, y0, x1, y1;
        ASSERT_TRUE(mkt_colour_box(shot(), label, &x0, &y0, &x1, &y1));
        heights[i] = y1 - y0 + 1;
        // centred on the pin at the view's centre line
        EXPECT_NEAR((y0 + y1) / 2.0, 150.0, 4.0);
        EXPECT_LE(heights[i], 21);
        EXPECT_GE(heights[i], 8);
    }
    EXPECT_NEAR(heights[0], heights[1], 1);
    mkt_zoom(1);
}

TEST_F(FootprintMarks, APreviewShowsNoLabelsAndABottomPinTakesTheBottomColour)
{
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(draw_footprint(state, &fp, 14), 1);
    const auto s = shot();
    EXPECT_EQ(draw_test::shot_count(s, clr_palette_color(5)), 0);
    // the top-side padstack pin in the Top layer's colour, the bottom-side
    // surface pin in the Bottom layer's
    int x0, y0, x1, y1;
    ASSERT_TRUE(mkt_colour_box(s, clr_palette_color(9), &x0, &y0, &x1, &y1));
    EXPECT_NEAR((x0 + x1) / 2.0, 300.0, 2.0);
    ASSERT_TRUE(mkt_colour_box(s, clr_palette_color(6), &x0, &y0, &x1, &y1));
    EXPECT_NEAR((x0 + x1) / 2.0, 100.0, 2.0);
    // without a Bottom layer: the second layer of the list
    bottom->type = 4;
    LayerRec* second = lyr_first(state->current_list)->next;
    ASSERT_NE(second, nullptr);
    second->flash_color = 10;
    clear();
    draw_footprint(state, &fp, 14);
    const auto s2 = shot();
    long at_pin2 = 0;
    for (int y = 130; y < 170; ++y)
        for (int x = 280; x < 320; ++x)
            at_pin2 += s2[std::size_t(y) * 400 + std::size_t(x)] == clr_palette_color(10);
    EXPECT_GT(at_pin2, 0);
    EXPECT_EQ(draw_test::shot_count(s2, clr_palette_color(9)), 0);
}

TEST_F(FootprintMarks, GoldenImageOfPinLabels)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    draw_footprint(state, &fp, 0);
    mkt_golden("pin_labels");
}

TEST_F(FootprintMarks, GoldenImageOfALibraryPreview)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    // every layer counts in a preview: the pins of switched-off layers show
    for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
        l->status = 1;
    draw_footprint(state, &fp, 14);
    mkt_golden("preview_mode14");
    a->status = 0;
}

// A mill path: a plunge, a move, a counter-clockwise half circle below
// (250,000 .. 150,000 about 200,000, 200,000 when clockwise is 0) and an
// extraction straight down.
struct MktMillPath {
    NcPath* path = nc_path_new(nullptr, 1, 1, 0, 0, 0, 0, 0);
    NcLoc* arc = nullptr;
    MktMillPath()
    {
        ListHead* drawn = nc_mill_drawn_locs(path);
        nc_loc_append_plunge(nullptr, drawn, 50000, 100000);
        nc_loc_append_point(nullptr, drawn, 150000, 100000);
        arc = nc_loc_append_arc(nullptr, drawn, 150000, 200000, 200000, 200000, 50000, 0);
        nc_loc_append_point(nullptr, drawn, 250000, 200000);
        nc_loc_append_extract(nullptr, drawn, 250000, 100000);
    }
    ~MktMillPath() { nc_path_free(nullptr, nullptr, &path); }
};

TEST_F(MarksView, AMillPathDrawsItsMovesArcAndExtraction)
{
    MktMillPath m;
    state->settings->fill_mode = 0;
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    EXPECT_EQ(draw_nc_path_entry(state, a, m.path, h->ctx, h->table), 1);
    draw_mode_close(state, h);
    const plat::COLORREF c = clr_palette_color(a->draw_color);
    EXPECT_EQ(px(100, 200), c);   // the move
    EXPECT_EQ(px(200, 150), c);   // the arc's lowest point
    EXPECT_EQ(px(200, 50), kMktWhite);
    EXPECT_EQ(px(250, 150), c);   // the extraction
    // clockwise: the half circle above instead
    nc_arc_set_dir(m.arc, 1);
    clear();
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_nc_path_entry(state, a, m.path, h->ctx, h->table);
    draw_mode_close(state, h);
    EXPECT_EQ(px(200, 50), c);
    EXPECT_EQ(px(200, 150), kMktWhite);
}

TEST_F(MarksView, StopAndMessagePathsDrawTheirMarks)
{
    NcPath* stop = nc_path_new(state, 9, 0, 0, 0, 0, 0, 0);
    NcPath* message = nc_path_new(state, 10, 0, 0, 0, 0, 0, 0);
    nc_path_set_xy(stop, 100000, 150000);
    nc_path_set_xy(message, 300000, 150000);
    nc_path_set_text(message, "Hello");
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    EXPECT_EQ(draw_nc_path_entry(state, a, stop, h->ctx, h->table), 1);
    EXPECT_EQ(draw_nc_path_entry(state, a, message, h->ctx, h->table), 1);
    draw_mode_close(state, h);
    int red = 0, black = 0;
    for (int y = 130; y < 170; ++y)
        for (int x = 80; x < 120; ++x)
            red += px(x, y) == 0x0000FF;
    for (int y = 130; y < 170; ++y)
        for (int x = 260; x < 340; ++x)
            black += px(x, y) == 0;
    EXPECT_GT(red, 50);
    EXPECT_GT(black, 50);  // white text on black
    // erased in mode 6: black octagon and a black box
    clear();
    ASSERT_EQ(draw_mode_open(state, 6, &h), 0);
    draw_nc_path_entry(state, a, stop, h->ctx, h->table);
    draw_mode_close(state, h);
    EXPECT_EQ(px(100, 150), 0u);
    nc_path_free(state, nullptr, &stop);
    nc_path_free(state, nullptr, &message);
}

TEST_F(MarksView, GoldenImageOfAMillPathInCentreLineMode)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    MktMillPath m;
    state->settings->fill_mode = 0;
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_nc_path_entry(state, a, m.path, h->ctx, h->table);
    draw_mode_close(state, h);
    mkt_golden("nc_mill_fill0");
}

TEST_F(MarksView, FixtureViolationsBoxBothProbesFoundByNumber)
{
    ProbePin p2 = mkt_pin(8, 300000, 200000, 300000, 100000, {290000, 200000, 310000, 100000}, nullptr);
    ProbePin p1 = mkt_pin(7, 100000, 200000, 100000, 100000, {90000, 200000, 110000, 100000}, nullptr);
    p1.next = &p2;
    FixtureError bad{2, 7, 9, {0, 300000, 400000, 0}, nullptr};
    FixtureError good{2, 7, 8, {0, 300000, 400000, 0}, &bad};
    ::Fixture f{};
    f.view = FixtureView{3, 6, 7, 6000, 1, 0, 0, 0, 1, 0, 0, 0};
    f.probes = ListHead{&p1, &p2, 2};
    f.errors = ListHead{&good, &bad, 2};
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    EXPECT_EQ(draw_fixture(state, &f, h->ctx), 1);
    draw_mode_close(state, h);
    // both probes' boxes in the foreground colour: device x 90..110 and
    // 290..310, y 100..200
    EXPECT_EQ(px(90, 150), 0u);
    EXPECT_EQ(px(310, 150), 0u);
    EXPECT_EQ(px(100, 150), kMktWhite);
    // probe 9 does not exist: only the first violation drew
    clear();
    good.pin2 = 9;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_fixture(state, &f, h->ctx);
    draw_mode_close(state, h);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
    // an invisible fixture draws nothing
    good.pin2 = 8;
    f.view.show_tf = 0;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    EXPECT_EQ(draw_fixture(state, &f, h->ctx), 0);
    draw_mode_close(state, h);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
}

TEST_F(MarksView, TheSymbolsTopLayerIsDrawnAfterItsOtherLayers)
{
    LayerRec* b = lyr_find(state->current_list, 1);
    ASSERT_NE(b, nullptr);
    const int b_colour = b->draw_color;
    b->status = 0;
    b->draw_color = 4;
    SymbolDef sym{};
    // two crossing wide lines, one on each layer
    for (LayerRec* l : {a, b}) {
        DrawAttr attr{l, -1, 0x80, 10000};
        ListHead* v = vtx_list_new();
        vtx_append(v, l == a ? 100000 : 200000, l == a ? 150000 : 50000, 0);
        vtx_append(v, l == a ? 300000 : 200000, l == a ? 150000 : 250000, 0);
        itm_add_line(state, &sym.items, v, &attr, nullptr, 1);
    }
    EXPECT_EQ(draw_symbol(state, &sym, 0, 0), 0);
    // layer b comes later in the list: it covers the crossing
    EXPECT_EQ(px(200, 150), clr_palette_color(4));
    clear();
    state->settings->top_layer = a;
    draw_symbol(state, &sym, 0, 0);
    EXPECT_EQ(px(200, 150), clr_palette_color(2));
    if (!std::string(KORVEL_COMPARE).empty())
        mkt_golden("symbol_top_last");
    // a switched-off layer is left out
    state->settings->top_layer = nullptr;
    b->status = 1;
    clear();
    draw_symbol(state, &sym, 0, 0);
    EXPECT_EQ(px(200, 100), kMktWhite);
    EXPECT_EQ(px(150, 150), clr_palette_color(2));
    while (Item* it = itm_first(&sym.items))
        itm_delete(state, &sym.items, it, 1);
    b->draw_color = b_colour;
}

TEST_F(MarksView, ASymbolDrillHitIsACircleOfItsSizeAndErasedInModeSix)
{
    SymDrillHit hit{};
    hit.x = 200000;
    hit.y = 150000;
    hit.spec.kind = 3;
    hit.spec.size = 40000;  // radius 20 pixels
    EXPECT_EQ(draw_sym_hit_mode(state, &hit, 4), 1);
    EXPECT_EQ(px(180, 150), 0u);
    EXPECT_EQ(px(200, 130), 0u);
    EXPECT_EQ(px(177, 150), kMktWhite);
    draw_sym_hit_mode(state, &hit, 6);
    EXPECT_EQ(draw_test::shot_count(shot(), kMktWhite), 400 * 300);
}

}  // namespace
