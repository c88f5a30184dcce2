// Draw-to-flash: the pattern matcher on painted pads (pattern counts, the
// stray-pixel limit, exact sizes at tolerance 0), the manual command run as
// a macro plays it (turned copies, traces left alone, the copper against
// shapely, one undo), its dialogs scripted, and the faults it must not
// have: long filters, a full aperture table, a failed allocation.
#include "aperture/d2f/d2f.h"
#include "aperture_table_util.h"
#include "design_fixture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "poly/poly.h"
#include "test_tools.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Database units to a mil; the helpers and the expected values are written as multiples of it.
constexpr std::int32_t kMil = 12700;
constexpr std::int32_t kTol = 25400;  // 2 mils: a pixel of half a mil
constexpr int kPen = 0, kTrace = 1;   // aperture indexes of the fixture

// Collects the ids of the commands posted while d2f_trace is installed. SetUp clears it, and a
// test that loops over cases clears it again for each.
std::vector<int> g_posted;
void d2f_trace(AppState*, int id, int, const char*)
{
    g_posted.push_back(id);
}

// Gives the tests two ways in. patterns_of() and the raster checks call the matcher directly on
// references to painted items, while run() drives the whole manual command through macro calls and
// window points. Both work on the design's own lists, which TearDown empties, so the pad and item
// counts belong to the test alone.
class DrawToFlash : public design_test::StartedDesign {
  public:
    LayerRec* layer = nullptr;
    int saved_type = 0;
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        // Points the state at a list inside this object. TearDown gives the old pointer back
        // before the object goes.
        state->selection = &selection;
        layer = lyr_find(state->current_list, 1);
        ASSERT_NE(layer, nullptr);
        saved_type = layer->type;
        layer->type = 0;
        state->attr->layer = layer;
        apt_table_reset(state->apertures);
        apt_tbl::put(state->apertures, kPen, apt_tbl::square(10 * kMil));
        apt_tbl::put(state->apertures, kTrace, apt_tbl::round(8 * kMil));
        state->settings->unit_system = 0;
        g_posted.clear();
        // the options live for the program run: every test starts from 2 mils
        d2f_set_options(kTol, 1, 0, "");
        undo_set_recording(0);
    }
    void TearDown() override
    {
        // First the trace hook and the macro flag are reset, which a test may have left set, then
        // the unfinished command and the selection are dropped while their items still exist.
        // After that the lists are emptied and the saved values restored.
        cmd_macro_set_trace(nullptr);
        state->command->macro_running = 0;
        d2f_cancel(state);
        edit_sel_clear(state, 1);
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
        while (PadNode* p = pad_first(dsn_pad_list(state)))
            pad_delete(state, dsn_pad_list(state), p, 1);
        layer->type = saved_type;
        state->selection = saved_selection;
        apt_table_reset(state->apertures);
        undo_set_recording(0);
        design_test::StartedDesign::TearDown();
    }

    // a stroke of the square pen (swept: square ends), or a round trace
    Item* stroke(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int index = kPen)
    {
        DrawAttr attr{layer, index, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, y1, 0);
        vtx_append(v, x2, y2, 0);
        return itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    }
    // a 20 x 40 mil pad painted with two upright strokes, centred at (x, y)
    void upright_pad(std::int32_t x, std::int32_t y)
    {
        // The 10-mil square pen adds 5 mils all round its path: the two strokes cover x - 10 to x
        // + 10 and y - 20 to y + 20.
        stroke(x - 5 * kMil, y - 15 * kMil, x - 5 * kMil, y + 15 * kMil);
        stroke(x + 5 * kMil, y - 15 * kMil, x + 5 * kMil, y + 15 * kMil);
    }
    // the same pad turned by 90 degrees
    void turned_pad(std::int32_t x, std::int32_t y)
    {
        stroke(x - 15 * kMil, y - 5 * kMil, x + 15 * kMil, y - 5 * kMil);
        stroke(x - 15 * kMil, y + 5 * kMil, x + 15 * kMil, y + 5 * kMil);
    }
    Item* disc(std::int32_t x, std::int32_t y, std::int32_t r)
    {
        DrawAttr attr{layer, -1, 0x01, 0};
        return itm_add_circle(state, dsn_item_list(state), x, y, r, &attr, nullptr, 1);
    }
    // a filled square polygon of the side about (x, y), with a square void
    // of `hole` from (hx, hy) when hole > 0
    Item* square(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t hole = 0, std::int32_t hx = 0,
                 std::int32_t hy = 0)
    {
        // The side is halved in integers, so an odd side would lose a unit. The hole's corner is
        // given in design coordinates and not relative to (x, y), so a square placed elsewhere
        // needs its hole moved along.
        DrawAttr attr{layer, -1, 0, 0};
        ListHead* v = vtx_list_new();
        const std::int32_t h = side / 2;
        for (DbPoint p : {DbPoint{x - h, y - h}, DbPoint{x - h, y + h}, DbPoint{x + h, y + h},
                          DbPoint{x + h, y - h}, DbPoint{x - h, y - h}})
            vtx_append(v, p.x, p.y, 0);
        Item* poly = itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1);
        if (hole > 0) {
            ListHead* w = vtx_list_new();
            for (DbPoint p : {DbPoint{hx, hy}, DbPoint{hx, hy + hole}, DbPoint{hx + hole, hy + hole},
                              DbPoint{hx + hole, hy}, DbPoint{hx, hy}})
                vtx_append(w, p.x, p.y, 0);
            itm_poly_append(itm_poly_void_list(poly), w, &attr, -1, 0);
        }
        return poly;
    }
    // The manual command as a macro plays it: options, the window, then the
    // aperture parameters.
    int run(std::int32_t tolerance, DbPoint a, DbPoint b, int mode, std::int32_t sx, std::int32_t sy, int shape,
            int dcode)
    {
        // The order is that of the command: the options, the start, two corners of the window, the
        // aperture parameters, and the end of the command. Mode 1 takes the size and shape given,
        // mode 0 the aperture of the D-code. The value returned is the number of pads in the
        // design, not only those this run made.
        state->command->macro_running = 1;
        cmd_macro_exec(state, 10276, tolerance, 1, 0, 0, 0, "");
        cmd_util_draw2flash1(state, 0, 0, 0);
        cmd_util_draw2flash1(state, a.x, a.y, 1);
        cmd_util_draw2flash1(state, b.x, b.y, 1);
        cmd_macro_exec(state, 10277, mode, sx, sy, shape, dcode, nullptr);
        cmd_util_draw2flash1(state, 0, 0, 3);
        state->command->macro_running = 0;
        return pad_count();
    }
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
    // Accepts one unit of rounding in each direction, far below the tolerances used here, so a
    // flash off its place shows up as a missing pad.
    PadNode* pad_at(std::int32_t x, std::int32_t y)
    {
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            if (std::abs(p->x - x) <= 1 && std::abs(p->y - y) <= 1)
                return p;
        return nullptr;
    }
    // Needs a pad that exists, so callers check it first. A D-code without an aperture gives -1
    // for both sizes and fails the comparison instead of crashing.
    std::pair<std::int32_t, std::int32_t> pad_size(PadNode* p)
    {
        Aperture* a = apt_table_get(state->apertures, p->dcode);
        return {a ? apt_size_x(a) : -1, a ? apt_size_y(a) : -1};
    }
    // Builds a reference raster from all items on the list and asks for its patterns. The array
    // has room for four, the most a shape yields under quarter turns, and references, patterns and
    // raster are each released before returning.
    int patterns_of(std::int32_t tolerance)
    {
        ListHead refs{};
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            ref_make_item_to(&refs, dsn_item_list(state), it);
        D2fPattern ref{};
        EXPECT_EQ(d2f_reference_from_refs(state, &refs, &ref, tolerance), 0);
        ref_release_list(&refs);
        D2fPattern out[4]{};
        const int n = d2f_patterns_make(&ref, 1, out);
        d2f_patterns_free(out, n);
        d2f_pattern_free(&ref);
        return n;
    }
};

