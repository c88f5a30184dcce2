// The NC editor's state: its defaults after start-up and a job reset, the
// macro-command setters with their toolbar controls, the trimmed texts, the
// current table and tool with the tool filter, the panel and view flags, and
// the checks with which the add commands begin.
#include <cstdint>
#include <string>
#include <vector>

#include "nced_fixture.h"

namespace {

class NcedState : public nced_test::Fixture {};

bool nced_test_at_defaults(const NcEditorState* s)
{
    const std::uint32_t words[] = {s->table_number, s->tool_ref, s->tab_id, s->segment_type, s->tangent_arc,
                                   s->circle_outside, s->circle_direction, s->text_vertical, s->opmsg_before,
                                   s->first_last, s->hide_compensation, s->edit_suppresses_compensation,
                                   s->panel_mode};
    for (std::uint32_t w : words)
        if (w)
            return false;
    return s->plated_add == 1 && !s->drill_text && !s->opmsg_text;
}

TEST_F(NcedState, DefaultsAfterStartUpAndAfterAJobReset)
{
    EXPECT_TRUE(nced_test_at_defaults(nc));
    EXPECT_EQ(nced_plated_add(nc), 1u);
    EXPECT_EQ(nced_plated_add(nullptr), 1u);
    EXPECT_EQ(nced_plated_setting(nullptr), 1);
    nced_state_reset(nullptr);
    nced_state_clear(state, nullptr);

    std::uint32_t* words[] = {&nc->table_number, &nc->tool_ref, &nc->tab_id, &nc->segment_type,
                              &nc->tangent_arc, &nc->circle_outside, &nc->circle_direction, &nc->text_vertical,
                              &nc->opmsg_before, &nc->first_last, &nc->hide_compensation,
                              &nc->edit_suppresses_compensation, &nc->panel_mode};
    for (std::uint32_t* w : words)
        *w = 7;
    nc->plated_add = 0;
    mc_nc_set_drill_text_text(state, nc, "drill");
    mc_nc_set_operator_msg_text(state, nc, "message");
    ASSERT_NE(nc->drill_text, nullptr);

    // the job reset of a design (CAM editor) frees both texts
    state->current_editor = kEditorCam;
    app_job_reset(state);
    EXPECT_TRUE(nced_test_at_defaults(nc));
    EXPECT_EQ(nc_add_settings(state), nc);

    nc->tool_ref = 3;
    nc_edit_state_reset(state);
    EXPECT_TRUE(nced_test_at_defaults(nc));
}

// The record starts with its first option set; a job reset sets it again.
TEST_F(NcedState, DrillReportRecordIsInitialisedAndResetWithTheJob)
{
    NcDrillReportSettings* r = state->nc_drill_report;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->first_option, 1);
    r->first_option = 7;
    state->current_editor = kEditorCam;
    app_job_reset(state);
    EXPECT_EQ(r->first_option, 1);
    r->first_option = 0;
    EXPECT_EQ(nc_report_settings_reset(state, r), 1);
    EXPECT_EQ(r->first_option, 1);
    EXPECT_EQ(nc_report_settings_init(nullptr), 0);
    EXPECT_EQ(nc_report_settings_reset(state, nullptr), 0);
}

