// The panel view: step images drawn layer by layer and through the circuit
// bitmap alike, a clear layer's colours put back for the later layers, the
// images' outlines when circuit images are off, and an output job's colours
// and view settings put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/draw/draw_ctx.h"
#include "display/draw/mode_draw.h"
#include "display/draw/panel_view.h"
#include "display/symbols/symbols.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr plat::COLORREF kPvtWhite = 0xFFFFFF;
constexpr plat::COLORREF kPvtBlack = 0;

class PanelView : public draw_test::WindowView {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        draw_test::design_open(state);
        saved_panel = state->panel;
        state->panel = &panel;
        state->current_editor = kEditorPanel;
        draw_test::window_open(state, main);
        draw_test::redraw_plain(state);
        EditorViewOptions& o = state->settings->view_options[kEditorPanel];
        saved_options = o;
        o.circuit_images = 1;
        o.outline_top = o.outline_bottom = 0;
        o.centroids = 0;
        o.padstack_marks = 0;
        saved_view = state->session->views[kEditorPanel];
        draw_test::view_set(state, kEditorPanel);
        pvt_clear();
        draw_test::layers_all_off(state);
        a = draw_test::layer_shown(state, 0, 2, 3);
        b = draw_test::layer_shown(state, 1, 4, 5);
        state->attr->layer = a;
        // two images of the circuit, side by side
        for (int i = 0; i < 2; ++i) {
            StepImage& im = images[i];
            pnl_step_image_ctor(&im, state);
            im.id = i + 1;
            im.loc_x = 100000 + 150000 * i;
            im.loc_y = 100000;
            const Box circuit{0, 100000, 100000, 0};
            pnl_image_set_boxes(&im, &circuit);
            im.next = i == 0 ? &images[1] : nullptr;
        }
        panel.images.head.first = &images[0];
    }
    void TearDown() override
    {
        for (StepImage& im : images)
            pnl_image_destroy(&im);
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        state->panel = saved_panel;
        state->settings->view_options[kEditorPanel] = saved_options;
        state->session->views[kEditorPanel] = saved_view;
        draw_test::WindowView::TearDown();
    }
    void pvt_clear() { draw_test::window_fill(state, state->window->background); }
    // the panel's box (0, 300,000, 400,000, 0) with default parameters
    void pvt_panel(PanelParams& params)
    {
        pnl_params_init(&params);
        params.width = 400000;
        params.height = 300000;
        panel.params = &params;
        panel.state = state;
    }
    // a filled rectangle of the circuit
    Item* pvt_poly(LayerRec* l, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int flags = 0)
    {
        items.push_back(draw_test::list_rect_poly(state, dsn_item_list(state), l, x1, y1, x2, y2, 0, flags));
        return items.back();
    }
    // a filled rectangle in a list of its own (not journalled); freed by the caller
    Item* pvt_poly_in(ListHead* list, LayerRec* l, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        return draw_test::list_rect_poly(state, list, l, x1, y1, x2, y2, 0, 0, 0);
    }
    void pvt_golden(const char* name)
    {
        if (std::string(KORVEL_COMPARE).empty())
            return;  // ImageMagick compare not found
        const std::string got = home.file(std::string("panel_") + name + ".png");
        const std::string want = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/display_panel_" + name + ".png";
        EXPECT_EQ(draw_test::window_golden(state, got, want), 0) << name;
    }
    PanelModel panel{};
    StepImage images[2]{};
    PanelModel* saved_panel = nullptr;
    EditorViewOptions saved_options{};
    EditorView saved_view{};
    LayerRec* a = nullptr;
    LayerRec* b = nullptr;
    std::vector<Item*> items;
};

