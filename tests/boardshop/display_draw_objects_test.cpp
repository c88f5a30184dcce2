// Pads, vias and padstacks drawn in a mode on the main window.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "aperture_shape_util.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/flash_image.h"
#include "display/draw/mode_draw.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"

namespace {

class DobjView : public draw_test::WindowView {
protected:
    void SetUp() override
    {
        draw_test::WindowView::SetUp();
        for (LayerRec* l : {&top, &bottom}) {
            l->status = 0;
            l->flash_color = 4;
            l->draw_color = 5;
            l->flash_visible = 1;
            l->draw_visible = 1;
            l->partner = l;
        }
        // the table keeps copies
        Aperture* r = apt_test::round(40000);
        Aperture* q = apt_test::square(30000, 45.0);
        round_index = apt_table_add(state->apertures, r);
        octagon_index = apt_table_add(state->apertures, q);
        apt_delete(r);
        apt_delete(q);
    }
    void TearDown() override
    {
        apt_table_clear(state->apertures, round_index);
        apt_table_clear(state->apertures, octagon_index);
        draw_test::WindowView::TearDown();
    }
    LayerRec top{}, bottom{};
    int round_index = -1, octagon_index = -1;
};

TEST_F(DobjView, RoundPadFilledStraightOnTheWindowAndErased)
{
    ASSERT_GE(round_index, 0);
    const auto blank = shot();
    PadNode pad{};
    pad.x = 200000;
    pad.y = 150000;
    pad.dcode = round_index;
    pad.layer = &top;
    EXPECT_EQ(draw_pad(state, &pad, 0), 1);
    EXPECT_EQ(px(200, 150), clr_palette_color(4));
    EXPECT_EQ(px(215, 150), clr_palette_color(4));
    EXPECT_EQ(px(225, 150), 0xFFFFFFu);
    draw_pad(state, &pad, 6);
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
    // a turned square is not simple: drawn from its outline in a begun drawing
    pad.dcode = octagon_index;
    draw_pad(state, &pad, 0);
    EXPECT_GT(draw_test::shots_differ(blank, shot()), 300);
    draw_pad(state, &pad, 6);
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
}

// A component's pad is flashed where the component places it: turned by
// the component's rotation about its footprint's anchor, then moved to it.
TEST_F(DobjView, ComponentPadFlashIsPlacedByTheComponent)
{
    ASSERT_GE(round_index, 0);
    FootprintDef fp{};
    Component c{};
    c.footprint = &fp;
    c.x = 200000;
    c.y = 150000;
    c.rotation = 90.0;
    PadNode pad{};
    pad.x = 80000;  // along x in the footprint
    pad.dcode = round_index;
    pad.layer = &top;
    const auto blank = shot();
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    draw_use_flash_colour(state, &top, h->ctx);
    draw_flash_brush_new(h->ctx, h->ctx->flash_brush_colour);
    EXPECT_EQ(draw_component_pad_flash(state, &c, &pad, h->ctx, h->table), 1);
    draw_flash_brush_free(h->ctx);
    draw_mode_close(state, h);
    const auto drawn = shot();
    EXPECT_GT(draw_test::shots_differ(blank, drawn), 300);
    // turned onto the y axis of the component: nothing at the unturned place
    EXPECT_EQ(px(280, 150), 0xFFFFFFu);
    EXPECT_TRUE(px(200, 70) != 0xFFFFFFu || px(200, 230) != 0xFFFFFFu);
    pad.dcode = -1;
    EXPECT_EQ(draw_component_pad_flash(state, &c, &pad, nullptr, nullptr), 0);
}

TEST_F(DobjView, ThroughHolePadstackTogglesOnceInTheExclusiveOrMode)
{
    Padstack ps{};
    PadstackLayerEntry e2{nullptr, &bottom, round_index};
    PadstackLayerEntry e1{&e2, &top, round_index};
    ps.layers_first = &e1;
    ps.layers_last = &e2;
    Via via{};
    via.x = 200000;
    via.y = 150000;
    via.padstack = &ps;
    const auto before = shot();
    draw_via(state, &via, 8);
    // the outline of the round flash (fill mode 0); flashed on both layers
    // the two images would cancel
    EXPECT_GT(draw_test::shots_differ(before, shot()), 60);
    draw_via(state, &via, 8);
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
    // in mode 0 both layers are flashed, the last colour on top
    draw_via(state, &via, 0);
    EXPECT_EQ(px(200, 150), clr_palette_color(4));
}

// A line item of fixed width along the world points, freed with the test.
struct DobjLine {
    Item item{};
    explicit DobjLine(LayerRec* layer, std::int32_t width, std::initializer_list<std::pair<int, int>> pts,
                      int kind = kItemLine)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : pts)
            vtx_append(v, x, y, 0);
        item.kind = std::uint8_t(kind);
        item.layer = layer;
        item.aperture = -1;
        item.flags = 0x80;
        item.width = width;
        item.u.line.vertices = v;
    }
    ~DobjLine() { vtx_list_free(item.u.line.vertices, 1); }
    DobjLine(const DobjLine&) = delete;
    DobjLine& operator=(const DobjLine&) = delete;
};

