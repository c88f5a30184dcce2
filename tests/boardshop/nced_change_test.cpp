// The NC change commands: the selection engine's single, multiple and empty
// picks, the frame's messages and layer switch, the dialogs' tool lists, the
// three path changes as one undo step each, a macro replay that opens no
// dialog, and Change Drill Hit with its plating checks at vias and pins.
#include <cstdio>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/footprint.h"
#include "macro/macro.h"
#include "nced_change_fixture.h"
#include "nced/nced_change.h"
#include "nced/nced_select_engine.h"

namespace {

using nced_change_test::kNccMil;
using plat::HWND;
namespace ui = plat::ui;

class NcedChange : public nced_change_test::Fixture {
protected:
    void select_path(NcPath* p) { edit_sel_add(state, ref_make_nc_path(layer, p)); }
    void select_hit(NcPath* p, NcLoc* h) { edit_sel_add(state, ref_make_nc_vertex(layer, p, h)); }
    static std::vector<std::string> combo(HWND d, int id)
    {
        std::vector<std::string> out;
        const int n = int(plat::SendDlgItemMessage(d, id, plat::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            plat::SendDlgItemMessage(d, id, plat::CB_GETLBTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    NcLoc* hit_of(NcPath* p, int n)
    {
        auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first);
        while (l && n-- > 0)
            l = l->next;
        return l;
    }
};

// Multiple picks gather a mill path and a drill path until a click meets
// nothing; the tool dialog then lists only Either tools; OK changes both as
// one undo step.
TEST_F(NcedChange, MixedSelectionOffersEitherToolsOnly)
{
    NcPath* mill = route(1, 0, 0, 100 * kNccMil);
    NcPath* holes = drill(2, 2, {{300 * kNccMil, 0}});
    state->session->select_mode = 0x40;
    cmd_start(state, 1262);
    click(50 * kNccMil, 0);
    click(300 * kNccMil, 0);
    EXPECT_EQ(selected(), 2);
    std::vector<std::string> listed;
    plat::expect_dialog("NC_PATH_TOOL", {ui::call([&](HWND d) { listed = combo(d, 1001); }), ui::click(1021)});
    const std::size_t from = plat::ui_log().size();
    click(700 * kNccMil, 700 * kNccMil);
    EXPECT_EQ(listed, std::vector<std::string>{"4:T4:40.0"});
    EXPECT_EQ(posted(from), std::vector<std::string>{"nc_change_tool@ 4"});
    EXPECT_EQ(mill->tool, 4);
    EXPECT_EQ(holes->tool, 4);
    EXPECT_EQ(selected(), 0);
    undo_take_back(state);
    EXPECT_EQ(mill->tool, 1);
    EXPECT_EQ(holes->tool, 2);
}

// The lists of the tool dialog by what is selected.
TEST_F(NcedChange, ToolListFollowsTheSelectedKinds)
{
    struct Case {
        const char* name;
        std::vector<int> kinds;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"mill only", {1, 5}, {"1:T1:15.7480315", "4:T4:40.0", "6:T6:31.496063"}},
        {"drill only", {2, 4}, {"2:T2:20.0", "3:T3:30.0", "4:T4:40.0", "5:T5:50.0"}},
        {"mixed", {7, 8}, {"4:T4:40.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> listed;
        cmd_start(state, 1262);
        for (int k : c.kinds)
            select_path(add(k, 4));
        plat::expect_dialog("NC_PATH_TOOL", {ui::call([&](HWND d) { listed = combo(d, 1001); }), ui::click(1022)});
        click(900 * kNccMil, 900 * kNccMil);  // picks nothing: the selection is complete
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(selected(), 0) << "cancelled: the selection is emptied";
        cmd_event(state, 0, 0, kEventEnd);
        nc_path_delete_all(state, layer, paths);
    }
}

// The macro commands change the selected paths of their kinds only, as one
// undo step each, and empty the selection.
TEST_F(NcedChange, ChangesApplyToTheirKindsAsOneUndoStep)
{
    struct Case {
        const char* name;
        int id, a1, a2;
        std::vector<int> kinds;
        std::vector<int> changed;  // 1 per kind when changed
    };
    const Case cases[] = {
        {"compensation skips slots", 10885, 2, 3, {1, 5, 1}, {1, 0, 1}},
        {"pilot holes on mill kinds", 10886, 3, 0, {1, 5, 7, 2}, {1, 1, 1, 0}},
        {"None clears pilot holes", 10886, 0, 0, {1, 5, 7}, {1, 1, 1}},
        {"tool on every path", 10887, 4, 0, {1, 2, 9, 10}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NcPath*> made;
        for (int k : c.kinds) {
            NcPath* p = add(k, 1);
            nc_path_set_pilot_tool(p, 2);
            made.push_back(p);
            select_path(p);
        }
        cmd_macro_post(state, c.id, c.a1, c.a2, 0, 0, 0, nullptr);
        EXPECT_EQ(selected(), 0);
        auto value = [&](NcPath* p) {
            return c.id == 10885 ? p->comp_side * 100 + p->comp_index
                   : c.id == 10886 ? p->pilot_tool * 10 + p->pilot_holes
                                   : p->tool;
        };
        const int before = c.id == 10885 ? 0 : c.id == 10886 ? 21 : 1;
        const int after = c.id == 10885 ? c.a1 * 100 + c.a2 : c.id == 10886 ? c.a1 * 10 + (c.a1 != 0) : c.a1;
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(value(made[i]), c.changed[i] ? after : before) << i;
        undo_take_back(state);
        for (NcPath* p : made)
            EXPECT_EQ(value(p), before);
        nc_path_delete_all(state, layer, paths);
    }
}

// Replayed by a macro: the pick selects without a dialog, the posted
// command changes the path.
TEST_F(NcedChange, MacroReplaysPickThenCommandWithoutDialog)
{
    NcPath* mill = route(1, 0, 0, 100 * kNccMil);
    state->command->macro_running = 1;
    cmd_start(state, 1260);
    click(50 * kNccMil, 0);
    EXPECT_EQ(selected(), 1);
    cmd_macro_post(state, 10885, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(mill->comp_side, 1);
    EXPECT_EQ(selected(), 0);
    cmd_event(state, 0, 0, kEventEnd);
    state->command->macro_running = 0;
}

// Suspended on one NC layer and resumed on another: the selection is
// emptied. The command's end gives the session's switches back.
TEST_F(NcedChange, LayerSwitchEmptiesTheSelection)
{
    route(1, 0, 0, 100 * kNccMil);
    LayerRec* other = lyr_find(state->lists[0], 9101);
    ASSERT_NE(other, nullptr);
    other->type = 21;
    lyr_put_tool_table(other, table);
    state->command->macro_running = 1;
    cmd_start(state, 1261);
    click(50 * kNccMil, 0);
    EXPECT_EQ(selected(), 1);
    cmd_event(state, 0, 0, kEventSuspend);
    state->attr->layer = other;
    cmd_event(state, 0, 0, kEventResume);
    EXPECT_EQ(selected(), 0);
    state->attr->layer = layer;
    cmd_event(state, 0, 0, kEventEnd);
    state->command->macro_running = 0;
    EXPECT_EQ(state->session->kind_masks[0], 511);
    other->type = 0;
}

// Off an NC layer each event says so (not while a macro plays for Change
// Tool); on it, the fourth empty pick in a row says where changes can be made.
TEST_F(NcedChange, MessagesOffTheLayerAndAfterFourEmptyPicks)
{
    cmd_start(state, 1261);
    const std::string prompt = frame_ui::item_text(state->window->status_bar, 1106);
    EXPECT_EQ(prompt.rfind("[Chg PH: Single] Select Item..", 0), 0u) << prompt;
    for (int i = 0; i < 3; ++i)
        click(900 * kNccMil, 900 * kNccMil);
    plat::expect_box("Changes can only be made on the active layer, ", plat::IDOK);
    click(900 * kNccMil, 900 * kNccMil);
    EXPECT_EQ(plat::unexpected_report(), "");
    layer->type = 0;
    plat::expect_box("is not an NC Data layer!", plat::IDOK);
    click(0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_TRUE(state->command->done);
    layer->type = 21;
}

// Window mode, switched on while the command runs (a window bit alone is
// left at the start): two corners gather every accepted path inside; the
// right button completes the selection and opens the dialog.
TEST_F(NcedChange, WindowGathersAndTheRightButtonCompletes)
{
    NcPath* a = route(1, 0, 0, 10 * kNccMil);
    NcPath* b = route(1, 50 * kNccMil, 0, 10 * kNccMil);
    route(1, 500 * kNccMil, 0, 10 * kNccMil);
    state->session->select_mode = 0x80;
    cmd_start(state, 1260);
    EXPECT_EQ(state->session->select_mode, 0);
    EXPECT_EQ(state->command->sub_state, 0);
    cmd_event(state, 0, 0, kEventSuspend);
    state->session->select_mode = 0x80;
    cmd_event(state, 0, 0, kEventResume);
    EXPECT_EQ(state->command->sub_state, 2);
    click(-5 * kNccMil, -5 * kNccMil);
    click(100 * kNccMil, 20 * kNccMil);
    EXPECT_EQ(selected(), 2);
    plat::expect_dialog("NC_COMPENSATION_DLG", {ui::check(1007), ui::click(1021)});
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(a->comp_side, 1);
    EXPECT_EQ(b->comp_side, 1);
    cmd_event(state, 0, 0, kEventEnd);
}

// Two plated hits of tool 3 go to tool 5 unplated: the path is made, both
// hits move, one undo brings them back; a hit that already has the tool and
// plating stays.
TEST_F(NcedChange, DrillHitsMoveToTheNewToolAndPlating)
{
    NcPath* p = drill(2, 3, {{0, 0}, {100 * kNccMil, 0}, {200 * kNccMil, 0}});
    NcPath* kept = drill(3, 5, {{300 * kNccMil, 0}});
    select_hit(p, hit_of(p, 0));
    select_hit(p, hit_of(p, 2));
    select_hit(kept, hit_of(kept, 0));
    cmd_macro_post(state, 10773, 5, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(locs(nc_path_locs(p)), std::vector<std::string>{"1:1270000,0"});
    NcPath* target = nullptr;
    for (NcPath* q : all_paths())
        if (q->kind == 3 && q->tool == 5 && q != kept)
            target = q;
    EXPECT_EQ(target, nullptr) << "the matching unplated path of tool 5 is reused";
    EXPECT_EQ(locs(nc_path_locs(kept)), (std::vector<std::string>{"1:3810000,0", "1:0,0", "1:2540000,0"}));
    EXPECT_EQ(selected(), 0);
    undo_take_back(state);
    EXPECT_EQ(locs(nc_path_locs(p)).size(), 3u);
    EXPECT_EQ(locs(nc_path_locs(kept)), std::vector<std::string>{"1:3810000,0"});
}

// Change Drill Hit picks one hit, opens the drill dialog titled for it on
// the hit's path and posts the change, which moves that hit only.
TEST_F(NcedChange, PickedHitChangesThroughTheDialog)
{
    NcPath* p = drill(2, 3, {{0, 0}, {100 * kNccMil, 0}});
    NcPath* other_tool = drill(2, 2, {{100 * kNccMil, 0}});
    state->session->filter_texts[1][0] = 0;
    cmd_start(state, 1204);
    std::string title;
    plat::expect_dialog("Change Drill Hit", {ui::call([&](HWND d) {
                                                 char text[80] = {};
                                                 plat::GetWindowText(d, text, sizeof text);
                                                 title = text;
                                             }),
                                             ui::select_text(1001, "5:T5:50.0"), ui::click(1021)});
    const std::size_t from = plat::ui_log().size();
    click(0, 0);
    EXPECT_EQ(title, "Change Drill Hit");
    EXPECT_EQ(posted(from), std::vector<std::string>{"nc_change_drill_hit@ 5 1"});
    EXPECT_EQ(locs(nc_path_locs(p)), std::vector<std::string>{"1:1270000,0"});
    EXPECT_EQ(locs(nc_path_locs(other_tool)).size(), 1u);
    cmd_event(state, 0, 0, kEventEnd);
}

TEST_F(NcedChange, DrillHitsMadeIntoANewPath)
{
    NcPath* p = drill(2, 3, {{0, 0}, {100 * kNccMil, 0}});
    select_hit(p, hit_of(p, 0));
    select_hit(p, hit_of(p, 1));
    cmd_macro_post(state, 10773, 5, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(all_paths().size(), 2u);
    NcPath* made = all_paths()[0] == p ? all_paths()[1] : all_paths()[0];
    EXPECT_EQ(made->kind, 3);
    EXPECT_EQ(made->tool, 5);
    EXPECT_EQ(locs(nc_path_locs(made)).size(), 2u);
    undo_take_back(state);
    EXPECT_EQ(all_paths(), std::vector<NcPath*>{p});
    EXPECT_EQ(locs(nc_path_locs(p)).size(), 2u);
}

// Hits on vias made unplated: with nets one question for all, Cancel keeps
// every via and hit; without nets no question, the vias become pads.
TEST_F(NcedChange, ViaHitsAskOnceWithNets)
{
    Padstack* ps = pst_new();
    LayerRec* copper = lyr_find(state->lists[0], 9101);
    ASSERT_NE(copper, nullptr);
    pst_set_layer_dcode(ps, copper, 10);
    struct Case {
        const char* name;
        bool nets;
        int answer;  // 0: no question
        int moved;
    };
    const Case cases[] = {
        {"no nets", false, 0, 2},
        {"nets, cancel", true, plat::IDCANCEL, 0},
        {"nets, ok", true, plat::IDOK, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetRec* net = c.nets ? net_find_or_create(state, "GND") : nullptr;
        ListHead* vias = net ? net_vias(net) : dsn_via_list(state);
        undo_push_recording(0);
        via_create(state, vias, 0, 0, ps, net);
        via_create(state, vias, 100 * kNccMil, 0, ps, net);
        undo_pop_recording();
        NcPath* p = drill(2, 3, {{0, 0}, {100 * kNccMil, 0}});
        select_hit(p, hit_of(p, 0));
        select_hit(p, hit_of(p, 1));
        if (c.answer)
            plat::expect_box("Changing drill hit(s) to unplated may compromise nets!", c.answer);
        cmd_macro_post(state, 10773, 3, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(int(locs(nc_path_locs(p)).size()), 2 - c.moved);
        EXPECT_EQ(vias->count, c.moved ? 0 : 2);
        ListHead* pads = net ? net_pads(net) : dsn_pad_list(state);
        EXPECT_EQ(pads ? pads->count : 0, c.moved ? 2 : 0);
        undo_take_back(state);
        EXPECT_EQ(vias->count, 2);
        undo_set_recording(0);
        via_list_delete_all(state, vias);
        if (pads)
            pad_list_delete_all(state, pads, 1);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_init(state);
        undo_set_recording(1);
    }
    pst_free(ps);
}

// Plated hits with nothing under them ask only in a design with nets.
TEST_F(NcedChange, PlatingBareHitsAsksOnlyWithNets)
{
    NcPath* p = drill(3, 3, {{0, 0}, {100 * kNccMil, 0}});
    select_hit(p, hit_of(p, 0));
    select_hit(p, hit_of(p, 1));
    cmd_macro_post(state, 10773, 3, 1, 0, 0, 0, nullptr);
    EXPECT_TRUE(locs(nc_path_locs(p)).empty());
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace

namespace {

class NcedChangeTab : public nced_change_test::Fixture {};

// Change Mill Tab picks tab locations on any NC layer; its dialog shows the
// picked location's tab and posts the chosen one; without an NC data layer
// the command ends at once.
TEST_F(NcedChangeTab, PicksATabAndPostsTheChosenOne)
{
    ListHead* tabs = nc_tab_list(state);
    MillTab* first = nc_tab_add(state, tabs);
    MillTab* second = nc_tab_add(state, tabs);
    ASSERT_NE(second, nullptr);
    NcPath* p = add(1, 1);
    undo_push_recording(0);
    ListHead* d = nc_mill_drawn_locs(p);
    nc_loc_append_plunge(state, d, 0, 0);
    nc_loc_append_tab(state, d, 500000, 0, first);
    nc_loc_append_extract(state, d, 1000000, 0);
    undo_pop_recording();
    nc_path_expand(state, layer, p);
    state->session->kind_masks[1] = 0;  // the path classes do not matter for tabs
    cmd_start(state, 1205);
    int shown = -1;
    plat::expect_dialog("NC_MILL_TAB_CHG_DLG",
                        {plat::ui::call([&](plat::HWND w) {
                             shown = int(plat::SendDlgItemMessage(w, 1023, plat::CB_GETCURSEL, 0, 0));
                         }),
                         plat::ui::select(1023, 1), plat::ui::click(1021)});
    const std::size_t from = plat::ui_log().size();
    click(500000, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(posted(from), std::vector<std::string>{"nc_change_mill_tab@ 2"});
    cmd_event(state, 0, 0, kEventEnd);
    layer->type = 0;
    cmd_start(state, 1205);
    EXPECT_TRUE(state->command->done);
    layer->type = 21;
    nc_tab_list_clear(tabs);
}

}  // namespace

namespace {

class NcedChangePins : public nced_change_test::Fixture {
protected:
    void TearDown() override
    {
        undo_set_recording(0);
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        undo_set_recording(1);
        while (fp.pins && fp.pins->first)
            pin_delete(nullptr, fp.pins, static_cast<CompPin*>(fp.pins->first));
        if (fp.pins)
            lst_free_head(fp.pins);
        for (ListHead* l : {fp.pads, fp.graphics, fp.refdes_items, fp.device_items})
            if (l)
                lst_free_head(l);
        pst_free(ps);
        nced_change_test::Fixture::TearDown();
    }
    // a component at the origin with padstack pins at (0, 0) and (100 mil, 0)
    void place()
    {
        std::snprintf(fp.name, sizeof fp.name, "%s", "J1");
        fp.pins = pin_list_new();
        fp.pads = lst_new_counted();
        fp.graphics = lst_new_counted();
        fp.refdes_items = lst_new_counted();
        fp.device_items = lst_new_counted();
        ps = pst_new();
        undo_push_recording(0);
        ListHead* pins = pin_list_new();
        pin_create(nullptr, pins, ps, 0, 0, 2, -1, 0, "1");
        pin_create(nullptr, pins, ps, 100 * kNccMil, 0, 2, -1, 0, "2");
        Component* c = cmp_create(state, dsn_component_list(state), &fp, 0, 0, 0.0, 0, pins, nullptr);
        // the component keeps copies of the pins
        while (pins->first)
            pin_delete(nullptr, pins, static_cast<CompPin*>(pins->first));
        lst_free_head(pins);
        undo_pop_recording();
        ASSERT_NE(c, nullptr);
        c->box = Box{-10 * kNccMil, 10 * kNccMil, 110 * kNccMil, -10 * kNccMil};
    }
    FootprintDef fp{};
    Padstack* ps = nullptr;
};

// Hits on component pins made unplated ask once for the change (Cancel
// keeps them all); made plated they pass without a question, the pins
// keeping their padstack.
TEST_F(NcedChangePins, PinHitsAskOnceWhenMadeUnplated)
{
    place();
    struct Case {
        const char* name;
        int from_kind, plated, answer;
        int moved;
    };
    const Case cases[] = {
        {"unplated, cancel", 2, 0, plat::IDCANCEL, 0},
        {"unplated, ok", 2, 0, plat::IDOK, 2},
        {"plated, no question", 3, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = drill(c.from_kind, 3, {{0, 0}, {100 * kNccMil + 100, 0}});
        for (NcLoc* h = static_cast<NcLoc*>(nc_path_locs(p)->first); h; h = h->next)
            edit_sel_add(state, ref_make_nc_vertex(layer, p, h));
        if (c.answer)
            plat::expect_box("Changing drill hit(s) to unplated will result in unplated thru hole(s)!", c.answer);
        cmd_macro_post(state, 10773, 3, c.plated, 0, 0, 0, nullptr);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(int(locs(nc_path_locs(p)).size()), 2 - c.moved);
        nc_path_delete_all(state, layer, paths);
    }
    EXPECT_EQ(static_cast<CompPin*>(cmp_pins(cmp_first(state))->first)->padstack, ps);
}

}  // namespace

namespace {

class NcedChangeReplay : public nced_change_test::Fixture {
protected:
    frame_test::TempDir dir;
};

// A Change Tool recorded with its dialog replays from the macro file as the
// pick followed by the posted command, without a dialog.
TEST_F(NcedChangeReplay, RecordedChangeReplaysWithoutDialog)
{
    NcPath* mill = route(1, 0, 0, 100 * kNccMil);
    const std::string script = dir.file("change.mac");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    cmd_start(state, 1262);
    plat::expect_dialog("NC_PATH_TOOL", {ui::select_text(1001, "6:T6:31.496063"), ui::click(1021)});
    click(50 * kNccMil, 0);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(mac_record_stop(state), 1);
    ASSERT_EQ(mill->tool, 6);
    const std::string text = frame_test::read_file(script);
    EXPECT_NE(text.find("nc_change_tool@ 6"), std::string::npos) << text;
    undo_take_back(state);
    ASSERT_EQ(mill->tool, 1);
    // a playing macro picks within the fixed distance (the test's view has no scale)
    state->settings->fixed_distance_flag[kEditorNc] = 1;
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    state->settings->fixed_distance_flag[kEditorNc] = 0;
    EXPECT_EQ(mill->tool, 6) << text;
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