TEST_F(PanelView, EveryImageIsDrawnAtItsOffsetAndTheBitmapCopyMatchesTheLayerByLayerDrawing)
{
    // the bitmap is copied by OR: a black background, as on a screen
    state->window->background = 0;
    pvt_clear();
    pvt_poly(a, 10000, 10000, 90000, 30000);
    pvt_poly(b, 20000, 40000, 80000, 90000);
    panel.bitblt_images = 0;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const plat::COLORREF ca = clr_palette_color(2), cb = clr_palette_color(4);
    // the circuit's (50000, 65000) lands at the image's offset added
    EXPECT_EQ(px(150, 135), cb);
    EXPECT_EQ(px(300, 135), cb);
    EXPECT_EQ(px(150, 180), ca);
    EXPECT_EQ(px(300, 180), ca);
    EXPECT_EQ(px(225, 135), kPvtBlack);
    EXPECT_EQ(px(50, 135), kPvtBlack);
    const std::vector<plat::COLORREF> by_layer = shot();
    pvt_clear();
    panel.bitblt_images = 1;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const std::vector<plat::COLORREF> by_bitmap = shot();
    long differ = 0;
    for (std::size_t i = 0; i < by_layer.size(); ++i)
        differ += by_layer[i] != by_bitmap[i];
    EXPECT_EQ(differ, 0);
    // the copies are ORed onto the window: on white they leave it white,
    // which the layer-by-layer drawing does not
    state->window->background = kPvtWhite;
    pvt_clear();
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_EQ(px(150, 135), kPvtWhite);
    panel.bitblt_images = 0;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_EQ(px(150, 135), cb);
}

TEST_F(PanelView, AClearLayerLeavesNoCompositeColourForLaterClearItems)
{
    // the negative switch draws layer a clear on its own colour; layer b's
    // clear item then shows in the background colour, as in the design view
    pvt_poly(a, 10000, 10000, 90000, 30000);
    pvt_poly(b, 20000, 40000, 80000, 90000);
    pvt_poly(b, 40000, 55000, 60000, 75000, 0x02);
    state->settings->negate_layer = 1;
    panel.bitblt_images = 0;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const plat::COLORREF ca = clr_palette_color(2), cb = clr_palette_color(4);
    EXPECT_EQ(px(20, 20), ca);
    EXPECT_EQ(px(150, 180), kPvtWhite);
    EXPECT_EQ(px(125, 135), cb);
    EXPECT_EQ(px(150, 135), kPvtWhite);
    EXPECT_EQ(px(300, 135), kPvtWhite);
}

TEST_F(PanelView, WithCircuitImagesOffEachImageIsItsGreyOutline)
{
    // without a board outline each image's outline is its box's rectangle,
    // placed: pixels 100..200 and 250..350 across, 100..200 down
    pvt_poly(b, 20000, 40000, 80000, 90000);
    state->settings->view_options[kEditorPanel].circuit_images = 0;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const plat::COLORREF grey = px(100, 150);
    EXPECT_NE(grey, clr_palette_color(4));
    EXPECT_NE(grey, kPvtWhite);
    EXPECT_EQ(px(200, 150), grey);
    EXPECT_EQ(px(150, 100), grey);
    EXPECT_EQ(px(150, 200), grey);
    EXPECT_EQ(px(250, 150), grey);
    EXPECT_EQ(px(350, 150), grey);
    // the circuit is not drawn inside
    EXPECT_EQ(px(150, 135), kPvtWhite);
    EXPECT_EQ(px(300, 135), kPvtWhite);
    EXPECT_EQ(px(225, 150), kPvtWhite);
}

TEST_F(PanelView, AOneLayerJobDrawsEveryImageInTheJobColoursAndPutsTheViewBack)
{
    pvt_poly(a, 10000, 10000, 90000, 30000);
    pvt_poly(b, 20000, 40000, 80000, 90000);
    state->settings->view_options[kEditorPanel].circuit_images = 0;
    panel.bitblt_images = 1;
    const plat::COLORREF palette0 = clr_palette_color(0), palette1 = clr_palette_color(1);
    draw_test::Canvas canvas(400, 300);
    PrintJob job{};
    job.dc = canvas.dc;
    job.number = b->number;
    job.scale = 0.001;
    job.zoom = 1.0;
    job.width_px = 400;
    job.height_px = 300;
    job.box[0] = 0;
    job.box[1] = 300000;
    job.box[2] = 400000;
    job.box[3] = 0;
    job.draw_colour = 0x0000FF;
    job.flash_colour = 0x00FF00;
    job.fill_mode = 1;
    draw_panel_view(state, 1, &job, 0);
    // layer b only, in every image, whatever the view settings said
    EXPECT_EQ(canvas.at(150, 135), 0x0000FFu);
    EXPECT_EQ(canvas.at(300, 135), 0x0000FFu);
    EXPECT_EQ(canvas.at(150, 180), kPvtWhite);
    EXPECT_EQ(canvas.at(225, 135), kPvtWhite);
    EXPECT_EQ(b->draw_color, 4);
    EXPECT_EQ(b->flash_color, 5);
    EXPECT_EQ(clr_palette_color(0), palette0);
    EXPECT_EQ(clr_palette_color(1), palette1);
    EXPECT_EQ(state->settings->view_options[kEditorPanel].circuit_images, 0);
    EXPECT_EQ(panel.bitblt_images, 1);
}


