// Layer removal: the Remove Layers dialog's cycling button (Compress ticks
// exactly the empty layers) and its posts, the last layer replaced by a new
// layer 0 without components or journal, vias that lose their last pad, the
// keep flag that empties a layer but keeps its memberships; the dialog with
// more rows than it shows; the Symbol editor's removal by destination scope;
// Copy To Layers and Add Layers.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "display/display.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;

// The helpers below build small layers and lines, mostly outside the journal, so that a test can
// tell what a removal did from what its own setup left behind.
class EditLayerRemove : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        // Lines, pads and padstacks here use D-code 0, so that entry is set first. The call gives
        // back the D-code it set, which is why 0 is the value to expect.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        // Read before the base class takes the design down, so that a report left by the test's
        // own steps fails this test.
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    // A snapshot in list order. A test can index it by dialog row and remove layers while looping
    // over it. After a removal the pointer of the removed layer may still be compared, but not
    // followed.
    std::vector<LayerRec*> layers()
    {
        std::vector<LayerRec*> out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            out.push_back(l);
        return out;
    }
    LayerRec* add_layer()
    {
        // Appended last, so rows already noted by a test keep their positions.
        LayerRec* l = lyr_new_last(state->current_list);
        lyr_put_type(l, 1);
        return l;
    }
    // a line on the layer, journalled in the open undo step or not
    Item* line_on(LayerRec* layer, bool journal = false)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 100 * kMil, 0, 0);
        DrawAttr attr{layer, 0, 0x80, -1};
        // Push and pop restore the caller's recording state instead of forcing it on or off. With
        // journal set, the line lands in the step the test opened with undo_begin_step.
        undo_push_recording(journal ? 1 : 0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    // Like line_on, but into a list of the caller's choice, such as a symbol's, and with the
    // destination scope set afterwards. It is never journalled.
    Item* line_in(ListHead* list, LayerRec* layer, int scope)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 100 * kMil, 0, 0);
        DrawAttr attr{layer, 0, 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_line(state, list, v, &attr, nullptr, 0);
        undo_pop_recording();
        if (i)
            i->scope = std::uint8_t(scope);
        return i;
    }
    // Items come first, then pads, each in list order. The Symbol editor test compares the whole
    // vector, so it depends on this order as well as on the layers.
    std::vector<LayerRec*> layers_of(ListHead* items, ListHead* pads)
    {
        std::vector<LayerRec*> out;
        for (Item* i = itm_first(items); i; i = itm_next(i))
            out.push_back(i->layer);
        for (PadNode* p = pad_first(pads); p; p = pad_next(p))
            out.push_back(p->layer);
        return out;
    }
    // Compares addresses without reading through the argument, so it can be asked about a layer
    // that has already been removed.
    bool has_layer(LayerRec* layer)
    {
        for (LayerRec* l : layers())
            if (l == layer)
                return true;
        return false;
    }
    // The caller passes the log size taken before the action, so earlier entries are left out.
    // Macro posts that do not start with the removal command are passed over.
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro" && log[i].text.rfind("edit_removelyr@", 0) == 0)
                out.push_back(log[i].text);
        return out;
    }
};

