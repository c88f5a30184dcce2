// Compress over a small design (items, pads and a padstack on one layer),
// the refusal while a shapeless index is in use, and the D-code chooser and
// DCODE: Select... driven through their dialog, on a full application state.
#include <gtest/gtest.h>

#include <utility>

#include "aperture_table_util.h"
#include "dcode_design_fixture.h"
#include "frame_ui_fixture.h"
#include "design/footprint.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

using apt_tbl::put;

class AptCompress : public dcode_test::OwnDesign {};

// Indices 0, 3 and 7 are referenced and become 0, 1 and 2; index 9 is not and disappears. Every
// kind of reference made here, item, pad, padstack and current aperture, has to be rewritten to
// match.
TEST_F(AptCompress, ReferencedApertureMoveDownAndReferencesFollow)
{
    put(table, 0, apt_tbl::round(100000));
    put(table, 3, apt_tbl::round(200000));
    put(table, 7, apt_tbl::square(300000));
    put(table, 9, apt_tbl::square(400000));  // referenced by nothing
    // Kept before the compress, to tell afterwards whether the same objects sit at the new
    // indices.
    Aperture* at3 = apt_table_get(table, 3);
    Aperture* at7 = apt_table_get(table, 7);
    Item* a = line(0);
    Item* b = line(3);
    PadNode* p = pad(7);
    Padstack* stack = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(stack, layer, 3);
    apt_set_current(state, 7);

    // The answer is 1 when entries moved. Tests below show 0 when none had to move and 2 for the
    // refusal.
    EXPECT_EQ(apt_compress_design(state), 1);
    EXPECT_EQ(apt_table_highest(table), 2);
    EXPECT_EQ(apt_table_get(table, 1), at3);  // the objects move, not copies
    EXPECT_EQ(apt_table_get(table, 2), at7);
    EXPECT_EQ(apt_table_entry_undefined(table, 3), 1);
    EXPECT_EQ(apt_table_entry_undefined(table, 7), 1);
    EXPECT_EQ(apt_table_entry_undefined(table, 9), 1);
    EXPECT_EQ(a->aperture, 0);
    EXPECT_EQ(b->aperture, 1);
    EXPECT_EQ(p->dcode, 2);
    EXPECT_EQ(pst_dcode_of_layer(stack, layer), 1);
    // D10, D13, D17 became D10, D11, D12
    EXPECT_EQ(apt_table_entry(table, 2)->dcode, 12);
    EXPECT_EQ(apt_current_dcode(state), 2);
    // The current aperture is still an aperture and not a drawn width: -1 means no width, as in
    // the polygon's attributes below.
    EXPECT_EQ(state->attr->width, -1);
    // Despite its name this holds the index, 2, and not the D-code number, 12.
    EXPECT_EQ(state->attr_ex->dcode, 2);
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(apt_table_is_used(table, i), 1) << i;
}

// A pattern-filled polygon's own aperture and its fill settings' D-codes
// (numbers, not indexes) keep their apertures in the table and follow the
// compress, so that a refill strokes with the same apertures.
TEST_F(AptCompress, PolygonFillDcodesStayAndFollow)
{
    put(table, 0, apt_tbl::round(100000));
    put(table, 4, apt_tbl::round(200000));   // D14: the hatch lines only
    put(table, 8, apt_tbl::square(300000));  // D18: the border only
    put(table, 9, apt_tbl::square(400000));  // referenced by nothing
    line(0);
    ListHead* v = vtx_list_new();
    // The first corner is repeated at the end to close the outline.
    for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}})
        vtx_append(v, x, y, 0);
    // Index 8 with width -1, so the border is drawn with the aperture D18.
    DrawAttr attr{layer, 8, 0, -1};
    Item* poly = itm_poly_new(v, &attr, 1, 1);
    itm_list_append(items, poly);
    itm_index_add(state, poly, layer, nullptr);
    FillSettings* fs = fill_settings_new();
    // These point into the settings themselves. The checks after the compress read through them,
    // so they see the new numbers only because the polygon holds this same object and not a copy.
    std::int32_t* words[kFillDcodeWords];
    ASSERT_EQ(fill_settings_dcode_words(fs, words), kFillDcodeWords);
    *words[0] = 18;  // border
    *words[2] = 14;  // first hatch line
    *words[3] = 14;
    *words[4] = 0;   // none stays none
    itm_poly_set_fill_settings(poly, fs);

    // D10 stays, D14 moves to index 1 and D18 to index 2. The polygon's own field is an index and
    // goes from 8 to 2, while its fill words are D-codes and go from 18 to 12 and from 14 to 11.
    EXPECT_EQ(apt_compress_design(state), 1);
    EXPECT_EQ(apt_table_highest(table), 2) << "D14 and D18 kept, D19 gone";
    EXPECT_EQ(poly->aperture, 2);
    EXPECT_EQ(*words[0], 12);
    EXPECT_EQ(*words[2], 11);
    EXPECT_EQ(*words[3], 11);
    EXPECT_EQ(*words[4], 0);
}

