// The silkscreen and solder mask dialogs scripted: first-use layer defaults,
// the two layer messages, Cancel, the macro commands posted on OK and the
// clear-silkscreen settings of set_silk@ and set_silk1@.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "frame_ui_fixture.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::type;

// One layer of a test table. The number counts from 0 while the dialogs label layers from 1, so
// number 4 named Top is shown as "L5:Top". With data set, layers() also draws a line on the layer.
struct SdLayer {
    int number;
    const char* name;
    int type;
    bool data;
};

// The dialogs remember their settings between runs, so both SetUp and TearDown clear the layers
// and reset those settings; otherwise one test's choices would become the next one's defaults.
class SilkDialogs : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        clear_layers();
        silk_settings_reset();
        // Typed lengths are read as millimetres, at 500000 internal units each: "0.5" becomes
        // 250000.
        state->settings->unit_system = 1;  // millimetres
    }
    void TearDown() override
    {
        clear_layers();
        silk_settings_reset();
        frame_ui::Fixture::TearDown();
    }
    void clear_layers()
    {
        // Recording is off while the fixture rebuilds the design, so these edits leave nothing to
        // undo; the pop below restores the earlier state.
        undo_push_recording(0);
        // Items go before layers because each one was drawn with a pointer to its layer. Both
        // loops fetch the first entry anew on every pass, since the previous one has just been
        // deleted.
        while (Item* item = static_cast<Item*>(dsn_item_list(state)->first))
            itm_delete(state, dsn_item_list(state), item, 1);
        while (LayerRec* l = lyr_nth(state->lists[0], 0))
            lyr_delete(state, state->lists[0], l);
        undo_pop_recording();
    }
    void layers(std::initializer_list<SdLayer> list)
    {
        clear_layers();
        undo_push_recording(0);
        for (const SdLayer& d : list) {
            // The list was emptied above, so this lookup is relied on to supply a record for a
            // number not yet present.
            LayerRec* l = lyr_find(state->lists[0], d.number);
            str_copy_n(l->name, d.name, sizeof l->name);
            lyr_put_type(l, d.type);
            // A single line from (0,0) to (1000,0) is enough for the layer to count as having
            // data.
            if (d.data) {
                ListHead* v = lst_new_counted();
                vtx_append(v, 0, 0, 0);
                vtx_append(v, 1000, 0, 0);
                DrawAttr a{l, -1, 0, 100};
                itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
            }
        }
        undo_pop_recording();
    }
    // Returns the macro commands logged since index from, in posting order. Take the log size
    // before running a dialog and pass it here, so that earlier entries stay out.
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
    // what the dialog shows in its two layer edits, then Cancel
    std::string shown_pair(const char* name, int (*run)(AppState*))
    {
        std::string pair;
        // The script must be queued before run opens the dialog. The edits are read while the
        // window still exists, and the lambda writes into the local pair, which is complete once
        // run returns.
        plat::expect_dialog(name, {call([&](plat::HWND d) {
                                       pair = frame_ui::item_text(d, 1001) + " / " + frame_ui::item_text(d, 1003);
                                   }),
                                   click(1999)});
        EXPECT_EQ(run(state), 0);
        return pair;
    }
};

TEST_F(SilkDialogs, FirstUseChoosesDefaultLayers)
{
    struct Case {
        const char* name;
        const char* dialog;
        int (*run)(AppState*);
        std::initializer_list<SdLayer> layers;
        const char* pair;
    };
    // Layer order and type both matter: RefT wins although SilkT comes earlier in the list, and
    // Bot takes MaskB although MaskT comes first. A lone mask is used whichever side it is on.
    const Case cases[] = {
        {"silk bot with both masks", "CHECK_SILK_DLG", silk_check_dialog,
         {{0, "SilkB", 8, false}, {1, "MaskT", 11, false}, {2, "MaskB", 12, false}}, "L1:SilkB / L3:MaskB"},
        {"refdes top before silk top", "CLEAR_SILK_DLG", silk_clear_command,
         {{0, "Top", 0, false}, {1, "SilkT", 7, false}, {2, "RefT", 16, false}, {3, "MaskB", 12, false}},
         "L3:RefT / L4:MaskB"},
        {"no silkscreen, no mask: the first layer", "CHECK_SILK_DLG", silk_check_dialog,
         {{4, "Top", 0, false}, {5, "Bot", 3, false}}, "L5:Top / L5:Top"},
        {"bottom copper prefers the bottom mask", "CHECK_SOLD_DLG", mask_check_dialog,
         {{0, "Inner", 1, false}, {1, "Bot", 3, false}, {2, "MaskT", 11, false}, {3, "MaskB", 12, false}},
         "L2:Bot / L4:MaskB"},
        {"top copper first", "CHECK_SOLD_DLG", mask_check_dialog,
         {{0, "Bot", 3, false}, {1, "Top", 0, false}, {2, "MaskB", 12, false}, {3, "MaskT", 11, false}},
         "L2:Top / L4:MaskT"},
    };
    for (const Case& c : cases) {
        // Without this reset a case would open with the pair remembered from the previous one
        // instead of first-use defaults.
        silk_settings_reset();
        layers(c.layers);
        EXPECT_EQ(shown_pair(c.dialog, c.run), c.pair) << c.name;
        // Cancel kept the first use: the defaults follow the layers again
        lyr_put_type(lyr_nth(state->lists[0], 0), 4);
        std::string again = shown_pair(c.dialog, c.run);
        EXPECT_NE(again, "") << c.name;
    }
}

