// Acid traps on small boards: a copper square of 2,000,000 (157 mils) with a
// sharp notch from its top edge (30 degrees, 750,000 deep, tip at
// (1,000,000, 1,250,000)) on a Top layer; the run's maximum size 8 mils. The run through
// the rule database and its messages; the fill against shapely's closing of
// the copper; the fill's refusals (two pads apart, two copper pieces apart),
// its net and its composite target; the dialog and the window picks of the
// command.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "fabrules/dff_database.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "checks_shape_util.h"
#include "design_fixture.h"
#include "frame_ui_fixture.h"
#include "poly_test_util.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kAtTip = 1250000;
constexpr std::int32_t kAtSize = 101600;  // the run's maximum size (w), 8 mils
constexpr int kAtRound = 10;              // a round aperture for the pads, 400,000

// the notched square's outline
std::vector<DbPoint> at_notched_square()
{
    const auto h = std::int32_t(std::lround(750000 * std::tan(15 * M_PI / 180)));
    return {{0, 0},          {2000000, 0},        {2000000, 2000000}, {1000000 + h, 2000000},
            {1000000, kAtTip}, {1000000 - h, 2000000}, {0, 2000000}};
}

// "x y x y ...;" per polygon Item of the layer in the list, outline only
std::string at_polys(ListHead* items, LayerRec* layer)
{
    std::ostringstream out;
    for (auto* it = items ? static_cast<Item*>(items->first) : nullptr; it; it = it->next)
        if (it->kind == kItemPoly && it->layer == layer)
            out << poly_test::coords(it->u.poly.vertices) << ";";
    return out.str();
}

// shapely: the copper before (polygons) and after (with the added ones);
// prints the area the fill adds, the closing's notch area near the trap
// box, and the number of pieces before and after
const char* const kAtOracle = R"PY(
import sys
from shapely.geometry import Polygon, box
from shapely.ops import unary_union
def polys(text):
    out = []
    for part in text.split(';'):
        v = [int(t) for t in part.split()]
        if len(v) >= 6:
            out.append(Polygon(list(zip(v[0::2], v[1::2]))).buffer(0))
    return unary_union(out)
lines = open(sys.argv[1]).read().split('\n')
before, after = polys(lines[0]), polys(lines[1])
w = float(lines[2])
tb = [float(t) for t in lines[3].split()]
b2 = box(tb[0] - w / 2, tb[3] - w / 2, tb[2] + w / 2, tb[1] + w / 2)
g = before.intersection(b2)
closing = g.buffer(w, join_style=2).buffer(-w, join_style=2).difference(g)
parts = getattr(closing, 'geoms', [closing])
notch = unary_union([p for p in parts if p.intersects(b2)])
count = lambda g: len(getattr(g, 'geoms', [g])) if not g.is_empty else 0
print(after.area - before.area, notch.area, count(before), count(after))
)PY";

class AcidTrap : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        err_free_all(state);
        acid_trap_params_free();
        acid_trap_reset_settings();
        state->command->macro_running = 0;
        state->current_editor = kEditorCam;
        top = layer(0, 0);
        for (int n = 1; n < 4; ++n)
            if (LayerRec* other = lyr_find(state->current_list, n))
                other->status = 1;
        ASSERT_GE(apt_table_set_from_params(state->apertures, kAtRound, 1, 400000, 0, 0.0, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        state->settings->composite_view = 0;
        err_close_panel(state);
        err_free_all(state);
        acid_trap_params_free();
        apt_table_reset(state->apertures);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    Item* polygon(const std::vector<DbPoint>& pts, LayerRec* on, NetRec* net = nullptr)
    {
        const DrawAttr attr{on, -1, 0, 0};
        return itm_add_poly(state, net ? net_items(net) : dsn_item_list(state), chk_test::points_list(pts), &attr, 1,
                            0, net, 1);
    }
    // the live entries of list 0: "detail state target?"
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        ErrorRec* first = err_list_head(0)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                out.push_back(std::to_string(e->detail) + " " + std::to_string(e->fix_state) +
                              (e->fix_target ? " target" : ""));
        return out;
    }
    void params(int remove_old, int fix)
    {
        cmd_macro_post(state, 11007, kAtSize, 45, 1, remove_old, fix, "");
    }
    // the oracle's numbers for the copper before and now
    std::vector<double> oracle(const std::string& before, const Box& trap, std::int32_t w)
    {
        std::ostringstream in;
        in << before << "\n"
           << at_polys(dsn_item_list(state), top) << at_polys(extra_items, top) << "\n"
           << w << "\n"
           << trap.minx << " " << trap.maxy << " " << trap.maxx << " " << trap.miny << "\n";
        return poly_test::oracle(kAtOracle, in.str());
    }
    ListHead* extra_items = nullptr;
};