TEST_F(PanelView, SymbolInstancesDrawTheirItemsPlacedOnTheirLayerAndTheirOutline)
{
    SymbolDef def{};
    def.box[0] = -5000;
    def.box[1] = 25000;
    def.box[2] = 25000;
    def.box[3] = -5000;
    Item* it = pvt_poly_in(&def.items, b, 0, 0, 20000, 20000);
    pvt_poly(b, 0, 0, 5000, 5000);  // layer b has data of its own
    SymbolInst inst{};
    inst.symbol = &def;
    inst.x = 20000;
    inst.y = 250000;
    ListHead insts{&inst, &inst, 1};
    panel.symbol_insts = &insts;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    // the square lands at (20,000 .. 40,000, 250,000 .. 270,000): pixels 20..40, 30..50
    EXPECT_EQ(px(30, 40), clr_palette_color(4));
    // the outline: the box placed, pixels 15..45 and 25..55, grey over white
    const plat::COLORREF grey = px(15, 40);
    EXPECT_NE(grey, kPvtWhite);
    EXPECT_NE(grey, clr_palette_color(4));
    EXPECT_EQ(px(45, 40), grey);
    EXPECT_EQ(px(10, 40), kPvtWhite);
    // layer b switched off: the instance's item is not drawn, its outline is
    b->status = 1;
    pvt_clear();
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    EXPECT_EQ(px(30, 40), kPvtWhite);
    EXPECT_EQ(px(15, 40), grey);
    panel.symbol_insts = nullptr;
    itm_delete(state, &def.items, it, 0);
}

TEST_F(PanelView, ANegativePanelSymbolIsThePanelAreaLessItsMarginWithItsShapesCutOut)
{
    // the panel's box (0, 300,000, 400,000, 0) less a margin of 70,000
    PanelParams params{};
    pvt_panel(params);
    ListHead shapes{};
    Item* it = pvt_poly_in(&shapes, b, 150000, 100000, 250000, 200000);
    const plat::COLORREF green = 0x00FF00;
    for (int negative : {1, 0}) {
        pvt_clear();
        DrawModeHandle* h = nullptr;
        ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
        ASSERT_TRUE(h->ctx->mask_fill);
        plat::HBRUSH brush = plat::CreateSolidBrush(green);
        plat::HGDIOBJ old = plat::SelectObject(h->ctx->dc, brush);
        PanelSymbolDraw d{&shapes, nullptr, nullptr, negative, 70000};
        draw_panel_symbol(state, h->ctx, h->table, &panel, &d);
        plat::SelectObject(h->ctx->dc, old);
        plat::DeleteObject(brush);
        draw_mode_close(state, h);
        // the area less the margin: pixels 70..330 by 70..230; the shape 150..250 by 100..200
        EXPECT_EQ(px(100, 150), negative ? green : kPvtWhite) << negative;
        EXPECT_EQ(px(200, 150), negative ? kPvtWhite : green) << negative;
        EXPECT_EQ(px(60, 150), kPvtWhite) << negative;
        EXPECT_EQ(px(200, 60), kPvtWhite) << negative;
    }
    itm_delete(state, &shapes, it, 0);
    panel.params = nullptr;
    panel.state = nullptr;
}