TEST_F(AptCompress, NothingToMoveAnswersZero)
{
    for (int i = 0; i < 5; ++i) {
        put(table, i, apt_tbl::round(100000 + i));
        line(i);
    }
    put(table, 6, apt_tbl::round(900000));  // unreferenced, at the end
    // 0 means that no entry moved, not that the table is unchanged: the unreferenced one at index
    // 6 is still removed.
    EXPECT_EQ(apt_table_compress(table, state), 0);
    EXPECT_EQ(apt_table_highest(table), 4);
    EXPECT_EQ(apt_table_entry_undefined(table, 6), 1);
}

TEST_F(AptCompress, ShapelessIndexInUseRefusesAndChangesNothing)
{
    put(table, 0, apt_tbl::round(100000));
    put(table, 4, apt_tbl::round(200000));
    // index 2 is referenced but has no shape; its used flag is stale (clear)
    Item* stale = line(2);
    Item* kept = line(4);
    // With all flags clear, a compress that trusted them would see no use of index 2. The refusal
    // shows that it looks through the design afresh.
    apt_table_clear_used(table);
    plat::expect_box("An aperture in use has no shape", plat::IDOK);
    // Had it gone on, index 4 would have moved down. The checks below find both references and
    // both shapes where they were.
    EXPECT_EQ(apt_table_compress(table, state), 2);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(stale->aperture, 2);
    EXPECT_EQ(kept->aperture, 4);
    EXPECT_EQ(apt_table_entry_type(table, 0), kAptRound);
    EXPECT_EQ(apt_table_entry_type(table, 4), kAptRound);
    EXPECT_EQ(apt_table_highest(table), 4);
}

TEST_F(AptCompress, MarkUsedDesignFindsItemsPadsAndPadstacks)
{
    line(1);
    pad(5);
    Padstack* stack = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(stack, layer, 8);
    DrawAttr attr{};
    attr.layer = layer;
    attr.dcode = 6;
    attr.width = 254;  // drawn with a width: not an aperture use
    itm_list_append(items, itm_new(1, &attr));
    // A flag that nothing in the design supports. Marking must clear it, so index 30 is expected
    // to be unused afterwards.
    apt_table_mark_used(table, 30);
    // No aperture was put in the table here: marking goes by the references and does not need a
    // shape at the index.
    EXPECT_EQ(apt_table_mark_used_design(table, state), 0);
    for (int i : {1, 5, 8})
        EXPECT_EQ(apt_table_is_used(table, i), 1) << i;
    for (int i : {0, 6, 30})
        EXPECT_EQ(apt_table_is_used(table, i), 0) << i;
}

