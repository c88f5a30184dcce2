// Draw->Custom through its macro command on selections built here: a line of
// a rectangular aperture as one polygon per segment, polygons with voids
// first, a flipped component's pin on the partner layer, the CAP's copper
// against shapely's union of the selection, the name rules with the timed
// warning, the size question and the suggested D-code.
#include "aperture_shape_util.h"
#include "aperture_table_util.h"
#include "cap_items_oracle.h"
#include "design/footprint.h"
#include "design_fixture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "test_tools.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Database units in one mil; half an inch, 500 mils, is 6350000.
constexpr std::int32_t kDcMil = 12700;

// Runs the macro command on a selection list owned by the test. The helpers create items in the
// design's own lists and remember them, so that TearDown can delete them; a test that makes a pad
// must delete it itself.
class DrawCustom : public design_test::StartedDesign {
  protected:
    // The state points at this member while a test runs, so TearDown has to put the saved pointer
    // back before the fixture goes away.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    LayerRec* saved_layer = nullptr;
    int saved_type = 0;
    FootprintDef footprint{};
    std::vector<Item*> items;
    std::vector<Component*> comps;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        // Recording is off from here until TearDown, so the items made and deleted by the tests do
        // not enter the undo record.
        undo_set_recording(0);
        saved_layer = state->attr->layer;
        // layer 1 made a top layer for the test
        state->attr->layer = lyr_find(state->current_list, 1);
        ASSERT_NE(state->attr->layer, nullptr);
        saved_type = state->attr->layer->type;
        state->attr->layer->type = 0;
        apt_table_reset(state->apertures);
        // The tests name these by index: 0 is a rectangle of 10 by 20 mils, 1 a round of 8, 2 a
        // square of 30, 3 a round of 40. The suggested D-code relies on exactly these four being
        // taken, so another entry here changes that expectation.
        apt_tbl::put(state->apertures, 0, apt_tbl::rect(10 * kDcMil, 20 * kDcMil));
        apt_tbl::put(state->apertures, 1, apt_tbl::round(8 * kDcMil));
        apt_tbl::put(state->apertures, 2, apt_tbl::square(30 * kDcMil));
        apt_tbl::put(state->apertures, 3, apt_tbl::round(40 * kDcMil));
        std::strcpy(footprint.name, "DCFP");
    }
    void TearDown() override
    {
        // The selection is emptied before anything is deleted because its references point at the
        // items and components below.
        edit_sel_clear(state, 0);
        state->selection = saved_selection;
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (Component* c : comps)
            cmp_delete(state, dsn_component_list(state), c, 1);
        // The type belongs to layer 1, which is still the current layer here, so it must be put
        // back before the layer pointer is. The test for null covers a SetUp that found no layer.
        if (state->attr->layer)
            state->attr->layer->type = saved_type;
        state->attr->layer = saved_layer;
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* top() { return state->attr->layer; }
    // A width of -1 leaves the width to the aperture: with index 1 the line comes out 8 mils wide.
    // The flag 0x80 is the one checked later on the round-ended line.
    Item* line(std::vector<DbPoint> pts, int index, std::int32_t width)
    {
        DrawAttr attr{top(), index, 0x80, width};
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : pts)
            vtx_append(v, p.x, p.y, 0);
        Item* it = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        items.push_back(it);
        return it;
    }
    // Outline and hole must be closed by the caller, with the first point repeated at the end. An
    // empty hole makes a plain polygon; otherwise the hole goes into the polygon's own void list,
    // not into the design's items.
    Item* polygon(std::vector<DbPoint> outline, std::vector<DbPoint> hole)
    {
        DrawAttr attr{top(), 0, 0, 0};
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : outline)
            vtx_append(v, p.x, p.y, 0);
        Item* poly = itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1);
        if (!hole.empty()) {
            ListHead* h = vtx_list_new();
            for (const DbPoint& p : hole)
                vtx_append(h, p.x, p.y, 0);
            itm_poly_append(itm_poly_void_list(poly), h, &attr, -1, 0);
        }
        items.push_back(poly);
        return poly;
    }
    // Adds only a reference; the item stays in the design's list and remains to be deleted by
    // TearDown.
    void select(Item* it) { ref_make_item_to(state->selection, dsn_item_list(state), it); }
    // Gives null when no CAP of that name exists, which the test with nothing selected relies on.
    CapRec* made(const char* name) { return cap_find(cap_library(state, 0), name); }
    // A missing CAP gives an empty vector, so a test fails on the count and does not follow a null
    // pointer.
    std::vector<Item*> geometry(CapRec* cap)
    {
        std::vector<Item*> out;
        for (Item* it = cap ? itm_first(cap->geometry) : nullptr; it; it = itm_next(it))
            out.push_back(it);
        return out;
    }
};

