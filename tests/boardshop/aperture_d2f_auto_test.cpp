// Automatic draw-to-flash run as a macro plays it: painted square, round and
// oblong pads, a pad with a trace leaving it, a ring and thermal pieces
// around drill hits, mask layers before the layers they guide, an inner
// plane without drill data, the parameter check, the options dialog, one
// undo step and a full aperture table.
#include "aperture/apt_shape.h"
#include "aperture/d2f/d2f.h"
#include "aperture_table_util.h"
#include "design_fixture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "test_tools.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Coordinates are integers with 12700 units to a mil, so the fixture writes its sizes as mils
// times this constant: 10 * kAMil is 127000 units.
constexpr std::int32_t kAMil = 12700;
constexpr std::int32_t kATol = 2 * kAMil;
constexpr int kAPen = 0, kATrace = 1, kARoundPen = 2;  // aperture indexes of the fixture

// SetUp brings the started design to a known state and TearDown puts it back. In between, a test
// paints strokes, discs and polygons on the layer, calls run() to set the options and convert,
// then reads the pad and item lists through pad_at(), aperture_of() and the two counters. The
// design's own lists are used, so the counts hold only if those lists start empty and are emptied
// again.
class AutoDrawToFlash : public design_test::StartedDesign {
  public:
    LayerRec* layer = nullptr;
    // Holds the type of every layer in the current list, because the tests change more than one:
    // layer 1 throughout, and layers 2, 3 or 6 where a mask, a second layer or drill data is
    // needed.
    std::vector<std::pair<LayerRec*, int>> saved_types;
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    // Stays null unless drill() ran, and TearDown uses that to tell whether there are NC paths to
    // delete.
    LayerRec* nc = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        // The state points at a member of this fixture from here on, so TearDown must put the
        // saved pointer back before the object is destroyed.
        state->selection = &selection;
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            saved_types.emplace_back(l, l->type);
        layer = lyr_find(state->current_list, 1);
        // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs; the
        // layer types are therefore saved before this point.
        ASSERT_NE(layer, nullptr);
        layer->type = 0;
        state->attr->layer = layer;
        // After the reset the table holds the three pens at indexes 0 to 2 and nothing else, which
        // leaves the other entries free for the apertures a run creates.
        apt_table_reset(state->apertures);
        apt_tbl::put(state->apertures, kAPen, apt_tbl::square(10 * kAMil));
        apt_tbl::put(state->apertures, kATrace, apt_tbl::round(8 * kAMil));
        apt_tbl::put(state->apertures, kARoundPen, apt_tbl::round(20 * kAMil));
        state->settings->unit_system = 0;
        undo_set_recording(0);
    }
    // Undoes SetUp in an order that matters: the selection is cleared before the items it may
    // refer to are deleted, the NC paths go while their layer still has its drill type, and the
    // base class comes last because everything above it needs the state.
    void TearDown() override
    {
        state->command->macro_running = 0;
        edit_sel_clear(state, 1);
        if (nc)
            nc_path_delete_all(state, nc, lyr_nc_paths(nc));
        lyr_set_delete(dsn_layer_sets(state), 1);
        // Fetches the head afresh on each pass, since the item just deleted can no longer lead to
        // its successor. The loop ends because deletion takes the head off the list.
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
        while (PadNode* p = pad_first(dsn_pad_list(state)))
            pad_delete(state, dsn_pad_list(state), p, 1);
        for (auto& [l, type] : saved_types)
            l->type = type;
        state->selection = saved_selection;
        apt_table_reset(state->apertures);
        undo_set_recording(0);
        design_test::StartedDesign::TearDown();
    }

    // A width of -1 leaves the line's width to the aperture at the given index. A null layer means
    // the fixture's own. The vertex list is handed on with the item and not freed here, and the
    // item is returned so that a test can recognise it later.
    Item* stroke(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int index = kAPen,
                 LayerRec* on = nullptr)
    {
        DrawAttr attr{on ? on : layer, index, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, y1, 0);
        vtx_append(v, x2, y2, 0);
        return itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    }
    // a 20-mil square painted with two overlapping strokes of the square pen
    void square_pad(std::int32_t x, std::int32_t y, LayerRec* on = nullptr)
    {
        // The 10-mil pen reaches 5 mils to each side of its path. This stroke covers x - 10 to x
        // mils and the next one x to x + 10, both from y - 10 to y + 10, which makes the 20-mil
        // square.
        stroke(x - 5 * kAMil, y - 5 * kAMil, x - 5 * kAMil, y + 5 * kAMil, kAPen, on);
        stroke(x + 5 * kAMil, y - 5 * kAMil, x + 5 * kAMil, y + 5 * kAMil, kAPen, on);
    }
    // Here r is a radius: 10 mils gives the 20-mil round pad the tests expect. The two sizes of
    // ring() are diameters instead.
    Item* disc(std::int32_t x, std::int32_t y, std::int32_t r)
    {
        DrawAttr attr{layer, -1, 0x01, 0};
        return itm_add_circle(state, dsn_item_list(state), x, y, r, &attr, nullptr, 1);
    }
    // a filled ring: a polygon of a vertex a degree with a void
    Item* ring(std::int32_t x, std::int32_t y, std::int32_t outer, std::int32_t inner)
    {
        DrawAttr attr{layer, -1, 0, 0};
        // Takes a diameter and halves it. Running k to 360 inclusive gives 361 vertices, the last
        // one rounding to the same point as the first, so the outline is closed.
        auto circle = [&](std::int32_t d) {
            ListHead* v = vtx_list_new();
            for (int k = 0; k <= 360; ++k)
                vtx_append(v, x + std::int32_t(std::lround(d / 2.0 * std::cos(k * M_PI / 180))),
                           y + std::int32_t(std::lround(d / 2.0 * std::sin(k * M_PI / 180))), 0);
            return v;
        };
        Item* poly = itm_add_poly(state, dsn_item_list(state), circle(outer), &attr, 1, 0, nullptr, 1);
        // The void is appended to the list of the polygon just made, with -1 where the outline
        // above was given 1.
        itm_poly_append(itm_poly_void_list(poly), circle(inner), &attr, -1, 0);
        return poly;
    }
    Item* polygon(const std::vector<DbPoint>& points)
    {
        DrawAttr attr{layer, -1, 0, 0};
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        // Repeats the first vertex to close the outline, so the caller passes the corners once and
        // must pass at least one.
        vtx_append(v, points[0].x, points[0].y, 0);
        return itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1);
    }
    // A piece of a thermal about (x, y): the ring of radii 18 and 30 mils
    // between the angles, cut back from the spokes' gaps of 8 mils.
    void piece(std::int32_t x, std::int32_t y, double from, double to)
    {
        const double inner = 18 * kAMil, outer = 30 * kAMil, half_gap = 4 * kAMil;
        std::vector<DbPoint> pts;
        auto at = [&](double r, double deg) {
            const double a = deg * M_PI / 180;
            return DbPoint{x + std::int32_t(std::lround(r * std::cos(a))),
                           y + std::int32_t(std::lround(r * std::sin(a)))};
        };
        // The angles to cut from each end so that the cut edges lie 4 mils from the spoke's centre
        // line at both radii: asin(4/30) is about 7.7 degrees outside, asin(4/18) about 12.8
        // inside. Two neighbouring pieces then leave a gap of 8 mils with parallel sides.
        const double oc = std::asin(half_gap / outer) * 180 / M_PI, ic = std::asin(half_gap / inner) * 180 / M_PI;
        // a vertex a degree: the chords of a half and of its quarters agree
        const int steps = int(to - from);
        // The outer arc runs forward and the inner one below runs back, so the joined points go
        // once around the piece without crossing. A half has 181 vertices on each arc.
        for (int k = 0; k <= steps; ++k)
            pts.push_back(at(outer, from + oc + (to - from - 2 * oc) * k / steps));
        for (int k = steps; k >= 0; --k)
            pts.push_back(at(inner, from + ic + (to - from - 2 * ic) * k / steps));
        polygon(pts);
    }
    // an NC data layer drilling the layer (a drill layer set of both) with
    // its hits
    void drill(const std::vector<DbPoint>& hits)
    {
        nc = lyr_find(state->current_list, 6);
        // A fatal assertion in a helper leaves only the helper. The test itself goes on, without
        // drill data, and is already marked as failed.
        ASSERT_NE(nc, nullptr);
        // The pointer returned by the type change is the one kept, and the paths, the layer set
        // and TearDown all work through it.
        nc = lyr_put_type(nc, 21);
        ASSERT_NE(lyr_nc_paths(nc), nullptr);
        NcPath* path = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(nc), path);
        for (DbPoint h : hits)
            nc_drill_add_hit(state, path, h.x, h.y);
        LayerSetList* sets = dsn_layer_sets(state);
        ASSERT_EQ(mc_layerset_add(sets, 1, 1, "Span"), 1);
        LayerSet* set = lyr_set_get(sets, 1);
        lyr_set_put_member(set, 1, layer);
        lyr_set_put_drill_layer(set, nc);
    }
    // the options by macro, then the run over everything
    void run(std::int32_t max, std::int32_t min, std::int32_t tol, int guides, bool playing = true,
             int ignore_single = 0, const char* filter = "")
    {
        // The first three macro calls store options and the last one starts the run, so their
        // order must stay. The bits of guides are split into three separate arguments; the callee
        // takes a nonzero value as on, so passing 2 or 4 is enough. With playing false the run
        // behaves as if started by hand, which the tests that expect its boxes and abort dialog
        // rely on.
        state->command->macro_running = playing ? 1 : 0;
        cmd_macro_exec(state, 10500, 0, 1, ignore_single, 0, 0, nullptr);
        cmd_macro_exec(state, 10501, max, max, min, tol, 0, filter);
        cmd_macro_exec(state, 10624, guides & 1, guides & 2, guides & 4, 0, 0, nullptr);
        cmd_macro_exec(state, 10634, 0, 0, 0, 0, 0, nullptr);
        state->command->macro_running = 0;
    }
    // Pads from 15 to 100 mils at a tolerance of 2 mils: the 20-mil test pads lie well inside that
    // range and the 8-mil trace below it.
    void run_default(int guides = 0) { run(100 * kAMil, 15 * kAMil, kATol, guides); }
    int pad_count()
    {
        int n = 0;
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            ++n;
        return n;
    }
    int item_count()
    {
        int n = 0;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            ++n;
        return n;
    }
    // Returns the first pad within slack units in both directions, or null. The default of 2 units
    // allows for rounding; tests whose centres come from rounded vertices pass more.
    PadNode* pad_at(std::int32_t x, std::int32_t y, std::int32_t slack = 2)
    {
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            if (std::abs(p->x - x) <= slack && std::abs(p->y - y) <= slack)
                return p;
        return nullptr;
    }
    // Passes a missing pad on as null, so one check in the test catches both a pad that was not
    // made and a D-code without an aperture.
    Aperture* aperture_of(PadNode* p) { return p ? apt_table_get(state->apertures, p->dcode) : nullptr; }
};