// A solid vent on a shown layer fills the panel less its edge offset, with
// the images' boxes kept clear.
TEST_F(PanelView, AVentFillsThePanelAroundTheImagesOnItsLayer)
{
    PanelParams params{};
    pvt_panel(params);
    PanelVent* v = pnl_vent_new();
    ASSERT_NE(v, nullptr);
    pnl_vent_set_name(v, "Copper");
    v->panel_offset = 20000;
    ASSERT_EQ(pnl_vent_add_layer(state, v, lyr_number(a)), 1);
    panel.vents = PanelVentList{v, v, 1, 1};
    pvt_poly(a, 0, 0, 1000, 1000);  // layer a has data of its own
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const plat::COLORREF vent = clr_palette_color(2);
    // (50,000, 250,000) is vented; within 20,000 of the edge is not
    EXPECT_EQ(px(50, 50), vent);
    EXPECT_EQ(px(10, 290), kPvtWhite);
    // the middle of each image's box is kept clear
    for (const StepImage& im : images) {
        const Box& pb = im.placed_box;
        const int x = int((std::int64_t(pb.minx) + pb.maxx) / 2000), y = 300 - int((std::int64_t(pb.miny) + pb.maxy) / 2000);
        EXPECT_NE(px(x, y), vent) << im.id;
    }
    panel.vents = PanelVentList{};
    pnl_vent_destroy(v);
    panel.params = nullptr;
    panel.state = nullptr;
}

// Paints of the main window through the program's own paint handler,
// counted with how deeply they nest.
int g_pvt_paints = 0;
int g_pvt_depth = 0;
int g_pvt_deepest = 0;
plat::WNDPROC g_pvt_main_proc = nullptr;

plat::LRESULT pvt_counting_proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    if (msg != plat::WM_PAINT)
        return plat::CallWindowProc(g_pvt_main_proc, hwnd, msg, wp, lp);
    ++g_pvt_paints;
    g_pvt_deepest = std::max(g_pvt_deepest, ++g_pvt_depth);
    const plat::LRESULT r = app_main_wndproc(hwnd, msg, wp, lp);
    --g_pvt_depth;
    return r;
}

// A hatched vent is filled the first time the view draws it, under a
// progress meter that pumps messages and disables the main window: the
// paint that runs it is not entered again from inside, and it leaves no
// further paint behind.
TEST_F(PanelView, AVentFilledUnderAMeterDuringAPaintPaintsOnce)
{
    PanelParams params{};
    pvt_panel(params);
    pvt_poly(a, 0, 0, 1000, 1000);  // layer a has data of its own
    state->settings->view_options[kEditorPanel].min_repaint = 0;
    g_pvt_main_proc = reinterpret_cast<plat::WNDPROC>(
        plat::SetWindowLongPtr(main, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(pvt_counting_proc)));
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE))
        plat::DispatchMessage(&m);  // whatever set-up left, before the vent exists

    PanelVent* v = pnl_vent_new();
    ASSERT_NE(v, nullptr);
    pnl_vent_set_name(v, "Hatch");
    v->panel_offset = 20000;
    pnl_vent_set_pattern(v, 2);
    v->hatch[0] = VentHatchLine{1, 2000, 10000, 45.0, -1};
    v->hatch[1].enabled = v->hatch[2].enabled = 0;
    ASSERT_EQ(pnl_vent_add_layer(state, v, lyr_number(a)), 1);
    panel.vents = PanelVentList{v, v, 1, 1};
    g_pvt_paints = g_pvt_depth = g_pvt_deepest = 0;
    frame_ui::titles().clear();

    plat::InvalidateRect(main, nullptr, plat::TRUE);
    int dispatched = 0;
    while (dispatched < 200 && plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
        plat::DispatchMessage(&m);
        ++dispatched;
    }
    EXPECT_LT(dispatched, 200) << "the queue never ran dry";
    EXPECT_FALSE(frame_ui::titles().empty()) << "the fill ran under a meter";
    EXPECT_EQ(g_pvt_deepest, 1) << "a paint ran inside the paint";
    EXPECT_EQ(g_pvt_paints, 1);
    plat::RECT left{};
    EXPECT_FALSE(plat::GetUpdateRect(main, &left, plat::FALSE)) << "the paint left the view invalid";
    EXPECT_GT(draw_test::shot_count(shot(), clr_palette_color(2)), 0) << "the vent is drawn";

    plat::SetWindowLongPtr(main, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(g_pvt_main_proc));
    panel.vents = PanelVentList{};
    pnl_vent_destroy(v);
    panel.params = nullptr;
    panel.state = nullptr;
}

