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
#include "plat/testdriver.h"
#include "poly/poly.h"
#include "walk_doubles.h"

namespace {

using walk_doubles::g;

// The component and pin are embedded members that the state's lists link to by address, so a board
// must stay where it was built and must not be copied. wb_board keeps its one instance in a static
// for that reason.
struct WalkBoard {
    AppState* s = nullptr;
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* drill = nullptr;
    Component comp{};
    CompPin pin{};
    Padstack* ps = nullptr;
    // Kept with the board so that the c_str() pointer handed to itm_add_text stays valid for as
    // long as the text item can be walked.
    std::string long_text;
};

// Appends the points as given and closes nothing: a polygon ring has to repeat its first point,
// which is why a square shows up as "poly 5" in the expected lines.
ListHead* wb_vertices(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (DbPoint p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

// Builds the board on the first call and hands the same object to every later caller. The tests
// therefore share one state, and a test that adds or deletes elements has to put the board back,
// or the exact lists expected by the others no longer match.
WalkBoard& wb_board()
{
    static WalkBoard b;
    // A set state pointer doubles as the "already built" mark.
    if (b.s)
        return b;
    b.s = cmd_test::make_state("ModelWalks");
    app_editor_docs_create(b.s);
    b.s->design = app_design();
    // Recording is off while the board is built, so no undo step refers to the set-up itself; the
    // undo test switches it on for its own deletion.
    undo_set_recording(0);
    AppState* s = b.s;
    b.top = lyr_get_by_type_index(s->current_list, 0, 1);
    b.inner = lyr_get_by_type_index(s->current_list, 1, 1);
    b.bottom = lyr_get_by_type_index(s->current_list, 3, 1);
    b.drill = lyr_get_by_type_index(s->current_list, 21, 1);
    // The partner link is set in both directions because the mirrored component is looked up from
    // either side: its top-layer line is delivered by a walk of the bottom layer, and its pin
    // flashes on both layers.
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
    // These two pads belong to the polygon's fill, not to the design's own flashes: the plain
    // flash walk leaves them out and the combined walk adds them, recognisable by the ids 901 and
    // 902.
    PadNode* fp1 = pad_new_unjournalled(poly->u.poly.fill_pads, 10, 10, b.top, 7);
    PadNode* fp2 = pad_new_unjournalled(poly->u.poly.fill_pads, 20, 10, b.top, 7);
    fp1->pad_id = 901;
    fp2->pad_id = 902;
    b.long_text.assign(515, 'x');
    b.long_text[514] = 'Z';
    itm_add_text(s, dsn_item_list(s), b.long_text.c_str(), 5, 5, 6, 6, nullptr, &attr, nullptr, 1);

    // a via with pads on the top and bottom layers
    b.ps = pst_new();
    // The two sides get different D-codes so that a swapped side is visible: the via shows d11 on
    // top, while the mirrored pin shows d12 there.
    pst_set_layer_dcode(b.ps, b.top, 11);
    pst_set_layer_dcode(b.ps, b.bottom, 12);
    Via* v = via_create(s, dsn_via_list(s), 500, 600, b.ps, nullptr);
    v->via_id = 77;

    // a component mirrored (y negated) and turned by 90 degrees at
    // (1000, 2000): a graphic line on the top layer and a padstack pin
    b.comp.x = 1000;
    // Point (x, y) of the component maps to (x, -y), then by the quarter turn to (y, x), then by
    // the offset to (1000 + y, 2000 + x). The pin at (40, 5) thus lands at (1005, 2040).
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
    // The pin is linked in by hand as the sole node, as is the component below. Both remain
    // storage of the static board, so these lists must not be freed node by node.
    b.comp.pins->first = b.comp.pins->last = &b.pin;
    ListHead* comps = dsn_component_list(s);
    comps->first = comps->last = &b.comp;

    // the panel: three step images, one drawing and one pad of its own
    g.images = {{10000, 0}, {20000, 0}, {30000, 0}};
    DrawAttr panel_attr{b.top, 4, 0, 0};
    // Panel elements carry no image offset and appear once in the step walks, ahead of the
    // repeated design elements.
    itm_circle_append(&g.items, 7, 8, 9, &panel_attr);
    PadNode* pp = pad_new_unjournalled(&g.pads, -5, -6, b.top, 8);
    pp->pad_id = 300;

    // NC: one panel drill path with a hit, one board path with two hits and
    // a milled path whose locations are no hits
    ListHead* paths = lyr_nc_paths(b.drill);
    // The paths are static because the drill layer's list keeps their addresses after this
    // function returns. The flag in each location marks the last one of its path; the doubles stop
    // on it, so every path needs it set on its final location.
    static NcPath panel_path{2, 1, 1, {{1, 2, true, 0, 0, 0}}, nullptr};
    static NcPath board_path{3, 2, 0, {{100, 200, false, 0, 0, 0}, {300, 400, true, 0, 0, 0}}, nullptr};
    static NcPath mill_path{1, 3, 0, {{9, 9, true, 0, 0, 0}}, nullptr};
    panel_path.next = &board_path;
    board_path.next = &mill_path;
    paths->first = &panel_path;
    paths->last = &mill_path;
    // A nonzero origin shows that the NC walk subtracts it: the first image's offset (10000, 0)
    // becomes (9950, -60).
    g.origin = DbPoint{50, 60};
    return b;
}

// Turns a description into one comparable line. The box is printed as left, top, right, bottom,
// the order in which the box-limited walks take their window.
std::string wb_desc_line(const WalkDesc& d)
{
    char text[160];
    // The low six bits select the item kind, so flag bits above them do not change the case. The
    // default branch prints the unmasked value and thereby shows such bits.
    switch (d.kind & 0x3f) {
    case kItemLine:
        str_format(text, sizeof text, "line %d box %d %d %d %d", d.vertex_count, d.box.minx, d.box.maxy, d.box.maxx,
                   d.box.miny);
        break;
    case kItemCircle:
        str_format(text, sizeof text, "circle %d,%d r%d", d.centre.x, d.centre.y, d.radius);
        break;
    case kItemText:
        // Printing the length in place of the characters keeps a 515-character text within the
        // 160-byte buffer.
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

// Runs an item walk from the given first function to its end. The different first functions
// (plain, steps, one step, panel) share the ItemWalk cursor, so walk_items_next continues each of
// them. A status other than kWalkDelivered, a memory failure included, just ends the list.
std::vector<std::string> wb_items(int (*first)(AppState*, LayerRec*, ItemWalk**, WalkDesc*), LayerRec* layer)
{
    WalkBoard& b = wb_board();
    std::vector<std::string> out;
    ItemWalk* w = nullptr;
    static WalkDesc d;
    for (int st = first(b.s, layer, &w, &d); st == kWalkDelivered; st = walk_items_next(b.s, w, &d)) {
        std::string line = wb_desc_line(d);
        // A box looks the same whichever way a line runs, so for component lines the mapped first
        // vertex is added; it pins down the direction after mirroring and turning.
        if (walk_desc_kind(&d) == kItemLine && walk_items_component(w)) {
            WalkVertex v{};
            walk_item_vertex_first(w, &v);
            line += " from " + std::to_string(v.x) + "," + std::to_string(v.y);
        }
        out.push_back(line);
    }
    return out;
}

// The tag after # is the id of the pad, via or pin that was flashed, which tells apart flashes
// sharing a D-code.
std::string wb_flash_line(const WalkFlash& f)
{
    return std::to_string(f.x) + "," + std::to_string(f.y) + " d" + std::to_string(f.aperture) + " #" +
           std::to_string(f.tag);
}

// Cursor is deduced from both function pointers, so a first and a next of different walks do not
// compile together. One helper thus serves FlashWalk and FlashAllWalk.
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
    // The mirrored component's line is absent here although it was drawn on the top layer. The
    // design line's box grows by half its width of 10 across the line, to y 5 and -5, while its
    // ends stay at x 0 and 100.
    EXPECT_EQ(wb_items(walk_items_first, b.top),
              (Lines{"line 2 box 0 5 100 -5", "poly 5 subtype 1 box 0 50 50 0", "text 515 at 5,5"}));
    EXPECT_EQ(wb_items(walk_items_first, b.inner), Lines{});
}

TEST(ModelWalks, StepWalkRepeatsDesignItemsPerImageAndPanelItemsOnce)
{
    WalkBoard& b = wb_board();
    // The order is the panel's own circle first, then one design item through the three images
    // before the next item starts. It is not image by image.
    EXPECT_EQ(wb_items(walk_items_first_steps, b.top),
              (Lines{"circle 7,8 r9", "line 2 box 10000 5 10100 -5", "line 2 box 20000 5 20100 -5",
                     "line 2 box 30000 5 30100 -5", "poly 5 subtype 1 box 10000 50 10050 0",
                     "poly 5 subtype 1 box 20000 50 20050 0", "poly 5 subtype 1 box 30000 50 30050 0",
                     "text 515 at 10005,5", "text 515 at 20005,5", "text 515 at 30005,5"}));
    // The one-step variant maps through the first image alone: the component line's box from 1015
    // to 1025 moves by 10000 to 11015 and 11025.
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
    // The item sits in a local list, so it is entered in the layer's index by hand to be found by
    // the walk. It must leave the index before the list is freed, or the shared layer would keep a
    // pointer to a dead item.
    text->index_prev = itm_index_add(b.s, text, b.inner, nullptr);
    ItemWalk* w = nullptr;
    WalkDesc d;
    // Filling the description with nonzero bytes makes a missing terminator show: without one,
    // strlen would run on past 515.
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
    // The pin passes through the same mapping as the component's graphics, with the side exchanged
    // as well: the top walk finds it under the code that the padstack holds for the bottom.
    WalkBoard& b = wb_board();
    // the pin (40, 5): y negated, turned, moved gives (1005, 2040); on each
    // side it flashes the padstack's D-code of the other side
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.top), (Lines{"500,600 d11 #77", "1005,2040 d12 #55"}));
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.bottom),
              (Lines{"500,600 d12 #77", "1005,2040 d11 #55"}));
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.inner), Lines{});
    // As with items, the panel pad leads without an offset, then the via runs through the three
    // images, then the pin: 1 + 3 + 3 lines.
    EXPECT_EQ(wb_flashes(walk_flash_first_steps, walk_flash_next, b.top),
              (Lines{"-5,-6 d8 #300", "10500,600 d11 #77", "20500,600 d11 #77", "30500,600 d11 #77",
                     "11005,2040 d12 #55", "21005,2040 d12 #55", "31005,2040 d12 #55"}));
}

