// The Explode commands' frame: status prompts by command, select mode and
// pick state; a single pick confirmed and exploded through the posted
// explode_FillCustPoly@, a cancel that only drops the selection; multiple
// picks applied by the right button, which ends the command on an empty
// selection; the net confirmation; Explode Custom admitting only custom
// flashes, with the vector-fill question and its round D-code; a mode
// change while suspended; a recorded explode replayed from a macro; and
// Flatten Panel, which asks only in the Panel editor.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "tools/tools.h"

#include "edit_change_fixture.h"

namespace {

// Coordinates are written in mils and multiplied by this before they reach the model. The helpers
// with an x_mil parameter multiply for themselves; click() takes the finished value, so a bare
// click(100, 0) would land next to the origin.
constexpr std::int32_t kEcMil = edit_add_test::kMil;

// Common ground for the Explode command tests. The helpers place objects at y 0 on the layer top
// with journalling off, so a test tells them apart by x alone and a step found in the journal does
// not come from them.
class ToolsExplodeCommands : public edit_change_test::Fixture {
protected:
    // Index into the aperture table, not a D-code. Where a dialog or a posted command needs the
    // D-code, the tests convert it with apt_dcode_of_index. It stays -1 until SetUp has made the
    // aperture.
    int round = -1;
    void SetUp() override
    {
        // The base must run first, because the lines below already use the state it sets up.
        edit_change_test::Fixture::SetUp();
        round = apt_table_find_or_add_shape(state->apertures, 1, 20 * kEcMil, 20 * kEcMil, 0.0, nullptr, nullptr);
        ASSERT_GE(round, 0);
        // With 0 a picked custom brings up only the confirmation. The test of the vector-fill
        // question sets it to 1 for itself.
        state->settings->explode_customs = 0;
        // the view keeps its drawing area when the explode redraws it
        view_store_client_size(state, 800, 600);
    }
    // Builds a padstack with one round pad on top. The temporary is released once the table has
    // been asked, so callers hold the record returned by pst_find_or_add and never the local one.
    Padstack* padstack(const char* name)
    {
        Padstack temp;
        pst_init(&temp);
        temp.layer_set = -1;
        pst_set_layer_dcode(&temp, top, round);
        Padstack* p = pst_find_or_add(state, &temp, name);
        pst_release(&temp);
        return p;
    }
    // A via with a net goes into that net's own list, otherwise into the design's list. Checks of
    // dsn_via_list(state)->count therefore do not see net vias.
    Via* via(std::int32_t x_mil, NetRec* net = nullptr)
    {
        // Push and pop must stay paired: the pop brings back whatever recording state was in force
        // before the via was made.
        undo_push_recording(0);
        Via* v = via_create(state, net ? net_vias(net) : dsn_via_list(state), x_mil * kEcMil, 0, padstack("V1"), net);
        undo_pop_recording();
        return v;
    }
    // Places a free pad on top. The aperture argument is a table index, so the round aperture and
    // a custom one are passed in the same way.
    PadNode* flash(std::int32_t x_mil, int aperture)
    {
        undo_push_recording(0);
        PadNode* p = pad_create(state, dsn_pad_list(state), x_mil * kEcMil, 0, top, aperture, nullptr, 1);
        undo_pop_recording();
        return p;
    }
    // Counts the design's pads by x only. An unexploded flash at that place counts as well, which
    // is how a test sees that a custom flash went.
    int pads_at(std::int32_t x_mil)
    {
        int n = 0;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            n += p->x == x_mil * kEcMil;
        return n;
    }
    int selected() { return selection.count; }
    // Walks the log from its newest entry back and skips everything that is not a message box.
    // With no box logged it gives an empty string rather than failing.
    std::string last_box_caption()
    {
        const auto& log = plat::ui_log();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->kind == "box")
                return it->caption;
        return "";
    }
    std::string toolbar_text() { return frame_ui::item_text(state->window->toolbar, 1128); }
};