// Each number setter stores its value and shows it in its toolbar control; a
// second call with the same value leaves the control alone.
TEST_F(NcedState, NumberSettersStoreAndRefreshOnlyOnChange)
{
    using Setter = int (*)(AppState*, NcEditorState*, int);
    struct Case {
        const char* name;
        Setter set;
        std::uint32_t NcEditorState::*field;
        int value;
        int control;       // the control that shows it
        const char* text;  // its text, or null for a button that must be checked
    };
    const Case cases[] = {
        {"segment arc", mc_nc_set_mill_path_seg_type, &NcEditorState::segment_type, 1, 1198, nullptr},
        {"tangential", mc_nc_set_mill_path_tang_arc, &NcEditorState::tangent_arc, 1, 1199, nullptr},
        {"outside", mc_nc_set_circ_inout, &NcEditorState::circle_outside, 1, 1190, "Outside"},
        {"clockwise", mc_nc_set_circ_dir, &NcEditorState::circle_direction, 1, 1191, "Clockwise"},
        {"unplated", mc_set_nc_plated_add_drill, &NcEditorState::plated_add, 0, 1205, nullptr},
        {"vertical", mc_nc_set_drill_text_cmd, &NcEditorState::text_vertical, 1, 1187, "Vertical"},
        {"before", mc_nc_set_operator_msg_pos, &NcEditorState::opmsg_before, 1, 1200, nullptr},
        {"first", mc_nc_set_FirstOrLast, &NcEditorState::first_last, 1, 1206, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set(state, nc, c.value), 1);
        EXPECT_EQ(nc->*c.field, std::uint32_t(c.value));
        if (c.text)
            EXPECT_EQ(frame_ui::item_text(tb, c.control), c.text);
        else
            EXPECT_TRUE(checked(c.control));

        // disturb the control: an equal value must not touch it again
        if (c.text)
            plat::SetDlgItemText(tb, c.control, "-");
        else
            plat::CheckDlgButton(tb, c.control, plat::BST_UNCHECKED);
        EXPECT_EQ(c.set(state, nc, c.value), 1);
        EXPECT_EQ(nc->*c.field, std::uint32_t(c.value));
        if (c.text)
            EXPECT_EQ(frame_ui::item_text(tb, c.control), "-");
        else
            EXPECT_FALSE(checked(c.control));

        EXPECT_EQ(c.set(state, nullptr, c.value), 0);
    }
    // the opposite values reach the other button of each pair
    mc_nc_set_mill_path_seg_type(state, nc, 0);
    EXPECT_TRUE(checked(1197));
    mc_set_nc_plated_add_drill(state, nc, 1);
    EXPECT_TRUE(checked(1204));
    mc_nc_set_operator_msg_pos(state, nc, 0);
    EXPECT_TRUE(checked(1201));
    mc_nc_set_FirstOrLast(state, nc, 0);
    EXPECT_TRUE(checked(1207));
    mc_nc_set_circ_dir(state, nc, 2);
    EXPECT_EQ(frame_ui::item_text(tb, 1191), "Counter-Clockwise");
    EXPECT_EQ(nc_circle_clockwise(state), 2);
    EXPECT_EQ(nc_circle_outside(state), 1);
    EXPECT_EQ(nc_drill_text_vertical(state), 1);

    EXPECT_EQ(mc_set_current_tabid(state, nc, 3), 1);
    EXPECT_EQ(nc->tab_id, 3u);
}

TEST_F(NcedState, TextsAreStoredTrimmedAndBlankIsNone)
{
    using Setter = int (*)(AppState*, NcEditorState*, const char*);
    struct Case {
        const char* name;
        Setter set;
        char* NcEditorState::*field;
    };
    const Case fields[] = {{"drill text", mc_nc_set_drill_text_text, &NcEditorState::drill_text},
                           {"message", mc_nc_set_operator_msg_text, &NcEditorState::opmsg_text}};
    struct Text {
        const char* given;
        const char* stored;  // null: none
    };
    const Text texts[] = {{"  ab c \t", "ab c"}, {"x", "x"}, {"   ", nullptr}, {"", nullptr},
                          {nullptr, nullptr},    {"\tR1\n", "R1"}};
    for (const Case& f : fields) {
        SCOPED_TRACE(f.name);
        for (const Text& t : texts) {
            SCOPED_TRACE(t.given ? t.given : "(null)");
            EXPECT_EQ(f.set(state, nc, t.given), 1);
            if (t.stored)
                EXPECT_STREQ(nc->*f.field, t.stored);
            else
                EXPECT_EQ(nc->*f.field, nullptr);
        }
        // an equal text keeps the stored copy
        f.set(state, nc, "same");
        const char* kept = nc->*f.field;
        f.set(state, nc, " same ");
        EXPECT_EQ(nc->*f.field, kept);
        EXPECT_EQ(f.set(state, nullptr, "x"), 0);
    }
}

