// The test editors' Add commands: test points on a pad and a via with the
// refusals and the filter run's macro commands, one undo step each; fixture
// probes with the side, probed and missing-point refusals, the 762,000-unit
// pad of a via, the deflection question and undo; stiffeners inside and
// outside the fixture; the commands on a fixture that is not ready.
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

namespace {

// Coordinates and sizes are integers with 12700 units to the mil, so the 762,000 units named in
// the header are 60 mils.
constexpr std::int32_t kAtMil = 12700;
constexpr int kAtPad = 10;    // round 60 mils
constexpr int kAtTrack = 11;  // round 20 mils
constexpr int kAtVia = 12;    // round 50 mils

// Builds a small board for the commands to click on. Net A has pads at (100, 100) and (400, 100)
// mils joined by a track, and net V has a via at (700, 700) and a pad at (1000, 700). The state
// outlives a test, so what SetUp swaps or fills in there has to be put back by TearDown.
class EditAddTestPoints : public design_test::StartedDesign {
public:
    frame_test::TempDir dir;
    ipc_test::GraphicLayers graphic;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    Padstack* stack = nullptr;
    NetRec* a = nullptr;
    NetRec* v = nullptr;
    FixtureRule* rule = nullptr;
    // Stands in for the state's own selection while a test runs. The state then points into this
    // object, so TearDown must restore saved_selection before the object goes.
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        graphic.take(state);
        top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        bottom = lyr_put_type(lyr_find(state->current_list, 1), 3);
        for (LayerRec* l : {top, bottom}) {
            l->status = 0;
            l->flash_visible = l->draw_visible = 1;
        }
        aperture(kAtPad, 60);
        aperture(kAtTrack, 20);
        aperture(kAtVia, 50);
        stack = pst_new();
        pst_set_layer_dcode(stack, top, kAtVia);
        pst_set_layer_dcode(stack, bottom, kAtVia);
        // The board is built with recording off because the tests count undo steps. With the pads
        // and nets in the journal, undo_take_back could reach past the command's own work.
        undo_set_recording(0);
        a = net_create(state, net_list(state), "A");
        v = net_create(state, net_list(state), "V");
        pad_create(state, net_pads(a), 100 * kAtMil, 100 * kAtMil, top, kAtPad, a, 1);
        pad_create(state, net_pads(a), 400 * kAtMil, 100 * kAtMil, top, kAtPad, a, 1);
        DrawAttr attr{top, kAtTrack, 0x80, -1};
        ListHead* line = vtx_list_new();
        vtx_append(line, 100 * kAtMil, 100 * kAtMil, 0);
        vtx_append(line, 400 * kAtMil, 100 * kAtMil, 0);
        itm_add_line(state, net_items(a), line, &attr, a, 1);
        via_create(state, net_vias(v), 700 * kAtMil, 700 * kAtMil, stack, v);
        pad_create(state, net_pads(v), 1000 * kAtMil, 700 * kAtMil, top, kAtPad, v, 1);
        rule = dsn_test_point_record(state);
        ASSERT_NE(rule, nullptr);
        tf_rule_defaults(state, rule);
        // This has to follow tf_rule_defaults, which fills in the same record and could overwrite
        // it.
        rule->gen_filter.end_points_only = 0;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        editor(kEditorProbe);
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT leaves its command running. It is ended here
        // while the nets and the selection it may refer to still exist.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        state->command->macro_running = 0;
        // The clearing works on the list the state points to, so it comes before the state's own
        // selection is put back.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        state->current_editor = kEditorCam;
        tp_filter_run_end();
        // The journal is emptied and recording switched off before the objects are removed, so the
        // removals below add no steps and no step is left for a deleted object.
        undo_clear_all(state);
        undo_set_recording(0);
        tf_fixture_clear(state, tf_top_fixture(state));
        tf_fixture_clear(state, tf_bottom_fixture(state));
        // The nets go before the padstack and the apertures, because V's via refers to the
        // padstack and the pads and the track refer to aperture numbers.
        net_remove_all(state, net_list(state), 1);
        pst_free(stack);
        apt_table_reset(state->apertures);
        tf_rule_defaults(state, rule);
        graphic.give_back(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Returns void because ASSERT_EQ needs that. A failure leaves this helper only, but gtest then
    // skips the test body since the fatal failure came during SetUp.
    void aperture(int index, int mils)
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, index, 1, mils * kAtMil, 0, 0.0, nullptr, nullptr),
                  index);
    }
    // The snap distance and the view options are kept per editor, so a fixture that moves to
    // another editor must call this again instead of just changing current_editor.
    void editor(int e)
    {
        state->current_editor = e;
        state->settings->snap_distance[e] = 5 * kAtMil;
        EditorViewOptions& view = state->settings->view_options[e];
        view.test_points[0] = view.test_points[1] = view.test_points[2] = 1;
    }
    // Sets the session's cursor and sends the event at the same point, so code reading either one
    // sees the same place. The farthest click, 3000 mils, is 38,100,000 units and fits an int.
    void event(int x_mil, int y_mil, int ev)
    {
        state->session->cursor_x = x_mil * kAtMil;
        state->session->cursor_y = y_mil * kAtMil;
        cmd_event(state, x_mil * kAtMil, y_mil * kAtMil, ev);
    }
    // Writes the lines to a file in the temporary directory and replays it. The same name is used
    // for each call, so a later call overwrites the earlier macro.
    void play(const std::string& lines)
    {
        const std::string path = dir.file("m.mac");
        frame_test::write_file(path, lines);
        mac_run_file(state, path.c_str(), 0, 0, 0, 0);
    }
    // Walks the chain instead of reading a stored count, so a badly linked node would show up
    // here. A null list counts as empty.
    static int count(ListHead* list)
    {
        int n = 0;
        for (auto* p = static_cast<TestPoint*>(list ? list->first : nullptr); p; p = p->next)
            ++n;
        return n;
    }
    // Serves probes and stiffeners alike, since both lists hold ProbePin nodes.
    static int pins(ListHead* list)
    {
        int n = 0;
        for (auto* p = static_cast<ProbePin*>(list ? list->first : nullptr); p; p = p->next)
            ++n;
        return n;
    }
    // the number of posted macro commands of that name since the log position
    static int posted(std::size_t from, const std::string& name)
    {
        int n = 0;
        const std::vector<plat::UiLogEntry>& log = plat::ui_log();
        // Each match adds one, as the bool converts to 1. Callers pass the log size taken before
        // the command, which leaves out older entries, and end the name with "@" so that a longer
        // command name starting the same way does not match.
        for (std::size_t k = from; k < log.size(); ++k)
            n += log[k].kind == "macro" && log[k].text.find(name) != std::string::npos;
        return n;
    }
};

