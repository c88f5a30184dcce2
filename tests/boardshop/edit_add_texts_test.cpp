// The Part editor's name texts and Add Flash: a placeholder text at the
// click with the Add-text height (50 mil at first, then the last height a
// text command ended with), the current text style as it was once the
// command is over; flashes with the current aperture until the right
// button, none on a reference layer.
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/text/text_style.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
constexpr int kAtRound = 40;

class EditAddTexts : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAtRound, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kAtRound);
        state->attr->layer = top;
        state->attr->dcode = kAtRound;
        state->attr->width = -1;
        add_text_height_reset();
    }
    void TearDown() override
    {
        state->current_editor = kEditorCam;
        edit_add_test::Fixture::TearDown();
    }
    std::vector<Item*> texts(ListHead* list) { return items_of(list); }
};

TEST_F(EditAddTexts, ThePlaceholderTextsGoIntoThePartAtTheClickWithTheAddTextHeight)
{
    state->current_editor = kEditorPart;
    FootprintDef* doc = dsn_part_footprint(state);
    ASSERT_NE(doc, nullptr);
    TextStyle& style = state->settings->text_style;
    style.angle = 45.0;
    style.height = 20 * kMil;
    style.char_space = 3 * kMil;
    style.flags = 1;
    play("add_name@\naxy@ 100, 200\n");
    EXPECT_EQ(state->command->done, 1);
    const std::vector<Item*> names = texts(doc->device_items);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(itm_text_string(names[0]), "DEVNAME");
    EXPECT_EQ(itm_text_origin(names[0]).x, 100 * kMil);
    EXPECT_EQ(itm_text_point2(names[0]).y, 200 * kMil);
    const TextStyle* made = itm_text_style(names[0]);
    EXPECT_EQ(made->height, 50 * kMil);
    EXPECT_DOUBLE_EQ(made->angle, 0.0);
    EXPECT_EQ(made->char_space, 0);
    EXPECT_EQ(made->just, 4);
    EXPECT_EQ(made->flags, 4);
    EXPECT_EQ(app_is_modified(state, kEditorPart), 1);
    // the style as it was
    EXPECT_DOUBLE_EQ(style.angle, 45.0);
    EXPECT_EQ(style.height, 20 * kMil);
    EXPECT_EQ(style.flags, 1);
    // Add Refdes keeps the character spacing
    play("add_refdes@\naxy@ 0, 0\n");
    const std::vector<Item*> refs = texts(doc->refdes_items);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_STREQ(itm_text_string(refs[0]), "REF");
    EXPECT_EQ(itm_text_style(refs[0])->char_space, 3 * kMil);
    // one undo step each
    undo_take_back(state);
    EXPECT_TRUE(texts(doc->refdes_items).empty());
    EXPECT_EQ(texts(doc->device_items).size(), 1u);
}

TEST_F(EditAddTexts, TheHeightTheCommandEndedWithIsOfferedNext)
{
    state->current_editor = kEditorPart;
    FootprintDef* doc = dsn_part_footprint(state);
    cmd_start(state, 251);
    EXPECT_EQ(state->settings->text_style.height, 50 * kMil);
    // the toolbar's height field changed while the command runs
    state->settings->text_style.height = 80 * kMil;
    click(0, 0, kEventPoint);
    ASSERT_EQ(texts(doc->refdes_items).size(), 1u);
    EXPECT_EQ(itm_text_style(texts(doc->refdes_items)[0])->height, 80 * kMil);
    EXPECT_EQ(add_text_height(), 80 * kMil);
    cmd_start(state, 252);
    EXPECT_EQ(state->settings->text_style.height, 80 * kMil);
    // ended without a text: the height stays offered
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_TRUE(texts(doc->device_items).empty());
    EXPECT_EQ(add_text_height(), 80 * kMil);
}

TEST_F(EditAddTexts, FlashesUntilTheRightButtonAndNoneOnAReferenceLayer)
{
    cmd_start(state, 210);
    click(100 * kMil, 100 * kMil, kEventPoint);
    click(300 * kMil, 100 * kMil, kEventPoint);
    EXPECT_EQ(state->command->done, 0);
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    std::vector<PadNode*> pads;
    for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
        pads.push_back(p);
    ASSERT_EQ(pads.size(), 2u);
    for (PadNode* p : pads) {
        EXPECT_EQ(p->dcode, kAtRound);
        EXPECT_EQ(p->layer, top);
        EXPECT_EQ(p->net, nullptr);
    }
    EXPECT_EQ(pads[1]->x, 300 * kMil);
    // one undo step per flash
    undo_take_back(state);
    EXPECT_EQ(dsn_pad_list(state)->count, 1);
    top->status = 2;
    play("add_flash@\naxy@ 500, 500\nend@\n");
    EXPECT_EQ(dsn_pad_list(state)->count, 1);
}

}  // namespace
