// Drop pins: the summary counts and the unprobed test points left, the
// choice of fixture for thru points, the deflection allowance by angle and
// by offset, the grid point preference, the preference dialog and the
// toolbar button; the unprobed test point navigator's First and Next.
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kDpMil = 12700;
constexpr int kDpAperture = 10;  // a round 40-mil pad

std::vector<std::string> dp_log(std::size_t from, const char* kind)
{
    std::vector<std::string> out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t k = from; k < log.size(); ++k)
        if (log[k].kind == kind)
            out.push_back(log[k].kind == "box" ? log[k].caption + "|" + log[k].text : log[k].text);
    return out;
}

std::string dp_summary(int top_only, int bottom_only, int thru, int top, int bottom)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Drop Pin Summary|Total Test Pt: %d. \n-------- \nTop Only Test Pt: %d, Bottom Only Test Pt: %d, "
                  "Thru Test Pt: %d. \n-------- \nTotal Fixture Probe: %d \n-------- \nTop Side Fixture Probes: %d, "
                  "Bottom Side Fixture Probe: %d.",
                  top_only + bottom_only + thru, top_only, bottom_only, thru, top + bottom, top, bottom);
    return text;
}

class TfDropPins : public design_test::StartedDesign {
public:
    ::Fixture* top = nullptr;
    ::Fixture* bottom = nullptr;
    FixtureRule* rule = nullptr;
    NetRec* net = nullptr;
    std::size_t from = 0;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        rule = tf_rule_of(state);
        tf_rule_defaults(state, rule);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kDpAperture, 1, 40 * kDpMil, 0, 0.0, nullptr, nullptr),
                  kDpAperture);
        ProbeDef* d = tf_pindef_new();
        d->id = 1;
        d->type = 3;
        d->padmax = 100 * kDpMil;
        d->shaftdia = 20 * kDpMil;
        d->maxdeflection = 10.0;
        d->maxdeflection_dist = 100 * kDpMil;
        tf_pindef_append(&rule->probe_defs, d);
        rule->use_defl_angle = 2;
        top = tf_top_fixture(state);
        bottom = tf_bottom_fixture(state);
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        stack(top, 4);
        stack(bottom, 4);
        net = net_create(state, net_list(state), "N1");
        from = plat::ui_log().size();
    }
    void TearDown() override
    {
        tf_unprobed_close_window(state);
        state->command->macro_running = 0;
        tf_droppin_pref_set(0);
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        tf_rule_defaults(state, rule);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // plates of 250 mil over a 2-inch square, the last one the grid plate,
    // and a 100-mil grid laid out on demand
    void stack(::Fixture* f, int count)
    {
        for (int k = 0; k < count; ++k) {
            FixturePlate* p = tf_plate_new();
            p->id = k + 1;
            p->type = k + 1 == count ? 2 : 3;
            p->thick = 250 * kDpMil;
            tf_plate_set_dimension(p, 0, 2000 * kDpMil, 2000 * kDpMil, 0);
            tf_plate_append(&f->plates, p);
        }
        FixtureGrid* g = tf_grid_new();
        tf_grid_set_spacing(g, 100 * kDpMil, 100 * kDpMil);
        tf_grid_append(&f->grids, g);
    }
    TestPoint* point(NetRec* n, int side, int x_mil, int y_mil)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(n));
        tp->x = x_mil * kDpMil;
        tp->y = tp->obj_y = y_mil * kDpMil;
        tp->obj_x = tp->x + tp->id;  // points on one spot stay apart in the list
        tp->side = side;
        tp->probed_side = 3;
        tp->aperture = kDpAperture;
        tp->objcode = 1;
        tp->net = n;
        tp_add(state, net_test_points(n), tp);
        return tp;
    }
    ProbePin* probe(::Fixture* f, int index)
    {
        auto* p = static_cast<ProbePin*>(f->probes.first);
        for (; p && index > 0; --index)
            p = p->next;
        return p;
    }
    // the meters of a run: both grids' reset walks, then the run's own
    void expect_meters()
    {
        for (int k = 0; k < 3; ++k)
            plat::expect_dialog("MeterDlgBox", {});
    }
};

