// Part > Add > Pin: pins named from the toolbar's next pin name ("1" in a
// new footprint), the name moving on past names the footprint has; a name
// without digits typed in the toolbar counts on from "0"; padstack and
// surface pins by the pin type; one undo step per pin; the name advancing.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
constexpr int kAddPinRound = 40;

class EditAddPin : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAddPinRound, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kAddPinRound);
        state->attr->dcode = kAddPinRound;
        state->current_editor = kEditorPart;
        state->settings->pin_type = 0;
        addpin_name_reset(state);
    }
    void TearDown() override
    {
        state->settings->pin_type = 0;
        state->current_editor = kEditorCam;
        edit_add_test::Fixture::TearDown();
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (auto* p = static_cast<CompPin*>(dsn_part_footprint(state)->pins->first); p; p = p->next)
            out.push_back(p->name);
        return out;
    }
};

TEST(PinNameNext, LeadingNumberOrLastNumberOrZero)
{
    const struct {
        const char* from;
        const char* to;
    } rows[] = {{"1", "2"}, {"9", "10"}, {"12B", "13B"}, {"A", "A0"}, {"A0", "A1"}, {"A9", "A10"},
                {"P1X", "P2X"}, {"9999999", "1000000"}};
    for (const auto& r : rows) {
        char name[8];
        std::snprintf(name, sizeof name, "%s", r.from);
        pin_name_next(name);
        EXPECT_STREQ(name, r.to) << r.from;
    }
}

TEST_F(EditAddPin, PinsTakeTheNextFreeNameAndTheirType)
{
    FootprintDef* doc = dsn_part_footprint(state);
    ASSERT_NE(doc, nullptr);
    pin_create(state, doc->pins, nullptr, 0, 0, 2, -1, 0, "2");  // already there
    cmd_start(state, 250);
    EXPECT_STREQ(state->settings->pin_name, "1");
    click(100 * kMil, 0, kEventPoint);
    EXPECT_STREQ(state->settings->pin_name, "3") << "2 is taken";
    state->settings->pin_type = 2;
    click(200 * kMil, 0, kEventPoint);
    // the toolbar's name without digits: "A" becomes "A0"
    mc_set_pinseq(state, "A0");
    click(300 * kMil, 0, kEventPoint);
    click(400 * kMil, 0, kEventPoint);
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"2", "1", "3", "A0", "A1"}));
    auto* p1 = static_cast<CompPin*>(doc->pins->first)->next;
    EXPECT_EQ(p1->kind, 2);
    EXPECT_EQ(p1->smt_dcode, -1);
    EXPECT_EQ(p1->x, 100 * kMil);
    CompPin* p3 = p1->next;
    EXPECT_EQ(p3->kind, 1);
    EXPECT_EQ(p3->side, 1);
    EXPECT_EQ(p3->smt_dcode, kAddPinRound);
    undo_take_back(state);
    EXPECT_EQ(names(), (std::vector<std::string>{"2", "1", "3", "A0"}));
    // the name is chosen afresh only for a new part document
    cmd_start(state, 250);
    EXPECT_STREQ(state->settings->pin_name, "A2");
    click(0, 0, kEventEnd);
    addpin_name_reset(state);
    cmd_start(state, 250);
    EXPECT_STREQ(state->settings->pin_name, "A1") << "1 is taken: the last pin's name advanced";
    click(0, 0, kEventEnd);
    EXPECT_EQ(mc_set_pintype(state, 3), 0);
    EXPECT_EQ(mc_set_pintype(state, 1), 1);
    EXPECT_EQ(state->settings->pin_type, 1);
}

}  // namespace