TEST_F(AutoDrawToFlash, PaintedPadsBecomeSquareRoundAndOblongFlashes)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // fixture as an argument. The sizes expected for the round pen follow from its ends: a
        // path of 20 mils plus 10 at each end is 40 long and 20 wide.
        void (*draw)(AutoDrawToFlash*, std::int32_t x);
        int type;
        std::int32_t sx, sy;
    };
    const Case cases[] = {
        {"two overlapping strokes", [](AutoDrawToFlash* f, std::int32_t x) { f->square_pad(x, 0); }, kAptSquare,
         20 * kAMil, 20 * kAMil},
        {"a filled circle", [](AutoDrawToFlash* f, std::int32_t x) { f->disc(x, 0, 10 * kAMil); }, kAptRound,
         20 * kAMil, 20 * kAMil},
        {"one stroke of a round pen",
         [](AutoDrawToFlash* f, std::int32_t x) { f->stroke(x - 10 * kAMil, 0, x + 10 * kAMil, 0, kARoundPen); },
         kAptOblong, 40 * kAMil, 20 * kAMil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw(this, 0);
        c.draw(this, 500 * kAMil);
        run_default();
        EXPECT_EQ(item_count(), 0) << "every painted copy is gone";
        EXPECT_EQ(pad_count(), 2);
        for (std::int32_t x : {0, 500 * kAMil}) {
            Aperture* a = aperture_of(pad_at(x, 0));
            ASSERT_NE(a, nullptr) << x;
            EXPECT_EQ(apt_type(a), c.type);
            EXPECT_NEAR(apt_size_x(a), c.sx, 2);
            EXPECT_NEAR(apt_size_y(a), c.sy, 2);
        }
        // Empties both lists so that the next case counts from zero. Apertures made by earlier
        // cases stay in the table, which is why the checks look at type and size and not at an
        // index.
        while (PadNode* p = pad_first(dsn_pad_list(state)))
            pad_delete(state, dsn_pad_list(state), p, 1);
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
    }
}

