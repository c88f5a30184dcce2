// The composite editor (Tables > Composites): scripted COMPOSITE_DLG runs and
// the composite macro commands their OK posts; the design changes only
// through those commands, and replaying them gives the same composites.
#include <algorithm>
#include <string>
#include <vector>

#include "edit_add_fixture.h"

namespace {

namespace ui = plat::ui;

// Each test builds composites directly, scripts the clicks in the editor dialog, runs the editor
// command and compares the macro commands it posted. Dialogs and boxes are queued first, because
// they are answered while the command runs. Design state is compared as one text line, which shows
// both that a cancelled edit changed nothing and that a replay ends in the same place. Composite,
// slot and layer numbers start at 0 in the commands and at 1 on screen; polarity and background
// use 1 for dark and -1 for clear.
constexpr int kCedList = 1997, kCedDelete = 502, kCedAdd = 501, kCedBkg = 2816, kCedSlot = 2630,
              kCedLayer = 2601, kCedPolarity = 2800, kCedScroll = 2002, kCedOk = 1998, kCedCancel = 1999;

class EditCompositeEditor : public edit_add_test::Fixture {
protected:
    // Runs after every test of this fixture, so a dialog or box that no test queued fails the test
    // even if its own checks pass.
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    CompositeList* list() { return comp_list(state); }
    LayerRec* layer(int number) { return lyr_find(state->current_list, number); }
    // a composite with dark (1) or clear (-1) entries on layers 1, 2 ... and
    // the other background, so that OK asks nothing
    Composite* make(int number, std::vector<int> polarities)
    {
        // An existing number returns the composite already there, so a second call changes it
        // instead of adding one.
        Composite* c = comp_get_or_create(list(), number);
        int slot = 0;
        for (int p : polarities) {
            comp_set_slot_layer(c, slot, layer(slot + 1));
            // Written after the layer is set, because an entry given only a layer comes up dark.
            comp_layer_get_or_create(c, slot)->polarity = p;
            ++slot;
        }
        // Only the first entry decides: {1, -1} gets background -1 and {-1, 1} gets 1. An equal
        // pair would raise the same-background question on OK.
        comp_set_background(c, polarities.empty() || polarities[0] == 1 ? -1 : 1);
        return c;
    }
    // runs command 704 and returns the macro commands it posted
    std::vector<std::string> run_editor()
    {
        // Marks the end of the log before the run, so that commands from earlier runs in the same
        // test are not returned.
        const std::size_t from = plat::ui_log().size();
        cmd_start(state, 704);
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
    // "number:bg:slot/layer/polarity,..." of every design composite
    std::string design()
    {
        std::string out;
        for (Composite* c = comp_first(state); c; c = comp_next(c)) {
            // The name stands between number and background. A composite 0 named Composite_1, made
            // from {1, -1}, reads "0:Composite_1:-1:0/1/1,1/2/-1,;".
            out += std::to_string(comp_number(c)) + ":" + comp_name(c) + ":" + std::to_string(comp_background(c)) + ":";
            for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
                out += std::to_string(e->slot) + "/" + std::to_string(comp_layer_number(e)) + "/" +
                       std::to_string(e->polarity) + ",";
            out += ";";
        }
        return out;
    }
    // the posted commands as macro lines: arguments between commas, the
    // name of edit_compo@ (its fifth word) quoted
    static std::string macro_text(const std::vector<std::string>& posted)
    {
        // "edit_compo@ 1 -2 -2 -2 Composite_2" becomes edit_compo@ 1,-2,-2,-2,"Composite_2". Words
        // are split at single blanks, so this works for names without blanks, as the editor's
        // Composite_2 is.
        std::string out;
        for (const std::string& p : posted) {
            std::vector<std::string> words;
            for (std::size_t at = 0; at <= p.size();) {
                // The minimum turns "not found" into the end of the text, so the last word is
                // taken too. For "setcompo@ 1", 11 characters long, the blanks are put at 9 and
                // 11; the position then becomes 12 and the loop ends.
                const std::size_t blank = std::min(p.find(' ', at), p.size());
                words.push_back(p.substr(at, blank - at));
                at = blank + 1;
            }
            out += words[0];
            for (std::size_t k = 1; k < words.size(); ++k) {
                // Word 0 is the command, followed by composite, slot, layer and polarity, which
                // puts the name at 5. The shorter form without a name never gets that far.
                const bool name = words[0] == "edit_compo@" && k == 5;
                out += (k == 1 ? " " : ",") + (name ? "\"" + words[k] + "\"" : words[k]);
            }
            out += "\n";
        }
        return out;
    }
    static std::string text_of(plat::HWND dlg, int id)
    {
        // Longer text is cut to 63 characters. It reads buttons as well as fields, since
        // background and polarity show their state as the caption.
        char text[64] = "";
        plat::GetDlgItemText(dlg, id, text, sizeof text);
        return text;
    }
};

TEST_F(EditCompositeEditor, OkWithoutChangesPostsNothing)
{
    make(0, {1, -1});
    make(1, {1});
    // The dialog opens on this composite, so the checks below read number 1, not the first one in
    // the list.
    state->settings->composite_id = 1;
    plat::expect_dialog("COMPOSITE_DLG", {ui::call([&](plat::HWND dlg) {
                                              EXPECT_EQ(text_of(dlg, 2951), "Composite_2");
                                              EXPECT_EQ(text_of(dlg, kCedBkg), "Clear");
                                              EXPECT_EQ(text_of(dlg, kCedSlot), "1");
                                              EXPECT_EQ(text_of(dlg, kCedPolarity), "Dark");
                                              // The single entry was put on layer number 1, which
                                              // is labelled L2.
                                              EXPECT_EQ(text_of(dlg, kCedLayer), "L2:" + std::string(layer(1)->name));
                                          }),
                                          ui::click(kCedOk)});
    EXPECT_EQ(run_editor(), std::vector<std::string>{});
    // without composites the same OK switches composite view off
    comp_list_free_all(list());
    plat::expect_dialog("COMPOSITE_DLG", {ui::click(kCedOk)});
    EXPECT_EQ(run_editor(), std::vector<std::string>{"setcompo@ -1"});
}

TEST_F(EditCompositeEditor, DeletingTheMiddleCompositePostsOnlyItsReset)
{
    make(0, {1});
    make(1, {1});
    make(2, {1});
    state->settings->composite_id = 2;
    // List row 1 is composite number 1, which the box calls C2.
    plat::expect_dialog("COMPOSITE_DLG", {ui::select(kCedList, 1), ui::click(kCedDelete), ui::click(kCedOk)});
    plat::expect_box("Deleting Composite: C2: Composite_2", plat::IDOK);
    EXPECT_EQ(run_editor(), std::vector<std::string>{"reset_composite@ 1"});
    EXPECT_EQ(comp_find(list(), 1), nullptr);
    // The last composite keeps its number 2: deleting leaves a gap and does not renumber, so one
    // reset is enough.
    ASSERT_NE(comp_find(list(), 2), nullptr);
}

TEST_F(EditCompositeEditor, DeletingTheOnlyCompositeSwitchesTheViewOff)
{
    make(0, {1});
    state->settings->composite_id = 0;
    // No row is selected first, because the dialog already stands on composite 0.
    plat::expect_dialog("COMPOSITE_DLG", {ui::click(kCedDelete), ui::click(kCedOk)});
    plat::expect_box("Deleting Composite: C1: Composite_1", plat::IDOK);
    // The reset comes before the switch-off, and -1 is the number for no composite.
    EXPECT_EQ(run_editor(), (std::vector<std::string>{"reset_composite@ 0", "setcompo@ -1"}));
    EXPECT_EQ(comp_first(state), nullptr);
}

TEST_F(EditCompositeEditor, SameBackgroundQuestionNoKeepsTheDialog)
{
    Composite* c = make(0, {-1, 1});
    // Overrides the contrasting background from the helper, so background and first entry are both
    // clear. The button then inverts both, which leaves them equal, now dark, and OK has to ask.
    comp_set_background(c, -1);
    state->settings->composite_id = 0;
    plat::expect_dialog("COMPOSITE_DLG", {ui::click(kCedBkg), ui::click(kCedOk), ui::call([&](plat::HWND dlg) {
                                              // still open, with the edit
                                              EXPECT_EQ(text_of(dlg, kCedBkg), "Dark");
                                          }),
                                          ui::click(kCedCancel)});
    plat::expect_box("The background and first layer of composite Composite_1 are the same.  Continue anyway?",
                     plat::IDNO);
    const std::string before = design();
    EXPECT_EQ(run_editor(), std::vector<std::string>{});
    // The inverted background lived only in the dialog; cancelling drops it without a command.
    EXPECT_EQ(design(), before);
}

TEST_F(EditCompositeEditor, BackgroundInvertsEntriesAndTheMacrosReplayTheSame)
{
    make(0, {1, -1});
    // The result is dropped: the call is there so that layer number 3 exists and the picker can
    // offer it.
    layer(3);
    state->settings->composite_id = 0;
    plat::expect_dialog("COMPOSITE_DLG", {ui::click(kCedBkg), ui::call([&](plat::HWND dlg) {
                                              EXPECT_EQ(text_of(dlg, kCedBkg), "Dark");
                                              EXPECT_EQ(text_of(dlg, kCedPolarity), "Clear");
                                              // Control ids run on by row, so this is the second
                                              // entry, inverted from clear to dark along with the
                                              // first.
                                              EXPECT_EQ(text_of(dlg, kCedPolarity + 1), "Dark");
                                          }),
                                          ui::click(kCedAdd), ui::call([&](plat::HWND dlg) {
                                              // a new composite: clear, no layer, polarity buttons off
                                              EXPECT_EQ(text_of(dlg, 2951), "Composite_2");
                                              EXPECT_EQ(text_of(dlg, kCedBkg), "Clear");
                                              // An entry without a layer has no polarity to
                                              // switch.
                                              EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kCedPolarity)));
                                          }),
                                          ui::click(kCedSlot + 1), ui::click(kCedOk)});
    // the new composite's slot 1 gets layer 3 (entry 0 is "none", then the
    // layers in order)
    plat::expect_dialog("LAYERSELECT_DLG", {ui::select(kLyrPickList, 4)});
    const std::string before = design();
    const std::vector<std::string> posted = run_editor();
    // The old composite gets its background, then both inverted entries. The new one is named
    // first, with -2 in the slot, layer and polarity words, then gets its background and its one
    // filled slot; the empty slot 0 posts nothing. The view switch comes last, when composite 1
    // exists.
    EXPECT_EQ(posted, (std::vector<std::string>{"edit_compo_bkg@ 0 1", "edit_compo@ 0 0 1 -1", "edit_compo@ 0 1 2 1",
                                                "edit_compo@ 1 -2 -2 -2 Composite_2", "edit_compo_bkg@ 1 -1",
                                                "edit_compo@ 1 1 3 1", "setcompo@ 1"}));
    const std::string after = design();
    // Without a real change the replay comparison below would prove nothing.
    EXPECT_NE(after, before);
    // the posted commands played as a macro on the old design give the same composites
    comp_list_free_all(list());
    // The replay must start from the same composite as the dialog did, because the commands hold
    // only the changes.
    make(0, {1, -1});
    state->settings->composite_id = 0;
    play(macro_text(posted));
    EXPECT_EQ(design(), after);
    EXPECT_EQ(state->settings->composite_id, 1);
}