TEST_F(ToolsExplodeCommands, PromptsByCommandModeAndPickState)
{
    struct Case {
        int command;
        // Bit 0x40 stands for multiple picks and 0x80 for a window. With neither set the command
        // takes single picks, so 0x01 is single, 0x41 multiple and 0x81 window.
        std::uint8_t mode;
        const char* expected;
    } cases[] = {
        {333, 0x01, "EXPLODE [Single] Select Custom, Net, Part, Polygon, Via or Text"},
        {340, 0x41, "EXPLODE [Multiple] Select Text"},
        {335, 0x01, "EXPLODE [Single] Select Net"},
        {338, 0x01, "EXPLODE [Single] Select Part or Merged PCB"},
        {344, 0x01, "EXPLODE [Single] Select Part or Merged PCB"},
        {336, 0x01, "EXPLODE [Single] Select Via"},
        {334, 0x01, "EXPLODE [Single] Select Custom"},
        {339, 0x01, "EXPLODE [Single] Select Polygon"},
        {387, 0x01, "EXPLODE [Single] Select Symbol"},
        {333, 0x81, "EXPLODE [Window] Enter first corner..."},
    };
    // The mode is set before cmd_start because the first prompt already depends on it. Each round
    // ends its command, so the next start does not meet a running one.
    for (const Case& k : cases) {
        state->session->select_mode = k.mode;
        cmd_start(state, k.command);
        EXPECT_EQ(status(), k.expected) << k.command;
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_TRUE(state->command->done) << k.command;
    }
    state->session->select_mode = 0x81;
    cmd_start(state, 336);
    // Sets the first corner. The command now waits for the second, so the next right button has a
    // half-drawn window to drop before it can end anything.
    click(0, 0, kEventPoint);
    EXPECT_EQ(status(), "EXPLODE [Window] Enter second corner...");
    click(0, 0, kEventBack);  // abandons the window only
    EXPECT_EQ(state->command->sub_state, 2);
    EXPECT_FALSE(state->command->done);
    click(0, 0, kEventBack);  // nothing selected: the command ends
    EXPECT_TRUE(state->command->done);
    // Ending from window mode changes the session's own mode byte. A test that starts another
    // command afterwards has to set select_mode again.
    EXPECT_EQ(state->session->select_mode & 0xC0, 0) << "window and multiple modes are switched off";
}

// In single mode one click does it all: pick, question, posted command and explode. The box answer
// must be queued before the click, since the click itself opens the box.
TEST_F(ToolsExplodeCommands, SinglePickIsConfirmedAndExplodedThroughTheMacroCommand)
{
    Via* v = via(100);
    via(300);
    cmd_start(state, 336);
    // Marks the end of the log, so that posted(from) lists only what this click sends.
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Explode current selection?", plat::IDOK);
    click(100 * kEcMil, 0, kEventPoint);
    // The argument -1 means no vector fill. When a fill is chosen, the round D-code stands in its
    // place, as in the custom flash test.
    EXPECT_EQ(posted(from), std::vector<std::string>{"explode_FillCustPoly@ -1"});
    EXPECT_EQ(dsn_via_list(state)->count, 1) << "the picked via went";
    EXPECT_EQ(pads_at(100), 1) << "one pad per padstack layer";
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(state->command->done) << "the command stays for the next pick";
    // a cancel changes nothing and drops the pick
    plat::expect_box("Explode current selection?", plat::IDCANCEL);
    // A fresh mark is needed here: counted from the first one, the earlier posted explode would
    // still be in the list.
    const std::size_t from2 = plat::ui_log().size();
    click(300 * kEcMil, 0, kEventPoint);
    EXPECT_TRUE(posted(from2).empty());
    EXPECT_EQ(dsn_via_list(state)->count, 1);
    EXPECT_EQ(selected(), 0);
    (void)v;
}

TEST_F(ToolsExplodeCommands, MultiplePicksToggleAndTheRightButtonAppliesOrEnds)
{
    via(100);
    via(300);
    via(500);
    // In multiple mode a click only changes the selection. No box is queued for the picks, and the
    // question comes with the right button.
    state->session->select_mode = 0x41;
    cmd_start(state, 336);
    click(100 * kEcMil, 0, kEventPoint);
    click(300 * kEcMil, 0, kEventPoint);
    click(500 * kEcMil, 0, kEventPoint);
    EXPECT_EQ(selected(), 3);
    // picks at one place step through what lies there: the first after the
    // last object ends the round, the next takes the via out again
    click(300 * kEcMil, 0, kEventPoint);
    click(300 * kEcMil, 0, kEventPoint);
    EXPECT_EQ(selected(), 2);
    plat::expect_box("Explode current selection?", plat::IDOK);
    click(0, 0, kEventBack);
    // The via at 300 was taken out of the selection, so it is the one that stays. Those at 100 and
    // 500 each leave one pad.
    EXPECT_EQ(dsn_via_list(state)->count, 1);
    EXPECT_EQ(pads_at(100) + pads_at(500), 2);
    EXPECT_FALSE(state->command->done);
    // Back in the picking state with an empty selection, which is why the following right button
    // ends the command instead of asking again.
    EXPECT_EQ(state->command->sub_state, 1);
    click(0, 0, kEventBack);
    EXPECT_TRUE(state->command->done) << "the right button on an empty selection ends it";
}

