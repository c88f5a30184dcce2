// Segments to arcs in the NC editor: a run of 16 segments on a circle
// becomes one arc location whose circle matches numpy's least-squares fit
// within the tool's tolerance, in either direction and with every arc type;
// extractions end runs, tabs are passed over, two arcs on one route are both
// made; the command converts a picked route as one undo step and refuses a
// layer that is no NC data.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "edit/edit.h"
#include "edit/lines/arc_finder.h"
#include "nced_change_fixture.h"

namespace {

constexpr double kSaPi = 3.14159265358979323846;
constexpr std::int32_t kSaCx = 1000000, kSaCy = 1000000, kSaRadius = 500000;

// The algebraic (Kasa) least-squares circle of the points: "cx cy r".
const char* const kSaCircleFit = R"PY(
import sys
import numpy as np
p = np.loadtxt(sys.argv[1], dtype=np.float64, ndmin=2)
x, y = p[:, 0], p[:, 1]
a = np.column_stack([2 * x, 2 * y, np.ones_like(x)])
(cx, cy, c), *_ = np.linalg.lstsq(a, x * x + y * y, rcond=None)
print(cx, cy, np.sqrt(c + cx * cx + cy * cy))
)PY";

// Point k of n segments from angle `from` over `sweep` (degrees) on the
// test circle, rounded to the nearest unit.
DbPoint sa_on_circle(double from, double sweep, int k, int n)
{
    const double a = (from + sweep * k / n) * kSaPi / 180.0;
    return DbPoint{std::int32_t(std::lround(kSaCx + kSaRadius * std::cos(a))),
                   std::int32_t(std::lround(kSaCy + kSaRadius * std::sin(a)))};
}

// One drawn location of a test route: kind and place (tabs take the tab).
struct SaLoc {
    int kind;
    DbPoint at;
};

class NcedSegsToArcs : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        tabs = nc_tab_list(state);
        tab = nc_tab_add(state, tabs);
        saved_type = s2a_arc_type();
    }
    void TearDown() override
    {
        s2a_set_arc_type(state, saved_type);
        nced_change_test::Fixture::TearDown();
        nc_tab_list_clear(tabs);
    }
    // a mill route of tool 1 (200,000 units: tolerance 5,000) as given
    NcPath* make(const std::vector<SaLoc>& drawn)
    {
        NcPath* p = add(1, 1);
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        for (const SaLoc& l : drawn) {
            if (l.kind == 5)
                nc_loc_append_plunge(state, d, l.at.x, l.at.y);
            else if (l.kind == 4)
                nc_loc_append_extract(state, d, l.at.x, l.at.y);
            else if (l.kind == 3)
                nc_loc_append_tab(state, d, l.at.x, l.at.y, tab);
            else
                nc_loc_append_point(state, d, l.at.x, l.at.y);
        }
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
    // plunge at point 0, points 1..n-1, extraction at point n
    static std::vector<SaLoc> arc_route(double from, double sweep, int n)
    {
        std::vector<SaLoc> out;
        for (int k = 0; k <= n; ++k)
            out.push_back(SaLoc{k == 0 ? 5 : (k == n ? 4 : 0), sa_on_circle(from, sweep, k, n)});
        return out;
    }
    static std::string kinds(ListHead* list)
    {
        std::string s;
        for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
            s += std::to_string(l->kind);
        return s;
    }
    // numpy's circle through the route's points
    static void numpy_fit(const std::vector<SaLoc>& route, double* cx, double* cy, double* r)
    {
        apt_test::Dir dir;
        const std::string input = dir.file("points.txt"), script = dir.file("fit.py");
        {
            std::ofstream out(input);
            for (const SaLoc& l : route)
                out << l.at.x << ' ' << l.at.y << '\n';
        }
        std::ofstream(script) << kSaCircleFit;
        std::istringstream in(
            apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1"));
        ASSERT_TRUE(in >> *cx >> *cy >> *r) << in.str();
    }
    ListHead* tabs = nullptr;
    MillTab* tab = nullptr;
    int saved_type = 0;
};

// 16 even segments of 180 degrees on one circle: one arc location at the
// plunge (a plunge-and-arc) followed by the extraction; its circle is
// numpy's within the tolerance of tool/40 for each arc type, and it turns
// the way the route does.
TEST_F(NcedSegsToArcs, SixteenSegmentsOnACircleBecomeOneArcMatchingTheFit)
{
    struct Case {
        const char* name;
        int type;
        double from, sweep;
        int direction;
    };
    const Case cases[] = {
        {"circumscribed, counter-clockwise", kS2aCircumscribed, 10.0, 180.0, 0},
        {"circumscribed, clockwise", kS2aCircumscribed, 200.0, -180.0, 1},
        {"inscribed, counter-clockwise", kS2aInscribed, -30.0, 180.0, 0},
        {"closest, clockwise", kS2aClosest, 95.0, -180.0, 1},
    };
    const std::int32_t tolerance = 200000 / 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SaLoc> route = arc_route(c.from, c.sweep, 16);
        NcPath* p = make(route);
        EXPECT_EQ(nced_segs_to_arcs_path(state, layer, p, c.type), 1);
        ListHead* d = nc_mill_drawn_locs(p);
        ASSERT_EQ(kinds(d), "64");
        auto* arc = static_cast<NcLoc*>(d->first);
        EXPECT_EQ(arc->x, route.front().at.x);
        EXPECT_EQ(arc->y, route.front().at.y);
        EXPECT_EQ(arc->next->x, route.back().at.x);
        EXPECT_EQ(arc->next->y, route.back().at.y);
        const NcArcData* a = nc_arc_data(arc);
        ASSERT_NE(a, nullptr);
        double cx = 0, cy = 0, r = 0;
        numpy_fit(route, &cx, &cy, &r);
        EXPECT_NEAR(a->cx, cx, tolerance);
        EXPECT_NEAR(a->cy, cy, tolerance);
        EXPECT_NEAR(a->radius, r, tolerance);
        EXPECT_EQ(a->direction, c.direction);
    }
}