// Remove-old off finds only what is new; on, every trap again; fixing fills
// the trap with the closing's notch (shapely) and Undo takes it back.
TEST_F(AcidTrap, RunMessagesFillAndUndo)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    ASSERT_NE(polygon(at_notched_square(), top), nullptr);
    const std::string before = at_polys(dsn_item_list(state), top);
    struct Step {
        const char* name;
        int remove_old, fix;
        const char* message;
        std::vector<std::string> entries;
    };
    const Step steps[] = {
        {"first run", 1, 0, "Found 1 new Acid Traps!", {"1 1"}},
        {"again, keeping the old", 0, 0, "Found no new Acid Traps!", {"1 1"}},
        {"again, removing the old", 1, 0, "Found 1 new Acid Traps!", {"1 1"}},
        {"fixing", 1, 1, "Fixed 1 of 1 Acid Traps found!", {"1 2 target"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        params(s.remove_old, s.fix);
        plat::expect_box(s.message, plat::IDOK);
        mc_acid_trap_layer(state);
        EXPECT_EQ(entries(), s.entries);
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    const ErrorRec* e = err_list_head(0)->first;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fix_kind, 5);
    EXPECT_EQ(e->fix_target, static_cast<Item*>(dsn_item_list(state)->last)->id);
    const Box trap{e->min_x, e->max_y, e->max_x, e->min_y};
    const std::vector<double> o = oracle(before, trap, kAtSize);
    ASSERT_EQ(o.size(), 4u);
    EXPECT_GT(o[1], 0) << "the closing has a notch at the trap";
    EXPECT_NEAR(o[0], o[1], 0.1 * o[1]) << "the fill covers the closing's notch";
    EXPECT_EQ(o[3], o[2]) << "no pieces joined";
    const std::int32_t fill_id = e->fix_target;
    undo_replay_back(state);
    EXPECT_EQ(dsn_item_list(state)->count, 1) << "Undo removes the fill";
    EXPECT_NE(static_cast<Item*>(dsn_item_list(state)->last)->id, fill_id);
}

// shapely: the closing of the copper near the trap box grown by w / 2 with
// round and with mitred corners; prints the area the fill added, the round
// closing's notch area and the mitred one's
const char* const kAtStyleOracle = R"PY(
import sys
from shapely.geometry import Polygon, box
from shapely.ops import unary_union
def polys(text):
    return unary_union([Polygon(list(zip(v[0::2], v[1::2]))).buffer(0)
                        for v in ([int(t) for t in p.split()] for p in text.split(';')) if len(v) >= 6])
lines = open(sys.argv[1]).read().split('\n')
before, after = polys(lines[0]), polys(lines[1])
w = float(lines[2])
tb = [float(t) for t in lines[3].split()]
b2 = box(tb[0] - w / 2, tb[3] - w / 2, tb[2] + w / 2, tb[1] + w / 2)
def notch(style):
    closing = before.buffer(w, join_style=style).buffer(-w, join_style=style).difference(before)
    return sum(p.area for p in getattr(closing, 'geoms', [closing]) if not p.is_empty and p.intersects(b2))
print(after.area - before.area, notch(1), notch(2))
)PY";