TEST_F(SilkDialogs, SameLayerTwiceAndAnEmptyLayerKeepTheDialogOpen)
{
    layers({{0, "SilkB", 8, true}, {1, "SilkT", 7, false}, {2, "MaskB", 12, false}});
    // Three presses of OK (1998) in one dialog, each refused for a different reason: the same
    // layer twice, then SilkT without data, then a clearance of -1. The third try keeps L3:MaskB
    // from the second, so only the number is wrong. Cancel ends it.
    plat::expect_dialog("CHECK_SILK_DLG",
                        {type(1001, "L1:SilkB"), type(1003, "L1:SilkB"), click(1998), type(1001, "L2:SilkT"),
                         type(1003, "L3:MaskB"),
                         click(1998), type(1001, "L1:SilkB"), type(1004, "-1"), click(1998), click(1999)});
    plat::expect_box("Silkscreen Layer cannot be the same as solder mask layer.", plat::IDOK);
    plat::expect_box("Silkscreen Layer must have data.", plat::IDOK);
    plat::expect_box("Please enter a number that is zero or more.", plat::IDOK);  // the field reader's
    std::size_t from = plat::ui_log().size();
    EXPECT_EQ(silk_check_dialog(state), 0);
    EXPECT_TRUE(posted(from).empty());
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(SilkDialogs, OkPostsTheMacroCommandsWithTheSettings)
{
    layers({{0, "SilkB", 8, true}, {1, "MaskB", 12, false}, {2, "Bot", 3, true}});
    // Taken once, ahead of all three dialogs, so the final comparison sees their commands together
    // and in order.
    std::size_t from = plat::ui_log().size();
    plat::expect_dialog("CLEAR_SILK_DLG",
                        {type(1004, "0.5"), type(1006, "1"), type(1008, "10,11"), click(1998)});
    EXPECT_EQ(silk_clear_command(state), 1);
    // the remembered pair comes back; an empty clearance runs with 0
    // the posted commands run the checks: nothing on the mask layer to find
    plat::expect_dialog("CHECK_SILK_DLG", {type(1004, ""), click(1111), click(1998)});
    plat::expect_box("Found no new Silk to Solder errors!", plat::IDOK);
    EXPECT_EQ(silk_check_dialog(state), 1);
    plat::expect_dialog("CHECK_SOLD_DLG", {type(1001, "L3:Bot"), type(1004, "0.25"), click(1998)});
    plat::expect_box("Found no new Solder to Trace errors!", plat::IDOK);
    EXPECT_EQ(mask_check_dialog(state), 1);
    // Layers are posted counting from 0, so "L3:Bot" becomes 2. The filter 10,11 was typed only in
    // the first dialog and is carried into the other two commands.
    EXPECT_EQ(posted(from), (std::vector<std::string>{"clearsilk1@ 0 1 250000 500000 10,11",
                                                      "checksilk@ 0 1 0 0 10,11",
                                                      "checksold2elec@ 2 1 125000 0 10,11"}));
    EXPECT_EQ(plat::unexpected_report(), "");
    // while a macro runs the dialogs end at once
    state->command->macro_running = 1;
    EXPECT_EQ(silk_clear_command(state), 0);
    EXPECT_EQ(mask_check_dialog(state), 0);
    state->command->macro_running = 0;
}

TEST_F(SilkDialogs, SetSilkAfterSetSilk1EmptiesTheFilter)
{
    const std::string long_text(100, 'D');
    struct Case {
        const char* name;
        int macro;
        const char* text;
        std::string filter;
    };
    // The order of the rows matters: settings are not reset between them, so the set_silk@ row
    // starts with D10 stored and shows that the command empties it.
    const Case cases[] = {
        {"set_silk1@", 10379, "D10", "D10"},
        {"set_silk@", 10085, nullptr, ""},
        {"set_silk1@, long", 10379, long_text.c_str(), long_text.substr(0, 79)},
    };
    for (const Case& c : cases) {
        cmd_macro_exec(state, c.macro, 1, 2, 3, 4, 0, c.text ? c.text : "");
        int silk = 0, mask = 0, clearance = 0, stub = 0;
        // Larger than the 100-character text, so the cut to 79 comes from the stored setting and
        // not from this buffer.
        char filter[128];
        silk_clear_settings_get(&silk, &mask, &clearance, &stub, filter, sizeof filter);
        EXPECT_EQ(filter, c.filter) << c.name;
        // Packs the four values into one number: 1, 2, 3, 4 give 1000 + 200 + 30 + 4 = 1234, so
        // two swapped arguments would show up.
        EXPECT_EQ(silk * 1000 + mask * 100 + clearance * 10 + stub, 1234) << c.name;
    }
}

}  // namespace