TEST_F(DrawToFlash, ReferenceShapeGivesItsNumberOfPatterns)
{
    struct Case {
        const char* name;
        void (*draw)(DrawToFlash*);
        int patterns;
    };
    // A pattern is kept for each quarter turn that looks different. The disc and the square look
    // the same in all four, the rectangle repeats after a half turn and leaves two, and the L with
    // arms of 30 and 20 mils never repeats.
    const Case cases[] = {
        {"round pad",
[](DrawToFlash* f) { f->disc(0, 0, 10 * kMil); }, 1},
        {"square polygon", [](DrawToFlash* f) { f->square(0, 0, 20 * kMil); }, 1},
        {"10 x 20 rectangle", [](DrawToFlash* f) { f->stroke(0, -5 * kMil, 0, 5 * kMil); }, 2},
        {"L-shaped group",
         [](DrawToFlash* f) {
             f->stroke(0, 0, 0, 30 * kMil);
             f->stroke(0, 0, 20 * kMil, 0);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw(this);
        EXPECT_EQ(patterns_of(kTol), c.patterns);
        // Clears the shape, because patterns_of() takes every item in the list and the next case
        // would otherwise be merged with this one.
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
    }
}

TEST_F(DrawToFlash, ToleranceZeroUsesMilPixelsAndExactSizes)
{
    ListHead refs{};
    ref_make_item_to(&refs, dsn_item_list(state), square(0, 0, 20 * kMil));
    D2fPattern ref{};
    ASSERT_EQ(d2f_reference_from_refs(state, &refs, &ref, 0), 0);
    EXPECT_EQ(rst_work_pixel(ref.bitmap), kMil);
    // Twenty mils at one pixel a mil give 21 columns, since both edges fall on a pixel. The count
    // below may differ from 21 x 21 by two rows' worth.
    EXPECT_EQ(rst_work_columns(ref.bitmap), 21);
    EXPECT_NEAR(rst_work_count(ref.bitmap), 21 * 21, 2 * 21) << "the pad's area in pixels";
    d2f_pattern_free(&ref);
    ref_release_list(&refs);
    // one unit larger is another pad at tolerance 0, the same within 2 mils
    square(100 * kMil, 0, 20 * kMil + 2);
    square(200 * kMil, 0, 20 * kMil);
    // The first copy is two units wider, one on each side, and must stay out. The two pads counted
    // are the reference in the window and the exact copy at 200 mils.
    EXPECT_EQ(run(0, {-15 * kMil, -15 * kMil}, {15 * kMil, 15 * kMil}, 1, 20 * kMil, 20 * kMil, 0, -1), 2);
    EXPECT_EQ(pad_at(100 * kMil, 0), nullptr);
    EXPECT_NE(pad_at(200 * kMil, 0), nullptr);
}

TEST_F(DrawToFlash, StrayPixelsUpToTwoByTwoStillMatch)
{
    // the tolerance's pixel is half a mil; a void of two or three pixels
    // across, placed on the pixel centres of both rasters
    const std::int32_t p = kTol / 4;
    struct Case {
        const char* name;
        std::int32_t hole;
        bool converted;
    };
    // With p at 6350 units the holes are 12700 and 19050 units wide. They bracket the limit: four
    // stray pixels are still accepted, nine are not.
    const Case cases[] = {{"2 x 2 pixels", 2 * p, true}, {"3 x 3 pixels", 3 * p, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        square(0, 0, 20 * kMil);
        square(100 * kMil, 0, 20 * kMil, c.hole, 100 * kMil + p / 2, p / 2);
        run(kTol, {-15 * kMil, -15 * kMil}, {15 * kMil, 15 * kMil}, 1, 20 * kMil, 20 * kMil, 0, -1);
        // The reference has no hole and converts in both cases, so a missing second pad is due to
        // the hole and not to a run that did nothing.
        EXPECT_NE(pad_at(0, 0), nullptr) << "the reference itself";
        EXPECT_EQ(pad_at(100 * kMil, 0) != nullptr, c.converted);
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
        while (PadNode* pad = pad_first(dsn_pad_list(state)))
            pad_delete(state, dsn_pad_list(state), pad, 1);
    }
}

// Reads strokes ("s") and flashes ("p") and rebuilds both as polygons; the square caps and mitred
// joins match a square pen on upright or level strokes. It prints the painted area, the area
// covered by just one of the two sets, and 1 if each set lies inside the other grown by the
// tolerance.
const char* const kD2fCopperScript = R"PY(
import sys
from shapely.geometry import LineString, box
from shapely.ops import unary_union
before, after = [], []
for line in open(sys.argv[1]):
    w = line.split()
    v = [float(t) for t in w[1:]]
    if w[0] == 's':
        x1, y1, x2, y2, size = v
        before.append(LineString([(x1, y1), (x2, y2)]).buffer(size / 2, cap_style=3, join_style=2))
    elif w[0] == 'p':
        x, y, sx, sy = v
        after.append(box(x - sx / 2, y - sy / 2, x + sx / 2, y + sy / 2))
a, b = unary_union(before), unary_union(after)
tol = float(sys.argv[2])
near = a.buffer(tol).contains(b) and b.buffer(tol).contains(a)
print(a.area, a.symmetric_difference(b).area, 1 if near else 0)
)PY";

TEST_F(DrawToFlash, ManualRunFlashesEveryCopyAndOneUndoRestoresIt)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    upright_pad(0, 0);
    upright_pad(200 * kMil, 0);
    turned_pad(400 * kMil, 0);
    stroke(0, 100 * kMil, 400 * kMil, 100 * kMil, kTrace);
    stroke(-100 * kMil, 0, -100 * kMil, 200 * kMil, kTrace);
    // the strokes as the oracle reads them, before the run
    apt_test::Dir dir;
    const std::string data = dir.file("copper.txt");
    std::ofstream out(data);
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        // The traces are left out of the file because they are not meant to become pads. Counting
        // them would show up as missing copper afterwards.
        if (it->aperture != kPen)
            continue;
        VertexNode* a = vtx_first(itm_vertices(it));
        VertexNode* b = vtx_next(a);
        out << "s " << a->x << ' ' << a->y << ' ' << b->x << ' ' << b->y << ' ' << 10 * kMil << '\n';
    }
    state->settings->undo_on = 1;
    undo_init(state);
    // Recording starts after the painting, so the journal holds the extra trace and the run but
    // not the pads' own strokes.
    undo_set_recording(1);
    // an edit of its own step before the run stays after its undo
    undo_begin_step(state);
    stroke(-100 * kMil, -100 * kMil, 500 * kMil, -100 * kMil, kTrace);
    const int items_before = item_count();
    // The window holds the first copy only, with 5 mils to spare on every side. The other two must
    // be found outside it, one of them turned.
    EXPECT_EQ(run(kTol, {-15 * kMil, -25 * kMil}, {15 * kMil, 25 * kMil}, 1, 20 * kMil, 40 * kMil, 0, -1), 3);
    EXPECT_EQ(item_count(), 3) << "only the traces stay";
    for (std::int32_t x : {0, 200 * kMil}) {
        ASSERT_NE(pad_at(x, 0), nullptr) << x;
        EXPECT_EQ(pad_size(pad_at(x, 0)), std::make_pair(20 * kMil, 40 * kMil));
    }
    ASSERT_NE(pad_at(400 * kMil, 0), nullptr);
    EXPECT_EQ(pad_size(pad_at(400 * kMil, 0)), std::make_pair(40 * kMil, 20 * kMil)) << "the turned aperture";
    for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p)) {
        const auto size = pad_size(p);
        out << "p " << p->x << ' ' << p->y << ' ' << size.first << ' ' << size.second << '\n';
    }
    // Closing writes out what is still buffered, which must happen before the script opens the
    // file.
    out.close();
    const std::string script = dir.file("copper.py");
    std::ofstream(script) << kD2fCopperScript;
    // Standard error is joined to the output, so if Python fails, the numbers cannot be read and
    // the assertion below shows its message.
    std::istringstream result(
        apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + data + "' " + std::to_string(kTol) + " 2>&1"));
    double area = 0, diff = 0;
    int near = 0;
    ASSERT_TRUE(result >> area >> diff >> near) << result.str();
    // The three pads cover 2400 square mils, so the two sets may differ by less than 2.4 square
    // mils in all.
    EXPECT_LT(diff, area * 0.001);
    EXPECT_EQ(near, 1) << "each within the tolerance of the other";

    undo_replay_back(state);
    EXPECT_EQ(pad_count(), 0);
    // Nine items were there before the run: six pad strokes and three traces. One step back must
    // bring back exactly these, including the trace drawn in its own step.
    EXPECT_EQ(item_count(), items_before) << "one undo step holds the whole run";
    undo_journals_clear(state);
    undo_set_recording(0);
}

