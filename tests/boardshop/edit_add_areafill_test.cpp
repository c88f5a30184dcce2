// Area fill: the ring of tracks around the clicked point is found in a
// raster of the view and its inside poured; open or unseen borders, clicks
// on a track and the pour's own net do not make a border.
#include <algorithm>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;

constexpr int kAfTrack = 10;  // aperture-table index of the 10-mil round track

class EditAddAreaFill : public edit_add_test::Fixture {
protected:
    PolyFillState settings{};

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAfTrack, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kAfTrack);
        state->attr->layer = top;
        poly_fill_state_reset();
        settings = *poly_fill_state();
        settings.current.word[kFwClearance] = 10 * kMil;
        settings.current.word[kFwLayer] = -1;
        view(0, 0, 2000, 2000);
    }
    void TearDown() override
    {
        ui_toolbar_set_net_name(state, "");
        poly_fill_state_reset();
        edit_add_test::Fixture::TearDown();
    }
    // the CAM view: centre and size in mils on a 1000 x 1000 pixel area
    void view(int cx, int cy, int width, int height)
    {
        EditorView& v = state->session->views[kEditorCam];
        v.cx = cx * kMil, v.cy = cy * kMil, v.width = width * kMil, v.height = height * kMil;
        v.area_w = v.area_h = 1000;
    }
    // a square ring of four tracks of the net, corner (x, y) and side in mils
    NetRec* ring(const char* name, int x, int y, int side)
    {
        NetRec* net = net_find_or_create(state, name);
        const int cx[5] = {x, x + side, x + side, x, x}, cy[5] = {y, y, y + side, y + side, y};
        const DrawAttr a{top, kAfTrack, 0x80, -1};
        undo_push_recording(0);
        for (int i = 0; i < 4; ++i) {
            ListHead* v = vtx_list_new();
            vtx_append(v, cx[i] * kMil, cy[i] * kMil, 0);
            vtx_append(v, cx[i + 1] * kMil, cy[i + 1] * kMil, 0);
            itm_add_line(state, net->items, v, &a, net, 1);
        }
        undo_pop_recording();
        return net;
    }
    int pour(const char* net, int x_mil, int y_mil)
    {
        ui_toolbar_set_net_name(state, net);
        return areafill_pour(state, net, &settings, x_mil * kMil, y_mil * kMil);
    }
    // the poured polygons of the list: their area in square mils and box
    double poured_area(ListHead* list, Box* box)
    {
        double area = 0;
        bool first = true;
        for (Item* p = itm_first(list); p; p = itm_next(p)) {
            if (itm_kind(p) != kItemPoly)
                continue;
            area += poly_item_area(p) * 1e6 / (double(kMil) * kMil);
            for (VertexNode* v = vtx_first(itm_vertices(p)); v; v = vtx_next(v)) {
                if (first)
                    *box = Box{v->x, v->y, v->x, v->y};
                first = false;
                box->minx = std::min(box->minx, v->x), box->maxx = std::max(box->maxx, v->x);
                box->miny = std::min(box->miny, v->y), box->maxy = std::max(box->maxy, v->y);
            }
        }
        return area;
    }
    int polygons(ListHead* list)
    {
        int n = 0;
        for (Item* p = itm_first(list); p; p = itm_next(p))
            n += itm_kind(p) == kItemPoly;
        return n;
    }
};

TEST_F(EditAddAreaFill, ARingOfAnotherNetPoursItsInsideUnderThePourNet)
{
    ring("B", 0, 0, 400);
    ASSERT_EQ(pour("A", 200, 200), 0);
    NetRec* a = net_find(state, "A");
    ASSERT_NE(a, nullptr);
    Box box{};
    // the ring's inside less half the track and the clearance on each side:
    // a square of 400 - 10 - 2 x 10 mils
    EXPECT_NEAR(poured_area(a->items, &box), 370.0 * 370.0, 370.0 * 370.0 * 0.01);
    EXPECT_NEAR(box.minx / double(kMil), 15.0, 0.5);
    EXPECT_NEAR(box.maxx / double(kMil), 385.0, 0.5);
    EXPECT_NEAR(box.miny / double(kMil), 15.0, 0.5);
    EXPECT_NEAR(box.maxy / double(kMil), 385.0, 0.5);
    EXPECT_EQ(polygons(dsn_item_list(state)), 0) << "the border polygon is gone";
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    EXPECT_EQ(undo_can_undo(state), 1);
}

TEST_F(EditAddAreaFill, NoClosedBorderAroundThePointFailsWithOne)
{
    ring("B", 0, 0, 400);
    const struct {
        const char* what;
        int x, y;          // the click, mils
        int view_w;        // the view's width and height, mils (centred on 0, 0)
    } cases[] = {
        {"outside the ring", 600, 600, 2000},
        {"on a track", 0, 200, 2000},
        {"the ring partly outside the view", 150, 150, 600},
        {"the point outside the view", 1500, 200, 2000},
        {"an empty view", 200, 200, 0},
    };
    for (const auto& c : cases) {
        view(0, 0, c.view_w, c.view_w);
        EXPECT_EQ(pour("A", c.x, c.y), 1) << c.what;
        NetRec* a = net_find(state, "A");
        EXPECT_EQ(a ? polygons(a->items) : 0, 0) << c.what;
    }
}

TEST_F(EditAddAreaFill, TheRasterIsBoundedAndATooFineOneFails)
{
    ring("B", 0, 0, 400);
    // a 2-unit clearance limits the cell to one unit: over the raster's
    // bound for this view
    settings.current.word[kFwClearance] = 2;
    EXPECT_EQ(pour("A", 200, 200), 1);
    // by the view alone (8-mil cells) the same view is searched
    settings.area_fill_resolution = -1;
    settings.current.word[kFwClearance] = 10 * kMil;
    EXPECT_EQ(pour("A", 200, 200), 0);
}

TEST_F(EditAddAreaFill, ARingOfThePourNetDoesNotStopTheFlood)
{
    ring("B", 0, 0, 400);
    ring("A", 100, 100, 200);
    // poured as A: the inner ring is copper of the pour, the outer ring bounds
    ASSERT_EQ(pour("A", 200, 200), 0);
    Box box{};
    NetRec* a = net_find(state, "A");
    EXPECT_NEAR(poured_area(a->items, &box), 370.0 * 370.0, 370.0 * 370.0 * 0.01);
    EXPECT_NEAR(box.minx / double(kMil), 15.0, 0.5);
}

TEST_F(EditAddAreaFill, ARingOfAnotherNetInsideIsTheBorder)
{
    ring("B", 0, 0, 400);
    ring("A", 100, 100, 200);
    ASSERT_EQ(pour("C", 200, 200), 0);
    Box box{};
    NetRec* c = net_find(state, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(poured_area(c->items, &box), 170.0 * 170.0, 170.0 * 170.0 * 0.01);
    EXPECT_NEAR(box.minx / double(kMil), 115.0, 0.5);
    EXPECT_NEAR(box.maxx / double(kMil), 285.0, 0.5);
}

}  // namespace