TEST_F(AutoDrawToFlash, PadWithATraceLeavingItIsTrimmedToThePad)
{
    // no plain copy: the pad is found only by trimming the trace away; an
    // 80-character D-code filter is cut to its 29 (D10 to D13)
    square_pad(0, 0);
    // Starts at the pad's centre and ends at 30 mils, so it runs 20 mils beyond the pad's edge and
    // has to be told apart from the pad's own strokes.
    Item* trace = stroke(0, 0, 30 * kAMil, 0, kATrace);
    std::string filter = "10,11,12,13,13,13,13,13,13,13";
    // The text above is exactly 29 characters long, and seventeen times ",99" brings it to 80. The
    // added codes thus lie wholly beyond the part that is kept.
    while (filter.size() < 80)
        filter += ",99";
    filter.resize(80);
    run(100 * kAMil, 15 * kAMil, kATol, 0, true, 0, filter.c_str());
    for (std::int32_t x : {0}) {
        Aperture* a = aperture_of(pad_at(x, 0));
        ASSERT_NE(a, nullptr) << x;
        EXPECT_EQ(apt_type(a), kAptSquare);
        EXPECT_NEAR(apt_size_x(a), 20 * kAMil, 2);
    }
    ASSERT_EQ(item_count(), 1) << "the trace stays";
    // Compares the pointer, not just the count: the item left over must be the trace itself and
    // not a redrawn piece of it.
    EXPECT_EQ(itm_first(dsn_item_list(state)), trace);
}

