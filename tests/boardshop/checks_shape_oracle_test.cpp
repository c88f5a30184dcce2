// The distance engine against shapely: random pairs of round, rectangular
// and oblong flashes, holes, lines of round and square apertures, arcs,
// circles, solid polygons with voids, text boxes and NC paths (slots,
// drilled circles, mill paths with arcs), each drawn the same way in the
// oracle. A gap agrees within 2 units plus the oracle's polygon error;
// touching or containment gives 0 with points (0, 0); the two points lie on
// their shapes and as far apart as the result.
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "checks_shape_util.h"
#include "test_tools.h"

namespace {

// How far a meeting point may lie outside a shape with arcs: the engine and
// the oracle flatten arcs apart (database units, 0.03 um).
constexpr double kChkMeetSlack = 16;



// Every oracle shape is a core (a point, a line, an arc as a fine polyline,
// or a polygon) grown by a radius, so a distance is the cores' distance
// less the radii: exact but for the arcs' chords (under half a unit).
const char* const kChkOracleScript = R"PY(
import sys, math
from shapely.geometry import Point, LineString, Polygon, MultiPoint, box
from shapely.ops import unary_union

def pairs(v):
    return list(zip(v[0::2], v[1::2]))

def arc_points(cx, cy, sx, sy, ex, ey):
    r = math.hypot(sx - cx, sy - cy)
    a0 = math.atan2(sy - cy, sx - cx)
    a1 = math.atan2(ey - cy, ex - cx)
    if (sx, sy) == (ex, ey):
        a1 = a0 + 2 * math.pi
    elif a1 <= a0:
        a1 += 2 * math.pi
    n = max(16, int((a1 - a0) / (2 * math.pi) * 4096))
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]

def one(tok):
    t = tok[0]
    if t == 'poly':
        rings = ' '.join(tok[1:]).split('v')
        outer = pairs([float(s) for s in rings[0].split()])
        holes = [pairs([float(s) for s in r.split()]) for r in rings[1:]]
        return Polygon(outer, holes), 0
    v = [float(x) for x in tok[1:]]
    if t == 'disc':
        return Point(v[0], v[1]), v[2] / 2
    if t == 'rect':
        x, y, w, h = v
        return box(x - w / 2, y - h / 2, x + w / 2, y + h / 2), 0
    if t == 'oblong':
        x, y, w, h = v
        half = (max(w, h) - min(w, h)) / 2
        if half == 0:
            return Point(x, y), w / 2
        if w >= h:
            return LineString([(x - half, y), (x + half, y)]), h / 2
        return LineString([(x, y - half), (x, y + half)]), w / 2
    if t == 'rline':
        return LineString(pairs(v[1:])), v[0] / 2
    if t == 'sline':
        h = v[0] / 2
        pts = pairs(v[1:])
        parts = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            corners = [(x + dx, y + dy) for x, y in ((x0, y0), (x1, y1)) for dx in (-h, h) for dy in (-h, h)]
            parts.append(MultiPoint(corners).convex_hull)
        return unary_union(parts), 0
    if t == 'arc':
        return LineString(arc_points(*v[1:7])), v[0] / 2
    if t == 'box':
        x0, y0, x1, y1 = v
        return box(x0, y0, x1, y1), 0
    raise ValueError(t)

def shape(text):
    return [one(part.split()) for part in text.split('+')]

def dist(a, b):
    return min(max(0.0, ca.distance(cb) - ra - rb) for ca, ra in a for cb, rb in b)

for line in open(sys.argv[1]):
    a, b, res = line.split('|')
    ga, gb = shape(a), shape(b)
    d, ax, ay, bx, by = [float(s) for s in res.split()]
    pa, pb = [(Point(ax, ay), 0)], [(Point(bx, by), 0)]
    print(dist(ga, gb), dist(ga, pa), dist(gb, pb), 1)
)PY";