TEST_F(DrawToFlash, ByDcodeTrimsAStubRunningIntoThePad)
{
    // stubs of the pen stick out of both sides of the second copy by the
    // tolerance: by size and shape the copy is too big, by D-code the stubs
    // are trimmed away and stay
    struct Case {
        const char* name;
        int mode;
        bool converted;
    };
    const Case cases[] = {{"by size and shape", 1, false}, {"by D-code", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apt_tbl::put(state->apertures, 2, apt_tbl::rect(20 * kMil, 40 * kMil));
        upright_pad(0, 0);
        upright_pad(200 * kMil, 0);
        // With the pen's 5 mils at each end this stub covers 188 to 200 mils and the next one 200
        // to 212. The pad spans 190 to 210, so each sticks out by 2 mils, which equals kTol.
        stroke(193 * kMil, 0, 195 * kMil, 0);
        stroke(205 * kMil, 0, 207 * kMil, 0);
        run(kTol, {-15 * kMil, -25 * kMil}, {15 * kMil, 25 * kMil}, c.mode, 20 * kMil, 40 * kMil, 0,
            apt_dcode_of_index(2));
        EXPECT_NE(pad_at(0, 0), nullptr);
        EXPECT_EQ(pad_at(200 * kMil, 0) != nullptr, c.converted);
        // Six items are drawn for each case. The reference always loses its two strokes; if the
        // second copy converts as well, just the two stubs remain, otherwise its strokes stay with
        // them.
        EXPECT_EQ(item_count(), c.converted ? 2 : 4) << "the stubs stay";
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
        while (PadNode* pad = pad_first(dsn_pad_list(state)))
            pad_delete(state, dsn_pad_list(state), pad, 1);
    }
}

TEST_F(DrawToFlash, MacroToleranceOfOneBecomesTheLeast)
{
    // One unit is above zero but far too fine to use. The command stores 5000 units instead, and
    // the options dialog opened next is used to read that value back.
    cmd_macro_exec(state, 10276, 1, 1, 1, 0, 0, "");
    std::string shown;
    plat::expect_dialog("D2FOPTDLG", {plat::ui::call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 1000); }),
                                      plat::ui::click(1005)});
    cmd_util_draw2flash1(state, 0, 0, 0);
    EXPECT_EQ(shown, unit_format_db_cur_trimmed(state, 5000));
    EXPECT_EQ(state->command->done, 1) << "Cancel ends the command";
}

