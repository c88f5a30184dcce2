// The plot-stream builder: pen actions become line, arc, circle and polygon
// Items and pads of the design with the caller's tag; polygon outlines go
// through the rule library or the cut-line split (test doubles here), and
// self-crossing outlines survive as 1-mil lines.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture_table_util.h"
#include "design_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "test_tools.h"

namespace {

// ---- doubles of the polygon and rule services ----

struct PsFakeLog {
    // Calls of psf_expand and psf_split. The tests read them to see which way an outline took.
    int expands = 0;
    int splits = 0;
    // The step last passed to psf_arc_points, kept so that a test can compare it with the setting.
    double arc_step = 0.0;
    std::vector<DbPoint> piece_void;  // a void the split gives its piece
};
// Points at the running test's log. The doubles are plain functions and cannot reach the fixture
// otherwise. It is null between tests, so the split, expand and arc doubles may be called only
// between SetUp and TearDown.
PsFakeLog* ps_fake = nullptr;

// Tells whether segments ab and cd cross at a point inside both. The ends of each must lie on
// opposite sides of the other, so the product of the two signs is -1. An end that lies on the
// other line gives 0, and touching therefore does not count as crossing. The products are formed
// in double, so large coordinates do not overflow an integer.
bool psf_proper_cross(DbPoint a, DbPoint b, DbPoint c, DbPoint d)
{
    auto side = [](DbPoint p, DbPoint q, DbPoint r) {
        double v = double(q.x - p.x) * (r.y - p.y) - double(q.y - p.y) * (r.x - p.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Copies the vertices of a list into points. The count bounds the walk as well as null, so it also
// ends where the last node leads on to another.
std::vector<DbPoint> psf_points(ListHead* list)
{
    std::vector<DbPoint> out;
    int n = vtx_count(list);
    VertexNode* v = vtx_first(list);
    for (int k = 0; v && k < n; ++k, v = vtx_next(v))
        out.push_back(vtx_location(v));
    return out;
}

// no two edges of the closed ring cross properly
int psf_outline_valid(ListHead* vertices)
{
    std::vector<DbPoint> p = psf_points(vertices);
    // The first point is repeated at the end, so even a triangle has four.
    if (p.size() < 4)
        return 0;
    // The inner loop begins two edges on, as neighbouring edges share a point. The first and last
    // edges share the closing point, which is a touch and not a proper crossing.
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t j = i + 2; j + 1 < p.size(); ++j)
            if (psf_proper_cross(p[i], p[i + 1], p[j], p[j + 1]))
                return 0;
    return 1;
}

// Adds a filled polygon without a D-code or width. The attributes are changed in a copy, so those
// of the caller stay as they were.
Item* psf_add_from_vertices(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr,
                            int orientation, int reg)
{
    DrawAttr a = *attr;
    a.dcode = -1;
    a.width = 0;
    a.flags |= 1;
    return itm_add_poly(app, items, vertices, &a, orientation, 0, nullptr, reg);
}

// Builds a vertex list from the points as given. It does not close the ring, so a caller who wants
// it closed repeats the first point.
ListHead* psf_ring(const std::vector<DbPoint>& pts)
{
    ListHead* ring = vtx_list_new();
    for (DbPoint p : pts)
        vtx_append(ring, p.x, p.y, 0);
    return ring;
}

// one piece: the outline itself, with the void the test asked for
int psf_split(AppState*, const DrawAttr* attr, ListHead* vertices, ListHead* out, int, double, int)
{
    ++ps_fake->splits;
    // The piece gets a copy of the vertices, so the list passed in stays with the caller.
    Item* piece = itm_poly_append(out, geo_vertex_list_copy(vertices), attr, 1, 0);
    if (!ps_fake->piece_void.empty())
        itm_poly_append(itm_poly_void_list(piece), psf_ring(ps_fake->piece_void), attr, -1, 0);
    return 1;
}

// Stands in for the rule library by returning the outline unchanged as a one-polygon list. The
// polygon has no layer, so a layer found on the finished item was put there by the builder.
ListHead* psf_expand(ListHead* vertices, std::int32_t, int)
{
    ++ps_fake->expands;
    ListHead* list = lst_new_counted();
    DrawAttr a{nullptr, -1, 1, 0};
    itm_poly_append(list, geo_vertex_list_copy(vertices), &a, 1, 0);
    return list;
}

// Gives back the two end points only, enough for a line, and notes the step it was called with.
ListHead* psf_arc_points(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t,
                         std::int32_t, double step, int, ListHead*, int)
{
    ps_fake->arc_step = step;
    return psf_ring({{sx, sy}, {ex, ey}});
}

// The functions stand in the order of the struct's members: validity, adding, split, expand, arc
// points.
const PlotStreamServices kPsFakeServices = {psf_outline_valid, psf_add_from_vertices, psf_split, psf_expand,
                                            psf_arc_points};

// Runs the builder on a started design with the doubles in place. Services, stream state,
// attributes and preferences are set before each test, and TearDown puts back what would reach
// beyond it.
class ModelPlotStream : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        ps_fake = &log;
        // The call returns the services that were in force, which TearDown needs to restore them.
        before = ps_set_services(&kPsFakeServices);
        *ps_state() = PlotStream{0, 0, kPsMove, 1, nullptr, 0, -1};
        layer = lyr_find(state->current_list, 0);
        state->attr->layer = layer;
        state->attr->dcode = -1;
        state->attr->flags = 0;
        state->attr->width = 0;
        // D10 is the one aperture put into the table here. Pen 10 therefore draws with an
        // aperture, while pens 2 and 3 in the tests serve as plain pen numbers.
        apt_tbl::put(state->apertures, apt_index_of_dcode(10), apt_tbl::round(50800));
        prefs("Yes", "Yes");
    }
    void TearDown() override
    {
        // An outline or line still pending is finished first, while the doubles and their log are
        // in place; finishing it may call them.
        ps_flush(state, 0);
        *ps_state() = PlotStream{0, 0, kPsMove, 1, nullptr, 0, -1};
        prefs("Yes", "Yes");
        state->settings->output.sectorize = 0;
        ps_set_services(before);
        ps_fake = nullptr;
        design_test::StartedDesign::TearDown();
    }
    static void prefs(const char* poly_engine, const char* cutlines)
    {
        // The two settings choose the way an outline takes. Yes for the first sends it through
        // psf_expand, whatever the default of the second; No and then Yes sends it through
        // psf_split.
        ini_write("Photoplotter", "UsePolyEngine", poly_engine);
        ini_write("Preferences", "Remove_Cutlines", cutlines);
    }
    std::vector<Item*> items()
    {
        std::vector<Item*> out;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            out.push_back(it);
        return out;
    }
    std::vector<PadNode*> pads()
    {
        // The pads are read from the list of the current editor, so a test that changed the editor
        // would read another list.
        std::vector<PadNode*> out;
        int reg = 0;
        for (PadNode* p = pad_first(pad_list_of_editor(state, &reg)); p; p = pad_next(p))
            out.push_back(p);
        return out;
    }
    // a fill move, the points, then a move that finishes the outline
    void outline(int mode, const std::vector<DbPoint>& pts, int tag)
    {
        ps_move_fill(state, pts[0].x, pts[0].y, -1, tag, mode);
        // Starts at 1 because the first point went in with the fill move. The points must not be
        // empty, and the closing point is left to the builder.
        for (std::size_t k = 1; k < pts.size(); ++k)
            ps_poly_point(state, pts[k].x, pts[k].y, tag);
        ps_flush(state, tag);
    }
    // A new fixture object is made for each test, so the counters start at 0.
    PsFakeLog log;
    const PlotStreamServices* before = nullptr;
    LayerRec* layer = nullptr;
};

TEST_F(ModelPlotStream, MoveDrawMoveMakesOneTaggedLine)
{
    ps_move(state, 100, 200, 3, 2540, 7);
    ps_draw(state, 900, 200, 3, 2540, 7);
    // The line is finished by the next pen action, so this move is needed before the items are
    // read.
    ps_move(state, 0, 0, 3, 2540, 7);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(itm_kind(got[0]), kItemLine);
    // The last argument of the pen calls is the tag, and it ends up in the item's group.
    EXPECT_EQ(got[0]->group, 7);
    // a pen number, not an aperture: drawn with the width
    EXPECT_EQ(got[0]->aperture, -1);
    EXPECT_EQ(got[0]->width, 2540);
    EXPECT_EQ(got[0]->flags, 0x81);
    EXPECT_EQ(got[0]->layer, layer);
    std::vector<DbPoint> pts = psf_points(itm_vertices(got[0]));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 100);
    EXPECT_EQ(pts[1].x, 900);
    EXPECT_TRUE(pads().empty());
}

