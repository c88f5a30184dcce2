// The pin violation check of a fixture (collisions of probe shafts, plate
// breakouts between holes, the modes, the summary), the fixture check before
// an export, the error navigator with its zoom, and the toolbar's "Check".
#include <algorithm>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kVnMil = 12700;

std::vector<std::string> vn_boxes(std::size_t from)
{
    std::vector<std::string> out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t k = from; k < log.size(); ++k)
        if (log[k].kind == "box")
            out.push_back(log[k].caption + "|" + log[k].text);
    return out;
}

class TfViolations : public design_test::StartedDesign {
public:
    ::Fixture* top = nullptr;
    ::Fixture* bottom = nullptr;
    ListHead* defs = nullptr;
    std::size_t from = 0;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        tf_rule_defaults(state, tf_rule_of(state));
        defs = tf_rule_probe_defs(tf_rule_of(state));
        top = tf_top_fixture(state);
        bottom = tf_bottom_fixture(state);
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        // a 20-mil shaft with a 0.2-mil air gap, and one with a 40-mil shaft
        def(1, 20 * kVnMil, 2540);
        def(2, 40 * kVnMil, 0);
        from = plat::ui_log().size();
    }
    void TearDown() override
    {
        tf_errnav_close_window(state);
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        tf_rule_defaults(state, tf_rule_of(state));
        design_test::StartedDesign::TearDown();
    }
    void def(int id, std::int32_t shaft, std::int32_t airgap)
    {
        ProbeDef* d = tf_pindef_new();
        d->id = id;
        d->type = 3;
        d->shaftdia = shaft;
        d->airgap = airgap;
        tf_pindef_append(defs, d);
    }
    // a vertical pin at (x, y) whose box is its 20-mil shaft, with one hole
    // of that diameter in plate 1
    ProbePin* pin(::Fixture* f, int id, std::int32_t x, std::int32_t y, int pindef = 1,
                  std::int32_t hole = 20 * kVnMil)
    {
        ProbePin* p = tf_pin_new();
        p->id = id;
        p->side = f->side;
        p->pindef_id = pindef;
        p->tip_x = p->top_x = x;
        p->tip_y = p->top_y = y;
        const std::int32_t r = hole / 2;
        const std::int32_t box[4] = {x - r, y + r, x + r, y - r};
        tf_pin_set_bbox(p, box);
        PinHole* h = tf_pinhole_new();
        h->plate_id = 1;
        h->x = x;
        h->y = y;
        h->diameter = hole;
        tf_pinhole_append(p->holes, h);
        slist_append(&f->probes, p);
        return p;
    }
    void plates(::Fixture* f, int count, std::int32_t breakout = 6 * kVnMil)
    {
        for (int k = 0; k < count; ++k) {
            FixturePlate* p = tf_plate_new();
            p->id = k + 1;
            p->type = 1;
            p->thick = 250 * kVnMil;
            p->breakout = breakout;
            tf_plate_append(&f->plates, p);
        }
    }
    FixtureError* error(::Fixture* f, int type, int pin1, int pin2)
    {
        FixtureError* e = tf_error_new();
        e->type = type;
        e->pin1 = pin1;
        e->pin2 = pin2;
        tf_error_append(&f->errors, e);
        return e;
    }
};

