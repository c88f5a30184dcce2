// The full redraw of the view and the drawing of one layer: layer order
// (top layer last, negative switch), hidden flashes, padstacks flashed once,
// designators, interruption by a waiting key, single layers, components and
// nets in the exclusive-or modes, and golden images of a design built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "checks/net_records.h"
#include "testfix/testfix.h"
#include "display_draw_util.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/draw/redraw.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "plat/messages.h"
#include "plat/queue.h"

namespace {

constexpr plat::COLORREF kRdtWhite = 0xFFFFFF;

class RedrawView : public draw_test::DesignView {
protected:
    void SetUp() override
    {
        draw_test::DesignView::SetUp();
        draw_test::redraw_plain(state);
        EditorViewOptions& o = state->settings->view_options[kEditorCam];
        o.outline_top = o.outline_bottom = 0;
        o.centroids = 0;
        o.padstack_marks = 0;
        // layers 1 and 2 displayed; every other layer of the list off
        draw_test::layers_all_off(state);
        a = draw_test::layer_shown(state, 0, 2, 3);
        b = draw_test::layer_shown(state, 1, 4, 5);
        state->attr->layer = a;
        Aperture* r = apt_test::round(20000);
        round_index = apt_table_add(state->apertures, r);
        apt_delete(r);
    }
    void TearDown() override
    {
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (PadNode* p : pads)
            pad_delete(state, dsn_pad_list(state), p, 1);
        for (Via* v : vias)
            via_delete(state, dsn_via_list(state), v);
        for (int i : extra_apertures)
            apt_table_clear(state->apertures, i);
        apt_table_clear(state->apertures, round_index);
        plat::MSG m{};
        while (plat::PeekMessage(&m, nullptr, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE)) {
        }
        draw_test::DesignView::TearDown();
    }
    Item* rdt_line(LayerRec* l, std::int32_t w, std::initializer_list<std::pair<int, int>> pts, int flags = 0x80)
    {
        items.push_back(draw_test::list_line(state, dsn_item_list(state), l, w, pts, flags));
        return items.back();
    }
    Item* rdt_poly(LayerRec* l, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int subtype = 0,
                   int flags = 0)
    {
        items.push_back(draw_test::list_rect_poly(state, dsn_item_list(state), l, x1, y1, x2, y2, subtype, flags));
        return items.back();
    }
    // the void (150,000, 100,000)-(250,000, 200,000) of a polygon, of width 0
    Item* rdt_void(Item* poly, LayerRec* l)
    {
        ListHead* inner = vtx_list_new();
        for (auto [x, y] : {std::pair{150000, 100000}, std::pair{250000, 100000}, std::pair{250000, 200000},
                            std::pair{150000, 200000}, std::pair{150000, 100000}})
            vtx_append(inner, x, y, 0);
        DrawAttr attr{l, -1, 0, 0};
        return itm_poly_append(itm_poly_void_list(poly), inner, &attr, -1, 0);
    }
    PadNode* rdt_pad(LayerRec* l, int index, std::int32_t x, std::int32_t y)
    {
        PadNode* p = pad_create(state, dsn_pad_list(state), x, y, l, index, nullptr, 1);
        pads.push_back(p);
        return p;
    }
    int rdt_aperture(Aperture* ap)
    {
        const int i = apt_table_add(state->apertures, ap);
        apt_delete(ap);
        extra_apertures.push_back(i);
        return i;
    }
    LayerRec* a = nullptr;
    LayerRec* b = nullptr;
    int round_index = -1;
    std::vector<Item*> items;
    std::vector<PadNode*> pads;
    std::vector<Via*> vias;
    std::vector<int> extra_apertures;
};

TEST_F(RedrawView, NoDisplayedLayerDrawsNothing)
{
    rdt_line(a, 20000, {{50000, 150000}, {350000, 150000}});
    a->status = 1;
    b->status = 1;
    state->settings->view_options[kEditorCam].centroids = 1;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_EQ(draw_test::shot_count(shot(), kRdtWhite), 400 * 300);
}

TEST_F(RedrawView, LayersInNumberOrderAndTheTopLayerLast)
{
    // two crossing wide lines: the later layer covers the crossing
    rdt_line(a, 20000, {{50000, 150000}, {350000, 150000}});
    rdt_line(b, 20000, {{200000, 30000}, {200000, 270000}});
    const plat::COLORREF ca = clr_palette_color(2), cb = clr_palette_color(4);
    ASSERT_NE(ca, cb);
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_EQ(px(200, 150), cb);
    EXPECT_EQ(px(100, 150), ca);
    EXPECT_EQ(px(200, 60), cb);
    clear();
    state->settings->top_layer = a;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_EQ(px(200, 150), ca);
    EXPECT_EQ(px(200, 60), cb);
}

TEST_F(RedrawView, NegativeSwitchFillsTheViewWithTheCurrentLayer)
{
    rdt_line(a, 20000, {{50000, 150000}, {350000, 150000}});
    rdt_line(b, 20000, {{200000, 30000}, {200000, 270000}});
    state->settings->negate_layer = 1;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const plat::COLORREF ca = clr_palette_color(2), cb = clr_palette_color(4);
    // the current layer's colour everywhere, its data in the background
    // colour, the other layer drawn over it
    EXPECT_EQ(px(10, 10), ca);
    EXPECT_EQ(px(100, 150), kRdtWhite);
    EXPECT_EQ(px(200, 150), cb);
    EXPECT_EQ(px(200, 60), cb);
}

TEST_F(RedrawView, HiddenFlashesLeaveTheItemsAndAJobShowsBoth)
{
    rdt_line(a, 4000, {{50000, 250000}, {350000, 250000}});
    rdt_pad(a, round_index, 200000, 150000);
    a->flash_visible = 0;
    draw_redraw_view(state, 0);
    const plat::COLORREF flash = clr_palette_color(3), draw = clr_palette_color(2);
    EXPECT_EQ(px(200, 150), kRdtWhite);
    EXPECT_EQ(px(200, 50), draw);
    a->flash_visible = 1;
    draw_redraw_view(state, 0);
    EXPECT_EQ(px(200, 150), flash);
}

TEST_F(RedrawView, ClearItemsShowInTheClearColourAndPlaneAreasAreLeftOut)
{
    rdt_poly(a, 50000, 50000, 350000, 250000);
    rdt_poly(a, 150000, 100000, 250000, 200000, 0, 0x02);
    rdt_poly(b, 20000, 20000, 60000, 60000, 2);
    draw_redraw_view(state, 0);
    EXPECT_EQ(px(100, 150), clr_palette_color(2));
    EXPECT_EQ(px(200, 150), kRdtWhite);
    // the plane area of layer 2 (lower left, y up) is not drawn
    EXPECT_EQ(px(40, 260), kRdtWhite);
}

TEST_F(RedrawView, AThroughHolePadstackIsFlashedOnceUnlessItsAperturesDiffer)
{
    PadstackTable* table = state->padstack_tables[0];
    ASSERT_NE(table, nullptr);
    Padstack* ps = pst_list_append_new(table);
    pst_set_layer_dcode(ps, a, round_index);
    pst_set_layer_dcode(ps, b, round_index);
    Via* v = via_create(state, dsn_via_list(state), 200000, 150000, ps, nullptr);
    vias.push_back(v);
    DrawCtx ctx{};
    ViewXform xf{};
    StepDrawState step{};
    GdiCache cache{};
    draw_ctx_begin(state, &ctx, &xf, &step, &cache, 0, 1, 1);
    plat::COLORREF colour = 0;
    LayerDrawNode* list = nullptr;
    draw_list_build(state, &ctx, &colour, &list);
    PadstackShow* shows = nullptr;
    pst_show_build(state, list, &shows, &xf, 0);
    ASSERT_NE(shows, nullptr);
    EXPECT_EQ(shows->kind, 0);
    // the list is walked as built: the last layer in drawing order first
    EXPECT_EQ(shows->first_layer, b);
    pst_show_free(shows);
    const int other = rdt_aperture(apt_test::square(18000));
    pst_set_layer_dcode(ps, a, other);
    pst_show_build(state, list, &shows, &xf, 0);
    ASSERT_NE(shows, nullptr);
    EXPECT_EQ(shows->kind, 1);
    pst_show_free(shows);
    draw_list_free(list);
    gdi_cache_release(&cache, ctx.dc);
    draw_ctx_end(&ctx);
    plat::SetROP2(ctx.dc, ctx.saved_rop2);
    // drawn: layer 2's flash colour shows the round flash over the square
    draw_redraw_view(state, 0);
    EXPECT_EQ(px(200, 150), clr_palette_color(5));
    EXPECT_EQ(px(191, 141), clr_palette_color(3));
    pst_set_layer_dcode(ps, a, round_index);
    clear();
    draw_redraw_view(state, 0);
    EXPECT_EQ(px(200, 150), clr_palette_color(5));
    EXPECT_EQ(px(191, 141), kRdtWhite);
    via_delete(state, dsn_via_list(state), v);
    vias.clear();
}

// A listed layer has data when it is in use or when the current editor's
// item list holds an item on it (here one the layer index does not hold);
// empty displayed layers, many of them, have none.
TEST_F(RedrawView, EmptyLayersHaveNoDataAndTheEditorsOwnItemsCount)
{
    rdt_line(a, 20000, {{50000, 150000}, {350000, 150000}});
    items.push_back(draw_test::list_line(state, dsn_item_list(state), b, 20000, {{0, 0}, {10, 0}}, 0x80, 0));
    std::vector<LayerRec*> empty;
    for (int number = 2; number < 42; ++number)
        empty.push_back(draw_test::layer_shown(state, number, 6, 7));
    ASSERT_EQ(lyr_is_unused(state, b), 1);
    for (int composite = 0; composite < 2; ++composite) {
        DrawCtx ctx{};
        ViewXform xf{};
        StepDrawState step{};
        GdiCache cache{};
        draw_ctx_begin(state, &ctx, &xf, &step, &cache, 0, 1, 1);
        plat::COLORREF colour = 0;
        LayerDrawNode* list = nullptr;
        if (composite) {
            // the composite view lists the composite's layers instead
            int index = 0;
            for (LayerRec* l : {a, b, empty[0], empty[1]})
                ASSERT_NE(comp_edit(state, 9, index++, lyr_number(l), 1, "Four"), 0);
            state->settings->composite_view = 1;
            state->settings->composite_id = 9;
        }
        draw_list_build(state, &ctx, &colour, &list);
        int listed = 0;
        for (LayerDrawNode* n = list; n; n = n->next) {
            ++listed;
            const bool has = n->layer == a || n->layer == b;
            EXPECT_EQ(n->has_data, has ? 1 : 0) << lyr_number(n->layer) << (composite ? " composite" : "");
        }
        EXPECT_EQ(listed, composite ? 4 : 42);
        draw_list_free(list);
        gdi_cache_release(&cache, ctx.dc);
        draw_ctx_end(&ctx);
        plat::SetROP2(ctx.dc, ctx.saved_rop2);
        state->settings->composite_view = 0;
    }
}

TEST_F(RedrawView, DesignatorNeedsFourPixelsBothWays)
{
    struct Row {
        const char* name;
        std::int32_t w, h;
        int designator;
    } rows[] = {
        {"half height 3 px", 16000, 6000, 0},
        {"both 4 px", 8000, 8000, 1},
        {"half width 3 px", 6000, 16000, 0},
        {"both wide", 20000, 12000, 1},
    };
    PadstackTable* table = state->padstack_tables[0];
    ASSERT_NE(table, nullptr);
    Padstack* ps = pst_list_append_new(table);
    LayerDrawNode node{nullptr, a, 1, 1};
    ViewXform xf{};
    xf.scale_x = xf.scale_y = 0.001;
    for (const Row& r : rows) {
        const int i = rdt_aperture(apt_test::rect(r.w, r.h));
        pst_set_layer_dcode(ps, a, i);
        PadstackShow* shows = nullptr;
        pst_show_build(state, &node, &shows, &xf, 1);
        PadstackShow* s = shows;
        while (s && s->padstack != ps)
            s = s->next;
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->designator, r.designator) << r.name;
        pst_show_free(shows);
    }
}

