// The highlight list and the search marker drawn over the view: nothing
// while empty or unset; the listed item in the highlight colour; the marker
// at its point; emptying the list turns it off.
#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "display_draw_util.h"
#include "edit_add_fixture.h"

namespace {

class ModelHilite : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        draw_test::window_open(state, main);
        draw_test::view_set(state, state->current_editor);
        draw_test::redraw_plain(state);
    }
    void TearDown() override
    {
        hilite_list_clear();
        search_marker_clear();
        draw_test::window_close(state, main);
        edit_add_test::Fixture::TearDown();
    }
    // the view is one pixel per 1,000 units over (0, 0)-(400,000, 300,000)
    plat::COLORREF at(int x, int y) { return plat::GetPixel(state->window->dc, x / 1000, 150 - (y - 150000) / 1000); }
    long changed() { return 400 * 300 - draw_test::shot_count(draw_test::window_shot(state), draw_test::kViewWhite); }
};

TEST_F(ModelHilite, ListedItemsAndTheMarkerAreDrawnOnlyWhenThere)
{
    apt_table_define(state->apertures, 0, apt_type_of_name("Round"), 3000, 3000, 0.0, 0, "", cap_library(state, 0));
    const DrawAttr attr{top, 0, 0, 0};
    Item* circle = itm_add_circle(state, dsn_item_list(state), 200000, 150000, 100000, &attr, nullptr, 0);
    ASSERT_NE(circle, nullptr);

    draw_test::window_fill(state);
    EXPECT_EQ(hilite_list_draw(state), 0);
    EXPECT_EQ(search_marker_draw(state), 0);
    EXPECT_EQ(changed(), 0);

    ASSERT_NE(ref_make_item_to(hilite_list(), dsn_item_list(state), circle), nullptr);
    hilite_list_active = 1;
    EXPECT_EQ(hilite_list_draw(state), 1);
    EXPECT_NE(at(300000, 150000), draw_test::kViewWhite);
    EXPECT_NE(at(200000, 50000), draw_test::kViewWhite);
    EXPECT_EQ(at(200000, 150000), draw_test::kViewWhite) << "only the circle";
    const long circle_pixels = changed();

    search_marker_set(60000, 240000);
    EXPECT_EQ(search_marker_draw(state), 1);
    EXPECT_GT(changed(), circle_pixels);

    hilite_list_clear();
    EXPECT_EQ(hilite_list_active, 0);
    EXPECT_EQ(hilite_list()->first, nullptr);
    search_marker_clear();
    draw_test::window_fill(state);
    EXPECT_EQ(hilite_list_draw(state), 0);
    EXPECT_EQ(search_marker_draw(state), 0);
    EXPECT_EQ(changed(), 0);
}

}  // namespace