TEST_F(ToolsExplodeCommands, NetSelectionWarnsThatItCannotBeUndone)
{
    NetRec* net = net_create(state, net_list(state), "N1");
    ASSERT_NE(net, nullptr);
    // The via lies in the net's list, not the design's. The pad found at 200 afterwards can
    // therefore only come from the explode, which hands the net's data to the design.
    Via* v = via(200, net);
    ASSERT_NE(v, nullptr);
    state->session->select_mode = 0x41;
    cmd_start(state, 335);
    click(200 * kEcMil, 0, kEventPoint);
    ASSERT_EQ(selected(), 1);
    // Kind 5 is a net reference: with command 335 a click on the via selects the net that owns it,
    // not the via.
    EXPECT_EQ(static_cast<ItemRef*>(selection.first)->kind, 5);
    plat::expect_box("Nets Selected!\nExplode will not be undoable.\n\nExplode current selection?", plat::IDOK);
    click(0, 0, kEventBack);
    EXPECT_EQ(last_box_caption(), "Explode Net?");
    EXPECT_EQ(net_first(state), nullptr) << "the net is dissolved";
    EXPECT_EQ(pads_at(200), 1);
    EXPECT_EQ(undo_count(state), 0) << "nothing to undo";
}

TEST_F(ToolsExplodeCommands, ExplodeCustomPicksOnlyCustomFlashesAndAsksForARoundFill)
{
    // This aperture exists only to be refused. Its D-code is valid but not round, which brings the
    // command to its warning and a second D-code dialog.
    const int square = apt_table_find_or_add_shape(state->apertures, 2, 30 * kEcMil, 30 * kEcMil, 0.0, nullptr, nullptr);
    // a custom of one polygon: exploded item by item it makes a polygon
    CapRec* cap = cap_add(cap_library(state, 0), "TRI");
    ListHead* ring = vtx_list_new();
    // The ring repeats its first point at the end, so the triangle takes four vertices.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {40, 0}, {0, 40}, {0, 0}})
        vtx_append(ring, x * kEcMil, y * kEcMil, 0);
    const DrawAttr attr{top, -1, 0, 0};
    undo_push_recording(0);
    itm_add_poly(state, cap->geometry, ring, &attr, 1, 0, nullptr, 0);
    undo_pop_recording();
    // A custom aperture is type 6. Its sizes are 0 because its shape comes from the library entry
    // found under the name, so "TRI" must match the name given to cap_add.
    const int custom =
        apt_table_find_or_add_shape(state->apertures, 6, 0, 0, 0.0, "TRI", cap_library(state, 0));
    ASSERT_GE(custom, 0);
    flash(100, round);
    flash(300, custom);
    state->settings->explode_customs = 1;
    cmd_start(state, 334);
    click(100 * kEcMil, 0, kEventPoint);
    EXPECT_EQ(selected(), 0) << "a round flash cannot be picked";
    const std::size_t from = plat::ui_log().size();
    // The answers are queued in the order the click asks for them: fill question, square D-code,
    // warning, round D-code, confirmation. A change in that order in the command shows up here.
    plat::expect_box("Polygons will result\nShould they be vector filled?", plat::IDYES);
    plat::expect_dialog("DCODE_DLG", {plat::ui::type(2100, std::to_string(apt_dcode_of_index(square))),
                                      plat::ui::click(1998)});
    plat::expect_box("Must use round dcode to fill", plat::IDOK);
    plat::expect_dialog("DCODE_DLG", {plat::ui::type(2100, std::to_string(apt_dcode_of_index(round))),
                                      plat::ui::click(1998)});
    plat::expect_box("Explode current selection?", plat::IDOK);
    click(300 * kEcMil, 0, kEventPoint);
    // The posted command carries the D-code and not the table index, so a recorded macro names the
    // aperture as the user typed it.
    EXPECT_EQ(posted(from),
              std::vector<std::string>{"explode_FillCustPoly@ " + std::to_string(apt_dcode_of_index(round))});
    EXPECT_EQ(pads_at(300), 0) << "the custom flash went";
    // with Explode Customs To Polygons nothing is asked but the confirmation
    flash(500, custom);
    // Changed while the command is still running. The next pick follows it, so the setting is read
    // at each pick and not once at the start.
    state->settings->explode_customs = 0;
    const std::size_t from2 = plat::ui_log().size();
    plat::expect_box("Explode current selection?", plat::IDOK);
    click(500 * kEcMil, 0, kEventPoint);
    EXPECT_EQ(posted(from2), std::vector<std::string>{"explode_FillCustPoly@ -1"});
}

