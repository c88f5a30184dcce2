// The item, flash, combined, padstack and NC hit walks over one small board:
// a mirrored component with graphics on the top layer, a via with top and
// bottom pads, a pattern-filled polygon, a 515-character text, and a panel
// of three step images (test doubles of the panel model).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmd_test_util.h"
#include "frame/frame.h"
#include "model/records.h"
#include "walk_doubles.h"

namespace {

using walk_doubles::g;

struct WalkBoard {
    AppState* s = nullptr;
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* drill = nullptr;
    Component comp{};
    CompPin pin{};
    Padstack* ps = nullptr;
    std::string long_text;
};

ListHead* wb_vertices(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (DbPoint p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

WalkBoard& wb_board()
{
    static WalkBoard b;
    if (b.s)
        return b;
    b.s = cmd_test::make_state("ModelWalks");
    app_editor_docs_create(b.s);
    b.s->design = app_design();
    undo_set_recording(0);
    AppState* s = b.s;
    b.top = lyr_get_by_type_index(s->current_list, 0, 1);
    b.inner = lyr_get_by_type_index(s->current_list, 1, 1);
    b.bottom = lyr_get_by_type_index(s->current_list, 3, 1);
    b.drill = lyr_get_by_type_index(s->current_list, 21, 1);
    lyr_put_partner(b.top, b.bottom);
    lyr_put_partner(b.bottom, b.top);

    // design drawing on the top layer: a line, a pattern-filled polygon with
    // two fill pads and a text of 515 characters
    DrawAttr attr{b.top, 3, 0, 10};
    itm_add_line(s, dsn_item_list(s), wb_vertices({{0, 0}, {100, 0}}), &attr, nullptr, 1);
    Item* poly = itm_add_poly(s, dsn_item_list(s), wb_vertices({{0, 0}, {0, 50}, {50, 50}, {50, 0}, {0, 0}}),
                              &attr, 1, 1, nullptr, 1);
    if (!poly->u.poly.fill_pads)
        poly->u.poly.fill_pads = lst_new_counted();
    PadNode* fp1 = pad_new_unjournalled(poly->u.poly.fill_pads, 10, 10, b.top, 7);
    PadNode* fp2 = pad_new_unjournalled(poly->u.poly.fill_pads, 20, 10, b.top, 7);
    fp1->pad_id = 901;
    fp2->pad_id = 902;
    b.long_text.assign(515, 'x');
    b.long_text[514] = 'Z';
    itm_add_text(s, dsn_item_list(s), b.long_text.c_str(), 5, 5, 6, 6, nullptr, &attr, nullptr, 1);

    // a via with pads on the top and bottom layers
    b.ps = pst_new();
    pst_set_layer_dcode(b.ps, b.top, 11);
    pst_set_layer_dcode(b.ps, b.bottom, 12);
    Via* v = via_create(s, dsn_vias(s), 500, 600, b.ps, nullptr);
    v->via_id = 77;

    // a component mirrored (y negated) and turned by 90 degrees at
    // (1000, 2000): a graphic line on the top layer and a padstack pin
    b.comp.x = 1000;
    b.comp.y = 2000;
    b.comp.rotation = 90;
    b.comp.mirror = 1;
    b.comp.graphics = lst_new_counted();
    b.comp.pins = lst_new();
    itm_line_append(b.comp.graphics, wb_vertices({{10, 20}, {30, 20}}), &attr);
    b.pin.kind = 2;
    b.pin.padstack = b.ps;
    b.pin.x = 40;
    b.pin.y = 5;
    b.pin.pin_id = 55;
    b.comp.pins->first = b.comp.pins->last = &b.pin;
    ListHead* comps = dsn_components(s);
    comps->first = comps->last = &b.comp;

    // the panel: three step images, one drawing and one pad of its own
    g.images = {{10000, 0}, {20000, 0}, {30000, 0}};
    DrawAttr panel_attr{b.top, 4, 0, 0};
    itm_circle_append(&g.items, 7, 8, 9, &panel_attr);
    PadNode* pp = pad_new_unjournalled(&g.pads, -5, -6, b.top, 8);
    pp->pad_id = 300;

    // NC: one panel drill path with a hit, one board path with two hits and
    // a milled path whose locations are no hits
    ListHead* paths = lyr_nc_paths(b.drill);
    static NcPath panel_path{2, 1, 1, {{1, 2, true}}, nullptr};
    static NcPath board_path{3, 2, 0, {{100, 200, false}, {300, 400, true}}, nullptr};
    static NcPath mill_path{1, 3, 0, {{9, 9, true}}, nullptr};
    panel_path.next = &board_path;
    board_path.next = &mill_path;
    paths->first = &panel_path;
    paths->last = &mill_path;
    g.origin = DbPoint{50, 60};
    return b;
}

std::string wb_desc_line(const WalkDesc& d)
{
    char text[160];
    switch (d.kind & 0x3f) {
    case kItemLine:
        str_format(text, sizeof text, "line %d box %d %d %d %d", d.vertex_count, d.box.minx, d.box.maxy, d.box.maxx,
                   d.box.miny);
        break;
    case kItemCircle:
        str_format(text, sizeof text, "circle %d,%d r%d", d.centre.x, d.centre.y, d.radius);
        break;
    case kItemText:
        str_format(text, sizeof text, "text %d at %d,%d", int(std::strlen(d.text)), d.origin.x, d.origin.y);
        break;
    case kItemPoly:
        str_format(text, sizeof text, "poly %d subtype %d box %d %d %d %d", d.vertex_count, d.subtype, d.box.minx,
                   d.box.maxy, d.box.maxx, d.box.miny);
        break;
    default:
        str_format(text, sizeof text, "kind %d", d.kind);
        break;
    }
    return text;
}

std::vector<std::string> wb_items(int (*first)(AppState*, LayerRec*, ItemWalk**, WalkDesc*), LayerRec* layer)
{
    WalkBoard& b = wb_board();
    std::vector<std::string> out;
    ItemWalk* w = nullptr;
    static WalkDesc d;
    for (int st = first(b.s, layer, &w, &d); st == kWalkDelivered; st = walk_items_next(b.s, w, &d)) {
        std::string line = wb_desc_line(d);
        if (walk_desc_kind(&d) == kItemLine && walk_items_component(w)) {
            WalkVertex v{};
            walk_item_vertex_first(w, &v);
            line += " from " + std::to_string(v.x) + "," + std::to_string(v.y);
        }
        out.push_back(line);
    }
    return out;
}

std::string wb_flash_line(const WalkFlash& f)
{
    return std::to_string(f.x) + "," + std::to_string(f.y) + " d" + std::to_string(f.aperture) + " #" +
           std::to_string(f.tag);
}

template <class Cursor>
std::vector<std::string> wb_flashes(int (*first)(AppState*, LayerRec*, Cursor**, WalkFlash*),
                                    int (*next)(AppState*, Cursor*, WalkFlash*), LayerRec* layer)
{
    WalkBoard& b = wb_board();
    std::vector<std::string> out;
    Cursor* w = nullptr;
    WalkFlash f{};
    for (int st = first(b.s, layer, &w, &f); st == kWalkDelivered; st = next(b.s, w, &f))
        out.push_back(wb_flash_line(f));
    return out;
}

using Lines = std::vector<std::string>;

TEST(ModelWalks, ItemWalkDeliversIndexThenMirroredComponentGraphicsOnThePartner)
{
    WalkBoard& b = wb_board();
    // the component line (10,20)-(30,20) of width 10 (box grown by 5): y
    // negated, turned by 90 degrees, moved by (1000, 2000) gives
    // (1020,2010)-(1020,2030)
    EXPECT_EQ(wb_items(walk_items_first, b.bottom), (Lines{"line 2 box 1015 2030 1025 2010 from 1020,2010"}));
    EXPECT_EQ(wb_items(walk_items_first, b.top),
              (Lines{"line 2 box 0 5 100 -5", "poly 5 subtype 1 box 0 50 50 0", "text 515 at 5,5"}));
    EXPECT_EQ(wb_items(walk_items_first, b.inner), Lines{});
}

TEST(ModelWalks, StepWalkRepeatsDesignItemsPerImageAndPanelItemsOnce)
{
    WalkBoard& b = wb_board();
    EXPECT_EQ(wb_items(walk_items_first_steps, b.top),
              (Lines{"circle 7,8 r9", "line 2 box 10000 5 10100 -5", "line 2 box 20000 5 20100 -5",
                     "line 2 box 30000 5 30100 -5", "poly 5 subtype 1 box 10000 50 10050 0",
                     "poly 5 subtype 1 box 20000 50 20050 0", "poly 5 subtype 1 box 30000 50 30050 0",
                     "text 515 at 10005,5", "text 515 at 20005,5", "text 515 at 30005,5"}));
    EXPECT_EQ(wb_items(walk_items_first_one_step, b.bottom),
              (Lines{"line 2 box 11015 2030 11025 2010 from 11020,2010"}));
}

TEST(ModelWalks, LongerShownTextIsCutToTheField)
{
    WalkBoard& b = wb_board();
    std::string longer(600, 'y');
    DrawAttr attr{b.inner, 3, 0, 10};
    ListHead list{};
    Item* text = itm_text_append(&list, longer.c_str(), 0, 0, 1, 1, nullptr, &attr);
    text->index_prev = itm_index_add(b.s, text, b.inner, nullptr);
    ItemWalk* w = nullptr;
    WalkDesc d;
    std::memset(&d, 0x55, sizeof d);
    ASSERT_EQ(walk_items_first(b.s, b.inner, &w, &d), kWalkDelivered);
    EXPECT_EQ(std::strlen(d.text), 515u);
    EXPECT_EQ(d.text[515], '\0');
    EXPECT_EQ(walk_items_next(b.s, w, &d), kWalkEnd);
    itm_unindex(b.s, text);
    itm_list_free_items(&list);
    EXPECT_EQ(wb_items(walk_items_first, b.inner), Lines{});
}

TEST(ModelWalks, FlashWalkGivesViaOnBothSidesAndMirroredPinOnThePartner)
{
    WalkBoard& b = wb_board();
    // the pin (40, 5): y negated, turned, moved gives (1005, 2040); on each
    // side it flashes the padstack's D-code of the other side
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.top), (Lines{"500,600 d11 #77", "1005,2040 d12 #55"}));
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.bottom),
              (Lines{"500,600 d12 #77", "1005,2040 d11 #55"}));
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.inner), Lines{});
    EXPECT_EQ(wb_flashes(walk_flash_first_steps, walk_flash_next, b.top),
              (Lines{"-5,-6 d8 #300", "10500,600 d11 #77", "20500,600 d11 #77", "30500,600 d11 #77",
                     "11005,2040 d12 #55", "21005,2040 d12 #55", "31005,2040 d12 #55"}));
}