TEST_F(AptCompress, ComponentGraphicsPinsAndPadsFollowTheirApertures)
{
    put(table, 0, apt_tbl::round(100000));
    put(table, 3, apt_tbl::round(200000));
    put(table, 7, apt_tbl::square(300000));
    line(0);
    // only the component refers to D13 (graphic, pad) and D17 (pin)
    ASSERT_NE(top_layer(), nullptr);
    // With the line on index 0, D13 moves to index 1 and D17 to index 2, so the graphic and the
    // pad must follow to 1 and the pin to 2.
    Component* c = component(top, 3, 7, 3);
    EXPECT_EQ(apt_table_compress(table, state), 1);
    EXPECT_EQ(apt_table_highest(table), 2);
    EXPECT_EQ(apt_table_entry_type(table, 1), kAptRound);
    EXPECT_EQ(apt_table_entry_type(table, 2), kAptSquare);
    EXPECT_EQ(first_item(c->graphics)->aperture, 1);
    EXPECT_EQ(first_pin(c->pins)->smt_dcode, 2);
    EXPECT_EQ(first_pin(c->pins)->kind, 1);
    EXPECT_EQ(first_pad(c->pads)->dcode, 1);
}

TEST_F(AptCompress, UsedFlagsComeFromAComponentsPadsPinsAndGraphics)
{
    ASSERT_NE(top_layer(), nullptr);
    component(top, 9, 8, 5);
    EXPECT_EQ(apt_table_mark_used_design(table, state), 0);
    for (int i : {5, 8, 9})
        EXPECT_EQ(apt_table_is_used(table, i), 1) << i;
    // one layer at a time: another layer holds none of them
    apt_table_clear_used(table);
    // Answers 1 although this layer uses none of the three indices, so the result is no count of
    // what was marked.
    EXPECT_EQ(apt_mark_used_layer(table, state, layer), 1);
    for (int i : {5, 8, 9})
        EXPECT_EQ(apt_table_is_used(table, i), 0) << i;
    EXPECT_EQ(apt_mark_used_layer(table, state, top), 1);
    for (int i : {5, 8, 9})
        EXPECT_EQ(apt_table_is_used(table, i), 1) << i;
}

// ---- the D-code chooser ----------------------------------------------------------------

