// Vertices at intersections of mill paths against shapely's intersection
// points: two crossing lines, a T junction, a figure-eight and a line
// across an arc twice. Every new vertex lies within a unit (plus rounding)
// of an oracle point that is not an old vertex, and each such point got its
// vertex; a second run adds nothing. The command runs on a pick.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "nced_change_fixture.h"
#include "test_tools.h"

namespace {

using nced_change_test::kNccMil;
// With kNccMil this comes to 1270000 units, so the cases work on seven-digit coordinates.
constexpr std::int32_t kIvM = 100 * kNccMil;

// Each input line: "P|Q" of flat coordinate lists (Q empty for a path on
// its own). Prints the intersection points (non-neighbouring segments of P
// alone, else P with Q), "x y" separated by ";".
const char* const kOracle = R"PY(
import sys
from shapely.geometry import LineString, Point
def pts(g):
    if g.is_empty: return []
    if g.geom_type == 'Point': return [(g.x, g.y)]
    if hasattr(g, 'geoms'):
        out = []
        for h in g.geoms: out += pts(h)
        return out
    return list(g.coords)
for line in open(sys.argv[1]):
    a, b = line.strip().split('|')
    p = [float(v) for v in a.split()]
    p = list(zip(p[0::2], p[1::2]))
    q = [float(v) for v in b.split()]
    q = list(zip(q[0::2], q[1::2]))
    found = []
    if q:
        found = pts(LineString(p).intersection(LineString(q)))
    else:
        segs = [LineString([p[i], p[i + 1]]) for i in range(len(p) - 1)]
        closed = p[0] == p[-1]
        for i in range(len(segs)):
            for j in range(i + 2, len(segs)):
                if closed and i == 0 and j == len(segs) - 1: continue
                found += pts(segs[i].intersection(segs[j]))
    print(';'.join('%.3f %.3f' % f for f in found))
)PY";

// Builds mill paths from plain rows, reads their drawn vertices back, and writes the route as a
// coordinate list that the Python script can parse.
class NcedIntersect : public nced_change_test::Fixture {
protected:
    // A row is {kind, x, y}; kinds 2 and 6 start an arc and need four more values: centre x,
    // centre y, radius and direction. The arc ends at the point of the next row, so an arc row
    // can't be the last.
    NcPath* path_of(std::vector<std::vector<std::int32_t>> rows)
    {
        NcPath* p = add(1, 1);
        // The vertex inserts stay out of the undo journal; the pop below must match this push, or
        // later steps would go unrecorded.
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        for (const auto& r : rows) {
            // Read again on each pass, because the previous insert moved the end of the list; this
            // keeps the rows in order.
            auto* last = static_cast<NcLoc*>(d->last);
            if (r[0] == 2 || r[0] == 6)
                nc_loc_insert_arc(state, d, last, r[0], r[1], r[2], r[3], r[4], r[5], r[6], 0);
            else
                nc_loc_insert_after(state, d, last, r[0], r[1], r[2]);
        }
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
    static std::vector<DbPoint> points(NcPath* p)
    {
        std::vector<DbPoint> out;
        for (auto* l = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first); l; l = l->next)
            out.push_back({l->x, l->y});
        return out;
    }
    // the route as straight pieces for the oracle, arcs sampled finely
    static std::string sampled(NcPath* p)
    {
        std::ostringstream s;
        // The default six digits would round seven-digit coordinates by whole units; twelve leave
        // about five decimals.
        s.precision(12);
        for (auto* l = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first); l; l = l->next) {
            s << l->x << ' ' << l->y << ' ';
            NcLoc* n = nc_loc_next_real(l);
            // An arc takes its end from the following vertex, so without one there is nothing to
            // sample.
            if ((l->kind == 2 || l->kind == 6) && n) {
                DbPoint c{};
                nc_arc_center(l, &c);
                const double r = nc_arc_radius(l);
                double a0 = std::atan2(double(l->y) - c.y, double(l->x) - c.x);
                double a1 = std::atan2(double(n->y) - c.y, double(n->x) - c.x);
                double sweep = a1 - a0;
                // Adjusts the sweep's sign to the stored direction: negative when it is nonzero,
                // positive when it is zero. The arc case starts at angle pi and ends at 0, a raw
                // sweep of -pi; direction 0 turns that into +pi, the half circle below the centre.
                // Coinciding ends give a full turn.
                if (nc_arc_dir(l)) {
                    while (sweep >= 0)
                        sweep -= 2 * M_PI;
                } else {
                    while (sweep <= 0)
                        sweep += 2 * M_PI;
                }
                // Both ends are left out, since the outer loop writes them as vertices. For a half
                // circle of radius 1270000 the chords stray from the arc by about 0.03 units, far
                // below the 1.5 tolerance used later.
                for (int i = 1; i < 7200; ++i) {
                    const double a = a0 + sweep * i / 7200;
                    s << c.x + r * std::cos(a) << ' ' << c.y + r * std::sin(a) << ' ';
                }
            }
        }
        return s.str();
    }
};

// The tolerance applies to each axis separately and is inclusive, so 0 asks for exact equality.
bool iv_has_near(const std::vector<DbPoint>& v, double x, double y, double tol)
{
    for (const DbPoint& p : v)
        if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol)
            return true;
    return false;
}