// How runs are cut: an extraction and a new plunge in the middle give two
// arcs where one circle runs on; a tab inside a run is passed over and
// stays; a straight stretch between two sectorized arcs keeps its points;
// three segments are too few.
TEST_F(NcedSegsToArcs, RunsEndAtOtherKindsAndShortRunsStay)
{
    auto circle = [](int k) { return sa_on_circle(0.0, 180.0, k, 16); };
    std::vector<SaLoc> broken;
    for (int k = 0; k <= 16; ++k) {
        if (k == 8) {
            broken.push_back(SaLoc{4, circle(8)});
            broken.push_back(SaLoc{5, circle(8)});
        } else {
            broken.push_back(SaLoc{k == 0 ? 5 : (k == 16 ? 4 : 0), circle(k)});
        }
    }
    std::vector<SaLoc> tabbed = arc_route(0.0, 180.0, 16);
    DbPoint mid{(tabbed[4].at.x + tabbed[5].at.x) / 2, (tabbed[4].at.y + tabbed[5].at.y) / 2};
    tabbed.insert(tabbed.begin() + 5, SaLoc{3, mid});
    // an arc, a straight piece of three segments to the right, a second arc
    std::vector<SaLoc> two = arc_route(0.0, 180.0, 12);
    two.back().kind = 0;
    const DbPoint turn = two.back().at;
    for (int k = 1; k <= 3; ++k)
        two.push_back(SaLoc{0, DbPoint{turn.x - 300000 * k, turn.y}});
    const DbPoint from = two.back().at;
    for (int k = 1; k <= 12; ++k) {
        const double a = (180.0 + 180.0 * k / 12) * kSaPi / 180.0;
        two.push_back(SaLoc{k == 12 ? 4 : 0,
                            DbPoint{std::int32_t(std::lround(from.x + kSaRadius + kSaRadius * std::cos(a))),
                                    std::int32_t(std::lround(from.y + kSaRadius * std::sin(a)))}});
    }
    struct Case {
        const char* name;
        std::vector<SaLoc> route;
        int arcs;
        std::string kinds;
    };
    const Case cases[] = {
        {"broken by an extraction", broken, 2, "6464"},
        {"a tab inside the run", tabbed, 1, "634"},
        {"two arcs with a straight piece", two, 2, "600024"},
        {"three segments", arc_route(0.0, 90.0, 3), 0, "5004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = make(c.route);
        EXPECT_EQ(nced_segs_to_arcs_path(state, layer, p, kS2aCircumscribed), c.arcs);
        EXPECT_EQ(kinds(nc_mill_drawn_locs(p)), c.kinds);
    }
}

// The command: a pick on the route converts it with the toolbar's arc type
// and empties the selection; one undo restores the 16 segments. Off an NC
// data layer a pick only says so.
TEST_F(NcedSegsToArcs, CommandConvertsThePickedRouteAsOneUndoStep)
{
    const std::vector<SaLoc> route = arc_route(0.0, 180.0, 16);
    NcPath* p = make(route);
    const std::vector<std::string> before = locs(nc_mill_drawn_locs(p));
    s2a_set_arc_type(state, kS2aClosest);
    cmd_start(state, 1278);
    layer->type = 0;
    plat::expect_box("is not an NC Data layer!", plat::IDOK);
    const DbPoint on{(route[3].at.x + route[4].at.x) / 2, (route[3].at.y + route[4].at.y) / 2};
    click(on.x, on.y);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(locs(nc_mill_drawn_locs(p)), before);
    layer->type = 21;
    click(on.x, on.y);
    EXPECT_EQ(kinds(nc_mill_drawn_locs(p)), "64");
    EXPECT_EQ(selected(), 0);
    cmd_event(state, 0, 0, kEventEnd);
    undo_replay_back(state);
    EXPECT_EQ(locs(nc_mill_drawn_locs(p)), before);
}

}  // namespace