TEST_F(RedrawView, AWaitingKeyStopsAManyLayerRedraw)
{
    // 3 layers of 200 short lines each: more than a hundred shapes
    LayerRec* c = lyr_find(state->current_list, 2);
    c->status = 0;
    c->draw_visible = c->flash_visible = 1;
    c->draw_color = 6;
    for (LayerRec* l : {a, b, c})
        for (int i = 0; i < 200; ++i)
            rdt_line(l, 0, {{10000 + i * 1000, 20000}, {10000 + i * 1000, 280000}}, 0);
    plat::PostMessage(main, plat::WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(draw_redraw_view(state, 0), 1);
    // the last layer was never reached
    EXPECT_EQ(draw_test::shot_count(shot(), clr_palette_color(6)), 0);
    plat::MSG m{};
    while (plat::PeekMessage(&m, nullptr, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE)) {
    }
    clear();
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_GT(draw_test::shot_count(shot(), clr_palette_color(6)), 0);
}

TEST_F(RedrawView, ALayerTwiceInTheExclusiveOrModesLeavesTheWindowUnchanged)
{
    rdt_line(a, 12000, {{50000, 150000}, {350000, 150000}});
    rdt_poly(a, 100000, 50000, 200000, 120000);
    rdt_pad(a, round_index, 300000, 80000);
    draw_redraw_view(state, 0);
    const auto before = shot();
    for (int mode : {2, 8}) {
        draw_layer(state, a, mode);
        EXPECT_GT(draw_test::shots_differ(before, shot()), 100) << mode;
        draw_layer(state, a, mode);
        EXPECT_EQ(draw_test::shots_differ(before, shot()), 0) << mode;
    }
    // erased, then drawn again in its own colours
    draw_layer(state, a, 6);
    EXPECT_EQ(draw_test::shot_count(shot(), clr_palette_color(2)), 0);
    draw_layer(state, a, 0);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
}

TEST_F(RedrawView, BorderLayersAreRedrawnByType)
{
    rdt_line(b, 12000, {{50000, 150000}, {350000, 150000}});
    EXPECT_EQ(display_draw_layer_type(state, 0), 0);
    EXPECT_EQ(px(200, 150), kRdtWhite);
    lyr_put_type(b, 6);
    EXPECT_EQ(display_draw_layer_type(state, 0), 1);
    EXPECT_EQ(px(200, 150), clr_palette_color(4));
}

TEST_F(RedrawView, EditorDataRedrawsTheViewAndPassesItsResult)
{
    rdt_line(a, 12000, {{50000, 150000}, {350000, 150000}});
    EXPECT_EQ(draw_editor_data(state), 0);
    EXPECT_EQ(px(200, 150), clr_palette_color(2));
}

// Golden images: the design below drawn by the full redraw in several view
// settings; with KORVEL_UPDATE_GOLDEN set the images are written instead.
TEST_F(RedrawView, GoldenImagesOfADesignBuiltHere)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    // traces: thin, wide round-ended, square-ended; an arc and a ring
    rdt_line(a, 0, {{20000, 280000}, {380000, 260000}}, 0);
    rdt_line(a, 10000, {{20000, 240000}, {120000, 240000}, {160000, 200000}});
    rdt_line(a, 8000, {{20000, 210000}, {100000, 210000}}, 0);
    DrawAttr attr_a{a, -1, 0, 3000};
    items.push_back(itm_add_circle(state, dsn_item_list(state), 60000, 150000, 30000, &attr_a, nullptr, 1));
    items.push_back(itm_add_arc(state, dsn_item_list(state), 60000, 150000, 40000, 100000, 150000, 20000, 150000,
                                &attr_a, nullptr, 1));
    // a 45 degree line drawn with a rectangular tool
    const int rect_tool = rdt_aperture(apt_test::rect(10000, 2000));
    DrawAttr tool{a, rect_tool, 0, -1};
    ListHead* tv = vtx_list_new();
    vtx_append(tv, 130000, 40000, 0);
    vtx_append(tv, 190000, 100000, 0);
    items.push_back(itm_add_line(state, dsn_item_list(state), tv, &tool, nullptr, 1));
    // a plane with 30 voids, and a pattern-filled polygon
    Item* plane = rdt_poly(b, 220000, 160000, 380000, 280000);
    DrawAttr void_attr{b, -1, 0, 0};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 3; ++j) {
            const std::int32_t x = 226000 + i * 15500, y = 170000 + j * 36000;
            ListHead* v = vtx_list_new();
            for (auto [vx, vy] : {std::pair{x, y}, std::pair{x + 8000, y}, std::pair{x + 8000, y + 20000},
                                  std::pair{x, y + 20000}, std::pair{x, y}})
                vtx_append(v, vx, vy, 0);
            itm_poly_append(itm_poly_void_list(plane), v, &void_attr, -1, 0);
        }
    // the pattern-filled polygon shows its fill lines, not its area
    Item* pattern = rdt_poly(b, 220000, 110000, 280000, 150000, 1);
    ASSERT_NE(itm_poly_fill_lines(pattern), nullptr);
    DrawAttr fill_attr{b, -1, 0x80, 4000};
    for (int k = 0; k < 4; ++k) {
        ListHead* fv = vtx_list_new();
        vtx_append(fv, 224000, 115000 + k * 10000, 0);
        vtx_append(fv, 276000, 115000 + k * 10000, 0);
        itm_line_append(itm_poly_fill_lines(pattern), fv, &fill_attr);
    }
    // every simple and some custom flash shapes on layer 2
    const int shapes[] = {
        round_index,
        rdt_aperture(apt_test::square(16000)),
        rdt_aperture(apt_test::rect(24000, 10000)),
        rdt_aperture(apt_test::oblong(24000, 12000)),
        rdt_aperture(apt_test::octagon(20000)),
        rdt_aperture(apt_test::triangle(20000, 16000)),
        rdt_aperture(apt_test::rect(24000, 10000, 30.0)),
        rdt_aperture(apt_test::oblong(24000, 12000, 90.0)),
    };
    for (int i = 0; i < 8; ++i)
        rdt_pad(b, shapes[i], 220000 + (i % 4) * 40000, 30000 + (i / 4) * 40000);
    // a custom flash: an L of two round-ended strokes of its CAP
    LibList* caps = cap_library(state, 0);
    ASSERT_NE(caps, nullptr);
    CapRec* cap = cap_add(caps, "rdt_GOLDEN_L");
    ASSERT_NE(cap, nullptr);
    DrawAttr cap_attr{nullptr, -1, 0x80, 6000};
    for (auto [x1, y1, x2, y2] : {std::array{0, 0, 24000, 0}, std::array{0, 0, 0, 16000}}) {
        ListHead* cv = vtx_list_new();
        vtx_append(cv, x1, y1, 0);
        vtx_append(cv, x2, y2, 0);
        itm_line_append(cap->geometry, cv, &cap_attr);
    }
    Aperture* custom = apt_create(kAptCustom);
    custom->set_cap(cap);
    const int custom_index = rdt_aperture(custom);
    rdt_pad(b, custom_index, 300000, 115000);
    // a through-hole padstack whose apertures differ by layer
    Padstack* ps = pst_list_append_new(state->padstack_tables[0]);
    ASSERT_NE(ps, nullptr);
    pst_set_layer_dcode(ps, a, round_index);
    pst_set_layer_dcode(ps, b, rdt_aperture(apt_test::rect(30000, 12000)));
    vias.push_back(via_create(state, dsn_via_list(state), 355000, 125000, ps, nullptr));
    // a bottom-side component, turned: its L drawn on the partner layer
    LayerRec* a_partner = lyr_partner(a);
    LayerRec* b_partner = lyr_partner(b);
    lyr_put_partner(a, b);
    lyr_put_partner(b, a);
    FootprintDef fp{};
    ListHead* graphics = lst_new_counted();
    DrawAttr cmp_attr{a, -1, 0x80, 6000};
    ListHead* gv = vtx_list_new();
    vtx_append(gv, -30000, 0, 0);
    vtx_append(gv, 30000, 0, 0);
    vtx_append(gv, 30000, 20000, 0);
    itm_line_append(graphics, gv, &cmp_attr);
    ListHead* comps = dsn_component_list(state);
    ASSERT_NE(comps, nullptr);
    Component* bottom = cmp_create(state, comps, &fp, 70000, 55000, 90.0, 1, nullptr, graphics);
    struct View {
        const char* name;
        int fill, rotation, mirror, transparent, negative, top_a;
    } views[] = {
        {"fill1", 1, 0, 0, 0, 0, 0},   {"fill0", 0, 0, 0, 0, 0, 0},     {"fill2", 2, 0, 0, 0, 0, 0},
        {"rot90", 1, 90, 0, 0, 0, 0},  {"mirror", 1, 0, 1, 0, 0, 0},    {"transparent", 1, 0, 0, 1, 0, 0},
        {"negative", 1, 0, 0, 0, 1, 0}, {"top", 1, 0, 0, 0, 0, 1},
    };
    for (const View& v : views) {
        // transparency combines colours: shown on a black window
        state->window->background = v.transparent ? 0 : kRdtWhite;
        clear();
        if (v.transparent) {
            plat::RECT all{0, 0, 800, 600};
            plat::FillRect(state->window->dc, &all, reinterpret_cast<plat::HBRUSH>(plat::GetStockObject(plat::BLACK_BRUSH)));
        }
        state->settings->fill_mode = v.fill;
        state->settings->view_rotation = v.rotation;
        state->settings->view_mirror = v.mirror;
        state->settings->transparent = v.transparent;
        state->settings->negate_layer = v.negative;
        state->settings->top_layer = v.top_a ? a : nullptr;
        EXPECT_EQ(draw_redraw_view(state, 0), 0) << v.name;
        const std::string got = home.file(std::string("redraw_") + v.name + ".png");
        const std::string want =
            std::string(KORVEL_TEST_GOLDEN) + "/boardshop/display_redraw_" + v.name + ".png";
        EXPECT_EQ(draw_test::window_golden(state, got, want), 0) << v.name;
    }
    state->settings->view_rotation = 0;
    state->settings->view_mirror = 0;
    cmp_delete(state, comps, bottom, 1);
    itm_list_free(graphics);
    lyr_put_partner(a, a_partner);
    lyr_put_partner(b, b_partner);
    // the custom entry goes before its CAP
    apt_table_clear(state->apertures, custom_index);
    extra_apertures.erase(std::find(extra_apertures.begin(), extra_apertures.end(), custom_index));
    cap_delete(state, caps, cap, 1);
}