TEST_F(EditAddTestPoints, APadBecomesATestPointOnceInOneUndoStep)
{
    // Set before the command starts, because the filter run is posted at the start and this option
    // is what the "singlenetextract@" line below is checked for.
    rule->gen_filter.single_point_nets = 1;
    const std::size_t from = plat::ui_log().size();
    cmd_start(state, 1169);
    ASSERT_EQ(state->command->done, 0);
    EXPECT_EQ(posted(from, "singlenetextract@"), 1);
    EXPECT_EQ(posted(from, "testpt_startcreatefil@"), 1);
    event(100, 100, kEventPoint);
    ListHead* list = net_test_points(a);
    ASSERT_EQ(count(list), 1);
    auto* tp = static_cast<TestPoint*>(list->first);
    // Ids count up from 1 within the net: this pad gets 1, and the second pad clicked further down
    // gets 2.
    EXPECT_EQ(tp->id, 1);
    EXPECT_EQ(tp->obj_x, 100 * kAtMil);
    EXPECT_EQ(tp->obj_y, 100 * kAtMil);
    EXPECT_EQ(tp->x, 100 * kAtMil);
    EXPECT_EQ(tp->side, 1);
    // A pad is recorded with object code 4 and its own aperture. The via in the next test gets
    // code 3 and aperture -1.
    EXPECT_EQ(tp->objcode, 4);
    EXPECT_EQ(tp->aperture, kAtPad);
    EXPECT_EQ(tp->probed, 0);
    // An unprobed point has probed 0 and probed_side 3. When a top probe is added in a later test,
    // both become 1.
    EXPECT_EQ(tp->probed_side, 3);
    EXPECT_EQ(tp->net, a);
    ASSERT_NE(state->selection->first, nullptr);
    EXPECT_EQ(static_cast<ItemRef*>(state->selection->first)->kind, 37);
    EXPECT_EQ(app_is_modified(state, kEditorProbe), 1);

    // The expected box is queued before the click because the command shows it while the event is
    // being handled, and the test driver must already know the answer.
    plat::expect_box("A test point already exists at this location.", plat::kDefaultButton);
    event(100, 100, kEventPoint);
    plat::expect_box("No data found at this location.", plat::kDefaultButton);
    event(2500, 2500, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(count(list), 1);
    // The two refused clicks did not end the command, so this click on A's other pad still adds a
    // point.
    event(400, 100, kEventPoint);
    EXPECT_EQ(count(list), 2);
    EXPECT_EQ(static_cast<TestPoint*>(list->last)->id, 2);

    event(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(posted(from, "testpt_endcreatefil@"), 1);
    // Two points were added, so the count goes from 2 to 1 to 0. If a refused click had left a
    // step of its own, the first undo would not lower the count.
    undo_take_back(state);
    EXPECT_EQ(count(list), 1);
    undo_take_back(state);
    EXPECT_EQ(count(list), 0);
}

TEST_F(EditAddTestPoints, AViaBecomesAThroughPointWithoutADcodeUnderAMacro)
{
    const std::size_t from = plat::ui_log().size();
    // The second click repeats the via and the third hits nothing. Played from a macro, both are
    // dropped without a box, where the same clicks by hand bring up the two messages of the test
    // above.
    play("add_testpt@\naxy@ 700, 700\naxy@ 700, 700\naxy@ 2500, 2500\nend@\n");
    EXPECT_EQ(plat::unexpected_report(), "") << "no box while a macro plays";
    ListHead* list = net_test_points(v);
    ASSERT_EQ(count(list), 1);
    auto* tp = static_cast<TestPoint*>(list->first);
    EXPECT_EQ(tp->objcode, 3);
    EXPECT_EQ(tp->aperture, -1);
    EXPECT_EQ(tp->obj_x, 700 * kAtMil);
    // During replay the command does not post the filter run's macro commands, neither at its
    // start nor at its end.
    EXPECT_EQ(posted(from, "testpt_startcreatefil@"), 0);
    EXPECT_EQ(posted(from, "testpt_endcreatefil@"), 0);
}

// Adds what the fixture editor needs: a probe and a stiffener definition, plates and a grid for
// the top fixture, and three test points. The bottom fixture is left without plates on purpose for
// the last test.
class EditAddFixtureItems : public EditAddTestPoints {
public:
    ::Fixture* topf = nullptr;
    ::Fixture* botf = nullptr;

    void SetUp() override
    {
        // The base must run first because it fetches the rule and makes the nets used here. It
        // leaves recording on, so recording is switched off again for the rest of the setup.
        EditAddTestPoints::SetUp();
        undo_set_recording(0);
        ProbeDef* d = tf_pindef_new();
        d->id = 1;
        d->type = 3;
        // The range takes pads from 50 to 100 mils, so the 60-mil pads of net A match it.
        d->padmin = 50 * kAtMil;
        d->padmax = 100 * kAtMil;
        d->shaftdia = 20 * kAtMil;
        d->maxdeflection_dist = 100 * kAtMil;
        tf_pindef_append(&rule->probe_defs, d);
        // Has id 1 like the probe above. The ids do not clash because probes and stiffeners are
        // kept in separate lists.
        ProbeDef* s = tf_pindef_new();
        s->id = 1;
        s->type = 4;
        s->shaftdia = 40 * kAtMil;
        tf_pindef_append(&rule->stiffener_defs, s);
        rule->use_defl_angle = 2;
        topf = tf_top_fixture(state);
        botf = tf_bottom_fixture(state);
        tf_fixture_clear(state, topf);
        tf_fixture_clear(state, botf);
        plates(topf);
        // One point per case: (500, 500) can be probed from the top, (800, 500) belongs to the
        // other side, and (300, 300) is a via-type point without an aperture.
        point(a, 1, 500, 500, kAtPad, 4);
        point(a, 2, 800, 500, kAtPad, 4);
        point(v, 3, 300, 300, -1, 3);
        undo_set_recording(1);
        editor(kEditorNails);
    }
    // four 250-mil plates over a 2-inch square, the last the grid plate,
    // with a 100-mil grid
    void plates(::Fixture* f)
    {
        // The plates get ids 1 to 4 and types 3, 3, 3 and 2. They cover 0 to 2000 mils in both
        // directions, so a click at (1000, 1000) is inside and one at (3000, 3000) is outside.
        for (int k = 0; k < 4; ++k) {
            FixturePlate* p = tf_plate_new();
            p->id = k + 1;
            p->type = k == 3 ? 2 : 3;
            p->thick = 250 * kAtMil;
            tf_plate_set_dimension(p, 0, 2000 * kAtMil, 2000 * kAtMil, 0);
            tf_plate_append(&f->plates, p);
        }
        FixtureGrid* g = tf_grid_new();
        // The tests click at multiples of 100 mils, which are grid points, so a pin's top can be
        // compared with the click exactly.
        tf_grid_set_spacing(g, 100 * kAtMil, 100 * kAtMil);
        tf_grid_append(&f->grids, g);
    }
    // Adds an unprobed point straight to the net without running a command. Ids are taken per net,
    // so points of different nets may share one.
    TestPoint* point(NetRec* n, int side, int x, int y, int aperture_index, int objcode)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(n));
        tp->x = tp->obj_x = x * kAtMil;
        tp->y = tp->obj_y = y * kAtMil;
        tp->side = side;
        tp->probed_side = 3;
        tp->aperture = aperture_index;
        tp->objcode = objcode;
        tp->net = n;
        tp_add(state, net_test_points(n), tp);
        return tp;
    }
    // Compares x only, which is enough because the points of one net here differ in x. Returns
    // null when none matches.
    TestPoint* at(NetRec* n, int x)
    {
        for (auto* p = static_cast<TestPoint*>(net_test_points(n)->first); p; p = p->next)
            if (p->x == x * kAtMil)
                return p;
        return nullptr;
    }
};