TEST(ModelWalks, CombinedWalkAddsTheFillPadsOfPolygons)
{
    WalkBoard& b = wb_board();
    EXPECT_EQ(wb_flashes(walk_flash_all_first, walk_flash_all_next, b.top),
              (Lines{"500,600 d11 #77", "1005,2040 d12 #55", "10,10 d7 #901", "20,10 d7 #902"}));
    EXPECT_EQ(wb_flashes(walk_flash_all_first, walk_flash_all_next, b.inner), Lines{});
}

TEST(ModelWalks, PadstackWalkGivesViaAndPinOncePerImage)
{
    WalkBoard& b = wb_board();
    Lines got;
    PadstackWalk* w = nullptr;
    WalkPadstack p{};
    for (int st = walk_padstacks_first(b.s, &w, &p); st == kWalkDelivered; st = walk_padstacks_next(b.s, w, &p)) {
        EXPECT_EQ(p.padstack, b.ps);
        got.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    }
    EXPECT_EQ(got, (Lines{"500,600", "1005,2040"}));
    got.clear();
    for (int st = walk_padstacks_first_steps(b.s, &w, &p); st == kWalkDelivered; st = walk_padstacks_next(b.s, w, &p))
        got.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(got, (Lines{"10500,600", "20500,600", "30500,600", "11005,2040", "21005,2040", "31005,2040"}));
}