TEST_F(NcedState, CurrentTableMakesItsFirstToolCurrentAndFilterFitsTheTool)
{
    NcToolTable* mixed = nc_tbl_add(state, tables, 5, 1, "Mixed");
    tool(mixed, 2, 3);  // drill
    tool(mixed, 4, 2);  // mill
    tool(mixed, 7, 1);  // either
    NcToolTable* drills = nc_tbl_add(state, tables, 6, 3, "Drills");
    tool(drills, 1, 3);
    nc_layer_with(mixed);

    nc_tool_select_table(state, nullptr, 5);
    EXPECT_EQ(nc->table_number, 5u);
    EXPECT_EQ(nc->tool_ref, 2u);
    EXPECT_EQ(nced_current_table(state), 5);
    EXPECT_EQ(nced_current_tool_ref(state), 2);

    // an equal number changes nothing
    nc->tool_ref = 7;
    nced_set_current_table(state, nc, 5);
    EXPECT_EQ(nc->tool_ref, 7u);

    struct Step {
        int type;
        int expected;
    };
    // any type keeps the drill tool; mill then picks the first mill or either
    // tool and keeps it; drill picks the drill tool again
    nc->tool_ref = 2;
    const Step steps[] = {{1, 2}, {2, 4}, {2, 4}, {3, 2}, {2, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        EXPECT_EQ(nced_tool_filter_begin(state, nc, s.type), s.expected);
        EXPECT_EQ(nc->tool_ref, std::uint32_t(s.expected));
    }
    EXPECT_EQ(nced_tool_filter_begin(state, nullptr, 2), 0);

    // a table of drill tools only: no mill tool, and the mill check says so
    lyr_put_tool_table(layer, drills);
    nced_set_current_table(state, nc, 6);
    EXPECT_EQ(nc->tool_ref, 1u);
    EXPECT_EQ(nced_tool_filter_begin(state, nc, 2), 0);
    EXPECT_EQ(nc->tool_ref, 0u);
    plat::expect_box("No mill tools are available!", plat::kDefaultButton);
    EXPECT_EQ(nced_check_mill_add(state, int(nc->tool_ref)), nullptr);

    // a number without a table: no tool
    nced_set_current_table(state, nc, 40);
    EXPECT_EQ(nc->tool_ref, 0u);
}

// The toolbar's tool list shows the labels of the tools 1..99 that fit the
// filter; a current tool it does not list gives way to the first listed one
// (quietly); choosing an entry sets the current tool by the label's reference.
TEST_F(NcedState, ToolListShowsFittingToolsByLabelAndChoosingSetsTheTool)
{
    NcToolTable* t = nc_tbl_add(state, tables, 5, 1, "Mixed");
    nc_tool_set_size(tool(t, 3, 3), 35 * 12700);
    nc_tool_set_size(tool(t, 8, 2), 62 * 12700);
    tool(t, 100, 3);
    state->settings->unit_system = 0;
    state->settings->resolution = 10;
    nc_layer_with(t);
    nced_set_current_table(state, nc, 5);
    auto listed = [&] {
        std::vector<std::string> out;
        const int n = int(plat::SendDlgItemMessage(tb, 1185, plat::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            plat::SendDlgItemMessage(tb, 1185, plat::CB_GETLBTEXT, plat::WPARAM(i),
                                     reinterpret_cast<plat::LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"3:T3:35.0", "8:T8:62.0"})) << "tool 100 is not listed";
    EXPECT_EQ(frame_ui::item_text(tb, 1185), "3:T3:35.0");

    // the mill filter lists the mill tool alone and makes it current
    nced_tool_filter_begin(state, nc, 2);
    EXPECT_EQ(listed(), (std::vector<std::string>{"8:T8:62.0"}));
    EXPECT_EQ(nc->tool_ref, 8u);
    nc->tool_ref = 3;
    ui_toolbar_fill_nc_tools(state, 3);
    EXPECT_EQ(nc->tool_ref, 8u) << "the first listed tool became current";

    // choosing an entry posts the tool's reference
    nced_tool_filter_begin(state, nc, 1);
    mc_set_drill_tool(state, nc, 3);
    EXPECT_EQ(frame_ui::item_text(tb, 1185), "3:T3:35.0");
    plat::SendDlgItemMessage(tb, 1185, plat::CB_SETCURSEL, 1, 0);
    plat::SendMessage(tb, plat::WM_COMMAND, plat::MAKEWPARAM(1185, plat::CBN_SELCHANGE),
                      reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(tb, 1185)));
    EXPECT_EQ(nc->tool_ref, 8u);
}

TEST_F(NcedState, ChecksRefuseWithOneMessageInOrder)
{
    NcToolTable* t = nc_tbl_add(state, tables, 2, 1, "T");
    tool(t, 1, 3);
    struct Case {
        const char* name;
        int type;           // layer type; 0: no current layer
        bool table;         // the layer has a tool table
        int tool;           // the command's tool
        bool mill;          // the mill check, else the drill check
        const char* box;    // the one message, or null for none
        bool passes;
    };
    const Case cases[] = {
        {"no layer", 0, true, 1, false, nullptr, false},
        {"not NC", 7, true, 1, false, "Current layer is not an NC data layer!", false},
        {"not NC, no table, no tool", 7, false, 0, true, "Current layer is not an NC data layer!", false},
        {"no table", 21, false, 1, false, "No NC tool table is assigned to the active layer!", false},
        {"no table, no tool", 21, false, 0, true, "No NC tool table is assigned to the active layer!", false},
        {"no drill tool", 21, true, 0, false, "No drill tools are available!", false},
        {"no mill tool", 21, true, 0, true, "No mill tools are available!", false},
        {"drill", 21, true, 1, false, nullptr, true},
        {"mill", 21, true, 1, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->type = c.type;
        lyr_put_tool_table(layer, c.table ? t : nullptr);
        state->attr->layer = c.type ? layer : nullptr;
        std::size_t before = plat::ui_log().size();
        if (c.box)
            plat::expect_box(c.box, plat::kDefaultButton);
        LayerRec* got = c.mill ? nced_check_mill_add(state, c.tool) : nced_check_drill_add(state, c.tool);
        EXPECT_EQ(got, c.passes ? layer : nullptr);
        std::vector<plat::UiLogEntry> boxes;
        for (std::size_t i = before; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == "box")
                boxes.push_back(plat::ui_log()[i]);
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].caption, "NC Add");
            EXPECT_EQ(boxes[0].text, c.box);
        }
    }
    EXPECT_EQ(nced_current_layer(state), layer);
    layer->type = 21;
    EXPECT_EQ(nced_check_nc_layer(state), layer);
}