// A slot wider than 2w closes nowhere with square corners; with round ones
// the closing rounds its inner corners. Without a pad the square style goes
// first, finds nothing near the slot's bottom, and the round style fills
// the corners.
TEST_F(AcidTrap, TheSecondCornerStyleFillsWhatTheFirstLeaves)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    ASSERT_NE(polygon({{0, 0}, {2000000, 0}, {2000000, 2000000}, {1200000, 2000000}, {1200000, 1250000},
                       {800000, 1250000}, {800000, 2000000}, {0, 2000000}},
                      top),
              nullptr);
    const std::string before = at_polys(dsn_item_list(state), top);
    const Box trap{800000, 1300000, 1200000, 1250000};
    std::int32_t target = 0;
    ASSERT_EQ(acid_trap_fill_layer(state, top, kAtSize, &trap, &target), 1);
    EXPECT_EQ(target, static_cast<Item*>(dsn_item_list(state)->last)->id);
    std::ostringstream in;
    in << before << "\n"
       << at_polys(dsn_item_list(state), top) << "\n"
       << kAtSize << "\n"
       << trap.minx << " " << trap.maxy << " " << trap.maxx << " " << trap.miny << "\n";
    const std::vector<double> o = poly_test::oracle(kAtStyleOracle, in.str());
    ASSERT_EQ(o.size(), 3u);
    EXPECT_LT(o[2], 1.0) << "square corners close nothing here";
    EXPECT_GT(o[1], 0.2 * kAtSize * double(kAtSize)) << "round corners fill the slot's two inner corners";
    EXPECT_NEAR(o[0], o[1], 0.1 * o[1]) << "the fill is the round closing's";
}

// No rule database could be built: each kind's run stops with the memory
// text under its title instead of a count, and lists nothing.
TEST_F(AcidTrap, NoRuleDatabaseStopsWithTheMemoryText)
{
    ASSERT_NE(polygon(at_notched_square(), top), nullptr);
    params(1, 0);
    for (int (*run)(AppState*) : {mc_acid_trap_layer, mc_sliver_layer}) {
        dff_db_inject_failure(1);
        plat::expect_box(msg_status_text(7), plat::IDOK);
        EXPECT_EQ(run(state), 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        dff_db_inject_failure(0);
    }
    EXPECT_EQ(err_list_head(0)->first, nullptr);
    EXPECT_EQ(err_list_head(1)->first, nullptr);
}

// The fill on a layer: what it refuses and whose net it takes. Each case
// has a layer of its own.
TEST_F(AcidTrap, FillRefusesJoinsAndTakesThePadsNet)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    struct Case {
        const char* name;
        std::vector<std::vector<DbPoint>> polygons;
        std::vector<std::pair<DbPoint, NetRec*>> pads;
        Box trap;
        int made;
        NetRec* net;
    };
    // two copper bars meeting at a sharp angle, 25,000 apart at their tips
    const std::vector<DbPoint> left{{0, 0}, {987500, 1000000}, {987500, 2000000}, {0, 2000000}};
    const std::vector<DbPoint> right{{2000000, 0}, {2000000, 2000000}, {1012500, 2000000}, {1012500, 1000000}};
    const Case cases[] = {
        {"a notch touching one pad takes its net", {at_notched_square()}, {{{1000000, 1100000}, a}},
         Box{900000, 1500000, 1100000, 1250000}, 1, a},
        {"two pads of different nets 30,000 apart: refused", {}, {{{750000, 1000000}, a}, {{1180000, 1000000}, b}},
         Box{900000, 1100000, 1050000, 900000}, 0, nullptr},
        {"two pads of one net 30,000 apart: refused too", {}, {{{750000, 1000000}, a}, {{1180000, 1000000}, a}},
         Box{900000, 1100000, 1050000, 900000}, 0, nullptr},
        {"two copper pieces apart: refused", {left, right}, {}, Box{950000, 1500000, 1050000, 1000000}, 0, nullptr},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerRec* on = layer(number++, 0);
        for (const auto& p : c.polygons)
            ASSERT_NE(polygon(p, on), nullptr);
        for (const auto& [at, net] : c.pads)
            ASSERT_NE(pad_create(state, dsn_pad_list(state), at.x, at.y, on, kAtRound, net, 1), nullptr);
        // the closing finds a notch at the trap: only the refusal keeps it out
        Box b2 = c.trap;
        geo_box_grow(&b2, kAtSize / 2, kAtSize / 2);
        PEGeom* copper = pe_layer_area_simple(state, on, &b2);
        ASSERT_NE(copper, nullptr);
        pe_delete_geom(copper);
        const int items_a = net_items(a)->count, items = dsn_item_list(state)->count;
        std::int32_t target = -1;
        EXPECT_EQ(acid_trap_fill_layer(state, on, kAtSize, &c.trap, &target), c.made);
        on->status = 1;
        if (!c.made) {
            EXPECT_EQ(target, 0);
            EXPECT_EQ(dsn_item_list(state)->count, items) << "the design is unchanged";
            EXPECT_EQ(net_items(a)->count, items_a);
            continue;
        }
        ASSERT_EQ(net_items(c.net)->count, items_a + 1) << "the fill joins the pad's net";
        EXPECT_EQ(target, static_cast<Item*>(net_items(c.net)->last)->id);
    }
}