TEST(ModelWalks, NcHitWalkLeavesTheEditTransformationAsFound)
{
    WalkBoard& b = wb_board();
    const EditTransform before{1, 2, 3, 4, 5.5, 1};
    b.s->session->edit_transform = before;
    g.seen_transforms.clear();
    g.temp_deleted = 0;
    Lines got;
    NcHitWalk* w = nullptr;
    WalkNcHit h{};
    for (int st = walk_nc_hits_first(b.s, b.drill, &w, &h); st == kWalkDelivered; st = walk_nc_hits_next(b.s, w, &h)) {
        got.push_back(std::to_string(h.x) + "," + std::to_string(h.y) + " t" + std::to_string(h.tool) + " " +
                      std::to_string(h.tool_size));
        const EditTransform& t = b.s->session->edit_transform;
        EXPECT_EQ(t.dx, before.dx);
        EXPECT_EQ(t.mirror, before.mirror);
    }
    // the board path is copied per image with the offset minus the origin
    EXPECT_EQ(got, (Lines{"1,2 t1 1000", "10050,140 t2 2000", "10250,340 t2 2000", "20050,140 t2 2000",
                          "20250,340 t2 2000", "30050,140 t2 2000", "30250,340 t2 2000"}));
    ASSERT_EQ(g.seen_transforms.size(), 3u);
    EXPECT_EQ(g.seen_transforms[1].dx, 20000 - 50);
    EXPECT_EQ(g.seen_transforms[1].cx, 50);
    EXPECT_EQ(g.seen_transforms[1].cy, 60);
    EXPECT_EQ(g.temp_deleted, 3);
    const EditTransform& after = b.s->session->edit_transform;
    EXPECT_EQ(after.dx, before.dx);
    EXPECT_EQ(after.dy, before.dy);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_EQ(after.angle, before.angle);
    EXPECT_EQ(after.mirror, before.mirror);

    // stopped early in the image phase: the temporary copy goes with the cursor
    g.temp_deleted = 0;
    ASSERT_EQ(walk_nc_hits_first(b.s, b.drill, &w, &h), kWalkDelivered);
    ASSERT_EQ(walk_nc_hits_next(b.s, w, &h), kWalkDelivered);
    walk_nc_hits_free(b.s, w);
    EXPECT_EQ(g.temp_deleted, 1);
}