TEST_F(DrawToFlash, OptionsDialogToleranceLimits)
{
    using namespace plat::ui;
    struct Case {
        const char* name;
        int unit;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"zero", 0, "0", true},
        {"half a mil in mils", 0, "0.5", true},
        {"6,349 units in mils", 0, "0.499921", false},
        {"6,349 units in inches", 2, "0.000499921", true},
    };
    // With the hook installed, the posted commands tell whether the dialog accepted the value: one
    // option command if so, none if it was refused.
    cmd_macro_set_trace(d2f_trace);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings->unit_system = c.unit;
        g_posted.clear();
        if (c.accepted) {
            plat::expect_dialog("D2FOPTDLG", {type(1000, c.typed), click(1004)});
        } else {
            // After the refusal the dialog is still open, so the script has to cancel it; an
            // accepted value closes it with the first click.
            plat::expect_dialog("D2FOPTDLG", {type(1000, c.typed), click(1004), click(1005)});
            plat::expect_box(std::string("Tolerance Must be 0 or Greater than ") +
                                 unit_format_db_cur_trimmed(state, 6350),
                             plat::IDOK);
        }
        cmd_util_draw2flash1(state, 0, 0, 0);
        EXPECT_EQ(g_posted, c.accepted ? std::vector<int>{10276} : std::vector<int>{});
        // Ends the command that the accepted cases leave waiting for a window, so that the next
        // case opens the options dialog again.
        cmd_util_draw2flash1(state, 0, 0, 3);
    }
}