// One random shape: the engine's record, its oracle text, and what it owns.
struct ChkOracleShape {
    // Built from pointers to objects held by the members below, such as the polygon item or the NC
    // path, so it is usable while this struct lives.
    ShapeRec rec{};
    std::string text;
    // Vertex lists of the line shapes. A polygon's rings go to its item instead and are not
    // entered here.
    std::vector<ListHead*> lists;
    std::vector<Item*> items;
    // Held on the heap so that its address, which went into rec, stays the same when the shape
    // moves into a vector.
    std::unique_ptr<chk_test::FakePath> path;
    std::string name;
    ChkOracleShape() = default;
    // Moving empties the source's vectors and path pointer, so the destructor of a moved-from
    // shape frees nothing and each list and item is released once.
    ChkOracleShape(ChkOracleShape&& o) noexcept = default;
    // A defaulted assignment would overwrite the target's raw pointers without freeing what they
    // point to.
    ChkOracleShape& operator=(ChkOracleShape&&) = delete;
    ~ChkOracleShape()
    {
        for (ListHead* l : lists)
            vtx_list_free(l, 1);
        for (Item* it : items)
            itm_free(it);
    }
};

// Each coordinate follows a space, so the result can be put straight after a keyword or a width.
// An empty list gives an empty string.
std::string chk_pts(ListHead* list)
{
    std::ostringstream out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out << ' ' << v->x << ' ' << v->y;
    return out.str();
}

// Width first, then centre, start and end, the order in which the script unpacks an arc. The
// script runs counterclockwise from start to end and takes equal ends as a full turn. The width is
// passed apart because the aperture in s is not read.
std::string chk_arc_text(std::int32_t w, const ShapeRec& s)
{
    std::ostringstream out;
    out << "arc " << w << ' ' << s.centre.x << ' ' << s.centre.y << ' ' << s.start.x << ' ' << s.start.y << ' '
        << s.end.x << ' ' << s.end.y;
    return out.str();
}

// Rounds to whole units so that engine and oracle get the same integers: radius 1000 at 120
// degrees about (0, 0) gives (-500, 866). Angles past 360 are fine, since they go straight to cos
// and sin.
DbPoint chk_polar(DbPoint c, std::int32_t r, double deg)
{
    return DbPoint{std::int32_t(std::lround(c.x + r * std::cos(deg * M_PI / 180.0))),
                   std::int32_t(std::lround(c.y + r * std::sin(deg * M_PI / 180.0)))};
}

// Builds each random shape twice from the same draws, as an engine record and as oracle text. All
// shapes share one generator, so an added or removed draw changes every shape made after it.
class ChkOracleMaker {
public:
    ChkOracleMaker(chk_test::App& app, unsigned seed) : app_(app), rng_(seed) {}