// Three points make two segments, hence two polygons, neither with the clear flag 0x02. The second
// half uses a round aperture, which keeps the item a line. Its x runs from 0 to 100 mils, the
// middle is 50, so its first vertex is stored at -50 mils.
TEST_F(DrawCustom, RectangularApertureLineIsOnePolygonPerSegment)
{
    select(line({{0, 0}, {100 * kDcMil, 0}, {100 * kDcMil, 50 * kDcMil}}, 0, -1));
    ASSERT_EQ(mc_add_draw2custom(state, 0, "DCRECT"), 1);
    std::vector<Item*> got = geometry(made("DCRECT"));
    ASSERT_EQ(got.size(), 2u);
    for (Item* it : got) {
        EXPECT_EQ(itm_kind(it), 32);
        EXPECT_EQ(it->flags & 0x02, 0);
    }
    EXPECT_EQ(state->selection->first, nullptr) << "the selection is cleared";
    // a round aperture gives a round-ended line of its size
    select(line({{0, 0}, {100 * kDcMil, 0}}, 1, -1));
    ASSERT_EQ(mc_add_draw2custom(state, 0, "DCROUND"), 1);
    got = geometry(made("DCROUND"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(itm_kind(got[0]), 1);
    EXPECT_EQ(got[0]->width, 8 * kDcMil);
    EXPECT_EQ(got[0]->flags & 0x80, 0x80);
    // relative to the middle of the extents
    EXPECT_EQ(vtx_first(itm_vertices(got[0]))->x, -50 * kDcMil);
}

// The line is selected first but must come last in the CAP. The one polygon counts as two items,
// its outline and then its void, which with the line makes three.
TEST_F(DrawCustom, VoidedPolygonComesFirstWhateverTheOrder)
{
    select(line({{0, 0}, {10 * kDcMil, 0}}, 1, -1));
    select(polygon({{0, 0}, {0, 100 * kDcMil}, {100 * kDcMil, 100 * kDcMil}, {100 * kDcMil, 0}, {0, 0}},
                   {{40 * kDcMil, 40 * kDcMil},
                    {40 * kDcMil, 60 * kDcMil},
                    {60 * kDcMil, 60 * kDcMil},
                    {60 * kDcMil, 40 * kDcMil},
                    {40 * kDcMil, 40 * kDcMil}}));
    ASSERT_EQ(mc_add_draw2custom(state, 0, "DCVOID"), 1);
    std::vector<Item*> got = geometry(made("DCVOID"));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(itm_kind(got[0]), 32);
    EXPECT_EQ(got[0]->flags & 0x02, 0);
    EXPECT_EQ(itm_kind(got[1]), 32);
    EXPECT_EQ(got[1]->flags & 0x02, 0x02) << "the void as a clear polygon";
    EXPECT_EQ(itm_kind(got[2]), 1);
}

TEST_F(DrawCustom, FlippedComponentsPinTakesThePartnerLayersDcode)
{
    // the top layer's mirror partner is the bottom layer
    LayerRec* bottom = lyr_find(state->current_list, 2);
    ASSERT_NE(bottom, nullptr);
    int was_type = bottom->type;
    bottom->type = 3;
    // Both partner links and the bottom layer's type are kept for the end of the test, as the
    // fixture restores only the type of layer 1.
    LayerRec* was_top = top()->partner;
    LayerRec* was_bottom = bottom->partner;
    top()->partner = bottom;
    bottom->partner = top();
    // a surface pin on the bottom side: index 2 on the bottom layer only
    ListHead pins{};
    pin_create(state, &pins, nullptr, 0, 0, 1, 2, 1, "1");
    Component* flipped =
        cmp_create(state, dsn_component_list(state), &footprint, 500 * kDcMil, 0, 0.0, 1, &pins, nullptr);
    comps.push_back(flipped);
    // The list was only the pattern for the new component, which has pins of its own: they are
    // still used below after these are gone.
    while (pins.first)
        pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
    ASSERT_NE(flipped, nullptr);
    // The reference names the component together with its pin, since the flip, and so the layer
    // the pin lands on, is the component's.
    ref_append_new(state->selection, ref_make_comp_pin(flipped, static_cast<CompPin*>(flipped->pins->first)));
    Box box{};
    DbPoint centre{};
    ASSERT_EQ(dc_selection_extents(state, &box, &centre), 1);
    EXPECT_EQ(box.maxx - box.minx, 30 * kDcMil) << "the square of the partner layer";
    ASSERT_EQ(mc_add_draw2custom(state, 0, "DCPIN"), 1);
    std::vector<Item*> got = geometry(made("DCPIN"));
    ASSERT_FALSE(got.empty());
    Box cap_box{};
    // The component stands at x = 500 mils, yet the CAP's extents must be centred on 0. The 2
    // units allowed are for rounding.
    itm_list_extents(&cap_box, state, 0, made("DCPIN")->geometry);
    EXPECT_NEAR(cap_box.maxx - cap_box.minx, 30 * kDcMil, 2);
    EXPECT_NEAR((cap_box.maxx + cap_box.minx) / 2, 0, 2) << "about the pin";
    top()->partner = was_top;
    bottom->partner = was_bottom;
    bottom->type = was_type;
}

// Rebuilds the selection from plain geometry. The 8 mil round line is a path widened by 4 on each
// side; the 10 by 20 rectangle moved from x = 0 to 50 covers -5 to 55 by -10 to 10; the 40 mil pad
// is a circle of radius 20. The CAP is then moved by the centre given as arguments, because its
// items are stored relative to it. It prints the wanted area, the CAP's area and the area where
// they differ.
const std::string kDcAreaScript = std::string(kCapItemsPython) + R"PY(
mil = 12700.0
cx, cy = float(sys.argv[2]), float(sys.argv[3])
ours = cap_items_shape(open(sys.argv[1]).read())
sel = unary_union([
    LineString([(0, 0), (100 * mil, 0), (100 * mil, 60 * mil)]).buffer(4 * mil, resolution=256),
    box(-5 * mil, -10 * mil, 55 * mil, 10 * mil),
    Point(150 * mil, 30 * mil).buffer(20 * mil, resolution=256),
])
from shapely.affinity import translate
print(sel.area, ours.area, translate(ours, cx, cy).symmetric_difference(sel).area)
)PY";

TEST_F(DrawCustom, CapCopperEqualsTheSelectionsCopper)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // as drawn, and converted to polygons through the polygon engine
    for (int convert = 0; convert <= 1; ++convert) {
        SCOPED_TRACE(convert ? "converted to polygons" : "as drawn");
        const char* name = convert ? "DCAREAP" : "DCAREA";
        // Highlighting is taken off first, while the references that lead to the items still
        // exist.
        ref_list_unhighlight(state->selection);
        ref_release_list(state->selection);
        select(line({{0, 0}, {100 * kDcMil, 0}, {100 * kDcMil, 60 * kDcMil}}, 1, -1));
        select(line({{0, 0}, {50 * kDcMil, 0}}, 0, -1));
        PadNode* pad =
            pad_create(state, dsn_pad_list(state), 150 * kDcMil, 30 * kDcMil, top(), 3, nullptr, 1);
        ref_append_new(state->selection, ref_make_pad(pad));
        Box box{};
        DbPoint centre{};
        // Asked before the command, which clears the selection. The copper spans -5 to 170 mils in
        // x and -10 to 64 in y, so the middle is at 82.5 and 27 mils.
        ASSERT_EQ(dc_selection_extents(state, &box, &centre), 1);
        ASSERT_EQ(mc_add_draw2custom(state, convert, name), 1);
        if (convert) {
            for (Item* it = itm_first(made(name)->geometry); it; it = itm_next(it))
                EXPECT_EQ(itm_kind(it), kItemPoly) << "only polygons once converted";
        }
        // The fixture keeps no list of pads, so each pass deletes its own, once the command has
        // dropped the reference to it.
        pad_delete(state, dsn_pad_list(state), pad, 1);
        apt_test::Dir dir;
        std::string input = dir.file("cap.txt");
        {
            // The stream lives in a block of its own so that the file is closed, and so fully
            // written, before Python reads it.
            std::ofstream out(input);
            cap_items_write(out, made(name)->geometry);
        }
        std::string script = dir.file("area.py");
        std::ofstream(script) << kDcAreaScript;
        // Error output is joined to the result, so a failing script makes the extraction of the
        // three numbers fail and its message appears in the report.
        std::istringstream result(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" +
                                                    input + "' " + std::to_string(centre.x) + " " +
                                                    std::to_string(centre.y) + " 2>&1"));
        double want = 0, got = 0, diff = 0;
        ASSERT_TRUE(result >> want >> got >> diff) << result.str();
        // Equal areas alone would not notice a CAP of the right shape in the wrong place; the
        // differing area does. One percent leaves room for arcs drawn as short segments.
        EXPECT_LT(diff, want * 0.01) << "the CAP lies where the selection was, about its middle";
        EXPECT_NEAR(got, want, want * 0.01);
    }
}