// A composite ending in a clear layer: the question, Cancel refuses; under
// playback a dark Graphic layer is added and takes the fill.
TEST_F(AcidTrap, CompositeEndingInAClearLayer)
{
    LayerRec* clear = layer(1, 4);
    ASSERT_NE(polygon(at_notched_square(), top), nullptr);
    Composite* c = comp_get_or_create(comp_list(state), 0);
    comp_append_layer(c, top, 1, 0);
    comp_append_layer(c, clear, -1, 0);
    const Box trap{900000, 1800000, 1100000, 1250000};
    const int layers = lyr_max_number(state->current_list);
    std::int32_t target = -1;
    plat::expect_box("Acid trap fixes are positive data, the last layer of this composite is negative.\n\n"
                     "Add a positive layer or cancel fix?",
                     plat::IDCANCEL);
    EXPECT_EQ(acid_trap_fill_composite(state, c, kAtSize, &trap, &target), 0);
    EXPECT_EQ(target, 0);
    EXPECT_EQ(comp_layer_count(c), 2);
    EXPECT_EQ(lyr_max_number(state->current_list), layers);

    state->command->macro_running = 1;
    EXPECT_EQ(acid_trap_fill_composite(state, c, kAtSize, &trap, &target), 1);
    ASSERT_EQ(comp_layer_count(c), 3);
    LayerRec* added = c->last->layer;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->number, layers + 1);
    EXPECT_EQ(lyr_type(added), 4);
    EXPECT_EQ(comp_layer_polarity(c->last), 1);
    auto* fill = static_cast<Item*>(dsn_item_list(state)->last);
    EXPECT_EQ(fill->layer, added);
    EXPECT_EQ(target, fill->id);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Composite view on: the run converts the current composite into its
