// The NC path property dialogs driven through the test driver: the macro
// commands each OK posts, in order (feed-rate entries, the mill check's
// question, the forms a table offers, circle replacements, refused texts and
// radii), and the undo step that the posts share.
#include <string>
#include <vector>

#include "nced_change_fixture.h"
#include "nced/nced_change.h"

namespace {

using nced_change_test::kNccMil;
using plat::HWND;
namespace ui = plat::ui;

class NcedPathDlgs : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
    }
    // the dialog of the path run on the script; the commands it posted
    std::vector<std::string> run(NcPath* path, std::vector<plat::UiAction> actions, const char* name = nullptr)
    {
        const std::size_t from = plat::ui_log().size();
        nced_props_set(layer, path);
        static const char* const kNames[] = {"",
                                             "NC_MILL_PATH_PROP_DLG",
                                             "NC_DRILL_PATH_PROP_DLG",
                                             "NC_DRILL_PATH_PROP_DLG",
                                             "NC_TEXT_PATH_PROP_DLG",
                                             "NC_SLOT_PATH_PROP_DLG",
                                             "NC_SLOT_PATH_PROP_DLG",
                                             "NC_CIRCLE_PATH_PROP_DLG",
                                             "NC_CIRCLE_PATH_PROP_DLG",
                                             "",
                                             "NC_OPMSG_PATH_PROP_DLG"};
        plat::expect_dialog(name ? name : kNames[path->kind], std::move(actions));
        nced_path_dialog(state, layer, path);
        EXPECT_EQ(plat::unexpected_report(), "");
        return posted(from);
    }
    static bool enabled(HWND d, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(d, id)) != 0; }
    // a route with a counter-clockwise half circle of radius 100,000
    NcPath* tight_route()
    {
        NcPath* p = add(1, 1);
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        nc_loc_append_plunge(state, d, 0, 0);
        nc_loc_append_arc(state, d, 1000000, 0, 1000000, 100000, 100000, 0);
        nc_loc_append_point(state, d, 1000000, 200000);
        nc_loc_append_extract(state, d, 0, 200000);
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
};