// A usable name is not empty, has no space, is at most 31 characters long and is not taken in any
// letter case. As ACAP0000 exists, the first default left is acap0001, and the command must go on
// with that name after the warning.
TEST_F(DrawCustom, BadNameTakesTheFirstDefaultWithATimedWarning)
{
    ASSERT_NE(cap_add(cap_library(state, 0), "ACAP0000"), nullptr);
    EXPECT_EQ(cap_name_usable(state, "acap0000"), 0) << "letter case does not matter";
    EXPECT_EQ(cap_name_usable(state, ""), 0);
    EXPECT_EQ(cap_name_usable(state, "two words"), 0);
    EXPECT_EQ(cap_name_usable(state, std::string(32, 'n').c_str()), 0);
    EXPECT_EQ(cap_name_usable(state, std::string(31, 'n').c_str()), 1);
    char name[40] = "";
    ASSERT_EQ(dc_default_name(state, name), 1);
    EXPECT_STREQ(name, "acap0001");

    select(line({{0, 0}, {10 * kDcMil, 0}}, 1, -1));
    plat::expect_dialog("tMessageBox", {plat::ui::click(1002)});
    ASSERT_EQ(mc_add_draw2custom(state, 0, "bad name"), 1);
    EXPECT_NE(made("acap0001"), nullptr);
    bool warned = false;
    // The whole log is searched, as the warning need not be the last entry.
    for (const plat::UiLogEntry& e : plat::ui_log())
        warned = warned || e.caption == "Draw->Custom Warning";
    EXPECT_TRUE(warned) << plat::ui_log_text();
}

