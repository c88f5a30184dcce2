// Item transforms: lines, rectangles, circles, arcs, texts and polygons moved,
// rotated, mirrored, copied and deleted through the edit transform, checked
// against independent arithmetic; the text mirror rule; aperture-drawn
// items taking the turned aperture; copies undone through the journal; and
// the custom-aperture geometry transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/table/apt_table.h"
#include "design/footprint.h"
#include "display/symbols/symbols.h"
#include "display/text/text_style.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "tools_journal_fixture.h"

namespace {

constexpr double kSitPi = 3.14159265358979323846;

ListHead* sitt_list(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (DbPoint p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

std::string sitt_ring(ListHead* ring)
{
    std::string out;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        out += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + ")";
    return out;
}

// the expected place of a point: mirror, turn about the base point, offset,
// worked out in long double and truncated toward zero
DbPoint sitt_expected(DbPoint p, const EditTransform& t)
{
    long double x = p.x - t.cx, y = p.y - t.cy;
    if (t.mirror == 1)
        y = -y;
    if (t.mirror == 2)
        x = -x;
    const long double a = t.angle * kSitPi / 180.0L;
    const long double rx = x * std::cos(a) - y * std::sin(a);
    const long double ry = x * std::sin(a) + y * std::cos(a);
    return DbPoint{std::int32_t(std::trunc(rx + t.cx + t.dx)), std::int32_t(std::trunc(ry + t.cy + t.dy))};
}

class ToolsItemTransform : public tools_test::JournalledItems {
public:
    DrawAttr attr{nullptr, -1, 0, 500};

    void set(const EditTransform& t) { state->session->edit_transform = t; }
    Item* text(double angle, bool mirrored, bool fitted = false)
    {
        TextStyle* style = tstyle_scratch_copy(&state->settings->text_style);
        style->angle = angle;
        style->flags = std::uint8_t(mirrored ? (style->flags | kStyleMirror) : (style->flags & ~kStyleMirror));
        style->just = std::uint16_t(fitted ? (style->just | kJustFitted) : (style->just & ~kJustFitted));
        undo_push_recording(0);
        Item* t = itm_add_text(state, items, "R1", 1000, 2000, 1000, 2000, style, &attr, nullptr, 0);
        undo_pop_recording();
        tstyle_scratch_free(style);
        return t;
    }
};

TEST_F(ToolsItemTransform, LineVerticesFollowTheTransformExactly)
{
    std::mt19937 gen(104);
    std::uniform_int_distribution<int> coord(-2000000, 2000000), mirror(0, 2);
    std::uniform_real_distribution<double> angle(-720.0, 720.0);
    undo_push_recording(0);
    for (int n = 0; n < 300; ++n) {
        std::vector<DbPoint> pts;
        ListHead* list = vtx_list_new();
        for (int i = 0; i < 4; ++i) {
            pts.push_back({coord(gen), coord(gen)});
            vtx_append(list, pts.back().x, pts.back().y, 0);
        }
        Item* line = itm_add_line(state, items, list, &attr, nullptr, 0);
        const EditTransform t{coord(gen), coord(gen), coord(gen), coord(gen), n % 3 ? angle(gen) : 90.0 * (n % 7),
                              mirror(gen)};
        set(t);
        ASSERT_EQ(sel_item_apply(state, items, line, n % 2 ? 5 : 6 + n % 2), nullptr);
        int i = 0;
        for (VertexNode* v = vtx_first(itm_vertices(line)); v; v = vtx_next(v), ++i) {
            const DbPoint e = sitt_expected(pts[i], t);
            EXPECT_LE(std::abs(v->x - e.x), 1) << n;
            EXPECT_LE(std::abs(v->y - e.y), 1) << n;
        }
        Box fresh{};
        geo_vertex_list_extents(itm_vertices(line), &fresh);
        EXPECT_EQ(itm_box(line).minx, fresh.minx);
        EXPECT_EQ(itm_box(line).maxy, fresh.maxy);
    }
    undo_pop_recording();
}

TEST_F(ToolsItemTransform, RectanglesStayAxisAlignedAndCopyAsLines)
{
    struct Case {
        const char* name;
        EditTransform t;
        int op;
    } cases[] = {
        {"45 degrees about the centre", {0, 0, 50, 25, 45.0, 0}, 5},
        {"90 degrees about the centre", {0, 0, 50, 25, 90.0, 0}, 5},
        {"moved", {10, -20, 0, 0, 0, 0}, 2},
        {"mirrored code 1 about (0, 100)", {0, 0, 0, 100, 0, 1}, 6},
    };
    undo_push_recording(0);
    for (const Case& c : cases) {
        Item* rect = itm_rect_set(itm_new(kItemRect, &attr), 0, 0, 100, 50);
        itm_list_append(items, rect);
        set(c.t);
        sel_item_apply(state, items, rect, c.op);
        const DbPoint a = sitt_expected({0, 0}, c.t);
        const DbPoint b = sitt_expected({100, 50}, c.t);
        // the corners within a unit of the exact ones, spanning an
        // axis-aligned rectangle
        const ItemRect r = rect->u.rect;
        EXPECT_NEAR(r.minx, std::min(a.x, b.x), 1) << c.name;
        EXPECT_NEAR(r.maxx, std::max(a.x, b.x), 1) << c.name;
        EXPECT_NEAR(r.miny, std::min(a.y, b.y), 1) << c.name;
        EXPECT_NEAR(r.maxy, std::max(a.y, b.y), 1) << c.name;
        EXPECT_EQ(itm_box(rect).minx, r.minx) << c.name;
        if (c.t.angle == 90.0) {
            EXPECT_EQ(r.maxx - r.minx, 50) << c.name;
            EXPECT_EQ(r.maxy - r.miny, 100) << c.name;
        }
    }
    undo_pop_recording();
    // a copy is a line along the long side, as wide as the short one
    Item* rect = itm_first(items);
    rect->u.rect = ItemRect{0, 50, 100, 0};
    set({0, 300, 0, 0, 0, 0});
    Item* copy = sel_item_apply(state, items, rect, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(itm_kind(copy), kItemLine);
    EXPECT_EQ(itm_width(copy), 50);
    EXPECT_EQ(sitt_ring(itm_vertices(copy)), "(0,325)(100,325)");
}

TEST_F(ToolsItemTransform, TextMirrorRule)
{
    struct Case {
        const char* name;
        double angle;
        bool mirrored;
        int op;
        double want_angle;
        bool want_mirrored;
    } cases[] = {
        {"30 code 2", 30.0, false, 7, 330.0, true},
        {"30 code 1", 30.0, false, 6, 150.0, true},
        {"330 mirrored, code 2", 330.0, true, 7, 30.0, false},
        {"150 mirrored, code 2", 150.0, true, 7, 210.0, false},
    };
    for (const Case& c : cases) {
        Item* t = text(c.angle, c.mirrored);
        set({0, 0, 500, 0, 0, c.op == 6 ? 1 : 2});
        sel_item_apply(state, items, t, c.op);
        EXPECT_NEAR(itm_text_style(t)->angle, c.want_angle, 1e-9) << c.name;
        EXPECT_EQ((itm_text_style(t)->flags & kStyleMirror) != 0, c.want_mirrored) << c.name;
        const DbPoint at = itm_text_origin(t);
        EXPECT_EQ(at.x, c.op == 7 ? 0 : 1000) << c.name;
        EXPECT_EQ(at.y, c.op == 6 ? -2000 : 2000) << c.name;
    }
    // fitted text: the flag toggles and the angle becomes the edit angle
    Item* fitted = text(30.0, false, true);
    set({0, 0, 0, 0, 0, 2});
    sel_item_apply(state, items, fitted, 7);
    EXPECT_EQ(itm_text_style(fitted)->angle, 0.0);
    EXPECT_NE(itm_text_style(fitted)->flags & kStyleMirror, 0);
    // rotation adds the angle; a copy keeps its own
    Item* turned = text(300.0, false);
    set({0, 0, 0, 0, 90.0, 0});
    sel_item_apply(state, items, turned, 5);
    EXPECT_NEAR(itm_text_style(turned)->angle, 30.0, 1e-9);
    EXPECT_EQ(itm_text_origin(turned).x, -2000);
    Item* copy = sel_item_apply(state, items, turned, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(itm_text_style(copy)->angle, 30.0, 1e-9);
    EXPECT_STREQ(itm_text_string(copy), "R1");
}

TEST_F(ToolsItemTransform, ArcsMirroredTwiceComeBackAndCirclesKeepTheirRadius)
{
    undo_push_recording(0);
    Item* arc = itm_arc_append(items, 0, 0, 1000, 1000, 0, 0, 1000, &attr);
    Item* circle = itm_circle_append(items, 300, 400, 250, &attr);
    undo_pop_recording();
    const ItemArc before = arc->u.arc;
    for (int mirror : {1, 2}) {
        set({0, 0, 123, -77, 0, mirror});
        sel_item_apply(state, items, arc, 5 + mirror);
        // still counter-clockwise: the mirrored start is the old end
        const DbPoint s = sitt_expected({before.ex, before.ey}, state->session->edit_transform);
        EXPECT_EQ(arc->u.arc.sx, s.x);
        EXPECT_EQ(arc->u.arc.sy, s.y);
        sel_item_apply(state, items, arc, 5 + mirror);
        EXPECT_EQ(std::vector<int>({arc->u.arc.cx, arc->u.arc.cy, arc->u.arc.r, arc->u.arc.sx, arc->u.arc.sy,
                                    arc->u.arc.ex, arc->u.arc.ey}),
                  std::vector<int>({before.cx, before.cy, before.r, before.sx, before.sy, before.ex, before.ey}))
            << mirror;
    }
    set({0, 0, 0, 0, 90.0, 0});
    sel_item_apply(state, items, circle, 5);
    EXPECT_EQ(circle->u.circle.cx, -400);
    EXPECT_EQ(circle->u.circle.cy, 300);
    EXPECT_EQ(circle->u.circle.r, 250);
}

TEST_F(ToolsItemTransform, ApertureDrawnLinesTurnTheirAperture)
{
    Aperture* a = apt_create(3);
    apt_set_size_x(a, 100000);
    apt_set_size_y(a, 300000);
    apt_set_rotation(a, 10.0);
    const int rect = apt_table_find_or_add(state->apertures, a);
    apt_delete(a);
    ASSERT_GE(rect, 0);
    undo_push_recording(0);
    DrawAttr drawn{nullptr, rect, 0, -1};
    Item* line = itm_add_line(state, items, sitt_list({{0, 0}, {1000, 0}}), &drawn, nullptr, 0);
    DrawAttr wide{nullptr, rect, 0, 200};
    Item* stroked = itm_add_line(state, items, sitt_list({{0, 0}, {1000, 0}}), &wide, nullptr, 0);
    undo_pop_recording();
    set({0, 0, 0, 0, 30.0, 0});
    sel_item_apply(state, items, line, 5);
    sel_item_apply(state, items, stroked, 5);
    ASSERT_NE(itm_aperture(line), rect);
    EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, itm_aperture(line))), 40.0, 1e-9);
    // a line with a width of its own keeps its D-code
    EXPECT_EQ(itm_aperture(stroked), rect);
    // turning back finds the original entry
    set({0, 0, 0, 0, -30.0, 0});
    sel_item_apply(state, items, line, 5);
    EXPECT_EQ(itm_aperture(line), rect);
}

TEST_F(ToolsItemTransform, PolygonsMoveWithTheirVoidsAndCopiesAreUndone)
{
    undo_push_recording(0);
    Item* poly = itm_poly_append(items, sitt_list({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}), &attr, 1, 0);
    itm_poly_append(itm_poly_void_list(poly), sitt_list({{100, 100}, {100, 300}, {300, 300}, {300, 100}, {100, 100}}),
                    &attr, -1, 0);
    undo_pop_recording();
    const double outline_area = poly_signed_area(itm_vertices(poly));
    const double void_area = poly_signed_area(itm_vertices(itm_first(itm_poly_voids(poly))));
    set({0, 0, 500, 500, 0, 2});
    sel_item_apply(state, items, poly, 7);
    // mirrored rings keep their orientation
    EXPECT_EQ(poly_signed_area(itm_vertices(poly)), outline_area);
    Item* hole = itm_first(itm_poly_voids(poly));
    EXPECT_EQ(poly_signed_area(itm_vertices(hole)), void_area);
    EXPECT_EQ(itm_box(hole).minx, 700);
    int outlines = 0, total = 0, largest = 0;
    sel_poly_vertex_counts(poly, &outlines, &total, &largest);
    EXPECT_EQ(outlines, 2);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(largest, 5);
    // a copy is journalled as created: undo takes it away again
    undo_begin_step(state);
    set({2000, 0, 0, 0, 0, 0});
    Item* copy = sel_item_apply(state, items, poly, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(items->count, 2);
    EXPECT_EQ(itm_box(copy).minx, 2000);
    ASSERT_NE(itm_poly_voids(copy), nullptr);
    EXPECT_EQ(itm_poly_voids(copy)->count, 1);
    undo_replay_back(state);
    EXPECT_EQ(items->count, 1);
    // a polygon whose void crosses itself is not copied, with the box
    VertexNode* v = vtx_next(vtx_first(itm_vertices(hole)));
    VertexNode* w = vtx_next(v);
    std::swap(v->x, w->x);
    std::swap(v->y, w->y);
    plat::expect_box("Copy Polygon", plat::kDefaultButton);
    EXPECT_EQ(sel_item_apply(state, items, poly, 3), nullptr);
    EXPECT_EQ(items->count, 1);
}

TEST_F(ToolsItemTransform, CapGeometryAboutTheOrigin)
{
    undo_push_recording(0);
    Item* poly = itm_poly_append(items, sitt_list({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}), &attr, 1, 0);
    itm_poly_append(itm_poly_void_list(poly), sitt_list({{100, 100}, {100, 300}, {300, 300}, {300, 100}, {100, 100}}),
                    &attr, -1, 0);
    Item* circle = itm_circle_append(items, 100, 0, 50, &attr);
    undo_pop_recording();
    const int outline_orientation = poly_orientation(itm_vertices(poly));
    Item* hole = itm_first(itm_poly_voids(poly));
    const int void_orientation = poly_orientation(itm_vertices(hole));
    sel_cap_item_mirror_y(poly);
    EXPECT_EQ(poly_orientation(itm_vertices(poly)), outline_orientation);
    EXPECT_EQ(poly_orientation(itm_vertices(hole)), void_orientation);
    EXPECT_EQ(itm_box(poly).miny, -1000);
    sel_cap_item_mirror_x(poly);
    EXPECT_EQ(itm_box(poly).minx, -1000);
    EXPECT_EQ(poly_orientation(itm_vertices(hole)), void_orientation);
    sel_cap_item_scale(circle, 2.5);
    EXPECT_EQ(circle->u.circle.cx, 250);
    EXPECT_EQ(circle->u.circle.r, 125);
    sel_cap_item_rotate(circle, 90.0);
    EXPECT_EQ(circle->u.circle.cx, 0);
    EXPECT_EQ(circle->u.circle.cy, 250);
}

TEST_F(ToolsItemTransform, AComponentTextSelectedAloneFollowsInFootprintCoordinates)
{
    FootprintDef fp{};
    fp.anchor_x = 100;
    Component c{};
    c.footprint = &fp;
    c.x = 1100;
    c.rotation = 90.0;
    struct Case {
        const char* name;
        int side;
        bool component_selected;
        EditTransform t;
        int op;
        DbPoint origin;  // footprint coordinates afterwards
        double angle;
        bool mirrored;
    } cases[] = {
        // (200, 0) sits at (1100, 100); moved up 50 it is (250, 0) in the
        // footprint turned by 90 degrees
        {"moved", 0, false, {0, 50, 0, 0, 0, 0}, 2, {250, 0}, 20.0, false},
        {"its component selected too", 0, true, {0, 50, 0, 0, 0, 0}, 2, {200, 0}, 20.0, false},
        {"turned on side 0", 0, false, {0, 0, 1100, 100, 30.0, 0}, 5, {200, 0}, 50.0, false},
        {"turned on side 1", 1, false, {0, 0, 1100, 100, 30.0, 0}, 5, {200, 0}, 170.0, false},
        {"turned on side 2", 2, false, {0, 0, 1100, -100, 30.0, 0}, 5, {200, 0}, 350.0, false},
        {"mirrored: flag toggled, points swapped", 0, false, {0, 0, 1100, 0, 0, 2}, 7, {200, 0}, 20.0, true},
    };
    for (const Case& k : cases) {
        c.mirror = k.side;
        c.flags = k.component_selected ? 0x80 : 0;
        TextStyle* style = tstyle_scratch_copy(&state->settings->text_style);
        style->angle = 20.0;
        style->flags = std::uint8_t(style->flags & ~kStyleMirror);
        undo_push_recording(0);
        Item* t = itm_add_text(state, items, "R1", 200, 0, 200, 0, style, &attr, nullptr, 0);
        undo_pop_recording();
        tstyle_scratch_free(style);
        itm_highlight(t);
        set(k.t);
        EXPECT_EQ(sel_component_texts_apply(state, &c, items, t, k.op), k.component_selected ? 0 : 1) << k.name;
        if (k.side == 0) {
            EXPECT_EQ(itm_text_origin(t).x, k.origin.x) << k.name;
            EXPECT_EQ(itm_text_origin(t).y, k.origin.y) << k.name;
        } else {
            // turned about the text's own board place: it stays put
            EXPECT_EQ(itm_text_origin(t).x, 200) << k.name;
        }
        EXPECT_NEAR(itm_text_style(t)->angle, k.angle, 1e-9) << k.name;
        EXPECT_EQ((itm_text_style(t)->flags & kStyleMirror) != 0, k.mirrored) << k.name;
    }
}

TEST_F(ToolsItemTransform, PadsRelocateWithTheirApertureAndCopiesAndDeletionsAreUndone)
{
    Aperture* a = apt_create(3);
    apt_set_size_x(a, 100000);
    apt_set_size_y(a, 300000);
    const int rect = apt_table_find_or_add(state->apertures, a);
    apt_delete(a);
    ASSERT_GE(rect, 0);
    ListHead pads{};
    undo_push_recording(0);
    PadNode* pad = pad_create_plain(state, &pads, 1000, 0, nullptr, rect);
    undo_pop_recording();
    struct Case {
        const char* name;
        EditTransform t;
        int op;
        double rotation;
    } cases[] = {
        {"moved", {5, 7, 0, 0, 0, 0}, 2, 0.0},
        {"turned 30 about the origin", {0, 0, 0, 0, 30.0, 0}, 5, 30.0},
        {"turned back", {0, 0, 0, 0, -30.0, 0}, 5, 0.0},
        {"mirrored code 2 about (100, 0)", {0, 0, 100, 0, 0, 2}, 7, 0.0},
    };
    for (const Case& c : cases) {
        set(c.t);
        const DbPoint at = sitt_expected({pad->x, pad->y}, c.t);
        EXPECT_EQ(sel_pad_apply(state, &pads, pad, c.op), nullptr) << c.name;
        EXPECT_NEAR(pad->x, at.x, 1) << c.name;
        EXPECT_NEAR(pad->y, at.y, 1) << c.name;
        EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, pad->dcode)), c.rotation, 1e-9) << c.name;
    }
    // a copy goes into the given list without net and is undone
    undo_begin_step(state);
    set({0, 100, 0, 0, 0, 0});
    PadNode* copy = sel_pad_apply(state, &pads, pad, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->y, pad->y + 100);
    EXPECT_EQ(copy->dcode, pad->dcode);
    EXPECT_EQ(copy->net, nullptr);
    EXPECT_EQ(pads.count, 2);
    undo_replay_back(state);
    EXPECT_EQ(pads.count, 1);
    // a move journalled as the engine does comes back through undo
    undo_begin_step(state);
    set({300, 0, 0, 0, 0, 0});
    undo_record_transform_params(state);
    undo_record(state, 12, kUndoPad, &pads, pad, nullptr, nullptr);
    sel_pad_apply(state, &pads, pad, 2);
    undo_record_transform_params(state);
    const std::int32_t moved_from = pad->x - 300;
    undo_replay_back(state);
    EXPECT_EQ(pad->x, moved_from);
    // deleted and put back
    undo_begin_step(state);
    sel_pad_apply(state, &pads, pad, 4);
    EXPECT_EQ(pads.count, 0);
    undo_replay_back(state);
    EXPECT_EQ(pads.count, 1);
    undo_clear_editor(state, 2);
    undo_push_recording(0);
    pad_delete(state, &pads, pad, 0);
    undo_pop_recording();
}

