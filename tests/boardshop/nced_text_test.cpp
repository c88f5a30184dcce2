// NC Add Text: which characters the drill output format drills (case folded,
// Excellon's comma a blank, the rejected list bounded), the macro command's
// handler with its questions, and the interactive command posting it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "nced_fixture.h"

namespace {

// The tests drive drilled text at three levels: the character check that edits a string in place,
// the macro handler that runs this check and adds an NC path, and the interactive command that
// reaches that handler by posting. All share one NC layer with a single tool, and the output
// format decides which characters pass. The fixture turns undo recording on once that layer is
// ready, so a test can count the steps an operation adds. Each test sets the format before it
// checks or adds text, because the outcome depends on it.
constexpr int kNctTestExcellon = 5;

class NcedText : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        // Saved before a test changes it through excellon(), so that TearDown can put the shared
        // design's own value back.
        format = state->settings->formats.type[1];
        table = nc_tbl_add(state, tables, 4, 3, "Drills");
        // Reference 2 is the value the tests later find in a path's tool field; the size is 25
        // mil, at 12700 units to the mil.
        tool(table, 2, 3, 25 * 12700);
        nc_layer_with(table);
        // Recording comes on last, after the table, the tool and the layer are in place; undo_on
        // is set before undo_init.
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
    }
    void TearDown() override
    {
        state->settings->formats.type[1] = format;
        // An ASSERT that fails during a macro case leaves the test at once with this flag still 1,
        // so it is cleared here and not at the end of the test.
        state->command->macro_running = 0;
        nced_test::Fixture::TearDown();
    }
    void excellon(bool on) { state->settings->formats.type[1] = on ? kNctTestExcellon : 1; }
    // Null stands for no path list, for an empty one and for more than one path, so a non-null
    // result also proves that exactly one path was added.
    NcPath* only_path()
    {
        ListHead* paths = lyr_nc_paths(layer);
        return paths && paths->count == 1 ? static_cast<NcPath*>(paths->first) : nullptr;
    }
    int format = 0;
    NcToolTable* table = nullptr;
};