TEST_F(ModelPlotStream, DrawToTheSamePointFlashesThere)
{
    ps_move(state, 500, 600, 10, 0, 3);
    // The draw has no length, so it leaves a pad at the point instead of a line.
    ps_draw(state, 500, 600, 10, 0, 3);
    ps_move(state, 0, 0, 10, 0, 3);
    EXPECT_TRUE(items().empty());
    std::vector<PadNode*> got = pads();
    ASSERT_EQ(got.size(), 1u);
    DbPoint at = pad_location(got[0]);
    EXPECT_EQ(at.x, 500);
    EXPECT_EQ(at.y, 600);
    // Pads hold the aperture's table index, not the D number, hence the conversion.
    EXPECT_EQ(pad_dcode(state, got[0]), apt_index_of_dcode(10));
}

TEST_F(ModelPlotStream, FlashOfADcodeMakesItCurrent)
{
    // Pen 2 is no aperture and leaves the current D-code at -1, so the change seen below comes
    // from the flash.
    ps_move(state, 0, 0, 2, 100, 1);
    EXPECT_EQ(state->attr->dcode, -1);
    ps_flash_dcode(state, 1000, 2000, 10, 9);
    std::vector<PadNode*> got = pads();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(pad_dcode(state, got[0]), apt_index_of_dcode(10));
    DbPoint at = pad_location(got[0]);
    EXPECT_EQ(at.x, 1000);
    EXPECT_EQ(at.y, 2000);
    EXPECT_EQ(state->attr->dcode, apt_index_of_dcode(10));
    EXPECT_EQ(ps_state()->last, kPsFlash);
}

