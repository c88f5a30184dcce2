// The solder-bridge command, its dialog and its runs on a small design: a
// top copper and mask layer and a bottom pair, each holding one pad. The
// rule database's finder and fix are a double that answers prepared bridge
// boxes and fix results and records how it was called.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

// Database units in one mil: the 127000 that SetUp stores as the bridge distance is 10 mils, which
// the dialog shows as "10.0".
constexpr std::int32_t kBrTestMil = 12700;
// Slot in the aperture table. SetUp asserts that filling it answers this same number, because the
// pads are created with it.
constexpr int kBrRound = 10;  // 20 mil round

// What the double answers and what it was asked.
struct BrDouble {
    std::vector<Box> bridges;       // the finder's boxes, in order
    // Indexed by fix_calls, so the results are used up in call order across runs until the double
    // is reset.
    std::vector<int> fix_results;   // one per fix call; 1 when they run out
    bool fail_copy = false;
    // Layer numbers count from 0 here, so "mask 1" is the layer that the dialog and the summaries
    // call L2.
    std::vector<std::string> copies;  // "mask 1", "data 0", "mask box 1" ...
    std::vector<Box> copy_boxes;
    // This and the next two fields hold the latest finder call only; after a run of both pairs
    // they describe the bottom one.
    Box find_box{};
    std::int32_t find_distance = 0;
    std::string find_title;
    int fix_calls = 0;
    int acquired = 0, released = 0;
};
// Global because the service functions are plain pointers without a context argument. SetUp resets
// it, so counts and logs start at zero in each test.
BrDouble br_double;
// Only its address is used, as a non-null handle for the rule database; the double never reads
// through it.
int br_db_token;

RuleDb* br_acquire()
{
    ++br_double.acquired;
    return reinterpret_cast<RuleDb*>(&br_db_token);
}
void br_release(RuleDb*) { ++br_double.released; }
// Shared body of the four copy services. The call is logged before the result is chosen, so a copy
// told to fail still appears in copies. Only the two window variants pass a box, so a run on whole
// layers leaves copy_boxes empty.
int br_copy(const char* what, LayerRec* layer, const Box* box)
{
    br_double.copies.push_back(std::string(what) + " " + std::to_string(layer->number));
    if (box)
        br_double.copy_boxes.push_back(*box);
    // Success answers the layer's own number, which is 0 for the top copper, so failure has to be
    // negative.
    return br_double.fail_copy ? -1 : layer->number;
}
int br_mask(AppState*, LayerRec* l, const char*) { return br_copy("mask", l, nullptr); }
int br_data(AppState*, LayerRec* l, const char*) { return br_copy("data", l, nullptr); }
int br_mask_box(AppState*, LayerRec* l, const Box* b, const char*) { return br_copy("mask box", l, b); }
int br_data_box(AppState*, LayerRec* l, const Box* b, const char*) { return br_copy("data box", l, b); }
// Answers the prepared boxes as a newly allocated list that br_free must delete. The box is copied
// out of the caller's pointer so that a test can still read it after the run.
int br_find(AppState*, int, int, const Box* box, std::int32_t distance, ListHead** out, const char* title)
{
    br_double.find_box = *box;
    br_double.find_distance = distance;
    br_double.find_title = title;
    *out = nullptr;
    // With no bridges the list stays null and the count is 0; br_free accepts that null list.
    if (br_double.bridges.empty())
        return 0;
    auto* list = new ListHead{};
    FoundBox* head = nullptr;
    // Points at the link to fill next: first head itself, then the next field of the newest node.
    // This keeps the boxes in their prepared order without a special case for the first one.
    FoundBox** tail = &head;
    for (const Box& b : br_double.bridges) {
        *tail = new FoundBox{nullptr, b.minx, b.maxy, b.maxx, b.miny};
        list->last = *tail;
        tail = &(*tail)->next;
        ++list->count;
    }
    list->first = head;
    *out = list;
    return list->count;
}
// Result 2 stands for a repaired bridge and fills the three outputs; another result zeroes them.
// The target carries the call index, so results {2, 1, 2} give targets 100, 0 and 102, and a test
// can tell which call filled which record.
int br_fix(AppState*, LayerRec*, LayerRec*, std::int32_t, Box*, std::int32_t* target, std::int32_t* kind,
           std::int32_t* extra, int)
{
    const std::size_t i = std::size_t(br_double.fix_calls++);
    const int result = i < br_double.fix_results.size() ? br_double.fix_results[i] : 1;
    *target = result == 2 ? 100 + int(i) : 0;
    *kind = result == 2 ? 1 : 0;
    *extra = result == 2 ? 7 : 0;
    return result;
}
// Both structs are filled in the order min x, max y, max x, min y, the same order br_find uses, so
// a prepared box comes back unchanged.
void br_box(const FoundBox* f, Box* out) { *out = Box{f->min_x, f->max_y, f->max_x, f->min_y}; }
// Deletes what br_find allocated, the nodes and then the head, and clears the caller's pointer, so
// a second call on the same pointer returns at once.
void br_free(ListHead** list)
{
    if (!*list)
        return;
    for (auto* f = static_cast<FoundBox*>((*list)->first); f;) {
        // The link has to be read before the node holding it is deleted.
        FoundBox* next = f->next;
        delete f;
        f = next;
    }
    delete *list;
    *list = nullptr;
}
// Filled by position. The mask and data copies have the same signatures, so swapping them would
// still compile and only show up as wrong names in copies.
const ChkBridgeServices kBrDouble = {br_acquire, br_release, br_mask,   br_data, br_mask_box,
                                     br_data_box, br_find,   br_fix, br_box,  br_free};