TEST_F(AutoDrawToFlash, RingAroundADrillHitBecomesAWholeMilDonut)
{
    layer->type = 1;
    // 60.4 mils outside, 30.2 inside
    ring(0, 0, 604 * kAMil / 10, 302 * kAMil / 10);
    // Integer arithmetic gives 767080 units outside and 383540 inside. The checks below ask for
    // exactly 60 and 30 mils, 762000 and 381000 units, so a donut that kept the measured sizes
    // would fail.
    ring(400 * kAMil, 0, 604 * kAMil / 10, 302 * kAMil / 10);
    drill({{0, 0}, {400 * kAMil, 0}});
    run_default(4);
    EXPECT_EQ(item_count(), 0);
    for (std::int32_t x : {0, 400 * kAMil}) {
        Aperture* a = aperture_of(pad_at(x, 0, 10));
        ASSERT_NE(a, nullptr) << x;
        EXPECT_EQ(apt_type(a), kAptDonut);
        EXPECT_EQ(apt_size_x(a), 60 * kAMil);
        EXPECT_EQ(static_cast<AptDonut*>(a)->inner, 30 * kAMil);
    }
}

TEST_F(AutoDrawToFlash, ThermalPiecesAroundHitsBecomeOneCustomApertureEach)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pieces;  // angles in degrees
        bool converted;
    };
    const Case cases[] = {
        {"two halves", {{0, 180}, {180, 360}}, true},
        {"three pieces", {{0, 180}, {180, 270}, {270, 360}}, true},
        {"four pieces", {{0, 90}, {90, 180}, {180, 270}, {270, 360}}, true},
        {"a half and a quarter", {{0, 180}, {180, 270}}, false},
    };
    layer->type = 2;
    // Called once before the loop: the clean-up after each case removes items and pads but leaves
    // the hits, which all cases share.
    drill({{0, 0}, {400 * kAMil, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t x : {0, 400 * kAMil})
            for (auto [from, to] : c.pieces)
                piece(x, 0, from, to);
        const int items = item_count();
        Box original{};
        bool any = false;
        // Measures the left copy before the run, while its pieces still exist. The right copy
        // starts at about 370 mils, so the limit of 200 separates them. The first piece's box
        // seeds the union in place of the zeroed one.
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            if (it->box.maxx < 200 * kAMil) {
                if (!any)
                    original = it->box;
                geo_box_union(&original, &it->box);
                any = true;
            }
        run_default(4);
        if (!c.converted) {
            EXPECT_EQ(item_count(), items) << "the pieces stay";
            EXPECT_EQ(pad_count(), 0);
        } else {
            EXPECT_EQ(item_count(), 0) << "every copy is converted";
            // at the centre of the pieces' box
            PadNode* first = pad_at(0, 0, kAMil / 5);
            // The slack is 2540 units because the box of the pieces need not be centred on the
            // hit. With three pieces the upper half reaches 30 mils, but the lower quarters stop
            // at the gap, at about 29.73, which puts the centre some 1700 units above the hit.
            PadNode* second = pad_at(400 * kAMil, 0, kAMil / 5);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(apt_type(aperture_of(first)), kAptCustom);
            EXPECT_EQ(first->dcode, second->dcode) << "one aperture for both";
            // the CAP's pieces stand about the flash: the copper stays in place
            CapRec* cap = apt_cap(aperture_of(first));
            ASSERT_NE(cap, nullptr);
            Box b{};
            itm_list_extents_strokes(&b, cap->geometry);
            // The geometry's box is relative to the flash, so the pad's position is added before
            // comparing it with the box measured in the design.
            EXPECT_NEAR(first->x + b.minx, original.minx, 2);
            EXPECT_NEAR(first->x + b.maxx, original.maxx, 2);
            EXPECT_NEAR(first->y + b.miny, original.miny, 2);
            EXPECT_NEAR(first->y + b.maxy, original.maxy, 2);
        }
        while (PadNode* p = pad_first(dsn_pad_list(state)))
            pad_delete(state, dsn_pad_list(state), p, 1);
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
    }
}