TEST_F(DrawToFlash, EmptyWindowSaysSoAndCancelKeepsTheCommand)
{
    using namespace plat::ui;
    plat::expect_dialog("D2FOPTDLG", {click(1004)});
    cmd_util_draw2flash1(state, 0, 0, 0);
    plat::expect_box("No pad is found in given window!", plat::IDOK);
    cmd_util_draw2flash1(state, 500 * kMil, 500 * kMil, 1);
    cmd_util_draw2flash1(state, 600 * kMil, 600 * kMil, 1);
    // An empty window is not an error that ends the command. The next two points start a new
    // window without the options being asked again.
    EXPECT_EQ(state->command->done, 0);
    upright_pad(0, 0);
    // Installed only now, after the options dialog has been confirmed, so the list holds just what
    // cancelling the parameter dialog posts.
    cmd_macro_set_trace(d2f_trace);
    plat::expect_dialog("D2FDLG", {click(2)});
    cmd_util_draw2flash1(state, -15 * kMil, -25 * kMil, 1);
    cmd_util_draw2flash1(state, 15 * kMil, 25 * kMil, 1);
    EXPECT_EQ(g_posted, std::vector<int>{10357});
    EXPECT_EQ(state->command->done, 0) << "the command stays for another window";
    EXPECT_EQ(pad_count(), 0);
}

