// Pictures of RS-274-X layers: each fixture below (a polygon whose void
// holds an island, touching boxes, a composite's later layer whose voided
// polygon is written as trapezoids, a negative layer, a mirrored layer, and
// thermal, target, moire and custom flashes) is exported, drawn by gerbv and
// drawn by the program's own view over the same window at the same
// resolution; after thresholding the two pictures agree up to one pixel
// along edges.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "aperture_shape_util.h"
#include "design/design.h"
#include "display/display.h"
#include "display/draw/redraw.h"
#include "e2e_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "gbr_format_util.h"

namespace {

constexpr std::int32_t kGpicMil = 12700;  // database units per thousandth of an inch
constexpr plat::COLORREF kGpicWhite = 0xFFFFFF;
// The one window every fixture is drawn in: 2.4 inches square with its lower
// left corner at (-0.2, -0.2) inch, so centred on (1, 1) inch, at 200 dots
// per inch (5 thousandths a pixel): 480 pixels square. Fixture coordinates
// are multiples of 5 thousandths, so edges fall on pixel boundaries.
constexpr int kGpicDpi = 200;
constexpr int kGpicPx = 480;
constexpr int kGpicOriginMils = -200;
constexpr int kGpicSizeMils = 2400;

// the pixel column and row of a point of the window, in thousandths of an inch
int gpic_px_x(int mils)
{
    return (mils - kGpicOriginMils) * kGpicDpi / 1000;
}
int gpic_px_y(int mils)
{
    return (kGpicOriginMils + kGpicSizeMils - mils) * kGpicDpi / 1000;
}

class GbrPictures;

struct GpicCase {
    const char* name;
    void (GbrPictures::*build)();
    // Not empty: the pictures are known to differ, for this reason, inside
    // the boxes below (thousandths of an inch, x0 y0 x1 y1); with the boxes
    // blanked in both they must agree, and without they must still differ,
    // so that a row whose pictures agree loses its reason.
    const char* known_difference = "";
    std::vector<std::array<int, 4>> differs_in = {};
};

void PrintTo(const GpicCase& c, std::ostream* os)
{
    *os << c.name;
}

class GbrPictures : public frame_ui::Fixture, public ::testing::WithParamInterface<GpicCase> {
public:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_test::engine();
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        comp_list_free_all(comp_list(state));
        Settings* s = state->settings;
        gbr_test::rs274x_format(s, 1, 0);
        // the view: the design editor, filled, on a white window, nothing
        // but the layers' data
        state->current_editor = kEditorCam;
        state->window->dc = plat::GetDC(main);
        state->window->background = kGpicWhite;
        state->window->contrast = 0;
        s->fill_mode = 1;
        s->transparent = 0;
        s->top_layer = nullptr;
        s->negate_layer = 0;
        s->view_mirror = 0;
        s->view_rotation = 0;
        s->composite_view = 0;
        EditorViewOptions& o = s->view_options[kEditorCam];
        o.outline_top = o.outline_bottom = 0;
        o.centroids = 0;
        o.padstack_marks = 0;
        EditorView& v = state->session->views[kEditorCam];
        const std::int32_t centre = (kGpicOriginMils + kGpicSizeMils / 2) * kGpicMil;
        v.cx = v.cy = centre;
        v.width = v.height = kGpicSizeMils * kGpicMil;
        v.area_cx = v.area_cy = kGpicPx / 2;
        v.area_w = v.area_h = kGpicPx;
        const std::int32_t lo = kGpicOriginMils * kGpicMil, hi = (kGpicOriginMils + kGpicSizeMils) * kGpicMil;
        const std::int32_t box[4] = {lo, hi, hi, lo};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
        // every layer hidden but the fixture's; each layer's state kept to
        // be put back
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next) {
            saved_.push_back({l, l->status, l->draw_visible, l->flash_visible, lyr_draw_color(l),
                              lyr_flash_color(l), lyr_negative_flag(l), lyr_mirror_flag(l)});
            l->status = 1;
        }
        layer_ = lyr_get_by_type_index(state->current_list, 4, 11);
        second_ = lyr_get_by_type_index(state->current_list, 4, 12);
        ASSERT_NE(layer_, nullptr);
        ASSERT_NE(second_, nullptr);
        for (LayerRec* l : {layer_, second_}) {
            l->draw_visible = 1;
            l->flash_visible = 1;
            l->draw_color = 2;
            l->flash_color = 3;
        }
        layer_->status = 0;
        state->attr->layer = layer_;
    }
    void TearDown() override
    {
        comp_list_free_all(comp_list(state));
        for (Item* it : items_)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (PadNode* p : pads_)
            pad_delete(state, dsn_pad_list(state), p, 1);
        // a custom aperture goes before its CAP
        for (int i : apertures_)
            apt_table_clear(state->apertures, i);
        for (CapRec* cap : caps_)
            cap_delete(state, cap_library(state, 0), cap, 1);
        for (const Saved& s : saved_) {
            s.layer->status = s.status;
            s.layer->draw_visible = s.draw_visible;
            s.layer->flash_visible = s.flash_visible;
            s.layer->draw_color = s.draw_color;
            s.layer->flash_color = s.flash_color;
            lyr_put_negative_flag(s.layer, s.negative);
            lyr_put_mirror_flag(s.layer, s.mirror);
        }
        Settings* s = state->settings;
        s->negate_layer = 0;
        s->view_mirror = 0;
        s->composite_view = 0;
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        dev_limits_set(0);
        frame_ui::Fixture::TearDown();
    }

    // ---- what the fixtures are made of, in thousandths of an inch ----

    static ListHead* gpic_box(int x0, int y0, int x1, int y1)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : {std::array{x0, y0}, std::array{x1, y0}, std::array{x1, y1}, std::array{x0, y1},
                            std::array{x0, y0}})
            vtx_append(v, x * kGpicMil, y * kGpicMil, 0);
        return v;
    }
    static ListHead* gpic_outline(std::initializer_list<std::array<int, 2>> points)
    {
        ListHead* v = vtx_list_new();
        for (const auto& p : points)
            vtx_append(v, p[0] * kGpicMil, p[1] * kGpicMil, 0);
        const auto& first = *points.begin();
        vtx_append(v, first[0] * kGpicMil, first[1] * kGpicMil, 0);
        return v;
    }
    // a filled polygon with box voids
    Item* poly(LayerRec* l, ListHead* outline, std::initializer_list<std::array<int, 4>> voids = {})
    {
        DrawAttr attr{l, -1, 0, 0};
        Item* p = itm_add_poly(state, dsn_item_list(state), outline, &attr, 1, 0, nullptr, 1);
        for (const auto& v : voids)
            itm_poly_append(itm_poly_void_list(p), gpic_box(v[0], v[1], v[2], v[3]), &attr, 1, 0);
        items_.push_back(p);
        return p;
    }
    Item* box(LayerRec* l, int x0, int y0, int x1, int y1, std::initializer_list<std::array<int, 4>> voids = {})
    {
        return poly(l, gpic_box(x0, y0, x1, y1), voids);
    }
    // an aperture added to the table (the table keeps a copy)
    int aperture(Aperture* a)
    {
        const int index = apt_table_add(state->apertures, a);
        apt_delete(a);
        EXPECT_GE(index, 0);
        apertures_.push_back(index);
        return index;
    }
    void flash(LayerRec* l, int index, int x, int y)
    {
        pads_.push_back(pad_create(state, dsn_pad_list(state), x * kGpicMil, y * kGpicMil, l, index, nullptr, 1));
    }
    // A square flash beside the polygons: a file of regions only has no
    // aperture list, which gerbv takes for RS-274-D.
    void marker(LayerRec* l, int x, int y)
    {
        flash(l, aperture(apt_test::square(100 * kGpicMil)), x, y);
    }

    // ---- the fixtures ----

    // a 2 inch plane whose void holds an island, the island with a void of
    // its own
    void build_void_with_island()
    {
        box(layer_, 0, 0, 1600, 1600, {{300, 300, 1300, 1300}});
        box(layer_, 500, 500, 1100, 1100, {{700, 700, 900, 900}});
        marker(layer_, 1900, 1900);
    }
    // boxes sharing an edge, part of an edge and a corner, and a box inside
    // a bigger one touching its edge: one dark area in both pictures
    void build_touching_boxes()
    {
        box(layer_, 0, 0, 1000, 1000);
        box(layer_, 1000, 0, 1500, 600);
        box(layer_, 1500, 600, 1900, 1000);
        box(layer_, 0, 1000, 600, 1800);
        box(layer_, 0, 1200, 300, 1500);
        marker(layer_, 1700, 1700);
    }
    // A composite of two dark layers: the first cuts its void clear; the
    // second writes its voided polygon as trapezoids, so the first layer's
    // data under the second's void stays dark, as in the view, where a void
    // is a hole in its polygon and nothing more.
    void build_trapezoids()
    {
        box(layer_, 0, 0, 2000, 800, {{1500, 100, 1900, 400}});
        box(second_, 200, 400, 1800, 2000, {{600, 600, 1400, 1600}});
        box(second_, 800, 1000, 1200, 1200);
        marker(layer_, 100, 1900);
        ASSERT_EQ(comp_edit(state, 0, 0, lyr_number(layer_), 1, "Trapezoids"), 1);
        ASSERT_EQ(comp_edit(state, 0, 1, lyr_number(second_), 1, nullptr), 1);
        comp_set_background(comp_find(comp_list(state), 0), -1);
        composite_ = 0;
    }
    // The film of a negative layer is clear data in a dark field: %IPNEG
    // with the data written dark. The view shows it through its negate
    // switch on the current layer.
    void build_negative()
    {
        box(layer_, 100, 100, 1300, 1300, {{400, 400, 1000, 1000}});
        box(layer_, 550, 550, 850, 850);
        marker(layer_, 1700, 500);
        // a round flash 0.3 inch across: 60 pixels, an even number, centred
        // on a pixel corner; the view rounds a small circle's box to whole
        // pixels by its own rule (the demo's 25-pixel via moves a column),
        // which a circle of this size and place leaves where gerbv draws it
        flash(layer_, aperture(apt_test::round(300 * kGpicMil)), 1600, 1600);
        lyr_put_negative_flag(layer_, 1);
        state->settings->negate_layer = 1;
    }
    // A mirrored layer is mirrored about the middle of its extents
    // (%MIA1B0 with %OFA); the view mirrors about the middle of the window,
    // which the fixture's extents share: an L with a void in one arm and a
    // flash in its corner, neither symmetric.
    void build_mirrored()
    {
        poly(layer_, gpic_outline({{200, 200}, {1800, 200}, {1800, 700}, {700, 700}, {700, 1800}, {200, 1800}}),
             {{1200, 350, 1600, 550}});
        flash(layer_, aperture(apt_test::rect(400 * kGpicMil, 200 * kGpicMil)), 1300, 1300);
        lyr_put_mirror_flag(layer_, 1);
        state->settings->view_mirror = 1;
    }
    // thermals: straight spokes at 45 degrees and turned to 30 degrees
    void build_thermal()
    {
        auto* t = static_cast<AptThermal*>(apt_create(kAptThermal));
        t->outer = 800 * kGpicMil;
        t->inner = 500 * kGpicMil;
        apt_invalidate(t);
        flash(layer_, aperture(t), 500, 500);
        auto* turned = static_cast<AptThermal*>(apt_create(kAptThermal));
        turned->outer = 800 * kGpicMil;
        turned->inner = 500 * kGpicMil;
        turned->set_rotation(30.0);
        apt_invalidate(turned);
        flash(layer_, aperture(turned), 1500, 1500);
    }
    void build_target()
    {
        auto* t = static_cast<AptTarget*>(apt_create(kAptTarget));
        t->set_size_x(1200 * kGpicMil);
        flash(layer_, aperture(t), 1000, 1000);
    }
    void build_moire()
    {
        auto* m = static_cast<AptMoire*>(apt_create(kAptMoire));
        m->ring_width_ = 60 * kGpicMil;  // three rings 0.06 inch wide, 0.12 apart
        m->ring_gap_ = 120 * kGpicMil;
        m->ring_count_ = 3;
        m->line_width_ = 60 * kGpicMil;
        m->line_length_ = 1400 * kGpicMil;
        apt_invalidate(m);
        flash(layer_, aperture(m), 1000, 1000);
    }
    // a custom aperture of its CAP's items: an L of round-ended strokes, a
    // polygon with a void and a circle, flashed twice
    void build_custom()
    {
        CapRec* cap = cap_add(cap_library(state, 0), "GPIC_CUSTOM");
        ASSERT_NE(cap, nullptr);
        caps_.push_back(cap);
        DrawAttr stroke{nullptr, -1, 0x80, 100 * kGpicMil};
        for (auto [x1, y1, x2, y2] : {std::array{-300, -300, 300, -300}, std::array{-300, -300, -300, 300}}) {
            ListHead* v = vtx_list_new();
            vtx_append(v, x1 * kGpicMil, y1 * kGpicMil, 0);
            vtx_append(v, x2 * kGpicMil, y2 * kGpicMil, 0);
            itm_line_append(cap->geometry, v, &stroke);
        }
        DrawAttr fill{nullptr, -1, 0, 0};
        Item* p = itm_poly_append(cap->geometry, gpic_box(-100, -100, 300, 300), &fill, 1, 0);
        ASSERT_NE(p, nullptr);
        itm_poly_append(itm_poly_void_list(p), gpic_box(50, 50, 200, 200), &fill, 1, 0);
        DrawAttr ring{nullptr, -1, 0, 40 * kGpicMil};
        itm_circle_append(cap->geometry, 200 * kGpicMil, -150 * kGpicMil, 60 * kGpicMil, &ring);
        Aperture* custom = apt_create(kAptCustom);
        custom->set_cap(cap);
        const int index = aperture(custom);
        flash(layer_, index, 500, 500);
        flash(layer_, index, 1400, 1300);
    }