// The worked rows: shafts touching at 20.1 mil, apart at 20.2; holes
// breaking out up to 26 mil; the mode picks the tests; missing data never
// faults.
TEST_F(TfViolations, PairTestsByDistanceAndMode)
{
    plates(top, 4);
    struct Case {
        const char* name;
        std::int32_t dx;  // centre distance, database units
        int def_b;        // definition of the second pin
        int mode;
        int expected;
    };
    const Case cases[] = {
        {"collide at 20.1 mil", 255270, 1, 0, kTfPairCollision},
        {"clear at 20.2 mil", 256540, 1, 0, kTfPairNone},
        {"no definition never collides", 100, 9, 0, kTfPairNone},
        {"breakout at 26 mil", 26 * kVnMil, 1, 1, kTfPairBreakout},
        {"no breakout one unit further", 26 * kVnMil + 1, 1, 1, kTfPairNone},
        {"mode 1 tests only the breakout", 255270, 1, 1, kTfPairBreakout},
        {"mode 2 reports the collision of a pair that also breaks out", 255270, 1, 2, kTfPairCollision},
        {"mode 2 falls back to breakout", 26 * kVnMil, 1, 2, kTfPairBreakout},
        {"the larger shaft reaches further", 30 * kVnMil, 2, 0, kTfPairCollision},
        {"unknown mode finds nothing", 100, 1, 5, kTfPairNone},
    };
    for (const Case& c : cases) {
        ProbePin* a = pin(top, 1, 0, 0);
        ProbePin* b = pin(top, 2, c.dx, 0, c.def_b, c.def_b == 2 ? 40 * kVnMil : 20 * kVnMil);
        EXPECT_EQ(tf_pair_check(defs, a, b, &top->plates, c.mode), c.expected) << c.name;
        tf_pins_clear(state, &top->probes);
    }
    // a hole in a plate that no longer exists is skipped
    ProbePin* a = pin(top, 1, 0, 0);
    ProbePin* b = pin(top, 2, 10 * kVnMil, 0);
    static_cast<PinHole*>(a->holes->first)->plate_id = 7;
    static_cast<PinHole*>(b->holes->first)->plate_id = 7;
    EXPECT_EQ(tf_pair_breakout(a, b, &top->plates), kTfPairNone);
}

// A pin leaning over to another's top collides in space though the tips
// are 300 mil apart; standing upright there it does not.
TEST_F(TfViolations, CollisionFollowsTheAxesNotTheTips)
{
    plates(top, 4);
    ProbePin* a = pin(top, 1, 0, 0);
    ProbePin* b = pin(top, 2, 300 * kVnMil, 0);
    b->top_x = 0;
    const std::int32_t box[4] = {-10 * kVnMil, 10 * kVnMil, 310 * kVnMil, -10 * kVnMil};
    tf_pin_set_bbox(b, box);
    EXPECT_EQ(tf_pair_collision(defs, a, b, tf_plates_total_thick(&top->plates)), kTfPairCollision);
    b->top_x = 300 * kVnMil;
    EXPECT_EQ(tf_pair_collision(defs, a, b, tf_plates_total_thick(&top->plates)), kTfPairNone);
}

// A run refills the error list, reports each pair once with the union of
// the boxes, switches the violation display on and shows the summary; one
// pin finds nothing; the fixture check answers whether errors remain.
TEST_F(TfViolations, CheckFillsTheErrorsAndShowsTheSummary)
{
    plates(bottom, 4);
    error(bottom, 1, 98, 99);  // from an earlier run
    pin(bottom, 1, 0, 0);
    pin(bottom, 2, 255270, 0);        // collides with 1 (and breaks out)
    pin(bottom, 3, 1000 * kVnMil, 0);   // alone
    pin(bottom, 4, 1024 * kVnMil, 0);   // breaks out with 3, shafts apart
    bottom->view.show_violation = 0;
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Bottom Fixture", plat::kDefaultButton);
    EXPECT_EQ(tf_check_violations(state, bottom, 2), 1);
    std::vector<std::string> expected{"Bottom Fixture|Total violations:2  Plate breakout:1  probe collision:1"};
    EXPECT_EQ(vn_boxes(from), expected);
    EXPECT_EQ(bottom->view.show_violation, 1);
    auto* e = static_cast<FixtureError*>(bottom->errors.first);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 2);
    EXPECT_EQ(e->pin1, 1);
    EXPECT_EQ(e->pin2, 2);
    EXPECT_EQ(e->bbox[0], -10 * kVnMil);
    EXPECT_EQ(e->bbox[2], 255270 + 10 * kVnMil);
    EXPECT_EQ(e->bbox[1], 10 * kVnMil);
    EXPECT_EQ(e->bbox[3], -10 * kVnMil);
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(e->next->type, 1);
    EXPECT_EQ(e->next->pin1, 3);
    EXPECT_EQ(e->next->pin2, 4);
    EXPECT_EQ(e->next->next, nullptr);

    // the same pins checked before an export
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Bottom Fixture", plat::kDefaultButton);
    EXPECT_EQ(tf_fixture_check(state, bottom), 1);

    // one pin: nothing, and the check answers no errors
    plates(top, 4);
    pin(top, 1, 0, 0);
    from = plat::ui_log().size();
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Top Fixture", plat::kDefaultButton);
    EXPECT_EQ(tf_fixture_check(state, top), 0);
    expected = {"Top Fixture|No violations found"};
    EXPECT_EQ(vn_boxes(from), expected);
}