    // Both bounds are included.
    int uni(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Braces evaluate left to right, so x is drawn before y. The field is of the same order as the
    // largest shapes, which lets both overlaps and gaps occur often.
    DbPoint at() { return DbPoint{uni(0, 3000000), uni(0, 3000000)}; }

    // Expects a fresh s, because lists and items are appended to what it already holds. Types 0 to
    // 11 have their own case and any other value gives the mill path.
    void make(int type, ChkOracleShape& s)
    {
        std::ostringstream t;
        const DbPoint p = at();
        switch (type) {
        case 0: {
            const int d = uni(50000, 800000);
            s.rec = chk_test::flash(app_.round(d), p.x, p.y);
            // The diameter is read back from the aperture, so the oracle draws the size the engine
            // holds rather than the one asked for.
            t << "disc " << p.x << ' ' << p.y << ' ' << apt_size_x(s.rec.aperture);
            s.name = "round flash";
            break;
        }
        case 1: {
            const int w = uni(50000, 800000), h = uni(50000, 800000);
            s.rec = chk_test::flash(app_.rect(w, h), p.x, p.y);
            t << "rect " << p.x << ' ' << p.y << ' ' << w << ' ' << h;
            s.name = "rectangle flash";
            break;
        }
        case 2: {
            const int w = uni(50000, 800000), h = uni(50000, 800000);
            s.rec = chk_test::flash(app_.oblong(w, h), p.x, p.y);
            // Full sizes go out and the script finds the core: 600000 by 200000 becomes a
            // horizontal line reaching 200000 to each side of the centre, grown by 100000.
            t << "oblong " << p.x << ' ' << p.y << ' ' << w << ' ' << h;
            s.name = "oblong flash";
            break;
        }
        case 3: {
            const int d = uni(50000, 600000);
            s.rec = chk_test::hole(d, p.x, p.y);
            t << "disc " << p.x << ' ' << p.y << ' ' << d;
            s.name = "hole";
            break;
        }
        case 4:
        case 5: {
            std::vector<DbPoint> pts{p};
            const int n = uni(1, type == 4 ? 5 : 2);
            // Each point is a step from the one before, so a line may leave the field or cross
            // itself. With five steps at most, coordinates stay within 7.5 million in size, far
            // from overflow.
            for (int k = 0; k < n; ++k)
                pts.push_back(DbPoint{pts.back().x + uni(-900000, 900000), pts.back().y + uni(-900000, 900000)});
            ListHead* list = chk_test::points_list(pts);
            s.lists.push_back(list);
            const int w = uni(20000, 300000);
            s.rec = chk_test::line(list, type == 4 ? app_.round(w) : app_.square(w));
            // A round line is its path grown by half the width. For a square one the script takes
            // the hull of the axis-parallel squares at both ends of each segment and joins these
            // hulls.
            t << (type == 4 ? "rline " : "sline ") << apt_size_x(s.rec.aperture) << chk_pts(list);
            s.name = type == 4 ? "round line" : "square line";
            break;
        }
        case 6:
        case 7: {
            const int r = uni(150000, 1500000), w = uni(20000, 250000);
            const double a0 = uni(0, 359);
            const DbPoint st = chk_polar(p, r, a0);
            // A circle repeats the start exactly, which is how the script knows a full turn. An
            // arc sweeps 10 to 300 degrees, so at these radii rounding cannot make its ends meet
            // and turn it into a circle.
            const DbPoint en = type == 7 ? st : chk_polar(p, r, a0 + uni(10, 300));
            s.rec = chk_test::arc(app_.round(w), p, st, en);
            t << chk_arc_text(apt_size_x(s.rec.aperture), s.rec);
            s.name = type == 6 ? "arc" : "circle";
            break;
        }
        case 8: {
            // a star-shaped outline with one or two small voids near its centre
            std::vector<DbPoint> outer;
            const int n = uni(6, 11);
            // Rising angles about p keep the outline from crossing itself. With at least six
            // corners, each 700000 or more from p, no edge comes nearer to p than about 606000,
            // which leaves room for the voids.
            for (int k = 0; k < n; ++k)
                outer.push_back(chk_polar(p, uni(700000, 1500000), 360.0 * k / n));
            // The ring is closed by repeating its first point, as the void rings are too.
            outer.push_back(outer.front());
            DrawAttr attr{nullptr, -1, 0, 0};
            Item* poly = itm_poly_new(chk_test::points_list(outer), &attr, 1, 0);
            s.items.push_back(poly);
            t << "poly";
            for (const DbPoint& q : outer)
                t << ' ' << q.x << ' ' << q.y;
            const int voids = uni(0, 2);
            for (int v = 0; v < voids; ++v) {
                // A void centre is at most about 316000 from p and its radius at most 250000, so
                // it ends within 567000 and stays inside the outline. The two triangles cannot
                // meet: the left one ends at p.x - 50000 and the right one begins at p.x + 175000
                // or beyond.
                const DbPoint vc{p.x + (v == 0 ? -300000 : 300000), p.y + uni(-100000, 100000)};
                const int vr = uni(60000, 250000);
                std::vector<DbPoint> ring{chk_polar(vc, vr, 0), chk_polar(vc, vr, 120), chk_polar(vc, vr, 240)};
                ring.push_back(ring.front());
                itm_poly_append(itm_poly_void_list(poly), chk_test::points_list(ring), &attr, -1, 0);
                // The script splits the rings at this letter, so it must not occur elsewhere in a
                // polygon's text.
                t << " v";
                for (const DbPoint& q : ring)
                    t << ' ' << q.x << ' ' << q.y;
            }
            // Filled in after the voids are appended, so the vertices and the box are taken from
            // the finished item. The zero-size aperture matches the radius 0 that the oracle gives
            // a polygon.
            s.rec = ShapeRec{};
            s.rec.kind = kShapePoly;
            s.rec.object = poly;
            s.rec.vertices = itm_vertices(poly);
            s.rec.aperture = app_.round(0);
            s.rec.box = itm_box(poly);
            s.name = "polygon";
            break;
        }
        case 9: {
            const int w = uni(50000, 900000), h = uni(50000, 900000);
            // Here p is the lower left corner, not the centre as it is for flashes.
            s.rec = chk_test::text_box(p.x, p.y, p.x + w, p.y + h);
            t << "box " << p.x << ' ' << p.y << ' ' << p.x + w << ' ' << p.y + h;
            s.name = "text box";
            break;
        }
        case 10: {
            s.path = std::make_unique<chk_test::FakePath>();
            s.path->kind = 5;
            s.path->tool = uni(50000, 300000);
            s.path->start = p;
            s.path->end = DbPoint{p.x + uni(-800000, 800000), p.y + uni(-800000, 800000)};
            s.rec = chk_test::nc_path(app_, s.path.get());
            t << "rline " << apt_size_x(s.rec.aperture) << ' ' << p.x << ' ' << p.y << ' ' << s.path->end.x << ' '
              << s.path->end.y;
            s.name = "NC slot";
            break;
        }
        case 11: {
            s.path = std::make_unique<chk_test::FakePath>();
            s.path->kind = 8;
            s.path->tool = uni(50000, 200000);
            s.path->centre = p;
            s.path->radius = uni(300000, 1200000);
            s.rec = chk_test::nc_path(app_, s.path.get());
            // The path's radius reaches to the outer edge of the cut, so the tool's centre runs
            // half a tool further in. Radius 300000 with tool 200000 gives a centre line at 200000
            // and a ring from 100000 to 300000. The arc record built next serves just to write the
            // text.
            const std::int32_t rr = s.path->radius - s.path->tool / 2;
            ShapeRec ring = chk_test::arc(s.rec.aperture, p, DbPoint{p.x - rr, p.y}, DbPoint{p.x - rr, p.y});
            t << chk_arc_text(apt_size_x(s.rec.aperture), ring);
            s.name = "NC drilled circle";
            break;
        }
        default: {
            // a mill path: a move, an arc and a move
            s.path = std::make_unique<chk_test::FakePath>();
            s.path->kind = 1;
            s.path->tool = uni(50000, 250000);
            s.rec = chk_test::nc_path(app_, s.path.get());
            const std::int32_t w = apt_size_x(s.rec.aperture);
            const DbPoint c{p.x + 600000, p.y};
            const int r = uni(200000, 600000);
            // From 200 to 340 degrees counterclockwise, so the arc passes below c.
            const DbPoint a1 = chk_polar(c, r, 200), a2 = chk_polar(c, r, 340);
            s.path->add(0, p);
            // An entry's first argument tells how the path leaves that point: this one holds the
            // arc's start and centre, and the arc ends at the next entry's point.
            s.path->add(2, a1, c);
            s.path->add(0, a2);
            s.path->add(0, DbPoint{a2.x + uni(-500000, 500000), a2.y + uni(-500000, 500000)});
            ShapeRec piece = chk_test::arc(s.rec.aperture, c, a1, a2);
            // The script splits at the plus sign and takes the least distance over the pieces, so
            // three pieces of one width stand for the whole path. The last point is read back from
            // the path because it was drawn at random while being added.
            t << "rline " << w << ' ' << p.x << ' ' << p.y << ' ' << a1.x << ' ' << a1.y << " + "
              << chk_arc_text(w, piece) << " + rline " << w << ' ' << a2.x << ' ' << a2.y << ' '
              << s.path->locs.back()->at.x << ' ' << s.path->locs.back()->at.y;
            s.name = "NC mill path";
            break;
        }
        }
        s.text = t.str();
    }

private:
    chk_test::App& app_;
    std::mt19937 rng_;
};

// Works in three passes: measure all pairs and write them to a file, run the script once over that
// file, then compare its output line by line. The vectors and the file must therefore hold the
// same pairs in the same order.
TEST(ChkShapeOracle, RandomPairsAgreeWithShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    chk_test::App app;
    chk_test::Services services;
    apt_test::Dir dir;
    ChkOracleMaker maker(app, 4711);
    // Must match the cases in make, where type 12 falls to the default. Each ordered pair of types
    // is drawn 12 times, 2028 draws before the skip below, so both argument orders are tried.
    constexpr int kTypes = 13;
    // Declared after app, so the shapes are freed before it is destroyed.
    std::vector<ChkOracleShape> as, bs;
    std::vector<std::int32_t> ds;
    std::vector<DbPoint> pas, pbs;
    const std::string input = dir.file("pairs.txt");
    {
        // The inner block closes the stream, so the file is complete before the script opens it.
        std::ofstream out(input);
        for (int ta = 0; ta < kTypes; ++ta)
            for (int tb = 0; tb < kTypes; ++tb)
                for (int k = 0; k < 12; ++k) {
                    ChkOracleShape a, b;
                    maker.make(ta, a);
                    maker.make(tb, b);
                    // pairs the engine does not measure: holes against NC paths
                    if ((a.rec.kind == kShapeNcPath && b.rec.kind == kShapeHole) ||
                        (b.rec.kind == kShapeNcPath && a.rec.kind == kShapeHole)) {
                        // Leaves before anything is written or stored, which keeps the file and
                        // the vectors in step.
                        continue;
                    }
                    // A point the engine left unset would reach the oracle as (-1, -1) and fail
                    // the distance checks below unless the shape happens to cover that spot.
                    DbPoint pa{-1, -1}, pb{-1, -1};
                    const std::int32_t d = chk_shape_distance(app.ptr(), &a.rec, &b.rec, &pa, &pb);
                    out << a.text << " | " << b.text << " | " << d << ' ' << pa.x << ' ' << pa.y << ' ' << pb.x
                        << ' ' << pb.y << '\n';
                    ds.push_back(d);
                    pas.push_back(pa);
                    pbs.push_back(pb);
                    // Must follow the measuring and the writing, since the move empties a and its
                    // text.
                    as.push_back(std::move(a));
                    bs.push_back(std::move(b));
                }
    }
    const std::string script = dir.file("oracle.py");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // Python starts.
    std::ofstream(script) << kChkOracleScript;
    // Error output is captured too, so that a Python traceback lands in the result and can be
    // shown when the numbers fail to parse.
    const std::string result = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    int gaps = 0, touching = 0;
    for (std::size_t i = 0; i < ds.size(); ++i) {
        double oracle = 0, da = 0, db = 0, err = 0;
        // Stops the test at the first unreadable row, because later rows could no longer be
        // matched to their pairs. The tail of the output is shown, where a traceback names its
        // error.
        ASSERT_TRUE(lines >> oracle >> da >> db >> err) << result.substr(result.size() > 1500 ? result.size() - 1500 : 0);
        const std::string label = as[i].name + " / " + bs[i].name + ": " + as[i].text + " | " + bs[i].text;
        const double tol = 2 + err;
        // The oracle picks the branch, not the engine: a wrong 0 for a real gap goes to the checks
        // further down and fails there.
        if (oracle <= tol) {
            ++touching;
            EXPECT_EQ(ds[i], 0) << label << " oracle " << oracle;
            if (ds[i] == 0) {
                // one place for both, inside (or on) both of the design's
                // shapes, within the flattening of arcs (NC paths are
                // measured through their own pieces and left out here)
                EXPECT_TRUE(pas[i].x == pbs[i].x && pas[i].y == pbs[i].y) << label;
                // Searching backwards from position 0 can match at the start alone, so this tests
                // for the prefix that make gives the names of its NC shapes.
                const bool nc = as[i].name.rfind("NC ", 0) == 0 || bs[i].name.rfind("NC ", 0) == 0;
                if (!nc) {
                    // The oracle's distance is 0 for a point inside the shape, while a point in a
                    // polygon's void counts as outside it.
                    EXPECT_LE(da, tol + kChkMeetSlack) << label << " meeting point in the first shape";
                    EXPECT_LE(db, tol + kChkMeetSlack) << label << " meeting point in the second shape";
                }
            }
            continue;
        }
        ++gaps;
        EXPECT_NEAR(ds[i], oracle, tol) << label;
        EXPECT_LE(da, tol) << label << " point on the first shape";
        EXPECT_LE(db, tol) << label << " point on the second shape";
        // Ties the two points to each other, as each could lie on its own shape without the two
        // being a nearest pair. The casts make the subtraction run in double, so it cannot
        // overflow.
        EXPECT_NEAR(std::hypot(double(pas[i].x) - pbs[i].x, double(pas[i].y) - pbs[i].y), ds[i], tol)
            << label << " points as far apart as the result";
    }
    // Keeps the test from passing with one branch hardly used, for instance if changed size ranges
    // made nearly all pairs overlap.
    EXPECT_GT(gaps, 200);
    EXPECT_GT(touching, 200);
}

}  // namespace
