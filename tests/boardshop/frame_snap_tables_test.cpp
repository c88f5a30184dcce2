// Snap settings and the settings accessors, the Snap Style dialog, and the
// frame's small tables: step-and-repeat offsets, report text lines,
// subfigure records, symbol drill settings and symbol list heads.
#include "frame_ui_fixture.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_snaptab_posts;

void snaptab_trace(AppState*, int id, int a1, const char*)
{
    g_snaptab_posts.push_back(std::to_string(id) + " " + std::to_string(a1));
}

class FrameSnapTables : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        g_snaptab_posts.clear();
        cmd_macro_set_trace(snaptab_trace);
        app_sr_free_all();
        subfig_free_all();
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        app_sr_free_all();
        subfig_free_all();
        subfig_set_index_walk(nullptr, nullptr);
        app_change_symbol_name_set(state, nullptr);
        frame_ui::Fixture::TearDown();
    }
    Settings* st() const { return state->settings; }
    int ed() const { return state->current_editor; }
};

TEST_F(FrameSnapTables, SnapSizeOutsideTwoToHundredChangesNothing)
{
    app_snap_distance_set(state, 250);
    ASSERT_EQ(st()->fixed_distance_flag[ed()], 1);
    int before = st()->snap_pixels[ed()];
    for (int n : {1, 101, 0, -5}) {
        cmd_macro_exec(state, 10009, n, 0, 0, 0, 0, "");
        EXPECT_EQ(st()->snap_pixels[ed()], before) << n;
        EXPECT_EQ(st()->fixed_distance_flag[ed()], 1) << n;
    }
    for (int n : {2, 100}) {
        cmd_macro_exec(state, 10009, n, 0, 0, 0, 0, "");
        EXPECT_EQ(st()->snap_pixels[ed()], n);
        EXPECT_EQ(st()->fixed_distance_flag[ed()], 0);
    }
}

TEST_F(FrameSnapTables, FixedDistanceOnlyWhilePlayingAMacro)
{
    cmd_macro_exec(state, 10009, 12, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10555, 777, 0, 0, 0, 0, "");
    EXPECT_EQ(st()->snap_distance[ed()], 777);
    app_snap_distance_set(state, 0);  // refused
    EXPECT_EQ(st()->snap_distance[ed()], 777);
    EXPECT_EQ(app_snap_distance(state), view_px_to_db(state, 12));
    state->command->macro_running = 1;
    EXPECT_EQ(app_snap_distance(state), 777);
    // the pixel size set last wins again, in playback too
    app_snap_size_set(state, 12);
    EXPECT_EQ(app_snap_distance(state), view_px_to_db(state, 12));
    state->command->macro_running = 0;
}

TEST_F(FrameSnapTables, ObjectSnapRadiusAndSetters)
{
    app_snap_distance_set(state, 500);
    state->command->macro_running = 1;
    cmd_macro_exec(state, 10008, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(app_snap_object_on(state), 0);
    EXPECT_EQ(app_snap_object_distance(state), view_px_to_db(state, 1));
    cmd_macro_exec(state, 10008, 1, 0, 0, 0, 0, "");
    EXPECT_EQ(app_snap_object_on(state), 1);
    EXPECT_EQ(app_snap_object_distance(state), 500);
    // posting is left out while a macro plays
    app_snap_object_set(state, 0);
    EXPECT_TRUE(g_snaptab_posts.empty());
    state->command->macro_running = 0;
    app_snap_object_set(state, 0);
    EXPECT_EQ(g_snaptab_posts, (std::vector<std::string>{"10008 0"}));
}

TEST_F(FrameSnapTables, SnapStyleDialogPostsOnlyChanges)
{
    st()->snap_pixels[ed()] = 10;
    st()->object_snap[ed()] = 0;
    struct Case {
        std::vector<plat::UiAction> actions;
        std::vector<std::string> posts;
    };
    using plat::ui::click;
    using plat::ui::type;
    using plat::ui::check;
    std::vector<Case> cases;
    cases.push_back({{click(1998)}, {}});
    cases.push_back({{type(1001, "14"), check(1000, true), click(1998)}, {"10009 14", "10008 1"}});
    cases.push_back({{type(1001, "30"), check(1000, true), click(1999)}, {}});
    for (auto& c : cases) {
        g_snaptab_posts.clear();
        std::string shown;
        c.actions.insert(c.actions.begin(),
                         plat::ui::call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 1001); }));
        plat::expect_dialog("Snap Style", c.actions);
        cmd_snap_style(state);
        EXPECT_EQ(shown, "10");
        EXPECT_EQ(g_snaptab_posts, c.posts);
        EXPECT_EQ(state->command->done, 1);
        st()->snap_pixels[ed()] = 10;
        st()->object_snap[ed()] = 0;
    }
    // object snap on and unchecked: it is switched off
    st()->object_snap[ed()] = 1;
    g_snaptab_posts.clear();
    plat::expect_dialog("Snap Style", {check(1000, false), click(1998)});
    cmd_snap_style(state);
    EXPECT_EQ(g_snaptab_posts, (std::vector<std::string>{"10008 0"}));
}