// Picks the posted macro commands out of the driver's log, in the order they were posted; message
// boxes and other entries are skipped.
std::vector<std::string> br_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// Starts a design with the double installed, known settings and four layers. The base class
// supplies state, so its SetUp runs first and its TearDown last.
class ChkBridge : public design_test::StartedDesign {
protected:
    // The service table that was active before SetUp, put back by TearDown so that the double does
    // not stay installed after the test.
    const ChkBridgeServices* before = nullptr;
    LayerRec* top = nullptr;
    LayerRec* top_mask = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* bottom_mask = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        br_double = BrDouble{};
        before = chk_set_bridge_services(&kBrDouble);
        // Errors, bridge records and remembered dialog choices are cleared so that tests do not
        // depend on their order; AnIdPerDistance, for one, expects the first distance to get id 1.
        err_free_all(state);
        chk_bridge_free();
        chk_bridge_dialog_reset();
        *chk_bridge_settings() = ChkBridgeSettings{127000, 1, 1, 1, -1, -1, -1, -1, 0, 0, {-1, -1}, {-1, -1},
                                                   DbPoint{0, 0}, DbPoint{0, 0}, 0};
        // A round 20 mils across, 254000 units. A pad of it at the origin spans -10 to 10 mils
        // both ways, which gives the extents checked in the window and whole-layer runs.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kBrRound, 1, 20 * kBrTestMil, 0, 0.0, nullptr, nullptr),
                  kBrRound);
        make_layers();
    }
    // the two pairs, each layer holding one pad at the origin
    void make_layers()
    {
        // Number first, then type: 0 is Top, 11 Mask top, 3 Bottom and 12 Mask bot in the dialog's
        // lists. The mask layers are thus 1 and 3, and the copper they are checked against 0 and
        // 2.
        top = layer(0, 0);
        top_mask = layer(1, 11);
        bottom = layer(2, 3);
        bottom_mask = layer(3, 12);
        for (LayerRec* l : {top, top_mask, bottom, bottom_mask})
            ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, l, kBrRound, nullptr, 1), nullptr);
    }
    void TearDown() override
    {
        chk_set_bridge_services(before);
        // Some tests switch this on to imitate macro playback, so it is cleared here even when a
        // test ends early on a failed assertion.
        state->command->macro_running = 0;
        err_free_all(state);
        chk_bridge_free();
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Gives the numbered layer a type and makes it visible. The result of lyr_find is used
    // unchecked, so it must yield a layer for each number asked for. Existing settings are
    // overwritten, which lets WindowRuns turn layer 5 into a mask layer.
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    // the live entries of error list 2
    std::vector<ErrorRec*> bridges()
    {
        std::vector<ErrorRec*> out;
        ErrorRec* first = err_list_head(2)->first;
        // The list is a ring: the last entry links back to the first, so the walk stops there
        // rather than at null. An empty list has a null first entry and skips the loop. Deleted
        // entries can still be linked and are left out.
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                out.push_back(e);
        return out;
    }
    // A box 10 mils wide and 5 high with its lower left corner at (x, 0); box_at(100 * kBrTestMil)
    // spans 100 to 110 mils.
    static Box box_at(std::int32_t x) { return Box{x, 5 * kBrTestMil, x + 10 * kBrTestMil, 0}; }
};