// The expected rows and posts are worked out from lyr_is_unused before the dialog opens, because
// afterwards the empty layers are gone. Layers the base fixture brought along are counted too, so
// the test does not assume how many there are.
TEST_F(EditLayerRemove, DialogCompressTicksTheEmptyLayersAndPostsOnePerLayer)
{
    LayerRec* used = add_layer();
    LayerRec* empty = add_layer();
    line_on(top);
    line_on(used);
    const std::vector<LayerRec*> all = layers();
    std::vector<int> expected_empty;
    std::vector<std::string> want;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (lyr_is_unused(state, all[i])) {
            expected_empty.push_back(int(i));
            want.push_back("edit_removelyr@ " + std::to_string(all[i]->number));
        }
    // Box 2630 + i stands for row i only while the list fits the 16 boxes. A longer list would
    // need scrolling, which has a test of its own.
    ASSERT_LE(all.size(), 16u);
    auto ticks = [&](plat::HWND dlg) {
        std::vector<int> out;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (plat::IsDlgButtonChecked(dlg, 2630 + int(i)) == plat::BST_CHECKED)
                out.push_back(int(i));
        return out;
    };
    // the rows below the last layer are blank and cannot be ticked
    bool blank_rows_disabled = false;
    // The buffer starts as "x", so an empty text has to come from the dialog and not from the
    // initial value.
    auto blank = [&](plat::HWND dlg) {
        char number[16] = "x";
        plat::GetDlgItemText(dlg, 5000 + int(all.size()), number, sizeof number);
        blank_rows_disabled = number[0] == 0 && !plat::IsWindowEnabled(plat::GetDlgItem(dlg, 2630 + int(all.size())));
    };
    std::vector<int> all_rows;
    for (std::size_t i = 0; i < all.size(); ++i)
        all_rows.push_back(int(i));
    std::vector<std::string> labels;
    // Read just before each click: the caption names what the next click will do, not what the
    // last one did.
    auto label = [&](plat::HWND dlg) {
        char text[32] = "";
        plat::GetDlgItemText(dlg, 2651, text, sizeof text);
        labels.push_back(text);
    };
    // Click one ticks the empty rows, click two all rows, click three none. The fourth wraps round
    // to the empty rows again, so that 1998 (OK) posts one removal for each empty layer.
    plat::expect_dialog("LAYERREMOVE_DLG",
                        {plat::ui::call(blank), plat::ui::call(label), plat::ui::click(2651),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_EQ(ticks(dlg), expected_empty); }),
                         plat::ui::call(label), plat::ui::click(2651),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_EQ(ticks(dlg), all_rows); }),
                         plat::ui::call(label), plat::ui::click(2651),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_TRUE(ticks(dlg).empty()); }),
                         plat::ui::click(2651), plat::ui::click(1998)});
    plat::expect_box("Layer Remove cannot be undone.", plat::IDOK);
    // Taken after the expectations are queued and before the command starts. The dialog runs to
    // its end inside cmd_start, so its posts are in the log when the call returns.
    const std::size_t from = plat::ui_log().size();
    cmd_start(state, 325);
    EXPECT_EQ(labels, (std::vector<std::string>{"Compress", "Set All", "Clr All"}));
    EXPECT_TRUE(blank_rows_disabled);
    EXPECT_EQ(posted(from), want);
    EXPECT_TRUE(has_layer(top));
    EXPECT_TRUE(has_layer(used));
    // The posts have been carried out as well as logged by now, so the layer itself is gone.
    EXPECT_FALSE(has_layer(empty));
}

// Taking away the last layer is a special case: the design is never left with no layer, and the
// replacement starts from an empty design.
TEST_F(EditLayerRemove, LastLayerLeavesANewLayerZeroWithoutComponentsOrJournal)
{
    FootprintDef footprint{};
    ListHead pins{};
    undo_push_recording(0);
    // A component made from a bare footprint with no pins is enough, since the test only asks
    // whether any component survives.
    cmp_create(state, dsn_component_list(state), &footprint, 0, 0, 0.0, 0, &pins, nullptr);
    undo_pop_recording();
    ASSERT_NE(cmp_first(state), nullptr);
    // Looping over the snapshot is what makes it possible to remove from the list here. Afterwards
    // top is the only layer left.
    for (LayerRec* l : layers())
        if (l != top)
            edit_layer_remove(state, l->number, 0);
    line_on(top);
    // One line was added outside the journal and one goes into this step. The step makes
    // undo_can_undo true beforehand, so the false below shows that the removal emptied the
    // journal.
    undo_begin_step(state);
    line_on(top, true);
    ASSERT_TRUE(undo_can_undo(state));
    edit_layer_remove(state, top->number, 0);
    const std::vector<LayerRec*> left = layers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->number, 0);
    // The drawing attributes pointed at the old layer and must follow to the new one, or the next
    // item drawn would refer to a layer that no longer exists.
    EXPECT_EQ(state->attr->layer, left[0]);
    EXPECT_EQ(cmp_first(state), nullptr);
    EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr);
    EXPECT_FALSE(undo_can_undo(state));
    // The old top went with the removal, so the fixture's pointer is moved to the replacement
    // before anything uses it again.
    top = left[0];
}

TEST_F(EditLayerRemove, ViasGoWithTheirLastPadOnly)
{
    LayerRec* inner = add_layer();
    // One padstack has a pad on the inner layer alone, the other on the inner layer and on top.
    // Removing the inner layer leaves the first with no pad and the second with one.
    Padstack* only = pst_list_append_new(state->padstack_tables[0]);
    Padstack* both = pst_list_append_new(state->padstack_tables[0]);
    pst_set_layer_dcode(only, inner, 0);
    pst_set_layer_dcode(both, inner, 0);
    pst_set_layer_dcode(both, top, 0);
    undo_push_recording(0);
    Via* gone = via_create(state, dsn_via_list(state), 0, 0, only, nullptr);
    Via* kept = via_create(state, dsn_via_list(state), 100 * kMil, 0, both, nullptr);
    undo_pop_recording();
    ASSERT_TRUE(gone && kept);
    edit_layer_remove(state, inner->number, 0);
    std::vector<Via*> vias;
    for (auto* v = static_cast<Via*>(dsn_via_list(state)->first); v; v = v->next)
        vias.push_back(v);
    // Comparing pointers checks which via survived, not just that one did.
    EXPECT_EQ(vias, std::vector<Via*>{kept});
    EXPECT_EQ(pst_dcode_of_layer(kept->padstack, top), 0);
}