TEST_F(FrameSnapTables, AccessorsAndTheirLimits)
{
    app_tab_spaces_set(state, 8);
    app_tab_spaces_set(state, 50);
    app_tab_spaces_set(state, 0);
    EXPECT_EQ(app_tab_spaces(state), 8);
    EXPECT_EQ(app_tab_spaces(nullptr), 5);
    EXPECT_EQ(app_export_equal(state), 1);
    EXPECT_EQ(app_export_equal(nullptr), 1);
    cmd_macro_exec(state, 11167, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(app_export_equal(state), 0);
    cmd_macro_exec(state, 11079, 42, 0, 0, 0, 0, "");
    EXPECT_EQ(app_change_step_image(state), 42);
    cmd_macro_exec(state, 11080, 0, 0, 0, 0, 0, "U12 long instance name");
    EXPECT_STREQ(app_change_symbol_name(state), "U12 long instance name");
    app_change_symbol_name_set(state, "B");
    EXPECT_STREQ(app_change_symbol_name(state), "B");
    app_previous_editor_set(state, kEditorNc);
    EXPECT_EQ(app_previous_editor(state), kEditorNc);
    app_nc_compensation_set(state, 1);
    EXPECT_EQ(app_nc_compensation(state), 1);
    app_mark_modified_editor(state, 3);
    app_mark_modified_editor(state, 8);  // ignored
    EXPECT_EQ(app_is_modified(state, 3), 1);
    app_clear_modified_all(state);
    EXPECT_EQ(app_is_modified(state, 3), 0);
}

TEST_F(FrameSnapTables, MachineOffsetsFollowTheEditorAndIgnoreBadEntries)
{
    state->current_editor = kEditorPanel;
    app_machine_offset_set(state, 1, 100, -200);
    app_machine_offset_kind_set(state, 1, 7);
    state->current_editor = kEditorCam;
    app_machine_offset_set(state, 1, 5, 6);
    for (int bad : {-1, 3, 1000}) {
        app_machine_offset_set(state, bad, 9, 9);
        app_machine_offset_kind_set(state, bad, 9);
        std::int32_t x = 1, y = 1;
        EXPECT_EQ(app_machine_offset(state, bad, &x, &y), 0);
        EXPECT_EQ(app_machine_offset_kind(state, bad), 0);
    }
    std::int32_t x = 0, y = 0;
    app_machine_offset(state, 1, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(app_machine_offset_kind(state, 1), 0);
    state->current_editor = kEditorPanel;
    app_machine_offset(state, 1, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -200);
    EXPECT_EQ(app_machine_offset_kind(state, 1), 7);
    state->current_editor = kEditorCam;
    EXPECT_EQ(app_machine_offsets(state, 1)[1].number, 7);
    EXPECT_EQ(app_machine_offsets(state, 0)[2].x, 0);
}

TEST_F(FrameSnapTables, StepRepeatNumbersAndOffsets)
{
    EXPECT_EQ(app_sr_free_id(), 1);
    ASSERT_NE(app_sr_add_offset(state, 3, 10, 20), nullptr);
    SrOffset* second = app_sr_add_offset(state, 3, 30, 40);
    ASSERT_NE(second, nullptr);
    for (int bad : {0, 256, -1, 1000})
        EXPECT_EQ(app_sr_add_offset(state, bad, 1, 1), nullptr) << bad;
    EXPECT_EQ(app_sr_used(3), 1);
    EXPECT_EQ(app_sr_used(256), 0);
    EXPECT_EQ(app_sr_used(-4), 0);
    EXPECT_EQ(app_sr_count(), 1);
    EXPECT_EQ(app_sr_offset_count(3), 2);
    std::int32_t p[2] = {0, 0};
    SrOffset* first = app_sr_next_offset(3, p, nullptr);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(app_sr_next_offset(3, p, first), second);
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(app_sr_next_offset(3, p, second), nullptr);
    EXPECT_EQ(app_sr_next_offset(300, p, nullptr), nullptr);
    // a node of another list is not found
    SrOffset* other = app_sr_add_offset(state, 4, 1, 2);
    EXPECT_EQ(app_sr_next_offset(3, p, other), nullptr);
    EXPECT_EQ(app_sr_offset_at(3, p, 1), 1);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(app_sr_offset_at(3, p, 2), 0);
    EXPECT_EQ(app_sr_offset_at(256, p, 0), 0);
    EXPECT_EQ(app_sr_free_id(), 1);
    for (int n = 1; n <= 255; ++n)
        if (!app_sr_used(n))
            app_sr_add_offset(state, n, n, n);
    EXPECT_EQ(app_sr_count(), 255);
    int id = app_sr_free_id();
    EXPECT_EQ(id, 511);
    EXPECT_EQ(std::uint8_t(id), 255);
    app_sr_free_all();
    EXPECT_EQ(app_sr_count(), 0);
}

TEST_F(FrameSnapTables, TextLinesKeepThreeHundredForty)
{
    TextLineList head;
    lst_lines_clear_head(&head);
    std::string text(400, 'a');
    for (int i = 0; i < 400; ++i)
        text[std::size_t(i)] = char('a' + i % 26);
    ASSERT_EQ(lst_line_add(&head, text.c_str()), 1);
    ASSERT_EQ(lst_line_add(&head, "short"), 1);
    EXPECT_EQ(head.count, 2);
    EXPECT_EQ(std::string(head.first->text), text.substr(0, 340));
    TextLine* next = lst_line_next(&head, head.first);
    EXPECT_STREQ(next->text, "short");
    EXPECT_EQ(lst_line_next(nullptr, head.first), nullptr);
    EXPECT_EQ(lst_line_next(&head, next), nullptr);
    lst_lines_free(&head);
    EXPECT_EQ(head.first, nullptr);
    EXPECT_EQ(head.count, 0);
}

struct SnapTabWalk {
    int limit;
    int at;
};

int snaptab_walk(void* data, int first)
{
    auto* w = static_cast<SnapTabWalk*>(data);
    if (first)
        w->at = 0;
    return w->at < w->limit ? w->at++ : -1;
}

TEST_F(FrameSnapTables, SubfiguresTakeFreeDcodesUntilNoneIsLeft)
{
    SnapTabWalk walk{3, 0};
    subfig_set_index_walk(snaptab_walk, &walk);
    EXPECT_EQ(subfig_add(state, 1, "job.s01", 1, 2, 3, 4), 1);
    EXPECT_EQ(subfig_add(state, 1, "job.s02", 0, 0, 0, 0), 1);
    EXPECT_EQ(subfig_add(state, 1, "job.s03", 0, 0, 0, 0), 1);
    EXPECT_EQ(subfig_has_dcode(10), 1);
    EXPECT_EQ(subfig_has_dcode(12), 1);
    // every D-code the walk yields is taken
    EXPECT_EQ(subfig_add(state, 1, "job.s04", 0, 0, 0, 0), 0);
    int n = 0;
    for (SubfigureRec* r = subfig_list()->first; r; r = r->next)
        ++n;
    EXPECT_EQ(n, 3);
    std::int32_t kind = 0, dcode = 0, values[4] = {};
    char name[264] = {};
    ASSERT_NE(subfig_first(nullptr, &kind, name, &dcode, values), nullptr);
    EXPECT_STREQ(name, "job.s01");
    EXPECT_EQ(dcode, 10);
    EXPECT_EQ(values[3], 4);
    EXPECT_EQ(subfig_list()->first->in_use, 1);
    // a name too long for the field is refused, not cut
    walk.limit = 5;
    std::string longname(264, 'n');
    EXPECT_EQ(subfig_add(state, 1, longname.c_str(), 0, 0, 0, 0), 0);
    EXPECT_EQ(subfig_add(state, 1, std::string(263, 'n').c_str(), 0, 0, 0, 0), 1);
    subfig_counter_reset();
    EXPECT_EQ(subfig_next_number(), 1);
    EXPECT_EQ(subfig_next_number(), 2);
    subfig_free_all();
    EXPECT_EQ(subfig_first(nullptr, &kind, name, &dcode, values), nullptr);
}

TEST_F(FrameSnapTables, SymbolDrillSettingsResetAndSetters)
{
    SymDrillSettings* s = state->sym_drill;
    ASSERT_NE(s, nullptr);
    symdrill_reset(s);
    EXPECT_EQ(s->general.kind, 1);
    EXPECT_EQ(s->first.tool, 1);
    EXPECT_EQ(s->first.extra, 1);
    EXPECT_EQ(s->last.kind, 2);
    EXPECT_EQ(s->drill_type, 2);
    EXPECT_EQ(s->layer_spec, 4);
    EXPECT_EQ(s->layer_of_type, 4);
    EXPECT_EQ(s->hits, 0);
    cmd_macro_exec(state, 11021, 2, 0, 0, 0, 0, "");
    EXPECT_EQ(s->layer_spec, 2);
    EXPECT_EQ(state->attr_ex->layer_spec, 2);
    cmd_macro_exec(state, 11022, 9, 0, 0, 0, 0, "");
    EXPECT_EQ(state->attr_ex->layer_type, 9);
    cmd_macro_exec(state, 11023, 6, 0, 0, 0, 0, "");
    EXPECT_EQ(symdrill_hits(s), 6);
    SymDrillSettings copy{};
    symdrill_copy(s, &copy);
    EXPECT_EQ(copy.hits, 6);
    EXPECT_EQ(copy.layer_of_type, 9);
    EXPECT_EQ(rec_field48(s), &s->last);
    EXPECT_EQ(rec_self(nullptr), nullptr);
    symdrill_reset(nullptr);
    symdrill_hits_set(nullptr, 3);
}

TEST_F(FrameSnapTables, SymbolListNames)
{
    SymbolListHead* head = symlist_new("Parts");
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->name, "Parts");
    symlist_set_name(head, "   ");
    EXPECT_STREQ(head->name, "");
    symlist_set_name(head, "Lib");
    symlist_set_name(head, std::string(264, 'x').c_str());
    EXPECT_STREQ(head->name, "Lib");
    mem_free(head, sizeof *head);
    EXPECT_EQ(app_symbol_list(nullptr, 0), nullptr);
    EXPECT_EQ(app_symbol_list(state, 0), nullptr);  // no design
    Design design{};
    SymbolListHead lists[3]{};
    for (int i = 0; i < 3; ++i)
        design.words[11 + i] = &lists[i];
    state->design = &design;
    EXPECT_EQ(app_symbol_list(state, 0), &lists[0]);
    EXPECT_EQ(app_symbol_list(state, 1), &lists[1]);
    EXPECT_EQ(app_symbol_list(state, 5), &lists[2]);
    app_symbol_list_select(0);
    EXPECT_EQ(app_symbol_list(state, 5), &lists[0]);
    app_symbol_list_select(3);  // ignored
    EXPECT_EQ(app_symbol_list(state, -1), &lists[0]);
    app_symbol_list_select(2);
    state->design = nullptr;
}

}  // namespace