// Each refusal names its fault and puts the focus where it is mended.
TEST_F(ChkBridge, DialogRefusalsAndTheirFocus)
{
    using namespace plat::ui;
    // In the layer combos entry 0 is No Layer and entry n is layer n - 1. Entry 2 in 5005 is
    // therefore layer 1, the mask already chosen in 5003, and entry 4 in 5006 is layer 3, the
    // bottom mask.
    const struct {
        const char* name;
        std::vector<plat::UiAction> setup;
        const char* message;
        int focus;
    } rows[] = {
        {"distance 0", {type(5007, "0")}, "Bridge distance must be greater than 0!", 5007},
        {"no layers", {select(5003, 0), select(5005, 0), select(5004, 0), select(5006, 0)},
         "No layers are specified for comparison!", 5003},
        {"neither pair, top complete", {click(5001), click(5002)}, "Neither pair of layers is set to run!", 5001},
        {"neither pair, top incomplete", {select(5005, 0), click(5002)}, "Neither pair of layers is set to run!",
         5002},
        {"top layer against itself", {select(5005, 2)}, "Cannot compare a layer with itself!", 5005},
        {"bottom layer against itself", {select(5006, 4)}, "Cannot compare a layer with itself!", 5006},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this a row would start from the layers and check boxes left by the row before
        // it, instead of from two complete, checked pairs.
        chk_bridge_dialog_reset();
        int focus = 0;
        std::vector<plat::UiAction> actions = row.setup;
        // A refused OK leaves the dialog open, so the next action can read the focus, and 5017
        // then cancels. The return value of 5017 also shows that OK did not end the dialog.
        actions.push_back(click(5016));
        actions.push_back(call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }));
        actions.push_back(click(5017));
        plat::expect_dialog("SOLDER_BRIDGE_INIT", actions);
        plat::expect_box(row.message, plat::IDOK);
        EXPECT_EQ(chk_bridge_dialog(state), 5017);
        EXPECT_EQ(focus, row.focus);
        EXPECT_TRUE(br_posted().empty()) << "a refused dialog posts nothing";
        EXPECT_EQ(plat::unexpected_report(), "");
    }
}

