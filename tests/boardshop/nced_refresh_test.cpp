// The NC editor's services to the frame: the current tool's paths drawn
// highlighted in the view, and the NC data expanded again when the NC
// output formats change.
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "nced_change_fixture.h"
#include "plat/gdi.h"
#include "plat/image.h"

namespace {

using nced_change_test::kNccMil;

class NcedRefresh : public nced_change_test::Fixture {
protected:
    // a compensated square route of the mill tool 1, its corners off every
    // output grid
    NcPath* compensated_route()
    {
        constexpr std::int32_t x0 = 1001, y0 = 2003, side = 3000007;
        undo_push_recording(0);
        NcPath* p = nc_path_new(state, 1, 1, 0, 1, 0, 0, 0);
        nc_path_append(state, paths, p);
        ListHead* d = nc_mill_drawn_locs(p);
        nc_loc_append_plunge(state, d, x0, y0);
        nc_loc_append_point(state, d, x0 + side, y0);
        nc_loc_append_point(state, d, x0 + side, y0 + side);
        nc_loc_append_extract(state, d, x0, y0 + side);
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
// 1 when every location of the cut contour lies on the grid
    static bool on_grid(NcPath* p, std::int32_t grid)
    {
        for (auto* l = static_cast<NcLoc*>(nc_mill_compensated(p)->first); l; l = l->next)
            if (l->x % grid != 0 || l->y % grid != 0)
                return false;
        return true;
    }
};

// With highlighting on, the current tool's paths are drawn over the view;
// highlighting off, no current tool or a table number without a table draw
// nothing.
TEST_F(NcedRefresh, ToolHighlightDrawsOnlyWithACurrentToolOfATable)
{
    route(1, 0, 0, 100 * kNccMil);
    plat::HDC saved_dc = state->window->dc;
    state->window->dc = plat::GetDC(main);
    state->window->contrast = 0x0000FF;  // the highlight colour, not the background's
    auto pixels = [&]() {
        const std::string path = home.file("view.bmp");
        EXPECT_TRUE(plat::SaveBitmapBMP(plat::GetWindowBitmap(main), path.c_str()));
        return frame_test::read_file(path);
    };
    const std::string base = pixels();
    struct Case {
        const char* name;
        int highlight;
        std::uint32_t table;
        std::uint32_t tool;
        int drawn;
    };
    const Case cases[] = {{"highlighting off", 0, 1, 1, 0},
                          {"no tool", 1, 1, 0, 0},
                          {"no table", 1, 0, 1, 0},
                          {"unknown table", 1, 40, 1, 0},
                          {"current tool of table 1", 1, 1, 1, 1}};
    for (const Case& c : cases) {
        state->settings->highlight = c.highlight;
        nc->table_number = c.table;
        nc->tool_ref = c.tool;
        EXPECT_EQ(nced_tool_highlight_draw(state), c.drawn) << c.name;
        EXPECT_EQ(pixels() != base, c.drawn == 1) << c.name;
    }
    state->settings->highlight = 0;
    plat::ReleaseDC(main, state->window->dc);
    state->window->dc = saved_dc;
}

// A compensated route snaps its cut contour to the mill output's grid: a
// changed unit, digit count or format type expands it again at once; a
// setting that leaves the value as it was, or another kind, does not.
TEST_F(NcedRefresh, MillFormatChangesExpandTheNcDataAgain)
{
    OutputFormats& f = state->settings->formats;
    const OutputFormats saved = f;
    f.unit[2] = 0;
    f.decimal_digits[2] = 4;  // grid 1,270
    NcPath* p = compensated_route();
    ASSERT_NE(nc_mill_compensated(p)->first, nullptr);
    ASSERT_FALSE(on_grid(p, 127000));

    fmt_set_digits(state, 0, 2, 2);  // the photoplot's kind
    EXPECT_FALSE(on_grid(p, 127000)) << "another kind refreshes nothing";
    fmt_set_digits(state, 2, 2, 2);  // grid 127,000 (0.01 inch)
    EXPECT_TRUE(on_grid(p, 127000));
    f.decimal_digits[2] = 4;
    fmt_set_digits(state, 2, 2, 4);
    EXPECT_TRUE(on_grid(p, 127000)) << "unchanged: not expanded again";
    f.decimal_digits[2] = 2;
    fmt_set_unit(state, 2, 1);  // 0.01 mm: grid 5,000
    EXPECT_TRUE(on_grid(p, 5000));
    EXPECT_FALSE(on_grid(p, 127000));
    f.decimal_digits[2] = 4;
    f.unit[2] = 0;
    fmt_set_type(state, 2, f.type[2] == 5 ? 1 : 5);
    EXPECT_TRUE(on_grid(p, 1270));
    EXPECT_FALSE(on_grid(p, 127000));
    f = saved;
}

}  // namespace