// Counts by side on two usable fixtures: probed points count for the side
// that probes them (a thru point probed from neither side not at all), a
// point off the grid stays unprobed and opens the navigator; the errors are
// emptied and a drilled fixture is marked as given new probes. A second run
// places nothing.
TEST_F(TfDropPins, SummaryCountsAndASecondRunPlacesNone)
{
    TestPoint* a = point(net, 1, 1010, 1000);
    point(net, 2, 500, 500);
    TestPoint* c = point(net, 3, 1500, 1500);
    TestPoint* d = point(net, 1, 300, 300);
    d->probed = 5;
    d->probed_side = 1;
    TestPoint* e = point(net, 3, 700, 700);
    e->probed = 6;
    e->probed_side = 3;
    point(net, 1, 5000, 5000);  // beyond the plates
    FixtureError* old = tf_error_new();
    tf_error_append(&top->errors, old);
    top->drilled = 2;

    expect_meters();
    plat::expect_box("Drop Pin Summary", plat::kDefaultButton);
    EXPECT_EQ(tf_drop_pins(state, 0), 1);
    EXPECT_EQ(dp_log(from, "box"), std::vector<std::string>{dp_summary(3, 1, 2, 3, 1)});
    EXPECT_EQ(top->errors.first, nullptr);
    EXPECT_EQ(top->drilled, 1);
    EXPECT_EQ(bottom->drilled, 0);
    ASSERT_EQ(tf_pin_count(&top->probes), 2);
    ASSERT_EQ(tf_pin_count(&bottom->probes), 1);
    ProbePin* pa = probe(top, 0);
    EXPECT_EQ(pa->id, 1);
    EXPECT_EQ(pa->side, 1);
    EXPECT_EQ(pa->pindef_id, 1);
    EXPECT_EQ(pa->tip_x, 1010 * kDpMil);
    EXPECT_EQ(pa->top_x, 1000 * kDpMil);
    EXPECT_EQ(pa->top_y, 1000 * kDpMil);
    EXPECT_STREQ(pa->net_name, "N1");
    EXPECT_EQ(pa->testpt_id, a->id);
    int holes = 0;
    for (auto* h = static_cast<PinHole*>(pa->holes->first); h; h = h->next)
        ++holes;
    EXPECT_EQ(holes, 4);
    EXPECT_EQ(a->probed, 1);
    EXPECT_EQ(a->probed_side, 1);
    EXPECT_EQ(c->probed, 2);
    EXPECT_EQ(c->probed_side, 1);
    ASSERT_NE(tf_unprobed_window(), nullptr);
    EXPECT_EQ(frame_ui::item_text(tf_unprobed_window(), kTfUpCount), "Number of Test Points not being probed: 2");

    from = plat::ui_log().size();
    expect_meters();
    plat::expect_box("Drop Pin Summary", plat::kDefaultButton);
    EXPECT_EQ(tf_drop_pins(state, 0), 1);
    EXPECT_EQ(dp_log(from, "box"), std::vector<std::string>{dp_summary(3, 1, 2, 3, 1)});
    EXPECT_EQ(tf_pin_count(&top->probes), 2);
    EXPECT_EQ(tf_pin_count(&bottom->probes), 1);
}

// Without nets every count is zero and no navigator opens; without a usable
// fixture the run says so and places nothing.
TEST_F(TfDropPins, NoNetsAndNoUsableFixture)
{
    net_remove_all(state, net_list(state), 1);
    expect_meters();
    plat::expect_box("Drop Pin Summary", plat::kDefaultButton);
    EXPECT_EQ(tf_drop_pins(state, 0), 1);
    EXPECT_EQ(dp_log(from, "box"), std::vector<std::string>{dp_summary(0, 0, 0, 0, 0)});
    EXPECT_EQ(tf_unprobed_window(), nullptr);

    net = net_create(state, net_list(state), "N1");
    point(net, 1, 1000, 1000);
    tf_pindefs_clear(&rule->probe_defs);
    plat::expect_box("Please make sure fixture plates and test probes are defined.", plat::kDefaultButton);
    EXPECT_EQ(tf_drop_pins(state, 0), 0);
    EXPECT_EQ(top->probes.first, nullptr);
}

