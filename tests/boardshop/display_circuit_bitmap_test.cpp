// The panel view's circuit bitmap with turned step images: images that all
// share one quarter turn are drawn through the bitmap exactly as layer by
// layer, mirrored or not; images that turn differently, or by another angle,
// are drawn layer by layer even with "BitBlt Circuit Images" on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "display_draw_util.h"
#include "aperture_shape_util.h"
#include "display/display.h"
#include "display/draw/panel_view.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr plat::COLORREF kCbmWhite = 0xFFFFFF;
constexpr std::int32_t kCbmSize = 80000;  // the circuit's box: (0, 0) to (80,000, 80,000)

// A 400 by 300 pixel panel view over (0, 0)-(400,000, 300,000), one pixel per
// 1,000 units, with a circuit of two layers: filled rectangles, a wide line
// and a rectangular flash, none of them symmetric.
class PanelCircuitBitmap : public frame_ui::Fixture {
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
        state->window->background = 0;
        state->window->contrast = 0;
        Settings* s = state->settings;
        s->fill_mode = 1;
        s->transparent = 0;
        s->top_layer = nullptr;
        s->negate_layer = 0;
        s->composite_view = 0;
        saved_mirror = s->view_mirror;
        saved_rotation = s->view_rotation;
        s->view_mirror = 0;
        s->view_rotation = 0;
        EditorViewOptions& o = s->view_options[kEditorPanel];
        saved_options = o;
        o.circuit_images = 1;
        o.outline_top = o.outline_bottom = 0;
        o.centroids = 0;
        o.padstack_marks = 0;
        saved_view = state->session->views[kEditorPanel];
        draw_test::view_set(state, kEditorPanel);
        draw_test::layers_all_off(state);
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
        cbm_poly(a, 5000, 5000, 75000, 25000);
        cbm_poly(b, 10000, 35000, 50000, 75000);
        cbm_poly(b, 55000, 40000, 70000, 70000);
        DrawAttr line{a, -1, 0x80, 6000};
        ListHead* v2 = vtx_list_new();
        vtx_append(v2, 10000, 30000, 0);
        vtx_append(v2, 70000, 30000, 0);
        vtx_append(v2, 70000, 36000, 0);
        items.push_back(itm_add_line(state, dsn_item_list(state), v2, &line, nullptr, 1));
        Aperture* r = apt_test::rect(16000, 6000);
        rect_index = apt_table_add(state->apertures, r);
        apt_delete(r);
        pads.push_back(pad_create(state, dsn_pad_list(state), 62000, 15000, b, rect_index, nullptr, 1));
        cbm_clear();
    }
    void TearDown() override
    {
        for (StepImage& im : grid)
            pnl_image_destroy(&im);
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (PadNode* p : pads)
            pad_delete(state, dsn_pad_list(state), p, 1);
        apt_table_clear(state->apertures, rect_index);
        state->panel = saved_panel;
        state->settings->view_options[kEditorPanel] = saved_options;
        state->settings->view_mirror = saved_mirror;
        state->settings->view_rotation = saved_rotation;
        state->session->views[kEditorPanel] = saved_view;
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        dev_limits_set(0);
        frame_ui::Fixture::TearDown();
    }
    void cbm_clear()
    {
        plat::RECT all{0, 0, 800, 600};
        plat::HBRUSH brush = plat::CreateSolidBrush(state->window->background);
        plat::FillRect(state->window->dc, &all, brush);
        plat::DeleteObject(brush);
    }
    void cbm_poly(LayerRec* l, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        DrawAttr attr{l, -1, 0, 0};
        ListHead* v = vtx_list_new();
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x2, y2}, std::pair{x1, y2},
                            std::pair{x1, y1}})
            vtx_append(v, x, y, 0);
        items.push_back(itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1));
    }
    // The image turned by the angle about the circuit's origin (its anchor),
    // its turned box's lower left corner put on (x, y).
    void cbm_place(StepImage* im, double angle, std::int32_t x, std::int32_t y)
    {
        const double rad = angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(rad), s = std::sin(rad);
        double minx = 0, miny = 0, maxx = 0, maxy = 0;
        bool first = true;
        for (double px : {0.0, double(kCbmSize)})
            for (double py : {0.0, double(kCbmSize)}) {
                const double tx = c * px - s * py, ty = s * px + c * py;
                minx = first || tx < minx ? tx : minx;
                miny = first || ty < miny ? ty : miny;
                maxx = first || tx > maxx ? tx : maxx;
                maxy = first || ty > maxy ? ty : maxy;
                first = false;
            }
        (void)maxx;
        (void)maxy;
        pnl_step_image_ctor(im, state);
        im->angle = angle;
        im->loc_x = x - std::int32_t(std::lround(minx));
        im->loc_y = y - std::int32_t(std::lround(miny));
        const Box circuit{0, kCbmSize, kCbmSize, 0};
        pnl_image_set_boxes(im, &circuit);
    }
    // a panel of images on a 100,000 pitch, 4 across and rows above each other
    void cbm_panel(const std::vector<double>& angles)
    {
        for (StepImage& im : grid)
            pnl_image_destroy(&im);
        grid.assign(angles.size(), StepImage{});
        for (std::size_t i = 0; i < angles.size(); ++i) {
            StepImage& im = grid[i];
            cbm_place(&im, angles[i], 10000 + 100000 * std::int32_t(i % 4), 10000 + 100000 * std::int32_t(i / 4));
            im.id = std::int32_t(i) + 1;
            im.next = i + 1 < angles.size() ? &grid[i + 1] : nullptr;
        }
        panel.images.head.first = grid.empty() ? nullptr : &grid[0];
    }
    std::vector<plat::COLORREF> cbm_shot(int bitblt)
    {
        cbm_clear();
        panel.bitblt_images = bitblt;
        EXPECT_EQ(draw_redraw_view(state, 0), 0);
        return draw_test::window_shot(state);
    }
    static long cbm_count(const std::vector<plat::COLORREF>& p, plat::COLORREF c)
    {
        long n = 0;
        for (plat::COLORREF v : p)
            n += v == c;
        return n;
    }
    // the pixel of a panel point, the view mirrored or not
    plat::COLORREF cbm_at(const std::vector<plat::COLORREF>& shot, double wx, double wy) const
    {
        const int dx = int(std::lround((wx - 200000) / 1000));
        const int x = state->settings->view_mirror ? 200 - dx : 200 + dx;
        const int y = 150 - int(std::lround((wy - 150000) / 1000));
        return shot[std::size_t(y) * 400 + std::size_t(x)];
    }
    PanelModel panel{};
    std::vector<StepImage> grid;
    PanelModel* saved_panel = nullptr;
    EditorViewOptions saved_options{};
    EditorView saved_view{};
    std::int32_t saved_mirror = 0, saved_rotation = 0;
    LayerRec* a = nullptr;
    LayerRec* b = nullptr;
    int rect_index = -1;
    std::vector<Item*> items;
    std::vector<PadNode*> pads;
};