// The first opening picks the last layer of each type and checks both
// pairs; a check box follows its combos and toggles only on a named pair.
TEST_F(ChkBridge, DialogSetUpAndCheckBoxes)
{
    using namespace plat::ui;
    std::vector<std::string> picked;
    // Each flag starts at the opposite of its expected value, so a callback that never runs fails
    // the test.
    bool top_checked = false, bottom_checked = false, after_none = true, toggled_off = true, note_shown = true;
    std::string distance, unit;
    plat::expect_dialog(
        "SOLDER_BRIDGE_INIT",
        {call([&](plat::HWND dlg) {
             for (int id : {5003, 5005, 5004, 5006})
                 picked.push_back(frame_ui::item_text(dlg, id));
             top_checked = plat::IsDlgButtonChecked(dlg, 5001) == plat::BST_CHECKED;
             bottom_checked = plat::IsDlgButtonChecked(dlg, 5002) == plat::BST_CHECKED;
             distance = frame_ui::item_text(dlg, 5007);
             unit = frame_ui::item_text(dlg, 5008);
         }),
         select(5005, 0),
         call([&](plat::HWND dlg) { after_none = plat::IsDlgButtonChecked(dlg, 5001) == plat::BST_CHECKED; }),
         click(5001),  // refused: the top pair names one layer only
         call([&](plat::HWND dlg) { toggled_off = plat::IsDlgButtonChecked(dlg, 5001) == plat::BST_CHECKED; }),
         click(5010),
         call([&](plat::HWND dlg) { note_shown = plat::IsWindowVisible(plat::GetDlgItem(dlg, 5011)); }),
         click(5017)});
    EXPECT_EQ(chk_bridge_dialog(state), 5017);
    EXPECT_EQ(picked, (std::vector<std::string>{"L2:Layer_2  : Mask top", "L1:Layer_1  : Top",
                                                "L4:Layer_4  : Mask bot", "L3:Layer_3  : Bottom"}));
    EXPECT_TRUE(top_checked);
    EXPECT_TRUE(bottom_checked);
    EXPECT_EQ(distance, "10.0");
    EXPECT_EQ(unit, "mils");
    EXPECT_FALSE(after_none) << "a pair with No Layer is not checked";
    EXPECT_FALSE(toggled_off);
    EXPECT_FALSE(note_shown) << "the fix note shows only with Fix Mask Layer";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A later opening keeps the remembered layers; a job reset sets the dialog
// up again from the layer types of the design it leaves.
TEST_F(ChkBridge, RemembersLayersUntilAJobReset)
{
    // Layer 4 has the same type as layer 0 but a higher number, so it should replace layer 0 as
    // the default choice.
    LayerRec* second_top = layer(4, 0);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, second_top, kBrRound, nullptr, 1), nullptr);
    using namespace plat::ui;
    std::string shown;
    plat::expect_dialog("SOLDER_BRIDGE_INIT", {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 5005); }),
                                               select(5005, 1), click(5016)});
    // An accepted dialog answers 5012, not the id of the OK button that was clicked; a cancelled
    // one answers 5017.
    EXPECT_EQ(chk_bridge_dialog(state), 5012);
    EXPECT_EQ(shown, "L5:Layer_5  : Top") << "the last Top layer";
    // The setting holds the layer number, not the combo entry: entry 1 is stored as 0.
    EXPECT_EQ(chk_bridge_settings()->top_against, 0);

    plat::expect_dialog("SOLDER_BRIDGE_INIT",
                        {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 5005); }), click(5017)});
    chk_bridge_dialog(state);
    EXPECT_EQ(shown, "L1:Layer_1  : Top") << "remembered";

    app_job_reset(state);
    // The layers are made anew after the reset, which also refreshes the fixture's layer pointers
    // before the dialog opens again.
    make_layers();
    layer(4, 0);
    plat::expect_dialog("SOLDER_BRIDGE_INIT",
                        {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 5005); }), click(5017)});
    chk_bridge_dialog(state);
    EXPECT_EQ(shown, "L5:Layer_5  : Top") << "a job reset sets the dialog up again";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// OK posts the settings, then runs the top pair before the bottom pair on