TEST_F(ToolsItemTransform, ViasTurnTheirPadstackAndLoseOneLayerAtATime)
{
    pst_reset_all(state->padstack_tables[0]);
    LayerRec* top = lyr_find(state->current_list, 0);
    LayerRec* bottom = lyr_find(state->current_list, 1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    Aperture* a = apt_create(3);
    apt_set_size_x(a, 100000);
    apt_set_size_y(a, 300000);
    const int rect = apt_table_find_or_add(state->apertures, a);
    apt_delete(a);
    Padstack* both = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(both, top, rect);
    pst_set_layer_dcode(both, bottom, rect);
    pst_set_name(both, "TWO");
    ListHead vias{};
    undo_push_recording(0);
    Via* via = via_create(state, &vias, 1000, 0, both, nullptr);
    undo_pop_recording();
    // turned: relocated, with the turned padstack
    set({0, 0, 0, 0, 90.0, 0});
    sel_via_apply(state, &vias, via, nullptr, 5);
    EXPECT_EQ(via->x, 0);
    EXPECT_EQ(via->y, 1000);
    ASSERT_NE(via->padstack, both);
    EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, pst_dcode_of_layer(via->padstack, top))), 90.0, 1e-9);
    set({0, 0, 0, 0, -90.0, 0});
    sel_via_apply(state, &vias, via, nullptr, 5);
    EXPECT_EQ(via->padstack, both);
    // deleted on the top layer: the via stays with the bottom pad only
    undo_begin_step(state);
    sel_via_apply(state, &vias, via, top, 4);
    ASSERT_EQ(vias.count, 1);
    EXPECT_EQ(pst_dcode_of_layer(via->padstack, top), -1);
    EXPECT_EQ(pst_dcode_of_layer(via->padstack, bottom), rect);
    Padstack* bottom_only = via->padstack;
    // then on the bottom one: nothing is left, the via goes
    sel_via_apply(state, &vias, via, bottom, 4);
    EXPECT_EQ(vias.count, 0);
    undo_replay_back(state);
    ASSERT_EQ(vias.count, 1);
    EXPECT_EQ(via->padstack, both);
    EXPECT_NE(bottom_only, both);
    // a copy goes into the given list without net
    set({0, 500, 0, 0, 0, 0});
    Via* copy = sel_via_apply(state, &vias, via, nullptr, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->y, via->y + 500);
    EXPECT_EQ(copy->padstack, both);
    EXPECT_EQ(vias.count, 2);
    undo_clear_editor(state, 2);
    undo_push_recording(0);
    via_list_delete_all(state, &vias);
    undo_pop_recording();
}