TEST_F(EditCompositeEditor, NoneEmptiesTheSlotAndTheDesignKeepsAnEmptyEntry)
{
    make(0, {1, -1, 1});
    state->settings->composite_id = 0;
    plat::expect_dialog("COMPOSITE_DLG", {ui::click(kCedSlot + 1), ui::click(kCedOk)});
    plat::expect_dialog("LAYERSELECT_DLG", {ui::select(kLyrPickList, 0)});
    // Layer -1 empties the slot, and the polarity word is -2 because no polarity is given.
    EXPECT_EQ(run_editor(), std::vector<std::string>{"edit_compo@ 0 1 -1 -2"});
    Composite* c = comp_find(list(), 0);
    ASSERT_EQ(comp_layer_count(c), 3);
    // Later entries do not move up: slot 1 stays between its neighbours with a null layer, so code
    // that walks the entries must allow for null.
    EXPECT_EQ(comp_layer_at(c, 1)->layer, nullptr);
}

TEST_F(EditCompositeEditor, RowsReachEveryEntryThroughTheScrollBar)
{
    Composite* c = comp_get_or_create(list(), 0);
    // Slots share four layers in turn, so one layer may stand in several entries.
    for (int slot = 0; slot < 14; ++slot)
        comp_set_slot_layer(c, slot, layer(slot % 4));
    // Fewer layers than entries makes sure the scroll range has to follow the entries; a range
    // taken from the layer count would not reach slot 14.
    ASSERT_LT(lyr_count(state->current_list), 14);
    state->settings->composite_id = 0;
    // Ten rows are visible, so the last one shows slot 10 before scrolling.
    plat::expect_dialog("COMPOSITE_DLG", {ui::call([&](plat::HWND dlg) { EXPECT_EQ(text_of(dlg, kCedSlot + 9), "10"); }),
                                          ui::scroll(kCedScroll, plat::SB_THUMBPOSITION, 4),
                                          ui::call([&](plat::HWND dlg) {
                                              // Position 4 puts entry 4, labelled 5, in the first
                                              // row and entry 4 + 9 = 13, labelled 14, in the
                                              // last. That is the furthest useful position, 14
                                              // entries less 10 rows.
                                              EXPECT_EQ(text_of(dlg, kCedSlot), "5");
                                              EXPECT_EQ(text_of(dlg, kCedSlot + 9), "14");
                                              EXPECT_EQ(text_of(dlg, kCedPolarity + 9), "Dark");
                                          }),
                                          ui::click(kCedCancel)});
    // Scrolling changes only which entries are shown, and Cancel posts nothing.
    EXPECT_EQ(run_editor(), std::vector<std::string>{});
}

}  // namespace