TEST_F(NcedText, DrillableCharactersByOutputFormat)
{
    struct Case {
        const char* name;
        bool excellon;
        const char* given;
        const char* changed;
        int result;
        const char* rejected;
    };
    // Result 0 means nothing was rejected, 2 that some characters were rejected but others can be
    // drilled, 1 that nothing is left to drill. Rejected characters stay in the text: "A.B" comes
    // back unchanged with 2. Blanks alone give 0, yet a lone comma that was turned into a blank
    // gives 1.
    const Case cases[] = {
        {"comma a blank", true, "ab,c", "AB C", 0, ""},
        {"comma drilled", false, "ab,c", "AB,C", 0, ""},
        {"full stop", true, "A.B", "A.B", 2, "'.', "},
        {"full stop drilled", false, "A.B", "A.B", 0, ""},
        {"ten marks", true, "!\"().:=>?x", "!\"().:=>?X", 2, "'!', '\"', '(', ')', '.', ':', '=', '>', '?', "},
        {"always", true, "09 +-/Zz", "09 +-/ZZ", 0, ""},
        {"blanks only", true, "   ", "   ", 0, ""},
        {"empty", true, "", "", 1, ""},
        {"comma alone", true, ",", " ", 1, ""},
        {"nothing drillable", false, "*{", "*{", 1, "'*', '{', "},
        {"control and high", false, "A\t~", "A\t~", 2, "'\t', '~', "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        excellon(c.excellon);
        // The check writes into its argument, so each case works on a copy of its own.
        std::string text = c.given;
        // The old content shows that the list is emptied even when nothing is rejected.
        char rejected[128] = "old";
        EXPECT_EQ(nced_text_drillable(state, text.data(), rejected, sizeof rejected), c.result);
        EXPECT_EQ(text, c.changed);
        EXPECT_STREQ(rejected, c.rejected);
    }
    EXPECT_EQ(nced_text_drillable(state, nullptr, nullptr, 0), 0);
    // The list is optional: without one the text is still folded to upper case, and the result
    // still tells that 'a' passes and '*' does not.
    std::string no_list = "a*";
    EXPECT_EQ(nced_text_drillable(state, no_list.data(), nullptr, 0), 2);
    EXPECT_EQ(no_list, "A*");
}

// A long text of undrillable characters fills the list with whole entries
// and stops at its end.
TEST_F(NcedText, RejectedListStaysInsideItsBuffer)
{
    struct Case {
        int size;
        std::size_t length;  // of the list
    };
    // Each entry, such as '*' with its quotes, comma and blank, takes 5 characters, and one more
    // is needed for the terminator. The length is therefore 5 times the whole part of (size - 1) /
    // 5: size 512 holds 102 entries or 510 characters, size 11 holds two, size 10 only one, and
    // size 5 none.
    const Case cases[] = {{512, 510}, {8, 5}, {6, 5}, {5, 0}, {11, 10}, {10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string text(300, '*');
        // The 16 extra characters behind the stated size act as a guard; the loop below finds a
        // write past the end there.
        std::vector<char> list(std::size_t(c.size) + 16, '#');
        EXPECT_EQ(nced_text_drillable(state, text.data(), list.data(), c.size), 1);
        EXPECT_EQ(std::strlen(list.data()), c.length);
        for (std::size_t i = std::size_t(c.size); i < list.size(); ++i)
            ASSERT_EQ(list[i], '#') << "written past the buffer at " << i;
    }
}

TEST_F(NcedText, MacroCommandAddsCheckedTextAsOneStep)
{
    excellon(true);
    const int steps = undo_count(state);
    LayerRec* other = lyr_find(state->lists[0], 9104);
    // A layer other than the target is made current, so the test can tell that the handler goes by
    // the layer number it is given and restores the current layer afterwards.
    state->attr->layer = other;
    EXPECT_EQ(mc_nc_add_drilled_text(state, 1000, 2000, layer->number, 2, 1, "ab,c"), 1);
    EXPECT_EQ(state->attr->layer, other) << "the current layer is given back";
    NcPath* p = only_path();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, 4);
    EXPECT_EQ(p->tool, 2);
    EXPECT_STREQ(nc_path_text(p), "AB C");
    EXPECT_EQ(nc_path_vertical(p), 1);
    DbPoint at{};
    nc_path_text_xy(p, &at);
    EXPECT_EQ(at.x, 1000);
    EXPECT_EQ(at.y, 2000);
    EXPECT_GT(nc_path_locs(p)->count, 10) << "expanded into hits";
    // Path, text and hits together must count as a single undo step.
    EXPECT_EQ(undo_count(state) - steps, 1);
    // the hits are the glyphs of the same text expanded with the tool's size
    NcPath* twin = nc_path_new(state, 4, 2, 0, 0, 0, 0, 0);
    // The twin is built by hand from the text as the check leaves it, "AB C", with the same
    // direction, origin and tool size; it is never appended to the layer.
    nc_path_set_text(twin, "AB C");
    nc_path_set_vertical(twin, 1);
    nc_text_make_hits(state, nullptr, twin, 1000, 2000, 25 * 12700);
    // The counts are compared first because the loop below ends at the shorter list and would miss
    // surplus hits.
    ASSERT_EQ(nc_path_locs(twin)->count, nc_path_locs(p)->count);
    auto* a = static_cast<NcLoc*>(nc_path_locs(p)->first);
    for (auto* b = static_cast<NcLoc*>(nc_path_locs(twin)->first); a && b; a = a->next, b = b->next)
        EXPECT_TRUE(a->x == b->x && a->y == b->y);
    // No layer list holds the twin, so the test has to free it itself.
    nc_path_free(state, nullptr, &twin);
}

TEST_F(NcedText, QuestionsAndRefusals)
{
    excellon(true);
    // The rejected list is set into the question as it stands, including the comma and blank after
    // its last entry.
    const std::string question =
        "The following characters cannot be drilled by the assigned drill machine:\n\n'.', \n\n"
        "The characters will be displayed as spaces!";
    struct Case {
        const char* name;
        const char* text;
        int layer_number;      // -5: this layer
        bool macro;
        const char* box;       // the box shown, or null
        int answer;
        bool added;
    };
    const char* empty_box = "Text must be defined to before placing it, current text does not \n"
                            "exist or contains no drillable characters!\n\nEnter text to be added on toolbar.";
    // The same "A.B" is refused, accepted or added without a question, depending on the answer and
    // on a running macro. Blanks pass the check with 0 and are added without a box, while an
    // unknown layer number is refused silently.
    const Case cases[] = {
        {"cancelled", "A.B", -5, false, question.c_str(), plat::kEscape, false},
        {"accepted", "A.B", -5, false, question.c_str(), plat::kDefaultButton, true},
        {"macro adds", "A.B", -5, true, nullptr, 0, true},
        {"empty", "", -5, false, empty_box, plat::kDefaultButton, false},
        {"empty in a macro", "", -5, true, nullptr, 0, false},
        {"blanks", "   ", -5, false, nullptr, 0, true},
        {"no layer", "AB", 4321, false, nullptr, 0, false},
        {"no tool", "AB", -5, false, "No drill tools are available!", plat::kDefaultButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty layer, so the path count afterwards is 0 or 1 and belongs
        // to that case alone.
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
        state->command->macro_running = c.macro ? 1 : 0;
        const std::size_t from = plat::ui_log().size();
        if (c.box)
            plat::expect_box(c.box, c.answer);
        // The case's name selects the tool reference here; renaming "no tool" would give that case
        // the valid tool 2.
        const int tool_ref = std::strcmp(c.name, "no tool") == 0 ? 0 : 2;
        mc_nc_add_drilled_text(state, 0, 0, c.layer_number == -5 ? layer->number : c.layer_number, tool_ref, 0,
                               c.text);
        EXPECT_EQ(lyr_nc_paths(layer)->count, c.added ? 1 : 0);
        std::vector<plat::UiLogEntry> boxes = boxes_since(from);
        // This must stop the test on a mismatch, since boxes[0] is read next.
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            // Only the missing tool message contains "tools"; the empty text message has
            // "toolbar", which does not match.
            EXPECT_EQ(boxes[0].caption, std::strstr(c.box, "tools") ? "NC Add" : "NC Add Text");
        }
    }
}

// The command previews the text at the cursor and posts the macro command
// with the toolbar's text, the current layer and the preview's tool and
// direction; the preview follows toolbar changes.
TEST_F(NcedText, CommandPostsTheMacroCommandAndFollowsTheToolbar)
{
    excellon(false);
    mc_nc_set_drill_text_text(state, nc, "r1");
    nced_set_current_table(state, nc, 4);
    // Object snap starts off, so the test sees the command switch it on and, at its end, put it
    // back.
    app_snap_object_set(state, 0);
    cmd_nced_add_drill_text(state, 0, 0, 0);
    EXPECT_EQ(state->session->feedback_kind, 43);
    EXPECT_EQ(app_snap_object_on(state), 1);
    EXPECT_EQ(frame_ui::item_text(tb, 1189), "r1");

    // a change of text and direction between suspend and resume reaches the preview
    cmd_nced_add_drill_text(state, 0, 0, 5);
    EXPECT_EQ(state->session->feedback_kind, 0);
    mc_nc_set_drill_text_text(state, nc, "XY");
    mc_nc_set_drill_text_cmd(state, nc, 1);
    cmd_nced_add_drill_text(state, 0, 0, 6);
    EXPECT_EQ(state->session->feedback_kind, 43);
    // The preview is the path handed to the pointer callback. It is fetched after the resume, when
    // it must carry the new text and direction.
    auto* preview = static_cast<NcPath*>(state->pointer->callback_arg);
    ASSERT_NE(preview, nullptr);
    EXPECT_STREQ(nc_path_text(preview), "XY");
    EXPECT_EQ(nc_path_vertical(preview), 1);
    EXPECT_GT(nc_path_locs(preview)->count, 0);

    // The text is typed straight into the toolbar's field without the setter, so the posted "r2"
    // shows that the field is read when the point is placed.
    plat::SetDlgItemText(tb, 1189, "r2");
    cmd_macro_set_trace(nced_test::trace);
    cmd_nced_add_drill_text(state, 5000, 6000, 1);
    // The trace is taken off before the checks; posted() keeps what it recorded.
    cmd_macro_set_trace(nullptr);
    EXPECT_EQ(nced_test::posted().id, 10907);
    EXPECT_EQ(nced_test::posted().a1, 5000);
    EXPECT_EQ(nced_test::posted().text, "r2");
    NcPath* p = only_path();
    ASSERT_NE(p, nullptr) << "the posted command ran";
    // The command posts the text as typed; the upper case "R2" comes from the check in the macro
    // handler.
    EXPECT_STREQ(nc_path_text(p), "R2");
    EXPECT_EQ(nc_path_vertical(p), 1);
    EXPECT_EQ(p->tool, 2);

    cmd_nced_add_drill_text(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->feedback_kind, 0);
    EXPECT_EQ(app_snap_object_on(state), 0);
}

}  // namespace