TEST_F(AptCompress, TypingSevenSelectsD70)
{
    // Indices 0 to 9 are D10 to D19, but index 10 is D70, so the typed 7 finds the entry at index
    // 10.
    for (int i : {0, 10, 22, 64})
        put(table, i, apt_tbl::round(100000 + i));
    std::string chosen;
    plat::expect_dialog("DCODE_DLG", {
                                         plat::ui::type(2100, "7"),
                                         plat::ui::call([&](plat::HWND dlg) {
                                             char text[128] = "";
                                             auto line = plat::SendDlgItemMessage(dlg, 1997, plat::LB_GETCURSEL, 0, 0);
                                             // Copies the text of the selected line into the
                                             // buffer, which has to be large enough for it.
                                             plat::SendDlgItemMessage(dlg, 1997, plat::LB_GETTEXT, line,
                                                                      reinterpret_cast<plat::LPARAM>(text));
                                             chosen = text;
                                         }),
                                         plat::ui::click(1998),
                                     });
    EXPECT_EQ(dcode_dialog(state, main, 0), 70);
    // The blank after the number tells D70 from a longer number such as D700.
    EXPECT_EQ(chosen.substr(0, 4), "D70 ");
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(AptCompress, NoneLineAndCancel)
{
    put(table, 3, apt_tbl::round(100000));
    plat::expect_dialog("DCODE_DLG", {plat::ui::call([](plat::HWND dlg) {
                                          // the preset's line is selected
                                          EXPECT_EQ(plat::SendDlgItemMessage(dlg, 1997, plat::LB_GETCURSEL, 0, 0), 1);
                                      }),
                                      plat::ui::select(1997, 0)});
    EXPECT_EQ(dcode_dialog_preset(state, main, 1, 3), 0);
    plat::expect_dialog("DCODE_DLG", {plat::ui::click(1999)});
    EXPECT_EQ(dcode_dialog_any(state, main), -1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(AptCompress, SelectCommandRecordsOnlyAChange)
{
    for (int i : {0, 3, 5})
        put(table, i, apt_tbl::round(100000 + i));
    apt_set_current(state, 3);
    // choosing D13, already current, records nothing
    plat::expect_dialog("DCODE_DLG", {plat::ui::type(2100, "13"), plat::ui::click(1998)});
    dcode_select_cmd(state);
    // Looks for a recorded command of any kind, not only for the D-code one.
    for (const plat::UiLogEntry& e : plat::ui_log())
        EXPECT_NE(e.kind, "macro") << e.text;
    EXPECT_EQ(apt_current_dcode(state), 3);
    // choosing D15 records and runs setdcode@
    plat::expect_dialog("DCODE_DLG", {plat::ui::select(1997, 2)});
    dcode_select_cmd(state);
    EXPECT_EQ(apt_current_dcode(state), 5);
    EXPECT_NE(plat::ui_log_text().find("setdcode@ 15"), std::string::npos) << plat::ui_log_text();
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(AptCompress, DescriptionIsTwoLettersAndTheSize)
{
    put(table, 0, apt_tbl::round(127000));
    put(table, 1, apt_tbl::rect(127000, 254000));
    // 127000 units are 10 mil, and the last argument, 100, gives two decimals.
    EXPECT_EQ(std::string(apt_entry_description(state, 0, 0, 100)), "Ro 10.00");
    std::string rect = apt_entry_description(state, 1, 0, 100);
    EXPECT_EQ(rect.substr(0, 3), "Re ");
    EXPECT_NE(rect.find("10.00"), std::string::npos);
    EXPECT_NE(rect.find("20.00"), std::string::npos);
    // An index with no shape and a negative one both give an empty text.
    EXPECT_EQ(std::string(apt_entry_description(state, 5, 0, 100)), "");
    EXPECT_EQ(std::string(apt_entry_description(state, -1, 0, 100)), "");
    // D70 is stored as index 10. D9 lies below the first D-code, so it leaves no current aperture,
    // -1.
    EXPECT_EQ(apt_set_current_dcode(state, 70), 1);
    EXPECT_EQ(apt_current_dcode(state), 10);
    apt_set_current_dcode(state, 9);
    EXPECT_EQ(apt_current_dcode(state), -1);
}

}  // namespace

namespace {

TEST_F(AptCompress, FittingDropsOneDecimalForTwoSizesThenCuts)
{
    put(table, 1, apt_tbl::rect(127000, 254000));
    state->settings->unit_system = 0;
    // One part in 10000, four decimals, so there is a decimal to drop.
    state->settings->resolution = 10000;
    std::string full = apt_current_description(state, 1);
    // Two characters short: dropping one decimal from each of the two sizes saves just that many.
    int width = int(full.size()) - 2;
    std::string coarser = apt_entry_description(state, 1, 0, 1000);
    // The coarser text is still cut to one character less than the width. The full text, on the
    // other hand, is kept whole when its length equals the width.
    EXPECT_EQ(std::string(apt_current_description_fit(state, 1, width)), coarser.substr(0, width - 1));
    EXPECT_EQ(std::string(apt_current_description_fit(state, 1, int(full.size()))), full);
}

TEST_F(AptCompress, UndefinedCheckTellsAndOpensTheTableOnlyWhenNeeded)
{
    put(table, 0, apt_tbl::round(100000));
    apt_table_mark_used(table, 0);
    // -1 says that every used entry has a shape; no box or dialog is expected for it.
    EXPECT_EQ(apt_undefined_check(state, table, 1), -1);
    // No item in the design refers to index 4, so the check must be going by the used flags as
    // they stand.
    apt_table_mark_used(table, 4);
    plat::expect_box("Undefined Apertures", plat::IDOK);
    plat::expect_dialog("IDD_APDIALOG", {plat::ui::click(1011)});  // the table opened to enter it
    EXPECT_NE(apt_undefined_check(state, table, 1), -1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // without the report flag no box is shown
    plat::expect_dialog("IDD_APDIALOG", {plat::ui::click(1011)});
    // The dialog was left without giving index 4 a shape, so the second check finds the same entry
    // and opens the table again.
    EXPECT_NE(apt_undefined_check(state, table, 0), -1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
