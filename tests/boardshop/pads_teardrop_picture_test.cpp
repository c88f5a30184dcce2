// Teardrops of the PADS import drawn by the display: a round pad with a
// straight trace (line and curved strokes), an arc trace on a round pad, an
// outline dart, and an oval and a rectangular finger, compared with a golden
// picture checked by eye.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "display_draw_util.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "pads/td_kernel.h"
#include "pads/td_teardrop.h"

namespace {

class TeardropPicture : public draw_test::DesignView {
protected:
    void SetUp() override
    {
        draw_test::DesignView::SetUp();
        draw_test::redraw_plain(state);
        EditorViewOptions& o = state->settings->view_options[kEditorCam];
        o.outline_top = o.outline_bottom = 0;
        o.centroids = 0;
        o.padstack_marks = 0;
        draw_test::layers_all_off(state);
        layer = draw_test::layer_shown(state, 0, 2, 3);
        state->attr->layer = layer;
    }
    void TearDown() override
    {
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (PadNode* p : pads)
            pad_delete(state, dsn_pad_list(state), p, 1);
        for (int i : added)
            apt_table_clear(state->apertures, i);
        draw_test::DesignView::TearDown();
    }

    // an aperture found or added; the added ones go with the test
    int aperture(int shape, std::int32_t x, std::int32_t y)
    {
        const int before = apt_table_capacity(state->apertures);
        std::vector<int> defined;
        for (int i = 0; i < before; ++i)
            defined.push_back(apt_table_entry_defined(state->apertures, i));
        const int index = apt_table_find_or_add_shape(state->apertures, shape, x, y, 0.0, nullptr, nullptr);
        if (index >= 0 && (index >= before || !defined[index]))
            added.push_back(index);
        return index;
    }
    void flash(int dcode, TdPoint at)
    {
        pads.push_back(pad_create(state, dsn_pad_list(state), at.x, at.y, layer, dcode, nullptr, 1));
    }
    DrawAttr stroke_attr(std::int32_t width) { return DrawAttr{layer, aperture(1, width, width), 0x80, width}; }
    void line(TdPoint a, TdPoint b, std::int32_t width)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, a.x, a.y, 0);
        vtx_append(v, b.x, b.y, 0);
        const DrawAttr attr = stroke_attr(width);
        items.push_back(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1));
    }
    // counter-clockwise from s to e about c
    void arc(TdPoint c, std::int32_t r, TdPoint s, TdPoint e, std::int32_t width)
    {
        const DrawAttr attr = stroke_attr(width);
        items.push_back(itm_add_arc(state, dsn_item_list(state), c.x, c.y, r, s.x, s.y, e.x, e.y, &attr, nullptr, 1));
    }
    // the strokes of a generation, as the route reader adds them
    void strokes(const TeardropContext& td, std::int32_t width)
    {
        for (int i = 0; i < td.stroke_count; ++i) {
            const TeardropStroke& s = td.strokes[i];
            if (!s.is_arc)
                line(s.start, s.end, width);
            else if (s.sweep > 1e-6)
                arc(s.centre, static_cast<std::int32_t>(s.radius), s.start, s.end, width);
            else
                arc(s.centre, static_cast<std::int32_t>(s.radius), s.end, s.start, width);
        }
    }
    TeardropContext context(int shape, std::int32_t size, std::int32_t length, TdPoint p0, TdPoint p1,
                            std::int32_t width, int style, int is_arc = 0, TdPoint centre = {0, 0})
    {
        TeardropContext td;
        td_reset(&td);
        PadsPadLayer pad{};
        pad.shape = shape;
        pad.size = size;
        pad.length = length;
        const std::int32_t group[5] = {1, 100, 100, style, 0};
        td_setup(&td, p0, p1, is_arc, centre, 0, width, p0, 0, 0, TdPoint{0, 0}, &pad, group);
        return td;
    }

    LayerRec* layer = nullptr;
    std::vector<Item*> items;
    std::vector<PadNode*> pads;
    std::vector<int> added;
};

// Design units are pixels / 1,000 here: pads of 60,000, traces of 8,000.
TEST_F(TeardropPicture, RoundFingerArcAndOutlineTeardrops)
{
    const std::int32_t w = 8000, d = 60000;
    const int round = aperture(1, d, d);
    // a round pad, straight strokes to the right, curved ones to the left
    const TdPoint r0{70000, 220000};
    for (const auto& [p1, style] : {std::pair<TdPoint, int>{{r0.x + 90000, r0.y}, kTdStyleLine},
                                    {{r0.x - 60000, r0.y - 60000}, kTdStyleCurve}}) {
        flash(round, r0);
        line(r0, p1, w);
        TeardropContext td = context(kTdRound, d, 0, r0, p1, w, style);
        ASSERT_EQ(td_generate(&td), 1) << style;
        strokes(td, w);
    }
    // an arc trace leaving a round pad: a quarter turn of radius 100,000
    const TdPoint a0{210000, 170000};
    const TdPoint centre{a0.x, a0.y + 100000};
    const TdPoint a1{a0.x + 100000, centre.y};
    flash(round, a0);
    arc(centre, 100000, a0, a1, w);
    TeardropContext td = context(kTdRound, d, 0, a0, a1, w, kTdStyleLine, 1, centre);
    ASSERT_EQ(td_generate(&td), 1);
    strokes(td, w);
    // an outline dart: a filled polygon
    const TdPoint o0{350000, 100000};
    const TdPoint o1{o0.x, o0.y + 120000};
    flash(round, o0);
    line(o0, o1, w);
    td = context(kTdRound, d, 0, o0, o1, w, kTdStyleOutline);
    TdPoint dart[5];
    ASSERT_EQ(td_outline(&td, dart), 5);
    ListHead* ring = vtx_list_new();
    for (const TdPoint& p : dart)
        vtx_append(ring, p.x, p.y, 0);
    const DrawAttr fill{layer, -1, 0, 0};
    items.push_back(itm_add_poly(state, dsn_item_list(state), ring, &fill, 1, 0, nullptr, 1));
    // an oval and a rectangular finger 100,000 long and 40,000 wide, the
    // trace leaving askew
    const std::int32_t length = 100000, width = 40000;
    const struct {
        int shape, aperture_shape;
        TdPoint at;
    } fingers[] = {{kTdOvalFinger, 9, {90000, 70000}}, {kTdRectFinger, 3, {240000, 50000}}};
    for (const auto& f : fingers) {
        const TdPoint p1{f.at.x + 40000, f.at.y + 90000};
        flash(aperture(f.aperture_shape, length, width), f.at);
        line(f.at, p1, w);
        td = context(f.shape, width, length, f.at, p1, w, kTdStyleLine);
        ASSERT_EQ(td_generate(&td), 1) << f.shape;
        strokes(td, w);
    }

    ASSERT_EQ(draw_redraw_view(state, 0), 0);
    const std::string got = home.file("pads_teardrops.png");
    const std::string want = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/pads_teardrops.png";
    EXPECT_EQ(draw_test::window_golden(state, got, want), 0);
}

}  // namespace