TEST_F(ToolsItemTransform, PinsMoveTurnTheirPadCopyAndDelete)
{
    Aperture* a = apt_create(3);
    apt_set_size_x(a, 100000);
    apt_set_size_y(a, 300000);
    const int rect = apt_table_find_or_add(state->apertures, a);
    apt_delete(a);
    ListHead* pins = pin_list_new();
    undo_push_recording(0);
    CompPin* smt = pin_create(state, pins, nullptr, 1000, 0, 1, rect, 0, "1");
    undo_pop_recording();
    ASSERT_NE(smt, nullptr);
    set({0, 0, 0, 0, 90.0, 0});
    EXPECT_EQ(sel_pin_apply(state, pins, smt, 5), nullptr);
    EXPECT_EQ(smt->x, 0);
    EXPECT_EQ(smt->y, 1000);
    ASSERT_NE(smt->smt_dcode, rect);
    EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, smt->smt_dcode)), 90.0, 1e-9);
    set({-5, 5, 0, 0, 0, 0});
    sel_pin_apply(state, pins, smt, 2);
    EXPECT_EQ(smt->x, -5);
    EXPECT_EQ(smt->y, 1005);
    undo_begin_step(state);
    set({100, 0, 0, 0, 0, 0});
    CompPin* copy = sel_pin_apply(state, pins, smt, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x, 95);
    EXPECT_EQ(copy->smt_dcode, smt->smt_dcode);
    EXPECT_EQ(copy->kind, 1);
    EXPECT_STRNE(copy->name, smt->name);
    sel_pin_apply(state, pins, smt, 4);
    EXPECT_EQ(pin_nth(pins, 0), copy);
    undo_replay_back(state);
    EXPECT_EQ(pin_nth(pins, 0), smt);
    EXPECT_EQ(pin_nth(pins, 1), nullptr);
    undo_clear_editor(state, 2);
    undo_push_recording(0);
    pin_delete(state, pins, smt);
    undo_pop_recording();
    lst_free_head(pins);
}