TEST_F(NcedState, PanelModeAndViewFlagReadTheirFields)
{
    EXPECT_EQ(nc_entered_from_panel(state), 0);
    nced_set_panel_mode(nc, 5);
    EXPECT_EQ(nc->panel_mode, 1u);
    EXPECT_EQ(nc_entered_from_panel(state), 1);
    EXPECT_EQ(nced_panel_mode(state), 0);  // outside the NC editor
    EXPECT_EQ(nc_editor_on_panel(state), 0);
    state->current_editor = kEditorNc;
    EXPECT_EQ(nced_panel_mode(state), 1);
    EXPECT_EQ(nc_editor_on_panel(state), 1);
    nced_set_panel_mode(nc, 0);
    EXPECT_EQ(nced_panel_mode(state), 0);
    nced_set_panel_mode(nullptr, 1);
    EXPECT_EQ(nc_entered_from_panel(nullptr), 0);

    struct Case {
        std::uint32_t hide, suppressed;
        int flag;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        nc->hide_compensation = c.hide;
        nc->edit_suppresses_compensation = c.suppressed;
        EXPECT_EQ(nced_view_flag(state), c.flag) << c.hide << c.suppressed;
    }
}

// Hits join the first path of their kind, tool and panel flag; two clicks at
// one point make two hits; each add is one undo step.
TEST_F(NcedState, DrillHitsJoinThePathOfTheirKindToolAndPanelFlag)
{
    NcToolTable* t = nc_tbl_add(state, tables, 4, 3, "Drills");
    tool(t, 1, 3);
    tool(t, 2, 3);
    nc_layer_with(t);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    const int steps = undo_count(state);
    ListHead* paths = lyr_nc_paths(layer);
    ASSERT_NE(paths, nullptr);

    struct Hit {
        int plated, tool, panel;
        int kind;  // of the path it joins
    };
    const Hit hits[] = {{1, 1, 0, 2}, {1, 1, 0, 2}, {0, 1, 0, 3}, {1, 1, 1, 2}, {1, 2, 0, 2}, {0, 1, 0, 3}};
    for (const Hit& h : hits) {
        mc_set_nc_plated_add_drill(state, nc, h.plated);
        EXPECT_EQ(nced_add_drill_hit(state, 1000, 2000, h.tool, h.panel), 1);
    }
    EXPECT_EQ(undo_count(state) - steps, 6);

    struct Expected {
        int kind, tool, panel;
        int hits;
    };
    std::vector<Expected> got;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next) {
        int n = 0;
        for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next) {
            EXPECT_EQ(l->kind, 1);
            EXPECT_EQ(l->x, 1000);
            EXPECT_EQ(l->y, 2000);
            ++n;
        }
        got.push_back({p->kind, p->tool, p->panel, n});
    }
    ASSERT_EQ(got.size(), 4u);
    const Expected want[] = {{2, 1, 0, 2}, {3, 1, 0, 2}, {2, 1, 1, 1}, {2, 2, 0, 1}};
    for (const Expected& w : want) {
        int found = 0;
        for (const Expected& g : got)
            if (g.kind == w.kind && g.tool == w.tool && g.panel == w.panel && g.hits == w.hits)
                ++found;
        EXPECT_EQ(found, 1) << w.kind << " " << w.tool << " " << w.panel;
    }
    EXPECT_EQ(nced_plated_add(nc), 0u);
}