// The zoom is the union of the two pins' boxes grown by three times its
// larger side.
TEST_F(TfViolations, ZoomFramesBothPinsWithThreeTimesTheLargerSide)
{
    pin(top, 1, 0, 0);
    pin(top, 2, 100 * kVnMil, 0);
    FixtureError* e = error(top, 2, 1, 2);
    ASSERT_EQ(tf_error_zoom(state, top, e), 1);
    ViewRecord v{};
    view_save(state, &v);
    // union: 120 x 20 mil centred at (50, 0); grown by 360 mil each way
    EXPECT_EQ(v.cx, 50 * kVnMil);
    EXPECT_EQ(v.cy, 0);
    const double w = 840.0 * kVnMil, h = 740.0 * kVnMil;
    EXPECT_GE(v.width, w - 1);
    EXPECT_GE(v.height, h - 1);
    EXPECT_TRUE(std::abs(v.width - w) <= 1 || std::abs(v.height - h) <= 1) << v.width << " " << v.height;
    std::int32_t box[4];
    rec_words3_6(box, nullptr);
    EXPECT_EQ(box[0] | box[1] | box[2] | box[3], 0);
    e->bbox[2] = 77;
    rec_words3_6(box, e);
    EXPECT_EQ(box[2], 77);
    // a pin id that is gone: nothing
    e->pin2 = 9;
    EXPECT_EQ(tf_error_zoom(state, top, e), 0);
}

void vn_click(plat::HWND dlg, int id)
{
    plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(id, plat::BN_CLICKED),
                      reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(dlg, id)));
}

bool vn_enabled(plat::HWND dlg, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)); }