TEST_F(ToolsItemTransform, SymbolDrillsMoveCopyAndDeleteWithTheirDrills)
{
    ListHead hits{};
    ListHead seqs{};
    DrillSpec spec{};
    DrillSpec last{};
    undo_push_recording(0);
    SymDrillHit* hit = sym_hit_add(state, &hits, 1000, 0, &spec, 2);
    SymDrillSeq* seq = sym_drill_seq_add(state, &seqs, 0, 0, 1000, 0, &spec, &last, 3, 5);
    undo_pop_recording();
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(seq, nullptr);
    const EditTransform t{10, 20, 0, 0, 90.0, 0};
    set(t);
    sel_drill_hit_apply(state, &hits, hit, 5);
    sel_drill_seq_apply(state, &seqs, seq, 5);
    const DbPoint h = sitt_expected({1000, 0}, t);
    EXPECT_EQ(std::vector<int>({hit->x, hit->y}), std::vector<int>({h.x, h.y}));
    const DbPoint s0 = sitt_expected({0, 0}, t);
    EXPECT_EQ(std::vector<int>({seq->x1, seq->y1, seq->x2, seq->y2}), std::vector<int>({s0.x, s0.y, h.x, h.y}));
    undo_begin_step(state);
    set({0, 100, 0, 0, 0, 0});
    SymDrillHit* hit_copy = sel_drill_hit_apply(state, &hits, hit, 3);
    SymDrillSeq* seq_copy = sel_drill_seq_apply(state, &seqs, seq, 3);
    ASSERT_NE(hit_copy, nullptr);
    ASSERT_NE(seq_copy, nullptr);
    EXPECT_EQ(hit_copy->y, hit->y + 100);
    EXPECT_EQ(hit_copy->plated, 2);
    EXPECT_EQ(seq_copy->y2, seq->y2 + 100);
    EXPECT_EQ(seq_copy->hits, 5);
    EXPECT_EQ(seq_copy->plated, 3);
    sel_drill_hit_apply(state, &hits, hit, 4);
    sel_drill_seq_apply(state, &seqs, seq, 4);
    EXPECT_EQ(hits.first, hit_copy);
    EXPECT_EQ(seqs.first, seq_copy);
    undo_replay_back(state);
    EXPECT_EQ(hits.first, hit);
    EXPECT_EQ(seqs.first, seq);
    EXPECT_EQ(hit->next, nullptr);
    EXPECT_EQ(seq->next, nullptr);
    undo_clear_editor(state, 2);
    undo_push_recording(0);
    sym_hit_remove_all(state, &hits);
    sym_drill_seq_delete_all(state, &seqs);
    undo_pop_recording();
}

}  // namespace