TEST_F(AutoDrawToFlash, MaskLayersGoBeforeTheLayersTheyGuide)
{
    LayerRec* mask = lyr_find(state->current_list, 2);
    ASSERT_NE(mask, nullptr);
    mask->type = 11;
    square_pad(0, 0);
    square_pad(300 * kAMil, 0);
    // 24-mil openings over the 20-mil pads: no conversion takes the other
    // layer's copies
    for (std::int32_t x : {0, 300 * kAMil})
        for (std::int32_t dx : {-7 * kAMil, 0, 7 * kAMil})
            stroke(x + dx, -7 * kAMil, x + dx, 7 * kAMil, kAPen, mask);
    // The 10-mil pen drawn at -7, 0 and 7 mils covers -12 to 12 both ways, which makes the 24-mil
    // opening. The mask has the higher layer number, so the order checked below cannot come from
    // walking the layers by number.
    run_default(1);
    EXPECT_EQ(item_count(), 0);
    ASSERT_EQ(pad_count(), 4);
    // the flashes stand in the order they were made: the mask's first
    std::vector<LayerRec*> order;
    for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
        order.push_back(p->layer);
    EXPECT_EQ(order, (std::vector<LayerRec*>{mask, mask, layer, layer}));
}

TEST_F(AutoDrawToFlash, InnerPlaneWithoutDrillDataIsNamedAndStillScanned)
{
    layer->type = 2;
    square_pad(0, 0);
    char label[64] = "";
    lyr_label(layer, label);
    // The expected box is registered before the run that raises it, and its text needs the layer's
    // label, so the label is fetched first.
    plat::expect_box(std::string("Thermals or donuts will not be converted on layer ") + label +
                         ", no associated drill data is available!",
                     plat::IDOK);
    run(100 * kAMil, 15 * kAMil, kATol, 4, false);
    EXPECT_NE(pad_at(0, 0), nullptr) << "its plain pads convert";
}