// composite layer and finds the trap there, owned by the composite; a clear
// layer cutting the notch away leaves none; a window about the notch finds
// it too.
TEST_F(AcidTrap, CompositeRunsFindTheTrapInTheComposite)
{
    ASSERT_NE(polygon(at_notched_square(), top), nullptr);
    LayerRec* cut = layer(1, 4);
    state->settings->composite_view = 1;
    state->settings->composite_id = 0;
    Composite* c = comp_get_or_create(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    struct Case {
        const char* name;
        bool clear_cut, window;
        const char* message;
        int found;
    };
    const Case cases[] = {
        {"the composite of the copper layer", false, false, "Found 1 new Acid Traps!", 1},
        {"a window about the notch", false, true, "Found 1 new Acid Traps!", 1},
        {"a clear layer cutting the notch away", true, false, "Found no new Acid Traps!", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        comp_free_layers(c);
        comp_append_layer(c, top, 1, 0);
        if (k.clear_cut) {
            ASSERT_NE(polygon({{-100000, 1100000}, {2100000, 1100000}, {2100000, 2100000}, {-100000, 2100000}, {-100000, 1100000}}, cut),
                      nullptr);
            comp_append_layer(c, cut, -1, 0);
        }
        params(1, 0);
        plat::expect_box(k.message, plat::IDOK);
        const int found = k.window ? trap_sliver_window(state, kAcidTrapRun, 800000, 1100000, 1200000, 2100000)
                                   : mc_acid_trap_layer(state);
        EXPECT_EQ(found, k.found);
        ASSERT_EQ(err_count(0), k.found);
        if (k.found) {
            const ErrorRec* e = err_list_head(0)->first;
            EXPECT_EQ(e->owner, c);
            EXPECT_GE(e->min_y, kAtTip - 50);
            EXPECT_LE(e->max_y, 2000000);
            EXPECT_LT(e->min_x, 1000000);
            EXPECT_GT(e->max_x, 1000000);
        }
        EXPECT_EQ(plat::unexpected_report(), "");
    }
}

// The dialog's refusals, each with its focus; OK passes the settings on.
TEST_F(AcidTrap, DialogRefusalsAndTheSettingsPassedOn)
{
    using namespace plat::ui;
    struct Case {
        const char* name;
        std::vector<plat::UiAction> setup;
        const char* message;  // null: accepted
        int focus;
    };
    const Case cases[] = {
        {"angle 0", {type(1003, "0")}, "Maximum angle must be greater than 0 and less than 90 degrees!", 1001},
        {"angle 90", {type(1003, "90")}, "Maximum angle must be greater than 0 and less than 90 degrees!", 1001},
        {"size 0", {type(1001, "0")}, "Maximum size must be greater 0!", 1001},
        {"size not a number", {type(1001, "x")}, "Maximum size must be greater 0!", 1001},
        {"angle 1", {type(1003, "1")}, nullptr, 0},
        {"angle 89", {type(1003, "89")}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int focus = 0;
        std::vector<plat::UiAction> actions = c.setup;
        actions.push_back(click(1009));
        if (c.message) {
            actions.push_back(call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }));
            actions.push_back(click(1010));
            plat::expect_dialog("AcidTrapDLG", actions);
            plat::expect_box(c.message, plat::IDOK);
            EXPECT_EQ(acid_trap_dialog(state), 1010);
            EXPECT_EQ(focus, c.focus);
        } else {
            plat::expect_dialog("AcidTrapDLG", actions);
            EXPECT_EQ(acid_trap_dialog(state), 1007);
            EXPECT_EQ(trap_sliver_params()->angle, std::atoi(c.name + 6));
        }
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    // no copper layer on: the message, the focus on the check box
    top->status = 1;
    int focus = 0;
    plat::expect_dialog("AcidTrapDLG", {click(1009), call([&](plat::HWND) {
                                            focus = plat::GetDlgCtrlID(plat::GetFocus());
                                        }),
                                        click(1010)});
    plat::expect_box("No copper (electrical) layers are on, nothing to check!", plat::IDOK);
    EXPECT_EQ(acid_trap_dialog(state), 1010);
    EXPECT_EQ(focus, 1004);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The first opening's values; the copper check box in composite view; the
// Control Panel button only with entries.
TEST_F(AcidTrap, DialogShowsItsDefaultsAndStates)
{
    using namespace plat::ui;
    struct Case {
        const char* name;
        int unit;
        bool composite;
        bool entries;
        const char* size;
        bool copper_enabled, panel_enabled;
    };
    const Case cases[] = {
        {"mils", 0, false, false, "8.0", true, false},
        {"millimetres", 1, false, true, "0.2", true, true},
        {"composite view", 0, true, false, "8.0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acid_trap_reset_settings();
        err_free_all(state);
        err_set_list(0);
        if (c.entries)
            err_append(0, top, 1, 1, 1, 0, 1, 2, 3, 4, 5, 0);
        state->settings->unit_system = c.unit;
        state->settings->composite_view = c.composite ? 1 : 0;
        std::string size, angle;
        bool copper = false, copper_checked = true, panel = false;
        plat::expect_dialog("AcidTrapDLG", {call([&](plat::HWND dlg) {
                                                size = frame_ui::item_text(dlg, 1001);
                                                angle = frame_ui::item_text(dlg, 1003);
                                                copper = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1004));
                                                copper_checked = plat::IsDlgButtonChecked(dlg, 1004) != 0;
                                                panel = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1011));
                                            }),
                                            click(1010)});
        EXPECT_EQ(acid_trap_dialog(state), 1010);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(angle, "45");
        EXPECT_EQ(copper, c.copper_enabled);
        EXPECT_EQ(copper_checked, c.copper_enabled);
        EXPECT_EQ(panel, c.panel_enabled);
        state->settings->composite_view = 0;
        state->settings->unit_system = 0;
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

std::vector<std::string> at_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// OK with "Process Entire Layer" records the parameters, then the run.
TEST_F(AcidTrap, EntireLayerPostsTheParametersThenTheRun)
{
    using namespace plat::ui;
    ASSERT_NE(polygon(at_notched_square(), top), nullptr);
    plat::expect_dialog("AcidTrapDLG", {type(1001, "8"), click(1006), click(1009)});
    plat::expect_box("Found 1 new Acid Traps!", plat::IDOK);
    state->command->id = 1000;
    cmd_acidtrapdetect(state, 0, 0, 0);
    EXPECT_EQ(at_posted(), (std::vector<std::string>{"setacidtrapparms1@ 101600 45 1 1 0", "acid_trap_layer@"}));
    EXPECT_EQ(state->command->done, 1);
    EXPECT_NE(err_panel_window(0), nullptr) << "traps found: the panel opens on list 0";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Two windows in one command; the right button steps back, then ends it.
TEST_F(AcidTrap, WindowPicksTwoWindowsAndTheRightButton)
{
    using namespace plat::ui;
    ASSERT_NE(polygon(at_notched_square(), top), nullptr);
    state->session->select_mode = 0x40;
    state->ready = 1;  // the status line shows the prompts
    plat::expect_dialog("AcidTrapDLG", {type(1001, "8"), click(1006), click(1008), click(1009)});
    state->command->id = 1000;
    cmd_acidtrapdetect(state, 0, 0, 0);
    EXPECT_EQ(state->session->select_mode, 0x80);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_STREQ(state->settings->prompt, "Select Search Area (Right Button to Abort)...");
    // the first window misses the trap, the second holds it
    plat::expect_box("Found no new Acid Traps!", plat::IDOK);
    cmd_acidtrapdetect(state, 5000000, 5000000, 1);
    EXPECT_STREQ(state->settings->prompt, "Select Second Corner of Search Area...");
    cmd_acidtrapdetect(state, 5500000, 5500000, 1);
    EXPECT_EQ(state->command->sub_state, 1);
    plat::expect_box("Found 1 new Acid Traps!", plat::IDOK);
    cmd_acidtrapdetect(state, 500000, 500000, 1);
    cmd_acidtrapdetect(state, 1500000, 2250000, 1);
    EXPECT_EQ(err_count(0), 1);
    cmd_acidtrapdetect(state, -5, -5, 1);
    EXPECT_EQ(state->command->sub_state, 2);
    cmd_acidtrapdetect(state, 0, 0, 4);
    EXPECT_EQ(state->command->sub_state, 1) << "back to the first corner";
    EXPECT_EQ(state->command->done, 0);
    cmd_acidtrapdetect(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1) << "out";
    EXPECT_EQ(state->session->select_mode, 0x40) << "the selection mode restored";
    EXPECT_NE(err_panel_window(0), nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
    state->ready = 0;
}

// Clicking the check boxes toggles them: all three off, then on again.
TEST_F(AcidTrap, DialogCheckBoxesToggleWhenClicked)
{
    using namespace plat::ui;
    for (const char* posted : {"setacidtrapparms1@ 101600 45 0 0 0", "setacidtrapparms1@ 101600 45 1 1 1"}) {
        SCOPED_TRACE(posted);
        const std::size_t before = at_posted().size();
        plat::expect_dialog("AcidTrapDLG", {click(1004), click(1005), click(1006), click(1009)});
        EXPECT_EQ(acid_trap_dialog(state), 1007);
        const std::vector<std::string> now = at_posted();
        ASSERT_EQ(now.size(), before + 1);
        EXPECT_EQ(now.back(), posted);
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

// With entries in list 0 the Control Panel button opens the list's panel
// and ends the command without a run.
TEST_F(AcidTrap, ControlPanelOpensThePanelAndEnds)
{
    using namespace plat::ui;
    err_set_list(0);
    err_append(0, top, 1, 1, 1, 0, 1, 2, 3, 4, 5, 0);
    state->session->select_mode = 0x40;
    plat::expect_dialog("AcidTrapDLG", {click(1011)});
    state->command->id = 1000;
    cmd_acidtrapdetect(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_NE(err_panel_window(0), nullptr);
    EXPECT_EQ(state->session->select_mode, 0x40);
    EXPECT_EQ(at_posted(), std::vector<std::string>{});
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A negative plane: the copper is what the clearances leave, so the sharp
// tip of a clearance chevron (30 degrees, 40,000 thick) is a trap in the
// copper. With copper-only off the run finds it; the fill, positive data
// that would close the chevron's inner corner, is not offered there.
TEST_F(AcidTrap, NegativePlaneTrapIsTheClearancesWedge)
{
    top->status = 1;
    LayerRec* plane = layer(1, 2);
    const std::vector<DbPoint> notch = at_notched_square();
    constexpr std::int32_t kInner = 155000;  // the inner corner above the tip
    const auto h = std::int32_t(std::lround((750000 - kInner) * std::tan(15 * M_PI / 180)));
    ASSERT_NE(polygon({notch[3], notch[4], notch[5], {1000000 - h, 2000000}, {1000000, kAtTip + kInner},
                       {1000000 + h, 2000000}},
                      plane),
              nullptr);
    const int items = dsn_item_list(state)->count;
    struct Step {
        const char* name;
        int fix;
        const char* message;
        std::vector<std::string> entries;
    };
    const Step steps[] = {
        {"finding", 0, "Found 1 new Acid Traps!", {"1 1"}},
        {"fixing", 1, "Fixed 0 of 1 Acid Traps found!", {"1 0"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        cmd_macro_post(state, 11007, kAtSize, 45, 0, 1, s.fix, "");
        plat::expect_box(s.message, plat::IDOK);
        EXPECT_EQ(mc_acid_trap_layer(state), 1);
        EXPECT_EQ(entries(), s.entries);
        EXPECT_EQ(dsn_item_list(state)->count, items) << "nothing drawn";
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    const ErrorRec* e = err_list_head(0)->first;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->owner, plane);
    EXPECT_LE(e->min_y, kAtTip + 1000) << "at the wedge's tip";
    EXPECT_LT(e->min_x, 1000000);
    EXPECT_GT(e->max_x, 1000000);
}

}  // namespace