// A thru point goes to the bottom fixture only when the top one is unusable;
// a usable top fixture that refuses the point leaves it unprobed, though the
// bottom one could take it.
TEST_F(TfDropPins, ThruPointsTryTheBottomOnlyWithoutAUsableTop)
{
    state->command->macro_running = 1;
    TestPoint* tp = point(net, 3, 1000, 1000);
    tf_plate_remove(&top->plates, static_cast<FixturePlate*>(top->plates.first));  // three plates left
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_dialog("MeterDlgBox", {});
    EXPECT_EQ(tf_drop_pins(state, 0), 1);
    EXPECT_EQ(tp->probed_side, 2);
    EXPECT_EQ(tf_pin_count(&bottom->probes), 1);
    EXPECT_EQ(top->probes.first, nullptr);

    // a usable top fixture whose 1-inch grid leaves the point 707 mil off,
    // though the bottom's 100-mil grid has a point right on it
    TestPoint* far = point(net, 3, 1500, 1500);
    tf_fixture_clear(state, top);
    stack(top, 4);
    tf_grid_set_spacing(static_cast<FixtureGrid*>(top->grids.first), 1000 * kDpMil, 1000 * kDpMil);
    expect_meters();
    EXPECT_EQ(tf_drop_pins(state, 0), 1);
    EXPECT_EQ(far->probed, 0);
    EXPECT_EQ(tf_pin_count(&bottom->probes), 1) << "the bottom fixture was not tried";
}

// The allowance is T × tan(MAXDEFLECTION) in angle mode and
// MAXDEFLECTION_DIST in offset mode; a point 30 mil from its grid point
// under a 1000-mil stack.
TEST_F(TfDropPins, DeflectionByAngleAndByOffset)
{
    auto* def = static_cast<ProbeDef*>(rule->probe_defs.first);
    ASSERT_EQ(tf_fixture_ready_probes(state, top), 1);
    const std::int64_t thick = tf_plates_total_thick(&top->plates);
    ASSERT_EQ(thick, 1000 * kDpMil);
    struct Case {
        const char* name;
        int mode;
        double degrees;
        int dist_mil;
        int placed;
    };
    const Case cases[] = {
        {"1 degree: 17.5 mil", 1, 1.0, 100, 0},
        {"2 degrees: 34.9 mil", 1, 2.0, 0, 1},
        {"offset 29 mil", 2, 45.0, 29, 0},
        {"offset 30 mil", 2, 0.0, 30, 1},
    };
    for (const Case& c : cases) {
        rule->use_defl_angle = c.mode;
        def->maxdeflection = c.degrees;
        def->maxdeflection_dist = c.dist_mil * kDpMil;
        TestPoint* tp = point(net, 1, 1030, 1000);
        EXPECT_EQ(tf_drop_pin_for_tp(state, tp, top, thick, 1), c.placed) << c.name;
        EXPECT_EQ(tp->probed != 0, c.placed == 1) << c.name;
    }
}

// Preference 0 gives the second of two points near one grid point the next
// free grid point; preference 1 lets them share it.
TEST_F(TfDropPins, PreferenceDecidesWhetherPointsShareAGridPoint)
{
    ASSERT_EQ(tf_fixture_ready_probes(state, top), 1);
    const std::int64_t thick = tf_plates_total_thick(&top->plates);
    for (int pref : {0, 1}) {
        tf_pins_clear(state, &top->probes);
        tf_grid_reset_assignments(state, top);
        TestPoint* a = point(net, 1, 1010, 1000);
        TestPoint* b = point(net, 1, 1020, 1000);
        ASSERT_EQ(tf_drop_pin_for_tp(state, a, top, thick, pref), 1);
        ASSERT_EQ(tf_drop_pin_for_tp(state, b, top, thick, pref), 1);
        EXPECT_EQ(probe(top, 0)->top_x, 1000 * kDpMil) << pref;
        EXPECT_EQ(probe(top, 1)->top_x, pref == 0 ? 1100 * kDpMil : 1000 * kDpMil) << pref;
        EXPECT_EQ(probe(top, 1)->id, 2);
    }
}

// Every test point needs a definition: one of a feature no type accepts
// fails the cover.
TEST_F(TfDropPins, DefinitionsMustCoverEveryTestPoint)
{
    point(net, 1, 1000, 1000);
    EXPECT_EQ(tf_probe_defs_cover_test_points(state), 1);
    point(net, 1, 1100, 1000)->objcode = 5;
    EXPECT_EQ(tf_probe_defs_cover_test_points(state), 0);
}