TEST_F(ModelPlotStream, ClockwiseArcIsStoredCounterClockwise)
{
    // Runs clockwise (5) from (10, 0) to (0, 10). The stored arc has the ends swapped, (0, 10) to
    // (10, 0), which describes the same curve counter-clockwise. The 10 after the direction is the
    // pen.
    ps_arc(state, DbPoint{0, 0}, DbPoint{10, 0}, DbPoint{0, 10}, 5, 10, 0, 4);
    // Start and end are the same, so a full circle is made. Its radius is taken from the points:
    // from the centre (0, 0) to (0, 20) is 20.
    ps_arc(state, DbPoint{0, 0}, DbPoint{0, 20}, DbPoint{0, 20}, 4, 10, 0, 4);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(itm_kind(got[0]), kItemArc);
    const ItemArc& a = got[0]->u.arc;
    EXPECT_EQ(a.sx, 0);
    EXPECT_EQ(a.sy, 10);
    EXPECT_EQ(a.ex, 10);
    EXPECT_EQ(a.ey, 0);
    EXPECT_EQ(a.r, 10);
    EXPECT_EQ(got[0]->group, 4);
    ASSERT_EQ(itm_kind(got[1]), kItemCircle);
    EXPECT_EQ(got[1]->u.circle.r, 20);
    // arcs as points at the settings' step
    state->settings->output.sectorize = 1;
    state->settings->output.sect_angle = 7.5;
    ps_arc(state, DbPoint{0, 0}, DbPoint{10, 0}, DbPoint{0, 10}, 4, 10, 0, 4);
    got = items();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(itm_kind(got[2]), kItemLine);
    EXPECT_EQ(log.arc_step, 7.5);
}

TEST_F(ModelPlotStream, FilledPolygonTakesTheNextOutlineAsVoid)
{
    prefs("No", "No");
    outline(1, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 5);
    // This second outline adds no item to the design; it goes into the void list of the polygon
    // before it.
    outline(2, {{200, 200}, {400, 200}, {400, 400}}, 5);
    ps_move(state, 0, 0, 10, 0, 5);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(itm_kind(got[0]), kItemPoly);
    EXPECT_EQ(got[0]->group, 5);
    ListHead* voids = itm_poly_voids(got[0]);
    ASSERT_NE(voids, nullptr);
    ASSERT_EQ(voids->count, 1);
    Item* hole = itm_first(voids);
    // The tag is given to the outer polygon only.
    EXPECT_EQ(hole->group, 0);
    // closed by repetition of the first point
    EXPECT_EQ(vtx_count(itm_vertices(hole)), 4);
    // The four corners and the repeated first one make five.
    EXPECT_EQ(vtx_count(itm_vertices(got[0])), 5);
}

// Sums the cross products of successive points, which gives twice the area; the square from 0 to
// 1000 sums to 2000000 and yields 1000000. The ring has to be closed, or its last edge would be
// missed. The absolute value makes the direction irrelevant.
double psf_area(ListHead* ring)
{
    std::vector<DbPoint> p = psf_points(ring);
    double twice = 0.0;
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
        twice += double(p[k].x) * p[k + 1].y - double(p[k + 1].x) * p[k].y;
    return std::fabs(twice) / 2.0;
}