TEST_F(AutoDrawToFlash, InvalidParametersStopTheRunAndTheDialogRefusesThem)
{
    using namespace plat::ui;
    square_pad(0, 0);
    // The largest and the least width are both 15 mils here, so this run has an empty range and
    // must end before touching the two strokes.
    plat::expect_box("Aborting: Invalid parameters!", plat::IDOK);
    run(15 * kAMil, 15 * kAMil, kATol, 0, false);
    EXPECT_EQ(pad_count(), 0);
    EXPECT_EQ(item_count(), 2);
    // the dialog refuses a largest pad below the least width
    plat::expect_dialog("D2FAUTO_INIT", {type(5040, "10"), type(5041, "10"), type(5042, "15"), click(5001),
                                         click(5002)});
    plat::expect_box(std::string("Selection Window dimension must be at least ") +
                         unit_format_db_cur_trimmed(state, 15 * kAMil),
                     plat::IDOK);
    // The typed 10, 10 and 15 are mils because SetUp chose unit system 0. The refusal leaves the
    // dialog open, so the script needs its second click to close it and end the command.
    cmd_util_autodraw2flash(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(pad_count(), 0);
}

TEST_F(AutoDrawToFlash, TheWholeRunIsOneUndoStep)
{
    square_pad(0, 0);
    square_pad(300 * kAMil, 0);
    disc(600 * kAMil, 0, 10 * kAMil);
    // The pads were painted with recording off, so the journal starts with the stroke below and
    // the run, and nothing of the set-up can be undone.
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    // an edit of its own step before the run stays after its undo
    undo_begin_step(state);
    stroke(-100 * kAMil, -100 * kAMil, 700 * kAMil, -100 * kAMil, kATrace);
    const int items = item_count();
    run_default();
    EXPECT_EQ(pad_count(), 3);
    // A single step back must return all five painted items and keep the stroke drawn before the
    // run, six in total. If the run opened no step of its own, that stroke would vanish too.
    undo_replay_back(state);
    EXPECT_EQ(pad_count(), 0);
    EXPECT_EQ(item_count(), items);
    undo_journals_clear(state);
    undo_set_recording(0);
}

TEST_F(AutoDrawToFlash, FullApertureTableConvertsNothingAndSaysSo)
{
    // Fills what the three pens leave free. The diameters differ by one unit each and all are
    // round and about 100 mils wide, so no entry can serve for a 20-mil square pad.
    for (int i = 3; i < kApertureTableEntries; ++i)
        apt_tbl::put(state->apertures, i, apt_tbl::round(100 * kAMil + i));
    square_pad(0, 0);
    square_pad(300 * kAMil, 0);
    std::string told;
    plat::expect_dialog("tMessageBox", {plat::ui::call([&](plat::HWND dlg) { told = frame_ui::item_text(dlg, 1001); }),
                                        plat::ui::click(1002)});
    run_default();
    EXPECT_EQ(pad_count(), 0);
    // All four strokes are still there, so failing to get an aperture must come before any painted
    // copy is deleted.
    EXPECT_EQ(item_count(), 4);
    EXPECT_NE(told.find("aperture table is full"), std::string::npos) << told;
}

}  // namespace

namespace {

TEST_F(AutoDrawToFlash, AbortKeepsTheConversionsMadeSoFarInTheRunsStep)
{
    using namespace plat::ui;
    LayerRec* second = lyr_find(state->current_list, 3);
    ASSERT_NE(second, nullptr);
    second->type = 5;
    square_pad(0, 0);
    square_pad(300 * kAMil, 0);
    // Built by hand because disc() draws on the fixture's first layer, and this item has to lie on
    // the second.
    DrawAttr attr{second, -1, 0x01, 0};
    itm_add_circle(state, dsn_item_list(state), 0, 0, 10 * kAMil, &attr, nullptr, 1);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    undo_begin_step(state);
    const int items = item_count();
    // the first layer's scan runs to its end; Abort in the second's
    plat::expect_dialog("D2F_ABORT", {call([](plat::HWND) {})});
    plat::expect_dialog("D2F_ABORT", {click(5001)});
    run(100 * kAMil, 15 * kAMil, kATol, 0, false);
    EXPECT_EQ(pad_count(), 2) << "the first layer's pads stay converted";
    // Five items were drawn. The four strokes of the first layer went into its two pads, which
    // leaves the disc.
    EXPECT_EQ(item_count(), 1) << "the second layer's disc is not reached";
    undo_replay_back(state);
    EXPECT_EQ(pad_count(), 0);
    EXPECT_EQ(item_count(), items);
    undo_journals_clear(state);
    undo_set_recording(0);
}

}  // namespace