TEST_F(DrawToFlash, LongFilterIsCutAtTheField)
{
    const std::string filter = "10," + std::string(200, '1');
    cmd_macro_exec(state, 10276, kTol, 1, 1, 0, 0, filter.c_str());
    std::string shown;
    plat::expect_dialog("D2FOPTDLG",
                        {plat::ui::call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 1003); }),
                         plat::ui::click(1005)});
    cmd_util_draw2flash1(state, 0, 0, 0);
    // The text is 203 characters long and must come back as its first kD2fFilterChars, with
    // nothing written beyond the field.
    EXPECT_EQ(shown, filter.substr(0, kD2fFilterChars));
}

TEST_F(DrawToFlash, FullApertureTableConvertsNothing)
{
    // by D-code: the turned copy of the aperture would need a new entry
    apt_tbl::put(state->apertures, 2, apt_tbl::rect(20 * kMil, 40 * kMil));
    // Takes up all remaining entries with round apertures of differing size, none of which can
    // stand in for the turned 40 x 20 mil rectangle.
    for (int i = 3; i < kApertureTableEntries; ++i)
        apt_tbl::put(state->apertures, i, apt_tbl::round(100 * kMil + i));
    upright_pad(0, 0);
    turned_pad(200 * kMil, 0);
    const int items = item_count();
    std::string told;
    plat::expect_dialog("tMessageBox", {plat::ui::call([&](plat::HWND dlg) { told = frame_ui::item_text(dlg, 1001); }),
                                        plat::ui::click(1002)});
    // The upright copy has its aperture at index 2 and could be flashed, yet the result must be 0:
    // one missing entry stops the whole conversion before any stroke is deleted.
    EXPECT_EQ(run(kTol, {-15 * kMil, -25 * kMil}, {15 * kMil, 25 * kMil}, 0, 0, 0, 0, apt_dcode_of_index(2)), 0);
    EXPECT_EQ(item_count(), items) << "no member deleted";
    EXPECT_NE(told.find("aperture table is full"), std::string::npos) << told;
}