TEST(ModelWalks, CombinedWalkAddsTheFillPadsOfPolygons)
{
    WalkBoard& b = wb_board();
    // The ordinary flashes are delivered first and the fill pads of the layer's polygons after
    // them, so the combined list begins with exactly what the plain flash walk gives.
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
    // This walk takes no layer. The via's padstack has pads on two layers yet is delivered once,
    // where the flash walks would give it once per side.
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
    // Distinct, recognisable values are placed in the session because the walk borrows this very
    // transform to copy a path for an image. Any field it failed to restore would differ in the
    // checks below.
    b.s->session->edit_transform = before;
    g.seen_transforms.clear();
    g.temp_deleted = 0;
    Lines got;
    NcHitWalk* w = nullptr;
    WalkNcHit h{};
    for (int st = walk_nc_hits_first(b.s, b.drill, &w, &h); st == kWalkDelivered; st = walk_nc_hits_next(b.s, w, &h)) {
        got.push_back(std::to_string(h.x) + "," + std::to_string(h.y) + " t" + std::to_string(h.tool) + " " +
                      std::to_string(h.tool_size));
        // The restoration has to hold between deliveries too, not just at the end, since a caller
        // may use the session's transform while it handles a hit.
        const EditTransform& t = b.s->session->edit_transform;
        EXPECT_EQ(t.dx, before.dx);
        EXPECT_EQ(t.mirror, before.mirror);
    }
    // the board path is copied per image with the offset minus the origin
    EXPECT_EQ(got, (Lines{"1,2 t1 1000", "10050,140 t2 2000", "10250,340 t2 2000", "20050,140 t2 2000",
                          "20250,340 t2 2000", "30050,140 t2 2000", "30250,340 t2 2000"}));
    // Three copies for three images: the board drill path is copied, while the milled path is
    // passed over without one. For the first image, location (100, 200) becomes (100 + 10000 - 50,
    // 200 + 0 - 60) = (10050, 140).
    ASSERT_EQ(g.seen_transforms.size(), 3u);
    EXPECT_EQ(g.seen_transforms[1].dx, 20000 - 50);
    EXPECT_EQ(g.seen_transforms[1].cx, 50);
    EXPECT_EQ(g.seen_transforms[1].cy, 60);
    // Each temporary copy is deleted once when its image is done, so copies made and copies
    // deleted balance.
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
    // The first delivery is the panel's own hit, which needs no copy. The second comes from the
    // copy for the first image, so exactly one copy is alive when the cursor is freed.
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
    // The window's right and bottom edges run through the via at (500, 600), and it still counts.
    // Moving the left edge to 501 below leaves it outside by one unit.
    EXPECT_EQ(walk_flash_first_in_box(b.s, b.top, &f, &out, 400, 700, 500, 600), kWalkDelivered);
    EXPECT_EQ(walk_flash_next_in_box(b.s, f, &out), kWalkEnd);
    EXPECT_EQ(walk_flash_first_in_box(b.s, b.top, &f, &out, 501, 700, 600, 600), kWalkEnd);
    // A walk that ends on its first call leaves a null cursor, so the caller has nothing to free.
    EXPECT_EQ(f, nullptr);
}

