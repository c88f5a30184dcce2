// Layer removal: the Remove Layers dialog's cycling button (Compress ticks
// exactly the empty layers) and its posts, the last layer replaced by a new
// layer 0 without components or journal, vias that lose their last pad, the
// keep flag that empties a layer but keeps its memberships; Copy To Layers
// and Add Layers.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;

class EditLayerRemove : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    std::vector<LayerRec*> layers()
    {
        std::vector<LayerRec*> out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            out.push_back(l);
        return out;
    }
    LayerRec* add_layer()
    {
        LayerRec* l = lyr_new_last(state->current_list);
        lyr_put_type(l, 1);
        return l;
    }
    Item* line_on(LayerRec* layer)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 100 * kMil, 0, 0);
        DrawAttr attr{layer, 0, 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    bool has_layer(LayerRec* layer)
    {
        for (LayerRec* l : layers())
            if (l == layer)
                return true;
        return false;
    }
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
    ASSERT_LE(all.size(), 16u);
    auto ticks = [&](plat::HWND dlg) {
        std::vector<int> out;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (plat::IsDlgButtonChecked(dlg, 2630 + int(i)) == plat::BST_CHECKED)
                out.push_back(int(i));
        return out;
    };
    std::vector<int> all_rows;
    for (std::size_t i = 0; i < all.size(); ++i)
        all_rows.push_back(int(i));
    std::vector<std::string> labels;
    auto label = [&](plat::HWND dlg) {
        char text[32] = "";
        plat::GetDlgItemText(dlg, 2651, text, sizeof text);
        labels.push_back(text);
    };
    plat::expect_dialog("LAYERREMOVE_DLG",
                        {plat::ui::call(label), plat::ui::click(2651),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_EQ(ticks(dlg), expected_empty); }),
                         plat::ui::call(label), plat::ui::click(2651),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_EQ(ticks(dlg), all_rows); }),
                         plat::ui::call(label), plat::ui::click(2651),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_TRUE(ticks(dlg).empty()); }),
                         plat::ui::click(2651), plat::ui::click(1998)});
    plat::expect_box("Layer Remove cannot be undone.", plat::IDOK);
    const std::size_t from = plat::ui_log().size();
    cmd_start(state, 325);
    EXPECT_EQ(labels, (std::vector<std::string>{"Compress", "Set All", "Clr All"}));
    EXPECT_EQ(posted(from), want);
    EXPECT_TRUE(has_layer(top));
    EXPECT_TRUE(has_layer(used));
    EXPECT_FALSE(has_layer(empty));
}

TEST_F(EditLayerRemove, LastLayerLeavesANewLayerZeroWithoutComponentsOrJournal)
{
    FootprintDef footprint{};
    ListHead pins{};
    undo_push_recording(0);
    cmp_create(state, dsn_component_list(state), &footprint, 0, 0, 0.0, 0, &pins, nullptr);
    undo_pop_recording();
    ASSERT_NE(cmp_first(state), nullptr);
    for (LayerRec* l : layers())
        if (l != top)
            edit_layer_remove(state, l->number, 0);
    line_on(top);
    undo_begin_step(state);
    line_on(top);
    edit_layer_remove(state, top->number, 0);
    const std::vector<LayerRec*> left = layers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->number, 0);
    EXPECT_EQ(state->attr->layer, left[0]);
    EXPECT_EQ(cmp_first(state), nullptr);
    EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr);
    EXPECT_FALSE(undo_can_undo(state));
    top = left[0];
}

TEST_F(EditLayerRemove, ViasGoWithTheirLastPadOnly)
{
    LayerRec* inner = add_layer();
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
    EXPECT_EQ(vias, std::vector<Via*>{kept});
    EXPECT_EQ(pst_dcode_of_layer(kept->padstack, top), 0);
}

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
    edit_layer_remove(state, number, 0);
    EXPECT_FALSE(has_layer(a));
    EXPECT_EQ(b->partner, b);
    EXPECT_EQ(lyr_set_order_of(set, b), 1);
    EXPECT_EQ(lyr_set_member_count(set), 1);
    EXPECT_EQ(comp_number_of_layer(comp_list(state), number), -1);
    EXPECT_EQ(comp_number_of_layer(comp_list(state), b->number), 0);
    lyr_set_clear_all(state);
}

TEST_F(EditLayerRemove, CopyToLayersPostsTheTickedRowsAndAddLayersReadsANumber)
{
    add_layer();
    const std::vector<LayerRec*> all = layers();
    ASSERT_GE(all.size(), 2u);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("LAYERCOPYTO_DLG", {plat::ui::check(2630 + 1), plat::ui::click(1998)});
    EXPECT_EQ(lyr_copy_to_dialog(state), 1);
    std::vector<std::string> got;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            got.push_back(plat::ui_log()[i].text);
    EXPECT_EQ(got, std::vector<std::string>{"setcoplayer@ " + std::to_string(all[1]->number) + " 1"});
    edit_copy_targets_clear(state);
    struct Case {
        const char* typed;
        int expected;
    } cases[] = {{"3", 3}, {"-2", 0}, {"x", 0}};
    for (const Case& k : cases) {
        plat::expect_dialog("ADDLAYER_DLG", {plat::ui::type(2920, k.typed), plat::ui::click(1998)});
        EXPECT_EQ(lyr_add_dialog(state, nullptr), k.expected) << k.typed;
    }
    plat::expect_dialog("ADDLAYER_DLG", {plat::ui::click(1999)});
    EXPECT_EQ(lyr_add_dialog(state, nullptr), 0);
}

}  // namespace