TEST_F(RedrawView, ToolingMarkIsAnXOfHalfThePinSizeAndASecondOneRemovesIt)
{
    // the foreground colour combined by exclusive-or shows on white
    state->window->contrast = 0xFFFFFF;
    xor_tooling_mark(state, 200000, 150000, 4, 20000);
    // r = 10 pixels: the arms reach (210, 140) and (210, 160), not beyond;
    // the centre, drawn by both arms, is combined twice
    EXPECT_EQ(px(200, 150), kRdtWhite);
    EXPECT_NE(px(201, 149), kRdtWhite);
    EXPECT_NE(px(210, 140), kRdtWhite);
    EXPECT_NE(px(210, 160), kRdtWhite);
    EXPECT_EQ(px(212, 138), kRdtWhite);
    EXPECT_EQ(px(205, 150), kRdtWhite);
    xor_tooling_mark(state, 200000, 150000, 4, 20000);
    EXPECT_EQ(draw_test::shot_count(shot(), kRdtWhite), 400 * 300);
    // another kind has no size: both arms end at once, nothing reaches out
    xor_tooling_mark(state, 200000, 150000, 1, 20000);
    EXPECT_GT(draw_test::shot_count(shot(), kRdtWhite), 400 * 300 - 3);
}

TEST_F(RedrawView, ABottomSideComponentDrawsOnThePartnerLayer)
{
    lyr_put_partner(a, b);
    lyr_put_partner(b, a);
    FootprintDef fp{};
    ListHead* graphics = lst_new_counted();
    DrawAttr attr{a, -1, 0x80, 12000};
    ListHead* v = vtx_list_new();
    vtx_append(v, -100000, 0, 0);
    vtx_append(v, 100000, 0, 0);
    itm_line_append(graphics, v, &attr);
    ListHead* comps = dsn_component_list(state);
    ASSERT_NE(comps, nullptr);
    Component* top = cmp_create(state, comps, &fp, 200000, 200000, 0.0, 0, nullptr, graphics);
    Component* bottom = cmp_create(state, comps, &fp, 200000, 100000, 90.0, 1, nullptr, graphics);
    draw_redraw_view(state, 0);
    // the top one on layer 1 across, the bottom one on layer 2, turned
    EXPECT_EQ(px(150, 100), clr_palette_color(2));
    EXPECT_EQ(px(200, 160), clr_palette_color(4));
    EXPECT_EQ(px(150, 200), kRdtWhite);
    const auto before = shot();
    for (int mode : {2, 8}) {
        draw_component(state, bottom, mode);
        EXPECT_GT(draw_test::shots_differ(before, shot()), 50) << mode;
        draw_component(state, bottom, mode);
        EXPECT_EQ(draw_test::shots_differ(before, shot()), 0) << mode;
    }
    cmp_delete(state, comps, bottom, 1);
    cmp_delete(state, comps, top, 1);
    itm_list_free(graphics);
}