namespace {

// Global because the trace hook is a plain function that cannot capture a test's local variables.
// The test clears it before use.
std::vector<int> g_auto_posted;
void auto_trace(AppState*, int id, int, const char*)
{
    g_auto_posted.push_back(id);
}

TEST_F(AutoDrawToFlash, DialogFirstUseOffersItsDefaultsAndPostsTheRun)
{
    using namespace plat::ui;
    anl_refresh_flag_a();
    // the prevailing trace width is 8 mils: the least pad width offered is 9
    stroke(0, 500 * kAMil, 400 * kAMil, 500 * kAMil, kATrace);
    std::string max_w, min_w, tol;
    // The texts are read while the dialog is open, before the click that closes it, and land in
    // locals that must outlive the command call below.
    plat::expect_dialog("D2FAUTO_INIT", {call([&](plat::HWND dlg) {
                                             max_w = frame_ui::item_text(dlg, 5040);
                                             min_w = frame_ui::item_text(dlg, 5042);
                                             tol = frame_ui::item_text(dlg, 5043);
                                         }),
                                         click(5001)});
    cmd_macro_set_trace(auto_trace);
    g_auto_posted.clear();
    cmd_util_autodraw2flash(state, 0, 0, 0);
    // Removes the hook at once, so that commands posted later are not recorded.
    cmd_macro_set_trace(nullptr);
    EXPECT_EQ(max_w, unit_format_db_cur_trimmed(state, 200 * kAMil));
    EXPECT_EQ(min_w, unit_format_db_cur_trimmed(state, 9 * kAMil));
    EXPECT_EQ(tol, unit_format_db_cur_trimmed(state, 2 * kAMil));
    // "Process Entire Layer": the options, then the run over everything
    EXPECT_EQ(g_auto_posted, (std::vector<int>{10500, 10501, 10624, 10634}));
    EXPECT_EQ(state->command->done, 1);
    // The job holds the values in database units, which shows that the posted options were carried
    // out and not merely posted.
    EXPECT_EQ(d2f_auto_job()->max_width, 200 * kAMil);
    EXPECT_EQ(d2f_auto_job()->min_width, 9 * kAMil);
}

}  // namespace

namespace {

TEST_F(AutoDrawToFlash, FailedAllocationInARecognisedGroupsConversionChangesNothing)
{
    // a recognised group handed to the matcher as the run hands it over
    square_pad(0, 0);
    square_pad(300 * kAMil, 0);
    ListHead group{};
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        if (it->box.maxx < 100 * kAMil)
            ref_make_item_to(&group, dsn_item_list(state), it);
    const D2fConvParams params{1, 20 * kAMil, 20 * kAMil, 0, -1};
    const Box area{-50 * kAMil, 50 * kAMil, 350 * kAMil, -50 * kAMil};
    plat::expect_box("Insufficient memory for Draw to Flash!", plat::IDOK);
    // Makes the next allocation fail. It is armed after the group, the parameters and the expected
    // box are ready, since those may allocate too, and switched off with -1 before the checks.
    mem_kit_inject_failure(0);
    EXPECT_EQ(d2f_convert_group(state, &group, &params, &area, kATol, 1), 0);
    mem_kit_inject_failure(-1);
    EXPECT_EQ(pad_count(), 0);
    EXPECT_EQ(item_count(), 4);
    // The references belong to the test, which releases them itself even though the conversion
    // failed.
    ref_release_list(&group);
}

}  // namespace