TEST_F(DobjView, ABottomSideComponentItemIsDrawnOnThePartnerLayerWhileItsDrawsAreShown)
{
    top.partner = &bottom;
    bottom.partner = &top;
    bottom.draw_color = 6;
    // a line 4 pixels wide across the footprint's origin, on the top layer
    DobjLine line(&top, 4000, {{-100000, 0}, {100000, 0}});
    ListHead graphics{&line.item, &line.item, 1};
    FootprintDef fp{};
    Component comp{};
    comp.footprint = &fp;
    comp.x = 200000;
    comp.y = 150000;
    comp.graphics = &graphics;
    comp.box = Box{-90000, -80000, -80000, -90000};  // its outline out of view
    struct Row {
        int mirror, bottom_draws;
        plat::COLORREF at_centre;
    };
    const Row rows[] = {
        {0, 1, clr_palette_color(5)},
        {1, 1, clr_palette_color(6)},
        // the partner layer's draws hidden: a bottom-side item is not drawn
        {1, 0, 0xFFFFFF},
        // the top layer's draws hidden do not matter to a bottom-side one
        {2, 1, clr_palette_color(6)},
    };
    const auto blank = shot();
    for (const Row& r : rows) {
        comp.mirror = r.mirror;
        bottom.draw_visible = r.bottom_draws;
        top.draw_visible = r.mirror == 2 ? 0 : 1;
        // the single-item entry and the whole component
        EXPECT_EQ(draw_cmp_item_mode(state, &comp, &line.item, 0), 1);
        EXPECT_EQ(px(200, 150), r.at_centre) << r.mirror << r.bottom_draws;
        draw_cmp_item_mode(state, &comp, &line.item, 6);
        EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
        EXPECT_EQ(draw_component(state, &comp, 0), 1);
        EXPECT_EQ(px(150, 150), r.at_centre) << r.mirror << r.bottom_draws;
        draw_component(state, &comp, 6);
        EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
    }
}

TEST_F(DobjView, APadOnAChosenLayerIsFlashedWhereTheDrawableTestRefuses)
{
    PadNode pad{};
    pad.x = 200000;
    pad.y = 150000;
    pad.dcode = round_index;
    pad.layer = &top;
    const plat::COLORREF ink = clr_palette_color(4);
    struct Row {
        int status, flashes;
        bool obj_draws;
    };
    const Row rows[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}};
    for (const Row& r : rows) {
        top.status = r.status;
        top.flash_visible = r.flashes;
        for (int on_layer : {0, 1}) {
            in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
                if (on_layer)
                    draw_pad_on_layer(state, &pad, ctx, table);
                else
                    draw_pad_obj(state, &pad, ctx, table);
            });
            const bool drawn = on_layer || r.obj_draws;
            EXPECT_EQ(px(200, 150), drawn ? ink : 0xFFFFFFu)
                << r.status << r.flashes << on_layer;
            draw_pad(state, &pad, 6);
        }
    }
    // no D-code: nothing, whatever the layer
    top.status = 0;
    top.flash_visible = 1;
    pad.dcode = -1;
    const auto blank = shot();
    in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
        draw_pad_on_layer(state, &pad, ctx, table);
        draw_pad_on_layer(state, nullptr, ctx, table);
    });
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
}

TEST_F(DobjView, PadListsDrawEveryPadOrThoseOnTheLayer)
{
    PadNode pads[3]{};
    LayerRec* layers[3] = {&top, &bottom, &top};
    for (int i = 0; i < 3; ++i) {
        pads[i].x = 100000 + 100000 * i;
        pads[i].y = 150000;
        pads[i].dcode = round_index;
        pads[i].layer = layers[i];
        pads[i].next = i < 2 ? &pads[i + 1] : nullptr;
    }
    ListHead list{&pads[0], &pads[2], 3};
    bottom.flash_color = 6;
    for (int only_top : {0, 1}) {
        in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
            if (only_top)
                draw_pads_on_layer(state, &list, &top, ctx, table);
            else
                draw_pad_list(state, &list, ctx, table);
        });
        EXPECT_EQ(px(100, 150), clr_palette_color(4)) << only_top;
        EXPECT_EQ(px(200, 150), only_top ? 0xFFFFFFu : clr_palette_color(6));
        EXPECT_EQ(px(300, 150), clr_palette_color(4)) << only_top;
        for (PadNode& p : pads)
            draw_pad(state, &p, 6);
    }
}