TEST_F(RedrawView, AMergedDesignIsDrawnOnlyWhenMergedDesignsAreViewed)
{
    // a type-1 footprint: the placed component uses the footprint's own lists
    FootprintDef fp{};
    lib_fp_set_type(&fp, 1);
    fp.graphics = lst_new_counted();
    DrawAttr on_a{a, -1, 0x80, 12000};
    DrawAttr on_b{b, -1, 0x80, 12000};
    ListHead* va = vtx_list_new();
    vtx_append(va, -100000, 0, 0);
    vtx_append(va, 100000, 0, 0);
    itm_line_append(fp.graphics, va, &on_a);
    ListHead* vb = vtx_list_new();
    vtx_append(vb, -100000, 50000, 0);
    vtx_append(vb, 100000, 50000, 0);
    itm_line_append(fp.graphics, vb, &on_b);
    ListHead* comps = dsn_component_list(state);
    ASSERT_NE(comps, nullptr);
    Component* c = cmp_create(state, comps, &fp, 200000, 150000, 0.0, 0, nullptr, nullptr);
    ASSERT_EQ(cmp_is_merged(c), 1);
    EditorViewOptions& o = state->settings->view_options[kEditorCam];
    const int merged_was = o.merged;
    const int b_type = lyr_type(b);
    struct Row {
        int merged, b_border;
        plat::COLORREF on_a, on_b;  // pixels of the line on layer 1 and on layer 2
    };
    // layer 2 holds data of its own, so it is listed with data whatever
    // the component marks
    rdt_line(b, 0, {{10000, 10000}, {30000, 10000}}, 0);
    const Row rows[] = {
        {1, 0, clr_palette_color(2), clr_palette_color(4)},
        {0, 0, kRdtWhite, kRdtWhite},
        // not viewed, it stands on a Border layer as its items there only
        {0, 1, kRdtWhite, clr_palette_color(4)},
    };
    for (const Row& r : rows) {
        o.merged = r.merged;
        lyr_put_type(b, r.b_border ? 6 : b_type);
        clear();
        draw_redraw_view(state, 0);
        EXPECT_EQ(px(150, 150), r.on_a) << r.merged << r.b_border;
        EXPECT_EQ(px(150, 100), r.on_b) << r.merged << r.b_border;
    }
    o.merged = merged_was;
    lyr_put_type(b, b_type);
    cmp_delete(state, comps, c, 1);
    itm_list_free(fp.graphics);
}