TEST(ModelWalks, NullLayerAndEmptyLayerEndAtOnce)
{
    WalkBoard& b = wb_board();
    // The cursor starts as a non-null address that is no ItemWalk, so the null check below proves
    // that the first call writes it even when there is no layer.
    ItemWalk* w = reinterpret_cast<ItemWalk*>(&b);
    WalkDesc d;
    EXPECT_EQ(walk_items_first(b.s, nullptr, &w, &d), kWalkEnd);
    EXPECT_EQ(w, nullptr);
    FlashWalk* f = nullptr;
    WalkFlash out{};
    EXPECT_EQ(walk_flash_first(b.s, nullptr, &f, &out), kWalkEnd);
    // The drill layer does hold NC paths, but those are no flashes, so its flash walk ends at
    // once.
    EXPECT_EQ(walk_flash_first(b.s, b.drill, &f, &out), kWalkEnd);
}

TEST(ModelWalks, UnindexedItemComesBackInItsPlaceOnUndo)
{
    WalkBoard& b = wb_board();
    AppState* s = b.s;
    s->settings->undo_on = 1;
    undo_init(s);
    undo_set_recording(1);
    // wb_board adds the line, the polygon and the text in that order, so the second design item is
    // the polygon. Taking the middle one matters: an undo that appended it at the end of the index
    // would change the walk's order.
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
    // Undoing once more puts the polygon back for the tests that share the board, and recording is
    // switched off again behind it.
    undo_replay_back(s);
    undo_set_recording(0);
    // The same Item object has returned, and its index node points back at it, so pointers held
    // across delete and undo still match.
    EXPECT_EQ(itm_index_item(itm_index_node(poly)), poly);
}