TEST_F(NcedState, DrillHitRefusalsSayWhyAndAddNothing)
{
    NcToolTable* t = nc_tbl_add(state, tables, 4, 3, "Drills");
    nc_layer_with(t);
    char layer_label[300] = {};
    lyr_label(layer, layer_label);
    plat::expect_box("No drill tools exist in the tool table, 4: Drills, assigned to layer " +
                         std::string(layer_label) + "!",
                     plat::kDefaultButton);
    EXPECT_EQ(nced_add_drill_hit(state, 0, 0, 0, 0), 0);
    lyr_put_tool_table(layer, nullptr);
    plat::expect_box("No NC tool table is assigned to the active layer!", plat::kDefaultButton);
    EXPECT_EQ(nced_add_drill_hit(state, 0, 0, 1, 0), 0);
    layer->type = 7;
    plat::expect_box("Current layer is not an NC data layer!", plat::kDefaultButton);
    EXPECT_EQ(nced_add_drill_hit(state, 0, 0, 1, 0), 0);
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box" && e.text.find("drill tools") != std::string::npos) {
            EXPECT_EQ(e.caption, "NC Add Drill");
        }
    EXPECT_EQ(lyr_nc_paths(layer) ? lyr_nc_paths(layer)->first : nullptr, nullptr);
}

}  // namespace