TEST(ModelWalks, BoxLimitedWalksKeepElementsTouchingTheWindow)
{
    WalkBoard& b = wb_board();
    ItemWalk* w = nullptr;
    WalkDesc d;
    // the line's box ends at x = 100: a window starting there still meets it
    ASSERT_EQ(walk_items_first_in_box(b.s, b.top, &w, &d, 100, 0, 200, -10), kWalkDelivered);
    EXPECT_EQ(wb_desc_line(d), "line 2 box 0 5 100 -5");
    EXPECT_EQ(walk_items_next_in_box(b.s, w, &d), kWalkEnd);
    FlashWalk* f = nullptr;
    WalkFlash out{};
    EXPECT_EQ(walk_flash_first_in_box(b.s, b.top, &f, &out, 400, 700, 500, 600), kWalkDelivered);
    EXPECT_EQ(walk_flash_next_in_box(b.s, f, &out), kWalkEnd);
    EXPECT_EQ(walk_flash_first_in_box(b.s, b.top, &f, &out, 501, 700, 600, 600), kWalkEnd);
    EXPECT_EQ(f, nullptr);
}

TEST(ModelWalks, NullLayerAndEmptyLayerEndAtOnce)
{
    WalkBoard& b = wb_board();
    ItemWalk* w = reinterpret_cast<ItemWalk*>(&b);
    WalkDesc d;
    EXPECT_EQ(walk_items_first(b.s, nullptr, &w, &d), kWalkEnd);
    EXPECT_EQ(w, nullptr);
    FlashWalk* f = nullptr;
    WalkFlash out{};
    EXPECT_EQ(walk_flash_first(b.s, nullptr, &f, &out), kWalkEnd);
    EXPECT_EQ(walk_flash_first(b.s, b.drill, &f, &out), kWalkEnd);
}

TEST(ModelWalks, UnindexedItemComesBackInItsPlaceOnUndo)
{
    WalkBoard& b = wb_board();
    AppState* s = b.s;
    s->settings->undo_on = 1;
    undo_init(s);
    undo_set_recording(1);
    Item* poly = itm_next(itm_first(dsn_item_list(s)));
    ASSERT_EQ(itm_kind(poly), kItemPoly);
    ASSERT_EQ(itm_owner(poly), nullptr);
    undo_begin_step(s);
    itm_delete(s, dsn_item_list(s), poly, 1);
    EXPECT_EQ(wb_items(walk_items_first, b.top), (Lines{"line 2 box 0 5 100 -5", "text 515 at 5,5"}));
    undo_replay_back(s);
    EXPECT_EQ(wb_items(walk_items_first, b.top),
              (Lines{"line 2 box 0 5 100 -5", "poly 5 subtype 1 box 0 50 50 0", "text 515 at 5,5"}));
    undo_replay_forward(s);
    EXPECT_EQ(wb_items(walk_items_first, b.top), (Lines{"line 2 box 0 5 100 -5", "text 515 at 5,5"}));
    undo_replay_back(s);
    undo_set_recording(0);
    EXPECT_EQ(itm_index_item(itm_index_node(poly)), poly);
}

}  // namespace