TEST_F(RedrawView, AnEntryGivenBackToUndefinedIsLeftOutOfTheFlashTable)
{
    const int i = rdt_aperture(apt_test::square(16000));
    draw_test::Canvas cv(50, 50);
    draw_test::Ctx c(cv);
    for (int given_back : {0, 1}) {
        if (given_back) {
            apt_table_clear(state->apertures, i);
            ASSERT_EQ(apt_table_entry_undefined(state->apertures, i), 1);
        }
        FlashImage* t = nullptr;
        ASSERT_EQ(flash_table_build_view(state, &t, &c.ctx, 0), 0);
        // a lookup of an index without an entry reaches the terminator
        EXPECT_EQ(flash_image_find(t, i)->index, given_back ? -1 : i);
        EXPECT_EQ(flash_image_find(t, round_index)->index, round_index);
        flash_table_free_view(state, t);
    }
}

TEST_F(RedrawView, ATextItemIsStrokedThroughItsFont)
{
    // one glyph: a square outline of 10 by 10 font units
    frame_test::write_file(home.file("rdtbox.efn"),
                           "Box font\n8\n32  ' '\nF0\nW10\nEOC\n"
                           "65  'A'\nF0\nW10\nX0Y55\nX10Y55\nX10Y65\nX0Y65\nX0Y55\nEOC\n");
    FontRec* font = font_get(state, "rdtbox.efn");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font_load(state, font, 0), 1);
    TextStyle* style = style_new();
    style->font = font;
    style->height = 100000;
    style->just = kJustLeft | kJustBase;
    DrawAttr attr{a, -1, 0x80, 3000};
    Item* t = itm_add_text(state, dsn_item_list(state), "A", 100000, 100000, 0, 0, style, &attr, nullptr, 1);
    ASSERT_NE(t, nullptr);
    items.push_back(t);
    draw_redraw_view(state, 0);
    EXPECT_GT(draw_test::shot_count(shot(), clr_palette_color(2)), 40);
    for (Item* it : items)
        itm_delete(state, dsn_item_list(state), it, 1);
    items.clear();
    std::free(style);
    // only what this test added to the shared design's lists
    for (TextStyle* s = style_list_first(state); s;) {
        TextStyle* next = s->next;
        if (s->font == font) {
            s->ref_count = 1;
            style_release(state, s);
        }
        s = next;
    }
    font_list_unlink(state, font);
    font_free(font);
}