TEST(ModelWalks, FlatteningThePanelGivesEveryStepElement)
{
    WalkBoard& b = wb_board();
    // top: the panel circle and three copies of the line, polygon and text;
    // bottom: three copies of the component's line
    ListHead* items = pnl_flatten_items(b.s);
    // 1 circle + 3 images x 3 design items + 3 copies of the component line = 13.
    ASSERT_EQ(items->count, 13);
    Item* second = itm_next(itm_first(items));
    ASSERT_EQ(itm_kind(second), kItemLine);
    EXPECT_EQ(vtx_first(itm_vertices(second))->x, 10000);
    EXPECT_EQ(itm_layer(second), b.top);
    // The flattened list holds mapped copies that the caller owns; the design's own items are
    // untouched by freeing it.
    itm_list_free(items);
    // top: the panel pad, three vias and three pins; bottom: three of each
    ListHead* pads = pnl_flatten_flashes(b.s);
    EXPECT_EQ(pads->count, 13);
    auto* first = static_cast<PadNode*>(pads->first);
    EXPECT_EQ(first->x, -5);
    EXPECT_EQ(first->dcode, 8);
    pad_list_free_plain(pads);
}

TEST(ModelWalks, PlacedSymbolInstancesAreMappedOnThePanel)
{
    WalkBoard& b = wb_board();
    g.instances.resize(1);
    // A reference into the vector: growing g.instances while it is in use would leave it, and the
    // list heads inside the instance, at a stale address.
    SymInst& inst = g.instances[0];
    inst = SymInst{};
    inst.dx = 500;
    inst.dy = 50;
    DrawAttr attr{b.top, 4, 0, 0};
    itm_circle_append(&inst.items, 1, 2, 3, &attr);
    DrawAttr other{b.inner, 4, 0, 0};
    itm_circle_append(&inst.items, 4, 5, 6, &other);  // another layer, own scope
    PadNode* pad = pad_new_unjournalled(&inst.pads, 7, 8, b.top, 9);
    pad->pad_id = 400;
    // The circle at (1, 2) moves by the instance's (500, 50) to (501, 52), radius unchanged. The
    // circle on the inner layer is left out here.
    EXPECT_EQ(wb_items(walk_items_first_panel, b.top), (Lines{"circle 7,8 r9", "circle 501,52 r3"}));
    EXPECT_EQ(wb_flashes(walk_flash_first_panel, walk_flash_next, b.top), (Lines{"-5,-6 d8 #300", "507,58 d9 #400"}));
    // layer scope 1 (any layer) puts the pad on the inner layer too
    pad->scope = 1;
    EXPECT_EQ(wb_flashes(walk_flash_first_panel, walk_flash_next, b.inner), (Lines{"507,58 d9 #400"}));
    itm_list_free_items(&inst.items);
    // The next pointer is read before the pad is freed. The instance's lists are emptied before
    // the vector is cleared, since clearing destroys the list heads that lead to them.
    for (PadNode* p = static_cast<PadNode*>(inst.pads.first); p;) {
        PadNode* next = p->next;
        pad_free(p);
        p = next;
    }
    g.instances.clear();
}