TEST_F(ToolsExplodeCommands, WindowModeChosenWhileSuspendedRestartsTheWindow)
{
    state->session->select_mode = 0x01;
    cmd_start(state, 333);
    EXPECT_EQ(state->command->sub_state, 1);
    // The mode byte changes between suspend and resume. The resume must look at it again: state 1
    // waits for a pick, state 2 for the first corner of a window.
    cmd_suspend(state);
    state->session->select_mode = 0x81;
    cmd_resume(state);
    EXPECT_EQ(state->command->sub_state, 2);
    EXPECT_EQ(status(), "EXPLODE [Window] Enter first corner...");
    // the window takes both vias; the right button explodes them
    via(100);
    via(200);
    // The corners (50, 50) and (250, -50) enclose both vias, at 100 and 200 on y 0.
    click(50 * kEcMil, 50 * kEcMil, kEventPoint);
    click(250 * kEcMil, -50 * kEcMil, kEventPoint);
    EXPECT_EQ(selected(), 2);
    plat::expect_box("Explode current selection?", plat::IDOK);
    click(0, 0, kEventBack);
    EXPECT_EQ(dsn_via_list(state)->count, 0);
    EXPECT_EQ(state->command->sub_state, 2);
}

// An explode clears the range-list state of the command's pick filter, so
// that the next pick starts afresh rather than after an exploded object.
TEST_F(ToolsExplodeCommands, AnExplodeResetsThePickFiltersRangeState)
{
    via(100);
    via(300);
    state->session->select_mode = 0x41;
    cmd_start(state, 336);
    click(100 * kEcMil, 0, kEventPoint);
    SelectionFilter* f = expl_command_filter();
    ASSERT_NE(f, nullptr);
    // Without this check the zeros expected below would also pass for a filter that the pick had
    // never touched.
    EXPECT_NE(f->cursor_kind, 0) << "the pick left its place in the filter";
    plat::expect_box("Explode current selection?", plat::IDOK);
    click(0, 0, kEventBack);
    EXPECT_EQ(dsn_via_list(state)->count, 1);
    // The filter is the same object after the explode: its state is cleared in place, so a pointer
    // to it taken earlier still holds.
    ASSERT_EQ(expl_command_filter(), f);
    EXPECT_EQ(f->cursor_kind, 0);
    for (std::intptr_t w : f->cursor)
        EXPECT_EQ(w, 0);
}

TEST_F(ToolsExplodeCommands, RecordedExplodeReplaysWithoutAsking)
{
    via(100);
    via(300);
    // The axy@ point is in mils and hits the via at 100. No box answer is queued, because the
    // macro carries the explode command itself and nothing is asked.
    play("explode_padstack@\naxy@ 100, 0\nexplode_FillCustPoly@ -1\nend@\n");
    EXPECT_EQ(dsn_via_list(state)->count, 1);
    EXPECT_EQ(pads_at(100), 1);
    EXPECT_EQ(pads_at(300), 0);
    EXPECT_TRUE(state->command->done);
}

TEST_F(ToolsExplodeCommands, FlattenPanelAsksOnlyInThePanelEditor)
{
    via(100);
    // No answer is queued for this run, as the command finishes without a question outside the
    // Panel editor.
    cmd_start(state, 388);  // the CAM editor: nothing asked, nothing done
    EXPECT_TRUE(state->command->done);
    EXPECT_EQ(dsn_via_list(state)->count, 1);
    state->current_editor = kEditorPanel;
    // A refusal must leave both the data and the current editor alone, so the next start asks the
    // same question again.
    plat::expect_box("Proceed with Flatten Panel?", plat::IDNO);
    cmd_start(state, 388);
    EXPECT_EQ(last_box_caption(), "Explode Panel");
    EXPECT_EQ(dsn_via_list(state)->count, 1);
    EXPECT_EQ(state->current_editor, kEditorPanel);
    plat::expect_box("Proceed with Flatten Panel?", plat::IDYES);
    cmd_start(state, 388);
    EXPECT_EQ(dsn_via_list(state)->count, 0) << "the design's padstacks go";
    EXPECT_EQ(state->current_editor, kEditorCam) << "the CAM editor is shown";
}

}  // namespace