TEST_F(RedrawView, FarPointsAndZeroSizeAperturesDrawWithinTheLimits)
{
    // a line between far corners crosses the view; a zero-size flash and an
    // empty layer draw nothing wrong
    rdt_line(a, 12000, {{-715000000, -715000000}, {715000000, 715000000}});
    const int zero = rdt_aperture(apt_test::round(0));
    rdt_pad(b, zero, 715000000, -715000000);
    rdt_pad(b, zero, 200000, 150000);
    LayerRec* empty = lyr_find(state->current_list, 3);
    empty->status = 0;
    for (int fill : {0, 1, 2}) {
        state->settings->fill_mode = fill;
        clear();
        EXPECT_EQ(draw_redraw_view(state, 0), 0) << fill;
        // the diagonal passes through the view's centre
        EXPECT_EQ(px(200, 150) == kRdtWhite, false) << fill;
    }
}

// ---- references drawn in a mode -------------------------------------------------------------------

TEST_F(RedrawView, AReferenceListOfSeveralKindsTwiceInModeTwoLeavesTheWindowUnchanged)
{
    Item* line = rdt_line(a, 12000, {{50000, 150000}, {350000, 150000}});
    Item* poly = rdt_poly(a, 100000, 50000, 200000, 120000);
    PadNode* pad = rdt_pad(b, round_index, 300000, 80000);
    draw_redraw_view(state, 0);
    const auto before = shot();
    ListHead* refs = lst_new();
    ref_make_item_to(refs, dsn_item_list(state), line);
    ref_make_pad_to(refs, pad);
    ref_make_item_to(refs, dsn_item_list(state), poly);
    EXPECT_EQ(draw_ref_list(state, refs, 2), 1);
    EXPECT_GT(draw_test::shots_differ(before, shot()), 300);
    EXPECT_NE(px(200, 150), kRdtWhite);
    draw_ref_list(state, refs, 2);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    // the same references one at a time and through an open handle
    for (auto* r = static_cast<ItemRef*>(refs->first); r; r = r->next)
        draw_ref(state, r, 2);
    EXPECT_GT(draw_test::shots_differ(before, shot()), 300);
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_batch_begin(state, 2, &h), 0);
    for (auto* r = static_cast<ItemRef*>(refs->first); r; r = r->next)
        draw_batch_add(state, r, h);
    draw_batch_end(state, h);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, ModeFourHighlightsExactlyTheReferencedObjectsAndModeZeroRestores)
{
    Item* first = rdt_line(a, 12000, {{50000, 200000}, {350000, 200000}});
    rdt_line(a, 12000, {{50000, 100000}, {350000, 100000}});
    draw_redraw_view(state, 0);
    const auto before = shot();
    ListHead* refs = lst_new();
    ref_make_item_to(refs, dsn_item_list(state), first);
    draw_ref_list(state, refs, 4);
    // the contrast colour (black) on the first line only
    EXPECT_EQ(px(200, 100), plat::COLORREF(0));
    EXPECT_EQ(px(200, 200), clr_palette_color(2));
    draw_ref_list(state, refs, 0);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    draw_ref_list(state, refs, 6);
    EXPECT_EQ(px(200, 100), kRdtWhite);
    EXPECT_EQ(px(200, 200), clr_palette_color(2));
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, APolygonVertexReferenceIsTheWholePolygonInModeZeroAndItsOutlineInModeFour)
{
    Item* poly = rdt_poly(a, 100000, 50000, 300000, 250000);
    ListHead* refs = lst_new();
    ref_make_poly_vertex_to(refs, dsn_item_list(state), poly, vtx_first(itm_vertices(poly)));
    draw_ref_list(state, refs, 0);
    EXPECT_EQ(px(200, 150), clr_palette_color(2));
    clear();
    draw_ref_list(state, refs, 4);
    // the outline only: the edge black, the inside left alone
    EXPECT_EQ(px(100, 150), plat::COLORREF(0));
    EXPECT_EQ(px(200, 150), kRdtWhite);
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, NothingIsDrawnForAnEmptyListWithGraphicsOffOrForAVoidInModeTwo)
{
    Item* line = rdt_line(a, 12000, {{50000, 150000}, {350000, 150000}});
    const auto before = shot();
    ListHead* refs = lst_new();
    EXPECT_EQ(draw_ref_list(state, refs, 0), 0);
    EXPECT_EQ(draw_ref_list(state, nullptr, 0), 0);
    ref_make_item_to(refs, dsn_item_list(state), line);
    state->settings->graphics_off = 1;
    EXPECT_EQ(draw_ref_list(state, refs, 0), 0);
    state->settings->graphics_off = 0;
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    ref_release_list(refs);
    // a polygon with one void: the void alone draws nothing in mode 2
    Item* poly = rdt_poly(a, 100000, 50000, 300000, 250000);
    Item* hole = rdt_void(poly, a);
    ASSERT_NE(hole, nullptr);
    ref_make_void_whole_to(refs, dsn_item_list(state), poly, hole);
    draw_ref_list(state, refs, 2);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    // in mode 4 the polygon's and the void's outlines
    draw_ref_list(state, refs, 4);
    EXPECT_EQ(px(150, 150), plat::COLORREF(0));
    EXPECT_EQ(px(200, 150), kRdtWhite);
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, AVoidReferenceStrokesTheVoidWithItsPolygonsAttributesWhileItsLayerIsShown)
{
    // a polygon 4 pixels wide on layer 1; its void carries a layer and a
    // width of its own
    Item* poly = rdt_poly(a, 100000, 50000, 300000, 250000);
    poly->width = 4000;
    Item* hole = rdt_void(poly, b);
    ASSERT_NE(hole, nullptr);
    ListHead* refs = lst_new();
    ItemRef* ref = ref_make_void_whole_to(refs, dsn_item_list(state), poly, hole);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->kind, 34);
    draw_ref(state, ref, 0);
    // the void's left edge in layer 1's colour and width; neither the void's
    // inside nor the polygon's own area is drawn
    EXPECT_EQ(px(150, 150), clr_palette_color(2));
    EXPECT_EQ(px(151, 150), clr_palette_color(2));
    EXPECT_EQ(px(200, 150), kRdtWhite);
    EXPECT_EQ(px(120, 150), kRdtWhite);
    // the polygon's layer switched off: nothing
    clear();
    a->status = 1;
    draw_ref(state, ref, 0);
    EXPECT_EQ(draw_test::shot_count(shot(), kRdtWhite), 400 * 300);
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, AWaitingKeyStopsAHighlightListWhichIsStillEnded)
{
    ListHead* refs = lst_new();
    for (int i = 0; i < 300; ++i)
        ref_make_item_to(refs, dsn_item_list(state),
                         rdt_line(a, 0, {{10000 + i * 1000, 20000}, {10000 + i * 1000, 280000}}, 0));
    const int rop = plat::GetROP2(state->window->dc);
    plat::PostMessage(main, plat::WM_KEYDOWN, 'A', 0);
    draw_ref_list(state, refs, 4);
    // the first lines highlighted, the last never reached
    EXPECT_EQ(px(10, 150), plat::COLORREF(0));
    EXPECT_EQ(px(309, 150), kRdtWhite);
    EXPECT_EQ(plat::GetROP2(state->window->dc), rop);
    plat::MSG m{};
    while (plat::PeekMessage(&m, nullptr, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE)) {
    }
    draw_ref_list(state, refs, 4);
    EXPECT_EQ(px(309, 150), plat::COLORREF(0));
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, ADraggedImageIsDrawnWhereTheDragPutsItOverAWidenedView)
{
    // right of the view; dragged 200,000 to the left it lies inside
    Item* line = rdt_line(a, 12000, {{450000, 150000}, {480000, 150000}});
    const auto before = shot();
    EditTransform& d = state->session->edit_transform;
    const EditTransform saved = d;
    d = EditTransform{};
    d.dx = -200000;
    ListHead* refs = lst_new();
    ref_make_item_to(refs, dsn_item_list(state), line);
    draw_ref_list(state, refs, 2);
    EXPECT_NE(px(265, 150), kRdtWhite);
    draw_ref_list(state, refs, 2);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    // the open drawing's view reaches as far right as the drag brings in
    d.angle = 90.0;
    d.cx = 200000;
    d.cy = 150000;
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 2, &h), 0);
    const std::array<std::int32_t, 4> view{h->ctx->view_box[0], h->ctx->view_box[1], h->ctx->view_box[2],
                                           h->ctx->view_box[3]};
    const std::array<std::int32_t, 4> window{h->ctx->window_box[0], h->ctx->window_box[1], h->ctx->window_box[2],
                                             h->ctx->window_box[3]};
    draw_mode_close(state, h);
    // corners (0, 0) and (400000, 300000) taken back (offset off, turned by
    // -90 degrees about (200000, 150000)) land on (50000, 150000) and
    // (350000, -250000): the view grows down to -250000, 250 pixels more
    const std::array<std::int32_t, 4> want_view{0, 300000, 400000, -250000};
    EXPECT_EQ(view, want_view);
    const std::array<std::int32_t, 4> want_window{0, 0, 400, 550};
    EXPECT_EQ(window, want_window);
    d = saved;
    ref_release_list(refs);
    lst_free_head(refs);
}