TEST(ModelWalks, PolygonFillContentComesMappedAndBuildsACopy)
{
    WalkBoard& b = wb_board();
    AppState* s = b.s;
    undo_set_recording(0);
    LayerRec* silk = lyr_get_by_type_index(s->current_list, 7, 2);
    DrawAttr attr{silk, 3, 0, 0};
    // a component-free polygon on its own layer, walked through the first image
    Item* poly = itm_add_poly(s, dsn_item_list(s), wb_vertices({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}),
                              &attr, 1, 1, nullptr, 1);
    // a plain polygon after it with a clockwise void
    Item* holed = itm_add_poly(s, dsn_item_list(s), wb_vertices({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}),
                               &attr, 1, 0, nullptr, 1);
    // Going up, right and down, this ring is clockwise, which poly_orientation reports as 1. The
    // built copy is expected to turn it to -1.
    itm_poly_append(holed->u.poly.voids, wb_vertices({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}}), &attr, -1,
                    0);
    // the pattern polygon's fill: a line, a member that is no line, a pad
    if (!poly->u.poly.fill_lines)
        poly->u.poly.fill_lines = lst_new_counted();
    itm_line_append(poly->u.poly.fill_lines, wb_vertices({{0, 50}, {100, 50}}), &attr);
    itm_circle_append(poly->u.poly.fill_lines, 5, 5, 1, &attr);
    if (!poly->u.poly.fill_pads)
        poly->u.poly.fill_pads = lst_new_counted();
    pad_new_unjournalled(poly->u.poly.fill_pads, 30, 40, silk, 7);

    ItemWalk* w = nullptr;
    static WalkDesc d;
    // The cursor stays on this polygon while its vertices, fill lines, voids and pads are read.
    // Those inner walks belong to the current item, so they must be finished before
    // walk_items_next moves on.
    ASSERT_EQ(walk_items_first_one_step(s, silk, &w, &d), kWalkDelivered);
    EXPECT_EQ(wb_desc_line(d), "poly 5 subtype 1 box 10000 100 10100 0");
    WalkVertex v{};
    ASSERT_EQ(walk_item_vertex_first(w, &v), kWalkDelivered);
    EXPECT_EQ(v.x, 10000);
    int n = 1;
    while (walk_item_vertex_next(w, &v) == kWalkDelivered)
        ++n;
    // The repeated closing point is delivered as well, hence five vertices for a square.
    EXPECT_EQ(n, 5);
    static WalkDesc fill;
    ASSERT_EQ(walk_poly_fill_line_first(s, w, &fill), kWalkDelivered);
    EXPECT_EQ(walk_desc_kind(&fill), kItemLine);
    ASSERT_EQ(walk_fill_item_vertex_first(w, &v), kWalkDelivered);
    EXPECT_EQ(v.x, 10000);
    EXPECT_EQ(v.y, 50);
    // the circle among the fill lines is reported in a box and passed over
    plat::expect_box("WARNING", plat::IDOK);
    // The log size is taken after the answer to the box is arranged and before the call, so the
    // check counts one new entry whatever earlier tests logged.
    const std::size_t logged = plat::ui_log().size();
    EXPECT_EQ(walk_poly_fill_line_next(s, w, &fill), kWalkEnd);
    ASSERT_EQ(plat::ui_log().size(), logged + 1);
    EXPECT_EQ(plat::ui_log().back().kind, "box");
    EXPECT_EQ(walk_poly_fill_poly_first(s, w, &fill), kWalkEnd);  // a pattern polygon has no voids
    WalkFlash f{};
    ASSERT_EQ(walk_poly_fill_pad_first(s, w, &f), kWalkDelivered);
    EXPECT_EQ(wb_flash_line(f), "10030,40 d7 #0");
    EXPECT_EQ(walk_poly_fill_pad_next(s, w, &f), kWalkEnd);

    // The copy is built in mapped coordinates: vertex 0 becomes 10000 and the pad at 30 becomes
    // 10030. The circle is dropped again, leaving one fill line.
    ListHead* built = walk_poly_to_new_list(s, &attr, w);
    ASSERT_EQ(built->count, 1);
    Item* copy = itm_first(built);
    EXPECT_EQ(vtx_first(itm_vertices(copy))->x, 10000);
    EXPECT_EQ(itm_poly_fill_lines(copy)->count, 1);
    ASSERT_EQ(itm_poly_fill_pads(copy)->count, 1);
    EXPECT_EQ(static_cast<PadNode*>(itm_poly_fill_pads(copy)->first)->x, 10030);

    // the plain polygon: its void mapped, and reversed in a built copy
    ASSERT_EQ(walk_items_next(s, w, &d), kWalkDelivered);
    EXPECT_EQ(walk_items_current(w), holed);
    ASSERT_EQ(walk_poly_fill_poly_first(s, w, &fill), kWalkDelivered);
    // The ring comes as a separate list with mapped points (10 becomes 10010), which the caller
    // has to free.
    ListHead* ring = walk_fill_item_vertices_copy(w);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(vtx_first(ring)->x, 10010);
    vtx_list_free(ring, 1);
    EXPECT_EQ(walk_poly_fill_poly_next(s, w, &fill), kWalkEnd);
    Item* holed_copy = walk_poly_to_item(s, &attr, w, built);
    ASSERT_NE(holed_copy, nullptr);
    ListHead* voids = itm_poly_voids(holed_copy);
    ASSERT_NE(voids, nullptr);
    ASSERT_EQ(voids->count, 1);
    // a void ring that is not counter-clockwise comes reversed
    EXPECT_EQ(poly_orientation(itm_vertices(itm_first(itm_poly_voids(holed)))), 1);
    EXPECT_EQ(poly_orientation(itm_vertices(itm_first(voids))), -1);
    EXPECT_EQ(walk_items_next(s, w, &d), kWalkEnd);
    itm_list_free(built);
    // Both polygons are taken out of the design again, and the empty walk below confirms that the
    // shared board is left without them.
    itm_delete(s, dsn_item_list(s), poly, 1);
    itm_delete(s, dsn_item_list(s), holed, 1);
    EXPECT_EQ(wb_items(walk_items_first, silk), Lines{});
}