TEST_F(NcedIntersect, VerticesWhereShapelyFindsIntersections)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> p, q;  // q empty: p alone
        int added;
    };
    // The count covers both paths. Crossing lines meet at (kIvM, kIvM) and each gains a vertex. In
    // the T the meeting point already is q's first vertex, so only p gains one. The figure-eight
    // gets two at one point, one per crossing segment. The line cuts the arc near x = 170148 and x
    // = 2369852, two points on two paths.
    const Case cases[] = {
        {"crossing lines", {{5, 0, 0}, {4, 2 * kIvM, 2 * kIvM}}, {{5, 0, 2 * kIvM}, {4, 2 * kIvM, 0}}, 2},
        {"T junction", {{5, 0, 0}, {4, 2 * kIvM, 0}}, {{5, kIvM, 0}, {4, kIvM, 2 * kIvM}}, 1},
        {"figure-eight", {{5, 0, 0}, {0, 2 * kIvM, 2 * kIvM}, {0, 2 * kIvM, 0}, {0, 0, 2 * kIvM}, {4, 0, 0}}, {}, 2},
        {"line across an arc", {{6, 0, 0, kIvM, 0, kIvM, 0}, {4, 2 * kIvM, 0}}, {{5, -kIvM, -kIvM / 2}, {4, 3 * kIvM, -kIvM / 2}}, 4},
    };
    apt_test::Dir dir;
    const std::string input = dir.file("paths.txt");
    std::vector<std::vector<DbPoint>> before_p, before_q, after_p, after_q;
    {
        // The enclosing block closes this stream, which puts the input on disk before the script
        // reads it.
        std::ofstream out(input);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            NcPath* p = path_of(c.p);
            NcPath* q = c.q.empty() ? nullptr : path_of(c.q);
            // Written before any vertex is added, so the oracle sees the routes as drawn. Nothing
            // after the bar makes the script test p against itself.
            out << sampled(p) << '|' << (q ? sampled(q) : std::string()) << '\n';
            before_p.push_back(points(p));
            before_q.push_back(q ? points(q) : std::vector<DbPoint>{});
            undo_begin_step(state);
            const int n = nced_self_intersections(state, p) + nced_path_intersections(state, layer, p);
            EXPECT_EQ(n, c.added);
            after_p.push_back(points(p));
            after_q.push_back(q ? points(q) : std::vector<DbPoint>{});
            // a second run adds nothing
            EXPECT_EQ(nced_self_intersections(state, p) + nced_path_intersections(state, layer, p), 0);
            if (q)
                EXPECT_EQ(nced_self_intersections(state, q) + nced_path_intersections(state, layer, q), 0);
            // Clears the layer without journaling it; paths left over would cross those of the
            // next case and change its count.
            undo_set_recording(0);
            nc_path_delete_all(state, layer, paths);
            undo_clear_all(state);
            undo_set_recording(1);
        }
    }
    const std::string script = dir.file("oracle.py");
    std::ofstream(script) << kOracle;
    // Error output is merged in, so a Python failure shows up in the assertion messages below.
    std::istringstream lines(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << lines.str();
        std::vector<std::pair<double, double>> oracle;
        std::istringstream items(line);
        std::string item;
        while (std::getline(items, item, ';')) {
            std::istringstream xy(item);
            double x = 0, y = 0;
            if (xy >> x >> y)
                oracle.push_back({x, y});
        }
        // Each case has an intersection, so an empty list means the script failed or its line held
        // no numbers.
        ASSERT_FALSE(oracle.empty()) << line;
        auto check = [&](const std::vector<DbPoint>& before, const std::vector<DbPoint>& after) {
            std::vector<DbPoint> added;
            // A vertex counts as new only if no old one has exactly its coordinates.
            for (const DbPoint& v : after)
                if (!iv_has_near(before, v.x, v.y, 0))
                    added.push_back(v);
            for (const DbPoint& v : added) {
                bool near = false;
                for (const auto& o : oracle)
                    near = near || (std::fabs(v.x - o.first) <= 1.5 && std::fabs(v.y - o.second) <= 1.5);
                EXPECT_TRUE(near) << v.x << "," << v.y << " vs " << line;
            }
            // The reverse direction catches missed intersections. Points at an old vertex are
            // exempt: in the T, (kIvM, 0) is required of p but not of q.
            for (const auto& o : oracle)
                if (!iv_has_near(before, o.first, o.second, 1.5))
                    EXPECT_TRUE(iv_has_near(added, o.first, o.second, 1.5)) << o.first << "," << o.second;
        };
        check(before_p[i], after_p[i]);
        // An empty list stands for a case without a second path.
        if (!before_q[i].empty())
            check(before_q[i], after_q[i]);
    }
}

// Through the command: a pick completes the selection and the crossing gets
// its vertices in one undo step.
TEST_F(NcedIntersect, CommandAddsOnAPickInOneUndoStep)
{
    NcPath* p = path_of({{5, 0, 0}, {4, 2 * kIvM, 2 * kIvM}});
    NcPath* q = path_of({{5, 0, 2 * kIvM}, {4, 2 * kIvM, 0}});
    cmd_start(state, 1276);
    // This point lies on p, halfway to the crossing, and well away from q, yet q must gain its
    // vertex too.
    click(kIvM / 2, kIvM / 2);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(points(p).size(), 3u);
    EXPECT_EQ(points(q).size(), 3u);
    // A single call has to remove the new vertex from both paths.
    undo_take_back(state);
    EXPECT_EQ(points(p).size(), 2u);
    EXPECT_EQ(points(q).size(), 2u);
}

}  // namespace