// Layer a is tied to b in three ways: as partner, as a member of the same set and under the same
// comp number. The first removal must leave all three alone, the second must undo all three.
TEST_F(EditLayerRemove, KeepFlagEmptiesTheLayerButKeepsItsMemberships)
{
    LayerRec* a = add_layer();
    LayerRec* b = add_layer();
    a->partner = b;
    b->partner = a;
    LayerSet* set = lyr_set_get(dsn_layer_sets(state), 1);
    ASSERT_NE(set, nullptr);
    lyr_set_put_member(set, 1, a);
    lyr_set_put_member(set, 2, b);
    // Both layers go under comp 0. The lookup below answers 0 while a layer is listed there and -1
    // once it is not, so 0 does not mean "not found".
    comp_edit(state, 0, 0, a->number, 1, "");
    comp_edit(state, 0, 1, b->number, 1, "");
    Item* line = line_on(a);
    ASSERT_NE(line, nullptr);
    edit_layer_remove(state, a->number, 1);
    EXPECT_TRUE(has_layer(a));
    EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr);
    EXPECT_EQ(a->partner, b);
    EXPECT_EQ(lyr_set_order_of(set, a), 1);
    EXPECT_EQ(comp_number_of_layer(comp_list(state), a->number), 0);
    // without the flag the memberships go with the layer
    const int number = a->number;
    // By number and not through a, because a is gone when the call returns and the checks below
    // still need its number.
    edit_layer_remove(state, number, 0);
    EXPECT_FALSE(has_layer(a));
    // A layer without a partner points to itself, not to null. b falls back to that state.
    EXPECT_EQ(b->partner, b);
    // The set closes the gap: b was second, and with a gone it is first of one.
    EXPECT_EQ(lyr_set_order_of(set, b), 1);
    EXPECT_EQ(lyr_set_member_count(set), 1);
    EXPECT_EQ(comp_number_of_layer(comp_list(state), number), -1);
    EXPECT_EQ(comp_number_of_layer(comp_list(state), b->number), 0);
    // The set belongs to the design's own table, so the memberships made here are cleared again.
    lyr_set_clear_all(state);
}

TEST_F(EditLayerRemove, CopyToLayersPostsTheTickedRowsAndAddLayersReadsANumber)
{
    add_layer();
    const std::vector<LayerRec*> all = layers();
    ASSERT_GE(all.size(), 2u);
    const std::size_t from = plat::ui_log().size();
    // Only row 1 is ticked, so exactly one post is expected, carrying that row's layer number and
    // a 1.
    plat::expect_dialog("LAYERCOPYTO_DLG", {plat::ui::check(2630 + 1), plat::ui::click(1998)});
    EXPECT_EQ(lyr_copy_to_dialog(state), 1);
    std::vector<std::string> got;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            got.push_back(plat::ui_log()[i].text);
    EXPECT_EQ(got, std::vector<std::string>{"setcoplayer@ " + std::to_string(all[1]->number) + " 1"});
    // The post marked a copy target in the design's state; this clears it.
    edit_copy_targets_clear(state);
    struct Case {
        const char* typed;
        int expected;
    } cases[] = {{"3", 3}, {"-2", 0}, {"x", 0}};
    // A negative number and a text that is no number both give 0, the same answer as Cancel below,
    // so callers can take 0 as "add nothing".
    for (const Case& k : cases) {
        plat::expect_dialog("ADDLAYER_DLG", {plat::ui::type(2920, k.typed), plat::ui::click(1998)});
        EXPECT_EQ(lyr_add_dialog(state, nullptr), k.expected) << k.typed;
    }
    plat::expect_dialog("ADDLAYER_DLG", {plat::ui::click(1999)});
    EXPECT_EQ(lyr_add_dialog(state, nullptr), 0);
}