TEST(ModelWalks, CombinedWalkOnALayerWithOnlyAPatternPolygon)
{
    WalkBoard& b = wb_board();
    AppState* s = b.s;
    LayerRec* paste = lyr_get_by_type_index(s->current_list, 7, 4);
    DrawAttr attr{paste, 3, 0, 0};
    Item* poly = itm_add_poly(s, dsn_item_list(s), wb_vertices({{0, 0}, {0, 9}, {9, 9}, {9, 0}, {0, 0}}), &attr, 1, 1,
                              nullptr, 1);
    if (!poly->u.poly.fill_pads)
        poly->u.poly.fill_pads = lst_new_counted();
    pad_new_unjournalled(poly->u.poly.fill_pads, 3, 3, paste, 2)->pad_id = 12;
    // With no ordinary flash on this layer, the combined walk must pass on to the fill pads in its
    // first call instead of ending there.
    EXPECT_EQ(wb_flashes(walk_flash_all_first, walk_flash_all_next, paste), (Lines{"3,3 d2 #12"}));
    EXPECT_EQ(wb_flashes(walk_flash_all_first_one_step, walk_flash_all_next, paste), (Lines{"10003,3 d2 #12"}));
    // stopped early: the cursor and its inner walk are freed
    FlashAllWalk* w = nullptr;
    WalkFlash f{};
    ASSERT_EQ(walk_flash_all_first(s, paste, &w, &f), kWalkDelivered);
    walk_flash_all_free(w);
    itm_delete(s, dsn_item_list(s), poly, 1);
}