TEST_F(PanelView, AStepImageInAModeIsTheCircuitThroughItsPlacementOrItsOutline)
{
    pvt_poly(b, 20000, 40000, 80000, 90000);
    state->window->contrast = 0x0000FF;
    EXPECT_EQ(draw_step_image_mode(state, &images[0], 4), 1);
    EXPECT_EQ(px(150, 135), 0x0000FFu);
    EXPECT_EQ(px(300, 135), kPvtWhite);  // the other image is left alone
    EXPECT_EQ(px(50, 135), kPvtWhite);
    pvt_clear();
    EXPECT_EQ(draw_step_image_mode(state, &images[0], 0), 1);
    EXPECT_EQ(px(150, 135), clr_palette_color(4));
    // circuit images off: the image's outline, in the mode's colour
    state->settings->view_options[kEditorPanel].circuit_images = 0;
    pvt_clear();
    EXPECT_EQ(draw_step_image_mode(state, &images[0], 4), 1);
    EXPECT_EQ(px(100, 190), 0x0000FFu);
    EXPECT_EQ(px(110, 190), kPvtWhite);
    EXPECT_EQ(px(250, 190), kPvtWhite);  // the other image is left alone
    pvt_clear();
    EXPECT_EQ(draw_step_image_mode(state, &images[0], 0), 1);
    const plat::COLORREF grey = px(100, 190);
    EXPECT_NE(grey, kPvtWhite);
    EXPECT_NE(grey, 0x0000FFu);
    EXPECT_NE(grey, clr_palette_color(4));
    state->settings->graphics_off = 1;
    pvt_clear();
    EXPECT_EQ(draw_step_image_mode(state, &images[0], 0), 0);
    EXPECT_EQ(px(100, 190), kPvtWhite);
    state->settings->graphics_off = 0;
}

TEST_F(PanelView, TwelveImagesThroughTheCircuitBitmapEqualTheirLayerByLayerDrawing)
{
    // a 4 by 3 panel of 80,000-unit images on a 100,000 pitch, all in view
    StepImage grid[12]{};
    for (int i = 0; i < 12; ++i) {
        StepImage& im = grid[i];
        pnl_step_image_ctor(&im, state);
        im.id = i + 1;
        im.loc_x = 10000 + 100000 * (i % 4);
        im.loc_y = 10000 + 100000 * (i / 4);
        const Box circuit{0, 80000, 80000, 0};
        pnl_image_set_boxes(&im, &circuit);
        im.next = i + 1 < 12 ? &grid[i + 1] : nullptr;
    }
    panel.images.head.first = &grid[0];
    state->window->background = 0;
    pvt_poly(a, 5000, 5000, 75000, 25000);
    pvt_poly(b, 10000, 35000, 50000, 75000);
    pvt_poly(b, 55000, 40000, 70000, 70000);
    pvt_clear();
    panel.bitblt_images = 1;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const std::vector<plat::COLORREF> by_bitmap = shot();
    // every image shows the circuit: layer b's square at (30,000, 55,000) of each
    for (int i = 0; i < 12; ++i) {
        const int x = (grid[i].loc_x + 30000) / 1000, y = 150 - (grid[i].loc_y + 55000 - 150000) / 1000;
        EXPECT_EQ(px(x, y), clr_palette_color(4)) << i;
    }
    pvt_golden("12_images");
    pvt_clear();
    panel.bitblt_images = 0;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    const std::vector<plat::COLORREF> by_layer = shot();
    long differ = 0;
    for (std::size_t i = 0; i < by_layer.size(); ++i)
        differ += by_layer[i] != by_bitmap[i];
    EXPECT_EQ(differ, 0);
    panel.images.head.first = &images[0];
}

}  // namespace