// More layers than the dialog's 16 rows: the scroll bar moves the rows shown,
// a box ticks the row it shows, Compress ticks the empty layers below the
// first page too, and OK posts the ticked rows in list order.
TEST_F(EditLayerRemove, DialogScrollsPastSixteenRows)
{
    // The list is measured afresh on each turn, so the count comes out at 20 whatever the base
    // fixture started with below that.
    while (layers().size() < 20)
        add_layer();
    const std::vector<LayerRec*> all = layers();
    // Rows 0, 3, 6, 9, 12, 15 and 18 get a line: 7 used layers and 13 empty ones. The pattern does
    // not repeat over a page, so a wrong scroll offset shows in the ticks.
    for (std::size_t i = 0; i < all.size(); i += 3)
        line_on(all[i]);
    // rows shown by the 16 boxes: their number texts and ticks
    auto shown = [&](plat::HWND dlg, std::vector<std::string>* numbers, std::vector<int>* ticked) {
        for (int i = 0; i < 16; ++i) {
            char text[16] = "";
            plat::GetDlgItemText(dlg, 5000 + i, text, sizeof text);
            numbers->push_back(text);
            ticked->push_back(plat::IsDlgButtonChecked(dlg, 2630 + i) == plat::BST_CHECKED);
        }
    };
    auto expected = [&](int top_row, std::vector<std::string>* numbers, std::vector<int>* ticked) {
        for (int r = top_row; r < top_row + 16; ++r) {
            // The dialog shows numbers from 1, the layers count from 0: layer 4 reads "5".
            numbers->push_back(std::to_string(all[std::size_t(r)]->number + 1));
            ticked->push_back(r % 3 != 0);  // Compress: the empty ones
        }
    };
    std::vector<std::string> first_numbers, last_numbers, up_numbers, want_first, want_last, want_up;
    std::vector<int> first_ticks, last_ticks, up_ticks, want_first_ticks, want_last_ticks, want_up_ticks;
    expected(0, &want_first, &want_first_ticks);
    // With 20 rows and 16 boxes the highest top row is 20 - 16 = 4, so a page down stops there
    // instead of moving 16 rows. One line up then gives top row 3.
    expected(4, &want_last, &want_last_ticks);
    expected(3, &want_up, &want_up_ticks);
    plat::expect_dialog(
        "LAYERREMOVE_DLG",
        {plat::ui::click(2651), plat::ui::call([&](plat::HWND dlg) { shown(dlg, &first_numbers, &first_ticks); }),
         plat::ui::scroll(2002, plat::SB_PAGEDOWN),
         plat::ui::call([&](plat::HWND dlg) { shown(dlg, &last_numbers, &last_ticks); }),
         // the last row (19, empty) unticked, row 18 (used) ticked, on the scrolled page
         plat::ui::check(2630 + 15, false), plat::ui::check(2630 + 14, true), plat::ui::scroll(2002, plat::SB_LINEUP),
         plat::ui::call([&](plat::HWND dlg) { shown(dlg, &up_numbers, &up_ticks); }), plat::ui::click(1998)});
    plat::expect_box("Layer Remove cannot be undone.", plat::IDOK);
    std::vector<std::string> want;
    // The 13 empty rows, less row 19 unticked by hand, plus row 18 ticked by hand: 13 posts again,
    // but not the same ones.
    for (std::size_t r = 0; r < all.size(); ++r)
        if ((r % 3 != 0 && r != 19) || r == 18)
            want.push_back("edit_removelyr@ " + std::to_string(all[r]->number));
    const std::size_t from = plat::ui_log().size();
    cmd_start(state, 325);
    EXPECT_EQ(first_numbers, want_first);
    EXPECT_EQ(first_ticks, want_first_ticks);
    EXPECT_EQ(last_numbers, want_last);
    EXPECT_EQ(last_ticks, want_last_ticks);
    EXPECT_EQ(up_numbers, want_up);
    // With top row 3, the last box shows 3 + 15 = 18. It was ticked through box 14 when the top
    // row was 4, so the tick has to follow the row and not the box.
    want_up_ticks[15] = 1;  // row 18
    EXPECT_EQ(up_ticks, want_up_ticks);
    EXPECT_EQ(posted(from), want);
    EXPECT_EQ(layers().size(), all.size() - want.size());
    EXPECT_TRUE(has_layer(all[19]));
    EXPECT_FALSE(has_layer(all[18]));
}

