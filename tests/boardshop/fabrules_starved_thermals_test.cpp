// Starved thermals on a negative plane: thermal reliefs (outer 1,000,000,
// inner 600,000, ties on the diagonals) flashed on a plane layer, some with
// a round clearance of 300,000 planted over one tie. The runs find exactly
// the blocked flashes, by object kind; the rotation fix turns them until the
// check passes; the dialog, the window picks and the parameter sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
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

#include "design_fixture.h"
#include "frame_ui_fixture.h"
#include "test_tools.h"

namespace {

constexpr int kStThermal = 20;    // the thermal relief, ties at 45 + k x 90 degrees
constexpr int kStClear = 21;      // a round clearance of 300,000
constexpr std::int32_t kStTie = 354000;  // a point on the 45-degree tie, outside the ring, per axis

class StarvedThermals : public design_test::StartedDesign {
protected:
    LayerRec* plane = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        err_free_all(state);
        starved_params_free();
        starved_thermals_reset_settings();
        state->command->macro_running = 0;
        state->current_editor = kEditorCam;
        for (int n = 0; n < 4; ++n)
            if (LayerRec* other = lyr_find(state->current_list, n))
                other->status = 1;
        plane = layer(1, 2);
        ASSERT_GE(apt_table_set_from_params(state->apertures, kStThermal, 5, 1000000, 600000, 0.0, nullptr, nullptr),
                  0);
        ASSERT_GE(apt_table_set_from_params(state->apertures, kStClear, 1, 300000, 0, 0.0, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        err_close_panel(state);
        err_free_all(state);
        starved_params_free();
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
    PadNode* pad(std::int32_t x, std::int32_t y, int index = kStThermal, LayerRec* on = nullptr)
    {
        return pad_create(state, dsn_pad_list(state), x, y, on ? on : plane, index, nullptr, 1);
    }
    // a thermal with a clearance over its first tie
    PadNode* starved(std::int32_t x, std::int32_t y)
    {
        pad(x + kStTie, y + kStTie, kStClear);
        return pad(x, y);
    }
    // the live entries of list 4: "x y kind state" (the box's centre)
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        ErrorRec* first = err_list_head(4)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                out.push_back(std::to_string((e->min_x + e->max_x) / 2) + " " + std::to_string((e->min_y + e->max_y) / 2) +
                              " " + std::to_string(e->fix_kind) + " " + std::to_string(e->fix_state));
        std::sort(out.begin(), out.end());
        return out;
    }
    Padstack* stack(int dcode)
    {
        Padstack* ps = pst_list_append_new(state->padstack_tables[0]);
        ps->layer_set = -1;
        pst_set_layer_dcode(ps, plane, dcode);
        return ps;
    }
    int meters()
    {
        int n = 0;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.name == "MeterDlgBox")
                ++n;
        return n;
    }
};

std::vector<std::string> st_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// The found flashes are exactly the blocked ones; a pad wins over a via at
// one place; an Off plane is checked only with all planes chosen.
TEST_F(StarvedThermals, TheBlockedFlashesAreFoundByKind)
{
    starved(0, 0);
    pad(3000000, 0);  // not blocked
    starved(0, 3000000);
    via_create(state, dsn_via_list(state), 0, 3000000, stack(kStThermal), nullptr);
    pad(6000000, kStTie, kStClear);  // a blocked via alone
    Via* via = via_create(state, dsn_via_list(state), 6000000 - kStTie, 0, stack(kStThermal), nullptr);
    plat::expect_box("Found 3 Starved Thermals!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 3);
    EXPECT_EQ(entries(), (std::vector<std::string>{"0 0 1 1", "0 3000000 1 1", "5646000 0 2 1"}));
    ASSERT_NE(via, nullptr);
    const ErrorRec* e = err_list_head(4)->first;
    EXPECT_EQ(e->owner, plane);
    EXPECT_EQ(e->detail, 1) << "the run's parameter set";
    EXPECT_EQ(e->fix_extra, -1);
    EXPECT_EQ(e->max_x - e->min_x, 1000000) << "the flash's box";
    // the plane Off: not checked, its entries kept; with all planes chosen
    // it is checked again
    plane->status = 1;
    plat::expect_box("There are no negative plane layers to check!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 0, 0), 0);
    EXPECT_EQ(err_count(4), 3);
    state->command->macro_running = 1;
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 3);
    EXPECT_EQ(err_count(4), 3);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The fix turns the thermal by 45 degrees first and keeps the aperture it
// made; the check then finds nothing. A thermal no angle frees stays and
// every aperture made for it leaves the table, one that existed stays.
TEST_F(StarvedThermals, RotationFixKeepsTheFirstPassingAngle)
{
    PadNode* p = starved(0, 0);
    const std::int32_t old_id = pad_assign_id(state, p);
    const int free_index = apt_table_first_free(state->apertures);
    const int layers = lyr_max_number(state->current_list);
    plat::expect_box("Fixed 1 of the 1 Starved Thermals found!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 1), 1);
    ASSERT_EQ(err_count(4), 1);
    const ErrorRec* e = err_list_head(4)->first;
    EXPECT_EQ(e->fix_state, 2);
    EXPECT_EQ(e->fix_kind, 1);
    EXPECT_EQ(e->fix_extra, kStThermal);
    PadNode* fixed = pad_find_by_id_in_editor(state, e->fix_target);
    ASSERT_NE(fixed, nullptr);
    EXPECT_NE(fixed->pad_id, old_id);
    EXPECT_EQ(fixed->x, 0);
    EXPECT_EQ(fixed->y, 0);
    ASSERT_EQ(fixed->dcode, free_index) << "one aperture made and kept";
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, fixed->dcode)), 5);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(state->apertures, fixed->dcode)), 45.0);
    EXPECT_NE(apt_table_first_free(state->apertures), free_index);
    EXPECT_EQ(lyr_max_number(state->current_list), layers) << "the scratch layer is gone";
    plat::expect_box("Found 0 Starved Thermals!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(StarvedThermals, AFixNoAngleFreesLeavesTheTableAsItWas)
{
    // a clearance over the whole relief: no rotation keeps a tie
    ASSERT_GE(apt_table_set_from_params(state->apertures, 22, 1, 1400000, 0, 0.0, nullptr, nullptr), 0);
    pad(0, 0, 22);
    PadNode* p = pad(0, 0);
    // the thermal turned by 22.5 degrees is in the table already
    ASSERT_GE(apt_table_set_from_params(state->apertures, 23, 5, 1000000, 600000, 22.5, nullptr, nullptr), 0);
    const int highest = apt_table_highest(state->apertures);
    const int free_index = apt_table_first_free(state->apertures);
    plat::expect_box("Fixed 0 of the 1 Starved Thermals found!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 1), 1);
    ASSERT_EQ(err_count(4), 1);
    EXPECT_EQ(err_list_head(4)->first->fix_state, 0);
    EXPECT_EQ(err_list_head(4)->first->fix_target, 0);
    EXPECT_EQ(p->dcode, kStThermal) << "the pad is unchanged";
    EXPECT_EQ(apt_table_highest(state->apertures), highest) << "the apertures made for the attempt are gone";
    EXPECT_EQ(apt_table_first_free(state->apertures), free_index);
    ASSERT_NE(apt_table_get(state->apertures, 23), nullptr);
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, 23)), 5) << "the existing one stays";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Component pins: a padstack pin is kind 3, a surface pin lying at the
// place (found first) kind 4; the fix gives a padstack pin a padstack with
// the turned thermal on the plane, and the check then passes.
TEST_F(StarvedThermals, ComponentPinsAreKindsThreeAndFour)
{
    FootprintDef footprint{};
    std::strcpy(footprint.name, "U");
    Padstack* thermal = stack(kStThermal);
    // placed at (x, y): the pin at (100,000, 0) of the footprint lands on
    // (x + 100,000, y)
    auto part = [&](std::int32_t x, std::int32_t y, bool surface_first) {
        ListHead pins{};
        if (surface_first)
            pin_create(state, &pins, nullptr, 100000, 0, 1, kStThermal, 0, "1");
        pin_create(state, &pins, thermal, 100000, 0, 2, -1, 0, "2");
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, x, y, 0.0, 0, &pins, nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        pad(x + 100000 + kStTie, y + kStTie, kStClear);
        return c;
    };
    Component* through = part(0, 0, false);
    part(3000000, 0, true);
    ASSERT_NE(through, nullptr);
    plat::expect_box("Found 2 Starved Thermals!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 2);
    EXPECT_EQ(entries(), (std::vector<std::string>{"100000 0 3 1", "3100000 0 4 1"}));

    // the fix, on the padstack pin alone
    cmp_delete(state, dsn_component_list(state), cmp_next(through), 0);
    auto* pin = static_cast<CompPin*>(cmp_pins(through)->first);
    ASSERT_NE(pin, nullptr);
    plat::expect_box("Fixed 1 of the 1 Starved Thermals found!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 1), 1);
    ASSERT_EQ(err_count(4), 1);
    const ErrorRec* e = err_list_head(4)->first;
    EXPECT_EQ(e->fix_kind, 3);
    EXPECT_EQ(e->fix_state, 2);
    EXPECT_NE(e->fix_target, 0);
    EXPECT_EQ(e->fix_target, pin->pin_id);
    ASSERT_NE(pin_padstack(pin), thermal) << "a padstack with the turned thermal";
    EXPECT_EQ(e->fix_extra, pst_number(pin_padstack(pin)));
    Aperture* turned = apt_table_get(state->apertures, pst_dcode_of_layer(pin_padstack(pin), plane));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(apt_type(turned), 5);
    EXPECT_DOUBLE_EQ(apt_rotation(turned), 45.0);
    plat::expect_box("Found 0 Starved Thermals!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Round clearances of 300,000 on the ring of a large thermal (outer
// 4,000,000, inner 3,600,000: ties 200,000 wide, 11.25 degrees apart
// 370,000 on the ring) block one tie at every angle of the series but the
// last: the fix goes
// through all seven and keeps 78.75 degrees; the six apertures made for
// the rejected angles leave the table.
TEST_F(StarvedThermals, TheFixTriesEveryAngleUpTo78Point75)
{
    constexpr int kLarge = 24;
    ASSERT_GE(apt_table_set_from_params(state->apertures, kLarge, 5, 4000000, 3600000, 0.0, nullptr, nullptr), 0);
    PadNode* p = pad(0, 0, kLarge);
    // the ties of the thermal turned by each angle lie at 45 + angle + k x 90
    // degrees; one clearance on the ring's middle on one of them, away from the
    // ties at 33.75 + k x 90 that the last angle gives
    for (double at : {225.0, 0.0, 112.5, 67.5, 191.25, 236.25, 258.75}) {
        const double r = at * M_PI / 180;
        pad(std::int32_t(std::lround(1900000 * std::cos(r))), std::int32_t(std::lround(1900000 * std::sin(r))),
            kStClear);
    }
    const int free_index = apt_table_first_free(state->apertures);
    plat::expect_box("Fixed 1 of the 1 Starved Thermals found!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 1), 1);
    ASSERT_EQ(err_count(4), 1);
    const ErrorRec* e = err_list_head(4)->first;
    EXPECT_EQ(e->fix_state, 2);
    PadNode* fixed = pad_find_by_id_in_editor(state, e->fix_target);
    ASSERT_NE(fixed, nullptr);
    EXPECT_NE(fixed, p);
    EXPECT_DOUBLE_EQ(apt_rotation(apt_table_get(state->apertures, fixed->dcode)), 78.75);
    EXPECT_EQ(fixed->dcode, free_index + 6) << "made after the six rejected ones";
    for (int k = free_index; k < fixed->dcode; ++k)
        EXPECT_EQ(apt_table_entry_defined(state->apertures, k), 0) << "the rejected one at " << k << " left the table";
    plat::expect_box("Found 0 Starved Thermals!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Small clearances (40,000) on the ring of the fixture's thermal: a
// candidate's thermal on the scratch layer replaces the one tested before
// it, and each check sees only its own (a stale index of the deleted one
// was read). No angle frees every tie here.
TEST_F(StarvedThermals, EachCandidateIsCheckedWithItsOwnThermal)
{
    constexpr int kDot = 24;
    ASSERT_GE(apt_table_set_from_params(state->apertures, kDot, 1, 40000, 0, 0.0, nullptr, nullptr), 0);
    PadNode* p = pad(0, 0);
    for (double at : {225.0, 0.0, 112.5, 67.5, 191.25, 236.25, 258.75}) {
        const double r = at * M_PI / 180;
        pad(std::int32_t(std::lround(400000 * std::cos(r))), std::int32_t(std::lround(400000 * std::sin(r))), kDot);
    }
    const int free_index = apt_table_first_free(state->apertures);
    plat::expect_box("Fixed 0 of the 1 Starved Thermals found!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 10, 1, 0, 1, 1), 1);
    ASSERT_EQ(err_count(4), 1);
    EXPECT_EQ(err_list_head(4)->first->fix_state, 0);
    EXPECT_EQ(p->dcode, kStThermal);
    EXPECT_EQ(apt_table_first_free(state->apertures), free_index);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Equal percentage and index share a set; a change adds the next id at the
// front.
TEST_F(StarvedThermals, RunsShareParameterSetsByValue)
{
    starved(0, 0);
    state->command->macro_running = 1;
    struct Run {
        int percent, min_ties, detail;
    };
    const Run runs[] = {{50, 0, 1}, {50, 0, 1}, {60, 0, 2}, {60, 4, 3}, {50, 0, 1}};
    for (const Run& r : runs) {
        mc_starved_thermals_layer(state, r.percent, 1, r.min_ties, 1, 0);
        ASSERT_EQ(err_count(4), 1);
        EXPECT_EQ(err_list_head(4)->first->detail, r.detail) << r.percent << " " << r.min_ties;
    }
    std::vector<int> ids;
    for (StarvedThermalParams* s = starved_params_first(); s; s = s->next)
        ids.push_back(s->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));
}

// 50 results without fixing show no meter of their own; 51 do.
TEST_F(StarvedThermals, TheRecordingMeterShowsFromFiftyOneResults)
{
    for (int i = 0; i < 50; ++i)
        starved(i * 1500000, 0);
    state->command->macro_running = 1;
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 50);
    EXPECT_EQ(meters(), 1) << "the layer's preparation only";
    starved(0, 3000000);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 51);
    EXPECT_EQ(meters(), 3) << "the preparation and the recording";
}

// No plane at all: the message and no dialog.
TEST_F(StarvedThermals, ADesignWithoutPlanesGivesTheMessage)
{
    plane->type = 1;
    plat::expect_box("There are no negative plane layers to check!", plat::IDOK);
    state->command->id = 1004;
    cmd_starved_thermals(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// No rule database could be built: the run stops with the memory text and
// leaves no scratch layer behind.
TEST_F(StarvedThermals, NoRuleDatabaseStopsWithTheMemoryText)
{
    int layers = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        ++layers;
    dff_db_inject_failure(1);
    plat::expect_box(msg_status_text(7), plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 1), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(err_list_head(4)->first, nullptr);
    int after = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        ++after;
    EXPECT_EQ(after, layers);
    dff_db_inject_failure(0);
}

// The dialog's refusals with their focus; OK on the entire layer posts the
// run with the five options.
TEST_F(StarvedThermals, DialogRefusesAndPostsTheLayerRun)
{
    using namespace plat::ui;
    for (const char* text : {"0", "101", "x"}) {
        SCOPED_TRACE(text);
        int focus = 0;
        plat::expect_dialog("STARVED_THERMALS_INIT",
                            {type(5001, text), click(5010),
                             call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }), click(5011)});
        plat::expect_box("Tie width percentage must be between 1 and 100!", plat::IDOK);
        EXPECT_EQ(starved_thermals_dialog(state), 5011);
        EXPECT_EQ(focus, 5001);
    }
    // the only plane Off, "On Negative Plane Layers": refused, focus on 5006
    plane->status = 1;
    int focus = 0;
    plat::expect_dialog("STARVED_THERMALS_INIT",
                        {click(5010), call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }),
                         click(5011)});
    plat::expect_box("There are no negative plane layers to check!", plat::IDOK);
    EXPECT_EQ(starved_thermals_dialog(state), 5011);
    EXPECT_EQ(focus, 5006);
    plane->status = 0;
    // defaults: 50, "Every", fix and delete on; no entries, no Control Panel
    std::string percent;
    int index = -1;
    bool panel = true;
    starved(0, 0);
    plat::expect_dialog("STARVED_THERMALS_INIT",
                        {call([&](plat::HWND dlg) {
                             percent = frame_ui::item_text(dlg, 5001);
                             index = int(plat::SendDlgItemMessage(dlg, 5002, plat::CB_GETCURSEL, 0, 0));
                             panel = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5009));
                         }),
                         type(5001, "60"), select(5002, 4), check(5003, false), click(5010)});
    plat::expect_box("Found 1 Starved Thermals!", plat::IDOK);
    state->command->id = 1004;
    cmd_starved_thermals(state, 0, 0, 0);
    EXPECT_EQ(percent, "50");
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(panel);
    EXPECT_EQ(st_posted(), (std::vector<std::string>{"starved_thermals_layer2@ 60 1 4 0 0"}));
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(err_count(4), 1);
    EXPECT_NE(err_panel_window(4), nullptr) << "errors recorded: the panel opens";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A window pick posts the window run; the window form searches the last
// pick, the layer form everything.
TEST_F(StarvedThermals, WindowPickSearchesTheLastPick)
{
    using namespace plat::ui;
    starved(0, 0);
    starved(3000000, 0);
    state->session->select_mode = 0x40;
    plat::expect_dialog("STARVED_THERMALS_INIT", {check(5003, false), click(5008), click(5010)});
    state->command->id = 1004;
    cmd_starved_thermals(state, 0, 0, 0);
    EXPECT_EQ(state->session->select_mode, 0x80);
    EXPECT_EQ(state->command->done, 0);
    plat::expect_box("Found 1 Starved Thermals!", plat::IDOK);
    cmd_starved_thermals(state, 2000000, -1000000, 1);
    cmd_starved_thermals(state, 4000000, 1000000, 1);
    EXPECT_EQ(st_posted(), (std::vector<std::string>{"starved_thermals_window2@ 50 1 0 0 0"}));
    EXPECT_EQ(entries(), (std::vector<std::string>{"3000000 0 1 1"}));
    cmd_starved_thermals(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->select_mode, 0x40);
    state->command->macro_running = 1;
    EXPECT_EQ(mc_starved_thermals_window(state, 50, 1, 0, 0, 0), 1) << "the last pick again";
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 0, 0), 2);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// With entries in list 4 the dialog's Control Panel opens the panel of the
// list and ends the command.
TEST_F(StarvedThermals, ControlPanelOpensThePanelAndEnds)
{
    using namespace plat::ui;
    err_append(4, plane, 1, 1, 1, 0, 1, 2, 3, 4, 1, -1);
    err_set_list(4);
    state->session->select_mode = 0x40;
    plat::expect_dialog("STARVED_THERMALS_INIT", {click(5009)});
    state->command->id = 1004;
    cmd_starved_thermals(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_NE(err_panel_window(4), nullptr);
    EXPECT_EQ(state->session->select_mode, 0x40);
    EXPECT_EQ(st_posted(), std::vector<std::string>{}) << "no run";
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