TEST_F(DobjView, AViaListDrawsEveryViaOfTheChain)
{
    Padstack ps{};
    PadstackLayerEntry e{nullptr, &top, round_index};
    ps.layers_first = ps.layers_last = &e;
    Via vias[3]{};
    for (int i = 0; i < 3; ++i) {
        vias[i].x = 100000 + 100000 * i;
        vias[i].y = 150000;
        vias[i].padstack = &ps;
        vias[i].next = i < 2 ? &vias[i + 1] : nullptr;
    }
    in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
        draw_via_list(state, &vias[0], ctx, table);
        draw_via_list(state, nullptr, ctx, table);
    });
    for (int x : {100, 200, 300})
        EXPECT_EQ(px(x, 150), clr_palette_color(4)) << x;
    // from the second via on: the first is left alone
    for (Via& v : vias)
        draw_via(state, &v, 6);
    in_mode(0, [&](DrawCtx* ctx, FlashImage* table) { draw_via_list(state, &vias[1], ctx, table); });
    EXPECT_EQ(px(100, 150), 0xFFFFFFu);
    EXPECT_EQ(px(300, 150), clr_palette_color(4));
}

TEST_F(DobjView, AVoidIsStrokedWithItsPolygonsAttributes)
{
    bottom.draw_color = 6;
    // the void (150, 100)-(250, 200) on the screen carries a layer and a
    // width of its own; the polygon's are drawn
    DobjLine polygon(&top, 6000, {{100000, 50000}, {300000, 50000}, {300000, 250000}, {100000, 50000}}, kItemPoly);
    DobjLine hole(&bottom, 0,
                  {{150000, 100000}, {250000, 100000}, {250000, 200000}, {150000, 200000}, {150000, 100000}},
                  kItemPoly);
    struct Row {
        int status;
        int flags;
        plat::COLORREF edge;
    };
    const Row rows[] = {
        {0, 0x80, clr_palette_color(5)},
        // the polygon's layer off: nothing
        {1, 0x80, 0xFFFFFF},
    };
    const auto blank = shot();
    for (const Row& r : rows) {
        top.status = r.status;
        bottom.status = 1;  // the void's own layer never counts
        polygon.item.flags = std::uint8_t(r.flags);
        in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
            draw_void_obj(state, &polygon.item, &hole.item, ctx, table);
            draw_void_obj(state, &polygon.item, nullptr, ctx, table);
            draw_void_obj(state, nullptr, &hole.item, ctx, table);
        });
        // the left edge 6 pixels wide, the inside left alone
        EXPECT_EQ(px(150, 150), r.edge) << r.status;
        EXPECT_EQ(px(152, 150), r.edge) << r.status;
        EXPECT_EQ(px(148, 150), r.edge) << r.status;
        EXPECT_EQ(px(200, 150), 0xFFFFFFu);
        EXPECT_EQ(px(250, 150), r.edge) << r.status;
        EXPECT_EQ(px(200, 200), r.edge) << r.status;
        clear();
    }
    // a clear polygon in fill mode 1 strokes its void in the clear colour
    top.status = 0;
    polygon.item.flags = 0x82;
    in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
        ctx->clear_pen_colour = 0x123456;
        draw_void_obj(state, &polygon.item, &hole.item, ctx, table);
    });
    EXPECT_EQ(px(150, 150), 0x123456u);
    EXPECT_GT(draw_test::shots_differ(blank, shot()), 300);
}

TEST(DrawObjects, DesignatorFromEightPixelsBothWays)
{
    struct Case {
        std::int32_t w, h;
        bool cross;
    };
    // a rectangle flash w x h pixels, the cross in the clear colour
    const Case cases[] = {{6, 20, false}, {20, 6, false}, {8, 8, true}, {20, 20, true}};
    for (const Case& c : cases) {
        draw_test::Canvas cv(60, 60);
        draw_test::Ctx dc(cv);
        dc.xform.flip_y = 1;
        dc.xform.device_cy = 60;
        dc.ctx.view_box[0] = dc.ctx.view_box[3] = 0;
        dc.ctx.view_box[1] = dc.ctx.view_box[2] = 60;
        dc.ctx.show_padstack_ids = 1;
        dc.ctx.not_highlight = 1;
        dc.ctx.clear_pen_colour = 0x123456;  // in no palette entry
        Aperture* a = apt_test::rect(c.w, c.h);
        FlashImage table[2]{};
        table[0].index = 0;
        table[0].aperture = a;
        table[0].state = kFlashOutline;
        flash_image_size(a, &table[0], &dc.xform, &dc.ctx);
        table[0].state = kFlashOutline;
        table[1].index = -1;
        LayerRec layer{};
        layer.flash_visible = 1;
        PadstackLayerEntry e{nullptr, &layer, 0};
        Padstack ps{};
        ps.layers_first = ps.layers_last = &e;
        draw_padstack_flashes(nullptr, 30, 30, &ps, 0, &dc.ctx, table);
        gdi_batch_flush(&dc.cache, cv.dc);
        bool crossed = false;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                crossed = crossed || cv.at(x, y) == 0x123456u;
        EXPECT_EQ(crossed, c.cross) << c.w << " x " << c.h;
        apt_delete(a);
    }
}

}  // namespace