TEST(ModelWalks, NoMemoryForTheCursorOrAPartnerNodeGivesTwoAndKeepsNothing)
{
    WalkBoard& b = wb_board();
    static WalkDesc d;
    WalkFlash f{};
    // The number is how many allocations succeed before one fails: 0 hits the cursor, 1 lets the
    // cursor through and hits the node for the mirrored component found by way of the partner
    // layer.
    for (long after : {0L, 1L}) {  // the cursor, then the bottom layer's one partner node
        SCOPED_TRACE(after);
        // A non-null start value again, so the null check after the failure shows that the cursor
        // was written and no half-built one is handed out.
        ItemWalk* w = reinterpret_cast<ItemWalk*>(&b);
        mem_kit_inject_failure(after);
        EXPECT_EQ(walk_items_first(b.s, b.bottom, &w, &d), kWalkNoMemory);
        EXPECT_EQ(w, nullptr);
        FlashWalk* fw = reinterpret_cast<FlashWalk*>(&b);
        mem_kit_inject_failure(after);
        EXPECT_EQ(walk_flash_first(b.s, b.bottom, &fw, &f), kWalkNoMemory);
        EXPECT_EQ(fw, nullptr);
        FlashAllWalk* aw = nullptr;
        mem_kit_inject_failure(after);
        EXPECT_EQ(walk_flash_all_first(b.s, b.bottom, &aw, &f), kWalkNoMemory);
        EXPECT_EQ(aw, nullptr);
    }
    mem_kit_inject_failure(-1);
    PadstackWalk* pw = nullptr;
    WalkPadstack p{};
    mem_kit_inject_failure(0);
    EXPECT_EQ(walk_padstacks_first(b.s, &pw, &p), kWalkNoMemory);
    NcHitWalk* nw = nullptr;
    WalkNcHit h{};
    mem_kit_inject_failure(0);
    EXPECT_EQ(walk_nc_hits_first(b.s, b.drill, &nw, &h), kWalkNoMemory);
    // Injection is switched off before the last walk, which needs its allocations to succeed.
    mem_kit_inject_failure(-1);
    // and the walks run again afterwards
    EXPECT_EQ(wb_flashes(walk_flash_first, walk_flash_next, b.inner), Lines{});
}

}  // namespace