std::string vn_combo_items(plat::HWND dlg)
{
    std::string out;
    const int n = int(plat::SendDlgItemMessage(dlg, kTfEnSide, plat::CB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k) {
        char text[32] = "";
        plat::SendDlgItemMessage(dlg, kTfEnSide, plat::CB_GETLBTEXT, plat::WPARAM(k),
                                 reinterpret_cast<plat::LPARAM>(text));
        out += std::string(k ? "," : "") + text;
    }
    return out;
}

ViewRecord vn_view(AppState* s)
{
    ViewRecord v{};
    view_save(s, &v);
    return v;
}

// With errors on the bottom fixture only, "Bottom" is the one choice and is
// browsed at once; First and Next step through the errors, an error whose
// pins are gone leaves the view, Next disables itself at the end; a list
// emptied while the navigator is open ends the stepping.
TEST_F(TfViolations, NavigatorStepsThroughOneFixturesErrors)
{
    pin(bottom, 1, 0, 0);
    pin(bottom, 2, 100 * kVnMil, 0);
    pin(bottom, 3, 500 * kVnMil, 0);
    error(bottom, 1, 1, 2);
    error(bottom, 2, 7, 8);
    error(bottom, 2, 2, 3);
    ASSERT_EQ(tf_errnav_open(state), 1);
    plat::HWND dlg = tf_errnav_window();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(vn_combo_items(dlg), "Bottom");
    EXPECT_EQ(frame_ui::item_text(dlg, kTfEnBreakouts), "1");
    EXPECT_EQ(frame_ui::item_text(dlg, kTfEnCollisions), "2");
    EXPECT_FALSE(vn_enabled(dlg, kTfEnNext));

    vn_click(dlg, kTfEnFirst);
    EXPECT_TRUE(vn_enabled(dlg, kTfEnNext));
    EXPECT_EQ(vn_view(state).cx, 50 * kVnMil);
    vn_click(dlg, kTfEnNext);  // pins 7 and 8 are gone: the view stays
    EXPECT_EQ(vn_view(state).cx, 50 * kVnMil);
    EXPECT_TRUE(vn_enabled(dlg, kTfEnNext));
    vn_click(dlg, kTfEnNext);
    EXPECT_EQ(vn_view(state).cx, 300 * kVnMil);
    vn_click(dlg, kTfEnNext);
    EXPECT_FALSE(vn_enabled(dlg, kTfEnNext));

    // the errors cleared under the navigator: Next finds none
    vn_click(dlg, kTfEnFirst);
    tf_errors_clear(&bottom->errors);
    vn_click(dlg, kTfEnNext);
    EXPECT_FALSE(vn_enabled(dlg, kTfEnNext));
    EXPECT_EQ(vn_view(state).cx, 50 * kVnMil);

    // Close forgets the window once the main window closes it
    vn_click(dlg, kTfEnClose);
    EXPECT_EQ(tf_errnav_window(), nullptr);
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
        plat::DispatchMessage(&msg);
    EXPECT_FALSE(plat::IsWindow(dlg));
}

// Both sides with errors are both offered and chosen by their names; with no
// errors anywhere the navigator closes itself.
TEST_F(TfViolations, NavigatorOffersTheSidesWithErrors)
{
    error(top, 1, 1, 2);
    error(bottom, 2, 1, 2);
    error(bottom, 2, 3, 4);
    ASSERT_EQ(tf_errnav_open(state), 1);
    plat::HWND dlg = tf_errnav_window();
    EXPECT_EQ(vn_combo_items(dlg), "Top,Bottom");
    EXPECT_EQ(frame_ui::item_text(dlg, kTfEnBreakouts), "1");
    EXPECT_EQ(frame_ui::item_text(dlg, kTfEnCollisions), "0");
    plat::SendDlgItemMessage(dlg, kTfEnSide, plat::CB_SETCURSEL, 1, 0);
    plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(kTfEnSide, plat::CBN_SELCHANGE), 0);
    EXPECT_EQ(frame_ui::item_text(dlg, kTfEnBreakouts), "0");
    EXPECT_EQ(frame_ui::item_text(dlg, kTfEnCollisions), "2");
    tf_errnav_close_window(state);
    EXPECT_FALSE(plat::IsWindow(dlg));

    tf_errors_clear(&top->errors);
    tf_errors_clear(&bottom->errors);
    EXPECT_EQ(tf_errnav_open(state), 0);
    EXPECT_EQ(tf_errnav_window(), nullptr);
}

// "Check" without pins says so and opens nothing; with pins and no findings
// it shows each summary and opens nothing; with findings the navigator
// opens. The toolbar code is back to 0 afterwards.
TEST_F(TfViolations, ToolbarCheckRunsBothFixtures)
{
    plat::expect_box("Please place test probes before running check", plat::kDefaultButton);
    EXPECT_EQ(tf_tool_check(state), 1);
    EXPECT_EQ(tf_errnav_window(), nullptr);

    plates(top, 4);
    plates(bottom, 4);
    pin(top, 1, 0, 0);
    pin(bottom, 1, 0, 0);
    pin(bottom, 2, 500 * kVnMil, 0);
    from = plat::ui_log().size();
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Top Fixture", plat::kDefaultButton);
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Bottom Fixture", plat::kDefaultButton);
    EXPECT_EQ(tf_tool_check(state), 1);
    std::vector<std::string> expected{"Top Fixture|No violations found", "Bottom Fixture|No violations found"};
    EXPECT_EQ(vn_boxes(from), expected);
    EXPECT_EQ(tf_errnav_window(), nullptr);

    pin(bottom, 3, 510 * kVnMil, 0);
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Top Fixture", plat::kDefaultButton);
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_box("Bottom Fixture", plat::kDefaultButton);
    EXPECT_EQ(tf_tool_check(state), 1);
    ASSERT_NE(tf_errnav_window(), nullptr);
    EXPECT_EQ(vn_combo_items(tf_errnav_window()), "Bottom");
    EXPECT_EQ(state->window->tool_code, 0);
}

}  // namespace