TEST_F(PanelCircuitBitmap, TurnedImagesThroughTheBitmapEqualTheirLayerByLayerDrawing)
{
    struct Row {
        const char* name;
        double angle;
        int mirror;
    };
    const Row rows[] = {
        {"quarter turn", 90, 0},
        {"quarter turn, view mirrored", 90, 1},
        {"half turn", 180, 0},
        {"half turn, view mirrored", 180, 1},
        {"three quarters", 270, 0},
        {"three quarters, view mirrored", 270, 1},
        {"quarter turn clockwise", -90, 1},
    };
    for (const Row& r : rows) {
        state->settings->view_mirror = r.mirror;
        cbm_panel(std::vector<double>(12, r.angle));
        // the bitmap is copied by OR: a black background, as on a screen
        state->window->background = 0;
        const std::vector<plat::COLORREF> by_bitmap = cbm_shot(1);
        const std::vector<plat::COLORREF> by_layer = cbm_shot(0);
        EXPECT_EQ(draw_test::shots_differ(by_bitmap, by_layer), 0) << r.name;
        // each image shows the circuit turned: layer b's square about the
        // circuit's (30,000, 55,000), layer a's strip about (40,000, 15,000)
        const double rad = r.angle * 3.14159265358979323846 / 180.0;
        const double c = std::round(std::cos(rad)), s = std::round(std::sin(rad));
        for (const StepImage& im : grid) {
            const double bx = c * 30000 - s * 55000 + im.loc_x, by = s * 30000 + c * 55000 + im.loc_y;
            const double ax = c * 40000 - s * 15000 + im.loc_x, ay = s * 40000 + c * 15000 + im.loc_y;
            EXPECT_EQ(cbm_at(by_bitmap, bx, by), clr_palette_color(4)) << r.name << " image " << im.id;
            EXPECT_EQ(cbm_at(by_bitmap, ax, ay), clr_palette_color(2)) << r.name << " image " << im.id;
        }
        // the copies are ORed onto the window: on white they leave it white,
        // which shows that the bitmap was used
        state->window->background = kCbmWhite;
        const std::vector<plat::COLORREF> on_white = cbm_shot(1);
        EXPECT_EQ(cbm_count(on_white, kCbmWhite), 400 * 300) << r.name;
        EXPECT_GT(cbm_count(cbm_shot(0), clr_palette_color(4)), 12 * 1000) << r.name;
    }
}

TEST_F(PanelCircuitBitmap, ImagesTurnedUnlikeTheFirstAreDrawnLayerByLayer)
{
    struct Row {
        const char* name;
        std::vector<double> angles;
    };
    const Row rows[] = {
        {"turned, then unturned", {90, 0, 90, 90}},
        {"unturned, then turned", {0, 0, 0, 90}},
        {"two different turns", {90, 90, 270, 90}},
        {"the same turn that is not a quarter turn", {45, 45, 45, 45}},
    };
    // on white the bitmap's OR copies would leave the images white
    state->window->background = kCbmWhite;
    for (const Row& r : rows) {
        cbm_panel(r.angles);
        const std::vector<plat::COLORREF> with_bitblt = cbm_shot(1);
        const std::vector<plat::COLORREF> by_layer = cbm_shot(0);
        EXPECT_EQ(draw_test::shots_differ(with_bitblt, by_layer), 0) << r.name;
        EXPECT_GT(cbm_count(with_bitblt, clr_palette_color(4)), 4 * 1000) << r.name;
    }
    // the same panel all unturned goes through the bitmap
    cbm_panel({0, 0, 0, 0});
    EXPECT_EQ(cbm_count(cbm_shot(1), kCbmWhite), 400 * 300);
}

}  // namespace