TEST_F(ModelPlotStream, PolygonWithVoidHasShapelysArea)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    prefs("No", "No");
    const std::vector<DbPoint> shell = {{0, 0}, {90000, 10000}, {120000, 80000}, {40000, 110000}, {-20000, 60000}};
    const std::vector<DbPoint> hole = {{20000, 30000}, {70000, 35000}, {45000, 80000}};
    outline(1, shell, 1);
    outline(-1, hole, 1);
    ps_move(state, 0, 0, 10, 0, 1);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(itm_poly_voids(got[0])->count, 1);
    // The area is the outline less its void. For these points that is 10300000000 - 1187500000 =
    // 9112500000.
    double ours = psf_area(itm_vertices(got[0])) - psf_area(itm_vertices(itm_first(itm_poly_voids(got[0]))));
    std::string pts[2];
    for (int k = 0; k < 2; ++k)
        for (DbPoint p : k ? hole : shell)
            pts[k] += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
    // The environment variable takes precedence over the interpreter fixed at build time.
    const char* py = std::getenv("KORVEL_PYTHON");
    std::string cmd = std::string(py ? py : KORVEL_PYTHON) +
                      " -c \"from shapely.geometry import Polygon; print(Polygon([" + pts[0] + "], [[" + pts[1] +
                      "]]).area)\"";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    double want = -1.0;
    int read = std::fscanf(pipe, "%lf", &want);
    pclose(pipe);
    // One value is read only if the interpreter ran and printed a number, so a failed command ends
    // the test here and -1 is not compared.
    ASSERT_EQ(read, 1);
    EXPECT_NEAR(ours, want, 1e-6 * want);
}

TEST_F(ModelPlotStream, RuleLibraryPathMovesTheCleanPolygons)
{
    outline(1, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 6);
    outline(0, {{200, 200}, {400, 200}, {400, 400}}, 6);
    // One call for the outline and one for the void: both go through the rule library.
    EXPECT_EQ(log.expands, 2);
    EXPECT_EQ(log.splits, 0);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->group, 6);
    EXPECT_EQ(got[0]->layer, layer);
    // The outer polygon stays current after its void was added, not the void.
    EXPECT_EQ(ps_state()->current_poly, got[0]);
    ASSERT_EQ(itm_poly_voids(got[0])->count, 1);
    EXPECT_EQ(itm_first(itm_poly_voids(got[0]))->layer, layer);
}

TEST_F(ModelPlotStream, FewerThanThreePointsMakeNoPolygon)
{
    prefs("No", "No");
    outline(1, {{0, 0}, {1000, 0}}, 1);
    EXPECT_TRUE(items().empty());
    // The pending outline is dropped too, so its two points cannot run into the next one.
    EXPECT_EQ(state->session->plot_outline, nullptr);
}

TEST_F(ModelPlotStream, FigureEightBecomesAOneMilLine)
{
    prefs("No", "No");
    // The edge from (0, 0) to (1000, 1000) crosses the one from (1000, 0) to (0, 1000) at (500,
    // 500), so the validity check returns 0 and no polygon can be made.
    outline(1, {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}, 2);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(itm_kind(got[0]), kItemLine);
    EXPECT_EQ(got[0]->group, 2);
    Aperture* thin = apt_table_get(state->apertures, got[0]->aperture);
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(apt_type(thin), 1);
    EXPECT_EQ(apt_size_x(thin), 12700);
    // The width is -1 because the thin aperture gives the line its thickness.
    EXPECT_EQ(got[0]->width, -1);
}

TEST_F(ModelPlotStream, ThinApertureIsMadeAgainWhenTheTableLostIt)
{
    prefs("No", "No");
    outline(1, {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}, 2);
    // The builder remembers the thin aperture by its table index, which says nothing about what
    // the table holds there later.
    int first = ps_state()->thin_index;
    EXPECT_EQ(ps_state()->thin_made, 1);
    // a new design's table: the entry no longer holds the 1-mil round
    apt_table_clear(state->apertures, first);
    outline(1, {{0, 0}, {2000, 2000}, {2000, 0}, {0, 2000}}, 2);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    // The second line must refer to an entry that is there and has the right type and size, so the
    // remembered index cannot be used without looking at the table.
    Aperture* thin = apt_table_get(state->apertures, got[1]->aperture);
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(apt_type(thin), 1);
    EXPECT_EQ(apt_size_x(thin), 12700);
}