// the whole layers; each run tells its summary.
TEST_F(ChkBridge, CommandRunsTheTopPairBeforeTheBottom)
{
    br_double.bridges = {box_at(0)};
    using namespace plat::ui;
    // Eight mils are 8 * 12700 = 101600 units, and the click on 5010 turns fixing off. That gives
    // the posted "101600 0 1", whose last value is the unchanged setting to delete existing
    // errors.
    plat::expect_dialog("SOLDER_BRIDGE_INIT", {type(5007, "8"), click(5010), click(5016)});
    plat::expect_box("Check of mask layer L2:Layer_2 against layer L1:Layer_1:\n\nFound 1 solder bridge errors.",
                     plat::IDOK);
    plat::expect_box("Check of mask layer L4:Layer_4 against layer L3:Layer_3:\n\nFound 1 solder bridge errors.",
                     plat::IDOK);
    state->command->id = 1003;
    chk_bridge_command(state, 0, 0, 0);
    EXPECT_EQ(br_posted(), (std::vector<std::string>{"set_solderbridgeparms@ 101600 0 1", "solder_bridge_layer@ 1 0",
                                                     "solder_bridge_layer@ 3 2"}));
    EXPECT_EQ(br_double.copies, (std::vector<std::string>{"mask 1", "data 0", "mask 3", "data 2"}));
    EXPECT_EQ(br_double.find_distance, 8 * kBrTestMil);
    EXPECT_EQ(br_double.find_title, "Solder Mask: Checking mask layer L4:Layer_4 against layer L3:Layer_3 ...");
    // One acquire per run, and each must be matched by a release.
    EXPECT_EQ(br_double.acquired, 2);
    EXPECT_EQ(br_double.released, 2);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_NE(err_panel_window(2), nullptr) << "bridges found: the control panel opens on list 2";
    const auto found = bridges();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->owner, top_mask);
    EXPECT_EQ(found[1]->owner, bottom_mask);
    EXPECT_EQ(found[0]->fix_state, 1) << "found, not fixed";
    // The error's detail is the id of a bridge record, and this lookup turns it back into the
    // copper layer the mask was checked against.
    EXPECT_EQ(chk_bridge_layer(found[1]->detail), 2);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The panel was opened by the command, so the test closes it before the fixture frees the
    // errors.
    err_close_panel(state);
}

// With fixing: every bridge is offered to the fix; fixed and remaining
// counts, state codes and the fix's values in the records.
TEST_F(ChkBridge, FixedAndRemainingCounts)
{
    br_double.bridges = {box_at(0), box_at(100 * kBrTestMil), box_at(200 * kBrTestMil)};
    // The first and third calls repair their bridge and the second does not, hence 2 fixed and 1
    // remaining of 3.
    br_double.fix_results = {2, 1, 2};
    plat::expect_box("Found 3 solder bridge errors, fixed 2 errors, 1 errors remain.", plat::IDOK);
    // The return value counts the errors found, including those that were fixed.
    EXPECT_EQ(chk_bridge_layers(state, 1, 0), 3);
    const auto found = bridges();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->fix_state, 2);
    EXPECT_EQ(found[0]->fix_target, 100);
    EXPECT_EQ(found[0]->fix_kind, 1);
    EXPECT_EQ(found[0]->fix_extra, 7);
    // Together with the other tests this gives the codes: 0 when a fix was tried without success,
    // 1 when none was asked for, 2 when fixed.
    EXPECT_EQ(found[1]->fix_state, 0) << "a bridge the fix cannot repair remains an error";
    EXPECT_EQ(found[2]->fix_state, 2);
    EXPECT_EQ(br_double.find_box.minx, -10 * kBrTestMil) << "the whole layers' extents";
    EXPECT_EQ(br_double.find_box.maxx, 10 * kBrTestMil);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Two distances against one layer give two records; their errors stay apart