TEST_F(RedrawView, ANetInAReferenceListBringsItsTestPoints)
{
    // a thru test point (an X) of a net with no other members
    FixtureRule* const saved_rule = state->design->fixture_rule;
    FixtureRule rule{};
    rule.tp_size = 40000;
    rule.thru_color = 6;
    state->design->fixture_rule = &rule;
    int* shown = state->settings->view_options[kEditorCam].test_points;
    const int saved_shown = shown[2];
    shown[2] = 1;
    TestPoint tp{};
    tp.x = 200000;
    tp.y = 150000;
    tp.side = 3;
    ListHead points{&tp, &tp, 1};
    NetRec net{};
    net.test_points = &points;
    ListHead* refs = lst_new();
    ref_make_net_to(refs, &net);
    // one reference draws the net alone
    draw_ref(state, static_cast<ItemRef*>(refs->first), 4);
    EXPECT_EQ(px(200, 150), kRdtWhite);
    draw_ref_list(state, refs, 4);
    EXPECT_NE(px(200, 150), kRdtWhite);
    ref_release_list(refs);
    lst_free_head(refs);
    shown[2] = saved_shown;
    state->design->fixture_rule = saved_rule;
}

}  // namespace

// The pictures of the apertures' flashes follow the scale of the view they
// are stamped into, however the view came to that scale: a view size set
// without telling the aperture table (another editor's view taken over, a
// job's view brought back) draws what a redraw with fresh pictures draws.
TEST_F(RedrawView, FlashPicturesFollowAViewScaleTheTableWasNotToldOf)
{
    const int square = rdt_aperture(apt_test::square(40000));
    rdt_pad(a, round_index, 120000, 150000);
    rdt_pad(a, square, 260000, 150000);
    EditorView& v = state->session->views[kEditorCam];
    for (const double zoom : {1.0, 4.0, 0.5}) {
        // the first scale's pictures made
        v.width = 400000;
        v.height = 300000;
        apt_table_view_changed(state->apertures);
        clear();
        draw_redraw_view(state, 0);
        // the size changed behind the table's back
        v.width = std::int32_t(400000 * zoom);
        v.height = std::int32_t(300000 * zoom);
        clear();
        draw_redraw_view(state, 0);
        const std::vector<plat::COLORREF> kept = draw_test::window_shot(state);
        apt_table_view_changed(state->apertures);
        clear();
        draw_redraw_view(state, 0);
        const std::vector<plat::COLORREF> fresh = draw_test::window_shot(state);
        EXPECT_GT(draw_test::shot_count(fresh, clr_palette_color(3)), 100) << zoom;
        EXPECT_EQ(draw_test::shots_differ(kept, fresh), 0) << "zoom " << zoom;
    }
}