// Each dialog's OK posts one command per changed property, in field order.
TEST_F(NcedPathDlgs, EachDialogPostsItsChanges)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<plat::UiAction> script;
        std::vector<std::string> posts;
    };
    const std::vector<Case> cases = {
        {"mill path",
         1,
         {ui::select_text(1001, "4:T4:40.0"), ui::select_text(1004, "3:T3:30.0"), ui::check(1006), ui::click(1021)},
         {"nc_set_path_toolref@ 4", "nc_set_path_compensation@ 2 0", "nc_set_path_pilottoolref@ 3"}},
        {"drilled text",
         4,
         {ui::check(1019), ui::type(1020, "xy"), ui::key(plat::VK_TAB), ui::click(1021)},
         {"nc_set_path_text_direction@ 1", "nc_set_path_text@ XY"}},
        {"drilled slot to milled", 6, {ui::check(1011), ui::click(1021)},
         {"nc_set_path_toolref@ 1", "nc_set_path_type@ 5"}},
        {"milled circle to drilled", 7, {ui::check(1012), ui::click(1021)},
         {"nc_set_path_toolref@ 2", "nc_set_path_type@ 8"}},
        {"operator message", 10, {ui::type(1020, "Stop here"), ui::click(1021)},
         {"nc_set_path_msg_text@ Stop here"}},
        {"nothing changed", 1, {ui::click(1021)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = nullptr;
        switch (c.kind) {
        case 1: p = route(1, 0, 0, 100 * kNccMil); break;
        case 6: p = slot(6, 2, 0, 0, 100 * kNccMil, 0); break;
        case 7: p = circle(7, 1, 0, 0, 1000000, 0); break;
        default:
            p = add(c.kind, 2);
            nc_path_set_text(p, "AB");
            break;
        }
        EXPECT_EQ(run(p, c.script), c.posts);
        nc_path_delete_all(state, layer, paths);
    }
}

// Feed-rate entries in inches per minute: the tool's default, a rate
// truncated to database units per second, a rate past the limit refused
// (the path keeps its rate).
TEST_F(NcedPathDlgs, FeedRateEntries)
{
    struct Case {
        const char* name;
        const char* typed;
        std::vector<std::string> posts;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"tool default", "Tool Default", {"nc_set_path_feedrate@ 0"}, 0},
        {"empty", "", {"nc_set_path_feedrate@ 0"}, 0},
        {"12.5 in/min", "12.5", {"nc_set_path_feedrate@ 2645833"}, 2645833},
        {"too large", "10200", {}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = route(1, 0, 0, 100 * kNccMil);
        p->feed_rate = 1000;
        std::vector<plat::UiAction> script = {ui::type(1002, c.typed), ui::click(1021)};
        if (c.posts.empty()) {
            plat::expect_box("Value is invalid - value has exceeded maximum feed rate of 10145.592 Inch/Min!",
                             plat::IDOK);
            script.push_back(ui::click(1022));
        }
        EXPECT_EQ(run(p, script), c.posts);
        EXPECT_EQ(p->feed_rate, c.stored);
        nc_path_delete_all(state, layer, paths);
    }
}

// A larger tool with Left compensation implodes the half circle: No keeps
// tool and compensation, yet the pilot holes and the feed rate are posted
// and the dialog stays open; Yes posts them all.
TEST_F(NcedPathDlgs, MillCheckQuestionNoKeepsToolAndCompensation)
{
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {"no", plat::IDNO, {"nc_set_path_pilottoolref@ 2", "nc_set_path_feedrate@ 2116666"}},
        {"yes",
         plat::IDYES,
         {"nc_set_path_toolref@ 6", "nc_set_path_compensation@ 1 0", "nc_set_path_pilottoolref@ 2",
          "nc_set_path_feedrate@ 2116666"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = tight_route();
        std::vector<plat::UiAction> script = {ui::select(1001, 2), ui::select(1004, 1),
                                              ui::check(1007), ui::type(1002, "10"), ui::click(1021)};
        if (c.answer == plat::IDNO)
            script.push_back(ui::click(1022));
        plat::expect_box("Imploded arc(s)", c.answer);
        EXPECT_EQ(run(p, script), c.posts);
        EXPECT_EQ(p->tool, c.answer == plat::IDYES ? 6 : 1);
        EXPECT_EQ(p->comp_side, c.answer == plat::IDYES ? 1 : 0);
        EXPECT_EQ(p->pilot_tool, 2);
        nc_path_delete_all(state, layer, paths);
    }
}

// In millimetres the field is read in the rate unit its label shows:
// millimetres per second for Excellon mill output, metres per minute for
// Sieb & Meyer.
TEST_F(NcedPathDlgs, MetricFeedRateIsReadInTheUnitShown)
{
    struct Case {
        const char* name;
        int format;
        const char* caption;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {"millimetres per second", 5, "MM/Sec", {"nc_set_path_feedrate@ 6250000"}},
        {"metres per minute", 6, "M/Min", {"nc_set_path_feedrate@ 104166666"}},
    };
    state->settings->unit_system = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings->formats.type[2] = c.format;
        NcPath* p = route(1, 0, 0, 100 * kNccMil);
        std::string caption;
        EXPECT_EQ(run(p, {ui::call([&](HWND d) { caption = frame_ui::item_text(d, 1003); }), ui::type(1002, "12.5"),
                          ui::click(1021)}),
                  c.posts);
        EXPECT_EQ(caption, c.caption);
        nc_path_delete_all(state, layer, paths);
    }
    state->settings->unit_system = 0;
}

// One OK's posts are one undo step.
TEST_F(NcedPathDlgs, TheChangesOfOneOkAreOneUndoStep)
{
    NcPath* p = route(1, 0, 0, 100 * kNccMil);
    // an earlier step of its own
    undo_begin_step(state);
    undo_record_nc_path(state, layer, p);
    p->feed_rate = 300;
    run(p, {ui::select_text(1001, "4:T4:40.0"), ui::check(1006), ui::click(1021)});
    ASSERT_EQ(p->tool, 4);
    ASSERT_EQ(p->comp_side, 2);
    undo_take_back(state);
    EXPECT_EQ(p->tool, 1);
    EXPECT_EQ(p->comp_side, 0);
    EXPECT_EQ(p->feed_rate, 300);
}

// The forms a slot may take follow the layer's table; the drilled form lists
// drill tools and offers neither pilot holes nor a feed rate.
TEST_F(NcedPathDlgs, SlotFormsFollowTheTable)
{
    struct Case {
        const char* name;
        int table_kind;
        bool drilled, milled, mill_path;
    };
    const Case cases[] = {
        {"NC table", 1, true, true, true},
        {"drill table", 3, true, false, false},
        {"mill table", 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->kind = c.table_kind;
        NcPath* s = slot(6, 2, 0, 0, 100 * kNccMil, 0);
        run(s, {ui::call([&](HWND d) {
                    EXPECT_EQ(enabled(d, 1012), c.drilled);
                    EXPECT_EQ(enabled(d, 1011), c.milled);
                    EXPECT_EQ(enabled(d, 1013), c.mill_path);
                    EXPECT_FALSE(enabled(d, 1004));
                    EXPECT_FALSE(enabled(d, 1002));
                    EXPECT_EQ(plat::SendDlgItemMessage(d, 1001, plat::CB_GETCOUNT, 0, 0), 4);  // 2, 3, 4, 5
                }),
                ui::click(1022)});
        nc_path_delete_all(state, layer, paths);
    }
    table->kind = 1;
}

// A milled circle turned into a mill path: feed, radius and side are posted
// before the replacement, which is the last post.
TEST_F(NcedPathDlgs, CircleToMillPathPostsItsOtherChangesFirst)
{
    NcPath* c = circle(7, 1, 0, 0, 1000000, 0);
    EXPECT_EQ(run(c, {ui::check(1013), ui::type(1014, "100"), ui::check(1017), ui::type(1002, "10"),
                      ui::click(1021)}),
              (std::vector<std::string>{"nc_set_path_feedrate@ 2116666", "nc_set_path_circle_radius@ 1270000",
                                        "nc_set_path_circle_side@ 1", "nc_set_path_type@ 1"}));
    LayerRec* l = nullptr;
    NcPath* now = nullptr;
    ASSERT_EQ(nced_props_path(state, &l, &now), 1);
    EXPECT_EQ(now->kind, 1);
    EXPECT_EQ(now->feed_rate, 2116666);
    EXPECT_EQ(all_paths(), std::vector<NcPath*>{now});
}

// Refused texts: a negative or unreadable radius shows the path's radius
// again and posts nothing; an empty operator message gets its message and
// the path's text back; a drilled text of no drillable character too.
TEST_F(NcedPathDlgs, RefusedFieldsPostNothing)
{
    const std::string radius_text = unit_format_db_cur_trimmed(state, 1000000);
    struct Case {
        const char* name;
        int kind;
        int field;
        const char* typed;
        const char* box;  // null: none
        std::string shown;
    };
    const Case cases[] = {
        {"negative radius", 7, 1014, "-5", nullptr, radius_text},
        {"radius not a length", 7, 1014, "wide", nullptr, radius_text},
        {"empty message", 10, 1020, "", "The operator message must contain some text!", "Hello"},
        {"nothing drillable", 4, 1020, "", "Current text does not exist or contains no drillable characters!",
         "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = nullptr;
        if (c.kind == 7) {
            p = circle(7, 1, 0, 0, 1000000, 0);
        } else {
            p = add(c.kind, 2);
            nc_path_set_text(p, c.kind == 10 ? "Hello" : "AB");
        }
        if (c.box)
            plat::expect_box(c.box, plat::IDOK);
        std::string shown;
        EXPECT_EQ(run(p, {ui::type(c.field, c.typed), ui::key(plat::VK_TAB),
                          ui::call([&](HWND d) { shown = frame_ui::item_text(d, c.field); }), ui::click(1021)}),
                  std::vector<std::string>{});
        EXPECT_EQ(shown, c.shown);
        nc_path_delete_all(state, layer, paths);
    }
}

// A drilled text with characters the drill cannot make: OK keeps the
// tested text (in capitals), Cancel brings back the path's text.
TEST_F(NcedPathDlgs, UndrillableCharactersAskAndCancelRestores)
{
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {"ok keeps", plat::IDOK, {"nc_set_path_text@ AB~"}},
        {"cancel restores", plat::IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* t = add(4, 2);
        nc_path_set_text(t, "AB");
        plat::expect_box("The following characters cannot be drilled", c.answer);
        EXPECT_EQ(run(t, {ui::type(1020, "ab~"), ui::key(plat::VK_TAB), ui::click(1021)}), c.posts);
        nc_path_delete_all(state, layer, paths);
    }
}

// The drill path dialog: the plating radio's second label by the layer's NC
// type, the nets warning, and the kind posted; as Change Drill Hit it posts
// the drill-hit change with tool and plating flag instead.
TEST_F(NcedPathDlgs, DrillPathDialogPostsTheKindOrTheDrillHitChange)
{
    NcPath* d = drill(2, 2, {{0, 0}});
    layer->nc_subtype = 1;
    EXPECT_EQ(run(d, {ui::call([](HWND w) {
                          EXPECT_EQ(frame_ui::item_text(w, 1025), "Unplated");
                          EXPECT_EQ(frame_ui::item_text(w, 1026), "");
                      }),
                      ui::select_text(1001, "3:T3:30.0"), ui::check(1025), ui::click(1021)}),
              (std::vector<std::string>{"nc_set_path_toolref@ 3", "nc_set_path_type@ 3"}));
    EXPECT_EQ(d->kind, 3);
    layer->nc_subtype = 0;
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("Change Drill Hit", {ui::call([](HWND w) { EXPECT_EQ(frame_ui::item_text(w, 1025), "Tented"); }),
                                             ui::select_text(1001, "5:T5:50.0"), ui::click(1021)});
    nced_drill_hit_dialog(state, layer, d);
    EXPECT_EQ(posted(from), (std::vector<std::string>{"nc_change_drill_hit@ 5 0"}));
}

// A drill path's tool changed in its dialog: its own hit takes the new tool,
// the pilot hole of a route it carried stays with the old tool in a path of
// its own; one undo gives back the path's tool and the pilot hole where it
// stood (still the route's), a redo repeats the change.
TEST_F(NcedPathDlgs, DrillToolChangeKeepsDerivedHolesWithTheOldTool)
{
    NcPath* holes = pilot_holes_and_hit();
    ASSERT_NE(holes, nullptr);
    ASSERT_EQ(locs(nc_path_locs(holes)), (std::vector<std::string>{"7:0,0", "1:6350000,0"}));
    auto* pilot = static_cast<NcLoc*>(nc_path_locs(holes)->first);
    NcLoc* plunge = nc_loc_link_of(pilot);
    ASSERT_NE(plunge, nullptr);
    const std::vector<NcPath*> before = all_paths();
    EXPECT_EQ(run(holes, {ui::select_text(1001, "5:T5:50.0"), ui::click(1021)}),
              (std::vector<std::string>{"nc_set_path_toolref@ 5"}));
    auto changed = [&] {
        EXPECT_EQ(holes->tool, 5);
        EXPECT_EQ(locs(nc_path_locs(holes)), (std::vector<std::string>{"1:6350000,0"}));
        std::vector<std::string> old_tool;
        for (NcPath* p : all_paths())
            if (p != holes && p->kind == 3 && p->tool == 3)
                old_tool = locs(nc_path_locs(p));
        EXPECT_EQ(old_tool, (std::vector<std::string>{"7:0,0"}));
        EXPECT_EQ(all_paths().size(), before.size() + 1);
    };
    changed();
    for (int round = 0; round < 2; ++round) {
        undo_replay_back(state);
        EXPECT_EQ(holes->tool, 3);
        EXPECT_EQ(locs(nc_path_locs(holes)), (std::vector<std::string>{"7:0,0", "1:6350000,0"}));
        EXPECT_EQ(nc_path_locs(holes)->first, pilot);
        EXPECT_EQ(nc_loc_link_of(pilot), plunge);
        EXPECT_EQ(nc_loc_link_of(plunge), pilot);
        EXPECT_EQ(all_paths(), before);
        undo_replay_forward(state);
        changed();
    }
}

}  // namespace