protected:
    struct Saved {
        LayerRec* layer;
        int status, draw_visible, flash_visible, draw_color, flash_color, negative, mirror;
    };
    // the view of the fixture, kGpicPx square, as a PNG file
    void view_picture(const std::string& png)
    {
        Settings* s = state->settings;
        if (composite_ >= 0) {
            s->composite_view = 1;
            s->composite_id = composite_;
        }
        plat::RECT all{0, 0, 800, 600};
        plat::HBRUSH white = plat::CreateSolidBrush(kGpicWhite);
        plat::FillRect(state->window->dc, &all, white);
        plat::DeleteObject(white);
        EXPECT_EQ(draw_redraw_view(state, 0), 0);
        plat::HBITMAP bm = plat::CreateBitmap(kGpicPx, kGpicPx, 1, 32, nullptr);
        plat::HDC mem = plat::CreateCompatibleDC(state->window->dc);
        plat::HGDIOBJ old = plat::SelectObject(mem, bm);
        plat::BitBlt(mem, 0, 0, kGpicPx, kGpicPx, state->window->dc, 0, 0, plat::SRCCOPY);
        plat::SelectObject(mem, old);
        plat::DeleteDC(mem);
        plat::SaveBitmapPNG(bm, png.c_str());
        plat::DeleteObject(bm);
    }
    // the fixture's layer or composite in RS-274-X
    std::string export_fixture(const std::string& name)
    {
        const std::string out = home.file(name);
        EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer_), composite_, out.c_str(), 0), 0);
        return out;
    }

    LayerRec* layer_ = nullptr;
    LayerRec* second_ = nullptr;
    int composite_ = -1;  // the composite exported and shown; -1 the layer
    std::vector<Saved> saved_;
    std::vector<Item*> items_;
    std::vector<PadNode*> pads_;
    std::vector<int> apertures_;
    std::vector<CapRec*> caps_;
};