// A layer's pads stamped in one loop draw what the same pads drawn flash by
// flash draw: runs of one aperture long enough to be sorted down the view
// and short ones between them, a zero-size aperture (one pixel), pads off
// the view, far pads past the device limits, a removed pad and one without
// an aperture; in a plain, a mirrored, a turned and a zoomed view, in every
// fill mode.
TEST_F(RedrawView, ALayersPadsInOneLoopDrawAsFlashByFlash)
{
    const int square = rdt_aperture(apt_test::square(40000));
    const int oblong = rdt_aperture(apt_test::oblong(30000, 12000));
    const int zero = rdt_aperture(apt_test::round(0));
    std::uint32_t seed = 77;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    const struct {
        int index, count;
    } runs[] = {{round_index, 150}, {square, 3}, {round_index, 2}, {oblong, 90}, {zero, 20}, {square, 70}};
    for (const auto& run : runs)
        for (int i = 0; i < run.count; ++i)
            rdt_pad(a, run.index, rnd(480000) - 40000, rnd(380000) - 40000);
    rdt_pad(a, round_index, 715000000, -715000000);
    rdt_pad(a, square, -715000000, 150000);
    rdt_pad(a, round_index, 200000, 150000)->removed = 1;
    pad_set_dcode(rdt_pad(a, round_index, 210000, 150000), -1);
    rdt_line(a, 0, {{0, 0}, {400000, 300000}});
    EditorView& v = state->session->views[kEditorCam];
    const std::int32_t width = v.width, height = v.height;
    const struct {
        const char* name;
        int mirror, rotation;
        double zoom;
    } views[] = {{"plain", 0, 0, 1.0}, {"mirrored", 1, 0, 1.0}, {"turned", 0, 90, 1.0}, {"zoomed", 0, 0, 0.25}};
    for (const auto& view : views) {
        state->settings->view_mirror = view.mirror;
        state->settings->view_rotation = view.rotation;
        v.width = std::int32_t(width * view.zoom);
        v.height = std::int32_t(height * view.zoom);
        apt_table_view_changed(state->apertures);
        for (int fill : {0, 1, 2}) {
            SCOPED_TRACE(std::string(view.name) + " fill " + std::to_string(fill));
            state->settings->fill_mode = fill;
            auto picture = [&](bool general) {
                const bool was = draw_pad_flashes_general(general);
                clear();
                draw_redraw_view(state, 0);
                draw_pad_flashes_general(was);
                return shot();
            };
            const std::vector<plat::COLORREF> general = picture(true);
            EXPECT_GT(draw_test::shot_count(general, clr_palette_color(3)), 200);
            EXPECT_EQ(draw_test::shots_differ(picture(false), general), 0);
        }
    }
    state->settings->view_mirror = 0;
    state->settings->view_rotation = 0;
    v.width = width;
    v.height = height;
    apt_table_view_changed(state->apertures);
}