TEST_F(DrawToFlash, FailedAllocationChangesNothing)
{
    // both apertures exist: the run's first allocation is the matcher's own
    apt_tbl::put(state->apertures, 2, apt_tbl::rect(20 * kMil, 40 * kMil));
    apt_tbl::put(state->apertures, 3, apt_tbl::rect(40 * kMil, 20 * kMil));
    upright_pad(0, 0);
    upright_pad(200 * kMil, 0);
    const int items = item_count();
    // The steps of run() are spelled out here so that the failure can be armed between choosing
    // the window and starting the conversion. The macro flag stays set and is reset by TearDown.
    state->command->macro_running = 1;
    cmd_macro_exec(state, 10276, kTol, 1, 0, 0, 0, "");
    cmd_util_draw2flash1(state, 0, 0, 0);
    cmd_util_draw2flash1(state, -15 * kMil, -25 * kMil, 1);
    cmd_util_draw2flash1(state, 15 * kMil, 25 * kMil, 1);
    plat::expect_box("Insufficient memory for Draw to Flash!", plat::IDOK);
    // Armed after the expected box is registered, so that the failure meets the conversion and not
    // the test's own set-up. The -1 below turns it off before the counts.
    mem_kit_inject_failure(0);
    cmd_macro_exec(state, 10277, 1, 20 * kMil, 40 * kMil, 0, -1, nullptr);
    mem_kit_inject_failure(-1);
    EXPECT_EQ(pad_count(), 0);
    EXPECT_EQ(item_count(), items);
}

}  // namespace

namespace {

TEST_F(DrawToFlash, PrevailingTraceWidthOfWidthMixes)
{
    struct Line {
        std::int32_t width;  // mils
        std::int32_t length; // mils
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::int32_t width;  // mils
    };
    // In the second row 8 mils occurs three times but totals 30 against 100 for the longest line's
    // width, so the most frequent width also fails to have the greatest length and the total
    // decides: 12 mils has 105, 6 mils 40. In the fifth row 12 and 8 mils both total 120, and the
    // smaller one wins.
    const Case cases[] = {
        {"no lines", {}, 0},
        {"the most frequent hold the longest", {{8, 100}, {8, 50}, {8, 50}, {10, 60}}, 8},
        {"else the largest total", {{8, 10}, {8, 10}, {8, 10}, {12, 100}, {12, 5}, {6, 40}}, 12},
        {"a tie on the count goes to the smaller", {{10, 100}, {10, 100}, {8, 100}, {8, 100}}, 8},
        {"a tie on the total goes to the smaller", {{6, 10}, {6, 10}, {6, 10}, {12, 60}, {12, 60}, {8, 120}}, 8},
        {"20 mils and more are no traces", {{20, 100}, {20, 100}, {5, 10}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t y = 0;
        for (const Line& l : c.lines) {
            // The aperture index is -1, so the line carries its own width and the table's pens
            // play no part in the result.
            DrawAttr attr{layer, -1, 0x80, l.width * kMil};
            ListHead* v = vtx_list_new();
            vtx_append(v, 0, y, 0);
            vtx_append(v, l.length * kMil, y, 0);
            itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
            y += 100 * kMil;
        }
        EXPECT_EQ(d2f_typical_trace_width(state), c.width * kMil);
        while (Item* it = itm_first(dsn_item_list(state)))
            itm_delete(state, dsn_item_list(state), it, 1);
    }
    // lines of NC data layers do not count
    layer->type = 21;
    stroke(0, 0, 100 * kMil, 0, kTrace);
    EXPECT_EQ(d2f_typical_trace_width(state), 0);
}

TEST_F(DrawToFlash, AutomaticFilterIsCutAtItsField)
{
    // Six characters plus 74 make 80, far more than the field holds. The width checked next to it
    // shows that the overlong text did not disturb its neighbour.
    const std::string filter = "10:20," + std::string(74, '3');
    cmd_macro_exec(state, 10501, 200 * kMil, 200 * kMil, 15 * kMil, kTol, 0, filter.c_str());
    EXPECT_EQ(std::string(d2f_auto_job()->filter), filter.substr(0, 29));
    EXPECT_EQ(d2f_auto_job()->min_width, 15 * kMil);
    cmd_macro_exec(state, 10624, 1, 0, 7, 0, 0, nullptr);
    // The arguments are taken as on or off and not as bits: the 7 in third place sets only the
    // third guide, 4, and the 0 in second place leaves 2 out.
    EXPECT_EQ(d2f_auto_job()->guides, 1 | 4);
    cmd_macro_exec(state, 10500, 0, 0, 1, 1, 0, nullptr);
    EXPECT_EQ(d2f_auto_job()->exclude_flashes, 0);
    EXPECT_EQ(d2f_auto_job()->ignore_single, 1);
    EXPECT_EQ(d2f_auto_job()->view_all, 1);
}

}  // namespace
