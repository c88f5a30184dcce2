// Pin sequence: the pin-name increment, clicks renaming pins by swapping,
// a name typed in the toolbar while suspended, names cut to the pin record,
// and the pin-label style.
#include <string>
#include <vector>

#include "design/design.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;

TEST(PinNameIncrement, LeadingNumberKeepsTheRestALaterOneDropsIt)
{
    struct Case {
        const char* name;
        const char* expect;
        int result;
    } cases[] = {
        {"1", "2", 1},          {"1A", "2A", 1},       {"9", "10", 1},         {"A9", "A10", 1},
        {"A9B", "A10", 1},      {"AB", "AB", 0},       {"", "", 0},            {"09X", "10X", 1},
        {"9999999", "1000000", 1},  // 10000000 cut to the 7 characters of a pin name
        {"Z999999", "Z100000", 1},
    };
    for (const Case& k : cases) {
        char buffer[8];
        str_copy_n(buffer, k.name, sizeof buffer);
        EXPECT_EQ(pin_name_increment(buffer, sizeof buffer), k.result) << k.name;
        EXPECT_STREQ(buffer, k.expect) << k.name;
    }
}

class EditPinSequence : public edit_change_test::Fixture {
protected:
    FootprintDef* doc = nullptr;
    std::vector<CompPin*> pins;

    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        state->current_editor = kEditorPart;
        doc = dsn_part_footprint(state);
        ASSERT_NE(doc, nullptr);
        undo_push_recording(0);
        // the Part editor's document outlives a test: start without pins
        while (auto* p = static_cast<CompPin*>(lib_fp_pins(doc)->first))
            pin_delete(state, lib_fp_pins(doc), p);
        for (int i = 0; i < 3; ++i)
            pins.push_back(pin_create(state, lib_fp_pins(doc), nullptr, i * 100 * kMil, 0, 1, 0, 0,
                                      std::to_string(i + 1).c_str()));
        undo_pop_recording();
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (CompPin* p : pins)
            out.push_back(p->name);
        return out;
    }
    void click_pin(int i) { click(i * 100 * kMil, 0, kEventPoint); }
};

TEST_F(EditPinSequence, ClicksOnThreeOneTwoNameThemOneTwoThreeBySwapping)
{
    cmd_start(state, 314);
    EXPECT_EQ(status(), "EDIT: Change Pin sequence...");
    EXPECT_STREQ(cln_pin_sequence_name(), "1");
    click_pin(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_STREQ(cln_pin_sequence_name(), "2");
    EXPECT_STREQ(state->settings->pin_name, "2");
    click_pin(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"2", "3", "1"}));
    // the pin already bears the name: nothing changes but the name advances
    click_pin(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_STREQ(cln_pin_sequence_name(), "4");
    // empty space: nothing
    click(50 * kMil, 300 * kMil, kEventPoint);
    EXPECT_STREQ(cln_pin_sequence_name(), "4");
    EXPECT_EQ(app_is_modified(state, kEditorPart), 1);
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditPinSequence, NameTypedWhileSuspendedIsUsedNextAndCaseIsIgnored)
{
    cmd_start(state, 314);
    cmd_event(state, 0, 0, kEventSuspend);
    str_copy_n(state->settings->pin_name, "a3", sizeof state->settings->pin_name);
    str_copy_n(pins[2]->name, "A3", sizeof pins[2]->name);
    cmd_event(state, 0, 0, kEventResume);
    click_pin(0);
    // "A3" counts as the same name: that pin takes "1"
    EXPECT_EQ(names(), (std::vector<std::string>{"a3", "2", "1"}));
    EXPECT_STREQ(cln_pin_sequence_name(), "a4");
}

TEST_F(EditPinSequence, LongNamesAreCutToThePinRecord)
{
    ASSERT_EQ(cln_pin_rename_swap(state, pins[0], "ABCDEFGHIJ"), 1);
    EXPECT_STREQ(pins[0]->name, "ABCDEFG");
    // the pin that bore the cut name takes the old one
    ASSERT_EQ(cln_pin_rename_swap(state, pins[1], "abcdefg"), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"2", "abcdefg", "3"}));
}

TEST_F(EditPinSequence, LabelStyleIsTheSimpleFontTwentyPixelsHighCentred)
{
    state->settings->text_style.char_space = 3 * kMil;
    DrawAttr attr{};
    TextStyle style{};
    ASSERT_EQ(pin_label_style(state, &attr, &style), 1);
    EXPECT_EQ(attr.dcode, -1);
    EXPECT_EQ(attr.width, 0);
    EXPECT_EQ(attr.layer, state->attr->layer);
    EXPECT_EQ(style.font, font_find_simple(state));
    EXPECT_EQ(style.height, view_px_to_db(state, 20));
    EXPECT_EQ(style.just, 4);
    EXPECT_EQ(style.char_space, 3 * kMil);
}

}  // namespace