// The Symbol editor's removal: the items and pads on the layer in both
// symbol lists and in the symbol being edited move to the layer their
// destination scope names, or go when it names none; data on other layers
// stays; nothing is left to undo.
TEST_F(EditLayerRemove, SymbolEditorMovesDataByDestinationScope)
{
    // edit_layer_remove takes its data from the symbols when this editor is current. The value is
    // switched back to CAM for the cleanup of each case and at the end.
    state->current_editor = kEditorSymbol;
    SymbolListHead* lists[2] = {app_symbol_list(state, 0), app_symbol_list(state, 1)};
    ASSERT_TRUE(lists[0] && lists[1] && lists[0] != lists[1]);
    SymbolDef* defs[2] = {sym_append_new(lists[0], "S0"), sym_append_new(lists[1], "S1")};
    ASSERT_TRUE(defs[0] && defs[1]);
    ASSERT_NE(sym_doc_items(state), nullptr);
    // The same data goes into all three places and the same result is expected of each, so a place
    // the removal misses shows up by its list number.
    struct Place {
        ListHead* items;
        ListHead* pads;
    } places[3] = {{sym_items(defs[0]), sym_pads(defs[0])},
                   {sym_items(defs[1]), sym_pads(defs[1])},
                   {sym_doc_items(state), sym_doc_pads(state)}};
    // the list: top (graphic), A internal, B and C silk top, D bottom
    lyr_put_type(top, 4);
    // The values index the array l below. kNone lies one past its end and must be tested for
    // before it is used as an index.
    enum { kA = 0, kB, kC, kD, kNone };
    struct Case {
        const char* name;
        int removed;  // kA..kD
        int scope;
        int to;  // kA..kD, kNone: deleted
        bool keep;
    } cases[] = {
        {"all layers: the next", kB, 1, kC, false},
        {"all layers: the one before the last", kD, 1, kC, false},
        {"electrical: the first", kB, 2, kA, false},
        {"electrical: the first other", kA, 2, kD, false},
        {"of its type", kB, 3, kC, false},
        {"of its type: none other", kA, 3, kNone, false},
        {"current layer", kB, 4, kNone, false},
        {"own layer", kB, 0, kNone, false},
        {"keep flag", kB, 3, kC, true},
    };
    // Traced by type: A is 1, B and C are 7, D is 3. Scope 3 moves B's data to C, the other 7, but
    // finds no second 1 for A. Scope 2 picks A, or D when A itself goes, passing over the 7s.
    // Scope 1 takes the next in the list, and for D, which has none, C before it.
    for (const Case& k : cases) {
        // Built anew for each case, because each case takes its layers away again.
        LayerRec* l[4];
        const int types[4] = {1, 7, 7, 3};
        for (int i = 0; i < 4; ++i) {
            l[i] = lyr_new_last(state->current_list);
            lyr_put_type(l[i], types[i]);
        }
        LayerRec* removed = l[k.removed];
        for (const Place& p : places) {
            line_in(p.items, removed, k.scope);
            line_in(p.items, top, 1);  // on another layer: stays
            pad_set_scope(pad_new_unjournalled(p.pads, 0, 0, removed, 0), k.scope, kNoLayerType);
        }
        // Pointing the drawing layer at the one to be removed forces the editor to choose another;
        // the check below expects top.
        state->attr_ex->layer = removed;  // the Symbol editor's drawing layer
        const int number = removed->number;
        undo_begin_step(state);
        line_on(top, true);
        ASSERT_TRUE(undo_can_undo(state)) << k.name;
        EXPECT_EQ(edit_layer_remove(state, number, k.keep ? 1 : 0), 1) << k.name;
        EXPECT_EQ(has_layer(removed), k.keep) << k.name;
        EXPECT_FALSE(undo_can_undo(state)) << k.name;
        if (!k.keep)
            EXPECT_EQ(lyr_current_id(state), top) << k.name;
        for (int i = 0; i < 3; ++i) {
            // items: the one on the layer, the one on top, then the pad
            std::vector<LayerRec*> want;
            // For a move to C the list is C, top, C: the moved line keeps its place ahead of the
            // line on top, and the pad follows. For a deletion only top is left.
            if (k.to != kNone)
                want.push_back(l[k.to]);
            want.push_back(top);
            if (k.to != kNone)
                want.push_back(l[k.to]);
            EXPECT_EQ(layers_of(places[i].items, places[i].pads), want) << k.name << ", list " << i;
        }
        for (SymbolDef* d : defs)
            sym_clear(state, d);
        sym_editor_reset(state);
        // Set before the loop below removes the remaining layers, so that the drawing layer does
        // not point at one of them.
        state->attr_ex->layer = top;
        state->current_editor = kEditorCam;
        // The removed layer is skipped unless the keep flag left it in the list. The test compares
        // addresses first, so a removed layer's number is not read.
        for (LayerRec* x : l)
            if (x != removed || k.keep)
                edit_layer_remove(state, x->number, 0);
        state->current_editor = kEditorSymbol;
    }
    state->current_editor = kEditorCam;
    lyr_put_type(top, 0);
    for (int i = 0; i < 2; ++i)
        sym_list_clear(state, lists[i]);
}

}  // namespace