const GpicCase kGpicCases[] = {
    {"void_with_island", &GbrPictures::build_void_with_island},
    {"touching_boxes", &GbrPictures::build_touching_boxes},
    {"trapezoids", &GbrPictures::build_trapezoids},
    {"negative", &GbrPictures::build_negative},
    {"mirrored", &GbrPictures::build_mirrored},
    {"thermal", &GbrPictures::build_thermal},
    {"target", &GbrPictures::build_target,
     "the target's cross bars have semicircular ends in its outline, which the view draws, and square ends in its "
     "RS-274-X macro (vector lines D long): the four bar ends differ",
     {{1530, 930, 1620, 1070}, {380, 930, 470, 1070}, {930, 1530, 1070, 1620}, {930, 380, 1070, 470}}},
    {"moire", &GbrPictures::build_moire},
    {"custom", &GbrPictures::build_custom},
};

TEST_P(GbrPictures, GerbvPictureMatchesTheView)
{
    if (!e2e_test::e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    const GpicCase& c = GetParam();
    (this->*c.build)();
    if (HasFatalFailure())
        return;
    const std::string name = c.name;
    const std::string gbr = export_fixture(name + ".gbr");
    const std::string view = home.file(name + "-view.png");
    view_picture(view);
    const std::string gpng = home.file(name + "-gerbv.png"), gerr = home.file(name + ".err");
    const double inch = 1000.0;
    e2e_test::e2e_gerbv_png(gbr, gpng, gerr, kGpicDpi, kGpicOriginMils / inch, kGpicOriginMils / inch,
                            kGpicSizeMils / inch, kGpicSizeMils / inch);
    EXPECT_EQ(frame_test::read_file(gerr), "") << frame_test::read_file(gbr);
    int gw = 0, gh = 0;
    e2e_test::e2e_png_size(gpng, &gw, &gh);
    ASSERT_EQ(gw, kGpicPx);
    ASSERT_EQ(gh, kGpicPx);
    // KORVEL_GPIC_KEEP=folder keeps both pictures and the file, to look at
    if (const char* keep = std::getenv("KORVEL_GPIC_KEEP"))
        e2e_test::e2e_system("cp '" + view + "' '" + gpng + "' '" + gbr + "' '" + keep + "/'");
    e2e_test::E2ePictureDiff d = e2e_test::e2e_compare_pictures(view, gpng);
    ASSERT_TRUE(d.read) << d.counts;
    if (*c.known_difference) {
        std::printf("%s: known to differ (%s): %.0f pixels, %.0f after erosion\n", c.name, c.known_difference,
                    d.differing, d.eroded);
        EXPECT_FALSE(d.agree()) << "the pictures agree now: drop the known difference";
        // elsewhere they agree
        std::string blank = " -fill white";
        for (const auto& b : c.differs_in) {
            char rect[96];
            std::snprintf(rect, sizeof rect, " -draw 'rectangle %d,%d %d,%d'", gpic_px_x(b[0]), gpic_px_y(b[3]),
                          gpic_px_x(b[2]), gpic_px_y(b[1]));
            blank += rect;
        }
        const std::string mview = home.file(name + "-view-masked.png"), mgerbv = home.file(name + "-gerbv-masked.png");
        e2e_test::e2e_system("'" KORVEL_MAGICK "' '" + view + "'" + blank + " '" + mview + "'");
        e2e_test::e2e_system("'" KORVEL_MAGICK "' '" + gpng + "'" + blank + " '" + mgerbv + "'");
        d = e2e_test::e2e_compare_pictures(mview, mgerbv);
        ASSERT_TRUE(d.read) << d.counts;
    }
    EXPECT_EQ(d.eroded, 0.0) << "pixels differing, then left after erosion: " << d.counts;
    EXPECT_EQ(d.first_only, 0L) << "dark pixels of the view farther than two pixels from gerbv's";
    EXPECT_EQ(d.second_only, 0L) << "dark pixels of gerbv's picture farther than two pixels from the view's";
    // neither picture is blank or all dark
    const long all = long(kGpicPx) * kGpicPx;
    EXPECT_GT(d.first_dark, 2000L);
    EXPECT_LT(d.first_dark, all - 2000L);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GbrPictures, ::testing::ValuesIn(kGpicCases),
                         [](const ::testing::TestParamInfo<GpicCase>& info) { return std::string(info.param.name); });

}  // namespace