TEST_F(ModelPlotStream, CutLinePieceTouchingItselfSplitsIntoRings)
{
    // two squares joined at the corner (500, 500): the walk returns there
    prefs("No", "Yes");
    // The third and seventh points are the same corner. The check lets the outline through, as
    // touching is no proper crossing, and the builder then cuts it there into two rings of four
    // corners, each closed to five vertices.
    outline(1, {{0, 0}, {500, 0}, {500, 500}, {1000, 500}, {1000, 1000}, {500, 1000}, {500, 500}, {0, 500}}, 8);
    EXPECT_EQ(log.splits, 1);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    for (Item* it : got) {
        EXPECT_EQ(itm_kind(it), kItemPoly);
        EXPECT_EQ(it->group, 8);
        EXPECT_EQ(vtx_count(itm_vertices(it)), 5);
    }
    // the ring holding the start comes first and is the current polygon
    EXPECT_EQ(ps_state()->current_poly, got[0]);
    EXPECT_EQ(vtx_location(vtx_first(itm_vertices(got[0]))).x, 0);
}

TEST_F(ModelPlotStream, VoidOutsideASplitPieceIsDroppedWithAMessage)
{
    prefs("No", "Yes");
    // This void lies at 2000 to 2100, outside both rings, which end at 1000.
    log.piece_void = {{2000, 2000}, {2100, 2000}, {2100, 2100}, {2000, 2000}};
    // The message box appears while the outline is being finished, so the expectation must be in
    // place before that. The last check shows that the box really came.
    plat::expect_box("Void at", plat::IDOK);
    outline(1, {{0, 0}, {500, 0}, {500, 500}, {1000, 500}, {1000, 1000}, {500, 1000}, {500, 500}, {0, 500}}, 8);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(itm_poly_voids(got[0])->count, 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(ModelPlotStream, VoidOfAnUnsplitPieceIsKept)
{
    prefs("No", "Yes");
    // The square below does not touch itself, so it stays one piece and its void at 200 to 400 is
    // kept with it.
    log.piece_void = {{200, 200}, {400, 200}, {400, 400}, {200, 200}};
    outline(1, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 8);
    std::vector<Item*> got = items();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(itm_poly_voids(got[0])->count, 1);
    EXPECT_EQ(itm_first(itm_poly_voids(got[0]))->u.poly.sense, -1);
}

TEST_F(ModelPlotStream, UndoTakesBackEverythingItMade)
{
    // The setting is put back at the end because the test turns undo on for its own use.
    int undo_was = state->settings->undo_on;
    state->settings->undo_on = 1;
    undo_init(state);
    undo_push_recording(1);
    // The step has to begin before the first pen action, so that one take-back covers everything
    // drawn after it.
    undo_begin_step(state);
    ps_move(state, 0, 0, 10, 0, 1);
    ps_draw(state, 100, 0, 10, 0, 1);
    ps_flash_dcode(state, 50, 50, 10, 1);
    ps_text(state, 10, 10, "PLOT", 1);
    outline(1, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1);
    outline(0, {{200, 200}, {400, 200}, {400, 400}}, 1);
    ps_move(state, 0, 0, 10, 0, 1);
    // The line, the text and the polygon make three; the void belongs to the polygon and is not
    // counted.
    EXPECT_EQ(items().size(), 3u);
    EXPECT_EQ(pads().size(), 1u);
    undo_take_back(state);
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(pads().empty());
    // Pairs with the push above.
    undo_pop_recording();
    state->settings->undo_on = undo_was;
}

TEST_F(ModelPlotStream, NodeListPushesRemovesAndCounts)
{
    PsList* list = ps_list_new();
    ASSERT_NE(list, nullptr);
    // The nodes are locals that the list merely links, so at the end only the list itself is
    // freed.
    PsNode a{}, b{}, c{};
    ps_list_push_back(list, &a);
    ps_list_push_back(list, &b);
    ps_list_push_front(list, &c);
    // The order is now c, a, b.
    EXPECT_EQ(ps_list_count(list), 3);
    EXPECT_EQ(list->first, &c);
    EXPECT_EQ(list->last, &b);
    EXPECT_EQ(ps_list_remove(list, &b), &b);
    EXPECT_EQ(list->last, &a);
    // Removing a node that is no longer in the list returns null and leaves the count at 2.
    EXPECT_EQ(ps_list_remove(list, &b), nullptr);
    EXPECT_EQ(ps_list_count(list), 2);
    mem_free(list, sizeof(PsList));
}

}  // namespace