// by id, and deleting existing errors removes only the mask layer's.
TEST_F(ChkBridge, AnIdPerDistance)
{
    state->command->macro_running = 1;
    br_double.bridges = {box_at(0)};
    // The arguments are distance, fix and delete existing errors. With the last at 0 the errors of
    // earlier runs stay, which lets the second and third runs be compared with them.
    chk_bridge_set_params(5 * kBrTestMil, 0, 0);
    EXPECT_EQ(chk_bridge_layers(state, 1, 0), 1);
    chk_bridge_set_params(6 * kBrTestMil, 0, 0);
    EXPECT_EQ(chk_bridge_layers(state, 1, 0), 1) << "the same box under another id is new";
    EXPECT_EQ(chk_bridge_layers(state, 1, 0), 0) << "a rerun adds nothing";
    const auto found = bridges();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0]->detail, found[1]->detail);
    EXPECT_EQ(chk_bridge_id(5 * kBrTestMil, 0), 1);
    EXPECT_EQ(chk_bridge_id(6 * kBrTestMil, 0), 2);
    // Deleting is now on and the finder answers nothing, so a change in the number of errors can
    // only come from the removal.
    chk_bridge_set_params(6 * kBrTestMil, 0, 1);
    br_double.bridges.clear();
    EXPECT_EQ(chk_bridge_layers(state, 3, 2), 0);
    EXPECT_EQ(bridges().size(), 2u) << "another mask layer's run keeps these";
    EXPECT_EQ(chk_bridge_layers(state, 1, 0), 0);
    EXPECT_TRUE(bridges().empty()) << "old errors of the mask layer removed";
}