// The dialog shows the current preference with its explanation, changes the
// text with the choice, stores it on OK and keeps it on Cancel; the toolbar
// button posts "bn_droppin@" with it and the pins are dropped.
TEST_F(TfDropPins, PreferenceDialogAndToolbarButton)
{
    std::string shown, chosen;
    plat::expect_dialog("TFDRPPINPREF_DLG",
                        {plat::ui::call([&](plat::HWND dlg) {
                             shown = frame_ui::item_text(dlg, kTfDpText);
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kTfDpMultiple), plat::BST_CHECKED);
                         }),
                         plat::ui::click(kTfDpDeflections),
                         plat::ui::call([&](plat::HWND dlg) { chosen = frame_ui::item_text(dlg, kTfDpText); }),
                         plat::ui::click(kTfDpCancel)});
    EXPECT_EQ(tf_droppin_pref_run(state), 0);
    EXPECT_EQ(shown, "the closest unassigned grid point will be selected.");
    EXPECT_EQ(chosen, "the closest grid point will be selected, regardless of multiple assignments.");
    EXPECT_EQ(tf_droppin_pref(), 0);

    point(net, 1, 1000, 1000);
    plat::expect_dialog("TFDRPPINPREF_DLG", {plat::ui::click(kTfDpDeflections), plat::ui::click(kTfDpOk)});
    expect_meters();
    plat::expect_box("Drop Pin Summary", plat::kDefaultButton);
    EXPECT_EQ(tf_tool_drop_pins(state), 1);
    EXPECT_EQ(tf_droppin_pref(), 1);
    EXPECT_EQ(dp_log(from, "macro"), std::vector<std::string>{"bn_droppin@ 1"});
    EXPECT_EQ(tf_pin_count(&top->probes), 1);
    EXPECT_EQ(state->window->tool_code, 0);
}

// First and Next walk the unprobed points in net and list order, Next
// disables itself after the last, First starts over; a point removed while
// shown ends the walk instead of reaching freed memory.
TEST_F(TfDropPins, UnprobedNavigatorStepsThroughTheNets)
{
    NetRec* second = net_create(state, net_list(state), "N2");
    point(net, 1, 100, 100);
    point(net, 1, 200, 200)->probed = 1;
    point(net, 1, 300, 300);
    point(second, 2, 400, 400);
    ASSERT_EQ(tf_unprobed_cmd(state), 1);
    plat::HWND dlg = tf_unprobed_window();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(frame_ui::item_text(dlg, kTfUpCount), "Number of Test Points not being probed: 3");
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTfUpNext)));
    auto click = [&](int id) {
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(id, plat::BN_CLICKED), 0);
        ViewRecord v{};
        view_save(state, &v);
        return v.cx / kDpMil;
    };
    EXPECT_EQ(click(kTfUpFirst), 100);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTfUpNext)));
    EXPECT_EQ(click(kTfUpNext), 300);
    EXPECT_EQ(click(kTfUpNext), 400);
    EXPECT_EQ(click(kTfUpNext), 400);
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTfUpNext)));
    EXPECT_EQ(click(kTfUpFirst), 100);
    ViewRecord v{};
    view_save(state, &v);
    EXPECT_GE(std::max(v.width, v.height), 4 * tf_rule_tp_size(rule) - 1) << "a square of twice the size each way";

    // the shown point deleted: Next finds none
    tp_delete_no_undo(state, net_test_points(net), static_cast<TestPoint*>(net_test_points(net)->first));
    click(kTfUpNext);
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTfUpNext)));

    // every point probed: First shows nothing, Next stays disabled; the count 0 is shown
    for (NetRec* n : {net, second})
        for (auto* tp = static_cast<TestPoint*>(net_test_points(n)->first); tp; tp = tp->next)
            tp->probed = 9;
    ASSERT_EQ(tf_unprobed_cmd(state), 1);
    dlg = tf_unprobed_window();
    EXPECT_EQ(frame_ui::item_text(dlg, kTfUpCount), "Number of Test Points not being probed: 0");
    click(kTfUpFirst);
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kTfUpNext)));
}

}  // namespace