TEST_F(EditAddFixtureItems, AProbeRunsFromATestPointToAGridPoint)
{
    cmd_start(state, 1100);
    ASSERT_EQ(state->command->done, 0);
    const struct {
        int x, y;
        const char* box;
    } refusals[] = {
        {800, 500, "Test point side and fixture side doesn't match."},
        {1500, 1500, "No test point found at this location."},
    };
    for (const auto& r : refusals) {
        plat::expect_box(r.box, plat::kDefaultButton);
        event(r.x, r.y, kEventPoint);
        EXPECT_EQ(plat::unexpected_report(), "") << r.box;
        // A refused first click leaves sub_state at 0, still waiting for a test point.
        EXPECT_EQ(state->command->sub_state, 0) << r.box;
    }
    // The first click picks the test point and the second the grid point. Both are at the same
    // place here, so the probe stands straight and its tip and top have the same x.
    event(500, 500, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 1);
    event(500, 500, kEventPoint);
    ListHead* probes = tf_fixture_probes(topf);
    ASSERT_EQ(pins(probes), 1);
    auto* pin = static_cast<ProbePin*>(probes->first);
    TestPoint* tp = at(a, 500);
    EXPECT_EQ(pin->id, 1);
    EXPECT_EQ(pin->side, 1);
    EXPECT_EQ(pin->pindef_id, 1);
    EXPECT_EQ(pin->tip_x, 500 * kAtMil);
    EXPECT_EQ(pin->top_x, 500 * kAtMil);
    EXPECT_EQ(pin->testpt_id, tp->id);
    EXPECT_STREQ(pin->net_name, "A");
    EXPECT_EQ(tp->probed, 1);
    EXPECT_EQ(tp->probed_side, 1);
    EXPECT_NE(pin->holes, nullptr);
    EXPECT_EQ(state->command->sub_state, 0);

    plat::expect_box("This test point already been probed.", plat::kDefaultButton);
    event(500, 500, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");

    // One undo removes the pin and also clears the test point's probed mark. Were the mark to
    // stay, the point could not be probed again.
    undo_take_back(state);
    EXPECT_EQ(pins(probes), 0);
    EXPECT_EQ(tp->probed, 0);
    event(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditAddFixtureItems, AViaMatchesAsASixtyMilPadAndAFarGridPointAsks)
{
    cmd_start(state, 1100);
    // no aperture: 762,000 units, inside the definition's 50..100 mils
    event(300, 300, kEventPoint);
    ASSERT_EQ(state->command->sub_state, 1);
    // 300 mils away: beyond the 100-mil offset; Cancel adds nothing
    plat::expect_box("Maximum deflection angle exceeded, go ahead and add it?", plat::kEscape);
    // The grid point is 300 mils from the tip and the definition allows 100. After Cancel the test
    // point stays picked, which is why the next click at the same place asks again without a new
    // first click.
    event(600, 300, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(pins(tf_fixture_probes(topf)), 0);
    plat::expect_box("Maximum deflection angle exceeded, go ahead and add it?", plat::kDefaultButton);
    event(600, 300, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(pins(tf_fixture_probes(topf)), 1);
    EXPECT_EQ(static_cast<ProbePin*>(tf_fixture_probes(topf)->first)->top_x, 600 * kAtMil);
    // a definition the pad misses
    static_cast<ProbeDef*>(rule->probe_defs.first)->padmin = 70 * kAtMil;
    // The 60-mil size assumed for a via is now below the 70-mil minimum. A new point is needed
    // because the one at (300, 300) has been probed.
    TestPoint* tp = point(v, 3, 1200, 1200, -1, 3);
    (void)tp;
    // The first click accepts the point. The missing definition is reported at the second click,
    // after which the command is back to waiting for a test point.
    event(1200, 1200, kEventPoint);
    plat::expect_box("Can't find a matching probe.", plat::kDefaultButton);
    event(1200, 1200, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(state->command->sub_state, 0);
}

TEST_F(EditAddFixtureItems, StiffenersGoInsideTheFixtureOnly)
{
    cmd_start(state, 1102);
    ASSERT_EQ(current_probe_id(), 1) << "the type box shows its first entry";
    event(1000, 1000, kEventPoint);
    ListHead* stiffeners = tf_fixture_stiffeners(topf);
    ASSERT_EQ(pins(stiffeners), 1);
    auto* s = static_cast<ProbePin*>(stiffeners->first);
    EXPECT_EQ(s->pindef_id, 1);
    // A stiffener takes a single click and stands upright, so tip and top share the click's
    // position. It has no test point and no net name.
    EXPECT_EQ(s->tip_x, 1000 * kAtMil);
    EXPECT_EQ(s->top_y, 1000 * kAtMil);
    EXPECT_EQ(s->testpt_id, 0);
    EXPECT_STREQ(s->net_name, "");
    plat::expect_box("Must be inside of test fixture.", plat::kDefaultButton);
    event(3000, 3000, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    // After this command even (1500, 1500), inside the 2000-mil plates, is refused with the same
    // text, so the message does not depend on the position alone.
    cmd_macro_exec(state, 10581, 0, 0, 0, 0, 0, nullptr);
    plat::expect_box("Must be inside of test fixture.", plat::kDefaultButton);
    event(1500, 1500, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(pins(stiffeners), 1);
    undo_take_back(state);
    EXPECT_EQ(pins(stiffeners), 0);
    event(0, 0, kEventBack);
    EXPECT_EQ(current_probe_id(), 0);
}

TEST_F(EditAddFixtureItems, AFixtureWithoutPlatesPlacesNothing)
{
    // The probe and stiffener definitions exist here. The plates are what the bottom fixture
    // lacks, and that alone brings up either box.
    const struct {
        int command;
        const char* box;
    } cases[] = {
        {1101, "Please make sure fixture plates and test probes are defined."},
        {1103, "Please make sure fixture plates and stiffeners are defined."},
    };
    for (const auto& c : cases) {
        plat::expect_box(c.box, plat::kDefaultButton);
        cmd_start(state, c.command);
        EXPECT_EQ(plat::unexpected_report(), "") << c.command;
        // The box does not end the command. It stays open and ignores clicks, two of them because
        // a probe needs two, until the right button ends it.
        EXPECT_EQ(state->command->done, 0) << c.command;
        event(1000, 1000, kEventPoint);
        event(1000, 1000, kEventPoint);
        EXPECT_EQ(pins(tf_fixture_probes(botf)) + pins(tf_fixture_stiffeners(botf)), 0);
        event(0, 0, kEventBack);
        EXPECT_EQ(state->command->done, 1) << c.command;
    }
}

}  // namespace