// A window is cut to the layers' data and the copies are made only near
// it; a window that misses the data does nothing, silently.
TEST_F(ChkBridge, WindowRuns)
{
    LayerRec* far_mask = layer(5, 11);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 500 * kBrTestMil, 0, far_mask, kBrRound, nullptr, 1), nullptr);
    ChkBridgeSettings* s = chk_bridge_settings();
    // The corners are given out of order on purpose. Sorted, the window is x -50 to 5 and y 2 to
    // 50 mils; cut to the pads' -10 to 10 it leaves x -10 to 5 and y 2 to 10.
    s->corner1 = DbPoint{5 * kBrTestMil, 50 * kBrTestMil};
    s->corner2 = DbPoint{-50 * kBrTestMil, 2 * kBrTestMil};
    br_double.bridges = {box_at(0)};
    plat::expect_box("Found 1 solder bridge errors, fixed 0 errors, 1 errors remain.", plat::IDOK);
    EXPECT_EQ(chk_bridge_window(state, 1, 0), 1);
    EXPECT_EQ(br_double.find_box.minx, -10 * kBrTestMil);
    EXPECT_EQ(br_double.find_box.maxx, 5 * kBrTestMil);
    EXPECT_EQ(br_double.find_box.miny, 2 * kBrTestMil);
    EXPECT_EQ(br_double.find_box.maxy, 10 * kBrTestMil);
    ASSERT_EQ(br_double.copy_boxes.size(), 2u);
    // 127000 + 3175 = 130175 units. The copies use the cut window grown by this much on each side,
    // so the first box starts at x = -127000 - 130175 = -257175.
    const std::int32_t g = 10 * kBrTestMil + 3175;  // half the 20 mil round, and the margin
    EXPECT_EQ(br_double.copy_boxes[0].minx, -10 * kBrTestMil - g);
    EXPECT_EQ(br_double.copy_boxes[1].maxy, 10 * kBrTestMil + g);

    // Clears the log of the first run so that the empty checks below speak only of the runs that
    // follow. The window corners are in the settings and stay as they were.
    br_double = BrDouble{};
    br_double.bridges = {box_at(0)};
    // The far pad spans 490 to 510 mils in x, while the window ends at 5.
    EXPECT_EQ(chk_bridge_window(state, 5, 0), 0) << "the window misses the far mask's data";
    EXPECT_TRUE(br_double.copies.empty());
    EXPECT_EQ(chk_bridge_window(state, 9, 0), 0) << "a missing layer is made empty and finds nothing";
    EXPECT_NE(lyr_find_existing(state->current_list, 9), nullptr);
    // Neither run got as far as asking for the rule database.
    EXPECT_EQ(br_double.acquired, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A failed copy records nothing but still tells the summary.
TEST_F(ChkBridge, AFailedCopyStillTellsTheSummary)
{
    br_double.fail_copy = true;
    br_double.bridges = {box_at(0)};
    // With fixing off the summary has the short form, without the fixed and remaining counts.
    chk_bridge_set_params(5 * kBrTestMil, 0, 1);
    plat::expect_box("Found 0 solder bridge errors.", plat::IDOK);
    EXPECT_EQ(chk_bridge_layers(state, 1, 0), 0);
    EXPECT_TRUE(br_double.find_title.empty()) << "the finder never ran";
    // The rule database must be given back on the failure path too.
    EXPECT_EQ(br_double.released, 1);
    EXPECT_TRUE(bridges().empty());
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Window picking: the selection mode, the status line, one run of each pair
// per window, and the mode restored at the end.
TEST_F(ChkBridge, CommandPicksWindowsCornerByCorner)
{
    using namespace plat::ui;
    // A mode different from the 0x80 used for picking, so that restoring it can be told from
    // leaving it alone.
    state->session->select_mode = 0x40;
    plat::expect_dialog("SOLDER_BRIDGE_INIT", {click(5013), click(5016)});
    state->command->id = 1003;
    chk_bridge_command(state, 0, 0, 0);
    EXPECT_EQ(state->session->select_mode, 0x80);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(state->command->sub_state, 1);
    // The last argument is the event: 0 starts the command, 1 picks a corner, 4 steps back, 5
    // suspends, 6 resumes and 3 ends it. The sub state is 1 while the first corner is awaited and
    // 2 while the second is.
    chk_bridge_command(state, -20 * kBrTestMil, -20 * kBrTestMil, 1);
    EXPECT_EQ(state->command->sub_state, 2);
    chk_bridge_command(state, 0, 0, 4);
    EXPECT_EQ(state->command->sub_state, 1) << "back to the first corner";
    chk_bridge_command(state, -20 * kBrTestMil, -20 * kBrTestMil, 1);
    chk_bridge_command(state, 20 * kBrTestMil, 20 * kBrTestMil, 5);
    EXPECT_EQ(state->session->select_mode, 0x40) << "suspended";
    chk_bridge_command(state, 20 * kBrTestMil, 20 * kBrTestMil, 6);
    EXPECT_EQ(state->session->select_mode, 0x80);
    // Both boxes are announced before the second corner is picked, because that click runs the two
    // pairs at once.
    plat::expect_box("Found 0 solder bridge errors, fixed 0 errors, 0 errors remain.", plat::IDOK);
    plat::expect_box("Found 0 solder bridge errors, fixed 0 errors, 0 errors remain.", plat::IDOK);
    chk_bridge_command(state, 20 * kBrTestMil, 20 * kBrTestMil, 1);
    // The settings are posted once, and the window runs use solder_bridge@ where whole layers use
    // solder_bridge_layer@.
    EXPECT_EQ(br_posted(), (std::vector<std::string>{"set_solderbridgeparms@ 127000 1 1", "solder_bridge@ 1 0",
                                                     "solder_bridge@ 3 2"}));
    EXPECT_EQ(br_double.copies, (std::vector<std::string>{"mask box 1", "data box 0", "mask box 3", "data box 2"}));
    EXPECT_EQ(state->command->done, 0) << "goes on waiting for windows";
    chk_bridge_command(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->select_mode, 0x40);
    EXPECT_EQ(err_panel_window(2), nullptr) << "nothing found: no panel";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// While a macro runs there is no dialog: the command waits for corners and
// leaves the runs to the recorded commands.
TEST_F(ChkBridge, MacroPlaybackSkipsTheDialog)
{
    state->command->macro_running = 1;
    state->command->id = 1003;
    chk_bridge_command(state, 0, 0, 0);
    EXPECT_EQ(err_current_index(), 2);
    EXPECT_EQ(state->session->select_mode, 0x80);
    chk_bridge_command(state, 0, 0, 1);
    // This second corner completes a window, which by hand would post a run for each pair; during
    // playback nothing may be posted, or the recorded runs would be done twice.
    chk_bridge_command(state, 10, 10, 1);
    EXPECT_TRUE(br_posted().empty());
    chk_bridge_command(state, 0, 0, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