// Exactly half an inch, 6350000 units, passes without a question; a single unit more in one
// direction asks, and the answer No refuses the size.
TEST_F(DrawCustom, SizeQuestionAboveHalfAnInchAndTheSuggestedDcode)
{
    Box half{0, 6350000, 6350000, 0};
    EXPECT_EQ(dc_size_ok(state, &half), 1);
    Box more{0, 6350000, 6350001, 0};
    plat::expect_box("Draw->Custom Warning", plat::IDNO);
    EXPECT_EQ(dc_size_ok(state, &more), 0);
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_NE(plat::ui_log().back().text.find(".5in X .5in"), std::string::npos);
    // entries 0..3 hold apertures: index 4 is D14
    EXPECT_EQ(apt_suggest_dcode(state), 14);
    // nothing selected: no CAP
    EXPECT_EQ(mc_add_draw2custom(state, 0, "DCNONE"), 0);
    EXPECT_EQ(made("DCNONE"), nullptr);
}

// The interactive command: the right button first only drops a pending
// corner; two corners collect the layer's data; the right button then asks
// for the options (the D-code through its chooser) and posts the macro
// commands, which make the CAP and define the D-code as it.
TEST_F(DrawCustom, CommandCollectsWindowsAndPostsTheMacroCommands)
{
    using namespace plat::ui;
    select(line({{0, 0}, {10 * kDcMil, 0}}, 1, -1));
    // Empties the selection but leaves the line in the design, so that whatever is selected later
    // was collected by the window.
    edit_sel_clear(state, 1);
    ASSERT_EQ(cmd_draw_to_custom(state, 0, 0, 0), 1);
    // In these calls the last argument is the event: 0 starts the command, 1 gives a corner, 4 is
    // the right button and 3 ends it.
    cmd_draw_to_custom(state, -kDcMil, -kDcMil, 1);
    cmd_draw_to_custom(state, 0, 0, 4);
    EXPECT_EQ(state->selection->first, nullptr) << "only the pending corner went";
    EXPECT_EQ(state->command->done, 0) << "the command goes on";
    // The window runs from -5 to 20 mils in x and from -5 to 5 in y, around the whole line from 0
    // to 10.
    cmd_draw_to_custom(state, -5 * kDcMil, -5 * kDcMil, 1);
    cmd_draw_to_custom(state, 20 * kDcMil, 5 * kDcMil, 1);
    ASSERT_NE(state->selection->first, nullptr);
    // Both dialogs are scripted before the right button, since they open inside that one call, the
    // chooser from within the options. The chooser offers 14, and the test picks 15 to show that
    // the choice, not the suggestion, is used.
    plat::expect_dialog("AutobuildCustomDlg", {type(1000, "DCCMD"), click(1002), click(1005)});
    plat::expect_dialog("ACChooseDlg", {call([](plat::HWND dlg) {
                                            char first[16] = "";
                                            plat::GetDlgItemText(dlg, 1003, first, sizeof first);
                                            EXPECT_STREQ(first, "14") << "the first unassigned entry";
                                        }),
                                        select_text(1003, "15"), click(1005)});
    cmd_draw_to_custom(state, 0, 0, 4);
    // The CAP is already there when the call returns, so the posted commands have run by then; the
    // log is searched below to show that they went out as macro text.
    CapRec* cap = made("DCCMD");
    ASSERT_NE(cap, nullptr);
    // D15 is index 5
    EXPECT_EQ(apt_cap(apt_table_get(state->apertures, 5)), cap);
    bool posted = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        posted = posted || (e.kind == "macro" && e.text.find("DCCMD") != std::string::npos);
    EXPECT_TRUE(posted) << plat::ui_log_text();
    cmd_draw_to_custom(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
    apt_table_clear(state->apertures, 5);
}

// The window lies 500 to 600 mils out, where the test has placed nothing. The box must appear, the
// result must be 0 and the selection must stay empty.
TEST_F(DrawCustom, WindowWithNothingOnTheLayerWarns)
{
    plat::expect_box("Draw->Custom Warning", plat::IDOK);
    EXPECT_EQ(dc_select_window(state, 500 * kDcMil, 500 * kDcMil, 600 * kDcMil, 600 * kDcMil), 0);
    EXPECT_EQ(state->selection->first, nullptr);
}

} // namespace
