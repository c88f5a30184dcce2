// The panel view: step images drawn layer by layer and through the circuit
// bitmap alike, a clear layer's colours put back for the later layers, the
// images' outlines when circuit images are off, and an output job's colours
// and view settings put back afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "display/draw/draw_ctx.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr plat::COLORREF kPvtWhite = 0xFFFFFF;
constexpr plat::COLORREF kPvtBlack = 0;

class PanelView : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        saved_panel = state->panel;
        state->panel = &panel;
        state->current_editor = kEditorPanel;
        state->window->dc = plat::GetDC(main);
        state->window->background = kPvtWhite;
        state->window->contrast = 0;
        Settings* s = state->settings;
        s->fill_mode = 1;
        s->transparent = 0;
        s->top_layer = nullptr;
        s->negate_layer = 0;
        s->composite_view = 0;
        EditorViewOptions& o = s->view_options[kEditorPanel];
        saved_options = o;
        o.circuit_images = 1;
        o.outline_top = o.outline_bottom = 0;
        o.centroids = 0;
        o.padstack_marks = 0;
        EditorView& v = state->session->views[kEditorPanel];
        saved_view = v;
        v.cx = 200000;
        v.cy = 150000;
        v.width = 400000;
        v.height = 300000;
        v.area_cx = 200;
        v.area_cy = 150;
        v.area_w = 400;
        v.area_h = 300;
        const std::int32_t box[4] = {0, 300000, 400000, 0};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
        pvt_clear();
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            l->status = 1;
        a = lyr_find(state->current_list, 0);
        b = lyr_find(state->current_list, 1);
        for (LayerRec* l : {a, b}) {
            l->status = 0;
            l->draw_visible = 1;
            l->flash_visible = 1;
        }
        a->draw_color = 2;
        a->flash_color = 3;
        b->draw_color = 4;
        b->flash_color = 5;
        state->attr->layer = a;
        // two images of the circuit, side by side
        for (int i = 0; i < 2; ++i) {
            StepImage& im = images[i];
            im = StepImage{};
            im.number = i + 1;
            im.offset_x = 100000 + 150000 * i;
            im.offset_y = 100000;
            im.extents[0] = im.offset_x;
            im.extents[1] = im.offset_y + 100000;
            im.extents[2] = im.offset_x + 100000;
            im.extents[3] = im.offset_y;
            im.next = i == 0 ? &images[1] : nullptr;
        }
        panel.images = &images[0];
    }
    void TearDown() override
    {
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        state->panel = saved_panel;
        state->settings->view_options[kEditorPanel] = saved_options;
        state->session->views[kEditorPanel] = saved_view;
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        dev_limits_set(0);
        frame_ui::Fixture::TearDown();
    }
    void pvt_clear()
    {
        plat::RECT all{0, 0, 800, 600};
        plat::HBRUSH white = plat::CreateSolidBrush(state->window->background);
        plat::FillRect(state->window->dc, &all, white);
        plat::DeleteObject(white);
    }
    // a filled rectangle of the circuit
    Item* pvt_poly(LayerRec* l, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int flags = 0)
    {
        DrawAttr attr{l, -1, flags, 0};
        ListHead* v = vtx_list_new();
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x2, y2}, std::pair{x1, y2},
                            std::pair{x1, y1}})
            vtx_append(v, x, y, 0);
        Item* it = itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1);
        items.push_back(it);
        return it;
    }
    plat::COLORREF px(int x, int y) const { return plat::GetPixel(state->window->dc, x, y); }
    std::vector<plat::COLORREF> shot() const
    {
        std::vector<plat::COLORREF> out;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                out.push_back(px(x, y));
        return out;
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
    pvt_poly(b, 20000, 40000, 80000, 90000);
    ListHead outline0{}, outline1{};
    ListHead* outlines[2] = {&outline0, &outline1};
    std::vector<Item*> own;
    for (int i = 0; i < 2; ++i) {
        DrawAttr attr{b, -1, 0, 0};
        ListHead* v = vtx_list_new();
        const std::int32_t x1 = images[i].extents[0], x2 = images[i].extents[2];
        const std::int32_t y1 = images[i].extents[3], y2 = images[i].extents[1];
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x2, y2}, std::pair{x1, y2},
                            std::pair{x1, y1}})
            vtx_append(v, x, y, 0);
        own.push_back(itm_add_poly(state, outlines[i], v, &attr, 1, 0, nullptr, 0));
        images[i].outline = outlines[i];
    }
    state->settings->view_options[kEditorPanel].circuit_images = 0;
    EXPECT_EQ(draw_redraw_view(state, 0), 0);
    plat::COLORREF grey = px(150, 135);
    EXPECT_NE(grey, clr_palette_color(4));
    EXPECT_NE(grey, kPvtWhite);
    EXPECT_EQ(px(300, 135), grey);
    EXPECT_EQ(px(110, 190), grey);
    EXPECT_EQ(px(225, 135), kPvtWhite);
    for (int i = 0; i < 2; ++i) {
        itm_delete(state, outlines[i], own[i], 0);
        images[i].outline = nullptr;
    }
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

}  // namespace
